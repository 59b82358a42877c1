// The writer of the document library: a fixed layout, one item per line.
//
// Text is collected in one growing buffer and handed on in large pieces: the
// output stream sees a write only when the buffer is full, before a save callback
// runs (the callback writes to the stream itself, so everything before it must be
// there) and at the end.
#include <algorithm>
#include <bit>
#include <cstring>
#include <ostream>
#include <streambuf>
#include <system_error>

#include "xml/rvXML.h"
#include "xml/rvXML_file.h"
#include "xml/rvXML_text.h"

namespace {

// The library's name in the declaration; readers never look at it.
constexpr std::u16string_view kParserName = u"rvXML";

constexpr std::size_t kStreamChunk = 64 * 1024;

// Appends whatever a save callback writes straight to the output bytes.
class AppendBuf final : public std::streambuf {
 public:
  explicit AppendBuf(std::string& out) : FOut(out) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) FOut.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    FOut.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string& FOut;
};

class Sink {
 public:
  // target null: everything stays in memory (Bytes()).
  Sink(bool unicode, std::ostream* target) : FUnicode(unicode), FTarget(target) {}

  void Text(std::u16string_view s) {
    if (!FUnicode) {
      FPending.append(s);
      if (FTarget && FPending.size() >= kStreamChunk) Flush();
      return;
    }
    const std::size_t at = FOut.size();
    FOut.resize(at + 2 * s.size());
    char* p = FOut.data() + at;
    if constexpr (std::endian::native == std::endian::little) {
      if (!s.empty()) std::memcpy(p, s.data(), 2 * s.size());
    } else {
      for (char16_t c : s) {
        *p++ = static_cast<char>(c & 0xFF);
        *p++ = static_cast<char>(c >> 8);
      }
    }
    if (FTarget && FOut.size() >= kStreamChunk) Flush();
  }

  void Bytes(const void* data, std::size_t size) {
    EncodePending();
    FOut.append(static_cast<const char*>(data), size);
    if (FTarget && FOut.size() >= kStreamChunk) Flush();
  }

  // The stream a save callback writes to, with all earlier output already in it.
  std::ostream& CallbackStream() {
    if (FTarget) {
      Flush();
      return *FTarget;
    }
    EncodePending();
    if (!FMemStream) {
      FMemBuf = std::make_unique<AppendBuf>(FOut);
      FMemStream = std::make_unique<std::ostream>(FMemBuf.get());
    }
    return *FMemStream;
  }

  void Finish() {
    if (FTarget)
      Flush();
    else
      EncodePending();
  }

  std::string& Output() { return FOut; }

 private:
  void EncodePending() {
    if (FPending.empty()) return;
    FOut += rvxml::EncodeAnsi(FPending);
    FPending.clear();
  }

  void Flush() {
    EncodePending();
    if (FOut.empty()) return;
    FTarget->write(FOut.data(), static_cast<std::streamsize>(FOut.size()));
    if (!*FTarget) throw std::system_error(std::make_error_code(std::io_errc::stream), "rvXML: writing failed");
    FOut.clear();
  }

  bool FUnicode;
  std::ostream* FTarget;
  std::u16string FPending;  // 8-bit output: text waiting for conversion
  std::string FOut;
  std::unique_ptr<AppendBuf> FMemBuf;
  std::unique_ptr<std::ostream> FMemStream;
};

bool StartsWithNoCase(std::u16string_view s, std::size_t at, std::u16string_view upper) {
  if (s.size() - at < upper.size()) return false;
  for (std::size_t k = 0; k < upper.size(); ++k) {
    char16_t c = s[at + k];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if (c != upper[k]) return false;
  }
  return true;
}

// A CDATA text must not end its own section early; the sequences that would open
// or close one are defused.
void WriteCData(Sink& out, std::u16string_view cdata) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < cdata.size();) {
    std::u16string_view repl;
    std::size_t len = 0;
    if (cdata[i] == u'[' && StartsWithNoCase(cdata, i, u"[CDATA[")) {
      repl = u"_CDATA_";
      len = 7;
    } else if (cdata[i] == u']' && StartsWithNoCase(cdata, i, u"]]>")) {
      repl = u"__>";
      len = 3;
    }
    if (len == 0) {
      ++i;
      continue;
    }
    out.Text(cdata.substr(from, i - from));
    out.Text(repl);
    i += len;
    from = i;
  }
  out.Text(cdata.substr(from));
}

bool AnyAttrValue(const TrvXMLAttrs& attrs) {
  for (int i = 0; i < attrs.Count(); ++i)
    if (!attrs.AttrByIndex(i)->ValueRAW.empty()) return true;
  return false;
}

class TreeWriter {
 public:
  TreeWriter(Sink& out, const TrvXMLBuildConfig& config, const TrvXMLOnSaveNodeData& onSaveNodeData)
      : FOut(out), FConfig(config), FOnSaveNodeData(onSaveNodeData) {}

  // Writes node and its subtree. The walk keeps its own stack, so a tree of any
  // depth is written without deep recursion; the line start of every level is a
  // prefix of one shared string.
  void Write(const TrvXMLNode& node, std::u16string_view lineStart) {
    FLineStart.assign(lineStart);
    struct Frame {
      const TrvXMLNode* node;
      std::size_t next;
      std::size_t lineLen;
      bool isShort;
    };
    std::vector<Frame> stack;
    bool isShort = false;
    if (Open(node, lineStart.size(), isShort)) stack.push_back({&node, 0, lineStart.size(), isShort});
    while (!stack.empty()) {
      Frame& f = stack.back();
      const auto& children = f.node->Children();
      if (f.next < children.size()) {
        const TrvXMLNode& child = *children[f.next++];
        const std::size_t childLen = f.lineLen + FConfig.FIndentStr.size();
        if (FLineStart.size() < childLen) FLineStart += FConfig.FIndentStr;
        if (Open(child, childLen, isShort)) stack.push_back({&child, 0, childLen, isShort});
        continue;
      }
      Close(*f.node, f.lineLen, f.isShort);
      stack.pop_back();
    }
  }

 private:
  std::u16string_view LineStart(std::size_t len) const { return std::u16string_view(FLineStart).substr(0, len); }

  // Everything up to the children. False when the node is finished already
  // (left out, or a comment).
  bool Open(const TrvXMLNode& n, std::size_t lineLen, bool& isShort) {
    const bool hasContent = !n.Children().empty() || !n.CData.empty();
    // Decoding never turns a non-empty text into an empty one, so the raw text
    // tells whether the value is empty.
    const bool valueEmpty = n.ValueRAW.empty();
    const bool rawKind = n.NodeType == nByteData || n.NodeType == nOutputXMLRawData;
    isShort = valueEmpty && !hasContent && FConfig.FUseShortNode && !rawKind;
    if (isShort && !FConfig.FSaveEmptyNode &&
        !(n.Attr.Count() > 0 && (FConfig.FSaveEmptyAttr || AnyAttrValue(n.Attr))))
      return false;

    const std::u16string_view nl = FConfig.FNewLineStr;
    FOut.Text(LineStart(lineLen));
    switch (n.NodeType) {
      case nSpec: FOut.Text(u"<?"); break;
      case nSpecEx: FOut.Text(u"<!"); break;
      case nComment:
        FOut.Text(u"<!-- ");
        FOut.Text(n.Value());
        FOut.Text(u" -->");
        FOut.Text(nl);
        return false;
      case nByteData: FOut.Text(u"<&"); break;
      default: FOut.Text(u"<"); break;
    }
    FOut.Text(n.Name);

    for (int i = 0; i < n.Attr.Count(); ++i) {
      const TrvXMLAttr& a = *n.Attr.AttrByIndex(i);
      if (a.ValueRAW.empty() && !FConfig.FSaveEmptyAttr) continue;
      FOut.Text(u" ");
      FOut.Text(a.Name);
      FOut.Text(u"=\"");
      FOut.Text(a.ValueRAW);
      FOut.Text(u"\"");
    }

    if (n.NodeType == nSpec)
      FOut.Text(u"?>");
    else
      FOut.Text(isShort ? u"/>" : u">");

    if (!rawKind) {
      FOut.Text(n.ValueRAW);
    } else if (!n.ByteStream.empty()) {
      if (n.NodeType == nByteData) {
        const auto size = static_cast<std::uint32_t>(n.ByteStream.size());
        const unsigned char len[4] = {static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                                      static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
        FOut.Bytes(len, 4);
      }
      FOut.Bytes(n.ByteStream.data(), n.ByteStream.size());
    } else if (FOnSaveNodeData) {
      // The callback gets the node as the caller's tree holds it; the writer itself
      // only reads.
      FOnSaveNodeData(const_cast<TrvXMLNode&>(n), FOut.CallbackStream());
    }

    if (hasContent) FOut.Text(nl);
    if (!n.CData.empty()) {
      FOut.Text(LineStart(lineLen));
      FOut.Text(FConfig.FIndentStr);
      FOut.Text(u"<![CDATA[");
      WriteCData(FOut, n.CData);
      FOut.Text(u"]]>");
      FOut.Text(nl);
    }
    return true;
  }

  void Close(const TrvXMLNode& n, std::size_t lineLen, bool isShort) {
    if (!n.Children().empty() || !n.CData.empty()) FOut.Text(LineStart(lineLen));
    if (!isShort && n.NodeType != nSpec) {
      FOut.Text(u"</");
      FOut.Text(n.Name);
      FOut.Text(u">");
    }
    FOut.Text(FConfig.FNewLineStr);
  }

  Sink& FOut;
  const TrvXMLBuildConfig& FConfig;
  const TrvXMLOnSaveNodeData& FOnSaveNodeData;
  std::u16string FLineStart;
};

void WriteDocument(TrvXML& doc, Sink& out, bool buildWithoutUnicodeID, const TrvXMLOnSaveNodeData& onSaveNodeData) {
  const bool mark = doc.BuildConfig.FUnicode && !buildWithoutUnicodeID;
  if (mark) {
    const unsigned char bom[2] = {0xFF, 0xFE};
    out.Bytes(bom, 2);
  }
  if (doc.BuildConfig.FAddInfoNode) {
    TrvXMLNode* info = doc.AddInfoNode();
    doc.MainNode()->MoveToIndex(info, 0);
    info->Attr.GetByName(u"encoding")->SetValue(mark ? u"UTF-16" : u"WINDOWS-1250");
    info->Attr.GetByName(u"parser")->SetValue(kParserName);
  }
  TreeWriter writer(out, doc.BuildConfig, onSaveNodeData);
  for (const auto& child : doc.MainNode()->Children()) writer.Write(*child, {});
  out.Finish();
}

std::string BuildBytes(TrvXML& doc, bool buildWithoutUnicodeID, const TrvXMLOnSaveNodeData& onSaveNodeData) {
  Sink out(doc.BuildConfig.FUnicode, nullptr);
  WriteDocument(doc, out, buildWithoutUnicodeID, onSaveNodeData);
  return std::move(out.Output());
}

}  // namespace

void TrvXMLNode::SaveToStream(std::ostream& stream, const TrvXMLBuildConfig& config, std::u16string_view lineStart,
                              const TrvXMLOnSaveNodeData& onSaveNodeData) const {
  Sink out(config.FUnicode, &stream);
  TreeWriter(out, config, onSaveNodeData).Write(*this, lineStart);
  out.Finish();
}

void TrvXML::SaveToStream(std::ostream& stream, bool buildWithoutUnicodeID, const TrvXMLOnSaveNodeData& onSaveNodeData) {
  Sink out(BuildConfig.FUnicode, &stream);
  WriteDocument(*this, out, buildWithoutUnicodeID, onSaveNodeData);
}

// Both file saves build the whole text first: the file is then created only once
// the text is complete, and a failing callback leaves an existing file untouched.
void TrvXML::SaveToFile(const std::u16string& fileName, bool buildWithoutUnicodeID,
                        const TrvXMLOnSaveNodeData& onSaveNodeData) {
  SaveToFile_Buffered(fileName, buildWithoutUnicodeID, onSaveNodeData);
}

void TrvXML::SaveToFile_Buffered(const std::u16string& fileName, bool buildWithoutUnicodeID,
                                 const TrvXMLOnSaveNodeData& onSaveNodeData) {
  rvxml::WriteFileBytes(fileName, BuildBytes(*this, buildWithoutUnicodeID, onSaveNodeData));
}

std::u16string TrvXML::SaveToString(bool buildWithoutUnicodeID, const TrvXMLOnSaveNodeData& onSaveNodeData) {
  const std::string bytes = BuildBytes(*this, buildWithoutUnicodeID, onSaveNodeData);
  // The output bytes read as little-endian code units; for 8-bit output that is
  // not text, which is why this save is meant for UTF-16 documents.
  std::u16string text((bytes.size() + 1) / 2, u'\0');
  if constexpr (std::endian::native == std::endian::little) {
    if (!bytes.empty()) std::memcpy(text.data(), bytes.data(), bytes.size());
  } else {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto b = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
      text[i / 2] = static_cast<char16_t>(text[i / 2] | ((i % 2) ? b << 8 : b));
    }
  }
  return text;
}
