// The monthly major rating's own state beside the game state's major and nuclear lists: every country's
// record of its raw ratings by month, and the ranked insertions into the two lists.
#pragma once

#include "core/list.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <map>

class CTorDate;
class ScriptReader;
class ScriptWriter;

// One month of a country: the economy value, the military value (the manpower rating × 1000 once the month's
// record is written again), the diplomacy value, all in thousandths, and the space technologies researched.
struct SRatingRecord
{
  std::array<int32_t, 4> values{};
  bool operator==(const SRatingRecord& other) const = default;
};

class CRatingHistories
{
public:
  using History = std::map<int32_t, SRatingRecord>;

  // Year × 100 + the month counted from 1, so that every month of a year has a record of its own.
  static int32_t GetMonthKey(const CTorDate& date);

  void Reset() { m_Histories.clear(); }
  // By country index; empty for a country without records.
  const History& GetHistory(int32_t countryIndex) const;
  History& GetHistory(int32_t countryIndex) { return m_Histories[countryIndex]; }
  bool IsEmpty() const;

  // Under each country tag with records, "month key = { four numbers }" in key order.
  void Write(ScriptWriter& writer) const;
  // One country's block; an entry whose key is no month of a year, or that holds other than four numbers,
  // is reported with file and line and skipped.
  void ReadHistory(ScriptReader& reader, int32_t countryIndex);

private:
  std::map<int32_t, History> m_Histories;
};

// Behind the last entry whose country's major rating (or the sum of its three nuclear counts) is no smaller,
// so that the list stays in decreasing order and equal keys keep the order they came in.
void InsertByMajorRating(CList<CCountryTag>& list, const CCountryTag& tag);
void InsertByNuclearStrength(CList<CCountryTag>& list, const CCountryTag& tag);
