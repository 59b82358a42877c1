// Where the nodes of a tree live: a document's arena, freed at once, versus nodes
// made on their own; moving subtrees between the two must never leave a node
// pointing into memory that goes away.
#include <memory>
#include <string>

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
