// CAnimatedMapText: a text over the map that rises, grows and fades out over its course (or, fixed, stands at
// its type's position with the type's scale), always turned to the camera, drawn with the font
// "AnimatedMapText". Its owner advances its time and removes it when it has finished.
#pragma once

#include "gfx/textblock.h"
#include "scene/3dobject.h"
#include "scene/lostdevice.h"

#include <cstdint>

class CAnimatedMapTextType;
class CFont;
class CGraphics;

class CAnimatedMapText : public C3dVisibleObject, public CLostDeviceInterface
{
public:
  // time = start progress / (speed × maximum); the font found by name. The owner list is kept for the owner.
  CAnimatedMapText(CGraphics* graphics, void* ownerList, const CTextBlock& block, const CAnimatedMapTextType* type,
                   float startProgress, float maximum, bool fixed);
  ~CAnimatedMapText() override;

  // progress = speed × maximum × t; beyond the maximum it stays there and the text has finished.
  void SetTime(float time) override;
  void AddTime(float seconds) override { SetTime(m_Time + seconds); }
  float GetTime() const override { return m_Time; }
  float GetProgress() const { return m_Progress; }
  bool IsFinished() const { return m_Finished; }
  // 1.0, falling linearly to 0 over the last quarter of the course (fixed texts stay at 1.0).
  float GetOpacity() const;
  // Fixed: the type's scale; else maximum − maximum × 0.5 × opacity.
  float GetTextScale() const;
  // The text in the block's colour at its place, the camera's axes, depth test and writes off for it.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  void* GetOwnerList() const { return m_OwnerList; }

private:
  CGraphics* m_Graphics;
  void* m_OwnerList;
  CFont* m_Font = nullptr;
  CTextBlock m_Block;
  float m_Time = 0.0f;
  float m_Progress = 0.0f;
  float m_Speed = 0.0f;
  float m_Maximum = 0.0f;
  bool m_Finished = false;
  const CAnimatedMapTextType* m_Type;
  bool m_Fixed;
};
