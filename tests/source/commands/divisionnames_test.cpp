// What a game saves of a country's units: the names it proposes for new divisions, with a division's predefined
// names partly in use and one of them freed again, and the start pool turned into deployments.
#include "country/country.h"
#include "country/startunits.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/scriptio.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
CCountry& Lkl() { return *CCountryTag::Find("LKL").GetCountry(); }

// A division of one named infantry brigade in LKL's capital under the name LKL proposes; the name.
std::string RaiseDivision()
{
  const CSubUnitDefinition& infantry = *GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
  auto unit = std::make_unique<CUnit>(CUnit::KIND_DIVISION, CCountryTag::Find("LKL"));
  unit->RegisterId(NewUnitId());
  std::unique_ptr<CSubUnit> brigade = CreateSubUnit(infantry);
  brigade->RegisterId(NewUnitId());
  unit->AddSubUnit(std::move(brigade));
  const CString name = Lkl().GetUnitName(&infantry, CUnit::KIND_DIVISION, nullptr);
  CUnit* raised = unit.release();
  Lkl().AddUnit(raised);
  raised->SetName(name);
  raised->GetSubUnits().front()->SetName(Lkl().GetSubUnitName(&infantry, Lkl().GetActingCapitalLocation()));
  raised->MoveTo(Lkl().GetActingCapitalLocation());
  return name.GetCharPtr();
}

// LKL's list of infantry division names, which the sample's definition does not give.
void GiveNames()
{
  Lkl().ReadFile(*MakeReader("unit_names = { infantry_brigade = { \"Iron\" \"Steel\" \"Oak\" \"Ash\" } }", false,
                             "lakeland.txt"));
}

using DivisionNamesTest = TwoPlayersTest;
} // namespace

TEST_F(DivisionNamesTest, ALoadedGameProposesTheSameTenDivisionNamesAsTheGameThatSavedIt)
{
  GiveNames();
  std::vector<CUnit*> first;
  for (int32_t i = 0; i < 3; ++i)
  {
    RaiseDivision();
    first.push_back(Lkl().GetUnits().GetTailData());
  }
  ASSERT_EQ(first.front()->GetName(), CString("Iron"));
  // "Iron" is free again while the list's counter stands on "Oak".
  CCurrentGameState::GetInstance()->DeleteUnit(first.front(), true, 0);
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  std::vector<std::string> running;
  for (int32_t i = 0; i < 10; ++i)
    running.push_back(RaiseDivision());
  EXPECT_EQ(running.front(), "Ash");
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    Start();
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    GiveNames();
    std::vector<std::string> loaded;
    for (int32_t i = 0; i < 10; ++i)
      loaded.push_back(RaiseDivision());
    EXPECT_EQ(loaded, running);
  }
}

TEST_F(DivisionNamesTest, AGameWithItsStartPoolDeployedAndNewDivisionsSavesLoadsAndSavesTheSameBytes)
{
  CUnit* pooled = nullptr;
  for (CUnit* unit : Lkl().GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_DIVISION && unit->GetChildren().IsEmpty())
      pooled = unit;
  ASSERT_NE(pooled, nullptr);
  Lkl().GetUnitsToDeploy().Append(pooled);
  const size_t deployments = Lkl().GetDeployments().size();
  DeployStartUnits(Lkl());
  ASSERT_EQ(Lkl().GetDeployments().size(), deployments + 1);
  for (int32_t i = 0; i < 3; ++i)
    RaiseDivision();
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    Start();
    m_Game->RecordPlayers({{"Ann", m_Machine, "LKL"}, {"Bo", 7, "WMA"}});
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    EXPECT_TRUE(SaveBody(true) == binary);
    ASSERT_EQ(Lkl().GetDeployments().size(), deployments + 1);
    const auto* last = dynamic_cast<const CUnitDeployment*>(Lkl().GetDeployments().back().get());
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->GetUnit(), nullptr);
    EXPECT_FALSE(last->IsInPool());
    for (const std::unique_ptr<CSubUnit>& subUnit : last->GetUnit()->GetSubUnits())
      EXPECT_EQ(subUnit->GetManpowerStrength(), CFixedPoint()) << "loaded without men";
  }
}
