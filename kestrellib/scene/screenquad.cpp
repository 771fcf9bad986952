/*
 * Builds, projects, draws and picks flat textured rectangles measured in screen pixels.
 * CScreenQuadType reads its size, effect file and orientation from the script; after that
 * FindEffect stores a handle that FetchEffect resolves, and BuildQuad fills the vertices. The free
 * functions hold no state and serve other screen objects too.
 */
#include "scene/screenquad_local.h"
#include "scene/screenquadtype.h"

#include "core/point.h"
#include "gfx/effecthandler.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <cmath>

void BuildScreenQuad(STileSpriteVertex (&quad)[4], int32_t width, int32_t height, float uScale, float vScale,
                     bool horizontal)
{
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  quad[0] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  quad[3] = {w, h, 0.0f, uScale, vScale};
  if (horizontal)
  {
    quad[1] = {0.0f, h, 0.0f, 0.0f, vScale};
    quad[2] = {w, 0.0f, 0.0f, uScale, 0.0f};
  }
  else
  {
    // Swapping the coordinates of these two corners makes u run along the height and v along the
    // width; corners 0 and 3 are the same either way.
    quad[1] = {0.0f, h, 0.0f, uScale, 0.0f};
    quad[2] = {w, 0.0f, 0.0f, 0.0f, vScale};
  }
}

Matrix4 ProjectOnScreen(CGraphics* graphics, const Matrix4& world)
{
  CPoint<int32_t> screen;
  graphics->GetScreenSize(screen);
  Matrix4 projection;
  // One unit is one pixel, with the origin at the screen's centre and y up: on a 1024 wide screen,
  // x = -512 lands on the left edge.
  D3DXMatrixOrthoRH(&projection, static_cast<float>(screen.x), static_cast<float>(screen.y), 0.0f, 1.0f);
  return world * projection;
}

void DrawQuadThroughEffect(IDirect3DDevice9* device, ID3DXEffect* effect, const STileSpriteVertex (&quad)[4])
{
  UINT passes = 0;
  effect->Begin(&passes, 0);
  // Pass 0 is the one drawn, whatever count Begin reports. Parameters set after BeginPass need
  // CommitChanges to reach the device before the draw.
  effect->BeginPass(0);
  effect->CommitChanges();
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(STileSpriteVertex));
  effect->CommitChanges();
  effect->EndPass();
  effect->End();
}

// The rotation stands on the left, so it acts first, about the object's own origin.
Matrix4 TurnAboutZ(const Matrix4& world, float angle) { return Matrix4::RotationZ(angle) * world; }

float PickTurnedObject(const C2dObject& object, const C2dObjectType* type, float x, float y, int32_t state)
{
  if (type == nullptr)
    return 0.0f;
  float left = 0.0f;
  float top = 0.0f;
  object.GetPosition(left, top);
  const float dx = x - left;
  const float dy = y - top;
  const float c = std::cos(object.GetAngle());
  const float s = std::sin(object.GetAngle());
  // Turns the point back into the unturned rectangle. With the corner at (100, 50) and a quarter
  // turn, (105, 30) becomes (120, 55), an offset of (20, 5).
  const float turnedX = left + dx * c - dy * s;
  const float turnedY = top + dx * s + dy * c;
  // Must come before the casts, as converting a float outside the range of uint16_t is undefined.
  if (turnedX < 0.0f || turnedY < 0.0f || turnedX > 65535.0f || turnedY > 65535.0f)
    return 0.0f;
  const auto px = static_cast<uint16_t>(turnedX);
  const auto py = static_cast<uint16_t>(turnedY);
  if (!type->IsInside(px, py, static_cast<int16_t>(left), static_cast<int16_t>(top), 1.0f))
    return 0.0f;
  const auto ox = static_cast<int16_t>(turnedX - left);
  const auto oy = static_cast<int16_t>(turnedY - top);
  return type->IsTransparent(ox, oy, state) ? 0.0f : 1.0f;
}

uint32_t PackedScreenSize(CGraphics* graphics)
{
  CPoint<int32_t> size;
  graphics->GetScreenSize(size);
  // 1024 by 768 packs to 0x03000400.
  return (static_cast<uint32_t>(size.x) & 0xFFFF) | (static_cast<uint32_t>(size.y) << 16);
}

bool ReadIntSize(ScriptReader& reader, int32_t& width, int32_t& height)
{
  CPoint<int32_t> size(width, height);
  if (!reader.ReadIntPoint(size))
    return false;
  width = size.x;
  height = size.y;
  return true;
}

bool CScreenQuadType::IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float) const
{
  return x > left && x < left + m_Width && y > top && y < top + m_Height;
}

void CScreenQuadType::GetSize(uint32_t& width, uint32_t& height) const
{
  // ReadQuadMember stores sides unclamped, and a negative one would become huge as unsigned.
  width = static_cast<uint32_t>(std::max(m_Width, 0));
  height = static_cast<uint32_t>(std::max(m_Height, 0));
}

bool CScreenQuadType::ReadQuadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_SIZE:
    // The key counts as handled even if its value can't be read, in which case the old size stays.
    ReadIntSize(reader, m_Width, m_Height);
    return true;
  case KEYWORD_EFFECTFILE:
    reader.ReadString(m_EffectFile);
    return true;
  case KEYWORD_HORIZONTAL:
    reader.ReadBool(m_Horizontal);
    return true;
  case KEYWORD_ALLWAYSTRANSPARENT:
    reader.ReadBool(m_AlwaysTransparent);
    return true;
  default:
    return false;
  }
}

void CScreenQuadType::FindEffect()
{
  // Needs m_EffectFile to have been read already.
  m_EffectHandle = m_Graphics->GetEffectHandler().Find(m_EffectFile, m_EffectFile, m_Graphics->GetDevice());
}

ID3DXEffect* CScreenQuadType::FetchEffect() const { return m_Graphics->GetEffectHandler().GetEffect(m_EffectHandle); }

void CScreenQuadType::BuildQuad(float uScale, float vScale)
{
  // The vertices are a copy, so a later change of size or orientation needs another call.
  BuildScreenQuad(m_Quad, m_Width, m_Height, uScale, vScale, m_Horizontal);
}
