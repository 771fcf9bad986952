// What the player sees and does with the outliner, drawn on OpenGL with the clicks taken from SDL's queue: the top
// bar's button opens the panel over the map with the player's battles and units; a click on an army's row selects
// it and centres the map on it, its expand button unfolds it, a click on a battle's row opens the battle's view.
#include "combat/combatant.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "map/selectable.h"
#include "screens/combat/combatview.h"
#include "source/screens/outliner/outlinerfixture.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

namespace
{
class OutlinerGLTest : public SdlClickTest<OutlinerTest>
{
protected:
  // The row's own button, where the player clicks it.
  CPoint<int32_t> RowButton(const COutLinerMember& row) const
  {
    const CButton* button = row.GetWindow() != nullptr ? row.GetWindow()->GetButton("outliner_standard") : nullptr;
    EXPECT_NE(button, nullptr);
    return button != nullptr ? CentreOf(*button) : CPoint<int32_t>{-1, -1};
  }
  void MouseAway()
  {
    Mouse().SetPosition({500, 740});
    ASSERT_TRUE(m_Application->RunPass());
  }
};
} // namespace

TEST_F(OutlinerGLTest, TheTopBarOpensThePanelWhoseRowsSelectTheArmyAndOpenTheBattle)
{
  Launch({1, 4, 5, 6});
  CCombat* battle = Start(DUNMERE, CCombat::KIND_LAND, Named("EGT", "Eastgater 1 Rifles"), First("DUN", &CUnit::IsArmy));
  ASSERT_NE(battle, nullptr);
  ASSERT_NE(Panel(), nullptr);
  ASSERT_FALSE(Panel()->IsVisible());
  CButton* button = Screen().GetTopBar()->GetWindow()->GetButton("topbar_outlinerbutton");
  ASSERT_NE(button, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
  ASSERT_TRUE(Panel()->IsVisible());
  // The next frame's refresh lists the groups.
  ASSERT_NO_FATAL_FAILURE(MouseAway());
  ASSERT_EQ(Panel()->GetGroup(outliner::GROUP_LAND_COMBAT).GetMembers().size(), 1u);
  ASSERT_EQ(Panel()->GetGroup(outliner::GROUP_ARMIES).GetMembers().size(), 1u);
  ASSERT_EQ(Panel()->GetGroup(outliner::GROUP_NAVIES).GetMembers().size(), 1u);
  ASSERT_EQ(Panel()->GetGroup(outliner::GROUP_AIR_UNITS).GetMembers().size(), 1u);
  ExpectGoldenImage("screens/outliner_open.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The army's row: the theatre selected alone and the map centred on its province.
  const auto* army = dynamic_cast<const CArmyMember*>(Panel()->GetGroup(outliner::GROUP_ARMIES).GetMembers()[0]);
  ASSERT_NE(army, nullptr);
  CUnit* theatre = army->GetUnit();
  ASSERT_NE(theatre, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(RowButton(*army)));
  EXPECT_TRUE(Screen().IsSelected(theatre));
  EXPECT_EQ(Screen().GetSelectionCount(), 1);
  EXPECT_EQ(Screen().GetCenteredProvince(), theatre->GetLocation());
  // Its expand button unfolds the theatre: its army follows it at the next frame (its fleet and air group stay in
  // their own groups).
  const CButton* expand = army->GetEntryWindow()->GetButton("expand_button");
  ASSERT_NE(expand, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*expand)));
  EXPECT_TRUE(outliner::IsExpanded(theatre->GetId()));
  ASSERT_NO_FATAL_FAILURE(MouseAway());
  ASSERT_EQ(Panel()->GetGroup(outliner::GROUP_ARMIES).GetMembers().size(), 2u);
  EXPECT_EQ(dynamic_cast<const CArmyMember*>(Panel()->GetGroup(outliner::GROUP_ARMIES).GetMembers()[1])->GetUnit(),
            Named("EGT", "Eastgater 1 Army"));

  // The battle's row: the battle selected, its view open.
  const COutLinerMember* row = Panel()->GetGroup(outliner::GROUP_LAND_COMBAT).GetMembers()[0];
  ASSERT_NO_FATAL_FAILURE(ClickAt(RowButton(*row)));
  ASSERT_NE(Screen().GetCombatView(), nullptr);
  EXPECT_EQ(Screen().GetCombatView()->GetCombat(), battle);
  EXPECT_EQ(Screen().GetCenteredProvince(), State().GetProvince(DUNMERE));

  // The button closes the panel again.
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
  EXPECT_FALSE(Panel()->IsVisible());
}
