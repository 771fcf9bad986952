#include "map/weather.h"

#include "config/defines.h"

#include <algorithm>

void CWeather::Reset()
{
  m_StateKey = CString();
  m_UpdateCount = 0;
  m_Precipitation = m_WindSpeed = m_CloudCover = m_Rain = m_CombatPenalty = CFixedPoint();
}

void CWeather::Update(const CProvince&) { ++m_UpdateCount; }

CFixedPoint CWeather::GetNavalImpact() const
{
  const CDefines* defines = GetDefines();
  if (defines == nullptr)
    return CFixedPoint();
  const CFixedPoint impact = m_WindSpeed * defines->GetWeather(DEFINE_WEATHER_NAVALWINDSPEEDMODIFIER) +
                             m_Rain * defines->GetWeather(DEFINE_WEATHER_NAVALRAINMODIFIER);
  return std::min(impact, CFixedPoint::FromRaw(990));
}
