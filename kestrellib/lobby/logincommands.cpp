/*
 * Handles accounts on the lobby server and the answers that go back to the client. A request's
 * Execute calls LoginUser or RegisterUser, which check the input against the account table and
 * return a result digit. That digit travels in a response to the client's handler, found again by
 * the id sent with the request. A successful login adds a session to the directory, and logout
 * later ends it by the account id. The functions work with the password digest, and the account
 * table keeps only the hasher's stored form of it.
 */
#include "lobby/logincommands.h"

#include "core/log.h"
#include "lobby/databaseconnection.h"
#include "lobby/metaserveruser.h"
#include "lobby/passwordhasher.h"
#include "lobby/servernotices.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace
{
constexpr const char* CORVANE = "corvane";
constexpr const char* BANNED = "ban";

// Where the login reads a row of all the account table's columns; the two layouts differ.
struct SAccountColumns
{
  // Positions in a row of SELECT *, so they depend on the order of the table's columns. Cell 5 is
  // the status in one layout and the name in the other; a column inserted before a used one shifts
  // these numbers.
  int32_t id, name, password, loggedIn, status;
};
constexpr SAccountColumns CORVANE_COLUMNS{0, 1, 2, 3, 5};
constexpr SAccountColumns GAME_COLUMNS{0, 5, 6, 9, 8};

// Gives 0 for a cell without leading digits; LoginUser and CLogout use 0 for no account.
int32_t ToId(const CString& cell) { return static_cast<int32_t>(std::strtol(cell.GetCharPtr(), nullptr, 10)); }

void LogStatementFailure(const CDatabaseException& failure, const CDatabaseStatement& statement)
{
  KLOG(LOG_METASERVER) << "Executing exception: " << failure.GetText() << std::endl;
  KLOG(LOG_METASERVER) << "Query was: " << statement.text.GetCharPtr() << std::endl;
}

// The user type's digit from its text in the account table; 0 for any other text, no row or a failure.
uint8_t ReadUserType(CMetaserverUserDirectory& directory, int32_t userId)
{
  // Also called after a refused login, with id 0. A failure is only logged, so the login can still
  // be answered, with type 0.
  try
  {
    const CQueryResult result = directory.GetDatabase()->Query(
        {("SELECT type FROM " + directory.GetUserTable() + " WHERE id = ?").GetCharPtr(), {CString(std::to_string(userId))}});
    const CString type = result.GetCell(0, 0);
    if (type == "admin")
      return 2;
    if (type == "quillon")
      return 1;
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "Error: failed to get usertype for user id: " << userId << std::endl;
  }
  return 0;
}

// The per-game login counter, read and written in the game's "_users" table in both layouts.
void CountLogin(CMetaserverUserDirectory& directory, int32_t userId)
{
  const CString table = directory.GetGameName() + "_users";
  const CString id(std::to_string(userId));
  const CQueryResult counter =
      directory.GetDatabase()->Query({("SELECT loggedin FROM " + table + " WHERE id = ?").GetCharPtr(), {id}});
  // An account without a row in this table is simply not counted; RegisterUser adds that row for
  // the corvane layout.
  if (counter.IsEmpty())
    return;
  // The counter is kept as text in the cell: "4" is read as 4 and written back as "5".
  const CString next(std::to_string(ToId(counter.GetCell(0, 0)) + 1));
  directory.GetDatabase()->Query({("UPDATE " + table + " SET loggedin = ? WHERE id = ?").GetCharPtr(), {next, id}});
}

bool IsAccountName(const CString& name)
{
  if (name.IsEmpty() || name.GetLength() > ACCOUNT_NAME_LIMIT)
    return false;
  for (int i = 0; i < name.GetLength(); ++i)
  {
    // Plain char may be signed, and a byte such as 0xE9 would then be negative and count as a
    // control character. As unsigned it is 233 and passes, so names may hold bytes beyond ASCII.
    const auto c = static_cast<unsigned char>(name.GetCharPtr()[i]);
    if (c < 0x20 || c == 0x7f)
      return false;
  }
  return true;
}

CMetaserverUserDirectory* FindServerDirectory()
{
  CMetaserverUserDirectory* directory = FindMetaserverUserDirectory();
  // A directory without a database counts as none, so callers that get a result here can use
  // GetDatabase() without a check of their own.
  return directory != nullptr && directory->GetDatabase() != nullptr ? directory : nullptr;
}
} // namespace

// The checks run in a fixed order: the name, the logged-in mark, the form of the stored password,
// then the password and the ban. Only a login that passes them all writes to the database and adds
// a session.
uint8_t LoginUser(const CString& name, const CString& digest, int32_t& userId, uint32_t address, uint16_t port)
{
  // Stays 0 for every result but LOGIN_DONE, so a caller can tell from the id alone that no
  // account was logged in.
  userId = 0;
  CMetaserverUserDirectory* directory = FindServerDirectory();
  if (directory == nullptr)
    return LOGIN_DATABASE_FAILED;
  const bool corvane = directory->GetGameName() == CORVANE;
  const SAccountColumns& columns = corvane ? CORVANE_COLUMNS : GAME_COLUMNS;
  const CDatabaseStatement select(("SELECT * FROM " + directory->GetUserTable() + " WHERE username = ?").GetCharPtr(),
                                  {name});
  CQueryResult rows;
  try
  {
    rows = directory->GetDatabase()->Query(select);
  }
  catch (const CDatabaseException& failure)
  {
    LogStatementFailure(failure, select);
    return LOGIN_DATABASE_FAILED;
  }
  // The database may match names without regard to case; the account's name must be the given one exactly.
  if (rows.IsEmpty() || rows.GetCell(0, columns.name) != name)
    return LOGIN_NO_SUCH_USER;
  if (rows.GetCell(0, columns.loggedIn) == "1")
    return LOGIN_ALREADY_LOGGED_IN;
  const int32_t id = ToId(rows.GetCell(0, columns.id));
  // Read early because both refusals below need it: from here on a banned account gets
  // LOGIN_BANNED whatever its password is.
  const bool banned = rows.GetCell(0, columns.status) == BANNED;
  // Only the hasher's own form is accepted: a stolen table of them logs nobody in, and no older form is trusted.
  CPasswordHasher* hasher = GetPasswordHasher();
  const CString stored = rows.GetCell(0, columns.password);
  // Without a hasher nothing can be verified, so the login is refused as it is for a password
  // stored in another form.
  if (hasher == nullptr || !hasher->IsStoredForm(stored))
  {
    KLOG(LOG_METASERVER) << "User id " << id << ": the stored password is not of the accepted form and is refused."
                         << std::endl;
    return banned ? LOGIN_BANNED : LOGIN_WRONG_PASSWORD;
  }
  // Verify stands first and so runs for banned accounts too.
  if (!hasher->Verify(stored, digest) || banned)
    return banned ? LOGIN_BANNED : LOGIN_WRONG_PASSWORD;
  // Done before the session is added, so a failing update leaves no session behind.
  const CDatabaseStatement update(("UPDATE " + directory->GetUserTable() + " SET idletime = 1 WHERE username = ?").GetCharPtr(),
                                  {name});
  try
  {
    directory->GetDatabase()->Query(update);
  }
  catch (const CDatabaseException& failure)
  {
    // Answered, so that the client does not wait for ever; no session is made.
    LogStatementFailure(failure, update);
    return LOGIN_DATABASE_FAILED;
  }
  userId = id;
  // The session keeps the digest for the sender check of later requests; the salt is part of the stored form.
  directory->AddUser(std::make_unique<CMetaserverUser>(name, digest, id, address, port));
  std::cout << "User " << name.GetCharPtr() << " logged in." << std::endl;
  return LOGIN_DONE;
}

// Database exceptions are not caught here but passed on to CRegisterUser::Execute, which answers
// the client and throws them again. The name and the digest are checked before the database is
// touched.
uint8_t RegisterUser(const CString& name, const CString& digest)
{
  if (!IsAccountName(name) || !IsPasswordDigest(digest))
    return REGISTER_REFUSED_INPUT;
  CMetaserverUserDirectory* directory = FindServerDirectory();
  CPasswordHasher* hasher = GetPasswordHasher();
  if (directory == nullptr || hasher == nullptr)
    return REGISTER_DATABASE_FAILED;
  CDatabaseConnection& database = *directory->GetDatabase();
  const CString accounts = directory->GetUserTable();
  const CQueryResult taken =
      database.Query({("SELECT username FROM " + accounts + " WHERE username = ?").GetCharPtr(), {name}});
  // The query may also return names that differ only in case, so each row is compared exactly, as
  // in LoginUser. A row "Anna" does not make "anna" count as taken here.
  for (int32_t row = 0; row < taken.GetRowCount(); ++row)
    if (taken.GetCell(row, 0) == name)
      return REGISTER_NAME_TAKEN;
  // The digest is hashed once more, and LoginUser gives this result to Verify. An empty result
  // means that the hasher failed, and nothing has been inserted yet.
  const CString stored = hasher->Hash(digest);
  if (stored.IsEmpty())
    return REGISTER_DATABASE_FAILED;
  // In this layout one row holds the whole account, including the login counter, which starts at
  // 0. The salt column stays empty because the stored password already contains its salt.
  if (directory->GetGameName() != CORVANE)
  {
    database.Query({("INSERT INTO " + accounts + " (username, password, type, status, loggedin, idletime, salt) "
                                                  "VALUES (?, ?, '', 'normal', 0, 0, '')").GetCharPtr(),
                    {name, stored}});
    return REGISTER_DONE;
  }
  database.Query({("INSERT INTO " + accounts + " (username, password, type, status, idletime) "
                                                "VALUES (?, ?, '', 'normal', 0)").GetCharPtr(),
                  {name, stored}});
  // The insert leaves the id to the database, so it is read back by name for the second table.
  const CString id =
      database.Query({("SELECT id FROM " + accounts + " WHERE username = ?").GetCharPtr(), {name}}).GetCell(0, 0);
  // CountLogin updates this row and never creates it; without it the account's logins would not be
  // counted.
  database.Query({("INSERT INTO " + directory->GetGameName() + "_users (id) VALUES (?)").GetCharPtr(), {id}});
  return REGISTER_DONE;
}

void SAccountFields::Write(ScriptWriter& writer, bool withClient) const
{
  WriteLobbyString(writer, KEYWORD_NAME, name);
  WriteLobbyString(writer, KEYWORD_PASSWORD, password);
  if (withClient)
    WriteHandlerReference(writer, KEYWORD_LOGINCLIENT, client);
}

// The result says whether the key was one of the account's, not whether its value was good. On
// false the caller still has to handle the key. Without withClient, the login client's key is such
// a case.
bool SAccountFields::Read(ScriptReader& reader, int32_t key, bool withClient)
{
  if (key == KEYWORD_NAME)
    ReadLobbyString(reader, name);
  else if (key == KEYWORD_PASSWORD)
    ReadLobbyString(reader, password);
  else if (key == KEYWORD_LOGINCLIENT && withClient)
    ReadHandlerReference(reader, client);
  else
    return false;
  return true;
}

void CRegisterUser::Execute()
{
  // Holds if RegisterUser throws before it returns a result.
  uint8_t result = REGISTER_DATABASE_FAILED;
  try
  {
    result = RegisterUser(m_Account.name, m_Account.password);
  }
  catch (const CDatabaseException& failure)
  {
    KLOG(LOG_METASERVER) << "Executing exception: " << failure.GetText() << std::endl;
    PostAnswer(std::make_unique<CRegisterResponse>(REGISTER_DATABASE_FAILED, m_Account.client));
    // The pass undoes what the registration wrote.
    throw;
  }
  PostAnswer(std::make_unique<CRegisterResponse>(result, m_Account.client));
}

CRegisterResponse::CRegisterResponse(uint8_t result, const CHandlerReference& client, uint32_t targetAddress,
                                     uint16_t targetPort)
    : TLobbyReply(targetAddress, targetPort), m_Client(client), m_Result(result)
{
}

void CRegisterResponse::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  WriteHandlerReference(writer, KEYWORD_LOGINCLIENT, m_Client);
  WriteLobbyDigit(writer, KEYWORD_LOGINRESULT, m_Result);
}

void CRegisterResponse::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_LOGINCLIENT:
    ReadHandlerReference(reader, m_Client);
    break;
  case KEYWORD_LOGINRESULT:
    // Plain assignment is enough, as this digit is the only value checked; CLoginResponse has
    // three and must gather them.
    m_Malformed = !ReadLobbyDigit(reader, m_Result);
    break;
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}

void CRegisterResponse::Execute()
{
  // A bad digit reads as 0, which the handler would take for a real result, so the whole response
  // is dropped.
  if (m_Malformed)
    return;
  // The window that asked may be gone by now; the result then goes nowhere.
  if (TLoginInterface* handler = FindLobbyHandler<TLoginInterface>(m_Client.handlerId))
    handler->OnRegisterResult(m_Result);
}

void CRequestLogin::Execute()
{
  CMetaserverUserDirectory* directory = FindServerDirectory();
  if (directory == nullptr)
    return;
  int32_t userId = 0;
  // The target address and port of the request are kept with the session.
  const uint8_t result = LoginUser(m_Account.name, m_Account.password, userId, GetTargetAddress(), GetTargetPort());
  const uint8_t type = ReadUserType(*directory, userId);
  if (result == LOGIN_DONE)
    CountLogin(*directory, userId);
  // Sent for refusals too, then with user id 0. The two zeros are the target address and port. The
  // message of the day follows only a successful login, after the response.
  PostAnswer(std::make_unique<CLoginResponse>(result, m_Account.client, 0, 0, userId, type));
  if (result == LOGIN_DONE)
    PostAnswer(std::make_unique<CMotd>(directory->GetMotd()));
}

void CInGameLogin::Execute()
{
  int32_t userId = 0;
  // The result is dropped: this login makes the same session but sends no answer and does not
  // count the login.
  LoginUser(m_Account.name, m_Account.password, userId, GetTargetAddress(), GetTargetPort());
}

CLoginResponse::CLoginResponse(uint8_t result, const CHandlerReference& client, uint32_t targetAddress,
                               uint16_t targetPort, int32_t userId, uint8_t userType)
    : TLobbyReply(targetAddress, targetPort), m_Client(client), m_Result(result), m_UserId(userId),
      m_UserType(userType)
{
}

void CLoginResponse::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  WriteHandlerReference(writer, KEYWORD_LOGINCLIENT, m_Client);
  WriteLobbyDigit(writer, KEYWORD_LOGINRESULT, m_Result);
  WriteLobbyNumber(writer, KEYWORD_USER, m_UserId);
  WriteLobbyDigit(writer, KEYWORD_TYPE, m_UserType);
}

void CLoginResponse::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_LOGINCLIENT:
    ReadHandlerReference(reader, m_Client);
    break;
  case KEYWORD_LOGINRESULT:
    // The read stands before the old flag because || stops at the first true operand. The other
    // way round, a value after a bad one would be left unread on the input. Keeping the old flag
    // means that one bad member spoils the response, whatever order the members come in.
    m_Malformed = !ReadLobbyDigit(reader, m_Result) || m_Malformed;
    break;
  case KEYWORD_USER:
    m_Malformed = !ReadLobbyNumber(reader, m_UserId) || m_Malformed;
    break;
  case KEYWORD_TYPE:
    m_Malformed = !ReadLobbyDigit(reader, m_UserType) || m_Malformed;
    break;
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}

void CLoginResponse::Execute()
{
  if (m_Malformed)
    return;
  if (TLoginInterface* handler = FindLobbyHandler<TLoginInterface>(m_Client.handlerId))
    handler->OnLoginResult(m_Result, m_UserId, m_UserType);
}

// The name travels twice, once as the sender of the request and once as the account to log out;
// Execute demands that both agree.
CLogout::CLogout(const CString& name, const CString& password) : TLobbyRequest(name, password), m_Name(name) {}

void CLogout::WriteMembers(ScriptWriter& writer) const
{
  CMetaserverCommand::WriteMembers(writer);
  WriteLobbyString(writer, KEYWORD_NAME, m_Name);
}

void CLogout::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_NAME)
    ReadLobbyString(reader, m_Name);
  else
    CMetaserverCommand::ReadMember(reader, key);
}

void CLogout::Execute()
{
  CMetaserverUserDirectory* directory = FindServerDirectory();
  // VerifySender must run before GetVerifiedUser is asked, and the order of the operands ensures
  // it. A sender can log out only the account it was verified as.
  if (directory == nullptr || !VerifySender() || m_Name != GetVerifiedUser())
    return;
  const CQueryResult rows = directory->GetDatabase()->Query(
      {("SELECT id FROM " + directory->GetUserTable() + " WHERE username = ?").GetCharPtr(), {m_Name}});
  // An account no longer in the table gives id 0.
  directory->LogoutById(rows.IsEmpty() ? 0 : ToId(rows.GetCell(0, 0)));
}
