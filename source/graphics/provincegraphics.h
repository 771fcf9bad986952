// CProvinceGraphics: the map's entry for one province. It owns the province's 3D object, under which
// everything shown on the province hangs, holds the province's two colours in the current map mode, and keeps
// the counters of the units standing there in one stack per unit kind. Its per-frame update shows the counter
// that stands for the stationary stack and those of moving units, and runs the periodic work of the province's
// models on every fifteenth update: the capital's, the buildings', the depot's, the silo's and the special
// building's; the count-driven icons, the large base models and the objective icons follow their callers.
#pragma once

#include "graphics/provinceobjects.h"
#include "state/alliedobjectiveicons.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class C3dObject;
class CAnimatedMapText;
class CAnimatedMapTextType;
class CCombat;
class CString;
class CCounterStack;
class CGraphicalObject;
class CProvince;
class CProvinceTemplate;
class CTextBlock;
class CTorGraphicalMap;
class CTorGraphics;
class CUnit;
class CUnitCounters;

class CProvinceGraphics
{
public:
  // The entry takes over the object.
  CProvinceGraphics(CProvinceTemplate* provinceTemplate, CProvince* province, CProvinceCollisionObject* object);
  ~CProvinceGraphics();
  CProvinceGraphics(const CProvinceGraphics&) = delete;
  CProvinceGraphics& operator=(const CProvinceGraphics&) = delete;

  int32_t GetProvinceId() const;
  CProvinceTemplate* GetTemplate() const { return m_Template; }
  CProvince* GetProvince() const { return m_Province; }
  CProvinceCollisionObject& GetProvinceObject() { return *m_Object; }
  const CProvinceCollisionObject& GetProvinceObject() const { return *m_Object; }

  // A8R8G8B8.
  uint32_t GetMapColor() const { return m_MapColor; }
  void SetMapColor(uint32_t colour) { m_MapColor = colour; }
  uint32_t GetSecondColor() const { return m_SecondColor; }
  void SetSecondColor(uint32_t colour) { m_SecondColor = colour; }
  // Spreads the entries' periodic work over fifteen updates.
  int32_t GetUpdateCounter() const { return m_UpdateCounter; }

  // The province's "supply_depot" model, which its layer's scene owns; null while it has none.
  C3dObject* GetSupplyDepotModel() const { return m_SupplyDepotModel; }
  void SetSupplyDepotObject(C3dObject* model) { m_SupplyDepotModel = model; }

  // What the entry's update reads of the local player's view of the game.
  struct SViewer
  {
    CCountryTag player;
    bool fogOfWar = true;
    int32_t mapMode = 0;
    // The map placement tool runs the periodic work every update.
    bool placementTool = false;
    // The in-game screen asks for the resource icons again.
    bool resourceRefresh = false;
  };
  // The icons shown while a count of the model is positive, by kind.
  enum EIcon : int32_t
  {
    ICON_AIR_BATTLE,
    ICON_AIR_BOMBED_US,
    ICON_AIR_BOMBED_THEM,
    ICON_CONVOY_RAIDED,
    ICON_CONVOY_SUNK,
    ICON_RAIDER_DEFENDED,
    ICON_RAIDER_ATTACKED,
    ICON_SPY_MISSION,
    ICON_KINDS
  };
  // The large models of the bases and the anti-air sites, by kind.
  enum EBaseModel : int32_t
  {
    BASE_AIR,
    BASE_NAVAL,
    BASE_ANTI_AIR,
    BASE_KINDS
  };
  static constexpr int32_t UNIT_KINDS = 5;
  // The map mode that shows every unit.
  static constexpr int32_t ALL_UNITS_MAP_MODE = 23;
  static constexpr int32_t PERIOD = 15;
  static constexpr float TIME_STEP = 0.1f;

  // The frame's work: the units' counters shown or hidden and kept in their stacks, then the province's icons
  // and models. far: the camera stands above the counter distance. The map places the stacks (null: they hang
  // under the province object alone).
  void Update(CTorGraphics* graphics, CTorGraphicalMap* map, CUnitCounters& counters, const SViewer& viewer, bool far);
  // The viewer of the current screen controller and game state.
  static SViewer GetCurrentViewer();
  // The capital's model while the province is its owner's capital, and one model per building type shown on the
  // map ("onmap") with a level above 0 that the player may see; deleted when that stops holding.
  void UpdateProvinceBuildingModels(CTorGraphics* graphics, CTorGraphicalMap* map, const SViewer& viewer);
  // The models rebuilt from the province's state, now rather than at the next periodic update.
  void RefreshModels(CTorGraphics* graphics, CTorGraphicalMap* map, const SViewer& viewer);
  C3dObject* GetCapitalModel() const { return m_CapitalModel; }
  // By building type index; null for none.
  C3dObject* GetBuildingModel(int32_t type) const;

  // The count-driven icons, in layer 16 at their offset from the province's object while the count is 1 or
  // more, deleted below 1.
  void SetAirBattleIcon(int32_t count, CTorGraphicalMap* map) { SetCountIcon(ICON_AIR_BATTLE, count, map); }
  void SetAirBombedUsIcon(int32_t count, CTorGraphicalMap* map) { SetCountIcon(ICON_AIR_BOMBED_US, count, map); }
  void SetAirBombedThemIcon(int32_t count, CTorGraphicalMap* map) { SetCountIcon(ICON_AIR_BOMBED_THEM, count, map); }
  void SetConvoyRaidedIcon(int32_t count, CTorGraphicalMap* map) { SetCountIcon(ICON_CONVOY_RAIDED, count, map); }
  void SetConvoySunkIcon(int32_t count, CTorGraphicalMap* map) { SetCountIcon(ICON_CONVOY_SUNK, count, map); }
  void SetRaiderDefendedIcon(int32_t count, CTorGraphicalMap* map) { SetCountIcon(ICON_RAIDER_DEFENDED, count, map); }
  void SetRaiderAttackedIcon(int32_t count, CTorGraphicalMap* map) { SetCountIcon(ICON_RAIDER_ATTACKED, count, map); }
  void SetSpyMissionIcon(int32_t count, CTorGraphicalMap* map) { SetCountIcon(ICON_SPY_MISSION, count, map); }
  C3dObject* GetIcon(EIcon kind) const { return m_Icons[static_cast<size_t>(kind)]; }
  // The large base and anti-air models at their building's site while the count is 1 or more, their animation
  // running 0.2 faster for every count above 1; the bases' activity follows.
  void SetAirBaseModel(int32_t count, CTorGraphicalMap* map);
  void SetNavalBaseModel(int32_t count, CTorGraphicalMap* map);
  void SetAntiAirModel(int32_t count, CTorGraphicalMap* map);
  C3dObject* GetBaseModel(EBaseModel kind) const { return m_BaseModels[static_cast<size_t>(kind)]; }
  // The animation speed the base model was last given (1 while it has none).
  float GetBaseModelSpeed(EBaseModel kind) const { return m_BaseSpeeds[static_cast<size_t>(kind)]; }
  // The battle plans' objective icon (shown by its caller) and the allied objective's, made hidden on the first
  // call and the same object afterwards; null without the object type.
  C3dObject* SetObjectiveIcon(CTorGraphicalMap* map);
  // The objective icon when one was made; null otherwise.
  C3dObject* GetObjectiveIcon() const { return m_ObjectiveIcon; }
  C3dObject* SetAlliedObjectiveIcon(CProvince* province, CTorGraphicalMap* map);
  // The local player's allied objective as the game state decided it: the icon shown (made when there is
  // none) or hidden (where there is one). The flag of the record's tag waits for the map's flags.
  void ShowAlliedObjective(const SAlliedObjectiveIcon& icon, CTorGraphicalMap* map);
  const SAlliedObjectiveIcon& GetAlliedObjective() const { return m_AlliedObjective; }
  // The depot's model while the province supplies itself, the player sees it well (intel above 5) and the map's
  // depot switch is on.
  void SetSupplyDepotModel(CTorGraphicalMap* map, const SViewer& viewer);
  // The silo's model of a province with a special building while the map's silo switch is on and the province is
  // the player's or shows its silo to everyone.
  void SetSiloModel(CTorGraphicalMap* map, const SViewer& viewer);
  C3dObject* GetSiloModel() const { return m_SiloModel; }
  // The special building's model while the player sees it well and the map's switch is on.
  void UpdateSpecialBuildingModels(CTorGraphicalMap* map, const SViewer& viewer);
  C3dObject* GetSpecialBuildingModel() const { return m_SpecialModel; }
  // The icon of the province's resource, its first good produced; made again only when there is none or the
  // in-game screen asks for it.
  void UpdateResourceIcons(CTorGraphicalMap* map, const SViewer& viewer);
  const std::vector<C3dObject*>& GetResourceIcons() const { return m_ResourceIcons; }
  // The base's building model and large model animate while a unit the player may see stands at the base.
  void UpdateAirBaseActivity(CTorGraphicalMap* map, const SViewer& viewer);
  void UpdateNavalBaseActivity(CTorGraphicalMap* map, const SViewer& viewer);
  bool IsBaseActive(EBaseModel kind) const { return m_BaseActive[static_cast<size_t>(kind)]; }

  // With the map's weather switch on, the model of the province weather's state key (with "_simple" under the
  // simple weather option) in layer 17 while the province is in view; an empty key hides it. Switch off: deleted.
  void UpdateWeatherModel(CTorGraphicalMap* map);
  C3dObject* GetWeatherModel() const { return m_WeatherModel; }
  void ReloadWeatherEffect() {}
  // The animated map texts come with the map texts' animation: no object, nothing queued.
  // A floating text of the type (without one, the "MessageMapText" type) over the province in the map's layer 19:
  // a queued text waits hidden until the one before it is half-way, the others start at once. The layer's scene
  // owns it; the entry's update advances it and deletes it when it has finished.
  CGraphicalObject* CreateMapText(CTorGraphicalMap* map, const CAnimatedMapTextType* type, bool queued,
                                  const CTextBlock& text);
  // The first queued text and every active one advance by the game's speed index + 1; the first queued one joins
  // the active ones half-way, finished ones are deleted (the update's first step).
  void UpdateMapTexts(CTorGraphicalMap* map);
  size_t GetQueuedTextCount() const { return m_QueuedTexts.size(); }
  size_t GetActiveTextCount() const { return m_ActiveTexts.size(); }
  // The icons of a silo or a missile submarine; their object types come with the province icons: none yet.
  void SetNuclearIcons() {}

  // The stack of a unit kind; null until a counter of the kind arrives.
  CCounterStack* GetStack(int32_t kind) const { return m_Stacks[static_cast<size_t>(kind)].get(); }
  int32_t GetTopIndex() const { return m_TopIndex; }
  // The highest display level of the province's units at the last update.
  int32_t GetUnitDisplayLevel() const { return m_UnitDisplayLevel; }
  const CCountryTag& GetLastColourCountry() const { return m_LastColourCountry; }
  // How often the periodic work has run.
  int32_t GetPeriodicRuns() const { return m_PeriodicRuns; }

  static int32_t GetLiveCount() { return s_LiveCount; }

private:
  static inline int32_t s_LiveCount = 0;

  void UpdateStacks(CTorGraphics* graphics, CTorGraphicalMap* map, CUnitCounters& counters);
  // True when the unit fights in a combat with the player's country on either side.
  bool IsInPlayersCombat(const CUnit& unit, const CCountryTag& player);
  // Step 7: the models rebuilt from the province's state (the capital and the buildings so far).
  void RunPeriodicWork(CTorGraphics* graphics, CTorGraphicalMap* map, const SViewer& viewer, bool activity);
  void DeleteModel(C3dObject*& model);
  // A new model of the type in the map's layer, at (x, 0, z) from the province's centre, under the province.
  C3dObject* CreateModel(CTorGraphics* graphics, CTorGraphicalMap* map, const CString& type, int32_t layer, float x,
                         float z, float lift);
  // Step 8: the icons and models of an owner go with it.
  void DropOwnerModels();
  void SetCountIcon(EIcon kind, int32_t count, CTorGraphicalMap* map);
  void SetBaseModel(EBaseModel kind, int32_t count, CTorGraphicalMap* map);
  // A new object of the type in the map's layer at the local point, placed under the province; null without
  // the type.
  C3dObject* CreateObjectAt(CTorGraphicalMap* map, const CString& type, int32_t layer, float x, float y, float z);
  // The intel level the player has on the province: 10 without fog of war.
  int32_t GetViewerIntel(const SViewer& viewer) const;
  void SetBaseActivity(EBaseModel kind, int32_t buildingType, bool active);

  std::array<std::unique_ptr<CCounterStack>, UNIT_KINDS> m_Stacks;
  // The unit ids in each stack.
  std::map<int32_t, int32_t> m_StackedUnits;
  // The unit shown for the stationary stack, an index into the province's display order: the map's own, so
  // that the game state is only read.
  int32_t m_TopIndex = 0;
  int32_t m_UnitDisplayLevel = 0;
  CCountryTag m_LastColourCountry;
  int32_t m_PeriodicRuns = 0;
  // The combats whose missing attacker was reported once.
  std::map<const CCombat*, bool> m_ReportedCombats;

  uint8_t m_Changed = 0;
  uint32_t m_MapColor = 0;
  uint32_t m_SecondColor = 0;
  CProvinceTemplate* m_Template;
  CProvince* m_Province;
  CProvinceCollisionObject* m_Object;
  C3dObject* m_SupplyDepotModel = nullptr;
  std::array<C3dObject*, ICON_KINDS> m_Icons{};
  std::array<C3dObject*, BASE_KINDS> m_BaseModels{};
  std::array<float, BASE_KINDS> m_BaseSpeeds{1.0f, 1.0f, 1.0f};
  std::array<bool, BASE_KINDS> m_BaseActive{};
  C3dObject* m_ObjectiveIcon = nullptr;
  C3dObject* m_AlliedObjectiveIcon = nullptr;
  SAlliedObjectiveIcon m_AlliedObjective;
  C3dObject* m_SiloModel = nullptr;
  C3dObject* m_WeatherModel = nullptr;
  bool m_SimpleWeather = false;
  C3dObject* m_SpecialModel = nullptr;
  std::vector<C3dObject*> m_ResourceIcons;
  // The models' scene owns them; the entry deletes them through the graphics that made them.
  CTorGraphics* m_ModelGraphics = nullptr;
  C3dObject* m_CapitalModel = nullptr;
  std::vector<C3dObject*> m_BuildingModels;
  int32_t m_UpdateCounter;
  std::vector<CAnimatedMapText*> m_QueuedTexts;
  std::vector<CAnimatedMapText*> m_ActiveTexts;
};
