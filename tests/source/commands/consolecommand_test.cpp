// The console's command in a running game: read back as sent; refused in a game of several machines, for a word it
// does not carry, for no country and for another machine's country; run on the country it names with the console's
// argument conventions, its lines handed to the sender; its changes saved.
#include "commands/consolecommand.h"

#include "country/country.h"
#include "economy/building.h"
#include "espionage/spycard.h"
#include "nuclear/nuclearforces.h"
#include "unit/model.h"
#include "economy/goodspool.h"
#include "economy/population.h"
#include "espionage/spyswitches.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/developerswitches.h"
#include "state/player.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "state/currentgamestate.h"
#include "support/commandio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Catches what the console's command writes. A test calls Start itself, since some need a second,
// fresh game partway through.
class ConsoleCommandTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    // A line is kept as its sender, a colon and the text, so "1:nukes added" is a line handed to
    // machine 1.
    CConsoleCommand::SetOutput([this](int32_t sender, const CString& line)
                               { m_Output.push_back(std::to_string(sender) + ":" + line.GetStdString()); });
  }
  void TearDown() override
  {
    // The callback holds this fixture's address and must be gone before the fixture is.
    CConsoleCommand::SetOutput({});
    // The first test's last case leaves the game marked as one of several machines.
    CCurrentGameState::GetInstance()->SetMultiplayer(false);
    HeadlessTest::TearDown();
  }
  // The line run for the country as the host sends it; the lines it wrote.
  std::vector<std::string> Run(const char* country, const char* line)
  {
    // Emptied first, so the result holds this line's output and nothing from earlier runs.
    m_Output.clear();
    CConsoleCommand command(CCountryTag::Find(country), CString(line));
    command.SetSenderMachineId(1);
    // Executed directly and not posted to the session, so its changes can be read as soon as Run
    // returns.
    command.Execute();
    return m_Output;
  }

  std::vector<std::string> m_Output;
};

// The letters must name a country of the running game, as the result is dereferenced at once. It
// is looked up on each call, so it also fits a game loaded in between.
CCountry& Country(const char* letters) { return *CCountryTag::Find(letters).GetCountry(); }
// Returns a value, so an amount taken before a command can be compared with the one after it.
CFixedPoint Money(const char* letters) { return Country(letters).GetPool().Get(GOODS_MONEY); }
} // namespace

TEST_F(ConsoleCommandTest, TheCommandReadsBackAsSentAndActsOnlyForItsSendersCountryInAGameOfOneMachine)
{
  Start();
  // The two blanks matter: a command that split and rejoined its words would lose one, and with it
  // the meaning of the argument.
  const CConsoleCommand command(CCountryTag::Find("EGT"), CString("money  5"));
  const std::string text = TextOf(command);
  // The same command by its text, its bytes and a clone; comparing their texts covers what the
  // command writes of itself.
  for (const std::unique_ptr<CCommand>& read :
       {FromText(text), FromBytes(WriteCommandBytes(command)), command.Clone(CString("copy"))})
  {
    ASSERT_NE(read, nullptr) << text;
    EXPECT_EQ(TextOf(*read), text);
  }
  EXPECT_NE(text.find("money  5"), std::string::npos) << "the blanks kept: " << text;

  struct SCase
  {
    const char* name;
    const char* country;
    const char* line;
    int32_t sender;
    bool multiplayer;
    bool valid;
  };
  // The first row is valid, and each later one differs from it in a single field, so a refusal has
  // one cause.
  const SCase cases[] = {
      {"the host for a computer country", "EGT", "money 5", 1, false, true},
      {"a word the console runs itself", "EGT", "help", 1, false, false},
      {"a word of nothing", "EGT", "", 1, false, false},
      {"the null country", "---", "money 5", 1, false, false},
      {"another machine", "EGT", "money 5", 2, false, false},
      {"a game of several machines", "EGT", "money 5", 1, true, false},
  };
  for (const SCase& c : cases)
  {
    // Set in each round because the verdict depends on the running game as well as on the command.
    CCurrentGameState::GetInstance()->SetMultiplayer(c.multiplayer);
    CConsoleCommand sent(CCountryTag::Find(c.country), CString(c.line));
    sent.SetSenderMachineId(c.sender);
    EXPECT_EQ(sent.IsValid(), c.valid) << c.name;
    const CFixedPoint before = Money("EGT");
    // Refused commands are executed too: the refusal has to hold even when the caller pays no heed
    // to the verdict.
    sent.Execute();
    if (!c.valid)
      EXPECT_EQ(Money("EGT"), before) << c.name << ": nothing changes";
  }
}

TEST_F(ConsoleCommandTest, WordsChangeTheNamedCountryByTheConsolesArgumentConventions)
{
  Start();
  CCountry& egt = Country("EGT");
  const CFixedPoint westMoney = Money("WMA");
  struct SCase
  {
    const char* line;
    // Called before and after the line, so it must look up the current value and not return a
    // stored one.
    std::function<CFixedPoint()> read;
    // The change the line makes, in thousandths.
    int32_t change;
    // Compared as a whole: an empty list means that the line must write nothing.
    std::vector<std::string> output;
  };
  // A known start for the dissent rows, which build on each other: 20 and 10 make 30, 2.5 more
  // make 32.5, and -200 takes away only those 32.5, since dissent stops at zero.
  egt.SetDissent(CFixedPoint(20));
  egt.SetNationalUnity(CFixedPoint(50));
  // A word alone adds its default, 1000 for money. "12abc" counts as 12 and "x12" as nothing. A
  // second blank makes the argument empty, so "money  5" adds nothing, and a surplus argument
  // stops "unity 1 2". "supplies 7" ignores its argument and adds 1000.
  const SCase cases[] = {
      {"money", [] { return Money("EGT"); }, 1000000, {}},
      {"money 250", [] { return Money("EGT"); }, 250000, {}},
      {"money  5", [] { return Money("EGT"); }, 0, {}},
      {"money x12", [] { return Money("EGT"); }, 0, {}},
      {"money 12abc", [] { return Money("EGT"); }, 12000, {}},
      {"supplies 7", [&] { return egt.GetPool().Get(GOODS_SUPPLIES); }, 1000000, {}},
      {"spiesx 3 4", [&] { return egt.GetPool().Get(GOODS_SPIES); }, 0, {}},
      {"spiesx 3", [&] { return egt.GetPool().Get(GOODS_SPIES); }, 3000, {}},
      {"addincome", [&] { return egt.GetPool().Get(GOODS_INCOMES); }, 0, {"1:Unknown command 'addincome'."}},
      {"unity", [&] { return egt.GetNationalUnity(); }, 10000, {}},
      {"unity 1 2", [&] { return egt.GetNationalUnity(); }, 0, {}},
      {"dissent", [&] { return egt.GetDissent(); }, 10000, {}},
      {"dissent 2.5", [&] { return egt.GetDissent(); }, 2500, {}},
      {"dissent -200", [&] { return egt.GetDissent(); }, -32500, {}},
      {"addprestige", [&] { return egt.GetPrestige(); }, 100000, {"1:Adding Prestige: 100"}},
      {"addprestige 7", [&] { return egt.GetPrestige(); }, 7000, {"1:Adding Prestige: 7"}},
      {"addofficers", [&] { return egt.GetOfficers(); }, 100000, {"1:officers added"}},
      {"defcon 6", [&] { return CFixedPoint(egt.GetDefcon()); }, 0, {}},
      {"settech nosuch", [] { return CFixedPoint(); }, 0, {"1:Invalid tech: nosuch"}},
      {"event 999999", [] { return CFixedPoint(); }, 0, {"1:There is no event with ID #999999"}},
      {"killunit 0", [] { return CFixedPoint(); }, 0, {"1:No unit with ID"}},
      {"changecontroller EGT", [] { return CFixedPoint(); }, 0, {"1:Nor controller selected"}},
      {"changecontroller EGT 0", [] { return CFixedPoint(); }, 0, {"1:Invalid province specified"}},
  };
  // Rows whose reader returns a plain CFixedPoint() test the output alone, as both readings are
  // the same.
  for (const SCase& c : cases)
  {
    // Read anew for each row, since the rows run on one game and add up.
    const CFixedPoint before = c.read();
    EXPECT_EQ(Run("EGT", c.line), c.output) << c.line;
    // Raw values are thousandths, so 250 of money shows as 250000.
    EXPECT_EQ((c.read() - before).GetRaw(), c.change) << c.line;
  }
  EXPECT_EQ(Money("WMA"), westMoney) << "only the named country";
  // Zero isn't taken as a level; the country stands at 5 afterwards.
  Run("EGT", "defcon 0");
  EXPECT_EQ(egt.GetDefcon(), 5);
  // The money stays within the stock's bound however much is added.
  Run("EGT", "money 2000000000");
  // Two thousand million is more than the stock's limit, so the sum has to be held back and not
  // overflow.
  EXPECT_LE(Money("EGT"), CFixedPoint(999999));
  // Nukes start from whatever the country had, so the test sets bounds, from 1 to 10, and no exact
  // number.
  EXPECT_EQ(Run("EGT", "nukes"), std::vector<std::string>{"1:nukes added"});
  EXPECT_GE(egt.GetNukes(), CFixedPoint(1)) << "filled to what the country may store";
  EXPECT_LE(egt.GetNukes(), CFixedPoint(10));
  // The same word switches on and then off, which leaves the setting as it was.
  EXPECT_EQ(Run("EGT", "inc"), std::vector<std::string>{"1:instant construction on"});
  EXPECT_EQ(Run("EGT", "inc"), std::vector<std::string>{"1:instant construction off"});
}

TEST_F(ConsoleCommandTest, PostedLinesRunOnTheirCountryInTheGameAndAreSaved)
{
  CHeadlessGame& game = Start();
  const CFixedPoint before = Money("WMA");
  // Takes the way a player's command takes: the session owns it, and it runs as the game's hours
  // pass.
  game.GetSession().PostCommand(std::make_unique<CConsoleCommand>(CCountryTag::Find("WMA"), CString("money 321")));
  // Two hours give the posted command time to run. The exact difference below also relies on
  // nothing else moving this country's money in them.
  ASSERT_TRUE(game.AdvanceHours(2));
  EXPECT_EQ((Money("WMA") - before).GetRaw(), 321000);
  EXPECT_EQ(m_Output, std::vector<std::string>{}) << "money writes nothing";
  // The amount is looked up again inside the check, so it is read from the game that was loaded.
  ExpectLoadedGamesSaveTheSame([&] { EXPECT_EQ((Money("WMA") - before).GetRaw(), 321000); });
}

TEST_F(ConsoleCommandTest, SwitchesDatesWeatherRevoltsAndUnitsByWord)
{
  Start();
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CDeveloperSwitches& switches = CDeveloperSwitches::Get();
  CUnit* unit = Country("EGT").GetUnits().GetHeadData();
  // A test of the pointer before its id, path and name are used throughout the table below.
  ASSERT_NE(unit, nullptr);
  // The word takes both parts of a unit's id, the type first: a unit of type 41 and number 12
  // gives "lockunit 41 12".
  const std::string lockLine = "lockunit " + std::to_string(unit->GetId().GetType()) + " " +
                               std::to_string(unit->GetId().GetNumber());
  const int32_t capital = Country("EGT").GetCapitalId();
  // On its way, which the lock ends.
  unit->SetPath({unit->GetLocation()->GetId(), capital}, true);
  // Without this, a unit that had never set off would pass the lock's row although the lock did
  // nothing.
  ASSERT_TRUE(unit->IsMoving());
  struct SCase
  {
    std::string line;
    std::vector<std::string> output;
    // Left empty for rows that are judged by their output alone.
    std::function<bool()> holds;
  };
  // The rows run in order on one game. Each switch appears twice, so it ends as it began, and
  // "date" without an argument must keep the date set by the row before. Lines with a missing
  // argument differ by word: "lockunit 41" is an unknown command, while "revolt" writes nothing.
  const SCase cases[] = {
      {"toggleai", {"1:AI is OFF"}, [&] { return !switches.IsAIEnabled(); }},
      {"toggleai", {"1:AI is ON"}, [&] { return switches.IsAIEnabled(); }},
      {"superspy", {"1:Spies always succeed."}, [] { return GetSpiesAlwaysSucceed(); }},
      {"superspy", {"1:Spies are working as usual."}, [] { return !GetSpiesAlwaysSucceed(); }},
      {"superabm", {"1:ABMs always succeed."}, [&] { return switches.DoABMsAlwaysSucceed(); }},
      {"superabm", {"1:ABMs are working as usual."}, [&] { return !switches.DoABMsAlwaysSucceed(); }},
      {"killhos", {"1:Unknown command 'killhos'."}, nullptr},
      // The sample countries have no ministers: nobody to kill, nothing written.
      {"killhos EGT", {}, nullptr},
      {"killhog XXX", {}, nullptr},
      {"date 1950.1.1.0", {"1:Date changed."},
       [&] { return state.GetCurrentDate().ToText() == CString("1950.1.1.0"); }},
      {"date", {}, [&] { return state.GetCurrentDate().ToText() == CString("1950.1.1.0"); }},
      {"weather 0", {"1:Weather test run."}, nullptr},
      {"weather -3", {"1:Weather test run."}, nullptr},
      {"weather 2", {"1:Weather test run."}, nullptr},
      {"revolt", {}, nullptr},
      {"revolt 0", {}, nullptr},
      {"revolt nosuchtype " + std::to_string(capital), {}, nullptr},
      {"revolt " + std::to_string(capital), {"1:Revolt created."}, nullptr},
      {"lockunit 41", {"1:Unknown command 'lockunit'."}, nullptr},
      {"lockunit 41 999999", {}, nullptr},
      {lockLine, {"1:Unit stopped: " + unit->GetName().GetStdString()},
       [&] { return !unit->IsMoving(); }},
      {"spy", {"1:Use spy #CountryTag"}, nullptr},
      {"spy wma", {"1:Now spying on " + Country("WMA").GetName().GetStdString()}, nullptr},
      {"fillpyramid 0", {}, nullptr},
      {"victoryyear", {}, nullptr},
  };
  for (const SCase& c : cases)
  {
    EXPECT_EQ(Run("EGT", c.line.c_str()), c.output) << c.line;
    // A function made from nullptr tests as false, so such rows skip this check.
    if (c.holds)
      EXPECT_TRUE(c.holds()) << c.line;
  }
}

TEST_F(ConsoleCommandTest, AFilledPyramidKeepsItsTotalAndDrawsFromTheGamesGenerator)
{
  Start();
  CProvince* province = CCurrentGameState::GetInstance()->GetProvince(Country("EGT").GetCapitalId());
  ASSERT_NE(province, nullptr);
  // A reference to the live pyramid: each later call on it sees the bands as the last command left
  // them.
  CPopulationPyramid& pyramid = province->GetPopulation();
  const int32_t total = pyramid.GetTotalPopulation();
  const size_t bandCount = pyramid.GetBands().size();
  // The spread checks need at least two bands; a single one is its own largest and smallest.
  ASSERT_GT(bandCount, 1u);
  const std::string line = "fillpyramid " + std::to_string(province->GetId());
  EXPECT_EQ(Run("EGT", line.c_str()), std::vector<std::string>{});
  // A copy, so the second fill can be compared with the first.
  const std::vector<int32_t> first = pyramid.GetBands();
  ASSERT_EQ(first.size(), bandCount);
  // Wider than a band, so adding them all up can't overflow.
  int64_t sum = 0;
  for (const int32_t band : first)
    sum += band;
  // Each band is a draw within half the even share either side of one value, the remainder added to all alike.
  const int32_t even = total / static_cast<int32_t>(bandCount);
  // With 1000 people in 10 bands the even share is 100. Draws within 50 either side of one value
  // lie less than 100 apart, and a remainder added to all alike doesn't change that distance.
  const auto [low, high] = std::minmax_element(first.begin(), first.end());
  EXPECT_LT(*high - *low, even) << "bands drawn within the even share's spread";
  EXPECT_NE(*high, *low) << "the bands are drawn, not all equal";
  // The remainder is shared out in whole people, so the sum may miss the total by up to one for
  // each band.
  EXPECT_LE(std::abs(sum - total), static_cast<int64_t>(bandCount)) << "the remainder brings the sum back";
  // Same line, same province and same total, so only a generator that has moved on can give other
  // bands.
  Run("EGT", line.c_str());
  EXPECT_NE(pyramid.GetBands(), first) << "the game's generator moved on";
}

TEST_F(ConsoleCommandTest, TheConsolesSwitchesAreSavedAndAFreshGameStartsWithoutThem)
{
  CHeadlessGame& game = Start();
  // Both commands are posted before time moves, so the two hours below run them together.
  game.GetSession().PostCommand(std::make_unique<CConsoleCommand>(CCountryTag::Find("WMA"), CString("toggleai")));
  game.GetSession().PostCommand(std::make_unique<CConsoleCommand>(CCountryTag::Find("WMA"), CString("superspy")));
  ASSERT_TRUE(game.AdvanceHours(2));
  EXPECT_FALSE(CDeveloperSwitches::Get().IsAIEnabled());
  EXPECT_TRUE(GetSpiesAlwaysSucceed());
  // The switches are read through process-wide functions, so the check runs on what each load put
  // there. The third was never turned on and must come back off.
  ExpectLoadedGamesSaveTheSame(
      []
      {
        EXPECT_FALSE(CDeveloperSwitches::Get().IsAIEnabled());
        EXPECT_TRUE(GetSpiesAlwaysSucceed());
        EXPECT_FALSE(CDeveloperSwitches::Get().DoABMsAlwaysSucceed());
      });
  // The second start has to clear the switches itself, as they are reached without going through
  // the game's state.
  Start();
  EXPECT_TRUE(CDeveloperSwitches::Get().IsAIEnabled()) << "reset with the game";
  EXPECT_FALSE(GetSpiesAlwaysSucceed());
}

TEST_F(ConsoleCommandTest, SetModelCompletesOnceEachTechnologyTheTypeNeedsBelowTheLevel)
{
  Start();
  CCountry& egt = Country("EGT");
  const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnit(CString("infantry_brigade"));
  ASSERT_NE(type, nullptr);
  // With no technologies, the level checks at the end would have nothing to compare and would
  // pass.
  ASSERT_FALSE(type->GetTechnologies().empty());
  CTechnologyStatus& status = egt.GetTechnologyStatus();
  // The levels before any command, in the order of the type's technologies, which the last loop
  // relies on.
  std::vector<int32_t> levels;
  for (const CTechnology* technology : type->GetTechnologies())
    levels.push_back(status.GetLevel(technology->GetIndex()));
  const std::string researched = "1:" + type->GetName().GetStdString() + " researched.";
  // A missing level makes the word unknown, while an unknown type with a level is passed over
  // without a line.
  EXPECT_EQ(Run("EGT", "setmodel infantry_brigade"), std::vector<std::string>{"1:Unknown command 'setmodel'."});
  EXPECT_EQ(Run("EGT", "setmodel nosuch 9"), std::vector<std::string>{});
  EXPECT_EQ(Run("EGT", "setmodel infantry_brigade 0"), std::vector<std::string>{}) << "nothing is below level 0";
  // One line for each technology. They are all equal because they name the unit type and not the
  // technology: three technologies give the same line three times.
  EXPECT_EQ(Run("EGT", "setmodel infantry_brigade 99"), std::vector<std::string>(levels.size(), researched));
  // A technology at level 2 must stand at 3, though 99 was asked for. The refused lines and the
  // one for level 0 must have added nothing, or the sum would be higher.
  for (size_t at = 0; at < levels.size(); ++at)
    EXPECT_EQ(status.GetLevel(type->GetTechnologies()[at]->GetIndex()), levels[at] + 1) << "one level each, not up to 99";
}

// Words whose changes outlive the day: a model's component level, a new spy card, the AI view, the infrastructure
// of a province and a country's order of battle read again; each kept by a save, the component level put back on
// the models the load reads from the data.
TEST_F(ConsoleCommandTest, ComponentLevelsCardsInfrastructureAndOrdersOfBattleAreSetByWordAndSaved)
{
  Start();
  // Used only up to the save check; the functions that run on a loaded game look the country up
  // again.
  CCountry& wma = Country("WMA");
  // Looked up each time: a loaded game reads the data anew.
  const auto model = []
  {
    const CSubUnitDefinition& type = *GetSubUnitDataBase()->GetSubUnit(CString("infantry_brigade"));
    return Country("WMA").GetUnitTypeModels(type.GetIndex())->GetModel(1);
  };
  ASSERT_NE(model(), nullptr);
  ASSERT_FALSE(model()->GetTechnologyLevels().empty());
  const CTechnology& technology = *model()->GetTechnologyLevels().front().technology;
  // Kept as text to build the command lines from.
  const std::string key = technology.GetKey().GetStdString();
  const auto level = [&] { return model()->GetTechnologyLevels().front().level; };
  const int32_t dataLevel = level();
  // If the data already had level 7, the row that sets 7 would prove nothing.
  ASSERT_NE(dataLevel, 7);
  const int32_t capital = wma.GetCapitalId();
  ASSERT_NE(CBuildingDataBase::GetInstance()->GetBuilding(CString("infra")), nullptr);
  const auto record = [capital]
  {
    const CBuilding* infra = CBuildingDataBase::GetInstance()->GetBuilding(CString("infra"));
    return CCurrentGameState::GetInstance()->GetProvince(capital)->GetBuilding(infra);
  };
  ASSERT_NE(record(), nullptr);
  // A known start of 5, so the refused line can be seen to leave it and the accepted one to change
  // it.
  record()->SetLevels(CFixedPoint(5), CFixedPoint(5));
  // Counted before any command runs; the rows below expect these numbers or fixed steps from them.
  const int32_t units = wma.GetUnits().GetSize();
  const size_t cards = wma.GetSpyCards().size();
  const int32_t players = CCurrentGameState::GetInstance()->GetPlayers().GetSize();
  // A month the country has is kept; the twenty-four from January 1950 are made up, each above the one before.
  CCountry::SProgressRecord kept;
  // Values the word would hardly make up itself, so an overwritten month would show.
  kept.values = {CFixedPoint(7), CFixedPoint(7), CFixedPoint(7)};
  kept.count = 9;
  wma.GetProgressHistory().clear();
  // The key is the year times 100 plus the month, counted from 1, so this is March 1950. The
  // history was cleared first, so a refused line must leave exactly this one record.
  wma.GetProgressHistory()[195003] = kept;
  const auto history = []
  {
    std::vector<int32_t> keys;
    for (const auto& [key, record] : Country("WMA").GetProgressHistory())
      keys.push_back(key);
    return keys;
  };
  // Built in ascending order, 195001 to 195012 and then 195101 to 195112, the order in which the
  // history has to give its keys.
  std::vector<int32_t> months;
  for (const int32_t year : {1950, 1951})
    for (int32_t month = 1; month <= 12; ++month)
      months.push_back(year * 100 + month);
  // Losses the same way, keyed by the record's month index (0 to 11); a month with losses keeps them.
  SLossRecord lost;
  lost.counters = {7, 7, 7, 7, 7};
  wma.GetCountryLoss().clear();
  // Also March 1950, as these keys count months from 0: 195002 here is 195003 in the progress
  // history.
  wma.GetCountryLoss()[195002] = lost;
  const auto losses = []
  {
    std::vector<int32_t> keys;
    for (const auto& [key, record] : Country("WMA").GetCountryLoss())
      keys.push_back(key);
    return keys;
  };
  // Runs from 195000 to 195011 and then from 195100 to 195111.
  std::vector<int32_t> lossMonths;
  for (const int32_t year : {1950, 1951})
    for (int32_t month = 0; month < 12; ++month)
      lossMonths.push_back(year * 100 + month);
  const auto lossesFollowTheCountry = [&]
  {
    // The division comes first and drops the rest: a population of 25,000 gives 2 and so a bound
    // of 8 either way.
    const int32_t most = 4 * (wma.GetTotalPopulation() / 10000);
    // The kept month is left out, since its sevens don't follow the rule: 7 / 3000 is 0, not 7.
    // The division cuts towards zero, so a first counter of 6500 needs a third counter of 2.
    for (const auto& [key, record] : wma.GetCountryLoss())
      if (key != 195002 && (record.counters[0] < -most || record.counters[0] > most ||
                            record.counters[2] != record.counters[0] / 3000))
        return false;
    // The kept month is compared whole; at() throws if the record has gone, which fails the test.
    return wma.GetCountryLoss().at(195002).counters == lost.counters;
  };
  // The dummy players, named and seated on machines from 10 as they were added.
  const auto humans = [players]
  {
    std::vector<std::string> added;
    int32_t at = 0;
    for (const CPlayer& player : CCurrentGameState::GetInstance()->GetPlayers())
      if (at++ >= players)
        added.push_back(player.GetName().GetStdString() + "@" + std::to_string(player.GetMachineId()) + ":" +
                        (player.GetCountry().IsValid() ? "country" : "none"));
    return added;
  };
  struct SCase
  {
    std::string line;
    std::vector<std::string> output;
    std::function<bool()> holds;
  };
  // The rows run in order and build on each other. Refused lines come before the one that works,
  // so their checks still see the starting state: the card and unit counts stay put until "spycard
  // 2" adds a card and the right file doubles the units.
  const SCase cases[] = {
      {"setcomp infantry_brigade 9 " + key + " 7", {"1:Invalid unit"}, nullptr},
      {"setcomp nosuch 1 " + key + " 7", {"1:Invalid unit"}, nullptr},
      {"setcomp infantry_brigade 1 nosuch 7", {"1:Invalid unit"}, nullptr},
      {"setcomp infantry_brigade", {"1:Invalid unit"}, nullptr},
      {"setcomp infantry_brigade 1 " + key + " 7",
       {"1:Setting component " + technology.GetName().GetStdString() + " to level 7"}, [&] { return level() == 7; }},
      {"spycard", {}, [&] { return wma.GetSpyCards().size() == cards; }},
      {"spycard 999", {}, [&] { return wma.GetSpyCards().size() == cards; }},
      {"spycard 2", {}, [&] { return wma.GetSpyCards().size() == cards + 1 && wma.FindSpyCard(2) != nullptr; }},
      {"view_ai", {}, [] { return CDeveloperSwitches::Get().IsAIViewOn(); }},
      // As typed: the console puts the selected province after the word.
      {"setinfra 3 25", {"1:Unknown command 'setinfra'."}, nullptr},
      {"si 0 3 25", {}, [&] { return record()->GetMax() == CFixedPoint(5); }},
      {"si " + std::to_string(capital) + " 3 25", {},
       [&]
       {
         // The two arguments land on different scales. The 3 becomes a maximum level of 3, which
         // the province reports as a tenth of it, raw 300 or 0.3. The 25 becomes a current level
         // of 2.5, raw 2500.
         return CCurrentGameState::GetInstance()->GetProvince(capital)->GetMaxInfrastructure() == CFixedPoint::FromRaw(300) &&
                record()->GetMax() == CFixedPoint(3) && record()->GetCurrent() == CFixedPoint::FromRaw(2500);
       }},
      {"loadoob WMA", {"1:Unknown command 'loadoob'."}, nullptr},
      {"loadoob WMA ../x.txt", {"1:Invalid file name '../x.txt'."}, nullptr},
      {"loadoob WMA oob/nosuch.txt", {"1:No unit loaded!"}, [&] { return wma.GetUnits().GetSize() == units; }},
      {"loadoob --- oob/WMA.txt", {}, nullptr},
      {"loadoob WMA oob/WMA.txt", {"1:" + std::to_string(units) + " units(s) loaded"},
       [&] { return wma.GetUnits().GetSize() == 2 * units; }},
      {"victoryhistory 1950", {"1:Unknown command 'victoryhistory'."}, [&] { return history().size() == 1; }},
      {"victoryhistory 1950 24", {},
       [&]
       {
         // Growth is compared between made-up months only, since the kept March needn't fit the
         // rise. The count is held to a weaker rule: it may stay level from first month to last
         // but not fall.
         const auto& made = Country("WMA").GetProgressHistory();
         return history() == months && made.at(195003) == kept && made.at(195002).values[1] > made.at(195001).values[1] &&
                made.at(195104).values[0] > made.at(195102).values[0] && made.at(195112).count >= made.at(195001).count;
       }},
      {"losshistory 1950", {"1:Unknown command 'losshistory'."}, [&] { return losses().size() == 1; }},
      {"losshistory 1950 24", {}, [&] { return losses() == lossMonths && lossesFollowTheCountry(); }},
      {"morehumans", {}, [&] { return humans().empty(); }},
      {"morehumans 3", {}, [&] { return humans() == std::vector<std::string>{"0@10:none", "1@11:none", "2@12:none"}; }},
      {"armageddon WMA", {}, [&] { return Country("EGT").GetDefcon() != 4 || wma.GetDefcon() != 4; }},
      {"armageddon WMA EGT", {},
       [&]
       {
         // Both countries end at level 4, and the target remembers the first country as its last
         // nuclear attacker. The row before, with one country named, only requires that they
         // aren't both at 4.
         return wma.GetDefcon() == 4 && Country("EGT").GetDefcon() == 4 &&
                Country("EGT").GetNuclearForces().GetLastNuclearAttacker().GetIndex() == wma.GetCountryTag().GetIndex();
       }},
  };
  // The first line to go wrong can upset those after it, so read failures from the top.
  for (const SCase& c : cases)
  {
    EXPECT_EQ(Run("WMA", c.line.c_str()), c.output) << c.line;
    if (c.holds)
      EXPECT_TRUE(c.holds()) << c.line;
  }
  ExpectLoadedGamesSaveTheSame(
      [&]
      {
        EXPECT_EQ(level(), 7) << "put back on the data's model";
        EXPECT_NE(Country("WMA").FindSpyCard(2), nullptr);
        EXPECT_TRUE(CDeveloperSwitches::Get().IsAIViewOn());
        EXPECT_EQ(CCurrentGameState::GetInstance()->GetProvince(capital)->GetMaxInfrastructure(), CFixedPoint::FromRaw(300));
        // Twice the starting number: the units read from the file are saved beside those the
        // country had.
        EXPECT_EQ(Country("WMA").GetUnits().GetSize(), 2 * units);
        // Only the months are compared here, not the values made up for them.
        EXPECT_EQ(history(), months);
        EXPECT_EQ(losses(), lossMonths);
      });
  // A fresh game without the posted or executed lines, to show that nothing they set outlives the
  // game it was set in.
  Start();
  EXPECT_FALSE(CDeveloperSwitches::Get().IsAIViewOn()) << "reset with the game";
  EXPECT_EQ(level(), dataLevel) << "a new game's models are the data's";
}
