#include "province/hourwalk.h"

#include "core/prefetch.h"
#include "map/weatherkeypass.h"
#include "province/province.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{
// Grows with every change outside the walk of what a province's hour reads; and with every change of what the
// day's and night's hours are made of.
uint64_t s_Changes = 1;
uint64_t s_Daylight = 1;

// The day length's deviation from 12 hours at the poles, in thousandths of an hour, January first. The jumps at
// June and December are as the game has always had them.
constexpr std::array<int32_t, 12> DAY_LENGTH_DEVIATIONS = {-6000, -3000, 0,    3000,  6000,  12000,
                                                           6000,  3000,  0,    -3000, -6000, -12000};

std::array<CFixedPoint, 6> LimitsOf(const SWeatherKeyLimits& limits)
{
  return {limits.snow, limits.snowStorm, limits.rain, limits.storm, limits.cloud, limits.partialCloud};
}
} // namespace

void NoteProvinceHourChanged() { ++s_Changes; }

void NoteProvinceDaylightChanged()
{
  ++s_Changes;
  ++s_Daylight;
}

void NoteWeatherTouched(int32_t id) { CProvinceHourWalk::Get().NoteTouched(id); }

CFixedPoint GetDayLengthDeviation(bool northern, CFixedPoint latitude, int32_t month)
{
  const int32_t index = ((northern ? month : month + 6) % 12 + 12) % 12;
  return CFixedPoint::FromRaw(DAY_LENGTH_DEVIATIONS[static_cast<size_t>(index)]) * latitude;
}

int32_t GetNightSpan(bool northern, CFixedPoint latitude, int32_t month)
{
  const CFixedPoint half = GetDayLengthDeviation(northern, latitude, month) / CFixedPoint(2);
  return half.GetRaw() / 1000 + 6;
}

CProvinceHourWalk& CProvinceHourWalk::Get()
{
  static CProvinceHourWalk walk;
  return walk;
}

void CProvinceHourWalk::Forget()
{
  m_List = nullptr;
  m_Touched.clear();
}

bool CProvinceHourWalk::Holds(const std::vector<CProvince*>& provinces, const SWeatherKeyLimits* limits, int32_t hour,
                              int32_t month) const
{
  if (m_List != &provinces || m_Size != provinces.size() || m_Changes != s_Changes || m_Daylight != s_Daylight ||
      m_Month != month || m_ClassMonth != month || (limits != nullptr) != m_HasLimits)
    return false;
  // An hour out of the day's range, or one the weather steps in, steps every province.
  if (hour < 0 || hour >= 24 || m_Hour < 0 || m_Hour >= 24 || IsWeatherStepHour(hour))
    return false;
  if (limits == nullptr)
    return true;
  const std::array<CFixedPoint, 6> now = LimitsOf(*limits);
  return std::equal(now.begin(), now.end(), m_Limits);
}

void CProvinceHourWalk::Step(const std::vector<CProvince*>& provinces)
{
  const SWeatherKeyLimits* limits = CWeatherKeyPass::GetLimits();
  const int32_t hour = CProvince::GetGlobalHour();
  const int32_t month = CProvince::GetGlobalMonth();
  if (m_SteppedIn.size() != provinces.size())
    m_SteppedIn.assign(provinces.size(), 0);
  if (++m_Walk == 0)
  {
    std::fill(m_SteppedIn.begin(), m_SteppedIn.end(), 0);
    m_Walk = 1;
  }
  if (Holds(provinces, limits, hour, month))
  {
    StepChanging(provinces, hour);
    m_WasFull = false;
  }
  else
  {
    StepAll(provinces);
    m_WasFull = true;
    m_List = &provinces;
    m_Size = provinces.size();
    m_Month = month;
    m_Changes = s_Changes;
    m_HasLimits = limits != nullptr;
    if (limits != nullptr)
    {
      const std::array<CFixedPoint, 6> now = LimitsOf(*limits);
      std::copy(now.begin(), now.end(), m_Limits);
    }
    if (m_Daylight != s_Daylight || m_ClassMonth != month)
      MakeClasses(provinces, month);
  }
  m_Hour = hour;
  m_Touched.clear();
}

void CProvinceHourWalk::StepAll(const std::vector<CProvince*>& provinces)
{
  m_Revealed.clear();
  // A province's hour reads its two hourly lines alone, and most hours take a few nanoseconds, shorter than a
  // line's way from memory by far: the look-ahead runs far ahead.
  CProvince* const* list = provinces.data();
  const size_t count = provinces.size();
  for (size_t index = 0; index < count; ++index)
  {
    if (index + 32 < count && list[index + 32] != nullptr)
      list[index + 32]->PrefetchHourly();
    if (CProvince* province = list[index])
    {
      province->HourlyUpdate();
      if (province->IsRevealed())
        m_Revealed.push_back(static_cast<int32_t>(index));
    }
  }
  m_Stepped = count;
}

void CProvinceHourWalk::StepChanging(const std::vector<CProvince*>& provinces, int32_t hour)
{
  CProvince* const* list = provinces.data();
  const size_t count = provinces.size();
  m_Stepped = 0;
  const auto step = [&](size_t index)
  {
    if (index >= count || list[index] == nullptr || m_SteppedIn[index] == m_Walk)
      return;
    m_SteppedIn[index] = m_Walk;
    list[index]->HourlyUpdate();
    ++m_Stepped;
  };
  const uint32_t now = uint32_t{1} << hour;
  const uint32_t before = uint32_t{1} << m_Hour;
  for (size_t run = 0; run < m_ClassMasks.size(); ++run)
  {
    const uint32_t mask = m_ClassMasks[run];
    if (((mask & now) != 0) == ((mask & before) != 0))
      continue;
    for (uint32_t at = m_ClassStarts[run]; at < m_ClassStarts[run + 1]; ++at)
      step(static_cast<size_t>(m_ClassIndices[at]));
  }
  for (const int32_t index : m_Revealed)
    step(static_cast<size_t>(index));
  for (const int32_t id : m_Touched)
    if (id >= 0)
      step(static_cast<size_t>(id));
}

void CProvinceHourWalk::MakeClasses(const std::vector<CProvince*>& provinces, int32_t month)
{
  std::vector<std::pair<uint32_t, int32_t>> masks;
  masks.reserve(provinces.size());
  for (size_t index = 0; index < provinces.size(); ++index)
  {
    const CProvince* province = provinces[index];
    if (province == nullptr)
      continue;
    // As the province's step keeps the span and works out the local hour.
    const int32_t span =
        static_cast<int8_t>(GetNightSpan(province->IsNorthern(), province->GetLatitudeFactor(), month));
    uint32_t mask = 0;
    for (int32_t hour = 0; hour < 24; ++hour)
      if (IsOutsideDaylight((province->GetHourOffset() + hour + 12) % 24, span))
        mask |= uint32_t{1} << hour;
    masks.emplace_back(mask, static_cast<int32_t>(index));
  }
  std::sort(masks.begin(), masks.end());
  m_ClassMasks.clear();
  m_ClassStarts.clear();
  m_ClassIndices.clear();
  for (size_t at = 0; at < masks.size(); ++at)
  {
    if (at == 0 || masks[at].first != masks[at - 1].first)
    {
      m_ClassMasks.push_back(masks[at].first);
      m_ClassStarts.push_back(static_cast<uint32_t>(at));
    }
    m_ClassIndices.push_back(masks[at].second);
  }
  m_ClassStarts.push_back(static_cast<uint32_t>(masks.size()));
  m_ClassMonth = month;
  m_Daylight = s_Daylight;
}
