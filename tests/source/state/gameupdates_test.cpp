#include "state/gamestate.h"

#include "country/country.h"
#include "ledger/graphstatistics.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "politics/ideology.h"
#include "politics/rebelfaction.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/idcounters.h"
#include "support/golden.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/wars.h"
#include "system/clock.h"
#include "system/systeminterface.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Ends after its first daily move.
class CEndingRebels : public CRebelFaction
{
public:
  void MoveUnits() override { m_Moved = true; }
  bool IsFinished() const override { return m_Moved; }

private:
  bool m_Moved = false;
};

// Reads one second later every time it is asked.
class SteppingClock : public CNullClock
{
public:
  double GetTime() override { return m_Time += 1.0; }

private:
  double m_Time = 0.0;
};

class SteppingSystem : public CNullSystem
{
public:
  CClock* CreateClock() override { return new SteppingClock; }
};

class GameUpdatesTest : public HeadlessTest
{
protected:
  // The sample world (its ideologies with two factions) with owners, prestige (two ties), a unit and rebels
  // that end on their first move.
  CCurrentGameState& Prepare()
  {
    CCurrentGameState& state = Start().GetGameState();
    const int32_t owners[][2] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 3}, {9, 4}};
    for (const auto& [province, country] : owners)
    {
      const CCountryTag tag = state.GetCountry(country)->GetCountryTag();
      state.GetProvince(province)->SetOwner(tag);
      state.GetProvince(province)->SetController(tag);
    }
    const int32_t prestige[] = {0, 10, 30, 10, 30, 0};
    for (int32_t index = 0; index < state.GetCountryCount(); ++index)
      state.GetCountry(index)->SetPrestige(CFixedPoint::FromRaw(prestige[index] * 1000));
    CCountry& westmarch = *state.GetCountry(1);
    auto* unit = new CUnit(CUnit::KIND_ARMY, westmarch.GetCountryTag());
    unit->RegisterId(NewUnitId());
    unit->MoveTo(state.GetProvince(1));
    westmarch.AddUnit(unit);
    state.GetRebelFactions().Append(new CEndingRebels);
    return state;
  }
};
} // namespace

// Each update's steps, in the order and under the conditions they run, on the sample world: provinces 0 to
// 13 (0 the placeholder, 10 to 13 water), countries 0 to 5, five regions, the null organisation.
TEST_F(GameUpdatesTest, EachUpdateRunsItsStepsInItsOrder)
{
  CCurrentGameState& state = Prepare();
  ASSERT_EQ(state.GetCountryCount(), 6);
  ASSERT_EQ(state.GetProvinceCount(), 14);
  StepRecorder steps(state);
  state.SetSupplyDistancesOutdated(true);
  state.HourlyUpdate();
  ExpectGolden("state/hourlyupdate.txt", steps.Text());

  steps.Clear();
  state.SetSupplyDistancesOutdated(true);
  state.DailyUpdate();
  ExpectGolden("state/dailyupdate.txt", steps.Text());
  EXPECT_TRUE(state.GetRebelFactions().IsEmpty()) << "the rebels ended on their move";

  steps.Clear();
  state.MonthlyUpdate();
  ExpectGolden("state/monthlyupdate.txt", steps.Text());

  steps.Clear();
  state.YearlyUpdate();
  ExpectGolden("state/yearlyupdate.txt", steps.Text());
}

TEST_F(GameUpdatesTest, ArcadeModeLeavesTheDailySupplyWorkOut)
{
  struct SCase
  {
    int32_t mode;
    bool dailyDistances;
    bool pools;
  };
  const SCase cases[] = {{0, true, true}, {1, false, false}};
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(test.mode);
    CCurrentGameState& state = Start().GetGameState();
    state.GetGamePlaySettings().SetValues({2, test.mode});
    StepRecorder steps(state);
    state.SetSupplyDistancesOutdated(true);
    state.DailyUpdate();
    EXPECT_EQ(steps.Count("CGameState::UpdateSupplyDistances"), test.dailyDistances ? 1 : 0);
    EXPECT_EQ(steps.Count("CProvince::SwapDrawnPools 1"), test.pools ? 1 : 0);
    EXPECT_EQ(steps.Count("CProvince::DumpSupplyInfo 1"), test.pools ? 1 : 0);
    // The hourly update recomputes them in either mode.
    steps.Clear();
    state.SetSupplyDistancesOutdated(true);
    state.HourlyUpdate();
    EXPECT_EQ(steps.Count("CGameState::UpdateSupplyDistances"), 1);
    EXPECT_FALSE(state.AreSupplyDistancesOutdated());
  }
}

// The untraced tally visits only the provinces the map names: what units based at a province without units of
// its own need still reaches its pool and its supplier's, as on a traced day, which visits every province.
TEST_F(GameUpdatesTest, TheDaysSupplyTallyFillsThePoolsAsATracedDayThatVisitsEveryProvince)
{
  const auto day = [this](bool traced, bool wing)
  {
    CCurrentGameState& state = Prepare();
    const CCountryTag west = state.GetCountry(1)->GetCountryTag();
    if (wing)
    {
      // A land province without units or based units of its own.
      CProvince* base = nullptr;
      for (int32_t id = 2; id < state.GetProvinceCount() && base == nullptr; ++id)
        if (CProvince* province = state.GetProvince(id);
            province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand() &&
            province->GetNumberOfUnits() == 0 && !province->HasBasedUnits())
          base = province;
      EXPECT_NE(base, nullptr);
      if (base == nullptr)
        return std::vector<std::pair<int32_t, int32_t>>();
      // Of no sub-units: it keeps the needs given here.
      auto* unit = new CUnit(CUnit::KIND_AIR, west);
      unit->RegisterId(NewUnitId());
      unit->MoveTo(state.GetProvince(1));
      west.GetCountry()->AddUnit(unit);
      unit->SetBase(&base->GetAirBase());
      unit->SetSupplyConsumption(CFixedPoint(2));
      unit->SetFuelConsumption(CFixedPoint(3));
    }
    std::vector<std::pair<int32_t, int32_t>> pools;
    {
      std::unique_ptr<StepRecorder> steps = traced ? std::make_unique<StepRecorder>(state) : nullptr;
      state.DailyUpdate();
    }
    for (const CProvince* province : state.GetProvinces())
      pools.emplace_back(province->GetPool().Get(GOODS_SUPPLIES).GetRaw(), province->GetPool().Get(GOODS_FUEL).GetRaw());
    return pools;
  };
  const auto traced = day(true, true);
  EXPECT_EQ(day(false, true), traced);
  EXPECT_NE(day(false, false), traced) << "the wing's needs are tallied";
}

TEST_F(GameUpdatesTest, RegionsAreCountedOnTheFirstDayAfterAStartOrAReset)
{
  CCurrentGameState& state = Start().GetGameState();
  StepRecorder steps(state, [](const std::string& step) { return step.starts_with("CRegion::UpdateFactoryCount"); });
  for (int day = 0; day < 2; ++day)
    state.DailyUpdate();
  EXPECT_EQ(steps.Steps().size(), 5u) << "each of the five regions once";
  EXPECT_TRUE(state.AreRegionsCounted());
  state.Reset();
  state.DailyUpdate();
  EXPECT_EQ(steps.Steps().size(), 10u);
}

// The day's marks and the 182nd country's money are a developer's trace: in the debug log while it is on, and
// never in the error log.
TEST_F(GameUpdatesTest, TheDailyResourceCheckNamesThe182ndCountryInTheDebugLogOnly)
{
  CCurrentGameState& state = Start().GetGameState();
  const auto day = [&state](const char* settings)
  {
    const ScopedLogSettings switches(settings);
    RecordingLog log({LOG_ERROR, LOG_VAK_DEBUG});
    state.DailyUpdate();
    EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), std::vector<std::string>{}) << settings;
    std::vector<std::string> marks;
    for (const std::string& text : log.TrimmedTexts(LOG_VAK_DEBUG))
      if (text.starts_with("STARTING MY LITTLE") || text.starts_with("ENDING DAILY") ||
          text.find(" now has money: ") != std::string::npos)
        marks.push_back(text);
    return marks;
  };
  EXPECT_EQ(day("debug_log = no"), std::vector<std::string>{});
  EXPECT_EQ(day("debug_log = yes"),
            (std::vector<std::string>{"STARTING MY LITTLE RESOURCE CHECKS ON DAILY", "ENDING DAILY UPDATE"}));
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  for (int32_t i = 0; table.GetCountryCount() < 182; ++i)
  {
    const char tag[] = {static_cast<char>('A' + i / 26 % 26), static_cast<char>('A' + i % 26), 'Q', '\0'};
    table.AddCountry(tag);
  }
  state.SetCountries(table);
  state.GetCountry(181)->GetPool().Set(GOODS_MONEY, CFixedPoint::FromRaw(12345));
  const std::string tag = state.GetCountry(181)->GetCountryTag().GetTag();
  EXPECT_EQ(day("debug_log = yes"), (std::vector<std::string>{"STARTING MY LITTLE RESOURCE CHECKS ON DAILY",
                                                               tag + " now has money: 12.345", "ENDING DAILY UPDATE"}));
}

TEST_F(GameUpdatesTest, TheYearEntersEveryCountrysProvincesInTheStatisticsCountry0Too)
{
  CCurrentGameState& state = Prepare();
  state.YearlyUpdate();
  const auto& series = state.GetNationSizeStatistics().GetSeries();
  ASSERT_EQ(series.size(), 6u);
  EXPECT_EQ(series[0]->name, "---");
  EXPECT_EQ(series[0]->y, std::vector<int32_t>{0});
  EXPECT_EQ(series[2]->name, state.GetCountry(2)->GetCountryTag().GetTag());
  EXPECT_EQ(series[2]->y, std::vector<int32_t>{3});
  EXPECT_EQ(series[2]->x, std::vector<int32_t>{1936});
}

TEST_F(GameUpdatesTest, TheHourlyUpdatePublishesTheHourAndTheMonth)
{
  CCurrentGameState& state = Start().GetGameState();
  state.SetCurrentDate(CTorDate::FromText("1936.3.5.7"));
  state.HourlyUpdate();
  EXPECT_EQ(CProvince::GetGlobalHour(), 7);
  EXPECT_EQ(CProvince::GetGlobalMonth(), 2);
}

TEST_F(GameUpdatesTest, TheHourlyUpdateTimesFiveStretchesAndEachSupplyRecomputationASixthOnTheGameStatesClock)
{
  SteppingSystem system;
  SetSystem(&system);
  CCurrentGameState& state = Start().GetGameState();
  state.SetSupplyDistancesOutdated(true);
  state.HourlyUpdate();
  state.HourlyUpdate();
  // Every reading moves the clock on by a second: the first hour's recomputation reads it twice more inside the
  // supply stretch.
  const double expected[] = {4.0, 2.0, 2.0, 2.0, 2.0, 1.0};
  ASSERT_EQ(std::size(expected), static_cast<size_t>(CGameState::STRETCH_COUNT));
  for (int32_t stretch = 0; stretch < CGameState::STRETCH_COUNT; ++stretch)
    EXPECT_EQ(state.GetUpdateSeconds(stretch), expected[stretch]) << stretch;
  EXPECT_EQ(state.GetUpdateSeconds(CGameState::STRETCH_COUNT), 0.0);
  m_Game.reset();
  SetSystem(nullptr);
}

namespace
{
// Each country's lists of the day's refresh, a line a country: neighbours, allies, war allies, friends, vassals and
// guarantee partners by tag.
std::vector<std::string> KnownCountries(const CGameState& state)
{
  const auto tags = [](const auto& list)
  {
    std::string text;
    for (const CCountryTag& tag : list)
      text += std::string(" ") + tag.GetTag();
    return text;
  };
  std::vector<std::string> lines;
  for (const CCountry* country : state.GetCountries())
    if (country != nullptr)
      lines.push_back(std::string(country->GetCountryTag().GetTag()) + " neighbours" + tags(country->GetNeighbours()) +
                      " allies" + tags(country->GetAllies()) + " war" + tags(country->GetWarAllies()) + " friends" +
                      tags(country->GetFriendlyCountries()) + " vassals" + tags(country->GetVassals()) +
                      " guarantees" + tags(country->GetGuaranteePartners()));
  return lines;
}
} // namespace

// What a country knows of the countries around it comes from the day's refresh and is not saved: a loaded game knows
// it as the saved game did from its first hour, where the computer players' proposals look for neighbours.
TEST_F(GameUpdatesTest, ALoadedGamesCountriesKnowTheirNeighboursAndPartnersAsTheSavedGameDid)
{
  CHeadlessGame& running = Start();
  ASSERT_TRUE(running.AdvanceHours(30));
  const std::vector<std::string> known = KnownCountries(running.GetGameState());
  ASSERT_NE(known[1].find("neighbours "), std::string::npos) << known[1];
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    CHeadlessGame& loaded = Start();
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    EXPECT_EQ(KnownCountries(loaded.GetGameState()), known);
  }
}

// The hour's follow-up and the day's supply tally visit only the provinces the map names for them: each that holds
// units, has units based at it or is blockaded, whatever put them there or took them away (a march, a sinking, a
// rebasing, the blockade's own update, a load). A fleet's sea zone blockades the port in the hour, and the port,
// which holds no units, frees itself in the hour after the fleet has gone.
TEST_F(GameUpdatesTest, TheHoursFollowUpReachesEveryProvinceWithUnitsBasedUnitsOrABlockade)
{
  CCurrentGameState& state = Prepare();
  CProvince& port = *state.GetProvince(3);
  // The port holds no units of its own: only its blockade names it.
  while (!port.GetUnits().IsEmpty())
    state.DeleteUnit(port.GetUnits().GetHeadData(), false, 0);
  ASSERT_EQ(port.GetNumberOfUnits(), 0);
  port.CreatePort(11);
  port.SetNavalBaseLevel(CFixedPoint(1));
  const int32_t sea = port.GetPortSeaZone();
  ASSERT_NE(sea, 0);
  const CCountryTag west = state.GetCountry(1)->GetCountryTag();
  StartWar(west, port.GetOwner());
  const auto fleet = [&]
  {
    auto* unit = new CUnit(CUnit::KIND_NAVY, west);
    unit->RegisterId(NewUnitId());
    unit->SetSubUnitCount(2);
    unit->MoveTo(state.GetProvince(sea));
    west.GetCountry()->AddUnit(unit);
    return unit;
  };
  const auto expectNamed = [](const char* step)
  {
    const CCurrentGameState& game = *CCurrentGameState::GetInstance();
    const std::vector<uint64_t>* named = GetMap()->GetFollowUpIds(game.GetProvinces());
    ASSERT_NE(named, nullptr) << step;
    ASSERT_EQ(named->size(), (game.GetProvinces().size() + 63) / 64) << step;
    for (size_t id = 0; id < game.GetProvinces().size(); ++id)
    {
      const CProvince& province = *game.GetProvinces()[id];
      EXPECT_EQ(((*named)[id / 64] >> (id % 64) & 1) != 0,
                province.GetNumberOfUnits() > 0 || province.IsBlockaded() || province.HasBasedUnits())
          << step << " at " << id;
    }
  };
  CUnit* army = state.GetCountry(1)->GetUnits().GetHeadData();
  CUnit* ships = nullptr;
  // Based away from where it stands, at a land province that holds no units and no based units.
  int32_t empty = 0;
  for (int32_t id = 4; id < state.GetProvinceCount() && empty == 0; ++id)
    if (const CProvince* province = state.GetProvince(id);
        province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand() &&
        province->GetNumberOfUnits() == 0 && !province->HasBasedUnits())
      empty = id;
  ASSERT_NE(empty, 0);
  CUnit* wing = nullptr;
  const auto baseWingAt = [&](int32_t id, bool alone)
  {
    if (wing == nullptr)
    {
      wing = new CUnit(CUnit::KIND_AIR, west);
      wing->RegisterId(NewUnitId());
      wing->SetSubUnitCount(1);
      wing->MoveTo(state.GetProvince(1));
      west.GetCountry()->AddUnit(wing);
    }
    CProvince& base = *state.GetProvince(id);
    wing->SetBase(&base.GetAirBase());
    ASSERT_EQ(base.GetNumberOfUnits() == 0, alone);
    ASSERT_TRUE(base.HasBasedUnits());
  };
  struct SStep
  {
    const char* name;
    std::function<void()> change;
    bool blockaded;
  };
  const SStep steps[] = {
      {"the start", [] {}, false},
      {"a fleet in the port's sea zone", [&] { ships = fleet(); }, false},
      {"the hour", [&] { state.HourlyUpdate(); }, true},
      {"the army marches", [&] { army->MoveTo(state.GetProvince(2)); }, true},
      {"the fleet sunk", [&] { state.DeleteUnit(ships, false, 0); }, true},
      {"the next hour", [&] { state.HourlyUpdate(); }, false},
      {"another fleet, another hour", [&] { fleet(); state.HourlyUpdate(); }, true},
      {"the port freed by hand", [&] { port.SetBlockaded(false); }, false},
      {"the hour again", [&] { state.HourlyUpdate(); }, true},
      {"a wing based away from its place", [&] { baseWingAt(empty, true); }, true},
      {"the wing rebased where it stands", [&] { baseWingAt(1, false); }, true},
      {"the wing based away again", [&] { baseWingAt(empty, true); }, true},
  };
  for (const SStep& step : steps)
  {
    step.change();
    EXPECT_EQ(port.IsBlockaded(), step.blockaded) << step.name;
    expectNamed(step.name);
  }
  // Loaded into this game, whose army has marched on since the save, and into a fresh one.
  const std::string saved = SaveBody(false);
  army->MoveTo(state.GetProvince(1));
  for (const bool fresh : {false, true})
  {
    if (fresh)
      Start();
    ASSERT_TRUE(LoadBody(saved, false));
    const std::vector<CProvince*>& provinces = CCurrentGameState::GetInstance()->GetProvinces();
    EXPECT_TRUE(std::any_of(provinces.begin(), provinces.end(),
                            [](const CProvince* province) { return province->GetNumberOfUnits() > 0; }));
    expectNamed(fresh ? "a load into a fresh game" : "a load into the running game");
  }
  CCurrentGameState& loaded = *CCurrentGameState::GetInstance();
  ASSERT_TRUE(loaded.GetProvince(empty)->HasBasedUnits()) << "the load bases the wing again";
  loaded.DeleteUnit(loaded.GetProvince(empty)->GetAirBase().GetUnits().GetHeadData(), false, 0);
  EXPECT_FALSE(loaded.GetProvince(empty)->HasBasedUnits());
  expectNamed("the loaded wing deleted");
  CProvince& loadedPort = *loaded.GetProvince(3);
  loadedPort.SetBlockaded(true);
  expectNamed("the loaded port blockaded by hand");
  loadedPort.Reset();
  EXPECT_FALSE(loadedPort.IsBlockaded());
  expectNamed("the port reset");
}
