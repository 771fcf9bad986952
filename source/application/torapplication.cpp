#include "application/torapplication.h"

#include "animation/animationmanager.h"
#include "app/meshreloads.h"
#include "app/reloadregistry.h"
#include "app/systemsettings.h"
#include "application/databaseloading.h"
#include "application/startup.h"
#include "frontend/frontend.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "config/defines.h"
#include "config/directorysettings.h"
#include "core/exception.h"
#include "core/list.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "events/decision.h"
#include "events/mission.h"
#include "events/eventmanager.h"
#include "files/virtualfilesystem.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/torgui.h"
#include "history/bookmarks.h"
#include "history/historydatabase.h"
#include "log/logcategories.h"
#include "map/convoyshipcount.h"
#include "map/map.h"
#include "net/session.h"
#include "economy/economygoods.h"
#include "politics/ideology.h"
#include "gui/piecharttype.h"
#include "scene/animationassetlist.h"
#include "scene/objecttypegenerator.h"
#include "script/lexer.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "application/gamereset.h"
#include "system/clock.h"
#include "system/mouse.h"
#include "system/systeminterface.h"
#include "text/localisedtext.h"
#include "types/graphicalculturetype.h"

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

// Which folder an entry of the checksum walk takes, and whether it walks a folder or names one file.
enum EChecksumPart : uint8_t
{
  GAME_FOLDER, // a walk of the game's folder of the kind, runs unless the mod replaces the kind
  MOD_FOLDER,  // a walk of the mod's folder of the kind, runs when the mod touches the kind
  GAME_FILE,
  MOD_FILE,
};

constexpr const char* CACHE_STAMP = "cache/time";

struct SChecksumEntry
{
  int32_t kind;
  EChecksumPart part;
  // Below the kind's folder (empty for the folder itself), or the file's name.
  const char* path;
  // Null: every file.
  const char* extension;
  bool recurse;
};

// The data that decides a game's course, kind by kind, each kind's game entries before its mod's. A mod's
// folders are walked whole, so its sub-folders that also have entries of their own count twice.
constexpr SChecksumEntry CHECKSUM_ENTRIES[] = {
    {DATA_COMMON, GAME_FOLDER, "", ".txt", false},
    {DATA_COMMON, GAME_FOLDER, "countries", ".txt", false},
    {DATA_COMMON, MOD_FOLDER, "", nullptr, true},
    {DATA_COMMON, MOD_FOLDER, "countries", nullptr, true},
    {DATA_EVENTS, GAME_FOLDER, "", ".txt", false},
    {DATA_EVENTS, MOD_FOLDER, "", nullptr, true},
    {DATA_MISSIONS, GAME_FOLDER, "", ".txt", false},
    {DATA_MISSIONS, MOD_FOLDER, "", nullptr, true},
    {DATA_UNITS, GAME_FOLDER, "", ".txt", false},
    {DATA_UNITS, GAME_FOLDER, "models", ".txt", false},
    {DATA_UNITS, MOD_FOLDER, "", nullptr, true},
    {DATA_UNITS, MOD_FOLDER, "models", nullptr, true},
    {DATA_SCRIPT, GAME_FOLDER, "", ".lua", false},
    {DATA_SCRIPT, GAME_FOLDER, "country", ".lua", false},
    {DATA_SCRIPT, MOD_FOLDER, "", nullptr, true},
    {DATA_SCRIPT, MOD_FOLDER, "country", nullptr, true},
    {DATA_TECHNOLOGIES, GAME_FOLDER, "", ".txt", false},
    {DATA_TECHNOLOGIES, MOD_FOLDER, "", nullptr, true},
    {DATA_DECISIONS, GAME_FOLDER, "", ".txt", false},
    {DATA_DECISIONS, MOD_FOLDER, "", nullptr, true},
    {DATA_HISTORY, GAME_FOLDER, "countries", ".txt", false},
    {DATA_HISTORY, GAME_FOLDER, "diplomacy", ".txt", false},
    {DATA_HISTORY, GAME_FOLDER, "provinces", ".txt", true},
    {DATA_HISTORY, GAME_FOLDER, "wars", ".txt", false},
    {DATA_HISTORY, GAME_FOLDER, "leaders", ".txt", false},
    {DATA_HISTORY, GAME_FOLDER, "units", ".txt", false},
    {DATA_HISTORY, MOD_FOLDER, "countries", nullptr, true},
    {DATA_HISTORY, MOD_FOLDER, "diplomacy", nullptr, true},
    {DATA_HISTORY, MOD_FOLDER, "provinces", ".txt", true},
    {DATA_HISTORY, MOD_FOLDER, "wars", nullptr, true},
    {DATA_HISTORY, MOD_FOLDER, "leaders", nullptr, true},
    {DATA_HISTORY, MOD_FOLDER, "units", nullptr, true},
    // The caches as the file system finds them: the per-user folder's before the data directory's.
    {DATA_MAP, GAME_FILE, "default.map", nullptr, false},
    {DATA_MAP, GAME_FILE, CACHE_STAMP, nullptr, false},
    {DATA_MAP, GAME_FILE, "cache/adjacencies.bin", nullptr, false},
    {DATA_MAP, MOD_FILE, "default.map", nullptr, false},
    {DATA_MAP, MOD_FILE, CACHE_STAMP, nullptr, false},
    {DATA_MAP, MOD_FILE, "cache/adjacencies.bin", nullptr, false},
};

// The volumes last handed to the devices in this process; -1 before the first.
float s_LastEffectsVolume = -1.0f;
float s_LastMusicVolume = -1.0f;

constexpr const char* GRAPHICAL_CULTURE_FILE = "graphicalculturetype.txt";
constexpr const char* BOOKMARK_FILE = "bookmarks.txt";
constexpr const char* ANIMATION_FOLDER = "gfx/dbg";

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

CTorApplication* GetTorApplication() { return dynamic_cast<CTorApplication*>(GetApplication()); }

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
  m_Session = MakeIdleSession();
  m_MemorySystem = system != nullptr ? system : GetSystem();
  m_Clock.reset(m_MemorySystem->CreateClock());
  if (m_Clock != nullptr)
    m_Clock->Start();
  m_DefinesReloader = std::make_unique<CDefinesReloader>([this]
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    const int32_t kind = m_Session != nullptr ? m_Session->GetKind() : SESSION_KIND_LOCAL;
    return kind == SESSION_KIND_HOST || kind == SESSION_KIND_CLIENT || (state != nullptr && state->IsMultiplayer());
  });
  ReloadRegistry::Add(DEFINES_RELOAD_NAME, m_DefinesReloader.get());
}

CTorApplication::~CTorApplication()
{
  // The screen controllers hold windows of the GUI and views of the graphics: they go first.
  DestroyIdlers();
  // The map layer holds objects of the graphics and reads the map: it goes before either.
  CTorIdler::SetGraphicalMap(nullptr);
  m_GraphicalMap.reset();
  DestroyGui();
  ReloadRegistry::Remove(DEFINES_RELOAD_NAME, m_DefinesReloader.get());
  m_DefinesReloader.reset();
  m_Clock.reset();
  m_Session.reset();
  // Without a game state no province lies in an area, and no country has one. The game's units, which the
  // registry alone holds, go while the provinces they stand in are still there.
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
  {
    // The history's wars leave their pairs at peace before the countries are reset.
    GetHistoryDatabase()->Clear();
    state->Reset();
    ClearOwnerAreas();
  }
  DeleteBookmarkList();
  ClearMusicDevice();
  ClearSoundDevice();
  // The events and the databases the loading filled.
  CEventManager::DestroyInstance();
  CDecisionTable::Get().Clear();
  CMissionTable::Release();
  CIdeologyDataBase::DestroyInstance();
  CEconomyGoodsTemplateDataBase::DestroyInstance();
  DestroyGameDatabases();
  CCurrentGameState::DestroyInstance();
  // The countries pointed at them.
  DestroyGraphicalCultureTypes();
  // After everything that could hold an animation state.
  DestroyAnimationManager(m_AnimationManager);
  ReleaseObjectTypeGenerator();
}

void CTorApplication::DestroyGui()
{
  // The screen controllers hold windows of the GUI.
  DestroyIdlers();
  m_Gui.reset();
}

void CTorApplication::ShowLoadingScreen(const char* key, bool advance) const
{
  if (CTorGraphics* graphics = GetTorGraphics())
    graphics->ShowLoadingScreen(GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()), true, advance);
}

void CTorApplication::InitGraphicalMap()
{
  KLOG(LOG_KERNEL_RELEASE) << "initialise map" << std::endl;
  CTorGraphics* graphics = GetTorGraphics();
  CMap* map = GetMap();
  if (m_GraphicalMap != nullptr || graphics == nullptr || map == nullptr)
    return;
  m_GraphicalMap = std::make_unique<CTorGraphicalMap>(graphics, map);
  CTorIdler::SetGraphicalMap(m_GraphicalMap.get());
  LogTiming("Initialising Graphical Map ");
  map->ReleaseBitmaps();
  LogTiming("Cleaning up after Graphical Map ");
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
  const CDirectorySettings& directories = Directories();
  const CString cultureFile = directories.ResolvePath(DATA_COMMON, GRAPHICAL_CULTURE_FILE);
  const CString bookmarkFile = directories.ResolvePath(DATA_COMMON, BOOKMARK_FILE);

  KLOG(LOG_KERNEL_RELEASE) << "Initialise Defines" << std::endl;
  LoadDefines();
  m_Stamp = ClockSeconds();
  KLOG(LOG_KERNEL_RELEASE) << "App Init" << std::endl;
  InitDevices();
  LoadCursors();
  LogMemory("Used RAM before sound&music [");
  StartSound();
  LogTiming("Initiliasing Music & Sound");
  LogMemory("Used RAM after sound init [");

  KLOG(LOG_KERNEL_RELEASE) << "Initialise Graphics..." << std::endl;
  CreateTorGraphics(GetWindow(), GetGraphicsSettings());
  KLOG(LOG_KERNEL_RELEASE) << "Graphics Done" << std::endl;
  // The GUI's own graphics types, before the description files name them.
  if (g_Graphics != nullptr)
    RegisterPieChartType(*g_Graphics);
  // The types of the description files find their clips by name when they are read.
  LoadAnimations();
  {
    ScriptReader cultures(new TextLexer(cultureFile), ScriptReader::FALLBACK_FILE_NAME, true);
    LoadGraphicalCultures(GetGraphicalCultureTypes(), cultures);
  }
  LogMemory("Used RAM CTorGraphics construction [");
  for (const CString& path : ListInterfaceFiles(".gfx"))
  {
    // A fault in one file is reported by its reader; the others are read all the same. Without a device
    // (no graphics back end) the files are still checked.
    if (g_Graphics == nullptr)
    {
      ReadAndDrop(path);
      continue;
    }
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    g_Graphics->ReadFile(reader);
  }
  LogTiming("Loading .gfx files ");
  ShowLoadingScreen("LOADING_MAP_SPRITES", true);
  LogMemory("Used RAM after .gfx files [");
  if (g_Graphics != nullptr)
  {
    g_Graphics->LoadAllObjectTypes();
    m_MeshReloads = std::make_unique<CMeshTypeReloads>(*g_Graphics);
  }
  LogTiming("Initialise Graphics1");
  if (CTorGraphics* graphics = GetTorGraphics())
    graphics->InitSharedMapEffects();
  LogTiming("Initialise Graphics2");
  LogMemory("Used RAM after InitGraphics [");
  // Without a device the types are read all the same, so that faults in the files are reported.
  ShowLoadingScreen("LOADING_GUI_DEF", false);
  m_Gui.reset();
  m_Gui = std::make_unique<CTorGui>(g_Graphics);
  for (const CString& path : ListInterfaceFiles(".gui"))
  {
    KLOG(LOG_SETUP) << "Loading GUI Definition File: " << path << std::endl;
    m_Gui->ReadLayoutFile(path);
  }
  LogMemory("Used RAM after GUI loaded [");
  m_Gui->ResolveAllTypes();
  LogTiming("Loading GUI ");
  LogMemory("Used RAM after GUI inited [");

  LoadDatabases();
  LogTiming("****> databases was total of ");
  ShowLoadingScreen("LOAD_EVENTS", false);
  LoadEvents();
  LogTiming("Loading Events ");
  ShowLoadingScreen("LOADING_SOUNDS", false);
  LoadSoundEffects();
  LogTiming("Loading Soundeffects ");
  if (CTorGraphics* graphics = GetTorGraphics())
    graphics->LoadFlags();
  LogTiming("Loading Flags ");
  SetUpWorld();
  LogTiming("history execute ");
  SetIdler(new CFrontEnd(GetTorGraphics(), m_Gui.get(), this,
                         {[this] { InitGraphicalMap(); }, [this] { return GetSession(); },
                          [this](CSession* session) { SetSession(session); }, [this] { return GetSecondSession(); },
                          [] { ResetGameToStartDate(true); }, [this](CSession* session) { SetSecondSession(session); },
                          [] { ResetGameToStartDate(false); }}));
  LogTiming("Idler Initialised ");
  CreateChecksum();
  {
    ScriptReader reader(new TextLexer(bookmarkFile), ScriptReader::FALLBACK_FILE_NAME, true);
    ReadBookmarkFile(GetBookmarkList(), reader);
  }
  CConvoyShipCount::GetInstance()->ResetFromDefines();
}

void CTorApplication::LoadDatabases()
{
  SDatabaseLoadHooks hooks;
  hooks.clock = [this] { return ClockSeconds(); };
  hooks.memory = [this] { return MemoryKilobytes(); };
  hooks.loadingScreen = [this](const char* key) { ShowLoadingScreen(key, false); };
  try
  {
    LoadGameDatabases(hooks);
  }
  catch (const CFileException& exception)
  {
    const CString text = "File exception:\n" + CString(exception.GetText());
    KLOG(LOG_ERROR) << text << std::endl;
    ShowStartErrorBox(text, "File exception!");
    throw;
  }
  catch (...)
  {
    const CString text = "Unknown error while loading files!\n";
    KLOG(LOG_ERROR) << text << std::endl;
    ShowStartErrorBox(text, "Unknown exception!");
    throw;
  }
}

void CTorApplication::LoadAnimations()
{
  if (m_AnimationManager == nullptr)
  {
    m_AnimationManager = CreateAnimationManager();
    SetAnimationManager(m_AnimationManager);
  }
  if (g_Graphics == nullptr)
    return;
  CArray<CString> names;
  VirtualFileSystem::EnumerateFiles(ANIMATION_FOLDER, names, ".asset");
  for (const CString& name : names)
  {
    CAnimationAssetList list(&g_Graphics->GetAnimationHandler());
    ScriptReader reader(new TextLexer(CString(ANIMATION_FOLDER) + "/" + name), ScriptReader::FALLBACK_FILE_NAME,
                        true);
    list.ReadFile(reader);
  }
}

void CTorApplication::LoadEvents()
{
  // Before the events, whose mission conditions name them.
  CMissionTable::Get().LoadMissions();
  CEventManager::GetInstance()->LoadEvents();
  CDecisionTable::Get().Load();
}

void CTorApplication::SetUpWorld()
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  if (const CDefines* defines = GetDefines())
    state.SetCurrentDate(defines->GetStartDate());
  state.ReadGamePlaySettings();
  HistoryDatabase& history = *GetHistoryDatabase();
  history.ExecuteToStartDate(state.GetCurrentDate());
}

CArray<CString> CTorApplication::ListInterfaceFiles(const char* suffix) const
{
  CArray<CString> paths;
  Directories().EnumerateFiles(DATA_INTERFACE, "", paths, suffix);
  return paths;
}

void CTorApplication::ReadAndDrop(const CString& path)
{
  ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
  ReadFileMembers(reader, [](ScriptReader&, const ScriptToken&) {});
}

double CTorApplication::ClockSeconds() const { return m_Clock != nullptr ? m_Clock->GetTime() : 0.0; }

uint64_t CTorApplication::MemoryKilobytes() const
{
  return m_MemorySystem != nullptr ? m_MemorySystem->GetMemoryInUse() / 1024 : 0;
}

void CTorApplication::LogTiming(const char* text)
{
  const double now = ClockSeconds();
  KLOG(LOG_TIMING) << text << "<" << now - m_Stamp << ">" << std::endl;
  m_Stamp = now;
}

void CTorApplication::LogMemory(const char* text) const
{
  KLOG(LOG_MEMORY) << text << MemoryKilobytes() << " KB]" << std::endl;
}

void CTorApplication::LoadCursors()
{
  CList<CString> files;
  for (const char* file : CURSOR_FILES)
    files.Append(Directories().ResolvePath(DATA_GFX, file));
  GetMouse()->LoadCursors(files);
  GetMouse()->SetCursor(BUSY_CURSOR);
  // Twice: once for the count the window's creation took away.
  GetWindowInterface()->ShowCursor(true);
  GetWindowInterface()->ShowCursor(true);
  KLOG(LOG_KERNEL_RELEASE) << "Cursors Defines" << std::endl;
}

void CTorApplication::StartSound()
{
  KLOG(LOG_KERNEL_RELEASE) << "Sound..." << std::endl;
  const CSystemSettings& settings = *GetSettings();
  if (settings.GetMasterVolume() < 0.0f)
  {
    KLOG(LOG_SETUP) << "Sound disabled (mastervolume is set to a negative value in settings.txt)." << std::endl;
    m_SoundDisabled = true;
    SetMusicDevice(new CNullMusic);
    SetSoundDevice(new CNullSound);
  }
  else
  {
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
  }
  const double master = static_cast<double>(settings.GetMasterVolume()) * 0.01;
  const float effects = static_cast<float>(settings.GetSoundEffectsVolume() * 0.01 * master);
  const float music = static_cast<float>(settings.GetMusicVolume() * 0.01 * master);
  // Only what differs from the volumes last handed over in this process.
  if (effects != s_LastEffectsVolume)
    GetSoundDevice()->SetEffectsVolume(effects);
  if (music != s_LastMusicVolume)
    GetMusicDevice()->SetVolumeFraction(music);
  s_LastEffectsVolume = effects;
  s_LastMusicVolume = music;
  GetSoundDevice()->UpdateFades(GetTime());
  if (settings.GetMasterVolume() > 0.0f)
  {
    GetMusicDevice()->Play(START_UP_MUSIC);
    GetMusicDevice()->Start();
  }
}

void CTorApplication::LoadSoundEffects()
{
  // The path as it is: a mod replaces single wave files, not the list.
  ScriptReader reader(new TextLexer(new VirtualFile("interface/sound.sfx", FileStream::TYPE_TEXT, false), true),
                      ScriptReader::FALLBACK_FILE_NAME, true);
  GetSoundDevice()->ReadSounds(reader);
}

void ResetAppliedVolumes()
{
  s_LastEffectsVolume = -1.0f;
  s_LastMusicVolume = -1.0f;
}

void ChecksumGameData(CVersion& version, const CDirectorySettings& directories, const CString& executable)
{
  for (const SChecksumEntry& entry : CHECKSUM_ENTRIES)
  {
    const int32_t state = directories.GetModState(entry.kind);
    const bool game = entry.part == GAME_FOLDER || entry.part == GAME_FILE;
    if (game ? state == MOD_REPLACE : state == MOD_NONE)
      continue;
    const CString path =
        Joined(game ? directories.GetBaseFolder(entry.kind) : directories.GetModFolder(entry.kind), entry.path);
    // The graphical map writes the cache stamp after this walk on a program's first start: counting it as
    // written lets that start play with the machines that started before.
    if (entry.part == GAME_FILE || entry.part == MOD_FILE)
      version.AddFileChecksum(path, CString(entry.path) == CACHE_STAMP ? CMap::GetCacheVersionChecksum() : 0);
    else
      version.ChecksumDataTree(path, entry.extension, entry.recurse);
  }
  version.AddFileChecksum(executable);
}

void CTorApplication::CreateChecksum()
{
  const float start = GetTime();
  {
    // Every walk appends: empty the log once.
    VirtualFile empty(CHECKSUM_LOG, FileStream::TYPE_TEXT, true);
  }
  ShowLoadingScreen("CREATING_CHKSUM", false);
  CVersion& version = m_BuildVersion;
  ChecksumGameData(version, Directories(), m_Devices.executable);
  KLOG(LOG_TIMING) << "Creating checksum for all files took " << GetTime() - start << " seconds." << std::endl;
  KLOG(LOG_SETUP) << "Checksum is " << version.ToString() << "    " << version.GetData() << std::endl;
  KLOG(LOG_SETUP) << "Testversion 4(settings)" << std::endl;
  ScriptWriter log(new VirtualFile(CHECKSUM_LOG, FileStream::TYPE_TEXT, true, "+"), true);
  log.Write(version.ToString());
}
