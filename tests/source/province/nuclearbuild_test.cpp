// The nuclear build-up's reads and asks on the sample world: the silo missile's range as the country would arm it
// now, the best ICBM range without a "nuclear_silo" template, and the scripts' build-up call with its arguments.
#include "province/nuclearbuild.h"

#include "ai/scriptcalls.h"
#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "nuclear/nuclearforces.h"
#include "source/commands/twoplayerstest.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

namespace
{
class NuclearBuildTest : public TwoPlayersTest
{
protected:
  static CCountry& Lkl() { return *CCountryTag::Find("LKL").GetCountry(); }
  static const CEconomyBuildingTemplate* Silo()
  {
    return CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("silo");
  }
};

struct SBuildCall
{
  int32_t calls = 0;
  int32_t first = -1;
  CCountryTag own;
  int32_t second = -1;
  CCountryTag target;
  int32_t amount = 0;
};
SBuildCall g_Call;

bool RecordBuild(int32_t first, const CCountryTag& own, int32_t second, const CCountryTag& target, int32_t amount)
{
  g_Call = {g_Call.calls + 1, first, own, second, target, amount};
  return true;
}
} // namespace

TEST_F(NuclearBuildTest, TheSiloMissilesRangeIsThatOfTheMissileTheCountryWouldArmNow)
{
  ASSERT_NE(Silo(), nullptr);
  // The silo armed on completion takes the type at the country's levels and its best model: the same missile.
  CSpecialBuilding built(const_cast<CEconomyBuildingTemplate*>(Silo()));
  const int32_t province = Lkl().GetOwnedProvinces().GetHeadData();
  ASSERT_TRUE(built.ArmCompletedSilo(Lkl(), *CCurrentGameState::GetInstance()->GetProvince(province)));
  ASSERT_NE(built.GetSubUnit(), nullptr);
  const CFixedPoint range = GetBestSiloMissileRange(Lkl(), Silo());
  EXPECT_GT(range, CFixedPoint());
  EXPECT_EQ(range, built.GetSubUnit()->GetDefinition().GetRange());
  EXPECT_EQ(GetBestSiloMissileRange(Lkl(), nullptr), CFixedPoint());
  // The sample names its silo "silo": there is no "nuclear_silo" to arm.
  ASSERT_EQ(CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("nuclear_silo"), nullptr);
  EXPECT_EQ(GetBestICBMRange(Lkl().GetNuclearForces()), CFixedPoint());
}

TEST_F(NuclearBuildTest, TheBuildUpAsksTheScriptsWithTheOwnAndTheTargetTag)
{
  SScriptCalls calls;
  calls.buildNuclearAgainst = RecordBuild;
  SetScriptCallsForTest(&calls);
  g_Call = SBuildCall();
  BuildNuclearAgainst(Lkl().GetNuclearForces(), CCountryTag::Find("WMA"), 7);
  SetScriptCallsForTest(nullptr);
  EXPECT_EQ(g_Call.calls, 1);
  EXPECT_EQ(g_Call.first, 0);
  EXPECT_EQ(g_Call.own, CCountryTag::Find("LKL"));
  EXPECT_EQ(g_Call.second, 0);
  EXPECT_EQ(g_Call.target, CCountryTag::Find("WMA"));
  EXPECT_EQ(g_Call.amount, 7);
}
