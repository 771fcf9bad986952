// A province's economy: its development index, its workers, services and income, the day's values its
// country taxes, and its economy building and special building with their levels, construction flags, income
// and loss; saved with the province.
// Until the economy runs, the buildings and figures are put in by their owners.
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CCountry;
class CEconomyBuildingTemplate;
class CSubUnit;

class CEconomyBuilding
{
public:
  explicit CEconomyBuilding(CEconomyBuildingTemplate* buildingTemplate);
  ~CEconomyBuilding();

  // Never null for a building of a province.
  CEconomyBuildingTemplate* GetTemplate() const { return m_Template; }
  int32_t GetCurrent() const { return m_Current; }
  void SetCurrent(int32_t level) { m_Current = level; }
  // Under construction.
  bool IsInProgress() const { return m_Progress; }
  void SetInProgress(bool progress) { m_Progress = progress; }
  CFixedPoint GetIncome() const { return m_Income; }
  void SetIncome(CFixedPoint income) { m_Income = income; }
  CFixedPoint GetLoss() const { return m_Loss; }
  void SetLoss(CFixedPoint loss) { m_Loss = loss; }
  // The country a special building is listed for; the null tag for none.
  const CCountryTag& GetCountry() const { return m_Country; }
  void SetCountry(const CCountryTag& tag) { m_Country = tag; }
  // A special building's stored missile (owned; null for none) and its count of stored missiles.
  CSubUnit* GetStoredMissile() const { return m_StoredMissile.get(); }
  void SetStoredMissile(std::unique_ptr<CSubUnit> missile);
  CFixedPoint GetStoredCount() const { return m_StoredCount; }
  void SetStoredCount(CFixedPoint count) { m_StoredCount = count; }
  // A special building's step of every game hour; nothing until the economy runs it.
  void HourlyUpdate() {}

private:
  CEconomyBuildingTemplate* m_Template;
  int32_t m_Current = 0;
  bool m_Progress = false;
  CFixedPoint m_Income;
  CFixedPoint m_Loss;
  CCountryTag m_Country;
  std::unique_ptr<CSubUnit> m_StoredMissile;
  CFixedPoint m_StoredCount;
};

// The province's development index: its value, and whether anything has set it yet.
class CDevelopmentIndex : public CPersistent
{
public:
  CFixedPoint GetValue() const { return m_Value; }
  bool IsSet() const { return m_Set; }
  void SetValue(CFixedPoint value);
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

  int32_t GetProvinceId() const { return m_Province; }
  // Back to the start: no buildings, no workers, services or income; the development index at the defines'
  // start value, not set.
  void Reset();

  // "buildings"; null when the province has none.
  CEconomyBuilding* GetEconomyBuilding() const { return m_EconomyBuilding.get(); }
  void SetEconomyBuilding(std::unique_ptr<CEconomyBuilding> building) { m_EconomyBuilding = std::move(building); }
  // "special_building"; null when the province has none.
  CEconomyBuilding* GetSpecialBuilding() const { return m_SpecialBuilding.get(); }
  void SetSpecialBuilding(std::unique_ptr<CEconomyBuilding> building) { m_SpecialBuilding = std::move(building); }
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

  CFixedPoint GetDVI() const { return m_DevelopmentIndex.GetValue(); }
  // Stores the value and marks the index as set.
  void SetDVI(CFixedPoint value) { m_DevelopmentIndex.SetValue(value); }
  bool IsDVISet() const { return m_DevelopmentIndex.IsSet(); }
  // An economy whose development index does not follow the province's infrastructure.
  bool IsDVIExcluded() const { return m_DVIExcluded; }
  void SetDVIExcluded(bool excluded) { m_DVIExcluded = excluded; }
  // The day's production, services and consumption values (thousandths) that the country's income step
  // taxes. The economy will compute them; until it does their owners put them in, and they are not saved.
  CFixedPoint GetProductionValue() const { return m_ProductionValue; }
  void SetProductionValue(CFixedPoint value) { m_ProductionValue = value; }
  CFixedPoint GetServicesValue() const { return m_ServicesValue; }
  void SetServicesValue(CFixedPoint value) { m_ServicesValue = value; }
  CFixedPoint GetConsumptionValue() const { return m_ConsumptionValue; }
  void SetConsumptionValue(CFixedPoint value) { m_ConsumptionValue = value; }

  // What the economy sets up once the map is loaded; nothing until it runs.
  bool NeedsInitAfterMapLoad() const { return false; }
  void InitAfterMapLoad() {}

  // --- The daily passes of the game state's update; the economy fills them in. Each does nothing for an
  // economy without a building. ---
  void DistributeRGO() {}
  void DistributeWorkforce() {}
  // country: the position of the province's country in the game state's country list.
  void BeginDay(int32_t country) {}
  // partners: the countries in the order the province's country prefers them; goods: one entry per goods
  // template, shared by the country's provinces.
  void FirstTradePass(const std::vector<CCountry*>& partners, std::vector<int32_t>& goods) {}
  // position: the country's place in the day's trading order.
  void MarketPass(int32_t position) {}
  void SecondTradePass(const std::vector<CCountry*>& partners, std::vector<int32_t>& goods) {}
  // One entry per goods template: what the world market leaves the province's country of each.
  void ApplyGoodsBalance(const std::vector<CFixedPoint>& balance) {}
  // What the province offers its country of a goods template today; set by the economy's passes (tests
  // until they run), 0 for a template it does not offer.
  CFixedPoint GetMarketOffer(int32_t templateIndex) const;
  void SetMarketOffer(int32_t templateIndex, CFixedPoint amount) { m_MarketOffers[templateIndex] = amount; }

  // "development_index", "province", "free_workers", "old_rgo_workers", then "services", "consumption",
  // "income" and "service_workers" where they are above 0. The buildings are not saved yet.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  std::unique_ptr<CEconomyBuilding> m_EconomyBuilding;
  std::unique_ptr<CEconomyBuilding> m_SpecialBuilding;
  CDevelopmentIndex m_DevelopmentIndex;
  CFixedPoint m_Services;
  CFixedPoint m_Consumption;
  CFixedPoint m_Income;
  CFixedPoint m_ProductionValue;
  CFixedPoint m_ServicesValue;
  CFixedPoint m_ConsumptionValue;
  int32_t m_ServiceWorkers = 0;
  int32_t m_OldRGOWorkers = -1;
  int32_t m_FreeWorkers = 0;
  int32_t m_Province;
  bool m_DVIExcluded = false;
  std::map<int32_t, CFixedPoint> m_MarketOffers;
};
