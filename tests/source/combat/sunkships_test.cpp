// Ships sunk in a naval battle of the running sample world: the game state keeps them and the battle's side names
// them, through a save and a load in both forms.
#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/combatmanager.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/idcounters.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Builds a fleet of destroyers and enters it with its country. Nothing here deletes it, and the
// pointer returned is for use, not for keeping. The owner's tag must exist, since its country is
// dereferenced.
CUnit* MakeFleet(const char* owner, CProvince* at, int32_t ships)
{
  auto* fleet = new CNavy(CCountryTag::Find(owner));
  // Fleet and ships draw their ids from the same counter. DescribeSunk tells ships apart by these
  // ids.
  fleet->RegisterId(NewUnitId());
  for (int32_t k = 0; k < ships; ++k)
  {
    std::unique_ptr<CSubUnit> ship = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("destroyer"));
    ship->RegisterId(NewUnitId());
    ship->SetName(CString(owner) + " destroyer " + CString(k + 1));
    fleet->AddSubUnit(std::move(ship));
  }
  fleet->SetName(CString(owner) + " fleet");
  // Comes after the ships are added, so that the fleet's figures take them in.
  fleet->RecalculateStats(false);
  fleet->SetLocation(at);
  CCountryTag::Find(owner).GetCountry()->AddUnit(fleet);
  return fleet;
}

// The ids of the ships the first naval battle's sides name as sunk, and whether each is one the game state keeps.
std::string DescribeSunk(CCurrentGameState& state)
{
  // Two ships might give "12 kept; 13 kept; ", one semicolon a ship. The text stays empty if there
  // is no naval battle or its sides list no sunk ship.
  std::string text;
  for (const CCombat* battle : state.GetCombatManager().GetCombats())
  {
    if (battle->GetKind() != CCombat::KIND_NAVAL)
      continue;
    // The attacker's ships come first, so texts from two games can be compared as they are.
    for (const CCombatant* side : {battle->GetAttacker(), battle->GetDefender()})
      for (const CSubUnit* ship : side->GetSunkShips())
        text += std::to_string(ship->GetId().GetNumber()) + (state.GetSunkShips().Contains(const_cast<CSubUnit*>(ship))
                                                                  ? " kept; "
                                                                  : " lost; ");
    break;
  }
  return text;
}
} // namespace

TEST_F(HeadlessTest, ABattleWhoseSideListsSunkShipsSavesAndLoadsTheSameBytesAndFindsThemAgain)
{
  CHeadlessGame& running = Start();
  CCurrentGameState& state = running.GetGameState();
  StartWar(CCountryTag::Find("WMA"), CCountryTag::Find("EGT"));
  CProvince* sea = nullptr;
  for (CProvince* province : state.GetProvinces())
    if (sea == nullptr && province != nullptr && province->GetTemplate() != nullptr &&
        !province->GetTemplate()->IsLand() && province->GetUnits().IsEmpty())
      sea = province;
  // The search takes the first sea province without units and passes over null entries.
  ASSERT_NE(sea, nullptr);
  CUnit* ours = MakeFleet("WMA", sea, 3);
  CUnit* theirs = MakeFleet("EGT", sea, 2);
  ASSERT_NE(state.GetCombatManager().CreateCombat(sea, CCombat::KIND_NAVAL, ours, theirs), nullptr);
  ASSERT_TRUE(running.AdvanceHours(1));
  // Two of WMA's destroyers go down in the battle.
  for (size_t k = 0; k < 2; ++k)
    ours->GetSubUnits()[k]->SetManpowerStrength(CFixedPoint());
  // Manpower of zero marks the two ships as destroyed; this call takes them out of the fleet and
  // into the state's list.
  ours->RemoveDestroyedSubUnits(true);
  ASSERT_EQ(state.GetSunkShips().GetSize(), 2);
  const std::string sunk = DescribeSunk(state);
  // Without this count, the search for "lost" below would also pass on an empty text.
  ASSERT_EQ(std::count(sunk.begin(), sunk.end(), ';'), 2) << sunk;
  EXPECT_EQ(sunk.find("lost"), std::string::npos) << sunk;

  // Both forms are written before Start() is called again, so the loop needs nothing more from the
  // first game.
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  EXPECT_NE(text.find("sunk_ship="), std::string::npos);
  for (const bool fromBinary : {false, true})
  {
    CHeadlessGame& loaded = Start();
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary)) << fromBinary;
    // Whichever form was loaded, both are written again, so text and binary must carry the same
    // state.
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "") << fromBinary;
    EXPECT_TRUE(SaveBody(true) == binary) << fromBinary;
    EXPECT_EQ(loaded.GetGameState().GetSunkShips().GetSize(), 2) << fromBinary;
    // "kept" compares pointers, so equal text means the loaded side points at the very ships the
    // state holds, not at copies with the same ids.
    EXPECT_EQ(DescribeSunk(loaded.GetGameState()), sunk) << "the side finds both ships again; " << fromBinary;
  }
}
