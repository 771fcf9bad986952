/*
 * Checks the decision table and the command that takes a decision, down to the traces a decision
 * leaves on its country. Scripts written in the tests are read into the one table behind
 * CDecisionTable::Get(), and look-ups and commands then find decisions there by name. A command is
 * built with a scope and a sender, asked whether it is valid and executed on the spot; the results
 * are read from the country's flags, variables and history and from the handled messages. Since
 * all tests share that table, it has to be emptied between them.
 */
#include "events/decision.h"

#include "commands/commandprototypes.h"
#include "country/country.h"
#include "events/decisioncommand.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "messages/messagehandler.h"
#include "net/session.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/commandio.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordinglog.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"
#include "support/takendecisions.h"
#include "source/events/commandworld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The command tests' world, with an empty decision table at the start and the end.
class DecisionTest : public CommandWorldTest
{
protected:
  void SetUp() override
  {
    // The four names are the message types that the decision command chooses between in these
    // tests. The macro is needed because a fatal assertion inside MakeWorld leaves only MakeWorld;
    // without it SetUp would go on with half a world.
    ASSERT_NO_FATAL_FAILURE(MakeWorld({"DECISIONUS", "DECISIONOTHER", "PROVDECISIONUS", "PROVDECISIONOTHER"}));
    CDecisionTable::Get().Clear();
  }
  void TearDown() override { DestroyWorld(); }
  void BeforeCountriesGo() override { CDecisionTable::Get().Clear(); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  static CDecisionTable& Table() { return CDecisionTable::Get(); }
  // Only builds the command: nothing is checked or run until the caller asks. The sender is set by
  // hand because validity depends on it: for BBB, the player's country, machine 2 is accepted and
  // machine 1 refused.
  static CExecuteDecisionCommand Take(const char* decision, const CEventScope& scope, int32_t machine)
  {
    CExecuteDecisionCommand command(CString(decision), scope);
    command.SetSenderMachineId(machine);
    return command;
  }
  // The keys come in the order of reading with duplicates kept, so a comparison shows both the
  // order and the repeats.
  static std::vector<std::string> Keys()
  {
    std::vector<std::string> keys;
    for (const std::unique_ptr<CDecision>& decision : Table().GetDecisions())
      keys.push_back(decision->GetKey().GetCharPtr());
    return keys;
  }
};

TEST_F(DecisionTest, TheTwoListsAreReadApartAndALookUpFindsTheLastOfAName)
{
  RecordingLog log({LOG_ERROR});
  // Six decisions are counted over both lists: three in the first block, two political ones and
  // one in the last block. The second "twice" is counted as well, though it shares its name with
  // the first.
  const int32_t count = Table().Read(*MakeReader(R"(
diplomatic_decisions = {
  twice = { category = national }
  wanted = { ai_will_do = { factor = 50 } }
  twice = { category = international unknown_key = 3 }
}
political_decisions = { twice = { } reform = { } }
diplomatic_decisions = { plain = { } }
)"));
  EXPECT_EQ(count, 6);
  // Neither the repeated name nor the unknown key inside a decision is reported as an error.
  EXPECT_TRUE(log.Lines().empty());
  // The second diplomatic block adds to the list of the first instead of replacing it.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"twice", "wanted", "twice", "plain"})) << "the diplomatic list only";
  ASSERT_NE(Table().FindDecision(CString("twice")), nullptr);
  EXPECT_EQ(Table().FindDecision(CString("twice"))->GetCategory(), CString("international")) << "the last read";
  const CDecision* political = Table().FindPoliticalDecision(CString("twice"));
  ASSERT_NE(political, nullptr);
  // One name may stand in both lists; the two are separate objects, so which look-up is used
  // matters.
  EXPECT_NE(political, Table().FindDecision(CString("twice")));
  EXPECT_EQ(Table().FindDecision(CString("reform")), nullptr);
  EXPECT_EQ(Table().FindAnyDecision(CString("reform")), Table().FindPoliticalDecision(CString("reform")));
  EXPECT_EQ(Table().FindAnyDecision(CString("twice")), Table().FindDecision(CString("twice"))) << "diplomatic first";
  EXPECT_EQ(Table().FindDecision(CString("Plain")), nullptr) << "names are case-sensitive";
  const CEventScope scope = Scope("AAA");
  EXPECT_FLOAT_EQ(Table().FindDecision(CString("wanted"))->GetAIChance(scope), 50.0f);
  EXPECT_FLOAT_EQ(Table().FindDecision(CString("plain"))->GetAIChance(scope), 1.0f) << "no block: one day";
  EXPECT_TRUE(Table().FindDecision(CString("plain"))->IsPotential(scope));
  EXPECT_TRUE(Table().FindDecision(CString("plain"))->IsAllowed(scope)) << "an empty block holds";
}

TEST_F(DecisionTest, AnotherKeyAtTheTopEndsTheFileAndALoadStartsAfresh)
{
  RecordingLog log({LOG_ERROR});
  // The unexpected key stands between two good blocks, so the count of 1 shows that reading
  // stopped there: "third" is lost although its own block is well formed.
  auto reader = MakeReader("diplomatic_decisions = { first = { } }\nmissions = { second = { } }\n"
                           "political_decisions = { third = { } }\n");
  EXPECT_EQ(Table().Read(*reader), 1);
  ASSERT_EQ(log.Lines().size(), 1u);
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // that the line begins with this text. What follows "in" is left open.
  EXPECT_EQ(log.Lines().front().text.rfind("Corrupt Decision Table Entry - missions in ", 0), 0u)
      << log.Lines().front().text;
  EXPECT_EQ(Table().FindAnyDecision(CString("second")), nullptr);
  EXPECT_EQ(Table().FindAnyDecision(CString("third")), nullptr) << "the rest of the file is left";

  // The sample world's folder: what the table held before is gone.
  RecordingLog setup({LOG_SETUP});
  Table().Load();
  EXPECT_EQ(Keys(), std::vector<std::string>{"fortify_the_border"});
  EXPECT_EQ(Table().FindAnyDecision(CString("first")), nullptr);
  ASSERT_EQ(setup.Lines().size(), 1u);
  EXPECT_NE(setup.Lines().front().text.find("decisions/sample.txt' #1"), std::string::npos)
      << setup.Lines().front().text;
}

TEST_F(DecisionTest, TakingADecisionTellsThePlayerRunsItsEffectAndRecordsIt)
{
  // The two texts hold placeholders that are filled from the scope: for BBB, "$COUNTRY$ opens"
  // becomes "BBB opens" in the message's EVENT variable.
  const ScopedTexts texts("open_title;$COUNTRY$ opens;\nopen_desc;In $PROVINCENAME$;\n");
  Table().Read(*MakeReader(R"(
diplomatic_decisions = {
  open = {
    potential = { NOT = { has_country_flag = closed } }
    allow = { has_country_flag = ready }
    effect = { change_variable = { which = opened value = 1 } random = { chance = 50 change_variable = { which = lucky value = 1 } } }
  }
  shared = { effect = { set_country_flag = diplomatic } }
}
political_decisions = { shared = { allow = { always = no } effect = { set_country_flag = political } } }
)"));
  struct SCase
  {
    const char* name;
    CExecuteDecisionCommand command;
    bool valid;
  };
  // Both countries meet the allow block before the table of cases is checked, so each refusal
  // there comes from the sender, the name or the scope and not from a missing flag.
  Country("BBB").GetFlags().SetFlag(CString("ready"));
  Country("AAA").GetFlags().SetFlag(CString("ready"));
  // For "shared", the political decision could never be allowed, so a valid command proves that
  // the diplomatic one was asked.
  const SCase cases[] = {
      {"the player's", Take("open", Scope("BBB"), 2), true},
      {"the host's for the computer country", Take("open", Scope("AAA", 1), 1), true},
      {"the host's for the player's country", Take("open", Scope("BBB"), 1), false},
      {"a name of no decision", Take("shut", Scope("BBB"), 2), false},
      {"a scope without a country", Take("open", Scope("---", 1), 1), false},
      {"a name of both lists: the diplomatic one", Take("shared", Scope("BBB"), 2), true},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.command.IsValid(), c.valid) << c.name;
  // The flags are switched so that each refusal has one cause: first only "ready" is missing, then
  // "ready" is back and only "closed" stands in the way. "closed" is cleared afterwards.
  Country("AAA").GetFlags().ClearFlag(CString("ready"));
  EXPECT_FALSE(Take("open", Scope("AAA", 1), 1).IsValid()) << "the allow block fails";
  Country("AAA").GetFlags().SetFlag(CString("closed"));
  Country("AAA").GetFlags().SetFlag(CString("ready"));
  EXPECT_FALSE(Take("open", Scope("AAA", 1), 1).IsValid()) << "the potential block fails";
  Country("AAA").GetFlags().ClearFlag(CString("closed"));

  // Taken twice from one seed: the message first, then the same draws each time, and two entries.
  for (int32_t run = 1; run <= 2; ++run)
  {
    // Emptied in each run, so that the count of one below is this run's message alone.
    CMessageHandler::Get().ClearHandledMessages();
    // The scope names a province and the seed 7, the same in both runs. The province makes the
    // message one of the PROV types and fills in its name.
    CExecuteDecisionCommand command = Take("open", Scope("BBB", 2, 7), 2);
    ASSERT_TRUE(command.IsValid()) << "still on offer: run " << run;
    command.Execute();
    ASSERT_EQ(CMessageHandler::Get().GetHandledMessages().size(), 1u);
    const CMessage& message = CMessageHandler::Get().GetHandledMessages().front();
    EXPECT_EQ(message.GetType()->GetName(), CString("PROVDECISIONUS"));
    EXPECT_EQ(Variable(message, "COUNTRY"), "BBB");
    EXPECT_EQ(Variable(message, "EVENT"), "BBB opens");
    EXPECT_EQ(Variable(message, "DESC"), "In Greymoor");
    EXPECT_EQ(Variable(message, "PROVINCENAME"), "Greymoor");
    // The effect adds 1 each time, so the variable equals the number of the run, as does the count
    // of history entries.
    EXPECT_EQ(Country("BBB").GetVariables().GetVariable(CString("opened")), CFixedPoint(run));
    EXPECT_EQ(CountTakenDecisions(Country("BBB"), "open"), run);
  }
  const CFixedPoint lucky = Country("BBB").GetVariables().GetVariable(CString("lucky"));
  // The 50 percent chance is drawn anew in each run, but from the same seed. Both runs hit and
  // give 2, or both miss and give 0; a 1 would mean that the draw depended on something besides
  // the seed.
  EXPECT_TRUE(lucky == CFixedPoint(0) || lucky == CFixedPoint(2)) << "one draw from the seed, twice";
  const CHistoryEntry& entry = *Country("BBB").GetHistory().GetEntries().back();
  EXPECT_EQ(entry.GetDate(), CTorDate::FromText("1936.3.1.0"));

  // Execute must choose between the two lists as IsValid did above; otherwise a command checked
  // against one decision would run the other's effect.
  Take("shared", Scope("BBB"), 2).Execute();
  EXPECT_TRUE(Country("BBB").GetFlags().IsFlagSet(CString("diplomatic")));
  EXPECT_FALSE(Country("BBB").GetFlags().IsFlagSet(CString("political"))) << "validity and run agree";

  CMessageHandler::Get().ClearHandledMessages();
  // AAA is not the player's country and this scope names no province, hence the plain type for
  // others.
  Take("open", Scope("AAA"), 1).Execute();
  ASSERT_EQ(CMessageHandler::Get().GetHandledMessages().size(), 1u);
  EXPECT_EQ(CMessageHandler::Get().GetHandledMessages().front().GetType()->GetName(), CString("DECISIONOTHER"));
  // With the two types seen in handled messages above, these calls cover all four combinations of
  // own or other country, with and without a province.
  EXPECT_STREQ(CExecuteDecisionCommand::ChooseMessageType(Tag("BBB"), Tag("BBB"), nullptr), "DECISIONUS");
  EXPECT_STREQ(CExecuteDecisionCommand::ChooseMessageType(Tag("AAA"), Tag("BBB"), m_Provinces[1].get()),
               "PROVDECISIONOTHER");
}

TEST_F(DecisionTest, ACommandReadsBackEqualFromTextBytesAndItsClone)
{
  // The second country and the seed are set so that the comparison of texts also covers members
  // which a plain scope would leave at their defaults.
  CEventScope scope = Scope("AAA", 1, 77);
  scope.fromCountry = Tag("BBB");
  const CExecuteDecisionCommand command(CString("open"), scope);
  const std::string text = TextOf(command);
  // The three copies are made by the text reader, the byte reader and Clone. They are bound by
  // const reference because the elements of a braced list cannot be moved out.
  for (const std::unique_ptr<CCommand>& read :
       {FromText(text), FromBytes(WriteCommandBytes(command)), command.Clone(CString("copy"))})
  {
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(TextOf(*read), text);
    // The readers return the base class, so the cast shows that they made the right kind of
    // command before its own members are looked at.
    const auto* taken = dynamic_cast<const CExecuteDecisionCommand*>(read.get());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetDecision(), CString("open"));
    EXPECT_EQ(taken->GetScope().seed, 77);
    EXPECT_FALSE(read->IsControlCommand());
  }
}
} // namespace
