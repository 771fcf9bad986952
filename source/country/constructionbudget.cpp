#include "country/constructionbudget.h"

#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <cstring>
#include <vector>

namespace
{
constexpr const char* KEY = "construction_budget";

// By country index; one game state a process.
std::vector<CFixedPoint>& Budgets()
{
  static std::vector<CFixedPoint> budgets;
  return budgets;
}
} // namespace

CFixedPoint CConstructionBudget::Get(int32_t countryIndex)
{
  const std::vector<CFixedPoint>& budgets = Budgets();
  return countryIndex >= 0 && static_cast<size_t>(countryIndex) < budgets.size()
             ? budgets[static_cast<size_t>(countryIndex)]
             : CFixedPoint();
}

void CConstructionBudget::Add(int32_t countryIndex, CFixedPoint amount)
{
  if (countryIndex < 0)
    return;
  std::vector<CFixedPoint>& budgets = Budgets();
  if (static_cast<size_t>(countryIndex) >= budgets.size())
    budgets.resize(static_cast<size_t>(countryIndex) + 1);
  budgets[static_cast<size_t>(countryIndex)] += amount;
}

void CConstructionBudget::ForgetAll() { Budgets().clear(); }

void CConstructionBudget::Write(ScriptWriter& writer, int32_t countryIndex)
{
  const CFixedPoint budget = Get(countryIndex);
  if (budget != CFixedPoint())
    writer.WriteNamedFixedPoint(CString(KEY), budget);
}

bool CConstructionBudget::Read(ScriptReader& reader, int32_t countryIndex)
{
  if (countryIndex < 0 || std::strcmp(reader.GetKeyToken().GetText(), KEY) != 0)
    return false;
  CFixedPoint budget;
  if (reader.ReadFixedPoint(budget))
    Add(countryIndex, budget - Get(countryIndex));
  return true;
}
