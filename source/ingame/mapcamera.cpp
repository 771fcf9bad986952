/*
 * Moves a map position and a height, and derives from the height where the engine camera looks.
 * Update runs once a frame: it scrolls, then spends the armed wheel steps, then wraps x, and last
 * recomputes the tilt if the height or the counter option changed. The other zoom and height
 * methods do the same tilt work at once, outside the frame. UpdateTilt fills only m_Look, so a
 * caller must still pass the points on to the base camera for the change to show.
 */
#include "ingame/mapcamera.h"

#include "config/settings.h"
#include "gui/inputevent.h"
#include "map/map.h"
#include "scene/graphics.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/windowmessages.h"

#include <algorithm>
#include <cmath>

namespace
{
// Pixels from a view edge within which the mouse scrolls the map.
constexpr int32_t EDGE = 6;

CPoint<int32_t> ScreenSize(const CGraphics* graphics)
{
  CPoint<int32_t> size;
  if (graphics != nullptr)
    graphics->GetScreenSize(size);
  return size;
}

float AspectOf(const CGraphics* graphics)
{
  // A height of zero gives the ratio 1.0 instead of a division by zero.
  const CPoint<int32_t> size = ScreenSize(graphics);
  return size.y != 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

CPoint<int32_t> LoadedMapSize()
{
  const CMap* map = GetMap();
  return map != nullptr ? CPoint<int32_t>(map->GetWidth(), map->GetHeight()) : CPoint<int32_t>();
}
} // namespace

CMapCamera::CMapCamera(CGraphics* graphics)
    : CMapCamera(graphics, LoadedMapSize().x, LoadedMapSize().y)
{
}

// Scrolling up ends 80 short of the map's height. With no map loaded the bound is 0 - 80 = -80, so
// scrolling up is refused.
CMapCamera::CMapCamera(CGraphics* graphics, int32_t mapWidth, int32_t mapHeight)
    : CCamera(false, 0.785f, AspectOf(graphics), 8.0f, 1200.0f), m_Graphics(graphics),
      m_AlwaysCounters(GetSettings()->GetMapRenderingOptions().IsAlwaysCounters()),
      m_MaxX(static_cast<float>(mapWidth)), m_MaxY(static_cast<float>(mapHeight - 80)),
      m_AspectRatio(AspectOf(graphics))
{
  m_Eye = {0.0f, m_Height, 0.0f};
  // The camera looks down along y, so "up" must be another axis: an up vector parallel to the view
  // gives no orientation. With z, the map's y points up the screen.
  SetUpVector({0.0f, 0.0f, 1.0f});
  UpdateTilt();
  HandPoints();
  const CPoint<int32_t> screen = ScreenSize(graphics);
  m_ViewRight = screen.x;
  m_ViewBottom = screen.y;
}

void CMapCamera::HandPoints()
{
  SetLookAtPoint(m_Look);
  SetEyePosition(m_Eye);
}

void CMapCamera::UpdateTilt()
{
  if (m_AlwaysCounters)
  {
    m_Look = {0.0f, -8.0f, 0.0f};
    return;
  }
  // t runs from 0 at the counter distance to 1 at the minimum zoom. With distance 200, minimum 40
  // and height 120, t is 80 / 160 = 0.5 and the look-at point (0, 0, 57.5). A distance not above
  // the minimum leaves t at 0, which also avoids dividing by zero.
  const float distance = GetSettings()->GetMapRenderingOptions().GetCounterDistance();
  float t = 0.0f;
  if (distance > m_MinimumZoom)
    t = std::clamp((distance - m_Height) / (distance - m_MinimumZoom), 0.0f, 1.0f);
  m_Look = {0.0f, 16.0f * t - 8.0f, 15.0f * t + 50.0f};
  m_MinHeight = static_cast<int32_t>(m_MinimumZoom);
}

void CMapCamera::Update(CKeyboard* keyboard, CMouse* mouse, int32_t mapWidth, CList<CInputEvent>& events,
                        float seconds)
{
  // Repeated here because UpdateTilt returns before this assignment when counters are always
  // shown.
  m_MinHeight = static_cast<int32_t>(m_MinimumZoom);
  if (m_Hold || m_Suspended)
  {
    // A notch on a held map is gone, not kept for the frame after the hold.
    m_WheelSteps = 0;
    return;
  }
  seconds = std::min(seconds, 0.5f);
  const CSettings& settings = *GetSettings();
  // The step grows with the height, so scrolling looks equally fast at each zoom. Scroll speed
  // 100, 0.02 seconds and height 330 give 0.02 * 10 * 330 / 40 * 20 = 33 map units.
  const float step = std::min(settings.GetScrollSpeed() / 100.0f * seconds, 1.0f) * 10.0f * m_Height / 40.0f * 20.0f;

  bool tiltChanged = false;
  bool viewChanged = false;
  bool scrolled = false;
  const bool alwaysCounters = settings.GetMapRenderingOptions().IsAlwaysCounters();
  if (alwaysCounters != m_AlwaysCounters)
  {
    m_AlwaysCounters = alwaysCounters;
    tiltChanged = true;
    viewChanged = true;
  }

  if (!m_ScrollLocked)
  {
    const CPoint<int32_t> at = mouse != nullptr ? mouse->GetPosition() : CPoint<int32_t>(-EDGE - 1, -EDGE - 1);
    const bool hasMouse = mouse != nullptr;
    const bool edgeUp = hasMouse && at.y < m_ViewTop + EDGE;
    const bool edgeDown = hasMouse && at.y > m_ViewBottom - EDGE;
    const bool edgeLeft = hasMouse && at.x < m_ViewLeft + EDGE;
    const bool edgeRight = hasMouse && at.x > m_ViewRight - EDGE;
    const auto key = [keyboard](int32_t code) { return keyboard != nullptr && keyboard->IsKeyDown(code); };
    // Each direction that applies moves when the bound allows; it reports whether it applied.
    const auto scroll = [&](bool up, bool down, bool left, bool right)
    {
      bool applied = false;
      if (up)
      {
        applied = true;
        // A step that would reach the bound is refused whole, not shortened, so y can stop up to
        // one step away from it.
        if (m_Y + step < m_MaxY)
        {
          m_Y += step;
          scrolled = true;
        }
      }
      if (down)
      {
        applied = true;
        if (m_Y - step > m_MinY)
        {
          m_Y -= step;
          scrolled = true;
        }
      }
      if (left)
      {
        applied = true;
        // Adding the step here lets x pass below 0, which the wrap further down needs to bring the
        // camera round to the other side. The right-hand test mirrors it.
        if (m_X + step > m_MinX)
        {
          m_X -= step;
          scrolled = true;
        }
      }
      if (right)
      {
        applied = true;
        if (m_X - step < m_MaxX)
        {
          m_X += step;
          scrolled = true;
        }
      }
      return applied;
    };
    for (CInputEvent& event : events)
      if (event.isKey == 1 && event.key == 0 && event.message == 0)
        if (scroll(key(VK_UP) || edgeUp, key(VK_DOWN) || edgeDown, key(VK_LEFT) || edgeLeft,
                   key(VK_RIGHT) || edgeRight))
          event.handled = true;
    // The edges scroll without a key event too.
    scroll(edgeUp, edgeDown, edgeLeft, edgeRight);
  }

  if (m_WheelSteps > 0)
  {
    // The armed steps say how often to zoom, the mouse's wheel value only in which direction. At
    // zoom speed 100 a step is 4/15 of the height: from 300 down by 80 to 220, then by about 58.7
    // to 161.3.
    const int32_t wheel = mouse != nullptr ? mouse->GetWheel() : 0;
    if (!m_ZoomLocked && wheel != 0)
    {
      // Each step is the zoom speed's share of the height it starts from.
      for (int32_t taken = 0; taken < m_WheelSteps; ++taken)
      {
        const float change = 20.0f * (m_Height / 60.0f * 0.8f * (settings.GetZoomSpeed() / 100.0f));
        if (wheel > 0)
          m_Height = std::max(m_Height - change, static_cast<float>(m_MinHeight));
        else
          m_Height = std::min(m_Height + change, static_cast<float>(m_MaxHeight));
      }
      viewChanged = true;
    }
    m_WheelSteps = 0;
  }

  // A map without width has nothing to wrap into.
  if (scrolled && mapWidth > 0)
  {
    // Only the whole part is wrapped and the fraction is added back, so movement stays smooth. On
    // a map 5000 wide, -7.25 becomes column -7, then 4993, and x ends at 4992.75.
    const float whole = std::trunc(m_X);
    int64_t column = static_cast<int64_t>(whole) % mapWidth;
    if (column < 0)
      column += mapWidth;
    m_X = static_cast<float>(column) + (m_X - whole);
  }

  if (viewChanged)
  {
    if (tiltChanged)
    {
      // Switching the option moves the look-at point along z. Shifting y by the difference keeps
      // the same map point in view: going from offset 50 to 0 adds 50 to y.
      const float before = m_Look.z;
      UpdateTilt();
      m_Y += before - m_Look.z;
    }
    else
      UpdateTilt();
    m_Eye = {0.0f, m_Height, 0.0f};
    HandPoints();
  }
}

void CMapCamera::CenterOn(const CPoint<float>& point)
{
  // The view's centre lies m_Look.z ahead of the position, so y is set back by it: 500 with offset
  // 50 gives 460. The offset depends on the height, so set the height first.
  m_X = point.x;
  m_Y = point.y - m_Look.z + 10.0f;
}

void CMapCamera::SetHeight(float height)
{
  m_Height = height;
  UpdateTilt();
  m_Eye = {0.0f, m_Height, 0.0f};
  HandPoints();
}

void CMapCamera::ZoomIn()
{
  // The change is half the height: 330 becomes 165, while 60 stops at a minimum of 40 instead of
  // 30. Under a zoom lock the height and eye still move, but the look-at point stays.
  const float change = m_Height / 20.0f * 20.0f * 0.5f;
  m_Height = std::max(m_Height - change, static_cast<float>(m_MinHeight));
  m_Eye = {0.0f, m_Height, 0.0f};
  if (!m_ZoomLocked)
  {
    UpdateTilt();
    SetLookAtPoint(m_Look);
  }
  SetEyePosition(m_Eye);
}

void CMapCamera::ZoomOut()
{
  const float change = m_Height / 20.0f * 20.0f * 0.5f;
  m_Height = std::min(m_Height + change, static_cast<float>(m_MaxHeight));
  m_Eye = {0.0f, m_Height, 0.0f};
  if (!m_ZoomLocked)
  {
    UpdateTilt();
    SetLookAtPoint(m_Look);
  }
  SetEyePosition(m_Eye);
}

void CMapCamera::SetMinimumZoom(float value)
{
  // The height limit follows at the next tilt or frame; the current height is not raised.
  if (value > 0.0f)
    m_MinimumZoom = value;
}

void CMapCamera::ArmWheelZoom()
{
  if (!m_ZoomLocked)
    ++m_WheelSteps;
}

void CMapCamera::SetZoomLocked(bool locked)
{
  // Steps already armed are kept, since max only lifts a count of 0 to 1.
  m_ZoomLocked = locked;
  if (!locked)
    m_WheelSteps = std::max(m_WheelSteps, 1);
}

int32_t CMapCamera::GetViewWidth() const
{
  // The minimum height must stay below the maximum, as their difference is the divisor. At height
  // 330 with limits 40 and 1000 this is 330 / 960 * 1230 + 70, cut to 492.
  return static_cast<int32_t>(m_Height / (static_cast<float>(m_MaxHeight) - static_cast<float>(m_MinHeight)) * 1230.0f + 70.0f);
}

int32_t CMapCamera::GetViewHeight() const
{
  return static_cast<int32_t>(m_Height / (static_cast<float>(m_MaxHeight) - static_cast<float>(m_MinHeight)) * 820.0f + 80.0f);
}
