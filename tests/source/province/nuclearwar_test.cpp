// The strike plan on the sample world: LKL's silos give each target one warhead a silo a visit, and a target whose
// estimate shows it destroyed gets more only while the warheads left reach the number of targets.
#include "nuclear/nuclearforces.h"

#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "map/provincetemplate.h"
#include "source/commands/twoplayerstest.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
// Arms up to three land provinces of LKL with a silo, a missile and three warheads each, and picks
// two land provinces of WMA as targets. The tests then read the plan back through the launches of
// LKL's nuclear forces.
class StrikePlanTest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    const CSubUnitDefinition& icbm = *GetSubUnitDataBase()->GetSubUnit(CString("icbm_complex"));
    const CEconomyBuildingTemplate* silo = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("silo");
    CCountry& shooter = *CCountryTag::Find("LKL").GetCountry();
    for (const int32_t id : shooter.GetOwnedProvinces())
    {
      CProvince& province = *CCurrentGameState::GetInstance()->GetProvince(id);
      // Stops at three silos, and passes over sea provinces and those another country controls.
      if (m_Silos.size() == 3 || !province.GetTemplate()->IsLand() || province.GetController() != shooter.GetCountryTag())
        continue;
      CProvinceEconomy& economy = province.GetProvinceEconomy();
      // A silo is built where the province has no special building yet; one that stands there is
      // armed as it is. The cast is needed because the database hands out templates as const.
      if (economy.GetSpecialBuilding() == nullptr)
        economy.ConstructSpecialBuilding(const_cast<CEconomyBuildingTemplate*>(silo));
      std::unique_ptr<CSubUnit> missile = CreateSubUnit(icbm);
      // The missile gets its id while the test still holds it; the next line moves it into the
      // building, which owns it from then on.
      missile->RegisterId(NewUnitId());
      economy.GetSpecialBuilding()->SetSubUnit(std::move(missile));
      economy.GetSpecialBuilding()->SetAmmo(3);
      economy.GetSpecialBuilding()->SetCountry(shooter.GetCountryTag());
      // The province may already be on the country's list of silos, and a second entry would let
      // one silo be visited twice.
      if (!shooter.GetSiloProvinces().Contains(id))
        shooter.AddSiloProvince(id);
      m_Silos.push_back(id);
    }
    for (const int32_t id : CCountryTag::Find("WMA").GetCountry()->GetOwnedProvinces())
      if (CCurrentGameState::GetInstance()->GetProvince(id)->GetTemplate()->IsLand() && m_Targets.size() < 2)
        m_Targets.push_back(id);
  }
  static CNuclearForces& Forces() { return CCountryTag::Find("LKL").GetCountry()->GetNuclearForces(); }
  // Launches per target province, and the strike keys in plan order.
  static std::map<int32_t, int32_t> PerTarget()
  {
    // A target without a launch has no entry in the map, so the number of entries is the number of
    // targets hit.
    std::map<int32_t, int32_t> counts;
    for (const CNuclearForces::SLaunch& launch : Forces().GetSiloLaunches())
      ++counts[launch.target];
    return counts;
  }
  static std::vector<int32_t> Keys()
  {
    std::vector<int32_t> keys;
    for (const CNuclearForces::SLaunch& launch : Forces().GetSiloLaunches())
      keys.push_back(launch.strikeKey);
    return keys;
  }

  std::vector<int32_t> m_Silos;
  std::vector<int32_t> m_Targets;
};
} // namespace

TEST_F(StrikePlanTest, EachTargetDrawsOneWarheadASiloAVisitUpToThreeAndAnotherOnlyWhileTheStockCoversTheTargets)
{
  ASSERT_EQ(m_Silos.size(), 3u) << "a silo in each of LKL's three land provinces";
  ASSERT_EQ(m_Targets.size(), 2u);
  const int32_t a = m_Targets[0];
  const int32_t b = m_Targets[1];
  struct SCase
  {
    const char* what;
    int32_t icbms;
    std::vector<int32_t> targets;
    int32_t launches;
    int32_t most;
  };
  // Three silos with one warhead for each target a visit bound the plan: one target gets 3 of the
  // 10 asked, two targets get 6. With two warheads for two targets the first target may not take
  // both.
  const SCase cases[] = {
      {"one target: one from each silo, though ten are asked", 10, {a}, 3, 3},
      {"one warhead asked", 1, {a}, 1, 1},
      // The sample's yield destroys a province with one warhead: the second comes only while 2 or more are left.
      {"two targets, two warheads: one each", 2, {a, b}, 2, 1},
      {"two targets, plenty: three each", 10, {a, b}, 6, 3},
  };
  for (const SCase& c : cases)
  {
    // Each call replaces the plan of the case before, so nothing has to be emptied between the
    // cases.
    Forces().AllocateStrikes(c.icbms, 0, 0, c.targets);
    int32_t most = 0;
    for (const auto& [target, count] : PerTarget())
      most = std::max(most, count);
    EXPECT_EQ(static_cast<int32_t>(Forces().GetSiloLaunches().size()), c.launches) << c.what;
    EXPECT_EQ(most, c.most) << c.what;
    // The expected keys count the launches in plan order: three launches carry 0, 1 and 2.
    std::vector<int32_t> keys(static_cast<size_t>(c.launches));
    for (int32_t k = 0; k < c.launches; ++k)
      keys[static_cast<size_t>(k)] = k;
    EXPECT_EQ(Keys(), keys) << c.what << ": the keys run from 0";
    EXPECT_EQ(Forces().GetTargetCountries(), std::vector<CCountryTag>{CCountryTag::Find("WMA")})
        << c.what << ": WMA once";
    EXPECT_EQ(Forces().GetPlannedTargetProvinces().size(), c.targets.size()) << c.what;
  }
  // With this selection the same ten warheads and two targets that gave six launches above must
  // leave no launch and no target country.
  Forces().SetTargetSelection(NUCLEAR_STRIKE_PREEMPTIVE);
  Forces().AllocateStrikes(10, 0, 0, {a, b});
  EXPECT_TRUE(Forces().GetSiloLaunches().empty()) << "the earlier plan is emptied all the same";
  EXPECT_TRUE(Forces().GetTargetCountries().empty());
  EXPECT_EQ(Forces().GetTargetSelectionText(), CString());
}
