// The lobby server's settings: how to reach its database and with which engine, which game's tables it
// serves and which chat channels exist from the start. Read from a file of the data language, never written.
#pragma once

#include "core/string.h"
#include "lobby/metaserverchannel.h"
#include "script/persistent.h"
#include "script/version.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMetaserverConfiguration : public CPersistent
{
public:
  static constexpr const char* ENGINE_SQLITE = "sqlite";
  static constexpr const char* ENGINE_POSTGRESQL = "postgresql";
  static constexpr const char* ENGINE_KEY = "engine";

  CMetaserverConfiguration() = default;
  // Copies share the channels.
  CMetaserverConfiguration(const CMetaserverConfiguration&) = default;
  CMetaserverConfiguration& operator=(const CMetaserverConfiguration&) = default;

  // "READ CONFIG" and the name, the file's members, "READ CONFIG". False when the file cannot be opened: the
  // values stay as they were.
  bool ReadFile(const CString& fileName);
  using CPersistent::ReadFile;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const std::vector<std::shared_ptr<CMetaserverChannel>>& GetChannels() const { return m_Channels; }
  const CString& GetDatabaseName() const { return m_DatabaseName; }
  const CString& GetDatabaseHost() const { return m_DatabaseHost; }
  // Letters, digits and "_": another value is reported and changes nothing.
  const CString& GetGameName() const { return m_GameName; }
  int32_t GetPort() const { return m_Port; }
  const CString& GetDatabaseUser() const { return m_DatabaseUser; }
  const CString& GetDatabasePassword() const { return m_DatabasePassword; }
  const CVersion& GetVersion() const { return m_Version; }
  // "sqlite" or "postgresql".
  const CString& GetEngine() const { return m_Engine; }

private:
  // "sqlite" or "postgresql"; another value is reported and changes nothing.
  void ReadEngine(ScriptReader& reader);

  std::vector<std::shared_ptr<CMetaserverChannel>> m_Channels;
  CString m_DatabaseName = "metaserver";
  CString m_DatabaseHost = "localhost";
  CString m_GameName = "corvane";
  int32_t m_Port = 1635;
  CString m_DatabaseUser = "root";
  CString m_DatabasePassword;
  CVersion m_Version;
  CString m_Engine = ENGINE_SQLITE;
};
