// The program: kestrel [data directory] [-mod <mod name>]. It runs in the data directory ("data" of the
// working folder unless one is given), so the data's files are found beside the per-user folder, which
// takes every file the program writes.
#include "app/asserthooks.h"
#include "app/exiting.h"
#include "app/windowinterface.h"
#include "application/intromovies.h"
#include "application/startup.h"
#include "config/settings.h"
#include "core/codepage.h"
#include "core/crashlog.h"
#include "core/exception.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "gfx/trigtables.h"
#include "gl/gldirect3d.h"
#include "gl/sdlglplatform.h"
#include "net/largefile.h"
#include "posix/childprocess.h"
#include "posix/crashlog.h"
#include "posix/instancelock.h"
#include "posix/largepages.h"
#include "posix/monotoniccounter.h"
#include "posix/socketlayer.h"
#include "posix/systemlayer.h"
#include "scene/graphics.h"
#include "screens/encyclopedia/encyclopedia.h"
#include "sdl/sdlassertdialog.h"
#include "sdl/sdlinput.h"
#include "sdl/sdlmusic.h"
#include "sdl/sdlsound.h"
#include "sdl/sdlwindow.h"
#include "sound/tordirectsound.h"
#include "system/bulkheap.h"
#include "system/sockets.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr const char* ERROR_CAPTION = "Error";
// Set to anything, it installs the crash log: a fatal fault then leaves logs/exceptions.log and a crash folder
// in the per-user folder. Off by default, as the game installs nothing of its own accord.
constexpr const char* CRASH_LOG_VARIABLE = "KESTREL_CRASH_LOG";

// Held to the end of the process.
std::unique_ptr<CInstanceLock> s_InstanceLock;

CSound* CreateSoundDevice()
{
  auto sound = std::make_unique<TTorDirectSound<CSdlSound>>();
  return sound->HasOutput() ? sound.release() : nullptr;
}

CMusic* CreateMusicDevice() { return new CSdlMusic; }

CString ExecutableName()
{
  const CString path = GetSystem()->GetExecutablePath();
  const int slash = path.ReverseFind('/');
  return slash >= 0 ? path.Mid(slash + 1, path.GetLength()) : path;
}

// An exception that nothing on its way caught (the start catches its own, once the logs are open): the
// system object and the windows went with the unwinding, so the box is all there is.
int EndOnException(const std::string& text)
{
  ShowSdlErrorBox(text.c_str(), ERROR_CAPTION);
  return EXIT_START_FAILED;
}

// The graphics' ways to the windows: the detection's probe window, cursor, box and end; the device window's
// moves.
void InstallGraphicsHooks()
{
  SAdapterDetectionHooks& detection = GetAdapterDetectionHooks();
  detection.createProbeWindow = CreateSdlProbeWindow;
  detection.destroyProbeWindow = DestroySdlProbeWindow;
  detection.showCursor = [](bool show) { GetWindowInterface()->ShowCursor(show); };
  detection.showMessageBox = [](const CString& text, const CString& caption)
  { GetWindowInterface()->ShowMessageBox(text, caption); };
  detection.fatalExit = [](int status) { std::_Exit(status); };
  GetGraphicsHooks().moveWindow = MoveSdlWindow;
}

int RunProgram(int argc, char** argv)
{
  const SCommandLine commandLine = ParseCommandLine(argc, argv);
  if (!commandLine.error.IsEmpty())
  {
    std::cerr << Cp1252ToUtf8(commandLine.error.GetStdString()) << "\n" << USAGE_TEXT << std::endl;
    return EXIT_START_FAILED;
  }
  std::error_code error;
  std::filesystem::current_path(commandLine.dataDirectory, error);
  if (error)
  {
    const CString text = "Cannot open the data directory \"" + Utf8ToCp1252(commandLine.dataDirectory) + "\": " +
                         Utf8ToCp1252(error.message());
    ShowSdlErrorBox(text, ERROR_CAPTION);
    return EXIT_START_FAILED;
  }
  if (!StartFileSystem(argc > 0 ? argv[0] : nullptr))
  {
    ShowSdlErrorBox("The file system could not start: the per-user folder cannot be created.", ERROR_CAPTION);
    return EXIT_START_FAILED;
  }
  VirtualFileSystem::SetErrorBox(ShowSdlErrorBox);
  if (std::getenv(CRASH_LOG_VARIABLE) != nullptr)
  {
    SCrashLogHooks crashLog;
    crashLog.platform = GetPosixCrashLog();
    crashLog.writeFolder = VirtualFileSystem::GetWriteFolder().GetStdString();
    crashLog.isExiting = IsExiting;
    SetCrashLogHooks(crashLog);
    InstallCrashLog(nullptr, APPLICATION_TITLE, CRASH_LOG_PLAIN);
  }
  const char* player = std::getenv(MOVIE_PLAYER_VARIABLE);
  PlayIntroMovies(player != nullptr ? player : "",
                  [](const std::string& program, const std::vector<std::string>& arguments)
                  { RunProgramAndWait(program, arguments); });
  InitTrigTables();

  auto windows = std::make_unique<SdlWindowInterface>();
  if (!windows->IsStarted())
  {
    std::cerr << "The video system could not start: " << windows->GetStartError() << std::endl;
    return EXIT_START_FAILED;
  }
  SetWindowInterface(windows.get());
  InstallGLDirect3D(std::make_shared<CSdlGLPlatform>());
  InstallGraphicsHooks();
  // The desktop's own opener hands an encyclopedia article to the browser; no shell comes between.
  SetAddressOpener([](const CString& address) { RunProgramAndWait("xdg-open", {address.GetStdString()}); });
  InstallSdlAssertDialog();
  InstallAssertHooks();
  auto system = std::make_unique<SystemLayer>(GetMonotonicCounter(), GetSdlKeyState(), GetSdlCursors());
  SetSystem(system.get());
  SetSockets(GetPosixSockets());
  const float startTime = GetTime();
  s_InstanceLock =
      std::make_unique<CInstanceLock>(VirtualFileSystem::GetWriteFolder() + "/" + APPLICATION_TITLE + ".lock");

  SGameStart start;
  start.system = system.get();
  start.settings = GetSettings();
  GetSettings()->SetGamePort(commandLine.port);
  GetSettings()->SetLobbyPort(commandLine.lobbyPort);
  GetSettings()->SetIngamePort(commandLine.ingamePort);
  CTcpLargefileHandler::SetTcpPort(commandLine.streamPort);
  start.devices.createSound = CreateSoundDevice;
  start.devices.createMusic = CreateMusicDevice;
  start.devices.executable = ExecutableName();
  start.modName = commandLine.modName;
  start.secondInstance = !s_InstanceLock->IsFirstInstance();
  start.startTime = startTime;
  std::unique_ptr<CTorApplication> application = StartGame(start);
  if (application == nullptr)
  {
    SetWindowInterface(nullptr);
    return EXIT_START_FAILED;
  }
  // The main loop ends the process: the platform's objects, installed for everyone, last to its end.
  windows.release();
  system.release();
  RunGame(std::move(application));
}
} // namespace

int main(int argc, char** argv)
{
  StartOnLargePages();
  SetBulkHeapSwitch(&SwitchHeapForBulkWork);
  try
  {
    return RunProgram(argc, argv);
  }
  catch (const CException& exception)
  {
    return EndOnException(exception.GetText());
  }
  catch (const std::exception& exception)
  {
    return EndOnException(exception.what());
  }
  catch (...)
  {
    return EndOnException("Unknown error");
  }
}
