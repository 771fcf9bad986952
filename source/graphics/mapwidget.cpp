/*
 * Shows a section of the province map on the screen and finds the province under a point of it.
 * Redraw paints one coloured square per map cell into a render-target texture, and Render puts
 * that texture on the screen through an effect that receives the zoom. New scroll, colours or fit
 * repaint the texture; a new position does not. PickProvince runs the same mapping backwards, so a
 * change to scroll, zoom or cell layout must be made in all of them.
 */
#include "graphics/mapwidget.h"

#include "config/directorysettings.h"
#include "gfx/effecthandler.h"
#include "gfx/vectormath.h"
#include "map/map.h"
#include "scene/graphics.h"

#include <algorithm>
#include <array>

namespace
{
constexpr DWORD QUAD_FVF = D3DFVF_XYZ | D3DFVF_TEX1;
constexpr DWORD CELL_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// The fields follow QUAD_FVF: position, then texture coordinates, 20 bytes a vertex.
struct SQuadVertex
{
  float x, y, z, u, v;
};

// The fields follow CELL_FVF, as Direct3D expects the diffuse colour straight after the position.
struct SCellVertex
{
  float x, y, z;
  uint32_t colour;
};
} // namespace

CMapWidget::CMapWidget(CGraphics* graphics, int32_t x, int32_t y, int32_t width, int32_t height, int32_t mapX,
                       int32_t mapY, const std::vector<uint32_t>& colours)
    : m_Graphics(graphics), m_Width(width), m_Height(height), m_ScreenX(x), m_MapX(mapX), m_MapY(mapY),
      m_Colours(colours), m_Map(GetMap())
{
  // Kept as a height above the bottom edge, as the projection in Render has y growing upwards:
  // with a back buffer 768 high, y 100 becomes 668.
  m_ScreenY = BackBufferHeight() - y;
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (m_Graphics != nullptr)
    m_Graphics->AddLostDeviceInterface(this);
  if (device != nullptr)
  {
    m_Effect = m_Graphics->GetEffectHandler().Find(GetDirectorySettings()->ResolvePath(DATA_GFX, "FX/mapwidget.fx"),
                                                   "MapWidget", device);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // The origin is the widget's top left corner, so the quad runs down to -h while v grows from 0
    // to 1.
    const std::array<SQuadVertex, 6> corners = {{{0, 0, 0.5f, 0, 0},
                                                 {0, -h, 0.5f, 0, 1},
                                                 {w, -h, 0.5f, 1, 1},
                                                 {w, -h, 0.5f, 1, 1},
                                                 {w, 0, 0.5f, 1, 0},
                                                 {0, 0, 0.5f, 0, 0}}};
    if (m_Quad.CreateVertices(device, 6, sizeof(SQuadVertex), QUAD_FVF))
      if (void* data = m_Quad.LockVertices())
      {
        std::copy(corners.begin(), corners.end(), static_cast<SQuadVertex*>(data));
        m_Quad.UnlockVertices();
      }
  }
  // The texture must come first, as Redraw paints nothing without one.
  CreateTexture();
  Redraw();
}

CMapWidget::~CMapWidget()
{
  // Unregistered before anything is released, so that no device notice reaches a half-destroyed
  // widget.
  if (m_Graphics != nullptr)
    m_Graphics->RemoveLostDeviceInterface(this);
  if (m_Texture != nullptr)
    m_Texture->Release();
  m_Quad.Release();
}

int32_t CMapWidget::BackBufferHeight() const
{
  return m_Graphics != nullptr ? static_cast<int32_t>(m_Graphics->GetPresentParameters().BackBufferHeight) : 0;
}

void CMapWidget::CreateTexture()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  // An existing texture is kept, so a repeated call does not leak it.
  if (device != nullptr && m_Texture == nullptr)
    if (FAILED(device->CreateTexture(TEXTURE_SIZE, TEXTURE_SIZE, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &m_Texture, nullptr)))
      m_Texture = nullptr;
}

void CMapWidget::OnLostDevice()
{
  // Direct3D 9 cannot reset a device while a default-pool resource such as this one is alive.
  if (m_Texture != nullptr)
    m_Texture->Release();
  m_Texture = nullptr;
}

void CMapWidget::OnResetDevice()
{
  // The new texture holds none of the old picture, so all of it is painted again.
  CreateTexture();
  Redraw();
}

void CMapWidget::SetPosition(int32_t x, int32_t y)
{
  m_ScreenX = x;
  m_ScreenY = BackBufferHeight() - y;
}

void CMapWidget::SetScroll(int32_t mapX, int32_t mapY)
{
  // A redraw looks up every cell of the widget, so an unchanged scroll is not worth one.
  if (mapX == m_MapX && mapY == m_MapY)
    return;
  m_MapX = mapX;
  m_MapY = mapY;
  Redraw();
}

void CMapWidget::SetColors(const std::vector<uint32_t>& colours)
{
  m_Colours = colours;
  Redraw();
}

void CMapWidget::FitRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
  // The rectangle is centred and enlarged until its tighter direction nearly fills the widget. For
  // a widget of 200 × 100 and a rectangle of 50 × 20 at 300, 400, the scroll becomes 300 - 75 =
  // 225 and 40 + 400 - 1 = 439; the ratios are 4 and 5, so the zoom is 4 - 0.05 = 3.95.
  if (w < m_Width && h < m_Height)
  {
    m_MapX = x - (m_Width - w) / 2;
    m_MapY = (m_Height - h) / 2 + y - 1;
    // A rectangle of no width or height fits at any zoom: the least.
    const float across = w > 0 ? static_cast<float>(m_Width) / static_cast<float>(w) : 1.0f;
    const float down = h > 0 ? static_cast<float>(m_Height) / static_cast<float>(h) : 1.0f;
    m_Zoom = std::max(std::min(down, across) - 0.05f, 1.0f);
  }
  else
  {
    // Where the rectangle is too large it starts at the widget's left or top edge; in a direction
    // where it is smaller it is still centred.
    m_MapX = x;
    m_MapY = y;
    if (w < m_Width)
      m_MapX = x - (m_Width - w) / 2;
    if (h < m_Height)
      m_MapY = y + (m_Height - h) / 2;
    m_Zoom = 1.0f;
  }
  Redraw();
}

uint32_t CMapWidget::GetCellColor(int32_t column, int32_t row) const
{
  if (m_Map == nullptr || m_Map->GetWidth() <= 0)
    return NO_PROVINCE_COLOR;
  const int32_t width = m_Map->GetWidth();
  // The map wraps round sideways. The remainder keeps the sign of a negative column, so on a map
  // 1000 wide -5 stays -5 and needs the width added to give 995.
  int32_t x = (column + m_MapX) % width;
  if (x < 0)
    x += width;
  // m_MapY is the map row at the widget's top, and map rows count downwards from it. There is no
  // wrapping in this direction.
  const int32_t y = m_MapY - row;
  if (y < 0 || y >= m_Map->GetHeight())
    return NO_PROVINCE_COLOR;
  const int32_t id = m_Map->GetProvinceIdAt(x, y);
  // The colours are indexed by province id, so a list shorter than the map leaves the later
  // provinces in the no-province colour.
  if (m_Map->GetTemplate(id) == nullptr || id >= static_cast<int32_t>(m_Colours.size()))
    return NO_PROVINCE_COLOR;
  // The alpha is forced to opaque: 0x00123456 becomes 0xFF123456.
  return m_Colours[static_cast<size_t>(id)] | 0xFF000000u;
}

void CMapWidget::Redraw()
{
  // Counts the calls, also those that return below without painting.
  ++m_RedrawCount;
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  IDirect3DSurface9* target = nullptr;
  if (device == nullptr || m_Texture == nullptr || FAILED(m_Texture->GetSurfaceLevel(0, &target)))
    return;
  IDirect3DSurface9* previous = nullptr;
  device->GetRenderTarget(0, &previous);
  IDirect3DSurface9* depth = nullptr;
  device->GetDepthStencilSurface(&depth);
  device->SetRenderTarget(0, target);
  // Direct3D 9 wants a depth surface at least as large as the target, which the back buffer's need
  // not be for this texture.
  device->SetDepthStencilSurface(nullptr);
  // Inside a frame the scene is already begun.
  const bool ownScene = SUCCEEDED(device->BeginScene());
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  const Matrix4 identity = Matrix4::Identity();
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &identity);
  Matrix4 projection;
  // One unit is one cell, and the widget's cells are stretched over the whole texture whatever
  // their number.
  D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, static_cast<float>(m_Width), 0.0f, static_cast<float>(m_Height), 0.0f,
                             1.0f);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // One and zero copy the source over the target. At stage 0 the current colour is the vertex's
  // diffuse one, so the squares need no texture.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTexture(0, nullptr);
  device->SetFVF(CELL_FVF);
  // One row of squares a call: the picture is the same as one call a square, for far fewer calls.
  std::vector<SCellVertex> row;
  row.reserve(static_cast<size_t>(m_Width) * 6);
  for (int32_t r = 0; r < m_Height; ++r)
  {
    row.clear();
    // Row 0 lies at the top: with a height of 100 it is centred on y 100 and row 99 on y 1.
    const auto y = static_cast<float>(m_Height - r);
    for (int32_t i = 0; i < m_Width; ++i)
    {
      const uint32_t colour = GetCellColor(i, r);
      const auto x = static_cast<float>(i);
      const SCellVertex a{x - 0.5f, y - 0.5f, 0.5f, colour};
      const SCellVertex b{x - 0.5f, y + 0.5f, 0.5f, colour};
      const SCellVertex c{x + 0.5f, y + 0.5f, 0.5f, colour};
      const SCellVertex d{x + 0.5f, y - 0.5f, 0.5f, colour};
      row.insert(row.end(), {a, b, c, c, d, a});
    }
    // Two triangles of three vertices make a square, so 200 cells are 1200 vertices and 400
    // triangles. The check keeps a widget of no width from asking for a draw of nothing.
    if (!row.empty())
      device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(row.size() / 3), row.data(), sizeof(SCellVertex));
  }
  if (ownScene)
    device->EndScene();
  // The old surfaces go back to the device before their references are dropped. Each Get call
  // above added a reference, and one left over would keep its surface alive and block a later
  // device reset.
  device->SetRenderTarget(0, previous);
  device->SetDepthStencilSurface(depth);
  if (previous != nullptr)
    previous->Release();
  if (depth != nullptr)
    depth->Release();
  target->Release();
  // These are fixed values, not the ones found on entry, so a caller that relies on others must
  // set them again.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void CMapWidget::Render()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  ID3DXEffect* effect = device != nullptr ? m_Graphics->GetEffectHandler().GetEffect(m_Effect) : nullptr;
  if (effect == nullptr || m_Texture == nullptr)
    return;
  const D3DPRESENT_PARAMETERS& present = m_Graphics->GetPresentParameters();
  Matrix4 translation;
  D3DXMatrixTranslation(&translation, static_cast<float>(m_ScreenX), static_cast<float>(m_ScreenY), 0.0f);
  Matrix4 projection;
  // One unit is one pixel here, with y 0 at the bottom of the back buffer.
  D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, static_cast<float>(present.BackBufferWidth), 0.0f,
                             static_cast<float>(present.BackBufferHeight), 0.0f, 1.0f);
  Matrix4 wvp;
  Matrix4::Multiply(translation, projection, wvp);
  DWORD zTest = TRUE;
  DWORD zWrite = TRUE;
  device->GetRenderState(D3DRS_ZENABLE, &zTest);
  device->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  effect->SetTechnique(effect->GetTechniqueByName("MapWidget"));
  UINT passes = 0;
  if (SUCCEEDED(effect->Begin(&passes, 0)))
  {
    effect->BeginPass(0);
    effect->SetFloat(effect->GetParameterByName(nullptr, "Zoom"), m_Zoom);
    effect->SetTexture(effect->GetParameterByName(nullptr, "tex0"), m_Texture);
    effect->SetMatrix(effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix"), &wvp);
    // Parameters set after BeginPass reach the device only through this call.
    effect->CommitChanges();
    m_Quad.Draw(device);
    effect->EndPass();
    effect->End();
  }
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  m_Graphics->SetDefaultStates();
  // Put back after SetDefaultStates, so that the caller's depth states hold whatever that call
  // sets.
  device->SetRenderState(D3DRS_ZENABLE, zTest);
  device->SetRenderState(D3DRS_ZWRITEENABLE, zWrite);
}

CProvinceTemplate* CMapWidget::PickProvince(int32_t x, int32_t y) const
{
  const int32_t lx = x - m_ScreenX;
  // Undoes the flip of m_ScreenY, giving the distance below the widget's top edge.
  const int32_t ly = y - (BackBufferHeight() - m_ScreenY);
  // The range test also turns away a widget of no width or height, so the divisions below never
  // meet a zero size.
  if (lx < 0 || lx >= m_Width || ly < 0 || ly >= m_Height || m_Map == nullptr || m_Map->GetWidth() <= 0)
    return nullptr;
  // Each step in double, rounded to single, as the effect shows u at (u - 0.5) / Zoom + 0.5.
  const auto step = [](double value) { return static_cast<double>(static_cast<float>(value)); };
  // The zoom works about the centre: with a width of 200 and zoom 2, lx 150 gives 0.75, then 0.25
  // / 2 + 0.5 = 0.625, which is 125 cells right of m_MapX.
  const double u = step(step(step(step(static_cast<double>(lx) / m_Width) - 0.5) / m_Zoom) + 0.5);
  const double v = step(step(step(step(static_cast<double>(ly) / m_Height) - 0.5) / m_Zoom) + 0.5);
  int32_t mx = static_cast<int32_t>(step(step(u * m_Width) + m_MapX));
  // Subtracted, as map rows count down from the widget's top.
  const auto my = static_cast<int32_t>(step(m_MapY - step(v * m_Height)));
  const int32_t width = m_Map->GetWidth();
  // The same sideways wrap as in GetCellColor, by one width: on a map 1000 wide 1010 becomes 10
  // and -5 becomes 995.
  if (mx >= width)
    mx -= width;
  if (mx < 0)
    mx += width;
  if (my < 0 || my >= m_Map->GetHeight())
    return nullptr;
  return m_Map->GetTemplate(m_Map->GetProvinceIdAt(mx, my));
}
