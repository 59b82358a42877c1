// The writer's layout, settings and encodings, compared byte for byte.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "tests/xml/tree_test_util.h"

namespace {

using rvxml_test::Show;
using rvxml_test::Utf16Bytes;

// Compares what the writer produces byte for byte with literal text. Save captures a whole
// document and SaveNode a single node in a string stream, and the 16-bit expectations are built
// with Utf16Bytes. Saving can change the document: with the default settings a declaration node is
// added, or an existing one is moved to the front and updated, so several tests look at the node
// count and order after a save. The file tests extend the same fixture with a temporary folder and
// use the stream output as their reference.
class rvXMLWrite : public rvxml_test::PinnedLocaleTest {
 protected:
  static std::string Save(TrvXML& doc, bool withoutMark = false, const TrvXMLOnSaveNodeData& cb = {}) {
    std::ostringstream out;
    doc.SaveToStream(out, withoutMark, cb);
    return out.str();
  }
  // One node written alone with the given settings, as 8-bit text.
  static std::string SaveNode(const TrvXMLNode& n, TrvXMLBuildConfig config, std::u16string_view lineStart = {}) {
    // config is this function's own copy, so switching it to 8-bit leaves the caller's settings
    // alone.
    config.FUnicode = false;
    std::ostringstream out;
    n.SaveToStream(out, config, lineStart);
    return out.str();
  }
};

TEST_F(rvXMLWrite, EightBitDocumentWithDefaults) {
  TrvXML doc;
  doc.SetUnicode(false);
  doc.Append(u"a", u"1");
  doc.Append(u"pl", u"zażółć");
  // The four Polish letters ż, ó, ł and ć take one byte each in this code page: BF, F3, B3 and E6.
  EXPECT_EQ(Save(doc),
            "<?xml encoding=\"WINDOWS-1250\" parser=\"rvXML\"?>\r\n"
            "<a>1</a>\r\n"
            "<pl>za\xBF\xF3\xB3\xE6</pl>\r\n");
  // The mark setting means nothing for 8-bit output.
  EXPECT_EQ(Save(doc, true), Save(doc));
}

TEST_F(rvXMLWrite, EightBitOutputReplacesWhatTheCodePageLacks) {
  TrvXML doc(true);
  doc.SetUnicode(false);
  doc.Append(u"a", u"日€");
  // The code page has the euro sign, at 0x80, but no place for the other character, which becomes
  // a question mark.
  EXPECT_EQ(Save(doc), "<a>?\x80</a>");
}

TEST_F(rvXMLWrite, Utf16WithAndWithoutMark) {
  TrvXML doc;
  doc.Append(u"a", u"ł");
  EXPECT_EQ(Save(doc), "\xFF\xFE" + Utf16Bytes(u"<?xml encoding=\"UTF-16\" parser=\"rvXML\"?>\r\n<a>ł</a>\r\n"));
  // The second save finds the declaration that the first one added and rewrites its encoding
  // attribute, so no second declaration appears.
  EXPECT_EQ(Save(doc, true), Utf16Bytes(u"<?xml encoding=\"WINDOWS-1250\" parser=\"rvXML\"?>\r\n<a>ł</a>\r\n"));

  // In memory the mark is the single code unit U+FEFF, which is the byte pair FF FE of the stream
  // in little-endian order.
  EXPECT_EQ(Show(doc.SaveToString()), Show(u"\uFEFF<?xml encoding=\"UTF-16\" parser=\"rvXML\"?>\r\n<a>ł</a>\r\n"));
  EXPECT_EQ(Show(doc.SaveToString(true)), Show(u"<?xml encoding=\"WINDOWS-1250\" parser=\"rvXML\"?>\r\n<a>ł</a>\r\n"));
}

TEST_F(rvXMLWrite, DefaultLayout) {
  TrvXML doc;
  TrvXMLNode* root = doc.Append(u"root");
  root->Attr.Append(u"a", u"1");
  // An attribute without a value is left out by default, so root shows only a.
  root->Attr.Append(u"empty");
  // The number 0 is stored as the text 0 and therefore counts as a value, unlike an empty node.
  root->Append(u"ver", 0);
  TrvXMLNode* list = root->Append(u"list");
  list->Append(u"Key", nComment)->SetValue(u"Key");
  list->Append(u"item")->Attr.Append(u"x", u"&");
  list->Append(u"nothing");
  // Whether a node is empty is judged by what it holds, not by what gets written: its only child
  // is dropped, yet holder still gets an opening and a closing tag.
  root->Append(u"holder")->Append(u"nothing");
  // A node with both a value and children has the value right after its opening tag, then the
  // children on lines of their own.
  TrvXMLNode* mixed = root->Append(u"mixed", u"v");
  mixed->Append(u"c", u"1");
  doc.Append(u"second", u"2", nSpecEx);
  doc.Append(u"pi", nSpec)->Attr.Append(u"k", u"v");
  EXPECT_EQ(Show(doc.SaveToString(true)),
            Show(u"<?xml encoding=\"WINDOWS-1250\" parser=\"rvXML\"?>\r\n"
                 u"<root a=\"1\">\r\n"
                 u"\t<ver>0</ver>\r\n"
                 u"\t<list>\r\n"
                 u"\t\t<!-- Key -->\r\n"
                 u"\t\t<item x=\"&amp;\"/>\r\n"
                 u"\t</list>\r\n"
                 u"\t<holder>\r\n"
                 u"\t</holder>\r\n"
                 u"\t<mixed>v\r\n"
                 u"\t\t<c>1</c>\r\n"
                 u"\t</mixed>\r\n"
                 u"</root>\r\n"
                 u"<!second>2</second>\r\n"
                 u"<?pi k=\"v\"?>\r\n"));
}

TEST_F(rvXMLWrite, SmallOutputSettings) {
  TrvXML doc(true);
  TrvXMLNode* r = doc.Append(u"r");
  r->Append(u"a", u"1");
  r->Append(u"b")->Attr.Append(u"x", 2);
  r->Append(u"c", nComment)->SetValue(u"n");
  // These settings drop line breaks and indentation but keep the short form for b, which has an
  // attribute and no content.
  EXPECT_EQ(Show(doc.SaveToString(true)), Show(u"<r><a>1</a><b x=\"2\"/><!-- n --></r>"));
  EXPECT_EQ(doc.Count(), 1) << "no declaration without FAddInfoNode";
}

TEST_F(rvXMLWrite, EmptyNodesAndAttributes) {
  TrvXMLNode bare(u"e");
  TrvXMLNode emptyAttr(u"e");
  emptyAttr.Attr.Append(u"k");
  TrvXMLNode mixedAttrs(u"e");
  mixedAttrs.Attr.Append(u"k");
  mixedAttrs.Attr.Append(u"m", u"1");
  TrvXMLNode valued(u"e", nSpecEx);
  valued.SetValue(u"v");
  valued.Attr.Append(u"k");
  TrvXMLNode pi(u"s", nSpec);
  TrvXMLNode comment(u"c", nComment);
  TrvXMLNode bytes(u"b", nByteData);

  auto config = [](bool emptyNode, bool emptyAttr, bool shortNode) {
    TrvXMLBuildConfig c;
    c.FSaveEmptyNode = emptyNode;
    c.FSaveEmptyAttr = emptyAttr;
    c.FUseShortNode = shortNode;
    return c;
  };
  const TrvXMLBuildConfig defaults = config(false, false, true);
  const struct {
    const char* what;
    // The rows refer to the nodes built above and do not copy them, so those nodes must outlive
    // the table.
    const TrvXMLNode& node;
    TrvXMLBuildConfig config;
    std::string expected;
  } cases[] = {
      {"bare", bare, defaults, ""},
      {"bare, empty nodes saved", bare, config(true, false, true), "<e/>\r\n"},
      {"bare, no short form", bare, config(false, false, false), "<e></e>\r\n"},
      {"empty attribute", emptyAttr, defaults, ""},
      {"empty attribute saved", emptyAttr, config(false, true, true), "<e k=\"\"/>\r\n"},
      {"empty attribute, empty nodes saved", emptyAttr, config(true, false, true), "<e/>\r\n"},
      {"one attribute set", mixedAttrs, defaults, "<e m=\"1\"/>\r\n"},
      {"both attributes saved", mixedAttrs, config(false, true, false), "<e k=\"\" m=\"1\"></e>\r\n"},
      {"value, empty attribute", valued, defaults, "<!e>v</e>\r\n"},
      {"empty declaration", pi, defaults, ""},
      {"declaration, empty nodes saved", pi, config(true, false, true), "<?s?>\r\n"},
      {"declaration, no short form", pi, config(false, false, false), "<?s?>\r\n"},
      {"empty comment", comment, defaults, ""},
      {"empty comment, no short form", comment, config(false, false, false), "<!--  -->\r\n"},
      {"empty byte data", bytes, defaults, "<&b></b>\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveNode(c.node, c.config), c.expected) << c.what;
}

TEST_F(rvXMLWrite, LineStartAndIndentOfASubtree) {
  TrvXMLNode n(u"n");
  n.Append(u"c")->Append(u"g", u"1");
  TrvXMLBuildConfig config;
  config.FIndentStr = u"  ";
  config.FNewLineStr = std::u16string(u"\n");
  // The line start comes before the indentation on each line, and the indentation grows by one
  // FIndentStr per level: g is two levels down and gets four spaces.
  EXPECT_EQ(SaveNode(n, config, u">"), "><n>\n>  <c>\n>    <g>1</g>\n>  </c>\n></n>\n");
}

TEST_F(rvXMLWrite, CDataSectionsAreDefused) {
  TrvXMLNode n(u"n");
  n.SetValue(u"v");
  // The end mark ]]> becomes __> and the start mark, matched in either case, becomes <!_CDATA_. In
  // ]]]> only the last two brackets belong to the end mark, and the final [CDATA stays because it
  // is not a whole start mark.
  n.CData = u"a]]>b<![cdata[c]]]>[CDATA";
  EXPECT_EQ(SaveNode(n, TrvXMLBuildConfig{}, u"\t"),
            "\t<n>v\r\n"
            "\t\t<![CDATA[a__>b<!_CDATA_c]__>[CDATA]]>\r\n"
            "\t</n>\r\n");
  TrvXMLNode only(u"o");
  // CData counts as content by itself, so the node is written although it has no value.
  only.CData = std::u16string(u"x");
  EXPECT_EQ(SaveNode(only, TrvXMLBuildConfig::ForSmallOutput()), "<o><![CDATA[x]]></o>");
}

TEST_F(rvXMLWrite, DeclarationIsMovedUpdatedAndKept) {
  TrvXML doc;
  doc.SetUnicode(false);
  doc.Append(u"a", u"1");
  doc.Append(u"xml", u"", nNormal);  // an element of that name is no declaration
  TrvXMLNode* decl = doc.Append(u"XML", nSpec);
  decl->Attr.Append(u"version", u"1.0");
  decl->Attr.Append(u"Encoding", u"UTF-8");
  const std::string first = Save(doc);
  EXPECT_EQ(first,
            "<?XML version=\"1.0\" Encoding=\"WINDOWS-1250\" parser=\"rvXML\"?>\r\n"
            "<a>1</a>\r\n");
  // The declaration was appended last and is recognised although its name is in capitals; saving
  // moves the node itself, so the pointer stays good.
  EXPECT_EQ(doc.NodeByIndex(0), decl);
  // The empty element named xml is still in the tree, though nothing is written for it.
  EXPECT_EQ(doc.Count(), 3);
  EXPECT_EQ(Save(doc), first) << "a second save adds nothing";
  EXPECT_EQ(doc.Count(), 3);

  doc.SetUnicode(true);
  Save(doc);
  EXPECT_EQ(Show(decl->Attr.AttrValueDf(u"encoding", u"")), "UTF-16");
  // The encoding attribute is found without regard to case and changed in place, so parser is the
  // only attribute added to version and Encoding.
  EXPECT_EQ(decl->Attr.Count(), 3);
}

TEST_F(rvXMLWrite, ByteDataAndRawData) {
  TrvXML doc(true);
  TrvXMLNode* b = doc.Append(u"b", nByteData);
  b->ByteStream = {0x00, 0x3C, 0xFF};
  b->Attr.Append(u"k", u"v");
  TrvXMLNode* raw = doc.Append(u"r", nOutputXMLRawData);
  raw->ByteStream = {'<', 'x'};
  const std::string bytes = Save(doc, true);
  // Byte data is preceded by its length in four bytes, lowest first, and the bytes follow as they
  // are, even between 16-bit tags. The raw kind carries no length. The explicit 7 is needed
  // because the literal holds zero bytes.
  EXPECT_EQ(bytes, Utf16Bytes(u"<&b k=\"v\">") + std::string("\x03\x00\x00\x00\x00\x3C\xFF", 7) +
                       Utf16Bytes(u"</b><r>") + "<x" + Utf16Bytes(u"</r>"));

  // 8-bit documents carry the bytes the same way.
  doc.SetUnicode(false);
  EXPECT_EQ(Save(doc), "<&b k=\"v\">" + std::string("\x03\x00\x00\x00\x00\x3C\xFF", 7) + "</b><r><x</r>");
}

TEST_F(rvXMLWrite, SaveCallbackWritesInPlace) {
  TrvXML doc(true);
  doc.SetUnicode(false);
  doc.Append(u"x", u"1");
  TrvXMLNode* b = doc.Append(u"b", nByteData);
  TrvXMLNode* r = doc.Append(u"r", nOutputXMLRawData);
  TrvXMLNode* filled = doc.Append(u"f", nByteData);
  // This node has bytes of its own, which are written without asking the callback; that is why
  // seen ends up with b and r alone.
  filled->ByteStream = {'!'};
  std::vector<TrvXMLNode*> seen;
  const TrvXMLOnSaveNodeData cb = [&](TrvXMLNode& node, std::ostream& s) {
    seen.push_back(&node);
    // For byte data the callback supplies the four length bytes itself, and the writer adds none.
    if (node.NodeType == nByteData) s.write("\x02\x00\x00\x00", 4);
    s << "ab";
    s.put('c');
  };
  const std::string expected = "<x>1</x><&b>" + std::string("\x02\x00\x00\x00", 4) +
                               "abc</b><r>abc</r><&f>" + std::string("\x01\x00\x00\x00", 4) + "!</f>";
  EXPECT_EQ(Save(doc, false, cb), expected);
  EXPECT_EQ(seen, (std::vector<TrvXMLNode*>{b, r}));

  // Built in memory, the callback's bytes land in the same place.
  doc.SetUnicode(true);
  const std::u16string text = doc.SaveToString(true, cb);
  std::string asBytes;
  for (char16_t c : text) {
    // Splits each code unit low byte first, to match the little-endian bytes from Utf16Bytes.
    asBytes += static_cast<char>(c & 0xFF);
    asBytes += static_cast<char>(c >> 8);
  }
  // The inserted bytes come to 4 + 3 + 3 + 4 + 1 = 15. After the first abc the count is odd, so
  // the tags that follow straddle two code units until the second abc evens it out.
  const std::string expected16 = Utf16Bytes(u"<x>1</x><&b>") + std::string("\x02\x00\x00\x00", 4) + "abc" +
                                 Utf16Bytes(u"</b><r>") + "abc" + Utf16Bytes(u"</r><&f>") +
                                 std::string("\x01\x00\x00\x00", 4) + "!" + Utf16Bytes(u"</f>");
  // An odd number of bytes ends in a code unit padded with a zero byte.
  EXPECT_EQ(asBytes, expected16 + std::string(1, '\0'));
}

TEST_F(rvXMLWrite, StreamWritesStartAtItsPosition) {
  TrvXML doc(true);
  doc.SetUnicode(false);
  doc.Append(u"a", u"1");
  std::ostringstream out;
  out << "head:";
  doc.SaveToStream(out);
  EXPECT_EQ(out.str(), "head:<a>1</a>");

  std::ostringstream failing;
  // A stream that has already failed must raise an error, or the output would be lost without
  // notice.
  failing.setstate(std::ios::badbit);
  EXPECT_THROW(doc.SaveToStream(failing), std::system_error);
}

class rvXMLWriteFile : public rvXMLWrite {
 protected:
  void SetUp() override {
    rvXMLWrite::SetUp();
    // The name of the running test is part of the folder name, so the tests of this fixture do not
    // share a folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("rvxml_write_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run may have left. The folder is not created here, because one test
    // relies on saving to create it.
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code keeps a failed clean-up from throwing.
    std::filesystem::remove_all(dir_, ec);
    rvXMLWrite::TearDown();
  }
  static std::string ReadAll(const std::filesystem::path& p) {
    // Binary mode keeps \r\n as two characters on platforms that would translate it.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
};

TEST_F(rvXMLWriteFile, BothFileSavesCreateFoldersAndMatchTheStream) {
  TrvXML doc;
  doc.Append(u"a", u"ą");
  const std::string expected = Save(doc);
  const auto plain = dir_ / "x" / "y" / "plain.xml";
  const auto buffered = dir_ / "z" / std::filesystem::path(u"bufferedą.xml");
  doc.SaveToFile(plain.u16string());
  doc.SaveToFile_Buffered(buffered.u16string());
  EXPECT_EQ(ReadAll(plain), expected);
  EXPECT_EQ(ReadAll(buffered), expected);

  // Index 0 holds the declaration that saving added, so this removes the element. The new text is
  // shorter, which would show old bytes left at the end of the file.
  doc.Delete(1);
  doc.SaveToFile(plain.u16string());
  EXPECT_EQ(ReadAll(plain), Save(doc)) << "an existing file is replaced";
}

TEST_F(rvXMLWriteFile, FileErrorsReachTheCaller) {
  std::filesystem::create_directories(dir_);
  // A plain file stands where a folder is needed, so neither the folder nor the document inside it
  // can be created.
  std::ofstream(dir_ / "file") << "x";
  TrvXML doc;
  doc.Append(u"a", u"1");
  const auto inside = (dir_ / "file" / "doc.xml").u16string();
  EXPECT_THROW(doc.SaveToFile(inside), std::system_error);
  EXPECT_THROW(doc.SaveToFile_Buffered(inside), std::system_error);
  EXPECT_THROW(doc.SaveToFile(dir_.u16string()), std::system_error) << "a folder is no file";
}

TEST_F(rvXMLWrite, DeepTreesAndLargeOutputsWriteWhole) {
  // A writer that used one call frame per level would need 100000 of them here.
  constexpr int kDeep = 100000;
  for (bool unicode : {true, false}) {
    TrvXML doc(true);
    doc.SetUnicode(unicode);
    TrvXMLNode* n = doc.MainNode();
    for (int i = 0; i < kDeep; ++i) n = n->Append(u"d");
    n->SetValue(u"ż");
    std::string streamed;
    std::u16string inMemory;
    rvxml_test::RunOnSmallStack([&] {
      streamed = Save(doc);
      inMemory = doc.SaveToString();
    });
    std::string expected;
    // Each level costs three characters to open and four to close, so the 16-bit output is 2 +
    // 100000 * 14 + 2 = 1400004 bytes and the 8-bit output 700001.
    std::string open = unicode ? Utf16Bytes(u"<d>") : "<d>";
    std::string close = unicode ? Utf16Bytes(u"</d>") : "</d>";
    if (unicode) expected = "\xFF\xFE";
    for (int i = 0; i < kDeep; ++i) expected += open;
    expected += unicode ? Utf16Bytes(u"ż") : "\xBF";
    for (int i = 0; i < kDeep; ++i) expected += close;
    // The comparison is made inside EXPECT_TRUE because EXPECT_EQ would print both texts in full
    // on a mismatch.
    EXPECT_TRUE(streamed == expected) << "unicode " << unicode << ": " << streamed.size() << " bytes, expected "
                                      << expected.size();
    if (unicode) {
      EXPECT_EQ(Utf16Bytes(inMemory), expected);
    }
  }
}

}  // namespace
