#include "map/weathermanager.h"

#include "config/defines.h"
#include "core/prefetch.h"
#include "core/random.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/weatherfront.h"
#include "map/weathersettings.h"
#include "province/hourwalk.h"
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
  NoteProvinceHourChanged();
  Clear();
  // A new game starts from no history: a machine that played before must spawn as one that did not.
  m_Cooldowns.clear();
  m_ZoneDirections.clear();
}

void CWeatherManager::Clear()
{
  NoteProvinceHourChanged();
  m_Fronts.clear();
  // It names the provinces of the map.
  m_Graph = SPressureGraph();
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
  if (FitPressureGraph())
  {
    BeginWalks();
    SPressureGraph& graph = m_Graph;
    graph.traces.resize(static_cast<size_t>(definition.highPressureZones.GetSize()));
    size_t zone = 0;
    for (const int32_t id : definition.highPressureZones)
    {
      if (map->GetProvince(id) == nullptr || zone >= graph.traces.size())
      {
        ++zone;
        continue;
      }
      SPressureGraph::STrace& trace = graph.traces[zone];
      if (m_ReplayWalks && trace.zone == id && Replay(trace))
        ++graph.counts.replayed;
      else
      {
        Walk(id, trace);
        ++graph.counts.walked;
      }
      graph.last = static_cast<int32_t>(zone++);
    }
    EndWalks();
  }
  const size_t most = static_cast<size_t>(std::max(FrontsPerZone(), 0)) * definition.lowPressureZones.size();
  SSpawnScan scan;
  while (m_Fronts.size() < most)
  {
    std::unique_ptr<CWeatherFront> front = SpawnFront(scan);
    if (front == nullptr)
      break;
    // Its birth bounds its home's weather.
    NoteWeatherTouched(front->GetHome()->GetId());
    m_Fronts.push_back(std::move(front));
  }
  // Every province loses its front: only a front's own provinces hold one (a front marks the provinces it
  // covers and unmarks those it leaves, and its end unmarks the rest), so the rest need no visit.
  (void)provinces;
  for (const std::unique_ptr<CWeatherFront>& front : m_Fronts)
    for (CProvince* province : front->GetProvinces())
      province->SetWeatherFront(nullptr);
  // The zones of the dead fronts' homes are freed after the moves, which read no cooldown: one pass over the
  // zones however many fronts die. The marks are taken back after it, so that most hours touch none.
  m_DeadHomes.resize(static_cast<size_t>(std::max(map->GetProvinceCount(), 0)), 0);
  bool died = false;
  size_t kept = 0;
  for (size_t index = 0; index < m_Fronts.size(); ++index)
  {
    // A front moves when its wait ends: the provinces it enters then take the weather it carries.
    const bool moves = m_Fronts[index]->GetSpeed() <= 1;
    if (m_Fronts[index]->Update())
    {
      if (moves)
        for (const CProvince* province : m_Fronts[index]->GetProvinces())
          NoteWeatherTouched(province->GetId());
      if (kept != index)
        m_Fronts[kept] = std::move(m_Fronts[index]);
      ++kept;
      continue;
    }
    if (const CProvince* home = m_Fronts[index]->GetHome();
        home != nullptr && static_cast<size_t>(home->GetId()) < m_DeadHomes.size())
    {
      m_DeadHomes[static_cast<size_t>(home->GetId())] = 1;
      died = true;
    }
    m_Fronts[index].reset();
  }
  m_Fronts.resize(kept);
  if (died)
  {
    for (size_t zone = 0; zone < definition.lowPressureZones.size(); ++zone)
      if (const int32_t id = definition.lowPressureZones[zone].first;
          id >= 0 && static_cast<size_t>(id) < m_DeadHomes.size() && m_DeadHomes[static_cast<size_t>(id)] != 0)
        m_Cooldowns[zone] = 0;
    std::fill(m_DeadHomes.begin(), m_DeadHomes.end(), 0);
  }
}

void CWeatherManager::SpreadHighPressure(CProvince& zone)
{
  if (!FitPressureGraph())
    return;
  const int32_t id = zone.GetId();
  if (id < 0 || static_cast<size_t>(id) >= m_Graph.weathers.size() ||
      m_Graph.weathers[static_cast<size_t>(id)] != &zone.GetWeather())
    return;
  BeginWalks();
  Walk(id, m_Graph.single);
  m_Graph.last = -1;
  EndWalks();
}

int32_t CWeatherManager::GetPressureDistance(int32_t id) const
{
  const SPressureGraph& graph = m_Graph;
  const SPressureGraph::STrace* trace = nullptr;
  if (graph.last == -1)
    trace = &graph.single;
  else if (graph.last >= 0 && static_cast<size_t>(graph.last) < graph.traces.size())
    trace = &graph.traces[static_cast<size_t>(graph.last)];
  if (trace != nullptr)
    for (const SPressureGraph::STrace::SRaise& raise : trace->raises)
      if (raise.id == id)
        return raise.distance;
  return UNREACHED;
}

bool CWeatherManager::FitPressureGraph()
{
  const CMap* map = GetMap();
  if (map == nullptr)
    return false;
  SPressureGraph& graph = m_Graph;
  if (graph.serial == map->GetGraphSerial())
    return true;
  graph = SPressureGraph();
  graph.serial = map->GetGraphSerial();
  const size_t count = static_cast<size_t>(std::max(map->GetProvinceCount(), 0));
  graph.firstEdge.assign(count + 1, 0);
  graph.weathers.assign(count, nullptr);
  graph.distances.assign(count, UNREACHED);
  graph.bounds.assign(count, UNREACHED);
  graph.pressures.assign(count, 0);
  graph.runs.assign(count, 0);
  graph.reads.assign(count, 0);
  graph.low.assign(count, 0);
  graph.high.assign(count, 0);
  graph.count.assign(count, 0);
  for (size_t id = 0; id < count; ++id)
  {
    graph.firstEdge[id] = static_cast<int32_t>(graph.edges.size());
    CProvince* province = map->GetProvince(static_cast<int32_t>(id));
    if (province == nullptr)
      continue;
    graph.weathers[id] = &province->GetWeather();
    if (province->GetTemplate() == nullptr)
      continue;
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    {
      const CProvince* neighbour = map->GetProvince(adjacency.neighbour);
      if (neighbour != nullptr && neighbour->GetTemplate() != nullptr)
        graph.edges.push_back({adjacency.neighbour, neighbour->GetTemplate()->GetSizeClass()});
    }
  }
  graph.firstEdge[count] = static_cast<int32_t>(graph.edges.size());
  return true;
}

void CWeatherManager::BeginWalks()
{
  SPressureGraph& graph = m_Graph;
  if (++graph.run == 0)
  {
    std::fill(graph.runs.begin(), graph.runs.end(), 0);
    std::fill(graph.reads.begin(), graph.reads.end(), 0);
    graph.run = 1;
  }
  graph.raised.clear();
  // A trace holds only under the settings it was walked with.
  const int32_t most = GetWeatherSetting(DEFINE_WEATHER_PRESSUREMAX).GetRaw();
  const int32_t reduction = GetWeatherSetting(DEFINE_WEATHER_PRESSUREREDUCTION).GetRaw();
  const int32_t propagation = GetWeatherSetting(DEFINE_WEATHER_PRESSUREPROPAGATION).GetRaw();
  if (most != graph.tracedMost || reduction != graph.tracedReduction || propagation != graph.tracedPropagation)
  {
    graph.tracedMost = most;
    graph.tracedReduction = reduction;
    graph.tracedPropagation = propagation;
    for (SPressureGraph::STrace& trace : graph.traces)
      trace.replayable = false;
  }
}

int32_t CWeatherManager::ReadPressure(int32_t id)
{
  SPressureGraph& graph = m_Graph;
  const size_t at = static_cast<size_t>(id);
  if (graph.reads[at] != graph.run)
  {
    graph.reads[at] = graph.run;
    graph.pressures[at] = graph.weathers[at]->GetPressure().GetRaw();
  }
  return graph.pressures[at];
}

void CWeatherManager::Walk(int32_t zone, SPressureGraph::STrace& trace)
{
  SPressureGraph& graph = m_Graph;
  int32_t* const distances = graph.distances.data();
  int32_t* const bounds = graph.bounds.data();
  int32_t* const pressures = graph.pressures.data();
  uint32_t* const runs = graph.runs.data();
  int64_t* const lows = graph.low.data();
  int64_t* const highs = graph.high.data();
  int32_t* const counts = graph.count.data();
  const uint32_t run = graph.run;
  std::vector<int32_t>& reached = graph.reached;
  std::vector<int32_t>& raised = graph.raised;
  // Every province unreached: the others still hold what the last reset gave them.
  for (const int32_t id : reached)
    distances[id] = bounds[id] = UNREACHED;
  reached.clear();
  const CFixedPoint most = GetWeatherSetting(DEFINE_WEATHER_PRESSUREMAX);
  const CFixedPoint reduction = GetWeatherSetting(DEFINE_WEATHER_PRESSUREREDUCTION);
  const CFixedPoint propagation = GetWeatherSetting(DEFINE_WEATHER_PRESSUREPROPAGATION);
  const int64_t step = propagation.GetRaw();
  // The limit falls with the distance unless the reduction is negative: a province at its limit is then at
  // it for every larger distance too, until it is raised.
  const bool fallingLimit = reduction >= CFixedPoint();
  bool replayable = true;
  const auto raise = [&](int32_t id, CFixedPoint pressure)
  {
    pressures[id] = pressure.GetRaw();
    if (runs[id] != run)
    {
      runs[id] = run;
      raised.push_back(id);
    }
  };
  graph.reads[static_cast<size_t>(zone)] = run;
  raise(zone, most);
  distances[zone] = bounds[zone] = 0;
  reached.push_back(zone);
  lows[zone] = INT64_MIN;
  highs[zone] = INT64_MAX;
  counts[zone] = 0;
  std::vector<int32_t>& queue = graph.queue;
  queue.clear();
  queue.push_back(zone);
  const SPressureGraph::SEdge* const edges = graph.edges.data();
  const int32_t* const firstEdge = graph.firstEdge.data();
  for (size_t head = 0; head < queue.size(); ++head)
  {
    const int32_t s = queue[head];
    const int32_t distance = distances[s];
    const int32_t last = firstEdge[s + 1];
    for (int32_t edge = firstEdge[s]; edge < last; ++edge)
    {
      const int32_t n = edges[edge].neighbour;
      const int32_t e = distance + edges[edge].size;
      // A look the walk passes over by the distance alone reads no pressure; one passed over by the bound
      // would compare the same pressure with a lower limit than the look that set the bound, whose check holds
      // this one too.
      if (e >= bounds[n])
        continue;
      if (bounds[n] == UNREACHED)
      {
        reached.push_back(n);
        lows[n] = INT64_MIN;
        highs[n] = INT64_MAX;
        counts[n] = 0;
      }
      // The reduction times the whole distance e: the product of CFixedPoint(e) and the reduction, without its
      // division.
      const CFixedPoint limit = most - reduction * e;
      const CFixedPoint pressure = CFixedPoint::FromRaw(ReadPressure(n));
      // The pressure the province came to the walk with would pass this comparison below the threshold: the
      // walk's own raises of it taken off. The zone's pressure is the walk's own from its start.
      const int64_t threshold = int64_t{limit.GetRaw()} - counts[n] * step;
      if (pressure >= limit)
      {
        if (n != zone)
          lows[n] = std::max(lows[n], threshold);
        if (fallingLimit)
          bounds[n] = e;
        continue;
      }
      if (n != zone)
        highs[n] = std::min(highs[n], threshold);
      // A raise that wraps would not be the same sum of raises when replayed.
      replayable = replayable && int64_t{pressures[n]} + step == int64_t{(pressure + propagation).GetRaw()};
      ++counts[n];
      raise(n, pressure + propagation);
      distances[n] = bounds[n] = e;
      if (limit > CFixedPoint())
        queue.push_back(n);
    }
  }
  trace.zone = zone;
  trace.replayable = replayable;
  trace.checks.clear();
  trace.raises.clear();
  trace.raises.push_back({zone, counts[zone], distances[zone]});
  for (const int32_t id : reached)
  {
    if (id == zone)
      continue;
    if (lows[id] != INT64_MIN || highs[id] != INT64_MAX)
      trace.checks.push_back({id, lows[id], highs[id]});
    if (counts[id] > 0)
      trace.raises.push_back({id, counts[id], distances[id]});
  }
}

bool CWeatherManager::Replay(const SPressureGraph::STrace& trace)
{
  if (!trace.replayable || trace.raises.empty())
    return false;
  SPressureGraph& graph = m_Graph;
  // The checks read weathers all over the map, one miss each: those a few checks on are asked for first.
  constexpr size_t AHEAD = 6;
  const SPressureGraph::STrace::SCheck* const checks = trace.checks.data();
  const size_t checkCount = trace.checks.size();
  for (size_t index = 0; index < checkCount; ++index)
  {
    if (index + AHEAD < checkCount)
      PrefetchForRead(graph.weathers[static_cast<size_t>(checks[index + AHEAD].id)]);
    const SPressureGraph::STrace::SCheck& check = checks[index];
    const int64_t pressure = ReadPressure(check.id);
    if (pressure < check.low || pressure >= check.high)
      return false;
  }
  const int32_t step = graph.tracedPropagation;
  uint32_t* const runs = graph.runs.data();
  int32_t* const raised = graph.pressures.data();
  const auto mark = [&](int32_t id)
  {
    if (runs[id] != graph.run)
    {
      runs[id] = graph.run;
      graph.raised.push_back(id);
    }
  };
  // Sums of raw values as the fixed point's own additions make them, wrapping alike.
  const auto add = [step](int32_t pressure, int32_t count)
  { return static_cast<int32_t>(static_cast<uint32_t>(pressure) + static_cast<uint32_t>(count) * static_cast<uint32_t>(step)); };
  const SPressureGraph::STrace::SRaise& zone = trace.raises.front();
  // Every other province raised was read by the checks.
  graph.reads[static_cast<size_t>(zone.id)] = graph.run;
  raised[zone.id] = add(graph.tracedMost, zone.count);
  mark(zone.id);
  for (size_t index = 1; index < trace.raises.size(); ++index)
  {
    const SPressureGraph::STrace::SRaise& raise = trace.raises[index];
    raised[raise.id] = add(raised[raise.id], raise.count);
    mark(raise.id);
  }
  return true;
}

void CWeatherManager::EndWalks()
{
  SPressureGraph& graph = m_Graph;
  for (const int32_t id : graph.raised)
    graph.weathers[static_cast<size_t>(id)]->SetPressure(CFixedPoint::FromRaw(graph.pressures[static_cast<size_t>(id)]));
  graph.raised.clear();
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
  NoteProvinceHourChanged();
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
  // The living fronts of each home, counted once, when a zone first may give birth: a large world has thousands
  // of fronts and zones, and most hours every zone waits.
  std::vector<int32_t>& living = m_LivingFronts;
  const auto count = [&]
  {
    if (scan.counted)
      return;
    scan.counted = true;
    const CMap* map = GetMap();
    living.assign(map != nullptr ? static_cast<size_t>(std::max(map->GetProvinceCount(), 0)) : 0, 0);
    for (const std::unique_ptr<CWeatherFront>& front : m_Fronts)
      if (const CProvince* frontHome = front->GetHome();
          frontHome != nullptr && static_cast<size_t>(frontHome->GetId()) < living.size())
        ++living[static_cast<size_t>(frontHome->GetId())];
  };
  for (size_t i = scan.next; i < zones.size() && i < m_Cooldowns.size(); ++i)
  {
    // A zone still waiting is passed by before its province is read: the season is worked out again by the
    // province's weather step before anything else reads it.
    if (m_Cooldowns[i] >= 1)
      continue;
    CProvince* province = FindProvince(zones[i].first);
    if (province == nullptr)
      continue;
    province->UpdateSeason();
    const int32_t season = province->GetSeason();
    if ((zones[i].second & (1 << season)) == 0 || province->GetWeatherFront() != nullptr)
      continue;
    m_Cooldowns[i] = 0;
    count();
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
  NoteProvinceHourChanged();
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
  NoteProvinceHourChanged();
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
