// Lookups and structural edits of the node tree.
#include <functional>
#include <memory>
#include <vector>

#include "tests/xml/tree_test_util.h"

namespace {

using rvxml_test::Bytes;
using rvxml_test::ChildNames;
using rvxml_test::Show;
using Strings = std::vector<std::u16string>;

// A node with the children named in names (space separated), all nNormal.
std::unique_ptr<TrvXMLNode> WithChildren(std::u16string_view names) {
  auto n = std::make_unique<TrvXMLNode>(u"p");
  while (!names.empty()) {
    // Without a further space sp is npos: substr(0, npos) then takes the whole rest, and the view
    // is emptied to end the loop. "a b" gives a, then b. Two spaces in a row would append a child
    // with an empty name.
    const auto sp = names.find(u' ');
    n->Append(names.substr(0, sp));
    names = sp == std::u16string_view::npos ? std::u16string_view{} : names.substr(sp + 1);
  }
  return n;
}

TEST(rvXMLLookup, NamesMatchWithoutRegardToCase) {
  TrvXMLNode n;
  TrvXMLNode* konf = n.Append(u"Konfiguracja");
  TrvXMLNode* zolw = n.Append(u"ŻÓŁW");
  // The name has seven letters and the lookup below six, because ß folds to ss. A comparison that
  // first rejects different lengths would miss this match.
  TrvXMLNode* street = n.Append(u"STRASSE");
  EXPECT_EQ(n.NodeByName(u"konfiguracja", false), konf);
  EXPECT_EQ(n.NodeByName(u"żółw", false), zolw);
  EXPECT_EQ(n.NodeByName(u"straße", false), street);
  // A prefix of a name and a name with a trailing space are both misses; nothing is trimmed or cut
  // before comparing.
  EXPECT_EQ(n.NodeByName(u"Konfiguracj", false), nullptr);
  EXPECT_EQ(n.NodeByName(u"Konfiguracja ", false), nullptr);
  EXPECT_EQ(n.Count(), 3);

  konf->Attr.Append(u"Ąb", u"1");
  EXPECT_EQ(konf->Attr.FindIndex(u"ąB"), 0);
  EXPECT_EQ(konf->Attr.AttrByName(u"ĄB", false), konf->Attr.AttrByIndex(0));
}

TEST(rvXMLLookup, NumberCountsMatchesAndTypeFilters) {
  auto p = WithChildren(u"a b A a");
  // The children are now a, b, A as nNormal and a last a as nSpec. The number counts matches from
  // 0, not positions, and with checkType set a child of another type is not counted: number 0 of
  // nSpec is index 3, while number 1 of nNormal is index 2.
  p->NodeByIndex(3)->NodeType = nSpec;
  const struct {
    int number;
    TrvXMLNodeType type;
    bool checkType;
    int expected;
  } cases[] = {
      {0, nNormal, false, 0}, {1, nNormal, false, 2}, {2, nNormal, false, 3}, {3, nNormal, false, -1},
      {-1, nNormal, false, -1}, {0, nSpec, true, 3}, {1, nSpec, true, -1}, {1, nNormal, true, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(p->FindIndex(u"a", c.number, c.type, c.checkType), c.expected)
        << "number " << c.number << " type " << int(c.type) << " check " << c.checkType;

  EXPECT_EQ(p->FindIndex(p->NodeByIndex(2)), 2);
  TrvXMLNode stranger;
  EXPECT_EQ(p->FindIndex(&stranger), -1);
  EXPECT_EQ(p->FindIndex(nullptr), -1);
  EXPECT_EQ(p->NodeByIndex(4), nullptr);
  EXPECT_EQ(p->NodeByIndex(-1), nullptr);
  const TrvXMLNode& cp = *p;
  EXPECT_EQ(cp.NodeByName(u"A"), p->NodeByIndex(0));
}

TEST(rvXMLLookup, CreateAppendsExactlyOneNode) {
  auto p = WithChildren(u"x y");
  // Asks for the fourth x where only one exists. Exactly one node is appended, without filling the
  // gap up to the number asked for, and it takes the type passed in although checkType is false.
  TrvXMLNode* made = p->NodeByName(u"x", 3, true, nSpecEx, false);
  EXPECT_EQ(ChildNames(*p), "x y x");
  EXPECT_EQ(made, p->NodeByIndex(2));
  EXPECT_EQ(made->NodeType, nSpecEx);

  // With the type checked, a child of another kind does not count.
  TrvXMLNode* pi = p->NodeByName(u"y", true, nSpec, true);
  EXPECT_EQ(pi, p->NodeByIndex(3));
  // The same call again must find the node just made; creating another would break the count of 4
  // below.
  EXPECT_EQ(p->NodeByName(u"y", true, nSpec, true), pi);
  EXPECT_EQ(p->NodeByName(u"z", false), nullptr);
  EXPECT_EQ(p->Count(), 4);
  // Without a type check the first y wins, so this is the original child and not pi.
  EXPECT_EQ(p->GetByName(u"Y"), p->NodeByIndex(1));

  TrvXMLAttrs attrs;
  attrs.Append(u"k");
  // Attributes follow the same rule as nodes: number 2 is missing with one k present, so a single
  // k is added and lands at index 1.
  TrvXMLAttr* madeAttr = attrs.AttrByName(u"k", 2, true);
  EXPECT_EQ(madeAttr, attrs.AttrByIndex(1));
  EXPECT_EQ(attrs.AttrByName(u"q", 0, false), nullptr);
  EXPECT_EQ(attrs.GetByName(u"K"), attrs.AttrByIndex(0));
  EXPECT_EQ(attrs.Count(), 2);
  // Removes the first match only. The two out-of-range deletes that follow do nothing, so one of
  // the two attributes remains.
  attrs.DeleteByName(u"K");
  attrs.Delete(5);
  attrs.Delete(-1);
  EXPECT_EQ(attrs.Count(), 1);
}

TEST(rvXMLLookup, NodeByPath) {
  // Tree: a[0]{b, c{d}}, a[1]{b}, ""{e}
  TrvXMLNode root;
  TrvXMLNode* a0 = root.Append(u"a");
  TrvXMLNode* a0b = a0->Append(u"b");
  TrvXMLNode* a0c = a0->Append(u"c");
  TrvXMLNode* a0cd = a0c->Append(u"d");
  // Names are compared without case, so this counts as the second a and is what a>1 selects.
  TrvXMLNode* a1 = root.Append(u"A");
  TrvXMLNode* a1b = a1->Append(u"b");
  TrvXMLNode* unnamed = root.Append(u"");
  TrvXMLNode* e = unnamed->Append(u"e");
  // A backslash separates the steps and >n picks the nth match of a step, counted from 0. A
  // missing or unreadable number, as in a> or a>x, means 0, and one trailing backslash is ignored.
  // An empty step is a name like any other: the empty path and a leading backslash both select the
  // unnamed child.
  const struct {
    std::u16string_view path;
    TrvXMLNode* expected;
  } cases[] = {
      {u"a", a0},        {u"a\\", a0},       {u"a\\b", a0b},      {u"a\\c\\d", a0cd},
      {u"a>0\\c\\D", a0cd}, {u"a>1", a1},     {u"a>1\\b", a1b},    {u"a>1\\", a1},
      {u"a>x\\b", a0b},  {u"a>\\b", a0b},    {u"\\e", e},         {u"", unnamed},
      {u"a>2", nullptr}, {u"a\\x\\d", nullptr}, {u"a>1\\c", nullptr}, {u"b", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(root.NodeByPath(c.path, false), c.expected) << Show(c.path);
  // Failed lookups with create off must add nothing. The trailing space is the separator before
  // the unnamed child.
  EXPECT_EQ(ChildNames(root), "a A ");
}

TEST(rvXMLLookup, NodeByPathCreatesWhatIsMissing) {
  TrvXMLNode root;
  TrvXMLNode* a = root.Append(u"a");
  // Only a>0 exists, so a second a is appended and b is made below it; the first a stays empty.
  // Repeating the path must return the same b.
  TrvXMLNode* b = root.NodeByPath(u"a>1\\b", true);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ChildNames(root), "a a");
  EXPECT_EQ(ChildNames(*a), "");
  EXPECT_EQ(root.NodeByIndex(1)->NodeByIndex(0), b);
  EXPECT_EQ(root.NodeByPath(u"a>1\\b", true), b);

  TrvXML doc;
  TrvXMLNode* deep = doc.NodeByPath(u"x\\y\\z", true);
  // A path given to the document starts below MainNode, so both calls reach the same node.
  EXPECT_EQ(doc.MainNode()->NodeByPath(u"X\\Y\\Z", false), deep);
}

TEST(rvXMLLookup, NodeByAttr) {
  TrvXMLNode p;
  TrvXMLNode* plain = p.Append(u"item");
  TrvXMLNode* one = p.Append(u"item");
  one->Attr.Append(u"id", u"1");
  TrvXMLNode* two = p.Append(u"ITEM");
  two->Attr.Append(u"kind", u"A&B");
  two->Attr.Append(u"id", u"Ż2");
  two->Attr.Append(u"id", u"3");
  TrvXMLNode* other = p.Append(u"other");
  other->Attr.Append(u"id", u"1");

  // Names and values are paired by index, and each pair may be met by any attribute of the node,
  // even one whose name occurs twice: two has id as both Ż2 and 3. Values are compared without
  // case and in unescaped form, so a&b matches but A&amp;B does not. Empty lists leave only the
  // element name to match, and lists of unequal length match nothing.
  const struct {
    Strings names, values;
    TrvXMLNode* expected;
  } cases[] = {
      {{}, {}, plain},
      {{u"id"}, {u"1"}, one},
      {{u"ID"}, {u"ż2"}, two},
      {{u"id"}, {u"3"}, two},
      {{u"id", u"id"}, {u"3", u"Ż2"}, two},
      {{u"kind", u"id"}, {u"a&b", u"3"}, two},
      {{u"kind"}, {u"A&amp;B"}, nullptr},
      {{u"id"}, {u"4"}, nullptr},
      {{u"id"}, {}, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(p.NodeByAttr(u"Item", c.names, c.values, false), c.expected)
        << "names " << c.names.size() << " first " << (c.names.empty() ? "" : Show(c.names[0])) << "="
        << (c.values.empty() ? "" : Show(c.values[0]));
  }
  EXPECT_EQ(p.Count(), 4);

  // Lists of unequal length must not create a node either; the count of 5 below includes only the
  // one made by the next call.
  EXPECT_EQ(p.NodeByAttr(u"item", {u"id"}, {}, true), nullptr);
  // The pairs are written in order, and ID meets the id already set, so 10 replaces 9. Two
  // attributes result, the first keeping its original spelling.
  TrvXMLNode* made = p.NodeByAttr(u"item", {u"id", u"k", u"ID"}, {u"9", u"<", u"10"}, true);
  ASSERT_EQ(p.Count(), 5);
  EXPECT_EQ(made, p.NodeByIndex(4));
  EXPECT_EQ(made->NodeType, nNormal);
  ASSERT_EQ(made->Attr.Count(), 2);
  EXPECT_EQ(Show(made->Attr.AttrByIndex(0)->Name), "id");
  EXPECT_EQ(Show(made->Attr.AttrByIndex(0)->ValueRAW), "10");
  EXPECT_EQ(Show(made->Attr.AttrByIndex(1)->ValueRAW), "&lt;");
  // The raw value is &lt; but the search is given the plain character, so a created node is found
  // again instead of being made twice.
  EXPECT_EQ(p.NodeByAttr(u"item", {u"k"}, {u"<"}, true), made);
}

TEST(rvXMLLookup, FindNodeTriesChildrenBeforeGrandchildren) {
  // root{ x{ y{ t#deep }, t#x }, z{ t#z }, t#top? }
  TrvXMLNode root;
  TrvXMLNode* x = root.Append(u"x");
  TrvXMLNode* y = x->Append(u"y");
  TrvXMLNode* deep = y->Append(u"t");
  deep->Attr.Append(u"id", u"1");
  TrvXMLNode* inX = x->Append(u"t");
  inX->Attr.Append(u"id", u"1");
  TrvXMLNode* z = root.Append(u"z");
  TrvXMLNode* inZ = z->Append(u"t");
  inZ->Attr.Append(u"id", u"1");
  inZ->Attr.Append(u"only", u"z");

  const Strings id{u"id"}, one{u"1"};
  // With the last argument false only direct children are examined, and root has no t yet.
  EXPECT_EQ(root.FindNode(u"t", id, one, false), nullptr);
  // The search checks all children of a node before entering any of them. Root has no t, so it
  // enters x, whose own t is met before y is entered, although y comes first in the list.
  EXPECT_EQ(root.FindNode(u"t", id, one, true), inX) << "x's own children come before y's";
  EXPECT_EQ(y->FindNode(u"t", id, one, true), deep);
  // Only the t below z has this attribute, so the search has to come back out of x without a match
  // and go on with its sibling.
  EXPECT_EQ(root.FindNode(u"T", {u"only"}, {u"Z"}, true), inZ);
  EXPECT_EQ(root.FindNode(u"t", {}, {}, true), inX);
  EXPECT_EQ(root.FindNode(u"t", id, {}, true), nullptr);

  TrvXMLNode* top = root.Append(u"t");
  top->Attr.Append(u"id", u"1");
  // A direct child wins over deeper matches, even as the last child of root.
  EXPECT_EQ(root.FindNode(u"t", id, one, true), top);
  EXPECT_EQ(root.Count(), 3) << "FindNode never creates";
}

// One edit applied to a parent with the children a, b and c, and the child names expected
// afterwards.
struct EditCase {
  const char* what;
  std::function<void(TrvXMLNode&)> edit;
  const char* expected;
};

TEST(rvXMLEdit, MoveExchangeDeleteExtractInsert) {
  TrvXMLNode stranger(u"s");
  // MoveToIndex takes the final position, so moving a to 2 gives b c a. Move, Exchange and Delete
  // ignore an index out of range, while Insert clamps it: 9 appends and -2 puts the node first.
  // After Extract(0) the list is b c, so inserting at 2 appends.
  const EditCase cases[] = {
      {"move c to 0", [](TrvXMLNode& p) { p.MoveToIndex(p.NodeByIndex(2), 0); }, "c a b"},
      {"move a to 2", [](TrvXMLNode& p) { p.MoveToIndex(p.NodeByIndex(0), 2); }, "b c a"},
      {"move a to 1", [](TrvXMLNode& p) { p.MoveToIndex(p.NodeByIndex(0), 1); }, "b a c"},
      {"move b to 1", [](TrvXMLNode& p) { p.MoveToIndex(p.NodeByIndex(1), 1); }, "a b c"},
      {"move a to 3", [](TrvXMLNode& p) { p.MoveToIndex(p.NodeByIndex(0), 3); }, "a b c"},
      {"move a to -1", [](TrvXMLNode& p) { p.MoveToIndex(p.NodeByIndex(0), -1); }, "a b c"},
      {"move stranger", [&](TrvXMLNode& p) { p.MoveToIndex(&stranger, 0); }, "a b c"},
      {"move null", [](TrvXMLNode& p) { p.MoveToIndex(nullptr, 0); }, "a b c"},
      {"exchange 0 2", [](TrvXMLNode& p) { p.Exchange(0, 2); }, "c b a"},
      {"exchange 2 1", [](TrvXMLNode& p) { p.Exchange(2, 1); }, "a c b"},
      {"exchange 1 1", [](TrvXMLNode& p) { p.Exchange(1, 1); }, "a b c"},
      {"exchange 0 3", [](TrvXMLNode& p) { p.Exchange(0, 3); }, "a b c"},
      {"exchange -1 0", [](TrvXMLNode& p) { p.Exchange(-1, 0); }, "a b c"},
      {"delete 1", [](TrvXMLNode& p) { p.Delete(1); }, "a c"},
      {"delete 3", [](TrvXMLNode& p) { p.Delete(3); }, "a b c"},
      {"delete -1", [](TrvXMLNode& p) { p.Delete(-1); }, "a b c"},
      {"delete by name", [](TrvXMLNode& p) { p.DeleteByName(u"C"); }, "a b"},
      {"delete missing name", [](TrvXMLNode& p) { p.DeleteByName(u"q"); }, "a b c"},
      {"extract 0, insert at 3", [](TrvXMLNode& p) { p.Insert(2, p.Extract(0)); }, "b c a"},
      {"extract 5", [](TrvXMLNode& p) { EXPECT_EQ(p.Extract(5), nullptr); }, "a b c"},
      {"insert at 1", [](TrvXMLNode& p) { p.Insert(1, std::make_unique<TrvXMLNode>(u"x")); }, "a x b c"},
      {"insert past end", [](TrvXMLNode& p) { p.Insert(9, std::make_unique<TrvXMLNode>(u"x")); }, "a b c x"},
      {"insert before start", [](TrvXMLNode& p) { p.Insert(-2, std::make_unique<TrvXMLNode>(u"x")); }, "x a b c"},
      {"insert null", [](TrvXMLNode& p) { EXPECT_EQ(p.Insert(0, nullptr), nullptr); }, "a b c"},
      {"add null", [](TrvXMLNode& p) { EXPECT_EQ(p.Add(nullptr), nullptr); }, "a b c"},
  };
  for (const auto& c : cases) {
    // Built anew for each case, so the order of the cases does not matter.
    auto p = WithChildren(u"a b c");
    c.edit(*p);
    EXPECT_EQ(ChildNames(*p), c.expected) << c.what;
  }
}

TEST(rvXMLEdit, ExtractedNodeKeepsItsSubtree) {
  auto p = WithChildren(u"a b");
  p->NodeByIndex(1)->Append(u"inner");
  // The caller now owns the node, and its children must come along with it.
  std::unique_ptr<TrvXMLNode> b = p->Extract(1);
  EXPECT_EQ(ChildNames(*p), "a");
  EXPECT_EQ(ChildNames(*b), "inner");
}

TEST(rvXMLEdit, ClearKeepsIdentityAndData) {
  TrvXMLNode n(u"n", nByteData);
  n.SetValue(u"v");
  n.CData = u"cd";
  n.ByteStream = {1, 2};
  n.HasEndTag = true;
  n.Attr.Append(u"a", u"1");
  n.Append(u"c")->Append(u"g");
  // Clear drops the children, the attributes and the value, but leaves the name, type, CData, byte
  // data and end tag flag alone.
  n.Clear();
  EXPECT_EQ(n.Count(), 0);
  EXPECT_EQ(n.Attr.Count(), 0);
  EXPECT_TRUE(n.ValueRAW.empty());
  EXPECT_EQ(Show(n.Name), "n");
  EXPECT_EQ(n.NodeType, nByteData);
  EXPECT_EQ(Show(n.CData), "cd");
  EXPECT_EQ(Bytes(n), (std::vector<std::uint8_t>{1, 2}));
  EXPECT_TRUE(n.HasEndTag);

  TrvXML doc;
  doc.Append(u"a");
  doc.Clear();
  EXPECT_EQ(doc.Count(), 0);
  EXPECT_TRUE(doc.MainNode()->HasEndTag);
}

TEST(rvXMLEdit, AssignMakesAnIndependentDeepCopy) {
  TrvXMLNode src(u"src", nSpecEx);
  src.ValueRAW = u"v&amp;";
  src.CData = u"cd";
  src.ByteStream = {7};
  src.HasEndTag = true;
  src.Attr.Append(u"k", u"1");
  TrvXMLNode* c = src.Append(u"c", u"cv");
  c->Attr.Append(u"ck", u"2");
  c->HasEndTag = true;
  c->Append(u"g1");
  c->Append(u"g2", nByteData)->ByteStream = {9, 8};
  src.Append(u"d");

  // The target starts with a child and an attribute of its own, which Assign must replace rather
  // than merge.
  TrvXMLNode dst(u"old");
  dst.Append(u"gone");
  dst.Attr.Append(u"gone");
  dst.Assign(src);
  EXPECT_EQ(Show(dst.Name), "src");
  EXPECT_EQ(dst.NodeType, nSpecEx);
  EXPECT_EQ(Show(dst.ValueRAW), "v&amp;");
  EXPECT_EQ(Show(dst.CData), "cd");
  EXPECT_EQ(Bytes(dst), std::vector<std::uint8_t>{7});
  EXPECT_TRUE(dst.HasEndTag);
  ASSERT_EQ(dst.Attr.Count(), 1);
  EXPECT_EQ(Show(dst.Attr.AttrByIndex(0)->Name), "k");
  EXPECT_EQ(ChildNames(dst), "c d");
  const TrvXMLNode* dc = dst.NodeByIndex(0);
  EXPECT_NE(dc, c);
  EXPECT_EQ(Show(dc->ValueRAW), "cv");
  EXPECT_EQ(Show(dc->Attr.AttrValueDf(u"ck", u"")), "2");
  EXPECT_TRUE(dc->HasEndTag);
  // The end tag flag is copied node by node; d never had it set, although its parent and its
  // sibling did.
  EXPECT_FALSE(dst.NodeByIndex(1)->HasEndTag);
  EXPECT_EQ(ChildNames(*dc), "g1 g2");
  EXPECT_EQ(dc->NodeByIndex(1)->NodeType, nByteData);
  EXPECT_EQ(Bytes(*dc->NodeByIndex(1)), (std::vector<std::uint8_t>{9, 8}));

  // Changes the source after the copy; a node shared between the two trees would show the new name
  // or g3 in dst.
  c->Name = u"changed";
  c->Append(u"g3");
  EXPECT_EQ(ChildNames(dst), "c d");
  EXPECT_EQ(ChildNames(*dc), "g1 g2");

  // An empty byte buffer of the source leaves the target's own.
  TrvXMLNode keep;
  keep.ByteStream = {5};
  keep.Assign(TrvXMLNode(u"x"));
  EXPECT_EQ(Bytes(keep), std::vector<std::uint8_t>{5});
}

TEST(rvXMLEdit, AssignFromOwnDescendant) {
  TrvXMLNode n(u"n");
  TrvXMLNode* c = n.Append(u"c", u"v");
  c->Append(u"g");
  // The source is part of what the target drops, so its content has to be secured before the old
  // children go. c is no longer in the tree afterwards and must not be used.
  n.Assign(*c);
  EXPECT_EQ(Show(n.Name), "c");
  EXPECT_EQ(Show(n.ValueRAW), "v");
  EXPECT_EQ(ChildNames(n), "g");
  n.Assign(n);
  EXPECT_EQ(ChildNames(n), "g");

  TrvXMLAttrs attrs;
  attrs.Append(u"a", u"1");
  attrs.Assign(attrs);
  EXPECT_EQ(attrs.Count(), 1);
}

TEST(rvXMLEdit, StringListsGoUnderItems) {
  TrvXMLNode n;
  // Found without regard to case, so WriteStrings adds to this node instead of making a second
  // list. The old entry stays, which gives four i children.
  n.Append(u"ITEMS")->Append(u"i", u"old");
  n.WriteStrings({u"a<b", u"", u"ć"});
  ASSERT_EQ(n.Count(), 1);
  EXPECT_EQ(ChildNames(*n.NodeByIndex(0)), "i i i i");
  EXPECT_EQ(Show(n.NodeByIndex(0)->NodeByIndex(1)->ValueRAW), "a&lt;b");
  std::vector<std::u16string> list{u"first"};
  // Appends to the list and keeps what it already holds; the escaped a&lt;b comes back as a<b, and
  // the empty string keeps its place.
  n.ReadStrings(list);
  EXPECT_EQ(list, (std::vector<std::u16string>{u"first", u"old", u"a<b", u"", u"ć"}));

  TrvXMLNode fresh;
  list.clear();
  // Reading is not free of side effects: a node without the list gets an empty Items child.
  fresh.ReadStrings(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(ChildNames(fresh), "Items");
}

// Trees far deeper than any call stack could walk recursively.
constexpr int kDeep = 100000;

// Hangs depth nodes below one another under top and returns the deepest, or top itself when depth
// is 0.
TrvXMLNode* BuildChain(TrvXMLNode& top, int depth) {
  TrvXMLNode* n = &top;
  for (int i = 0; i < depth; ++i) n = n->Append(u"d");
  return n;
}

TEST(rvXMLDeep, FreeCopyAndSearchDeepTrees) {
  // With a 256 KiB stack, 100000 levels leave under 3 bytes per level, so a call per level cannot
  // fit.
  rvxml_test::RunOnSmallStack([] {
  auto top = std::make_unique<TrvXMLNode>(u"top");
  BuildChain(*top, kDeep)->Attr.Append(u"id", u"leaf");

  TrvXMLNode copy;
  copy.Assign(*top);
  const TrvXMLNode* n = &copy;
  int depth = 0;
  // Walks down in a loop for the same reason, and stops at the leaf, the first node without a
  // child.
  while (n->Count() == 1) {
    n = n->NodeByIndex(0);
    ++depth;
  }
  EXPECT_EQ(depth, kDeep);
  EXPECT_EQ(Show(n->Attr.AttrValueDf(u"id", u"")), "leaf");

  // Every node is named d but only the leaf has an id, so the search must pass all levels; the
  // next one fails only after doing the same.
  EXPECT_EQ(copy.FindNode(u"d", {u"id"}, {u"leaf"}, true), n);
  EXPECT_EQ(copy.FindNode(u"d", {u"id"}, {u"none"}, true), nullptr);

  top.reset();
  copy.Clear();
  EXPECT_EQ(copy.Count(), 0);

  TrvXML doc;
  BuildChain(*doc.MainNode(), kDeep);
  // Frees a chain by removing it from a living document.
  doc.Delete(0);
  BuildChain(*doc.MainNode(), kDeep);
  // The document's own destructor frees the second chain.
  });
}

}  // namespace
