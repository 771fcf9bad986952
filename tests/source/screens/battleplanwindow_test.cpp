// The battle plan window on the sample world launched from the setup room, worked by the player's clicks, drags and
// typing through SDL's event queue: a new plan renamed, an arrow drawn and labelled, a line, an icon and a text
// placed, a click picking the arrow, the window closed and opened again with the plan listed and drawn (the golden
// picture); the plans toggle of the menu bar; saving under typed names and deleting behind the question; sharing and
// hiding a plan from its row; the option grid's columns.
#include "screens/battleplan/battleplanwindow.h"

#include "files/virtualfilesystem.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "orders/battleplan.h"
#include "orders/battleplanmanager.h"
#include "scene/battlearrow.h"
#include "scene/mapinfo.h"
#include "screens/battleplan/battleplandialogs.h"
#include "screens/battleplan/battleplanentry.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using Tools = CBattlePlanToolSettings;

class BattlePlanWindowTest : public SdlClickTest<InGameScreenTest>
{
protected:
  // The drawing tool's options come with the game's data.
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(SdlClickTest<InGameScreenTest>::SetUp());
    std::filesystem::copy(std::filesystem::path(KESTREL_DATA_DIR) / "battleplans", m_Root / "data" / "battleplans",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  }
  CInGameScreen& Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    Frame();
    return *m_Screen;
  }
  CBattlePlanWindow& Window() const { return *m_Screen->GetBattlePlanWindow(); }
  CBattlePlanManager& Manager() const { return Window().GetManager(); }
  CFixedWindow& Frame(const char* name) const { return *Window().GetWindow()->GetWindow(name); }
  using InGameScreenTest::Frame;
  CButton& MenuButton(const char* name) const { return *m_Screen->GetMenuBar()->GetButton(name); }
  void Click(const CButton* button)
  {
    ASSERT_NE(button, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
  }
  void ClickTool(const char* name) { Click(Frame("tools").GetButton(name)); }
  // A row's box: its sprite is 16 pixels square.
  void ClickBox(const CCheckBox& box)
  {
    const uint32_t at = box.GetDrawnPosition();
    ASSERT_NO_FATAL_FAILURE(ClickAt({PackedX(at) + 8, PackedY(at) + 8}));
  }
  // The edit box emptied by backspaces and the text typed, as the player types it.
  void Type(CEditBox* box, const char* text)
  {
    ASSERT_NE(box, nullptr);
    const int32_t length = box->GetText().GetLength();
    for (int32_t key = 0; key < length; ++key)
      ASSERT_TRUE(CSdlQueueWindows::PushKey(SDL_SCANCODE_BACKSPACE)) << SDL_GetError();
    ASSERT_TRUE(CSdlQueueWindows::PushText(text)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
    EXPECT_EQ(box->GetText(), text);
  }
  // The button held down at the first point, the mouse led through the others a frame each, let go at the last.
  void Drag(const std::vector<CPoint<int32_t>>& points)
  {
    Mouse().SetPosition(points.front());
    ASSERT_TRUE(m_Application->RunPass());
    Mouse().leftDown = true;
    ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(points.front().x, points.front().y, true)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
    for (const CPoint<int32_t>& point : points)
    {
      Mouse().SetPosition(point);
      ASSERT_TRUE(m_Application->RunPass());
    }
    Mouse().leftDown = false;
    ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(points.back().x, points.back().y, false)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
  }
  // A press and release on the map, a frame apart, with the mouse shown there a frame before.
  void Press(CPoint<int32_t> at)
  {
    Mouse().SetPosition(at);
    ASSERT_TRUE(m_Application->RunPass());
    ASSERT_TRUE(m_Application->RunPass());
    Mouse().leftDown = true;
    ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(at.x, at.y, true)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
    Mouse().leftDown = false;
    ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(at.x, at.y, false)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
  }
  std::vector<CBattlePlanEntry*> Entries() const
  {
    std::vector<CBattlePlanEntry*> entries;
    CGuiListbox* list = Window().GetPlanList();
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
      if (auto* entry = dynamic_cast<CBattlePlanEntry*>(list->GetItem(index)))
        entries.push_back(entry);
    return entries;
  }
  template <typename Dialog> Dialog* OpenDialog() const
  {
    for (const auto& updateable : m_Screen->GetUpdateables())
      if (auto* dialog = dynamic_cast<Dialog*>(updateable.get()); dialog != nullptr && dialog->IsOpen())
        return dialog;
    return nullptr;
  }
  // A plan of the player's, named by the window's rename prompt.
  CBattlePlan& NewPlan(const char* name)
  {
    Click(Frame("actions_list_current").GetButton("new_plan"));
    EXPECT_TRUE(Window().IsRenaming());
    CBattlePlan* plan = Window().GetCurrentPlan();
    EXPECT_NE(plan, nullptr);
    Type(Window().GetNameEditBox(), name);
    Click(Frame("save_prompt_window").GetButton("save_confirm"));
    EXPECT_FALSE(Window().IsRenaming());
    return *plan;
  }

  CInGameScreen* m_Screen = nullptr;
};
} // namespace

TEST_F(BattlePlanWindowTest, ThePlayerDrawsAPlanOnTheMapAndFindsItListedAndDrawnWhenTheWindowOpensAgain)
{
  Launch();
  ASSERT_NE(m_Screen->GetBattlePlanWindow(), nullptr);
  EXPECT_FALSE(Window().IsWindowOpen());
  Click(&MenuButton("menubar_mission"));
  ASSERT_TRUE(Window().IsWindowOpen());
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(Window().GetToolsWindow()->IsVisible()) << "no plan of the player's to draw on";

  CBattlePlan& plan = NewPlan("Thrust");
  EXPECT_EQ(plan.GetName(), "Thrust");
  ASSERT_EQ(Entries().size(), 1u);
  EXPECT_EQ(Text(Entries()[0]->GetWindow(), "title"), "Thrust");
  EXPECT_TRUE(Window().GetToolsWindow()->IsVisible());
  ASSERT_NO_FATAL_FAILURE(Frame());
  EXPECT_EQ(MenuButton("menubar_mission").GetFrame(), 2);

  // An arrow across the land, left to right, and its label typed into the text prompt.
  ClickTool("arrows");
  EXPECT_EQ(Manager().GetToolSettings().GetTool(), Tools::TOOL_ARROWS);
  EXPECT_TRUE(Window().GetOptionsWindow()->IsVisible());
  std::vector<CPoint<int32_t>> stroke;
  for (int32_t x = 120; x <= 420; x += 25)
    stroke.push_back({x, 330 - (x - 270) * (x - 270) / 400});
  ASSERT_NO_FATAL_FAILURE(Drag(stroke));
  ASSERT_EQ(plan.GetArrows().size(), 1u);
  EXPECT_FALSE(plan.IsDrawingArrow());
  EXPECT_GT(plan.GetArrows()[0]->GetPath().size(), 5u);
  EXPECT_TRUE(plan.GetArrows()[0]->IsSelected());
  ClickTool("text");
  EXPECT_FALSE(Manager().GetToolSettings().IsNewText()) << "the prompt edits the arrow's label";
  ASSERT_TRUE(Frame("text_prompt_window").IsVisible());
  Type(Window().GetTextEditBox(), "ADVANCE");
  Click(Frame("text_prompt_window").GetButton("apply"));
  EXPECT_EQ(plan.GetArrowLabel(plan.GetArrows()[0]), "ADVANCE");

  // A line in the second colour.
  ClickTool("colors");
  Click(Window().GetOptionEntries()[1]);
  EXPECT_EQ(Manager().GetToolSettings().GetSelectedOption(Tools::TOOL_COLORS), 1);
  EXPECT_EQ(plan.GetArrows()[0]->GetLayer(), 1) << "the picked arrow takes the colour";
  ClickTool("borders");
  ASSERT_NO_FATAL_FAILURE(Drag({{110, 470}, {180, 462}, {250, 470}, {320, 480}, {390, 472}}));
  ASSERT_EQ(plan.GetBorders().size(), 1u);
  EXPECT_EQ(plan.GetBorders()[0]->GetLayer(), 1);

  // One press places one icon.
  ClickTool("icons");
  Click(Window().GetOptionEntries()[0]);

  ASSERT_NO_FATAL_FAILURE(Press({150, 190}));
  ASSERT_NO_FATAL_FAILURE(Frame());
  ASSERT_EQ(plan.GetSymbols().size(), 1u);
  EXPECT_EQ(plan.GetSymbols()[0]->GetMapInfoType()->GetName(), "mi_attack");
  EXPECT_TRUE(plan.IsPlacingIcon()) << "the next icon follows the mouse";

  // With nothing but the icon picked, the text tool offers a new text; a press places it.
  ClickTool("text");
  EXPECT_FALSE(plan.IsPlacingIcon());
  EXPECT_TRUE(Manager().GetToolSettings().IsNewText());
  EXPECT_EQ(Window().GetTextEditBox()->GetText(), "New Text");
  Type(Window().GetTextEditBox(), "HOLD");
  Click(Frame("text_prompt_window").GetButton("apply"));
  ASSERT_NO_FATAL_FAILURE(Press({340, 190}));
  ASSERT_EQ(plan.GetSymbols().size(), 2u);
  EXPECT_EQ(plan.GetSymbols()[1]->GetText(), "HOLD");

  // Closed, the plan stays on the map; opened again, it is listed and drawn.
  Click(Window().GetWindow()->GetButton("close_button"));
  EXPECT_FALSE(Window().IsWindowOpen());
  EXPECT_FALSE(plan.GetSymbols()[0]->IsSelected()) << "closing ends the picking";
  Click(&MenuButton("menubar_mission"));
  ASSERT_TRUE(Window().IsWindowOpen());
  ASSERT_EQ(Entries().size(), 1u);
  EXPECT_EQ(Entries()[0]->GetPlan(), &plan);
  EXPECT_TRUE(Entries()[0]->GetBackgroundBox()->IsChecked());
  Mouse().SetPosition({1000, 740});
  ASSERT_NO_FATAL_FAILURE(Frame());
  ASSERT_NO_FATAL_FAILURE(Frame());
  ExpectGoldenImage("screens/battleplan_window.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The menu bar's toggle takes the plans off the closed window's map and puts them back.
  Click(Window().GetWindow()->GetButton("close_button"));
  Click(&MenuButton("menubar_plans_toggle"));
  EXPECT_FALSE(Manager().GetShowPlans());
  EXPECT_EQ(MenuButton("menubar_plans_toggle").GetFrame(), 2);
  ASSERT_NO_FATAL_FAILURE(Frame());
  EXPECT_TRUE(CBattleArrow::GetRenderQueues().empty() || CBattleArrow::GetRenderQueues()[1].empty());
  Click(&MenuButton("menubar_plans_toggle"));
  EXPECT_TRUE(Manager().GetShowPlans());
  EXPECT_EQ(MenuButton("menubar_plans_toggle").GetFrame(), 1);
  ASSERT_NO_FATAL_FAILURE(Frame());
  ASSERT_GE(CBattleArrow::GetRenderQueues().size(), 2u);
  EXPECT_EQ(CBattleArrow::GetRenderQueues()[1].size(), 2u) << "the arrow and the line";

  // A click of the select tool on the arrow's path picks the arrow alone.
  Click(&MenuButton("menubar_mission"));
  ClickTool("select");
  EXPECT_FALSE(plan.IsPlacingText());
  ASSERT_NO_FATAL_FAILURE(Press(stroke[6]));
  EXPECT_TRUE(plan.GetArrows()[0]->IsSelected());
  EXPECT_FALSE(plan.GetBorders()[0]->IsSelected());
  EXPECT_FALSE(plan.GetSymbols()[0]->IsSelected());
  ASSERT_NO_FATAL_FAILURE(Press({150, 190}));
  EXPECT_FALSE(plan.GetArrows()[0]->IsSelected()) << "a new click clears the last one";
  EXPECT_TRUE(plan.GetSymbols()[0]->IsSelected());
}

TEST_F(BattlePlanWindowTest, SavingUnderATypedNameRefusesSlashesAsksBeforeWritingOverAndDeletingAsksFirst)
{
  Launch();
  Click(&MenuButton("menubar_mission"));
  CBattlePlan& plan = NewPlan("Plan");
  const CString folder = Manager().GetSavedFolder();
  struct SCase
  {
    const char* typed;
    const char* file;
  };
  // Letter case counts: only ".pln" ends a plan file's name.
  for (const SCase& test : {SCase{"plan.PLN", "plan.PLN.pln"}, SCase{"north", "north.pln"}})
  {
    Click(Frame("actions_list_current").GetButton("save_plan"));
    ASSERT_TRUE(Window().IsSaving()) << test.typed;
    EXPECT_EQ(Window().GetTab(), CBattlePlanWindow::TAB_SAVED);
    Type(Window().GetNameEditBox(), test.typed);
    Click(Frame("save_prompt_window").GetButton("save_confirm"));
    EXPECT_FALSE(Window().IsSaving()) << test.typed;
    EXPECT_TRUE(VirtualFileSystem::Exists(folder + "/" + test.file)) << test.typed;
    Click(Window().GetWindow()->GetButton("tab_current"));
  }
  EXPECT_EQ(Manager().GetSavedPlans().size(), 2u);

  // A name with a slash: the refusal, nothing written, still saving.
  Click(Frame("actions_list_current").GetButton("save_plan"));
  Type(Window().GetNameEditBox(), "a/b");
  Click(Frame("save_prompt_window").GetButton("save_confirm"));
  const CTorDialog* refusal = OpenDialog<CTorDialog>();
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(refusal->GetWindowTemplate(), "DefaultInfoDialog");
  EXPECT_EQ(refusal->GetTitle(), GetText(TEXT_TAG, "BP_FAILED_SAVE_FILE").ToString(GetDisplayGrammar()));
  EXPECT_TRUE(Window().IsSaving());
  EXPECT_EQ(Manager().GetSavedPlans().size(), 2u);
  Click(refusal->GetAgreeButton());

  // The name of a file there: written only once the player agrees.
  plan.SetName(CString("Renamed"));
  Type(Window().GetNameEditBox(), "north");
  Click(Frame("save_prompt_window").GetButton("save_confirm"));
  CConfirmSavePlan* overwrite = OpenDialog<CConfirmSavePlan>();
  ASSERT_NE(overwrite, nullptr);
  Click(overwrite->GetDeclineButton());
  CBattlePlan unchanged;
  unchanged.LoadHeader(folder + "/north.pln");
  EXPECT_EQ(unchanged.GetName(), "Plan") << "declined";
  Click(Frame("save_prompt_window").GetButton("save_confirm"));
  overwrite = OpenDialog<CConfirmSavePlan>();
  ASSERT_NE(overwrite, nullptr);
  Click(overwrite->GetAgreeButton());
  CBattlePlan written;
  written.LoadHeader(folder + "/north.pln");
  EXPECT_EQ(written.GetName(), "Renamed");

  // A saved file picked and deleted behind the question; declining keeps it.
  ASSERT_EQ(Window().GetTab(), CBattlePlanWindow::TAB_SAVED);
  std::vector<CBattlePlanEntry*> entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  CBattlePlanEntry* north = entries[0]->GetPlan()->GetFilePath().Find("north") >= 0 ? entries[0] : entries[1];
  EXPECT_EQ(Text(north->GetWindow(), "file_path"), "north");
  ASSERT_NO_FATAL_FAILURE(ClickBox(*north->GetBackgroundBox()));
  EXPECT_EQ(Window().GetCurrentPlan(), north->GetPlan());
  EXPECT_TRUE(north->GetBackgroundBox()->IsChecked());
  Click(Frame("actions_list_saved").GetButton("delete_plan"));
  CConfirmDeletePlan* question = OpenDialog<CConfirmDeletePlan>();
  ASSERT_NE(question, nullptr);
  EXPECT_FALSE(question->IsInPlay());
  Click(question->GetDeclineButton());
  EXPECT_TRUE(VirtualFileSystem::Exists(folder + "/north.pln")) << "declined";
  Click(Frame("actions_list_saved").GetButton("delete_plan"));
  question = OpenDialog<CConfirmDeletePlan>();
  ASSERT_NE(question, nullptr);
  Click(question->GetAgreeButton());
  EXPECT_FALSE(VirtualFileSystem::Exists(folder + "/north.pln"));
  EXPECT_EQ(Manager().GetSavedPlans().size(), 1u);
  EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(BattlePlanWindowTest, RemovingAPlanInPlayAsksFirstAndTheDeleteCommandTakesIt)
{
  Launch();
  Click(&MenuButton("menubar_mission"));
  NewPlan("First");
  NewPlan("Second");
  ASSERT_EQ(Entries().size(), 2u);
  // Sharing through the row's button; the player's country has no allies to share with.
  CBattlePlanEntry* second = Entries()[1];
  Click(second->GetShareButton());
  EXPECT_TRUE(second->GetPlan()->IsShared());
  EXPECT_EQ(second->GetShareButton()->GetFrame(), 2);
  const SToolTipText tip = Window().GetTooltip(second->GetShareButton());
  EXPECT_EQ(tip.title, GetText(TEXT_TAG, "BP_TOOLTIP_SHARE_PLAN").ToString(GetDisplayGrammar()));
  const std::string none = std::string("\n- \xA7Y") + GetText(TEXT_TAG, "NONE").ToString(GetDisplayGrammar()).GetString() + "\xA7W";
  EXPECT_TRUE(tip.text.GetStdString().ends_with(none)) << tip.text.GetStdString();
  // Hiding a plan changes only what this machine draws.
  Click(second->GetVisibilityButton());
  EXPECT_FALSE(second->GetPlan()->IsVisible());
  Click(second->GetVisibilityButton());
  EXPECT_TRUE(second->GetPlan()->IsVisible());

  // The first plan picked by its row's box, then removed.
  ASSERT_NO_FATAL_FAILURE(ClickBox(*Entries()[0]->GetBackgroundBox()));
  ASSERT_EQ(Window().GetCurrentPlan()->GetName(), "First");
  Click(Frame("actions_list_current").GetButton("remove_plan"));
  CConfirmDeletePlan* question = OpenDialog<CConfirmDeletePlan>();
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(question->IsInPlay());
  Click(question->GetDeclineButton());
  ASSERT_NO_FATAL_FAILURE(Frame());
  EXPECT_EQ(Entries().size(), 2u) << "declined";
  Click(Frame("actions_list_current").GetButton("remove_plan"));
  question = OpenDialog<CConfirmDeletePlan>();
  ASSERT_NE(question, nullptr);
  Click(question->GetAgreeButton());
  for (int32_t frame = 0; frame < 4; ++frame)
    ASSERT_NO_FATAL_FAILURE(Frame());
  const std::vector<CBattlePlan*>& own = Manager().GetCountryPlans(m_Screen->GetPlayerTag());
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0]->GetName(), "Second");
  ASSERT_EQ(Entries().size(), 1u);
  EXPECT_EQ(Entries()[0]->GetPlan(), own[0]);
}

TEST_F(BattlePlanWindowTest, TheOptionGridStandsInColumnsOfSevenOptionButtons)
{
  // Eight colours: the eighth starts the second column.
  std::string colours = "tool_color = {\n\ticon = \"GFX_bp_colors\"\n";
  for (int32_t option = 0; option < 8; ++option)
    colours += "\toption = { name = \"BP_COLOR_RED\" red = 0.5 green = 0.5 blue = 0.5 }\n";
  colours += "}\n";
  std::ofstream(m_Root / "data" / "battleplans" / "bp_settings.txt") << colours;
  Launch();
  Click(&MenuButton("menubar_mission"));
  NewPlan("Grid");
  ClickTool("colors");
  const std::vector<CButton*>& entries = Window().GetOptionEntries();
  ASSERT_EQ(entries.size(), 8u);
  const uint32_t size = entries[0]->GetSpriteSize();
  ASSERT_GT(PackedY(size), 0);
  for (size_t k = 0; k < entries.size(); ++k)
  {
    const uint32_t at = entries[k]->GetDrawnPosition();
    const uint32_t first = entries[k < 7 ? 0 : 7]->GetDrawnPosition();
    EXPECT_TRUE(entries[k]->IsVisible()) << k;
    EXPECT_EQ(PackedY(at), PackedY(entries[0]->GetDrawnPosition()) + static_cast<int32_t>(k % 7) * PackedY(size)) << k;
    EXPECT_EQ(PackedX(at), PackedX(first)) << k;
  }
  EXPECT_EQ(PackedX(entries[7]->GetDrawnPosition()), PackedX(entries[0]->GetDrawnPosition()) + PackedX(size));
  // Picking the last option shows it picked; the tooltip names it.
  Click(entries[7]);
  EXPECT_EQ(Manager().GetToolSettings().GetSelectedOption(Tools::TOOL_COLORS), 7);
  EXPECT_EQ(entries[7]->GetFrame(), 16);
  EXPECT_EQ(entries[6]->GetFrame(), 13);
  EXPECT_EQ(Window().GetTooltip(entries[7]).title, GetText(TEXT_TAG, "BP_COLOR_RED").ToString(GetDisplayGrammar()));
}
