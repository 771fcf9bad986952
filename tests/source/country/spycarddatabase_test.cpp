/*
 * Feeds small card scripts into the one shared card database and checks what it answers
 * afterwards: a card by id, an action by key, a random card for a country and an action's
 * duration. Each test builds its own country table first, loads its cards through the fixture's
 * reader and then queries the same instance, so loading must come before any lookup. A spy card's
 * action is keyed by its name followed by the card's id, a satellite action by its bare name.
 * Database, game state and country table are global, so the teardown removes them after each test.
 */
#include "espionage/spycarddatabase.h"

#include "core/random.h"
#include "country/country.h"
#include "espionage/spycard.h"
#include "log/logcategories.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class SpyCardDatabaseTest : public ::testing::Test
{
protected:
  void SetUp() override { MakeCountryTable({"AAA", "BBB"}); }
  void TearDown() override
  {
    CSpyCardDatabase::DestroyInstance();
    // The countries are reset while their table still exists, which is why the table is destroyed
    // last.
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
  }

  static CSpyCardDatabase& Database() { return CSpyCardDatabase::AccessInstance(); }
  static void Load(const std::string& text) { Database().Load(*MakeReader(text, false, "spycards.txt")); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  // Keeps the database's own order and its duplicates, so an id defined twice shows up twice.
  static std::vector<int32_t> Ids()
  {
    std::vector<int32_t> ids;
    for (const CSpyCardData* card : Database().GetSpyCards())
      ids.push_back(card->GetID());
    return ids;
  }
};
} // namespace

TEST_F(SpyCardDatabaseTest, CardsAndTheirActionsAreReadAndFoundByIdAndKey)
{
  // The unknown block inside the card and the stray top-level key must both be passed over: the
  // actions after the first and the satellite card after the second are still expected below.
  Load("spy_card = { id = 12 name = \"Ada/Owl\" desc = courier gender = female value = 7 skillmin = 2 skillmax = 5\n"
       "  buy_chance = 0.25 war = yes superspy = yes unknown = { a = { b } }\n"
       "  action = { desc = steal_plans type = offensive_action time = 4 chance = 35 cost = 1 action_cost = 3\n"
       "             minimum_skill = 6 selection = province_effect check_target = { army navy }\n"
       "             mission_duration = 10 chanceskilladd = 12.5 effect = { set_country_flag = x } }\n"
       "  action = { desc = hide action_cost = 2 cost = 5 selection = area_effect type = defensive_action } }\n"
       "other_key = 3\n"
       "satellite_card = { value = 2 action = { desc = survey selection = region_effect } }\n");
  ASSERT_EQ(Ids(), std::vector<int32_t>{12});
  const CSpyCardData* card = Database().GetCard(12);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetName(), CString("Ada/Owl"));
  EXPECT_EQ(card->GetGender(), CString("female"));
  EXPECT_EQ(card->GetValue(), 7);
  EXPECT_EQ(card->GetSkillMin(), 2);
  EXPECT_EQ(card->GetSkillMax(), 5);
  // Fixed-point values count in thousandths, so 0.25 is raw 250 and, further down, 12.5 is raw
  // 12500.
  EXPECT_EQ(card->GetBuyChance(), CFixedPoint::FromRaw(250));
  EXPECT_TRUE(card->IsWar());
  EXPECT_TRUE(card->IsSuperSpy());
  // Built from desc, not from name: "courier" becomes "courier_card".
  EXPECT_EQ(card->GetCardName(), CString("courier_card"));
  ASSERT_EQ(card->GetSpyActions().size(), 2u);

  // The key is "steal_plans" joined with id 12. This call takes the joined key, while the lookup
  // of "hide" below passes name and id separately.
  const CSpyAction* steal = Database().FindSpyAction(CString("steal_plans12"));
  ASSERT_EQ(steal, card->GetSpyActions()[0].get());
  EXPECT_EQ(steal->GetName(), CString("steal_plans"));
  EXPECT_TRUE(steal->IsOffensive());
  EXPECT_EQ(steal->GetTime(), 4);
  EXPECT_EQ(steal->GetChance(), 35);
  // Both script keys write the same value, so their order decides: cost = 1 then action_cost = 3
  // gives 3, and in "hide" action_cost = 2 then cost = 5 gives 5.
  EXPECT_EQ(steal->GetCost(), 3) << "the later of cost and action_cost";
  EXPECT_EQ(steal->GetSkillMin(), 6);
  EXPECT_EQ(steal->GetSelection(), CSpyAction::SELECTION_PROVINCE);
  EXPECT_EQ(steal->GetCheckTarget(), (std::vector<CString>{CString("army"), CString("navy")}));
  EXPECT_EQ(steal->GetMissionDuration(), 10);
  EXPECT_EQ(steal->GetChanceSkillAdd(), CFixedPoint::FromRaw(12500));
  EXPECT_EQ(steal->GetLocalisedTitle(), CString("steal_plans_title"));

  const CSpyAction* hide = Database().FindSpyAction(CString("hide"), 12);
  ASSERT_NE(hide, nullptr);
  EXPECT_FALSE(hide->IsOffensive());
  EXPECT_EQ(hide->GetCost(), 5);
  EXPECT_EQ(hide->GetSelection(), CSpyAction::SELECTION_NONE) << "area_effect leaves the selection";

  ASSERT_NE(Database().GetSatelliteCard(), nullptr);
  const CSpyAction* survey = Database().FindSpyAction(CString("survey"));
  ASSERT_NE(survey, nullptr) << "a satellite action's key is its name";
  EXPECT_EQ(survey->GetSelection(), CSpyAction::SELECTION_REGION);
  // A key must match in full and in case: a missing id, a shortened id, a capital letter and an id
  // added to a satellite action's name each find nothing.
  for (const char* none : {"steal_plans", "steal_plans1", "Steal_plans12", "survey12"})
    EXPECT_EQ(Database().FindSpyAction(CString(none)), nullptr) << none;
  EXPECT_EQ(Database().GetCard(13), nullptr);
}

TEST_F(SpyCardDatabaseTest, ALaterDefinitionOfAnIdOrAKeyShadowsTheEarlier)
{
  // survey1 is both the satellite action's name and the key of card 1's action "survey".
  Load("spy_card = { id = 1 action = { desc = survey time = 1 } }\n"
       "spy_card = { id = 1 action = { desc = survey time = 2 } action = { desc = survey time = 3 } }\n"
       "satellite_card = { action = { desc = survey1 time = 4 } }\n");
  EXPECT_EQ(Ids(), (std::vector<int32_t>{1, 1})) << "both are listed";
  EXPECT_EQ(Database().GetCard(1), Database().GetSpyCards()[1]);
  // Four actions claim this key, with times 1, 2, 3 and 4 in reading order, and the last one read
  // answers.
  EXPECT_EQ(Database().FindSpyAction(CString("survey1"))->GetTime(), 4);
  // Shadowing changes only the lookup; the first card still owns its action, key included.
  EXPECT_EQ(Database().GetSpyCards()[0]->GetSpyActions()[0]->GetKey(), CString("survey1"));
}

TEST_F(SpyCardDatabaseTest, ACardThatFailsToReadEndsTheFileAndKeepsTheCardsBefore)
{
  ScopedLogSettings debug("debug_log = yes");
  RecordingLog log({LOG_ERROR, LOG_VAK_DEBUG});
  // "many" is no number, so card 2 fails. Its action stands after the bad value, yet the debug
  // lines below show it being read, so the card is dropped only once its block has been gone
  // through.
  Load("spy_card = { id = 1 gender = male action = { desc = first effect = { set_country_flag = a } } }\n"
       "spy_card = { id = 2 gender = female skillmin = many action = { desc = second } }\n"
       "spy_card = { id = 3 gender = male }\n");
  EXPECT_EQ(Ids(), std::vector<int32_t>{1});
  EXPECT_EQ(Database().GetCard(2), nullptr) << "the failed card answers for nothing";
  EXPECT_EQ(Database().GetCard(3), nullptr) << "nothing after it is read";
  EXPECT_EQ(Database().FindSpyAction(CString("second2")), nullptr);
  EXPECT_EQ(Database().GetSatelliteCard(), nullptr);
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), std::vector<std::string>{"Failed to read spydata."});
  // The OK line appears for the failed card too. What marks a kept action is the "added to lookup"
  // line, which comes for first1 alone.
  EXPECT_EQ(log.TrimmedTexts(LOG_VAK_DEBUG),
            (std::vector<std::string>{" action:first_desc", "   effects: 1", "spy 1 male OK",
                                      "spy action added to lookup: first1", " action:second_desc", "   effects: 0",
                                      "spy 2 female OK"}));
}

TEST_F(SpyCardDatabaseTest, ARandomCardIsOneTheCountryDoesNotHoldDrawnOnce)
{
  Load("spy_card = { id = 5 } spy_card = { id = 6 } spy_card = { id = 7 }\n");
  CCountry& country = Country(1);
  // Two cards of definition 5 take it out once only; an unknown definition takes nothing.
  for (const int32_t id : {5, 5, 6, 9})
    country.AddSpyCard(std::make_unique<CSpyCard>(id));
  // Of 5, 6 and 7 only 7 is left, so the result is fixed whatever the generator gives. A pick
  // still costs one draw with a single candidate, hence 20 draws for 20 picks.
  int32_t before = GetRandomCount();
  for (int32_t n = 0; n < 20; ++n)
  {
    const CSpyCardData* picked = Database().PickRandomCard(country.GetCountryTag());
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetID(), 7);
  }
  EXPECT_EQ(GetRandomCount() - before, 20);

  country.AddSpyCard(std::make_unique<CSpyCard>(7));
  before = GetRandomCount();
  EXPECT_EQ(Database().PickRandomCard(country.GetCountryTag()), nullptr);
  EXPECT_EQ(GetRandomCount(), before) << "nothing to pick draws nothing";
}

TEST_F(SpyCardDatabaseTest, TheDurationIsScaledByTheTwoNamedModifiersAndCutToAWhole)
{
  Load("spy_card = { id = 12 action = { desc = steal_plans mission_duration = 10 } }\n");
  const CSpyAction& action = *Database().FindSpyAction(CString("steal_plans12"));
  // Taken as a sum, 0.25 and -0.1 make 10 x 1.15 = 11.5, which is cut to 11 and not rounded up. A
  // modifier of -1.5 leaves a factor of -0.5, and the resulting -5 is not raised to zero.
  struct SCase
  {
    const char* modifiers;
    int32_t duration;
  } cases[] = {
      {"", 10},
      {"spy_actions_duration_modifier = { value = 0.25 } spy_duration_steal_plans12_modifier = { value = -0.1 }", 11},
      // The second name goes by the key, not the action's name.
      {"spy_duration_steal_plans_modifier = { value = 1 }", 10},
      {"spy_actions_duration_modifier = { value = -1 }", 0},
      {"spy_actions_duration_modifier = { value = -1.5 }", -5},
  };
  CCountry& country = Country(1);
  for (const auto& c : cases)
  {
    // The modifiers live on the country and would otherwise carry over into the next case.
    country.GetGlobalModifier().Clear();
    if (*c.modifiers != '\0')
      country.GetGlobalModifier().ReadFile(*MakeReader(std::string("flexible_modifier = { ") + c.modifiers + " }"));
    EXPECT_EQ(action.GetDuration(country), c.duration) << c.modifiers;
  }
}

TEST_F(SpyCardDatabaseTest, TheSampleWorldsFileHoldsTwoCardsAndTheSatellite)
{
  ASSERT_TRUE(SearchSampleDataAndLoadDefines());
  // Called without a reader, Load takes the cards from the sample data, which therefore has to be
  // found first.
  Database().Load();
  EXPECT_EQ(Ids(), (std::vector<int32_t>{1, 2}));
  ASSERT_NE(Database().GetSatelliteCard(), nullptr);
  for (const char* key : {"sabotage_industry1", "rally_the_nation2", "satellite_survey"})
    EXPECT_NE(Database().FindSpyAction(CString(key)), nullptr) << key;
  // The fixture's teardown does not cover the defines and the file system, so the one test that
  // sets them up takes them down itself.
  DestroyDefines();
  VirtualFileSystem::Shutdown();
}
