/*
 * Polls mouse and hover flags, turns them into a button state, tells observers, and lets
 * RefreshLook set the sprite frame and time the tooltip. PollState must set the state before it
 * calls RefreshLook, which reads it back. The hover timer and m_TooltipShown carry the tooltip's
 * progress from one poll to the next.
 */
#include "gui/tooltipbutton.h"

#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "scene/2dobject.h"
#include "system/clock.h"
#include "system/mouse.h"

namespace
{
bool AnyHeld(CMouse* input)
{
  return input != nullptr && (input->IsLeftDown() || input->IsRightDown() || input->IsMiddleDown());
}
} // namespace

CTooltipButton::CTooltipButton(CGraphics* graphics, CGui* gui, CGuiType* type, const CString& spriteName,
                               uint32_t position, const CString& tooltipKey, const CString& tooltipText,
                               const CString& delayedTooltipText, C2dObject* parent)
    : CTooltipSpriteButton(parent, type, graphics, gui, spriteName, tooltipKey, position), m_TooltipText(tooltipText),
      m_DelayedTooltipText(delayedTooltipText)
{
  // The base constructor is given only the tooltip key, so the text is put into the box here.
  if (CTextBox* box = GetTooltipBox())
    box->SetText(tooltipText);
}

void CTooltipButton::PollState(CMouse* input)
{
  const bool held = AnyHeld(input);
  const int32_t state = GetState();
  // When the button is held and the mouse moves off it, neither branch applies: the state stays as
  // it was until the release.
  if (IsMouseOver())
  {
    if (!held && (state == BUTTON_STATE_DOWN || state == TOOLTIP_BUTTON_STATE_PRESSED))
    {
      SetState(BUTTON_STATE_OVER);
      Notify([](CButtonObserver* observer) { observer->OnReservedA(); });
    }
    else if (held)
      SetState(TOOLTIP_BUTTON_STATE_PRESSED);
    else
      SetState(BUTTON_STATE_OVER);
  }
  else if (!held)
  {
    SetState(BUTTON_STATE_UP);
    Notify([](CButtonObserver* observer) { observer->OnRelease(); });
  }
  // Runs on each poll while the state is pressed, so observers hear it repeatedly. After a release
  // the state is already over, so that poll tells them just once.
  if (GetState() == TOOLTIP_BUTTON_STATE_PRESSED)
    Notify([](CButtonObserver* observer) { observer->OnReservedA(); });
  RefreshLook(input);
}

void CTooltipButton::RefreshLook(CMouse* input)
{
  C2dObject* sprite = GetSprite();
  CTextBox* box = GetTooltipBox();
  CClock* timer = GetHoverTimer();
  const int32_t state = GetState();
  if (state == BUTTON_STATE_OVER)
  {
    if (input != nullptr)
      m_LastPointer = input->GetPosition();
    if (sprite != nullptr)
      sprite->SetState(1);
    if (timer == nullptr)
      return;
    if (timer->GetTime() == 0.0)
      timer->Start();
    const double elapsed = timer->GetTime();
    // The flag limits Show() to once per rest; after 2 seconds the box is simply left showing.
    if (box != nullptr && elapsed > 0.5 && elapsed < 2.0 && !m_TooltipShown)
    {
      box->Show();
      m_TooltipShown = true;
    }
    return;
  }
  if (sprite != nullptr)
    sprite->SetState(state == BUTTON_STATE_DISABLED ? 4 : 1);
  if (box != nullptr && state != BUTTON_STATE_DISABLED)
    box->Hide();
  // Any state but over ends the rest, so coming back waits the full half second again.
  m_TooltipShown = false;
  if (timer != nullptr)
    timer->Reset();
}

void CTooltipButton::Show()
{
  CTooltipSpriteButton::Show();
  if (CTextBox* box = GetTooltipBox())
    box->Show();
}

void CTooltipButton::SetPosition(uint32_t packed)
{
  CTooltipSpriteButton::SetPosition(packed);
  // The box is not moved by RefreshLook, so it has to follow the button here.
  if (CTextBox* box = GetTooltipBox())
    box->SetPosition(PackPosition(PackedX(packed) + 30, PackedY(packed) + 10));
}

void CTooltipButton::SetSize(int32_t width, int32_t height)
{
  m_Size = PackPosition(width, height);
  if (C2dObject* sprite = GetSprite())
    sprite->SetSize(m_Size);
}
