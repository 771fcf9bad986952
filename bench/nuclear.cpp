// A strike plan of 200 warheads from 20 silos against 200 candidate provinces, each planned launch with its damage
// estimate, on the sample world (argument 0) and on the large generated world (argument 1).
#include "benchgame.h"

#include "application/headlessgame.h"
#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "map/provincetemplate.h"
#include "nuclear/nuclearforces.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// Arms the shooter's silos and gathers the targets once, then times the planning alone with the
// same inputs on each pass.
void BM_AllocateStrikes(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  const CSubUnitDefinition* icbm = GetSubUnitDataBase()->GetSubUnit(CString("icbm_complex"));
  const CEconomyBuildingTemplate* siloType = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("silo");
  // The country with the most provinces fires; the first 200 land provinces of the others are the candidates.
  CCountry* shooter = nullptr;
  // The strict comparison keeps the earlier country on a tie: with 50, 80 and 80 provinces the
  // second one is chosen. Without a real country the shooter stays null and is caught below.
  for (CCountry* country : gameState.GetCountries())
    if (country != nullptr && country->GetCountryTag().IsReal() &&
        (shooter == nullptr || country->GetOwnedProvinces().GetSize() > shooter->GetOwnedProvinces().GetSize()))
      shooter = country;
  if (icbm == nullptr || siloType == nullptr || shooter == nullptr)
  {
    state.SkipWithError("no nuclear type, silo or country");
    return;
  }
  int32_t silos = 0;
  // Twenty silos with 10 warheads each make the 200. A shooter with only 12 land provinces would
  // get 12 silos and 120 warheads.
  for (const int32_t id : shooter->GetOwnedProvinces())
  {
    CProvince* province = gameState.GetProvince(id);
    if (silos == 20 || province == nullptr || !province->GetTemplate()->IsLand())
      continue;
    CProvinceEconomy& economy = province->GetProvinceEconomy();
    // The building has to be constructed first, as the lines below reach it through
    // GetSpecialBuilding. The cast is needed because the template pointer is held as const here.
    economy.ConstructSpecialBuilding(const_cast<CEconomyBuildingTemplate*>(siloType));
    std::unique_ptr<CSubUnit> missile = CreateSubUnit(*icbm);
    // The id is registered before the move, after which the local pointer is null.
    missile->RegisterId(NewUnitId());
    economy.GetSpecialBuilding()->SetSubUnit(std::move(missile));
    economy.GetSpecialBuilding()->SetAmmo(10);
    economy.GetSpecialBuilding()->SetCountry(shooter->GetCountryTag());
    shooter->AddSiloProvince(id);
    ++silos;
  }
  // Taken in the order of the province list and capped at 200. A world with fewer matching
  // provinces gives a shorter list, which the candidates counter shows.
  std::vector<int32_t> candidates;
  for (const CProvince* province : gameState.GetProvinces())
    if (province != nullptr && province->GetId() != 0 && province->GetTemplate()->IsLand() &&
        province->GetOwner().IsValid() && province->GetOwner() != shooter->GetCountryTag() && candidates.size() < 200)
      candidates.push_back(province->GetId());
  CNuclearForces& forces = shooter->GetNuclearForces();
  forces.SetTargetSelection(NUCLEAR_STRIKE_ALL);
  size_t planned = 0;
  for (auto _ : state)
  {
    forces.AllocateStrikes(200, 0, 0, candidates);
    // Overwritten on each pass, so the launches counter reports the last plan.
    planned = forces.GetSiloLaunches().size();
    benchmark::DoNotOptimize(planned);
  }
  // The launch count was copied out in the loop, so clearing the plan does not change the counter
  // below.
  forces.ClearLaunchPlan();
  state.counters["candidates"] = static_cast<double>(candidates.size());
  state.counters["launches"] = static_cast<double>(planned);
}
BENCHMARK(BM_AllocateStrikes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
