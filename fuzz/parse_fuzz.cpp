// The document reader on arbitrary input, through every source and setting.
//
// Two header bytes choose the load, the rest is the input:
//   byte 0  bit 0 TrimData off, bit 1 AllowNoEndTag, bit 2 ParseOnlyInfoNode,
//           bits 3-4 callback (none, skips, aborts, throws), bits 5-6 system code
//           page (1250, 1251, 1252, UTF-8), bit 7 ForceUnicodeWithoutID
//   byte 1  bits 0-1 source (buffer, stream, string, declaration-only load),
//           bits 2-6 the callback's step k, bit 7 decimal comma
// Besides the sanitizers' findings it checks what the reader promises: the
// answer, the emptied or untouched tree, every completed node reported once and
// children before parents, a bounded depth, and the typed views of every value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "fuzz/fuzz_support.h"
#include "xml/rvXML.h"
#include "xml/rvXML_text.h"

namespace {

// The parser refuses deeper input; the element that was one too deep stays in the tree.
constexpr int kMaxDepth = 1001;

// A name the parser cannot produce (names end at blanks), so the node can only be
// the one put there before the load.
constexpr std::u16string_view kSentinel = u"before load";

enum Source { kBuffer, kStream, kString, kInfo };
enum Callback { kNone, kSkip, kAbort, kThrow };

struct CallbackError : std::runtime_error {
  CallbackError() : std::runtime_error("callback") {}
};

// What the callback saw: the reported nodes still alive (not skipped, nor inside
// a skipped node).
struct Reports {
  std::unordered_set<const TrvXMLNode*> alive;
  int calls = 0;
  bool aborted = false;
};

void Forget(Reports& r, const TrvXMLNode& n) {
  r.alive.erase(&n);
  fuzz::ForEachNode(n, [&](const TrvXMLNode& c, int) { r.alive.erase(&c); });
}

template <class Valued>  // a node or an attribute
void CheckValues(const Valued& v) {
  const std::u16string decoded = v.Value();
  // The writer decides "empty" from the raw text; decoding must agree.
  FUZZ_CHECK(v.ValueRAW.empty() == decoded.empty(), fuzz::Show(v.ValueRAW));
  FUZZ_CHECK(rvXMLDecode(rvXMLEscape(decoded)) == decoded, fuzz::Show(decoded));
  (void)v.GetValueBoolDf(false);
  const std::int64_t i = v.GetValueIntDf(-7);
  FUZZ_CHECK(i >= INT32_MIN && i <= INT32_MAX, fuzz::Show(v.ValueRAW));
  const long double f = v.GetValueExtDf(0.25L);
  if (std::isfinite(f) && f != 0.25L) {
    // A number that was read must survive being written and read again.
    TrvXMLAttr back;
    back.SetValueExt(f);
    const long double g = back.GetValueExtDf(0.25L);
    FUZZ_CHECK(std::isfinite(g), fuzz::Show(v.ValueRAW) + " -> " + fuzz::Show(back.ValueRAW));
    FUZZ_CHECK(std::fabs(g - f) <= std::fabs(f) * 1e-13L, fuzz::Show(v.ValueRAW) + " -> " + fuzz::Show(back.ValueRAW));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return -1;
  const unsigned flags = data[0];
  const unsigned more = data[1];
  data += 2;
  size -= 2;

  const bool trimOff = flags & 1;
  const bool allowNoEndTag = flags & 2;
  const bool onlyInfo = flags & 4;
  const bool force = flags & 0x80;
  const auto source = static_cast<Source>(more & 3);
  // The declaration-only loads take no callback.
  const auto callback = source == kInfo ? kNone : static_cast<Callback>((flags >> 3) & 3);
  const int step = static_cast<int>((more >> 2) & 31) + 1;
  rvxml::SetSystemAnsiCodePage(fuzz::CodePage(flags >> 5));
  rvxml::SetDecimalSeparator((more & 0x80) ? u',' : u'.');

  TrvXML doc;
  doc.SetTrimData(!trimOff);
  doc.AllowNoEndTag = allowNoEndTag;
  doc.SetUnicode(false);
  doc.Append(kSentinel);

  Reports reports;
  TrvXMLOnParseNode onParse;
  if (callback != kNone) {
    onParse = [&reports, callback, step](TrvXMLNode& n, bool& skip, bool& abort) {
      FUZZ_CHECK(!reports.aborted, "a report after abort");
      FUZZ_CHECK(!reports.alive.count(&n), "a node reported twice");
      for (const auto& c : n.Children()) FUZZ_CHECK(reports.alive.count(c), "a child not reported before its parent");
      ++reports.calls;
      const bool hit = reports.calls % step == 0;
      if (callback == kThrow && hit) throw CallbackError();
      skip = callback == kSkip && hit;
      abort = callback == kAbort && hit;
      if (skip)
        Forget(reports, n);
      else
        reports.alive.insert(&n);
      reports.aborted = abort;
    };
  }

  // The bytes that reach the parser, when the source lets them through.
  std::size_t parsed = size;
  bool ok = false;
  bool threw = false;
  try {
    switch (source) {
      case kBuffer: ok = doc.LoadFromBuffer(data, size, force, onParse, onlyInfo); break;
      case kStream: {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        ok = doc.LoadFromStream(in, force, onParse, onlyInfo);
        break;
      }
      case kString: {
        std::u16string text(size / 2, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
          text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        parsed = text.size() * 2;
        ok = doc.LoadFromString(text, force, onParse, onlyInfo);
        break;
      }
      case kInfo: {
        const TrvXMLNode* info = nullptr;
        if (force) {
          std::u16string text(size / 2, u'\0');
          for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
          parsed = text.size() * 2;
          info = doc.LoadInfoFromString(text);
        } else {
          std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
          info = doc.LoadInfoFromStream(in);
        }
        ok = info != nullptr;
        if (info) FUZZ_CHECK(info->NodeType == nSpec && rvxml::SameTextFull(info->Name, u"xml"));
        break;
      }
    }
  } catch (const CallbackError&) {
    threw = true;  // the callback's error reaches the caller; the tree must still be whole
  }

  const TrvXMLNode& root = *doc.MainNode();
  const bool throughSource = source != kBuffer;
  if (parsed == 0 && throughSource) {
    // Nothing to read: the tree stays as it was.
    FUZZ_CHECK(!ok);
    FUZZ_CHECK(root.Count() == 1 && root.NodeByIndex(0)->Name == kSentinel, "an empty source changed the tree");
    return 0;
  }
  FUZZ_CHECK(root.NodeByName(kSentinel) == nullptr, "the load did not empty the tree");
  if (parsed <= 1) {
    FUZZ_CHECK(!ok && root.Count() == 0, "one byte must answer false with an empty tree");
    return 0;
  }
  FUZZ_CHECK(doc.Unicode(), "a load of more than one byte sets Unicode");
  if (reports.aborted) FUZZ_CHECK(!ok, "an aborted load answered true");
  if (ok && (onlyInfo || source == kInfo)) {
    const TrvXMLNode* info = root.NodeByName(u"xml");
    FUZZ_CHECK(info && info->NodeType == nSpec, "a declaration-only load answered true without a declaration");
  }

  int count = 0;
  fuzz::ForEachNode(root, [&](const TrvXMLNode& n, int depth) {
    ++count;
    FUZZ_CHECK(depth <= kMaxDepth, "the tree is deeper than the reader allows");
    if (callback != kNone && !threw && !reports.aborted)
      FUZZ_CHECK(reports.alive.count(&n), "a node in the tree was never reported: " + fuzz::Show(n.Name));
    CheckValues(n);
    for (int i = 0; i < n.Attr.Count(); ++i) CheckValues(*n.Attr.AttrByIndex(i));
  });
  if (callback != kNone && !threw) {
    // Every node that was reported and not skipped is in the tree.
    FUZZ_CHECK(static_cast<std::size_t>(count) >= reports.alive.size(), "a reported node went missing");
    if (!reports.aborted) FUZZ_CHECK(static_cast<std::size_t>(count) == reports.alive.size());
  }

  // A copy has the same content.
  TrvXMLNode copy;
  copy.Assign(root);
  const std::string diff = fuzz::Difference(root, copy);
  FUZZ_CHECK(diff.empty(), diff);
  return 0;
}
