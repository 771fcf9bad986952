// The flag atlas on the OpenGL back end (Mesa's software renderer through EGL): a start that loads a valid cache,
// for the sample world's five flags and for 300 generated ones (goal: 30 ms at most), and a rebuild of the 300
// (goal: 1 s at most; it runs once per change of the flag files); and the cache's staleness test of the 300 alone.
#include "benchgl.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "graphics/flagtexturemap.h"
#include "graphics/torgraphics.h"
#include "script/keywords.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
constexpr int GENERATED = 300;
constexpr int FLAG_WIDTH = 93;
constexpr int FLAG_HEIGHT = 64;

// A 32-bit TGA of three vertical bands, origin at the top left, as the sample flags are.
std::string FlagTga(uint32_t seed)
{
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = static_cast<char>(FLAG_WIDTH);
  bytes[14] = static_cast<char>(FLAG_HEIGHT);
  bytes[16] = 32;
  bytes[17] = 0x28;
  const uint32_t bands[3] = {0xFF000000u | (seed * 2654435761u >> 8), 0xFFFFFFFFu,
                             0xFF000000u | (seed * 40503u * 2654435761u >> 8)};
  for (int y = 0; y < FLAG_HEIGHT; ++y)
    for (int x = 0; x < FLAG_WIDTH; ++x)
    {
      const uint32_t colour = bands[x * 3 / FLAG_WIDTH];
      for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((colour >> shift) & 0xFF));
    }
  return bytes;
}

// Tags A00 … of three characters, beginning with a letter.
std::string GeneratedTag(int i)
{
  std::string tag(1, static_cast<char>('A' + i / 100));
  tag += static_cast<char>('0' + i / 10 % 10);
  tag += static_cast<char>('0' + i % 10);
  return tag;
}

// The data folder (the sample world's, or one of generated flags) mounted with a write folder of its own for
// the cache, and the countries in the table; everything undone at the end.
class CFlagsWorld
{
public:
  explicit CFlagsWorld(bool generated)
  {
    BuildKeywordTable();
    VirtualFileSystem::Init(nullptr, nullptr);
    m_Folder = std::filesystem::temp_directory_path() / ("bench_flags_" + std::to_string(getpid()));
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder / "write");
    CCountryDataBase& countries = *CCountryDataBase::GetInstance();
    countries.Clear();
    CDiplomaticOrganisationTable::Get()->Clear();
    CString data(KESTREL_DATA_DIR);
    if (generated)
    {
      std::filesystem::create_directories(m_Folder / "data" / "gfx" / "flags");
      for (int i = 0; i < GENERATED; ++i)
      {
        const std::string tag = GeneratedTag(i);
        std::ofstream(m_Folder / "data" / "gfx" / "flags" / (tag + ".tga"), std::ios::binary)
            << FlagTga(static_cast<uint32_t>(i + 1));
        countries.AddCountry(tag.c_str());
      }
      data = CString((m_Folder / "data").string());
    }
    else
      for (const char* tag : {"WMA", "LKL", "EGT", "DUN", "REB"})
        countries.AddCountry(tag);
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    VirtualFileSystem::SetWriteFolder(CString((m_Folder / "write").string()), true);
  }
  ~CFlagsWorld()
  {
    CCountryDataBase::GetInstance()->Clear();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Folder);
  }
  CFlagsWorld(const CFlagsWorld&) = delete;
  CFlagsWorld& operator=(const CFlagsWorld&) = delete;

  void RemoveCache() const { std::filesystem::remove_all(m_Folder / "write" / "gfx" / "flags"); }

private:
  std::filesystem::path m_Folder;
};

void BM_FlagsStartWithCache(benchmark::State& state)
{
  CFlagsWorld world(state.range(0) != 0);
  if (!UseOpenGLBackEnd(state))
    return;
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(true);
  {
    CTorGraphics graphics(nullptr, &settings);
    CFlagTextureMap first(93, 64);
    first.Load(*CCountryDataBase::GetInstance(), &graphics);
    for (auto _ : state)
    {
      CFlagTextureMap atlas(93, 64);
      atlas.Load(*CCountryDataBase::GetInstance(), &graphics);
      if (atlas.GetTexture() == nullptr)
      {
        state.SkipWithError("the cache did not load");
        break;
      }
    }
    state.counters["flags"] = static_cast<double>(CCountryDataBase::GetInstance()->GetCountryCount() - 1);
  }
}
BENCHMARK(BM_FlagsStartWithCache)->ArgName("generated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FlagsRebuild(benchmark::State& state)
{
  CFlagsWorld world(true);
  if (!UseOpenGLBackEnd(state))
    return;
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(true);
  {
    CTorGraphics graphics(nullptr, &settings);
    for (auto _ : state)
    {
      state.PauseTiming();
      world.RemoveCache();
      state.ResumeTiming();
      CFlagTextureMap atlas(93, 64);
      atlas.Load(*CCountryDataBase::GetInstance(), &graphics);
    }
  }
}
BENCHMARK(BM_FlagsRebuild)->Unit(benchmark::kMillisecond);

// The staleness test alone over a valid cache of 300 flags: one file status per flag and the index read.
void BM_FlagsNeedsRebuild(benchmark::State& state)
{
  CFlagsWorld world(true);
  if (!UseOpenGLBackEnd(state))
    return;
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(true);
  {
    CTorGraphics graphics(nullptr, &settings);
    CFlagTextureMap first(93, 64);
    first.Load(*CCountryDataBase::GetInstance(), &graphics);
    const CFlagTextureMap atlas(93, 64);
    for (auto _ : state)
      if (atlas.NeedsRebuild())
      {
        state.SkipWithError("the cache is stale");
        break;
      }
  }
}
BENCHMARK(BM_FlagsNeedsRebuild)->Unit(benchmark::kMillisecond);
} // namespace
