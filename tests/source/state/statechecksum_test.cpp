// The daily state checksums of the sample world: each object's value, what changes it and what does not, the
// first object where two lists part, and the days a machine keeps.
#include "state/statechecksum.h"

#include "country/country.h"
#include "diplomacy/war.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class StateChecksumTest : public HeadlessTest
{
protected:
  static CCountry& Country(const char* letters) { return *CCountryTag::Find(letters).GetCountry(); }

  // The names of the objects whose values differ between two lists of one world.
  static std::vector<std::string> Differing(const CStateChecksums::List& before, const CStateChecksums::List& after)
  {
    std::vector<std::string> names;
    EXPECT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
      if (!(before[i] == after[i]))
        names.push_back(CStateChecksums::Describe(after[i]));
    return names;
  }
};
} // namespace

// What the days' steps change and every machine must hold alike shows in its object's value alone; what each
// machine keeps for itself (its local player's country, its controllers' view, the AI's generator) in none.
TEST_F(StateChecksumTest, EachObjectsValueChangesWithItsSynchronisedMembersAloneAndNotWithWhatAMachineKeeps)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  ASSERT_TRUE(game.AdvanceDays(1));
  auto* war = new CWar(CString("Checked War"));
  const std::string warName = "war " + std::to_string(state.GetActiveWars().GetSize());
  state.GetActiveWars().Append(war);
  war->AddAttacker(CCountryTag::Find("WMA"));
  war->AddDefender(CCountryTag::Find("DUN"));
  CUnit* unit = nullptr;
  for (CUnit* candidate : Country("EGT").GetUnits())
    if (unit == nullptr && !candidate->GetSubUnits().empty())
      unit = candidate;
  ASSERT_NE(unit, nullptr);
  const std::string unitName = "unit " + std::to_string(unit->GetId().GetNumber());
  CNavy* fleet = nullptr;
  for (const CCountryTag& tag : {CCountryTag::Find("EGT"), CCountryTag::Find("LKL"), CCountryTag::Find("WMA")})
    for (CUnit* candidate : tag.GetCountry()->GetUnits())
      if (fleet == nullptr && candidate->AsNavy() != nullptr)
        fleet = candidate->AsNavy();
  ASSERT_NE(fleet, nullptr);
  const std::string fleetName = "unit " + std::to_string(fleet->GetId().GetNumber());
  struct SCase
  {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> differing;
  };
  const SCase cases[] = {
      {"a country's prestige", [] { Country("EGT").SetPrestige(Country("EGT").GetPrestige() + CFixedPoint(1)); },
       {"country EGT"}},
      {"a country's money",
       [] { Country("LKL").GetStockpile().Set(GOODS_MONEY, Country("LKL").GetStockpile().Get(GOODS_MONEY) + CFixedPoint::FromRaw(1)); },
       {"country LKL"}},
      {"a province's nationalism",
       [&state] { state.GetProvince(13)->SetNationalism(state.GetProvince(13)->GetNationalism() + CFixedPoint(1)); },
       {"province 13"}},
      {"a province's priority mark", [&state] { state.GetProvince(13)->SetPriority(!state.GetProvince(13)->IsPriority()); },
       {"province 13"}},
      {"a unit's organisation",
       [unit] { unit->GetSubUnits().front()->SetOrganisation(unit->GetSubUnits().front()->GetOrganisation() / 2); },
       {unitName}},
      {"a fleet's hours at sea", [fleet] { fleet->SetAtSeaCounter(fleet->GetAtSeaCounter() + 3); }, {fleetName}},
      {"a war's kind", [war] { war->SetLimited(!war->IsLimited()); }, {warName}},
      // The at-war refresh rebuilds the theatres of the country that joins, which takes new theatre ids.
      {"a war's side", [war] { war->AddDefender(CCountryTag::Find("LKL")); }, {"game state", warName}},
      // A pair's value counts once, with the country of the lower index.
      {"a relation's value", [] { Country("DUN").AddRelationValue(CCountryTag::Find("EGT"), CFixedPoint(3)); },
       {std::string("country ") + (CCountryTag::Find("DUN").GetIndex() < CCountryTag::Find("EGT").GetIndex() ? "DUN" : "EGT")}},
      {"the game generator's draw", [] { NextRandom(KESTREL_RANDOM_LOCATION); }, {"game state"}},
      {"the machine's local country", [&state] { state.SetLocalCountry(CCountryTag::Find("DUN")); }, {}},
      {"the machine's view of a controller", [&state] { state.SetController(CCountryTag::Find("EGT"), 2); }, {}},
      {"the AI's generator", [&state] { state.GetAIRandom(); }, {}},
  };
  for (const SCase& c : cases)
  {
    const CStateChecksums::List before = CStateChecksums::Compute(state);
    c.change();
    const CStateChecksums::List after = CStateChecksums::Compute(state);
    EXPECT_EQ(Differing(before, after), c.differing) << c.what;
    EXPECT_EQ(CStateChecksums::Total(before) == CStateChecksums::Total(after), c.differing.empty()) << c.what;
  }
}

TEST(StateChecksumsTest, TheFirstDifferenceIsWhereTheListsFirstPartInTheirOrder)
{
  using List = CStateChecksums::List;
  const List base = {{CStateChecksums::OBJECT_GAME_STATE, 0, 1},
                     {CStateChecksums::OBJECT_COUNTRY, 1, 2},
                     {CStateChecksums::OBJECT_PROVINCE, 1, 3},
                     {CStateChecksums::OBJECT_UNIT, 7, 4}};
  struct SCase
  {
    const char* what;
    List theirs;
    const char* first;
  };
  const SCase cases[] = {
      {"equal", base, nullptr},
      {"a value", {base[0], base[1], {CStateChecksums::OBJECT_PROVINCE, 1, 9}, base[3]}, "province 1"},
      {"an object missing", {base[0], base[1], base[3]}, "province 1"},
      {"an object more", {base[0], base[1], base[2], base[3], {CStateChecksums::OBJECT_WAR, 0, 5}}, "war 0"},
      {"the last missing", {base[0], base[1], base[2]}, "unit 7"},
  };
  for (const SCase& c : cases)
  {
    const CStateChecksums::SEntry* first = CStateChecksums::FindFirstDifference(base, c.theirs);
    if (c.first == nullptr)
      EXPECT_EQ(first, nullptr) << c.what;
    else
    {
      ASSERT_NE(first, nullptr) << c.what;
      EXPECT_EQ(CStateChecksums::Describe(*first), c.first) << c.what;
    }
  }
}

// A machine keeps as many days as a lagging machine may still report, and its next ping carries each day's total
// once; totals reported for a day it has yet to reach wait for that day.
TEST(StateChecksumsTest, AMachineKeepsItsLastDaysAndHandsEachTotalToOnePing)
{
  CStateChecksums kept;
  int32_t hours = 0;
  uint64_t total = 0;
  EXPECT_FALSE(kept.TakeUnsent(hours, total));
  const int32_t days = static_cast<int32_t>(CStateChecksums::KEPT_DAYS) + 2;
  for (int32_t day = 0; day < days; ++day)
    kept.RecordDay(day * 24, {{CStateChecksums::OBJECT_GAME_STATE, 0, static_cast<uint64_t>(day)}});
  EXPECT_EQ(kept.FindDay(0), nullptr);
  EXPECT_EQ(kept.FindDay(24), nullptr);
  ASSERT_NE(kept.FindDay(2 * 24), nullptr);
  ASSERT_TRUE(kept.TakeUnsent(hours, total));
  EXPECT_EQ(hours, (days - 1) * 24);
  EXPECT_EQ(total, CStateChecksums::Total(*kept.FindDay(hours)));
  EXPECT_FALSE(kept.TakeUnsent(hours, total));

  kept.KeepReported({2, 1000, 5});
  kept.KeepReported({3, 1000, 6});
  kept.KeepReported({2, 1024, 7});
  EXPECT_EQ(kept.TakeReported(1000).size(), 2u);
  EXPECT_TRUE(kept.TakeReported(1000).empty());
  EXPECT_EQ(kept.TakeReported(1024).size(), 1u);
}
