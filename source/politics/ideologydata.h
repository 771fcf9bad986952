// CIdeologyData: one value per party ideology, such as a country's party popularity or organisation, 100.000
// in total once normalised, with what changed each value since the statistics were last cleared, the latest
// monthly popularity factors and the outlawed parties; the values are saved as the block "data", one number per
// ideology in the database's order.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/persistent.h"

#include <array>
#include <cstdint>
#include <vector>

class CIdeology;

class CIdeologyData : public CPersistent
{
public:
  static constexpr CFixedPoint TOTAL = CFixedPoint(100);

  // The statistics columns, by cause of the change.
  enum EChangeColumn : int32_t
  {
    CHANGE_ELECTION = 0,
    CHANGE_EVENTS = 1,
    CHANGE_DIRECT = 2,
    CHANGE_SPIES = 3,
    CHANGE_DRIFT = 4,
    CHANGE_NORMALISATION = 5,
    STATISTICS_COLUMNS = 6,
  };

  // 0 for an ideology it holds nothing for.
  CFixedPoint GetValue(int32_t ideology) const;
  // The values of the real ideologies (index 1 on).
  CFixedPoint CalculateTotalSum() const;
  // Ignored for an index below 0.
  void SetValue(int32_t ideology, CFixedPoint value);
  // As SetValue, adding the difference to the statistics column; a negative value is ignored.
  void SetValue(int32_t ideology, CFixedPoint value, int32_t column);
  // Every value 0, no change recorded, no drift target, no party outlawed.
  void Clear()
  {
    m_Values.clear();
    ClearStatistics();
    m_PopularityFactors.clear();
    m_DriftTarget = 0;
    m_Outlawed.clear();
  }
  // What the real ideologies miss of TOTAL (or hold beyond it) is shared equally among those above 0, each
  // share truncated and booked in the normalisation column; the total may stay a few thousandths short.
  void Normalize();
  // The ideology of the database with the highest value among those not outlawed, the lower index on a tie;
  // the null ideology when the database has no real one or every one is outlawed.
  const CIdeology& GetLeadingIdeology() const;

  // The changes of each value, for the screens' statistics, in columns by cause; not saved.
  CFixedPoint GetChange(int32_t ideology, int32_t column) const;
  // Ignored for an index below 0 or a column outside the statistics.
  void SetChange(int32_t ideology, CFixedPoint change, int32_t column);
  void ClearStatistics()
  {
    for (std::vector<CFixedPoint>& changes : m_Changes)
      changes.clear();
  }
  // The amount of the latest monthly popularity drift of an ideology; not saved.
  CFixedPoint GetPopularityFactor(int32_t ideology) const;
  void SetPopularityFactor(int32_t ideology, CFixedPoint factor);
  // The party's tooltip lines: the popularity factor, then the events', spies' and normalisation's changes,
  // each line only when its number is not 0.
  CString GetPopularityFactorsText(int32_t ideology) const;
  // The index of the ideology the party drift heads for; 0 (the null ideology) for none.
  int32_t GetDriftTarget() const { return m_DriftTarget; }
  void SetDriftTarget(int32_t index) { m_DriftTarget = index; }

  // Whether the ideology's party is outlawed; false for an index outside the database. Ignored for null.
  bool IsOutlawed(int32_t ideology) const
  {
    return ideology >= 0 && static_cast<size_t>(ideology) < m_Outlawed.size() && m_Outlawed[static_cast<size_t>(ideology)];
  }
  void SetOutlawed(const CIdeology* party, bool outlawed);

  // "data", one value per ideology of the database (index 0 first); then "target", the drift target, when
  // there is one; then "banned", the indices of the outlawed parties, when there are any.
  void WriteMembers(ScriptWriter& writer) const override;
  // "data" into the entries in order (numbers beyond the database dropped), "target" and an ideology index, or
  // "banned" and a list of them; an older save's ideology key and value still read; an unknown key is reported
  // and skipped, an index outside the database reported and dropped.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  bool operator==(const CIdeologyData& other) const;

private:
  std::vector<CFixedPoint> m_Values;
  std::array<std::vector<CFixedPoint>, STATISTICS_COLUMNS> m_Changes;
  std::vector<CFixedPoint> m_PopularityFactors;
  int32_t m_DriftTarget = 0;
  std::vector<bool> m_Outlawed;
};
