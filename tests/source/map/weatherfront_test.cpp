/*
 * Checks weather fronts and their manager on a small hand-built map: arc and direction arithmetic,
 * the spreading of weather between provinces, the birth, movement and death of fronts, and saving.
 * The tests feed zones, pressures and save text to a manager, drive it by hourly updates or single
 * calls, and compare exact fixed-point results. Coverage is held twice: a front lists its
 * provinces, and a province carries a mark naming its front. The marks sit on the shared map, so a
 * second manager read from a save disturbs those of the first, and the order of marking, writing
 * and clearing matters.
 */
#include "map/weatherfront.h"

#include "core/random.h"
#include "log/logcategories.h"
#include "map/weathermanager.h"
#include "source/map/weatherworld.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Raw values are thousandths: Fixed(50000) is 50.000, and a direction of Fixed(500) is half a
// turn.
CFixedPoint Fixed(int32_t raw) { return CFixedPoint::FromRaw(raw); }
std::string Text(CFixedPoint value) { return CString(value, 3).GetStdString(); }
} // namespace

TEST(WeatherFrontArcs, TheSpreadNarrowsWithTheProvincesCovered)
{
  // The cases sit on both sides of each step, 2 and 3, 30 and 31, 100 and 101, so a bound shifted
  // by one province fails here.
  const std::pair<size_t, int32_t> cases[] = {{0, 350}, {2, 350}, {3, 200}, {30, 200},
                                              {31, 100}, {100, 100}, {101, 50}};
  for (const auto& [covered, spread] : cases)
    EXPECT_EQ(CWeatherFront::GetSpread(covered).GetRaw(), spread) << covered;
}

TEST(WeatherFrontArcs, AnArcWrapsOnlyAtTheEndWhoseRemainderWraps)
{
  struct SCase
  {
    int32_t direction, centre, halfWidth;
    bool inside;
  };
  // Both ends count as inside: 300 is in, 301 is out. 950 and -50 are the same heading, yet only
  // -50 is found in the first arc, because the direction is compared with -100 and 300 as a plain
  // number.
  const SCase cases[] = {
      // lo -0.100, hi 0.300: the low end is not brought into the turn.
      {950, 100, 200, false}, {-50, 100, 200, true}, {300, 100, 200, true}, {301, 100, 200, false},
      // hi 0.100, lo 0.700.
      {750, 900, 200, true}, {50, 900, 200, true}, {400, 900, 200, false}, {700, 900, 200, true},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(IsAngleInArc(c.direction, c.centre, c.halfWidth), c.inside) << c.direction << " " << c.centre;
}

TEST(WeatherFrontArcs, DirectionNamesTakeTheFirstBoundNotExceeded)
{
  // West is the name at both ends of the turn. Directions are not wrapped first: -400 is below the
  // first bound and 1200 lies past southwest, so both come out as west.
  const std::pair<int32_t, const char*> cases[] = {{63, "DIR_WEST"},   {64, "DIR_NORTHWEST"}, {500, "DIR_EAST"},
                                                   {-400, "DIR_WEST"}, {1200, "DIR_WEST"},    {938, "DIR_SOUTHWEST"},
                                                   {813, "DIR_SOUTH"}};
  for (const auto& [direction, key] : cases)
    EXPECT_EQ(GetDirectionName(Fixed(direction)), GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()))
        << direction;
}

class WeatherFrontTest : public WeatherWorldTest
{
protected:
  void SetUp() override
  {
    WeatherWorldTest::SetUp();
    // A chain west to east, 1 to 5, and the seas 6 and 7 north of 5.
    for (int32_t id = 1; id < 5; ++id)
      Adjoin(id, id + 1, 500);
    Adjoin(5, 6, 250);
    Adjoin(6, 7, 500);
  }
  void TearDown() override
  {
    // The manager goes before the world does, because a front's end clears its marks on the
    // provinces.
    m_Manager.reset();
    WeatherWorldTest::TearDown();
  }

  // Enters the neighbours on both sides, the way back being half a turn on: 250 returns as 750,
  // and 500 as 0 through the remainder. Both ids must have a template in the map.
  void Adjoin(int32_t a, int32_t b, int32_t direction)
  {
    CAdjacency there;
    there.neighbour = b;
    there.direction = direction;
    m_Map->GetTemplate(a)->AddAdjacency(there);
    CAdjacency back;
    back.neighbour = a;
    back.direction = (direction + 500) % 1000;
    m_Map->GetTemplate(b)->AddAdjacency(back);
  }

  std::vector<CProvince*> Provinces() const { return CCurrentGameState::GetInstance()->GetProvinces(); }

  // Keeps the front's own order, so a comparison with this list checks the order of the provinces
  // too.
  std::vector<int32_t> Covered(const CWeatherFront& front) const
  {
    std::vector<int32_t> ids;
    for (const CProvince* province : front.GetProvinces())
      ids.push_back(province->GetId());
    return ids;
  }

  // The provinces' marks, as ids of the provinces whose front is the one given.
  std::vector<int32_t> Marked(const CWeatherFront* front)
  {
    std::vector<int32_t> ids;
    // Ids start at 1. Given a null front this collects the unmarked provinces, so a size of
    // PROVINCES - 1 means that no province is marked.
    for (int32_t id = 1; id < PROVINCES; ++id)
      if (Province(id).GetWeatherFront() == front)
        ids.push_back(id);
    return ids;
  }

  void SetPressure(std::initializer_list<int32_t> ids, int32_t raw)
  {
    for (const int32_t id : ids)
      Weather(id).SetPressure(Fixed(raw));
  }

  std::unique_ptr<CWeatherManager> m_Manager = std::make_unique<CWeatherManager>();
};

TEST_F(WeatherFrontTest, SpreadToGivesEveryTargetTheFullHumidityAndPullsPressureWindAndWarmth)
{
  // The first four values are humidity, pressure, wind speed and temperature.
  SetWeather(1, {Fixed(50000), Fixed(990000), Fixed(30000), Fixed(20000), {}, {}, {}, {}});
  SetWeather(2, {Fixed(10000), Fixed(1000000), Fixed(10000), {}, {}, {}, {}, {}});
  SetWeather(3, {{}, Fixed(980000), Fixed(40000), Fixed(40000), {}, {}, {}, {}});
  SetWeather(4, {{}, Fixed(1030000), Fixed(30000), Fixed(20000), {}, {}, {}, {}});
  // Three targets in one call show that the humidity is not divided among them: 49 goes to each,
  // making 10 + 49 = 59 in province 2, while the source loses 9.8 once.
  Weather(1).SpreadTo({&Weather(2), &Weather(3), &Weather(4)});
  // The source keeps 50 - 49 / 5.
  EXPECT_EQ(Text(Weather(1).GetHumidity()), "40.200");
  struct SExpected
  {
    int32_t id;
    const char *humidity, *pressure, *wind, *temperature;
  };
  // The wind closes 0.97 of its gap to the source's 30: province 2 rises by 19.4 from 10, province
  // 3 falls by 9.7 from 40. Province 3 is 20 warmer than the source but cools by the limit of 10
  // only.
  const SExpected expected[] = {
      // Pressure 10 above: it falls by 9.8, the wind takes the larger of 2.5 and 19.4; the warmth at most 10.
      {2, "59.000", "990.200", "29.400", "10.000"},
      // Pressure below the source's: kept; the wind falls toward the source's.
      {3, "49.000", "980.000", "30.300", "30.000"},
      // Pressure 40 above: the wind takes 40 x 0.250.
      {4, "49.000", "990.800", "40.000", "20.000"},
  };
  for (const SExpected& e : expected)
  {
    SCOPED_TRACE(e.id);
    EXPECT_EQ(Text(Weather(e.id).GetHumidity()), e.humidity);
    EXPECT_EQ(Text(Weather(e.id).GetPressure()), e.pressure);
    EXPECT_EQ(Text(Weather(e.id).GetWindSpeed()), e.wind);
    EXPECT_EQ(Text(Weather(e.id).GetTemperature()), e.temperature);
  }
}

TEST_F(WeatherFrontTest, HighPressureRisesOutwardUntilAProvinceIsAtItsLimit)
{
  // The first list holds the high pressure zones, the second the low ones, which give birth to
  // fronts.
  MapTestAccess::SetPressureZones(*m_Map, {1}, {});
  SetPressure({2, 4}, 1013000);
  SetPressure({3}, 1050000);
  m_Manager->SpreadHighPressure(Province(1));
  EXPECT_EQ(Text(Weather(1).GetPressure()), "1050.000");
  EXPECT_EQ(Text(Weather(2).GetPressure()), "1013.300");
  EXPECT_EQ(Text(Weather(3).GetPressure()), "1050.000") << "at its limit: not raised, and the walk stops there";
  // Province 4 lies behind 3 in the chain, so its unchanged pressure shows that the walk ended at
  // 3 instead of passing over it.
  EXPECT_EQ(Text(Weather(4).GetPressure()), "1013.000");
  EXPECT_EQ(m_Manager->GetPressureDistance(2), m_Map->GetTemplate(2)->GetSizeClass());
}

TEST_F(WeatherFrontTest, AFrontBornWhereThePressureIsNotLowDiesInItsFirstHourAndFreesItsZone)
{
  MapTestAccess::SetPressureZones(*m_Map, {}, {{1, 30}});
  SetPressure({1}, 1050000);
  // One update holds the front's whole life. The cooldown of 0 afterwards shows that the death
  // released the zone, since a birth alone leaves at least 24.
  m_Manager->Update(Provinces());
  EXPECT_TRUE(m_Manager->GetFronts().empty());
  EXPECT_EQ(m_Manager->GetCooldowns(), (std::vector<int32_t>{0}));
  EXPECT_LT(Weather(1).GetPressure(), Fixed(1050000)) << "the birth lowered the home";
  EXPECT_EQ(Marked(nullptr).size(), static_cast<size_t>(PROVINCES - 1));
}

TEST_F(WeatherFrontTest, AFrontMovesFromItsHomeInItsDirectionEveryFewHours)
{
  MapTestAccess::SetPressureZones(*m_Map, {}, {{1, 30}});
  // Low pressure along the chain keeps the front alive, unlike in the test before.
  SetPressure({2, 3, 4, 5, 6, 7}, 950000);
  // The zone's last front headed 1.000: this one heads half a turn on, east.
  m_Manager->ReadFile(*MakeReader("cooldowns = { 0 } zone_directions = { 1.000 }\n"));
  m_Manager->Update(Provinces());
  ASSERT_EQ(m_Manager->GetFronts().size(), 1u);
  const CWeatherFront& front = *m_Manager->GetFronts().front();
  // The first move comes in the hour of the birth: the home is left, the east neighbour entered (the arc is 0.350
  // wide each side), and the northern front turns right.
  EXPECT_EQ(Covered(front), (std::vector<int32_t>{2}));
  EXPECT_EQ(Marked(&front), (std::vector<int32_t>{2}));
  // The front is born with a rotation of -10, which turns it from 500 to 490 on the first move.
  // The rotation then eases to -8, and the second move applies that: 490 - 8 = 482.
  EXPECT_EQ(front.GetRotation(), Fixed(-8));
  EXPECT_EQ(front.GetSpeed(), 3);
  const CFixedPoint direction = front.GetDirection();
  // Speed 3 means a move every third hour: these two updates leave the front in place, and the one
  // after the loop moves it.
  for (int32_t hour = 0; hour < 2; ++hour)
  {
    m_Manager->Update(Provinces());
    EXPECT_EQ(Covered(front), (std::vector<int32_t>{2})) << hour;
    EXPECT_EQ(Marked(&front), (std::vector<int32_t>{2})) << "marked again every hour";
  }
  m_Manager->Update(Provinces());
  EXPECT_EQ(direction, Fixed(490));
  EXPECT_EQ(front.GetDirection(), Fixed(482));
  EXPECT_EQ(Covered(front), (std::vector<int32_t>{3}));
  EXPECT_EQ(Marked(&front), (std::vector<int32_t>{3})) << "the province left behind is free again";
}

TEST_F(WeatherFrontTest, ZonesGiveBirthInTheirSeasonsUpToTheirShareOfFronts)
{
  // A front in every zone but one, and two in the first: with 2.9 a zone keeps 2 and five zones 10 at most.
  GetWeatherSettings().Set(DEFINE_WEATHER_MAXFROMEACHPRESSURE, Fixed(2900));
  MapTestAccess::SetPressureZones(*m_Map, {}, {{1, 30}, {2, 30}, {3, 16}, {4, 30}, {5, 30}});
  m_Manager->ReadFile(*MakeReader("front = { home = 1 speed = 9 provinces = { 7 } }\n"
                                  "front = { home = 1 speed = 9 provinces = { 7 } }\n"
                                  "cooldowns = { 0 0 0 0 0 }\n"));
  // Zones are tried in their order, and the caller owns the front that is returned.
  std::unique_ptr<CWeatherFront> born = m_Manager->SpawnFront();
  ASSERT_NE(born, nullptr);
  EXPECT_EQ(born->GetHome(), &Province(2)) << "the first zone has its two";
  EXPECT_EQ(m_Manager->GetCooldowns()[0], 0);
  EXPECT_GE(m_Manager->GetCooldowns()[1], 24);
  EXPECT_LE(m_Manager->GetCooldowns()[1], 71);
  born.reset();
  // Winter only: the third zone is passed over in summer.
  m_Manager->ReadFile(*MakeReader("cooldowns = { 0 5 0 0 0 }\n"));
  // The first zone still counts its two fronts from the earlier read and the second is shut by its
  // cooldown of 5, so the third is next in line; it is out of season and the fourth takes the
  // birth.
  born = m_Manager->SpawnFront();
  ASSERT_NE(born, nullptr);
  EXPECT_EQ(born->GetHome(), &Province(4));
  born.reset();
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1936.1.15.0"));
  PlaceAtLatitude(3, Fixed(700));
  // The cooldowns are the same as before, so the new date and latitude account for the third zone
  // being taken.
  m_Manager->ReadFile(*MakeReader("cooldowns = { 0 5 0 0 0 }\n"));
  born = m_Manager->SpawnFront();
  ASSERT_NE(born, nullptr);
  EXPECT_EQ(born->GetHome(), &Province(3));
  born.reset();
}

TEST_F(WeatherFrontTest, TheManagerBirthsNoMoreFrontsThanItsZonesShare)
{
  GetWeatherSettings().Set(DEFINE_WEATHER_MAXFROMEACHPRESSURE, Fixed(2900));
  MapTestAccess::SetPressureZones(*m_Map, {}, {{1, 30}, {2, 30}, {3, 30}, {4, 30}, {5, 30}});
  std::string fronts;
  // The homes run through 1 to 5 twice, two fronts a zone. The fraction is dropped for each zone
  // before multiplying: 2 x 5 = 10, whereas 2.9 x 5 = 14.5 would leave room for more.
  for (int32_t i = 0; i < 10; ++i)
    fronts += "front = { home = " + std::to_string(i % 5 + 1) + " speed = 9 provinces = { 7 } }\n";
  m_Manager->ReadFile(*MakeReader(fronts + "cooldowns = { 0 0 0 0 0 }\n"));
  const int32_t draws = GetRandomCount();
  m_Manager->Update(Provinces());
  EXPECT_EQ(m_Manager->GetFronts().size(), 10u);
  EXPECT_EQ(GetRandomCount(), draws) << "ten is the limit: no birth is tried";
}

TEST_F(WeatherFrontTest, AZonesNextFrontHeadsItsLastOnesDirectionPlusItsShareOfATurn)
{
  MapTestAccess::SetPressureZones(*m_Map, {}, {{1, 30}, {5, 30}});
  PlaceAtLatitude(5, Fixed(300), true);
  // The zone is an index into the zone list, not a province id: 0 is province 1 and 1 is province
  // 5. An expected value of -1 marks a drawn direction, which is checked only against what the
  // zone stored.
  struct SCase
  {
    int32_t zone;
    const char* directions;
    int32_t expected;
    int32_t draws;
    int32_t rotation;
  };
  // With 2 fronts a zone the share is 0.500; a sum above 1.000 comes back by a turn. A zone without a
  // direction yet draws one: three draws instead of two.
  const SCase cases[] = {
      {0, "0.250 0", 750, 2, -10}, {0, "0.800 0", 300, 2, -10}, {1, "0 0.100", 600, 2, 10}, {0, "0 0", -1, 3, -10}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.directions);
    // A new manager carries nothing over from the previous case, and the cooldown of 5 on the
    // other zone forces the birth into the one under test.
    m_Manager = std::make_unique<CWeatherManager>();
    m_Manager->ReadFile(*MakeReader(std::string("cooldowns = { ") + (c.zone == 0 ? "0 5" : "5 0") +
                                    " } zone_directions = { " + c.directions + " }\n"));
    const int32_t draws = GetRandomCount();
    std::unique_ptr<CWeatherFront> born = m_Manager->SpawnFront();
    ASSERT_NE(born, nullptr);
    EXPECT_EQ(GetRandomCount() - draws, c.draws);
    if (c.expected != -1)
    {
      EXPECT_EQ(born->GetDirection(), Fixed(c.expected));
    }
    // The birth writes its direction back to the zone, where the next birth starts from it.
    EXPECT_EQ(m_Manager->GetZoneDirections()[static_cast<size_t>(c.zone)], born->GetDirection());
    EXPECT_EQ(born->GetRotation(), Fixed(c.rotation));
  }
}

TEST_F(WeatherFrontTest, TheManagerSavesItsFrontsAndZonesAndLeavesOutProvincesTheMapLacks)
{
  MapTestAccess::SetPressureZones(*m_Map, {}, {{1, 30}});
  SetPressure({2, 3, 4, 5, 6, 7}, 950000);
  m_Manager->ReadFile(*MakeReader("cooldowns = { 0 } zone_directions = { 1.000 }\n"));
  // Four updates take the front through its second move, so the save holds a turned direction and
  // a changed rotation, not the values of a birth.
  for (int32_t hour = 0; hour < 4; ++hour)
    m_Manager->Update(Provinces());
  ASSERT_EQ(m_Manager->GetFronts().size(), 1u);
  for (const bool binary : {false, true})
  {
    const std::string saved = WrittenMembers(*m_Manager, binary);
    MemoryWriter out(binary);
    m_Manager->WriteMembers(out.Writer());
    {
      // This manager marks the same provinces as m_Manager, and its end clears those marks. The
      // scope must close before m_Manager marks again, or the next round would be written from
      // disturbed marks.
      CWeatherManager read;
      read.ReadFile(*MakeReader(out.Bytes(), binary));
      read.MarkFrontProvinces();
      EXPECT_EQ(WrittenMembers(read, binary), saved) << binary;
    }
    m_Manager->MarkFrontProvinces();
  }
  const std::string text = WrittenMembers(*m_Manager);
  EXPECT_NE(text.find("cooldowns="), std::string::npos) << text;
  EXPECT_NE(text.find("zone_directions="), std::string::npos) << text;

  RecordingLog log{LOG_ERROR};
  CWeatherManager read;
  // An unknown id costs one logged error naming it; the ids around it are kept in their order.
  read.ReadFile(*MakeReader("front = { direction = 0.5 home = 1 provinces = { 2 999999 3 } }\n"));
  ASSERT_EQ(read.GetFronts().size(), 1u);
  EXPECT_EQ(Covered(*read.GetFronts().front()), (std::vector<int32_t>{2, 3}));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("999999"), std::string::npos);
  read.MarkFrontProvinces();
  EXPECT_EQ(Marked(read.GetFronts().front().get()), (std::vector<int32_t>{2, 3}));
  read.Clear();
  EXPECT_EQ(Marked(nullptr).size(), static_cast<size_t>(PROVINCES - 1)) << "a front's end clears its marks";
}

TEST_F(WeatherFrontTest, TheConsolesWeatherTestRunsItsRounds)
{
  MapTestAccess::SetPressureZones(*m_Map, {1}, {{3, 30}});
  // No save was read here, yet the cooldowns end up with one entry, matching the one low zone.
  EXPECT_STREQ(RunWeatherTest(*m_Manager, Provinces(), 5), "Weather test run.");
  EXPECT_EQ(m_Manager->GetCooldowns().size(), 1u);
  EXPECT_EQ(Text(Weather(1).GetPressure()), "1050.000");
}

TEST_F(WeatherFrontTest, ALoadMarksTheProvincesAsTheSavedHourLeftThem)
{
  // Two fronts over province 3: the later one left it unmarked as it moved on, and 5 lost its mark to none.
  m_Manager->ReadFile(*MakeReader("front = { home = 1 speed = 2 provinces = { 2 3 } }\n"
                                  "front = { home = 4 speed = 2 provinces = { 3 4 5 } }\n"));
  m_Manager->MarkFrontProvinces();
  const CWeatherFront* first = m_Manager->GetFronts()[0].get();
  const CWeatherFront* second = m_Manager->GetFronts()[1].get();
  // Both fronts list province 3, so their lists cannot tell whose mark it bears. After these
  // changes the first front marks 2 and 3, the second only 4, and 5 is free although the second
  // covers it.
  Province(3).SetWeatherFront(const_cast<CWeatherFront*>(first));
  Province(5).SetWeatherFront(nullptr);
  const std::vector<int32_t> marks[] = {Marked(first), Marked(second), Marked(nullptr)};
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    m_Manager->WriteMembers(out.Writer());
    CWeatherManager read;
    read.ReadFile(*MakeReader(out.Bytes(), binary));
    // Wiping the marks ensures that those compared below come from the manager just read.
    for (int32_t id = 1; id < PROVINCES; ++id)
      Province(id).SetWeatherFront(nullptr);
    read.MarkFrontProvinces();
    EXPECT_EQ(Marked(read.GetFronts()[0].get()), marks[0]) << binary;
    EXPECT_EQ(Marked(read.GetFronts()[1].get()), marks[1]) << binary;
    EXPECT_EQ(Marked(nullptr), marks[2]) << binary;
    // The read manager gives up its marks first; then the marks of m_Manager are rebuilt with the
    // same two exceptions, since the next round's save and the check after the loop depend on
    // them.
    read.Clear();
    m_Manager->MarkFrontProvinces();
    Province(3).SetWeatherFront(const_cast<CWeatherFront*>(first));
    Province(5).SetWeatherFront(nullptr);
  }
  EXPECT_NE(WrittenMembers(*m_Manager).find("left="), std::string::npos);
}
