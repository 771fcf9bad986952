/*
 * Turns mouse and key events into button states and observer calls. HandleEvent reacts to single
 * events, while Update corrects the state from where the pointer is and which buttons are held,
 * then has the look refreshed; PollState does a similar job from the mouse alone. m_State links
 * them: a left press sets it to down, and a release counts as a click only if it is still down.
 */
#include "gui/button.h"

#include "gui/gui.h"
#include "gui/inputevent.h"
#include "system/keyboard.h"
#include "system/mouse.h"

#include <vector>

namespace
{
constexpr int32_t KIND_MOUSE = 0;
constexpr int32_t KIND_KEY = 1;
constexpr int32_t MASK_KEYS = 1;
constexpr int32_t MASK_MOUSE = 2;
// Derived buttons park here; Update leaves it alone.
constexpr int32_t STATE_PARKED = 6;
} // namespace

CButton::~CButton()
{
  // The observers are copied first, because removing them inside Notify would change the list
  // while it is being walked.
  std::vector<CButtonObserver*> observers;
  Notify([&observers](CButtonObserver* observer) { observers.push_back(observer); });
  for (CButtonObserver* observer : observers)
    RemoveObserver(observer);
}

void CButton::EnableAndSetFrame(int32_t frame)
{
  // Unlike EnableState, this does not ask IsDisabled, so the state goes up even while the object
  // itself is disabled.
  if (m_State == BUTTON_STATE_DISABLED)
    SetState(BUTTON_STATE_UP);
  SetFrame(frame);
}

void CButton::EnableState()
{
  if (m_State == BUTTON_STATE_DISABLED && !IsDisabled())
    SetState(BUTTON_STATE_UP);
}

void CButton::DisableAndSetFrame(int32_t frame)
{
  DisableState();
  SetFrame(frame);
}

void CButton::DisableState()
{
  SetState(BUTTON_STATE_DISABLED);
  // Shows the disabled look at once instead of at the next update. Derived buttons must therefore
  // accept a null mouse in RefreshLook.
  RefreshLook(nullptr);
}

void CButton::SetShortcut(const CString& name)
{
  CKeyboard* keys = GetGui() != nullptr ? GetGui()->GetKeyTranslator() : nullptr;
  // Without a GUI or key translator the previous shortcut stays.
  if (keys != nullptr)
    m_Shortcut = keys->KeyEventFromName(name);
}

void CButton::SuppressAndHide()
{
  Hide();
  m_HiddenByOwner = true;
}

void CButton::Disable()
{
  CGuiObject::Disable();
  DisableState();
}

void CButton::Enable()
{
  // The base class comes first: EnableState does nothing while IsDisabled still holds.
  CGuiObject::Enable();
  EnableState();
}

void CButton::NotifyHeld()
{
  Notify([](CButtonObserver* observer) { observer->OnHeld(); });
}

void CButton::NotifyPress()
{
  NotifyHeld();
  Notify([this](CButtonObserver* observer) { observer->OnPress(this); });
}

void CButton::NotifyClick()
{
  // Each observer hears both forms, the one without the button and then the one with it; one that
  // overrides both is called twice per click.
  Notify([](CButtonObserver* observer) { observer->OnClick(); });
  Notify([this](CButtonObserver* observer) { observer->OnClick(this); });
}

void CButton::NotifyRelease()
{
  Notify([](CButtonObserver* observer) { observer->OnRelease(); });
  Notify([this](CButtonObserver* observer) { observer->OnRelease(this); });
}

bool CButton::HandleMouse(const CInputEvent& event)
{
  const int32_t action = event.action;
  const int32_t button = event.button;
  if (action == CInputEvent::ACTION_BUTTON_DOWN && button == CInputEvent::BUTTON_LEFT)
  {
    SetState(BUTTON_STATE_DOWN);
    NotifyPress();
    return true;
  }
  if (action == CInputEvent::ACTION_BUTTON_UP && button == CInputEvent::BUTTON_LEFT)
  {
    // Taken before the state changes and before observers run, since either may alter m_State; the
    // OnClicked call below depends on it.
    const bool pressedHere = m_State == BUTTON_STATE_DOWN;
    if (pressedHere)
    {
      if (!m_Sticky)
        SetState(BUTTON_STATE_OVER);
      NotifyClick();
    }
    // Told even when the press began elsewhere. A full click thus gives OnHeld, OnPress, OnClick,
    // OnRelease and last the button's own OnClicked.
    NotifyRelease();
    if (pressedHere)
      OnClicked();
    return true;
  }
  if (action == CInputEvent::ACTION_DOUBLE_CLICK && m_DoubleClickEnabled)
  {
    // With the state up, the button-up that ends the double click finds no press and gives
    // OnRelease but no second click. The mouse button is not checked here.
    SetState(BUTTON_STATE_UP);
    Notify([](CButtonObserver* observer) { observer->OnDoubleClick(); });
    Notify([this](CButtonObserver* observer) { observer->OnDoubleClick(this); });
    OnClicked();
    return true;
  }
  const bool press = action == CInputEvent::ACTION_BUTTON_DOWN || action == CInputEvent::ACTION_DOUBLE_CLICK;
  if (press && button == CInputEvent::BUTTON_RIGHT && m_RightClickEnabled)
  {
    m_RightPressed = 1;
    return true;
  }
  // A right click needs both press and release over the button; Update forgets the press once the
  // right button is up away from it.
  if (action == CInputEvent::ACTION_BUTTON_UP && button == CInputEvent::BUTTON_RIGHT && m_RightClickEnabled &&
      m_RightPressed == 1)
  {
    m_RightPressed = 0;
    Notify([this](CButtonObserver* observer) { observer->OnRightClick(this); });
    return true;
  }
  return false;
}

void CButton::HandleEvent(CInputEvent& event, CMouse* input)
{
  const bool exclusiveMode = GetGui() != nullptr && GetGui()->IsExclusiveMode();
  if (IsVisible() && exclusiveMode && !IsExclusive())
    return;
  if (m_State == BUTTON_STATE_DISABLED)
  {
    // With the default mask of 2 a visible disabled button swallows clicks and moves but lets keys
    // and the wheel through.
    if (m_DisabledInputMask != 0 && IsVisible() &&
        (((m_DisabledInputMask & MASK_KEYS) != 0 && event.isKey == KIND_KEY) ||
         ((m_DisabledInputMask & MASK_MOUSE) != 0 && event.isKey == KIND_MOUSE &&
          event.button != CInputEvent::BUTTON_WHEEL)))
      event.handled = true;
  }
  else if (event.isKey == KIND_MOUSE && IsMouseOver())
  {
    if (!m_Clickable)
      return;
    if (HandleMouse(event))
      event.handled = true;
  }
  else if (event.isKey == KIND_KEY)
  {
    const CKeyEvent key(event.key, event.message);
    // An empty key record stands for no shortcut; without these tests an empty event would match a
    // button that has none.
    if (m_Shortcut != CKeyEvent() && key != CKeyEvent() && GetGui() != nullptr && GetGui()->AreShortcutsEnabled())
    {
      if (!m_Clickable)
        return;
      if (key == m_Shortcut)
      {
        // A shortcut gives the click calls alone: no press or release, no change of state and no
        // OnClicked.
        NotifyClick();
        event.handled = true;
      }
    }
  }
  // Outside exclusive mode a visible exclusive button marks the event handled even if it did
  // nothing with it. The early returns above skip this.
  if (IsVisible() && IsExclusive() && !exclusiveMode)
    event.handled = true;
}

void CButton::Update(CMouse* input)
{
  if (m_State != BUTTON_STATE_DISABLED)
  {
    const bool over = IsMouseOver();
    if (over)
    {
      // Down must survive here, or the release would no longer count as a click.
      if (m_State != BUTTON_STATE_DOWN && !m_Sticky && m_State != STATE_PARKED)
        SetState(BUTTON_STATE_OVER);
    }
    else
    {
      // While the left button is held, down is kept off the button too, so dragging out and back
      // before releasing still clicks.
      const bool leftHeld = input != nullptr && input->IsLeftDown();
      if (m_State == BUTTON_STATE_OVER && !m_Sticky)
        SetState(BUTTON_STATE_UP);
      if (m_State == BUTTON_STATE_DOWN && !m_Sticky && !leftHeld)
        SetState(BUTTON_STATE_UP);
      if (m_RightPressed != 0 && !m_Sticky && (input == nullptr || !input->IsRightDown()))
        m_RightPressed = 0;
      if (GetExtraInteger() != 0)
        SetFrame(1);
    }
    // Repeats at every update while the button is held down under the pointer, after the first
    // OnHeld from NotifyPress.
    if (m_State == BUTTON_STATE_DOWN && over)
      NotifyHeld();
  }
  m_Moved = false;
  RefreshLook(input);
}

void CButton::PollState(CMouse* input)
{
  if (m_State != BUTTON_STATE_DISABLED)
  {
    const bool leftHeld = input != nullptr && input->IsLeftDown();
    const bool anyHeld = leftHeld || (input != nullptr && (input->IsRightDown() || input->IsMiddleDown()));
    if (IsMouseOver())
    {
      // The click is found by comparing with the state of the last poll. Only the OnClick without
      // the button is sent, and OnClicked is not called.
      if (!leftHeld && m_State == BUTTON_STATE_DOWN)
      {
        SetState(BUTTON_STATE_OVER);
        Notify([](CButtonObserver* observer) { observer->OnClick(); });
      }
      // The press calls repeat at every poll while the left button is held, also when it was
      // pressed elsewhere and dragged here.
      if (leftHeld)
      {
        SetState(BUTTON_STATE_DOWN);
        NotifyPress();
      }
      else if (!anyHeld)
        SetState(BUTTON_STATE_OVER);
    }
    else
    {
      // Sent at every poll with the pointer away, whether or not there was a press, so observers
      // must tolerate repeats.
      NotifyRelease();
      SetState(BUTTON_STATE_UP);
    }
  }
  RefreshLook(input);
}
