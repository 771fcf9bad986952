// The ship designer over the production screen on the sample world launched from the setup room: opened by
// "build_ship_button", with its headline in the faction's font, the prompt for a hull, the counts and their steps,
// the tooltips of its elements, and its return to the screen; a player opens it through SDL's event queue.
#include "screens/shipbuilder/shipbuilder.h"

#include "commands/productioncommands.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/picturesprite.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "files/virtualfilesystem.h"
#include "kestrellib/net/sessiontesting.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "screens/country/productionview.h"
#include "screens/encyclopedia/encyclopedia.h"
#include "screens/shipbuilder/complexmodelentry.h"
#include "screens/shipbuilder/navaltheatreentry.h"
#include "screens/shipbuilder/possibleshipentry.h"
#include "source/screens/screenfixture.h"
#include "screens/shipbuilder/slotfile.h"
#include "support/goldenimage.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "system/windowmessages.h"
#include "text/localisedtext.h"
#include "unit/model.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetCharPtr(); }

class ShipBuilderTest : public InGameScreenTest
{
protected:
  CProductionView& Production() const { return *dynamic_cast<CProductionView*>(m_Screen->GetCountryView(1)); }
  CShipBuilder& Builder() const { return *Production().GetShipBuilder(); }
  CFixedWindow* Window() const { return Builder().GetWindow(); }
  CButton* Button(const char* name) const { return Window()->GetButton(name); }
  void OpenBuilder()
  {
    m_Screen->ShowCountryView(1);
    Frame();
    SClickAccess::Click(Production().GetMainWindow()->GetButton("build_ship_button"));
    Frame();
    ASSERT_TRUE(Builder().IsOpen());
  }
  std::string Text(const char* name) const
  {
    if (const CInstantTextBox* box = Window()->GetInstantTextBox(name))
      return box->GetText().GetString();
    const CTextBox* plain = Window()->GetTextBox(name);
    return plain != nullptr ? plain->GetText().GetString() : "(none)";
  }
  void Step(const char* button, int32_t times) const
  {
    for (int32_t step = 0; step < times; ++step)
    {
      SHoldAccess::Held(Button(button));
      SHoldAccess::Release(Button(button));
    }
  }
  void Frame() { ASSERT_TRUE(m_Application->RunPass()); }
  std::vector<std::string> ListedHulls() const
  {
    std::vector<std::string> keys;
    const CGuiListbox& list = *Window()->GetListbox("queue");
    for (int32_t index = 0; index < list.GetItemCount(); ++index)
      keys.push_back(dynamic_cast<const CPossibleShipEntry&>(*list.GetItem(index)).GetType().GetKey().GetString());
    return keys;
  }
  CPossibleShipEntry& Entry(const char* key) const
  {
    CGuiListbox& list = *Window()->GetListbox("queue");
    for (int32_t index = 0; index < list.GetItemCount(); ++index)
      if (auto* entry = dynamic_cast<CPossibleShipEntry*>(list.GetItem(index)); entry->GetType().GetKey() == key)
        return *entry;
    ADD_FAILURE() << key << " is not listed";
    return dynamic_cast<CPossibleShipEntry&>(*list.GetItem(0));
  }
  std::vector<std::unique_ptr<CCommand>> Posted() const { return TakeDueCommands(*m_Screen->GetSession()); }
  static std::string TextOf(const CFixedWindow* window, const char* name)
  {
    const CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(name) : nullptr;
    return box != nullptr ? box->GetText().GetString() : "(none)";
  }
  std::string TipTitle(CGuiObject* element) const
  {
    return Production().GetToolTip(element).title.GetCharPtr();
  }

  CFixedWindow* Editor() const { return Window()->GetWindow("editor_popup"); }
  CGuiListbox& ModelList() const { return *Editor()->GetListbox("model_list"); }
  CComplexModelEntry& ModelEntry(int32_t index) const
  {
    return dynamic_cast<CComplexModelEntry&>(*ModelList().GetItem(index));
  }
  // The file of the picture the icon shows; "(layout)" while it shows its layout's sprite.
  static std::string PictureOf(const CIcon* icon)
  {
    const auto* picture = icon != nullptr ? dynamic_cast<const CPictureSprite*>(icon->GetDrawnObject()) : nullptr;
    return picture != nullptr ? picture->GetFileName().GetString() : "(layout)";
  }
  static CPoint<int32_t> At(const CIcon* icon) { return {PackedX(icon->GetPosition()), PackedY(icon->GetPosition())}; }
  // The component and level of each slot of the design, "" for an empty one.
  std::vector<std::pair<std::string, int32_t>> Slots() const
  {
    std::vector<std::pair<std::string, int32_t>> slots;
    for (const auto& slot : Builder().GetDesign().GetSlots())
      slots.emplace_back(slot->GetComponent() != nullptr ? slot->GetComponent()->GetKey().GetString() : "",
                         slot->GetLevel());
    return slots;
  }
  std::vector<std::string> ListedValues(const CGuiListbox& list) const
  {
    std::vector<std::string> values;
    for (int32_t index = 0; index < list.GetItemCount(); ++index)
      values.push_back(dynamic_cast<const CComplexModelStatEntry&>(*list.GetItem(index)).GetKeyBase().GetString() + "=" +
                       dynamic_cast<const CComplexModelStatEntry&>(*list.GetItem(index)).GetValue().GetString());
    return values;
  }

  struct SHoldAccess : CButton
  {
    static void Held(CButton* button)
    {
      void (CButton::*notify)() = &SHoldAccess::NotifyHeld;
      (button->*notify)();
    }
    static void Release(CButton* button)
    {
      void (CButton::*notify)() = &SHoldAccess::NotifyRelease;
      (button->*notify)();
    }
  };

};
} // namespace

// The ship button opens the designer in place of the screen's lists: no hull yet, so a prompt, no order to accept, the
// order at nothing; the counts step from 1 to 99 and no further, their buttons disabled at the ends; cancel returns
// to the screen, and the next opening finds the counts as they were.
TEST_F(ShipBuilderTest, TheShipButtonOpensTheDesignerWhoseCountsRunFromOneToNinetyNine)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  EXPECT_TRUE(m_Screen->IsCountryViewOpen(1)) << "the screen counts as shown while its designer is";
  EXPECT_FALSE(Production().GetMainWindow()->GetListbox("build_queue")->IsVisible());
  EXPECT_EQ(Text("select_unit_text"), "\xA7" "Y" + Localised("PROD_SELECT_UNIT"));
  EXPECT_EQ(Builder().GetHull(), nullptr);
  EXPECT_TRUE(Button("accept")->IsDisabledState()) << "no hull chosen";
  EXPECT_TRUE(Button("clear")->IsDisabledState());
  EXPECT_TRUE(Button("default")->IsDisabledState());
  EXPECT_FALSE(Window()->GetWindow("editor_popup")->IsVisible());
  EXPECT_FALSE(Window()->GetWindow("selected_ship_window")->GetWindow("tooltip_window")->IsVisible());
  EXPECT_TRUE(dynamic_cast<CCheckBox*>(Window()->GetCheckBox("add_cag"))->IsChecked());
  EXPECT_EQ(Text("ic_cost_value"), "0.00");
  EXPECT_EQ(Text("total_cost_value"), "0.00");
  EXPECT_EQ(Text("build_time_value"), "0 " + Localised("DAYS_SMALL"));
  EXPECT_EQ(Text("paralell_value"), "\xA7" "C1\xA7" "Y");
  EXPECT_EQ(Text("serial_value"), "\xA7" "C1\xA7" "W");
  EXPECT_TRUE(Button("parallel_minus")->IsDisabledState());
  EXPECT_TRUE(Button("serial_minus")->IsDisabledState());

  Step("parallell_plus", 2);
  // A disabled button takes no press: the plus button is pressed while the frame leaves it enabled.
  for (int32_t press = 0; press < 120 && !Button("serial_plus")->IsDisabledState(); ++press)
  {
    Step("serial_plus", 1);
    Builder().Update();
  }
  Frame();
  EXPECT_EQ(Text("paralell_value"), "\xA7" "C3\xA7" "Y");
  EXPECT_EQ(Text("serial_value"), "\xA7" "C99\xA7" "W") << "the plus button stops at 99";
  EXPECT_TRUE(Button("serial_plus")->IsDisabledState());
  EXPECT_FALSE(Button("serial_minus")->IsDisabledState());
  EXPECT_FALSE(Button("parallel_minus")->IsDisabledState());

  SClickAccess::Click(Button("cancel"));
  EXPECT_FALSE(Builder().IsOpen());
  EXPECT_TRUE(Production().GetMainWindow()->IsVisible()) << "the screen comes back";
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  Frame();
  EXPECT_EQ(Text("paralell_value"), "\xA7" "C3\xA7" "Y") << "the counts stay for the next opening";
  EXPECT_EQ(Builder().GetFilter(), CShipBuilder::FILTER_ALL);
}

// The designer's tooltips, first match by name: its table's keys, none for the accept button of a country with a
// port, the load button's only while it is enabled, an empty option icon's literal text.
TEST_F(ShipBuilderTest, TheElementsTooltipsFollowTheirNamesAndTheCountrysPorts)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  const struct
  {
    const char* element;
    const char* key;
  } cases[] = {
      {"clear", "SHIPEDITOR_CLEAR"},          {"save", "SAVE_SHIPCLASS"},
      {"hullslotnumber_info", "SHIPEDITOR_MAXNUM"}, {"hullslotsize_info", "SHIPEDITOR_MAXSIZE"},
      {"ic_cost_value", "BUILD_PERDAY_DD_IRO"}, {"total_cost_value", "PW_MONEY_COST"},
      {"build_time_value", "PW_BUILD_TIME"},   {"mp_cost_value", "PW_MP_COST"},
      {"caginfo", "CARRIER_CAPACITY"},         {"add_cag", "Add CAGs"},
  };
  for (const auto& c : cases)
  {
    CGuiObject* element = Window()->GetButton(c.element);
    if (element == nullptr)
      element = Window()->GetInstantTextBox(c.element);
    if (element == nullptr)
      element = Window()->GetCheckBox(c.element);
    ASSERT_NE(element, nullptr) << c.element;
    EXPECT_EQ(TipTitle(element), Localised(c.key)) << c.element;
  }
  EXPECT_EQ(std::string(Production().GetToolTip(Window()->GetInstantTextBox("total_cost_value")).text.GetCharPtr()),
            Localised("PW_MONEY_COST_DRO"));
  EXPECT_EQ(std::string(Production().GetToolTip(Button("info_button")).text.GetCharPtr()), Localised("PRESS_TO_WIKI"));

  ASSERT_GT(Player().GetNumOfPorts(), 0);
  EXPECT_EQ(TipTitle(Button("accept")), "") << "a country with a port";
  Button("load")->DisableState();
  EXPECT_EQ(TipTitle(Button("load")), "") << "a disabled load button has no tooltip of its own";
  Button("load")->EnableState();
  EXPECT_EQ(TipTitle(Button("load")), Localised("LOAD_SHIPCLASS"));
  EXPECT_EQ(TipTitle(Window()->GetWindow("editor_popup")->GetIcon("slotset3")), "Empty slot");
}

// A reload of the layout file makes the window anew: its buttons are bound again, the counts step and cancel closes.
TEST_F(ShipBuilderTest, AfterAReloadOfItsLayoutTheButtonsWorkAgain)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  ASSERT_TRUE(Builder().Reload());
  EXPECT_FALSE(Builder().IsOpen());
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  Step("parallell_plus", 1);
  SClickAccess::Click(Entry("destroyer").GetWindow()->GetButton("select"));
  SClickAccess::Click(Builder().GetSlotIcon(1));
  EXPECT_TRUE(Builder().IsSlotEditorOpen()) << "the slot icons are bound again";
  SClickAccess::Click(Window()->GetWindow("editor_popup")->GetButton("back_button"));
  EXPECT_FALSE(Builder().IsSlotEditorOpen());
  SClickAccess::Click(Button("filter_submarine"));
  Frame();
  EXPECT_EQ(Text("paralell_value"), "\xA7" "C2\xA7" "Y");
  EXPECT_EQ(Builder().GetFilter(), CShipBuilder::FILTER_SUBMARINES);
  SClickAccess::Click(Button("cancel"));
  EXPECT_FALSE(Builder().IsOpen());
}

// The naval types that may be ordered, other ships before transports, the smaller hull first; the filters pass
// carriers, surface ships or submarines; a component, an unbuildable type and a land type never appear.
TEST_F(ShipBuilderTest, ThePossibleShipListSortsTheNavalTypesAndItsFiltersPassTheirKinds)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  const struct
  {
    const char* filter;
    int32_t value;
    std::vector<std::string> hulls;
  } cases[] = {
      {"filter_all", CShipBuilder::FILTER_ALL, {"destroyer", "carrier", "transport_ship"}},
      {"filter_carriers", CShipBuilder::FILTER_CARRIERS, {"carrier"}},
      {"filter_surface", CShipBuilder::FILTER_SURFACE, {"destroyer", "transport_ship"}},
      {"filter_submarine", CShipBuilder::FILTER_SUBMARINES, {}},
  };
  for (const auto& c : cases)
  {
    SClickAccess::Click(Button(c.filter));
    EXPECT_EQ(Builder().GetFilter(), c.value);
    EXPECT_EQ(ListedHulls(), c.hulls) << c.filter;
  }

  SClickAccess::Click(Button("filter_all"));
  // The destroyer's entry: the model the player's technology comes nearest, its cost and time.
  CPossibleShipEntry& destroyer = Entry("destroyer");
  ASSERT_NE(destroyer.GetModel(), nullptr);
  const std::string model = TextOf(destroyer.GetWindow(), "modelname");
  EXPECT_EQ(model.rfind("\xA7" "Y" + std::string(destroyer.GetModel()->GetDisplayName().GetString()), 0), 0u) << model;
  EXPECT_EQ(TextOf(destroyer.GetWindow(), "money").rfind("\xA7" "I", 0), 0u);
  EXPECT_EQ(destroyer.GetPhoto().GetString(), std::string("gfx/models/small/no_navy_image.dds"))
      << "no small photo of the country's or its culture's";
  EXPECT_EQ(PictureOf(destroyer.GetWindow()->GetIcon("ship_photo")), "gfx/models/small/no_navy_image.dds");
  // Stepping: to the next model the country has researched, and back; never below the first.
  const int32_t first = destroyer.GetModel()->GetIndex();
  destroyer.PreviousModel();
  for (int32_t step = 0; step < first; ++step)
    destroyer.PreviousModel();
  EXPECT_EQ(destroyer.GetModel()->GetIndex(), 0);
  destroyer.PreviousModel();
  EXPECT_EQ(destroyer.GetModel()->GetIndex(), 0) << "no model before the first";
  SClickAccess::Click(destroyer.GetWindow()->GetButton("select"));
  EXPECT_EQ(Builder().GetChosenModel(), destroyer.GetModel());
  EXPECT_EQ(Builder().GetHull(), &destroyer.GetType());
  // The class is named after the model and the hull, upper-cased.
  std::string name = std::string(destroyer.GetModel()->GetDisplayName().GetString()) + " " + Localised("destroyer");
  for (char& c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(Builder().GetShipName().GetString().rfind(name, 0), 0u) << Builder().GetShipName().GetString();
  EXPECT_EQ(Builder().GetDesign().GetSlots().size(), destroyer.GetModel()->GetSlots().size());
}

// Accept with parallel 3 and serial 2: three orders of two ships each, at the chosen port, with the design's fittings;
// once executed the production queue holds them.
TEST_F(ShipBuilderTest, AcceptOrdersOneSerialOfShipsPerParallelCountAtThePort)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  SClickAccess::Click(Entry("destroyer").GetWindow()->GetButton("select"));
  Frame();
  ASSERT_NE(Builder().GetHull(), nullptr);
  ASSERT_FALSE(Button("accept")->IsDisabledState());
  const std::string single = Text("ic_cost_value");
  Step("parallell_plus", 2);
  Step("serial_plus", 1);
  Frame();
  EXPECT_NE(Text("ic_cost_value"), single) << "three ships a day";
  (void)Posted();
  const size_t queued = Player().GetConstructions().GetSize();
  SClickAccess::Click(Button("accept"));
  EXPECT_FALSE(Builder().IsOpen());
  std::vector<std::unique_ptr<CCommand>> posted = Posted();
  ASSERT_EQ(posted.size(), 3u);
  // The port the designer picked on opening: a naval base of the player's theatres.
  const int32_t port = Builder().GetDestination();
  ASSERT_NE(port, 0);
  EXPECT_GT(CNavalTheatreEntry::GetNavalBaseMax(State().GetProvince(port)).GetRaw(), 0);
  const bool designed = !Builder().GetDesign().GetSlots().empty();
  for (const std::unique_ptr<CCommand>& command : posted)
  {
    const auto* order = dynamic_cast<const CConstructSingleUnitCommand*>(command.get());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetAmount(), 2);
    EXPECT_EQ(dynamic_cast<const CConstructShipCommand*>(command.get()) != nullptr, designed);
    if (const auto* ship = dynamic_cast<const CConstructShipCommand*>(command.get()))
      EXPECT_EQ(ship->GetSlotKeys().size(), Builder().GetDesign().GetSlots().size());
    EXPECT_EQ(order->GetProvince(), port);
    ASSERT_TRUE(command->IsValid());
    command->Execute();
  }
  EXPECT_EQ(Player().GetConstructions().GetSize(), queued + 3);
}

// A carrier ordered with "add_cag": its air groups come with every ship, ordered at the acting capital.
TEST_F(ShipBuilderTest, ACarrierOrderedWithItsAirGroupsOrdersThemAtTheCapital)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  SClickAccess::Click(Button("filter_carriers"));
  CPossibleShipEntry& carrier = Entry("carrier");
  Builder().SetHull(&carrier.GetType(), nullptr);
  Frame();
  ASSERT_FALSE(Button("accept")->IsDisabledState());
  ASSERT_TRUE(dynamic_cast<CCheckBox*>(Window()->GetCheckBox("add_cag"))->IsChecked());
  Step("parallell_plus", 1);
  Frame();
  (void)Posted();
  SClickAccess::Click(Button("accept"));
  int32_t ships = 0;
  int32_t groups = 0;
  for (const std::unique_ptr<CCommand>& command : Posted())
    if (const auto* group = dynamic_cast<const CConstructUnitCommand*>(command.get()))
    {
      ++groups;
      EXPECT_EQ(group->GetBrigades().size(), 1u);
    }
    else
      ships += dynamic_cast<const CConstructSingleUnitCommand*>(command.get()) != nullptr ? 1 : 0;
  EXPECT_EQ(ships, 2);
  EXPECT_EQ(groups, 2 * static_cast<int32_t>(carrier.GetType().GetCarrierSize().GetRaw() / 1000));
}

// "clear" empties every slot of the design at level 0 and "default" gives back what the hull display found; the
// carrier line tells a carrier's wing slots against its room and is empty for any other hull.
TEST_F(ShipBuilderTest, ClearEmptiesTheDesignsSlotsAndDefaultGivesThemBack)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  SClickAccess::Click(Entry("destroyer").GetWindow()->GetButton("select"));
  Frame();
  const auto layout = [this] {
    std::vector<std::pair<std::string, int32_t>> slots;
    for (const auto& slot : Builder().GetDesign().GetSlots())
      slots.emplace_back(slot->GetComponent() != nullptr ? slot->GetComponent()->GetKey().GetString() : "", slot->GetLevel());
    return slots;
  };
  const auto chosen = layout();
  ASSERT_FALSE(chosen.empty());
  ASSERT_NE(chosen.front().first, "");
  EXPECT_EQ(Text("caginfo"), "") << "no carrier";
  ASSERT_FALSE(Button("clear")->IsDisabledState());
  SClickAccess::Click(Button("clear"));
  EXPECT_EQ(layout(), (std::vector<std::pair<std::string, int32_t>>(chosen.size(), {"", 0})));
  SClickAccess::Click(Button("default"));
  EXPECT_EQ(layout(), chosen);

  SClickAccess::Click(Button("filter_carriers"));
  SClickAccess::Click(Entry("carrier").GetWindow()->GetButton("select"));
  Frame();
  const std::string carrier = Text("caginfo");
  EXPECT_EQ(carrier, std::to_string(Builder().GetDesign().CountWingSlots()) + "/" +
                         std::to_string(Builder().GetDesign().GetCarrierSize()));
}

// The design's slot file: the name without its double quote and one CR LF line per slot; read back into a designer
// opened anew it gives the same design, and written again the same bytes. A component the file names but the game
// lacks leaves its slot empty, a model beyond the country's current one becomes that one, and a file that cannot be
// written gives one error line naming it.
TEST_F(ShipBuilderTest, ADesignSavedToItsSlotFileLoadsBackAndSavesTheSameBytes)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  CPossibleShipEntry& destroyer = Entry("destroyer");
  SClickAccess::Click(destroyer.GetWindow()->GetButton("select"));
  ASSERT_FALSE(Builder().GetDesign().GetSlots().empty());
  const std::string path = GetSlotFilePath(m_Screen->GetPlayerTag(), destroyer.GetType()).GetString();
  EXPECT_EQ(path, "save games/" + std::string(m_Screen->GetPlayerTag().GetTag()) + "_destroyer_userslot.txt");
  const std::filesystem::path disc = std::filesystem::path(VirtualFileSystem::GetWriteFolder().GetCharPtr()) / path;
  std::filesystem::remove(disc);
  Builder().UpdateLoadButton(CString(path.c_str()));
  EXPECT_TRUE(Button("load")->IsDisabledState()) << "no file yet";
  const auto bytes = [&disc] {
    std::ifstream in(disc, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::string expected = "name = \"Test Q\"\r\n";
  for (const auto& slot : Builder().GetDesign().GetSlots())
    expected += slot->ToText().GetString();
  Builder().SetShipName(CString("Test \"Q\""));
  SClickAccess::Click(Button("save"));
  EXPECT_EQ(bytes(), expected);
  EXPECT_FALSE(Button("load")->IsDisabledState());

  // Opened anew, the hull chosen again, the file loaded: the same design, and saved again the same bytes.
  SClickAccess::Click(Button("cancel"));
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  SClickAccess::Click(Entry("destroyer").GetWindow()->GetButton("select"));
  Builder().SetShipName(CString());
  SClickAccess::Click(Button("load"));
  EXPECT_EQ(Builder().GetShipName().GetString(), std::string("Test Q"));
  SClickAccess::Click(Button("save"));
  EXPECT_EQ(bytes(), expected);

  // An unknown component and a model the country has not reached; no name line.
  const CHistoricalModelList* models = Player().GetUnitTypeModels(Builder().GetDesign().GetSlots()[0]->GetComponent()->GetIndex());
  ASSERT_NE(models, nullptr);
  const int32_t current = models->GetCurrentModel()->GetIndex();
  const struct
  {
    const char* line;
    const char* component;
    int32_t level;
  } cases[] = {
      {"slotdata = { id = no_such_complex level = 1 x = 5 y = 6}", nullptr, 1},
      {"slotdata = { id = mr_aa_complex level = 7 x = 5 y = 6}", "mr_aa_complex", current},
      {"slotdata = { id = empty level = 0 x = 5 y = 6}", nullptr, 0},
  };
  for (const auto& c : cases)
  {
    {
      std::ofstream out(disc, std::ios::binary | std::ios::trunc);
      out << c.line << "\r\n";
    }
    SClickAccess::Click(Button("load"));
    const CSlotData& slot = *Builder().GetDesign().GetSlots()[0];
    EXPECT_EQ(slot.GetComponent() != nullptr ? slot.GetComponent()->GetKey().GetString() : std::string("(empty)"),
              c.component != nullptr ? std::string(c.component) : std::string("(empty)"))
        << c.line;
    EXPECT_EQ(slot.GetLevel(), c.level) << c.line;
    EXPECT_EQ(slot.GetX(), 5);
    EXPECT_EQ(Builder().GetShipName().GetString(), std::string()) << "no name line";
  }

  // A folder where the file belongs: nothing written, one error line naming the path.
  std::filesystem::remove(disc);
  std::filesystem::create_directories(disc);
  {
    RecordingLog log({LOG_ERROR});
    SClickAccess::Click(Button("save"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << log.Lines()[0].text;
  }
  std::filesystem::remove_all(disc);
}

// The destroyer's hull display: its generic picture (the player's country has none of its own), the model's slots on
// it at the model's places, the rest at rest. A click on a slot opens the slot editor: the components the hull
// takes there (none in the anti-air complex's "wing" slot of a hull without a deck), then one "empty" and "null"
// icons, and the models of the slot's component that have a picture. A gun picked waits for its model ("ok_button"
// disabled, and a bypassed "ok_button" gives the slot back); of its models the one too heavy for the hull is greyed
// and says why; the one chosen is fitted and its weight counted; cancel gives the slot back the model it held; accept
// orders the refitted design.
TEST_F(ShipBuilderTest, TheSlotEditorFitsAComponentOfTheHullsOptionsAtTheModelChosen)
{
  // The model pictures, without which the slot editor lists no model.
  CopyDrawingData();
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  SClickAccess::Click(Entry("destroyer").GetWindow()->GetButton("select"));
  Frame();
  using SlotList = std::vector<std::pair<std::string, int32_t>>;
  EXPECT_EQ(Builder().GetHullPicture().GetString(), std::string("gfx/models/destroyer_hull_generic.dds"));
  const CIcon* hull = Window()->GetWindow("selected_ship_window")->GetIcon("hull");
  EXPECT_EQ(PictureOf(hull), "gfx/models/destroyer_hull_generic.dds");
  ASSERT_EQ(Slots(), (SlotList{{"mr_aa_complex", 0}, {"", 0}}));
  for (int32_t slot = 0; slot < 2; ++slot)
  {
    const CSlotData& data = *Builder().GetDesign().GetSlots()[static_cast<size_t>(slot)];
    EXPECT_EQ(At(Builder().GetSlotIcon(slot)).x, At(hull).x + 8 + data.GetX()) << slot;
    EXPECT_EQ(At(Builder().GetSlotIcon(slot)).y, At(hull).y + 20 + data.GetY()) << slot;
  }
  EXPECT_EQ(PictureOf(Builder().GetSlotIcon(0)), "gfx/editor/paper/mr_aa_complex_small.dds");
  EXPECT_EQ(PictureOf(Builder().GetSlotIcon(1)), "gfx/editor/paper/empty_slot_small.dds");
  EXPECT_EQ(PictureOf(Builder().GetSlotIcon(2)), "gfx/editor/null_complex.dds") << "the model has two slots";
  EXPECT_EQ(Builder().GetSlotIcon(CShipBuilder::SLOT_ICONS), nullptr);

  // The option row of each slot: its components, then one empty icon and null ones, a step of 34 pixels apart.
  const struct
  {
    int32_t slot;
    std::vector<std::string> options;
    int32_t models;
  } rows[] = {{0, {}, 3}, {1, {"sr_gun_complex"}, 0}};
  for (const auto& row : rows)
  {
    SClickAccess::Click(Builder().GetSlotIcon(row.slot));
    ASSERT_TRUE(Builder().IsSlotEditorOpen());
    EXPECT_TRUE(Editor()->IsVisible());
    EXPECT_EQ(Builder().GetSelectedSlot(), row.slot);
    EXPECT_EQ(std::string(Editor()->GetTextBox("editortitle")->GetText().GetString()), Localised("WEAPON_EDITOR"));
    for (int32_t option = 0; option < CShipBuilder::OPTION_COUNT; ++option)
    {
      const size_t index = static_cast<size_t>(option);
      const CSubUnitDefinition* type = Builder().GetOption(option);
      EXPECT_EQ(type != nullptr ? type->GetKey().GetString() : std::string(),
                index < row.options.size() ? row.options[index] : "")
          << row.slot << "/" << option;
      EXPECT_EQ(PictureOf(Builder().GetOptionIcon(option)),
                index < row.options.size()    ? "gfx/editor/" + row.options[index] + "_small.dds"
                : index == row.options.size() ? "gfx/editor/empty_slot_small.dds"
                                              : "gfx/editor/null_slot_small.dds")
          << row.slot << "/" << option;
      EXPECT_EQ(At(Builder().GetOptionIcon(option)).x, At(Builder().GetOptionIcon(0)).x + 34 * option) << option;
    }
    EXPECT_EQ(ModelList().GetItemCount(), row.models) << "the models of the slot's component with a picture";
    SClickAccess::Click(Editor()->GetButton("back_button"));
    EXPECT_FALSE(Builder().IsSlotEditorOpen());
  }
  EXPECT_EQ(TipTitle(Builder().GetOptionIcon(0)), Localised("sr_gun_complex"));

  // The gun picked: its models wait to be chosen; "ok_button" bypassed gives the slot back what it held.
  SClickAccess::Click(Builder().GetSlotIcon(1));
  SClickAccess::Click(Builder().GetOptionIcon(0));
  EXPECT_EQ(Slots(), (SlotList{{"mr_aa_complex", 0}, {"sr_gun_complex", -1}}));
  EXPECT_EQ(Builder().GetModelPick(), -1);
  EXPECT_EQ(PictureOf(Builder().GetSlotIcon(1)), "gfx/editor/paper/sr_gun_complex_small.dds");
  Frame();
  EXPECT_TRUE(Editor()->GetButton("ok_button")->IsDisabledState()) << "no model chosen yet";
  ASSERT_EQ(ModelList().GetItemCount(), 3);
  Builder().ApplySlotEditor();
  EXPECT_EQ(Slots(), (SlotList{{"mr_aa_complex", 0}, {"", 0}}));
  EXPECT_FALSE(Editor()->IsVisible());

  SClickAccess::Click(Builder().GetSlotIcon(1));
  SClickAccess::Click(Builder().GetOptionIcon(0));
  ASSERT_EQ(ModelList().GetItemCount(), 3);
  const std::string tooHeavy = Localised("SHIPEDITOR_TOOHEAVY") + " \xA7Y 0/4\xA7W";
  for (int32_t index = 0; index < 3; ++index)
  {
    const CComplexModelEntry& entry = ModelEntry(index);
    const bool fits = index < 2;
    EXPECT_EQ(entry.GetModel().GetIndex(), index);
    EXPECT_EQ(entry.IsSelectable(), fits) << index;
    EXPECT_EQ(entry.GetWindow()->GetButton("select")->IsDisabledState(), !fits) << index;
    EXPECT_EQ(entry.GetPicture().GetString(), "gfx/models/EGT_sr_gun_complex_" + std::to_string(index) + ".tga");
    const std::string tip = entry.GetToolTip().title.GetString();
    EXPECT_NE(tip.find(Localised("SHIPEDITOR_WEAPONSIZE") + ": \xA7Y" + std::to_string(fits ? index + 1 : 4)),
              std::string::npos)
        << tip;
    EXPECT_EQ(tip.size() >= tooHeavy.size() && tip.compare(tip.size() - tooHeavy.size(), tooHeavy.size(), tooHeavy) == 0,
              !fits)
        << index << ": " << tip;
  }
  EXPECT_EQ(TipTitle(ModelEntry(2).GetWindow()->GetIcon("model_photo")),
            std::string(ModelEntry(2).GetToolTip().title.GetString()))
      << "the designer's tooltip asks the model list's item that holds the element";
  EXPECT_EQ(TextOf(ModelEntry(0).GetWindow(), "stat3"), "\xA7WRange: \xA7Y12");
  EXPECT_EQ(TextOf(ModelEntry(0).GetWindow(), "name"), "Twin 105 mm");

  SClickAccess::Click(ModelEntry(1).GetWindow()->GetButton("select"));
  EXPECT_EQ(Slots(), (SlotList{{"mr_aa_complex", 0}, {"sr_gun_complex", 1}}));
  EXPECT_EQ(Builder().GetModelPick(), 1);
  EXPECT_EQ(ListedValues(*Editor()->GetListbox("modelstat_list")),
            (std::vector<std::string>{"COMPLEX_STAT_2=4", "COMPLEX_STAT_3=12"}))
      << "the gun's stats, none of 0";
  Frame();
  EXPECT_FALSE(Editor()->GetButton("ok_button")->IsDisabledState());
  SClickAccess::Click(Editor()->GetButton("ok_button"));
  EXPECT_FALSE(Editor()->IsVisible());
  EXPECT_FALSE(Builder().IsSlotEditorOpen());
  Frame();
  EXPECT_EQ(Text("hullslotnumber_info"), "2/2");
  EXPECT_EQ(Text("hullslotsize_info"), "3/2") << "the gun's second model weighs 2";

  // Another model chosen, then cancelled.
  SClickAccess::Click(Builder().GetSlotIcon(1));
  SClickAccess::Click(ModelEntry(0).GetWindow()->GetButton("select"));
  EXPECT_EQ(Slots(), (SlotList{{"mr_aa_complex", 0}, {"sr_gun_complex", 0}}));
  SClickAccess::Click(Editor()->GetButton("back_button"));
  EXPECT_EQ(Slots(), (SlotList{{"mr_aa_complex", 0}, {"sr_gun_complex", 1}}));
  EXPECT_EQ(PictureOf(Builder().GetSlotIcon(1)), "gfx/editor/paper/sr_gun_complex_small.dds");

  (void)Posted();
  SClickAccess::Click(Button("accept"));
  std::vector<std::unique_ptr<CCommand>> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  const auto* ship = dynamic_cast<const CConstructShipCommand*>(posted.front().get());
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->GetSlotKeys(), (std::vector<CString>{CString("mr_aa_complex"), CString("sr_gun_complex")}));
  EXPECT_EQ(ship->GetSlotModels(), (std::vector<int32_t>{0, 1}));
}

// The slot layout keys, held frame by frame: an arrow moves every slot icon a pixel while no slot is open, only the
// open slot's (ten with the modifier) once one is; End writes the layout file with the slots' places counted from the
// hull's origin as the hull display counts them, so the file shows them where they stand; Home lays them in a row.
TEST_F(ShipBuilderTest, TheLayoutKeysMoveTheSlotIconsAndEndWritesTheirPlaces)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  SClickAccess::Click(Entry("destroyer").GetWindow()->GetButton("select"));
  Frame();
  const auto places = [this] {
    std::vector<CPoint<int32_t>> at;
    for (int32_t slot = 0; slot < CShipBuilder::SLOT_ICONS; ++slot)
      at.push_back(At(Builder().GetSlotIcon(slot)));
    return at;
  };
  const std::vector<CPoint<int32_t>> start = places();
  const auto held = [this](std::set<int32_t> keys, int32_t frames) {
    Keyboard().held = std::move(keys);
    for (int32_t frame = 0; frame < frames; ++frame)
      Builder().Update();
    Keyboard().held.clear();
  };
  held({VK_RIGHT, VK_UP}, 2);
  for (int32_t slot = 0; slot < CShipBuilder::SLOT_ICONS; ++slot)
  {
    EXPECT_EQ(places()[static_cast<size_t>(slot)].x, start[static_cast<size_t>(slot)].x + 2) << slot;
    EXPECT_EQ(places()[static_cast<size_t>(slot)].y, start[static_cast<size_t>(slot)].y - 2) << slot;
  }
  SClickAccess::Click(Builder().GetSlotIcon(1));
  SClickAccess::Click(Editor()->GetButton("back_button"));
  const std::vector<CPoint<int32_t>> moved = places();
  Keyboard().ctrl = true;
  held({VK_DOWN}, 1);
  Keyboard().ctrl = false;
  held({VK_LEFT}, 3);
  EXPECT_EQ(places()[0].x, moved[0].x) << "only the open slot moves";
  EXPECT_EQ(places()[1].x, moved[1].x - 3);
  EXPECT_EQ(places()[1].y, moved[1].y + 10);

  const std::filesystem::path file =
      std::filesystem::path(VirtualFileSystem::GetWriteFolder().GetCharPtr()) /
      (std::string(m_Screen->GetPlayerTag().GetTag()) + "_destroyer." +
       std::to_string(Builder().GetChosenModel()->GetIndex()) + ".dat");
  std::filesystem::remove(file);
  held({VK_END}, 1);
  const CSlotData& second = *Builder().GetDesign().GetSlots()[1];
  const CPoint<int32_t> origin = Builder().GetSlotOrigin();
  EXPECT_EQ(second.GetX(), places()[1].x - origin.x);
  EXPECT_EQ(second.GetY(), places()[1].y - origin.y);
  std::ifstream in(file, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, std::string(Builder().GetDesign().GetSlots()[0]->ToText().GetString()) + second.ToText().GetString());
  // The hull display shown again puts them where they were moved to.
  Builder().RefreshHull();
  EXPECT_EQ(places()[1].x, origin.x + second.GetX());
  std::filesystem::remove(file);

  held({VK_HOME}, 1);
  const CPoint<int32_t> hull = At(Window()->GetWindow("selected_ship_window")->GetIcon("hull"));
  EXPECT_EQ(places()[0].x, hull.x + 10);
  EXPECT_EQ(places()[0].y, hull.y + 10);
  EXPECT_EQ(places()[1].x, hull.x + 60);
}

// The design's stats: the hull's at its model with the fitted slots, a stat of 0 left out; the sensor list only what
// is there.
TEST_F(ShipBuilderTest, TheShipStatListsShowTheDesignsNonZeroStats)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  EXPECT_EQ(Window()->GetListbox("shipstat_list")->GetItemCount(), 0) << "no hull";
  SClickAccess::Click(Entry("destroyer").GetWindow()->GetButton("select"));
  Frame();
  EXPECT_EQ(ListedValues(*Window()->GetListbox("shipstat_list")),
            (std::vector<std::string>{"SHIP_STAT_1=30", "SHIP_STAT_2=0 / 0", "SHIP_STAT_3=3"}));
  EXPECT_EQ(ListedValues(*Window()->GetListbox("shipstat_sensor_list")), std::vector<std::string>{});
  CGuiListbox& stats = *Window()->GetListbox("shipstat_list");
  EXPECT_EQ(TipTitle(stats.GetItem(0)->GetWindow()->GetInstantTextBox("stat")), Localised("MAXIMUM_SPEED"));
}

namespace
{
class ShipBuilderGLTest : public SdlClickTest<ShipBuilderTest>
{
};
} // namespace

// What the player sees: the production screen's ship button clicked through SDL's queue opens the designer with the
// ships the player may order and the port they would be built at; a ship picked and accepted is ordered there.
TEST_F(ShipBuilderGLTest, APlayerOpensTheShipDesignerFromTheProductionScreen)
{
  Launch();
  m_Screen->ShowCountryView(1);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Production().GetMainWindow()->GetButton("build_ship_button"))));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(Builder().IsOpen());
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ship_builder.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The destroyer picked from the list: its order's costs and time; accept orders it at the port the designer chose.
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Entry("destroyer").GetWindow()->GetButton("select"))));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NE(Builder().GetHull(), nullptr);
  EXPECT_EQ(Builder().GetHull()->GetKey(), "destroyer");
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ship_builder_hull.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  (void)Posted();
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Button("accept"))));
  std::vector<std::unique_ptr<CCommand>> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  const auto* order = dynamic_cast<const CConstructSingleUnitCommand*>(posted.front().get());
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->GetProvince(), Builder().GetDestination());
  EXPECT_FALSE(Builder().IsOpen());
}

// The info button hands the chosen model's encyclopedia page to the browser's opener when the model has one, and
// does nothing otherwise; clicked through SDL's queue.
TEST_F(ShipBuilderGLTest, TheInfoButtonOpensTheChosenModelsEncyclopediaPage)
{
  std::vector<std::string> opened;
  SetEncyclopediaAddress(CString("http://encyclopedia.test"));
  SetAddressOpener([&opened](const CString& address) { opened.push_back(address.GetStdString()); });
  Launch();
  m_Screen->ShowCountryView(1);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Production().GetMainWindow()->GetButton("build_ship_button"))));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Button("info_button"))));
  EXPECT_TRUE(opened.empty()) << "no model chosen";
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Entry("destroyer").GetWindow()->GetButton("select"))));
  ASSERT_TRUE(m_Application->RunPass());
  auto* model = const_cast<CHistoricalModel*>(Builder().GetChosenModel());
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->GetWikiPage().IsEmpty()) << "the sample's models have no page";
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Button("info_button"))));
  EXPECT_TRUE(opened.empty()) << "a model without a page";
  model->ReadFile(*MakeReader("wikipage = \"/wiki/Destroyer\"\n"));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Button("info_button"))));
  EXPECT_EQ(opened, std::vector<std::string>{"http://encyclopedia.test/wiki/Destroyer"});
  SetAddressOpener(nullptr);
  SetEncyclopediaAddress(CString());
}

// What the player sees of the slot editor: the destroyer's empty slot clicked through SDL's queue opens it with the
// gun the hull takes there; the gun and its second model clicked fit it (the third, too heavy, greyed); "ok_button"
// closes the editor, and the mouse resting on the fitted slot shows its hover window with the model's name.
TEST_F(ShipBuilderGLTest, APlayerFitsAGunIntoTheDestroyersEmptySlot)
{
  Launch();
  m_Screen->ShowCountryView(1);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Production().GetMainWindow()->GetButton("build_ship_button"))));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Entry("destroyer").GetWindow()->GetButton("select"))));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Builder().GetSlotIcon(1))));
  ASSERT_TRUE(Builder().IsSlotEditorOpen());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Builder().GetOptionIcon(0))));
  ASSERT_EQ(ModelList().GetItemCount(), 3);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*ModelEntry(1).GetWindow()->GetButton("select"))));
  EXPECT_EQ(Slots(), (std::vector<std::pair<std::string, int32_t>>{{"mr_aa_complex", 0}, {"sr_gun_complex", 1}}));
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ship_builder_slot_editor.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Editor()->GetButton("ok_button"))));
  EXPECT_FALSE(Builder().IsSlotEditorOpen());
  Mouse().SetPosition(CentreOf(*Builder().GetSlotIcon(1)));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  const CFixedWindow* hover = Window()->GetWindow("selected_ship_window")->GetWindow("tooltip_window");
  ASSERT_TRUE(hover->IsVisible());
  EXPECT_EQ(TextOf(hover, "tooltiptext"), "\xA7YTwin 127 mm\xA7W\n" + Localised("sr_gun_complex"));
  ExpectGoldenImage("screens/ship_builder_slot_hover.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}
