// The sample world's summit (event 1107) fired for the player's country on the screen: its window shows the
// picture, title, description and the two options on the background of two options; the pointer resting on the
// second option shows what it does, and the player's click on it, through SDL's event queue, runs that option.
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "events/eventwindow.h"
#include "gui/button.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <string>


namespace
{
// The option buttons wait for the screen's clock: the test lets its seconds pass.
class EventWindowGLTest : public SdlClickTest<InGameScreenTest>
{
protected:
  void SetUp() override
  {
    m_System.scripted = true;
    SetSystem(&m_System);
    SdlClickTest<InGameScreenTest>::SetUp();
  }
  void TearDown() override
  {
    SdlClickTest<InGameScreenTest>::TearDown();
    SetSystem(nullptr);
  }
};

int32_t CountRecognitions(const CCountryTag& first, const CCountryTag& second)
{
  int32_t count = 0;
  for (const CRelation* relation : CCurrentGameState::GetInstance()->GetDiplomacy().GetRelations())
    count += relation->GetRelationType() == KEYWORD_RECOGNITION && relation->GetFirst() == first &&
                     relation->GetSecond() == second
                 ? 1
                 : 0;
  return count;
}

TEST_F(EventWindowGLTest, TheSummitShowsItsPictureTextsAndOptionsAndTheSecondOptionRunsOnItsClick)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  ASSERT_TRUE(m_Application->RunPass());
  EndEveryWar();
  const CCountryTag player = screen.GetPlayerTag();
  const CCountryTag guest = Tag(player == Tag("WMA") ? "LKL" : "WMA");
  CEventScope scope(43);
  scope.country = player;
  scope.fromCountry = guest;
  CEventManager::GetInstance()->FireEvent(*CEvent::Find(1107), scope);
  ASSERT_TRUE(m_Application->RunPass());
  auto* window = FindOpenDialog<CEventWindow>(screen);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetPictureFile(), CString("gfx/pictures/events/summit.tga"));
  ASSERT_NE(window->GetOptionButton(0), nullptr);
  ASSERT_NE(window->GetOptionButton(1), nullptr);
  EXPECT_EQ(window->GetOptionButton(2), nullptr);
  EXPECT_TRUE(window->GetOptionButton(1)->IsDisabledState()) << "for the first second";
  // A click in the first second does nothing; the buttons take clicks once the screen's clock passed it.
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*window->GetOptionButton(0))));
  EXPECT_TRUE(window->IsWaitingForPick());
  m_System.now += 1.5;
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_FALSE(window->GetOptionButton(1)->IsDisabledState());
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/event_window_summit.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The pointer resting on the second option tells what it does for this firing.
  Mouse().SetPosition(CentreOf(*window->GetOptionButton(1)));
  ASSERT_TRUE(m_Application->RunPass());
  m_System.now += 2.0;
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(std::string(window->GetOptionButton(1)->GetName().GetString()), std::string("1107_1_43_0_") + guest.GetTag());
  const CString effects = CEventWindow::DescribeOptionKey(window->GetOptionButton(1)->GetName());
  ASSERT_FALSE(effects.Trim().IsEmpty());
  EXPECT_EQ(std::string(screen.GetLastTooltipText().GetString()), std::string(effects.Trim().GetString()));
  ExpectGoldenImage("screens/event_window_summit_tooltip.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_EQ(CountRecognitions(player, guest), 0);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*window->GetOptionButton(1))));
  for (int32_t pass = 0; pass < 4; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(FindOpenDialog<CEventWindow>(screen) == window, false) << "the pick closed the window";
  EXPECT_EQ(CountRecognitions(player, guest), 1) << "the second option ran";
}
} // namespace
