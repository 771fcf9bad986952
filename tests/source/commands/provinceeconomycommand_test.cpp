// The command of a script's province economy changes on the sample world: who may send it for which province,
// the bounds of the index, the template's type and the slot it fills, and its written form.
#include "commands/provinceeconomycommand.h"

#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "support/commandroundtrip.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// LKL, played on this machine ("Ann"), the host; WMA on machine 7; EGT by the host's AI.
class ProvinceEconomyCommandTest : public TwoPlayersTest
{
protected:
  // The first province the country owns without an economy building or a special building.
  static int32_t FirstOwned(const char* letters)
  {
    for (const int32_t id : CCountryTag::Find(letters).GetCountry()->GetOwnedProvinces())
    {
      const CProvinceEconomy& economy = CCurrentGameState::GetInstance()->GetProvince(id)->GetProvinceEconomy();
      if (economy.GetEconomyBuilding() == nullptr && economy.GetSpecialBuilding() == nullptr)
        return id;
    }
    return 0;
  }
  static CProvinceEconomy& Economy(int32_t province)
  {
    return CCurrentGameState::GetInstance()->GetProvince(province)->GetProvinceEconomy();
  }
};
} // namespace

TEST_F(ProvinceEconomyCommandTest, OnlyTheOwnersMachineChangesItsProvincesEconomyWithinTheIndexBoundsAndFreeSlots)
{
  const int32_t lkl = FirstOwned("LKL");
  const int32_t egt = FirstOwned("EGT");
  // WMA's provinces all have a building: it only sets an index.
  const int32_t wma = CCountryTag::Find("WMA").GetCountry()->GetOwnedProvinces().GetHeadData();
  ASSERT_NE(lkl, 0);
  ASSERT_NE(egt, 0);
  ASSERT_NE(wma, 0);
  using Op = CProvinceEconomyCommand;
  struct SCase
  {
    const char* country;
    int32_t province;
    int32_t sender; // -1: this machine, the host
    Op::EOperation operation;
    int32_t amount; // thousandths
    const char* building;
    bool valid;
  };
  const SCase cases[] = {
      {"LKL", lkl, -1, Op::SET_DVI, 500, "", true},
      {"LKL", lkl, -1, Op::SET_DVI, 10, "", true},
      {"LKL", lkl, -1, Op::SET_DVI, 1000, "", true},
      {"LKL", lkl, -1, Op::SET_DVI, 9, "", false},
      {"LKL", lkl, -1, Op::SET_DVI, 1001, "", false},
      {"LKL", lkl, 7, Op::SET_DVI, 500, "", false},
      {"LKL", egt, -1, Op::SET_DVI, 500, "", false},
      {"EGT", egt, -1, Op::SET_DVI, 400, "", true},
      {"WMA", wma, 7, Op::SET_DVI, 300, "", true},
      {"WMA", wma, -1, Op::SET_DVI, 300, "", false},
      {"LKL", 0, -1, Op::SET_DVI, 500, "", false},
      {"LKL", lkl, -1, Op::CONSTRUCT_BUILDING, 0, "silo", false},
      {"LKL", lkl, -1, Op::CONSTRUCT_BUILDING, 0, "no_such_building", false},
      {"LKL", lkl, -1, Op::CONSTRUCT_SPECIAL_BUILDING, 0, "refinery", false},
      {"LKL", lkl, 7, Op::CONSTRUCT_BUILDING, 0, "refinery", false},
      {"LKL", lkl, -1, Op::CONSTRUCT_BUILDING, 0, "refinery", true},
      {"LKL", lkl, -1, Op::CONSTRUCT_BUILDING, 0, "textile_mill", false},
      {"LKL", lkl, -1, Op::CONSTRUCT_SPECIAL_BUILDING, 0, "silo", true},
      {"LKL", lkl, -1, Op::CONSTRUCT_SPECIAL_BUILDING, 0, "silo", false},
  };
  for (const SCase& c : cases)
  {
    CProvinceEconomyCommand command(CCountryTag::Find(c.country), c.province, c.operation);
    command.SetAmount(CFixedPoint::FromRaw(c.amount)).SetBuilding(CString(c.building));
    command.SetSenderMachineId(c.sender < 0 ? m_Machine : c.sender);
    const CFixedPoint before = c.province != 0 ? Economy(c.province).GetDVI() : CFixedPoint();
    EXPECT_EQ(command.IsValid(), c.valid) << c.country << " " << c.province << " " << c.operation << " " << c.amount
                                          << " " << c.building;
    command.Execute();
    if (c.operation == Op::SET_DVI && c.province != 0)
      EXPECT_EQ(Economy(c.province).GetDVI(), c.valid ? CFixedPoint::FromRaw(c.amount) : before) << c.amount;
  }
  ASSERT_NE(Economy(lkl).GetEconomyBuilding(), nullptr);
  EXPECT_EQ(Economy(lkl).GetEconomyBuilding()->GetTemplate()->GetKey().GetString(), "refinery");
  ASSERT_NE(Economy(lkl).GetSpecialBuilding(), nullptr);
  EXPECT_EQ(Economy(lkl).GetSpecialBuilding()->GetTemplate()->GetKey().GetString(), "silo");
  EXPECT_EQ(Economy(egt).GetEconomyBuilding(), nullptr);

  CProvinceEconomyCommand written(CCountryTag::Find("EGT"), egt, Op::CONSTRUCT_SPECIAL_BUILDING);
  written.SetAmount(CFixedPoint::FromRaw(250)).SetBuilding(CString("silo"));
  ExpectRoundTrip(written);
}
