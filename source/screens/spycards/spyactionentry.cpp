/*
 * Makes the rows of the spy card window that offer spy and satellite actions, and starts the
 * chosen one. Refresh enables a row's button by what the player and the card can afford, and
 * GetTooltip explains the action or why it is barred. Choosing a row hides the window and writes
 * the action into its fields, which the rest of the order reads. An action without a target goes
 * straight to the confirm dialog; the others first turn the map into a target picker. Both kinds
 * of row share the helpers for the player's stock, the duration and the map.
 */
#include "screens/spycards/spyactionentry.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "graphics/maptools.h"
#include "graphics/torgraphicalmap.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "modifier/modifier.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/espionage/spycardentry.h"
#include "screens/ingamescreen.h"
#include "screens/spycards/intelactionconfirmdialog.h"
#include "screens/spycards/spycardentry.h"
#include "screens/spycards/spycardui.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
constexpr int32_t NO_SELECTION = 3;
constexpr int32_t TARGET_MAP_MODE = 6;
const CString SIGN("\xA7");

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

CCountryTag PlayerTag()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry() : CCountryTag();
}

CCountry* PlayerCountry()
{
  const CCountryTag tag = PlayerTag();
  return tag.IsValid() ? tag.GetCountry() : nullptr;
}

// Without a player country the stock counts as zero, so rows with a cost are then disabled rather
// than failing.
CFixedPoint Stock(int32_t goods)
{
  CCountry* country = PlayerCountry();
  return country != nullptr ? country->GetPool().Get(goods) : CFixedPoint();
}

CEventScope PlayerScope()
{
  CEventScope scope;
  scope.country = PlayerTag();
  scope.fromCountry = NULL_COUNTRY_TAG;
  return scope;
}

int32_t Duration(const CSpyAction& action)
{
  const CCountry* country = PlayerCountry();
  return country != nullptr ? action.GetDuration(*country) : 0;
}

// Starts with its own line break and is empty for zero days, so callers can append it without
// testing.
CString DurationLine(const CSpyAction& action)
{
  const int32_t days = Duration(action);
  return days > 0 ? CString("\n") + Localised("mission_duration") + SIGN + "Y " + CString(days) + SIGN + "W" : CString();
}

// The map paints the target of the action for the window to pick up: single provinces (a country is aimed at
// through one of its provinces) or whole regions, each click taken by the map input.
void StartPainting(CInGameScreen& screen, const CSpyAction& action, int32_t filter)
{
  CTorGraphicalMap* map = screen.GetGraphicalMap();
  if (map == nullptr)
    return;
  CMapTools& tools = map->GetTools();
  tools.SetHighlightColor(CColor(2.5f, 1.0f, 1.0f, 1.0f));
  tools.SetClickMode(CMapTools::CLICK_HIGHLIGHT);
  // Selection 1 aims at whole regions; every other kind aims at single provinces, including an
  // action against a country.
  tools.SetGranularity(action.GetSelection() == 1 ? CMapTools::GRANULARITY_REGION : CMapTools::GRANULARITY_PROVINCE);
  tools.SetFilter(filter, PlayerTag());
  // Filter 0 means that the whole map may be highlighted; any other filter switches that off.
  tools.SetHighlightAll(filter == 0 ? 1 : 0);
  // Highlights and picks left from an earlier aim are dropped before the tools become active, or
  // they could be taken for the new target.
  tools.ClearHighlightList();
  tools.ClearPickedRegions();
  tools.SetActive(true);
  tools.SetChanged(true);
  screen.PushMapMode();
  screen.SelectMapMode(TARGET_MAP_MODE);
}

// Resets the three target fields only; the action, the card and the satellite flag stay as the
// caller set them.
void ClearSelection(CSpyCardUI& window)
{
  window.m_TargetCountry = NULL_COUNTRY_TAG;
  window.m_TargetProvince = 0;
  window.m_TargetRegion = nullptr;
}
} // namespace

// --- Spy actions ---

int32_t CSpyActionEntry::GetEffectiveChance(const CSpyAction& action)
{
  // The general modifier and the one named after the action are added together before they scale
  // the base chance, so they do not compound. Without a country the base chance is returned
  // unchanged.
  const CCountry* country = PlayerCountry();
  int64_t modifiers = 0;
  if (country != nullptr)
    modifiers = int64_t{country->GetGlobalModifier().GetValue(CString("spy_actions_chance_modifier")).GetRaw()} +
                country->GetGlobalModifier().GetValue(CString("spy_chance_") + action.GetName() + "_modifier").GetRaw();
  // Modifiers are in thousandths: a chance of 40 with modifiers of 250 gives 40 * 1250 / 1000 =
  // 50. The division drops the fraction, so 35 with 100 gives 38, not 38.5. The product is formed
  // in 64 bits to keep it from overflowing. The result is not held to 0..100.
  return static_cast<int32_t>(int64_t{action.GetChance()} * (1000 + modifiers) / 1000);
}

CSpyActionEntry::CSpyActionEntry(CInGameScreen& screen, CSpyCardUI& window, const CSpyCardEntry& plate,
                                 const CSpyAction& action)
    : CStandardlistboxItem(screen.GetGui(), 0, WINDOW), m_Screen(screen), m_Window(window), m_Plate(plate),
      m_Action(action), m_Scope(PlayerScope()), m_SelectObserver(this, &CSpyActionEntry::OnSelect)
{
  CFixedWindow* entry = GetWindow();
  if (entry == nullptr)
    return;
  entry->SetScope(CSpyCardUI::SCOPE);
  SetElementText(entry, "actionname", action.GetLocalisedTitle());
  SetElementText(entry, "cost", CString(action.GetCost()));
  SetElementText(entry, "chance", CString(GetEffectiveChance(action)) + "%");
  m_Select = entry->GetButton("select_action");
  if (m_Select != nullptr)
    m_Select->AddObserver(&m_SelectObserver);
}

CSpyActionEntry::~CSpyActionEntry()
{
  // The button may have been destroyed with its window before this row. The GUI is asked whether
  // it still knows the object, since removing an observer from a dead button would touch freed
  // memory.
  const CGui* gui = m_Screen.GetGui();
  if (m_Select != nullptr && gui != nullptr && gui->IsKnownObject(m_Select))
    m_Select->RemoveObserver(&m_SelectObserver);
}

void CSpyActionEntry::Refresh()
{
  const CSpyCard* card = m_Plate.FindCard();
  if (card == nullptr)
    return;
  // A card on a mission cannot take another, so every spy row is disabled and its title marked up
  // differently. The plain title is set again below once the card is free.
  if (card->IsOnMission())
  {
    EnableButton(m_Select, false);
    SetElementText(GetWindow(), "actionname", SIGN + "g" + m_Action.GetLocalisedTitle() + SIGN + "b");
    return;
  }
  // Both conditions must hold: an action costing 2 with a minimum skill of 3 needs at least 2
  // spies after rounding and a card of skill 3 or more.
  EnableButton(m_Select, Stock(GOODS_SPIES).GetRounded() >= m_Action.GetCost() &&
                             card->GetSkill() >= m_Action.GetSkillMin());
  SetElementText(GetWindow(), "actionname", m_Action.GetLocalisedTitle());
}

void CSpyActionEntry::OnSelect()
{
  const CSpyCard* card = m_Plate.FindCard();
  if (card == nullptr)
    return;
  m_Window.Hide();
  m_Window.m_Action = &m_Action;
  // The id is stored and not the pointer, so the dialog can look the card up again and notice when
  // it is gone.
  m_Window.m_Card = card->GetID();
  m_Window.m_Satellite = 0;
  if (m_Action.GetSelection() == NO_SELECTION)
  {
    // Clears what an earlier choice may have left, which the dialog would otherwise read as this
    // action's target.
    ClearSelection(m_Window);
    // The mission needs a country to run in: an action without a target works at home.
    m_Window.m_TargetCountry = PlayerTag();
    m_Screen.AddUpdateable(std::make_unique<CIntelActionConfirmDialog>(m_Screen, m_Window));
    return;
  }
  // No dialog is made on this path. The flag marks the window as waiting for a target while the
  // map, set up next, takes the clicks.
  m_Window.m_SelectingTarget = true;
  StartPainting(m_Screen, m_Action, 0);
  if (CTorGraphicalMap* map = m_Screen.GetGraphicalMap())
    map->GetTools().SetKeyword(KEYWORD_CHANCE, m_Action.GetChance());
}

SToolTipText CSpyActionEntry::GetTooltip(const CGuiObject*) const
{
  SToolTipText tip;
  const CSpyCard* card = m_Plate.FindCard();
  const CCountry* country = PlayerCountry();
  if (card == nullptr || country == nullptr)
    return tip;
  // While the card is busy the title tells of the mission it is running, which need not be this
  // row's action.
  if (card->IsOnMission())
  {
    const CSpyAction* running =
        CSpyCardDatabase::AccessInstance().FindSpyAction(card->GetAction(), card->GetID());
    const SSpyCardEntry placed = FindSpyCardEntry(*country, *card);
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    const CProvince* province = state != nullptr && placed.found ? state->GetProvince(placed.province) : nullptr;
    CTorDate until;
    // The end date is the presence's last mission change plus the running action's time: a change
    // on 1 March and 30 days give 31 March. If the running action is not found, no days are added.
    if (const CSpyPresence* presence = country->GetSpyPresence(card->GetTarget()))
      until = presence->GetLastMissionChangeDate();
    until.AddDays(running != nullptr ? running->GetTime() : 0);
    LocalisedText text = GetText(TEXT_TAG, CString("SPY_ON_MISSION"));
    text.SetArgument(CString("MISSION"), running != nullptr ? running->GetLocalisedTitle() : CString());
    text.SetArgument(CString("PROVINCE"), province != nullptr ? province->GetName() : CString());
    text.SetArgument(CString("DATE"), until.ToDisplayText(false, true));
    tip.title = text.ToString(GetDisplayGrammar());
  }
  else
  {
    CString title = SIGN + "Y" + m_Action.GetLocalisedTitle() + SIGN + "W\n" + m_Action.GetLocalisedDesc();
    // Tells one reason at most, and skill comes first: a card with too little skill is told so
    // even when spies are short as well.
    if (card->GetSkill() < m_Action.GetSkillMin())
      title += CString("\n") + SIGN + "R" + Localised("SPY_NOT_ENOUGH_SKILL") + SIGN + "W\n";
    else if (Stock(GOODS_SPIES).GetRounded() < m_Action.GetCost())
      title += CString("\n") + SIGN + "R" + Localised("SPY_NOT_ENOUGH_SPIES") + SIGN + "W\n";
    title += CString("\n") + Localised(m_Action.IsOffensive() ? "spyaction_offensive" : "spyaction_defensive");
    LocalisedText length = GetText(TEXT_TAG, CString("spyaction_length"));
    length.SetArgument(CString("TIME"), CString(m_Action.GetTime()));
    title += CString("\n") + length.ToString(GetDisplayGrammar());
    title += CString("\n") + Localised("REQUIRED_SKILL") + ": " + SIGN + "Y" + CString(m_Action.GetSkillMin()) + SIGN + "W";
    // A skill gain of zero in the action means that it sets none, and the general define is shown
    // instead.
    const CFixedPoint gain = m_Action.GetChanceSkillAdd() != CFixedPoint() ? m_Action.GetChanceSkillAdd()
                                                                          : GetDefine(DEFINE_COUNTRY_SPY_SKILL_ADD_CHANCE);
    title += CString("\n") + Localised("SPY_SKILL_GAIN_CHANCE") + ": " + SIGN + "Y" + CString(gain) + "%" + SIGN + "W";
    tip.title = title;
    // The effects are written for the scope stored when the row was made. The heading is left out
    // when there are none to list.
    const CString effects = m_Action.GetEffectsText(m_Scope);
    if (!effects.IsEmpty())
      tip.text = CString("\n") + Localised("spycard_action_effects") + "\n" + effects;
  }
  tip.title += DurationLine(m_Action);
  return tip;
}

// --- Satellite actions ---

CSatelliteActionEntry::CSatelliteActionEntry(CInGameScreen& screen, CSpyCardUI& window, const CSpyAction& action)
    : CStandardlistboxItem(screen.GetGui(), 0, WINDOW), m_Screen(screen), m_Window(window), m_Action(action),
      m_Scope(PlayerScope()), m_SelectObserver(this, &CSatelliteActionEntry::OnSelect)
{
  CFixedWindow* entry = GetWindow();
  if (entry == nullptr)
    return;
  entry->SetScope(CSpyCardUI::SCOPE);
  SetElementText(entry, "sat_actionname", action.GetLocalisedTitle());
  // The duration is worked out for the player's country when the row is made, and Refresh does not
  // write it again.
  SetElementText(entry, "duration", CString(Duration(action)));
  SetElementText(entry, "cost", CString(action.GetCost()));
  m_Select = entry->GetButton("sat_select_action");
  if (m_Select != nullptr)
    m_Select->AddObserver(&m_SelectObserver);
}

CSatelliteActionEntry::~CSatelliteActionEntry()
{
  const CGui* gui = m_Screen.GetGui();
  if (m_Select != nullptr && gui != nullptr && gui->IsKnownObject(m_Select))
    m_Select->RemoveObserver(&m_SelectObserver);
}

void CSatelliteActionEntry::Refresh()
{
  // Compares the exact stock, without the rounding that spy rows use: 1.5 satellites do not cover
  // a cost of 2. No card or skill is involved.
  const bool short_ = Stock(GOODS_SATELLITES) < CFixedPoint(m_Action.GetCost());
  EnableButton(m_Select, !short_);
  SetElementText(GetWindow(), "sat_actionname",
                 short_ ? SIGN + "g" + m_Action.GetLocalisedTitle() + SIGN + "b" : m_Action.GetLocalisedTitle());
}

void CSatelliteActionEntry::OnSelect()
{
  m_Window.Hide();
  m_Window.m_Action = &m_Action;
  // The dialog takes its satellite branch by this flag. The card id is left alone, as that branch
  // does not use it.
  m_Window.m_Satellite = 1;
  if (m_Action.GetSelection() == NO_SELECTION)
  {
    // The target stays empty here, unlike for a spy action at home; on agreement the dialog fills
    // in the capital's region itself.
    ClearSelection(m_Window);
    m_Screen.AddUpdateable(std::make_unique<CIntelActionConfirmDialog>(m_Screen, m_Window));
    return;
  }
  m_Window.m_SelectingTarget = true;
  // The filter depends on whether the action is offensive. Both values differ from 0, so
  // StartPainting does not highlight the whole map.
  StartPainting(m_Screen, m_Action, m_Action.IsOffensive() ? 0x41 : 0x03);
}

SToolTipText CSatelliteActionEntry::GetTooltip(const CGuiObject*) const
{
  SToolTipText tip;
  const CFixedPoint stock = Stock(GOODS_SATELLITES);
  if (stock < CFixedPoint(m_Action.GetCost()))
  {
    LocalisedText text = GetText(TEXT_TAG, CString("sat_no_satellites"));
    // Truncating the stock rounds the shortfall up to whole satellites: a cost of 3 with 1.5 in
    // stock reports 3 - 1 = 2 missing.
    text.SetArgument(CString("NUM"), CString(m_Action.GetCost() - stock.GetTruncated()));
    tip.title = text.ToString(GetDisplayGrammar());
    return tip;
  }
  // Reached only when the stock covers the cost; a shortage replaces the whole description with
  // the number missing.
  tip.title = SIGN + "Y" + m_Action.GetLocalisedTitle() + SIGN + "W\n\n" + m_Action.GetLocalisedDesc() +
              DurationLine(m_Action);
  tip.text = m_Action.GetEffectsText(m_Scope);
  return tip;
}
