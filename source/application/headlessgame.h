// CHeadlessGame: a game run without window, GUI or sound, for tests and benchmarks. On the data folder
// mounted in the virtual file system it loads the databases and the map, runs the game state's start-up and
// the history up to the start date, seeds the game generator, puts an in-game controller on a session and
// starts the game; then it runs frames: the session's due commands, then the controller's frame of a given
// length.
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "net/session.h"

#include <cstdint>
#include <memory>

class CCurrentGameState;
class CInGameIdler;

struct SHeadlessGameOptions
{
  int32_t seed = 1;
  CTorDate startDate = CTorDate::FromText("1936.1.1.0");
  // Null: a local session of its own, which issues the ticks. Every local post is copied into each local
  // connection of the process, so a process runs one local session at a time.
  std::unique_ptr<CSession> session;
};

class CHeadlessGame
{
public:
  // The frames a game may run without an hour passing before AdvanceHours gives up.
  static constexpr int32_t MAX_IDLE_FRAMES = 16;

  explicit CHeadlessGame(SHeadlessGameOptions options = {});
  CHeadlessGame(const CHeadlessGame&) = delete;
  CHeadlessGame& operator=(const CHeadlessGame&) = delete;
  // Ends the game and deletes what it loaded: the game state, its units and the databases with the map.
  ~CHeadlessGame();

  // Whether the world loaded; else GetError says why.
  bool IsLoaded() const { return m_Error.IsEmpty(); }
  const CString& GetError() const { return m_Error; }

  // One frame of the given real seconds.
  void RunFrame(float seconds);
  // Frames as long as one game hour at the current speed, until the date has moved on by the hours. False
  // when it stops short: the game is paused, or MAX_IDLE_FRAMES frames in a row passed no hour.
  bool AdvanceHours(int32_t hours);
  bool AdvanceDays(int32_t days) { return AdvanceHours(days * 24); }

  CCurrentGameState& GetGameState() const;
  CInGameIdler& GetIdler() const { return *m_Idler; }
  CSession& GetSession() const { return *m_Session; }

private:
  CString m_Error;
  bool m_OwnsIdRegistry = false;
  std::unique_ptr<CSession> m_Session;
  std::unique_ptr<CInGameIdler> m_Idler;
};
