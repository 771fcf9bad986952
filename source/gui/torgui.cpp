/*
 * Reads dialog window types with their shield blocks and turns them into windows. CreateElement
 * makes the type from the script, ReadMember gathers its shields, and CreateWindow builds a
 * CTorDialogGui, whose constructor calls back into CreateShieldIcon for each shield name.
 */
#include "gui/torgui.h"

#include "core/log.h"
#include "gui/icon.h"
#include "gui/tordialoggui.h"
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

CFixedWindow* CTorDialogGuiType::CreateWindow(CGraphics* graphics, CGui* gui, CScene* scene, C2dObject* parentNode,
                                              int32_t parentWidth, int32_t parentHeight)
{
  auto* window = new CTorDialogGui(this, graphics, gui, scene, parentNode, parentWidth, parentHeight);
  if (gui != nullptr)
    gui->AddObject(window);
  return window;
}

CIcon* CTorDialogGuiType::CreateShieldIcon(const CString& name, CFixedWindow* window, C2dObject* node)
{
  // The type's own child comes first; a child of that name that is no icon type falls through to
  // the manager's icon types.
  if (dynamic_cast<CIconType*>(FindChildType(name)) != nullptr)
    return CreateIconChild(name, window, node);
  CGui* gui = window->GetGui();
  return gui != nullptr ? gui->CreateIcon(name, node) : nullptr;
}

CTorDialogGui* CTorGui::CreateDialogWindow(const CString& name)
{
  if (dynamic_cast<CTorDialogGuiType*>(GetType(name)) == nullptr)
  {
    KLOG(LOG_KESTREL_ERROR) << "No dialog window type '" << name << "'" << std::endl;
    return nullptr;
  }
  // The type was checked above, and CTorDialogGuiType::CreateWindow makes nothing but a
  // CTorDialogGui, so the cast needs no run-time check.
  return static_cast<CTorDialogGui*>(CreateWindow(name));
}

CPersistent* CTorGui::CreateElement(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_TORDIALOGTYPE)
    return Made(new CTorDialogGuiType, reader);
  return CGui::CreateElement(reader, key);
}
