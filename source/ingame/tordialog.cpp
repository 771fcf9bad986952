/*
 * Wraps a GUI window built from a named template and wires its agree and decline buttons to the
 * dialog's handlers. The constructor creates and shows the window, attaches the observers and sets
 * both shields to the player's country; the destructor undoes this in reverse. The window belongs
 * to the GUI's object tree and may vanish before the dialog does, so teardown asks whether it is
 * still known. Without a window the dialog still exists, and its setters and lookups do nothing or
 * return null or zero.
 */
#include "ingame/tordialog.h"

#include "core/log.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "gui/tooltipspritebutton.h"
#include "gui/windowtype.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "scene/2dobject.h"
#include "types/flagshield.h"

#include <algorithm>

namespace
{
const char* const AGREE_BUTTON = "AgreeButton";
// A template may have either button or both; they lead to the same handler.
const char* const DECLINE_BUTTONS[] = {"DeclineButton", "CloseButton"};
} // namespace

// A null idler stays null through the cast and gives a dialog without a window. The delegated
// constructor runs first, so m_Idler is not yet set while the window is built.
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

// The observers are members of the dialog, so they leave the buttons before the window is removed
// and before they are destroyed themselves.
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

// Each pair is recorded so that it can be undone later; a button the template lacks is skipped.
void CTorDialog::Attach(CButton* button, CButtonObserver* observer)
{
  if (button == nullptr)
    return;
  button->AddObserver(observer);
  m_Attached.emplace_back(button, observer);
}

// Only a recorded pair is removed, so a second call does nothing. The button must still exist, as
// the window is not checked here.
void CTorDialog::Detach(CButton* button, CButtonObserver* observer)
{
  const auto found = std::find(m_Attached.begin(), m_Attached.end(), std::make_pair(button, observer));
  if (found == m_Attached.end())
    return;
  button->RemoveObserver(observer);
  m_Attached.erase(found);
}

// When the window is gone its buttons are not touched, only forgotten.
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

// Asks the template's type rather than the live icons, so a shield counts even when its sprite
// cannot show a flag.
bool CTorDialog::HasShield(const char* name) const
{
  return m_Window != nullptr && m_Window->GetType()->FindChildType(name) != nullptr;
}

namespace
{
void ReportMissing(const CString& windowTemplate, const char* element)
{
  KLOG(LOG_KESTREL_ERROR) << "The dialog window " << windowTemplate << " has no element " << element << std::endl;
}
} // namespace

// The text is kept even when no box can show it. A missing box is logged only when there is a
// window that should have had it.
void CTorDialog::SetTitle(const CString& title)
{
  m_Title = title;
  if (CInstantTextBox* box = GetInstantTextBox("Title"))
    box->SetText(title);
  else if (m_Window != nullptr)
    ReportMissing(m_Template, "Title");
}

void CTorDialog::SetDescription(const CString& description)
{
  m_Description = description;
  if (CInstantTextBox* box = GetInstantTextBox("Description"))
    box->SetText(description);
  else if (m_Window != nullptr)
    ReportMissing(m_Template, "Description");
}

// False only when the template has no such shield or there is no window. A declared shield whose
// sprite takes no flag still gives true, so the callers record the tag although nothing is drawn.
bool CTorDialog::SetShieldFlag(const char* name, int32_t index, bool organisation)
{
  CIcon* icon = GetIcon(name);
  auto* shield = icon != nullptr ? dynamic_cast<IFlagShield*>(icon->GetSprite()) : nullptr;
  if (shield == nullptr)
    return HasShield(name);
  shield->SetFlag(index, organisation);
  return true;
}

void CTorDialog::SetLeftShield(const CCountryTag& tag)
{
  if (SetShieldFlag("LeftShield", tag.GetIndex(), false))
    m_LeftShield = tag;
}

void CTorDialog::SetRightShield(const CCountryTag& tag)
{
  if (SetShieldFlag("RightShield", tag.GetIndex(), false))
    m_RightShield = tag;
}

// An organisation's id is no country index, so the tag on this side goes back to its default.
void CTorDialog::SetLeftOrganisationShield(int32_t id)
{
  if (SetShieldFlag("LeftShield", id, true))
    m_LeftShield = CCountryTag();
}

void CTorDialog::SetRightOrganisationShield(int32_t id)
{
  if (SetShieldFlag("RightShield", id, true))
    m_RightShield = CCountryTag();
}

// The new icon takes the shield's place. The shield is only hidden, so it can still be found by
// name and still supplies the position.
void CTorDialog::SetIcon(const char* shieldName, const char* iconName, const CString& iconType)
{
  CIcon* shield = GetIcon(shieldName);
  CGui* gui = m_Window != nullptr ? m_Window->GetGui() : nullptr;
  if (shield == nullptr || gui == nullptr)
  {
    if (m_Window != nullptr)
      ReportMissing(m_Template, shieldName);
    return;
  }
  CIcon* icon = gui->CreateIcon(iconType, m_Window->GetRootObject());
  if (icon == nullptr)
    return;
  shield->Hide();
  icon->SetPosition(shield->GetPosition());
  m_Window->AddObject(iconName, icon);
  icon->Show();
}

void CTorDialog::SetLeftIcon(const CString& iconType) { SetIcon("LeftShield", "LeftIcon", iconType); }

void CTorDialog::SetRightIcon(const CString& iconType) { SetIcon("RightShield", "RightIcon", iconType); }

void CTorDialog::SetPosition(int16_t x, int16_t y)
{
  if (m_Window != nullptr)
    m_Window->SetPositionXY(x, y);
}

CPoint<int16_t> CTorDialog::GetPosition() const
{
  int32_t x = 0;
  int32_t y = 0;
  if (m_Window != nullptr)
    m_Window->GetScreenPosition(x, y);
  return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

void CTorDialog::Show()
{
  if (m_Window != nullptr)
    m_Window->Show();
}

void CTorDialog::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

void CTorDialog::CentreOnScreen(const CPoint<int32_t>& screen)
{
  if (m_Window == nullptr)
    return;
  const CPoint<int16_t> size = m_Window->GetSize();
  // On a 1920 by 1080 screen a 400 by 300 window goes to 760, 390. A window larger than the screen
  // gets a negative position and overhangs both sides.
  SetPosition(static_cast<int16_t>(screen.x / 2 - size.x / 2), static_cast<int16_t>(screen.y / 2 - size.y / 2));
}

void CTorDialog::BringToFront()
{
  if (m_Window != nullptr)
    m_Window->BringToFront();
}

void CTorDialog::SendToBack()
{
  if (m_Window != nullptr)
    m_Window->SendToBack();
}

CInstantTextBox* CTorDialog::GetInstantTextBox(const CString& name) const
{
  return m_Window != nullptr ? m_Window->GetInstantTextBox(name) : nullptr;
}

CGuiListbox* CTorDialog::GetListBox(const CString& name) const
{
  return m_Window != nullptr ? m_Window->GetListbox(name) : nullptr;
}

CIcon* CTorDialog::GetIcon(const CString& name) const { return m_Window != nullptr ? m_Window->GetIcon(name) : nullptr; }
