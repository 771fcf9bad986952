#include "map/weathermanager.h"

#include "config/defines.h"
#include "core/random.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/weatherfront.h"
#include "map/weathersettings.h"
#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>

namespace
{
constexpr CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }

const char* const RANDOM_SOURCE = "weathermanager.cpp";
constexpr int32_t UNREACHED = 99999;
constexpr int32_t COOLDOWN_BASE = 24;
constexpr int32_t COOLDOWN_SPREAD = 48;
constexpr CFixedPoint ROTATION = Raw(10);

const std::vector<std::pair<int32_t, int32_t>>& LowPressureZones()
{
  static const std::vector<std::pair<int32_t, int32_t>> none;
  const CMap* map = GetMap();
  return map != nullptr ? map->GetDefinition().lowPressureZones : none;
}

CProvince* FindProvince(int32_t id)
{
  const CMap* map = GetMap();
  return map != nullptr ? map->GetProvince(id) : nullptr;
}

int32_t FrontsPerZone() { return GetWeatherSetting(DEFINE_WEATHER_MAXFROMEACHPRESSURE).GetTruncated(); }
} // namespace

CWeatherManager::CWeatherManager() = default;

CWeatherManager::~CWeatherManager() = default;

void CWeatherManager::Reset()
{
  Clear();
  // A new game starts from no history: a machine that played before must spawn as one that did not.
  m_Cooldowns.clear();
  m_ZoneDirections.clear();
}

void CWeatherManager::Clear()
{
  m_Fronts.clear();
  // It names provinces of the map, and an empty queue makes the next walk reset every distance.
  m_Queue.clear();
}

void CWeatherManager::Init()
{
  const size_t zones = LowPressureZones().size();
  m_Cooldowns.assign(zones, 0);
  m_ZoneDirections.resize(zones);
  if (const CDefines* defines = GetDefines())
    GetWeatherSettings().CopyFrom(*defines);
}

void CWeatherManager::Update(const std::vector<CProvince*>& provinces)
{
  const CMap* map = GetMap();
  if (map == nullptr)
    return;
  const SMapDefinition& definition = map->GetDefinition();
  FitZones();
  for (int32_t& cooldown : m_Cooldowns)
    --cooldown;
  for (const int32_t id : definition.highPressureZones)
    if (CProvince* zone = map->GetProvince(id))
      SpreadHighPressure(*zone);
  const size_t most = static_cast<size_t>(std::max(FrontsPerZone(), 0)) * definition.lowPressureZones.size();
  SSpawnScan scan;
  while (m_Fronts.size() < most)
  {
    std::unique_ptr<CWeatherFront> front = SpawnFront(scan);
    if (front == nullptr)
      break;
    m_Fronts.push_back(std::move(front));
  }
  for (CProvince* province : provinces)
    if (province != nullptr)
      province->SetWeatherFront(nullptr);
  for (size_t index = 0; index < m_Fronts.size();)
  {
    if (m_Fronts[index]->Update())
    {
      ++index;
      continue;
    }
    const CProvince* home = m_Fronts[index]->GetHome();
    for (size_t zone = 0; zone < definition.lowPressureZones.size(); ++zone)
      if (home != nullptr && definition.lowPressureZones[zone].first == home->GetId())
        m_Cooldowns[zone] = 0;
    m_Fronts.erase(m_Fronts.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void CWeatherManager::SpreadHighPressure(CProvince& zone)
{
  const CMap* map = GetMap();
  if (map == nullptr)
    return;
  // Every province unreached: those the last walk reached hold a distance, the others still hold the reset's,
  // so a walk resets only its predecessor's queue (a large world walks from hundreds of zones each hour). A
  // province reached where its limit was already 0 or below is never queued and keeps its distance; such a
  // distance (2100 and more with the sample's settings) gives a limit that no pressure is below.
  if (m_Queue.empty())
  {
    for (int32_t id = 0; id < map->GetProvinceCount(); ++id)
      if (CProvince* province = map->GetProvince(id))
        province->SetWeatherDistance(UNREACHED);
  }
  else
    for (CProvince* province : m_Queue)
      province->SetWeatherDistance(UNREACHED);
  const CFixedPoint most = GetWeatherSetting(DEFINE_WEATHER_PRESSUREMAX);
  const CFixedPoint reduction = GetWeatherSetting(DEFINE_WEATHER_PRESSUREREDUCTION);
  const CFixedPoint propagation = GetWeatherSetting(DEFINE_WEATHER_PRESSUREPROPAGATION);
  zone.GetWeather().SetPressure(most);
  zone.SetWeatherDistance(0);
  m_Queue.clear();
  m_Queue.push_back(&zone);
  for (size_t head = 0; head < m_Queue.size(); ++head)
  {
    const CProvince& s = *m_Queue[head];
    if (s.GetTemplate() == nullptr)
      continue;
    for (const CAdjacency& adjacency : s.GetTemplate()->GetAdjacencies())
    {
      CProvince* n = map->GetProvince(adjacency.neighbour);
      if (n == nullptr || n->GetTemplate() == nullptr)
        continue;
      const int32_t e = s.GetWeatherDistance() + n->GetTemplate()->GetSizeClass();
      if (e >= n->GetWeatherDistance())
        continue;
      const CFixedPoint limit = most - (CFixedPoint(e) * reduction);
      CWeather& weather = n->GetWeather();
      if (weather.GetPressure() >= limit)
        continue;
      weather.SetPressure(weather.GetPressure() + propagation);
      n->SetWeatherDistance(e);
      if (limit > CFixedPoint())
        m_Queue.push_back(n);
    }
  }
}

void CWeatherManager::FitZones()
{
  const size_t zones = LowPressureZones().size();
  // No cooldowns yet, or a save that held another map's count.
  if (m_Cooldowns.empty() || m_Cooldowns.size() != zones)
    Init();
  m_ZoneDirections.resize(zones);
}

std::unique_ptr<CWeatherFront> CWeatherManager::SpawnFront()
{
  SSpawnScan scan;
  return SpawnFront(scan);
}

std::unique_ptr<CWeatherFront> CWeatherManager::SpawnFront(SSpawnScan& scan)
{
  FitZones();
  const std::vector<std::pair<int32_t, int32_t>>& zones = LowPressureZones();
  const int32_t perZone = FrontsPerZone();
  size_t chosen = zones.size();
  CProvince* home = nullptr;
  // The living fronts of each home, counted once: a large world has thousands of fronts and zones.
  std::vector<int32_t>& living = scan.living;
  if (!scan.counted)
  {
    scan.counted = true;
    if (const CMap* map = GetMap())
      living.assign(static_cast<size_t>(std::max(map->GetProvinceCount(), 0)), 0);
    for (const std::unique_ptr<CWeatherFront>& front : m_Fronts)
      if (const CProvince* frontHome = front->GetHome();
          frontHome != nullptr && static_cast<size_t>(frontHome->GetId()) < living.size())
        ++living[static_cast<size_t>(frontHome->GetId())];
  }
  for (size_t i = scan.next; i < zones.size() && i < m_Cooldowns.size(); ++i)
  {
    CProvince* province = FindProvince(zones[i].first);
    if (province == nullptr)
      continue;
    province->UpdateSeason();
    const int32_t season = province->GetSeason();
    if ((zones[i].second & (1 << season)) == 0 || province->GetWeatherFront() != nullptr || m_Cooldowns[i] >= 1)
      continue;
    m_Cooldowns[i] = 0;
    if (static_cast<size_t>(province->GetId()) < living.size() && living[static_cast<size_t>(province->GetId())] < perZone)
    {
      chosen = i;
      home = province;
      break;
    }
  }
  scan.next = home == nullptr ? zones.size() : chosen + 1;
  if (home == nullptr)
    return nullptr;

  CFixedPoint direction;
  if (m_ZoneDirections[chosen] == CFixedPoint())
    direction = CFixedPoint::FromRaw(NextRandom(RandomLocation(RANDOM_SOURCE, 1)) % 1000);
  else
  {
    direction = m_ZoneDirections[chosen] + (CFixedPoint::One() / GetWeatherSetting(DEFINE_WEATHER_MAXFROMEACHPRESSURE));
    if (direction > CFixedPoint::One())
      direction = direction - CFixedPoint::One();
  }
  m_ZoneDirections[chosen] = direction;
  m_Cooldowns[chosen] = COOLDOWN_BASE + NextRandom(RandomLocation(RANDOM_SOURCE, 2)) % COOLDOWN_SPREAD;
  const CFixedPoint rotation = home->IsNorthern() ? -ROTATION : ROTATION;
  ++living[static_cast<size_t>(home->GetId())];
  return std::make_unique<CWeatherFront>(home, direction, rotation);
}

void CWeatherManager::RunRounds(const std::vector<CProvince*>& provinces, int32_t rounds)
{
  for (int32_t round = 0; round < rounds; ++round)
  {
    Update(provinces);
    for (CProvince* province : provinces)
      if (province != nullptr)
        province->GetWeather().Update(*province);
  }
}

void CWeatherManager::MarkFrontProvinces()
{
  for (const std::unique_ptr<CWeatherFront>& front : m_Fronts)
    front->MarkProvinces();
}

void CWeatherManager::WriteMembers(ScriptWriter& writer) const
{
  for (const std::unique_ptr<CWeatherFront>& front : m_Fronts)
    writer.WriteMember(KEYWORD_FRONT, *front);
  if (!m_Cooldowns.empty())
    WriteIntegerList(writer, KEYWORD_COOLDOWNS, m_Cooldowns);
  if (!m_ZoneDirections.empty())
    writer.WriteFixedPointList(KEYWORD_ZONE_DIRECTIONS, m_ZoneDirections.data(), m_ZoneDirections.size());
}

void CWeatherManager::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_FRONT:
  {
    auto front = std::make_unique<CWeatherFront>();
    reader.ReadObject(*front);
    m_Fronts.push_back(std::move(front));
    break;
  }
  case KEYWORD_COOLDOWNS:
    m_Cooldowns.clear();
    ReadIntegerList(reader, m_Cooldowns);
    break;
  case KEYWORD_ZONE_DIRECTIONS:
    m_ZoneDirections.clear();
    ReadListElements(reader, [this](ScriptReader& in, int32_t)
    {
      CFixedPoint value;
      if (in.ReadFixedPoint(value))
        m_ZoneDirections.push_back(value);
    });
    break;
  default:
    reader.SkipValue();
    break;
  }
}

const char* RunWeatherTest(CWeatherManager& manager, const std::vector<CProvince*>& provinces, int32_t rounds)
{
  manager.Init();
  manager.Clear();
  manager.RunRounds(provinces, rounds);
  return "Weather test run.";
}
