// The ship designer over the production screen on the sample world launched from the setup room: opened by
// "build_ship_button", with its headline in the faction's font, the prompt for a hull, the counts and their steps,
// the tooltips of its elements, and its return to the screen; a player opens it through SDL's event queue.
#include "screens/shipbuilder/shipbuilder.h"

#include "country/country.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "screens/country/productionview.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <string>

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

namespace
{
class ShipBuilderGLTest : public SdlClickTest<ShipBuilderTest>
{
};
} // namespace

// What the player sees: the production screen's ship button clicked through SDL's queue opens the designer.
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
}
