#include "gui/torgui.h"

#include "script/keywords.h"

void CTorDialogGuiType::ReadFile(ScriptReader& reader)
{
  CWindowType::ReadFile(reader);
  // The names are known once each shield's block is read.
  m_ShieldNames.clear();
  for (const CGuiType* shield : m_Shields)
    m_ShieldNames.push_back(shield->GetName());
}

void CTorDialogGuiType::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_SHIELDTYPE)
    m_Shields.push_back(ReadChild(reader, new CIconType));
  else
    CWindowType::ReadMember(reader, key);
}

CPersistent* CTorGui::CreateElement(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_TORDIALOGTYPE)
    return Made(new CTorDialogGuiType, reader);
  return CGui::CreateElement(reader, key);
}
