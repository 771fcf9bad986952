// The log text of a message: its date text, kept or taken anew, the type's log text and the event id's suffix.
#include "messages/messagevalue.h"

#include "core/byteblob.h"
#include "messages/messagehandler.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Each test starts with no game state, a two-entry text database and one registered message type;
// a test that needs a date calls SetHour itself.
class MessageLogTextTest : public testing::Test
{
protected:
  void SetUp() override
  {
    ResetEveryCountryAndDestroyGameState();
    // PARTY_KEY is both a variable's value in the tests and a key here, so an expected text shows
    // whether a value was looked up or printed raw.
    const std::string texts = "ELECTIONRESULTS_LOG;Won by $WINNING_PARTY$ (event $EVENTID$);\n"
                              "PARTY_KEY;the Party of Order;\n";
    CreateTextDatabase(CByteBlob(texts.data(), static_cast<uint32_t>(texts.size())), 1);
    m_Type = &CMessageHandler::Get().AddMessageType("ELECTIONRESULTS");
  }
  void TearDown() override
  {
    CMessageHandler::DestroyInstance();
    CreateTextDatabase(CByteBlob(), 1);
    ResetEveryCountryAndDestroyGameState();
  }
  // Hours count from the epoch, as in DateText, so the same number passed to both gives the same
  // date.
  static void SetHour(int32_t hours)
  {
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromHours(CTorDate::EPOCH_HOURS + hours));
  }
  static CString DateText(int32_t hours) { return CTorDate::FromHours(CTorDate::EPOCH_HOURS + hours).ToLongText(); }

  // Set again in every SetUp, because TearDown destroys the handler it came from.
  const CMessageType* m_Type = nullptr;
};
} // namespace

TEST_F(MessageLogTextTest, TheLogTextIsTheDateTheTypesTextAndTheLastEventIdsRawValue)
{
  SetHour(0);
  const struct
  {
    // Order and repeats matter: with EVENTID given as 1 and then 2, both the argument and the
    // suffix show 2.
    TextVariableList variables;
    const char* text;
  } cases[] = {
      {{{"WINNING_PARTY", "PARTY_KEY"}, {"EVENTID", "42"}}, " Won by the Party of Order (event 42) (42)"},
      {{{"EVENTID", "1"}, {"WINNING_PARTY", "PARTY_KEY"}, {"EVENTID", "2"}}, " Won by the Party of Order (event 2) (2)"},
      // The suffix shows the value as it is, the argument its text.
      {{{"WINNING_PARTY", "PARTY_KEY"}, {"EVENTID", "PARTY_KEY"}},
       " Won by the Party of Order (event the Party of Order) (PARTY_KEY)"},
  };
  for (const auto& c : cases)
  {
    CMessage message(m_Type, c.variables, CCountryTag(), nullptr, CCountryTag());
    EXPECT_EQ(message.GetLogText(false), DateText(0) + c.text) << c.text;
  }
  CMessage lower(m_Type, {{"WINNING_PARTY", "PARTY_KEY"}, {"eventid", "7"}}, CCountryTag(), nullptr, CCountryTag());
  // The search includes both brackets, so only the suffix can match: the type's own text would put
  // the id in as "(event 7)".
  EXPECT_EQ(lower.GetLogText(false).GetString().find("(7)"), std::string::npos) << "the key is compared exactly";
}

TEST_F(MessageLogTextTest, TheDateTextIsTakenAnewOnlyWhenEmptyOrAskedForAndThenKept)
{
  // Made before there is a game: no date text yet.
  CMessage early(m_Type, {{"WINNING_PARTY", "PARTY_KEY"}}, CCountryTag(), nullptr, CCountryTag());
  ASSERT_TRUE(early.GetDateText().IsEmpty());
  SetHour(5);
  // rfind from position 0 matches only at the start, so the date has to come first.
  EXPECT_EQ(early.GetLogText(false).GetString().rfind(DateText(5).GetString() + " Won by", 0), 0u);

  // Made while the clock stands at hour 5, which is the date the first step still expects at hour
  // 30.
  CMessage message(m_Type, {{"WINNING_PARTY", "PARTY_KEY"}}, CCountryTag(), nullptr, CCountryTag());
  SetHour(30);
  const struct
  {
    int32_t hour;
    bool refresh;
    // The hour whose date is expected: at 60 without a refresh the text still shows 30, taken by
    // the step before.
    int32_t shown;
  } steps[] = {{30, false, 5}, {30, true, 30}, {60, false, 30}, {60, true, 60}};
  for (const auto& step : steps)
  {
    SetHour(step.hour);
    const CString text = message.GetLogText(step.refresh);
    EXPECT_EQ(text.GetString().rfind(DateText(step.shown).GetString() + " Won by", 0), 0u) << text;
    EXPECT_EQ(message.GetDateText(), DateText(step.shown));
  }
  // The clock now stands at 60, yet the date filled in at hour 5 has stayed.
  EXPECT_EQ(early.GetDateText(), DateText(5));
}

