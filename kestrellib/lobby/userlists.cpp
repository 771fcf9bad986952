/*
 * Turns rows of the account and ladder tables into user entries and sends them to clients as a
 * single search answer or as a list. On the server, CFindUser::Execute, ListAllUsers and
 * ListLadder query the database and build each entry through ReadUserEntry, with ReadLadderFigures
 * after it where ladder columns were selected. On the client, the two replies pass their content
 * to a receiver chosen by the kind they carry. Cells are read by position, so the queries, the
 * column layouts and the ladder enumeration have to change together.
 */
#include "lobby/userlists.h"

#include "core/log.h"
#include "lobby/databaseconnection.h"
#include "lobby/lobbyformats.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <cstdlib>
#include <string>

namespace
{
constexpr const char* CORVANE = "corvane";
// Serves both as the query's LIMIT and as the bound of the loop over its rows.
constexpr int32_t LADDER_SIZE = 20;

// Parsing stops where the whole number ends: "1523.7" gives 1523, and text without a leading
// number gives 0.
int32_t Number(const CString& text) { return static_cast<int32_t>(std::strtol(text.GetCharPtr(), nullptr, 10)); }

uint8_t UserType(const CString& text)
{
  if (text == "administrator")
    return 2;
  if (text == "quillon")
    return 1;
  return 0;
}

// The ladder's columns after the six of "users": the player, then its figures, then (in a search) the rank.
enum ELadderColumn : int32_t
{
  // Columns 0 to 5 belong to "users" and 6 is the ladder row's player, so the figures start at 7
  // and the rank lands at 13. This holds only for a SELECT of users.* followed by
  // corvane_ladder.*; a column added to either table shifts the numbers.
  LADDER_STARTED = 7,
  LADDER_FINISHED,
  LADDER_WON,
  LADDER_LOST,
  LADDER_DRAWN,
  LADDER_SCORE,
  LADDER_RANK,
};

// Leaves the rank to the caller: the list takes it from the row's place, the search from a column
// of its own.
void ReadLadderFigures(const CQueryResult& rows, int32_t row, CMetaserverUserInfo& entry)
{
  entry.started = Number(rows.GetCell(row, LADDER_STARTED));
  entry.finished = Number(rows.GetCell(row, LADDER_FINISHED));
  entry.wins = Number(rows.GetCell(row, LADDER_WON));
  entry.losses = Number(rows.GetCell(row, LADDER_LOST));
  entry.draws = Number(rows.GetCell(row, LADDER_DRAWN));
  // The score is kept with a fraction; the list shows its integer part.
  entry.score = Number(rows.GetCell(row, LADDER_SCORE));
}

CString Trimmed(const CString& text)
{
  const std::string& whole = text.GetStdString();
  const char* blanks = " \t\r\n";
  const size_t first = whole.find_first_not_of(blanks);
  // Text that is empty or all blanks has no first character to keep, and substr would throw on
  // npos.
  if (first == std::string::npos)
    return CString();
  // For " bob " the first kept index is 1 and the last 3, so 3 - 1 + 1 = 3 characters are copied.
  return CString(whole.substr(first, whole.find_last_not_of(blanks) - first + 1).c_str());
}

// The rows of the statement; a failure is logged as the search logs it and reads as no row.
CQueryResult SearchRows(CDatabaseConnection& database, const CDatabaseStatement& statement)
{
  try
  {
    return database.Query(statement);
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "CFindUser Query: " << statement.text << " caused exception," << std::endl;
    return CQueryResult();
  }
}

// The receiver of a user reply's kind: 0 the administration window, 1 the game collector; none for another kind or
// when nothing is registered.
template <typename Call> void HandToReceiver(uint8_t kind, Call call)
{
  // The call is a generic lambda, compiled once for each interface, so both need the method it
  // names. An object registered under the id but of another type casts to null and is passed over.
  if (kind == 0)
  {
    if (auto* admin = dynamic_cast<TAdminHandlerInterface*>(IdRegistry::Find(ADMIN_HANDLER_ID)))
      call(*admin);
  }
  else if (kind == 1)
  {
    if (auto* collector = dynamic_cast<CGameCollectorInterface*>(IdRegistry::Find(GAME_COLLECTOR_HANDLER_ID)))
      call(*collector);
  }
}

// The account and its ladder row side by side, with the number of ladder rows that score better.
constexpr const char* LADDER_SEARCH =
    "SELECT users.*, corvane_ladder.*, (SELECT COUNT(*) FROM corvane_ladder better WHERE better.score > "
    "corvane_ladder.score) AS rank FROM users JOIN corvane_ladder ON corvane_ladder.\"user\" = users.id WHERE "
    "users.username = ?";
} // namespace

// The layout fits only rows that select all columns of this directory's own account table, in
// table order.
const SUserColumns& GetUserColumns(const CMetaserverUserDirectory& directory)
{
  return directory.GetGameName() == CORVANE ? CORVANE_USER_COLUMNS : GAME_USER_COLUMNS;
}

CMetaserverUserInfo ReadUserEntry(const CQueryResult& rows, int32_t row, const SUserColumns& columns)
{
  CMetaserverUserInfo entry;
  entry.id = Number(rows.GetCell(row, columns.id));
  entry.name = rows.GetCell(row, columns.name);
  entry.loggedIn = Number(rows.GetCell(row, columns.loggedIn)) == 1;
  entry.type = UserType(rows.GetCell(row, columns.type));
  entry.status = rows.GetCell(row, columns.status) == "ban" ? 1 : 0;
  // Plain account rows have no ladder columns, so zeros stand unless the caller fills the figures
  // in afterwards.
  entry.started = entry.finished = entry.wins = entry.losses = entry.draws = entry.score = entry.rank = 0;
  return entry;
}

std::unique_ptr<CCommand> ListAllUsers(CMetaserverUserDirectory& directory)
{
  CLobbyUserList users;
  try
  {
    const CQueryResult rows =
        directory.GetDatabase()->Query(("SELECT * FROM " + directory.GetUserTable()).GetCharPtr());
    const SUserColumns& columns = GetUserColumns(directory);
    for (int32_t row = 0; row < rows.GetRowCount(); ++row)
      users.push_back(ReadUserEntry(rows, row, columns));
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "Failed to get userlist" << std::endl;
    return nullptr;
  }
  // The last argument is the list kind, which sends the reply to the administration window; the
  // ladder's 1 sends it to the game collector.
  return std::make_unique<CAllUserList>(0, 0, std::move(users), 0);
}

std::unique_ptr<CCommand> ListLadder(CMetaserverUserDirectory& directory)
{
  // Equal scores keep the accounts' order, so that every request lists them alike.
  const std::string statement = "SELECT users.*, corvane_ladder.* FROM users JOIN corvane_ladder ON users.id = "
                                "corvane_ladder.\"user\" ORDER BY corvane_ladder.score DESC, users.id LIMIT " +
                                std::to_string(LADDER_SIZE);
  CLobbyUserList users;
  try
  {
    const CQueryResult rows = directory.GetDatabase()->Query(statement.c_str());
    for (int32_t row = 0; row < rows.GetRowCount() && row < LADDER_SIZE; ++row)
    {
      CMetaserverUserInfo entry = ReadUserEntry(rows, row, CORVANE_USER_COLUMNS);
      ReadLadderFigures(rows, row, entry);
      // The rank is the place in the sorted list, so equal scores get different ranks: ties in
      // rows 3 and 4 become 4 and 5, while a search, counting three better scores, gives both 4.
      entry.rank = row + 1;
      users.push_back(entry);
    }
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "Failed to get ladder" << std::endl;
    KLOG(LOG_METASERVER) << "Query: " << statement << std::endl;
    return nullptr;
  }
  return std::make_unique<CAllUserList>(0, 0, std::move(users), 1);
}

void CFindUser::WriteMembers(ScriptWriter& writer) const
{
  CMetaserverCommand::WriteMembers(writer);
  WriteLobbyString(writer, KEYWORD_USER, m_Name);
  WriteLobbyDigit(writer, KEYWORD_TYPE, m_Kind);
}

void CFindUser::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_USER:
    ReadLobbyString(reader, m_Name);
    break;
  case KEYWORD_TYPE:
    ReadLobbyDigit(reader, m_Kind);
    break;
  default:
    CMetaserverCommand::ReadMember(reader, key);
    break;
  }
}

// Chooses the query by kind, reads at most the first row and answers in every case once the sender
// is verified. A kind that is neither of the two runs no query and gets the empty entry.
void CFindUser::Execute()
{
  CMetaserverUserDirectory* directory = VerifyServerSender();
  if (directory == nullptr)
    return;
  CDatabaseConnection& database = *directory->GetDatabase();
  const CString name = Trimmed(m_Name);
  const CDatabaseStatement account(("SELECT * FROM " + directory->GetUserTable() + " WHERE username = ?").GetCharPtr(),
                                   {name});
  CQueryResult rows;
  bool ladder = false;
  if (m_Kind == KIND_LADDER)
  {
    rows = SearchRows(database, CDatabaseStatement(LADDER_SEARCH, {name}));
    // The join yields nothing for an account without a ladder row. The flag also decides below
    // whether ladder columns may be read at all.
    ladder = !rows.IsEmpty();
    // Without a ladder row the account alone is answered.
    if (!ladder)
      rows = SearchRows(database, CDatabaseStatement(("SELECT * FROM users WHERE username = ?"), {name}));
  }
  else if (m_Kind == KIND_ACCOUNT)
    rows = SearchRows(database, account);
  CMetaserverUserInfo found;
  if (!rows.IsEmpty())
  {
    found = ReadUserEntry(rows, 0, ladder ? CORVANE_USER_COLUMNS : GetUserColumns(*directory));
    if (ladder)
    {
      ReadLadderFigures(rows, 0, found);
      // The query counts the better scores, so the best player has 0 and gets rank 1.
      found.rank = Number(rows.GetCell(0, LADDER_RANK)) + 1;
    }
  }
  // The kind asked for goes back with the entry, since the client picks the receiver by it.
  PostAnswer(std::make_unique<CFindUserResponse>(found, 0, 0, m_Kind));
}

void CFindUserResponse::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_USER, static_cast<const CPersistent&>(m_User));
  WriteLobbyDigit(writer, KEYWORD_TYPE, m_Kind);
}

void CFindUserResponse::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_USER:
    // Starts from a fresh entry, so that a member absent from the block does not keep an earlier
    // value.
    m_User = CMetaserverUserInfo();
    reader.ReadObject(m_User);
    break;
  case KEYWORD_TYPE:
    ReadLobbyDigit(reader, m_Kind);
    break;
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}

void CFindUserResponse::Execute()
{
  HandToReceiver(m_Kind, [&](auto& receiver) { receiver.OnFoundUser(m_User); });
}

void CAllUserList::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  // With no key written, the reading side never enters its "userslist" case and its list stays as
  // it was made.
  if (!m_Users.empty())
  {
    writer.WriteKey(KEYWORD_USERSLIST);
    writer.BeginBlock();
    for (const CMetaserverUserInfo& user : m_Users)
      writer.WriteMember(KEYWORD_USER, static_cast<const CPersistent&>(user));
    writer.EndBlock();
  }
  WriteLobbyDigit(writer, KEYWORD_TYPE, m_Kind);
}

void CAllUserList::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_USERSLIST:
  {
    // The list reader makes each entry on the heap; the entries are copied into the value list and
    // freed at the end of this block.
    std::vector<std::unique_ptr<CMetaserverUserInfo>> read;
    ReadLobbyObjectList(reader, KEYWORD_USER, read);
    for (const std::unique_ptr<CMetaserverUserInfo>& user : read)
      m_Users.push_back(*user);
    break;
  }
  case KEYWORD_TYPE:
    ReadLobbyDigit(reader, m_Kind);
    break;
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}

void CAllUserList::Execute()
{
  // The receiver gets a reference to this reply's own list, so it must copy what it wants to keep
  // beyond the reply's life.
  HandToReceiver(m_Kind, [&](auto& receiver) { receiver.OnUserList(m_Users); });
}
