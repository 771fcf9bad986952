// C3dButton: the button of a "3dButtonType", drawn by a mesh object in a 3D scene and picked there. Its look
// follows its state (looks 1 to 4 for up, down, over and disabled); resting on it shows the tooltip text,
// and after two seconds the delayed one, in the tooltip box its owner gives it.
#pragma once

#include "gui/button.h"

#include <cstdint>
#include <memory>

class C3dObject;
class CClock;
class CFont;
class CGraphics;
class CScene;
class CTextBox;

class C3dButton : public CButton
{
public:
  struct SArgs
  {
    CString mesh;
    CString texture;
    CString font;
    // Already in the player's language.
    CString caption;
    CString tooltipKey;
    CString tooltipText;
    CString delayedTooltipText;
    uint32_t position = 0;
    float position3d[3] = {0.0f, 0.0f, 0.0f};
  };

  // The mesh object of the type name goes into the scene at the 3D position, shown; a caption is drawn on it in
  // its font, else a texture is put on it. A name the graphics object has no object type of leaves the button
  // without object: it draws and catches nothing.
  C3dButton(CGuiType* type, CGraphics* graphics, CGui* gui, CScene* scene, const SArgs& args);
  // The object goes out of the pick and the scene.
  ~C3dButton() override;

  // The look of the state, set when it changes; resting over it, the tooltip texts by their times.
  void RefreshLook(CMouse* input) override;
  void SetDepth(float) override {}
  // Out of the pick and hidden; the manager deletes the button at its next update.
  void Destroy() override;
  void Show() override;
  void Hide() override;
  uint32_t GetPosition() const override { return m_Position; }
  // (x, y, 0) as the 3D position.
  void SetPosition(uint32_t packed) override;
  void Set3dPosition(float x, float y, float z);
  uint32_t GetDrawnPosition() const override { return 0; }

  CFont* GetFont() const { return m_Font; }
  C3dObject* GetObject() const { return m_Object; }
  // The box the tooltip texts are shown in; the button does not own it.
  void SetTooltipBox(CTextBox* box) { m_TooltipBox = box; }
  CTextBox* GetTooltipBox() const { return m_TooltipBox; }
  bool HasTooltip() const { return m_HasTooltip; }
  const CString& GetCaption() const { return m_Caption; }
  int32_t GetLook() const { return m_Look; }
  void Get3dPosition(float& x, float& y, float& z) const;

private:
  void ShowTooltip(const CString& text);
  void RemoveObject();

  CGraphics* m_Graphics;
  CScene* m_Scene;
  C3dObject* m_Object = nullptr;
  CFont* m_Font = nullptr;
  std::unique_ptr<CClock> m_Timer;
  CTextBox* m_TooltipBox = nullptr;
  CString m_TooltipKey;
  CString m_TooltipText;
  CString m_DelayedTooltipText;
  CString m_Caption;
  bool m_HasTooltip;
  uint32_t m_Position;
  float m_Position3d[3];
  int32_t m_Look = 0;
};
