/*
 * Checks the value wrappers that scripts and C++ callers use for a country's resource figures,
 * affordability and unit slots. The resource test goes through Lua: the fixture registers the
 * country and figure classes on the Lua state, the C++ side sets raw stock values, and a script
 * asserts what it reads back. The other tests call the wrappers directly. The fixture's tests
 * share one country, reached through a global database, so the country table must be built before
 * anything asks for it. The last test stands outside the fixture, because it needs loaded unit
 * types, and builds and tears down its own world.
 */
#include "wrappers_values.h"

#include "bindingfixture.h"
#include "country/country.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "modifier/modifierdefinition.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "technology/technology.h"
#include "unit/model.h"
#include "unit/subunitdefinition.h"

#include <luabind/class.hpp>
#include <luabind/function.hpp>

namespace
{
using namespace kestrel_lua;

// Dereferences the database and the entry without a check, so it may be called only after
// MakeCountryTable has run. It is also registered with Lua, where scripts call it as Country().
CCountry& Country() { return *CCountryDataBase::GetInstance()->GetCountry(1); }

class ValueWrappersTest : public BindingTest
{
protected:
  void SetUp() override
  {
    // The base goes first because the registration below writes into m_State.
    BindingTest::SetUp();
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    MakeCountryTable({"AAA"});
    using namespace luabind;
    module(m_State)[(class_<CCountry>("CCountry"),
                     class_<CResourceValues>("CResourceValues")
                         .def(constructor<>())
                         .def("GetResourceValues", &GetResourceValues)
                         .def_readwrite("vDailyExpense", &CResourceValues::vDailyExpense)
                         .def_readwrite("vDailyHome", &CResourceValues::vDailyHome)
                         .def_readwrite("vConvoyedIn", &CResourceValues::vConvoyedIn)
                         .def_readwrite("vPool", &CResourceValues::vPool)
                         .def_readwrite("vDailyIncome", &CResourceValues::vDailyIncome)
                         .def_readwrite("vDailyBalance", &CResourceValues::vDailyBalance),
                     def("Country", &Country))];
  }

  void TearDown() override
  {
    BindingTest::TearDown();
    CEconomyBuildingTemplateDataBase::DestroyInstance();
    // The countries are reset while their database still exists; the database itself goes
    // afterwards.
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
  }
};

TEST_F(ValueWrappersTest, NoSubUnitTypeIsSecondRank)
{
  const CSubUnitDefinition infantry(CString("infantry"), 1);
  const CSubUnitDefinition fresh;
  // A braced list in a range-for needs one element type, so the cast brings the null definition to
  // the same pointer type as the two addresses.
  for (const CSubUnitDefinition* type : {static_cast<const CSubUnitDefinition*>(GetNullSubUnitDefinition()), &infantry, &fresh})
    EXPECT_FALSE(IsSecondRank(*type));
}

// The five figures come from the country (money's income counts what was convoyed in); what the script put in
// vDailyExpense stays.
TEST_F(ValueWrappersTest, ResourceValuesFillFiveFieldsAndKeepTheDailyExpense)
{
  // Raw values are thousandths: 1250 reads as 1.25 and -500 as -0.5, so the expected income is
  // 1.25 - 0.5 = 0.75.
  Country().GetHomeProduced().Set(GOODS_MONEY, CFixedPoint::FromRaw(1250));
  Country().GetConvoyedIn().Set(GOODS_MONEY, CFixedPoint::FromRaw(-500));
  Country().GetPool().Set(GOODS_MONEY, CFixedPoint::FromRaw(3001));
  // Expense and income are both preset, which tells a field left alone (7 stays) from one
  // overwritten (9 becomes 0.75). Only the pool is compared with a tolerance: 3.001 has no exact
  // binary form, while 1.25, -0.5 and 0.75 do.
  EXPECT_TRUE(Run("local values = CResourceValues()\n"
                  "values.vDailyExpense = 7 values.vDailyIncome = 9\n"
                  "values:GetResourceValues(Country(), " + std::to_string(GOODS_MONEY) + ")\n"
                  "assert(values.vDailyExpense == 7, 'the expense was written')\n"
                  "assert(values.vDailyHome == 1.25 and values.vConvoyedIn == -0.5)\n"
                  "assert(math.abs(values.vPool - 3.001) < 1e-6 and values.vDailyIncome == 0.75)\n"
                  "local fresh = CResourceValues() fresh:GetResourceValues(Country(), 0)\n"
                  "assert(fresh.vDailyExpense == 0)"));
  // GOODS_COUNT is the first index past the end, and the -1 below tests the other side of the
  // range.
  EXPECT_TRUE(Fails("GetResourceValues: index 11 is outside 0 to 10",
                    "CResourceValues():GetResourceValues(Country(), " + std::to_string(GOODS_COUNT) + ")"));
  EXPECT_TRUE(Fails("GetResourceValues", "CResourceValues():GetResourceValues(Country(), -1)"));
}

// The amount becomes floor((amount + 0.0005) x 1000) thousandths against a cost of one thousandth.
TEST_F(ValueWrappersTest, CanAffordRoundsTheAmountToThousandthsHalfUp)
{
  CEconomyBuildingTemplateDataBase& database = *CEconomyBuildingTemplateDataBase::GetInstance();
  database.Load(MakeReader("kiosk = { initial_cost = { money = 0.001 } }\n", false, "economy_buildings.txt"));
  const CEconomyBuildingTemplate& kiosk = *database.GetTemplate(1);
  ASSERT_EQ(kiosk.GetInitialMoneyCost(), CFixedPoint::FromRaw(1));
  // The pool holds exactly the cost, so the amount alone decides the next three results: 0.0004
  // gives floor(0.9) = 0, below the cost of 1, while 0.0005 reaches 1.
  Country().GetPool().Set(GOODS_MONEY, CFixedPoint::FromRaw(1));
  const CCountryTag tag = Country().GetCountryTag();
  EXPECT_FALSE(CanAfford(kiosk, tag, 0.0004f));
  EXPECT_TRUE(CanAfford(kiosk, tag, 0.0005f));
  EXPECT_TRUE(CanAfford(kiosk, tag, 5.0f));
  // The stock must reach the cost as well; a tag of no country affords nothing.
  Country().GetPool().Set(GOODS_MONEY, CFixedPoint());
  EXPECT_FALSE(CanAfford(kiosk, tag, 5.0f));
  // With the stock above the cost again, only the missing country can make the answer false.
  Country().GetPool().Set(GOODS_MONEY, CFixedPoint(5));
  EXPECT_FALSE(CanAfford(kiosk, NULL_COUNTRY_TAG, 5.0f));
}

TEST_F(ValueWrappersTest, ACountryWithoutAModelHasNoSlots)
{
  const CSubUnitDefinition infantry(CString("infantry"), 1);
  for (const CCountryTag& tag : {Country().GetCountryTag(), NULL_COUNTRY_TAG})
  {
    // Having no model is an answer, not an error: zero slots, and null even for index 0. A model
    // with an empty slot list throws for the same index, as the next test shows.
    EXPECT_EQ(GetNumOfSlots(infantry, tag), 0);
    EXPECT_EQ(GetSlot(infantry, tag, 0), nullptr);
  }
}
// The slots of the model the country would build today; an index outside them is an error.
TEST(ModelWrappersTest, TheSlotsAreTheCountrysCurrentModels)
{
  ASSERT_TRUE(SearchSampleDataAndLoadDefines());
  LoadUnitTypes({"destroyer = { type = naval } gun_complex = { iscomplex = yes }"});
  MakeCountryTable({"AAA"});
  const CSubUnitDefinition& destroyer = *GetSubUnitDataBase()->GetSubUnit(CString("destroyer"));
  const CCountryTag tag = Country().GetCountryTag();
  CHistoricalModel* model = Country().GetUnitTypeModels(destroyer.GetIndex())->GetCurrentModel();
  ASSERT_NE(model, nullptr);
  // The model exists but has no slots yet, so index 0 is already out of range.
  EXPECT_EQ(GetNumOfSlots(destroyer, tag), 0);
  EXPECT_THROW(GetSlot(destroyer, tag, 0), std::runtime_error);
  model->AddSlot(std::make_unique<CSlotData>(model));
  model->AddSlot(std::make_unique<CSlotData>(model));
  EXPECT_EQ(GetNumOfSlots(destroyer, tag), 2);
  // Compares addresses: the wrapper must hand out the model's own slot, which stays owned by the
  // model's list, and not a copy.
  EXPECT_EQ(GetSlot(destroyer, tag, 1), model->GetSlots()[1].get());
  // With two slots the valid indices are 0 and 1, so 2 and -1 are the nearest wrong ones on either
  // side.
  EXPECT_THROW(GetSlot(destroyer, tag, 2), std::runtime_error);
  EXPECT_THROW(GetSlot(destroyer, tag, -1), std::runtime_error);
  ResetEveryCountryAndDestroyGameState();
  CCountryDataBase::DestroyInstance();
  CTechnologyDataBase::DestroyInstance();
  DestroySubUnitDataBase();
  DestroyDefines();
  VirtualFileSystem::Shutdown();
}
} // namespace
