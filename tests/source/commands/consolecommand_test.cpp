// The console's command in a running game: read back as sent; refused in a game of several machines, for a word it
// does not carry, for no country and for another machine's country; run on the country it names with the console's
// argument conventions, its lines handed to the sender; its changes saved.
#include "commands/consolecommand.h"

#include "country/country.h"
#include "economy/goodspool.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "support/commandio.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class ConsoleCommandTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    CConsoleCommand::SetOutput([this](int32_t sender, const CString& line)
                               { m_Output.push_back(std::to_string(sender) + ":" + line.GetStdString()); });
  }
  void TearDown() override
  {
    CConsoleCommand::SetOutput({});
    CCurrentGameState::GetInstance()->SetMultiplayer(false);
    HeadlessTest::TearDown();
  }
  // The line run for the country as the host sends it; the lines it wrote.
  std::vector<std::string> Run(const char* country, const char* line)
  {
    m_Output.clear();
    CConsoleCommand command(CCountryTag::Find(country), CString(line));
    command.SetSenderMachineId(1);
    command.Execute();
    return m_Output;
  }

  std::vector<std::string> m_Output;
};

CCountry& Country(const char* letters) { return *CCountryTag::Find(letters).GetCountry(); }
CFixedPoint Money(const char* letters) { return Country(letters).GetPool().Get(GOODS_MONEY); }
} // namespace

TEST_F(ConsoleCommandTest, TheCommandReadsBackAsSentAndActsOnlyForItsSendersCountryInAGameOfOneMachine)
{
  Start();
  const CConsoleCommand command(CCountryTag::Find("EGT"), CString("money  5"));
  const std::string text = TextOf(command);
  for (const std::unique_ptr<CCommand>& read :
       {FromText(text), FromBytes(WriteCommandBytes(command)), command.Clone(CString("copy"))})
  {
    ASSERT_NE(read, nullptr) << text;
    EXPECT_EQ(TextOf(*read), text);
  }
  EXPECT_NE(text.find("money  5"), std::string::npos) << "the blanks kept: " << text;

  struct SCase
  {
    const char* name;
    const char* country;
    const char* line;
    int32_t sender;
    bool multiplayer;
    bool valid;
  };
  const SCase cases[] = {
      {"the host for a computer country", "EGT", "money 5", 1, false, true},
      {"a word the console runs itself", "EGT", "help", 1, false, false},
      {"a word of nothing", "EGT", "", 1, false, false},
      {"the null country", "---", "money 5", 1, false, false},
      {"another machine", "EGT", "money 5", 2, false, false},
      {"a game of several machines", "EGT", "money 5", 1, true, false},
  };
  for (const SCase& c : cases)
  {
    CCurrentGameState::GetInstance()->SetMultiplayer(c.multiplayer);
    CConsoleCommand sent(CCountryTag::Find(c.country), CString(c.line));
    sent.SetSenderMachineId(c.sender);
    EXPECT_EQ(sent.IsValid(), c.valid) << c.name;
    const CFixedPoint before = Money("EGT");
    sent.Execute();
    if (!c.valid)
      EXPECT_EQ(Money("EGT"), before) << c.name << ": nothing changes";
  }
}

TEST_F(ConsoleCommandTest, WordsChangeTheNamedCountryByTheConsolesArgumentConventions)
{
  Start();
  CCountry& egt = Country("EGT");
  const CFixedPoint westMoney = Money("WMA");
  struct SCase
  {
    const char* line;
    std::function<CFixedPoint()> read;
    // The change the line makes, in thousandths.
    int32_t change;
    std::vector<std::string> output;
  };
  egt.SetDissent(CFixedPoint(20));
  egt.SetNationalUnity(CFixedPoint(50));
  const SCase cases[] = {
      {"money", [] { return Money("EGT"); }, 1000000, {}},
      {"money 250", [] { return Money("EGT"); }, 250000, {}},
      {"money  5", [] { return Money("EGT"); }, 0, {}},
      {"money x12", [] { return Money("EGT"); }, 0, {}},
      {"money 12abc", [] { return Money("EGT"); }, 12000, {}},
      {"supplies 7", [&] { return egt.GetPool().Get(GOODS_SUPPLIES); }, 1000000, {}},
      {"spiesx 3 4", [&] { return egt.GetPool().Get(GOODS_SPIES); }, 0, {}},
      {"spiesx 3", [&] { return egt.GetPool().Get(GOODS_SPIES); }, 3000, {}},
      {"addincome", [&] { return egt.GetPool().Get(GOODS_INCOMES); }, 0, {"1:Unknown command 'addincome'."}},
      {"unity", [&] { return egt.GetNationalUnity(); }, 10000, {}},
      {"unity 1 2", [&] { return egt.GetNationalUnity(); }, 0, {}},
      {"dissent", [&] { return egt.GetDissent(); }, 10000, {}},
      {"dissent 2.5", [&] { return egt.GetDissent(); }, 2500, {}},
      {"dissent -200", [&] { return egt.GetDissent(); }, -32500, {}},
      {"addprestige", [&] { return egt.GetPrestige(); }, 100000, {"1:Adding Prestige: 100"}},
      {"addprestige 7", [&] { return egt.GetPrestige(); }, 7000, {"1:Adding Prestige: 7"}},
      {"addofficers", [&] { return egt.GetOfficers(); }, 100000, {"1:officers added"}},
      {"defcon 6", [&] { return CFixedPoint(egt.GetDefcon()); }, 0, {}},
      {"settech nosuch", [] { return CFixedPoint(); }, 0, {"1:Invalid tech: nosuch"}},
      {"event 999999", [] { return CFixedPoint(); }, 0, {"1:There is no event with ID #999999"}},
      {"killunit 0", [] { return CFixedPoint(); }, 0, {"1:No unit with ID"}},
      {"changecontroller EGT", [] { return CFixedPoint(); }, 0, {"1:Nor controller selected"}},
      {"changecontroller EGT 0", [] { return CFixedPoint(); }, 0, {"1:Invalid province specified"}},
  };
  for (const SCase& c : cases)
  {
    const CFixedPoint before = c.read();
    EXPECT_EQ(Run("EGT", c.line), c.output) << c.line;
    EXPECT_EQ((c.read() - before).GetRaw(), c.change) << c.line;
  }
  EXPECT_EQ(Money("WMA"), westMoney) << "only the named country";
  Run("EGT", "defcon 0");
  EXPECT_EQ(egt.GetDefcon(), 5);
  // The money stays within the stock's bound however much is added.
  Run("EGT", "money 2000000000");
  EXPECT_LE(Money("EGT"), CFixedPoint(999999));
  EXPECT_EQ(Run("EGT", "nukes"), std::vector<std::string>{"1:nukes added"});
  EXPECT_GE(egt.GetNukes(), CFixedPoint(1)) << "filled to what the country may store";
  EXPECT_LE(egt.GetNukes(), CFixedPoint(10));
  EXPECT_EQ(Run("EGT", "inc"), std::vector<std::string>{"1:instant construction on"});
  EXPECT_EQ(Run("EGT", "inc"), std::vector<std::string>{"1:instant construction off"});
}

TEST_F(ConsoleCommandTest, PostedLinesRunOnTheirCountryInTheGameAndAreSaved)
{
  CHeadlessGame& game = Start();
  const CFixedPoint before = Money("WMA");
  game.GetSession().PostCommand(std::make_unique<CConsoleCommand>(CCountryTag::Find("WMA"), CString("money 321")));
  ASSERT_TRUE(game.AdvanceHours(2));
  EXPECT_EQ((Money("WMA") - before).GetRaw(), 321000);
  EXPECT_EQ(m_Output, std::vector<std::string>{}) << "money writes nothing";
  ExpectLoadedGamesSaveTheSame([&] { EXPECT_EQ((Money("WMA") - before).GetRaw(), 321000); });
}
