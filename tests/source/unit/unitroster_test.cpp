/*
 * Exercises CUnitRoster, an ordered list of units that are awake or asleep, through its walks, its
 * keys and its record of fleets. Walk steps the awake units, WalkAll steps the sleeping ones too
 * and says which is which, and WalkAllWithPlaces first offers a sleeper to a pass that can take it
 * so that it gets no step. Most cases change the roster from inside a step, so the expected
 * strings show what a walk still reaches after units ahead of it or behind it join, leave, wake or
 * sleep. The roster points at units owned elsewhere, so the order in which units and rosters are
 * destroyed matters here. The later tests also need the country database and a map, and tear the
 * singletons down at their end.
 */
#include "unit/unitroster.h"

#include "country/country.h"
#include "map/map.h"
#include "province/province.h"
#include "source/map/maptestaccess.h"
#include "source/unit/unitworld.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Four divisions a, b, c and d in the walk's list, in that order.
class UnitRosterTest : public ::testing::Test
{
public:
  void SetUp() override
  {
    // Position in m_Units and position in the list agree only from here until a test erases,
    // removes or adds a unit again.
    for (const char* name : {"a", "b", "c", "d"})
    {
      m_Units.push_back(std::make_unique<CUnit>(CUnit::KIND_DIVISION, NULL_COUNTRY_TAG));
      m_Units.back()->SetName(name);
      m_List.Add(m_Units.back().get());
    }
  }

  // The index counts in m_Units, not in the list: once b is erased, Unit(1) is c.
  CUnit* Unit(size_t index) { return m_Units[index].get(); }

  // The names of the units the walk reaches, during whose step the action runs once with the unit's name.
  std::string Walk(const std::function<void(const std::string&)>& during = {})
  {
    std::string names;
    m_List.Walk(
        [&](CUnit* unit)
        {
          // The name is copied and added before the action runs, so a unit that is removed or put
          // to sleep in its own step still shows in the result.
          const std::string name = unit->GetName().GetCharPtr();
          names += name;
          if (during)
            during(name);
        });
    return names;
  }

  // Declared first: the units outlive the list in the tests that do not say otherwise.
  std::vector<std::unique_ptr<CUnit>> m_Units;
  CUnitRoster m_List;
};

TEST_F(UnitRosterTest, TheWalkReachesTheAwakeUnitsInListOrder)
{
  EXPECT_EQ(Walk(), "abcd") << "a unit joins awake";
  m_List.Sleep(Unit(1));
  m_List.Sleep(Unit(3));
  EXPECT_EQ(Walk(), "ac");
  EXPECT_EQ(m_List.GetAwakeCount(), 2);
  // The second call finds d already awake, and the count must go from 2 to 3, not to 4.
  m_List.Wake(Unit(3));
  m_List.Wake(Unit(3));
  EXPECT_EQ(Walk(), "acd");
  EXPECT_EQ(m_List.GetAwakeCount(), 3) << "a second wake counts once";

  // Leaving and joining again gives up the old place: of a, c, d awake, a moves behind d and the
  // walk gives "cda".
  m_List.Remove(Unit(0));
  m_List.Add(Unit(0));
  EXPECT_EQ(Walk(), "cda") << "a unit that joins again stands last";
  // b has slept since the start, so these three leave nobody awake. Sleepers remain members, hence
  // the size is still 4.
  m_List.Sleep(Unit(0));
  m_List.Sleep(Unit(2));
  m_List.Sleep(Unit(3));
  EXPECT_EQ(Walk(), "");
  EXPECT_EQ(m_List.GetSize(), 4);
}

// The walk has no end fixed in advance and takes each unit's state when it gets there, so a change
// counts if it lies ahead of the current unit and is missed if it lies behind.
TEST_F(UnitRosterTest, WhatAStepChangesIsReachedOnlyAheadOfTheWalk)
{
  using Action = std::function<void(UnitRosterTest&)>;
  struct SCase
  {
    const char* name;
    // Whether c is put to sleep before the walk starts, which the two waking cases need.
    bool cAsleep;
    // Name of the unit in whose step the action runs.
    const char* at;
    Action action;
    const char* walked;
  };
  const Action addE = [](UnitRosterTest& t)
  {
    // Growing the vector may move the owning pointers but not the units themselves, so the
    // addresses the list holds stay good in the middle of a walk.
    t.m_Units.push_back(std::make_unique<CUnit>(CUnit::KIND_NAVY, NULL_COUNTRY_TAG));
    t.m_Units.back()->SetName("e");
    t.m_List.Add(t.m_Units.back().get());
  };
  // The two waking cases differ only in where the walk stands: c woken from a's step is still
  // ahead and gives "abcd", while c woken from d's step has been passed and gives "abd".
  const SCase cases[] = {
      {"a unit added", false, "b", addE, "abcde"},
      {"a unit removed ahead", false, "a", [](UnitRosterTest& t) { t.m_List.Remove(t.Unit(2)); }, "abd"},
      {"the current unit removed", false, "b", [](UnitRosterTest& t) { t.m_List.Remove(t.Unit(1)); }, "abcd"},
      {"the current unit asleep", false, "a", [](UnitRosterTest& t) { t.m_List.Sleep(t.Unit(0)); }, "abcd"},
      {"a unit asleep ahead", false, "a", [](UnitRosterTest& t) { t.m_List.Sleep(t.Unit(3)); }, "abc"},
      {"a sleeper woken ahead", true, "a", [](UnitRosterTest& t) { t.m_List.Wake(t.Unit(2)); }, "abcd"},
      {"a sleeper woken behind", true, "d", [](UnitRosterTest& t) { t.m_List.Wake(t.Unit(2)); }, "abd"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Each case starts again from a to d awake. The list is emptied first, then the resize
    // destroys the e that the adding case leaves as a fifth unit, and joining again wakes those an
    // earlier case put to sleep.
    m_List.Clear();
    m_Units.resize(4);
    for (size_t index = 0; index < 4; ++index)
      m_List.Add(Unit(index));
    if (c.cAsleep)
      m_List.Sleep(Unit(2));
    EXPECT_EQ(Walk([&](const std::string& name) { if (name == c.at) c.action(*this); }), c.walked);
  }
}

TEST_F(UnitRosterTest, AUnitThatDiesLeavesTheListAndAListThatEndsFreesItsUnits)
{
  // Destroying b must take it out of the list by itself. The later units move up, so from here
  // Unit(0) is a, Unit(1) is c and Unit(2) is d.
  m_Units.erase(m_Units.begin() + 1);
  EXPECT_EQ(m_List.GetSize(), 3);
  EXPECT_EQ(Walk(), "acd");

  CUnitRoster other;
  // Joining another list takes a out of m_List without a call to Remove, which leaves c and d
  // there.
  other.Add(Unit(0));
  EXPECT_FALSE(m_List.Holds(Unit(0))) << "a unit is in one list";
  EXPECT_EQ(Walk(), "cd");
  {
    // c moves to a list that ends before c does, and must then belong to no list at all.
    CUnitRoster shortLived;
    shortLived.Add(Unit(1));
  }
  // Waking c goes wrong if c still points at the list that has just ended.
  Unit(1)->WakeHourly();
  // The reverse order of destruction: the units go while other still holds a, so other must end up
  // empty.
  m_Units.clear();
  EXPECT_EQ(other.GetSize(), 0);
}

TEST(UnitHourlyTest, AUnitIsIdleWithoutHourlyWorkAndItsSettersWakeIt)
{
  struct SCase
  {
    const char* name;
    CUnit::EKind kind;
    // Applied to the unit while it sleeps in a list.
    std::function<void(CUnit&)> change;
    bool idle;
  };
  const SCase cases[] = {
      {"a division as made", CUnit::KIND_DIVISION, [](CUnit&) {}, true},
      {"an attack delay", CUnit::KIND_DIVISION, [](CUnit& u) { u.SetAttackDelay(CFixedPoint(2)); }, false},
      {"an attack delay run out", CUnit::KIND_DIVISION, [](CUnit& u) { u.SetAttackDelay(CFixedPoint()); }, true},
      {"a land unit without sub-units", CUnit::KIND_ARMY, [](CUnit& u) { u.SetSubUnitCount(0); }, false},
      {"a fleet without ships, which the hour disbands", CUnit::KIND_NAVY, [](CUnit& u) { u.SetSubUnitCount(0); },
       false},
      {"a fleet at sea", CUnit::KIND_NAVY, [](CUnit& u) { u.AsNavy()->SetAtSeaCounter(5); }, false},
      {"the order none", CUnit::KIND_AIR, [](CUnit& u) { u.SetOrder(nullptr); }, true},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    CUnitRoster list;
    // CreateUnit is used instead of building a plain CUnit because one case goes through AsNavy().
    // The unit is declared after the list, so it is destroyed first, while still a member.
    const std::unique_ptr<CUnit> unit = CreateUnit(c.kind, NULL_COUNTRY_TAG);
    list.Add(unit.get());
    // A unit joins awake, so it is put to sleep here; otherwise the check below would pass without
    // any setter having woken it.
    list.Sleep(unit.get());
    c.change(*unit);
    EXPECT_EQ(unit->IsHourlyIdle(), c.idle);
    // Only one direction is checked: a unit with work must be awake, while nothing is asked about
    // the wakefulness of one that stays idle.
    if (!c.idle)
      EXPECT_TRUE(list.IsAwake(unit.get())) << "what gives it work wakes it";
  }
}
} // namespace

namespace
{
TEST_F(UnitRosterTest, TheWholeWalkReachesEveryUnitInOrderToldWhetherItIsAwakeWhateverItsStepChanges)
{
  m_List.Sleep(Unit(1));
  // e is created and owned before the walk but joins the list only in a's step.
  m_Units.push_back(std::make_unique<CUnit>(CUnit::KIND_DIVISION, NULL_COUNTRY_TAG));
  CUnit* late = m_Units.back().get();
  late->SetName("e");
  std::string seen;
  m_List.WalkAll(
      [&](CUnit* unit, bool awake)
      {
        const std::string name = unit->GetName().GetCharPtr();
        // The sign is the state the walk reports on reaching the unit: + for awake, - for asleep.
        // So d, put to sleep in b's step, reads "d-", and e, which joins awake, reads "e+".
        seen += name + (awake ? "+" : "-");
        // a drops c, which is passed over, and brings in e at the end; b puts d to sleep, which is then reached so.
        if (name == "a")
        {
          m_List.Remove(Unit(2));
          m_List.Add(late);
        }
        if (name == "b")
          m_List.Sleep(Unit(3));
      });
  EXPECT_EQ(seen, "a+b-d-e+");
}
} // namespace

namespace
{
// Six divisions a to f, b, c, d and f asleep: the walk with a pass steps only the units the pass does not take.
TEST(UnitRosterPassTest, ASleepingUnitThePassTakesWhenReachedTakesNoStep)
{
  using Action = std::function<void(CUnitRoster&, std::vector<std::unique_ptr<CUnit>>&, std::string&)>;
  struct SCase
  {
    const char* name;
    const char* at;
    Action action;
    // The units stepped, in order, with + for awake and - for asleep; units the pass took do not
    // appear.
    const char* stepped;
  };
  // Turns a letter into an index, 'a' being 0 and 'f' 5, which holds because the units are made in
  // that order and the vector is not changed afterwards.
  const auto unitNamed = [](std::vector<std::unique_ptr<CUnit>>& units, char name)
  { return units[static_cast<size_t>(name - 'a')].get(); };
  // With a and e awake and b, d, f passable, the plain walk gives "a+c-e+". Waking d from a's step
  // gives "d+" although d is still passable, since an awake unit is not offered to the pass. In
  // the last case a is stepped twice, because c's step removes it and adds it again at the end,
  // ahead of where the walk stands.
  const SCase cases[] = {
      {"nothing changes", "", {}, "a+c-e+"},
      {"a step makes a sleeper ahead passable", "a",
       [](CUnitRoster&, std::vector<std::unique_ptr<CUnit>>&, std::string& passable) { passable += "c"; }, "a+e+"},
      {"a step makes a sleeper ahead not passable", "a",
       [](CUnitRoster&, std::vector<std::unique_ptr<CUnit>>&, std::string& passable) { passable = "b"; },
       "a+c-d-e+f-"},
      {"a step wakes a passable sleeper ahead", "a",
       [&](CUnitRoster& roster, std::vector<std::unique_ptr<CUnit>>& units, std::string&)
       { roster.Wake(unitNamed(units, 'd')); },
       "a+c-d+e+"},
      {"a step puts a unit ahead to sleep where it is passable", "c",
       [&](CUnitRoster& roster, std::vector<std::unique_ptr<CUnit>>& units, std::string& passable)
       {
         roster.Sleep(unitNamed(units, 'e'));
         passable += "e";
       },
       "a+c-"},
      {"a step removes the units it stands between", "c",
       [&](CUnitRoster& roster, std::vector<std::unique_ptr<CUnit>>& units, std::string&)
       {
         roster.Remove(unitNamed(units, 'a'));
         roster.Remove(unitNamed(units, 'd'));
         roster.Add(unitNamed(units, 'a'));
       },
       "a+c-e+a+"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<CUnit>> units;
    CUnitRoster roster;
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
    {
      units.push_back(std::make_unique<CUnit>(CUnit::KIND_DIVISION, NULL_COUNTRY_TAG));
      units.back()->SetName(name);
      roster.Add(units.back().get());
    }
    for (char name : {'b', 'c', 'd', 'f'})
      roster.Sleep(unitNamed(units, name));
    // Names of the units the pass takes. The pass reads it when a sleeper is offered, so a step
    // that edits it changes the outcome for the units still ahead.
    std::string passable = "bdf";
    std::string stepped;
    std::string told;
    const auto nameOf = [](const CUnit* unit) { return std::string(unit->GetName().GetCharPtr()); };
    // The three callbacks are the step, the notice given ahead of a step, and the pass, whose true
    // means that the sleeper is skipped.
    roster.WalkAllWithPlaces<2>(
        [&](CUnit* unit, bool awake, const CProvince*, int32_t)
        {
          stepped += nameOf(unit) + (awake ? "+" : "-");
          if (nameOf(unit) == c.at)
            c.action(roster, units, passable);
        },
        [&](const CUnit* unit, bool, const CProvince*, int32_t, int32_t) { told += nameOf(unit); },
        [&](const CUnit* unit, const CProvince*, int32_t, int32_t)
        {
          EXPECT_FALSE(roster.IsAwake(unit)) << "only a sleeping unit is offered to the pass";
          return passable.find(nameOf(unit)) != std::string::npos;
        });
    EXPECT_EQ(stepped, c.stepped);
    // Checked only where no step changes anything: of the stepped a, c and e, the first has no
    // earlier moment to be told in, which leaves "ce".
    if (c.action == nullptr)
      EXPECT_EQ(told, "ce") << "every entry the pass leaves but the first is told before the walk steps it";
  }
}
} // namespace

namespace
{
// A map of provinces 0 to 3 and a division of AAA asleep in the roster: the pass is told, instead of the place, a
// key that names the map's province the unit sleeps in, and stands for every other place.
TEST(UnitRosterKeyTest, ASleepersKeyNamesTheMapsOwnProvinceItSleepsInAndNoOther)
{
  CCountryDataBase::GetInstance()->AddCountry("AAA");
  const CCountryTag owner = CCountryDataBase::GetInstance()->GetCountryByTag("AAA");
  auto map = std::make_unique<CMap>();
  MapTestAccess::Define(*map, 4, {3});
  MapTestAccess::SetProvinceIds(*map, {"0123"});
  map->CreateProvinces();
  // Shares the number 2 with a province of the map but is a different object, so a key taken from
  // the number alone would confuse the two.
  CProvince stranger(2, nullptr);
  CUnit unit(CUnit::KIND_DIVISION, owner);
  // Stays awake throughout; if it were offered to the pass, a second key would turn up in the
  // results.
  CUnit awake(CUnit::KIND_DIVISION, owner);
  CUnitRoster roster;
  roster.Add(&unit);
  roster.Add(&awake);
  roster.Sleep(&unit);
  // Told through a pass of the whole entry, and through one of the key alone (read from the keys' own array).
  const auto keyTold = [&roster]
  {
    std::vector<int32_t> keys;
    roster.WalkAllWithPlaces<1>([](CUnit*, bool, const CProvince*, int32_t) {},
                                [](const CUnit*, bool, const CProvince*, int32_t, int32_t) {},
                                [&keys](const CUnit*, const CProvince*, int32_t, int32_t key)
                                {
                                  keys.push_back(key);
                                  return true;
                                });
    std::vector<int32_t> alone;
    roster.WalkAllWithPlaces<1>([](CUnit*, bool, const CProvince*, int32_t) {},
                                [](const CUnit*, bool, const CProvince*, int32_t, int32_t) {},
                                [&alone](int32_t key)
                                {
                                  alone.push_back(key);
                                  return true;
                                });
    EXPECT_EQ(alone, keys) << "the key alone";
    return keys;
  };
  struct SCase
  {
    const char* name;
    std::function<void()> change;
    int32_t key;
  };
  // Lives outside the table because the map one case makes must last until the next case destroys
  // it.
  std::unique_ptr<CMap> other;
  // The cases build on each other and must run in this order: the unit is left in province 3 and
  // the later cases do not move it. Province 0 counts as no place. Making another map turns the
  // key from 3 to KEY_FOREIGN though the unit stands still, and destroying that map does not bring
  // the 3 back.
  const SCase cases[] = {
      {"without a place", [] {}, CUnitRoster::KEY_PLACELESS},
      {"in province 0", [&] { unit.MoveTo(map->GetProvince(0)); }, CUnitRoster::KEY_PLACELESS},
      {"in the map's province 2", [&] { unit.MoveTo(map->GetProvince(2)); }, 2},
      {"in a province 2 that is not the map's", [&] { unit.MoveTo(&stranger); }, CUnitRoster::KEY_FOREIGN},
      {"back in the map's province 2, then 3", [&]
       {
         unit.MoveTo(map->GetProvince(2));
         unit.MoveTo(map->GetProvince(3));
       },
       3},
      {"woken and put to sleep again", [&]
       {
         roster.Wake(&unit);
         roster.Sleep(&unit);
       },
       3},
      {"the map's search graph made again", [&] { map->RebuildSearchGraph(); }, 3},
      {"another map made", [&] { other = std::make_unique<CMap>(); }, CUnitRoster::KEY_FOREIGN},
      {"no map", [&] { other.reset(); }, CUnitRoster::KEY_FOREIGN},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(keyTold(), std::vector<int32_t>{c.key}) << "only the sleeper is offered to the pass";
  }
  // The locals are destroyed only after the two singletons below, so the unit is taken out of its
  // province while they still exist.
  unit.MoveTo(nullptr);
  CCountryDataBase::DestroyInstance();
  CCurrentGameState::DestroyInstance();
}
} // namespace

namespace
{
// Divisions of AAA asleep in the map's provinces 0 to 2 and 4 to 7 and one awake between them: the key
// look-ahead is told every key once, in the roster's order, before the pass weighs it; a step that wakes, moves or
// removes units ahead steps what the walk steps without a look-ahead (what it tells then is only a hint).
TEST(UnitRosterKeyTest, EveryKeyIsToldOnceInOrderAheadOfThePass)
{
  CCountryDataBase::GetInstance()->AddCountry("AAA");
  const CCountryTag owner = CCountryDataBase::GetInstance()->GetCountryByTag("AAA");
  auto map = std::make_unique<CMap>();
  MapTestAccess::Define(*map, 8, {7});
  MapTestAccess::SetProvinceIds(*map, {"01234567"});
  map->CreateProvinces();
  struct SCase
  {
    const char* name;
    // Run in the awake unit's step.
    std::function<void(CUnitRoster&, std::vector<std::unique_ptr<CUnit>>&)> step;
    // The units stepped, by their place in the roster as made.
    std::vector<size_t> stepped;
  };
  // Unit 3 is the awake one, so it is stepped in every case. Unit 5 joins it only when woken;
  // moving unit 6 leaves it asleep, and the pass still takes it.
  const SCase cases[] = {
      {"nothing changes", nullptr, {3}},
      {"the step wakes a sleeper ahead",
       [](CUnitRoster& roster, std::vector<std::unique_ptr<CUnit>>& units) { roster.Wake(units[5].get()); },
       {3, 5}},
      {"the step moves a sleeper ahead",
       [map = map.get()](CUnitRoster&, std::vector<std::unique_ptr<CUnit>>& units)
       { units[6]->MoveTo(map->GetProvince(2)); },
       {3}},
      {"the step removes the units ahead",
       [](CUnitRoster& roster, std::vector<std::unique_ptr<CUnit>>& units)
       {
         roster.Remove(units[4].get());
         roster.Remove(units[5].get());
       },
       {3}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<CUnit>> units;
    CUnitRoster roster;
    for (int32_t at = 0; at < 8; ++at)
    {
      units.push_back(std::make_unique<CUnit>(CUnit::KIND_DIVISION, owner));
      roster.Add(units.back().get());
      // Unit 3 stays awake and is given no province.
      if (at == 3)
        continue;
      units.back()->MoveTo(map->GetProvince(at));
      roster.Sleep(units.back().get());
    }
    std::vector<int32_t> told;
    std::vector<size_t> stepped;
    // The fourth callback is the look-ahead, which is given keys before the pass weighs them.
    roster.WalkAllWithPlaces<1, 3>(
        [&](CUnit* unit, bool awake, const CProvince*, int32_t)
        {
          EXPECT_TRUE(awake);
          // Finds the unit's index by address, as these units are given no names.
          stepped.push_back(static_cast<size_t>(
              std::find_if(units.begin(), units.end(), [unit](const auto& made) { return made.get() == unit; }) -
              units.begin()));
          if (c.step != nullptr && unit == units[3].get())
            c.step(roster, units);
        },
        [](const CUnit*, bool, const CProvince*, int32_t, int32_t) {},
        [&](int32_t key)
        {
          // The look-ahead is told the awake unit's key too, but the pass must not be asked about
          // it.
          EXPECT_NE(key, CUnitRoster::KEY_AWAKE);
          if (c.step == nullptr)
            EXPECT_NE(std::find(told.begin(), told.end(), key), told.end()) << key << " weighed before it was told";
          return true;
        },
        [&told](int32_t key) { told.push_back(key); });
    EXPECT_EQ(stepped, c.stepped);
    // Eight entries give eight keys: unit 0 sleeps in province 0 and so reads as placeless, unit 3
    // gives KEY_AWAKE, and the others give their province numbers.
    if (c.step == nullptr)
      EXPECT_EQ(told, (std::vector<int32_t>{CUnitRoster::KEY_PLACELESS, 1, 2, CUnitRoster::KEY_AWAKE, 4, 5, 6, 7}));
    // The map is shared by all the cases, so each case takes its units off it before they are
    // destroyed.
    for (const std::unique_ptr<CUnit>& unit : units)
      unit->MoveTo(nullptr);
  }
  CCountryDataBase::DestroyInstance();
  CCurrentGameState::DestroyInstance();
}
} // namespace

namespace
{
// AAA's fleets a (two destroyers, at sea in province 9) and b (one, in port 8) and a division d in province 1:
// the roster's record of its fleets, asked for before and after each change, answers as the units do.
class UnitRosterFleetTest : public UnitWorldTest
{
protected:
  // The ships are added before the fleet joins AAA, so the roster first meets it with its full
  // count; split below goes the other way and adds the ship afterwards.
  CUnit& Fleet(int32_t at, int32_t ships)
  {
    CUnit& fleet = Unit(CUnit::KIND_NAVY, at);
    fleet.AssignNewId();
    for (int32_t ship = 0; ship < ships; ++ship)
      Held(fleet, "destroyer");
    Country("AAA").AddUnit(&fleet);
    return fleet;
  }
  // What the roster has on record, written out as text.
  static std::vector<std::string> Kept(const CUnitRoster& roster)
  {
    std::vector<std::string> fleets;
    for (const CUnitRoster::SFleet& fleet : roster.GetFleets())
      fleets.push_back(Describe(fleet.unit, fleet.id, fleet.place, fleet.subUnits));
    return fleets;
  }
  // The same list worked out from the units as they are now. Both lists are compared as vectors,
  // so the order of the fleets must agree as well as their contents.
  static std::vector<std::string> Fresh(const CUnitRoster& roster)
  {
    std::vector<std::string> fleets;
    roster.ForEach(
        [&fleets](const CUnit* unit)
        {
          if (unit->IsNavy())
            fleets.push_back(Describe(unit, unit->GetId(), unit->GetLocation() != nullptr ? unit->GetLocation()->GetId()
                                                                                           : CUnitRoster::NO_PLACE,
                                      static_cast<int32_t>(unit->GetSubUnits().size())));
        });
    return fleets;
  }
  // Both sides use this one form, so a mismatch prints readably: fleet a with id 7 and two ships
  // in province 9 gives "a 7 at 9 with 2".
  static std::string Describe(const CUnit* unit, const CID& id, int32_t place, int32_t subUnits)
  {
    return std::string(unit->GetName().GetCharPtr()) + " " + std::to_string(id.GetNumber()) + " at " +
           std::to_string(place) + " with " + std::to_string(subUnits);
  }
};

TEST_F(UnitRosterFleetTest, TheKeptFleetsFollowEveryMoveMergeSplitSinkingAndNewShip)
{
  CCountry& aaa = Country("AAA");
  CUnit& a = Fleet(9, 2);
  a.SetName("a");
  CUnit& b = Fleet(8, 1);
  b.SetName("b");
  CUnit& d = Infantry(1);
  d.SetName("d");
  aaa.AddUnit(&d);
  // Filled in by the split case and needed again in the cleanup at the end.
  CUnit* c = nullptr;
  const auto split = [&]
  {
    // c joins the country empty and gets its ship from a only afterwards, so the record must
    // follow a change of ships on both fleets.
    c = &Fleet(9, 0);
    c->SetName("c");
    c->AddSubUnit(a.RemoveSubUnit(a.GetSubUnits().front().get()));
  };
  struct SCase
  {
    const char* name;
    std::function<void()> change;
    // Number of fleets on record after the change.
    size_t fleets;
  };
  // Each case starts from what the one before left. The merge keeps the count at 2 because b
  // remains in the country without ships, the split makes it 3, and removing b brings it back to
  // 2. Changing d's kind moves the count to 3 and back without d joining or leaving.
  const SCase cases[] = {
      {"nothing", [] {}, 2},
      {"a sails to province 8", [&] { a.MoveTo(Province(8)); }, 2},
      {"a set in place through its movement", [&] { a.SetLocation(Province(9)); }, 2},
      {"a taken off the map", [&] { a.RemoveFromMap(); }, 2},
      {"a back at sea", [&] { a.MoveTo(Province(9)); }, 2},
      {"a new ship joins b", [&] { Held(b, "destroyer"); }, 2},
      {"a ship of b sinks", [&] { b.RemoveSubUnit(b.GetSubUnits().back().get()); }, 2},
      {"b merges into a", [&] { a.MergeWith(b); }, 2},
      {"a splits off c", split, 3},
      {"the empty b leaves the country", [&] { aaa.RemoveUnit(&b); }, 2},
      {"d becomes a fleet", [&] { d.SetUnitKind(CUnit::KIND_NAVY); }, 3},
      {"d a division again, then moved", [&]
       {
         d.SetUnitKind(CUnit::KIND_DIVISION);
         d.MoveTo(Province(2));
       },
       2},
      {"b joins again at the end", [&] { aaa.AddUnit(&b); }, 3},
  };
  const CUnitRoster& roster = aaa.GetUnitRoster();
  for (const SCase& step : cases)
  {
    SCOPED_TRACE(step.name);
    // Asking before the change matters: the roster has then already answered for the old state, so
    // an answer it failed to renew would show up in the second comparison.
    EXPECT_EQ(Kept(roster), Fresh(roster)) << "before";
    step.change();
    EXPECT_EQ(Kept(roster), Fresh(roster)) << "after";
    EXPECT_EQ(roster.GetFleets().size(), step.fleets);
  }
  // b is in this list because the last case added it back, and c is set by now because the split
  // has run.
  for (CUnit* unit : {&a, &b, &d, c})
    aaa.RemoveUnit(unit);
}
} // namespace
