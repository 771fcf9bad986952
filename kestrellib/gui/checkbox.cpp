/*
 * Drives a check box from input events and a per-frame Update. HandleEvent turns a left press or
 * the shortcut into Click, which changes the state and tells the observers; Update then follows
 * the mouse between unchecked and hovered, and RefreshLook brings sprite, timer and tooltip into
 * line. Hovered is just unchecked with the mouse above, so code that asks for a tick compares with
 * CHECKBOX_CHECKED. The sprite can be missing, and the methods here test for that before using it.
 */
#include "gui/checkbox.h"

#include "gui/controlsprite.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/inputevent.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"
#include "system/clock.h"
#include "system/keyboard.h"
#include "system/systeminterface.h"

namespace
{
constexpr int32_t KIND_MOUSE = 0;
constexpr int32_t KIND_KEY = 1;
constexpr int16_t LOOK_UP = 1;
constexpr int16_t LOOK_CHECKED = 2;
constexpr int16_t LOOK_OVER = 3;
constexpr int16_t LOOK_INACTIVE = 4;
constexpr double TOOLTIP_DELAY = 0.5;
constexpr double DELAYED_TOOLTIP_DELAY = 2.0;
constexpr int32_t TOOLTIP_OFFSET_X = 30;
constexpr int32_t TOOLTIP_OFFSET_Y = 10;
// The sprite draws the box's own text centred.
constexpr int32_t TEXT_ALIGNMENT = 2;
} // namespace

// Without a graphics object no sprite is made, but state, observers and shortcut still work. The
// sprite has to exist before SetPosition, which moves it.
CCheckBox::CCheckBox(CGuiType* type, CGraphics* graphics, CGui* gui, const SArgs& args)
    : CGuiObject(type, gui), m_Graphics(graphics), m_Position(args.position), m_PlacedPosition(args.position),
      m_Timer(GetSystem()->CreateClock()), m_TooltipType(args.tooltipType), m_TooltipText(args.tooltipText),
      m_DelayedTooltipText(args.delayedTooltipText), m_Text(args.text), m_FontName(args.font),
      m_Orientation(args.orientation), m_ReferenceWidth(args.referenceWidth), m_ReferenceHeight(args.referenceHeight),
      m_Parent(args.parent)
{
  if (m_Graphics != nullptr)
  {
    m_Sprite = m_Graphics->CreateSprite(args.spriteType, m_Parent, false, CString());
    if (!m_FontName.IsEmpty())
    {
      // Bitmap fonts win over the other fonts when both have the name.
      m_Font = m_Graphics->GetBitmapFonts().Find(m_FontName);
      if (m_Font == nullptr)
        m_Font = m_Graphics->GetFonts().Find(m_FontName);
      if (m_Sprite != nullptr && !m_Text.IsEmpty())
        m_Sprite->CustomHookA(m_Graphics, m_FontName, m_Text, CString(), 0, 0, 0, 0, TEXT_ALIGNMENT, 1);
    }
  }
  SetPosition(args.position);
  SetVisible(true);
  if (m_Sprite != nullptr)
  {
    m_Sprite->Show();
    RegisterSprite();
    m_Sprite->SetState(LOOK_UP);
  }
  if (!m_TooltipType.IsEmpty() && gui != nullptr)
    m_TooltipBox = gui->CreateTextBox(m_TooltipType);
  if (m_TooltipBox != nullptr)
  {
    m_TooltipBox->Hide();
    // To the right of and below the box: a box at (100, 50) has its tooltip at (130, 60).
    m_TooltipBox->SetPosition(
        PackPosition(PackedX(m_Position) + TOOLTIP_OFFSET_X, PackedY(m_Position) + TOOLTIP_OFFSET_Y));
    m_TooltipBox->SetDepth(10.0f);
    m_TooltipBox->SetText(m_TooltipText);
  }
  CKeyboard* keys = gui != nullptr ? gui->GetKeyTranslator() : nullptr;
  // Without a key translator the shortcut stays the default key event, which HandleEvent takes as
  // none.
  if (!args.shortcut.IsEmpty() && keys != nullptr)
    m_Shortcut = keys->KeyEventFromName(args.shortcut);
}

CCheckBox::~CCheckBox() { RemoveSprite(); }

void CCheckBox::RegisterSprite()
{
  if (m_Sprite != nullptr && m_Graphics != nullptr)
    m_Graphics->Append2dCollisionObject(this, m_Sprite);
}

void CCheckBox::RemoveSprite() { ReleaseSprite(m_Graphics, m_Sprite); }

// Both unchecked and hovered become checked. Neither m_LastSetState nor the group flag changes
// here: they record calls from the program, not presses by the user.
void CCheckBox::Click()
{
  if (m_State != CHECKBOX_CHECKED)
  {
    m_State = CHECKBOX_CHECKED;
    Notify([this](CCheckBoxObserver* observer) { observer->OnClickChecked(this); });
    Notify([](CCheckBoxObserver* observer) { observer->OnChecked(); });
    Notify([this](CCheckBoxObserver* observer) { observer->OnChanged(this); });
  }
  else if (!m_InGroup)
  {
    // Reached only outside a group; a press on the checked box of a group changes nothing and
    // tells nobody. If the mouse is still above, the next Update makes this hovered.
    m_State = CHECKBOX_UNCHECKED;
    Notify([](CCheckBoxObserver* observer) { observer->OnUnchecked(); });
    Notify([this](CCheckBoxObserver* observer) { observer->OnChanged(this); });
  }
}

// Mouse moves, releases and other buttons pass through an active box unhandled. A press that is
// taken counts as handled even when Click changes nothing.
void CCheckBox::HandleEvent(CInputEvent& event, CMouse*)
{
  if (!m_Active)
  {
    // Swallowed, so that nothing below an inactive box reacts to it.
    if (event.isKey == KIND_MOUSE && IsMouseOver())
      event.handled = true;
    return;
  }
  bool consumed = false;
  if (event.isKey == KIND_MOUSE && IsMouseOver() && m_Clickable && event.action == CInputEvent::ACTION_BUTTON_DOWN)
  {
    if (event.button == CInputEvent::BUTTON_LEFT)
    {
      Click();
      consumed = true;
    }
    else if (event.button == CInputEvent::BUTTON_RIGHT)
    {
      Notify([this](CCheckBoxObserver* observer) { observer->OnRightClick(this); });
      consumed = true;
    }
  }
  else if (event.isKey == KIND_KEY)
  {
    const CKeyEvent key(event.key, event.message);
    // Both sides are compared with the default key event first, or a box without a shortcut would
    // answer to an empty key.
    if (m_Shortcut != CKeyEvent() && key != CKeyEvent() && m_Clickable && key == m_Shortcut &&
        GetGui() != nullptr && GetGui()->AreShortcutsEnabled())
    {
      Click();
      consumed = true;
    }
  }
  if (consumed)
  {
    event.handled = true;
    // Stays set until the next Update, so IsConsumed answers for the time in between.
    m_Consumed = true;
  }
}

void CCheckBox::Update(CMouse*)
{
  // An inactive box keeps its state, so a checked one is still checked when it becomes active
  // again.
  if (m_Active)
  {
    if (IsMouseOver() && m_State == CHECKBOX_UNCHECKED)
      m_State = CHECKBOX_HOVERED;
    else if (!IsMouseOver() && m_State != CHECKBOX_CHECKED)
      m_State = CHECKBOX_UNCHECKED;
  }
  // Cleared after the events of the frame, ready for the next ones.
  m_Consumed = false;
  RefreshLook();
}

void CCheckBox::PlaceTooltip(const CString& text)
{
  if (m_TooltipBox == nullptr)
    return;
  m_TooltipBox->SetText(text);
  m_TooltipBox->Show();
  m_TooltipBox->SetPosition(
      PackPosition(PackedX(m_Position) + TOOLTIP_OFFSET_X, PackedY(m_Position) + TOOLTIP_OFFSET_Y));
}

// Every look except that of an active hovered box also resets the timer and hides the tooltip, so
// the delay starts afresh each time the mouse comes back.
void CCheckBox::RefreshLook()
{
  if (!m_Active || m_State != CHECKBOX_HOVERED)
  {
    // Inactive is tested first and so hides whether the box is checked.
    int16_t look = LOOK_UP;
    if (!m_Active)
      look = LOOK_INACTIVE;
    else if (m_State == CHECKBOX_CHECKED)
      look = LOOK_CHECKED;
    if (m_Sprite != nullptr)
      m_Sprite->SetState(look);
    if (m_Timer != nullptr)
      m_Timer->Reset();
    if (m_TooltipBox != nullptr)
      m_TooltipBox->Hide();
    return;
  }
  if (m_Sprite != nullptr)
    m_Sprite->SetState(LOOK_OVER);
  if (m_Timer == nullptr)
    return;
  const double time = m_Timer->GetTime();
  // A time of zero is taken as not yet started. After that, 0.3 s shows nothing, 1.2 s the tooltip
  // text and 2.5 s the delayed text; at exactly 2.0 the box is left as it is.
  if (time == 0.0)
    m_Timer->Start();
  else if (time > TOOLTIP_DELAY && time < DELAYED_TOOLTIP_DELAY)
    PlaceTooltip(m_TooltipText);
  else if (time > DELAYED_TOOLTIP_DELAY)
    PlaceTooltip(m_DelayedTooltipText);
}

void CCheckBox::Destroy()
{
  // Takes the sprite off the screen at once; it is released only in the destructor.
  if (m_Sprite != nullptr)
  {
    m_Sprite->Detach();
    m_Sprite->Hide();
  }
  if (m_TooltipBox != nullptr)
    m_TooltipBox->Hide();
  CGuiObject::Destroy();
}

void CCheckBox::Show()
{
  SetVisible(true);
  if (m_Sprite != nullptr)
    m_Sprite->Show();
}

void CCheckBox::Hide()
{
  SetVisible(false);
  if (m_Sprite != nullptr)
    m_Sprite->Hide();
}

uint32_t CCheckBox::GetDrawnPosition() const { return PackSpritePosition(m_Sprite); }

void CCheckBox::SetFrame(int32_t frame)
{
  if (m_Sprite != nullptr)
    m_Sprite->SetFrame(static_cast<uint16_t>(frame));
}

void CCheckBox::SetParentObject(C2dObject* parent)
{
  m_Parent = parent;
  ReattachControlSprite(m_Sprite, parent);
}

void CCheckBox::Disable()
{
  CGuiObject::Disable();
  // Disable sets the base class's flag as well as this one, while Deactivate sets this one alone.
  // That is why Reactivate asks IsDisabled and cannot undo a Disable.
  m_Active = false;
  RefreshLook();
}

void CCheckBox::Enable()
{
  CGuiObject::Enable();
  if (m_Active)
    return;
  m_Active = true;
  RefreshLook();
}

bool CCheckBox::SetSpriteType(const CString& name)
{
  // Checked before the old sprite is removed, so an unknown name leaves the box as it was.
  if (m_Graphics == nullptr || m_Graphics->FindSpriteType(name) == nullptr)
    return false;
  // Read now, because the old sprite is gone after RemoveSprite.
  CGraphicalObject* parent = m_Sprite != nullptr ? m_Sprite->GetParent() : nullptr;
  RemoveSprite();
  m_Sprite = m_Graphics->CreateSprite(name, m_Parent, false, CString());
  if (m_Sprite == nullptr)
    return false;
  if (parent != nullptr)
    m_Sprite->AttachTo(parent);
  // The new sprite starts with nothing from the old one: collision entry, position, visibility and
  // look are each given again.
  RegisterSprite();
  SetPosition(m_PlacedPosition);
  if (!IsVisible())
    m_Sprite->Hide();
  RefreshLook();
  return true;
}

// Tells the observers even when the box was already checked, and so does Uncheck when it was
// already unchecked.
void CCheckBox::Check()
{
  m_State = CHECKBOX_CHECKED;
  m_LastSetState = CHECKBOX_CHECKED;
  // Only this call raises the flag; a click or SetSilently does not.
  if (m_InGroup)
    m_GroupChange = true;
  Notify([](CCheckBoxObserver* observer) { observer->OnChecked(); });
  Notify([this](CCheckBoxObserver* observer) { observer->OnChanged(this); });
}

void CCheckBox::Uncheck()
{
  m_State = CHECKBOX_UNCHECKED;
  m_LastSetState = CHECKBOX_UNCHECKED;
  Notify([](CCheckBoxObserver* observer) { observer->OnUnchecked(); });
  Notify([this](CCheckBoxObserver* observer) { observer->OnChanged(this); });
}

void CCheckBox::SetSilently()
{
  m_State = CHECKBOX_CHECKED;
  m_LastSetState = CHECKBOX_CHECKED;
}

void CCheckBox::ClearSilently()
{
  // An inactive box in a group may still be cleared this way.
  if (m_Active && m_InGroup)
    return;
  m_State = CHECKBOX_UNCHECKED;
  m_LastSetState = CHECKBOX_UNCHECKED;
}

void CCheckBox::ClearForGroup()
{
  m_State = CHECKBOX_UNCHECKED;
  m_LastSetState = CHECKBOX_UNCHECKED;
}

void CCheckBox::Deactivate()
{
  m_Active = false;
  RefreshLook();
}

void CCheckBox::Reactivate()
{
  // Returns early when already active, so the look is refreshed only on a real change.
  if (IsDisabled() || m_Active)
    return;
  m_Active = true;
  RefreshLook();
}

bool CCheckBox::TakeGroupChange()
{
  const bool change = m_GroupChange;
  m_GroupChange = false;
  return change;
}

void CCheckBox::SetText(const CString& text, const CString& font)
{
  // Kept even when nothing can be drawn, so GetText returns the new text.
  m_Text = text;
  // A font given here serves this call only; the next call without one goes back to the box's own
  // font.
  const CString& name = font.IsEmpty() ? m_FontName : font;
  if (name.IsEmpty() || m_Sprite == nullptr || m_Graphics == nullptr)
    return;
  m_Sprite->CustomHookA(m_Graphics, name, m_Text, CString(), 0, 0, 0, 0, TEXT_ALIGNMENT, 1);
  m_Sprite->Refresh();
}

void CCheckBox::SetPosition(uint32_t packed)
{
  // Stored as given, before the orientation is applied: SetSpriteType passes it in again, and an
  // adjusted value would be adjusted twice.
  m_PlacedPosition = packed;
  int32_t x = PackedX(packed);
  int32_t y = PackedY(packed);
  ApplyOrientation(m_Orientation, m_ReferenceWidth, m_ReferenceHeight, x, y);
  if (m_Sprite != nullptr)
    m_Sprite->SetPosition(x, y);
}

void CCheckBox::BringToFront() { RaiseControlSprite(this, m_Sprite, m_Parent, m_Graphics); }

void CCheckBox::SendToBack() { LowerControlSprite(m_Sprite); }

void CCheckBox::SetSpriteScale(float scale)
{
  if (m_Sprite != nullptr)
    m_Sprite->SetScale(scale);
}
