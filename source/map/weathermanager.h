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
  // Pressure pushed out from a high-pressure zone, weaker with the distance.
  void SpreadHighPressure(CProvince& zone);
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
    // The living fronts of each home.
    std::vector<int32_t> living;
    bool counted = false;
  };
  std::unique_ptr<CWeatherFront> SpawnFront(SSpawnScan& scan);

  // Init where there are no cooldowns for the map's zones (the first hour, or a save of another map); a
  // direction 0 for each zone a save gave none.
  void FitZones();

  std::vector<std::unique_ptr<CWeatherFront>> m_Fronts;
  std::vector<int32_t> m_Cooldowns;
  std::vector<CFixedPoint> m_ZoneDirections;
  // The high-pressure walk's queue, kept between hours.
  std::vector<CProvince*> m_Queue;
};

// The rounds a new game's weather is warmed up by.
constexpr int32_t WEATHER_WARM_UP_ROUNDS = 240;
// The developer console's weather test: the settings taken afresh, the fronts cleared, then the rounds;
// answers the line the console prints.
const char* RunWeatherTest(CWeatherManager& manager, const std::vector<CProvince*>& provinces, int32_t rounds);
