#include "application/startup.h"

#include "app/systemsettings.h"
#include "application/localisation.h"
#include "application/logfiles.h"
#include "config/directorysettings.h"
#include "core/codepage.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "system/systeminterface.h"
#include "text/localisedtext.h"

#include <cstring>

namespace
{
constexpr const char* MOD_OPTION = "-mod";

uint64_t MemoryInUseKilobytes(SystemInterface* system) { return system->GetMemoryInUse() / 1024; }

bool LoadTexts(SystemInterface* system, const CDirectorySettings& directories, int32_t language)
{
  const uint64_t before = MemoryInUseKilobytes(system);
  KLOG(LOG_SETUP) << "Used RAM before Text.csv [" << before << " KB]" << std::endl;
  if (!LoadLocalisation(directories, language))
    return false;
  const uint64_t after = MemoryInUseKilobytes(system);
  KLOG(LOG_SETUP) << "text.csv takes " << (after > before ? after - before : 0) << "KB memory." << std::endl;
  return true;
}
} // namespace

SCommandLine ParseCommandLine(int argc, const char* const* argv)
{
  SCommandLine line;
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
    else if (argument.rfind(std::string(MOD_OPTION) + " ", 0) == 0)
    {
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

bool StartFileSystem(const char* programPath)
{
  SetUserFolderRoot(USER_FOLDER_ROOT);
  return VirtualFileSystem::StartUp(programPath, USER_FOLDER);
}

std::unique_ptr<CTorApplication> StartGame(const SGameStart& start)
{
  RegisterGameLogCategories();
  OpenLogFiles(start.secondInstance);
  CSystemSettings& settings = *start.settings;
  settings.Load("settings.txt");
  settings.SetModName(start.modName);
  SetDisplayGrammar(STextGrammar{settings.GetGui().GetLanguage(), 0, 0, 0});
  SetLuaRegistration(RegisterDirectorySettingsLua);
  CDirectorySettings* directories = CreateDirectorySettings();
  if (!start.modName.IsEmpty())
    directories->LoadMod(start.modName);
  if (!LoadTexts(start.system, *directories, settings.GetGui().GetLanguage()))
  {
    GetWindowInterface()->ShowMessageBox(LOCALISATION_MISSING_TEXT, LOCALISATION_MISSING_CAPTION);
    return nullptr;
  }
  KLOG(LOG_SETUP) << "Creating application..." << std::endl;
  auto application = std::make_unique<CTorApplication>(start.system, start.settings, start.devices);
  KLOG(LOG_SETUP) << "Init Application..." << std::endl;
  application->Init();
  if (!application->GetStartError().IsEmpty())
  {
    GetWindowInterface()->ShowMessageBox(application->GetStartError(), "Error");
    return nullptr;
  }
  return application;
}

void RunGame(std::unique_ptr<CTorApplication> application)
{
  KLOG(LOG_SETUP) << "Run Application..." << std::endl;
  // The application lasts to the end of the process.
  application.release()->Run();
}
