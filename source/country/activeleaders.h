// CActiveLeaders: the leaders serving a country, in their order, as a list for its readers and as an array too, so
// that the hourly momentum walk reaches each leader without waiting on the list's nodes first.
#pragma once

#include "core/list.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

class CLeader;

class CActiveLeaders
{
public:
  CActiveLeaders() = default;
  // A copy is told apart from its source by its version from the start: a reader that kept one knows which.
  CActiveLeaders(const CActiveLeaders& other) : m_List(other.m_List), m_Array(other.m_Array) {}
  CActiveLeaders& operator=(const CActiveLeaders& other)
  {
    if (this != &other)
    {
      m_List = other.m_List;
      m_Array = other.m_Array;
      m_Version = NextVersion();
    }
    return *this;
  }

  const CList<CLeader*>& GetList() const { return m_List; }
  // The same leaders in the same order.
  std::span<CLeader* const> GetArray() const { return m_Array; }
  bool Contains(CLeader* leader) const { return m_List.Contains(leader); }
  // Moves with every change of the leaders or their order, and no two of these records ever share one, so that a
  // reader that kept it tells whether the leaders are still those it saw without comparing them; never 0.
  uint64_t GetVersion() const { return m_Version; }
  void Append(CLeader* leader)
  {
    m_List.Append(leader);
    m_Array.push_back(leader);
    m_Version = NextVersion();
  }
  // The first entry of the leader leaves both.
  bool Remove(CLeader* leader)
  {
    if (!m_List.Remove(leader))
      return false;
    m_Array.erase(std::find(m_Array.begin(), m_Array.end(), leader));
    m_Version = NextVersion();
    return true;
  }
  void RemoveAll()
  {
    m_List.RemoveAll();
    m_Array.clear();
    m_Version = NextVersion();
  }

private:
  // Countries may be made on more than one thread: the versions are drawn from one counter for all.
  static uint64_t NextVersion()
  {
    static std::atomic<uint64_t> versions{0};
    return versions.fetch_add(1, std::memory_order_relaxed) + 1;
  }

  CList<CLeader*> m_List;
  std::vector<CLeader*> m_Array;
  uint64_t m_Version = NextVersion();
};
