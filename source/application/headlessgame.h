// CHeadlessGame: a game run without window, GUI or sound, for tests and benchmarks. On the data folder
// mounted in the virtual file system it loads the defines, the databases and the map, runs the game state's
// start-up and the history up to the start date, seeds the game generator, puts an in-game controller on a
// session and starts the game; then it runs frames: the session's due commands, then the controller's frame
// of a given length. On a network session it runs as the host, which owns the clock, or as a client that
// joins it.
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "net/session.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CByteBlob;
class CCurrentGameState;
class CGameState;
class CInGameIdler;

struct SHeadlessGameOptions
{
  // The set-up: the game generator's seed, the AI generator's (a seed source of the game state stands in for
  // it) and the game's rule on compressing statistics, as the host would send them.
  int32_t seed = 1;
  int32_t aiSeed = 1;
  bool statisticsCompression = true;
  CTorDate startDate = CTorDate::FromText("1936.1.1.0");
  // Null: a local session of its own, which issues the ticks. Every local post is copied into each local
  // connection of the process, so a process runs one local session at a time. A host or client session
  // makes the game one of several machines.
  std::unique_ptr<CSession> session;
};

// A player of a game of several machines, as the lobby records it on every machine.
struct SHeadlessPlayer
{
  CString name;
  int32_t machineId = -1;
  // The letters of the country the player plays.
  CString country;
};

// The checksum of one object of the running game over its save block in binary form: the game state's own
// members ("game state"), a province ("province 12") or a country ("country WMA").
struct SObjectChecksum
{
  std::string name;
  uint64_t value = 0;
  bool operator==(const SObjectChecksum&) const = default;
};

// Members left out of the checksums because each machine keeps its own by design, by key.
struct SChecksumExclusions
{
  // Of the game state's own members.
  std::vector<int32_t> gameStateKeys;
  // Of every country's block.
  std::function<bool(int32_t key)> isCountryKeyLeftOut;
};

// One checksum per object, in the order the save writes them: the game state's own members, every province
// by id, every country by index.
std::vector<SObjectChecksum> ComputeObjectChecksums(const CGameState& state, const SChecksumExclusions& exclusions);
// The same over the bytes WriteStateBytes wrote.
std::vector<SObjectChecksum> ComputeObjectChecksums(const CByteBlob& stateBytes, const SChecksumExclusions& exclusions);
// The state's members in binary form, as the checksums read them, in place of what the bytes held.
void WriteStateBytes(const CGameState& state, CByteBlob& bytes);

class CHeadlessGame
{
public:
  // The frames a game may run without an hour passing before AdvanceHours gives up.
  static constexpr int32_t MAX_IDLE_FRAMES = 16;
  // How long a machine of a network game waits for the others, in real seconds, before it gives up.
  static constexpr double NETWORK_WAIT_SECONDS = 30.0;
  // How far a host runs ahead of the other players' machines, in game hours, and how long it waits for them at
  // most before each hour, in real seconds.
  static constexpr int32_t MAX_PLAYER_LAG_HOURS = 2;
  static constexpr double PLAYER_WAIT_SECONDS = 1.0;

  explicit CHeadlessGame(SHeadlessGameOptions options = {});
  CHeadlessGame(const CHeadlessGame&) = delete;
  CHeadlessGame& operator=(const CHeadlessGame&) = delete;
  // Ends the game and deletes what it loaded: the game state, its units, the databases with the map and the
  // defines.
  ~CHeadlessGame();

  // Whether the world loaded; else GetError says why.
  bool IsLoaded() const { return m_Error.IsEmpty(); }
  const CString& GetError() const { return m_Error; }

  // One frame of the given real seconds. The first frame that lets time pass (here or in the Advance calls)
  // starts the computer players first, once: by then the controllers are final.
  void RunFrame(float seconds);
  // Frames as long as one game hour at the current speed, until the date has moved on by the hours. False
  // when it stops short: the game is paused, or MAX_IDLE_FRAMES frames in a row passed no hour. A client
  // takes the hours from the host's ticks, which may bring several in one frame: it waits for them up to
  // NETWORK_WAIT_SECONDS without an hour passing. Before each hour a host runs frames without time while another
  // player's machine has told it of no date within MAX_PLAYER_LAG_HOURS of its own, for PLAYER_WAIT_SECONDS at
  // most: its frames take no real time, where a game's clock gives the other machines time to keep up.
  bool AdvanceHours(int32_t hours);
  bool AdvanceDays(int32_t days) { return AdvanceHours(days * 24); }
  // The same up to the date: a client, which cannot tell how many hours it ran while it joined, counts from
  // the date the game started.
  bool AdvanceTo(const CTorDate& date);
  // Frames without time until done answers true; false when the real seconds passed first.
  bool RunFramesUntil(const std::function<bool()>& done, double seconds = NETWORK_WAIT_SECONDS);

  // --- A game of several machines ---

  // Host: frames without time until another machine has joined the session; false when none came in time.
  bool WaitForClient();
  // Client: joins the session's host and takes the game state it sends; false when the host did not answer.
  bool ConnectToHost();
  // Client: runs what the host sent while this machine joined, and what reached it since, enters the game
  // and pings its date, which tells the host that it takes part; false when the session did not enter it.
  bool EnterGame();
  // Host: frames without time until the machine of every other player has pinged the current date, so that
  // the first hour runs on every machine; false when one did not in time.
  bool WaitForPlayers();
  // Records the players in their order and the controllers that follow from them: a player of this machine
  // plays as the local player, the others as remote players, and every other country stays the AI's. Every
  // machine records the same list before the first hour.
  void RecordPlayers(const std::vector<SHeadlessPlayer>& players);
  // Told at the end of every game hour this machine runs, inside the tick; an empty function stops it.
  void SetHourEndHandler(std::function<void()> handler);
  // Called with each automatic save request a "doautosave" command hands the controller, start or end.
  void SetAutosaveRequestHandler(std::function<void(bool start)> handler);
  // Leaves the session: a client says goodbye to its host, a host to every client.
  void Leave();

  CCurrentGameState& GetGameState() const;
  CInGameIdler& GetIdler() const;
  CSession& GetSession() const { return *m_Session; }

private:
  class CIdler;

  void StartAIOnce();
  // Host: whether another player's machine has reached no date within MAX_PLAYER_LAG_HOURS of this one's.
  bool IsAPlayerBehind();

  CString m_Error;
  bool m_OwnsIdRegistry = false;
  bool m_AIStarted = false;
  std::unique_ptr<CSession> m_Session;
  std::unique_ptr<CIdler> m_Idler;
  // The latest date, in hours, each other machine has pinged: a ping may name an earlier one than the last.
  std::map<int32_t, int32_t> m_ReachedHours;
};
