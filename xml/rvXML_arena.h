// The memory of one document: nodes, attributes, their texts and lists are cut
// from large chunks and all given back at once when the document is cleared, so
// freeing a tree of hundreds of thousands of nodes costs a handful of calls.
//
// Released chunks of the standard size wait in a small process-wide pool for
// the next document: a configuration read again and again (every reload) then
// finds its memory already mapped instead of faulting in fresh pages each time.
//
// Single blocks can still be given back (a removed node, a string that grew): they
// go to a free list of their size and serve the next request of that size, so a
// document that is edited for a long time stays as large as its content.
#pragma once

#include <array>
#include <cstddef>
#include <memory_resource>
#include <new>
#include <utility>

#include "xml/rvXML.h"

// Under the address sanitizer every byte of a chunk that is not handed out, and
// every block given back, is marked unusable, so a read after a node's removal or
// past the end of a string is reported just as with separate heap blocks.
#if defined(__SANITIZE_ADDRESS__)
#define RVXML_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RVXML_ASAN 1
#endif
#endif

namespace rvxml {

class Arena final : public std::pmr::memory_resource {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() override { Release(); }

  // allocate() for the scan, which makes nearly a million small blocks a load:
  // the next bytes of the current chunk, inline, when no freed block of that size
  // waits. Everything else (and every block under the address sanitizer, which
  // must see each one handed out) takes the general way.
  void* Allocate(std::size_t bytes) {
#ifndef RVXML_ASAN
    const std::size_t size = (bytes + kGrain - 1) & ~(kGrain - 1);
    if (size != 0 && size <= kMaxSmall && !FFree[size / kGrain] && static_cast<std::size_t>(FEnd - FCur) >= size) {
      void* p = FCur;
      FCur += size;
      return p;
    }
#endif
    return do_allocate(bytes, kGrain);
  }

  // deallocate() of a block Allocate gave, inline, for freeing whole subtrees.
  void Free(void* p, std::size_t bytes) noexcept {
#ifndef RVXML_ASAN
    const std::size_t size = (bytes + kGrain - 1) & ~(kGrain - 1);
    if (size != 0 && size <= kMaxSmall) {
      FreeBlock* b = static_cast<FreeBlock*>(p);
      b->next = FFree[size / kGrain];
      FFree[size / kGrain] = b;
      return;
    }
#endif
    do_deallocate(p, bytes, kGrain);
  }

  // Gives back every block at once. Whatever still points into the arena dangles.
  void Release() noexcept;

  // Bytes taken from the system (chunks and large blocks), for measuring growth.
  std::size_t Reserved() const { return FReserved; }

  // Where the empty texts and lists of this arena point; it outlives Release.
  BlockHead* Empty() noexcept { return &FEmpty; }

  // Frees the chunks the process-wide pool keeps; answers how many bytes.
  static std::size_t EmptyPool();

 private:
  void* do_allocate(std::size_t bytes, std::size_t align) override;
  void do_deallocate(void* p, std::size_t bytes, std::size_t align) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  // Blocks are rounded up to kGrain; up to kMaxSmall they come from the chunks,
  // larger ones straight from the system, each with a header that links it.
  // 8, not 16: a node is 64 bytes, an attribute 24, a child list 8 + 8 per child.
  static constexpr std::size_t kGrain = 8;
  static constexpr std::size_t kMaxSmall = 1024;
  static constexpr std::size_t kFirstChunk = std::size_t{1} << 16;
  static constexpr std::size_t kLargestChunk = std::size_t{1} << 20;
  // What the pool keeps at most, in chunks of kLargestChunk.
  static constexpr std::size_t kPoolChunks = 32;

  struct Chunk {
    Chunk* next;
    std::size_t size;  // bytes after the header
  };
  struct Large {
    Large* prev;
    Large* next;
    std::size_t size;
    std::size_t pad;  // keeps the block after the header aligned to 16
  };
  struct FreeBlock {
    FreeBlock* next;
  };

  void* NewChunk(std::size_t need);

  Chunk* FChunks = nullptr;
  char* FCur = nullptr;
  char* FEnd = nullptr;
  std::size_t FNextChunk = kFirstChunk;
  Large* FLarge = nullptr;
  std::array<FreeBlock*, kMaxSmall / kGrain + 1> FFree{};
  std::size_t FReserved = 0;
  BlockHead FEmpty{this, 0, 0};
};

}  // namespace rvxml

namespace rvxml {

// A block of the tree (pointer-aligned) from memory, which is the heap or a
// document's arena: the arena's inline way, as for every list and text a load
// makes, without a call through memory_resource.
inline void* AllocateIn(std::pmr::memory_resource* memory, std::size_t bytes) {
  static std::pmr::memory_resource* const heap = std::pmr::new_delete_resource();
  if (memory == heap) return heap->allocate(bytes, alignof(void*));
  return static_cast<Arena*>(memory)->Allocate(bytes);
}

// Objects of the tree (nodes, attributes) made in and freed to memory: plain new
// and delete on the heap, so that a heap node can be handed to std::unique_ptr.
template <class T, class... A>
T* MakeIn(std::pmr::memory_resource* memory, A&&... args) {
  if (memory == std::pmr::new_delete_resource()) return new T(memory, std::forward<A>(args)...);
  void* p = memory->allocate(sizeof(T), alignof(T));
  try {
    return ::new (p) T(memory, std::forward<A>(args)...);
  } catch (...) {
    memory->deallocate(p, sizeof(T), alignof(T));
    throw;
  }
}

template <class T>
void FreeIn(T* object, std::pmr::memory_resource* memory) noexcept {
  if (memory == std::pmr::new_delete_resource()) {
    delete object;
    return;
  }
  object->~T();
  memory->deallocate(object, sizeof(T), alignof(T));
}

}  // namespace rvxml
