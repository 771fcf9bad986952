/*
 * Carries commands between the sessions of one process without a network. Post writes a command to
 * bytes and reads them back once per registered connection, so each receiver owns a separate
 * object made for its own session name. The copies wait in m_Queue until Poll moves them to
 * m_DueCommands. The constructor and destructor maintain the shared list that Post walks.
 */
#include "net/localconnection.h"

#include "net/session.h"

#include <algorithm>

namespace
{
std::vector<CLocalConnection*>& Connections()
{
  // Built on first use, so the list exists before the first connection is added, whenever that
  // happens.
  static std::vector<CLocalConnection*> connections;
  return connections;
}
} // namespace

CLocalConnection::CLocalConnection(CSession* session) : CSessionConnection(session)
{
  Connections().push_back(this);
}

CLocalConnection::~CLocalConnection() { std::erase(Connections(), this); }

const std::vector<CLocalConnection*>& CLocalConnection::GetConnections() { return Connections(); }

bool CLocalConnection::Post(std::unique_ptr<CCommand> command)
{
  if (command == nullptr)
    return false;
  // Kinds judge a command by its sender, so the sender is stamped before the test.
  command->SetSenderMachineId(GetSession()->GetMachineId());
  if (!command->IsValid())
    return false;
  command->SetTickStamp(TickStampOf(GetSession()->GetCurrentTick()));
  // Numbers are taken after the validity test, so a refused command leaves no gap: valid posts
  // before and after it get 1 and 2.
  if (!command->IsTargetAsynchronous())
    command->SetIdentity(m_NextIdentity++);

  CommandMessage message;
  message.bytes = WriteCommandBytes(*command);
  for (CLocalConnection* connection : Connections())
  {
    message.sourceName = connection->GetSession()->GetName();
    // A kind that does not read back what it wrote is dropped with a log line, on every connection alike.
    if (std::unique_ptr<CCommand> copy = ReadCommandFromMessage(message))
      connection->m_Queue.push_back(std::move(copy));
  }
  return true;
}

void CLocalConnection::CopyQueuedCommands(CommandList& out) const
{
  for (const std::unique_ptr<CCommand>& queued : m_Queue)
    if (std::unique_ptr<CCommand> copy = queued->Clone(GetSession()->GetName()))
      out.push_back(std::move(copy));
}

void CLocalConnection::Poll(int32_t rejoinPhase)
{
  const CString& name = GetSession()->GetName();
  while (!m_Queue.empty())
  {
    std::unique_ptr<CCommand> queued = std::move(m_Queue.front());
    m_Queue.pop_front();
    if (std::unique_ptr<CCommand> due = queued->Clone(name))
    {
      // The number given in Post is put on the clone explicitly, so the due command carries it
      // too.
      due->SetIdentity(queued->GetIdentity());
      m_DueCommands.push_back(std::move(due));
    }
  }
  // The tick moves even when nothing was queued.
  GetSession()->AdvanceTick();
}

bool CLocalConnection::Connect(bool rejoin, int32_t argument)
{
  GetSession()->SetState(SESSION_IN_GAME);
  return true;
}

void CLocalConnection::Disconnect(int32_t argument) { GetSession()->SetState(SESSION_NOT_CONNECTED); }

int32_t CLocalConnection::ConnectAndWait(int32_t secondsFactor) { return SESSION_TYPE_HOST; }
