// CTorGui: the game's GUI manager, which also reads the game's dialog window type ("tordialogtype").
#pragma once

#include "gui/gui.h"
#include "gui/windowtype.h"

#include <vector>

class CTorDialogGui;

// A window type with shields: each "shieldtype" block is an icon type kept in the child table and named on the
// shield list, on no other list.
class CTorDialogGuiType : public CWindowType
{
public:
  void ReadFile(ScriptReader& reader) override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A CTorDialogGui with its shields, registered with the manager.
  CFixedWindow* CreateWindow(CGraphics* graphics, CGui* gui, CScene* scene, C2dObject* parentNode,
                             int32_t parentWidth, int32_t parentHeight) override;
  // An icon of the shield type (or, for a name no shield has, of the manager's icon type of the name) below
  // node, registered with the manager; null when neither has the name.
  CIcon* CreateShieldIcon(const CString& name, CFixedWindow* window, C2dObject* node);

  // In the order of the file.
  const std::vector<CString>& GetShieldNames() const { return m_ShieldNames; }

private:
  std::vector<const CGuiType*> m_Shields;
  std::vector<CString> m_ShieldNames;
};

class CTorGui : public CGui
{
public:
  using CGui::CGui;

  // "tordialogtype", then the engine's keywords.
  CPersistent* CreateElement(ScriptReader& reader, int32_t key) override;
  // The window of a "tordialogtype" of that name; null, with one line, when there is none.
  CTorDialogGui* CreateDialogWindow(const CString& name);
};
