// The lobby server's channel and chat replies to one client: a member came or went ("chatuserschange"), the
// members of the channel joined ("channeluserlist"), a chat line or a notice ("distributechat"); and the client's
// channel and chat handler interfaces that they reach. A reply whose handler is not registered is dropped.
#pragma once

#include "core/string.h"
#include "gui/chatmessage.h"
#include "lobby/lobbyformats.h"
#include "lobby/metaservercommand.h"
#include "net/command.h"
#include "script/keywords.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMetaserverChannel;

// The lobby client's channel window, entered under CHANNEL_HANDLER_ID.
class TChannelHandlerInterface : public CReferenceObject
{
public:
  TChannelHandlerInterface() : CReferenceObject(CHANNEL_HANDLER_ID) {}
  // The handler keeps the channels it wants.
  virtual void OnChannelList(const std::vector<std::shared_ptr<CMetaserverChannel>>& channels) = 0;
  virtual void OnChannelUsers(const std::vector<CString>& users, const CString& channel) = 0;
  virtual void OnChatUsersChange(const CString& user, const CString& channel, bool joined) = 0;
};

// The lobby client's chat window, entered under CHAT_HANDLER_ID.
class CMessageHandlerInterface : public CReferenceObject
{
public:
  CMessageHandlerInterface() : CReferenceObject(CHAT_HANDLER_ID) {}
  // A notice of the server to this user, or a line of the channel's chat.
  virtual void OnChatMessage(const CChatMessage& message, bool notice) = 0;
};

// What the replies share: their kind's keyword, a target connection, control commands that are always valid, and
// copies of their own kind.
template <typename Kind, int32_t Type> class TLobbyReply : public CCommand
{
public:
  TLobbyReply(uint32_t targetAddress, uint16_t targetPort) : CCommand(Type, true, targetAddress, targetPort) {}
  int32_t GetType() const override { return Type; }
  bool IsControlCommand() const override { return true; }
  bool IsValid() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override
  {
    return CloneAs(static_cast<const Kind&>(*this), sourceName);
  }
};

class CChatUsersChange : public TLobbyReply<CChatUsersChange, KEYWORD_CHATUSERSCHANGE>
{
public:
  CChatUsersChange(bool joined = false, const CString& user = CString(), const CString& channel = CString(),
                   uint32_t targetAddress = 0, uint16_t targetPort = 0);
  CChatUsersChange(const CChatUsersChange&) = default;
  // CCommand's members, then "user", "type" (joined) and "channel".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Execute() override;

  bool HasJoined() const { return m_Joined; }
  const CString& GetUser() const { return m_User; }
  const CString& GetChannel() const { return m_Channel; }

private:
  CString m_User;
  bool m_Joined;
  CString m_Channel;
};

class CChannelUserList : public TLobbyReply<CChannelUserList, KEYWORD_CHANNELUSERLIST>
{
public:
  CChannelUserList(const CString& channel = CString(), uint32_t targetAddress = 0, uint16_t targetPort = 0,
                   std::vector<CString> users = {}, const CHandlerReference& handler = {});
  CChannelUserList(const CChannelUserList&) = default;
  // CCommand's members, then "handler", "userslist" and "channel".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The channel handler that "handler" names is told.
  void Execute() override;

  const CString& GetChannel() const { return m_Channel; }
  const std::vector<CString>& GetUsers() const { return m_Users; }
  const CHandlerReference& GetHandler() const { return m_Handler; }

private:
  CHandlerReference m_Handler;
  std::vector<CString> m_Users;
  CString m_Channel;
};

class CDistributeChat : public TLobbyReply<CDistributeChat, KEYWORD_DISTRIBUTECHAT>
{
public:
  // A standard chat message of the text without a user.
  CDistributeChat(const CString& text = CString(), bool notice = false, uint32_t targetAddress = 0,
                  uint16_t targetPort = 0);
  CDistributeChat(const CDistributeChat& other);
  // CCommand's members, then the message under its kind's key and "type" (the notice flag).
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Nothing without a message.
  void Execute() override;

  // Null after a read that found no message.
  const CChatMessage* GetMessage() const { return m_Message.get(); }
  bool IsNotice() const { return m_Notice; }

private:
  std::unique_ptr<CChatMessage> m_Message;
  bool m_Notice;
};
