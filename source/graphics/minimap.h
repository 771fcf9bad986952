// CTorMinimap: the in-game screen's picture of the whole world map ("minimap_pic"), with a rectangle around the part
// the camera looks at; a left click on the picture moves the camera there. The picture's y axis points up.
#pragma once

#include "gui/icon.h"

#include <cstdint>

class CCanvas;
class CIconType;
class CGuiObject;
class CMapCamera;

class CTorMinimap : public CIcon
{
public:
  // The picture from the icon type; the rectangle's canvas under the 2D root, shown. The map's size from the map
  // model at construction.
  CTorMinimap(CIconType* type, CGraphics* graphics, CGui* gui, int32_t value, CMapCamera* camera);
  ~CTorMinimap() override;

  // A left press not handled yet, inside the picture past its left column and top row.
  void HandleEvent(CInputEvent& event, CMouse* input) override;
  // The rectangle redrawn when the camera or the picture moved.
  void Update(CMouse* input) override;
  // With the extra object (the frame around the picture).
  void Show() override;
  void Hide() override;

  void SetExtraObject(CGuiObject* extra) { m_Extra = extra; }
  int32_t GetValue() const { return m_Value; }
  const CCanvas* GetCanvas() const { return m_Canvas; }

private:
  CGraphics* m_Graphics;
  int32_t m_Value;
  CMapCamera* m_Camera;
  // At the last drawing of the rectangle; the position is outside every screen until the first.
  float m_LastX = 0.0f;
  float m_LastY = 0.0f;
  float m_LastHeight = 0.0f;
  uint32_t m_LastPosition = 0xFFFFFFFFu;
  int32_t m_MapWidth = 0;
  int32_t m_MapHeight = 0;
  CCanvas* m_Canvas = nullptr;
  CGuiObject* m_Extra = nullptr;
};
