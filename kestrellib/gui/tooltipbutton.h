// CTooltipButton: the first further button a "guiButtonType" builds. One sprite, like the sprite button it
// derives from, with a tooltip that shows its text once the mouse has rested on it for half a second; it polls
// its state (0 up, 2 over, 3 disabled, 4 held) instead of taking events, and answers IsWindow as its owner says.
#pragma once

#include "gui/tooltipspritebutton.h"

#include <cstdint>

class CTooltipButton : public CTooltipSpriteButton
{
public:
  // A tooltip key other than "NOTOOLTIP" or empty names the text box type of the hidden tooltip box, which
  // shows the tooltip text 30 right and 10 below the button.
  CTooltipButton(CGraphics* graphics, CGui* gui, CGuiType* type, const CString& spriteName, uint32_t position,
                 const CString& tooltipKey, const CString& tooltipText, const CString& delayedTooltipText,
                 C2dObject* parent);

  bool IsWindow() const override { return m_WindowFlag; }
  void SetWindowFlag(bool flag) { m_WindowFlag = flag; }
  // Over it: 2 (a release after a press tells OnReservedA), 4 while the press is held; off it with nothing
  // held: 0, told as OnRelease. Held, OnReservedA once more; then the look.
  void PollState(CMouse* input) override;
  // Up, down and held: frame 1, no tooltip; over: frame 1, the tooltip shown between 0.5 and 2 seconds of rest
  // and kept while the state lasts; disabled: frame 4.
  void RefreshLook(CMouse* input) override;
  // The tooltip text shown; the next look hides it unless the mouse rests on the button.
  void Show() override;
  void SetPosition(uint32_t packed) override;
  void SetSize(int32_t width, int32_t height);

  CString GetTooltipText() const override { return m_TooltipText; }
  const CString& GetDelayedTooltipText() const { return m_DelayedTooltipText; }
  uint32_t GetSize() const { return m_Size; }
  CPoint<int32_t> GetLastPointer() const { return m_LastPointer; }

private:
  CString m_TooltipText;
  CString m_DelayedTooltipText;
  uint32_t m_Size = 0;
  CPoint<int32_t> m_LastPointer;
  bool m_WindowFlag = false;
  bool m_TooltipShown = false;
};
