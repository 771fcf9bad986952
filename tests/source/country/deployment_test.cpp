/*
 * Checks how a country places a waiting deployment under a parent unit and how it finds a new
 * place for a shattered one. The fixture builds a world of two countries, and its helpers make
 * units on the map, pending deployments and leaders. A test takes the pointers and ids it needs,
 * makes the call, then compares location, parent, sub-units, handled messages or queued deletions.
 * Game state, id registry and message handler are global, so tests that loop over cases remove
 * their units after each round. Countries own their units and the fixture owns the leaders, which
 * decides the order of the teardown.
 */
#include "country/country.h"

#include "ai/ai.h"
#include "map/areas.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/aiobject.h"
#include "support/countryteardown.h"
#include "unit/deployment.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "support/unittypes.h"
#include "unit/unit.h"
#include "support/inbattle.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace
{
// The index given to SetAutomation for the country's leader assignment. With it off, a parent
// without a leader stays without one after a merge.
constexpr int32_t ASSIGN_LEADERS = 3;

// The sample world: Westland holds its mainland 1 to 5 (one owner area; Westmark, 1, is the acting capital),
// Eastland 6 to 9. Westland is the local player's country. Sub-units are of a type of strength 3.000 at most.
class DeploymentTest : public SampleWorldTest
{
protected:
  // Ownership has to be set before the owner areas are built, because an area groups the provinces
  // one owner holds. The controller is set last of the country steps, so Westland counts as the
  // local player's and gets the messages the tests read.
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    IdRegistry::SetIdBase(0, 1);
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    Give(m_West, {1, 2, 3, 4, 5});
    Give(m_East, {6, 7, 8, 9});
    West().SetActingCapitalId(1);
    COwnerArea::BuildAllAreas();
    State().SetCountries(*CCountryDataBase::GetInstance());
    State().SetController(m_West, 1);
    m_Type = LoadUnitTypes({"infantry = { max_strength = 3 }"}).GetSubUnit("infantry");
    // The three message types the tests look up by name are registered by hand. The queue is
    // emptied afterwards so that a test may demand an empty one without clearing it first.
    CMessageHandler& handler = CMessageHandler::Get();
    for (const char* type : {"TRANSFEREDSUBUNIT", "ATTACHEDUNIT", "SHATTERED"})
      handler.AddMessageType(type);
    handler.ClearHandledMessages();
  }

  // The countries go first, because their units and leader lists hold plain pointers to the
  // leaders in m_Leaders. The sub-unit definitions must likewise outlast the units whose sub-units
  // were created from them.
  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    m_Leaders.clear();
    ResetIdCounters();
    DestroySubUnitDataBase();
    CMessageHandler::DestroyInstance();
    SampleWorldTest::TearDown();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  CCountry& West() const { return *m_West.GetCountry(); }
  CCountry& East() const { return *m_East.GetCountry(); }

  // Makes a unit that is neither on the map nor in its owner's list, so the caller owns it until
  // it hands it over. Sub-units are numbered from 1: "Rifles" with two of them gets "Rifles 1" and
  // "Rifles 2". Each starts at the type's full strength, 3.000.
  std::unique_ptr<CUnit> NewUnit(CUnit::EKind kind, const char* name, int32_t subUnits, const CCountryTag& owner)
  {
    auto unit = std::make_unique<CUnit>(kind, owner);
    unit->RegisterId(NewUnitId());
    unit->SetName(CString(name));
    for (int32_t index = 0; index < subUnits; ++index)
    {
      std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(*m_Type);
      subUnit->SetName(CString(std::string(name) + " " + std::to_string(index + 1)));
      subUnit->SetManpowerStrength(CFixedPoint(3));
      unit->AddSubUnit(std::move(subUnit));
    }
    return unit;
  }
  // A unit on the map, listed by its owner, which deletes it.
  CUnit* Unit(CUnit::EKind kind, const char* name, int32_t at, CUnit* parent = nullptr, int32_t subUnits = 2,
              const CCountryTag* owner = nullptr)
  {
    // The unit leaves its smart pointer here, and AddUnit below hands it to the owning country.
    // The returned pointer is therefore only borrowed and is dead once the unit is merged away or
    // cleared.
    CUnit* unit = NewUnit(kind, name, subUnits, owner != nullptr ? *owner : m_West).release();
    // A province id of 0 or less leaves the unit off the map. MoveTo sets the place directly, so a
    // test can stand a navy in a province without a naval base.
    unit->MoveTo(at > 0 ? &Province(at) : nullptr);
    unit->SetParent(parent);
    unit->GetOwner().GetCountry()->AddUnit(unit);
    return unit;
  }
  // A new unit waiting in Westland's deployments.
  CUnitDeployment* Pending(CUnit::EKind kind, const char* name, int32_t subUnits)
  {
    // The country takes the deployment over, so the returned pointer is good only while the
    // deployment is still listed. Tests fetch the unit from it before the transfer, as a
    // successful transfer removes the deployment.
    auto deployment = std::make_unique<CUnitDeployment>(m_West);
    deployment->SetUnit(NewUnit(kind, name, subUnits, m_West));
    CUnitDeployment* pending = deployment.get();
    West().AddDeployment(std::move(deployment));
    return pending;
  }
  // Owner areas keep a list of their ports, so a test that expects a fleet to find a base away
  // from its parent must call BuildAllAreas after this. Where the parent itself stands in the
  // province, no rebuild is needed.
  void NavalBase(int32_t id, int32_t level = 1)
  {
    Province(id).CreatePort(11);
    Province(id).SetNavalBaseLevel(CFixedPoint(level));
  }

  // Deletes the head of each list until the list is empty, relying on DeleteUnit to take the unit
  // off it. Pending deployments are not touched and pile up over the rounds of a table.
  void ClearUnits()
  {
    for (CCountry* country : {&West(), &East()})
      while (!country->GetUnits().IsEmpty())
        State().DeleteUnit(country->GetUnits().GetHeadData(), false, 0);
  }
  // What the end of the hour does: the units queued for deletion are deleted. Answers their number.
  int32_t DeleteQueuedUnits()
  {
    // The queue holds ids, not pointers, so each unit is looked up in the registry at the moment
    // it is deleted. A second call answers 0 unless something was queued in between.
    int32_t deleted = 0;
    CID id;
    while (State().PopUnitDeletion(id))
    {
      State().DeleteUnit(dynamic_cast<CUnit*>(IdRegistry::Find(id)), false, 0);
      ++deleted;
    }
    return deleted;
  }

  static const CMessageHandler::MessageQueue& Messages() { return CMessageHandler::Get().GetHandledMessages(); }
  // The variables a message appends to the country's own, as "KEY=value".
  static std::vector<std::string> Appended(const CMessage& message)
  {
    const TextVariableList& variables = message.GetTextVariables();
    std::vector<std::string> appended;
    EXPECT_GE(variables.size(), 3u);
    EXPECT_EQ(variables.front().key, CString("COUNTRY")) << "the country's own variables come first";
    // COUNTRY, MONARCHTITLE and TITLE; the ministers add none yet.
    for (size_t index = 3; index < variables.size(); ++index)
      appended.push_back(variables[index].key.GetString() + "=" + variables[index].value.GetString());
    return appended;
  }
  // Plain pointers in list order, so that comparing two results checks the identity and the order
  // of the sub-units, not merely their number.
  static std::vector<const CSubUnit*> SubUnits(const CUnit& unit)
  {
    std::vector<const CSubUnit*> subUnits;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
      subUnits.push_back(subUnit.get());
    return subUnits;
  }
  static std::vector<const CUnit*> Children(const CUnit& unit)
  {
    std::vector<const CUnit*> children;
    for (const CUnit* child : unit.GetChildren())
      children.push_back(child);
    return children;
  }
  // A land leader of an army's rank unless told another.
  CLeader& Leader(uint32_t number, int32_t skill, int32_t rank = 3)
  {
    // Leaders live on the heap, so a returned reference survives the growth of the vector by later
    // calls. The order of the calls is the order in the country's list, which decides between
    // leaders of equal skill.
    m_Leaders.push_back(std::make_unique<CLeader>(number, skill, 0));
    m_Leaders.back()->SetRank(rank);
    West().AddActiveLeader(m_Leaders.back().get());
    return *m_Leaders.back();
  }

  CCountryTag m_West;
  CCountryTag m_East;
  // Borrowed from the sub-unit database and valid until TearDown destroys it.
  CSubUnitDefinition* m_Type = nullptr;
  std::vector<std::unique_ptr<CLeader>> m_Leaders;
};

// The merge needs two things: a single sub-unit in the new unit, and a parent of the same class.
// The parent starts with two sub-units and ends with three, the newcomer in last place.
TEST_F(DeploymentTest, AOneBrigadeUnitOfTheParentsClassGivesItsBrigadeAndIsDeleted)
{
  struct SCase
  {
    const char* name;
    CUnit::EKind unit;
    CUnit::EKind parent;
  };
  const SCase cases[] = {
      {"a division under an army", CUnit::KIND_DIVISION, CUnit::KIND_ARMY},
      {"an army under a theatre: the land kinds are one class", CUnit::KIND_ARMY, CUnit::KIND_THEATRE},
      {"a wing under an air unit", CUnit::KIND_AIR, CUnit::KIND_AIR},
  };
  NavalBase(2);
  // An air unit may only be placed where there is an air base. Without one here the wing could not
  // join its parent's province.
  Province(2).SetAirBaseLevel(CFixedPoint(1));
  for (const SCase& c : cases)
  {
    CMessageHandler::Get().ClearHandledMessages();
    CUnit* parent = Unit(c.parent, "First Army", 2);
    CUnitDeployment* deployment = Pending(c.unit, "Rifles", 1);
    CUnit* unit = deployment->GetUnit();
    // Sub-unit, id and the parent's list are noted before the call, because the deployment and its
    // unit no longer exist after it. The registry lookup by id then proves the deletion without
    // touching the freed unit.
    const CSubUnit* brigade = unit->GetSubUnits().front().get();
    const CID id = unit->GetId();
    const std::vector<const CSubUnit*> before = SubUnits(*parent);

    West().TransferSubUnit(deployment, parent);

    EXPECT_TRUE(West().GetDeployments().empty()) << c.name;
    std::vector<const CSubUnit*> expected = before;
    expected.push_back(brigade);
    EXPECT_EQ(SubUnits(*parent), expected) << c.name;
    EXPECT_EQ(parent->GetSubUnitCount(), 3) << c.name;
    EXPECT_EQ(IdRegistry::Find(id), nullptr) << c.name << ": the emptied unit is deleted";
    EXPECT_EQ(West().GetUnits().GetSize(), 1) << c.name << ": only the parent is listed";
    EXPECT_EQ(Province(2).GetUnits().GetSize(), 1) << c.name;
    // The placement announces the unit first; the transfer's message is the last.
    ASSERT_FALSE(Messages().empty()) << c.name;
    const CMessage& message = Messages().back();
    EXPECT_EQ(message.GetType()->GetName(), CString("TRANSFEREDSUBUNIT")) << c.name;
    // SUB is the sub-unit's own name, numbered by NewUnit, while OLD is the name of the unit it
    // left. Both have to be read before that unit is deleted.
    EXPECT_EQ(Appended(message), (std::vector<std::string>{"SUB=Rifles 1", "OLD=Rifles", "NEW=First Army"}))
        << c.name;
    EXPECT_EQ(message.GetFirstCountry(), m_West) << c.name;
    EXPECT_TRUE(message.GetSecondCountry().IsNull()) << c.name;
    EXPECT_EQ(message.GetProvinceId(), 2) << c.name;
    // Without this the parent would still be listed in the next round, and the checks for exactly
    // one unit would fail.
    ClearUnits();
  }
}

// The parent has a count of 4 but no sub-unit objects behind it. The merge must add to the count,
// 4 + 1 = 5, and not take it anew from the list, which would give 1.
TEST_F(DeploymentTest, AParentKnownOnlyByItsCountOfSubUnitsCountsTheMergedOne)
{
  CUnit* parent = Unit(CUnit::KIND_ARMY, "Loaded Army", 2, nullptr, 0);
  parent->SetSubUnitCount(4);
  West().TransferSubUnit(Pending(CUnit::KIND_DIVISION, "Rifles", 1), parent);
  EXPECT_EQ(parent->GetSubUnitCount(), 5);
  EXPECT_EQ(parent->GetSubUnits().size(), 1u);
}

// Failing either condition of the merge leads here: two sub-units in the first case, a parent of
// another class in the other three. The unit keeps its own sub-units and the parent's count stays
// at 2.
TEST_F(DeploymentTest, AnyOtherUnitIsAttachedWhole)
{
  struct SCase
  {
    const char* name;
    CUnit::EKind unit;
    int32_t subUnits;
    CUnit::EKind parent;
    int32_t placed;
  };
  // The only naval base is at 5 while the parents stand at 2, so the navy alone ends up at 5. The
  // land and air units may stay in the parent's province.
  NavalBase(5);
  Province(2).SetAirBaseLevel(CFixedPoint(1));
  COwnerArea::BuildAllAreas();
  const SCase cases[] = {
      {"a two-brigade division under an army", CUnit::KIND_DIVISION, 2, CUnit::KIND_ARMY, 2},
      {"a one-ship navy under a land parent", CUnit::KIND_NAVY, 1, CUnit::KIND_ARMY, 5},
      {"a one-brigade division under a navy", CUnit::KIND_DIVISION, 1, CUnit::KIND_NAVY, 2},
      {"a one-wing air unit under an army", CUnit::KIND_AIR, 1, CUnit::KIND_ARMY, 2},
  };
  for (const SCase& c : cases)
  {
    CMessageHandler::Get().ClearHandledMessages();
    CUnit* parent = Unit(c.parent, "Home Command", 2);
    CUnitDeployment* deployment = Pending(c.unit, "Newcomers", c.subUnits);
    CUnit* unit = deployment->GetUnit();
    const std::vector<const CSubUnit*> own = SubUnits(*unit);

    West().TransferSubUnit(deployment, parent);

    EXPECT_TRUE(West().GetDeployments().empty()) << c.name;
    EXPECT_EQ(unit->GetParent(), parent) << c.name;
    EXPECT_EQ(SubUnits(*unit), own) << c.name;
    EXPECT_EQ(parent->GetSubUnitCount(), 2) << c.name;
    EXPECT_TRUE(West().GetUnits().Contains(unit)) << c.name;
    EXPECT_EQ(unit->GetLocation(), &Province(c.placed)) << c.name;
    // The placement announces the unit first; the attachment's message is the last.
    ASSERT_FALSE(Messages().empty()) << c.name;
    const CMessage& message = Messages().back();
    EXPECT_EQ(message.GetType()->GetName(), CString("ATTACHEDUNIT")) << c.name;
    EXPECT_EQ(Appended(message), (std::vector<std::string>{"UNIT=Newcomers", "PARENT=Home Command"})) << c.name;
    EXPECT_EQ(message.GetFirstCountry(), m_West) << c.name;
    EXPECT_TRUE(message.GetSecondCountry().IsNull()) << c.name;
    EXPECT_EQ(message.GetProvinceId(), c.placed) << c.name;
    ClearUnits();
  }
}
TEST_F(DeploymentTest, WhereTheParentStandsIsNotAllowedTheNearestAllowedProvinceOfTheCapitalsAreaIsTaken)
{
  // Distances: from Eastgate (6) to Amberton (3) 151, to Highmoor (2) 192, to the others more; from Fenwick
  // (4) to Millford (5) 81, to Highmoor 137; from Amberton to Highmoor and to Millford 80 each; from
  // Highmoor to Amberton 80, to Millford 128. Ports are listed best first, air bases highest first.
  struct SCase
  {
    const char* name;
    CUnit::EKind kind;
    int32_t parentAt;
    std::vector<std::pair<int32_t, int32_t>> bases; // province and level
    int32_t placed;
  };
  // Worked through: the division's parent stands at 6, and 3 at 151 beats 2 at 192. From 4 the
  // fleet takes 5 at 81 over the higher base at 2, 137 away. From 3 both ports are 80 away, so a
  // later port must be strictly nearer to win, and the higher level, listed first, is kept. From 2
  // the air unit takes 3 at 80 over 5 at 128.
  const SCase cases[] = {
      {"a land unit under a parent in a foreign province", CUnit::KIND_DIVISION, 6, {}, 3},
      {"a fleet goes to the nearest port with a naval base, not the best", CUnit::KIND_NAVY, 4, {{2, 2}, {5, 1}}, 5},
      {"of equal distances the first port listed", CUnit::KIND_NAVY, 3, {{5, 2}, {2, 1}}, 5},
      {"of equal distances the first port listed, again", CUnit::KIND_NAVY, 3, {{2, 2}, {5, 1}}, 2},
      {"an air unit goes to the nearest air base", CUnit::KIND_AIR, 2, {{5, 2}, {3, 1}}, 3},
  };
  for (const SCase& c : cases)
  {
    // The provinces live through all rounds, so the bases of the previous case are removed first.
    // Otherwise an old base could be nearer than those the case names.
    for (int32_t id = 1; id <= 5; ++id)
    {
      Province(id).SetNavalBaseLevel(CFixedPoint());
      Province(id).SetAirBaseLevel(CFixedPoint());
    }
    for (const auto& [id, level] : c.bases)
    {
      if (c.kind == CUnit::KIND_NAVY)
        NavalBase(id, level);
      else
        Province(id).SetAirBaseLevel(CFixedPoint(level));
    }
    // Must follow the new levels, since the order of the listed ports and air bases depends on
    // them.
    COwnerArea::BuildAllAreas();
    CUnit* parent = Unit(CUnit::KIND_ARMY, "Field Army", c.parentAt);
    // Two sub-units make the unit attach whole, so its pointer can still be followed after the
    // transfer.
    CUnitDeployment* deployment = Pending(c.kind, "Reserves", 2);
    CUnit* unit = deployment->GetUnit();
    West().TransferSubUnit(deployment, parent);
    EXPECT_TRUE(West().GetDeployments().empty()) << c.name;
    EXPECT_EQ(unit->GetLocation(), &Province(c.placed)) << c.name;
    EXPECT_EQ(unit->GetParent(), parent) << c.name;
    ClearUnits();
  }
}

// A refused transfer has to leave everything as it was: the deployment listed with its unit, the
// unit without place or parent, both counts at 1 and no message sent.
TEST_F(DeploymentTest, WithNoAllowedProvinceTheDeploymentStaysAndNothingChanges)
{
  struct SCase
  {
    const char* name;
    std::function<void()> setUp;
    CUnit::EKind kind;
    int32_t parentAt;
  };
  // The first two cases fail for want of a base. In the last two the parent stands in Eastland,
  // where a Westland division may not go, so the search falls back on the capital's area, and
  // there is none of Westland's own: capital 0 names no province and 7 belongs to Eastland.
  const SCase cases[] = {
      {"a fleet without a naval base in the capital's area", [] {}, CUnit::KIND_NAVY, 2},
      {"an air unit without an air base", [] {}, CUnit::KIND_AIR, 2},
      {"no acting capital", [&] { West().SetActingCapitalId(0); }, CUnit::KIND_DIVISION, 6},
      {"an acting capital in another's area", [&] { West().SetActingCapitalId(7); }, CUnit::KIND_DIVISION, 6},
  };
  for (const SCase& c : cases)
  {
    // Restored before the case's own setup runs, since the last two cases change the capital.
    West().SetActingCapitalId(1);
    c.setUp();
    CUnit* parent = Unit(CUnit::KIND_ARMY, "Field Army", c.parentAt, nullptr, 1);
    CUnitDeployment* deployment = Pending(c.kind, "Reserves", 1);
    CUnit* unit = deployment->GetUnit();
    // Refused deployments of earlier rounds are still listed, because ClearUnits leaves them
    // alone. The size is therefore compared with the one just before the call, and the newest
    // deployment is looked for at the back.
    const size_t pending = West().GetDeployments().size();
    West().TransferSubUnit(deployment, parent);
    ASSERT_EQ(West().GetDeployments().size(), pending) << c.name;
    EXPECT_EQ(West().GetDeployments().back().get(), deployment) << c.name;
    EXPECT_EQ(deployment->GetUnit(), unit) << c.name;
    EXPECT_EQ(unit->GetLocation(), nullptr) << c.name;
    EXPECT_EQ(unit->GetParent(), nullptr) << c.name;
    EXPECT_EQ(unit->GetSubUnitCount(), 1) << c.name;
    EXPECT_EQ(parent->GetSubUnitCount(), 1) << c.name;
    EXPECT_EQ(West().GetUnits().GetSize(), 1) << c.name;
    EXPECT_TRUE(Messages().empty()) << c.name;
    ClearUnits();
  }
}

// Four calls that must be refused: no parent, no deployment, a deployment the country does not
// list, and a listed one without a unit. The two listed deployments remain at the end.
TEST_F(DeploymentTest, CallsWithoutAPlaceableDeploymentOfTheCountryChangeNothing)
{
  CUnit* parent = Unit(CUnit::KIND_ARMY, "Field Army", 2);
  CUnitDeployment* own = Pending(CUnit::KIND_DIVISION, "Reserves", 1);
  West().TransferSubUnit(own, nullptr);
  West().TransferSubUnit(nullptr, parent);
  // It carries Westland's own tag but is never added to the country, so being in the list is what
  // counts, not the tag.
  auto foreign = std::make_unique<CUnitDeployment>(m_West);
  foreign->SetUnit(NewUnit(CUnit::KIND_DIVISION, "Stray", 1, m_West));
  West().TransferSubUnit(foreign.get(), parent);
  EXPECT_NE(foreign->GetUnit(), nullptr) << "a deployment the country does not hold";
  auto empty = std::make_unique<CUnitDeployment>(m_West);
  CUnitDeployment* unitless = empty.get();
  West().AddDeployment(std::move(empty));
  West().TransferSubUnit(unitless, parent);
  EXPECT_EQ(West().GetDeployments().size(), 2u);
  EXPECT_NE(own->GetUnit(), nullptr);
  EXPECT_EQ(parent->GetSubUnitCount(), 2);
  EXPECT_TRUE(parent->GetChildren().IsEmpty());
  EXPECT_TRUE(Messages().empty());
}

// The placing runs on every machine, and only the AI's machine holds the country's AI object.
TEST_F(DeploymentTest, AUnitJoinsTheSameParentWithAndWithoutAnAIObject)
{
  for (const bool withAI : {false, true})
    for (const int32_t subUnits : {1, 2})
    {
      SCOPED_TRACE(std::string(withAI ? "with" : "without") + " an AI object, sub-units " + std::to_string(subUnits));
      CTorAI* ai = withAI ? GiveAIObject(West().GetCountryTag()) : nullptr;
      // The second army is of the same kind and could take the division just as well. It must stay
      // at two sub-units, which shows that the parent given is the one used, whatever an AI object
      // might prefer.
      CUnit* parents[] = {Unit(CUnit::KIND_ARMY, "First", 2), Unit(CUnit::KIND_ARMY, "Second", 3)};
      CUnitDeployment* deployment = Pending(CUnit::KIND_DIVISION, "Reserves", subUnits);
      CUnit* unit = deployment->GetUnit();
      West().TransferSubUnit(deployment, parents[0]);
      EXPECT_EQ(parents[0]->GetSubUnitCount(), subUnits == 1 ? 3 : 2) << "a single sub-unit joins the parent";
      EXPECT_EQ(parents[1]->GetSubUnitCount(), 2);
      // A single sub-unit is merged and its unit deleted, so the pointer may be followed only when
      // there were two.
      if (subUnits != 1)
        EXPECT_EQ(unit->GetParent(), parents[0]);
      ClearUnits();
      if (ai != nullptr)
        DeleteAIObject(ai);
    }
}

// Of the leaders made here, 104 with skill 9 already leads another army and 106 with skill 8 has
// the wrong rank. That leaves 102 and 103 with skill 5, and 102 was added first.
TEST_F(DeploymentTest, AParentWithoutALeaderPicksTheBestFreeOneWhenLeadersAreAssigned)
{
  Leader(101, 2);
  CLeader& best = Leader(102, 5);
  Leader(103, 5);
  CLeader& busy = Leader(104, 9);
  Leader(106, 8, 2);
  struct SCase
  {
    const char* name;
    bool automation;
    bool led;
    CUnit::EKind kind;
    const CLeader* leader;
  };
  CLeader& own = Leader(105, 1);
  const SCase cases[] = {
      {"the highest skill, the first of equals, not one leading or of another rank", true, false, CUnit::KIND_DIVISION, &best},
      {"assignment off", false, false, CUnit::KIND_DIVISION, GetNullLeader()},
      {"a parent with a leader keeps it", true, true, CUnit::KIND_DIVISION, &own},
      {"an attached unit gives its parent none", true, false, CUnit::KIND_NAVY, GetNullLeader()},
  };
  NavalBase(5);
  COwnerArea::BuildAllAreas();
  for (const SCase& c : cases)
  {
    West().SetAutomation(ASSIGN_LEADERS, c.automation);
    // Made anew in each round, as ClearUnits deletes the army and its leader would then be free to
    // be picked.
    Unit(CUnit::KIND_ARMY, "Guards", 3)->SetLeader(&busy);
    CUnit* parent = Unit(CUnit::KIND_ARMY, "Field Army", 2);
    if (c.led)
      parent->SetLeader(&own);
    West().TransferSubUnit(Pending(c.kind, "Reserves", 1), parent);
    // A parent without a leader answers the shared null leader, not a null pointer, so the cases
    // compare against GetNullLeader.
    EXPECT_EQ(parent->GetLeader(), c.leader) << c.name;
    ClearUnits();
  }
}

TEST_F(DeploymentTest, OnlyTheLocalPlayersCountryIsToldAndTheGameChangesAlike)
{
  // The local player now holds Eastland, so nothing that happens to Westland may reach the
  // handler. Merge, attachment and rehoming must still change the game exactly as they do for a
  // local country, or machines would drift apart.
  State().SetController(m_West, 0);
  State().SetController(m_East, 1);
  NavalBase(5);
  COwnerArea::BuildAllAreas();
  CUnit* parent = Unit(CUnit::KIND_ARMY, "Field Army", 2);
  CUnitDeployment* merged = Pending(CUnit::KIND_DIVISION, "Rifles", 1);
  West().TransferSubUnit(merged, parent);
  CUnitDeployment* attached = Pending(CUnit::KIND_NAVY, "Flotilla", 1);
  CUnit* fleet = attached->GetUnit();
  West().TransferSubUnit(attached, parent);
  EXPECT_EQ(parent->GetSubUnitCount(), 3);
  EXPECT_EQ(fleet->GetParent(), parent);
  EXPECT_EQ(fleet->GetLocation(), &Province(5));
  CUnit* shattered = Unit(CUnit::KIND_DIVISION, "Broken", 3);
  West().RehomeUnit(shattered);
  EXPECT_EQ(shattered->GetLocation(), &Province(1));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DeploymentTest, AShatteredUnitGoesToItsTheatreOrTheCapitalWithATenthOfItsStrength)
{
  struct SCase
  {
    const char* name;
    int32_t theatreAt; // 0: no theatre above
    int32_t home;
  };
  // The division stands at 3 under an army, so the theatre is found two levels up. It is of use
  // only when it is on the map and in another province; in the other cases the acting capital, 1,
  // takes the unit.
  const SCase cases[] = {
      {"a theatre in the unit's own province: the acting capital", 3, 1},
      {"a theatre elsewhere: the theatre's province", 4, 4},
      {"no theatre: the acting capital", 0, 1},
      {"a theatre off the map: the acting capital", -1, 1},
  };
  for (const SCase& c : cases)
  {
    CMessageHandler::Get().ClearHandledMessages();
    // For -1 the theatre exists but std::max turns its place into 0, which Unit takes as off the
    // map. For 0 no theatre is made and the army has no parent.
    CUnit* theatre = c.theatreAt != 0 ? Unit(CUnit::KIND_THEATRE, "Western Theatre", std::max(c.theatreAt, 0)) : nullptr;
    CUnit* army = Unit(CUnit::KIND_ARMY, "First Army", 3, theatre);
    CUnit* division = Unit(CUnit::KIND_DIVISION, "Third Rifles", 3, army, 4);
    // Raw thousandths before and after. A tenth is kept and the remainder cut off, not rounded:
    // 999 gives 99 and 9 gives 0.
    const int32_t strengths[] = {999, 3000, 9, 0};
    const int32_t kept[] = {99, 300, 0, 0};
    for (size_t index = 0; index < 4; ++index)
      division->GetSubUnits()[index]->SetManpowerStrength(CFixedPoint::FromRaw(strengths[index]));
    SetFighting(*division, true);

    West().RehomeUnit(division);

    EXPECT_EQ(division->GetLocation(), &Province(c.home)) << c.name;
    EXPECT_FALSE(division->IsInCombat()) << c.name;
    for (size_t index = 0; index < 4; ++index)
      EXPECT_EQ(division->GetSubUnits()[index]->GetManpowerStrength().GetRaw(), kept[index]) << c.name << index;
    EXPECT_EQ(division->GetParent(), army) << c.name;
    EXPECT_EQ(State().GetQueuedUnitDeletionCount(), 0) << c.name;
    ASSERT_EQ(Messages().size(), 1u) << c.name;
    const CMessage& message = Messages().front();
    EXPECT_EQ(message.GetType()->GetName(), CString("SHATTERED")) << c.name;
    const std::vector<std::string> appended = Appended(message);
    ASSERT_EQ(appended.size(), 4u) << c.name;
    // Only the key of the messenger is checked and its value left open. The remaining three
    // variables are compared in full.
    EXPECT_EQ(appended[0].rfind("MESSENGER=", 0), 0u) << c.name;
    EXPECT_EQ(std::vector<std::string>(appended.begin() + 1, appended.end()),
              (std::vector<std::string>{"UNIT=Third Rifles", "LOCATION=" + Province(3).GetName().GetString(),
                                        "NEWHOME=" + Province(c.home).GetName().GetString()}))
        << c.name;
    EXPECT_EQ(message.GetFirstCountry(), m_West) << c.name;
    // Unlike the messages of a transfer, whose second country is null, this one names the owner
    // twice. Its province is the one the unit was driven from, 3, not the new home.
    EXPECT_EQ(message.GetSecondCountry(), m_West) << c.name;
    EXPECT_EQ(message.GetProvinceId(), 3) << c.name;
    ClearUnits();
  }
}

// A theatre looks to the supplier of its province, which may be foreign so long as its owner is
// not an enemy. Failing that, the acting capital is taken, and a theatre already standing there
// has nowhere left to go.
TEST_F(DeploymentTest, AShatteredTheatreGoesToTheSupplierOfItsProvinceUnlessAnEnemyHoldsIt)
{
  struct SCase
  {
    const char* name;
    int32_t at;
    int32_t supplier;
    bool war;
    int32_t home; // 0: disbanded
  };
  const SCase cases[] = {
      {"an own supplier", 3, 2, false, 2},
      {"a supplier of a country at peace", 3, 7, false, 7},
      {"an enemy's supplier: the acting capital", 3, 7, true, 1},
      {"no supplier: the acting capital", 3, 0, false, 1},
      {"its own province as supplier: the acting capital", 3, 3, false, 1},
      {"in the capital without a supplier: disbanded", 1, 0, false, 0},
  };
  for (const SCase& c : cases)
  {
    // Set in every round, also to false, so that the war of one case does not last into the next.
    SetWarBetween(West().GetCountryTag(), m_East, c.war);
    Province(c.at).SetSupplierProvince(c.supplier);
    CUnit* theatre = Unit(CUnit::KIND_THEATRE, "Western Theatre", c.at);
    West().RehomeUnit(theatre);
    if (c.home > 0)
    {
      EXPECT_EQ(theatre->GetLocation(), &Province(c.home)) << c.name;
      EXPECT_EQ(State().GetQueuedUnitDeletionCount(), 0) << c.name;
    }
    else
    {
      // Disbanding only queues the theatre. It keeps its place until the queue is worked off, and
      // the count of 1 shows it was queued once.
      EXPECT_EQ(theatre->GetLocation(), &Province(c.at)) << c.name;
      EXPECT_EQ(DeleteQueuedUnits(), 1) << c.name;
    }
    Province(c.at).SetSupplierProvince(0);
    ClearUnits();
  }
}

// The theatre and the acting capital are both in the army's own province, 1, so neither can serve
// as a new home. The army leaves its parent at once, and its divisions are added behind the armies
// already there, in their old order.
TEST_F(DeploymentTest, AHomelessUnitIsQueuedForDeletionAndItsChildrenGoToItsParent)
{
  CUnit* theatre = Unit(CUnit::KIND_THEATRE, "Western Theatre", 1);
  CUnit* first = Unit(CUnit::KIND_ARMY, "First Army", 1, theatre);
  CUnit* homeless = Unit(CUnit::KIND_ARMY, "Second Army", 1, theatre);
  CUnit* third = Unit(CUnit::KIND_ARMY, "Third Army", 1, theatre);
  CUnit* rifles = Unit(CUnit::KIND_DIVISION, "Rifles", 2, homeless);
  CUnit* guards = Unit(CUnit::KIND_DIVISION, "Guards", 4, homeless);
  homeless->GetSubUnits().front()->SetManpowerStrength(CFixedPoint::FromRaw(999));

  West().RehomeUnit(homeless);

  EXPECT_TRUE(homeless->IsTopLevel());
  EXPECT_TRUE(homeless->GetChildren().IsEmpty());
  EXPECT_EQ(Children(*theatre), (std::vector<const CUnit*>{first, third, rifles, guards}));
  EXPECT_EQ(State().GetQueuedUnitDeletionCount(), 1);
  EXPECT_EQ(homeless->GetLocation(), &Province(1)) << "it stays until the hour ends";
  // The cut to a tenth belongs to a move to a new home. A unit that is to be deleted keeps its
  // 0.999 and sends no message.
  EXPECT_EQ(homeless->GetSubUnits().front()->GetManpowerStrength().GetRaw(), 999);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(DeleteQueuedUnits(), 1);
  // By name: the deleted army's address may already be another's.
  for (const CUnit* unit : West().GetUnits())
    EXPECT_NE(unit->GetName(), CString("Second Army"));
  EXPECT_EQ(Children(*theatre), (std::vector<const CUnit*>{first, third, rifles, guards}));

  // Without an acting capital and without a theatre above it the next army is homeless too, this
  // time with no parent to take its child.
  West().SetActingCapitalId(0);
  CUnit* lone = Unit(CUnit::KIND_ARMY, "Lone Army", 2);
  CUnit* child = Unit(CUnit::KIND_DIVISION, "Left Behind", 2, lone);
  West().RehomeUnit(lone);
  EXPECT_EQ(child->GetParent(), lone) << "without a parent the children wait for the unit's deletion";
  EXPECT_EQ(DeleteQueuedUnits(), 1);
  EXPECT_TRUE(child->IsTopLevel());
  EXPECT_TRUE(Messages().empty());
}
} // namespace
