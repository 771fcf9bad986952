// CWeather: the weather of one province, saved with it as its block "weather". So far its state key (what
// the map shows: rain, snow, storm, clouds; empty for clear skies) and the number of steps it was advanced;
// temperature, pressure, wind and the rest come with the weather model.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>

class CCountryTag;
class CProvince;

class CWeather : public CPersistent
{
public:
  // Clear skies again; the steps taken are forgotten.
  void Reset();
  // One step of the province's weather.
  void Update(const CProvince& province);

  const CString& GetStateKey() const { return m_StateKey; }
  // What the battles read of the weather: 0 until the weather model computes them (and saves them then).
  // The rain that shortens naval combat distances.
  CFixedPoint GetPrecipitation() const { return m_Precipitation; }
  void SetPrecipitation(CFixedPoint value) { m_Precipitation = value; }
  CFixedPoint GetWindSpeed() const { return m_WindSpeed; }
  void SetWindSpeed(CFixedPoint value) { m_WindSpeed = value; }
  CFixedPoint GetCloudCover() const { return m_CloudCover; }
  void SetCloudCover(CFixedPoint value) { m_CloudCover = value; }
  CFixedPoint GetRain() const { return m_Rain; }
  void SetRain(CFixedPoint value) { m_Rain = value; }
  // What the weather adds to a naval battle's chance of breaking off: wind speed and rain by their defines,
  // at most 0.990.
  CFixedPoint GetNavalImpact() const;
  // The share by which the weather weakens a country's units in battle; 0 for none.
  CFixedPoint GetCombatPenalty(const CCountryTag& /*country*/) const { return m_CombatPenalty; }
  void SetCombatPenalty(CFixedPoint value) { m_CombatPenalty = value; }
  int32_t GetUpdateCount() const { return m_UpdateCount; }
  // The relative change the weather makes to an army's speed, and whether aircraft of the country may fly in
  // it: no change and yes until the weather model.
  CFixedPoint GetMovementEffect(const CCountryTag& /*country*/) const { return CFixedPoint(); }
  bool AllowsFlying(const CCountryTag& /*country*/) const { return true; }

private:
  CString m_StateKey;
  int32_t m_UpdateCount = 0;
  CFixedPoint m_Precipitation;
  CFixedPoint m_WindSpeed;
  CFixedPoint m_CloudCover;
  CFixedPoint m_Rain;
  CFixedPoint m_CombatPenalty;
};
