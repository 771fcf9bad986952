// The state checksums on the wire: the ping's total of a day, and a machine's lists of a day with the low words of
// their values, which only that machine may send.
#include "commands/statechecksumcommand.h"

#include "commands/commandprototypes.h"
#include "commands/controlcommands.h"
#include "support/commandio.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace
{
class StateChecksumCommandTest : public ::testing::Test
{
protected:
  void SetUp() override { RegisterCommandPrototypes(); }
  void TearDown() override { ClearCommandPrototypes(); }

  // The command read back from its text and from its bytes.
  template <typename Kind> static std::vector<std::unique_ptr<Kind>> ReadBack(const Kind& command)
  {
    std::vector<std::unique_ptr<CCommand>> read;
    read.push_back(FromText(TextOf(command)));
    read.push_back(FromBytes(WriteCommandBytes(command)));
    std::vector<std::unique_ptr<Kind>> back;
    for (std::unique_ptr<CCommand>& one : read)
    {
      EXPECT_NE(dynamic_cast<Kind*>(one.get()), nullptr);
      back.emplace_back(dynamic_cast<Kind*>(one.release()));
    }
    return back;
  }
};
} // namespace

// The ping carries a day's total only when it was given one; both words come back whole, the top bits included.
TEST_F(StateChecksumCommandTest, APingCarriesTheDaysTotalWholeAndOnlyWhenItHasOne)
{
  const CClientPingCommand plain(CTorDate::FromText("1936.1.3.1"), 2);
  EXPECT_EQ(TextOf(plain).find("checksum"), std::string::npos);
  for (const std::unique_ptr<CClientPingCommand>& back : ReadBack(plain))
    EXPECT_FALSE(back->HasStateChecksum());

  for (const uint64_t total : {uint64_t{0}, uint64_t{0x8000000000000001ull}, std::numeric_limits<uint64_t>::max()})
  {
    CClientPingCommand ping(CTorDate::FromText("1936.1.3.1"), 2);
    ping.SetStateChecksum(CTorDate::FromText("1936.1.3.0").GetHours(), total);
    for (const std::unique_ptr<CClientPingCommand>& back : ReadBack(ping))
    {
      ASSERT_TRUE(back->HasStateChecksum());
      EXPECT_EQ(back->GetStateChecksumHours(), CTorDate::FromText("1936.1.3.0").GetHours());
      EXPECT_EQ(back->GetStateChecksum(), total);
    }
  }
  // A list of another length carries none.
  const auto odd = FromText("client_ping = { date = 5 machineid = 2 checksum = { 1 2 } }");
  ASSERT_NE(odd, nullptr);
  EXPECT_FALSE(dynamic_cast<const CClientPingCommand&>(*odd).HasStateChecksum());
}

TEST_F(StateChecksumCommandTest, TheListsOfADayTravelWholeAndOnlyFromTheirOwnMachine)
{
  const CStateChecksums::List list = {{CStateChecksums::OBJECT_GAME_STATE, 0, 1},
                                      {CStateChecksums::OBJECT_COUNTRY, 3, 0xFFFFFFFF00000000ull},
                                      {CStateChecksums::OBJECT_UNIT, -2, 0x123456789ABCDEFull}};
  // The low words.
  const CStateChecksums::List sent = {{CStateChecksums::OBJECT_GAME_STATE, 0, 1},
                                      {CStateChecksums::OBJECT_COUNTRY, 3, 0},
                                      {CStateChecksums::OBJECT_UNIT, -2, 0x89ABCDEFull}};
  const CStateChecksumsCommand command(2, 777, list);
  for (const std::unique_ptr<CStateChecksumsCommand>& back : ReadBack(command))
  {
    EXPECT_EQ(back->GetMachine(), 2);
    EXPECT_EQ(back->GetHours(), 777);
    EXPECT_EQ(back->GetList(), sent);
    EXPECT_FALSE(back->IsControlCommand());
  }

  struct SCase
  {
    const char* what;
    std::string text;
    int32_t sender;
    bool valid;
  };
  const SCase cases[] = {
      {"its own", TextOf(command), 2, true},
      {"another machine's", TextOf(command), 3, false},
      {"numbers not three to an object", "checksum = { machineid = 2 date = 7 value = { 1 2 3 4 } }", 2, false},
  };
  for (const SCase& c : cases)
  {
    std::unique_ptr<CCommand> read = FromText(c.text);
    ASSERT_NE(read, nullptr) << c.what;
    read->SetSenderMachineId(c.sender);
    EXPECT_EQ(read->IsValid(), c.valid) << c.what;
  }
}
