// Test helpers of the session: an observer that keeps the events it is told, and a local session.
#pragma once

#include "net/command.h"
#include "net/session.h"
#include "net/sessionconnection.h"

#include <cstdint>
#include <memory>
#include <vector>

class CRecordingObserver : public CSessionInfoObserver
{
public:
  std::vector<int32_t> events;
  int32_t dataNotices = 0;

  void OnSessionInfo(int32_t event) override { events.push_back(event); }
  void OnSessionData() override { ++dataNotices; }
};

inline std::unique_ptr<CSession> MakeLocalSession(const CString& name = "local game")
{
  return std::make_unique<CSession>(name, "", SESSION_KIND_LOCAL, 0, 1, 0, 0, CVersion("test"));
}

// What was posted to the session since the last call, as the machines receive it.
inline std::vector<std::unique_ptr<CCommand>> TakeDueCommands(CSession& session)
{
  CSessionConnection& connection = *session.GetConnection();
  connection.Poll(0);
  std::vector<std::unique_ptr<CCommand>> commands;
  for (std::unique_ptr<CCommand>& command : connection.GetDueCommands())
    commands.push_back(std::move(command));
  connection.ClearDueCommands();
  return commands;
}
