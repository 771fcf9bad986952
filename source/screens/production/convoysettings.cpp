/*
 * Runs the convoy settings window and owns the convoy creation window opened from it. BuildWindow
 * makes both and binds the buttons and check boxes; the destructor and Reload take them down in
 * the reverse sense, observers first. Clicks on the check boxes do not change the country here but
 * post commands to the session. Show copies the country's switches into the boxes, while Update
 * drives the creation window and decides whether the two create buttons are enabled.
 */
#include "screens/production/convoysettings.h"

#include "commands/convoycommands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "map/areas.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/production/convoycreationwindow.h"
#include "state/currentgamestate.h"

#include <memory>

namespace
{
// Ties a check box's name in the layout to the country's automation switch it stands for.
struct SSwitch
{
  const char* box;
  int32_t automation;
};
// The position in this table is also the index into m_Boxes and into the observer arrays of
// BuildWindow and DetachCheckBoxes. A reordering must be made in all of them, or a box would
// toggle another box's switch.
constexpr std::array<SSwitch, 3> SWITCHES = {{{"auto_resource", AUTOMATION_RESOURCE_CONVOYS},
                                              {"auto_supply", AUTOMATION_SUPPLY_CONVOYS},
                                              {"auto_maintain", AUTOMATION_MAINTAIN_CONVOYS}}};
} // namespace

// The base class needs the layout's source file before m_Frame exists, as bases are initialised
// ahead of members. A temporary frame is made just to ask for it.
CConvoySettings::CConvoySettings(CInGameScreen* controller, const CString& windowType)
    : CReloadableInterface(CDesignerWindow(controller, windowType).GetSourceFile()), m_Frame(controller, windowType),
      m_Controller(controller)
{
  BuildWindow();
}

CConvoySettings::~CConvoySettings()
{
  // The boxes belong to the frame's window, so their observers come off before the frame is
  // released.
  DetachCheckBoxes();
  m_Creation.reset();
  m_Frame.Release();
}

void CConvoySettings::BuildWindow()
{
  // Made ahead of the frame's window, so the creation window exists even when Create gives null
  // and the rest is skipped.
  m_Creation = std::make_unique<CConvoyCreationWindow>(m_Controller);
  CFixedWindow* window = m_Frame.Create();
  if (window == nullptr)
    return;
  CButtonBindings& bindings = m_Frame.GetBindings();
  bindings.Attach(window, "close", m_CloseObserver);
  bindings.Attach(window, "create_resource", m_ResourceObserver);
  bindings.Attach(window, "create_supply", m_SupplyObserver);
  CCheckBoxObserver* observers[] = {&m_AutoResourceObserver, &m_AutoSupplyObserver, &m_AutoMaintainObserver};
  for (size_t index = 0; index < SWITCHES.size(); ++index)
  {
    // A box the layout lacks leaves a null in its slot, which Show and DetachCheckBoxes step over.
    m_Boxes[index] = FindCheckBox(SWITCHES[index].box);
    if (m_Boxes[index] != nullptr)
      m_Boxes[index]->AddObserver(observers[index]);
  }
}

void CConvoySettings::DetachCheckBoxes()
{
  const CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  CCheckBoxObserver* observers[] = {&m_AutoResourceObserver, &m_AutoSupplyObserver, &m_AutoMaintainObserver};
  for (size_t index = 0; index < m_Boxes.size(); ++index)
  {
    // Touches a box only while the GUI still knows it, since the stored pointer does not keep the
    // box alive.
    if (m_Boxes[index] != nullptr && gui != nullptr && gui->IsKnownObject(m_Boxes[index]))
      m_Boxes[index]->RemoveObserver(observers[index]);
    // Cleared whether or not the observer could be removed, so a second call finds nothing to do
    // and no old pointer survives into a rebuild.
    m_Boxes[index] = nullptr;
  }
}

bool CConvoySettings::Reload()
{
  // Hiding comes first, while both windows still exist. The steps after it follow the destructor's
  // order, and BuildWindow then fills the same members again.
  Hide();
  DetachCheckBoxes();
  m_Creation.reset();
  m_Frame.Release();
  BuildWindow();
  return true;
}

// Null for a missing window, a missing element or one that is not a CCheckBox.
CCheckBox* CConvoySettings::FindCheckBox(const char* name) const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(name)) : nullptr;
}

void CConvoySettings::Show()
{
  m_Frame.ShowInFront();
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (country == nullptr)
    return;
  for (size_t index = 0; index < SWITCHES.size(); ++index)
    if (CCheckBox* box = m_Boxes[index])
    {
      // The silent setters keep the observers out of it: a plain set would call the toggle method
      // and post a command that flips the very switch being displayed.
      if (country->GetAutomation(SWITCHES[index].automation))
        box->SetSilently();
      else
        box->ClearSilently();
    }
}

void CConvoySettings::Hide()
{
  m_Frame.Hide();
  if (m_Creation != nullptr)
    m_Creation->Hide();
}

void CConvoySettings::Update()
{
  // Runs ahead of the checks below, so the creation window is updated even when there is no
  // country or game state.
  if (m_Creation != nullptr)
    m_Creation->Update();
  CFixedWindow* window = GetWindow();
  const CCountry* country = GetPlayerCountry(m_Controller);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (window == nullptr || country == nullptr || state == nullptr)
    return;
  // The two flags ask different questions. A resource convoy needs a port in an area other than
  // the capital's that has no convoys at all; a supply convoy needs any owned port without convoys
  // of its own. With ports only in the capital's area, resource stays false while supply can still
  // become true.
  bool resource = false;
  bool supply = false;
  const COwnerArea* home = country->GetCapitalArea();
  for (const int32_t id : country->GetOwnedProvinces())
  {
    const CProvince* province = state->GetProvince(id);
    if (province == nullptr || !IsConvoyPort(*province))
      continue;
    const COwnerArea* area = province->GetOwnerArea();
    if (area != nullptr && area != home && area->GetConvoys().empty())
      resource = true;
    if (province->GetConvoys().empty())
      supply = true;
  }
  // With an automation switched on, its button stays off even if a port qualifies.
  resource = resource && !country->GetAutomation(AUTOMATION_RESOURCE_CONVOYS);
  supply = supply && !country->GetAutomation(AUTOMATION_SUPPLY_CONVOYS);
  for (const auto& [name, enabled] : {std::pair{"create_resource", resource}, std::pair{"create_supply", supply}})
    EnableButton(window->GetButton(name), enabled);
}

namespace
{
// The command carries the player's tag but no wanted state, so ticking and clearing a box post the
// same command. Without a controller or session nothing is posted.
template <class Command> void PostToggle(CInGameScreen* controller)
{
  if (CSession* session = controller != nullptr ? controller->GetSession() : nullptr)
    session->PostCommand(std::make_unique<Command>(controller->GetPlayerTag()));
}
} // namespace

void CConvoySettings::ToggleAutoResource() { PostToggle<CToggleAutoResourceConvoysCommand>(m_Controller); }

void CConvoySettings::ToggleAutoSupply() { PostToggle<CToggleAutoSupplyConvoysCommand>(m_Controller); }

void CConvoySettings::ToggleAutoMaintain() { PostToggle<CToggleAutoMaintainConvoysCommand>(m_Controller); }

// The flag given to Start tells the kinds apart: false for a resource convoy, true for a supply
// convoy.
void CConvoySettings::CreateResourceConvoy()
{
  if (m_Creation != nullptr)
    m_Creation->Start(false);
}

void CConvoySettings::CreateSupplyConvoy()
{
  if (m_Creation != nullptr)
    m_Creation->Start(true);
}
