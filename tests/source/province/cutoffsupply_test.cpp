// The supply of a running sample game when an enemy's advance cuts an army off from its country's land.
#include "country/country.h"
#include "province/province.h"
#include "province/provincetooltip.h"
#include "source/state/headlessfixture.h"
#include "support/scopedtexts.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }

bool HasArmyOf(const CProvince& province, const CCountryTag& owner)
{
  for (const CUnit* unit : province.GetUnits())
    if (unit->IsArmy() && unit->GetOwner() == owner)
      return true;
  return false;
}

// Lakeland (3 to 5, its capital Amberton, 3) reaches Fenwick (4) only through Millford (5); Westmarch (1 and 2)
// borders both. The computer players stand still, so that only the day's own steps move the supply.
class CutOffSupplyTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    CCurrentGameState::GetInstance()->SetAIStopped(true);
  }
  void TearDown() override
  {
    CCurrentGameState::GetInstance()->SetAIStopped(false);
    HeadlessTest::TearDown();
  }

  // The game after its first day, when every province has its supplier and distances, at war.
  CCurrentGameState& StartAtWar()
  {
    CHeadlessGame& game = Start();
    EXPECT_TRUE(game.AdvanceDays(1));
    StartWar(Tag("WMA"), Tag("LKL"));
    return game.GetGameState();
  }

  static std::pair<int32_t, int32_t> Supply(const CProvince& province)
  {
    return {province.GetSupplyLevel(), province.GetSupplyDistance()};
  }
};
} // namespace

TEST_F(CutOffSupplyTest, AnArmyCutOffByAnEnemysAdvanceStandsOutOfSupplyTheNextDay)
{
  const ScopedTexts texts("LOGTT_1;Supplied from ;\nLOGTT_2;steps;\n");
  CCurrentGameState& state = StartAtWar();
  state.SetLocalCountry(Tag("LKL"));
  CProvince& fenwick = *state.GetProvince(4);
  ASSERT_TRUE(HasArmyOf(fenwick, Tag("LKL")));
  const std::pair<int32_t, int32_t> before = Supply(fenwick);
  EXPECT_GT(before.first, 0) << "supplied through Millford";
  // Enough roads for the supply mode to tell its supply.
  fenwick.SetInfrastructure(CFixedPoint::One());
  const std::string supplier = state.GetProvince(3)->GetName().GetCharPtr();
  const std::string shown = GetProvinceTooltip(fenwick, &fenwick, 4).title.GetString();
  EXPECT_NE(shown.find("Supplied from \xA7Y" + supplier + "\xA7W (\xA7Y" + std::to_string(before.second) + "\xA7W steps)"),
            std::string::npos)
      << shown;

  state.GetProvince(5)->Occupy(Tag("WMA"));
  ASSERT_TRUE(m_Game->AdvanceDays(1));

  EXPECT_EQ(fenwick.GetController(), Tag("LKL"));
  EXPECT_TRUE(HasArmyOf(fenwick, Tag("LKL")));
  EXPECT_EQ(Supply(fenwick), std::make_pair(0, 0)) << "no supply reaches it";
  EXPECT_GT(Supply(*state.GetProvince(3)).first, 0) << "the capital supplies itself";
  const std::string now = GetProvinceTooltip(fenwick, &fenwick, 4).title.GetString();
  EXPECT_NE(now.find("(\xA7Y0\xA7W steps)"), std::string::npos) << "the supply mode shows it\n" << now;
}

TEST_F(CutOffSupplyTest, AProvinceWhoseSupplierIsConqueredTakesAnotherTheNextDay)
{
  CCurrentGameState& state = StartAtWar();
  CProvince& amberton = *state.GetProvince(3);
  std::vector<int32_t> supplied;
  for (const int32_t id : {4, 5, 9})
    if (state.GetProvince(id)->GetSupplierProvince() == 3)
      supplied.push_back(id);
  ASSERT_FALSE(supplied.empty()) << "Amberton supplies others";
  // Its defenders gone, so that none takes it back.
  std::vector<CUnit*> armies;
  for (CUnit* unit : amberton.GetUnits())
    if (unit->GetOwner() == Tag("LKL"))
      armies.push_back(unit);
  for (CUnit* army : armies)
    state.DeleteUnit(army, false, 0);
  amberton.Occupy(Tag("WMA"));
  ASSERT_TRUE(m_Game->AdvanceDays(1));

  ASSERT_EQ(amberton.GetController(), Tag("WMA"));
  for (const int32_t id : supplied)
  {
    const CProvince& province = *state.GetProvince(id);
    EXPECT_NE(province.GetSupplierProvince(), 3) << id;
    EXPECT_NE(province.GetSupplierProvince(), 0) << id;
    const CProvince* supplier = state.GetProvince(province.GetSupplierProvince());
    ASSERT_NE(supplier, nullptr) << id;
    EXPECT_EQ(supplier->GetController(), province.GetController()) << id << " supplied from its own side";
    EXPECT_GT(province.GetSupplyLevel(), 0) << id;
  }
}
