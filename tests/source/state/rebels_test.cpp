// Rebels in a headless game of the sample world (1936: WMA holds 1 and 2, LKL 3 to 5, EGT 6 to 8, DUN 9): the
// types the rebels file gives, a revolt the daily draw starts and its spreading, the armies raised and their
// march, and a nation freed once its provinces were held long enough.
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "politics/revoltmanager.h"

#include "country/country.h"
#include "effect/diplomaticeffects.h"
#include "diplomacy/war.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "support/logsettings.h"
#include "support/recordingeffect.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The three types differ in what the tests need: loyalists are the ones with a spawn chance, so a
// draw picks them; nationalists free a nation after a delay of 3 months; partisans hand their army
// to an occupier. Neither of the last two has a chance of its own.
const char* const TYPES = "loyalists = {\n"
                          "  unit = infantry_brigade\n"
                          "  ideology = neutral\n"
                          "  spawn_chance = { days = 1 }\n"
                          "  movement_evaluation = { days = 1 }\n"
                          "}\n"
                          "nationalists = { unit = infantry_brigade independence = yes defect_delay = 3 }\n"
                          "partisans = { unit = infantry_brigade auto_convert = yes }\n";

std::string ReadData(const char* path)
{
  // Read in binary mode, so the bytes arrive unchanged. A file that cannot be opened gives an
  // empty string and no failure here.
  std::ifstream in(std::string(KESTREL_DATA_DIR) + "/" + path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RebelsTest : public HeadlessTest
{
protected:
  CCurrentGameState& StartWith(const char* types)
  {
    // Both files have to be in place before Start() reads the game's data. The extra modifier is
    // appended to the regular ones, so the game still finds those it needs.
    Put("common/rebel_types.txt", types);
    // A modifier that makes a province revolt on every draw.
    Put("common/static_modifiers.txt", ReadData("common/static_modifiers.txt") + "\nuprising = { local_revolt_risk = 100 }\n");
    CCurrentGameState& state = Start().GetGameState();
    // A running game makes its daily revolt draws. Tests that want rebels in chosen places alone
    // turn this off again after the start.
    state.SetGameRunning(true);
    return state;
  }

  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CProvince& Province(int32_t id) { return *CCurrentGameState::GetInstance()->GetProvince(id); }
  static CRebelType* Type(const char* key) { return CRebelTypeDataBase::GetInstance()->GetRebelType(CString(key)); }
  static std::vector<CUnit*> Armies(const CRebelFaction& faction)
  {
    // The result is a copy, so a caller may delete the armies while walking it without changing
    // the list underneath the loop.
    std::vector<CUnit*> armies;
    for (CUnit* army : faction.GetUnits())
      armies.push_back(army);
    return armies;
  }
  static bool Logged(const RecordingLog& log, const std::string& start)
  {
    // Despite the parameter's name the text may stand anywhere in a line, not just at its start.
    for (const std::string& text : log.TrimmedTexts())
      if (text.find(start) != std::string::npos)
        return true;
    return false;
  }
};

TEST_F(RebelsTest, ATypeReadsItsFlagsAndAnUnknownUnitOrIdeologyIsOneErrorLineNamingFileAndLine)
{
  // The game is started for its units, defines and ideologies; the types it loaded are then
  // replaced by the test's own texts.
  StartWith(TYPES);
  struct SCase
  {
    const char* block;
    bool areaWide;
    bool independence;
    bool defection;
    bool resilient;
  } cases[] = {
      {"", true, false, false, false},
      {"area = nation independence = none defection = none resilient = no", false, false, false, false},
      {"area = all independence = 5 defection = yes resilient = yes", true, true, true, true},
      {"area = anything independence = yes defection = whatever", true, true, true, false},
  };
  // The flags do not read their values alike. Area is wide unless it says nation, so even
  // "anything" counts as wide. Independence and defection are on for a value other than none, so 5
  // and "whatever" turn them on. Resilient is on in the case with yes and off when it is no or
  // left out.
  for (const SCase& test : cases)
  {
    // The database holds just the type "t" after this, so each case is read on its own and takes
    // nothing from the one before.
    CRebelTypeDataBase::GetInstance()->Load(*MakeReader(std::string("t = { ") + test.block + " }\n", false, "rebel_types.txt"));
    const CRebelType& type = *Type("t");
    EXPECT_EQ(type.IsAreaWide(), test.areaWide) << test.block;
    EXPECT_EQ(type.HasIndependence(), test.independence) << test.block;
    EXPECT_EQ(type.HasDefection(), test.defection) << test.block;
    EXPECT_EQ(type.IsResilient(), test.resilient) << test.block;
    // The sample world's YEARS_UNTIL_BROKEN of 3 gives 36 months.
    EXPECT_EQ(type.GetDefectDelay(), 36) << test.block;
    EXPECT_FALSE(type.GetUnitType()->IsValid()) << "the null type without \"unit\"";
  }

  RecordingLog log({LOG_ERROR, LOG_SETUP});
  CRebelTypeDataBase::GetInstance()->Load(*MakeReader("a = { unit = infantry_brigade }\n"
                                                      "b = {\n  unit = no_such_unit\n  ideology = no_such_ideology\n}\n"
                                                      "a = { defect_delay = 7 }\n",
                                                      false, "rebel_types.txt"));
  std::vector<std::string> errors;
  for (const std::string& text : log.TrimmedTexts(LOG_ERROR))
    errors.push_back(text);
  // Two unknown names give two lines in the order of the text, so a bad unit does not keep the
  // ideology after it from being read.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("no_such_unit"), std::string::npos);
  EXPECT_NE(errors[0].find("rebel_types.txt line: 3"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("no_such_ideology"), std::string::npos);
  EXPECT_NE(errors[1].find("rebel_types.txt line: 4"), std::string::npos) << errors[1];
  EXPECT_FALSE(Type("b")->GetUnitType()->IsValid()) << "the default stays";
  EXPECT_EQ(Type("b")->GetIdeology(), CNullIdeology::GetInstance());
  EXPECT_EQ(Type("a")->GetDefectDelay(), 7) << "a repeated key is found as the later type";
  // Both types with the key "a" stay in the database under numbers 0 and 2. The later one hides
  // the earlier from a search by key but does not replace it.
  EXPECT_EQ(log.TrimmedTexts(LOG_SETUP), (std::vector<std::string>{"Rebel Type #0 tag = a", "Rebel Type #1 tag = b",
                                                                   "Rebel Type #2 tag = a"}));
}

TEST_F(RebelsTest, TheNationToFreeIsTheBestScoredNationWithoutLand)
{
  CCurrentGameState& state = StartWith(TYPES);
  // DUN loses Dunmere (9), its capital and core; EGT takes it.
  const CTorDate now = state.GetCurrentDate();
  // Owner and controller are changed by separate calls, and both are needed: without the second,
  // DUN would still hold the province it no longer owns.
  Province(9).ChangeOwner(Tag("EGT"), now, false, false);
  Province(9).ChangeController(Tag("EGT"), now, true, true, false);
  // The precondition of the search: a nation that still owned a province would not be one to free.
  ASSERT_EQ(Tag("DUN").GetCountry()->GetNumberOfOwnedProvinces(), 0);
  const CRebelType& nationalists = *Type("nationalists");
  EXPECT_EQ(nationalists.FindIndependenceTag(&Province(9)), Tag("DUN"));
  EXPECT_TRUE(Type("loyalists")->FindIndependenceTag(&Province(9)).IsNull()) << "a type without independence";
  EXPECT_TRUE(nationalists.FindIndependenceTag(&Province(1)).IsNull()) << "no landless nation near Westmark";
  EXPECT_TRUE(nationalists.FindIndependenceTag(nullptr).IsNull());
  // Every core nation of Eastgate exists: the independence type is never chosen there, the loyalists are.
  EXPECT_EQ(CRebelTypeDataBase::GetInstance()->SelectRebelType(Province(6)), Type("loyalists"));
}

TEST_F(RebelsTest, ADrawThatSucceedsRaisesTheTypesArmyOfThreeAndTheRevoltSpreadsToASameTypeNeighbour)
{
  CCurrentGameState& state = StartWith(TYPES);
  CProvince& westmark = Province(1);
  // The spreading expected below goes from one of these provinces to the other, so the test means
  // nothing unless they are adjacent.
  ASSERT_TRUE(westmark.GetTemplate()->IsAdjacentTo(2));
  // Chance is risk times 20: the modifier's risk of 100 gives 2000, above any draw modulo 40, and
  // Highmoor's 0.85 gives the 17 in the expected log.
  westmark.AddTimedModifier(CString("uprising"), 30);
  const ScopedLogSettings settings("revolt_log = yes");
  RecordingLog log({LOG_REVOLT_RANDOM});

  // Westmark's draw always succeeds; Highmoor's (risk 0.85, chance 17 against the draw modulo 40 for a country
  // no player controls) succeeds on this seed, and its revolt spreads back to Westmark, at risk 100.
  CRevoltManager::GetInstance()->DailyUpdate(*Tag("WMA").GetCountry());
  const std::vector<std::string> lines = log.TrimmedTexts();
  const std::vector<std::string> expected = {
      "CRevoltManager::DailyUpdate WMA",
      "DoRevoltCheck Provinces: WMA 2 0",
      "CRevoltManager::DoRevoltCheck loop WMA 1",
      "WMA 1 rebel created, chance 2000",
      "CRevoltManager::CreateRevolt Westmark loyalists",
      "CRevoltManager::CreateRevolt new faction",
      "CRevoltManager::DoRevoltCheck loop WMA 2",
      "WMA 2 rebel created, chance 17",
      "CRevoltManager::CreateRevolt Highmoor loyalists",
      "CRevoltManager::CreateRevolt existing faction loyalists_name",
      "CRevoltManager::CreateRevolt Westmark loyalists",
      "CRevoltManager::CreateRevolt existing faction loyalists_name",
  };
  size_t at = 0;
  // The expected texts are matched as a subsequence. The index moves on only when a line holds the
  // text it waits for, so other lines may stand in between, but the order must hold. If one is
  // missing, the index stops there and the failure names it.
  for (const std::string& line : lines)
    if (at < expected.size() && line.find(expected[at]) != std::string::npos)
      ++at;
  EXPECT_EQ(at, expected.size()) << "missing \"" << (at < expected.size() ? expected[at] : "") << "\" in "
                                 << ::testing::PrintToString(lines);

  // Highmoor's revolt and its spread joined the faction that Westmark's draw had made, so three
  // risings leave one faction.
  ASSERT_EQ(state.GetRebelFactions().GetSize(), 1) << "one faction of the type in WMA";
  CRebelFaction& faction = *state.GetRebelFactions().GetHeadData();
  EXPECT_EQ(faction.GetType(), Type("loyalists"));
  EXPECT_EQ(faction.GetCountry(), Tag("WMA"));
  EXPECT_EQ(faction.GetName(), CString("loyalists_name"));
  const std::vector<CUnit*> armies = Armies(faction);
  ASSERT_EQ(armies.size(), 3u);
  const char* suffixes[] = {"ST", "ND", "RD"};
  // The armies stand in the order they were raised: Westmark's own draw, Highmoor's draw, and
  // Westmark again when Highmoor's revolt spread back.
  const CProvince* places[] = {&westmark, &Province(2), &westmark};
  for (size_t i = 0; i < armies.size(); ++i)
  {
    const CUnit& army = *armies[i];
    EXPECT_EQ(army.GetOwner(), Tag("REB")) << i;
    EXPECT_EQ(army.GetLocation(), places[i]) << i;
    EXPECT_EQ(army.GetSubUnits().size(), 3u) << i;
    // The name is the number of the army in its faction, the localised ordinal suffix and the
    // type's army name; the first army thus starts with 1 and the text for ST.
    EXPECT_EQ(army.GetName(), CString(std::to_string(i + 1).c_str()) +
                                  GetText(TEXT_TAG, CString(suffixes[i])).ToString(GetDisplayGrammar()) +
                                  " loyalists_army");
    for (const std::unique_ptr<CSubUnit>& regiment : army.GetSubUnits())
      EXPECT_EQ(regiment->GetDefinition().GetKey(), CString("infantry_brigade"));
    EXPECT_EQ(army.GetId().GetType(), REBEL_FACTION_ID_TYPE) << "the rebels' counter numbers their armies";
  }
  // Westmark rose twice, by its own draw and by the spread, yet it stands in the list a single
  // time.
  const std::vector<int32_t>& visited = CRevoltManager::GetInstance()->GetVisited();
  EXPECT_EQ(std::count(visited.begin(), visited.end(), 1), 1) << "each province once per chain";
}

TEST_F(RebelsTest, TheArmyMarchesOnAnUndefendedProvinceTakesItAndLosesItWhenItsOwnerRetakesIt)
{
  CCurrentGameState& state = StartWith(TYPES);
  // No daily draws: the rebels rise in Westmark only, and Highmoor is emptied of its defenders.
  state.SetGameRunning(false);
  // The walk goes over a copy of the list, since the units leave the province as they are deleted.
  const CList<CUnit*> standing = Province(2).GetUnits();
  for (CUnit* unit : standing)
    state.DeleteUnit(unit, false, 0);
  CRebelFaction* faction = CRevoltManager::GetInstance()->CreateRevolt(&Province(1), Type("loyalists"), 3);
  ASSERT_NE(faction, nullptr);
  const ScopedLogSettings settings("revolt_log = yes");
  RecordingLog log({LOG_REVOLT_RANDOM});
  // The target is drawn at random and the march takes time, so days are played until the province
  // is taken, 20 at most. The loop ends on the first day the faction holds Highmoor, which keeps
  // later days from changing what is checked.
  for (int32_t day = 0; day < 20 && !faction->HasProvince(2); ++day)
    ASSERT_TRUE(m_Game->AdvanceDays(1));
  EXPECT_TRUE(Logged(log, "rebel unit target 2 random: ")) << ::testing::PrintToString(log.TrimmedTexts());
  EXPECT_TRUE(Logged(log, "rebel unit move 1"));
  ASSERT_TRUE(faction->HasProvince(2)) << "taken within 20 days";
  // The rebels' hold changes the controller and leaves the owner, which is what lets WMA take the
  // province back below.
  EXPECT_EQ(Province(2).GetController(), Tag("REB"));
  EXPECT_EQ(Province(2).GetOwner(), Tag("WMA"));

  // The owner beats the rebels there and takes it back: the faction forgets it and, left with nothing, ends
  // on its next daily step.
  for (CUnit* army : Armies(*faction))
    state.DeleteUnit(army, false, 0);
  Province(2).ChangeController(Tag("WMA"), state.GetCurrentDate(), true, true, false);
  EXPECT_FALSE(faction->HasProvince(2));
  // The faction is now without armies and provinces, but it is removed by its own daily step, so
  // one more day has to pass.
  ASSERT_TRUE(m_Game->AdvanceDays(1));
  // The text after the check is evaluated only on failure. The faction is then still in the list,
  // so reading it there is valid.
  EXPECT_TRUE(state.GetRebelFactions().IsEmpty()) << faction->GetArmyIds().GetSize() << " " << faction->GetProvinces().GetSize();
  EXPECT_EQ(Province(2).GetController(), Tag("WMA"));
}

TEST_F(RebelsTest, RaisingClampsTheCountAndAnAutoConvertTypeGivesTheArmyToTheOccupier)
{
  CCurrentGameState& state = StartWith(TYPES);
  CRebelFaction* faction = state.CreateRebelFaction(&Province(1), Type("loyalists"), 1, CString());
  ASSERT_NE(faction, nullptr);
  // Counts above 4 are cut to 4 and a negative count is raised to 1: 17 gives 4 regiments and -3
  // gives 1. A count of 0 is a case of its own, checked after the loop.
  const struct
  {
    int32_t count;
    size_t regiments;
  } counts[] = {{5, 4}, {17, 4}, {4, 4}, {1, 1}, {-3, 1}};
  for (const auto& test : counts)
  {
    // The call gives back the id of the new army, and the registry turns it into the unit. The
    // cast gives null for an id of nothing or of another kind of object, which the assertion
    // catches.
    const CID id = faction->SpawnRebels(&Province(1), test.count);
    const CUnit* army = dynamic_cast<CUnit*>(IdRegistry::Find(id));
    ASSERT_NE(army, nullptr) << test.count;
    EXPECT_EQ(army->GetSubUnits().size(), test.regiments) << test.count;
  }
  EXPECT_TRUE(faction->SpawnRebels(&Province(1), 0).IsNull()) << "nothing for a count of 0";

  // Westmark occupied by LKL: partisans rise for LKL, other rebels for the rebels.
  Province(1).ChangeController(Tag("LKL"), state.GetCurrentDate(), true, true, false);
  // Both factions are made in the same occupied province with the same size, so the type alone
  // decides whom the army belongs to. Creating a faction raises its first army at once.
  CRebelFaction* partisans = state.CreateRebelFaction(&Province(1), Type("partisans"), 2, CString());
  CRebelFaction* loyalists = state.CreateRebelFaction(&Province(1), Type("loyalists"), 2, CString());
  ASSERT_EQ(Armies(*partisans).size(), 1u);
  EXPECT_EQ(Armies(*partisans).front()->GetOwner(), Tag("LKL"));
  EXPECT_EQ(Armies(*loyalists).front()->GetOwner(), Tag("REB"));
}

TEST_F(RebelsTest, TheNationIsFreedOnTheMonthItsProvincesWereHeldForTheDefectDelayWithAWarOnTheOldController)
{
  CCurrentGameState& state = StartWith(TYPES);
  const CTorDate start = state.GetCurrentDate();
  Province(9).ChangeOwner(Tag("EGT"), start, false, false);
  Province(9).ChangeController(Tag("EGT"), start, true, true, false);
  // No defenders, so that the raised army takes Dunmere at once.
  const CList<CUnit*> standing = Province(9).GetUnits();
  for (CUnit* unit : standing)
    state.DeleteUnit(unit, false, 0);
  CRebelFaction* faction = state.CreateRebelFaction(&Province(9), Type("nationalists"), 2, CString());
  ASSERT_NE(faction, nullptr);
  ASSERT_EQ(faction->GetIndependenceTag(), Tag("DUN"));
  // Creating the faction already raised an army, which found no defenders, so the rebels hold the
  // province from the start date. The delay is counted from here.
  ASSERT_EQ(Province(9).GetController(), Tag("REB"));
  ASSERT_TRUE(faction->HasProvince(9));
  // The pointer is kept across the liberation: the same unit is handed to the new nation, not
  // deleted and raised anew.
  const CUnit* army = Armies(*faction).front();

  const struct
  {
    int32_t months;
    bool freed;
  } months[] = {{0, false}, {1, false}, {2, false}, {3, true}};
  for (const auto& test : months)
  {
    CTorDate date = start;
    // Each date is counted from the start and not from the date before, so the cases stand for 0,
    // 1, 2 and 3 months held. With a delay of 3 the first three leave EGT the owner and the last
    // frees the nation.
    date.AddMonths(test.months);
    state.SetCurrentDate(date);
    // The monthly step is called directly and no days are played, so the date is the one thing
    // that moves between the cases.
    faction->MonthlyUpdate();
    EXPECT_EQ(faction->IsFinished(), test.freed) << test.months;
    if (!test.freed)
      EXPECT_EQ(Province(9).GetOwner(), Tag("EGT")) << test.months;
  }
  EXPECT_EQ(Province(9).GetOwner(), Tag("DUN"));
  EXPECT_EQ(Province(9).GetController(), Tag("DUN"));
  EXPECT_EQ(army->GetOwner(), Tag("DUN")) << "the rebels' army serves the nation";
  EXPECT_TRUE(Tag("DUN").GetCountry()->GetUnits().Contains(const_cast<CUnit*>(army)));
  int32_t revolutionary = 0;
  for (const CWar* war : state.GetActiveWars())
    if (war->IsRevolutionary())
    {
      ++revolutionary;
      EXPECT_TRUE(war->GetAttackers().Contains(Tag("DUN")));
      EXPECT_TRUE(war->GetDefenders().Contains(Tag("EGT")));
    }
  EXPECT_EQ(revolutionary, 1) << "one war against the old controller";
}

TEST_F(RebelsTest, DemandsAreEnforcedOnlyWhereTheFactionIsActiveAndItAlwaysLeavesThatCountry)
{
  // The condition holds for EGT alone while the faction sits in WMA. This separates two questions:
  // whether the condition is met and whether the faction is active in the country.
  CCurrentGameState& state = StartWith("loyalists = { unit = infantry_brigade can_enforce_trigger = { tag = EGT } }\n");
  state.SetGameRunning(false);
  CRebelFaction* faction = CRevoltManager::GetInstance()->CreateRevolt(&Province(1), Type("loyalists"), 2);
  ASSERT_NE(faction, nullptr);
  ASSERT_EQ(Armies(*faction).size(), 1u);
  CEventScope elsewhere;
  elsewhere.country = Tag("EGT");
  // The condition is met in this scope, and still nothing happens, because the faction has no part
  // in EGT.
  faction->EnforceDemands(elsewhere);
  EXPECT_EQ(Armies(*faction).size(), 1u) << "not active in EGT";
  EXPECT_FALSE(faction->IsFinished());

  // WMA breaks: the rebels leave it although their condition does not hold there.
  Tag("WMA").GetCountry()->Surrender();
  EXPECT_TRUE(Armies(*faction).empty());
  EXPECT_TRUE(faction->IsFinished());
  // The faction is finished as soon as its country breaks but stays in the list until a day is
  // played.
  ASSERT_TRUE(m_Game->AdvanceDays(1));
  EXPECT_TRUE(state.GetRebelFactions().IsEmpty()) << "deleted after its daily step";
}

TEST_F(RebelsTest, AScriptReleasingTheRebelsFreesTheirNationNearTheirHomeWithoutAWar)
{
  CCurrentGameState& state = StartWith(TYPES);
  state.SetGameRunning(false);
  const CTorDate start = state.GetCurrentDate();
  Province(9).ChangeOwner(Tag("EGT"), start, false, false);
  Province(9).ChangeController(Tag("EGT"), start, true, true, false);
  CRebelFaction* faction = state.CreateRebelFaction(&Province(9), Type("nationalists"), 1, CString());
  ASSERT_NE(faction, nullptr);
  ASSERT_EQ(faction->GetIndependenceTag(), Tag("DUN"));
  // Counted before the release, so wars the scenario already had do not disturb the check at the
  // end.
  const int32_t wars = state.GetActiveWars().GetSize();
  CEventScope scope;
  scope.country = Tag("EGT");
  // The target below is the rebels' tag, which names no nation by itself; the faction in the scope
  // tells which nation it stands for.
  scope.rebelFaction = faction->GetId();
  CReleaseCountryEffect release;
  release.SetTarget(Tag("REB"));
  release.Execute(scope, 0);
  EXPECT_EQ(Province(9).GetOwner(), Tag("DUN")) << "EGT's province in the home area that may defect";
  EXPECT_TRUE(faction->IsFinished());
  EXPECT_EQ(state.GetActiveWars().GetSize(), wars) << "no revolutionary war from a script";
}
} // namespace

TEST_F(RebelsTest, EffectsRaiseRebelsOfATypeOrARevoltInTheScopesProvinceAndNoneWithoutOne)
{
  CCurrentGameState& state = StartWith(TYPES);
  state.SetGameRunning(false);
  const ScopedLogSettings settings("revolt_log = yes");
  RecordingLog log({LOG_REVOLT_RANDOM});
  CEventScope scope;
  scope.country = Tag("WMA");
  // The type's key serves as the effect's name and the number as the size. Run first without a
  // province, it must leave the faction list empty.
  ReadEffectBlock("loyalists = 2")->Execute(scope, 0);
  EXPECT_TRUE(state.GetRebelFactions().IsEmpty()) << "no province in the scope";
  scope.SetProvince(1);
  ReadEffectBlock("loyalists = 2")->Execute(scope, 0);
  ASSERT_EQ(state.GetRebelFactions().GetSize(), 1);
  EXPECT_EQ(state.GetRebelFactions().GetHeadData()->GetType(), Type("loyalists"));
  EXPECT_TRUE(Logged(log, "createrebels " + std::string(Province(1).GetName().GetCharPtr()) + " loyalists"));
  // Counts armies over the factions and not factions, because the second effect may add to the
  // faction that exists already.
  const auto armies = [&state]
  {
    int32_t count = 0;
    for (const CRebelFaction* faction : state.GetRebelFactions())
      count += faction->GetArmyIds().GetSize();
    return count;
  };
  const int32_t before = armies();
  scope.SetProvince(2);
  ReadEffectBlock("create_revolt = 1")->Execute(scope, 0);
  EXPECT_TRUE(Logged(log, "createrevolt " + std::string(Province(2).GetName().GetCharPtr())));
  EXPECT_GT(armies(), before) << "the province rose with rebels of its own type";
}
