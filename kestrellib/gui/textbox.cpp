/*
 * Reads text box types from layout files and runs the boxes made from them, each of which wraps
 * one drawn text object. The box keeps its own copy of text, position, format and size limit and
 * passes changes on to the text object. That object exists only when the box was given graphics;
 * without it the box still answers from its own copies. Whether text is drawn depends on two
 * separate states, the box's visibility and the text's own shown flag. The instant variant differs
 * in how it takes new text, reports its place and can be kept hidden.
 */
#include "gui/textbox.h"

#include "gui/gui.h"
#include "gui/gui_local.h"
#include "gui/packedposition.h"
#include "gui/textobject.h"
#include "scene/font.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <string>

void CTextBoxType::ReadMember(ScriptReader& reader, int32_t key)
{
  using K = SKeys;
  static const SKeyField<K> FIELDS[] = {
      {KEYWORD_FONT, &K::font},
      {KEYWORD_TEXTUREFILE, &K::textureFile},
      {KEYWORD_MAXWIDTH, &K::maxWidth},
      {KEYWORD_MAXHEIGHT, &K::maxHeight},
      {KEYWORD_POSITION, &K::position},
      {KEYWORD_BORDERSIZE, &K::borderSize},
      {KEYWORD_FIXEDSIZE, &K::fixedSize},
      {KEYWORD_ORIENTATION, &K::orientation},
  };
  // The keyword is translated first, since both the field table and the switch compare against the
  // translated value. Keys that neither knows go to the base type.
  key = GetGuiKeyword(reader, key);
  if (ReadKeyField(reader, key, m_Keys, FIELDS))
    return;
  switch (key)
  {
  case KEYWORD_TEXT:
  {
    reader.ReadString(m_Keys.text);
    // A one-line text may start with a colour code, which stays in front of the localised rest.
    CString prefix;
    CString key = m_Keys.text;
    // The length test makes sure that the code and the byte after it are both there. Those two
    // bytes are kept out of the lookup, because with them in front the key would not match. A text
    // of just these two leaves an empty key.
    if (m_Instant && key.GetLength() >= 2 && key.GetCharPtr()[0] == CFont::COLOUR_CODE)
    {
      prefix = CString(std::string(key.GetCharPtr(), 2).c_str());
      key = CString(key.GetCharPtr() + 2);
    }
    m_Keys.text = prefix + LocaliseKey(key);
    break;
  }
  case KEYWORD_FORMAT:
    ReadTextFormat(reader, m_Keys.format, m_Instant);
    break;
  case KEYWORD_ALLWAYSTRANSPARENT:
    // Only an instant type keeps this value; for other types the base class deals with the
    // keyword.
    if (m_Instant)
      reader.ReadBool(m_Keys.alwaysTransparent);
    else
      CGuiType::ReadMember(reader, key);
    break;
  // The formatted blocks come with drawn text.
  case KEYWORD_TEXTBLOCK:
    reader.SkipBlockTokens();
    break;
  default:
    CGuiType::ReadMember(reader, key);
    break;
  }
}

// The type's instant flag alone decides the class of the box, so it must be settled before boxes
// are made.
CTextBox* CTextBoxType::CreateTextBox(CGraphics* graphics, CGui* gui, int32_t refWidth, int32_t refHeight)
{
  if (m_Instant)
    return new CInstantTextBox(this, graphics, gui, refWidth, refHeight);
  return new CTextBox(this, graphics, gui, refWidth, refHeight);
}

CTextBox::CTextBox(CTextBoxType* type, CGraphics* graphics, CGui* gui, int32_t refWidth, int32_t refHeight)
    : CGuiObject(type, gui), m_Graphics(graphics), m_FontName(type->GetKeys().font), m_Text(type->GetKeys().text),
      m_MaxWidth(type->GetKeys().maxWidth), m_MaxHeight(type->GetKeys().maxHeight), m_Format(type->GetKeys().format)
{
  const CTextBoxType::SKeys& keys = type->GetKeys();
  // The orientation places the drawn text, not the position the box answers.
  m_StartPosition = m_Position = PackPosition(keys.position.x, keys.position.y);
  // Without graphics there is no font and no text object, which is why the methods below test for
  // them.
  if (graphics == nullptr)
    return;
  // Bitmap fonts take precedence over the other fonts of the same name; SetFont searches in the
  // same order. A name found in neither leaves the font null, and GetTextWidth then answers 0.
  m_Font = graphics->GetBitmapFonts().Find(m_FontName);
  if (m_Font == nullptr)
    m_Font = graphics->GetFonts().Find(m_FontName);
  if (m_Font != nullptr)
    m_FontColour = m_Colour = m_Font->GetColor();
  m_TextObject = new CTextObject(graphics, keys.font, keys.position, keys.borderSize, keys.maxWidth, keys.maxHeight,
                                 keys.format, type->GetOrientation(), CPoint<int32_t>(refWidth, refHeight),
                                 keys.fixedSize, type->IsInstant() && keys.alwaysTransparent, m_Text, type->GetName());
  m_TextObject->AttachTo(graphics->GetRoot2d());
  // The text object also serves as the box's area for hit tests, so the destructor has to take
  // back this registration.
  graphics->Append2dCollisionObject(this, m_TextObject);
}

CTextBox::~CTextBox()
{
  if (m_TextObject == nullptr)
    return;
  // A text object implies graphics, so no second test is needed. The registration refers to the
  // text object and must go before the object is deleted.
  m_Graphics->Remove2dCollisionObject(this, m_TextObject);
  delete m_TextObject;
}

void CTextBox::Show()
{
  SetVisible(true);
  // After HideText the box can become visible without its text; ShowText then brings the text
  // back.
  if (m_TextObject != nullptr && m_TextShown)
    m_TextObject->Show();
}

void CTextBox::Hide()
{
  SetVisible(false);
  if (m_TextObject != nullptr)
    m_TextObject->Hide();
}

void CTextBox::Destroy()
{
  if (m_TextObject != nullptr)
  {
    // The text leaves the scene at once, but the object itself lives until the destructor deletes
    // it.
    m_TextObject->Detach();
    m_TextObject->Hide();
  }
  CGuiObject::Destroy();
}

uint32_t CTextBox::GetDrawnPosition() const
{
  if (m_TextObject == nullptr)
    return GetPosition();
  const CPoint<int32_t> at = m_TextObject->GetScreenPosition();
  return PackPosition(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
}

void CTextBox::SetParentObject(C2dObject* parent)
{
  // A null parent is remembered but does not move the text, which stays where it was attached
  // until RaiseSprite puts it below the scene's root.
  m_Parent = parent;
  if (m_TextObject != nullptr && parent != nullptr)
    m_TextObject->AttachTo(parent);
}

void CTextBox::RaiseSprite()
{
  if (m_TextObject == nullptr)
    return;
  m_TextObject->AttachTo(m_Parent != nullptr ? m_Parent : m_Graphics->GetRoot2d());
  if (GetGui() != nullptr)
    GetGui()->OnObjectReattached(this);
}

void CTextBox::LowerSprite()
{
  if (m_TextObject != nullptr && m_Graphics != nullptr)
    m_Graphics->Attach2dObject(m_TextObject, m_Parent);
}

void CTextBox::AttachToTopLayer()
{
  if (m_TextObject == nullptr || m_Graphics == nullptr)
    return;
  // The remembered parent is left as it is, so a later RaiseSprite takes the text out of the
  // overlay and back below it.
  m_TextObject->Detach();
  m_TextObject->AttachTo(m_Graphics->GetOverlayRoot2d());
}

void CTextBox::SetFormat(int32_t format)
{
  m_Format = format;
  if (m_TextObject != nullptr)
    m_TextObject->SetAlignment(format);
}

bool CTextBox::SetTextAligned(const CString& text, int32_t alignment, bool widthOnly)
{
  // The same text again returns before the alignment is looked at, so a new alignment takes effect
  // only together with a new text.
  if (text == m_Text)
    return false;
  m_Text = text;
  if (m_TextObject == nullptr)
    return true;
  // The alignment goes to the text object alone. The box's own format is unchanged, and SetFont
  // will apply that one again.
  m_TextObject->SetAlignment(alignment);
  // The font cuts a wrapped text at the box's height; a height no text reaches leaves only the width.
  constexpr int32_t UNLIMITED_HEIGHT = 0x7FFF;
  if (widthOnly)
    m_TextObject->SetMaxHeight(UNLIMITED_HEIGHT);
  m_TextObject->SetText(text, CTextObject::FIT_WRAP);
  // The box's own limit is put back once the text is laid out, so that it holds for later texts.
  if (widthOnly)
    m_TextObject->SetMaxHeight(m_MaxHeight);
  return true;
}

uint32_t CTextBox::GetTextSize() const
{
  if (m_TextObject == nullptr)
    return 0;
  uint16_t width = 0;
  uint16_t height = 0;
  m_TextObject->GetSize(width, height);
  return PackPosition(width, height);
}

CPoint<int32_t> CTextBox::GetBorder() const
{
  return m_TextObject != nullptr ? m_TextObject->GetBorder() : CPoint<int32_t>();
}

void CTextBox::FitHeight()
{
  const int32_t height = PackedY(GetTextSize());
  // Keeps 5 pixels spare and only ever grows the box. With a limit of 40, a text 35 high changes
  // nothing, while one 36 high raises the limit to 41.
  if (height <= m_MaxHeight - 5)
    return;
  m_MaxHeight = height + 5;
  if (m_TextObject != nullptr)
    m_TextObject->SetMaxHeight(m_MaxHeight);
}

void CTextBox::UnregisterHitTest()
{
  if (m_TextObject != nullptr && m_Graphics != nullptr)
    m_Graphics->Remove2dCollisionObject(this, m_TextObject);
}

void CTextBox::SetPosition(uint32_t packed)
{
  m_Position = packed;
  if (m_TextObject != nullptr)
    m_TextObject->SetPosition(PackedX(packed), PackedY(packed));
}

// Returns whether the text changed; an equal text costs no new layout.
bool CTextBox::SetText(const CString& text, bool layout)
{
  if (text == m_Text)
    return false;
  m_Text = text;
  if (m_TextObject != nullptr)
    m_TextObject->SetText(text, CTextObject::FIT_WRAP);
  return true;
}

int32_t CTextBox::GetTextWidth(const CString& text) const
{
  return m_Font != nullptr ? m_Font->GetTextWidth(text.GetCharPtr(), -1) : 0;
}

int32_t CTextBox::GetHeight() const
{
  // Without a drawn text there is nothing to measure, so the limit stands in for the height.
  if (m_TextObject == nullptr)
    return m_MaxHeight;
  uint16_t width = 0;
  uint16_t height = 0;
  m_TextObject->GetSize(width, height);
  return height;
}

void CTextBox::SetFont(const CString& name)
{
  if (m_Graphics == nullptr)
    return;
  CFont* font = m_Graphics->GetBitmapFonts().Find(name);
  if (font == nullptr)
    font = m_Graphics->GetFonts().Find(name);
  // An unknown name leaves the old font, its name and the drawn text untouched.
  if (font == nullptr)
    return;
  m_FontName = name;
  m_Font = font;
  if (m_TextObject != nullptr)
    m_TextObject->SetFontAndText(m_Text, font, m_Format);
}

void CTextBox::SetColor(const CColor& colour)
{
  m_Colour = colour;
  if (m_TextObject != nullptr)
    m_TextObject->SetColor(colour);
}

// The flag is cleared even when there is nothing to hide, so a later Show will not bring the text
// back.
void CTextBox::HideText()
{
  if (m_TextShown && m_TextObject != nullptr)
    m_TextObject->Hide();
  m_TextShown = false;
}

void CTextBox::ShowText()
{
  // In a hidden box only the flag is set, and the next Show draws the text.
  if (!m_TextShown && m_TextObject != nullptr && IsVisible())
    m_TextObject->Show();
  m_TextShown = true;
}

void CInstantTextBox::Show()
{
  if (!m_Suppressed)
    CTextBox::Show();
}

uint32_t CInstantTextBox::GetDrawnPosition() const
{
  uint32_t packed = CTextBox::GetDrawnPosition();
  // For right-aligned text the place reported is the box's right edge: drawn at x 200 with a
  // maximum width of 120, it answers 320.
  if (m_TextObject != nullptr && m_Format == TEXT_FORMAT_RIGHT)
    packed = PackPosition(PackedX(packed) + m_MaxWidth, PackedY(packed));
  return packed;
}

// Unlike the base version this has no test for an equal text: it always lays the text out and
// returns true. Comparing what the text object kept with what it was given shows whether the text
// was changed to fit.
bool CInstantTextBox::SetText(const CString& text, bool layout)
{
  m_Text = text;
  if (m_TextObject != nullptr)
  {
    m_TextObject->SetText(text);
    m_Shortened = m_TextObject->GetText() != text;
  }
  return true;
}

void CInstantTextBox::Suppress()
{
  // While the flag is set, Show does nothing, so a window that shows all its parts does not bring
  // this box back.
  Hide();
  m_Suppressed = true;
}
