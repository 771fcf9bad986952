/*
 * Carries a lobby user's session from chat input to channels and database. Input is trimmed, then
 * goes out as a chat line to the channel's members or, for a join command, moves the user to a
 * channel that the directory finds or is given. Answers leave through one posting method, which
 * puts the receiving user's own address and port on the command. Joining, leaving and speaking all
 * depend on the one channel pointer, so it is changed alongside the channel's own member list. The
 * end of a session leaves the channel first and then tidies the user's game rows.
 */
#include "lobby/metaserveruser.h"

#include "lobby/metaservergame.h"

#include "core/log.h"
#include "lobby/chatreplies.h"
#include "lobby/databaseconnection.h"
#include "lobby/laddercalculator.h"
#include "lobby/lobbyformats.h"
#include "net/session.h"
#include "script/id.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <string>

namespace
{
constexpr const char* CORVANE = "corvane";
constexpr const char* BAD_PASSWORD = "Bad password, very bad.";
constexpr const char* ILLEGAL_COMMAND = "Illegal Command!";
// The colour codes of the chat line: the name in yellow, the text in white.
constexpr const char* NAME_COLOUR = "\xA7Y";
// The hex escape ends before the W because W is no hex digit; a letter from A to F in that place
// would be read as part of the escape.
constexpr const char* TEXT_COLOUR = "\xA7W";

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Text of blanks alone gives an empty string: begin runs up to end, and the second loop then has
// nothing left to cut.
std::string Trim(const std::string& text)
{
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsTrimmed(text[begin]))
    ++begin;
  while (end > begin && IsTrimmed(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

bool IsJoinCommand(const std::string& word) { return word == "join" || word == "Join" || word == "J" || word == "j"; }
} // namespace

CMetaserverUserDirectory* FindMetaserverUserDirectory()
{
  // The cast also gives null when the object under that id is no directory, so callers need one
  // test for both cases.
  return dynamic_cast<CMetaserverUserDirectory*>(IdRegistry::Find(METASERVER_APPLICATION_ID));
}

CMetaserverUser::CMetaserverUser(const CString& name, const CString& passwordDigest, int32_t id, uint32_t address,
                                 uint16_t port, const CString& salt)
    : m_Name(name), m_PasswordDigest(passwordDigest), m_Id(id), m_Address(address), m_Port(port), m_Salt(salt)
{
}

CMetaserverUser::~CMetaserverUser()
{
  // The channel was handed a bare pointer to this user, so it has to let go before the object is
  // gone.
  if (m_Channel != nullptr)
    m_Channel->Leave(this);
  m_Channel = nullptr;
  CleanupGames();
}

// Takes the reply over: when no session is found it is destroyed on return, so the caller cannot
// send it again.
bool CMetaserverUser::Post(std::unique_ptr<CCommand> reply) const
{
  auto* session = static_cast<CSession*>(IdRegistry::FindByName(METASESSION));
  if (session == nullptr || reply == nullptr)
    return false;
  reply->SetTargetAddress(m_Address);
  reply->SetTargetPort(m_Port);
  return session->PostCommand(std::move(reply));
}

bool CMetaserverUser::JoinChannel(CMetaserverChannel* channel, const CString& password)
{
  // Joining comes before leaving, so a refused password leaves the old membership untouched. A
  // null channel fails the same test and gets the same answer.
  if (channel != nullptr && channel->Join(this, password))
  {
    // Rejoining the current channel must skip Leave, which would undo the Join just made.
    if (m_Channel != nullptr && m_Channel != channel)
      m_Channel->Leave(this);
    m_Channel = channel;
    return true;
  }
  Post(std::make_unique<CDistributeChat>(BAD_PASSWORD, true));
  return false;
}

void CMetaserverUser::JoinGame(CMetaserverGame& game)
{
  if (m_Channel != nullptr)
    m_Channel->Leave(this);
  m_Channel = nullptr;
  game.AddPlayer(m_Name);
}

void CMetaserverUser::HandleChatInput(const CString& input)
{
  const std::string text = Trim(input.GetString());
  if (text.empty() || text[0] != '/')
  {
    if (m_Channel != nullptr)
      Say(m_Channel, CString(text));
    return;
  }
  const size_t blank = text.find(' ');
  // "/join Hall my key" has its first blank at 5, so the word is the 4 characters "join". The rest
  // splits at its own first blank into "Hall" and "my key"; later blanks stay in the password.
  const std::string word = text.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
  std::string first;
  std::string second;
  if (blank != std::string::npos)
  {
    const std::string rest = text.substr(blank + 1);
    const size_t next = rest.find(' ');
    first = rest.substr(0, next);
    if (next != std::string::npos)
      second = rest.substr(next + 1);
  }
  // The second argument is a channel password: no log line carries it.
  KLOG(LOG_METASERVER) << "Command: " << word << " " << first << std::endl;
  // Another command goes to Say with its slash still on and is answered there as illegal. Outside
  // a channel it is dropped without an answer.
  if (!IsJoinCommand(word))
  {
    if (m_Channel != nullptr)
      Say(m_Channel, CString(text));
    return;
  }
  CMetaserverUserDirectory* directory = FindMetaserverUserDirectory();
  if (directory == nullptr)
    return;
  if (CMetaserverChannel* channel = directory->FindChannel(CString(first)))
  {
    JoinChannel(channel, CString(second));
    return;
  }
  // A channel a user makes has no password, whatever the command said.
  auto made = std::make_shared<CMetaserverChannel>(CString(first), CMetaserverChannel::TYPE_USER_MADE, true);
  // The pointer is taken before the move empties made. Its use afterwards relies on the directory
  // keeping the channel alive.
  CMetaserverChannel* channel = made.get();
  directory->AddChannel(std::move(made));
  JoinChannel(channel, CString());
}

void CMetaserverUser::Say(CMetaserverChannel* channel, const CString& text)
{
  if (channel == nullptr)
    return;
  if (text.GetString().starts_with('/'))
  {
    Post(std::make_unique<CDistributeChat>(ILLEGAL_COMMAND, true));
    return;
  }
  const CString line = CString(NAME_COLOUR) + m_Name + TEXT_COLOUR + ": " + text;
  // Each member needs a command of its own, because Post takes ownership and writes that member's
  // address into it.
  for (CMetaserverUser* member : channel->GetMembers())
    member->Post(std::make_unique<CDistributeChat>(line, false));
}

void CMetaserverUser::CleanupGames()
{
  CMetaserverUserDirectory* directory = FindMetaserverUserDirectory();
  if (directory == nullptr || directory->GetGameName() != CORVANE)
    return;
  CDatabaseConnection* database = directory->GetDatabase();
  if (database == nullptr)
    return;
  // A failure here ends the deletions but not the method: the status updates below still run.
  try
  {
    const CQueryResult created = database->Query(
        {"SELECT * FROM created_corvane_games WHERE creator = ? AND status = 'created'", {m_Name}});
    for (int32_t row = 0; row < created.GetRowCount(); ++row)
    {
      const CString id = created.GetCell(row, 0);
      database->Query({"DELETE FROM created_corvane_games WHERE id = ?", {id}});
      database->Query({"DELETE FROM corvane_stored_games WHERE id = ?", {id}});
    }
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "failed to clean up games for user " << m_Name.GetCharPtr() << std::endl;
  }
  // The order matters: running games become SAVED before RUNNING_LOBBY turns into RUNNING. The
  // other way round, a RUNNING_LOBBY game would pass through both updates and end as SAVED.
  const char* const setBack[] = {
      "UPDATE created_corvane_games SET status = 'SAVED' WHERE creator = ? AND status = 'RUNNING'",
      "UPDATE created_corvane_games SET status = 'RUNNING' WHERE creator = ? AND status = 'RUNNING_LOBBY'",
      "UPDATE created_corvane_games SET status = 'SAVED' WHERE creator = ? AND status = 'SAVED_LOBBY'",
  };
  for (const char* statement : setBack)
  {
    // Each statement has its own try, so one that fails does not keep the later ones from running.
    try
    {
      database->Query({statement, {m_Name}});
    }
    catch (const CDatabaseException&)
    {
      KLOG(LOG_METASERVER) << "failed to set games for user " << m_Name.GetCharPtr() << std::endl;
    }
  }
}

void CMetaserverUserInfo::WriteMembers(ScriptWriter& writer) const
{
  WriteLobbyString(writer, KEYWORD_NAME, name);
  WriteLobbyNumber(writer, KEYWORD_TYPE, type);
  WriteLobbyYesNo(writer, KEYWORD_LOGGEDIN, loggedIn);
  WriteLobbyDigit(writer, KEYWORD_STATUS, static_cast<uint8_t>(status));
  // A score of -1 marks an entry without ladder figures. The reader then meets none of these keys
  // and a fresh entry keeps its -1 defaults.
  if (score == -1)
    return;
  WriteLobbyNumber(writer, KEYWORD_STARTED, started);
  WriteLobbyNumber(writer, KEYWORD_FINISH, finished);
  WriteLobbyNumber(writer, KEYWORD_WIN, wins);
  WriteLobbyNumber(writer, KEYWORD_LOSS, losses);
  WriteLobbyNumber(writer, KEYWORD_DRAW, draws);
  WriteLobbyNumber(writer, KEYWORD_SCORE, score);
  WriteLobbyNumber(writer, KEYWORD_RANK, rank);
}

void CMetaserverUserInfo::ReadMember(ScriptReader& reader, int32_t key)
{
  uint8_t digit = 0;
  switch (key)
  {
  case KEYWORD_NAME:
    ReadLobbyString(reader, name);
    break;
  case KEYWORD_TYPE:
    ReadLobbyDigit(reader, digit);
    type = digit;
    break;
  case KEYWORD_LOGGEDIN:
    ReadLobbyYesNo(reader, loggedIn);
    break;
  case KEYWORD_STATUS:
    ReadLobbyDigit(reader, digit);
    status = digit;
    break;
  case KEYWORD_STARTED:
    ReadLobbyNumber(reader, started);
    break;
  case KEYWORD_FINISH:
    ReadLobbyNumber(reader, finished);
    break;
  case KEYWORD_WIN:
    ReadLobbyNumber(reader, wins);
    break;
  case KEYWORD_LOSS:
    ReadLobbyNumber(reader, losses);
    break;
  case KEYWORD_DRAW:
    ReadLobbyNumber(reader, draws);
    break;
  case KEYWORD_SCORE:
    ReadLobbyNumber(reader, score);
    break;
  case KEYWORD_RANK:
    ReadLobbyNumber(reader, rank);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

// Defined here, where the calculator's full type is included, because destroying the unnamed
// argument needs it; the header only declares the class.
void CMetaserverUserDirectory::QueueLadderCalculation(std::unique_ptr<CLadderCalculator>) {}
