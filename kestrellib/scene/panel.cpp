/*
 * Draws a unit square turned towards the camera and picks it with a ray. The type holds one
 * texture reference between Load and Unload, and its objects fetch the texture by index at each
 * draw. Render stores the camera's rotation in the panel matrix, which SetPlacement later combines
 * with a placement, so a placement uses the rotation of the last Render, or the identity before
 * the first.
 */
#include "scene/panel.h"

#include "gfx/texturehandler.h"
#include "scene/graphics.h"
#include "scene/zormeshobject.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

// The strip is handed to Direct3D as bare positions with this stride, so a vector must be exactly
// three packed floats.
static_assert(sizeof(Vector3) == 12);

namespace
{
const Vector3 CORNERS[6] = {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f},
                            {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
} // namespace

CPanelType::CPanelType(CGraphics* graphics) : m_Graphics(graphics) {}

CPanelType::~CPanelType()
{
  if (m_TextureIndex >= 0 && m_Graphics != nullptr)
    m_Graphics->GetTextureHandler().Release(m_TextureIndex);
}

void CPanelType::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_TEXTUREFILE)
    reader.ReadString(m_TextureFile);
  else
    C3dObjectType::ReadMember(reader, key);
}

void CPanelType::Load(CGraphics* graphics)
{
  // A repeated Load keeps the reference it has; finding the texture again would leave one more to
  // release. A negative index lets a later Load try again.
  if (m_TextureIndex >= 0)
    return;
  m_TextureIndex = m_Graphics->GetTextureHandler().Find(m_TextureFile, true);
}

void CPanelType::Unload(CGraphics* graphics)
{
  if (m_TextureIndex >= 0)
    m_Graphics->GetTextureHandler().Release(m_TextureIndex);
  // The reset keeps the destructor from releasing the same reference again.
  m_TextureIndex = -1;
}

C3dObject* CPanelType::CreateInstance() { return new CPanelObject(this); }

float CPanelType::PickDistance(const Vector3& origin, const Vector3& direction, SPickRecord*, bool)
{
  float distance = 0.0f;
  if (IntersectRayTriangle(origin, direction, CORNERS[0], CORNERS[1], CORNERS[2], &distance))
    return distance;
  // Corners 1, 5 and 2 are the upper right half, in the same winding as the first triangle.
  if (IntersectRayTriangle(origin, direction, CORNERS[1], CORNERS[5], CORNERS[2], &distance))
    return distance;
  return -1.0f;
}

CPanelObject::CPanelObject(CPanelType* type) : C3dVisibleObject(type), m_Type(type)
{
  // The v coordinate runs against y: the top edge, y = 1, gets v = 0, the first row of the
  // texture.
  for (int i = 0; i < 6; ++i)
    m_Textured[i] = {CORNERS[i].x, CORNERS[i].y, 0.0f, 0.0f, 0.0f, -1.0f, CORNERS[i].x, 1.0f - CORNERS[i].y};
  m_Strip[0] = {0.0f, 0.0f, 0.0f};
  m_Strip[1] = {0.0f, 1.0f, 0.0f};
  m_Strip[2] = {1.0f, 0.0f, 0.0f};
  m_Strip[3] = {1.0f, 1.0f, 0.0f};
}

// With row vectors the left factor applies first: the square is turned about its own origin, then
// placed.
void CPanelObject::SetPlacement(const Matrix4& placement) { SetWorldMatrix(m_PanelMatrix * placement); }

void CPanelObject::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4*, float, uint16_t, int32_t)
{
  if (graphics == nullptr || device == nullptr || m_Type == nullptr)
    return;
  const CColor& colour = GetColor();
  const bool tinted = !colour.IsOpaqueWhite();
  if (tinted)
    graphics->SetColorBlendStates(colour.ToArgb(), true, true);
  Matrix4 view;
  device->GetTransform(D3DTS_VIEW, &view);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      m_PanelMatrix.m[r][c] = view.m[c][r];
  // Transposing inverts the rotation but moves the view's translation into the last column, where
  // it would spoil w; these entries are cleared.
  m_PanelMatrix.m[0][3] = 0.0f;
  m_PanelMatrix.m[1][3] = 0.0f;
  m_PanelMatrix.m[2][3] = 0.0f;
  device->SetFVF(D3DFVF_XYZ);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_Strip, sizeof(Vector3));
  // The tint's blend states cover the plain strip alone and are undone before the textured square
  // is drawn.
  if (tinted)
    graphics->RestoreBlendStates();
  const int32_t index = m_Type->GetTextureIndex();
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetTexture(0, index >= 0 ? graphics->GetTextureHandler().GetTexture(index) : nullptr);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  // The colour comes straight from the texture, while alpha is multiplied by the current value,
  // which in stage 0 is the diffuse one.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, m_Textured, sizeof(SPanelVertex));
  device->SetTexture(0, nullptr);
  graphics->RestoreBlendStates();
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}
