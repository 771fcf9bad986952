// Population: the templates of "population_templates.txt" (the age range, the band width and how a total is
// spread over the bands), and CPopulationPyramid, the people of one province by age band, with its total and
// its workers, saved with the province; it gives the province's manpower and ages once a month.
#pragma once

#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPopulationTemplate : public CPersistent
{
public:
  explicit CPopulationTemplate(int32_t index) : m_Index(index) {}

  int32_t GetIndex() const { return m_Index; }
  // One share of the total per age band, youngest first.
  const std::vector<CFixedPoint>& GetShares() const { return m_Shares; }
  // The total spread over the bands of the database's age range: each band the share (as a 15-bit fraction,
  // truncated) of the total, rounded down; a band without a share gets nothing.
  std::vector<int32_t> Distribute(int32_t total) const;

  // "value": the list of shares.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  int32_t m_Index;
  std::vector<CFixedPoint> m_Shares;
};

class CNullPopulationTemplate : public CPopulationTemplate
{
public:
  CNullPopulationTemplate() : CPopulationTemplate(0) {}
};

class CPopulationTemplateDataBase
{
public:
  // Created on first use, empty: no age range, no templates.
  static CPopulationTemplateDataBase* GetInstance();
  static void DestroyInstance();

  // Two statements first ("max_age", "granularity"; another key counts as one of them and is ignored), then
  // the templates, numbered from 1 in file order after the null template.
  void Load(ScriptReader& reader);
  void Clear();

  int32_t GetMaxAge() const { return m_MaxAge; }
  int32_t GetGranularity() const { return m_Granularity; }
  // ceil(max age / granularity); 0 without a positive granularity.
  int32_t GetBandCount() const;
  int32_t GetTemplateCount() const { return static_cast<int32_t>(m_Templates.size()); }
  // The null template for an index outside the database.
  const CPopulationTemplate& GetTemplate(int32_t index) const;

  // Whether ageing may run with these defines: the age steps must go down and the bands have a width. The
  // first refusal after a load is logged.
  bool CanAge(int32_t stepYears) const;

private:
  CPopulationTemplateDataBase() = default;

  int32_t m_MaxAge = 0;
  int32_t m_Granularity = 0;
  std::vector<std::unique_ptr<CPopulationTemplate>> m_Templates;
  mutable bool m_RefusalLogged = false;
};

class CPopulationPyramid : public CPersistent
{
public:
  // The pyramid of the province, spread by the population template of the index: as many empty bands as the
  // template database gives (none before it is loaded).
  CPopulationPyramid(int32_t provinceId, int32_t templateIndex);

  int32_t GetProvinceId() const { return m_Province; }
  int32_t GetTemplate() const { return m_Template; }
  int32_t GetTotalPopulation() const { return m_Total; }
  int32_t GetPreviousTotal() const { return m_PreviousTotal; }
  // The total as it stands becomes the previous one.
  void KeepTotalAsPrevious() { m_PreviousTotal = m_Total; }
  int32_t GetWorkers() const { return m_Workers; }
  void SetWorkers(int32_t workers) { m_Workers = workers; }
  CFixedPoint GetEpidemic() const { return m_Epidemic; }
  void SetEpidemic(CFixedPoint epidemic) { m_Epidemic = epidemic; }
  const std::vector<int32_t>& GetBands() const { return m_Bands; }
  // The bands, youngest first, and their total.
  void SetBands(const std::vector<int32_t>& bands);

  // Every band 0, no epidemic, no workers; the total back to the one the pyramid was loaded with.
  void Clear();
  // Empty bands of the database's count, no epidemic, no total, no workers; the template of the index
  // unless it is -1.
  void Reset(int32_t templateIndex);
  // The total spread over the bands by the pyramid's template.
  void SetPopulation(int32_t total);
  // A third of the people aged 20 to 59.
  void UpdateWorkers();
  // The whole thousands of people aged 20 to 44, scaled by the controller's "population_manpower", in
  // thousands.
  int32_t CalcManpower() const;
  // Takes the people from the bands of ages 20 to 45, youngest first, each band a little more than the
  // share the amount is of the manpower; false when there is no manpower.
  bool RemoveManpower(int32_t amount);
  int32_t GetFightingAgePopulation() const;
  // The month: ageing, deaths and births by the controller's population growth (0.020 without one), then
  // the total and the workers.
  void Update();
  void Age(CFixedPoint growth);

  // "population_distribution", "epidemic" (when not 0), "workers", "total".
  void WriteMembers(ScriptWriter& writer) const override;
  // Those keys and "template"; "total" also becomes the total a Clear restores. A band list of another
  // length than the database's is logged and cut or filled with empty bands.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  // The people of the bands starting at the ages first to last, walking the bands while their start age is
  // not above the walk's last age.
  int64_t SumBands(int32_t firstAge, int32_t lastAge, int32_t lastWalkedAge) const;

  std::vector<int32_t> m_Bands;
  CFixedPoint m_Epidemic;
  int32_t m_Total = 0;
  int32_t m_PreviousTotal = 0;
  int32_t m_Template;
  int32_t m_Workers = 0;
  int32_t m_BaseTotal = 0;
  int32_t m_Province;
};

// The Lua class "CPopulationPyramid": GetTemplate, GetAgeData, GetWorkers, GetTotalPopulation, GetEpidemic.
const SLuaClass& GetPopulationPyramidLuaClass();
