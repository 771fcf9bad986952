/*
 * Reads country and sub-unit data into plain values for scripts. Where a tag is given, it is
 * resolved to its country first, and if that or the model behind it is not found, the answer is
 * false, 0 or null. An index out of range raises an error instead.
 */
#include "wrappers_values.h"

#include "country/country.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "unit/model.h"
#include "unit/subunitdefinition.h"
#include "wrappers_checks.h"

namespace kestrel_lua
{
namespace
{
float ToFloat(CFixedPoint value) { return static_cast<float>(value.GetRaw()) / 1000.0f; }

// Goes from tag to country to the type's model list to its current model; a null at one step ends
// as null.
const CHistoricalModel* CurrentModel(const CSubUnitDefinition& type, const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  const CHistoricalModelList* models = country != nullptr ? country->GetUnitTypeModels(type.GetIndex()) : nullptr;
  return models != nullptr ? models->GetCurrentModel() : nullptr;
}
} // namespace

bool IsSecondRank(const CSubUnitDefinition&) { return false; }

void GetResourceValues(CResourceValues& values, CCountry& country, int32_t goods)
{
  // Comes before the first write, so a refused index leaves the caller's values as they were.
  CheckWrapperIndex("GetResourceValues", goods, GOODS_COUNT);
  const EGoods kind = static_cast<EGoods>(goods);
  values.vDailyHome = ToFloat(country.GetHomeProduced().Get(goods));
  values.vConvoyedIn = ToFloat(country.GetConvoyedIn().Get(goods));
  values.vPool = ToFloat(country.GetPool().Get(goods));
  values.vDailyIncome = ToFloat(country.GetDailyIncome(kind));
  values.vDailyBalance = ToFloat(country.GetDailyBalance(kind));
}

bool CanAfford(const CEconomyBuildingTemplate& buildingTemplate, const CCountryTag& tag, float amount)
{
  const CCountry* country = tag.GetCountry();
  if (country == nullptr)
    return false;
  // The fixed point's float conversion is the rounding scripts expect; handed on as exact thousandths.
  const CFixedPoint thousandths(amount);
  // An amount of 1.5 becomes raw 1500 and is handed on as 1.5.
  return CanAffordEconomyBuilding(buildingTemplate, *country, thousandths.GetRaw() / 1000.0);
}

int32_t GetNumOfSlots(const CSubUnitDefinition& type, const CCountryTag& tag)
{
  const CHistoricalModel* model = CurrentModel(type, tag);
  return model != nullptr ? static_cast<int32_t>(model->GetSlots().size()) : 0;
}

CSlotData* GetSlot(const CSubUnitDefinition& type, const CCountryTag& tag, int32_t index)
{
  const CHistoricalModel* model = CurrentModel(type, tag);
  // Without a model the index is not looked at and the answer is null, in line with a slot count
  // of 0.
  if (model == nullptr)
    return nullptr;
  CheckWrapperIndex("GetSlot", index, static_cast<int64_t>(model->GetSlots().size()));
  // The pointer is lent to the script: the smart pointer in the model's table keeps owning the
  // slot.
  return model->GetSlots()[static_cast<size_t>(index)].get();
}
} // namespace kestrel_lua
