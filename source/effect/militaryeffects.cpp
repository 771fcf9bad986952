#include "effect/militaryeffects.h"

#include "core/log.h"
#include "country/country.h"
#include "effect/effecttexts.h"
#include "log/logcategories.h"
#include "politics/revoltmanager.h"
#include "politics/rebeltype.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/leader.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

namespace
{
CString ProvinceNameOf(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr;
  return province != nullptr ? province->GetName() : CString();
}

CString Red(const CString& text) { return CString("\xA7R") + text + "\xA7W"; }

// The leader of the id when he serves the country.
CLeader* ServingLeader(const CCountry* country, int32_t number)
{
  CLeader* leader = number > 0 ? CLeader::Find(static_cast<uint32_t>(number)) : nullptr;
  return country != nullptr && leader != nullptr && country->GetActiveLeaders().Contains(leader) ? leader : nullptr;
}
} // namespace

// --- Sub-units ---

void CAddSubUnitEffect::ReadValue(const ScriptToken& value)
{
  m_This = false;
  m_From = false;
  m_Current = false;
  m_Amount = 0;
  if (value.IsType(KEYWORD_CURRENT))
    m_Current = true;
  else
    CIntEffect::ReadValue(value);
}

int32_t CAddSubUnitEffect::GetProvinceId(const CEventScope& scope) const
{
  if (m_This)
    return scope.GetRoot().province;
  if (m_From)
    return scope.GetRoot().fromProvince;
  if (m_Current)
    return scope.province;
  return m_Amount / 1000;
}

CString& CAddSubUnitEffect::GetValueText(CString& out, const CEventScope& scope) const
{
  out += ProvinceNameOf(GetProvinceId(scope));
  return out;
}

CString& CAddSubUnitEffect::Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t) const
{
  if (!m_Type->IsValid())
    return out;
  CString own;
  GetValueText(own, scope);
  AppendLocalised(out, "ADD_SUB_UNIT_EFFECT", {{"WHERE", Highlighted(pending + own)}, {"UNIT", Highlighted(m_Type->GetName())}});
  out += "\n";
  return out;
}

// --- Leaders ---

CString& CKillLeaderEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CLeader* leader = ServingLeader(GetChangeableCountry(scope.country), m_Amount / 1000);
  if (leader == nullptr)
    return out;
  return AppendLocalised(out, "KILL_LEADER_EFFECT", {{"NAME", Highlighted(leader->GetName())}});
}

void CKillLeaderEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* country = GetChangeableCountry(scope.country);
  CLeader* leader = ServingLeader(country, m_Amount / 1000);
  if (leader == nullptr)
    return;
  if (CUnit* unit = leader->GetUnit())
    unit->SetLeader(GetNullLeader());
  country->RemoveLeader(leader);
}

CString& CKillRandomLeadersEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  return AppendLocalised(out, "KILL_RANDOM_LEADERS", {{"VALUE", CString(m_Amount / 1000)}});
}

// --- Rebels ---

CString& CCreateRebelsEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return AppendLocalised(out, "CREATE_REBELS", {{"WHERE", Highlighted(ProvinceNameOf(scope.province))},
                                                {"TYPE", Red(m_Type->GetTitle())},
                                                {"SIZE", Red(CString(m_Amount / 1000))}});
}

void CCreateRebelsEffect::Execute(CEventScope& scope, int32_t) const
{
  // Province 0 stands for none: rebels there would live in no saved province.
  CProvince* province = GetChangeableProvince(scope.province);
  if (province == nullptr)
    return;
  CRevoltManager& revolts = *CRevoltManager::GetInstance();
  revolts.Reset();
  revolts.CreateRevolt(province, m_Type, m_Amount / 1000);
  if (IsLogCategoryEnabled(LOG_REVOLT_RANDOM))
    KLOG_AT("effect", __LINE__, LOG_REVOLT_RANDOM) << "createrebels " << province->GetName() << " " << m_Type->GetKey()
                                                  << std::endl;
}

CString& CCreateRevoltEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return AppendLocalised(out, "CREATE_REVOLT", {{"WHERE", Highlighted(ProvinceNameOf(scope.province))},
                                                {"SIZE", Red(CString(m_Amount / 1000))}});
}

void CCreateRevoltEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = GetChangeableProvince(scope.province);
  if (province == nullptr)
    return;
  CRevoltManager& revolts = *CRevoltManager::GetInstance();
  revolts.Reset();
  revolts.TriggerRevolt(province, m_Amount / 1000, province);
  if (IsLogCategoryEnabled(LOG_REVOLT_RANDOM))
    KLOG_AT("effect", __LINE__, LOG_REVOLT_RANDOM) << "createrevolt " << province->GetName() << std::endl;
}
