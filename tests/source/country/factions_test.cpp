/*
 * These tests drive a country's faction membership and its consequences: wars joined, history
 * entries, rebuilt modifiers and rules, influences and alignments ended, and ministers seated. One
 * fixture builds a small world from process-wide singletons and takes it down after each test, so
 * SetUp and TearDown must stay matched. A second fixture extends it with ideologies and a pool of
 * ministers. Joins behave differently while the game state's active flag is set, so the moment a
 * test sets that flag decides which calls its counters can see.
 */
#include "country/country.h"

#include "config/defines.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "events/eventscope.h"
#include "files/virtualfilesystem.h"
#include "history/countrychanges.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "map/mapnames.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/ideologies.h"
#include "support/politicsgroups.h"
#include "support/recordingeffect.h"
#include "support/recordinglog.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Five countries and the rebels in the game state, the sample world's defines current, two factions, the static
// modifier of aligning toward the axis, and the government positions 0 to 3 (1 head of state, 2 head of
// government).
class FactionsTest : public ::testing::Test
{
protected:
  // The steps build on each other: governments are loaded before the countries that receive them,
  // and the country table is filled before the game state takes it. Much of this lives in
  // singletons that TearDown destroys, so anything added here needs its counterpart there.
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    // The 0.25 read here serves two purposes: it is the mark MarkModifier leaves on a country, and
    // the VAL text expected in the influence message.
    ReadStaticModifiers(*GetStaticModifiers(), *MakeReader("align_towards_axis = { align_towards = 0.25 }\n"));
    // The three names become positions 1, 2 and 3, the numbers used by the minister tests.
    // Reordering them would change which seats count as the two heads.
    LoadGovernmentPositions({"head_of_state", "head_of_government", "foreign_minister"});
    // A government of no seats, one of every seat and one without the head of government.
    LoadGovernments("republic = { }\n"
                    "cabinet = { head_of_state = yes head_of_government = yes foreign_minister = yes }\n"
                    "headless = { head_of_state = yes foreign_minister = yes }\n");
    m_Government = &FindGovernment("republic");
    CCountryDataBase& table = *CCountryDataBase::GetInstance();
    table.Clear();
    // The order of the letters fixes the 1-based numbers used in every test, so a new country
    // belongs at the end, or existing numbers shift.
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE", "REB"})
      m_Tags.push_back(table.AddCountry(letters)->GetCountryTag());
    State().SetCountries(table);
    // The history and minister tests measure against this date: a start date of 1938.6.2.12 is
    // exactly one day ahead of it.
    State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    for (int32_t index = 0; index < table.GetCountryCount(); ++index)
    {
      table.GetCountry(index)->Reset();
      table.GetCountry(index)->SetGovernment(*m_Government);
    }
    // Tests compare the whole list of invalidated names, so entries left from building the world
    // must not remain in it.
    ClearInvalidatedMapNames();
    // One type for each place the player can have, as the acting country, the other country or an
    // onlooker, for influence and for alignment. The tests look for these names on the handled
    // messages.
    for (const char* name : {"WEINFLUENCESTOP", "THEYINFLUENCESTOP", "OTHERINFLUENCESTOP", "WEALIGNSTOP",
                             "THEYALIGNSTOP", "OTHERALIGNSTOP"})
      CMessageHandler::Get().AddMessageType(CString(name));
    m_Axis.SetKey(CString("axis"));
  }

  void TearDown() override
  {
    // The two factions are members of the fixture and outlive this function, while the countries
    // are destroyed in it. Dropping the pointers first means no country still refers to a faction
    // during the teardown.
    for (const CCountryTag& tag : m_Tags)
      tag.GetCountry()->SetFaction(nullptr);
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    DestroyPoliticsDatabases();
    CIdeologyDataBase::DestroyInstance();
    CMessageHandler::DestroyInstance();
    DestroyStaticModifiers();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    ReleaseLuaAIState();
    VirtualFileSystem::Shutdown();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  // 1 AAA, 2 BBB, 3 CCC, 4 DDD, 5 EEE, 6 REB.
  const CCountryTag& Tag(int32_t index) const { return m_Tags[static_cast<size_t>(index - 1)]; }
  CCountry& Country(int32_t index) const { return *Tag(index).GetCountry(); }
  // Relations are directed: Status(3, 1) is what CCC holds toward AAA, and Status(1, 3) is a
  // different object. The tests depend on picking the right direction.
  CDiplomacyStatus& Status(int32_t from, int32_t to) const { return Country(from).GetRelation(Tag(to)); }
  // A running war of the game state, which owns it.
  CWar& War(std::initializer_list<int32_t> attackers, std::initializer_list<int32_t> defenders, bool limited = false)
  {
    CWar* war = new CWar(CString("war"));
    for (const int32_t index : attackers)
      war->AddAttacker(Tag(index));
    for (const int32_t index : defenders)
      war->AddDefender(Tag(index));
    war->SetLimited(limited);
    // From here the game state is responsible for the war, so tests must not delete it. The
    // returned reference stays usable until the state is torn down.
    State().GetActiveWars().Append(war);
    return *war;
  }
  // Turns a list of tags into fixture numbers in list order, so an expected {2, 1} also checks
  // that AAA was added after BBB. A tag outside m_Tags gives no number and would simply be absent
  // from the result.
  std::vector<int32_t> Indexes(const CList<CCountryTag>& tags) const
  {
    std::vector<int32_t> indexes;
    for (const CCountryTag& tag : tags)
      for (int32_t index = 1; index <= static_cast<int32_t>(m_Tags.size()); ++index)
        if (Tag(index) == tag)
          indexes.push_back(index);
    return indexes;
  }
  // Reads the probe value: 0.25 after MarkModifier, and zero once a rebuild has cleared the global
  // modifier.
  static CFixedPoint AlignTowards(const CCountry& country)
  {
    return country.GetGlobalModifier().GetValueFlexible(MODIFIER_ALIGN_TOWARDS);
  }
  // Something in the global modifier that no rebuild puts there.
  static void MarkModifier(CCountry& country)
  {
    country.GetGlobalModifier().Add(*FindStaticModifier(*GetStaticModifiers(), CString("align_towards_axis")));
  }
  // What the message appends to the player's country's own variables (COUNTRY, MONARCHTITLE, TITLE).
  static std::vector<std::pair<std::string, std::string>> Variables(const CMessage& message)
  {
    const TextVariableList& all = message.GetTextVariables();
    EXPECT_GE(all.size(), 3u);
    EXPECT_EQ(all.front().key, CString("COUNTRY")) << "the player's country's own variables come first";
    // After the country's three, one per government position from the second.
    const size_t own = 3 + CGovernmentPositionDataBase::GetInstance()->GetGovernmentPositionList().size() - 1;
    std::vector<std::pair<std::string, std::string>> variables;
    for (size_t index = own; index < all.size(); ++index)
      variables.emplace_back(all[index].key.GetCharPtr(), all[index].value.GetCharPtr());
    return variables;
  }

  // Country number n sits at index n - 1, which Tag() accounts for.
  std::vector<CCountryTag> m_Tags;
  const CGovernment* m_Government = nullptr;
  // The countries keep pointers to these two objects, and tests compare those pointers, so the
  // factions must stay at one address for the whole test.
  CFaction m_Axis{CString("axis")};
  CFaction m_Allies{CString("allies")};
};

// The second argument of JoinFaction asks for a history entry and the third for entry into the
// leader's wars. Both stay off in tests that study something else.
TEST_F(FactionsTest, JoiningLeavesTheOldFactionsListAndRecordsHistoryOnlyWhenAsked)
{
  CCountry& country = Country(1);
  country.JoinFaction(&m_Allies, false, false);
  EXPECT_EQ(country.GetFaction(), &m_Allies);
  EXPECT_TRUE(country.GetHistory().GetEntries().empty());

  country.JoinFaction(&m_Axis, true, false);
  EXPECT_EQ(country.GetFaction(), &m_Axis);
  EXPECT_EQ(Indexes(m_Axis.GetMembers()), std::vector<int32_t>{1});
  EXPECT_TRUE(m_Allies.GetMembers().IsEmpty());
  ASSERT_EQ(country.GetHistory().GetEntries().size(), 1u);
  const auto* join = dynamic_cast<const CFactionJoin*>(country.GetHistory().GetEntries()[0].get());
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(join->GetFaction(), &m_Axis);
  EXPECT_EQ(join->GetDate(), State().GetCurrentDate());
  // AAA appears twice because each of the two joins invalidates its map name, with or without a
  // history entry.
  EXPECT_EQ(GetInvalidatedMapNames(), (std::vector<int32_t>{Tag(1).GetIndex(), Tag(1).GetIndex()}));
  EXPECT_EQ(country.GetRulesUpdateCount(), 0) << "no game running: nothing rebuilt";
}

TEST_F(FactionsTest, AMissingFactionOrTheOneHeldIsLoggedAndChangesNothing)
{
  // Only errors are recorded, so the exact comparison at the end is not disturbed by messages of
  // other categories.
  RecordingLog log({LOG_ERROR});
  CCountry& country = Country(1);
  country.JoinFaction(&m_Axis, false, false);
  // The successful join has already invalidated a name; clearing here lets the later check speak
  // for the failed join alone.
  ClearInvalidatedMapNames();

  // History and wars are both asked for, so the empty history below shows that the refusal comes
  // before any side effect.
  country.JoinFaction(nullptr, true, true);
  EXPECT_EQ(country.GetFaction(), &m_Axis);
  EXPECT_EQ(Indexes(m_Axis.GetMembers()), std::vector<int32_t>{1}) << "still on its faction's list";
  EXPECT_TRUE(GetInvalidatedMapNames().empty());
  country.JoinFaction(&m_Axis, true, true);
  EXPECT_EQ(Indexes(m_Axis.GetMembers()), std::vector<int32_t>{1});
  EXPECT_TRUE(country.GetHistory().GetEntries().empty());
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), (std::vector<std::string>{"CCountry: AAA failed to join faction 0 faction",
                                                                   "CCountry: AAA failed to join faction axis"}));
}

TEST_F(FactionsTest, TheNullFactionTakesTheCountryOutWithoutAModifierRebuild)
{
  CCountry& country = Country(1);
  country.JoinFaction(&m_Axis, false, false);
  // The flag is set only after the first join, so that join rebuilds nothing and the zero counts
  // below are meaningful. The mark is added next to reveal any rebuild by the second join.
  State().SetActiveFlag(true);
  MarkModifier(country);
  country.JoinFaction(CNullFaction::GetInstance(), true, true);
  EXPECT_FALSE(country.HasFaction());
  EXPECT_EQ(country.GetFaction(), CNullFaction::GetInstance());
  EXPECT_TRUE(m_Axis.GetMembers().IsEmpty());
  // Raw values are thousandths: 250 is the 0.25 that MarkModifier added, still there after the
  // join.
  EXPECT_EQ(AlignTowards(country), CFixedPoint::FromRaw(250)) << "the global modifier is not rebuilt";
  EXPECT_EQ(country.GetRulesUpdateCount(), 0);
  EXPECT_EQ(country.GetAIStrategy().GetRecalculationCount(), 0);
  // History was asked for in the call, yet joining the null faction writes no entry. LeaveFaction
  // is the call that records a departure.
  EXPECT_TRUE(country.GetHistory().GetEntries().empty());
}

TEST_F(FactionsTest, WhileTheGameRunsJoiningRebuildsModifiersRulesAndTheAIOfTheCountryAndItsNeighbours)
{
  State().SetActiveFlag(true);
  CCountry& country = Country(1);
  // Only AAA's list is changed, since the recalculation starts from the joining country. CCC is
  // left out to show that the effect stops at neighbours.
  country.GetNeighbours().Append(Tag(2));
  MarkModifier(country);
  country.JoinFaction(&m_Axis, false, false);
  EXPECT_EQ(AlignTowards(country), CFixedPoint()) << "cleared and rebuilt";
  EXPECT_EQ(country.GetAllianceRefreshCount(), 1);
  EXPECT_EQ(country.GetRulesUpdateCount(), 1);
  EXPECT_EQ(country.GetAIStrategy().GetRecalculationCount(), 1);
  EXPECT_EQ(country.GetAIStrategy().GetTheatreRebuildCount(), 1);
  EXPECT_EQ(Country(2).GetAIStrategy().GetRecalculationCount(), 1);
  EXPECT_EQ(Country(2).GetAIStrategy().GetTheatreRebuildCount(), 1);
  EXPECT_EQ(Country(3).GetAIStrategy().GetRecalculationCount(), 0);
}

// A member's breakdown of a value names the faction's share by the faction's name.
TEST_F(FactionsTest, AMembersBreakdownNamesTheFactionsShareAfterTheFaction)
{
  const ScopedTexts texts("axis;Axis Powers;\n");
  // The value goes in before the join, because it is the rebuild during the join that carries the
  // faction's share into the country's global modifier.
  m_Axis.GetFactionModifier().AddValue({CFixedPoint(0.05), CModifierDefinition::Get(MODIFIER_IC)});
  // Without a running game the join would skip the rebuild, and the breakdown would have no
  // faction share to name.
  State().SetActiveFlag(true);
  CCountry& country = Country(1);
  country.JoinFaction(&m_Axis, false, false);
  EXPECT_EQ(m_Axis.GetFactionModifier().GetName(), CString("Axis Powers"));
  const std::string breakdown =
      country.GetGlobalModifier().GetValueBreakdownText(MODIFIER_IC, CFixedPoint(1)).GetString();
  // Each hex escape ends after A7, because neither G nor the exclamation mark is a hex digit. A
  // letter from A to F in that place would be swallowed into the escape.
  EXPECT_NE(breakdown.find("Axis Powers: \xA7G+0.05\xA7!"), std::string::npos) << breakdown;
}

TEST_F(FactionsTest, JoinedWarsAreTheLeadersUnlimitedOnesOnItsSideWithTheOtherSidesRelationHit)
{
  const CFixedPoint hit = GetDefines()->GetDiplomacy(DEFINE_DIPLOMACY_WARDEC_WAR_DIPLOMACY_HIT);
  // BBB joins first and so leads; AAA's later join is measured against the wars BBB fights in.
  Country(2).JoinFaction(&m_Axis, false, false); // BBB leads
  CWar& leaderAttacks = War({2}, {3});
  CWar& leaderDefends = War({4}, {2});
  CWar& limited = War({2}, {5}, true);
  CWar& others = War({4}, {5});
  CWar& oneSided = War({2}, {});
  // BBB attacks here and AAA already defends. Joining on the leader's side would put AAA on both
  // sides, so the war must be left as it is.
  CWar& alreadyIn = War({2, 3}, {1, 4});
  Country(1).JoinFaction(&m_Axis, false, true);

  EXPECT_EQ(Indexes(leaderAttacks.GetAttackers()), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(Status(3, 1).GetValue(), -hit) << "the defender's relation toward the newcomer";
  EXPECT_EQ(Indexes(leaderDefends.GetDefenders()), (std::vector<int32_t>{2, 1}));
  // DDD also fights in two wars that AAA does not enter through this join. A single hit, not two
  // or three, shows that only the joined war counts.
  EXPECT_EQ(Status(4, 1).GetValue(), -hit) << "the attacker of the second war; the last war is not joined";
  EXPECT_EQ(Indexes(limited.GetAttackers()), std::vector<int32_t>{2}) << "a limited war the leader attacks in";
  EXPECT_EQ(Indexes(limited.GetDefenders()), std::vector<int32_t>{5});
  // EEE is the opponent in the limited war and in the one without the leader, so an untouched
  // relation covers both cases at once.
  EXPECT_EQ(Status(5, 1).GetValue(), CFixedPoint());
  EXPECT_EQ(Indexes(others.GetAttackers()), std::vector<int32_t>{4});
  EXPECT_EQ(Indexes(others.GetDefenders()), std::vector<int32_t>{5});
  // With no defenders there is no other side to fight, and the newcomer stays out even though its
  // leader attacks.
  EXPECT_EQ(Indexes(oneSided.GetAttackers()), std::vector<int32_t>{2});
  EXPECT_EQ(Indexes(alreadyIn.GetAttackers()), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(Indexes(alreadyIn.GetDefenders()), (std::vector<int32_t>{1, 4}));
}

TEST_F(FactionsTest, APuppetJoinsOnlyTheWarsItsOverlordFightsInOnItsLeadersSide)
{
  Country(2).JoinFaction(&m_Axis, false, false);
  CCountry& puppet = Country(1);
  puppet.SetPuppet(true);
  puppet.SetOverlord(Tag(5));
  CWar& overlordAbsent = War({2}, {3});
  // The overlord EEE defends while the leader BBB attacks. Its presence on either side opens the
  // war to the puppet, but the side is still the leader's, so AAA ends up against its own
  // overlord.
  CWar& overlordAgainst = War({2}, {4, 5});
  puppet.JoinFaction(&m_Axis, false, true);
  EXPECT_EQ(Indexes(overlordAbsent.GetAttackers()), std::vector<int32_t>{2});
  EXPECT_EQ(Indexes(overlordAbsent.GetDefenders()), std::vector<int32_t>{3});
  EXPECT_EQ(Indexes(overlordAgainst.GetAttackers()), (std::vector<int32_t>{2, 1})) << "on the leader's side";
  EXPECT_EQ(Indexes(overlordAgainst.GetDefenders()), (std::vector<int32_t>{4, 5}));
}

TEST_F(FactionsTest, LeavingRecordsTheFactionLeftAndRebuildsModifiersAndRulesButNotTheAI)
{
  CCountry& country = Country(1);
  // This first call runs outside a faction on purpose: it must return before writing history or
  // rebuilding rules, even though an entry was asked for.
  country.LeaveFaction(true);
  EXPECT_TRUE(country.GetHistory().GetEntries().empty()) << "not in a faction: nothing happens";
  EXPECT_EQ(country.GetRulesUpdateCount(), 0);

  // The game is not running, so this join leaves the rules count at 0, and the 1 checked below
  // belongs to leaving alone. It also shows that leaving rebuilds without the active flag, unlike
  // joining.
  country.JoinFaction(&m_Axis, false, false);
  MarkModifier(country);
  country.LeaveFaction(true);
  EXPECT_FALSE(country.HasFaction());
  EXPECT_TRUE(m_Axis.GetMembers().IsEmpty());
  ASSERT_EQ(country.GetHistory().GetEntries().size(), 1u);
  const auto* leave = dynamic_cast<const CFactionLeave*>(country.GetHistory().GetEntries()[0].get());
  ASSERT_NE(leave, nullptr);
  EXPECT_EQ(leave->GetFaction(), &m_Axis);
  EXPECT_EQ(AlignTowards(country), CFixedPoint());
  EXPECT_EQ(country.GetRulesUpdateCount(), 1);
  EXPECT_EQ(country.GetAIStrategy().GetRecalculationCount(), 0);

  country.JoinFaction(&m_Allies, false, false);
  country.LeaveFaction(false);
  // The count is still 1: neither the second join nor the second departure asked for an entry.
  EXPECT_EQ(country.GetHistory().GetEntries().size(), 1u);
}

TEST_F(FactionsTest, EndingAnInfluenceRemovesItAndTellsThePlayerWhenTheActorIsInAFaction)
{
  CCountry& actor = Country(1);
  actor.JoinFaction(&m_Axis, false, false);
  actor.SetDiploInfluence(CFixedPoint::FromRaw(1500));
  auto influence = std::make_unique<CInfluence>();
  influence->Init(Tag(1), Tag(2), State().GetCurrentDate());
  influence->Apply();
  // The raw pointer is taken before ownership moves to the diplomacy list. It serves only for the
  // identity check below, since ending the influence removes the relation.
  CInfluence* held = influence.get();
  State().GetDiplomacy().AddRelation(std::move(influence));
  // An influence is found on the target's status toward the actor, so the lookup is (2, 1). The
  // alignment test looks in the opposite direction.
  EXPECT_EQ(Status(2, 1).GetInfluence(), held);
  EXPECT_EQ(actor.CalculateNumberOfActiveInfluences(), 1);
  EXPECT_EQ(Country(2).CalculateNumberOfActiveInfluences(), 0);

  // The message type depends on whom the player controls. With AAA, the actor, in control it is
  // the WE form.
  State().SetController(Tag(1), 1);
  actor.EndInfluence(Tag(2));
  EXPECT_FALSE(Status(2, 1).IsBeingInfluenced());
  EXPECT_TRUE(State().GetDiplomacy().GetRelations().IsEmpty());
  EXPECT_EQ(actor.CalculateNumberOfActiveInfluences(), 0);
  const CMessageHandler::MessageQueue& messages = CMessageHandler::Get().GetHandledMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].GetType()->GetName(), "WEINFLUENCESTOP");
  EXPECT_EQ(messages[0].GetFirstCountry(), Tag(1));
  EXPECT_EQ(messages[0].GetSecondCountry(), Tag(2));
  // The comparison covers order as well as content. VAL is the 0.25 of align_towards_axis, and
  // AVAIL is the raw 1500 set above, shown as 1.50.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"ACTOR", "AAA"}, {"RECIPIENT", "BBB"}, {"MESSENGER", "MESSAGE_HEAD_CHAN"}, {"VAL", "0.25"},
      {"TIME", "30"},   {"FACTION", "axis"},  {"COST", "0.10"},                   {"AVAIL", "1.50"}};
  EXPECT_EQ(Variables(messages[0]), expected);

  // Nothing left to end, still told; the type follows the player's place in it.
  const std::pair<int32_t, const char*> players[] = {{2, "THEYINFLUENCESTOP"}, {3, "OTHERINFLUENCESTOP"}};
  for (const auto& [player, type] : players)
  {
    // The queue keeps earlier messages, so it is emptied on each round to let the size check see
    // just one call.
    CMessageHandler::Get().ClearHandledMessages();
    State().SetController(Tag(player), 1);
    actor.EndInfluence(Tag(2));
    ASSERT_EQ(CMessageHandler::Get().GetHandledMessages().size(), 1u) << type;
    EXPECT_EQ(CMessageHandler::Get().GetHandledMessages()[0].GetType()->GetName(), type);
  }

  CMessageHandler::Get().ClearHandledMessages();
  // CCC still watches as the player from the last round, where the same call did produce a
  // message. Losing the faction is therefore what silences it.
  actor.LeaveFaction(false);
  actor.EndInfluence(Tag(2));
  EXPECT_TRUE(CMessageHandler::Get().GetHandledMessages().empty()) << "an actor outside every faction";
}

TEST_F(FactionsTest, EndingAnAlignmentRemovesItAndTellsThePlayerWhenTheOtherIsInAFaction)
{
  auto align = std::make_unique<CAlign>();
  align->Init(Tag(1), Tag(2), State().GetCurrentDate());
  align->Apply();
  State().GetDiplomacy().AddRelation(std::move(align));
  // An alignment sits on the actor's own status toward the other country, hence (1, 2).
  ASSERT_NE(Status(1, 2).GetAlign(), nullptr);

  Country(1).EndAlignment(Tag(2));
  EXPECT_EQ(Status(1, 2).GetAlign(), nullptr);
  EXPECT_TRUE(State().GetDiplomacy().GetRelations().IsEmpty());
  EXPECT_TRUE(CMessageHandler::Get().GetHandledMessages().empty()) << "the other is in no faction";

  Country(2).JoinFaction(&m_Allies, false, false);
  // The two countries get different factions so that FACTION can tell them apart: the expected
  // axis is the actor's, although it is the other country's membership that allows the message.
  Country(1).JoinFaction(&m_Axis, false, false);
  State().SetController(Tag(2), 1);
  Country(1).EndAlignment(Tag(2));
  const CMessageHandler::MessageQueue& messages = CMessageHandler::Get().GetHandledMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].GetType()->GetName(), "THEYALIGNSTOP");
  const std::vector<std::pair<std::string, std::string>> expected = {{"ACTOR", "AAA"},
                                                                     {"RECIPIENT", "BBB"},
                                                                     {"MESSENGER", "MESSAGE_HEAD_CHAN"},
                                                                     {"TIME", "30"},
                                                                     {"MONARCHTITLE", "republic_ruler"},
                                                                     {"FACTION", "axis"}};
  EXPECT_EQ(Variables(messages[0]), expected) << "no VAL: the allies have no align_towards modifier";
}

// Ideology groups left (socialist, communist) and right (fascist); the country ruled by socialists.
class MinisterPositionsTest : public FactionsTest
{
protected:
  void SetUp() override
  {
    // The base must run first, because the lines below use its countries, its defines and the
    // governments it loaded.
    FactionsTest::SetUp();
    CIdeologyDataBase& ideologies =
        LoadIdeologies("left = { socialist = { } communist = { } } right = { fascist = { } }");
    m_Socialist = ideologies.GetIdeology(CString("socialist"));
    m_Communist = ideologies.GetIdeology(CString("communist"));
    m_Fascist = ideologies.GetIdeology(CString("fascist"));
    Country(1).SetRulingIdeology(*m_Socialist);
    // The base gives every country a government without seats. The cabinet has all three, so
    // positions can be filled unless a test switches governments.
    for (const CCountryTag& tag : m_Tags)
      tag.GetCountry()->SetGovernment(FindGovernment("cabinet"));
  }

  // A minister of the ideology and loyalty who may take the positions, one of the country's pool.
  CMinister& Minister(const CIdeology* ideology, int32_t loyalty, std::initializer_list<int32_t> positions)
  {
    // Ids run 1000, 1001 and so on in creation order. The vector owns the ministers through
    // pointers, so references handed out earlier survive its growth.
    m_Ministers.push_back(std::make_unique<CMinister>(static_cast<uint32_t>(1000 + m_Ministers.size())));
    CMinister& minister = *m_Ministers.back();
    minister.SetIdeology(ideology);
    minister.SetLoyalty(loyalty);
    // An entry for a position makes the minister eligible for it, and a null personality is enough
    // for that.
    for (const int32_t position : positions)
      minister.SetPersonality(position, nullptr);
    Country(1).AddPossibleMinister(&minister);
    return minister;
  }

  const CIdeology* m_Socialist = nullptr;
  const CIdeology* m_Communist = nullptr;
  const CIdeology* m_Fascist = nullptr;
  // The countries refer to these ministers without owning them. As a fixture member the vector is
  // destroyed after TearDown, so the ministers outlive the countries.
  std::vector<std::unique_ptr<CMinister>> m_Ministers;
};

// For seat 1 the socialist with loyalty 1 beats the communist with 5, because the ruling ideology
// comes before loyalty. Seat 2 has no socialist, so loyalty decides within the ruling group: 9
// beats 5. The fascist's 99 and the 50 without an ideology do not count.
TEST_F(MinisterPositionsTest, ARulingIdeologyMinisterLaterInTheListBeatsAMoreLoyalOneOfTheSameGroup)
{
  CMinister& loyalCommunist = Minister(m_Communist, 5, {1, 2, 3});
  CMinister& socialist = Minister(m_Socialist, 1, {1});
  CMinister& moreLoyalCommunist = Minister(m_Communist, 9, {2});
  Minister(m_Fascist, 99, {1, 2});
  Minister(m_Communist, 9, {2}); // as loyal, later: the earlier stays
  Minister(nullptr, 50, {0, 1, 2});
  CCountry& country = Country(1);
  country.SetMinister(3, loyalCommunist);

  // The first argument lets held seats be replaced, and the second limits the work to positions 1
  // and 2.
  country.FillMinisterPositions(true, true);
  EXPECT_EQ(&country.GetMinister(1), &socialist);
  EXPECT_EQ(&country.GetMinister(2), &moreLoyalCommunist);
  EXPECT_EQ(&country.GetMinister(3), &loyalCommunist) << "no position but the two heads is touched";
  EXPECT_FALSE(country.GetMinister(0).IsReal()) << "position 0 is never filled";
}

TEST_F(MinisterPositionsTest, HeldPositionsMoralLeadersAndPositionsTheGovernmentLacksStay)
{
  CMinister& first = Minister(m_Communist, 1, {1, 2});
  CMinister& second = Minister(m_Socialist, 1, {1, 2});
  CCountry& country = Country(1);
  country.SetMinister(1, first);

  // Seat 1 is held and replacement is off, so the communist keeps it although the socialist would
  // win. Seat 2 is empty and goes to the socialist.
  country.FillMinisterPositions(false, true);
  EXPECT_EQ(&country.GetMinister(1), &first) << "held, and not all asked for";
  EXPECT_EQ(&country.GetMinister(2), &second);

  country.SetGovernment(FindGovernment("headless"));
  country.SetMinister(2, CMinister::GetNull());
  country.FillMinisterPositions(true, true);
  EXPECT_EQ(&country.GetMinister(1), &second);
  EXPECT_FALSE(country.GetMinister(2).IsReal()) << "the government has no such position";
  // Same government, different result: the check for missing positions applies when only the two
  // heads are asked for. Asking for every position fills seat 2 even under a government without
  // it.
  country.FillMinisterPositions(true, false);
  EXPECT_EQ(&country.GetMinister(2), &second) << "every position asked for";

  // The same request has just put the other minister in this seat's place, so the moral leader
  // mark is the only thing that keeps this one seated.
  first.SetMoralLeader(true);
  country.SetMinister(1, first);
  country.FillMinisterPositions(true, false);
  EXPECT_EQ(&country.GetMinister(1), &first) << "a moral leader stays";
}

TEST_F(MinisterPositionsTest, ADeadMinisterLeavesEverySeatAndThePoolWhichTheCountryRefillsAndOnlyItsPlayerIsTold)
{
  CMessageHandler::Get().AddMessageType(CString("MINISTER_DEATH"));
  // The effect finds ministers by their ids.
  IdRegistry::SetIdBase(0, 1);
  CMinister& dying = Minister(m_Socialist, 5, {1, 2});
  dying.SetName(CString("Ada Vance"));
  CMinister& heir = Minister(m_Communist, 1, {1, 2, 3});
  CCountry& country = Country(1);
  for (const int32_t position : {1, 2})
    country.SetMinister(position, dying);
  country.SetMinister(3, heir);
  State().SetController(Tag(2), 1);
  // The death empties both seats the minister held and takes it out of the pool, but does not look
  // for a successor. That is left to the explicit FillMinisterPositions call below.
  dying.HandleDeath(Tag(1));
  for (const int32_t position : {1, 2})
    EXPECT_FALSE(country.GetMinister(position).IsReal()) << position;
  EXPECT_EQ(&country.GetMinister(3), &heir);
  EXPECT_FALSE(country.GetPossibleMinisters().Contains(&dying));
  EXPECT_TRUE(CMessageHandler::Get().GetHandledMessages().empty()) << "another country's player";

  country.FillMinisterPositions(false, true);
  // One minister may hold several seats: the heir keeps position 3 and takes 1 and 2 as well,
  // since nobody else is left in the pool.
  EXPECT_EQ(&country.GetMinister(1), &heir) << "the dead one is no candidate";
  EXPECT_EQ(&country.GetMinister(2), &heir);

  State().SetController(Tag(1), 1);
  heir.HandleDeath(Tag(1));
  const CMessageHandler::MessageQueue& messages = CMessageHandler::Get().GetHandledMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].GetType()->GetName(), "MINISTER_DEATH");
  const TextVariableList& variables = messages[0].GetTextVariables();
  ASSERT_EQ(variables.size(), 1u);
  EXPECT_EQ(variables[0].key, CString("NAME"));
  EXPECT_EQ(variables[0].value, heir.GetName());
  for (const int32_t position : {1, 2, 3})
    EXPECT_FALSE(country.GetMinister(position).IsReal()) << position;

  // The effect: a minister whose start date has not come stays; one whose date has come dies and is replaced.
  CMinister& later = Minister(m_Socialist, 1, {1});
  later.SetStartDate(CTorDate::FromText("1938.6.2.12"));
  CMinister& gone = Minister(m_Socialist, 1, {1});
  // The current date less one day, so this minister is already past its death date when the effect
  // runs.
  CTorDate yesterday = State().GetCurrentDate();
  yesterday.AddDays(-1);
  gone.SetDeathDate(yesterday);
  CMinister& serving = Minister(m_Socialist, 1, {1});
  CMinister& successor = Minister(m_Communist, 1, {1});
  country.SetMinister(1, later);
  // The ids cover a minister not yet in office, one already dead, one serving, and a number that
  // belongs to none of them, which must not stop the block.
  const std::unique_ptr<CEffect> removal = ReadEffectBlock(
      "remove_minister = " + std::to_string(later.GetId().GetNumber()) +
      " remove_minister = " + std::to_string(gone.GetId().GetNumber()) +
      " remove_minister = " + std::to_string(serving.GetId().GetNumber()) + " remove_minister = 999999");
  CEventScope scope;
  scope.country = Tag(1);
  removal->Execute(scope, 0);
  EXPECT_EQ(&country.GetMinister(1), &later) << "not yet in office, not removed";
  // In the first run the seat belonged to the minister who stays, so nothing was vacated. Seating
  // the serving one makes the second run empty the seat and refill it.
  country.SetMinister(1, serving);
  removal->Execute(scope, 0);
  EXPECT_FALSE(country.GetPossibleMinisters().Contains(&serving));
  // The refill does not look at the start date: this minister takes the seat a day early because
  // it is the first socialist in the pool, ahead of the communist successor.
  EXPECT_EQ(&country.GetMinister(1), &later) << "refilled by the country's rule: the ruling ideology's first";
  EXPECT_TRUE(country.GetPossibleMinisters().Contains(&successor));
  EXPECT_TRUE(country.GetPossibleMinisters().Contains(&gone)) << "its death date has passed: not removed";
  // TearDown does not touch the id registry, so the test that set its base also shuts it down.
  IdRegistry::Shutdown();
}

// A minister read without "loyalty" or "death_date" is half loyal, so it beats a less loyal one of the ruling
// group, and lives to the year 9999.
TEST_F(MinisterPositionsTest, AMinisterReadWithoutLoyaltyOrDeathDateIsHalfLoyalAndLivesToTheYear9999)
{
  // One point below the expected default of 500, and earlier in the pool. A default of 499 would
  // be a tie, which the earlier minister wins, so the seat depends on the exact value.
  Minister(m_Communist, 499, {1});
  // Built by hand because the Minister helper sets a loyalty, which would hide the default. The id
  // stays clear of those the helper gives out from 1000.
  m_Ministers.push_back(std::make_unique<CMinister>(uint32_t{1999}));
  CMinister& plain = *m_Ministers.back();
  plain.ReadFile(*MakeReader("name = \"Ada Vance\""));
  EXPECT_EQ(plain.GetLoyalty(), 500);
  EXPECT_EQ(plain.GetDeathDate().GetYear(), 9999);
  plain.SetIdeology(m_Communist);
  plain.SetPersonality(1, nullptr);
  CCountry& country = Country(1);
  country.AddPossibleMinister(&plain);
  country.FillMinisterPositions(true, true);
  EXPECT_EQ(&country.GetMinister(1), &plain);
}
} // namespace

TEST_F(FactionsTest, ACountryHoldsItsFactionsRulesWhileAMemberAndNoneOutsideOne)
{
  // The joins below rebuild the rules only while the game runs; without the flag the country's set
  // would stay as UpdateRules left it.
  State().SetActiveFlag(true);
  CCountry& country = Country(1);
  ASSERT_NE(country.GetRules(), nullptr) << "every country of the table owns a set";
  m_Axis.ReadFile(*MakeReader("tag = axis rule = { limited_war = yes free_resource_gifts = yes }"));
  ASSERT_TRUE(m_Axis.GetRules().GetValue(RULE_LIMITED_WAR)) << "the definition's block fills the faction's set";
  // Outside a faction the rebuild must yield an empty set although the axis already has rules. The
  // loop checks this for every rule, along with an empty breakdown text.
  country.UpdateRules();
  for (int32_t rule = 0; rule < RULE_COUNT; ++rule)
  {
    EXPECT_FALSE(country.GetRules()->GetValue(rule)) << rule;
    EXPECT_EQ(country.GetRules()->GetRuleBreakdownText(rule), CString()) << rule;
  }

  country.JoinFaction(&m_Axis, false, false);
  // The reference is reused after each later change of faction, so those checks rely on the
  // country's set being rebuilt in place and not replaced by another object.
  const CRule& rules = *country.GetRules();
  EXPECT_TRUE(rules.GetValue(RULE_LIMITED_WAR));
  EXPECT_TRUE(rules.GetValue(RULE_FREE_RESOURCE_GIFTS));
  EXPECT_FALSE(rules.GetValue(RULE_ALLIANCE_GUARANTEE));
  ASSERT_EQ(rules.GetSources().GetSize(), 1);
  // The source is the faction's own rule set, compared by address, not a copy of it.
  EXPECT_EQ(rules.GetSources().GetHeadData(), &m_Axis.GetRules());

  country.JoinFaction(&m_Allies, false, false);
  EXPECT_FALSE(rules.GetValue(RULE_LIMITED_WAR)) << "the new faction's rules only";
  // A faction without any rules of its own still counts as a source. The old one is replaced, not
  // added to; only leaving, below, brings the list down to empty.
  EXPECT_EQ(rules.GetSources().GetSize(), 1);
  country.JoinFaction(&m_Axis, false, false);
  country.LeaveFaction(false);
  EXPECT_FALSE(rules.GetValue(RULE_LIMITED_WAR));
  EXPECT_TRUE(rules.GetSources().IsEmpty());
}
