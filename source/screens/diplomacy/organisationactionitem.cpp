#include "screens/diplomacy/organisationactionitem.h"

#include "country/country.h"
#include "diplomacy/organisation.h"
#include "diplomacy/organisationaction.h"
#include "events/eventscope.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "ingame/ingameidler.h"
#include "screens/diplomacy/diplomacyview.h"
#include "state/currentgamestate.h"

namespace
{
constexpr const char* BUTTON = "button_diploaction";

bool Holds(const CAndTrigger& trigger, const CCountryTag& country, const CCountryTag& from)
{
  if (trigger.IsEmpty())
    return true;
  CEventScope scope;
  scope.country = country;
  scope.fromCountry = from;
  return trigger.IsTrue(scope);
}
} // namespace

COrganisationActionItem::COrganisationActionItem(CInGameIdler* controller,
                                                 const CDiplomaticOrganisationActionDefinition& definition,
                                                 CDiplomacyView* view)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_Definition(&definition), m_View(view)
{
  if (CButton* button = GetButton())
  {
    button->SetText(definition.GetLocalisedName());
    button->AddObserver(&m_Glue);
    button->Disable();
  }
  Refresh();
}

COrganisationActionItem::~COrganisationActionItem()
{
  CFixedWindow* window = GetWindow();
  if (window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(window))
    if (CButton* button = window->GetButton(BUTTON))
      button->RemoveObserver(&m_Glue);
}

CButton* COrganisationActionItem::GetButton() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetButton(BUTTON) : nullptr;
}

void COrganisationActionItem::Refresh()
{
  CButton* button = GetButton();
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (button == nullptr || m_View == nullptr || state == nullptr || m_View->GetSelectedOrganisation() <= 0)
    return;
  const CDiplomaticOrganisation* organisation =
      state->GetDiplomaticOrganisation(static_cast<uint32_t>(m_View->GetSelectedOrganisation()));
  if (organisation == nullptr)
    return;
  const CCountryTag player = state->GetLocalCountry();
  const CCountry* country = player.GetCountry();
  bool enabled = country != nullptr && organisation->IsMember(player.GetIndex()) && !organisation->HasVoting() &&
                 m_Definition->GetCost() <= country->GetDiploInfluence() && organisation->GetCounter() <= 0;
  enabled = enabled && Holds(m_Definition->GetAllow(), player, player) &&
            Holds(m_Definition->GetTrigger(), m_View->GetSelectedCountry(), player);
  if (enabled)
    button->Enable();
  else
    button->Disable();
}

void COrganisationActionItem::OnClick()
{
  if (m_View != nullptr)
    m_View->RequestOrganisationAction(m_Definition->GetId());
}

bool COrganisationActionItem::ContainsElement(const CGuiObject* element) const
{
  return element != nullptr && element == GetButton();
}
