/*
 * Ties a player's list entry to its window. Controls are looked up by name at each use, and a
 * lookup gives null when there is no window. The entry observes its shield from construction to
 * destruction, and owns the transfer handed to it.
 */
#include "frontend/humanitem.h"

#include "country/country.h"
#include "frontend/frontend.h"
#include "frontend/gamesetup.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "net/largefile.h"
#include "text/localisedtext.h"
#include "state/currentgamestate.h"

CHumanItem::CHumanItem(CGui* gui, CGameSetup* room, const CPlayer& player, const CString& windowTemplate)
    : CStandardlistboxItem(gui, 0, windowTemplate), m_Room(room), m_Player(player),
      m_ShieldObserver(this, &CHumanItem::OnShieldClicked)
{
  if (CButton* shield = GetShield())
    shield->AddObserver(&m_ShieldObserver);
}

CHumanItem::~CHumanItem()
{
  // The transfer ends first, before the entry lets go of its window's controls.
  m_Transfer.reset();
  if (CButton* shield = GetShield())
    shield->RemoveObserver(&m_ShieldObserver);
}

CButton* CHumanItem::GetShield() const { return GetWindow() != nullptr ? GetWindow()->GetButton("player_shield") : nullptr; }

CButton* CHumanItem::GetKickButton() const { return GetWindow() != nullptr ? GetWindow()->GetButton("button_kick") : nullptr; }

CButton* CHumanItem::GetBanButton() const { return GetWindow() != nullptr ? GetWindow()->GetButton("button_ban") : nullptr; }

void CHumanItem::OnShieldClicked()
{
  // Index 0 counts as no country chosen, so the click does nothing.
  if (m_Player.GetCountry().GetIndex() == 0)
    return;
  const CCountry* country = m_Player.GetCountry().GetCountry();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (CProvince* capital = country != nullptr ? state->GetProvince(country->GetCapitalId()) : nullptr)
    m_Room->GetFrontEnd()->CenterOnProvince(capital);
}

void CHumanItem::SetTransfer(std::unique_ptr<CLargefileHandler> transfer)
{
  // A transfer already held is destroyed here, so handing over a new one restarts the entry's
  // progress text at 0.
  m_Transfer = std::move(transfer);
  LocalisedText text = GetText(TEXT_TAG, "SAVE_PROG");
  text.SetArgument("VALUE", 0);
  if (CTextBox* box = GetWindow() != nullptr ? GetWindow()->GetTextBox("save_progress") : nullptr)
    box->SetText(CString("\xA7Y") + text.ToString(GetDisplayGrammar()) + "\xA7W");
}
