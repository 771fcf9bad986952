// Test helpers of the network transports: command kinds that log their runs per machine, a log and an engine
// clock that several threads may use, a session pumped on a thread of its own, and raw ENet peers driven by
// the test. Every wait is bounded.
#pragma once

#include "core/log.h"
#include "net/networkclient.h"
#include "net/networkserver.h"
#include "net/session.h"
#include "net/sessionmessage.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "support/testcommand.h"
#include "system/highperformanceclock.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest
{
// Every wait of the tests ends after this, whatever happens.
constexpr std::chrono::seconds WAIT_LIMIT{10};

// Polls until done answers true or the limit passes; answers done's last answer.
inline bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& pump,
                      std::chrono::milliseconds limit = WAIT_LIMIT)
{
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done())
  {
    if (std::chrono::steady_clock::now() >= end)
      return done();
    pump();
  }
  return true;
}

// --- Execution logs ---

struct SRun
{
  int32_t value;
  uint32_t identity;
  int32_t sender;
  bool operator==(const SRun&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SRun& run)
{
  return out << "{" << run.value << ", id " << run.identity << ", from " << run.sender << "}";
}

// What each machine ran, by its session's name (a command's source name).
class CRunLog
{
public:
  static CRunLog& Get()
  {
    static CRunLog log;
    return log;
  }
  void Add(const std::string& machine, const SRun& run)
  {
    std::lock_guard lock(m_Mutex);
    m_Runs[machine].push_back(run);
  }
  std::vector<SRun> Of(const std::string& machine) const
  {
    std::lock_guard lock(m_Mutex);
    const auto found = m_Runs.find(machine);
    return found != m_Runs.end() ? found->second : std::vector<SRun>();
  }
  size_t CountOf(const std::string& machine) const { return Of(machine).size(); }
  size_t Total() const
  {
    std::lock_guard lock(m_Mutex);
    size_t total = 0;
    for (const auto& [machine, runs] : m_Runs)
      total += runs.size();
    return total;
  }
  void Clear()
  {
    std::lock_guard lock(m_Mutex);
    m_Runs.clear();
  }

private:
  mutable std::mutex m_Mutex;
  std::map<std::string, std::vector<SRun>> m_Runs;
};

// A command that logs its runs under the machine that ran it. It is valid for everyone, or, with an owner,
// only when its sender is that machine; with the flag it is a control command.
class CLoggedCommand : public TTestCommand<CLoggedCommand, KEYWORD_ACTION>
{
public:
  int32_t value = 0;
  int32_t owner = 0;
  bool control = false;

  explicit CLoggedCommand(int32_t value = 0, bool control = false, int32_t owner = 0, bool asynchronous = false,
                          uint32_t address = 0, uint16_t port = 0)
      : TTestCommand(asynchronous, address, port), value(value), owner(owner), control(control)
  {
  }
  // The kind sent target-asynchronously, which it may not be.
  static std::unique_ptr<CLoggedCommand> Asynchronous(int32_t value, uint32_t address = 0, uint16_t port = 0)
  {
    return std::make_unique<CLoggedCommand>(value, false, 0, true, address, port);
  }

  bool IsControlCommand() const override { return control; }
  bool IsValid() const override { return owner == 0 || owner == GetSenderMachineId(); }
  void Execute() override { CRunLog::Get().Add(GetSourceName().GetString(), {value, GetIdentity(), GetSenderMachineId()}); }

  void WriteMembers(ScriptWriter& writer) const override
  {
    CCommand::WriteMembers(writer);
    writer.WriteMember(KEYWORD_VALUE, value);
    writer.WriteMember(KEYWORD_OWNER, owner);
    writer.WriteMember(KEYWORD_FLAG, control);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    switch (key)
    {
    case KEYWORD_VALUE:
      reader.ReadInt(value);
      break;
    case KEYWORD_OWNER:
      reader.ReadInt(owner);
      break;
    case KEYWORD_FLAG:
      reader.ReadBool(control);
      break;
    default:
      CCommand::ReadMember(reader, key);
      break;
    }
  }

};

// A kind that may travel target-asynchronously; it logs its runs as CLoggedCommand does.
class CDirectCommand : public TValueCommand<CDirectCommand, KEYWORD_TRIGGER>
{
public:
  explicit CDirectCommand(int32_t value = 0, uint32_t address = 0, uint16_t port = 0)
      : TValueCommand(value, true, address, port)
  {
  }
  bool CanTravelAsynchronously() const override { return true; }
  void Execute() override { CRunLog::Get().Add(GetSourceName().GetString(), {value, GetIdentity(), GetSenderMachineId()}); }
};

// A control command of a kind no table holds: no machine can read it back.
class CUnlistedCommand : public TTestCommand<CUnlistedCommand, KEYWORD_DECISION, true>
{
};

// The two logged kinds in the process's table while it lives.
struct SNetworkCommands
{
  SNetworkCommands()
  {
    GetCommandPrototypeTable().Register(std::make_unique<CLoggedCommand>());
    GetCommandPrototypeTable().Register(std::make_unique<CDirectCommand>());
    CRunLog::Get().Clear();
    // Tables that fill on first use are filled here, before a second thread reads them.
    GetTokenName(0);
  }
  ~SNetworkCommands()
  {
    GetCommandPrototypeTable().DeleteAll();
    CRunLog::Get().Clear();
  }
  SNetworkCommands(const SNetworkCommands&) = delete;
  SNetworkCommands& operator=(const SNetworkCommands&) = delete;
};

// --- Log and clock for several threads ---

struct SLine
{
  std::thread::id thread;
  uint32_t category;
  std::string text;
};

class CThreadLogWriter : public LogWriter
{
public:
  explicit CThreadLogWriter(std::mutex* mutex, std::vector<SLine>* lines) : m_Mutex(mutex), m_Lines(lines) {}
  void Write(uint32_t category, const std::string& file, int line, const std::string& text) override
  {
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r'))
      trimmed.pop_back();
    std::lock_guard lock(*m_Mutex);
    m_Lines->push_back({std::this_thread::get_id(), category, trimmed});
  }

private:
  std::mutex* m_Mutex;
  std::vector<SLine>* m_Lines;
};

// Keeps every log line with the thread that wrote it.
class CThreadLog
{
public:
  CThreadLog() { SetLogWriter(new CThreadLogWriter(&m_Mutex, &m_Lines)); }
  ~CThreadLog() { SetLogWriter(new NullLogWriter); }
  CThreadLog(const CThreadLog&) = delete;
  CThreadLog& operator=(const CThreadLog&) = delete;

  // The texts of one thread's lines.
  std::vector<std::string> TextsOf(std::thread::id thread) const
  {
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> texts;
    for (const SLine& line : m_Lines)
      if (line.thread == thread)
        texts.push_back(line.text);
    return texts;
  }
  std::vector<std::string> Texts() const
  {
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> texts;
    for (const SLine& line : m_Lines)
      texts.push_back(line.text);
    return texts;
  }
  size_t Count(const std::string& text) const
  {
    std::lock_guard lock(m_Mutex);
    size_t count = 0;
    for (const SLine& line : m_Lines)
      count += line.text == text ? 1 : 0;
    return count;
  }
  bool Contains(const std::string& text) const { return Count(text) > 0; }
  // Lines that begin with the text.
  size_t CountStarting(const std::string& text) const
  {
    std::lock_guard lock(m_Mutex);
    size_t count = 0;
    for (const SLine& line : m_Lines)
      count += line.text.rfind(text, 0) == 0 ? 1 : 0;
    return count;
  }
  void Clear()
  {
    std::lock_guard lock(m_Mutex);
    m_Lines.clear();
  }

private:
  mutable std::mutex m_Mutex;
  std::vector<SLine> m_Lines;
};

class CSteadyCounter : public PerformanceCounter
{
public:
  bool QueryFrequency(int64_t* frequency) override
  {
    *frequency = 1000000000;
    return true;
  }
  bool QueryCounter(int64_t* count) override
  {
    *count = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                 .count();
    return true;
  }
};

// The system object of the network tests: engine clocks over the monotonic time, real sleeps.
class CClockSystem : public CNullSystem
{
public:
  CClockSystem() { SetSystem(this); }
  ~CClockSystem() override { SetSystem(nullptr); }
  CClockSystem(const CClockSystem&) = delete;
  CClockSystem& operator=(const CClockSystem&) = delete;

  CClock* CreateClock() override { return new CHighPerformanceClock(&m_Counter); }

private:
  CSteadyCounter m_Counter;
};

// --- Sessions ---

inline std::unique_ptr<CSession> MakeHost(const CString& name, const CVersion& version = CVersion("test"))
{
  return std::make_unique<CSession>(name, "127.0.0.1", SESSION_KIND_HOST, 0, 16, 0, 0, version);
}

inline std::unique_ptr<CSession> MakeClient(const CString& name, uint16_t port,
                                            const CVersion& version = CVersion("test"))
{
  return std::make_unique<CSession>(name, "127.0.0.1", SESSION_KIND_CLIENT, port, 1, 0, 0, version);
}

inline uint32_t Loopback()
{
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  return address.host;
}

// Pumps a session on a thread of its own. The test reaches the session only through Run, between two
// updates on that thread.
class CSessionThread
{
public:
  // everyUpdate runs on the thread before each update.
  explicit CSessionThread(CSession* session, std::function<void(CSession&)> everyUpdate = {})
      : m_Session(session), m_EveryUpdate(std::move(everyUpdate)), m_Thread([this] { Loop(); })
  {
  }
  ~CSessionThread()
  {
    m_Stop = true;
    m_Thread.join();
  }
  CSessionThread(const CSessionThread&) = delete;
  CSessionThread& operator=(const CSessionThread&) = delete;

  // Runs the task on the session's thread and waits for it (bounded); false when it did not run in time.
  bool Run(const std::function<void(CSession&)>& task)
  {
    std::unique_lock lock(m_Mutex);
    const uint64_t ticket = ++m_Posted;
    m_Tasks.push_back(task);
    return m_Done.wait_for(lock, WAIT_LIMIT, [&] { return m_Finished >= ticket; });
  }
  std::thread::id GetId() const { return m_Thread.get_id(); }
  int64_t GetUpdates() const { return m_Updates; }

private:
  void Loop()
  {
    while (!m_Stop)
    {
      std::vector<std::function<void(CSession&)>> tasks;
      {
        std::lock_guard lock(m_Mutex);
        tasks.swap(m_Tasks);
      }
      for (const auto& task : tasks)
      {
        task(*m_Session);
        std::lock_guard lock(m_Mutex);
        ++m_Finished;
        m_Done.notify_all();
      }
      if (m_EveryUpdate)
        m_EveryUpdate(*m_Session);
      m_Session->ExecuteCommands();
      ++m_Updates;
    }
  }

  CSession* m_Session;
  std::function<void(CSession&)> m_EveryUpdate;
  std::mutex m_Mutex;
  std::condition_variable m_Done;
  std::vector<std::function<void(CSession&)>> m_Tasks;
  uint64_t m_Posted = 0;
  uint64_t m_Finished = 0;
  std::atomic<bool> m_Stop{false};
  std::atomic<int64_t> m_Updates{0};
  std::thread m_Thread;
};

// --- Raw peers ---

struct SPacket
{
  int channel;
  std::string bytes;
};

// A plain ENet host with one peer, driven by the test: what it receives is kept.
class CRawPeer
{
public:
  // On the loopback address's given port, or on any free port.
  explicit CRawPeer(uint16_t localPort = 0)
  {
    ENetAddress local{};
    local.host = Loopback();
    local.port = localPort;
    m_Host = enet_host_create(localPort == 0 ? nullptr : &local, 1, 2, 0, 0);
    EXPECT_NE(m_Host, nullptr);
    // A test makes one peer after another, the next where the last was freed: with ENet's own seed, one that
    // got the last one's port would be refused while the host still holds the last one.
    CSessionConnection::SeedConnectionIds(m_Host);
  }
  ~CRawPeer()
  {
    if (m_Host != nullptr)
      enet_host_destroy(m_Host);
  }
  CRawPeer(const CRawPeer&) = delete;
  uint16_t GetLocalPort() const
  {
    ENetAddress own{};
    return enet_socket_get_address(m_Host->socket, &own) == 0 ? own.port : 0;
  }
  CRawPeer& operator=(const CRawPeer&) = delete;

  void StartConnect(uint16_t port, uint32_t address = Loopback())
  {
    ENetAddress target{};
    target.host = address;
    target.port = port;
    m_Peer = enet_host_connect(m_Host, &target, 2, 0);
    ASSERT_NE(m_Peer, nullptr);
  }
  // Services the host once without waiting.
  void Pump()
  {
    ENetEvent event;
    while (enet_host_service(m_Host, &event, 0) > 0)
    {
      if (event.type == ENET_EVENT_TYPE_CONNECT)
        m_Connected = true;
      else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
        m_Disconnected = true;
      else if (event.type == ENET_EVENT_TYPE_RECEIVE)
      {
        const ENetPacket& packet = *event.packet;
        m_Received.push_back({event.channelID, std::string(packet.data, packet.data + packet.dataLength)});
        enet_packet_destroy(event.packet);
      }
    }
  }
  bool Send(int channel, const std::string& bytes)
  {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    const bool sent = enet_peer_send(m_Peer, static_cast<uint8_t>(channel), packet) == 0;
    if (!sent)
      enet_packet_destroy(packet);
    enet_host_flush(m_Host);
    return sent;
  }
  bool Send(int channel, const CByteBlob& bytes)
  {
    return Send(channel, std::string(bytes.GetData(), bytes.GetData() + bytes.GetSize()));
  }
  bool SendMessage(int32_t type, int32_t value) { return Send(1, MakeSessionMessage(type, value)); }
  void Disconnect()
  {
    enet_peer_disconnect(m_Peer, 0);
    enet_host_flush(m_Host);
  }

  // The session messages received so far, as type and value; the game name packet that follows a game
  // status as type -1 and its length.
  std::vector<std::pair<int32_t, int32_t>> Messages() const
  {
    std::vector<std::pair<int32_t, int32_t>> messages;
    for (const SPacket& packet : m_Received)
    {
      if (packet.channel != 1)
        continue;
      if (packet.bytes.size() < 8 || (!messages.empty() && messages.back().first == SESSION_MESSAGE_GAME_STATUS))
      {
        messages.emplace_back(-1, static_cast<int32_t>(packet.bytes.size()));
        continue;
      }
      int32_t type = 0;
      int32_t value = 0;
      std::memcpy(&type, packet.bytes.data(), 4);
      std::memcpy(&value, packet.bytes.data() + 4, 4);
      messages.emplace_back(type, value);
    }
    return messages;
  }
  // The commands received on channel 0, read back.
  std::vector<std::unique_ptr<CCommand>> Commands() const
  {
    std::vector<std::unique_ptr<CCommand>> commands;
    for (const SPacket& packet : m_Received)
      if (packet.channel == 0)
      {
        CommandMessage message;
        message.bytes = CByteBlob(packet.bytes.data(), static_cast<uint32_t>(packet.bytes.size()));
        message.sourceName = "raw";
        commands.push_back(ReadCommandFromMessage(message));
      }
    return commands;
  }
  uint16_t GetPort() const
  {
    ENetAddress own{};
    enet_socket_get_address(m_Host->socket, &own);
    return own.port;
  }

  ENetHost* m_Host = nullptr;
  ENetPeer* m_Peer = nullptr;
  bool m_Connected = false;
  bool m_Disconnected = false;
  std::vector<SPacket> m_Received;
};
// A host made of a plain ENet host on a thread of its own: it answers a connection request with the
// messages it is given and sends what the test asks, so a client's side can be driven message by message.
// It may answer another request instead (a game-info request, as a local game search sends).
class CFakeHost
{
public:
  explicit CFakeHost(std::vector<CByteBlob> joinAnswer, int32_t answeredRequest = SESSION_MESSAGE_CONNECT)
      : m_JoinAnswer(std::move(joinAnswer)), m_AnsweredRequest(answeredRequest)
  {
    ENetAddress address{};
    address.host = Loopback();
    m_Host = enet_host_create(&address, 4, 2, 0, 0);
    EXPECT_NE(m_Host, nullptr);
    ENetAddress bound{};
    enet_socket_get_address(m_Host->socket, &bound);
    m_Port = bound.port;
    m_Thread = std::thread([this] { Loop(); });
  }
  ~CFakeHost()
  {
    m_Stop = true;
    m_Thread.join();
    enet_host_destroy(m_Host);
  }
  CFakeHost(const CFakeHost&) = delete;
  CFakeHost& operator=(const CFakeHost&) = delete;

  uint16_t GetPort() const { return m_Port; }
  // Queues a packet for the joined client.
  void Send(int channel, const CByteBlob& bytes)
  {
    std::lock_guard lock(m_Mutex);
    m_Outgoing.emplace_back(channel, bytes);
  }
  void SendMessage(int32_t type, int32_t value) { Send(1, MakeSessionMessage(type, value)); }
  std::vector<SPacket> Received() const
  {
    std::lock_guard lock(m_Mutex);
    return m_Received;
  }
  bool IsClientGone() const { return m_Gone; }
  // Answers the request only this long after it came, as a host on a slow link.
  void DelayAnswers(int32_t milliseconds) { m_AnswerDelay = milliseconds; }

private:
  void Loop()
  {
    while (!m_Stop)
    {
      std::vector<std::pair<int, CByteBlob>> outgoing;
      {
        std::lock_guard lock(m_Mutex);
        outgoing.swap(m_Outgoing);
      }
      for (const auto& [channel, bytes] : outgoing)
        if (m_Client != nullptr)
          enet_peer_send(m_Client, static_cast<uint8_t>(channel),
                         enet_packet_create(bytes.GetData(), bytes.GetSize(), ENET_PACKET_FLAG_RELIABLE));
      ENetEvent event;
      while (enet_host_service(m_Host, &event, 2) > 0)
      {
        if (event.type == ENET_EVENT_TYPE_DISCONNECT)
          m_Gone = true;
        if (event.type != ENET_EVENT_TYPE_RECEIVE)
          continue;
        const ENetPacket& packet = *event.packet;
        const std::string bytes(packet.data, packet.data + packet.dataLength);
        {
          std::lock_guard lock(m_Mutex);
          m_Received.push_back({event.channelID, bytes});
        }
        if (event.channelID == 1 && bytes.size() == 8 && bytes[0] == m_AnsweredRequest)
        {
          m_Client = event.peer;
          std::this_thread::sleep_for(std::chrono::milliseconds(m_AnswerDelay.load()));
          for (const CByteBlob& answer : m_JoinAnswer)
            enet_peer_send(m_Client, 1, enet_packet_create(answer.GetData(), answer.GetSize(), ENET_PACKET_FLAG_RELIABLE));
        }
        enet_packet_destroy(event.packet);
      }
    }
  }

  std::vector<CByteBlob> m_JoinAnswer;
  int32_t m_AnsweredRequest;
  ENetHost* m_Host = nullptr;
  ENetPeer* m_Client = nullptr;
  uint16_t m_Port = 0;
  mutable std::mutex m_Mutex;
  std::vector<std::pair<int, CByteBlob>> m_Outgoing;
  std::vector<SPacket> m_Received;
  std::atomic<bool> m_Stop{false};
  std::atomic<bool> m_Gone{false};
  std::atomic<int32_t> m_AnswerDelay{0};
  std::thread m_Thread;
};
} // namespace nettest
