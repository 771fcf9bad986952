#include "lua/luablockpool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

CLuaBlockPool::~CLuaBlockPool()
{
  for (void* chunk : m_Chunks)
    std::free(chunk);
}

void* CLuaBlockPool::Take(size_t size)
{
  const size_t sizeClass = ClassOf(size);
  if (void* block = m_Free[sizeClass])
  {
    m_Free[sizeClass] = *static_cast<void**>(block);
    return block;
  }
  const size_t rounded = (sizeClass + 1) * GRAIN;
  if (static_cast<size_t>(m_End - m_Next) < rounded)
  {
    // The rest of the old chunk, a whole number of grains, goes to its class's list.
    if (m_Next != m_End)
      Give(m_Next, static_cast<size_t>(m_End - m_Next));
    auto* chunk = static_cast<char*>(std::malloc(CHUNK));
    if (chunk == nullptr)
      return nullptr;
    m_Chunks.push_back(chunk);
    m_Next = chunk;
    m_End = chunk + CHUNK;
  }
  void* block = m_Next;
  m_Next += rounded;
  return block;
}

void CLuaBlockPool::Give(void* block, size_t size)
{
  const size_t sizeClass = ClassOf(size);
  *static_cast<void**>(block) = m_Free[sizeClass];
  m_Free[sizeClass] = block;
}

void* CLuaBlockPool::Resize(void* block, size_t oldSize, size_t newSize)
{
  const size_t old = block != nullptr ? oldSize : 0;
  const bool wasPooled = old != 0 && old <= LARGEST;
  const bool pooled = newSize != 0 && newSize <= LARGEST;
  if (newSize == 0)
  {
    if (wasPooled)
      Give(block, old);
    else
      std::free(block);
    return nullptr;
  }
  if (!wasPooled && !pooled)
    return std::realloc(block, newSize);
  if (wasPooled && pooled && ClassOf(old) == ClassOf(newSize))
    return block;
  void* grown = pooled ? Take(newSize) : std::malloc(newSize);
  // A shrink never fails: without room the block stays as it is, larger than asked, and serves the pool when
  // it is freed.
  if (grown == nullptr)
    return newSize < old ? block : nullptr;
  if (block != nullptr)
  {
    std::memcpy(grown, block, std::min(old, newSize));
    if (wasPooled)
      Give(block, old);
    else
      std::free(block);
  }
  return grown;
}
