// Test fixtures of the game's run: a headless game on the sample world (mounted as StateTest mounts it) with
// the command kinds registered, a recorder of the steps the updates run, and two machines of one network game
// in processes of their own (the client a program of its own) with their checksums day by day and what the
// machines' scripts ask of their games.
#pragma once

#include "application/headlessgame.h"
#include "commands/commandprototypes.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/diplomaticaction.h"
#include "events/eventmanager.h"
#include "net/session.h"
#include "script/keywords.h"
#include "support/loadbound.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "source/state/statefixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// The first line where two saves part, with the lines of each; empty when they are equal.
inline std::string FirstDifference(const std::string& expected, const std::string& actual)
{
  if (expected == actual)
    return {};
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
    ++at;
  const size_t begin = expected.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = begin == std::string::npos ? 0 : begin + 1;
  const auto line = [from](const std::string& text) { return text.substr(from, text.find('\n', from) - from); };
  return "byte " + std::to_string(at) + " of " + std::to_string(expected.size()) + "/" +
         std::to_string(actual.size()) + ", line " + std::to_string(std::count(expected.begin(), expected.begin() +
         static_cast<std::ptrdiff_t>(from), '\n') + 1) + ": \"" + line(expected) + "\" became \"" + line(actual) + "\"";
}

class HeadlessTest : public StateTest
{
protected:
  void SetUp() override
  {
    StateTest::SetUp();
    RegisterCommandPrototypes();
  }

  void TearDown() override
  {
    m_Game.reset();
    ClearCommandPrototypes();
    StateTest::TearDown();
  }

  // The running game's save body in either form.
  static std::string SaveBody(bool binary)
  {
    // Room for as many bytes as the last save of the form and an eighth more: a large world's save, tens of
    // megabytes, is not copied as it grows.
    static size_t lastSize[2] = {};
    size_t& last = lastSize[binary ? 1 : 0];
    MemoryWriter writer(binary);
    writer.Reserve(last + last / 8);
    writer.Writer().WriteGameState(*CCurrentGameState::GetInstance());
    EXPECT_TRUE(writer.Writer().HasNoErrors()) << writer.Writer().GetErrorText();
    last = writer.GetSize();
    return writer.Bytes();
  }

  static bool LoadBody(const std::string& bytes, bool binary)
  {
    std::unique_ptr<ScriptReader> reader = MakeReader(bytes, binary, "save");
    return CCurrentGameState::GetInstance()->LoadSaveGame(*reader);
  }

  CHeadlessGame& Start(SHeadlessGameOptions options = {})
  {
    m_Game.reset();
    m_Game = std::make_unique<CHeadlessGame>(std::move(options));
    EXPECT_TRUE(m_Game->IsLoaded()) << m_Game->GetError();
    // The computer players pick their events' options by draws of the AI's generator: a fixed draw makes a game
    // and its loaded copy pick alike, whatever their generators drew before.
    CEventManager::GetInstance()->SetPickSource([] { return 0; });
    return *m_Game;
  }

  // The running game saved in both forms, each loaded into a fresh game, which saves the same bytes again; the
  // check runs after each load.
  void ExpectLoadedGamesSaveTheSame(const std::function<void()>& check = nullptr)
  {
    const std::string text = SaveBody(false);
    const std::string binary = SaveBody(true);
    Start();
    for (const bool fromBinary : {false, true})
    {
      SCOPED_TRACE(fromBinary ? "from binary" : "from text");
      ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
      EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
      EXPECT_TRUE(SaveBody(true) == binary);
      if (check)
        check();
    }
  }

  std::unique_ptr<CHeadlessGame> m_Game;
};

// Keeps the steps the game state's updates run, "step" or "step object", while it lives; a filter picks the
// steps kept (all when none is given).
class StepRecorder
{
public:
  explicit StepRecorder(CGameState& state, std::function<bool(const std::string&)> keep = nullptr)
      : m_State(state), m_Keep(std::move(keep))
  {
    m_State.SetUpdateTrace([this](const char* step, int32_t object)
    {
      const std::string name(step);
      if (m_Keep && !m_Keep(name))
        return;
      m_Steps.push_back(object >= 0 ? name + " " + std::to_string(object) : name);
    });
  }
  ~StepRecorder() { m_State.SetUpdateTrace(nullptr); }
  StepRecorder(const StepRecorder&) = delete;
  StepRecorder& operator=(const StepRecorder&) = delete;

  const std::vector<std::string>& Steps() const { return m_Steps; }
  void Clear() { m_Steps.clear(); }
  // One step a line.
  std::string Text() const
  {
    std::string text;
    for (const std::string& step : m_Steps)
      text += step + "\n";
    return text;
  }
  int Count(const std::string& step) const
  {
    int count = 0;
    for (const std::string& kept : m_Steps)
      count += kept == step ? 1 : 0;
    return count;
  }

private:
  CGameState& m_State;
  std::function<bool(const std::string&)> m_Keep;
  std::vector<std::string> m_Steps;
};

// --- Two machines in step ---

// What one machine of a two-machine game reported from its process.
struct SMachineReport
{
  // The checksums after each day, by the day's number from 1.
  std::map<int32_t, std::vector<SObjectChecksum>> days;
  // What the machine's script noted, by name.
  std::map<std::string, std::string> notes;
  // Lines the machine's script kept, in order.
  std::vector<std::string> lines;
  // Why the machine could not play its part; empty when it could.
  std::string failure;

  void Fail(const std::string& why)
  {
    if (failure.empty())
      failure = why;
  }
};

// The day, from 1, whose checksums differ first between the two machines, as "day 3: country WMA, province 7"
// (the objects in the order the save writes them); empty when every day agrees. A day that only one machine
// reached differs on "every object".
inline std::string FirstDifferingDay(const SMachineReport& host, const SMachineReport& client)
{
  std::vector<int32_t> days;
  for (const SMachineReport* report : {&host, &client})
    for (const auto& [day, checksums] : report->days)
      days.push_back(day);
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  for (const int32_t day : days)
  {
    const auto ofHost = host.days.find(day);
    const auto ofClient = client.days.find(day);
    if (ofHost == host.days.end() || ofClient == client.days.end())
      return "day " + std::to_string(day) + ": every object";
    std::vector<std::string> differing;
    std::map<std::string, uint64_t> clientValues;
    for (const SObjectChecksum& checksum : ofClient->second)
      clientValues[checksum.name] = checksum.value;
    for (const SObjectChecksum& checksum : ofHost->second)
    {
      const auto found = clientValues.find(checksum.name);
      if (found == clientValues.end() || found->second != checksum.value)
        differing.push_back(checksum.name);
      if (found != clientValues.end())
        clientValues.erase(found);
    }
    for (const SObjectChecksum& checksum : ofClient->second)
      if (clientValues.count(checksum.name) != 0)
        differing.push_back(checksum.name);
    if (differing.empty())
      continue;
    std::string text = "day " + std::to_string(day) + ":";
    for (size_t i = 0; i < differing.size(); ++i)
      text += (i == 0 ? " " : ", ") + differing[i];
    return text;
  }
  return {};
}

// What each machine keeps for itself by design, and so stays out of the checksums:
// - the local player: the game state's "player", the country this machine's player plays (a shared game
//   writes no automation of the local player);
// - the pending diplomatic actions: a country keeps them only beside its AI or its player, each under the
//   keyword of its kind;
// - a country's research goals ("tech_goals"): the plan of the machine that steers the country, which alone adds
//   goals and walks them;
// - the battle plans ("battle_plan"): the owner's machine changes its own list at once and sends the changes
//   only every two seconds, so its list runs ahead of the others' by design;
// - the AI's own data: the position of the AI's generator ("ai_seed", "ai_count"), from which each machine draws
//   for itself after the set-up seeded it, and the progress of the AI objects that machine alone holds
//   ("ai_first_pass", "ai_setup_pending", and the units' marks and theatre agents' lists under "ai_units").
// Asked inside a machine's process, where the game exists.
inline SChecksumExclusions MachineLocalMembers()
{
  std::vector<int32_t> actionKinds;
  for (int32_t key = TOKEN_FIRST_KEYWORD; key <= TOKEN_LAST_KEYWORD; ++key)
    if (IsDiplomaticActionKeyword(key))
      actionKinds.push_back(key);
  SChecksumExclusions exclusions;
  exclusions.gameStateKeys = {KEYWORD_PLAYER,         KEYWORD_AI_SEED,         KEYWORD_AI_COUNT,
                              KEYWORD_AI_FIRST_PASS, KEYWORD_AI_SETUP_PENDING, KEYWORD_BATTLE_PLAN,
                              KEYWORD_AI_UNITS};
  exclusions.isCountryKeyLeftOut = [actionKinds](int32_t key)
  { return key == KEYWORD_TECH_GOALS || std::find(actionKinds.begin(), actionKinds.end(), key) != actionKinds.end(); };
  return exclusions;
}

// A text save without the game state's members of the machine that wrote it: its player, the AI generator it
// alone draws from, and the progress of the AI objects it alone holds (the host's, of the computer countries).
inline std::string WithoutMachinesOwnMembers(std::string save)
{
  for (const char* key : {"\nplayer=", "\nai_seed=", "\nai_count="})
    if (const size_t at = save.find(key); at != std::string::npos)
      save.erase(at, save.find('\n', at + 1) - at);
  for (const char* key : {"\nai_first_pass=", "\nai_setup_pending=", "\nai_units="})
    for (size_t at = save.find(key); at != std::string::npos; at = save.find(key, at))
    {
      // To the brace that closes the block.
      size_t end = save.find('{', at);
      for (int32_t depth = 0; end != std::string::npos; ++end)
        if (save[end] == '{')
          ++depth;
        else if (save[end] == '}' && --depth == 0)
          break;
      if (end == std::string::npos)
        break;
      save.erase(at, save.find('\n', end) - at);
    }
  return save;
}

// The names of the objects whose checksums differ between two lists of one world; empty when the sizes differ
// too, which the caller checks first.
inline std::vector<std::string> DifferingObjects(const std::vector<SObjectChecksum>& first,
                                                 const std::vector<SObjectChecksum>& second)
{
  std::vector<std::string> differing;
  for (size_t i = 0; i < first.size() && i < second.size(); ++i)
    if (first[i].value != second[i].value)
      differing.push_back(first[i].name);
  return differing;
}

inline std::string DateText(const CHeadlessGame& game)
{
  return game.GetGameState().GetCurrentDate().ToText().GetCharPtr();
}

inline const CTorDate START = CTorDate::FromText("1936.1.1.0");

inline int32_t HoursSinceStart(const CHeadlessGame& game)
{
  return game.GetGameState().GetCurrentDate().GetHours() - START.GetHours();
}

inline CTorDate HoursAfterStart(int32_t hours)
{
  CTorDate date = START;
  date.SetHours(date.GetHours() + hours);
  return date;
}

// The machine's note of the name; "(none)" when it noted none.
inline std::string Note(const SMachineReport& report, const std::string& name)
{
  const auto found = report.notes.find(name);
  return found != report.notes.end() ? found->second : "(none)";
}

// The client noted every name the host noted, each with the host's value.
inline void ExpectTheClientNotedAsTheHost(const SMachineReport& host, const SMachineReport& client)
{
  for (const auto& [key, value] : host.notes)
    EXPECT_EQ(Note(client, key), value) << key;
}

inline int32_t CountPauses(const CHeadlessGame& game)
{
  int32_t pauses = 0;
  for (const std::unique_ptr<CCommand>& command : game.GetSession().GetControlCommands())
    pauses += command->GetType() == KEYWORD_PAUSEGAME ? 1 : 0;
  return pauses;
}

inline int32_t CountLines(const RecordingLog& log, const std::string& start)
{
  int32_t count = 0;
  for (const std::string& line : log.FirstLines())
    count += line.starts_with(start) ? 1 : 0;
  return count;
}
// How the client of a two-machine game takes part.
enum class EClientPart
{
  // Joins before the first hour and plays LKL.
  PLAYER,
  // Joins before the first hour without a player entry: it only watches.
  OBSERVER,
  // Asks to join only when the host's script calls InviteClient, once the game runs; no player entry.
  LATE,
};

// Runs a host and a client of one game on 127.0.0.1, each loading the sample world in a program of its own:
// this test program started afresh on this test alone. Each has its own address layout, allocator and Lua
// string hashes, and neither inherits what earlier tests of this program left behind (dynamic token ids
// follow the order names were first made in, and binary state carries them). The host listens on a port the
// system finds free and tells it the test through an inherited pipe; the test then starts the client. For a
// PLAYER client, both machines record the same two players before the first hour, "Host" of machine 1
// playing WMA and "Client" of the machine the host gave the client playing LKL; otherwise "Host" alone. The
// rest are computer countries. Then each runs its script. A process still running when the limit (stretched by the
// machine's load) passes is killed by its process id.
class TwoMachineTest : public HeadlessTest
{
protected:
  // One machine's part. A joining client's runs once both machines have recorded the players, the client has
  // entered the game and the host has seen it do so, before the first hour; a LATE client's runs once its
  // host answered its request, whatever the answer.
  using MachineScript = std::function<void(CHeadlessGame& game, SMachineReport& report)>;

  static constexpr int32_t HOST_MACHINE = CSession::FIRST_MACHINE_ID;
  static constexpr std::chrono::seconds RUN_LIMIT{90};

  struct SRun
  {
    SMachineReport host;
    SMachineReport client;
  };

  // The two reports; a machine that failed or overran its bound says so in its report's failure. In the
  // client's program this runs the client's part and ends the program.
  SRun RunTwoMachines(const MachineScript& host, const MachineScript& client, EClientPart part = EClientPart::PLAYER)
  {
    if (const char* port = std::getenv(CLIENT_PORT_VARIABLE))
      RunOwnProgram(false, static_cast<uint16_t>(std::stoi(port)), client, part, -1, ReadyFd());
    if (const char* portFd = std::getenv(HOST_PORT_FD_VARIABLE))
      RunOwnProgram(true, 0, host, part, std::stoi(portFd), ReadyFd());

    using Clock = std::chrono::steady_clock;
    const std::chrono::milliseconds bound = UnderLoad(RUN_LIMIT);
    const Clock::time_point deadline = Clock::now() + bound;
    const std::filesystem::path hostPath = m_Root / "host.report";
    const std::filesystem::path clientPath = m_Root / "client.report";
    const std::filesystem::path hostLog = m_Root / "host.log";
    const std::filesystem::path clientLog = m_Root / "client.log";
    int portPipe[2];
    if (pipe2(portPipe, O_CLOEXEC) != 0)
      return Failed("no pipe for the port");
    // The client tells the host through this pipe that it has loaded its world and now connects: the host's
    // wait for it is the network's time alone, not that of a program starting and loading on a busy machine.
    int readyPipe[2];
    if (pipe2(readyPipe, O_CLOEXEC) != 0)
    {
      close(portPipe[0]);
      close(portPipe[1]);
      return Failed("no pipe for the client's start");
    }
    const pid_t hostPid = StartMachineProgram({std::string(HOST_PORT_FD_VARIABLE) + "=" + std::to_string(portPipe[1]),
                                               std::string(READY_FD_VARIABLE) + "=" + std::to_string(readyPipe[0]),
                                               std::string(REPORT_VARIABLE) + "=" + hostPath.string()},
                                              hostLog, {portPipe[1], readyPipe[0]});
    close(portPipe[1]);
    close(readyPipe[0]);
    uint16_t port = 0;
    const bool portRead = hostPid > 0 && ReadPort(portPipe[0], deadline, port);
    close(portPipe[0]);
    // A host that never told its port has nothing more to give.
    if (hostPid > 0 && !portRead)
      kill(hostPid, SIGKILL);
    const pid_t clientPid =
        portRead ? StartMachineProgram({std::string(CLIENT_PORT_VARIABLE) + "=" + std::to_string(port),
                                        std::string(READY_FD_VARIABLE) + "=" + std::to_string(readyPipe[1]),
                                        std::string(REPORT_VARIABLE) + "=" + clientPath.string()},
                                       clientLog, {readyPipe[1]})
                 : -1;
    // From here the host sees the end of the pipe once the client has written to it or ended.
    close(readyPipe[1]);
    SRun run;
    const std::string hostEnd = Await(hostPid, deadline, bound);
    const std::string clientEnd = !portRead        ? "never started: no port from the host"
                                  : clientPid <= 0 ? "could not be started"
                                                   : Await(clientPid, deadline, bound);
    run.host = ReadReport(hostPath);
    run.client = ReadReport(clientPath);
    if (!hostEnd.empty())
      run.host.failure = "host " + hostEnd + (run.host.failure.empty() ? "" : "; " + run.host.failure) +
                         "; its output:\n" + Tail(hostLog);
    if (!clientEnd.empty())
      run.client.failure = "client " + clientEnd + (run.client.failure.empty() ? "" : "; " + run.client.failure) +
                           "; its output:\n" + Tail(clientLog);
    return run;
  }

  // Runs the scripts one after another, each in a program of its own (this test program started afresh on this
  // test alone) with a single-player game of the sample world, as machines that meet only through files: a save
  // one of them writes into SharedFolder() the next can load. Their reports in order; a program that failed or
  // overran the bound says so in its report's failure. In a script's program this runs its script and ends the
  // program.
  std::vector<SMachineReport> RunInTurn(const std::vector<MachineScript>& scripts)
  {
    if (const char* turn = std::getenv(TURN_VARIABLE))
    {
      const size_t index = static_cast<size_t>(std::stoul(turn));
      const char* reportPath = std::getenv(REPORT_VARIABLE);
      if (index < scripts.size())
        RunAlone(scripts[index], reportPath != nullptr ? reportPath : "", m_Root);
      _exit(1);
    }
    std::vector<SMachineReport> reports;
    for (size_t index = 0; index < scripts.size(); ++index)
    {
      const std::filesystem::path reportPath = m_Root / ("turn" + std::to_string(index) + ".report");
      const std::filesystem::path logPath = m_Root / ("turn" + std::to_string(index) + ".log");
      const pid_t pid = StartMachineProgram({std::string(TURN_VARIABLE) + "=" + std::to_string(index),
                                             std::string(SHARED_FOLDER_VARIABLE) + "=" + m_Root.string(),
                                             std::string(REPORT_VARIABLE) + "=" + reportPath.string()},
                                            logPath, {});
      const std::chrono::milliseconds bound = UnderLoad(RUN_LIMIT);
      const std::string end = Await(pid, std::chrono::steady_clock::now() + bound, bound);
      SMachineReport& report = reports.emplace_back(ReadReport(reportPath));
      if (!end.empty())
        report.failure = "turn " + std::to_string(index) + " " + end +
                         (report.failure.empty() ? "" : "; " + report.failure) + "; its output:\n" + Tail(logPath);
    }
    return reports;
  }

  // In a script of RunInTurn: the folder that the programs of one run share.
  static std::filesystem::path SharedFolder()
  {
    const char* folder = std::getenv(SHARED_FOLDER_VARIABLE);
    return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
  }

  // Both machines ran their parts to the end; otherwise what each said of its failure.
  static ::testing::AssertionResult BothRan(const SRun& run)
  {
    if (run.host.failure.empty() && run.client.failure.empty())
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "host: " << run.host.failure << "; client: " << run.client.failure;
  }

  // In the host's script of a LATE client: the client may ask to join now.
  static void InviteClient()
  {
    if (s_InviteFd >= 0 && TellPort(s_InviteFd, s_InvitePort))
      AwaitClientStart(s_ReadyFd);
    s_InviteFd = -1;
    s_ReadyFd = -1;
  }

  // Records each day's checksums (the hook, when given, as RecordDays runs it) and plays the game to the end of
  // the last day.
  static void PlayRecordedDays(CHeadlessGame& game, SMachineReport& report, int32_t lastDay,
                               std::function<void(int32_t day)> hook = nullptr)
  {
    RecordDays(game, report, MachineLocalMembers(), lastDay, std::move(hook));
    if (!game.AdvanceTo(HoursAfterStart(lastDay * 24)))
      report.Fail("stopped at " + DateText(game));
  }

  // Records the checksums at the end of the hour that starts each day from the game's start, up to the last
  // day; the hook, when given, runs first, with the day's number.
  static void RecordDays(CHeadlessGame& game, SMachineReport& report, const SChecksumExclusions& exclusions,
                         int32_t lastDay, std::function<void(int32_t day)> hook = nullptr)
  {
    const int32_t start = SHeadlessGameOptions().startDate.GetHours();
    game.SetHourEndHandler([&game, &report, exclusions, lastDay, hook, start]
    {
      const int32_t hours = game.GetGameState().GetCurrentDate().GetHours() - start;
      const int32_t day = hours / 24;
      if (hours % 24 != 0 || day < 1 || day > lastDay)
        return;
      if (hook)
        hook(day);
      report.days[day] = ComputeObjectChecksums(game.GetGameState(), exclusions);
    });
  }

private:
  // What the test hands a machine's program: the client the host's port, the host the pipe it tells its port
  // through, each where its report goes.
  static constexpr const char* CLIENT_PORT_VARIABLE = "KESTREL_TEST_CLIENT_PORT";
  static constexpr const char* HOST_PORT_FD_VARIABLE = "KESTREL_TEST_HOST_PORT_FD";
  static constexpr const char* READY_FD_VARIABLE = "KESTREL_TEST_READY_FD";
  static constexpr const char* REPORT_VARIABLE = "KESTREL_TEST_MACHINE_REPORT";
  static constexpr const char* TURN_VARIABLE = "KESTREL_TEST_TURN";
  static constexpr const char* SHARED_FOLDER_VARIABLE = "KESTREL_TEST_SHARED_FOLDER";

  // The host's end of the port pipe while a LATE client waits for its invitation; the port to tell.
  static inline int s_InviteFd = -1;
  static inline uint16_t s_InvitePort = 0;
  static inline int s_ReadyFd = -1;

  // In a machine's program: its end of the pipe through which the client tells that it connects now.
  static int ReadyFd()
  {
    const char* fd = std::getenv(READY_FD_VARIABLE);
    return fd != nullptr ? std::stoi(fd) : -1;
  }

  // The client's side: its world is loaded and it connects now (or, not loaded, never will).
  static void TellClientStart(int fd, bool starting)
  {
    if (fd < 0)
      return;
    const char ready = 1;
    if (starting && write(fd, &ready, 1) != 1)
      std::cerr << "could not tell the host that the client connects" << std::endl;
    close(fd);
  }

  // The host's side: true once the client connects; false when it ended without. The run's bound, kept by
  // the test's program, ends a client that hangs before.
  static bool AwaitClientStart(int fd)
  {
    if (fd < 0)
      return false;
    char ready = 0;
    ssize_t got = 0;
    while ((got = read(fd, &ready, 1)) < 0 && errno == EINTR)
    {
    }
    close(fd);
    return got == 1;
  }

  static SRun Failed(const std::string& why)
  {
    SRun run;
    run.host.failure = why;
    run.client.failure = why;
    return run;
  }

  static bool TellPort(int fd, uint16_t port)
  {
    const bool told = write(fd, &port, sizeof port) == static_cast<ssize_t>(sizeof port);
    close(fd);
    return told;
  }

  static bool ReadPort(int fd, std::chrono::steady_clock::time_point deadline, uint16_t& port)
  {
    using std::chrono::milliseconds;
    const milliseconds left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) != 1)
      return false;
    return read(fd, &port, sizeof port) == static_cast<ssize_t>(sizeof port) && port != 0;
  }

  // This test program again, on this test alone, with the variables given; its output goes to the log. The
  // descriptors given stay open in it. The process id, or -1.
  static pid_t StartMachineProgram(const std::vector<std::string>& variables, const std::filesystem::path& logPath,
                                   const std::vector<int>& keptFds)
  {
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
    std::vector<std::string> environment = variables;
    // A sharded or recorded run of the tests would skip this test or overwrite the record.
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
      const std::string variable(*entry);
      if (!variable.starts_with("GTEST_") && !variable.starts_with(CLIENT_PORT_VARIABLE) &&
          !variable.starts_with(HOST_PORT_FD_VARIABLE) &&
          !variable.starts_with(READY_FD_VARIABLE) && !variable.starts_with(REPORT_VARIABLE) &&
          !variable.starts_with(TURN_VARIABLE) && !variable.starts_with(SHARED_FOLDER_VARIABLE))
        environment.push_back(variable);
    }
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    std::vector<char*> envp;
    for (std::string& variable : environment)
      envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // Duplicating a descriptor onto itself clears its close-on-exec flag in the new program alone.
    for (const int keptFd : keptFds)
      posix_spawn_file_actions_adddup2(&actions, keptFd, keptFd);
    std::fflush(nullptr);
    pid_t pid = -1;
    const int result = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
  }

  // A machine's program: its part, its report, and its end; its own folder goes with it.
  [[noreturn]] void RunOwnProgram(bool isHost, uint16_t port, const MachineScript& script, EClientPart part, int portFd,
                                  int readyFd)
  {
    const char* reportPath = std::getenv(REPORT_VARIABLE);
    RunMachine(isHost, port, script, part, reportPath != nullptr ? reportPath : "", portFd, readyFd, m_Root);
  }

  // The last lines of a file.
  static std::string Tail(const std::filesystem::path& path, size_t lines = 30)
  {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> kept;
    for (std::string line; std::getline(in, line);)
    {
      kept.push_back(line);
      if (kept.size() > lines)
        kept.erase(kept.begin());
    }
    std::string text;
    for (const std::string& line : kept)
      text += line + "\n";
    return text;
  }

  // Empty when the process ended by itself with status 0; else how it ended. One still running at the
  // deadline is killed.
  static std::string Await(pid_t pid, std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds bound)
  {
    if (pid <= 0)
      return "could not be started";
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
      if (std::chrono::steady_clock::now() >= deadline)
      {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return "overran its bound of " + std::to_string(bound.count() / 1000) + " s and was killed";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
      return {};
    if (WIFSIGNALED(status))
      return "died of signal " + std::to_string(WTERMSIG(status));
    return "exited with status " + std::to_string(WEXITSTATUS(status));
  }

  // A machine's whole life: it never returns to the test. The folder given, the client program's own, goes
  // at the end.
  [[noreturn]] static void RunMachine(bool isHost, uint16_t port, const MachineScript& script, EClientPart part,
                                      const std::filesystem::path& reportPath, int portFd, int readyFd,
                                      const std::filesystem::path& ownFolder = {})
  {
    SMachineReport report;
    {
      SHeadlessGameOptions options;
      options.session = std::make_unique<CSession>(isHost ? "host" : "client", "127.0.0.1",
                                                   isHost ? SESSION_KIND_HOST : SESSION_KIND_CLIENT, port, 32, 0, 0,
                                                   CVersion());
      // Frames back to back: a poll waits a millisecond for the other machine, not a frame's length.
      options.session->GetConnection()->SetServiceTimeout(1);
      // The transport gives up on a peer not heard from for 30-60 s, which a machine that a heavily loaded one
      // leaves waiting for its turn can be: stretched by the load as the test's own bounds are.
      options.session->SetTimeoutScale(
          static_cast<uint32_t>((UnderLoad(std::chrono::milliseconds(1000)).count() + 999) / 1000));
      CHeadlessGame game(std::move(options));
      if (!game.IsLoaded())
      {
        report.Fail("the world did not load: " + std::string(game.GetError().GetCharPtr()));
        if (portFd >= 0)
          close(portFd);
        if (readyFd >= 0)
          close(readyFd);
      }
      else if (isHost)
        PlayHost(game, script, part, report, portFd, readyFd);
      else
      {
        TellClientStart(readyFd, true);
        PlayClient(game, script, part, report);
      }
      WriteReport(reportPath, report);
    }
    if (!ownFolder.empty())
    {
      std::error_code ignored;
      std::filesystem::remove_all(ownFolder, ignored);
    }
    std::fflush(nullptr);
    _exit(0);
  }

  // A turn's whole life, as RunMachine's without a session: it never returns to the test.
  [[noreturn]] static void RunAlone(const MachineScript& script, const std::filesystem::path& reportPath,
                                    const std::filesystem::path& ownFolder)
  {
    SMachineReport report;
    {
      CHeadlessGame game{SHeadlessGameOptions()};
      // As HeadlessTest::Start: the computer players' picks alike in every program.
      CEventManager::GetInstance()->SetPickSource([] { return 0; });
      if (!game.IsLoaded())
        report.Fail("the world did not load: " + std::string(game.GetError().GetCharPtr()));
      else
        script(game, report);
      game.SetHourEndHandler(nullptr);
      WriteReport(reportPath, report);
    }
    std::error_code ignored;
    std::filesystem::remove_all(ownFolder, ignored);
    std::fflush(nullptr);
    _exit(0);
  }

  static std::vector<SHeadlessPlayer> Players(EClientPart part, int32_t clientMachine)
  {
    if (part != EClientPart::PLAYER)
      return {{"Host", HOST_MACHINE, "WMA"}};
    return {{"Host", HOST_MACHINE, "WMA"}, {"Client", clientMachine, "LKL"}};
  }

  static void PlayHost(CHeadlessGame& game, const MachineScript& script, EClientPart part, SMachineReport& report,
                       int portFd, int readyFd)
  {
    CSession& session = game.GetSession();
    if (part == EClientPart::LATE)
    {
      s_InviteFd = portFd;
      s_InvitePort = session.GetPort();
      s_ReadyFd = readyFd;
      game.RecordPlayers(Players(part, 0));
      script(game, report);
      game.SetHourEndHandler(nullptr);
      if (s_InviteFd >= 0)
      {
        close(s_InviteFd);
        s_InviteFd = -1;
        if (s_ReadyFd >= 0)
          close(s_ReadyFd);
        s_ReadyFd = -1;
        report.Fail("the script never invited the client");
      }
      return;
    }
    if (!TellPort(portFd, session.GetPort()) || !AwaitClientStart(readyFd))
    {
      report.Fail("the client ended before it connected");
      return;
    }
    if (!game.WaitForClient())
    {
      report.Fail("no client joined");
      return;
    }
    game.RecordPlayers(Players(part, session.GetMachines()[1]));
    if (!game.WaitForPlayers())
    {
      report.Fail("the client did not enter the game");
      return;
    }
    script(game, report);
    game.SetHourEndHandler(nullptr);
    // The client leaves once it has run its part: until then it may still need what this machine sends.
    if (!game.RunFramesUntil([&session] { return session.GetMachines().size() == 1; }))
      report.Fail("the client did not leave");
  }

  static void PlayClient(CHeadlessGame& game, const MachineScript& script, EClientPart part, SMachineReport& report)
  {
    if (part == EClientPart::LATE)
    {
      game.ConnectToHost();
      script(game, report);
      game.Leave();
      return;
    }
    if (!game.ConnectToHost())
    {
      report.Fail("could not join the host");
      return;
    }
    game.RecordPlayers(Players(part, game.GetSession().GetMachineId()));
    if (!game.EnterGame())
    {
      report.Fail("could not enter the game");
      return;
    }
    script(game, report);
    game.SetHourEndHandler(nullptr);
    game.Leave();
  }

  // One entry a line: "day N", then "  name<TAB>checksum" per object; "note name<TAB>value"; "line text";
  // "failure text".
  static void WriteReport(const std::filesystem::path& path, const SMachineReport& report)
  {
    std::ofstream out(path, std::ios::binary);
    for (const auto& [day, checksums] : report.days)
    {
      out << "day " << day << "\n";
      for (const SObjectChecksum& checksum : checksums)
        out << "  " << checksum.name << "\t" << checksum.value << "\n";
    }
    for (const auto& [name, value] : report.notes)
      out << "note " << name << "\t" << value << "\n";
    for (const std::string& line : report.lines)
      out << "line " << line << "\n";
    if (!report.failure.empty())
      out << "failure " << report.failure << "\n";
  }

  static SMachineReport ReadReport(const std::filesystem::path& path)
  {
    SMachineReport report;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
      report.failure = "wrote no report";
      return report;
    }
    std::string text;
    int32_t day = 0;
    while (std::getline(in, text))
    {
      const size_t tab = text.find('\t');
      if (text.starts_with("day "))
        day = std::stoi(text.substr(4));
      else if (text.starts_with("  ") && tab != std::string::npos)
        report.days[day].push_back({text.substr(2, tab - 2), std::stoull(text.substr(tab + 1))});
      else if (text.starts_with("note ") && tab != std::string::npos)
        report.notes[text.substr(5, tab - 5)] = text.substr(tab + 1);
      else if (text.starts_with("line "))
        report.lines.push_back(text.substr(5));
      else if (text.starts_with("failure "))
        report.failure = text.substr(8);
    }
    return report;
  }
};
