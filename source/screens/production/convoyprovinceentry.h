// CConvoyProvinceEntry: one port the convoy creation window offers, a row of its "list": the port's name and
// "select", which hands the port to the window; a blockaded port is shown red and cannot be picked.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"

class CConvoyCreationWindow;
class CInGameIdler;
class CProvince;

class CConvoyProvinceEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "convoy_province_entry";

  CConvoyProvinceEntry(CInGameIdler* controller, CConvoyCreationWindow* creation, const CProvince& province);
  ~CConvoyProvinceEntry() override;

  // The creation window takes the port on its next frame.
  void Choose();
  // A blockaded port red, its "select" disabled.
  void Update();
  const CProvince& GetProvince() const { return m_Province; }

private:
  const CProvince& m_Province;
  CConvoyCreationWindow* m_Creation;
  CButtonObserverGlue<CConvoyProvinceEntry> m_SelectObserver{this, &CConvoyProvinceEntry::Choose};
  CButtonBindings m_Bindings;
};
