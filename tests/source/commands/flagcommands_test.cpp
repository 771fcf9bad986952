// The scripts' flag and variable commands in a running game: read back as sent, refused for no country, no name
// or another machine's country; a flag waits for the country's next daily update, a variable changes at once.
#include "commands/flagcommands.h"

#include "config/flags.h"
#include "config/variables.h"
#include "country/country.h"
#include "source/state/headlessfixture.h"
#include "support/commandio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using FlagCommandTest = HeadlessTest;

CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

TEST_F(FlagCommandTest, TheCommandsReadBackAsSentAndNeedACountryANameAndItsMachine)
{
  Start();
  const CSetFlagCommand flag(Find("EGT"), CString("plan"), true);
  const CSetVariableCommand variable(Find("EGT"), CString("plan"), CFixedPoint::FromRaw(2500));
  for (const CCommand* command : {static_cast<const CCommand*>(&flag), static_cast<const CCommand*>(&variable)})
  {
    const std::string text = TextOf(*command);
    for (const std::unique_ptr<CCommand>& read :
         {FromText(text), FromBytes(WriteCommandBytes(*command)), command->Clone(CString("copy"))})
    {
      ASSERT_NE(read, nullptr) << text;
      EXPECT_EQ(TextOf(*read), text);
      EXPECT_FALSE(read->IsControlCommand());
    }
  }
  EXPECT_NE(TextOf(flag).find("flagType"), std::string::npos) << TextOf(flag);
  EXPECT_NE(TextOf(variable).find("2.500"), std::string::npos) << TextOf(variable);

  struct SCase
  {
    const char* name;
    CSetFlagCommand command;
    int32_t sender;
    bool valid;
  };
  const SCase cases[] = {
      {"the host for a computer country", CSetFlagCommand(Find("EGT"), CString("plan"), true), 1, true},
      {"a clearing", CSetFlagCommand(Find("EGT"), CString("plan"), false), 1, true},
      {"the null country", CSetFlagCommand(CCountryTag(), CString("plan"), true), 1, false},
      {"an empty name", CSetFlagCommand(Find("EGT"), CString(), true), 1, false},
      {"another machine", CSetFlagCommand(Find("EGT"), CString("plan"), true), 2, false},
  };
  for (SCase c : cases)
  {
    c.command.SetSenderMachineId(c.sender);
    EXPECT_EQ(c.command.IsValid(), c.valid) << c.name;
    CSetVariableCommand same(c.command.GetCountry(), c.command.GetFlag(), CFixedPoint(1));
    same.SetSenderMachineId(c.sender);
    EXPECT_EQ(same.IsValid(), c.valid) << c.name << ": the variable's";
  }
}

// Sent at the first hour of the second day: the variable holds from the command's hour, the flag from the next
// day's update; a clearing of a flag never set is entered all the same; the game saves and loads alike.
TEST_F(FlagCommandTest, AFlagWaitsForTheNextDailyUpdateAVariableChangesAtOnce)
{
  CHeadlessGame& game = Start();
  ASSERT_TRUE(game.AdvanceHours(25));
  CCountry& egt = *Find("EGT").GetCountry();
  const size_t entries = egt.GetHistory().GetEntries().size();
  game.GetSession().PostCommand(std::make_unique<CSetFlagCommand>(Find("EGT"), CString("plan"), true));
  game.GetSession().PostCommand(std::make_unique<CSetFlagCommand>(Find("EGT"), CString("never_set"), false));
  game.GetSession().PostCommand(
      std::make_unique<CSetVariableCommand>(Find("EGT"), CString("budget"), CFixedPoint::FromRaw(1250)));
  ASSERT_TRUE(game.AdvanceHours(3));
  EXPECT_EQ(egt.GetVariables().GetVariable(CString("budget")), CFixedPoint::FromRaw(1250));
  EXPECT_FALSE(egt.GetFlags().IsFlagSet(CString("plan"))) << "not before the daily update";
  EXPECT_EQ(egt.GetHistory().GetEntries().size(), entries + 2) << "both changes entered";
  ASSERT_TRUE(game.AdvanceHours(24));
  EXPECT_TRUE(egt.GetFlags().IsFlagSet(CString("plan")));
  EXPECT_FALSE(egt.GetFlags().IsFlagSet(CString("never_set")));

  ExpectLoadedGamesSaveTheSame([] { EXPECT_TRUE(Find("EGT").GetCountry()->GetFlags().IsFlagSet(CString("plan"))); });
}
} // namespace
