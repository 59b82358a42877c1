// Helpers shared by the fuzz targets: a check that stops the run with a message
// (libFuzzer then keeps the input), walks over a document tree without
// recursion, and a structural comparison of two trees.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xml/rvXML.h"
#include "xml/rvXML_text.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "\n*** invariant broken: %s\n%s\n", what, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(cond, ...)                                 \
  do {                                                        \
    if (!(cond)) ::fuzz::Fail(#cond __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)

inline std::string Show(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[12];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

// Calls f(node, depth) for every node below root (root itself at depth 0 is not
// visited), parents before children.
template <class F>
void ForEachNode(const TrvXMLNode& root, F&& f) {
  std::vector<std::pair<const TrvXMLNode*, int>> todo;
  for (auto it = root.Children().rbegin(); it != root.Children().rend(); ++it) todo.emplace_back(*it, 1);
  while (!todo.empty()) {
    auto [node, depth] = todo.back();
    todo.pop_back();
    f(*node, depth);
    for (auto it = node->Children().rbegin(); it != node->Children().rend(); ++it)
      todo.emplace_back(*it, depth + 1);
  }
}

inline int Depth(const TrvXMLNode& root) {
  int deepest = 0;
  ForEachNode(root, [&](const TrvXMLNode&, int d) { deepest = d > deepest ? d : deepest; });
  return deepest;
}

// Empty when a and b have the same shape and content (HasEndTag and Tag aside);
// otherwise where and how they first differ.
inline std::string Difference(const TrvXMLNode& a, const TrvXMLNode& b) {
  std::vector<std::pair<const TrvXMLNode*, const TrvXMLNode*>> todo{{&a, &b}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    auto where = [x = x, y = y](const char* field, const std::string& l, const std::string& r) {
      return std::string("node '") + Show(x->Name) + "' / '" + Show(y->Name) + "': " + field + " '" + l + "' vs '" +
             r + "'";
    };
    if (x->Name != y->Name) return where("name", Show(x->Name), Show(y->Name));
    if (x->NodeType != y->NodeType)
      return where("kind", std::to_string(x->NodeType), std::to_string(y->NodeType));
    if (x->ValueRAW != y->ValueRAW) return where("value", Show(x->ValueRAW), Show(y->ValueRAW));
    if (x->CData != y->CData) return where("cdata", Show(x->CData), Show(y->CData));
    if (x->ByteStream != y->ByteStream)
      return where("bytes", std::to_string(x->ByteStream.size()), std::to_string(y->ByteStream.size()));
    if (x->Attr.Count() != y->Attr.Count())
      return where("attribute count", std::to_string(x->Attr.Count()), std::to_string(y->Attr.Count()));
    for (int i = 0; i < x->Attr.Count(); ++i) {
      const TrvXMLAttr& p = *x->Attr.AttrByIndex(i);
      const TrvXMLAttr& q = *y->Attr.AttrByIndex(i);
      if (p.Name != q.Name || p.ValueRAW != q.ValueRAW)
        return where("attribute", Show(p.Name) + "=" + Show(p.ValueRAW), Show(q.Name) + "=" + Show(q.ValueRAW));
    }
    if (x->Count() != y->Count())
      return where("child count", std::to_string(x->Count()), std::to_string(y->Count()));
    for (int i = 0; i < x->Count(); ++i) todo.emplace_back(x->NodeByIndex(i), y->NodeByIndex(i));
  }
  return {};
}

// A picture of a tree for failure messages, cut to a readable length.
inline std::string Picture(const TrvXMLNode& root, std::size_t limit = 2000) {
  std::string out;
  ForEachNode(root, [&](const TrvXMLNode& n, int depth) {
    if (out.size() > limit) return;
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += std::to_string(n.NodeType) + " '" + Show(n.Name) + "'";
    for (int i = 0; i < n.Attr.Count(); ++i)
      out += " " + Show(n.Attr.AttrByIndex(i)->Name) + "='" + Show(n.Attr.AttrByIndex(i)->ValueRAW) + "'";
    if (!n.ValueRAW.empty()) out += " = '" + Show(n.ValueRAW) + "'";
    if (!n.CData.empty()) out += " [" + Show(n.CData) + "]";
    if (!n.ByteStream.empty()) out += " (" + std::to_string(n.ByteStream.size()) + " bytes)";
    out += '\n';
  });
  return out;
}

// The code pages an input may pick for the system: the three built-in tables and UTF-8.
inline unsigned CodePage(unsigned choice) {
  static constexpr unsigned kPages[] = {1250, 1251, 1252, rvxml::kCodePageUtf8};
  return kPages[choice % 4];
}

}  // namespace fuzz
