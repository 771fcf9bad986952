/*
 * Tests what stands in the scope's province and words the result. Ordinary buildings are read
 * through the province's record for a building type, factories and special buildings through the
 * province's economy and a template. A missing province, record or building makes the level 0 or
 * the test false, so the callers need no checks of their own. One condition also passes its unmet
 * wish on to a computer player's strategy.
 */
#include "trigger/buildingtriggers.h"

#include "ai/aistrategy.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "province/province.h"

namespace
{
// The built level of the type in the province; 0 without a record.
CFixedPoint LevelOf(const CProvince* province, const CBuilding* type)
{
  // A province that is null and one without a record of the type both end in level 0, so callers
  // can compare the answer directly.
  const CProvinceBuilding* record = province != nullptr ? province->GetBuilding(type) : nullptr;
  return record != nullptr ? record->GetMax() : CFixedPoint();
}

CString& AppendWhatWhere(CString& out, bool negated, const CString& what, const CEventScope& scope)
{
  out += LocaliseWith(negated ? "DONT_HAVE_A_X_INY" : "HAVE_A_X_INY",
                      {{"X", CString("\xA7Y") + what + "\xA7W"},
                       {"Y", CString("\xA7Y") + NameOfProvince(TableProvince(scope.province)) + "\xA7W"}});
  out += "\n";
  return out;
}
} // namespace

// Any level above 0 is enough, even a fraction such as 0.3, which CBuildingTrigger would truncate
// to 0.
bool CHasBuildingTrigger::IsTrue(const CEventScope& scope) const
{
  return LevelOf(TableProvince(scope.province), m_Building) > CFixedPoint();
}

// Asks for the building only while the plain condition is unmet; a negated condition adds nothing,
// whether or not the building stands.
void CHasBuildingTrigger::UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated,
                                           int32_t weight) const
{
  if (!negated && !IsTrue(scope))
    strategy.AddBuilding(m_Building->GetKey(), scope.province, weight);
}

CString& CHasBuildingTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  return AppendWhatWhere(out, negated, m_Building->GetName(), scope);
}

// Only completed whole levels count: 2.9 truncates to 2 and fails a value of 3.
bool CBuildingTrigger::IsTrue(const CEventScope& scope) const
{
  return LevelOf(TableProvince(scope.province), m_Building).GetTruncated() >= m_Value;
}

CString& CBuildingTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += "\xA7Y";
  out += m_Building->GetName();
  out += "\xA7W";
  out += Localise(negated ? "BUILDING_LOWER_THAN" : "BUILDING_AT_LEAST");
  out += "\xA7Y";
  out += CString(m_Value);
  out += "\xA7W\n";
  return out;
}

void CHasFactoryTrigger::ReadValue(const ScriptToken& value)
{
  m_Name = value.GetString();
  // The template is looked up once, here, so the database must already hold it when the condition
  // is read. The name is kept for the text in case nothing is found.
  m_Template = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(m_Name);
}

bool CHasFactoryTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = TableProvince(scope.province);
  if (province == nullptr || m_Template == nullptr)
    return false;
  const CProvinceEconomy& economy = province->GetProvinceEconomy();
  const CEconomyBuilding* building =
      IsSpecial() ? static_cast<const CEconomyBuilding*>(economy.GetSpecialBuilding()) : economy.GetEconomyBuilding();
  // Templates are compared by pointer, so both must come from the same database. A building whose
  // current level is 0 does not count, even when its template matches.
  return building != nullptr && building->GetTemplate() == m_Template && building->GetCurrent() > CFixedPoint();
}

CString& CHasFactoryTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  // A template no database has is named as written.
  return AppendWhatWhere(out, negated, m_Template != nullptr ? m_Template->GetName() : m_Name, scope);
}
