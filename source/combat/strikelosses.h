// CLossRecord: the losses that strikes add up for one country or war: the manpower, equipment, land, air and naval
// losses, the province of the last strike and the number of strikes, dated when the record was made (the
// records are made on demand). The sums stop at the 32-bit bounds, as the other loss counters do.
#pragma once

#include "core/date.h"

#include <cstdint>

// What one strike cost: the first manpower figure counts in thousandths, the second in whole men.
struct SStrikeFigures
{
  int32_t manpowerThousandths = 0;
  int32_t manpower = 0;
  int32_t equipment = 0;
  int32_t land = 0;
  int32_t air = 0;
  int32_t naval = 0;
};

class CLossRecord
{
public:
  // Dated today.
  CLossRecord();

  // The other's five losses; the province, the strike count and the date stay.
  void Add(const CLossRecord& other);
  // One strike more in the province (0 for none).
  void AddStrike(int32_t province, const SStrikeFigures& strike);

  int32_t GetManpowerLoss() const { return m_ManpowerLoss; }
  int32_t GetEquipmentLoss() const { return m_EquipmentLoss; }
  int32_t GetProvince() const { return m_Province; }
  int32_t GetLandLoss() const { return m_LandLoss; }
  int32_t GetAirLoss() const { return m_AirLoss; }
  int32_t GetNavalLoss() const { return m_NavalLoss; }
  int32_t GetEvents() const { return m_Events; }
  const CTorDate& GetDate() const { return m_Date; }

private:
  int32_t m_ManpowerLoss = 0;
  int32_t m_EquipmentLoss = 0;
  int32_t m_Province = 0;
  int32_t m_LandLoss = 0;
  int32_t m_AirLoss = 0;
  int32_t m_NavalLoss = 0;
  int32_t m_Events = 0;
  CTorDate m_Date;
};
