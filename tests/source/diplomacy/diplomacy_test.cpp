/*
 * Checks the register that holds the relations between countries: taking one out during and
 * outside a locked walk, ending one, a relation's script form and the day a claim runs out. The
 * tests look at both the register's list and the statuses of the pair, because applying or
 * revoking a relation changes the statuses, while the register keeps the object.
 */
#include "diplomacy/diplomacy.h"

#include "diplomacy/relation.h"
#include "diplomacy/traderoute.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using RegisterTest = DiplomacyWorldTest;

TEST_F(RegisterTest, ARemovalDuringAWalkOnlyFlagsTheNodeAndHandsTheRelationBack)
{
  CCasusBelli* first = Make<CCasusBelli>(Tag("AAA"), Tag("BBB"), Today());
  CCasusBelli* second = Make<CCasusBelli>(Tag("AAA"), Tag("CCC"), Today());
  CList<CRelation*>& relations = Register().GetRelations();

  relations.Lock();
  // Ownership passes to the caller at once, yet between Lock and Unlock the node stays linked with
  // its flag set, so a walk in progress keeps its footing. Unlock drops the flagged node, which
  // takes the size from 2 to 1.
  std::unique_ptr<CRelation> handed = Register().RemoveRelation(first);
  EXPECT_EQ(handed.get(), first);
  EXPECT_EQ(relations.GetSize(), 2) << "still linked while walked";
  EXPECT_TRUE(relations.GetHead()->removed);
  EXPECT_FALSE(relations.GetTail()->removed);
  handed->Revoke();
  handed.reset();
  relations.Unlock();
  ASSERT_EQ(relations.GetSize(), 1);
  EXPECT_EQ(relations.GetHeadData(), second);

  EXPECT_EQ(Register().RemoveRelation(nullptr), nullptr);
  handed = Register().RemoveRelation(second);
  EXPECT_TRUE(relations.IsEmpty()) << "unlinked at once outside a walk";
  handed->Revoke();
  EXPECT_FALSE(Status("AAA", "CCC").HasCasusBelli());
}

TEST_F(RegisterTest, EndingARelationTheRegisterNeverHeldRevokesItAndLeavesItToItsMaker)
{
  // Gives the register one relation of its own, so the closing size of 1 shows that ending the
  // foreign route took nothing else out.
  Make<CCasusBelli>(Tag("AAA"), Tag("CCC"), Today());
  CTradeRoute own;
  own.Init(Tag("AAA"), Tag("BBB"), Today());
  own.Apply();
  ASSERT_EQ(Status("BBB", "AAA").GetTradeRoutes().GetSize(), 1);

  EXPECT_EQ(Register().RemoveRelation(&own), nullptr);
  Register().EndRelation(&own);
  EXPECT_TRUE(Status("AAA", "BBB").GetTradeRoutes().IsEmpty());
  EXPECT_TRUE(Status("BBB", "AAA").GetTradeRoutes().IsEmpty());
  EXPECT_EQ(Register().GetRelations().GetSize(), 1) << "the register's own relation stays";
  Register().EndRelation(nullptr);
}

TEST_F(RegisterTest, ARelationWritesItsPartiesAndStartOrItsCancellation)
{
  CCasusBelli claim;
  claim.Init(Tag("AAA"), Tag("CCC"), CTorDate::FromText("1937.3.4.5"));
  EXPECT_EQ(WrittenMembers(claim), "first=\"AAA\";second=\"CCC\";start_date=\"1937.3.4.5\";");
  claim.SetCancelled(true);
  EXPECT_EQ(WrittenMembers(claim), "first=\"AAA\";second=\"CCC\";cancel=yes;");

  CCasusBelli read;
  std::unique_ptr<ScriptReader> reader =
      MakeReader("first = \"BBB\" second = \"ZZZ\" start_date = \"1936.2.1.0\" end_date = \"1940.1.1.0\" "
                 "bogus = { 1 } cancel = yes\n");
  read.ReadFile(*reader);
  EXPECT_EQ(read.GetFirst(), Tag("BBB"));
  EXPECT_TRUE(read.GetSecond().IsNull()) << "an unknown tag reads as no country";
  EXPECT_EQ(read.GetStartDate(), CTorDate::FromText("1936.2.1.0"));
  // The cast selects the end date read from the script. Called on the claim type, the same name
  // gives the start plus 8760 hours instead, so the static type decides which end a caller sees.
  EXPECT_EQ(static_cast<const CRelation&>(read).GetEndDate(), CTorDate::FromText("1940.1.1.0"));
  EXPECT_EQ(read.GetEndDate().GetHours(), read.GetStartDate().GetHours() + 8760) << "a claim's own end: a year on";
  EXPECT_TRUE(read.IsCancelled());

  CCasusBelli fresh;
  EXPECT_EQ(fresh.GetStartDate(), Today());
  EXPECT_EQ(static_cast<const CRelation&>(fresh).GetEndDate(), Today());
  EXPECT_TRUE(fresh.GetFirst().IsNull());
}

TEST_F(RegisterTest, AClaimRunsOutAYearAfterItsStart)
{
  const CTorDate start = CTorDate::FromText("1937.1.1.0");
  CCasusBelli claim;
  claim.Init(Tag("AAA"), Tag("BBB"), start);
  // A year is 365 * 24 = 8760 hours, and the claim still holds in that very hour; it is expired
  // from 8761 on.
  for (const auto& [hours, expired] : {std::pair{8759, false}, {8760, false}, {8761, true}})
  {
    State().SetCurrentDate(CTorDate::FromHours(start.GetHours() + hours));
    EXPECT_EQ(claim.IsExpired(), expired) << hours;
  }
}
} // namespace
