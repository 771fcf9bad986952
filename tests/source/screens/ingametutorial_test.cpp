/*
 * Sends tutorial requests to a launched in-game screen and checks that what an action does is what
 * the matching condition then reports. A request is a kind, a subject, a number and a text; Act
 * runs it as an action and Ask evaluates it as a condition. Each test calls Launch first, because
 * both helpers use the fixture's m_Screen directly. Open views, selection and map mode carry over
 * from one step to the next within a test, so the order of the calls is part of what is tested.
 * The last two tests start whole chapters through StartTutorial instead, and the units of a
 * chapter need application passes before they exist.
 */
#include "screens/tutorial/tutorial.h"
#include "screens/tutorial/tutorialchapter.h"
#include "screens/tutorial/tutorialpage.h"
#include "screens/tutorial/tutorialrequest.h"
#include "country/country.h"
#include "province/province.h"
#include "source/screens/screenfixture.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class InGameTutorialTest : public InGameScreenTest
{
protected:
  // The number is stored in both number and value, so a caller need not know which of the two a
  // given kind reads.
  static STutorialRequest Request(int32_t kind, int32_t subject, int32_t number = 0, const char* text = "")
  {
    STutorialRequest request;
    request.kind = kind;
    request.subject = subject;
    request.number = number;
    request.value = number;
    request.text = CString(text);
    return request;
  }
  bool Ask(int32_t kind, int32_t subject, int32_t number = 0, const char* text = "")
  {
    return m_Screen->QueryTutorialCondition(Request(kind, subject, number, text));
  }
  void Act(int32_t kind, int32_t subject, int32_t value = 0, const char* text = "")
  {
    m_Screen->RunTutorialAction(Request(kind, subject, value, text));
  }
  // Indices come out in ascending order, so an expected list must be ascending too; with no view
  // open the result is empty.
  std::vector<int32_t> OpenScreens() const
  {
    std::vector<int32_t> open;
    for (int32_t index = 0; index < CInGameScreen::COUNTRY_VIEW_COUNT; ++index)
      if (m_Screen->IsCountryViewOpen(index))
        open.push_back(index);
    return open;
  }
};

// The view requests and what the conditions then answer: the economy is tested on the production screen and opened
// through its own; "ledgerview" toggles the ledger both ways and is true while it is open for either kind.
TEST_F(InGameTutorialTest, ViewRequestsOpenAndCloseTheScreensTheConditionsTest)
{
  Launch();
  struct SStep
  {
    int32_t kind;
    int32_t subject;
    // The exact set of views open after the step, while holding lists only conditions that must be
    // true and says nothing about the others.
    std::vector<int32_t> open;
    std::vector<std::pair<int32_t, int32_t>> holding;
  };
  // One running sequence, not independent cases: {1, 17} is expected to leave view 5 open because
  // {2, 17} has just opened it, and {2, 21} changes nothing, so view 2 and the condition {2, 18}
  // remain from the step before. Inserting or moving a row changes what the later rows start from.
  const SStep steps[] = {
    {2, 20, {0}, {{2, 20}, {1, 19}}},
    {1, 20, {}, {{1, 20}, {1, 22}}},
    {2, 17, {5}, {{1, 17}}},
    {1, 17, {5}, {{1, 17}}},
    {2, 19, {1}, {{2, 17}, {2, 19}}},
    {1, 17, {5}, {{1, 19}}},
    {2, 22, {3}, {{2, 22}}},
    {1, 16, {}, {{1, 22}, {1, 18}}},
    {2, 18, {2}, {{2, 18}}},
    {2, 21, {2}, {{2, 18}}},
  };
  for (const SStep& step : steps)
  {
    Act(step.kind, step.subject);
    EXPECT_EQ(OpenScreens(), step.open) << step.kind << " " << step.subject;
    for (const auto& [kind, subject] : step.holding)
      EXPECT_TRUE(Ask(kind, subject)) << step.kind << " " << step.subject << ": " << kind << " " << subject;
  }
  EXPECT_FALSE(Ask(2, 21)) << "a view the screen does not test";
  EXPECT_FALSE(Ask(9, 0, 1)) << "the AI switch";
  // Closes view 2, which the last step left open, so the ledger part starts with no country view
  // showing.
  Act(1, 16);
  EXPECT_FALSE(Ask(2, 25));
  EXPECT_FALSE(Ask(1, 25)) << "the ledger's condition is whether it is open";
  Act(1, 25);
  EXPECT_TRUE(Ask(2, 25));
  EXPECT_TRUE(Ask(1, 25));
  // The second toggle is checked after a pass, whereas the first was visible at once.
  Act(2, 25);
  m_Application->RunPass();
  EXPECT_FALSE(Ask(2, 25));
}

TEST_F(InGameTutorialTest, SelectionRequestsLockKindsSelectProvincesAndSwitchMapModes)
{
  Launch();
  CSelection& selection = m_Screen->GetSelection();
  // Subject 0 lifts the locks and the three requests after it add up: kinds 0, 1, 3 and 4 end up
  // refused together, while 2 and 8 stay allowed.
  Act(4, 0);
  Act(4, 31);
  Act(4, 32);
  Act(4, 35);
  for (const auto& [kind, allowed] : std::vector<std::pair<int32_t, bool>>{
           {0, false}, {1, false}, {4, false}, {3, false}, {2, true}, {8, true}})
    EXPECT_EQ(selection.IsKindAllowed(kind), allowed) << kind;
  Act(3, 35, 6);
  EXPECT_TRUE(selection.IsEmpty()) << "provinces may not be selected";
  // With the locks lifted, the request for province 6 that was ignored just above can succeed when
  // repeated.
  Act(4, 0);
  EXPECT_TRUE(selection.IsKindAllowed(3));
  EXPECT_FALSE(Ask(3, 36, 6)) << "an empty selection";
  Act(3, 35, 6);
  ASSERT_EQ(selection.GetCount(), 1);
  EXPECT_TRUE(Ask(3, 35, 6));
  EXPECT_TRUE(Ask(3, 35, -5)) << "any province";
  EXPECT_FALSE(Ask(3, 35, 5));
  EXPECT_FALSE(Ask(3, 36, 6)) << "a selection that starts with a province";
  Act(3, 35, 99999);
  EXPECT_EQ(selection.GetCount(), 1) << "no province of that id: nothing more is selected";

  // Starting from a known mode makes a request that wrongly switches show up as a value other than
  // 0.
  m_Screen->SelectMapMode(0);
  for (const int32_t unchanged : {3, 5, 7, 9, 10, 11, 12, 13})
  {
    Act(6, unchanged);
    EXPECT_EQ(m_Screen->GetMapMode(), 0) << unchanged;
  }
  // Pairs of request number and resulting map mode; the two numberings differ, so 14 gives mode 8.
  // Mode 0 comes last, when the map is in mode 9, so reaching it is a real change.
  const std::pair<int32_t, int32_t> modes[] = {{2, 1}, {6, 2}, {4, 3}, {8, 4}, {14, 8}, {15, 9}, {1, 0}};
  for (const auto& [number, mode] : modes)
  {
    Act(6, number);
    EXPECT_EQ(m_Screen->GetMapMode(), mode) << number;
  }
}

// The player's armies of one name are all selected; the conditions on a unit ask the first selected.
TEST_F(InGameTutorialTest, UnitsAreSelectedByNameAndByProvince)
{
  Launch();
  // Only armies with a location qualify, since the first one's province is used further down.
  std::vector<CUnit*> armies;
  for (CUnit* unit : Player().GetUnits())
    if (unit->IsArmy() && unit->GetLocation() != nullptr)
      armies.push_back(unit);
  ASSERT_FALSE(armies.empty());
  const std::string name = armies.front()->GetName().GetCharPtr();
  size_t named = 0;
  // Counts by name alone, without asking for a location, because the request by name is expected
  // to select every army so called.
  for (CUnit* unit : Player().GetUnits())
    if (unit->IsArmy() && unit->GetName() == armies.front()->GetName())
      ++named;
  Act(3, 31, 0, name.c_str());
  EXPECT_EQ(static_cast<size_t>(m_Screen->GetSelection().GetCount()), named);
  EXPECT_TRUE(Ask(3, 31, 0, name.c_str()));
  EXPECT_FALSE(Ask(3, 32, 0, name.c_str())) << "no navy";
  EXPECT_FALSE(Ask(3, 31, 0, "nobody"));
  // Without this the units selected by name would satisfy the checks on the province request.
  m_Screen->ClearSelection();
  const int32_t province = armies.front()->GetLocation()->GetId();
  Act(3, 36, province);
  EXPECT_FALSE(m_Screen->GetSelection().IsEmpty());
  EXPECT_TRUE(Ask(3, 36, province));
  EXPECT_FALSE(Ask(3, 36, province + 1));
}

// The console's start: the sample's first chapter at its first page, its window shown; a stop takes it away.
TEST_F(InGameTutorialTest, AStartedChapterShowsItsPageAndItsPageForbidsNothingButWhatItSays)
{
  Launch();
  // The second argument is the chapter's index; the call with two zeros at the end stops the
  // tutorial.
  m_Screen->StartTutorial(1, 1);
  ASSERT_TRUE(m_Screen->IsTutorialRunning());
  CTutorialChapter* chapter = m_Screen->GetTutorial()->GetCurrentChapter();
  ASSERT_NE(chapter, nullptr);
  ASSERT_NE(chapter->GetCurrentPage(), nullptr);
  EXPECT_EQ(chapter->GetIndex(), 1);
  EXPECT_TRUE(chapter->GetCurrentPage()->IsWindowVisible());
  EXPECT_TRUE(m_Screen->IsPaused()) << "the page pauses the game";
  EXPECT_TRUE(m_Screen->GetTutorial()->CanTogglePause());
  m_Application->RunPass();
  EXPECT_EQ(chapter->GetCurrentPage()->GetIndex(), 1) << "the clock has not run";
  m_Screen->StartTutorial(0, 0);
  EXPECT_FALSE(m_Screen->IsTutorialRunning());
}

// The sample's third chapter places an army and a fleet of Eastgate's: they reach the country by command.
TEST_F(InGameTutorialTest, AChaptersReadyMadeUnitsJoinTheirCountryWithTheirSubUnits)
{
  Launch();
  const CCountry& eastgate = *CCountryTag::Find("EGT").GetCountry();
  // Searches the country's current units on each call, so the same lookup gives null before the
  // commands run and the unit afterwards.
  const auto named = [&eastgate](const char* name) -> const CUnit*
  {
    for (const CUnit* unit : eastgate.GetUnits())
      if (unit->GetName() == name)
        return unit;
    return nullptr;
  };
  // Shows that the unit found later comes from the chapter and not from the start of the game.
  ASSERT_EQ(named("Border Guard"), nullptr);
  m_Screen->StartTutorial(1, 3);
  ASSERT_TRUE(m_Screen->IsTutorialRunning());
  EXPECT_EQ(named("Border Guard"), nullptr) << "by command, not at once";
  // Passes let the queued commands execute; the units must exist after three.
  for (int32_t pass = 0; pass < 3; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  const struct
  {
    const char* name;
    bool army;
    std::vector<std::string> subUnits;
  } expected[] = {
    {"Border Guard", true, {"1st Border Brigade", "2nd Border Brigade"}},
    {"Eastgate Squadron", false, {"Watchful", "Ferry"}},
  };
  for (const auto& e : expected)
  {
    const CUnit* unit = named(e.name);
    ASSERT_NE(unit, nullptr) << e.name;
    EXPECT_EQ(unit->IsArmy(), e.army) << e.name;
    ASSERT_NE(unit->GetLocation(), nullptr) << e.name;
    EXPECT_EQ(unit->GetLocation()->GetId(), 6) << e.name;
    // Names are gathered in the unit's own order, so the comparison checks order and number as
    // well.
    std::vector<std::string> subUnits;
    for (const auto& subUnit : unit->GetSubUnits())
      subUnits.push_back(subUnit->GetName().GetStdString());
    EXPECT_EQ(subUnits, e.subUnits) << e.name;
  }
}
} // namespace
