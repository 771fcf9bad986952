// The program's start as the game takes it over: once the file system, the windows and the system object
// are up, it opens the log files, registers the command kinds, reads the settings and the directory
// settings with the mod, loads the texts, builds the application, checks the graphics adapter and
// initialises the application; then the application runs, and at its end the settings are saved.
#pragma once

#include "application/torapplication.h"
#include "config/settings.h"
#include "core/string.h"
#include "net/tcpsocket.h"

#include <memory>
#include <string>

class CSystemSettings;
class SystemInterface;
struct lua_State;

// What every new registered Lua state gets (SetLuaRegistration): the Lua-visible API and the game's globals.
void RegisterGameLua(lua_State* state);

// The exit code of a start that cannot go on.
inline constexpr int EXIT_START_FAILED = 1;

// "kestrel [data directory] [-mod <name>] [-port <number>] [-lobbyport <number>] [-ingameport <number>]
// [-streamport <number>]"
struct SCommandLine
{
  // UTF-8, as the system gives it; "data" (in the working folder) when none is given.
  std::string dataDirectory = "data";
  // The mod's folder name; empty for none. "-mod <name>" and the single word "-mod <name>" both give it.
  CString modName;
  // The network menu's port, 1 to 65535 ("-port <number>").
  int32_t port = CSettings::DEFAULT_GAME_PORT;
  // The lobby server's port ("-lobbyport <number>"); 0: the network menu's. A lobby server and a hosted game on one
  // machine cannot share one.
  int32_t lobbyPort = 0;
  // The in-game lobby's port ("-ingameport <number>").
  int32_t ingamePort = CSettings::DEFAULT_INGAME_PORT;
  // The stream port a host sends its save over ("-streamport <number>"): two hosts on one machine need two.
  int32_t streamPort = CTcpSocket::DEFAULT_PORT;
  // Empty when the command line was understood.
  CString error;
};

inline constexpr const char* USAGE_TEXT = "Usage: kestrel [data directory] [-mod <mod name>] [-port <number>] [-lobbyport <number>] [-ingameport <number>] [-streamport <number>]";

SCommandLine ParseCommandLine(int argc, const char* const* argv);

// The game's per-user folder, under the per-user data folder: "Quillon/Project Halyard".
inline constexpr const char* USER_FOLDER_ROOT = "Quillon";
inline constexpr const char* USER_FOLDER = "Project Halyard";

// Starts the virtual file system with the game's per-user folder as the write folder; false when it cannot.
bool StartFileSystem(const char* programPath);

struct SGameStart
{
  // Installed with SetSystem already; not owned.
  SystemInterface* system = nullptr;
  // Read from settings.txt here; not owned.
  CSystemSettings* settings = nullptr;
  SGameDevices devices;
  CString modName;
  // Another instance runs: its logs get the suffix "_client".
  bool secondInstance = false;
  // The engine clock's time once the system object was installed, after the intro movies: the total load
  // times count from it.
  float startTime = 0.0f;
};

// The least graphics adapter the game runs on, and the least it runs well on.
inline constexpr int32_t REQUIRED_PIXEL_SHADER_VERSION = 0x200;
inline constexpr int32_t ADVISED_VIDEO_MEMORY = 128;

// Up to the application's Init. Null when the program cannot go on: the reason was logged and shown once
// then, and the program ends with EXIT_START_FAILED. No exception leaves it.
std::unique_ptr<CTorApplication> StartGame(const SGameStart& start);

// Shows a box that ends the start. A step that shows its own box before it passes an exception on shows it
// here, so that the start's last handler shows none of its own.
void ShowStartErrorBox(const CString& text, const CString& caption);

// After the main loop: the settings saved (a failure is logged, not fatal) and the command kinds cleared.
// The exit status.
int FinishGame(CTorApplication& application);
// Runs the application's main loop, finishes and ends the process.
[[noreturn]] void RunGame(std::unique_ptr<CTorApplication> application);
