/*
 * Admits and removes lobby users, tells the members about it, and reads and writes the channel's
 * settings block. Join and Leave work on one list of plain user pointers, so a user has to leave
 * before it is destroyed. The settings form is the client form plus the password, which keeps the
 * password out of what clients are sent.
 */
#include "lobby/metaserverchannel.h"

#include "core/log.h"
#include "lobby/chatreplies.h"
#include "lobby/metaserveruser.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>

bool CMetaserverChannel::Join(CMetaserverUser* user, const CString& password)
{
  // The whole texts compared, in a time that does not tell how much of a guess was right. A channel a user made
  // has no password: whatever is typed lets one in.
  if (user == nullptr || (!m_UserMade && !DigestsMatch(password, m_Password)))
    return false;
  if (std::find(m_Members.begin(), m_Members.end(), user) != m_Members.end())
    return true;
  // Added before the loop, so the newcomer gets its own join notice and stands in the list of
  // names. With A and B inside, C joining makes all three receive the notice, and C then gets the
  // names A, B, C.
  m_Members.push_back(user);
  std::vector<CString> names;
  names.reserve(m_Members.size());
  for (CMetaserverUser* member : m_Members)
  {
    member->Post(std::make_unique<CChatUsersChange>(true, user->GetName(), m_Name));
    names.push_back(member->GetName());
  }
  CHandlerReference handler;
  handler.handlerId = CHANNEL_HANDLER_ID;
  user->Post(std::make_unique<CChannelUserList>(m_Name, 0, 0, std::move(names), handler));
  KLOG(LOG_METASERVER) << "User " << user->GetName().GetCharPtr() << " joined channel " << m_Name.GetCharPtr()
                       << std::endl;
  return true;
}

void CMetaserverChannel::Leave(CMetaserverUser* user)
{
  if (user == nullptr)
    return;
  KLOG(LOG_METASERVER) << "User " << user->GetName().GetCharPtr() << " left channel " << m_Name.GetCharPtr()
                       << std::endl;
  // The notices go out before the erase, because the leaving user is still to be reached through
  // the list.
  for (CMetaserverUser* member : m_Members)
    member->Post(std::make_unique<CChatUsersChange>(false, user->GetName(), m_Name));
  m_Members.erase(std::remove(m_Members.begin(), m_Members.end(), user), m_Members.end());
}

void CMetaserverChannel::WriteMembers(ScriptWriter& writer) const
{
  WriteClientMembers(writer);
  writer.WriteMember(KEYWORD_PASSWORD, m_Password);
}

void CMetaserverChannel::WriteClientMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_NAME, m_Name);
  writer.WriteMember(KEYWORD_TYPE, m_Type);
}

void CMetaserverChannel::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME:
    reader.ReadString(m_Name);
    break;
  case KEYWORD_TYPE:
    reader.ReadInt(m_Type);
    break;
  case KEYWORD_PASSWORD:
    reader.ReadString(m_Password);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}
