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
// destructor. Texts and lists are std::pmr containers bound to the memory of
// their node. A node made on its own (new, make_unique, a local) lives on the
// heap with everything it holds; a node handed to a tree of other memory is
// copied into it, and Extract hands back a heap copy.
#pragma once

#include <concepts>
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
namespace rvxml {
class Arena;
}

// The text of names and values: bound to the memory of the node that holds it.
using TrvXMLString = std::pmr::u16string;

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
// Produces the data of an nByteData / nOutputXMLRawData node whose ByteStream is
// empty; writes straight to the output (an nByteData writer writes the length too).
using TrvXMLOnSaveNodeData = std::function<void(TrvXMLNode& node, std::ostream& stream)>;

// Escaping and single-pass decoding of values.
std::u16string rvXMLEscape(std::u16string_view text);
std::u16string rvXMLDecode(std::u16string_view raw);

class TrvXMLObject {
 public:
  std::int32_t Tag = 0;
  virtual ~TrvXMLObject() = default;
};

// What attributes and nodes share: a value held escaped, with typed views of it.
class TrvXMLValued : public TrvXMLObject {
 public:
  TrvXMLString ValueRAW;

  explicit TrvXMLValued(std::pmr::memory_resource* memory) : ValueRAW(memory) {}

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
};

class TrvXMLAttr final : public TrvXMLValued {
 public:
  TrvXMLString Name;

  TrvXMLAttr() : TrvXMLAttr(std::pmr::new_delete_resource()) {}
  TrvXMLAttr(std::u16string_view name, std::u16string_view value);  // value as for SetValue
  explicit TrvXMLAttr(std::pmr::memory_resource* memory) : TrvXMLValued(memory), Name(memory) {}
  TrvXMLAttr(const TrvXMLAttr&) = delete;
  TrvXMLAttr& operator=(const TrvXMLAttr&) = delete;
  void Assign(const TrvXMLAttr& src);
};

class TrvXMLAttrs final : public TrvXMLObject {
 public:
  TrvXMLAttrs() : TrvXMLAttrs(std::pmr::new_delete_resource()) {}
  explicit TrvXMLAttrs(std::pmr::memory_resource* memory) : FItems(memory) {}
  ~TrvXMLAttrs() override { Clear(); }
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
  std::pmr::memory_resource* Memory() const { return FItems.get_allocator().resource(); }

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
  std::pmr::vector<TrvXMLAttr*> FItems;
};

class TrvXMLNode final : public TrvXMLValued {
 public:
  TrvXMLAttrs Attr;
  TrvXMLString Name;
  TrvXMLString CData;
  TrvXMLNodeType NodeType = nNormal;
  std::pmr::vector<std::uint8_t> ByteStream;
  bool HasEndTag = false;

  // A node on the heap.
  TrvXMLNode() : TrvXMLNode(std::pmr::new_delete_resource()) {}
  explicit TrvXMLNode(std::u16string_view name, TrvXMLNodeType type = nNormal);
  // A node whose texts, lists and children come from memory.
  explicit TrvXMLNode(std::pmr::memory_resource* memory, std::u16string_view name = {},
                      TrvXMLNodeType type = nNormal);
  // Frees the subtree without recursion, so arbitrarily deep trees are safe.
  ~TrvXMLNode() override;
  TrvXMLNode(const TrvXMLNode&) = delete;
  TrvXMLNode& operator=(const TrvXMLNode&) = delete;

  // Frees children and attributes and empties ValueRAW; Name, NodeType, CData,
  // ByteStream and HasEndTag stay.
  void Clear();
  void Assign(const TrvXMLNode& src);
  std::pmr::memory_resource* Memory() const { return FChildren.get_allocator().resource(); }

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

  int Count() const { return static_cast<int>(FChildren.size()); }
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

  const std::pmr::vector<TrvXMLNode*>& Children() const { return FChildren; }

 private:
  friend class TrvXMLParser;
  friend class TrvXML;
  // A child made in this node's memory.
  TrvXMLNode* NewChild(std::u16string_view name, TrvXMLNodeType type);
  // node, in this node's memory: itself when it is already there.
  TrvXMLNode* Adopt(std::unique_ptr<TrvXMLNode> node);
  // Frees node with its subtree, each part to the memory it came from.
  static void FreeTree(TrvXMLNode* node);

  std::pmr::vector<TrvXMLNode*> FChildren;
  // Set on the root of a document: its whole subtree lives in this arena.
  rvxml::Arena* FArena = nullptr;
};

class TrvXML final : public TrvXMLObject {
 public:
  TrvXMLBuildConfig BuildConfig;
  bool AllowNoEndTag = false;

  explicit TrvXML(bool settingsForSmallOutput = false);
  ~TrvXML() override;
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
