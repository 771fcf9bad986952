// Deleting a unit on the sample world: what it transports goes with it, a fleet's ships go to the sunk ships and
// a carrier's air groups stay behind, the officers its regiments need are lost, and a unit its country does
// not list is reported.
#include "state/gamestate.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "orders/ordertype.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/recordinglog.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
// "Ann" plays LKL; the units of the tests stand in one of its land provinces.
class UnitDeletionTest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    m_Land = FirstOwnedLand(Lkl());
    ASSERT_NE(m_Land, 0);
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Lkl() { return *CCountryTag::Find("LKL").GetCountry(); }
  static bool Exists(const CID& id) { return IdRegistry::Find(id) != nullptr; }
  // On the country's list unless listed is false.
  CUnit* Make(CUnit::EKind kind, const std::vector<const char*>& types, bool listed = true,
              const char* owner = "LKL") const
  {
    return MakeUnit(*CCountryTag::Find(owner).GetCountry(), kind, types, m_Land, "Test unit", listed);
  }
  static CFixedPoint OfficersNeeded(const CUnit& unit)
  {
    CFixedPoint need;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
      need += subUnit->GetDefinition().GetOfficers();
    return need;
  }

  int32_t m_Land = 0;
};

TEST_F(UnitDeletionTest, AFleetGoesWithTheArmiesAboardWhoseOfficersAreLostUnderTheSameFlagAndNoneIsReported)
{
  for (const bool keepOfficers : {false, true})
  {
    CUnit* fleet = Make(CUnit::KIND_NAVY, {"transport_ship"});
    std::vector<CID> ids = {fleet->GetId()};
    CFixedPoint need;
    for (int i = 0; i < 2; ++i)
    {
      CUnit* army = Make(CUnit::KIND_ARMY, {"infantry_brigade", "infantry_brigade"});
      army->SetTransportingUnit(fleet);
      ids.push_back(army->GetId());
      need += OfficersNeeded(*army);
    }
    ASSERT_GT(need, CFixedPoint());
    const int32_t sunk = State().GetSunkShips().GetSize();
    Lkl().SetOfficerRatio(CFixedPoint::One());
    Lkl().SetOfficers(need * 3);
    RecordingLog log({LOG_KESTREL_ERROR});
    State().DeleteUnit(fleet, keepOfficers, 0);
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << "the armies aboard are on no list of their own";
    for (const CID& id : ids)
      EXPECT_FALSE(Exists(id)) << id.GetNumber();
    for (const CUnit* unit : Lkl().GetUnits())
      EXPECT_EQ(std::count(ids.begin(), ids.end(), unit->GetId()), 0);
    EXPECT_EQ(Lkl().GetOfficers(), keepOfficers ? need * 3 : need * 2) << keepOfficers;
    EXPECT_EQ(State().GetSunkShips().GetSize(), sunk + 1) << "the transport";
    EXPECT_TRUE(State().FindStaleUnitEntries().empty());
  }
}

TEST_F(UnitDeletionTest, TheOfficersLostFollowTheStrengthLeftAndTheRatioAndNeverGoBelowZero)
{
  struct SCase
  {
    const char* name;
    int32_t officersTimesNeed; // in halves of the need
    int32_t ratio;             // thousandths
    bool halfStrength;
    int32_t expectedHalves;
  };
  const SCase cases[] = {
      {"at full strength", 6, 1000, false, 4},
      {"at half strength", 6, 1000, true, 5},
      {"a ratio of one half", 6, 500, false, 5},
      {"fewer officers than the loss", 1, 1000, false, 0},
  };
  for (const SCase& test : cases)
  {
    CUnit* army = Make(CUnit::KIND_ARMY, {"infantry_brigade", "infantry_brigade"});
    if (test.halfStrength)
      for (const std::unique_ptr<CSubUnit>& regiment : army->GetSubUnits())
        regiment->SetManpowerStrength(regiment->GetManpowerStrength() / 2);
    const CFixedPoint half = OfficersNeeded(*army) / 2;
    Lkl().SetOfficerRatio(CFixedPoint::FromRaw(test.ratio));
    Lkl().SetOfficers(half * test.officersTimesNeed);
    State().DeleteUnit(army, false, 0);
    EXPECT_EQ(Lkl().GetOfficers(), half * test.expectedHalves) << test.name;
  }
}

TEST_F(UnitDeletionTest, ACarriersShipsSinkAndItsAirGroupsStayInTheirProvincesWithoutBaseOrOrder)
{
  CUnit* fleet = Make(CUnit::KIND_NAVY, {"carrier", "transport_ship"});
  auto* carrier = dynamic_cast<CShip*>(fleet->GetSubUnits().front().get());
  ASSERT_NE(carrier, nullptr);
  CUnit* air = Make(CUnit::KIND_AIR, {"cag_fighter"});
  air->SetBase(&carrier->GetCarrierBase());
  air->SetOrder(CreateOrder(air, KEYWORD_CARRIER_PROTECTION, air->GetLocation()));
  CProvince* where = air->GetLocation();
  const CID airId = air->GetId();
  const int32_t sunk = State().GetSunkShips().GetSize();
  State().DeleteUnit(fleet, false, 0);
  EXPECT_EQ(State().GetSunkShips().GetSize(), sunk + 2);
  EXPECT_EQ(State().GetSunkShips().GetTailData()->GetOwnerTag(), Lkl().GetCountryTag());
  ASSERT_EQ(IdRegistry::Find(airId), air);
  EXPECT_EQ(air->GetBase(), nullptr);
  EXPECT_EQ(air->GetOrderType(), KEYWORD_NONE);
  EXPECT_EQ(air->GetLocation(), where);
  EXPECT_TRUE(Lkl().GetUnits().Contains(air));
  EXPECT_TRUE(State().FindStaleUnitEntries().empty());
}

// A reset deletes every fleet with its country: the ships go with it rather than to the sunk ships, those sunk
// before go all the same, and a fleet deleted once the reset is over sinks its ships again.
TEST_F(UnitDeletionTest, AResetDeletesTheFleetsShipsAndThoseSunkBeforeAndAFleetDeletedAfterItSinksAgain)
{
  CUnit* sunkBefore = Make(CUnit::KIND_NAVY, {"transport_ship"});
  const CID sunkShip = sunkBefore->GetSubUnits().front()->GetId();
  const int32_t sunk = State().GetSunkShips().GetSize();
  State().DeleteUnit(sunkBefore, false, 0);
  ASSERT_EQ(State().GetSunkShips().GetSize(), sunk + 1) << "sunk in play";
  ASSERT_EQ(State().GetSunkShips().GetTailData()->GetId(), sunkShip);
  CUnit* fleet = Make(CUnit::KIND_NAVY, {"carrier", "transport_ship"});
  auto* carrier = dynamic_cast<CShip*>(fleet->GetSubUnits().front().get());
  ASSERT_NE(carrier, nullptr);
  CUnit* air = Make(CUnit::KIND_AIR, {"cag_fighter"});
  air->SetBase(&carrier->GetCarrierBase());
  std::vector<CID> ids = {sunkShip, fleet->GetId(), air->GetId()};
  for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
    ids.push_back(ship->GetId());

  State().Reset();
  EXPECT_TRUE(State().GetSunkShips().IsEmpty());
  for (const CID& id : ids)
    EXPECT_FALSE(Exists(id)) << id.GetNumber();

  CUnit* after = Make(CUnit::KIND_NAVY, {"transport_ship"});
  const CID afterShip = after->GetSubUnits().front()->GetId();
  State().DeleteUnit(after, false, 0);
  ASSERT_EQ(State().GetSunkShips().GetSize(), 1);
  EXPECT_EQ(State().GetSunkShips().GetHeadData()->GetId(), afterShip);
  EXPECT_TRUE(Exists(afterShip));
}

// A side may hold a unit that does not know the battle: the deletion takes it off every battle's sides all the same.
TEST_F(UnitDeletionTest, EveryBattlesSidesLetTheUnitGoAndTheBattleGoesOn)
{
  CUnit* attacker = Make(CUnit::KIND_ARMY, {"infantry_brigade"});
  CUnit* defender = Make(CUnit::KIND_ARMY, {"infantry_brigade"}, true, "WMA");
  CCombat* battle =
      State().GetCombatManager().CreateCombat(State().GetProvince(m_Land), CCombat::KIND_LAND, attacker, defender);
  ASSERT_NE(battle, nullptr);
  CUnit* extra = Make(CUnit::KIND_ARMY, {"infantry_brigade"});
  battle->GetAttacker()->AddUnit(extra);
  ASSERT_EQ(battle->GetAttacker()->GetUnits().GetSize(), 2);
  State().DeleteUnit(extra, false, 0);
  ASSERT_TRUE(State().GetProvince(m_Land)->GetCombats().Contains(battle));
  ASSERT_EQ(battle->GetAttacker()->GetUnits().GetSize(), 1);
  EXPECT_EQ(battle->GetAttacker()->GetUnits().GetHeadData(), attacker);
  EXPECT_EQ(battle->GetDefender()->GetUnits().GetSize(), 1);
}

// The deletion passes by the provinces the map lists as quiet: a battle in a province where only its controller's
// units stood (the other side's army is elsewhere) is found all the same, also for a unit on its side that stands
// elsewhere and does not know the battle.
TEST_F(UnitDeletionTest, ABattleInAProvinceQuietBeforeItLetsTheUnitGo)
{
  const CMap* map = GetMap();
  ASSERT_NE(map, nullptr);
  int32_t elsewhere = 0;
  for (const int32_t id : CCountryTag::Find("WMA").GetCountry()->GetOwnedProvinces())
    if (elsewhere == 0 && State().GetProvince(id)->GetTemplate()->IsLand())
      elsewhere = id;
  ASSERT_NE(elsewhere, 0);
  const auto quietFor = [map](int32_t id) { return map->GetQuietPlaces()[static_cast<size_t>(id)].country; };
  CUnit* attacker = Make(CUnit::KIND_ARMY, {"infantry_brigade"});
  CUnit* extra = Make(CUnit::KIND_ARMY, {"infantry_brigade"});
  CUnit* defender = Make(CUnit::KIND_ARMY, {"infantry_brigade"}, true, "WMA");
  defender->SetLocation(State().GetProvince(elsewhere));
  ASSERT_EQ(quietFor(m_Land), State().GetProvince(m_Land)->GetController().GetIndex());
  CCombat* battle =
      State().GetCombatManager().CreateCombat(State().GetProvince(m_Land), CCombat::KIND_LAND, attacker, defender);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(quietFor(m_Land), CMap::NOBODY_QUIET);
  battle->GetAttacker()->AddUnit(extra);
  CUnit* stranger = Make(CUnit::KIND_ARMY, {"infantry_brigade"}, true, "WMA");
  stranger->SetLocation(State().GetProvince(elsewhere));
  battle->GetDefender()->AddUnit(stranger);
  ASSERT_EQ(battle->GetDefender()->GetUnits().GetSize(), 2);

  State().DeleteUnit(extra, false, 0);
  State().DeleteUnit(stranger, false, 0);
  ASSERT_TRUE(State().GetProvince(m_Land)->GetCombats().Contains(battle));
  ASSERT_EQ(battle->GetAttacker()->GetUnits().GetSize(), 1);
  EXPECT_EQ(battle->GetAttacker()->GetUnits().GetHeadData(), attacker);
  ASSERT_EQ(battle->GetDefender()->GetUnits().GetSize(), 1);
  EXPECT_EQ(battle->GetDefender()->GetUnits().GetHeadData(), defender);
}

// The map keeps the ids the deletion reads for the game's very list: a list that names the map's provinces at
// other ids (two swapped, the other one quiet) is read there all the same, and the bits follow every change of the
// quiet table.
TEST_F(UnitDeletionTest, AListNamingTheMapsProvincesAtOtherIdsIsReadWhereItNamesThem)
{
  CMap* map = GetMap();
  ASSERT_NE(map, nullptr);
  const auto unquietMatchesTheTable = [map]() {
    const std::vector<CProvince*>& list = State().GetProvinces();
    const std::vector<uint64_t>* bits = map->GetUnquietIds(list);
    if (bits == nullptr)
      return ::testing::AssertionFailure() << "no ids kept for the game's list";
    const size_t count = std::min(list.size(), map->GetQuietPlaces().size());
    if (bits->size() != (count + 63) / 64)
      return ::testing::AssertionFailure() << bits->size() << " words for " << count << " ids";
    for (size_t id = 0; id < count; ++id)
    {
      const CMap::SQuietPlace& place = map->GetQuietPlaces()[id];
      const bool read = place.province != list[id] || place.country == CMap::NOBODY_QUIET;
      if (read != (((*bits)[id / 64] >> (id % 64)) & 1))
        return ::testing::AssertionFailure() << "id " << id << " read " << read;
    }
    return ::testing::AssertionSuccess();
  };
  EXPECT_TRUE(unquietMatchesTheTable());
  // The last quiet province of the map, in another word than the unit's province where the map has ids enough.
  int32_t other = 0;
  for (int32_t id = map->GetProvinceCount() - 1; id > 0 && other == 0; --id)
    if (id != m_Land && map->GetQuietPlaces()[static_cast<size_t>(id)].country != CMap::NOBODY_QUIET)
      other = id;
  ASSERT_NE(other, 0);
  CProvince* land = map->GetProvince(m_Land);
  // Made before the list changes, which they are placed by.
  CUnit* attacker = Make(CUnit::KIND_ARMY, {"infantry_brigade"});
  CUnit* extra = Make(CUnit::KIND_ARMY, {"infantry_brigade"});
  CUnit* defender = Make(CUnit::KIND_ARMY, {"infantry_brigade"}, true, "WMA");
  // Elsewhere, so that only the walk over the provinces finds the battle it is on.
  int32_t home = 0;
  for (const int32_t id : Lkl().GetOwnedProvinces())
    if (home == 0 && id != m_Land && id != other && map->GetProvince(id)->GetTemplate()->IsLand())
      home = id;
  ASSERT_NE(home, 0);
  extra->SetLocation(map->GetProvince(home));
  std::vector<CProvince*> swapped = State().GetProvinces();
  std::swap(swapped[static_cast<size_t>(m_Land)], swapped[static_cast<size_t>(other)]);
  State().SetProvinces(swapped);
  EXPECT_TRUE(unquietMatchesTheTable());
  ASSERT_NE(map->GetQuietPlaces()[static_cast<size_t>(other)].country, CMap::NOBODY_QUIET);

  CCombat* battle = State().GetCombatManager().CreateCombat(land, CCombat::KIND_LAND, attacker, defender);
  ASSERT_NE(battle, nullptr);
  battle->GetAttacker()->AddUnit(extra);
  EXPECT_TRUE(unquietMatchesTheTable());
  State().DeleteUnit(extra, false, 0);
  ASSERT_TRUE(land->GetCombats().Contains(battle));
  ASSERT_EQ(battle->GetAttacker()->GetUnits().GetSize(), 1);
  EXPECT_EQ(battle->GetAttacker()->GetUnits().GetHeadData(), attacker);

  State().SetProvinces(*map);
  EXPECT_TRUE(unquietMatchesTheTable());
}

TEST_F(UnitDeletionTest, AUnitItsCountryDoesNotListIsReportedAndDeletedAndTheRefundFreeDeletionReportsNothing)
{
  CUnit* stray = Make(CUnit::KIND_ARMY, {"infantry_brigade"}, false);
  const CID id = stray->GetId();
  RecordingLog log({LOG_KESTREL_ERROR});
  State().DeleteUnit(stray, false, 0);
  const std::vector<std::string> lines = log.TrimmedTexts();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "pUnit->GetCountry().GetCountry().GetUnits().Contains(pUnit) != true");
  EXPECT_EQ(lines[1], "pUnit->GetCountry(): " + std::string(Lkl().GetName().GetBuffer()) + " (" +
                          std::to_string(Lkl().GetCountryTag().GetIndex()) + ") ");
  EXPECT_EQ(lines[3], "pUnit->GetNumSubUnits(): 1");
  EXPECT_FALSE(Exists(id));

  CUnit* other = Make(CUnit::KIND_ARMY, {"infantry_brigade"}, false);
  const CID otherId = other->GetId();
  Lkl().SetOfficers(CFixedPoint(500));
  RecordingLog quiet({LOG_KESTREL_ERROR});
  State().DeleteUnitWithoutRefund(other);
  EXPECT_EQ(quiet.TrimmedTexts(), std::vector<std::string>{});
  EXPECT_FALSE(Exists(otherId));
  EXPECT_EQ(Lkl().GetOfficers(), CFixedPoint(500)) << "nothing refunded, nothing lost";
}
} // namespace
