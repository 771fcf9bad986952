#include "ingame/tordialog.h"

#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/tooltipspritebutton.h"
#include "gui/windowtype.h"
#include "ingame/ingameidler.h"

#include <algorithm>

namespace
{
const char* const AGREE_BUTTON = "AgreeButton";
const char* const DECLINE_BUTTONS[] = {"DeclineButton", "CloseButton"};
} // namespace

CTorDialog::CTorDialog(CInGameIdler* idler, const CString& windowTemplate)
    : CTorDialog(static_cast<CTorIdler*>(idler), windowTemplate)
{
  m_Idler = idler;
}

CTorDialog::CTorDialog(CTorIdler* controller, const CString& windowTemplate)
    : m_Controller(controller), m_Template(windowTemplate), m_AgreeObserver(this, &CTorDialog::OnAgree),
      m_DeclineObserver(this, &CTorDialog::OnDecline)
{
  CGui* gui = controller != nullptr ? controller->GetGui() : nullptr;
  if (gui == nullptr)
    return;
  m_Window = gui->CreateWindow(windowTemplate);
  if (m_Window == nullptr)
    return;
  m_Window->Show();
  Attach(GetButton(AGREE_BUTTON), &m_AgreeObserver);
  for (const char* name : DECLINE_BUTTONS)
    Attach(GetButton(name), &m_DeclineObserver);
  const CCountryTag player = controller->GetPlayerTag();
  SetLeftShield(player);
  SetRightShield(player);
}

CTorDialog::~CTorDialog()
{
  DetachAll();
  if (IsWindowAlive())
    m_Window->Remove();
}

bool CTorDialog::IsWindowAlive() const
{
  return m_Window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_Window);
}

CButton* CTorDialog::GetButton(const char* name) const
{
  return m_Window != nullptr ? m_Window->GetButton(name) : nullptr;
}

void CTorDialog::Attach(CButton* button, CButtonObserver* observer)
{
  if (button == nullptr)
    return;
  button->AddObserver(observer);
  m_Attached.emplace_back(button, observer);
}

void CTorDialog::Detach(CButton* button, CButtonObserver* observer)
{
  const auto found = std::find(m_Attached.begin(), m_Attached.end(), std::make_pair(button, observer));
  if (found == m_Attached.end())
    return;
  button->RemoveObserver(observer);
  m_Attached.erase(found);
}

void CTorDialog::DetachAll()
{
  if (IsWindowAlive())
    for (const auto& [button, observer] : m_Attached)
      button->RemoveObserver(observer);
  m_Attached.clear();
}

bool CTorDialog::OwnsGuiObject(const CGuiObject* object) const
{
  if (m_Window == nullptr || object == nullptr)
    return false;
  return object == m_Window || object == m_Window->GetBackground() || m_Window->Contains(object);
}

void CTorDialog::SetElementNames(const CString& name)
{
  if (m_Window != nullptr)
    m_Window->SetElementNames(name);
}

bool CTorDialog::HasShield(const char* name) const
{
  return m_Window != nullptr && m_Window->GetType()->FindChildType(name) != nullptr;
}

// The shields are not drawn yet; the dialog keeps the country each shows.
void CTorDialog::SetLeftShield(const CCountryTag& tag)
{
  if (HasShield("LeftShield"))
    m_LeftShield = tag;
}

void CTorDialog::SetRightShield(const CCountryTag& tag)
{
  if (HasShield("RightShield"))
    m_RightShield = tag;
}
