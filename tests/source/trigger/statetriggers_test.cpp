/*
 * Checks the conditions that read stored state: the calendar, flags, variables, timed modifiers
 * and war. Each test sets the current date or changes country AAA or the global state, then reads
 * a condition and evaluates it on the fixture's scope. The calendar is also compared with a
 * separate floating-point calculation, and variable lookups are checked for leaving the written
 * state as it was. Date, flags and variables live in the one current game state, so a test has to
 * set whatever value it depends on before evaluating.
 */
#include "trigger/statetriggers.h"

#include "config/flags.h"
#include "config/variables.h"
#include "country/country.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "source/trigger/triggertest_local.h"
#include "state/currentgamestate.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace
{
// The calendar has 365 days in every year, without leap days, so a year is 8760 hours.
constexpr int32_t HOURS_PER_YEAR = 24 * 365;

// Hour 0 of a day, month and day from 1.
int32_t Hours(int32_t year, int32_t month, int32_t day, int32_t hour = 0)
{
  CTorDate date;
  date.ParseText((std::to_string(year) + "." + std::to_string(month) + "." + std::to_string(day) + "." +
                  std::to_string(hour))
                     .c_str());
  return date.GetHours();
}

class StateTriggerTest : public TriggerTestBase
{
protected:
  // The order matters: the modifier definitions have to exist before the static modifiers are
  // read, because "dissent" is looked up among them. Destroying first clears whatever an earlier
  // test left behind.
  void SetUp() override
  {
    TriggerTestBase::SetUp();
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    ReadStaticModifiers(*GetStaticModifiers(), *MakeReader("war_weariness = { dissent = 1 }\n"));
  }
  // Undoes the setup in reverse: the static modifiers go before the definitions they refer to.
  void TearDown() override
  {
    DestroyStaticModifiers();
    CModifierDefinition::DestroyAll();
    TriggerTestBase::TearDown();
  }

  static void SetNow(int32_t hours) { CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromHours(hours)); }
  // Reads the text anew on each call, so a test that needs the same condition object across a
  // change of state calls Read itself.
  bool Holds(const std::string& text) const { return Read(text)->IsTrue(m_Scope); }
  static CVariables& Globals() { return CCurrentGameState::GetInstance()->GetGlobalVariables(); }
  CCountry& Aaa() const { return *m_Aaa.GetCountry(); }
};

TEST_F(StateTriggerTest, YearAndMonthFollowTheCalendar)
{
  SetNow(CTorDate::EPOCH_HOURS + 1936 * HOURS_PER_YEAR);
  EXPECT_TRUE(Holds("year = 1936"));
  EXPECT_FALSE(Holds("year = 1937"));
  // One hour before the start of 1936 still belongs to 1935, which pins the boundary to the exact
  // hour.
  SetNow(CTorDate::EPOCH_HOURS + 1936 * HOURS_PER_YEAR - 1);
  EXPECT_FALSE(Holds("year = 1936")) << "the last hour of 1935";

  for (int32_t month = 1; month <= 12; ++month)
  {
    // Uses the last hour of a late day that exists in the month: 28 for February, 30 for the
    // others.
    SetNow(Hours(1938, month, month == 2 ? 28 : 30, 23));
    EXPECT_TRUE(Holds("month = 0")) << month;
    // Conditions count months from 0 and ask for "at least", so 11 is met in December alone and 12
    // is never met. Dates count months from 1.
    EXPECT_EQ(Holds("month = 11"), month == 12) << month;
    EXPECT_FALSE(Holds("month = 12")) << month;
    EXPECT_TRUE(Holds("month = this")) << "the value 0";
  }
  SetNow(Hours(1940, 3, 15));
  EXPECT_TRUE(Holds("month = 2"));
  EXPECT_FALSE(Holds("month = 3"));
}

TEST_F(StateTriggerTest, TheIntegerCalendarAgreesWithTheFloatingFormOverAThousandYears)
{
  // The step of 173 hours shares no factor with 24, so the samples run through every hour of the
  // day as well as through the days. The range reaches 500 years to each side of the epoch, so
  // negative day counts are covered too.
  for (int64_t hours = CTorDate::EPOCH_HOURS - 500LL * HOURS_PER_YEAR;
       hours <= CTorDate::EPOCH_HOURS + 500LL * HOURS_PER_YEAR; hours += 7 * 24 + 5)
  {
    const auto now = static_cast<int32_t>(hours);
    // Integer division cuts towards zero, so the last 23 hours before the epoch also give day 0.
    const int32_t days = (now - CTorDate::EPOCH_HOURS) / 24;
    const auto year = static_cast<int32_t>(std::trunc(days / 365.0));
    // Leaves the days within the year. Day 400 gives year 1 and 35 days left; January takes 31,
    // the remaining 4 do not fill February, and the month is 1.
    int32_t left = days - static_cast<int32_t>(std::trunc(std::trunc(days / 365.0) * 365.0));
    int32_t month = 0;
    // The bound on the month is tested first, so GetMonthLength is never asked for a month past
    // 11. Before the epoch the days left are zero or negative, so the first subtraction already
    // ends the loop at month 0.
    while (month < 12 && (left -= GetMonthLength(month)) >= 0)
      ++month;
    // Asserting stops at the first difference instead of reporting it for thousands of samples.
    ASSERT_EQ(GetYearOfHours(now), year) << now;
    ASSERT_EQ(GetMonthOfHours(now), month) << now;
  }
}

TEST_F(StateTriggerTest, DateHoldsFromItsDayAndHourAndLooksAhead)
{
  SetNow(Hours(1936, 2, 28, 23));
  EXPECT_FALSE(Holds("date = 1936.3.1")) << "there is no 29 February";
  SetNow(Hours(1936, 3, 1));
  EXPECT_TRUE(Holds("date = 1936.3.1"));
  EXPECT_FALSE(Holds("date = 1936.3.1.12"));
  SetNow(Hours(1936, 3, 1, 12));
  EXPECT_TRUE(Holds("date = 1936.3.1.12"));

  SetNow(Hours(1936, 3, 1));
  // The look-ahead is in days: 1 March plus 31 days is 1 April at hour 0, so that date holds and
  // the one an hour later does not.
  m_Scope.lookAhead = 31;
  EXPECT_TRUE(Holds("date = 1936.4.1"));
  EXPECT_FALSE(Holds("date = 1936.4.1.1"));

  SetNow(Hours(1941, 6, 22));
  EXPECT_EQ(CDateTrigger().GetDate().GetHours(), Hours(1941, 6, 22)) << "made at the current date";
}

TEST_F(StateTriggerTest, FlagsAnswerOnlyWhileSet)
{
  EXPECT_FALSE(Holds("has_country_flag = plan"));
  Aaa().GetFlags().SetFlag(CString("plan"));
  EXPECT_TRUE(Holds("has_country_flag = plan"));
  Aaa().GetFlags().ClearFlag(CString("plan"));
  EXPECT_FALSE(Holds("has_country_flag = plan")) << "a cleared flag is as an absent one";
  CEventScope nobody;
  EXPECT_FALSE(Read("has_country_flag = plan")->IsTrue(nobody));

  CFlags& global = CCurrentGameState::GetInstance()->GetGlobalFlags();
  EXPECT_FALSE(Holds("has_global_flag = crisis"));
  global.SetFlag(CString("crisis"));
  EXPECT_TRUE(Read("has_global_flag = crisis")->IsTrue(nobody)) << "the scope plays no part";
  global.ClearFlag(CString("crisis"));
  EXPECT_FALSE(Holds("has_global_flag = crisis"));
}

TEST_F(StateTriggerTest, VariablesCompareAsTheirConditionsSay)
{
  struct Case
  {
    const char* condition;
    int32_t raw;
    bool holds;
  };
  // Raw values are thousandths, so 2001 is 2.001. "has_global_var" needs a value above 0, and
  // "has_global_var_gt" is strict: 2.001 passes against 2 and 2.000 does not. The last row gives
  // the keys in the other order.
  for (const Case& test : {Case{"has_global_var = x", 1, true}, Case{"has_global_var = x", 0, false},
                           Case{"has_global_var = x", -1, false},
                           Case{"has_global_var_gt = { name = x value = 2 }", 2001, true},
                           Case{"has_global_var_gt = { name = x value = 2 }", 2000, false},
                           Case{"has_global_var_gt = { value = -1 name = x }", 0, true}})
  {
    Globals().SetVariable(CString("x"), CFixedPoint::FromRaw(test.raw));
    EXPECT_EQ(Holds(test.condition), test.holds) << test.condition << " at " << test.raw;
  }

  // Unlike the strict global comparison, this one includes equality: 2.000 passes and 1.999 fails.
  // The condition is read once and follows the variable as it changes.
  const std::unique_ptr<CAndTrigger> check = Read("check_variable = { which = y value = 2 }");
  Aaa().GetVariables().SetVariable(CString("y"), CFixedPoint::FromRaw(2000));
  EXPECT_TRUE(check->IsTrue(m_Scope)) << "at least the value";
  Aaa().GetVariables().SetVariable(CString("y"), CFixedPoint::FromRaw(1999));
  EXPECT_FALSE(check->IsTrue(m_Scope));

  CEventScope nobody;
  nobody.province = 2;
  // Asking on a scope without a country must not leave a variable behind in entry 0 of the country
  // database, so its written form is taken before and compared after.
  const std::string nullBefore = WrittenMembers(CCountryDataBase::GetInstance()->GetCountry(0)->GetVariables());
  EXPECT_FALSE(Read("check_variable = { which = y value = -5 }")->IsTrue(nobody))
      << "false without a country, even below 0";
  EXPECT_EQ(WrittenMembers(CCountryDataBase::GetInstance()->GetCountry(0)->GetVariables()), nullBefore);
}

TEST_F(StateTriggerTest, LookingUpAnAbsentVariableChangesNothingWritten)
{
  Globals().SetVariable(CString("kept"), CFixedPoint::FromRaw(1500));
  Aaa().GetVariables().SetVariable(CString("kept"), CFixedPoint::FromRaw(-250));
  // Both written forms are compared, text and binary. The variables set above make sure there is
  // content to compare, and each condition asks for a name of its own, so none can profit from
  // another's lookup.
  for (const bool binary : {false, true})
  {
    const std::string globals = WrittenMembers(Globals(), binary);
    const std::string country = WrittenMembers(Aaa().GetVariables(), binary);
    EXPECT_FALSE(Holds("has_global_var = absent"));
    EXPECT_FALSE(Holds("has_global_var_gt = { name = absent2 value = 0 }"));
    EXPECT_FALSE(Holds("check_variable = { which = absent3 value = 1 }"));
    EXPECT_EQ(WrittenMembers(Globals(), binary), globals);
    EXPECT_EQ(WrittenMembers(Aaa().GetVariables(), binary), country);
  }
}

TEST_F(StateTriggerTest, TheBlockConditionsReportAndSkipOtherKeys)
{
  RecordingLog log;
  // The foreign keys come as a block and as a plain value. "odd" stands before the real value,
  // which is found only if reading resumes right behind the skipped block.
  const std::unique_ptr<CAndTrigger> read =
      Read("check_variable = { which = v odd = { a = 1 } value = 1.5 }\n"
           "has_global_var_gt = { name = w value = 1.5 other = 3 }");
  ASSERT_EQ(read->GetChildren().size(), 2u);
  // A cast to a reference throws when the child has another type, so no null check is needed.
  const auto& check = dynamic_cast<const CVariableTrigger&>(*read->GetChildren()[0]);
  EXPECT_EQ(check.GetName(), CString("v"));
  EXPECT_EQ(check.GetValue(), CFixedPoint::FromRaw(1500));
  const auto& greater = dynamic_cast<const CHasGlobalVariableGtTrigger&>(*read->GetChildren()[1]);
  EXPECT_EQ(greater.GetName(), CString("w"));
  EXPECT_EQ(greater.GetValue(), CFixedPoint::FromRaw(1500));
  for (const char* key : {"odd", "other"})
    EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(), [key](const SLoggedLine& line)
                            { return line.text.find(key) != std::string::npos; }))
        << key << " is reported";
}

TEST_F(StateTriggerTest, CountryModifierFindsTheStaticModifierAmongTheTimedOnes)
{
  RecordingLog log;
  const std::unique_ptr<CAndTrigger> weary = Read("has_country_modifier = war_weariness");
  EXPECT_TRUE(log.Lines().empty());
  const std::unique_ptr<CAndTrigger> unknown = Read("has_country_modifier = peace_joy");
  // An unknown name is reported while the condition is read, not when it is evaluated. The
  // condition is still built and simply does not hold.
  EXPECT_TRUE(log.Contains("Unknown modifier 'peace_joy' referred to in has_country_modifier trigger.\n"))
      << (log.Lines().empty() ? "" : log.Lines()[0].text);
  // That the modifier is defined is not enough; the country must carry it.
  EXPECT_FALSE(weary->IsTrue(m_Scope));
  Aaa().AddTimedModifier(CString("war_weariness"), 30, CFixedPoint());
  EXPECT_TRUE(weary->IsTrue(m_Scope));
  m_Scope.country = m_Bbb;
  EXPECT_FALSE(weary->IsTrue(m_Scope));
  EXPECT_FALSE(unknown->IsTrue(m_Scope));
}

TEST_F(StateTriggerTest, DescriptionsUseTheirKeysAndValues)
{
  ScopedTexts texts{"THE_YEAR_IS_AFTER;from ;\nTHE_YEAR_IS_BEFORE;before ;\nTHE_MONTH_IS_AFTER;from ;\n"
                    "THE_DATE_IS_BEFORE;before $DATE$;\nMarch;March;\nHAVE_COUNTRY_FLAG;flag ;\nplan;Plan;\n"
                    "HAVE_NOT_GLOBAL_VAR;no var ;\nGREATER_THAN_GLOBAL_FLAG;$VAR$ over $VALUE$;\n"
                    "VARIABLE;Var ;\nIS_GREATER_THAN; at least ;\nIS_EQUAL_OR_LESS_THAN; at most ;\n"
                    "HAVE_THE_MODIFIER;has ;\nwar_weariness;War weariness;\n"};
  SetNow(Hours(1936, 1, 1));
  struct Case
  {
    const char* condition;
    const char* text;
  };
  // The status is switched off, so each line starts with a single blank in place of the mark.
  // Month 2 is March, since months count from 0. The date text leaves out the hour 7.
  // "check_variable" shows two decimals, 1.50, where "has_global_var_gt" shows 1.5.
  for (const Case& test :
       {Case{"not = { year = 1940 }", " before \xA7Y" "1940\xA7!\n"},
        Case{"month = 2", " from \xA7YMarch\xA7!\n"},
        Case{"not = { date = 1937.3.5.7 }", " before 5 March, 1937"},
        Case{"has_country_flag = plan", " flag '\xA7YPlan\xA7W'\n"},
        Case{"not = { has_global_var = x }", " no var '\xA7Yx\xA7W'\n"},
        Case{"has_global_var_gt = { name = x value = 1.5 }", " x over 1.5"},
        Case{"check_variable = { which = y value = 1.5 }", " Var y at least \xA7Y" "1.50\xA7W\n"},
        Case{"not = { check_variable = { which = y value = 2 } }", " Var y at most \xA7Y" "2.00\xA7W\n"},
        Case{"has_country_modifier = war_weariness", " has \xA7YWar weariness\xA7W\n"}})
  {
    CEventScope scope;
    CString out;
    Read(test.condition)->FormatDescription(out, scope, false, -1, false);
    EXPECT_EQ(std::string(out.GetCharPtr()), test.text) << test.condition;
  }
  RecordingLog log;
  CString out;
  Read("has_country_modifier = peace_joy")->FormatDescription(out, m_Scope, false, -1, false);
  EXPECT_EQ(std::string(out.GetCharPtr()), " has \xA7Ypeace_joy\xA7W\n") << "the name as written";
}
TEST_F(StateTriggerTest, WarFollowsTheCountrysFlagAndDescribesItselfByTheStateItAsksFor)
{
  for (const bool atWar : {false, true})
  {
    Aaa().SetAtWar(atWar);
    EXPECT_EQ(Holds("war = yes"), atWar);
    EXPECT_EQ(Holds("war = no"), !atWar);
    // Negating "no" must give the same answer as "yes" in both states.
    EXPECT_EQ(Holds("not = { war = no }"), atWar);
  }

  ScopedTexts texts{"ATWAR;at war;\nATPEACE;at peace;\n"};
  struct Case
  {
    const char* condition;
    const char* text;
  };
  // The text follows the value asked for combined with the negation, not the country's present
  // state: AAA is still at war from the loop above, yet "war = no" reads "at peace".
  for (const Case& test : {Case{"war = yes", " at war\n"}, Case{"war = no", " at peace\n"},
                           Case{"not = { war = no }", " at war\n"}, Case{"not = { war = yes }", " at peace\n"}})
  {
    CString out;
    Read(test.condition)->FormatDescription(out, m_Scope, false, -1, false);
    EXPECT_EQ(std::string(out.GetCharPtr()), test.text) << test.condition;
  }
}

} // namespace
