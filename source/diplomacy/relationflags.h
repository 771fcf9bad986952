// CRelationFlags: one country's war, alliance, military access and fighting-together flags toward every country, a
// byte each by country index, so that the hourly callers read one small row instead of a status apiece. The byte
// also says whether the status holds a guarantee, a vassal bond, a threat, or a relation the daily expiry pass
// may end: the daily walks over every pair read a status only where one of them holds. Beside the byte the row
// mirrors the relation value and the embargo, which the day's trade reads of every pair.
#pragma once

#include "core/assert.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CDiplomacyStatus;
class CRelationFlags;

// Where a status keeps its byte. A copy of a status keeps none; only a status that keeps none is ever assigned to.
class CRelationFlagsSlot
{
public:
  CRelationFlagsSlot() = default;
  CRelationFlagsSlot(const CRelationFlagsSlot&) {}
  CRelationFlagsSlot& operator=(const CRelationFlagsSlot&)
  {
    KESTREL_ASSERT(m_Row == nullptr);
    return *this;
  }

  void Attach(CRelationFlags* row, int32_t index)
  {
    m_Row = row;
    m_Index = index;
  }
  inline void Note(uint8_t flags) const;
  inline void NoteTrade(int32_t value, bool embargo) const;

private:
  CRelationFlags* m_Row = nullptr;
  int32_t m_Index = -1;
};

class CRelationFlags
{
public:
  enum EFlag : uint8_t
  {
    FLAG_WAR = 1,
    FLAG_ALLIANCE = 2,
    FLAG_MILITARY_ACCESS = 4,
    FLAG_FIGHTING_TOGETHER = 8,
    // A guarantee either way.
    FLAG_GUARANTEE = 16,
    // A vassal bond either way.
    FLAG_DEPENDENCY = 32,
    // A threat other than 0.
    FLAG_THREAT = 64,
    // A claim, an influence, an alignment, a withheld recognition or a pact.
    FLAG_EXPIRING = 128,
  };
  // The flags whose changes the change count follows.
  static constexpr uint8_t COUNTED_FLAGS = FLAG_WAR | FLAG_ALLIANCE | FLAG_MILITARY_ACCESS | FLAG_FIGHTING_TOGETHER;

  CRelationFlags() = default;
  // The statuses point to their row.
  CRelationFlags(const CRelationFlags&) = delete;
  CRelationFlags& operator=(const CRelationFlags&) = delete;

  // Outside the row: no flag, as the relation of no kind.
  uint8_t Get(int32_t index) const
  {
    return index >= 0 && static_cast<size_t>(index) < m_Flags.size() ? m_Flags[static_cast<size_t>(index)] : 0;
  }
  bool HasWar(int32_t index) const { return (Get(index) & FLAG_WAR) != 0; }
  bool HasAlliance(int32_t index) const { return (Get(index) & FLAG_ALLIANCE) != 0; }
  bool HasMilitaryAccess(int32_t index) const { return (Get(index) & FLAG_MILITARY_ACCESS) != 0; }
  bool IsFightingWarTogether(int32_t index) const { return (Get(index) & FLAG_FIGHTING_TOGETHER) != 0; }
  size_t GetSize() const { return m_Flags.size(); }

  // The status' relation value (raw) and embargo.
  struct STrade
  {
    int32_t value = 0;
    bool embargo = false;
  };
  // By index, GetSize() of them.
  const STrade* GetTradeRow() const { return m_Trade.data(); }

  // The status becomes the next index's: from now on it keeps that byte.
  void Append(CDiplomacyStatus& status);
  // Called by an attached status whenever one of its flags may have changed.
  void Note(int32_t index, uint8_t flags)
  {
    uint8_t& kept = m_Flags[static_cast<size_t>(index)];
    if (((kept ^ flags) & COUNTED_FLAGS) != 0)
      ++s_ChangeCount;
    kept = flags;
  }
  // Called by an attached status whenever its value or embargo may have changed.
  void NoteTrade(int32_t index, int32_t value, bool embargo) { m_Trade[static_cast<size_t>(index)] = {value, embargo}; }

  // Bumped by every change of any row's war, alliance, access or fighting-together flag and by every new index. It
  // never goes back, not even between games, so a memo stamped with it in an earlier game never matches.
  static uint64_t GetChangeCount() { return s_ChangeCount; }

private:
  std::vector<uint8_t> m_Flags;
  std::vector<STrade> m_Trade;
  inline static uint64_t s_ChangeCount = 0;
};

void CRelationFlagsSlot::Note(uint8_t flags) const
{
  if (m_Row != nullptr)
    m_Row->Note(m_Index, flags);
}

void CRelationFlagsSlot::NoteTrade(int32_t value, bool embargo) const
{
  if (m_Row != nullptr)
    m_Row->NoteTrade(m_Index, value, embargo);
}
