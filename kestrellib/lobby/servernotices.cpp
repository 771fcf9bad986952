/*
 * Implements two notices from the lobby server to a client. Each travels as a command whose type
 * is its keyword and, when executed, looks up the registered handler and passes the event on. The
 * message of the day also carries its text.
 */
#include "lobby/servernotices.h"

#include "lobby/lobbyformats.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

CServerInterface* FindServerHandler() { return dynamic_cast<CServerInterface*>(IdRegistry::Find(SERVER_HANDLER_ID)); }

CNotConnected::CNotConnected(bool targetAsynchronous, uint32_t targetAddress, uint16_t targetPort)
    : CCommand(KEYWORD_NOTCONNECTED, targetAsynchronous, targetAddress, targetPort)
{
}

void CNotConnected::Execute()
{
  if (CServerInterface* handler = FindServerHandler())
    handler->OnNotConnected();
}

int32_t CNotConnected::GetType() const { return KEYWORD_NOTCONNECTED; }

CMotd::CMotd(const CString& text, bool targetAsynchronous, uint32_t targetAddress, uint16_t targetPort)
    : CCommand(KEYWORD_MOTD, targetAsynchronous, targetAddress, targetPort), m_Text(text)
{
}

void CMotd::WriteMembers(ScriptWriter& writer) const
{
  // The base members must be written too, since they belong to the command's own state; ReadMember
  // likewise hands every key but the text's to CCommand.
  CCommand::WriteMembers(writer);
  WriteLobbyString(writer, KEYWORD_CHATTEXT, m_Text);
}

void CMotd::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_CHATTEXT)
    ReadLobbyString(reader, m_Text);
  else
    CCommand::ReadMember(reader, key);
}

void CMotd::Execute()
{
  if (CServerInterface* handler = FindServerHandler())
    handler->OnMessageOfTheDay(m_Text);
}

int32_t CMotd::GetType() const { return KEYWORD_MOTD; }
