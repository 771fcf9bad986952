// The militia draft and the guerrilla support on the sample world: their written forms, who may send them, what
// the draft costs and raises, and what the support sets and charges.
#include "commands/militiacommands.h"

#include "config/defines.h"
#include "economy/goodspool.h"
#include "politics/ideology.h"
#include "province/guerrillasupport.h"
#include "province/revoltrisk.h"
#include "source/commands/twoplayerstest.h"
#include "unit/deployment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using MilitiaCommandsTest = TwoPlayersTest;

// The tag has to name a country that exists, because the result is dereferenced without a check.
CCountry& Country(const char* letters) { return *CCountryTag::Find(letters).GetCountry(); }
CProvince& Province(int32_t id) { return *CCurrentGameState::GetInstance()->GetProvince(id); }

// The country's units standing in the province whose sub-units are all militia.
std::vector<const CUnit*> MilitiaIn(const CCountry& country, int32_t province)
{
  std::vector<const CUnit*> found;
  for (const CUnit* unit : country.GetUnits())
  {
    // Starting from false for a unit without sub-units matters: the loop would otherwise leave
    // true standing, and an empty unit would count as militia.
    bool militia = !unit->GetSubUnits().empty();
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      militia = militia && subUnit->GetDefinition().GetKey() == "militia_brigade";
    // A unit can be without a location, so the pointer is tested before its province id is
    // compared.
    if (militia && unit->GetLocation() != nullptr && unit->GetLocation()->GetId() == province)
      found.push_back(unit);
  }
  return found;
}
} // namespace

TEST_F(MilitiaCommandsTest, TheDraftIsWrittenWithItsMembersAndOnlyTheCountrysMachineMaySendItForAProvinceItHolds)
{
  const int32_t home = FirstOwnedLand(Country("LKL"));
  const CDraftMilitiaCommand draft(CCountryTag::Find("LKL"), home);
  const std::string text = TextOf(draft);
  // One search string covers both members, so it also proves that the province follows the country
  // directly.
  EXPECT_NE(text.find("country=\"LKL\"\nprovince=" + std::to_string(home)), std::string::npos) << text;
  for (const bool binary : {false, true})
  {
    std::unique_ptr<CCommand> read = binary ? FromBytes(WriteCommandBytes(draft)) : FromText(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(TextOf(*read), text);
  }
  // This accepted case is the yardstick for the refusals below, which alter the sender, the
  // province or the country.
  EXPECT_TRUE(Valid(draft));
  EXPECT_FALSE(Valid(draft, 7)) << "another player's machine";
  EXPECT_FALSE(Valid(CDraftMilitiaCommand(CCountryTag::Find("LKL"), FirstOwnedLand(Country("WMA")))))
      << "a province another country holds";
  EXPECT_FALSE(Valid(CDraftMilitiaCommand(CCountryTag(), home)));
  EXPECT_FALSE(Valid(CDraftMilitiaCommand(CCountryTag::Find("LKL"), -1)));
  EXPECT_FALSE(Valid(CSupportGuerrillasCommand(CCountryTag::Find("LKL"), -1)));
  EXPECT_FALSE(Valid(CSupportGuerrillasCommand(CCountryTag::Find("WMA"), home))) << "for the other player's country";
  // Support is aimed at a province of another country, which is exactly what a draft is refused
  // for.
  EXPECT_TRUE(Valid(CSupportGuerrillasCommand(CCountryTag::Find("LKL"), FirstOwnedLand(Country("WMA")))));
  std::string far = text;
  // The 9 is the length of "province=", so the whole member is replaced together with its digits,
  // however many there are.
  far.replace(far.find("province=" + std::to_string(home)), 9 + std::to_string(home).size(), "province=900");
  EXPECT_EQ(FromText(far), nullptr) << "a province past the table is not read";
}

TEST_F(MilitiaCommandsTest, ADraftNeedsEveryCostBeforeAnythingIsMadeAndRaisesFourFullMilitiaRegimentsInTheProvince)
{
  // The table below is written in raw thousandths: 50000 is 50.000 supplies and 5000 is 5.000
  // unity. Pinning the defines makes a changed configuration fail here and not in a confusing row
  // further down.
  ASSERT_EQ(GetDefine(DEFINE_MILITARY_MILITIA_DRAFT_SUPPLY_COST).GetRaw(), -50000);
  ASSERT_EQ(GetDefine(DEFINE_MILITARY_MILITIA_DRAFT_NATIONAL_UNITY_LOST).GetRaw(), -5000);
  const CSubUnitDefinition& militia = *GetSubUnitDataBase()->GetSubUnit("militia_brigade");
  // Manpower for four regiments, kept raw so that a row can ask for exactly enough or for one
  // thousandth less.
  const int32_t need = militia.GetBuildCostManpower().GetRaw() * 4;
  CCountry& lkl = Country("LKL");
  const int32_t home = FirstOwnedLand(lkl);
  // The first row has exactly enough of everything. Each refused row is short by one thousandth in
  // a single resource, so a check that forgot that resource would let the draft through.
  const struct
  {
    int32_t supplies;
    int32_t manpower;
    int32_t unity;
    bool drafted;
  } cases[] = {
      {50000, need, 5000, true},      {49999, need + 1000, 50000, false}, {60000, need - 1, 50000, false},
      {60000, need, 4999, false},     {123456, need + 2500, 70000, true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.supplies) + " " + std::to_string(c.manpower) + " " + std::to_string(c.unity));
    // Counted anew in each round, because drafted armies stay on the map: the last row starts with
    // the one that the first row raised.
    const size_t before = MilitiaIn(lkl, home).size();
    lkl.GetPool().Set(GOODS_SUPPLIES, CFixedPoint::FromRaw(c.supplies));
    lkl.SetManpower(CFixedPoint::FromRaw(c.manpower));
    lkl.SetNationalUnity(CFixedPoint::FromRaw(c.unity));
    // Should stay equal after the command, whether or not the draft goes through, since the army
    // must not be left waiting among the deployments.
    const size_t deployments = lkl.GetDeployments().size();
    const CFixedPoint unityBefore = lkl.GetNationalUnity();
    Run(CDraftMilitiaCommand(CCountryTag::Find("LKL"), home));
    const std::vector<const CUnit*> raised = MilitiaIn(lkl, home);
    EXPECT_EQ(lkl.GetDeployments().size(), deployments) << "the army leaves the pool at once";
    if (!c.drafted)
    {
      EXPECT_EQ(raised.size(), before);
      EXPECT_EQ(lkl.GetPool().Get(GOODS_SUPPLIES).GetRaw(), c.supplies) << "nothing charged";
      EXPECT_EQ(lkl.GetManpower().GetRaw(), c.manpower);
      // A refusal has to be complete: with supplies sufficient and unity short, the supplies must
      // still be untouched.
      EXPECT_EQ(lkl.GetNationalUnity(), unityBefore);
      continue;
    }
    ASSERT_EQ(raised.size(), before + 1);
    // Relies on the new army being the last of the country's units in the province. The size check
    // above has shown that exactly one was added.
    const CUnit& army = *raised.back();
    EXPECT_EQ(army.GetOwner(), CCountryTag::Find("LKL"));
    EXPECT_FALSE(army.GetName().IsEmpty());
    ASSERT_EQ(army.GetSubUnits().size(), 4u);
    // A set drops duplicates, so four entries at the end mean four different names.
    std::set<std::string> names;
    for (const std::unique_ptr<CSubUnit>& regiment : army.GetSubUnits())
    {
      EXPECT_EQ(regiment->GetOrganisation(), CFixedPoint());
      EXPECT_EQ(regiment->GetManpowerStrength(), militia.GetMaxManpowerStrength());
      EXPECT_EQ(regiment->GetEquipmentStrength(), militia.GetMaxEquipmentStrength());
      EXPECT_EQ(regiment->GetHomeProvince(), &Province(home));
      EXPECT_TRUE(lkl.IsUnitNameUsed(regiment->GetName()));
      names.insert(regiment->GetName().GetCharPtr());
    }
    EXPECT_EQ(names.size(), 4u) << "each regiment its own name";
    // Supplies and manpower are charged exactly: in the last row 123456 becomes 73456 and 2500 of
    // the manpower is left.
    EXPECT_EQ(lkl.GetPool().Get(GOODS_SUPPLIES).GetRaw(), c.supplies - 50000);
    EXPECT_EQ(lkl.GetManpower().GetRaw(), c.manpower - need);
    // The first row starts at unity 5.000, the very amount the define names, so it is the row that
    // tests the lower limit.
    EXPECT_GE(lkl.GetNationalUnity(), CFixedPoint(1)) << "never below 1";
    EXPECT_LT(lkl.GetNationalUnity(), unityBefore);
  }
}

TEST_F(MilitiaCommandsTest, TheFirstGuerrillaSenderStaysWhileEachSupportSetsTheExpiryAddsTheModifierAndChargesItsCountry)
{
  const int32_t target = FirstOwnedLand(Country("WMA"));
  CProvince& province = Province(target);
  ASSERT_TRUE(province.GetGuerrillasSender().IsNull());
  // Both defines come as raw thousandths, and the division turns them into whole days for the
  // comparison further down.
  const int32_t base = GetDefine(DEFINE_COUNTRY_GUERRILLAS_BASE_REBEL_DURATION).GetRaw() / 1000;
  const int32_t estimate = GetDefine(DEFINE_COUNTRY_GUERRILLAS_ESTIMATE_REBEL_TIME).GetRaw() / 1000;
  // Kept as a starting count, since the province may already carry modifiers of its own.
  const size_t modifiers = province.GetTimedModifiers().size();
  const int32_t now = CCurrentGameState::GetInstance()->GetCurrentDate().GetHours();
  ASSERT_EQ(CGuerrillaSupport::Find(target), nullptr);
  // Two rulers apart, so that the second support's ideology shows.
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  std::vector<const CIdeology*> rulers;
  // An index can yield no ideology or an invalid one, and both are passed over so that the two
  // rulers are usable.
  for (int32_t index = 0; index < ideologies.GetIdeologyCount(); ++index)
    if (const CIdeology* ideology = ideologies.GetIdeologyByIndex(index); ideology != nullptr && ideology->IsValid())
      rulers.push_back(ideology);
  ASSERT_GE(rulers.size(), 2u);
  Country("LKL").SetRulingIdeology(*rulers[0]);
  Country("EGT").SetRulingIdeology(*rulers[1]);
  for (const char* letters : {"LKL", "EGT"})
  {
    SCOPED_TRACE(letters);
    CCountry& country = Country(letters);
    // Starting from zero supplies and 5.000 money makes the charge easy to read: one unit leaves
    // -50000 and -15000 raw. It also shows that support is carried out without the means to pay
    // for it.
    country.GetPool().Set(GOODS_SUPPLIES, CFixedPoint());
    country.GetPool().Set(GOODS_MONEY, CFixedPoint(5));
    // EGT is nobody's: the host acts for it.
    Run(CSupportGuerrillasCommand(CCountryTag::Find(letters), target));
    EXPECT_EQ(province.GetGuerrillasSender(), CCountryTag::Find("LKL")) << "the first sender stays";
    const SGuerrillaSupport* support = CGuerrillaSupport::Find(target);
    ASSERT_NE(support, nullptr);
    EXPECT_TRUE(support->supported);
    EXPECT_EQ(GetGuerrillaIdeology(target), &country.GetRulingIdeology()) << "the latest supporter's ideology";
    // The clock is not advanced between reading now and this line, so the difference is the full
    // duration. Dividing the hours by 24 gives whole days, and the outcome is one of two values,
    // base plus or minus the estimate.
    const int32_t days = (province.GetGuerrillasExpiry().GetHours() - now) / 24;
    EXPECT_TRUE(days == base + estimate || days == base - estimate) << days;
    // A province whose guerrilla count is 0 is still charged as for one unit.
    const int32_t units = std::max(GetGuerrillaCount(province), 1);
    EXPECT_EQ(support->units, units) << "the units paid for";
    EXPECT_EQ(country.GetPool().Get(GOODS_SUPPLIES).GetRaw(), -50000 * units) << "charged below zero";
    EXPECT_EQ(country.GetPool().Get(GOODS_MONEY).GetRaw(), 5000 - 20000 * units);
  }
  EXPECT_EQ(province.GetTimedModifiers().size(), modifiers + 2) << "one modifier each";
}

TEST_F(MilitiaCommandsTest, ADraftedArmyAndAGuerrillaSupportComeBackFromASaveAsTheyWere)
{
  CCountry& lkl = Country("LKL");
  const int32_t home = FirstOwnedLand(lkl);
  const int32_t target = FirstOwnedLand(Country("WMA"));
  lkl.GetPool().Set(GOODS_SUPPLIES, CFixedPoint(200));
  lkl.SetManpower(CFixedPoint(20));
  lkl.SetNationalUnity(CFixedPoint(60));
  Run(CDraftMilitiaCommand(CCountryTag::Find("LKL"), home));
  // Taken after the draft but before the support, for the last check of this test.
  const std::string unsupported = SaveBody(false);
  Run(CSupportGuerrillasCommand(CCountryTag::Find("LKL"), target));
  ASSERT_EQ(MilitiaIn(lkl, home).size(), 1u);
  const CString armyName = MilitiaIn(lkl, home).front()->GetName();
  // Plain values are noted before any load. The ideology is kept as a pointer and compared after
  // loading, which works only while the ideology table itself stays in place.
  const int32_t expiry = Province(target).GetGuerrillasExpiry().GetHours();
  const CIdeology* ideology = GetGuerrillaIdeology(target);
  ASSERT_NE(ideology, nullptr);
  const int32_t units = CGuerrillaSupport::Find(target)->units;
  ASSERT_GT(units, 0);
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    const std::vector<const CUnit*> militia = MilitiaIn(Country("LKL"), home);
    ASSERT_EQ(militia.size(), 1u);
    EXPECT_EQ(militia.front()->GetName(), armyName);
    EXPECT_EQ(militia.front()->GetSubUnits().size(), 4u);
    EXPECT_EQ(Province(target).GetGuerrillasSender(), CCountryTag::Find("LKL"));
    EXPECT_EQ(Province(target).GetGuerrillasExpiry().GetHours(), expiry);
    EXPECT_EQ(GetGuerrillaIdeology(target), ideology);
    ASSERT_NE(CGuerrillaSupport::Find(target), nullptr);
    EXPECT_TRUE(CGuerrillaSupport::Find(target)->supported);
    EXPECT_EQ(CGuerrillaSupport::Find(target)->units, units);
    EXPECT_EQ(SaveBody(binary), saved);
  }
  // The running game has the support at this point, so loading the older save must also remove
  // what that save does not mention.
  ASSERT_TRUE(LoadBody(unsupported, false));
  EXPECT_EQ(CGuerrillaSupport::Find(target), nullptr) << "a game saved before the support never had it";
}
