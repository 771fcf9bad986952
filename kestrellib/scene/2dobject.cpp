/*
 * Converts between top-left pixel positions and matrix translations measured from the screen
 * centre, and tests whether a point hits a flat object. SetPosition and SetWorldPixelPosition
 * write a matrix through Placement; GetPixelPosition undoes this from the local matrix,
 * GetPosition from the world matrix. The object's height enters both ways, so a size that changes
 * after placing shifts the pixel position read back. C2dVisibleObject takes that size and its hit
 * test from its sprite type.
 */
#include "scene/2dobject.h"

#include "scene/2dobjecttype.h"

#include <cmath>

namespace
{
// Toward zero; beyond the range of 32 bits the nearer end, NaN 0 (a plain cast would be undefined).
int32_t Truncate(float value)
{
  // NaN fails both range comparisons below and would reach the cast, so it is caught first.
  if (std::isnan(value))
    return 0;
  // The limit is 2 to the power 31, which a float holds exactly; INT32_MAX itself would be rounded
  // up to it.
  if (value >= 2147483648.0f)
    return INT32_MAX;
  if (value <= -2147483648.0f)
    return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Truncated to an integer, then its low 16 bits.
int16_t CutTo16(float value) { return static_cast<int16_t>(Truncate(value)); }
} // namespace

// 0x03000400 unpacks to a screen 1024 wide and 768 high.
C2dObject::C2dObject(uint32_t packedScreenSize)
    : m_ScreenWidth(static_cast<uint16_t>(packedScreenSize & 0xFFFF)),
      m_ScreenHeight(static_cast<uint16_t>(packedScreenSize >> 16))
{
}

Vector3 C2dObject::Placement(int32_t x, int32_t y) const
{
  uint16_t width = 0;
  uint16_t height = 0;
  GetSize(width, height);
  const float halfWidth = m_ScreenWidth / 2.0f;
  const float halfHeight = m_ScreenHeight / 2.0f;
  // On a 1024 by 768 screen a 64 by 32 object at (100, 50) gets x = 100 - 512 = -412 and y = 384 -
  // 32 - 50 = 302. GetPixelPosition turns these back into 512 - 412 = 100 and -(32 + 302 - 384) =
  // 50.
  return {static_cast<float>(x) - halfWidth, halfHeight - static_cast<float>(height) - static_cast<float>(y), -1.0f};
}

void C2dObject::SetPosition(int32_t x, int32_t y)
{
  m_PixelX = static_cast<float>(x);
  m_PixelY = static_cast<float>(y);
  Matrix4& local = LocalMatrix();
  local.SetIdentity();
  local.SetTranslation(Placement(x, y));
}

void C2dObject::SetWorldPixelPosition(int32_t x, int32_t y)
{
  m_PixelX = static_cast<float>(x);
  m_PixelY = static_cast<float>(y);
  Matrix4& world = WorldMatrix();
  world.SetIdentity();
  world.SetTranslation(Placement(x, y));
}

// After SetPosition(100, 50), a move by (5, 10) makes GetPixelPosition answer (105, 40), while
// GetPixelX and GetPixelY stay 100 and 50. A later SetPosition discards the move.
void C2dObject::MovePosition(int32_t dx, int32_t dy)
{
  Matrix4 translation;
  D3DXMatrixTranslation(&translation, static_cast<float>(dx), static_cast<float>(dy), 0.0f);
  LocalMatrix().Multiply(translation);
}

void C2dObject::GetPixelPosition(int32_t& x, int32_t& y) const
{
  uint16_t width = 0;
  uint16_t height = 0;
  GetSize(width, height);
  const Matrix4& local = GetLocalMatrix();
  x = Truncate(m_ScreenWidth / 2.0f + local.m[3][0]);
  y = Truncate(-(static_cast<float>(height) + local.m[3][1] - m_ScreenHeight / 2.0f));
}

void C2dObject::PositionFromWorld(float& x, float& y, float height) const
{
  const Matrix4& world = GetWorldMatrix();
  x = m_ScreenWidth / 2.0f + world.m[3][0];
  y = -(world.m[3][1] - m_ScreenHeight / 2.0f + height);
}

void C2dObject::GetPosition(float& x, float& y) const
{
  uint16_t width = 0;
  uint16_t height = 0;
  GetSize(width, height);
  // The fallback needs both sides to be 0; a size of 0 by 8 still uses 8.
  const float usedHeight = width == 0 && height == 0 ? static_cast<float>(m_FallbackHeight) : height;
  PositionFromWorld(x, y, usedHeight);
}

void C2dObject::GetPositionForSize(float& x, float& y, uint32_t packedSize) const
{
  PositionFromWorld(x, y, static_cast<int16_t>(packedSize >> 16));
}

void C2dObject::SetFallbackSize(int16_t width, int16_t height)
{
  m_FallbackWidth = width;
  m_FallbackHeight = height;
}

bool C2dObject::SetTextureName(const CString& name)
{
  m_TextureName = name;
  return true;
}

float C2dObject::PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ,
                              SPickRecord* record, bool probe)
{
  const Matrix4& world = GetWorldMatrix();
  const int32_t left = CutTo16(world.m[3][0]);
  const int32_t top = CutTo16(-world.m[3][1]);
  // The sums are made in 32 bits, so they cannot wrap near the 16-bit limit. A fallback width of
  // 10 accepts x from left to left + 10.
  const bool hit = x >= left && x <= left + m_FallbackWidth && y >= top && y <= top + m_FallbackHeight;
  return hit ? 1.0f : 0.0f;
}

float C2dVisibleObject::PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ,
                                     SPickRecord* record, bool probe)
{
  const C2dObjectType* type = GetSpriteType();
  if (type == nullptr)
    return 0.0f;
  float positionX = 0.0f;
  float positionY = 0.0f;
  GetPosition(positionX, positionY);
  const int16_t left = CutTo16(positionX);
  const int16_t top = CutTo16(positionY);
  const uint16_t pointX = static_cast<uint16_t>(CutTo16(x));
  const uint16_t pointY = static_cast<uint16_t>(CutTo16(y));
  if (!type->IsInside(pointX, pointY, left, top, GetScale()))
    return 0.0f;
  // The offset is taken from the already truncated corner: a position of 100.9 gives left 100, and
  // x = 105.7 then gives offset 5.
  const int16_t offsetX = CutTo16(x - left);
  const int16_t offsetY = CutTo16(y - top);
  const bool transparent = type->GetTransparencyCheck()
                               ? type->IsTransparent(offsetX, offsetY, GetState(), GetScale())
                               : type->IsTransparent(offsetX, offsetY, GetState());
  return transparent ? 0.0f : 1.0f;
}

void C2dVisibleObject::GetSize(uint16_t& width, uint16_t& height) const
{
  const C2dObjectType* type = GetSpriteType();
  if (type == nullptr)
  {
    C2dObject::GetSize(width, height);
    return;
  }
  uint32_t typeWidth = 0;
  uint32_t typeHeight = 0;
  type->GetSize(typeWidth, typeHeight);
  width = static_cast<uint16_t>(typeWidth);
  height = static_cast<uint16_t>(typeHeight);
}
