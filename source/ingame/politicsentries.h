// Rows of the politics screens that other screens borrow: a government position's minister and a government
// policy, each a window of its row type holding its subject. What they show comes with the politics screens.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "ingame/tooltiptext.h"
#include "types/countrytag.h"

class CGuiObject;
class CInGameIdler;
class CMinister;
class CPoliticsChoice;
class CPoliticsGroup;

class CMinisterItem : public CStandardlistboxItem
{
public:
  // A null country stands for the local player's, looked up when asked.
  CMinisterItem(const CString& rowType, CInGameIdler* idler, const CCountryTag& country,
                const CPoliticsGroup* position);

  // The local player's country for the null tag.
  CCountryTag GetCountry() const;
  // May be null.
  const CPoliticsGroup* GetGovernmentPosition() const { return m_Position; }
  // The country's minister in the position; the null minister when there is none.
  const CMinister& GetMinister() const;

private:
  CInGameIdler* m_Idler;
  CCountryTag m_Country;
  const CPoliticsGroup* m_Position;
};

// A government policy of the local player's country: its name, its group's name in upper case and its first three
// effects. Only in replace mode (the politics screen) is its select button enabled, for the screen to bind; a message
// popup's row offers nothing to press.
class CGovPolicyEntry : public CStandardlistboxItem
{
public:
  CGovPolicyEntry(const CString& rowType, CInGameIdler* idler, const CPoliticsChoice* policy, bool replaceMode = false);

  // The texts again.
  void Refresh() override;
  // The policy's effects over its name, effects, picture and select button; over the info button its description
  // and "PRESS_TO_WIKI".
  SToolTipText GetToolTip(const CGuiObject* element) const;
  const CPoliticsChoice* GetPolicy() const { return m_Policy; }
  bool IsReplaceMode() const { return m_ReplaceMode; }

protected:
  CInGameIdler* GetIdler() const { return m_Idler; }

private:
  CInGameIdler* m_Idler;
  const CPoliticsChoice* m_Policy;
  bool m_ReplaceMode;
};
