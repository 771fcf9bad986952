// CGraphStatistics: named series of integer points recorded over a game for the ledger's graphs, saved with
// the game state as a block of "ledger_data" series. Series names need not be unique; a point always goes to
// the first series of its name.
#pragma once

#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SGraphStatisticsItem : public CPersistent
{
  CString name = "Empty";
  std::vector<int32_t> y;
  std::vector<int32_t> x;

  // "ledger_data_y", "ledger_data_x" and "name", in this order.
  void WriteMembers(ScriptWriter& writer) const override;
  // "name" reads a text; the two lists append their integers.
  void ReadMember(ScriptReader& reader, int32_t key) override;
};

class CGraphStatistics : public CPersistent
{
public:
  const std::vector<std::unique_ptr<SGraphStatisticsItem>>& GetSeries() const { return m_Series; }

  // Appends (y, x) to the first series named exactly so, or to a new series of that name.
  void AddPoint(const CString& name, int32_t y, int32_t x);
  // One new series per name, each of count points: x from 0 up, y from 0 to 9 drawn from a generator of
  // the call's own.
  void AddPlaceholderSeries(int32_t count, const std::vector<CString>& names);
  // Removes every series.
  void Reset() { m_Series.clear(); }

  // One "ledger_data" block per series, in order.
  void WriteMembers(ScriptWriter& writer) const override;
  // Each "ledger_data" block is appended as a new series.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  std::vector<std::unique_ptr<SGraphStatisticsItem>> m_Series;
};
