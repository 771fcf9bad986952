// CMetaserverGame: a multiplayer game that a player hosts and shows in the lobby, as the server's game table,
// the lobby commands' game blocks and the created-games table hold it; its type and status codes and the
// lobby's date-and-time form.
#pragma once

#include "core/byteblob.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMetaserverUser;

// Year, month, day, hour, minute.
struct CLobbyDateTime
{
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;

  bool operator==(const CLobbyDateTime&) const = default;
};

// "2009-03-07 09:05": month, day, hour and minute always two digits, the year plain.
CString FormatLobbyDateTime(const CLobbyDateTime& value);
// Year up to the first "-", month up to the second, day up to a blank, hour up to ":", minute up to a second
// ":" or the end; each the leading decimal number of its piece, 0 when there is none or the piece is missing.
CLobbyDateTime ParseLobbyDateTime(const CString& text);
// Now, in UTC.
CLobbyDateTime GetLobbyDateTime();

class CMetaserverGame : public CPersistent
{
public:
  // The port the host's game listens on, which an announcement is given whatever it says.
  static constexpr int32_t DEFAULT_PORT = 1638;
  static constexpr int32_t TYPE_NORMAL = 1;
  static constexpr int32_t TYPE_TOURNAMENT = 3;
  enum EStatus : int32_t
  {
    STATUS_NEW = 0,
    STATUS_RUNNING = 1,
    STATUS_FINNISHED = 2,
    STATUS_SAVED = 3,
    STATUS_SAVED_LOBBY = 4,
    STATUS_PUBL_SAVED_LOBBY = 5,
  };

  CMetaserverGame() = default;
  CMetaserverGame(int32_t type, uint32_t address, int32_t port, const CString& name, const CString& creator,
                  bool ladder, const CString& password, const CLobbyDateTime& dateTime);
  // Every member but the players, and a copy of its own of the game data: a game carried as a copy travels
  // without its players.
  CMetaserverGame(const CMetaserverGame& other);
  CMetaserverGame& operator=(const CMetaserverGame&) = delete;

  void WriteMembers(ScriptWriter& writer) const override;
  // As clients are sent it: "password" is "*" for a game that has one, empty otherwise, never the stored value.
  void WriteClientMembers(ScriptWriter& writer) const;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const std::vector<CString>& GetPlayers() const { return m_Players; }
  void AddPlayer(const CString& name) { m_Players.push_back(name); }
  // The creator leaving sets the creator-left flag (even when not among the players); then the first entry
  // of the user's name goes.
  void RemovePlayer(const CMetaserverUser& user);
  void RemovePlayer(const CString& name);

  // Null for a game without data.
  const CByteBlob* GetGameData() const { return m_GameData.get(); }
  void SetGameData(std::unique_ptr<CByteBlob> data) { m_GameData = std::move(data); }
  int32_t GetType() const { return m_Type; }
  void SetType(int32_t type) { m_Type = type; }
  int32_t GetStatus() const { return m_Status; }
  void SetStatus(int32_t status) { m_Status = status; }
  uint32_t GetAddress() const { return m_Address; }
  void SetAddress(uint32_t address) { m_Address = address; }
  int32_t GetPort() const { return m_Port; }
  void SetPort(int32_t port) { m_Port = port; }
  void SetDefaultPort() { m_Port = DEFAULT_PORT; }
  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }
  const CString& GetCreator() const { return m_Creator; }
  void SetCreator(const CString& creator) { m_Creator = creator; }
  bool HasCreatorLeft() const { return m_CreatorLeft; }
  int32_t GetIdentity() const { return m_Identity; }
  void SetIdentity(int32_t identity) { m_Identity = identity; }
  bool IsLadder() const { return m_Ladder; }
  void SetLadder(bool ladder) { m_Ladder = ladder; }
  const CString& GetPassword() const { return m_Password; }
  void SetPassword(const CString& password) { m_Password = password; }
  const CLobbyDateTime& GetDateTime() const { return m_DateTime; }
  void SetDateTime(const CLobbyDateTime& dateTime) { m_DateTime = dateTime; }

  // 3 for exactly "CORVANE_TOURNY", 1 for anything else.
  static int32_t GetGameTypeNumber(const CString& name);
  static CString GetGameTypeName(int32_t type);
  // Compared exactly; 0 for "NEW" and any other text.
  static int32_t GetStatusNumber(const CString& name);
  // Empty for a code outside 0 to 5.
  static CString GetStatusName(int32_t status);

private:
  void WriteMembersWith(ScriptWriter& writer, const CString& password) const;

  std::vector<CString> m_Players;
  std::unique_ptr<CByteBlob> m_GameData;
  int32_t m_Type = 0;
  int32_t m_Status = STATUS_NEW;
  uint32_t m_Address = 0;
  int32_t m_Port = 0;
  CString m_Name;
  CString m_Creator;
  bool m_CreatorLeft = false;
  int32_t m_Identity = 0;
  bool m_Ladder = true;
  CString m_Password;
  CLobbyDateTime m_DateTime;
};
