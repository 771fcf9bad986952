// Save game: the body of the game state of the large generated world (about 10,900 provinces and its few
// hundred countries), written into memory and loaded back (reset included), in text and in binary form, and in
// binary over a running game (its last hour's units listed, as after any hour). The
// land is shared out among the countries, each province with its owner, controller, a core, a building and
// a pool, and about 5,000 units: in every country a theatre over armies of four divisions of two brigades, a
// fleet of two destroyers and a transport at each naval base, and a fighter group at every seventh airfield.
// KESTREL_BENCH_WORLD may name a data folder that holds the world (bench/maploading.cpp). The save menu's list:
// 200 saves of that world in the save folder (links to one written save), listed oldest first and each one's
// date and player read, as opening the menu does (its rows' windows left out).
// The body written as a save file, to the disc through the file system.
#include "benchworld.h"

#include "../tests/support/scriptio.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/goodspool.h"
#include "files/virtualfilesystem.h"
#include "ingame/saving.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "posix/monotoniccounter.h"
#include "posix/systemlayer.h"
#include "province/province.h"
#include "script/id.h"
#include "system/systeminterface.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct SSaveWorld
{
  std::string error;
  std::string text;
  std::string binary;
  int32_t provinces = 0;
  int32_t countries = 0;
  int32_t units = 0;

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
      // A capital of its own, which a loaded game would otherwise choose.
      if (tag.GetCountry()->GetCapitalId() == 0)
        tag.GetCountry()->SetCapitalId(id);
      province.AddCore(tag, false);
      province.GetBuilding(airBase)->SetLevels(CFixedPoint(2), CFixedPoint(1));
      province.GetPool().Set(GOODS_SUPPLIES, CFixedPoint(id % 50));
      if (province.HasPort())
        province.GetBuilding(CBuildingDataBase::GetInstance()->GetNavalBaseBuilding())->SetLevels(CFixedPoint(2),
                                                                                                  CFixedPoint(2));
    }
    GetSubUnitDataBase()->LoadUnitTypes(nullptr);
    PlaceUnits(state, table);
    text = Write(false);
    binary = Write(true);
  }

  // The units of each country stand in its provinces in id order.
  void PlaceUnits(CCurrentGameState& state, CCountryDataBase& table)
  {
    const CSubUnitDataBase& types = *GetSubUnitDataBase();
    const auto add = [&types](CUnit& unit, const char* type)
    {
      if (const CSubUnitDefinition* definition = types.GetSubUnit(type))
      {
        std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(*definition);
        subUnit->RegisterId(NewUnitId());
        // Named as a read regiment would be.
        subUnit->SetName(CString(static_cast<int32_t>(unit.GetSubUnits().size() + 1)) + ". " + unit.GetName());
        unit.AddSubUnit(std::move(subUnit));
      }
    };
    const auto make = [this](CUnit::EKind kind, CCountry& country, CProvince& province)
    {
      CUnit* unit = CreateUnit(kind, country.GetCountryTag()).release();
      unit->RegisterId(NewUnitId());
      unit->SetName(CString("Unit ") + CString(units));
      unit->MoveTo(&province);
      country.AddUnit(unit);
      ++units;
      return unit;
    };
    std::vector<CUnit*> theatres(static_cast<size_t>(countries), nullptr);
    std::vector<CUnit*> armies(static_cast<size_t>(countries), nullptr);
    std::vector<int32_t> divisions(static_cast<size_t>(countries), 0);
    for (int32_t id = 1; id < provinces; ++id)
    {
      CProvince& province = *state.GetProvince(id);
      CCountry* country = province.GetTemplate()->IsLand() ? province.GetOwner().GetCountry() : nullptr;
      if (country == nullptr)
        continue;
      const size_t index = static_cast<size_t>(country->GetCountryTag().GetIndex());
      if (id % 3 == 0)
      {
        if (theatres[index] == nullptr)
          theatres[index] = make(CUnit::KIND_THEATRE, *country, province);
        if (armies[index] == nullptr || divisions[index] == 4)
        {
          armies[index] = make(CUnit::KIND_ARMY, *country, province);
          armies[index]->SetParent(theatres[index]);
          divisions[index] = 0;
        }
        CUnit* division = make(CUnit::KIND_DIVISION, *country, province);
        add(*division, "infantry_brigade");
        add(*division, "infantry_brigade");
        division->SetParent(armies[index]);
        ++divisions[index];
      }
      if (province.HasPort())
      {
        CUnit* fleet = make(CUnit::KIND_NAVY, *country, province);
        add(*fleet, "destroyer");
        add(*fleet, "destroyer");
        add(*fleet, "transport_ship");
        fleet->SetBase(&province.GetNavalBase());
      }
      if (id % 7 == 0)
      {
        CUnit* group = make(CUnit::KIND_AIR, *country, province);
        add(*group, "fighter");
        group->SetBase(&province.GetAirBase());
      }
    }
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
  state.counters["units"] = world.units;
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
  // 2: over a game whose last hour stepped every unit, as a load in the middle of a game finds it.
  const bool running = state.range(0) == 2;
  const std::string& bytes = binary ? world.binary : world.text;
  for (auto _ : state)
  {
    if (running)
    {
      state.PauseTiming();
      CCurrentGameState& game = *CCurrentGameState::GetInstance();
      std::vector<CUnit*>& hourUnits = game.GetHourUnits();
      hourUnits.clear();
      for (const CCountry* country : game.GetCountries())
        for (CUnit* unit : country->GetUnits())
          hourUnits.push_back(unit);
      state.ResumeTiming();
    }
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
  state.SetLabel(running ? "binary, over a running game" : binary ? "binary" : "text");
}
BENCHMARK(BM_LoadSaveBody)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same body as a save file in the save folder, as the game's own saves and autosaves write it: text, through
// the file system to the disc.
void BM_WriteSaveFile(benchmark::State& state)
{
  SSaveWorld& world = GetSaveWorld();
  if (!world.error.empty())
  {
    state.SkipWithError(world.error.c_str());
    return;
  }
  const CString path = GetSavePath("bench_file.vak");
  for (auto _ : state)
    if (!WriteGameToFile(path, nullptr))
    {
      state.SkipWithError("the save file was not written");
      return;
    }
  if (VirtualFileSystem::Exists(path))
    VirtualFileSystem::Delete(path);
  state.SetBytesProcessed(static_cast<int64_t>(world.text.size()) * state.iterations());
  state.counters["bytes"] = static_cast<double>(world.text.size());
}
BENCHMARK(BM_WriteSaveFile)->Unit(benchmark::kMillisecond);

void BM_ListSaveHeads(benchmark::State& state)
{
  SSaveWorld& world = GetSaveWorld();
  if (!world.error.empty())
  {
    state.SkipWithError(world.error.c_str());
    return;
  }
  constexpr int SAVES = 200;
  const std::filesystem::path folder =
      std::filesystem::path(VirtualFileSystem::GetWriteFolder().GetStdString()) / GetSaveFolder().GetStdString();
  std::filesystem::create_directories(folder);
  const std::filesystem::path first = folder / "save_000.vak";
  std::ofstream(first, std::ios::binary) << world.text;
  for (int index = 1; index < SAVES; ++index)
  {
    const std::filesystem::path link = folder / ("save_" + std::to_string(1000 + index).substr(1) + ".vak");
    std::filesystem::remove(link);
    std::filesystem::create_hard_link(first, link);
  }
  SystemLayer system(GetMonotonicCounter(), nullptr, nullptr);
  SetSystem(&system);
  const CString listed(folder.string().c_str());
  int64_t read = 0;
  for (auto _ : state)
    for (const CString& file : system.ListFiles(listed, "vak", true))
    {
      const CString path = GetSavePath(file);
      MakeFileWritable(path);
      SSaveHead head;
      read += ReadSaveHead(path, head) && !head.tag.IsEmpty() ? 1 : 0;
    }
  SetSystem(nullptr);
  std::filesystem::remove_all(folder);
  if (read != static_cast<int64_t>(SAVES) * state.iterations())
    state.SkipWithError("a save's head did not read");
  state.counters["saves"] = SAVES;
  state.counters["save bytes"] = static_cast<double>(world.text.size());
}
BENCHMARK(BM_ListSaveHeads)->Unit(benchmark::kMillisecond);
} // namespace
