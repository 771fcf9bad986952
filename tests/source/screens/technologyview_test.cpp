// The technology screen on the sample world launched from the setup room: its folder tabs and the tree of the shown
// folder, the entries' backgrounds, texts and goods items from the player's country, research started and stopped
// by command through the entries, "start" and the abort dialog, the research list and its sorting, the automation
// lock, a folder without technologies and a technology without a place, and the screen opened from the top bar
// through SDL's event queue.
#include "screens/technology/technologyview.h"

#include "commands/researchcommands.h"
#include "config/defines.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/radiobuttongroup.h"
#include "gui/scrollbar.h"
#include "gui/textbutton.h"
#include "gui/textbox.h"
#include "kestrellib/net/sessiontesting.h"
#include "modifier/flexiblemodifier.h"
#include "modifier/modifier.h"
#include "modifier/staticmodifier.h"
#include "screens/listsync.h"
#include "screens/technology/currentresearchentry.h"
#include "screens/technology/techgoalentry.h"
#include "screens/technology/techitems.h"
#include "screens/technology/technologyabortdialog.h"
#include "screens/technology/techtreeentry.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "support/golden.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"
#include "technology/researchaioptions.h"
#include "technology/researchgoals.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The AI option commands among those due in the session; the others (the day's own) are dropped.
std::vector<std::unique_ptr<CCommand>> TakeAiOptionCommands(CSession& session)
{
  // Taking the due commands also empties the session's queue, so a command returned here won't run
  // in a later frame. A caller that wants its effect sets the sender and executes it by hand, as
  // the AI options test does with the fund command. An empty result means that no option was
  // posted since the last take.
  std::vector<std::unique_ptr<CCommand>> options;
  for (std::unique_ptr<CCommand>& command : TakeDueCommands(session))
    if (dynamic_cast<const CSetResearchAiOptionCommand*>(command.get()) != nullptr)
      options.push_back(std::move(command));
  return options;
}

// Drives the technology view of a launched in-game screen. The helpers look things up anew on each
// call, through m_Screen and the view, because the tree's entries change with the shown folder and
// are gone while the screen is hidden. Each test therefore launches first and shows a technology's
// folder before asking for its entry. What the view posts takes effect when a frame runs the
// session's commands, so checks on the country follow a Frame.
class TechnologyViewTest : public InGameScreenTest
{
protected:
  // Textile production may be started: the first level of basic industry and the money it costs to start.
  void AllowTextiles() const
  {
    // Both conditions are needed: the prerequisite's level alone would leave the country unable to
    // pay the 20 money that textiles cost to start. 1000 covers that many times over. The values
    // are written straight into the country, so entries show them after the next refresh.
    Player().GetTechnologyStatus().SetLevel(Technology("basic_industry").GetIndex(), 1);
    Player().GetPool().Set(2, CFixedPoint(1000));
  }
  // Valid while the screen is closed as well: the first test closes it and still asks this view
  // for its empty tree. The slot given here has to be the one that CTechnologyView::LIST_INDEX
  // opens, or the cast yields null and the dereference fails.
  CTechnologyView& View() const { return *dynamic_cast<CTechnologyView*>(m_Screen->GetCountryView(2)); }
  static const CTechnology& Technology(const char* key)
  {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so can't
    // be used in a function that returns a reference. The key in the message tells which lookup
    // went wrong.
    const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(key);
    EXPECT_NE(technology, nullptr) << key;
    return *technology;
  }
  // Returns the database's own pointer unchecked, so tests can compare it by identity with the
  // view's current folder.
  static const CTechnologyFolder* Folder(const char* key) { return CTechnologyDataBase::GetInstance()->GetFolder(key); }
  CTechTreeEntry& Entry(const char* key) const
  {
    // The tree holds the entries of the shown folder alone, so the folder must be shown first. The
    // reference belongs to the present tree: take it again after a call to ShowFolder or after
    // closing the screen.
    CTechTreeEntry* entry = View().FindTreeEntry(Technology(key));
    EXPECT_NE(entry, nullptr) << key;
    return *entry;
  }
  // Builds the expected text from the same key and grammar as the interface, so the expectations
  // hold whatever wording the localisation gives the key.
  static std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetString(); }
  // One button serves three purposes. On the research tab it starts the selected technology, or
  // offers to stop it when it is already being researched; on the goals tab it adds the goal
  // candidate. Its text follows the purpose, so tests read it to learn what a click would do.
  CButton* Start() const { return View().GetMainWindow()->GetWindow("tech_details")->GetButton("start"); }
  CCheckBox* Box(const char* name) const { return dynamic_cast<CCheckBox*>(View().GetMainWindow()->GetCheckBox(name)); }
  // Null when no such dialog is open, which is how the tests check that one has closed.
  CTechnologyAbortDialog* OpenAbortDialog() const { return FindOpenDialog<CTechnologyAbortDialog>(*m_Screen); }
  CGoalAbortDialog* OpenGoalDialog() const { return FindOpenDialog<CGoalAbortDialog>(*m_Screen); }
  // Calls the tab group's handler directly, without a mouse event. The start button's text changes
  // at once, while the entries' backgrounds wait for the next refresh.
  void ShowGoalsTab() const { View().GetTabGroup()->OnClickChecked(Box("goals_checkbox")); }
  CTechGoalEntry* GoalRow(int32_t index) const
  {
    // Null both without a list and when the item isn't a goal row, since a dynamic_cast of null is
    // null. Tests assert the result before they use it.
    CGuiListbox* list = View().GetGoalList();
    return list != nullptr ? dynamic_cast<CTechGoalEntry*>(list->GetItem(index)) : nullptr;
  }
  using Goals = std::vector<std::pair<int32_t, int32_t>>;

};
} // namespace

// Follows one folder change from the click to the tree, the labels and the tab frames, then closes
// and reopens the screen to see that the tree is dropped and built again.
TEST_F(TechnologyViewTest, TheTopBarOpensTheScreenWithATabPerFolderAndEachTabShowsItsFoldersTree)
{
  CInGameScreen& screen = Launch();
  SClickAccess::Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_tech"));
  ASSERT_TRUE(screen.IsCountryViewOpen(CTechnologyView::LIST_INDEX));
  EXPECT_EQ(View().GetAutomationArea(), 2);
  CFixedWindow* window = View().GetMainWindow();
  // Each tab is found under its layout name and carries its folder's key, which its click reads.
  for (const char* folder : {"infantry_folder", "armour_folder", "industry_folder"})
  {
    const CButton* tab = window->GetButton(CString("techtree_") + folder);
    ASSERT_NE(tab, nullptr) << folder;
    EXPECT_EQ(tab->GetName(), CString(folder));
  }
  // Nothing has chosen a folder yet, so this is the view's own default. Its tree has a single
  // entry, which the three entries of the industry folder below can't be mistaken for.
  EXPECT_EQ(View().GetCurrentFolder(), Folder("infantry_folder")) << "the first folder in the database's order";
  ASSERT_EQ(View().GetTreeEntries().size(), 1u);
  EXPECT_EQ(&View().GetTreeEntries()[0]->GetTechnology(), &Technology("infantry_weapons"));

  SClickAccess::Click(window->GetButton("techtree_industry_folder"));
  EXPECT_EQ(View().GetCurrentFolder(), Folder("industry_folder"));
  std::vector<std::string> keys;
  for (const auto& entry : View().GetTreeEntries())
    keys.push_back(entry->GetTechnology().GetKey().GetString());
  EXPECT_EQ(keys, (std::vector<std::string>{"basic_industry", "textile_production", "radar_research"}))
      << "in the database's order";
  // Both labels are checked because a switch has two halves: the chosen folder gets the glowing
  // font and tab frame 2, and the folder left behind must go back to black and frame 1. Infantry
  // was the shown folder until the click, so its label proves the second half.
  const CInstantTextBox* shown = window->GetInstantTextBox("techtree_industry_folder_text");
  const CInstantTextBox* left = window->GetInstantTextBox("techtree_infantry_folder_text");
  EXPECT_EQ(shown->GetFontName(), CString("Arial_11_bold_glow"));
  EXPECT_FLOAT_EQ(shown->GetColor().GetRed(), 75.0f / 255.0f);
  EXPECT_FLOAT_EQ(shown->GetColor().GetGreen(), 1.0f);
  EXPECT_EQ(left->GetFontName(), CString("Arial_11_bold_black"));
  EXPECT_FLOAT_EQ(left->GetColor().GetGreen(), 0.0f);
  EXPECT_EQ(window->GetButton("techtree_industry_folder")->GetFrame(), 2);
  EXPECT_EQ(window->GetButton("techtree_infantry_folder")->GetFrame(), 1);

  // Hidden, the tree goes; shown again, the folder's tree is back.
  SClickAccess::Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_tech"));
  // The top bar button is a toggle: the same click that opened the screen now closes it. The view
  // object outlives the closing and only its tree is emptied, so View() may still be used here.
  EXPECT_FALSE(screen.IsAnyCountryViewOpen());
  EXPECT_TRUE(View().GetTreeEntries().empty());
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  // Three entries rather than one show that the view remembered the industry folder across the
  // closing and didn't fall back to the default infantry folder.
  EXPECT_EQ(View().GetTreeEntries().size(), 3u);
}

// Goes through what an entry derives from the country and the current tab. The level, modifier and
// tab are changed step by step, with a Frame before the entry is read again, because the entry
// recomputes its look in the refresh and not when the country changes.
TEST_F(TechnologyViewTest, AnEntrysBackgroundTimeCostAndLevelFollowThePlayersCountryAndTheTab)
{
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  View().ShowFolder(Folder("industry_folder"));
  CTechnologyStatus& status = Player().GetTechnologyStatus();
  AllowTextiles();
  Frame();
  // Radar research wants a second level of basic industry: not to be started now, yet a goal as any other.
  EXPECT_STREQ(Entry("radar_research").GetShownBackground(), "bg_cant");
  // The background's name tells the entry's state, and each state has a button of its own in the
  // entry's window. Basic industry has three levels and shows "bg_endless" while there are levels
  // left; at its top level it turns to "bg_cant" further down.
  EXPECT_STREQ(Entry("textile_production").GetShownBackground(), "bg_oneshot");
  EXPECT_STREQ(Entry("basic_industry").GetShownBackground(), "bg_endless");
  View().GetTabGroup()->OnClickChecked(Box("goals_checkbox"));
  EXPECT_EQ(View().GetCurrentTab(), CTechnologyView::TAB_GOALS);
  EXPECT_EQ(Start()->GetText().GetString(), Localised("ITEM_ADD_GOAL"));
  Frame();
  // Radar research moves from "bg_cant" to "bg_oneshot" with the tab alone, since a goal may be
  // set before its prerequisites are met. A test that clicks an entry must therefore name the
  // button that fits the tab.
  EXPECT_STREQ(Entry("radar_research").GetShownBackground(), "bg_oneshot");
  SClickAccess::Click(Entry("radar_research").GetWindow()->GetButton("bg_oneshot"));
  EXPECT_EQ(View().GetGoalCandidate(), &Technology("radar_research")) << "a click on the goals tab";
  Frame();
  EXPECT_STREQ(Entry("radar_research").GetShownBackground(), "bg_goal_selected");
  View().GetTabGroup()->OnClickChecked(Box("current_research_checkbox"));
  Frame();

  // The selected technology's six backgrounds take frame 2 on the next refresh, the others keep 1.
  for (const char* name : CTechTreeEntry::BACKGROUNDS)
  {
    // All six are checked, hidden ones included, so the highlight survives when a later state
    // brings another background to the front. Radar research was picked on the goals tab; textile
    // production hasn't been clicked in this test and stands for the unselected entries.
    EXPECT_EQ(Entry("radar_research").GetWindow()->GetButton(name)->GetFrame(), 2) << name;
    EXPECT_EQ(Entry("textile_production").GetWindow()->GetButton(name)->GetFrame(), 1) << name;
  }

  // A cost modifier below the cap counts as the cap, in yellow and without the money sign.
  const CFixedPoint cap = GetDefine(DEFINE_ECONOMY_RESEARCH_COST_CAP);
  // The cap has to be negative for the next steps to mean anything. The modifier is set a quarter
  // deeper than the cap: if the cap were -0.5, the modifier would be -0.75, and a cost of 120
  // would show as 60, not as 30.
  ASSERT_LT(cap, CFixedPoint());
  EXPECT_EQ(Text(Entry("radar_research").GetWindow(), "cost"), "$120");
  CFlexibleModifier& modifier = Player().GetGlobalModifier().GetFlexibleModifier();
  modifier.AddValue("radar_research_cost", cap - CFixedPoint(0.25));
  Frame();
  EXPECT_EQ(Text(Entry("radar_research").GetWindow(), "cost"),
            "\xA7Y" + CString(CFixedPoint(120) + CFixedPoint(120) * cap, 0).GetString() + "\xA7W");
  // AddValue adds to what is there, so the opposite amount brings the modifier back to zero: (cap
  // - 0.25) + (0.25 - cap) = 0. Otherwise the reduced cost would stay in force for the rest of the
  // test.
  modifier.AddValue("radar_research_cost", CFixedPoint(0.25) - cap);

  // Several levels: the next level in the name and the share done as progress, "max" at the top.
  const struct
  {
    // The name carries the level to be researched next, one above the level held: level 1 reads ":
    // 2". Progress is the share of the three levels cut to a whole percent, so 1 of 3 gives 33 and
    // 2 of 3 gives 66, not 67.
    int32_t level;
    std::string name;
    int32_t progress;
  } levels[] = {{1, ": 2", 33}, {2, ": 3", 66}, {3, ": " + Localised("TECH_MAX"), 100}};
  for (const auto& l : levels)
  {
    status.SetLevel(Technology("basic_industry").GetIndex(), l.level);
    Frame();
    CFixedWindow* entry = Entry("basic_industry").GetWindow();
    EXPECT_EQ(Text(entry, "name"), Technology("basic_industry").GetName().GetString() + l.name) << l.level;
    EXPECT_EQ(entry->GetIcon("progress")->GetFrame(), l.progress) << l.level;
  }
  EXPECT_STREQ(Entry("basic_industry").GetShownBackground(), "bg_cant") << "nothing left to research";
  // In months; yellow, as the country's research takes another time than the technology's own hundred days.
  const std::string time = Text(Entry("radar_research").GetWindow(), "time");
  // rfind with position 0 can match only at the start of the string, so a result of 0 means that
  // the text begins with the yellow colour code.
  EXPECT_EQ(time.rfind("\xA7Y", 0), 0u) << time;
  EXPECT_NE(time.find("\xA7W months"), std::string::npos) << time;
}

// Follows a research through its commands: a double click posts the start, a frame runs it,
// "start" then opens the dialog and agreeing posts the stop. The last part lets the research end
// behind the open dialog.
TEST_F(TechnologyViewTest, ADoubleClickStartsAResearchByCommandAndStartOffersToStopItThroughTheDialog)
{
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  View().ShowFolder(Folder("industry_folder"));
  AllowTextiles();
  const CTechnology& textiles = Technology("textile_production");
  const CTechnology& radar = Technology("radar_research");
  Frame();
  // Not to be researched now: nothing is posted.
  Entry("radar_research").OnDoubleClicked();
  Frame();
  // A Frame has passed since the double click, so a wrongly posted start would have run by now and
  // would show here.
  EXPECT_FALSE(IsResearching(Player(), radar));

  SClickAccess::Click(Entry("textile_production").GetWindow()->GetButton("bg_oneshot"));
  // A single click only selects. The double click on the next line is what posts the start.
  EXPECT_EQ(View().GetSelectedTechnology(), &textiles);
  Entry("textile_production").OnDoubleClicked();
  EXPECT_FALSE(IsResearching(Player(), textiles)) << "the command runs with the session's frame";
  Frame();
  ASSERT_TRUE(IsResearching(Player(), textiles));
  // The research map is keyed by the technology's index and holds the speed. The view starts a
  // research at its own START_SPEED, and at() throws if the entry is missing, hence the assertion
  // before it.
  EXPECT_EQ(Player().GetResearch().at(textiles.GetIndex()), CTechnologyView::START_SPEED);
  EXPECT_EQ(Start()->GetText().GetString(), Localised("cancel"));
  // The literal is split because F is a hexadecimal digit: written together, "\xA7F" would be read
  // as one longer escape and not as the colour mark followed by its letter.
  EXPECT_EQ(Text(View().GetMainWindow(), "projects_label"), "\xA7" "F" + std::to_string(Player().GetResearch().size()));
  View().GetTabGroup()->OnClickChecked(Box("goals_checkbox"));
  // Textiles are still selected and running, yet on the goals tab the button offers to add a goal:
  // the tab decides before the research's state does.
  EXPECT_EQ(Start()->GetText().GetString(), Localised("ITEM_ADD_GOAL"));
  View().GetTabGroup()->OnClickChecked(Box("current_research_checkbox"));

  // "start" on a research running asks first; agreeing posts the stop.
  SClickAccess::Click(Start());
  // The dialog is open as soon as the click returns, without a frame, because asking is local to
  // the screen. Only the stop that follows the agreement goes through the session.
  CTechnologyAbortDialog* dialog = OpenAbortDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(&dialog->GetTechnology(), &textiles);
  EXPECT_FALSE(dialog->GetWindow()->GetInstantTextBox("chance_string")->IsVisible());
  EXPECT_FALSE(dialog->GetWindow()->IsMoveable());
  EXPECT_EQ(dialog->GetLeftShield(), screen.GetPlayerTag());
  SClickAccess::Click(dialog->GetAgreeButton());
  Frame();
  EXPECT_FALSE(IsResearching(Player(), textiles));
  EXPECT_EQ(OpenAbortDialog(), nullptr);

  // A research that ended while the dialog was open: the stop is refused and the dialog closes all the same.
  View().StartResearch(&textiles);
  // StartResearch behaves as the start button does: the first call posts the start, which this
  // frame runs, and the second call finds the research running and opens the abort dialog.
  Frame();
  View().StartResearch(&textiles);
  dialog = OpenAbortDialog();
  ASSERT_NE(dialog, nullptr);
  // Stands for a stop that reaches the session first. It is run by hand, with its sender set as a
  // posted command's would be, so the research ends while the dialog stays open. Asserting that it
  // is valid makes sure the research really ends before the dialog is answered.
  CStopResearchCommand meanwhile(screen.GetPlayerTag(), &textiles);
  meanwhile.SetSenderMachineId(screen.GetLocalMachineId());
  ASSERT_TRUE(meanwhile.IsValid());
  meanwhile.Execute();
  // auto without a reference makes a copy, so the comparison after the click is with the set as it
  // was before, not with the live one.
  const auto research = Player().GetResearch();
  SClickAccess::Click(dialog->GetAgreeButton());
  Frame();
  EXPECT_EQ(Player().GetResearch(), research);
  EXPECT_EQ(OpenAbortDialog(), nullptr);
}

// Checks a goods item on its own first, for rounding and tooltips, and then the items that real
// entries build from what a technology costs to start.
TEST_F(TechnologyViewTest, TheGoodsToStartARoundTheirAmountsAndMoneyIsNeverAnItem)
{
  CInGameScreen& screen = Launch();
  const struct
  {
    // Amounts are shown rounded to a whole number, with a half going up: 2.5 reads "3" and 0.4
    // reads "0". The item still shows its zero.
    double amount;
    const char* shown;
  } amounts[] = {{2.5, "3"}, {0.4, "0"}, {10.0, "10"}};
  for (const auto& a : amounts)
  {
    CSingleResourceItem item(&screen, CFixedPoint(a.amount), 4);
    EXPECT_EQ(Text(item.GetWindow(), "amount"), a.shown) << a.amount;
    // The item claims its icon and has a tooltip for it, while its bare window has none. That is
    // how the owner of the item can tell which elements to ask about.
    EXPECT_TRUE(item.OwnsElement(item.GetWindow()->GetIcon("icon")));
    EXPECT_FALSE(item.GetToolTip(item.GetWindow()->GetIcon("icon")).title.IsEmpty());
    EXPECT_TRUE(item.GetToolTip(item.GetWindow()).title.IsEmpty()) << "neither the icon nor the amount";
  }
  // Armour doctrine costs 50 money and 10 metal to start; textiles 20 money alone.
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  View().ShowFolder(Folder("armour_folder"));
  // This list and the metal item below belong to the armour folder's tree, so everything about
  // them is read before the next ShowFolder replaces that tree.
  const CGuiListbox* goods = Entry("armour_doctrine").GetWindow()->GetListbox("initial_box");
  // Of the two things the doctrine needs, 50 money and 10 metal, only the metal becomes an item.
  // For the same reason textiles, which need money alone, give an empty list at the end.
  ASSERT_EQ(goods->GetItemCount(), 1);
  const auto* metal = dynamic_cast<const CSingleResourceItem*>(goods->GetItem(0));
  ASSERT_NE(metal, nullptr);
  EXPECT_EQ(metal->GetGoods(), 4);
  EXPECT_EQ(metal->GetAmount(), CFixedPoint(10));
  EXPECT_EQ(Entry("armour_doctrine").GetWindow()->GetListbox("input_box")->GetItemCount(), 2) << "its two categories";
  View().ShowFolder(Folder("industry_folder"));
  EXPECT_EQ(Entry("textile_production").GetWindow()->GetListbox("initial_box")->GetItemCount(), 0);
}

// Hands research to the AI and checks both sides of the lock: the window and its start button are
// disabled, while the folder tabs and the tree still respond. Handing it back must enable the
// start button again.
TEST_F(TechnologyViewTest, UnderTheAIStartIsDisabledEveryFrameAndTheTabsAndTreeStayUsable)
{
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  View().ShowFolder(Folder("industry_folder"));
  AllowTextiles();
  Box("automate_checkbox")->Check();
  Frame();
  // Ticking the box posts a command, and the frame above ran it. The lock reads the player's
  // automation setting, so the rest would prove nothing if this were still 0.
  ASSERT_EQ(State().GetLocalPlayer().GetAutomation(CTechnologyView::AUTOMATION_AREA), 1) << "by command";
  ASSERT_TRUE(screen.IsCountryViewOpen(CTechnologyView::LIST_INDEX));
  // Called directly so that the lock's result is checked by itself: the whole window is disabled
  // first and foremost, with the tabs and the tree exempt so that the player can still look
  // around.
  View().ApplyAutomationLock();
  EXPECT_TRUE(View().GetMainWindow()->IsDisabled());
  EXPECT_FALSE(View().GetMainWindow()->GetButton("techtree_armour_folder")->IsDisabled());
  EXPECT_FALSE(View().GetMainWindow()->GetWindow("tech_tree")->IsDisabled());
  View().ShowFolder(Folder("industry_folder"));
  SClickAccess::Click(Entry("textile_production").GetWindow()->GetButton("bg_oneshot"));
  // Textiles could be started and are selected, so the refresh has a reason to enable the button
  // in each frame. Three frames in a row show that the lock wins every time and not just in the
  // frame that applied it.
  for (int32_t frame = 0; frame < 3; ++frame)
  {
    Frame();
    EXPECT_TRUE(Start()->IsDisabledState()) << frame;
  }
  State().GetLocalPlayer().SetAutomation(CTechnologyView::AUTOMATION_AREA, 0);
  Frame();
  // Nothing but the automation setting has changed since the loop, so the button comes back
  // because the lock was the one thing holding it.
  EXPECT_FALSE(Start()->IsDisabledState());
}

// Shows when the rows keep a sorted order and when they fall back to the set's order. Sorting
// arranges the rows of the list; the set itself stays as it is, and a change in its size makes the
// list follow it again.
TEST_F(TechnologyViewTest, TheResearchListFollowsTheSetAndBothSortButtonsShareOneDirection)
{
  CInGameScreen& screen = Launch();
  // Three researches of different money a day; the cheapest stands still.
  AllowTextiles();
  // Started in another order than the one expected below: the research set is keyed by technology
  // index, so the first listing puts basic industry first although radar research was started
  // before it.
  Player().StartResearch(Technology("radar_research"), 4);
  Player().StartResearch(Technology("basic_industry"), 2);
  Player().StartResearch(Technology("textile_production"), 0);
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  // The same list is used throughout, so the lambda below can keep the pointer while the rows
  // inside change places.
  CGuiListbox* list = View().GetResearchList();
  ASSERT_NE(list, nullptr);
  const auto rows = [list]
  {
    std::vector<std::string> keys;
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      keys.push_back(dynamic_cast<CCurrentResearchEntry*>(list->GetItem(index))->GetTechnology().GetKey().GetString());
    return keys;
  };
  EXPECT_EQ(rows(), (std::vector<std::string>{"basic_industry", "textile_production", "radar_research"})) << "set order";
  EXPECT_TRUE(list->GetItem(1)->GetWindow()->GetButton("bg_current_red")->IsVisible()) << "speed 0";
  EXPECT_FALSE(list->GetItem(1)->GetWindow()->GetButton("bg_current_green")->IsVisible());

  CFixedWindow* tab = View().GetMainWindow()->GetWindow("current_research_tab");
  SClickAccess::Click(tab->GetButton("sort_cost"));
  // Both buttons turn one shared flag. The first click, on cost, makes it ascending and the
  // second, on date, descending, so what a button does depends on the clicks before it, even those
  // on the other button.
  EXPECT_TRUE(View().IsSortAscending());
  // Textile production stands at speed 0 and so costs nothing a day, which puts it ahead of both
  // running researches.
  EXPECT_EQ(rows(), (std::vector<std::string>{"textile_production", "basic_industry", "radar_research"})) << "cheapest first";
  // The date button turns the same direction: the latest end first, the research at speed 0 (ending today) last.
  SClickAccess::Click(tab->GetButton("sort_date"));
  EXPECT_FALSE(View().IsSortAscending());
  EXPECT_EQ(rows().back(), "textile_production");
  Frame();
  EXPECT_EQ(rows().back(), "textile_production") << "the sorted order lasts while the set keeps its size";

  // One research more: the rows follow the set's order again.
  Player().StartResearch(Technology("infantry_weapons"), 2);
  // The set has grown from three to four, so this refresh lists the rows in set order and the
  // sorting is gone until a button is clicked again.
  Frame();
  EXPECT_EQ(rows(), (std::vector<std::string>{"basic_industry", "textile_production", "radar_research", "infantry_weapons"}));
}

// Needs no launched screen, since the text depends only on the two dates passed in.
TEST(ResearchCompletionTextTest, TodayIsADashAndAnyOtherDayYearMonthNameAndDay)
{
  const CTorDate today = CTorDate::FromText("1936.1.1");
  // Takes the month's name from the date class itself, so the expected texts hold in whatever
  // language the names are given.
  const auto month = [](const char* date)
  { return CTorDate::FromText(date).GetMonthName(false).ToString(GetDisplayGrammar()).GetString(); };
  const struct
  {
    // Only the very same day gives a dash; the day after already gets the full form. The day is
    // written without a leading zero, as in "2" for 1936.1.2.
    const char* completion;
    std::string text;
  } cases[] = {{"1936.1.1", "-"},
               {"1936.1.2", "1936 " + month("1936.1.2") + " 2"},
               {"1936.7.20", "1936 " + month("1936.7.20") + " 20"},
               {"1937.12.31", "1937 " + month("1937.12.31") + " 31"}};
  for (const auto& c : cases)
    EXPECT_EQ(ResearchCompletionText(CTorDate::FromText(c.completion), today).GetString(), c.text) << c.completion;
  // If the names came out empty or all alike, the cases above would still agree with themselves.
  // Two different months having different names rules that out.
  EXPECT_NE(month("1936.7.20"), month("1937.12.31"));
}

// Takes one row through its speeds, its progress, its tooltips and the end of its research. The
// row object must stay the same throughout, because the test keeps pointers to it and to its
// window.
TEST_F(TechnologyViewTest, AResearchRowShowsMoneyProgressAndSpeedAndItsIndicatorPostsTheNextStep)
{
  CInGameScreen& screen = Launch();
  const CTechnology& radar = Technology("radar_research");
  const CTechnology& industry = Technology("basic_industry");
  Player().GetTechnologyStatus().SetLevel(industry.GetIndex(), 1);
  Player().StartResearch(radar, 2);
  Player().StartResearch(industry, 2);
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  Frame();
  CGuiListbox* list = View().GetResearchList();
  ASSERT_EQ(list->GetItemCount(), 2);
  // Radar research is the second row although it was started first, as the rows follow the set's
  // index order.
  auto* row = dynamic_cast<CCurrentResearchEntry*>(list->GetItem(1));
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(&row->GetTechnology(), &radar);
  CFixedWindow* window = row->GetWindow();
  EXPECT_EQ(Text(window, "name"), radar.GetName().GetString()) << "one level";
  EXPECT_EQ(Text(list->GetItem(0)->GetWindow(), "name"), industry.GetName().GetString() + ": 2") << "the level researched";
  const CTechnologyStatus& status = Player().GetTechnologyStatus();
  // The cost of a day at factor 1. It must be above zero, or every speed would show the same
  // funding and the cycle below would check nothing.
  const CFixedPoint daily = status.GetCostBasis(radar.GetIndex());
  ASSERT_GT(daily, CFixedPoint());

  // Each click posts the step after the row's; the row follows once the command has run.
  const struct
  {
    // The row starts at speed 2, so five clicks go once round: 3, 4, 0, 1 and back to 2. The
    // factor multiplies the daily cost: a basis of 10 would show 20.0 at speed 3, 40.0 at 4,
    // nothing at 0 and 5.0 at 1.
    int32_t speed;
    double factor;
  } cycle[] = {{3, 2.0}, {4, 4.0}, {0, 0.0}, {1, 0.5}, {2, 1.0}};
  for (const auto& c : cycle)
  {
    SClickAccess::Click(window->GetButton("speed_indicator"));
    Frame();
    EXPECT_EQ(Player().GetResearch().at(radar.GetIndex()), c.speed);
    // Frames count from 1 and speeds from 0, so speed 0 is frame 1 and speed 4 is frame 5.
    EXPECT_EQ(window->GetButton("speed_indicator")->GetFrame(), c.speed + 1) << c.speed;
    EXPECT_EQ(Text(window, "funding"), "$\xA7W" + CString(daily * CFixedPoint(c.factor), 1).GetString()) << c.speed;
    EXPECT_EQ(Text(window, "data") == "-", c.speed == 0) << "ends today only when it stands still: " << c.speed;
    // Speed 0 swaps the green background and cancel button for the red ones. Both sets are checked
    // so that exactly one of them is visible at each speed.
    EXPECT_EQ(window->GetButton("bg_current_red")->IsVisible(), c.speed == 0) << c.speed;
    EXPECT_EQ(window->GetButton("red_cancel")->IsVisible(), c.speed == 0) << c.speed;
    EXPECT_EQ(window->GetButton("bg_current_green")->IsVisible(), c.speed != 0) << c.speed;
    EXPECT_EQ(window->GetButton("green_cancel")->IsVisible(), c.speed != 0) << c.speed;
  }
  // The refreshes updated the row in place. Were it rebuilt, the window pointer used in the loop
  // would belong to a row that is gone.
  EXPECT_EQ(list->GetItem(1), row) << "the same row all along";

  // The progress in percent of the money the level takes; a level that takes nothing shows none.
  const CFixedPoint time = status.GetTimeFactor(radar.GetIndex());
  // Raw values are thousandths, so a product of two has to be divided by 1000 once: 100 days at
  // 1.2 is 100000 * 1200 / 1000 = 120000, which is 120. The 64-bit factor comes first because 32
  // bits overflow early: 100 days at 30 already gives 3000000000.
  const int64_t total = int64_t{time.GetRaw()} * daily.GetRaw() / 1000;
  const struct
  {
    // The percentage is cut, not rounded: one thousandth short of the total is still 99, and only
    // the full sum gives 100. The last case sets the time to zero, which makes the total zero too,
    // and the row must show 0 and not divide by it.
    int64_t paid;
    CFixedPoint time;
    int32_t frame;
  } progress[] = {{0, time, 0}, {total / 2, time, 50}, {total - 1, time, 99}, {total, time, 100}, {total, CFixedPoint(), 0}};
  for (const auto& p : progress)
  {
    Player().GetTechnologyStatus().SetProgress(radar.GetIndex(), CFixedPoint::FromRaw(static_cast<int32_t>(p.paid)));
    Player().GetTechnologyStatus().SetTimeFactor(radar.GetIndex(), p.time);
    // Refreshes this row alone, so the progress and time set by hand are read just as they were
    // written, with no session frame between.
    row->Update();
    EXPECT_EQ(window->GetIcon("progress")->GetFrame(), p.frame) << p.paid;
  }
  // The loop ended with a time factor of zero; the true one is put back before the tooltips are
  // read.
  Player().GetTechnologyStatus().SetTimeFactor(radar.GetIndex(), time);

  // The tooltip: the cancel buttons say only what they do; the others name the research and its speed.
  EXPECT_EQ(row->GetToolTip(window->GetButton("green_cancel")).title.GetString(), Localised("TECH_CANCEL"));
  LocalisedText header = GetText(TEXT_TAG, "TECH_TREE_INFO1");
  header.SetArgument("NAME", radar.GetName());
  const std::string speed = Localised("TECH_SPEEDSTEP") + "\xA7Y" + Localised("TECH_SPEEDSTEP2") + "\xA7W\n";
  // The speed step's lines are part of the title, below the research's own header. The texts are
  // compared whole, so the order of the parts and the colour codes matter.
  EXPECT_EQ(row->GetToolTip(window->GetButton("speed_indicator")).title.GetString(),
            header.ToString(GetDisplayGrammar()).GetString() + speed);
  const std::string timeTip = row->GetToolTip(window->GetInstantTextBox("data")).title.GetString();
  EXPECT_NE(timeTip.find(Localised("BASE_TIME") + "\xA7Y" + CString(radar.GetTime()).GetString() + "\xA7W " + Localised("DAYS")),
            std::string::npos)
      << timeTip;
  // A category of the research's with a positive modifier is named with its share; none without.
  ASSERT_FALSE(radar.GetCategories().empty());
  const CTechnologyCategory& category = *radar.GetCategories().front();
  CFlexibleModifier& modifier = Player().GetGlobalModifier().GetFlexibleModifier();
  // The same tooltip is read before and after the modifier is added. The category's absence here
  // shows that its line comes from the modifier and isn't printed for every category.
  EXPECT_EQ(row->GetToolTip(window->GetInstantTextBox("data")).text.GetString().find("\xA7Y" + category.GetName().GetString()),
            std::string::npos);
  modifier.AddValue(category.GetModifierKey(), CFixedPoint(0.25));
  EXPECT_NE(row->GetToolTip(window->GetInstantTextBox("data")).text.GetString().find("\xA7G" "25.0%"), std::string::npos);
  // Cancels the 0.25 added above, so the country's modifier is at zero again.
  modifier.AddValue(category.GetModifierKey(), CFixedPoint(-0.25));

  // A research that left the set keeps the row as it was; what its indicator asks for is refused.
  const std::string money = Text(window, "funding");
  // Ends the research directly, without a command. No frame runs until the end of the test, so the
  // list hasn't yet been brought in line with the set, and the row can be refreshed and clicked
  // although its research is gone.
  CResearchGoals(Player()).StopResearch(radar);
  row->Update();
  EXPECT_EQ(Text(window, "funding"), money);
  CSession& session = *screen.GetSession();
  // Clears whatever is already waiting in the session, so the empty result after the click speaks
  // for the click alone.
  TakeDueCommands(session);
  SClickAccess::Click(window->GetButton("speed_indicator"));
  EXPECT_TRUE(TakeDueCommands(session).empty());
  // The second line of defence: even a command built by hand for a research that has ended is
  // refused, so a click sent late changes nothing.
  EXPECT_FALSE(CChangeResearchInvestmentCommand(Player().GetCountryTag(), &radar, 3).IsValid());
  Frame();
  // count is used because at() would throw for an index that is no longer in the map.
  EXPECT_EQ(Player().GetResearch().count(radar.GetIndex()), 0u);
}

// Sets up two rows, one research started for a goal and one started by the player, and compares
// their cancel buttons and tooltips.
TEST_F(TechnologyViewTest, AResearchTheGoalsStartedNamesItsGoalAndCannotBeCancelledFromItsRow)
{
  CInGameScreen& screen = Launch();
  const CTechnology& radar = Technology("radar_research");
  const CTechnology& industry = Technology("basic_industry");
  Player().StartResearch(industry, 2);
  Player().StartResearch(radar, 0);
  // The goal comes first and the research started for it second: basic industry is noted as
  // started for radar research, which makes radar the parent of industry's row.
  Player().GetTechnologyStatus().AddGoalStart(radar.GetIndex(), industry.GetIndex());
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  Frame();
  CGuiListbox* list = View().GetResearchList();
  ASSERT_EQ(list->GetItemCount(), 2);
  const struct
  {
    // Row 0 is basic industry at speed 2: it runs for the goal, so its green cancel button is
    // visible but disabled. Row 1 is radar research at speed 0: it has no parent, so its red
    // cancel button can be used.
    int32_t row;
    const CTechnology* parent;
    const char* shown;
    bool enabled;
  } rows[] = {{0, &radar, "green_cancel", false}, {1, nullptr, "red_cancel", true}};
  for (const auto& r : rows)
  {
    auto* row = dynamic_cast<CCurrentResearchEntry*>(list->GetItem(r.row));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetGoalParent(), r.parent) << r.row;
    CButton* cancel = row->GetWindow()->GetButton(r.shown);
    EXPECT_TRUE(cancel->IsVisible()) << r.row;
    EXPECT_EQ(!cancel->IsDisabledState(), r.enabled) << r.row;
    const std::string tip = row->GetToolTip(row->GetWindow()->GetInstantTextBox("name")).title.GetString();
    LocalisedText parent = GetText(TEXT_TAG, "GOAL_PARENT");
    parent.SetArgument("NAME", radar.GetName());
    // The goal's name must be in the tooltip exactly when the row has a parent, so the row without
    // one checks that the line is left out.
    EXPECT_EQ(tip.find(parent.ToString(GetDisplayGrammar()).GetString()) != std::string::npos, r.parent != nullptr) << tip;
  }
  // The screen hands the row's elements to the row; an enabled cancel button asks before the research stops.
  EXPECT_EQ(View().GetToolTip(list->GetItem(1)->GetWindow()->GetButton("red_cancel")).title.GetString(),
            Localised("TECH_CANCEL"));
  SClickAccess::Click(list->GetItem(1)->GetWindow()->GetButton("red_cancel"));
  ASSERT_NE(OpenAbortDialog(), nullptr);
  EXPECT_EQ(&OpenAbortDialog()->GetTechnology(), &radar);
  // The background shows the research in its folder's tree and the details.
  SClickAccess::Click(list->GetItem(0)->GetWindow()->GetButton("bg_current_green"));
  EXPECT_EQ(View().GetSelectedTechnology(), &industry);
  // The view opened on the infantry folder and nothing has changed it since, so the industry
  // folder is here because of the click on the row.
  EXPECT_EQ(View().GetCurrentFolder(), industry.GetFolder());
}

// Runs the row synchronisation directly on the screen's list with 300 items, more than the limit
// on new rows lets one call create.
TEST_F(TechnologyViewTest, ThreeHundredResearchRowsAppearOverThreeRebuildsOfAtMost128)
{
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  CGuiListbox* list = View().GetResearchList();
  ASSERT_NE(list, nullptr);
  // The same technology 300 times over: each existing row matches its item, so kept rows are never
  // rebuilt and only the missing ones count towards the limit.
  std::vector<const CTechnology*> research(300, &Technology("radar_research"));
  const auto shows = [](const CCurrentResearchEntry& row, const CTechnology* item) { return &row.GetTechnology() == item; };
  const auto make = [&screen](const CTechnology* item) { return std::make_unique<CCurrentResearchEntry>(&screen, *item); };
  // Each call adds at most 128 rows at the end: 128, then 256, then the remaining 44 to reach 300.
  // The fourth call finds the list complete and adds nothing.
  for (const int32_t count : {128, 256, 300, 300})
  {
    SynchronizeRows<CCurrentResearchEntry>(*list, research, shows, make, CTechnologyView::MAX_NEW_ROWS);
    EXPECT_EQ(list->GetItemCount(), count);
  }
  research.resize(2);
  // The limit holds for new rows only: 298 rows go in this one call, and it returns true.
  EXPECT_TRUE(SynchronizeRows<CCurrentResearchEntry>(*list, research, shows, make, CTechnologyView::MAX_NEW_ROWS));
  EXPECT_EQ(list->GetItemCount(), 2) << "rows past the set go";
}

// Adds a folder and two technologies to the loaded database and checks that odd layout data
// affects only its own entries: the sample's three technologies are shown and can be started as
// before.
TEST_F(TechnologyViewTest, AFolderWithoutTechnologiesShowsAnEmptyTreeAndTechnologiesUnplacedOrPlacedOutsideSpoilNothing)
{
  CInGameScreen& screen = Launch();
  // Both are the database's until the next test loads it again.
  CTechnologyDataBase& database = *CTechnologyDataBase::GetInstance();
  const CTechnologyFolder* empty = database.AddFolder("empty_folder");
  CTechnology* unplaced = database.AddTechnology("unplaced_technology");
  // Gives the technology a folder but no place: no position type is defined for it, unlike for the
  // other one, whose place goes by its key followed by "_position".
  MakeReader("folder = industry_folder", false, "unplaced.txt")->ReadObject(*unplaced);
  ASSERT_EQ(unplaced->GetFolder(), Folder("industry_folder"));
  // A place far beyond the tree's area, as a modder's layout may give it.
  CTechnology* far = database.AddTechnology("far_technology");
  MakeReader("folder = industry_folder", false, "far.txt")->ReadObject(*far);
  MakeReader("guitypes = { positionType = { name = \"far_technology_position\" position = { x = 3000 y = 2500 } } }",
             false, "far.gui")
      ->ReadObject(*g_Gui);
  // If this type were missing, the far technology would be just a second unplaced one, and the
  // checks on its position would test the wrong case.
  ASSERT_NE(g_Gui->GetType("far_technology_position"), nullptr);
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  View().ShowFolder(empty);
  EXPECT_EQ(View().GetCurrentFolder(), empty);
  EXPECT_TRUE(View().GetTreeEntries().empty());
  Frame();

  View().ShowFolder(Folder("industry_folder"));
  // The sample's three and the two added here. An unplaced technology still gets an entry; what it
  // lacks is a visible window in the tree, as the checks below show.
  ASSERT_EQ(View().GetTreeEntries().size(), 5u);
  const CFixedWindow* tree = View().GetMainWindow()->GetWindow("tech_tree");
  EXPECT_FALSE(Entry("unplaced_technology").GetWindow()->IsVisible());
  EXPECT_FALSE(tree->Contains(Entry("unplaced_technology").GetWindow()));
  EXPECT_TRUE(tree->Contains(Entry("radar_research").GetWindow()));
  EXPECT_TRUE(tree->Contains(Entry("far_technology").GetWindow()));
  EXPECT_TRUE(Entry("far_technology").GetWindow()->IsVisible());
  // A packed position holds both coordinates in one number. The place is taken over as it stands,
  // not clamped to the tree's area.
  EXPECT_EQ(Entry("far_technology").GetWindow()->GetPosition(), PackPosition(3000, 2500)) << "where its place says";
  Frame();
  // The rest of the tree works as before.
  AllowTextiles();
  Entry("textile_production").OnDoubleClicked();
  Frame();
  EXPECT_TRUE(IsResearching(Player(), Technology("textile_production")));
}

// Follows a goal from the click on its entry to the row in the goals list, then through the
// priorities and the tooltip that lists its prerequisites.
TEST_F(TechnologyViewTest, AGoalAddedWithStartIsTheCountrysByCommandAndItsRowCyclesThePriorityByCommand)
{
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  View().ShowFolder(Folder("industry_folder"));
  ShowGoalsTab();
  const CTechnology& radar = Technology("radar_research");
  const CTechnology& industry = Technology("basic_industry");
  Frame();
  EXPECT_TRUE(Start()->IsDisabledState()) << "no goal candidate";
  // On the goals tab a click makes the technology the candidate and starts nothing. The start
  // button is refreshed by the frame, so it is checked after one.
  SClickAccess::Click(Entry("radar_research").GetWindow()->GetButton("bg_oneshot"));
  Frame();
  ASSERT_FALSE(Start()->IsDisabledState());
  SClickAccess::Click(Start());
  // The candidate is cleared as the command is posted, not when it runs, so a second click on the
  // button has nothing left to add.
  EXPECT_EQ(View().GetGoalCandidate(), nullptr);
  EXPECT_TRUE(Player().GetTechGoals().empty()) << "the command runs with the session's frame";
  Frame();
  // A goal is added at priority 2, where the cycle below starts from.
  ASSERT_EQ(Player().GetTechGoals(), (Goals{{radar.GetIndex(), 2}}));
  EXPECT_TRUE(Player().GetResearch().empty()) << "only a double click starts the goal's chain";
  ASSERT_EQ(View().GetGoalList()->GetItemCount(), 1);
  CTechGoalEntry* row = GoalRow(0);
  ASSERT_NE(row, nullptr);
  CFixedWindow* window = row->GetWindow();
  EXPECT_EQ(Text(window, "name"), radar.GetName().GetString());
  // The count leaves out the goal itself: radar research hasn't been researched at the end of this
  // test either, yet the text falls to "0" once basic industry is at its top level.
  EXPECT_EQ(Text(window, "data"), "1") << "the one chain entry still to research";
  // Not started yet: what its next level would cost a day.
  const std::string money = CString(Player().GetTechnologyStatus().GetNextCostBasis(industry)).GetString();
  // With a cost of zero, the funding text here would look the same as the one at priority 0 below,
  // and neither check would tell the two cases apart.
  ASSERT_NE(money, "0");
  EXPECT_EQ(Text(window, "funding"), "\xA7G$" + money + "\xA7W / \xA7R$" + money + "\xA7W");

  // Each click posts the next priority; the row shows the table's once the command ran.
  const struct
  {
    // From 2 the clicks go 3, 4, 0 and 1, wrapping after 4. Priority 0 is the one state shown in
    // red, and its funding is zero on both sides of the slash.
    int32_t priority;
    bool red;
  } cycle[] = {{3, false}, {4, false}, {0, true}, {1, false}};
  for (const auto& c : cycle)
  {
    SClickAccess::Click(window->GetButton("priority_btn"));
    Frame();
    EXPECT_EQ(Player().GetTechGoals(), (Goals{{radar.GetIndex(), c.priority}})) << c.priority;
    EXPECT_EQ(window->GetButton("priority_btn")->GetFrame(), c.priority + 1) << c.priority;
    EXPECT_EQ(window->GetButton("red_cancel")->IsVisible(), c.red) << c.priority;
    EXPECT_EQ(window->GetIcon("goal_bg_red")->IsVisible(), c.red) << c.priority;
    EXPECT_EQ(window->GetButton("green_cancel")->IsVisible(), !c.red) << c.priority;
    EXPECT_EQ(window->GetIcon("goal_bg")->IsVisible(), !c.red) << c.priority;
    if (c.priority == 0)
    {
      EXPECT_EQ(Text(window, "funding"), "\xA7G$0\xA7W / \xA7R$0\xA7W");
    }
  }
  EXPECT_EQ(GoalRow(0), row) << "the same row all along";

  // The prerequisite that may be started now is listed as such, in green; at its top level, in white above.
  const std::string line = " " + industry.GetName().GetString() + "\xA7W: \xA7Y" "2 \xA7W(" +
                           industry.GetFolder()->GetName().GetString() + ")\n";
  std::string tip = row->GetToolTip(window).title.GetString();
  // The whole text is compared, which also shows that the heading for what can't be reached is
  // printed with nothing below it.
  EXPECT_EQ(tip, Localised("PREREQ_TECH") + Localised("PREREQ_UNACCESS") + Localised("PREREQ_AVAIL") + "  \xA7G" +
                     line.substr(1));
  Player().GetTechnologyStatus().SetLevel(industry.GetIndex(), industry.GetMaxLevel());
  tip = row->GetToolTip(window).title.GetString();
  // The heading's position equals the text's length less its own, so it stands at the very end
  // with nothing listed below it: the prerequisite has moved up to the part in white.
  EXPECT_EQ(tip.find(Localised("PREREQ_AVAIL")), tip.size() - Localised("PREREQ_AVAIL").size()) << tip;
  EXPECT_NE(tip.find("  \xA7W" + line.substr(1)), std::string::npos) << tip;
  Frame();
  EXPECT_EQ(Text(window, "data"), "0");
}

// Plays a goal's whole life: the double click adds it and has its missing prerequisite started,
// and dropping it through the dialog stops what is noted under it. A second goal without such
// notes shows that other research is left alone.
TEST_F(TechnologyViewTest, ADoubleClickOnTheGoalsTabStartsTheGoalsChainAndDroppingItStopsWhatWasStartedForIt)
{
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  View().ShowFolder(Folder("industry_folder"));
  ShowGoalsTab();
  AllowTextiles();
  const CTechnology& radar = Technology("radar_research");
  const CTechnology& industry = Technology("basic_industry");
  const CTechnology& textiles = Technology("textile_production");
  Player().GetTechnologyStatus().SetLevel(industry.GetIndex(), 1);
  // The goals' budget, the AI fund's share of the day's money, pays for speed 2.
  CResearchAiOptions::Of(Player().GetTechnologyStatus()).SetFundPercentage(CFixedPoint(100));
  // With the fund share at 100 percent, all of this money counts as the goals' budget, so money
  // doesn't hold back the start at speed 2.
  Player().GetPool(POOL_HOME).Set(GOODS_MONEY, CFixedPoint(100000));
  Frame();
  SClickAccess::Click(Entry("radar_research").GetWindow()->GetButton("bg_oneshot"));
  Entry("radar_research").OnDoubleClicked();
  // The click made radar research the candidate and the double click used it up.
  EXPECT_EQ(View().GetGoalCandidate(), nullptr);
  // The goal itself comes by command and the start of its chain follows from the goal, so the
  // checks wait until three frames have passed.
  for (int32_t frame = 0; frame < 3; ++frame)
    Frame();
  ASSERT_EQ(Player().GetTechGoals(), (Goals{{radar.GetIndex(), 2}}));
  // The chain's missing level within what the goals need: at speed 2, noted under the goal.
  ASSERT_TRUE(IsResearching(Player(), industry));
  EXPECT_EQ(Player().GetResearch().at(industry.GetIndex()), 2);
  // The note under the goal is what ties the two together: dropping the goal stops the researches
  // noted here, whoever started them.
  EXPECT_EQ(CResearchGoals(Player()).GetStarts(radar), (std::vector<const CTechnology*>{&industry}));

  // Two more noted starts, one no longer in research: three stops posted, the one refused.
  Player().StartResearch(textiles, 1);
  // Textiles were started by hand on the line above; it is this note alone that makes them part of
  // the goal. Infantry weapons are then noted without being researched, for the stop that is
  // refused.
  Player().GetTechnologyStatus().AddGoalStart(radar.GetIndex(), textiles.GetIndex());
  Player().GetTechnologyStatus().AddGoalStart(radar.GetIndex(), Technology("infantry_weapons").GetIndex());
  Frame();
  ASSERT_NE(GoalRow(0), nullptr);
  SClickAccess::Click(GoalRow(0)->GetWindow()->GetButton("green_cancel"));
  CGoalAbortDialog* dialog = OpenGoalDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(&dialog->GetGoal(), &radar);
  LocalisedText description = GetText(TEXT_TAG, "CANCEL_GOAL_DESC");
  description.SetArgument("NAME", radar.GetName());
  // The dialog counts notes and not running researches: basic industry, textiles and infantry
  // weapons make 3, although only the first two are in research.
  description.SetArgument("NUM", "3");
  EXPECT_EQ(dialog->GetDescription(), description.ToString(GetDisplayGrammar()));
  EXPECT_FALSE(dialog->GetWindow()->GetInstantTextBox("chance_string")->IsVisible());
  EXPECT_FALSE(dialog->GetWindow()->IsMoveable());
  SClickAccess::Click(dialog->GetAgreeButton());
  EXPECT_EQ(OpenGoalDialog(), nullptr);
  Frame();
  // The refused stop for infantry weapons doesn't hold up the others: both researches, the goal
  // and its notes are all gone after the same frame.
  EXPECT_TRUE(Player().GetResearch().empty());
  EXPECT_TRUE(Player().GetTechGoals().empty());
  EXPECT_EQ(CResearchGoals(Player()).CountStarts(radar), 0);
  // The country lost its goal in the previous frame; the list is checked after one more, when the
  // row has followed.
  Frame();
  EXPECT_EQ(View().GetGoalList()->GetItemCount(), 0);

  // A goal with nothing started for it: no stop, and the goal goes all the same.
  Player().SetTechGoal(textiles.GetIndex(), 0);
  // Textiles are now a goal and a running research at once, but with no start noted under the
  // goal. Dropping the goal must therefore leave the research running.
  Player().StartResearch(textiles, 1);
  Frame();
  ASSERT_NE(GoalRow(0), nullptr);
  EXPECT_TRUE(GoalRow(0)->GetWindow()->GetButton("red_cancel")->IsVisible()) << "priority 0";
  SClickAccess::Click(GoalRow(0)->GetWindow()->GetButton("red_cancel"));
  ASSERT_NE(OpenGoalDialog(), nullptr);
  SClickAccess::Click(OpenGoalDialog()->GetAgreeButton());
  Frame();
  EXPECT_TRUE(Player().GetTechGoals().empty());
  EXPECT_TRUE(IsResearching(Player(), textiles)) << "not started for the goal";
  // Takes back the fund share set at the beginning, so the options end the test at their defaults.
  CResearchAiOptions::Of(Player().GetTechnologyStatus()).Reset();
}

// Checks that the controls and the country's record don't chase each other: a change posts exactly
// one command, and showing the record in the controls posts none. Commands are taken out of the
// session and counted, which a plain Frame would hide.
TEST_F(TechnologyViewTest, TheAiOptionsTabPostsEachChangedOptionOnceAndShowsTheCountrysRecordAtEachOpening)
{
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  CSession& session = *screen.GetSession();
  // A reference to the country's record, so the later checks see what the commands have changed
  // without asking for it again.
  const CResearchAiOptions& options = CResearchAiOptions::Of(Player().GetTechnologyStatus());
  CFixedWindow* tab = View().GetMainWindow()->GetWindow("ai_options_tab");
  ASSERT_NE(tab, nullptr);
  auto* nonGoals = dynamic_cast<CCheckBox*>(tab->GetCheckBox("nongoals_checkbox"));
  auto* changeSpeed = dynamic_cast<CCheckBox*>(tab->GetCheckBox("change_speed_checkbox"));
  CScrollbar* slider = View().GetFundSlider();
  ASSERT_NE(nonGoals, nullptr);
  ASSERT_NE(changeSpeed, nullptr);
  ASSERT_NE(slider, nullptr);
  // An uneven sum, so a percentage of it leaves a fraction and shows how the money text treats it.
  Player().GetPool(POOL_HOME).Set(GOODS_MONEY, CFixedPoint(201));
  View().GetTabGroup()->OnClickChecked(Box("ai_options_checkbox"));
  EXPECT_EQ(View().GetCurrentTab(), CTechnologyView::TAB_AI_OPTIONS);
  EXPECT_TRUE(tab->IsVisible());
  EXPECT_TRUE(nonGoals->IsChecked());
  EXPECT_TRUE(changeSpeed->IsChecked());
  Frame();
  // The literals are split after the colour mark because C is a hexadecimal digit and would
  // otherwise be taken into the escape.
  EXPECT_EQ(Text(tab, "ai_fund_pct"), "\xA7" "C" + Localised("AI_FUND_PCT") + "0 %\xA7" "W");
  EXPECT_EQ(Text(tab, "ai_fund_money"), "\xA7" "C0\xA7" "W");
  EXPECT_TRUE(TakeAiOptionCommands(session).empty()) << "an unmoved slider posts nothing";

  // Moved: one command however many frames pass before it runs; then the record and the texts agree.
  slider->SetValue(37.5f, true, true);
  EXPECT_FLOAT_EQ(slider->GetValue(), 37.0f) << "in whole steps";
  // The command hasn't run, so in both updates the record still says 0 while the slider says 37.
  // Comparing the two alone would post twice; the view must also know what it has already posted.
  View().Update();
  View().Update();
  std::vector<std::unique_ptr<CCommand>> posted = TakeAiOptionCommands(session);
  ASSERT_EQ(posted.size(), 1u);
  const auto* fund = dynamic_cast<const CSetResearchAiOptionCommand*>(posted[0].get());
  ASSERT_NE(fund, nullptr);
  EXPECT_EQ(fund->GetOption(), CSetResearchAiOptionCommand::FUND_PERCENTAGE);
  EXPECT_EQ(fund->GetValue(), CFixedPoint(37));
  EXPECT_EQ(Text(tab, "ai_fund_pct"), "\xA7" "C" + Localised("AI_FUND_PCT") + "37 %\xA7" "W");
  EXPECT_EQ(Text(tab, "ai_fund_money"), "\xA7" "C74\xA7" "W") << "37 % of 201 is 74.37";
  // The command was taken out of the session, so no frame will run it. Its sender is filled in
  // here, as it was for the hand-run stop in the abort dialog's test, before it is checked and
  // executed.
  posted[0]->SetSenderMachineId(screen.GetLocalMachineId());
  ASSERT_TRUE(posted[0]->IsValid());
  posted[0]->Execute();
  EXPECT_EQ(options.GetFundPercentage(), CFixedPoint(37));
  View().Update();
  EXPECT_TRUE(TakeAiOptionCommands(session).empty()) << "the record holds the slider's value";

  // A cleared box posts its permission; opened again, the screen shows the record and posts nothing.
  nonGoals->Uncheck();
  Frame();
  // The cleared box changes its own permission only; the one for changing the speed is checked to
  // have stayed as it was.
  EXPECT_FALSE(options.MayResearchNonGoals());
  EXPECT_TRUE(options.MayChangeSpeed());
  for (int32_t opening = 0; opening < 2; ++opening)
  {
    // ShowCountryView toggles: the first call closes the open screen and the second opens it
    // again, which the assertions after each confirm.
    screen.ShowCountryView(CTechnologyView::LIST_INDEX);
    ASSERT_FALSE(screen.IsCountryViewOpen(CTechnologyView::LIST_INDEX));
    screen.ShowCountryView(CTechnologyView::LIST_INDEX);
    ASSERT_TRUE(screen.IsCountryViewOpen(CTechnologyView::LIST_INDEX));
    EXPECT_FALSE(nonGoals->IsChecked()) << opening;
    EXPECT_TRUE(changeSpeed->IsChecked()) << opening;
    EXPECT_FLOAT_EQ(slider->GetValue(), 37.0f) << opening;
    // Opening sets the slider and the boxes from the record, and that must not count as a change
    // by the player. The update gives the view its chance to post; a second round shows that
    // nothing was merely put off.
    View().Update();
    EXPECT_TRUE(TakeAiOptionCommands(session).empty()) << opening;
  }
  EXPECT_FALSE(options.MayResearchNonGoals());
  CResearchAiOptions::Of(Player().GetTechnologyStatus()).Reset();
}

// Compares the panel with texts put together from the technology's own data, first for armour
// doctrine with a modifier added by hand and then for a technology of several levels.
TEST_F(TechnologyViewTest, TheDetailsPanelShowsTheSelectedTechnologysNameCategoriesGoodsFiguresAndEffectRows)
{
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  CFixedWindow* details = View().GetMainWindow()->GetWindow("tech_details");
  EXPECT_FALSE(details->IsVisible()) << "nothing selected";
  const CTechnology& armour = Technology("armour_doctrine");
  // Its next level grants a modifier: one effects row per line of two characters or more, after the unit it enables.
  CStaticModifier* granted = const_cast<CTechnology&>(armour).AddLevelModifier(1);
  // The values go into the level's modifier before the entry is clicked, so they are there when
  // the panel lists the effects. The change is made to the database's technology itself, past its
  // const.
  granted->GetFlexibleModifier().AddValue("armour_doctrine_time", CFixedPoint(-0.1));
  granted->GetFlexibleModifier().AddValue("infantry_weapons_cost", CFixedPoint(0.2));
  View().ShowFolder(Folder("armour_folder"));
  SClickAccess::Click(Entry("armour_doctrine").GetWindow()->GetButton("bg_oneshot"));
  ASSERT_EQ(View().GetSelectedTechnology(), &armour);
  ASSERT_TRUE(details->IsVisible());
  EXPECT_EQ(Text(details, "name"), armour.GetName().GetString());
  EXPECT_EQ(details->GetListbox("input_box")->GetItemCount(), 2) << "its two categories";
  // The same split as in the tree: the 10 metal are an item, while the 50 money appear in the cost
  // text as the INIT argument.
  ASSERT_EQ(details->GetListbox("initial_box")->GetItemCount(), 1) << "metal; money is never an item";
  LocalisedText cost = GetText(TEXT_TAG, "TDET_RESEARCH_COST");
  cost.SetArgument("NUM", CString("$") + CString(armour.GetCost(), 0));
  cost.SetArgument("INIT", "$50");
  EXPECT_EQ(Text(details, "cost"), cost.ToString(GetDisplayGrammar()).GetString());
  EXPECT_EQ(Text(details, "time"), Text(Entry("armour_doctrine").GetWindow(), "time")) << "as the tree shows it";
  // First what the level gives (the unit it enables), then the granted modifier's lines.
  std::vector<std::string> lines{Localised("ENABLE_UNIT_TECH") + " \xA7R" +
                                 GetSubUnitDataBase()->GetSubUnit("armor_brigade")->GetName().GetString() + "\xA7W"};
  // The expected rows come from the modifier's own tooltip, cut at its line breaks. Lines shorter
  // than two characters, such as an empty one after the last break, get no row and are skipped
  // here too.
  for (const CString& line : granted->BuildFullTooltip().Split('\n'))
    if (line.GetLength() >= 2)
      lines.push_back(line.GetString());
  ASSERT_FALSE(lines.empty());
  const CGuiListbox* effects = details->GetListbox("effects");
  // The count is checked before the rows are compared, so a superfluous row is noticed and the
  // loop doesn't reach past the list's end.
  ASSERT_EQ(effects->GetItemCount(), static_cast<int32_t>(lines.size()));
  for (size_t row = 0; row < lines.size(); ++row)
  {
    EXPECT_EQ(Text(effects->GetItem(static_cast<int32_t>(row))->GetWindow(), "text"), lines[row]) << row;
    EXPECT_EQ(effects->GetItem(static_cast<int32_t>(row))->GetWindow()->GetSize().x, 180) << row;
  }

  // Several levels: the level the next research gives.
  View().ShowFolder(Folder("industry_folder"));
  SClickAccess::Click(Entry("basic_industry").GetWindow()->GetButton("bg_endless"));
  // The level is read from the country rather than assumed. The name shows one more, so a country
  // at level 1 sees ": 2".
  const int32_t level = Player().GetTechnologyStatus().GetLevel(Technology("basic_industry").GetIndex());
  EXPECT_EQ(Text(details, "name"), Technology("basic_industry").GetName().GetString() + ": " + std::to_string(level + 1));
}

// Asks the view for the tooltips of its different kinds of elements: folder labels, the panel's
// parts and the tree's entries. The current tab changes the answer for the same element, so the
// order of the tab changes matters here.
TEST_F(TechnologyViewTest, TheScreensTooltipsDescribeFolderLabelsThePanelsElementsAndTheTreeEntries)
{
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  View().ShowFolder(Folder("industry_folder"));
  AllowTextiles();
  const CTechnology& industry = Technology("basic_industry");
  const CTechnology& textiles = Technology("textile_production");
  const CTechnology& radar = Technology("radar_research");
  // Puts basic industry in research, which gives the folder's tooltip one technology of each
  // colour: yellow in research, white for textiles that may be started, red for radar research
  // that may not.
  Player().StartResearch(industry, 2);
  Frame();
  CFixedWindow* window = View().GetMainWindow();
  const auto tip = [this](CGuiObject* element) { return View().GetToolTip(element); };

  // A folder's label lists its technologies coloured by what the country may do with them; the tab itself,
  // named after the folder's key, says nothing.
  const SToolTipText folder = tip(window->GetInstantTextBox("techtree_industry_folder_text"));
  EXPECT_EQ(folder.title.GetString().rfind("\xA7Y" + Localised("industry_folder") + "\xA7W\n\n", 0), 0u)
      << folder.title.GetString();
  ASSERT_EQ(Player().GetTechnologyStatus().GetLevel(industry.GetIndex()), 1) << "the sample's start";
  EXPECT_EQ(folder.text.GetString(), "\xA7Y" + industry.GetName().GetString() + "\xA7W\n\xA7W" +
                                         textiles.GetName().GetString() + "\xA7W\n\xA7R" + radar.GetName().GetString() +
                                         "\xA7W\n")
      << "being researched below its top level: yellow";
  EXPECT_TRUE(tip(window->GetButton("techtree_industry_folder")).title.IsEmpty());

  // The panel's start button: the base days on the research tab, nothing while disabled, no money on the goals tab.
  SClickAccess::Click(Entry("textile_production").GetWindow()->GetButton("bg_oneshot"));
  Frame();
  LocalisedText days = GetText(TEXT_TAG, "START_RESEARCH");
  // Raw values are thousandths, so dividing by 1000 gives whole days: 100 days are stored as
  // 100000. The temporary string lives until the call is over, long enough for its c_str().
  days.SetArgument("DAYS", std::to_string(textiles.GetTime().GetRaw() / 1000).c_str());
  EXPECT_EQ(tip(Start()).title, days.ToString(GetDisplayGrammar()));
  CFixedWindow* details = window->GetWindow("tech_details");
  EXPECT_EQ(tip(details->GetInstantTextBox("time")).title.GetString(), Localised("TECH_TIME"));
  EXPECT_EQ(tip(details->GetInstantTextBox("cost")).title.GetString(), Localised("TECH_COST"));
  SClickAccess::Click(Entry("radar_research").GetWindow()->GetButton("bg_cant"));
  Frame();
  ASSERT_TRUE(Start()->IsDisabledState());
  // The button is disabled since radar research can't be started yet, and a disabled button
  // explains nothing.
  EXPECT_TRUE(tip(Start()).title.IsEmpty());
  ShowGoalsTab();
  // No frame has run since the tab change, so "bg_oneshot" isn't shown yet. SClickAccess reaches
  // the button itself and not a place on the screen, so it works here; the tests with a real mouse
  // need a pass first.
  SClickAccess::Click(Entry("radar_research").GetWindow()->GetButton("bg_oneshot"));
  Frame();
  EXPECT_EQ(tip(Start()).title.GetString(), Localised("GOAL_NOMONEY"));
  // With a fund for the goals: the chain still to research of all of it, basic industry not at its top level.
  CResearchAiOptions::Of(Player().GetTechnologyStatus()).SetFundPercentage(CFixedPoint(10));
  // Ten percent of 50 gives the goals a fund of 5, which is enough to replace the message about
  // missing money. The tooltip is worked out when asked for, so no frame is needed.
  Player().GetPool(POOL_HOME).Set(GOODS_MONEY, CFixedPoint(50));
  LocalisedText startGoal = GetText(TEXT_TAG, "START_GOAL");
  startGoal.SetArgument("NAME", radar.GetName());
  startGoal.SetArgument("STEP", "1");
  startGoal.SetArgument("TSTEP", "1");
  EXPECT_EQ(tip(Start()).title, startGoal.ToString(GetDisplayGrammar()));
  CResearchAiOptions::Of(Player().GetTechnologyStatus()).Reset();

  // On the goals tab an entry sums what its chain takes: radar research and the basic industry it needs.
  const std::string goal = tip(Entry("radar_research").GetWindow()->GetInstantTextBox("name")).title.GetString();
  // Adds both times in thousandths of a day and divides by a month of 30 days, 30000 in raw form.
  // The factor 1000 keeps the result in thousandths: 200 days are 200000 * 1000 / 30000 = 6666, or
  // 6.666 months, shown as 7. The 64-bit start keeps longer times from overflowing.
  const int64_t months = (int64_t{radar.GetTime().GetRaw()} + industry.GetTime().GetRaw()) * 1000 / 30000;
  EXPECT_NE(goal.find(Localised("TOTAL_GOAL_TIME") + "\xA7Y" + std::to_string(CFixedPoint::FromRaw(static_cast<int32_t>(months)).GetRounded())),
            std::string::npos)
      << goal;
  EXPECT_NE(goal.find("  \xA7G" + industry.GetName().GetString()), std::string::npos) << "may be researched: " << goal;
  View().GetTabGroup()->OnClickChecked(Box("current_research_checkbox"));

  // Elsewhere: the technology, with the double click's hint and the technologies that need it.
  const SToolTipText general = tip(Entry("basic_industry").GetWindow()->GetInstantTextBox("name"));
  // The tooltip's third part is the hint about the double click. It says stop for basic industry,
  // which is in research, and start for textiles, which are not.
  EXPECT_EQ(general.third.GetString(), Localised("TECH_DC_TO_STOP")) << "in research";
  EXPECT_NE(general.text.GetString().find(Localised("TECH_NECESSARY") + "\n \xA7Y" + textiles.GetName().GetString()),
            std::string::npos)
      << general.text.GetString();
  EXPECT_EQ(tip(Entry("textile_production").GetWindow()->GetInstantTextBox("name")).third.GetString(),
            Localised("TECH_DC_TO_START"));
  // A cost modifier below the cap points the cap out, as a percentage in red.
  const CFixedPoint cap = GetDefine(DEFINE_ECONOMY_RESEARCH_COST_CAP);
  CFlexibleModifier& modifier = Player().GetGlobalModifier().GetFlexibleModifier();
  modifier.AddValue("radar_research_cost", cap - CFixedPoint(0.25));
  const std::string capped = tip(Entry("radar_research").GetWindow()->GetInstantTextBox("cost")).text.GetString();
  // The cap is a fraction and is shown as a percentage with two decimals: a cap of -0.5 would read
  // -50.00%.
  EXPECT_NE(capped.find(Localised("RESEARCH_COST_CAP") + ": \xA7R" + CString(cap * CFixedPoint(100), 2).GetString() + "%"),
            std::string::npos)
      << capped;
  modifier.AddValue("radar_research_cost", CFixedPoint(0.25) - cap);
}

// The general tooltip of the sample's technologies, and one on the goals tab: the model the next level of infantry
// weapons leads to, the unit armour doctrine enables, what radar research still needs and, as a goal, its chain.
TEST_F(TechnologyViewTest, AnEntrysTooltipNamesTheLeadModelWhatItStillNeedsAndWhatItEnables)
{
  // The texts are gathered into one string and compared with a stored one, so any change in
  // wording, colour or order shows up together.
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  Frame();
  // Shows the folder and finds the entry anew on each call, since the tree changes with the
  // folder. The result is a string of its own and stays valid after the next call. It marks the
  // three parts of the tooltip, so a text that moves from one to another is noticed.
  const auto describe = [this](const char* folder, const char* key, const char* heading)
  {
    View().ShowFolder(Folder(folder));
    const SToolTipText tip = View().GetToolTip(Entry(key).GetWindow()->GetInstantTextBox("name"));
    return std::string("== ") + key + " (" + heading + ")\n" + tip.title.GetString() + "\n-- details\n" +
           tip.text.GetString() + "\n-- action\n" + tip.third.GetString() + "\n";
  };
  std::string text = describe("infantry_folder", "infantry_weapons", "research");
  text += describe("armour_folder", "armour_doctrine", "research");
  text += describe("industry_folder", "radar_research", "research");
  // Makes sure that radar research really lacks something; otherwise its tooltip would have no
  // need to describe.
  ASSERT_FALSE(Technology("radar_research").CanResearch(Player().GetCountryTag())) << "basic industry 2 first";
  ShowGoalsTab();
  // The same entry again, now on the goals tab, where its tooltip describes the chain. This block
  // must come after ShowGoalsTab and the three above before it.
  text += describe("industry_folder", "radar_research", "goals");
  ExpectGolden("screens/technology_tooltips.txt", text);
}

namespace
{
// Adds real mouse input to the fixture above. A click goes to a place on the screen through SDL's
// queue, so the element must have been drawn there first, and the passes between the clicks are
// part of each test.
class TechnologyViewGLTest : public SdlClickTest<TechnologyViewTest>
{
};
} // namespace

// What the player sees of a technology that cannot be researched yet: picked through SDL's queue, its details list
// what it gives, a line wider than a row broken into rows; the mouse on its entry shows its tooltip with the level
// of basic industry it still needs and what it gives.
TEST_F(TechnologyViewGLTest, APlayerPointsAtATechnologyNotYetOpenAndReadsWhatItNeedsAndGives)
{
  CInGameScreen& screen = Launch();
  // The first pass draws the screen, so the top bar's button has the place that the next click is
  // aimed at. ASSERT_NO_FATAL_FAILURE then matters because a fatal failure inside a helper ends
  // only that helper and not the test.
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_tech"))));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*View().GetMainWindow()->GetButton("techtree_industry_folder"))));
  ASSERT_EQ(View().GetCurrentFolder(), Folder("industry_folder"));
  // Picked, its details list what it gives, a line wider than a row broken into rows.
  const std::string wide = "radar_research_and_textile_production_and_basic_industry_time";
  CStaticModifier* granted = const_cast<CTechnology&>(Technology("radar_research")).AddLevelModifier(1);
  // One long name without spaces, so the row can't simply be broken between words. The value 0.3
  // appears as 30% at its end.
  granted->GetFlexibleModifier().AddValue(wide.c_str(), CFixedPoint(0.3));
  ASSERT_NO_FATAL_FAILURE(Click(Entry("radar_research").GetWindow()->GetButton("bg_cant")));
  ASSERT_EQ(View().GetSelectedTechnology(), &Technology("radar_research"));
  const CGuiListbox* effects = View().GetMainWindow()->GetWindow("tech_details")->GetListbox("effects");
  std::vector<std::string> rows;
  for (int32_t row = 0; row < effects->GetItemCount(); ++row)
    rows.push_back(Text(effects->GetItem(row)->GetWindow(), "text"));
  // The row count stands for "not found". The assertion after the loop then fails, because first +
  // 1 lies past the end; it fails as well if the wide line takes up only the last row.
  size_t first = rows.size();
  for (size_t row = 0; row < rows.size(); ++row)
    if (rows[row].rfind("radar_research_and", 0) == 0)
      first = row;
  ASSERT_LT(first + 1, rows.size()) << "the wide line in two rows or more";
  std::string joined;
  // Joins everything up to the end of the list, so the comparison also requires that the wide line
  // is the last effect and that the breaks neither lose nor add a character.
  for (size_t row = first; row < rows.size(); ++row)
    joined += rows[row];
  EXPECT_EQ(joined, wide + ": \xA7G30%\xA7!") << "its rows hold it in order";
  CGuiObject* name = Entry("radar_research").GetWindow()->GetInstantTextBox("name");
  ASSERT_NE(name, nullptr);
  // The packed place has x in the low 16 bits and y in the high 16 bits. The casts to int16_t keep
  // the sign, so 0xFFFF is -1 and not 65535. Four pixels further in each direction, the pointer
  // lies inside the text box.
  const uint32_t at = name->GetDrawnPosition();
  Mouse().SetPosition({static_cast<int16_t>(at & 0xFFFF) + 4, static_cast<int16_t>(at >> 16) + 4});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  SToolTipText pointed;
  screen.GetMouseTooltip(pointed);
  // What the screen finds under the mouse must be what the view says about this very element, so
  // the path from the pointer to the tooltip is checked before the picture is compared.
  EXPECT_EQ(pointed.title, View().GetToolTip(name).title);
  ASSERT_NE(screen.GetTooltipBox(), nullptr);
  EXPECT_TRUE(screen.GetTooltipBox()->IsVisible());
  ExpectGoldenImage("screens/technology_entry_tooltip.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// Goes the player's whole way with real input, from the top bar to a running research, and
// compares the picture before and after.
TEST_F(TechnologyViewGLTest, APlayerOpensTheScreenFromTheTopBarAndStartsAResearchWithADoubleClick)
{
  CInGameScreen& screen = Launch();
  AllowTextiles();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_tech"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CTechnologyView::LIST_INDEX));
  // The mouse away from every element, so that no tooltip shows.
  Mouse().SetPosition({1000, 740});
  // A pass after moving the mouse redraws the screen without a tooltip; only then is the picture
  // read back.
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/technology_open.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*View().GetMainWindow()->GetButton("techtree_industry_folder"))));
  ASSERT_EQ(View().GetCurrentFolder(), Folder("industry_folder"));
  // The place is read before the mouse moves there, and a pass runs with the pointer on the entry
  // before the double click arrives.
  const CPoint<int32_t> textiles = CentreOf(*Entry("textile_production").GetWindow()->GetButton("bg_oneshot"));
  Mouse().SetPosition(textiles);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(CSdlQueueWindows::PushLeftDoubleClick(textiles.x, textiles.y)) << SDL_GetError();
  // The double click only posts the start command. The research is checked after a second pass,
  // when the session has run it.
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(IsResearching(Player(), Technology("textile_production")));
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/technology_research_started.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

TEST_F(TechnologyViewGLTest, APlayerSortsTheResearchByCostAndSpeedsOneUpWithItsIndicator)
{
  CInGameScreen& screen = Launch();
  const CTechnology& radar = Technology("radar_research");
  const CTechnology& industry = Technology("basic_industry");
  Player().GetTechnologyStatus().SetLevel(industry.GetIndex(), 1);
  // Speed 1 makes radar research the cheaper one and speed 4 makes basic industry dear. The set's
  // order has industry first, so radar in row 0 can only be the work of the sort button.
  Player().StartResearch(radar, 1);
  Player().StartResearch(industry, 4);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_tech"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CTechnologyView::LIST_INDEX));
  CFixedWindow* tab = View().GetMainWindow()->GetWindow("current_research_tab");
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*tab->GetButton("sort_cost"))));
  CGuiListbox* list = View().GetResearchList();
  ASSERT_EQ(list->GetItemCount(), 2);
  const auto row = [list](int32_t index) { return dynamic_cast<CCurrentResearchEntry*>(list->GetItem(index)); };
  ASSERT_EQ(&row(0)->GetTechnology(), &radar) << "the cheaper a day first";
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*row(0)->GetWindow()->GetButton("speed_indicator"))));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(Player().GetResearch().at(radar.GetIndex()), 2);
  // Speed 2 is frame 3. The row is still the first one, because the change of speed left the set's
  // size as it was and with it the sorted order.
  EXPECT_EQ(row(0)->GetWindow()->GetButton("speed_indicator")->GetFrame(), 3);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/technology_research_sorted.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

TEST_F(TechnologyViewGLTest, APlayerAddsAGoalOnTheGoalsTabAndRaisesItsPriority)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_tech"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CTechnologyView::LIST_INDEX));
  // A point well inside the box's sprite.
  const uint32_t box = Box("goals_checkbox")->GetDrawnPosition();
  // Unpacks the box's drawn place, x low and y high, and clicks a little inside its corner.
  ASSERT_NO_FATAL_FAILURE(ClickAt({static_cast<int16_t>(box & 0xFFFF) + 4, static_cast<int16_t>(box >> 16) + 4}));
  ASSERT_EQ(View().GetCurrentTab(), CTechnologyView::TAB_GOALS);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*View().GetMainWindow()->GetButton("techtree_industry_folder"))));
  ASSERT_EQ(View().GetCurrentFolder(), Folder("industry_folder"));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Entry("radar_research").GetWindow()->GetButton("bg_oneshot"))));
  ASSERT_EQ(View().GetGoalCandidate(), &Technology("radar_research"));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Start())));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(Player().GetTechGoals(), (Goals{{Technology("radar_research").GetIndex(), 2}}));
  // The goal is in the country after the pass before; this one lets the list build the row that
  // the next click needs.
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NE(GoalRow(0), nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*GoalRow(0)->GetWindow()->GetButton("priority_btn"))));
  ASSERT_TRUE(m_Application->RunPass());
  // One step on from 2, the priority with which the start button adds a goal.
  EXPECT_EQ(Player().GetTechGoals(), (Goals{{Technology("radar_research").GetIndex(), 3}}));
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/technology_goal_added.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// Three clicks on the slider's arrow and one on the non-goal box: each a command that this machine's session runs.
TEST_F(TechnologyViewGLTest, APlayerRaisesTheAiFundShareWithTheSlidersArrowAndClearsTheNonGoalBox)
{
  CInGameScreen& screen = Launch();
  // A sum of which each percent is a whole number of 3, so the text at the end reads 9 without any
  // rounding.
  Player().GetPool(POOL_HOME).Set(GOODS_MONEY, CFixedPoint(300));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_tech"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CTechnologyView::LIST_INDEX));
  const uint32_t box = Box("ai_options_checkbox")->GetDrawnPosition();
  ASSERT_NO_FATAL_FAILURE(ClickAt({static_cast<int16_t>(box & 0xFFFF) + 4, static_cast<int16_t>(box >> 16) + 4}));
  ASSERT_EQ(View().GetCurrentTab(), CTechnologyView::TAB_AI_OPTIONS);
  CScrollbar* slider = View().GetFundSlider();
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(slider->GetIncreaseButton(), nullptr);
  const CResearchAiOptions& options = CResearchAiOptions::Of(Player().GetTechnologyStatus());
  // One click on the arrow is one percent. Each click is waited for before the next, at most four
  // passes and fewer if the record already has the value, so the shares 1, 2 and 3 are each seen
  // in the record.
  for (int32_t click = 1; click <= 3; ++click)
  {
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*slider->GetIncreaseButton())));
    // The session runs a command some passes after its post.
    for (int32_t pass = 0; pass < 4 && options.GetFundPercentage() != CFixedPoint(click); ++pass)
      ASSERT_TRUE(m_Application->RunPass());
    EXPECT_EQ(options.GetFundPercentage(), CFixedPoint(click)) << click;
  }
  CFixedWindow* tab = View().GetMainWindow()->GetWindow("ai_options_tab");
  auto* nonGoals = dynamic_cast<CCheckBox*>(tab->GetCheckBox("nongoals_checkbox"));
  ASSERT_NE(nonGoals, nullptr);
  const uint32_t at = nonGoals->GetDrawnPosition();
  ASSERT_NO_FATAL_FAILURE(ClickAt({static_cast<int16_t>(at & 0xFFFF) + 4, static_cast<int16_t>(at >> 16) + 4}));
  // Waits in the same way for the permission to go. If it is still there after four passes, the
  // loop ends and the expectation below reports it.
  for (int32_t pass = 0; pass < 4 && options.MayResearchNonGoals(); ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  EXPECT_FALSE(nonGoals->IsChecked());
  EXPECT_FALSE(options.MayResearchNonGoals());
  EXPECT_TRUE(options.MayChangeSpeed());
  EXPECT_EQ(Text(tab, "ai_fund_money"), "\xA7" "C9\xA7" "W") << "3 % of 300";
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/technology_ai_options.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  // Puts the options back to their defaults, as this test has changed both the fund share and a
  // permission.
  CResearchAiOptions::Of(Player().GetTechnologyStatus()).Reset();
}

// The folder chosen on the research tab, then the goals tab: the entry's click makes it the goal candidate. The
// entry's "bg_oneshot" shows from the next frame's refresh on, so its place is read once it has been drawn.
TEST_F(TechnologyViewGLTest, AnEntryChosenOnTheGoalsTabAfterTheFolderWasOpenedOnTheResearchTabBecomesTheCandidate)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_tech"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CTechnologyView::LIST_INDEX));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*View().GetMainWindow()->GetButton("techtree_industry_folder"))));
  ASSERT_EQ(View().GetCurrentFolder(), Folder("industry_folder"));
  const uint32_t box = Box("goals_checkbox")->GetDrawnPosition();
  ASSERT_NO_FATAL_FAILURE(ClickAt({static_cast<int16_t>(box & 0xFFFF) + 4, static_cast<int16_t>(box >> 16) + 4}));
  ASSERT_EQ(View().GetCurrentTab(), CTechnologyView::TAB_GOALS);
  // Needed because ClickAt hits whatever is drawn at that place: before this pass the entry still
  // shows the background of the research tab.
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Entry("radar_research").GetWindow()->GetButton("bg_oneshot"))));
  // The entries were built while the research tab was open, so this holds only if a click looks at
  // the current tab and not at the one under which the entry was made.
  EXPECT_EQ(View().GetGoalCandidate(), &Technology("radar_research"));
}
