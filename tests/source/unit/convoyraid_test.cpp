/*
 * Puts one convoy of BBB on the sea, then either builds the fleet that stands for it or sends a
 * ship of AAA to raid it. The fixture owns the convoy while the sea's list holds a bare pointer to
 * it, so the list has to be emptied before the convoy is replaced or destroyed. The raid test runs
 * its steps on one shared world: the ships, messages and damage entries of an earlier step are
 * still there in the next.
 */
#include "unit/convoyraid.h"

#include "economy/convoy.h"
#include "espionage/strategicwarfare.h"
#include "messages/messagehandler.h"
#include "source/combat/combatworld.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// AAA raids BBB's convoys in the sea province 9; the two are at war, every shot lands. A cruiser (convoy attack
// 100, detection 60: it finds every convoy) at organisation 50 raids with strength 50.000; a sloop of convoy
// attack 1 with 0.500. The transport ships are the cruiser's targets.
class ConvoyRaidTest : public CombatWorldTest
{
protected:
  std::string ExtraUnitTypes() const override
  {
    return "transport_ship = { type = naval max_strength = 10 default_organisation = 30 transport = yes "
           "priority = 1 }\n"
           "cruiser = { type = naval max_strength = 10 default_organisation = 60 hull = 1 convoy_attack = 100 "
           "sea_attack = 200 surface_detection = 60 positioning = 1 distance = 3000 maximum_speed = 4 }\n"
           "sloop = { type = naval max_strength = 10 default_organisation = 60 convoy_attack = 1 "
           "surface_detection = 60 }\n";
  }
  void SetUp() override
  {
    // The world has to stand first: the calls below change its provinces and defines.
    CombatWorldTest::SetUp();
    SetNightIn(Sea(), false);
    SetMilitaryDefine(DEFINE_MILITARY_BASE_CHANCE_TO_AVOID_HIT, CFixedPoint());
    SetMilitaryDefine(DEFINE_MILITARY_CHANCE_TO_AVOID_HIT_AT_NO_DEF, CFixedPoint());
    // Large enough to show through the convoy country's weight.
    SetMilitaryDefine(DEFINE_MILITARY_STRAT_CONVOY_DAMAGE, CFixedPoint(10));
    // A fixed seed makes the raid's draws the same on each run.
    SetRandomSeed(17);
    // MessageTypes passes over a message without a type, so the names the raid test looks for are
    // registered here.
    for (const char* type : {"CONVOY_TOO_STRONG", "WE_ATTACK_CONVOY", "CONVOY_ATTACK_ON_US"})
      CMessageHandler::Get().AddMessageType(type);
  }
  void TearDown() override
  {
    // The list is emptied while the convoy and the province still exist; after the reset its
    // pointer would dangle.
    Sea().GetConvoys().clear();
    m_Convoy.reset();
    CMessageHandler::DestroyInstance();
    CombatWorldTest::TearDown();
  }

  CProvince& Sea() const { return *Province(9); }
  // BBB's convoy through the sea, of the escorts and transports, on a route of the length.
  CConvoy& Convoy(int32_t escorts, int32_t transports, int32_t length)
  {
    // Assigning m_Convoy below destroys the convoy before it, so the sea has to let go of it
    // first. A reference returned by an earlier call is dead from here on.
    Sea().GetConvoys().clear();
    m_Convoy = std::make_unique<CConvoy>(Tag("BBB"));
    std::string path = "convoy = { start = 1 end = 8 path = {";
    // The ids run 1 to 9 and start again, so a length of 20 ends on 1 and 2. A length of 2 never
    // reaches province 9, which is why the convoy is put on the sea's list by hand below.
    for (int32_t i = 0; i < length; ++i)
      path += " " + std::to_string(1 + i % 9);
    path += " } }";
    std::unique_ptr<ScriptReader> reader = MakeReader(path, false, "save.txt");
    // Steps onto the convoy key, so that ReadObject takes the block behind it.
    reader->NextToken();
    reader->ReadObject(*m_Convoy);
    m_Convoy->SetEscorts(escorts);
    m_Convoy->SetTransports(transports);
    Sea().GetConvoys().push_back(m_Convoy.get());
    return *m_Convoy;
  }
  // A fleet of one ship in province 9. With organisation 50 the strengths fit attack ×
  // organisation × 0.010: 100 × 50 × 0.010 = 50.000 for the cruiser, 1 × 50 × 0.010 = 0.500 for
  // the sloop.
  CUnit& Raider(const char* type)
  {
    CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, "AAA", {type});
    fleet.GetSubUnits().front()->SetOrganisation(CFixedPoint(50));
    return fleet;
  }
  // Names stay in the handler's order with repeats kept, so comparing with a list of one name also
  // proves that no other typed message was handled.
  static std::vector<std::string> MessageTypes()
  {
    std::vector<std::string> types;
    for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
      if (message.GetType() != nullptr)
        types.emplace_back(message.GetType()->GetName().GetCharPtr());
    return types;
  }

  std::unique_ptr<CConvoy> m_Convoy;
};

TEST_F(ConvoyRaidTest, TheConvoyFleetIsTheStretchOfTheRouteTheRaiderMeets)
{
  struct SCase
  {
    int32_t escorts;
    int32_t transports;
    int32_t length;
    size_t destroyers;
    size_t transportShips;
  };
  // The counts fit stretches of five provinces: a length of 20 divides the ships by 4, 15 divides
  // them by 3, and 2 leaves them whole.
  const SCase cases[] = {
      {10, 40, 20, 2, 10},  // 2.500 + 10.000 escorts and transports: 12.5 to the even 12
      {1, 40, 20, 1, 10},   // a quarter of an escort counts as one
      {0, 3, 2, 0, 3},      // a short route is one stretch
      {3, 1, 15, 1, 1},     // 1.000 + 0.333 raised to one
  };
  for (const SCase& c : cases)
  {
    std::unique_ptr<CUnit> fleet = MakeConvoyFleet(Convoy(c.escorts, c.transports, c.length));
    ASSERT_NE(fleet, nullptr);
    size_t destroyers = 0;
    size_t transports = 0;
    for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
    {
      // A ship of any type other than a transport counts as a destroyer.
      EXPECT_EQ(ship->GetOwnerTag(), Tag("BBB"));
      (ship->GetDefinition().IsTransport() ? transports : destroyers) += 1;
    }
    EXPECT_EQ(destroyers, c.destroyers) << c.escorts << " " << c.transports << " " << c.length;
    EXPECT_EQ(transports, c.transportShips) << c.escorts << " " << c.transports << " " << c.length;
    EXPECT_EQ(fleet->GetOwner(), Tag("BBB"));
    Sea().GetConvoys().clear();
  }
}

TEST_F(ConvoyRaidTest, ARaidSinksConvoyShipsAndATooStrongConvoyTurnsTheRaiderAway)
{
  CCurrentGameState::GetInstance()->SetLocalCountry(Tag("AAA"));
  CConvoy& convoy = Convoy(10, 40, 20);
  CUnit& cruiser = Raider("cruiser");
  CMessageHandler::Get().ClearHandledMessages();
  EXPECT_TRUE(RaidConvoys(cruiser));
  EXPECT_LT(convoy.GetTransports() + convoy.GetEscorts(), 50) << "the convoy lost ships";
  const std::vector<std::string> told = MessageTypes();
  EXPECT_NE(std::find(told.begin(), told.end(), "WE_ATTACK_CONVOY"), told.end()) << "the raider's player hears";
  EXPECT_EQ(Sea().GetLastConvoyAttack(), CCurrentGameState::GetInstance()->GetCurrentDate());
  EXPECT_TRUE(cruiser.GetCombats().IsEmpty()) << "the raid's battle is gone";
  // The one unit left in the province is the cruiser.
  EXPECT_EQ(Sea().GetUnits().GetSize(), 1) << "the convoy fleet is gone";
  EXPECT_GT(Country("BBB").GetStrategicWarfare().GetEntries(CStrategicWarfare::CONVOY).size(), 0u);

  // Replaces the first convoy, so the reference taken above must not be used any more.
  CConvoy& strong = Convoy(10, 40, 20);
  CUnit& sloop = Raider("sloop");
  CMessageHandler::Get().ClearHandledMessages();
  // The first raid has already left entries, so the second is measured against this count.
  const size_t entries = Country("BBB").GetStrategicWarfare().GetEntries(CStrategicWarfare::CONVOY).size();
  EXPECT_FALSE(RaidConvoys(sloop));
  EXPECT_EQ(strong.GetTransports(), 40);
  EXPECT_EQ(MessageTypes(), std::vector<std::string>{"CONVOY_TOO_STRONG"});
  const std::vector<CStrategicWarfare::SEntry>& after =
      Country("BBB").GetStrategicWarfare().GetEntries(CStrategicWarfare::CONVOY);
  ASSERT_EQ(after.size(), entries + 1);
  // Being turned away still records an entry, with an amount below zero.
  EXPECT_LT(after.back().amount, CFixedPoint()) << "the convoy's country is spared some damage";

  MakePeace("AAA", "BBB");
  // The strong convoy is still on the sea's list, so it is the peace that leaves the cruiser
  // without a target.
  EXPECT_FALSE(RaidConvoys(cruiser)) << "no enemy convoy passes";
  CCurrentGameState::GetInstance()->SetLocalCountry(NULL_COUNTRY_TAG);
}
} // namespace
