// The economy screen's tooltip of an economy building and the production modifiers of its province.
#include "economy/economybuildingtooltip.h"

#include "economy/economybuilding.h"

#include "country/country.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "map/provincetemplate.h"
#include "modifier/modifier.h"
#include "province/provincemodifier.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

namespace
{
// a x b / 1000 with a 64-bit intermediate, truncated toward zero.
CFixedPoint Times(CFixedPoint a, CFixedPoint b)
{
  // For example, 1.500 x 2.250 is 1500 * 2250 / 1000 = 3375, or 3.375. Chained calls truncate at
  // each step, so their order can matter: 0.001 x 0.500 x 2.000 ends at 0, while 0.001 x 2.000 x
  // 0.500 ends at 0.001.
  return CFixedPoint::FromSaturatedRaw(int64_t{a.GetRaw()} * b.GetRaw() / 1000);
}

// Gives null for an id of 0 or less, an unknown province, one without a template and a sea
// province, so callers have a single case to test.
const CProvince* LandProvince(int32_t id)
{
  if (id <= 0)
    return nullptr;
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(id);
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand() ? province : nullptr;
}

// The prefix picks the kind of modifier: "factory_" and a key of "steel" make
// "factory_steel_modifier".
CString Key(const char* prefix, const CString& key) { return CString(prefix) + key + "_modifier"; }

// The modifiers of the goods, or of its group, by the province and a country of it.
CFixedPoint Modifier(const CProvince* province, const CCountryTag& tag, int32_t goodsIndex, bool group, bool withCountry)
{
  const CEconomyGoodsTemplate* goods = CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplate(goodsIndex);
  const CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr;
  // A missing province, goods or group gives the neutral 1.000 instead of an error.
  if (province == nullptr || goods == nullptr || (group && goods->GetGroup() == nullptr))
    return CFixedPoint(1);
  const CString key = group ? goods->GetGroup()->GetKey() : goods->GetKey();
  // The shares are added, not multiplied. A province value of 0.100, a country factory value of
  // 0.050 and a country value of 0.200 give 1000 + 100 + 50 + 200 = 1350, or 1.350. Without a
  // valid country only the province's share counts.
  int64_t sum = 1000 + province->GetProvinceModifier().GetValue(Key("factory_", key)).GetRaw();
  if (country != nullptr)
  {
    sum += country->GetGlobalModifier().GetValue(Key("factory_", key)).GetRaw();
    if (withCountry)
      sum += country->GetGlobalModifier().GetValue(Key("country_", key)).GetRaw();
  }
  return CFixedPoint::FromSaturatedRaw(sum);
}
} // namespace

// The controller can only be read from an existing province; without one the empty tag just fills
// the argument, since the result is 1.000 anyway.
CFixedPoint GetGoodsProductionModifier(const CEconomyBuilding& building, int32_t goodsIndex)
{
  const CProvince* province = LandProvince(building.GetProvince());
  return Modifier(province, province != nullptr ? province->GetController() : CCountryTag(), goodsIndex, false, true);
}

// The country_ modifier is left out for the group, so only the factory_ values of the province and
// the controller are added.
CFixedPoint GetGroupProductionModifier(const CEconomyBuilding& building, int32_t goodsIndex)
{
  const CProvince* province = LandProvince(building.GetProvince());
  return Modifier(province, province != nullptr ? province->GetController() : CCountryTag(), goodsIndex, true, false);
}

// Differs from GetGoodsProductionModifier only where the province's owner and controller are not
// the same country.
CFixedPoint GetOutputFactor(const CEconomyBuilding& building, int32_t goodsIndex)
{
  const CProvince* province = LandProvince(building.GetProvince());
  return Modifier(province, province != nullptr ? province->GetOwner() : CCountryTag(), goodsIndex, false, true);
}

CFixedPoint GetOutputBonus(const CEconomyBuilding& building, int32_t goodsIndex)
{
  const CProvince* province = LandProvince(building.GetProvince());
  return Modifier(province, province != nullptr ? province->GetOwner() : CCountryTag(), goodsIndex, true, false);
}

// Reads the building's figures once, then fills the short title, the detailed text and at last the
// modifier breakdown. Missing pieces become zeros or empty strings, so a building without a
// template still gets a tooltip.
SToolTipText GetEconomyTooltip(const CEconomyBuilding& building)
{
  const CEconomyBuildingTemplate* buildingTemplate = building.GetTemplate();
  const CFixedPoint capacity = building.GetCapacity();
  const CFixedPoint workforceRatio = building.GetWorkforceRatio();
  const CFixedPoint productivity = building.GetProductivity();
  const CFixedPoint efficiency = building.GetEfficiency();
  const CFixedPoint inputFactor = building.GetInputFactor();
  const CFixedPoint income = building.GetIncome();
  const CFixedPoint loss = building.GetLoss();
  const CFixedPoint level = building.GetCurrent();
  const CFixedPoint maxLevel = building.GetMaxLevel();
  const int32_t workforce = building.GetWorkforce();
  const int32_t provinceId = building.GetProvince();
  SToolTipText tip;
  // Only the first output good is shown; further outputs of the template do not appear.
  const CEconomyGood* first = buildingTemplate != nullptr && !buildingTemplate->GetOutputGoods().GetGoods().empty()
                                  ? buildingTemplate->GetOutputGoods().GetGoods().front().get()
                                  : nullptr;
  const CEconomyGoodsTemplate* goods = first != nullptr ? first->GetTemplate() : nullptr;
  const CEconomyGoodsGroup* group = goods != nullptr ? goods->GetGroup() : nullptr;
  const CFixedPoint amount = first != nullptr ? first->GetAmount() : CFixedPoint();
  const CFixedPoint net = income - loss;

  LocalisedText instant = GetText(TEXT_TAG, "ECO_BUILDING_TIP_INSTANT");
  instant.SetArgument("RESOURCE", goods != nullptr ? goods->GetLocalisedName() : CString());
  // This is the amount made before the production modifiers, which enter only the percentage in
  // the detailed text.
  instant.SetArgument(
      "VALUE", CString(Times(Times(Times(Times(Times(capacity, workforceRatio), amount), productivity), efficiency),
                             inputFactor),
                       2));
  // A net of exactly zero takes the G mark. The hexadecimal escape ends before G or R because
  // neither is a hex digit; a letter from A to F would need its own string literal.
  instant.SetArgument("INCOME", CString(net >= CFixedPoint() ? "\xA7G" : "\xA7R") + CString(net));
  tip.title = instant.ToString(GetDisplayGrammar());

  // The country modifiers below are those of the local player, whoever owns or controls the
  // province.
  const CCountryTag player = CCurrentGameState::GetInstance()->GetLocalCountry();
  const CCountry* country = player.IsValid() ? player.GetCountry() : nullptr;
  // A sea province is accepted here, unlike in LandProvince.
  const CProvince* province = provinceId > 0 ? CCurrentGameState::GetInstance()->GetProvince(provinceId) : nullptr;
  const CString goodsKey = goods != nullptr ? goods->GetKey() : CString();
  const CString groupKey = group != nullptr ? group->GetKey() : CString();
  // Without a country the share is 0, so it drops out of the sum.
  const auto global = [country](const CString& name)
  { return country != nullptr ? country->GetGlobalModifier().GetValue(name).GetRaw() : 0; };
  const auto local = [province](const CString& name)
  { return province != nullptr ? province->GetProvinceModifier().GetValue(name).GetRaw() : 0; };
  // Starts from 1.000 in thousandths and adds up to six shares, three for the group and three for
  // the goods. The sum is 64-bit and is brought back to fixed point only when complete.
  int64_t modifier = 1000;
  if (group != nullptr)
    modifier += global(Key("country_", groupKey)) + global(Key("factory_", groupKey)) + local(Key("province_", groupKey));
  if (goods != nullptr)
    modifier += global(Key("country_", goodsKey)) + global(Key("factory_", goodsKey)) + local(Key("province_", goodsKey));
  // Capacity and amount stay out because the text shows them on their own. A ratio of 0.800,
  // productivity 1.000, efficiency 1.100, input factor 1.000 and modifiers of 1.250 give 0.880 x
  // 1.250 = 1.100, shown as 110%.
  const CFixedPoint factor = Times(Times(Times(Times(workforceRatio, productivity), efficiency), inputFactor),
                                   CFixedPoint::FromSaturatedRaw(modifier));

  LocalisedText detailed = GetText(TEXT_TAG, "ECO_BUILDING_TIP_DETAILED");
  detailed.SetArgument("OUTPUT", CString(amount, 2));
  detailed.SetArgument("CAPACITY", CString(capacity, 2));
  // Only whole units of capacity ask for workers: with 500 a unit, a capacity of 2.900 needs 1000.
  const int32_t need = buildingTemplate != nullptr ? buildingTemplate->GetWorkforce() * (capacity.GetRaw() / 1000) : 0;
  detailed.SetArgument("WORKERS", CString(workforce) + "/" + CString(need));
  detailed.SetArgument("LEVEL", CString(level, 0) + "/" + CString(maxLevel, 0));
  // Exactly 1.000 already takes the Y mark; only a lower factor takes R.
  detailed.SetArgument("PROD_MOD", CString(factor < CFixedPoint(1) ? "\xA7R" : "\xA7Y") +
                                       CString(Times(factor, CFixedPoint(100)), 0) + "%");
  tip.text = detailed.ToString(GetDisplayGrammar());
  // Without a local country there is nothing to break down, and the text ends with the percentage.
  if (country != nullptr)
  {
    const CString names[] = {Key("factory_", goodsKey), Key("country_", goodsKey), Key("province_", goodsKey),
                             Key("province_", groupKey), Key("factory_", groupKey), Key("country_", groupKey)};
    // Each breakdown begins with its own line break, so the lines follow the detailed text
    // directly.
    for (const CString& name : names)
      tip.text += CString("\n") + country->GetGlobalModifier().GetFlexibleBreakdownText(name, CFixedPoint(1));
  }
  return tip;
}
