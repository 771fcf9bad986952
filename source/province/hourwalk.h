// The provinces' hourly steps over the game's list of provinces: every province in an hour the weather steps, and
// in the hours between only those whose step can change anything (a night that begins or ends there, a front
// that moved over or was born there, a reveal that may run out). Machine-local: a load or any change of what the
// steps read outside them makes the next walk a full one, which starts the plan again.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>
#include <vector>

class CProvince;
struct SWeatherKeyLimits;

// Something a province's hourly step reads was changed outside the walk (its weather, its reveal, its night flag):
// the next walk steps every province.
void NoteProvinceHourChanged();
// What the plan of day and night is made of changed (a province made or gone, its latitude, hemisphere or place):
// it is made again.
void NoteProvinceDaylightChanged();
// A front moved over the province, or was born there, before this hour's walk: the walk steps it.
void NoteWeatherTouched(int32_t id);

// The global hours a province's weather steps in: one in three.
inline bool IsWeatherStepHour(int32_t hour) { return hour % 3 == 0; }
// Night at a local hour when it lies more than the span's hours from noon.
inline bool IsOutsideDaylight(int32_t local, int32_t span) { return !(12 - span <= local && local <= 12 + span); }
// The hours of daylight on either side of noon in the month, for a latitude factor and hemisphere.
int32_t GetNightSpan(bool northern, CFixedPoint latitude, int32_t month);
CFixedPoint GetDayLengthDeviation(bool northern, CFixedPoint latitude, int32_t month);

class CProvinceHourWalk
{
public:
  static CProvinceHourWalk& Get();

  // Each province's CProvince::HourlyUpdate that can change anything this hour, as the global time and weather
  // limits stand (CProvince::SetGlobalTime, CWeatherKeyPass): every province in list order in an hour of the
  // weather's step or whenever the plan does not hold, otherwise the few it names.
  void Step(const std::vector<CProvince*>& provinces);
  // The provinces were stepped some other way (in full): the next walk is a full one.
  void Forget();
  // See NoteWeatherTouched.
  void NoteTouched(int32_t id) { m_Touched.push_back(id); }

  // How many provinces the last walk stepped, and whether it stepped them all.
  size_t GetSteppedCount() const { return m_Stepped; }
  bool WasFull() const { return m_WasFull; }

private:
  bool Holds(const std::vector<CProvince*>& provinces, const SWeatherKeyLimits* limits, int32_t hour,
             int32_t month) const;
  void StepAll(const std::vector<CProvince*>& provinces);
  void StepChanging(const std::vector<CProvince*>& provinces, int32_t hour);
  void MakeClasses(const std::vector<CProvince*>& provinces, int32_t month);

  // The walk the plan was made for, and what held at its last walk.
  const std::vector<CProvince*>* m_List = nullptr;
  size_t m_Size = 0;
  int32_t m_Hour = -1;
  int32_t m_Month = -1;
  uint64_t m_Changes = 0;
  bool m_HasLimits = false;
  CFixedPoint m_Limits[6];
  // The provinces by the hours of the day that are night there (bit h for global hour h), in runs of one mask:
  // a run flips together, and most hours no run does.
  uint64_t m_Daylight = 0;
  int32_t m_ClassMonth = -1;
  std::vector<uint32_t> m_ClassMasks;
  std::vector<uint32_t> m_ClassStarts;
  std::vector<int32_t> m_ClassIndices;
  // The ids fronts touched this hour.
  std::vector<int32_t> m_Touched;
  // Indices revealed at the last full walk.
  std::vector<int32_t> m_Revealed;
  // By index, the walk that last stepped it: a province named twice steps once.
  std::vector<uint32_t> m_SteppedIn;
  uint32_t m_Walk = 0;
  size_t m_Stepped = 0;
  bool m_WasFull = true;
};
