/*
 * Places, picks and draws one sprite over a sprite type that other sprites may share. Since the
 * type holds a single rotation, crop, colour and draw factor, Render writes this sprite's values
 * into it immediately before drawing. Show and Hide pair the type's AddRef and Release, and the
 * type's texture size feeds GetSize and picking.
 */
#include "scene/sprite.h"

#include "scene/spritetype.h"

#include <algorithm>
#include <cmath>

const char* GetStateTechnique(int32_t state)
{
  switch (state)
  {
  case 2:
    return "down";
  case 3:
    return "over";
  case 4:
    return "disable";
  case 5:
    return "pushed";
  default:
    return "up";
  }
}

namespace
{
// The negated test sends NaN to 0 along with negatives, and the upper bound keeps the cast
// defined: 12.9 gives 12, 70000 gives 65535.
uint16_t Truncated16(float value)
{
  if (!(value > 0.0f))
    return 0;
  return value >= 65535.0f ? 65535 : static_cast<uint16_t>(value);
}
} // namespace

CSprite::CSprite(uint32_t packedScreenSize, CSpriteType* type) : C2dVisibleObject(packedScreenSize), m_SpriteType(type)
{
  // A line chart is a sprite without a type.
  SetEffect(type != nullptr ? type->GetEffect() : nullptr);
  StoreType(type);
  SetTechnique("up");
}

const CString& CSprite::GetClickSound() const { return m_SpriteType->GetClickSound(); }

void CSprite::SetTransparencyCheck(bool check) { m_SpriteType->SetTransparencyCheck(check); }

void CSprite::SetAlwaysTransparent() { m_SpriteType->SetAlwaysTransparent(); }

void CSprite::UpdateTechnique() { SetTechnique(GetStateTechnique(GetState())); }

void CSprite::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
                     int32_t reserved)
{
  PrepareRender();
  m_SpriteType->SetRotation(GetAngle());
  m_SpriteType->SetDrawFactor(m_DrawFactor);
  m_SpriteType->SetColor(GetColor());
  // The collect pass updates every sprite before any draws: sprites of one type would share the last one's crop.
  m_SpriteType->SetCropStart(m_CropStartX, m_CropStartY);
  m_SpriteType->SetCropEnd(m_CropEndX, m_CropEndY);
  // The scale travels in the element [3][3] of a copy, so the caller's matrix stays unchanged. The
  // type reads it there and sets it back to 1 before projecting.
  Matrix4 scaled = *world;
  scaled.m[3][3] = GetScale();
  m_SpriteType->Render(scaled, frame, nullptr, -1);
  m_SpriteType->SetDrawFactor(1.0f);
}

void CSprite::Show()
{
  // Visibility is tested before the base call changes it, so showing a sprite twice takes one
  // reference, matching the one Hide returns.
  if (!IsVisible())
  {
    m_SpriteType->AddRef();
    SetPosition(static_cast<int32_t>(GetPixelX()), static_cast<int32_t>(GetPixelY()));
  }
  C2dVisibleObject::Show();
}

void CSprite::Hide()
{
  if (IsVisible())
    m_SpriteType->Release();
  C2dVisibleObject::Hide();
}

// The packed size holds the width in the low word and the height in the high one. Without it, a
// 256 by 64 texture of 4 frames at scale 0.5 gives 32 by 32.
void CSprite::GetSize(uint16_t& width, uint16_t& height) const
{
  if (m_Size != 0)
  {
    width = static_cast<uint16_t>(m_Size & 0xFFFF);
    height = static_cast<uint16_t>(m_Size >> 16);
    return;
  }
  uint32_t textureWidth = 0;
  uint32_t textureHeight = 0;
  m_SpriteType->GetSize(textureWidth, textureHeight);
  width = Truncated16(static_cast<float>(textureWidth) * GetScale() / static_cast<float>(m_SpriteType->GetFrameCount()));
  height = Truncated16(static_cast<float>(textureHeight) * GetScale());
}

// Answers 1.0 for a hit and 0.0 for a miss on the stretched size; the left and top edges belong to
// the sprite, the right and bottom do not.
float CSprite::PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ,
                            SPickRecord* record, bool probe)
{
  if (!m_PickedOverSize || m_Size == 0 || m_SpriteType == nullptr)
    return C2dVisibleObject::PickDistance(x, y, view, dirX, dirY, dirZ, record, probe);
  uint16_t width = 0;
  uint16_t height = 0;
  GetSize(width, height);
  float left = 0.0f;
  float top = 0.0f;
  GetPosition(left, top);
  left = std::trunc(left);
  top = std::trunc(top);
  // One half of a nonzero packed size can still be 0, and both are divisors below.
  if (width == 0 || height == 0 || x < left || x >= left + width || y < top || y >= top + height)
    return 0.0f;
  uint32_t textureWidth = 0;
  uint32_t textureHeight = 0;
  m_SpriteType->GetSize(textureWidth, textureHeight);
  const double frameWidth = static_cast<double>(textureWidth) / std::max<uint32_t>(m_SpriteType->GetFrameCount(), 1u);
  // Screen offsets are scaled to texels of one frame: 120 pixels into a 200 wide bar with a 50
  // texel frame is texel 30.
  const auto pictureX = static_cast<int16_t>(std::floor((x - left) * frameWidth / width));
  const auto pictureY = static_cast<int16_t>(std::floor((y - top) * static_cast<double>(textureHeight) / height));
  return m_SpriteType->IsTransparent(pictureX, pictureY, GetState()) ? 0.0f : 1.0f;
}

// Kept in the sprite as well, because another sprite of the type may overwrite the type's corners
// before this one draws.
void CSprite::SetCropStart(uint16_t x, uint16_t y)
{
  m_CropStartX = x;
  m_CropStartY = y;
  m_SpriteType->SetCropStart(x, y);
}

void CSprite::SetCropEnd(uint16_t x, uint16_t y)
{
  m_CropEndX = x;
  m_CropEndY = y;
  m_SpriteType->SetCropEnd(x, y);
}

void CSprite::Update()
{
  m_SpriteType->SetRotation(GetAngle());
  m_SpriteType->SetCropStart(m_CropStartX, m_CropStartY);
  m_SpriteType->SetCropEnd(m_CropEndX, m_CropEndY);
}

void CSprite::RefreshType() { m_SpriteType->Refresh(); }

C2dObjectType* CSprite::GetSpriteType() const { return m_SpriteType; }
