// A province's economy: its development index, its workers, services and income, the day's values its
// country taxes, and its economy building and special building with their levels, construction flags, income
// and loss; saved with the province.
#pragma once

#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "economy/economybuilding.h"
#include "economy/economygoods.h"
#include "economy/producedgoods.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CCountry;
class CEconomyFactors;
class CProvince;
class CRegion;
class CTradeCursor;

// The province's development index: its value, and whether anything has set it yet.
class CDevelopmentIndex : public CPersistent
{
public:
  CFixedPoint GetValue() const { return m_Value; }
  bool IsSet() const { return m_Set; }
  void SetValue(CFixedPoint value);
  // The value in the defines' DI_SCALE: value x DI_SCALE, and back by a division.
  CFixedPoint GetScaledValue() const;
  void SetScaledValue(CFixedPoint scaled);
  // The start value, not set.
  void Reset(CFixedPoint value);

  void WriteMembers(ScriptWriter& writer) const override;
  // "value", which also marks the index as set.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CFixedPoint m_Value;
  bool m_Set = false;
};

class CProvinceEconomy : public CPersistent
{
public:
  explicit CProvinceEconomy(int32_t provinceId);

  // Told by its province, whose template never changes: whether it is land. Untold, the economy asks the
  // province's template each time.
  void SetLand(bool land) { m_Land = land ? 1 : 0; }

  int32_t GetProvinceId() const { return m_Province; }
  // Back to the start: no buildings, no resources, no workers, services or goods bought; the development index
  // at the defines' start value, not set.
  void Reset();

  // "buildings"; null when the province has none.
  CEconomyBuilding* GetEconomyBuilding() const { return m_EconomyBuilding.get(); }
  void SetEconomyBuilding(std::unique_ptr<CEconomyBuilding> building) { m_EconomyBuilding = std::move(building); }
  // "special_building"; null when the province has none.
  CSpecialBuilding* GetSpecialBuilding() const { return m_SpecialBuilding.get(); }
  void SetSpecialBuilding(std::unique_ptr<CSpecialBuilding> building) { m_SpecialBuilding = std::move(building); }
  // A building of the template, standing in the province, when the slot is empty; else nothing.
  void ConstructBuilding(CEconomyBuildingTemplate* buildingTemplate);
  void ConstructSpecialBuilding(CEconomyBuildingTemplate* buildingTemplate);
  // The economy building's level; each does nothing without a building. Expanding and setting recompute the
  // capacity and price; reducing and raising move the level alone, within 0 and the max level.
  void ExpandBuilding();
  void ReduceBuildingLevel(CFixedPoint amount);
  void RaiseBuildingLevel(CFixedPoint amount);
  void SetBuildingLevel(CFixedPoint level);
  // 0 without a building.
  CFixedPoint GetBuildingLevel() const;
  // The building's income less its loss; 0 without a building.
  CFixedPoint GetBuildingResult() const;

  // The raw-goods deposit: normally none or one entry.
  const std::vector<std::unique_ptr<CEconomyGood>>& GetResources() const { return m_Resources; }
  // Sets the amount of the goods' entry, or appends one.
  void SetResource(const CEconomyGoodsTemplate* goods, CFixedPoint amount);
  // The deposit becomes the one entry of the goods and amount.
  void SetOnlyResource(const CEconomyGoodsTemplate* goods, CFixedPoint amount);
  // Raw goods made per unit of deposit: the raw-goods workers over the need per unit, with exactly one entry;
  // else 0. No upper bound of its own.
  CFixedPoint GetResourceEfficiency() const;
  // The deposit times the efficiency when there is exactly one entry; else 0.
  CFixedPoint GetResourceProduction() const;
  // Of the deposit when it is of the goods; else what the factory makes of it at its working capacity.
  CFixedPoint GetGoodsProduction(int32_t goodsIndex) const;

  // 1 + the owner's value of the modifier, for a land province; 1 otherwise.
  CFixedPoint GetModifierFactor(const CString& name) const;
  CFixedPoint GetGoodsProvinceFactor(int32_t goodsIndex) const;
  CFixedPoint GetGroupProvinceFactor(int32_t goodsIndex) const;
  // 1 + group factor x goods factor: 2.000 without modifiers.
  CFixedPoint GetGoodsProductionFactor(int32_t goodsIndex) const;
  // 1 + the owner's country values of the goods and its group, multiplied.
  CFixedPoint GetGoodsCountryFactor(int32_t goodsIndex) const;

  // 1 - revolt risk / 100.
  CFixedPoint GetRevoltFactor() const;
  CFixedPoint GetDVITarget(CFixedPoint a, CFixedPoint b) const;
  // A never-set index takes the infrastructure; a set one moves one DVI_BASE_TIME x DVI_UPDATE_DAYS-th of the
  // way to infrastructure / 10 + the target.
  void UpdateDVI(CFixedPoint a, CFixedPoint b);

  CFixedPoint GetServices() const { return m_Services; }
  void SetServices(CFixedPoint services) { m_Services = services; }
  CFixedPoint GetIncome() const { return m_Income; }
  void SetIncome(CFixedPoint income) { m_Income = income; }
  CFixedPoint GetConsumption() const { return m_Consumption; }
  void SetConsumption(CFixedPoint consumption) { m_Consumption = consumption; }
  // Services, consumption and income together: what the province is worth beside the others.
  CFixedPoint GetOutputValue() const { return m_Services + m_Consumption + m_Income; }
  int32_t GetFreeWorkers() const { return m_FreeWorkers; }
  void SetFreeWorkers(int32_t workers) { m_FreeWorkers = workers; }
  int32_t GetServiceWorkers() const { return m_ServiceWorkers; }
  void SetServiceWorkers(int32_t workers) { m_ServiceWorkers = workers; }
  // Yesterday's service workers; 0 on the first day and after a load.
  int32_t GetPreviousServiceWorkers() const { return m_PreviousServiceWorkers; }
  void SetPreviousServiceWorkers(int32_t workers) { m_PreviousServiceWorkers = workers; }
  // -1 until the raw-goods workers are first distributed.
  int32_t GetOldRGOWorkers() const { return m_OldRGOWorkers; }
  void SetOldRGOWorkers(int32_t workers) { m_OldRGOWorkers = workers; }
  // The day's services; not saved, made again each day.
  CFixedPoint GetServicesProduced() const { return m_ServicesProduced; }
  void SetServicesProduced(CFixedPoint services) { m_ServicesProduced = services; }
  // What the population bought today, one entry per goods template (as many as were loaded when the economy was
  // made); a goods index outside reads 0 and is not stored.
  CFixedPoint GetGoodsBought(int32_t goodsIndex) const;
  void SetGoodsBought(int32_t goodsIndex, CFixedPoint amount);
  // The entries themselves, for a walk that asks for them ahead.
  const std::vector<CFixedPoint>& GetGoodsBoughtTable() const { return m_GoodsBought; }
  // The day's raw goods by goods template index; not saved, made again each day. 0 for goods not made.
  CFixedPoint GetProducedGoods(int32_t goodsIndex) const;
  void SetProducedGoods(int32_t goodsIndex, CFixedPoint amount) { m_ProductionPerGoods.Set(goodsIndex, amount); }

  CFixedPoint GetDVI() const { return m_DevelopmentIndex.GetValue(); }
  // Stores the value and marks the index as set.
  void SetDVI(CFixedPoint value) { m_DevelopmentIndex.SetValue(value); }
  bool IsDVISet() const { return m_DevelopmentIndex.IsSet(); }
  CDevelopmentIndex& GetDevelopmentIndex() { return m_DevelopmentIndex; }
  // An economy whose development index does not follow the province's infrastructure.
  bool IsDVIExcluded() const { return m_DVIExcluded; }
  void SetDVIExcluded(bool excluded) { m_DVIExcluded = excluded; }
  // The day's production, services and consumption values that the country's income step taxes: the
  // building's profit (the income), the services produced and the consumption.
  CFixedPoint GetProductionValue() const { return m_Income; }
  CFixedPoint GetServicesValue() const { return m_ServicesProduced; }
  CFixedPoint GetConsumptionValue() const { return m_Consumption; }
  // Set by the day's building steps: the building is under construction; the province has a factory.
  bool IsBuildingInProgress() const { return m_BuildingInProgress != 0; }
  bool HasEconomyBuilding() const { return m_HasEconomyBuilding != 0; }

  // What the economy sets up once the map is loaded; nothing until it runs.
  bool NeedsInitAfterMapLoad() const { return false; }
  void InitAfterMapLoad() {}

  // --- The daily passes of the game state's update; the economy fills them in. Each does nothing for an
  // economy without a building. ---
  // The raw-goods workers from the region's free workers: the whole need on the first day, then a
  // PRICE_TWEAKER_WORKFORCE share of it more or less as the owner's goods sell, never below 0.100 of it; then
  // the day's services and raw goods. A province without a region is left alone. factors: the day's owner
  // factors, shared by the provinces of one pass; without them the province looks its owner's modifiers up.
  void DistributeRGO(CEconomyFactors* factors = nullptr);
  // The service workers, then the factory's, from what the region has left.
  void DistributeWorkforce(CEconomyFactors* factors = nullptr);
  // share: the owner's services-worker share. A hundredth of the target on the first day (and after a load),
  // then as the owner's services sell; at least 10, at most the free workers.
  int32_t UpdateServiceWorkers(CFixedPoint share, const CEconomyFactors* factors = nullptr);
  // The services and raw goods of the day, offered on the market by the owner; nothing without a deposit.
  void CalcProduction(CEconomyFactors* factors = nullptr);
  // The building's morning: a suspension of yesterday is lifted (Produce sets it again while money falls
  // short), the workforce ratio follows the workers, and the market inputs are bought from the country's own
  // stock. country: the position of the province's country in the game state's country list, which is its
  // index.
  void BeginDay(int32_t country);
  // partners: the countries in the order the province's country prefers them; goods: one entry per goods
  // template, shared by the country's provinces.
  // The building buys the rest of its inputs from the partners and produces.
  void FirstTradePass(CTradeCursor& partners);
  void FirstTradePass(const std::vector<CCountry*>& partners, std::vector<int32_t>& goods);
  // The population's first purchase, from the owner's own offer (BuyDemands).
  void MarketPass() { BuyDemands(OwnerIndex()); }
  // The population's second purchase, from the partners of the pass (SettleDemands).
  void SecondTradePass(CTradeCursor& partners) { SettleDemands(partners); }
  // What the province's population wants of the goods a day: per "amount" people the goods' demand, raised by
  // the development index times the goods' DVI scale; 0 without people.
  CFixedPoint GetDemand(int32_t goodsIndex) const;
  // For every market goods (no pool goods) the population wants: as much as the price allows (all of it at or
  // below the cost, cost / price of it above) from the country's own offer, into the goods bought today.
  void BuyDemands(int32_t country);
  // For every goods: what the price allows of the want, less what was bought today, from the sellers, in the
  // owner's name; then the goods bought go back to 0, and the consumption is the development index times the
  // demands' amount digits.
  void SettleDemands(CTradeCursor& sellers);
  // One entry per goods template: what the province's country sold of each. The building's accounts; its
  // profit becomes the province's income (0 without a building).
  void ApplyGoodsBalance(const std::vector<CFixedPoint>& balance);
  // What the province put on the market of a goods template today: its raw goods and its factory's market
  // output. Read after the day's production; 0 for a template it does not offer.
  CFixedPoint GetMarketOffer(int32_t templateIndex) const;

  // "development_index", "buildings" and "special_building" where there are, "province", "free_workers",
  // "old_rgo_workers", then "services", "consumption", "income" and "service_workers" where they are above
  // 0, and the first resource entry as goods key = amount.
  void WriteMembers(ScriptWriter& writer) const override;
  // A second building block replaces the first; every goods key appends a resource entry.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  // The province's effective infrastructure; 0.010 without a province.
  CFixedPoint Infrastructure() const;
  CProvince* Province() const;
  // The owner's country index; 0 without a province.
  int32_t OwnerIndex() const;
  // A land province of the game state: the one kind whose owner's modifiers count.
  bool IsLandProvince(const CProvince* province) const;
  // The day's factors when they hold the owner of this land province; else null.
  CEconomyFactors* OwnerFactors(CEconomyFactors* factors, const CProvince* province, int32_t owner) const;
  // A region driven below 0 workers is set to 0, and the factory and the province lose theirs for the day.
  void ClearRegionShortfall(CRegion& region);

  std::unique_ptr<CEconomyBuilding> m_EconomyBuilding;
  std::unique_ptr<CSpecialBuilding> m_SpecialBuilding;
  CDevelopmentIndex m_DevelopmentIndex;
  std::vector<CFixedPoint> m_GoodsBought;
  CFixedPoint m_ServicesProduced;
  CFixedPoint m_Services;
  CFixedPoint m_Consumption;
  CFixedPoint m_Income;
  int32_t m_ServiceWorkers = 0;
  int32_t m_PreviousServiceWorkers = 0;
  int32_t m_OldRGOWorkers = -1;
  int32_t m_FreeWorkers = 0;
  int32_t m_Province;
  // Set by the day's building steps: the building is under construction; the province has a factory.
  int32_t m_BuildingInProgress = 0;
  int32_t m_HasEconomyBuilding = 0;
  bool m_DVIExcluded = false;
  // 1 land, 0 not, -1 not told.
  int8_t m_Land = -1;
  std::vector<std::unique_ptr<CEconomyGood>> m_Resources;
  CProducedGoods m_ProductionPerGoods;
};

// The Lua class "CProvinceEconomy" (reached by the province's "GetProvinceEconomy"): GetDVI, SetDVI,
// ConstructBuilding, ConstructSpecialBuilding.
const SLuaClass& GetProvinceEconomyLuaClass();
