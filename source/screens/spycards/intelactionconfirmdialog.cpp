/*
 * Asks the player to confirm the action that the spy card window holds, then turns it into session
 * commands. The constructor picks the text by the kind of action (spy or satellite) and by what it
 * is aimed at. OnAgree reads the same window fields again and posts the mission first, then the
 * changes to the stocks. Nothing is changed directly here, so the game state moves only through
 * the posted commands.
 */
#include "screens/spycards/intelactionconfirmdialog.h"

#include "commands/economycommands.h"
#include "commands/espionagecommands.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "gui/fixedwindow.h"
#include "map/region.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/ingamescreen.h"
#include "screens/spycards/spycardui.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
constexpr int32_t SPY_CARD_ACTION_MISSION = 14;
constexpr int32_t REGION_SELECTION = 1;
constexpr int32_t COUNTRY_SELECTION = 2;
constexpr int32_t NO_SELECTION = 3;

CCountryTag PlayerTag()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry() : CCountryTag();
}

// Id 0 stands for no province, as an action without a province target leaves it.
const CProvince* ProvinceOf(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && id != 0 ? state->GetProvince(id) : nullptr;
}

// Finds the card by its id at the time of the call, so the result is null when the player no
// longer has that card.
const CSpyCard* CardOf(const CSpyCardUI& window)
{
  const CCountryTag tag = PlayerTag();
  const CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr;
  return country != nullptr ? country->FindSpyCard(window.m_Card) : nullptr;
}
} // namespace

// The dialog keeps a reference to the window and does not copy the order. The window has to
// outlive the dialog, and its action, card and target fields must stay as they are until the
// player answers.
CIntelActionConfirmDialog::CIntelActionConfirmDialog(CInGameScreen& screen, CSpyCardUI& window)
    : CTorDialog(&screen, CString("DefaultDialog")), m_Screen(screen), m_Window(window)
{
  const CSpyAction* action = window.m_Action;
  SetLeftShield(PlayerTag());
  SetRightShield(window.m_TargetCountry);
  const CSpyCard* card = CardOf(window);
  const CString spy = card != nullptr ? card->GetName() : CString();
  const CString title = action != nullptr ? action->GetLocalisedTitle() : CString();
  LocalisedText description = GetText(TEXT_TAG, CString("CONFIRM_SPY_ACTION_DESC"));
  if (window.m_Satellite == 0)
  {
    SetTitle(GetText(TEXT_TAG, CString("CONFIRM_SPY_ACTION_TITLE")).ToString(GetDisplayGrammar()));
    // Only a country target gets the country text. Any other spy action uses the province text,
    // with an empty name when there is no province.
    if (action != nullptr && action->GetSelection() == COUNTRY_SELECTION)
    {
      description = GetText(TEXT_TAG, CString("CONFIRM_SPY_COUNTRY_DESC"));
      description.SetArgument(CString("MISSION"), title);
      const CCountry* target = window.m_TargetCountry.IsValid() ? window.m_TargetCountry.GetCountry() : nullptr;
      description.SetArgument(CString("COUNTRY"), target != nullptr ? target->GetName() : CString());
    }
    else
    {
      description = GetText(TEXT_TAG, CString("CONFIRM_SPY_ACTION_DESC"));
      description.SetArgument(CString("MISSION"), title);
      const CProvince* province = ProvinceOf(window.m_TargetProvince);
      description.SetArgument(CString("PROVINCE"), province != nullptr ? province->GetName() : CString());
    }
    // Set after the branches because both spy texts name the spy; setting it earlier would be lost
    // when the description is replaced.
    description.SetArgument(CString("NAME"), spy);
  }
  else
  {
    SetTitle(GetText(TEXT_TAG, CString("CONFIRM_SAT_ACTION_TITLE")).ToString(GetDisplayGrammar()));
    // An action without a target has no region to name, so it gets a text that takes the mission
    // alone.
    if (action != nullptr && action->GetSelection() == NO_SELECTION)
    {
      description = GetText(TEXT_TAG, CString("CONFIRM_GLOBAL_ACTION_DESC"));
      description.SetArgument(CString("MISSION"), title);
    }
    else
    {
      description = GetText(TEXT_TAG, CString("CONFIRM_SAT_ACTION_DESC"));
      description.SetArgument(CString("MISSION"), action != nullptr ? action->GetLocalisedDesc() : CString());
      description.SetArgument(CString("PROVINCE"),
                              window.m_TargetRegion != nullptr ? window.m_TargetRegion->GetName() : CString());
    }
  }
  SetDescription(description.ToString(GetDisplayGrammar()));
  if (GetWindow() != nullptr)
    GetWindow()->SetMoveable(false);
  CentreOnScreen(screen.GetScreenSize());
  const CPoint<int16_t> at = GetPosition();
  // Has to follow the centring, as the offset is added to the position that gives: a dialog
  // centred at (400, 300) ends up at (550, 450).
  SetPosition(static_cast<int16_t>(at.x + 150), static_cast<int16_t>(at.y + 150));
  Show();
  BringToFront();
}

void CIntelActionConfirmDialog::OnAgree()
{
  const CSpyAction* action = m_Window.m_Action;
  CSession* session = m_Screen.GetSession();
  const CCountryTag player = PlayerTag();
  CCountry* country = player.IsValid() ? player.GetCountry() : nullptr;
  // Without an action, a session or a country there is nothing to order. The base's handling of
  // the agreement still runs, but no command is posted.
  if (action == nullptr || session == nullptr || country == nullptr)
  {
    CTorDialog::OnAgree();
    return;
  }
  // The card's mission and both stocks change through commands, on every machine alike.
  if (m_Window.m_Satellite == 0)
  {
    // The mission is addressed by the card's id and skill as they are now, not as they were when
    // the dialog opened.
    if (const CSpyCard* card = CardOf(m_Window))
      session->PostCommand(std::make_unique<CChangeSpyMission>(player, m_Window.m_TargetCountry,
                                                               SPY_CARD_ACTION_MISSION, card->GetID(), card->GetSkill(),
                                                               action->GetName(), m_Window.m_TargetProvince));
  }
  else
  {
    const CRegion* region = m_Window.m_TargetRegion;
    // An action without a target is posted for the region of the player's capital, whatever region
    // the window holds. Without a capital the region stays null and the command carries an empty
    // key.
    if (action->GetSelection() == NO_SELECTION)
    {
      const CProvince* capital = country->GetCapitalLocation();
      region = capital != nullptr ? capital->GetRegion() : nullptr;
    }
    if (action->GetSelection() == REGION_SELECTION || action->GetSelection() == NO_SELECTION)
      session->PostCommand(std::make_unique<CChangeSatelliteMission>(player, m_Window.m_TargetCountry,
                                                                     action->GetName(),
                                                                     region != nullptr ? region->GetKey() : CString()));
    // The command is given the amount that remains, not the difference: with 5 in stock and a cost
    // of 2 it carries 3. The stock is read here, when the player agrees, so changes made while the
    // dialog was open are counted.
    session->PostCommand(std::make_unique<CChangeResourceCommand>(
        player, GOODS_SATELLITES, country->GetPool().Get(GOODS_SATELLITES) - CFixedPoint(action->GetCost())));
  }
  // An action that costs nothing posts no change of the spies. Otherwise the command again carries
  // what remains.
  if (action->GetCost() > 0)
    session->PostCommand(std::make_unique<CChangeResourceCommand>(
        player, GOODS_SPIES, country->GetPool().Get(GOODS_SPIES) - CFixedPoint(action->GetCost())));
  // Asked for after the commands are posted, so that the country view is drawn again for the new
  // order.
  m_Screen.RequestCountryViewRefresh();
  CTorDialog::OnAgree();
}
