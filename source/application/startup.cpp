/*
 * Parses the command line, carries the game from its log files to an initialised application, and
 * runs and finishes it. The start is a fixed chain in which each step uses what earlier ones set
 * up: logs, settings, mod, texts, application, adapter check, Init. Steps fail either by returning
 * null after showing a box or by throwing; StartGame turns the second kind into null as well. A
 * flag shared by the box function and the failure report keeps one failure from being shown twice.
 */
#include "application/startup.h"

#include "app/systemsettings.h"
#include "commands/commandprototypes.h"
#include "application/localisation.h"
#include "application/logfiles.h"
#include "config/directorysettings.h"
#include "core/codepage.h"
#include "core/exception.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "graphics/maptext.h"
#include "graphics/nuclearmark.h"
#include "graphics/torgraphics.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "lua_src/lua_ai.h"
#include "net/session.h"
#include "nuclear/doomsdayclock.h"
#include "province/nuclearlaunch.h"
#include "script/id.h"
#include "system/systeminterface.h"
#include "text/localisedtext.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace
{
// How long a quitting machine waits for its host to take its leave.
constexpr int32_t LEAVE_WAIT_MILLISECONDS = 1000;
constexpr const char* MOD_OPTION = "-mod";
constexpr const char* PORT_OPTION = "-port";
constexpr const char* LOBBY_PORT_OPTION = "-lobbyport";
constexpr const char* INGAME_PORT_OPTION = "-ingameport";
constexpr const char* STREAM_PORT_OPTION = "-streamport";
constexpr const char* ERROR_CAPTION = "Error";

// Whether a box ending this start was shown.
bool s_StartErrorShown = false;

// Whole kilobytes, rounded down: 2047 bytes count as 1.
uint64_t MemoryInUseKilobytes(SystemInterface* system) { return system->GetMemoryInUse() / 1024; }

// Seconds on the engine clock since the time given.
float Since(float time) { return GetTime() - time; }

// The mod of the command line; the settings name it only once it is loaded.
void ApplyMod(const CString& name, CDirectorySettings& directories, CSystemSettings& settings)
{
  if (name.IsEmpty())
    return;
  if (directories.LoadMod(name))
  {
    KLOG(LOG_KERNEL_RELEASE) << "\tMod: " << name << std::endl;
    settings.SetModName(name);
  }
  else
  {
    // A mod that fails to load does not end the start; the settings simply get no mod name.
    KLOG(LOG_KERNEL_RELEASE) << "\tFailed to load mod: " << name << std::endl;
  }
}

// The localised texts with their memory and timing lines; false when there are none.
bool LoadTexts(SystemInterface* system, const CDirectorySettings& directories, int32_t language)
{
  const uint64_t before = MemoryInUseKilobytes(system);
  const float start = GetTime();
  KLOG(LOG_MEMORY) << "Used RAM before Text.csv [" << before << " KB]" << std::endl;
  SLocalisationTimes times;
  if (!LoadLocalisation(directories, language, &times))
    return false;
  KLOG(LOG_TIMING) << "Loading text.csv took " << Since(start) << " seconds..." << std::endl;
  const uint64_t after = MemoryInUseKilobytes(system);
  // The counts are unsigned, so a plain subtraction would wrap to a huge number if memory use fell
  // during the load; 0 is logged then.
  KLOG(LOG_MEMORY) << "text.csv takes " << (after > before ? after - before : 0) << "KB memory." << std::endl;
  KLOG(LOG_TIMING) << "Loading files took " << times.files << std::endl;
  KLOG(LOG_TIMING) << "Loading blob took " << times.blob << std::endl;
  return true;
}

// Too little video memory only warns; without pixel shaders 2.0 the game cannot run.
bool CheckGraphicsAdapter(const CGraphicsSettings& graphics)
{
  WindowInterface* windows = GetWindowInterface();
  const int32_t memory = graphics.GetVideoMemory();
  // Exactly 128 passes without a warning, 127 warns and goes on.
  if (memory < ADVISED_VIDEO_MEMORY)
  {
    KLOG(LOG_KERNEL_RELEASE) << "ERROR, 128MB of video memory is required, you have " << memory << "." << std::endl;
    windows->ShowMessageBox("128MB of video memory is required to run this game!\n However the game will start but "
                            "this may cause instability and reduced graphics preformance.",
                            "Warning");
  }
  if (graphics.GetPixelShaderVersion() < REQUIRED_PIXEL_SHADER_VERSION)
  {
    KLOG(LOG_KERNEL_RELEASE) << "ERROR, this game require PixelShader 2.0 or higher to run." << std::endl;
    ShowStartErrorBox("This game require PixelShader 2.0 or higher to run.", ERROR_CAPTION);
    return false;
  }
  return true;
}

} // namespace

void RegisterGameLua(lua_State* state)
{
  RegisterLuaInterface(state);
  RegisterDoomsdayClockLua(state);
}

namespace
{
std::unique_ptr<CTorApplication> RunStartSteps(const SGameStart& start)
{
  RegisterGameLogCategories();
  // Comes before the first log line of the start, so that the later steps' messages reach the
  // files.
  OpenLogFiles(start.secondInstance);
  IdRegistry::SetIdBase(0, 1);
  RegisterCommandPrototypes();
  CSystemSettings& settings = *start.settings;
  settings.Load("settings.txt");
  // Needs the language, so the settings must be read first.
  SetDisplayGrammar(STextGrammar{settings.GetGui().GetLanguage(), 0, 0, 0});
  SetLuaRegistration(RegisterGameLua);
  CMessageHandler::SetMapTextMaker(ShowMessageMapText);
  SetNuclearMarkMaker(ShowNuclearMarkOnMap);
  SetLuaAIStartScript(GetAutoexecScriptPath);
  CDirectorySettings* directories = CreateDirectorySettings();
  // Before the texts, because the mod decides which localisation tables are listed.
  ApplyMod(start.modName, *directories, settings);
  try
  {
    if (!LoadTexts(start.system, *directories, settings.GetGui().GetLanguage()))
    {
      ShowStartErrorBox(LOCALISATION_MISSING_TEXT, LOCALISATION_MISSING_CAPTION);
      return nullptr;
    }
  }
  catch (const CFileException& exception)
  {
    // Only file exceptions of the text step end here, with their own caption; other kinds go on to
    // StartGame's handlers.
    const CString text = "File exception: " + CString(exception.GetText());
    KLOG(LOG_ERROR) << text << std::endl;
    ShowStartErrorBox(text, "Error!");
    return nullptr;
  }
  KLOG(LOG_KERNEL_RELEASE) << "Creating application..." << std::endl;
  auto application = std::make_unique<CTorApplication>(start.system, start.settings, start.devices);
  // The check comes before Init, so an unfit adapter ends the start before devices, graphics and
  // databases are set up; the application built above is destroyed on return.
  if (!CheckGraphicsAdapter(settings.GetGraphics()))
    return nullptr;
  KLOG(LOG_TIMING) << "\n***>  Total loadtime before app init " << Since(start.startTime) << " seconds.\n";
  KLOG(LOG_KERNEL_RELEASE) << "Init Application..." << std::endl;
  application->Init();
  KLOG(LOG_TIMING) << "\n***>  Total loadtime after app init " << Since(start.startTime) << " seconds.\n";
  return application;
}

// An exception that ends the start: logged, and shown unless its step showed it.
void ReportStartFailure(const CString& text)
{
  KLOG(LOG_ERROR) << "The start failed: " << text << std::endl;
  // A database load that fails shows its own box and throws again, for example; the flag is set by
  // then and only the log line is added.
  if (!s_StartErrorShown)
    ShowStartErrorBox(text, ERROR_CAPTION);
}
} // namespace

// Stops at the first error and returns with the error set; fields read before it keep their
// values. An option given twice keeps the last value.
SCommandLine ParseCommandLine(int argc, const char* const* argv)
{
  SCommandLine line;
  // The directory field starts as "data", so its content cannot tell whether one was given.
  bool haveDirectory = false;
  for (int i = 1; i < argc; ++i)
  {
    const std::string argument = argv[i];
    if (argument == MOD_OPTION)
    {
      if (i + 1 >= argc)
      {
        line.error = "\"-mod\" needs a mod name.";
        return line;
      }
      line.modName = Utf8ToCp1252(argv[++i]);
    }
    else if (argument == PORT_OPTION || argument == LOBBY_PORT_OPTION || argument == INGAME_PORT_OPTION ||
             argument == STREAM_PORT_OPTION)
    {
      // A missing number becomes an empty text, which fails the digit test below and gives the
      // same error as a bad one.
      const char* number = i + 1 < argc ? argv[++i] : "";
      char* end = nullptr;
      errno = 0;
      const long port = std::strtol(number, &end, 10);
      // The first character must be a digit because strtol itself would take " 80" or "+80". The
      // end test refuses "80x", errno catches numbers too large for a long, and the range refuses
      // 0 and 70000.
      if (number[0] < '0' || number[0] > '9' || *end != '\0' || errno != 0 || port < 1 || port > 65535)
      {
        line.error = "\"" + CString(argument.c_str()) + "\" needs a port number from 1 to 65535.";
        return line;
      }
      // One parse serves the four port options; the reference picks the field to fill.
      int32_t& target = argument == PORT_OPTION         ? line.port
                        : argument == LOBBY_PORT_OPTION  ? line.lobbyPort
                        : argument == INGAME_PORT_OPTION ? line.ingamePort
                                                         : line.streamPort;
      target = static_cast<int32_t>(port);
    }
    else if (argument.rfind(std::string(MOD_OPTION) + " ", 0) == 0)
    {
      // Skips the option and one space, 5 characters: "-mod abc" gives "abc". This branch must
      // stand before the next one, which would refuse the word as an unknown option.
      line.modName = Utf8ToCp1252(argument.substr(std::strlen(MOD_OPTION) + 1));
    }
    else if (!argument.empty() && argument[0] == '-')
    {
      line.error = "Unknown option \"" + Utf8ToCp1252(argument) + "\".";
      return line;
    }
    else if (haveDirectory)
    {
      line.error = "Only one data directory can be given.";
      return line;
    }
    else
    {
      line.dataDirectory = argument;
      haveDirectory = true;
    }
  }
  return line;
}

// The root is set first, since the write folder lies under it.
bool StartFileSystem(const char* programPath)
{
  SetUserFolderRoot(USER_FOLDER_ROOT);
  return VirtualFileSystem::StartUp(programPath, USER_FOLDER);
}

std::unique_ptr<CTorApplication> StartGame(const SGameStart& start)
{
  // Cleared for each start, so a box shown by an earlier one cannot silence this one's report.
  s_StartErrorShown = false;
  try
  {
    // A null result passes through without another report: the step that returned it has already
    // shown its box.
    return RunStartSteps(start);
  }
  catch (const CException& exception)
  {
    ReportStartFailure(exception.GetText());
  }
  catch (const std::exception& exception)
  {
    ReportStartFailure(exception.what());
  }
  catch (...)
  {
    ReportStartFailure("Unknown error");
  }
  return nullptr;
}

void ShowStartErrorBox(const CString& text, const CString& caption)
{
  // Set before the box opens, so the failure counts as shown even if showing it throws.
  s_StartErrorShown = true;
  GetWindowInterface()->ShowMessageBox(text, caption);
}

int FinishGame(CTorApplication& application)
{
  // A failed save is caught here so that the peers are still told and the GUI and graphics still
  // taken down.
  try
  {
    application.GetSettings()->Save();
  }
  catch (const CException& exception)
  {
    KLOG(LOG_ERROR) << "The settings could not be saved: " << exception.GetText() << std::endl;
  }
  catch (const std::exception& exception)
  {
    KLOG(LOG_ERROR) << "The settings could not be saved: " << exception.what() << std::endl;
  }
  // The application is never destroyed, nor its sessions: a machine that quits (its window closed, or told to end)
  // says so to its peers, who would otherwise hold its player until their network time-out, half a minute or more.
  for (CSession* session : {application.GetSession(), application.GetSecondSession()})
    if (session != nullptr)
      session->Disconnect(LEAVE_WAIT_MILLISECONDS);
  ClearCommandPrototypes();
  // The GUI was built on the graphics, so it goes first.
  application.DestroyGui();
  DestroyTorGraphics();
  return 0;
}

void RunGame(std::unique_ptr<CTorApplication> application)
{
  KLOG(LOG_KERNEL_RELEASE) << "Run Application..." << std::endl;
  // The application lasts to the end of the process.
  CTorApplication* running = application.release();
  running->RunLoop();
  // Ends the process without unwinding the stack. The status is 0 even when the settings could not
  // be saved.
  std::exit(FinishGame(*running));
}
