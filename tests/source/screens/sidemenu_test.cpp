// The side bar's menus: the top bar's view buttons open one at a time over a cleared selection and close their own,
// an open menu is refreshed every frame, and a change of the menus' layout file rebuilds them as they were.
#include "screens/sidemenu/sidemenu.h"

#include "app/reloadregistry.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "screens/topbar.h"
#include "screens/unitpanel/singleunitpanel.h"
#include "source/screens/screenfixture.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class SideMenuTest : public InGameScreenTest
{
protected:
  void Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    ASSERT_TRUE(m_Application->RunPass());
  }
  void Frame() { ASSERT_TRUE(m_Application->RunPass()); }
  std::vector<bool> Open() const
  {
    std::vector<bool> open;
    for (int32_t index = 0; index < CSideMenu::COUNT; ++index)
      open.push_back(m_Screen->GetSideMenu(index) != nullptr && m_Screen->GetSideMenu(index)->IsOpen());
    return open;
  }
  static std::vector<bool> Only(int32_t index)
  {
    std::vector<bool> open(CSideMenu::COUNT, false);
    if (index >= 0)
      open[static_cast<size_t>(index)] = true;
    return open;
  }
  void SelectFirstArmy()
  {
    for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
      if (unit != nullptr && unit->IsArmy())
      {
        m_Screen->Select(unit);
        return;
      }
  }

  CInGameScreen* m_Screen = nullptr;
};

// A menu that counts the frames it is refreshed in.
class CCountingSideMenu : public CSideMenu
{
public:
  explicit CCountingSideMenu(CInGameIdler* controller) : CSideMenu(controller, "sidebar_combat") { Hide(); }
  void Refresh() override { ++refreshed; }
  int32_t refreshed = 0;
};

class SideMenuGLTest : public SdlClickTest<SideMenuTest>
{
protected:
  CPoint<int32_t> ViewButton(const char* name) const
  {
    CButton* button = m_Screen->GetTopBar()->GetWindow()->GetButton(name);
    EXPECT_NE(button, nullptr) << name;
    return button != nullptr ? CentreOf(*button) : CPoint<int32_t>{-1, -1};
  }
};
} // namespace

// The six menus stand closed in the top bar's order. The player's clicks: the army button over a selected army
// clears the selection (the unit panel goes) and opens the army menu in front; the naval button closes it and opens
// the naval one; the naval button again closes it and opens nothing, and the army's selection stays cleared.
TEST_F(SideMenuGLTest, TheTopBarsButtonsOpenOneMenuAtATimeOverAClearedSelection)
{
  Launch();
  EXPECT_EQ(Open(), Only(-1));
  const char* templates[] = {"sidebar_provinces", "sidebar_army", "sidebar_air",
                             "sidebar_naval",     "sidebar_combat", "sidebar_deploy"};
  for (int32_t index = 0; index < CSideMenu::COUNT; ++index)
  {
    ASSERT_NE(m_Screen->GetSideMenu(index), nullptr);
    EXPECT_EQ(m_Screen->GetSideMenu(index)->GetTemplate(), CString(templates[index]));
    EXPECT_NE(m_Screen->GetSideMenu(index)->GetWindow(), nullptr) << templates[index];
  }
  SelectFirstArmy();
  Frame();
  ASSERT_EQ(m_Screen->GetSelection().GetCount(), 1);
  ASSERT_TRUE(m_Screen->GetSingleUnitPanel()->IsVisible());

  ASSERT_NO_FATAL_FAILURE(ClickAt(ViewButton("button_viewarmy")));
  Frame();
  EXPECT_EQ(Open(), Only(CSideMenu::ARMY));
  EXPECT_EQ(m_Screen->GetSelection().GetCount(), 0);
  EXPECT_FALSE(m_Screen->GetSingleUnitPanel()->IsVisible());
  EXPECT_EQ(m_Screen->GetTopBar()->GetWindow()->GetButton("button_viewarmy")->GetFrame(), 2);

  ASSERT_NO_FATAL_FAILURE(ClickAt(ViewButton("button_viewnaval")));
  EXPECT_EQ(Open(), Only(CSideMenu::NAVAL));
  ASSERT_NO_FATAL_FAILURE(ClickAt(ViewButton("button_viewnaval")));
  EXPECT_EQ(Open(), Only(-1));
  EXPECT_EQ(m_Screen->GetTopBar()->GetWindow()->GetButton("button_viewnaval")->GetFrame(), 1);

  // A button with nothing selected and no menu open opens its menu all the same.
  ASSERT_NO_FATAL_FAILURE(ClickAt(ViewButton("button_viewprovinces")));
  EXPECT_EQ(Open(), Only(CSideMenu::PROVINCES));
  EXPECT_FALSE(m_Screen->GetSideMenu(CSideMenu::PROVINCES)->HasTooltipAt(ViewButton("button_viewprovinces")));
}

// Only an open menu is refreshed, once a frame.
TEST_F(SideMenuTest, AnOpenMenuIsRefreshedEveryFrameAndAClosedOneNever)
{
  Launch();
  auto owned = std::make_unique<CCountingSideMenu>(m_Screen);
  CCountingSideMenu& menu = *owned;
  m_Screen->AddSideMenu(std::move(owned));
  Frame();
  EXPECT_EQ(menu.refreshed, 0);
  m_Screen->ToggleSideMenu(CSideMenu::COUNT);
  ASSERT_TRUE(menu.IsOpen());
  Frame();
  Frame();
  EXPECT_EQ(menu.refreshed, 2);
  m_Screen->ToggleSideMenu(CSideMenu::COUNT);
  Frame();
  EXPECT_EQ(menu.refreshed, 2);
}

// A change of the layout file rebuilds every menu's window: the open one stays open, the closed ones closed.
TEST_F(SideMenuTest, AChangedLayoutFileRebuildsTheMenusAsTheyWere)
{
  Launch();
  m_Screen->ToggleSideMenu(CSideMenu::AIR);
  const CString file = m_Screen->GetSideMenu(CSideMenu::AIR)->GetReloadName();
  ASSERT_EQ(file, CString("interface/unitpanel.gui"));
  EXPECT_TRUE(ReloadChangedFile(file));
  Frame();
  EXPECT_NE(m_Screen->GetSideMenu(CSideMenu::AIR)->GetWindow(), nullptr);
  EXPECT_TRUE(m_Screen->GetSideMenu(CSideMenu::AIR)->GetWindow()->IsVisible());
  EXPECT_EQ(Open(), Only(CSideMenu::AIR));
}
