// CUnitAttachmentEntry: a row "unit_assignment_entry" of the attachment panel: a unit the selected one may go
// below, its place and distance (or its carrier) and counter; "assign" posts the attachment and hides the panel.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/unitviewbaseentry.h"

class CInGameIdler;
class CUnitAttachmentPanel;

class CUnitAttachmentEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "unit_assignment_entry";

  CUnitAttachmentEntry(CUnitAttachmentPanel& panel, CInGameIdler& controller, const CUnit& candidate,
                       const CUnit& selected);
  ~CUnitAttachmentEntry() override;

  // The selected unit below the candidate by command, whatever is left of either (the command judges); the panel
  // hidden either way.
  void Assign();
  CUnit* GetCandidate() const { return m_Candidate.Resolve(); }

private:
  CUnitAttachmentPanel& m_Panel;
  CInGameIdler& m_Controller;
  SUnitReference m_Candidate;
  SUnitReference m_Selected;
  CButtonObserverGlue<CUnitAttachmentEntry> m_Assign{this, &CUnitAttachmentEntry::Assign};
  CButtonBindings m_Bindings;
};
