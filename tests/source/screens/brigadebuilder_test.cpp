// The brigade builder over the production screen on the sample world launched from the setup room (no element of
// the screen opens it: its handler does): it lists the buildable land brigades sorted by one of nineteen keys, always
// highest first, shows the order's totals, orders single brigades with serial and parallel counts as "buildunit"
// commands, as reserves when its box is ticked; its sort buttons are clicked through SDL's event queue.
#include "screens/brigadebuilder/brigadebuilder.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "screens/airbuilder/airbuilder.h"
#include "country/country.h"
#include "economy/construction.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "screens/brigadebuilder/possiblesinglebrigadeentry.h"
#include "screens/country/productionview.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "text/localisedtext.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Tests the builder against a running game by way of one fixture: Launch must run first because it
// fills the screen and brigade pointers that the other helpers read, then OpenBuilder shows the
// production view and opens the builder over it. The tests then change the builder's state by
// calling it or its buttons directly, call Update or Frame, and read the result back from the
// window's text boxes, the list's first row or the country's constructions. A second fixture adds
// real mouse clicks and a picture comparison. The last test builds its own builders on an
// unsuitable layout instead of using the screen's.
std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetCharPtr(); }

class BrigadeBuilderTest : public InGameScreenTest
{
protected:
  void Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    m_Infantry = GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
    m_Headquarters = GetSubUnitDataBase()->GetSubUnit("hq_brigade");
    // A failed assertion here leaves only Launch, not the test that called it, which is why the
    // tests wrap this call and OpenBuilder in ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(m_Infantry, nullptr);
    ASSERT_NE(m_Headquarters, nullptr);
  }
  CCountry& Player() const { return *m_Screen->GetPlayerTag().GetCountry(); }
  CProductionView& Production() const { return *dynamic_cast<CProductionView*>(m_Screen->GetCountryView(1)); }
  CBrigadeBuilder& Builder() const { return *Production().GetBrigadeBuilder(); }
  CFixedWindow* Window() const { return Builder().GetWindow(); }
  CButton* Button(const char* name) const { return Window()->GetButton(name); }
  // Control passes through a frame after the view is shown and another after the builder is
  // opened, so the tests start from a builder that has been through a full pass.
  void OpenBuilder()
  {
    m_Screen->ShowCountryView(1);
    Frame();
    Production().OpenBrigadeBuilder();
    Frame();
    ASSERT_TRUE(Builder().IsOpen());
  }
  // A name without a text box gives "(none)", so a misspelt or missing element fails the
  // comparison with a readable value instead of dereferencing null.
  std::string Text(const char* name) const
  {
    if (const CInstantTextBox* box = Window()->GetInstantTextBox(name))
      return box->GetText().GetString();
    return "(none)";
  }
  // The key of the top row's brigade type stands for the sort order; an empty list and a row of
  // another class both read as "(none)".
  std::string FirstRow() const
  {
    CGuiListbox* list = Builder().GetList();
    const auto* entry = list->GetItemCount() > 0 ? dynamic_cast<CPossibleSingleBrigadeEntry*>(list->GetItem(0)) : nullptr;
    return entry != nullptr ? std::string(entry->GetType().GetKey().GetCharPtr()) : std::string("(none)");
  }
  // One count is a held notification followed by a release, sent straight to the button without
  // SDL. Zero or negative times does nothing.
  void Step(const char* button, int32_t times) const
  {
    for (int32_t step = 0; step < times; ++step)
    {
      SHoldAccess::Held(Button(button));
      SHoldAccess::Release(Button(button));
    }
  }
  void Frame() { ASSERT_TRUE(m_Application->RunPass()); }

  // Gives the tests the button's hold notifications, which are reached by naming them through a
  // derived struct. The member pointers have CButton's type, so they work on a plain button and no
  // SHoldAccess object is ever created.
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

  // Null until Launch has run, and the fixture does not own what these three point to.
  CInGameScreen* m_Screen = nullptr;
  const CSubUnitDefinition* m_Infantry = nullptr;
  const CSubUnitDefinition* m_Headquarters = nullptr;
};
} // namespace

TEST_F(BrigadeBuilderTest, WithoutAChoiceAcceptIsDisabledAndTheTotalsAreNothing)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  EXPECT_EQ(Builder().GetList()->GetItemCount(), 2) << "the sample country's land brigades: headquarters and infantry";
  EXPECT_EQ(FirstRow(), "hq_brigade") << "by priority at first";
  EXPECT_TRUE(Button("accept")->IsDisabledState());
  EXPECT_EQ(Text("ic_cost_value"), "0.00");
  EXPECT_EQ(Text("mp_cost_value"), "0.00");
  EXPECT_EQ(Text("build_time_value"), "0 " + Localised("DAYS"));
  // The production view, not the builder, is asked for the tooltip of a button in the builder's
  // window.
  const SToolTipText tip = Production().GetToolTip(Button("sort_off"));
  EXPECT_EQ(std::string(tip.title.GetCharPtr()), Localised("BUILD_OFF_DD_IRO"));
  EXPECT_EQ(std::string(tip.text.GetCharPtr()), Localised("BUILD_OFF_DD_DRO"));
  SClickAccess::Click(Button("cancel"));
  EXPECT_FALSE(Builder().IsOpen());
  EXPECT_TRUE(Production().GetMainWindow()->IsVisible()) << "the screen comes back";
}

TEST_F(BrigadeBuilderTest, TheOrdersTotalsFollowTheCountsIntoMonthsAfterAYearAndAcceptPostsOneOrderPerParallelCount)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  // Selecting alone is not enough for the checks: the totals and the state of accept are read
  // after Update.
  Builder().Select(m_Infantry);
  Builder().Update();
  EXPECT_FALSE(Button("accept")->IsDisabledState());
  const int32_t days = Player().GetBuildTime(m_Infantry, 0);
  ASSERT_GT(days, 0);
  // The largest serial count whose total stays within 365 days. With 100 days a brigade it is 3,
  // so 300 days show as days, and one more makes 400 days, shown as 400 / 30 = 13 months because
  // the division drops the remainder.
  const int32_t serial = 365 / days;
  // The count starts at 1, so serial - 1 steps reach serial.
  Step("serial_plus", serial - 1);
  Builder().Update();
  EXPECT_EQ(Text("build_time_value"), std::to_string(serial * days) + " " + Localised("DAYS"));
  Step("serial_plus", 1);
  Builder().Update();
  EXPECT_EQ(Text("build_time_value"), std::to_string((serial + 1) * days / 30) + " " + Localised("MONTHS"));
  // From serial + 1 down by serial - 1 leaves 2 whatever the build time is; the parallel count
  // goes from 1 to 3.
  Step("serial_minus", serial - 1);
  Step("parallell_plus", 2);
  Builder().Update();
  ASSERT_EQ(Builder().GetSerial(), 2);
  ASSERT_EQ(Builder().GetParallel(), 3);
  const CFixedPoint mp = Player().GetBuildCostMP(m_Infantry, false);
  // Manpower is due for all 2 x 3 = 6 brigades, while the industrial cost below counts only the 3
  // built side by side, since serial ones follow one another. Multiplying the raw value by a whole
  // number keeps the expected figure exact.
  EXPECT_EQ(Text("mp_cost_value"), CString(CFixedPoint::FromRaw(6 * mp.GetRaw()), 2).GetCharPtr());
  const CFixedPoint ic = Player().GetBuildCostIC(m_Infantry, 0, false);
  EXPECT_EQ(Text("ic_cost_value"), CString(CFixedPoint::FromRaw(3 * ic.GetRaw()), 2).GetCharPtr());

  // Too little manpower for the order disables accept from the next frame on.
  Player().SetManpower(CFixedPoint::FromRaw(6 * mp.GetRaw() - 1));
  Builder().Update();
  EXPECT_TRUE(Button("accept")->IsDisabledState());
  // Manpower equal to the need is enough: one raw unit less disabled accept above, so this pair of
  // values pins the exact limit.
  Player().SetManpower(CFixedPoint::FromRaw(6 * mp.GetRaw()));
  Builder().Update();
  ASSERT_FALSE(Button("accept")->IsDisabledState());

  // As reserves: the reserve costs and the reserve flag of every order.
  auto* reserves = dynamic_cast<CCheckBox*>(Window()->GetCheckBox("as_reserves"));
  ASSERT_NE(reserves, nullptr);
  reserves->SetSilently();
  Builder().Update();
  EXPECT_EQ(Text("mp_cost_value"),
            CString(CFixedPoint::FromRaw(6 * Player().GetBuildCostMP(m_Infantry, true).GetRaw()), 2).GetCharPtr());
  // Taken before accepting, because the country may already have constructions in its queue.
  const size_t queued = Player().GetConstructions().GetSize();
  SClickAccess::Click(Button("accept"));
  EXPECT_FALSE(Builder().IsOpen());
  // Accept closes the builder at once, but the orders are looked for only after a pass has carried
  // out the posted commands.
  Frame();
  ASSERT_EQ(Player().GetConstructions().GetSize(), queued + 3);
  int32_t index = 0;
  // The first queued entries are older constructions and are skipped; the check relies on new
  // orders joining at the end. Each of the three has the serial count 2 as its size and one
  // brigade.
  for (CConstruction* item : Player().GetConstructions())
    if (index++ >= static_cast<int32_t>(queued))
    {
      EXPECT_EQ(item->GetSize(), 2);
      ASSERT_NE(item->GetMilitary(), nullptr);
      EXPECT_EQ(item->GetMilitary()->GetBrigades().size(), 1u);
      EXPECT_TRUE(item->GetMilitary()->IsReserve());
    }
  EXPECT_TRUE(m_Screen->IsCountryViewOpen(1)) << "the screen comes back";
}

namespace
{
// Keeps the helpers of the plain fixture and adds clicks that travel through SDL's event queue to
// the button under the mouse.
class BrigadeBuilderGLTest : public SdlClickTest<BrigadeBuilderTest>
{
};
} // namespace

// The nineteen keys clicked through SDL's queue, each twice: the highest value first both times; equal values in the
// database's order.
TEST_F(BrigadeBuilderGLTest, EachSortKeyClickedTwiceListsTheHighestValueFirstBothTimes)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  struct SCase
  {
    const char* button;
    const char* first;
  };
  // hq_brigade comes before infantry_brigade in the database.
  constexpr SCase CASES[] = {
      {"sort_prio", "hq_brigade"},  {"sort_str", "infantry_brigade"}, {"sort_sa", "infantry_brigade"},
      {"sort_ha", "infantry_brigade"}, {"sort_org", "hq_brigade"},     {"sort_cw", "infantry_brigade"},
      {"sort_aa", "infantry_brigade"}, {"sort_def", "infantry_brigade"}, {"sort_tou", "infantry_brigade"},
      {"sort_speed", "hq_brigade"}, {"sort_sup", "infantry_brigade"}, {"sort_sc", "infantry_brigade"},
      {"sort_fc", "hq_brigade"},    {"sort_ic", "hq_brigade"},        {"sort_mp", "infantry_brigade"},
      {"sort_time", "hq_brigade"},  {"sort_sof", "hq_brigade"},       {"sort_ad", "hq_brigade"},
      {"sort_off", "infantry_brigade"},
  };
  for (const SCase& sorted : CASES)
  {
    SCOPED_TRACE(sorted.button);
    // The second click on the same key must not turn the order round.
    for (int click = 0; click < 2; ++click)
    {
      ASSERT_NO_FATAL_FAILURE(Click(Button(sorted.button)));
      // With only two brigades in the list, the first row settles the whole order.
      EXPECT_EQ(FirstRow(), sorted.first) << "click " << click + 1;
    }
  }
  ASSERT_EQ(Builder().GetList()->GetItemCount(), 2);
  // The last key clicked was sort_off, which puts infantry_brigade on top, so selecting row 0 must
  // choose the infantry.
  auto* first = dynamic_cast<CPossibleSingleBrigadeEntry*>(Builder().GetList()->GetItem(0));
  ASSERT_NE(first, nullptr);
  ASSERT_NO_FATAL_FAILURE(Click(first->GetWindow()->GetButton("select")));
  EXPECT_EQ(Builder().GetSelected(), m_Infantry);
  // The last click left the mouse on the row's button. It moves away, still inside the 1024 by 768
  // area compared, and a pass redraws the screen before the picture is read.
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/brigade_builder.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// A layout whose window lacks an element the builder needs (here a window type of another dialog): one error line
// names the window and the element, the builder stays closed, and a second try says nothing more.
TEST_F(BrigadeBuilderTest, ABuilderWhoseLayoutLacksAnElementSaysSoOnceAndStaysClosed)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CAirBuilder air(m_Screen, "brigade_picker", &Production());
  CBrigadeBuilder brigades(m_Screen, "brigade_picker", &Production());
  // The two builders are driven through std::function so that one loop serves both classes. The
  // lambdas hold references, so the builders are declared before the cases and outlive them.
  struct SCase
  {
    const char* builder;
    std::function<void()> show;
    std::function<bool()> open;
    std::string line;
  };
  const SCase cases[] = {
      {"air", [&] { air.Show(); }, [&] { return air.IsOpen(); },
       "The window brigade_picker lacks its element accept: the air wing builder does not open\n"},
      {"brigade", [&] { brigades.Show(); }, [&] { return brigades.IsOpen(); },
       "The window brigade_picker lacks its element accept: the brigade builder does not open\n"},
  };
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(test.builder);
    // Drops what the launch or the previous case logged, because the error lines are compared as a
    // whole list.
    m_Log.Clear();
    test.show();
    EXPECT_FALSE(test.open());
    // The second try must add no line: the list below holds exactly one.
    test.show();
    EXPECT_EQ(m_Log.Texts(LOG_ERROR), std::vector<std::string>{test.line});
  }
}
