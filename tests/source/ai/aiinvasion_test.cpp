// The country AI's naval invasions on the sample world (Westmark 1, 2; Lakeland 3, 4, 5; Eastgate 6, 7, 8;
// Dunmere 9; ports at 1, 5, 6 and 9), EGT at war with DUN: the landing areas a country ranks, the invasions the
// pass keeps or cancels, and an invasion agent's steps read from the commands it posts.
#include "ai/aiinvasion.h"

#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "ai/unitairecord.h"
#include "unit/subunit.h"
#include "commands/structurecommands.h"
#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "map/areas.h"
#include "script/keywords.h"
#include "source/ai/egtaifixture.h"
#include "source/state/headlessfixture.h"
#include "log/logcategories.h"
#include "orders/order.h"
#include "province/province.h"
#include "support/infantrydivisions.h"
#include "support/recordinglog.h"
#include "support/wars.h"
#include "unit/unit.h"
#include "unit/unitlist.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
class AIInvasionTest : public EgtAITest
{
protected:
  void TearDown() override
  {
    if (m_Westmark != nullptr)
      DeleteAIObject(m_Westmark);
    SetWarBetween(Tag("WMA"), Tag("DUN"), false);
    EgtAITest::TearDown();
  }
  // What each posted command asks, in order: "order <type keyword> <province>", "move <province>", "merge",
  // "load" or "unload".
  std::vector<std::string> Asked()
  {
    std::vector<std::string> asked;
    for (const std::unique_ptr<CCommand>& command : Posted())
      if (const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get()))
        asked.push_back("order " + std::to_string(order->GetWhich()) + " " + std::to_string(order->GetProvince()));
      else if (const auto* move = dynamic_cast<const CMoveCommand*>(command.get()))
        asked.push_back("move " + std::to_string(move->GetProvince()));
      else if (dynamic_cast<const CMergeCommand*>(command.get()) != nullptr)
        asked.push_back("merge");
      else if (dynamic_cast<const CLoadArmyCommand*>(command.get()) != nullptr)
        asked.push_back("load");
      else if (dynamic_cast<const CUnloadArmyCommand*>(command.get()) != nullptr)
        asked.push_back("unload");
    return asked;
  }
  static std::string Order(int32_t type, int32_t province)
  {
    return "order " + std::to_string(type) + " " + std::to_string(province);
  }
  // Based in the port it lies in.
  static CUnit* Fleet(CCountry& country, int32_t province, std::vector<const char*> ships = {"transport_ship"})
  {
    CUnit* fleet = MakeUnit(country, CUnit::KIND_NAVY, ships, province, "Fleet");
    fleet->SetBase(&Province(province)->GetNavalBase());
    return fleet;
  }
  static CUnit* Division(CCountry& country, int32_t province)
  {
    return MakeUnit(country, CUnit::KIND_DIVISION, {"infantry_brigade", "infantry_brigade"}, province, "Division");
  }
  // An invasion of EGT's against Dunmere, listed and started, with the units given.
  CAIInvasion& Invasion(const std::vector<CUnit*>& units)
  {
    auto* invasion = new CAIInvasion(Province(9), Tag("EGT"), m_AI);
    m_AI->GetInvasions().Append(invasion);
    for (CUnit* unit : units)
      EXPECT_TRUE(invasion->AdoptUnit(unit));
    invasion->AssignNewId();
    invasion->Start();
    return *invasion;
  }
  // Westmark's AI at war with Dunmere, whose area lies beyond the sea from Westmark.
  CTorAI& Westmark()
  {
    SetWarBetween(Tag("WMA"), Tag("DUN"), true);
    m_Westmark = GiveAIObject(Tag("WMA"));
    Posted();
    return *m_Westmark;
  }
  static COwnerArea* Dunmere() { return Province(9)->GetOwnerArea(); }

  CTorAI* m_Westmark = nullptr;
};

TEST_F(AIInvasionTest, LandingAreasNeedTransportsForFourBrigadesAndAreasReachableOverLandAreLeftOut)
{
  // Westmark without transports: nothing is ranked and nothing excluded.
  CTorAI& westmark = Westmark();
  CCountry& wma = *Tag("WMA").GetCountry();
  std::vector<CUnit*> fleets;
  for (CUnit* unit : wma.GetUnits())
    if (unit->IsNavy())
      fleets.push_back(unit);
  for (CUnit* fleet : fleets)
    wma.RemoveUnit(fleet);
  ASSERT_LT(GetTotalTransportCapacity(wma.GetUnits()), 40);
  westmark.RankLandingAreas(nullptr);
  EXPECT_TRUE(westmark.GetLandingAreas().IsEmpty());
  EXPECT_TRUE(westmark.GetInvasionExclusions().IsEmpty());

  // With them, Dunmere lies beyond the sea: its capital area of one province ranks at 2 and a draw below 10.
  for (CUnit* fleet : fleets)
    wma.AddUnit(fleet);
  westmark.RankLandingAreas(nullptr);
  ASSERT_EQ(westmark.GetLandingAreas().GetSize(), 1);
  const SLandingArea& ranked = *westmark.GetLandingAreas().GetHeadData();
  EXPECT_EQ(ranked.area, Dunmere());
  EXPECT_GE(ranked.value, 2);
  EXPECT_LE(ranked.value, 11);
  EXPECT_EQ(ranked.distance, Dunmere()->GetPortDistance(wma.GetCapitalArea()));

  // An excluded area is passed over until the monthly clearing.
  westmark.AddFailedInvasionArea(Dunmere());
  westmark.RankLandingAreas(nullptr);
  EXPECT_TRUE(westmark.GetLandingAreas().IsEmpty());

  // EGT's own area borders Dunmere: it goes there over land, and the area is excluded.
  Fleet(Egt(), 6);
  m_AI->RankLandingAreas(nullptr);
  EXPECT_TRUE(m_AI->GetLandingAreas().IsEmpty());
  ASSERT_EQ(m_AI->GetInvasionExclusions().GetSize(), 1);
  EXPECT_EQ(m_AI->GetInvasionExclusions().GetHeadData(), Dunmere());
}

TEST_F(AIInvasionTest, AtPeaceTheLastRankingGoesAndNoAreaIsRankedOrExcluded)
{
  CTorAI& westmark = Westmark();
  westmark.RankLandingAreas(nullptr);
  ASSERT_EQ(westmark.GetLandingAreas().GetSize(), 1);

  SetWarBetween(Tag("WMA"), Tag("DUN"), false);
  westmark.RankLandingAreas(nullptr);
  EXPECT_TRUE(westmark.GetLandingAreas().IsEmpty());
  EXPECT_TRUE(westmark.GetInvasionExclusions().IsEmpty());

  // An allied objective in its own area, which borders no enemy, is no area to reinforce either.
  westmark.GetAlliedObjectives().Append(1);
  westmark.RankLandingAreas(nullptr);
  EXPECT_TRUE(westmark.GetLandingAreas().IsEmpty());
  EXPECT_TRUE(westmark.GetInvasionExclusions().IsEmpty());
}

TEST_F(AIInvasionTest, AnInvasionWithoutFleetsOrArmiesOrWhoseArmiesHaveAllArrivedFinishesBeforeAnyOrder)
{
  CUnit* fleet = Fleet(Egt(), 6);
  CUnit* division = Division(Egt(), 7);
  struct SCase
  {
    const char* name;
    std::vector<CUnit*> units;
    int32_t armyAt;
    bool finished;
  };
  const SCase cases[] = {{"no army", {fleet}, 7, true},
                         {"no fleet", {division}, 7, true},
                         {"the army stands in the target's area", {fleet, division}, 9, true},
                         {"under way", {fleet, division}, 7, false}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    division->SetLocation(Province(c.armyAt));
    CAIInvasion& invasion = Invasion(c.units);
    EXPECT_EQ(invasion.IsFinished(), c.finished);
    m_AI->RemoveAgent(&invasion);
    Posted();
  }
  division->SetLocation(Province(7));
}

TEST_F(AIInvasionTest, TheArmiesGoToTheStagingPortWhereTheFleetsMergeBeforeAnyArmyIsLoaded)
{
  CUnit* first = Fleet(Egt(), 6);
  CUnit* second = Fleet(Egt(), 6);
  CUnit* walking = Division(Egt(), 7);
  CUnit* waiting = Division(Egt(), 6);
  CAIInvasion& invasion = Invasion({first, second, walking, waiting});

  invasion.Tick();
  EXPECT_FALSE(invasion.IsFinishedFlagSet());
  ASSERT_NE(invasion.GetStagingPort(), nullptr);
  EXPECT_EQ(invasion.GetStagingPort()->GetId(), 6) << "Eastgate's only port";
  EXPECT_EQ(invasion.GetPickupPort(), 6);
  EXPECT_EQ(invasion.GetEmbarkPort(*waiting), 6) << "it stands in the staging port";
  EXPECT_EQ(invasion.GetEmbarkPort(*walking), 6) << "sent there over land";
  // The army walking to the port is ordered; both fleets lie in the pickup port and merge, and nothing loads.
  const std::vector<std::string> asked = Asked();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "merge"), 1);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "load"), 0);
  EXPECT_EQ(m_AI->GetAIDestination(*walking), 6);
}

TEST_F(AIInvasionTest, ALoneFleetInTheStagingPortLoadsTheArmyThereAndSailsToInvadeALandingProvince)
{
  CUnit* fleet = Fleet(Egt(), 6);
  CUnit* division = Division(Egt(), 6);
  CAIInvasion& invasion = Invasion({fleet, division});
  invasion.Tick();
  ASSERT_FALSE(invasion.IsFinishedFlagSet());
  const std::vector<std::string> asked = Asked();
  ASSERT_EQ(asked.size(), 2u) << ::testing::PrintToString(asked);
  EXPECT_EQ(asked[0], "load");
  EXPECT_EQ(asked[1], Order(KEYWORD_INVASION, 9)) << "Dunmere's one port is the landing";
  EXPECT_EQ(invasion.GetTarget(), Province(9));
}

TEST_F(AIInvasionTest, ThePassKeepsAnInvasionOnlyWhileItsAreaIsRankedAndStopsACancelledOnesFleetAtItsBase)
{
  CUnit* fleet = Fleet(Egt(), 6);
  CUnit* division = Division(Egt(), 6);
  CAIInvasion& invasion = Invasion({fleet, division});
  m_AI->GetLandingAreas().Append(new SLandingArea{Dunmere(), 5, 0});
  CList<COwnerArea*> kept;
  m_AI->ReviewInvasions(kept);
  ASSERT_EQ(m_AI->GetInvasions().GetSize(), 1);
  ASSERT_EQ(kept.GetSize(), 1);
  EXPECT_EQ(kept.GetHeadData(), Dunmere());

  // Unranked: cancelled, its fleet (given a transport order) told to stop where it lies, the agent gone.
  invasion.Tick();
  Posted();
  CList<int32_t> objectives;
  objectives.Append(9);
  m_AI->IssueOrder(KEYWORD_TRANSPORT, fleet, 9, objectives, CCurrentGameState::GetInstance()->GetCurrentDate(),
                   CCurrentGameState::GetInstance()->GetCurrentDate(), CID());
  ExecutePosted<CSetOrderCommand>();
  for (SLandingArea* record : m_AI->GetLandingAreas())
    delete record;
  m_AI->GetLandingAreas().RemoveAll();
  kept.RemoveAll();
  m_AI->ReviewInvasions(kept);
  EXPECT_TRUE(kept.IsEmpty());
  EXPECT_TRUE(m_AI->GetInvasions().IsEmpty());
  EXPECT_EQ(Asked(), std::vector<std::string>{Order(KEYWORD_NONE, 6)});
  EXPECT_EQ(fleet->GetAIUnit(), nullptr);
  EXPECT_EQ(division->GetAIUnit(), nullptr);
}
// Westmark's theatre agent commands ten fit divisions at home; two transport fleets lie in its port. Dunmere, an
// enemy capital area, takes three times the divisions its strength asks, all aboard within the lift.
TEST_F(AIInvasionTest, SpareFitDivisionsAndEnoughTransportsBecomeAnInvasionOfTheBestLandingArea)
{
  CTorAI& westmark = Westmark();
  CCountry& wma = *Tag("WMA").GetCountry();
  CUnit* headquarters = MakeUnit(wma, CUnit::KIND_ARMY, {"hq_brigade"}, 2);
  CAIUnit* agent = westmark.CreateUnitAI(nullptr);
  ASSERT_NE(agent, nullptr);
  agent->SetUnit(headquarters);
  headquarters->SetAIUnit(agent);
  std::vector<CUnit*> divisions;
  for (int32_t n = 0; n < 10; ++n)
  {
    CUnit* division = Division(wma, 2);
    division->SetParent(headquarters);
    for (const std::unique_ptr<CSubUnit>& brigade : division->GetSubUnits())
      brigade->SetOrganisation(brigade->GetMaxOrganisation());
    divisions.push_back(division);
  }
  // A worn one is never taken.
  divisions.back()->GetSubUnits().front()->SetOrganisation(CFixedPoint());
  Fleet(wma, 1);
  Fleet(wma, 1);
  westmark.RankLandingAreas(nullptr);
  ASSERT_FALSE(westmark.GetLandingAreas().IsEmpty());

  // An area already served is passed over.
  CList<COwnerArea*> kept;
  kept.Append(Dunmere());
  westmark.PlanInvasions(kept, nullptr);
  EXPECT_TRUE(westmark.GetInvasions().IsEmpty());

  kept.RemoveAll();
  westmark.PlanInvasions(kept, nullptr);
  ASSERT_EQ(westmark.GetInvasions().GetSize(), 1);
  CAIInvasion& invasion = *westmark.GetInvasions().GetHeadData();
  EXPECT_EQ(invasion.GetTarget(), Province(9));
  const int32_t need = 3 * wma.GetAIStrategy().CalcAreaDivisions(Dunmere());
  EXPECT_EQ(invasion.GetArmyList()->GetSize(), need);
  EXPECT_FALSE(invasion.GetArmyList()->Contains(divisions.back()));
  EXPECT_GE(invasion.GetFleetList()->GetSize(), 1);
  for (CUnit* army : *invasion.GetArmyList())
    EXPECT_EQ(army->GetAIUnit(), &invasion);
  EXPECT_TRUE(invasion.IsActive());

  // Three invasions are the most the country plans for itself.
  for (int32_t n = 0; n < 2; ++n)
    westmark.GetInvasions().Append(new CAIInvasion(Tag("WMA")));
  westmark.PlanInvasions(kept, nullptr);
  EXPECT_EQ(westmark.GetInvasions().GetSize(), 3);
}
// A year of the sample game, every country computer-run, Westmark at war with Dunmere across the sea: the
// Westmark AI plans an invasion of Dunmere, gathers its force at its port and lands it, while every country places
// its finished units each day.
class AIInvasionCampaignTest : public HeadlessTest
{
protected:
  // Westmark's own start holds two divisions, one armoured: too few for the three times Dunmere's need that a
  // landing in an enemy capital area asks. Reinforced at home so that divisions can be spared, with transports for
  // six divisions of two brigades.
  static void ReinforceWestmark()
  {
    CUnit* army = nullptr;
    for (CUnit* unit : CCountryTag::Find("WMA").GetCountry()->GetUnits())
      if (unit->GetUnitKind() == CUnit::KIND_ARMY)
        army = unit;
    ASSERT_NE(army, nullptr);
    for (CUnit* division : MakeInfantryDivisions("WMA", {2, 2, 2, 2, 2, 2, 2, 2}, "Westmark Reserve "))
    {
      division->SetParent(army);
      for (const std::unique_ptr<CSubUnit>& brigade : division->GetSubUnits())
        brigade->SetOrganisation(brigade->GetMaxOrganisation());
    }
    for (int32_t n = 0; n < 2; ++n)
      ASSERT_NE(MakeFleet("WMA", {"transport_ship"}, 1), nullptr);
  }
  // Westmark reinforced, with two destroyers besides, at war with Dunmere; the first hour run.
  void StartTheCrossing()
  {
    StartWar(CCountryTag::Find("WMA"), CCountryTag::Find("DUN"));
    ReinforceWestmark();
    ASSERT_NE(MakeFleet("WMA", {"destroyer", "destroyer"}, 1), nullptr);
    ASSERT_TRUE(m_Game->AdvanceHours(1));
  }
  static CUnit* FirstArmy(const CCountryTag& tag)
  {
    for (CUnit* unit : tag.GetCountry()->GetUnits())
      if (unit->GetUnitKind() == CUnit::KIND_ARMY)
        return unit;
    return nullptr;
  }
  // Based in the port, under the game's own unit counter.
  static CUnit* MakeFleet(const char* letters, const std::vector<const char*>& ships, int32_t port)
  {
    CCountry& country = *CCountryTag::Find(letters).GetCountry();
    auto* fleet = new CNavy(country.GetCountryTag());
    fleet->RegisterId(NewUnitId());
    for (const char* key : ships)
    {
      std::unique_ptr<CSubUnit> ship = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(key));
      ship->RegisterId(NewUnitId());
      fleet->AddSubUnit(std::move(ship));
    }
    CProvince* province = CCurrentGameState::GetInstance()->GetProvince(port);
    fleet->SetLocation(province);
    fleet->SetBase(&province->GetNavalBase());
    country.AddUnit(fleet);
    fleet->SetName(CString("Westmark Transports"));
    return fleet;
  }
};

TEST_F(AIInvasionCampaignTest, AYearAtWarBeyondTheSeaSeesAnInvasionPlannedAndLandedAndTheDeploymentsRunDaily)
{
  RecordingLog log({LOG_AI, LOG_KERNEL_DEBUG});
  Start();
  StartWar(CCountryTag::Find("WMA"), CCountryTag::Find("DUN"));
  ReinforceWestmark();
  ASSERT_TRUE(m_Game->AdvanceHours(1));
  CTorAI* westmark = CCountryTag::Find("WMA").GetCountry()->GetAI();
  ASSERT_NE(westmark, nullptr);
  const CProvince* dunmere = CCurrentGameState::GetInstance()->GetProvince(9);
  bool landingOrdered = false;
  bool ashore = false;
  for (int32_t hour = 1; hour < 24 * 365; ++hour)
  {
    ASSERT_TRUE(m_Game->AdvanceHours(1));
    for (CAIInvasion* invasion : westmark->GetInvasions())
      for (const CUnit* fleet : *invasion->GetFleetList())
        landingOrdered =
            landingOrdered || (fleet->GetOrder() != nullptr && fleet->GetOrder()->GetType() == KEYWORD_INVASION);
    for (const CUnit* unit : CCountryTag::Find("WMA").GetCountry()->GetUnits())
      ashore = ashore || (unit->GetUnitKind() == CUnit::KIND_DIVISION && !unit->IsTransported() &&
                          unit->GetLocation() == dunmere);
  }
  std::map<std::string, int32_t> deployments;
  int32_t planned = 0;
  for (const SLoggedLine& line : log.Lines())
  {
    planned += line.text.rfind("PlanInvasions WMA ", 0) == 0 ? 1 : 0;
    if (line.text.rfind("AutoDeployUnits ", 0) == 0)
      ++deployments[line.text.substr(16, 3)];
  }
  EXPECT_GE(planned, 1);
  EXPECT_TRUE(landingOrdered);
  EXPECT_TRUE(ashore) << "Westmark's divisions came ashore in Dunmere";
  // Finished units wait at most a day: each country places them once a day.
  for (const char* letters : {"WMA", "LKL", "EGT", "DUN"})
  {
    EXPECT_GE(deployments[letters], 364) << letters;
    EXPECT_LE(deployments[letters], 366) << letters;
  }
  EndEveryWar();
}

// Within sixty days the reinforced Westmark plans the crossing, takes a warship fleet along with its transports,
// carries divisions across and lands them in Dunmere: the loading comes before the landing. Dunmere's own air
// group, based at home, goes up to intercept before the landing.
TEST_F(AIInvasionCampaignTest, WithinSixtyDaysWestmarkEmbarksDivisionsUnderEscortAndLandsThemInDunmere)
{
  Start();
  ASSERT_NO_FATAL_FAILURE(StartTheCrossing());
  CTorAI* westmark = CCountryTag::Find("WMA").GetCountry()->GetAI();
  ASSERT_NE(westmark, nullptr);
  const CProvince* dunmere = CCurrentGameState::GetInstance()->GetProvince(9);
  int32_t embarked = -1;
  int32_t escorted = -1;
  int32_t ashore = -1;
  int32_t intercepting = -1;
  for (int32_t hour = 0; hour < 24 * 60 && ashore < 0; ++hour)
  {
    ASSERT_TRUE(m_Game->AdvanceHours(1));
    for (const CUnit* unit : CCountryTag::Find("DUN").GetCountry()->GetUnits())
      if (intercepting < 0 && unit->IsAir() && unit->GetOrderType() == KEYWORD_AIR_INTERCEPT &&
          unit->GetLocation() == dunmere)
        intercepting = hour;
    for (CAIInvasion* invasion : westmark->GetInvasions())
      for (const CUnit* fleet : *invasion->GetFleetList())
        if (escorted < 0 && !invasion->GetArmyList()->IsEmpty() && fleet->GetTransportCapacity() == 0)
          escorted = hour;
    for (const CUnit* unit : CCountryTag::Find("WMA").GetCountry()->GetUnits())
    {
      if (unit->GetUnitKind() != CUnit::KIND_DIVISION)
        continue;
      if (embarked < 0 && unit->IsTransported())
        embarked = hour;
      if (embarked >= 0 && !unit->IsTransported() && unit->GetLocation() == dunmere)
        ashore = hour;
    }
  }
  EXPECT_GE(escorted, 0) << "no warship fleet went with the transports";
  EXPECT_GE(embarked, 0) << "no division embarked";
  EXPECT_GT(ashore, embarked) << "no division came ashore in Dunmere after embarking";
  EXPECT_GE(intercepting, 0) << "Dunmere's air group never flew a mission";
  EXPECT_LT(intercepting, ashore);
  EndEveryWar();
}

// Dunmere holding Eastgate's port and its neighbour too, with a division more under its army: its theatre marks a
// division as the garrison of one of its ports before Westmark's divisions come ashore.
TEST_F(AIInvasionCampaignTest, ADunmereWithTwoPortsGarrisonsOneBeforeWestmarkLands)
{
  Start();
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CCountryTag dunmere = CCountryTag::Find("DUN");
  for (const int32_t id : {6, 8})
    state.GetProvince(id)->ChangeOwner(dunmere, state.GetCurrentDate(), false, false);
  CUnit* army = FirstArmy(dunmere);
  ASSERT_NE(army, nullptr);
  MakeInfantryDivisions("DUN", {2}, "Dunmere Guard ").front()->SetParent(army);
  ASSERT_NO_FATAL_FAILURE(StartTheCrossing());
  CTorAI* ai = dunmere.GetCountry()->GetAI();
  ASSERT_NE(ai, nullptr);
  int32_t garrisoned = -1;
  int32_t ashore = -1;
  for (int32_t hour = 0; hour < 24 * 60 && ashore < 0; ++hour)
  {
    ASSERT_TRUE(m_Game->AdvanceHours(1));
    for (const CUnit* unit : dunmere.GetCountry()->GetUnits())
    {
      const SUnitAIRecord* record = ai->FindUnitRecord(*unit);
      const CProvince* at = unit->GetLocation();
      if (garrisoned < 0 && record != nullptr && record->garrison && unit->GetUnitKind() == CUnit::KIND_DIVISION &&
          at != nullptr && at->HasPort() && at->GetController() == dunmere)
        garrisoned = hour;
    }
    for (const CUnit* unit : CCountryTag::Find("WMA").GetCountry()->GetUnits())
      if (unit->GetUnitKind() == CUnit::KIND_DIVISION && !unit->IsTransported() && unit->GetLocation() != nullptr &&
          unit->GetLocation()->GetOwner() == dunmere)
        ashore = hour;
  }
  EXPECT_GE(garrisoned, 0) << "no Dunmere division held a port as its garrison";
  EXPECT_GT(ashore, garrisoned) << "Westmark never came ashore after the garrison was set";
  EndEveryWar();
}
// Dunmere holding Eastgate and Greywall (6, 8) against Eastgate's army at Frosthold (7), and Millford (5) beyond
// the sea, with twelve fit divisions in its theatre: at war on its land front it keeps a share of them back as a
// reserve from the first sort on, and still has one behind the front when Westmark lands at Millford, the one port
// not held too strongly for a landing. Eastgate is played from this machine: two computer countries that
// border each other make a white peace within days, and the front would go with the war.
TEST_F(AIInvasionCampaignTest, ADunmereAtWarOnItsLandFrontKeepsAReserveBehindItWhileWestmarkLands)
{
  Start();
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CCountryTag dunmere = CCountryTag::Find("DUN");
  const CCountryTag eastgate = CCountryTag::Find("EGT");
  m_Game->RecordPlayers({{"Ann", m_Game->GetSession().GetMachineId(), "EGT"}});
  for (CUnit* unit : eastgate.GetCountry()->GetUnits())
    if (unit->IsArmy())
      unit->SetLocation(state.GetProvince(7));
  for (const int32_t id : {6, 8, 5})
    state.GetProvince(id)->Conquer(dunmere, state.GetCurrentDate(), false, true, true);
  // Eastgate's front holds: Dunmere would otherwise take Frosthold, and its front with it.
  MakeInfantryDivisions("EGT", {2, 2, 2, 2, 2, 2}, "Eastgate Guard ");
  CUnit* army = FirstArmy(dunmere);
  ASSERT_NE(army, nullptr);
  // One brigade each: Westmark's need for Dunmere's own area stays within what it can ship. Six of them stand at
  // Eastgate from the start: both home ports are held too strongly for a landing from the first plan on.
  int32_t made = 0;
  for (CUnit* division : MakeInfantryDivisions("DUN", std::vector<int32_t>(10, 1), "Dunmere Guard "))
  {
    division->SetParent(army);
    if (made++ < 6)
      division->SetLocation(state.GetProvince(6));
  }
  // Fit, so that the reserve is the share the sort keeps back, not divisions too worn for the line.
  for (const CCountryTag& tag : {dunmere, eastgate})
    for (CUnit* unit : tag.GetCountry()->GetUnits())
      for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        subUnit->SetOrganisation(subUnit->GetMaxOrganisation());
  ASSERT_NO_FATAL_FAILURE(StartTheCrossing());
  CTorAI* ai = dunmere.GetCountry()->GetAI();
  ASSERT_NE(ai, nullptr);
  CAIUnit* theatre = nullptr;
  for (CAIUnit* agent : ai->GetUnitAIs())
    if (agent->GetUnit() != nullptr && agent->GetUnit()->GetUnitKind() == CUnit::KIND_THEATRE)
      theatre = agent;
  ASSERT_NE(theatre, nullptr);
  // Reserve divisions at the first look, while every division is still fit.
  int32_t atStart = 0;
  int32_t ashore = -1;
  // The reserve divisions at the landing's hour, and those of them behind the front.
  int32_t reserve = 0;
  int32_t behind = 0;
  for (int32_t hour = 0; hour < 24 * 60 && ashore < 0; ++hour)
  {
    ASSERT_TRUE(m_Game->AdvanceHours(1));
    ASSERT_TRUE(theatre->IsFrontAtWar()) << "hour " << hour;
    reserve = 0;
    behind = 0;
    for (const CUnit* unit : dunmere.GetCountry()->GetUnits())
    {
      const SUnitAIRecord* record = ai->FindUnitRecord(*unit);
      if (record == nullptr || !record->reserve || unit->GetUnitKind() != CUnit::KIND_DIVISION)
        continue;
      ++reserve;
      const CProvince* at = unit->GetLocation();
      behind += at != nullptr && at->GetController() == dunmere && !at->IsFrontProvince(false) ? 1 : 0;
    }
    if (hour == 0)
      atStart = reserve;
    for (const CUnit* unit : CCountryTag::Find("WMA").GetCountry()->GetUnits())
      if (unit->GetUnitKind() == CUnit::KIND_DIVISION && !unit->IsTransported() && unit->GetLocation() != nullptr &&
          unit->GetLocation()->GetOwner() == dunmere)
        ashore = hour;
  }
  EXPECT_GT(theatre->GetDivisions().GetSize(), 10);
  EXPECT_GE(atStart, 1) << "the first sort kept no share of the fit line back";
  ASSERT_GE(ashore, 0) << "Westmark never came ashore";
  EXPECT_GE(reserve, 1) << "the reserve was gone when Westmark landed";
  EXPECT_GE(behind, 1) << "no reserve division stood behind the front when Westmark landed";
  EXPECT_TRUE(dunmere.GetCountry()->IsAtWarWith(eastgate));
  EndEveryWar();
}
// Troops aboard a fleet that lies in a home port with no voyage before it (an invasion that ended at sea sent it
// home loaded) go ashore by the next day: aboard they are no free divisions, and the fleet carries nobody else.
TEST_F(AIInvasionCampaignTest, TroopsLeftAboardInAHomePortGoAshoreByTheNextDay)
{
  Start();
  CUnit* fleet = MakeFleet("WMA", {"transport_ship"}, 1);
  CUnit* division = MakeInfantryDivisions("WMA", {2}, "Westmark Passengers ").front();
  division->SetParent(FirstArmy(CCountryTag::Find("WMA")));
  division->SetLocation(fleet->GetLocation());
  fleet->AsNavy()->LoadUnit(division);
  ASSERT_TRUE(division->IsTransported());
  ASSERT_TRUE(m_Game->AdvanceHours(25));
  EXPECT_FALSE(division->IsTransported());
  EXPECT_FALSE(fleet->AsNavy()->IsTransporting());
  ASSERT_NE(division->GetLocation(), nullptr);
  EXPECT_TRUE(division->GetLocation()->GetTemplate()->IsLand());
  EXPECT_EQ(division->GetLocation()->GetController(), CCountryTag::Find("WMA"));
}
} // namespace
