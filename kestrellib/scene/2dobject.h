// C2dObject: a graphical object drawn flat on the screen, placed by the pixel position of its top-left corner
// (y down) while its matrices live in the 2D pass's space: origin at the screen centre, y up, the translation
// naming the lower-left corner at depth -1. C2dVisibleObject takes its size and hit test from a 2D type.
#pragma once

#include "scene/graphicalobject.h"

#include <cstdint>

class C2dObjectType;

class C2dObject : public CGraphicalObject
{
public:
  // The screen's width in the low half, its height in the high half.
  explicit C2dObject(uint32_t packedScreenSize);

  // (W/2 + local x, −(height + local y − H/2)), truncated; W × H is the screen, height that of GetSize.
  void GetPixelPosition(int32_t& x, int32_t& y) const override;
  // As SetPosition, on the world matrix.
  void SetWorldPixelPosition(int32_t x, int32_t y) override;
  // The plain hit test: 1.0 when (x, y) lies on the fallback-size rectangle at the world position (edges
  // included), else 0.0.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  void SetAngle(float angle) override { m_Angle = angle; }
  // Stored only: no matrix changes.
  void SetScale(float scale) override { m_Scale = scale; }
  float GetScale() const override { return m_Scale; }
  bool SetTextureName(const CString& name) override;
  const CString& GetTextureName() const override { return m_TextureName; }
  // local := identity moved to (x − W/2, H/2 − height − y, −1).
  void SetPosition(int32_t x, int32_t y) override;
  // local := local × translation(dx, dy, 0): a positive dy moves the object up the screen. The pixel position
  // stays.
  void MovePosition(int32_t dx, int32_t dy) override;
  // The top-left pixel position from the world matrix (so parents count), with the fallback size when
  // GetSize answers 0 by 0.
  void GetPosition(float& x, float& y) const override;
  bool IsActive() const override { return m_Active; }
  void SetActive(bool active) { m_Active = active; }
  // Whether the 2D passes descend into the children.
  virtual bool AreChildrenVisible() const { return true; }
  // Always a pick candidate while no blocking GUI window is up.
  bool IsAlwaysPicked() const { return m_AlwaysPick; }
  void SetAlwaysPicked(bool always) { m_AlwaysPick = always; }
  // The exclusive flag of the GUI control that shows the object, kept with it.
  bool IsExclusive() const { return m_Exclusive; }
  void SetExclusive(bool exclusive) { m_Exclusive = exclusive; }

  // As GetPosition with the height of the packed size (high half, signed).
  void GetPositionForSize(float& x, float& y, uint32_t packedSize) const;
  // The size that stands in where GetSize answers 0 by 0, and the rectangle of the plain hit test.
  void SetFallbackSize(int16_t width, int16_t height);
  float GetAngle() const { return m_Angle; }
  float GetPixelX() const { return m_PixelX; }
  float GetPixelY() const { return m_PixelY; }
  uint16_t GetScreenWidth() const { return m_ScreenWidth; }
  uint16_t GetScreenHeight() const { return m_ScreenHeight; }

private:
  // The translation of a top-left pixel position.
  Vector3 Placement(int32_t x, int32_t y) const;
  void PositionFromWorld(float& x, float& y, float height) const;

  float m_Angle = 0.0f;
  float m_Scale = 1.0f;
  float m_PixelX = 0.0f;
  float m_PixelY = 0.0f;
  uint16_t m_ScreenWidth;
  uint16_t m_ScreenHeight;
  CString m_TextureName;
  bool m_Active = true;
  bool m_AlwaysPick = false;
  bool m_Exclusive = false;
  int16_t m_FallbackWidth = 0;
  int16_t m_FallbackHeight = 0;
};

class C2dVisibleObject : public C2dObject
{
public:
  using C2dObject::C2dObject;

  // 1.0 when (x, y) lies on the sprite type's picture at GetPosition with the scale and the pixel there is
  // not transparent in the object's state; else 0.0, also without a sprite type.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  void SetDepth(float depth) override { m_Depth = depth; }
  float GetDepth() const override { return m_Depth; }
  // The sprite type's size cut to 16 bits; 0 by 0 without a sprite type.
  void GetSize(uint16_t& width, uint16_t& height) const override;

  // The type the object's size and hit test come from, or null.
  virtual C2dObjectType* GetSpriteType() const = 0;

protected:
  const CString& GetSecondName() const { return m_SecondName; }
  void SetSecondName(const CString& name) { m_SecondName = name; }

private:
  float m_Depth = 0.0f;
  CString m_SecondName;
};
