/*
 * Checks how a country's total modifier is rebuilt: which sources go in, in what order and with
 * what factor. The fixture creates the modifier definitions, static modifiers, politics groups and
 * countries in that order; a test then changes one country, lets it recompute, and reads the total
 * by source name or by slot value. Adding a timed modifier and filling empty policy slots
 * recompute by themselves, while ending a mobilisation or removing a timed modifier leaves the old
 * values standing until RecomputeModifiers is called. Countries hold pointers to factions, choices
 * and modifiers, so these must be unhooked or outlive them.
 */
#include "country/country.h"

#include "config/defines.h"
#include "diplomacy/organisation.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "modifier/timedflexiblemodifier.h"
#include "nuclear/doomsdayclock.h"
#include "politics/faction.h"
#include "politics/minister.h"
#include "politics/ministertype.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/logsettings.h"
#include "support/politicsgroups.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "technology/technology.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Each static modifier the country applies by name moves a slot of its own by 1, so that the total shows
// which were added and with which factor.
const char* const STATIC_TABLE = "base_values = { infrastructure = 1 }\n"
                                 "peace = { fort_level = 1 }\n"
                                 "war = { coastal_fort_level = 1 }\n"
                                 "war_exhaustion = { attrition = 1 }\n"
                                 "dissent = { war_exhaustion = 1 }\n"
                                 "dissent_nonlinear = { max_war_exhaustion = 1 }\n"
                                 "national_unity = { ic = 1 }\n"
                                 "neutrality = { local_crude_oil = 1 }\n"
                                 "doomsday_clock = { global_crude_oil = 1 }\n"
                                 "initial_mobilization = { global_manpower = 0.5 }\n"
                                 "axis_bonus = { local_energy = 1 }\n"
                                 "plague = { global_energy = 1 }\n"
                                 "very_easy_player = {} easy_player = {} hard_player = {} very_hard_player = {}\n"
                                 "very_easy_ai = {} easy_ai = {} hard_ai = {} very_hard_ai = {}\n";

// The order is part of what is tested, and index 2 is the place where "peace" gives way to "war".
// "government" is not a key but the label a test puts in m_Names. "attrition_mod" has no row in
// STATIC_TABLE, yet it is found as a static modifier under that key.
const std::vector<std::string> FIXED_SOURCES = {"base_values",    "government", "peace",          "war_exhaustion",
                                                "dissent",        "dissent_nonlinear", "national_unity", "neutrality",
                                                "doomsday_clock", "attrition_mod"};

// Three countries and the rebels in the game state, the sample world's defines current, and three provinces.
class CountryModifiersTest : public ::testing::Test
{
protected:
  // The steps depend on each other: the static table names modifier slots, so the definitions come
  // first, and the groups must be there before the countries are made.
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    ReadStaticModifiers(*GetStaticModifiers(), *MakeReader(STATIC_TABLE));
    // The countries size their politics slots to the groups there are when they are made.
    LoadGovernmentPositions({"head_of_government"});
    LoadGovernments("republic = { }\n");
    m_Government = &FindGovernment("republic");
    // The choice state_press refers to this condition, which never holds, so a search for the
    // first allowed press law has to pass over it.
    SetTestPoliticsCondition("never", [](const CCountry&) { return false; });
    // Index 0 of a kind is its null group, so press_law is law group 1, army_law is law group 2,
    // and culture and freedom are each group 1 of their kind.
    AddPoliticsGroups({{POLITICS_LAWS,
                        "press_law",
                        {"state_press = { allow = { test_condition = never } }", "free_press", "censored_press"}},
                       {POLITICS_LAWS, "army_law", {"volunteers", "conscripts"}},
                       {POLITICS_IDEAS, "culture", {"warrior"}},
                       {POLITICS_POLICIES, "freedom", {"open"}}});
    CCountryDataBase& table = MakeCountryTable({"AAA", "BBB", "CCC", "REB"});
    for (int32_t id = 0; id <= 3; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    // The expected end dates in the tests below are counted from this day and hour.
    State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    CDoomsdayClock::Reset();
    for (int32_t index = 0; index < table.GetCountryCount(); ++index)
    {
      // Reset is followed by SetGovernment here and wherever a test resets a country, since
      // "government" is one of the expected sources.
      Country(index).Reset();
      Country(index).SetGovernment(*m_Government);
    }
  }

  // Users go before what they point at: the countries are reset and the game state destroyed while
  // the provinces, politics choices and static modifiers still exist, and the static modifiers go
  // before the definitions of their slots.
  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroyPoliticsDatabases();
    CTechnologyDataBase::GetInstance()->Clear();
    DestroyStaticModifiers();
    CModifierDefinition::DestroyAll();
    CDoomsdayClock::Reset();
    DestroyDefines();
    ReleaseLuaAIState();
    VirtualFileSystem::Shutdown();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  static CStaticModifier* Static(const char* key) { return FindStaticModifier(*GetStaticModifiers(), CString(key)); }
  // The key must name an existing modifier definition, as the lookup result is used without a null
  // test.
  static CFixedPoint Slot(const CCountry& country, const char* key)
  {
    return country.GetGlobalModifier().GetValueFlexible(static_cast<ModifierType>(CModifierDefinition::FindByName(key)->GetIndex()));
  }
  static const CPoliticsChoice* Choice(EPoliticsKind kind, int32_t group, const char* key)
  {
    return GetPoliticsGroups(kind)[static_cast<size_t>(group)]->FindChoice(CString(key));
  }

  // The total's sources by name: a static modifier's key, else what the test named it.
  std::vector<std::string> Sources(const CCountry& country) const
  {
    std::vector<std::string> names;
    for (const CModifier* source : country.GetGlobalModifier().GetContributors())
    {
      // The lookup is by address and comes first, so a label given by the test wins over a static
      // modifier's own key. A source that is neither labelled nor static shows as "?", which makes
      // a comparison with the expected names fail.
      const auto named = m_Names.find(source);
      if (named != m_Names.end())
        names.push_back(named->second);
      else if (const auto* modifier = dynamic_cast<const CStaticModifier*>(source))
        names.push_back(modifier->GetKey().GetBuffer());
      else
        names.push_back("?");
    }
    return names;
  }

  static std::string Block(const CCountry& country, bool binary)
  {
    MemoryWriter out(binary);
    country.WriteMembers(out.Writer());
    return out.Bytes();
  }

  // The fixture owns the provinces. TearDown frees them only after the game state that was handed
  // them is gone.
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  CTestPoliticsConditions m_Conditions;
  const CGovernment* m_Government = nullptr;
  // The keys serve only as addresses to compare. Tests fill this map before calling Sources, for
  // objects such as laws, ministers or province modifiers.
  std::map<const CModifier*, std::string> m_Names;
};

// Raw values are thousandths: Fp(500) is 0.5 and Fp(2500) is 2.5, while CFixedPoint(1) is a whole
// 1.
CFixedPoint Fp(int32_t raw) { return CFixedPoint::FromRaw(raw); }
} // namespace

TEST_F(CountryModifiersTest, ABareCountryGetsItsFixedSourcesThenItsDifficultyRow)
{
  m_Names[m_Government] = "government";
  struct SCase
  {
    int32_t difficulty;
    bool player;
    const char* row; // null: none
  };
  // Difficulty runs from 0 to 4 and picks a row from the player set or the AI set. The middle
  // setting, 2, adds no row, so other tests can use it to keep the source list short.
  const SCase cases[] = {
      {0, true, "very_easy_player"}, {1, true, "easy_player"}, {2, true, nullptr}, {3, true, "hard_player"},
      {4, true, "very_hard_player"}, {0, false, "very_easy_ai"}, {1, false, "easy_ai"}, {2, false, nullptr},
      {3, false, "hard_ai"},         {4, false, "very_hard_ai"},
  };
  CCountry& country = Country(1);
  for (const SCase& c : cases)
  {
    State().GetGamePlaySettings().SetValues({c.difficulty, 0});
    // Controller 1 makes the country a player's and 0 leaves it to the AI, which decides the set
    // of rows.
    State().SetController(country.GetCountryTag(), c.player ? 1 : 0);
    country.RecomputeModifiers();
    std::vector<std::string> expected = FIXED_SOURCES;
    // The difficulty row comes after all the fixed sources.
    if (c.row != nullptr)
      expected.push_back(c.row);
    EXPECT_EQ(Sources(country), expected) << c.difficulty << " " << c.player;
  }
  country.SetAtWar(true);
  country.RecomputeModifiers();
  // War takes the place of peace instead of being added beside it, so the slot moved by "peace"
  // must be back at zero.
  EXPECT_EQ(Sources(country)[2], "war");
  EXPECT_EQ(Slot(country, "coastal_fort_level"), CFixedPoint(1));
  EXPECT_EQ(Slot(country, "fort_level"), CFixedPoint());
}

TEST_F(CountryModifiersTest, EverySourceKindIsAddedInItsStepsOrder)
{
  const CPoliticsChoice* law = Choice(POLITICS_LAWS, 1, "free_press");
  const CPoliticsChoice* idea = Choice(POLITICS_IDEAS, 1, "warrior");
  const CPoliticsChoice* policy = Choice(POLITICS_POLICIES, 1, "open");
  CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  // Two categories are added so that the decay list checked at the end has entries besides the
  // null one.
  for (const char* key : {"infantry_folder", "armour_folder"})
    technologies.AddCategory(key, true);
  CTechnology& rifles = *technologies.AddTechnology("rifles");
  CModifier& riflesOne = *rifles.AddLevelModifier(1);
  CModifier& riflesThree = *rifles.AddLevelModifier(3);
  // The country is set to level 3, so the modifiers of levels 1 and 3 count and this one must not
  // show up. Level 2 has none and leaves no gap in the sources.
  rifles.AddLevelModifier(4); // beyond the level reached
  CFaction faction(CString("axis"));
  CMinisterType type;
  // The minister's type slows or speeds nothing but category 1, by a raw 250, which is expected
  // again at index 1 of the country's decay list.
  type.SetDecay(1, Fp(250));
  CMinister minister(77);
  minister.SetPersonality(1, &type);
  CDiplomaticOrganisation* organisation = nullptr;
  // There may be no organisation other than null ones. The pointer then stays null and the
  // expected list goes without that source.
  for (const auto& [id, entry] : State().GetDiplomaticOrganisations())
    if (!entry->IsNull())
      organisation = entry.get();
  m_Names = {{m_Government, "government"}, {law, "law"},
             {idea, "idea"},                {policy, "policy"},
             {&faction.GetFactionModifier(), "faction"},    {&type, "minister"},
             {&riflesOne, "rifles 1"},                      {&riflesThree, "rifles 3"},
             {&m_Provinces[2]->GetProvinceModifier(), "province 2"}};

  CCountry& country = Country(1);
  // The middle difficulty keeps a difficulty row out of the expected order.
  State().GetGamePlaySettings().SetValues({2, 0});
  country.SetFaction(&faction);
  country.SetMinister(1, minister);
  country.SetPoliticsChoice(POLITICS_LAWS, 1, *law);
  country.SetPoliticsChoice(POLITICS_IDEAS, 1, *idea);
  country.SetPoliticsChoice(POLITICS_POLICIES, 1, *policy);
  country.GetTechnologyStatus().SetLevel(rifles.GetIndex(), 3);
  country.GetControlledProvinceList().Append(2);
  // This call recomputes the total, so everything set above is already counted when no
  // organisation is found. Only the membership set below needs a recomputation of its own.
  country.AddTimedModifier(CString("plague"), -1, CFixedPoint());
  // The list is built in three parts because the organisation, if there is one, belongs between
  // the policy and the technologies. The government comes only after the technologies, although it
  // stands second for a bare country.
  std::vector<std::string> expected = {"base_values", "faction", "minister", "law", "idea", "policy"};
  if (organisation != nullptr)
  {
    m_Names[&organisation->GetModifier()] = "organisation";
    organisation->SetMember(country.GetCountryTag().GetIndex(), true);
    country.RecomputeModifiers();
    expected.push_back("organisation");
  }
  for (const char* name : {"rifles 1", "rifles 3", "government", "province 2", "peace", "war_exhaustion", "dissent",
                           "dissent_nonlinear", "national_unity", "neutrality", "doomsday_clock", "attrition_mod",
                           "plague"})
    expected.push_back(name);
  EXPECT_EQ(Sources(country), expected);
  // The null category and the two of the database.
  ASSERT_EQ(country.GetCategoryDecay().size(), 3u);
  EXPECT_EQ(country.GetCategoryDecay()[0], CFixedPoint());
  EXPECT_EQ(country.GetCategoryDecay()[1], Fp(250));
  EXPECT_EQ(country.GetCategoryDecay()[2], CFixedPoint());
  // The faction is a local object and the country outlives it until TearDown, so the pointer is
  // taken back first.
  country.SetFaction(nullptr);
}

TEST_F(CountryModifiersTest, ScaledCopiesFollowTheirFactors)
{
  struct SCase
  {
    const char* what;
    // The setters capture nothing, so they convert to plain function pointers; each receives the
    // country after it has been reset.
    void (*set)(CCountry&);
    const char* slot;
    CFixedPoint expected;
  };
  // Every static modifier in play moves its slot by 1, so the slot shows the factor itself.
  // National unity 70 gives 30, what is missing to 100. The clock gives 17 less its reading: 7 at
  // 10 and -3 at 20, so this factor may turn negative. Neutrality is divided by 100: 80 gives 0.8,
  // raw 800.
  const SCase cases[] = {
      {"war exhaustion", [](CCountry& c) { c.SetWarExhaustion(Fp(2500)); }, "attrition", Fp(2500)},
      {"dissent", [](CCountry& c) { c.SetDissent(Fp(40000)); }, "war_exhaustion", Fp(40000)},
      {"no dissent", [](CCountry& c) { c.SetDissent(CFixedPoint()); }, "max_war_exhaustion", CFixedPoint()},
      {"full dissent", [](CCountry& c) { c.SetDissent(CFixedPoint(100)); }, "max_war_exhaustion", CFixedPoint(100)},
      {"national unity", [](CCountry& c) { c.SetNationalUnity(CFixedPoint(70)); }, "ic", CFixedPoint(30)},
      {"clock at its start", [](CCountry&) { CDoomsdayClock::Set(10); }, "global_crude_oil", CFixedPoint(7)},
      {"clock past 17", [](CCountry&) { CDoomsdayClock::Set(20); }, "global_crude_oil", CFixedPoint(-3)},
      {"neutrality", [](CCountry& c) { c.SetNeutrality(CFixedPoint(80)); }, "local_crude_oil", Fp(800)},
      {"neutrality below the threat",
       [](CCountry& c)
       {
         // A threat of 60 exceeds the neutrality of 50, and the factor stops at zero instead of
         // becoming -0.1.
         c.SetNeutrality(CFixedPoint(50));
         const CCountryTag threat = CCountryDataBase::GetInstance()->GetCountry(2)->GetCountryTag();
         c.SetHighestThreat(threat);
         c.GetRelation(threat).SetThreat(CFixedPoint(60));
       },
       "local_crude_oil", CFixedPoint()},
      {"neutrality less the threat",
       [](CCountry& c)
       {
         c.SetNeutrality(CFixedPoint(50));
         const CCountryTag threat = CCountryDataBase::GetInstance()->GetCountry(2)->GetCountryTag();
         // The threat is read from the relation with the country set here, so both the tag and the
         // relation's threat have to be set.
         c.SetHighestThreat(threat);
         // Neutrality 50 less threat 20.050 leaves 29.950; a hundredth of that is 0.2995, which is
         // cut to raw 299 and not rounded to 300.
         c.GetRelation(threat).SetThreat(Fp(20050));
       },
       "local_crude_oil", Fp(299)},
  };
  for (const SCase& c : cases)
  {
    CCountry& country = Country(1);
    // One country serves all the cases, so what the previous case set must be cleared. The clock
    // is shared by the whole program and needs its own reset.
    country.Reset();
    country.SetGovernment(*m_Government);
    CDoomsdayClock::Reset();
    c.set(country);
    country.RecomputeModifiers();
    EXPECT_EQ(Slot(country, c.slot), c.expected) << c.what;
  }
}

TEST_F(CountryModifiersTest, NonlinearDissentRunsFromZeroToAHundredAndBadDefinesGiveZeroWithOneLine)
{
  const CFixedPoint value = GetDefines()->GetCountry(DEFINE_COUNTRY_DISSENT_NONLINEAR_VALUE);
  const CFixedPoint offset = GetDefines()->GetCountry(DEFINE_COUNTRY_DISSENT_NONLINEAR_OFFSET);
  // The expected results below hold only for these two defines, so the test stops here if the
  // sample data has others.
  ASSERT_EQ(value, Fp(250));
  ASSERT_EQ(offset, CFixedPoint(5));
  struct SCase
  {
    CFixedPoint dissent;
    CFixedPoint expected;
  };
  // 50: 2.5 + 96^0.5 - 1.
  const SCase cases[] = {{CFixedPoint(), CFixedPoint()}, {CFixedPoint(100), CFixedPoint(100)}, {CFixedPoint(50), Fp(11298)}};
  RecordingLog log({LOG_ERROR});
  for (const SCase& c : cases)
    EXPECT_EQ(CCountry::CalcNonlinearDissentFactor(c.dissent, value, offset), c.expected) << c.dissent.GetRaw();
  EXPECT_TRUE(log.Lines().empty());

  struct SBadCase
  {
    CFixedPoint value;
    CFixedPoint offset;
  };
  // An offset of 0 cannot be divided by. With value 1 and offset 0.5 the linear part alone would
  // be 200 at full dissent, leaving a base of 101 - 200 = -99 for the power.
  for (const SBadCase& bad : {SBadCase{value, CFixedPoint()}, SBadCase{CFixedPoint(1), Fp(500)}})
  {
    log.Clear();
    // Three calls with the same bad pair must leave one line between them. The second pair still
    // gets its own line, so the limit is not one for the whole run.
    for (int repeat = 0; repeat < 3; ++repeat)
      EXPECT_EQ(CCountry::CalcNonlinearDissentFactor(CFixedPoint(100), bad.value, bad.offset), CFixedPoint());
    ASSERT_EQ(log.TrimmedTexts().size(), 1u) << bad.offset.GetRaw();
    EXPECT_NE(log.TrimmedTexts()[0].find("DISSENT_NONLINEAR_OFFSET " + std::string(bad.offset.ToScriptText().GetBuffer())),
              std::string::npos)
        << log.TrimmedTexts()[0];
  }
}

TEST_F(CountryModifiersTest, TimedModifiersLastUntilTheFirstRecomputationAfterTheirEnd)
{
  CCountry& country = Country(1);
  country.AddTimedModifier(CString("plague"), -1, CFixedPoint());
  // A duration of 0 ends at the current hour. An entry is dropped only once the date is past its
  // end, so this one is still there after the recomputation that adding it brings.
  country.AddTimedModifier(CString("plague"), 0, CFixedPoint());
  ASSERT_EQ(country.GetTimedModifiers().size(), 2u) << "a timed modifier ending now survives its own recomputation";
  // Two entries of the same static modifier add up, 1 + 1.
  EXPECT_EQ(Slot(country, "global_energy"), CFixedPoint(2));
  // An entry without an end is marked by a date in year 1 instead of one counted from today.
  EXPECT_EQ(country.GetTimedModifiers()[0]->GetDate().GetYear(), 1);

  CTorDate later = State().GetCurrentDate();
  // One hour past the end is the smallest step that makes the entry due.
  later.SetHours(later.GetHours() + 1);
  State().SetCurrentDate(later);
  country.RecomputeModifiers();
  ASSERT_EQ(country.GetTimedModifiers().size(), 1u) << "gone at the first recomputation after the hour";
  EXPECT_EQ(Slot(country, "global_energy"), CFixedPoint(1));

  later.AddDays(365 * 30);
  State().SetCurrentDate(later);
  country.RecomputeModifiers();
  EXPECT_EQ(country.GetTimedModifiers().size(), 1u) << "a negative duration never ends";
}

TEST_F(CountryModifiersTest, MobilisingAddsTheBonusForItsDaysAndEndingKeepsItUntilTheNextRecomputation)
{
  CCountry& country = Country(1);
  country.Mobilize(false);
  EXPECT_TRUE(country.GetTimedModifiers().empty()) << "ending what never started does nothing";
  country.Mobilize(true);
  // The second call must neither add another bonus nor count it twice.
  country.Mobilize(true);
  ASSERT_EQ(country.GetTimedModifiers().size(), 1u);
  EXPECT_TRUE(country.IsMobilized());
  CTorDate end = State().GetCurrentDate();
  // The bonus is expected to last 30 days from the current date, the hour kept.
  end.AddDays(30);
  EXPECT_EQ(country.GetTimedModifiers()[0]->GetDate(), end);
  EXPECT_EQ(country.GetTimedModifiers()[0]->GetModifier(), Static("initial_mobilization"));
  // The static table gives this modifier 0.5, raw 500.
  EXPECT_EQ(Slot(country, "global_manpower"), Fp(500));

  country.Mobilize(false);
  EXPECT_FALSE(country.IsMobilized());
  EXPECT_TRUE(country.GetTimedModifiers().empty());
  EXPECT_EQ(Slot(country, "global_manpower"), Fp(500)) << "the values stay until the next recomputation";
  country.RecomputeModifiers();
  EXPECT_EQ(Slot(country, "global_manpower"), CFixedPoint());
}

TEST_F(CountryModifiersTest, ARemovedFlexibleModifierKeepsItsValueButLeavesTheSources)
{
  CCountry& country = Country(1);
  // This name is not in STATIC_TABLE. The timed entry is flexible and brings a modifier of its own
  // that carries the value 1.5.
  country.AddTimedModifier(CString("steel_factory_modifier"), 5, Fp(1500));
  ASSERT_EQ(country.GetTimedModifiers().size(), 1u);
  // The pointer is fetched before the removal and afterwards is not used again, since the modifier
  // may go with its entry.
  const CStaticModifier* own = country.GetTimedModifiers()[0]->GetModifier();
  ASSERT_TRUE(country.GetTimedModifiers()[0]->IsFlexible());
  EXPECT_EQ(Sources(country).back(), "steel_factory_modifier");
  EXPECT_EQ(country.GetGlobalModifier().GetValue(CString("steel_factory_modifier")), Fp(1500));

  country.RemoveTimedModifier(own);
  EXPECT_TRUE(country.GetTimedModifiers().empty());
  // Removal takes the source out at once but does not recompute, so the 1.5 stays in the total
  // until the call at the end of this test.
  EXPECT_EQ(country.GetGlobalModifier().GetValue(CString("steel_factory_modifier")), Fp(1500));
  // Every source left is alive: walking them reads no freed memory.
  for (const CModifier* source : country.GetGlobalModifier().GetContributors())
    EXPECT_NE(source->GetSlotCount(), -1);
  // Timed modifiers come after the fixed sources, so with the only one gone the last fixed source
  // is at the end again.
  EXPECT_EQ(Sources(country).back(), "attrition_mod");
  country.RecomputeModifiers();
  EXPECT_EQ(country.GetGlobalModifier().GetValue(CString("steel_factory_modifier")), CFixedPoint());
}

TEST_F(CountryModifiersTest, APuppetCountsItsOverlordsFactionModifierOnce)
{
  CFaction faction(CString("axis"));
  // The faction exerts the static modifier its definition names.
  faction.ReadFile(*MakeReader("influence = axis_bonus"));
  ASSERT_EQ(faction.GetModifier(), Static("axis_bonus"));
  CCountry& overlord = Country(2);
  CCountry& puppet = Country(1);
  overlord.SetFaction(&faction);
  // The puppet has no faction of its own; the tag leads to the overlord and the flag on the next
  // line marks the dependence.
  puppet.SetOverlord(overlord.GetCountryTag());
  puppet.SetPuppet(true);
  puppet.RecomputeModifiers();
  EXPECT_EQ(Slot(puppet, "local_energy"), CFixedPoint(1));
  puppet.AddTimedModifier(CString("axis_bonus"), 10, CFixedPoint());
  // Counting both the overlord's faction and the timed entry would give 2.
  EXPECT_EQ(Slot(puppet, "local_energy"), CFixedPoint(1)) << "only the timed one counts";
  puppet.SetFaction(&faction);
  puppet.RecomputeModifiers();
  // The timed entry has 10 days to run and is still active, so a total of 1 shows that axis_bonus
  // is not counted a second time.
  EXPECT_EQ(Slot(puppet, "local_energy"), CFixedPoint(1)) << "a member of a faction takes its own";
  // Both countries outlive the local faction, so both let go of it before it is destroyed.
  puppet.SetFaction(nullptr);
  overlord.SetFaction(nullptr);
}

TEST_F(CountryModifiersTest, EmptySlotsFromTheSecondGroupOnTakeTheFirstChoiceWhoseConditionHolds)
{
  const CPoliticsGroup* first = GetPoliticsGroup(POLITICS_LAWS, 0);
  const CPoliticsGroup* press = GetPoliticsGroup(POLITICS_LAWS, 1);
  const CPoliticsGroup* army = GetPoliticsGroup(POLITICS_LAWS, 2);
  const CPoliticsChoice* free = press->FindChoice(CString("free_press"));
  const CPoliticsChoice* volunteers = army->FindChoice(CString("volunteers"));
  const CPoliticsChoice* conscripts = army->FindChoice(CString("conscripts"));
  const CPoliticsChoice* warrior = Choice(POLITICS_IDEAS, 1, "warrior");
  const CPoliticsChoice* open = Choice(POLITICS_POLICIES, 1, "open");
  m_Names = {{free, "free_press"}, {conscripts, "conscripts"}, {warrior, "warrior"}, {open, "open"}};

  CCountry& country = Country(1);
  // One slot is filled in advance with the second choice of its group, so that an overwrite with
  // the first choice, volunteers, would be noticed.
  country.SetPoliticsChoice(POLITICS_LAWS, army->GetIndex(), *conscripts);
  country.FillEmptyPolicySlots();
  EXPECT_FALSE(country.GetLawFromIndex(first->GetIndex()).IsValid()) << "the null group is never filled";
  // The first press law, state_press, is barred by its condition, so the slot goes to the next
  // one.
  EXPECT_EQ(&country.GetLawFromIndex(press->GetIndex()), free);
  EXPECT_EQ(&country.GetLawFromIndex(army->GetIndex()), conscripts) << "a filled slot keeps its choice";
  EXPECT_NE(&country.GetLawFromIndex(army->GetIndex()), volunteers);
  EXPECT_EQ(&country.GetNIdeaFromIndex(1), warrior);
  EXPECT_EQ(&country.GetPolicyFromIndex(1), open);
  const std::vector<std::string> sources = Sources(country);
  // Index 0 is base_values, and the four filled slots follow as laws, ideas and policies. They
  // appear without a call to RecomputeModifiers, so filling the slots has recomputed the total.
  EXPECT_EQ(std::vector<std::string>(sources.begin() + 1, sources.begin() + 5),
            (std::vector<std::string>{"free_press", "conscripts", "warrior", "open"}))
      << "recomputed";

  // The country at index 0 gets no choices, even where one would be allowed.
  CCountry& none = Country(0);
  none.FillEmptyPolicySlots();
  EXPECT_FALSE(none.GetLawFromIndex(press->GetIndex()).IsValid());
}

TEST_F(CountryModifiersTest, TimedModifiersRoundTripInTheCountryBlockAndUnknownOnesAreDropped)
{
  for (const bool binary : {false, true})
  {
    CCountry& country = Country(1);
    country.Reset();
    country.SetGovernment(*m_Government);
    // Three kinds of entry are written: one without end, one with an end and a flexible one with a
    // value. Counted from 1938.6.1.12 the ends are 1938.6.13.12 and 1938.6.4.12, while the endless
    // one keeps month, day and hour but has year 1.
    country.AddTimedModifier(CString("plague"), -1, CFixedPoint());
    country.AddTimedModifier(CString("initial_mobilization"), 12, CFixedPoint());
    country.AddTimedModifier(CString("steel_factory_modifier"), 3, Fp(-750));
    const std::string written = Block(country, binary);
    if (!binary)
    {
      // Line breaks become semicolons and indentation is dropped, so the expected rows can be
      // written as one string.
      std::string text;
      for (const char c : written)
        if (c == '\n')
          text += ';';
        else if (c != '\r' && c != '\t')
          text += c;
      // After the ruling ideology, before the manpower.
      const std::string rows = "\";modifier=;{;modifier=\"plague\";date=\"1.6.1.12\";};modifier=;{;"
                               "modifier=\"initial_mobilization\";date=\"1938.6.13.12\";};flexible_timed=;{;"
                               "name=\"steel_factory_modifier\";modifier=\"steel_factory_modifier\";value=-0.750;"
                               "date=\"1938.6.4.12\";};manpower=";
      const size_t at = text.find(rows);
      ASSERT_NE(at, std::string::npos) << text;
      // The expected rows begin with the closing quote of the line before them. The start of that
      // line, just after the previous semicolon, must be where "ideology=" stands.
      EXPECT_EQ(text.rfind("ideology=", at), text.rfind(";", at - 1) + 1) << text;
    }

    CCountry& other = Country(2);
    other.Reset();
    other.SetGovernment(*m_Government);
    // A saved country has had its definition read, and the culture with it.
    other.ReadFile(*MakeReader("graphical_culture = Generic"));
    // The log is recorded only from here on, so the check covers the reading of the saved block
    // and not the culture read before it.
    RecordingLog log({LOG_ERROR});
    other.ReadFile(*MakeReader(written, binary, "save.eug"));
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << binary;
    ASSERT_EQ(other.GetTimedModifiers().size(), 3u) << binary;
    EXPECT_EQ(other.GetTimedModifiers()[0]->GetModifier(), Static("plague"));
    EXPECT_TRUE(other.GetTimedModifiers()[2]->IsFlexible());
    // Writing the second country must give the same bytes, which compares the whole block and not
    // just the timed entries.
    EXPECT_EQ(Block(other, binary), written) << binary;
    other.RecomputeModifiers();
    EXPECT_EQ(other.GetGlobalModifier().GetValue(CString("steel_factory_modifier")), Fp(-750));
  }
  CCountry& reader = Country(3);
  // "fever" is no static modifier and the flexible entry names none, so both are dropped. The
  // valid entry after them must still be read.
  reader.ReadFile(*MakeReader("modifier = { modifier = \"fever\" date = \"1940.1.1.0\" }\n"
                              "flexible_timed = { value = 1.0 date = \"1940.1.1.0\" }\n"
                              "modifier = { modifier = \"plague\" date = \"1940.1.1.0\" }\n"));
  ASSERT_EQ(reader.GetTimedModifiers().size(), 1u) << "an entry without its modifier is dropped";
  EXPECT_EQ(reader.GetTimedModifiers()[0]->GetModifier(), Static("plague"));
}

TEST_F(CountryModifiersTest, TraceLinesAreWrittenOnlyWhileTheDebugLogIsOn)
{
  RecordingLog log({LOG_VAK_DEBUG});
  Country(1).RecomputeModifiers();
  EXPECT_TRUE(log.Lines().empty());
  // The setting lasts as long as this object, so the log is off again after the test.
  const ScopedLogSettings debug("debug_log = yes");
  Country(1).RecomputeModifiers();
  const std::vector<std::string> lines = log.TrimmedTexts();
  // Twenty numbered lines and the closing one make 21, with number 20 at index 19.
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines.front(), "BREAKING 1");
  EXPECT_EQ(lines[19], "BREAKING 20");
  EXPECT_EQ(lines.back(), "BREAKING END");
}
