/*
 * Hands out a document's memory by moving a cursor through chunks, with one free list per block
 * size tried before the cursor. Requests above kMaxSmall get their own system block, linked in
 * both directions so that one can be unhooked without a search. Release walks both chains and
 * offers full-size chunks to a mutex-guarded pool shared by all arenas; the arenas themselves take
 * no lock. The block functions at the end put a BlockHead before each text or list and record
 * there which memory it must return to.
 */
#include "xml/rvXML_arena.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <new>
#include <vector>

#ifdef RVXML_ASAN
#include <sanitizer/asan_interface.h>
#define RVXML_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define RVXML_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define RVXML_POISON(p, n) ((void)(p), (void)(n))
#define RVXML_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace rvxml {

namespace {

constexpr std::size_t RoundUp(std::size_t n, std::size_t grain) { return (n + grain - 1) / grain * grain; }

// Chunks of the largest size, given back by released arenas.
class ChunkPool {
 public:
  void* Take() {
    std::lock_guard<std::mutex> lock(FLock);
    if (FFree.empty()) return nullptr;
    void* c = FFree.back();
    FFree.pop_back();
    return c;
  }
  bool Keep(void* chunk, std::size_t most) {
    std::lock_guard<std::mutex> lock(FLock);
    if (FFree.size() >= most) return false;
    // Reserving before the push means a failed allocation throws while the caller still owns the
    // chunk.
    if (FFree.capacity() < most) FFree.reserve(most);
    FFree.push_back(chunk);
    return true;
  }  std::vector<void*> TakeAll() {
    std::lock_guard<std::mutex> lock(FLock);
    // The move leaves FFree empty, so the caller can free the chunks after the lock is gone.
    return std::move(FFree);
  }

 private:
  std::mutex FLock;
  std::vector<void*> FFree;
};

// Never destroyed: documents that outlive main (statics) still give their chunks back.
ChunkPool& Pool() {
  static ChunkPool* pool = new ChunkPool;
  return *pool;
}

}  // namespace

void* Arena::NewChunk(std::size_t need) {
  std::size_t size = std::max(FNextChunk, need);
  // Only chunks of exactly kLargestChunk enter the pool, so whatever Take returns fits without a
  // size check.
  void* raw = size == kLargestChunk ? Pool().Take() : nullptr;
  if (!raw) raw = ::operator new(sizeof(Chunk) + size);
  Chunk* c = static_cast<Chunk*>(raw);
  c->next = FChunks;
  c->size = size;
  FChunks = c;
  FReserved += sizeof(Chunk) + size;
  FCur = reinterpret_cast<char*>(c + 1);
  FEnd = FCur + size;
  RVXML_POISON(FCur, size);
  // Sizes double from 64 KiB, so the fifth chunk is the first of 1 MiB and the first that can come
  // from the pool.
  if (FNextChunk < kLargestChunk) FNextChunk *= 2;
  return FCur;
}

void* Arena::do_allocate(std::size_t bytes, std::size_t align) {
  if (align > kGrain) return std::pmr::new_delete_resource()->allocate(bytes, align);
  // Zero bytes count as one, so even an empty request gets a block able to hold a free-list link.
  // 20 bytes become 24 and use list 3.
  const std::size_t size = RoundUp(bytes == 0 ? 1 : bytes, kGrain);
  if (size > kMaxSmall) {
    void* raw = ::operator new(sizeof(Large) + size);
    Large* l = static_cast<Large*>(raw);
    l->prev = nullptr;
    l->next = FLarge;
    l->size = size;
    if (FLarge) FLarge->prev = l;
    FLarge = l;
    FReserved += sizeof(Large) + size;
    return l + 1;
  }
  FreeBlock*& head = FFree[size / kGrain];
  if (head) {
    FreeBlock* b = head;
    // The link lies inside the poisoned block, so it must be unmarked before b->next is read.
    RVXML_UNPOISON(b, size);
    head = b->next;
    return b;
  }
  // Before the first chunk both pointers are null and the difference is 0, which also leads here.
  // The unused tail of the old chunk stays idle until Release.
  if (static_cast<std::size_t>(FEnd - FCur) < size) NewChunk(size);
  void* p = FCur;
  FCur += size;
  RVXML_UNPOISON(p, size);
  return p;
}

void Arena::do_deallocate(void* p, std::size_t bytes, std::size_t align) {
  if (align > kGrain) {
    std::pmr::new_delete_resource()->deallocate(p, bytes, align);
    return;
  }
  // The size alone selects the free list or the large chain, so bytes must round to the same value
  // as at allocation.
  const std::size_t size = RoundUp(bytes == 0 ? 1 : bytes, kGrain);
  if (size > kMaxSmall) {
    Large* l = static_cast<Large*>(p) - 1;
    if (l->prev) l->prev->next = l->next;
    else FLarge = l->next;
    if (l->next) l->next->prev = l->prev;
    FReserved -= sizeof(Large) + l->size;
    ::operator delete(l);
    return;
  }
  FreeBlock* b = static_cast<FreeBlock*>(p);
  FreeBlock*& head = FFree[size / kGrain];
  b->next = head;
  head = b;
  RVXML_POISON(b, size);
}

std::size_t Arena::EmptyPool() {
  const std::vector<void*> all = Pool().TakeAll();
  for (void* c : all) ::operator delete(c);
  return all.size() * (sizeof(Chunk) + kLargestChunk);
}

void Arena::Release() noexcept {
  while (FChunks) {
    Chunk* c = FChunks;
    FChunks = c->next;
    RVXML_UNPOISON(c + 1, c->size);
    bool kept = false;
    if (c->size == kLargestChunk) {
      // Keep can throw while locking or reserving, and an exception leaving this noexcept function
      // would end the program; the chunk is then simply deleted.
      try {
        kept = Pool().Keep(c, kPoolChunks);
      } catch (...) {
        kept = false;
      }
    }
    if (!kept) ::operator delete(c);
  }
  while (FLarge) {
    Large* l = FLarge;
    FLarge = l->next;
    ::operator delete(l);
  }
  FCur = FEnd = nullptr;
  FNextChunk = kFirstChunk;
  // These lists point into chunks just given up; clearing them lets the arena be used again from
  // its initial state.
  FFree.fill(nullptr);
  FReserved = 0;
}

}  // namespace rvxml

namespace rvxml {

BlockHead* EmptyBlock(std::pmr::memory_resource* memory) {
  static std::pmr::memory_resource* const heap = std::pmr::new_delete_resource();
  if (memory == heap) {
    // The heap's empty block; never written. Made on first use, so that nodes
    // in static storage of other files find it.
    static BlockHead heapEmpty{heap, 0, 0};
    return &heapEmpty;
  }
  // Nodes only ever live on the heap or in a document's arena.
  return static_cast<Arena*>(memory)->Empty();
}

BlockHead* NewBlock(std::pmr::memory_resource* memory, std::size_t capacity, std::size_t elementSize) {
  // BlockHead stores the capacity in 32 bits; a larger one would be cut short and later freed with
  // the wrong size.
  if (capacity > 0xFFFFFFFFu) throw std::length_error("rvXML: text or list too long");
  void* p = AllocateIn(memory, sizeof(BlockHead) + capacity * elementSize);
  return ::new (p) BlockHead{memory, 0, static_cast<std::uint32_t>(capacity)};
}

void DropBlock(BlockHead* block, std::size_t elementSize) noexcept {
  // The empty block and shared texts have capacity 0 and are no one's to free.
  if (block->capacity == 0) return;
  // The byte count is rebuilt from the capacity, so elementSize must equal the one given to
  // NewBlock.
  block->memory->deallocate(block, sizeof(BlockHead) + block->capacity * elementSize, alignof(BlockHead));
}

}  // namespace rvxml
