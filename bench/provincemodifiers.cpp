// Province modifiers: UpdateModifiers of every province of the large generated world (about 10,900
// provinces and 300 countries) as the headless game starts it, every land province with infrastructure,
// manpower, a revolt risk and a timed modifier, every tenth with a radar station. Goal: the whole world
// under 25 ms on one core.
#include "benchgame.h"

#include "../tests/support/scriptio.h"
#include "application/headlessgame.h"
#include "economy/building.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void Read(CProvince& province, const char* members)
{
  auto reader = MakeReader(std::string("province = {\n") + members + "}\n");
  reader->NextToken();
  reader->ReadObject(province);
}

void BM_UpdateModifiersOfEveryProvince(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  CBuilding* infrastructure = buildings->GetBuilding("infrastructure");
  CBuilding* radar = buildings->GetBuilding("radar_station");
  const std::vector<CProvince*>& provinces = game->GetGameState().GetProvinces();
  int32_t land = 0;
  for (CProvince* province : provinces)
  {
    if (province == nullptr || province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand())
      continue;
    ++land;
    province->BuildBuilding(infrastructure, CFixedPoint(3), false);
    if (land % 10 == 0)
      province->BuildBuilding(radar, CFixedPoint(1), false);
    Read(*province, "manpower = 1.500\nrevolt_risk = 2\n");
    province->AddTimedModifier("war_exhaustion", -1);
  }
  for (auto _ : state)
    for (CProvince* province : provinces)
      if (province != nullptr)
        province->UpdateModifiers();
  state.counters["provinces"] = static_cast<double>(provinces.size());
  state.counters["land"] = land;
}
BENCHMARK(BM_UpdateModifiersOfEveryProvince)->Unit(benchmark::kMillisecond);
} // namespace
