// The map's mouse and keyboard: what lies under the mouse, selection by click and by drag box, orders to the
// selection by right click, the pause and speed keys, Home, the wheel and Escape; and the drag box drawn.
// Selection, hovering and the box are this machine's own; orders reach the game only as commands.
#include "screens/ingamescreen.h"
#include "screens/tutorial/tutorial.h"
#include "screens/console/console.h"
#include "screens/orders/ordersview.h"

#include "commands/deploymentcommands.h"
#include "commands/hqcommands.h"
#include "commands/provincecommands.h"
#include "config/settings.h"
#include "core/log.h"
#include "economy/economygoods.h"
#include "log/logcategories.h"
#include "ai/aistrategy.h"
#include "country/country.h"
#include "economy/building.h"
#include "gfx/color.h"
#include "gfx/line.h"
#include "graphics/maprightclickmenu.h"
#include "graphics/provincegraphics.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"
#include "gui/fixedwindow.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/theatre.h"
#include "net/session.h"
#include "province/province.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "screens/editing/painttools.h"
#include "screens/editing/provinceediting.h"
#include "state/currentgamestate.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/windowmessages.h"
#include "unit/unit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{
// The map units the mouse must travel from the press before the press becomes a drag.
constexpr float DRAG_DISTANCE = 2.0f;
// How far a unit's position may lie outside the box and still be taken.
constexpr float BOX_MARGIN = 2.0f;
// In this mode a left drag paints provinces for a theatre instead of selecting units.
constexpr int32_t THEATRE_MAP_MODE = 17;
// ShowHighlightMapMode selects this mode while target testers wait for a province.
constexpr int32_t HIGHLIGHT_MAP_MODE = 14;
constexpr int32_t TARGET_PICKING_MAP_MODE = 15;
constexpr uint32_t TARGET_PICKING_LAYERS = 0xFFBA;
constexpr int32_t TARGET_PICKING_RENDER_MODE = 14;
// Ctrl+R as a character; the window layer hands it on as the key R going down, which reaches the screen only with
// Ctrl held.
constexpr int32_t CTRL_R = 18;
// The theatre painting looks again once the mouse has gone this far from where it last looked.
constexpr int32_t PAINT_STEP_X = 2;
// Tested with < where PAINT_STEP_X is tested with <=, so in both directions a difference of 2
// whole units is still too small and 3 is enough.
constexpr int32_t PAINT_STEP_Z = 3;
// How much brighter than its theatre the box is drawn; the colour of a theatre beyond the colour table.
constexpr float BOX_BRIGHTENING = 1.1f;
// Also the box's colour in theatre mode when no unit with a listed theatre is selected, and the
// fallback when there is no map.
const CColor BEYOND_TABLE_COLOR(0.8f, 0.0f, 0.0f, 1.0f);
// Given back to an unpainted province whose theatre is not in the player's list.
const CColor NO_THEATRE_COLOR(0.5f, 0.5f, 0.5f, 1.0f);

// isKey tells the two sorts of event apart: button and action are read only when it is 0, message
// and key only when it is 1.
bool IsPress(const CInputEvent& event, int32_t button)
{
  return event.isKey == 0 && event.action == CInputEvent::ACTION_BUTTON_DOWN && event.button == button;
}
bool IsRelease(const CInputEvent& event, int32_t button)
{
  return event.isKey == 0 && event.action == CInputEvent::ACTION_BUTTON_UP && event.button == button;
}
// Only the low byte of the key is compared, so anything held in the higher bits does not spoil the
// match.
bool IsCharacter(const CInputEvent& event, int32_t character)
{
  return event.isKey == 1 && event.message == static_cast<int32_t>(WM_CHAR) && (event.key & 0xFF) == character;
}
// Key messages other than WM_CHAR carry a virtual key code, compared whole. WM_CHAR is shut out
// because a character may have the same number as an unrelated virtual key. The message itself is
// not narrowed to the key going down; the Escape handling adds that test on its own.
bool IsSpecialKey(const CInputEvent& event, int32_t key)
{
  return event.isKey == 1 && event.message != static_cast<int32_t>(WM_CHAR) && event.key == key;
}

bool HasRedeployableBuilding(const CProvince& province)
{
  // A key the building database does not know is skipped, so either kind alone can still give
  // true.
  for (const char* key : {"anti_air", "radar_station"})
    if (const CBuilding* building = CBuildingDataBase::GetInstance()->GetBuilding(key);
        building != nullptr && province.HasBuilding(building))
      return true;
  return false;
}

// The player's theatres in their list's order: a theatre's place there picks its colour.
std::vector<const CTheatre*> PlayerTheatres(const CCountry* player)
{
  // Null entries are dropped, so a place counts real theatres only. DragBoxColor and PaintTheatre
  // both take their places from this list, which is what keeps a theatre's colour the same in
  // both.
  std::vector<const CTheatre*> theatres;
  if (player != nullptr)
    for (const CTheatre* theatre : player->GetAIStrategy().GetTheatres())
      if (theatre != nullptr)
        theatres.push_back(theatre);
  return theatres;
}

// The colour of the theatre at the place of the player's list, from the map's colour table.
CColor TheatreColor(const CMap* map, size_t place)
{
  // The colour table is the map's region list: the theatre at place 0 takes the first region's
  // colour, place 1 the second's. With more theatres than regions, the ones past the end share
  // BEYOND_TABLE_COLOR.
  if (map == nullptr || place >= map->GetRegionList().size())
    return BEYOND_TABLE_COLOR;
  return map->GetRegionList()[place]->GetColor();
}
// The console's paint tools on the province under a button that came up: their edits go as commands, never in a
// game of several machines.
void PaintProvince(CInGameScreen& screen, const CProvince* province, bool left, bool shift, bool ctrl, bool alt)
{
  CPaintTools* tools = screen.GetPaintTools();
  CSession* session = screen.GetSession();
  // A null province is tested here because the tools are handed a reference. The call does not
  // consume the event, so the same release goes on to be treated as a click or an order.
  if (tools == nullptr || !tools->IsAnyOn() || province == nullptr || session == nullptr || screen.IsMultiplayer())
    return;
  for (std::unique_ptr<CEditProvinceCommand>& edit : tools->OnPress(*province, left, shift, ctrl, alt))
    session->PostCommand(std::move(edit));
}
} // namespace

CPoint<float> CInGameScreen::MapMousePosition(const CInputEvent* event) const
{
  // A placed event carries the pointer's position at the time it happened, which wins over where
  // the mouse is now. Passing null asks for the present position; without a mouse the result is 0,
  // 0.
  if (event != nullptr && event->placed)
    return {static_cast<float>(event->position.x), static_cast<float>(event->position.y)};
  if (m_Mouse == nullptr)
    return {};
  const CPoint<int32_t> position = m_Mouse->GetPosition();
  return {static_cast<float>(position.x), static_cast<float>(position.y)};
}

Vector3 CInGameScreen::MapPointAt(const CPoint<float>& screen) const
{
  // Without a map the point is the zero vector, so callers get a usable value and need no check of
  // their own.
  const CMap* map = GetMap();
  return map != nullptr ? map->ScreenToMapPoint(screen.x, screen.y) : Vector3{};
}

Vector3 CInGameScreen::DragPointAt(const CPoint<float>& screen) const
{
  // The map wraps round in x: the point is taken on the side of the seam the press was on.
  Vector3 point = MapPointAt(screen);
  const CMap* map = GetMap();
  const float width = map != nullptr ? static_cast<float>(map->GetWidth()) : 0.0f;
  // On a map 1000 wide, a press at x 990 and the pointer at x 10 lie 980 apart, more than 500, so
  // the point becomes 1010 and the drag is 20 long instead of 980. The result may therefore lie
  // below 0 or beyond the width, and whoever compares it with map positions must allow for that.
  if (point.x - m_DragStart.x > width * 0.5f)
    point.x -= width;
  else if (m_DragStart.x - point.x > width * 0.5f)
    point.x += width;
  return point;
}

bool CInGameScreen::IsDragging() const { return IsDraggingTo(MapMousePosition(nullptr)); }

bool CInGameScreen::IsDraggingTo(const CPoint<float>& screen) const
{
  // Both flags come from the press in HandleMapInput. m_LeftButtonDown must still be set when a
  // release is tested, so the release handler clears it only after this call.
  if (!m_LeftButtonDown || !m_DragStartOnMap)
    return false;
  const Vector3 now = DragPointAt(screen);
  const float dx = now.x - m_DragStart.x;
  const float dy = now.y - m_DragStart.y;
  const float dz = now.z - m_DragStart.z;
  // The distance is measured on the map, not in pixels, so the same hand movement counts for more
  // when zoomed out. Moving 1 in x and 1 in z gives about 1.41 and stays a click; 2 and 1 give
  // about 2.24 and make a drag.
  return std::sqrt(dx * dx + dy * dy + dz * dz) >= DRAG_DISTANCE;
}

void CInGameScreen::ClearMapSelection()
{
  CloseSideMenus();
  GetSelection().Clear();
}

void CInGameScreen::SelectInBox(const Vector3& corner1, const Vector3& corner2)
{
  const CCountry* player = GetPlayerTag().GetCountry();
  if (player == nullptr)
    return;
  // The drag may run in any direction, so the corners are sorted before they are compared.
  const float minX = std::min(corner1.x, corner2.x);
  const float maxX = std::max(corner1.x, corner2.x);
  const float minZ = std::min(corner1.z, corner2.z);
  const float maxZ = std::max(corner1.z, corner2.z);
  const CMap* map = GetMap();
  const float width = map != nullptr ? static_cast<float>(map->GetWidth()) : 0.0f;
  CSelection& selection = GetSelection();
  // A unit is tested at its province's unit position, so all units in one province are taken or
  // left together, as far as CanAdd lets them. Units without a location or template are passed
  // over.
  const auto take = [&](CUnit& unit)
  {
    const CProvince* location = unit.GetLocation();
    const CProvinceTemplate* place = location != nullptr ? location->GetTemplate() : nullptr;
    if (place == nullptr)
      return;
    // The template's position is two-dimensional: its y is the map's z.
    const auto z = static_cast<float>(place->GetUnitPosition().y);
    // A box across the map's seam reaches round it.
    bool inside = false;
    // The box's far corner may lie past the seam while unit positions do not. On a map 1000 wide
    // with a box from 990 to 1010, a unit at x 5 fails unshifted but matches as 1005. The shift by
    // minus the width serves a box dragged past 0 the other way.
    for (const float shift : {0.0f, -width, width})
    {
      const float x = static_cast<float>(place->GetUnitPosition().x) + shift;
      inside = inside || (x + BOX_MARGIN >= minX && x - BOX_MARGIN <= maxX);
    }
    if (inside && z + BOX_MARGIN >= minZ && z - BOX_MARGIN <= maxZ && selection.CanAdd(unit))
    {
      // The selection no longer matches the control group last recalled, so the next press of that
      // group's digit must select it again instead of centring on it.
      selection.Add(unit);
      m_LastControlGroup = -1;
    }
  };
  // Armies on land first, then fleets, then air groups: the selection keeps one kind, the first it meets.
  for (CUnit* unit : player->GetUnits())
    if (unit != nullptr && unit->IsArmy() && unit->GetLocation() != nullptr &&
        unit->GetLocation()->GetTemplate() != nullptr && unit->GetLocation()->GetTemplate()->IsLand())
      take(*unit);
  // No unit is kept in a strategic reserve yet: none is left out for it.
  for (CUnit* unit : player->GetUnits())
    if (unit != nullptr && !unit->IsArmy() && !unit->IsAir())
      take(*unit);
  // This pass must stay last: CanAdd judges each unit against what the earlier passes put in, so
  // the order of the passes decides which kind wins in a mixed box.
  for (CUnit* unit : player->GetUnits())
    if (unit != nullptr && !unit->IsArmy() && !unit->IsNavy())
      take(*unit);
}

void CInGameScreen::HandleMapInput()
{
  CSelection& selection = GetSelection();
  for (const CSelectable* object : selection.GetList())
    if (object != nullptr && object->GetSelectionKind() == SELECTION_DEFAULT)
    {
      CloseTransientPanels();
      break;
    }
  // The object under the mouse is read in this call alone: a unit may die before the next frame.
  CSelectable* hovered = nullptr;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Sets the hovered object and m_HoveredProvince from one point, so the two always belong
  // together. Province ids start at 1; 0 means that nothing was hit and leaves the province null.
  const auto pick = [&](const CPoint<float>& at)
  {
    bool hit = false;
    int32_t provinceId = 0;
    hovered = m_GraphicalMap != nullptr ? m_GraphicalMap->PickUnit(at.x, at.y, selection, hit, provinceId) : nullptr;
    m_HoveredProvince = provinceId >= 1 && state != nullptr ? state->GetProvince(provinceId) : nullptr;
  };
  const CPoint<float> mouse = MapMousePosition(nullptr);
  pick(mouse);

  // The modifier keys are read once and hold for all events of this call.
  const bool shift = m_Keyboard != nullptr && m_Keyboard->IsShiftDown();
  const bool ctrl = m_Keyboard != nullptr && m_Keyboard->IsCtrlDown();
  const bool alt = m_Keyboard != nullptr && m_Keyboard->IsAltDown();
  for (CInputEvent& event : m_InputEvents)
  {
    // An event something else has already dealt with must not also click the map or trigger a key.
    if (event.handled)
      continue;
    // A button is taken where it came up, which the pointer may have left before the frame: a slow frame would
    // otherwise click where the pointer went next.
    if (event.isKey == 0 && event.action == CInputEvent::ACTION_BUTTON_UP && event.placed)
    {
      const CPoint<float> at = MapMousePosition(&event);
      if (at.x != mouse.x || at.y != mouse.y)
        pick(at);
    }
    // The pause: the Pause key or a space in a game of this machine alone; in a network game the Pause key asks
    // for it by a command once the in-game lobby started the game.
    // A tutorial page may forbid it.
    if ((IsSpecialKey(event, VK_PAUSE) || IsCharacter(event, ' ')) &&
        (m_Tutorial == nullptr || m_Tutorial->CanTogglePause()))
    {
      // On a single machine both keys reach RequestPause. In a network game a space does nothing,
      // and the Pause key works only once IsLobbyPermitting agrees.
      if (!IsMultiplayer())
        RequestPause();
      else if (IsSpecialKey(event, VK_PAUSE) && IsLobbyPermitting())
        RequestPause();
    }

    // This runs before the click handling, so the tools get the province under the released button
    // even when the click then selects or gives an order.
    if (IsRelease(event, CInputEvent::BUTTON_LEFT) || IsRelease(event, CInputEvent::BUTTON_RIGHT))
      PaintProvince(*this, m_HoveredProvince, IsRelease(event, CInputEvent::BUTTON_LEFT), shift, ctrl, alt);

    if (IsPress(event, CInputEvent::BUTTON_LEFT))
    {
      // The two flags differ: m_LeftButtonDown lets IsDragging measure a drag, while
      // m_PressPending makes a later release count only if its press arrived here. The pending
      // flag also holds back the province menu on a right click made while the left button is
      // down.
      m_LeftButtonDown = true;
      m_PressPending = true;
      const CPoint<float> at = MapMousePosition(&event);
      // A box that starts off the map selects nothing.
      m_DragStartOnMap = m_GraphicalMap != nullptr && m_GraphicalMap->PickProvince(at.x, at.y, GetRenderView()) != nullptr;
      // The start is stored as a map point, not a screen point, so the box stays fixed to the
      // ground when the camera moves during the drag.
      m_DragStart = MapPointAt(at);
    }
    else if (IsRelease(event, CInputEvent::BUTTON_LEFT) && m_PressPending)
    {
      // Any left release that belongs to a press closes the right-click menu and forgets its
      // province, whether it ends a drag or a click.
      if (m_RightClickMenu != nullptr)
        m_RightClickMenu->Hide();
      m_RightClickedProvince = 0;
      m_PressPending = false;
      // The box ends where the button came up, which the pointer may have left within the frame.
      const CPoint<float> end = MapMousePosition(&event);
      if (IsDraggingTo(end))
      {
        // In theatre mode the release sends the provinces gathered by PaintTheatre while the box
        // was drawn. Elsewhere it replaces the selection, unless Alt is held, when the drag ends
        // without touching it.
        if (m_MapMode == THEATRE_MAP_MODE)
          PostTheatrePainting();
        else if (!alt)
        {
          ClearMapSelection();
          SelectInBox(m_DragStart, DragPointAt(end));
        }
        m_LeftButtonDown = false;
      }
      else
      {
        m_LeftButtonDown = false;
        // A pick of the deployment's target ends the frame's input: what followed was meant for the mode it left.
        if (DeployToTargetProvince())
          return;
        // Ctrl is passed as the pick flag. A click the editing mode takes skips the selection code
        // below.
        if (HandleEditingClick(shift, ctrl))
          continue;
        // A map tool that collects provinces takes the click: the province or its region is picked, nothing is
        // selected.
        if (m_GraphicalMap != nullptr && m_GraphicalMap->GetTools().IsActive() &&
            m_GraphicalMap->GetTools().GetClickMode() == CMapTools::CLICK_HIGHLIGHT)
        {
          if (m_HoveredProvince != nullptr && m_GraphicalMap->GetTools().PickAt(m_HoveredProvince->GetId()))
            m_GraphicalMap->RefreshMapColors(false);
          continue;
        }
        CSelectable* clicked = hovered;
        // clearing means the old selection goes before the new object is added; done means the
        // click is finished and the selection stays as it now is.
        bool clearing = true;
        bool done = false;
        if (shift && clicked != nullptr)
        {
          // Shift on a selected object removes it, on one that fits adds it, and on one that does
          // not fit a non-empty selection changes nothing. If the selection is empty and refuses
          // the object, the click falls through to the plain case.
          if (selection.Contains(*clicked))
          {
            selection.Remove(*clicked);
            done = true;
          }
          else if (selection.CanAdd(*clicked))
            clearing = false;
          else if (!selection.IsEmpty())
            done = true;
        }
        if (!done)
        {
          // An open country view keeps the selection from being cleared. CanAdd below then still
          // decides whether the clicked object may join what is there. A plain click on empty
          // ground ends here, with the selection cleared and nothing added.
          if (!IsAnyCountryViewOpen() && clearing)
            ClearMapSelection();
          if (clicked != nullptr && selection.CanAdd(*clicked))
          {
            selection.Add(*clicked);
            // Ctrl extends the click on an army to the units below it, after the army itself is
            // in.
            if (ctrl && clicked->GetSelectionKind() == SELECTION_ARMY)
              if (auto* unit = dynamic_cast<CUnit*>(clicked))
                unit->SelectSubordinates(selection);
            m_LastControlGroup = -1;
          }
        }
      }
    }
    else if (IsRelease(event, CInputEvent::BUTTON_RIGHT))
    {
      // Needs both the province and its object on the graphical map. Orders, the order window and
      // the redeploy menu all depend on it, so a click off the map gives none of them.
      const bool onMap = m_HoveredProvince != nullptr && m_GraphicalMap != nullptr &&
                         m_GraphicalMap->GetProvinceObject(m_HoveredProvince->GetId()) != nullptr;
      const CPoint<float> at = MapMousePosition(&event);
      const CPoint<int32_t> point(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
      // No unit view is built yet: none is open.
      if (!m_PressPending && selection.IsEmpty())
      {
        // The id is stored before the menu is built, and 0 stands for a click off the map.
        m_RightClickedProvince = onMap ? m_HoveredProvince->GetId() : 0;
        BuildProvinceRightClickMenu();
        PlaceRightClickMenu(m_RightClickMenu, point, GetScreenSize());
      }
      // The statistics ledger comes with its screen. A shown order window takes the province itself.
      if (onMap && m_OrdersView != nullptr && m_OrdersView->IsShown())
        m_OrdersView->OnProvinceClicked(m_HoveredProvince, shift);
      else if (onMap)
        selection.GiveOrder(m_HoveredProvince, shift, ctrl);
      // The redeploy menu is offered only with no unit selected, on a province of the player's own
      // that holds one of the listed buildings. It sets the province id itself, since the block
      // above is skipped when something other than a unit is selected.
      if (onMap && GetSelectedUnit() == nullptr &&
          m_HoveredProvince->GetOwner() == GetPlayerTag() && HasRedeployableBuilding(*m_HoveredProvince))
      {
        m_RightClickedProvince = m_HoveredProvince->GetId();
        BuildRedeployMenu(point);
      }
    }
    else if (event.isKey == 1 && m_Console != nullptr && m_Console->HandleKey(event, true, true))
      event.handled = true;
    else if (event.isKey == 1 && HandleEditingKey(event, ctrl))
      event.handled = true;
    else if (event.isKey == 1)
    {
      // A digit's key going down reaches the screen only with Ctrl held.
      const int32_t code = event.key & 0xFF;
      // A digit arriving as a character recalls its group, or stores it if Ctrl is held. Arriving
      // as a plain key it always stores, since that form implies Ctrl. So '3' gives group 3 and
      // Ctrl with 3 overwrites group 3.
      if (code >= '0' && code <= '9' && (IsCharacter(event, code) || IsSpecialKey(event, code)))
        UseControlGroup(code - '0', ctrl || event.message != static_cast<int32_t>(WM_CHAR));
      else if (IsCharacter(event, '+'))
        RequestSpeedUp();
      else if (IsCharacter(event, '-'))
        RequestSlowDown();
      else if (IsSpecialKey(event, VK_HOME))
      {
        // The capital is a province id; CenterOnProvinceIndex ignores one that leads to no
        // province.
        if (const CCountry* player = GetPlayerTag().GetCountry())
          CenterOnProvinceIndex(player->GetCapital());
      }
      else if (IsCharacter(event, CTRL_R) || IsSpecialKey(event, 'R'))
        StartTheatreEditing();
      else if (IsCharacter(event, 'h'))
      {
        // The option is flipped on the settings object itself, so the choice outlasts this frame.
        CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
        options.SetRenderHierarchy(!options.IsRenderHierarchy());
      }
    }

    // Keys taken by the console or the editing mode stop here; otherwise an Escape they used would
    // also close panels or open the main menu.
    if (event.handled)
      continue;
    if (event.isKey != 1 && event.button == CInputEvent::BUTTON_WHEEL)
      GetMapCamera()->ArmWheelZoom();
    else if (IsSpecialKey(event, VK_ESCAPE) && event.message == static_cast<int32_t>(WM_KEYDOWN))
    {
      // Escape works in two stages: with something selected it closes the transient panels, and
      // only with nothing selected does it bring up the main menu. Testing for WM_KEYDOWN keeps
      // the key's release from running the second stage straight after the first.
      if (!selection.IsEmpty())
        CloseTransientPanels();
      else
        ShowMainMenu();
      event.handled = true;
    }
  }
}

bool CInGameScreen::HandleEditingKey(const CInputEvent& event, bool ctrl)
{
  // Made on the first key that gets this far. Until then HandleEditingClick finds no object and
  // leaves clicks to the selection.
  if (m_Editing == nullptr)
    m_Editing = std::make_unique<CProvinceEditing>(CProvinceEditing::IsSwitchedOn(), GetPlayerTag());
  // Edits write files on this machine: never in a game of several.
  if (!m_Editing->IsEnabled() || IsMultiplayer() || event.message != static_cast<int32_t>(WM_KEYDOWN))
    return false;
  // Tested before OnKey, so with Ctrl held F9 never reaches the editing mode's own keys. The key
  // counts as taken even when there is no session to post to.
  if (event.key == VK_F9 && ctrl)
  {
    if (CSession* session = GetSession())
      session->PostCommand(m_Editing->MakeNationalWatersEdit());
    return true;
  }
  // Without a goods database the count is 0, which tells OnKey that there are no goods to choose
  // from.
  const CEconomyGoodsTemplateDataBase* goods = CEconomyGoodsTemplateDataBase::GetInstance();
  if (!m_Editing->OnKey(event.key, goods != nullptr ? goods->GetTemplateCount() : 0))
    return false;
  KLOG(LOG_GAME) << "Editing mode " << m_Editing->GetMode() << ": country " << m_Editing->GetCountry().GetTag()
                 << ", step " << m_Editing->GetPopulationStep() << ", goods " << m_Editing->GetGoodsIndex()
                 << std::endl;
  return true;
}

bool CInGameScreen::HandleEditingClick(bool shift, bool pick)
{
  // The province's object is required as well as the province, the same test the deployment and
  // the right click make. Any failed condition returns false and the click goes on to the map
  // tools and the selection.
  if (m_Editing == nullptr || !m_Editing->IsEnabled() || m_Editing->GetMode() == CProvinceEditing::MODE_OFF ||
      IsMultiplayer() || m_HoveredProvince == nullptr || m_GraphicalMap == nullptr ||
      m_GraphicalMap->GetProvinceObject(m_HoveredProvince->GetId()) == nullptr)
    return false;
  std::unique_ptr<CEditProvinceCommand> edit = m_Editing->OnClick(*m_HoveredProvince, shift, pick);
  if (pick)
    KLOG(LOG_GAME) << "Editing country: " << m_Editing->GetCountry().GetTag() << std::endl;
  // OnClick may return no command. The click is still reported as taken, so a pick of a country or
  // a click without effect does not select a unit underneath.
  if (edit != nullptr)
    if (CSession* session = GetSession())
      session->PostCommand(std::move(edit));
  return true;
}

void CInGameScreen::CenterOnProvinceIndex(int32_t index)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province = state != nullptr ? state->GetProvince(index) : nullptr;
  const CProvinceTemplate* place = province != nullptr ? province->GetTemplate() : nullptr;
  // An index without a province or template leaves the camera where it is.
  if (place == nullptr)
    return;
  GetMapCamera()->CenterOn(
      CPoint<float>(static_cast<float>(place->GetUnitPosition().x), static_cast<float>(place->GetUnitPosition().y)));
}

void CInGameScreen::DrawDragBox()
{
  CRenderView* view = GetRenderView();
  CMapCamera* camera = GetMapCamera();
  // Without these nothing is drawn, and no theatre painting happens either, since PaintTheatre is
  // called from the end of this method.
  if (m_Line == nullptr || view == nullptr || camera == nullptr)
    return;
  const Vector3 now = DragPointAt(MapMousePosition(nullptr));
  // The first corner is repeated as the fifth so that the line strip closes. All corners lie at
  // height 0, whatever the ground does there.
  const std::array<Vector3, 5> corners = {{{m_DragStart.x, 0.0f, m_DragStart.z},
                                           {now.x, 0.0f, m_DragStart.z},
                                           {now.x, 0.0f, now.z},
                                           {m_DragStart.x, 0.0f, now.z},
                                           {m_DragStart.x, 0.0f, m_DragStart.z}}};
  Matrix4 viewProjection;
  Matrix4::Multiply(view->GetCamera().GetViewMatrix(), view->GetCamera().GetProjectionMatrix(), viewProjection);
  const D3DVIEWPORT9 viewport = view->GetViewport();
  // The corners are made relative to this position before projection, so the view matrix is
  // applied to coordinates with the camera's map position as their origin. Leaving out the
  // subtraction would shift the box by that position.
  const CPoint<float> origin = camera->GetPosition();
  const CMap* map = GetMap();
  const float width = map != nullptr ? static_cast<float>(map->GetWidth()) : 0.0f;
  std::array<Vector2, 5> points{};
  for (size_t index = 0; index < corners.size(); ++index)
  {
    // Drawn on the camera's side of the map's seam.
    float x = corners[index].x - origin.x;
    // On a map 1000 wide with the camera at 990, a corner at 10 is first -980 away, below -500,
    // and becomes 20: just right of the camera instead of a whole map to the left.
    if (x > width * 0.5f)
      x -= width;
    else if (x < -width * 0.5f)
      x += width;
    const Vector3 world{x, 0.0f, corners[index].z - origin.y};
    Vector3 projected;
    // The call divides by w, so the result is in the range -1 to 1 for points within the view.
    D3DXVec3TransformCoord(&projected, &world, &viewProjection);
    // Maps that range to pixels, with y turned over because screen rows count downwards. In a
    // viewport of 800 by 600, the point 0, 0 lands on 400, 300 and -1, 1 on 0, 0.
    points[index] = {(projected.x + 1.0f) * 0.5f * static_cast<float>(viewport.Width),
                     (1.0f - projected.y) * 0.5f * static_cast<float>(viewport.Height)};
  }
  const uint32_t colour = DragBoxColor();
  m_Line->SetWidth(2.0f);
  m_Line->Begin();
  m_Line->Draw(points.data(), static_cast<DWORD>(points.size()), colour);
  m_Line->End();
  // The same colour goes to the provinces, so the box and what it paints match.
  if (m_MapMode == THEATRE_MAP_MODE)
    PaintTheatre(now, colour);
}

void CInGameScreen::UseControlGroup(int32_t group, bool control)
{
  if (group < 0 || group >= CONTROL_GROUP_COUNT)
    return;
  // Groups hold ids, not pointers, so a unit that dies leaves an id that is simply not found,
  // never a dangling pointer.
  std::vector<CID>& stored = m_ControlGroups[static_cast<size_t>(group)];
  CSelection& selection = GetSelection();
  std::vector<CUnit*> selected;
  for (CSelectable* object : selection.GetList())
    if (auto* unit = dynamic_cast<CUnit*>(object))
      selected.push_back(unit);
  if (control)
  {
    // Storing with no unit selected keeps the group's old content instead of emptying it.
    if (selected.empty())
      return;
    stored.clear();
    for (const CUnit* unit : selected)
      stored.push_back(unit->GetId());
    return;
  }
  // The first press selects the group; pressing the same digit again, with the selection unchanged
  // since, goes past this block and centres the camera. An empty selection always selects again,
  // even if the group was the last one used.
  if (group != m_LastControlGroup || selected.empty())
  {
    ClearMapSelection();
    if (IsAnyCountryViewOpen())
      ShowCountryView(GetCurrentCountryView());
    // A unit gone since is not found; one the selection refuses is left out.
    for (const CID& id : stored)
      if (auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(id)); unit != nullptr && selection.CanAdd(*unit))
        selection.Add(*unit);
    // Set last, after the selection is rebuilt; clicks and boxes put it back to -1 when they add
    // something.
    m_LastControlGroup = group;
    return;
  }
  const CSelectable* first = selection.GetFirst();
  const int32_t kind = first != nullptr ? first->GetSelectionKind() : SELECTION_DEFAULT;
  // The static_cast below relies on this test: only these three kinds are treated as units.
  if (kind != SELECTION_ARMY && kind != SELECTION_NAVY && kind != SELECTION_AIR)
    return;
  if (const CProvince* location = static_cast<const CUnit*>(first)->GetLocation())
    CenterOnProvinceIndex(location->GetId());
}

int32_t CInGameScreen::GetControlGroupOf(const CUnit* unit) const
{
  if (unit == nullptr)
    return -1;
  // A unit may stand in several groups, as storing one does not remove it from the others. The
  // lowest number wins; -1 means none.
  for (size_t group = 0; group < m_ControlGroups.size(); ++group)
    for (const CID& id : m_ControlGroups[group])
      if (id == unit->GetId())
        return static_cast<int32_t>(group);
  return -1;
}

void CInGameScreen::SetTargetTesters(std::vector<std::unique_ptr<CProvinceTester>> testers)
{
  // Takes ownership and drops any testers set before. While the list is not empty, the cursor
  // shows whether the target is valid and a left click tries to deploy.
  m_TargetTesters = std::move(testers);
}

void CInGameScreen::ClearTargetTesters() { m_TargetTesters.clear(); }

void CInGameScreen::EnterTargetPickingMapMode()
{
  SetMapMode(TARGET_PICKING_MAP_MODE);
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  // Set after the map mode, so that these values are the ones that stand when the method returns.
  options.SetMapModeFlag(false);
  options.SetLayerMask(TARGET_PICKING_LAYERS);
  options.SetMode(TARGET_PICKING_RENDER_MODE);
}

void CInGameScreen::ShowHighlightMapMode(std::vector<std::unique_ptr<CProvinceTester>> testers)
{
  // An empty list is the way to leave the mode.
  if (testers.empty())
  {
    ClearTargetTesters();
    PopMapMode();
    return;
  }
  // Pushed before the mode changes, so that the later PopMapMode, here or in
  // DeployToTargetProvince, has the earlier mode to go back to.
  PushMapMode();
  SetTargetTesters(std::move(testers));
  SelectMapMode(HIGHLIGHT_MAP_MODE);
}

bool CInGameScreen::DeployToTargetProvince()
{
  if (m_TargetTesters.empty() || m_HoveredProvince == nullptr || m_GraphicalMap == nullptr ||
      m_GraphicalMap->GetProvinceObject(m_HoveredProvince->GetId()) == nullptr)
    return false;
  // All testers must accept before anything is posted, so a group of units is deployed whole or
  // not at all. A refusal returns false with the testers kept: picking goes on, and the click is
  // treated as an ordinary one.
  for (const std::unique_ptr<CProvinceTester>& tester : m_TargetTesters)
    if (tester == nullptr || !tester->Accepts(*m_HoveredProvince))
      return false;
  if (CSession* session = GetSession())
    for (const std::unique_ptr<CProvinceTester>& tester : m_TargetTesters)
      session->PostCommand(
          std::make_unique<CDeployUnitCommand>(GetPlayerTag(), tester->GetUnitId(), CID(), m_HoveredProvince->GetId()));
  ClearTargetTesters();
  PopMapMode();
  return true;
}

CUnit* CInGameScreen::GetTheatreEditingUnit() const
{
  // Looked up by id on each call, so a unit that has gone in the meantime gives null.
  return m_TheatreEditingUnit.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(m_TheatreEditingUnit));
}

void CInGameScreen::ShowTheatreMapMode(CUnit* unit)
{
  // A unit enters the mode; null leaves it, posting whatever is still painted and forgetting the
  // editing.
  if (unit != nullptr)
  {
    m_TheatreEditingUnit = unit->GetId();
    PushMapMode();
    SelectMapMode(THEATRE_MAP_MODE);
    return;
  }
  PopMapMode();
  // The unit remembered on entry decides the theatre here, not the selection, which may have
  // changed by now and may be the very reason for leaving.
  if (CUnit* editing = GetTheatreEditingUnit())
  {
    CTheatre* theatre = editing->GetOwnerTheatre();
    CSession* session = GetSession();
    if (!m_TheatrePaintList.empty() && theatre != nullptr && session != nullptr)
      session->PostCommand(std::make_unique<CUpdateTheatreCommand>(theatre->GetId(), m_TheatrePaintList));
  }
  m_TheatreEditingUnit = CID();
  m_TheatrePaintList.clear();
  m_TheatreEditingStarted = false;
}

void CInGameScreen::RefreshTheatreEditing()
{
  if (m_MapMode == THEATRE_MAP_MODE)
  {
    const bool alt = m_Keyboard != nullptr && m_Keyboard->IsAltDown();
    const CUnit* unit = GetSelectedUnit();
    // Editing begun through StartTheatreEditing lasts only while Alt is held; entered by
    // ShowTheatreMapMode alone, it does not depend on Alt. Either way it ends once the selected
    // unit is not a theatre's.
    if ((m_TheatreEditingStarted && !alt) || unit == nullptr || unit->GetUnitKind() != CUnit::KIND_THEATRE)
      ShowTheatreMapMode(nullptr);
    return;
  }
  // Outside the mode the state is reset on every call, so painting left from a mode that ended
  // some other way cannot be posted later.
  m_TheatreEditingUnit = CID();
  m_TheatrePaintList.clear();
  m_TheatreEditingStarted = false;
}

void CInGameScreen::StartTheatreEditing()
{
  if (m_MapMode == THEATRE_MAP_MODE)
    return;
  CUnit* unit = GetSelectedUnit();
  // Only a theatre unit of the player's own can be edited.
  if (unit == nullptr || unit->GetUnitKind() != CUnit::KIND_THEATRE || unit->GetOwner() != GetPlayerTag())
    return;
  ShowTheatreMapMode(unit);
  // Set only after the mode is entered; RefreshTheatreEditing reads it to tie the editing to the
  // Alt key.
  m_TheatreEditingStarted = true;
}

void CInGameScreen::PostTheatrePainting()
{
  CUnit* unit = GetSelectedUnit();
  // Without a selected unit the painted provinces wait for the next release.
  if (unit == nullptr || m_TheatrePaintList.empty())
    return;
  CTheatre* theatre = unit->GetOwnerTheatre();
  CSession* session = GetSession();
  if (theatre != nullptr && session != nullptr)
    session->PostCommand(std::make_unique<CUpdateTheatreCommand>(theatre->GetId(), m_TheatrePaintList));
  // Emptied even when no command could be posted, so the next drag starts from nothing.
  m_TheatrePaintList.clear();
}

uint32_t CInGameScreen::DragBoxColor() const
{
  // Outside theatre mode the box is opaque white.
  if (m_MapMode != THEATRE_MAP_MODE)
    return 0xFFFFFFFFu;
  CColor colour = BEYOND_TABLE_COLOR;
  CUnit* unit = GetSelectedUnit();
  const CTheatre* theatre = unit != nullptr ? unit->GetOwnerTheatre() : nullptr;
  const std::vector<const CTheatre*> theatres = PlayerTheatres(GetPlayerTag().GetCountry());
  const auto place = std::find(theatres.begin(), theatres.end(), theatre);
  // A theatre that is null or not in the player's list keeps BEYOND_TABLE_COLOR, which is
  // brightened like any other.
  if (theatre != nullptr && place != theatres.end())
    colour = TheatreColor(GetMap(), static_cast<size_t>(place - theatres.begin()));
  // Capped at full: 0.8 becomes 0.88, while 0.95 would give 1.045 and stays at 1. Alpha is passed
  // on unchanged.
  const auto brighten = [](float channel) { return std::min(channel * BOX_BRIGHTENING, 1.0f); };
  return CColor(brighten(colour.GetRed()), brighten(colour.GetGreen()), brighten(colour.GetBlue()), colour.GetAlpha())
      .ToArgb();
}

void CInGameScreen::PaintTheatre(const Vector3& now, uint32_t colour)
{
  const auto whole = [](float value) { return static_cast<int32_t>(value); };
  // Walking all owned provinces in each drawn frame would be wasteful, so small movements are
  // skipped. After a look at x 10, x 12 returns here and x 13 looks again; fractions are cut off
  // first.
  if (std::abs(whole(now.x) - whole(m_LastPaintPoint.x)) <= PAINT_STEP_X &&
      std::abs(whole(now.z) - whole(m_LastPaintPoint.z)) < PAINT_STEP_Z)
    return;
  m_LastPaintPoint = now;
  CUnit* unit = GetSelectedUnit();
  const CTheatre* theatre = unit != nullptr ? unit->GetOwnerTheatre() : nullptr;
  const CCountry* player = GetPlayerTag().GetCountry();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (theatre == nullptr || player == nullptr || state == nullptr || m_GraphicalMap == nullptr)
    return;
  const float minX = std::min(m_DragStart.x, now.x) - BOX_MARGIN;
  const float maxX = std::max(m_DragStart.x, now.x) + BOX_MARGIN;
  const float minZ = std::min(m_DragStart.z, now.z) - BOX_MARGIN;
  const float maxZ = std::max(m_DragStart.z, now.z) + BOX_MARGIN;
  const std::vector<const CTheatre*> theatres = PlayerTheatres(player);
  CProvinceManager& provinces = m_GraphicalMap->GetProvinceManager();
  bool changed = false;
  // Only provinces the player owns can be painted. Those already in this theatre, or without an
  // owner area, are passed over and keep their colour.
  for (const int32_t id : player->GetOwnedProvinces())
  {
    const CProvince* province = state->GetProvince(id);
    const CProvinceTemplate* place = province != nullptr ? province->GetTemplate() : nullptr;
    CProvinceGraphics* entry = provinces.Get(id);
    if (place == nullptr || entry == nullptr || province->GetTheatreId() == theatre->GetId() ||
        province->GetOwnerArea() == nullptr)
      continue;
    const auto x = static_cast<float>(place->GetUnitPosition().x);
    const auto z = static_cast<float>(place->GetUnitPosition().y);
    // Found before the list changes. Each branch changes it at most once and does not use the
    // iterator afterwards, since push_back and erase invalidate it.
    const auto listed = std::find(m_TheatrePaintList.begin(), m_TheatrePaintList.end(), id);
    if (x >= minX && x <= maxX && z >= minZ && z <= maxZ)
    {
      if (listed == m_TheatrePaintList.end())
        m_TheatrePaintList.push_back(id);
      // Colours are compared first so that changed stays false, and the map is not refreshed, when
      // the province already looks right.
      if (entry->GetMapColor() != colour || entry->GetSecondColor() != colour)
      {
        entry->SetMapColor(colour);
        entry->SetSecondColor(colour);
        changed = true;
      }
    }
    else if (listed != m_TheatrePaintList.end())
    {
      // The box has shrunk away from this province: it leaves the list and gets back its own
      // theatre's colour, unbrightened, or the neutral one if that theatre is not in the list.
      m_TheatrePaintList.erase(listed);
      CColor back = NO_THEATRE_COLOR;
      for (size_t index = 0; index < theatres.size(); ++index)
        if (theatres[index]->GetId() == province->GetTheatreId())
          back = TheatreColor(GetMap(), index);
      entry->SetMapColor(back.ToArgb());
      entry->SetSecondColor(back.ToArgb());
      changed = true;
    }
  }
  // One refresh after the loop covers all provinces recoloured in this pass.
  if (changed)
    provinces.RefreshMapColors(false);
}
