// Inputs that once went wrong, found by the fuzz targets (fuzz/), each kept as a
// row: what the reader must make of it, and trees that must come back the same
// after a save and a load.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/xml/parse_support.h"
#include "xml/rvXML.h"
#include "xml/rvXML_text.h"

using parse_test::Picture;
using parse_test::Utf16Bytes;

namespace {

std::string LittleEndian32(std::uint32_t n) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
  return out;
}

TEST(ParseRegression, InputsThatWentWrong) {
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    std::string tree;
  };
  const std::vector<Case> cases = {
      // "?>" right after the name ended up in the name ("xml?"), so a declaration
      // without attributes was not found and "<?pi?>" read back as "pi?".
      {"declaration without attributes", Utf16Bytes(u"<?xml?><a/>"), true, "?xml a"},
      {"declaration with a value", Utf16Bytes(u"<?pi?>tail<b/>"), true, R"(?pi="tail" b)"},
      {"8-bit declaration without attributes", "<?xml?>\r\n<a>1</a>", true, R"(?xml a="1")"},
      {"a question mark inside the name stays", Utf16Bytes(u"<?a?" u"?><?b?c?>"), true, "?a? ?b?c"},
      // Byte data of odd length leaves the text at odd offsets, and the input then
      // has an odd number of bytes: the last one was dropped, and with it the
      // last character (here the ">" that closes a).
      {"odd byte data, text to the very end",
       Utf16Bytes(u"<a><&b>") + LittleEndian32(1) + "x" + Utf16Bytes(u"</b><c/></a>", false), true, "a(&b c)"},
      {"odd byte data that ends the input",
       Utf16Bytes(u"<a/><&b>") + LittleEndian32(3) + "xyz", true, "a &b"},
      // The comment reader asked for seven characters before looking at them, so
      // a short complete comment at the very end failed the load.
      {"short comment ends the input", "<a/><!--x-->", true, R"(a #="x")"},
      {"short comment ends UTF-16 input", Utf16Bytes(u"<a/><!---->"), true, "a #"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrvXML doc;
    EXPECT_EQ(c.ok, doc.LoadFromBuffer(c.bytes.data(), c.bytes.size()));
    EXPECT_EQ(c.tree, Picture(doc));
  }

  TrvXML info;
  const TrvXMLNode* declaration = info.LoadInfoFromString(u"<?xml?><a/>");
  ASSERT_NE(nullptr, declaration);
  EXPECT_EQ(u"xml", declaration->Name);
}

TEST(ParseRegression, OddByteDataKeepsItsBytesAndTheRest) {
  const std::string bytes = Utf16Bytes(u"<a><&b>") + LittleEndian32(1) + "x" + Utf16Bytes(u"</b></a>", false);
  TrvXML doc;
  ASSERT_TRUE(doc.LoadFromBuffer(bytes.data(), bytes.size()));
  const TrvXMLNode& b = *doc.NodeByIndex(0)->NodeByIndex(0);
  EXPECT_EQ(std::vector<std::uint8_t>{'x'}, std::vector<std::uint8_t>(b.ByteStream.begin(), b.ByteStream.end()));
  EXPECT_TRUE(b.HasEndTag);
  EXPECT_TRUE(doc.NodeByIndex(0)->HasEndTag);
}

// Trees the writer once put into a form the reader took differently.
TEST(ParseRegression, SavedTreesComeBackTheSame) {
  struct Case {
    const char* what;
    void (*build)(TrvXML&);
    std::string tree;  // with the declaration the writer adds
  };
  const std::vector<Case> cases = {
      {"declaration without attributes",
       [](TrvXML& d) {
         d.BuildConfig.FAddInfoNode = false;
         d.Append(u"pi", nSpec)->SetValue(u"tail");
         d.Append(u"a", u"1");
       },
       R"(?pi="tail" a="1")"},
      {"odd byte data as the last item",
       [](TrvXML& d) {
         d.SetNewLineStr(u"");  // the end tag of a is the last thing in the file
         TrvXMLNode* a = d.Append(u"a");
         a->Append(u"b", u"1");
         a->Append(u"bin", nByteData)->ByteStream = {1, 2, 3};
       },
       R"(?xml{encoding=UTF-16,parser=rvXML} a(b="1" &bin))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrvXML doc;
    c.build(doc);
    const std::u16string text = doc.SaveToString();
    TrvXML back;
    ASSERT_TRUE(back.LoadFromString(text));
    EXPECT_EQ(c.tree, Picture(back));
    EXPECT_EQ(Picture(doc), Picture(back));
  }
}

TEST(ParseRegression, CallbackErrorReachesTheCallerAndKeepsTheFinishedItems) {
  TrvXML doc;
  const TrvXMLOnParseNode thrower = [](TrvXMLNode& n, bool&, bool&) {
    if (n.Name == u"c") throw std::runtime_error("stop");
  };
  EXPECT_THROW(doc.LoadFromString(u"<a/><b><c/><d/></b><e/>", true, thrower), std::runtime_error);
  EXPECT_EQ("a", Picture(doc));
}

}  // namespace
