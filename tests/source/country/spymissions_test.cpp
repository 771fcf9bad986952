#include "country/country.h"

#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
enum : int32_t
{
  AAA = 1,
  BBB = 2,
  CCC = 3,
  DDD = 4,
};

// Writes down every spy effect as "card|day|own actor->target", a card with its number.
class SRecordingEffects : public ISpyEffects
{
public:
  void ExecuteCard(CSpyPresence& record, int32_t position, CCountry& actor, CCountry& target) override
  {
    calls.push_back("card " + Names(actor, target) + " " +
                    std::to_string(record.GetPendingCards()[static_cast<size_t>(position)].number));
    if (onExecute)
      onExecute(record, position);
  }
  void ApplyMissionDay(CSpyPresence&, CCountry& actor, CCountry& target) override
  {
    calls.push_back("day " + Names(actor, target));
  }
  void UpdateMission(CSpyPresence&, CCountry& actor, CCountry& target) override
  {
    calls.push_back("own " + Names(actor, target));
  }

  std::vector<std::string> calls;
  std::function<void(CSpyPresence&, int32_t)> onExecute;

private:
  static std::string Names(const CCountry& actor, const CCountry& target)
  {
    return std::string(actor.GetCountryTag().GetTag()) + "->" + target.GetCountryTag().GetTag();
  }
};

// AAA, BBB and DDD own a province each (1, 2 and 4); CCC owns none. AAA's spies keep a mission of 5 in
// every country and hunt at home. The action "sabotage3" takes 3 days, "theft7" none.
class SpyMissionsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD"});
    for (int32_t id = 0; id <= 4; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    for (const int32_t index : {AAA, BBB, DDD})
      Country(index).GetOwnedProvinces().Append(index);
    State().SetCurrentDate(Day(0));
    for (const int32_t index : {BBB, CCC, DDD})
      Record(index).SetMission(static_cast<SpyMission>(5));
    Record(AAA).SetMission(SPYMISSION_COUNTER_ESPIONAGE);
    CSpyCardDatabase::AccessInstance().AddAction(CString("sabotage3"), 3);
    CSpyCardDatabase::AccessInstance().AddAction(CString("theft7"), 0);
    CSpyPresence::SetEffects(&m_Effects);
  }

  void TearDown() override
  {
    CSpyPresence::SetEffects(nullptr);
    CSpyCardDatabase::DestroyInstance();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
  }

  static CTorDate Day(int32_t day, int32_t hour = 12)
  {
    CTorDate date = CTorDate::FromText("1938.6.1.0");
    date.SetHours(date.GetHours() + day * 24 + hour);
    return date;
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  // AAA's spies in the country.
  static CSpyPresence& Record(int32_t index)
  {
    CSpyPresence* record = Country(AAA).GetSpyPresence(Country(index).GetCountryTag());
    EXPECT_NE(record, nullptr);
    return *record;
  }
  static void AddCard(int32_t target, const char* name, int32_t number, int32_t province)
  {
    Record(target).AddCard({number, CString(name), Day(0), province});
  }
  CProvince& Province(int32_t id) { return *m_Provinces[static_cast<size_t>(id)]; }
  std::vector<std::string> RunDay(int32_t day, int32_t hour = 12)
  {
    m_Effects.calls.clear();
    State().SetCurrentDate(Day(day, hour));
    Country(AAA).UpdateSpyMissions();
    return m_Effects.calls;
  }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  SRecordingEffects m_Effects;
};
} // namespace

TEST_F(SpyMissionsTest, ACardRunsOnTheDayItsActionEndsAndLeavesTheRecordAndTheProvinceList)
{
  AddCard(BBB, "sabotage", 3, 2);
  Province(2).GetCountryTagList().Append(Country(CCC).GetCountryTag());
  Province(2).GetCountryTagList().Append(Country(AAA).GetCountryTag());

  // A pending card keeps the mission's daily effect away from BBB; CCC owns nothing and gets no step.
  EXPECT_EQ(RunDay(2), (std::vector<std::string>{"day AAA->AAA", "day AAA->DDD"}));
  EXPECT_EQ(RunDay(3, 11), (std::vector<std::string>{"day AAA->AAA", "day AAA->DDD"}));
  EXPECT_EQ(Record(BBB).GetCards(), std::vector<int32_t>{3});

  EXPECT_EQ(RunDay(3), (std::vector<std::string>{"day AAA->AAA", "card AAA->BBB 3", "day AAA->DDD"}));
  EXPECT_TRUE(Record(BBB).GetCards().empty());
  ASSERT_EQ(Province(2).GetCountryTagList().GetSize(), 1);
  EXPECT_EQ(Province(2).GetCountryTagList().GetHeadData(), Country(CCC).GetCountryTag());

  EXPECT_EQ(RunDay(4), (std::vector<std::string>{"day AAA->AAA", "day AAA->BBB", "day AAA->DDD"}));
}

TEST_F(SpyMissionsTest, MissionDayOnlyWithoutPendingCardsAndNeverOnThePlacedCardMission)
{
  struct SCase
  {
    const char* what;
    int32_t mission;
    const char* card;
    std::vector<std::string> calls;
  };
  const std::vector<SCase> cases = {
      {"no card", 5, nullptr, {"day AAA->AAA", "day AAA->BBB"}},
      {"placed-card mission", CSpyCard::PLACED_MISSION, nullptr, {"day AAA->AAA"}},
      {"a card of no known action stays", 5, "unknown", {"day AAA->AAA"}},
      {"a due card is carried out, and still blocks the day", 5, "theft", {"day AAA->AAA", "card AAA->BBB 7"}},
  };
  Record(DDD).SetMission(static_cast<SpyMission>(CSpyCard::PLACED_MISSION));
  for (const SCase& c : cases)
  {
    Record(BBB) = CSpyPresence(Country(BBB).GetCountryTag(), Country(AAA).GetCountryTag());
    Record(BBB).SetMission(static_cast<SpyMission>(c.mission));
    if (c.card != nullptr)
      AddCard(BBB, c.card, 7, 2);
    EXPECT_EQ(RunDay(1), c.calls) << c.what;
    EXPECT_EQ(Record(BBB).GetCards().size(), c.card != nullptr && std::string(c.card) == "unknown" ? 1U : 0U) << c.what;
  }
}

TEST_F(SpyMissionsTest, RemembersCardsInOrderAndSkipsOnesThatCarryingOutTookAway)
{
  AddCard(BBB, "theft", 7, 2);
  AddCard(BBB, "sabotage", 3, 99);
  AddCard(BBB, "sabotage", 3, 0);
  AddCard(BBB, "unknown", 9, 2);
  // Carrying out the second card takes the first away from the record.
  m_Effects.onExecute = [](CSpyPresence& record, int32_t position)
  {
    if (position == 1)
      record.RemoveCardAt(0);
  };
  // The third card moved to the second position and is not looked at this day; the unknown one stays.
  EXPECT_EQ(RunDay(5),
            (std::vector<std::string>{"day AAA->AAA", "card AAA->BBB 7", "card AAA->BBB 3", "day AAA->DDD"}));
  EXPECT_EQ(Record(BBB).GetCards(), (std::vector<int32_t>{3, 9}));
  EXPECT_EQ(Record(BBB).GetPendingCards().front().province, 0);
}

TEST_F(SpyMissionsTest, OwnRecordIsUpdatedUnlessItHuntsAtHome)
{
  EXPECT_EQ(RunDay(1), (std::vector<std::string>{"day AAA->AAA", "day AAA->BBB", "day AAA->DDD"}));
  Record(AAA).SetMission(SPYMISSION_NONE);
  EXPECT_EQ(RunDay(1), (std::vector<std::string>{"day AAA->AAA", "day AAA->BBB", "day AAA->DDD", "own AAA->AAA"}));
}
