#include "map/weather.h"

void CWeather::Reset()
{
  m_StateKey = CString();
  m_UpdateCount = 0;
}

void CWeather::Update(const CProvince&) { ++m_UpdateCount; }
