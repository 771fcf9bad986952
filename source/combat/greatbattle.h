// CGreatBattle: one country's losses in a great battle, the record the game state keeps of every battle whose
// losses passed the defines' limits: what the country lost, the battle's province and the date it ended.
#pragma once

#include "combat/lossrecord.h"
#include "core/date.h"

#include <cstdint>

class CGreatBattle
{
public:
  int32_t GetManpowerLost() const { return m_ManpowerLost; }
  void SetManpowerLost(int32_t lost) { m_ManpowerLost = lost; }
  // Whole money units of destroyed equipment.
  int32_t GetMoneyLost() const { return m_MoneyLost; }
  void SetMoneyLost(int32_t lost) { m_MoneyLost = lost; }
  int32_t GetProvinceId() const { return m_ProvinceId; }
  void SetProvinceId(int32_t id) { m_ProvinceId = id; }
  int32_t GetRegimentsDestroyed() const { return m_RegimentsDestroyed; }
  void SetRegimentsDestroyed(int32_t destroyed) { m_RegimentsDestroyed = destroyed; }
  int32_t GetAirWingsDestroyed() const { return m_AirWingsDestroyed; }
  void SetAirWingsDestroyed(int32_t destroyed) { m_AirWingsDestroyed = destroyed; }
  int32_t GetShipsLost() const { return m_ShipsLost; }
  void SetShipsLost(int32_t lost) { m_ShipsLost = lost; }
  // The index of the country's tag.
  int32_t GetCountryIndex() const { return m_CountryIndex; }
  void SetCountryIndex(int32_t index) { m_CountryIndex = index; }
  const CTorDate& GetDate() const { return m_Date; }
  void SetDate(const CTorDate& date) { m_Date = date; }

  // The five counters as a war or a month keeps them: manpower, money, regiments, air wings, ships.
  SLossRecord ToLossRecord() const
  {
    return SLossRecord{{m_ManpowerLost, m_MoneyLost, m_RegimentsDestroyed, m_AirWingsDestroyed, m_ShipsLost}, m_Date};
  }

private:
  int32_t m_ManpowerLost = 0;
  int32_t m_MoneyLost = 0;
  int32_t m_ProvinceId = 0;
  int32_t m_RegimentsDestroyed = 0;
  int32_t m_AirWingsDestroyed = 0;
  int32_t m_ShipsLost = 0;
  int32_t m_CountryIndex = 0;
  CTorDate m_Date;
};
