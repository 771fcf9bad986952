// CPopulationPyramid: the people of one province by age band, with its total and its workers; saved with the
// province. Ageing, births and the spreading of a total over the bands come with the population templates.
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"

#include <cstdint>
#include <vector>

class CPopulationPyramid : public CPersistent
{
public:
  // The pyramid of the province, spread by the population template of the index.
  CPopulationPyramid(int32_t provinceId, int32_t templateIndex) : m_Province(provinceId), m_Template(templateIndex) {}

  int32_t GetProvinceId() const { return m_Province; }
  int32_t GetTemplate() const { return m_Template; }
  int32_t GetTotalPopulation() const { return m_Total; }
  int32_t GetWorkers() const { return m_Workers; }
  void SetWorkers(int32_t workers) { m_Workers = workers; }
  CFixedPoint GetEpidemic() const { return m_Epidemic; }
  const std::vector<int32_t>& GetBands() const { return m_Bands; }
  // The bands, youngest first, and their total.
  void SetBands(const std::vector<int32_t>& bands);

  // The people of fighting age the armed forces may draw on. None until the population templates give the
  // bands their ages.
  int32_t CalcManpower() const { return 0; }

  // Every band 0, no epidemic, no workers; the total back to the one the pyramid was loaded with.
  void Clear();

  // "population_distribution", "epidemic" (when not 0), "workers", "total".
  void WriteMembers(ScriptWriter& writer) const override;
  // Those keys and "template"; "total" also becomes the total a Clear restores.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  std::vector<int32_t> m_Bands;
  CFixedPoint m_Epidemic;
  int32_t m_Total = 0;
  int32_t m_Province;
  int32_t m_Template;
  int32_t m_Workers = 0;
  int32_t m_BaseTotal = 0;
};
