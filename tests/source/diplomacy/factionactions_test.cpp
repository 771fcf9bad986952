// The kinds that bring a country into a faction or towards one (joining, inviting, influence, alignment) and the
// credit between two countries, each run as its command runs it.
#include "diplomacy/actionresult.h"
#include "diplomacy/debtaction.h"
#include "diplomacy/diplomaticactioncommand.h"
#include "diplomacy/factionaction.h"
#include "diplomacy/influenceaction.h"
#include "diplomacy/licenceaction.h"
#include "economy/goodspool.h"
#include "diplomacy/relation.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Checks each kind of action in two ways: Level turns the answer of IsAllowed into a string to
// compare, and Run executes the action through its command, after which the tests look at
// influence, factions, statuses and the relation register. For joining, the value flag parts a
// request to join (true) from an invitation (false); for influence, alignment and credit, false
// ends what true began. Table-driven tests call TearDown and SetUp themselves between rows, so the
// two must work as a pair any number of times within one test.
const char* const LETTERS[] = {"AAA", "BBB", "CCC", "DDD"};

// Four countries with a province, 10 influence and no neutrality each, no diplomat under way; the faction "allies"
// of the group at the centre, led by BBB with CCC as its member.
class FactionActionsTest : public DiplomacyWorldTest
{
protected:
  void SetUp() override
  {
    DiplomacyWorldTest::SetUp();
    // Made before the loops below, which look up all four countries by their letters.
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD"});
    LoadSampleTexts({"localisation/diplomacy.csv"});
    for (const char* letters : LETTERS)
    {
      Country(letters).SetDiploInfluence(CFixedPoint(10));
      Country(letters).SetNeutrality(CFixedPoint());
      Country(letters).GetOwnedProvinceList().Append(Tag(letters).GetIndex());
      for (const char* other : LETTERS)
        Status(letters, other).SetLastSendDiplomatDate(CTorDate::FromText("1900.1.1.0"));
    }
    m_Group = std::make_unique<CIdeologyGroup>(CString("centre"), 0);
    // The faction is built on a pointer to the group, so the group is made first and must outlive
    // it.
    m_Faction = std::make_unique<CFaction>(m_Group.get());
    m_Faction->SetKey(CString("allies"));
    for (const char* letters : {"BBB", "CCC"})
    {
      m_Faction->AddMember(Tag(letters));
      // Adding the member to the faction does not stand in for this: the country keeps its own
      // pointer.
      Country(letters).SetFaction(m_Faction.get());
    }
  }

  void TearDown() override
  {
    for (const char* letters : LETTERS)
    {
      // The countries let go of the faction before it is destroyed below.
      Country(letters).SetFaction(nullptr);
      Country(letters).GetOwnedProvinceList().RemoveAll();
    }
    EndEveryWar();
    // The faction goes before the group it points to.
    m_Faction.reset();
    m_Group.reset();
    // Replaces the sample texts that SetUp loaded with an empty database.
    CreateTextDatabase(CByteBlob(), 1);
    DiplomacyWorldTest::TearDown();
  }

  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }

  // Gives a proposal to start something unless told otherwise; a test passes false to stop or
  // invite, and ACCEPT or DECLINE to play the answer without a proposal first.
  template <typename Kind>
  static std::unique_ptr<Kind> Action(const char* actor, const char* recipient, bool value = true,
                                      CDiplomaticAction::EType type = CDiplomaticAction::PROPOSE)
  {
    auto action = std::make_unique<Kind>(Tag(actor), Tag(recipient));
    action->SetValue(value);
    action->SetType(type);
    return action;
  }

  // The command takes the action over, so callers can judge the result only by the world and not
  // by the action.
  static void Run(std::unique_ptr<CDiplomaticAction> action)
  {
    CDiplomaticActionCommand(std::move(action)).ExecuteAtOnce();
  }

  // Joins level and reason, so one comparison covers both: level 1 with the reason "X" gives "1
  // X", and a level without a reason gives the bare number.
  template <typename Kind> static std::string Level(const Kind& action)
  {
    CString reason;
    const int32_t level = action.IsAllowed(&reason);
    return std::to_string(level) + (reason.IsEmpty() ? "" : " " + std::string(reason.GetCharPtr()));
  }

  // The order of the tags matters: a relation made from AAA to CCC is not counted when asked for
  // as CCC, AAA.
  static int32_t Count(int32_t type, const char* first, const char* second)
  {
    int32_t count = 0;
    for (const CRelation* relation : Register().GetRelations())
      count += relation->GetRelationType() == type && relation->GetFirst() == Tag(first) &&
               relation->GetSecond() == Tag(second);
    return count;
  }

  std::unique_ptr<CIdeologyGroup> m_Group;
  std::unique_ptr<CFaction> m_Faction;
};

TEST_F(FactionActionsTest, OnlyALeaderIsAskedOrInvitesAndOnlyACountryOutsideEveryFactionJoins)
{
  // Declared ahead of the table, since the rows capture it by reference.
  CFaction other{CString("axis")};
  struct SCase
  {
    const char* name;
    // Runs after the world has been rebuilt for the row, so it looks its countries up only when
    // called.
    std::function<void()> prepare;
    const char* actor;
    const char* recipient;
    bool value;
    std::string level;
  };
  // Rows come in pairs that differ in one condition: leader or plain member, a war with the member
  // CCC or with the outsider DDD. A war with a member blocks with a reason (1), while a war with
  // an outsider leaves the level at 3.
  const std::vector<SCase> cases = {
      {"asking the leader", [] {}, "AAA", "BBB", true, "3"},
      {"asking a member", [] {}, "AAA", "CCC", true, "0"},
      {"the leader invites", [] {}, "BBB", "AAA", false, "3"},
      {"a member invites", [] {}, "CCC", "AAA", false, "0"},
      {"asking from another faction", [&] { Country("AAA").SetFaction(&other); }, "AAA", "BBB", true, "0"},
      {"inviting a member of another", [&] { Country("AAA").SetFaction(&other); }, "BBB", "AAA", false, "0"},
      {"a government in exile", [] { Country("AAA").SetGovernmentInExile(true); }, "AAA", "BBB", true, "0"},
      {"at war with a member", [] { StartWar(Tag("AAA"), Tag("CCC")); }, "AAA", "BBB", true,
       "1 MISSING LOC for some of recipient's faction at war with actor"},
      {"at war with an outsider", [] { StartWar(Tag("AAA"), Tag("DDD")); }, "AAA", "BBB", true, "3"},
      {"inviting a country at war with a member", [] { StartWar(Tag("AAA"), Tag("CCC")); }, "BBB", "AAA", false,
       "1 MISSING LOC for some of actor's faction at war with recipient"},
  };
  for (const SCase& c : cases)
  {
    // Gives each row a fresh world, so a war or faction from one row cannot reach the next.
    TearDown();
    SetUp();
    c.prepare();
    EXPECT_EQ(Level(*Action<CFactionAction>(c.actor, c.recipient, c.value)), c.level) << c.name;
    // Undone by hand, as neither SetUp nor TearDown here touches this flag.
    Country("AAA").SetGovernmentInExile(false);
    Country("AAA").SetFaction(nullptr);
  }
  // A puppet is invited only through its overlord.
  TearDown();
  SetUp();
  Country("AAA").SetPuppet(true);
  Country("AAA").SetOverlord(Tag("DDD"));
  // The expected reason is put together from the loaded text with the overlord's name filled in,
  // so the test does not depend on the wording.
  LocalisedText puppet = GetText(TEXT_TAG, "DIP_THEY_PUPPET");
  puppet.SetArgument(CString("OVERLORD"), Tag("DDD").GetName());
  EXPECT_EQ(Level(*Action<CFactionAction>("BBB", "AAA", false)),
            "1 " + std::string(puppet.ToString(GetDisplayGrammar()).GetCharPtr()));
}

TEST_F(FactionActionsTest, AnAcceptedRequestBringsTheJoinerAndItsSubjectsInAndEndsTheirAlliancesWithMembers)
{
  // As AAA's subject, DDD should come into the faction without an action of its own.
  Country("DDD").SetPuppet(true);
  Country("DDD").SetOverlord(Tag("AAA"));
  // Two alliances that end for different reasons: CCC is a member already, while DDD becomes one
  // only through AAA's joining.
  Make<CAlliance>(Tag("AAA"), Tag("CCC"), Today());
  Make<CAlliance>(Tag("AAA"), Tag("DDD"), Today());
  Run(Action<CFactionAction>("AAA", "BBB"));
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10)) << "the request itself costs nothing";
  // A country without a faction still gives an object to ask, so its absence shows in IsValid and
  // not as a null pointer.
  EXPECT_FALSE(Country("AAA").GetFaction()->IsValid());
  Run(Action<CFactionAction>("AAA", "BBB", true, CDiplomaticAction::ACCEPT));
  EXPECT_EQ(Country("AAA").GetFaction(), m_Faction.get());
  EXPECT_EQ(Country("DDD").GetFaction(), m_Faction.get()) << "the joiner's subject follows";
  // The joiner pays, and only now that the request is accepted.
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10) - GetDefine(DEFINE_DIPLOMACY_JOIN_FACTION_DIPLO_COST));
  EXPECT_EQ(Count(KEYWORD_ALLIANCE, "AAA", "CCC"), 0) << "the faction replaces the alliance";
  EXPECT_EQ(Count(KEYWORD_ALLIANCE, "AAA", "DDD"), 0) << "the subject is a member now too";
  // Looks from the member's side: taking the relation out of the register is not enough, the
  // status must drop its pointer too.
  EXPECT_EQ(Status("CCC", "AAA").GetAlliance(), nullptr);
}

TEST_F(FactionActionsTest, AnInvitationIsPaidByTheLeaderOnAcceptanceAndARefusalChangesNothing)
{
  // The leader is the actor here, and the false value makes this an invitation.
  Run(Action<CFactionAction>("BBB", "AAA", false, CDiplomaticAction::DECLINE));
  EXPECT_FALSE(Country("AAA").GetFaction()->IsValid());
  EXPECT_EQ(Country("BBB").GetDiploInfluence(), CFixedPoint(10));
  // DDD is not AAA's subject in this test, so it stays outside the faction and the alliance has no
  // reason to end.
  Make<CAlliance>(Tag("AAA"), Tag("DDD"), Today());
  Run(Action<CFactionAction>("BBB", "AAA", false, CDiplomaticAction::ACCEPT));
  EXPECT_EQ(Country("AAA").GetFaction(), m_Faction.get());
  EXPECT_EQ(Country("BBB").GetDiploInfluence(), CFixedPoint(10) - GetDefine(DEFINE_DIPLOMACY_INVITE_FACTION_DIPLO_COST));
  // The invited country pays nothing, whereas one that asks to join pays for itself.
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10));
  EXPECT_EQ(Count(KEYWORD_ALLIANCE, "AAA", "DDD"), 1) << "an alliance outside the faction stays";
}

TEST_F(FactionActionsTest, AMemberInfluencesACountryOutsideFactionsOnceForTheWholeFaction)
{
  EXPECT_EQ(Level(*Action<CInfluenceNation>("AAA", "DDD")), "0") << "no faction to draw towards";
  EXPECT_EQ(Level(*Action<CInfluenceNation>("BBB", "CCC")), "0") << "a member of a faction";
  Country("DDD").SetOverlord(Tag("AAA"));
  EXPECT_EQ(Level(*Action<CInfluenceNation>("BBB", "DDD")), "0") << "another's subject";
  Country("DDD").SetOverlord(Tag("BBB"));
  EXPECT_EQ(Level(*Action<CInfluenceNation>("BBB", "DDD")), "3") << "its own subject";
  // Cleared so that the missing land is the only obstacle in the next check.
  Country("DDD").SetOverlord(NULL_COUNTRY_TAG);
  Country("DDD").GetOwnedProvinceList().RemoveAll();
  EXPECT_EQ(Level(*Action<CInfluenceNation>("BBB", "DDD")), "0") << "no land";
  // Given back, because the level without land is 0 and the start below needs a target that can be
  // influenced.
  Country("DDD").GetOwnedProvinceList().Append(Tag("DDD").GetIndex());

  Run(Action<CInfluenceNation>("BBB", "DDD"));
  EXPECT_EQ(Count(KEYWORD_INFLUENCE, "BBB", "DDD"), 1);
  // Read from the target's side: the status of DDD towards BBB holds the mark.
  EXPECT_TRUE(Status("DDD", "BBB").IsBeingInfluenced());
  EXPECT_EQ(Country("BBB").GetDiploInfluence(), CFixedPoint(10)) << "influence costs no influence";
  // A second member's start finds the faction at work already.
  Run(Action<CInfluenceNation>("CCC", "DDD"));
  EXPECT_EQ(Count(KEYWORD_INFLUENCE, "CCC", "DDD"), 0);
  // The start above used a diplomat of BBB's, so the date is moved back before another one is
  // sent.
  Status("BBB", "DDD").SetLastSendDiplomatDate(CTorDate::FromText("1900.1.1.0"));
  // The false value stops the influence, which must take away both the relation and the target's
  // mark.
  Run(Action<CInfluenceNation>("BBB", "DDD", false));
  EXPECT_EQ(Count(KEYWORD_INFLUENCE, "BBB", "DDD"), 0);
  EXPECT_FALSE(Status("DDD", "BBB").IsBeingInfluenced());
}

TEST_F(FactionActionsTest, AnAlignmentIsAddressedToTheLeaderOfAFactionTheActorDoesNotFight)
{
  LocalisedText notLeader = GetText(TEXT_TAG, "ALIGN_NOT_LEADER");
  // Both the faction's and the leader's names go into the expected reason.
  notLeader.SetArgument(CString("FACTION"), m_Faction->GetName());
  notLeader.SetArgument(CString("LEADER"), Tag("BBB").GetName());
  // Addressing a plain member is blocked with a reason (1), where a request to join sent to one
  // gets a bare 0.
  EXPECT_EQ(Level(*Action<CInfluenceAllianceLeader>("AAA", "CCC")),
            "1 " + std::string(notLeader.ToString(GetDisplayGrammar()).GetCharPtr()));
  EXPECT_EQ(Level(*Action<CInfluenceAllianceLeader>("AAA", "DDD")), "1 " + std::string(LocaliseKey("ALIGN_NO_FACTION").GetCharPtr()));
  EXPECT_EQ(Level(*Action<CInfluenceAllianceLeader>("CCC", "BBB")), "0") << "a member aligns no more";
  EXPECT_EQ(Level(*Action<CInfluenceAllianceLeader>("AAA", "BBB", false)), "0") << "no alignment to stop";
  // The war is with CCC and not with the leader addressed: any member at war is enough to block.
  StartWar(Tag("AAA"), Tag("CCC"));
  EXPECT_EQ(Level(*Action<CInfluenceAllianceLeader>("AAA", "BBB")),
            "1 " + std::string(LocaliseKey("AT_WAR_WITH_FACTION").GetCharPtr()));
  // Ended before the next war starts, so that DDD alone is the enemy in the check that follows.
  EndEveryWar();
  StartWar(Tag("AAA"), Tag("DDD"));
  EXPECT_EQ(Level(*Action<CInfluenceAllianceLeader>("AAA", "BBB")), "3") << "a war outside the faction";
  EndEveryWar();
  Run(Action<CInfluenceAllianceLeader>("AAA", "BBB"));
  EXPECT_EQ(Count(KEYWORD_ALIGN, "AAA", "BBB"), 1);
  EXPECT_TRUE(Status("AAA", "BBB").HasAlign());
  // The alignment is in force and paid for with the proposal; no acceptance is run.
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10) - GetDefine(DEFINE_DIPLOMACY_ALIGN_DIPLO_COST));
}

TEST_F(FactionActionsTest, CreditIsAskedAtTheActorsCostAndWithdrawnAtTheRecipients)
{
  Country("AAA").SetPuppet(true);
  Country("AAA").SetOverlord(Tag("DDD"));
  EXPECT_EQ(Level(*Action<CDebtAction>("AAA", "BBB")), "0") << "a puppet asks for no credit";
  EXPECT_EQ(Level(*Action<CDebtAction>("BBB", "AAA")), "0") << "another's puppet";
  EXPECT_EQ(Level(*Action<CDebtAction>("DDD", "AAA")), "3") << "its own puppet";
  // Freed again, since a puppet gets level 0 and could not ask below.
  Country("AAA").SetPuppet(false);
  Country("AAA").SetOverlord(NULL_COUNTRY_TAG);
  EXPECT_EQ(Level(*Action<CDebtAction>("AAA", "BBB", false)), "0") << "nothing to withdraw";

  Run(Action<CDebtAction>("AAA", "BBB"));
  // Charged with the request, before BBB has answered.
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10) - GetDefine(DEFINE_DIPLOMACY_ALLOW_DEBT_DIPLO_COST));
  Run(Action<CDebtAction>("AAA", "BBB", true, CDiplomaticAction::ACCEPT));
  EXPECT_TRUE(Status("AAA", "BBB").AllowDebts());
  EXPECT_FALSE(Status("BBB", "AAA").AllowDebts()) << "only the actor's flag";
  // The flag sits with the country that may owe. AAA withdraws the credit it gives BBB, so it is
  // BBB's flag towards AAA that must be set first and cleared after.
  Status("BBB", "AAA").SetAllowDebts(true);
  Status("AAA", "BBB").SetLastSendDiplomatDate(CTorDate::FromText("1900.1.1.0"));
  Run(Action<CDebtAction>("AAA", "BBB", false));
  EXPECT_FALSE(Status("BBB", "AAA").AllowDebts());
  // BBB has paid nothing before this, so what is missing from its 10 is the cost of the
  // withdrawal.
  EXPECT_EQ(Country("BBB").GetDiploInfluence(), CFixedPoint(10) - GetDefine(DEFINE_DIPLOMACY_REVOKE_DEBT_DIPLO_COST));
}
TEST_F(FactionActionsTest, ALicenceIsPaidFromThePoolOrOwedAtWarWithCreditAndRefusedWhenItCannotBePaid)
{
  auto licence = Action<CLicenceTechnologyAction>("AAA", "BBB", true, CDiplomaticAction::ACCEPT);
  licence->SetSerial(3);
  licence->SetParallel(2);
  licence->SetMoney(CFixedPoint::FromRaw(1500));
  // The price is the serial and parallel counts multiplied together and by the money: raw 1500 is
  // 1.5, and 3 * 2 * 1.5 = 9.
  EXPECT_EQ(licence->GetPrice(), CFixedPoint(9));
  EXPECT_TRUE(licence->GetRequestText().IsEmpty());
  StartWar(Tag("AAA"), Tag("BBB"));
  EXPECT_EQ(Level(*licence), "0") << "no licence from an enemy";
  EndEveryWar();

  struct SCase
  {
    const char* name;
    int32_t money;
    bool credit;
    bool atWar;
    // The type the action has after Execute, which turns an acceptance into a refusal when the
    // price cannot be met.
    CDiplomaticAction::EType result;
    int32_t buyerMoney;
    int32_t debt;
  };
  // At a price of 9, a pool of 10 keeps 1 and a pool of 8 is too small. Credit counts only while
  // the buyer is at war; then the full 9 becomes debt and the pool stays at 10.
  const SCase cases[] = {
      {"paid from the pool", 10, false, false, CDiplomaticAction::ACCEPT, 1, 0},
      {"too little money", 8, false, false, CDiplomaticAction::DECLINE, 8, 0},
      {"credit without a war pays nothing on it", 8, true, false, CDiplomaticAction::DECLINE, 8, 0},
      {"owed at war with credit, whatever the pool holds", 10, true, true, CDiplomaticAction::ACCEPT, 10, 9},
  };
  for (const SCase& c : cases)
  {
    TearDown();
    SetUp();
    Country("AAA").GetPool().Set(GOODS_MONEY, CFixedPoint(c.money));
    Country("BBB").GetPool().Set(GOODS_MONEY, CFixedPoint());
    Status("AAA", "BBB").SetAllowDebts(c.credit);
    // The enemy is DDD, because a war with the seller itself would rule the licence out.
    if (c.atWar)
      StartWar(Tag("AAA"), Tag("DDD"));
    // Each row works on a copy, since Execute may change the type and the original's ACCEPT is
    // needed again. Clone returns the base type, so ownership is released and taken up again under
    // the real one.
    auto accepted = std::unique_ptr<CLicenceTechnologyAction>(static_cast<CLicenceTechnologyAction*>(licence->Clone().release()));
    // Executed directly and not through Run, which would take the action away before its type
    // could be read.
    accepted->Execute();
    EXPECT_EQ(accepted->GetType(), c.result) << c.name;
    EXPECT_EQ(Country("AAA").GetPool().Get(GOODS_MONEY), CFixedPoint(c.buyerMoney)) << c.name;
    // The seller receives the 9 only when the licence is accepted and paid in cash; a debt brings
    // it nothing yet.
    EXPECT_EQ(Country("BBB").GetPool().Get(GOODS_MONEY), CFixedPoint(c.result == CDiplomaticAction::ACCEPT && c.debt == 0 ? 9 : 0)) << c.name;
    EXPECT_EQ(Status("AAA", "BBB").GetDebt(), CFixedPoint(c.debt)) << c.name;
  }
  // Its terms are saved with it.
  const std::string written = WrittenMembers(*licence);
  EXPECT_NE(written.find("serial=3;parallel=2;money=1.500"), std::string::npos) << written;
  CLicenceTechnologyAction read;
  read.ReadFile(*MakeReader("serial = 3 parallel = 2 money = 1.500 definition = \"\"\n"));
  // The text holds no price, so the 9 is worked out again from the three terms read.
  EXPECT_EQ(read.GetPrice(), CFixedPoint(9));
  EXPECT_EQ(read.GetSubunit(), nullptr);
}
} // namespace
