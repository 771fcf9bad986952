#include "wrappers_databases.h"

#include "bindingfixture.h"
#include "country/country.h"
#include "politics/politicsdatabase.h"
#include "support/countingassertdialog.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordinglog.h"
#include "support/unittypes.h"
#include "unit/subunitdefinition.h"

#include <luabind/class.hpp>
#include <luabind/function.hpp>

namespace
{
using namespace kestrel_lua;

TEST(DatabaseWrappersTest, GetTagGivesTheNullTagForLettersOfNoCountry)
{
  MakeCountryTable({"AAA", "BBB"});
  EXPECT_EQ(GetTag("BBB"), CCountryDataBase::GetInstance()->GetCountryByTag("BBB"));
  EXPECT_STREQ(GetTag("BBB").GetTag(), "BBB");
  for (const char* letters : {"ZZZ", "", "BB"})
    EXPECT_STREQ(GetTag(letters).GetTag(), "---") << letters;
  ResetEveryCountryAndDestroyGameState();
  CCountryDataBase::DestroyInstance();
}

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
    SetAssertDialog(nullptr);
    DestroySubUnitDataBase();
  }
};

// An unknown key fails the assertion, is logged and answers nil; the index is checked.
TEST_F(SubUnitDatabaseWrappersTest, AnUnknownKeyIsABadQueryAndNil)
{
  CountingAssertDialog dialog;
  SetAssertDialog(&dialog);
  RecordingLog log;
  EXPECT_TRUE(Run("assert(CSubUnitDataBase.GetSubUnit('destroyer'):GetKey():GetCharPtr() == 'destroyer')"));
  EXPECT_TRUE(dialog.texts.empty());
  EXPECT_TRUE(Run("assert(CSubUnitDataBase.GetSubUnit('battleship') == nil)"));
  ASSERT_EQ(dialog.texts.size(), 1u);
  EXPECT_NE(dialog.texts[0].find("pDef"), std::string::npos) << dialog.texts[0];
  EXPECT_TRUE(log.Contains("Bad unit type query from lua: battleship\n")) << ::testing::PrintToString(log.Texts());
  const int32_t count = GetSubUnitDataBase()->GetCount();
  EXPECT_TRUE(Run("assert(CSubUnitDataBase.GetNumberOfSubUnits() == " + std::to_string(count) + ")\n"
                  "assert(CSubUnitDataBase.GetSubUnitByIndex(" + std::to_string(count - 1) + ") ~= nil)"));
  EXPECT_TRUE(Fails("GetSubUnitByIndex: index " + std::to_string(count), "CSubUnitDataBase.GetSubUnitByIndex(" + std::to_string(count) + ")"));
}

TEST(PoliticsDatabaseWrappersTest, LawsAndGroupsAreCountedAndLookedUpWithinTheirTables)
{
  CPoliticsDataBase& politics = *CPoliticsDataBase::GetInstance();
  CPoliticsGroup* economy = politics.AddGroup(CPoliticsDataBase::LAW_GROUPS, CString("wrapper_economy_law"));
  economy->AddChoice(CString("wrapper_civilian_economy"));
  economy->AddChoice(CString("wrapper_war_economy"));
  politics.AddGroup(CPoliticsDataBase::POSITIONS, CString("wrapper_head_of_state"));
  EXPECT_EQ(GetNumberOfLaws(), 2);
  EXPECT_EQ(GetNumberOfLawGroups(), 1);
  EXPECT_EQ(GetLaw(1), economy->GetChoices()[1].get());
  EXPECT_EQ(GetLawGroup(0), economy);
  EXPECT_EQ(GetNumberOfPolicies(), 0);
  EXPECT_EQ(GetNumberOfNIdeaGroups(), 0);
  EXPECT_EQ(GetNumberOfGovernmentPositions(), 1);
  EXPECT_THROW(GetLaw(2), std::runtime_error);
  EXPECT_THROW(GetLawGroup(-1), std::runtime_error);
  EXPECT_THROW(GetPolicy(0), std::runtime_error);
  EXPECT_THROW(GetNIdeaGroup(0), std::runtime_error);
  EXPECT_THROW(GetGovernmentPositionByIndex(1), std::runtime_error);
  CPoliticsDataBase::DestroyInstance();
}
} // namespace
