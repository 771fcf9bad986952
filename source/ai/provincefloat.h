// CProvinceFloat: a province and the AI's score for it; CProvinceFloatList: such records best first, owning them.
#pragma once

#include "script/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CProvinceFloat : public CPersistent
{
public:
  explicit CProvinceFloat(int32_t province = 0, float value = 0.0f) : m_Province(province), m_Value(value) {}
  ~CProvinceFloat() override = default;

  // "id", then "value".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  int32_t GetProvince() const { return m_Province; }
  float GetValue() const { return m_Value; }

private:
  int32_t m_Province;
  float m_Value;
};

// Descending by value; an entry equal to others goes after them, so equal values keep their order of arrival.
class CProvinceFloatList
{
public:
  void Insert(std::unique_ptr<CProvinceFloat> entry);
  void Insert(int32_t province, float value) { Insert(MakeEntry(province, value)); }
  // For a list kept lowest first: behind every entry not above it.
  void InsertAscending(int32_t province, float value);
  // The entries' records are kept for the next inserts: the lists made again every pass allocate nothing.
  void Clear();

  const std::vector<std::unique_ptr<CProvinceFloat>>& GetEntries() const { return m_Entries; }
  bool IsEmpty() const { return m_Entries.empty(); }
  int32_t GetSize() const { return static_cast<int32_t>(m_Entries.size()); }

  // Each entry's block under the key, best first.
  void Write(ScriptWriter& writer, int32_t key) const;
  // One entry's block, inserted by its value.
  void ReadEntry(ScriptReader& reader);

private:
  std::unique_ptr<CProvinceFloat> MakeEntry(int32_t province, float value);

  std::vector<std::unique_ptr<CProvinceFloat>> m_Entries;
  std::vector<std::unique_ptr<CProvinceFloat>> m_Spare;
};
