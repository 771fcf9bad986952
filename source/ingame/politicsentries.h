// Rows of the politics screens that other screens borrow: a government position's minister and a government
// policy, each a window of its row type holding its subject. What they show comes with the politics screens.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "ingame/tooltiptext.h"
#include "types/countrytag.h"

class CCountry;
class CGuiObject;
class CInGameIdler;
class CMinister;
class CGovernmentPosition;
class CPoliticsChoice;

// A government position with its minister: the name, personality, ability and ideology colour. Without a fixed
// minister the row shows whoever holds the position; in replace mode its "replace_minister" button offers the
// position to another minister, else (a candidate) it reads "SELECT". What the buttons do is the politics screen's
// (its own row type); a message popup's row shows and offers nothing to press.
class CMinisterItem : public CStandardlistboxItem
{
public:
  static constexpr const char* LIST_TEMPLATE = "minister_entry";
  static constexpr const char* SELECT_TEMPLATE = "minister_select_entry";

  // A null country stands for the local player's, looked up when asked.
  CMinisterItem(const CString& rowType, CInGameIdler* idler, const CCountryTag& country, const CGovernmentPosition* position,
                const CMinister* fixed = nullptr, bool replaceMode = false);

  // The local player's country for the null tag.
  CCountryTag GetCountry() const;
  // May be null.
  const CGovernmentPosition* GetGovernmentPosition() const { return m_Position; }
  // The country's minister in the position; the null minister when there is none.
  const CMinister& GetMinister() const;
  // The fixed minister when there is one, else the holder.
  const CMinister& GetShownMinister() const;
  const CMinister* GetFixedMinister() const { return m_Fixed; }
  bool IsReplaceMode() const { return m_ReplaceMode; }
  // The texts and the replace button again once the minister shown has changed.
  void Refresh() override;
  // The ideology's party over "legend_color", why the replace button is disabled over it, the position and its
  // description over "name", "MORAL_LEADER" over the rest for a moral leader; the picture name last.
  SToolTipText GetToolTip(const CGuiObject* element) const;
  // Whether a minister of the country's pool other than the holder, of an ideology its government allows, may take
  // the position.
  static bool HasReplacement(const CCountry& country, const CGovernmentPosition& position);

protected:
  CInGameIdler* GetIdler() const { return m_Idler; }

private:
  CInGameIdler* m_Idler;
  CCountryTag m_Country;
  const CGovernmentPosition* m_Position;
  const CMinister* m_Fixed;
  // Null before the first refresh; the null minister is an object of its own.
  const CMinister* m_LastShown = nullptr;
  bool m_ReplaceMode;
  CString m_Template;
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
