// CSessionConfiguration: the description of one game session that the host announces, discovery lists and
// the multiplayer screens show: its name, where to reach it, its kind and status, and its program's version.
#pragma once

#include "script/version.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>

class CSessionConfiguration : public CPersistent
{
public:
  CSessionConfiguration() = default;
  CSessionConfiguration(const CString& sessionName, const CString& addressText, int32_t port, const CString& gameName,
                        uint32_t address, int32_t type, int32_t basicType, int32_t status, const CVersion& version);
  // Address and type 0.
  CSessionConfiguration(const CString& sessionName, const CString& addressText, int32_t port, const CString& gameName,
                        int32_t status, int32_t basicType, const CVersion& version);

  const CString& GetSessionName() const { return m_SessionName; }
  void SetSessionName(const CString& name) { m_SessionName = name; }
  const CString& GetGameName() const { return m_GameName; }
  void SetGameName(const CString& name) { m_GameName = name; }
  const CString& GetAddressText() const { return m_AddressText; }
  void SetAddressText(const CString& text) { m_AddressText = text; }
  int32_t GetPort() const { return m_Port; }
  void SetPort(int32_t port) { m_Port = port; }
  uint32_t GetAddress() const { return m_Address; }
  int32_t GetType() const { return m_Type; }
  int32_t GetStatus() const { return m_Status; }
  // The session kind: 0 client, 1 host, 2 local, 3 metaserver-facing.
  int32_t GetBasicType() const { return m_BasicType; }
  const CVersion& GetVersion() const { return m_Version; }

  // Address text, port and address name the game; name, type, status and version do not.
  bool IsSameGame(const CSessionConfiguration& other) const;
  bool HasStatus() const { return m_Status != 0; }

  // The seven keys at the writer's current level, without braces; the game name and the version stay
  // behind.
  void Write(ScriptWriter& writer) const override;
  // "status", "type" and "basic_type" read as "%i"; a value that does not parse is reported and changes
  // nothing.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CString m_SessionName = "INVALID";
  CString m_GameName = "NO_GAME";
  CString m_AddressText;
  uint32_t m_Address = 0;
  int32_t m_Type = 0;
  int32_t m_Status = 0;
  int32_t m_Port = 0;
  int32_t m_BasicType = 2;
  CVersion m_Version;
};
