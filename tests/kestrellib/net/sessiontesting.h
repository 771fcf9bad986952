// Test helpers of the session: an observer that keeps the events it is told, and a local session.
#pragma once

#include "net/session.h"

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
