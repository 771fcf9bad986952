// The lock-step network session on the loopback address, each machine pumped on a thread of its own.
// BM_LockStepDelay: a client's command from its send to its execution on the host, the host's broadcast of
// it to its arrival in each client's due list (goal for both: at most 2 host polls and 30 ms), and a client's
// own command from its post to its execution there (a client poll lasts 35 ms). Counters in milliseconds and
// host polls, mean and largest.
// BM_HostPoll: the host's work per poll (CPU time of the benchmark's thread, which pumps the host) while seven
// clients send the given number of commands per host tick between them, each of which the host numbers, runs
// and sends to all seven.
#include "net/networkclient.h"
#include "net/networkserver.h"
#include "net/session.h"
#include "net/sessionmessage.h"
#include "posix/monotoniccounter.h"
#include "script/keywords.h"
#include "script/scriptwriter.h"
#include "support/testcommand.h"
#include "system/highperformanceclock.h"
#include "system/systeminterface.h"

#include <benchmark/benchmark.h>

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// The engine clock over the platform's monotonic counter.
class CBenchSystem : public CNullSystem
{
public:
  CClock* CreateClock() override { return new CHighPerformanceClock(GetMonotonicCounter()); }
};

// Which machine the running thread pumps, and how many polls the host has finished.
thread_local std::string t_Machine;
std::atomic<int64_t> g_HostPolls{0};

struct SEvent
{
  enum EKind
  {
    POSTED,
    WRITTEN,
    READ,
    EXECUTED
  } kind;
  int32_t value;
  std::string machine;
  Clock::time_point time;
  int64_t hostPolls;
};

class CTrace
{
public:
  static CTrace& Get()
  {
    static CTrace trace;
    return trace;
  }
  void Add(SEvent::EKind kind, int32_t value)
  {
    if (!m_On)
      return;
    SEvent event{kind, value, t_Machine, Clock::now(), g_HostPolls.load()};
    std::lock_guard lock(m_Mutex);
    m_Events.push_back(std::move(event));
  }
  std::vector<SEvent> Take()
  {
    std::lock_guard lock(m_Mutex);
    std::vector<SEvent> events;
    events.swap(m_Events);
    return events;
  }
  void SetOn(bool on) { m_On = on; }

private:
  std::atomic<bool> m_On{false};
  std::mutex m_Mutex;
  std::vector<SEvent> m_Events;
};

std::atomic<int64_t> g_Executed{0};
std::atomic<int64_t> g_HostExecuted{0};

// A command that notes when it is written (sent), read (arrived) and executed, and by which machine.
class CTracedCommand : public TValueCommand<CTracedCommand, KEYWORD_ACTION>
{
public:
  explicit CTracedCommand(int32_t value = 0) : TValueCommand(value) {}
  void Execute() override
  {
    ++g_Executed;
    if (t_Machine == "host")
      ++g_HostExecuted;
    CTrace::Get().Add(SEvent::EXECUTED, value);
  }
  void WriteMembers(ScriptWriter& writer) const override
  {
    CTrace::Get().Add(SEvent::WRITTEN, value);
    TValueCommand::WriteMembers(writer);
  }
  void AfterRead() override { CTrace::Get().Add(SEvent::READ, value); }
};

// Pumps a session on its own thread until stopped; before each update it may post.
class CPump
{
public:
  CPump(CSession* session, std::string machine, std::function<void(CSession&)> beforeUpdate = {})
      : m_Session(session), m_Machine(std::move(machine)), m_BeforeUpdate(std::move(beforeUpdate)),
        m_Thread([this] { Loop(); })
  {
  }
  ~CPump()
  {
    m_Stop = true;
    m_Thread.join();
  }

private:
  void Loop()
  {
    t_Machine = m_Machine;
    while (!m_Stop)
    {
      if (m_BeforeUpdate)
        m_BeforeUpdate(*m_Session);
      m_Session->ExecuteCommands();
      if (m_Machine == "host")
        ++g_HostPolls;
    }
  }

  CSession* m_Session;
  std::string m_Machine;
  std::function<void(CSession&)> m_BeforeUpdate;
  std::atomic<bool> m_Stop{false};
  std::thread m_Thread;
};

// The process's engine clock, ENet and the traced kind, made once.
void Prepare()
{
  static CBenchSystem system;
  static bool prepared = false;
  if (prepared)
    return;
  prepared = true;
  SetSystem(&system);
  InitializeNetwork();
  GetCommandPrototypeTable().Register(std::make_unique<CTracedCommand>());
  GetTokenName(0);
}

std::unique_ptr<CSession> MakeHost()
{
  return std::make_unique<CSession>("host", "127.0.0.1", SESSION_KIND_HOST, 0, 16, 0, 0, CVersion("bench"));
}

// A client that has joined the host, which must be pumped meanwhile.
std::unique_ptr<CSession> JoinClient(const std::string& name, uint16_t port)
{
  auto client = std::make_unique<CSession>(name.c_str(), "127.0.0.1", SESSION_KIND_CLIENT, port, 1, 0, 0,
                                           CVersion("bench"));
  client->Connect(0);
  client->RequestSynch();
  return client;
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

struct SStatistic
{
  double sum = 0;
  double largest = 0;
  int64_t count = 0;
  void Add(double value)
  {
    sum += value;
    largest = std::max(largest, value);
    ++count;
  }
  double Mean() const { return count > 0 ? sum / static_cast<double>(count) : 0; }
};
} // namespace

static void BM_LockStepDelay(benchmark::State& state)
{
  Prepare();
  constexpr int32_t COMMANDS_PER_CLIENT = 60;
  constexpr int32_t POLLS_BETWEEN_POSTS = 3;
  for (auto _ : state)
  {
    std::unique_ptr<CSession> host = MakeHost();
    const uint16_t port = host->GetPort();
    std::unique_ptr<CSession> first;
    std::unique_ptr<CSession> second;
    {
      CPump joining(host.get(), "host");
      t_Machine = "first";
      first = JoinClient("first", port);
      t_Machine = "second";
      second = JoinClient("second", port);
    }
    CTrace::Get().Take();
    CTrace::Get().SetOn(true);
    const int64_t executedBefore = g_Executed;
    {
      CPump hostPump(host.get(), "host");
      const auto poster = [](int32_t base)
      {
        return [base, polls = 0, posted = 0](CSession& session) mutable
        {
          if (posted < COMMANDS_PER_CLIENT && polls++ % POLLS_BETWEEN_POSTS == 0)
          {
            const int32_t value = base + posted++;
            CTrace::Get().Add(SEvent::POSTED, value);
            session.PostCommand(std::make_unique<CTracedCommand>(value));
          }
        };
      };
      CPump firstPump(first.get(), "first", poster(10000));
      CPump secondPump(second.get(), "second", poster(20000));
      // Every command runs on all three machines.
      const auto end = Clock::now() + std::chrono::seconds(30);
      while (g_Executed - executedBefore < 3 * 2 * COMMANDS_PER_CLIENT && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    CTrace::Get().SetOn(false);

    // First time each (kind, value, machine) happened.
    std::map<std::tuple<int, int32_t, std::string>, SEvent> firsts;
    for (const SEvent& event : CTrace::Get().Take())
      firsts.try_emplace({event.kind, event.value, event.machine}, event);
    const auto find = [&](SEvent::EKind kind, int32_t value, const std::string& machine) -> const SEvent*
    {
      const auto found = firsts.find({kind, value, machine});
      return found != firsts.end() ? &found->second : nullptr;
    };
    SStatistic toHost;
    SStatistic toHostPolls;
    SStatistic toClients;
    SStatistic toClientsPolls;
    SStatistic own;
    for (const auto& [origin, base] : {std::pair<std::string, int32_t>{"first", 10000}, {"second", 20000}})
      for (int32_t i = 0; i < COMMANDS_PER_CLIENT; ++i)
      {
        const int32_t value = base + i;
        const SEvent* sent = find(SEvent::WRITTEN, value, origin);
        const SEvent* hostRun = find(SEvent::EXECUTED, value, "host");
        const SEvent* broadcast = find(SEvent::WRITTEN, value, "host");
        const SEvent* posted = find(SEvent::POSTED, value, origin);
        const SEvent* ownRun = find(SEvent::EXECUTED, value, origin);
        if (sent && hostRun)
        {
          toHost.Add(Milliseconds(hostRun->time - sent->time));
          toHostPolls.Add(static_cast<double>(hostRun->hostPolls - sent->hostPolls + 1));
        }
        for (const char* client : {"first", "second"})
          if (const SEvent* arrived = find(SEvent::READ, value, client); arrived && broadcast)
          {
            toClients.Add(Milliseconds(arrived->time - broadcast->time));
            toClientsPolls.Add(static_cast<double>(arrived->hostPolls - broadcast->hostPolls + 1));
          }
        if (posted && ownRun)
          own.Add(Milliseconds(ownRun->time - posted->time));
      }
    state.counters["send_to_host_ms"] = toHost.Mean();
    state.counters["send_to_host_ms_max"] = toHost.largest;
    state.counters["send_to_host_polls_max"] = toHostPolls.largest;
    state.counters["broadcast_to_due_ms"] = toClients.Mean();
    state.counters["broadcast_to_due_ms_max"] = toClients.largest;
    state.counters["broadcast_to_due_polls_max"] = toClientsPolls.largest;
    state.counters["client_own_ms"] = own.Mean();
    state.counters["client_own_ms_max"] = own.largest;
    state.counters["measured"] = static_cast<double>(toHost.count);

    second.reset();
    first.reset();
    host.reset();
  }
}
BENCHMARK(BM_LockStepDelay)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Seven clients that only join, acknowledge what comes and send ready-made command packets at their share of
// the rate, on one thread: what they cost does not stand between the host and its packets.
class CSenders
{
public:
  CSenders(uint16_t port, int count, double perSenderPerMillisecond)
      : m_Packet(WriteCommandBytes(CTracedCommand(1))), m_Rate(perSenderPerMillisecond)
  {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    for (int i = 0; i < count; ++i)
    {
      ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
      m_Hosts.push_back(host);
      m_Peers.push_back(enet_host_connect(host, &address, 2, 0));
    }
    m_Thread = std::thread([this] { Loop(); });
  }
  ~CSenders()
  {
    m_Stop = true;
    m_Thread.join();
    for (ENetHost* host : m_Hosts)
      enet_host_destroy(host);
  }
  bool HaveJoined() const { return m_Joined == static_cast<int>(m_Hosts.size()); }

private:
  void Loop()
  {
    const CByteBlob request = MakeSessionMessage(SESSION_MESSAGE_CONNECT, 0);
    std::vector<bool> joined(m_Hosts.size(), false);
    std::vector<int64_t> sent(m_Hosts.size(), 0);
    Clock::time_point start;
    while (!m_Stop)
    {
      for (size_t i = 0; i < m_Hosts.size(); ++i)
      {
        ENetEvent event;
        while (enet_host_service(m_Hosts[i], &event, 0) > 0)
        {
          if (event.type == ENET_EVENT_TYPE_CONNECT)
            enet_peer_send(m_Peers[i], 1,
                           enet_packet_create(request.GetData(), request.GetSize(), ENET_PACKET_FLAG_RELIABLE));
          else if (event.type == ENET_EVENT_TYPE_RECEIVE)
          {
            if (event.channelID == 1 && event.packet->data[0] == SESSION_MESSAGE_GAME_STATE && !joined[i])
            {
              joined[i] = true;
              if (++m_Joined == static_cast<int>(m_Hosts.size()))
                start = Clock::now();
            }
            enet_packet_destroy(event.packet);
          }
        }
        if (HaveJoined())
        {
          const auto owed = static_cast<int64_t>(Milliseconds(Clock::now() - start) * m_Rate);
          for (; sent[i] < owed; ++sent[i])
            enet_peer_send(m_Peers[i], 0,
                           enet_packet_create(m_Packet.GetData(), m_Packet.GetSize(), ENET_PACKET_FLAG_RELIABLE));
        }
        enet_host_flush(m_Hosts[i]);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  CByteBlob m_Packet;
  double m_Rate;
  std::vector<ENetHost*> m_Hosts;
  std::vector<ENetPeer*> m_Peers;
  std::atomic<int> m_Joined{0};
  std::atomic<bool> m_Stop{false};
  std::thread m_Thread;
};

static void BM_HostPoll(benchmark::State& state)
{
  Prepare();
  constexpr int CLIENTS = 7;
  constexpr double TICK_MILLISECONDS = 15.0;
  std::unique_ptr<CSession> host = MakeHost();
  t_Machine = "host";
  CSenders senders(host->GetPort(), CLIENTS, static_cast<double>(state.range(0)) / CLIENTS / TICK_MILLISECONDS);
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (!senders.HaveJoined() && Clock::now() < end)
    host->ExecuteCommands();
  // Until commands flow.
  for (int poll = 0; poll < 20; ++poll)
    host->ExecuteCommands();
  const int64_t executedBefore = g_HostExecuted;
  int64_t polls = 0;
  for (auto _ : state)
  {
    host->ExecuteCommands();
    ++polls;
  }
  state.counters["commands_per_poll"] = static_cast<double>(g_HostExecuted - executedBefore) / static_cast<double>(polls);
  state.counters["joined"] = senders.HaveJoined() ? 1 : 0;
}
BENCHMARK(BM_HostPoll)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(400);
