// The replies the lobby server sends on its own account: "notconnected" when a request's credentials do not
// match the sender's session, "motd" with the message of the day. Both go to the client's server-notice
// handler, the object entered under SERVER_HANDLER_ID.
#pragma once

#include "core/string.h"
#include "lobby/metaservercommand.h"
#include "net/command.h"
#include "script/id.h"

#include <memory>

class CServerInterface : public CReferenceObject
{
public:
  // Entered under SERVER_HANDLER_ID.
  CServerInterface() : CReferenceObject(SERVER_HANDLER_ID) {}
  virtual void OnNotConnected() = 0;
  virtual void OnMessageOfTheDay(const CString& text) = 0;
};

class CNotConnected : public CCommand
{
public:
  CNotConnected(bool targetAsynchronous = true, uint32_t targetAddress = 0, uint16_t targetPort = 0);
  CNotConnected(const CNotConnected&) = default;
  // The server-notice handler is told; without one the reply is dropped.
  void Execute() override;
  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  bool IsValid() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
};

class CMotd : public CCommand
{
public:
  explicit CMotd(const CString& text = CString(), bool targetAsynchronous = true, uint32_t targetAddress = 0,
                 uint16_t targetPort = 0);
  CMotd(const CMotd&) = default;
  // CCommand's members, then "chattext".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Execute() override;
  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  bool IsValid() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  const CString& GetText() const { return m_Text; }

private:
  CString m_Text;
};

// The server-notice handler, or null.
CServerInterface* FindServerHandler();
