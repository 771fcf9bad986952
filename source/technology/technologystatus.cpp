#include "technology/technologystatus.h"

#include "combat/combatevent.h"
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "technology/technology.h"
#include "unit/subunitdatabase.h"

#include <algorithm>

namespace
{
bool Flag(const std::vector<bool>& flags, int32_t index)
{
  return index >= 0 && static_cast<size_t>(index) < flags.size() && flags[static_cast<size_t>(index)];
}

void Raise(std::vector<bool>& flags, int32_t index)
{
  if (index >= 0 && static_cast<size_t>(index) < flags.size())
    flags[static_cast<size_t>(index)] = true;
}
} // namespace

CTechnologyStatus::CTechnologyStatus(const CCountryTag& owner) : m_Owner(owner)
{
  EnsureTechnologies();
  ResetAvailability();
}

void CTechnologyStatus::EnsureTechnologies()
{
  const size_t count = static_cast<size_t>(CTechnologyDataBase::GetInstance()->GetTechnologyCount());
  if (m_Levels.size() >= count)
    return;
  m_Progress.resize(count);
  m_CostBasis.resize(count);
  m_TimeFactor.resize(count);
  m_Levels.resize(count);
}

void CTechnologyStatus::Set(std::vector<CFixedPoint>& values, int32_t technology, CFixedPoint value)
{
  EnsureTechnologies();
  if (technology >= 0 && static_cast<size_t>(technology) < values.size())
    values[static_cast<size_t>(technology)] = value;
}

int32_t CTechnologyStatus::GetLevel(int32_t technology) const
{
  return technology >= 0 && static_cast<size_t>(technology) < m_Levels.size() ? m_Levels[static_cast<size_t>(technology)]
                                                                              : 0;
}

void CTechnologyStatus::SetLevel(int32_t technology, int32_t level)
{
  EnsureTechnologies();
  if (technology < 0 || static_cast<size_t>(technology) >= m_Levels.size() || level < 0)
    return;
  m_Levels[static_cast<size_t>(technology)] = level;
  Recount();
}

bool CTechnologyStatus::IsUnitAvailable(const CSubUnitDefinition& type) const
{
  return Flag(m_UnitAvailable, type.GetIndex());
}

bool CTechnologyStatus::IsSubUnitAvailable(int32_t unitType) const { return Flag(m_UnitAvailable, unitType); }

bool CTechnologyStatus::IsBuildingAvailable(const CBuilding& building) const
{
  return Flag(m_BuildingAvailable, building.GetIndex());
}

bool CTechnologyStatus::IsEconomyBuildingAvailable(const CEconomyBuildingTemplate& buildingTemplate) const
{
  return Flag(m_EconomyBuildingAvailable, buildingTemplate.GetIndex());
}

CFixedPoint CTechnologyStatus::GetCombatEventValue(const CCombatEvent& event) const
{
  return CTechStatistics::GetCombatEventValue(event.GetIndex());
}

bool CTechnologyStatus::IsBeingResearched(const CString& key) const
{
  return std::any_of(m_BeingResearched.begin(), m_BeingResearched.end(),
                     [&key](const CTechnology* technology) { return technology->GetKey() == key; });
}

void CTechnologyStatus::ApplyLevel(const CTechnology& technology, CFixedPoint level)
{
  EnsureTechnologies();
  const int32_t reached = level.GetRaw() / 1000;
  if (technology.GetIndex() >= 0 && static_cast<size_t>(technology.GetIndex()) < m_Levels.size())
    m_Levels[static_cast<size_t>(technology.GetIndex())] = std::max(reached, 0);
  const CFixedPoint times(reached);
  for (size_t type = 0; type < m_BuildCostSums.size(); ++type)
  {
    m_BuildCostSums[type] += technology.GetBuildCostModifier(static_cast<int32_t>(type)) * times;
    m_BuildTimeSums[type] += technology.GetBuildTimeModifier(static_cast<int32_t>(type)) * times;
  }
  for (const CSubUnitDefinition* type : technology.GetEnabledUnitTypes())
    Raise(m_UnitAvailable, type->GetIndex());
  for (const CBuilding* building : technology.GetEnabledBuildings())
    Raise(m_BuildingAvailable, building->GetIndex());
  for (const CEconomyBuildingTemplate* buildingTemplate : technology.GetEnabledEconomyBuildings())
    Raise(m_EconomyBuildingAvailable, buildingTemplate->GetIndex());
  const CTechStatistics* levelStatistics = technology.GetLevelStatistics(reached);
  AddStatistics(levelStatistics != nullptr ? *levelStatistics : technology, level);
  Recount();
}

void CTechnologyStatus::ResetAvailability()
{
  const CSubUnitDataBase& types = *GetSubUnitDataBase();
  const size_t typeCount = static_cast<size_t>(types.GetCount());
  m_BuildCostSums.assign(typeCount, CFixedPoint());
  m_BuildTimeSums.assign(typeCount, CFixedPoint());
  m_UnitAvailable.assign(typeCount, false);
  for (size_t type = 0; type < typeCount; ++type)
    m_UnitAvailable[type] = !types.GetSubUnitByIndex(static_cast<int32_t>(type))->IsInactive();
  m_BuildingAvailable.assign(static_cast<size_t>(CBuildingDataBase::GetInstance()->GetBuildingCount()), false);
  m_EconomyBuildingAvailable.assign(
      static_cast<size_t>(CEconomyBuildingTemplateDataBase::GetInstance()->GetTemplateCount()), false);
  ResetStatistics();
}

void CTechnologyStatus::RecalculateAll()
{
  EnsureTechnologies();
  ResetAvailability();
  const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  for (size_t index = 0; index < m_Levels.size(); ++index)
    if (m_Levels[index] > 0)
      if (const CTechnology* technology = technologies.GetTechnologyByIndex(static_cast<int32_t>(index)))
        ApplyLevel(*technology, CFixedPoint(m_Levels[index]));
  const CEconomyBuildingTemplateDataBase& templates = *CEconomyBuildingTemplateDataBase::GetInstance();
  for (int32_t index = 1; index < templates.GetTemplateCount(); ++index)
    if (templates.GetTemplate(index)->GetTechnology() == nullptr)
      Raise(m_EconomyBuildingAvailable, index);
  Recount();
}

void CTechnologyStatus::ClearAll()
{
  std::fill(m_Levels.begin(), m_Levels.end(), 0);
  std::fill(m_Progress.begin(), m_Progress.end(), CFixedPoint());
  std::fill(m_BuildCostSums.begin(), m_BuildCostSums.end(), CFixedPoint());
  std::fill(m_BuildTimeSums.begin(), m_BuildTimeSums.end(), CFixedPoint());
  Recount();
}

void CTechnologyStatus::Reset()
{
  ClearAll();
  std::fill(m_CostBasis.begin(), m_CostBasis.end(), CFixedPoint());
  std::fill(m_TimeFactor.begin(), m_TimeFactor.end(), CFixedPoint());
  m_BeingResearched.clear();
  ResetAvailability();
}

void CTechnologyStatus::Recount()
{
  m_KnownCount = static_cast<int32_t>(std::count_if(m_Levels.begin(), m_Levels.end(), [](int32_t level) { return level > 0; }));
}

void CTechnologyStatus::WriteMembers(ScriptWriter& writer) const
{
  const CTechnologyDataBase* technologies = CTechnologyDataBase::GetInstance();
  for (size_t index = 0; index < m_Levels.size(); ++index)
    if (m_Levels[index] > 0)
      if (const CTechnology* technology = technologies->GetTechnologyByIndex(static_cast<int32_t>(index)))
        writer.WriteNamedInt(technology->GetKey(), m_Levels[index]);
}

void CTechnologyStatus::ReadMember(ScriptReader& reader, int32_t key)
{
  const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(CString(reader.GetKeyToken().GetText()));
  int32_t level = 0;
  if (technology == nullptr || reader.GetEqualsToken().IsType(TOKEN_NONE) || reader.HasUnreadBlock())
  {
    if (technology != nullptr)
      CPersistent::ReadMember(reader, key);
    return;
  }
  if (reader.ReadInt(level, 0, INT32_MAX))
    SetLevel(technology->GetIndex(), level);
}

void CTechnologyStatus::AfterRead() { RecalculateAll(); }
