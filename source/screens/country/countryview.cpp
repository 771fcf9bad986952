/*
 * Gives the country screens their shared life cycle: two windows made by type name, common buttons
 * bound to them, and everything released again in reverse. The controller supplies the GUI, the
 * player's country and the session, and each use copes with its absence. Reload runs release,
 * creation and binding in that order, leaving the screen hidden. The mode arrows don't write the
 * automation value; they post a command and have the controller close and reopen the screen.
 */
#include "screens/country/countryview.h"

#include "commands/setupcommands.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "net/session.h"
#include "politics/faction.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
// The file the window type was read from, under which its reload is asked for.
CString SourceFileOf(const CInGameScreen* controller, const CString& type)
{
  // The type is looked up only to learn its file; without a controller, a GUI or a known type the
  // name is empty.
  const CGui* gui = controller != nullptr ? controller->GetGui() : nullptr;
  const CGuiType* found = gui != nullptr && !type.IsEmpty() ? gui->GetType(type) : nullptr;
  return found != nullptr ? found->GetSourceFile() : CString();
}

// Takes the member by reference and nulls it in every case, so a second release does nothing. The
// GUI is asked first whether it still knows the window, because the pointer may have outlived it.
void Release(const CGui* gui, CFixedWindow*& window)
{
  if (window != nullptr && gui != nullptr && gui->IsKnownObject(window))
    window->Remove();
  window = nullptr;
}
} // namespace

// The source file is worked out from the parameters, since the base is initialised before the
// members. Virtual calls made from this body reach this class's own versions: a derived screen's
// OnModeChanged does not run here, and it must bind its own elements in its own constructor.
CCountryView::CCountryView(CInGameScreen* controller, const CString& mainWindowType, const CString& topWindowType,
                           int32_t automationArea)
    : CReloadableInterface(SourceFileOf(controller, mainWindowType)), m_AutomationArea(automationArea),
      m_Controller(controller), m_MainType(mainWindowType), m_TopType(topWindowType)
{
  CreateWindows();
  BindBaseButtons();
}

// By now the derived part is gone, so a derived screen has to take its own observers off these
// windows in its own destructor.
CCountryView::~CCountryView() { ReleaseWindows(); }

void CCountryView::CreateWindows()
{
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  if (gui == nullptr)
    return;
  // A type the layouts lack would log a line at each start: such a screen simply has no window.
  m_MainWindow = gui->GetType(m_MainType) != nullptr ? gui->CreateWindow(m_MainType) : nullptr;
  m_TopWindow = gui->GetType(m_TopType) != nullptr ? gui->CreateWindow(m_TopType) : nullptr;
  if (m_MainWindow != nullptr)
    m_MainWindow->Hide();
  if (m_TopWindow != nullptr)
    m_TopWindow->Hide();
}

void CCountryView::BindBaseButtons()
{
  m_Bindings.Attach(m_MainWindow, "close_button", m_Close);
  m_Bindings.Attach(m_MainWindow, "mode_arrow_left", m_LeftArrow);
  m_Bindings.Attach(m_MainWindow, "mode_arrow_right", m_RightArrow);
  OnModeChanged();
}

void CCountryView::ReleaseWindows()
{
  const CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  // The observers are members of this view and sit on buttons inside the windows, so they come off
  // while those buttons still exist.
  m_Bindings.DetachAll(gui);
  Release(gui, m_MainWindow);
  Release(gui, m_TopWindow);
}

bool CCountryView::Reload()
{
  // A virtual call, so a derived screen closes its own extra windows too while the old ones are
  // still there.
  Hide();
  ReleaseWindows();
  CreateWindows();
  BindBaseButtons();
  return true;
}

void CCountryView::Show()
{
  if (m_TopWindow != nullptr)
    m_TopWindow->Show();
  SetHeadlineFont(m_MainWindow != nullptr ? m_MainWindow->GetTextBox("headline") : nullptr,
                  m_Controller != nullptr ? m_Controller->GetPlayerTag().GetCountry() : nullptr);
  if (m_MainWindow != nullptr)
    m_MainWindow->Show();
  // Runs the hook once both windows are up, so a derived screen can adjust visible elements.
  OnModeChanged();
}

void CCountryView::Hide()
{
  if (m_MainWindow != nullptr)
    m_MainWindow->Hide();
  if (m_TopWindow != nullptr)
    m_TopWindow->Hide();
}

bool CCountryView::IsShown() const { return m_MainWindow != nullptr && m_MainWindow->IsVisible(); }

void CCountryView::PrepareWindows()
{
  // The main window is raised last and so ends up in front of the strip.
  for (CFixedWindow* window : {m_TopWindow, m_MainWindow})
    if (window != nullptr)
      window->BringToFront();
}

void CCountryView::SetSkin()
{
  // The sample world ships no skin pictures: the layout's background stays whenever the file is missing.
  const CCountry* player = m_Controller != nullptr ? m_Controller->GetPlayerTag().GetCountry() : nullptr;
  // The file decides only whether the skin is applied; the sprite's name is the same for every
  // tag. A tag of "GER" asks for "gfx/interface/skins/country_bg_GER.dds".
  if (player == nullptr || !VirtualFileSystem::Exists(GetSkinPath(CString(player->GetCountryTag().GetTag()))))
    return;
  if (CIcon* icon = m_MainWindow != nullptr ? m_MainWindow->GetIcon("bg_countryskin") : nullptr)
    icon->SetSpriteType("GFX_country_bg");
}

SToolTipText CCountryView::GetToolTip(CGuiObject*) { return SToolTipText(); }

int32_t CCountryView::GetAutomation() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetAutomation(m_AutomationArea) : 0;
}

void CCountryView::NextMode()
{
  // From 0 this gives 1; from 1 it gives 2, which wraps to 0.
  const int32_t value = GetAutomation() + 1;
  SetAutomation(value >= 2 ? 0 : value);
}

void CCountryView::PreviousMode()
{
  // From 1 this gives 0; from 0 it gives -1, which wraps to 1.
  const int32_t value = GetAutomation() - 1;
  SetAutomation(value < 0 ? 1 : value);
}

void CCountryView::SetAutomation(int32_t value)
{
  // Every machine's days read the switch, so it changes through a command for this machine's player entry.
  if (CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr)
    session->PostCommand(
        std::make_unique<CSetAutomationCommand>(m_Controller->GetLocalMachineId(), m_AutomationArea, value));
  OnModeChanged();
  if (m_Controller != nullptr)
  {
    // Showing the view that is already current closes it, as CloseScreen relies on, so the first
    // call closes and the second opens. The index is read beforehand so that both calls name the
    // same view.
    const int32_t index = m_Controller->GetCurrentCountryView();
    m_Controller->ShowCountryView(index);
    m_Controller->ShowCountryView(index);
  }
}

void CCountryView::ApplyAutomationLock()
{
  if (m_MainWindow == nullptr)
    return;
  // Only the value 1 locks the window. The top strip is left as it is.
  if (GetAutomation() != 1)
    m_MainWindow->Enable();
  else
    m_MainWindow->Disable();
}

void CCountryView::CloseScreen()
{
  // The same call would open a screen if none were shown, hence the test before it.
  if (m_Controller != nullptr && m_Controller->IsAnyCountryViewOpen())
    m_Controller->ShowCountryView(m_Controller->GetCurrentCountryView());
}

CString CCountryView::GetModeText(int32_t value)
{
  if (value != 0 && value != 1)
    return CString();
  return GetText(TEXT_TAG, value == 0 ? MODE_NORMAL : MODE_AI).ToString(GetDisplayGrammar());
}

void CCountryView::SetHeadlineFont(CTextBox* headline, const CCountry* country)
{
  if (headline == nullptr || country == nullptr)
    return;
  // A country outside any faction falls through to the default green font.
  const CFaction* faction = country->GetFaction();
  headline->SetFont(GetHeadlineFont(faction != nullptr ? faction->GetTag() : CString()));
}

CString CCountryView::GetHeadlineFont(const CString& factionKey)
{
  if (factionKey == "comintern")
    return "Jockey_30_glow_red";
  if (factionKey == "allies")
    return "Jockey_30_glow_blue";
  return "Jockey_30_glow_green";
}

CString CCountryView::GetSkinPath(const CString& tag) { return "gfx/interface/skins/country_bg_" + tag + ".dds"; }
