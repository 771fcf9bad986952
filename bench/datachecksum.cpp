// The data checksum of the sample world: every file of the kinds that decide a game read and summed, and its
// line appended to the checksum log; the program file is this benchmark's, which holds the whole game as the
// game's does. Goal: under 200 ms.
#include "application/torapplication.h"
#include "config/directorysettings.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "posix/monotoniccounter.h"
#include "posix/systemlayer.h"
#include "script/version.h"
#include "system/systeminterface.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace
{
void BM_DataChecksum(benchmark::State& state)
{
  namespace fs = std::filesystem;
  const fs::path user = fs::temp_directory_path() / ("kestrel_bench_checksum_" + std::to_string(getpid()));
  fs::create_directories(user);
  SetSystem(new SystemLayer(GetMonotonicCounter(), nullptr, nullptr));
  VirtualFileSystem::Init(nullptr, nullptr);
  const CString data(KESTREL_DATA_DIR);
  VirtualFileSystem::SetSearchPath(&data, 1, nullptr, true, false);
  VirtualFileSystem::SetWriteFolder(CString(user.string().c_str()), true);
  CreateDirectorySettings();
  const CString program(std::filesystem::read_symlink("/proc/self/exe").filename().string().c_str());
  SetLogWriter(new NullLogWriter);
  for (auto _ : state)
  {
    {
      VirtualFile empty(CHECKSUM_LOG, FileStream::TYPE_TEXT, true);
    }
    CVersion version("bench");
    ChecksumGameData(version, *GetDirectorySettings(), program);
    benchmark::DoNotOptimize(version.GetData());
  }
  DestroyDirectorySettings();
  VirtualFileSystem::Shutdown();
  fs::remove_all(user);
}
BENCHMARK(BM_DataChecksum)->Unit(benchmark::kMillisecond);
} // namespace
