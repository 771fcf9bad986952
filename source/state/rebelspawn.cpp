// A rebel faction's rising: its army raised in a province.
#include "politics/rebelfaction.h"

#include "combat/combatmanager.h"
#include "country/country.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr int32_t MOST_REGIMENTS = 4;
} // namespace

bool CRebelFaction::SpawnRebels(int32_t provinceId, int32_t size)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  CProvince* province = state != nullptr ? state->GetProvince(provinceId) : nullptr;
  const CCountryTag rebels = CCountryTag::Find("REB");
  CCountry* country = rebels.IsValid() ? rebels.GetCountry() : nullptr;
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  const CSubUnitDefinition* infantry = types != nullptr ? types->GetSubUnit(CString("infantry_brigade")) : nullptr;
  if (size <= 0 || province == nullptr || country == nullptr || infantry == nullptr)
    return false;
  std::unique_ptr<CUnit> army = CreateUnit(CUnit::KIND_DIVISION, rebels);
  army->RegisterId(NewUnitId());
  army->SetDisplay(state->GetInGameIdler());
  for (int32_t i = 0; i < std::min(size, MOST_REGIMENTS); ++i)
  {
    std::unique_ptr<CSubUnit> brigade = CreateSubUnitOfClass(*infantry);
    // The owner first, so that the name is registered with the country.
    brigade->SetOwnerTag(rebels);
    brigade->RegisterId(NewUnitId());
    brigade->SetDefinition(*infantry);
    brigade->SetName(country->GetSubUnitName(infantry, province));
    brigade->SetHomeProvince(province);
    army->AddSubUnit(std::move(brigade));
  }
  army->SetName(country->GetUnitName(infantry, CUnit::KIND_DIVISION));
  CUnit* placed = army.release();
  country->AddUnit(placed);
  placed->MoveTo(province);
  placed->UpdateCounterStyle();
  state->GetCombatManager().OnUnitEntersProvince(placed, province);
  AddUnit(placed);
  return true;
}
