// The production sliders' division by priority for every country of the large generated world (about 300), called
// from Lua as the slider script calls it: one record of needs per country, each level in turn. Goal: under 1 ms.
#include "benchgame.h"

#include "ai/ai.h"
#include "country/country.h"
#include "lua/luainterface.h"
#include "sliderpriority.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>
#include <luabind/class.hpp>
#include <luabind/function.hpp>
#include <luabind/open.hpp>
#include <luabind/raw_policy.hpp>

#include <memory>

namespace
{
// The needs as the daily update hands them to the script; a country without needs gets some, so that every pass
// of the division runs.
CSliderValues Needs(const CCountry& country)
{
  auto need = [&country](CDistributionSetting::EKind kind, float otherwise)
  {
    const float value = country.GetSlider(kind).GetNeeded().Get();
    return value > 0.0f ? value : otherwise;
  };
  CSliderValues values;
  values.vInvestment = need(CDistributionSetting::INVESTMENT, 10.0f);
  values.vUpkeep = need(CDistributionSetting::EXPENSES, 20.0f);
  values.vProduction = need(CDistributionSetting::PRODUCTION, 30.0f);
  values.vInfra = need(CDistributionSetting::INFRASTRUCTURE, 5.0f);
  values.vUpgrade = need(CDistributionSetting::UPGRADE, 15.0f);
  values.vReinforcement = need(CDistributionSetting::REINFORCEMENT, 50.0f);
  values.vResearch = need(CDistributionSetting::RESEARCH, 40.0f);
  const float budget = static_cast<float>(country.GetAvailableBudget().GetRaw()) / 1000.0f;
  values.vMoneyPool = budget > 0.0f ? budget : 100.0f;
  return values;
}

void BM_FastNormalizeByPriority(benchmark::State& state)
{
  std::unique_ptr<CHeadlessGame> game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  lua_State* lua = LuaInterface::CreateState();
  luabind::open(lua);
  luabind::module(lua)[(luabind::class_<CSliderValues>("CSliderValues"), luabind::class_<CCountry>("CCountry"),
                        luabind::class_<CTorAI>("CAI").scope[luabind::def("FastNormalizeByPriority",
                                                                          &kestrel_lua::FastNormalizeByPriority,
                                                                          luabind::raw(_1))])];
  int32_t countries = 0;
  {
    // Let go before the state closes.
    luabind::object needs = luabind::newtable(lua);
    for (CCountry* country : game->GetGameState().GetCountries())
      if (country != nullptr && country->GetCountryTag().GetIndex() > 0)
        needs[++countries] = Needs(*country);
    luabind::globals(lua)["needs"] = needs;
  }
  if (!LuaInterface::RunText(lua,
                             "function Divide()\n"
                             "  local left = 0\n"
                             "  for n = 1, #needs do\n"
                             "    local _, _, _, _, _, _, _, money = CAI.FastNormalizeByPriority(n % 5, needs[n], nil)\n"
                             "    left = left + money\n"
                             "  end\n"
                             "  return left\n"
                             "end\n",
                             "=bench"))
  {
    state.SkipWithError("the script did not load");
    lua_close(lua);
    return;
  }
  for (auto _ : state)
  {
    lua_getglobal(lua, "Divide");
    if (lua_pcall(lua, 0, 1, 0) != 0)
    {
      state.SkipWithError(lua_tostring(lua, -1));
      break;
    }
    benchmark::DoNotOptimize(lua_tonumber(lua, -1));
    lua_pop(lua, 1);
  }
  state.counters["countries"] = countries;
  state.SetLabel("large world");
  lua_close(lua);
}
BENCHMARK(BM_FastNormalizeByPriority)->Unit(benchmark::kMicrosecond);
} // namespace
