// rvXML: the system's own tolerant document library.
//
// A document is a tree of named nodes with attributes. Values are held in
// their escaped form (ValueRAW) exactly as they stand between the tags; the
// typed accessors read and write that text. Names are compared without regard
// to case, using full Unicode upper-casing. The parser is lenient (several
// top-level items, names of any characters, optional end-tag repair) and the
// writer has a fixed layout, so files written here are read back here and not
// by conforming XML parsers.
//
// Memory: the nodes of a document, with their attributes, texts and lists, live
// in the document's arena and are all freed at once by Clear, a load and the
// destructor. Texts and lists are single blocks that know the memory they came
// from, and the names and short values of a parsed document are shared between
// the nodes that hold the same text: a configuration of 10,000 commands takes
// less memory than three times its file. A node made on its own (new,
// make_unique, a local) lives on the heap with everything it holds; a node
// handed to a tree of other memory is copied into it, and Extract hands back a
// heap copy.
#pragma once

#include <algorithm>
#include <cstddef>
#include <concepts>
#include <initializer_list>
#include <iterator>
#include <span>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

class TrvXMLNode;
class TrvXMLParser;
namespace rvxml {
class Arena;

// The front of every text and list block: where the block came from and how
// much of it is used. A block of capacity 0 is never written in place: it is the
// empty block of its memory, or a text that several nodes share (names and short
// values of a parsed document), and changing it makes a block of one's own.
struct BlockHead {
  std::pmr::memory_resource* memory;
  std::uint32_t size;
  std::uint32_t capacity;
};

// The empty block of memory, which is the heap's (std::pmr::new_delete_resource)
// or a document's arena: texts and lists that hold nothing point there, so that
// they still know where their first element must come from.
BlockHead* EmptyBlock(std::pmr::memory_resource* memory);
// A block for capacity elements of elementSize bytes, size 0.
BlockHead* NewBlock(std::pmr::memory_resource* memory, std::size_t capacity, std::size_t elementSize);
void DropBlock(BlockHead* block, std::size_t elementSize) noexcept;

// A growable array of trivially copyable T in one block of its memory: 8 bytes in
// the object that holds it, where a std::pmr::vector takes 32.
template <class T>
class Packed {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using const_iterator = const T*;
  using iterator = T*;

  Packed() noexcept : Packed(std::pmr::new_delete_resource()) {}
  explicit Packed(std::pmr::memory_resource* memory) noexcept : FBlock(EmptyBlock(memory)) {}
  // Empty, pointing at empty: the empty block of its memory, already looked up.
  explicit Packed(BlockHead* empty) noexcept : FBlock(empty) {}
  Packed(const Packed&) = delete;
  ~Packed() { DropBlock(FBlock, sizeof(T)); }

  Packed& operator=(const Packed& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  Packed& operator=(std::initializer_list<T> items) {
    assign(items.begin(), items.end());
    return *this;
  }

  std::pmr::memory_resource* Memory() const noexcept { return FBlock->memory; }
  std::size_t size() const noexcept { return FBlock->size; }
  bool empty() const noexcept { return FBlock->size == 0; }
  const T* data() const noexcept { return reinterpret_cast<const T*>(FBlock + 1); }
  const T* begin() const noexcept { return data(); }
  const T* end() const noexcept { return data() + size(); }
  const T& operator[](std::size_t i) const noexcept { return data()[i]; }
  const T& front() const noexcept { return data()[0]; }
  const T& back() const noexcept { return data()[size() - 1]; }
  // Writable elements: the block becomes one's own first.
  T* MutableData() {
    if (FBlock->capacity == 0 && FBlock->size != 0) Reserve(FBlock->size, false);
    return reinterpret_cast<T*>(FBlock + 1);
  }
  T* begin() { return MutableData(); }
  T* end() { return MutableData() + size(); }
  T& operator[](std::size_t i) { return MutableData()[i]; }

  void clear() noexcept {
    BlockHead* old = FBlock;
    FBlock = EmptyBlock(old->memory);
    DropBlock(old, sizeof(T));
  }
  template <class It>
  void assign(It first, It last) {
    const std::size_t n = static_cast<std::size_t>(std::distance(first, last));
    if (n == 0) {
      clear();
      return;
    }
    if (FBlock->capacity < n) {
      BlockHead* fresh = NewBlock(FBlock->memory, n, sizeof(T));
      DropBlock(FBlock, sizeof(T));
      FBlock = fresh;
    }
    std::copy(first, last, reinterpret_cast<T*>(FBlock + 1));
    FBlock->size = static_cast<std::uint32_t>(n);
  }
  void reserve(std::size_t n) {
    if (n > FBlock->capacity) Reserve(n, true);
  }
  void resize(std::size_t n, T fill = T()) {
    if (n > FBlock->capacity || (FBlock->capacity == 0 && n != 0)) Reserve(n, true);
    if (n == 0) {
      clear();
      return;
    }
    T* d = reinterpret_cast<T*>(FBlock + 1);
    for (std::size_t i = FBlock->size; i < n; ++i) d[i] = fill;
    FBlock->size = static_cast<std::uint32_t>(n);
  }
  void push_back(T v) {
    if (FBlock->size >= FBlock->capacity) Reserve(FBlock->size + 1, true);
    reinterpret_cast<T*>(FBlock + 1)[FBlock->size++] = v;
  }
  void append(const T* items, std::size_t n) {
    if (n == 0) return;
    if (FBlock->size + n > FBlock->capacity) Reserve(FBlock->size + n, true);
    std::copy(items, items + n, reinterpret_cast<T*>(FBlock + 1) + FBlock->size);
    FBlock->size += static_cast<std::uint32_t>(n);
  }
  void insert(std::size_t at, T v) {
    push_back(v);
    T* d = reinterpret_cast<T*>(FBlock + 1);
    std::rotate(d + at, d + FBlock->size - 1, d + FBlock->size);
  }
  void erase(std::size_t at) {
    T* d = MutableData();
    std::copy(d + at + 1, d + FBlock->size, d + at);
    if (--FBlock->size == 0) clear();
  }

  friend bool operator==(const Packed& a, const Packed& b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 protected:
  // At least n elements of room in a block of one's own, the contents kept.
  void Reserve(std::size_t n, bool grow) {
    std::size_t cap = n;
    if (grow && FBlock->capacity != 0) cap = std::max(n, static_cast<std::size_t>(FBlock->capacity) * 2);
    BlockHead* fresh = NewBlock(FBlock->memory, cap, sizeof(T));
    const std::size_t keep = std::min<std::size_t>(FBlock->size, cap);
    const T* from = reinterpret_cast<const T*>(FBlock + 1);
    std::copy(from, from + keep, reinterpret_cast<T*>(fresh + 1));
    fresh->size = static_cast<std::uint32_t>(keep);
    DropBlock(FBlock, sizeof(T));
    FBlock = fresh;
  }

  friend class ::TrvXMLParser;
  friend class ::TrvXMLNode;
  BlockHead* FBlock;
};

}  // namespace rvxml

// The text of names and values: UTF-16 in one block of the memory of the node that
// holds it. Reads like a std::u16string_view; assigning copies the text into that
// memory.
class TrvXMLString : public rvxml::Packed<char16_t> {
 public:
  static constexpr std::size_t npos = std::u16string_view::npos;

  using Packed::Packed;
  TrvXMLString(std::u16string_view text, std::pmr::memory_resource* memory) : Packed(memory) { assign(text); }
  TrvXMLString& operator=(const TrvXMLString& other) {
    if (this != &other) assign(other.View());
    return *this;
  }
  TrvXMLString& operator=(std::u16string_view text) {
    assign(text);
    return *this;
  }

  std::u16string_view View() const noexcept { return {data(), size()}; }
  operator std::u16string_view() const noexcept { return View(); }
  std::u16string str() const { return std::u16string(View()); }

  using Packed::assign;
  void assign(std::u16string_view text) { Packed::assign(text.begin(), text.end()); }
  void assign(const char16_t* s, std::size_t n) { Packed::assign(s, s + n); }
  using Packed::append;
  void append(std::u16string_view text) { Packed::append(text.data(), text.size()); }
  TrvXMLString& operator+=(std::u16string_view text) {
    append(text);
    return *this;
  }
  TrvXMLString& operator+=(char16_t c) {
    push_back(c);
    return *this;
  }
  std::size_t length() const noexcept { return size(); }

  std::size_t find(char16_t c, std::size_t pos = 0) const noexcept { return View().find(c, pos); }
  std::size_t find(std::u16string_view s, std::size_t pos = 0) const noexcept { return View().find(s, pos); }
  std::size_t rfind(char16_t c, std::size_t pos = npos) const noexcept { return View().rfind(c, pos); }
  std::size_t find_first_of(std::u16string_view s, std::size_t pos = 0) const noexcept {
    return View().find_first_of(s, pos);
  }
  std::size_t find_first_not_of(std::u16string_view s, std::size_t pos = 0) const noexcept {
    return View().find_first_not_of(s, pos);
  }
  bool starts_with(std::u16string_view s) const noexcept { return View().starts_with(s); }
  bool starts_with(char16_t c) const noexcept { return View().starts_with(c); }
  bool ends_with(std::u16string_view s) const noexcept { return View().ends_with(s); }
  bool ends_with(char16_t c) const noexcept { return View().ends_with(c); }
  std::u16string_view substr(std::size_t pos, std::size_t n = npos) const { return View().substr(pos, n); }
  int compare(std::u16string_view s) const noexcept { return View().compare(s); }

  friend bool operator==(const TrvXMLString& a, const TrvXMLString& b) noexcept { return a.View() == b.View(); }
  friend bool operator==(const TrvXMLString& a, std::u16string_view b) noexcept { return a.View() == b; }
  friend auto operator<=>(const TrvXMLString& a, std::u16string_view b) noexcept { return a.View() <=> b; }
};

// The byte buffer of a node.
using TrvXMLBytes = rvxml::Packed<std::uint8_t>;

enum TrvXMLNodeType : std::uint8_t {
  nNormal = 0,
  nSpec = 1,
  nSpecEx = 2,
  nComment = 3,
  nByteData = 4,
  nOutputXMLRawData = 5,
};

struct TrvXMLBuildConfig {
  bool FUnicode = true;
  std::u16string FIndentStr = u"\t";
  std::u16string FNewLineStr = u"\r\n";
  bool FSaveEmptyNode = false;
  bool FSaveEmptyAttr = false;
  bool FUseShortNode = true;
  bool FTrimData = true;
  bool FAddInfoNode = true;

  static TrvXMLBuildConfig Default() { return {}; }
  static TrvXMLBuildConfig ForSmallOutput() {
    TrvXMLBuildConfig c;
    c.FIndentStr.clear();
    c.FNewLineStr.clear();
    c.FAddInfoNode = false;
    return c;
  }
};

// Called for every node the parser completes, children before their parent.
// skip = true frees the node instead of adding it; abort = true ends the load.
using TrvXMLOnParseNode = std::function<void(TrvXMLNode& node, bool& skip, bool& abort)>;
// The same, also told the element the node is about to join (the main node for a
// top-level item) and how deep it lies below the main node (1: top level). A
// reader that takes what it needs of each finished part and skips it keeps the
// document no larger than one such part.
using TrvXMLOnParseChild =
    std::function<void(const TrvXMLNode& parent, std::size_t depth, TrvXMLNode& node, bool& skip, bool& abort)>;
// Produces the data of an nByteData / nOutputXMLRawData node whose ByteStream is
// empty; writes straight to the output (an nByteData writer writes the length too).
using TrvXMLOnSaveNodeData = std::function<void(TrvXMLNode& node, std::ostream& stream)>;

// Escaping and single-pass decoding of values.
std::u16string rvXMLEscape(std::u16string_view text);
std::u16string rvXMLDecode(std::u16string_view raw);

// Tag is the only field; the destructor is not virtual (nothing is freed through
// this base), so a node carries no table pointer: a parsed configuration has
// hundreds of thousands of them.
class TrvXMLObject {
 public:
  std::int32_t Tag = 0;

 protected:
  ~TrvXMLObject() = default;
};

// What attributes and nodes share: typed views of the escaped value ValueRAW that
// each of them holds. A base without fields of its own, so that a node's small
// fields fill the gap after Tag.
template <class Owner>
class TrvXMLValued : public TrvXMLObject {
 public:
  std::u16string Value() const;
  void SetValue(std::u16string_view text);

  bool ValueBool() const { return GetValueBoolDf(false); }
  void SetValueBool(bool v);
  std::int64_t ValueInt() const { return GetValueIntDf(0); }
  void SetValueInt(std::int64_t v);
  long double ValueExt() const { return GetValueExtDf(0.0L); }
  void SetValueExt(long double v);

  bool GetValueBoolDf(bool df) const;
  // df is taken modulo 2^32 as a signed 32-bit value.
  std::int64_t GetValueIntDf(std::int64_t df) const;
  long double GetValueExtDf(long double df) const;

  template <std::same_as<bool> B>
  bool ValueDf(B df) const { return GetValueBoolDf(df); }
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  std::int64_t ValueDf(I df) const { return GetValueIntDf(static_cast<std::int64_t>(df)); }
  template <std::floating_point F>
  long double ValueDf(F df) const { return GetValueExtDf(static_cast<long double>(df)); }

 protected:
  ~TrvXMLValued() = default;

 private:
  const TrvXMLString& Raw() const { return static_cast<const Owner*>(this)->ValueRAW; }
  TrvXMLString& Raw() { return static_cast<Owner*>(this)->ValueRAW; }
};

class TrvXMLAttr final : public TrvXMLValued<TrvXMLAttr> {
 public:
  TrvXMLString ValueRAW;
  TrvXMLString Name;

  TrvXMLAttr() : TrvXMLAttr(std::pmr::new_delete_resource()) {}
  TrvXMLAttr(std::u16string_view name, std::u16string_view value);  // value as for SetValue
  explicit TrvXMLAttr(std::pmr::memory_resource* memory) : ValueRAW(memory), Name(memory) {}
  explicit TrvXMLAttr(rvxml::BlockHead* empty) noexcept : ValueRAW(empty), Name(empty) {}
  TrvXMLAttr(const TrvXMLAttr&) = delete;
  TrvXMLAttr& operator=(const TrvXMLAttr&) = delete;
  void Assign(const TrvXMLAttr& src);
};

class TrvXMLAttrs final : public TrvXMLObject {
 public:
  TrvXMLAttrs() : TrvXMLAttrs(std::pmr::new_delete_resource()) {}
  explicit TrvXMLAttrs(std::pmr::memory_resource* memory) : FItems(memory) {}
  explicit TrvXMLAttrs(rvxml::BlockHead* empty) noexcept : FItems(empty) {}
  ~TrvXMLAttrs() { Clear(); }
  TrvXMLAttrs(const TrvXMLAttrs&) = delete;
  TrvXMLAttrs& operator=(const TrvXMLAttrs&) = delete;

  void Clear();
  void Assign(const TrvXMLAttrs& src);
  // Takes attr over; one from other memory is copied and the original freed.
  TrvXMLAttr* Add(std::unique_ptr<TrvXMLAttr> attr);

  TrvXMLAttr* Append(std::u16string_view name);
  TrvXMLAttr* Append(std::u16string_view name, std::u16string_view value);
  template <std::same_as<bool> B>
  TrvXMLAttr* Append(std::u16string_view name, B value) {
    TrvXMLAttr* a = Append(name);
    a->SetValueBool(value);
    return a;
  }
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  TrvXMLAttr* Append(std::u16string_view name, I value) {
    TrvXMLAttr* a = Append(name);
    a->SetValueInt(static_cast<std::int64_t>(value));
    return a;
  }
  template <std::floating_point F>
  TrvXMLAttr* Append(std::u16string_view name, F value) {
    TrvXMLAttr* a = Append(name);
    a->SetValueExt(static_cast<long double>(value));
    return a;
  }

  int Count() const { return static_cast<int>(FItems.size()); }
  int FindIndex(std::u16string_view name, int number = 0) const;
  TrvXMLAttr* AttrByName(std::u16string_view name, bool create);
  TrvXMLAttr* AttrByName(std::u16string_view name, int number, bool create);
  const TrvXMLAttr* AttrByName(std::u16string_view name) const;
  TrvXMLAttr* AttrByIndex(int i) const;
  void Delete(int i);
  void DeleteByName(std::u16string_view name) { Delete(FindIndex(name, 0)); }
  TrvXMLAttr* GetByName(std::u16string_view name) { return AttrByName(name, true); }
  std::pmr::memory_resource* Memory() const { return FItems.Memory(); }

  std::u16string AttrValueDf(std::u16string_view name, std::u16string_view df) const;
  template <std::same_as<bool> B>
  bool AttrValueDf(std::u16string_view name, B df) const {
    const TrvXMLAttr* a = AttrByName(name);
    return a ? a->GetValueBoolDf(df) : df;
  }
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  std::int64_t AttrValueDf(std::u16string_view name, I df) const {
    const TrvXMLAttr* a = AttrByName(name);
    return a ? a->GetValueIntDf(static_cast<std::int64_t>(df)) : static_cast<std::int64_t>(df);
  }
  template <std::floating_point F>
  long double AttrValueDf(std::u16string_view name, F df) const {
    const TrvXMLAttr* a = AttrByName(name);
    return a ? a->GetValueExtDf(static_cast<long double>(df)) : static_cast<long double>(df);
  }

 private:
  friend class TrvXMLParser;
  friend class TrvXMLNode;
  rvxml::Packed<TrvXMLAttr*> FItems;
};

class TrvXMLNode final : public TrvXMLValued<TrvXMLNode> {
 public:
  // The small fields first: they share the first 8 bytes with Tag.
  TrvXMLNodeType NodeType = nNormal;
  bool HasEndTag = false;

 private:
  // Set on the root of a document: its children, and theirs, live in the arena
  // that Name's empty block names, and Clear gives the arena back at once.
  bool FDocumentRoot = false;

 public:
  TrvXMLString ValueRAW;
  TrvXMLString Name;
  TrvXMLString CData;
  TrvXMLAttrs Attr;
  TrvXMLBytes ByteStream;

  // A node on the heap.
  TrvXMLNode() : TrvXMLNode(std::pmr::new_delete_resource()) {}
  explicit TrvXMLNode(std::u16string_view name, TrvXMLNodeType type = nNormal);
  // A node whose texts, lists and children come from memory.
  explicit TrvXMLNode(std::pmr::memory_resource* memory, std::u16string_view name = {},
                      TrvXMLNodeType type = nNormal);
  // Frees the subtree without recursion, so arbitrarily deep trees are safe.
  ~TrvXMLNode();
  TrvXMLNode(const TrvXMLNode&) = delete;
  TrvXMLNode& operator=(const TrvXMLNode&) = delete;
  // Frees node, which is in no list, with its subtree, each part to the memory it
  // came from, without recursion.
  static void FreeTree(TrvXMLNode* node);

  // Frees children and attributes and empties ValueRAW; Name, NodeType, CData,
  // ByteStream and HasEndTag stay.
  void Clear();
  void Assign(const TrvXMLNode& src);
  // Where the node's texts, lists and children come from.
  std::pmr::memory_resource* Memory() const { return Name.Memory(); }

  // Takes node over and answers where it now is: a node from other memory (a heap
  // node added to a document) is copied into this one's and the original freed.
  TrvXMLNode* Add(std::unique_ptr<TrvXMLNode> node);
  TrvXMLNode* Append(std::u16string_view name, TrvXMLNodeType type = nNormal);
  TrvXMLNode* Append(std::u16string_view name, std::u16string_view value, TrvXMLNodeType type = nNormal);
  template <std::same_as<bool> B>
  TrvXMLNode* Append(std::u16string_view name, B value, TrvXMLNodeType type = nNormal) {
    TrvXMLNode* n = Append(name, type);
    n->SetValueBool(value);
    return n;
  }
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  TrvXMLNode* Append(std::u16string_view name, I value, TrvXMLNodeType type = nNormal) {
    TrvXMLNode* n = Append(name, type);
    n->SetValueInt(static_cast<std::int64_t>(value));
    return n;
  }
  template <std::floating_point F>
  TrvXMLNode* Append(std::u16string_view name, F value, TrvXMLNodeType type = nNormal) {
    TrvXMLNode* n = Append(name, type);
    n->SetValueExt(static_cast<long double>(value));
    return n;
  }

  int Count() const { return static_cast<int>(ChildCount()); }
  TrvXMLNode* NodeByIndex(int i) const;
  int FindIndex(std::u16string_view name, int number, TrvXMLNodeType type, bool checkType) const;
  int FindIndex(const TrvXMLNode* node) const;
  TrvXMLNode* NodeByName(std::u16string_view name, bool create, TrvXMLNodeType type = nNormal,
                         bool checkType = false);
  TrvXMLNode* NodeByName(std::u16string_view name, int number, bool create, TrvXMLNodeType type,
                         bool checkType);
  // Read-only lookup by name alone (any kind); never creates.
  const TrvXMLNode* NodeByName(std::u16string_view name) const;
  TrvXMLNode* GetByName(std::u16string_view name) { return NodeByName(name, true, nNormal, false); }
  TrvXMLNode* NodeByPath(std::u16string_view path, bool create);
  TrvXMLNode* NodeByAttr(std::u16string_view name, const std::vector<std::u16string>& names,
                         const std::vector<std::u16string>& values, bool create);
  TrvXMLNode* FindNode(std::u16string_view name, const std::vector<std::u16string>& names,
                       const std::vector<std::u16string>& values, bool recursive);

  void Delete(int i);
  void DeleteByName(std::u16string_view name) { Delete(FindIndex(name, 0, nNormal, false)); }
  void MoveToIndex(TrvXMLNode* child, int dest);
  void Exchange(int i, int j);
  // Takes child i out of the list and hands it to the caller (nullptr when out of
  // range); a child of a document comes back as a heap copy.
  std::unique_ptr<TrvXMLNode> Extract(int i);
  // Puts node into the child list at position i (0..Count), taking it over as Add does.
  TrvXMLNode* Insert(int i, std::unique_ptr<TrvXMLNode> node);

  std::u16string NodeValueDf(std::u16string_view name, std::u16string_view df) const;
  template <std::same_as<bool> B>
  bool NodeValueDf(std::u16string_view name, B df) const {
    const TrvXMLNode* n = NodeByName(name);
    return n ? n->GetValueBoolDf(df) : df;
  }
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  std::int64_t NodeValueDf(std::u16string_view name, I df) const {
    const TrvXMLNode* n = NodeByName(name);
    return n ? n->GetValueIntDf(static_cast<std::int64_t>(df)) : static_cast<std::int64_t>(df);
  }
  template <std::floating_point F>
  long double NodeValueDf(std::u16string_view name, F df) const {
    const TrvXMLNode* n = NodeByName(name);
    return n ? n->GetValueExtDf(static_cast<long double>(df)) : static_cast<long double>(df);
  }

  void WriteStrings(const std::vector<std::u16string>& list);
  void ReadStrings(std::vector<std::u16string>& list);

  // Writes this node and its subtree (see rvXML_write.cpp).
  void SaveToStream(std::ostream& stream, const TrvXMLBuildConfig& config, std::u16string_view lineStart,
                    const TrvXMLOnSaveNodeData& onSaveNodeData = {}) const;

  std::span<TrvXMLNode* const> Children() const {
    return FChildren ? std::span<TrvXMLNode* const>(FChildren->items(), FChildren->size)
                     : std::span<TrvXMLNode* const>();
  }

 private:
  friend class TrvXMLParser;
  friend class TrvXML;
  // An empty node in the memory whose empty block is empty: what the parser makes.
  explicit TrvXMLNode(rvxml::BlockHead* empty) noexcept
      : ValueRAW(empty), Name(empty), CData(empty), Attr(empty), ByteStream(empty) {}
  // A child made in this node's memory.
  TrvXMLNode* NewChild(std::u16string_view name, TrvXMLNodeType type);
  // node, in this node's memory: itself when it is already there.
  TrvXMLNode* Adopt(std::unique_ptr<TrvXMLNode> node);


  // The child list, in Memory(): no block for a node without children.
  struct ChildList {
    std::uint32_t size;
    std::uint32_t capacity;
    TrvXMLNode** items() { return reinterpret_cast<TrvXMLNode**>(this + 1); }
  };
  static std::size_t ChildListBytes(std::size_t capacity) {
    return sizeof(ChildList) + capacity * sizeof(TrvXMLNode*);
  }
  ChildList* FChildren = nullptr;

  std::size_t ChildCount() const { return FChildren ? FChildren->size : 0; }
  // Room for n children, the list kept.
  void ReserveChildren(std::size_t n);
  // A list for exactly n children in place of an empty one.
  void ReserveChildrenExactly(std::size_t n);
  void PushChild(TrvXMLNode* node);
  void InsertChild(std::size_t at, TrvXMLNode* node);
  void EraseChild(std::size_t at);
  void DropChildList() noexcept;
  static void FreeInArena(TrvXMLNode* node, rvxml::Arena& arena) noexcept;
  // The root of a document: forgets everything it holds, which all lies in the
  // arena, and gives the arena back.
  void ReleaseDocument() noexcept;
};

class TrvXML final : public TrvXMLObject {
 public:
  TrvXMLBuildConfig BuildConfig;
  bool AllowNoEndTag = false;
  // After a load that failed part way: the line (from 1) where reading stopped;
  // 0 after any other load.
  std::size_t LoadStopLine = 0;

  explicit TrvXML(bool settingsForSmallOutput = false);
  ~TrvXML();
  TrvXML(const TrvXML&) = delete;
  TrvXML& operator=(const TrvXML&) = delete;

  TrvXMLNode* MainNode() const { return FMainNode.get(); }

  bool Unicode() const { return BuildConfig.FUnicode; }
  void SetUnicode(bool v) { BuildConfig.FUnicode = v; }
  const std::u16string& IndentStr() const { return BuildConfig.FIndentStr; }
  void SetIndentStr(std::u16string_view v) { BuildConfig.FIndentStr = v; }
  const std::u16string& NewLineStr() const { return BuildConfig.FNewLineStr; }
  void SetNewLineStr(std::u16string_view v) { BuildConfig.FNewLineStr = v; }
  bool SaveEmptyNode() const { return BuildConfig.FSaveEmptyNode; }
  void SetSaveEmptyNode(bool v) { BuildConfig.FSaveEmptyNode = v; }
  bool SaveEmptyAttr() const { return BuildConfig.FSaveEmptyAttr; }
  void SetSaveEmptyAttr(bool v) { BuildConfig.FSaveEmptyAttr = v; }
  bool UseShortNode() const { return BuildConfig.FUseShortNode; }
  void SetUseShortNode(bool v) { BuildConfig.FUseShortNode = v; }
  bool TrimData() const { return BuildConfig.FTrimData; }
  void SetTrimData(bool v) { BuildConfig.FTrimData = v; }

  void Clear() { FMainNode->Clear(); }
  // Bytes the document's arena holds (what the tree has ever needed at once, roughly).
  std::size_t MemoryReserved() const;
  TrvXMLNode* Add(std::unique_ptr<TrvXMLNode> node) { return FMainNode->Add(std::move(node)); }
  void Delete(int i) { FMainNode->Delete(i); }
  void DeleteByName(std::u16string_view name) { FMainNode->DeleteByName(name); }
  template <class... A>
  TrvXMLNode* Append(std::u16string_view name, A&&... args) {
    return FMainNode->Append(name, std::forward<A>(args)...);
  }
  int Count() const { return FMainNode->Count(); }
  TrvXMLNode* NodeByIndex(int i) const { return FMainNode->NodeByIndex(i); }
  int FindIndex(std::u16string_view name) const { return FMainNode->FindIndex(name, 0, nNormal, false); }
  TrvXMLNode* NodeByName(std::u16string_view name, bool create, TrvXMLNodeType newType = nNormal) {
    return FMainNode->NodeByName(name, create, newType, false);
  }
  TrvXMLNode* GetByName(std::u16string_view name) { return NodeByName(name, true, nNormal); }
  TrvXMLNode* NodeByPath(std::u16string_view path, bool create) { return FMainNode->NodeByPath(path, create); }
  TrvXMLNode* NodeByAttr(std::u16string_view name, const std::vector<std::u16string>& names,
                         const std::vector<std::u16string>& values, bool create) {
    return FMainNode->NodeByAttr(name, names, values, create);
  }
  // The declaration node: the first nSpec child "xml", created at the end when missing.
  TrvXMLNode* AddInfoNode() { return FMainNode->NodeByName(u"xml", true, nSpec, true); }
  TrvXMLAttr* GetInfoNode_Attr(std::u16string_view name) { return AddInfoNode()->Attr.GetByName(name); }

  // Loading (rvXML_parse.cpp). File errors other than a missing file throw std::system_error.
  bool LoadFromFile(const std::u16string& fileName, bool forceUnicodeWithoutID = false,
                    const TrvXMLOnParseNode& onParseNode = {}, bool parseOnlyInfoNode = false);
  bool LoadFromFile_Buffered(const std::u16string& fileName, bool forceUnicodeWithoutID = false,
                             const TrvXMLOnParseNode& onParseNode = {}, bool parseOnlyInfoNode = false);
  bool LoadFromStream(std::istream& stream, bool forceUnicodeWithoutID = false,
                      const TrvXMLOnParseNode& onParseNode = {}, bool parseOnlyInfoNode = false);
  // The UTF-16 code units of text are taken as the input bytes (little-endian), no mark.
  bool LoadFromString(std::u16string_view text, bool forceUnicodeWithoutID = false,
                      const TrvXMLOnParseNode& onParseNode = {}, bool parseOnlyInfoNode = false);
  // Parses raw input bytes; what every other load ends in.
  bool LoadFromBuffer(const void* data, std::size_t size, bool forceUnicodeWithoutID = false,
                      const TrvXMLOnParseNode& onParseNode = {}, bool parseOnlyInfoNode = false);
  // LoadFromBuffer reporting every node down to reportDepth (1: the top-level
  // items only) with its place; the deeper ones are only built.
  bool LoadFromBuffer_Streamed(const void* data, std::size_t size, std::size_t reportDepth,
                               const TrvXMLOnParseChild& onParseChild);
  TrvXMLNode* LoadInfoFromFile(const std::u16string& fileName);
  TrvXMLNode* LoadInfoFromStream(std::istream& stream);
  TrvXMLNode* LoadInfoFromString(std::u16string_view text);

  // Saving (rvXML_write.cpp). File errors throw std::system_error.
  void SaveToStream(std::ostream& stream, bool buildWithoutUnicodeID = false,
                    const TrvXMLOnSaveNodeData& onSaveNodeData = {});
  void SaveToFile(const std::u16string& fileName, bool buildWithoutUnicodeID = false,
                  const TrvXMLOnSaveNodeData& onSaveNodeData = {});
  void SaveToFile_Buffered(const std::u16string& fileName, bool buildWithoutUnicodeID = false,
                           const TrvXMLOnSaveNodeData& onSaveNodeData = {});
  std::u16string SaveToString(bool buildWithoutUnicodeID = false, const TrvXMLOnSaveNodeData& onSaveNodeData = {});

 private:
  std::unique_ptr<rvxml::Arena> FArena;
  std::unique_ptr<TrvXMLNode> FMainNode;
};
