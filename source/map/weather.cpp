#include "map/weather.h"

void CWeather::Reset()
{
  m_StateKey = CString();
  m_UpdateCount = 0;
  m_Precipitation = m_WindSpeed = m_CloudCover = m_Rain = m_CombatPenalty = CFixedPoint();
}

void CWeather::Update(const CProvince&) { ++m_UpdateCount; }
