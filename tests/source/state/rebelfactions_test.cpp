/*
 * Drives the rebel type database and the creation of factions on a small map, without playing any
 * days. The fixture splits owner and controller on province 4, which lets a test tell for which of
 * the two a faction rises. Rebel types come from script text handed to LoadTypes, so a test loads
 * its types first and then asks for a choice or creates a faction. The factions enter the global
 * game state's list while the fixture keeps ownership of them, which ties the teardown to a fixed
 * order.
 */
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"

#include "country/country.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// The sample world with the west owning 1 to 5, its Lakeside (4) held by the east.
class RebelFactionsTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    State().SetCountries(*CCountryDataBase::GetInstance());
    Give(m_West, {1, 2, 3, 4, 5});
    Province(4).SetController(m_East);
  }

  void TearDown() override
  {
    // The list is emptied while the factions it points to still live; they are destroyed next, and
    // the types they point to go after them.
    State().GetRebelFactions().RemoveAll();
    m_Made.clear();
    Types().Clear();
    ResetIdCounters();
    SampleWorldTest::TearDown();
  }

  static CRebelTypeDataBase& Types() { return *CRebelTypeDataBase::GetInstance(); }
  static void LoadTypes(const std::string& text) { Types().Load(*MakeReader(text, false, "rebel_types.txt")); }
  CRebelFaction* Create(int32_t province, const char* type, int32_t size)
  {
    // The result is owned by m_Made until TearDown. A null result is stored without harm and
    // returned, and the tests assert on it before use.
    CRebelFaction* faction = State().CreateRebelFaction(&Province(province), Types().GetRebelType(type), size, CString());
    m_Made.emplace_back(faction);
    return faction;
  }

  CCountryTag m_West;
  CCountryTag m_East;
  std::vector<std::unique_ptr<CRebelFaction>> m_Made;
};

TEST_F(RebelFactionsTest, TheTypeWithTheLargestSpawnChanceRisesAndAnIndependenceTypeOnlyWhereItFindsACountry)
{
  LoadTypes("nationalists = { independence = yes spawn_chance = { days = 50 } }\n"
            "royalists = { spawn_chance = { days = 5 } }\n"
            "anarchists = { spawn_chance = { days = 5 } }\n"
            "mutineers = { independence = none }\n");
  ASSERT_EQ(Types().GetCount(), 4);
  EXPECT_TRUE(Types().GetRebelType("nationalists")->HasIndependence());
  EXPECT_FALSE(Types().GetRebelType("mutineers")->HasIndependence());
  // The nationalists find no country to free, so the first of the tie rises.
  EXPECT_EQ(Types().SelectRebelType(Province(2)), Types().GetRebelType("royalists"));
  // A load replaces the types of the one before. The larger chance stands second here, 10 after 5,
  // so a choice of simply the first type in the text would fail.
  LoadTypes("royalists = { spawn_chance = { days = 5 } }\nworkers = { spawn_chance = { days = 10 } }\n");
  EXPECT_EQ(Types().SelectRebelType(Province(2)), Types().GetRebelType("workers")) << "the largest";

  LoadTypes("mutineers = { }\nnationalists = { independence = yes spawn_chance = { days = 50 } }\n");
  EXPECT_EQ(Types().SelectRebelType(Province(2)), nullptr) << "none above 0";
  LoadTypes("");
  EXPECT_EQ(Types().SelectRebelType(Province(2)), nullptr) << "no types";
}

TEST_F(RebelFactionsTest, ATypeWhoseConditionIsUnknownIsReportedWhenItIsRead)
{
  // Recording starts before the load, since the report is expected from the reading and not from a
  // later evaluation of the condition.
  RecordingLog log;
  LoadTypes("dreamers = { spawn_chance = { days = 5 modifier = { factor = 2 no_such_condition = yes } } }\n");
  bool reported = false;
  for (const std::string& text : log.TrimmedTexts())
    reported = reported || text.find("Unknown trigger-type") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(RebelFactionsTest, AFactionRisesForTheControllerLastInTheListAndAnUnfitIndependenceTypeGivesWayToTheChosen)
{
  // Royalists are the one type here with a chance above 0, so a new choice in place of the
  // nationalists can give nothing else.
  LoadTypes("nationalists = { independence = yes }\nroyalists = { spawn_chance = { days = 5 } }\n"
            "mutineers = { }\n");
  CRebelFaction* first = Create(2, "mutineers", 2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetType(), Types().GetRebelType("mutineers")) << "no independence: taken as given";

  // The first faction was made before the setting and the recorder, so the exact comparison at the
  // end holds the second faction's line alone.
  ScopedLogSettings settings("revolt_log = yes");
  RecordingLog log({LOG_REVOLT_RANDOM});
  CRebelFaction* second = Create(4, "nationalists", 3);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetType(), Types().GetRebelType("royalists"));
  EXPECT_EQ(second->GetCountry(), m_East) << "the controller, not the owner";
  EXPECT_EQ(second->GetHomeProvinceId(), 4);
  EXPECT_EQ(second->GetId().GetNumber(), first->GetId().GetNumber() + 1);
  EXPECT_EQ(State().GetRebelFactions().GetTailData(), second);
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"CGameState::CreateRebelFaction " +
                                                         std::to_string(second->GetId().GetNumber()) + " " +
                                                         Province(4).GetName().GetCharPtr() + " royalists 3"});
}
} // namespace
