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
  key = GetGuiKeyword(reader, key);
  if (ReadKeyField(reader, key, m_Keys, FIELDS))
    return;
  switch (key)
  {
  case KEYWORD_TEXT:
    reader.ReadString(m_Keys.text);
    if (!m_Keys.text.IsEmpty() && GetTextDatabase()->HasKey(m_Keys.text))
      m_Keys.text = GetText(TEXT_TAG, m_Keys.text).ToString(GetDisplayGrammar());
    break;
  case KEYWORD_FORMAT:
    ReadTextFormat(reader, m_Keys.format, m_Instant);
    break;
  case KEYWORD_ALLWAYSTRANSPARENT:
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

CTextBox* CTextBoxType::CreateTextBox(CGraphics* graphics, CGui* gui, int32_t refWidth, int32_t refHeight)
{
  if (m_Instant)
    return new CInstantTextBox(this, graphics, gui, refWidth, refHeight);
  return new CTextBox(this, graphics, gui, refWidth, refHeight);
}

CTextBox::CTextBox(CTextBoxType* type, CGraphics* graphics, CGui* gui, int32_t refWidth, int32_t refHeight)
    : CGuiObject(type, gui), m_FontName(type->GetKeys().font), m_Text(type->GetKeys().text),
      m_MaxWidth(type->GetKeys().maxWidth), m_MaxHeight(type->GetKeys().maxHeight), m_Format(type->GetKeys().format)
{
  // The orientation places the drawn text, not the position the box answers.
  m_StartPosition = m_Position = PackPosition(type->GetKeys().position.x, type->GetKeys().position.y);
  if (graphics != nullptr)
    m_Font = graphics->FindFont(m_FontName);
}

bool CTextBox::SetText(const CString& text, bool layout)
{
  if (text == m_Text)
    return false;
  m_Text = text;
  return true;
}

int32_t CTextBox::GetTextWidth(const CString& text) const
{
  return m_Font != nullptr ? m_Font->GetTextWidth(text.GetCharPtr(), -1) : 0;
}

CInstantTextBox::CInstantTextBox(CTextBoxType* type, CGraphics* graphics, CGui* gui, int32_t refWidth,
                                 int32_t refHeight)
    : CTextBox(type, graphics, gui, refWidth, refHeight), m_Graphics(graphics)
{
  if (graphics == nullptr)
    return;
  const CTextBoxType::SKeys& keys = type->GetKeys();
  m_TextObject = new CTextObject(graphics, keys.font, keys.position, keys.borderSize, keys.maxWidth, keys.maxHeight,
                                 keys.format, type->GetOrientation(), CPoint<int32_t>(refWidth, refHeight),
                                 keys.fixedSize, keys.alwaysTransparent, m_Text, type->GetName());
  m_TextObject->AttachTo(graphics->GetRoot2d());
  m_Shortened = m_TextObject->GetText() != m_Text;
  graphics->Append2dCollisionObject(this, m_TextObject);
}

CInstantTextBox::~CInstantTextBox()
{
  if (m_TextObject == nullptr)
    return;
  m_Graphics->Remove2dCollisionObject(this, m_TextObject);
  delete m_TextObject;
}

void CInstantTextBox::Show()
{
  if (m_Suppressed)
    return;
  SetVisible(true);
  if (m_TextObject != nullptr)
    m_TextObject->Show();
}

void CInstantTextBox::Hide()
{
  SetVisible(false);
  if (m_TextObject != nullptr)
    m_TextObject->Hide();
}

void CInstantTextBox::Destroy()
{
  if (m_TextObject != nullptr)
  {
    m_TextObject->Detach();
    m_TextObject->Hide();
  }
  CTextBox::Destroy();
}

uint32_t CInstantTextBox::GetDrawnPosition() const
{
  if (m_TextObject == nullptr)
    return GetPosition();
  CPoint<int32_t> at = m_TextObject->GetScreenPosition();
  if (m_TextObject->GetAlignment() == TEXT_FORMAT_RIGHT)
    at.x += m_TextObject->GetMaxWidth();
  return PackPosition(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
}

void CInstantTextBox::SetParentObject(C2dObject* parent)
{
  m_Parent = parent;
  if (m_TextObject != nullptr && parent != nullptr)
    m_TextObject->AttachTo(parent);
}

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

void CInstantTextBox::SetFont(const CString& name)
{
  if (m_Graphics == nullptr)
    return;
  CFont* font = m_Graphics->GetBitmapFonts().Find(name);
  if (font == nullptr)
    font = m_Graphics->GetFonts().Find(name);
  if (font == nullptr)
    return;
  m_FontName = name;
  m_Font = font;
  if (m_TextObject != nullptr)
    m_TextObject->SetFontAndText(m_Text, font, m_Format);
}

void CInstantTextBox::SetColor(const CColor& colour)
{
  m_Colour = colour;
  if (m_TextObject != nullptr)
    m_TextObject->SetColor(colour);
}

void CInstantTextBox::BringToFront()
{
  if (m_TextObject == nullptr)
    return;
  m_TextObject->AttachTo(m_Parent != nullptr ? m_Parent : m_Graphics->GetRoot2d());
  if (GetGui() != nullptr)
    GetGui()->OnObjectReattached(this);
}

void CInstantTextBox::Suppress()
{
  Hide();
  m_Suppressed = true;
}
