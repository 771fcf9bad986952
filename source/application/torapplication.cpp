#include "application/torapplication.h"

#include "app/reloadregistry.h"
#include "app/systemsettings.h"
#include "application/toridler.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "config/defines.h"
#include "config/directorysettings.h"
#include "core/list.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "graphics/torgraphics.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "net/session.h"
#include "politics/ideology.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "application/gamereset.h"
#include "system/clock.h"
#include "system/mouse.h"
#include "system/systeminterface.h"

#include <iterator>
#include <memory>
#include <utility>

namespace
{
// Slots 0 to 12 of the mouse's cursors, in the data kind "gfx".
constexpr const char* CURSOR_FILES[] = {
    "cursors/normal.cur",       "cursors/busy.ani",        "cursors/cant_move.cur",   "cursors/dragselect.ani",
    "cursors/selected.cur",     "cursors/no_move.ani",     "cursors/friendly_move.ani", "cursors/attack_move.ani",
    "cursors/embark.cur",       "cursors/exploration.cur", "cursors/deploy_valid.ani", "cursors/deploy_not_valid.cur",
    "cursors/objective.cur",
};
constexpr int32_t BUSY_CURSOR = 1;

struct SChecksumFolder
{
  int32_t kind;
  // Below the kind's folder; empty for the folder itself.
  const char* subFolder;
  const char* extension;
  bool recurse;
};

// The data the game loads, grouped by kind. A kind the mod replaces is walked in the mod's folder only, a
// kind it extends in both; the mod's folder whole, after the game's folders of its kind.
constexpr SChecksumFolder CHECKSUM_FOLDERS[] = {
    {DATA_COMMON, "", ".txt", false},         {DATA_COMMON, "countries", ".txt", false},
    {DATA_EVENTS, "", ".txt", false},         {DATA_MISSIONS, "", ".txt", false},
    {DATA_UNITS, "", ".txt", false},          {DATA_UNITS, "models", ".txt", false},
    {DATA_UNITS, "", ".lua", false},          {DATA_UNITS, "country", ".lua", false},
    {DATA_TECHNOLOGIES, "", ".txt", false},   {DATA_DECISIONS, "", ".txt", false},
    {DATA_HISTORY, "countries", ".txt", false}, {DATA_HISTORY, "diplomacy", ".txt", false},
    {DATA_HISTORY, "provinces", ".txt", true}, {DATA_HISTORY, "wars", ".txt", false},
    {DATA_HISTORY, "leaders", ".txt", false}, {DATA_HISTORY, "units", ".txt", false},
};

constexpr const char* CHECKSUM_MAP_FILES[] = {"default.map", "cache/time", "cache/adjacencies.bin"};

// The name the defines reload under.
constexpr const char* DEFINES_RELOAD_NAME = "defines";

const CDirectorySettings& Directories()
{
  static const CDirectorySettings gameFolders;
  const CDirectorySettings* settings = GetDirectorySettings();
  return settings != nullptr ? *settings : gameFolders;
}

CString Joined(const CString& folder, const char* subFolder)
{
  return subFolder[0] == '\0' ? folder : folder + "/" + subFolder;
}
} // namespace

CString GetBuildText() { return CString("Vak v0.85 ") + __DATE__ + " " + __TIME__; }

CVersion GetDataVersionRecord()
{
  CVersion version("Vak 1.0");
  version.SetExecutable(668);
  version.SetData(667);
  return version;
}

CTorApplication::CTorApplication(SystemInterface* system, CSystemSettings* settings, SGameDevices devices)
    : CApplication(system, settings, APPLICATION_TITLE, GetBuildText(), GetDataVersionRecord()),
      m_Devices(std::move(devices))
{
  m_BuildVersion.SetMinValue(CFixedPoint::FromRaw(1010));
  m_Session = std::make_unique<CSession>(INITIAL_SESSION_NAME, INITIAL_SESSION_ADDRESS, SESSION_KIND_LOCAL,
                                         INITIAL_SESSION_PORT, INITIAL_SESSION_CONNECTIONS, 0, 0, CVersion());
  m_Clock.reset((system != nullptr ? system : GetSystem())->CreateClock());
  if (m_Clock != nullptr)
    m_Clock->Start();
  m_DefinesReloader = std::make_unique<CDefinesReloader>();
  ReloadRegistry::Add(DEFINES_RELOAD_NAME, m_DefinesReloader.get());
}

CTorApplication::~CTorApplication()
{
  ReloadRegistry::Remove(DEFINES_RELOAD_NAME, m_DefinesReloader.get());
  m_DefinesReloader.reset();
  m_Clock.reset();
  m_Session.reset();
  // Without a game state no province lies in an area, and no country has one.
  if (CCurrentGameState::GetExisting() != nullptr)
    ClearOwnerAreas();
  ClearMusicDevice();
  ClearSoundDevice();
  // The databases the loading filled.
  CIdeologyDataBase::DestroyInstance();
  CCountryDataBase::DestroyInstance();
  delete GetMap();
  CCurrentGameState::DestroyInstance();
}

void CTorApplication::SetSession(CSession* session)
{
  if (session != m_Session.get())
    m_Session.reset(session);
}

void CTorApplication::UpdateSessions()
{
  SetRandomModeFlag(false);
  if (m_Session != nullptr)
    m_Session->ExecuteCommands();
  SetRandomModeFlag(true);
  if (m_SecondSession != nullptr)
    m_SecondSession->ExecuteCommands();
}

void CTorApplication::IncrementDataChecksum()
{
  m_BuildVersion.SetData(static_cast<int32_t>(static_cast<uint32_t>(m_BuildVersion.GetData()) + 1u));
}

void CTorApplication::Init()
{
  LoadDefines();
  KLOG(LOG_SETUP) << "App Init" << std::endl;
  InitDevices();
  LoadCursors();
  StartSound();
  ReadSoundDefinitions();
  CreateTorGraphics(GetWindow(), GetGraphicsSettings());
  if (!LoadDatabases())
    return;
  SetIdler(new CBlankIdler);
  CreateChecksum();
}

// The databases in their fixed order; so far the map is the only one there is.
bool CTorApplication::LoadDatabases()
{
  const SMapLoadResult map = LoadMap(nullptr);
  if (map.map == nullptr)
  {
    m_StartError = map.error;
    return false;
  }
  return true;
}

void CTorApplication::LoadCursors()
{
  CList<CString> files;
  for (const char* file : CURSOR_FILES)
    files.Append(Directories().ResolvePath(DATA_GFX, file));
  KLOG(LOG_SETUP) << "Cursors Defines" << std::endl;
  GetMouse()->LoadCursors(files);
  GetMouse()->SetCursor(BUSY_CURSOR);
  // Twice: once for the count the window's creation took away.
  GetWindowInterface()->ShowCursor(true);
  GetWindowInterface()->ShowCursor(true);
}

void CTorApplication::StartSound()
{
  KLOG(LOG_SETUP) << "Sound..." << std::endl;
  if (CMusic* music = m_Devices.createMusic ? m_Devices.createMusic() : nullptr)
    SetMusicDevice(music);
  if (CSound* sound = m_Devices.createSound ? m_Devices.createSound() : nullptr)
  {
    SetSoundDevice(sound);
  }
  else
  {
    SetSoundDevice(new CNullSound);
    KLOG(LOG_SETUP) << "Failed to initialize sound. Sound card not installed." << std::endl;
  }
  const CSystemSettings& settings = *GetSettings();
  const double master = static_cast<double>(settings.GetMasterVolume()) * 0.01;
  GetSoundDevice()->SetEffectsVolume(static_cast<float>(settings.GetSoundEffectsVolume() * 0.01 * master));
  GetMusicDevice()->SetVolumeFraction(static_cast<float>(settings.GetMusicVolume() * 0.01 * master));
  GetSoundDevice()->UpdateFades(GetTime());
  if (settings.GetMasterVolume() > 0.0f)
  {
    GetMusicDevice()->Play(START_UP_MUSIC);
    GetMusicDevice()->Start();
  }
}

void CTorApplication::ReadSoundDefinitions()
{
  // The path as it is: a mod replaces single wave files, not the list.
  ScriptReader reader(new TextLexer(new VirtualFile("interface/sound.sfx", FileStream::TYPE_TEXT, false), true),
                      ScriptReader::FALLBACK_FILE_NAME, true);
  GetSoundDevice()->ReadSounds(reader);
}

void CTorApplication::CreateChecksum()
{
  const float start = GetTime();
  {
    // Every walk appends: empty the log once.
    VirtualFile empty(CHECKSUM_LOG, FileStream::TYPE_TEXT, true);
  }
  const CDirectorySettings& directories = Directories();
  CVersion& version = m_BuildVersion;
  const size_t count = std::size(CHECKSUM_FOLDERS);
  for (size_t i = 0; i < count; ++i)
  {
    const SChecksumFolder& folder = CHECKSUM_FOLDERS[i];
    const int32_t state = directories.GetModState(folder.kind);
    if (state != MOD_REPLACE)
      version.ChecksumDataTree(Joined(directories.GetBaseFolder(folder.kind), folder.subFolder), folder.extension,
                               folder.recurse);
    const bool lastOfKind = i + 1 == count || CHECKSUM_FOLDERS[i + 1].kind != folder.kind;
    if (lastOfKind && state != MOD_NONE)
      version.ChecksumFolder(directories.GetModFolder(folder.kind), true);
  }
  for (const char* file : CHECKSUM_MAP_FILES)
    version.AddFileChecksum(directories.ResolvePath(DATA_MAP, file));
  version.AddFileChecksum(m_Devices.executable);
  KLOG(LOG_SETUP) << "Creating checksum for all files took " << GetTime() - start << " seconds." << std::endl;
  KLOG(LOG_SETUP) << "Checksum is " << version.ToString() << "    " << version.GetData() << std::endl;
  KLOG(LOG_SETUP) << "Testversion 4(settings)" << std::endl;
  ScriptWriter log(new VirtualFile(CHECKSUM_LOG, FileStream::TYPE_TEXT, true, "+"), true);
  log.Write(version.ToString());
}
