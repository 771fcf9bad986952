// The unit tasks of the country AI's pass on the sample world, for LKL's AI object: the allies' objectives are
// gathered from the partners at war, the pride of the fleet is chosen once, and a landless faction member lends
// its units by command.
#include "ai/ai.h"

#include "commands/alliedobjectivecommand.h"
#include "commands/disbandcommands.h"
#include "commands/hqcommands.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "kestrellib/net/sessiontesting.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "support/aiobject.h"
#include "support/commandio.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
class AIUnitTasksTest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    m_AI = GiveAIObject(Tag("LKL"));
    m_Home = FirstOwnedLand(Lkl());
    ASSERT_NE(m_Home, 0);
    TakeDueCommands(m_Game->GetSession());
  }
  void TearDown() override
  {
    for (const char* tag : {"LKL", "WMA", "DUN"})
      if (Tag(tag).GetCountry()->HasFaction())
        Tag(tag).GetCountry()->SetFaction(nullptr);
    EndEveryWar();
    DeleteAIObject(m_AI);
    TwoPlayersTest::TearDown();
  }
  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Lkl() { return *Tag("LKL").GetCountry(); }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  std::vector<std::unique_ptr<CCommand>> Posted() { return TakeDueCommands(m_Game->GetSession()); }
  static std::vector<int32_t> Objectives(CTorAI& ai)
  {
    std::vector<int32_t> ids;
    for (const int32_t id : ai.GetAlliedObjectives())
      ids.push_back(id);
    return ids;
  }

  // A command's text without what the posting adds (its stamp and sender).
  static std::string UnitAndTarget(const CCommand& command)
  {
    const std::string text = TextOf(command);
    return text.substr(0, text.find("tickstamp"));
  }

  CTorAI* m_AI = nullptr;
  int32_t m_Home = 0;
};

TEST_F(AIUnitTasksTest, TheAlliedObjectivesAreThePartnersAtWarsInTheirOrderAndEmptyAtPeace)
{
  CFaction& faction = *CIdeologyDataBase::GetInstance()->GetAlliesGroup()->GetFaction();
  for (const char* tag : {"LKL", "WMA", "DUN"})
    if (!Tag(tag).GetCountry()->HasFaction())
      Tag(tag).GetCountry()->JoinFaction(&faction, false, false);
  const int32_t first = FirstOwnedLand(*Tag("EGT").GetCountry());
  const int32_t second = m_Home;
  State().AddAlliedObjective(first, Tag("LKL").GetIndex(), Tag("WMA").GetIndex());
  State().AddAlliedObjective(second, Tag("LKL").GetIndex(), Tag("WMA").GetIndex());
  State().AddAlliedObjective(first, Tag("LKL").GetIndex(), Tag("DUN").GetIndex());
  m_AI->GetAlliedObjectives().Append(99);
  m_AI->UpdateAlliedObjectives();
  EXPECT_TRUE(Objectives(*m_AI).empty()) << "at peace";

  // WMA fights beside LKL and is a fellow member: listed once. DUN, a fellow member at war with EGT, names the
  // first province again.
  CWar* war = StartWar(Tag("LKL"), Tag("EGT"));
  war->AddAttacker(Tag("WMA"));
  Lkl().UpdateKnowledge();
  ASSERT_TRUE(Lkl().IsAtWar());
  ASSERT_TRUE(Tag("DUN").GetCountry()->IsAtWar()) << "the sample's history";
  m_AI->UpdateAlliedObjectives();
  const std::vector<int32_t> expected = {first, second, first};
  EXPECT_EQ(Objectives(*m_AI), expected);
  EXPECT_TRUE(m_AI->IsAlliedObjective(second));

  // LKL's own request, by command, has its AI read the objectives afresh.
  State().RemoveAlliedObjective(first, Tag("LKL").GetIndex(), Tag("DUN").GetIndex());
  Run(CSetAlliedObjectiveCommand(Tag("WMA"), Tag("LKL"), first, true));
  EXPECT_EQ(Objectives(*m_AI), (std::vector<int32_t>{first, second}));
}

TEST_F(AIUnitTasksTest, ThePrideIsTheLargestHullThatMayBeOneAndNoneIsChosenWhileThereIsOne)
{
  // The sample's destroyers and carriers may be the pride for this test.
  CSubUnitDefinition* destroyer = GetSubUnitDataBase()->GetSubUnit("destroyer");
  CSubUnitDefinition* carrier = GetSubUnitDataBase()->GetSubUnit("carrier");
  ASSERT_NE(destroyer, nullptr);
  ASSERT_NE(carrier, nullptr);
  ASSERT_NE(destroyer->GetHull(), carrier->GetHull());
  for (CSubUnitDefinition* type : {destroyer, carrier})
    type->ReadFile(*MakeReader("can_be_pride = yes", false, "pride.txt"));
  for (CUnit* unit : Lkl().GetUnits())
    for (const auto& ship : unit->GetSubUnits())
      ship->SetPride(false);
  // A run before the fleet joins the list: the next must see it all the same.
  m_AI->UpdatePrideOfTheFleet();
  Posted();
  CUnit* fleet = MakeUnit(Lkl(), CUnit::KIND_NAVY, {"destroyer", "carrier"}, m_Home);
  const CString& largerType = destroyer->GetHull() > carrier->GetHull() ? destroyer->GetKey() : carrier->GetKey();
  const CSubUnit* larger = nullptr;
  for (const auto& ship : fleet->GetSubUnits())
    if (ship->GetDefinition().GetKey() == largerType)
      larger = ship.get();
  ASSERT_NE(larger, nullptr);
  m_AI->UpdatePrideOfTheFleet();
  std::vector<std::unique_ptr<CCommand>> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(UnitAndTarget(*posted.front()), UnitAndTarget(CMakePrideCommand(larger)));

  fleet->GetSubUnits().back()->SetPride(true);
  m_AI->UpdatePrideOfTheFleet();
  EXPECT_TRUE(Posted().empty()) << "a pride already sails";
  // Between runs the pride passes to the other ship, and then is none at all: each run sees it as it stands.
  fleet->GetSubUnits().back()->SetPride(false);
  fleet->GetSubUnits().front()->SetPride(true);
  m_AI->UpdatePrideOfTheFleet();
  EXPECT_TRUE(Posted().empty()) << "the pride sails on another ship";
  fleet->GetSubUnits().front()->SetPride(false);
  m_AI->UpdatePrideOfTheFleet();
  posted = Posted();
  ASSERT_EQ(posted.size(), 1u) << "the pride the last run found is gone";
  EXPECT_EQ(UnitAndTarget(*posted.front()), UnitAndTarget(CMakePrideCommand(larger)));
  for (CSubUnitDefinition* type : {destroyer, carrier})
    type->ReadFile(*MakeReader("can_be_pride = no", false, "pride.txt"));
}

TEST_F(AIUnitTasksTest, ALandlessFactionMemberLendsItsUnitsToTheLeaderAndItsArmiesToTheMemberHoldingTheirProvince)
{
  CFaction& faction = *CIdeologyDataBase::GetInstance()->GetAlliesGroup()->GetFaction();
  m_AI->SendUnitsToFactionAllies();
  EXPECT_TRUE(Posted().empty()) << "outside a faction";
  for (const char* tag : {"WMA", "LKL", "DUN"})
    if (!Tag(tag).GetCountry()->HasFaction())
      Tag(tag).GetCountry()->JoinFaction(&faction, false, false);
  ASSERT_EQ(faction.GetFactionLeader(), Tag("WMA"));
  // An army in DUN's land goes to DUN, which holds it, not to the leader; an army at home stays, its province
  // held by the faction; a fleet goes to the leader.
  const int32_t dunmere = FirstOwnedLand(*Tag("DUN").GetCountry());
  CUnit* abroad = MakeUnit(Lkl(), CUnit::KIND_DIVISION, {"infantry_brigade"}, dunmere);
  CUnit* home = MakeUnit(Lkl(), CUnit::KIND_DIVISION, {"infantry_brigade"}, m_Home);
  CUnit* fleet = MakeUnit(Lkl(), CUnit::KIND_NAVY, {}, m_Home);
  m_AI->SendUnitsToFactionAllies();
  std::vector<std::string> sent;
  for (const std::unique_ptr<CCommand>& command : Posted())
  {
    ASSERT_NE(dynamic_cast<const CSendExpeditionCommand*>(command.get()), nullptr);
    sent.push_back(UnitAndTarget(*command));
  }
  const auto wasSent = [&sent](const CUnit* unit, const char* to)
  { return std::find(sent.begin(), sent.end(), UnitAndTarget(CSendExpeditionCommand(unit, Tag(to)))) != sent.end(); };
  EXPECT_TRUE(wasSent(abroad, "DUN"));
  EXPECT_FALSE(wasSent(abroad, "WMA"));
  EXPECT_TRUE(wasSent(fleet, "WMA"));
  EXPECT_FALSE(wasSent(fleet, "DUN")) << "only armies go to the member holding their province";
  for (const char* to : {"WMA", "DUN"})
    EXPECT_FALSE(wasSent(home, to)) << to;
}
} // namespace
