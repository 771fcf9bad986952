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
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "files/virtualfilesystem.h"
#include "kestrellib/net/sessiontesting.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "screens/country/productionview.h"
#include "screens/shipbuilder/navaltheatreentry.h"
#include "screens/shipbuilder/possibleshipentry.h"
#include "source/screens/screenfixture.h"
#include "screens/shipbuilder/slotfile.h"
#include "support/goldenimage.h"
#include "support/recordinglog.h"
#include "text/localisedtext.h"
#include "unit/model.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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
  EXPECT_EQ(TipTitle(Window()->GetWindow("editor_popup")->GetButton("slotset3")), "Empty slot");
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
