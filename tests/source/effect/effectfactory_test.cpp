/*
 * Checks how the factory turns a script key into an effect: first by the keyword table, then by
 * looking the name up among the game's definitions, and last as a switch of scope. The fixture
 * swaps the definition finders for ones that know a few fixed names, so the outcome does not
 * depend on the sample's data. The tests compare the table itself, the order of the three steps,
 * the handling of statements that make nothing, and the calls a spy effect gets while it is read.
 * The last one reads every keyword in a single script.
 */
#include "effect/effectfactory.h"

#include "economy/building.h"
#include "effect/floweffects.h"
#include "effect/scopeeffects.h"
#include "log/logcategories.h"
#include "map/region.h"
#include "politics/governmentposition.h"
#include "politics/law.h"
#include "script/keywords.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordingeffect.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "unit/subunitdatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// The definition finders answer from names the test gives; the rebel types stay unwired.
class EffectFactoryTest : public ::testing::Test
{
protected:
  // Builds the world first and then replaces the finders. The old ones are kept in m_Saved,
  // because the finders are shared by the whole process and would otherwise leak into later tests.
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"AAA", "BBB"});
    for (int32_t id = 0; id <= 3; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    // The rebel kind is skipped and so has no entry in m_Saved, which means TearDown does not
    // touch it either.
    for (int32_t kind = 0; kind < DEFINITION_KIND_COUNT; ++kind)
      if (kind != DEFINITION_REBEL_TYPE)
        m_Saved[kind] = SetDefinitionFinder(static_cast<EDefinitionKind>(kind),
                                            [this, kind](const ScriptToken& key) -> const void*
                                            {
                                              // Regions are settled before the name table is
                                              // asked: only north is one, and m_Names needs no
                                              // entry for them.
                                              if (kind == DEFINITION_REGION)
                                                return key.GetString() == CString("north") ? &m_North : nullptr;
                                              // Asking m_Names for a kind it does not list creates
                                              // an empty set, so such a kind knows no name and
                                              // answers null.
                                              if (m_Names[kind].count(key.GetText()) == 0)
                                                return nullptr;
                                              // The built classes read what they are given.
                                              if (kind == DEFINITION_GOVERNMENT_POSITION)
                                                return &m_Position;
                                              // The result travels as an untyped pointer, so it
                                              // must be turned into the base class first. Without
                                              // the cast the address of the derived object would
                                              // be passed on, which need not be the address of its
                                              // base part.
                                              if (kind == DEFINITION_LAW_GROUP)
                                                return static_cast<const CPoliticsGroup*>(&m_PressLaw);
                                              if (kind == DEFINITION_BUILDING)
                                                return &m_Hall;
                                              // Hands out the first real sub-unit of the database,
                                              // whatever the name asked for. TearDown destroys
                                              // that database for this reason.
                                              if (kind == DEFINITION_SUB_UNIT)
                                                return GetSubUnitDataBase()->GetSubUnitByIndex(0);
                                              // A kind added to m_Names without a branch above
                                              // ends up here and gets the address of a region,
                                              // which will do only for a class that does not read
                                              // the object.
                                              return &m_North;
                                            });
  }
  void TearDown() override
  {
    // The test's finders hold a pointer to this fixture, so they are replaced before anything they
    // refer to goes away. Moving is enough, as m_Saved is not used again.
    for (auto& [kind, finder] : m_Saved)
      SetDefinitionFinder(static_cast<EDefinitionKind>(kind), std::move(finder));
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroySubUnitDataBase();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  static std::unique_ptr<CEffect> Read(const std::string& text) { return ReadEffectBlock(text); }
  // The class of each child: a pending one's name, else what the test knows it by.
  static std::vector<std::string> Classes(const CEffect& block)
  {
    std::vector<std::string> classes;
    // Only classes that matter to the order of the steps are named. Everything else counts as
    // other, so a test using this list proves that a child was made, not which ordinary class it
    // has.
    for (const CEffect* child : block.GetChildren())
    {
      if (const auto* pending = dynamic_cast<const CPendingEffect*>(child))
        classes.push_back(std::string("pending ") + pending->GetClassName());
      else if (dynamic_cast<const CRegionScopeEffect*>(child) != nullptr)
        classes.push_back("CRegionScopeEffect");
      else if (const auto* context = dynamic_cast<const CContextEffect*>(child))
        classes.push_back(std::string("CContextEffect ") + context->GetTarget().token.GetText());
      else
        classes.push_back("other");
    }
    return classes;
  }

  // Some names are given twice on purpose. Here money is also a keyword, dual is both a government
  // position and a building, and north is a sub-unit as well as a region, so the order of the
  // steps decides what becomes of them.
  std::map<int32_t, std::set<std::string>> m_Names = {
      {DEFINITION_GOVERNMENT_POSITION, {"dual", "money"}},
      {DEFINITION_BUILDING, {"dual", "money", "hall"}},
      {DEFINITION_SUB_UNIT, {"north", "tank"}},
      {DEFINITION_LAW_GROUP, {"press_law"}},
  };
  std::map<int32_t, DefinitionFinder> m_Saved;
  // The finders give out the addresses of these four objects, so they have to exist as long as the
  // finders are in place.
  CRegion m_North{CString("north")};
  CGovernmentPosition m_Position{CString("dual"), 1};
  CLawGroup m_PressLaw{CString("press_law"), 1};
  CBuilding m_Hall{CString("hall"), 1, false};
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

// Walks the whole keyword table and collects what it finds, then compares the collections at the
// end. Adding, removing or moving a keyword changes the expected counts and lists below.
TEST_F(EffectFactoryTest, TheTableHoldsEachKeywordOnceWithItsClassOrPending)
{
  const std::vector<SEffectKeyword>& keywords = GetEffectKeywords();
  ASSERT_EQ(keywords.size(), 143u);
  // A set drops repeated ids, so its size equals the table's only if no keyword is listed twice.
  std::set<int32_t> ids;
  std::vector<std::string> built;
  std::vector<std::string> none;
  std::map<char, int> forms;
  for (const SEffectKeyword& keyword : keywords)
  {
    ids.insert(keyword.keyword);
    // Each listed keyword must have a row. The assertion ends the test before a missing one is
    // used.
    const SEffectRow* row = FindEffectRow(keyword.keyword);
    ASSERT_NE(row, nullptr) << GetTokenName(keyword.keyword).GetCharPtr();
    // The letter K marks the keywords that take a block; all other letters take a single value.
    // The row's form has to agree with the letter.
    EXPECT_EQ(row->form == EEffectForm::BLOCK, keyword.valueForm == 'K');
    // A keyword without a class name is known but makes nothing, so its row has no create
    // function. Leaving the loop step here keeps these two out of the counts by letter, which add
    // up to 141 of the 143.
    if (keyword.className == nullptr)
    {
      EXPECT_FALSE(row->create);
      none.push_back(GetTokenName(keyword.keyword).GetCharPtr());
      continue;
    }
    ++forms[keyword.valueForm];
    // Creates the effect from an empty reader, just to see whether it is a pending one. The name
    // that goes into the list is the table's, so this does not prove that the object has the class
    // of that name.
    const std::unique_ptr<CEffect> made = row->create(*MakeReader(""));
    if (dynamic_cast<const CPendingEffect*>(made.get()) == nullptr)
      built.push_back(keyword.className);
  }
  EXPECT_EQ(ids.size(), keywords.size()) << "each keyword once";
  EXPECT_EQ(none, (std::vector<std::string>{"direction_pointer", "province_highlight"}));
  EXPECT_EQ(forms, (std::map<char, int>{{'N', 17}, {'I', 20}, {'B', 2}, {'W', 7}, {'F', 7}, {'T', 13}, {'D', 12},
                                        {'S', 18}, {'O', 19}, {'K', 26}}));
  // The names stand in the order of the table, so moving a row changes this list even if nothing
  // else does.
  EXPECT_EQ(built, (std::vector<std::string>{
                       "CManpowerEffect", "CRevoltRiskEffect", "CWarexhaustionEffect", "CChangeManpowerEffect",
                       "COrganisationEffect",
                       "CPopularityEffect", "CSplitTroopsEffect", "CDissentEffect", "CNeutralityEffect",
                       "COfficerPoolEffect", "CChangePrestigeEffect", "CCPublicSectorEffect", "CInfraChangeEffect", "CDestroyNukesEffect",
                       "CDestroyICBMEffect", "CDestroySLBMEffect", "CDestroyBombsEffect", "CCapitalEffect",
                       "CCountryEventEffect", "CProvinceEventEffect", "CCreateRevoltEffect", "CSuppliesPoolEffect",
                       "CMoneyPoolEffect", "COilPoolEffect", "CFuelPoolEffect", "CMetalPoolEffect",
                       "CEnergyPoolEffect", "CRareMaterialsPoolEffect", "CRemoveMinisterEffect", "CKillLeaderEffect",
                       "CRemoveFoWEffect", "CNationalUnityEffect", "CSetDoomsdayClockEffect",
                       "CChangeDoomsdayClockEffect", "CSetDefconEffect", "CSpyCardMinSkillEffect",
                       "CKillRandomLeadersEffect", "CFormGovernmentInExileAction", "CFixedAIStrategyEffect",
                       "CLoadOOBEffect", "CSuspendElectionEffect", "COutLawPartyEffect", "CRecallPartyEffect", "CJoinOrganisationEffect",
                       "CLeaveOrganisationEffect", "CRemoveTechnologyEffect", "CSetCountryFlagEffect",
                       "CClrCountryFlagEffect", "CSetProvinceFlagEffect", "CClrProvinceFlagEffect",
                       "CSetGlobalFlagEffect", "CClrGlobalFlagEffect", "CClrGlobalVariable", "CGuaranteeEffect",
                       "CGrantMilitaryAccessEffect", "CWarEffect", "CChangeControllerEffect",
                       "CStartNonAggressionEffect", "CCreateVassalEffect", "CEndWarEffect", "CLeaveAllianceEffect",
                       "CEndGuaranteeEffect", "CRevokeMilitaryAccessEffect", "CEndNonAggressionEffect",
                       "CCreateAllianceEffect", "CJoinWarEffect", "CCasusBelliEffect", "CSecedeProvinceEffect",
                       "CInheritEffect", "CReleaseEffect", "CReversedCasusBelliEffect", "CLimitedWarEffect",
                       "CEmbargoEffect", "CSurrenderInheritEffect", "CRecogniseEffect", "CLiberateEffect",
                       "CLimitedDefensiveWarEffect", "CLiberatePuppetEffect", "CSpyAssassinateHOGEffect",
                       "CSpyAssassinateHOSEffect", "CSpyRevealFogEffect", "CSpyStealBlueprintEffect",
                       "CSpyMakeDesertEffect", "CSpyShowNuclearEffect", "CSatelliteRevealFogEffect",
                       "CSatelliteGlobalViewEffect", "CDetectForeignSpyEffect", "CExposeForeignSpyEffect", "CConvienceSpyEffect", "CReduceFuelEffect",
                       "CReduceSupplyEffect", "CSpySabotageEquipmentEffect", "CSpySupportGuerrillaEffect",
                       "CSupportRandomPartyEffect", "CFoilSpyEffect", "CSpySabotageBuildingEffect", "CAddCoreEffect", "CRemCoreEffect",
                       "CGovernmentEffect", "CChangeTagEffect", "CFactionInfluenceEffect",
                       "CRemoveProvinceModifierEffect", "CRemoveCountryModifierEffect", "CReleaseVassalEffect",
                       "CRenameProvinceEffect", "CJoinFactionEffect", "CLeaveFactionEffect",
                       "CStopFactionInfluenceEffect", "CKillSpyEffect", "CTradeEmbargoEffect", "CStartElectionEffect",
                       "CInviteFactionEffect", "CArmsEmbargoEffect", "CCancelTradeEmbargoEffect",
                       "CCancelArmsEmbargoEffect", "CAddProvinceModifierEffect", "CAddCountryModifierEffect",
                       "CAnyNeighborProvinceEffect", "CAnyNeighborCountryEffect", "CRelationEffect",
                       "CAnyCountryEffect", "CRandomCountryEffect", "CRandomOwnedEffect",
                       "CRandomNeighborProvinceEffect", "CSetVariableEffect", "CChangeVariableEffect",
                       "CRandomListEffect", "CRandomEmptyNeighborProvinceEffect", "CRandomEffect", "CAnyOwnedEffect",
                       "CThreatEffect", "CAddAIStrategyEffect", "CTechnologyChangeEffect", "CStartVotingEffect",
                       "CPopulationChangeEffect", "CAnyNearbyProvinceEffect", "CBiasChangeEffect", "CSurvCountryEffect",
                       "CAnyOrgMemberEffect",
                       "CSetGlobalVariable", "CChangeGlobalVariable"}));
  const SEffectRow* clear = FindEffectRow(KEYWORD_CLR_GLOBAL_VAR);
  const std::unique_ptr<CEffect> made = clear->create(*MakeReader(""));
  EXPECT_NE(dynamic_cast<const CClrGlobalVariable*>(made.get()), nullptr) << "never a flag clear";
  // The key owner switches the scope and has no row of its own; the factory test below shows it
  // becoming a scope effect. Ids outside the table, negative or above the fixed tokens, give null
  // too.
  EXPECT_EQ(FindEffectRow(KEYWORD_OWNER), nullptr);
  EXPECT_EQ(FindEffectRow(-1), nullptr);
  EXPECT_EQ(FindEffectRow(TOKEN_FIRST_DYNAMIC + 3), nullptr);

  // The order of the lookups is part of the behaviour, because a name known to several of them
  // goes to the first. Here the region lookup stands before the one for sub-units.
  std::vector<std::string> lookups;
  for (const SEffectLookup& lookup : GetEffectLookups())
    lookups.push_back(lookup.className);
  EXPECT_EQ(lookups, (std::vector<std::string>{"CReplaceMinisterEffect", "CBuildingEffect", "CSpecialBuildingEffect",
                                               "CAllOrganisationPopularityEffect", "CTechnologyInvestmentEffect",
                                               "CCreateRebelsEffect", "CRegionScopeEffect", "CAddSubUnitEffect",
                                               "CLawChangeEffect", "CPolicyChangeEffect", "CNIdeaChangeEffect"}));
}

TEST_F(EffectFactoryTest, KeywordsComeFirstThenTheLookUpsInOrderThenTheScopeSwitch)
{
  RecordingLog log({LOG_ERROR});
  // One statement for each way through the factory. The key money stays a keyword although two
  // finders know it, and north becomes a region and not a sub-unit. BBB, 2 and owner are no
  // keywords and no definitions, so they end as switches of scope.
  const auto block = Read("money = 5\n"
                          "dual = 2\n"
                          "hall = 1\n"
                          "north = { }\n"
                          "tank = 3\n"
                          "press_law = open\n"
                          "BBB = { }\n"
                          "2 = { }\n"
                          "owner = { }\n"
                          "partisans = 4\n"
                          "conjure = { }\n");
  // Eleven statements give ten children. The value partisans = 4 makes none, while the block
  // conjure is kept as a switch although its name is reported.
  EXPECT_EQ(Classes(*block), (std::vector<std::string>{"other", "other", "other",
                                                       "CRegionScopeEffect", "other", "other",
                                                       "CContextEffect BBB", "CContextEffect 2", "CContextEffect owner",
                                                       "CContextEffect conjure"}));
  // The keyword wins over the finders: the child carries the id of money.
  EXPECT_EQ(block->GetChildren().GetHeadData()->GetKeyword(), KEYWORD_MONEY);
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{"Unknown effect-type 'partisans' in test.txt line: 10",
                                      "Unknown effect-type 'conjure' in test.txt line: 11"}))
      << "a rebel type is unknown until its finder is wired; a block whose key names no target is reported";
}

TEST_F(EffectFactoryTest, ValuesOfTheWrongFormAndKeysThatMakeNothingArePassedOverInPlace)
{
  std::vector<std::string> ran;
  // Replaces the class behind prestige by one that writes its name, amount and country to the
  // list, so the run shows which statements survived the reading.
  const ScopedEffectRow prestige(KEYWORD_PRESTIGE, EEffectForm::VALUE,
                                 [&ran](const ScriptReader&) -> std::unique_ptr<CEffect>
                                 { return std::make_unique<RecordingValueEffect>("prestige", &ran); });
  RecordingLog log({LOG_ERROR});
  // Mixes good statements with each kind that is passed over: two keywords that make nothing, an
  // unknown key, a value where a block is due and a block where a value is due. A reader that
  // skipped too much or too little would lose one of the three good ones or run the 9.
  const auto block = Read("direction_pointer = { 1 2 }\n"
                          "prestige = 1\n"
                          "province_highlight = 7\n"
                          "wish = 3\n"
                          "prestige = 2\n"
                          "set_variable = 4\n"
                          "prestige = { prestige = 9 }\n"
                          "prestige = 3\n");
  // Three errors for five passed-over statements: direction_pointer and province_highlight are
  // dropped without a word, whether they come with a block or a value.
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{"Unknown effect-type 'wish' in test.txt line: 4",
                                      "Effect-type 'set_variable' wants a block in test.txt line: 6",
                                      "Effect-type 'prestige' wants a value in test.txt line: 7"}));
  CEventScope scope;
  block->Execute(scope, 0);
  // The scope has no country, which is shown as three dashes. The order and the count prove that
  // reading went on right behind each dropped statement.
  EXPECT_EQ(ran, (std::vector<std::string>{"prestige 1 ---", "prestige 2 ---", "prestige 3 ---"}));
}

// Records the factory's calls in their order.
class RecordingSpyEffect : public CSpyEffect
{
public:
  // The list belongs to the test and must outlive the effects, which keep only the pointer.
  explicit RecordingSpyEffect(std::vector<std::string>* calls) : m_Calls(calls) {}
  void ReadValue(const ScriptToken& value) override
  {
    // The call is noted before it is passed to the base class, so anything the base calls in turn
    // would appear after it.
    m_Calls->push_back(std::string("value ") + value.GetText());
    CSpyEffect::ReadValue(value);
  }
  void SetUpSpy(const CString& keyText) override
  {
    m_Calls->push_back(std::string("setup ") + keyText.GetCharPtr());
    CSpyEffect::SetUpSpy(keyText);
  }
  // Notes the member and does not pass it on to the base class. The call for sabotage_building
  // comes after ReadValue has already taken the plain value, so nothing is skipped then; other
  // members and blocks are skipped here.
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    m_Calls->push_back(std::string("member ") + GetTokenName(key).GetCharPtr());
    if (reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK) || key != KEYWORD_SABOTAGE_BUILDING)
      reader.SkipValue();
  }

private:
  std::vector<std::string>* m_Calls;
};

TEST_F(EffectFactoryTest, SpyEffectsLearnTheirKeyAfterTheirValueOrBeforeTheirBlock)
{
  std::vector<std::string> calls;
  // One function serves all four keywords, so the differences in the recorded calls come from the
  // factory and not from the class.
  auto spy = [&calls](const ScriptReader&) -> std::unique_ptr<CEffect>
  { return std::make_unique<RecordingSpyEffect>(&calls); };
  const ScopedEffectRow reveal(KEYWORD_REVEAL_FOG, EEffectForm::VALUE, spy);
  const ScopedEffectRow foil(KEYWORD_FOIL_SPY, EEffectForm::VALUE, spy);
  const ScopedEffectRow sabotage(KEYWORD_SABOTAGE_BUILDING, EEffectForm::VALUE, spy);
  const ScopedEffectRow bribe(KEYWORD_BRIBE_DIPLOMAT, EEffectForm::BLOCK, spy);
  const auto block = Read("reveal_fog = 1 foil_spy = 2 sabotage_building = 3 bribe_diplomat = { value = 4 }");
  // With a value the key comes second: value 1, then setup. With a block it comes first, so that
  // the members are read by an effect that knows its key. The value of foil_spy is followed by no
  // setup at all, and sabotage_building is handed on once more as a member.
  EXPECT_EQ(calls, (std::vector<std::string>{"value 1", "setup reveal_fog", "value 2", "value 3",
                                             "setup sabotage_building", "member sabotage_building",
                                             "setup bribe_diplomat", "member value"}));
  // The effect keeps its key both as text, from SetUpSpy, and as the keyword it was read under.
  const auto* first = dynamic_cast<const CSpyEffect*>(block->GetChildren().GetHeadData());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetKeyText(), CString("reveal_fog"));
  EXPECT_EQ(first->GetKeyword(), KEYWORD_REVEAL_FOG);
}

TEST_F(EffectFactoryTest, EveryKeywordOfTheTableReadsWithoutAnUnknownLine)
{
  // Writes a statement for every keyword in the form its letter asks for, an empty block for K and
  // the number 1 for the rest, so that no line about a wrong form can appear.
  std::string script;
  for (const SEffectKeyword& keyword : GetEffectKeywords())
    script += std::string(GetTokenName(keyword.keyword).GetCharPtr()) +
              (keyword.valueForm == 'K' ? " = { }\n" : " = 1\n");
  RecordingLog log({LOG_ERROR});
  const auto block = Read(script);
  // The values that must name something: a tag change to "1" names no country and the two modifier removals no
  // modifier; each is reported as read.
  std::vector<std::string> others;
  // The expected reports are counted, and any other line goes into the list that must stay empty.
  // In this way a new error shows up with its full text.
  int32_t tagReports = 0;
  int32_t modifierReports = 0;
  for (const std::string& text : log.TrimmedTexts(LOG_ERROR))
    if (text.rfind("change_tag names no country: '1'", 0) == 0)
      ++tagReports;
    else if (text == "Unknown modifier-type '1'.")
      ++modifierReports;
    else
      others.push_back(text);
  EXPECT_EQ(others, std::vector<std::string>{});
  EXPECT_EQ(tagReports, 1);
  // One each for the removal from a province and from a country. The two that add a modifier get
  // an empty block, so they have no name to report.
  EXPECT_EQ(modifierReports, 2);
  // 143 keywords less the two that make nothing.
  EXPECT_EQ(block->GetChildren().GetSize(), 141);
  CEventScope scope;
  // Runs every effect with no country and province 0. There is no check after it: each of them has
  // to cope with an empty scope and with values that name nothing.
  block->Execute(scope, 0);
}
} // namespace
