/*
 * Draws a progress bar in the 3D scene as two four-corner strips in one effect pass, a black frame
 * and then the coloured bar. Load fetches the effect and its handles and computes both quads from
 * the members read before, so a size, border or orientation read later shows only after another
 * Load. Each object keeps just its progress and passes it with its world matrix to the type's
 * Draw.
 */
#include "scene/progressbar3d.h"

#include "gfx/effecthandler.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

namespace
{
constexpr float SCALE = 1.0f / 50.0f;

Vector4 ComponentsOf(const CColor& colour)
{
  return {colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha()};
}

void DrawStrip(IDirect3DDevice9* device, const STileSpriteVertex (&quad)[4])
{
  // Four corners make two triangles. They are passed straight from memory, so there is no vertex
  // buffer to create or restore.
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(STileSpriteVertex));
}
} // namespace

CProgressBar3dType::CProgressBar3dType(CGraphics* graphics) : m_Graphics(graphics) {}

void CProgressBar3dType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_SIZE:
  {
    // The point starts from the current size and is stored only after a successful read, so a
    // failed one leaves both numbers unchanged.
    CPoint<float> size(m_Width, m_Height);
    if (reader.ReadFloatPoint(size))
    {
      m_Width = size.x;
      m_Height = size.y;
    }
    break;
  }
  case KEYWORD_COLOR:
    m_Color.ReadFile(reader);
    break;
  case KEYWORD_COLORTWO:
    m_ColorTwo.ReadFile(reader);
    break;
  case KEYWORD_EFFECTFILE:
    reader.ReadString(m_EffectFile);
    break;
  case KEYWORD_BORDERSIZE:
    reader.ReadFloat(m_BorderSize);
    break;
  case KEYWORD_VERTICAL:
    reader.ReadBool(m_Vertical);
    break;
  default:
    C3dObjectType::ReadMember(reader, key);
    break;
  }
}

void CProgressBar3dType::Load(CGraphics* graphics)
{
  EffectHandler& effects = m_Graphics->GetEffectHandler();
  m_Effect = effects.GetEffect(effects.Find(m_EffectFile, m_EffectFile, m_Graphics->GetDevice()));
  // Without an effect the quads below are still built, and Draw returns before it uses a handle.
  if (m_Effect != nullptr)
  {
    m_MatrixParameter = m_Effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
    m_StateParameter = m_Effect->GetParameterByName(nullptr, "CurrentState");
    m_FirstColourParameter = m_Effect->GetParameterByName(nullptr, "vFirstColor");
    m_SecondColourParameter = m_Effect->GetParameterByName(nullptr, "vSecondColor");
    m_Technique = m_Effect->GetTechniqueByName("tec0");
  }
  // Half extents in world units, centred on the origin: a size of 100 by 10 with a border of 3
  // gives x 1, y 0.1, xb 1.06 and yb 0.16.
  const float x = m_Width / 2.0f * SCALE;
  const float y = m_Height / 2.0f * SCALE;
  const float xb = (m_Width / 2.0f + m_BorderSize) * SCALE;
  const float yb = (m_Height / 2.0f + m_BorderSize) * SCALE;
  if (m_Vertical)
  {
    // The upright bar lies in the xy plane, with the frame 0.01 away in z so that the two do not
    // fight over depth. The corners run in strip order, and u goes from 0 to 1 along x. The frame
    // needs no real texture coordinates, since both its colours are black.
    m_Bar[0] = {-x, -y, 0.0f, 0.0f, 0.0f};
    m_Bar[1] = {-x, y, 0.0f, 0.0f, 1.0f};
    m_Bar[2] = {x, -y, 0.0f, 1.0f, 0.0f};
    m_Bar[3] = {x, y, 0.0f, 1.0f, 1.0f};
    m_Frame[0] = {-xb, -yb, 0.01f, 0.0f, 0.0f};
    m_Frame[1] = {-xb, yb, 0.01f, 0.0f, 0.0f};
    m_Frame[2] = {xb, -yb, 0.01f, 0.0f, 0.0f};
    m_Frame[3] = {xb, yb, 0.01f, 0.0f, 0.0f};
  }
  else
  {
    // The lying bar uses the xz plane instead and is raised 0.03 above its frame, again to keep
    // the depths apart.
    m_Bar[0] = {-x, 0.03f, -y, 0.0f, 0.0f};
    m_Bar[1] = {-x, 0.03f, y, 0.0f, 1.0f};
    m_Bar[2] = {x, 0.03f, -y, 1.0f, 0.0f};
    m_Bar[3] = {x, 0.03f, y, 1.0f, 1.0f};
    m_Frame[0] = {-xb, 0.0f, -yb, 0.0f, 0.0f};
    m_Frame[1] = {-xb, 0.0f, yb, 0.0f, 0.0f};
    m_Frame[2] = {xb, 0.0f, -yb, 0.0f, 0.0f};
    m_Frame[3] = {xb, 0.0f, yb, 0.0f, 0.0f};
  }
}

C3dObject* CProgressBar3dType::CreateInstance() { return new CProgressBar3dObject(this); }

void CProgressBar3dType::Draw(CGraphics* graphics, const Matrix4& world, uint16_t progress)
{
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  // Without its effect the bar has no look of its own: nothing is drawn.
  if (m_Effect == nullptr || device == nullptr)
    return;
  Matrix4 view;
  Matrix4 projection;
  // View and projection are read from the device, so the scene's camera must be set there before
  // the bar is drawn.
  device->GetTransform(D3DTS_VIEW, &view);
  device->GetTransform(D3DTS_PROJECTION, &projection);
  const Matrix4 product = world * view * projection;
  m_Effect->SetMatrix(m_MatrixParameter, &product);
  m_Effect->SetTechnique(m_Technique);
  // The state is set once for both quads; progress 50 gives 0.5, with no texture scale because u
  // covers the full 0 to 1.
  m_Effect->SetFloat(m_StateParameter, static_cast<float>(progress) / 100.0f);
  UINT passes = 0;
  m_Effect->Begin(&passes, 0);
  m_Effect->BeginPass(0);
  // The format has to match the quads' vertices: a position and one pair of texture coordinates.
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  const Vector4 black{0.0f, 0.0f, 0.0f, 1.0f};
  m_Effect->SetVector(m_FirstColourParameter, &black);
  m_Effect->SetVector(m_SecondColourParameter, &black);
  // Parameters changed inside a running pass reach the device only through CommitChanges; without
  // it the frame would not be drawn in black.
  m_Effect->CommitChanges();
  DrawStrip(device, m_Frame);
  const Vector4 first = ComponentsOf(m_Color);
  const Vector4 second = ComponentsOf(m_ColorTwo);
  m_Effect->SetVector(m_FirstColourParameter, &first);
  m_Effect->SetVector(m_SecondColourParameter, &second);
  // Committed again for the same reason, or the bar would be drawn in the frame's black.
  m_Effect->CommitChanges();
  DrawStrip(device, m_Bar);
  m_Effect->CommitChanges();
  m_Effect->EndPass();
  m_Effect->End();
}

CProgressBar3dObject::CProgressBar3dObject(CProgressBar3dType* type) : C3dVisibleObject(type), m_Type(type) {}

void CProgressBar3dObject::SetProgress(int32_t progress)
{
  // The cast comes before the comparison, so only the low 16 bits count: -1 becomes 65535 and is
  // kept as 100, where CProgressBar would keep 0.
  const auto kept = static_cast<uint16_t>(progress);
  m_Progress = kept > 100 ? 100 : kept;
}

void CProgressBar3dObject::Render(CGraphics* graphics, IDirect3DDevice9*, const Matrix4* world, float, uint16_t,
                                  int32_t)
{
  // The object's own progress is used, not the frame argument.
  if (m_Type != nullptr && world != nullptr)
    m_Type->Draw(graphics, *world, m_Progress);
}
