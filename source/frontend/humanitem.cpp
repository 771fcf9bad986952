#include "frontend/humanitem.h"

#include "country/country.h"
#include "frontend/frontend.h"
#include "frontend/gamesetup.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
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
  if (CButton* shield = GetShield())
    shield->RemoveObserver(&m_ShieldObserver);
}

CButton* CHumanItem::GetShield() const { return GetWindow() != nullptr ? GetWindow()->GetButton("player_shield") : nullptr; }

CButton* CHumanItem::GetKickButton() const { return GetWindow() != nullptr ? GetWindow()->GetButton("button_kick") : nullptr; }

CButton* CHumanItem::GetBanButton() const { return GetWindow() != nullptr ? GetWindow()->GetButton("button_ban") : nullptr; }

void CHumanItem::OnShieldClicked()
{
  if (m_Player.GetCountry().GetIndex() == 0)
    return;
  const CCountry* country = m_Player.GetCountry().GetCountry();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (CProvince* capital = country != nullptr ? state->GetProvince(country->GetCapitalId()) : nullptr)
    m_Room->GetFrontEnd()->CenterOnProvince(capital);
}
