// Parse, write, parse: the second tree must be the first as the writer's rules
// leave it. Those rules, applied to the first tree to get the expected one:
//   - the declaration is put first with its encoding and parser attributes (the
//     writer does that in the tree itself, so the first tree already shows it);
//   - the root's own text and CDATA are not written;
//   - a node without value, children and CDATA whose attributes are all empty is
//     left out, and so are empty attributes (unless the settings keep them);
//   - a comment is written decoded and read back trimmed;
//   - byte data is written instead of the value of its node;
//   - "[CDATA[" inside a CDATA text is defused to "_CDATA_".
// Trees the writer cannot reproduce by its own definition are written and read
// but not compared: byte data without bytes (nothing is written for it), a
// written "<!" item (it gets an end tag the reader does not expect, and a
// shortened one may end the input inside its first seven characters), an
// element without a name in the short form ("</>" is an end tag), a comment
// whose decoded text holds "-->", an attribute name that trimming left starting
// with "/" (or "?" in a declaration), an attribute value holding a quote (a lone
// quoted literal may hold the other one), and for 8-bit output byte data at all or
// a character the code page lacks, or a declaration of the document's own when the
// writer adds none (it may name another code page than the one written).
//
// Header bytes:
//   byte 0  bit 0 AllowNoEndTag, bit 1 ForceUnicodeWithoutID for the first parse,
//           bits 3-4 system code page, bit 5 small-output settings,
//           bit 6 FSaveEmptyAttr, bit 7 FSaveEmptyNode
//   byte 1  bit 0 FUseShortNode off, bit 1 8-bit output, bit 2 no byte-order mark,
//           bit 3 SaveToString instead of a stream
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "xml/rvXML.h"
#include "xml/rvXML_text.h"

namespace {

void Trim(std::u16string& s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && s[b] < 33) ++b;
  while (e > b && s[e - 1] < 33) --e;
  s = s.substr(b, e - b);
}

// The writer's replacement inside CDATA; the reader never leaves "]]>" in one.
std::u16string Defused(std::u16string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    bool open = s.size() - i >= 7;
    for (std::size_t k = 0; open && k < 7; ++k) {
      char16_t c = s[i + k];
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
      open = c == u"[CDATA["[k];
    }
    if (open) {
      out += u"_CDATA_";
      i += 7;
    } else {
      out += s[i++];
    }
  }
  return out;
}

bool AnyAttrValue(const TrvXMLNode& n) {
  for (int i = 0; i < n.Attr.Count(); ++i)
    if (!n.Attr.AttrByIndex(i)->ValueRAW.empty()) return true;
  return false;
}

bool Short(const TrvXMLNode& n, const TrvXMLBuildConfig& c) {
  const bool raw = n.NodeType == nByteData || n.NodeType == nOutputXMLRawData;
  return n.ValueRAW.empty() && n.Children().empty() && n.CData.empty() && c.FUseShortNode && !raw;
}

bool Written(const TrvXMLNode& n, const TrvXMLBuildConfig& c) {
  return !Short(n, c) || c.FSaveEmptyNode || (n.Attr.Count() > 0 && (c.FSaveEmptyAttr || AnyAttrValue(n)));
}

bool Representable(std::u16string_view s) {
  return rvxml::DecodeAnsi(rvxml::EncodeAnsi(s)) == s;
}

// Whether the tree is one the writer reproduces (see the top of the file).
bool Comparable(const TrvXMLNode& root, const TrvXMLBuildConfig& c, bool eightBit) {
  bool ok = true;
  fuzz::ForEachNode(root, [&](const TrvXMLNode& n, int) {
    if (!ok) return;
    if (n.NodeType == nByteData && (eightBit || n.ByteStream.empty())) ok = false;
    if (n.NodeType == nSpecEx && Written(n, c)) ok = false;
    // Without a name the short form is "</>", an end tag.
    if (n.NodeType == nNormal && n.Name.empty() && Written(n, c) && Short(n, c)) ok = false;
    if (n.NodeType == nComment && n.Value().find(u"-->") != std::u16string::npos) ok = false;
    for (int i = 0; ok && i < n.Attr.Count(); ++i) {
      const TrvXMLAttr& a = *n.Attr.AttrByIndex(i);
      if (a.ValueRAW.empty() && !c.FSaveEmptyAttr) continue;
      // Trimming a bare word can leave a name the reader takes as syntax.
      if (a.Name.starts_with(u'/') || (n.NodeType == nSpec && a.Name == u"?")) ok = false;
      // A lone quoted literal may hold the other quote; the writer quotes with '"'.
      if (a.ValueRAW.find_first_of(u"\"'") != std::u16string::npos) ok = false;
    }
    // Without the writer's own declaration a loaded one may name another code page.
    if (eightBit && !c.FAddInfoNode && n.NodeType == nSpec && n.Attr.AttrByName(u"encoding")) ok = false;
    if (eightBit && ok) {
      ok = Representable(n.Name) && Representable(n.ValueRAW) && Representable(n.CData) &&
           Representable(n.Value());
      for (int i = 0; ok && i < n.Attr.Count(); ++i)
        ok = Representable(n.Attr.AttrByIndex(i)->Name) && Representable(n.Attr.AttrByIndex(i)->ValueRAW);
    }
  });
  return ok;
}

// The first tree as the writer's rules leave it.
void Expect(TrvXMLNode& root, const TrvXMLBuildConfig& c) {
  root.ValueRAW.clear();
  root.CData.clear();
  std::vector<TrvXMLNode*> todo{&root};
  while (!todo.empty()) {
    TrvXMLNode& n = *todo.back();
    todo.pop_back();
    for (int i = n.Count() - 1; i >= 0; --i) {
      if (!Written(*n.NodeByIndex(i), c)) n.Delete(i);
    }
    for (int i = 0; i < n.Count(); ++i) {
      TrvXMLNode& child = *n.NodeByIndex(i);
      if (child.NodeType == nComment) {
        std::u16string text = child.Value();
        Trim(text);
        child.ValueRAW = text;
      }
      if (!c.FSaveEmptyAttr) {
        for (int k = child.Attr.Count() - 1; k >= 0; --k)
          if (child.Attr.AttrByIndex(k)->ValueRAW.empty()) child.Attr.Delete(k);
      }
      // Byte data is written in place of the value.
      if (child.NodeType == nByteData || child.NodeType == nOutputXMLRawData) child.ValueRAW.clear();
      child.CData = Defused(child.CData);
      todo.push_back(&child);
    }
  }
}

std::string Written(const std::string& bytes, bool eightBit) {
  std::u16string text;
  if (eightBit) {
    text = rvxml::DecodeAnsi(bytes);
  } else {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  return fuzz::Show(text.substr(0, 2000));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return -1;
  const unsigned flags = data[0];
  const unsigned more = data[1];
  data += 2;
  size -= 2;

  rvxml::SetSystemAnsiCodePage(fuzz::CodePage(flags >> 3));
  TrvXML first(flags & 0x20);
  first.AllowNoEndTag = flags & 1;
  first.BuildConfig.FSaveEmptyAttr = flags & 0x40;
  first.BuildConfig.FSaveEmptyNode = flags & 0x80;
  first.BuildConfig.FUseShortNode = !(more & 1);
  (void)first.LoadFromBuffer(data, size, flags & 2);

  const bool eightBit = more & 2;
  const bool noMark = more & 4;
  first.SetUnicode(!eightBit);
  std::string bytes;
  if ((more & 8) && !eightBit) {
    const std::u16string text = first.SaveToString(noMark);
    for (char16_t ch : text) {
      bytes += static_cast<char>(ch & 0xFF);
      bytes += static_cast<char>(ch >> 8);
    }
  } else {
    std::ostringstream out;
    first.SaveToStream(out, noMark);
    bytes = out.str();
  }

  TrvXML second;
  second.AllowNoEndTag = first.AllowNoEndTag;
  (void)second.LoadFromBuffer(bytes.data(), bytes.size(), !eightBit && noMark);

  const TrvXMLBuildConfig& config = first.BuildConfig;
  if (!Comparable(*first.MainNode(), config, eightBit)) return 0;
  TrvXMLNode expected;
  expected.Assign(*first.MainNode());
  Expect(expected, config);
  const std::string diff = fuzz::Difference(expected, *second.MainNode());
  FUZZ_CHECK(diff.empty(), diff + "\nexpected:\n" + fuzz::Picture(expected) + "read back:\n" +
                               fuzz::Picture(*second.MainNode()) + "written:\n" + Written(bytes, eightBit));
  return 0;
}
