// CTorGui: the game's GUI manager, which also reads the game's dialog window type ("tordialogtype").
#pragma once

#include "gui/gui.h"
#include "gui/windowtype.h"

#include <vector>

// A window type with shields: each "shieldtype" block is an icon type kept in the child table and named on the
// shield list, on no other list.
class CTorDialogGuiType : public CWindowType
{
public:
  void ReadFile(ScriptReader& reader) override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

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
};
