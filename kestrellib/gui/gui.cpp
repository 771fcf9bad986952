#include "gui/gui.h"

#include "core/exception.h"
#include "gui/windowtype.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/objectblock.h"
#include "script/scriptreader.h"

#include <vector>

CGui* g_Gui = nullptr;

CGui::CGui(CGraphics* graphics) : m_Graphics(graphics) { g_Gui = this; }

CGui::~CGui()
{
  if (g_Gui == this)
    g_Gui = nullptr;
}

void CGui::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_GUITYPES)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  std::vector<CGuiType*> block;
  const bool isBlock = reader.HasUnreadBlock();
  ReadObjectBlockMember(reader, block, *this);
  // A block the input ended in is no fault of the data language: the reader does not report it.
  if (isBlock && !reader.GetLexer()->GetToken().IsType(TOKEN_CLOSE_BLOCK))
    reader.ReportMalformed();
  m_Types.BeginBlock();
  for (CGuiType* type : block)
    m_Types.Add(type);
  m_Types.EndBlock();
}

CGuiType* CGui::Made(CGuiType* type, ScriptReader& reader)
{
  type->SetOrigin(reader, m_Graphics, this);
  return type;
}

CPersistent* CGui::CreateElement(ScriptReader& reader, int32_t key)
{
  switch (GetGuiKeyword(reader, key))
  {
  case KEYWORD_GUIBUTTONTYPE:
    return Made(new CGuiButtonType, reader);
  case KEYWORD_WINDOWTYPE:
    return Made(new CWindowType, reader);
  case KEYWORD_ICONTYPE:
    return Made(new CIconType, reader);
  case KEYWORD_LISTBOXTYPE:
    return Made(new CListBoxType, reader);
  // Types whose controls come later: passed over whole, without a line.
  case KEYWORD_TEXTBOXTYPE:
  case KEYWORD_SCROLLBARTYPE:
  case KEYWORD_RADIOBUTTONGROUPTYPE:
  case KEYWORD_EDITBOXTYPE:
  case KEYWORD_3DBUTTONTYPE:
  case KEYWORD_POSITIONTYPE:
  case KEYWORD_LAYOUT:
  case KEYWORD_DROPDOWNMENUTYPE:
  case KEYWORD_INSTANTTEXTBOXTYPE:
  case KEYWORD_OVERLAPPINGELEMENTSBOXTYPE:
    reader.SkipBlockTokens();
    return nullptr;
  default:
    return CFactory::CreateElement(reader, key);
  }
}

bool CGui::ReadLayoutFile(const CString& path)
{
  try
  {
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    ReadFile(reader);
  }
  catch (const CFileException&)
  {
    // The file system has logged it.
    return false;
  }
  return true;
}

void CGui::ResolveAllTypes()
{
  m_Types.ForEach([this](CGuiType* type) { type->Resolve(m_Types); });
}
