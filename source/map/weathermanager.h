// CWeatherManager: the weather of the whole map, owned by the game state and saved as its block "weather":
// the living fronts in birth order, and for each low-pressure zone of the map the hours until it may give
// birth again and the direction of its last front. Each hour it pushes pressure out of the high-pressure
// zones, lets fronts be born and moves them, before the provinces take their own weather steps.
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CProvince;
class CWeather;
class CWeatherFront;

class CWeatherManager : public CPersistent
{
public:
  CWeatherManager();
  ~CWeatherManager() override;

  // A new or loaded game: no fronts, and the zones' cooldowns and directions forgotten.
  void Reset();
  // Every front deleted; the zones' state stays.
  void Clear();
  // One cooldown 0 per low-pressure zone (the directions stay, new zones at 0), and the working settings
  // copied from the defines.
  void Init();
  // The hour's step over the provinces given (the game state's).
  void Update(const std::vector<CProvince*>& provinces);
  // Pressure pushed out from a high-pressure zone of the map, weaker with the distance.
  void SpreadHighPressure(CProvince& zone);
  // The scratch distance the last high-pressure walk left at the province of the id (99999 for one it did
  // not reach).
  int32_t GetPressureDistance(int32_t id) const;
  // Whether an hour's walk from a zone may be replayed from the last hour's instead of walked in full (the
  // same pressures either way); tests compare the two.
  void SetReplayingWalks(bool replay) { m_ReplayWalks = replay; }
  // The hours' walks from zones since the map's graph was made: walked in full and replayed.
  struct SWalkCounts
  {
    int64_t walked = 0;
    int64_t replayed = 0;
  };
  const SWalkCounts& GetWalkCounts() const { return m_Graph.counts; }
  // A front at the first ready zone that has room for one; null when none has.
  std::unique_ptr<CWeatherFront> SpawnFront();
  // The warm-up before a new game's first hour: rounds of the manager's update, each followed by every
  // province's weather step in province order.
  void RunRounds(const std::vector<CProvince*>& provinces, int32_t rounds);
  // Each front, in birth order, marks the provinces it covers, as the hour that saved them left them: a load
  // reads the fronts but not the provinces' marks.
  void MarkFrontProvinces();

  const std::vector<std::unique_ptr<CWeatherFront>>& GetFronts() const { return m_Fronts; }
  const std::vector<int32_t>& GetCooldowns() const { return m_Cooldowns; }
  const std::vector<CFixedPoint>& GetZoneDirections() const { return m_ZoneDirections; }

  // Each front as a block "front", then "cooldowns" and "zone_directions".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  // Where one hour's spawning goes on: the zones before the next one stay unready for the rest of the hour
  // (a spawn only raises counts, marks and cooldowns), so each hour looks at each zone once.
  struct SSpawnScan
  {
    size_t next = 0;
    // Whether m_LivingFronts holds this scan's counts yet.
    bool counted = false;
  };
  std::unique_ptr<CWeatherFront> SpawnFront(SSpawnScan& scan);

  // Init where there are no cooldowns for the map's zones (the first hour, or a save of another map); a
  // direction 0 for each zone a save gave none.
  void FitZones();

  // The map's provinces as the high-pressure walks read them, in flat arrays by id, made again whenever the
  // map's graph serial changes: the walks of a large world look at hundreds of thousands of neighbours an
  // hour, too many to reach each through its province and template.
  struct SPressureGraph
  {
    struct SEdge
    {
      int32_t neighbour;
      // The neighbour's size class.
      int32_t size;
    };
    uint64_t serial = 0;
    // The edges of id are edges[firstEdge[id]] up to edges[firstEdge[id + 1]], in adjacency order, without the
    // neighbours that have no province or no template (a province without a template has none).
    std::vector<int32_t> firstEdge;
    std::vector<SEdge> edges;
    // By id: the province's weather (null where the map has no province); the last walk's scratch distance;
    // below which distance the walk still looks at the province (the distance, or the nearest at which the
    // pressure was already at its limit: it holds for every larger distance until the province is raised).
    std::vector<CWeather*> weathers;
    std::vector<int32_t> distances;
    std::vector<int32_t> bounds;
    // By id: the pressure (raw) while a run of walks goes on, read when a walk first needs it, and the last run
    // that raised it.
    std::vector<int32_t> pressures;
    std::vector<uint32_t> runs;
    // By id: the run that read the pressure (the walks of a large world read a small part of the map).
    std::vector<uint32_t> reads;
    uint32_t run = 0;
    // The ids the current run raised.
    std::vector<int32_t> raised;
    // The ids the last walk looked at.
    std::vector<int32_t> reached;
    std::vector<int32_t> queue;
    // What a walk did, kept so that the next hour's walk from the same zone can be replayed instead of
    // walked again: a walk's course depends on nothing but the pressures it read, so while each province it
    // read still holds a pressure that gives every comparison it made the same answer, the walk raises the
    // same provinces the same number of times and leaves the same distances.
    struct STrace
    {
      struct SCheck
      {
        int32_t id;
        // The walk goes the same way while the province's pressure (raw) is at least low and below high.
        int64_t low;
        int64_t high;
      };
      struct SRaise
      {
        int32_t id;
        // The raises (for the zone: after it was set to the maximum) and the distance the last one gave.
        int32_t count;
        int32_t distance;
      };
      int32_t zone = -1;
      bool replayable = false;
      std::vector<SCheck> checks;
      // The zone first.
      std::vector<SRaise> raises;
    };
    // By position in the map's list of high-pressure zones; and a walk from outside the hour's step.
    std::vector<STrace> traces;
    STrace single;
    // The trace of the last walk (an index into traces, or -1 for single), whose distances are the scratch
    // distances the provinces hold.
    int32_t last = -2;
    // The settings the traces were walked with.
    int32_t tracedMost = 0;
    int32_t tracedReduction = 0;
    int32_t tracedPropagation = 0;
    // By id, while a walk is recorded: the bounds of its check, its raises so far.
    std::vector<int64_t> low;
    std::vector<int64_t> high;
    std::vector<int32_t> count;
    SWalkCounts counts;
  };
  // The graph made again when the map's serial is not the graph's; false without a map.
  bool FitPressureGraph();
  // A run of walks: the walks read and raise the pressures in the graph, and EndWalks gives those raised back
  // to the provinces.
  void BeginWalks();
  // The walk from the zone, recorded into the trace.
  void Walk(int32_t zone, SPressureGraph::STrace& trace);
  // The trace's raises done again when every province it read would make the walk go the same way; false,
  // changing nothing, when one would not.
  bool Replay(const SPressureGraph::STrace& trace);
  void EndWalks();
  // The province's pressure (raw) in the current run of walks.
  int32_t ReadPressure(int32_t id);

  std::vector<std::unique_ptr<CWeatherFront>> m_Fronts;
  std::vector<int32_t> m_Cooldowns;
  std::vector<CFixedPoint> m_ZoneDirections;
  SPressureGraph m_Graph;
  bool m_ReplayWalks = true;
  // By province id, the homes of the fronts that died this hour.
  std::vector<uint8_t> m_DeadHomes;
  // The living fronts of each home, counted again by every spawn scan: kept to spare the hourly allocation.
  std::vector<int32_t> m_LivingFronts;
};

// The rounds a new game's weather is warmed up by.
constexpr int32_t WEATHER_WARM_UP_ROUNDS = 240;
// The developer console's weather test: the settings taken afresh, the fronts cleared, then the rounds;
// answers the line the console prints.
const char* RunWeatherTest(CWeatherManager& manager, const std::vector<CProvince*>& provinces, int32_t rounds);
