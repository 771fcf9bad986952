// CProvinceIdList: a country's owned or controlled provinces, kept both as the linked list that callers and
// screens hold on to and as an array of the same ids in the same order, which the day's walks read without
// following one node after the other. Every change goes through this record so that the two never differ.
#pragma once

#include "core/list.h"

#include <cstdint>
#include <span>
#include <vector>

class CProvinceIdList
{
public:
  void Append(int32_t id);
  // Takes out the first entry of the id, as the linked list does.
  bool Remove(int32_t id);
  void RemoveAll();
  // Holds these ids in this order (a load that restores the saved order passes the held ids).
  void Assign(const std::vector<int32_t>& ids);

  const CList<int32_t>& GetList() const { return m_List; }
  operator const CList<int32_t>&() const { return m_List; }
  std::span<const int32_t> GetIds() const { return m_Ids; }

  CList<int32_t>::Iterator begin() const { return m_List.begin(); }
  CList<int32_t>::Iterator end() const { return m_List.end(); }
  int32_t GetSize() const { return m_List.GetSize(); }
  bool IsEmpty() const { return m_List.IsEmpty(); }
  bool Contains(int32_t id) const;
  int32_t GetHeadData() const { return m_List.GetHeadData(); }

private:
  CList<int32_t> m_List;
  std::vector<int32_t> m_Ids;
};
