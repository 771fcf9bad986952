/*
 * Brings channel and chat news from the lobby server to one client. The server fills a reply and
 * WriteMembers sends it; on the client ReadMember restores it key by key, and Execute looks up a
 * handler in IdRegistry and passes the content on. Keys a reply does not know go to CCommand, so
 * each key written here needs its counterpart in ReadMember.
 */
#include "lobby/chatreplies.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

CChatUsersChange::CChatUsersChange(bool joined, const CString& user, const CString& channel, uint32_t targetAddress,
                                   uint16_t targetPort)
    : TLobbyReply(targetAddress, targetPort), m_User(user), m_Joined(joined), m_Channel(channel)
{
}

void CChatUsersChange::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  WriteLobbyString(writer, KEYWORD_USER, m_User);
  WriteLobbyYesNo(writer, KEYWORD_TYPE, m_Joined);
  WriteLobbyString(writer, KEYWORD_CHANNEL, m_Channel);
}

void CChatUsersChange::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_USER:
    ReadLobbyString(reader, m_User);
    break;
  case KEYWORD_TYPE:
    ReadLobbyYesNo(reader, m_Joined);
    break;
  case KEYWORD_CHANNEL:
    ReadLobbyString(reader, m_Channel);
    break;
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}


void CChatUsersChange::Execute()
{
  // The cast gives null both when nothing is registered under the id and when the object there is
  // of another class, so one test covers both.
  if (auto* handler = dynamic_cast<TChannelHandlerInterface*>(IdRegistry::Find(CHANNEL_HANDLER_ID)))
    handler->OnChatUsersChange(m_User, m_Channel, m_Joined);
}

CChannelUserList::CChannelUserList(const CString& channel, uint32_t targetAddress, uint16_t targetPort,
                                   std::vector<CString> users, const CHandlerReference& handler)
    : TLobbyReply(targetAddress, targetPort), m_Handler(handler), m_Users(std::move(users)), m_Channel(channel)
{
}

void CChannelUserList::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  WriteHandlerReference(writer, KEYWORD_HANDLER, m_Handler);
  WriteLobbyStringList(writer, KEYWORD_USERSLIST, m_Users);
  WriteLobbyString(writer, KEYWORD_CHANNEL, m_Channel);
}

void CChannelUserList::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_HANDLER:
    ReadHandlerReference(reader, m_Handler);
    break;
  case KEYWORD_USERSLIST:
    ReadLobbyStringList(reader, m_Users);
    break;
  case KEYWORD_CHANNEL:
    ReadLobbyString(reader, m_Channel);
    break;
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}


void CChannelUserList::Execute()
{
  // Unlike CChatUsersChange, this looks up the id carried in the reply, so the list reaches the
  // handler named there and not a fixed one.
  if (auto* handler = dynamic_cast<TChannelHandlerInterface*>(IdRegistry::Find(m_Handler.handlerId)))
    handler->OnChannelUsers(m_Users, m_Channel);
}

CDistributeChat::CDistributeChat(const CString& text, bool notice, uint32_t targetAddress, uint16_t targetPort)
    : TLobbyReply(targetAddress, targetPort), m_Message(std::make_unique<CStandardChatMessage>(text, CString())),
      m_Notice(notice)
{
}

// The message is held by a unique pointer, so a copy needs its own. Clone keeps the message's
// actual kind, and a null message stays null.
CDistributeChat::CDistributeChat(const CDistributeChat& other)
    : TLobbyReply(other), m_Message(other.m_Message != nullptr ? other.m_Message->Clone() : nullptr),
      m_Notice(other.m_Notice)
{
}

void CDistributeChat::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  // The kind is not written as a member of its own: the key alone tells the reader which class to
  // create.
  if (m_Message != nullptr)
    writer.WriteMember(m_Message->GetType(), static_cast<const CPersistent&>(*m_Message));
  WriteLobbyYesNo(writer, KEYWORD_TYPE, m_Notice);
}

void CDistributeChat::ReadMember(ScriptReader& reader, int32_t key)
{
  // Tested before the message kinds, so the notice flag is never taken for one of them.
  if (key == KEYWORD_TYPE)
  {
    ReadLobbyYesNo(reader, m_Notice);
    return;
  }
  // The distance from the standard message's key selects the kind: that key itself gives 0, a key
  // two above it gives 2. A null result means the key is no message and belongs to CCommand.
  if (std::unique_ptr<CChatMessage> message = CreateChatMessage(key - KEYWORD_STANDARDCHATMESSAGE))
  {
    reader.ReadObject(*message);
    // Stored after the read has finished, so a read that throws leaves the earlier message in
    // place.
    m_Message = std::move(message);
    return;
  }
  CCommand::ReadMember(reader, key);
}

void CDistributeChat::Execute()
{
  if (m_Message == nullptr)
    return;
  if (auto* handler = dynamic_cast<CMessageHandlerInterface*>(IdRegistry::Find(CHAT_HANDLER_ID)))
    handler->OnChatMessage(*m_Message, m_Notice);
}
