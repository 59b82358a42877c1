// Shared helpers of the reader's tests: loading from text and a compact, readable
// picture of a tree to compare against.
#pragma once

#include <string>
#include <string_view>

#include "xml/rvXML.h"
#include "xml/rvXML_text.h"

namespace parse_test {

// One node as kind mark, name, {attributes}, ="value", [cdata] and (children):
// "?xml{encoding=UTF-8}", "#=\"note\"", "a=\"x\"(b c)". Kind marks: ? declaration,
// ! <! item, # comment, & byte data.
inline std::string Picture(const TrvXMLNode& n) {
  static const char* const kMarks[] = {"", "?", "!", "#", "&", "^"};
  std::string out = kMarks[n.NodeType];
  out += rvxml::ToUtf8(n.Name);
  if (n.Attr.Count() > 0) {
    out += '{';
    for (int i = 0; i < n.Attr.Count(); ++i) {
      if (i > 0) out += ',';
      out += rvxml::ToUtf8(n.Attr.AttrByIndex(i)->Name);
      out += '=';
      out += rvxml::ToUtf8(n.Attr.AttrByIndex(i)->ValueRAW);
    }
    out += '}';
  }
  if (!n.ValueRAW.empty()) {
    out += "=\"";
    out += rvxml::ToUtf8(n.ValueRAW);
    out += '"';
  }
  if (!n.CData.empty()) {
    out += '[';
    out += rvxml::ToUtf8(n.CData);
    out += ']';
  }
  if (n.Count() > 0) {
    out += '(';
    for (int i = 0; i < n.Count(); ++i) {
      if (i > 0) out += ' ';
      out += Picture(*n.NodeByIndex(i));
    }
    out += ')';
  }
  return out;
}

// The top-level items separated by spaces, preceded by the root's own text when it has any.
inline std::string Picture(const TrvXML& doc) {
  const TrvXMLNode& root = *doc.MainNode();
  std::string out;
  if (!root.ValueRAW.empty()) {
    out += "text=\"";
    out += rvxml::ToUtf8(root.ValueRAW);
    out += '"';
  }
  for (int i = 0; i < root.Count(); ++i) {
    if (!out.empty()) out += ' ';
    out += Picture(*root.NodeByIndex(i));
  }
  if (!root.CData.empty()) {
    out += " [";
    out += rvxml::ToUtf8(root.CData);
    out += ']';
  }
  return out;
}

// UTF-16 text as the input bytes, without a byte-order mark.
inline bool Load(TrvXML& doc, std::u16string_view text) { return doc.LoadFromString(text, true); }

// The bytes of text in UTF-16 little-endian, after the mark FF FE.
inline std::string Utf16Bytes(std::u16string_view text, bool withMark = true) {
  std::string out = withMark ? std::string("\xFF\xFE", 2) : std::string();
  for (char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

}  // namespace parse_test
