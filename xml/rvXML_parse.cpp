// The reader of the document library: a single forward scan over the whole input
// held in memory. It is lenient by design (several top-level items, names of any
// characters, bare attribute words, optional end tags) and never raises errors of
// its own; it answers false and keeps whatever it had already built.
//
// Every input ends up as UTF-16 before the real scan. 8-bit input is first looked
// at byte by byte, only as far as its first item, to learn the code page from the
// declaration; then it is decoded in one pass and scanned again from the start.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <istream>
#include <iterator>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "xml/rvXML.h"
#include "xml/rvXML_arena.h"
#include "xml/rvXML_file.h"
#include "xml/rvXML_text.h"

#if defined(__GNUC__)
#define RVXML_NOINLINE __attribute__((noinline))
#else
#define RVXML_NOINLINE
#endif

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define RVXML_SSE2 1
#else
#define RVXML_SSE2 0
#endif

namespace {

// Elements open at the same time. Deeper input is refused like a syntax error:
// the scan itself keeps its own stack, but recursive walks over the tree (saving,
// copying, searching) must stay within the thread's stack.
constexpr std::size_t kMaxNestingDepth = 1000;

// One comparison and a bit test: this runs for every byte of indentation.
template <class Ch>
constexpr bool IsBlank(Ch c) {
  constexpr std::uint64_t kBlanks = (std::uint64_t{1} << 32) | (1u << 9) | (1u << 10) | (1u << 13);
  return static_cast<std::uint32_t>(c) <= 32 && ((kBlanks >> c) & 1) != 0;
}

template <class Ch>
constexpr bool IsQuote(Ch c) {
  return c == '"' || c == '\'';
}

// Drops every character below 33 from both ends.
template <class Ch>
void Trim(const Ch*& s, const Ch*& t) {
  while (s < t && *s < 33) ++s;
  while (t > s && t[-1] < 33) --t;
}

// The input bytes from offset start, read as UTF-16 little-endian; a last odd byte is dropped.
std::u16string Utf16FromBytes(const unsigned char* data, std::size_t size, std::size_t start) {
  const std::size_t units = (size - start) / 2;
  std::u16string out(units, u'\0');
  const unsigned char* src = data + start;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out.data(), src, units * 2);
  } else {
    for (std::size_t i = 0; i < units; ++i) out[i] = static_cast<char16_t>(src[2 * i] | (src[2 * i + 1] << 8));
  }
  return out;
}

}  // namespace

class TrvXMLParser {
 public:
  TrvXMLParser(TrvXML& doc, const TrvXMLOnParseNode& onParseNode, bool parseOnlyInfoNode,
               const TrvXMLOnParseChild* onParseChild = nullptr, std::size_t reportDepth = 0)
      : FDoc(doc),
        FOnParseNode(onParseNode),
        FOnParseChild(onParseChild),
        FReportDepth(reportDepth),
        FOnlyInfoNode(parseOnlyInfoNode) {}

  bool Load(const unsigned char* data, std::size_t size, bool forceUnicodeWithoutID);

 private:
  template <class Ch>
  class Scanner;

  static rvxml::Packed<TrvXMLAttr*>& Items(TrvXMLAttrs& attrs) { return attrs.FItems; }
  // Sets the children of node, which has none yet, in a list of exactly their number.
  static void SetChildren(TrvXMLNode& node, TrvXMLNode* const* first, std::size_t n) {
    if (n == 0) return;
    node.ReserveChildrenExactly(n);
    std::copy(first, first + n, node.FChildren->items());
    node.FChildren->size = static_cast<std::uint32_t>(n);
  }
  static void PushChild(TrvXMLNode& node, TrvXMLNode* child) { node.PushChild(child); }
  unsigned DetectCodePage(const unsigned char* data, std::size_t size);
  static bool HasByteData(const unsigned char* data, std::size_t size);
  // What the load answers once the scan answered ok.
  bool Finish(bool ok);
  template <class Ch>
  bool Finish(bool ok, const Scanner<Ch>& scanner) {
    if (!ok) FDoc.LoadStopLine = scanner.Line();
    return Finish(ok);
  }
  static void RepairEndTags(TrvXMLNode& root);

  TrvXML& FDoc;
  const TrvXMLOnParseNode& FOnParseNode;
  const TrvXMLOnParseChild* FOnParseChild;
  std::size_t FReportDepth;
  bool FOnlyInfoNode;
  // The decoded input, and the same bytes read one byte further on: byte data of
  // odd length leaves the rest of a UTF-16 input at odd byte offsets. The text
  // proper drops a last odd byte, but the shifted reading needs it: it holds the
  // upper half of the last character there.
  std::u16string FText;
  std::u16string FTextShifted;
  bool FShiftedReady = false;
  bool FHasOddByte = false;
  std::uint8_t FOddByte = 0;
};

// One scan over characters of type Ch: UTF-16 code units, or bytes. Bytes are
// read either in the encoding pre-pass, taken as the characters of the same code,
// or as the whole scan of a single-byte code page whose markup characters are the
// ASCII bytes themselves: then only the texts kept are decoded, with its table. The open elements are kept on a stack of their own, so the depth
// of the input never reaches the call stack.
template <class Ch>
class TrvXMLParser::Scanner {
 public:
  Scanner(TrvXMLParser& owner, const Ch* begin, const Ch* end, bool stopAfterFirst,
          const TrvXMLOnParseNode* onParseNode, const TrvXMLOnParseChild* onParseChild,
          const char16_t* table = nullptr)
      : FOwner(owner),
        FRoot(*owner.FDoc.MainNode()),
        FMemory(static_cast<rvxml::Arena*>(FRoot.Memory())),
        FEmpty(FMemory->Empty()),
        FBase(begin),
        p(begin),
        e(end),
        FTrimData(owner.FDoc.TrimData()),
        FAllowNoEndTag(owner.FDoc.AllowNoEndTag),
        FStopAfterFirst(stopAfterFirst),
        FOnParseNode(onParseNode),
        FOnParseChild(onParseChild),
        FTable(table) {}

  // The content of the root; true when the input was read to its end (or to the
  // end of the first item) without a structural error.
  bool Run();
  // The line (from 1) of the current position: where a failed run stopped.
  std::size_t Line() const {
    std::size_t n = 1;
    for (const Ch* q = FBase; q < p; ++q)
      if (*q == '\n') ++n;
    return n;
  }

 private:
  enum class Item { Next, Descend, EndOk, EndFailed, Aborted };
  enum class Tag { Failed, CData, Leaf, Container };

  Item ReadItem(TrvXMLNode& open, TrvXMLNode*& child);
  Tag ReadTag(TrvXMLNode& node, TrvXMLNode& open);
  bool ReadAttributes(TrvXMLNode& node, bool& selfClosing);
  void ReadByteData(TrvXMLNode& node);
  bool Complete(TrvXMLNode* node);
  TrvXMLNode* CloseInnermost();
  bool Abort();
  bool SameName(const Ch* s, const Ch* t, std::u16string_view name) const;

  // Text s..t into dst, after what it holds when append.
  template <class Str>
  void Put(Str& dst, const Ch* s, const Ch* t, bool append) const {
    const std::size_t n = static_cast<std::size_t>(t - s);
    if constexpr (sizeof(Ch) == sizeof(char16_t)) {
      if (append)
        dst.append(s, n);
      else
        dst.assign(s, n);
    } else {
      const std::size_t at = append ? dst.size() : 0;
      dst.resize(at + n);
      char16_t* out = nullptr;
      if constexpr (std::is_same_v<Str, TrvXMLString>)
        out = dst.MutableData() + at;
      else
        out = dst.data() + at;
      Decode(s, n, out);
    }
  }
  void Decode(const Ch* s, std::size_t n, char16_t* out) const {
    if constexpr (sizeof(Ch) == 1) {
      if (FTable) {
        for (std::size_t i = 0; i < n; ++i) out[i] = FTable[s[i]];
        return;
      }
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char16_t>(s[i]);
  }

  // Text s..t into the empty dst: a short text is shared with every node and
  // attribute of the document that holds the same. Names repeat on every element
  // of a configuration and most values are a letter or a number, so the tree
  // keeps each of them once and the scan decodes each once.
  void PutShared(TrvXMLString& dst, const Ch* s, const Ch* t) {
    const std::size_t n = static_cast<std::size_t>(t - s);
    if (n == 0) return;
    // One character ("T", "F", a digit) is the commonest value of all: looked up
    // directly by its unit.
    if (n == 1 && static_cast<std::size_t>(*s) < FSingle.size() && FSingle[*s]) {
      dst.FBlock = FSingle[*s];
      return;
    }
    // The input units are compared and hashed as they stand: the same units
    // always decode alike. Texts of up to 15 bytes (nearly every name and value)
    // are held in the table entry itself, so a hit reads one entry and nothing
    // else; longer ones are compared where they were first read.
    const std::size_t bytes = n * sizeof(Ch);
    if (bytes > kShortBytes) {
      PutLong(dst, s, n);
      return;
    }
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
    LoadKey(s, bytes, k0, k1);
    k1 |= static_cast<std::uint64_t>(bytes) << 56;
    const std::uint32_t h = HashKey(k0, k1, bytes);
    const std::size_t mask = FShared.size() - 1;
    std::size_t i = h & mask;
    for (; FShared[i].block; i = (i + 1) & mask) {
      const SharedText& x = FShared[i];
      if (x.key[0] == k0 && x.key[1] == k1) {
        dst.FBlock = x.block;
        return;
      }
    }
    AddShared(dst, s, n, i, k0, k1);
  }
  RVXML_NOINLINE void PutLong(TrvXMLString& dst, const Ch* s, std::size_t n) {
    if (n > kSharedMax) {
      Put(dst, s, s + n, false);
      return;
    }
    const std::size_t bytes = n * sizeof(Ch);
    const std::uint32_t h = HashLong(s, bytes);
    const std::size_t mask = FShared.size() - 1;
    std::size_t i = h & mask;
    for (; FShared[i].block; i = (i + 1) & mask) {
      const SharedText& x = FShared[i];
      if (x.key[1] == (kLongMark | bytes) && std::memcmp(reinterpret_cast<const void*>(x.key[0]), s, bytes) == 0) {
        dst.FBlock = x.block;
        return;
      }
    }
    AddShared(dst, s, n, i, reinterpret_cast<std::uintptr_t>(s), kLongMark | bytes);
  }
  // A new shared text in the free entry i.
  RVXML_NOINLINE void AddShared(TrvXMLString& dst, const Ch* s, std::size_t n, std::size_t i, std::uint64_t k0,
                                std::uint64_t k1) {
    rvxml::BlockHead* b = rvxml::NewBlock(FMemory, n, sizeof(char16_t));
    Decode(s, n, reinterpret_cast<char16_t*>(b + 1));
    b->size = static_cast<std::uint32_t>(n);
    b->capacity = 0;  // shared: never written in place, never freed alone
    SharedText& x = FShared[i];
    x.key[0] = k0;
    x.key[1] = k1;
    x.block = b;
    if (n == 1 && static_cast<std::size_t>(*s) < FSingle.size()) FSingle[*s] = b;
    dst.FBlock = b;
    if (++FSharedCount * 4 > FShared.size() * 3) GrowShared();
  }
  // The first 16 bytes of the text, and nothing after its end: zeros there. Input
  // that goes on for 16 bytes more is read in two words and masked.
  void LoadKey(const Ch* s, std::size_t bytes, std::uint64_t& k0, std::uint64_t& k1) const {
    const auto* q = reinterpret_cast<const unsigned char*>(s);
    const std::size_t room = static_cast<std::size_t>(e - s) * sizeof(Ch);
    if (std::endian::native == std::endian::little && room >= 16) {
      std::memcpy(&k0, q, 8);
      std::memcpy(&k1, q + 8, 8);
      if (bytes < 8) {
        k0 &= (std::uint64_t{1} << (8 * bytes)) - 1;
        k1 = 0;
      } else if (bytes < 16) {
        k1 &= bytes == 8 ? 0 : (std::uint64_t{1} << (8 * (bytes - 8))) - 1;
      }
      return;
    }
    unsigned char buf[16] = {};
    std::memcpy(buf, q, std::min<std::size_t>(bytes, 16));
    std::memcpy(&k0, buf, 8);
    std::memcpy(&k1, buf + 8, 8);
  }
  static std::uint32_t HashKey(std::uint64_t k0, std::uint64_t k1, std::size_t bytes) {
    std::uint64_t h = (k0 ^ 0x9E3779B97F4A7C15ull ^ bytes) * 0xFF51AFD7ED558CCDull;
    h ^= (k1 + (h >> 29)) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
  }
  // Past 16 bytes the rest is hashed in whole words, overlapping at the end.
  static std::uint32_t HashLong(const Ch* s, std::size_t bytes) {
    const auto* q = reinterpret_cast<const unsigned char*>(s);
    std::uint64_t k0;
    std::uint64_t k1;
    std::memcpy(&k0, q, 8);
    std::memcpy(&k1, q + 8, 8);
    std::uint64_t h = HashKey(k0, k1, bytes);
    for (std::size_t at = 16; at < bytes; at += 8) {
      std::uint64_t w;
      std::memcpy(&w, q + std::min(at, bytes - 8), 8);
      h = ((h ^ w) * 0xFF51AFD7ED558CCDull) ^ (h >> 29);
    }
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
  }
  void GrowShared() {
    std::vector<SharedText> bigger(FShared.size() * 2);
    const std::size_t mask = bigger.size() - 1;
    for (const SharedText& e : FShared) {
      if (!e.block) continue;
      const bool isLong = (e.key[1] & kLongMark) == kLongMark;
      const std::size_t bytes = isLong ? e.key[1] & ~kLongMark : e.key[1] >> 56;
      const std::uint32_t h = isLong ? HashLong(reinterpret_cast<const Ch*>(e.key[0]), bytes)
                                  : HashKey(e.key[0], e.key[1], bytes);
      std::size_t i = h & mask;
      while (bigger[i].block) i = (i + 1) & mask;
      bigger[i] = e;
    }
    FShared.swap(bigger);
  }

  // A node and an attribute in the arena, their lists and texts empty.
  static_assert(alignof(TrvXMLNode) <= 8 && alignof(TrvXMLAttr) <= 8);
  TrvXMLNode* NewNode() {
    return ::new (FMemory->Allocate(sizeof(TrvXMLNode))) TrvXMLNode(FEmpty);
  }
  TrvXMLAttr* NewAttr() {
    return ::new (FMemory->Allocate(sizeof(TrvXMLAttr))) TrvXMLAttr(FEmpty);
  }

  // Blanks, "/" and ">" end the name of a tag.
  static bool EndsName(Ch c) {
    static constexpr auto kTable = [] {
      std::array<bool, 256> t{};
      for (unsigned char x : {' ', '\t', '\n', '\r', '/', '>'}) t[x] = true;
      return t;
    }();
    if constexpr (sizeof(Ch) == 1) return kTable[c];
    return c < 256 && kTable[c];
  }

  // Names are short: a word at a time, inline, rather than a call to memcmp.
  static bool SameUnits(const Ch* a, const Ch* b, std::size_t n) {
    std::size_t bytes = n * sizeof(Ch);
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    for (; bytes >= 8; bytes -= 8, x += 8, y += 8) {
      std::uint64_t u;
      std::uint64_t v;
      std::memcpy(&u, x, 8);
      std::memcpy(&v, y, 8);
      if (u != v) return false;
    }
    for (; bytes > 0; --bytes)
      if (*x++ != *y++) return false;
    return true;
  }
  void SkipBlanks() {
    while (p < e && IsBlank(*p)) ++p;
  }
  const Ch* FindChar(Ch c) const {
    if (p < e && *p == c) return p;  // text between tags is mostly none at all
    if constexpr (sizeof(Ch) == 1) {
#if RVXML_SSE2
      // Most texts end within a few bytes: look there before calling out.
      if (e - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i same = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(c)));
        const unsigned hit = static_cast<unsigned>(_mm_movemask_epi8(same));
        if (hit) return p + std::countr_zero(hit);
        const void* q = std::memchr(p + 16, c, static_cast<std::size_t>(e - p - 16));
        return q ? static_cast<const Ch*>(q) : e;
      }
#endif
      if (p >= e) return e;
      const void* q = std::memchr(p, c, static_cast<std::size_t>(e - p));
      return q ? static_cast<const Ch*>(q) : e;
    }
    const Ch* q = p;
    while (q < e && *q != c) ++q;
    return q;
  }
  // The end of a tag's name from p: a blank, "/" or ">", or e.
  const Ch* NameEnd() const {
    const Ch* q = p;
#if RVXML_SSE2
    if constexpr (sizeof(Ch) == 1) {
      while (e - q >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        auto is = [&v](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
        const __m128i blank = _mm_or_si128(_mm_or_si128(is(' '), is('\t')), _mm_or_si128(is('\n'), is('\r')));
        const __m128i end = _mm_or_si128(blank, _mm_or_si128(is('/'), is('>')));
        const unsigned hit = static_cast<unsigned>(_mm_movemask_epi8(end));
        if (hit) return q + std::countr_zero(hit);
        q += 16;
      }
    }
#endif
    while (q < e && !EndsName(*q)) ++q;
    return q;
  }
  // "?>" ends a declaration also right after its name, as in "<?pi?>": the
  // writer puts it there for a declaration without attributes, so it cannot
  // belong to the name.
  bool ClosesDeclaration(const Ch* q) const { return e - q >= 2 && q[0] == '?' && q[1] == '>'; }
  // The start of the next a-b-c sequence from p, or e.
  const Ch* FindTerminator(char a, char b, char c) const {
    for (const Ch* q = p; e - q >= 3; ++q)
      if (q[0] == a && q[1] == b && q[2] == c) return q;
    return e;
  }

  TrvXMLParser& FOwner;
  TrvXMLNode& FRoot;
  // The document's arena: every node read lives there until the next Clear, also
  // one an error or an exception leaves unattached.
  rvxml::Arena* FMemory;
  rvxml::BlockHead* FEmpty;
  const Ch* FBase;  // offset 0 of the buffer p points into
  const Ch* p;
  const Ch* e;
  const bool FTrimData;
  const bool FAllowNoEndTag;
  const bool FStopAfterFirst;
  const TrvXMLOnParseNode* FOnParseNode;
  const TrvXMLOnParseChild* FOnParseChild;
  const char16_t* FTable;  // decoding of bytes, or nullptr
  // Name of an end tag that closed nothing, carried outwards while the failure unwinds.
  std::u16string FUnmatched;
  // The shared texts (open addressing, at most three quarters full).
  static constexpr std::size_t kSharedMax = 32;
  // The key of a text of up to 15 bytes is its bytes, zeros after them and its
  // length in the top byte of the second word; of a longer one, where it was
  // first read and its length under kLongMark, a top byte no short key has. The hash is computed
  // again when the table grows, which keeps an entry at 24 bytes, and a lookup
  // never reads more than the entry.
  static constexpr std::size_t kShortBytes = 15;
  static constexpr std::uint64_t kLongMark = std::uint64_t{0xFF} << 56;
  struct SharedText {
    std::uint64_t key[2] = {0, 0};
    rvxml::BlockHead* block = nullptr;
  };
  std::vector<SharedText> FShared = std::vector<SharedText>(1024);
  std::size_t FSharedCount = 0;
  std::array<rvxml::BlockHead*, 256> FSingle{};

  // The elements being read, innermost last; the root lies below them. Their
  // finished children wait in FDone, so that each child list is allocated once,
  // at its final size, when its element ends.
  struct OpenElement {
    TrvXMLNode* node;
    std::size_t firstChild;  // in FDone
    const Ch* name;          // its name as the input wrote it
    std::size_t nameLength;
  };
  // The name of the tag ReadTag read last, as written.
  const Ch* FTagName = nullptr;
  std::size_t FTagNameLength = 0;
  std::vector<OpenElement> FOpen;
  std::vector<TrvXMLNode*> FDone;
};

template <class Ch>
bool TrvXMLParser::Scanner<Ch>::Run() {
  TrvXMLNode* current = &FRoot;
  for (;;) {
    TrvXMLNode* child = nullptr;
    const Item item = ReadItem(*current, child);
    if (item == Item::Next) continue;
    if (item == Item::Aborted) return Abort();
    bool ok = item == Item::EndOk;
    if (item == Item::Descend) {
      current = child;
      FOpen.push_back({child, FDone.size(), FTagName, FTagNameLength});
      if (FOpen.size() <= kMaxNestingDepth) continue;
      ok = false;  // too deep: the element ends here, unread, and the load fails
    }
    // The content of current has ended; hand finished elements to their parents
    // until one of them goes on reading.
    for (;;) {
      if (FOpen.empty()) return ok;
      TrvXMLNode* done = CloseInnermost();
      current = FOpen.empty() ? &FRoot : FOpen.back().node;
      bool parentClosed = false;
      if (!ok && FAllowNoEndTag && !FUnmatched.empty() && rvxml::SameTextFull(FUnmatched, current->Name)) {
        // The stray end tag was this parent's own: done simply had no end tag.
        current->HasEndTag = true;
        FUnmatched.clear();
        ok = true;
        parentClosed = true;
      }
      if (!Complete(done)) return Abort();
      if (ok && !parentClosed) break;
    }
    SkipBlanks();
  }
}

// Takes the innermost open element off the stack with its children in place.
template <class Ch>
TrvXMLNode* TrvXMLParser::Scanner<Ch>::CloseInnermost() {
  OpenElement& top = FOpen.back();
  TrvXMLNode* node = top.node;
  const auto first = FDone.begin() + static_cast<std::ptrdiff_t>(top.firstChild);
  SetChildren(*node, FDone.data() + top.firstChild, FDone.size() - top.firstChild);
  FDone.erase(first, FDone.end());
  FOpen.pop_back();
  return node;
}

// No more reading and no more reports, but the elements still open keep their
// place in the tree with what they hold.
template <class Ch>
bool TrvXMLParser::Scanner<Ch>::Abort() {
  while (!FOpen.empty()) {
    TrvXMLNode* node = CloseInnermost();
    if (FOpen.empty())
      PushChild(FRoot, node);
    else
      FDone.push_back(node);
  }
  return false;
}

// One step of the content of open: the text before the next "<", then an end tag or
// one item. A finished item is added to open here; an element with content is handed
// back in child to be read next.
template <class Ch>
typename TrvXMLParser::Scanner<Ch>::Item TrvXMLParser::Scanner<Ch>::ReadItem(TrvXMLNode& open, TrvXMLNode*& child) {
  const Ch* s = p;
  p = FindChar('<');
  const Ch* t = p;
  if (FTrimData) Trim(s, t);
  if (s < t) Put(open.ValueRAW, s, t, true);
  if (p >= e) return Item::EndOk;
  ++p;
  if (p >= e) return Item::EndFailed;  // cut off right after "<"

  if (*p == '/') {
    ++p;
    if (!FOpen.empty()) {
      // Nearly every end tag repeats its start tag's name exactly: compared as
      // written, before any decoding.
      const OpenElement& top = FOpen.back();
      const std::size_t n = top.nameLength;
      if (n > 0 && static_cast<std::size_t>(e - p) > n && p[n] == '>' && SameUnits(p, top.name, n)) {
        p += n + 1;
        open.HasEndTag = true;
        return Item::EndOk;
      }
    }
    const Ch* ns = p;
    while (p < e && !IsBlank(*p) && *p != '>') ++p;
    const Ch* ne = p;
    SkipBlanks();
    Ch d = 0;
    if (p < e) d = *p++;
    if (ns == ne || (d == '>' && SameName(ns, ne, open.Name))) {
      open.HasEndTag = true;
      return Item::EndOk;
    }
    Put(FUnmatched, ns, ne, false);
    return Item::EndFailed;
  }

  child = NewNode();
  const Tag tag = ReadTag(*child, open);
  if (tag == Tag::Failed || tag == Tag::CData) {
    TrvXMLNode::FreeTree(child);
    child = nullptr;
    if (tag == Tag::Failed) return Item::EndFailed;
  }
  if (tag == Tag::Container && !FStopAfterFirst) return Item::Descend;
  if (tag != Tag::CData && !Complete(child)) return Item::Aborted;
  if (FStopAfterFirst) return Item::EndOk;
  SkipBlanks();
  return Item::Next;
}

// Reports node and adds it to the innermost open element unless the callback skips
// it; false when the callback asks to abort.
template <class Ch>
bool TrvXMLParser::Scanner<Ch>::Complete(TrvXMLNode* node) {
  bool skip = false;
  bool abort = false;
  if (FOnParseNode)
    (*FOnParseNode)(*node, skip, abort);
  else if (FOnParseChild && FOpen.size() < FOwner.FReportDepth)
    (*FOnParseChild)(FOpen.empty() ? FRoot : *FOpen.back().node, FOpen.size() + 1, *node, skip, abort);
  if (skip)
    TrvXMLNode::FreeTree(node);
  else if (FOpen.empty())
    PushChild(FRoot, node);
  else
    FDone.push_back(node);
  return !abort;
}

template <class Ch>
bool TrvXMLParser::Scanner<Ch>::SameName(const Ch* s, const Ch* t, std::u16string_view name) const {
  if constexpr (sizeof(Ch) == sizeof(char16_t)) {
    const std::u16string_view v(s, static_cast<std::size_t>(t - s));
    return v == name || rvxml::SameTextFull(v, name);
  } else {
    // End tags mostly repeat their start tag exactly: compare in place first.
    if (static_cast<std::size_t>(t - s) == name.size()) {
      std::size_t i = 0;
      while (i < name.size() && (FTable ? FTable[s[i]] : char16_t{s[i]}) == name[i]) ++i;
      if (i == name.size()) return true;
    }
    std::u16string text;
    Put(text, s, t, false);
    return rvxml::SameTextFull(text, name);
  }
}

// The "<" is consumed. CDATA goes into open's CData and the node is dropped.
template <class Ch>
typename TrvXMLParser::Scanner<Ch>::Tag TrvXMLParser::Scanner<Ch>::ReadTag(TrvXMLNode& node, TrvXMLNode& open) {
  if (p >= e) return Tag::Failed;
  TrvXMLNodeType type = nNormal;
  switch (*p) {
    case '!': {
      ++p;
      // Each form is recognised by as much input as it needs: a comment as short
      // as "<!---->" may be the last thing in the input.
      static constexpr char kCData[] = "[CDATA[";
      bool isCData = e - p >= 7;
      for (int i = 0; i < 7 && isCData; ++i) {
        Ch c = p[i];
        if (c >= 'a' && c <= 'z') c = static_cast<Ch>(c - 'a' + 'A');
        isCData = c == static_cast<Ch>(kCData[i]);
      }
      if (isCData) {
        p += 7;
        const Ch* s = p;
        p = FindTerminator(']', ']', '>');
        Put(open.CData, s, p, false);
        if (p < e) p += 3;
        return Tag::CData;
      }
      if (e - p >= 2 && p[0] == '-' && p[1] == '-') {
        p += 2;
        node.NodeType = nComment;
        const Ch* s = p;
        p = FindTerminator('-', '-', '>');
        const Ch* t = p;
        Trim(s, t);
        PutShared(node.ValueRAW, s, t);
        if (p < e) p += 3;
        return Tag::Leaf;
      }
      if (e - p < 7) return Tag::Failed;
      type = nSpecEx;
      break;
    }
    case '&':
      ++p;
      type = nByteData;
      break;
    case '?':
      ++p;
      type = nSpec;
      break;
    default:
      break;
  }
  node.NodeType = type;

  const Ch* s = p;
  if (type != nSpec) {
    p = NameEnd();
  } else {
    while (p < e && !EndsName(*p) && !ClosesDeclaration(p)) ++p;
  }
  FTagName = s;
  FTagNameLength = static_cast<std::size_t>(p - s);
  PutShared(node.Name, s, p);
  SkipBlanks();
  bool selfClosing = false;
  if (p < e) {
    const Ch c = *p++;
    if (c == '/') {
      if (p >= e || *p != '>') return Tag::Failed;
      ++p;
      selfClosing = true;
    } else if (c != '>') {
      --p;
      if (!ReadAttributes(node, selfClosing)) return Tag::Failed;
    }
  }

  if (type == nByteData) {
    ReadByteData(node);
  } else {
    if (FTrimData) SkipBlanks();
    const Ch* vs = p;
    p = FindChar('<');
    const Ch* vt = p;
    if (FTrimData) Trim(vs, vt);
    PutShared(node.ValueRAW, vs, vt);
  }
  return selfClosing || type == nSpec || type == nSpecEx ? Tag::Leaf : Tag::Container;
}

template <class Ch>
bool TrvXMLParser::Scanner<Ch>::ReadAttributes(TrvXMLNode& node, bool& selfClosing) {
  for (;;) {
    SkipBlanks();
    if (p >= e) return true;
    const Ch a = *p++;
    if (a == '/') {
      if (p >= e || *p != '>') return false;
      ++p;
      selfClosing = true;
      return true;
    }
    if (a == '>') return true;
    --p;

    const Ch* ts = p;
    while (p < e && !IsBlank(*p) && *p != '=' && *p != '>') ++p;
    const Ch* te = p;
    if (node.NodeType == nSpec && te - ts == 1 && *ts == '?') {
      if (p >= e || *p != '>') return false;
      ++p;
      return true;
    }

    SkipBlanks();
    const Ch* vs = te;
    const Ch* ve = te;
    bool named = true;
    if (p < e && *p == '=') {
      ++p;
      SkipBlanks();
      if (p >= e || !IsQuote(*p)) return false;
      vs = ++p;
      while (p < e && !IsQuote(*p)) ++p;
      if (p >= e) return false;
      ve = p++;
    } else if (te - ts >= 2 && IsQuote(*ts) && IsQuote(te[-1])) {
      // A quoted literal standing alone, as in a document-type line.
      vs = ts + 1;
      ve = te - 1;
      named = false;
    }

    auto& items = Items(node.Attr);
    items.reserve(items.size() + 1);
    TrvXMLAttr* attr = NewAttr();
    items.push_back(attr);
    if (named) {
      Trim(ts, te);
      PutShared(attr->Name, ts, te);
    }
    PutShared(attr->ValueRAW, vs, ve);
  }
}

// A 4-byte little-endian length and that many bytes, counted in bytes whatever the
// character width. Data that runs past the end ends the input.
template <class Ch>
void TrvXMLParser::Scanner<Ch>::ReadByteData(TrvXMLNode& node) {
  if constexpr (sizeof(Ch) == 1) {
    const std::size_t left = static_cast<std::size_t>(e - p);
    if (left < 4) {
      p = e;
      return;
    }
    const std::uint32_t len = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                              (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    if (left - 4 < len) {
      p = e;
      return;
    }
    node.ByteStream.assign(p + 4, p + 4 + len);
    p += 4 + static_cast<std::size_t>(len);
  } else {
    // Byte offsets count from the start of the even-aligned text; the shifted copy
    // serves the odd ones.
    const std::u16string& text = FOwner.FText;
    const bool odd = FBase != text.data();
    const std::uint64_t total = 2 * static_cast<std::uint64_t>(text.size()) + (FOwner.FHasOddByte ? 1 : 0);
    const std::uint64_t at = 2 * static_cast<std::uint64_t>(p - FBase) + (odd ? 1 : 0);
    auto byteAt = [&text, this](std::uint64_t i) -> std::uint8_t {
      if ((i >> 1) == text.size()) return FOwner.FOddByte;
      const char16_t u = text[static_cast<std::size_t>(i >> 1)];
      return static_cast<std::uint8_t>((i & 1) ? (u >> 8) : (u & 0xFF));
    };
    if (total - at < 4) {
      p = e;
      return;
    }
    const std::uint32_t len =
        static_cast<std::uint32_t>(byteAt(at)) | (static_cast<std::uint32_t>(byteAt(at + 1)) << 8) |
        (static_cast<std::uint32_t>(byteAt(at + 2)) << 16) | (static_cast<std::uint32_t>(byteAt(at + 3)) << 24);
    if (total - at - 4 < len) {
      p = e;
      return;
    }
    node.ByteStream.resize(len);
    for (std::uint32_t i = 0; i < len; ++i) node.ByteStream[i] = byteAt(at + 4 + i);

    const std::uint64_t next = at + 4 + len;
    if ((next & 1) == 0) {
      FBase = text.data();
      p = FBase + next / 2;
      e = FBase + text.size();
    } else {
      std::u16string& shifted = FOwner.FTextShifted;
      if (!FOwner.FShiftedReady) {
        // next is odd and at least 5, so text holds two characters or more.
        shifted.resize(text.size() - 1 + (FOwner.FHasOddByte ? 1 : 0));
        for (std::size_t k = 0; k + 1 < text.size(); ++k)
          shifted[k] = static_cast<char16_t>((text[k] >> 8) | ((text[k + 1] & 0xFF) << 8));
        if (FOwner.FHasOddByte)
          shifted.back() = static_cast<char16_t>((text.back() >> 8) | (FOwner.FOddByte << 8));
        FOwner.FShiftedReady = true;
      }
      FBase = shifted.data();
      p = FBase + next / 2;
      e = FBase + shifted.size();
    }
  }
}

unsigned TrvXMLParser::DetectCodePage(const unsigned char* data, std::size_t size) {
  // The first item only, and unreported: the caller hears of it in the real scan.
  Scanner<unsigned char> scanner(*this, data, data + size, true, nullptr, nullptr);
  scanner.Run();
  std::u16string encoding;
  const auto items = FDoc.MainNode()->Children();
  if (!items.empty()) {
    const TrvXMLNode& first = *items.front();
    if (first.NodeType == nSpec && rvxml::SameTextFull(first.Name, u"xml")) {
      if (const TrvXMLAttr* a = first.Attr.AttrByName(u"encoding")) encoding = rvxml::UpperCaseAscii(a->Value());
    }
  }
  if (encoding == u"UTF-8") return rvxml::kCodePageUtf8;
  if (encoding == u"WINDOWS-1251") return 1251;
  return rvxml::SystemAnsiCodePage();
}

bool TrvXMLParser::Load(const unsigned char* data, std::size_t size, bool forceUnicodeWithoutID) {
  TrvXMLNode& root = *FDoc.MainNode();
  root.Clear();
  FDoc.LoadStopLine = 0;
  if (size <= 1) return false;
  FDoc.SetUnicode(true);
  if (forceUnicodeWithoutID || (data[0] == 0xFF && data[1] == 0xFE)) {
    const std::size_t start = forceUnicodeWithoutID ? 0 : 2;
    FText = Utf16FromBytes(data, size, start);
    FHasOddByte = (size - start) % 2 != 0;
    FOddByte = FHasOddByte ? data[size - 1] : 0;
  } else {
    const unsigned codePage = DetectCodePage(data, size);
    root.Clear();
    // Byte data counts its length in the units of the decoded text, so input
    // with any of it is decoded whole first, as UTF-16 input is.
    const char16_t* table = rvxml::SingleByteTable(codePage);
    if (table && !HasByteData(data, size)) {
      Scanner<unsigned char> scanner(*this, data, data + size, FOnlyInfoNode, FOnParseNode ? &FOnParseNode : nullptr,
                                     FOnParseChild, table);
      return Finish(scanner.Run(), scanner);
    }
    FText = rvxml::DecodeCodePage(std::string_view(reinterpret_cast<const char*>(data), size), codePage);
  }

  Scanner<char16_t> scanner(*this, FText.data(), FText.data() + FText.size(), FOnlyInfoNode,
                            FOnParseNode ? &FOnParseNode : nullptr, FOnParseChild);
  return Finish(scanner.Run(), scanner);
}

bool TrvXMLParser::HasByteData(const unsigned char* data, std::size_t size) {
  // "&" is the rarer of the two in a configuration.
  const unsigned char* end = data + size;
  for (const unsigned char* p = data + 1; p < end; ++p) {
    p = static_cast<const unsigned char*>(std::memchr(p, '&', static_cast<std::size_t>(end - p)));
    if (!p) return false;
    if (p[-1] == '<') return true;
  }
  return false;
}

bool TrvXMLParser::Finish(bool ok) {
  TrvXMLNode& root = *FDoc.MainNode();
  if (FDoc.AllowNoEndTag) RepairEndTags(root);
  if (FOnlyInfoNode && ok) {
    const TrvXMLNode* info = static_cast<const TrvXMLNode&>(root).NodeByName(u"xml");
    ok = info != nullptr && info->NodeType == nSpec;
  }
  return ok;
}

// An element without an end tag gives up its children to its parent, right after
// itself; one level per pass, each moved child repaired in its turn.
void TrvXMLParser::RepairEndTags(TrvXMLNode& root) {
  std::vector<TrvXMLNode*> pending{&root};
  std::vector<TrvXMLNode*> rebuilt;
  while (!pending.empty()) {
    TrvXMLNode& parent = *pending.back();
    pending.pop_back();
    const auto kids = parent.Children();
    const bool anyOpen = std::any_of(kids.begin(), kids.end(), [](TrvXMLNode* c) {
      return !c->HasEndTag && !c->Children().empty();
    });
    if (anyOpen) {
      rebuilt.clear();
      for (TrvXMLNode* c : kids) {
        rebuilt.push_back(c);
        if (!c->HasEndTag) {
          const auto swallowed = c->Children();
          rebuilt.insert(rebuilt.end(), swallowed.begin(), swallowed.end());
          c->DropChildList();
        }
      }
      parent.DropChildList();
      SetChildren(parent, rebuilt.data(), rebuilt.size());
    }
    for (TrvXMLNode* c : parent.Children()) pending.push_back(c);
  }
}

// ---- TrvXML loads -----------------------------------------------------------------

bool TrvXML::LoadFromBuffer(const void* data, std::size_t size, bool forceUnicodeWithoutID,
                            const TrvXMLOnParseNode& onParseNode, bool parseOnlyInfoNode) {
  TrvXMLParser parser(*this, onParseNode, parseOnlyInfoNode);
  return parser.Load(static_cast<const unsigned char*>(data), size, forceUnicodeWithoutID);
}

bool TrvXML::LoadFromBuffer_Streamed(const void* data, std::size_t size, std::size_t reportDepth,
                                     const TrvXMLOnParseChild& onParseChild) {
  const TrvXMLOnParseNode none;
  TrvXMLParser parser(*this, none, false, onParseChild ? &onParseChild : nullptr, reportDepth);
  return parser.Load(static_cast<const unsigned char*>(data), size, false);
}

bool TrvXML::LoadFromStream(std::istream& stream, bool forceUnicodeWithoutID, const TrvXMLOnParseNode& onParseNode,
                            bool parseOnlyInfoNode) {
  std::string bytes;
  if (std::streambuf* source = stream.rdbuf()) {
    std::size_t chunk = 1 << 16;
    for (;;) {
      const std::size_t used = bytes.size();
      bytes.resize(used + chunk);
      const std::streamsize got = source->sgetn(bytes.data() + used, static_cast<std::streamsize>(chunk));
      bytes.resize(used + static_cast<std::size_t>(got > 0 ? got : 0));
      if (static_cast<std::size_t>(got) < chunk) break;
      if (chunk < (std::size_t{1} << 26)) chunk *= 2;
    }
  }
  if (bytes.empty()) return false;  // nothing to read: the tree stays as it was
  return LoadFromBuffer(bytes.data(), bytes.size(), forceUnicodeWithoutID, onParseNode, parseOnlyInfoNode);
}

bool TrvXML::LoadFromFile(const std::u16string& fileName, bool forceUnicodeWithoutID,
                          const TrvXMLOnParseNode& onParseNode, bool parseOnlyInfoNode) {
  // The whole file is read at once in either case, so the two loads are one.
  return LoadFromFile_Buffered(fileName, forceUnicodeWithoutID, onParseNode, parseOnlyInfoNode);
}

bool TrvXML::LoadFromFile_Buffered(const std::u16string& fileName, bool forceUnicodeWithoutID,
                                   const TrvXMLOnParseNode& onParseNode, bool parseOnlyInfoNode) {
  const std::optional<std::string> bytes = rvxml::ReadFileBytes(fileName);
  if (!bytes || bytes->empty()) return false;
  return LoadFromBuffer(bytes->data(), bytes->size(), forceUnicodeWithoutID, onParseNode, parseOnlyInfoNode);
}

bool TrvXML::LoadFromString(std::u16string_view text, bool forceUnicodeWithoutID, const TrvXMLOnParseNode& onParseNode,
                            bool parseOnlyInfoNode) {
  if (text.empty()) return false;  // read like an empty stream
  std::string bytes(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return LoadFromBuffer(bytes.data(), bytes.size(), forceUnicodeWithoutID, onParseNode, parseOnlyInfoNode);
}

TrvXMLNode* TrvXML::LoadInfoFromFile(const std::u16string& fileName) {
  if (!LoadFromFile(fileName, false, {}, true)) return nullptr;
  return FMainNode->NodeByName(u"xml", false, nSpec, true);
}

TrvXMLNode* TrvXML::LoadInfoFromStream(std::istream& stream) {
  if (!LoadFromStream(stream, false, {}, true)) return nullptr;
  return FMainNode->NodeByName(u"xml", false, nSpec, true);
}

TrvXMLNode* TrvXML::LoadInfoFromString(std::u16string_view text) {
  if (!LoadFromString(text, true, {}, true)) return nullptr;
  return FMainNode->NodeByName(u"xml", false, nSpec, true);
}
