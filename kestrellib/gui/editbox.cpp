/*
 * Reads the edit box type and runs its control. Key events pass a filter in HandleEvent, change
 * the text buffer and end in UpdateDisplay, which copies the cursor's line, masked if need be,
 * into m_Displayed and the text object. Update works apart from that: it blinks the cursor sprite
 * by a clock and places it from the buffer's caret. Focus calls switch m_Active, without which
 * keys and blinking are ignored. The text object and the cursor can both be null, so the methods
 * check them before use.
 */
#include "gui/editbox.h"

#include "gui/gui.h"
#include "gui/gui_local.h"
#include "gui/inputevent.h"
#include "gui/packedposition.h"
#include "gui/textobject.h"
#include "scene/2dobject.h"
#include "scene/font.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "system/clock.h"
#include "system/keyboard.h"
#include "system/systeminterface.h"

#include <algorithm>

namespace
{
constexpr int32_t KEY_TAB = 9;
constexpr int32_t KEY_END = 35;
constexpr int32_t KEY_HOME = 36;
constexpr int32_t KEY_LEFT = 37;
constexpr int32_t KEY_RIGHT = 39;
constexpr int32_t KEY_INSERT = 45;
constexpr int32_t KEY_DELETE = 46;
constexpr int32_t KEY_V = 86;
constexpr double BLINK_SECONDS = 0.5;
// What a font that reads formatting codes would take as one.
constexpr unsigned char FORMATTING_CHARACTERS[] = {34, 64, 123, 125, 0xA3, 0xA4, 0xA7};
} // namespace

void CEditBoxType::ReadMember(ScriptReader& reader, int32_t key)
{
  using K = SKeys;
  static const SKeyField<K> FIELDS[] = {
      {KEYWORD_TEXTUREFILE, &K::textureFile}, {KEYWORD_FONT, &K::font},
      {KEYWORD_POSITION, &K::position},       {KEYWORD_SIZE, &K::size},
      {KEYWORD_BORDERSIZE, &K::borderSize},   {KEYWORD_ORIENTATION, &K::orientation},
  };
  key = GetGuiKeyword(reader, key);
  if (ReadKeyField(reader, key, m_Keys, FIELDS))
    return;
  // The text is not in the table because it is localised as soon as it is read; keys known to
  // neither go to the base type.
  if (key == KEYWORD_TEXT)
  {
    reader.ReadString(m_Keys.text);
    m_Keys.text = LocaliseKey(m_Keys.text);
    return;
  }
  CGuiType::ReadMember(reader, key);
}

CEditBox* CreateEditBoxFromType(CEditBoxType* type, CGraphics* graphics, CGui* gui, C2dObject* parent,
                                int32_t referenceWidth, int32_t referenceHeight)
{
  return new CEditBox(type, graphics, gui, parent, referenceWidth, referenceHeight);
}

CEditBox::CEditBox(CEditBoxType* type, CGraphics* graphics, CGui* gui, C2dObject* parent, int32_t referenceWidth,
                   int32_t referenceHeight)
    : CGuiObject(type, gui), m_Graphics(graphics), m_Parent(parent), m_FontName(type->GetKeys().font),
      m_Size(type->GetKeys().size), m_Offset(type->GetKeys().borderSize), m_Orientation(type->GetOrientation()),
      m_ReferenceSize(referenceWidth, referenceHeight),
      m_Position(PackPosition(type->GetKeys().position.x, type->GetKeys().position.y)),
      m_BlinkTimer(GetSystem()->CreateClock())
{
  // The limit, clipboard, keyboard and font are all set before Clear puts the type's text into the
  // buffer.
  m_Buffer.SetMaxCharacters(MAX_CHARACTERS);
  if (gui != nullptr)
  {
    m_Buffer.SetClipboard(&gui->GetClipboard());
    m_Buffer.SetKeyboard(gui->GetKeyTranslator());
  }
  if (graphics != nullptr)
  {
    // A bitmap font of this name is preferred; the other fonts are searched when there is none.
    m_Font = graphics->GetBitmapFonts().Find(m_FontName);
    if (m_Font == nullptr)
      m_Font = graphics->GetFonts().Find(m_FontName);
    m_Buffer.SetFont(m_Font);
    C2dObject* under = parent != nullptr ? parent : graphics->GetRoot2d();
    m_TextObject =
        new CTextObject(graphics, m_FontName, type->GetKeys().position, m_Offset, m_Size.x, m_Size.y, TEXT_FORMAT_LEFT,
                        m_Orientation, m_ReferenceSize, false, false, CString(), type->GetName());
    m_TextObject->AttachTo(under);
    m_TextObject->Hide();
    graphics->Append2dCollisionObject(this, m_TextObject);
    // Without a "cursor" sprite type the box works with no cursor sprite, and m_Cursor stays null.
    if (graphics->FindSpriteType("cursor") != nullptr)
      m_Cursor = graphics->CreateSprite("cursor", under, false, CString());
    if (m_Cursor != nullptr)
      m_Cursor->Hide();
  }
  m_Buffer.Clear(type->GetKeys().text);
  UpdateDisplay();
}

CEditBox::~CEditBox()
{
  ReleaseSprite(m_Graphics, m_Cursor);
  // The text object is made only with a graphics object, so this return also guards m_Graphics
  // below.
  if (m_TextObject == nullptr)
    return;
  m_Graphics->Remove2dCollisionObject(this, m_TextObject);
  delete m_TextObject;
}

bool CEditBox::IsDropped(int32_t character) const
{
  // Compared as unsigned because the table is: a character that arrives as -93 becomes 0xA3 and
  // matches.
  const auto byte = static_cast<unsigned char>(character);
  if (m_Font != nullptr && m_Font->IsFormatted() &&
      std::find(std::begin(FORMATTING_CHARACTERS), std::end(FORMATTING_CHARACTERS), byte) !=
          std::end(FORMATTING_CHARACTERS))
    return true;
  if (std::find(m_Excluded.begin(), m_Excluded.end(), static_cast<char>(character)) != m_Excluded.end())
    return true;
  return character == KEY_TAB;
}

void CEditBox::HandleEvent(CInputEvent& event, CMouse* input)
{
  if (event.isKey != 1)
  {
    if (IsMouseOver() && event.action == CInputEvent::ACTION_BUTTON_DOWN && event.button == CInputEvent::BUTTON_LEFT)
    {
      RequestFocus();
      event.handled = true;
    }
    return;
  }
  if (!IsVisible() || !m_Active)
    return;
  // An event with neither key nor message is consumed without touching the buffer.
  if (event.key == 0 && event.message == 0)
  {
    event.handled = true;
    return;
  }
  CKeyboard* keys = GetGui() != nullptr ? GetGui()->GetKeyTranslator() : nullptr;
  const bool shift = keys != nullptr && keys->IsShiftDown();
  const bool ctrl = keys != nullptr && keys->IsCtrlDown();
  const bool character = event.message == CTextBuffer::CHARACTER_MESSAGE;
  // Pasting is tested before the filter below, which would leave Shift+Insert and Control+V
  // unhandled.
  if (!character && ((event.key == KEY_INSERT && shift) || (event.key == KEY_V && ctrl)))
  {
    // The manager's clipboard stands for the system's; with nothing in it nothing is inserted.
    if (GetGui() != nullptr && !GetGui()->GetClipboardText().IsEmpty())
      m_Buffer.InsertText(GetGui()->GetClipboardText());
    UpdateDisplay();
    event.handled = true;
    return;
  }
  // The message decides what a code means: 46 is typed as a full stop in a character message and
  // deletes in a key message. Arrows with Shift or Control stay unhandled.
  const bool passed = character || event.key == KEY_HOME || event.key == KEY_END ||
                      (event.key == KEY_DELETE && !shift) ||
                      ((event.key == KEY_LEFT || event.key == KEY_RIGHT) && !shift && !ctrl);
  if (!passed || (character && IsDropped(event.key)))
    return;
  m_Buffer.OnKey(event.key, event.message);
  m_Changed = true;
  UpdateDisplay();
  event.handled = true;
}

void CEditBox::UpdateDisplay()
{
  const int32_t lines = static_cast<int32_t>(m_Buffer.GetLines().size());
  std::string text = m_Buffer.GetDisplayLine(std::min<int32_t>(PackedY(m_Buffer.GetCursor()) & 0xFFFF, lines - 1));
  // Only the mask's first character counts: with the mask "*", "abc" and a line break become "***"
  // and the line break.
  if (!m_Mask.IsEmpty())
    for (char& c : text)
      if (c != '\n')
        c = m_Mask[0];
  m_Displayed = CString(text);
  if (m_TextObject != nullptr)
    m_TextObject->SetText(m_Displayed);
}

// A line outside the buffer changes nothing. The chosen line stays up until UpdateDisplay next
// puts the cursor's line back.
void CEditBox::ShowLine(int32_t line)
{
  if (line < 0 || static_cast<size_t>(line) >= m_Buffer.GetLines().size())
    return;
  m_Displayed = CString(m_Buffer.GetDisplayLine(line));
  if (m_TextObject != nullptr)
    m_TextObject->SetText(m_Displayed);
}

void CEditBox::ShowCursor(bool shown)
{
  // Recorded before the null check, so IsCursorShown answers without a sprite too.
  m_CursorShown = shown;
  if (m_Cursor == nullptr)
    return;
  if (shown)
    m_Cursor->Show();
  else
    m_Cursor->Hide();
}

void CEditBox::PlaceCursor()
{
  if (m_Cursor == nullptr || m_TextObject == nullptr)
    return;
  // With a mask the caret is measured in the displayed text, whose characters can differ in width
  // from the typed ones.
  const uint32_t caret =
      m_Mask.IsEmpty() ? m_Buffer.GetCursorPixelPosition() : m_Buffer.GetCursorPixelPositionIn(m_Displayed);
  const CPoint<int32_t> anchor = m_TextObject->GetAnchor();
  m_Cursor->SetPosition(anchor.x + m_Offset.x + PackedX(caret), anchor.y + m_Offset.y + PackedY(caret));
}

void CEditBox::Update(CMouse* input)
{
  if (!IsVisible() || !m_Active)
    return;
  const double elapsed = m_BlinkTimer->GetTime();
  int32_t phase = m_BlinkPhase;
  // Phase 0 is the shown half and phase 1 the hidden one: 0.3 seconds gives 0 and 0.7 gives 1.
  // From 1.0 on the clock restarts and the phase stays for this update; the next one finds 0 and
  // shows the cursor.
  if (elapsed < BLINK_SECONDS)
    phase = 0;
  else if (elapsed < 2 * BLINK_SECONDS)
    phase = 1;
  else
  {
    m_BlinkTimer->Reset();
    m_BlinkTimer->Start();
  }
  if ((m_BlinkPhase == 0 && phase == 1) || m_Changed)
    ShowCursor(false);
  else if (m_BlinkPhase == 1 && phase == 0)
    ShowCursor(true);
  m_BlinkPhase = phase;
  PlaceCursor();
  m_Changed = false;
}

// Takes the text object off the screen but leaves its deletion to the destructor.
void CEditBox::Destroy()
{
  if (m_TextObject != nullptr)
  {
    m_TextObject->Hide();
    m_TextObject->Detach();
  }
  ShowCursor(false);
  CGuiObject::Destroy();
}

void CEditBox::Show()
{
  SetVisible(true);
  if (m_TextObject != nullptr)
    m_TextObject->Show();
  ShowCursor(m_Active);
}

void CEditBox::Hide()
{
  SetVisible(false);
  if (m_TextObject != nullptr)
    m_TextObject->Hide();
  ShowCursor(false);
}

// A read-only box stays inactive. Otherwise the clock restarts, so that the cursor begins with a
// full shown half.
void CEditBox::OnFocusGained()
{
  if (m_ReadOnly)
    return;
  m_Active = true;
  m_BlinkTimer->Reset();
  m_BlinkTimer->Start();
  m_BlinkPhase = 0;
  ShowCursor(IsVisible());
}

void CEditBox::OnFocusLost()
{
  m_Active = false;
  ShowCursor(false);
}

uint32_t CEditBox::GetDrawnPosition() const
{
  if (m_TextObject == nullptr)
    return GetPosition();
  const CPoint<int32_t> at = m_TextObject->GetScreenPosition();
  return PackPosition(at.x, at.y);
}

void CEditBox::SetParentObject(C2dObject* parent)
{
  m_Parent = parent;
  if (parent == nullptr)
    return;
  if (m_TextObject != nullptr)
    m_TextObject->AttachTo(parent);
  if (m_Cursor != nullptr)
    m_Cursor->AttachTo(parent);
}

// The cursor sprite is not moved here; it follows in the next Update of a visible, active box.
void CEditBox::SetPosition(uint32_t packed)
{
  m_Position = packed;
  if (m_TextObject != nullptr)
    m_TextObject->SetPosition(PackedX(packed), PackedY(packed));
}

void CEditBox::AddExcludedCharacter(char c)
{
  if (std::find(m_Excluded.begin(), m_Excluded.end(), c) == m_Excluded.end())
    m_Excluded.push_back(c);
}

void CEditBox::SetMask(const CString& mask)
{
  m_Mask = mask;
  UpdateDisplay();
}

void CEditBox::Clear(const CString& text)
{
  m_Buffer.Clear(text);
  UpdateDisplay();
}
