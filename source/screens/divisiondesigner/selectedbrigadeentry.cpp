/*
 * Fills one row of the designer's list from a brigade type and passes its button press on as a
 * removal by type. The row holds a reference to the type and a plain pointer to the designer, so
 * both must outlive it.
 */
#include "screens/divisiondesigner/selectedbrigadeentry.h"

#include "gui/fixedwindow.h"
#include "screens/divisiondesigner/designerwindow.h"
#include "screens/divisiondesigner/divisiondesigner.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "unit/subunitdefinition.h"

CSelectedBrigadeEntry::CSelectedBrigadeEntry(CInGameScreen* controller, const CSubUnitDefinition& type,
                                             CDivisionDesigner* designer)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_Type(type), m_Designer(designer)
{
  CFixedWindow* window = GetWindow();
  m_Bindings.Attach(window, "cancel", m_CancelObserver);
  ShowBrigadeNameAndCounter(window, type);
  // Both numbers are read from the type as passed in; no country levels are applied here.
  SetElementText(window, "combatwidth", CString("\xA7" "C") + CString(type.GetCombatWidth(), 2));
  SetElementText(window, "brigadeprice", CString("\xA7" "I") + CString(type.GetUnitMoneyCost(), 2));
}

CSelectedBrigadeEntry::~CSelectedBrigadeEntry()
{
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

void CSelectedBrigadeEntry::RemoveFromDivision()
{
  if (m_Designer != nullptr)
    m_Designer->RemoveBrigade(&m_Type);
}
