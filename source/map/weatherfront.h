// CWeatherFront: a band of low pressure born at a low-pressure zone that moves over the provinces in a compass
// direction every few hours, turning slowly and carrying its provinces' weather into the ones it enters, until
// it breaks up. Saved in the weather manager's block as "front".
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>
#include <vector>

class CProvince;
class CWeather;

class CWeatherFront : public CPersistent
{
public:
  // As a save reads it.
  CWeatherFront() = default;
  // Over its home alone, lowering the home's pressure by a drawn drop; it moves at its first update.
  CWeatherFront(CProvince* home, CFixedPoint direction, CFixedPoint rotation);
  CWeatherFront(const CWeatherFront&) = delete;
  CWeatherFront& operator=(const CWeatherFront&) = delete;
  // The provinces still covered lose their front.
  ~CWeatherFront() override;

  // The hour's step; false once the front has died.
  bool Update();
  // "WEATHER_FRONT" with its direction's name.
  CString GetTooltip() const;

  CFixedPoint GetDirection() const { return m_Direction; }
  CFixedPoint GetRotation() const { return m_Rotation; }
  int32_t GetSpeed() const { return m_Speed; }
  CProvince* GetHome() const { return m_Home; }
  const std::vector<CProvince*>& GetProvinces() const { return m_Provinces; }
  // What a load rebuilds of the provinces' marks: this front marks the provinces it covers, except those the
  // save says had lost their mark (to a front after it that left them, or to one that died).
  void MarkProvinces();
  // The half-width of the arc the front enters neighbours in, by how many provinces it covers.
  static CFixedPoint GetSpread(size_t covered);

  // "direction", "rotation", "speed", "home", the block "provinces" of ids, and "left": those of them whose mark
  // is not this front's.
  void WriteMembers(ScriptWriter& writer) const override;
  // Ids the map lacks are passed over with an error line; other keys are ignored.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CFixedPoint m_Direction;
  // In the order they were entered.
  std::vector<CProvince*> m_Provinces;
  CProvince* m_Home = nullptr;
  CFixedPoint m_Rotation;
  // Hours left until the next move.
  int32_t m_Speed = 0;
  // The step's scratch lists, kept so that a step allocates nothing once they have grown; after a read, the
  // provinces "left" names until MarkProvinces.
  std::vector<CProvince*> m_Left;
  std::vector<CWeather*> m_Entered;
};

// The localised name of the compass direction a heading (in turns) points to.
CString GetDirectionName(CFixedPoint direction);
// Whether the heading lies within half-width of the centre (raw thousandths of a turn); the heading itself is
// not brought into a turn, and the ends of the arc keep the sign of what they were made from.
bool IsAngleInArc(int32_t direction, int32_t centre, int32_t halfWidth);
