// Save game: the body of the game state of the large generated world (about 10,900 provinces and its few
// hundred countries), written into memory and loaded back (reset included), in text and in binary form. The
// land is shared out among the countries, each province with its owner, controller, a core, a building and
// a pool. KESTREL_BENCH_WORLD may name a data folder that holds the world (bench/maploading.cpp).
#include "benchworld.h"

#include "../tests/support/scriptio.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/goodspool.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/id.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
struct SSaveWorld
{
  std::string error;
  std::string text;
  std::string binary;
  int32_t provinces = 0;
  int32_t countries = 0;

  SSaveWorld()
  {
    GetBenchWorld();
    IdRegistry::SetIdBase(0, 1);
    CCountryDataBase& table = *CCountryDataBase::GetInstance();
    table.ReadCountries(*std::make_unique<ScriptReader>(new TextLexer(CString("common/countries.txt")),
                                                        CString(ScriptReader::FALLBACK_FILE_NAME), true));
    const SMapLoadResult result = LoadMap(nullptr);
    if (result.map == nullptr)
    {
      error = result.error.GetBuffer();
      return;
    }
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    state.ReadGamePlaySettings();
    countries = table.GetCountryCount();
    provinces = result.map->GetProvinceCount();
    if (countries < 3)
    {
      error = "the world has no countries";
      return;
    }
    // Every land province to one of the countries before the rebels (the last), in turn.
    const CBuilding* airBase = CBuildingDataBase::GetInstance()->GetAirBaseBuilding();
    int32_t next = 1;
    for (int32_t id = 1; id < provinces; ++id)
    {
      CProvince& province = *state.GetProvince(id);
      // As after the history a game's start reads: a loaded province sets its development index so.
      province.AfterRead();
      if (!province.GetTemplate()->IsLand())
        continue;
      const CCountryTag tag = table.GetCountry(next)->GetCountryTag();
      next = next + 1 < countries - 1 ? next + 1 : 1;
      province.SetOwner(tag);
      province.SetController(tag);
      province.AddCore(tag, false);
      province.GetBuilding(airBase)->SetLevels(CFixedPoint(2), CFixedPoint(1));
      province.GetPool().Set(GOODS_SUPPLIES, CFixedPoint(id % 50));
    }
    text = Write(false);
    binary = Write(true);
  }

  static std::string Write(bool binary)
  {
    MemoryWriter writer(binary);
    writer.Writer().WriteGameState(*CCurrentGameState::GetInstance());
    return writer.Bytes();
  }
};

SSaveWorld& GetSaveWorld()
{
  static SSaveWorld world;
  return world;
}

void BM_WriteSaveBody(benchmark::State& state)
{
  SSaveWorld& world = GetSaveWorld();
  if (!world.error.empty())
  {
    state.SkipWithError(world.error.c_str());
    return;
  }
  const bool binary = state.range(0) != 0;
  size_t bytes = 0;
  for (auto _ : state)
    bytes = SSaveWorld::Write(binary).size();
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["provinces"] = world.provinces;
  state.counters["countries"] = world.countries;
  state.SetLabel(binary ? "binary" : "text");
}
BENCHMARK(BM_WriteSaveBody)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadSaveBody(benchmark::State& state)
{
  SSaveWorld& world = GetSaveWorld();
  if (!world.error.empty())
  {
    state.SkipWithError(world.error.c_str());
    return;
  }
  const bool binary = state.range(0) != 0;
  const std::string& bytes = binary ? world.binary : world.text;
  for (auto _ : state)
  {
    std::unique_ptr<ScriptReader> reader = MakeReader(bytes, binary, "save");
    if (!CCurrentGameState::GetInstance()->LoadSaveGame(*reader))
    {
      state.SkipWithError("the body did not load whole");
      return;
    }
  }
  if (SSaveWorld::Write(binary) != bytes)
    state.SkipWithError("the loaded body writes other bytes");
  state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.SetLabel(binary ? "binary" : "text");
}
BENCHMARK(BM_LoadSaveBody)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
