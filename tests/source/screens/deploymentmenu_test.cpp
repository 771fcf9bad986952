// The side bar's deployment queue: like items grouped into a row each, the category filter, moving items between the
// queue and the chosen items by the row's click and its modifier keys, closing, handing the chosen items to the map's
// target picking, and a land unit's tooltip.
#include "screens/sidemenu/deploymentmenu.h"

#include "country/country.h"
#include "economy/building.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "province/province.h"
#include "screens/sidemenu/deploymententry.h"
#include "screens/topbar.h"
#include "source/screens/queueddeployments.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class DeploymentMenuTest : public InGameScreenTest
{
protected:
  void Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    ASSERT_TRUE(m_Application->RunPass());
  }
  void Frame() { ASSERT_TRUE(m_Application->RunPass()); }
  CCountry& Player() const { return *m_Screen->GetPlayerTag().GetCountry(); }
  CSideMenuDeploy& Menu() const { return *dynamic_cast<CSideMenuDeploy*>(m_Screen->GetSideMenu(CSideMenu::DEPLOYMENT)); }
  CUnitDeployment& QueueDivision(const char* name, std::vector<const char*> brigades)
  {
    return ::QueueDivision(Player(), name, brigades);
  }
  CBuildingDeployment& QueueBuilding(const char* key) { return ::QueueBuilding(Player(), key); }
  // Each row as "name xcount".
  static std::vector<std::string> Rows(CGuiListbox* list)
  {
    std::vector<std::string> rows;
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
    {
      const CFixedWindow* window = list->GetItem(index)->GetWindow();
      rows.push_back(std::string(window->GetInstantTextBox("name")->GetText().GetString()) + " x" +
                     window->GetInstantTextBox("number_of_deployments")->GetText().GetString());
    }
    return rows;
  }
  static CDeploymentEntry* Row(CGuiListbox* list, int32_t index)
  {
    return dynamic_cast<CDeploymentEntry*>(list->GetItem(index));
  }
  void Open()
  {
    m_Screen->ToggleSideMenu(CSideMenu::DEPLOYMENT);
    Frame();
  }

  CInGameScreen* m_Screen = nullptr;
};

// A scripted keyboard: the modifiers the test holds.
class CHeldKeys : public CNullKeyboard
{
public:
  bool IsShiftDown() override { return shift; }
  bool IsCtrlDown() override { return ctrl; }
  bool shift = false;
  bool ctrl = false;
};
} // namespace

// Without anything to place the menu does not open. Five divisions of one make-up share a row named after the
// first without its number, a division of another make-up has its own; two buildings of one type share a row.
TEST_F(DeploymentMenuTest, LikeItemsShareARowAndAnEmptyQueueStaysClosed)
{
  Launch();
  while (!Player().GetDeployments().empty())
    Player().RemoveDeployment(Player().GetDeployments().front().get());
  Open();
  EXPECT_FALSE(Menu().IsOpen());

  for (int32_t n = 1; n <= 5; ++n)
    QueueDivision((std::to_string(n) + ". Rifle Division").c_str(), {"infantry_brigade", "infantry_brigade"});
  QueueDivision("6. Armoured Division", {"armor_brigade"});
  QueueBuilding("industry");
  QueueBuilding("industry");
  Open();
  ASSERT_TRUE(Menu().IsOpen());
  EXPECT_EQ(Rows(Menu().GetQueue()),
            (std::vector<std::string>{"Rifle Division Group x5", "6. Armoured Division x1", "1 industry x2"}));
  EXPECT_TRUE(Rows(Menu().GetSelected()).empty());
  EXPECT_EQ(CDeploymentEntry::GetGroupName(CString("Guards")), CString("Guards Group"));
}

// A plain click moves the group's last item to the chosen ones, Shift the last five, Ctrl all; the chosen stay
// shown whatever the filter; "close" returns them and closes the side bar.
TEST_F(DeploymentMenuTest, ClicksMoveOneFiveOrAllItemsAndTheFilterSparesTheChosen)
{
  Launch();
  while (!Player().GetDeployments().empty())
    Player().RemoveDeployment(Player().GetDeployments().front().get());
  for (int32_t n = 1; n <= 8; ++n)
    QueueDivision((std::to_string(n) + ". Rifle Division").c_str(), {"infantry_brigade"});
  QueueBuilding("industry");
  CHeldKeys keys;
  CKeyboard* before = m_Screen->GetKeyboard();
  m_Screen->Init(m_Screen->GetMouse(), &keys);
  Open();
  ASSERT_TRUE(Menu().IsOpen());
  Row(Menu().GetQueue(), 0)->Select();
  Frame();
  EXPECT_EQ(Rows(Menu().GetQueue()), (std::vector<std::string>{"Rifle Division Group x7", "1 industry x1"}));
  EXPECT_EQ(Rows(Menu().GetSelected()), (std::vector<std::string>{"8. Rifle Division x1"}));
  keys.shift = true;
  Row(Menu().GetQueue(), 0)->Select();
  Frame();
  EXPECT_EQ(Rows(Menu().GetQueue()), (std::vector<std::string>{"Rifle Division Group x2", "1 industry x1"}));
  EXPECT_EQ(Rows(Menu().GetSelected()), (std::vector<std::string>{"Rifle Division Group x6"}));

  // Buildings only: the queue keeps the building, the chosen divisions stay.
  Menu().GetFilter().ToggleHome();
  Frame();
  EXPECT_EQ(Rows(Menu().GetQueue()), (std::vector<std::string>{"1 industry x1"}));
  EXPECT_EQ(Rows(Menu().GetSelected()), (std::vector<std::string>{"Rifle Division Group x6"}));
  Menu().GetFilter().ToggleAll();
  Frame();
  keys.shift = false;
  keys.ctrl = true;
  Row(Menu().GetQueue(), 0)->Select();
  Frame();
  EXPECT_EQ(Rows(Menu().GetQueue()), (std::vector<std::string>{"1 industry x1"}));
  EXPECT_EQ(Rows(Menu().GetSelected()), (std::vector<std::string>{"Rifle Division Group x8"}));

  Menu().OnClose();
  EXPECT_FALSE(m_Screen->IsAnySideMenuOpen());
  for (const auto& item : Player().GetDeployments())
    EXPECT_FALSE(item->GetFlag()) << "back in the queue";
  m_Screen->Init(m_Screen->GetMouse(), before);
}

// "deploy_selected" hands the chosen items to the map's target picking: the lists freeze while it waits, and once
// the picking ends they are rebuilt.
TEST_F(DeploymentMenuTest, TheChosenItemsWaitForTheMapsPickAndTheListsFreezeMeanwhile)
{
  Launch();
  while (!Player().GetDeployments().empty())
    Player().RemoveDeployment(Player().GetDeployments().front().get());
  QueueDivision("1. Rifle Division", {"infantry_brigade"});
  QueueDivision("2. Rifle Division", {"infantry_brigade"});
  Open();
  Menu().OnDeploySelected();
  EXPECT_FALSE(Menu().IsTargetMode()) << "nothing chosen";
  Row(Menu().GetQueue(), 0)->Select();
  Frame();
  ASSERT_EQ(Menu().GetSelected()->GetItemCount(), 1);
  Menu().OnDeploySelected();
  EXPECT_TRUE(Menu().IsTargetMode());
  EXPECT_EQ(CSideMenuDeploy::GetPendingDeployments(*m_Screen), 1U);
  // A queue row under the mouse while the map picks tells nothing.
  int32_t x = 0;
  int32_t y = 0;
  Row(Menu().GetQueue(), 0)->GetWindow()->GetScreenPosition(x, y);
  EXPECT_TRUE(Menu().HasTooltipAt({x + 1, y + 1}));
  EXPECT_TRUE(Menu().GetTooltip({x + 1, y + 1}).title.IsEmpty());
  Row(Menu().GetQueue(), 0)->Select();
  Frame();
  EXPECT_EQ(Menu().GetSelected()->GetItemCount(), 1) << "frozen";
  CSideMenuDeploy::EndDeploymentMode(*m_Screen);
  Frame();
  EXPECT_FALSE(Menu().IsTargetMode());
  EXPECT_EQ(Rows(Menu().GetSelected()), (std::vector<std::string>{"Rifle Division Group x2"}));
}

// A land unit's tooltip lists its brigades and the manpower deploying and filling it take, green while the player
// has enough; a fleet's has no manpower lines.
TEST_F(DeploymentMenuTest, ALandUnitsTooltipTellsItsBrigadesAndTheManpowerItTakes)
{
  Launch();
  while (!Player().GetDeployments().empty())
    Player().RemoveDeployment(Player().GetDeployments().front().get());
  CUnitDeployment& rifles = QueueDivision("1. Rifle Division", {"infantry_brigade"});
  CSubUnit& brigade = *rifles.GetUnit()->GetSubUnits().front();
  brigade.SetManpowerStrength(brigade.GetMaxManpowerStrength() / CFixedPoint(2));
  Open();
  const SToolTipText tip = Row(Menu().GetQueue(), 0)->BuildTooltip();
  const std::string title = tip.title.GetString();
  const CFixedPoint cost = brigade.GetDefinition().GetBuildCostManpower();
  const std::string half = CString(cost / CFixedPoint(2), 2).GetString();
  EXPECT_EQ(title.rfind("\xA3infantry_brigade " + std::string(brigade.GetName().GetString()) + "\n", 0), 0U) << title;
  EXPECT_NE(title.find("Manpower to deploy: \xA7G" + half + "\xA7W (from the manpower pool)\n"), std::string::npos)
      << title;
  EXPECT_NE(title.find("Manpower to fill up: \xA7G" + half + "\xA7W\n"), std::string::npos) << title;
  EXPECT_EQ(std::string(tip.text.GetString()).rfind("Deploys at strength: \xA7Y", 0), 0U);
}

namespace
{
class DeploymentMenuGLTest : public SdlClickTest<DeploymentMenuTest>
{
};
} // namespace

// The player's clicks: the top bar's deployment button opens the queue (the golden picture), the row's button
// chooses its division, "deploy_selected" starts the map's target picking and a click on the capital places it by
// command; with nothing left the side bar closes.
TEST_F(DeploymentMenuGLTest, TheQueueOpensChoosesAndHandsItsDivisionToTheMapsPick)
{
  Launch();
  while (!Player().GetDeployments().empty())
    Player().RemoveDeployment(Player().GetDeployments().front().get());
  Player().SetManpower(CFixedPoint(1000));
  QueueDivision("1. Rifle Division", {"infantry_brigade", "infantry_brigade"});
  QueueBuilding("industry");
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*m_Screen->GetTopBar()->GetWindow()->GetButton("button_viewdeploy"))));
  Frame();
  ASSERT_TRUE(Menu().IsOpen());
  ASSERT_EQ(Rows(Menu().GetQueue()), (std::vector<std::string>{"1. Rifle Division x1", "1 industry x1"}));
  Mouse().SetPosition({1000, 740});
  Frame();
  ExpectGoldenImage("screens/deployment_queue.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Row(Menu().GetQueue(), 0)->GetWindow()->GetButton("select"))));
  Frame();
  ASSERT_EQ(Rows(Menu().GetSelected()), (std::vector<std::string>{"1. Rifle Division x1"}));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Menu().GetWindow()->GetButton("deploy_selected"))));
  ASSERT_TRUE(Menu().IsTargetMode());
  ASSERT_EQ(CSideMenuDeploy::GetPendingDeployments(*m_Screen), 1U);

  const CPoint<int32_t> capital = LandOf(Player().GetCapitalId());
  ASSERT_NE(capital.x, -1);
  const int32_t before = State().GetProvince(Player().GetCapitalId())->GetUnits().GetSize();
  ASSERT_NO_FATAL_FAILURE(ClickAt(capital));
  Frame();
  Frame();
  EXPECT_EQ(State().GetProvince(Player().GetCapitalId())->GetUnits().GetSize(), before + 1) << "placed by command";
  EXPECT_EQ(Player().GetDeployments().size(), 1U);
  EXPECT_FALSE(Menu().IsTargetMode());
  EXPECT_EQ(Rows(Menu().GetQueue()), (std::vector<std::string>{"1 industry x1"}));
  EXPECT_TRUE(Rows(Menu().GetSelected()).empty());
}
