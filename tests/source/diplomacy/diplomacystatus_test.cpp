/*
 * Checks the status one country keeps towards another: its bounded value, written block, truce,
 * debt repayment, claims, routes and military access. A status is directed, so AAA towards BBB and
 * BBB towards AAA are separate objects, and many tests look at both to see which changes are
 * mirrored. Relations made through the fixture go into the register, and the status lists them
 * without owning them. Several results depend on the game state's current date, so tests move that
 * date before asking.
 */
#include "diplomacy/diplomacystatus.h"

#include "diplomacy/relation.h"
#include "diplomacy/traderoute.h"
#include "diplomacy/war.h"
#include "ingame/ingameidler.h"
#include "politics/occupationpolicy.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/golden.h"
#include "support/scriptio.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using StatusTest = DiplomacyWorldTest;

// Returns the bare members as bytes, with no enclosing key, in text or binary form. Read takes the
// same form back, so the two can be chained for a round trip.
std::string Block(const CDiplomacyStatus& status, bool binary)
{
  MemoryWriter out(binary);
  status.WriteMembers(out.Writer());
  return out.Bytes();
}

// Reads members into an existing status. Keys that the bytes lack leave the status as it was,
// which the tests of bad input rely on.
void Read(CDiplomacyStatus& status, const std::string& bytes, bool binary = false)
{
  std::unique_ptr<ScriptReader> reader = MakeReader(bytes, binary);
  status.ReadFile(*reader);
}

TEST_F(StatusTest, TheRelationValueStaysWithinTwoHundredEitherWay)
{
  struct SCase
  {
    int32_t set;
    int32_t stored;
  };
  // Raw values are thousandths: 250000 is 250.000 and is cut to 200000, while 12750 is 12.75 and
  // passes unchanged. The last row sits exactly on the bound and is kept.
  const SCase cases[] = {{250000, 200000}, {-250000, -200000}, {12750, 12750}, {200000, 200000}};
  for (const SCase& c : cases)
  {
    CDiplomacyStatus& status = Status("AAA", "BBB");
    // Every row uses the same status, so the flag is lowered first; otherwise a later row could
    // pass on the flag raised by an earlier one.
    status.SetChanged(false);
    status.SetValue(CFixedPoint::FromRaw(c.set));
    EXPECT_EQ(status.GetValue().GetRaw(), c.stored) << c.set;
    EXPECT_FLOAT_EQ(status.GetFloatValue(), static_cast<float>(c.stored) / 1000.0f) << c.set;
    EXPECT_TRUE(status.IsChanged()) << c.set;
  }

  Status("AAA", "BBB").SetValue(CFixedPoint(150));
  // 150 + 90 = 240 is cut to 200, and the opposite status ends at the same 200, so adding a value
  // keeps both directions equal.
  Tag("AAA").GetCountry()->AddRelationValue(Tag("BBB"), CFixedPoint(90));
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), CFixedPoint(200));
  EXPECT_EQ(Status("BBB", "AAA").GetValue(), CFixedPoint(200));
}

TEST_F(StatusTest, AFilledStatusWritesTheGoldenBlockAndReadsBackToTheSameBytes)
{
  // The policy database is shared by the whole process. The policy must be in it before the block
  // is read back, since reading finds it by name, and the database is emptied at the end so that
  // later tests do not meet it.
  const COccupationPolicy* policy = COccupationPolicyDataBase::GetInstance()->AddPolicy(CString("collaboration"));
  CDiplomacyStatus& status = Status("AAA", "BBB");
  status.SetValue(CFixedPoint::FromRaw(12750));
  status.SetThreat(CFixedPoint::FromRaw(3250));
  status.SetMilitaryAccess(true, 4);
  status.SetEmbargo(true, 5);
  status.SetArmsEmbargo(true, 6);
  status.SetLastSendDiplomatDate(CTorDate::FromText("1938.6.8.12"));
  status.SetLastWarDate(CTorDate::FromText("1937.12.24.0"));
  status.SetOccupationPolicy(policy);
  status.SetAllowDebts(true);
  status.AddDebt(CFixedPoint::FromRaw(730500));
  // Called for its side effect: the first call with a debt works out the repayment and keeps it,
  // so the block is written from a status whose repayment is already settled.
  status.GetDailyRepay();
  const std::string text = Block(status, false);
  ExpectGolden("diplomacy/status_filled.txt", text);

  for (const bool binary : {false, true})
  {
    const std::string bytes = Block(status, binary);
    // Starts from a fresh status that shares nothing but the tag, so equal bytes can only come
    // from what was read.
    CDiplomacyStatus read(Tag("BBB"));
    Read(read, bytes, binary);
    EXPECT_EQ(Block(read, binary), bytes) << binary;
    EXPECT_EQ(read.GetOccupationPolicy(), policy) << binary;
  }

  // What a cleared status writes: the two numbers and its dates.
  CDiplomacyStatus cleared(Tag("CCC"));
  // Numbers are written even at zero, while flags, debt and policy stay out at their defaults.
  // Both dates are the world's current date, which a new status takes on.
  EXPECT_EQ(WrittenMembers(cleared), "value=0.000;threat=0.000;last_send_diplomat=\"1938.6.1.12\";"
                                     "last_war=\"1938.6.1.12\";");
  COccupationPolicyDataBase::GetInstance()->Clear();
}

TEST_F(StatusTest, ReadingKeepsValuesInBoundsDatesOfYearOneUnwrittenAndUnknownPoliciesOut)
{
  const COccupationPolicy* policy = COccupationPolicyDataBase::GetInstance()->AddPolicy(CString("collaboration"));
  CDiplomacyStatus status(Tag("BBB"));
  status.SetOccupationPolicy(policy);
  Read(status, "value = 12 occupation_policy = \"no_such_policy\" bogus = { 1 2 } threat = 4\n");
  EXPECT_EQ(status.GetValue(), CFixedPoint(12)) << "a whole number reads as it stands";
  EXPECT_EQ(status.GetOccupationPolicy(), policy) << "an unknown policy keeps the current one";
  EXPECT_EQ(status.GetThreat(), CFixedPoint(4)) << "an unknown key is skipped with its block";
  // Loading a value does not raise the changed flag, unlike SetValue.
  EXPECT_FALSE(status.IsChanged());

  Read(status, "value = 500\n");
  EXPECT_EQ(status.GetValue(), CFixedPoint(200));
  Read(status, "value = -500.5\n");
  EXPECT_EQ(status.GetValue(), CFixedPoint(-200));

  // A date in year one and a default-built date both count as no date, so neither key is written.
  status.SetLastWarDate(CTorDate::FromText("1.6.1.0"));
  status.SetLastSendDiplomatDate(CTorDate());
  const std::string text = WrittenMembers(status);
  EXPECT_EQ(text.find("last_war"), std::string::npos) << text;
  EXPECT_EQ(text.find("last_send_diplomat"), std::string::npos) << text;
  COccupationPolicyDataBase::GetInstance()->Clear();
}

TEST_F(StatusTest, TheTruceLastsTheDefinedDaysAfterTheLastWar)
{
  // The hours in the table assume 365 days, 365 * 24 = 8760. A different define would make the
  // rows meaningless, so the test stops here.
  ASSERT_EQ(GetDefine(DEFINE_DIPLOMACY_TRUCE_DURATION), CFixedPoint(365));
  const CTorDate lastWar = CTorDate::FromText("1938.1.1.0");
  struct SCase
  {
    const char* name;
    int32_t hoursAfter;
    bool atWar;
    bool truce;
  };
  // The truce covers hours 0 to 8759 after the last war and is over at 8760. A running war rules
  // it out whatever the date, and so does a last war that lies in the future, where the elapsed
  // time is negative.
  const SCase cases[] = {
      {"the day of the last war", 0, false, true},
      {"an hour before its end", 8759, false, true},
      {"its end", 8760, false, false},
      {"at war", 100, true, false},
      {"a last war after today", -1, false, false},
  };
  for (const SCase& c : cases)
  {
    CDiplomacyStatus& status = Status("AAA", "BBB");
    // The war first: joining and leaving one dates the status.
    SetWarBetween(Tag("AAA"), Tag("BBB"), c.atWar);
    status.SetLastWarDate(lastWar);
    State().SetCurrentDate(CTorDate::FromHours(lastWar.GetHours() + c.hoursAfter));
    EXPECT_EQ(status.HasTruce(), c.truce) << c.name;
  }
}

TEST_F(StatusTest, TheDailyRepaymentIsWorkedOutOnceFromTheDebt)
{
  struct SCase
  {
    const char* years;
    int32_t repay;
    // Once cleared, from the debt of 1,095.
    int32_t repayAfterClear;
  };
  // Raw thousandths of the debt divided by years * 365 days: 730 / 730 = 1.000 gives 1000, and 730
  // / 1825 = 0.4 gives 400. After the debt grows to 1095 the results are 1.5 and 0.6. With 0 years
  // there is nothing to divide by, and the raw result is -1.
  const SCase cases[] = {{"2", 1000, 1500}, {"5", 400, 600}, {"0", -1, -1}};
  for (const SCase& c : cases)
  {
    ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({{"YEARS_TO_REPAY_DEBT", c.years}}));
    CDiplomacyStatus status(Tag("BBB"));
    // The zero given without a debt is not kept as the worked-out amount; if it were, the call
    // after AddDebt would still return 0.
    EXPECT_EQ(status.GetDailyRepay(), CFixedPoint()) << "no debt";
    status.AddDebt(CFixedPoint(730));
    EXPECT_EQ(status.GetDailyRepay().GetRaw(), c.repay) << c.years;
    status.AddDebt(CFixedPoint(365));
    EXPECT_EQ(status.GetDailyRepay().GetRaw(), c.repay) << c.years << ": kept while the debt changes";
    // Changing the debt alone leaves the old amount in force. Only clearing it makes the next call
    // work it out again from the current debt.
    status.ClearDailyRepay();
    EXPECT_EQ(status.GetDailyRepay().GetRaw(), c.repayAfterClear) << c.years;
  }
}

TEST_F(StatusTest, AWarOrAClaimIsAHostileAgreementAndClaimsExpireAYearOnAtTheLatest)
{
  CDiplomacyStatus& status = Status("AAA", "BBB");
  EXPECT_FALSE(status.HasHostileAgreement());
  EXPECT_EQ(status.GetCasusBelliExpiry(), Today()) << "no claim";

  CWar war{CString("war")};
  status.SetWar(&war);
  EXPECT_TRUE(status.HasHostileAgreement()) << "a war";
  status.SetWar(nullptr);
  EXPECT_FALSE(status.HasHostileAgreement());

  const CTorDate older = CTorDate::FromText("1937.1.1.0");
  const CTorDate newer = CTorDate::FromText("1938.3.1.0");
  CCasusBelli* first = Make<CCasusBelli>(Tag("AAA"), Tag("BBB"), older);
  EXPECT_TRUE(status.HasHostileAgreement()) << "a claim";
  // A claim is one-sided: it is listed in the holder's status towards the target, not in the
  // target's status.
  EXPECT_FALSE(Status("BBB", "AAA").HasHostileAgreement()) << "held by the other";
  // The claim of 1937.1.1 ended on 1938.1.1, before the world's date of 1938.6.1.12. The result
  // does not fall below today, so it equals the answer for no claim.
  EXPECT_EQ(status.GetCasusBelliExpiry(), Today()) << "a claim run out";
  Make<CCasusBelli>(Tag("AAA"), Tag("BBB"), newer);
  // With two claims the later end counts: 1938.3.1 plus 8760 hours is 1939.3.1.
  EXPECT_EQ(status.GetCasusBelliExpiry(), CTorDate::FromHours(newer.GetHours() + 8760));

  Register().EndRelation(first);
  EXPECT_EQ(status.GetCasusBelliList().GetSize(), 1);
  // Empties only the status's list. The claim object lives on in the register, so clearing a
  // status must not delete what it lists.
  status.ClearCasusBelli();
  EXPECT_FALSE(status.HasCasusBelli());
  EXPECT_EQ(Register().GetRelations().GetSize(), 1) << "the register keeps the claim it owns";
}

TEST_F(StatusTest, WarOrPeaceEndsTheInfluenceAndEveryTradeRouteOfThePair)
{
  // One route in each direction: a route appears in the statuses of both partners, so AAA towards
  // BBB lists two.
  Make<CTradeRoute>(Tag("AAA"), Tag("BBB"), Today());
  Make<CTradeRoute>(Tag("BBB"), Tag("AAA"), Today());
  Make<CInfluence>(Tag("BBB"), Tag("AAA"), Today());
  CTradeRoute* elsewhere = Make<CTradeRoute>(Tag("AAA"), Tag("CCC"), Today());
  CDiplomacyStatus& status = Status("AAA", "BBB");
  ASSERT_EQ(status.GetTradeRoutes().GetSize(), 2);
  ASSERT_TRUE(status.IsBeingInfluenced());

  // There was no war before, so nothing changes from one state to another; the call itself ends
  // the routes and the influence, even with null.
  status.SetWar(nullptr);
  EXPECT_TRUE(status.GetTradeRoutes().IsEmpty());
  EXPECT_TRUE(Status("BBB", "AAA").GetTradeRoutes().IsEmpty()) << "the other side's list too";
  EXPECT_FALSE(status.IsBeingInfluenced());
  // The ended relations left the register as well as the statuses. Only the route to CCC, outside
  // the pair, remains.
  ASSERT_EQ(Register().GetRelations().GetSize(), 1);
  EXPECT_EQ(Register().GetRelations().GetHeadData(), elsewhere);
  EXPECT_FALSE(status.HasWar());

  // A route the register does not hold is revoked and stays its maker's.
  CTradeRoute own;
  own.Init(Tag("AAA"), Tag("BBB"), Today());
  own.Apply();
  CWar war{CString("war")};
  status.SetWar(&war);
  EXPECT_TRUE(status.GetTradeRoutes().IsEmpty());
  EXPECT_EQ(status.GetWar(), &war);
  EXPECT_TRUE(status.HasWar());
}

TEST_F(StatusTest, MilitaryAccessRefreshesTheGameOnlyWhileItRuns)
{
  CInGameIdler idler;
  State().SetInGameIdler(&idler);
  for (const bool active : {false, true})
  {
    State().SetActiveFlag(active);
    // The list is emptied and the request count noted on each pass, so the checks measure this
    // pass's call alone.
    State().GetKnowledgeUpdateList().RemoveAll();
    const size_t requests = idler.GetUpdateRequests().size();
    // The second pass sets the same access and organisation again and still asks for a refresh, so
    // the refresh depends on the active flag and not on a change of value.
    Status("AAA", "BBB").SetMilitaryAccess(true, 7);
    EXPECT_TRUE(Status("AAA", "BBB").HasMilitaryAccess());
    EXPECT_EQ(Status("AAA", "BBB").GetMilitaryAccessOrganisation(), 7);
    const CList<int32_t>& updates = State().GetKnowledgeUpdateList();
    EXPECT_EQ(updates.GetSize(), active ? 1 : 0) << active;
    if (active)
    {
      EXPECT_EQ(updates.GetHeadData(), -1) << "a full update";
      ASSERT_EQ(idler.GetUpdateRequests().size(), requests + 1);
      EXPECT_EQ(idler.GetUpdateRequests().back().kinds, 256u);
    }
    else
    {
      EXPECT_EQ(idler.GetUpdateRequests().size(), requests);
    }
  }
  // The idler is a local of this test, so the state has to let go of it before it is destroyed.
  State().SetActiveFlag(false);
  State().SetInGameIdler(nullptr);
}

TEST_F(StatusTest, ANewGameClearsEveryStatusAsAFreshProcessWould)
{
  const CTorDate start = CTorDate::FromText("1936.1.1.0");
  const COccupationPolicy* policy = COccupationPolicyDataBase::GetInstance()->AddPolicy(CString("collaboration"));
  CDiplomacyStatus& status = Status("AAA", "BBB");
  status.SetValue(CFixedPoint(50));
  status.SetThreat(CFixedPoint(5));
  status.SetMilitaryAccess(true, 2);
  status.SetEmbargo(true, 1);
  status.SetArmsEmbargo(true, 1);
  status.SetOccupationPolicy(policy);
  status.AddDebt(CFixedPoint(10));
  status.SetAllowDebts(true);
  status.SetDefending(true);
  Status("BBB", "AAA").SetDefended(true);
  status.SetFightingWarTogether(true);
  StartWar(Tag("AAA"), Tag("BBB"));
  Make<CTradeRoute>(Tag("AAA"), Tag("BBB"), Today());
  Make<CCasusBelli>(Tag("AAA"), Tag("BBB"), Today());
  Make<CInfluence>(Tag("BBB"), Tag("AAA"), Today());
  Make<CAlign>(Tag("AAA"), Tag("BBB"), Today());

  // The date goes first because Reset stamps the cleared statuses with the current date. The fresh
  // statuses below take the same date, which is what lets their blocks match.
  State().SetCurrentDate(start);
  State().Reset();
  EXPECT_TRUE(Register().GetRelations().IsEmpty());
  // All nine ordered pairs are visited, a country with itself included, so a status that Reset
  // passed over would show up.
  for (const char* from : {"AAA", "BBB", "CCC"})
    for (const char* to : {"AAA", "BBB", "CCC"})
    {
      const CDiplomacyStatus& cleared = Status(from, to);
      CDiplomacyStatus fresh(Tag(to));
      EXPECT_EQ(WrittenMembers(cleared), WrittenMembers(fresh)) << from << to;
      // Comparing blocks covers only what gets written, so the members below are also checked one
      // by one.
      EXPECT_EQ(cleared.GetLastWarDate(), start) << from << to;
      EXPECT_FALSE(cleared.IsDefending() || cleared.IsDefended()) << from << to;
      EXPECT_FALSE(cleared.HasWar() || cleared.IsFightingWarTogether() || cleared.HasCasusBelli()) << from << to;
      EXPECT_TRUE(cleared.GetTradeRoutes().IsEmpty()) << from << to;
      EXPECT_EQ(cleared.GetInfluence(), nullptr) << from << to;
      EXPECT_EQ(cleared.GetAlign(), nullptr) << from << to;
      // A cleared status answers with a policy object that is not valid rather than with null, so
      // callers can ask it without a null check.
      EXPECT_FALSE(cleared.GetOccupationPolicy()->IsValid()) << from << to;
      EXPECT_FALSE(cleared.AllowDebts()) << from << to;
    }
  COccupationPolicyDataBase::GetInstance()->Clear();
}

TEST_F(StatusTest, ClearKeepsThePledgesAndDatesEverythingToTheGivenDay)
{
  CDiplomacyStatus& status = Status("AAA", "BBB");
  status.SetDefending(true);
  status.SetDefended(true);
  status.SetValue(CFixedPoint(10));
  const CTorDate day = CTorDate::FromText("1939.9.1.0");
  // Clear on its own leaves both pledges standing, whereas a reset of the whole state drops them
  // too. A caller that wants a blank status has to lower them separately.
  status.Clear(day);
  EXPECT_TRUE(status.IsDefending());
  EXPECT_TRUE(status.IsDefended());
  EXPECT_EQ(status.GetValue(), CFixedPoint());
  EXPECT_EQ(status.GetLastWarDate(), day);
  EXPECT_EQ(status.GetLastSendDiplomatDate(), day);
}
} // namespace
