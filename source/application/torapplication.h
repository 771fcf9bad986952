// CTorApplication: the game's application: its title and build text, its start-up (Init), the data
// checksum of the installation, the game's session and the lobby's, and the clock its start-up times with.
#pragma once

#include "app/application.h"
#include "core/array.h"
#include "core/string.h"
#include "ingame/idlesession.h"

#include <functional>
#include <memory>

class CAnimationManager;
class CClock;
class CDefinesReloader;
class CDirectorySettings;
class CMeshTypeReloads;
class CMusic;
class CSession;
class CSound;
class CTorGraphicalMap;
class CTorGui;

// The devices the game asks the platform for: the game does not see the platform, so the program's start
// names them.
struct SGameDevices
{
  // The game's sound device; null when the platform has no sound output.
  std::function<CSound*()> createSound;
  // The music device; null for none.
  std::function<CMusic*()> createMusic;
  // The program file in the virtual file system (the program's folder is on the search path), for the
  // checksum.
  CString executable;
};

// The title, which also names the lock file of a running instance.
inline constexpr const char* APPLICATION_TITLE = "Marlgrave";
// The file the start-up music plays.
inline constexpr const char* START_UP_MUSIC = "music/ww3.mp3";

// "Vak v0.85 " followed by the build's date and time as the compiler gives them (__DATE__, __TIME__).
CString GetBuildText();
// The data version record the application puts in force when its devices start: "Vak 1.0", 668, 667.
CVersion GetDataVersionRecord();


// The walk of CreateChecksum: the data folders of the kinds that decide a game (the mod's of the kinds it
// touches), the map files and the program file, each file logged and added to the record.
void ChecksumGameData(CVersion& version, const CDirectorySettings& directories, const CString& executable);

// The volumes last handed to the sound and music devices are forgotten (tests that start anew).
void ResetAppliedVolumes();

class CTorApplication : public CApplication
{
public:
  // Also makes the clock (from the system), the local game session and the defines reloader, registered
  // under "defines".
  CTorApplication(SystemInterface* system, CSystemSettings* settings, SGameDevices devices);
  // Takes with it the GUI manager, the reloader's registration, the session, the owner areas, the sound and
  // music devices, the map, the game state and last the animation manager.
  ~CTorApplication() override;

  // The defines, the window ("App Init"), the cursors, sound and music, the graphics object, the animation
  // manager (made and installed when there is none) with the clips of the animation lists, the graphics' and
  // GUI's files, the databases, the events, the sound effects, the world at the start date from the history,
  // the front end (pending), the data checksum, the bookmarks and spy cards. A database that cannot be
  // loaded throws after its box was shown.
  void Init() override;
  // Every database in its order (databaseloading.h), inside the handler that logs and shows a failure before
  // passing it on: "File exception!" for a file, "Unknown exception!" for anything else.
  void LoadDatabases();

  // Empties logs/checksum.log and walks the game's data folders and the mod's (whole) of the kinds the mod
  // touches, the map files and the program file into the build version record, then logs the sum and
  // appends the record's text.
  void CreateChecksum();
  // The data number of the build version record one up (the end-of-game screen's doing).
  void IncrementDataChecksum();

  // The session the game's commands go through; owned.
  CSession* GetSession() const { return m_Session.get(); }
  // Deletes the current session unless it is the one given, and takes the new one.
  void SetSession(CSession* session);
  // The lobby's session; the lobby owns it. Null while not connected.
  CSession* GetSecondSession() const { return m_SecondSession; }
  void SetSecondSession(CSession* session) { m_SecondSession = session; }
  // The game session's due commands with the random-mode flag at 0, then the lobby session's with it at 1;
  // the flag stays 1.
  void UpdateSessions() override;

  // The GUI manager that Init makes (after the graphics object) and reads the layout files into; null before.
  CTorGui* GetGui() const { return m_Gui.get(); }
  // Deletes the screen controllers, then the GUI manager: before the graphics object goes.
  void DestroyGui();

  // The lobby login's account, which the game set-up passes on when joining a game.
  CString& GetVerifiedUser() { return m_VerifiedUser; }
  CString& GetVerifiedPass() { return m_VerifiedPass; }
  // Set when the settings turn the sound off (a negative master volume).
  bool IsSoundDisabled() const { return m_SoundDisabled; }
  void SetSoundDisabled(bool disabled) { m_SoundDisabled = disabled; }
  // The application's own clock, running since the construction.
  CClock* GetClock() const { return m_Clock.get(); }
  // The map layer on the graphics, made once: the world is built behind the loading screen, then the map
  // drops its loading data. A second call only logs. Nothing without graphics or a map.
  void InitGraphicalMap();
  CTorGraphicalMap* GetGraphicalMap() const { return m_GraphicalMap.get(); }

private:
  void LoadAnimations();
  void LoadCursors();
  void StartSound();
  void LoadEvents();
  void LoadSoundEffects();
  // The game state at the start date, started up, with the history executed up to that date.
  void SetUpWorld();
  CArray<CString> ListInterfaceFiles(const char* suffix) const;
  // The localised text of the key on the full loading screen; with advance the next picture and a new quote.
  void ShowLoadingScreen(const char* key, bool advance) const;
  static void ReadAndDrop(const CString& path);
  double ClockSeconds() const;
  uint64_t MemoryKilobytes() const;
  // text + "<" + seconds since the last stamp + ">" (Timing); renews the stamp.
  void LogTiming(const char* text);
  // text + working set + " KB]" (Memory).
  void LogMemory(const char* text) const;

  SGameDevices m_Devices;
  // The system object the application was made with, asked for the working set.
  SystemInterface* m_MemorySystem = nullptr;
  double m_Stamp = 0.0;
  std::unique_ptr<CClock> m_Clock;
  std::unique_ptr<CSession> m_Session;
  CSession* m_SecondSession = nullptr;
  CString m_VerifiedUser;
  CString m_VerifiedPass;
  bool m_SoundDisabled = false;
  std::unique_ptr<CDefinesReloader> m_DefinesReloader;
  std::unique_ptr<CTorGui> m_Gui;
  std::unique_ptr<CTorGraphicalMap> m_GraphicalMap;
  // Made by the first Init, installed as the application's manager; destroyed with the application.
  CAnimationManager* m_AnimationManager = nullptr;
  // The mesh asset types registered for reloading by their files.
  std::unique_ptr<CMeshTypeReloads> m_MeshReloads;
};

// The running application when it is the game's; null under another (a tool's, a test's) or none.
CTorApplication* GetTorApplication();
