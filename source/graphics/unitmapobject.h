// CUnitMapObject: what one unit shows of itself on the map: its avatar (figure, far and close counters) built for
// the counter style the local player has of it, where it stands and which way it faces, its selection look, and the
// request to build it again. Graphics only: the unit is read, never written; the map keeps the records by unit id.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CCounterObject;
class CProjectionObject;
class CProvince;
class CProvinceManager;
class CSpriteType;
class CFixedPoint;
class CTorGraphicalMap;
class CTorGraphics;
class CUnit;
class CUnitArrow;
class CWenAvatar;

// The textures of the counter pictures by sprite type name, each type held while the cache lives.
class CCounterPictures
{
public:
  explicit CCounterPictures(CTorGraphics* graphics) : m_Graphics(graphics) {}
  ~CCounterPictures();
  CCounterPictures(const CCounterPictures&) = delete;
  CCounterPictures& operator=(const CCounterPictures&) = delete;
  // -1 without a sprite type of the name or without its texture.
  int32_t GetTexture(const CString& spriteType);

private:
  CTorGraphics* m_Graphics;
  std::map<CString, CSpriteType*> m_Types;
};

class CUnitMapObject
{
public:
  // Counter styles from which the close counter shows the unit's name (else "???").
  static constexpr int32_t NAME_STYLE = 5;
  static constexpr const char* SMALL_PICTURE = "GFX_small_counter_";
  static constexpr const char* MAP_PICTURE = "GFX_map_counter_";
  // The selection looks of a selected unit and of the units below it.
  static constexpr int32_t LOOK_SELECTED = 1;
  static constexpr int32_t LOOK_SUPERIOR_SELECTED = 3;

  // What building and placing the avatar read besides the unit.
  struct SContext
  {
    CTorGraphics* graphics = nullptr;
    // The map the avatar stands on; without it the avatar hangs nowhere.
    CTorGraphicalMap* map = nullptr;
    CCounterPictures* pictures = nullptr;
    bool alwaysCounters = false;
    bool showUnitNames = false;
  };

  CUnitMapObject() = default;
  // The arrow and the projection go with the record, before the map.
  ~CUnitMapObject();
  CUnitMapObject(const CUnitMapObject&) = delete;
  CUnitMapObject& operator=(const CUnitMapObject&) = delete;

  void InvalidateGraphics() { m_Rebuild = true; }
  bool IsRebuildRequested() const { return m_Rebuild; }
  int32_t GetCounterStyle() const { return m_CounterStyle; }
  // A style other than the stored one is stored and asks for a rebuild.
  void UpdateCounterStyle(int32_t style);

  // The frame's look at the unit: a change of what the avatar was built from (kind, owner, lender, composition,
  // land or sea) asks for a rebuild, which then runs; a move to another province, a path or a battle poses it
  // again; its numbers and label follow the unit.
  void Refresh(const CUnit& unit, const SContext& context);
  // The old avatar goes; a new one with its figure and both counters filled for the counter style, posed and shown.
  void RebuildMapObject(const CUnit& unit, const SContext& context);
  // A unit with a path stands at its province's unit place, plays "move" and faces its next province.
  void PlaceMapObject(const CUnit& unit, const SContext& context);
  // Towards the first province of the path, across the map's seam the short way; without a path a rebuild.
  void FaceNextProvince(const CUnit& unit, const SContext& context);
  // Both facing angles, the avatar turned.
  void SetFacing(float angle);
  float GetFacing() const { return m_Facing; }
  float GetAppliedFacing() const { return m_AppliedFacing; }
  // "???" below the name style; else the unit's name with the names option, the leader's name, or nothing.
  static CString GetCounterLabel(const CUnit& unit, int32_t counterStyle, bool showUnitNames);
  void UpdateCounterLabel(const CUnit& unit, bool showUnitNames);
  // The province's per-frame refresh: picked by the far counter in the far view, the close counter's place in its
  // stack; a fleet's far counter is in its stack while it stands in one or moves, and turns at once.
  void UpdateStackDisplay(const CUnit& unit, bool far, int32_t stackPosition, bool inStack);
  // 0 none, 1 selected, 3 a superior selected; kept for the next avatar.
  void SetSelectionLook(int32_t look);
  int32_t GetSelectionLook() const { return m_SelectionLook; }
  // The counters' state by the plans' display (1 a unit of the player's own command, 2 one under an agent);
  // kept for the next avatar.
  void SetCounterState(int16_t state);
  int16_t GetCounterState() const { return m_CounterState; }

  // The selected unit's path arrow from its spot through its path: "retreatArrow" while it retreats, "attackArrow"
  // towards a province an enemy of its owner controls, "stratArrow" on a strategic redeployment, else
  // "moveArrow"; made again when the path, the location or the type changes, its covered share following the
  // movement. Without selection or path it goes, keeping its pattern's place for the next selection.
  void UpdateMovementArrow(const CUnit& unit, const SContext& context);
  void ClearMovementArrow();
  CUnitArrow* GetMovementArrow() const { return m_Arrow; }
  static CString GetMovementArrowType(const CUnit& unit);
  // The current step's length and each further step's (the adjacency's cost, else the provinces' distance), in
  // the thousandths the movement progress counts.
  static CFixedPoint GetMovePathLength(const CUnit& unit);

  // The selected unit's "selection_projection" at its spot in its province while the counters are not always shown;
  // none for a fleet in port, an air group at its base or an army carried by either. It follows the unit's spot.
  void UpdateSelectionProjection(const CUnit& unit, const SContext& context);
  void ClearSelectionProjection();
  CProjectionObject* GetSelectionProjection() const { return m_Projection; }
  static constexpr const char* SELECTION_PROJECTION = "selection_projection";

  CWenAvatar* GetAvatar() const { return m_Avatar.get(); }
  // The counter that stands in the province's stacks; null without an avatar that has one.
  CCounterObject* GetCloseCounter() const;

  // The unit's own spot in the province: a fleet (or an army it carries) in a land province at its port, an air
  // group (or an army it carries) at the air base there, else the province's unit position.
  static CPoint<int32_t> GetMapPoint(const CUnit& unit, const CProvince& province);

private:
  // What a change of asks for a new avatar.
  struct SBuilt
  {
    int32_t kind = -1;
    int32_t owner = -1;
    int32_t lender = -1;
    size_t subUnits = 0;
    int32_t firstType = -1;
    int32_t firstBuilder = -1;
    bool atSea = false;
    bool operator==(const SBuilt&) const = default;
  };
  // What a change of asks for a new pose.
  struct SPose
  {
    int32_t location = 0;
    int32_t next = 0;
    bool inCombat = false;
    bool operator==(const SPose&) const = default;
  };
  static SBuilt BuiltOf(const CUnit& unit);
  static SPose PoseOf(const CUnit& unit);
  void FillCounter(CCounterObject& counter, const CUnit& unit, const SContext& context, const char* picture) const;
  // The avatar at its province, moved by the unit's place there.
  void StandAtLocation(const CUnit& unit, const SContext& context);
  void Pose(const CUnit& unit, const SContext& context);

  std::unique_ptr<CWenAvatar> m_Avatar;
  int32_t m_CounterStyle = 0;
  bool m_Rebuild = true;
  float m_Facing = 0.0f;
  float m_AppliedFacing = 0.0f;
  int32_t m_SelectionLook = 0;
  int16_t m_CounterState = 0;
  int32_t m_Attack = -2;
  int32_t m_Defence = -2;
  CString m_Label;
  // Owned; its layer only queues it.
  CUnitArrow* m_Arrow = nullptr;
  CTorGraphicalMap* m_ArrowMap = nullptr;
  CProvinceManager* m_ArrowRegistry = nullptr;
  std::vector<int32_t> m_ArrowPath;
  CString m_ArrowType;
  int32_t m_ArrowAnimation = 0;
  // Owned like the arrow; where it stands.
  CProjectionObject* m_Projection = nullptr;
  int32_t m_ProjectionProvince = 0;
  CPoint<int32_t> m_ProjectionSpot;
  SBuilt m_Built;
  SPose m_Pose;
};
