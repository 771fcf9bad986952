/*
 * Drives the tutorial screen through its widgets and checks the result in the screen, the front
 * end and the game state. A test opens the screen from the main menu, then reads the lists, text
 * boxes and buttons by name through the fixture's helpers. Tests that need other chapters put
 * their files in place before opening it. Choices flow from a category to its chapters, and Play
 * carries the chosen chapter into the shared game state.
 */
#include "frontend/tutorial/tutorialscreen.h"

#include "frontend/tutorial/tutorialentries.h"
#include "gui/checkbox.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "messages/messagehandler.h"
#include "screens/tutorial/tutorial.h"
#include "screens/tutorial/tutorialchapter.h"
#include "source/frontend/frontendfixture.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The helpers below go through m_Screen, so OpenScreen must run before them.
class TutorialScreenTest : public FrontEndGameTest
{
protected:
  // Reaches the screen by clicking the main menu's button, so the menu's wiring is tested too, and
  // keeps the pointer for the helpers.
  CTutorialScreen& OpenScreen()
  {
    CFrontEnd& frontEnd = StartFrontEnd();
    SClickAccess::Click(MenuButton("tutorial_button"));
    EXPECT_EQ(frontEnd.GetCurrentView(), CFrontEnd::VIEW_TUTORIAL);
    m_Screen = dynamic_cast<CTutorialScreen*>(frontEnd.GetView(CFrontEnd::VIEW_TUTORIAL));
    EXPECT_NE(m_Screen, nullptr);
    return *m_Screen;
  }
  CGuiListbox& List(const char* name) const { return *m_Screen->GetPanel()->GetListbox(CString(name)); }
  // The characters are copied into a std::string, so comparing with a literal goes by content.
  std::string Text(const char* box) const
  {
    return m_Screen->GetPanel()->GetTextBox(CString(box))->GetText().GetCharPtr();
  }
  CButton* Play() const { return m_Screen->GetPanel()->GetButton(CString("play_button")); }
  // The numbers of the rows whose box is checked.
  template <typename Entry> std::vector<int32_t> Checked(const char* list) const
  {
    std::vector<int32_t> checked;
    for (int32_t index = 0; index < List(list).GetItemCount(); ++index)
    {
      // Entry must match the list's row type. A row of another type casts to null and is passed
      // over, yet still counts in the numbering.
      auto* entry = dynamic_cast<Entry*>(List(list).GetItem(index));
      if (entry != nullptr && entry->GetButton()->IsChecked())
        checked.push_back(index);
    }
    return checked;
  }

  CTutorialScreen* m_Screen = nullptr;
};

TEST_F(TutorialScreenTest, TheSampleChaptersAreListedByCategoryAndTheFirstIsSelected)
{
  CTutorialScreen& screen = OpenScreen();
  ASSERT_NE(screen.GetPanel(), nullptr);
  EXPECT_TRUE(screen.GetPanel()->IsVisible());
  EXPECT_EQ(screen.GetCategories(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(List("category_list").GetItemCount(), 2);
  EXPECT_EQ(List("tutorial_list").GetItemCount(), 2) << "the two chapters of category 1";
  EXPECT_EQ(screen.GetSelectedChapter(), 1);
  // These are row positions from 0, not category or chapter numbers: row 0 holds category 1.
  EXPECT_EQ(Checked<CTutorialCategoryEntry>("category_list"), (std::vector<int32_t>{0}));
  EXPECT_EQ(Checked<CTutorialChapterEntry>("tutorial_list"), (std::vector<int32_t>{0}));
  EXPECT_EQ(Text("tutorial_title"), "First steps");
  EXPECT_EQ(Text("tutorial_part_desc"), "Time stands still until you let it run.\nWestmarch waits for your orders.\n");
  EXPECT_FALSE(Play()->IsDisabled());
  auto* second = dynamic_cast<CTutorialChapterEntry*>(List("tutorial_list").GetItem(1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetNumber(), 2);

  // A click on the second category's box: its one chapter, the war.
  auto* war = dynamic_cast<CTutorialCategoryEntry*>(List("category_list").GetItem(1));
  ASSERT_NE(war, nullptr);
  // Checking the box must also move the chapter: the selection goes from chapter 1 to 3, the only
  // row left in the chapter list.
  war->GetButton()->Check();
  EXPECT_EQ(screen.GetSelectedCategory(), 2);
  EXPECT_EQ(screen.GetSelectedChapter(), 3);
  EXPECT_EQ(Checked<CTutorialCategoryEntry>("category_list"), (std::vector<int32_t>{1}));
  EXPECT_EQ(List("tutorial_list").GetItemCount(), 1);
  EXPECT_EQ(Text("tutorial_title"), "War");
}

TEST_F(TutorialScreenTest, PlayPreparesTheChaptersGameAndBackClearsIt)
{
  CTutorialScreen& screen = OpenScreen();
  // Chapter 3 belongs to category 2, but is selected here directly by its number.
  screen.SelectChapter(3);
  SClickAccess::Click(Play());
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  EXPECT_TRUE(state.IsAIStopped());
  EXPECT_EQ(state.GetTutorialChapter(), 3);
  EXPECT_EQ(state.GetLocalCountry().GetTag(), CString("EGT"));
  EXPECT_EQ(state.GetCurrentDate().ToText(), CString("1938.3.12.0"));
  EXPECT_FALSE(CMessageHandler::Get().IsEnabled());
  EXPECT_TRUE(m_FrontEnd->IsLaunchRequested());
  // Play left the handler disabled. It is reached through a static Get(), so the test turns it on
  // again itself.
  CMessageHandler::Get().Enable();

  SClickAccess::Click(screen.GetPanel()->GetButton(CString("back_button")));
  EXPECT_FALSE(state.IsAIStopped());
  EXPECT_EQ(state.GetTutorialChapter(), 0);
  EXPECT_FALSE(state.GetLocalCountry().IsValid());
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_MAIN_MENU);
}

// Chapter files with gaps in their numbers, a chapter without a button text, and none at all.
TEST_F(TutorialScreenTest, ChaptersAreAddressedByTheirNumbers)
{
  Put("tutorial/basics.txt", "basics = { index = 4 category = 3 desc = \"TUT_MAP_DESC\" page = { index = 1 } }\n");
  Put("tutorial/map.txt", "map = { index = 9 category = 3 buttonText = \"TUT_CONTINUE\" page = { index = 1 } }\n");
  Put("tutorial/war.txt", "war = { index = 2 category = 5 page = { index = 1 } }\n");
  CTutorialScreen& screen = OpenScreen();
  EXPECT_EQ(screen.GetCategories(), (std::vector<int32_t>{3, 5}));
  // Chapter 2 has the lowest number but sits in category 5. The first category is 3, whose lowest
  // chapter is 4.
  EXPECT_EQ(screen.GetSelectedChapter(), 4);
  auto* first = dynamic_cast<CTutorialChapterEntry*>(List("tutorial_list").GetItem(0));
  auto* second = dynamic_cast<CTutorialChapterEntry*>(List("tutorial_list").GetItem(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Without a buttonText the label is made from the chapter's number, not its row.
  EXPECT_EQ(first->GetButton()->GetText(), CString("Chapter 4"));
  EXPECT_EQ(second->GetButton()->GetText(), CString("Continue"));
  second->GetButton()->Check();
  EXPECT_EQ(screen.GetSelectedChapter(), 9);
  // Chapter 9 has no desc, so the box must not keep chapter 4's text.
  EXPECT_EQ(Text("tutorial_part_desc"), "");
  SClickAccess::Click(Play());
  // The state receives the number 9, not the row 1.
  EXPECT_EQ(CCurrentGameState::GetInstance()->GetTutorialChapter(), 9);
  CMessageHandler::Get().Enable();
}

TEST_F(TutorialScreenTest, WithoutChaptersTheListsStayEmptyAndPlayStaysOff)
{
  for (const char* file : {"tutorial/basics.txt", "tutorial/map.txt", "tutorial/war.txt"})
    Put(file, "");
  CTutorialScreen& screen = OpenScreen();
  EXPECT_TRUE(screen.GetCategories().empty());
  EXPECT_EQ(List("category_list").GetItemCount(), 0);
  EXPECT_EQ(List("tutorial_list").GetItemCount(), 0);
  EXPECT_TRUE(Play()->IsDisabled());
  // A click on the disabled button must change nothing: neither the AI stop nor the launch request
  // may be set.
  SClickAccess::Click(Play());
  EXPECT_FALSE(CCurrentGameState::GetInstance()->IsAIStopped());
  EXPECT_FALSE(m_FrontEnd->IsLaunchRequested());
}
} // namespace
