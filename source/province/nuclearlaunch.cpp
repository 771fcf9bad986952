#include "province/nuclearlaunch.h"

#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"
#include "province/nuclearimpact.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }

void AddToHistory(const CProvince& province, const SNuclearImpactReport& report)
{
  if (CCountry* owner = CountryOf(province.GetOwner()))
    GetNuclearStrikes(owner->GetNuclearForces()).GetImpactHistory(province.GetId()).Add(province.GetId(), report);
}

// The display name of the owner's nearest model of the unit's first sub-unit; "N/A" without one.
CString WeaponName(const CUnit& unit)
{
  const CCountry* owner = CountryOf(unit.GetOwner());
  if (owner != nullptr && !unit.GetSubUnits().empty())
  {
    const CSubUnit& first = *unit.GetSubUnits().front();
    if (const CHistoricalModelList* models = owner->GetUnitTypeModels(first.GetDefinition().GetIndex()))
      if (const CHistoricalModel* model = models->FindBestModel(first.GetTechnologyLevels()))
        return model->GetDisplayName();
  }
  return CString("N/A");
}
} // namespace

void SNuclearImpactHistory::Add(int32_t newKey, const SNuclearImpactReport& report)
{
  ++strikes;
  casualties += report.populationKilled / 1000 + report.manpowerLost;
  equipmentLost += report.equipmentLost;
  divisionsDestroyed += report.regimentsDestroyed;
  wingsDestroyed += report.wingsDestroyed;
  shipsDestroyed += report.shipsDestroyed;
  key = newKey;
}

CProvince* FindAntiMissileSite(const CProvince& target)
{
  if (target.GetRegions().empty() || target.GetRegions().front() == nullptr)
    return nullptr;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return nullptr;
  for (const int32_t id : target.GetRegions().front()->GetProvinces())
  {
    CProvince* province = state->GetProvince(id);
    const CSpecialBuilding* special = province != nullptr ? province->GetSpecialBuilding() : nullptr;
    const CEconomyBuildingTemplate* type = special != nullptr ? special->GetTemplate() : nullptr;
    if (type != nullptr && type->GetModifier() != nullptr &&
        type->GetModifier()->GetValueFlexible(MODIFIER_SDI_MISSILE_DEFENSE) > CFixedPoint())
      return province;
  }
  return nullptr;
}

void RecordNuclearLaunch(const CNuclearForces& /*forces*/, CProvince& target, const CUnit& unit)
{
  const CFixedPoint yield = unit.GetAggregateType().GetNuclearAttack();
  SNuclearImpactReport groundZero;
  NuclearImpact(target, groundZero, yield, false);
  // A tenth of the yield, its thousandths cut.
  const CFixedPoint fallout = CFixedPoint::FromRaw(yield.GetRaw() / 10);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (const CProvinceTemplate* shape = target.GetTemplate(); shape != nullptr && state != nullptr)
    for (const CAdjacency& adjacency : shape->GetAdjacencies())
    {
      CProvince* neighbour = state->GetProvince(adjacency.neighbour);
      if (neighbour == nullptr || neighbour == &target || neighbour->GetTemplate() == nullptr ||
          !neighbour->GetTemplate()->IsLand())
        continue;
      SNuclearImpactReport report;
      NuclearImpact(*neighbour, report, fallout, false);
      AddToHistory(*neighbour, report);
    }
  AddToHistory(target, groundZero);
}

void RecordNuclearInterception(const CNuclearForces& forces, const CProvince& target, const CUnit& missile)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CCountry* player = state != nullptr ? CountryOf(state->GetLocalCountry()) : nullptr;
  const CCountry* attacker = CountryOf(forces.GetOwner());
  if (state == nullptr || attacker == nullptr || state->IsAIControlled(forces.GetOwner()))
    return;
  const CProvince* site = FindAntiMissileSite(target);
  TextVariableList variables = player != nullptr ? player->GetTextVariables() : TextVariableList();
  variables.push_back({CString("ACTOR"), CString(missile.GetOwner().GetTag())});
  variables.push_back({CString("RECIPIENT"), CString(target.GetController().GetTag())});
  variables.push_back({CString("MESSENGER"), Localised("MESSAGE_HEAD_CHAN")});
  variables.push_back(
      {CString("PROVINCE"), missile.GetLocation() != nullptr ? missile.GetLocation()->GetName() : CString()});
  variables.push_back({CString("TARGET"), target.GetName()});
  variables.push_back({CString("WEAPON"), WeaponName(missile)});
  variables.push_back({CString("ABM"), site != nullptr ? site->GetName() : CString()});
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString("NUCLEARMISSILEINTERCEPT")), variables,
                                 missile.GetOwner(), attacker->GetActingCapitalLocation(), missile.GetOwner()));
}
