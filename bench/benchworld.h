// The large world of the map benchmarks, mounted as the game mounts its data: the data folder searched
// after a write folder of its own, the directory settings, the names and a running engine clock.
// KESTREL_BENCH_WORLD may name a data folder holding the world; otherwise it is generated once into a
// temporary folder that is removed at the end of the program.
#pragma once

#include "application/localisation.h"
#include "config/directorysettings.h"
#include "core/string.h"
#include "files/virtualfilesystem.h"
#include "posix/largepages.h"
#include "posix/monotoniccounter.h"
#include "posix/systemlayer.h"
#include "state/gamestate.h"
#include "system/bulkheap.h"
#include "system/systeminterface.h"
#include "worldgen.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// The benchmarks run as the game does, with the heap on large pages (the program starts itself again first
// where that needs it) and in its bulk mode while a world is loaded.
inline const bool g_BenchOnLargePages = (StartOnLargePages(), SetBulkHeapSwitch(&SwitchHeapForBulkWork), true);

// About 10,900 provinces.
constexpr int BENCH_WORLD_SCALE = 29;

// The seed of the game and of the computer players unless a benchmark names another: every run plays the
// same game, so that the figures of two runs compare the same work.
constexpr int32_t BENCH_GAME_SEED = 1;

// Every game state the program makes from here on seeds its computer players' generator with the seed.
inline void FixBenchAISeed(int32_t seed)
{
  CGameState::SetAISeedSource([seed] { return seed; });
}

struct SBenchWorld
{
  std::string folder;
  std::filesystem::path temporary;

  SBenchWorld()
  {
    namespace fs = std::filesystem;
    temporary = fs::temp_directory_path() / ("kestrel_bench_world_" + std::to_string(getpid()));
    fs::create_directories(temporary / "user");
    if (const char* given = std::getenv("KESTREL_BENCH_WORLD"))
      folder = given;
    else
    {
      folder = (temporary / "data").string();
      WriteWorld(folder, BENCH_WORLD_SCALE);
    }
    FixBenchAISeed(BENCH_GAME_SEED);
    SetSystem(new SystemLayer(GetMonotonicCounter(), nullptr, nullptr));
    VirtualFileSystem::Init(nullptr, nullptr);
    const CString data(folder.c_str());
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    VirtualFileSystem::SetWriteFolder(CString((temporary / "user").string().c_str()), true);
    CDirectorySettings* settings = CreateDirectorySettings();
    if (!LoadLocalisation(*settings, 1))
      std::fprintf(stderr, "No localisation in %s\n", folder.c_str());
  }

  ~SBenchWorld()
  {
    DestroyDirectorySettings();
    VirtualFileSystem::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(temporary, error);
  }
};

inline const SBenchWorld& GetBenchWorld()
{
  static const SBenchWorld world;
  return world;
}

// The file system mounts one world alone, the sample world of data/ or the large world (generated on its
// first use), with the large world's write folder and the world's own texts.
inline void MountBenchWorld(bool large)
{
  const SBenchWorld& bench = GetBenchWorld();
  const CString folder = large ? CString(bench.folder.c_str()) : CString(KESTREL_DATA_DIR);
  VirtualFileSystem::Shutdown();
  VirtualFileSystem::Init(nullptr, nullptr);
  VirtualFileSystem::SetSearchPath(&folder, 1, nullptr, false, false);
  VirtualFileSystem::SetWriteFolder(CString((bench.temporary / "user").string().c_str()), true);
  DestroyDirectorySettings();
  LoadLocalisation(*CreateDirectorySettings(), 1);
}

// The world's folder first, then the sample data for the interface, effects and map textures the generated world
// lacks.
inline void MountWorldWithInterface(bool large)
{
  MountBenchWorld(large);
  const CString folders[2] = {large ? CString(GetBenchWorld().folder.c_str()) : CString(KESTREL_DATA_DIR),
                              CString(KESTREL_DATA_DIR)};
  VirtualFileSystem::SetSearchPath(folders, large ? 2 : 1, nullptr, false, false);
}

// As MountBenchWorld (or MountWorldWithInterface), with a folder of the files given (path below the data folder,
// text) searched first, as a world's own files of those names would be read.
inline void MountWorldWithFiles(bool large, bool withInterface,
                                const std::vector<std::pair<std::string, std::string>>& files)
{
  namespace fs = std::filesystem;
  MountBenchWorld(large);
  const fs::path front = GetBenchWorld().temporary / "front";
  fs::remove_all(front);
  for (const auto& [path, text] : files)
  {
    fs::create_directories((front / path).parent_path());
    std::ofstream(front / path, std::ios::binary) << text;
  }
  const CString folders[3] = {CString(front.string().c_str()),
                              large ? CString(GetBenchWorld().folder.c_str()) : CString(KESTREL_DATA_DIR),
                              CString(KESTREL_DATA_DIR)};
  VirtualFileSystem::SetSearchPath(folders, large && withInterface ? 3 : 2, nullptr, false, false);
}
