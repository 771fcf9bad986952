// Value types, containers and the small records that scripts make.
#include "lua_ai_local.h"
#include "placeholders.h"

#include "ai/ai.h"
#include "ai/scriptrecords.h"
#include "config/flags.h"
#include "config/variables.h"
#include "core/array.h"
#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/random.h"
#include "core/string.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "events/eventscope.h"
#include "script/id.h"
#include "types/countrytag.h"
#include "unit/subunitdefinition.h"
#include "unit/unitlist.h"

#include "wrappers_containers.h"
#include "wrappers_numbers.h"

#include <luabind/operator.hpp>

#include <ostream>

// A tag's text for Lua's tostring: its three letters. Found by the binding's operator through the tag's
// namespace.
std::ostream& operator<<(std::ostream& out, const CCountryTag& tag) { return out << tag.GetTag(); }

namespace kestrel_lua
{
namespace
{
// Null, nil to the script, for a tag of no country.
CCountry* TagCountry(const CCountryTag& tag) { return tag.GetCountry(); }

// A null name answers false before a CString is built from it, so a script that has no name to ask
// about gets a plain no.
bool FlagSet(const CFlags& flags, const char* name) { return name != nullptr && flags.IsFlagSet(CString(name)); }

// The seed comes in unsigned and is handed on as a signed number with the same 32 bits, so the
// whole unsigned range can be used: 4294967295 seeds as -1. Equal seeds from a script reach the
// generator as equal seeds.
void SeedRandom(CSimpleRandom& random, uint32_t seed) { random.Seed(static_cast<int32_t>(seed)); }

// The raw form counts thousandths, so a raw 1500 becomes 1.5. The cast to float comes before the
// division, which keeps the fraction. A float holds whole numbers exactly up to 16777216, so
// amounts beyond about 16777 start to lose their last thousandths.
float Thousandths(CFixedPoint value) { return static_cast<float>(value.GetRaw()) / 1000.0f; }

// The day's figures of the goods; the daily expense stays as the script left it.
void GetResourceValues(CResourceValues& values, CCountry& country, int32_t goods)
{
  // Goods run from 0 to GOODS_COUNT - 1. Any other number returns before a field is written, so a
  // record that a script reuses still shows the figures of its previous call. The test also has to
  // stay ahead of the reads below, which use the number as an index and as an enum value.
  if (goods < 0 || goods >= GOODS_COUNT)
    return;
  // These three figures are looked up by the plain index in the country's own goods pools. Each is
  // converted to a float here, so the record holds ordinary numbers and the script needs no
  // CFixedPoint to read them.
  values.vDailyHome = Thousandths(country.GetHomeProduced().Get(goods));
  values.vConvoyedIn = Thousandths(country.GetConvoyedIn().Get(goods));
  values.vPool = Thousandths(country.GetPool().Get(goods));
  // Income and balance are asked of the country for one goods at a time and take the enum. The
  // cast is in range because of the test at the top.
  values.vDailyIncome = Thousandths(country.GetDailyIncome(static_cast<EGoods>(goods)));
  values.vDailyBalance = Thousandths(country.GetDailyBalance(static_cast<EGoods>(goods)));
}
} // namespace

// Adds one luabind class after another to the declarations. luabind looks up a base class when it
// registers a derived one, so a base has to be added first: CCountryTag before CNullTag, and the
// list of tags before CCountryList. A class without a constructor here can't be made by a script,
// which then only works with objects the game hands it. The quoted names are what scripts look up,
// so changing one breaks the scripts that use it.
void DeclareValueClasses(CLuaDeclarations& declarations)
{
  using luabind::bases;
  using luabind::class_;
  using luabind::constructor;
  declarations.Add(class_<CID>("CID").def(constructor<>()));
  // Lua has no templates, so each element type gets a class name of its own. The four array
  // classes share the method names SetAt and GetAt, and each binds the wrapper instantiated for
  // its element type.
  declarations.Add(class_<CArray<float>>("CArrayFloat")
                       .def(constructor<uint32_t>())
                       .def("SetAt", &SetArrayElement<float>)
                       .def("GetAt", &GetArrayElement<float>));
  // The elements are CFixedPoint objects, whose own class is added further down. That class must
  // be registered too before a script can exchange such values.
  declarations.Add(class_<CArray<CFixedPoint>>("CArrayFix")
                       .def(constructor<uint32_t>())
                       .def("SetAt", &SetArrayElement<CFixedPoint>)
                       .def("GetAt", &GetArrayElement<CFixedPoint>));
  declarations.Add(class_<CArray<CFixedPoint64>>("CArrayFix64")
                       .def(constructor<uint32_t>())
                       .def("SetAt", &SetArrayElement<CFixedPoint64>)
                       .def("GetAt", &GetArrayElement<CFixedPoint64>));
  declarations.Add(class_<CArray<int32_t>>("CArrayInt")
                       .def(constructor<uint32_t>())
                       .def("SetAt", &SetArrayElement<int32_t>)
                       .def("GetAt", &GetArrayElement<int32_t>));
  // A queue of construction requests that a script can inspect and shorten from either end, but
  // not create or extend through this class. IsEmpty and GetSize are the list's own methods; the
  // others go through wrapper functions that take the list as their first argument.
  declarations.Add(class_<CList<CSubUnitConstructionEntry>>("CList_CSubUnitConstructionEntry")
                       .def("IsEmpty", &CList<CSubUnitConstructionEntry>::IsEmpty)
                       .def("RemoveHead", &RemoveFirstRequest)
                       .def("GetHeadData", &GetFirstRequest)
                       .def("RemoveTail", &RemoveLastRequest)
                       .def("GetTailData", &GetLastRequest)
                       .def("Remove", &RemoveRequest)
                       .def("GetSize", &CList<CSubUnitConstructionEntry>::GetSize));
  // GetResourceValues is a free function whose first parameter becomes the object, so a script
  // makes a record and then calls values:GetResourceValues(country, goods) to fill it. The fields
  // can also be written directly.
  declarations.Add(class_<CResourceValues>("CResourceValues")
                       .def(constructor<>())
                       .def("GetResourceValues", &GetResourceValues)
                       .def_readwrite("vDailyExpense", &CResourceValues::vDailyExpense)
                       .def_readwrite("vDailyHome", &CResourceValues::vDailyHome)
                       .def_readwrite("vConvoyedIn", &CResourceValues::vConvoyedIn)
                       .def_readwrite("vPool", &CResourceValues::vPool)
                       .def_readwrite("vDailyIncome", &CResourceValues::vDailyIncome)
                       .def_readwrite("vDailyBalance", &CResourceValues::vDailyBalance));
  // A plain record for a script to fill. def_readwrite stores straight into the member, so no
  // range or sum is checked on the way in.
  declarations.Add(class_<CSliderValues>("CSliderValues")
                       .def(constructor<>())
                       .def_readwrite("vInvestment", &CSliderValues::vInvestment)
                       .def_readwrite("vUpkeep", &CSliderValues::vUpkeep)
                       .def_readwrite("vProduction", &CSliderValues::vProduction)
                       .def_readwrite("vInfra", &CSliderValues::vInfra)
                       .def_readwrite("vUpgrade", &CSliderValues::vUpgrade)
                       .def_readwrite("vReinforcement", &CSliderValues::vReinforcement)
                       .def_readwrite("vResearch", &CSliderValues::vResearch)
                       .def_readwrite("vMoneyPool", &CSliderValues::vMoneyPool));
  // Goods are reached by field name here, not by number. The order of the fields differs from the
  // goods numbering: vMoney stands first, while GOODS_MONEY is 2.
  declarations.Add(class_<CGoodsValues>("CGoodsValues")
                       .def(constructor<>())
                       .def_readwrite("vMoney", &CGoodsValues::vMoney)
                       .def_readwrite("vFuel", &CGoodsValues::vFuel)
                       .def_readwrite("vCrudeOil", &CGoodsValues::vCrudeOil)
                       .def_readwrite("vMetal", &CGoodsValues::vMetal)
                       .def_readwrite("vEnergy", &CGoodsValues::vEnergy)
                       .def_readwrite("vRareMaterials", &CGoodsValues::vRareMaterials)
                       .def_readwrite("vSupplies", &CGoodsValues::vSupplies));
  // Scripts make one as CFixedPoint() or from a number, as in CFixedPoint(2.5). No arithmetic or
  // comparison operator is declared, so a script calculates with the number from Get and wraps the
  // result again.
  declarations.Add(class_<CFixedPoint>("CFixedPoint")
                       .def(luabind::constructor<>())
                       .def(luabind::constructor<float>())
                       .def("Get", &CFixedPoint::Get)
                       .def("GetTruncated", &CFixedPoint::GetTruncated)
                       .def("Log", &LogOfCopy)
                       .def("Exp", &ExpOfCopy));
  // A trade's worth, for the scoring function to weigh.
  declarations.Add(class_<CFixedPoint64>("CFixedPoint64")
                       .def(luabind::constructor<>())
                       .def(luabind::constructor<double>())
                       .def("Get", &CFixedPoint64::Get)
                       .def("GetTruncated", &CFixedPoint64::GetTruncated)
                       .def("GetRounded", &CFixedPoint64::GetRounded));
  using luabind::const_self;
  using luabind::self;
  // Keys and names reach scripts as the game's text objects, compared and printed as their text.
  declarations.Add(class_<CString>("CString")
                       .def(luabind::constructor<const char*>())
                       .def("GetCharPtr", &CString::GetCharPtr)
                       .def("GetString", &CString::GetString)
                       .def(luabind::tostring(const_self))
                       .def(const_self == const_self));
  // No comparison is declared, so scripts compare dates through GetTotalDays. The current date is
  // given to scripts as a copy, so AddDays on it leaves the game's date alone.
  declarations.Add(class_<CTorDate>("CTorDate")
                       .def("GetYear", &CTorDate::GetYear)
                       .def("GetDayOfMonth", &CTorDate::GetDayOfMonth)
                       .def("GetMonthOfYear", &CTorDate::GetMonthOfYear)
                       .def("GetTotalDays", &CTorDate::GetTotalDays)
                       .def("AddDays", &CTorDate::AddDays));
  // Tags reach scripts as copies, so the constant forms serve only tags a script receives as constants.
  declarations.Add(class_<CCountryTag>("CCountryTag")
                       .def(self == self)
                       .def(const_self == const_self)
                       .def("GetCountry", &TagCountry)
                       .def("GetTag", &CCountryTag::GetTag)
                       .def("IsReal", &CCountryTag::IsReal)
                       .def("GetIndex", &CCountryTag::GetIndex)
                       .def("IsValid", &CCountryTag::IsValid)
                       .def(luabind::tostring(const_self)));
  // Unlike its base, this class has a constructor, so a script can make a tag by itself and pass
  // it where a CCountryTag is taken. The tag's methods are inherited through bases.
  declarations.Add(class_<CNullTag, bases<CCountryTag>>("CNullTag").def(constructor<>()));
  declarations.Add(class_<CVariables>("CVariables").def("GetVariable", &CVariables::GetVariable));
  // The wrapper lets a script pass the flag's name as a plain Lua string instead of making a
  // CString first.
  declarations.Add(class_<CFlags>("CFlags").def("IsFlagSet", &FlagSet));
  // Has no methods of its own and is registered so that CCountryList below can name it as a base.
  declarations.Add(class_<CList<CCountryTag>>("CCountryTagList"));
  declarations.Add(
      class_<CCountryList, bases<CList<CCountryTag>>>("CCountryList").def("IsEnemy", &CCountryList::IsEnemy));
  // An opaque handle: with no constructor and no methods, a script can only pass on a scope it was
  // given.
  declarations.Add(class_<CEventScope>("CEventScope"));
  // A script's own generator: nothing of the game draws from it.
  declarations.Add(class_<CSimpleRandom>("CSimpleRandom")
                       .def(constructor<>())
                       .def("Seed", &SeedRandom)
                       .def("GetInteger", &CSimpleRandom::GetInteger)
                       .def("GetFixedPoint", &CSimpleRandom::GetFixedPoint)
                       .def("GetNumber", &CSimpleRandom::GetNumber));
  // The totals are free functions that take the list as their first argument, so scripts still
  // call them with a colon on the list.
  declarations.Add(class_<CUnitList>("CUnitList")
                       .def("GetTotalManpowerStrength", &GetTotalManpowerStrength)
                       .def("GetTotalEquipmentStrength", &GetTotalEquipmentStrength)
                       .def("GetTotalAmountOfDivisions", &GetTotalAmountOfDivisions)
                       .def("GetTotalAmountOfArmies", &GetTotalAmountOfArmies)
                       .def("GetTotalNumOfRegiments", &GetTotalNumOfRegiments)
                       .def("GetTotalNumOfPlanes", &GetTotalNumOfPlanes)
                       .def("GetTotalNumOfShips", &GetTotalNumOfShips)
                       .def("GetTotalNumOfWarShips", &CountWarShips)
                       .def("GetTotalNumOfTransports", &GetTotalNumOfTransports)
                       .def("GetCount", &GetCount));
  // A script fills a list of unit types for the commands that take one.
  declarations.Add(class_<SubUnitList>("SubUnitList")
                       .def(constructor<>())
                       .def("GetSize", &SubUnitList::GetSize)
                       .def("IsEmpty", &SubUnitList::IsEmpty)
                       .scope[(luabind::def("Append", &AppendSubUnit), luabind::def("RemoveAll", &RemoveAllSubUnits))]);
  // Opaque to scripts, which take an entry from the list above and can hand it back to that list's
  // Remove.
  declarations.Add(class_<CSubUnitConstructionEntry>("CSubUnitConstructionEntry"));
}
} // namespace kestrel_lua
