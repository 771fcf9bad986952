// The cancel-mission command in a headless game of the sample world, this machine playing LKL and machine 7 WMA.
#include "commands/missioncommand.h"

#include "events/activemission.h"
#include "messages/messagehandler.h"
#include "source/commands/twoplayerstest.h"
#include "support/commandio.h"
#include "support/givenmission.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }

// Adds two things to the base fixture: an empty list of handled messages at the start, and the
// release of the mission table at the end.
class CancelMissionCommandTest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    // Done after the base setup, so that messages handled while the game was being started do not
    // count in a test.
    CMessageHandler::Get().ClearHandledMessages();
  }
  void TearDown() override
  {
    // The table is released while the base's game is still there, ahead of the base's own
    // teardown.
    CMissionTable::Release();
    TwoPlayersTest::TearDown();
  }
  // The body names the free function with a leading ::, as this method would otherwise hide it.
  // Each mission is given without a target country and with the same fixed start date.
  static void GiveMission(const char* tag, const char* key)
  {
    ::GiveMission(Country(tag), key, NULL_COUNTRY_TAG, CTorDate::FromText("1936.1.1"));
  }
};

TEST_F(CancelMissionCommandTest, OnlyARealMissionSentByItsCountrysMachineIsCancelled)
{
  GiveMission("LKL", "secure_the_coast");
  GiveMission("WMA", "secure_the_coast");
  // DUN is given no mission in this test, so its tag is real but there is nothing to cancel.
  EXPECT_FALSE(Valid(CCancelMissionCommand(Tag("DUN")))) << "no mission";
  EXPECT_FALSE(Valid(CCancelMissionCommand(CCountryTag()))) << "the null tag";
  EXPECT_FALSE(Valid(CCancelMissionCommand(Tag("WMA")))) << "another machine's country";
  EXPECT_TRUE(Valid(CCancelMissionCommand(Tag("WMA")), 7));
  // The same command object is checked before and after it runs, so what turns it invalid is the
  // changed game and not the command.
  const CCancelMissionCommand command(Tag("LKL"));
  ASSERT_TRUE(Valid(command));
  Run(command);
  EXPECT_FALSE(Country("LKL").GetActiveMission().IsActive());
  EXPECT_FALSE(Valid(command)) << "cancelled already";
}

TEST_F(CancelMissionCommandTest, ThePlayerOfTheCountryHearsOfTheMissionThatEndsAndTheOthersOnlyLoseIt)
{
  // A date unlike the mission's start of 1936.1.1 shows that the cancel date is taken from the
  // clock.
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1937.5.6"));
  GiveMission("LKL", "secure_the_coast");
  // Read before the command runs, because afterwards the country holds the null mission and this
  // title would be gone.
  const CString title = Country("LKL").GetActiveMission().GetTitle();
  Run(CCancelMissionCommand(Tag("LKL")));
  CCountry& lakeland = Country("LKL");
  EXPECT_EQ(lakeland.GetActiveMission().GetKey(), CString(CActiveMission::NULL_MISSION));
  EXPECT_EQ(lakeland.GetLastMission(), CString("secure_the_coast"));
  EXPECT_EQ(lakeland.GetLastMissionCancel(), CTorDate::FromText("1937.5.6"));
  const auto& handled = CMessageHandler::Get().GetHandledMessages();
  ASSERT_EQ(handled.size(), 1u);
  const CMessage& message = handled.front();
  ASSERT_NE(message.GetType(), nullptr);
  EXPECT_EQ(message.GetType()->GetName(), CString("MISSIONCANCELUS"));
  ASSERT_EQ(message.GetTextVariables().size(), 3u);
  const std::vector<std::pair<std::string, CString>> expected{
      {"COUNTRY", Tag("LKL").GetName()}, {"MISSION", title}, {"DESC", CString()}};
  // The variables are compared by position, so their order is part of what is expected as well as
  // their values.
  for (size_t i = 0; i < expected.size(); ++i)
  {
    EXPECT_EQ(message.GetTextVariables()[i].key, CString(expected[i].first.c_str()));
    EXPECT_EQ(message.GetTextVariables()[i].value, expected[i].second) << expected[i].first;
  }

  // Without this the message about LKL's mission would still be in the list and the emptiness
  // check below would fail.
  CMessageHandler::Get().ClearHandledMessages();
  GiveMission("WMA", "secure_the_coast");
  Run(CCancelMissionCommand(Tag("WMA")), 7);
  EXPECT_FALSE(Country("WMA").GetActiveMission().IsActive());
  EXPECT_TRUE(CMessageHandler::Get().GetHandledMessages().empty()) << "WMA is played on machine 7";
}

TEST_F(CancelMissionCommandTest, WrittenAndReadBackTheCommandKeepsItsCountryAndAnUnknownTagReadsAsTheNullOne)
{
  const std::string text = TextOf(CCancelMissionCommand(Tag("WMA")));
  EXPECT_NE(text.find("cancel_mission_command"), std::string::npos) << text;
  EXPECT_NE(text.find("country=\"WMA\""), std::string::npos) << text;
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    WriteCommand(out.Writer(), CCancelMissionCommand(Tag("WMA")));
    std::unique_ptr<CCommand> read = ReadCommand(*MakeReader(out.Bytes(), binary));
    auto* command = dynamic_cast<CCancelMissionCommand*>(read.get());
    ASSERT_NE(command, nullptr) << binary;
    EXPECT_EQ(command->GetCountry(), Tag("WMA")) << binary;
  }
  // Written by hand, because the tag helper only hands out tags it can find. Reading still yields
  // a command, whose country has index 0, the null tag.
  std::unique_ptr<CCommand> unknown = FromText("cancel_mission_command = { country = \"QQQ\" }");
  auto* command = dynamic_cast<CCancelMissionCommand*>(unknown.get());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->GetCountry().GetIndex(), 0);
}
} // namespace
