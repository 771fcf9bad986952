/*
 * Keeps the lobby's users, channels and announced games in memory and drives them from one loop.
 * Run opens the database, prepares its tables and then repeats RunPass, which either executes the
 * commands that arrived or does the idle work. Logging out, whether by idle time, by id or by a
 * lost connection, goes through Logout, which updates the database, drops the user's games and
 * then destroys the user. The vectors own the users and games while the name table holds plain
 * pointers, so entries to be removed are picked out first and erased after the walk.
 */
#include "metaserverapplication.h"

#include "core/exception.h"
#include "core/log.h"
#include "files/discfile.h"
#include "lobbytables.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "system/clock.h"
#include "system/systeminterface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>

namespace
{
constexpr const char* CORVANE = "corvane";
// The session event of lost connections.
constexpr int32_t CONNECTIONS_LOST = SESSION_EVENT_CLIENT_LEFT;

// The first token of "motd.txt"; empty when the file is missing or empty.
CString ReadMotd()
{
  try
  {
    auto* file = new DiscFile("motd.txt", false);
    ScriptReader reader(new TextLexer(file, true), "motd.txt", true);
    // A single token is the whole file: the reader answers false for it, with the token read.
    reader.NextToken();
    return reader.GetKeyToken().IsType(TOKEN_NONE) ? CString() : reader.GetKeyToken().GetString();
  }
  catch (const CFileException&)
  {
    return {};
  }
}
} // namespace

CMetaserverApplication::CMetaserverApplication(const CMetaserverConfiguration& configuration,
                                               CDatabaseConnection* database, CSession* session, const CString& name)
    : m_Session(session), m_Name(name), m_Configuration(configuration), m_Database(database)
{
  m_Timer.reset(GetSystem()->CreateClock());
  m_Timer->Start();
  std::cout << "Reading channels..." << std::endl;
  // The pairs share the channel objects with the configuration, so erasing a pair here does not
  // destroy a channel that the configuration lists.
  for (const std::shared_ptr<CMetaserverChannel>& channel : m_Configuration.GetChannels())
    m_Channels.emplace_back(channel->GetName(), channel);
  m_ConfiguredChannelCount = static_cast<int32_t>(m_Channels.size());
  std::cout << m_ConfiguredChannelCount << " Channels Read." << std::endl;
  m_Motd = ReadMotd();
  // Registered as the last step, so that a session event finds a fully built object.
  if (m_Session != nullptr)
    m_Session->AddObserver(this);
}

CMetaserverApplication::~CMetaserverApplication()
{
  if (m_Database != nullptr)
    m_Database->Close();
  m_Timer.reset();
  if (m_Session != nullptr)
    m_Session->RemoveObserver(this);
  // The name table goes first because it holds plain pointers to the users that m_Users owns and
  // destroys.
  m_UsersByName.Clear();
  m_Users.clear();
}

CString CMetaserverApplication::GetUserTable() const { return GetLobbyTableNames(m_Configuration.GetGameName()).accounts; }

CString CMetaserverApplication::GetCreatedGamesTable() const
{
  return GetLobbyTableNames(m_Configuration.GetGameName()).createdGames;
}

bool CMetaserverApplication::Run()
{
  std::cout << "Metaserver started. Ctrl-C to quit" << std::endl;
  const CMetaserverConfiguration& c = m_Configuration;
  if (m_Database == nullptr ||
      !m_Database->Open(c.GetDatabaseName(), c.GetDatabaseHost(), c.GetDatabaseUser(), c.GetDatabasePassword()))
  {
    std::cout << "Database connection Failed! Exiting." << std::endl;
    GetSystem()->Sleep(2000);
    return false;
  }
  std::cout << "Database connection established" << std::endl;
  // The tables come first because the updates in ResetDatabase name them. Neither step stops the
  // server when a statement throws a CDatabaseException.
  CreateTables();
  ResetDatabase();
  while (!m_Stop)
    RunPass();
  return true;
}

// Without a session the vector stays empty and each pass is an idle one. Otherwise the idle work
// waits for a pass in which no message arrived.
void CMetaserverApplication::RunPass()
{
  if (m_Session != nullptr)
    m_Session->ExecuteCommands();
  std::vector<CommandMessage> received;
  if (m_Session != nullptr)
    m_Session->TakeCommandMessages(received);
  if (!received.empty())
    ProcessReceivedCommands(received);
  else
    Idle();
}

// Turns a database failure into false so that the caller can go on: after a failed BEGIN the batch
// runs without a transaction, and after a failed SAVEPOINT that one command runs without an undo
// of its own.
bool CMetaserverApplication::RunTransactionStep(const char* statement)
{
  try
  {
    m_Database->Query(statement);
    return true;
  }
  catch (const CDatabaseException& failure)
  {
    KLOG(LOG_METASERVER) << "Executing exception: " << failure.GetText() << std::endl;
    return false;
  }
}

void CMetaserverApplication::ProcessReceivedCommands(std::vector<CommandMessage>& entries)
{
  // The pass's statements are committed together: a commit each would make the disc the server's pace. Each
  // command's own work stands or falls alone.
  const bool transaction = m_Database != nullptr && m_Database->IsOpen() && RunTransactionStep("BEGIN");
  for (const CommandMessage& entry : entries)
  {
    // Read with the entry's origin as its source; its target is the connection it came by.
    std::unique_ptr<CCommand> command = ReadCommandFromMessage(entry);
    // Tested before the savepoint is set, so a skipped entry leaves nothing to release.
    if (command == nullptr)
      continue;
    // With commands A, B and C of which B throws, the database sees BEGIN, SAVEPOINT and RELEASE
    // for A, SAVEPOINT, ROLLBACK TO and RELEASE for B, SAVEPOINT and RELEASE for C, then COMMIT,
    // which keeps the work of A and C.
    const bool savepoint = transaction && RunTransactionStep("SAVEPOINT command");
    bool failed = false;
    // Catching inside the loop lets the remaining commands run and the COMMIT be reached after a
    // failure.
    try
    {
      command->Execute();
    }
    catch (const CException& failure)
    {
      failed = true;
      KLOG(LOG_KESTREL_ERROR) << "Executing " << GetTokenName(command->GetType()) << " failed: " << failure.GetText()
                              << std::endl;
    }
    catch (const std::exception& failure)
    {
      failed = true;
      KLOG(LOG_KESTREL_ERROR) << "Executing " << GetTokenName(command->GetType()) << " failed: " << failure.what()
                              << std::endl;
    }
    if (savepoint && failed)
      RunTransactionStep("ROLLBACK TO command");
    // ROLLBACK TO undoes the statements but leaves the savepoint standing, so it is released after
    // a failure as well, and the next command can use the name again.
    if (savepoint)
      RunTransactionStep("RELEASE command");
  }
  if (transaction)
    RunTransactionStep("COMMIT");
}

void CMetaserverApplication::Idle()
{
  const double now = m_Timer->GetTime();
  // The loop can come by many times a second, so counting waits until more than one second has
  // passed. A gap of 2.7 seconds adds 2 to each user's count.
  if (now - m_LastIdleTick > 1.0)
  {
    const auto elapsed = static_cast<int32_t>(std::trunc(now - m_LastIdleTick));
    m_LastIdleTick = now;
    std::vector<CMetaserverUser*> idle;
    for (const auto& entry : m_Users)
    {
      CMetaserverUser& user = *entry.second;
      user.SetIdleSeconds(user.GetIdleSeconds() + elapsed);
      // The limit itself is still allowed: a user stays at 300 and is logged out from 301 on.
      if (user.GetIdleSeconds() > LOBBY_IDLE_LIMIT)
        idle.push_back(&user);
    }
    // Logout erases from m_Users, which would invalidate the walk above, hence the separate list.
    for (CMetaserverUser* user : idle)
      Logout(user);
    std::vector<CString> empty;
    // Channels for which IsUserMade is false stay even when empty. The names are copied because
    // RemoveChannel erases from the vector walked here.
    for (const auto& entry : m_Channels)
      if (entry.second->IsUserMade() && entry.second->GetMembers().empty())
        empty.push_back(entry.first);
    for (const CString& name : empty)
      RemoveChannel(name);
  }
  // Every idle step, not only once a second.
  std::vector<std::unique_ptr<CLadderCalculator>> calculations = std::move(m_LadderCalculations);
  // The queue is emptied before anything runs, so a calculation queued meanwhile waits for the
  // next idle step. A moved-from vector has no promised content, which clear() settles.
  m_LadderCalculations.clear();
  // Without a database the calculations taken from the queue are dropped unrun.
  if (m_Database != nullptr)
    for (const std::unique_ptr<CLadderCalculator>& calculation : calculations)
      calculation->Calculate(*m_Database);
  std::vector<CString> left;
  for (const auto& entry : m_Games)
    if (entry.second->HasCreatorLeft())
      left.push_back(entry.first);
  for (const CString& creator : left)
    RemoveGamesOf(creator);
}

void CMetaserverApplication::CreateTables()
{
  try
  {
    for (const CString& table : CreateLobbyTables(*m_Database, m_Configuration.GetGameName()))
      KLOG(LOG_METASERVER) << "Created table " << table.GetCharPtr() << std::endl;
  }
  catch (const CDatabaseException& failure)
  {
    std::cout << "Failed to create the lobby tables: " << failure.GetDescription() << std::endl;
  }
}

void CMetaserverApplication::AddChannel(std::shared_ptr<CMetaserverChannel> channel)
{
  if (channel == nullptr)
    return;
  const CString name = channel->GetName();
  m_Channels.emplace_back(name, std::move(channel));
}

CMetaserverChannel* CMetaserverApplication::FindChannel(const CString& name)
{
  for (const auto& entry : m_Channels)
    if (entry.first == name)
      return entry.second.get();
  return nullptr;
}

// Detaches the members before the erase, since that may destroy the channel they point to. A
// member who is already in another channel keeps it, and an unknown name changes nothing.
void CMetaserverApplication::RemoveChannel(const CString& name)
{
  for (auto it = m_Channels.begin(); it != m_Channels.end(); ++it)
    if (it->first == name)
    {
      for (CMetaserverUser* member : it->second->GetMembers())
        if (member->GetChannel() == it->second.get())
          member->ForgetChannel();
      m_Channels.erase(it);
      return;
    }
}

// ResetDatabase ignores the answer, so a repair that fails is printed and the next one is still
// tried.
bool CMetaserverApplication::RunRepair(const CDatabaseStatement& statement)
{
  try
  {
    m_Database->Query(statement);
    return true;
  }
  catch (const CDatabaseException&)
  {
    std::cout << "Failed to reset Db" << std::endl;
    return false;
  }
}

void CMetaserverApplication::ResetDatabase()
{
  const CString& game = m_Configuration.GetGameName();
  // The game's name is an identifier (the settings refuse anything else), so it may name tables.
  const SLobbyTableNames tables = GetLobbyTableNames(game);
  RunRepair(("UPDATE " + tables.gameUsers + " SET idletime = 0").GetCharPtr());
  // For another game the work ends after the first update; "corvane" alone also gets the two
  // statements below.
  if (game != CORVANE)
    return;
  // The login reads "users": after a crash its flags would keep every user out as logged in already.
  RunRepair(("UPDATE " + tables.accounts + " SET idletime = 0").GetCharPtr());
  RunRepair("UPDATE created_corvane_games SET status = 'SAVED' WHERE status = 'RUNNING' OR status = 'RUNNING_LOBBY'");
}

// A null user, such as LogoutById passes for an unknown id, is ignored. When the update fails the
// user still leaves, and the pointer is dead once this returns.
void CMetaserverApplication::Logout(CMetaserverUser* user)
{
  if (user == nullptr)
    return;
  const CString name = user->GetName();
  try
  {
    // A table name cannot be a bound parameter, so it is joined into the text; the user's name is
    // bound to the "?" and needs no quoting.
    m_Database->Query({("UPDATE " + GetUserTable() + " SET idletime = 0 WHERE username = ?").GetCharPtr(), {name}});
  }
  catch (const CDatabaseException& failure)
  {
    KLOG(LOG_METASERVER) << "Executing exception: " << failure.GetText() << std::endl;
  }
  std::cout << "User " << name.GetCharPtr() << " logged out." << std::endl;
  RemoveGamesOf(name);
  RemoveUser(user);
}

void CMetaserverApplication::LogoutById(int32_t id) { Logout(FindUserById(id)); }

void CMetaserverApplication::QueueLadderCalculation(std::unique_ptr<CLadderCalculator> calculator)
{
  m_LadderCalculations.push_back(std::move(calculator));
}

void CMetaserverApplication::RemoveGamesOf(const CString& creator)
{
  auto found = std::find_if(m_Games.begin(), m_Games.end(), [&](const auto& entry) { return entry.first == creator; });
  if (found == m_Games.end())
    return;
  // Rows with another status than 'created' stay in the table. The game leaves memory even when
  // the statement fails.
  try
  {
    if (m_Database != nullptr)
      m_Database->Query({("DELETE FROM " + GetCreatedGamesTable() +
                          " WHERE creator = ? AND status = 'created'").GetCharPtr(),
                         {creator}});
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "Failed to remove games created by " << creator << std::endl;
  }
  m_Games.erase(found);
}

void CMetaserverApplication::AddGame(std::unique_ptr<CMetaserverGame> game)
{
  const CString creator = game->GetCreator();
  // The old game is erased and the new one appended, so announcing again moves the creator to the
  // end: with games of A and B, a second one by A gives the order B, A.
  std::erase_if(m_Games, [&](const auto& entry) { return entry.first == creator; });
  m_Games.emplace_back(creator, std::move(game));
}

CMetaserverGame* CMetaserverApplication::FindGame(const CString& creator) const
{
  for (const auto& entry : m_Games)
    if (entry.first == creator)
      return entry.second.get();
  return nullptr;
}

// The list holds plain pointers to games that m_Games owns; each is valid only until its game is
// replaced or removed.
CLobbyGameList CMetaserverApplication::GetGames() const
{
  CLobbyGameList games;
  for (const auto& entry : m_Games)
    games.push_back(entry.second.get());
  return games;
}

std::vector<std::shared_ptr<CMetaserverChannel>> CMetaserverApplication::ListChannels() const
{
  std::vector<std::shared_ptr<CMetaserverChannel>> channels;
  for (const auto& entry : m_Channels)
    channels.push_back(entry.second);
  return channels;
}

void CMetaserverApplication::OnSessionInfo(int32_t event)
{
  if (event != CONNECTIONS_LOST || m_Session == nullptr)
    return;
  for (const int32_t machine : m_Session->TakeDepartedMachines())
  {
    // The transport forgets a departed machine's port, so its departure record names the connection.
    const SDepartedClient* departed = nullptr;
    for (const SDepartedClient& client : m_Session->GetDepartedClients())
      if (client.machineId == machine)
        departed = &client;
    // Address and port must both match, as several users can share one address. The search only
    // notes the user, and Logout follows after it, because Logout erases from the vector searched.
    CMetaserverUser* found = nullptr;
    if (departed != nullptr)
      for (const auto& entry : m_Users)
        if (entry.second->GetAddress() == departed->address && entry.second->GetPort() == departed->port)
        {
          found = entry.second.get();
          break;
        }
    if (found == nullptr)
    {
      std::cout << "Connection lost, no user found though...." << std::endl;
      continue;
    }
    KLOG(LOG_METASERVER) << "Forced logout user " << found->GetName().GetCharPtr() << std::endl;
    Logout(found);
  }
}

// A refused user is destroyed with the argument. For an accepted one the plain pointer goes into
// the name table before ownership moves to m_Users; it stays valid when the vector grows, since
// the user lives behind a unique_ptr.
bool CMetaserverApplication::AddUser(std::unique_ptr<CMetaserverUser> user)
{
  if (user == nullptr || m_UsersByName.Find(user->GetName()) != nullptr)
    return false;
  m_UsersByName.Insert(user.get());
  const int32_t id = user->GetId();
  m_Users.emplace_back(id, std::move(user));
  return true;
}

void CMetaserverApplication::RemoveUser(CMetaserverUser* user)
{
  if (user == nullptr)
    return;
  // Done while the user is alive: the erase below destroys the user, and the name table must not
  // keep a pointer to it.
  m_UsersByName.Remove(user->GetName());
  for (auto it = m_Users.rbegin(); it != m_Users.rend(); ++it)
    if (it->second.get() == user)
    {
      // The base() of a reverse iterator lies one past its element, so it is advanced first: for a
      // match at index 2, base() is index 3 and next(it).base() is index 2.
      m_Users.erase(std::next(it).base());
      return;
    }
}

CMetaserverUser* CMetaserverApplication::FindUser(const CString& name) { return m_UsersByName.Find(name); }

CMetaserverUser* CMetaserverApplication::FindUserById(int32_t id) const
{
  for (const auto& entry : m_Users)
    if (entry.first == id)
      return entry.second.get();
  return nullptr;
}

CMetaserverUser* CMetaserverApplication::FindUserByConnection(uint32_t address, uint16_t port) const
{
  for (const auto& entry : m_Users)
    if (entry.second->GetAddress() == address && entry.second->GetPort() == port)
      return entry.second.get();
  return nullptr;
}
