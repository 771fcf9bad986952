// The air wing builder over the production screen on the sample world launched from the setup room: opened by
// "build_air_button", it lists the buildable air types, shows the chosen type's values and the order's totals,
// orders it with serial and parallel counts as "buildunit" commands, with a nuclear payload when switched on; a
// player orders wings through SDL's event queue.
#include "screens/airbuilder/airbuilder.h"

#include "commands/productioncommands.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "economy/construction.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/picturesprite.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "screens/airbuilder/possibleairentry.h"
#include "screens/country/productionview.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "text/localisedtext.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The text is looked up with the display grammar, so an expected value follows the loaded
// localisation instead of repeating its wording in the test.
std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetCharPtr(); }

// Launch must run before any other helper, because they start from m_Screen and m_Fighter. The
// accessors walk from the screen to the production view, its builder and its window anew on each
// call, so the tests need not keep pointers to them over a frame.
class AirBuilderTest : public InGameScreenTest
{
protected:
  // The fighter is checked with EXPECT, because gtest's ASSERT macros return without a value and
  // do not compile in a function that returns a reference.
  CInGameScreen& Launch()
  {
    CInGameScreen& screen = LaunchFromTheSetupRoom();
    m_Screen = &screen;
    m_Fighter = GetSubUnitDataBase()->GetSubUnit("fighter");
    EXPECT_NE(m_Fighter, nullptr);
    return screen;
  }
  // View 1 must be the production screen: a dynamic_cast to a reference throws std::bad_cast for
  // any other type instead of giving null.
  CProductionView& Production() const { return *dynamic_cast<CProductionView*>(m_Screen->GetCountryView(1)); }
  CAirBuilder& Builder() const { return *Production().GetAirBuilder(); }
  CFixedWindow* Window() const { return Builder().GetWindow(); }
  CButton* Button(const char* name) const { return Window()->GetButton(name); }
  // A failing ASSERT leaves only this function, so the tests wrap the call in
  // ASSERT_NO_FATAL_FAILURE; without that they would go on with a closed builder. One pass runs
  // after the screen is shown and another after the click, before the open state is read.
  void OpenBuilder()
  {
    m_Screen->ShowCountryView(1);
    Frame();
    SClickAccess::Click(Production().GetMainWindow()->GetButton("build_air_button"));
    Frame();
    ASSERT_TRUE(Builder().IsOpen());
  }
  // An instant text box is looked for first, then a plain one. A missing window or box gives a
  // bracketed text instead of a null access, and that text cannot be mistaken for the empty string
  // the tests expect from a box with nothing in it.
  static std::string TextOf(const CFixedWindow* window, const char* name)
  {
    if (window == nullptr)
      return "(no window)";
    if (const CInstantTextBox* box = window->GetInstantTextBox(name))
      return box->GetText().GetString();
    const CTextBox* plain = window->GetTextBox(name);
    return plain != nullptr ? plain->GetText().GetString() : "(none)";
  }
  std::string Text(const char* name) const { return TextOf(Window(), name); }
  std::string Panel(const char* name) const { return TextOf(Window()->GetWindow("selected_air_window"), name); }
  // The keys come back in row order, so a comparison checks the sorting as well as the content.
  // Rows that are not air entries are passed over.
  std::vector<std::string> Listed() const
  {
    std::vector<std::string> keys;
    CGuiListbox* list = Builder().GetList();
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* entry = dynamic_cast<CPossibleAirEntry*>(list->GetItem(index)))
        keys.emplace_back(entry->GetType().GetKey().GetCharPtr());
    return keys;
  }
  // Rows are matched by the address of the definition, not by its key, so the type has to be the
  // very object the row refers to. Null means that no row offers it.
  CPossibleAirEntry* EntryOf(const CSubUnitDefinition* type) const
  {
    CGuiListbox* list = Builder().GetList();
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* entry = dynamic_cast<CPossibleAirEntry*>(list->GetItem(index)); &entry->GetType() == type)
        return entry;
    return nullptr;
  }
  // Each step is a held notification followed by a release. A count that stands at one therefore
  // reads 3 after two steps; zero or fewer times does nothing.
  void Step(const char* button, int32_t times) const
  {
    for (int32_t step = 0; step < times; ++step)
    {
      SHoldAccess::Held(Button(button));
      SHoldAccess::Release(Button(button));
    }
  }
  // A failed pass is recorded as a fatal failure but ends only this helper; the calling test
  // carries on unless it checks for that.
  void Frame() { ASSERT_TRUE(m_Application->RunPass()); }
  // The last item of the player's queue.
  CConstruction* LastQueued() const
  {
    // It stays null for an empty queue, so the tests assert the queue's size before they use the
    // result.
    CConstruction* last = nullptr;
    for (CConstruction* item : Player().GetConstructions())
      last = item;
    return last;
  }

  // The step buttons' held and released notifications, as the GUI raises them while a button is down.
  struct SHoldAccess : CButton
  {
    static void Held(CButton* button)
    {
      // Access to a protected member is checked against the class named in the expression. Taking
      // the address through SHoldAccess is therefore allowed, and the resulting pointer to a
      // CButton member can be called on any button, not only on an SHoldAccess.
      void (CButton::*notify)() = &SHoldAccess::NotifyHeld;
      (button->*notify)();
    }
    static void Release(CButton* button)
    {
      void (CButton::*notify)() = &SHoldAccess::NotifyRelease;
      (button->*notify)();
    }
  };

  // Set by Launch and not owned here; it doubles as the identity by which rows and the builder's
  // choice are compared.
  const CSubUnitDefinition* m_Fighter = nullptr;
};
} // namespace

// Opening chooses nothing, so the panel carries the prompt, the four totals are empty and both
// accept and the payload switch are disabled. The rows already show their values, as those do not
// depend on a choice.
TEST_F(AirBuilderTest, TheAirButtonListsTheBuildableAirTypesByPriorityAndAsksForAChoice)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  EXPECT_TRUE(m_Screen->IsCountryViewOpen(1)) << "the screen counts as shown while its builder is";
  EXPECT_FALSE(Production().GetMainWindow()->GetListbox("build_queue")->IsVisible());
  // Components (the rocket, the missile complexes) and the land and naval types never show; the two fighters'
  // equal priorities keep the database's order.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"cag_fighter", "fighter"}));
  EXPECT_EQ(Panel("select_unit_text"), "\xA7" "H" + Localised("PROD_SELECT_UNIT"));
  const CIcon* photo = Builder().GetWindow()->GetWindow("selected_air_window")->GetIcon("selected_plane_photo");
  const auto* picture = dynamic_cast<const CPictureSprite*>(photo->GetDrawnObject());
  ASSERT_NE(picture, nullptr) << "the prompt's picture";
  EXPECT_EQ(std::string(picture->GetFileName().GetString()), "gfx/models/select_air_unit.dds");
  EXPECT_TRUE(Button("accept")->IsDisabledState());
  EXPECT_TRUE(Button("nuke_payload")->IsDisabledState());
  for (const char* total : {"unit_money_cost", "ic_cost_value", "mp_cost_value", "build_time_value"})
    EXPECT_EQ(Text(total), "") << total;
  // The entry's values are the type's as the country builds it.
  const CPossibleAirEntry* fighter = EntryOf(m_Fighter);
  ASSERT_NE(fighter, nullptr);
  // The literal is split because a hex escape takes in every hex digit after it: written in one
  // piece, the F would become part of the number.
  EXPECT_EQ(TextOf(fighter->GetWindow(), "name"), "\xA7" "F" + std::string(m_Fighter->GetName().GetCharPtr()));
  EXPECT_EQ(TextOf(fighter->GetWindow(), "air_a"), "\xA7" "Y" "7");
  EXPECT_EQ(TextOf(fighter->GetWindow(), "range"), "\xA7" "F" "700");
  EXPECT_EQ(TextOf(fighter->GetWindow(), "money_cost"), "\xA7" "I" "3.0");
  EXPECT_EQ(fighter->GetPhoto().GetString(), std::string("gfx/models/small/no_air_image.dds"))
      << "no small photo of the country's or its culture's";
  // A tooltip of the builder's is answered while it is shown; the same name in a row and in the dialog alike.
  const SToolTipText tip = Production().GetToolTip(fighter->GetWindow()->GetInstantTextBox("range"));
  EXPECT_EQ(std::string(tip.title.GetCharPtr()), Localised("BUILD_RANGE_IRO"));
  EXPECT_EQ(std::string(tip.text.GetCharPtr()), Localised("BUILD_RANGE_DRO"));
  SClickAccess::Click(Button("cancel"));
  EXPECT_FALSE(Builder().IsOpen());
  EXPECT_TRUE(Production().GetMainWindow()->IsVisible()) << "the screen comes back";
}

// The parallel count becomes separate orders and the serial count the size of each: 3 and 2 give
// three queue items of size 2, six wings in all. The IC total grows with the parallel count only
// (3 times), the time with the serial count only (2 times) and the manpower with both (6 times).
TEST_F(AirBuilderTest, ParallelThreeSerialTwoPostsThreeOrdersOfTwoWingsThatTheQueueShows)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  SClickAccess::Click(EntryOf(m_Fighter)->GetWindow()->GetButton("select"));
  // No frame runs here, so Update is called directly to bring the panel and the totals up to date
  // before they are read.
  Builder().Update();
  ASSERT_EQ(Builder().GetSelected(), m_Fighter);
  EXPECT_EQ(Panel("select_unit_text"), "");
  EXPECT_EQ(Panel("air_attack"), "7");
  EXPECT_EQ(Panel("sea_defence"), "3") << "the surface defence";
  EXPECT_FALSE(Button("accept")->IsDisabledState());
  // Taken while both counts are still one. The IC text is compared with the cost of a single wing
  // below; the other two only help to read a failure.
  const std::string oneIC = Text("ic_cost_value");
  const std::string oneMP = Text("mp_cost_value");
  const std::string oneTime = Text("build_time_value");
  Step("parallell_plus", 2);
  Step("serial_plus", 1);
  Builder().Update();
  EXPECT_EQ(Text("paralell_value"), "3");
  EXPECT_EQ(Text("serial_value"), "2");
  const CCountry& country = Player();
  const CFixedPoint ic = country.GetBuildCostIC(m_Fighter, 0, false);
  const CFixedPoint mp = country.GetBuildCostMP(m_Fighter, false);
  const int32_t days = country.GetBuildTime(m_Fighter, 0);
  EXPECT_EQ(oneIC, FormatFixedPoint(ic, 2).GetCharPtr());
  // The raw integers are multiplied, so no rounding of a fixed-point product enters the expected
  // text.
  EXPECT_EQ(Text("ic_cost_value"), FormatFixedPoint(CFixedPoint::FromRaw(3 * ic.GetRaw()), 2).GetCharPtr());
  EXPECT_EQ(Text("mp_cost_value"), CString(CFixedPoint::FromRaw(6 * mp.GetRaw()), 2).GetCharPtr()) << oneMP;
  EXPECT_EQ(Text("build_time_value"), std::to_string(2 * days) + " " + Localised("DAYS_SMALL")) << oneTime;

  // The sample country may already be building something, so the checks below count from this size
  // and not from zero.
  const size_t queued = Player().GetConstructions().GetSize();
  SClickAccess::Click(Button("accept"));
  EXPECT_FALSE(Builder().IsOpen());
  Frame();
  ASSERT_EQ(Player().GetConstructions().GetSize(), queued + 3);
  int32_t index = 0;
  // The index passes over the items that were queued before, so only the three new ones are
  // checked; this relies on new orders joining at the end.
  for (CConstruction* item : Player().GetConstructions())
    if (index++ >= static_cast<int32_t>(queued))
    {
      EXPECT_EQ(item->GetSize(), 2);
      ASSERT_NE(item->GetMilitary(), nullptr);
      ASSERT_EQ(item->GetMilitary()->GetBrigades().size(), 1u);
    }
  EXPECT_TRUE(m_Screen->IsCountryViewOpen(1)) << "the screen comes back";
  Frame();
  EXPECT_EQ(Production().GetQueueList()->GetItemCount(), static_cast<int32_t>(queued) + 3) << "the queue shows them";
  EXPECT_EQ(Builder().GetSelected(), m_Fighter) << "the choice stays for the next opening";
}

TEST_F(AirBuilderTest, TheBuildTimeGoesIntoMonthsAfterAYearAndTooLittleManpowerDisablesAcceptFromTheNextFrame)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  Builder().Select(m_Fighter);
  Builder().Update();
  const int32_t days = Player().GetBuildTime(m_Fighter, 0);
  ASSERT_GT(days, 0);
  // The first serial count past a year.
  const int32_t serial = 365 / days + 1;
  // The count starts at one, so serial - 2 steps reach serial - 1, the last count within 365 days.
  // With 90 days a wing, serial is 365 / 90 + 1 = 5: four wings show 360 days, and the fifth makes
  // 450, shown as 450 / 30 = 15 months.
  Step("serial_plus", serial - 2);
  Builder().Update();
  EXPECT_EQ(Text("build_time_value"), std::to_string((serial - 1) * days) + " " + Localised("DAYS_SMALL"));
  Step("serial_plus", 1);
  Builder().Update();
  EXPECT_EQ(Text("build_time_value"), std::to_string(serial * days / 30) + " " + Localised("MONTHS_SMALL"));

  const CFixedPoint order = Player().GetBuildCostMP(m_Fighter, false);
  // One raw unit short is the smallest possible lack. With a raw cost of 1000 and five wings, 4999
  // disables accept and 5000, set below, is just enough. The product is taken in 64 bits so that
  // it cannot overflow 32.
  Player().SetManpower(CFixedPoint::FromRaw(int64_t{order.GetRaw()} * serial - 1));
  Builder().Update();
  EXPECT_TRUE(Button("accept")->IsDisabledState()) << "the order needs more than the country has";
  Player().SetManpower(CFixedPoint::FromRaw(int64_t{order.GetRaw()} * serial));
  Builder().Update();
  EXPECT_FALSE(Button("accept")->IsDisabledState());
}

TEST_F(AirBuilderTest, AClickOnThePayloadSwitchFlipsItOnceAndAnOrderCarriesIt)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenBuilder());
  Builder().Select(m_Fighter);
  Builder().Update();
  EXPECT_TRUE(Button("nuke_payload")->IsDisabledState()) << "the fighter carries no nuclear payload";
  EXPECT_FALSE(Builder().HasPayload());
  // A switch set before stays set and goes with the order, whatever type is chosen.
  Builder().TogglePayload();
  EXPECT_TRUE(Builder().HasPayload());
  // Off and on again: two more calls end where the first one did, which shows that each call flips
  // the switch exactly once.
  Builder().TogglePayload();
  Builder().TogglePayload();
  ASSERT_TRUE(Builder().HasPayload());
  const size_t queued = Player().GetConstructions().GetSize();
  SClickAccess::Click(Button("accept"));
  Frame();
  ASSERT_EQ(Player().GetConstructions().GetSize(), queued + 1);
  ASSERT_NE(LastQueued()->GetMilitary(), nullptr);
  EXPECT_TRUE(LastQueued()->GetMilitary()->IsNuclear());
}

namespace
{
// The same fixture with real mouse clicks added, so Launch and the accessors serve here too.
class AirBuilderGLTest : public SdlClickTest<AirBuilderTest>
{
};
} // namespace

TEST_F(AirBuilderGLTest, APlayerOpensTheAirBuilderChoosesTheFighterAndOrdersIt)
{
  CInGameScreen& screen = Launch();
  ASSERT_NO_FATAL_FAILURE(Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_prod")));
  ASSERT_TRUE(screen.IsCountryViewOpen(1));
  ASSERT_NO_FATAL_FAILURE(Click(Production().GetMainWindow()->GetButton("build_air_button")));
  ASSERT_TRUE(Builder().IsOpen());
  ASSERT_NO_FATAL_FAILURE(Click(EntryOf(m_Fighter)->GetWindow()->GetButton("select")));
  ASSERT_EQ(Builder().GetSelected(), m_Fighter);
  ASSERT_NO_FATAL_FAILURE(Click(Button("serial_plus")));
  // The pointer is moved to a fixed place and a pass drawn, so the picture does not depend on
  // where the last click left it. The picture has to be taken before accept, which closes the
  // builder.
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(Builder().GetSerial(), 2);
  ExpectGoldenImage("screens/air_builder.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  const size_t queued = Player().GetConstructions().GetSize();
  ASSERT_NO_FATAL_FAILURE(Click(Button("accept")));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(Player().GetConstructions().GetSize(), queued + 1);
  // The parallel count was left at one, so there is a single new item, and the serial count of 2
  // is its size.
  EXPECT_EQ(LastQueued()->GetSize(), 2);
}
