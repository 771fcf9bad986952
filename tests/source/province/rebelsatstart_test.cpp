// A history's revolt when a game starts: the size raised, the risk taken, the faction found or made and the
// province it takes; the sample game started in a year of revolts, saved and loaded.
#include "province/rebelsatstart.h"

#include "country/country.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// The west owns 1 to 3; the rebels are a country of the world.
class RebelsAtStartTest : public SampleWorldTest
{
protected:
  // The countries are put into the game state once both exist, and provinces 1 to 3 then go to the
  // west, so a revolt there rises against the west until a test changes the controller.
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    CModifierDefinition::CreateAll();
    m_West = AddCountry("WES");
    m_Rebels = AddCountry("REB");
    State().SetCountries(*CCountryDataBase::GetInstance());
    Give(m_West, {1, 2, 3});
    Types().Load(*MakeReader("separatists = { }\nroyalists = { }\n", false, "rebel_types.txt"));
  }

  void TearDown() override
  {
    // The factions are deleted here by hand and the list emptied after, so that it keeps no
    // dangling pointers. They go before the rebel types, which they point to.
    for (CRebelFaction* faction : State().GetRebelFactions())
      delete faction;
    State().GetRebelFactions().RemoveAll();
    Types().Clear();
    // New factions and units take ids from shared counters, so these are reset to keep one test's
    // ids from depending on the tests before it.
    ResetIdCounters();
    SampleWorldTest::TearDown();
    CModifierDefinition::DestroyAll();
  }

  static CRebelTypeDataBase& Types() { return *CRebelTypeDataBase::GetInstance(); }

  CCountryTag m_West;
  CCountryTag m_Rebels;
};

// The number raised is the size times the whole part of the manpower, which counts as at least 1:
// 2 x 3 = 6 for a manpower of 3.500, but 2 x 1 = 2 for 0.400. A size of 0 raises none whatever the
// manpower.
TEST_F(RebelsAtStartTest, TheSizeFollowsTheWholeManpowerAndTheRiskComesFromThePartisansWhereNoneIsStored)
{
  struct SCase
  {
    int32_t size;
    CFixedPoint manpower;
    // A stored risk of none is replaced by the province's partisan support of 2.500; one already
    // there, such as 4.000, is kept.
    CFixedPoint storedRisk;
    int32_t raised;
    CFixedPoint risk;
  };
  const CFixedPoint partisans = CFixedPoint::FromRaw(2500);
  const SCase cases[] = {
      {2, CFixedPoint::FromRaw(400), CFixedPoint(), 2, partisans},
      {2, CFixedPoint::FromRaw(3500), CFixedPoint(), 6, partisans},
      {3, CFixedPoint(1), CFixedPoint(4), 3, CFixedPoint(4)},
      {0, CFixedPoint(5), CFixedPoint(), 0, partisans},
  };
  // The lines checked below are written only while the revolt log is on; the setting lasts for
  // this scope.
  const ScopedLogSettings settings("revolt_log = yes");
  for (const SCase& c : cases)
  {
    CProvince& province = Province(2);
    // The same province serves each case, so its modifier is cleared first; otherwise the partisan
    // support would grow from case to case.
    province.GetProvinceModifier().Clear();
    province.GetProvinceModifier().AddValue({partisans, CModifierDefinition::Get(MODIFIER_LOCAL_PARTISAN_SUPPORT)});
    province.SetManpower(c.manpower);
    province.SetRevoltRisk(c.storedRisk, false);
    province.SetRevolt(Types().GetRebelType("separatists"), c.size, CString(), CString());
    // A new recorder for each case means that the last text can only be this case's own.
    RecordingLog log({LOG_REVOLT_RANDOM});
    AdaptRebelsAtStart(province);
    EXPECT_EQ(province.GetBaseRevoltRisk(), c.risk) << c.size << " " << c.manpower.GetRaw();
    const std::string line = "CProvince::AdaptRebelsAtStart WES Separatists " + std::to_string(c.raised);
    ASSERT_FALSE(log.TrimmedTexts().empty());
    EXPECT_EQ(log.TrimmedTexts().back(), line) << "after the new faction's own line";
  }
  EXPECT_EQ(State().GetRebelFactions().GetSize(), 1) << "each later revolt of the type raises the first faction's rebels";

  // No revolt: the risk alone.
  Province(3).SetRevoltRisk(CFixedPoint(), false);
  Province(3).GetProvinceModifier().AddValue({partisans, CModifierDefinition::Get(MODIFIER_LOCAL_PARTISAN_SUPPORT)});
  AdaptRebelsAtStart(Province(3));
  EXPECT_EQ(Province(3).GetBaseRevoltRisk(), partisans);
  EXPECT_EQ(State().GetRebelFactions().GetSize(), 1);
}

TEST_F(RebelsAtStartTest, AnotherTypeMakesItsOwnFactionWhichTakesTheProvinceTheRebelsHold)
{
  // The west still controls the province here, so the separatists' faction rises against the west
  // and does not take the province.
  Province(1).SetRevolt(Types().GetRebelType("separatists"), 1, CString(), CString());
  AdaptRebelsAtStart(Province(1));
  // Handing the province to the rebels before the second revolt is what makes the new faction take
  // it at once.
  Province(1).SetController(m_Rebels);
  Province(1).SetRevolt(Types().GetRebelType("royalists"), 1, CString(), CString());
  AdaptRebelsAtStart(Province(1));
  ASSERT_EQ(State().GetRebelFactions().GetSize(), 2);
  // Factions are appended as they are made, so the head is the separatists' and the tail the
  // royalists'.
  const CRebelFaction* separatists = State().GetRebelFactions().GetHeadData();
  const CRebelFaction* royalists = State().GetRebelFactions().GetTailData();
  EXPECT_EQ(royalists->GetType(), Types().GetRebelType("royalists"));
  EXPECT_TRUE(royalists->HasProvince(1)) << "the rebels hold it";
  EXPECT_FALSE(separatists->HasProvince(1)) << "its province was the west's when it rose";
  // A revolt joins the last faction of its type rising in the province's controller.
  EXPECT_EQ(FindRebelFaction(State(), Province(2), Types().GetRebelType("separatists")), separatists);
  // The type matches, but the separatists rose against the west and province 1 is now controlled
  // by the rebels, so there is no faction to join.
  EXPECT_EQ(FindRebelFaction(State(), Province(1), Types().GetRebelType("separatists")), nullptr)
      << "the rebels control it";
}

class RebelsAtStartGameTest : public HeadlessTest
{
};

// In 1950 the history has every sample province in revolt.
TEST_F(RebelsAtStartGameTest, TheRebelsStandInTheirProvincesOnTheFirstDayAndASaveKeepsThem)
{
  // Log setting and recorder must both stand before the game starts, since the revolts are adapted
  // during the start.
  const ScopedLogSettings settings("revolt_log = yes");
  RecordingLog log({LOG_REVOLT_RANDOM});
  SHeadlessGameOptions options;
  options.startDate = CTorDate::FromText("1950.1.2.0");
  CHeadlessGame& game = Start(std::move(options));
  CCurrentGameState& state = game.GetGameState();
  const CCountryTag rebels = CCountryTag::Find("REB");
  ASSERT_TRUE(rebels.IsValid());
  CProvince& amberton = *state.GetProvince(3);
  ASSERT_NE(amberton.GetRevoltType(), nullptr);
  const CRebelFaction* faction = FindRebelFaction(state, amberton, amberton.GetRevoltType());
  ASSERT_NE(faction, nullptr);
  bool adapted = false;
  for (const std::string& text : log.TrimmedTexts())
    adapted = adapted || text.starts_with("CProvince::AdaptRebelsAtStart ");
  EXPECT_TRUE(adapted);

  // A unit counts only if it belongs to the rebel country and is also listed by the faction, so an
  // army that was raised but never joined to its faction would fail here.
  bool standing = false;
  for (const CUnit* unit : amberton.GetUnits())
    standing = standing || (unit->GetOwner() == rebels && faction->HasUnit(unit));
  EXPECT_TRUE(standing) << "the faction's army in Amberton " << faction->GetUnits().GetSize() << " "
                        << amberton.GetUnits().GetSize();
  ASSERT_TRUE(game.AdvanceDays(1));

  // Load and save again must give back the same body in both formats. The second round starts from
  // the game that the first one loaded. The bodies are compared inside EXPECT_TRUE, so a failure
  // does not print them whole.
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    EXPECT_TRUE(SaveBody(binary) == saved);
  }
}
} // namespace
