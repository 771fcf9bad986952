// The province entry's per-frame update on the recording back end: which counters of a province's units are
// shown, how the stacks follow the units, and how the periodic work spreads over the entries.
#include "graphics/provincegraphics.h"

#include "core/assert.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "graphics/counter.h"
#include "graphics/torgraphics.h"
#include "graphics/unitcounters.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "state/idcounters.h"
#include "support/countingassertdialog.h"
#include "support/inbattle.h"
#include "support/recordingbackend.h"
#include "support/testfolders.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Provinces, units and entries live in vectors of unique_ptr, so the references that MakeEntry and
// AddDivision hand out stay valid when a vector grows: only the pointers move, not the objects.
class ProvinceGraphicsTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    // A fatal assertion inside MountRoot only returns from MountRoot itself. The wrapper makes
    // SetUp stop as well, before the script is written into a root that isn't there.
    ASSERT_NO_FATAL_FAILURE(MountRoot("provincegraphics_test_"));
    CCountryDataBase& countries = *CCountryDataBase::GetInstance();
    // The country database is one instance shared by the whole process, so it is emptied here as
    // well as in TearDown, and both tags come from a known state.
    countries.Clear();
    m_Player = countries.AddCountry("ABC")->GetCountryTag();
    m_Foreign = countries.AddCountry("DEF")->GetCountryTag();
    m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
    Put("counters.gfx", "objectTypes = { CounterType = { name = \"division_counter\" } "
                       "CounterType = { name = \"army_counter\" } }\n");
    ScriptReader reader(new TextLexer("counters.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
    m_Graphics->LoadAllObjectTypes();
    m_Counters = std::make_unique<CUnitCounters>(m_Graphics.get());
    m_Viewer.player = m_Player;
  }
  void TearDown() override
  {
    // The order runs from users to used: entries hold raw pointers to their provinces, and the
    // counters were built on the graphics. All of it goes by hand because the members' own
    // destructors run only after TearDown, when the countries are cleared and the root is
    // unmounted.
    m_Entries.clear();
    m_Units.clear();
    m_Provinces.clear();
    m_Counters.reset();
    m_Graphics.reset();
    CCountryDataBase::GetInstance()->Clear();
    Unmount();
  }
  CProvinceGraphics& MakeEntry(const CCountryTag& owner)
  {
    // The size is read before the new province is added, so ids start at 1: the first entry gets 0
    // + 1, the thirtieth 29 + 1.
    m_Provinces.push_back(std::make_unique<CProvince>(static_cast<int32_t>(m_Provinces.size()) + 1));
    CProvince& province = *m_Provinces.back();
    province.SetOwner(owner);
    province.SetController(owner);
    auto* object = new CProvinceObject(nullptr, m_Graphics.get(), 0, 0, province.GetId());
    m_Entries.push_back(std::make_unique<CProvinceGraphics>(nullptr, &province, object));
    return *m_Entries.back();
  }
  // A division of the owner standing in the entry's province.
  CUnit& AddDivision(CProvinceGraphics& entry, const CCountryTag& owner, bool moving)
  {
    m_Units.push_back(std::make_unique<CArmy>(owner));
    CUnit& unit = *m_Units.back();
    unit.RegisterId(NewUnitId());
    unit.SetMoving(moving);
    entry.GetProvince()->AddUnit(&unit, false);
    return unit;
  }
  // The viewer is read from the fixture at each call, so a test changes the player's view by
  // setting m_Viewer before updating.
  void Update(CProvinceGraphics& entry) { entry.Update(m_Graphics.get(), nullptr, *m_Counters, m_Viewer, false); }
  // Which of the units' counters are shown.
  std::vector<bool> Shown(const std::vector<CUnit*>& units)
  {
    std::vector<bool> shown;
    for (CUnit* unit : units)
    {
      CCounterObject* counter = m_Counters->GetCounter(*unit);
      // A unit without any counter reads as false, the same as one whose counter is hidden. A test
      // that must tell them apart has to look at the stack too.
      shown.push_back(counter != nullptr && counter->IsVisible());
    }
    return shown;
  }

  // Declared first, so it is constructed before the graphics and destroyed after them. m_Settings
  // likewise precedes m_Graphics, which is given its address.
  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CTorGraphics> m_Graphics;
  std::unique_ptr<CUnitCounters> m_Counters;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  std::vector<std::unique_ptr<CUnit>> m_Units;
  std::vector<std::unique_ptr<CProvinceGraphics>> m_Entries;
  CProvinceGraphics::SViewer m_Viewer;
  CCountryTag m_Player;
  CCountryTag m_Foreign;
};
} // namespace

TEST_F(ProvinceGraphicsTest, OneCounterStandsForTheStationaryStackAndEveryMovingUnitShowsItsOwn)
{
  struct SCase
  {
    const char* what;
    // Both lists are in the order in which the units are added: position i of shown is the
    // expectation for the unit with position i of moving.
    std::vector<bool> moving;
    std::vector<bool> shown;
  };
  // With the first of three moving, it shows its own counter and the second takes over for the two
  // that stand, hence true, true, false. With the second moving, the first still stands for itself
  // and the third.
  const SCase cases[] = {
      {"three stationary", {false, false, false}, {true, false, false}},
      {"two stationary and one moving", {false, true, false}, {true, true, false}},
      {"the top moving on", {true, false, false}, {true, true, false}},
  };
  for (const SCase& row : cases)
  {
    // A new province for each row keeps the units of earlier rows, which stay alive until
    // TearDown, out of this row's stack.
    CProvinceGraphics& entry = MakeEntry(m_Player);
    std::vector<CUnit*> units;
    for (const bool moving : row.moving)
      units.push_back(&AddDivision(entry, m_Player, moving));
    Update(entry);
    EXPECT_EQ(Shown(units), row.shown) << row.what;
    // The stack of divisions holds all three, the last by stack index on top.
    CCounterStack* stack = entry.GetStack(CUnit::KIND_DIVISION);
    // Fatal, because the next check dereferences the stack.
    ASSERT_NE(stack, nullptr) << row.what;
    EXPECT_EQ(stack->GetCounters().size(), 3u) << row.what;
    EXPECT_EQ(entry.GetStack(CUnit::KIND_ARMY), nullptr) << row.what;
  }
}

TEST_F(ProvinceGraphicsTest, AStackWhoseTopIndexPassedItsEndAfterUnitsLeftShowsTheUnitThatStayed)
{
  CProvinceGraphics& entry = MakeEntry(m_Player);
  CUnit& first = AddDivision(entry, m_Player, true);
  CUnit& second = AddDivision(entry, m_Player, true);
  CUnit& third = AddDivision(entry, m_Player, false);
  Update(entry);
  // The top starts at the first unit and is passed on by each moving one, 0 to 1 to 2, where the
  // stationary third unit stops it.
  EXPECT_EQ(entry.GetTopIndex(), 2) << "both moving units passed the top on";
  entry.GetProvince()->RemoveUnit(&first, false);
  entry.GetProvince()->RemoveUnit(&second, false);
  // One unit is left, so 0 is the only index in range while the top still stands at 2. The update
  // has to bring it back, or the remaining division would have no visible counter.
  Update(entry);
  EXPECT_EQ(Shown({&third}), std::vector<bool>{true});
  EXPECT_EQ(entry.GetStack(CUnit::KIND_DIVISION)->GetCounters().size(), 1u) << "the stack emptied as units left";
  EXPECT_TRUE(entry.GetStack(CUnit::KIND_DIVISION)->IsTopCounter(m_Counters->GetCounter(third)));
}

TEST_F(ProvinceGraphicsTest, AForeignUnitShowsOnlyInTheModeOfAllUnitsOrWithoutTheFogOfWar)
{
  struct SCase
  {
    bool fogOfWar;
    int32_t mapMode;
    bool shown;
  };
  // The second and third rows each change one input of the first, so either the map mode or the
  // missing fog is shown to be enough alone.
  for (const SCase& row : {SCase{true, 1, false}, SCase{true, 23, true}, SCase{false, 1, true}})
  {
    CProvinceGraphics& entry = MakeEntry(m_Foreign);
    CUnit& foreign = AddDivision(entry, m_Foreign, false);
    m_Viewer.fogOfWar = row.fogOfWar;
    m_Viewer.mapMode = row.mapMode;
    Update(entry);
    EXPECT_EQ(Shown({&foreign}), std::vector<bool>{row.shown}) << "fog " << row.fogOfWar << ", mode " << row.mapMode;
  }
  // Beside a unit of the player's the province counts as seen.
  m_Viewer.fogOfWar = true;
  m_Viewer.mapMode = 1;
  CProvinceGraphics& shared = MakeEntry(m_Foreign);
  // It moves so that it is due a counter of its own. If it stood still, it could be hidden merely
  // for not being the top of a stack, which would say nothing about the fog.
  CUnit& foreign = AddDivision(shared, m_Foreign, true);
  CUnit& own = AddDivision(shared, m_Player, false);
  Update(shared);
  // The extra parentheses are needed because the preprocessor would split the macro's arguments at
  // the comma inside the braces.
  EXPECT_EQ(Shown({&foreign, &own}), (std::vector<bool>{true, true}));
  EXPECT_EQ(m_Counters->GetDisplayLevel(own), CUnitCounters::FULL_DISPLAY_LEVEL);
}

TEST_F(ProvinceGraphicsTest, AnArmyAboardAFleetHasNoCounterOfItsOwn)
{
  CProvinceGraphics& entry = MakeEntry(m_Player);
  m_Units.push_back(std::make_unique<CNavy>(m_Player));
  CUnit& fleet = *m_Units.back();
  fleet.RegisterId(NewUnitId());
  m_Units.push_back(std::make_unique<CArmy>(m_Player));
  CUnit& carried = *m_Units.back();
  carried.RegisterId(NewUnitId());
  carried.SetTransportingUnit(&fleet);
  // Only the carried army is put in the province, not the fleet, so any division stack found below
  // could come from nothing but the army.
  entry.GetProvince()->AddUnit(&carried, false);
  Update(entry);
  EXPECT_EQ(Shown({&carried}), std::vector<bool>{false});
  EXPECT_EQ(entry.GetStack(CUnit::KIND_DIVISION), nullptr);
  // TearDown destroys both units through m_Units, so the link is cut while the fleet still exists.
  carried.SetTransportingUnit(nullptr);
}

TEST_F(ProvinceGraphicsTest, ThePeriodicWorkOfThirtyEntriesRunsTwoAnUpdateAndEachEntryEveryFifteenth)
{
  for (int32_t i = 0; i < 30; ++i)
    MakeEntry(m_Player);
  // Holds each entry's run count as of the previous update. The difference from the current count
  // is what this update ran, and those differences add up to the 2 expected.
  std::vector<int32_t> runsBefore(30, 0);
  for (int32_t update = 0; update < 15; ++update)
  {
    int32_t ran = 0;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
      Update(*m_Entries[i]);
      ran += m_Entries[i]->GetPeriodicRuns() - runsBefore[i];
      runsBefore[i] = m_Entries[i]->GetPeriodicRuns();
    }
    EXPECT_EQ(ran, 2) << "update " << update;
  }
  // Fifteen updates of two runs make 30, but that total would also fit one entry running twice and
  // another not at all. The check per entry rules this out.
  for (const auto& entry : m_Entries)
    EXPECT_EQ(entry->GetPeriodicRuns(), 1);

  // A province that loses its owner loses its icons at the next update.
  CProvinceGraphics& entry = *m_Entries.front();
  // Checked first so that the null tag at the end is a change caused by losing the owner, not the
  // state the entry started in.
  EXPECT_STRNE(entry.GetLastColourCountry().GetTag(), "---");
  entry.GetProvince()->SetOwner(CCountryTag());
  Update(entry);
  EXPECT_TRUE(entry.GetLastColourCountry().IsNull());
}

TEST_F(ProvinceGraphicsTest, ABattleWithoutAttackerIsReportedOnceAndLeavesAForeignUnitHidden)
{
  CountingAssertDialog dialog;
  SetAssertDialog(&dialog);
  // An assert site reports once until it is reset, so a site that had already fired in an earlier
  // test would otherwise stay silent here.
  ResetAssertSites();
  CProvinceGraphics& entry = MakeEntry(m_Foreign);
  CUnit& foreign = AddDivision(entry, m_Foreign, false);
  // The unit is marked as fighting with no attacker supplied, which is the state the assertion
  // text below complains of.
  SetFighting(foreign, true);
  // Three updates tell the two behaviours apart: a report per frame would leave three texts in the
  // dialog, not one.
  for (int frame = 0; frame < 3; ++frame)
    Update(entry);
  EXPECT_EQ(Shown({&foreign}), std::vector<bool>{false});
  // Fatal, because the next line indexes the first text.
  ASSERT_EQ(dialog.texts.size(), 1u) << "once, not once a frame";
  EXPECT_NE(dialog.texts[0].find("_pAttacker != NULL"), std::string::npos);
  SetFighting(foreign, false);
  SetAssertDialog(nullptr);
  ResetAssertSites();
}
