/*
 * Keeps a rectangle on the minimap picture in step with the map camera and turns clicks on the
 * picture into camera moves. Update maps the camera's position to picture pixels and rebuilds a
 * canvas outline when something has changed; HandleEvent does the opposite mapping for a left
 * press. Both rely on the map size read at construction and flip y, because map y grows upwards
 * while screen y grows downwards.
 */
#include "graphics/minimap.h"

#include "gui/guitype.h"
#include "gui/inputevent.h"
#include "gui/packedposition.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "scene/canvas.h"
#include "scene/graphics.h"
#include "system/mouse.h"

namespace
{

// The base class's arguments are worked out before the constructor body can test the type, so a
// null type has to be handled here.
float TypeX(const CIconType* type) { return type != nullptr ? static_cast<float>(type->GetKeys().position.x) : 0.0f; }
float TypeY(const CIconType* type) { return type != nullptr ? static_cast<float>(type->GetKeys().position.y) : 0.0f; }
int32_t ScreenWidth(CGraphics* graphics)
{
  return graphics != nullptr && graphics->GetRoot2d() != nullptr ? graphics->GetRoot2d()->GetScreenWidth() : 0;
}
int32_t ScreenHeight(CGraphics* graphics)
{
  return graphics != nullptr && graphics->GetRoot2d() != nullptr ? graphics->GetRoot2d()->GetScreenHeight() : 0;
}
} // namespace

CTorMinimap::CTorMinimap(CIconType* type, CGraphics* graphics, CGui* gui, int32_t value, CMapCamera* camera)
    : CIcon(type, graphics, gui, type != nullptr ? type->GetKeys().sprite : CString(), nullptr, nullptr, TypeX(type),
            TypeY(type), 0.0f, true, type != nullptr ? type->GetKeys().scale : 1.0f,
            type != nullptr ? type->GetKeys().orientation : ORIENTATION_UPPER_LEFT, ScreenWidth(graphics),
            ScreenHeight(graphics), type != nullptr ? type->GetKeys().rotation : 0.0f),
      m_Graphics(graphics), m_Value(value), m_Camera(camera)
{
  // Without a map both sizes stay 0, and Update returns before it would divide by them.
  if (const CMap* map = GetMap())
  {
    m_MapWidth = map->GetWidth();
    m_MapHeight = map->GetHeight();
  }
  if (m_Graphics != nullptr)
  {
    m_Canvas = m_Graphics->CreateCanvas(nullptr);
    m_Canvas->SetLineWidth(1.0f);
    m_Canvas->Show();
  }
}

CTorMinimap::~CTorMinimap()
{
  if (m_Graphics != nullptr && m_Canvas != nullptr)
    m_Graphics->Remove2dObject(m_Canvas, false);
}

void CTorMinimap::Show()
{
  if (m_Extra != nullptr)
    m_Extra->Show();
  CIcon::Show();
  if (m_Canvas != nullptr)
    m_Canvas->Show();
}

void CTorMinimap::Hide()
{
  CIcon::Hide();
  if (m_Canvas != nullptr)
    m_Canvas->Hide();
}

void CTorMinimap::Update(CMouse* input)
{
  CIcon::Update(input);
  if (m_Camera == nullptr || m_Canvas == nullptr || m_MapWidth <= 0 || m_MapHeight <= 0)
    return;
  const CPoint<float> camera = m_Camera->GetPosition();
  const float height = m_Camera->GetHeight();
  const uint32_t position = GetDrawnPosition();
  // Exact float comparison works here because the last values are plain copies of earlier
  // readings.
  if (camera.x == m_LastX && camera.y == m_LastY && height == m_LastHeight && position == m_LastPosition)
    return;
  m_LastX = camera.x;
  m_LastY = camera.y;
  m_LastHeight = height;
  m_LastPosition = position;
  m_Canvas->ClearPoints();
  const uint32_t size = GetSpriteSize();
  const float w = static_cast<float>(PackedX(size));
  const float h = static_cast<float>(PackedY(size));
  // With a 200 by 100 picture at (10, 20), a 2000 by 1000 map and the camera at (500, 250), cx is
  // 50 + 10 = 60 and cy is 100 - 25 - 4 + 20 = 91.
  const float cx = camera.x / static_cast<float>(m_MapWidth) * w + static_cast<float>(PackedX(position));
  const float cy = h - camera.y / static_cast<float>(m_MapHeight) * h - 4.0f + static_cast<float>(PackedY(position));
  // The camera's maximum height must differ from its minimum, as this is the divisor below.
  const float span = static_cast<float>(m_Camera->GetMaxHeight() - m_Camera->GetMinHeight());
  // The outline grows with camera height: at half the span the sizes are 685 and 490, giving
  // half-extents of 17.125 and 12.25 pixels.
  const int32_t visibleWidth = static_cast<int32_t>(height / span * 1230.0f + 70.0f);
  const int32_t visibleHeight = static_cast<int32_t>(height / span * 820.0f + 80.0f);
  const float hw = 0.25f * (static_cast<float>(visibleWidth) * 0.1f);
  const float hh = 0.25f * (static_cast<float>(visibleHeight) * 0.1f);
  const auto add = [this](float x, float y)
  { m_Canvas->AddPoint(static_cast<float>(static_cast<int32_t>(x)), static_cast<float>(static_cast<int32_t>(y))); };
  // Five points for four corners: the first is repeated to close the outline. Each is cut to whole
  // pixels.
  add(cx - hw, cy - hh);
  add(cx - hw, cy + hh);
  add(cx + hw, cy + hh);
  add(cx + hw, cy - hh);
  add(cx - hw, cy - hh);
}

void CTorMinimap::HandleEvent(CInputEvent& event, CMouse* input)
{
  if (event.handled || !IsVisible() || IsDisabled() || event.isKey != 0 ||
      event.action != CInputEvent::ACTION_BUTTON_DOWN || event.button != CInputEvent::BUTTON_LEFT ||
      m_Camera == nullptr)
    return;
  const CPoint<int32_t> mouse = event.placed ? event.position : input != nullptr ? input->GetPosition() : CPoint<int32_t>();
  const uint32_t position = GetDrawnPosition();
  const uint32_t size = GetSpriteSize();
  const int32_t w = PackedX(size);
  const int32_t h = PackedY(size);
  const int32_t dx = mouse.x - PackedX(position);
  const int32_t dy = mouse.y - PackedY(position);
  // Passing this test implies w and h of at least 2, so the divisions below never meet a zero.
  if (dx < 1 || dx >= w || dy <= 0 || dy >= h)
    return;
  // On that same picture and map, dx = 51 and dy = 26 give x = 50 * 2000 / 200 = 500 and y = 75 *
  // 1000 / 100 = 750.
  m_Camera->SetPosition(static_cast<float>(dx - 1) * static_cast<float>(m_MapWidth) / static_cast<float>(w),
                        static_cast<float>(h - (dy - 1)) * static_cast<float>(m_MapHeight) / static_cast<float>(h));
  event.handled = true;
}
