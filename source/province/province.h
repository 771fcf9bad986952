// CProvince: the game-state object of one map province: owner, controller and cores, buildings, economy and
// population, pools, weather, flags, history, units and combats, the caches the map and the AI read, and its
// save keys. It is persistent (saved with the game) and selectable on the map.
// CMapProvince: the province object the world map creates for each id on top of its template.
#pragma once

#include "config/flags.h"
#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "economy/convoylists.h"
#include "economy/goodspool.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "history/provincehistory.h"
#include "map/selectable.h"
#include "map/weather.h"
#include "modifier/timedmodifier.h"
#include "province/provincemodifier.h"
#include "province/unitbaseprovince.h"
#include "script/id.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CMessage;
class CBuilding;
class CCombat;
class CContinent;
class CCountry;
class CConvoy;
class CInGameIdler;
class CModifier;
class COwnerArea;
class CPort;
class CProvinceBuilding;
class CProvinceTemplate;
class CRebelType;
class CRegion;
class CStaticModifier;
class CUnit;
class CWeatherFront;

// On a line boundary of its own, so that the members the hot getters read share the record's first lines.
class alignas(64) CProvince : public CPersistent, public CSelectable
{
public:
  // On the template given (not owned; it may be null), which then points back at this province.
  CProvince(int32_t id, CProvinceTemplate* provinceTemplate);
  // On the world map's template of the id.
  explicit CProvince(int32_t id);
  ~CProvince() override;

  int32_t GetId() const { return m_Id; }
  CProvinceTemplate* GetTemplate() const { return m_Template; }

  // Puts every game-dependent member back to its start: a new game or a save is set up from here.
  void Reset();
  // The five per-country caches emptied, the local hour offset set and, for a land province, the economy
  // set up once the map is loaded.
  virtual void InitAfterMapLoad();
  // Renames the province's template.
  virtual void SetName(const CString& name);

  // The save keys, each only where it holds something (flags, points, the economy and the weather always).
  // "supply" holds the supply bookkeeping (supplier, distance, level, demands, demand count, use factor,
  // limit) where it differs from a reset province's, "reveal" a spy's reveal while it lasts.
  void WriteMembers(ScriptWriter& writer) const override;
  // A save key, or the key of a building type; anything else is left to the base.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Sets the economy's development index from the effective infrastructure where nothing has set it yet and
  // the economy's definition does not exclude it. The game's start runs it once the modifiers are summed; a
  // save holds the index, which stays as it was read.
  void SettleDevelopmentIndex();
  // What the province derives before a game's first hour, new or loaded: the modifiers summed afresh, the
  // development index settled, the latitude, the night flag, the season, and the weather state the hourly
  // step compares with (a change shows from the next hour on).
  void PrepareForPlay();

  // The selectable part: a province is always selectable and takes no orders.
  int32_t GetSelectionKind() const override { return SELECTION_PROVINCE; }
  bool CanSelect() const override { return true; }
  CString GetTooltip() const override { return GetName(); }
  // The in-game controller drops its unit selection, the "click" sound plays unless it is playing, and the
  // controller is asked to refresh the province.
  void OnSelect(CSelection&) override;
  // The controller is asked to refresh the province.
  void OnDeselect() override;
  void ReceiveOrder(CProvince*, bool, bool) override {}
  // The template's name; empty without a template.
  CString GetName() const override;

  // The hemisphere, from the side of the map's middle row the template's position lies on.
  bool IsNorthern() const { return m_IsNorthern != 0; }
  bool IsSouthern() const { return m_IsNorthern == 0; }
  void SetSouthern(bool southern)
  {
    m_IsNorthern = southern ? 0 : 1;
    m_SeasonDay = NO_SEASON_DAY;
    m_NightSpanMonth = NO_NIGHT_SPAN_MONTH;
  }
  int32_t GetHourOffset() const { return m_HourOffset; }
  // Null when none.
  CContinent* GetContinent() const { return m_Continent; }
  void SetContinent(CContinent* continent) { m_Continent = continent; }
  // The first is the province's region.
  const std::vector<CRegion*>& GetRegions() const { return m_Regions; }
  void AddRegion(CRegion* region) { m_Regions.push_back(region); }
  CInGameIdler* GetIdler() const { return m_Idler; }
  void SetIdler(CInGameIdler* idler) { m_Idler = idler; }
  // Every province within two adjacency steps, this one included, each once; made from the map at the first
  // call after a Reset, which every load of a game runs for each province.
  const std::vector<CProvince*>& GetNeighbourhood() const;

  // The port toward a sea zone, made once while the map loads its positions.
  void CreatePort(int32_t seaZoneId);
  bool HasPort() const { return m_Port != nullptr; }
  CPort* GetPort() const { return m_Port.get(); }
  // The sea zone's id; 0 without a port.
  int32_t GetPortSeaZone() const;
  CUnitBaseProvince& GetAirBase() { return *m_AirBase; }
  CUnitBaseProvince& GetNavalBase() { return *m_NavalBase; }
  // Units are based at either base (none once the province's destruction took its bases).
  bool HasBasedUnits() const
  {
    return (m_AirBase != nullptr && !m_AirBase->GetUnits().IsEmpty()) ||
           (m_NavalBase != nullptr && !m_NavalBase->GetUnits().IsEmpty());
  }
  // Called by either base whose list of units changed: the map's follow-up ids count based units.
  void NoteBasedUnitsChanged() const;

  // The null tag for none.
  const CCountryTag& GetOwner() const { return m_Owner; }
  const CCountryTag& GetController() const { return m_Controller; }
  // The controller and owner changes are in the block "Control and ownership changes" below.
  // The countries holding a core on the province, in the order added, each once.
  const CList<CCountryTag>& GetCores() const { return m_Cores; }
  // With recordHistory a change dated today goes into the province's history (the null tag is never a core).
  void AddCore(const CCountryTag& tag, bool recordHistory);
  void RemoveCore(const CCountryTag& tag, bool recordHistory);
  bool HasCore(const CCountryTag& tag) const
  {
    const int32_t index = tag.GetIndex();
    for (const int16_t held : m_FirstCores)
    {
      if (held == NO_CORE)
        return false;
      if (held == MORE_CORES)
        return m_Cores.Contains(tag);
      if (held == index)
        return true;
    }
    return false;
  }
  // Tags compared by their country index.
  bool IsCoreOf(const CCountryTag& tag) const;
  // What demanding the province in a peace weighs for the tag: nothing for a core holder; otherwise -6.000
  // with an economy building here, else -5.000; the cost is 5.000 for a tag without a core.
  CFixedPoint GetPeaceOfferPenalty(const CCountryTag& tag) const;
  CFixedPoint GetPeaceOfferCost(const CCountryTag& tag) const;
  // The date of the history's first owner (controller) change to the tag's country; today when there is none.
  static CTorDate GetOwnerEntryDate(const CProvinceHistory& history, const CCountryTag& tag);
  static CTorDate GetControllerEntryDate(const CProvinceHistory& history, const CCountryTag& tag);
  // The country a peace being settled hands the province to; only that settlement reads it. Saved, so that a
  // loaded game holds what the last settlement left.
  const CCountryTag& GetHandoverTag() const { return m_HandoverTag; }
  void SetHandoverTag(const CCountryTag& tag) { m_HandoverTag = tag; }
  // Countries whose ships blockade the province.
  const CList<CCountryTag>& GetBlockaders() const { return m_Blockaders; }
  CList<CCountryTag>& GetBlockaders() { return m_Blockaders; }
  // Countries that keep spy cards aimed at the province; a card carried out takes its country off.
  const CList<CCountryTag>& GetCountryTagList() const { return m_CountryTags; }
  CList<CCountryTag>& GetCountryTagList() { return m_CountryTags; }
  const CCountryTag& GetGuerrillasSender() const { return m_GuerrillasSender; }
  const CTorDate& GetGuerrillasExpiry() const { return m_GuerrillasExpiry; }

  CProvinceEconomy& GetProvinceEconomy() { return *m_Economy; }
  const CProvinceEconomy& GetProvinceEconomy() const { return *m_Economy; }
  CPopulationPyramid& GetPopulation() { return *m_Population; }
  const CPopulationPyramid& GetPopulation() const { return *m_Population; }
  // The economy's special building when it is of the special kind and listed for the controller; else null.
  CSpecialBuilding* GetSpecialBuilding() const;
  // Set while a special building given for a time stands in the province.
  bool HasTimedSpecialBuilding() const { return m_TimedSpecialBuilding; }
  void SetTimedSpecialBuilding(bool timed) { m_TimedSpecialBuilding = timed; }
  CFlags& GetFlags() { return m_Flags; }
  const CFlags& GetFlags() const { return m_Flags; }
  CProvinceHistory& GetHistory() { return m_History; }
  CWeather& GetWeather() { return m_Weather; }
  const CWeather& GetWeather() const { return m_Weather; }
  // The weather front over the province this hour; null when none. Only the weather fronts and their manager
  // set it; not saved (the fronts set it again every hour).
  CWeatherFront* GetWeatherFront() const { return m_WeatherFront; }
  void SetWeatherFront(CWeatherFront* front) { m_WeatherFront = front; }
  // What a battle's or bombing's start message selects when the player opens it: the province's battle or
  // bombing through the running in-game controller (province/combatfocus.cpp); false when there is none.
  bool SelectCombatForMessage(CMessage* message);
  bool SelectBombingForMessage(CMessage* message);
  CProvinceModifier& GetProvinceModifier() { return m_ProvinceModifier; }
  const CProvinceModifier& GetProvinceModifier() const { return m_ProvinceModifier; }

  // The owner area the province belongs to: the null area when none. A null pointer is ignored.
  COwnerArea* GetOwnerArea() const { return m_OwnerArea; }
  void SetOwnerArea(COwnerArea* area);

  // One record per building type, in the database's order; null for a type the province has no record of.
  const std::vector<std::unique_ptr<CProvinceBuilding>>& GetBuildings() const { return m_Buildings; }
  CProvinceBuilding* GetBuilding(const CBuilding* type) const;
  // The record of the last type that gives infrastructure; null without one.
  CProvinceBuilding* GetInfrastructureBuilding() const;
  // The path of the history file the province was read from; empty without one.
  const CString& GetHistoryFile() const { return m_HistoryFile; }
  void SetHistoryFile(const CString& path) { m_HistoryFile = path; }
  // The usable (current) levels of the naval base, air base and anti-air buildings; 0 where there is none.
  CFixedPoint GetNavalBaseLevel() const { return m_NavalBaseLevel; }
  CFixedPoint GetAirBaseLevel() const { return m_AirBaseLevel; }
  CFixedPoint GetAntiAirLevel() const;
  // Built and current level at once; nothing where the database names no such type.
  void SetNavalBaseLevel(CFixedPoint level);
  void SetAirBaseLevel(CFixedPoint level);
  void SetAntiAirLevel(CFixedPoint level);
  // A building record of the province has new levels: the base levels the getters answer follow.
  void NoteBuildingLevels(const CProvinceBuilding* record);
  // The built level of the infrastructure building times what a level gives, as last read (the Lua
  // "GetMaxInfrastructure").
  CFixedPoint GetInfrastructure() const { return m_Infrastructure; }
  void SetInfrastructure(CFixedPoint infrastructure) { m_Infrastructure = infrastructure; }
  // An owner, a port and a naval base above level 0.
  bool HasUsablePort() const;
  bool IsBlockaded() const { return m_Blockaded; }
  void SetBlockaded(bool blockaded);
  // Blockaded when ships of the controller's enemies lie in the port's sea zone, listing their countries
  // once each; then the owner's share of blockaded ports follows. A province without owner, port or naval
  // base is not blockaded and keeps its last list (province/blockade.cpp).
  void UpdateBlockade();
  // Every province the country owns, in its list's order.
  static void UpdateBlockadesOf(const CCountryTag& tag);
  // How good the port is: its naval base's level.
  CFixedPoint GetPortRankValue() const { return GetNavalBaseLevel(); }
  // A strait sea zone is closed to a country when the country controlling its paired land province is an
  // enemy of it. The pair is 0 for every other province.
  bool IsClosedStrait(const CCountryTag& tag) const;
  int32_t GetStraitLandProvince() const { return m_StraitLandProvince; }
  void SetStraitLandProvince(int32_t id);
  // A port stands for its sea zone; then the two sea zones are joined by sea zones the country may pass.
  bool IsSeaConnected(const CCountryTag& tag, const CProvince* other) const;

  // The units standing in the province; not owned.
  const CList<CUnit*>& GetUnits() const { return m_Units; }
  int32_t GetNumberOfUnits() const { return m_Units.GetSize(); }
  // Every unit standing here is of the country of the index (true with none here): fight picking passes such a
  // province by without reading its units.
  bool HoldsUnitsOfOnly(int32_t countryIndex) const
  {
    return m_SoleUnitOwner == NO_UNIT_OWNER || m_SoleUnitOwner == countryIndex;
  }
  // The index of the one country whose units alone stand here; below 0 with none or several.
  int32_t GetSoleUnitOwner() const { return m_SoleUnitOwner >= 0 ? m_SoleUnitOwner : -1; }
  // The countries of the units standing here, each once, in no order the game may depend on.
  struct SUnitOwner
  {
    int32_t country;
    int32_t units;
    int32_t armies;
  };
  const std::vector<SUnitOwner>& GetUnitOwners() const { return m_UnitOwners; }
  // A unit standing here passed from one country to another.
  void ChangeUnitOwner(int32_t from, int32_t to, bool army);
  // A unit standing here became an army or stopped being one.
  void ChangeUnitBranch(int32_t countryIndex, bool army);
  // The display order of the province's units; not owned.
  std::vector<CUnit*>& GetUnitOrder() { return m_UnitOrder; }
  std::vector<CUnit*>& GetUnitOrder2() { return m_UnitOrder2; }
  const std::vector<CConvoy*>& GetConvoys() const { return m_Convoys; }
  std::vector<CConvoy*>& GetConvoys()
  {
    CConvoyLists::NoteChange();
    return m_Convoys;
  }
  // Forgets every convoy, before they enter the provinces of their routes again.
  void ClearConvoys()
  {
    CConvoyLists::NoteChange();
    m_Convoys.clear();
  }
  // The battles fought here, not owned, in the order they began; not saved: a loaded battle registers itself.
  const CList<CCombat*>& GetCombats() const { return m_Combats; }
  void AddCombat(CCombat* combat);
  void RemoveCombat(CCombat* combat);
  bool IsCombatHere() const { return !m_Combats.IsEmpty(); }
  // A battle of the kind (1 land, 2 naval, 3 air) is fought here.
  bool HasCombat(int32_t kind) const;
  // The bombing of the province, held apart from its battles; null for none.
  CCombat* GetBombing() const { return m_Bombing; }
  void SetBombing(CCombat* bombing) { m_Bombing = bombing; }
  // 10 when the fog of war is off, else the level stored for the country (0 when none is).
  int32_t GetIntelLevel(const CCountryTag& tag) const;
  void SetIntelLevel(const CCountryTag& tag, int32_t level);
  const CTorDate& GetLastConvoyAttack() const { return m_LastConvoyAttack; }
  void SetLastConvoyAttack(const CTorDate& date) { m_LastConvoyAttack = date; }
  CGoodsPool& GetPool() { return m_Pool; }
  // The production of the goods kinds: the most the province makes, and what it makes now.
  CGoodsPool& GetMaxProducing() { return m_MaxProducing; }
  CGoodsPool& GetCurrentProducing() { return m_CurrentProducing; }
  const CGoodsPool& GetPool() const { return m_Pool; }

  // The economy's output against two bounds, times 10 in thousandths: below the lower bound the output over
  // twice the lower, above it one half plus the output over twice the upper, at it one half (5.000).
  void UpdateDevelopmentRatio(CFixedPoint upper, CFixedPoint lower);
  // In thousandths.
  int32_t GetDevelopmentRatio() const { return m_DevelopmentRatio; }

  // Map distances in quarter pixels.
  int32_t GetDistance(int32_t id) const;
  int32_t GetDistanceTo(const CProvince* other) const;
  int32_t GetDistanceSquaredTo(const CProvince* other) const
  {
    return other != nullptr ? GetDistanceSquared(other->GetId()) : 0;
  }

  // The hour of the day (0 to 23) and the month (0 to 11) that all provinces' day and night follow; the
  // game state's hourly update sets them from the date, as do IsNightAt and UpdateNightFlag.
  static void SetGlobalTime(int32_t hour, int32_t month);
  static int32_t GetGlobalHour();
  static int32_t GetGlobalMonth();

  // --- Day and night, seasons ---
  // The distance of the template's row from the map's middle row, over half the map's height: 0 on the
  // middle row, 1 at the top and bottom edges.
  void UpdateLatitudeFactor();
  CFixedPoint GetLatitudeFactor() const { return m_LatitudeFactor; }
  // Night at the global hour and month, from the local hour and the month's day length at this latitude
  // (months shifted by half a year in the south).
  bool IsNight() const;
  // The hours the day ends and starts in the global month. Truncated differently from IsNight, so for days
  // shorter than 12 hours they may be an hour off its day span.
  int32_t GetSunsetHour() const;
  int32_t GetSunriseHour() const;
  // The global hour and month become those of the date (in hours), then IsNight.
  bool IsNightAt(int32_t hours) const;
  // As IsNightAt with the current game date; the answer is kept for IsNightNow.
  bool UpdateNightFlag();
  bool IsNightNow() const { return m_IsNight; }
  // 1 to 4 from the latitude and the day of the year (labels swapped in the south); 2 all year near the
  // middle row. Worked out once a day: the weather asks at every step.
  void UpdateSeason();
  int32_t GetSeason() const { return m_Season; }
  // The template's base temperature (0 without a template), kept on the hourly lines while no template's base
  // temperature changes: the weather's step then reads neither the template nor the province's first line.
  CFixedPoint GetBaseTemperature() const
  {
    return m_BaseTemperatureAt == s_BaseTemperatureChanges ? m_BaseTemperature : ReadBaseTemperature();
  }
  // Brings the kept value up to date.
  void KeepBaseTemperature()
  {
    if (m_BaseTemperatureAt != s_BaseTemperatureChanges)
    {
      m_BaseTemperature = ReadBaseTemperature();
      m_BaseTemperatureAt = s_BaseTemperatureChanges;
    }
  }
  // Some template's base temperature was set: every kept copy is read again.
  static void NoteBaseTemperatureChanged()
  {
    if (++s_BaseTemperatureChanges == 0)
      s_BaseTemperatureChanges = 1;
  }
  bool HasWeather() const { return !m_NoWeather; }
  // What a spy's reveal sets: the hourly update ends it once its hours have passed.
  void SetRevealed(const CTorDate& since, int32_t hours);
  bool IsRevealed() const { return m_Revealed; }
  // Whether the weather's state changed since the last call; the flag is cleared.
  bool TakeWeatherChanged();

  // The province whose pool supplies this one; 0 for none.
  int32_t GetSupplierProvince() const { return m_SupplierProvince; }
  void SetSupplierProvince(int32_t id) { m_SupplierProvince = id; }
  // The steps by which the supply level was carried here.
  int32_t GetSupplyDistance() const { return m_SupplyDistance; }
  void SetSupplyDistance(int32_t distance) { m_SupplyDistance = distance; }
  // The player's priority mark from the province view: such provinces head the country's infrastructure lists.
  bool IsPriority() const { return m_Priority; }
  void SetPriority(bool priority) { m_Priority = priority; }
  // The day's supply bookkeeping starts: the drawn pools trade places, and the new drawn pool and, unless it is
  // kept (a country's stock held at its acting capital), the province's own pool go to their minimum.
  void SwapDrawnPools(bool keepPool = false);
  const CGoodsPool& GetDrawnPool() const { return *m_Drawn; }
  // Where the units standing here record what they draw.
  CGoodsPool& GetDrawnPool() { return *m_Drawn; }
  const CGoodsPool& GetLastDrawnPool() const { return *m_LastDrawn; }
  // The supplies and fuel the units present need: those of the controller and of countries not its enemies,
  // an army on the offensive at the offensive rates, then the air and naval bases' units; the line under
  // "SupplyFuel" names them with the count of units (province/supplyvalues.cpp).
  void DumpSupplyInfo(CFixedPoint& supplies, CFixedPoint& fuel) const;
  // The supplies and fuel the province's supply network asks for each day; the supply model sets them.
  CFixedPoint GetDailySupplyDemand() const { return m_DailySupplyDemand; }
  CFixedPoint GetDailyFuelDemand() const { return m_DailyFuelDemand; }
  void SetDailyDemands(CFixedPoint supplies, CFixedPoint fuel)
  {
    m_DailySupplyDemand = supplies;
    m_DailyFuelDemand = fuel;
  }
  // What the port passes a day: NAVAL_BASE_LOG_FACTOR (4.000 when 0) per level of the naval base, times 1 +
  // the controller's naval base efficiency (province/supplyvalues.cpp).
  CFixedPoint GetSupplyThroughput() const;
  // The goods convoys brought in today ("throughput").
  CGoodsPool& GetThroughputPool() { return *m_Throughput; }
  // Units stand here, or a port without throughput of its own waits for convoys.
  bool HasSupplyDemand() const
  {
    return !m_Units.IsEmpty() || (HasPort() && GetNavalBaseLevel() > CFixedPoint() && GetSupplyThroughput() == CFixedPoint());
  }
  // How many supply demands the province holds, and what each uses a day; the supply model keeps them.
  int32_t GetSupplyDemandCount() const { return m_SupplyDemandCount; }
  void SetSupplyDemandCount(int32_t count) { m_SupplyDemandCount = count; }
  CFixedPoint GetSupplyUseFactor() const { return m_SupplyUseFactor; }
  void SetSupplyUseFactor(CFixedPoint factor) { m_SupplyUseFactor = factor; }
  // The most supplies a day may flow through the province; no limit until the supply model sets one.
  CFixedPoint GetSupplyLimit() const { return m_SupplyLimit; }
  void SetSupplyLimit(CFixedPoint limit) { m_SupplyLimit = limit; }

  // --- The province's steps in the game state's updates; the provinces' own Parts fill them in ---
  // The night flag, the weather every third global hour and its change flag, and the end of a reveal.
  void HourlyUpdate();
  // Blockades around a sea province with units, and a special building's hourly step.
  void HourlyFollowUp();
  // Ask for the members the two steps above read, ahead of the walk reaching the province.
  void PrefetchHourly() const;
  void PrefetchFollowUp() const;
  void PrefetchConvoys() const;
  // The first daily pass (province/provincedays.cpp): development index, weather, a special building's
  // reloading, season, repair of production and buildings, capital flag, partisan support, and the capture of a
  // province cut off from its controller's areas.
  void DailyUpdate();
  // The second daily pass, after every province's first: the faction's points, the supplier, the encirclement
  // hook on the first day without supply, control back to an owner at peace, the pool's ceiling, guerrillas and
  // manpower.
  void CheckEncirclement();
  // Modifiers, nationalism's decay, the month of the province's people and the victory points.
  void MonthlyUpdate();
  // The controller's acting capital or a province next to it, as the first daily pass last found.
  bool IsCapital() const { return m_Capital; }
  // What the partisans' support falls by each day, before the cap.
  CFixedPoint GetRevoltRiskSuppression() const { return m_RevoltRiskSuppression; }
  void SetRevoltRiskSuppression(CFixedPoint suppression) { m_RevoltRiskSuppression = suppression; }

  // --- Queries the other subsystems and the scripts ask ---
  int32_t GetProvinceID() const { return m_Id; }
  // The first of the regions; null when the province lies in none.
  CRegion* GetRegion() const { return m_Regions.empty() ? nullptr : m_Regions.front(); }
  // The template's tests; false without a template.
  bool IsIsland() const;
  bool IsCoastal() const;
  bool HasSpecialBuilding() const { return m_Economy->GetSpecialBuilding() != nullptr; }
  // Whether a theatre of the controller has its headquarters here (the first of its provinces).
  bool IsHQPresent() const;
  // 1 over (distance + 1) in whole numbers: 1.000 for the province itself, 0 for any other that lies apart.
  CFixedPoint GetDistanceWeight(int32_t id) const;
  int32_t GetDistanceSquared(int32_t id) const;
  int32_t GetDistanceSquared(const CProvince* other) const
  {
    return other != nullptr ? GetDistanceSquared(other->m_Id) : 0;
  }
  void GetNavalDistance(int32_t id, CFixedPoint& distance) const;
  // The whole levels of the forts the province's modifiers give.
  int32_t GetFortLevel() const { return m_ProvinceModifier.GetValueFlexible(MODIFIER_FORT_LEVEL).GetRaw() / 1000; }
  int32_t GetCoastalFortLevel() const
  {
    return m_ProvinceModifier.GetValueFlexible(MODIFIER_COASTAL_FORT_LEVEL).GetRaw() / 1000;
  }
  // The front tests of province/surroundings.h, for the scripts and the AI's units.
  bool HasAdjacentEnemyOrCB(const CCountryTag& tag) const;
  bool IsFrontProvince(bool armies) const;
  // The size of the owner's first queued construction of the type here; 0 when none is queued.
  int32_t GetCurrentConstructionLevel(const CBuilding* type) const;
  // The province's record of the type has a built (maximum) level above 0.
  bool HasBuilding(const CBuilding* type) const;
  bool HasNavalBase() const { return m_NavalBaseBuilt; }
  // An owner, a port, a built naval base and ships based there.
  bool HasShipsInPort() const;
  CFixedPoint GetMaxInfrastructure() const { return m_Infrastructure; }
  // The infrastructure modifier raised by the local and global ones, kept within [0.010, 1.000]: what the
  // economy, upkeep, supply and the scripts work with.
  CFixedPoint GetEffectiveInfrastructure() const { return GetEffectiveInfrastructure(m_ProvinceModifier); }
  static CFixedPoint GetEffectiveInfrastructure(const CModifier& modifiers);
  bool IsOccupied() const { return m_Owner.GetIndex() != m_Controller.GetIndex(); }
  bool HasController() const { return !m_Controller.IsNull(); }
  const CCountryTag* GetControllerTag() const { return &m_Controller; }
  CFixedPoint GetNationalism() const { return m_Nationalism; }
  void SetNationalism(CFixedPoint nationalism) { m_Nationalism = nationalism; }
  CGoodsPool& GetWorkPool2() { return m_WorkPool2; }
  int32_t GetSupplyLevel() const { return m_SupplyLevel; }
  // Set by the supply model.
  void SetSupplyLevel(int32_t level) { m_SupplyLevel = level; }
  bool IsOwnSupplier() const { return m_SupplierProvince == m_Id; }
  int32_t GetPoints() const { return m_Points; }
  void SetPoints(int32_t points) { m_Points = points; }
  const CString& GetWeatherStateKey() const { return m_Weather.GetStateKey(); }
  bool HasWeatherStateKey() const { return !m_WeatherStateKey->IsEmpty(); }
  // The first sender stays until the support ends (the null tag again).
  void SetGuerrillasSender(const CCountryTag& sender)
  {
    if (m_GuerrillasSender.IsNull())
      m_GuerrillasSender = sender;
  }
  const CID& GetTheatreId() const { return m_TheatreId; }
  void SetTheatreId(const CID& id) { m_TheatreId = id; }
  void ClearRevealed() { m_Revealed = false; }
  CFixedPoint GetBaseRevoltRisk() const { return m_RevoltRisk; }
  // A negative risk is 0. With recordHistory a change dated today holds the risk to thousandths, through a
  // float.
  void SetRevoltRisk(CFixedPoint risk, bool recordHistory);
  CFixedPoint GetManpower() const { return m_Manpower; }
  void SetManpower(CFixedPoint manpower) { m_Manpower = manpower; }
  // The manpower made afresh from the pyramid's draft-age people: POPULATION_MANPOWER of them, formed in single
  // precision and rounded to thousandths, times 1 + the local manpower modifier.
  void UpdateManpower();
  // The manpower with the local extra, times 1 + the owner's global and the local manpower modifiers; never
  // negative.
  CFixedPoint GetManpowerYield() const;
  // The production of one good (0 to 6) after the controller's technology bonus (metal, energy, rare
  // materials) and the resource modifiers; 0 for a good not produced and never negative.
  CFixedPoint GetProduction(int32_t goods) const;
  // The upkeep of the buildings at a current level above 0: the controller's build cost of each, scaled by the
  // population's integer root and the effective infrastructure, times PROVINCE_UPKEEP_FACTOR.
  CFixedPoint CalcUpkeep() const;
  // A tenth of the current levels of the infrastructure buildings, times 1 + the infrastructure modifiers,
  // within 0.010 and 1.000.
  CFixedPoint GetInfrastructureFromBuildings() const;
  // The province's worth in whole units for the strategic bombers and the nuclear targets: its production and
  // services values, and a factory's share of the production by its template's cost.
  int32_t GetEconomicValue() const;
  // The same for every province: what a script effect's manpower change is scaled by in its description.
  static CFixedPoint GetManpowerMultiplier() { return CFixedPoint::One(); }
  // The rebels of the revolt; the texts are not kept.
  void SetRevolt(CRebelType* type, int32_t size, const CString&, const CString&)
  {
    m_RevoltType = type;
    m_RevoltSize = size;
  }
  CRebelType* GetRevoltType() const { return m_RevoltType; }
  int32_t GetRevoltSize() const { return m_RevoltSize; }
  bool GetSearchVisited() const { return m_SearchVisited; }
  void SetSearchVisited(bool visited) { m_SearchVisited = visited; }
  void ResetUnitOrderIndex() { m_UnitOrderIndex = 0; }

  // --- Modifiers (province/provincemodifiers.cpp) ---
  // The province modifier summed afresh from buildings, special building, situation, manpower,
  // nationalism, timed modifiers and revolt risk; expired timed modifiers go, and the controller's radar
  // list follows the radar level.
  void UpdateModifiers();
  // The static modifier of the name for the days given (negative: for ever), then the sum afresh. A name
  // the table lacks is an error line and adds nothing.
  void AddTimedModifier(const CString& name, int32_t days);
  // Every timed modifier of the static modifier goes, then the sum afresh.
  void RemoveTimedModifier(const CStaticModifier* modifier);
  const std::vector<std::unique_ptr<CTimedModifier>>& GetTimedModifiers() const { return m_Modifiers; }
  // The radar level the controller's radar list was last brought in step with.
  CFixedPoint GetKnownRadarLevel() const { return m_KnownRadarLevel; }
  // The revolt risk before the local percentage and minimum: the stored base only where an enemy or the rebels
  // hold the province, the controller's global risk, the local risk, less the suppression; 0 to 100.000
  // (province/revoltrisk.cpp).
  CFixedPoint CalcRevoltRisk() const;

  // --- Units, buildings and convoys (province/provinceunits.cpp) ---
  // Into the unit list (and a fleet in a land province into its port) unless display_only; then into the
  // display order: the field's units sorted, the others in arrival order. The map is told of changes.
  void AddUnit(CUnit* unit, bool displayOnly);
  // The reverse; the unit shown on top stays the same where it can.
  void RemoveUnit(CUnit* unit, bool displayOnly);
  // The index into the field's units of the one shown on top of the stack.
  int32_t GetUnitOrderIndex() const { return m_UnitOrderIndex; }
  void SetUnitOrderIndex(int32_t index) { m_UnitOrderIndex = index; }
  // A unit in the field that stands in the display order becomes the one shown on top; answers the order's size, 0
  // for a unit not in the field.
  int32_t SetShownUnit(const CUnit* unit);
  // Built and current level of the type; the infrastructure follows its building. With update, the owner
  // areas where the infrastructure rose from below 0.200 to above 0.100, and the modifiers. A naval base
  // where there is no port is an error line and builds nothing.
  void BuildBuilding(CBuilding* type, CFixedPoint level, bool update);
  // Convoys whose route passes here, in the order they came; not owned. Removing takes out every entry.
  void AddConvoy(CConvoy* convoy)
  {
    CConvoyLists::NoteChange();
    m_Convoys.push_back(convoy);
  }
  void RemoveConvoy(CConvoy* convoy);

  // --- Control and ownership changes (province/controllerchange.cpp) ---
  // The controller change: nothing for the controller's own country, nor for an unowned province once the
  // game has started. The country and map lists, radar and silo lists, blockade, owner areas (all of them
  // afresh with rebuildAreas), occupation policy, supplier and the refresh requests follow every change;
  // fullChange adds what a player sees: goods (unless keepGoods), enemy air units and ships sent away, a
  // history entry, the old controller's acting capital and the on-actions.
  void ChangeController(const CCountryTag& controller, const CTorDate& date, bool fullChange, bool rebuildAreas,
                        bool keepGoods);
  // The owner change: the countries' lists of owned provinces follow (unless skipCountryLists); a province
  // without a controller gets the owner as controller. Never to the rebels.
  void ChangeOwner(const CCountryTag& owner, const CTorDate& date, bool recordHistory, bool skipCountryLists);
  // The changes as history replay and the developer console make them: dated now, nothing a player sees.
  void SetOwner(const CCountryTag& tag);
  void SetController(const CCountryTag& tag);
  // An army of the occupier takes the province: control goes to the occupier, up its chain of warring
  // overlords, to its faction's leader for a government in exile, back to an ally owner, or to an ally
  // holding a neighbour; then knowledge, areas and modifiers follow.
  void Occupy(const CCountryTag& occupier);
  // Control and ownership pass for good; nationalism starts, units that may not stay are displaced, and in a
  // running game the timed modifiers go.
  void Conquer(const CCountryTag& owner, const CTorDate& date, bool fullChange, bool rebuildAreas, bool keepGoods);
  // The guerrilla support ends once expired (unless the rebels hold the province); a sender that now
  // controls the province loses its guerrilla modifiers.
  void UpdateGuerrillas();
  void SetGuerrillasExpiry(const CTorDate& date) { m_GuerrillasExpiry = date; }
  // Every neighbour of a sea zone updates its blockade; nothing for a land province. A neighbour without a
  // port is never blockaded: only those with one are visited, found once for each set of ports.
  void UpdateNeighbourBlockades();
  // The supplier from the area's supplier area, else the controller's search, else the nearest common supplier
  // of a neighbouring area whose owner grants access; the days without one counted; the supply distances
  // recomputed in the next hour (province/supplier.cpp).
  void UpdateSupplierProvince();
  int32_t GetOutOfSupplyDays() const { return m_OutOfSupplyDays; }
  void SetOutOfSupplyDays(int32_t days) { m_OutOfSupplyDays = days; }

private:
  void MoveNuclearStores(CCountry* oldCountry, CCountry* newCountry);
  void ShareGoods(CCountry* oldCountry, CCountry* newCountry);
  void RebaseEnemyUnits(CUnitBaseProvince& base, CProvince* target, const CCountryTag& newTag, bool air);
  void MoveRadarListing(CCountry* oldCountry, CCountry* newCountry);
  void SettleOccupationPolicy(CCountry& newCountry, const CCountryTag& oldTag);
  void MarkAreasChanged(const CCountryTag& oldTag, const CCountryTag& newTag) const;
  // A land province outside every area goes to the enemy holding a neighbour, unless an ally holds one.
  void CaptureIfCutOff();
  // Tests of the owner areas set the controller alone and update the areas themselves.
  friend struct ProvinceTestAccess;

private:
  // The caches by country index; the intel levels are the province knowledge's (state/provinceknowledge.h).
  struct SCountryCaches
  {
    std::map<int32_t, uint8_t> secondBytes;
    std::map<int32_t, uint8_t> revealLevels;
    std::map<int32_t, CTorDate> revealStarts;
    std::map<int32_t, int32_t> revealHours;
    void Clear();
  };

  // The controller or owner change of the country lists and the map's arrays.
  void MoveController(const CCountryTag& controller);
  void MoveOwner(const CCountryTag& owner, bool skipCountryLists);
  // Every province within two adjacency steps.
  void RebuildNeighbourhood() const;
  void SetBaseLevel(CProvinceBuilding* record, CFixedPoint level);
  void RemakeFirstCores();
  CFixedPoint ReadBaseTemperature() const;
  // The day length's deviation from 12 hours in the month, in hours.
  CFixedPoint GetDayLengthDeviation(int32_t month) const;
  void WriteGoodsPool(ScriptWriter& writer, int32_t key, const CGoodsPool& pool) const;
  void WriteSupply(ScriptWriter& writer) const;
  void ReadSupply(ScriptReader& reader);
  void ReadReveal(ScriptReader& reader);
  // A key that names a building type: its record reads the block.
  void ReadBuilding(ScriptReader& reader, int32_t key);

  // What the path searches read of every province they pass comes first, close to the template pointer; the
  // land province whose controller closes a strait sea zone fills the room beside the id.
  int32_t m_Id;
  int32_t m_StraitLandProvince = 0;
  // The naval base record's current level (0 without a record of a named type), kept by the record's setters:
  // the naval and garrison walks ask it of every province they pass, beside its controller.
  CFixedPoint m_NavalBaseLevel;
  CProvinceTemplate* m_Template;
  CCountryTag m_Controller;
  CCountryTag m_Owner;
  // The second line: what the owner-area, core and air base questions and the hour's unit checks read.
  // Never null: the null area stands in for none.
  COwnerArea* m_OwnerArea;
  // The cores' country indexes in list order, NO_CORE after the last: the walks over a country's provinces ask
  // whether each holds its core, and the answer is here without the list's nodes. MORE_CORES in the first slot
  // for more cores than slots, or an index no slot holds: the list answers then.
  static constexpr int16_t NO_CORE = -1;
  static constexpr int16_t MORE_CORES = -2;
  std::array<int16_t, 4> m_FirstCores{NO_CORE, NO_CORE, NO_CORE, NO_CORE};
  // As the naval base's, for the air base record.
  CFixedPoint m_AirBaseLevel;
  // The country of every unit here, NO_UNIT_OWNER without units, MIXED_UNIT_OWNERS for several: kept beside
  // the list, which the hour's arrival checks read without the owners' counts.
  static constexpr int32_t NO_UNIT_OWNER = -2;
  static constexpr int32_t MIXED_UNIT_OWNERS = -1;
  int32_t m_SoleUnitOwner = NO_UNIT_OWNER;
  // In the room before the units, which the hour reads with it: the port count (s_PortChanges) at which
  // m_PortNeighbours was found, plus PORT_NEIGHBOURS when it names any and LAND_OR_NONE for a province
  // without a sea template; 0 before the first search.
  uint32_t m_PortNeighboursAt = 0;
  // The hour's follow-up reads the blockade beside the units, and so do the supply and naval walks the built
  // naval base: both on the lines those walks read already.
  bool m_Blockaded = false;
  // The naval base record's built level is above 0 (false without a record of a named type), kept with the
  // level by NoteBuildingLevels.
  bool m_NavalBaseBuilt = false;
  CList<CUnit*> m_Units;
  CCombat* m_Bombing = nullptr;
  CList<CCombat*> m_Combats;
  // The countries of the units standing here, by index, with how many units and armies each has here.
  std::vector<SUnitOwner> m_UnitOwners;
  void CountUnitOwner(int32_t countryIndex, int32_t change, bool army);
  // The supply tally lists the units of both bases with the province's own: the three lists are reached from the
  // record's first three lines.
  std::unique_ptr<CUnitBaseProvince> m_AirBase;
  std::unique_ptr<CUnitBaseProvince> m_NavalBase;
  CProvinceBuilding* m_BuildingRecord3 = nullptr;

  CString m_HistoryFile;
  std::unique_ptr<CPopulationPyramid> m_Population;
  std::unique_ptr<CProvinceEconomy> m_Economy;
  CTorDate m_LastConvoyAttack;
  int32_t m_OutOfSupplyDays = 0;
  CFixedPoint m_Nationalism;
  CFixedPoint m_RevoltRiskSuppression;
  // Read only while the reveal lasts.
  int32_t m_RevealedHours = 0;
  CTorDate m_RevealedSince;
  int32_t m_Points = 0;
  std::vector<CConvoy*> m_Convoys;
  int32_t m_SupplierProvince = 0;
  CFixedPoint m_DailySupplyDemand;
  CFixedPoint m_DailyFuelDemand;
  int32_t m_SupplyDemandCount = 0;
  CFixedPoint m_SupplyUseFactor;
  CFixedPoint m_SupplyLimit = CFixedPoint::FromRaw(INT32_MAX);
  int32_t m_SupplyLevel = 0;
  int32_t m_SupplyDistance = 0;
  CProvinceBuilding* m_NavalBaseBuilding = nullptr;
  CProvinceBuilding* m_BuildingRecord2 = nullptr;
  CFixedPoint m_Infrastructure;
  CRebelType* m_RevoltType = nullptr;
  int32_t m_RevoltSize = 0;
  // The hourly step, the weather's included, reads these and nothing else of the province (up to the weather's
  // front): on two lines of their own, without the first line or the template's.
  alignas(64) uint8_t m_IsNorthern = 1;
  bool m_IsNight = false;
  bool m_Revealed = false;
  bool m_WeatherChanged = false;
  // The hours of daylight on either side of noon in m_NightSpanMonth: they change with the month alone, and
  // the hourly step would otherwise work them out every hour. NO_NIGHT_SPAN_MONTH when the latitude, the
  // hemisphere or a reset has made it stale.
  int8_t m_NightSpan = 0;
  int8_t m_Season = 0;
  // Province 0 stands for where no province lies: it has no weather.
  bool m_NoWeather = false;
  // The hours of daylight on either side of noon in that month.
  int32_t GetNightSpan(int32_t month) const;
  int32_t m_HourOffset = 0;
  static constexpr int32_t NO_NIGHT_SPAN_MONTH = INT32_MIN;
  int32_t m_NightSpanMonth = NO_NIGHT_SPAN_MONTH;
  CFixedPoint m_LatitudeFactor;
  // The day (from the epoch) the season was worked out for; NO_SEASON_DAY when the latitude, the hemisphere or a
  // reset has made it stale.
  static constexpr int32_t NO_SEASON_DAY = INT32_MIN;
  int32_t m_SeasonDay = NO_SEASON_DAY;
  // The template's base temperature as it stood at the template count m_BaseTemperatureAt names (0 before the
  // first step).
  CFixedPoint m_BaseTemperature;
  uint32_t m_BaseTemperatureAt = 0;
  CWeather m_Weather;
  // The weather's state key at the last hour: one of the weather's constants, compared by identity.
  const CString* m_WeatherStateKey = &CWeather::GetClearStateKey();
  CWeatherFront* m_WeatherFront = nullptr;
  CFlags m_Flags;
  CProvinceHistory m_History;
  CProvinceModifier m_ProvinceModifier;
  // Made by UpdateModifiers; owned.
  std::vector<std::unique_ptr<CModifier>> m_OwnedModifierObjects;
  // The timed modifiers, owned; each with its static modifier.
  std::vector<std::unique_ptr<CTimedModifier>> m_Modifiers;
  // Empty until made.
  mutable std::vector<CProvince*> m_Neighbourhood;
  CGoodsPool m_Pool;
  CGoodsPool m_WorkPool;
  // drawn and throughput point into their two slots: the current period's, then the previous one's.
  std::array<CGoodsPool, 2> m_DrawnSlots;
  CGoodsPool* m_Drawn = &m_DrawnSlots[0];
  CGoodsPool* m_LastDrawn = &m_DrawnSlots[1];
  std::array<CGoodsPool, 2> m_ThroughputSlots;
  CGoodsPool* m_Throughput = &m_ThroughputSlots[0];
  CGoodsPool* m_LastThroughput = &m_ThroughputSlots[1];
  CGoodsPool m_WorkPool2;
  CGoodsPool m_CurrentProducing;
  CGoodsPool m_MaxProducing;
  bool m_Capital = false;
  std::vector<CUnit*> m_UnitOrder;
  std::vector<CUnit*> m_UnitOrder2;
  int32_t m_UnitOrderIndex = 0;
  std::vector<std::unique_ptr<CProvinceBuilding>> m_Buildings;
  CFixedPoint m_Manpower;
  CFixedPoint m_RevoltRisk;
  CList<CCountryTag> m_Cores;
  CCountryTag m_HandoverTag;
  std::unique_ptr<CPort> m_Port;
  std::vector<CRegion*> m_Regions;
  CContinent* m_Continent = nullptr;
  CCountryTag m_GuerrillasSender;
  CTorDate m_GuerrillasExpiry;
  SCountryCaches m_CountryCaches;
  CFixedPoint m_KnownRadarLevel;
  bool m_SearchVisited = false;
  CID m_TheatreId;
  CList<CCountryTag> m_Blockaders;
  CList<CCountryTag> m_CountryTags;
  int32_t m_DevelopmentRatio = 0;

  // Beside the record: the in-game controller, a special building given for a time and the player's priority
  // mark.
  CInGameIdler* m_Idler = nullptr;
  bool m_TimedSpecialBuilding = false;
  bool m_Priority = false;

  // Last, so that the members above keep their places: the neighbours with a port, as they stood at the
  // port count m_PortNeighboursAt names.
  std::vector<int32_t> m_PortNeighbours;
  static constexpr uint32_t PORT_NEIGHBOURS = 1;
  static constexpr uint32_t LAND_OR_NONE = 2;
  // Goes up by 4 with every port made or destroyed in the process.
  static inline uint32_t s_PortChanges = 4;
  // Goes up with every template's base temperature set in the process; never 0, which no copy is kept at.
  static inline uint32_t s_BaseTemperatureChanges = 1;
};

class CMapProvince : public CProvince
{
public:
  // On the world map's template of the id, which then points back at this province.
  explicit CMapProvince(int32_t id) : CProvince(id) {}
  ~CMapProvince() override = default;
};

// The Lua class "CProvince": the province queries the scripts read, in their registration order.
const SLuaClass& GetProvinceLuaClass();
