// Text services of the document library: the built-in code pages, the UTF-8 codec
// and Unicode upper-casing. Decoding and name comparison sit on the hot path of
// loading a large document, so both work without allocating per character.
#include "xml/rvXML_text.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "xml/rvXML_text_tables.inc"

namespace rvxml {

namespace {

std::atomic<unsigned> gPinnedCodePage{0};
std::atomic<char16_t> gPinnedSeparator{0};

constexpr char16_t kReplacement = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// ---- Code pages -------------------------------------------------------------

using DecodeTable = std::array<char16_t, 256>;

constexpr DecodeTable MakeDecodeTable(const char16_t (&high)[128]) {
  DecodeTable t{};
  for (unsigned i = 0; i < 128; ++i) {
    t[i] = static_cast<char16_t>(i);
    t[128 + i] = high[i];
  }
  return t;
}

constexpr DecodeTable kDecode1250 = MakeDecodeTable(tables::kCp1250High);
constexpr DecodeTable kDecode1251 = MakeDecodeTable(tables::kCp1251High);
constexpr DecodeTable kDecode1252 = MakeDecodeTable(tables::kCp1252High);

struct BuiltInCodePage {
  const DecodeTable* decode;
  const tables::CharToByte* encode;  // 128 pairs sorted by character
};

// The built-in table for codePage, or nullptr when there is none.
const BuiltInCodePage* FindBuiltIn(unsigned codePage) {
  static constexpr BuiltInCodePage k1250{&kDecode1250, tables::kCp1250Encode};
  static constexpr BuiltInCodePage k1251{&kDecode1251, tables::kCp1251Encode};
  static constexpr BuiltInCodePage k1252{&kDecode1252, tables::kCp1252Encode};
  switch (codePage) {
    case 1250: return &k1250;
    case 1251: return &k1251;
    case 1252: return &k1252;
    default: return nullptr;
  }
}

std::u16string DecodeWithTable(std::string_view bytes, const DecodeTable& table) {
  std::u16string out(bytes.size(), u'\0');
  const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t* dst = out.data();
  for (std::size_t i = 0, n = bytes.size(); i < n; ++i) dst[i] = table[src[i]];
  return out;
}

std::string EncodeWithTable(std::u16string_view text, const tables::CharToByte* pairs) {
  std::string out(text.size(), '\0');
  std::size_t o = 0;
  for (std::size_t i = 0, n = text.size(); i < n; ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      out[o++] = static_cast<char>(c);
      continue;
    }
    const tables::CharToByte* end = pairs + 128;
    const tables::CharToByte* it =
        std::lower_bound(pairs, end, c, [](const tables::CharToByte& p, char16_t v) { return p.ch < v; });
    if (it != end && it->ch == c) {
      out[o++] = static_cast<char>(it->byte);
    } else {
      // A surrogate pair is one character and so one '?'.
      if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(text[i + 1])) ++i;
      out[o++] = '?';
    }
  }
  out.resize(o);
  return out;
}

unsigned ResolveCodePage(unsigned codePage) { return codePage == 0 ? SystemAnsiCodePage() : codePage; }

// ---- Upper-casing -----------------------------------------------------------

// Writes the full upper case of code point cp as UTF-16 to out; returns the number
// of code units (1 to 3).
int UpperFull(char32_t cp, char16_t* out) {
  if (cp < 0x10000) {
    const char16_t delta = tables::kUpperDelta[tables::kUpperBlock[cp >> tables::kUpperBlockShift]]
                                              [cp & ((1u << tables::kUpperBlockShift) - 1)];
    if (delta == 0) {
      out[0] = static_cast<char16_t>(cp);
      return 1;
    }
    if (delta != tables::kExpansionMark) {
      out[0] = static_cast<char16_t>(cp + delta);
      return 1;
    }
    const auto* first = std::begin(tables::kUpperExpansion);
    const auto* last = std::end(tables::kUpperExpansion);
    const auto* it = std::lower_bound(first, last, cp,
                                      [](const tables::UpperExpansion& e, char32_t v) { return e.ch < v; });
    // The mark and the list come from the same generator run, so the entry exists.
    int n = 0;
    while (n < 3 && it->upper[n] != 0) {
      out[n] = it->upper[n];
      ++n;
    }
    return n;
  }
  char32_t up = cp;
  for (const tables::UpperRun& r : tables::kUpperRuns) {
    if (cp < r.first) break;
    if (cp <= r.last) {
      up = (cp & ~char32_t{0xFFFF}) | ((cp + r.delta) & 0xFFFF);
      break;
    }
  }
  up -= 0x10000;
  out[0] = static_cast<char16_t>(0xD800 + (up >> 10));
  out[1] = static_cast<char16_t>(0xDC00 + (up & 0x3FF));
  return 2;
}

// The upper case of cp when it is a single code point; cp itself otherwise.
char32_t UpperSimple(char32_t cp) {
  char16_t buf[3];
  const int n = UpperFull(cp, buf);
  if (n == 1) return buf[0];
  if (n == 2 && IsHighSurrogate(buf[0]) && IsLowSurrogate(buf[1]))
    return 0x10000 + ((char32_t{buf[0]} - 0xD800) << 10) + (buf[1] - 0xDC00);
  return cp;
}

// Reads text as the code units of its full upper case, one at a time.
class UpperUnits {
 public:
  explicit UpperUnits(std::u16string_view text) : text_(text) {}

  // The next code unit, or -1 after the last.
  int Next() {
    if (pendingPos_ < pendingLen_) return pending_[pendingPos_++];
    if (pos_ >= text_.size()) return -1;
    const char16_t c = text_[pos_++];
    if (c < 0x80) return AsciiUpper(c);
    char32_t cp = c;
    if (IsHighSurrogate(c) && pos_ < text_.size() && IsLowSurrogate(text_[pos_])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text_[pos_++] - 0xDC00);
    }
    pendingLen_ = UpperFull(cp, pending_);
    pendingPos_ = 1;
    return pending_[0];
  }

 private:
  std::u16string_view text_;
  std::size_t pos_ = 0;
  char16_t pending_[3] = {};
  int pendingLen_ = 0;
  int pendingPos_ = 0;
};

}  // namespace

// ---- Settings -------------------------------------------------------------------

unsigned SystemAnsiCodePage() {
  const unsigned pinned = gPinnedCodePage.load(std::memory_order_relaxed);
  return pinned != 0 ? pinned : detail::PlatformAnsiCodePage();
}

void SetSystemAnsiCodePage(unsigned codePage) { gPinnedCodePage.store(codePage, std::memory_order_relaxed); }

char16_t DecimalSeparator() {
  const char16_t pinned = gPinnedSeparator.load(std::memory_order_relaxed);
  return pinned != 0 ? pinned : detail::PlatformDecimalSeparator();
}

void SetDecimalSeparator(char16_t separator) { gPinnedSeparator.store(separator, std::memory_order_relaxed); }

// ---- UTF-8 --------------------------------------------------------------------

std::u16string FromUtf8(std::string_view bytes) {
  // Never more code units than bytes: 1 -> 1, 2 -> 1, 3 -> 1, 4 -> 2.
  std::u16string out(bytes.size(), u'\0');
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  char16_t* dst = out.data();
  std::size_t o = 0;
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      dst[o++] = b;
      ++i;
      continue;
    }
    // Length and the allowed range of the second byte, which excludes overlong
    // forms, encoded surrogates and code points above U+10FFFF.
    int len;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      dst[o++] = kReplacement;
      ++i;
      continue;
    }
    // A broken sequence becomes one U+FFFD for its longest valid start; the byte
    // that broke it is read again as the start of what follows.
    int k = 1;
    for (; k < len; ++k) {
      if (i + k >= n) break;
      const unsigned char c = s[i + k];
      if (c < lo || c > hi) break;
      lo = 0x80;
      hi = 0xBF;
      cp = (cp << 6) | (c & 0x3F);
    }
    i += k;
    if (k < len) {
      dst[o++] = kReplacement;
    } else if (cp < 0x10000) {
      dst[o++] = static_cast<char16_t>(cp);
    } else {
      cp -= 0x10000;
      dst[o++] = static_cast<char16_t>(0xD800 + (cp >> 10));
      dst[o++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
  }
  out.resize(o);
  return out;
}

std::string ToUtf8(std::u16string_view text) {
  // At most 3 bytes per code unit (a pair of 2 units makes 4 bytes).
  std::string out(text.size() * 3, '\0');
  char* dst = out.data();
  std::size_t o = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    char32_t c = text[i];
    if (c < 0x80) {
      dst[o++] = static_cast<char>(c);
    } else if (c < 0x800) {
      dst[o++] = static_cast<char>(0xC0 | (c >> 6));
      dst[o++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
      dst[o++] = static_cast<char>(0xF0 | (c >> 18));
      dst[o++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      dst[o++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      dst[o++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      if (IsHighSurrogate(c) || IsLowSurrogate(c)) c = kReplacement;
      dst[o++] = static_cast<char>(0xE0 | (c >> 12));
      dst[o++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      dst[o++] = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  out.resize(o);
  return out;
}

// ---- Code page conversion -------------------------------------------------------

std::u16string DecodeCodePage(std::string_view bytes, unsigned codePage) {
  codePage = ResolveCodePage(codePage);
  if (codePage == kCodePageUtf8) return FromUtf8(bytes);
  if (const BuiltInCodePage* cp = FindBuiltIn(codePage)) return DecodeWithTable(bytes, *cp->decode);
  std::u16string out;
  if (detail::PlatformDecode(bytes, codePage, out)) return out;
  return DecodeWithTable(bytes, kDecode1252);
}

const char16_t* SingleByteTable(unsigned codePage) {
  const BuiltInCodePage* cp = FindBuiltIn(ResolveCodePage(codePage));
  if (!cp) return nullptr;
  const DecodeTable& t = *cp->decode;
  for (unsigned b = 0; b < 256; ++b) {
    if (b < 0x80 ? t[b] != b : t[b] < 0x80) return nullptr;
  }
  return t.data();
}

std::string EncodeCodePage(std::u16string_view text, unsigned codePage) {
  codePage = ResolveCodePage(codePage);
  if (codePage == kCodePageUtf8) return ToUtf8(text);
  if (const BuiltInCodePage* cp = FindBuiltIn(codePage)) return EncodeWithTable(text, cp->encode);
  std::string out;
  if (detail::PlatformEncode(text, codePage, out)) return out;
  return EncodeWithTable(text, tables::kCp1252Encode);
}

// ---- Case mapping ---------------------------------------------------------------

std::u16string UpperCaseFull(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  UpperUnits units(text);
  for (int u = units.Next(); u >= 0; u = units.Next()) out.push_back(static_cast<char16_t>(u));
  return out;
}

bool SameTextFull(std::u16string_view a, std::u16string_view b) {
  // Names are mostly ASCII: compare the common ASCII start directly.
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i < n; ++i) {
    const char16_t x = a[i];
    const char16_t y = b[i];
    if ((x | y) >= 0x80) break;
    if (x != y && AsciiUpper(x) != AsciiUpper(y)) return false;
  }
  if (i == n) return a.size() == b.size();  // no character upper-cases to nothing
  UpperUnits ua(a.substr(i));
  UpperUnits ub(b.substr(i));
  for (;;) {
    const int x = ua.Next();
    if (x != ub.Next()) return false;
    if (x < 0) return true;
  }
}

std::u16string UpperCaseAscii(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = AsciiUpper(c);
  return out;
}

std::u16string UpperCaseSimple(std::u16string_view text) {
  std::u16string out(text);
  const std::size_t n = out.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = out[i];
    if (c < 0x80) {
      out[i] = AsciiUpper(c);
    } else if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(out[i + 1])) {
      char32_t cp = 0x10000 + ((char32_t{c} - 0xD800) << 10) + (out[i + 1] - 0xDC00);
      cp = UpperSimple(cp) - 0x10000;  // simple mappings stay in their plane
      out[i] = static_cast<char16_t>(0xD800 + (cp >> 10));
      out[++i] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out[i] = static_cast<char16_t>(UpperSimple(c));
    }
  }
  return out;
}

}  // namespace rvxml
