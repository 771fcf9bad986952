/*
 * Keeps one unit's avatar, movement arrow and selection projection in step with the unit. Refresh
 * does the least work that will do: it compares snapshots of the unit with those taken last time
 * and then rebuilds the avatar, poses it anew or just updates numbers and label. Style, selection
 * look, counter state and facing live in the object and not in the avatar, so they outlast a
 * rebuild. Arrow and projection are updated by separate calls and made again only when their route
 * or place changes. The picture cache at the top is shared through the context and supplies
 * counter textures by name.
 */
#include "graphics/unitmapobject.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "country/country.h"
#include "gfx/color.h"
#include "graphics/counter.h"
#include "graphics/projection.h"
#include "graphics/provincegraphics.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "graphics/unitavatar.h"
#include "graphics/unitcounters.h"
#include "graphics/unitarrow.h"
#include "graphics/unitarrowmaker.h"
#include "graphics/wenavatar.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "orders/landorders.h"
#include "orders/order.h"
#include "script/keywords.h"
#include "scene/graphics.h"
#include "scene/scene.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "scene/spritetype.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <cmath>

namespace
{
constexpr float QUARTER_TURN = 1.5707964f;
// Points nearer the map's seam than this are taken across it.
constexpr int32_t SEAM_MARGIN = 200;
} // namespace

// Gives back the references GetTexture took; names that were not found are stored as null and hold
// none.
CCounterPictures::~CCounterPictures()
{
  for (auto& [name, type] : m_Types)
    if (type != nullptr)
      type->Release();
}

int32_t CCounterPictures::GetTexture(const CString& spriteType)
{
  auto found = m_Types.find(spriteType);
  if (found == m_Types.end())
  {
    auto* type = m_Graphics != nullptr ? dynamic_cast<CSpriteType*>(m_Graphics->FindSpriteType(spriteType)) : nullptr;
    if (type != nullptr)
      type->AddRef();
    // A failed lookup is stored as null too, so a missing type is searched for once and not at
    // every refresh.
    found = m_Types.emplace(spriteType, type).first;
  }
  const CSpriteType* type = found->second;
  // The texture is asked for at each call and not cached with the type, so one that turns up later
  // is still found. -1 stands for no picture.
  return type != nullptr && type->GetTexture() != nullptr ? type->GetTextureIndex() : -1;
}

CUnitMapObject::~CUnitMapObject()
{
  // Arrow and projection are bare owning pointers and must be taken down by hand, the arrow out of
  // its layer and registry as well.
  ClearMovementArrow();
  ClearSelectionProjection();
}

CCounterObject* CUnitMapObject::GetCloseCounter() const
{
  return m_Avatar != nullptr ? m_Avatar->GetCloseCounter() : nullptr;
}

void CUnitMapObject::UpdateCounterStyle(int32_t style)
{
  // The style decides picture key, numbers and label, so a new one asks for a rebuild. The work
  // itself waits for the next Refresh, and repeating the same style costs nothing.
  if (style == m_CounterStyle)
    return;
  m_CounterStyle = style;
  m_Rebuild = true;
}

// The snapshot of what the avatar is built from: a difference in any of these values makes Refresh
// rebuild it. A new trait of the unit that affects the figure or the counter's fill has to be
// added here, or the avatar keeps its old look.
CUnitMapObject::SBuilt CUnitMapObject::BuiltOf(const CUnit& unit)
{
  SBuilt built;
  built.kind = unit.GetUnitKind();
  built.owner = unit.GetOwner().GetIndex();
  built.lender = unit.GetExpeditionaryOwner().GetIndex();
  built.subUnits = unit.GetSubUnits().size();
  if (!unit.GetSubUnits().empty())
  {
    const CSubUnit& first = *unit.GetSubUnits().front();
    built.firstType = first.GetDefinition().GetIndex();
    built.firstBuilder = first.GetBuilderOrOwnerTag().GetIndex();
  }
  const CProvince* location = unit.GetLocation();
  built.atSea = location != nullptr && location->GetTemplate() != nullptr && !location->GetTemplate()->IsLand();
  return built;
}

// The snapshot of what the pose depends on, with 0 for no location and no next step. Only the
// first step of the path counts, so a change further along the route does not restart the
// animation.
CUnitMapObject::SPose CUnitMapObject::PoseOf(const CUnit& unit)
{
  SPose pose;
  pose.location = unit.GetLocation() != nullptr ? unit.GetLocation()->GetId() : 0;
  pose.next = unit.GetPath().empty() ? 0 : unit.GetPath().front();
  pose.inCombat = unit.IsInCombat();
  return pose;
}

void CUnitMapObject::Refresh(const CUnit& unit, const SContext& context)
{
  // Compared before the flag is read, so a changed unit and an explicit request end in the same
  // rebuild.
  if (BuiltOf(unit) != m_Built)
    m_Rebuild = true;
  if (m_Rebuild)
  {
    RebuildMapObject(unit, context);
    return;
  }
  if (m_Avatar == nullptr)
    return;
  if (PoseOf(unit) != m_Pose)
    Pose(unit, context);
  const int32_t attack = unitavatar::GetCounterAttackValue(unit, m_CounterStyle);
  const int32_t defence = unitavatar::GetCounterDefenceValue(unit, m_CounterStyle);
  // The last numbers sent are kept, so the avatar is told only of a change.
  if (attack != m_Attack || defence != m_Defence)
  {
    m_Attack = attack;
    m_Defence = defence;
    m_Avatar->SetCounterNumbers(attack, defence);
  }
  UpdateCounterLabel(unit, context.showUnitNames);
}

// Shared by the far and the close counter, which differ just in the prefix of their picture's
// name. Texture -1 is set when there is no picture cache.
void CUnitMapObject::FillCounter(CCounterObject& counter, const CUnit& unit, const SContext& context,
                                 const char* picture) const
{
  if (const CCountry* owner = unit.GetOwner().GetCountry())
    counter.SetCountryColour(owner->GetColor());
  counter.SetLevel(CUnitCounters::GetEchelonLevel(unit));
  counter.SetCounterTexture(context.pictures != nullptr
                                ? context.pictures->GetTexture(CString(picture) +
                                                               unitavatar::GetCounterSubUnitKey(unit, m_CounterStyle))
                                : -1);
  const CCountryTag& flag = unit.GetExpeditionaryOwner().IsNull() ? unit.GetOwner() : unit.GetExpeditionaryOwner();
  counter.SetShieldFlag(flag.GetIndex());
}

// Throws the old avatar away and makes a new one, then puts back the state this object remembers.
// Pointers to the old avatar or its counters are dead afterwards.
void CUnitMapObject::RebuildMapObject(const CUnit& unit, const SContext& context)
{
  if (m_Avatar != nullptr)
  {
    m_Avatar->Hide();
    m_Avatar.reset();
  }
  CTorGraphicalMap* map = context.map;
  // Without a map the avatar is made with null layers.
  m_Avatar = unitavatar::CreateAvatar(context.graphics, unit,
                                      map != nullptr ? &map->GetLayer(unitavatar::FIGURE_LAYER) : nullptr,
                                      map != nullptr ? &map->GetLayer(unitavatar::FAR_COUNTER_LAYER) : nullptr,
                                      context.alwaysCounters);
  // The figure's parts and the owner's name are asked for; the avatar shows none of them.
  const CString sprite = unitavatar::GetAvatarSprite(unit);
  if (sprite == "Infantry")
  {
    // A division has level 0 or 1 and gets the small set, an army with level 3 or a theatre with 5
    // the large one.
    const bool small = CUnitCounters::GetEchelonLevel(unit) < 2;
    m_Avatar->AttachWeapon(small ? "Gun1" : "Gun2");
    m_Avatar->AttachHelmet(small ? "Helmet1" : "Helmet2");
  }
  else if (sprite == "Cavalry")
  {
    m_Avatar->AttachWeapon("Gun1");
    m_Avatar->AttachHelmet("CavalryHelmet1");
    m_Avatar->AttachPart("Gun3", "PistolNode");
  }
  if (CCounterObject* far = m_Avatar->GetFarCounter())
    FillCounter(*far, unit, context, SMALL_PICTURE);
  if (CCounterObject* close = m_Avatar->GetCloseCounter())
    FillCounter(*close, unit, context, MAP_PICTURE);
  // Stored as well as sent, so that the next Refresh compares against what the new avatar really
  // shows.
  m_Attack = unitavatar::GetCounterAttackValue(unit, m_CounterStyle);
  m_Defence = unitavatar::GetCounterDefenceValue(unit, m_CounterStyle);
  m_Avatar->SetCounterNumbers(m_Attack, m_Defence);
  // The remembered label belongs to the old avatar. Without this reset an unchanged label would
  // look already sent, and the new counter would stay blank.
  m_Label = CString();
  m_Avatar->SetCounterLabel(m_Label);
  UpdateCounterLabel(unit, context.showUnitNames);
  // A new avatar knows nothing of the selection, so look and state are carried over from the
  // fields.
  m_Avatar->SetSelectionLook(m_SelectionLook);
  m_Avatar->SetCounterState(m_CounterState);
  Pose(unit, context);
  m_Avatar->Show();
  // The province's stacks draw the close counter at every height; a far counter shown beside it would double it.
  if (CCounterObject* far = m_Avatar->GetFarCounter())
    far->Hide();
  // Taken at the end, so the next Refresh measures changes from the unit as it was built here.
  m_Built = BuiltOf(unit);
  m_Rebuild = false;
}

void CUnitMapObject::Pose(const CUnit& unit, const SContext& context)
{
  // Recorded even when there is no avatar, since RebuildMapObject poses a new one in any case.
  m_Pose = PoseOf(unit);
  if (m_Avatar == nullptr)
    return;
  // Movement comes before combat: a unit with a path that is also fighting shows the move
  // animation.
  if (!unit.GetPath().empty())
  {
    PlaceMapObject(unit, context);
    return;
  }
  StandAtLocation(unit, context);
  if (unit.IsInCombat())
  {
    m_Avatar->PlayAnimation("attack", false);
    bool supporting = false;
    // For a support attack the unit is highlighted when the current viewer's country takes part in
    // one of its combats, on either side. Null combats and missing sides are passed over.
    if (dynamic_cast<const CSupportAttackOrder*>(unit.GetOrder()) != nullptr)
    {
      const CCountryTag player = CProvinceGraphics::GetCurrentViewer().player;
      for (CCombat* combat : unit.GetCombats())
      {
        const CCombatant* attacker = combat != nullptr ? combat->GetAttacker() : nullptr;
        const CCombatant* defender = combat != nullptr ? combat->GetDefender() : nullptr;
        if ((attacker != nullptr && attacker->GetCountries().Contains(player)) ||
            (defender != nullptr && defender->GetCountries().Contains(player)))
          supporting = true;
      }
    }
    m_Avatar->SetHighlight(supporting);
    if (supporting)
      m_Avatar->SetCounterArrow(true);
  }
  else
    m_Avatar->PlayAnimation("idle", false);
  // m_Facing still holds the direction of the last march, so a unit that has arrived goes on
  // looking the way it came.
  m_Avatar->SetFacing(m_Facing);
  m_AppliedFacing = m_Facing;
}

// Puts the avatar at the unit's spot as an offset from the province's centre. The caller must have
// checked that there is an avatar; without a map, location or template it stays where it was.
void CUnitMapObject::StandAtLocation(const CUnit& unit, const SContext& context)
{
  const CProvince* location = unit.GetLocation();
  CTorGraphicalMap* map = context.map;
  CProvinceGraphics* entry = map != nullptr && location != nullptr ? map->GetProvinceObject(location->GetId()) : nullptr;
  if (entry == nullptr || location->GetTemplate() == nullptr)
    return;
  const CPoint<int32_t> spot = GetMapPoint(unit, *location);
  const CPoint<int32_t> centre = entry->GetProvinceObject().GetMapPosition();
  m_Avatar->SetTranslation(
      Vector3(static_cast<float>(spot.x - centre.x), 0.0f, static_cast<float>(spot.y - centre.y)));
  m_Avatar->PlaceAtProvince(map, location->GetId());
}

void CUnitMapObject::PlaceMapObject(const CUnit& unit, const SContext& context)
{
  if (m_Avatar == nullptr)
    return;
  // Set here as well as in Pose, so that a direct call leaves the snapshot right and the next
  // Refresh does not pose the unit again.
  m_Pose = PoseOf(unit);
  StandAtLocation(unit, context);
  m_Avatar->PlayAnimation("move", false);
  FaceNextProvince(unit, context);
  m_Avatar->SetHighlight(true);
  m_Avatar->SetCounterArrow(false);
}

// Turns the unit towards the first province of its path. With no path left it asks for a rebuild,
// which poses the unit as standing or fighting.
void CUnitMapObject::FaceNextProvince(const CUnit& unit, const SContext& context)
{
  const CProvince* location = unit.GetLocation();
  if (location == nullptr)
    return;
  if (unit.GetPath().empty())
  {
    m_Rebuild = true;
    return;
  }
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* next = state != nullptr ? state->GetProvince(unit.GetPath().front()) : nullptr;
  if (next == nullptr)
    return;
  const CPoint<int32_t> a = GetMapPoint(unit, *location);
  CPoint<int32_t> b = GetMapPoint(unit, *next);
  const CMap* world = context.map != nullptr ? context.map->GetProvinceManager().GetMap() : nullptr;
  const int32_t width = world != nullptr ? world->GetWidth() : 0;
  // The map wraps round in x, so a step across the seam looks almost a map wide. With width 5000,
  // a.x 4950 and b.x 30 the gap of 4920 exceeds 4800, and b.x becomes 5030, a short step of 80 to
  // the right. The other way round, 4950 becomes -50.
  if (width > 0 && std::abs(b.x - a.x) > width - SEAM_MARGIN)
  {
    if (b.x < SEAM_MARGIN)
      b.x += width;
    else if (b.x > width - SEAM_MARGIN)
      b.x -= width;
  }
  // The y difference is taken the other way round from the x difference, and the quarter turn
  // shifts the zero: a target straight towards smaller y gives 0, one straight towards larger x
  // gives minus a quarter turn.
  SetFacing(std::atan2(static_cast<float>(a.y - b.y), static_cast<float>(b.x - a.x)) - QUARTER_TURN);
}

// Wanted and applied facing are set together, so the two stay equal whether or not there is an
// avatar.
void CUnitMapObject::SetFacing(float angle)
{
  m_Facing = angle;
  m_AppliedFacing = angle;
  if (m_Avatar != nullptr)
    m_Avatar->SetFacing(angle);
}

CString CUnitMapObject::GetCounterLabel(const CUnit& unit, int32_t counterStyle, bool showUnitNames)
{
  if (counterStyle < NAME_STYLE)
    return "???";
  if (showUnitNames)
    return unit.GetName();
  // Without unit names the leader's name stands in, and a unit without a leader has an empty
  // label.
  return unit.HasLeader() ? unit.GetLeader()->GetName() : CString();
}

void CUnitMapObject::UpdateCounterLabel(const CUnit& unit, bool showUnitNames)
{
  if (m_Avatar == nullptr)
    return;
  CString label = GetCounterLabel(unit, m_CounterStyle, showUnitNames);
  // m_Label must match what the avatar shows, or a needed update is skipped here.
  if (label == m_Label)
    return;
  m_Label = label;
  m_Avatar->SetCounterLabel(m_Label);
}

void CUnitMapObject::UpdateStackDisplay(const CUnit& unit, bool far, int32_t stackPosition, bool inStack)
{
  if (m_Avatar == nullptr)
    return;
  m_Avatar->SetPickByCounter(far);
  if (CCounterObject* close = m_Avatar->GetCloseCounter())
    close->SetStackIndex(stackPosition);
  // Of all units only a fleet seen close up has its facing checked again here, and it is turned
  // only if the applied angle differs from the wanted one.
  if (unit.IsNavy() && !far)
  {
    if (m_AppliedFacing != m_Facing)
      m_Avatar->SetFacing(m_Facing);
    m_AppliedFacing = m_Facing;
  }
  (void)inStack;
}

void CUnitMapObject::SetSelectionLook(int32_t look)
{
  // Kept even without an avatar; the next rebuild hands it on.
  m_SelectionLook = look;
  if (m_Avatar != nullptr)
    m_Avatar->SetSelectionLook(look);
}

void CUnitMapObject::SetCounterState(int16_t state)
{
  m_CounterState = state;
  if (m_Avatar != nullptr)
    m_Avatar->SetCounterState(state);
}

// Chooses the spot by how the unit is there: an army being carried takes the place its carrier
// would. A fleet in a land province, and the army aboard it, stand at the default position; at sea
// both fall through to the unit position. The air base position needs a base level above 0.
// Without a template the point is the origin.
CPoint<int32_t> CUnitMapObject::GetMapPoint(const CUnit& unit, const CProvince& province)
{
  const CProvinceTemplate* at = province.GetTemplate();
  if (at == nullptr)
    return {};
  const CUnit* carrier = unit.GetTransportingUnit();
  const bool byFleet = unit.IsNavy() || (unit.IsArmy() && carrier != nullptr && carrier->IsNavy());
  const bool byAir = unit.IsAir() || (unit.IsArmy() && carrier != nullptr && carrier->IsAir());
  if (byFleet && at->IsLand())
    return at->GetDefaultPosition();
  if (byAir && province.GetAirBaseLevel() > CFixedPoint())
    return at->GetAirBasePosition().ToIntPoint();
  return at->GetUnitPosition();
}

// The first match wins: a retreat hides everything else, and an enemy at the goal outranks
// strategic redeployment. Only the last province of the path is judged, so passing through enemy
// land on the way does not make it an attack.
CString CUnitMapObject::GetMovementArrowType(const CUnit& unit)
{
  if (unit.IsRetreating())
    return "retreatArrow";
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* last = state != nullptr && !unit.GetPath().empty() ? state->GetProvince(unit.GetPath().back()) : nullptr;
  const CCountry* owner = unit.GetOwner().GetCountry();
  if (last != nullptr && owner != nullptr && !last->GetController().IsNull() && owner->IsEnemy(last->GetController()))
    return "attackArrow";
  if (unit.GetOrder() != nullptr && unit.GetOrder()->GetType() == KEYWORD_STRATEGIC_REDEPLOYMENT)
    return "stratArrow";
  return "moveArrow";
}

CFixedPoint CUnitMapObject::GetMovePathLength(const CUnit& unit)
{
  const std::vector<int32_t>& path = unit.GetPath();
  if (path.empty())
    return CFixedPoint();
  // The step under way comes from the unit itself, the later ones from the map. For the path 7, 9,
  // 12 the sum is the unit's step length plus 7 to 9 plus 9 to 12.
  CFixedPoint length = unit.GetStepLength();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  for (size_t i = 1; i < path.size() && state != nullptr; ++i)
  {
    const CProvince* from = state->GetProvince(path[i - 1]);
    const CProvinceTemplate* at = from != nullptr ? from->GetTemplate() : nullptr;
    const int32_t index = at != nullptr ? at->FindAdjacency(path[i]) : -1;
    // Neighbours use the cost of their adjacency; a pair without one falls back on the distance,
    // and an unknown province adds 0.
    length += index >= 0 ? CFixedPoint::FromRaw(at->GetAdjacency(index).cost)
                         : CFixedPoint(from != nullptr ? from->GetDistance(path[i]) : 0);
  }
  return length;
}

// Takes the arrow out of registry and layer before deleting it, since both would otherwise keep a
// pointer to freed memory. Does nothing without an arrow.
void CUnitMapObject::ClearMovementArrow()
{
  if (m_Arrow == nullptr)
    return;
  // Saved while the arrow still exists, so that its successor can pick up the pattern.
  m_ArrowAnimation = m_Arrow->GetFrame();
  m_Arrow->Hide();
  if (m_ArrowRegistry != nullptr)
    m_ArrowRegistry->UnregisterObject(m_Arrow);
  // Out of its layer, which would otherwise draw or delete it again.
  if (CScene* layer = m_Arrow->GetOwner())
    layer->RemoveObject(m_Arrow);
  m_Arrow->Detach();
  delete m_Arrow;
  m_Arrow = nullptr;
  m_ArrowPath.clear();
}

void CUnitMapObject::UpdateMovementArrow(const CUnit& unit, const SContext& context)
{
  const CProvince* location = unit.GetLocation();
  if (!unit.IsSelected() || unit.GetPath().empty() || location == nullptr || context.map == nullptr)
  {
    ClearMovementArrow();
    return;
  }
  // The list starts with the current location, so it changes when the unit enters the next
  // province, and the arrow is then drawn anew from there.
  std::vector<int32_t> provinces{location->GetId()};
  provinces.insert(provinces.end(), unit.GetPath().begin(), unit.GetPath().end());
  const CString type = GetMovementArrowType(unit);
  if (m_Arrow == nullptr || provinces != m_ArrowPath || type != m_ArrowType || context.map != m_ArrowMap)
  {
    ClearMovementArrow();
    m_Arrow = CreateUnitPathArrow(*context.map, unit, provinces, type);
    // m_ArrowPath is still empty here, and with no arrow kept the next update tries again.
    if (m_Arrow == nullptr)
      return;
    m_ArrowMap = context.map;
    // Kept: the map's way to its manager is gone while the manager takes its records down.
    m_ArrowRegistry = &context.map->GetProvinceManager();
    m_ArrowPath = std::move(provinces);
    m_ArrowType = type;
    // The pattern goes on where the last arrow left it.
    m_ArrowAnimation %= 100;
    // The remainder lies below 100, so a saved frame of 250 goes on at 50.
    m_Arrow->SetProgress(static_cast<int16_t>(m_ArrowAnimation));
    m_Arrow->Show();
  }
  // Worked out at every update, also for an arrow that was kept, because the unit moves on while
  // its route stays the same. Raw progress 1500 over raw length 6000 gives 1.5 / 6 = 0.25; a
  // length of 0 gives 0 and avoids the division.
  const CFixedPoint length = GetMovePathLength(unit);
  m_Arrow->m_Progress = length > CFixedPoint()
                            ? (static_cast<float>(unit.GetProgress().GetRaw()) / 1000.0f) /
                                  (static_cast<float>(length.GetRaw()) / 1000.0f)
                            : 0.0f;
}

void CUnitMapObject::ClearSelectionProjection()
{
  delete m_Projection;
  m_Projection = nullptr;
  // Province 0 marks that nothing is shown, so the next update cannot take an old place for the
  // current one.
  m_ProjectionProvince = 0;
}

void CUnitMapObject::UpdateSelectionProjection(const CUnit& unit, const SContext& context)
{
  const CProvince* location = unit.GetLocation();
  const CProvinceTemplate* at = location != nullptr ? location->GetTemplate() : nullptr;
  const CUnit* carrier = unit.GetTransportingUnit();
  // Units with no place of their own on the ground get no projection: a fleet in a land province,
  // aircraft at their base and whatever is carried by ship or plane.
  const bool hidden = (unit.IsNavy() && at != nullptr && at->IsLand()) || (unit.IsAir() && unit.IsAtBase()) ||
                      (carrier != nullptr && (carrier->IsNavy() || carrier->IsAir()));
  CProvinceGraphics* entry = context.map != nullptr && location != nullptr ? context.map->GetProvinceObject(location->GetId())
                                                                          : nullptr;
  if (!unit.IsSelected() || context.alwaysCounters || hidden || entry == nullptr || at == nullptr)
  {
    ClearSelectionProjection();
    return;
  }
  const CPoint<int32_t> spot = GetMapPoint(unit, *location);
  // Made again only when the spot moves; the province alone would not do, as a unit can change its
  // point within it.
  if (m_Projection != nullptr && m_ProjectionProvince == location->GetId() && m_ProjectionSpot == spot)
    return;
  ClearSelectionProjection();
  const CPoint<int32_t> centre = entry->GetProvinceObject().GetMapPosition();
  m_Projection = CreateProvinceProjection(*context.map, SELECTION_PROJECTION, location->GetId(),
                                          static_cast<float>(spot.x - centre.x), static_cast<float>(spot.y - centre.y));
  // Province and spot are recorded only on success, so a failed attempt is repeated at the next
  // update.
  if (m_Projection == nullptr)
    return;
  m_ProjectionProvince = location->GetId();
  m_ProjectionSpot = spot;
}
