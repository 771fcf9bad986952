// CConvoyEntry: one row of the production screen's "convoy_queue" for a convoy of the player's country: its
// route, transports against the wanted number, the supplies and fuel it moved on its last day, and whether it is
// active. The row names the convoy by id: another machine's command may end it, and the row then keeps its last
// texts until the screen rebuilds the list.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "types/countrytag.h"

#include <cstdint>

class CConvoy;
class CCountry;
class CInGameScreen;
class CProductionView;

class CConvoyEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "convoy_entry";

  CConvoyEntry(CInGameScreen* controller, CProductionView* view, const CConvoy& convoy);
  ~CConvoyEntry() override;

  // The texts and the state icon from the convoy as it stands; nothing once it is gone.
  void Update();
  // For any element of the row: the goods moved, a blockade, the efficiency; empty once the convoy is gone.
  SToolTipText GetToolTip() const;
  int32_t GetConvoyId() const { return m_ConvoyId; }
  const CString& GetConvoyName() const { return m_ConvoyName; }
  // Null once the player's country no longer has it.
  CConvoy* FindConvoy() const;

private:
  // "select": the convoy details over the convoy, while it exists.
  void Select();

  CInGameScreen* m_Controller;
  CProductionView* m_View;
  int32_t m_ConvoyId;
  CString m_ConvoyName;
  CButtonObserverGlue<CConvoyEntry> m_SelectGlue{this, &CConvoyEntry::Select};
  CButtonBindings m_Bindings;
};

// The country named as the blockade of a blocked convoy: the first blockader of its blockaded start port, else of
// its blockaded end port, else the owner of the first unit along its sea path that may enter the province it
// stands in (the convoy's own country's units left out); an invalid tag when none is found.
CCountryTag FindConvoyBlocker(const CConvoy& convoy);
