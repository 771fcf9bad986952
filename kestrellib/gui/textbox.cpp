#include "gui/textbox.h"

#include "gui/gui_local.h"
#include "gui/packedposition.h"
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
