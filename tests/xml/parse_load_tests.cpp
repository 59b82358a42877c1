// The reader: tree shapes, end-tag rules and repair, code pages, sources, the
// declaration-only load and the per-node callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/xml/parse_support.h"
#include "xml/rvXML.h"
#include "xml/rvXML_text.h"
#include "tests/support/folder_testu.h"

using parse_test::Load;
using parse_test::Picture;
using parse_test::Utf16Bytes;

namespace {

// The two options come last with defaults, so most rows stop after the tree. A row that sets
// allowNoEndTag has to spell out trimData as well, hence the "true, true" endings.
struct ParseCase {
  std::u16string input;
  bool ok;
  std::string tree;
  bool trimData = true;
  bool allowNoEndTag = false;
};

// Each case gets a fresh document, and the tree is compared even when the load is expected to
// fail, so the rows also fix what a failed load leaves behind. The options must be set before
// Load, which reads by them.
void RunCases(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(rvxml::ToUtf8(c.input) + (c.trimData ? "" : " [no trim]") +
                 (c.allowNoEndTag ? " [no end tag allowed]" : ""));
    TrvXML doc;
    doc.SetTrimData(c.trimData);
    doc.AllowNoEndTag = c.allowNoEndTag;
    EXPECT_EQ(c.ok, Load(doc, c.input));
    EXPECT_EQ(c.tree, Picture(doc));
  }
}

// In the expected pictures attributes stand in braces, the text in quotes after "=", CDATA in
// square brackets and children in parentheses. Text of the document itself, outside every element,
// shows as text="...".
TEST(ParseTree, ShapesOfItemsValuesAndAttributes) {
  // Each piece of text is trimmed before it is joined to the value, so "x<a></a> y " gives "xy".
  // At the top level "</>" ends the reading with success, which is why "</><a/>" leaves an empty
  // tree.
  RunCases({
      // Text after an end tag goes to the parent; after a self-closing tag, to that tag.
      {u"<a>x<b></b>y</a>", true, R"(a="xy"(b))"},
      {u"<a>x<b/>y</a>", true, R"(a="x"(b="y"))"},
      {u"<a> x </a>", true, R"(a="x")"},
      {u"<a> x </a>", true, R"(a=" x ")", false},
      {u"<a><b><c>1</c></b><d/></a>", true, R"(a(b(c="1") d))"},
      {u"x<a></a> y ", true, R"(text="xy" a)"},
      // Attributes: blanks around "=", either quote closes, bare words, quoted literals.
      {u"<a x = \"1\"  y='2'>", true, "a{x=1,y=2}"},
      {u"<a x='1\" y=\"2'/>", true, "a{x=1,y=2}"},
      {u"<a k=\"v &amp; w\"/>", true, "a{k=v &amp; w}"},
      {u"<!DOCTYPE html \"-//lit\">", true, "!DOCTYPE{html=,=-//lit}"},
      {u"<a b/>", true, "a{b/=}"},
      // Declarations, comments, several top-level items.
      {u"<?xml encoding=\"UTF-16\" parser=\"p\"?>\r\n<!--  c &amp; d  -->\r\n<a>1</a>\r\n<b>2</b>", true,
       R"(?xml{encoding=UTF-16,parser=p} #="c &amp; d" a="1" b="2")"},
      {u"<?xml a=\"1\"?>tail<b/>", true, R"(?xml{a=1}="tail" b)"},
      {u"<a><!-- c -->x</a>", true, R"(a="x"(#="c"))"},
      // CDATA belongs to the enclosing element; the last one wins.
      {u"<a><![CDATA[p]]><![CDATA[q]]></a>", true, "a[q]"},
      {u"<a><![cdata[<x> & ]]>1</a>", true, R"(a="1"[<x> & ])"},
      // End tags: any case, blanks before ">", "</>" closes whatever is open.
      {u"<A>1</a><b/>", true, R"(A="1" b)"},
      {u"<żółw>1</ŻÓŁW><b/>", true, R"(żółw="1" b)"},
      {u"<a>1</a ><b/>", true, R"(a="1" b)"},
      {u"<a><b>1</></><c/>", true, R"(a(b="1") c)"},
      {u"</><a/>", true, ""},
      // The input may end anywhere inside an element.
      {u"<a><b>x", true, R"(a(b="x"))"},
      {u"<a x=\"1\"", true, "a{x=1}"},
  });
}

// An element enters the tree only once its start tag has been read to the end. In
// "<a><b/><c/x</a>" the tag of c breaks off, so a(b) remains and c leaves no trace.
TEST(ParseTree, ErrorsKeepTheNodesCompletedBefore) {
  // The rows ending in "true, true" allow missing end tags: the repair still reshapes the tree,
  // but it does not turn the failure into success. In "<a><b></x><c/>" the unclosed a hands b to
  // the top level, giving "a b" and false.
  RunCases({
      {u"<a><b/><c/x</a>", false, "a(b)"},
      {u"<z/><a x=\"1\" / >", false, "z"},
      {u"<a><b x=1/></a>", false, "a"},
      {u"<a><b x=\"1></a>", false, "a"},
      {u"<z/><?xml a=\"1\" ? >", false, "z"},
      {u"<a>x<", false, R"(a="x")"},
      // A short comment at the end loads, with or without what follows; other
      // "<!" items still need seven characters.
      {u"<a><!--x-->", true, R"(a(#="x"))"},
      {u"<a><!--x--> ", true, R"(a(#="x"))"},
      {u"<a><!x>", false, "a"},
      // End tags that close nothing.
      {u"<a></b><c/>", false, "a"},
      {u"</a><c/>", false, ""},
      {u"<a>1</a x><c/>", false, R"(a="1")"},
      {u"<a>1</a", false, R"(a="1")"},
      {u"<a><b></a><c/>", false, "a(b)"},
      {u"<a><b></x><c/>", false, "a b", true, true},
      // A stray end tag that found its element is settled; a later error stays an error.
      {u"<a><b><a><c></a><d/x", false, "a b(a(c))", true, true},
  });
}

// An element without its end tag gives its children to its own parent, where they follow it. In
// "<p><br><i>t</i></p>" br is never closed, so i becomes its sibling. In "<a><b><c>" b leaves a,
// but c stays in b, since only one level moves.
TEST(ParseTree, MissingEndTagsAreRepairedWhenAllowed) {
  RunCases({
      {u"<a><b></a><c/>", true, "a(b) c", true, true},
      {u"<p><br><i>t</i></p>", true, R"(p(br i="t"))", true, true},
      // One level moves per pass; moved children are repaired in their turn.
      {u"<r><a><b><c></c></b></r>", true, "r(a b(c))", true, true},
      {u"<a><b><c>", true, "a b(c)", true, true},
      // Repaired after a failed load too.
      {u"<a><b><c/x", false, "a b", true, true},
  });

  // The repair does not pretend that an end tag was there: the load succeeds, yet b still reports
  // that it had none.
  TrvXML doc;
  doc.AllowNoEndTag = true;
  ASSERT_TRUE(Load(doc, u"<a><b></a>"));
  const TrvXMLNode* a = doc.NodeByIndex(0);
  EXPECT_TRUE(a->HasEndTag);
  EXPECT_FALSE(a->NodeByIndex(0)->HasEndTag);
}

// The flag records that an end tag was seen, not that the element is well formed. The self-closed
// b has none, c is closed by "</C>" in the other case, and a and d simply run into the end of the
// input.
TEST(ParseTree, EndTagFlagTellsWhetherTheElementWasClosed) {
  TrvXML doc;
  ASSERT_TRUE(Load(doc, u"<a><b/><c></C><d>"));
  const TrvXMLNode& a = *doc.NodeByIndex(0);
  EXPECT_FALSE(a.HasEndTag);
  EXPECT_FALSE(a.NodeByIndex(0)->HasEndTag);
  EXPECT_TRUE(a.NodeByIndex(1)->HasEndTag);
  EXPECT_FALSE(a.NodeByIndex(2)->HasEndTag);
}

// Loading removes the old children and the root's old text but leaves the root's CData, so a
// document used twice can carry CDATA from before.
TEST(ParseTree, LoadEmptiesTheTreeButKeepsTheRootsCData) {
  TrvXML doc;
  doc.Append(u"old");
  doc.MainNode()->ValueRAW = u"old text";
  doc.MainNode()->CData = u"kept";
  ASSERT_TRUE(Load(doc, u"<a/>"));
  EXPECT_EQ("a [kept]", Picture(doc));
}

// ---- Code pages -----------------------------------------------------------------

struct EncodingCase {
  // Raw bytes as they would stand in a file, so escapes such as \xA5 are single bytes and not
  // characters.
  std::string bytes;
  unsigned systemCodePage;
  std::u16string value;  // of the element "a"
};

class ParseEncoding : public ::testing::Test {
 protected:
  // The code page is set outside any document and would carry over to later tests, so it goes back
  // to 0 after each one.
  void TearDown() override { rvxml::SetSystemAnsiCodePage(0); }
};

TEST_F(ParseEncoding, EightBitInputIsDecodedByTheDeclarationOrTheSystemCodePage) {
  // The byte A5 is a different letter in each code page: Ą in 1250, ¥ in 1252, Ґ in 1251. The
  // value therefore shows which page was used. In the last row the two UTF-8 bytes of Ą come out
  // as two characters of page 1250, because the declaration follows a comment.
  const std::vector<EncodingCase> cases = {
      {"<a>\xA5</a>", 1250, u"Ą"},
      {"<a>\xA5</a>", 1252, u"¥"},
      {"<?xml encoding=\"windows-1251\"?><a>\xA5</a>", 1250, u"Ґ"},
      {"<?xml encoding=\"utf-8\"?>\r\n<a>\xC4\x84</a>", 1250, u"Ą"},
      {"<?XML ENCODING='Utf-8'?><a>\xC4\x84</a>", 1250, u"Ą"},
      // What the writer puts into 8-bit files names no code page of its own.
      {"<?xml encoding=\"WINDOWS-1250\"?><a>\xA5</a>", 1252, u"¥"},
      {"<?xml encoding=\"ISO-8859-2\"?><a>\xA5</a>", 1252, u"¥"},
      // Only a declaration that comes first counts.
      {"<!-- x --><?xml encoding=\"utf-8\"?><a>\xC4\x84</a>", 1250, u"Ä„"},
  };
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.bytes + " with code page " + std::to_string(c.systemCodePage));
    rvxml::SetSystemAnsiCodePage(c.systemCodePage);
    TrvXML doc;
    // Starts from false so that the check after the load proves that loading set the flag, even
    // for 8-bit input.
    doc.SetUnicode(false);
    ASSERT_TRUE(doc.LoadFromBuffer(c.bytes.data(), c.bytes.size()));
    EXPECT_TRUE(doc.Unicode());
    const TrvXMLNode* a = doc.NodeByName(u"a", false);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(rvxml::ToUtf8(c.value), rvxml::ToUtf8(a->ValueRAW));
  }
}

// The encoding applies to the declaration that names it: its own attribute v is decoded by 1251 to
// Ґ, where the system page 1250 would give Ą. The callback sees it once and already decoded,
// although the reader needs the encoding before it can decode.
TEST_F(ParseEncoding, DeclarationIsReadOnceAndCallbackSeesDecodedNodes) {
  rvxml::SetSystemAnsiCodePage(1250);
  const std::string bytes = "<?xml encoding=\"windows-1251\" v=\"\xA5\"?><a>\xA5</a>";
  std::vector<std::string> seen;
  TrvXML doc;
  ASSERT_TRUE(doc.LoadFromBuffer(bytes.data(), bytes.size(), false,
                                 [&](TrvXMLNode& n, bool&, bool&) { seen.push_back(Picture(n)); }));
  EXPECT_EQ((std::vector<std::string>{"?xml{encoding=windows-1251,v=Ґ}", R"(a="Ґ")"}), seen);
  EXPECT_EQ(R"(?xml{encoding=windows-1251,v=Ґ} a="Ґ")", Picture(doc));
}

TEST_F(ParseEncoding, Utf16InputWithMarkOrForced) {
  // The declaration names an 8-bit code page on purpose: UTF-16 input must ignore it, or Ą and ż
  // would not survive.
  const std::u16string text = u"<?xml encoding=\"windows-1251\"?><a>Ąż</a>";
  TrvXML doc;
  doc.SetUnicode(false);
  // Utf16Bytes puts the byte order mark in front unless its second argument is false.
  const std::string marked = Utf16Bytes(text);
  ASSERT_TRUE(doc.LoadFromBuffer(marked.data(), marked.size()));
  EXPECT_TRUE(doc.Unicode());
  EXPECT_EQ(R"(?xml{encoding=windows-1251} a="Ąż")", Picture(doc));

  // A last odd byte is dropped.
  const std::string forced = Utf16Bytes(text, false) + "<";
  // These bytes carry no mark, so the third argument has to say that they are UTF-16.
  ASSERT_TRUE(doc.LoadFromBuffer(forced.data(), forced.size(), true));
  EXPECT_EQ(R"(?xml{encoding=windows-1251} a="Ąż")", Picture(doc));

  // A string with a leading U+FEFF needs no forcing.
  ASSERT_TRUE(doc.LoadFromString(u"\uFEFF<a>Ą</a>"));
  EXPECT_EQ(R"(a="Ą")", Picture(doc));
}

// ---- Byte data ------------------------------------------------------------------

std::string ByteDataElement(const std::string& payload) {
  // Byte data follows the ">" of its tag directly: a four-byte length, low byte first, and then
  // the payload. Four bytes of payload give 04 00 00 00.
  std::string out = Utf16Bytes(u"<&bin k=\"1\">", false);
  // The length counts bytes, not UTF-16 units, which is what allows an odd payload.
  const auto n = static_cast<std::uint32_t>(payload.size());
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
  return out + payload;
}

TEST(ParseByteData, LengthAndBytesAreTakenRaw) {
  // The first payload begins with the two bytes of a UTF-16 "<", so a reader that scanned the data
  // as text would take it for a tag. Its length is passed explicitly because the null byte would
  // otherwise end the string.
  struct Case {
    std::string payload;
    const char* tree;
  };
  // The odd length leaves the rest of the text at odd byte offsets; it is read on from there.
  const std::vector<Case> cases = {
      {std::string("<\0\xFF\x01", 4), "&bin{k=1}(c) d"},
      {"A", "&bin{k=1}(c) d"},
      {"", "&bin{k=1}(c) d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("payload of " + std::to_string(c.payload.size()) + " bytes");
    // The end tag is "</bin>" without the "&", and the element may hold children after its data.
    const std::string bytes = "\xFF\xFE" + ByteDataElement(c.payload) + Utf16Bytes(u"<c/></bin><d/>\r\n", false);
    TrvXML doc;
    ASSERT_TRUE(doc.LoadFromBuffer(bytes.data(), bytes.size()));
    EXPECT_EQ(c.tree, Picture(doc));
    const TrvXMLNode& bin = *doc.NodeByIndex(0);
    EXPECT_EQ(nByteData, bin.NodeType);
    // The projection is needed where char is signed: FF would be -1 there and never equal the 255
    // in the byte stream.
    EXPECT_TRUE(std::ranges::equal(c.payload, bin.ByteStream, {}, [](char ch) { return static_cast<std::uint8_t>(ch); }));
    EXPECT_TRUE(bin.HasEndTag);
  }
}

TEST(ParseByteData, DataRunningPastTheEndEndsTheInput) {
  // The first tail promises five bytes but only four follow, "abc" and the null that closes the
  // literal. The second has two of the four length bytes. Both count as the end of the input and
  // not as an error, so the load succeeds and the node stays, empty.
  for (const std::string& tail : {std::string("\x05\0\0\0abc", 8), std::string("\x01\0", 2)}) {
    const std::string bytes = "\xFF\xFE" + Utf16Bytes(u"<a/><&bin>", false) + tail;
    TrvXML doc;
    EXPECT_TRUE(doc.LoadFromBuffer(bytes.data(), bytes.size()));
    EXPECT_EQ("a &bin", Picture(doc));
    EXPECT_TRUE(doc.NodeByIndex(1)->ByteStream.empty());
  }
}

// ---- Sources --------------------------------------------------------------------

class ParseSource : public ::testing::Test {
 protected:
  // The document starts with a node "old", so a test can tell a tree left alone from one that was
  // emptied.
  void SetUp() override {
    folder_ = FolderTestu("rvxml_parse_");
    doc_.Append(u"old");
  }
  void TearDown() override {
    // With an error code remove_all does not throw, so a failed cleanup cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  // The stream is a temporary and closes at the end of its statement, so the bytes are on file
  // before the path is handed out.
  std::u16string WriteFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.u16string();
  }

  std::filesystem::path folder_;
  TrvXML doc_;
};

TEST_F(ParseSource, FilesAreReadWhole) {
  const std::u16string path = WriteFile("doc.xml", Utf16Bytes(u"<a>1</a>"));
  ASSERT_TRUE(doc_.LoadFromFile(path));
  EXPECT_EQ(R"(a="1")", Picture(doc_));
  // Cleared in between so that the second check cannot pass on what the first load left.
  doc_.Clear();
  ASSERT_TRUE(doc_.LoadFromFile_Buffered(path));
  EXPECT_EQ(R"(a="1")", Picture(doc_));
}

// A source with no bytes fails before the tree is touched, unlike the single byte in the next
// test, which empties it.
TEST_F(ParseSource, NothingToReadLeavesTheTree) {
  const std::u16string missing = (folder_ / "missing.xml").u16string();
  const std::u16string empty = WriteFile("empty.xml", "");
  EXPECT_FALSE(doc_.LoadFromFile(missing));
  EXPECT_FALSE(doc_.LoadFromFile_Buffered(missing));
  EXPECT_FALSE(doc_.LoadFromFile(empty));
  EXPECT_FALSE(doc_.LoadFromFile_Buffered(empty));
  std::istringstream drained("<a/>");
  // Reading starts at the stream's position, so one that stands at its end counts as empty
  // although it holds text.
  drained.seekg(0, std::ios::end);
  EXPECT_FALSE(doc_.LoadFromStream(drained));
  EXPECT_FALSE(doc_.LoadFromString(u""));
  EXPECT_EQ("old", Picture(doc_));
  EXPECT_EQ(nullptr, doc_.LoadInfoFromFile(missing));
  EXPECT_EQ("old", Picture(doc_));
}

// One byte is enough to start a load, so the tree is emptied, but too little to hold any item. The
// load fails and the Unicode flag keeps its value.
TEST_F(ParseSource, OneByteEmptiesTheTree) {
  doc_.SetUnicode(false);
  std::istringstream one("<");
  EXPECT_FALSE(doc_.LoadFromStream(one));
  EXPECT_EQ("", Picture(doc_));
  EXPECT_FALSE(doc_.Unicode());

  doc_.Append(u"old");
  EXPECT_FALSE(doc_.LoadFromFile(WriteFile("one.xml", "<")));
  EXPECT_EQ("", Picture(doc_));
}

TEST_F(ParseSource, StreamIsReadFromItsPosition) {
  std::istringstream in("junk<a>1</a>");
  // Skips the four letters of "junk", which would otherwise be read as text of the document.
  in.seekg(4);
  ASSERT_TRUE(doc_.LoadFromStream(in));
  EXPECT_EQ(R"(a="1")", Picture(doc_));
}

TEST_F(ParseSource, FileErrorsReachTheCaller) {
  // A folder exists but cannot be read as a file. That is thrown, while a missing file only
  // returns false, so callers have to handle both.
  EXPECT_THROW(doc_.LoadFromFile(folder_.u16string()), std::system_error);
  EXPECT_THROW(doc_.LoadFromFile_Buffered(folder_.u16string()), std::system_error);
}

// ---- Declaration only -----------------------------------------------------------

TEST(ParseInfo, OnlyTheFirstItemIsReadAndMustBeTheDeclaration) {
  struct Case {
    std::u16string input;
    bool ok;
    const char* tree;
  };
  const std::vector<Case> cases = {
      {u"<?xml encoding=\"UTF-16\"?>\r\n<a>1</a>", true, "?xml{encoding=UTF-16}"},
      {u"<?XML a=\"1\"?>", true, "?XML{a=1}"},
      {u"<!-- c --><?xml?><a/>", false, "#=\"c\""},
      {u"<xml a=\"1\"><b/></xml>", false, "xml{a=1}"},
      {u"<![CDATA[x]]><?xml?>", false, " [x]"},
      {u"<?xml a=\"1? >", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rvxml::ToUtf8(c.input));
    TrvXML doc;
    // The last argument asks for the declaration only; the empty braces stand for no callback.
    EXPECT_EQ(c.ok, doc.LoadFromString(c.input, true, {}, true));
    EXPECT_EQ(c.tree, Picture(doc));
  }
}

// Each result is checked before the next load, because loading empties the tree that it was read
// into.
TEST_F(ParseEncoding, LoadInfoFromEachSource) {
  rvxml::SetSystemAnsiCodePage(1250);
  TrvXML doc;
  const TrvXMLNode* info = doc.LoadInfoFromString(u"<?xml encoding=\"UTF-16\"?><a/>");
  ASSERT_NE(nullptr, info);
  EXPECT_EQ(u"UTF-16", info->Attr.AttrValueDf(u"encoding", u""));
  // One node shows that reading stopped after the declaration and never reached a.
  EXPECT_EQ(1, doc.Count());

  // A declaration in 8-bit input is decoded by the system code page too, so A5 arrives as Ą under
  // 1250.
  std::istringstream in("<?xml encoding=\"WINDOWS-1250\" n=\"\xA5\"?>\r\n<a/>");
  info = doc.LoadInfoFromStream(in);
  ASSERT_NE(nullptr, info);
  EXPECT_EQ(u"Ą", info->Attr.AttrValueDf(u"n", u""));

  std::istringstream comment("<!-- c --><?xml?>");
  EXPECT_EQ(nullptr, doc.LoadInfoFromStream(comment));
  EXPECT_EQ(nullptr, doc.LoadInfoFromString(u"<a/>"));
}

// ---- Callback -------------------------------------------------------------------

struct Recorder {
  std::string skip;   // name of a node to skip
  std::string abort;  // name of a node at which to abort
  std::vector<std::string> seen;

  // The callback holds a pointer to the recorder, so the recorder must live as long as the load
  // that uses it. Both flags are written on every call; an empty skip or abort matches no named
  // node.
  TrvXMLOnParseNode Callback() {
    return [this](TrvXMLNode& n, bool& skipIt, bool& abortIt) {
      const std::string name = rvxml::ToUtf8(n.Name);
      seen.push_back(name);
      skipIt = name == skip;
      abortIt = name == abort;
    };
  }
};

// A node is reported once it is complete, hence children first. Skipping drops it with everything
// under it, but its children have been reported by then: with skip "a" the list still has b while
// the tree is r(c) d. With skip and abort both on b, the node is dropped and reading stops as
// well.
TEST(ParseCallback, ChildrenAreReportedBeforeParentsAndMaySkipOrAbort) {
  const std::u16string input = u"<r><a><b/></a><c/></r><d/>";
  struct Case {
    std::string skip, abort;
    bool ok;
    std::vector<std::string> seen;
    std::string tree;
  };
  const std::vector<Case> cases = {
      {"", "", true, {"b", "a", "c", "r", "d"}, "r(a(b) c) d"},
      {"a", "", true, {"b", "a", "c", "r", "d"}, "r(c) d"},
      {"r", "", true, {"b", "a", "c", "r", "d"}, "d"},
      // Aborting stops the reading and the reports; what was read stays in place.
      {"", "b", false, {"b"}, "r(a(b))"},
      {"", "r", false, {"b", "a", "c", "r"}, "r(a(b) c)"},
      {"b", "b", false, {"b"}, "r(a)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("skip " + c.skip + ", abort " + c.abort);
    Recorder rec{c.skip, c.abort, {}};
    TrvXML doc;
    EXPECT_EQ(c.ok, doc.LoadFromString(input, true, rec.Callback()));
    EXPECT_EQ(c.seen, rec.seen);
    EXPECT_EQ(c.tree, Picture(doc));
  }
}

// The tag of c breaks at the unquoted value, so c is never reported. The elements still open, a
// and then r, are reported from the inside out, after b, which was already complete.
TEST(ParseCallback, FailingLoadReportsTheOpenElementsOnTheWayOut) {
  Recorder rec;
  TrvXML doc;
  EXPECT_FALSE(doc.LoadFromString(u"<r><a><b/><c x=1></a></r>", true, rec.Callback()));
  EXPECT_EQ((std::vector<std::string>{"b", "a", "r"}), rec.seen);
  EXPECT_EQ("r(a(b))", Picture(doc));
}

// Stopping at i leaves j unread and both p and br unclosed. The repair moves br out of p to the
// top level and leaves i in br, the same single level as after a complete load.
TEST(ParseCallback, AbortedLoadIsStillRepaired) {
  Recorder rec{"", "i", {}};
  TrvXML doc;
  doc.AllowNoEndTag = true;
  EXPECT_FALSE(doc.LoadFromString(u"<p><br><i/><j/></p>", true, rec.Callback()));
  EXPECT_EQ("p br(i)", Picture(doc));
}

// The streamed load tells every node down to the depth asked where it goes:
// "parent/depth:name", the main node's name being empty. Skipping at a depth
// keeps the document as small as one such part; a failing load reports the open
// elements on its way out.
TEST(ParseCallback, StreamedLoadReportsParentAndDepth) {
  struct Case {
    std::string input;
    std::size_t reportDepth;
    std::size_t skipDepth;  // 0: none
    bool ok;
    std::vector<std::string> seen;
    std::string tree;
  };
  // A report depth of 9 lies below every node here, so all are reported. With 2, b at depth 3 goes
  // unreported but stays in the tree. Skipping at 2 drops a and c once they are complete, leaving
  // "r d"; depths start at 1, so 0 skips nothing.
  const std::vector<Case> cases = {
      {"<r><a><b/></a><c>x</c></r><d/>", 9, 0, true, {"a/3:b", "r/2:a", "r/2:c", "/1:r", "/1:d"}, "r(a(b) c=\"x\") d"},
      {"<r><a><b/></a><c>x</c></r><d/>", 2, 0, true, {"r/2:a", "r/2:c", "/1:r", "/1:d"}, "r(a(b) c=\"x\") d"},
      {"<r><a><b/></a><c>x</c></r><d/>", 2, 2, true, {"r/2:a", "r/2:c", "/1:r", "/1:d"}, "r d"},
      {"<r><a><b/><c x=1></a></r>", 9, 2, false, {"a/3:b", "r/2:a", "/1:r"}, "r"},
      {"<r><a><b/><c x=1></a></r>", 9, 3, false, {"a/3:b", "r/2:a", "/1:r"}, "r(a)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input + ", report depth " + std::to_string(c.reportDepth) + ", skip depth " +
                 std::to_string(c.skipDepth));
    std::vector<std::string> seen;
    TrvXML doc;
    const bool ok = doc.LoadFromBuffer_Streamed(
        c.input.data(), c.input.size(), c.reportDepth,
        [&](const TrvXMLNode& parent, std::size_t depth, TrvXMLNode& n, bool& skip, bool&) {
          seen.push_back(rvxml::ToUtf8(parent.Name) + "/" + std::to_string(depth) + ":" + rvxml::ToUtf8(n.Name));
          skip = depth == c.skipDepth;
        });
    EXPECT_EQ(c.ok, ok);
    EXPECT_EQ(c.seen, seen);
    EXPECT_EQ(c.tree, Picture(doc));
  }
}

// Skipping removes the declaration from the tree, so the load has none to offer and fails although
// the input is sound. The name reported is "xml", without the question mark that Picture shows.
TEST(ParseCallback, SkippedDeclarationFailsTheInfoLoad) {
  Recorder rec{"xml", "", {}};
  TrvXML doc;
  EXPECT_FALSE(doc.LoadFromString(u"<?xml a=\"1\"?><a/>", true, rec.Callback(), true));
  EXPECT_EQ((std::vector<std::string>{"xml"}), rec.seen);
}

}  // namespace
