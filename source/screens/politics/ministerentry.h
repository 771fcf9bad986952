// CPoliticsMinisterEntry: a minister row of the politics screen. In the minister lists (replace mode) its
// "replace_minister" button opens the position's candidates; in the minister selection window it appoints its
// candidate.
#pragma once

#include "gui/observers.h"
#include "ingame/politicsentries.h"
#include "screens/country/buttonbindings.h"

class CPoliticsView;

class CPoliticsMinisterEntry : public CMinisterItem
{
public:
  CPoliticsMinisterEntry(const CString& rowType, CPoliticsView& view, CInGameIdler* controller,
                         const CGovernmentPosition* position, const CMinister* fixed, bool replaceMode);
  ~CPoliticsMinisterEntry() override;

  // A candidate's select button: the candidate takes the position.
  void Choose();
  // The position's candidates, beside the holder.
  void OnReplace();
  // No encyclopedia to open yet.
  // The shown minister's encyclopedia article in the article dialog.
  void OnInfo();

private:
  CButtonObserverGlue<CPoliticsMinisterEntry> m_Select{this, &CPoliticsMinisterEntry::Choose};
  CButtonObserverGlue<CPoliticsMinisterEntry> m_Replace{this, &CPoliticsMinisterEntry::OnReplace};
  CButtonObserverGlue<CPoliticsMinisterEntry> m_Info{this, &CPoliticsMinisterEntry::OnInfo};
  CPoliticsView& m_View;
  CButtonBindings m_Bindings;
};
