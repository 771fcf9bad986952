/*
 * Shows one port as a list row and, on "select", passes it to the creation window, which decides
 * what to do with it.
 */
#include "screens/production/convoyprovinceentry.h"

#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "ingame/ingameidler.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/production/convoycreationwindow.h"

// The row keeps a reference to the province, not a copy, so the province must outlive the row.
CConvoyProvinceEntry::CConvoyProvinceEntry(CInGameIdler* controller, CConvoyCreationWindow* creation,
                                           const CProvince& province)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Province(province),
      m_Creation(creation)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  SetElementText(window, "name", province.GetName());
  m_Bindings.Attach(window, "select", m_SelectObserver);
}

CConvoyProvinceEntry::~CConvoyProvinceEntry()
{
  // Detaching reaches into the row's window, so it is done only while the GUI still knows that
  // window.
  if (g_Gui != nullptr && GetWindow() != nullptr && g_Gui->IsKnownObject(GetWindow()))
    m_Bindings.DetachAll(g_Gui);
}

void CConvoyProvinceEntry::Choose()
{
  if (m_Creation != nullptr)
    m_Creation->Pick(m_Province);
}

void CConvoyProvinceEntry::Update()
{
  CFixedWindow* window = GetWindow();
  // A port that is not blockaded keeps the plain name the constructor wrote.
  if (window == nullptr || !m_Province.IsBlockaded())
    return;
  SetElementText(window, "name", CString("\xA7R") + m_Province.GetName() + "\xA7W");
  if (CButton* select = window->GetButton("select"))
    select->Disable();
}
