// The diplomacy view's tooltips of its own elements: the tab buttons, the selected country's threat, surrender and
// neutrality labels, the voting's two parties and the vote buttons. Every other element is its list entry's to
// explain.
#include "screens/diplomacy/diplomacyview.h"

#include "config/defines.h"
#include "country/country.h"
#include "country/diplomatictexts.h"
#include "diplomacy/organisation.h"
#include "diplomacy/organisationaction.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "ingame/tooltiptext.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "screens/diplomacy/countrylistitem.h"
#include "screens/diplomacy/diplomaticactionitem.h"
#include "screens/diplomacy/organisationactionitem.h"
#include "screens/diplomacy/relationentry.h"
#include "screens/ingamescreen.h"
#include "screens/politics/decisionentry.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <string>

namespace
{
// Colour codes to put in front of text. The hex escape ends at R, G, Y or W because none of these
// is a hex digit; a code letter from A to F would be read as part of the escape and would need a
// split literal.
const char* const RED = "\xA7R";
const char* const GREEN = "\xA7G";
const char* const YELLOW = "\xA7Y";
const char* const WHITE = "\xA7W";

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The change of the country's neutrality and what makes it up, as stored.
CString NeutralityBreakdown(const CCountry& country)
{
  return country.GetGlobalModifier().GetValueBreakdownText(MODIFIER_NEUTRALITY_CHANGE, CFixedPoint::One());
}

// Searching backwards from position 0 can match only at the start, so voting_yes matches voting_
// and the rest of the name is never searched.
bool StartsWith(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

CString WithCountry(const char* key, const CCountryTag& country)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  text.SetArgument(CString("COUNTRY"), country.GetName());
  return text.ToString(GetDisplayGrammar());
}

// The first row of the list that holds the element explains it.
template <typename Row, typename Holds, typename Explain>
bool AskRows(CGuiListbox* list, const CGuiObject* element, SToolTipText& tip, Holds holds, Explain explain)
{
  // A hidden list is passed over, so rows left in it cannot answer for the element. A true result
  // means that a row holds the element, even if its explanation is empty, and the caller then
  // stops asking further lists.
  if (list == nullptr || !list->IsVisible())
    return false;
  // Rows of another type than Row fail the cast and are skipped.
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (auto* row = dynamic_cast<Row*>(list->GetItem(index)); row != nullptr && holds(*row, element))
    {
      tip = explain(*row, element);
      return true;
    }
  return false;
}
} // namespace

// Matches by element name. True means the element belongs to the view itself and the tip is final,
// even when it was left empty for lack of data; false sends GetToolTip on to the list rows. The
// element must not be null, which GetToolTip checks before calling.
bool CDiplomacyView::GetElementToolTip(const CGuiObject* element, SToolTipText& tip) const
{
  const std::string name = element->GetName().GetString();
  const CCountry* selected = m_SelectedCountry.GetCountry();
  const CCountry* player = GetController() != nullptr ? GetController()->GetPlayerTag().GetCountry() : nullptr;
  if (name == "big_factions_button" || name == "big_factions_button_text")
  {
    tip.title = Localised("INTERFACE_DIPLO_FACTIONS");
    const CCheckBox* box = GetTabBox(TAB_FACTIONS);
    // An enabled tab needs only its title; a box that cannot be found is treated the same way.
    if (box == nullptr || !box->IsDisabled())
      return true;
    tip.title += CString("\n") + Localised("INTERFACE_DIPLO_FACTIONS_DISABLED");
    CCurrentGameState* state = CCurrentGameState::GetExisting();
    // A disabled tab gets one of two explanations: there is no faction to name, or factions exist
    // and their leaders are listed.
    if (state == nullptr || state->GetFactions().IsEmpty())
    {
      tip.text = Localised("INTERFACE_DIPLO_FACTIONS_NO_ACTIVE");
      return true;
    }
    CString leaders;
    // Each faction adds one line with its name and its leader in yellow; the white code then stops
    // the yellow from running into the next line.
    for (const CFaction* faction : state->GetFactions())
      leaders += faction->GetName() + ": " + YELLOW + faction->GetFactionLeader().GetName() + WHITE + "\n";
    LocalisedText text = GetText(TEXT_TAG, CString("INTERFACE_DIPLO_FACTIONS_DISABLED_D"));
    text.SetArgument(CString("LEADERS"), leaders);
    tip.text = text.ToString(GetDisplayGrammar());
    return true;
  }
  if (name == "big_diplomacy_button" || name == "big_diplomacy_button_text")
  {
    tip.title = Localised("INTERFACE_DIPLO_DIPLOMACY");
    return true;
  }
  if (name == "big_un_button" || name == "big_un_button_text")
  {
    tip.title = Localised("INTERFACE_DIPLO_UN");
    return true;
  }
  if (name == "highest_threat_flag" || name == "label_highest_threat_value")
  {
    // The threat the status panel shows: the selected country's towards the country that threatens it most.
    if (selected == nullptr)
      return true;
    const CCountryTag& highest = selected->GetHighestThreat();
    const CFixedPoint threat = selected->GetRelation(highest).GetThreat();
    // Same 0.1 threshold as the panel's flag, so the tip stays empty while the threat is too low
    // for the flag.
    if (threat < CFixedPoint::FromRaw(100))
      return true;
    LocalisedText text = GetText(TEXT_TAG, CString("DIP_HIGHEST_THREAT_TOOLTIP"));
    text.SetArgument(CString("COUNTRY"), highest.GetName());
    text.SetArgument(CString("VAL"), CString(threat, 1));
    tip.title = text.ToString(GetDisplayGrammar());
    return true;
  }
  if (name == "surrender_progress" || name == "surrender_progress_percent")
  {
    if (selected != nullptr)
    {
      tip.title = selected->GetSurrenderTitle();
      tip.text = selected->GetExileText();
    }
    return true;
  }
  if (name == "label_neutrality_value")
  {
    if (selected != nullptr)
      tip.title = NeutralityBreakdown(*selected);
    return true;
  }
  if (name == "label_our_neutrality_value")
  {
    if (player == nullptr)
      return true;
    // For the player's own country, or with none selected, there is no war to explain, so only the
    // player's own breakdown is given.
    if (selected == nullptr || selected == player)
    {
      tip.title = NeutralityBreakdown(*player);
      return true;
    }
    tip.title = GetWarEntryText(*player, m_SelectedCountry);
    tip.text = NeutralityBreakdown(*player);
    return true;
  }
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // An id of 0 means that no organisation is selected.
  const CDiplomaticOrganisation* organisation =
      state != nullptr && m_SelectedOrganisation > 0 ? state->GetDiplomaticOrganisation(m_SelectedOrganisation)
                                                     : nullptr;
  if (name == "target_left" || name == "target_right")
  {
    const CDiplomaticOrganisationAction* action =
        organisation != nullptr && organisation->HasVoting() ? organisation->GetRunningAction() : nullptr;
    // Without a running action both party elements end with an empty tip, but they are still
    // answered here and not by a list row.
    if (action == nullptr)
      return true;
    if (name == "target_left")
      tip.title = WithCountry("VOTING_INITIATOR_TOOLTIP", organisation->GetVoting().initiator);
    else if (action->GetActor().GetIndex() == 0)
    {
      // Actor index 0 means the action is aimed at no single country, so the text names the
      // organisation instead.
      LocalisedText text = GetText(TEXT_TAG, CString("VOTING_TARGET_ALL_TOOLTIP"));
      text.SetArgument(CString("ORG"), organisation->GetLocalisedName());
      tip.title = text.ToString(GetDisplayGrammar());
    }
    else
      tip.title = WithCountry("VOTING_TARGET_TOOLTIP", action->GetActor());
    return true;
  }
  // Takes in every name with this prefix, so an element that matches none of the three button
  // entries below still ends here, just without a cost line.
  if (StartsWith(name, "voting_"))
  {
    // A voting is under way while it concerns a country: the one its action is aimed at.
    const CCountryTag& concerned = organisation != nullptr ? organisation->GetVoting().concerned : CCountryTag();
    if (player != nullptr && concerned.GetIndex() != 0 && concerned.GetIndex() == player->GetCountryTag().GetIndex())
      tip.title = Localised("VOTE_RECIPIENT");
    const CDefines* defines = GetDefines();
    const CFixedPoint influence = player != nullptr ? player->GetDiploInfluence() : CFixedPoint();
    // The prefixes differ after their shared beginning, so at most one entry matches a name. Yes
    // and no share one cost. Testing prefixes also covers longer names that begin with a button's
    // name.
    const struct
    {
      bool matches;
      EDiplomacyDefine cost;
    } buttons[] = {
        {StartsWith(name, "voting_yes") || StartsWith(name, "voting_no"), DEFINE_DIPLOMACY_VOTE_YES_NO_COST},
        {StartsWith(name, "voting_abstain"), DEFINE_DIPLOMACY_VOTE_ABSTAIN_COST},
        {StartsWith(name, "voting_veto"), DEFINE_DIPLOMACY_VOTE_VETO_COST},
    };
    for (const auto& button : buttons)
    {
      if (!button.matches)
        continue;
      const CFixedPoint cost = defines != nullptr ? defines->GetDiplomacy(button.cost) : CFixedPoint();
      // Appended, so a VOTE_RECIPIENT title stays above it. A cost equal to the influence still
      // counts as affordable: 2 against 2 is green, 3 against 2 is red. Without defines the cost
      // is taken as 0.
      tip.title += CString("\n") + Localised("DIPLO_COST") + (cost > influence ? RED : GREEN) + CString(cost) + WHITE;
    }
    return true;
  }
  return false;
}

// Asks the view's own elements first, then the country, action, relation and decision lists in
// turn; the first that knows the element gives the tip. An element that none of them claims, or a
// null one, gets an empty tip.
SToolTipText CDiplomacyView::GetToolTip(CGuiObject* element)
{
  SToolTipText tip;
  if (element == nullptr || GetElementToolTip(element, tip))
    return tip;
  if (AskRows<const CCountryListItemBase>(
          GetList("country_listbox"), element, tip,
          [](const CCountryListItemBase& row, const CGuiObject* held) { return row.Contains(held); },
          [](const CCountryListItemBase& row, const CGuiObject* held) { return row.GetToolTip(held); }))
    return tip;
  CGuiListbox* actions = GetList("diploaction_list");
  // The action list holds organisation rows or diplomatic action rows depending on the tab and
  // selection. The test picks the row type to look for, because with the wrong type the cast in
  // AskRows would find nothing.
  if (m_SelectedOrganisation > 0 || m_CurrentTab != TAB_DIPLOMACY
          ? AskRows<const COrganisationActionItem>(
                actions, element, tip,
                [](const COrganisationActionItem& row, const CGuiObject* held) { return row.ContainsElement(held); },
                [](const COrganisationActionItem& row, const CGuiObject*) { return row.GetTooltip(); })
          : AskRows<const CDiplomaticActionItem>(
                actions, element, tip,
                [](const CDiplomaticActionItem& row, const CGuiObject* held) { return row.ContainsElement(held); },
                [](const CDiplomaticActionItem& row, const CGuiObject*) { return row.GetTooltip(); }))
    return tip;
  CFixedWindow* info = GetCountryInfo();
  // The relation list sits in a window inside country_info, so GetList, which looks in the main
  // window, is not used for it.
  CFixedWindow* relations = info != nullptr ? info->GetWindow("relation_list_window") : nullptr;
  if (AskRows<const CRelationEntry>(
          relations != nullptr ? relations->GetListbox("domestictext_relationlist") : nullptr, element, tip,
          [](const CRelationEntry& row, const CGuiObject* held) { return row.ContainsElement(held); },
          [](const CRelationEntry& row, const CGuiObject*) { return row.GetTooltip(); }))
    return tip;
  // The last list asked, so its result is not needed: if no row matches, the tip is still empty.
  AskRows<CDecisionEntry>(
      GetList("decisions_listbox"), element, tip,
      [](const CDecisionEntry& row, const CGuiObject* held) { return row.Contains(held); },
      [](CDecisionEntry& row, const CGuiObject* held) { return row.GetToolTip(held); });
  return tip;
}
