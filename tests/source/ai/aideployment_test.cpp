// The country AI's care of finished units on the sample world, for WMA: the scrapping of outdated ones (its
// infantry has a model for infantry weapons 0 and one for 1: with the country at level 1, a brigade left at level
// 0 lags one model), and the placing of the others, into units or in the capital's area, within the pool task's
// manpower budget.
#include "ai/ai.h"

#include "commands/deploymentcommands.h"
#include "country/country.h"
#include "kestrellib/net/sessiontesting.h"
#include "source/state/headlessfixture.h"
#include "state/idcounters.h"
#include "state/currentgamestate.h"
#include "support/aiobject.h"
#include "support/scriptio.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Every country the computer's: the AI posts through the session of this machine, which runs them all.
class AIDeploymentTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    Start();
    m_AI = Wma().GetAI() != nullptr ? Wma().GetAI() : (m_Own = GiveAIObject(Wma().GetCountryTag()));
    const std::unique_ptr<CSubUnit> probe = NewBrigade(0);
    for (const CSubUnit::STechnologyEntry& entry : probe->GetTechnologyEntries())
      if (entry.technology != nullptr && entry.technology->GetKey() == CString("infantry_weapons"))
        m_Weapons = const_cast<CTechnology*>(entry.technology);
    ASSERT_NE(m_Weapons, nullptr);
    // Only a technology that changes the model tells the models apart.
    m_Weapons->ReadFile(*MakeReader("change = yes", false, "technology.txt"));
    Wma().GetTechnologyStatus().SetLevel(m_Weapons->GetIndex(), 1);
    TakeDueCommands(m_Game->GetSession());
  }
  void TearDown() override
  {
    m_Weapons->ReadFile(*MakeReader("change = no", false, "technology.txt"));
    if (m_Own != nullptr)
      DeleteAIObject(m_Own);
    HeadlessTest::TearDown();
  }
  static CCountry& Wma() { return *CCountryTag::Find("WMA").GetCountry(); }
  std::unique_ptr<CSubUnit> NewBrigade(int32_t weapons) const
  {
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    brigade->RegisterId(NewUnitId());
    for (CSubUnit::STechnologyEntry& entry : brigade->GetTechnologyEntries())
      if (entry.technology == m_Weapons)
        entry.level = weapons;
    return brigade;
  }
  // A finished division of one brigade at the weapons level, queued or in the pool; its entry's id.
  CID Queue(int32_t weapons, bool pool = false) const
  {
    auto division = std::make_unique<CArmy>(Wma().GetCountryTag());
    division->RegisterId(NewUnitId());
    division->AddSubUnit(NewBrigade(weapons));
    auto entry = std::make_unique<CUnitDeployment>(Wma().GetCountryTag());
    entry->RegisterId(NewUnitId());
    entry->SetUnit(std::move(division));
    entry->SetInPool(pool);
    const CID id = entry->GetId();
    Wma().AddDeployment(std::move(entry));
    return id;
  }
  // The entries the AI posted to scrap.
  std::vector<CID> Scrapped()
  {
    std::vector<CID> ids;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (const auto* removal = dynamic_cast<const CRemoveDeploymentCommand*>(command.get()))
        ids.push_back(removal->GetDeploymentId());
    return ids;
  }

  // The placings the AI posted, as (entry, target unit, province).
  struct SPlacing
  {
    CID entry;
    CID target;
    int32_t province = 0;
    bool operator==(const SPlacing&) const = default;
  };
  std::vector<SPlacing> Placed()
  {
    std::vector<SPlacing> placings;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (const auto* deploy = dynamic_cast<const CDeployUnitCommand*>(command.get()))
        placings.push_back({deploy->GetDeploymentId(), deploy->GetTargetId(), deploy->GetLocation()});
    return placings;
  }
  // A unit of WMA's of the kind and sub-unit types, each with an id.
  static std::unique_ptr<CUnit> NewUnit(CUnit::EKind kind, const std::vector<const char*>& types)
  {
    std::unique_ptr<CUnit> unit = CreateUnit(kind, Wma().GetCountryTag());
    unit->RegisterId(NewUnitId());
    for (const char* key : types)
    {
      std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(key));
      subUnit->RegisterId(NewUnitId());
      unit->AddSubUnit(std::move(subUnit));
    }
    return unit;
  }
  // A finished unit of the kind and sub-unit types, queued or in the pool; its entry's id.
  CID QueueUnit(CUnit::EKind kind, const std::vector<const char*>& types, bool pool) const
  {
    std::unique_ptr<CUnit> unit = NewUnit(kind, types);
    auto entry = std::make_unique<CUnitDeployment>(Wma().GetCountryTag());
    entry->RegisterId(NewUnitId());
    entry->SetUnit(std::move(unit));
    entry->SetInPool(pool);
    const CID id = entry->GetId();
    Wma().AddDeployment(std::move(entry));
    return id;
  }
  // A unit of WMA's standing in Westmark, its capital.
  CUnit* Standing(CUnit::EKind kind, const std::vector<const char*>& types) const
  {
    CUnit* made = NewUnit(kind, types).release();
    made->SetLocation(CCurrentGameState::GetInstance()->GetProvince(1));
    Wma().AddUnit(made);
    return made;
  }
  // The sample's own units out on loan, so that only the test's units take sub-units.
  void LendTheSamplesUnits() const
  {
    for (CUnit* unit : Wma().GetUnits())
      unit->SetExpeditionaryOwner(CCountryTag::Find("LKL"));
  }
  static void SetWidth(const char* type, const char* width)
  {
    GetSubUnitDataBase()->GetSubUnit(type)->ReadFile(
        *MakeReader((std::string("combat_width = ") + width).c_str(), false, "width.txt"));
  }

  CTorAI* m_AI = nullptr;
  CTorAI* m_Own = nullptr;
  CTechnology* m_Weapons = nullptr;
};

TEST_F(AIDeploymentTest, ATypesDeploymentClassGoesByRadioSpecialTypeSoftnessWidthAndSpeed)
{
  const std::pair<const char*, int32_t> rows[] = {
      {"hq_brigade", 0}, {"militia_brigade", 5}, {"armor_brigade", 3}, {"infantry_brigade", 2}};
  for (const auto& [type, deploymentClass] : rows)
    EXPECT_EQ(GetDeploymentClass(*GetSubUnitDataBase()->GetSubUnit(type)), deploymentClass) << type;
  SetWidth("infantry_brigade", "0.5");
  EXPECT_EQ(GetDeploymentClass(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade")), 1) << "narrow";
  GetSubUnitDataBase()->GetSubUnit("infantry_brigade")->ReadFile(*MakeReader("maximum_speed = 6", false, "speed.txt"));
  SetWidth("infantry_brigade", "1");
  EXPECT_EQ(GetDeploymentClass(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade")), 4) << "fast";
  GetSubUnitDataBase()->GetSubUnit("infantry_brigade")->ReadFile(*MakeReader("maximum_speed = 4", false, "speed.txt"));
}

// Armour made narrow and slow for the test, so that the division stays of the plain make-up. A division of two
// infantry brigades and a narrow one takes a fourth, wide brigade (3 before adding),
// not a fifth (4, counting the one sent in the run), and no narrow brigade beside its own; an empty army takes
// any land type and, holding nothing, scores below the division every time.
TEST_F(AIDeploymentTest, ASingleBrigadeJoinsTheUnitWithFewestSubUnitsCountingThoseSentInTheSameRun)
{
  SetWidth("armor_brigade", "0.5");
  CSubUnitDefinition& armour = *GetSubUnitDataBase()->GetSubUnit("armor_brigade");
  armour.ReadFile(*MakeReader("maximum_speed = 4", false, "speed.txt"));
  Wma().SetManpower(CFixedPoint(1000));
  LendTheSamplesUnits();
  CUnit* division = Standing(CUnit::KIND_DIVISION, {"infantry_brigade", "infantry_brigade", "armor_brigade"});
  ASSERT_EQ(division->GetCompositionType(), 2);
  const CID first = QueueUnit(CUnit::KIND_DIVISION, {"infantry_brigade"}, true);
  QueueUnit(CUnit::KIND_DIVISION, {"infantry_brigade"}, true);
  const CID narrow = QueueUnit(CUnit::KIND_DIVISION, {"armor_brigade"}, true);
  const CID outsidePool = QueueUnit(CUnit::KIND_DIVISION, {"infantry_brigade"}, false);
  m_AI->AutoDeployUnits();
  EXPECT_EQ(Placed(), (std::vector<SPlacing>{{first, division->GetId(), 1}}));

  CUnit* empty = Standing(CUnit::KIND_ARMY, {});
  ASSERT_EQ(empty->GetCompositionType(), 9);
  m_AI->AutoDeployUnits();
  const std::vector<SPlacing> placed = Placed();
  ASSERT_EQ(placed.size(), 3u);
  for (const SPlacing& placing : placed)
  {
    EXPECT_EQ(placing.target, empty->GetId());
    EXPECT_NE(placing.entry, outsidePool);
  }
  EXPECT_EQ(placed.back().entry, narrow);
  SetWidth("armor_brigade", "1");
  armour.ReadFile(*MakeReader("maximum_speed = 10", false, "speed.txt"));
}

// A whole division goes to the capital, which counts 10 above the forts of its area; the pool task places the
// entries outside the pool and at DEFCON 5 (no budget) stops after the first it places.
TEST_F(AIDeploymentTest, AWholeUnitGoesToTheCapitalAndThePoolTaskStopsOnceItsBudgetIsSpent)
{
  Wma().SetManpower(CFixedPoint(1000));
  const CID pooled = QueueUnit(CUnit::KIND_DIVISION, {"infantry_brigade", "infantry_brigade"}, true);
  const CID first = QueueUnit(CUnit::KIND_DIVISION, {"infantry_brigade", "infantry_brigade"}, false);
  const CID second = QueueUnit(CUnit::KIND_DIVISION, {"infantry_brigade", "infantry_brigade"}, false);
  m_AI->AutoDeployUnits();
  EXPECT_EQ(Placed(), (std::vector<SPlacing>{{pooled, CID(), Wma().GetCapitalId()}}));

  Wma().SetDefconLevel(5);
  m_AI->AutoDeployStrategicPool();
  EXPECT_EQ(Placed(), (std::vector<SPlacing>{{first, CID(), Wma().GetCapitalId()}}));
  Wma().SetDefconLevel(4);
  m_AI->AutoDeployStrategicPool();
  EXPECT_EQ(Placed(), (std::vector<SPlacing>{{first, CID(), Wma().GetCapitalId()}, {second, CID(), Wma().GetCapitalId()}}))
      << "80 percent of 1000 covers both";
}

TEST_F(AIDeploymentTest, TheDefconsShareOfTheQueueIsScrappedMostOutdatedFirstAndNeverThePoolsOrACurrentOne)
{
  struct SCase
  {
    const char* name;
    int32_t defcon;
    int32_t current;
    int32_t outdated;
    int32_t pooled;
    int32_t scrapped;
  };
  const SCase cases[] = {
      {"DEFCON 5 of 20 is 1", 5, 19, 1, 0, 1},
      {"DEFCON 5 of 10 is 0.5, rounded to 0", 5, 9, 1, 0, 0},
      {"DEFCON 4 never scraps", 4, 19, 1, 0, 0},
      {"units of the current model are kept", 5, 20, 0, 0, 0},
      {"the pool is not counted", 5, 9, 1, 10, 0},
      {"DEFCON 3 of 40 is 1.2: one, though two are outdated", 3, 38, 2, 0, 1},
      {"DEFCON 5 of 60 is 3 with two outdated: two", 5, 58, 2, 0, 2},
  };
  for (const SCase& c : cases)
  {
    while (!Wma().GetDeployments().empty())
      Wma().RemoveDeployment(Wma().GetDeployments().front().get());
    Wma().SetDefconLevel(c.defcon);
    std::vector<CID> outdated;
    for (int32_t n = 0; n < c.current; ++n)
      Queue(1);
    for (int32_t n = 0; n < c.outdated; ++n)
      outdated.push_back(Queue(0));
    for (int32_t n = 0; n < c.pooled; ++n)
      Queue(0, true);
    m_AI->AutoScrapUnits();
    const std::vector<CID> scrapped = Scrapped();
    ASSERT_EQ(static_cast<int32_t>(scrapped.size()), c.scrapped) << c.name;
    for (size_t at = 0; at < scrapped.size(); ++at)
      EXPECT_EQ(scrapped[at], outdated[at]) << c.name << ": the outdated, in queue order";
  }
}
} // namespace
