// A lobby server's session for one test, on either engine: three clients connected over the loopback, a fresh
// lobby database, and the replies each client receives, read back as the client reads them.
#pragma once

#include "lobbydatabases.h"
#include "lobbytables.h"
#include "metaserverapplication.h"
#include "passwordhashing.h"

#include "kestrellib/net/networktesting.h"
#include "lobby/channelcommands.h"
#include "lobby/lobbycommands.h"
#include "lobby/chatreplies.h"
#include "lobby/gamecommands.h"
#include "lobby/logincommands.h"
#include "lobby/servernotices.h"
#include "script/keywords.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// A lobby client as the server's session sees it: its connection, and the address and port its requests come
// from, which its user session stores.
struct SClient
{
  const char* name;
  nettest::CRawPeer peer;
  uint32_t address = 0;
  uint16_t port = 0;
  size_t seen = 0;
};

// A lobby server's session with three clients A, B and C connected, a fresh database with the tables of "corvane",
// and what each client receives read back as the clients read it.
class LobbyClientsTest : public ::testing::TestWithParam<const char*>
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    IdRegistry::SetIdBase(1, 0);
    ASSERT_TRUE(CArgon2PasswordHasher::Initialize());
    SetPasswordHasher(&m_Hasher);
    SetSystem(&m_System);
    ASSERT_TRUE(InitializeNetwork());
    m_Session = std::make_unique<CSession>(METASESSION, "127.0.0.1", SESSION_KIND_METASERVER, 0, 100, 0, 0,
                                           CVersion("test"));
    IdRegistry::RegisterSession(METASESSION, m_Session.get());
    // The replies travel in their written form and are read back as the clients read them.
    RegisterLobbyCommandPrototypes();
    for (SClient& client : m_Clients)
    {
      client.peer.StartConnect(m_Session->GetPort());
      ASSERT_TRUE(Pump([&] { return client.peer.m_Connected; }));
      client.peer.SendMessage(SESSION_MESSAGE_CONNECT, 0);
      ASSERT_TRUE(Pump([&] { return client.peer.Messages().size() >= 2; }));
      ASSERT_TRUE(client.peer.Send(0, WriteCommandBytes(CMotd("hello"))));
      std::vector<CommandMessage> arrived;
      ASSERT_TRUE(Pump([&] { m_Session->TakeCommandMessages(arrived); return !arrived.empty(); }));
      client.address = arrived[0].senderAddress;
      client.port = arrived[0].senderPort;
    }
    ASSERT_NO_FATAL_FAILURE(m_Database.Make(GetParam()));
    m_Connection = m_Database.Connect();
    CreateLobbyTables(*m_Connection, "corvane");
  }
  void TearDown() override
  {
    m_Application.reset();
    m_Connection.reset();
    IdRegistry::UnregisterName(METASESSION, m_Session.get());
    m_Session.reset();
    GetCommandPrototypeTable().Clear();
    SetPasswordHasher(nullptr);
    SetSystem(nullptr);
    IdRegistry::Shutdown();
  }

  bool Pump(const std::function<bool()>& done)
  {
    return nettest::WaitUntil(done, [&]
    {
      m_Session->ExecuteCommands();
      for (SClient& client : m_Clients)
        client.peer.Pump();
    });
  }

  // The application with the settings' text, "main" among its channels, and no user logged in.
  CMetaserverApplication& MakeApplication(const std::string& settings = "channellist = { channel = { name = \"main\" } }")
  {
    const std::string path = testing::TempDir() + "lobbyuser_" + std::to_string(getpid()) + ".txt";
    std::ofstream(path) << settings;
    CMetaserverConfiguration configuration;
    configuration.ReadFile(CString(path));
    std::remove(path.c_str());
    testing::internal::CaptureStdout();
    // One application at a time holds the lobby server's id; it closes the database when it goes.
    if (m_Application != nullptr)
    {
      m_Application.reset();
      m_Connection = m_Database.Connect();
    }
    m_Application = std::make_unique<CMetaserverApplication>(configuration, m_Connection.get(), m_Session.get(),
                                                              METASESSION);
    testing::internal::GetCapturedStdout();
    return *m_Application;
  }
  // A reply as one line: its keyword and its values.
  static std::string Describe(const CCommand& command)
  {
    if (const auto* change = dynamic_cast<const CChatUsersChange*>(&command))
      return std::string("change ") + (change->HasJoined() ? "joined " : "left ") + change->GetUser().GetString() +
             " " + change->GetChannel().GetString();
    if (const auto* list = dynamic_cast<const CChannelUserList*>(&command))
    {
      std::string text = "list " + list->GetChannel().GetString() + " [";
      for (const CString& user : list->GetUsers())
        text += (text.back() == '[' ? "" : ", ") + user.GetString();
      return text + "]";
    }
    if (const auto* chat = dynamic_cast<const CDistributeChat*>(&command))
      return (chat->IsNotice() ? "notice " : "chat ") + chat->GetMessage()->text.GetString();
    if (const auto* login = dynamic_cast<const CLoginResponse*>(&command))
      return "login " + std::to_string(login->GetResult()) + " " + std::to_string(login->GetUserId()) + " " +
             std::to_string(login->GetUserType());
    if (const auto* registered = dynamic_cast<const CRegisterResponse*>(&command))
      return "register " + std::to_string(registered->GetResult());
    if (const auto* motd = dynamic_cast<const CMotd*>(&command))
      return "motd " + motd->GetText().GetString();
    if (command.GetType() == KEYWORD_NOTCONNECTED)
      return "notconnected";
    if (const auto* done = dynamic_cast<const CAnnounceDone*>(&command))
      return "announcedone " + (done->GetGame() != nullptr ? done->GetGame()->GetName().GetString() : "-");
    return "other";
  }
  // The request sent by the client as its bytes, and executed by the application in one pass with whatever
  // else has arrived.
  void Send(SClient& client, const CCommand& request)
  {
    ASSERT_TRUE(client.peer.Send(0, WriteCommandBytes(request)));
    std::vector<CommandMessage> arrived;
    ASSERT_TRUE(Pump([&] { m_Session->TakeCommandMessages(arrived); return !arrived.empty(); }));
    m_Application->ProcessReceivedCommands(arrived);
  }
  // What each client received since the last call, client by client ("A: ..."). A message of the day "marker"
  // posted to each, after everything else, marks the end.
  std::vector<std::string> Replies()
  {
    for (SClient& client : m_Clients)
    {
      auto marker = std::make_unique<CMotd>("marker");
      marker->SetTargetAddress(client.address);
      marker->SetTargetPort(client.port);
      m_Session->PostCommand(std::move(marker));
    }
    std::vector<std::string> lines;
    for (SClient& client : m_Clients)
    {
      const auto marked = [&]
      {
        const std::vector<std::unique_ptr<CCommand>> commands = client.peer.Commands();
        const auto* last = commands.size() > client.seen ? dynamic_cast<const CMotd*>(commands.back().get()) : nullptr;
        return last != nullptr && last->GetText() == "marker";
      };
      EXPECT_TRUE(Pump(marked)) << client.name;
      const std::vector<std::unique_ptr<CCommand>> commands = client.peer.Commands();
      for (size_t i = client.seen; i + 1 < commands.size(); ++i)
        lines.push_back(std::string(client.name) + ": " + Describe(*commands[i]));
      client.seen = commands.size();
    }
    return lines;
  }
  std::string Cell(const std::string& select, int32_t row = 0, int32_t column = 0)
  {
    return m_Connection->Query(select.c_str()).GetCell(row, column).GetString();
  }

  CArgon2PasswordHasher m_Hasher;
  ScriptedSystem m_System;
  std::unique_ptr<CSession> m_Session;
  SClient m_Clients[3] = {{"A"}, {"B"}, {"C"}};
  FreshLobbyDatabase m_Database;
  std::unique_ptr<CDatabaseConnection> m_Connection;
  std::unique_ptr<CMetaserverApplication> m_Application;
};
