#include "commands/militiacommands.h"

#include "commands/deploymentcommands.h"
#include "config/defines.h"
#include "country/country.h"
#include "core/random.h"
#include "economy/goodspool.h"
#include "politics/ideology.h"
#include "province/guerrillasupport.h"
#include "province/province.h"
#include "province/revoltrisk.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr const char* RANDOM_SOURCE = "militiacommands";

bool IsSentForExistingCountry(const CCommand& command, const CCountryTag& country)
{
  return country.GetIndex() != 0 && country.GetCountry() != nullptr && IsSentForCountry(command, country);
}

// The draft's army: regiments of the militia type at their full strength without organisation, named and at home
// in the province, under ids of the game's unit counter so that every machine gives the same ones.
std::unique_ptr<CUnit> RaiseMilitia(CCountry& country, CProvince& province, const CSubUnitDefinition& type)
{
  const CCountryTag& tag = country.GetCountryTag();
  std::unique_ptr<CUnit> army = CreateUnit(CUnit::KIND_DIVISION, tag);
  army->RegisterId(NewUnitId());
  army->SetDisplay(CCurrentGameState::GetInstance()->GetInGameIdler());
  for (int32_t i = 0; i < CDraftMilitiaCommand::REGIMENTS; ++i)
  {
    std::unique_ptr<CSubUnit> regiment = CreateSubUnitOfClass(type);
    regiment->RegisterId(NewUnitId());
    regiment->SetDefinition(type);
    // The owner before the name, which enters the owner's names in use.
    regiment->SetOwnerTag(tag);
    regiment->SetName(country.GetSubUnitName(&type));
    regiment->SetHomeProvince(&province);
    regiment->SetOrganisation(CFixedPoint());
    regiment->SetEquipmentStrength(type.GetMaxEquipmentStrength());
    regiment->SetManpowerStrength(type.GetMaxManpowerStrength());
    army->AddSubUnit(std::move(regiment));
  }
  army->SetName(country.GetUnitName(&type, CUnit::KIND_DIVISION, &province));
  return army;
}
} // namespace

bool CDraftMilitiaCommand::IsValid() const
{
  if (!IsSentForExistingCountry(*this, m_Country) || !IsProvinceMember(m_Province, PROVINCE_ONLY))
    return false;
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(m_Province);
  return province != nullptr && province->GetController().GetIndex() == m_Country.GetIndex();
}

void CDraftMilitiaCommand::Execute()
{
  if (!IsValid())
    return;
  const CSubUnitDefinition* type =
      GetSubUnitDataBase()->GetSubUnit(CSubUnitDataBase::GetNamedKey(NAMED_MILITIA_BRIGADE));
  if (type == nullptr || !type->IsValid())
    return;
  CCountry& country = *m_Country.GetCountry();
  const CFixedPoint need = type->GetBuildCostManpower() * REGIMENTS;
  const CFixedPoint unityCost = GetDefine(DEFINE_MILITARY_MILITIA_DRAFT_NATIONAL_UNITY_LOST);
  const CFixedPoint supplyCost = GetDefine(DEFINE_MILITARY_MILITIA_DRAFT_SUPPLY_COST);
  CGoodsPool& pool = country.GetPool();
  if (country.GetManpower() < need || country.GetNationalUnity() < -unityCost || pool.Get(GOODS_SUPPLIES) < -supplyCost)
    return;

  CProvince& province = *CCurrentGameState::GetInstance()->GetProvince(m_Province);
  auto deployment = std::make_unique<CUnitDeployment>(m_Country);
  deployment->RegisterId(NewUnitId());
  deployment->SetUnit(RaiseMilitia(country, province, *type));
  const CID deploymentId = deployment->GetId();
  country.AddDeployment(std::move(deployment));

  country.SetManpower(std::max(country.GetManpower() - need, CFixedPoint()));
  country.AddNationalUnity(unityCost);
  pool.Set(GOODS_SUPPLIES, pool.Get(GOODS_SUPPLIES) + supplyCost);

  // Placed here and now on every machine, never posted: each machine drafts, so each places its own army. The
  // draft paid the men: the placement neither asks the pool for them again nor charges them twice.
  if (CDeployment* placed = FindCountryDeployment(m_Country, deploymentId))
  {
    const CFixedPoint paid = country.GetManpower();
    placed->Deploy(&province);
    country.SetManpower(paid);
    country.RemoveDeployment(placed);
  }
}

bool CSupportGuerrillasCommand::IsValid() const
{
  return IsSentForExistingCountry(*this, m_Country) && IsProvinceMember(m_Province, PROVINCE_ONLY);
}

void CSupportGuerrillasCommand::Execute()
{
  if (!IsValid())
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CProvince& province = *state.GetProvince(m_Province);
  CCountry& country = *m_Country.GetCountry();
  const int32_t modifierDays = GetDefine(DEFINE_COUNTRY_GUERRILLAS_RR_DURATION).GetRaw() / 1000;
  SponsorGuerrillas(province, country, modifierDays, RandomLocation(RANDOM_SOURCE, 552), 0);
}
