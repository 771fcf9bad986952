// CSprite: the on-screen instance of a sprite type (GUI buttons, icons and every textured 2D picture). The
// type holds texture, effect and quad and draws; the sprite keeps its own angle, draw factor, crop corners,
// time, frame, button state and colour and pushes them into the type right before the type draws it. A shown
// sprite holds one reference on its type's texture.
#pragma once

#include "core/string.h"
#include "scene/2dobject.h"

#include <cstdint>

class CSpriteType;

// The effect technique of a button state: 2 "down", 3 "over", 4 "disable", 5 "pushed", others "up".
const char* GetStateTechnique(int32_t state);

class CSprite : public C2dVisibleObject
{
public:
  // The screen's size packed as 2D objects take it; the type is not owned. Drawn with technique "up".
  CSprite(uint32_t packedScreenSize, CSpriteType* type);

  const CString& GetClickSound() const override;
  void SetDrawFactor(float factor) override { m_DrawFactor = factor; }
  void SetTransparencyCheck(bool check) override;
  // Always transparent from then on, for every sprite of the type.
  void SetAlwaysTransparent();
  // The technique of the button state: 0 and 1 "up", 2 "down", 3 "over", 4 "disable", 5 "pushed", others "up".
  void UpdateTechnique() override;
  // The type draws the frame with the world matrix, its fourth diagonal element the sprite's scale.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // A hidden sprite takes a reference on the type's texture and is placed again (its height comes with the
  // texture).
  void Show() override;
  // A shown sprite gives its reference back.
  void Hide() override;
  void SetTime(float time) override { m_Time = time; }
  float GetTime() const override { return m_Time; }
  void SetFrame(uint16_t frame) override { m_Frame = frame; }
  uint16_t GetFrame() const override { return m_Frame; }
  // One frame of the type's texture times the scale, truncated; the size given to SetSize instead, when one was.
  void GetSize(uint16_t& width, uint16_t& height) const override;
  // The size GetSize answers from now on (a window widened past its background's picture); 0 by 0 gives the
  // type's back. The picture is still drawn at the type's size.
  void SetSize(uint32_t packedSize) override { m_Size = packedSize; }
  // Picked over the size SetSize gave, the picture's pixels spread across it for the transparency test, as a
  // scroll bar's track takes presses along the whole bar; off, the picture's own rectangle is picked.
  void SetPickedOverSize(bool picked) { m_PickedOverSize = picked; }
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  // Stored and written into the type at once.
  void SetCropStart(uint16_t x, uint16_t y) override;
  void SetCropEnd(uint16_t x, uint16_t y) override;
  // Pushes the angle (the type's rotation) and the crop corners into the type.
  void Update() override;
  void RefreshType() override;
  C2dObjectType* GetSpriteType() const override;

  CSpriteType* GetType2d() const { return m_SpriteType; }
  float GetDrawFactor() const { return m_DrawFactor; }
  void SetAnimationName(const CString& name) { m_AnimationName = name; }
  const CString& GetAnimationName() const { return m_AnimationName; }

private:
  CSpriteType* m_SpriteType;
  float m_Time = 0.0f;
  uint16_t m_Frame = 0;
  CString m_AnimationName = "animated";
  uint16_t m_CropStartX = 0;
  uint16_t m_CropStartY = 0;
  uint16_t m_CropEndX = 0;
  uint16_t m_CropEndY = 0;
  float m_DrawFactor = 1.0f;
  uint32_t m_Size = 0;
  bool m_PickedOverSize = false;
};
