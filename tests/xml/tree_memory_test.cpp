// Where the nodes of a tree live: a document's arena, freed at once, versus nodes
// made on their own; moving subtrees between the two must never leave a node
// pointing into memory that goes away.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/xml/tree_test_util.h"

namespace {

using rvxml_test::ChildNames;
using rvxml_test::Show;

std::unique_ptr<TrvXMLNode> Subtree() {
  auto n = std::make_unique<TrvXMLNode>(u"sub");
  n->Attr.Append(u"k", u"a value long enough to leave the string's own buffer");
  n->Append(u"x", u"1")->Append(u"deep", u"a long text, also outside the small buffer");
  n->Append(u"y");
  return n;
}

void ExpectSubtree(const TrvXMLNode& n) {
  EXPECT_EQ(Show(n.Name), "sub");
  ASSERT_EQ(n.Attr.Count(), 1);
  EXPECT_EQ(Show(n.Attr.AttrByIndex(0)->Value()), "a value long enough to leave the string's own buffer");
  EXPECT_EQ(ChildNames(n), "x y");
  ASSERT_EQ(n.NodeByIndex(0)->Count(), 1);
  EXPECT_EQ(Show(n.NodeByIndex(0)->NodeByIndex(0)->Value()), "a long text, also outside the small buffer");
}

// Every hand-over between a document and the heap, each followed by the end of
// the side it came from; the sanitizer build reports any node left behind.
TEST(rvXMLMemory, SubtreesOutliveTheMemoryTheyCameFrom) {
  auto doc = std::make_unique<TrvXML>();
  TrvXMLNode* added = doc->Add(Subtree());  // heap -> document: copied in
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added, doc->NodeByIndex(0));
  ExpectSubtree(*added);
  TrvXMLNode* inserted = doc->MainNode()->Insert(0, Subtree());
  EXPECT_EQ(inserted, doc->NodeByIndex(0));

  std::unique_ptr<TrvXMLNode> out = doc->MainNode()->Extract(1);  // document -> heap: a copy
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(doc->Count(), 1);
  TrvXML other;
  other.Add(doc->MainNode()->Extract(0));  // document -> document
  doc.reset();
  ExpectSubtree(*out);
  ExpectSubtree(*other.NodeByIndex(0));

  TrvXMLNode heap(u"h");
  heap.Assign(*other.NodeByIndex(0));  // a heap node copying from a document
  other.Clear();
  EXPECT_EQ(other.Count(), 0);
  heap.Name = u"sub";
  ExpectSubtree(heap);

  TrvXML third;
  third.Append(u"a")->Assign(heap);  // and a document node copying from the heap
  ExpectSubtree(*third.NodeByIndex(0));
}

TEST(rvXMLMemory, LoadAndClearGiveTheArenaBack) {
  TrvXML doc;
  std::u16string text = u"<r>";
  for (int i = 0; i < 2000; ++i) text += u"<item a=\"1\">value of item</item>";
  text += u"</r>";
  ASSERT_TRUE(doc.LoadFromString(text, true));
  EXPECT_GT(doc.MemoryReserved(), 2000 * sizeof(TrvXMLNode));
  doc.Clear();
  EXPECT_EQ(doc.MemoryReserved(), 0u);
  EXPECT_EQ(doc.Count(), 0);
  ASSERT_TRUE(doc.LoadFromString(u"<a>1</a>", true));  // and the document is usable again
  EXPECT_EQ(Show(doc.NodeByIndex(0)->Value()), "1");
}

// The editor keeps its forms in one document for the whole session: removed
// nodes, attributes and outgrown texts must serve the next ones.
TEST(rvXMLMemory, LongEditingReusesFreedBlocks) {
  TrvXML doc;
  TrvXMLNode* form = doc.Append(u"form");
  auto edit = [form](int round) {
    TrvXMLNode* n = form->Append(u"field", u"some text that needs its own block");
    n->Attr.Append(u"id", round);
    n->Append(u"child")->SetValue(u"more text " + std::u16string(static_cast<std::size_t>(round % 40), u'x'));
    n->Attr.Append(u"gone", u"an attribute removed again")->SetValueInt(round);
    n->Attr.DeleteByName(u"gone");
    if (form->Count() > 20) form->Delete(0);
  };
  for (int i = 0; i < 200; ++i) edit(i);
  const std::size_t settled = doc.MemoryReserved();
  for (int i = 200; i < 20000; ++i) edit(i);
  EXPECT_EQ(doc.MemoryReserved(), settled);
  EXPECT_EQ(form->Count(), 20);
}

// A removed element goes with its whole subtree, however wide and deep: a heap
// subtree leaves nothing for the sanitizer to report, and a document's serves
// the same subtree built again.
TEST(rvXMLMemory, RemovedSubtreesAreFreedWhole) {
  auto build = [](TrvXMLNode& n) {
    TrvXMLNode* deep = &n;
    for (int i = 0; i < 2000; ++i) n.Append(u"w", u"a value outside the small buffer");
    for (int i = 0; i < 300; ++i) deep = deep->Append(u"d");
  };
  TrvXMLNode heap(u"h");
  build(*heap.Append(u"sub"));
  heap.Delete(0);
  EXPECT_EQ(heap.Count(), 0);

  TrvXML doc;
  build(*doc.Append(u"sub"));
  doc.Delete(0);
  const std::size_t settled = doc.MemoryReserved();
  for (int round = 0; round < 3; ++round) {
    build(*doc.Append(u"sub"));
    doc.Delete(0);
  }
  EXPECT_EQ(doc.MemoryReserved(), settled);
}

// A parsed document keeps each short name and value once for all the nodes that
// hold it: changing it on one node must leave every other one as it was.
TEST(rvXMLMemory, SharedTextsChangeOnlyWhereChanged) {
  struct Case {
    const char* what;
    std::function<void(TrvXMLNode&)> edit;
    const char* name;
    const char* value;
    const char* attr;
  };
  const Case cases[] = {
      {"assign", [](TrvXMLNode& n) { n.ValueRAW = u"z"; }, "a", "z", "v"},
      {"append", [](TrvXMLNode& n) { n.ValueRAW += u"yz"; }, "a", "xyzyz", "v"},
      {"push_back", [](TrvXMLNode& n) { n.ValueRAW.push_back(u'!'); }, "a", "xyz!", "v"},
      {"write in place", [](TrvXMLNode& n) { n.ValueRAW[0] = u'q'; }, "a", "qyz", "v"},
      {"resize", [](TrvXMLNode& n) { n.ValueRAW.resize(1); }, "a", "x", "v"},
      {"clear", [](TrvXMLNode& n) { n.ValueRAW.clear(); }, "a", "", "v"},
      {"typed value", [](TrvXMLNode& n) { n.SetValueInt(7); }, "a", "7", "v"},
      {"name", [](TrvXMLNode& n) { n.Name += u"2"; }, "a2", "xyz", "v"},
      {"attribute", [](TrvXMLNode& n) { n.Attr.AttrByIndex(0)->ValueRAW += u"w"; }, "a", "xyz", "vw"},
      {"attribute name", [](TrvXMLNode& n) { n.Attr.AttrByIndex(0)->Name = u"m"; }, "a", "xyz", "v"},
  };
  for (const bool utf16 : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (utf16 ? " (UTF-16 input)" : " (8-bit input)"));
      TrvXML doc;
      const std::u16string text = u"<a k=\"v\">xyz</a><a k=\"v\">xyz</a>";
      if (utf16) {
        ASSERT_TRUE(doc.LoadFromString(text, true));
      } else {
        std::string bytes(text.begin(), text.end());
        ASSERT_TRUE(doc.LoadFromBuffer(bytes.data(), bytes.size()));
      }
      ASSERT_EQ(doc.Count(), 2);
      c.edit(*doc.NodeByIndex(0));
      const TrvXMLNode& changed = *doc.NodeByIndex(0);
      EXPECT_EQ(Show(changed.Name), c.name);
      EXPECT_EQ(Show(changed.ValueRAW), c.value);
      EXPECT_EQ(Show(changed.Attr.AttrByIndex(0)->ValueRAW), c.attr);
      const TrvXMLNode& other = *doc.NodeByIndex(1);
      EXPECT_EQ(Show(other.Name), "a");
      EXPECT_EQ(Show(other.ValueRAW), "xyz");
      EXPECT_EQ(Show(other.Attr.AttrByIndex(0)->Name), "k");
      EXPECT_EQ(Show(other.Attr.AttrByIndex(0)->ValueRAW), "v");
    }
  }
}

// The configuration of 10,000 commands must fit in three times its file: an
// element with a shared name and value costs its node, its attribute and their
// places in the lists (120 bytes), plus what the last chunk leaves unused; its
// own copies of the four texts would add 120 more.
TEST(rvXMLMemory, ParsedElementsCostLittleMoreThanTheirNodes) {
  constexpr int kItems = 20000;
  std::string text = "<r>";
  for (int i = 0; i < kItems; ++i) text += "<item a=\"1\">value of item</item>";
  text += "</r>";
  TrvXML doc;
  ASSERT_TRUE(doc.LoadFromBuffer(text.data(), text.size()));
  ASSERT_EQ(doc.NodeByIndex(0)->Count(), kItems);
  EXPECT_LE(doc.MemoryReserved(), std::size_t{kItems} * 200);
}

// The root of a document keeps its own texts through Clear, as any node does,
// though everything below it goes with the arena.
TEST(rvXMLMemory, DocumentRootKeepsItsOwnTextsThroughClear) {
  TrvXML doc;
  doc.MainNode()->Name = u"root name";
  doc.MainNode()->CData = u"root data";
  doc.MainNode()->ByteStream = {1, 2, 3};
  doc.MainNode()->ValueRAW = u"root value";
  ASSERT_TRUE(doc.LoadFromString(u"<a>1</a>", true));  // a load clears first
  doc.Append(u"b")->Attr.Append(u"k", u"v");
  doc.Clear();
  EXPECT_EQ(doc.Count(), 0);
  EXPECT_EQ(Show(doc.MainNode()->Name), "root name");
  EXPECT_EQ(Show(doc.MainNode()->CData), "root data");
  EXPECT_EQ(rvxml_test::Bytes(*doc.MainNode()), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(Show(doc.MainNode()->ValueRAW), "");
  EXPECT_EQ(doc.MainNode()->Attr.Count(), 0);
}

#if defined(__SANITIZE_ADDRESS__)
// The arena must not hide a read of a removed node from the sanitizer.
TEST(rvXMLMemoryDeathTest, RemovedNodeIsPoisoned) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TrvXML doc;
  TrvXMLNode* gone = doc.Append(u"a", u"text");
  doc.Append(u"b");
  doc.Delete(0);
  EXPECT_DEATH({ std::printf("%d\n", static_cast<int>(gone->NodeType)); }, "use-after-poison");
}
#endif

}  // namespace
