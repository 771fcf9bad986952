// CIdeologyData: one value per party ideology, such as a country's party popularity or organisation, 100.000
// in total once normalised; saved as a block of ideology key = value, in the database's order.
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"

#include <array>
#include <cstdint>
#include <vector>

class CIdeology;

class CIdeologyData : public CPersistent
{
public:
  static constexpr CFixedPoint TOTAL = CFixedPoint(100);

  // 0 for an ideology it holds nothing for.
  CFixedPoint GetValue(int32_t ideology) const;
  // Ignored for an index below 0.
  void SetValue(int32_t ideology, CFixedPoint value);
  // As SetValue, adding the difference to the statistics column; a negative value is ignored.
  void SetValue(int32_t ideology, CFixedPoint value, int32_t column);
  // Every value 0, no change recorded, no drift target, no party outlawed.
  void Clear()
  {
    m_Values.clear();
    ClearChangeStatistics();
    m_DriftTarget = 0;
    m_Outlawed.clear();
  }
  // Rescales the values to exactly TOTAL; values that already make it are left as they are. What the
  // rescaling's truncation loses goes to the ruling ideology while its value is above 0, else to the largest
  // value. With nothing to rescale the ruling ideology, when a real one is given, takes the whole.
  void Normalise(const CIdeology* ruling = nullptr);
  // The ideology of the database with the highest value among those not outlawed, the lower index on a tie;
  // the null ideology when the database has no real one or every one is outlawed.
  const CIdeology& GetLeadingIdeology() const;

  // The changes of each value, for the screens' statistics, in columns by cause (0: the daily drift, 2:
  // history, 3: spies); not saved.
  static constexpr int32_t STATISTICS_COLUMNS = 4;
  CFixedPoint GetChange(int32_t ideology, int32_t column = 0) const;
  // Ignored for an index below 0 or a column outside the statistics.
  void SetChange(int32_t ideology, CFixedPoint change, int32_t column = 0);
  void ClearChangeStatistics()
  {
    for (std::vector<CFixedPoint>& changes : m_Changes)
      changes.clear();
  }
  // The index of the ideology the party drift heads for; 0 (the null ideology) for none.
  int32_t GetDriftTarget() const { return m_DriftTarget; }
  void SetDriftTarget(int32_t index) { m_DriftTarget = index; }

  // Whether the ideology's party is outlawed; false for an index outside the database. Ignored for null.
  bool IsOutlawed(int32_t ideology) const
  {
    return ideology >= 0 && static_cast<size_t>(ideology) < m_Outlawed.size() && m_Outlawed[static_cast<size_t>(ideology)];
  }
  void SetOutlawed(const CIdeology* party, bool outlawed);

  // Every real ideology of the database, its key and its value; then "target", the drift target, when there
  // is one; then "banned", the indices of the outlawed parties, when there are any.
  void WriteMembers(ScriptWriter& writer) const override;
  // An ideology's key and a value, "target" and an ideology index, or "banned" and a list of them; an unknown
  // key is reported and skipped, an index outside the database reported and dropped.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  bool operator==(const CIdeologyData& other) const;

private:
  std::vector<CFixedPoint> m_Values;
  std::array<std::vector<CFixedPoint>, STATISTICS_COLUMNS> m_Changes;
  int32_t m_DriftTarget = 0;
  std::vector<bool> m_Outlawed;
};
