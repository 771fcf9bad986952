// The division designer over the production screen on the sample world launched from the setup room: opened by
// "build_division_button", it sums the chosen brigades, enables "accept" for a valid division, orders it with
// serial and parallel counts as "buildunit" commands, steps its counts at the held buttons' pace, and stores a
// loaded template by command; a player composes and stores a template through SDL's event queue.
#include "screens/divisiondesigner/divisiondesigner.h"

#include "country/country.h"
#include "country/divisiontemplate.h"
#include "economy/construction.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/picturesprite.h"
#include "gui/textbox.h"
#include "screens/country/productionview.h"
#include "screens/divisiondesigner/brigadepicker.h"
#include "screens/divisiondesigner/selectedbrigadeentry.h"
#include "screens/divisiondesigner/templatewindow.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "support/scriptedclock.h"
#include "text/localisedtext.h"
#include "types/graphicalculturetype.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The step buttons' held and released notifications, as the GUI raises them while a button is down.
struct SHoldAccess : CButton
{
  // The member pointer is formed through SHoldAccess, because C++ lets a derived class name an
  // inherited protected member only through itself. The button passed in is a plain CButton and is
  // never cast to SHoldAccess.
  static void Held(CButton* button)
  {
    // The pointer's type stays void (CButton::*)(), since the member is inherited from CButton.
    // That is why it can be called on any CButton, and a virtual override would still be reached
    // through it.
    void (CButton::*notify)() = &SHoldAccess::NotifyHeld;
    (button->*notify)();
  }
  static void Release(CButton* button)
  {
    void (CButton::*notify)() = &SHoldAccess::NotifyRelease;
    (button->*notify)();
  }
};

// Expected texts are looked up by key with the display grammar, so the checks follow whatever the
// loaded text tables hold rather than wording fixed in the tests.
std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetCharPtr(); }

// Launch has to run first in every test: it sets m_Screen, and the accessors below all reach the
// production view and its designer through that pointer. They look the objects up afresh on each
// call and keep nothing.
class DivisionDesignerTest : public InGameScreenTest
{
protected:
  // The checks here are EXPECT and not ASSERT because the method returns a reference, and a fatal
  // assertion needs a function that returns void. A missing brigade type is therefore reported
  // while the test goes on.
  CInGameScreen& Launch()
  {
    CInGameScreen& screen = LaunchFromTheSetupRoom();
    m_Screen = &screen;
    m_Infantry = GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
    m_Headquarters = GetSubUnitDataBase()->GetSubUnit("hq_brigade");
    EXPECT_NE(m_Infantry, nullptr);
    EXPECT_NE(m_Headquarters, nullptr);
    return screen;
  }
  CProductionView& Production() const { return *dynamic_cast<CProductionView*>(m_Screen->GetCountryView(1)); }
  CDivisionDesigner& Designer() const { return *Production().GetDivisionDesigner(); }
  CFixedWindow* Window() const { return Designer().GetWindow(); }
  CButton* Button(const char* name) const { return Window()->GetButton(name); }
  // The production screen, then its division button.
  void OpenDesigner()
  {
    // A pass runs after each step so that the view is up before its button is clicked and the
    // designer has had a frame before it is checked. A fatal failure leaves only this helper,
    // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    m_Screen->ShowCountryView(1);
    Frame();
    SClickAccess::Click(Production().GetMainWindow()->GetButton("build_division_button"));
    Frame();
    ASSERT_TRUE(Designer().IsOpen());
  }
  // A name may belong to either kind of text box, so the instant ones are tried first and the
  // plain ones after. "(none)" tells a missing element apart from one whose text is empty, which
  // some tests expect.
  std::string Text(const char* name) const
  {
    if (const CInstantTextBox* box = Window()->GetInstantTextBox(name))
      return box->GetText().GetString();
    const CTextBox* plain = Window()->GetTextBox(name);
    return plain != nullptr ? plain->GetText().GetString() : "(none)";
  }
  // With a name this reads an icon's picture frame; the overload below without arguments runs one
  // pass of the application instead.
  int32_t Frame(const char* icon) const { return Window()->GetIcon(icon)->GetFrame(); }
  void Frame() { ASSERT_TRUE(m_Application->RunPass()); }
  // A template of the player's country given brigades, as a definition file gives them.
  void GiveTemplate(size_t index, const std::vector<const CSubUnitDefinition*>& brigades) const
  {
    // The replacement is built under the name the slot already has, so copying it over cannot
    // rename the template. A type listed twice is added twice, as {infantry, infantry} gives two
    // brigades.
    CDivisionTemplate& division = *Player().GetSavedTemplates()[index];
    CDivisionTemplate filled(division.GetName());
    // AddSubUnit takes a pointer to a non-const type, while the tests hold the database's types as
    // const; the cast only bridges the two.
    for (const CSubUnitDefinition* type : brigades)
      filled.AddSubUnit(const_cast<CSubUnitDefinition*>(type));
    division.CopyFrom(filled);
  }
  // Builds a brigade type outside the database from definition text. The caller owns it and the
  // designer's selection holds bare pointers, so the type has to outlive its stay in the
  // selection.
  static std::unique_ptr<CSubUnitDefinition> Scratch(const char* key, const std::string& text)
  {
    auto type = std::make_unique<CSubUnitDefinition>(key, 0);
    type->ReadFile(*MakeReader(text));
    return type;
  }

  // Set by Launch from the sub-unit database and null until then. Tests compare types by address,
  // so these must be the same objects that the designer and the templates refer to.
  const CSubUnitDefinition* m_Infantry = nullptr;
  const CSubUnitDefinition* m_Headquarters = nullptr;
};
} // namespace

TEST_F(DivisionDesignerTest, TheDivisionButtonShowsTheDesignerInPlaceOfTheQueueAndTheCloseButtonTakesItAway)
{
  CInGameScreen& screen = Launch();
  ASSERT_NO_FATAL_FAILURE(OpenDesigner());
  EXPECT_TRUE(screen.IsCountryViewOpen(1)) << "the screen counts as shown while its designer is";
  EXPECT_FALSE(Production().GetMainWindow()->GetListbox("build_queue")->IsVisible());
  EXPECT_TRUE(Designer().GetTemplateWindow()->IsOpen()) << "the template window comes first";
  EXPECT_FALSE(Designer().GetPicker()->IsOpen());
  EXPECT_EQ(Text("select_unit_text"), "\xA7" "H" + Localised("PROD_SELECT_UNIT"));
  EXPECT_TRUE(Button("apply")->IsDisabledState()) << "no template loaded";
  // A tooltip of the designer's is answered while it is shown, even for an element of the production window.
  EXPECT_EQ(Production().GetToolTip(Window()->GetIcon("total_cw")).title.GetString(), Localised("BUILD_CW_IRO"));

  // The template window and the picker take turns: this button closes the first and opens the
  // second, and the prompt to select a unit goes blank.
  SClickAccess::Click(Designer().GetTemplateWindow()->GetWindow()->GetButton("custom_unit_button"));
  EXPECT_TRUE(Designer().GetPicker()->IsOpen());
  EXPECT_FALSE(Designer().GetTemplateWindow()->IsOpen());
  EXPECT_EQ(Text("select_unit_text"), "");

  // Closing the production screen takes the designer and its picker along. "cancel", checked
  // further down, closes the designer alone and leaves the screen open with its queue visible
  // again.
  SClickAccess::Click(Production().GetMainWindow()->GetButton("close_button"));
  EXPECT_FALSE(screen.IsAnyCountryViewOpen());
  EXPECT_FALSE(Designer().IsOpen());
  EXPECT_FALSE(Designer().GetPicker()->IsOpen());
  // Opened again from the screen, the designer shows what it showed; "cancel" brings the screen back.
  ASSERT_NO_FATAL_FAILURE(OpenDesigner());
  SClickAccess::Click(Button("cancel"));
  Frame();
  EXPECT_FALSE(Designer().IsOpen());
  EXPECT_TRUE(screen.IsCountryViewOpen(1));
  EXPECT_TRUE(Production().GetMainWindow()->GetListbox("build_queue")->IsVisible());
}

TEST_F(DivisionDesignerTest, AcceptIsEnabledOnlyForAValidDivisionOfNonNegativeWidthAndExplainsWhyNot)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenDesigner());
  // The -3 has to outweigh the width of the one infantry brigade beside it, or the sum would not
  // fall below 0 and the last case would test nothing.
  const auto negative = Scratch("test_negative", "type = land max_strength = 1 combat_width = -3 build_time = 10");
  const int32_t allowed = Player().GetMaxBrigadesPerDivision();
  // The two-brigade cases must fit below the limit, and the filling loop at the end needs room for
  // at least one more.
  ASSERT_GE(allowed, 3) << "the sample's division holds three brigades or more";
  struct SCase
  {
    const char* name;
    std::vector<const CSubUnitDefinition*> brigades;
    bool enabled;
    const char* title;
    const char* text;
  };
  // The last case has two brigades, as the valid one does, so only its width can be what disables
  // "accept". An empty title or text means that the tooltip must be empty there, not that the
  // check is skipped.
  const SCase cases[] = {
      {"one brigade", {m_Infantry}, false, "INVALID_DIV_SETUP", ""},
      {"two buildable brigades", {m_Infantry, m_Infantry}, true, "", ""},
      {"a width below 0", {m_Infantry, negative.get()}, false, "BUILD_DENIED_CW_IRO", "BUILD_DENIED_CW_DRO"},
  };
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(test.name);
    // The designer keeps its selection from one case to the next, so it is emptied first. Each
    // call takes out a single brigade, and the front is read anew each time because the list has
    // shifted.
    while (!Designer().GetSelection().empty())
      Designer().RemoveBrigade(Designer().GetSelection().front());
    for (const CSubUnitDefinition* type : test.brigades)
      Designer().AddBrigade(type);
    // Button states and value texts are brought up to date here; adding brigades is not relied on
    // to do it.
    Designer().Update();
    EXPECT_EQ(!Button("accept")->IsDisabledState(), test.enabled);
    const SToolTipText tip = Designer().GetToolTip(Button("accept"));
    EXPECT_EQ(tip.title.GetString(), *test.title != 0 ? Localised(test.title) : std::string());
    EXPECT_EQ(tip.text.GetString(), *test.text != 0 ? Localised(test.text) : std::string());
    // The expectation comes from the summed figures, not from the table, so the colour prefix and
    // the icon frame are checked in every case. rfind with position 0 is a starts-with test: it
    // looks nowhere but at the start of the text.
    const bool negativeWidth = Designer().GetFigures().combatWidth.GetRaw() < 0;
    EXPECT_EQ(Text("cw_value").rfind("\xA7" "R", 0) == 0, negativeWidth);
    EXPECT_EQ(Frame("total_cw"), negativeWidth ? 2 : 1);
  }
  // At the allowed count a further brigade changes nothing; a loaded template keeps all of its brigades.
  while (static_cast<int32_t>(Designer().GetSelection().size()) < allowed)
    Designer().AddBrigade(m_Infantry);
  // This call is made with the selection already full, and it has to be ignored without an error.
  Designer().AddBrigade(m_Infantry);
  EXPECT_EQ(static_cast<int32_t>(Designer().GetSelection().size()), allowed);
  EXPECT_EQ(Text("size_value"), std::to_string(allowed));
  // One brigade more than the limit: if 5 were allowed, the template would hold 6. Loading does
  // not go through the limit that AddBrigade keeps, so all of them arrive, "accept" goes off and
  // "apply" stays on.
  std::vector<const CSubUnitDefinition*> over(static_cast<size_t>(allowed + 1), m_Infantry);
  GiveTemplate(0, over);
  Designer().LoadTemplate(0);
  Designer().Update();
  EXPECT_EQ(Designer().GetSelection().size(), over.size());
  EXPECT_TRUE(Button("accept")->IsDisabledState());
  EXPECT_FALSE(Button("apply")->IsDisabledState()) << "apply stores them still";
}

TEST_F(DivisionDesignerTest, BrigadesGoInByPriorityAndTheRowsFollowTheSelection)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenDesigner());
  // The expected order rests on this. Adding infantry, headquarters, infantry gives [I], then [H,
  // I], then [H, I, I]: the headquarters moves ahead of the infantry although it was added later.
  ASSERT_GT(m_Headquarters->GetPriority(), m_Infantry->GetPriority());
  Designer().AddBrigade(m_Infantry);
  Designer().AddBrigade(m_Headquarters);
  Designer().AddBrigade(m_Infantry);
  const std::vector<const CSubUnitDefinition*> expected{m_Headquarters, m_Infantry, m_Infantry};
  EXPECT_EQ(Designer().GetSelection(), expected);
  CGuiListbox* rows = Window()->GetListbox("brigade_queue");
  ASSERT_EQ(rows->GetItemCount(), 3);
  // The second infantry row's cancel takes the first infantry out; the list follows at the next update.
  auto* row = dynamic_cast<CSelectedBrigadeEntry*>(rows->GetItem(2));
  ASSERT_NE(row, nullptr);
  // The list holds headquarters, infantry, infantry at rows 0 to 2, so this is the last row. Since
  // both infantry entries point to the same type, what remains is headquarters and one infantry
  // whichever of them is removed.
  SClickAccess::Click(row->GetWindow()->GetButton("cancel"));
  Designer().Update();
  EXPECT_EQ(Designer().GetSelection(), (std::vector<const CSubUnitDefinition*>{m_Headquarters, m_Infantry}));
  EXPECT_EQ(rows->GetItemCount(), 2);
  EXPECT_EQ(Text("size_value"), "2");
}

TEST_F(DivisionDesignerTest, TheBuildTimeGoesIntoMonthsFromAYearAndAcceptPostsOneOrderPerParallelCopy)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenDesigner());
  Designer().AddBrigade(m_Infantry);
  Designer().AddBrigade(m_Headquarters);
  // Brigades of a division are built side by side, so its time is the longest of theirs and not
  // the sum. The serial count then multiplies it.
  ASSERT_EQ(Designer().GetFigures().days, 120) << "the headquarters brigade takes longest, 120 days";
  struct STime
  {
    int32_t serial;
    std::string text;
  };
  // 3 x 120 = 360 days is still short of a year and is shown in days; 4 x 120 = 480 days is shown
  // as 16 months, which makes a month 30 days. The cases must rise, because the loop below only
  // steps upwards.
  for (const STime& test : {STime{3, "360 " + Localised("DAYS_SMALL")}, STime{4, "16 " + Localised("MONTHS_SMALL")}})
  {
    while (Designer().GetSerial() < test.serial)
    {
      // One held notification followed by a release is exactly one step. Without the release the
      // next notification would count as the same hold and wait for the repeat delay, so the loop
      // would depend on real time.
      SHoldAccess::Held(Button("serial_plus"));
      SHoldAccess::Release(Button("serial_plus"));
    }
    EXPECT_EQ(Text("build_time_value"), test.text) << test.serial;
  }
  // The parallel count starts at 1, so two steps bring it to 3.
  for (int32_t copy = 1; copy < 3; ++copy)
  {
    SHoldAccess::Held(Button("parallell_plus"));
    SHoldAccess::Release(Button("parallell_plus"));
  }
  Designer().Update();
  // The literal is split after \xA7 because a hexadecimal escape takes in every hex digit that
  // follows: "\xA7F3" would be read as one escape instead of a byte followed by "F3".
  EXPECT_EQ(Text("paralell_value"), "\xA7" "F3");
  EXPECT_EQ(Text("serial_value"), "\xA7" "F4");
  // The country may already have constructions in its queue, so the new orders are counted from
  // this size on.
  const size_t queued = Player().GetConstructions().GetSize();
  // The designer closes within the click, but the orders are posted as commands and reach the
  // country only in the pass that follows. Checking the queue before Frame would find the old
  // size.
  SClickAccess::Click(Button("accept"));
  EXPECT_FALSE(Designer().IsOpen());
  Frame();
  ASSERT_EQ(Player().GetConstructions().GetSize(), queued + 3);
  int32_t index = 0;
  // Items before the old size were there already and are skipped. Each of the three new ones is a
  // parallel order of 4 divisions in series, and each division has the two chosen brigades.
  for (CConstruction* item : Player().GetConstructions())
    if (index++ >= static_cast<int32_t>(queued))
    {
      EXPECT_EQ(item->GetSize(), 4);
      ASSERT_NE(item->GetMilitary(), nullptr);
      EXPECT_EQ(item->GetMilitary()->GetBrigades().size(), 2u);
    }
  EXPECT_EQ(Designer().GetSelection().size(), 2u) << "the selection stays after ordering";
  EXPECT_TRUE(m_Screen->IsCountryViewOpen(1)) << "the screen comes back";
}

TEST_F(DivisionDesignerTest, TheStepButtonsStopAtTheirLimits)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenDesigner());
  Designer().Update();
  // Both counts start at their lowest value, 1, so the minus buttons are off from the beginning.
  // The element names are looked up as written, with "parallell_plus" and "parallel_minus" spelt
  // differently.
  EXPECT_TRUE(Button("parallel_minus")->IsDisabledState());
  EXPECT_TRUE(Button("serial_minus")->IsDisabledState());
  EXPECT_FALSE(Button("parallell_plus")->IsDisabledState());
  // The count is stepped up to the limit itself; only there does the plus button go off, while
  // minus is on again.
  while (Designer().GetParallel() < CDivisionDesigner::MAX_COUNT)
  {
    SHoldAccess::Held(Button("parallell_plus"));
    SHoldAccess::Release(Button("parallell_plus"));
  }
  Designer().Update();
  EXPECT_TRUE(Button("parallell_plus")->IsDisabledState());
  EXPECT_FALSE(Button("parallel_minus")->IsDisabledState());
}

TEST_F(DivisionDesignerTest, AHeldStepButtonStepsAtOnceThenAfterTheLongDelayThenAtTheShortOne)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenDesigner());
  double now = 0.0;
  // The clock reads the time through the pointer, so assigning to now moves time forward without
  // waiting.
  Designer().SetRepeatTimer(std::make_unique<ScriptedClock>(&now));
  CButton* plus = Button("serial_plus");
  // The held notification comes every frame; the time of each, and the serial count after it.
  struct SHeld
  {
    double at;
    int32_t serial;
  };
  // The first notification steps at once, from 1 to 2. At 0.3 nothing happens and at 0.31 the long
  // delay is over. After that the wait is counted from the last step: 0.4 is 0.09 later and too
  // soon, 0.42 is 0.11 later and steps, and likewise 0.5 and 0.53 after 0.42.
  const SHeld frames[] = {{0.0, 2}, {0.2, 2}, {0.3, 2}, {0.31, 3}, {0.4, 3}, {0.42, 4}, {0.5, 4}, {0.53, 5}};
  for (const SHeld& frame : frames)
  {
    now = frame.at;
    SHoldAccess::Held(plus);
    EXPECT_EQ(Designer().GetSerial(), frame.serial) << frame.at;
  }
  // Let go and held again: a step at once, then the long delay again.
  SHoldAccess::Release(plus);
  // Only 0.07 has passed since the last step, less than even the short delay, so this step shows
  // that the release started a new hold.
  now = 0.6;
  SHoldAccess::Held(plus);
  EXPECT_EQ(Designer().GetSerial(), 6);
  // 0.15 after that step the short delay would be over but the long one is not. An unchanged count
  // proves that the long delay applies again.
  now = 0.75;
  SHoldAccess::Held(plus);
  EXPECT_EQ(Designer().GetSerial(), 6);
}

TEST_F(DivisionDesignerTest, TheSoftnessFrameMarksAnAverageFromAThirdToTwoThirds)
{
  Launch();
  ASSERT_NO_FATAL_FAILURE(OpenDesigner());
  struct SSoftness
  {
    const char* softness;
    int32_t frame;
  };
  // Both ends of the range count as inside: 0.330 and 0.670 give frame 2, while a thousandth
  // beyond on either side gives frame 1.
  for (const SSoftness& test : {SSoftness{"0.330", 2}, SSoftness{"0.670", 2}, SSoftness{"0.329", 1},
                                SSoftness{"0.671", 1}})
  {
    SCOPED_TRACE(test.softness);
    const auto type = Scratch("test_soft", std::string("type = land max_strength = 1 softness = ") + test.softness);
    // Two brigades of the same type make a selection of more than one whose average is still the
    // softness under test, as (0.329 + 0.329) / 2 = 0.329.
    Designer().AddBrigade(type.get());
    Designer().AddBrigade(type.get());
    Designer().Update();
    EXPECT_EQ(Frame("total_sof"), test.frame);
    // Both copies must be out before the end of the loop body, where the type is destroyed;
    // otherwise the selection would keep pointers to it into the next round.
    Designer().RemoveBrigade(type.get());
    Designer().RemoveBrigade(type.get());
    Designer().Update();
  }
}

TEST_F(DivisionDesignerTest, ALoadedTemplateIsStoredByCommandAndTheCountryChangesOnlyWhenItRuns)
{
  Launch();
  // Slot 0 is left without brigades on purpose: the loaded template then has index 1, which shows
  // that the index is the template's slot and not its row in the list.
  GiveTemplate(1, {m_Infantry, m_Infantry});
  ASSERT_NO_FATAL_FAILURE(OpenDesigner());
  CTemplateWindow& templates = *Designer().GetTemplateWindow();
  EXPECT_EQ(templates.FindItem(0), nullptr) << "a template without brigades is not listed";
  CTemplateItem* item = templates.FindItem(1);
  ASSERT_NE(item, nullptr);
  SClickAccess::Click(item->GetWindow()->GetButton("select"));
  EXPECT_EQ(Designer().GetTemplateIndex(), 1);
  EXPECT_FALSE(Button("apply")->IsDisabledState());
  SClickAccess::Click(templates.GetWindow()->GetButton("custom_unit_button"));
  CGuiListbox* picker = Designer().GetPicker()->GetList();
  ASSERT_NE(picker, nullptr);
  CPossibleBrigadeEntry* headquarters = nullptr;
  // The row is found by the address of its type, so the test does not depend on how the picker is
  // sorted.
  for (int32_t index = 0; index < picker->GetItemCount(); ++index)
    if (auto* entry = dynamic_cast<CPossibleBrigadeEntry*>(picker->GetItem(index)); &entry->GetType() == m_Headquarters)
      headquarters = entry;
  ASSERT_NE(headquarters, nullptr) << "the headquarters brigade is buildable and available";
  SClickAccess::Click(headquarters->GetWindow()->GetButton("select"));
  EXPECT_TRUE(Designer().GetPicker()->IsOpen()) << "the picker stays open for more";

  // The name is copied before the command runs, to show that storing the brigades leaves it as it
  // was.
  const CString name = Player().GetSavedTemplates()[1]->GetName();
  SClickAccess::Click(Button("apply"));
  // "apply" has closed the picker and posted its command, but the country still has the two
  // infantry brigades. After the pass there are three, with the headquarters in front by its
  // priority.
  EXPECT_EQ(Player().GetSavedTemplates()[1]->GetSubUnits().size(), 2u) << "not before the command runs";
  EXPECT_FALSE(Designer().GetPicker()->IsOpen());
  Frame();
  const std::vector<CSubUnitDefinition*>& stored = Player().GetSavedTemplates()[1]->GetSubUnits();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0], m_Headquarters);
  EXPECT_EQ(Player().GetSavedTemplates()[1]->GetName(), name);
  // The saved game holds it.
  const CCountryTag player = m_Screen->GetPlayerTag();
  // The tag is taken beforehand and the country is looked up through it afterwards, because
  // loading may replace the objects that earlier references point to.
  LoadTheGameAsSaved();
  EXPECT_EQ(player.GetCountry()->GetSavedTemplates()[1]->GetSubUnits().size(), 3u);
}

// A template's item sums its brigades as the country builds them (organisation and softness averaged, the slowest
// speed, the longest time) and explains each value column in one line.
TEST_F(DivisionDesignerTest, ATemplateItemShowsItsBrigadesSummedAndExplainsEachValue)
{
  Launch();
  GiveTemplate(0, {m_Infantry, m_Headquarters, m_Infantry});
  ASSERT_NO_FATAL_FAILURE(OpenDesigner());
  CTemplateItem* item = Designer().GetTemplateWindow()->FindItem(0);
  ASSERT_NE(item, nullptr);
  // Unlike Text, this reads from the template item's own window and knows instant text boxes only.
  const auto text = [&](const char* name) -> std::string
  {
    const CInstantTextBox* box = item->GetWindow()->GetInstantTextBox(name);
    return box != nullptr ? box->GetText().GetString() : "(none)";
  };
  struct SValue
  {
    const char* box;
    std::string shown;
  };
  // Infantry: manpower 3, organisation 30, soft 6, hard 1, air 0.5, defensiveness 8, toughness 2, softness 1,
  // suppression 1, supply 1, speed 4, 90 days; headquarters: manpower 1, organisation 30, defensiveness 2, softness 1,
  // speed 6, 120 days.
  const SValue values[] = {
      {"str", "\xA7" "I7.00"}, {"org", "\xA7" "F30"},  {"sa", "\xA7" "Y12"},  {"ha", "\xA7" "Y2"},
      {"aa", "\xA7" "Y1"},     {"def", "\xA7" "Y18"},  {"ad", "\xA7" "Y0"},   {"tou", "\xA7" "Y4"},
      {"sof", "\xA7" "Y100%"}, {"speed", "\xA7" "I4"}, {"sup", "\xA7" "C2"},  {"sc", "\xA7" "C2.00"},
      {"fc", "\xA7" "C0.00"},  {"unit_time_cost", "\xA7" "C120"},
  };
  // For two infantry and one headquarters: manpower 3 + 1 + 3 = 7, defensiveness 8 + 2 + 8 = 18,
  // air 0.5 + 0 + 0.5 = 1. Organisation is the average (30 + 30 + 30) / 3 = 30, speed the lowest
  // of 4, 6 and 4, and time the highest of 90, 120 and 90.
  for (const SValue& value : values)
    EXPECT_EQ(text(value.box), value.shown) << value.box;
  // The cost is worked out from the country's own prices and added up in raw fixed-point units, so
  // nothing is rounded before the text is cut to two decimals.
  const CFixedPoint ic = CFixedPoint::FromRaw(2 * Player().GetBuildCostIC(m_Infantry, 0, false).GetRaw() +
                                              Player().GetBuildCostIC(m_Headquarters, 0, false).GetRaw());
  EXPECT_EQ(text("unit_money_cost"), "\xA7" "I" + std::string(CString(ic, 2).GetCharPtr()));
  // One combat value and one cost stand for the columns: each must give a title and leave the body
  // of the tooltip empty.
  for (const auto& [box, key] : {std::pair{"sa", "SOFT_ATTACK"}, std::pair{"unit_time_cost", "TIME"}})
  {
    const SToolTipText tip = Designer().GetToolTip(item->GetWindow()->GetInstantTextBox(box));
    EXPECT_EQ(std::string(tip.title.GetCharPtr()), Localised(key)) << box;
    EXPECT_EQ(std::string(tip.text.GetCharPtr()), "") << box;
  }
  EXPECT_EQ(std::string(Designer().GetToolTip(item->GetWindow()->GetButton("select")).title.GetCharPtr()), "")
      << "the item holds the element and has nothing to say";
  // The first brigade's picture by the country's culture and its nearest model of the brigade.
  const auto* photo = dynamic_cast<const CPictureSprite*>(item->GetWindow()->GetIcon("brigade_photo")->GetDrawnObject());
  ASSERT_NE(photo, nullptr);
  ASSERT_NE(Player().GetGraphicalCulture(), nullptr);
  EXPECT_EQ(std::string(photo->GetFileName().GetString()),
            "gfx/models/small/" + std::string(Player().GetGraphicalCulture()->GetName().GetString()) +
                "_infantry_brigade_0.dds");
}

namespace
{
// Takes over all the helpers above, so these tests differ only in clicking through Click instead
// of raising a button's notification directly.
class DivisionDesignerGLTest : public SdlClickTest<DivisionDesignerTest>
{
};
} // namespace

TEST_F(DivisionDesignerGLTest, APlayerComposesAThreeBrigadeDivisionFromATemplateAndStoresIt)
{
  CInGameScreen& screen = Launch();
  GiveTemplate(0, {m_Infantry, m_Infantry});
  // A pass after the launch, before the first real click, so that the screen has been through a
  // frame by then.
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_prod")));
  ASSERT_TRUE(screen.IsCountryViewOpen(1));
  ASSERT_NO_FATAL_FAILURE(Click(Production().GetMainWindow()->GetButton("build_division_button")));
  ASSERT_TRUE(Designer().IsOpen());
  CTemplateItem* item = Designer().GetTemplateWindow()->FindItem(0);
  ASSERT_NE(item, nullptr);
  ASSERT_NO_FATAL_FAILURE(Click(item->GetWindow()->GetButton("select")));
  ASSERT_EQ(Designer().GetTemplateIndex(), 0);
  ASSERT_NO_FATAL_FAILURE(Click(Designer().GetTemplateWindow()->GetWindow()->GetButton("custom_unit_button")));
  ASSERT_TRUE(Designer().GetPicker()->IsOpen());
  CGuiListbox* picker = Designer().GetPicker()->GetList();
  // Stays null if no row shows the headquarters brigade. The selection count after the click
  // confirms that the brigade joined the two infantry from the template.
  const CButton* select = nullptr;
  for (int32_t index = 0; index < picker->GetItemCount(); ++index)
    if (auto* entry = dynamic_cast<CPossibleBrigadeEntry*>(picker->GetItem(index)); &entry->GetType() == m_Headquarters)
      select = entry->GetWindow()->GetButton("select");
  ASSERT_NO_FATAL_FAILURE(Click(select));
  ASSERT_EQ(Designer().GetSelection().size(), 3u);
  // The mouse away from every element, so that no tooltip shows.
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  // The image is taken before "apply" is clicked, while the picker and the three chosen brigades
  // are still on show.
  ExpectGoldenImage("screens/division_designer.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(Click(Button("apply")));
  ASSERT_TRUE(m_Application->RunPass());
  const std::vector<CSubUnitDefinition*>& stored = Player().GetSavedTemplates()[0]->GetSubUnits();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0], m_Headquarters);
  EXPECT_EQ(stored[1], m_Infantry);
}

// The picker's seventeen keys clicked through SDL's queue, each twice: the first click lists the highest value first,
// the second the smallest; keys on which the sample's two brigades are equal keep the database's order both times,
// and each key keeps its own direction.
TEST_F(DivisionDesignerGLTest, EachSortKeyOfThePickerListsTheHighestFirstAndClickedAgainTheSmallestFirst)
{
  CInGameScreen& screen = Launch();
  ASSERT_NO_FATAL_FAILURE(Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_prod")));
  ASSERT_NO_FATAL_FAILURE(Click(Production().GetMainWindow()->GetButton("build_division_button")));
  ASSERT_NO_FATAL_FAILURE(Click(Designer().GetTemplateWindow()->GetWindow()->GetButton("custom_unit_button")));
  CBrigadePicker& picker = *Designer().GetPicker();
  ASSERT_TRUE(picker.IsOpen());
  // The list is fetched again on every call, so the key is always that of the row now on top. An
  // empty list gives "(none)", which matches no expected key.
  const auto firstRow = [&]
  {
    CGuiListbox* list = picker.GetList();
    const auto* entry = list->GetItemCount() > 0 ? dynamic_cast<CPossibleBrigadeEntry*>(list->GetItem(0)) : nullptr;
    return entry != nullptr ? std::string(entry->GetType().GetKey().GetCharPtr()) : std::string("(none)");
  };
  // With exactly two rows, the first one settles the whole order, so checking it alone is enough
  // for each key.
  ASSERT_EQ(picker.GetList()->GetItemCount(), 2) << "the sample country's land brigades: headquarters and infantry";
  EXPECT_EQ(firstRow(), "hq_brigade") << "by priority at first";
  struct SCase
  {
    const char* button;
    const char* highestFirst;
    const char* smallestFirst;
  };
  // hq_brigade comes before infantry_brigade in the database.
  constexpr SCase CASES[] = {
      {"sort_prio", "hq_brigade", "infantry_brigade"},        {"sort_str", "infantry_brigade", "hq_brigade"},
      {"sort_sa", "infantry_brigade", "hq_brigade"},          {"sort_ha", "infantry_brigade", "hq_brigade"},
      {"sort_ad", "hq_brigade", "hq_brigade"},                {"sort_org", "hq_brigade", "hq_brigade"},
      {"sort_cw", "infantry_brigade", "hq_brigade"},          {"sort_aa", "infantry_brigade", "hq_brigade"},
      {"sort_def", "infantry_brigade", "hq_brigade"},         {"sort_tou", "infantry_brigade", "hq_brigade"},
      {"sort_speed", "hq_brigade", "infantry_brigade"},       {"sort_sup", "infantry_brigade", "hq_brigade"},
      {"sort_sc", "infantry_brigade", "hq_brigade"},          {"sort_fc", "hq_brigade", "hq_brigade"},
      {"sort_time", "hq_brigade", "infantry_brigade"},        {"sort_perday", "hq_brigade", "infantry_brigade"},
      {"sort_sof", "hq_brigade", "hq_brigade"},
  };
  // Soft attack is 6 for the infantry and nothing for the headquarters, so the first click puts
  // infantry on top and the second the headquarters. Organisation is 30 for both, so hq_brigade
  // leads both times; turning the direction must not simply reverse the list.
  for (const SCase& sorted : CASES)
  {
    SCOPED_TRACE(sorted.button);
    const CButton* button = picker.GetWindow()->GetButton(sorted.button);
    // Every key gets exactly two clicks here and so ends on smallest first. The clicks after the
    // loop count on that.
    ASSERT_NO_FATAL_FAILURE(Click(button));
    EXPECT_EQ(firstRow(), sorted.highestFirst);
    ASSERT_NO_FATAL_FAILURE(Click(button));
    EXPECT_EQ(firstRow(), sorted.smallestFirst);
  }
  // A third click on a key turns it back; another key starts from the highest.
  ASSERT_NO_FATAL_FAILURE(Click(picker.GetWindow()->GetButton("sort_sa")));
  EXPECT_EQ(firstRow(), "infantry_brigade");
  // This is also the third click on its own key, so it lists the highest first: 120 days for the
  // headquarters against 90 for the infantry.
  ASSERT_NO_FATAL_FAILURE(Click(picker.GetWindow()->GetButton("sort_time")));
  EXPECT_EQ(firstRow(), "hq_brigade");
  ASSERT_EQ(picker.GetList()->GetItemCount(), 2);
  // The entries' values as the country builds the types, the infantry's row first.
  ASSERT_NO_FATAL_FAILURE(Click(picker.GetWindow()->GetButton("sort_sa")));
  // The fourth click on "sort_sa" turns it to smallest first although "sort_time" was used in
  // between, since each key remembers its direction. The fifth, below, puts the infantry back on
  // top for the image.
  ASSERT_EQ(firstRow(), "hq_brigade");
  ASSERT_NO_FATAL_FAILURE(Click(picker.GetWindow()->GetButton("sort_sa")));
  ASSERT_EQ(firstRow(), "infantry_brigade");
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/brigade_picker_by_soft_attack.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}
