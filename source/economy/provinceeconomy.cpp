/*
 * Keeps the economic state of one province: its development index, raw goods, up to one economy
 * and one special building, and the goods its people bought. On a trading day BeginDay readies the
 * building and buys its inputs, FirstTradePass lets it produce with the trade partners, and
 * ApplyGoodsBalance turns the day's balance into income. UpdateDVI moves the development index
 * towards a target made of infrastructure, revolt risk and two factors from the caller. The
 * province is held by id and looked up in the current game state when needed, so most calculations
 * have a fallback for a province that is not found.
 */
#include "economy/provinceeconomy.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/economybuildings.h"
#include "economy/economyfactors.h"
#include "economy/worldmarket.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>
#include <iterator>

namespace
{
// Gives 0 while there are no defines, so an economy can be made before they are loaded.
CFixedPoint GetDefaultDVI()
{
  const CDefines* defines = GetDefines();
  return defines != nullptr ? defines->GetEconomy(DEFINE_ECONOMY_DEFAULT_DI_VALUE) : CFixedPoint();
}

// Workers are counted from 0 up (the old raw-goods workers from -1, none counted yet): a value below is
// malformed and leaves the member as it was.
bool ReadAtLeast(ScriptReader& reader, int32_t& out, int32_t minimum) { return reader.ReadInt(out, minimum, INT32_MAX); }
} // namespace

// The set mark matters to UpdateDVI: a marked index moves in small steps, an unmarked one is
// replaced by the infrastructure.
void CDevelopmentIndex::SetValue(CFixedPoint value)
{
  m_Value = value;
  m_Set = true;
}

CFixedPoint CDevelopmentIndex::GetScaledValue() const { return m_Value * GetDefine(DEFINE_ECONOMY_DI_SCALE); }

// The inverse of GetScaledValue; it goes through SetValue, so the index also counts as set.
void CDevelopmentIndex::SetScaledValue(CFixedPoint scaled) { SetValue(scaled / GetDefine(DEFINE_ECONOMY_DI_SCALE)); }

// Gives a starting value without marking the index as set, so the next UpdateDVI still begins from
// the infrastructure and not from this value.
void CDevelopmentIndex::Reset(CFixedPoint value)
{
  m_Value = value;
  m_Set = false;
}

void CDevelopmentIndex::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(KEYWORD_VALUE, m_Value); }

// Only a value that was read well marks the index as set. After a failed read an unset index stays
// unset, and the first update chooses its value.
void CDevelopmentIndex::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_VALUE)
    CPersistent::ReadMember(reader, key);
  else if (reader.ReadFixedPoint(m_Value))
    m_Set = true;
}

CProvinceEconomy::CProvinceEconomy(int32_t provinceId)
    : m_GoodsBought(static_cast<size_t>(CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplateCount())),
      m_Province(provinceId)
{
  Reset();
}

void CProvinceEconomy::Reset()
{
  // Zeroed in place: the table keeps its length, so goods it already had room for need no new
  // allocation.
  std::fill(m_GoodsBought.begin(), m_GoodsBought.end(), CFixedPoint());
  m_ServicesProduced = CFixedPoint();
  m_Services = CFixedPoint();
  m_Consumption = CFixedPoint();
  m_ServiceWorkers = 0;
  m_PreviousServiceWorkers = 0;
  m_OldRGOWorkers = -1;
  // The default stays unmarked, which lets the first UpdateDVI replace it.
  m_DevelopmentIndex.Reset(GetDefaultDVI());
  m_EconomyBuilding.reset();
  m_SpecialBuilding.reset();
  m_Resources.clear();
  m_ProductionPerGoods.Clear();
  m_BuildingInProgress = 0;
  m_HasEconomyBuilding = 0;
}

CFixedPoint CProvinceEconomy::GetGoodsBought(int32_t goodsIndex) const
{
  return goodsIndex >= 0 && static_cast<size_t>(goodsIndex) < m_GoodsBought.size()
             ? m_GoodsBought[static_cast<size_t>(goodsIndex)]
             : CFixedPoint();
}

// An index outside both the goods database and the table is dropped without a report. The larger
// of the two lengths is the bound, so entries the table already holds stay writable even if the
// database is smaller.
void CProvinceEconomy::SetGoodsBought(int32_t goodsIndex, CFixedPoint amount)
{
  // An economy made before the goods were loaded makes room for them when first used.
  const int32_t count = CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplateCount();
  if (goodsIndex < 0 || goodsIndex >= std::max(count, static_cast<int32_t>(m_GoodsBought.size())))
    return;
  // Grows to the full goods count at once, not just to this index: with 40 goods and an empty
  // table, setting goods 5 makes 40 entries, and later goods find their place ready.
  if (static_cast<size_t>(goodsIndex) >= m_GoodsBought.size())
    m_GoodsBought.resize(static_cast<size_t>(count));
  m_GoodsBought[static_cast<size_t>(goodsIndex)] = amount;
}

CFixedPoint CProvinceEconomy::GetProducedGoods(int32_t goodsIndex) const
{
  return m_ProductionPerGoods.Get(goodsIndex);
}

// Adds the stored raw goods of the day to what the building offers of the same goods, since both
// can supply it.
CFixedPoint CProvinceEconomy::GetMarketOffer(int32_t templateIndex) const
{
  const CFixedPoint made = m_EconomyBuilding != nullptr ? m_EconomyBuilding->GetMarketOutput(templateIndex) : CFixedPoint();
  return GetProducedGoods(templateIndex) + made;
}

// Members at their zero default are mostly left out to keep the save short; ReadMember then never
// sees their keys and the reset values stand.
void CProvinceEconomy::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_DEVELOPMENT_INDEX, m_DevelopmentIndex);
  if (m_EconomyBuilding != nullptr)
    writer.WriteMember(KEYWORD_BUILDINGS, *m_EconomyBuilding);
  if (m_SpecialBuilding != nullptr)
    writer.WriteMember(KEYWORD_SPECIAL_BUILDING, *m_SpecialBuilding);
  writer.WriteMember(KEYWORD_PROVINCE, m_Province);
  writer.WriteMember(KEYWORD_FREE_WORKERS, m_FreeWorkers);
  writer.WriteMember(KEYWORD_OLD_RGO_WORKERS, m_OldRGOWorkers);
  if (m_Services > CFixedPoint())
    writer.WriteMember(KEYWORD_SERVICES, m_Services);
  if (m_Consumption > CFixedPoint())
    writer.WriteMember(KEYWORD_CONSUMPTION, m_Consumption);
  if (m_Income > CFixedPoint())
    writer.WriteMember(KEYWORD_INCOME, m_Income);
  if (m_ServiceWorkers > 0)
    writer.WriteMember(KEYWORD_SERVICE_WORKERS, m_ServiceWorkers);
  // The raw goods is written under its goods' own key instead of a fixed keyword, so an entry
  // without a template has no key and is passed over. ReadMember finds the goods again by that
  // name.
  if (!m_Resources.empty() && m_Resources.front()->GetTemplate() != nullptr)
    writer.WriteNamedFixedPoint(m_Resources.front()->GetTemplate()->GetKey(), m_Resources.front()->GetAmount());
}

void CProvinceEconomy::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DEVELOPMENT_INDEX:
    reader.ReadObject(m_DevelopmentIndex);
    break;
  case KEYWORD_BUILDINGS:
  {
    // Read into a fresh object and moved in afterwards, so a repeated key replaces the earlier
    // building whole instead of mixing the two.
    auto building = std::make_unique<CEconomyBuilding>(nullptr);
    reader.ReadObject(*building);
    m_EconomyBuilding = std::move(building);
    break;
  }
  case KEYWORD_SPECIAL_BUILDING:
  {
    auto building = std::make_unique<CSpecialBuilding>(nullptr);
    reader.ReadObject(*building);
    m_SpecialBuilding = std::move(building);
    break;
  }
  case KEYWORD_PROVINCE:
  {
    // The economy belongs to its province: a save naming another one cannot move it.
    int32_t province = m_Province;
    // Both bounds are the economy's own id: for province 12 only 12 is in range. The value goes
    // into a local that is then dropped, so the member cannot change.
    reader.ReadInt(province, m_Province, m_Province);
    break;
  }
  case KEYWORD_FREE_WORKERS:
    ReadAtLeast(reader, m_FreeWorkers, 0);
    break;
  case KEYWORD_OLD_RGO_WORKERS:
    ReadAtLeast(reader, m_OldRGOWorkers, -1);
    break;
  case KEYWORD_SERVICE_WORKERS:
    // Equal at every day's end: a loaded game's service workers go on following the market.
    if (ReadAtLeast(reader, m_ServiceWorkers, 0))
      m_PreviousServiceWorkers = m_ServiceWorkers;
    break;
  case KEYWORD_SERVICES:
    reader.ReadFixedPoint(m_Services);
    break;
  case KEYWORD_CONSUMPTION:
    reader.ReadFixedPoint(m_Consumption);
    break;
  case KEYWORD_INCOME:
    reader.ReadFixedPoint(m_Income);
    break;
  default:
    // Goods names come from the database and cannot be switch cases, so the key's text is looked
    // up here. What names no goods is left to the base class.
    if (const CEconomyGoodsTemplate* goods =
            CEconomyGoodsTemplateDataBase::GetInstance()->FindTemplate(reader.GetKeyToken().GetString()))
    {
      CFixedPoint amount;
      if (reader.ReadFixedPoint(amount))
        m_Resources.push_back(std::make_unique<CEconomyGood>(goods, amount));
    }
    else
      CPersistent::ReadMember(reader, key);
    break;
  }
}

namespace
{
CProvince* ProvinceOf(int32_t id) { return CCurrentGameState::GetInstance()->GetProvince(id); }

// The null template stands in for an unknown index, so the factor methods can use the result
// without a check of their own.
const CEconomyGoodsTemplate& GoodsOf(int32_t index)
{
  const CEconomyGoodsTemplate* goods = CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplate(index);
  return goods != nullptr ? *goods : *CEconomyGoodsTemplateDataBase::GetNullTemplate();
}

// Null when the province, a valid owner or the owner's country is lacking; callers hand that null
// on to CEconomyFactors.
const CModifier* OwnerModifier(const CProvince* province)
{
  const CCountry* owner = province != nullptr && province->GetOwner().IsValid() ? province->GetOwner().GetCountry() : nullptr;
  return owner != nullptr ? &owner->GetGlobalModifier() : nullptr;
}
} // namespace

// A standing building is kept and the given template ignored; the caller learns nothing of it, so
// check first where that matters.
void CProvinceEconomy::ConstructBuilding(CEconomyBuildingTemplate* buildingTemplate)
{
  if (m_EconomyBuilding != nullptr)
    return;
  m_EconomyBuilding = std::make_unique<CEconomyBuilding>(buildingTemplate);
  m_EconomyBuilding->SetProvince(m_Province);
}

void CProvinceEconomy::ConstructSpecialBuilding(CEconomyBuildingTemplate* buildingTemplate)
{
  if (m_SpecialBuilding != nullptr)
    return;
  m_SpecialBuilding = std::make_unique<CSpecialBuilding>(buildingTemplate);
  m_SpecialBuilding->SetProvince(m_Province);
}

// Counts from the current level, not from the maximum: a building worn down to 2.5 gets 3.5 as its
// new capacity.
void CProvinceEconomy::ExpandBuilding()
{
  if (m_EconomyBuilding != nullptr)
    m_EconomyBuilding->SetCapacity(m_EconomyBuilding->GetCurrent() + CFixedPoint(1));
}

// Stops at 0: taking 1 from a level of 0.4 leaves 0.
void CProvinceEconomy::ReduceBuildingLevel(CFixedPoint amount)
{
  if (m_EconomyBuilding != nullptr)
    m_EconomyBuilding->SetCurrent(std::max(m_EconomyBuilding->GetCurrent() - amount, CFixedPoint()));
}

// Repairs up to the maximum level but never beyond it: 2.8 of 3 raised by 0.5 ends at 3, not 3.3.
// Growth past the maximum goes through ExpandBuilding or SetBuildingLevel.
void CProvinceEconomy::RaiseBuildingLevel(CFixedPoint amount)
{
  if (m_EconomyBuilding != nullptr)
    m_EconomyBuilding->SetCurrent(std::min(m_EconomyBuilding->GetCurrent() + amount, m_EconomyBuilding->GetMaxLevel()));
}

void CProvinceEconomy::SetBuildingLevel(CFixedPoint level)
{
  if (m_EconomyBuilding != nullptr)
    m_EconomyBuilding->SetCapacity(level);
}

CFixedPoint CProvinceEconomy::GetBuildingLevel() const
{
  return m_EconomyBuilding != nullptr ? m_EconomyBuilding->GetCurrent() : CFixedPoint();
}

CFixedPoint CProvinceEconomy::GetBuildingResult() const
{
  return m_EconomyBuilding != nullptr ? m_EconomyBuilding->GetProfit() : CFixedPoint();
}

// Goods are matched by template pointer. An entry for the same goods is replaced, while other
// goods keep theirs; SetOnlyResource is the one that drops them.
void CProvinceEconomy::SetResource(const CEconomyGoodsTemplate* goods, CFixedPoint amount)
{
  for (std::unique_ptr<CEconomyGood>& resource : m_Resources)
    if (resource->GetTemplate() == goods)
    {
      resource = std::make_unique<CEconomyGood>(goods, amount);
      return;
    }
  m_Resources.push_back(std::make_unique<CEconomyGood>(goods, amount));
}

void CProvinceEconomy::SetOnlyResource(const CEconomyGoodsTemplate* goods, CFixedPoint amount)
{
  m_Resources.clear();
  m_Resources.push_back(std::make_unique<CEconomyGood>(goods, amount));
}

// Answers only for a province with exactly one raw goods. With none or several there is no single
// amount to give, and the result is 0; GetGoodsProduction answers per goods.
CFixedPoint CProvinceEconomy::GetResourceProduction() const
{
  return m_Resources.size() == 1 ? m_Resources.front()->GetAmount() * GetResourceEfficiency() : CFixedPoint();
}

// Calculates from the present state, unlike GetProducedGoods, which returns the stored amount of
// the day. Raw goods come first: if one matches, the building's output is not looked at. Otherwise
// an output of 2 at a working capacity of 3 and an efficiency of 0.5 gives 0.5 x (2 x 3) = 3.
CFixedPoint CProvinceEconomy::GetGoodsProduction(int32_t goodsIndex) const
{
  for (const std::unique_ptr<CEconomyGood>& resource : m_Resources)
    if (resource->GetTemplate() != nullptr && resource->GetTemplate()->GetIndex() == goodsIndex)
      return resource->GetAmount() * GetResourceEfficiency();
  CFixedPoint made;
  if (m_EconomyBuilding != nullptr)
    for (const std::unique_ptr<CEconomyGood>& output : m_EconomyBuilding->GetTemplate()->GetOutputGoods().GetGoods())
      if (output->GetTemplate() != nullptr && output->GetTemplate()->GetIndex() == goodsIndex)
        made = m_EconomyBuilding->GetEfficiency() * (output->GetAmount() * m_EconomyBuilding->GetWorkingCapacity());
  return made;
}

bool CProvinceEconomy::IsLandProvince(const CProvince* province) const
{
  if (m_Province <= 0 || province == nullptr)
    return false;
  // An m_Land of 0 or more is the answer itself; below 0 it is not known and the province's
  // template decides, with no template counting as not land.
  return m_Land >= 0 ? m_Land != 0 : province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

// Off land the factor is a neutral 1, so the owner's modifiers change nothing there.
CFixedPoint CProvinceEconomy::GetModifierFactor(const CString& name) const
{
  const CProvince* province = ProvinceOf(m_Province);
  return IsLandProvince(province) ? CEconomyFactors::ModifierFactor(OwnerModifier(province), name) : CFixedPoint(1);
}

CFixedPoint CProvinceEconomy::GetGoodsProvinceFactor(int32_t goodsIndex) const
{
  return GetModifierFactor(GoodsOf(goodsIndex).GetProvinceModifierKey());
}

CFixedPoint CProvinceEconomy::GetGroupProvinceFactor(int32_t goodsIndex) const
{
  const CEconomyGoodsGroup* group = GoodsOf(goodsIndex).GetGroup();
  return GetModifierFactor(group != nullptr ? group->GetProvinceModifierKey() : CString());
}

CFixedPoint CProvinceEconomy::GetGoodsProductionFactor(int32_t goodsIndex) const
{
  // Off land no modifier counts: 1 + 1 x 1.
  const CProvince* province = ProvinceOf(m_Province);
  return CEconomyFactors::GoodsProductionFactor(IsLandProvince(province) ? OwnerModifier(province) : nullptr, goodsIndex);
}

// Has no land check, unlike the province factors: the owner's modifier counts wherever the
// province lies.
CFixedPoint CProvinceEconomy::GetGoodsCountryFactor(int32_t goodsIndex) const
{
  return CEconomyFactors::GoodsCountryFactor(OwnerModifier(ProvinceOf(m_Province)), goodsIndex);
}

CFixedPoint CProvinceEconomy::GetRevoltFactor() const
{
  const CProvince* province = ProvinceOf(m_Province);
  const int64_t risk = province != nullptr ? province->CalcRevoltRisk().GetRaw() : 0;
  // Worked out in raw units, in 64 bits so the product has room. A raw risk of 5000 takes off 50
  // and leaves 950; at 100000 the factor reaches 0. The division truncates, so a raw risk below
  // 100 costs nothing, and without a province the full 1000 remains.
  return CFixedPoint::FromSaturatedRaw(1000 - risk * 1000 / 100000);
}

// A plain product, so one factor of 0 brings the whole target to 0; UpdateDVI still adds its own
// base from the infrastructure.
CFixedPoint CProvinceEconomy::GetDVITarget(CFixedPoint a, CFixedPoint b) const
{
  return Infrastructure() * b * a * GetRevoltFactor();
}

void CProvinceEconomy::UpdateDVI(CFixedPoint a, CFixedPoint b)
{
  const CFixedPoint infrastructure = Infrastructure();
  if (!m_DevelopmentIndex.IsSet())
  {
    // The first update takes the infrastructure as it is, since there is no earlier value worth
    // approaching slowly.
    m_DevelopmentIndex.SetValue(infrastructure);
    return;
  }
  const CFixedPoint old = m_DevelopmentIndex.GetValue();
  const CFixedPoint length = GetDefine(DEFINE_ECONOMY_DVI_BASE_TIME) * GetDefine(DEFINE_ECONOMY_DVI_UPDATE_DAYS);
  const CFixedPoint base = CFixedPoint::FromRaw(infrastructure.GetRaw() * 1000 / 10000);
  // Each call closes one part in `length` of the gap, so the index drifts towards base plus
  // target. With infrastructure 0.8 the base is 0.08; with both factors 1 and a revolt factor of
  // 0.9 the target is 0.72. From 0.5 over a length of 30 the step is (0.08 + 0.72 - 0.5) / 30 =
  // 0.01, giving 0.51.
  m_DevelopmentIndex.SetValue(old + (base + GetDVITarget(a, b) - old) / length);
}

// Without a province a small raw value of 10 is used rather than 0, so what is built on it does
// not vanish altogether.
CFixedPoint CProvinceEconomy::Infrastructure() const
{
  const CProvince* province = ProvinceOf(m_Province);
  return province != nullptr ? province->GetEffectiveInfrastructure() : CFixedPoint::FromRaw(10);
}

void CProvinceEconomy::BeginDay(int32_t country)
{
  if (m_EconomyBuilding == nullptr)
    return;
  CEconomyBuilding& building = *m_EconomyBuilding;
  // Yesterday's suspension is lifted and the workforce ratio renewed before the inputs are bought,
  // so the purchase runs on today's state. Keep BuyInputs last.
  building.SetSuspended(false);
  building.UpdateWorkforceRatio();
  m_BuildingInProgress = building.IsInProgress() ? 1 : 0;
  if (building.GetTemplate()->GetType() == KEYWORD_ECONOMY_BUILDING)
    m_HasEconomyBuilding = 1;
  building.BuyInputs(country);
}

// For callers without a cursor: makes one over the partners, with `goods` as its position storage,
// and runs the other overload on it.
void CProvinceEconomy::FirstTradePass(const std::vector<CCountry*>& partners, std::vector<int32_t>& goods)
{
  CTradeCursor::WithPositions(partners, goods, [this](CTradeCursor& cursor) { FirstTradePass(cursor); });
}

void CProvinceEconomy::FirstTradePass(CTradeCursor& partners)
{
  if (m_EconomyBuilding == nullptr)
    return;
  // Only raises the mark; BeginDay is what sets it back to 0, so work under way at either moment
  // of the day counts.
  if (m_EconomyBuilding->IsInProgress())
    m_BuildingInProgress = 1;
  if (m_EconomyBuilding->GetTemplate()->GetType() == KEYWORD_ECONOMY_BUILDING)
    m_HasEconomyBuilding = 1;
  m_EconomyBuilding->Produce(partners);
}

void CProvinceEconomy::ApplyGoodsBalance(const std::vector<CFixedPoint>& balance)
{
  if (m_EconomyBuilding == nullptr)
  {
    // Clears the income explicitly, or a province that lost its building would keep showing its
    // last profit.
    m_Income = CFixedPoint();
    return;
  }
  // The accounting has to come before the profit is read, so that the income follows this day's
  // balance.
  m_EconomyBuilding->DailyAccounting(balance);
  m_Income = m_EconomyBuilding->GetProfit();
}

// --- Lua face ---

namespace
{
// Each row holds the Lua name, the arguments and a description. The row count below is taken with
// std::size, so a new row needs no other change here.
const SLuaMember PROVINCE_ECONOMY_LUA_MEMBERS[] = {
    {"GetDVI", "(self)", "CProvinceEconomy::GetDVI"},
    {"SetDVI", "(self, value)", "CProvinceEconomy::SetDVI: marks the index as set"},
    {"ConstructBuilding", "(self, CEconomyBuildingTemplate)", "CProvinceEconomy::ConstructBuilding"},
    {"ConstructSpecialBuilding", "(self, CEconomyBuildingTemplate)", "CProvinceEconomy::ConstructSpecialBuilding"},
};
} // namespace

const SLuaClass& GetProvinceEconomyLuaClass()
{
  // Built once on the first call and kept for the rest of the program, so the returned reference
  // stays valid.
  static const SLuaClass luaClass = {"CProvinceEconomy", PROVINCE_ECONOMY_LUA_MEMBERS,
                                     std::size(PROVINCE_ECONOMY_LUA_MEMBERS)};
  return luaClass;
}
