// CLuaBlockPool: the small blocks of one Lua state, carved from large chunks of its own. The collector walks
// every object of the state after each script call; from the process's heap they lie scattered among the
// game's objects, each on a line of its own, and every step of the walk waits for memory.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

class CLuaBlockPool
{
public:
  // Blocks up to this size come from the chunks, in steps of GRAIN; larger ones from the process's heap.
  static constexpr size_t GRAIN = 16;
  static constexpr size_t LARGEST = 512;
  static constexpr size_t CHUNK = 64 * 1024;

  CLuaBlockPool() = default;
  CLuaBlockPool(const CLuaBlockPool&) = delete;
  CLuaBlockPool& operator=(const CLuaBlockPool&) = delete;
  // Every chunk goes, with whatever blocks are still in it.
  ~CLuaBlockPool();

  // Lua's allocation contract: a block of newSize (none for 0) in place of the block of oldSize, its first bytes
  // kept; null only when a new block could not be had, the old one then kept.
  void* Resize(void* block, size_t oldSize, size_t newSize);

  // The chunks taken so far, for a test of what the pool holds.
  size_t GetChunkCount() const { return m_Chunks.size(); }

private:
  static constexpr size_t CLASSES = LARGEST / GRAIN;
  static size_t ClassOf(size_t size) { return (size - 1) / GRAIN; }
  void* Take(size_t size);
  void Give(void* block, size_t size);

  // The freed blocks of each size class, each holding the next.
  std::array<void*, CLASSES> m_Free{};
  std::vector<void*> m_Chunks;
  char* m_Next = nullptr;
  char* m_End = nullptr;
};
