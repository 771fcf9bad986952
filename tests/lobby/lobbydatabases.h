// A fresh lobby database on either engine for one test: an SQLite file in a folder of its own, or a database of
// its own on the private PostgreSQL server that scripts/test starts (named by the KESTREL_TEST_PG* variables).
#pragma once

#include "lobby/databaseconnection.h"
#include "postgresconnection.h"
#include "sqliteconnection.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

inline const char* const LOBBY_ENGINES[] = {"sqlite", "postgresql"};

class FreshLobbyDatabase
{
public:
  // Fails the test, with one line that says how to start the server, when the PostgreSQL variables are missing.
  void Make(const std::string& engine)
  {
    m_Engine = engine;
    static int s_Count = 0;
    const std::string unique = std::to_string(getpid()) + "_" + std::to_string(++s_Count);
    if (engine == "sqlite")
    {
      m_Folder = std::filesystem::absolute(std::filesystem::path(testing::TempDir()) / ("lobbydb_" + unique));
      std::filesystem::remove_all(m_Folder);
      std::filesystem::create_directories(m_Folder);
      m_Name = (m_Folder / "lobby").string();
      return;
    }
    const char* host = std::getenv("KESTREL_TEST_PGHOST");
    const char* port = std::getenv("KESTREL_TEST_PGPORT");
    const char* database = std::getenv("KESTREL_TEST_PGDATABASE");
    const char* user = std::getenv("KESTREL_TEST_PGUSER");
    const char* password = std::getenv("KESTREL_TEST_PGPASSWORD");
    if (host == nullptr || port == nullptr || database == nullptr || user == nullptr || password == nullptr)
      FAIL() << "No PostgreSQL test server: run the tests through scripts/test (or a command under "
                "scripts/with-test-database), which starts one and sets KESTREL_TEST_PGHOST and its neighbours.";
    m_Address = std::string(host) + ":" + port;
    m_User = user;
    m_Password = password;
    m_Server = database;
    m_Name = "kestrel_lobby_" + unique;
    CPostgresConnection server;
    ASSERT_TRUE(server.Open(m_Server.c_str(), m_Address.c_str(), m_User.c_str(), m_Password.c_str()))
        << server.GetLastError().GetCharPtr();
    server.Query(("DROP DATABASE IF EXISTS " + m_Name + " WITH (FORCE)").c_str());
    server.Query(("CREATE DATABASE " + m_Name).c_str());
    m_Made = true;
  }
  ~FreshLobbyDatabase()
  {
    if (!m_Folder.empty())
      std::filesystem::remove_all(m_Folder);
    if (!m_Made)
      return;
    CPostgresConnection server;
    if (server.Open(m_Server.c_str(), m_Address.c_str(), m_User.c_str(), m_Password.c_str()))
      server.Query(("DROP DATABASE IF EXISTS " + m_Name + " WITH (FORCE)").c_str());
  }

  // A connection of the engine, open on the database.
  std::unique_ptr<CDatabaseConnection> Connect() const
  {
    std::unique_ptr<CDatabaseConnection> connection;
    if (m_Engine == "sqlite")
      connection = std::make_unique<CSqliteConnection>();
    else
      connection = std::make_unique<CPostgresConnection>();
    EXPECT_TRUE(connection->Open(m_Name.c_str(), m_Address.c_str(), m_User.c_str(), m_Password.c_str()))
        << connection->GetLastError().GetCharPtr();
    return connection;
  }
  // The settings that reach the database from the server's "metaserver.txt".
  std::string Settings() const
  {
    std::string settings = "engine = \"" + m_Engine + "\"\nname = \"" + m_Name + "\"\n";
    if (m_Engine != "sqlite")
      settings += "address = \"" + m_Address + "\"\nuser = \"" + m_User + "\"\npassword = \"" + m_Password + "\"\n";
    return settings;
  }
  const std::string& GetEngine() const { return m_Engine; }
  const std::string& GetName() const { return m_Name; }
  const std::string& GetAddress() const { return m_Address; }
  const std::string& GetUser() const { return m_User; }
  const std::string& GetPassword() const { return m_Password; }
  const std::filesystem::path& GetFolder() const { return m_Folder; }

private:
  std::string m_Engine;
  std::string m_Name;
  std::string m_Address;
  std::string m_User;
  std::string m_Password;
  std::string m_Server;
  std::filesystem::path m_Folder;
  bool m_Made = false;
};
