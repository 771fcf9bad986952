/*
 * Builds deployments by hand, then writes them out and reads them back through the block of
 * country AAA, as text and as binary. Country, building, modifier and id tables are shared by the
 * whole process, so each test sets them up afresh and clears them afterwards. Items that were read
 * belong to the country until it is reset, which the looping tests do at the end of each pass so
 * that the same ids can be entered again.
 */
#include "unit/deployment.h"

#include "country/country.h"
#include "economy/building.h"
#include "modifier/modifierdefinition.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class DeploymentItemTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    IdRegistry::SetIdBase(0, 1);
    // Definitions left over from an earlier test go before the new ones are made.
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->Clear();
    // The order of this text gives the indexes the tests count on: industry is 1 and naval_base is
    // 2.
    CBuildingDataBase::GetInstance()->Load(*MakeReader("industry = { cost = 1 }\nnaval_base = { cost = 2 }\n"));
    MakeCountryTable({"AAA"});
    CCurrentGameState::GetInstance()->SetCurrentDate(m_Today);
  }

  void TearDown() override
  {
    // Countries go before the buildings, because their deployments may still point at building
    // types.
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    CBuildingDataBase::GetInstance()->Clear();
    CModifierDefinition::DestroyAll();
    ResetIdCounters();
  }

  // AAA, the one country in the table, sits at index 1.
  static CCountry& Country() { return *CCountryDataBase::GetInstance()->GetCountry(1); }
  static const CBuilding* Building(const char* key) { return CBuildingDataBase::GetInstance()->GetBuilding(CString(key)); }

  // The country's deployments as its block holds them, and read back into the country.
  static std::string Write(const CDeployment& deployment, bool binary)
  {
    // Each item is written as a member under its own type keyword, so the bytes of several items
    // can be joined and read as the contents of one country block.
    MemoryWriter out(binary);
    out.Writer().WriteMember(deployment.GetTypeToken(), deployment);
    return out.Bytes();
  }
  static void Read(const std::string& bytes, bool binary)
  {
    std::unique_ptr<ScriptReader> reader = MakeReader(bytes, binary);
    Country().ReadFile(*reader);
  }

  const CTorDate m_Today = CTorDate::FromText("1938.5.4.10");
};

TEST_F(DeploymentItemTest, ANewItemIsDatedTodayOutOfThePoolAndEmpty)
{
  CUnitDeployment unit(Country().GetCountryTag());
  CBuildingDeployment building(Country().GetCountryTag());
  // Both kinds are seen through their base class, so the same checks run on each.
  for (const CDeployment* item : {static_cast<const CDeployment*>(&unit), static_cast<const CDeployment*>(&building)})
  {
    EXPECT_FALSE(item->IsInPool());
    EXPECT_FALSE(item->GetFlag());
    EXPECT_EQ(item->GetDate(), m_Today);
    EXPECT_TRUE(item->GetId().IsNull());
  }
  EXPECT_EQ(unit.GetUnit(), nullptr);
  EXPECT_EQ(building.GetBuilding(), nullptr);
  EXPECT_EQ(building.GetCount(), 0);
  EXPECT_TRUE(unit.IsUnitDeployment());
  EXPECT_FALSE(building.IsUnitDeployment());
  EXPECT_EQ(unit.GetTypeToken(), KEYWORD_UNIT_DEPLOYMENT);
  EXPECT_EQ(building.GetTypeToken(), KEYWORD_BUILDING_DEPLOYMENT);
}

TEST_F(DeploymentItemTest, AHeldUnitIsPooledAndUndeployedAndTakesTheDisplay)
{
  CUnitDeployment item(Country().GetCountryTag());
  CBuildingDeployment building(Country().GetCountryTag());
  auto* display = reinterpret_cast<CInGameIdler*>(&item);
  item.SetDisplay(display);
  building.SetDisplay(display);
  auto unit = std::make_unique<CUnit>(CUnit::KIND_DIVISION, Country().GetCountryTag());
  // SetUnit takes the ownership, so a plain pointer is kept to look at the unit afterwards.
  CUnit* held = unit.get();
  item.SetUnit(std::move(unit));
  EXPECT_TRUE(held->IsPooled());
  EXPECT_TRUE(held->IsWaiting());
  // The display set before the unit came in is not handed on to it; only a SetDisplay made while
  // the item holds the unit reaches it.
  EXPECT_EQ(held->GetDisplay(), nullptr);
  item.SetDisplay(display);
  EXPECT_EQ(held->GetDisplay(), display);
}

TEST_F(DeploymentItemTest, BothKindsRoundTripInTheCountryBlockWithIdDateAndCount)
{
  for (const bool binary : {false, true})
  {
    std::string written;
    {
      // The items live in a scope of their own, so that they are gone, and their ids with them,
      // before Read enters new items under the same ids.
      CUnitDeployment unit(Country().GetCountryTag());
      unit.RegisterId(CID(4713, 31));
      unit.SetInPool(true);
      unit.SetDate(CTorDate::FromText("1939.1.2.3"));
      auto held = std::make_unique<CUnit>(CUnit::KIND_NAVY, Country().GetCountryTag());
      held->RegisterId(CID(4713, 32));
      held->SetName(CString("Home Fleet"));
      unit.SetUnit(std::move(held));
      CBuildingDeployment building(Country().GetCountryTag());
      building.RegisterId(CID(4713, 33));
      building.SetBuilding(Building("naval_base"));
      building.SetCount(1);
      written = Write(unit, binary) + Write(building, binary);
      if (!binary)
      {
        EXPECT_NE(written.find("building=2"), std::string::npos) << "the type by its index: " << written;
      }
    }
    Read(written, binary);
    const std::vector<std::unique_ptr<CDeployment>>& read = Country().GetDeployments();
    ASSERT_EQ(read.size(), 2U) << binary;
    // A cast to a reference throws on the wrong kind, so a swapped order fails here instead of
    // passing unseen. The unit was written first and is expected first.
    const auto& unit = dynamic_cast<const CUnitDeployment&>(*read[0]);
    EXPECT_EQ(unit.GetId(), CID(4713, 31));
    EXPECT_EQ(IdRegistry::Find(CID(4713, 31)), &unit) << "entered under its id";
    EXPECT_TRUE(unit.IsInPool());
    EXPECT_EQ(unit.GetDate(), CTorDate::FromText("1939.1.2.3"));
    ASSERT_NE(unit.GetUnit(), nullptr);
    EXPECT_EQ(unit.GetUnit()->GetName(), CString("Home Fleet"));
    EXPECT_TRUE(unit.GetUnit()->IsNavy());
    EXPECT_TRUE(unit.GetUnit()->IsWaiting());
    const auto& building = dynamic_cast<const CBuildingDeployment&>(*read[1]);
    EXPECT_EQ(building.GetId(), CID(4713, 33));
    EXPECT_EQ(building.GetBuilding(), Building("naval_base"));
    EXPECT_EQ(building.GetCount(), 1);
    // Neither the pool flag nor the date was set on the building item, so it comes back with the
    // values of a new one.
    EXPECT_FALSE(building.IsInPool());
    EXPECT_EQ(building.GetDate(), m_Today);
    Country().Reset();
  }
}

TEST_F(DeploymentItemTest, ABuildingIndexNamingNoTypeIsReportedAndGivesNoItem)
{
  // The two types allow 1 to 2: 999 lies above that range, 0 and -1 lie below it.
  for (const char* index : {"999", "0", "-1"})
  {
    RecordingLog log;
    // The second block is valid and shows that reading goes on after the rejected one.
    Read(std::string("building_deployment = { id = { id = 40 type = 4713 } building = ") + index +
             " }\nbuilding_deployment = { id = { id = 41 type = 4713 } building = 1 count = 1 }\n",
         false);
    ASSERT_EQ(Country().GetDeployments().size(), 1U) << index;
    EXPECT_EQ(Country().GetDeployments()[0]->GetId(), CID(4713, 41));
    // The rejected item must not stay registered under the id its block gave before the bad index.
    EXPECT_EQ(IdRegistry::Find(CID(4713, 40)), nullptr) << index;
    // The log lines are joined, so the report may stand in any of them.
    std::string lines;
    for (const SLoggedLine& line : log.Lines())
      lines += line.text;
    const std::string expected = std::string("Malformed token: building = ") + index + " (allowed 1 to 2), near line: 1";
    EXPECT_NE(lines.find(expected), std::string::npos) << lines;
    Country().Reset();
  }
}
} // namespace
