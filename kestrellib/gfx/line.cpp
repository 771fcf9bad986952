/*
 * Draws polylines by widening each segment into two triangles on the CPU and handing them to the
 * device in one DrawPrimitiveUP call. Begin copies the device state it is about to change into
 * members, then sets up blended, untextured drawing in pixel coordinates; End writes the copies
 * back. Draw may run many times between the two, or alone, in which case it wraps itself in its
 * own Begin and End. The flag m_Begun ties these together and decides who restores the state.
 */
#include "gfx/line.h"

#include "gfx/devicebase.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace
{
// Field order and size must match LINE_FVF, position then diffuse colour, because the device reads
// these bytes directly.
struct SLineVertex
{
  float x, y, z;
  D3DCOLOR colour;
};

constexpr DWORD LINE_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// End restores only what this list and the two below name, so a state newly set in Begin must be
// added here too.
constexpr D3DRENDERSTATETYPE SAVED_STATES[] = {
    D3DRS_ZENABLE,          D3DRS_ZWRITEENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND,
    D3DRS_DESTBLEND,        D3DRS_BLENDOP,      D3DRS_CULLMODE,         D3DRS_LIGHTING,
    D3DRS_ALPHATESTENABLE,  D3DRS_FOGENABLE,    D3DRS_STENCILENABLE,    D3DRS_SEPARATEALPHABLENDENABLE,
};
constexpr D3DTEXTURESTAGESTATETYPE SAVED_STAGE_STATES[] = {D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_ALPHAOP,
                                                           D3DTSS_ALPHAARG1};
constexpr D3DTRANSFORMSTATETYPE SAVED_TRANSFORMS[] = {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION};

class CLine : public TRefCounted<ID3DXLine>
{
public:
  explicit CLine(IDirect3DDevice9* device) : m_Device(device) { m_Device->AddRef(); }
  ~CLine() override
  {
    // Set only when Begin had no matching End. The reference is dropped here, but the device
    // states are not put back.
    if (m_Texture != nullptr)
      m_Texture->Release();
    m_Device->Release();
  }

  HRESULT GetDevice(IDirect3DDevice9** device) override
  {
    if (device == nullptr)
      return D3DERR_INVALIDCALL;
    *device = m_Device;
    m_Device->AddRef();
    return D3D_OK;
  }

  HRESULT Begin() override
  {
    // A second Begin would save the line's own states over the caller's and lose the texture
    // reference already held.
    if (m_Begun)
      return D3DERR_INVALIDCALL;
    IDirect3DDevice9* device = m_Device;
    for (size_t i = 0; i < std::size(SAVED_STATES); ++i)
      device->GetRenderState(SAVED_STATES[i], &m_States[i]);
    for (size_t i = 0; i < std::size(SAVED_STAGE_STATES); ++i)
      device->GetTextureStageState(0, SAVED_STAGE_STATES[i], &m_StageStates[i]);
    for (size_t i = 0; i < std::size(SAVED_TRANSFORMS); ++i)
      device->GetTransform(SAVED_TRANSFORMS[i], &m_Transforms[i]);
    // GetTexture adds a reference, which keeps the caller's texture alive until End.
    device->GetTexture(0, &m_Texture);
    device->GetFVF(&m_FVF);

    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    Matrix4 identity;
    D3DXMatrixIdentity(&identity);
    Matrix4 pixels;
    // Bottom is the height and top is 0, so y grows downwards: in an 800 × 600 viewport, (0, 0)
    // maps to clip (-1, 1) and (800, 600) to (1, -1). The size is read once, so a viewport changed
    // before End is not followed.
    D3DXMatrixOrthoOffCenterLH(&pixels, 0.0f, static_cast<float>(viewport.Width), static_cast<float>(viewport.Height),
                               0.0f, 0.0f, 1.0f);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &pixels);
    device->SetFVF(LINE_FVF);
    m_Begun = true;
    return D3D_OK;
  }

  HRESULT Draw(const Vector2* points, DWORD count, D3DCOLOR colour) override
  {
    if (points == nullptr || count < 2)
      return D3DERR_INVALIDCALL;
    // Remembered before Begin sets m_Begun, so that a batch opened by the caller stays open after
    // this call.
    const bool ownBegin = !m_Begun;
    if (ownBegin)
      Begin();
    m_Vertices.clear();
    const float half = m_Width * 0.5f;
    for (DWORD i = 0; i + 1 < count; ++i)
    {
      const Vector2& a = points[i];
      const Vector2& b = points[i + 1];
      const float dx = b.x - a.x;
      const float dy = b.y - a.y;
      // The test below is written as a negation so that a NaN length is skipped along with zero.
      const float length = std::sqrt(dx * dx + dy * dy);
      // A segment of no length has no direction to be widened across.
      if (!(length > 0.0f))
        continue;
      // The unit normal scaled to half the width. From (10, 20) to (30, 20) with width 4, the
      // offset is (0, 2), giving corners at y 22 and 18.
      const float nx = -dy / length * half;
      const float ny = dx / length * half;
      const SLineVertex quad[4] = {{a.x + nx, a.y + ny, 0.0f, colour},
                                   {a.x - nx, a.y - ny, 0.0f, colour},
                                   {b.x + nx, b.y + ny, 0.0f, colour},
                                   {b.x - nx, b.y - ny, 0.0f, colour}};
      // Two triangles sharing the diagonal between corners 1 and 2. Their winding does not matter
      // since Begin turns culling off.
      for (int corner : {0, 1, 2, 2, 1, 3})
        m_Vertices.push_back(quad[corner]);
    }
    HRESULT result = D3D_OK;
    // When all points coincide there is nothing to draw, and the call still succeeds.
    if (!m_Vertices.empty())
      result = m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(m_Vertices.size() / 3),
                                         m_Vertices.data(), sizeof(SLineVertex));
    if (ownBegin)
      End();
    return result;
  }

  HRESULT End() override
  {
    if (!m_Begun)
      return D3DERR_INVALIDCALL;
    IDirect3DDevice9* device = m_Device;
    for (size_t i = 0; i < std::size(SAVED_STATES); ++i)
      device->SetRenderState(SAVED_STATES[i], m_States[i]);
    for (size_t i = 0; i < std::size(SAVED_STAGE_STATES); ++i)
      device->SetTextureStageState(0, SAVED_STAGE_STATES[i], m_StageStates[i]);
    for (size_t i = 0; i < std::size(SAVED_TRANSFORMS); ++i)
      device->SetTransform(SAVED_TRANSFORMS[i], &m_Transforms[i]);
    // The device takes its own reference before ours is released, so the texture cannot be freed
    // in between.
    device->SetTexture(0, m_Texture);
    if (m_Texture != nullptr)
      m_Texture->Release();
    m_Texture = nullptr;
    device->SetFVF(m_FVF);
    m_Begun = false;
    return D3D_OK;
  }

  HRESULT SetWidth(float width) override
  {
    // Draw reads the width on each call, so it may change between Begin and End.
    m_Width = width;
    return D3D_OK;
  }
  float GetWidth() override { return m_Width; }
  HRESULT OnLostDevice() override { return D3D_OK; }
  HRESULT OnResetDevice() override { return D3D_OK; }

private:
  IDirect3DDevice9* m_Device;
  float m_Width = 1.0f;
  bool m_Begun = false;
  DWORD m_States[std::size(SAVED_STATES)] = {};
  DWORD m_StageStates[std::size(SAVED_STAGE_STATES)] = {};
  Matrix4 m_Transforms[std::size(SAVED_TRANSFORMS)];
  IDirect3DBaseTexture9* m_Texture = nullptr;
  DWORD m_FVF = 0;
  // Kept between calls so that its capacity is reused.
  std::vector<SLineVertex> m_Vertices;
};
} // namespace

HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** line)
{
  if (device == nullptr || line == nullptr)
    return D3DERR_INVALIDCALL;
  *line = new CLine(device);
  return D3D_OK;
}
