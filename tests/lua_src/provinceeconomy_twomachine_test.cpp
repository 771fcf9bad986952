// A script's changes of province economies between the two machines of a network game, each in a process of its
// own: they go out as commands for the province's owner, so both machines build alike, and a script's change of a
// province its machine does not act for is refused everywhere.
#include "lua_ai.h"

#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "lua/luainterface.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <string>

namespace
{
// The first province the country owns without an economy building or a special building.
int32_t FirstFreeProvince(const char* letters)
{
  for (const int32_t id : CCountryTag::Find(letters).GetCountry()->GetOwnedProvinces())
  {
    const CProvinceEconomy& economy = CCurrentGameState::GetInstance()->GetProvince(id)->GetProvinceEconomy();
    if (economy.GetEconomyBuilding() == nullptr && economy.GetSpecialBuilding() == nullptr)
      return id;
  }
  return 0;
}

std::string BuildingsOf(int32_t province)
{
  const CProvinceEconomy& economy = CCurrentGameState::GetInstance()->GetProvince(province)->GetProvinceEconomy();
  const auto key = [](const CEconomyBuilding* building)
  { return building != nullptr ? building->GetTemplate()->GetKey().GetString() : std::string("none"); };
  return key(economy.GetEconomyBuilding()) + " " + key(economy.GetSpecialBuilding());
}

// Runs the script in a state of the game's registration; false, with the error as a failure, when it fails.
bool RunScript(const std::string& script)
{
  lua_State* state = LuaInterface::CreateState();
  RegisterLuaInterface(state);
  const bool ran = luaL_loadstring(state, script.c_str()) == LUA_OK && lua_pcall(state, 0, 0, 0) == LUA_OK;
  if (!ran)
    ADD_FAILURE() << lua_tostring(state, -1);
  lua_close(state);
  return ran;
}

std::string EconomyOf(int32_t province)
{
  return "CCurrentGameState.GetProvince(" + std::to_string(province) + "):GetProvinceEconomy()";
}
} // namespace

// The host plays WMA and runs the AI of EGT, the client plays LKL. On day 1 the host's script starts a refinery in
// an EGT province and the client's a silo in one of LKL's; the client's script also asks for a silo in the EGT
// province, which its machine does not act for.
TEST_F(TwoMachineTest, AScriptsEconomyBuildingsReachBothMachinesOnlyForProvincesItsMachineActsFor)
{
  constexpr int32_t DAYS = 3;
  // The provinces are those free at the start, the same on both machines; kept from day 1 on.
  struct SProvinces
  {
    int32_t egt = 0, lkl = 0;
  };
  const auto provinces = []
  { return SProvinces{FirstFreeProvince("EGT"), FirstFreeProvince("LKL")}; };
  // A machine that records the two provinces each day and runs its script on day 1.
  const auto machine = [&](std::function<std::string(const SProvinces&)> script) -> MachineScript
  {
    return [&provinces, script](CHeadlessGame& game, SMachineReport& report)
    {
      const SProvinces kept = provinces();
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        report.notes["EGT on day " + std::to_string(day)] = BuildingsOf(kept.egt);
        report.notes["LKL on day " + std::to_string(day)] = BuildingsOf(kept.lkl);
        if (day == 1)
          RunScript(script(kept));
      });
    };
  };
  const MachineScript host = machine([](const SProvinces& kept)
  {
    return EconomyOf(kept.egt) + ":ConstructBuilding(CEconomyBuildingDataBase.GetBuilding('refinery'))\n" +
           EconomyOf(kept.egt) + ":SetDVI(CFixedPoint(0.5))\n";
  });
  const MachineScript client = machine([](const SProvinces& kept)
  {
    return EconomyOf(kept.lkl) + ":ConstructSpecialBuilding(CEconomyBuildingDataBase.GetBuilding('silo'))\n" +
           EconomyOf(kept.egt) + ":ConstructSpecialBuilding(CEconomyBuildingDataBase.GetBuilding('silo'))\n";
  });
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const struct
  {
    int32_t day;
    const char* egt;
    const char* lkl;
  } expected[] = {{1, "none none", "none none"}, {2, "refinery none", "none silo"}, {3, "refinery none", "none silo"}};
  for (const auto& e : expected)
    for (const SMachineReport* report : {&run.host, &run.client})
    {
      const std::string day = " on day " + std::to_string(e.day);
      EXPECT_EQ(Note(*report, "EGT" + day), e.egt) << e.day;
      EXPECT_EQ(Note(*report, "LKL" + day), e.lkl) << e.day;
    }
}
