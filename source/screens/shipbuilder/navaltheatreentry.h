// CNavalTheatreEntry: one naval theatre of the ship designer's port list: its headquarters and the port it would
// build in; "select" makes that port the designer's destination.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "script/id.h"

#include <cstdint>

class CInGameScreen;
class CProvince;
class CShipBuilder;
class CTheatre;

class CNavalTheatreEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "naval_theatre_select_entry";

  // The theatre is read at once: the entry keeps ids only, as theatres are made anew when the plans change.
  CNavalTheatreEntry(CInGameScreen* controller, CShipBuilder* builder, const CTheatre& theatre);
  ~CNavalTheatreEntry() override;

  // "port_selected" tells whether the port is the designer's destination.
  void Refresh() override;
  void Select();
  // The port's full name where the box cut it.
  SToolTipText GetToolTip(const CGuiObject* element) const;

  // The last province of the theatre with a naval base; 0 for none.
  int32_t GetPort() const { return m_Port; }
  const CID& GetTheatre() const { return m_Theatre; }
  // The base's built and working levels of a province; 0 without one.
  static CFixedPoint GetNavalBaseMax(const CProvince* province);
  static CFixedPoint GetNavalBaseCurrent(const CProvince* province);

private:
  CButtonObserverGlue<CNavalTheatreEntry> m_SelectObserver{this, &CNavalTheatreEntry::Select};
  CInGameScreen* m_Controller;
  CShipBuilder* m_Builder;
  CID m_Headquarters;
  CString m_HeadquartersName;
  CID m_Theatre;
  int32_t m_Port = 0;
  CButtonBindings m_Bindings;
};
