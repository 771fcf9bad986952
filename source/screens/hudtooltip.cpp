// The in-game screen's tooltips of elements that no window of their own explains: buttons of the HUD by name,
// the message categories, traits by their scope, and what is left to the dialogs and the country screen.
#include "screens/ingamescreen.h"

#include "combat/battlemodifier.h"
#include "country/country.h"
#include "country/triggeredmodifier.h"
#include "gui/guiobject.h"
#include "modifier/timedflexiblemodifier.h"
#include "modifier/timedmodifier.h"
#include "state/currentgamestate.h"
#include "ingame/tooltiptext.h"
#include "net/session.h"
#include "screens/country/countryview.h"
#include "text/localisedtext.h"
#include "script/id.h"
#include "unit/subunit.h"
#include "unit/traits.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

struct SNamedTip
{
  const char* element;
  const char* key;
};

// Buttons of the map and the menu bar, and the message categories, each with the key of its one text.
constexpr std::array<SNamedTip, 22> NAMED_TIPS{{
    {"closebutton", "CLOSE"},
    {"newunitbuttonremove_unit_from_selection_button", "DESELECT_UNIT"},
    {"transferbutton", "TRANSFER_SUB"},
    {"zoom_in", "ZOOM_IN"},
    {"zoom_out", "ZOOM_OUT"},
    {"ledger_relations", "LEDGER_RELATIONS"},
    {"button_home", "M_HOME_BUTTON"},
    {"button_goto", "M_GOTO_BUTTON"},
    {"ledger_button", "M_LEDGER_BUTTON"},
    {"menu_button", "M_MENU_BUTTON"},
    {"menubar_spy", "spycard_button"},
    {"menubar_nuke", "NUKE_PANEL_BUTTON"},
    {"menubar_mission", "BP_TITLE_IRO"},
    {"messagecat_combat", "MESSAGECAT_COMBAT"},
    {"messagecat_diplomacy", "MESSAGECAT_DIPLOMACY"},
    {"messagecat_units", "MESSAGECAT_UNITS"},
    {"messagecat_provinces", "MESSAGECAT_PROVS"},
    {"messagecat_events", "MESSAGECAT_EVENTS"},
    {"messagecat_others", "MESSAGECAT_OTHERS"},
    {"menubar_goals_button", "VC_BUTTON_TOOLTIP"},
    {"menubar_modifiers_button", "STRATEGIC_EFFECT_BUTTON_TOOLTIP"},
    {"on_complete_impact", ""},
}};

// "mapmode_1" to "mapmode_17": the key of the mode, the seventh's with a "G".
CString MapModeKey(const std::string& name)
{
  const std::string prefix = "mapmode_";
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 2)
    return CString();
  const std::string digits = name.substr(prefix.size());
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0')
    return CString();
  const int32_t mode = std::stoi(digits);
  if (mode < 1 || mode > 17)
    return CString();
  return CString(("MAPMODE_" + digits + (mode == 7 ? "G" : "")).c_str());
}
} // namespace

namespace
{
// "modifier_icon", its scope the modifier's name: the triggered modifier of the name, else each of the player's
// timed modifiers of it with its end date while it lasts.
CString ModifierIconText(const CString& name, const CCountryTag& player)
{
  if (const CTriggeredModifierTable* table = GetTriggeredModifiers())
    if (const CTriggeredModifier* modifier = table->FindTriggeredModifier(name))
      return modifier->GetName() + "\n(TODO: trigger explained here)\n" + modifier->BuildFullTooltip();
  const CCountry* country = player.IsValid() ? player.GetCountry() : nullptr;
  CString text;
  if (country == nullptr)
    return text;
  const CTorDate now = CCurrentGameState::GetInstance()->GetCurrentDate();
  for (const std::unique_ptr<CTimedModifier>& timed : country->GetTimedModifiers())
  {
    const CStaticModifier* modifier = timed != nullptr ? timed->GetModifier() : nullptr;
    if (modifier == nullptr || dynamic_cast<const CTimedFlexibleModifier*>(timed.get()) != nullptr ||
        modifier->GetName() != name)
      continue;
    text += "\n" + modifier->GetName();
    if (now < timed->GetDate())
      text += "(" + timed->GetDate().ToText() + ")\n";
    text += modifier->BuildFullTooltip();
  }
  return text;
}

// "counter", its scope "<anything>.<type>.<number>" naming a sub-unit: the sub-unit and the one linked to it. A
// scope without both numbers names none.
CString CounterText(const CString& scope)
{
  const std::vector<CString> parts = scope.Split('.');
  if (parts.size() < 3)
    return CString();
  const auto number = [](const CString& text, uint32_t& value)
  {
    const std::string digits = text.GetStdString();
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    value = static_cast<uint32_t>(std::stoul(digits));
    return true;
  };
  uint32_t type = 0;
  uint32_t id = 0;
  if (!number(parts[1], type) || !number(parts[2], id))
    return CString();
  const auto* sub = dynamic_cast<const CSubUnit*>(IdRegistry::Find(CID(type, id)));
  if (sub == nullptr)
    return CString();
  const CSubUnit* linked = sub->GetLinkedSubUnit();
  return sub->GetName() + "\n==> " + (linked != nullptr ? linked->GetName() : CString("---"));
}
} // namespace

SToolTipText CInGameScreen::GetCountryViewTooltip(CGuiObject* element)
{
  CCountryView* current = GetCountryView(m_CurrentCountryView);
  return current != nullptr && current->IsShown() ? current->GetToolTip(element) : SToolTipText();
}

SToolTipText CInGameScreen::GetHudElementTooltip(CGuiObject* element)
{
  SToolTipText result;
  if (element == nullptr)
    return result;
  const std::string name = element->GetName().GetStdString();
  const CString mapMode = MapModeKey(name);
  bool named = !mapMode.IsEmpty();
  if (named)
    result.title = Localised(mapMode);
  for (const SNamedTip& tip : NAMED_TIPS)
    if (!named && name == tip.element)
    {
      named = true;
      if (*tip.key != '\0')
        result.title = Localised(CString(tip.key));
      if (name == "newunitbuttonremove_unit_from_selection_button")
        result.text = Localised(CString("DESELECT_UNIT_DRO"));
      else if (name == "transferbutton")
        result.text = Localised(CString("TRANSFER_SUB_DRO"));
    }
  if (!named && (name == "button_speedup" || name == "button_speeddown"))
  {
    named = true;
    const CSession* session = GetSession();
    if (IsMultiplayer() && !(session != nullptr && (session->GetKind() == SESSION_KIND_LOCAL || session->IsServer())))
      result.title = Localised(CString("ONLY_HOST_SPEED"));
  }
  if (!named && name == "on_complete_icon")
    named = true;
  // These two keep their texts as they are made.
  if (!named && name == "modifier_icon")
  {
    result.title = ModifierIconText(element->GetScope(), GetPlayerTag());
    return result;
  }
  if (!named && name == "counter")
  {
    result.title = CounterText(element->GetScope());
    return result;
  }
  if (!named && name == "combat_mod_icon")
  {
    SBattleModifier modifier;
    modifier.kind = std::atoi(element->GetScope().GetCharPtr());
    result.title = modifier.GetText();
    result.text = modifier.GetDescription();
    return result;
  }
  if (!named && name == "trait_icon")
  {
    named = true;
    if (const CTrait* trait = GetTraitDataBase() != nullptr ? GetTraitDataBase()->GetTrait(element->GetScope()) : nullptr)
    {
      result.title = trait->GetName();
      result.text = trait->BuildFullTooltip();
    }
  }
  if (!named)
  {
    // What a dialog holds it explains, the rows of a popup's lists too, which keep their own names; the rest is the
    // country screen's.
    GetUpdateableTooltip(result, element);
    if (result.title.IsEmpty() && result.text.IsEmpty())
      result = GetCountryViewTooltip(element);
    return result;
  }
  result.title = result.title.Trim();
  result.text = result.text.Trim();
  return result;
}
