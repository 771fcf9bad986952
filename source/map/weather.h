// CWeather: the weather of one province (temperature, pressure, wind, humidity, clouds, precipitation, mud
// and frost), advanced every third hour and swept by weather fronts; saved with the province as its block
// "weather". What other subsystems take from it are the effect queries (map/weathereffects.cpp).
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>
#include <vector>

class CProvince;
class CWeatherFront;

class CWeather : public CPersistent
{
public:
  CWeather();

  // The weather values and the front back to their start; the climate and its flag stay.
  void Reset();
  // The first call takes the land flag and the terrain's humidity and precipitation; every call takes the
  // province's effective infrastructure.
  void InitClimate(const CProvince& province);
  // One step of three hours. The province's season is brought up to date first.
  void Update(CProvince& province);
  // The temperature the province moves toward.
  CFixedPoint GetTargetTemperature(const CProvince& province) const;
  // Every value into its range.
  void Clamp();
  // One of seven constants (the empty one for clear skies), from the defines' graphics limits at the call.
  const CString& GetStateKey() const;
  // The state key of clear skies.
  static const CString& GetClearStateKey();
  // Eight localised lines: temperature, pressure, wind, humidity, clouds, precipitation, mud and frost.
  CString GetTooltip() const;
  // What a front leaving this province carries into the weathers of the provinces it enters.
  void SpreadTo(const std::vector<CWeather*>& targets);

  // --- Effects (map/weathereffects.cpp) ---
  CFixedPoint GetAttritionFactor() const;
  CFixedPoint GetLandMovementModifier() const;
  CFixedPoint GetSupplyTaxModifier() const;
  CFixedPoint GetLandCombatPenalty() const;
  CFixedPoint GetNavalPenalty() const;
  CFixedPoint GetAirPenalty() const;
  CFixedPoint GetBombingPenalty() const;
  CFixedPoint GetFiringRangeModifier() const;
  CFixedPoint GetSpottingModifier() const;
  bool IsFlyingAllowed() const;
  bool IsFreezing() const;

  CFixedPoint GetHumidity() const { return m_Humidity; }
  CFixedPoint GetPressure() const { return m_Pressure; }
  CFixedPoint GetWindSpeed() const { return m_WindSpeed; }
  CFixedPoint GetTemperature() const { return m_Temperature; }
  CFixedPoint GetPrecipitation() const { return m_Precipitation; }
  CFixedPoint GetMud() const { return m_Mud; }
  CFixedPoint GetFrozen() const { return m_Frozen; }
  CFixedPoint GetCloudCoverage() const { return m_CloudCoverage; }
  CFixedPoint GetInfrastructure() const { return m_Infrastructure; }
  bool IsClimateInitialised() const { return m_ClimateInitialised != 0; }
  bool IsLand() const { return m_Land; }
  // Whether a front lay over the province at the last step.
  bool HadFront() const { return m_Front != nullptr; }

  // The values as a test or the game start puts them; nothing is clamped.
  struct SValues
  {
    CFixedPoint humidity, pressure, windSpeed, temperature, precipitation, mud, frozen, cloudCoverage;
  };
  SValues GetValues() const;
  void SetValues(const SValues& values);
  void SetTemperature(CFixedPoint temperature) { m_Temperature = temperature; }
  void SetPressure(CFixedPoint pressure) { m_Pressure = pressure; }
  void SetWindSpeed(CFixedPoint speed) { m_WindSpeed = speed; }
  void SetCloudCoverage(CFixedPoint clouds) { m_CloudCoverage = clouds; }

  // Each of the eight values only where it differs from its start.
  void WriteMembers(ScriptWriter& writer) const override;
  // The eight keys; any other is passed over without a message.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  int32_t m_ClimateInitialised = 0;
  CFixedPoint m_Humidity;
  CFixedPoint m_Pressure;
  CFixedPoint m_WindSpeed;
  CFixedPoint m_Precipitation;
  // A moving army's step reads the last three: kept together, on one line of the province that holds them.
  CFixedPoint m_Mud;
  CFixedPoint m_Frozen;
  CFixedPoint m_Temperature;
  CFixedPoint m_CloudCoverage;
  bool m_Land = false;
  CFixedPoint m_TerrainHumidity;
  CFixedPoint m_TerrainPrecipitation;
  // The front over the province at the last step; only ever tested against null, and set again at each step.
  const CWeatherFront* m_Front = nullptr;
  CFixedPoint m_Infrastructure;
};
