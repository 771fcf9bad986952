/*
 * Carries a ban, or the lifting of one, to the lobby server and applies it there. Execute finds
 * the sender by its connection, lets MayBan check that account's row, stores the new status and
 * reads the named account back for the answer. A check that fails ends the command without an
 * answer.
 */
#include "lobby/banuser.h"

#include "core/log.h"
#include "lobby/databaseconnection.h"
#include "lobby/lobbyformats.h"
#include "lobby/metaserveruser.h"
#include "lobby/userlists.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

namespace
{
// The sender may ban when its own account row is of the staff (1) or an administrator (2).
bool MayBan(CMetaserverUserDirectory& directory, const CMetaserverUser& sender)
{
  try
  {
    // The type is read from the table for each request, so a change of the sender's rank counts
    // from the next ban on.
    const CQueryResult rows = directory.GetDatabase()->Query(
        {("SELECT * FROM " + directory.GetUserTable() + " WHERE username = ?").GetCharPtr(), {sender.GetName()}});
    if (rows.IsEmpty())
      return false;
    const int32_t type = ReadUserEntry(rows, 0, GetUserColumns(directory)).type;
    return type == 1 || type == 2;
  }
  catch (const CDatabaseException&)
  {
    // A query that fails counts as no permission.
    return false;
  }
}
} // namespace

void CBanUser::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  WriteLobbyString(writer, KEYWORD_USER, m_Name);
  WriteLobbyYesNo(writer, KEYWORD_TYPE, m_Ban);
}

void CBanUser::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_USER:
    ReadLobbyString(reader, m_Name);
    break;
  case KEYWORD_TYPE:
    // A flag of "no" and a missing flag both leave m_Ban false. This tells them apart: the first
    // stores "normal", the second is refused in Execute.
    m_HasFlag = true;
    ReadLobbyYesNo(reader, m_Ban);
    break;
  default:
    CMetaserverCommand::ReadMember(reader, key);
    break;
  }
}

void CBanUser::Execute()
{
  CMetaserverUserDirectory* directory = FindMetaserverUserDirectory();
  if (directory == nullptr || directory->GetDatabase() == nullptr)
    return;
  const CMetaserverUser* sender = directory->FindUserByConnection(GetTargetAddress(), GetTargetPort());
  if (sender == nullptr || !MayBan(*directory, *sender))
    return;
  if (!m_HasFlag)
  {
    KLOG(LOG_METASERVER) << "A ban of " << m_Name << " without its flag is refused." << std::endl;
    return;
  }
  CDatabaseConnection& database = *directory->GetDatabase();
  const CString table = directory->GetUserTable();
  try
  {
    database.Query({("UPDATE " + table + " SET status = ? WHERE username = ?").GetCharPtr(),
                    {m_Ban ? "ban" : "normal", m_Name}});
  }
  catch (const CDatabaseException&)
  {
    // No return here: after a failed update the row read back still tells the sender the account's
    // actual status.
    KLOG(LOG_METASERVER) << "Failed to ban user " << m_Name << std::endl;
  }
  const CDatabaseStatement readBack(("SELECT * FROM " + table + " WHERE username = ?").GetCharPtr(), {m_Name});
  CQueryResult rows;
  try
  {
    rows = database.Query(readBack);
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "Query " << readBack.text << " cause exception" << std::endl;
    return;
  }
  if (rows.IsEmpty())
    return;
  PostAnswer(std::make_unique<CFindUserResponse>(ReadUserEntry(rows, 0, GetUserColumns(*directory)), 0, 0, 0));
}
