// Infantry divisions and army headquarters of a country made under the game's own unit counter, so that every
// machine of a two-machine test makes the same ones, the divisions in the country's first land province; and a
// country's unit found by name.
#pragma once

#include "country/country.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <memory>
#include <string>
#include <vector>

// One division per entry of brigades, with that many infantry brigades, named namePrefix and its number from 1.
inline std::vector<CUnit*> MakeInfantryDivisions(const char* letters, const std::vector<int32_t>& brigades,
                                                 const std::string& namePrefix)
{
  CCountry& country = *CCountryTag::Find(letters).GetCountry();
  CGameState& state = *CCurrentGameState::GetInstance();
  int32_t province = 0;
  for (const int32_t id : country.GetOwnedProvinces())
    if (province == 0 && state.GetProvince(id)->GetTemplate()->IsLand())
      province = id;
  std::vector<CUnit*> made;
  for (const int32_t count : brigades)
  {
    auto* division = new CArmy(country.GetCountryTag());
    division->RegisterId(NewUnitId());
    for (int32_t i = 0; i < count; ++i)
    {
      std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
      brigade->RegisterId(NewUnitId());
      division->AddSubUnit(std::move(brigade));
    }
    division->SetLocation(state.GetProvince(province));
    country.AddUnit(division);
    division->SetName(CString(namePrefix + std::to_string(made.size() + 1)));
    made.push_back(division);
  }
  return made;
}

// An army of the country with one headquarters brigade, made under the game's unit counter and added to the
// country; it stands nowhere until the caller places it.
inline CUnit* MakeArmyHeadquarters(const char* letters, const CString& name)
{
  CCountry& country = *CCountryTag::Find(letters).GetCountry();
  CUnit* army = CreateUnit(CUnit::KIND_ARMY, country.GetCountryTag()).release();
  army->RegisterId(NewUnitId());
  std::unique_ptr<CSubUnit> hq = CreateSubUnit(*GetSubUnitDataBase()->GetNamedSubUnit(NAMED_HQ_BRIGADE));
  hq->RegisterId(NewUnitId());
  army->AddSubUnit(std::move(hq));
  army->SetName(name);
  country.AddUnit(army);
  return army;
}

// The country's unit of that name; null without one.
inline CUnit* FindUnitNamed(const char* letters, const char* name)
{
  for (CUnit* unit : CCountryTag::Find(letters).GetCountry()->GetUnits())
    if (unit->GetName() == name)
      return unit;
  return nullptr;
}
