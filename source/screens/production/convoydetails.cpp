/*
 * Shows one convoy and turns the window's buttons and check boxes into commands. FindConvoy looks
 * the convoy up anew for each use, and a null result makes Update close the window. Show copies
 * the convoy's cargo into the check boxes, so SetConvoy has to come first; Update then refreshes
 * the figures and button states, but leaves the ticks alone. The check boxes are observed directly
 * rather than through the frame's bindings, so they need a detach of their own before the frame is
 * released.
 */
#include "screens/production/convoydetails.h"

#include "commands/convoycommands.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "economy/convoy.h"
#include "economy/goodspool.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "map/convoyshipcount.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/country/convoyfigures.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
CString Number(int32_t value) { return CString(std::to_string(value)); }

CString ProvinceName(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // A missing game state or an unknown id gives an empty name.
  const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr;
  return province != nullptr ? province->GetName() : CString();
}
} // namespace

// A row's position is also its index in m_CargoBoxes, so the two arrays must keep the same length.
// The goods number is separate from that position.
const std::array<CConvoyDetails::SCargo, 6> CConvoyDetails::CARGO = {{
    {"ship_supplies", "supplies_value", GOODS_SUPPLIES},
    {"ship_fuel", "fuel_value", GOODS_FUEL},
    {"ship_oil", "oil_value", GOODS_CRUDE_OIL},
    {"ship_metal", "metal_value", GOODS_METAL},
    {"ship_energy", "energy_value", GOODS_ENERGY},
    {"ship_raremat", "raremat_value", GOODS_RARE_MATERIALS},
}};

// The base class is built before m_Frame, so a temporary CDesignerWindow supplies the layout's
// source file.
CConvoyDetails::CConvoyDetails(CInGameScreen* controller, const CString& windowType)
    : CReloadableInterface(CDesignerWindow(controller, windowType).GetSourceFile()), m_Frame(controller, windowType),
      m_Controller(controller)
{
  BuildWindow();
}

CConvoyDetails::~CConvoyDetails()
{
  // Done before the release, while the boxes can still be found in the GUI.
  DetachCheckBoxes();
  m_Frame.Release();
}

void CConvoyDetails::BuildWindow()
{
  CFixedWindow* window = m_Frame.Create();
  if (window == nullptr)
    return;
  CButtonBindings& bindings = m_Frame.GetBindings();
  bindings.Attach(window, "close", m_CloseObserver);
  bindings.Attach(window, "cancel", m_CancelObserver);
  bindings.Attach(window, "transports_plus", m_PlusObserver);
  bindings.Attach(window, "transports_minus", m_MinusObserver);
  for (size_t index = 0; index < CARGO.size(); ++index)
  {
    // A box that the layout lacks stays null, so each use of m_CargoBoxes tests for it.
    m_CargoBoxes[index] = FindCheckBox(CARGO[index].box);
    if (m_CargoBoxes[index] != nullptr)
      m_CargoBoxes[index]->AddObserver(&m_CargoObserver);
  }
}

void CConvoyDetails::DetachCheckBoxes()
{
  const CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  for (CCheckBox*& box : m_CargoBoxes)
  {
    // A stored pointer can outlast its box, so the GUI is asked whether it still knows the object
    // before the box is touched.
    if (box != nullptr && gui != nullptr && gui->IsKnownObject(box))
      box->RemoveObserver(&m_CargoObserver);
    box = nullptr;
  }
}

bool CConvoyDetails::Reload()
{
  // The open state is read before the hide. Show comes last because the new boxes start as the
  // layout has them and need the convoy's cargo set again.
  const bool shown = IsOpen();
  Hide();
  DetachCheckBoxes();
  m_Frame.Release();
  BuildWindow();
  if (shown)
    Show();
  return true;
}

CCheckBox* CConvoyDetails::FindCheckBox(const char* name) const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(name)) : nullptr;
}

void CConvoyDetails::SetConvoy(const CConvoy* convoy)
{
  // The flag tells "no convoy" apart from a convoy whose id is 0, as m_ConvoyId is 0 in both
  // cases.
  m_HasConvoy = convoy != nullptr;
  m_ConvoyId = convoy != nullptr ? convoy->GetId() : 0;
}

// Searches only the list of the player's country. The list keeps ownership, so the pointer is for
// use within the current call; keep the id, not the pointer, between frames.
CConvoy* CConvoyDetails::FindConvoy() const
{
  CCountry* country = m_HasConvoy ? GetPlayerCountry(m_Controller) : nullptr;
  if (country != nullptr)
    for (const auto& convoy : country->GetConvoyList())
      if (convoy != nullptr && convoy->GetId() == m_ConvoyId)
        return convoy.get();
  return nullptr;
}

void CConvoyDetails::Show()
{
  // Update never clears this flag, so one left from an earlier convoy would close the window again
  // on its first frame.
  m_ClosePending = false;
  m_Frame.ShowInFront();
  if (const CConvoy* convoy = FindConvoy())
    for (size_t index = 0; index < CARGO.size(); ++index)
      if (CCheckBox* box = m_CargoBoxes[index])
      {
        // Set silently because a notified change would reach ChangeCargo, which posts the state of
        // all the boxes while the later ones still show the old cargo.
        if (convoy->CarriesGoods(CARGO[index].goods))
          box->SetSilently();
        else
          box->ClearSilently();
      }
}

void CConvoyDetails::Hide() { m_Frame.Hide(); }

void CConvoyDetails::Update()
{
  CFixedWindow* window = GetWindow();
  const CConvoy* convoy = FindConvoy();
  // The close is only noted here and carried out at the end; the block that reads the convoy is
  // skipped.
  if (convoy == nullptr)
    m_ClosePending = true;
  if (convoy != nullptr && window != nullptr)
  {
    // The totals cover all the convoys of the owner, this one included; without an owner both stay
    // 0.
    const CCountry* owner = convoy->GetOwner().GetCountry();
    int32_t active = 0;
    int32_t total = 0;
    if (owner != nullptr)
      for (const auto& other : owner->GetConvoyList())
        if (other != nullptr)
        {
          ++total;
          active += IsConvoyActive(*other) ? 1 : 0;
        }
    LocalisedText running = GetText(TEXT_TAG, "CONVOYS_RUNNING");
    running.SetArgument("ACTIVE", active);
    running.SetArgument("TOTAL", total);
    SetElementText(window, "convoys_running", running.ToString(GetDisplayGrammar()));
    const int32_t world = CConvoyShipCount::GetInstance()->GetCount();
    LocalisedText available = GetText(TEXT_TAG, "WORLD_CONVOYS_AVAIL");
    available.SetArgument("TRA", world);
    SetElementText(window, "convoys_available", available.ToString(GetDisplayGrammar()));
    SetElementText(window, "transports_value",
                   Number(convoy->GetTransports()) + "/" + Number(convoy->GetDesiredTransports()));
    EnableButton(window->GetButton("transports_minus"), convoy->GetTransports() > 0);
    // The convoy's own transports are held against the world count: with 5 in the world, a convoy
    // of 4 can still ask for one more and a convoy of 5 cannot.
    EnableButton(window->GetButton("transports_plus"), world > 0 && convoy->GetTransports() < world);
    SetElementText(window, "from_name", ProvinceName(convoy->GetStartProvince()));
    SetElementText(window, "to_name", ProvinceName(convoy->GetEndProvince()));
    for (const SCargo& cargo : CARGO)
      SetElementText(window, cargo.value, FormatFixedPoint(convoy->GetDaily().Get(cargo.goods), 0));
    // A trade agreement's convoy carries what the agreement says, and only the agreement ends it.
    const bool trade = convoy->IsInTrade();
    for (CCheckBox* box : m_CargoBoxes)
      if (box != nullptr)
      {
        // Set both ways on each frame, since the window may have shown a convoy of the other sort
        // before.
        if (trade)
          box->Disable();
        else
          box->Enable();
      }
    EnableButton(window->GetButton("cancel"), !trade);
  }
  if (m_ClosePending)
    Hide();
}

void CConvoyDetails::ChangeCargo()
{
  const CConvoy* convoy = FindConvoy();
  CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr;
  if (convoy == nullptr || session == nullptr)
    return;
  // The command takes one flag for each kind of goods, indexed by the goods number and not by the
  // row in CARGO. All the boxes are read, whichever one changed: with only fuel and oil ticked,
  // the flags at GOODS_FUEL and GOODS_CRUDE_OIL are 1 and the others 0. A box missing from the
  // layout counts as not ticked.
  std::vector<int32_t> flags(GOODS_COUNT, 0);
  for (size_t index = 0; index < CARGO.size(); ++index)
    if (m_CargoBoxes[index] != nullptr && m_CargoBoxes[index]->IsChecked())
      flags[static_cast<size_t>(CARGO[index].goods)] = 1;
  session->PostCommand(std::make_unique<CChangeResourcesInConvoyCommand>(convoy, flags));
}

// The change is a step and not a new total, so two quick presses of plus ask for two transports,
// even if the figure shown has not moved yet.
void CConvoyDetails::PostTransports(int32_t change)
{
  const CConvoy* convoy = FindConvoy();
  CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr;
  if (convoy != nullptr && session != nullptr)
    session->PostCommand(std::make_unique<CChangeTransportsInConvoyCommand>(convoy, change));
}

void CConvoyDetails::CancelConvoy()
{
  const CConvoy* convoy = FindConvoy();
  CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr;
  if (convoy != nullptr && session != nullptr)
    session->PostCommand(std::make_unique<CCancelConvoyCommand>(convoy));
  // The window does not wait for the command to take effect, so the convoy may still be in the
  // country's list when it closes.
  Hide();
}
