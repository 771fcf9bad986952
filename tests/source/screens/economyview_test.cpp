// The economy screen on the sample world launched from the setup room: its tabs, the budget sliders and the
// commands they post (the first frame's, a moved slider's, none under slider automation), the stockpile sliders,
// the purchase switches, the AI focus by command, the region list with its slots, opening and closing a region,
// a factory removed by another machine's command, the tooltips of its elements, and the screen opened from the
// top bar through SDL's event queue.
#include "screens/economy/economyview.h"

#include "commands/buildingcommands.h"
#include "commands/economyautomationcommands.h"
#include "commands/economycommands.h"
#include "country/country.h"
#include "economy/distributionsetting.h"
#include "economy/economybuilding.h"
#include "economy/economybuildingtooltip.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/provinceeconomy.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/radiobuttongroup.h"
#include "gui/scrollbar.h"
#include "gui/textbutton.h"
#include "gui/tooltipspritebutton.h"
#include "kestrellib/net/sessiontesting.h"
#include "map/region.h"
#include "modifier/flexiblemodifier.h"
#include "modifier/modifier.h"
#include "province/province.h"
#include "screens/economy/economyslider.h"
#include "screens/economy/factoryinfowindow.h"
#include "screens/economy/regionentries.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "state/player.h"
#include "support/golden.h"
#include "support/goldenimage.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Takes the session's due commands and keeps those of the wanted kind, in their order. Commands of
// other kinds are destroyed on the way, so a second Take() for another kind finds nothing of the
// same batch.
template <class Kind> std::vector<std::unique_ptr<Kind>> Take(CSession& session)
{
  std::vector<std::unique_ptr<Kind>> taken;
  // The returned vector lives until the loop ends and still owns what is not released from it. The
  // cast is tested before release(), so a command of another kind stays owned and is freed with
  // the vector.
  for (std::unique_ptr<CCommand>& command : TakeDueCommands(session))
    if (dynamic_cast<Kind*>(command.get()) != nullptr)
      taken.emplace_back(static_cast<Kind*>(command.release()));
  return taken;
}

// The helpers reach the screen through m_Screen, so Launch() has to come first. Their pointers are
// borrowed from the view; rows of the region list are to be looked up again after an Update() that
// rebuilds it.
class EconomyViewTest : public InGameScreenTest
{
protected:
  CEconomyView& View() const { return *dynamic_cast<CEconomyView*>(m_Screen->GetCountryView(CEconomyView::LIST_INDEX)); }
  CSession& Session() const { return *m_Screen->GetSession(); }
  CFixedWindow* Window(const char* name) const { return View().GetMainWindow()->GetWindow(name); }
  // A null window name means the main window. The result is null when the window is missing or
  // holds no check box of that name.
  CCheckBox* Box(const char* window, const char* name) const
  {
    CFixedWindow* holder = window != nullptr ? Window(window) : View().GetMainWindow();
    return holder != nullptr ? dynamic_cast<CCheckBox*>(holder->GetCheckBox(name)) : nullptr;
  }
  // The screen open on its slider tab, the commands of its opening dropped.
  void Open()
  {
    // Open() may be called on a screen that is open already: it then runs a frame and drops the
    // due commands.
    if (!m_Screen->IsCountryViewOpen(CEconomyView::LIST_INDEX))
      m_Screen->ShowCountryView(CEconomyView::LIST_INDEX);
    // A failed ASSERT leaves just this helper, so callers wrap Open() in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    ASSERT_TRUE(m_Screen->IsCountryViewOpen(CEconomyView::LIST_INDEX));
    // The first frame posts the budget shares by itself. Running it here and dropping the result
    // lets a test count the commands of its own actions alone.
    View().Update();
    TakeDueCommands(Session());
  }
  // The index is the setting's, not the place in the list. With items for 0, 1, 2, 3 and 6,
  // Slider(6) is the fifth item and Slider(4) is null.
  CEconomySlider* Slider(int32_t index) const
  {
    for (CEconomySlider* item : View().GetSliderItems())
      if (item->GetIndex() == index)
        return item;
    return nullptr;
  }
  // The refinery the tests work on stands in province 6; the region is the first one that province
  // lists.
  const CRegion& EastgateRegion() const { return *State().GetProvince(6)->GetRegions().front(); }
  // Finds the region's title row by the region's address and returns the factories row it holds. A
  // region that is not in the list gives null.
  CSingleRegionEntryFactories* FactoriesRow(const CRegion& region) const
  {
    CGuiListbox* list = View().GetRegionsListbox();
    // A missing list ends the loop before its first pass and so gives null too. Rows of other
    // kinds fail the cast and are passed over.
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
      if (auto* title = dynamic_cast<CSingleRegionEntryTitle*>(list->GetItem(index)); title != nullptr && title->GetRegion() == &region)
        return title->GetFactoriesRow();
    return nullptr;
  }
  // Builds the expected text by the display's own grammar, so the comparisons follow the text
  // files rather than a wording fixed here.
  static std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetString(); }

};
} // namespace

TEST_F(EconomyViewTest, TheTopBarOpensTheSliderTabWithAnItemPerVisibleSettingAndTheRegionOfTheRefinery)
{
  CInGameScreen& screen = Launch();
  // Goes through the button's click handler, where the other tests call ShowCountryView()
  // directly.
  SClickAccess::Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_economy"));
  ASSERT_TRUE(screen.IsCountryViewOpen(CEconomyView::LIST_INDEX));
  EXPECT_EQ(View().GetAutomationArea(), 6);
  EXPECT_EQ(View().GetCurrentTab(), CEconomyView::TAB_SLIDERS);
  EXPECT_TRUE(Box(nullptr, "slider_checkbox")->IsChecked());
  EXPECT_TRUE(Window("slider_view")->IsVisible());
  EXPECT_FALSE(Window("resource_view")->IsVisible());
  EXPECT_FALSE(Window("ai_view")->IsVisible());
  // Military upkeep and research are paid among the fixed expenses: they have no slider.
  std::vector<int32_t> indices;
  for (const CEconomySlider* item : View().GetSliderItems())
    indices.push_back(item->GetIndex());
  // The order counts as well as the content. Settings 4 and 5 are the ones without an item.
  EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 3, 6}));
  EXPECT_EQ(Slider(3)->GetWindow()->GetName(), CString("3")) << "the tooltip code finds the setting by the name";

  View().Update();
  CSingleRegionEntryFactories* row = FactoriesRow(EastgateRegion());
  ASSERT_NE(row, nullptr) << "the region of the refinery is listed, open";
  ASSERT_GE(row->GetEntryCount(), 1);
  // Addresses are compared: the slot refers to the province's own building, not to one like it.
  EXPECT_EQ(row->GetEntry(0)->GetBuilding(), State().GetProvince(6)->GetProvinceEconomy().GetEconomyBuilding());
  EXPECT_EQ(View().GetSelectedFactory(), row->GetEntry(0)->GetBuilding()) << "the first slot is shown at first";

  // Choosing the AI tab names its box; another tab leaves the label.
  View().GetTabGroup()->OnClickChecked(Box(nullptr, "ai_checkbox"));
  EXPECT_EQ(View().GetCurrentTab(), CEconomyView::TAB_AI);
  EXPECT_TRUE(Window("ai_view")->IsVisible());
  EXPECT_EQ(Box(nullptr, "ai_checkbox")->GetText().GetString(), Localised("AI"));
  View().GetTabGroup()->OnClickChecked(Box(nullptr, "resource_checkbox"));
  EXPECT_EQ(View().GetCurrentTab(), CEconomyView::TAB_RESOURCES);
  EXPECT_TRUE(Window("resource_view")->IsVisible());
  EXPECT_FALSE(Window("slider_view")->IsVisible());
}

TEST_F(EconomyViewTest, TheTabsFirstFrameSendsTheSharesAndAMovedSliderSendsThemUnlessTheSlidersAreAutomated)
{
  Launch();
  // Open() would not do here, as it runs the first frame itself and drops the very command this
  // test counts.
  m_Screen->ShowCountryView(CEconomyView::LIST_INDEX);
  // Whatever the opening posted is dropped, so the count below belongs to the Update() alone.
  TakeDueCommands(Session());
  View().Update();
  std::vector<std::unique_ptr<CChangeInvestmentCommand>> first = Take<CChangeInvestmentCommand>(Session());
  ASSERT_EQ(first.size(), 1u) << "the first frame sends the shares untouched";
  // The command carries a share for each of the seven settings, those without a slider included,
  // so a share's place is its setting's index.
  ASSERT_EQ(first[0]->GetShares().size(), 7u);
  EXPECT_EQ(first[0]->GetShares()[4], CFixedPoint64()) << "no slider, no share";
  EXPECT_EQ(first[0]->GetShares()[5], CFixedPoint64());
  View().Update();
  EXPECT_TRUE(Take<CChangeInvestmentCommand>(Session()).empty()) << "nothing moved";

  // Setting the value posts nothing yet; the next Update() notices the move and sends the shares.
  Slider(0)->SetValue(0.35f);
  View().Update();
  std::vector<std::unique_ptr<CChangeInvestmentCommand>> moved = Take<CChangeInvestmentCommand>(Session());
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0]->GetShares()[0].GetRaw(), 11469) << "0.35 x 32768 = 11468.8, rounded";
  // Executed, the share is the country's and the slider shows it.
  moved[0]->SetSenderMachineId(m_Screen->GetLocalMachineId());
  // Take() has removed the command from the session, so it has to be run by hand. Until then the
  // country keeps its old share.
  moved[0]->Execute();
  EXPECT_EQ(Player().GetSlider(CDistributionSetting::INFRASTRUCTURE).GetPercentage().GetRaw(), 11469);
  // 11469 / 32768 is about 0.350006, farther from 0.35 than EXPECT_FLOAT_EQ allows. The slider
  // therefore still gives the value set on it, not the rounded share read back.
  EXPECT_FLOAT_EQ(Slider(0)->GetValue(), 0.35f);

  // The slider automation level comes by command; then moves send nothing and the sliders are taken out of the
  // player's hands.
  ASSERT_NO_FATAL_FAILURE(Open());
  // The level is 0, manual, at this point, so one step to the left wraps round to 4.
  View().OnSliderArrowLeft();
  std::vector<std::unique_ptr<CSetEconomyAutomationCommand>> level = Take<CSetEconomyAutomationCommand>(Session());
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0]->GetValue(), 4) << "below manual comes the last level";
  level[0]->SetSenderMachineId(m_Screen->GetLocalMachineId());
  ASSERT_TRUE(level[0]->IsValid());
  level[0]->Execute();
  EXPECT_EQ(State().GetLocalPlayer().GetSlidersAutomation(), 4);
  // The label and the sliders' state take over the new level in a frame, after the command has
  // run.
  View().Update();
  EXPECT_EQ(Text(Window("slider_view"), "slider_automation_setting"), Localised("AUTOMATE_RESEARCH"));
  // The first GetSlider() gives the row's scrollbar, the second the scrollbar's knob.
  EXPECT_TRUE(Slider(0)->GetSlider()->GetSlider()->IsDisabledState());
  TakeDueCommands(Session());
  // The value is set in code, past the disabled knob, so a command could still arise from it; the
  // automation level has to keep the next frame from sending one.
  Slider(0)->SetValue(0.5f);
  View().Update();
  EXPECT_TRUE(Take<CChangeInvestmentCommand>(Session()).empty());
  State().GetLocalPlayer().SetSlidersAutomation(0);
}

TEST_F(EconomyViewTest, AStockpileSliderSendsBothTargetsOnceTheyDifferAndThePurchaseSwitchesKeepTheOthersValues)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(Open());
  CScrollbar* supplies = Window("slider_view")->GetScrollbar("supplies_scrollbar");
  ASSERT_NE(supplies, nullptr);
  // A quarter of the way along the scrollbar, whose positions are percentages of the range between
  // the smallest and the largest stockpile.
  supplies->SetValue(25.0f, true, true);
  View().Update();
  std::vector<std::unique_ptr<CChangeStockCommand>> stock = Take<CChangeStockCommand>(Session());
  ASSERT_EQ(stock.size(), 1u);
  const int64_t minimum = Player().GetMinStockpile(0).GetRaw();
  const int64_t maximum = Player().GetMaxStockpile(0).GetRaw();
  // With a raw range of 1000 to 5000 the target would be 1000 + 4000 / 4 = 2000. One raw unit of
  // tolerance absorbs the rounding.
  EXPECT_NEAR(stock[0]->GetSupplies().GetRaw(), minimum + (maximum - minimum) / 4, 1);
  stock[0]->SetSenderMachineId(m_Screen->GetLocalMachineId());
  stock[0]->Execute();
  // The Take() below covers both frames, so a command repeated in either of them fails the test.
  View().Update();
  View().Update();
  EXPECT_TRUE(Take<CChangeStockCommand>(Session()).empty()) << "the targets are the positions' now";

  // The nuke switch sends its own value beside the country's others.
  CCheckBox* nukes = Box("slider_view", "enable_nuke_buy");
  // The test flips whatever state the country starts with, so it does not depend on the switch's
  // setting in the sample world.
  const bool wasOn = Player().GetGDP().IsNuclearPurchaseOn();
  if (wasOn)
    nukes->Uncheck();
  else
    nukes->Check();
  // The switch posts its command from the click itself; no Update() is needed in between.
  std::vector<std::unique_ptr<CChangeFinanceCommand>> finance = Take<CChangeFinanceCommand>(Session());
  ASSERT_EQ(finance.size(), 1u);
  finance[0]->SetSenderMachineId(m_Screen->GetLocalMachineId());
  finance[0]->Execute();
  EXPECT_EQ(Player().GetGDP().IsNuclearPurchaseOn(), !wasOn);
  // Frame 1 stands for on and frame 2 for off: a switch that was on is off now and shows frame 2.
  EXPECT_EQ(Window("slider_view")->GetIcon("enable_nuke_icon")->GetFrame(), wasOn ? 2 : 1);
}

TEST_F(EconomyViewTest, TheAIFocusChangesByCommandAndTheInvestmentBoxesWaitForTheEconomysAutomation)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(Open());
  View().GetTabGroup()->OnClickChecked(Box(nullptr, "ai_checkbox"));
  EXPECT_TRUE(Box("ai_view", "factories_option_check")->IsChecked()) << "a new country builds factories";
  EXPECT_TRUE(Box("ai_view", "unit_option_check")->IsChecked());
  // The investment boxes are locked while the player runs the economy; the production boxes,
  // checked on the next line, are not.
  EXPECT_TRUE(Box("ai_view", "nuclear_option_check")->IsInactive()) << "the economy is the player's";
  EXPECT_FALSE(Box("ai_view", "installation_option_check")->IsInactive());

  View().GetAIProductionGroup()->OnClickChecked(Box("ai_view", "installation_option_check"));
  std::vector<std::unique_ptr<CSetAIFocusCommand>> focus = Take<CSetAIFocusCommand>(Session());
  ASSERT_EQ(focus.size(), 1u);
  EXPECT_EQ(focus[0]->GetSetting(), CDistributionSetting::PRODUCTION);
  // The focus is the number of the chosen option, here 2 for installations; it is posted at the
  // click, without a frame.
  EXPECT_EQ(focus[0]->GetFocus(), 2);
  focus[0]->SetSenderMachineId(m_Screen->GetLocalMachineId());
  focus[0]->Execute();
  EXPECT_EQ(Player().GetSlider(CDistributionSetting::PRODUCTION).GetAIFocus(), 2);
  // A focus outside the setting's and another setting are refused.
  for (const auto& [setting, value] : {std::pair{6, 3}, std::pair{1, 5}, std::pair{3, 1}})
  {
    // The command is asked for its validity but not executed, so the focus of 2 set above stays as
    // it is.
    CSetAIFocusCommand wrong(Player().GetCountryTag(), setting, value);
    wrong.SetSenderMachineId(m_Screen->GetLocalMachineId());
    EXPECT_FALSE(wrong.IsValid()) << setting << " " << value;
  }

  // The economy handed to the AI: the investment boxes take clicks.
  Box(nullptr, "automate_checkbox")->Check();
  // The boxes open as soon as the switch is checked, while its command is still waiting in the
  // session.
  EXPECT_FALSE(Box("ai_view", "nuclear_option_check")->IsInactive());
  // Taking the command out also discards it unexecuted, and the Take() below then sees the focus
  // command alone.
  ASSERT_EQ(TakeDueCommands(Session()).size(), 1u) << "the automation switch";
  View().GetAIBuildingGroup()->OnClickChecked(Box("ai_view", "nuclear_option_check"));
  focus = Take<CSetAIFocusCommand>(Session());
  ASSERT_EQ(focus.size(), 1u);
  EXPECT_EQ(focus[0]->GetFocus(), 4);
}

TEST_F(EconomyViewTest, ARegionClosesAndOpensBetweenFramesAndASlotWhoseFactoryWentIsBuiltAgain)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(Open());
  CGuiListbox* list = View().GetRegionsListbox();
  ASSERT_NE(list, nullptr);
  // The count includes the factories row of the open region, which is the row that goes when the
  // region closes.
  const int32_t rows = list->GetItemCount();
  CSingleRegionEntryTitle* title = nullptr;
  for (int32_t index = 0; index < rows; ++index)
    if (auto* row = dynamic_cast<CSingleRegionEntryTitle*>(list->GetItem(index)); row != nullptr && row->GetRegion() == &EastgateRegion())
      title = row;
  ASSERT_NE(title, nullptr);
  // The title row is clicked again after the list has changed, so this test relies on that row
  // surviving the closing of its region.
  SClickAccess::Click(title->GetWindow()->GetButton("show_button"));
  EXPECT_EQ(list->GetItemCount(), rows) << "the list changes at the next frame";
  // The selection is cleared at the click, before the list changes, so the view does not point at
  // a slot whose row is about to go.
  EXPECT_EQ(View().GetSelectedFactory(), nullptr);
  View().Update();
  // Closing takes out one row, the region's factories; the title stays to open it again.
  EXPECT_EQ(list->GetItemCount(), rows - 1);
  EXPECT_FALSE(View().GetFactoryInfo()->GetWindow()->IsVisible());
  SClickAccess::Click(title->GetWindow()->GetButton("show_button"));
  View().Update();
  EXPECT_EQ(list->GetItemCount(), rows);
  ASSERT_NE(FactoriesRow(EastgateRegion()), nullptr);

  // Another machine's command tears the refinery down: the slot forgets it and the list is built again.
  CSingleFactoryEntry* slot = FactoriesRow(EastgateRegion())->GetEntry(0);
  // Closing the region cleared the selection, so the refinery is chosen explicitly before its
  // suspension is asked for.
  slot->OnFactoryClicked();
  ASSERT_NE(View().GetSelectedFactory(), nullptr);
  // The player asked to suspend it first; the dialog stays open while the other machine's command comes.
  View().GetFactoryInfo()->OnSuspend();
  CSuspendAcceptDialog* suspend = FindOpenDialog<CSuspendAcceptDialog>(*m_Screen);
  ASSERT_NE(suspend, nullptr);
  // Empties the session, so that the one suspension command counted later comes from the late
  // agreement.
  TakeDueCommands(Session());
  // The template index is read through the slot while the building still exists; after Execute()
  // the slot can no longer supply it.
  CDemolishEconomyBuildingCommand demolish(Player().GetCountryTag(), slot->GetBuilding()->GetTemplateIndex(), 6);
  demolish.SetSenderMachineId(m_Screen->GetLocalMachineId());
  ASSERT_TRUE(demolish.IsValid());
  // Executed directly, without passing through the session or the view, so the screen learns of
  // the loss from the state in its next frames.
  demolish.Execute();
  ASSERT_EQ(State().GetProvince(6)->GetProvinceEconomy().GetEconomyBuilding(), nullptr);
  // Agreed to late, the suspension names a province without a factory: it changes nothing on any machine.
  suspend->OnAgree();
  std::vector<std::unique_ptr<CSuspendEconomyBuildingCommand>> late = Take<CSuspendEconomyBuildingCommand>(Session());
  ASSERT_EQ(late.size(), 1u);
  late[0]->SetSenderMachineId(m_Screen->GetLocalMachineId());
  // Execute() is called without asking IsValid(), so it has to cope with the missing factory
  // itself.
  late[0]->Execute();
  EXPECT_EQ(State().GetProvince(6)->GetProvinceEconomy().GetEconomyBuilding(), nullptr);
  // From here on the old slot pointer is not used, as its row may be gone once the list is
  // rebuilt.
  View().Update();
  View().Update();
  // Another slot of the region may be shown now; none is the torn-down refinery's.
  if (const CEconomyBuilding* shown = View().GetSelectedFactory())
    EXPECT_TRUE(StandsIn(shown, shown->GetProvince()));
  // The row is looked up afresh. Null is accepted, since the region need not be listed any longer
  // after losing the refinery.
  if (CSingleRegionEntryFactories* rebuilt = FactoriesRow(EastgateRegion()))
    for (int32_t index = 0; index < rebuilt->GetEntryCount(); ++index)
      EXPECT_NE(rebuilt->GetEntry(index)->GetProvince(), 6) << index;
}

// The need bar of a slider row: a zero need is a full bar, more money than the need is capped at 100, and the money
// of a negative budget shows an empty bar rather than a frame the icon lacks.
TEST_F(EconomyViewTest, ASlidersNeedBarAndMaximumFollowTheSettingAndTheBudget)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(Open());
  CEconomySlider& production = *Slider(CDistributionSetting::PRODUCTION);
  CDistributionSetting& setting = production.GetSetting();
  // Kept to be put back below, because the test overwrites the player's budget twice.
  const CFixedPoint budget = Player().GetAvailableBudget();
  // The rows fit a budget of 100. Half of it covers 50 percent of a need of 100; all of it against
  // a need of 80 would be 125 percent and is cut to 100. A value of 0.999996 gives 99.9996, which
  // has to show as 100 and not drop to 99.
  const struct
  {
    float need;
    float value;
    int32_t percentage;
  } needs[] = {{0.0f, 0.3f, 100}, {100.0f, 1.0f, 100}, {100.0f, 0.5f, 50}, {100.0f, 0.999996f, 100}, {80.0f, 1.0f, 100}};
  for (const auto& row : needs)
  {
    setting.SetNeeded(CFixedPoint64(static_cast<double>(row.need)));
    production.SetValue(row.value);
    // The percentage is read straight after the two setters, with no frame between them.
    EXPECT_EQ(production.GetNeedPercentage(), row.percentage) << row.need << " " << row.value;
  }
  CEconomySlider& infrastructure = *Slider(CDistributionSetting::INFRASTRUCTURE);
  Player().SetAvailableBudget(CFixedPoint(-100));
  infrastructure.SetValue(0.5f);
  // Half of -100 is -50, which gives 0. The need is whatever the world has set, and a zero need
  // still wins with a full bar, hence the two outcomes.
  EXPECT_EQ(infrastructure.GetNeedPercentage(), infrastructure.GetSetting().GetNeeded() == CFixedPoint64() ? 100 : 0);
  // The icon with a budget of 0 leaves the slider but marks the row changed.
  Player().SetAvailableBudget(CFixedPoint());
  // Polled before the click, so that the change left by SetValue() above is not what
  // IsBeingChanged() reports afterwards.
  infrastructure.PollChange();
  infrastructure.OnIconClicked();
  EXPECT_FLOAT_EQ(infrastructure.GetValue(), 0.5f);
  EXPECT_TRUE(infrastructure.IsBeingChanged());
  Player().SetAvailableBudget(budget);

  // The production slider stands at 1.0 from the table's last row, so lowering the range has to
  // pull the value down with it.
  production.SetMaximum(0.125f);
  // The maximum is rounded to hundredths, 0.125 becoming 0.13, yet the value may not exceed the
  // exact 0.125.
  EXPECT_FLOAT_EQ(production.GetMaximum(), 0.13f);
  EXPECT_LE(production.GetValue(), 0.125f) << "the value follows the range down";
  production.SetMaximum(1.0f);
}

// The production modifiers of a factory's goods: the owner's and the province's factory modifier and the owner's
// country modifier; 1.000 without a land province.
TEST_F(EconomyViewTest, AFactorysOutputFactorAddsItsGoodsModifiersOfOwnerAndProvince)
{
  Launch();
  CEconomyBuilding* refinery = State().GetProvince(6)->GetProvinceEconomy().GetEconomyBuilding();
  ASSERT_NE(refinery, nullptr);
  // front() on the next line needs a list that is not empty.
  ASSERT_FALSE(refinery->GetTemplate()->GetOutputGoods().GetGoods().empty());
  const CEconomyGoodsTemplate& goods = *refinery->GetTemplate()->GetOutputGoods().GetGoods().front()->GetTemplate();
  // The starting point: with no modifier for these goods the factor is exactly 1.
  EXPECT_EQ(GetOutputFactor(*refinery, goods.GetIndex()), CFixedPoint(1));
  CFlexibleModifier& modifier = Player().GetGlobalModifier().GetFlexibleModifier();
  // The modifier's name is built from the goods' key, so the value touches these goods and no
  // others.
  modifier.AddValue(CString("factory_") + goods.GetKey() + "_modifier", CFixedPoint(0.05));
  modifier.AddValue(CString("country_") + goods.GetKey() + "_modifier", CFixedPoint(0.1));
  // The modifiers are added, 1 + 0.05 + 0.1 = 1.15; multiplying them would give 1.155.
  EXPECT_EQ(GetOutputFactor(*refinery, goods.GetIndex()), CFixedPoint(1.15));
  EXPECT_EQ(GetGoodsProductionModifier(*refinery, goods.GetIndex()), CFixedPoint(1.15)) << "the controller is the owner";
  // AddValue() adds to what is there, so the negative amounts bring both modifiers back to where
  // they began.
  modifier.AddValue(CString("factory_") + goods.GetKey() + "_modifier", CFixedPoint(-0.05));
  modifier.AddValue(CString("country_") + goods.GetKey() + "_modifier", CFixedPoint(-0.1));
  const int32_t province = refinery->GetProvince();
  refinery->SetProvince(0);
  EXPECT_EQ(GetOutputFactor(*refinery, goods.GetIndex()), CFixedPoint(1));
  EXPECT_EQ(GetGroupProductionModifier(*refinery, goods.GetIndex()), CFixedPoint(1));
  // Province 6 still holds this building while the building names province 0, so the two are
  // brought back into agreement.
  refinery->SetProvince(province);
}

// Each element of the screen by its window and layout name, with the tooltip it gives.
TEST_F(EconomyViewTest, EachElementGivesItsTooltip)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(Open());
  // A null window stands for the main window, as in Box().
  struct SElement
  {
    const char* window;
    const char* name;
  };
  const SElement elements[] = {
      {"slider_view", "supplies_days"},      {"slider_view", "fuel_days"},         {"slider_view", "research"},
      {"slider_view", "natstockpile"},       {"slider_view", "headline_income"},   {"slider_view", "total_expense"},
      {"slider_view", "military_upkeep"},    {"slider_view", "enable_extra_money"}, {"slider_view", "enable_nuke_buy"},
      {"slider_view", "enable_sat_icon"},    {nullptr, "automate_checkbox"},       {"ai_view", "factories_option_check"},
      {"ai_view", "unit_option_check"},      {nullptr, "empty_region_checkbox"},   {"resource_view", "resources_linechart"},
      {"factory_info", "suspend_button"},    {"factory_info", "efficiency_number"}, {nullptr, "headline"}};
  std::string table;
  // Appends one entry to the table: the element's name, then title and text on indented lines. The
  // entries' order is part of the golden text, so moving a row changes the expected file.
  const auto add = [&table](const std::string& what, const SToolTipText& tip)
  { table += what + "\n  " + tip.title.GetString() + "\n  " + tip.text.GetString() + "\n"; };
  for (const SElement& element : elements)
  {
    CFixedWindow* window = element.window != nullptr ? Window(element.window) : View().GetMainWindow();
    ASSERT_NE(window, nullptr) << element.window;
    // The kind of element is not given in the table, so the lookups are tried in turn, from any
    // child to icon, instant text box and text box, and the first hit is used.
    CGuiObject* object = window->FindChild(element.name);
    if (object == nullptr)
      object = window->GetIcon(element.name);
    if (object == nullptr)
      object = window->GetInstantTextBox(element.name);
    if (object == nullptr)
      object = window->GetTextBox(element.name);
    ASSERT_NE(object, nullptr) << element.name;
    add(std::string(element.window != nullptr ? element.window : "main") + "/" + element.name, View().GetToolTip(object));
  }
  // The supplies slider's arrow answers for the stockpile, a budget slider's for its setting.
  CScrollbar* supplies = Window("slider_view")->GetScrollbar("supplies_scrollbar");
  // The arrow itself is passed, not the scrollbar, so the view has to trace a part back to the
  // slider it belongs to.
  add("supplies_scrollbar's up arrow", View().GetToolTip(supplies->GetIncreaseButton()));
  add("setting 3's knob", View().GetToolTip(Slider(3)->GetSlider()->GetSlider()));
  add("setting 1's title", View().GetToolTip(Slider(1)->GetWindow()->GetInstantTextBox("title")));
  add("setting 6's need", View().GetToolTip(Slider(6)->GetWindow()->GetInstantTextBox("value")));
  CSingleRegionEntryFactories* row = FactoriesRow(EastgateRegion());
  ASSERT_NE(row, nullptr);
  add("the refinery's income", View().GetToolTip(row->GetEntry(0)->GetWindow()->GetInstantTextBox("income_number")));
  // The next line needs a second slot in the refinery's region.
  ASSERT_GE(row->GetEntryCount(), 2);
  add("the second slot's picture", View().GetToolTip(row->GetEntry(1)->GetWindow()->FindChild("factory_checkbox")));
  ExpectGolden("screens/economy_tooltips.txt", table);
}

namespace
{
// Adds clicking through SDL's event queue to the fixture above and keeps its helpers.
class EconomyViewGLTest : public SdlClickTest<EconomyViewTest>
{
};
} // namespace

TEST_F(EconomyViewGLTest, APlayerOpensTheScreenFromTheTopBarAndMovesTheInfrastructureSlider)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_economy"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CEconomyView::LIST_INDEX));
  // Moves the pointer off the top bar's button, so that the button's hover state does not get into
  // the image. The next pass draws the frame that is read back.
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/economy_open.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  const CFixedPoint64 before = Player().GetSlider(CDistributionSetting::INFRASTRUCTURE).GetPercentage();
  CScrollbar* slider = Slider(0)->GetSlider();
  ASSERT_NE(slider->GetIncreaseButton(), nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*slider->GetIncreaseButton())));
  // The click posts a command that may take some passes to reach the country. The loop stops as
  // soon as the share changes and gives up after four passes, so a lost command fails the check
  // below instead of hanging the test.
  for (int32_t pass = 0; pass < 4 && Player().GetSlider(CDistributionSetting::INFRASTRUCTURE).GetPercentage() == before; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  // The country's share is compared, not the slider's value: a knob that moved without its command
  // being executed would not pass.
  EXPECT_GT(Player().GetSlider(CDistributionSetting::INFRASTRUCTURE).GetPercentage(), before)
      << "the arrow's step went to the country by command";
}
