// Battles on the running in-game screen's map: a division of the player's, ordered into an enemy's province by a
// posted move command, attacks the army there; the battle makes its status objects under that province's object
// while their object types exist and shows the enemy's counter while it is fought. And the counters a game shows
// come back the same after a save and a load. The sample battle, run hour by hour, is decided by organisation.
#include "combat/battledisplay.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "commands/unitcommands.h"
#include "core/numberformat.h"
#include "frontend/frontend.h"
#include "graphics/counter.h"
#include "graphics/mapbattledisplay.h"
#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "graphics/unitcounters.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "net/session.h"
#include "province/province.h"
#include "scene/renderview.h"
#include "source/screens/screenfixture.h"
#include "support/bareidler.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/mapscreenpoint.h"
#include "support/scriptio.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t EASTGATE = 6;
constexpr int32_t DUNMERE = 9;

class BattleDisplayTest : public InGameScreenTest
{
protected:
  // The first division of the owner in the province that has regiments.
  static CUnit* FindArmy(int32_t province, const char* owner)
  {
    for (CUnit* unit : State().GetProvince(province)->GetUnits())
      if (unit->GetUnitKind() == CUnit::KIND_DIVISION && !unit->GetSubUnits().empty() && unit->GetOwner() == Tag(owner))
        return unit;
    return nullptr;
  }
  static bool IsCounterShown(const CUnit& unit)
  {
    CCounterObject* counter = GetTorGraphicalMap()->GetProvinceManager().GetUnitCounters().GetCounter(unit);
    return counter != nullptr && counter->IsVisible();
  }
  // One counter stands for a province's stationary units.
  static bool IsAnyCounterShown(int32_t province)
  {
    for (const CUnit* unit : State().GetProvince(province)->GetUnits())
      if (IsCounterShown(*unit))
        return true;
    return false;
  }

  // Launched from the setup room (with the battle's status object types when asked); Eastgate's first division
  // ordered into Dunmere by the player's posted command and the hours run to its step's last one, when it attacks
  // Dunmere's army there as the fight picking makes battles; the battle's first status shown.
  void StartTheBattle(bool statusTypes)
  {
    m_Screen = &LaunchFromTheSetupRoom();
    if (statusTypes)
      GetTorGraphics()->ReadFile(*MakeReader("objectTypes = { CounterType = { name = \"combat_status\" } "
                                             "CounterType = { name = \"combat_status_close\" } }\n",
                                             false, "battle.gfx"));
    ASSERT_TRUE(m_Application->RunPass());
    m_Division = FindArmy(EASTGATE, "EGT");
    m_Defender = FindArmy(DUNMERE, "DUN");
    ASSERT_NE(m_Division, nullptr);
    ASSERT_NE(m_Defender, nullptr);
    ASSERT_FALSE(IsAnyCounterShown(DUNMERE)) << "the enemy's armies are hidden by the fog of war";
    auto move = std::make_unique<CMoveCommand>(m_Division, DUNMERE, true, false, false);
    ASSERT_TRUE(m_Application->GetSession()->PostCommand(std::move(move)));
    ASSERT_TRUE(m_Application->RunPass());
    ASSERT_EQ(m_Division->GetPath(), std::vector<int32_t>{DUNMERE});
    // The step's last hour, before the division steps in.
    for (int hour = 0; hour < 24 * 10 && m_Division->GetProgressPercent() < 90; ++hour)
      State().HourlyTick(std::vector<int32_t>(State().GetChecksums().begin(), State().GetChecksums().end()));
    ASSERT_EQ(m_Division->GetLocation()->GetId(), EASTGATE);
    // What the hours logged is not the battle's: the player's divisions attached to a new headquarters report it on
    // a map without a text type.
    m_ErrorsBefore = Logged(LOG_ERROR).size();
    m_Battle = State().GetCombatManager().CreateCombat(State().GetProvince(DUNMERE), CCombat::KIND_LAND, m_Division,
                                                       m_Defender);
    ASSERT_NE(m_Battle, nullptr);
    ASSERT_TRUE(m_Division->GetCombats().Contains(m_Battle));
    ASSERT_TRUE(m_Battle->GetDefender()->GetUnits().Contains(m_Defender));
    m_Battle->UpdateStatusWindow();
    ASSERT_TRUE(m_Application->RunPass());
  }

  CInGameScreen* m_Screen = nullptr;
  CUnit* m_Division = nullptr;
  CUnit* m_Defender = nullptr;
  CCombat* m_Battle = nullptr;
  size_t m_ErrorsBefore = 0;
};
} // namespace

TEST_F(BattleDisplayTest, TheBattleShowsItsStatusObjectsUnderItsProvinceAndTheEnemysCounter)
{
  ASSERT_NO_FATAL_FAILURE(StartTheBattle(true));
  CTorGraphicalMap* map = GetTorGraphicalMap();
  EXPECT_EQ(CBattleDisplay::GetActive(), &map->GetBattleDisplay());
  EXPECT_TRUE(IsAnyCounterShown(DUNMERE)) << "fought by the player's country";
  EXPECT_TRUE(IsCounterShown(*m_Division)) << "on its way in";

  const auto* window = dynamic_cast<const CMapBattleObject*>(m_Battle->GetStatusWindow());
  const auto* close = dynamic_cast<const CMapBattleObject*>(m_Battle->GetStatusClose());
  ASSERT_NE(window, nullptr);
  ASSERT_NE(close, nullptr);
  const C3dObject& province = map->GetProvinceObject(DUNMERE)->GetProvinceObject();
  const CFixedPoint share = m_Battle->GetAttackerShare();
  for (const CMapBattleObject* object : {window, close})
  {
    ASSERT_NE(object->GetObject(), nullptr);
    EXPECT_EQ(object->GetObject()->GetParent(), &province);
    EXPECT_TRUE(object->GetObject()->IsVisible());
    EXPECT_EQ(object->GetObject()->GetOwner(), &map->GetLayer(CMapBattleDisplay::ICON_LAYER));
    EXPECT_EQ(object->GetText(), FormatFixedPoint(share * CFixedPoint(100), 0));
    // The player attacks: the frame grows as the attackers' share falls.
    EXPECT_EQ(object->GetFrame(), share > CFixedPoint::FromRaw(660) ? 0 : share > CFixedPoint::FromRaw(330) ? 1 : 2);
  }
  EXPECT_EQ(map->GetBattleDisplay().GetObjectCount(), 2u);

  m_Application->SetIdler(new CBareIdler);
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(CBattleDisplay::GetActive(), nullptr) << "no display after the screen stopped";
}

TEST_F(BattleDisplayTest, WithoutTheStatusTypesTheBattleMakesNoObjectsAndReportsNothing)
{
  ASSERT_NO_FATAL_FAILURE(StartTheBattle(false));
  EXPECT_EQ(m_Battle->GetStatusWindow(), nullptr);
  EXPECT_EQ(m_Battle->GetStatusClose(), nullptr);
  const std::vector<std::string> errors = Logged(LOG_ERROR);
  EXPECT_EQ(std::vector<std::string>(errors.begin() + static_cast<std::ptrdiff_t>(m_ErrorsBefore), errors.end()),
            std::vector<std::string>{});
  EXPECT_TRUE(IsAnyCounterShown(DUNMERE));
}

namespace
{
// A division found by its name: a wiped-out one leaves no unit to hold.
const CUnit* FindNamed(const std::vector<CProvince*>& provinces, const CString& name)
{
  for (const CProvince* province : provinces)
    if (province != nullptr)
      for (const CUnit* unit : province->GetUnits())
        if (unit->GetUnitKind() == CUnit::KIND_DIVISION && unit->GetName() == name)
          return unit;
  return nullptr;
}

struct SSideState
{
  CFixedPoint manpower;
  CFixedPoint organisation;
};

SSideState StateOf(const CUnit* unit)
{
  SSideState side;
  if (unit != nullptr)
    for (const auto& sub : unit->GetSubUnits())
      side.manpower = side.manpower + sub->GetManpowerStrength();
  if (unit != nullptr && !unit->GetSubUnits().empty())
    side.organisation = unit->GetAverageOrganisation();
  return side;
}
} // namespace

TEST_F(BattleDisplayTest, TheSampleBattleLastsManyHoursAndEndsWhenTheLoserFallsBackByOrganisationWithMostOfItsMen)
{
  ASSERT_NO_FATAL_FAILURE(StartTheBattle(false));
  const CString names[2] = {m_Division->GetName(), m_Defender->GetName()};
  const SSideState start[2] = {StateOf(m_Division), StateOf(m_Defender)};
  int32_t hours = 0;
  const auto fighting = [&]
  {
    for (const CString& name : names)
      if (const CUnit* unit = FindNamed(State().GetProvinces(), name); unit == nullptr || !unit->IsInCombat())
        return false;
    return true;
  };
  for (; hours < 24 * 20 && fighting(); ++hours)
  {
    State().HourlyTick(std::vector<int32_t>(State().GetChecksums().begin(), State().GetChecksums().end()));
    if (hours < 24)
      for (const CString& name : names)
        EXPECT_GT(StateOf(FindNamed(State().GetProvinces(), name)).manpower, CFixedPoint()) << name << " hour " << hours;
  }
  ASSERT_LT(hours, 24 * 20) << "the battle ends";
  EXPECT_GT(hours, 6) << "decided over many hours, not by the first volleys";
  int32_t losers = 0;
  for (int32_t side = 0; side < 2; ++side)
  {
    const CUnit* unit = FindNamed(State().GetProvinces(), names[side]);
    ASSERT_NE(unit, nullptr) << names[side] << " is not wiped out";
    if (!unit->IsRetreating())
      continue;
    ++losers;
    const SSideState end = StateOf(unit);
    EXPECT_LT(end.organisation, CFixedPoint::One()) << names[side] << " falls back broken";
    EXPECT_GT(end.manpower, start[side].manpower / CFixedPoint(2)) << names[side] << " keeps most of its men";
  }
  EXPECT_EQ(losers, 1);
}

namespace
{
// Drawn by the real controllers on the OpenGL back end (Mesa under EGL).
class BattleDisplayGLTest : public BattleDisplayTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(BattleDisplayTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(DrawWithOpenGL());
    CopyDrawingData();
  }
  void LookAt(int32_t province)
  {
    const CPoint<int32_t> at = State().GetProvince(province)->GetTemplate()->GetUnitPosition();
    m_Screen->GetMapCamera()->SetHeight(60.0f);
    m_Screen->GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
    Mouse().SetPosition({512, 384});
    ASSERT_TRUE(m_Application->RunPass());
    ASSERT_TRUE(m_Application->RunPass());
  }
};
} // namespace

TEST_F(BattleDisplayGLTest, ALoadedGameShowsTheCountersOfTheGameItWasSavedFrom)
{
  m_Screen = &LaunchFromTheSetupRoom();
  ASSERT_NO_FATAL_FAILURE(LookAt(EASTGATE));
  ExpectGoldenImage("screens/counters_saved.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The world set up afresh under the running screen and the save loaded: the counters are made again from the
  // loaded units.
  LoadTheGameAsSaved();
  ASSERT_NO_FATAL_FAILURE(LookAt(EASTGATE));
  ExpectGoldenImage("screens/counters_saved.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

TEST_F(BattleDisplayGLTest, APickOnTheBattlesStatusWindowGivesTheBattleAndItsProvince)
{
  ASSERT_NO_FATAL_FAILURE(StartTheBattle(true));
  ASSERT_NO_FATAL_FAILURE(LookAt(DUNMERE));
  const auto* window = dynamic_cast<const CMapBattleObject*>(m_Battle->GetStatusWindow());
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->GetObject(), nullptr);
  ASSERT_TRUE(window->GetObject()->IsVisible());
  // The window's middle on the screen.
  const SMapScreenPoint point = ProjectToScreen(*m_Screen->GetRenderView(), window->GetObject()->GetWorldMatrix());
  const float x = point.x;
  const float y = point.y;

  CSelection none;
  bool hit = false;
  int32_t province = 0;
  EXPECT_EQ(GetTorGraphicalMap()->PickUnit(x, y, none, hit, province), m_Battle);
  EXPECT_TRUE(hit);
  EXPECT_EQ(province, DUNMERE);

  // From above 500 a battle is not picked.
  m_Screen->GetMapCamera()->SetHeight(600.0f);
  ASSERT_TRUE(m_Application->RunPass());
  const CSelectable* far = GetTorGraphicalMap()->PickUnit(x, y, none, hit, province);
  EXPECT_NE(far, m_Battle);
}
