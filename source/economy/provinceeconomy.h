// A province's economy as far as the map model reads it: its economy building and special building with
// their levels, construction flags, income and loss, the province's services, income and free workers,
// and the workers of its population. Until the economy runs, the values are put in by their owners.
#pragma once

#include "core/fixedpoint.h"
#include "country/countrytag.h"

#include <cstdint>
#include <memory>

class CEconomyBuildingTemplate;

class CEconomyBuilding
{
public:
  explicit CEconomyBuilding(CEconomyBuildingTemplate* buildingTemplate) : m_Template(buildingTemplate) {}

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

private:
  CEconomyBuildingTemplate* m_Template;
  int32_t m_Current = 0;
  bool m_Progress = false;
  CFixedPoint m_Income;
  CFixedPoint m_Loss;
  CCountryTag m_Country;
};

class CProvinceEconomy
{
public:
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
  int32_t GetFreeWorkers() const { return m_FreeWorkers; }
  void SetFreeWorkers(int32_t workers) { m_FreeWorkers = workers; }

private:
  std::unique_ptr<CEconomyBuilding> m_EconomyBuilding;
  std::unique_ptr<CEconomyBuilding> m_SpecialBuilding;
  CFixedPoint m_Services;
  CFixedPoint m_Income;
  int32_t m_FreeWorkers = 0;
};

class CPopulationPyramid
{
public:
  int32_t GetWorkers() const { return m_Workers; }
  void SetWorkers(int32_t workers) { m_Workers = workers; }

private:
  int32_t m_Workers = 0;
};
