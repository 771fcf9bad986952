// The battle tests' world: AAA at war with BBB and with the rebels, CCC at war with nobody; provinces 1 to 8 of land
// in a row and a sea, 9, each with a record of the two building types; infantry and armour regiments, destroyers
// and fighters; a combat event for each side.
#pragma once

#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/combatevent.h"
#include "combat/combatmanager.h"
#include "config/defines.h"
#include "core/random.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "economy/building.h"
#include "map/map.h"
#include "map/weathersettings.h"
#include "province/province.h"
#include "source/map/maptestaccess.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/militarydefines.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CombatWorldTest : public ::testing::Test
{
protected:
  // Types a test's fixture adds after the common ones.
  virtual std::string ExtraUnitTypes() const { return ""; }
  virtual std::string ExtraBuildings() const { return ""; }
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    GetWeatherSettings().CopyFrom(*GetDefines());
    // The events first: a country's event chances are sized by the table.
    CCombatEventTable::Get().Load(MakeReader("shock = { is_attacker = yes attacker = 0.15 movement_speed = 0.1 }\n"
                                             "dug_in = { defender = 0.2 combat_width = -1 }\n",
                                             false, "combat_events.txt"));
    LoadUnitTypes({"infantry_brigade = { type = land max_strength = 3 default_organisation = 30 soft_attack = 2 "
                   "combat_width = 4 }\n"
                   "armor_brigade = { type = land max_strength = 2 default_organisation = 40 hard_attack = 3 "
                   "combat_width = 4 }\n"
                   "destroyer = { type = naval max_strength = 10 default_organisation = 20 hull = 1 }\n"
                   "interceptor = { type = air max_strength = 5 default_organisation = 30 }\n" +
                   ExtraUnitTypes()});
    MakeCountryTable({"AAA", "BBB", "CCC", "REB"});
    // Before the provinces, which make a record of each building type.
    CBuildingDataBase::GetInstance()->Load(*MakeReader("industry = { }\nland_fort = { }\n" + ExtraBuildings()));
    m_Map = std::make_unique<CMap>();
    MapTestAccess::Define(*m_Map, 10, {9});
    MapTestAccess::SetProvinceIds(*m_Map, {"0123456789", "0123456789", "0123456789"});
    m_Map->CreateProvinces();
    CCurrentGameState::GetInstance()->SetProvinces(*m_Map);
    ResetIdCounters();
    IdRegistry::SetIdBase(0, 0);
    m_War = new CWar("Great War");
    CCurrentGameState::GetInstance()->GetActiveWars().Append(m_War);
    SetWar("AAA", "BBB", m_War);
    SetWar("AAA", "REB", nullptr);
  }
  void TearDown() override
  {
    m_Battles.clear();
    m_Units.clear();
    CCurrentGameState::GetInstance()->SetActiveFlag(false);
    ResetEveryCountryAndDestroyGameState();
    m_Map.reset();
    CBuildingDataBase::GetInstance()->Clear();
    CCountryDataBase::DestroyInstance();
    DestroySubUnitDataBase();
    CCombatEventTable::Destroy();
    DestroyDefines();
    GetWeatherSettings().Clear();
    ResetIdCounters();
    SetRandomSeed(0);
    RestoreRandomState();
    IdRegistry::Shutdown();
    VirtualFileSystem::Shutdown();
  }

  static void SetMilitaryDefine(EMilitaryDefine slot, CFixedPoint value) { ::SetMilitaryDefine(slot, value); }
  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  // The pair at war: in the war given, a attacking and b defending, else in a war of their own.
  static void SetWar(const char* a, const char* b, CWar* war)
  {
    if (war == nullptr)
    {
      StartWar(Tag(a), Tag(b));
      return;
    }
    war->AddAttacker(Tag(a));
    war->AddDefender(Tag(b));
  }
  // The war between the pair ends.
  static void MakePeace(const char* a, const char* b) { EndWar(Tag(a), Tag(b)); }
  CProvince* Province(int32_t id) const { return m_Map->GetProvince(id); }
  // A date at which the province has night (or day), its flag set for the hour.
  static void SetNightIn(CProvince& province, bool night)
  {
    for (int32_t hour = 0; hour < 24; ++hour)
    {
      CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromHours(CTorDate::EPOCH_HOURS + 24 * 10 + hour));
      if (province.UpdateNightFlag() == night)
        return;
    }
    FAIL() << "no such hour";
  }

  // A unit with an id, standing in the province, with one sub-unit of each type named.
  CUnit& Unit(CUnit::EKind kind, int32_t at, const char* owner, std::vector<const char*> types)
  {
    m_Units.push_back(std::make_unique<CUnit>(kind, Tag(owner)));
    CUnit& unit = *m_Units.back();
    unit.RegisterId(NewUnitId());
    for (const char* type : types)
    {
      std::unique_ptr<CSubUnit> sub = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type));
      sub->RegisterId(NewUnitId());
      unit.AddSubUnit(std::move(sub));
    }
    unit.RecalculateStats(false);
    unit.MoveTo(Province(at));
    return unit;
  }
  CUnit& Army(int32_t at, const char* owner, std::vector<const char*> types = {"infantry_brigade"})
  {
    return Unit(CUnit::KIND_DIVISION, at, owner, std::move(types));
  }

  // AAA's infantry attacks from province 2 into 3, held by BBB's armour and infantry.
  CLandCombat& LandBattle()
  {
    CLandCombat& battle = Battle<CLandCombat>(3);
    CUnit& attacker = Army(3, "AAA");
    attacker.SetPreviousLocation(Province(2));
    battle.AddAttackingUnit(&attacker);
    battle.AddDefendingUnit(&Army(3, "BBB", {"armor_brigade", "infantry_brigade"}));
    return battle;
  }

  // The unit is the game's to delete from now on.
  CUnit& Deletable(CUnit& unit)
  {
    for (auto& owned : m_Units)
      if (owned.get() == &unit)
        owned.release();
    return unit;
  }
  // A unit that its country lists, as the game's units are.
  CUnit& Listed(CUnit& unit)
  {
    Country(unit.GetOwner().GetTag()).AddUnit(&Deletable(unit));
    return unit;
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCombatManager& Manager() { return State().GetCombatManager(); }

  // A battle of the kind in the province with its sides made.
  template <typename TKind> TKind& Battle(int32_t at)
  {
    auto battle = std::make_unique<TKind>();
    TKind& made = *battle;
    battle->CreateCombatants();
    battle->SetProvince(Province(at));
    m_Battles.push_back(std::move(battle));
    return made;
  }

  static std::string Write(const CCombat& battle, bool binary)
  {
    MemoryWriter out(binary);
    battle.WriteMembers(out.Writer());
    return out.Bytes();
  }
  // A battle of the kind read from the bytes as the save reader makes it.
  template <typename TKind> TKind& Read(const std::string& bytes, bool binary)
  {
    auto battle = std::make_unique<TKind>();
    TKind& made = *battle;
    battle->CreateCombatants();
    battle->ReadFile(*MakeReader(bytes, binary, "save.txt"));
    m_Battles.push_back(std::move(battle));
    return made;
  }

  std::unique_ptr<CMap> m_Map;
  CWar* m_War = nullptr;
  std::vector<std::unique_ptr<CUnit>> m_Units;
  // Deleted before the units, which they name.
  std::vector<std::unique_ptr<CCombat>> m_Battles;
};
