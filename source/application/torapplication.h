// CTorApplication: the game's application: its title and build text, its start-up (Init) and the data
// checksum of the installation.
#pragma once

#include "app/application.h"
#include "core/string.h"

#include <functional>

class CMusic;
class CSound;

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

class CTorApplication : public CApplication
{
public:
  CTorApplication(SystemInterface* system, CSystemSettings* settings, SGameDevices devices);

  // The defines, the window and devices ("App Init"), the cursors, sound and music, the sound definitions,
  // the databases, the first screen controller and the data checksum. A database that cannot be loaded
  // stops the start here and leaves its reason in GetStartError.
  void Init() override;
  // Empty when the start went through.
  const CString& GetStartError() const { return m_StartError; }

  // Empties logs/checksum.log and walks the game's data folders (the mod's whole), the map files and the
  // program file into the build version record, then logs the sum and appends the record's text.
  void CreateChecksum();

private:
  void LoadCursors();
  void StartSound();
  void ReadSoundDefinitions();
  bool LoadDatabases();

  SGameDevices m_Devices;
  CString m_StartError;
};
