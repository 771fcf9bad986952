/*
 * Exercises the local transport, through which sessions in one process exchange commands without a
 * network. A posted command is checked, stamped and numbered by the posting session, and a copy of
 * it goes to every living local connection; Poll makes the copies due and ExecuteCommands runs
 * them. What ran is kept in the static CRecordingCommand::s_Runs, which all sessions share, so the
 * expected values there cover every session of a test in the order they ran.
 */
#include "net/localconnection.h"

#include "kestrellib/net/sessiontesting.h"
#include "kestrellib/net/testcommands.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
class LocalConnectionTest : public ::testing::Test
{
protected:
  // GoogleTest builds a new fixture for each test, so this exists before the body starts and goes
  // after the body's sessions are destroyed.
  SRegisteredCommands m_Commands;
};
} // namespace

TEST_F(LocalConnectionTest, StampsWithTheTickAtPosting)
{
  const struct
  {
    int32_t tick;
    uint16_t stamp;
  } cases[] = {{0, 0}, {1, 1}, {32767, 32767}, {32768, 0}, {65535, 0}, {70000, 0}, {-1, 0}};
  // Only ticks from 0 to 32767 are stamped as they are; all others give 0 and are not cut to 16
  // bits. 70000 would otherwise become 4464, and 65535, which would fit the field, still gives 0.
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.tick);
    // The list is static and outlives each session; without this the size check below fails from
    // the second case on.
    CRecordingCommand::s_Runs.clear();
    std::unique_ptr<CSession> session = MakeLocalSession();
    session->SetCurrentTick(c.tick);
    ASSERT_TRUE(session->PostCommand(std::make_unique<CRecordingCommand>(1)));
    ASSERT_TRUE(session->ExecuteCommands());
    ASSERT_EQ(CRecordingCommand::s_Runs.size(), 1u);
    EXPECT_EQ(CRecordingCommand::s_Runs[0].stamp, c.stamp);
    // Each poll is one tick.
    EXPECT_EQ(session->GetCurrentTick(), static_cast<int32_t>(static_cast<uint32_t>(c.tick) + 1));
  }
}

TEST_F(LocalConnectionTest, NumbersCommandsFromOneAndLeavesAsynchronousOnesTheirOwn)
{
  std::unique_ptr<CSession> session = MakeLocalSession("numbered");
  auto preset = std::make_unique<CRecordingCommand>(5, true);
  preset->SetIdentity(77);
  auto claimed = std::make_unique<CRecordingCommand>(6);
  // Whatever a command claims, the post marks it as sent by this machine and numbers it.
  claimed->SetSenderMachineId(9);
  claimed->SetIdentity(500);

  session->PostCommand(std::make_unique<CRecordingCommand>(1));
  session->PostCommand(std::make_unique<CRecordingCommand>(2));
  session->PostCommand(std::make_unique<CRecordingCommand>(3, true));
  session->PostCommand(std::move(preset));
  session->PostCommand(std::make_unique<CRecordingCommand>(4));
  session->PostCommand(std::move(claimed));
  session->ExecuteCommands();

  ASSERT_EQ(CRecordingCommand::Values(), (std::vector<int32_t>{1, 2, 3, 5, 4, 6}));
  // In order of running: the asynchronous 3 and 5 keep their identities 0 and 77 and use up no
  // number, so 4 gets identity 3, and 6 gets identity 4 in place of the 500 it claimed.
  const std::vector<uint32_t> identities = {1, 2, 0, 77, 3, 4};
  for (size_t i = 0; i < identities.size(); ++i)
  {
    SCOPED_TRACE(i);
    const CRecordingCommand::SRun& run = CRecordingCommand::s_Runs[i];
    EXPECT_EQ(run.identity, identities[i]);
    EXPECT_EQ(run.sender, session->GetMachineId());
    EXPECT_EQ(run.source, "numbered");
  }
}

TEST_F(LocalConnectionTest, EveryLocalConnectionGetsItsOwnCopy)
{
  std::unique_ptr<CSession> first = MakeLocalSession("first");
  std::unique_ptr<CSession> second = MakeLocalSession("second");
  ASSERT_EQ(CLocalConnection::GetConnections().size(), 2u);

  first->PostCommand(std::make_unique<CRecordingCommand>(42));
  second->PostCommand(std::make_unique<CRecordingCommand>(43));

  // The posted commands are gone by now (their addresses may well be taken again): each due command is a
  // copy of its own, alive beside all the others.
  std::set<const CCommand*> copies;
  for (CSession* session : {first.get(), second.get()})
  {
    SCOPED_TRACE(session->GetName().GetCharPtr());
    EXPECT_TRUE(session->GetConnection()->GetDueCommands().empty());
    session->GetConnection()->Poll(0);
    const CommandList& due = session->GetConnection()->GetDueCommands();
    ASSERT_EQ(due.size(), 2u);
    for (const std::unique_ptr<CCommand>& command : due)
      copies.insert(command.get());
    EXPECT_EQ(dynamic_cast<const CRecordingCommand&>(*due[0]).value, 42);
    EXPECT_EQ(dynamic_cast<const CRecordingCommand&>(*due[1]).value, 43);
    // Each posting connection numbers its own commands.
    EXPECT_EQ(due[0]->GetIdentity(), 1u);
    EXPECT_EQ(due[1]->GetIdentity(), 1u);
    // A copy carries the name of the session it landed in, not of the poster: 42, posted by first,
    // reports "second" in second's list.
    EXPECT_EQ(due[0]->GetSourceName(), session->GetName());
  }
  EXPECT_EQ(copies.size(), 4u);

  second.reset();
  ASSERT_EQ(CLocalConnection::GetConnections().size(), 1u);
  first->PostCommand(std::make_unique<CRecordingCommand>(44));
  first->ExecuteCommands();
  // 42 and 43 have been due in first since the manual poll and run ahead of 44. The copies in
  // second were never executed, so they leave no entries.
  EXPECT_EQ(CRecordingCommand::Values(), (std::vector<int32_t>{42, 43, 44}));
}

TEST_F(LocalConnectionTest, NullAndInvalidCommandsNeverBecomeDue)
{
  RecordingLog log{LOG_KESTREL_ERROR, LOG_KERNEL_RELEASE};
  std::unique_ptr<CSession> session = MakeLocalSession();
  CRecordingCommand::s_Refused = {2};
  EXPECT_FALSE(session->PostCommand(nullptr));
  EXPECT_FALSE(session->PostCommand(std::make_unique<CRecordingCommand>(2)));
  EXPECT_TRUE(session->PostCommand(std::make_unique<CRecordingCommand>(3)));
  session->GetConnection()->Poll(0);
  ASSERT_EQ(session->GetConnection()->GetDueCommands().size(), 1u);
  // A refused post takes no identity.
  EXPECT_EQ(session->GetConnection()->GetDueCommands()[0]->GetIdentity(), 1u);
  // The caller learns of a refusal by the false return alone; nothing is logged on these two
  // channels.
  EXPECT_TRUE(log.Lines().empty());
}

// A kind that only its sender may post is judged with the posting machine as sender, whatever it claimed.
TEST_F(LocalConnectionTest, APostIsJudgedWithThisMachineAsItsSender)
{
  std::unique_ptr<CSession> session = MakeLocalSession();
  session->SetMachineId(4);
  CRecordingCommand::s_OnlySender = 4;
  auto claimed = std::make_unique<CRecordingCommand>(1);
  claimed->SetSenderMachineId(9);
  EXPECT_TRUE(session->PostCommand(std::move(claimed)));
  // The rule now names machine 5 while this session is machine 4, so the next post is refused.
  CRecordingCommand::s_OnlySender = 5;
  EXPECT_FALSE(session->PostCommand(std::make_unique<CRecordingCommand>(2)));
  // Set back so that the first command meets the same rule when it runs as when it was posted.
  CRecordingCommand::s_OnlySender = 4;
  session->ExecuteCommands();
  EXPECT_EQ(CRecordingCommand::Values(), std::vector<int32_t>{1});
}

TEST_F(LocalConnectionTest, ConnectRunsTheSessionAndDisconnectStopsIt)
{
  std::unique_ptr<CSession> session = MakeLocalSession();
  CRecordingObserver observer;
  session->AddObserver(&observer);
  ASSERT_EQ(session->GetState(), SESSION_IN_GAME);

  EXPECT_TRUE(session->Connect(0));
  EXPECT_TRUE(observer.events.empty()); // it was running already
  session->Disconnect(0);
  EXPECT_EQ(session->GetState(), SESSION_NOT_CONNECTED);
  EXPECT_TRUE(observer.events.empty());
  EXPECT_TRUE(session->Connect(0));
  EXPECT_EQ(session->GetState(), SESSION_IN_GAME);
  EXPECT_EQ(observer.events, std::vector<int32_t>{SESSION_EVENT_STARTED});
  EXPECT_EQ(session->ConnectAndWait(1), SESSION_TYPE_HOST);
  // The observer is declared after the session and so destroyed before it; left registered, it
  // would leave the session with a dangling pointer.
  session->RemoveObserver(&observer);
}
