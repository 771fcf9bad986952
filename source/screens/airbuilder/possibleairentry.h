// CPossibleAirEntry: one air type of the air wing builder's "queue": its name, counter and values as the country's
// technology makes them; "select" makes it the builder's chosen type.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"

class CAirBuilder;
class CInGameScreen;
class CSubUnitDefinition;

class CPossibleAirEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "build_air_entry";

  CPossibleAirEntry(CInGameScreen* controller, const CSubUnitDefinition& type, CAirBuilder* builder);
  ~CPossibleAirEntry() override;

  void Choose();
  const CSubUnitDefinition& GetType() const { return m_Type; }
  // The small photo's file.
  const CString& GetPhoto() const { return m_Photo; }

private:
  CButtonObserverGlue<CPossibleAirEntry> m_SelectObserver{this, &CPossibleAirEntry::Choose};
  CInGameScreen* m_Controller;
  const CSubUnitDefinition& m_Type;
  CAirBuilder* m_Builder;
  CString m_Photo;
  CButtonBindings m_Bindings;
};
