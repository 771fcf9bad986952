// TScratchLease: the next free scratch object of the thread's pool for the length of a scope. A scratch keeps its
// room from one lease to the next, so a search or walk repeated thousands of times an hour allocates nothing;
// leases of one type nest (a search inside a search takes the next object) and end in the reverse order.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <typename TScratch> class TScratchLease
{
public:
  // The scratch is made ready by its Reset with these arguments.
  template <typename... Arguments> explicit TScratchLease(Arguments&&... arguments)
  {
    if (s_Depth == s_Pool.size())
      s_Pool.push_back(std::make_unique<TScratch>());
    m_Scratch = s_Pool[s_Depth++].get();
    m_Scratch->Reset(std::forward<Arguments>(arguments)...);
  }
  TScratchLease(const TScratchLease&) = delete;
  TScratchLease& operator=(const TScratchLease&) = delete;
  ~TScratchLease() { --s_Depth; }

  TScratch& operator*() const { return *m_Scratch; }
  TScratch* operator->() const { return m_Scratch; }

private:
  static thread_local std::vector<std::unique_ptr<TScratch>> s_Pool;
  static thread_local size_t s_Depth;
  TScratch* m_Scratch;
};

template <typename TScratch> thread_local std::vector<std::unique_ptr<TScratch>> TScratchLease<TScratch>::s_Pool;
template <typename TScratch> thread_local size_t TScratchLease<TScratch>::s_Depth = 0;
