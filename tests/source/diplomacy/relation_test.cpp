/*
 * Checks each kind of relation on its own: the marks it leaves on both countries' statuses, when
 * it runs out, the modifiers it gives and the block it is saved as. A table of kinds drives the
 * general tests, and single tests cover the rules that differ. A relation built by hand goes
 * through Init and Apply and is revoked before it is destroyed, because the statuses point to it;
 * one built with Make belongs to the register and is ended there. The last part computes a pact's
 * force balance from real provinces, theatres and units.
 */
#include "diplomacy/relation.h"

#include "diplomacy/diplomacystatus.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "modifier/timedmodifier.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "script/keywords.h"
#include "source/diplomacy/relationworld.h"
#include "source/map/sampleworld.h"
#include "support/golden.h"
#include "support/ideologies.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// One row of the table: a maker that returns a new relation not yet tied to any country, and the
// texts Agreements gives for both statuses once it is applied. Each word in those texts is
// followed by a space.
struct SKind
{
  const char* name;
  std::function<std::unique_ptr<CRelation>()> make;
  // status(AAA→BBB) and status(BBB→AAA) once applied.
  const char* forward;
  // An empty text means the kind leaves no mark on that side: a claim and an alignment show on the
  // first country's status, an influence on the second's.
  const char* backward;
};

const std::vector<SKind>& Kinds()
{
  // The order counts. The golden file holds the blocks in this order, and the golden test takes
  // index 0 for the alliance and index 3 for the pact.
  static const std::vector<SKind> kinds = {
      {"alliance", [] { return std::make_unique<CAlliance>(); }, "alliance ", "alliance "},
      {"guarantee", [] { return std::make_unique<CGuarantee>(true); }, "guarantee ", "guarantee "},
      {"recognition", [] { return std::make_unique<CRecognise>(); }, "recognition ", "recognition "},
      {"nap", [] { return std::make_unique<CNap>(); }, "nap ", "nap "},
      {"vassal", [] { return std::make_unique<CVassal>(); }, "dependency ", "dependency "},
      {"casus_belli", [] { return std::make_unique<CCasusBelli>(); }, "claim ", ""},
      {"embargo", [] { return std::make_unique<CEmbargo>(); }, "embargo ", "embargo "},
      {"defend", [] { return std::make_unique<CDefend>(); }, "defending ", "defended "},
      {"influence", [] { return std::make_unique<CInfluence>(); }, "", "influence "},
      {"align", [] { return std::make_unique<CAlign>(); }, "align ", ""},
  };
  return kinds;
}

TEST_F(RelationTest, EveryKindAppliesToItsStatusesAndItsRevokeLeavesThemAsCleared)
{
  Tag("BBB").GetCountry()->SetFaction(Allies()); // an alignment toward it has a faction to pull to
  // The baseline comes from a new status, so the test follows whatever a cleared status looks
  // like.
  const std::string cleared = Agreements(CDiplomacyStatus(Tag("BBB")));
  for (const SKind& kind : Kinds())
  {
    std::unique_ptr<CRelation> relation = kind.make();
    EXPECT_EQ(GetTokenName(relation->GetRelationType()), CString(kind.name));
    relation->Init(Tag("AAA"), Tag("BBB"), Today());
    relation->Apply();
    EXPECT_EQ(Agreements(Status("AAA", "BBB")), kind.forward) << kind.name;
    EXPECT_EQ(Agreements(Status("BBB", "AAA")), kind.backward) << kind.name;
    // A status towards a third country has to stay untouched.
    EXPECT_EQ(Agreements(Status("AAA", "CCC")), cleared) << kind.name;
    // The relation is freed at the end of this round, so it must leave the statuses first or the
    // next kind would meet a dangling pointer.
    relation->Revoke();
    EXPECT_EQ(Agreements(Status("AAA", "BBB")), cleared) << kind.name;
    EXPECT_EQ(Agreements(Status("BBB", "AAA")), cleared) << kind.name;
    // Influence and alignment also add a timed modifier and an influenced flag outside the
    // statuses; these have to go with the revoke too.
    EXPECT_TRUE(AlignTowards("AAA").empty() && AlignTowards("BBB").empty()) << kind.name;
    EXPECT_FALSE(Tag("BBB").GetCountry()->IsInfluenced()) << kind.name;
  }
}

TEST_F(RelationTest, ARelationWithTheNullCountryOrWithItselfChangesNoStatus)
{
  const std::string cleared = Agreements(CDiplomacyStatus(Tag("BBB")));
  // The null tag may have no country behind it, so the checks on its statuses run only if there is
  // one.
  CCountry* none = NULL_COUNTRY_TAG.GetCountry();
  // Three bad pairs are tried for each kind: no second country, no first country, and one country
  // on both sides.
  for (const SKind& kind : Kinds())
    for (const auto& [first, second] : {std::pair{Tag("AAA"), NULL_COUNTRY_TAG}, {NULL_COUNTRY_TAG, Tag("AAA")},
                                        {Tag("AAA"), Tag("AAA")}})
    {
      std::unique_ptr<CRelation> relation = kind.make();
      relation->Init(first, second, Today());
      relation->Apply();
      EXPECT_EQ(Agreements(Status("AAA", "AAA")), cleared) << kind.name;
      if (none != nullptr)
      {
        EXPECT_EQ(Agreements(none->GetRelation(Tag("AAA"))), cleared) << kind.name;
        EXPECT_EQ(Agreements(Tag("AAA").GetCountry()->GetRelation(NULL_COUNTRY_TAG)), cleared) << kind.name;
      }
      EXPECT_TRUE(AlignTowards("AAA").empty()) << kind.name;
      // The apply changed nothing, and the revoke has to cope with that as well.
      relation->Revoke();
      EXPECT_FALSE(Tag("AAA").GetCountry()->IsPuppet()) << kind.name;
    }
}

TEST_F(RelationTest, AVassalMakesTheSecondThePuppetOfTheFirstUntilRevoked)
{
  CVassal* bond = Make<CVassal>(Tag("AAA"), Tag("BBB"), Today());
  EXPECT_TRUE(Tag("BBB").GetCountry()->IsPuppet());
  EXPECT_EQ(Tag("BBB").GetCountry()->GetOverlord(), Tag("AAA"));
  EXPECT_FALSE(Tag("AAA").GetCountry()->IsPuppet());
  // The query is about the target's place in the bond. Seen from AAA the target BBB is the second
  // party, the puppet; seen from BBB the target AAA is the first.
  EXPECT_TRUE(Status("AAA", "BBB").IsTargetDependencySecond());
  EXPECT_TRUE(Status("BBB", "AAA").IsTargetDependencyFirst());
  EXPECT_FALSE(Status("AAA", "BBB").IsTargetDependencyFirst());
  Register().EndRelation(bond);
  EXPECT_FALSE(Tag("BBB").GetCountry()->IsPuppet());
  // Ending the bond also works out the overlord again, which leaves the null tag.
  EXPECT_TRUE(Tag("BBB").GetCountry()->GetOverlord().IsNull());
}

TEST_F(RelationTest, TheAgreementQueriesReadWhoStandsWhere)
{
  // At war without a treaty.
  StartWar(Tag("AAA"), Tag("BBB"));
  // A war counts as an agreement between the two, but not as a friendly one.
  EXPECT_TRUE(Status("AAA", "BBB").HasAnyAgreement());
  EXPECT_FALSE(Status("AAA", "BBB").HasFriendlyAgreement());
  EndWar(Tag("AAA"), Tag("BBB"));
  EXPECT_FALSE(Status("AAA", "BBB").HasAnyAgreement());

  // A guarantee of CCC by AAA, given in place of an alliance.
  Make<CGuarantee>(Tag("AAA"), Tag("CCC"), Today(), true);
  // Both statuses share one relation, and the role is read from who is its first party: AAA gives
  // the guarantee and CCC receives it.
  EXPECT_TRUE(Status("AAA", "CCC").IsGuaranting());
  EXPECT_FALSE(Status("AAA", "CCC").IsGuaranteed());
  EXPECT_TRUE(Status("CCC", "AAA").IsGuaranteed());
  EXPECT_FALSE(Status("CCC", "AAA").IsGuaranting());
  EXPECT_TRUE(Status("CCC", "AAA").IsAllianceGuarantee());
  EXPECT_TRUE(Status("CCC", "AAA").HasFriendlyAgreement());
  EXPECT_FALSE(Make<CGuarantee>(Tag("BBB"), Tag("CCC"), Today())->IsAllianceGuarantee());
  EXPECT_FALSE(Status("BBB", "CCC").IsAllianceGuarantee());

  // AAA withholds its recognition of BBB.
  Make<CRecognise>(Tag("AAA"), Tag("BBB"), Today());
  // The relation records a refusal by its first party, so AAA does not recognise BBB while BBB
  // still recognises AAA.
  EXPECT_FALSE(Status("BBB", "AAA").IsRecognisedByTarget());
  EXPECT_TRUE(Status("BBB", "AAA").RecognisesTarget());
  EXPECT_FALSE(Status("AAA", "BBB").RecognisesTarget());
  EXPECT_TRUE(Status("AAA", "BBB").IsRecognisedByTarget());
  // With no such relation between them, two countries recognise each other.
  EXPECT_TRUE(Status("AAA", "CCC").RecognisesTarget() && Status("AAA", "CCC").IsRecognisedByTarget()) << "none";
}

TEST_F(RelationTest, EachKindRunsOutByItsOwnRule)
{
  // The pact's length is set here so that its two rows have a known limit: 60 months from
  // 1936.1.1.0 end on 1941.1.1.0.
  ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({{"NAP_EXPIRY_MONTHS", "60"}}));
  struct SCase
  {
    const char* name;
    std::function<std::unique_ptr<CRelation>()> make;
    const char* start;
    const char* today;
    bool expired;
  };
  // The limits are exclusive: at the exact end a relation still stands, and one hour later it is
  // over. A guarantee from 1936.1.1.0 lasts through 1956.1.1.0. The kinds without a time limit
  // stay in force after fifty years.
  const SCase cases[] = {
      {"guarantee on its 20th year", [] { return std::make_unique<CGuarantee>(); }, "1936.1.1.0", "1956.1.1.0", false},
      {"guarantee an hour later", [] { return std::make_unique<CGuarantee>(); }, "1936.1.1.0", "1956.1.1.1", true},
      {"claim on its year", [] { return std::make_unique<CCasusBelli>(); }, "1937.1.1.0", "1938.1.1.0", false},
      {"claim an hour later", [] { return std::make_unique<CCasusBelli>(); }, "1937.1.1.0", "1938.1.1.1", true},
      {"pact on its 60th month", [] { return std::make_unique<CNap>(); }, "1936.1.1.0", "1941.1.1.0", false},
      {"pact an hour later", [] { return std::make_unique<CNap>(); }, "1936.1.1.0", "1941.1.1.1", true},
      {"embargo", [] { return std::make_unique<CEmbargo>(); }, "1900.1.1.0", "1950.1.1.0", false},
      {"vassal bond", [] { return std::make_unique<CVassal>(); }, "1900.1.1.0", "1950.1.1.0", false},
      {"pledge", [] { return std::make_unique<CDefend>(); }, "1900.1.1.0", "1950.1.1.0", false},
      {"alliance outside one faction", [] { return std::make_unique<CAlliance>(); }, "1900.1.1.0", "1950.1.1.0",
       false},
  };
  for (const SCase& c : cases)
  {
    std::unique_ptr<CRelation> relation = c.make();
    relation->Init(Tag("AAA"), Tag("BBB"), CTorDate::FromText(c.start));
    // The date is shared game state, so it stays where the last row put it.
    State().SetCurrentDate(CTorDate::FromText(c.today));
    EXPECT_EQ(relation->IsExpired(), c.expired) << c.name;
  }

  // A recognition is withheld until its end date.
  CRecognise withheld;
  // The end date given here equals the date the last row left, so the first check falls exactly on
  // it.
  withheld.ReadFile(*MakeReader("first = \"AAA\" second = \"BBB\" end_date = \"1950.1.1.0\"\n"));
  EXPECT_FALSE(withheld.IsExpired());
  State().SetCurrentDate(CTorDate::FromText("1950.1.1.1"));
  EXPECT_TRUE(withheld.IsExpired());
}

TEST_F(RelationTest, AnAllianceInsideOneRealFactionRunsOutUnlessOneIsTheOthersVassal)
{
  // AAA belongs to the Axis in this fixture, so BBB's faction alone decides the checks that
  // follow.
  CAlliance* alliance = Make<CAlliance>(Tag("AAA"), Tag("BBB"), Today());
  EXPECT_FALSE(alliance->IsExpired());
  Tag("BBB").GetCountry()->SetFaction(Allies());
  EXPECT_FALSE(alliance->IsExpired()) << "two factions";
  Tag("BBB").GetCountry()->SetFaction(Axis());
  EXPECT_TRUE(alliance->IsExpired());
  // The bond makes AAA the vassal of BBB, and an alliance between overlord and vassal lasts inside
  // a faction. Once the bond ends, the alliance is expired again.
  CVassal* bond = Make<CVassal>(Tag("BBB"), Tag("AAA"), Today());
  EXPECT_FALSE(alliance->IsExpired());
  Register().EndRelation(bond);
  EXPECT_TRUE(alliance->IsExpired());
  // Two countries outside every faction share no real one.
  CAlliance* strangers = Make<CAlliance>(Tag("BBB"), Tag("CCC"), Today());
  // Neither country has a faction now. Having none in common must not be taken for sharing one.
  Tag("BBB").GetCountry()->SetFaction(nullptr);
  EXPECT_FALSE(strangers->IsExpired());
}

TEST_F(RelationTest, AnInfluenceRunsOutWhenItsTargetChoosesASideOrLosesItsLandEvenWithoutADayLimit)
{
  // With -1 there is no day limit, and the changes in the target's own situation still have to end
  // the influence.
  for (const char* days : {"30", "-1"})
  {
    ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({{"DAYS_OF_INFLUENCE_RELATION_CHANGE", days}}));
    const bool timed = std::string(days) == "30";
    struct SCase
    {
      const char* name;
      std::function<void()> change;
      std::function<void()> undo;
    };
    CCountry& target = *Tag("BBB").GetCountry();
    // The lambdas capture this by reference: the change stores the new bond here and the undo ends
    // that same one.
    CVassal* bond = nullptr;
    const SCase cases[] = {
        {"joins a faction", [&] { target.SetFaction(Allies()); }, [&] { target.SetFaction(nullptr); }},
        {"joins the influencer's faction", [&] { target.SetFaction(Axis()); }, [&] { target.SetFaction(nullptr); }},
        {"becomes a puppet", [&] { bond = Make<CVassal>(Tag("CCC"), Tag("BBB"), Today()); },
         [&] { Register().EndRelation(bond); }},
        {"loses its last province", [&] { target.GetOwnedProvinceList().RemoveAll(); },
         [&] { target.GetOwnedProvinceList().Append(Tag("BBB").GetIndex()); }},
    };
    CInfluence* influence = Make<CInfluence>(Tag("AAA"), Tag("BBB"), Today());
    // Thirty days after 1938.6.1.12 is 1938.7.1.12, as June has thirty days. Without a limit the
    // end date is the one set in the defines.
    EXPECT_EQ(influence->GetEndDate(), timed ? CTorDate::FromText("1938.7.1.12") : GetDefines()->GetEndDate());
    for (const SCase& c : cases)
    {
      // This also shows that the undo of the case before really restored the target.
      EXPECT_FALSE(influence->IsExpired()) << days << " before: " << c.name;
      c.change();
      EXPECT_TRUE(influence->IsExpired()) << days << ": " << c.name;
      c.undo();
    }
    // One hour past the thirty days, so only the timed influence is over.
    State().SetCurrentDate(CTorDate::FromText("1938.7.1.13"));
    EXPECT_EQ(influence->IsExpired(), timed) << days;
    // The date goes back before the next round, whose influence starts from today again.
    State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    Register().EndRelation(influence);
  }
}

TEST_F(RelationTest, AnAlignmentRunsOutByItsOwnDefineOrWhenOneSideLosesItsLand)
{
  ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({{"DAYS_OF_ALIGN_RELATION_CHANGE", "10"}}));
  // BBB is the one that aligns and AAA the target; the start at 1938.6.1.12 plus ten days gives
  // 1938.6.11.12.
  CAlign* align = Make<CAlign>(Tag("BBB"), Tag("AAA"), Today());
  EXPECT_EQ(align->GetEndDate(), CTorDate::FromText("1938.6.11.12"));
  EXPECT_FALSE(align->IsExpired());
  Tag("AAA").GetCountry()->GetOwnedProvinceList().RemoveAll();
  EXPECT_TRUE(align->IsExpired());
  // The land is given back so that the next expiry is due to the faction alone.
  Tag("AAA").GetCountry()->GetOwnedProvinceList().Append(Tag("AAA").GetIndex());
  Tag("BBB").GetCountry()->SetFaction(Axis());
  EXPECT_TRUE(align->IsExpired()) << "joined";
  Tag("BBB").GetCountry()->SetFaction(nullptr);
  State().SetCurrentDate(CTorDate::FromText("1938.6.11.13"));
  EXPECT_TRUE(align->IsExpired());
  // The relation made under the limit of ten days answers by the new define, so its end date is
  // worked out when asked and not stored at the start.
  ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({{"DAYS_OF_ALIGN_RELATION_CHANGE", "-1"}}));
  EXPECT_FALSE(align->IsExpired());
  EXPECT_EQ(align->GetEndDate(), GetDefines()->GetEndDate());
}

TEST_F(RelationTest, InfluenceAndAlignmentPullTowardTheFactionForTheInfluenceDaysUntilRevoked)
{
  // The alignment gets 90 days so that its length differs from the influence's 30 and the two
  // cannot be confused below.
  ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({{"DAYS_OF_ALIGN_RELATION_CHANGE", "90"}}));
  CInfluence* influence = Make<CInfluence>(Tag("AAA"), Tag("BBB"), Today());
  EXPECT_EQ(influence->GetFactionKey(), CString("axis_faction"));
  EXPECT_TRUE(Tag("BBB").GetCountry()->IsInfluenced());
  EXPECT_EQ(AlignTowards("BBB"), std::vector<std::string>{"align_towards_axis_faction 1938.7.1.12"});
  Register().EndRelation(influence);
  EXPECT_TRUE(AlignTowards("BBB").empty());
  EXPECT_FALSE(Tag("BBB").GetCountry()->IsInfluenced());

  CAlign* align = Make<CAlign>(Tag("CCC"), Tag("AAA"), Today());
  EXPECT_EQ(align->GetFactionKey(), CString("axis_faction"));
  // The modifier ends after 30 days, on 1938.7.1.12, although the alignment itself would last 90.
  EXPECT_EQ(AlignTowards("CCC"), std::vector<std::string>{"align_towards_axis_faction 1938.7.1.12"})
      << "the influence's days";
  Register().EndRelation(align);
  EXPECT_TRUE(AlignTowards("CCC").empty());
}

// Each kind's block as the register saves it, the kind's keyword before it.
std::string Blocks(const std::vector<const CRelation*>& relations, bool binary)
{
  std::string text;
  for (const CRelation* relation : relations)
  {
    MemoryWriter out(binary);
    relation->WriteMembers(out.Writer());
    // The keyword line is added to text alone, so the binary result for one relation is its bare
    // block.
    text += binary ? out.Bytes() : std::string(GetTokenName(relation->GetRelationType()).GetCharPtr()) + ":\n" + out.Bytes();
  }
  return text;
}

TEST_F(RelationTest, EveryKindWritesItsGoldenBlockAndReadsItBackInTextAndBinary)
{
  Tag("BBB").GetCountry()->SetFaction(Allies());
  // The parts of this date all differ, so a save that mixed up month, day and hour would show.
  const CTorDate start = CTorDate::FromText("1937.3.4.5");
  std::vector<const CRelation*> relations;
  // This vector keeps the relations alive, as the one above holds plain pointers to them.
  std::vector<std::unique_ptr<CRelation>> owned;
  for (const SKind& kind : Kinds())
  {
    std::unique_ptr<CRelation> relation = kind.make();
    relation->Init(Tag("AAA"), Tag("BBB"), start);
    relation->Apply();
    relations.push_back(relation.get());
    owned.push_back(std::move(relation));
  }
  // Compared before the balance is computed, so the golden pact block shows the balance a new pact
  // starts with.
  ExpectGolden("diplomacy/relations.txt", Blocks(relations, false));
  // The cast relies on the pact being the fourth entry of the table. From here the pact carries a
  // computed balance through the round trip.
  static_cast<CNap*>(owned[3].get())->ComputeBalance();
  owned[0]->SetCancelled(true);
  const std::string cancelled = Blocks({owned[0].get()}, false);
  EXPECT_EQ(cancelled, "alliance:\nfirst=\"AAA\"\nsecond=\"BBB\"\ncancel=yes\n");
  // The mark is taken off again so that the round trip runs on an ordinary alliance.
  owned[0]->SetCancelled(false);

  for (const bool binary : {false, true})
    for (size_t index = 0; index < owned.size(); ++index)
    {
      const std::string bytes = Blocks({owned[index].get()}, binary);
      // A block's members do not choose the class that reads them, so a new relation of the same
      // kind is made by its index.
      std::unique_ptr<CRelation> read = Kinds()[index].make();
      read->ReadFile(*MakeReader(bytes, binary));
      // Both sides are written as text even after a binary read, so a failure can be read.
      EXPECT_EQ(Blocks({read.get()}, false), Blocks({owned[index].get()}, false))
          << Kinds()[index].name << (binary ? " binary" : " text");
      // Reading a withheld recognition points the statuses to the copy read: back to the one that stays.
      if (read->GetRelationType() == KEYWORD_RECOGNITION)
        owned[index]->Apply();
    }
  // The statuses still point to these relations, so all are revoked before the vector frees them.
  for (auto& relation : owned)
    relation->Revoke();
}

TEST_F(RelationTest, RecognitionIsSavedAsWithheldOrGrantedAndReadWithoutApplying)
{
  CRecognise* withheld = Make<CRecognise>(Tag("AAA"), Tag("BBB"), Today());
  EXPECT_NE(Blocks({withheld}, false).find("recognized=no"), std::string::npos);
  // Revoking a recognition grants it. The object stays valid in the register, and its block now
  // says yes.
  withheld->Revoke(); // granted: the relation stays in the register
  EXPECT_NE(Blocks({withheld}, false).find("recognized=yes"), std::string::npos);

  CRecognise read;
  read.ReadFile(*MakeReader("first = \"BBB\" second = \"CCC\" recognized = no\n"));
  // Reading a withheld recognition sets both statuses by itself, with no call to Apply.
  EXPECT_EQ(Status("BBB", "CCC").GetRecognition(), &read);
  EXPECT_EQ(Status("CCC", "BBB").GetRecognition(), &read);
  EXPECT_FALSE(Status("CCC", "BBB").IsRecognisedByTarget());
  // The second read gives no countries, so the pair from the first read is kept. It also takes the
  // local object out of the statuses before it goes out of scope.
  read.ReadFile(*MakeReader("recognized = yes\n"));
  EXPECT_EQ(Status("BBB", "CCC").GetRecognition(), nullptr);
  EXPECT_EQ(Status("CCC", "BBB").GetRecognition(), nullptr);
}
} // namespace

// --- The force balance of a pact, on the sample world ---

namespace
{
// Works on the sample map with three countries. The fixture owns the units and the single theatre,
// while provinces and the AI strategy hold plain pointers to them, so the teardown has to undo
// those links.
class NapBalanceTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(SampleWorldTest::SetUp());
    m_Ours = AddCountry("AAA");
    m_Theirs = AddCountry("BBB");
    m_Third = AddCountry("CCC");
  }

  void TearDown() override
  {
    // The theatre and the units are taken out of the game's lists first; freeing them earlier
    // would leave those lists pointing at dead objects.
    m_Ours.GetCountry()->GetAIStrategy().GetTheatres().RemoveAll();
    for (const auto& [unit, province] : m_Placed)
      province->RemoveUnit(unit.get(), false);
    m_Placed.clear();
    SampleWorldTest::TearDown();
  }

  // The land neighbours of a land province reached through a passable border.
  std::vector<int32_t> Neighbours(int32_t id)
  {
    std::vector<int32_t> found;
    for (const CAdjacency& adjacency : Province(id).GetTemplate()->GetAdjacencies())
      if (adjacency.kind != ADJACENCY_IMPASSABLE && adjacency.kind != ADJACENCY_SEA &&
          !m_Map->IsSeaProvince(adjacency.neighbour) && adjacency.neighbour != id)
        found.push_back(adjacency.neighbour);
    return found;
  }

  void Place(CUnit::EKind kind, const CCountryTag& owner, int32_t id, int32_t subUnits)
  {
    // The province receives a plain pointer and m_Placed keeps the ownership, together with the
    // province the unit must later be removed from.
    auto unit = std::make_unique<CUnit>(kind, owner);
    unit->SetSubUnitCount(subUnits);
    Province(id).AddUnit(unit.get(), false);
    m_Placed.emplace_back(std::move(unit), &Province(id));
  }

  // AAA's one theatre of the areas of its provinces.
  void MakeTheatre(std::initializer_list<int32_t> ids)
  {
    // Areas depend on who owns the land, so they are built again after each Give and before they
    // are looked up.
    COwnerArea::BuildAllAreas();
    for (const int32_t id : ids)
      if (!m_Theatre.GetAreas().Contains(Province(id).GetOwnerArea()))
        m_Theatre.GetAreas().Append(Province(id).GetOwnerArea());
    // This adds the address of the fixture's theatre, so a second call needs the strategy's list
    // and the theatre's areas emptied first.
    m_Ours.GetCountry()->GetAIStrategy().GetTheatres().Append(&m_Theatre);
  }

  CCountryTag m_Ours;
  CCountryTag m_Theirs;
  CCountryTag m_Third;
  CTheatre m_Theatre;
  std::vector<std::pair<std::unique_ptr<CUnit>, CProvince*>> m_Placed;
};

TEST_F(NapBalanceTest, LandSubUnitsAlongTheBordersMakeTheBalanceAndANeighbourCountsOnceForEachBorder)
{
  // A province of theirs with two neighbours that will be ours.
  int32_t theirs = 0;
  std::vector<int32_t> ours;
  // The search starts at id 1 and stops at the first land province with two usable land
  // neighbours, so the test is not tied to fixed ids.
  for (int32_t id = 1; id < m_Map->GetProvinceCount() && theirs == 0; ++id)
    if (!m_Map->IsSeaProvince(id) && Province(id).GetTemplate() != nullptr)
      if (const std::vector<int32_t> around = Neighbours(id); around.size() >= 2)
      {
        theirs = id;
        ours = {around[0], around[1]};
      }
  ASSERT_NE(theirs, 0) << "the sample world has a land province with two land neighbours";
  Give(m_Theirs, {theirs});
  Give(m_Ours, {ours[0]});
  CNap nap;
  nap.Init(m_Ours, m_Theirs, CTorDate::FromText("1938.1.1.0"));
  // The theatre is made after the land is handed out, since its areas come from the current
  // owners.
  MakeTheatre({ours[0]});

  nap.ComputeBalance();
  EXPECT_EQ(nap.GetBalance(), CFixedPoint(1000)) << "no enemy land units along the border";

  Place(CUnit::KIND_DIVISION, m_Ours, ours[0], 3);
  Place(CUnit::KIND_DIVISION, m_Theirs, theirs, 2);
  Place(CUnit::KIND_NAVY, m_Theirs, theirs, 5);     // not a land unit
  Place(CUnit::KIND_DIVISION, m_Third, theirs, 7);  // not theirs
  nap.ComputeBalance();
  // Our 3 sub-units against their 2 give 3 / 2 = 1.5, which is raw 1500. The navy's 5 and the
  // third country's 7 do not count.
  EXPECT_EQ(nap.GetBalance(), CFixedPoint::FromRaw(1500));
  EXPECT_EQ(nap.GetOurPower(), 3);
  EXPECT_EQ(nap.GetTheirPower(), 2);

  Give(m_Ours, {ours[1]});
  // The old areas are dropped before new ones are built for the two provinces.
  m_Ours.GetCountry()->GetAIStrategy().GetTheatres().RemoveAll();
  m_Theatre.GetAreas().RemoveAll();
  MakeTheatre({ours[0], ours[1]});
  nap.ComputeBalance();
  // Their 2 sub-units are met once from each of our two provinces, 2 + 2 = 4. Ours remain 3, so
  // the balance is 3 / 4 = 0.75, raw 750.
  EXPECT_EQ(nap.GetTheirPower(), 4) << "reached from both of our provinces";
  EXPECT_EQ(nap.GetBalance(), CFixedPoint::FromRaw(750));

  // Their units count only where they control the land.
  Province(theirs).SetController(m_Third);
  nap.ComputeBalance();
  // With the land under a third country's control no enemy power is left, and the balance goes
  // back to the value for an undefended border.
  EXPECT_EQ(nap.GetBalance(), CFixedPoint(1000));
  EXPECT_EQ(nap.GetOurPower(), 0) << "our provinces border them no more";
}

// A pact put into effect in play or restored from a save has its balance computed by the daily pact refresh of
// the country that signed first, and by that country's alone.
TEST_F(NapBalanceTest, TheFirstSignersDailyRefreshComputesTheBalanceOfAPactInEffect)
{
  std::vector<int32_t> land;
  // Takes the first three land provinces by id, one for each country; whether they touch does not
  // matter here.
  for (int32_t id = 1; id < m_Map->GetProvinceCount() && land.size() < 3; ++id)
    if (!m_Map->IsSeaProvince(id) && Province(id).GetTemplate() != nullptr)
      land.push_back(id);
  ASSERT_EQ(land.size(), 3u);
  // The daily refresh walks the game state's countries.
  CCurrentGameState::GetInstance()->SetCountries(*CCountryDataBase::GetInstance());
  Give(m_Ours, {land[0]});
  Give(m_Theirs, {land[1]});
  Give(m_Third, {land[2]});
  // Each with a country of its own, so that one case's pact does not stand for the other's.
  for (const bool restored : {false, true})
  {
    SCOPED_TRACE(restored ? "restored" : "put into effect");
    const CCountryTag& second = restored ? m_Third : m_Theirs;
    CNap nap;
    nap.Init(m_Ours, second, CTorDate::FromText("1938.1.1.0"));
    // A restored pact is tied to the statuses by Restore instead of Apply, and both ways must
    // leave the balance to the daily refresh.
    if (restored)
      nap.Restore();
    else
      nap.Apply();
    ASSERT_EQ(m_Ours.GetCountry()->GetRelation(second).GetNap(), &nap);
    // A negative balance marks a pact that has not been computed, which lets the checks tell whose
    // refresh did the work.
    ASSERT_LT(nap.GetBalance(), CFixedPoint()) << "not computed yet";
    second.GetCountry()->RefreshPactsAndStrategy();
    EXPECT_LT(nap.GetBalance(), CFixedPoint()) << "the second signer leaves it";
    m_Ours.GetCountry()->RefreshPactsAndStrategy();
    // No units were placed, so the computed balance is the value for a border without enemy
    // troops.
    EXPECT_EQ(nap.GetBalance(), CFixedPoint(1000));
    // The pact is a local object, so it leaves both statuses before the round ends.
    nap.Revoke();
  }
}
} // namespace
