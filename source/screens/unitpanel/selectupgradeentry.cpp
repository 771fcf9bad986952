/*
 * Builds one row of the upgrade list and carries out its click. The constructor labels the button
 * with the target type's name, or with the cancel text for a negative target. Choose finds the
 * sub-unit again by id, posts the upgrade if it is still allowed, and in every case asks the panel
 * to close the list.
 */
#include "screens/unitpanel/selectupgradeentry.h"

#include "commands/disbandcommands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "screens/unitpanel/singleunitpanel.h"
#include "screens/unitpanel/unitfigures.h"
#include "technology/technologystatus.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <algorithm>

CSelectUpgradeEntry::CSelectUpgradeEntry(CInGameIdler& controller, CSingleUnitPanel& panel, int32_t target,
                                         const CID& subUnit)
    : CStandardlistboxItem(controller.GetGui(), 0, TEMPLATE), m_Controller(controller), m_Panel(panel),
      m_Target(target), m_SubUnit(subUnit)
{
  CButton* button = GetWindow() != nullptr ? GetWindow()->GetButton("target") : nullptr;
  if (button == nullptr)
    return;
  // The cancel row's -1 must not be used as an index into the database.
  const CSubUnitDefinition* type = target >= 0 ? GetSubUnitDataBase()->GetSubUnitByIndex(target) : nullptr;
  button->SetText(type != nullptr ? type->GetName() : unitpanel::Localised("UPGRADE_CANCEL"));
  m_Bindings.Attach(button, m_Choose);
}

CSelectUpgradeEntry::~CSelectUpgradeEntry() { m_Bindings.DetachAll(g_Gui); }

void CSelectUpgradeEntry::Choose()
{
  if (m_Target >= 0)
    if (const auto* subUnit = dynamic_cast<const CSubUnit*>(IdRegistry::Find(m_SubUnit)))
    {
      // The list was filled when it opened, and the sub-unit may have changed type or vanished
      // since, so its targets are read afresh. A target that fails the test posts nothing, and the
      // list still closes.
      const std::vector<int32_t>& targets = GetSubUnitDataBase()->GetUpgrades(subUnit->GetDefinition().GetIndex());
      const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnitByIndex(m_Target);
      const CCountry* player = m_Controller.GetPlayerTag().GetCountry();
      if (type != nullptr && player != nullptr && std::find(targets.begin(), targets.end(), m_Target) != targets.end() &&
          player->GetTechnologyStatus().IsUnitAvailable(*type))
        if (CSession* session = m_Controller.GetSession())
        {
          session->PostCommand(std::make_unique<CUpgradeRegimentCommand>(subUnit, m_Target));
          m_Controller.RefreshCurrentCountryView(true);
        }
    }
  // Closing hides the list and leaves its rows, this one among them, in place.
  m_Panel.CloseUpgradeWindow(m_SubUnit);
}
