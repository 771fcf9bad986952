// CIcon: the button of an "iconType", drawn by one sprite (2D) or one object (3D) that it makes from a type
// name. A 2D icon stands at its anchor of a reference area and shows its state through the sprite's
// button-state value (state + 1 picks the technique); the frame picks the picture apart from that.
#pragma once

#include "gfx/color.h"
#include "gui/button.h"

#include <cstdint>
#include <memory>

class C2dObject;
class CGraphicalObject;
class CGraphics;
class CPieChart;
class CScene;

class CIcon : public CButton
{
public:
  // A 2D icon's sprite goes under attachNode at the anchor (EOrientation) of a reference area of refWidth by
  // refHeight whose corner is (x, y) in screen pixels; a 3D icon's object goes into sceneNode at (x, y, z),
  // and under attachNode when one is given. A type name the graphics object lacks leaves the icon without
  // sprite: it draws and catches nothing.
  CIcon(CGuiType* type, CGraphics* graphics, CGui* gui, const CString& spriteName, CGraphicalObject* attachNode,
        CScene* sceneNode, float x, float y, float z, bool is2d, float scale, int32_t anchor, int32_t refWidth,
        int32_t refHeight, float rotation);
  // The sprite goes back to the graphics object.
  ~CIcon() override;

  // The sprite shows state + 1.
  void SetState(int32_t state) override;
  void SetTranslation(float x, float y, float z) override;
  void SetPosition(uint32_t packed) override;
  // The new object takes the old sprite's place among its siblings; null does nothing.
  void ReplaceSprite(CGraphicalObject* object);
  // False, and the old sprite stays, when the graphics object has no type of that name.
  bool SetSpriteType(const CString& name) override;
  C2dObject* GetSprite() const override;
  uint32_t GetSpriteSize() const override;
  void SetScale(float scale) override;
  // The tint step first.
  void PollState(CMouse* input) override;
  void RefreshLook(CMouse*) override {}

  // The tint step first.
  void Update(CMouse* input) override;
  // Out of its parent and hidden; the manager deletes the icon at its next update.
  void Destroy() override;
  // Nothing while show-blocked.
  void Show() override;
  void Hide() override;
  uint32_t GetPosition() const override { return m_PackedPosition; }
  void SetFrame(int32_t frame) override;
  int32_t GetFrame() const override;
  // The sprite's top-left corner in screen pixels.
  uint32_t GetDrawnPosition() const override;
  void SetParentObject(C2dObject* parent) override;
  using CGuiObject::SetHighlight;
  // Tinted from then on; white while the mouse is over the icon.
  void SetHighlight(const CColor& colour);
  bool IsButton() const override { return true; }
  // The layers of the drawn object; -1 without one.
  int32_t GetLayer() const override;
  // A 2D icon's sprite carries the flag too, a new sprite included.
  void SetExclusive(bool exclusive) override;
  void ClearExclusive() override { SetExclusive(false); }

  // Back under the attach node (the 2D root without one).
  void ReattachSpriteToNode();
  // The sprite becomes the attach node's first child.
  void BringSpriteToFront();
  void GetSpritePosition(float& x, float& y) const;
  CGraphicalObject* GetDrawnObject() const { return m_Sprite; }
  void Scale(float factor) { SetScale(m_Scale * factor); }
  void SetForceUntinted(bool force) { m_ForceUntinted = force; }
  bool IsForceUntinted() const { return m_ForceUntinted; }
  bool IsTintedNow() const { return m_TintedNow; }
  void SetShowBlocked(bool blocked) { m_ShowBlocked = blocked; }
  // The chart the icon shows for a sprite type that is a pie chart; until charts are drawn every icon has one,
  // made on first use, and it draws nothing.
  CPieChart* GetPieChart();

private:
  void RemoveSprite();
  // Registration, look, scale and rotation of a new 2D sprite.
  void AdoptSprite();
  void ApplyTransform();
  void TintStep();

  CGraphicalObject* m_Sprite = nullptr;
  CGraphicalObject* m_AttachNode;
  CGraphics* m_Graphics;
  CScene* m_SceneNode;
  float m_Position[3];
  int16_t m_ScreenX = 0;
  int16_t m_ScreenY = 0;
  uint32_t m_PackedPosition = 0;
  bool m_Is2d;
  float m_Scale;
  int32_t m_Anchor;
  int32_t m_RefWidth;
  int32_t m_RefHeight;
  bool m_TintEnabled = false;
  CColor m_Tint{1.0f, 1.0f, 1.0f, 1.0f};
  bool m_TintedNow = false;
  bool m_ForceUntinted = false;
  bool m_ShowBlocked = false;
  float m_Rotation;
  std::unique_ptr<CPieChart> m_PieChart;
};
