/*
 * Compares the flag rows a country caches about its relations with what its diplomacy statuses
 * report, and watches the two static counters that announce changes. The long test runs an ordered
 * script of diplomatic events on one shared world; a step often relies on what an earlier one
 * left, so reordering them breaks later expectations. After a step the rows are rebuilt from both
 * sources, compared, and kept as the baseline for the next. The shorter tests cover writes that
 * change nothing, a copied status, and the separate counter for ties such as wars and tags.
 */
#include "diplomacy/relationflags.h"

#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "diplomacy/relationties.h"
#include "diplomacy/war.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/relations.h"
#include "support/scriptio.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The static helpers need no fixture state; the three pointers below carry relations from one
// scripted step to a later one.
class RelationFlagsTest : public DiplomacyWorldTest
{
protected:
  // What the status itself answers, in the row's bits.
  static uint8_t Answers(const CDiplomacyStatus& status)
  {
    // One bit stands for five kinds of relation, so it must stay set until the last of them is
    // gone. A status holding both a claim and a pact keeps the bit when the claim ends.
    const bool expiring = status.HasCasusBelli() || status.GetInfluence() != nullptr || status.GetAlign() != nullptr ||
                          status.GetRecognition() != nullptr || status.GetNap() != nullptr;
    // The ternaries yield int, hence the cast back to the row's byte. Threat is reduced to zero or
    // not zero: a threat of 5 and one of 4 give the same bit, so a change between them would not
    // show here.
    return static_cast<uint8_t>((status.HasWar() ? CRelationFlags::FLAG_WAR : 0) |
                                (status.HasAlliance() ? CRelationFlags::FLAG_ALLIANCE : 0) |
                                (status.HasMilitaryAccess() ? CRelationFlags::FLAG_MILITARY_ACCESS : 0) |
                                (status.IsFightingWarTogether() ? CRelationFlags::FLAG_FIGHTING_TOGETHER : 0) |
                                (status.GetGuarantee() != nullptr ? CRelationFlags::FLAG_GUARANTEE : 0) |
                                (status.HasDependency() ? CRelationFlags::FLAG_DEPENDENCY : 0) |
                                (status.GetThreat() != CFixedPoint() ? CRelationFlags::FLAG_THREAT : 0) |
                                (expiring ? CRelationFlags::FLAG_EXPIRING : 0));
  }

  // Every country's row against its statuses, one past the table's end included; the rows one after another, each
  // entry's flags, value and embargo.
  static std::vector<int32_t> ExpectRowsMatchStatuses(const std::string& step)
  {
    // A flat list lets two moments be compared with a single vector test. With n countries it
    // holds n * (3n + 1) numbers: three per real target and one flag entry for the index past the
    // end, so three countries give 30.
    std::vector<int32_t> rows;
    const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
    const int32_t count = countries.GetCountryCount();
    for (int32_t from = 0; from < count; ++from)
    {
      const CCountry& country = *countries.GetCountry(from);
      const CRelationFlags& row = country.GetRelationFlags();
      // A row has to grow together with the status list; the birth of a country is the step that
      // puts this to work.
      EXPECT_EQ(row.GetSize(), country.GetDiplomacyList().size()) << step;
      for (int32_t to = 0; to <= count; ++to)
      {
        // No country exists at index count, so a tag is made up for it. Both the row and the
        // status lookup have to accept that index and agree on the answer.
        const CCountryTag tag = to < count ? countries.GetCountry(to)->GetCountryTag() : CCountryTag("ZZZ", to);
        EXPECT_EQ(row.Get(to), Answers(country.GetRelation(tag))) << step << ": " << from << " toward " << to;
        EXPECT_EQ(country.IsAtWarWith(tag), country.GetRelation(tag).HasWar()) << step << ": " << from << " " << to;
        rows.push_back(row.Get(to));
        // The trade row is indexed directly, without the Get call used for flags, so the index
        // past the end must be kept out.
        if (to < count)
        {
          const CRelationFlags::STrade& trade = row.GetTradeRow()[to];
          EXPECT_EQ(trade.value, country.GetRelation(tag).GetValue().GetRaw()) << step << ": " << from << " " << to;
          EXPECT_EQ(trade.embargo, country.GetRelation(tag).HasEmbargo()) << step << ": " << from << " " << to;
          rows.push_back(trade.value);
          rows.push_back(trade.embargo ? 1 : 0);
        }
      }
    }
    return rows;
  }

  // Filled by one step and used by a later one: the attacker steps need the war from the first
  // step, and the two EndRelation steps need the alliance and the claim made before them.
  CWar* m_War = nullptr;
  CAlliance* m_Alliance = nullptr;
  CCasusBelli* m_Claim = nullptr;
};

TEST_F(RelationFlagsTest, EveryRowFollowsItsStatusesThroughEachWayARelationChanges)
{
  // A step that gives only a name and a function gets the strictest checks: the rows must differ
  // and the counter must rise.
  struct SStep
  {
    const char* name;
    std::function<void()> change;
    // Whether a flag, value or embargo changes: every step but the birth, which adds a column and a row of none.
    bool changes = true;
    // Whether the change count moves: only the war, alliance, access and fighting-together flags move it.
    bool counted = true;
  };
  // The lambdas run later, in the loop, not while this list is built. The birth entry sets changes
  // to false but leaves counted true, which switches off both counter checks, so for that step
  // only the match between rows and statuses is tested.
  const std::vector<SStep> steps = {
      {"a war", [&] { m_War = StartWar(Tag("AAA"), Tag("BBB")); }},
      {"an attacker joins", [&] { m_War->AddAttacker(Tag("CCC")); }},
      {"military access", [] { Status("BBB", "CCC").SetMilitaryAccess(true, 0); }},
      {"an alliance", [&] { m_Alliance = MakeRelation<CAlliance>(Tag("AAA"), Tag("CCC")); }},
      {"the attacker leaves", [&] { m_War->RemoveAttacker(Tag("CCC")); }},
      {"peace", [] { EndWar(Tag("AAA"), Tag("BBB")); }},
      {"the alliance ends", [&] { Register().EndRelation(m_Alliance); }},
      {"a status read from a save",
       [] { Status("CCC", "AAA").ReadFile(*MakeReader("military_access = yes\norg_mil_access = 3\n")); }},
      {"access withdrawn", [] { Status("BBB", "CCC").SetMilitaryAccess(false); }},
      {"a war to clear", [] { StartWar(Tag("BBB"), Tag("CCC")); }},
      {"a cleared status", [] { Status("BBB", "CCC").Clear(Today()); }},
      {"a country's birth", [] { CCountryDataBase::GetInstance()->AddCountry("DDD"); }, false},
      {"a war with the newcomer", [] { StartWar(Tag("DDD"), Tag("AAA")); }},
      {"a guarantee", [] { MakeRelation<CGuarantee>(Tag("AAA"), Tag("BBB")); }, true, false},
      {"a vassal bond", [] { MakeRelation<CVassal>(Tag("AAA"), Tag("CCC")); }, true, false},
      {"a pact", [] { MakeRelation<CNap>(Tag("BBB"), Tag("CCC")); }, true, false},
      {"a withheld recognition", [] { MakeRelation<CRecognise>(Tag("CCC"), Tag("AAA")); }, true, false},
      {"a threat", [] { Status("AAA", "CCC").SetThreat(CFixedPoint(5)); }, true, false},
      {"a threat read from a save", [] { Status("CCC", "BBB").ReadFile(*MakeReader("threat = 4\n")); }, true, false},
      {"a threat back to nothing", [] { Status("AAA", "CCC").SetThreat(CFixedPoint()); }, true, false},
      {"a claim", [&] { m_Claim = MakeRelation<CCasusBelli>(Tag("AAA"), Tag("BBB")); }, true, false},
      {"the claim revoked", [&] { Register().EndRelation(m_Claim); }, true, false},
      {"a claim run out, ended by the expiry pass",
       []
       {
         // Starting the claim two full terms ago means it has already run out when it is made. It
         // appears and vanishes inside one step, so the rows end as they began and the step is
         // marked as changing nothing.
         CTorDate start = Today();
         start.SetHours(start.GetHours() - 2 * CDiplomacyStatus::CASUS_BELLI_HOURS);
         MakeDatedRelation<CCasusBelli>(Tag("BBB"), Tag("AAA"), start);
         // The expiry pass is run from both ends of the pair, and the claim must then be gone from
         // both.
         Status("BBB", "AAA").CheckExpiry();
         Status("AAA", "BBB").CheckExpiry();
         EXPECT_FALSE(Status("BBB", "AAA").HasCasusBelli());
         EXPECT_FALSE(Status("AAA", "BBB").HasCasusBelli());
       },
       false, false},
      {"a cleared status that held them", [] { Status("AAA", "BBB").Clear(Today()); }, true, false},
      {"a value", [] { Status("AAA", "BBB").SetValue(CFixedPoint(-40)); }, true, false},
      {"a value read from a save", [] { Status("BBB", "CCC").ReadFile(*MakeReader("value = 12.5\n")); }, true, false},
      {"an embargo", [] { Status("CCC", "AAA").SetEmbargo(true, 2); }, true, false},
      {"an embargo read from a save", [] { Status("BBB", "AAA").ReadFile(*MakeReader("embargo = yes\n")); }, true, false},
      {"the embargo lifted", [] { Status("CCC", "AAA").SetEmbargo(false, 0); }, true, false},
      {"a value and embargo cleared", [] { Status("BBB", "AAA").Clear(Today()); }, true, false},
      {"a new game", [] { State().Reset(); }},
  };
  // An all-zero start matters because the last step is expected to return to it.
  std::vector<int32_t> before = ExpectRowsMatchStatuses("the start");
  const std::vector<int32_t> none(before.size(), 0);
  EXPECT_EQ(before, none);
  for (const SStep& step : steps)
  {
    // Read before the change, so the checks below measure this step alone and not the total of the
    // run.
    const uint64_t count = CRelationFlags::GetChangeCount();
    step.change();
    const std::vector<int32_t> after = ExpectRowsMatchStatuses(step.name);
    if (step.changes)
      EXPECT_NE(after, before) << step.name;
    if (step.changes && step.counted)
      EXPECT_GT(CRelationFlags::GetChangeCount(), count) << step.name;
    // Steps about guarantees, pacts, threats, claims, values or embargoes change the rows yet must
    // leave the counter exactly where it was.
    if (!step.counted)
      EXPECT_EQ(CRelationFlags::GetChangeCount(), count) << step.name;
    before = after;
  }
  // The zero vector is sized anew from the final rows, since their length need not be that of the
  // start.
  EXPECT_EQ(before, std::vector<int32_t>(before.size(), 0)) << "a new game";
}

TEST_F(RelationFlagsTest, TheChangeCountMovesOnlyWhenAFlagDoes)
{
  CDiplomacyStatus& status = Status("AAA", "BBB");
  const uint64_t start = CRelationFlags::GetChangeCount();
  // A value is no flag, and the two writes after it store false where false already stands, so the
  // counter stays put.
  status.SetValue(CFixedPoint(20));
  status.SetMilitaryAccess(false);
  status.SetFightingWarTogether(false);
  EXPECT_EQ(CRelationFlags::GetChangeCount(), start);
  status.SetMilitaryAccess(true);
  EXPECT_EQ(CRelationFlags::GetChangeCount(), start + 1);
  // Only the second argument differs from the call before. The access flag is already set, so the
  // counter stays at start + 1.
  status.SetMilitaryAccess(true, 2);
  EXPECT_EQ(CRelationFlags::GetChangeCount(), start + 1);
}

TEST_F(RelationFlagsTest, ACopiedStatusKeepsNoRow)
{
  // The copy is changed while the original stays untouched. If the copy still wrote to the row of
  // AAA, its bits would show there with no status behind them.
  CDiplomacyStatus copy(Status("AAA", "BBB"));
  copy.SetMilitaryAccess(true);
  copy.SetFightingWarTogether(true);
  EXPECT_EQ(Tag("AAA").GetCountry()->GetRelationFlags().Get(Tag("BBB").GetIndex()), 0);
  EXPECT_FALSE(Status("AAA", "BBB").HasMilitaryAccess());
}
// What the entry rules read of two countries beside their flags, overlords and factions moves the ties' count,
// through the setters the game uses; a write of the value already held does not.
TEST_F(RelationFlagsTest, EveryTieTheEntryRulesReadMovesTheTiesCountWhenItChanges)
{
  CCountry& a = *Tag("AAA").GetCountry();
  CCountry& c = *Tag("CCC").GetCountry();
  // These wars live on this function's stack, and a status is given the address of one of them,
  // which is why the two countries are reset at the end while the wars still exist.
  CWar second{CString("second")};
  CWar read{CString("read")};
  struct SStep
  {
    const char* name;
    std::function<void()> change;
    bool moves;
  };
  // The pairs of equal calls show the rule from both sides: the first SetDefensiveLimited(true)
  // moves the counter, the second does not. Handing AAA its own tag through ChangeTag is still
  // expected to move it.
  const std::vector<SStep> steps = {
      {"a war", [&] { m_War = StartWar(Tag("AAA"), Tag("CCC")); }, true},
      {"another war for the pair", [&] { Status("AAA", "CCC").SetWar(&second); }, true},
      {"the same war", [&] { Status("AAA", "CCC").SetWar(&second); }, false},
      {"limited and defensive", [&] { second.SetDefensiveLimited(true); }, true},
      {"limited and defensive again", [&] { second.SetDefensiveLimited(true); }, false},
      {"a defended country", [&] { second.AddLimitedDefended(Tag("BBB")); }, true},
      {"a war's terms read from a save", [&] { read.ReadFile(*MakeReader("is_def_limited = yes\n")); }, true},
      {"a war's defended read from a save", [&] { read.ReadFile(*MakeReader("limited_defended = { BBB }\n")); },
       true},
      {"the list of enemies", [&] { a.UpdateAtWar(true); }, true},
      {"a country's relations reset", [&] { c.Reset(); }, true},
      {"a country's tag", [&] { a.ChangeTag(a.GetCountryTag()); }, true},
      {"two countries swapped and back",
       []
       {
         // Swapping twice restores the order for the steps that follow. The counter must differ
         // all the same, so it records that changes took place, not whether the end state is new.
         CCountryDataBase::GetInstance()->SwapCountries(1, 2);
         CCountryDataBase::GetInstance()->SwapCountries(1, 2);
       },
       true},
      {"a country's birth", [] { CCountryDataBase::GetInstance()->AddCountry("DDD"); }, true},
  };
  for (const SStep& step : steps)
  {
    const uint64_t count = CRelationTies::GetChangeCount();
    step.change();
    // Only a difference is tested, so a step may move the counter by more than one.
    EXPECT_EQ(CRelationTies::GetChangeCount() != count, step.moves) << step.name;
  }
  for (CCountry* country : {&a, &c})
    country->Reset();
}
} // namespace
