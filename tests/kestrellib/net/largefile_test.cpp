// The large-file transfer: the command variant's chunks and reports on one machine, the TCP variant between a
// host and a client on the loopback, the compression helpers and what a peer may not send.
#include "net/largefile.h"

#include "kestrellib/net/networktesting.h"
#include "kestrellib/net/sessiontesting.h"
#include "net/tcpsocket.h"
#include "posix/socketlayer.h"
#include "script/keywords.h"
#include "support/commandio.h"
#include "support/recordinglog.h"
#include "system/sockets.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace nettest;

namespace
{
struct SProgress
{
  std::string machine;
  int32_t user;
  float progress;
  bool done;
};

// The observer of the tests: it keeps the handlers that start commands make and what it hears.
class CTestObserver : public CLargefileHandlerInterface
{
public:
  // An owning observer keeps the handlers that start commands make on its session's machine.
  explicit CTestObserver(CSession* session, bool owning = true) : m_Session(session), m_Owning(owning) {}

  void OnProgress(int32_t user, float progress, bool done) override
  {
    reports.push_back({machine, user, progress, done});
  }
  void OnTransferStarted(CLargefileHandler* handler) override
  {
    started.push_back(handler);
    if (m_Owning &&
        std::find_if(made.begin(), made.end(), [&](const auto& own) { return own.get() == handler; }) == made.end() &&
        handler->GetPeer() == m_Session->GetMachineId())
      made.emplace_back(handler);
  }
  CSession* GetSession() override { return m_Session; }

  // The machine whose commands run now, as the test pumps them.
  std::string machine = "local";
  std::vector<SProgress> reports;
  std::vector<CLargefileHandler*> started;
  std::vector<std::unique_ptr<CLargefileHandler>> made;

private:
  CSession* m_Session;
  bool m_Owning;
};

CByteBlob Bytes(uint32_t size, uint32_t seed)
{
  CByteBlob blob;
  uint32_t state = seed;
  for (uint32_t i = 0; i < size; ++i)
  {
    state = state * 1103515245u + 12345u;
    blob.Append(static_cast<uint8_t>(state >> 16));
  }
  return blob;
}

// What the session was given since the last call, due and asynchronous alike.
std::vector<std::unique_ptr<CCommand>> Posted(CSession& session)
{
  std::vector<std::unique_ptr<CCommand>> commands = TakeDueCommands(session);
  for (std::unique_ptr<CCommand>& command : session.GetConnection()->GetAsynchronousCommands())
    commands.push_back(std::move(command));
  session.GetConnection()->GetAsynchronousCommands().clear();
  return commands;
}

// Through the wire form and run as a received command, from the sender given.
void Deliver(const CCommand& command, int32_t sender)
{
  std::unique_ptr<CCommand> read = FromBytes(WriteCommandBytes(command));
  ASSERT_NE(read, nullptr) << TextOf(command);
  read->SetSenderMachineId(sender);
  ASSERT_TRUE(read->IsValid()) << TextOf(command);
  read->Execute();
}

std::unique_ptr<CCommand> InTickOrder(std::unique_ptr<CCommand> command)
{
  command->SetTargetAsynchronous(false);
  return command;
}

class LargefileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    IdRegistry::SetIdBase(0, CSession::FIRST_MACHINE_ID);
    GetCommandPrototypeTable().Register(std::make_unique<CStartFileTransfer>());
    GetCommandPrototypeTable().Register(std::make_unique<CSendChunk>());
    GetCommandPrototypeTable().Register(std::make_unique<CChunkReceived>());
    m_Session->SetMachineId(CSession::FIRST_MACHINE_ID);
  }
  void TearDown() override
  {
    GetCommandPrototypeTable().DeleteAll();
    IdRegistry::Shutdown();
  }

  std::unique_ptr<CSession> m_Session = MakeLocalSession("local");
};
} // namespace

// The sender cuts a file into chunks of 1024 bytes and announces their number; a receiver made by the start
// command takes one chunk per command, reports each, and drops what comes once the file is whole.
TEST_F(LargefileTest, TheCommandVariantCarriesTheFileInChunksWithAReportForEach)
{
  CLargefileHandler sender(CID(), 2);
  sender.Attach(m_Session.get());
  sender.SetNameAndChecksum("spring.hoi", 77);
  const CByteBlob file = Bytes(2049, 1);
  sender.Send(file);
  for (int32_t chunk = 0; chunk < 4; ++chunk)
    sender.SendNextChunk();
  std::vector<std::unique_ptr<CCommand>> posted = Posted(*m_Session);
  ASSERT_EQ(posted.size(), 4u);
  const auto& start = dynamic_cast<const CStartFileTransfer&>(*posted[0]);
  EXPECT_EQ(start.GetSize(), 3);
  EXPECT_EQ(start.GetVariant(), 0);
  EXPECT_EQ(start.GetName(), CString("spring.hoi"));
  EXPECT_EQ(start.GetChecksum(), 77);
  EXPECT_EQ(start.GetHandler(), sender.GetId());
  EXPECT_TRUE(start.IsTargetAsynchronous());
  std::vector<uint32_t> lengths;
  for (size_t i = 1; i < posted.size(); ++i)
    lengths.push_back(dynamic_cast<const CSendChunk&>(*posted[i]).GetData().GetSize());
  EXPECT_EQ(lengths, (std::vector<uint32_t>{1024, 1024, 1}));

  // The receiving machine: its handler takes the sender's id there (here, a free one).
  CTestObserver observer(m_Session.get());
  const CID id = IdRegistry::CreateId();
  Deliver(CStartFileTransfer(3, id, 77, "spring.hoi", 0, 1), 1);
  ASSERT_EQ(observer.made.size(), 1u);
  CLargefileHandler& receiver = *observer.made[0];
  EXPECT_EQ(dynamic_cast<CTcpLargefileHandler*>(&receiver), nullptr);
  EXPECT_EQ(receiver.GetId(), id);
  EXPECT_EQ(receiver.GetExpected(), 3);
  EXPECT_EQ(receiver.GetName(), CString("spring.hoi"));
  EXPECT_FALSE(receiver.IsComplete());
  for (size_t i = 1; i < posted.size(); ++i)
    Deliver(CSendChunk(dynamic_cast<const CSendChunk&>(*posted[i]).GetData(), id), 1);
  Deliver(CSendChunk(Bytes(10, 2), id), 1);
  EXPECT_TRUE(receiver.IsComplete());
  EXPECT_EQ(receiver.GetData()->GetBytes(), file.GetBytes());

  std::vector<int32_t> reports;
  for (const std::unique_ptr<CCommand>& command : Posted(*m_Session))
  {
    const auto& report = dynamic_cast<const CChunkReceived&>(*command);
    EXPECT_EQ(report.GetUser(), 1);
    EXPECT_FALSE(report.IsDone());
    reports.push_back(report.GetProgress());
    Deliver(report, 1);
  }
  EXPECT_EQ(reports, (std::vector<int32_t>{333, 667, 1000}));
  ASSERT_EQ(observer.reports.size(), 3u);
  EXPECT_FLOAT_EQ(observer.reports.back().progress, 1.0f);
}

// An empty file is announced as no chunks; its receiver is whole at once, and one that has the file already
// says so to every machine.
TEST_F(LargefileTest, AnEmptyFileIsWholeAtOnceAndAKnownOneIsAnnouncedDone)
{
  CLargefileHandler sender(CID(), 2);
  sender.Attach(m_Session.get());
  sender.Send(CByteBlob());
  sender.SendNextChunk();
  std::vector<std::unique_ptr<CCommand>> posted = Posted(*m_Session);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(dynamic_cast<const CStartFileTransfer&>(*posted[0]).GetSize(), 0);

  CTestObserver observer(m_Session.get());
  Deliver(CStartFileTransfer(0, IdRegistry::CreateId(), -1, "", 0, 1), 1);
  ASSERT_EQ(observer.made.size(), 1u);
  EXPECT_TRUE(observer.made[0]->IsComplete());
  EXPECT_FLOAT_EQ(observer.made[0]->GetProgress(), 0.0f);

  observer.made[0]->AnnounceDone();
  posted = Posted(*m_Session);
  ASSERT_EQ(posted.size(), 1u);
  Deliver(*posted[0], 1);
  ASSERT_EQ(observer.reports.size(), 1u);
  EXPECT_EQ(observer.reports[0].user, 1);
  EXPECT_FLOAT_EQ(observer.reports[0].progress, 1.0f);
  EXPECT_TRUE(observer.reports[0].done);
}

// "up" is the progress in thousandths, rounded to the nearest, and written with three decimals.
TEST_F(LargefileTest, AProgressIsWrittenInThousandthsRoundedToTheNearest)
{
  const struct
  {
    float progress;
    int32_t thousandths;
    const char* written;
  } cases[] = {
      {0.4996f, 500, "up=0.500"}, {0.4994f, 499, "up=0.499"}, {0.0f, 0, "up=0.000"},
      {0.9996f, 1000, "up=1.000"}, {1.0f, 1000, "up=1.000"},
  };
  for (const auto& test : cases)
  {
    SCOPED_TRACE(test.progress);
    const CChunkReceived report(2, test.progress, false);
    EXPECT_EQ(report.GetProgress(), test.thousandths);
    const std::string text = TextOf(report);
    EXPECT_NE(text.find(test.written), std::string::npos) << text;
    const std::unique_ptr<CCommand> read = FromText(text);
    ASSERT_NE(read, nullptr) << text;
    EXPECT_EQ(dynamic_cast<const CChunkReceived&>(*read).GetProgress(), test.thousandths);
  }
}

// What a peer may not send is refused, and what names nothing here does nothing.
TEST_F(LargefileTest, HostileOrStrayTransferCommandsDoNothing)
{
  RecordingLog log{LOG_KERNEL_RELEASE};
  const CID id = IdRegistry::CreateId();
  const struct
  {
    const char* what;
    std::unique_ptr<CCommand> command;
    int32_t sender;
  } refused[] = {
      {"a name with a path", std::make_unique<CStartFileTransfer>(5, id, 0, "../settings.txt", 1, 1), 1},
      {"a name with a separator", std::make_unique<CStartFileTransfer>(5, id, 0, "saves/a.hoi", 1, 1), 1},
      {"a negative size", std::make_unique<CStartFileTransfer>(-1, id, 0, "a.hoi", 1, 1), 1},
      {"a size above the largest file", std::make_unique<CStartFileTransfer>(50000001, id, 0, "a.hoi", 1, 1), 1},
      {"an unknown variant", std::make_unique<CStartFileTransfer>(5, id, 0, "a.hoi", 2, 1), 1},
      {"an empty chunk", std::make_unique<CSendChunk>(CByteBlob(), id), 1},
      {"a chunk above 1024 bytes", std::make_unique<CSendChunk>(Bytes(1025, 3), id), 1},
      {"a report for another machine", std::make_unique<CChunkReceived>(3, 0.5f, false), 2},
      {"a report for no machine", std::make_unique<CChunkReceived>(-1, 0.5f, false), -1},
      {"a start in tick order", InTickOrder(std::make_unique<CStartFileTransfer>(5, id, 0, "a.hoi", 1, 1)), 1},
      {"a chunk in tick order", InTickOrder(std::make_unique<CSendChunk>(Bytes(10, 3), id)), 1},
      {"a start from a client", std::make_unique<CStartFileTransfer>(5, id, 0, "a.hoi", 1, 3), 2},
      {"a chunk from a client", std::make_unique<CSendChunk>(Bytes(10, 3), id), 2},
  };
  for (const auto& test : refused)
  {
    SCOPED_TRACE(test.what);
    test.command->SetSenderMachineId(test.sender);
    EXPECT_FALSE(test.command->IsValid());
  }
  // A progress outside 0 to 1 does not read.
  EXPECT_EQ(FromText("chunkreceived = { user = 2 up = 1.500 announcedone = no }"), nullptr);
  EXPECT_NE(FromText("chunkreceived = { user = 2 up = 1.000 announcedone = no }"), nullptr);

  // A chunk for a handler this machine does not have finds nothing.
  Deliver(CSendChunk(Bytes(10, 4), id), 1);
  EXPECT_TRUE(Posted(*m_Session).empty());
  // Without an observer a start command makes nothing, with one line.
  log.Clear();
  Deliver(CStartFileTransfer(5, id, 0, "a.hoi", 1, 1), 1);
  EXPECT_EQ(IdRegistry::Find(id), nullptr);
  EXPECT_EQ(log.TrimmedTexts(),
            (std::vector<std::string>{"CStartFileTransfer Name: a.hoi size: 5",
                                      "Large file: no observer for the transfer of a.hoi: nothing made"}));
}

TEST(LargefileCompressionTest, ABlobComesBackWholeAndACorruptOneLeavesTheOutputAlone)
{
  const CByteBlob original = [] {
    CByteBlob text;
    for (int32_t line = 0; line < 20000; ++line)
    {
      const std::string row = "province = " + std::to_string(line % 731) + " owner = WMA\r\n";
      text.Append(row.data(), static_cast<uint32_t>(row.size()));
    }
    return text;
  }();
  CByteBlob compressed;
  ASSERT_TRUE(CompressBlob(original, compressed));
  EXPECT_LT(compressed.GetSize(), original.GetSize() / 10);
  CByteBlob back;
  back.Append("kept ", 5);
  ASSERT_TRUE(DecompressBlob(compressed, back));
  EXPECT_EQ(back.GetSize(), original.GetSize() + 5) << "appended to what the output held";

  // The stream's signature, its block's checksum and the whole stream's.
  for (const uint32_t at : {0u, 10u, compressed.GetSize() - 3})
  {
    SCOPED_TRACE(at);
    CByteBlob corrupt = compressed;
    corrupt.GetData()[at] ^= 0x5A;
    CByteBlob out;
    out.Append("before", 6);
    EXPECT_FALSE(DecompressBlob(corrupt, out));
    EXPECT_EQ(AsString(out), "before");
  }
  CByteBlob out;
  EXPECT_FALSE(DecompressBlob(CByteBlob(compressed.GetData(), compressed.GetSize() / 2), out)) << "cut short";
  EXPECT_TRUE(out.IsEmpty());
}

TEST(ParseDateTimeTest, TheFivePiecesAreReadAndSecondsIgnored)
{
  const struct
  {
    const char* text;
    int32_t fields[5];
  } cases[] = {
      {"2026-12-30 07:59", {2026, 12, 30, 7, 59}},
      {"2026-12-30 07:59:42", {2026, 12, 30, 7, 59}},
      {"1936-1-1 0:0", {1936, 1, 1, 0, 0}},
      {"2026-12", {2026, 12, 0, 0, 0}},
      {"", {0, 0, 0, 0, 0}},
  };
  for (const auto& test : cases)
  {
    SCOPED_TRACE(test.text);
    int32_t fields[5] = {-1, -1, -1, -1, -1};
    ParseDateTime(test.text, fields[0], fields[1], fields[2], fields[3], fields[4]);
    EXPECT_EQ(std::vector<int32_t>(fields, fields + 5), std::vector<int32_t>(test.fields, test.fields + 5));
  }
}

// A host and a client on the loopback: the host's compressed file, sent before the client's endpoint exists,
// goes out once the client has announced itself; the host hears the client's progress in steps of more than
// a percent and once at the end, and the client's file decompresses to the original.
TEST(LargefileTcpTest, AFileSentBeforeTheClientConnectsArrivesWholeWithItsProgress)
{
  ASSERT_TRUE(InitializeNetwork());
  IdRegistry::SetIdBase(0, CSession::FIRST_MACHINE_ID);
  SetSockets(GetPosixSockets());
  SNetworkCommands commands;
  GetCommandPrototypeTable().Register(std::make_unique<CChunkReceived>());
  GetCommandPrototypeTable().Register(std::make_unique<CStartFileTransfer>());
  CClockSystem system;
  std::unique_ptr<CSession> host = MakeHost("host");
  std::unique_ptr<CSession> client;
  {
    CSessionThread thread(host.get());
    client = MakeClient("client", host->GetPort());
    ASSERT_TRUE(client->Connect(0));
    client->RequestSynch();
    ASSERT_EQ(client->GetState(), SESSION_IN_GAME);
  }
  // Both machines run in this process, under one id registry: the start command finds the sender's handler,
  // which the observer must not take.
  CTestObserver observer(client.get(), false);
  const CByteBlob original = Bytes(5 * 1024 * 1024, 5);
  CByteBlob compressed;
  ASSERT_TRUE(CompressBlob(original, compressed));

  CTcpLargefileHandler::SetTcpPort(0);
  auto sender = std::make_unique<CTcpLargefileHandler>(CID(), client->GetMachineId());
  sender->Attach(host.get());
  auto* server = dynamic_cast<CTcpServer*>(CTcpLargefileHandler::GetEndpoint(host.get()));
  ASSERT_NE(server, nullptr);
  sender->Send(compressed);
  EXPECT_TRUE(sender->IsOk()) << sender->GetErrorText();

  CTcpLargefileHandler::SetTcpPort(server->GetListeningPort());
  auto receiver = std::make_unique<CTcpLargefileHandler>(CID(), client->GetMachineId());
  receiver->Attach(client.get());
  receiver->SetExpected(static_cast<int32_t>(compressed.GetSize()));
  const auto hostDone = [&]
  {
    return std::any_of(observer.reports.begin(), observer.reports.end(),
                       [](const SProgress& report) { return report.machine == "host" && report.done; });
  };
  ASSERT_TRUE(WaitUntil([&] { return receiver->GetData() != nullptr && hostDone(); },
                        [&]
                        {
                          observer.machine = "host";
                          host->ExecuteCommands();
                          sender->Update();
                          observer.machine = "client";
                          client->ExecuteCommands();
                          receiver->Update();
                        },
                        std::chrono::seconds(60)))
      << observer.reports.size() << " reports; " << receiver->GetReceived() << " of " << receiver->GetExpected()
      << "; sender: " << sender->GetErrorText() << "; receiver: " << receiver->GetErrorText();
  EXPECT_TRUE(receiver->IsOk()) << receiver->GetErrorText();
  CByteBlob back;
  ASSERT_TRUE(DecompressBlob(*receiver->GetData(), back));
  EXPECT_TRUE(back.GetBytes() == original.GetBytes());

  std::vector<float> heard;
  for (const SProgress& report : observer.reports)
    if (report.machine == "host")
    {
      EXPECT_EQ(report.user, client->GetMachineId());
      heard.push_back(report.progress);
    }
  ASSERT_GE(heard.size(), 10u);
  for (size_t i = 1; i < heard.size(); ++i)
    EXPECT_GT(heard[i] - heard[i - 1], 0.0095f) << i;
  EXPECT_FLOAT_EQ(heard.back(), 1.0f);

  receiver.reset();
  sender.reset();
  EXPECT_EQ(CTcpLargefileHandler::GetEndpoint(host.get()), nullptr) << "the last handler takes the endpoint along";
  CTcpLargefileHandler::SetTcpPort(CTcpSocket::DEFAULT_PORT);
  SetSockets(nullptr);
  observer.made.clear();
  client.reset();
  host.reset();
  IdRegistry::Shutdown();
}

// A host whose stream port another socket holds: the attach reports the bind error, keeps no endpoint, and the
// updates that follow neither poll an unbound server nor log or change the error; once the port is free, the
// next handler's attach opens the server there.
TEST(LargefileTcpTest, AHostWhosePortIsTakenReportsTheBindErrorOnceAndAttachesAgainLater)
{
  ASSERT_TRUE(InitializeNetwork());
  IdRegistry::SetIdBase(0, CSession::FIRST_MACHINE_ID);
  SetSockets(GetPosixSockets());
  SocketInterface& sockets = *GetSockets();
  int32_t error = 0;
  const int32_t holder = sockets.CreateStreamSocket(error);
  ASSERT_NE(holder, SocketInterface::NO_SOCKET);
  ASSERT_TRUE(sockets.Bind(holder, 0, 0, error));
  ASSERT_TRUE(sockets.Listen(holder, 1, error));
  const uint16_t taken = sockets.GetLocalPort(holder);
  std::unique_ptr<CSession> host = MakeHost("host");

  CTcpLargefileHandler::SetTcpPort(taken);
  auto failed = std::make_unique<CTcpLargefileHandler>(CID(), CSession::FIRST_MACHINE_ID + 1);
  failed->Attach(host.get());
  EXPECT_FALSE(failed->IsOk());
  EXPECT_EQ(failed->GetErrorCode(), EADDRINUSE);
  const std::string reported = failed->GetErrorText().GetCharPtr();
  EXPECT_NE(reported.find("calling server bind"), std::string::npos) << reported;
  EXPECT_EQ(CTcpLargefileHandler::GetEndpoint(host.get()), nullptr);
  EXPECT_FALSE(failed->TakeErrorShown());
  {
    RecordingLog log;
    for (int update = 0; update < 50; ++update)
      failed->Update();
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  }
  EXPECT_EQ(std::string(failed->GetErrorText().GetCharPtr()), reported);
  EXPECT_TRUE(failed->TakeErrorShown()) << "an error is shown once";

  sockets.Close(holder);
  auto later = std::make_unique<CTcpLargefileHandler>(CID(), CSession::FIRST_MACHINE_ID + 2);
  later->Attach(host.get());
  EXPECT_TRUE(later->IsOk()) << later->GetErrorText();
  auto* server = dynamic_cast<CTcpServer*>(CTcpLargefileHandler::GetEndpoint(host.get()));
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->GetListeningPort(), taken);

  later.reset();
  failed.reset();
  EXPECT_EQ(CTcpLargefileHandler::GetEndpoint(host.get()), nullptr);
  CTcpLargefileHandler::SetTcpPort(CTcpSocket::DEFAULT_PORT);
  SetSockets(nullptr);
  host.reset();
  IdRegistry::Shutdown();
}
