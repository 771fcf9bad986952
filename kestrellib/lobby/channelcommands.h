// The lobby's channel commands: the list of channels a client is sent, and the two requests of a logged-in user,
// joining a channel and saying a line in it.
#pragma once

#include "core/string.h"
#include "lobby/chatreplies.h"
#include "lobby/lobbyformats.h"
#include "lobby/logincommands.h"
#include "script/keywords.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMetaserverChannel;

class CChannelListReply : public TLobbyReply<CChannelListReply, KEYWORD_CHANNELLISTREPLY>
{
public:
  CChannelListReply(uint32_t targetAddress = 0, uint16_t targetPort = 0,
                    std::vector<std::shared_ptr<CMetaserverChannel>> channels = {});
  // CCommand's members, then "channellist" with each channel's name and type, never its password; nothing at all
  // for no channel.
  void WriteMembers(ScriptWriter& writer) const override;
  // Each element read is a new channel.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The channel handler gets the list, an empty one too.
  void Execute() override;

  const std::vector<std::shared_ptr<CMetaserverChannel>>& GetChannels() const { return m_Channels; }

private:
  std::vector<std::shared_ptr<CMetaserverChannel>> m_Channels;
};

class CJoinChannel : public TLobbyRequest<CJoinChannel, KEYWORD_JOINCHANNEL>
{
public:
  CJoinChannel(const CString& channel = CString(), const CString& channelPassword = CString(), int32_t userId = 0,
               const CHandlerReference& handler = {}, const CString& user = CString(),
               const CString& password = CString());
  // From the digest a logged-in client keeps instead of the password.
  CJoinChannel(const CString& channel, int32_t userId, const CHandlerReference& handler, const CString& user,
               const SPasswordDigest& password)
      : TLobbyRequest(user, password), m_UserId(userId), m_Channel(channel), m_Handler(handler)
  {
  }
  // The inherited members, then "user", "channel", "handler" and "password" (the channel's).
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A sender that passes the check joins for its own session only.
  void Execute() override;

private:
  int32_t m_UserId;
  CString m_Channel;
  CHandlerReference m_Handler;
  CString m_ChannelPassword;
};

class CChannelMessage : public TLobbyRequest<CChannelMessage, KEYWORD_MESSAGE>
{
public:
  CChannelMessage(const CString& text = CString(), int32_t userId = 0, const CString& user = CString(),
                  const CString& password = CString());
  CChannelMessage(const CString& text, int32_t userId, const CString& user, const SPasswordDigest& password)
      : TLobbyRequest(user, password), m_Text(text), m_UserId(userId)
  {
  }
  // The inherited members, then "chattext" and "user".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A sender that passes the check speaks for its own session only.
  void Execute() override;

private:
  CString m_Text;
  int32_t m_UserId;
};
