// CMetaserverUser: the lobby server's session of one logged-in user, which remembers the connection the user
// came by, joins chat channels, turns chat input into chat lines and slash commands, and clears the user's games
// from the database when the session ends. CMetaserverUserInfo is a user's entry in the lists clients are sent,
// CLobbyAccount the client's record of its own account.
#pragma once

#include "core/string.h"
#include "lobby/metaserverchannel.h"
#include "lobby/metaservercommand.h"
#include "lobby/metaservergame.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDatabaseConnection;
class CLadderCalculator;

// The name of the lobby server's session, through which every answer to a user goes.
inline constexpr const char* METASESSION = "METASESSION";

// The lobby server application as requests and user sessions reach it: entered under METASERVER_APPLICATION_ID
// while it lives.
class CMetaserverUserDirectory : public CReferenceObject
{
public:
  CMetaserverUserDirectory() : CReferenceObject(METASERVER_APPLICATION_ID) {}
  // Null when no user of that exact name is logged in.
  virtual CMetaserverUser* FindUser(const CString& name) = 0;
  // Null when no channel has that exact name.
  virtual CMetaserverChannel* FindChannel(const CString&) { return nullptr; }
  // Appended under its name.
  virtual void AddChannel(std::shared_ptr<CMetaserverChannel>) {}
  virtual CDatabaseConnection* GetDatabase() const { return nullptr; }
  // The configured game, whose name selects the tables and their layout.
  virtual CString GetGameName() const { return CString(); }
  // The table of the accounts: "users" for "corvane", else the game's name and "_users".
  virtual CString GetUserTable() const { return CString(); }
  // A second user of the same name is refused (false) and the first stays.
  virtual bool AddUser(std::unique_ptr<CMetaserverUser>) { return false; }
  virtual CMetaserverUser* FindUserById(int32_t) const { return nullptr; }
  // The session logged in over that connection, or null.
  virtual CMetaserverUser* FindUserByConnection(uint32_t, uint16_t) const { return nullptr; }
  // The session ends and the account's logged-in flag is cleared; nothing without a session of that id.
  virtual void LogoutById(int32_t) {}
  virtual CString GetMotd() const { return CString(); }
  // "created_", the game's name and "_games".
  virtual CString GetCreatedGamesTable() const { return CString(); }
  // The lobby games, keyed by their creator's name: a game the same creator listed before is destroyed.
  virtual void AddGame(std::unique_ptr<CMetaserverGame>) {}
  // Null when the creator has no game listed.
  virtual CMetaserverGame* FindGame(const CString&) const { return nullptr; }
  // The lobby games in the order announced, still the directory's.
  virtual std::vector<const CMetaserverGame*> GetGames() const { return {}; }
  // The channels in table order.
  virtual std::vector<std::shared_ptr<CMetaserverChannel>> ListChannels() const { return {}; }
  // The creator's game leaves the table and its "created" rows the database; nothing without a game.
  virtual void RemoveGamesOf(const CString&) {}
  // Run and deleted by the next idle step; dropped where nothing runs them.
  virtual void QueueLadderCalculation(std::unique_ptr<CLadderCalculator> calculator);
};

// The application a user session belongs to, or null.
CMetaserverUserDirectory* FindMetaserverUserDirectory();

class CMetaserverUser
{
public:
  CMetaserverUser(const CString& name, const CString& passwordDigest, int32_t id = 0, uint32_t address = 0,
                  uint16_t port = 0, const CString& salt = CString());
  CMetaserverUser(const CMetaserverUser&) = delete;
  CMetaserverUser& operator=(const CMetaserverUser&) = delete;
  // Leaves the channel (its members are told) and clears the user's games from the database.
  ~CMetaserverUser();

  int32_t GetId() const { return m_Id; }
  uint32_t GetAddress() const { return m_Address; }
  uint16_t GetPort() const { return m_Port; }
  const CString& GetName() const { return m_Name; }
  const CString& GetPasswordDigest() const { return m_PasswordDigest; }
  const CString& GetSalt() const { return m_Salt; }
  int32_t GetIdleSeconds() const { return m_IdleSeconds; }
  void SetIdleSeconds(int32_t seconds) { m_IdleSeconds = seconds; }
  void ResetIdle() { m_IdleSeconds = 0; }
  CMetaserverChannel* GetChannel() const { return m_Channel; }

  // On success the user leaves the channel it was in (unless it is this one); a wrong password is answered
  // "Bad password, very bad." and the user stays where it was.
  bool JoinChannel(CMetaserverChannel* channel, const CString& password);
  // A chat line said in the user's channel, or a slash command: "/join NAME PASSWORD" ("Join", "J", "j" alike)
  // joins the channel or makes it, without a password.
  void HandleChatInput(const CString& text);
  // The user leaves its channel (its members are told) and is appended to the game's players, even when it is
  // there already.
  void JoinGame(CMetaserverGame& game);
  // The line from this user to every member of the channel; a text that begins with "/" is answered
  // "Illegal Command!" to the user alone.
  void Say(CMetaserverChannel* channel, const CString& text);
  // Of the "corvane" game only: the user's games not yet launched are deleted with their stored data, and its
  // running and lobby games set back.
  void CleanupGames();
  // The reply goes to this user's connection through the lobby server's session; false when there is none.
  bool Post(std::unique_ptr<CCommand> reply) const;
  // The session's channel is forgotten without telling anybody: the channel is going away.
  void ForgetChannel() { m_Channel = nullptr; }

private:
  CString m_Name;
  CString m_PasswordDigest;
  int32_t m_Id;
  uint32_t m_Address;
  uint16_t m_Port;
  CString m_Salt;
  int32_t m_IdleSeconds = 0;
  CMetaserverChannel* m_Channel = nullptr;
};

// A user's entry in the user lists the lobby server sends. The ladder figures are written only when the score is
// not -1.
class CMetaserverUserInfo : public CPersistent
{
public:
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  CString name;
  int32_t type = 0;
  bool loggedIn = false;
  int32_t status = 0;
  int32_t started = -1;
  int32_t finished = -1;
  int32_t losses = -1;
  int32_t wins = -1;
  int32_t draws = -1;
  int32_t score = -1;
  int32_t rank = -1;
  // Not written.
  int32_t id = 0;
};

// The lobby client's record of its own account. It keeps the password's digest, never the typed text, and is
// never written to a file.
class CLobbyAccount
{
public:
  CLobbyAccount() = default;
  CLobbyAccount(const CString& name, const CString& password, int32_t id)
      : m_Name(name), m_PasswordDigest(MakePasswordDigest(password)), m_Id(id)
  {
  }
  CLobbyAccount(const CString& name, const SPasswordDigest& password, int32_t id)
      : m_Name(name), m_PasswordDigest(password.digest), m_Id(id)
  {
  }
  const CString& GetName() const { return m_Name; }
  const CString& GetPasswordDigest() const { return m_PasswordDigest; }
  int32_t GetId() const { return m_Id; }

private:
  CString m_Name;
  CString m_PasswordDigest;
  int32_t m_Id = 0;
};
