// The clock's speed steps, the automatic-save request, the lag handling of the pings and its notice in the game's chat,
// and the hand-over of a country to the computer, on one machine.
#include "commands/chatmessage.h"
#include "commands/commandprototypes.h"
#include "commands/controlcommands.h"
#include "commands/startaicommand.h"
#include "ingame/ingameidler.h"
#include "kestrellib/net/sessiontesting.h"
#include "script/keywords.h"
#include "source/state/statefixtures.h"
#include "support/commandio.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string ReadFixture(const std::string& name)
{
  std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/commands/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The sample world's countries; "Host" on machine 1 playing WMA and "Bo" on machine 2 playing LKL; the kinds
// registered; this machine the clock owner of a single-player session, its controller on that session.
class ClockCommandsTest : public StateTest
{
protected:
  void SetUp() override
  {
    StateTest::SetUp();
    IdRegistry::SetIdBase(0, CSession::FIRST_MACHINE_ID);
    RegisterCommandPrototypes();
    ReadSampleCountries();
    NewGame();
    m_Session->SetMachineId(CSession::FIRST_MACHINE_ID);
  }
  void TearDown() override
  {
    State().SetInGameIdler(nullptr);
    m_Idler.reset();
    m_Session.reset();
    ClearCommandPrototypes();
    StateTest::TearDown();
    IdRegistry::Shutdown();
  }

  // The game state as a new game leaves it, with the two players, at speed 2 on START, and a new controller.
  void NewGame()
  {
    State().SetInGameIdler(nullptr);
    m_Idler = std::make_unique<CInGameIdler>(m_Idler->GetSession());
    State().Reset();
    State().ResetPlayers();
    State().SetCountries(*CCountryDataBase::GetInstance());
    AddPlayer("Host", 1, "WMA");
    AddPlayer("Bo", 2, "LKL");
    State().SetInGameIdler(m_Idler.get());
    State().SetCurrentDate(START);
    State().SetSpeed(2);
  }

  static void AddPlayer(const char* name, int32_t machine, const char* country)
  {
    CPlayer player(name, machine);
    player.SetCountry(CCountryDataBase::GetInstance()->GetCountryByTag(country));
    State().AddPlayer(player);
  }

  // Bo's ping of the date lag days behind this machine's, on the game day given, and what it posted run.
  void PingFromBo(int32_t day, int32_t lag)
  {
    CTorDate now = START;
    now.SetHours(now.GetHours() + day * 24);
    State().SetCurrentDate(now);
    CTorDate sent = now;
    sent.SetHours(sent.GetHours() - lag * 24);
    CClientPingCommand ping(sent, 2);
    ping.SetSenderMachineId(2);
    ASSERT_TRUE(ping.IsValid());
    ping.Execute();
    EXPECT_EQ(State().FindPlayerByMachine(2).GetLastPing().GetHours(), sent.GetHours());
    ASSERT_TRUE(m_Session->ExecuteCommands());
  }

  static std::vector<std::string> ChatTexts()
  {
    std::vector<std::string> texts;
    for (const std::unique_ptr<CChatMessage>& item : State().GetChatBuffer().GetItems())
      texts.emplace_back(item->text.GetCharPtr());
    return texts;
  }

  inline static const CTorDate START = CTorDate::FromText("1936.3.10.12");
  std::unique_ptr<CSession> m_Session = MakeLocalSession("clock owner");
  std::unique_ptr<CInGameIdler> m_Idler = std::make_unique<CInGameIdler>(m_Session.get());
};

const std::string SLOW_DOWN_NOTICE = "The game slows down: Bo (@LKL) lags behind.";
const std::string PAUSE_NOTICE = "The game is paused: Bo (@LKL) lags too far behind.";
} // namespace

// Each new kind, and the lag notice as the clock owner posts it, in the golden text; read back from text and from
// bytes, each writes the same again.
TEST_F(ClockCommandsTest, TheKindsWriteTheirGoldenTextAndReadBackEqual)
{
  PingFromBo(0, 6);
  PingFromBo(1, 6);
  ASSERT_EQ(ChatTexts(), std::vector<std::string>{SLOW_DOWN_NOTICE});
  auto notice = std::make_unique<CCountryChatRecord>(
      dynamic_cast<const CCountryChatRecord&>(*State().GetChatBuffer().GetItems().front()));

  CIncreaseGameSpeedCommand faster;
  CDecreaseGameSpeedCommand slower;
  CAutosave save(true);
  CChatMessageCommand chat(std::move(notice), &State().GetChatBuffer(), "clock owner");
  std::string texts;
  for (const CCommand* command : std::vector<const CCommand*>{&faster, &slower, &save, &chat})
  {
    const std::string text = TextOf(*command);
    texts += text;
    std::unique_ptr<CCommand> fromText = FromText(text);
    ASSERT_NE(fromText, nullptr) << text;
    EXPECT_EQ(typeid(*fromText), typeid(*command));
    EXPECT_EQ(TextOf(*fromText), text);
    const CByteBlob bytes = WriteCommandBytes(*command);
    std::unique_ptr<CCommand> fromBytes = FromBytes(bytes);
    ASSERT_NE(fromBytes, nullptr) << text;
    EXPECT_EQ(AsString(WriteCommandBytes(*fromBytes)), AsString(bytes));
    EXPECT_FALSE(command->IsControlCommand()) << text;
  }
  EXPECT_EQ(texts, ReadFixture("clockkinds.txt"));
  const auto back = FromText(TextOf(chat));
  const auto& chatBack = dynamic_cast<const CChatMessageCommand&>(*back);
  ASSERT_NE(chatBack.GetItem(), nullptr);
  EXPECT_EQ(dynamic_cast<const CCountryChatRecord&>(*chatBack.GetItem()),
            dynamic_cast<const CCountryChatRecord&>(*chat.GetItem()));
  EXPECT_EQ(chatBack.GetBuffer().Resolve(), &State().GetChatBuffer());
  EXPECT_TRUE(dynamic_cast<const CAutosave&>(*FromText(TextOf(save))).GetStart());
}

// A lag table on the clock owner. Each row is a new game: a ping on day 0 and another on day 0, then two on day 1 and
// one on day 2, all the row's days behind.
TEST_F(ClockCommandsTest, ALaggingPlayerSlowsTheGameOrPausesItOnceADayAfterTheFirstLagArmedIt)
{
  enum ELevel
  {
    NOTHING,
    SLOW_DOWN,
    PAUSE,
  };
  const struct
  {
    int32_t lag;
    ELevel level;
    bool pausedBefore;
  } cases[] = {
      {-3, NOTHING, false},   {0, NOTHING, false}, {5, NOTHING, false}, {6, SLOW_DOWN, false},
      {10, SLOW_DOWN, false}, {11, PAUSE, false},  {40, PAUSE, false},  {11, PAUSE, true},
  };
  for (const auto& test : cases)
  {
    SCOPED_TRACE("lag " + std::to_string(test.lag) + (test.pausedBefore ? ", paused" : ""));
    NewGame();
    if (test.pausedBefore)
      m_Idler->TogglePause(false, "Host");
    const std::string notice = test.level == PAUSE ? PAUSE_NOTICE : SLOW_DOWN_NOTICE;
    // Each step: the day, then the speed, the pause and the notices after it.
    const struct
    {
      int32_t day;
      int32_t actions;
    } steps[] = {{0, 0}, {0, 0}, {1, 1}, {1, 1}, {2, 2}};
    for (const auto& step : steps)
    {
      PingFromBo(step.day, test.lag);
      const int32_t actions = test.level == NOTHING ? 0 : step.actions;
      EXPECT_EQ(State().GetSpeed(), test.level == SLOW_DOWN ? 2 - actions : 2) << "day " << step.day;
      EXPECT_EQ(m_Idler->IsPaused(), test.pausedBefore || (test.level == PAUSE && actions > 0)) << "day " << step.day;
      EXPECT_EQ(ChatTexts(), std::vector<std::string>(static_cast<size_t>(actions), notice)) << "day " << step.day;
    }
  }
}

// A ping dated before the calendar's first hour is refused whole where it arrives, in either form, with a line:
// the clock owner would count its lag of thousands of years past the range of its arithmetic. One of the first hour
// itself runs, and the lag pauses the game.
TEST_F(ClockCommandsTest, APingDatedBeforeTheCalendarsFirstHourIsRefusedWhole)
{
  for (const int32_t hours : {INT32_MIN, -1, 0})
    for (const bool binary : {false, true})
    {
      SCOPED_TRACE(std::to_string(hours) + (binary ? " binary" : " text"));
      NewGame();
      const CClientPingCommand sent(CTorDate::FromHours(hours), 2);
      RecordingLog log({LOG_KESTREL_ERROR});
      std::unique_ptr<CCommand> read = binary ? FromBytes(WriteCommandBytes(sent)) : FromText(TextOf(sent));
      if (hours < 0)
      {
        EXPECT_EQ(read, nullptr);
        EXPECT_FALSE(log.Lines().empty());
        continue;
      }
      ASSERT_NE(read, nullptr);
      EXPECT_TRUE(log.Lines().empty());
      read->SetSenderMachineId(2);
      ASSERT_TRUE(read->IsValid());
      // The first lag arms, the next day's pauses.
      read->Execute();
      CTorDate tomorrow = START;
      tomorrow.AddDays(1);
      State().SetCurrentDate(tomorrow);
      read->Execute();
      ASSERT_TRUE(m_Session->ExecuteCommands());
      EXPECT_TRUE(m_Idler->IsPaused());
    }
}

TEST_F(ClockCommandsTest, TheNoticeIsTheClockOwnersCountryChatToEveryone)
{
  PingFromBo(0, 20);
  PingFromBo(1, 20);
  ASSERT_EQ(State().GetChatBuffer().GetItems().size(), 1u);
  const auto& item = dynamic_cast<const CCountryChatRecord&>(*State().GetChatBuffer().GetItems().front());
  EXPECT_EQ(item, CCountryChatRecord(CCountryDataBase::GetInstance()->GetCountryByTag("WMA").GetIndex(), "WMA",
                                     PAUSE_NOTICE.c_str(), "Host", {}, 1));
}

// A machine that does not own the clock keeps the dates and does nothing about them.
TEST_F(ClockCommandsTest, OnlyTheClockOwnerHandlesLag)
{
  auto client = std::make_unique<CSession>("client", "NoAdress", SESSION_KIND_CLIENT, 0, 32, 0, 0, CVersion());
  client->SetMachineId(2);
  m_Idler = std::make_unique<CInGameIdler>(client.get());
  NewGame();
  for (const int32_t day : {0, 1, 2, 3})
  {
    CTorDate now = START;
    now.SetHours(now.GetHours() + day * 24);
    State().SetCurrentDate(now);
    CTorDate sent = now;
    sent.SetHours(sent.GetHours() - 30 * 24);
    CClientPingCommand(sent, 2).Execute();
    EXPECT_EQ(State().FindPlayerByMachine(2).GetLastPing().GetHours(), sent.GetHours());
  }
  EXPECT_EQ(State().GetSpeed(), 2);
  EXPECT_FALSE(m_Idler->IsPaused());
  EXPECT_TRUE(State().GetChatBuffer().GetItems().empty());
  EXPECT_FALSE(State().GetLagPauseLatch().set);
  State().SetInGameIdler(nullptr);
  m_Idler.reset();
}

TEST_F(ClockCommandsTest, SpeedStepsStayWithinTheClocksSpeedsAndComeOnlyFromTheClockOwner)
{
  const struct
  {
    int32_t before;
    int32_t step;
    int32_t after;
  } steps[] = {{4, 1, 4}, {3, 1, 4}, {0, -1, 0}, {1, -1, 0}};
  for (const auto& test : steps)
  {
    State().SetSpeed(test.before);
    if (test.step > 0)
      CIncreaseGameSpeedCommand().Execute();
    else
      CDecreaseGameSpeedCommand().Execute();
    EXPECT_EQ(State().GetSpeed(), test.after) << test.before << " " << test.step;
  }

  std::vector<std::unique_ptr<CCommand>> commands;
  commands.push_back(std::make_unique<CIncreaseGameSpeedCommand>());
  commands.push_back(std::make_unique<CDecreaseGameSpeedCommand>());
  commands.push_back(std::make_unique<CAutosave>(true));
  for (const std::unique_ptr<CCommand>& command : commands)
    for (const auto& [sender, valid] : {std::pair{1, true}, std::pair{2, false}, std::pair{0, false}})
    {
      command->SetSenderMachineId(sender);
      EXPECT_EQ(command->IsValid(), valid) << command->GetType() << " from " << sender;
    }
}

TEST_F(ClockCommandsTest, TheSpeedKeysPostStepsAndOnlyThePauseIsKeptForReplay)
{
  State().SetSpeed(1);
  m_Idler->RequestSpeedUp();
  m_Idler->RequestSpeedUp();
  ASSERT_TRUE(m_Session->ExecuteCommands());
  EXPECT_EQ(State().GetSpeed(), 3);
  m_Idler->RequestSlowDown();
  ASSERT_TRUE(m_Session->ExecuteCommands());
  EXPECT_EQ(State().GetSpeed(), 2);

  m_Session->PostCommand(std::make_unique<CAutosave>(true));
  m_Session->PostCommand(std::make_unique<CPauseGame>("Host", false, false));
  PingFromBo(0, 8);
  PingFromBo(1, 8);
  EXPECT_TRUE(m_Idler->IsAutosaveRequested());
  EXPECT_TRUE(m_Idler->IsPaused());
  EXPECT_EQ(State().GetChatBuffer().GetItems().size(), 1u);
  std::vector<int32_t> kept;
  for (const std::unique_ptr<CCommand>& command : m_Session->GetControlCommands())
    kept.push_back(command->GetType());
  EXPECT_EQ(kept, std::vector<int32_t>{KEYWORD_PAUSEGAME});

  // A single-player game pauses and resumes at once.
  m_Idler->RequestPause();
  EXPECT_FALSE(m_Idler->IsPaused());
  m_Idler->RequestPause();
  EXPECT_TRUE(m_Idler->IsPaused());
}

TEST_F(ClockCommandsTest, AnAutosaveRequestSetsAndClearsTheFlag)
{
  CAutosave(true).Execute();
  EXPECT_TRUE(m_Idler->IsAutosaveRequested());
  m_Idler->SetAutosaveNoticeShown(true);
  CAutosave(false).Execute();
  EXPECT_FALSE(m_Idler->IsAutosaveRequested());
  EXPECT_FALSE(m_Idler->IsAutosaveNoticeShown());
}

// The pause in a player's name: another name cannot resume within 30 real seconds; a hard pause is lifted only by
// another hard pause.
TEST_F(ClockCommandsTest, AHardPauseAndAFreshPauseHoldAgainstOthers)
{
  CInGameIdler& idler = *m_Idler;
  idler.TogglePause(false, "Host");
  ASSERT_TRUE(idler.IsPaused());
  idler.TogglePause(false, "Bo");
  EXPECT_TRUE(idler.IsPaused()) << "another name within the 30 seconds";
  idler.UpdateFrame(29.0f);
  idler.TogglePause(false, "Bo");
  EXPECT_TRUE(idler.IsPaused()) << "29 seconds on";
  idler.TogglePause(false, "Host");
  EXPECT_FALSE(idler.IsPaused()) << "the pausing player";

  idler.TogglePause(false, "Host");
  idler.UpdateFrame(20.0f);
  idler.UpdateFrame(11.0f);
  idler.TogglePause(false, "Bo");
  EXPECT_FALSE(idler.IsPaused()) << "another name after 31 seconds";

  idler.TogglePause(true, "Host");
  EXPECT_TRUE(idler.IsPaused());
  EXPECT_TRUE(idler.IsHardPaused());
  idler.UpdateFrame(60.0f);
  for (const char* name : {"Host", "Bo"})
  {
    idler.TogglePause(false, name);
    EXPECT_TRUE(idler.IsPaused()) << name;
  }
  CPauseGame("Host", false, false).Execute();
  EXPECT_TRUE(idler.IsPaused()) << "the pause key's command";
  idler.TogglePause(true, "Bo");
  EXPECT_FALSE(idler.IsPaused());
  EXPECT_FALSE(idler.IsHardPaused());
}

// A chat command reads whole or not at all, names a buffer that exists, and speaks in the sender's player's name.
TEST_F(ClockCommandsTest, AChatCommandIsRefusedWholeOrRunsForItsSendersPlayer)
{
  auto item = std::make_unique<CCountryChatRecord>(1, "WMA", "hello", "Bo", std::vector<CString>{"Host"}, 0);
  CChatMessageCommand chat(std::move(item), &State().GetChatBuffer(), "s");
  const std::string text = TextOf(chat);
  const std::unique_ptr<CCommand> whole = FromText(text);
  ASSERT_NE(whole, nullptr) << text;
  EXPECT_EQ(dynamic_cast<const CCountryChatRecord&>(*dynamic_cast<const CChatMessageCommand&>(*whole).GetItem()),
            dynamic_cast<const CCountryChatRecord&>(*chat.GetItem()));

  RecordingLog log;
  const size_t record = text.find("countrychat");
  ASSERT_NE(record, std::string::npos) << text;
  std::string unknown = text;
  unknown.replace(record, std::string("countrychat").size(), "personalmessage");
  EXPECT_EQ(FromText(unknown), nullptr) << unknown;
  const CByteBlob bytes = WriteCommandBytes(chat);
  for (const uint32_t cut : {bytes.GetSize() - 1, bytes.GetSize() - 4, bytes.GetSize() / 2})
    EXPECT_EQ(FromBytes(CByteBlob(bytes.GetData(), cut)), nullptr) << cut;

  const struct
  {
    const char* what;
    int32_t sender;
    bool valid;
  } senders[] = {{"Bo's machine", 2, true}, {"the host for Bo", 1, false}, {"a stranger", 3, false}};
  for (const auto& test : senders)
  {
    whole->SetSenderMachineId(test.sender);
    EXPECT_EQ(whole->IsValid(), test.valid) << test.what;
  }
  whole->SetSenderMachineId(2);
  whole->Execute();
  EXPECT_EQ(ChatTexts(), std::vector<std::string>{"hello"});

  // A new game empties the buffer; a buffer that is gone makes the command invalid.
  NewGame();
  EXPECT_TRUE(ChatTexts().empty());
  CChatMessageCommand nowhere(chat.GetItem()->Clone(), nullptr, "s");
  nowhere.SetSenderMachineId(2);
  EXPECT_FALSE(nowhere.IsValid());
}

// A hand-over reads back as written in either form; it is valid from the machine that plays the country, or from the
// host for a country no machine plays, and it gives the country to the computer.
TEST_F(ClockCommandsTest, AStartAICommandReadsBackAndHandsOverOnlyACountryItsSenderMayActFor)
{
  const auto tag = [](const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); };
  const CStartAICommand sent(tag("LKL"));
  const std::string text = TextOf(sent);
  for (const bool binary : {false, true})
  {
    std::unique_ptr<CCommand> read = binary ? FromBytes(WriteCommandBytes(sent)) : FromText(text);
    ASSERT_NE(read, nullptr) << binary;
    const auto* command = dynamic_cast<const CStartAICommand*>(read.get());
    ASSERT_NE(command, nullptr) << binary;
    EXPECT_EQ(command->GetCountry(), tag("LKL")) << binary;
    EXPECT_EQ(TextOf(*command), text) << binary;
  }

  struct SCase
  {
    int32_t sender;
    const char* country;
    bool valid;
  };
  for (const SCase& c : {SCase{2, "LKL", true}, SCase{2, "WMA", false}, SCase{1, "LKL", false}, SCase{1, "WMA", true},
                         SCase{1, "EGT", true}, SCase{2, "EGT", false}, SCase{1, "---", false}})
  {
    CStartAICommand command(tag(c.country));
    command.SetSenderMachineId(c.sender);
    EXPECT_EQ(command.IsValid(), c.valid) << c.sender << " " << c.country;
  }
  State().SetController(tag("LKL"), 2);
  State().SetController(tag("WMA"), 1);
  CStartAICommand command(tag("LKL"));
  command.SetSenderMachineId(2);
  command.Execute();
  EXPECT_TRUE(State().IsAIControlled(tag("LKL")));
  EXPECT_FALSE(State().IsAIControlled(tag("WMA")));

  // The hand-over of the players' countries posts one command each, in the list's order, and empties the list.
  std::vector<CCountryTag> countries = {tag("WMA"), tag("EGT")};
  HandCountriesToAI(*m_Session, countries);
  EXPECT_TRUE(countries.empty());
  ASSERT_TRUE(m_Session->ExecuteCommands());
  EXPECT_TRUE(State().IsAIControlled(tag("WMA")));
}
