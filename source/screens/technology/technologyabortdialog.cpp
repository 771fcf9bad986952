#include "screens/technology/technologyabortdialog.h"

#include "commands/researchcommands.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "technology/technology.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The window type also serves offers with an acceptance chance, which a stop has not.
void HideChance(const CFixedWindow& window)
{
  if (CInstantTextBox* chance = window.GetInstantTextBox("chance_string"))
  {
    chance->SetText(CString());
    chance->Hide();
  }
  if (CButton* background = window.GetButton("diplo_popup_chance_bg"))
    background->Hide();
  if (CIcon* background = window.GetIcon("diplo_popup_chance_bg"))
    background->Hide();
}
} // namespace

CTechnologyAbortDialog::CTechnologyAbortDialog(const CTechnology& technology, CInGameIdler* controller)
    : CTorDialog(controller, TEMPLATE), m_Technology(technology), m_Owner(controller)
{
  const CCountryTag player = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  SetLeftShield(player);
  SetRightShield(player);
  LocalisedText description = GetText(TEXT_TAG, "CANCEL_RESEARCH_DESC");
  description.SetArgument("NAME", technology.GetName());
  SetDescription(description.ToString(GetDisplayGrammar()));
  SetTitle(Localised("CANCEL_RESEARCH_TITLE"));
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  HideChance(*window);
  if (CButton* agree = GetAgreeButton())
    agree->SetText(Localised("YES"));
  if (CButton* decline = GetDeclineButton())
    decline->SetText(Localised("NO"));
  window->SetMoveable(false);
  if (controller != nullptr)
  {
    const CPoint<int32_t> screen = controller->GetScreenSize();
    const CPoint<int16_t> size = window->GetSize();
    SetPosition(static_cast<int16_t>(screen.x / 2 - size.x / 2), static_cast<int16_t>(screen.y / 2 - size.y / 2));
  }
  Show();
  BringToFront();
  // Shown with the window, they are hidden again.
  HideChance(*window);
}

CTechnologyAbortDialog::~CTechnologyAbortDialog() = default;

void CTechnologyAbortDialog::OnAgree()
{
  if (CSession* session = m_Owner != nullptr ? m_Owner->GetSession() : nullptr)
    session->PostCommand(std::make_unique<CStopResearchCommand>(m_Owner->GetPlayerTag(), &m_Technology));
  CTorDialog::OnAgree();
}
