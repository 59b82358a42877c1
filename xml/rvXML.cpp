// The in-memory tree of the document library: values, attributes, nodes and the
// lookups on them. Reading and writing text live in rvXML_parse.cpp and
// rvXML_write.cpp.
#include "xml/rvXML.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>
#include <utility>

#include "xml/rvXML_arena.h"
#include "xml/rvXML_text.h"

using rvxml::FreeIn;
using rvxml::MakeIn;

// ---------------------------------------------------------------------------
// Escaping and decoding

std::u16string rvXMLEscape(std::u16string_view text) {
  std::u16string out;
  // A replaced character grows by three to five characters, so text full of markup still makes the
  // string grow past this reserve.
  out.reserve(text.size() + text.size() / 8);
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&apos;"; break;
      default:
        // Zero is left alone, as decoding does not recognise &#0;. The tens digit is written only
        // from 10 up, because decoding refuses leading zeros: 9 gives &#9; and 31 gives &#31;.
        if (c >= 1 && c <= 31) {
          out += u"&#";
          if (c >= 10) out += static_cast<char16_t>(u'0' + c / 10);
          out += static_cast<char16_t>(u'0' + c % 10);
          out += u';';
        } else {
          out += c;
        }
    }
  }
  return out;
}

namespace {

char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// SameTextFull, answered here when the first characters already differ: most
// names a lookup passes over differ there, and the full comparison is a call.
bool SameName(std::u16string_view a, std::u16string_view b) {
  // An empty name equals only another empty name, and the first characters read below need both
  // texts to have one.
  if (a.empty() || b.empty()) return a.size() == b.size();
  const char16_t x = a[0];
  const char16_t y = b[0];
  // The combined bits stay below 0x80 only if both characters are ASCII, where AsciiUpper settles
  // the case question. Any other pair goes to the full comparison, since letters outside a to z
  // come back from AsciiUpper unchanged.
  if ((x | y) < 0x80 && AsciiUpper(x) != AsciiUpper(y)) return false;
  return rvxml::SameTextFull(a, b);
}

// Length of the entity reference that starts at raw[i] (raw[i] == '&') and the
// character it stands for; 0 when it is not one that decoding replaces. Only the
// numeric form that escaping itself produces is recognised: 1..31 without
// leading zeros.
std::size_t MatchEntity(std::u16string_view raw, std::size_t i, char16_t& ch) {
  struct Named {
    std::u16string_view name;
    char16_t ch;
  };
  static constexpr std::array<Named, 5> kNamed{{
      {u"QUOT", u'"'}, {u"GT", u'>'}, {u"LT", u'<'}, {u"AMP", u'&'}, {u"APOS", u'\''}}};
  std::u16string_view rest = raw.substr(i + 1);
  if (!rest.empty() && rest[0] == u'#') {
    std::size_t p = 1;
    unsigned v = 0;
    // Up to three digits are read, one more than is allowed: that is enough to see that &#123; is
    // too long, and v cannot overflow however many digits follow.
    while (p < rest.size() && p <= 3 && rest[p] >= u'0' && rest[p] <= u'9') {
      v = v * 10 + static_cast<unsigned>(rest[p] - u'0');
      ++p;
    }
    const std::size_t digits = p - 1;
    // rest[1] is the first digit, so a zero there turns down both &#0; and &#09;. The limit on v
    // turns down &#65;.
    if (digits == 0 || digits > 2 || rest[1] == u'0' || v > 31) return 0;
    if (p >= rest.size() || rest[p] != u';') return 0;
    ch = static_cast<char16_t>(v);
    return p + 2;  // '&' + "#nn" + ';'
  }
  for (const Named& n : kNamed) {
    // The length is checked first so that the place of the semicolon lies inside rest. A reference
    // cut off at the end of the text, such as &lt without its semicolon, is therefore no match.
    if (rest.size() <= n.name.size() || rest[n.name.size()] != u';') continue;
    bool same = true;
    for (std::size_t k = 0; k < n.name.size(); ++k) {
      if (AsciiUpper(rest[k]) != n.name[k]) {
        same = false;
        break;
      }
    }
    if (same) {
      ch = n.ch;
      return n.name.size() + 2;
    }
  }
  return 0;
}

}  // namespace

std::u16string rvXMLDecode(std::u16string_view raw) {
  std::u16string out;
  // The shortest reference has four characters and yields one, so the result never outgrows raw.
  out.reserve(raw.size());
  std::size_t i = 0;
  while (i < raw.size()) {
    const std::size_t amp = raw.find(u'&', i);
    if (amp == std::u16string_view::npos) {
      out.append(raw.substr(i));
      break;
    }
    out.append(raw.substr(i, amp - i));
    char16_t ch = 0;
    const std::size_t len = MatchEntity(raw, amp, ch);
    if (len == 0) {
      // A lone ampersand is copied and the scan goes on right behind it, so in &&lt; the second
      // one is still decoded.
      out += u'&';
      i = amp + 1;
    } else {
      out += ch;
      // Continuing after the whole reference keeps decoding to a single pass: &amp;lt; gives &lt;
      // and not a bare less-than sign.
      i = amp + len;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Typed values

namespace {

// A signed 32-bit decimal number: optional sign, then digits only.
bool ParseInt32(std::u16string_view s, std::int64_t& out) {
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
    neg = s[i] == u'-';
    ++i;
  }
  if (i == s.size()) return false;
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < u'0' || s[i] > u'9') return false;
    v = v * 10 + (s[i] - u'0');
    // Checked after each digit, so v never gets beyond about 21 billion and cannot overflow on
    // long input. 2147483648 itself has to pass here because it is valid with a minus; the test
    // after the sign is applied refuses it without one.
    if (v > 2147483648LL) return false;
  }
  if (neg) v = -v;
  if (v > 2147483647LL) return false;
  out = v;
  return true;
}

// Keeps the low 32 bits and reads them as a signed number: 0x100000005 gives 5 and 2147483648
// gives -2147483648. GetValueIntDf applies this to the caller's default, so its result always fits
// 32 bits.
std::int64_t WrapInt32(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

// Only s is folded to capitals, so upper must be given in capitals.
bool SameAscii(std::u16string_view s, std::u16string_view upper) {
  if (s.size() != upper.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (AsciiUpper(s[i]) != upper[i]) return false;
  return true;
}

// Accepts [sign] digits [. digits] [e [sign] digits] with at least one digit in the
// mantissa, or [sign] INF / NAN (what writing a non-finite value produces). sep is
// the only decimal separator taken.
bool ParseFloat(std::u16string_view s, char16_t sep, long double& out) {
  std::string buf;
  buf.reserve(s.size());
  std::size_t i = 0;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
    // A leading plus is accepted but not copied, as from_chars does not take one there.
    if (s[i] == u'-') buf += '-';
    ++i;
  }
  std::u16string_view body = s.substr(i);
  if (SameAscii(body, u"INF") || SameAscii(body, u"NAN")) {
    const bool inf = SameAscii(body, u"INF");
    const long double v = inf ? HUGE_VALL : std::nanl("");
    // At this point buf holds a minus or nothing, so whether it is empty tells the sign. NaN
    // ignores the sign.
    out = (buf.empty() || !inf) ? v : -v;
    return true;
  }
  std::size_t mantDigits = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i, ++mantDigits) buf += static_cast<char>(s[i]);
  if (i < s.size() && s[i] == sep) {
    // Whatever sep is, buf gets a point, which is what from_chars expects and what strtold reads
    // in the C locale.
    buf += '.';
    for (++i; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i, ++mantDigits) buf += static_cast<char>(s[i]);
  }
  // The count spans both sides of the separator, so 5. and .5 pass while a separator alone does
  // not.
  if (mantDigits == 0) return false;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    buf += 'e';
    ++i;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) buf += static_cast<char>(s[i++]);
    std::size_t expDigits = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i, ++expDigits) buf += static_cast<char>(s[i]);
    if (expDigits == 0) return false;
  }
  // Anything left over makes the text invalid, such as the second separator in 1.2.3 or a trailing
  // space.
  if (i != s.size()) return false;

  // strtold gives full extended precision on every toolchain we build with; the
  // text is already validated, so only a C locale with another decimal point could
  // stop it early, and from_chars covers that case.
  char* end = nullptr;
  long double v = std::strtold(buf.c_str(), &end);
  if (end != buf.c_str() + buf.size()) {
    const auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    if (r.ptr != buf.data() + buf.size() && r.ec != std::errc::result_out_of_range) return false;
    if (r.ec == std::errc::result_out_of_range) v = (buf[0] == '-') ? -HUGE_VALL : HUGE_VALL;
  }
  // The spelled-out INF has returned above, so an infinity here comes from digits out of range, as
  // in 1e99999.
  if (std::isinf(v)) return false;  // overflow
  out = v;
  return true;
}

// General format: fixed notation while the value has at most 15 digits before the
// point and is not below 1e-5, scientific otherwise; 15 significant digits,
// trailing zeros dropped.
std::u16string FormatFloat(long double v, char16_t sep) {
  if (std::isnan(v)) return u"NAN";
  if (std::isinf(v)) return v < 0 ? u"-INF" : u"INF";
  // Negative zero compares equal to zero and so loses its sign here.
  if (v == 0) return u"0";
  char buf[64];
  // One digit before the point and 14 after it make 15 significant digits, already rounded. The
  // fixed shape, such as 1.25000000000000e-05, lets the next lines cut the text at known places.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  const bool neg = sci[0] == '-';
  if (neg) sci.remove_prefix(1);
  const std::size_t ePos = sci.find('e');
  std::string digits;
  digits += sci[0];
  // Index 1 is the point; this takes the digits between it and the e.
  digits.append(sci.substr(2, ePos - 2));
  int exp = 0;
  // from_chars reads a minus but no plus, so the plus is skipped: e+18 is parsed from the 1, e-05
  // from the minus.
  std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::u16string out;
  if (neg) out += u'-';
  auto put = [&out](std::string_view d) {
    for (char c : d) out += static_cast<char16_t>(c);
  };
  const int n = static_cast<int>(digits.size());
  // The value is one digit, a point and the rest, times ten to the exp, so exp + 1 digits stand
  // before the point in fixed notation. 1e15 would need sixteen and goes to the E form; 1e-5 has
  // exp -5 and stays fixed.
  if (exp >= 15 || exp < -5) {
    out += static_cast<char16_t>(digits[0]);
    if (n > 1) {
      out += sep;
      put(std::string_view(digits).substr(1));
    }
    out += u'E';
    if (exp < 0) out += u'-';
    char eb[8];
    const auto er = std::to_chars(eb, eb + sizeof eb, exp < 0 ? -exp : exp);
    put(std::string_view(eb, static_cast<std::size_t>(er.ptr - eb)));
  } else if (exp < 0) {
    out += u'0';
    out += sep;
    // For 1.25e-5 the digits are 125 and exp is -5: four zeros go between the separator and the
    // digits, giving 0.0000125.
    out.append(static_cast<std::size_t>(-exp - 1), u'0');
    put(digits);
  } else if (n <= exp + 1) {
    put(digits);
    // Puts back the zeros trimmed above that belong before the point: 100 has the single digit 1
    // and exp 2, so two zeros follow.
    out.append(static_cast<std::size_t>(exp + 1 - n), u'0');
  } else {
    // For 2.25 the digits are 225 and exp is 0, so one digit goes before the separator and two
    // after it.
    put(std::string_view(digits).substr(0, static_cast<std::size_t>(exp + 1)));
    out += sep;
    put(std::string_view(digits).substr(static_cast<std::size_t>(exp + 1)));
  }
  return out;
}

std::u16string Int64Text(std::int64_t v) {
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run out
  // of room.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::u16string(buf, r.ptr);
}

}  // namespace

// Raw() gives access to the stored, escaped text, so the text getter decodes and the text setter
// escapes. The typed getters below read the stored text as it is, without decoding.
template <class Owner>
std::u16string TrvXMLValued<Owner>::Value() const {
  return rvXMLDecode(Raw());
}

template <class Owner>
void TrvXMLValued<Owner>::SetValue(std::u16string_view text) {
  Raw() = rvXMLEscape(text);
}

// Neither boolean nor integer text contains a character that needs escaping, so both setters store
// theirs directly.
template <class Owner>
void TrvXMLValued<Owner>::SetValueBool(bool v) {
  Raw() = v ? u"T" : u"F";
}

template <class Owner>
void TrvXMLValued<Owner>::SetValueInt(std::int64_t v) {
  Raw() = Int64Text(v);
}

// The separator in force at the time of the call goes into the text. Text written with a separator
// other than point or comma can be read only while that same separator is set.
template <class Owner>
void TrvXMLValued<Owner>::SetValueExt(long double v) {
  Raw() = FormatFloat(v, rvxml::DecimalSeparator());
}

template <class Owner>
bool TrvXMLValued<Owner>::GetValueBoolDf(bool df) const {
  const std::u16string_view s = Raw();
  // FALSE, the longest word accepted, has five letters, so longer text can skip the comparisons.
  if (s.empty() || s.size() > 5) return df;
  if (rvxml::SameTextFull(s, u"T") || rvxml::SameTextFull(s, u"TRUE") || s == u"1") return true;
  if (rvxml::SameTextFull(s, u"F") || rvxml::SameTextFull(s, u"FALSE") || s == u"0") return false;
  return df;
}

template <class Owner>
std::int64_t TrvXMLValued<Owner>::GetValueIntDf(std::int64_t df) const {
  std::int64_t v = 0;
  return ParseInt32(Raw(), v) ? v : WrapInt32(df);
}

template <class Owner>
long double TrvXMLValued<Owner>::GetValueExtDf(long double df) const {
  const char16_t sep = rvxml::DecimalSeparator();
  const std::u16string_view raw = Raw();
  long double v = 0;
  if (sep == u'.' || sep == u',') {
    // Both separators are accepted: whichever the locale does not use counts as it.
    const char16_t other = sep == u'.' ? u',' : u'.';
    if (raw.find(other) != std::u16string_view::npos) {
      std::u16string s(raw);
      // Both marks now count as the decimal separator and not as a thousands mark: 1,234 reads as
      // 1.234. A text with one of each, such as 1,2.3, now has two separators and is refused by
      // ParseFloat.
      std::replace(s.begin(), s.end(), other, sep);
      return ParseFloat(s, sep, v) ? v : df;
    }
  }
  return ParseFloat(raw, sep, v) ? v : df;
}

// The member definitions are in this source file, so they exist only for the owners instantiated
// here; a further owner type needs its own line.
template class TrvXMLValued<TrvXMLAttr>;
template class TrvXMLValued<TrvXMLNode>;

// ---------------------------------------------------------------------------
// Attributes

TrvXMLAttr::TrvXMLAttr(std::u16string_view name, std::u16string_view value) : TrvXMLAttr() {
  Name = name;
  SetValue(value);
}

void TrvXMLAttr::Assign(const TrvXMLAttr& src) {
  Name = src.Name;
  ValueRAW = src.ValueRAW;
}

// The attributes are made in the list's own memory, which Append, Assign and Add see to, so they
// are handed back to that same resource.
void TrvXMLAttrs::Clear() {
  std::pmr::memory_resource* memory = Memory();
  for (TrvXMLAttr* a : std::as_const(FItems)) FreeIn(a, memory);
  FItems.clear();
}

void TrvXMLAttrs::Assign(const TrvXMLAttrs& src) {
  // Clear would otherwise destroy the attributes about to be copied.
  if (&src == this) return;
  Clear();
  FItems.reserve(src.FItems.size());
  for (const TrvXMLAttr* a : std::as_const(src.FItems)) {
    TrvXMLAttr* copy = MakeIn<TrvXMLAttr>(Memory());
    // The new attribute joins the list before its texts are copied, so it is still owned if
    // copying throws.
    FItems.push_back(copy);
    copy->Assign(*a);
  }
}

// Callers must go on with the returned pointer: an attribute from the same memory is taken over as
// it is, but one from elsewhere is copied and then destroyed together with attr.
TrvXMLAttr* TrvXMLAttrs::Add(std::unique_ptr<TrvXMLAttr> attr) {
  if (!attr) return nullptr;
  if (attr->ValueRAW.Memory() == Memory()) {
    // Listed before it is released, so that attr still owns the attribute if the list cannot grow.
    FItems.push_back(attr.get());
    return attr.release();
  }
  TrvXMLAttr* copy = MakeIn<TrvXMLAttr>(Memory());
  FItems.push_back(copy);
  copy->Assign(*attr);
  return copy;
}

TrvXMLAttr* TrvXMLAttrs::Append(std::u16string_view name) {
  TrvXMLAttr* a = MakeIn<TrvXMLAttr>(Memory());
  FItems.push_back(a);
  a->Name = name;
  return a;
}

TrvXMLAttr* TrvXMLAttrs::Append(std::u16string_view name, std::u16string_view value) {
  TrvXMLAttr* a = Append(name);
  a->SetValue(value);
  return a;
}

int TrvXMLAttrs::FindIndex(std::u16string_view name, int number) const {
  if (number < 0) return -1;
  int seen = 0;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    // seen goes up only when the name matches, so number counts matches from 0: for x, y, x the
    // number 1 gives index 2.
    if (SameName(FItems[i]->Name, name) && seen++ == number) return static_cast<int>(i);
  }
  return -1;
}

TrvXMLAttr* TrvXMLAttrs::AttrByName(std::u16string_view name, bool create) { return AttrByName(name, 0, create); }

TrvXMLAttr* TrvXMLAttrs::AttrByName(std::u16string_view name, int number, bool create) {
  const int i = FindIndex(name, number);
  if (i >= 0) return FItems[static_cast<std::size_t>(i)];
  // A single attribute is added at the end, whatever number was asked for.
  return create ? Append(name) : nullptr;
}

const TrvXMLAttr* TrvXMLAttrs::AttrByName(std::u16string_view name) const {
  const int i = FindIndex(name, 0);
  return i >= 0 ? FItems[static_cast<std::size_t>(i)] : nullptr;
}

TrvXMLAttr* TrvXMLAttrs::AttrByIndex(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return FItems[static_cast<std::size_t>(i)];
}

void TrvXMLAttrs::Delete(int i) {
  if (i < 0 || i >= Count()) return;
  TrvXMLAttr* a = FItems[static_cast<std::size_t>(i)];
  // The pointer leaves the list first, so the list does not hold a freed attribute.
  FItems.erase(static_cast<std::size_t>(i));
  FreeIn(a, Memory());
}

std::u16string TrvXMLAttrs::AttrValueDf(std::u16string_view name, std::u16string_view df) const {
  const TrvXMLAttr* a = AttrByName(name);
  return a ? a->Value() : std::u16string(df);
}

// ---------------------------------------------------------------------------
// Nodes

namespace {

// Everything of a node except its children and Tag.
void CopyNodeFields(TrvXMLNode& dst, const TrvXMLNode& src) {
  dst.Attr.Assign(src.Attr);
  dst.Name = src.Name;
  dst.ValueRAW = src.ValueRAW;
  dst.CData = src.CData;
  dst.NodeType = src.NodeType;
  // An empty source leaves the target's bytes as they were. CopyTree passes newly made nodes,
  // which have none.
  if (!src.ByteStream.empty()) dst.ByteStream = src.ByteStream;
  dst.HasEndTag = src.HasEndTag;
}

// Decoded value equals text without regard to case; decodes only when it must.
bool SameValue(const TrvXMLAttr& a, std::u16string_view text) {
  // Text without an ampersand decodes to itself, so it can be compared in place without building a
  // string.
  if (a.ValueRAW.find(u'&') == std::u16string::npos) return rvxml::SameTextFull(a.ValueRAW, text);
  return rvxml::SameTextFull(a.Value(), text);
}

// names and values must be of equal length, which the callers check. The node may have further
// attributes, and when a name occurs twice on it either occurrence can supply the value.
bool HasAllAttrs(const TrvXMLNode& n, const std::vector<std::u16string>& names,
                 const std::vector<std::u16string>& values) {
  for (std::size_t j = 0; j < names.size(); ++j) {
    bool found = false;
    for (int k = 0; k < n.Attr.Count() && !found; ++k) {
      const TrvXMLAttr* a = n.Attr.AttrByIndex(k);
      found = rvxml::SameTextFull(a->Name, names[j]) && SameValue(*a, values[j]);
    }
    if (!found) return false;
  }
  return true;
}

// The first child of parent matching name and attributes; lists already checked
// to be of equal, non-zero length.
TrvXMLNode* FirstWithAttrs(const TrvXMLNode& parent, std::u16string_view name,
                           const std::vector<std::u16string>& names, const std::vector<std::u16string>& values) {
  for (const auto& c : parent.Children()) {
    if (rvxml::SameTextFull(c->Name, name) && HasAllAttrs(*c, names, values)) return c;
  }
  return nullptr;
}

}  // namespace

TrvXMLNode::TrvXMLNode(std::u16string_view name, TrvXMLNodeType type)
    : TrvXMLNode(std::pmr::new_delete_resource(), name, type) {}

// The texts, the attribute list and the bytes all get the node's own memory resource, so a node in
// a document's arena has its blocks there as well.
TrvXMLNode::TrvXMLNode(std::pmr::memory_resource* memory, std::u16string_view name, TrvXMLNodeType type)
    : NodeType(type), ValueRAW(memory), Name(name, memory), CData(memory), Attr(memory), ByteStream(memory) {}

#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
static_assert(sizeof(TrvXMLNode) == 64, "the size of a node decides the memory of a parsed configuration");
#endif

// The root of a document gives up the whole arena at once. Any other node frees its own subtree
// through Clear.
TrvXMLNode::~TrvXMLNode() {
  if (FDocumentRoot) {
    ReleaseDocument();
    return;
  }
  Clear();
}

// ---- the child list

void TrvXMLNode::ReserveChildren(std::size_t n) {
  const std::size_t cap = FChildren ? FChildren->capacity : 0;
  if (n <= cap) return;
  if (n > 0xFFFFFFFFu) throw std::length_error("rvXML: too many children");
  // Capacity at least doubles and starts at four, so a fifth child leads to room for eight and
  // repeated appending stays cheap. The cap is what the 32-bit capacity field can hold.
  const std::size_t want = std::min<std::size_t>(std::max({n, cap * 2, std::size_t{4}}), 0xFFFFFFFFu);
  void* p = Memory()->allocate(ChildListBytes(want), alignof(TrvXMLNode*));
  auto* fresh = ::new (p) ChildList{0, static_cast<std::uint32_t>(want)};
  if (FChildren) {
    // Only the pointers move to the new block. The child nodes stay where they are, so pointers to
    // them remain valid, but a pointer taken from items() before the call does not.
    std::copy(FChildren->items(), FChildren->items() + FChildren->size, fresh->items());
    fresh->size = FChildren->size;
    DropChildList();
  }
  FChildren = fresh;
}

// Meant for a node without children: an existing list is dropped, and the nodes it points to are
// not freed.
void TrvXMLNode::ReserveChildrenExactly(std::size_t n) {
  if (n > 0xFFFFFFFFu) throw std::length_error("rvXML: too many children");
  DropChildList();
  void* p = rvxml::AllocateIn(Memory(), ChildListBytes(n));
  FChildren = ::new (p) ChildList{0, static_cast<std::uint32_t>(n)};
}

void TrvXMLNode::PushChild(TrvXMLNode* node) {
  // Also makes the block for the first child, so FChildren is not null on the next line.
  ReserveChildren(ChildCount() + 1);
  FChildren->items()[FChildren->size++] = node;
}

void TrvXMLNode::InsertChild(std::size_t at, TrvXMLNode* node) {
  PushChild(node);
  TrvXMLNode** items = FChildren->items();
  // The new child was added at the end and is rotated into place: inserting n at 1 into a, b, c
  // goes through a, b, c, n to a, n, b, c. at may equal the old number of children, but not exceed
  // it.
  std::rotate(items + at, items + FChildren->size - 1, items + FChildren->size);
}

// Takes the pointer out of the list but does not free the node; that is left to the caller.
// Removing the last child gives the list block back too.
void TrvXMLNode::EraseChild(std::size_t at) {
  TrvXMLNode** items = FChildren->items();
  std::copy(items + at + 1, items + FChildren->size, items + at);
  if (--FChildren->size == 0) DropChildList();
}

void TrvXMLNode::DropChildList() noexcept {
  if (!FChildren) return;
  Memory()->deallocate(FChildren, ChildListBytes(FChildren->capacity), alignof(TrvXMLNode*));
  FChildren = nullptr;
}

// Each field is pointed at the arena's shared empty block, and the child list is forgotten, before
// the memory goes, so nothing in the root refers to released storage. The root itself is allocated
// outside the arena and stays usable, but pointers to any node below it are dead after this. The
// cast needs Memory() to be the arena, as it is for the root that TrvXML makes.
void TrvXMLNode::ReleaseDocument() noexcept {
  auto* arena = static_cast<rvxml::Arena*>(Memory());
  rvxml::BlockHead* empty = arena->Empty();
  FChildren = nullptr;
  for (auto* field : {static_cast<rvxml::Packed<char16_t>*>(&ValueRAW), static_cast<rvxml::Packed<char16_t>*>(&Name),
                      static_cast<rvxml::Packed<char16_t>*>(&CData)})
    field->FBlock = empty;
  ByteStream.FBlock = empty;
  Attr.FItems.FBlock = empty;
  arena->Release();
}

namespace {

// Frees whole subtrees from an explicit stack, so the depth of a tree never
// reaches the call stack: every node dies with an empty child list.
void FreeTrees(std::vector<TrvXMLNode*> stack);

}  // namespace

void TrvXMLNode::Clear() {
  if (FDocumentRoot) {
    // The root of a document: everything below it goes with the arena at once,
    // and so would its own texts, which are kept aside.
    const std::u16string name(Name), cdata(CData);
    const std::vector<std::uint8_t> bytes(ByteStream.begin(), ByteStream.end());
    ReleaseDocument();
    // Clear keeps Name, CData and the bytes and drops the value, attributes and children.
    // Restoring these three gives the root the same result as the ordinary path below.
    Name = name;
    CData = cdata;
    ByteStream.assign(bytes.begin(), bytes.end());
    return;
  }
  if (FChildren) {
    // The pointers are copied out first because dropping the list frees the block that holds them.
    std::vector<TrvXMLNode*> all(FChildren->items(), FChildren->items() + FChildren->size);
    DropChildList();
    FreeTrees(std::move(all));
  }
  Attr.Clear();
  ValueRAW.clear();
}

void TrvXMLNode::FreeTree(TrvXMLNode* node) {
  // Trees freed on their own are mostly small (a removed element, each part a
  // streamed load has read): the nodes waiting to be freed fit here, and only a
  // larger tree takes a heap block for the rest. The order does not matter.
  constexpr std::size_t kHere = 64;
  TrvXMLNode* here[kHere];
  std::size_t inHere = 0;
  std::vector<TrvXMLNode*> more;
  // node must already be out of its parent's list, since nothing here touches the parent.
  here[inHere++] = node;
  while (inHere > 0 || !more.empty()) {
    TrvXMLNode* n = nullptr;
    if (!more.empty()) {
      n = more.back();
      more.pop_back();
    } else {
      n = here[--inHere];
    }
    // The children are noted before n is freed, because the list goes with it.
    for (TrvXMLNode* c : n->Children()) {
      if (inHere < kHere)
        here[inHere++] = c;
      else
        more.push_back(c);
    }
    std::pmr::memory_resource* memory = n->Memory();
    // Memory other than the default heap is taken to be a document's arena. A node made with some
    // third resource must not get here, as the cast below would not hold for it.
    if (memory == std::pmr::new_delete_resource()) {
      // Without its list the destructor finds no children; with it, they would be freed there and
      // a second time from the stack.
      n->DropChildList();
      FreeIn(n, memory);
    } else {
      FreeInArena(n, *static_cast<rvxml::Arena*>(memory));
    }
  }
}

// A node of a document, its children already taken: every block it holds goes
// straight back to the arena. Nothing in a node holds anything else, so the
// destructors, which would reset each field on the way, have nothing to add.
void TrvXMLNode::FreeInArena(TrvXMLNode* n, rvxml::Arena& arena) noexcept {
  const auto drop = [&arena](rvxml::BlockHead* b, std::size_t elementSize) {
    if (b->capacity == 0) return;  // empty or shared
    // A block records the memory it came from, and only blocks of this arena may go back through
    // arena.Free.
    if (b->memory == &arena)
      arena.Free(b, sizeof(rvxml::BlockHead) + b->capacity * elementSize);
    else
      rvxml::DropBlock(b, elementSize);
  };
  for (TrvXMLAttr* a : std::as_const(n->Attr.FItems)) {
    drop(a->ValueRAW.FBlock, sizeof(char16_t));
    drop(a->Name.FBlock, sizeof(char16_t));
    arena.Free(a, sizeof(TrvXMLAttr));
  }
  // Dropped after the loop, since the loop reads the attribute pointers from this block.
  drop(n->Attr.FItems.FBlock, sizeof(TrvXMLAttr*));
  drop(n->ValueRAW.FBlock, sizeof(char16_t));
  drop(n->Name.FBlock, sizeof(char16_t));
  drop(n->CData.FBlock, sizeof(char16_t));
  drop(n->ByteStream.FBlock, sizeof(std::uint8_t));
  if (n->FChildren) arena.Free(n->FChildren, ChildListBytes(n->FChildren->capacity));
  // The node goes last because everything above reads its fields.
  arena.Free(n, sizeof(TrvXMLNode));
}

namespace {

void FreeTrees(std::vector<TrvXMLNode*> stack) {
  for (TrvXMLNode* n : stack) TrvXMLNode::FreeTree(n);
}

// A copy of src with its whole subtree, made in memory.
TrvXMLNode* CopyTree(const TrvXMLNode& src, std::pmr::memory_resource* memory) {
  TrvXMLNode* top = MakeIn<TrvXMLNode>(memory);
  try {
    CopyNodeFields(*top, src);
    // Each entry pairs a source node with its copy whose children are still to be made, which
    // keeps deep trees off the call stack. Subtrees are filled last one first, but siblings keep
    // their order because they are appended in a single loop.
    std::vector<std::pair<const TrvXMLNode*, TrvXMLNode*>> work{{&src, top}};
    while (!work.empty()) {
      const auto [from, to] = work.back();
      work.pop_back();
      for (const TrvXMLNode* c : from->Children()) {
        TrvXMLNode* copy = to->Append(c->Name, c->NodeType);
        CopyNodeFields(*copy, *c);
        if (!c->Children().empty()) work.emplace_back(c, copy);
      }
    }
  } catch (...) {
    // Each copy is linked to its parent as soon as it is made, so freeing top frees everything
    // built so far.
    FreeTrees({top});
    throw;
  }
  return top;
}

}  // namespace

// Gives back a node in this node's memory, ready to be linked. A node from the same memory is
// returned itself and any other is copied, so callers must link the result and not the pointer
// they passed in.
TrvXMLNode* TrvXMLNode::Adopt(std::unique_ptr<TrvXMLNode> node) {
  std::pmr::memory_resource* memory = Memory();
  if (node->Memory() == memory) return node.release();
  return CopyTree(*node, memory);  // the original goes with node
}

void TrvXMLNode::Assign(const TrvXMLNode& src) {
  if (&src == this) return;
  // The copy is built apart first, on the heap: src may lie inside this very
  // subtree, which Clear frees.
  std::unique_ptr<TrvXMLNode> copy(CopyTree(src, std::pmr::new_delete_resource()));
  Clear();
  Attr.Assign(copy->Attr);
  Name = copy->Name;
  ValueRAW = copy->ValueRAW;
  CData = copy->CData;
  NodeType = copy->NodeType;
  if (!copy->ByteStream.empty()) ByteStream = copy->ByteStream;
  HasEndTag = copy->HasEndTag;
  const auto kids = copy->Children();
  std::vector<TrvXMLNode*> taken(kids.begin(), kids.end());
  // The copy gives up its list, or its destructor would free the children being moved.
  copy->DropChildList();
  ReserveChildren(taken.size());
  for (std::size_t i = 0; i < taken.size(); ++i) {
    // Holding each child in a smart pointer means it is either passed on or destroyed exactly
    // once. On a heap tree Adopt passes the same nodes on; in a document each is copied again,
    // into the arena.
    std::unique_ptr<TrvXMLNode> kid(taken[i]);
    taken[i] = nullptr;
    PushChild(Adopt(std::move(kid)));
  }
}

TrvXMLNode* TrvXMLNode::NewChild(std::u16string_view name, TrvXMLNodeType type) {
  return MakeIn<TrvXMLNode>(Memory(), name, type);
}

TrvXMLNode* TrvXMLNode::Add(std::unique_ptr<TrvXMLNode> node) {
  if (!node) return nullptr;
  // Room is made before the node is adopted. After Adopt nothing owns the node until it is listed,
  // so PushChild must not have to allocate.
  ReserveChildren(ChildCount() + 1);
  TrvXMLNode* n = Adopt(std::move(node));
  PushChild(n);
  return n;
}

TrvXMLNode* TrvXMLNode::Append(std::u16string_view name, TrvXMLNodeType type) {
  // Reserved first for the same reason as in Add: once the node exists, listing it cannot fail.
  ReserveChildren(ChildCount() + 1);
  TrvXMLNode* n = NewChild(name, type);
  PushChild(n);
  return n;
}

TrvXMLNode* TrvXMLNode::Append(std::u16string_view name, std::u16string_view value, TrvXMLNodeType type) {
  TrvXMLNode* n = Append(name, type);
  n->SetValue(value);
  return n;
}

TrvXMLNode* TrvXMLNode::NodeByIndex(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return FChildren->items()[i];
}

int TrvXMLNode::FindIndex(std::u16string_view name, int number, TrvXMLNodeType type, bool checkType) const {
  if (number < 0) return -1;
  int seen = 0;
  const auto kids = Children();
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const TrvXMLNode& c = *kids[i];
    // Children of another kind are skipped before counting, so with checkType the number 1 means
    // the second match of that kind.
    if (checkType && c.NodeType != type) continue;
    if (SameName(c.Name, name) && seen++ == number) return static_cast<int>(i);
  }
  return -1;
}

int TrvXMLNode::FindIndex(const TrvXMLNode* node) const {
  if (!node) return -1;
  const auto kids = Children();
  for (std::size_t i = 0; i < kids.size(); ++i)
    if (kids[i] == node) return static_cast<int>(i);
  return -1;
}

TrvXMLNode* TrvXMLNode::NodeByName(std::u16string_view name, bool create, TrvXMLNodeType type, bool checkType) {
  return NodeByName(name, 0, create, type, checkType);
}

TrvXMLNode* TrvXMLNode::NodeByName(std::u16string_view name, int number, bool create, TrvXMLNodeType type,
                                   bool checkType) {
  const int i = FindIndex(name, number, type, checkType);
  if (i >= 0) return FChildren->items()[i];
  // A new child gets type even when checkType is false and the kind played no part in the search.
  return create ? Append(name, type) : nullptr;
}

const TrvXMLNode* TrvXMLNode::NodeByName(std::u16string_view name) const {
  // Searches children of any kind, so NodeValueDf also finds values in declarations and comments
  // of that name.
  const int i = FindIndex(name, 0, nNormal, false);
  return i >= 0 ? FChildren->items()[i] : nullptr;
}

TrvXMLNode* TrvXMLNode::NodeByPath(std::u16string_view path, bool create) {
  TrvXMLNode* node = this;
  for (;;) {
    // A component ends at a backslash or at > followed by a number counted from 0. For a>1\b, end
    // is 1 and the backslash is at 3: the text between gives number 1, rest becomes 4, and the
    // walk goes on with b under the second child named a.
    const std::size_t end = path.find_first_of(u"\\>");
    const std::u16string_view component = path.substr(0, end);
    std::int64_t number = 0;
    std::size_t rest = std::u16string_view::npos;  // where the next component starts
    if (end != std::u16string_view::npos) {
      if (path[end] == u'>') {
        const std::size_t slash = path.find(u'\\', end + 1);
        if (!ParseInt32(path.substr(end + 1, slash == std::u16string_view::npos ? slash : slash - end - 1),
                        number))
          number = 0;
        if (slash != std::u16string_view::npos) rest = slash + 1;
      } else {
        rest = end + 1;
      }
    }
    node = node->NodeByName(component, static_cast<int>(number), create, nNormal, false);
    if (!node || rest == std::u16string_view::npos || rest >= path.size()) return node;
    path = path.substr(rest);
  }
}

TrvXMLNode* TrvXMLNode::NodeByAttr(std::u16string_view name, const std::vector<std::u16string>& names,
                                   const std::vector<std::u16string>& values, bool create) {
  if (names.size() != values.size()) return nullptr;
  // Without attributes to check this is a plain lookup of the first child with that name.
  if (names.empty()) return NodeByName(name, create, nNormal, false);
  if (TrvXMLNode* found = FirstWithAttrs(*this, name, names, values)) return found;
  if (!create) return nullptr;
  TrvXMLNode* n = Append(name, nNormal);
  for (std::size_t j = 0; j < names.size(); ++j) n->Attr.GetByName(names[j])->SetValue(values[j]);
  return n;
}

TrvXMLNode* TrvXMLNode::FindNode(std::u16string_view name, const std::vector<std::u16string>& names,
                                 const std::vector<std::u16string>& values, bool recursive) {
  if (names.size() != values.size()) return nullptr;
  if (!recursive) return NodeByAttr(name, names, values, false);
  // Pre-order walk: each node's own children are tried before the search descends
  // into the first of them. An explicit stack keeps deep trees off the call stack.
  std::vector<std::pair<TrvXMLNode*, std::size_t>> stack{{this, 0}};
  if (TrvXMLNode* found = NodeByAttr(name, names, values, false)) return found;
  while (!stack.empty()) {
    // node and next refer into the stack, and emplace_back may move its storage. So next is
    // advanced before anything is pushed, and neither is used afterwards.
    auto& [node, next] = stack.back();
    if (next >= node->ChildCount()) {
      stack.pop_back();
      continue;
    }
    TrvXMLNode* child = node->FChildren->items()[next++];
    if (TrvXMLNode* found = child->NodeByAttr(name, names, values, false)) return found;
    if (child->ChildCount() != 0) stack.emplace_back(child, 0);
  }
  return nullptr;
}

void TrvXMLNode::Delete(int i) {
  if (i < 0 || i >= Count()) return;
  TrvXMLNode* n = FChildren->items()[i];
  // The parent forgets the child before the child's subtree is freed.
  EraseChild(static_cast<std::size_t>(i));
  FreeTrees({n});
}

void TrvXMLNode::MoveToIndex(TrvXMLNode* child, int dest) {
  if (dest < 0 || dest >= Count()) return;
  const int from = FindIndex(child);
  if (from < 0 || from == dest) return;
  // dest is the child's index after the move, and the children in between shift by one. In a, b,
  // c, d, moving 0 to 2 gives b, c, a, d, and moving 3 to 1 gives a, d, b, c.
  TrvXMLNode** first = FChildren->items();
  if (from < dest)
    std::rotate(first + from, first + from + 1, first + dest + 1);
  else
    std::rotate(first + dest, first + from, first + from + 1);
}

void TrvXMLNode::Exchange(int i, int j) {
  if (i < 0 || j < 0 || i >= Count() || j >= Count()) return;
  std::swap(FChildren->items()[i], FChildren->items()[j]);
}

std::unique_ptr<TrvXMLNode> TrvXMLNode::Extract(int i) {
  if (i < 0 || i >= Count()) return nullptr;
  TrvXMLNode* n = FChildren->items()[i];
  std::pmr::memory_resource* heap = std::pmr::new_delete_resource();
  if (n->Memory() == heap) {
    EraseChild(static_cast<std::size_t>(i));
    return std::unique_ptr<TrvXMLNode>(n);
  }
  // A node of a document lives no longer than the document: the caller gets a copy.
  std::unique_ptr<TrvXMLNode> copy(CopyTree(*n, heap));
  // The tree is changed only once the copy exists, so a failed copy leaves it as it was.
  EraseChild(static_cast<std::size_t>(i));
  FreeTrees({n});
  return copy;
}

TrvXMLNode* TrvXMLNode::Insert(int i, std::unique_ptr<TrvXMLNode> node) {
  if (!node) return nullptr;
  // An index out of range is moved to the nearest end: -1 inserts at the front, and a large one
  // appends.
  i = std::clamp(i, 0, Count());
  ReserveChildren(ChildCount() + 1);
  TrvXMLNode* n = Adopt(std::move(node));
  InsertChild(static_cast<std::size_t>(i), n);
  return n;
}

std::u16string TrvXMLNode::NodeValueDf(std::u16string_view name, std::u16string_view df) const {
  const TrvXMLNode* n = NodeByName(name);
  return n ? n->Value() : std::u16string(df);
}

void TrvXMLNode::WriteStrings(const std::vector<std::u16string>& list) {
  TrvXMLNode* items = GetByName(u"Items");
  items->ReserveChildren(items->ChildCount() + list.size());
  // Strings go after the children Items already has, so a second call adds to the list and does
  // not replace it.
  for (const auto& s : list) items->Append(u"i", std::u16string_view(s), nNormal);
}

void TrvXMLNode::ReadStrings(std::vector<std::u16string>& list) {
  const TrvXMLNode* items = GetByName(u"Items");
  list.reserve(list.size() + items->ChildCount());
  // Takes each child of Items whatever its name or kind, and appends to list without clearing it.
  for (const auto& c : items->Children()) list.push_back(c->Value());
}

// ---------------------------------------------------------------------------
// Document

TrvXML::TrvXML(bool settingsForSmallOutput)
    : BuildConfig(settingsForSmallOutput ? TrvXMLBuildConfig::ForSmallOutput() : TrvXMLBuildConfig::Default()),
      FArena(std::make_unique<rvxml::Arena>()),
      FMainNode(std::make_unique<TrvXMLNode>(FArena.get())) {
  FMainNode->HasEndTag = true;
  // From here on the root gives its contents back through the arena, so FArena must outlive
  // FMainNode, whose destructor calls into it.
  FMainNode->FDocumentRoot = true;
}

// Defaulted in this file because destroying FArena needs the complete Arena type.
TrvXML::~TrvXML() = default;

std::size_t TrvXML::MemoryReserved() const { return FArena->Reserved(); }
