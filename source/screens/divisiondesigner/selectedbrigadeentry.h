// CSelectedBrigadeEntry: one brigade of the division in the designer's "brigade_queue": its name, combat width and
// money per day; "cancel" takes the first brigade of that type out of the division.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"

class CDivisionDesigner;
class CInGameScreen;
class CSubUnitDefinition;

class CSelectedBrigadeEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "brigade_entry";

  CSelectedBrigadeEntry(CInGameScreen* controller, const CSubUnitDefinition& type, CDivisionDesigner* designer);
  ~CSelectedBrigadeEntry() override;

  // The designer rebuilds the list at its next update.
  void RemoveFromDivision();
  const CSubUnitDefinition& GetType() const { return m_Type; }

private:
  CButtonObserverGlue<CSelectedBrigadeEntry> m_CancelObserver{this, &CSelectedBrigadeEntry::RemoveFromDivision};
  CInGameScreen* m_Controller;
  const CSubUnitDefinition& m_Type;
  CDivisionDesigner* m_Designer;
  CButtonBindings m_Bindings;
};
