/*
 * Builds a small world by hand and drives the war preparation command through it: written to text
 * and bytes, read back, given a sender, checked and executed. What the command does is observed on
 * the AI strategy of the country it names, where a war target appears, is updated or goes away.
 * Commands travel through Received or FromText and then through RunIfValid, so each one is judged
 * before it runs. The country table, game state, players and prototypes are global state, which
 * SetUp fills in order and TearDown takes apart.
 */
#include "commands/preparewarcommand.h"

#include "ai/aistrategy.h"
#include "commands/commandprototypes.h"
#include "country/country.h"
#include "events/decision.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "net/session.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "support/commandio.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/golden.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t HOST = CSession::FIRST_MACHINE_ID;
constexpr int32_t CLIENT = HOST + 1;

// The sample world's four countries, each owning the province of its index; "Host" on the first machine plays
// WMA, "Bo" on the second LKL, EGT and DUN are the computer's. One decision, "march_east".
class PrepareWarCommandTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"WMA", "LKL", "EGT", "DUN"});
    // Five provinces for four countries: ids 0 to 4 are created, and the owner loop below starts
    // at 1, so province 0 gets no owner there.
    for (int32_t id = 0; id < 5; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    // The provinces must be in the game state before players are added. The fixture goes on using
    // its own vector afterwards, to set the owners.
    HandProvincesToGameState(m_Provinces);
    for (int32_t id = 1; id < 5; ++id)
      m_Provinces[static_cast<size_t>(id)]->SetOwner(Tag(id));
    for (const auto& [name, machine, country] : {std::tuple{"Host", HOST, 1}, std::tuple{"Bo", CLIENT, 2}})
    {
      CPlayer player(name, machine);
      player.SetCountry(Tag(country));
      CCurrentGameState::GetInstance()->AddPlayer(player);
    }
    CDecisionTable::Get().Add("march_east");
    RegisterCommandPrototypes();
  }

  void TearDown() override
  {
    // The game state is destroyed while the provinces it was given still exist, and the provinces
    // go before the templates, to which they were handed raw pointers. Tag and Strategy cannot be
    // used once the country database is destroyed.
    ClearCommandPrototypes();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CDecisionTable::Get().Clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  // The index counts from 1 in the order of the table made in SetUp: Tag(3) is EGT and Tag(4) is
  // DUN.
  static CCountryTag Tag(int32_t index) { return CCountryDataBase::GetInstance()->GetCountry(index)->GetCountryTag(); }
  static CAIStrategy& Strategy(int32_t index) { return Tag(index).GetCountry()->GetAIStrategy(); }

  // The command as a machine receives it from the sender.
  static std::unique_ptr<CCommand> Received(const CPrepareWarCommand& command, int32_t sender)
  {
    // The sender is set on the command after it is read back, not passed to the writer. A failed
    // read stays null and is handed on to RunIfValid.
    std::unique_ptr<CCommand> read = FromBytes(WriteCommandBytes(command));
    if (read != nullptr)
      read->SetSenderMachineId(sender);
    return read;
  }

  // Every machine's part of a session: a command runs only when valid.
  static bool RunIfValid(CCommand* command)
  {
    // A command that could not be read counts as refused, so callers need not tell a null from an
    // invalid one.
    if (command == nullptr || !command->IsValid())
      return false;
    command->Execute();
    return true;
  }

  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(PrepareWarCommandTest, BothFormsWriteTheirGoldenBytesAndReadBackEqual)
{
  // The three cover a preparation with a decision and a limit, one with a negative value and no
  // decision, and a cancel.
  const CPrepareWarCommand commands[] = {
      CPrepareWarCommand(Tag(3), Tag(4), 2500, CString("march_east"), true, false),
      CPrepareWarCommand(Tag(3), Tag(1), -125, CString(), false, false),
      CPrepareWarCommand(Tag(4), Tag(3), 0, CString(), false, true),
  };
  std::string texts;
  std::string bytes;
  for (const CPrepareWarCommand& command : commands)
  {
    const std::string text = TextOf(command);
    texts += text;
    bytes += AsString(WriteCommandBytes(command));
    std::vector<std::unique_ptr<CCommand>> reads;
    reads.push_back(FromText(text));
    reads.push_back(FromBytes(WriteCommandBytes(command)));
    for (const std::unique_ptr<CCommand>& read : reads)
    {
      const auto* back = dynamic_cast<const CPrepareWarCommand*>(read.get());
      // Stops the test here, because the lines below dereference the result of the cast.
      ASSERT_NE(back, nullptr) << text;
      EXPECT_EQ(back->GetCountry(), command.GetCountry());
      EXPECT_EQ(back->GetTarget(), command.GetTarget());
      EXPECT_EQ(back->GetValue(), command.GetValue());
      EXPECT_EQ(back->GetDecision(), command.GetDecision());
      EXPECT_EQ(back->IsLimited(), command.IsLimited());
      EXPECT_EQ(back->IsCancel(), command.IsCancel());
      EXPECT_EQ(TextOf(*back), text);
    }
  }
  // Both golden files hold the three commands joined in array order, so adding or reordering a
  // command changes both.
  ExpectGolden("commands/preparewar.txt", texts);
  ExpectGolden("commands/preparewar.bin", bytes);
}

TEST_F(PrepareWarCommandTest, ItPreparesAndCancelsOnTheStrategyWithTheValueInThousandths)
{
  std::unique_ptr<CCommand> prepare =
      Received(CPrepareWarCommand(Tag(3), Tag(4), 2500, CString("march_east"), true, false), HOST);
  ASSERT_TRUE(RunIfValid(prepare.get()));
  // The pointer is read again after the second preparation, so preparing against the same target
  // has to update the existing entry in place.
  const CCountryWarTargetValue* target = Strategy(3).GetWarTarget(Tag(4));
  ASSERT_NE(target, nullptr);
  // 2500 / 1000 is 2.5, which a float holds exactly, so plain equality is enough.
  EXPECT_EQ(target->GetValue(), 2.5f);
  EXPECT_EQ(target->GetDecision(), CDecisionTable::Get().FindDecision("march_east"));
  EXPECT_TRUE(target->IsLimited());

  // A third of a point is kept as its thousandths over 1000 on every machine.
  std::unique_ptr<CCommand> again = Received(CPrepareWarCommand(Tag(3), Tag(4), 333, CString(), false, false), HOST);
  ASSERT_TRUE(RunIfValid(again.get()));
  EXPECT_EQ(target->GetValue(), 333.0f / 1000.0f);
  EXPECT_TRUE(target->IsLimited()) << "the first preparation's limit stays";

  std::unique_ptr<CCommand> cancel = Received(CPrepareWarCommand(Tag(3), Tag(4), 0, CString(), false, true), HOST);
  ASSERT_TRUE(RunIfValid(cancel.get()));
  EXPECT_TRUE(Strategy(3).GetWarTargets().empty());
}

TEST_F(PrepareWarCommandTest, BadInputOrAnotherMachinesCountryChangesNothing)
{
  struct SCase
  {
    const char* what;
    std::string text;
    int32_t sender;
  };
  // The value 4294968296 is 2^32 + 1000: cut to 32 bits it would turn into an ordinary 1000, so
  // the reader has to notice the overflow itself. The last two cases are well formed and differ
  // from accepted commands only in their sender.
  const std::vector<SCase> cases = {
      {"no target", R"(prepare_war_command = { country = "EGT" target = "---" value = 1000 })", HOST},
      {"letters of no country", R"(prepare_war_command = { country = "EGT" target = "XYZ" value = 1000 })", HOST},
      {"an unknown decision",
       R"(prepare_war_command = { country = "EGT" target = "DUN" value = 1000 decision = "march_west" })", HOST},
      {"a value beyond 32 bits", R"(prepare_war_command = { country = "EGT" target = "DUN" value = 4294968296 })",
       HOST},
      {"no country", R"(prepare_war_command = { target = "DUN" value = 1000 })", HOST},
      {"a computer country's from a client", R"(prepare_war_command = { country = "EGT" target = "DUN" })", CLIENT},
      {"the client's country from the host", R"(prepare_war_command = { country = "LKL" target = "DUN" })", HOST},
  };
  for (const SCase& c : cases)
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    std::unique_ptr<CCommand> read = FromText(c.text);
    // A bad text may fail at reading or later in IsValid; the test accepts either, as long as
    // nothing runs.
    if (read != nullptr)
      read->SetSenderMachineId(c.sender);
    EXPECT_FALSE(RunIfValid(read.get())) << c.what;
    // Looks at all four strategies, so a target filed under the wrong country would show up too.
    for (int32_t index = 1; index <= 4; ++index)
      EXPECT_TRUE(Strategy(index).GetWarTargets().empty()) << c.what;
  }
  // The same command from the machines that control the countries runs.
  for (const auto& [text, sender] :
       {std::pair{R"(prepare_war_command = { country = "EGT" target = "DUN" })", HOST},
        std::pair{R"(prepare_war_command = { country = "LKL" target = "DUN" })", CLIENT}})
  {
    // These are the texts of the last two refused cases with the senders swapped, which ties those
    // refusals to the sender. Neither text gives a value, so leaving it out is no ground for
    // refusal.
    std::unique_ptr<CCommand> read = FromText(text);
    ASSERT_NE(read, nullptr);
    read->SetSenderMachineId(sender);
    EXPECT_TRUE(RunIfValid(read.get())) << text;
  }
}
} // namespace
