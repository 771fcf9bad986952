/*
 * Queries the game's definition tables (countries, unit types, laws, policies, ideas, government
 * positions, ministers) through their script wrappers and checks what comes back for good, unknown
 * and out-of-range requests. Each fixture loads short texts into the global tables and destroys
 * them again, because the tables are singletons shared by the whole test program. In the politics
 * tables a null entry has index 0, so loaded entries start at 1 and each count is one higher than
 * the text suggests. An unknown name gives nil or a null entry, while an index outside the table
 * is a Lua error that names the wrapper.
 */
#include "wrappers_databases.h"

#include "bindingfixture.h"
#include "country/country.h"
#include "lua_ai.h"
#include "modifier/modifierdefinition.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/law.h"
#include "politics/minister.h"
#include "politics/ministertype.h"
#include "politics/nationalidea.h"
#include "politics/policy.h"
#include "politics/politicscondition.h"
#include "support/countingassertdialog.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/politicsgroups.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "trigger/politicsconditions.h"
#include "unit/subunitdefinition.h"

#include <luabind/class.hpp>
#include <luabind/function.hpp>

namespace
{
using namespace kestrel_lua;

// Calls the wrapper directly, without a Lua state, so the test has to make and destroy the country
// table itself.
TEST(DatabaseWrappersTest, GetTagGivesTheNullTagForLettersOfNoCountry)
{
  MakeCountryTable({"AAA", "BBB"});
  EXPECT_EQ(GetTag("BBB"), CCountryDataBase::GetInstance()->GetCountryByTag("BBB"));
  EXPECT_STREQ(GetTag("BBB").GetTag(), "BBB");
  // A prefix is no match either: "BB" does not find BBB.
  for (const char* letters : {"ZZZ", "", "BB"})
    EXPECT_STREQ(GetTag(letters).GetTag(), "---") << letters;
  ResetEveryCountryAndDestroyGameState();
  CCountryDataBase::DestroyInstance();
}

// Registers only the lookup functions and the accessors needed to read a key as plain Lua text,
// over a table loaded from two unit types.
class SubUnitDatabaseWrappersTest : public BindingTest
{
protected:
  void SetUp() override
  {
    BindingTest::SetUp();
    LoadUnitTypes({"infantry = { type = land } destroyer = { type = naval }"});
    using namespace luabind;
    module(m_State)[(class_<CSubUnitDefinition>("CSubUnitDefinition").def("GetKey", &CSubUnitDefinition::GetKey),
                     class_<CString>("CString").def("GetCharPtr", &CString::GetCharPtr),
                     namespace_("CSubUnitDataBase")[(def("GetSubUnit", &GetSubUnit),
                                                      def("GetSubUnitByIndex", &GetSubUnitByIndex),
                                                      def("GetNumberOfSubUnits", &GetNumberOfSubUnits))])];
  }

  void TearDown() override
  {
    BindingTest::TearDown();
    // The dialog a test installs is one of its locals, so the pointer to it must not stay set for
    // the tests that follow.
    SetAssertDialog(nullptr);
    DestroySubUnitDataBase();
  }
};

// An unknown key fails the assertion, is logged and answers nil; the index is checked.
TEST_F(SubUnitDatabaseWrappersTest, AnUnknownKeyIsABadQueryAndNil)
{
  // Installed before the bad query, so that the failed assertion is counted here and its text kept
  // for the checks.
  CountingAssertDialog dialog;
  SetAssertDialog(&dialog);
  RecordingLog log;
  EXPECT_TRUE(Run("assert(CSubUnitDataBase.GetSubUnit('destroyer'):GetKey():GetCharPtr() == 'destroyer')"));
  // A known key must not raise the assertion, so the one text found below comes from the bad query
  // alone.
  EXPECT_TRUE(dialog.texts.empty());
  EXPECT_TRUE(Run("assert(CSubUnitDataBase.GetSubUnit('battleship') == nil)"));
  ASSERT_EQ(dialog.texts.size(), 1u);
  EXPECT_NE(dialog.texts[0].find("pDef"), std::string::npos) << dialog.texts[0];
  EXPECT_TRUE(log.Contains("Bad unit type query from lua: battleship\n")) << ::testing::PrintToString(log.Texts());
  // The count is taken from the database instead of being written as a number. The last valid
  // index is count - 1, and count itself is the first one refused.
  const int32_t count = GetSubUnitDataBase()->GetCount();
  EXPECT_TRUE(Run("assert(CSubUnitDataBase.GetNumberOfSubUnits() == " + std::to_string(count) + ")\n"
                  "assert(CSubUnitDataBase.GetSubUnitByIndex(" + std::to_string(count - 1) + ") ~= nil)"));
  EXPECT_TRUE(Fails("GetSubUnitByIndex: index " + std::to_string(count), "CSubUnitDataBase.GetSubUnitByIndex(" + std::to_string(count) + ")"));
}

// The families read from small files, reached through the registered interface as the scripts reach them.
class PoliticsDatabaseWrappersTest : public BindingTest
{
protected:
  void SetUp() override
  {
    BindingTest::SetUp();
    // Definitions left by earlier tests are dropped first, so CreateAll starts from an empty set.
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    // The setter returns the maker it replaces. It is kept for TearDown, and the politics
    // conditions are then registered over an empty one, before the laws with their allow block are
    // read.
    m_Previous = SetPoliticsConditionMaker(PoliticsConditionMaker());
    RegisterPoliticsConditions();
    // Two groups with three laws. After the null law at 0 come wrapper_civilian at 1, wrapper_war
    // at 2 and wrapper_free_press at 3; the condition of wrapper_war can never hold, which the
    // ValidFor check relies on.
    const std::string laws = "wrapper_economy = { wrapper_civilian = { } wrapper_war = { allow = { always = no } } }\n"
                             "wrapper_press = { wrapper_free_press = { } }\n";
    // The laws are read in two passes over the same text, and each pass gets a reader of its own.
    CLawDataBase::GetInstance()->Load(MakeReader(laws, false, "laws.txt"));
    CLawDataBase::GetInstance()->LoadDeferred(MakeReader(laws, false, "laws.txt"));
    CPolicyDataBase::GetInstance()->Load(MakeReader("wrapper_trade = { wrapper_free_trade = { } }\n"));
    CGovernmentPositionDataBase::GetInstance()->Load(MakeReader("wrapper_head_of_state = { }\n"));
    // Registers the full interface instead of a hand-picked one, so these tests also cover the
    // names and signatures the scripts use.
    RegisterLuaInterface(m_State);
  }
  // The tables are global, so each one that a test may have filled is destroyed here, including
  // those that SetUp itself does not load.
  void TearDown() override
  {
    BindingTest::TearDown();
    SetPoliticsConditionMaker(m_Previous);
    CLawDataBase::DestroyInstance();
    CPolicyDataBase::DestroyInstance();
    CNIdeaDataBase::DestroyInstance();
    CGovernmentPositionDataBase::DestroyInstance();
    CMinisterTypeDataBase::DestroyInstance();
    CIdeologyDataBase::DestroyInstance();
    DestroyPoliticsDatabases();
    CModifierDefinition::DestroyAll();
  }

  // The condition maker that was active before the test; TearDown puts it back.
  PoliticsConditionMaker m_Previous;
};

TEST_F(PoliticsDatabaseWrappersTest, EntriesAreCountedAndLookedUpWithinTheirTablesTheNullEntriesFirst)
{
  // ValidFor needs a country to ask about, and a bare tag is enough here: no country table is made
  // in this test.
  luabind::globals(m_State)["tag"] = CCountryTag("AAA", 1);
  // The null entries count: three laws give 4, two law groups give 3, one policy gives 2, and the
  // ideas, of which none are loaded, still give 1. Both iterators include the null entry as well,
  // so the law list ends with index 3 in its fourth place.
  EXPECT_TRUE(Run("assert(CLawDataBase.GetNumberOfLaws() == 4 and CLawDataBase.GetNumberOfLawGroups() == 3)\n"
                  "local war = CLawDataBase.GetLaw(2)\n"
                  "assert(war:IsValid() and war:GetIndex() == 2 and war:GetGroup():GetIndex() == 1)\n"
                  "assert(not war:ValidFor(tag) and CLawDataBase.GetLaw(1):ValidFor(tag))\n"
                  "assert(not CLawDataBase.GetLaw(0):IsValid() and not CLawDataBase.GetLawGroup(0):IsValid())\n"
                  "local indices = {}\n"
                  "for law in CLawDataBase.GetLawList() do indices[#indices + 1] = law:GetIndex() end\n"
                  "assert(#indices == 4 and indices[4] == 3)\n"
                  "local groups = 0\n"
                  "for group in CLawDataBase.GetGroups() do groups = groups + 1 end\n"
                  "assert(groups == 3)\n"
                  "assert(CPolicyDataBase.GetNumberOfPolicies() == 2 and CPolicyDataBase.GetPolicy(1):IsValid())\n"
                  "assert(CNIdeaDataBase.GetNumberOfNIdeas() == 1 and CNIdeaDataBase.GetNumberOfNIdeaGroups() == 1)\n"
                  "assert(CGovernmentPositionDataBase.GetNumberOfGovernmentPositions() == 2)\n"
                  "assert(CGovernmentPositionDataBase.GetGovernmentPosition('wrapper_head_of_state'):GetIndex() == 1)\n"
                  "assert(CGovernmentPositionDataBase.GetGovernmentPosition('nobody') == nil)\n"
                  "assert(CMinisterTypeDataBase.GetMinisterType('nobody') == nil)\n"
                  "key = CLawDataBase.GetLaw(3):GetKey()\n"));
  // The key is handed out through a global and compared in C++ as a CString, with no need for a
  // string accessor in the script.
  EXPECT_EQ(luabind::object_cast<CString>(luabind::globals(m_State)["key"]), CString("wrapper_free_press"));
  struct SCall
  {
    const char* call;
    const char* error;
  };
  // The positive indices equal the size of their table, so each is the first one outside: 4 for
  // four laws, 2 for two policies, 1 for the null idea group alone.
  const SCall outside[] = {
      {"CLawDataBase.GetLaw(4)", "GetLaw: index 4 is outside 0 to 3"},
      {"CLawDataBase.GetLawGroup(-1)", "GetLawGroup: index -1"},
      {"CPolicyDataBase.GetPolicy(2)", "GetPolicy: index 2"},
      {"CNIdeaDataBase.GetNIdeaGroup(1)", "GetNIdeaGroup: index 1"},
      {"CGovernmentPositionDataBase.GetGovernmentPositionByIndex(2)", "GetGovernmentPositionByIndex: index 2"},
  };
  for (const SCall& c : outside)
    EXPECT_TRUE(Fails(c.error, c.call)) << c.call;
}

// A minister's seats, types and ideology as the scripts ask for them: a seat without a type, or no seat, gives
// the null minister type, a minister of no ideology the null ideology, and the null minister is not valid.
TEST_F(PoliticsDatabaseWrappersTest, AMinisterAnswersForItsSeatsWithTheNullEntriesForNone)
{
  // Loaded before the minister is read, as the minister's text names this type. It gets index 1,
  // after the null type.
  CMinisterTypeDataBase::GetInstance()->Load(MakeReader("wrapper_planner = { }\n"));
  CMinister minister(4242);
  minister.ReadFile(*MakeReader("wrapper_head_of_state = wrapper_planner\n"));
  // The script gets a pointer to a local object and does not own it.
  luabind::globals(m_State)["minister"] = &minister;
  luabind::globals(m_State)["none"] = &CMinister::GetNull();
  // Position index 0 is the null seat. It and nil are both refused by CanTakePosition, and
  // GetPersonality answers both with type 0 instead of an error; the null minister gives the same
  // answers even for the real seat.
  EXPECT_TRUE(Run("local head = CGovernmentPositionDataBase.GetGovernmentPosition('wrapper_head_of_state')\n"
                  "local noSeat = CGovernmentPositionDataBase.GetGovernmentPositionByIndex(0)\n"
                  "assert(minister:IsValid() and not none:IsValid())\n"
                  "assert(minister:CanTakePosition(head) and not minister:CanTakePosition(noSeat))\n"
                  "assert(not minister:CanTakePosition(nil) and not none:CanTakePosition(head))\n"
                  "assert(minister:GetPersonality(head):GetIndex() == 1)\n"
                  "assert(minister:GetPersonality(noSeat):GetIndex() == 0 and none:GetPersonality(head):GetIndex() == 0)\n"
                  "assert(minister:GetPersonality(nil):GetIndex() == 0)\n"
                  "ideology = minister:GetIdeology():GetKey()\n"));
  // The minister's text names no ideology, so the key must be that of the null ideology.
  EXPECT_EQ(luabind::object_cast<CString>(luabind::globals(m_State)["ideology"]),
            CIdeologyDataBase::GetInstance()->GetNullIdeology().GetKey());
  // Both globals are cleared while the minister still exists, so the state keeps no pointer to a
  // local that is gone.
  luabind::globals(m_State)["minister"] = luabind::object();
  luabind::globals(m_State)["none"] = luabind::object();
}

// The country's choices come to the script as the definitions of their groups.
TEST_F(PoliticsDatabaseWrappersTest, ACountrysLawIdeaPolicyAndGovernmentAreTheFilesDefinitions)
{
  // Loaded in this test and not in SetUp, because the counting test expects the idea tables to
  // hold their null entries only.
  CNIdeaDataBase::GetInstance()->Load(MakeReader("wrapper_culture = { wrapper_western = { } }\n"));
  CCountryDataBase& table = MakeCountryTable({"AAA"});
  CCountry& country = *table.GetCountry(1);
  // The choices of a group are counted from 0 and without a null entry, unlike the database index:
  // choice 1 of group 1 is wrapper_war, law 2. The choice is set although the law's own condition
  // is never met.
  country.SetPoliticsChoice(POLITICS_LAWS, 1, *GetPoliticsGroup(POLITICS_LAWS, 1)->GetChoices()[1]);
  country.SetPoliticsChoice(POLITICS_IDEAS, 1, *GetPoliticsGroup(POLITICS_IDEAS, 1)->GetChoices()[0]);
  luabind::globals(m_State)["country"] = &country;
  // The argument of GetLawFromIndex is a group index. Group 1 gives the chosen law 2, group 2 has
  // no choice and gives the null law, and 3 lies outside the three groups and gives nil, as a nil
  // group does.
  EXPECT_TRUE(Run("local war = country:GetLaw(CLawDataBase.GetLawGroup(1))\n"
                  "assert(war:GetIndex() == 2 and war:GetGroup():GetIndex() == 1)\n"
                  "assert(country:GetLawFromIndex(1):GetIndex() == 2)\n"
                  "assert(not country:GetLawFromIndex(2):IsValid(), 'no law of the group: the null law')\n"
                  "assert(country:GetLawFromIndex(3) == nil and country:GetLaw(nil) == nil)\n"
                  "assert(country:GetNIdeaFromIndex(1):GetIndex() == 1)\n"
                  "assert(country:GetNIdea(CNIdeaDataBase.GetNIdeaGroup(1)):IsValid())\n"
                  "assert(not country:GetPolicyFromIndex(1):IsValid())\n"
                  "assert(not country:GetPolicy(CPolicyDataBase.GetPolicyGroup(0)):IsValid())\n"
                  "assert(not country:GetGovernment():IsValid())\n"));
  // The script's reference to the country is dropped before the country itself is destroyed below.
  luabind::globals(m_State)["country"] = luabind::object();
  ResetEveryCountryAndDestroyGameState();
  CCountryDataBase::DestroyInstance();
}
} // namespace
