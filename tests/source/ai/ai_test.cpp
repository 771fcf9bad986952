/*
 * Drives the country AI through hourly passes on a small made-up world and checks which steps run,
 * at which hours and in what order. The steps are seen through the game state's update trace,
 * which Pass switches on around one Tick and turns into a list of names. The later tests look at
 * the ministers, at the removal of agents and areas from the AI's lists, and at the AI script's
 * watchers. The game state, the country table and the id registry are global, so the fixture
 * builds them before each test and takes them down after it.
 */
#include "ai/ai.h"

#include "ai/aiforeignminister.h"
#include "ai/aiinvasion.h"
#include "ai/aiministers.h"
#include "ai/ainuclearminister.h"
#include "ai/aiproductionminister.h"
#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "app/reloadregistry.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "script/id.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "state/player.h"
#include "support/aiobject.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/golden.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/values.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t COUNTRIES = 22;
// The country that owns no province.
constexpr int32_t LANDLESS = 3;
const CTorDate START = CTorDate::FromText("1936.1.1.0");

// Countries C01 to C22 (indexes 1 to 22), each owning the province of its index but C03, which owns none; a
// new game at the start date with every country's theatres built.
class CountryAITest : public ::testing::Test
{
protected:
  // The order matters: the country table must be filled before owners can be set, and each
  // province takes a pointer to its template. Province 0 exists but stays without an owner, as the
  // ownership loop starts at 1.
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CCountryDataBase& table = MakeCountryTable({});
    // Pads to two digits: 7 gives C07 and 12 gives C12.
    for (int32_t n = 1; n <= COUNTRIES; ++n)
      table.AddCountry(((n < 10 ? "C0" : "C") + std::to_string(n)).c_str());
    State().SetCountries(table);
    IdRegistry::SetIdBase(0, 0);
    for (int32_t id = 0; id <= COUNTRIES; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    HandProvincesToGameState(m_Provinces);
    for (int32_t id = 1; id <= COUNTRIES; ++id)
      if (id != LANDLESS)
      {
        m_Provinces[static_cast<size_t>(id)]->SetOwner(Tag(id));
        m_Provinces[static_cast<size_t>(id)]->SetController(Tag(id));
      }
    // A pass stops at once while the country's theatres are marked dirty, so the mark is cleared
    // here for every country.
    for (int32_t index = 1; index <= COUNTRIES; ++index)
      Country(index).GetAIStrategy().SetTheatresDirty(false);
    SetHour(0);
  }

  // The units go while their countries still exist, and the provinces before the templates they
  // point to. Clearing the trace first keeps teardown from reporting steps to a test that is over.
  void TearDown() override
  {
    State().SetUpdateTrace(nullptr);
    m_Units.clear();
    ResetEveryCountryAndDestroyGameState();
    ClearAISubscriptions();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    IdRegistry::Shutdown();
    VirtualFileSystem::Shutdown();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  static CCountryTag Tag(int32_t index) { return Country(index).GetCountryTag(); }
  // Counts hours from the start date and may go past 23: hour 25 is hour 1 of the second day.
  static void SetHour(int32_t hour)
  {
    CTorDate date = START;
    date.SetHours(START.GetHours() + hour);
    State().SetCurrentDate(date);
  }

  // The steps of one pass, without the pass's own entry and the class prefix.
  static std::vector<std::string> Pass(CTorAI& ai)
  {
    // The trace writes into this local list by reference, so it has to be taken off again before
    // the method returns.
    std::vector<std::string> steps;
    State().SetUpdateTrace(
        [&steps](const char* step, int32_t)
        {
          // Step names must contain "::", as in "CTorAI::AssignLeaders", which is kept as
          // "AssignLeaders".
          const std::string name(step);
          if (name != "CTorAI::Tick")
            steps.push_back(name.substr(name.find("::") + 2));
        });
    ai.Tick();
    State().SetUpdateTrace(nullptr);
    return steps;
  }

  static bool Has(const std::vector<std::string>& steps, const std::string& step)
  {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
  }

  // The passes of the hours from the start on, each country's in turn, and the hours each step ran at.
  static std::map<std::string, std::vector<int32_t>> HoursOfSteps(CTorAI& ai, int32_t hours)
  {
    // A step that never ran has no entry, so tests ask count() for absent steps; at() would throw.
    // A step that ran twice in one pass would list its hour twice.
    std::map<std::string, std::vector<int32_t>> at;
    for (int32_t hour = 0; hour < hours; ++hour)
    {
      SetHour(hour);
      for (const std::string& step : Pass(ai))
        at[step].push_back(hour);
    }
    return at;
  }

  // The fixture owns the army, and the reference stays good when more are made, as the vector
  // moves only the pointers. The registered id is what a theatre stores to name its headquarters.
  CUnit& MakeArmy(int32_t country)
  {
    m_Units.push_back(std::make_unique<CArmy>(Tag(country)));
    m_Units.back()->RegisterId(NewUnitId());
    return *m_Units.back();
  }

  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};

// --- The pass ---

TEST_F(CountryAITest, CountriesFiveAndTwentyRunTheirTasksAtTheirHoursOverTwoDaysOfANewGame)
{
  CTorAI& five = *GiveAIObject(Tag(5));
  CTorAI& twenty = *GiveAIObject(Tag(20));
  std::string text;
  for (int32_t hour = 0; hour < 48; ++hour)
  {
    SetHour(hour);
    // Both countries run in the same hour before the clock moves on, C05 first, so the text has
    // two lines an hour and 96 in all.
    for (CTorAI* ai : {&five, &twenty})
    {
      std::string line = State().GetCurrentDate().ToText().GetString() + " " + ai->GetCountryTag().GetTag() + ":";
      for (const std::string& step : Pass(*ai))
        line += " " + step;
      text += line + (ai->HasCompletedPass() ? " | full pass\n" : "\n");
    }
    if (hour == 0)
    {
      EXPECT_FALSE(five.IsSetupPending()) << "the set-up ran: the country has no theatre without headquarters";
      EXPECT_FALSE(five.HasCompletedPass()) << "the set-up's pass ends early";
    }
  }
  ExpectGolden("ai/country_ai_passes.txt", text);
}

TEST_F(CountryAITest, DirtyTheatresStopThePassBeforeTheMinisters)
{
  CTorAI& ai = *GiveAIObject(Tag(5));
  auto& minister = *ai.GetPoliticsMinister();
  // The countdown serves as the probe for a minister's tick, since ticks do not appear among the
  // steps.
  const int32_t countdown = minister.GetTickCountdown();
  Country(5).GetAIStrategy().SetTheatresDirty(true);
  EXPECT_EQ(Pass(ai), std::vector<std::string>{});
  EXPECT_EQ(minister.GetTickCountdown(), countdown) << "no minister ticked";
  Country(5).GetAIStrategy().SetTheatresDirty(false);
  // This is still the set-up's pass, because the dirty one did not get that far; the ministers
  // tick in it all the same.
  Pass(ai);
  EXPECT_EQ(minister.GetTickCountdown(), countdown - 1);
}

// The set-up stays pending however many passes run, so exile status, once given, lets it start in
// the same hour.
TEST_F(CountryAITest, ACountryWithoutProvincesOnlyLendsItsUnitsUnlessInExile)
{
  CTorAI& ai = *GiveAIObject(Tag(LANDLESS));
  for (int32_t hour = 0; hour < 3; ++hour)
  {
    SetHour(hour);
    EXPECT_EQ(Pass(ai), (std::vector<std::string>{"RefreshUnitDestinations", "SendUnitsToFactionAllies"})) << hour;
  }
  EXPECT_TRUE(ai.IsSetupPending());
  EXPECT_FALSE(ai.HasCompletedPass());
  Country(LANDLESS).SetGovernmentInExile(true);
  EXPECT_TRUE(Has(Pass(ai), "AttachUnitsToTheatres")) << "a government in exile goes on";
}

TEST_F(CountryAITest, TheSetUpWaitsWhileATheatreLacksHeadquarters)
{
  CTorAI& ai = *GiveAIObject(Tag(5));
  // A new theatre has no unit id yet, which is what holds up the set-up. Each pass then ends after
  // the two cleaning steps and tries again at the next.
  auto* theatre = new CTheatre(Tag(5));
  Country(5).GetAIStrategy().GetTheatres().Append(theatre);
  for (int32_t hour = 0; hour < 3; ++hour)
  {
    SetHour(hour);
    EXPECT_EQ(Pass(ai), (std::vector<std::string>{"RefreshUnitDestinations", "DisbandOrphanedHeadquarters"}))
        << hour;
    EXPECT_TRUE(ai.IsSetupPending());
  }
  // The hour is still 2: the headquarters alone lets the set-up go through, with no wait for a
  // certain time.
  theatre->SetUnitId(MakeArmy(5).GetId());
  EXPECT_EQ(Pass(ai), (std::vector<std::string>{"RefreshUnitDestinations", "DisbandOrphanedHeadquarters",
                                               "AttachUnitsToTheatres"}));
  EXPECT_FALSE(ai.IsSetupPending());
  EXPECT_FALSE(ai.HasCompletedPass());
}

// A loaded game's AI takes up where the saved one stood: past its first pass it skips the first-pass work, and a
// set-up that was pending (a theatre came after the last one) still runs.
TEST_F(CountryAITest, ALoadedGamesAIGoesOnFromItsSavedProgress)
{
  struct SCase
  {
    const char* name;
    bool setupPending;
    std::vector<std::string> pass;
  };
  const SCase cases[] = {
      {"past its set-up",
       false,
       {"RefreshUnitDestinations", "DisbandOrphanedHeadquarters", "ReviewInvasions", "EnsureTheatreAIs",
        "RepairChainOfCommand", "UpdatePlanAttributes"}},
      {"its set-up pending", true, {"RefreshUnitDestinations", "DisbandOrphanedHeadquarters", "AttachUnitsToTheatres"}},
  };
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(test.name);
    // Set before the AI object is made, so that the object starts out in a loaded game.
    State().SetLoadedFromSave();
    CTorAI& ai = *GiveAIObject(Tag(5));
    // The first argument says that a full pass was completed before the save. This is why
    // HasCompletedPass holds below even in the case whose only pass is the set-up, which by itself
    // completes none.
    ai.RestoreSavedState(true, test.setupPending);
    SetHour(2);
    EXPECT_EQ(Pass(ai), test.pass) << "no scrapping, no strategic pool, no stranded units";
    EXPECT_FALSE(ai.IsSetupPending());
    EXPECT_TRUE(ai.HasCompletedPass());
    // Both cases use C05, so its AI object has to go before the next one is made.
    DeleteAIObject(&ai);
  }
}

TEST_F(CountryAITest, ThePlayersCountryRunsTargetsButNeverTheFullAIsTasks)
{
  State().SetLocalCountry(Tag(5));
  State().GetLocalPlayer().SetAutomation(CPlayer::AUTOMATION_DEPLOYMENT, 1);
  CTorAI& ai = *GiveAIObject(Tag(5));
  // Gives the player's AI a unit AI of its own, for which the landing steps are expected below.
  ai.GetUnitAIs().Append(new CAIUnit(Tag(5)));
  // Making the object for the player's country does not clear full control by itself; the first
  // pass does.
  EXPECT_TRUE(ai.HasFullControl());
  const std::map<std::string, std::vector<int32_t>> at = HoursOfSteps(ai, 48);
  EXPECT_FALSE(ai.HasFullControl()) << "cleared at its first pass";
  for (const char* step : {"AutoScrapUnits", "AutoDeployStrategicPool", "ReturnStrandedUnits", "EnsureTheatreAIs",
                           "RepairChainOfCommand", "UpdatePrideOfTheFleet", "AssignLeaders", "UpdatePlanAttributes"})
    EXPECT_EQ(at.count(step), 0u) << step;
  EXPECT_EQ(at.at("AssignTheatreTargets"), (std::vector<int32_t>{5, 29})) << "at slot X";
  EXPECT_EQ(at.at("AutoDeployUnits").size(), 48u) << "deployment automated: every pass";
  EXPECT_EQ(at.at("ClearInvasionExclusions"), std::vector<int32_t>{25});
  std::vector<int32_t> even;
  // Starts at 2 because hour 0 went to the set-up; the last value is 46.
  for (int32_t hour = 2; hour < 48; hour += 2)
    even.push_back(hour);
  EXPECT_EQ(at.at("RankLandingAreas"), even) << "its unit AIs' landings every even hour after the set-up";
  EXPECT_EQ(at.at("PlanInvasions"), even);
}

// A computer country becomes the player's: at its next pass the AI drops full control, and with it the agents and
// invasions it made for itself; an agent the player handed over and an invasion planned for it stay.
TEST_F(CountryAITest, ThePlayerTakingACountryEndsTheAgentsAndInvasionsMadeForFullControl)
{
  CTorAI& ai = *GiveAIObject(Tag(5));
  ASSERT_TRUE(ai.HasFullControl());
  auto* madeAgent = new CAIUnit(Tag(5));
  // The mark decides what goes when full control ends. The handed agent and the asked invasion are
  // left without it.
  madeAgent->SetMadeForFullControl(true);
  auto* handedAgent = new CAIUnit(Tag(5));
  auto* madeInvasion = new CAIInvasion(Tag(5));
  madeInvasion->SetMadeForFullControl(true);
  // Aimed where the handed agent's headquarters has an objective: the player's pass keeps what its plans want.
  auto* askedInvasion = new CAIInvasion(m_Provinces[5].get(), Tag(5), &ai);
  CUnit& headquarters = MakeArmy(5);
  // The objective is province 5, the same one the asked invasion is aimed at.
  headquarters.GetPlan().AddObjective(CObjective(5, 0, false, 0));
  handedAgent->SetUnit(&headquarters);
  ai.GetUnitAIs().Append(madeAgent);
  ai.GetUnitAIs().Append(handedAgent);
  ai.GetInvasions().Append(madeInvasion);
  ai.GetInvasions().Append(askedInvasion);
  // A pass under computer control comes first, to show that the marked objects are not dropped
  // merely because a pass runs.
  Pass(ai);
  EXPECT_EQ(ai.GetInvasions().GetSize(), 2) << "a computer country keeps what it made";
  State().SetLocalCountry(Tag(5));
  Pass(ai);
  EXPECT_FALSE(ai.HasFullControl());
  EXPECT_EQ(Values(ai.GetUnitAIs()), std::vector<CAIUnit*>{handedAgent});
  EXPECT_EQ(Values(ai.GetInvasions()), std::vector<CAIInvasion*>{askedInvasion});
  State().SetLocalCountry(CCountryTag());
}

// C20's three daily slots lie eight hours apart: X at 20, Y at 28, which is hour 4 of a day, and Z
// at 12. Over 48 hours each comes twice. Hour 0 goes to the set-up, so the first full pass is at
// hour 1 and there are 47 of them.
TEST_F(CountryAITest, AnAITakesEveryTaskOfItsSlotsAndTheMonthlyOnesOnTheSecondDay)
{
  CTorAI& ai = *GiveAIObject(Tag(20));
  const std::map<std::string, std::vector<int32_t>> at = HoursOfSteps(ai, 48);
  EXPECT_EQ(at.at("AttachUnitsToTheatres"), std::vector<int32_t>{0});
  EXPECT_EQ(at.at("AutoScrapUnits"), (std::vector<int32_t>{1, 25})) << "the first full pass and hour 1 of day 1";
  EXPECT_EQ(at.at("AutoDeployStrategicPool"), (std::vector<int32_t>{1, 25}));
  EXPECT_EQ(at.at("ReturnStrandedUnits"), (std::vector<int32_t>{1, 12, 36})) << "the first pass and slot Z";
  EXPECT_EQ(at.at("AssignTheatreTargets"), (std::vector<int32_t>{20, 44})) << "slot X";
  EXPECT_EQ(at.at("ScoreProvinces"), (std::vector<int32_t>{20, 44}));
  EXPECT_EQ(at.at("ShiftDivisionsBetweenUnitAIs"), (std::vector<int32_t>{20, 44}));
  EXPECT_EQ(at.at("AssignLeaders"), (std::vector<int32_t>{4, 28})) << "slot Y";
  EXPECT_EQ(at.at("AutoDeployUnits"), (std::vector<int32_t>{4, 28}));
  EXPECT_EQ(at.at("PromoteLeaders"), (std::vector<int32_t>{12, 36})) << "slot Z";
  EXPECT_EQ(at.at("ClearUnitTypeCounters"), (std::vector<int32_t>{12, 36}));
  EXPECT_EQ(at.at("UpdatePlanAttributes").size(), 47u) << "every full pass";
}

TEST_F(CountryAITest, TheMinistersTicksAreLoggedByNameWhileTheAICategoryIsOn)
{
  CTorAI& computer = *GiveAIObject(Tag(5));
  // C05 got its AI object before the local country changes to C06, so one object belongs to the
  // computer and the other to the player.
  State().SetLocalCountry(Tag(6));
  CTorAI& player = *GiveAIObject(Tag(6));
  RecordingLog log({LOG_AI});
  Pass(computer);
  EXPECT_TRUE(log.Lines().empty()) << "the category is off";
  // The setting holds to the end of the test, so the player's pass also runs with the category on
  // and its silence is down to its lack of ministers.
  const ScopedLogSettings on("ai_log = yes");
  Pass(computer);
  // One line for each of the seven ministers, all with the same text.
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>(7, "CTorAI::Tick Update  Agent"));
  Pass(player);
  EXPECT_EQ(log.Lines().size(), 7u) << "no minister, no line";
}

// --- Ministers ---

TEST_F(CountryAITest, AComputerCountryGetsItsSevenMinistersInOrderEachStarted)
{
  CTorAI& ai = *GiveAIObject(Tag(5));
  const std::vector<CAIAgent*> expected = {ai.GetForeignMinister(), ai.GetProductionMinister(),
                                           ai.GetEspionageMinister(), ai.GetTechMinister(),
                                           ai.GetPoliticsMinister(),  ai.GetEconomyMinister(),
                                           ai.GetNuclearMinister()};
  // The list holds the same objects that the getters return, so comparing pointers checks both the
  // order and that none is missing or extra.
  const std::vector<CAIAgent*> ministers = ai.GetMinisters();
  EXPECT_EQ(ministers, expected);
  for (CAIAgent* minister : ministers)
  {
    ASSERT_NE(minister, nullptr);
    EXPECT_TRUE(minister->IsActive());
    EXPECT_EQ(static_cast<CAIMinister*>(minister)->GetOwnerAI(), &ai);
    EXPECT_EQ(minister->GetCountryTag(), Tag(5));
    // A countdown starts at 1 or more, with an upper bound that differs by minister, such as 3 for
    // the foreign one and 10 for espionage.
    EXPECT_GE(minister->GetTickCountdown(), 1);
  }
  EXPECT_LE(ai.GetForeignMinister()->GetTickCountdown(), 3);
  EXPECT_LE(ai.GetEspionageMinister()->GetTickCountdown(), 10);
  EXPECT_TRUE(ai.HasFullControl());
  EXPECT_TRUE(ai.IsSetupPending());
  EXPECT_FALSE(ai.HasCompletedPass());
}

// Automation flags take effect only when UpdateMinisterAutomation runs; setting one on the player
// makes or deletes nothing by itself.
TEST_F(CountryAITest, ThePlayersMinistersFollowTheAutomatedAreas)
{
  State().SetLocalCountry(Tag(5));
  CPlayer& player = State().GetLocalPlayer();
  CTorAI& ai = *GiveAIObject(Tag(5));
  EXPECT_TRUE(ai.GetMinisters().empty()) << "nothing automated";

  player.SetAutomation(CPlayer::AUTOMATION_TECHNOLOGY, 1);
  ai.UpdateMinisterAutomation();
  CAITechMinister* tech = ai.GetTechMinister();
  ASSERT_NE(tech, nullptr);
  EXPECT_TRUE(tech->IsActive());
  EXPECT_TRUE(tech->IsSecondScriptFlagSet());
  EXPECT_EQ(ai.GetMinisters().size(), 1u);
  // Cleared by hand so that the next update has something to restore; the unchanged pointer then
  // shows that it worked on the same minister.
  tech->SetSecondScriptFlag(false);
  ai.UpdateMinisterAutomation();
  EXPECT_EQ(ai.GetTechMinister(), tech) << "on again keeps the minister";
  EXPECT_TRUE(tech->IsSecondScriptFlagSet()) << "and sets its flag";

  player.SetAutomation(CPlayer::AUTOMATION_NUCLEAR, 1);
  player.SetAutomation(CPlayer::AUTOMATION_FOREIGN_POLICY, 1);
  ai.UpdateMinisterAutomation();
  // Nuclear was switched on before foreign policy, yet the foreign minister comes first: one
  // update makes the missing ministers in its own order, whatever the order of the switches.
  EXPECT_EQ(ai.GetMinisters(),
            (std::vector<CAIAgent*>{tech, ai.GetForeignMinister(), ai.GetNuclearMinister()}))
      << "in the order they were made";

  // The update deletes the minister, so the pointer tech must not be followed after it.
  player.SetAutomation(CPlayer::AUTOMATION_TECHNOLOGY, 0);
  ai.UpdateMinisterAutomation();
  EXPECT_EQ(ai.GetTechMinister(), nullptr) << "off deletes it at once";
  EXPECT_EQ(ai.GetMinisters().size(), 2u);
  // A computer country's ministers are not the player's to switch.
  State().SetLocalCountry(Tag(6));
  player.SetAutomation(CPlayer::AUTOMATION_NUCLEAR, 0);
  // C07 belongs to the computer, so it gets all seven ministers although the player has just
  // switched the nuclear area off.
  EXPECT_EQ(GiveAIObject(Tag(5 + 2))->GetMinisters().size(), 7u);
}

// --- Agents and areas ---

TEST_F(CountryAITest, RemoveAgentDeletesOnlyTheCountrysOwnUnitAIsAndInvasionsOrGoesThroughTheParent)
{
  CTorAI& ai = *GiveAIObject(Tag(5));
  auto* own = new CAIUnit(Tag(5));
  auto* foreign = new CAIUnit(Tag(6));
  auto* invasion = new CAIInvasion(Tag(5));
  ai.GetUnitAIs().Append(own);
  ai.GetUnitAIs().Append(foreign);
  ai.GetInvasions().Append(invasion);
  // Lives on the stack and is in no list. RemoveAgent has to leave it alone, as deleting it would
  // be an error.
  CAIUnit outside(Tag(5));

  ai.RemoveAgent(nullptr);
  ai.RemoveAgent(&outside);
  ai.RemoveAgent(foreign);
  EXPECT_EQ(ai.GetUnitAIs().GetSize(), 2) << "another country's unit AI and one outside the list stay";
  ai.RemoveAgent(ai.GetForeignMinister());
  EXPECT_EQ(ai.GetMinisters().size(), 7u) << "a minister is left alone";
  ai.RemoveAgent(own);
  ai.RemoveAgent(invasion);
  EXPECT_EQ(Values(ai.GetUnitAIs()), std::vector<CAIUnit*>{foreign});
  EXPECT_TRUE(ai.GetInvasions().IsEmpty());

  // A child goes through its parent, also one of another country.
  auto* child = new CAIUnit(Tag(6));
  // SetParent enters the child in its parent's list of children; it is not in the AI's own list,
  // whose size therefore stays at 1 after the removal.
  child->SetParent(foreign);
  ASSERT_EQ(foreign->GetChildren().GetSize(), 1);
  ai.RemoveAgent(child);
  EXPECT_TRUE(foreign->GetChildren().IsEmpty());
  EXPECT_EQ(ai.GetUnitAIs().GetSize(), 1);
}

// The armies form one chain, top over middle over bottom, with one apart. Agents of units below
// the given one go at any depth, so both middle's and bottom's are deleted; the agents of top
// itself, of the separate army and of no unit stay.
TEST_F(CountryAITest, RemoveUnitAIsBelowSparesTheUnitsOwnAndThoseElsewhere)
{
  CTorAI& ai = *GiveAIObject(Tag(5));
  CUnit& top = MakeArmy(5);
  CUnit& middle = MakeArmy(5);
  CUnit& bottom = MakeArmy(5);
  CUnit& apart = MakeArmy(5);
  middle.SetParent(&top);
  bottom.SetParent(&middle);
  const auto agentFor = [&ai](CUnit* unit)
  {
    auto* agent = new CAIUnit(Tag(5));
    agent->SetUnit(unit);
    ai.GetUnitAIs().Append(agent);
    return agent;
  };
  CAIUnit* ofTop = agentFor(&top);
  // Bottom's agent is added between kept ones and middle's at the end, so the removal has to go on
  // correctly after deleting from the midst of the list.
  agentFor(&bottom);
  CAIUnit* ofApart = agentFor(&apart);
  CAIUnit* ofNone = agentFor(nullptr);
  agentFor(&middle);
  ai.RemoveUnitAIsBelow(&top);
  EXPECT_EQ(Values(ai.GetUnitAIs()),
            (std::vector<CAIUnit*>{ofTop, ofApart, ofNone}));
  // The chain is undone from the bottom up before the fixture destroys the armies.
  bottom.DetachFromParent(true);
  middle.DetachFromParent(true);
}

// Deleting an area makes it leave the AI's lists by itself, including both of its landing entries.
// In a locked list its entry is only flagged, so that the walk under way keeps its place, and
// Unlock then drops the flagged entry.
TEST_F(CountryAITest, ARemovedAreaLeavesEveryListAndOnlyItsFlagInAUnitAIsWalk)
{
  CTorAI& ai = *GiveAIObject(Tag(5));
  auto* gone = new COwnerArea;
  COwnerArea keptArea;
  COwnerArea* kept = &keptArea;
  ai.GetInvasionExclusions().Append(gone);
  ai.GetInvasionExclusions().Append(kept);
  ai.GetLandingAreas().Append(new SLandingArea{gone, 9, 100});
  ai.GetLandingAreas().Append(new SLandingArea{kept, 5, 100});
  ai.GetLandingAreas().Append(new SLandingArea{gone, 1, 100});
  auto* walking = new CAIUnit(Tag(5));
  auto* idle = new CAIUnit(Tag(5));
  for (CAIUnit* unitAI : {walking, idle})
  {
    unitAI->GetAreas().Append(gone);
    unitAI->GetAreas().Append(kept);
    ai.GetUnitAIs().Append(unitAI);
  }
  walking->GetAreas().Lock();
  // From here on the pointer gone must not be followed; the checks look only at what the lists
  // still hold.
  delete gone;
  EXPECT_EQ(Values(ai.GetInvasionExclusions()),
            std::vector<COwnerArea*>{kept});
  ASSERT_EQ(ai.GetLandingAreas().GetSize(), 1);
  EXPECT_EQ(ai.GetLandingAreas().GetHeadData()->area, kept);
  EXPECT_EQ(idle->GetAreas().GetSize(), 1);
  EXPECT_EQ(walking->GetAreas().GetSize(), 2) << "flagged while walked";
  // The flagged entry still stands at the head, where it was appended, until the list is unlocked.
  EXPECT_TRUE(walking->GetAreas().GetHead()->removed);
  walking->GetAreas().Unlock();
  EXPECT_EQ(walking->GetAreas().GetSize(), 1);
}

TEST_F(CountryAITest, AlliedObjectivesAreFoundByProvince)
{
  CTorAI& ai = *GiveAIObject(Tag(5));
  ai.GetAlliedObjectives().Append(7);
  EXPECT_TRUE(ai.IsAlliedObjective(7));
  EXPECT_FALSE(ai.IsAlliedObjective(8));
}

// Each AI object registers its own watch on the same script, so the count is 2 for two countries.
// Deleting one object takes away its watch and the country's pointer to it, and leaves the other
// country's alone.
TEST_F(CountryAITest, EachObjectWatchesTheAIScriptUntilItGoesAndTheCountryForgetsIt)
{
  const CString script("script/ai_country.lua");
  CTorAI* first = GiveAIObject(Tag(5));
  GiveAIObject(Tag(6));
  EXPECT_EQ(ReloadRegistry::GetCount(script), 2);
  EXPECT_TRUE(first->OnFileChanged());
  EXPECT_EQ(Country(5).GetAI(), first);
  DeleteAIObject(first);
  EXPECT_EQ(ReloadRegistry::GetCount(script), 1);
  EXPECT_FALSE(Country(5).HasAI());
  EXPECT_TRUE(Country(6).HasAI());
}
} // namespace
