// CMetaserverApplication: the lobby server's spine. It holds the settings, the database connection and the
// logged-in users, repairs what an earlier run left in the database, and runs the one loop: each pass pumps the
// session, executes the lobby commands that arrived, or does the idle work of logging out idle users and running the
// queued ladder calculations.
#pragma once

#include "core/string.h"
#include "core/stringhashtable.h"
#include "lobby/databaseconnection.h"
#include "lobby/gamelistreply.h"
#include "lobby/laddercalculator.h"
#include "lobby/metaservergame.h"
#include "lobby/metaservercommand.h"
#include "lobby/metaserveruser.h"
#include "metaserverconfiguration.h"
#include "net/command.h"
#include "net/session.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CClock;

// Users whose idle seconds rise above this are logged out.
inline constexpr int32_t LOBBY_IDLE_LIMIT = 300;
// The buckets of the users-by-name table.
inline constexpr int32_t USER_BUCKETS = 511;

class CMetaserverApplication : public CMetaserverUserDirectory, public CSessionInfoObserver
{
public:
  // Neither the connection nor the session is owned. Reads the channels and "motd.txt" and observes the session.
  CMetaserverApplication(const CMetaserverConfiguration& configuration, CDatabaseConnection* database,
                         CSession* session, const CString& name);
  CMetaserverApplication(const CMetaserverApplication&) = delete;
  CMetaserverApplication& operator=(const CMetaserverApplication&) = delete;
  // Closes the database and leaves the session.
  ~CMetaserverApplication() override;

  // Opens the database and runs passes until Stop; false, after 2 seconds, when the database does not open.
  bool Run();
  // Ends the loop after the pass under way; safe from a signal handler.
  void Stop() { m_Stop = true; }
  // One pass of the loop.
  void RunPass();
  // Each entry read and executed in turn; one that does not read is discarded, and one whose execution
  // throws is logged with its keyword and its statements undone. The pass's statements are committed at its end.
  void ProcessReceivedCommands(std::vector<CommandMessage>& entries);
  void Idle();
  // The tables the game's statements name, made when missing; a failure prints "Failed to create the lobby
  // tables" and the server goes on.
  void CreateTables();
  // The logged-in flags of both user tables cleared; the running games saved.
  void ResetDatabase();
  void Logout(CMetaserverUser* user);
  void LogoutById(int32_t id) override;
  // The creator's lobby game leaves the table and its "created" rows the database; nothing without a game.
  void RemoveGamesOf(const CString& creator) override;
  void QueueLadderCalculation(std::unique_ptr<CLadderCalculator> calculator) override;
  // Event 5: the users of the lost connections are logged out.
  void OnSessionInfo(int32_t event) override;

  // A second user of the same name is refused (false) and the first stays.
  bool AddUser(std::unique_ptr<CMetaserverUser> user) override;
  void RemoveUser(CMetaserverUser* user);
  CMetaserverUser* FindUser(const CString& name) override;
  CMetaserverUser* FindUserById(int32_t id) const override;
  CMetaserverUser* FindUserByConnection(uint32_t address, uint16_t port) const override;
  const std::vector<std::pair<int32_t, std::unique_ptr<CMetaserverUser>>>& GetUsers() const { return m_Users; }
  const std::vector<std::pair<CString, std::shared_ptr<CMetaserverChannel>>>& GetChannels() const
  {
    return m_Channels;
  }
  // Appended under its name.
  void AddChannel(std::shared_ptr<CMetaserverChannel> channel) override;
  // The first channel of that exact name, or null.
  CMetaserverChannel* FindChannel(const CString& name) override;
  // Its members forget it first.
  void RemoveChannel(const CString& name);
  // A game the same creator announced before is destroyed.
  void AddGame(std::unique_ptr<CMetaserverGame> game) override;
  // Null when the creator has no game.
  CMetaserverGame* FindGame(const CString& creator) const override;
  // In the order announced.
  CLobbyGameList GetGames() const override;
  std::vector<std::shared_ptr<CMetaserverChannel>> ListChannels() const override;
  CString GetGameName() const override { return m_Configuration.GetGameName(); }

  CString GetMotd() const override { return m_Motd; }
  CDatabaseConnection* GetDatabase() const override { return m_Database; }
  const CMetaserverConfiguration& GetConfiguration() const { return m_Configuration; }
  CString GetUserTable() const override;
  CString GetCreatedGamesTable() const override;

private:
  // The statement run; a failure prints the line given and answers false.
  bool RunRepair(const CDatabaseStatement& statement);
  // A statement of the pass's transaction; a failure is logged and answered false.
  bool RunTransactionStep(const char* statement);

  CSession* m_Session;
  std::vector<std::pair<int32_t, std::unique_ptr<CMetaserverUser>>> m_Users;
  StringHashTable<CMetaserverUser> m_UsersByName{USER_BUCKETS};
  std::vector<std::pair<CString, std::shared_ptr<CMetaserverChannel>>> m_Channels;
  // Keyed by the creator's name, one game each.
  std::vector<std::pair<CString, std::unique_ptr<CMetaserverGame>>> m_Games;
  std::vector<std::unique_ptr<CLadderCalculator>> m_LadderCalculations;
  std::unique_ptr<CClock> m_Timer;
  double m_LastIdleTick = 0.0;
  int32_t m_ConfiguredChannelCount = 0;
  CString m_Motd;
  CString m_Name;
  CMetaserverConfiguration m_Configuration;
  CDatabaseConnection* m_Database;
  std::atomic<bool> m_Stop = false;
};
