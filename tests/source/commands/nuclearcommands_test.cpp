// The nuclear and spy-card commands on the sample world: a silo's launch that flies as a missile and strikes at
// its arrival hour, the launches refused, the nuclear option of a wing, an attack's marks, and spy cards bought and
// disbanded.
#include "commands/nuclearcommands.h"

#include "config/defines.h"
#include "country/country.h"
#include "country/countryvalues.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "economy/population.h"
#include "map/provincetemplate.h"
#include "economy/provinceeconomy.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "messages/messagehandler.h"
#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"
#include "orders/order.h"
#include "province/nuclearbuild.h"
#include "province/nuclearlaunch.h"
#include "source/commands/twoplayerstest.h"
#include "support/commandroundtrip.h"
#include "support/wars.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// WMA (machine 7) arms the silo of its province 1 with three missiles of the sample's nuclear type; LKL plays on
// this machine.
class NuclearCommandsTest : public TwoPlayersTest
{
protected:
  // Id of the machine that plays WMA. Commands for WMA are sent from it, unless a test is about
  // the wrong sender.
  static constexpr int32_t BO = 7;
  static constexpr int32_t SILO = 1;

  // Arms the silo by hand, and each part is needed: the sub-unit is the carrier a launch names,
  // the ammunition is what the launch spends, and the counter in the nuclear forces is kept beside
  // it and has to agree.
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    CSpecialBuilding* silo = Province(SILO).GetSpecialBuilding();
    ASSERT_NE(silo, nullptr) << "the sample history's silo";
    std::unique_ptr<CSubUnit> missile = CreateSubUnit(Icbm());
    // The id has to be registered because a launch command refers to its carrier by id.
    missile->RegisterId(NewUnitId());
    silo->SetSubUnit(std::move(missile));
    silo->SetAmmo(3);
    // AddICBMs changes the counter by a difference, so the count already there is subtracted: with
    // 1 held it adds 2, with 5 held it adds -2.
    Forces("WMA").AddICBMs(3 - Forces("WMA").GetICBMs());
    // The silo must already be on WMA's list of silo provinces, since nothing in this setup puts
    // it there.
    ASSERT_TRUE(Wma().GetSiloProvinces().Contains(SILO));
  }
  void TearDown() override
  {
    // The strike records are dropped for both sides before the base teardown, while the countries
    // can still be looked up by tag.
    for (const char* tag : {"WMA", "LKL"})
      ForgetNuclearStrikes(Forces(tag));
    TwoPlayersTest::TearDown();
  }

  static const CSubUnitDefinition& Icbm() { return *GetSubUnitDataBase()->GetSubUnit(CString("icbm_complex")); }
  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Wma() { return *Tag("WMA").GetCountry(); }
  static CCountry& Lkl() { return *Tag("LKL").GetCountry(); }
  static CNuclearForces& Forces(const char* letters) { return Tag(letters).GetCountry()->GetNuclearForces(); }
  static CProvince& Province(int32_t id) { return *CCurrentGameState::GetInstance()->GetProvince(id); }
  static CTorDate Today() { return CCurrentGameState::GetInstance()->GetCurrentDate(); }

  // The first land province LKL controls within the missile's range of the silo.
  static int32_t TargetInReach()
  {
    // The range is a raw fixed-point number in thousandths, so the distance is multiplied by 1000
    // to match: a distance of 300 needs a raw range of at least 300000. The 64-bit types keep that
    // product from overflowing.
    for (const int32_t id : Lkl().GetControlledProvinces())
      if (Province(id).GetTemplate()->IsLand() &&
          int64_t{Icbm().GetRange().GetRaw()} >= int64_t{Province(SILO).GetDistanceTo(&Province(id))} * 1000)
        return id;
    // 0 means nothing is in reach. It cannot be mistaken for a result, because province id 0 is
    // refused as a target.
    return 0;
  }
  static CCreateNuclearMissileStrikeCommand SiloLaunch(int32_t target, int32_t launch = 0)
  {
    // The carrier's id is read from the silo at the time of the call, so the command can be built
    // only while the silo holds its missile. The launch number goes in last and is written as the
    // member unit.
    const CSubUnit& missile = *Province(SILO).GetSpecialBuilding()->GetSubUnit();
    return CCreateNuclearMissileStrikeCommand(Tag("WMA"), missile.GetId(), SILO, target, 4, false, 0,
                                              Icbm().GetKey(), 0, 0, launch);
  }
  // Goes from the strike records through the unit id stored there to the id registry, and returns
  // the first missile in flight. Gives nullptr when there are no records, when none is assigned,
  // or when the id no longer belongs to a unit.
  static CUnit* Missile()
  {
    const CNuclearStrikes* strikes = FindNuclearStrikes(Forces("WMA"));
    if (strikes == nullptr || strikes->GetAssignments().empty())
      return nullptr;
    return dynamic_cast<CUnit*>(IdRegistry::Find(strikes->GetAssignments().begin()->second));
  }
  static std::vector<std::string> MessageTypes()
  {
    std::vector<std::string> types;
    // A message without a type becomes "?", so it still takes its place in the list and shows up
    // in a comparison.
    for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
      types.emplace_back(message.GetType() != nullptr ? message.GetType()->GetName().GetCharPtr() : "?");
    return types;
  }
};
} // namespace

TEST_F(NuclearCommandsTest, EachKindRoundTrips)
{
  ExpectRoundTrip(SiloLaunch(5, 2));
  // A command with nothing filled in has to survive as well, since its members then hold their
  // defaults.
  ExpectRoundTrip(CCreateNuclearMissileStrikeCommand());
  ExpectRoundTrip(CNuclearAttackCommand(Tag("LKL"), Tag("WMA"), 5));
  ExpectRoundTrip(CBuyRandomSpyCommand(Tag("LKL")));
  ExpectRoundTrip(CDisbandSpyCommand(Tag("LKL"), 2));
  // The arguments 5 and 2 reappear as target=5 and unit=2, which shows that the target and the
  // launch number do not change places on the way.
  const std::string text = TextOf(SiloLaunch(5, 2));
  EXPECT_EQ(text.find("client_only"), std::string::npos) << "written only when set: " << text;
  for (const char* member : {"country=\"WMA\"", "province=1", "type=4", "base=0", "definition=\"icbm_complex\"",
                             "model=0", "target=5", "parent=", "unit=2"})
    EXPECT_NE(text.find(member), std::string::npos) << member << " in " << text;
  EXPECT_NE(TextOf(CNuclearAttackCommand(Tag("LKL"), Tag("WMA"), 5)).find("attacker=" + std::to_string(Tag("WMA").GetIndex())),
            std::string::npos)
      << "countries go as indices";
}

// The launch hour: the missile rises at the silo with its strike order, the silo and the counters lose one, the
// launch counts against the target's owner; at the launch hour + 24 (the type's activation time) it strikes, the
// land around takes a tenth, both players are told, and the missile is gone.
TEST_F(NuclearCommandsTest, ASiloLaunchFliesAndStrikesAtTheLaunchHourPlusTheActivationTime)
{
  const int32_t target = TargetInReach();
  ASSERT_NE(target, 0);
  // Date and population are taken before the launch, as the later checks measure against them.
  const CTorDate launched = Today();
  const int32_t people = Province(target).GetPopulation().GetTotalPopulation();
  ASSERT_GT(people, 0);
  const size_t units = Wma().GetUnits().GetSize();
  // The command comes from the machine that plays WMA; the target belongs to the country played
  // here.
  Run(SiloLaunch(target), BO);

  CUnit* missile = Missile();
  ASSERT_NE(missile, nullptr) << "the strike's unit under its launch key";
  EXPECT_TRUE(missile->IsAir());
  EXPECT_TRUE(missile->IsMissile());
  EXPECT_EQ(missile->GetLocation(), &Province(SILO));
  ASSERT_NE(missile->GetOrder(), nullptr);
  EXPECT_EQ(missile->GetOrder()->GetType(), KEYWORD_NUCLEAR_MISSILE_STRIKE);
  // The order's start date already holds the hour of the strike, 24 hours after the launch, and
  // not the hour of departure.
  EXPECT_EQ(missile->GetOrder()->GetStartDate().GetHours(), launched.GetHours() + 24);
  EXPECT_EQ(Wma().GetUnits().GetSize(), units + 1);
  // One of the three missiles has left. The silo's ammunition and the ICBM counter must both fall
  // to 2, as they are kept separately.
  EXPECT_EQ(Province(SILO).GetSpecialBuilding()->GetAmmo(), 2);
  const CSpecialBuilding& silo = *Province(SILO).GetSpecialBuilding();
  EXPECT_EQ(silo.GetLaunchDate().GetHours(), launched.GetHours() + 24) << "the silo keeps the arrival";
  EXPECT_EQ(silo.GetSiloState(), 1) << "waiting for its missile";
  EXPECT_EQ(Forces("WMA").GetICBMs(), 2);
  EXPECT_EQ(Forces("WMA").GetMonthlyRecord(launched)[CNuclearForces::RECORD_ICBMS], -1) << "a silo launch is booked";
  EXPECT_TRUE(Forces("WMA").HasLaunchedTo(Province(target).GetOwner()));
  EXPECT_EQ(MessageTypes(), (std::vector<std::string>{"NUCLEARLAUNCDETECTED", "NUCLEARLAUNCHUS"}))
      << "Bo's forces, then Ann's (this machine plays LKL)";

  // The map's mark of the strike, asked for the struck province alone.
  static std::vector<int32_t> marked;
  // The list is static because the lambda captures nothing and could not reach an ordinary local.
  // A static keeps its content when the test is repeated in one process, hence the clearing.
  marked.clear();
  SetNuclearMarkMaker([](int32_t province) { marked.push_back(province); });
  CHeadlessGame& game = *m_Game;
  // The 23 hours stop one short of the strike, and the 2 that follow carry the clock to hour 25,
  // past it.
  ASSERT_TRUE(game.AdvanceHours(23));
  EXPECT_EQ(Province(target).GetPopulation().GetTotalPopulation(), people) << "not before its hour";
  ASSERT_TRUE(game.AdvanceHours(2));
  EXPECT_LT(Province(target).GetPopulation().GetTotalPopulation(), people);
  EXPECT_EQ(Missile(), nullptr) << "spent";
  // Takes the callback out again so that strikes in later tests do not write into this list.
  SetNuclearMarkMaker(nullptr);
  EXPECT_EQ(marked, std::vector<int32_t>{target});
  // The silo's date is read again after the strike. It must lie between hour 24 and the present
  // hour 25, and it is kept to show later that reloading does not move it.
  const int32_t struck = silo.GetLaunchDate().GetHours();
  EXPECT_GE(struck, launched.GetHours() + 24);
  EXPECT_LE(struck, Today().GetHours()) << "the silo's last launch is the hour its missile struck";
  // The impact history belongs to the country that was struck, so it is looked up in LKL's forces
  // and not in the attacker's.
  const CNuclearStrikes* suffered = FindNuclearStrikes(Forces("LKL"));
  ASSERT_NE(suffered, nullptr);
  ASSERT_NE(suffered->FindImpactHistory(target), nullptr);
  EXPECT_EQ(suffered->FindImpactHistory(target)->strikes, 1);
  const std::vector<std::string> types = MessageTypes();
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.back(), "NUCLEARIMPACTUS") << "Ann's province was struck";
  std::string report;
  for (const STextVariable& variable : CMessageHandler::Get().GetHandledMessages().back().GetTextVariables())
    report += std::string(variable.key.GetCharPtr()) + "=" + variable.value.GetCharPtr() + "\n";
  // After the player's own variables; the sample has no texts for the damage keys.
  ASSERT_NE(report.find("ACTOR="), std::string::npos) << report;
  // Comparison starts at ACTOR, which leaves out the player's variables in front. The rest is
  // compared letter by letter, so a change in the damage, the population or the province's
  // neighbours shows up here.
  EXPECT_EQ(report.substr(report.find("ACTOR=")),
            "ACTOR=WMA\nRECIPIENT=LKL\nMESSENGER=Foreign Office\nPROVINCE=Amberton\nTARGET=Amberton\n"
            "WEAPON=icbm_complex (I)\n"
            "DAMAGE1=NUCLEAR_DAMAGE_DISSENT\xA7R5.66\xA7W\n"
            "DAMAGE2=NUCLEAR_DAMAGE_BUILDINGS\xA7R1\xA7WNUCLEAR_DAMAGE_KILL, \xA7Y0\xA7WNUCLEAR_DAMAGE_DMG\n"
            "DAMAGE3=NUCLEAR_DAMAGE_FACTORIES\xA7R0\xA7WNUCLEAR_DAMAGE_KILL, \xA7Y0\xA7WNUCLEAR_DAMAGE_DMG\n"
            "DAMAGE4=NUCLEAR_DAMAGE_SPECIAL\xA7R0\xA7WNUCLEAR_DAMAGE_KILL, \xA7Y0\xA7WNUCLEAR_DAMAGE_DMG\n"
            "DAMAGE5=NUCLEAR_DAMAGE_DIV\xA7R2\xA7WNUCLEAR_DAMAGE_KILL, \xA7Y0\xA7WNUCLEAR_DAMAGE_DMG\n"
            "DAMAGE6=NUCLEAR_DAMAGE_WING\xA7R0\xA7WNUCLEAR_DAMAGE_KILL, \xA7Y0\xA7WNUCLEAR_DAMAGE_DMG\n"
            "DAMAGE7=NUCLEAR_DAMAGE_SHIP\xA7R0\xA7WNUCLEAR_DAMAGE_KILL, \xA7Y0\xA7WNUCLEAR_DAMAGE_DMG\n"
            "DAMAGE8=NUCLEAR_DAMAGE_POP \xA7R849654 (100.0%)  (\xA7Y28.30\xA7W % NUCLEAR_DAMAGE_POP_PCT)\n"
            "DAMAGEx=\n\nNUCLEAR_PARTIAL\n\xA7YHighmoor, Millford, Dunmere\xA7W\n"
            "GENERAL=NUCLEAR_DAMAGE_GENERAL\xA7Y 100.00\xA7W %\n")
      << "the impact report: ground zero's damage and the three land neighbours of the fallout";

  // From the first day after the strike the silo reloads.
  ASSERT_TRUE(game.AdvanceHours(24));
  EXPECT_EQ(silo.GetSiloState(), 2);
  EXPECT_EQ(silo.GetLaunchDate().GetHours(), struck);
}

TEST_F(NuclearCommandsTest, ALaunchThatCannotBeMadeIsRefusedOnEveryMachineAndChangesNothing)
{
  const int32_t target = TargetInReach();
  ASSERT_NE(target, 0);
  // A real and registered carrier, so that what rules its launch out is the lack of a nuclear
  // payload and not an unknown id.
  CUnit* fleet = MakeUnit(Wma(), CUnit::KIND_NAVY, {"destroyer"}, SILO, "Fleet");
  const CSubUnit& destroyer = *fleet->GetSubUnits().front();
  // Otherwise a launch that would be accepted, so the client-only flag alone has to bring the
  // refusal.
  CCreateNuclearMissileStrikeCommand clientOnly = SiloLaunch(target);
  clientOnly.SetClientOnly(true);
  // Lies beyond the province count, so it points to no entry whatever the size of the sample map.
  const int32_t outside = CCurrentGameState::GetInstance()->GetProvinceCount() + 5;
  struct SCase
  {
    const char* what;
    CCreateNuclearMissileStrikeCommand command;
    int32_t sender;
  };
  const SCase cases[] = {
      {"a target outside the province table", SiloLaunch(outside), BO},
      {"a target of id 0", SiloLaunch(0), BO},
      {"a carrier without a nuclear payload",
       CCreateNuclearMissileStrikeCommand(Tag("WMA"), destroyer.GetId(), SILO, target, 4, false, 0, Icbm().GetKey(), 0, 0, 0),
       BO},
      {"a definition of no unit type",
       CCreateNuclearMissileStrikeCommand(Tag("WMA"), CID(), SILO, target, 4, false, 0, CString("no_such_type"), 0, 0, 0),
       BO},
      {"a silo launch from a province without a special building",
       CCreateNuclearMissileStrikeCommand(Tag("WMA"), CID(), FirstOwnedLand(Lkl()), target, 4, false, 0, Icbm().GetKey(), 0, 0, 0),
       BO},
      {"client only", clientOnly, BO},
      {"sent by a machine that does not play WMA", SiloLaunch(target), 9},
  };
  // Saved after the fleet was made, so that a difference found later can come only from the
  // commands in the loop.
  const std::string before = SaveBody(false);
  for (const SCase& c : cases)
  {
    EXPECT_FALSE(Valid(c.command, c.sender)) << c.what;
    // The refused command is run as well, because a machine could receive it all the same and then
    // has to leave its game as it was.
    Run(c.command, c.sender);
  }
  EXPECT_EQ(FirstDifference(before, SaveBody(false)), "");
  // The plain launch is still accepted after all the refusals, which shows that the target, the
  // silo and the missile were not the cause of any of them.
  EXPECT_TRUE(Valid(SiloLaunch(target), BO));
  EXPECT_TRUE(Valid(SiloLaunch(target), m_Machine)) << "the host posts the response of every country";
}

TEST_F(NuclearCommandsTest, TheNuclearOptionCountsEveryToggleAndOnlyForAWing)
{
  CUnit* air = MakeUnit(Wma(), CUnit::KIND_AIR, {"fighter"}, SILO, "Wing");
  const CSubUnit& wing = *air->GetSubUnits().front();
  // The forces may hold a count already, so the checks are relative to it: two switches on give
  // +2, and one off afterwards leaves +1.
  const int32_t nukes = Forces("WMA").GetNukes();
  Run(CToggleNuclearOptionCommand(&wing, true), BO);
  Run(CToggleNuclearOptionCommand(&wing, true), BO);
  EXPECT_TRUE(static_cast<const CWing&>(wing).IsNuclear());
  EXPECT_EQ(Forces("WMA").GetNukes(), nukes + 2) << "the count moves also when the flag already was so";
  Run(CToggleNuclearOptionCommand(&wing, false), BO);
  EXPECT_EQ(Forces("WMA").GetNukes(), nukes + 1);
  EXPECT_FALSE(Valid(CToggleNuclearOptionCommand(&wing, true))) << "another machine's unit";
  CUnit* fleet = MakeUnit(Wma(), CUnit::KIND_NAVY, {"destroyer"}, SILO, "Fleet");
  EXPECT_FALSE(Valid(CToggleNuclearOptionCommand(fleet->GetSubUnits().front().get(), true), BO)) << "no wing";
  ExpectRoundTrip(CToggleNuclearOptionCommand(&wing, true));
}

TEST_F(NuclearCommandsTest, AnAttackSetsTheDefconMarksTheWarAndNamesTheAttacker)
{
  CWar* war = StartWar(Tag("WMA"), Tag("LKL"));
  // The order 5, then 2, moves the level in both directions, so a command that only raised or only
  // lowered it would fail on one of them.
  for (const int32_t level : {5, 2})
  {
    Run(CNuclearAttackCommand(Tag("LKL"), Tag("WMA"), level), BO);
    EXPECT_EQ(DefconLevelFromValue(Lkl().GetDefcon()), level) << "higher or lower than before";
  }
  EXPECT_TRUE(war->IsNuclear());
  EXPECT_EQ(Lkl().GetNukeLauncher(), Tag("WMA"));
  // Without a named sender the command comes from this machine, which plays the country attacked
  // and not the attacker.
  EXPECT_FALSE(Valid(CNuclearAttackCommand(Tag("LKL"), Tag("WMA"), 5))) << "sent for the attacker only";
  EXPECT_FALSE(Valid(CNuclearAttackCommand(CCountryTag(), Tag("WMA"), 5), BO));
  // With the war ended, the last command goes the other way round, so WMA's defcon is set by an
  // attack from LKL.
  EndWar(Tag("WMA"), Tag("LKL"));
  Run(CNuclearAttackCommand(Wma().GetCountryTag(), Tag("LKL"), 4));
  EXPECT_EQ(DefconLevelFromValue(Wma().GetDefcon()), 4) << "without a war only the war's mark is skipped";
}

TEST_F(NuclearCommandsTest, EachCardBoughtCostsOneMoreAndNoTypeComesTwice)
{
  CCountry& lkl = Lkl();
  // Cards are removed from the end until none is left, which keeps the index valid while the list
  // shrinks.
  while (!lkl.GetSpyCards().empty())
    lkl.RemoveSpyCard(static_cast<int32_t>(lkl.GetSpyCards().size()) - 1);
  const size_t types = CSpyCardDatabase::AccessInstance().GetSpyCards().size();
  ASSERT_GE(types, 2u);
  const CFixedPoint cost = GetDefine(DEFINE_COUNTRY_SPY_CARD_COST);
  // The pool holds the price of a single card. The purchases that follow go through although they
  // drive it below zero.
  lkl.GetPool().Set(GOODS_SPIES, cost);
  for (size_t bought = 0; bought < types; ++bought)
    Run(CBuyRandomSpyCommand(Tag("LKL")));
  ASSERT_EQ(lkl.GetSpyCards().size(), types);
  std::vector<int32_t> ids;
  for (const auto& card : lkl.GetSpyCards())
    ids.push_back(card->GetID());
  // adjacent_find compares neighbours only, so equal ids have to be brought together by sorting
  // first.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "each type once";
  const int32_t n = static_cast<int32_t>(types);
  // The prices are cost, cost + 1, up to cost + (n - 1), which add up to cost * n + n * (n - 1) /
  // 2. With three types that is 3 * cost + 3, and as the pool began with one cost it ends at -(2 *
  // cost + 3).
  EXPECT_EQ(lkl.GetPool().Get(GOODS_SPIES), cost - (cost * n + CFixedPoint(n * (n - 1) / 2)))
      << "the first at the cost, each further one 1.000 more; below zero is allowed";
  EXPECT_FALSE(Valid(CBuyRandomSpyCommand(Tag("LKL")))) << "no type left to draw";
  EXPECT_FALSE(Valid(CBuyRandomSpyCommand(Tag("WMA")))) << "another machine's country";

  const int32_t first = lkl.GetSpyCards().front()->GetID();
  Run(CDisbandSpyCommand(Tag("LKL"), first));
  EXPECT_EQ(lkl.GetSpyCards().size(), types - 1);
  EXPECT_EQ(lkl.FindSpyCard(first), nullptr);
  Run(CDisbandSpyCommand(Tag("LKL"), 9999));
  EXPECT_EQ(lkl.GetSpyCards().size(), types - 1) << "a key not held changes nothing";
  // Read after both disbandings, so that the difference below is the price of the next purchase
  // alone.
  const CFixedPoint spies = lkl.GetPool().Get(GOODS_SPIES);
  Run(CBuyRandomSpyCommand(Tag("LKL")));
  // With n - 1 cards held the price is cost + (n - 1). For three types that is cost + 2, what the
  // third card cost before.
  EXPECT_EQ(lkl.GetPool().Get(GOODS_SPIES), spies - (cost + CFixedPoint(n - 1))) << "the removal lowered the price";
  // Only the disbanded type is missing from the hand, so the random draw has a single outcome and
  // can be checked.
  EXPECT_EQ(lkl.GetSpyCards().back()->GetID(), first) << "the one type left";
}

// The host's response: LKL, at war with WMA in a war with the nuclear mark, answers WMA's missile in flight with
// one of its own each hour, posted by this machine (the host, which issues the ticks).
TEST_F(NuclearCommandsTest, TheResponseAnswersEachHourAnEnemyMissileInFlight)
{
  const int32_t home = FirstOwnedLand(Lkl());
  CProvinceEconomy& economy = Province(home).GetProvinceEconomy();
  // LKL has no armed silo prepared by the fixture, so one is constructed here and then given its
  // missile, ammunition and owner. It also has to be entered among the country's silo provinces,
  // and the forces' counter brought to the same 5.
  economy.ConstructSpecialBuilding(CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("silo"));
  std::unique_ptr<CSubUnit> missile = CreateSubUnit(Icbm());
  missile->RegisterId(NewUnitId());
  economy.GetSpecialBuilding()->SetSubUnit(std::move(missile));
  economy.GetSpecialBuilding()->SetAmmo(5);
  economy.GetSpecialBuilding()->SetCountry(Tag("LKL"));
  Lkl().AddSiloProvince(home);
  Forces("LKL").AddICBMs(5 - Forces("LKL").GetICBMs());
  StartWar(Tag("WMA"), Tag("LKL"));
  // This puts the nuclear mark on the war, which has to exist by then. The war is therefore
  // started first.
  Run(CNuclearAttackCommand(Tag("LKL"), Tag("WMA"), 5), BO);
  Run(SiloLaunch(TargetInReach()), BO);
  // Called by hand once to show that a response is only posted. The count stays 0 until the game
  // ticks.
  Forces("LKL").UpdateResponseAI();
  EXPECT_EQ(Forces("LKL").NumOfMissilesLaunchedTo(Tag("WMA")), 0) << "posted, not yet executed";
  // Three ticks give three launches, which leaves 5 - 3 = 2 missiles. WMA's missile needs 24
  // hours, so it is still in flight all this time.
  ASSERT_TRUE(m_Game->AdvanceHours(3));
  EXPECT_EQ(Forces("LKL").NumOfMissilesLaunchedTo(Tag("WMA")), 3) << "one an hour";
  EXPECT_EQ(Forces("LKL").GetICBMs(), 2);
}

// A game saved with the missile in flight and the war marked, loaded (from either form), saves the same bytes and
// strikes as the game that kept running: the same province, hour and damage at ground zero.
TEST_F(NuclearCommandsTest, AGameSavedWithAMissileInFlightStrikesAsTheGameThatKeptRunning)
{
  const int32_t target = TargetInReach();
  ASSERT_NE(target, 0);
  StartWar(Tag("WMA"), Tag("LKL"));
  Run(CNuclearAttackCommand(Tag("LKL"), Tag("WMA"), 5), BO);
  Run(SiloLaunch(target), BO);
  // Five hours into the flight, 19 remain. Both forms are saved at this same moment, so the loaded
  // games below start from one state.
  ASSERT_TRUE(m_Game->AdvanceHours(5));
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  // Brings the clock to 29 hours after the launch, so the strike is over when the population is
  // read.
  ASSERT_TRUE(m_Game->AdvanceHours(24));
  const int32_t people = Province(target).GetPopulation().GetTotalPopulation();
  // A day of reloading counts once the owner holds uranium.
  Wma().GetPool().Set(GOODS_URANIUM, CFixedPoint(2));
  ASSERT_TRUE(m_Game->AdvanceHours(24));
  // Looks the silo up at each call, so the same lambda serves the running game and the loaded
  // ones. The order is launch hour, state, reload days and ammunition, and the checks on kept[1]
  // and kept[2] depend on it.
  const auto siloState = []
  {
    const CSpecialBuilding& silo = *Province(SILO).GetSpecialBuilding();
    return std::vector<int32_t>{silo.GetLaunchDate().GetHours(), silo.GetSiloState(), silo.GetReloadDays(),
                                silo.GetAmmo()};
  };
  const std::vector<int32_t> kept = siloState();
  ASSERT_EQ(kept[1], 2) << "reloading";
  ASSERT_GT(kept[2], 0);
  // Copied, not referenced, because the comparison comes after other games have been started and
  // loaded.
  const SNuclearImpactHistory groundZero = *FindNuclearStrikes(Forces("LKL"))->FindImpactHistory(target);
  // The war's table counts the strike with its fallout, for the struck country.
  const CString war = Lkl().GetRelation(Tag("WMA")).GetWar()->GetName();
  // The war's table is kept with the attacker's forces and is searched by the name of the war and
  // the index of the struck country.
  const SNuclearImpactHistory* inWar = FindNuclearStrikes(Forces("WMA"))->FindWarDamage(war, Tag("LKL").GetIndex());
  ASSERT_NE(inWar, nullptr);
  EXPECT_EQ(inWar->strikes, 1);
  EXPECT_EQ(inWar->key, 0);
  // The war's figure takes in the fallout on the neighbours as well, so it can be higher than
  // ground zero's but not lower.
  EXPECT_GE(inWar->casualties, groundZero.casualties);
  const SNuclearImpactHistory warDamage = *inWar;
  // A second save, made after the strike and a day of reloading, for the part that follows the
  // loop.
  const std::string struck = SaveBody(false);
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    // Each round gets a new game, so nothing of the game that kept running can help the loaded one
    // along.
    CHeadlessGame& loaded = Start();
    loaded.RecordPlayers({{"Ann", loaded.GetSession().GetMachineId(), "LKL"}, {"Bo", BO, "WMA"}});
    const_cast<CSubUnitDefinition&>(Icbm()).SetMaximumSpeed(CFixedPoint(100000));
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    // Compared with the text save even when the binary one was loaded, which shows that both forms
    // carry the same state.
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    EXPECT_NE(Missile(), nullptr) << "still in flight";
    // Repeats the steps of the game that kept running: 24 hours, uranium, 24 hours. The uranium
    // was granted after the save was made, so it has to be granted again at the same point.
    ASSERT_TRUE(loaded.AdvanceHours(24));
    EXPECT_EQ(Province(target).GetPopulation().GetTotalPopulation(), people);
    Wma().GetPool().Set(GOODS_URANIUM, CFixedPoint(2));
    ASSERT_TRUE(loaded.AdvanceHours(24));
    EXPECT_EQ(siloState(), kept) << "launch hour, state, days of reloading and missiles";
    // Inside the loop this name hides the save text called struck, which is needed again after the
    // loop.
    const CNuclearStrikes* struck = FindNuclearStrikes(Forces("LKL"));
    ASSERT_NE(struck, nullptr);
    ASSERT_NE(struck->FindImpactHistory(target), nullptr);
    EXPECT_EQ(*struck->FindImpactHistory(target), groundZero);
  }
  // Saved after the strike, the war's table comes back whole.
  CHeadlessGame& again = Start();
  // A new game knows no players, so the two are entered again before the save is loaded.
  again.RecordPlayers({{"Ann", again.GetSession().GetMachineId(), "LKL"}, {"Bo", BO, "WMA"}});
  ASSERT_TRUE(LoadBody(struck, false));
  EXPECT_EQ(FirstDifference(struck, SaveBody(false)), "");
  const CNuclearStrikes* attacker = FindNuclearStrikes(Forces("WMA"));
  ASSERT_NE(attacker, nullptr);
  ASSERT_NE(attacker->FindWarDamage(war, Tag("LKL").GetIndex()), nullptr);
  EXPECT_EQ(*attacker->FindWarDamage(war, Tag("LKL").GetIndex()), warDamage);
}

namespace
{
// LKL's sample carriers of the other two passes: the missile submarine with its sea-launched missiles and the
// strategic bomber with its nuclear option; WMA's land provinces are the targets.
class NuclearCarrierPassTest : public NuclearCommandsTest
{
protected:
  static const CSubUnitDefinition& Type(const char* key) { return *GetSubUnitDataBase()->GetSubUnit(CString(key)); }
  static bool InReach(CFixedPoint range, int32_t from, int32_t to)
  {
    // Same measure as for the silo: the range is in raw thousandths, so the distance is scaled by
    // 1000 in 64 bits.
    return int64_t{range.GetRaw()} >= int64_t{Province(from).GetDistanceTo(&Province(to))} * 1000;
  }
  // Up to two land provinces of WMA within the range of the place.
  static std::vector<int32_t> WmaTargetsFrom(int32_t from, CFixedPoint range)
  {
    // Stops adding at two targets, which is as many as the submarine test needs. Fewer than two,
    // or none, may come back, so callers check the size.
    std::vector<int32_t> targets;
    for (const int32_t id : Wma().GetControlledProvinces())
      if (targets.size() < 2 && Province(id).GetTemplate()->IsLand() && InReach(range, from, id))
        targets.push_back(id);
    return targets;
  }
  // Reads what WMA has suffered. A country without strike records and a province without a history
  // both count as 0, so it can be asked before anything has struck.
  static int32_t Strikes(int32_t province)
  {
    const CNuclearStrikes* suffered = FindNuclearStrikes(Forces("WMA"));
    const SNuclearImpactHistory* history = suffered != nullptr ? suffered->FindImpactHistory(province) : nullptr;
    return history != nullptr ? history->strikes : 0;
  }
};
} // namespace

// The submarine pass: one missile a target from the boat's store, the launches posted by this machine, each
// missile flying from the boat's sea province and striking after the sea-launched type's own activation time.
TEST_F(NuclearCarrierPassTest, ASubmarineFiresOneMissileATargetFromItsStoreAndEachStrikesAfterItsActivationTime)
{
  const CSubUnitDefinition& slbm = Type("slbm_complex");
  int32_t sea = 0;
  std::vector<int32_t> targets;
  // Takes the first sea province that has two targets in reach: once sea is set, the first
  // condition keeps later ones from replacing it. The null checks stand before the calls that need
  // them, and the search for targets comes last.
  for (const CProvince* province : CCurrentGameState::GetInstance()->GetProvinces())
    if (sea == 0 && province != nullptr && province->GetId() > 0 && province->GetTemplate() != nullptr &&
        !province->GetTemplate()->IsLand() && WmaTargetsFrom(province->GetId(), slbm.GetRange()).size() == 2)
    {
      sea = province->GetId();
      targets = WmaTargetsFrom(sea, slbm.GetRange());
    }
  ASSERT_NE(sea, 0) << "a sea province within the missile's range of two of WMA's";
  CUnit& fleet = *MakeUnit(Lkl(), CUnit::KIND_NAVY, {"ballistic_missile_submarine"}, sea, "Boomer");
  CSubUnit& boat = *fleet.GetSubUnits().front();
  // The boat needs the missile type as a component as well as ammunition of that type. The
  // recalculation follows both, and the fleet is then checked to count as a missile submarine.
  boat.AddSlotComponent(slbm, nullptr, 0);
  boat.SetCurrentAmmunition(slbm.GetAmmoStore(), CFixedPoint(3));
  fleet.RecalculateStats(false);
  ASSERT_TRUE(fleet.HasMissileSubmarine());
  CNuclearForces& forces = Forces("LKL");
  // Brings the counter of the forces to the 3 missiles in the boat's store, as a launch is
  // expected to lower both.
  forces.AddSLBMs(3 - forces.GetSLBMs());

  // Ten submarine missiles are allowed here, yet only two launches are planned. The limit is the
  // number of targets, not the allowance and not the 3 missiles in store.
  forces.AllocateStrikes(0, 10, 0, targets);
  ASSERT_EQ(forces.GetCarrierLaunches().size(), 2u) << "one a target: the boat is visited once a target";
  for (size_t i = 0; i < 2; ++i)
  {
    EXPECT_EQ(forces.GetCarrierLaunches()[i].target, targets[i]);
    EXPECT_EQ(forces.GetCarrierLaunches()[i].carrier, boat.GetId());
  }
  EXPECT_TRUE(forces.GetSiloLaunches().empty());
  // Read before the plan is carried out, since the hour that executes the launches has not passed
  // yet.
  const int32_t launched = Today().GetHours();
  // Only posts the launches. The hour advanced next is what executes them.
  forces.ExecuteLaunchPlan();
  ASSERT_TRUE(m_Game->AdvanceHours(1));
  EXPECT_EQ(boat.GetCurrentAmmunition(slbm.GetAmmoStore()), CFixedPoint(1)) << "two fired";
  EXPECT_EQ(forces.GetSLBMs(), 1);
  const CNuclearStrikes* strikes = FindNuclearStrikes(forces);
  ASSERT_NE(strikes, nullptr);
  EXPECT_EQ(strikes->GetAssignments().size(), 2u) << "two missiles in flight";
  for (const auto& [key, id] : strikes->GetAssignments())
  {
    const auto* missile = dynamic_cast<CUnit*>(IdRegistry::Find(id));
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->GetLocation(), &Province(sea)) << "risen at the boat";
    ASSERT_NE(missile->GetOrder(), nullptr);
    // The launch happens up to an hour after the time noted in launched, which is what the + 1
    // allows for.
    EXPECT_LE(missile->GetOrder()->GetStartDate().GetHours() - launched, slbm.GetActivationTime() + 1);
  }
  // One hour has passed already, so this brings the clock to one hour short of the activation
  // time. With an activation time of 10, the checks fall at hours 9 and 12.
  ASSERT_TRUE(m_Game->AdvanceHours(slbm.GetActivationTime() - 2));
  EXPECT_EQ(Strikes(targets[0]) + Strikes(targets[1]), 0) << "not before their hour";
  ASSERT_TRUE(m_Game->AdvanceHours(3));
  // Each counts its own strike, and the other's fallout when the two are neighbours.
  EXPECT_GE(Strikes(targets[0]), 1);
  EXPECT_GE(Strikes(targets[1]), 1);
  EXPECT_TRUE(FindNuclearStrikes(forces)->GetAssignments().empty()) << "both spent";
}

// The bomber pass: an armed wing takes the nuclear mission to its target through the set-order command, arms
// with a uranium, flies there and strikes; it is not rolled for interception and the mission ends with the strike.
TEST_F(NuclearCarrierPassTest, AnArmedBomberWingTakesItsMissionFliesToTheTargetAndStrikesIt)
{
  const int32_t home = FirstOwnedLand(Lkl());
  CUnit& group = *MakeUnit(Lkl(), CUnit::KIND_AIR, {"bomber_strategic"}, home, "Bombers");
  // The group gets an air base, recalculated figures and fuel by hand, because a unit made for a
  // test has to be able to fly its mission.
  group.SetBase(&Province(home).GetAirBase());
  group.RecalculateStats(false);
  group.SetFuel(CFixedPoint(1000));
  CSubUnit& wing = *group.GetSubUnits().front();
  // Switching the option on is what makes the wing count as armed, and the counter of nukes goes
  // to 1 with it.
  Run(CToggleNuclearOptionCommand(&wing, true));
  CNuclearForces& forces = Forces("LKL");
  EXPECT_EQ(forces.GetNukes(), 1);
  // The range comes from the group's aggregate type, so it has to be read after the recalculation
  // above.
  const std::vector<int32_t> targets = WmaTargetsFrom(home, group.GetAggregateType().GetRange());
  ASSERT_FALSE(targets.empty()) << "a province of WMA within the bombers' range";
  StartWar(Tag("LKL"), Tag("WMA"));
  Lkl().GetPool().Set(GOODS_URANIUM, CFixedPoint(5));

  // Three bomber strikes are allowed, but with a single armed wing one launch comes out.
  forces.AllocateStrikes(0, 0, 3, {targets[0]});
  ASSERT_EQ(forces.GetCarrierLaunches().size(), 1u) << "one armed wing";
  EXPECT_EQ(forces.GetCarrierLaunches()[0].carrier, wing.GetId());
  forces.ExecuteLaunchPlan();
  ASSERT_TRUE(m_Game->AdvanceHours(1));
  ASSERT_NE(group.GetOrder(), nullptr);
  ASSERT_EQ(group.GetOrder()->GetType(), KEYWORD_NUKE_MISSION);
  EXPECT_EQ(static_cast<const CWing&>(wing).GetNukes(), 1) << "armed";
  // One of the 5 uranium went into the bomb when the wing was armed, ahead of the strike.
  EXPECT_EQ(Lkl().GetPool().Get(GOODS_URANIUM), CFixedPoint(4));
  // Advances hour by hour and stops at the first strike, so the state checked below is that of the
  // hour of impact. The limit of 96 keeps a mission that does not arrive from running on.
  for (int32_t hour = 0; hour < 96 && Strikes(targets[0]) == 0; ++hour)
    ASSERT_TRUE(m_Game->AdvanceHours(1));
  EXPECT_EQ(Strikes(targets[0]), 1) << "struck within four days";
  EXPECT_EQ(static_cast<const CWing&>(wing).GetNukes(), 0) << "delivered";
  EXPECT_NE(group.GetOrderType(), KEYWORD_NUKE_MISSION) << "the mission ends with its strike";
  const std::vector<std::string> types = MessageTypes();
  // Searched for anywhere in the list, as other messages may have been handled before or after it.
  EXPECT_NE(std::find(types.begin(), types.end(), "WE_NUKE"), types.end()) << "this machine plays LKL";
}

// The recount adds LKL's armed silo (three missiles) and its missile submarine (four) with both weapons' power,
// booked in the month's record when asked; a game saved and loaded counts them again as play begins.
TEST_F(NuclearCarrierPassTest, TheRecountAddsTheBoatAndItsMissilesAndTheArmedSiloAndALoadedGameCountsThemAgain)
{
  const int32_t home = FirstOwnedLand(Lkl());
  CProvinceEconomy& economy = Province(home).GetProvinceEconomy();
  economy.ConstructSpecialBuilding(CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("silo"));
  // Of a model, as a built silo is, so that the save holds its wing.
  ASSERT_TRUE(economy.GetSpecialBuilding()->BuildWing(Lkl(), 0, true));
  // Three missiles here and four in the boat below: different numbers, so that the two counters
  // cannot be confused in the check.
  economy.GetSpecialBuilding()->StoreMissiles(CFixedPoint(3));
  economy.GetSpecialBuilding()->SetCountry(Tag("LKL"));
  Lkl().AddSiloProvince(home);
  int32_t sea = 0;
  // Any sea province will do, since nothing is launched in this test. The first one found is kept.
  for (const CProvince* province : CCurrentGameState::GetInstance()->GetProvinces())
    if (sea == 0 && province != nullptr && province->GetId() > 0 && province->GetTemplate() != nullptr &&
        !province->GetTemplate()->IsLand())
      sea = province->GetId();
  ASSERT_NE(sea, 0);
  const CSubUnitDefinition& slbm = Type("slbm_complex");
  CUnit& fleet = *MakeUnit(Lkl(), CUnit::KIND_NAVY, {"ballistic_missile_submarine"}, sea, "Boomer");
  CSubUnit& boat = *fleet.GetSubUnits().front();
  boat.AddSlotComponent(slbm, nullptr, 0);
  boat.SetCurrentAmmunition(slbm.GetAmmoStore(), CFixedPoint(4));

  CNuclearForces& forces = Forces("LKL");
  // The counters are reset before the recount, so that the figures checked below are not piled on
  // top of earlier ones. Passing the date is what asks for the entry in the month's record.
  forces.Reset();
  const CTorDate today = Today();
  RecountSubmarineMissiles(forces, &today);
  // The sample silo's rocket: 0 / 100 + 300 / 1000; the boat's missile: 150 / 100 + 4000 / 1000.
  ASSERT_EQ(economy.GetSpecialBuilding()->GetSubUnit()->GetDefinition().GetKey(), CString("v2_rocket"));
  const std::vector<int32_t> counted = {forces.GetICBMs(), forces.GetSLBMs(), forces.GetSilos(), forces.GetBoomers(),
                                        forces.GetNuclearPower().GetRaw()};
  // In order: ICBMs, submarine missiles, silos, missile submarines and power. The power is the sum
  // of 0.300 for the rocket and 5.500 for the boat's missile, 5800 in thousandths.
  EXPECT_EQ(counted, (std::vector<int32_t>{3, 4, 1, 1, 5800}));
  const std::vector<int32_t>& record = forces.GetMonthlyRecord(today);
  EXPECT_EQ(record[CNuclearForces::RECORD_ICBMS], 3);
  EXPECT_EQ(record[CNuclearForces::RECORD_SLBMS], 4);
  EXPECT_EQ(record[CNuclearForces::RECORD_SILOS], 1);
  EXPECT_EQ(record[CNuclearForces::RECORD_BOOMERS], 1);
  EXPECT_EQ(record[CNuclearForces::RECORD_POWER], 6) << "each addition rounded: 0.3 to 0, 5.5 to 6";

  const std::string text = SaveBody(false);
  CHeadlessGame& loaded = Start();
  loaded.RecordPlayers({{"Ann", loaded.GetSession().GetMachineId(), "LKL"}, {"Bo", BO, "WMA"}});
  ASSERT_TRUE(LoadBody(text, false));
  EXPECT_EQ(FirstDifference(text, SaveBody(false)), "") << "the start books nothing again";
  // The forces are fetched again from the loaded game. Equal figures show that its own count as
  // play begins replaces the numbers and does not add to them.
  const CNuclearForces& again = Forces("LKL");
  EXPECT_EQ((std::vector<int32_t>{again.GetICBMs(), again.GetSLBMs(), again.GetSilos(), again.GetBoomers(),
                                  again.GetNuclearPower().GetRaw()}),
            counted);
}
