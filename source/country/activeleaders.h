// CActiveLeaders: the leaders serving a country, in their order, as a list for its readers and as an array too, so
// that the hourly momentum walk reaches each leader without waiting on the list's nodes first.
#pragma once

#include "core/list.h"

#include <algorithm>
#include <span>
#include <vector>

class CLeader;

class CActiveLeaders
{
public:
  const CList<CLeader*>& GetList() const { return m_List; }
  // The same leaders in the same order.
  std::span<CLeader* const> GetArray() const { return m_Array; }
  bool Contains(CLeader* leader) const { return m_List.Contains(leader); }
  void Append(CLeader* leader)
  {
    m_List.Append(leader);
    m_Array.push_back(leader);
  }
  // The first entry of the leader leaves both.
  bool Remove(CLeader* leader)
  {
    if (!m_List.Remove(leader))
      return false;
    m_Array.erase(std::find(m_Array.begin(), m_Array.end(), leader));
    return true;
  }
  void RemoveAll()
  {
    m_List.RemoveAll();
    m_Array.clear();
  }

private:
  CList<CLeader*> m_List;
  std::vector<CLeader*> m_Array;
};
