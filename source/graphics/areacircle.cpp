/*
 * Draws a flat circle as a textured square of nine vertices and eight triangles, sent from memory
 * on each draw. SetScale rebuilds the vertices when the radius changes, and Render hands the
 * matrices, the strength and the picture to the effect before drawing. The texture and effect are
 * found once in the constructor; without a graphics object, device, current view or effect, Render
 * draws nothing.
 */
#include "graphics/areacircle.h"

#include "config/directorysettings.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/renderview.h"

namespace
{
// Position, then one pair of texture coordinates: this must match the five floats of SVertex in
// order and size.
constexpr DWORD CIRCLE_FVF = D3DFVF_XYZ | D3DFVF_TEX1;
} // namespace

CAreaCircleObject::CAreaCircleObject(CGraphics* graphics, C3dObjectType* type)
    : C3dVisibleObject(type), m_Graphics(graphics)
{
  if (m_Graphics != nullptr)
  {
    m_SectorTexture = m_Graphics->GetTextureHandler().Find(GetDirectorySettings()->ResolvePath(DATA_MAP, "Sector.dds"));
    if (m_Graphics->GetDevice() != nullptr)
      m_Effect = m_Graphics->GetEffectHandler().Find(GetDirectorySettings()->ResolvePath(DATA_GFX, "FX/circle.fx"),
                                                     "circle", m_Graphics->GetDevice());
  }
  // The radius starts at -1, so 0 counts as a change and the first vertices are built here.
  SetScale(0.0f);
}

void CAreaCircleObject::SetScale(float radius)
{
  if (radius == m_Radius)
    return;
  m_Radius = radius;
  BuildVertices();
}

void CAreaCircleObject::BuildVertices()
{
  // Vertex 0 is the centre and 1 to 8 run round the square, in the order INDICES expects. With
  // radius 2, vertex 1 lies on an edge's middle at (0, 0, 2) and vertex 2 on a corner at (-2, 0,
  // 2).
  const float r = m_Radius;
  // The picture's corner (1, 1) at the centre, its corner (0, 0) at the square's corners.
  m_Vertices = {{{0, 0, 0, 1, 1},
                 {0, 0, r, 1, 0},
                 {-r, 0, r, 0, 0},
                 {-r, 0, 0, 0, 1},
                 {-r, 0, -r, 0, 0},
                 {0, 0, -r, 1, 0},
                 {r, 0, -r, 0, 0},
                 {r, 0, 0, 0, 1},
                 {r, 0, r, 0, 0}}};
  ++m_BuildCount;
}

// The base class is named outright because this class's IsDrawable calls IsVisible; an unqualified
// call would recurse without end.
bool CAreaCircleObject::IsVisible() const { return m_AlwaysVisible || C3dVisibleObject::IsDrawable(); }

void CAreaCircleObject::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float, uint16_t,
                               int32_t)
{
  const CRenderView* view = graphics != nullptr ? graphics->GetCurrentView() : nullptr;
  ID3DXEffect* effect = graphics != nullptr ? graphics->GetEffectHandler().GetEffect(m_Effect) : nullptr;
  if (device == nullptr || view == nullptr || effect == nullptr)
    return;
  effect->SetMatrix(effect->GetParameterByName(nullptr, "WorldMatrix"), world != nullptr ? world : &GetWorldMatrix());
  effect->SetMatrix(effect->GetParameterByName(nullptr, "ViewMatrix"), &view->GetCamera().GetViewMatrix());
  effect->SetMatrix(effect->GetParameterByName(nullptr, "ProjectionMatrix"), &view->GetCamera().GetProjectionMatrix());
  effect->SetFloat(effect->GetParameterByName(nullptr, "vStrength"), m_Colour.GetComponents().red);
  effect->SetTexture(effect->GetParameterByName(nullptr, "SectorTex"),
                     m_SectorTexture >= 0 ? graphics->GetTextureHandler().GetTexture(m_SectorTexture) : nullptr);
  effect->SetTechnique(effect->GetTechniqueByName("circle"));
  UINT passes = 0;
  // Leaving here comes before the sampler states are touched, so a failed start has nothing to
  // restore.
  if (FAILED(effect->Begin(&passes, 0)))
    return;
  effect->BeginPass(0);
  // The quarter picture meets its mirror images at the square's edges and its centre lines: no wrapping there.
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetFVF(CIRCLE_FVF);
  // Nine vertices and 24 / 3 = 8 triangles. Direct3D 9 unsets stream 0 and the index buffer after
  // this call, so later drawing must bind its own.
  device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(m_Vertices.size()),
                                 static_cast<UINT>(INDICES.size() / 3), INDICES.data(), D3DFMT_INDEX16,
                                 m_Vertices.data(), sizeof(SVertex));
  // Sets wrapping whatever the mode was before, so drawing that follows can count on it.
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  effect->EndPass();
  effect->End();
}
