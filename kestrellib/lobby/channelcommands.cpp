/*
 * Sends a client the list of channels and handles a user's requests to join one or to speak. The
 * list travels from server to client, where Execute hands it to the registered channel handler.
 * The two requests travel the other way: each passes VerifySender, then resolves its session id
 * through FindOwnSession and leaves the work to that CMetaserverUser.
 */
#include "lobby/channelcommands.h"

#include "lobby/metaserverchannel.h"
#include "lobby/metaserveruser.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

namespace
{
// A channel as clients are sent it.
struct SClientChannel : CPersistent
{
  // Holds a reference, not a copy, so it must not outlive the channel. WriteMembers below uses it
  // as a temporary within one call.
  explicit SClientChannel(const CMetaserverChannel& channel) : channel(channel) {}
  void WriteMembers(ScriptWriter& writer) const override { channel.WriteClientMembers(writer); }
  const CMetaserverChannel& channel;
};

// The session of that id when it is the sender's own.
CMetaserverUser* FindOwnSession(CMetaserverUserDirectory* directory, int32_t userId, const CString& sender)
{
  // The id comes from the request, so it is matched against the verified name: if session 7
  // belongs to another user, the result is null, just as for an unknown id or no directory.
  CMetaserverUser* user = directory != nullptr ? directory->FindUserById(userId) : nullptr;
  return user != nullptr && user->GetName() == sender ? user : nullptr;
}
} // namespace

CChannelListReply::CChannelListReply(uint32_t targetAddress, uint16_t targetPort,
                                     std::vector<std::shared_ptr<CMetaserverChannel>> channels)
    : TLobbyReply(targetAddress, targetPort), m_Channels(std::move(channels))
{
}

void CChannelListReply::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  // With the key left out, the reading side never enters its list branch, keeps m_Channels empty
  // and still reports an empty list.
  if (m_Channels.empty())
    return;
  writer.WriteKey(KEYWORD_CHANNELLIST);
  writer.BeginBlock();
  for (const std::shared_ptr<CMetaserverChannel>& channel : m_Channels)
    writer.WriteMember(KEYWORD_CHANNEL, SClientChannel(*channel));
  writer.EndBlock();
}

void CChannelListReply::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_CHANNELLIST)
  {
    CCommand::ReadMember(reader, key);
    return;
  }
  std::vector<std::unique_ptr<CMetaserverChannel>> read;
  ReadLobbyObjectList(reader, KEYWORD_CHANNEL, read);
  // Each channel passes from unique to shared ownership here, so a handler can keep it after this
  // command is gone. The channels are appended, so a second list would add to the first.
  for (std::unique_ptr<CMetaserverChannel>& channel : read)
    m_Channels.push_back(std::move(channel));
}

void CChannelListReply::Execute()
{
  if (auto* handler = dynamic_cast<TChannelHandlerInterface*>(IdRegistry::Find(CHANNEL_HANDLER_ID)))
    handler->OnChannelList(m_Channels);
}

CJoinChannel::CJoinChannel(const CString& channel, const CString& channelPassword, int32_t userId,
                           const CHandlerReference& handler, const CString& user, const CString& password)
    : TLobbyRequest(user, password), m_UserId(userId), m_Channel(channel), m_Handler(handler),
      m_ChannelPassword(channelPassword)
{
}

void CJoinChannel::WriteMembers(ScriptWriter& writer) const
{
  CMetaserverCommand::WriteMembers(writer);
  // The user here is the session's number, not the account name. ReadMember must read it as a
  // number too.
  WriteLobbyNumber(writer, KEYWORD_USER, m_UserId);
  WriteLobbyString(writer, KEYWORD_CHANNEL, m_Channel);
  WriteHandlerReference(writer, KEYWORD_HANDLER, m_Handler);
  WriteLobbyString(writer, KEYWORD_PASSWORD, m_ChannelPassword);
}

void CJoinChannel::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_USER:
    ReadLobbyNumber(reader, m_UserId);
    break;
  case KEYWORD_CHANNEL:
    ReadLobbyString(reader, m_Channel);
    break;
  case KEYWORD_HANDLER:
    ReadHandlerReference(reader, m_Handler);
    break;
  // Taken here before the base class sees the key, so this value ends up as the channel's password
  // and not as the sender's.
  case KEYWORD_PASSWORD:
    ReadLobbyString(reader, m_ChannelPassword);
    break;
  default:
    CMetaserverCommand::ReadMember(reader, key);
    break;
  }
}

void CJoinChannel::Execute()
{
  // Must come first: FindOwnSession below compares against the name that GetVerifiedUser gives.
  if (!VerifySender())
    return;
  CMetaserverUserDirectory* directory = FindMetaserverUserDirectory();
  CMetaserverChannel* channel = directory != nullptr ? directory->FindChannel(m_Channel) : nullptr;
  CMetaserverUser* user = FindOwnSession(directory, m_UserId, GetVerifiedUser());
  // An unknown channel or a foreign session drops the request without an answer. The channel
  // password is not compared here but handed on to JoinChannel.
  if (channel != nullptr && user != nullptr)
    user->JoinChannel(channel, m_ChannelPassword);
}

CChannelMessage::CChannelMessage(const CString& text, int32_t userId, const CString& user, const CString& password)
    : TLobbyRequest(user, password), m_Text(text), m_UserId(userId)
{
}

void CChannelMessage::WriteMembers(ScriptWriter& writer) const
{
  CMetaserverCommand::WriteMembers(writer);
  WriteLobbyString(writer, KEYWORD_CHATTEXT, m_Text);
  WriteLobbyNumber(writer, KEYWORD_USER, m_UserId);
}

void CChannelMessage::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_CHATTEXT:
    ReadLobbyString(reader, m_Text);
    break;
  case KEYWORD_USER:
    ReadLobbyNumber(reader, m_UserId);
    break;
  default:
    CMetaserverCommand::ReadMember(reader, key);
    break;
  }
}

void CChannelMessage::Execute()
{
  if (!VerifySender())
    return;
  // The line goes on as it was read; what it means is left to HandleChatInput.
  if (CMetaserverUser* user = FindOwnSession(FindMetaserverUserDirectory(), m_UserId, GetVerifiedUser()))
    user->HandleChatInput(m_Text);
}
