// CPossibleSingleBrigadeEntry: one brigade type of the brigade builder's "queue": its name, counter and values as
// the country's technology makes them; "select" makes it the builder's chosen type.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"

class CBrigadeBuilder;
class CInGameScreen;
class CSubUnitDefinition;

class CPossibleSingleBrigadeEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "brigade_entry_3";

  CPossibleSingleBrigadeEntry(CInGameScreen* controller, const CSubUnitDefinition& type, CBrigadeBuilder* builder);
  ~CPossibleSingleBrigadeEntry() override;

  void Choose();
  const CSubUnitDefinition& GetType() const { return m_Type; }

private:
  CButtonObserverGlue<CPossibleSingleBrigadeEntry> m_SelectObserver{this, &CPossibleSingleBrigadeEntry::Choose};
  CInGameScreen* m_Controller;
  const CSubUnitDefinition& m_Type;
  CBrigadeBuilder* m_Builder;
  CButtonBindings m_Bindings;
};
