// The weather of the sample world's game: fronts, rain and snow and frost in its first winter month, and what
// an army's speed takes from it.
#include "country/country.h"
#include "map/weather.h"
#include "map/weatherfront.h"
#include "map/weathermanager.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "unit/unit.h"
#include "worldgen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

class WeatherGameTest : public HeadlessTest
{
};

TEST_F(WeatherGameTest, AMonthOfTheSampleWorldBringsFrontsRainOrSnowAndFrost)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  size_t mostFronts = 0;
  std::set<std::string> keys;
  std::set<int32_t> underFronts;
  for (int32_t hour = 0; hour < 30 * 24; ++hour)
  {
    ASSERT_TRUE(game.AdvanceHours(1));
    mostFronts = std::max(mostFronts, state.GetWeatherManager().GetFronts().size());
    for (const CProvince* province : state.GetProvinces())
      if (province != nullptr)
      {
        keys.insert(province->GetWeather().GetStateKey().GetStdString());
        if (province->GetWeatherFront() != nullptr && province->GetWeatherFront()->GetHome() != province)
          underFronts.insert(province->GetId());
      }
  }
  EXPECT_GT(mostFronts, 0u);
  EXPECT_FALSE(underFronts.empty()) << "fronts move away from their zones";
  EXPECT_TRUE(keys.count("weather_rain") + keys.count("weather_snow") + keys.count("weather_thunderstorm") +
                  keys.count("weather_snow_storm") >
              0);
  int32_t frozen = 0;
  for (const CProvince* province : state.GetProvinces())
    if (province != nullptr && province->GetWeather().GetFrozen() > CFixedPoint())
      ++frozen;
  EXPECT_GT(frozen, 0) << "January freezes some land";
}

TEST_F(WeatherGameTest, AnArmyInAMuddyProvinceMovesSlowerThanInADryOne)
{
  CHeadlessGame& game = Start();
  CUnit* army = nullptr;
  for (CCountry* country : game.GetGameState().GetCountries())
    for (CUnit* unit : country->GetUnits())
      if (army == nullptr && unit->IsArmy() && unit->GetLocation() != nullptr)
        army = unit;
  ASSERT_NE(army, nullptr);
  CWeather& weather = army->GetLocation()->GetWeather();
  const CWeather::SValues before = weather.GetValues();
  weather.SetValues({CFixedPoint(20), CFixedPoint(1013), {}, CFixedPoint(10), {}, {}, {}, {}});
  const CFixedPoint dry = army->GetSpeedFactor();
  weather.SetValues({CFixedPoint(20), CFixedPoint(1013), {}, CFixedPoint(10), {}, CFixedPoint(1), {}, {}});
  const CFixedPoint muddy = army->GetSpeedFactor();
  weather.SetValues(before);
  EXPECT_LT(muddy, dry);
  EXPECT_EQ(muddy, dry * CFixedPoint::FromRaw(500)) << "MUDDYNESSMOVEMENTMODIFIER -0.500";
}

// A generated world of 5 x 5 copies of the sample world: four of them hold pressure zones, whose walks meet.
class WeatherWalkTest : public HeadlessTest
{
protected:
  void MountGeneratedWorld()
  {
    ASSERT_NO_THROW(WriteWorld(m_Root / "world", 5));
    MountWorldFolder(m_Root / "world");
  }
};

TEST_F(WeatherWalkTest, WalksReplayedFromTheLastHourRaiseWhatFullWalksRaiseWhateverChangesTheirPressures)
{
  MountGeneratedWorld();
  // Between hours, pressures changed from outside the walks: a zone, its neighbours (Westmark and Amberton
  // beside the zone Highmoor), the zone Dunmere of another copy, and a whole copy at once; to the bounds and
  // past them.
  struct SChange
  {
    int32_t hour;
    std::vector<int32_t> ids;
    int32_t pressure;
  };
  std::vector<int32_t> wholeCopy;
  for (int32_t id = 1; id <= 13; ++id)
    wholeCopy.push_back(id);
  const SChange changes[] = {
      {2, {2}, 960000},          {30, {1, 3}, 950000},  {31, {1}, 1050000},     {55, {4 * 13 + 9}, 1100000},
      {80, wholeCopy, 1000000},  {81, {3}, 1049700},    {120, {2, 9}, 900000},  {121, wholeCopy, 1013000},
      {170, {1, 3, 4}, 1040000}, {200, {9}, 1050000},
  };
  constexpr int32_t HOURS = 240;
  using SHour = std::vector<CWeather::SValues>;
  const auto play = [&](bool replay, CWeatherManager::SWalkCounts& counts)
  {
    std::vector<SHour> hours;
    CHeadlessGame& game = Start();
    CCurrentGameState& state = game.GetGameState();
    state.GetWeatherManager().SetReplayingWalks(replay);
    const CWeatherManager::SWalkCounts start = state.GetWeatherManager().GetWalkCounts();
    for (int32_t hour = 0; hour < HOURS; ++hour)
    {
      for (const SChange& change : changes)
        if (change.hour == hour)
          for (const int32_t id : change.ids)
            state.GetProvince(id)->GetWeather().SetPressure(CFixedPoint::FromRaw(change.pressure));
      EXPECT_TRUE(game.AdvanceHours(1));
      SHour& values = hours.emplace_back();
      for (const CProvince* province : state.GetProvinces())
        if (province != nullptr)
          values.push_back(province->GetWeather().GetValues());
    }
    counts = state.GetWeatherManager().GetWalkCounts();
    counts.walked -= start.walked;
    counts.replayed -= start.replayed;
    return hours;
  };
  CWeatherManager::SWalkCounts replayed, walked;
  const std::vector<SHour> incremental = play(true, replayed);
  const std::vector<SHour> full = play(false, walked);
  ASSERT_EQ(incremental.size(), full.size());
  for (size_t hour = 0; hour < full.size(); ++hour)
  {
    ASSERT_EQ(incremental[hour].size(), full[hour].size());
    for (size_t province = 0; province < full[hour].size(); ++province)
    {
      const CWeather::SValues& a = incremental[hour][province];
      const CWeather::SValues& b = full[hour][province];
      ASSERT_TRUE(a.pressure == b.pressure && a.humidity == b.humidity && a.windSpeed == b.windSpeed &&
                  a.temperature == b.temperature && a.precipitation == b.precipitation && a.mud == b.mud &&
                  a.frozen == b.frozen && a.cloudCoverage == b.cloudCoverage)
          << "hour " << hour << ", the " << province << "th province: pressure " << a.pressure.GetRaw() << " against "
          << b.pressure.GetRaw();
    }
  }
  EXPECT_EQ(walked.replayed, 0);
  EXPECT_GT(replayed.replayed, 0) << "some walks went as the hour before";
  EXPECT_GT(replayed.walked, 8) << "the changes made zones walk again";
}

namespace
{
// Every province's weather, its eight values and the home of the front over it, a line each; then the manager's
// fronts, cooldowns and zone directions.
std::vector<std::string> WeatherLines(const CCurrentGameState& state)
{
  std::vector<std::string> lines;
  for (const CProvince* province : state.GetProvinces())
    if (province != nullptr)
    {
      const CWeather::SValues v = province->GetWeather().GetValues();
      std::string line = std::to_string(province->GetId()) + ":";
      for (const CFixedPoint value : {v.humidity, v.pressure, v.windSpeed, v.temperature, v.precipitation, v.mud,
                                      v.frozen, v.cloudCoverage})
        line += " " + std::to_string(value.GetRaw());
      const CWeatherFront* front = province->GetWeatherFront();
      line += " front " + std::to_string(front != nullptr ? front->GetHome()->GetId() : -1);
      lines.push_back(line);
    }
  lines.push_back("manager " + WrittenMembers(state.GetWeatherManager()));
  return lines;
}

// The lines as one, "; " between them.
std::string Joined(const std::vector<std::string>& lines)
{
  std::string text;
  for (const std::string& line : lines)
    text += (text.empty() ? "" : "; ") + line;
  return text;
}
} // namespace

class WeatherTwoMachineTest : public TwoMachineTest
{
};

// The unbroken run saves on day 30, at its first hour with a living front, in both forms and goes on; a program of
// its own loads each save and runs the same 30 days: a loaded game takes no warm-up and goes on with the saved
// fronts, cooldowns and directions.
TEST_F(WeatherTwoMachineTest, AGameSavedOnDayThirtyAndLoadedElsewhereHasTheUnbrokenRunsWeatherThirtyDaysLater)
{
  constexpr int32_t SAVED = 30;
  constexpr int32_t LATER = 30;
  // Days beyond the last one recorded: the save comes within a few days of day 30.
  constexpr int32_t RECORDED = SAVED + LATER + 10;
  const MachineScript unbroken = [](CHeadlessGame& game, SMachineReport& report)
  {
    RecordDays(game, report, MachineLocalMembers(), RECORDED);
    if (!game.AdvanceDays(SAVED))
      return report.Fail("stopped at " + DateText(game));
    for (int32_t hour = 0; hour < 10 * 24 && game.GetGameState().GetWeatherManager().GetFronts().empty(); ++hour)
      if (!game.AdvanceHours(1))
        return report.Fail("stopped at " + DateText(game));
    // Commands posted in the last hour run before the save: a save keeps none in flight.
    game.RunFrame(0.0f);
    for (const bool binary : {false, true})
    {
      MemoryWriter writer(binary);
      writer.Writer().WriteGameState(game.GetGameState());
      std::ofstream(SharedFolder() / (binary ? "binary.sav" : "text.sav"), std::ios::binary) << writer.Bytes();
    }
    const std::vector<std::string> atTheSave = WeatherLines(game.GetGameState());
    report.notes["fronts at the save"] = std::to_string(game.GetGameState().GetWeatherManager().GetFronts().size());
    report.notes["saved at hour"] = std::to_string(HoursSinceStart(game));
    if (!game.AdvanceDays(LATER))
      return report.Fail("stopped at " + DateText(game));
    report.lines = WeatherLines(game.GetGameState());
    report.notes["changed since the save"] = report.lines != atTheSave ? "yes" : "no";
  };
  const auto loaded = [](const char* name)
  {
    return [name](CHeadlessGame& game, SMachineReport& report)
    {
      RecordDays(game, report, MachineLocalMembers(), RECORDED);
      RecordingLog log({LOG_KESTREL_ERROR});
      if (!game.GetGameState().LoadSaveFile(CString((SharedFolder() / name).string())))
        return report.Fail(std::string("could not load ") + name);
      report.notes["errors of the load"] = std::to_string(log.Lines().size());
      if (!game.AdvanceDays(LATER))
        return report.Fail("stopped at " + DateText(game));
      report.lines = WeatherLines(game.GetGameState());
    };
  };
  std::vector<SMachineReport> reports = RunInTurn({unbroken, loaded("text.sav"), loaded("binary.sav")});
  ASSERT_EQ(reports.size(), 3u);
  for (const SMachineReport& report : reports)
    ASSERT_EQ(report.failure, "");
  EXPECT_NE(Note(reports[0], "fronts at the save"), "0") << "a front lives across the save";
  EXPECT_EQ(Note(reports[0], "changed since the save"), "yes");
  // Only the days both ran.
  const int32_t savedOnDay = std::stoi(Note(reports[0], "saved at hour")) / 24;
  for (int32_t day = 1; day <= savedOnDay; ++day)
    reports[0].days.erase(day);
  ASSERT_EQ(reports[0].days.size(), static_cast<size_t>(LATER));
  for (size_t turn = 1; turn < reports.size(); ++turn)
  {
    SCOPED_TRACE(turn == 1 ? "loaded from text" : "loaded from binary");
    EXPECT_EQ(Note(reports[turn], "errors of the load"), "0");
    EXPECT_EQ(FirstDifferingDay(reports[0], reports[turn]), "");
    EXPECT_EQ(Joined(reports[turn].lines), Joined(reports[0].lines));
  }
}

// Two machines of one network game through a year of weather: the day checksums, which the provinces' weather
// enters, stay equal, and so does each day's weather, which changes from day to day and season to season.
TEST_F(WeatherTwoMachineTest, AYearOfWeatherKeepsBothMachinesDayChecksumsEqual)
{
  constexpr int32_t DAYS = 365;
  const MachineScript play = [](CHeadlessGame& game, SMachineReport& report)
  {
    std::set<std::string> keys;
    PlayRecordedDays(game, report, DAYS, [&game, &report, &keys](int32_t day)
    {
      report.lines.push_back("day " + std::to_string(day) + ": " + Joined(WeatherLines(game.GetGameState())));
      for (const CProvince* province : game.GetGameState().GetProvinces())
        if (province != nullptr)
          if (const CString& key = province->GetWeather().GetStateKey(); !key.IsEmpty())
            keys.insert(key.GetStdString());
    });
    std::string seen;
    for (const std::string& key : keys)
      seen += (seen.empty() ? "" : " ") + key;
    report.notes["state keys"] = seen;
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  ASSERT_EQ(run.host.lines.size(), static_cast<size_t>(DAYS));
  ASSERT_EQ(run.client.lines.size(), run.host.lines.size());
  for (size_t day = 0; day < run.host.lines.size(); ++day)
    ASSERT_EQ(run.client.lines[day], run.host.lines[day]);
  std::set<std::string> distinct;
  for (const std::string& line : run.host.lines)
    distinct.insert(line.substr(line.find(": ")));
  EXPECT_EQ(distinct.size(), run.host.lines.size()) << "every day's weather differs from every other day's";
  EXPECT_NE(Note(run.host, "state keys"), "") << "rain or snow on some day";
}
