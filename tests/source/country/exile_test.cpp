/*
 * Sends country AAA into and out of exile and checks what happens to its stores, units, loans,
 * faction and sub-units. The fixture sets up an enemy, an ally and provinces under different
 * controllers, because the fate of a unit depends on who controls the ground it stands on. Units
 * made by the fixture write selected calls into a shared list, which lets the tests check the
 * order of steps and the owner at that moment. SetGovernmentInExile acts on a change of state, so
 * tests that repeat it must first bring the country back.
 */
#include "country/country.h"

#include "economy/construction.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/relations.h"
#include "unit/subunit.h"
#include "support/unittypes.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Copies the list in its own order, so that a test can compare contents and order in one
// expectation.
std::vector<CUnit*> ToVector(const CList<CUnit*>& list)
{
  std::vector<CUnit*> units;
  for (CUnit* unit : list)
    units.push_back(unit);
  return units;
}

// A unit that notes what is done to it, with the owner it had at the time.
class CRecordingUnit : public CUnit
{
public:
  // The unit keeps a reference to the list, which must outlive it. The fixture owns the list, and
  // TearDown deletes the units before the fixture ends.
  CRecordingUnit(EKind kind, const CCountryTag& owner, std::vector<std::string>& calls)
      : CUnit(kind, owner), m_Calls(calls)
  {
  }
  // The overrides note the call and do not pass it on to CUnit, so the base class's work is not
  // done for these units. The owner's tag shows whether a transfer had already happened.
  void RebuildMapObject() override { m_Calls.push_back(std::string("map object of ") + GetOwner().GetTag()); }
  void UpdateCounterStyle() override { m_Calls.push_back(std::string("counter of ") + GetOwner().GetTag()); }
  // This one notes the unit's name instead of its owner, since the retyping test asks which of
  // AAA's units was recalculated.
  void RecalculateStats(bool) override { m_Calls.push_back(std::string("stats of ") + GetName().GetBuffer()); }

private:
  std::vector<std::string>& m_Calls;
};

// AAA goes into exile; BBB is at war with it, CCC its ally, DDD a third country. Provinces 1 to 4 are
// controlled by AAA, BBB, CCC and no one.
class ExileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CModifierDefinition::CreateAll();
    CCountryDataBase& table = MakeCountryTable({"AAA", "BBB", "CCC", "DDD", "REB"});
    for (int32_t id = 0; id <= 4; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    for (int32_t index = 0; index < table.GetCountryCount(); ++index)
      Country(index).Reset();
    // Province 4 is left without a controller, the case of land that belongs to neither friend nor
    // enemy.
    Province(1).SetController(Tag(1));
    Province(2).SetController(Tag(2));
    Province(3).SetController(Tag(3));
    StartWar(Tag(1), Tag(2));
    MakeRelation<CAlliance>(Tag(3), Tag(1));
    for (const char* type : {"EXPRETURNED", "EXPRETURNEDWE"})
      CMessageHandler::Get().AddMessageType(CString(type));
  }

  void TearDown() override
  {
    // Deletes the units along with the game state, while the provinces they stand in and the
    // sub-unit types they use still exist.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroySubUnitDataBase();
    CMessageHandler::DestroyInstance();
    CModifierDefinition::DestroyAll();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  static CCountryTag Tag(int32_t index) { return Country(index).GetCountryTag(); }
  CProvince& Province(int32_t id) { return *m_Provinces[static_cast<size_t>(id)]; }

  // A unit of the holder standing in the province, lent by the lender when it is not 0; the game state deletes it.
  CUnit* MakeUnit(int32_t holder, int32_t province, int32_t lender = 0, CUnit::EKind kind = CUnit::KIND_DIVISION)
  {
    auto* unit = new CRecordingUnit(kind, Tag(holder), m_Calls);
    // Province 0 means that the unit stands nowhere and has no location.
    unit->MoveTo(province > 0 ? &Province(province) : nullptr);
    Country(holder).AddUnit(unit);
    // A loan is recorded at both ends: the unit names its lender, and the lender lists the unit as
    // sent. Setting one without the other would leave the two out of step when the unit is
    // returned or deleted.
    if (lender != 0)
    {
      unit->SetExpeditionaryOwner(Tag(lender));
      Country(lender).AddSentExpeditionaryUnit(unit);
    }
    return unit;
  }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  std::vector<std::string> m_Calls;
};

TEST_F(ExileTest, EnteringExileLeavesNoMoneyATenthOfManpowerAndOfficersAndNoConstructions)
{
  CCountry& aaa = Country(1);
  aaa.SetManpower(CFixedPoint(100));
  aaa.SetOfficers(CFixedPoint::FromRaw(55559));
  aaa.GetStockpile().Set(GOODS_MONEY, CFixedPoint(500));
  aaa.GetStockpile().Set(GOODS_SUPPLIES, CFixedPoint(70));
  // The country receives a bare pointer, so the smart pointer has to give up its ownership here.
  aaa.AddConstruction(CConstruction::Create(KEYWORD_MILITARY_CONSTRUCTION).release());
  aaa.AddConstruction(CConstruction::Create(KEYWORD_MILITARY_CONSTRUCTION).release());
  ASSERT_EQ(aaa.GetConstructions().GetSize(), 2);

  aaa.SetGovernmentInExile(true);
  EXPECT_TRUE(aaa.IsGovernmentInExile());
  EXPECT_EQ(aaa.GetManpower(), CFixedPoint(10));
  // A tenth of 55.559 is 5.5559, and the fourth decimal is dropped to give 5.555. Rounding would
  // have given 5.556.
  EXPECT_EQ(aaa.GetOfficers(), CFixedPoint::FromRaw(5555)) << "truncated";
  EXPECT_EQ(aaa.GetStockpile().Get(GOODS_MONEY), CFixedPoint());
  EXPECT_EQ(aaa.GetStockpile().Get(GOODS_SUPPLIES), CFixedPoint(70));
  EXPECT_TRUE(aaa.GetConstructions().IsEmpty());

  // Already in exile: nothing more is taken.
  aaa.SetGovernmentInExile(true);
  // Taking a tenth a second time would have left 1.
  EXPECT_EQ(aaa.GetManpower(), CFixedPoint(10));
}

TEST_F(ExileTest, OwnUnitsAmongNonFriendsAreDeletedAndBorrowedOnesGoHome)
{
  CCountry& aaa = Country(1);
  CCountry& ccc = Country(3);
  CUnit* atHome = MakeUnit(1, 1);
  // No pointer is kept, because this is the unit that exile deletes: it is AAA's own and stands in
  // BBB's province.
  MakeUnit(1, 2);
  CUnit* withTheAlly = MakeUnit(1, 3);
  CUnit* inNoOnesLand = MakeUnit(1, 4);
  CUnit* nowhere = MakeUnit(1, 0);
  CUnit* borrowedAtHome = MakeUnit(1, 1, 3);
  CUnit* borrowedInEnemyLand = MakeUnit(1, 2, 3);
  CUnit* parent = MakeUnit(1, 1, 0, CUnit::KIND_ARMY);
  // The borrowed unit is placed under an army of AAA, so its return must also detach it from a
  // parent that stays behind.
  borrowedInEnemyLand->SetParent(parent);
  borrowedInEnemyLand->SetExpeditionaryDate(CTorDate::FromText("1938.1.1.1"));

  aaa.SetGovernmentInExile(true);
  const std::vector<CUnit*> kept = ToVector(aaa.GetUnits());
  // The units left keep the order in which they were added. Two are gone: the own unit in enemy
  // land, which was deleted, and the borrowed one there, which went home.
  EXPECT_EQ(kept, (std::vector<CUnit*>{atHome, withTheAlly, inNoOnesLand, nowhere, borrowedAtHome, parent}));
  EXPECT_EQ(ToVector(Province(2).GetUnits()), (std::vector<CUnit*>{borrowedInEnemyLand})) << "the own unit there was deleted";

  // The borrowed unit in enemy land went back to its lender, where it stands.
  EXPECT_EQ(borrowedInEnemyLand->GetOwner(), Tag(3));
  EXPECT_TRUE(ccc.GetUnits().Contains(borrowedInEnemyLand));
  EXPECT_TRUE(borrowedInEnemyLand->GetExpeditionaryOwner().IsNull());
  EXPECT_TRUE(borrowedInEnemyLand->IsTopLevel());
  EXPECT_TRUE(parent->GetChildren().IsEmpty());
  EXPECT_EQ(borrowedInEnemyLand->GetLocation(), &Province(2));
  EXPECT_FALSE(ccc.GetSentExpeditionaryUnits().Contains(borrowedInEnemyLand));
  EXPECT_TRUE(ccc.GetSentExpeditionaryUnits().Contains(borrowedAtHome)) << "a loan where a friend rules goes on";
  EXPECT_EQ(borrowedAtHome->GetOwner(), Tag(1));
  // The map object is rebuilt and the counter refreshed once the unit is the lender's.
  EXPECT_EQ(m_Calls, (std::vector<std::string>{"map object of CCC", "counter of CCC"}));
}

TEST_F(ExileTest, AReturnedForceIsReportedToTheLendersPlayerOnly)
{
  CCountry& aaa = Country(1);
  struct SCase
  {
    int32_t local;
    const char* type;
  };
  // The local country is in turn the lender, the holder and a third party. A null type means that
  // no message is expected.
  const SCase cases[] = {{3, "EXPRETURNED"}, {1, nullptr}, {2, nullptr}};
  for (const SCase& c : cases)
  {
    CMessageHandler::Get().ClearHandledMessages();
    State().SetLocalCountry(Tag(c.local));
    // Each round needs a new loan, because the unit of the round before already belongs to its
    // lender. The force is returned by a direct call, without AAA going into exile.
    CUnit* unit = MakeUnit(1, 2, 3);
    unit->SetName(CString("1st Expeditionary"));
    aaa.ReturnExpeditionaryForce(unit);
    EXPECT_EQ(unit->GetOwner(), Tag(3));
    const CMessageHandler::MessageQueue& messages = CMessageHandler::Get().GetHandledMessages();
    if (c.type == nullptr)
    {
      EXPECT_TRUE(messages.empty()) << "local " << c.local;
      continue;
    }
    ASSERT_EQ(messages.size(), 1u);
    const CMessage& message = messages.front();
    EXPECT_EQ(message.GetType()->GetName(), CString(c.type));
    EXPECT_EQ(*message.FindTextVariable("ACTOR"), CString("AAA"));
    EXPECT_EQ(*message.FindTextVariable("RECIPIENT"), CString("CCC"));
    EXPECT_EQ(*message.FindTextVariable("NAME"), CString("1st Expeditionary"));
    EXPECT_NE(message.FindTextVariable("MESSENGER"), nullptr);
    EXPECT_EQ(message.GetFirstCountry(), Tag(1));
    EXPECT_EQ(message.GetSecondCountry(), Tag(3));
    EXPECT_EQ(message.GetProvinceId(), 2);
  }
}

TEST_F(ExileTest, AUnitWithoutLenderIsNotReturnedAnywhere)
{
  CUnit* unit = MakeUnit(1, 2);
  // The unit stands in enemy land but has no lender, so the call must leave its owner, its place
  // in AAA's list and its map object as they were.
  Country(1).ReturnExpeditionaryForce(unit);
  EXPECT_EQ(unit->GetOwner(), Tag(1));
  EXPECT_TRUE(Country(1).GetUnits().Contains(unit));
  EXPECT_FALSE(Country(0).GetUnits().Contains(unit)) << "the null country gets nothing";
  EXPECT_TRUE(m_Calls.empty());
}

TEST_F(ExileTest, ADeletedLentUnitLeavesItsLendersList)
{
  CUnit* unit = MakeUnit(1, 1, 3);
  ASSERT_TRUE(Country(3).GetSentExpeditionaryUnits().Contains(unit));
  State().DeleteUnit(unit, false, 0);
  // A unit left in this list after its deletion would be a dangling pointer for the lender.
  EXPECT_TRUE(Country(3).GetSentExpeditionaryUnits().IsEmpty());
}

TEST_F(ExileTest, AnExiledLeaderHandsItsFactionToTheMemberOfHighestMajorRatingNotInExile)
{
  struct SCase
  {
    const char* name;
    std::vector<int32_t> members;
    std::vector<int32_t> exiled;
    std::vector<int32_t> expected;
  };
  // Ratings: BBB 5, CCC 3, DDD 3.
  const SCase cases[] = {
      {"the highest rating leads", {1, 3, 2, 4}, {}, {2, 1, 3, 4}},
      {"exiled members are passed over, the first of equals wins", {1, 4, 2, 3}, {2}, {4, 1, 2, 3}},
      {"nobody left to lead", {1, 2}, {2}, {1, 2}},
      {"alone", {1}, {}, {1}},
      {"a mere member hands nothing on", {3, 1, 2}, {}, {3, 1, 2}},
  };
  Country(2).SetMajorRating(CFixedPoint(5));
  Country(3).SetMajorRating(CFixedPoint(3));
  Country(4).SetMajorRating(CFixedPoint(3));
  for (const SCase& c : cases)
  {
    // Each country gets its own index as its capital, so the id read later tells whose seat was
    // taken. It is set again for each case because exile changes it.
    for (const int32_t index : {1, 2, 3, 4})
      Country(index).SetActingCapital(index);
    CFaction faction(CString("allies"));
    for (const int32_t member : c.members)
    {
      faction.AddMember(Tag(member));
      Country(member).SetFaction(&faction);
    }
    // Everyone is brought out of exile first, as a country still there from the last case would
    // ignore the call to enter it. The other exiles then go ahead of AAA, so they are already
    // ruled out when it looks for a successor.
    for (const int32_t index : {1, 2, 3, 4})
      Country(index).SetGovernmentInExile(false);
    for (const int32_t index : c.exiled)
      Country(index).SetGovernmentInExile(true);

    Country(1).SetGovernmentInExile(true);
    std::vector<int32_t> members;
    for (const CCountryTag& tag : faction.GetMembers())
      members.push_back(tag.GetIndex());
    EXPECT_EQ(members, c.expected) << c.name;
    const int32_t leader = c.expected.front();
    // The seat is that of the leader after any handover: 2 in the first case. In the last case it
    // is 3, although AAA was a mere member and handed nothing on.
    EXPECT_EQ(Country(1).GetActingCapitalId(), leader == 1 ? 1 : leader) << c.name << ": the leader's seat";
    // The faction is a local of this round, so the countries must let go of it before it is
    // destroyed.
    for (const int32_t member : c.members)
      Country(member).SetFaction(nullptr);
  }
}

TEST_F(ExileTest, LeavingExileRetypesLandSubUnitsOfTypesNoLongerAvailable)
{
  CSubUnitDataBase& types =
      LoadUnitTypes({"old_infantry = { type = land }", "infantry = { type = land }", "militia = { type = land }",
                     "armor = { type = land }"});
  CSubUnitDefinition* oldInfantry = types.GetSubUnit("old_infantry");
  CSubUnitDefinition* infantry = types.GetSubUnit("infantry");
  CSubUnitDefinition* militia = types.GetSubUnit("militia");
  CSubUnitDefinition* armor = types.GetSubUnit("armor");
  // The types cover three outcomes: old_infantry is unavailable and has a replacement, militia is
  // unavailable without one, and armor is left as loaded.
  oldInfantry->SetAvailability(0);
  oldInfantry->SetReplacement(infantry);
  militia->SetAvailability(0);
  CCountry& aaa = Country(1);
  // Both units stand in province 1, which AAA controls, so they survive its going into exile.
  CUnit* division = MakeUnit(1, 1);
  division->SetName(CString("division"));
  for (const CSubUnitDefinition* type : {oldInfantry, militia, armor})
    division->AddSubUnit(CreateSubUnit(*type));
  CUnit* navy = MakeUnit(1, 1, 0, CUnit::KIND_NAVY);
  navy->SetName(CString("navy"));
  navy->AddSubUnit(CreateSubUnit(*oldInfantry));
  // Adding sub-units recalculates too.
  m_Calls.clear();

  aaa.SetGovernmentInExile(false);
  EXPECT_EQ(division->GetSubUnits()[0]->GetDefinition().GetKey(), oldInfantry->GetKey()) << "not in exile: nothing to do";
  EXPECT_TRUE(m_Calls.empty());

  // The retyping belongs to the return, so AAA has to enter exile before it can leave it.
  aaa.SetGovernmentInExile(true);
  aaa.SetGovernmentInExile(false);
  EXPECT_FALSE(aaa.IsGovernmentInExile());
  EXPECT_EQ(division->GetSubUnits()[0]->GetDefinition().GetKey(), infantry->GetKey());
  EXPECT_EQ(division->GetSubUnits()[1]->GetDefinition().GetKey(), militia->GetKey()) << "no replacement";
  EXPECT_EQ(division->GetSubUnits()[2]->GetDefinition().GetKey(), armor->GetKey());
  EXPECT_EQ(navy->GetSubUnits()[0]->GetDefinition().GetKey(), oldInfantry->GetKey()) << "land units only";
  // One recalculation is noted for the division, although it holds three sub-units. The navy keeps
  // its old type and is not recalculated.
  EXPECT_EQ(m_Calls, (std::vector<std::string>{"stats of division"}));
}
} // namespace
