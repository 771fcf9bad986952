/*
 * Builds a side menu's window from its GUI template and replaces it on reload, keeping the open or
 * closed state. The menu has no state of its own for being open: it is open while its window
 * exists and is visible. Each operation accepts a missing window.
 */
#include "screens/sidemenu/sidemenu.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "ingame/ingameidler.h"
#include "screens/ingamescreen_local.h"

namespace
{
CGui* GuiOf(const CInGameIdler* controller) { return controller != nullptr ? controller->GetGui() : nullptr; }

// The layout file that defines the template; empty when no manager knows it.
CString LayoutFileOf(const CInGameIdler* controller, const CString& windowTemplate)
{
  CGui* gui = GuiOf(controller);
  const CGuiType* type = gui != nullptr && !windowTemplate.IsEmpty() ? gui->GetType(windowTemplate) : nullptr;
  return type != nullptr ? type->GetSourceFile() : CString();
}
} // namespace

// The layout file is looked up from the parameters because the base is initialised before
// m_Controller and m_Template.
CSideMenu::CSideMenu(CInGameIdler* controller, const CString& windowTemplate)
    : CReloadableInterface(LayoutFileOf(controller, windowTemplate)), m_Controller(controller),
      m_Template(windowTemplate)
{
  CGui* gui = GuiOf(controller);
  m_Window = gui != nullptr && !windowTemplate.IsEmpty() ? gui->CreateWindow(windowTemplate) : nullptr;
}

CSideMenu::~CSideMenu() { Kill(m_Window); }

bool CSideMenu::Reload()
{
  // Read before Hide(), which would make the answer false. Hide() and Show() are virtual, so a
  // derived menu's own versions run during the reload too.
  const bool open = IsOpen();
  Hide();
  Kill(m_Window);
  CGui* gui = GuiOf(m_Controller);
  m_Window = gui != nullptr && !m_Template.IsEmpty() ? gui->CreateWindow(m_Template) : nullptr;
  if (open)
    Show();
  else
    Hide();
  return true;
}

void CSideMenu::Show()
{
  if (m_Window != nullptr)
    m_Window->Show();
}

void CSideMenu::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

bool CSideMenu::IsOpen() const { return m_Window != nullptr && m_Window->IsVisible(); }

void CSideMenu::BringToFront()
{
  if (m_Window != nullptr)
    m_Window->BringToFront();
}
