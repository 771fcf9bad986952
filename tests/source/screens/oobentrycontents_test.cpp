// The contents of an order-of-battle row on the sample world: what each unit kind shows and hides, the army's
// standing flags, a theatre's objectives held, the nuclear icon's frame, a division's combat values and a
// dragged sub-unit's ghost; one window rebound from kind to kind shows only the new kind's elements.
#include "screens/oob/oobentrycontents.h"

#include "commands/unitordercommands.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "province/province.h"
#include "source/screens/screenfixture.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
class OOBEntryContentsTest : public InGameScreenTest
{
protected:
  void SetUp() override
  {
    InGameScreenTest::SetUp();
    m_Screen = &LaunchFromTheSetupRoom();
    // The contents stand in a browser row's window.
    CFixedWindow* row = m_Screen->GetGui()->CreateWindow("oob_unit_entry");
    ASSERT_NE(row, nullptr);
    m_Window = row->GetWindow(oob::ENTRY_TEMPLATE);
    ASSERT_NE(m_Window, nullptr);
    row->Show();
    m_Window->Show();
  }
  CUnit* OfKind(CUnit::EKind kind) const
  {
    for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
      if (unit != nullptr && unit->GetUnitKind() == kind)
        return unit;
    return nullptr;
  }
  bool Shown(const char* name) const
  {
    if (const CGuiObject* box = m_Window->GetCheckBox(name))
      return box->IsVisible();
    if (const CGuiObject* icon = m_Window->GetIcon(name))
      return icon->IsVisible();
    const CGuiObject* text = m_Window->GetInstantTextBox(name);
    return text != nullptr && text->IsVisible();
  }
  int32_t FrameOf(const char* name) const
  {
    const CGuiObject* icon = m_Window->GetIcon(name);
    return icon != nullptr ? icon->GetFrame() : -1;
  }
  bool Ticked(const char* name) const { return dynamic_cast<const CCheckBox*>(m_Window->GetCheckBox(name))->IsChecked(); }
  std::string Text(const char* name) const { return m_Window->GetInstantTextBox(name)->GetText().GetString(); }

  CInGameScreen* m_Screen = nullptr;
  CFixedWindow* m_Window = nullptr;
};
} // namespace

// One window filled in turn with a unit of each kind: the flags for the army alone, the combat values for the
// division alone, the mission for the navy and air group, the supply icons for all but the army, the objectives
// and AI box for the theatre, and the counter's size by the kind.
TEST_F(OOBEntryContentsTest, EachKindShowsItsOwnElementsAndARowReboundHidesTheOldKinds)
{
  struct SCase
  {
    CUnit::EKind kind;
    bool flags;
    bool stats;
    bool supplies;
    bool stores;
    bool ai;
    int32_t counterFrame;
  };
  const std::vector<SCase> cases = {
      {CUnit::KIND_DIVISION, false, true, true, false, false, -1},
      {CUnit::KIND_ARMY, true, false, false, false, false, 4},
      {CUnit::KIND_THEATRE, false, false, true, false, true, 6},
      {CUnit::KIND_NAVY, false, false, true, true, false, 2},
      {CUnit::KIND_AIR, false, false, true, false, false, 1},
      {CUnit::KIND_DIVISION, false, true, true, false, false, -1},
  };
  for (const SCase& test : cases)
  {
    CUnit* unit = OfKind(test.kind);
    ASSERT_NE(unit, nullptr) << test.kind;
    SCOPED_TRACE(unit->GetName().GetString());
    oob::FillOOBUnitEntryWindow(m_Window, *unit);
    EXPECT_EQ(Text("unit_name"), "\xA7" "F" + unit->GetName().GetString());
    for (const char* box : {"prio_checkbox", "reinf_checkbox", "upgrade_checkbox", "walhalla_checkbox", "scorched_earth"})
      EXPECT_EQ(Shown(box), test.flags) << box;
    for (const char* stat : {"stat_sa", "stat_ha", "stat_aa", "stat_def", "stat_tg", "stat_ad", "stat_sup"})
      EXPECT_EQ(Shown(stat), test.stats) << stat;
    EXPECT_EQ(Shown("ammo_icon"), test.supplies);
    EXPECT_EQ(Shown("fuel_icon"), test.supplies);
    EXPECT_EQ(Shown("ammostore1_icon"), test.stores);
    EXPECT_EQ(Shown("ai_chkbox"), test.ai);
    const bool mission = (test.kind == CUnit::KIND_NAVY || test.kind == CUnit::KIND_AIR) && unit->GetOrder() != nullptr;
    EXPECT_EQ(Shown("order_box"), mission);
    if (mission)
      EXPECT_EQ(Text("order_box"), unit->GetOrder()->GetName().GetString());
    const int32_t counter = test.counterFrame > 0 ? test.counterFrame : (unit->GetSubUnits().size() > 1 ? 2 : 1);
    EXPECT_EQ(FrameOf("counter_size"), counter);
    EXPECT_TRUE(Shown("counter_type"));
    EXPECT_GE(FrameOf("eqp_bar"), FrameOf("man_bar")) << "the equipment bar stacks on the manpower bar";
  }
  // The division's values are its aggregate's, whole numbers.
  const CUnit* division = OfKind(CUnit::KIND_DIVISION);
  const auto whole = [](CFixedPoint value) { return std::to_string(std::llround(value.GetRaw() / 1000.0)); };
  EXPECT_EQ(Text("stat_sa"), whole(division->GetAggregateType().GetSoftAttack()));
  EXPECT_EQ(Text("stat_def"), whole(division->GetAggregateType().GetDefensiveness()));
  EXPECT_EQ(Text("stat_sup"), whole(division->GetAggregateType().GetSuppression()));
}

// The army's boxes follow its standing flags, set without telling anyone; its whole branch carries them.
TEST_F(OOBEntryContentsTest, AnArmysBoxesFollowItsStandingFlags)
{
  CUnit* army = OfKind(CUnit::KIND_ARMY);
  ASSERT_NE(army, nullptr);
  const std::vector<std::pair<EUnitFlag, const char*>> flags = {
      {UNIT_FLAG_PRIORITIZED, "prio_checkbox"}, {UNIT_FLAG_REINFORCE, "reinf_checkbox"},
      {UNIT_FLAG_UPGRADE, "upgrade_checkbox"}, {UNIT_FLAG_VICTORY_OR_WALHALLA, "walhalla_checkbox"},
      {UNIT_FLAG_SCORCHED_EARTH, "scorched_earth"}};
  for (const auto& [flag, box] : flags)
  {
    SCOPED_TRACE(box);
    for (const bool on : {true, false})
    {
      SetOnBranch(*army, flag, on);
      oob::UpdateOOBEntryDetails(m_Window, *army);
      EXPECT_EQ(Ticked(box), on);
    }
  }
}

// A theatre's plan of four objectives, three of them held by its country, shows 75; without objectives the bar
// has no value; without an agent the AI box is clear.
TEST_F(OOBEntryContentsTest, ATheatreShowsTheShareOfItsObjectivesItsCountryHolds)
{
  CUnit* theatre = OfKind(CUnit::KIND_THEATRE);
  ASSERT_NE(theatre, nullptr);
  theatre->GetPlan().SetObjectives({});
  oob::UpdateOOBEntryDetails(m_Window, *theatre);
  EXPECT_EQ(oob::ObjectivesHeldPercent(*theatre), -1);
  EXPECT_EQ(FrameOf("objective_progress"), 0);
  EXPECT_FALSE(Ticked("ai_chkbox")) << "no agent commands the theatre";

  std::vector<int32_t> held;
  for (const int32_t id : Tag("EGT").GetCountry()->GetOwnedProvinces())
    if (held.size() < 3 && State().GetProvince(id)->GetController() == Tag("EGT"))
      held.push_back(id);
  int32_t foreign = 0;
  for (const CProvince* province : State().GetProvinces())
    if (foreign == 0 && province != nullptr && province->GetId() > 0 && province->GetController().IsValid() &&
        province->GetController() != Tag("EGT"))
      foreign = province->GetId();
  ASSERT_EQ(held.size(), 3u);
  ASSERT_NE(foreign, 0);
  std::vector<CObjective> objectives;
  for (const int32_t id : {held[0], foreign, held[1], held[2]})
    objectives.emplace_back(id, 1, true, 0);
  theatre->GetPlan().SetObjectives(objectives);
  oob::UpdateOOBEntryDetails(m_Window, *theatre);
  EXPECT_EQ(oob::ObjectivesHeldPercent(*theatre), 75);
  EXPECT_TRUE(Shown("objective_progress"));
  EXPECT_EQ(FrameOf("objective_progress"), 75);
  objectives.resize(3);
  objectives[2] = CObjective(foreign, 1, true, 0);
  theatre->GetPlan().SetObjectives(objectives);
  EXPECT_EQ(oob::ObjectivesHeldPercent(*theatre), 33) << "1 of 3 rounds down";
}

// The nuclear icon: an air group with a nuclear weapon among its own wings shows frame 1, without one frame 2; a
// row rebound from a division, which hides it, shows it again.
TEST_F(OOBEntryContentsTest, TheNuclearIconTellsWhetherTheUnitsOwnSubUnitsCarryTheWeapon)
{
  CUnit* air = OfKind(CUnit::KIND_AIR);
  CUnit* division = OfKind(CUnit::KIND_DIVISION);
  ASSERT_NE(air, nullptr);
  ASSERT_NE(division, nullptr);
  oob::UpdateOOBEntryDetails(m_Window, *division);
  EXPECT_FALSE(Shown("nuke_icon"));
  oob::UpdateOOBEntryDetails(m_Window, *air);
  EXPECT_TRUE(Shown("nuke_icon"));
  EXPECT_EQ(FrameOf("nuke_icon"), 2);
  std::unique_ptr<CSubUnit> missile = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("slbm_complex"));
  missile->RegisterId(NewUnitId());
  air->AddSubUnit(std::move(missile));
  oob::UpdateOOBEntryDetails(m_Window, *air);
  EXPECT_EQ(FrameOf("nuke_icon"), 1);
}

// A dragged sub-unit's ghost: its name and its type's counter at size frame 1.
TEST_F(OOBEntryContentsTest, ADraggedSubUnitShowsItsNameAndCounter)
{
  const CUnit* division = OfKind(CUnit::KIND_DIVISION);
  ASSERT_NE(division, nullptr);
  ASSERT_FALSE(division->GetSubUnits().empty());
  const CSubUnit& brigade = *division->GetSubUnits().front();
  m_Window->GetIcon("counter_size")->SetFrame(5);
  oob::FillOOBSubUnitEntryWindow(m_Window, brigade);
  EXPECT_EQ(Text("unit_name"), "\xA7" "F" + brigade.GetName().GetString());
  EXPECT_EQ(FrameOf("counter_size"), 1);
  EXPECT_TRUE(Shown("counter_type"));
}
