/*
 * Fills one list row from an organisation action definition and keeps its button in step with what
 * the player's country can propose. Refresh and GetTooltip each look the selected organisation up
 * again through the view, so a changed selection needs no notice to this row. A click arrives
 * through the observer glue and only passes the definition's id to the view. The glue is attached
 * in the constructor and detached in the destructor.
 */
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
#include "text/localisedtext.h"

#include <string>

namespace
{
constexpr const char* BUTTON = "button_diploaction";

CEventScope ScopeOf(const CCountryTag& country, const CCountryTag& from)
{
  CEventScope scope;
  scope.country = country;
  scope.fromCountry = from;
  return scope;
}

// An empty trigger counts as met, so a definition without conditions does not block the action.
bool Holds(const CAndTrigger& trigger, const CCountryTag& country, const CCountryTag& from)
{
  return trigger.IsEmpty() || trigger.IsTrue(ScopeOf(country, from));
}

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// Cuts whitespace at both ends only: " ab " has first 1 and last 2, so two characters are kept.
// Text of nothing but whitespace gives an empty string.
CString Trimmed(const CString& text)
{
  const std::string all = text.GetString();
  const size_t first = all.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return CString();
  const size_t last = all.find_last_not_of(" \t\r\n");
  return CString(all.substr(first, last - first + 1).c_str());
}

// An id of zero or below means no selection, and it is refused before the cast, which would turn a
// negative id into a huge unsigned one. A non-null result also proves that the view and the game
// state exist; Refresh and GetTooltip use both unchecked on that ground.
const CDiplomaticOrganisation* SelectedOrganisation(const CDiplomacyView* view)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (view == nullptr || state == nullptr || view->GetSelectedOrganisation() <= 0)
    return nullptr;
  return state->GetDiplomaticOrganisation(static_cast<uint32_t>(view->GetSelectedOrganisation()));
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
    // Refresh returns early without a selected organisation, so the row has to start disabled.
    button->Disable();
  }
  Refresh();
}

COrganisationActionItem::~COrganisationActionItem()
{
  CFixedWindow* window = GetWindow();
  // The GUI may already have destroyed the window, so the pointer is looked up among the known
  // objects before it is followed.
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
  const CDiplomaticOrganisation* organisation = SelectedOrganisation(m_View);
  if (button == nullptr || organisation == nullptr)
    return;
  const CCountryTag player = CCurrentGameState::GetExisting()->GetLocalCountry();
  const CCountry* country = player.GetCountry();
  // The null test on the country must stay ahead of the influence comparison. Influence equal to
  // the cost is enough: cost 10 with influence 10 passes.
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
  // Without the null test, a null element would match a row whose button is missing.
  return element != nullptr && element == GetButton();
}

SToolTipText COrganisationActionItem::GetTooltip() const
{
  SToolTipText tip;
  const CDiplomaticOrganisation* organisation = SelectedOrganisation(m_View);
  if (organisation == nullptr)
    return tip;
  const CCountryTag player = CCurrentGameState::GetExisting()->GetLocalCountry();
  const CCountryTag& selected = m_View->GetSelectedCountry();
  const CCountry* country = player.GetCountry();
  const CFixedPoint influence = country != nullptr ? country->GetDiploInfluence() : CFixedPoint();
  // The strict comparison mirrors the one in Refresh: influence equal to the cost is not short.
  const bool short_ = m_Definition->GetCost() > influence;
  tip.title = m_Definition->GetLocalisedName() + "\n" + Localised("DIPLO_COST") + (short_ ? "\xA7R" : "\xA7G") +
              CString(m_Definition->GetCost()) + "\xA7W";
  if (!m_Definition->GetAllow().IsEmpty())
  {
    CString conditions;
    m_Definition->GetAllow().GetDescription(conditions, ScopeOf(player, player));
    tip.title += CString("\n\n") + Localised("ORGACTION_ALLOW") + "\n" + conditions;
  }
  if (!m_Definition->GetTrigger().IsEmpty())
  {
    CString conditions;
    m_Definition->GetTrigger().GetDescription(conditions, ScopeOf(selected, selected));
    tip.title += CString("\n\n") + Localised("ORGACTION_CONDITION") + "\n" + conditions;
  }

  tip.text = m_Definition->GetLocalisedDescription();
  // The effect is described only for a foreign country with no header chosen. With the player's
  // own country selected the hint takes its place; a chosen header with a foreign country gives
  // neither.
  if (!m_View->IsHeaderChosen() && !(selected == player) && !m_Definition->GetEffect().GetChildren().IsEmpty())
  {
    CEventScope scope;
    scope.country = selected;
    CString effects;
    m_Definition->GetEffect().FormatDescription(effects, scope, -1, CString(), 0);
    tip.text += CString("\n\n") + Localised("ORGACTION_EFFECT") + "\n" + Trimmed(effects);
  }
  else if (selected == player)
    tip.text += CString("\n\xA7Y") + Localised("ORGACTION_SELECT_COUNTRY") + "\xA7W\n";

  const CButton* button = GetButton();
  if (button != nullptr && button->IsDisabled())
  {
    // Both reasons can appear together, and neither is given while the button is enabled.
    if (organisation->HasVoting())
      tip.text += CString("\n\xA7R") + Localised("ORG_VOTING_ACTIVE") + "\xA7W";
    if (short_)
      tip.text += CString("\n\xA7R") + Localised("ORGACTION_DIPLO_NOT_ENOUGH") + "\xA7W";
  }
  return tip;
}
