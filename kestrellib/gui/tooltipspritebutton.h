// CTooltipSpriteButton: the button of a "guiButtonType" drawn by one plain sprite: window backgrounds, scroll bar
// sliders. Besides the button's states it has 4 (pressed on it and held) and 5 (the left button was already down when
// the mouse came over it); while held it sends OnClick() in every frame the mouse moves.
#pragma once

#include "gui/button.h"

#include <cstdint>
#include <memory>

class C2dObject;
class CClock;
class CGraphics;
class CTextBox;

enum ETooltipButtonState : int32_t
{
  TOOLTIP_BUTTON_STATE_PRESSED = 4,
  TOOLTIP_BUTTON_STATE_HELD_FROM_ELSEWHERE = 5,
};

class CTooltipSpriteButton : public CButton
{
public:
  // The sprite goes under parent at the packed position (x low, y high 16 bits), registered for the 2D pick. Built
  // hidden. A tooltip key other than "NOTOOLTIP" or empty names the text box type of the hidden tooltip box,
  // which the manager makes and owns.
  CTooltipSpriteButton(C2dObject* parent, CGuiType* type, CGraphics* graphics, CGui* gui, const CString& spriteName,
                       const CString& tooltipKey, uint32_t position);
  ~CTooltipSpriteButton() override;

  void HandleEvent(CInputEvent& event, CMouse* input) override;
  void Update(CMouse* input) override;
  void PollState(CMouse* input) override;
  void RefreshLook(CMouse* input) override;

  bool IsWindow() const override { return m_ExtraFlag; }
  void Destroy() override;
  void Show() override;
  void Hide() override;
  uint32_t GetPosition() const override { return m_Position; }
  void SetFrame(int32_t) override {}
  int32_t GetFrame() const override { return -1; }
  uint32_t GetDrawnPosition() const override;
  void SetParentObject(C2dObject* parent) override;
  // Last child of the parent (the 2D root without one).
  void RaiseSprite() override;
  // First child of its parent.
  void LowerSprite() override;
  C2dObject* GetSprite() const override { return m_Sprite; }
  uint32_t GetSpriteSize() const override;
  // A new sprite of that type at the same place; false when the graphics object has no such type.
  bool SetSpriteType(const CString& name) override;
  void SetPosition(uint32_t packed) override;

  // The owner's value (a window hands itself); IsWindow answers true from then on.
  void SetExtra(intptr_t value)
  {
    m_ExtraFlag = true;
    m_ExtraValue = value;
  }
  intptr_t GetExtra() const { return m_ExtraValue; }
  int32_t GetReservedValue() const { return m_Reserved[0]; }
  void MoveBy(int32_t dx, int32_t dy);
  const CString& GetTooltipKey() const { return m_TooltipKey; }
  CTextBox* GetTooltipBox() const { return m_TooltipBox; }

protected:
  CClock* GetHoverTimer() const { return m_Timer.get(); }

private:
  void Notify0(void (CButtonObserver::*notification)());
  void RemoveSprite();
  void MakeSprite(const CString& name);

  C2dObject* m_Sprite = nullptr;
  CGraphics* m_Graphics;
  uint32_t m_Position;
  int32_t m_Reserved[2] = {};
  int32_t m_HoverX = 0;
  int32_t m_HoverY = 0;
  std::unique_ptr<CClock> m_Timer;
  // The text box type the tooltip box is made from.
  CString m_TooltipKey;
  CTextBox* m_TooltipBox = nullptr;
  bool m_ExtraFlag = false;
  intptr_t m_ExtraValue = 0;
  C2dObject* m_Parent;
  int32_t m_MouseSignature = 0;
};
