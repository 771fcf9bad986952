/*
 * Checks the dated changes of a country's history by applying them forwards, then backwards, and
 * comparing the country with what it held before. Typically a change remembers the old value when
 * it goes forwards and puts it back when it goes backwards, so the order of the two matters. Two
 * table tests drive the changes through the country's history by date; others call Apply directly
 * to reach limits, absent values and repeated steps. Flags, decisions and joining an organisation
 * differ: backwards they do the opposite of their action. Two further tests write a history and
 * hold the text against a stored file.
 */
#include "history/countrychanges.h"

#include "countryhistoryworld.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "economy/countrygdp.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "map/mapnames.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "politics/occupationpolicy.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/golden.h"
#include "support/ideologies.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/testfolders.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/leader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using CountryChangesTest = CountryHistoryWorld;

// The raw number rather than a rounded text, so a round trip that is off by the smallest step
// still shows.
std::string Text(CFixedPoint value) { return std::to_string(value.GetRaw()); }

// A maker of the change with the value set.
template <typename Change, typename Value> auto Made(Value value)
{
  // The value is captured by copy, because the maker runs long after the argument of Made is gone.
  // It fits changes that need just the country and a SetValue; those with a further constructor
  // argument or another setter have their own lambda in the tables.
  return [value](CCountry& country) -> std::unique_ptr<CHistoryEntry>
  {
    auto change = std::make_unique<Change>(&country);
    change->SetValue(value);
    return change;
  };
}

// One change of each class: how the country is made to start, the change, and the value it touches.
struct SRoundTrip
{
  const char* name;
  // Runs right before the value is first read. An empty one relies on what the fixture, or the
  // rows before it, left in the country, which has to differ from the value the change sets.
  std::function<void(CCountry&)> start;
  std::function<std::unique_ptr<CHistoryEntry>(CCountry&)> make;
  // Texts let one comparison do for numbers, keys and pairs alike; the text has to differ between
  // the old and the new value.
  std::function<std::string(const CCountry&)> value;
};

// Each change dated before the start: applied up to the start it changes the country's value, applied back it
// gives the value back, and neither records an entry.
template <class Cases> void CheckRoundTrips(CCountry& country, const Cases& cases)
{
  // The entries are dated 1935.1.1, between these two dates, so both calls to ApplyBetween pass
  // over them.
  const CTorDate early = CTorDate::FromText("1.1.1");
  const CTorDate start = CTorDate::FromText("1936.1.1");
  for (const SRoundTrip& c : cases)
  {
    SCOPED_TRACE(c.name);
    c.start(country);
    const std::string before = c.value(country);
    auto entry = c.make(country);
    entry->SetDate(CTorDate::FromText("1935.1.1"));
    // The history owns the entry from here on and entry is null, so its date had to be set first.
    country.GetHistory().AddEntry(std::move(entry));
    country.GetHistory().ApplyBetween(early, start);
    EXPECT_NE(c.value(country), before) << "forwards changes the country";
    // The same two dates the other way round make the history step back.
    country.GetHistory().ApplyBetween(start, early);
    EXPECT_EQ(c.value(country), before) << "backwards gives the value back";
    EXPECT_EQ(country.GetHistory().GetEntries().size(), 1u) << "applying records nothing";
    // Otherwise the next row's period would apply this entry again along with its own, and the
    // count of 1 would fail.
    country.GetHistory().Clear();
  }
}

TEST_F(CountryChangesTest, EveryChangeGoesForwardsAndBackwardsWithoutRecording)
{
  // m_Groups holds a law, an idea and a policy group, in this order.
  const CPoliticsGroup& law = *m_Groups[0];
  const CPoliticsGroup& idea = *m_Groups[1];
  const CPoliticsGroup& policy = *m_Groups[2];
  const CCountryTag bbb = Bbb().GetCountryTag();
  auto choice = [](const CCountry& country, EPoliticsKind kind, const CPoliticsGroup& group)
  { return country.GetPoliticsChoice(kind, group.GetIndex()).GetKey().GetStdString(); };
  // The leave row starts in the Allies and names the Axis: forwards the country is in no real
  // faction, backwards it is in the Allies again, so what it rejoins comes from the country and
  // not from the change's argument. The neutrality row sets 150.000, above the limit of 100.000;
  // the cut value still differs from 50.000, which is all this table asks of the forward step.
  const std::vector<SRoundTrip> cases = {
    {"government", [](CCountry&) {},
     Made<CGovernmentChange>(m_Monarchy),
     [](const CCountry& c) { return c.GetGovernment().GetKey().GetStdString(); }},
    {"ideology", [](CCountry&) {},
     [this](CCountry& c)
     {
       // The ruling ideology starts as m_Socialist, so m_Fascist is a real change.
       auto e = std::make_unique<CIdeologyChange>(&c);
       e->SetIdeology(m_Fascist);
       return e;
     },
     [](const CCountry& c) { return c.GetRulingIdeology().GetKey().GetStdString(); }},
    {"minister", [this](CCountry& c) { c.SetMinister(m_Position->GetIndex(), *m_Ministers[0]); },
     [this](CCountry& c)
     {
       // The start puts the first minister in the position, so the step back has a known minister
       // to return.
       auto e = std::make_unique<CMinisterChange>(&c, *m_Position);
       e->SetValue(m_Ministers[1].get());
       return e;
     },
     [this](const CCountry& c) { return std::to_string(c.GetMinister(m_Position->GetIndex()).GetId().GetNumber()); }},
    {"law", [&](CCountry& c) { c.SetPoliticsChoice(POLITICS_LAWS, law.GetIndex(), *law.GetChoices()[0]); },
     [&](CCountry& c)
     {
       auto e = std::make_unique<CLawChange>(&c, law);
       e->SetValue(law.GetChoices()[1]);
       return e;
     },
     [&](const CCountry& c) { return choice(c, POLITICS_LAWS, law); }},
    {"idea", [](CCountry&) {},
     [&](CCountry& c)
     {
       // No start is needed, which holds as long as the group's initial choice is not its second
       // one.
       auto e = std::make_unique<CNIdeaChange>(&c, idea);
       e->SetValue(idea.GetChoices()[1]);
       return e;
     },
     [&](const CCountry& c) { return choice(c, POLITICS_IDEAS, idea); }},
    {"policy", [](CCountry&) {},
     [&](CCountry& c)
     {
       // Here the first choice is the new value, so the initial one must be something else.
       auto e = std::make_unique<CPolicyChange>(&c, policy);
       e->SetValue(policy.GetChoices()[0]);
       return e;
     },
     [&](const CCountry& c) { return choice(c, POLITICS_POLICIES, policy); }},
    {"occupation policy", [](CCountry&) {},
     [&](CCountry& c)
     {
       // The policy is held in the relation to one other country, so the change carries that
       // country's tag and the check reads the policy from that relation.
       auto e = std::make_unique<COccupationChange>(&c, *m_Occupation);
       e->SetTag(bbb);
       return e;
     },
     [&](const CCountry& c) { return c.GetRelation(bbb).GetOccupationPolicy()->GetName().GetStdString(); }},
    {"join faction", [this](CCountry& c) { c.JoinFaction(&m_Allies, false, false); },
     [this](CCountry& c) { return std::make_unique<CFactionJoin>(&c, &m_Axis); },
     [](const CCountry& c) { return c.GetFaction()->GetKey().GetStdString(); }},
    {"leave faction", [this](CCountry& c) { c.JoinFaction(&m_Allies, false, false); },
     [this](CCountry& c) { return std::make_unique<CFactionLeave>(&c, &m_Axis); },
     [](const CCountry& c) { return c.GetFaction()->GetKey().GetStdString(); }},
    {"alignment", [](CCountry& c) { c.SetAlignmentCord({Fixed(10), Fixed(-20)}); },
     Made<CAlignmentPosition>(CPoint<CFixedPoint>(Fixed(30000), Fixed(40000))),
     [](const CCountry& c) { return Text(c.GetAlignmentCord().x) + "," + Text(c.GetAlignmentCord().y); }},
    {"organization", [this](CCountry& c) { c.GetOrganization().SetValue(m_Fascist->GetIndex(), Fixed(5000)); },
     [this](CCountry& c)
     {
       auto e = std::make_unique<COrganizationChange>(&c, m_Fascist);
       e->SetValue(Fixed(25000));
       return e;
     },
     [this](const CCountry& c) { return Text(c.GetOrganization().GetValue(m_Fascist->GetIndex())); }},
    {"popularity", [this](CCountry& c) { c.GetPopularity().SetValue(m_Socialist->GetIndex(), Fixed(60000)); },
     [this](CCountry& c)
     {
       auto e = std::make_unique<CPopularityChange>(&c, m_Socialist);
       e->SetValue(Fixed(20000));
       return e;
     },
     [this](const CCountry& c) { return Text(c.GetPopularity().GetValue(m_Socialist->GetIndex())); }},
    {"national unity", [](CCountry& c) { c.SetNationalUnity(Fixed(70000)); },
     Made<CNationalUnityChange>(Fixed(80000)),
     [](const CCountry& c) { return Text(c.GetNationalUnity()); }},
    {"dissent", [](CCountry& c) { c.SetDissent(Fixed(3000)); },
     Made<CDissentChange>(Fixed(12000)),
     [](const CCountry& c) { return Text(c.GetDissent()); }},
    {"threat", [](CCountry& c) { c.SetThreatValue(Fixed(1500)); },
     Made<CThreatChange>(Fixed(9000)),
     [](const CCountry& c) { return Text(c.GetThreatValue()); }},
    {"neutrality", [](CCountry& c) { c.SetNeutrality(Fixed(50000)); },
     Made<CNeutralityChange>(Fixed(150000)),
     [](const CCountry& c) { return Text(c.GetNeutrality()); }},
    {"government in exile", [](CCountry&) {},
     Made<CExileStatusChange>(true),
     [](const CCountry& c) { return std::to_string(c.IsGovernmentInExile()); }},
    {"country modifier", [](CCountry&) {},
     [this](CCountry& c)
     {
       // The check only asks whether the modifier is held; how the duration sets its end is tested
       // separately below.
       auto e = std::make_unique<CModifierChange>(&c);
       e->SetModifier(Modifier());
       e->SetDuration(30);
       return e;
     },
     [this](const CCountry& c) { return std::to_string(c.HasTimedModifier(Modifier())); }},
  };
  CheckRoundTrips(Aaa(), cases);
}

TEST_F(CountryChangesTest, FlagsAndDecisionsEndOppositeToTheirActionWhateverWasThereBefore)
{
  CCountry& country = Aaa();
  // Each row pairs a class with the store it works on. adds tells whether the name is held after
  // the forward step, set puts the name in or out directly, and held asks the store.
  struct SCase
  {
    const char* name;
    std::function<std::unique_ptr<CNamedChange>()> make;
    bool adds;
    std::function<void(bool)> set;
    std::function<bool()> held;
  };
  // The casts give both branches of the conditional one type, void, whatever the calls return.
  auto countryFlag = [&](bool set)
  { set ? (void)country.GetFlags().SetFlag(CString("war")) : (void)country.GetFlags().ClearFlag(CString("war")); };
  auto globalFlag = [&](bool set)
  {
    CFlags& flags = State().GetGlobalFlags();
    set ? (void)flags.SetFlag(CString("war")) : (void)flags.ClearFlag(CString("war"));
  };
  auto decision = [&](bool take)
  { take ? country.AddTakenDecision(CString("war")) : country.RemoveTakenDecision(CString("war")); };
  auto hasCountryFlag = [&] { return country.GetFlags().IsFlagSet(CString("war")); };
  auto hasGlobalFlag = [&] { return State().GetGlobalFlags().IsFlagSet(CString("war")); };
  auto hasDecision = [&]
  {
    const std::vector<CString>& taken = country.GetTakenDecisions();
    return std::find(taken.begin(), taken.end(), CString("war")) != taken.end();
  };
  const SCase cases[] = {
    {"set country flag", [&] { return std::make_unique<CAddCountryFlagChange>(&country); }, true, countryFlag, hasCountryFlag},
    {"clear country flag", [&] { return std::make_unique<CRemoveCountryFlagChange>(&country); }, false, countryFlag, hasCountryFlag},
    {"set global flag", [&] { return std::make_unique<CAddGlobalFlagChange>(&country); }, true, globalFlag, hasGlobalFlag},
    {"clear global flag", [&] { return std::make_unique<CRemoveGlobalFlagChange>(&country); }, false, globalFlag, hasGlobalFlag},
    {"decision", [&] { return std::make_unique<CCountryDecisionChange>(&country); }, true, decision, hasDecision},
    {"remove decision", [&] { return std::make_unique<CCountryRemoveDecisionChange>(&country); }, false, decision, hasDecision},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Puts the store in the state the forward step leads to, so that step finds nothing to change.
    // For 'set country flag' the flag is set before, set after the step forwards and clear after
    // the step back; a change that remembered the old state would leave it set.
    c.set(c.adds);
    auto change = c.make();
    change->SetName(CString("war"));
    change->Apply(true);
    EXPECT_EQ(c.held(), c.adds);
    change->Apply(false);
    EXPECT_EQ(c.held(), !c.adds) << "backwards is the opposite, not the state before";
    // Rows share a store, so the name is taken out for the next one.
    c.set(false);
  }
  country.Reset();
  EXPECT_TRUE(country.GetTakenDecisions().empty()) << "the reset empties the taken decisions";
}

TEST_F(CountryChangesTest, CountryLimitsCutTheForwardStepAndBackwardsRestoresTheCountrysValue)
{
  CCountry& country = Aaa();
  // Raw numbers, a thousand to the unit: 500 is 0.500 and 100000 is 100.000. entry is what the
  // change carries, forwards what the country holds afterwards.
  struct SCase
  {
    const char* name;
    int32_t before, entry, forwards;
  };
  // Unity has a floor of 1.000 and a ceiling of 100.000: 0.500 is raised to 1.000 and 150.000 cut
  // to 100.000.
  const SCase unity[] = {{"unity below 1", 40000, 500, 1000}, {"unity above 100", 40000, 150000, 100000}};
  for (const SCase& c : unity)
  {
    SCOPED_TRACE(c.name);
    country.SetNationalUnity(Fixed(c.before));
    CNationalUnityChange change(&country);
    change.SetValue(Fixed(c.entry));
    change.Apply(true);
    EXPECT_EQ(country.GetNationalUnity(), Fixed(c.forwards));
    // The step back restores the 40.000 that the forward step found and remembered; the cut on the
    // way does not enter into it.
    change.Apply(false);
    EXPECT_EQ(country.GetNationalUnity(), Fixed(c.before));
  }
  // Dissent may fall to 0, unlike unity, so -3.000 ends at 0.
  const SCase dissent[] = {{"dissent below 0", 5000, -3000, 0}, {"dissent above 100", 5000, 130000, 100000}};
  for (const SCase& c : dissent)
  {
    SCOPED_TRACE(c.name);
    country.SetDissent(Fixed(c.before));
    CDissentChange change(&country);
    change.SetValue(Fixed(c.entry));
    change.Apply(true);
    EXPECT_EQ(country.GetDissent(), Fixed(c.forwards));
    change.Apply(false);
    EXPECT_EQ(country.GetDissent(), Fixed(c.before));
  }
  // Just the ceiling is tried for neutrality: 150.000 goes in and 100.000 comes out.
  country.SetNeutrality(Fixed(50000));
  CNeutralityChange neutrality(&country);
  neutrality.SetValue(Fixed(150000));
  neutrality.Apply(true);
  EXPECT_EQ(country.GetNeutrality(), Fixed(100000));
  neutrality.Apply(false);
  EXPECT_EQ(country.GetNeutrality(), Fixed(50000)) << "the round trip lands on the remembered value";
}

TEST_F(CountryChangesTest, PartyValuesBookTheirDifferenceInTheHistoryColumnAndUnwindInReverse)
{
  // A reference into the country, so it shows each step without being fetched again.
  CIdeologyData& organization = Aaa().GetOrganization();
  const int32_t fascist = m_Fascist->GetIndex();
  organization.SetValue(fascist, Fixed(10000));
  // Two changes on one value. They have to be undone last first: each one remembers the value it
  // found, 10.000 for first and 30.000 for second.
  COrganizationChange first(&Aaa(), m_Fascist);
  first.SetValue(Fixed(30000));
  COrganizationChange second(&Aaa(), m_Fascist);
  second.SetValue(Fixed(25000));
  first.Apply(true);
  second.Apply(true);
  EXPECT_EQ(organization.GetValue(fascist), Fixed(25000));
  // From 10.000 to 30.000 books +20.000, from 30.000 to 25.000 books -5.000, together 15.000,
  // which is also the present value less the 10.000 it started from.
  EXPECT_EQ(organization.GetChange(fascist, 2), Fixed(15000)) << "column 2 sums the differences";
  EXPECT_EQ(organization.GetChange(fascist, 0), CFixedPoint()) << "the drift's column is untouched";
  second.Apply(false);
  EXPECT_EQ(organization.GetValue(fascist), Fixed(30000));
  first.Apply(false);
  EXPECT_EQ(organization.GetValue(fascist), Fixed(10000));

  // Ignored means left at 10.000, not cut to 0.
  organization.SetValue(fascist, Fixed(-5000), 2);
  EXPECT_EQ(organization.GetValue(fascist), Fixed(10000)) << "a negative value is ignored";

  // A change without its ideology (or modifier) leaves the country alone.
  COrganizationChange orphan(&Aaa(), nullptr);
  orphan.SetValue(Fixed(50000));
  CIdeologyChange noIdeology(&Aaa());
  CModifierChange noModifier(&Aaa());
  // Both directions are run on each entry, so a step back after a forward step that did nothing
  // has to do nothing as well.
  for (CHistoryEntry* entry : std::initializer_list<CHistoryEntry*>{&orphan, &noIdeology, &noModifier})
    for (const bool forward : {true, false})
      entry->Apply(forward);
  EXPECT_EQ(organization.GetValue(fascist), Fixed(10000));
  EXPECT_EQ(&Aaa().GetRulingIdeology(), m_Socialist);
  EXPECT_TRUE(Aaa().GetTimedModifiers().empty());
}

TEST_F(CountryChangesTest, FactionJoinOnlyJoinsARealFactionAndLeaveOnlyRejoinsOne)
{
  CCountry& country = Aaa();
  country.JoinFaction(&m_Allies, false, false);
  // The forward step joins nothing here, yet it still remembers that the country was in the
  // Allies, and this is what the step back needs.
  CFactionJoin unknown(&country, CNullFaction::GetInstance());
  unknown.Apply(true);
  EXPECT_EQ(country.GetFaction(), &m_Allies) << "the null faction is not joined";
  // Taken out of the faction by hand, so that the rejoining can be seen.
  country.LeaveFaction(false);
  unknown.Apply(false);
  EXPECT_EQ(country.GetFaction(), &m_Allies) << "backwards the faction the country was in is rejoined";

  country.LeaveFaction(false);
  CFactionLeave leave(&country, &m_Axis);
  leave.Apply(true);
  EXPECT_EQ(country.GetFaction(), CNullFaction::GetInstance());
  // The country is put in the Axis after the forward step. As that step found no faction, the step
  // back has nothing to rejoin and leaves this membership as it is.
  country.JoinFaction(&m_Axis, false, false);
  leave.Apply(false);
  EXPECT_EQ(country.GetFaction(), &m_Axis) << "leaving no faction rejoins nothing backwards";
}

TEST_F(CountryChangesTest, MinisterPortraitsFollowTheDatedFileWhereItExists)
{
  // The name on disk is in capitals and the name expected is in lower case, so the portrait is
  // found whatever the case of the file. It is put down before Search runs.
  Put("gfx/pictures/portraits/LEADER7001_19530305.DDS", "picture");
  Search();
  struct SCase
  {
    const char* name;
    const char* date;
    std::string forwards;
  };
  // One day apart: 1953.3.5 makes the suffix _19530305, for which there is a file, and 1953.3.6
  // makes _19530306, for which there is none.
  const SCase cases[] = {
    {"a file in another letter case", "1953.3.5", "leader7001_19530305"},
    {"no file of the day", "1953.3.6", "leader7001"},
  };
  CMinister& minister = *m_Ministers[0];
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    minister.SetPictureName(CString("current"));
    // The day is given to the constructor, apart from the entry's own date, which this test does
    // not set.
    CMinisterImageChange change(&Aaa(), CTorDate::FromText(c.date));
    change.SetMinister(minister);
    change.Apply(true);
    // 'leader7001' in a row stands for a portrait without a dated file; the picture name then
    // stays as it was, so 'current' is expected.
    EXPECT_EQ(minister.GetPictureName().GetStdString(), c.forwards == "leader7001" ? "current" : c.forwards);
    change.Apply(false);
    EXPECT_EQ(minister.GetPictureName().GetStdString(), "current");
  }
}

TEST(DatedPortraitSuffix, GivesYearThenTwoDigitMonthAndDay)
{
  // The year is not padded, the month and day are: 1.1.1 gives 1, 01 and 01, hence _10101.
  const std::pair<const char*, const char*> cases[] = {
    {"1953.3.5", "_19530305"}, {"1.1.1", "_10101"}, {"1938.12.31", "_19381231"}};
  for (const auto& [date, suffix] : cases)
    EXPECT_EQ(DatedPortraitSuffix(CTorDate::FromText(date)).GetStdString(), suffix) << date;
}

TEST_F(CountryChangesTest, ModifierChangesAddForTheirDurationAndRemoveOnlyWhatIsThere)
{
  CCountry& country = Aaa();
  CModifierChange change(&country);
  // The member 'other' and its block stand between the two known ones to show that an unknown
  // member is passed over whole and duration is still read.
  change.ReadFile(*MakeReader("name = war_weariness other = { 3 } duration = 45"));
  EXPECT_EQ(change.GetModifier(), Modifier());
  EXPECT_EQ(change.GetDuration(), 45);
  change.Apply(true);
  ASSERT_EQ(country.GetTimedModifiers().size(), 1u);
  // The duration counts from the state's current date; this change has no date of its own set.
  CTorDate end = State().GetCurrentDate();
  end.AddDays(45);
  EXPECT_EQ(country.GetTimedModifiers()[0]->GetDate(), end);
  change.Apply(false);
  EXPECT_TRUE(country.GetTimedModifiers().empty());
  change.Apply(false);
  EXPECT_TRUE(country.GetTimedModifiers().empty()) << "nothing to remove is no fault";

  // Opened after the first half, so the single line it expects can come from the unknown name
  // alone.
  RecordingLog log;
  CModifierChange unknown(&country);
  unknown.ReadFile(*MakeReader("name = peace_joy"));
  EXPECT_EQ(unknown.GetModifier(), nullptr);
  EXPECT_EQ(unknown.GetDuration(), 0) << "without a duration it ends at once";
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "Unknown modifier-type 'peace_joy'.\n");
  EXPECT_EQ(log.Lines()[0].file, "countryhistory");
  // The name was not found and the modifier is null, so applying adds nothing.
  unknown.Apply(true);
  EXPECT_TRUE(country.GetTimedModifiers().empty());
}

TEST_F(CountryChangesTest, RecordingAGovernmentAddsOneUnappliedEntryDatedToday)
{
  CCountry& country = Aaa();
  // Read beforehand, since the increase by one is of interest and not the count the fixture
  // reaches.
  const int32_t recalculations = country.GetAIStrategy().GetRecalculationCount();
  // true asks for an entry in the history; false, further down, sets the government without one.
  country.SetGovernment(*m_Monarchy, true);
  EXPECT_EQ(&country.GetGovernment(), m_Monarchy);
  ASSERT_EQ(country.GetHistory().GetEntries().size(), 1u);
  const auto* change = dynamic_cast<const CGovernmentChange*>(country.GetHistory().GetEntries()[0].get());
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->GetDate(), State().GetCurrentDate());
  EXPECT_EQ(change->GetValue(), m_Monarchy);
  // The old value is filled in by Apply, so the null government is what an entry that was not run
  // holds.
  EXPECT_EQ(change->GetOldValue(), CNullGovernment::GetInstance()) << "not applied";
  EXPECT_EQ(country.GetAIStrategy().GetRecalculationCount(), recalculations + 1);
  country.SetGovernment(*m_Republic, false);
  EXPECT_EQ(country.GetHistory().GetEntries().size(), 1u);
}

TEST_F(CountryChangesTest, EveryChangeWritesItsKeyAndValue)
{
  CCountry& country = Aaa();
  // A history apart from the country's own: the changes are just collected and written, not
  // applied.
  CCountryHistory history(&country);
  auto add = [&history](std::unique_ptr<CHistoryEntry> entry, const char* date)
  {
    entry->SetDate(CTorDate::FromText(date));
    history.AddEntry(std::move(entry));
  };
  auto government = std::make_unique<CGovernmentChange>(&country);
  government->SetValue(m_Monarchy);
  add(std::move(government), "1.1.1");
  auto ideology = std::make_unique<CIdeologyChange>(&country);
  ideology->SetIdeology(m_Fascist);
  add(std::move(ideology), "1.1.1");
  auto minister = std::make_unique<CMinisterChange>(&country, *m_Position);
  minister->SetValue(m_Ministers[1].get());
  add(std::move(minister), "1.1.1");
  // This one needs its day twice: the constructor's date picks the portrait, the date set by add
  // places the entry. The entries after it go back to 1.1.1, so the dates do not come in order.
  auto image = std::make_unique<CMinisterImageChange>(&country, CTorDate::FromText("1953.3.5"));
  image->SetMinister(*m_Ministers[0]);
  add(std::move(image), "1953.3.5");
  // Lies in step with m_Groups; a change of order there has to be made here as well.
  const EPoliticsKind kinds[] = {POLITICS_LAWS, POLITICS_IDEAS,
                                                 POLITICS_POLICIES};
  for (size_t index = 0; index < 3; ++index)
  {
    // The three classes share this base, so the value is set in one place after the class has been
    // chosen.
    std::unique_ptr<CPoliticsChoiceChange> change;
    if (kinds[index] == POLITICS_LAWS)
      change = std::make_unique<CLawChange>(&country, *m_Groups[index]);
    else if (kinds[index] == POLITICS_IDEAS)
      change = std::make_unique<CNIdeaChange>(&country, *m_Groups[index]);
    else
      change = std::make_unique<CPolicyChange>(&country, *m_Groups[index]);
    // The second choice, so each group in the fixture needs at least two.
    change->SetValue(m_Groups[index]->GetChoices()[1]);
    add(std::move(change), "1.1.1");
  }
  auto occupation = std::make_unique<COccupationChange>(&country, *m_Occupation);
  occupation->SetTag(Bbb().GetCountryTag());
  add(std::move(occupation), "1.1.1");
  // Nothing to set here: the faction comes in through the constructor.
  add(std::make_unique<CFactionJoin>(&country, &m_Axis), "1939.9.1");
  add(std::make_unique<CFactionLeave>(&country, &m_Axis), "1940.1.1");
  auto alignment = std::make_unique<CAlignmentPosition>(&country);
  alignment->SetValue({Fixed(12500), Fixed(-3000)});
  add(std::move(alignment), "1.1.1");
  auto organization = std::make_unique<COrganizationChange>(&country, m_Fascist);
  organization->SetValue(Fixed(20000));
  add(std::move(organization), "1.1.1");
  auto popularity = std::make_unique<CPopularityChange>(&country, m_Socialist);
  popularity->SetValue(Fixed(45500));
  add(std::move(popularity), "1.1.1");
  auto unity = std::make_unique<CNationalUnityChange>(&country);
  unity->SetValue(Fixed(70000));
  add(std::move(unity), "1.1.1");
  auto dissent = std::make_unique<CDissentChange>(&country);
  dissent->SetValue(Fixed(2500));
  add(std::move(dissent), "1.1.1");
  auto threat = std::make_unique<CThreatChange>(&country);
  threat->SetValue(Fixed(5000));
  add(std::move(threat), "1.1.1");
  auto neutrality = std::make_unique<CNeutralityChange>(&country);
  neutrality->SetValue(Fixed(80000));
  add(std::move(neutrality), "1.1.1");
  auto exile = std::make_unique<CExileStatusChange>(&country);
  exile->SetValue(true);
  add(std::move(exile), "1.1.1");
  std::vector<std::unique_ptr<CNamedChange>> named;
  named.push_back(std::make_unique<CCountryDecisionChange>(&country));
  named.push_back(std::make_unique<CCountryRemoveDecisionChange>(&country));
  named.push_back(std::make_unique<CAddCountryFlagChange>(&country));
  named.push_back(std::make_unique<CRemoveCountryFlagChange>(&country));
  named.push_back(std::make_unique<CAddGlobalFlagChange>(&country));
  named.push_back(std::make_unique<CRemoveGlobalFlagChange>(&country));
  for (std::unique_ptr<CNamedChange>& change : named)
  {
    // Building the name from the keyword lets a mixed-up pair show in the written text. The
    // keyword is read while change is still held; after the move the vector's element is null.
    change->SetName(CString("name_of_") + CString(change->GetKeyword()));
    add(std::move(change), "1.1.1");
  }
  auto modifier = std::make_unique<CModifierChange>(&country);
  modifier->SetModifier(Modifier());
  modifier->SetDuration(365);
  add(std::move(modifier), "1945.5.8");
  MemoryWriter out(false);
  history.WriteMembers(out.Writer());
  // Keys, order, dates and number format all count here, so altering the written form of one
  // change means altering the stored text.
  ExpectGolden("history/countrychanges_written.txt", out.Bytes());
}
// The changes of the forces, the economy and the organisations: a maker of each and the value it touches.
TEST_F(CountryChangesTest, ForcesEconomyAndOrganisationChangesGoForwardsAndBackwardsWithoutRecording)
{
  const CCountryTag bbb = Bbb().GetCountryTag();
  // The fixture has to provide organisation 3, as the pointer is followed at once. The names
  // 'acc', 'Acc' and 'ACC' in these tests all reach it, so the look-up by name ignores case.
  CDiplomaticOrganisation& accord = *State().GetDiplomaticOrganisation(3);
  // Leader, year of the last election, membership and member count in one text, so the step back
  // has to restore all of them. In the leader row the start is Bbb and 1930, the entry of 1935
  // makes it Aaa and 1935, and the step back returns to Bbb and 1930.
  auto organisation = [&accord](const CCountry& c)
  {
    return std::string(accord.GetLeader().GetTag()) + " " + std::to_string(accord.GetLastElection()) + " " +
           std::to_string(accord.IsMember(c.GetCountryTag().GetIndex())) + " " + std::to_string(accord.GetMemberCount());
  };
  // Takes the pointer by value and hands it back, which moves it, so the name can be set inside a
  // single expression.
  auto named = [](auto change) { change->SetName(CString("acc")); return change; };
  // Declared ahead of the table, since a row keeps its address and the country lists it between
  // the two steps.
  CLeader leader;
  // The inner lambda copies the sector, because the parameter is gone by the time the table is
  // run.
  auto tax = [](CCountryGDP::ESector sector)
  { return [sector](const CCountry& c) { return Text(c.GetGDP().GetTaxRate(sector)); }; };
  const std::vector<SRoundTrip> cases = {
    {"technology", [this](CCountry& c) { c.GetTechnologyStatus().SetLevel(m_Rocketry->GetIndex(), 1); },
     [this](CCountry& c)
     {
       // Level 3 is the highest for this technology, so the step goes from 1 to the limit and not
       // past it.
       auto e = std::make_unique<CTechnologyChange>(&c, *m_Rocketry);
       e->SetValue(3);
       return e;
     },
     [this](const CCountry& c) { return std::to_string(c.GetTechnologyStatus().GetLevel(m_Rocketry->GetIndex())); }},
    {"leader", [](CCountry&) {},
     [&leader](CCountry& c)
     {
       auto e = std::make_unique<CLeaderChange>(&c);
       e->SetLeader(&leader);
       return e;
     },
     [&leader](const CCountry& c) { return std::to_string(c.GetActiveLeaders().Contains(&leader)); }},
    {"units file", [](CCountry& c) { c.SetOob(CString("oob/AAA.txt")); },
     Made<COOBChange>(CString("oob/AAA_1939.txt")),
     [](const CCountry& c) { return c.GetOob().GetStdString(); }},
    {"historical friend", [](CCountry&) {},
     [bbb](CCountry& c)
     {
       auto e = std::make_unique<CHistoricalFriendChange>(&c);
       e->SetTag(bbb);
       return e;
     },
     [](const CCountry& c) { return std::to_string(c.GetHistoricalFriends().GetSize()); }},
    {"nukes", [](CCountry& c) { c.SetNukes(Fixed(250)); },
     Made<CNukeChange>(Fixed(750)),
     [](const CCountry& c) { return Text(c.GetNukes()); }},
    {"officers", [](CCountry& c) { c.SetOfficers(Fixed(1000)); },
     Made<COfficersChange>(Fixed(4500)),
     [](const CCountry& c) { return Text(c.GetOfficers()); }},
    {"officer ratio", [](CCountry&) {},
     Made<COfficerRatioChange>(Fixed(1250)),
     [](const CCountry& c) { return Text(c.GetOfficerRatio()); }},
    {"default population template", [](CCountry& c) { c.SetDefaultPopulationTemplate(1); },
     Made<CDefaultPopTemplateChange>(4),
     [](const CCountry& c) { return std::to_string(c.GetDefaultPopulationTemplate()); }},
    {"default tax rate", [](CCountry&) {},
     Made<CDefaultTaxRateChange>(Fixed(30000)),
     [](const CCountry& c) { return Text(c.GetDefaultTaxRate()); }},
    {"production tax", [](CCountry& c) { c.GetGDP().SetTaxRate(CCountryGDP::PRODUCTION, Fixed(20000)); },
     Made<CDefaultProductionTaxRateChange>(Fixed(35000)), tax(CCountryGDP::PRODUCTION)},
    {"services tax", [](CCountry& c) { c.GetGDP().SetTaxRate(CCountryGDP::SERVICES, Fixed(20000)); },
     Made<CDefaultServicesTaxRateChange>(Fixed(5000)), tax(CCountryGDP::SERVICES)},
    {"consumption tax", [](CCountry& c) { c.GetGDP().SetTaxRate(CCountryGDP::CONSUMPTION, Fixed(20000)); },
     Made<CDefaultConsumptionTaxRateChange>(Fixed(12500)), tax(CCountryGDP::CONSUMPTION)},
    {"organisation leader", [&](CCountry&) { accord.SetLeader(bbb); accord.SetLastElection(1930); },
     [&](CCountry& c) { return named(std::make_unique<COrganisationLeaderChange>(&c)); }, organisation},
    {"join organisation", [](CCountry&) {},
     [&](CCountry& c) { return named(std::make_unique<COrganisationJoinChange>(&c)); }, organisation},
    {"leave organisation", [&](CCountry& c) { accord.AddMember(c.GetCountryTag()); },
     [&](CCountry& c) { return named(std::make_unique<COrganisationLeaveChange>(&c)); }, organisation},
  };
  // The rows run in this order on the same organisation. The leader stays Bbb after the first of
  // them, and the member added for the leave row stays in, which the next two checks count on.
  CheckRoundTrips(Aaa(), cases);
  EXPECT_EQ(accord.GetLeader(), bbb);
  EXPECT_EQ(accord.GetMemberCount(), 1) << "the member that left is back, counted once";

  // Prestige cannot be a row of the table, since its forward step leaves the country as it is and
  // the table demands a difference.
  Aaa().SetPrestige(Fixed(12000));
  CCountryPrestigeChange prestige(&Aaa());
  prestige.SetValue(Fixed(40000));
  prestige.Apply(true);
  EXPECT_EQ(Aaa().GetPrestige(), Fixed(12000)) << "prestige is only remembered";
  EXPECT_EQ(prestige.GetOldValue(), Fixed(12000));
  // Moved on to 15.000 in between, so that a step back which wrote the remembered 12.000 would be
  // noticed.
  Aaa().SetPrestige(Fixed(15000));
  prestige.Apply(false);
  EXPECT_EQ(Aaa().GetPrestige(), Fixed(15000)) << "and nothing is set backwards";
}

TEST_F(CountryChangesTest, ATechnologyLevelAboveItsHighestIsReportedAndSetAllTheSame)
{
  RecordingLog log({LOG_ERROR});
  CTechnologyChange change(&Aaa(), *m_Rocketry);
  // The same change runs forwards twice with no step back between. The second run replaces the
  // remembered level by 3, so the step back ends at 3 and the level from before the loop is no
  // longer known.
  for (const int32_t level : {3, 5})
  {
    change.SetValue(level);
    change.Apply(true);
    EXPECT_EQ(Aaa().GetTechnologyStatus().GetLevel(m_Rocketry->GetIndex()), level);
  }
  ASSERT_EQ(log.Lines().size(), 1u) << "only the level above the highest";
  EXPECT_EQ(log.Lines()[0].text, "Error: OOB tech setting 5 for " + m_Rocketry->GetName().GetStdString() +
                                     " higher than max setting 3 for AAA\n");
  EXPECT_EQ(log.Lines()[0].file, "countryhistory");
  change.Apply(false);
  EXPECT_EQ(Aaa().GetTechnologyStatus().GetLevel(m_Rocketry->GetIndex()), 3) << "the level before the second";
}

TEST_F(CountryChangesTest, NuclearWeaponsStopAtTheStoragePlusOneEitherWay)
{
  CCountry& country = Aaa();
  // A local whose address the country is given; it is taken out again further down, before the
  // test ends.
  CModifier storage;
  storage.AddValue({Fixed(3000), CModifierDefinition::Get(MODIFIER_MAX_NUKE_STORAGE)});
  country.AddExtraModifier(&storage);
  // The cap follows the computed modifiers, so adding or removing one is followed by this call
  // before the cap is used.
  country.RecomputeModifiers();
  country.SetNukes(Fixed(-2000));
  EXPECT_EQ(country.GetNukes(), Fixed(-2000)) << "no lower bound";
  country.SetNukes(Fixed(2000));
  CNukeChange change(&country);
  change.SetValue(Fixed(9000));
  change.Apply(true);
  // Storage of 3.000 plus 1 gives a cap of 4.000, so 9.000 is cut to 4.000.
  EXPECT_EQ(country.GetNukes(), Fixed(4000));
  country.RemoveExtraModifier(&storage);
  country.RecomputeModifiers();
  // The change remembers 2.000. Without the storage the cap is 0 plus 1, so setting the count
  // again yields 1.000, and this round trip does not return to its start.
  change.Apply(false);
  EXPECT_EQ(country.GetNukes(), Fixed(1000)) << "the remembered count goes through the cap as it is now";
}

TEST_F(CountryChangesTest, AFriendAddedTwiceIsHeldTwiceAndEachStepBackRemovesOne)
{
  CCountry& country = Aaa();
  CHistoricalFriendChange first(&country);
  CHistoricalFriendChange second(&country);
  // Gets no tag in the loop below and so carries the null tag.
  CHistoricalFriendChange unknown(&country);
  for (CHistoricalFriendChange* change : {&first, &second})
    change->SetTag(Bbb().GetCountryTag());
  for (CHistoricalFriendChange* change : {&first, &second, &unknown})
    change->Apply(true);
  EXPECT_EQ(country.GetHistoricalFriends().GetSize(), 3) << "repeats and the null tag are kept";
  // Undone last first: the null tag goes, then one of the two equal tags. The other stays until
  // first is undone, so one step does not clear all repeats.
  unknown.Apply(false);
  second.Apply(false);
  ASSERT_EQ(country.GetHistoricalFriends().GetSize(), 1);
  EXPECT_EQ(country.GetHistoricalFriends().GetHeadData(), Bbb().GetCountryTag());
  first.Apply(false);
  EXPECT_TRUE(country.GetHistoricalFriends().IsEmpty());
}

TEST_F(CountryChangesTest, OrganisationChangesFollowTheEntrysYearAndChangeMembershipOnlyOnce)
{
  CDiplomaticOrganisation& accord = *State().GetDiplomaticOrganisation(3);
  COrganisationLeaderChange lead(&Aaa());
  lead.SetName(CString("Acc"));
  // The date matters even though Apply is called directly, as the election year is taken from it:
  // 1960.6.1 gives 1960.
  lead.SetDate(CTorDate::FromText("1960.6.1"));
  accord.SetLastElection(1955);
  lead.Apply(true);
  EXPECT_EQ(accord.GetLeader(), Aaa().GetCountryTag());
  EXPECT_EQ(accord.GetLastElection(), 1960);
  lead.Apply(false);
  EXPECT_TRUE(accord.GetLeader().IsNull()) << "no leader before";
  EXPECT_EQ(accord.GetLastElection(), 1955);

  // Joining an organisation the country is in changes nothing; backwards it leaves all the same.
  accord.AddMember(Aaa().GetCountryTag());
  accord.AddMember(Aaa().GetCountryTag());
  EXPECT_EQ(accord.GetMemberCount(), 1);
  // Membership before the step is not remembered. Forwards finds the country already in, backwards
  // takes it out regardless, so this round trip does not end where it began.
  COrganisationJoinChange join(&Aaa());
  join.SetName(CString("ACC"));
  join.Apply(true);
  EXPECT_EQ(accord.GetMemberCount(), 1);
  join.Apply(false);
  EXPECT_FALSE(accord.IsMember(Aaa().GetCountryTag().GetIndex()));
  accord.RemoveMember(Aaa().GetCountryTag());
  EXPECT_EQ(accord.GetMemberCount(), 0) << "a country not in it leaves nothing";

  // With a leader, the year 1955 and no members in place, a change that landed on this
  // organisation by mistake would show.
  accord.SetLeader(Bbb().GetCountryTag());
  COrganisationLeaderChange unknownLead(&Aaa());
  unknownLead.SetName(CString("Pact"));
  COrganisationJoinChange unknownJoin(&Aaa());
  unknownJoin.SetName(CString("Pact"));
  COrganisationLeaveChange unknownLeave(&Aaa());
  unknownLeave.SetName(CString("Pact"));
  // 'Pact' names no organisation. Ending on a forward step keeps an effect from being cancelled
  // out by the step back before the checks.
  for (CHistoryEntry* entry : std::initializer_list<CHistoryEntry*>{&unknownLead, &unknownJoin, &unknownLeave})
    for (const bool forward : {true, false, true})
      entry->Apply(forward);
  EXPECT_EQ(accord.GetLeader(), Bbb().GetCountryTag());
  EXPECT_EQ(accord.GetLastElection(), 1955);
  EXPECT_EQ(accord.GetMemberCount(), 0);
}

TEST_F(CountryChangesTest, TaxRatesComeBackAsStoredWhateverTheModifierReports)
{
  CCountry& country = Aaa();
  country.GetGDP().SetTaxRate(CCountryGDP::PRODUCTION, Fixed(20000));
  // 100 is 0.100, a tenth on top: the stored 20.000 is reported as 22.000. The assertion below
  // makes sure the two differ, without which the test would prove nothing.
  country.GetGlobalModifier().AddValue({Fixed(100), CModifierDefinition::Get(MODIFIER_PRODUCTION_TAX)});
  ASSERT_EQ(country.GetGDP().GetProductionRate(), Fixed(22000));
  CDefaultProductionTaxRateChange change(&country);
  change.SetValue(Fixed(30000));
  change.Apply(true);
  EXPECT_EQ(country.GetGDP().GetTaxRate(CCountryGDP::PRODUCTION), Fixed(30000));
  EXPECT_EQ(country.GetGDP().GetProductionRate(), Fixed(33000));
  // Had the change remembered the reported rate, it would store 22.000 here, and each further
  // round trip would add another tenth.
  change.Apply(false);
  EXPECT_EQ(country.GetGDP().GetTaxRate(CCountryGDP::PRODUCTION), Fixed(20000)) << "not 22.000: no compounding";
}

TEST_F(CountryChangesTest, RecordingALeaderAddsOneUnappliedEntryDatedTodayThatWritesNothing)
{
  CCountry& country = Aaa();
  CLeader leader;
  country.AddLeader(&leader, true);
  // The leader is already in the list, so this second call adds neither a second place nor an
  // entry.
  country.AddLeader(&leader, false);
  EXPECT_EQ(country.GetActiveLeaders().GetSize(), 1);
  ASSERT_EQ(country.GetHistory().GetEntries().size(), 1u);
  const auto* change = dynamic_cast<const CLeaderChange*>(country.GetHistory().GetEntries()[0].get());
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->GetLeader(), &leader);
  EXPECT_EQ(change->GetDate(), State().GetCurrentDate());
  // The change is written by itself, without its history, so the empty text is that of its members
  // alone.
  MemoryWriter out(false);
  change->WriteMembers(out.Writer());
  EXPECT_EQ(out.Bytes(), "") << "its country keeps the leader";
  // The leader is local and the country outlives this body, so both the list and the entry that
  // point to it are emptied first.
  country.RemoveLeader(&leader);
  country.GetHistory().Clear();

  CLeaderChange none(&country);
  none.Apply(true);
  EXPECT_TRUE(country.GetActiveLeaders().IsEmpty()) << "the null leader joins no country";
}

TEST_F(CountryChangesTest, TheForcesEconomyAndOrganisationChangesWriteTheirKeysAndValues)
{
  CCountry& country = Aaa();
  // Filled by hand as in the other writing test; nothing here is applied, so the country keeps its
  // values.
  CCountryHistory history(&country);
  auto add = [&history](std::unique_ptr<CHistoryEntry> entry, const char* date)
  {
    entry->SetDate(CTorDate::FromText(date));
    history.AddEntry(std::move(entry));
  };
  auto capital = std::make_unique<CCountryCapitalChange>(&country);
  capital->SetValue(12);
  add(std::move(capital), "1.1.1");
  auto prestige = std::make_unique<CCountryPrestigeChange>(&country);
  prestige->SetValue(Fixed(25500));
  add(std::move(prestige), "1.1.1");
  auto technology = std::make_unique<CTechnologyChange>(&country, *m_Rocketry);
  technology->SetValue(2);
  add(std::move(technology), "1.1.1");
  auto oob = std::make_unique<COOBChange>(&country);
  oob->SetValue(CString("oob/AAA.txt"));
  add(std::move(oob), "1.1.1");
  auto friendChange = std::make_unique<CHistoricalFriendChange>(&country);
  friendChange->SetTag(Bbb().GetCountryTag());
  add(std::move(friendChange), "1.1.1");
  // A second friend change without a tag, to pin down how the null tag is written.
  add(std::make_unique<CHistoricalFriendChange>(&country), "1.1.1");
  std::vector<std::unique_ptr<CFixedPointChange>> values;
  values.push_back(std::make_unique<CNukeChange>(&country));
  values.push_back(std::make_unique<COfficersChange>(&country));
  values.push_back(std::make_unique<COfficerRatioChange>(&country));
  values.push_back(std::make_unique<CDefaultTaxRateChange>(&country));
  for (size_t index = 0; index < values.size(); ++index)
  {
    // Gives 1.500, 3.000, 4.500 and 6.000 in the order pushed; distinct numbers show two keys that
    // were swapped.
    values[index]->SetValue(Fixed(1500 * static_cast<int32_t>(index + 1)));
    add(std::move(values[index]), "1.1.1");
  }
  auto populationTemplate = std::make_unique<CDefaultPopTemplateChange>(&country);
  populationTemplate->SetValue(3);
  add(std::move(populationTemplate), "1.1.1");
  std::vector<std::unique_ptr<CTaxRateChange>> taxes;
  taxes.push_back(std::make_unique<CDefaultProductionTaxRateChange>(&country));
  taxes.push_back(std::make_unique<CDefaultServicesTaxRateChange>(&country));
  taxes.push_back(std::make_unique<CDefaultConsumptionTaxRateChange>(&country));
  for (size_t index = 0; index < taxes.size(); ++index)
  {
    // Distinct again: 10.000, 12.500 and 15.000.
    taxes[index]->SetValue(Fixed(10000 + 2500 * static_cast<int32_t>(index)));
    add(std::move(taxes[index]), "1.1.1");
  }
  auto lead = std::make_unique<COrganisationLeaderChange>(&country);
  lead->SetName(CString("Accord"));
  // The organisation entries come in as 1960, 1950 and 1965, so the stored text also settles where
  // the history puts one that arrives with an earlier date.
  add(std::move(lead), "1960.6.1");
  auto join = std::make_unique<COrganisationJoinChange>(&country);
  join->SetName(CString("Accord"));
  add(std::move(join), "1950.1.1");
  auto leave = std::make_unique<COrganisationLeaveChange>(&country);
  leave->SetName(CString("Accord"));
  add(std::move(leave), "1965.1.1");
  MemoryWriter out(false);
  history.WriteMembers(out.Writer());
  ExpectGolden("history/countryforces_written.txt", out.Bytes());
}
} // namespace
