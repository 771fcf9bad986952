/*
 * Runs a button shown by one sprite: mouse input moves it between states, observers hear of
 * presses, clicks and releases, and RefreshLook turns the state into a sprite look. HandleEvent
 * works from single input events, while Update and PollState compare the state with the mouse
 * buttons held at the moment of the call. A press in HandleEvent stores the mouse signature that
 * Update later compares to find moves. MakeSprite places a sprite by the stored parent and
 * position, so the setters record those even while there is no sprite.
 */
#include "gui/tooltipspritebutton.h"

#include "gui/controlsprite.h"
#include "gui/gui.h"
#include "gui/inputevent.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"
#include "system/clock.h"
#include "system/mouse.h"
#include "system/systeminterface.h"

namespace
{
constexpr int32_t KIND_MOUSE = 0;

// Folds the position into one number, so a move can be found by comparing two integers: (10, 20)
// gives 100 + 30 = 130 and (11, 20) gives 133. Without a mouse it is 0, the same as at (0, 0).
int32_t MouseSignature(CMouse* input)
{
  if (input == nullptr)
    return 0;
  const CPoint<int32_t> mouse = input->GetPosition();
  return mouse.y * 5 + mouse.x * 3;
}

// A missing mouse counts as no button held, which the callers treat as a release.
bool LeftHeld(CMouse* input) { return input != nullptr && input->IsLeftDown(); }
bool AnyHeld(CMouse* input)
{
  return input != nullptr && (input->IsLeftDown() || input->IsRightDown() || input->IsMiddleDown());
}
} // namespace

CTooltipSpriteButton::CTooltipSpriteButton(C2dObject* parent, CGuiType* type, CGraphics* graphics, CGui* gui,
                                           const CString& spriteName, const CString& tooltipKey, uint32_t position)
    : CButton(type, gui), m_Graphics(graphics), m_Position(position), m_Timer(GetSystem()->CreateClock()),
      m_Parent(parent)
{
  // Has to follow the initializers, because MakeSprite reads the graphics object, the parent and
  // the position.
  MakeSprite(spriteName);
  if (tooltipKey.IsEmpty() || tooltipKey == "NOTOOLTIP")
    return;
  m_TooltipKey = tooltipKey;
  if (gui == nullptr)
    return;
  m_TooltipBox = gui->CreateTextBox(tooltipKey);
  if (m_TooltipBox == nullptr)
    return;
  m_TooltipBox->Hide();
  // The box sits beside the button's own position: a button at (100, 50) puts it at (130, 60).
  m_TooltipBox->SetPosition(PackPosition(PackedX(position) + 30, PackedY(position) + 10));
}

CTooltipSpriteButton::~CTooltipSpriteButton() { RemoveSprite(); }

void CTooltipSpriteButton::MakeSprite(const CString& name)
{
  if (m_Graphics == nullptr)
    return;
  // This overwrites m_Sprite, so a former sprite must go through RemoveSprite first, as in
  // SetSpriteType. A null result is kept, and the methods that call the sprite directly test for
  // it.
  m_Sprite = m_Graphics->CreateSprite(name, m_Parent, false, CString());
  if (m_Sprite == nullptr)
    return;
  m_Sprite->SetPosition(PackedX(m_Position), PackedY(m_Position));
  m_Graphics->Append2dCollisionObject(this, m_Sprite);
  m_Sprite->SetState(1);
  // The visible flag belongs to the button, so a new sprite has to be brought in line with it.
  if (!IsVisible())
    m_Sprite->Hide();
}

void CTooltipSpriteButton::RemoveSprite() { ReleaseSprite(m_Graphics, m_Sprite); }

void CTooltipSpriteButton::Notify0(void (CButtonObserver::*notification)())
{
  Notify([notification](CButtonObserver* observer) { (observer->*notification)(); });
}

// Judges by the state read at the start. With the mouse off the button only a running press
// matters; on it, the order is double click, right button, other presses and releases, then the
// rest, which includes the left release.
void CTooltipSpriteButton::HandleEvent(CInputEvent& event, CMouse* input)
{
  const int32_t state = GetState();
  if (!IsMouseOver())
  {
    if (state != TOOLTIP_BUTTON_STATE_PRESSED)
      return;
    if (!IsClickable())
    {
      SetState(BUTTON_STATE_UP);
      return;
    }
    if (!LeftHeld(input))
    {
      // Observers are told before the state changes, so GetState still answers pressed inside
      // OnRelease.
      Notify0(&CButtonObserver::OnRelease);
      SetState(BUTTON_STATE_UP);
    }
    event.handled = true;
    return;
  }
  if (event.isKey != KIND_MOUSE || !IsClickable())
    return;
  const int32_t action = event.action;
  const int32_t button = event.button;
  if (action == CInputEvent::ACTION_DOUBLE_CLICK)
  {
    Notify0(&CButtonObserver::OnDoubleClick);
    Notify([this](CButtonObserver* observer) { observer->OnDoubleClick(this); });
    OnClicked();
    event.handled = true;
    return;
  }
  if (action == CInputEvent::ACTION_BUTTON_DOWN && button == CInputEvent::BUTTON_RIGHT)
  {
    SetRightPressed(true);
    event.handled = true;
    return;
  }
  if (action == CInputEvent::ACTION_BUTTON_UP && button == CInputEvent::BUTTON_RIGHT)
  {
    // Only a right press that began here makes a right click; a release without one stays
    // unhandled.
    if (IsRightPressed())
    {
      SetRightPressed(false);
      Notify([this](CButtonObserver* observer) { observer->OnRightClick(this); });
      event.handled = true;
    }
    return;
  }
  // A left release takes the rule below: it is what completes a click.
  const bool leftRelease = action == CInputEvent::ACTION_BUTTON_UP && button == CInputEvent::BUTTON_LEFT;
  const bool pressOrRelease = action == CInputEvent::ACTION_BUTTON_DOWN || action == CInputEvent::ACTION_BUTTON_UP;
  if (pressOrRelease && !leftRelease && state != BUTTON_STATE_DISABLED)
  {
    if (state != TOOLTIP_BUTTON_STATE_PRESSED && button == CInputEvent::BUTTON_LEFT)
    {
      SetState(TOOLTIP_BUTTON_STATE_PRESSED);
      // Moves are counted from the press on.
      m_MouseSignature = MouseSignature(input);
      Notify0(&CButtonObserver::OnHeld);
    }
    event.handled = true;
    return;
  }
  // On a left release the event decides, whatever the mouse object still reports.
  const bool leftHeld = leftRelease ? false : LeftHeld(input);
  if (!leftHeld && (state == BUTTON_STATE_DOWN || state == TOOLTIP_BUTTON_STATE_PRESSED))
  {
    SetState(BUTTON_STATE_OVER);
    // A completed click, unlike a held button's move, names the button too: owners of several buttons (the setup
    // room's shortcut shields) tell them apart by it.
    NotifyClick();
  }
  // The state is read afresh, as an observer may have disabled the button during NotifyClick;
  // going by the earlier value would put it back to over.
  if (GetState() != BUTTON_STATE_DISABLED && !leftHeld &&
      !(input != nullptr && (input->IsRightDown() || input->IsMiddleDown())))
    SetState(BUTTON_STATE_OVER);
  event.handled = true;
}

void CTooltipSpriteButton::Update(CMouse* input)
{
  const int32_t signature = MouseSignature(input);
  const int32_t state = GetState();
  if (state != BUTTON_STATE_DISABLED)
  {
    // Off the button it goes up unless it is pressed and held (a dragged slider); pressed, it goes up when the left
    // button is no longer held. Hovering, it stays over.
    const bool pressed = state == TOOLTIP_BUTTON_STATE_PRESSED;
    if ((!IsMouseOver() && !(pressed && LeftHeld(input))) || (pressed && !LeftHeld(input)))
    {
      SetState(BUTTON_STATE_UP);
      // Leaving after a mere hover sends OnRelease too, because the old state was over; a button
      // already up sends nothing.
      if (state != BUTTON_STATE_UP)
        Notify0(&CButtonObserver::OnRelease);
    }
    else if (signature != m_MouseSignature && state == TOOLTIP_BUTTON_STATE_PRESSED)
      Notify0(&CButtonObserver::OnClick);
  }
  // The right press lasts while its mouse button is held off the sprite, and a sticky button keeps
  // it even after that.
  if (!IsMouseOver() && IsRightPressed() && !(input != nullptr && input->IsRightDown()) && !IsSticky())
    SetRightPressed(false);
  // Stored after the comparison above; stored sooner, no move would be seen.
  m_MouseSignature = signature;
  RefreshLook(input);
}

void CTooltipSpriteButton::PollState(CMouse* input)
{
  const bool leftHeld = LeftHeld(input);
  if (GetState() != TOOLTIP_BUTTON_STATE_PRESSED && !WasMouseOver() && IsMouseOver() && leftHeld)
  {
    SetState(TOOLTIP_BUTTON_STATE_HELD_FROM_ELSEWHERE);
    RefreshLook(input);
    return;
  }
  // Both ways out return early, so letting go here sends no OnClick, unlike the release of a press
  // that began on the button.
  if (GetState() == TOOLTIP_BUTTON_STATE_HELD_FROM_ELSEWHERE)
  {
    if (!leftHeld)
      SetState(BUTTON_STATE_OVER);
    RefreshLook(input);
    return;
  }
  if (IsMouseOver())
  {
    if (!leftHeld && (GetState() == BUTTON_STATE_DOWN || GetState() == TOOLTIP_BUTTON_STATE_PRESSED))
    {
      SetState(BUTTON_STATE_OVER);
      Notify0(&CButtonObserver::OnClick);
    }
    if (WasMouseOver() && leftHeld)
      SetState(TOOLTIP_BUTTON_STATE_PRESSED);
    if (!AnyHeld(input))
      SetState(BUTTON_STATE_OVER);
  }
  else if (GetState() == BUTTON_STATE_DOWN)
    SetState(BUTTON_STATE_UP);
  if (!leftHeld)
    SetState(BUTTON_STATE_UP);
  // Sent on each poll while pressed, moved or not, where Update asks for a changed mouse
  // signature.
  if (GetState() == TOOLTIP_BUTTON_STATE_PRESSED)
    Notify0(&CButtonObserver::OnClick);
  RefreshLook(input);
}

// Maps the state to the sprite's look: up gives 1, down or pressed 2, over 3, disabled 4. A left
// button held from elsewhere changes neither look nor timer.
void CTooltipSpriteButton::RefreshLook(CMouse* input)
{
  const int32_t state = GetState();
  if (state == TOOLTIP_BUTTON_STATE_HELD_FROM_ELSEWHERE)
    return;
  if (state == BUTTON_STATE_OVER)
  {
    if (input == nullptr)
      return;
    const CPoint<int32_t> mouse = input->GetPosition();
    m_HoverX = mouse.x;
    m_HoverY = mouse.y;
    if (m_Sprite != nullptr)
      m_Sprite->SetState(3);
    // This runs again on each refresh during a hover, so the timer is started only while it reads
    // zero.
    if (m_Timer != nullptr && m_Timer->GetTime() == 0.0)
      m_Timer->Start();
    return;
  }
  int16_t look = 1;
  if (state == BUTTON_STATE_DOWN || state == TOOLTIP_BUTTON_STATE_PRESSED)
    look = 2;
  else if (state == BUTTON_STATE_DISABLED)
    look = 4;
  if (m_Sprite != nullptr)
    m_Sprite->SetState(look);
  if (m_Timer != nullptr)
    m_Timer->Reset();
}

// Detaches and hides the sprite but leaves its release to the destructor. The base class goes
// last, once sprite and box are dealt with.
void CTooltipSpriteButton::Destroy()
{
  if (m_Sprite != nullptr)
  {
    m_Sprite->Detach();
    m_Sprite->Hide();
  }
  if (m_TooltipBox != nullptr)
  {
    m_TooltipBox->Hide();
    m_TooltipBox->Destroy();
  }
  CGuiObject::Destroy();
}

// The tooltip box is left alone here, whereas Hide puts away both.
void CTooltipSpriteButton::Show()
{
  SetVisible(true);
  if (m_Sprite != nullptr)
    m_Sprite->Show();
}

void CTooltipSpriteButton::Hide()
{
  SetVisible(false);
  if (m_Sprite != nullptr)
    m_Sprite->Hide();
  if (m_TooltipBox != nullptr)
    m_TooltipBox->Hide();
}

uint32_t CTooltipSpriteButton::GetDrawnPosition() const { return PackSpritePosition(m_Sprite); }

void CTooltipSpriteButton::SetParentObject(C2dObject* parent)
{
  // Kept as well as passed on, because MakeSprite and RaiseSprite use the stored parent later.
  m_Parent = parent;
  ReattachControlSprite(m_Sprite, parent);
}

void CTooltipSpriteButton::RaiseSprite() { RaiseControlSprite(this, m_Sprite, m_Parent, m_Graphics); }

void CTooltipSpriteButton::LowerSprite() { LowerControlSprite(m_Sprite); }

uint32_t CTooltipSpriteButton::GetSpriteSize() const { return PackControlSpriteSize(m_Sprite); }

bool CTooltipSpriteButton::SetSpriteType(const CString& name)
{
  // Tested before anything is removed, so an unknown name leaves the old sprite in place.
  if (m_Graphics == nullptr || m_Graphics->FindSpriteType(name) == nullptr)
    return false;
  RemoveSprite();
  MakeSprite(name);
  if (IsVisible() && m_Sprite != nullptr)
    m_Sprite->Show();
  return m_Sprite != nullptr;
}

void CTooltipSpriteButton::SetPosition(uint32_t packed)
{
  m_Position = packed;
  if (m_Sprite != nullptr)
    m_Sprite->SetPosition(PackedX(packed), PackedY(packed));
}

void CTooltipSpriteButton::MoveBy(int32_t dx, int32_t dy)
{
  // x and y are taken apart and packed again, since a carry out of x in the joined number would
  // reach y. From (100, 50), a move by (-10, 5) gives (90, 55).
  SetPosition(PackPosition(PackedX(m_Position) + dx, PackedY(m_Position) + dy));
}
