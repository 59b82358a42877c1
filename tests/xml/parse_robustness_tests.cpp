// The reader on hostile input: deep nesting, every truncation of a document that
// uses every construct, and random strings of syntax characters. Buffers are sized
// exactly, so a read past the end shows under a memory checker.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/xml/parse_support.h"
#include "xml/rvXML.h"
#include "xml/rvXML_text.h"

using parse_test::Load;
using parse_test::Picture;
using parse_test::Utf16Bytes;

namespace {

int Depth(const TrvXMLNode& root) {
  int deepest = 0;
  std::vector<std::pair<const TrvXMLNode*, int>> todo{{&root, 0}};
  while (!todo.empty()) {
    auto [node, depth] = todo.back();
    todo.pop_back();
    deepest = std::max(deepest, depth);
    for (int i = 0; i < node->Count(); ++i) todo.emplace_back(node->NodeByIndex(i), depth + 1);
  }
  return deepest;
}

std::u16string Nested(int levels, bool closed) {
  std::u16string text;
  for (int i = 0; i < levels; ++i) text += u"<a>";
  if (closed)
    for (int i = 0; i < levels; ++i) text += u"</a>";
  return text;
}

bool LoadExact(TrvXML& doc, const std::string& bytes, std::size_t size, bool force = false) {
  const std::vector<char> exact(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
  return doc.LoadFromBuffer(exact.data(), exact.size(), force);
}

TEST(ParseLimits, VeryDeepInputFailsAndKeepsABoundedTree) {
  constexpr int kLevels = 100000;
  for (bool closed : {false, true}) {
    for (bool allowNoEndTag : {false, true}) {
      SCOPED_TRACE(std::string(closed ? "closed" : "open") + (allowNoEndTag ? ", end tags optional" : ""));
      TrvXML doc;
      doc.AllowNoEndTag = allowNoEndTag;
      EXPECT_FALSE(Load(doc, Nested(kLevels, closed)));
      const int depth = Depth(*doc.MainNode());
      EXPECT_GE(depth, 1);
      EXPECT_LT(depth, kLevels / 10);
      EXPECT_EQ(u"a", doc.NodeByIndex(0)->Name);
    }
  }
}

TEST(ParseLimits, ModeratelyDeepInputLoads) {
  TrvXML doc;
  ASSERT_TRUE(Load(doc, Nested(500, true) + u"<b/>"));
  EXPECT_EQ(500, Depth(*doc.MainNode()));
  EXPECT_EQ(2, doc.Count());
}

// Every construct once; the byte data has an even length so the rest stays readable.
std::string Utf16Sample() {
  std::string bytes = Utf16Bytes(
      u"<?xml encoding=\"UTF-16\" parser=\"p\"?>\r\n<!-- note -->\r\n<!DOCTYPE x \"lit\">\r\n"
      u"<a k=\"1\" b c='2'>t<![CDATA[d]]><b/>u<c>v</c><&bin n=\"1\">");
  bytes += std::string("\x02\0\0\0xy", 6);
  bytes += Utf16Bytes(u"<d/></bin></a>\r\n<e>1</E>\r\n", false);
  return bytes;
}

const char kUtf16SampleTree[] =
    R"(?xml{encoding=UTF-16,parser=p} #="note" !DOCTYPE{x=,=lit} a{k=1,b=,c=2}="t"[d](b="u" c="v" &bin{n=1}(d)) e="1")";

std::string EightBitSample() {
  return "<?xml encoding=\"utf-8\" v='\xC4\x84'?>\r\n<!-- n -->\r\n<a k=\"1\">t<![CDATA[d]]><b/>u<c>v</c></a>\r\n";
}

TEST(ParseTruncation, EveryPrefixLoadsWithoutHarm) {
  struct Sample {
    const char* name;
    std::string bytes;
    std::string tree;
  };
  const std::vector<Sample> samples = {
      {"UTF-16", Utf16Sample(), kUtf16SampleTree},
      {"8-bit", EightBitSample(), R"(?xml{encoding=utf-8,v=Ą} #="n" a{k=1}="t"[d](b="u" c="v"))"},
  };
  for (const Sample& s : samples) {
    for (bool allowNoEndTag : {false, true}) {
      SCOPED_TRACE(std::string(s.name) + (allowNoEndTag ? ", end tags optional" : ""));
      int completed = 0;
      for (std::size_t size = 0; size <= s.bytes.size(); ++size) {
        TrvXML doc;
        doc.AllowNoEndTag = allowNoEndTag;
        const bool ok = LoadExact(doc, s.bytes, size);
        completed += ok ? 1 : 0;
        if (size == s.bytes.size()) {
          EXPECT_TRUE(ok);
          EXPECT_EQ(s.tree, Picture(doc));
        }
      }
      EXPECT_GT(completed, 1);
    }
  }
}

TEST(ParseTruncation, RandomSyntaxSoupLoadsWithoutHarm) {
  static const char kAlphabet[] = "<<<>>//!!??&&==\"\"'' --[]CDATAcdataxml\r\n\t\0\xFF\xFE\x01";
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const std::uint32_t size = next() % 64;
    for (std::uint32_t i = 0; i < size; ++i) bytes += kAlphabet[next() % (sizeof(kAlphabet) - 1)];
    for (bool force : {false, true}) {
      TrvXML doc;
      doc.AllowNoEndTag = (round & 1) != 0;
      doc.SetTrimData((round & 2) != 0);
      LoadExact(doc, bytes, bytes.size(), force);
    }
  }
  SUCCEED();
}

}  // namespace

// Texts that a reader keeping one copy of each repeated text could confuse:
// every length around the point where a text stops fitting a machine word or
// two, texts that differ only in their last unit or by a trailing zero unit,
// and enough distinct ones that any table of them grows several times. Each
// appears twice, the second time far from the first, and the input buffer ends
// right after the last one.
TEST(ParseSharing, NearlyEqualTextsStayApart) {
  std::vector<std::u16string> texts;
  for (std::size_t len = 1; len <= 40; ++len) {
    for (char16_t last : {u'a', u'b', u'\x0105'}) {
      std::u16string t(len - 1, u'x');
      t += last;
      texts.push_back(t);
      texts.push_back(t + u'\0');
    }
  }
  for (int i = 0; i < 3000; ++i) {
    const std::u16string t = u"n" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                             rvxml::FromUtf8(std::to_string(i));
    texts.push_back(t);
    texts.push_back(t + u'\0');
  }
  std::u16string text;
  for (int round = 0; round < 2; ++round)
    for (const std::u16string& t : texts) text += u"<" + t + u" k=\"" + t + u"\">" + t + u"</" + t + u">";

  const std::string eightBit = [&text] {
    std::string out;
    for (char16_t c : text) out += static_cast<char>(c == u'\x0105' ? '\xB9' : c);  // "ą" in code page 1250
    return out;
  }();
  rvxml::SetSystemAnsiCodePage(1250);
  for (const bool utf16 : {false, true}) {
    SCOPED_TRACE(utf16 ? "UTF-16 input" : "8-bit input");
    TrvXML doc;
    ASSERT_TRUE(utf16 ? LoadExact(doc, Utf16Bytes(text), Utf16Bytes(text).size())
                      : LoadExact(doc, eightBit, eightBit.size()));
    ASSERT_EQ(doc.Count(), static_cast<int>(2 * texts.size()));
    for (int i = 0; i < doc.Count(); ++i) {
      const std::u16string& want = texts[static_cast<std::size_t>(i) % texts.size()];
      // A value loses what Trim takes: the zero unit at its end.
      const std::u16string_view value = want.back() == u'\0' ? std::u16string_view(want).substr(0, want.size() - 1)
                                                              : std::u16string_view(want);
      const TrvXMLNode& n = *doc.NodeByIndex(i);
      ASSERT_EQ(n.Name.View(), want) << "node " << i;
      ASSERT_EQ(n.Attr.AttrByIndex(0)->ValueRAW.View(), want) << "node " << i;
      ASSERT_EQ(n.ValueRAW.View(), value) << "node " << i;
      ASSERT_TRUE(n.HasEndTag) << "node " << i;
    }
  }
  rvxml::SetSystemAnsiCodePage(0);
}
