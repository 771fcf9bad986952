/*
 * Opens a window with the ships that one ship has sunk and tells its owner when to drop it. The
 * constructor attaches the close button's observer and fills the list once from the game state's
 * sunk ships. The button does not destroy anything: it sets a flag through OnClose, and the next
 * Update returns false. The destructor then detaches the observer and disposes of the window.
 */
#include "screens/combat/sunkenshipsview.h"

#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "ingame/ingameidler.h"
#include "screens/elements.h"
#include "screens/ingamescreen_local.h"
#include "screens/unitpanel/unitfigures.h"
#include "state/currentgamestate.h"
#include "state/gamestate.h"
#include "text/localisedtext.h"
#include "types/countrytag.h"
#include "types/flagshield.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"

#include <memory>

CSunkenShipEntry::CSunkenShipEntry(CGui* gui, const CSubUnit& sunk) : CStandardlistboxItem(gui, 0, TEMPLATE)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  SetElementText(window, "name", sunk.GetName());
  unitpanel::WriteSubUnitCounter(window, sunk);
  // The flag changes only for a valid owner tag and an icon whose sprite is a flag shield;
  // otherwise the template's picture stays.
  if (CIcon* flag = window->GetIcon("country"); flag != nullptr && sunk.GetOwnerTag().IsValid())
    if (auto* shield = dynamic_cast<IFlagShield*>(flag->GetSprite()))
      shield->SetFlag(sunk.GetOwnerTag().GetIndex(), false);
  SetElementText(window, "model", GetModelText(sunk));
}

CString CSunkenShipEntry::GetModelText(const CSubUnit& ship)
{
  // Models are looked up in the builder's country where there is one, so a ship that changed hands
  // is still named after its builder's models.
  const CCountry* builder = ship.GetBuilderOrOwnerTag().GetCountry();
  const CHistoricalModelList* models =
      builder != nullptr ? builder->GetUnitTypeModels(ship.GetDefinition().GetIndex()) : nullptr;
  const CHistoricalModel* best = models != nullptr ? models->FindBestModel(ship.GetTechnologyLevels()) : nullptr;
  if (best == nullptr)
    return ship.GetDefinition().GetName();
  // There may be no exact model; the null pointer then differs from the best one and the name gets
  // its mark.
  const CHistoricalModel* exact = models->FindExactModel(ship.GetTechnologyLevels());
  return best == exact ? best->GetDisplayName() : best->GetDisplayName() + CString("+*");
}

CSunkenShipsView::CSunkenShipsView(const CSubUnit& ship, CInGameIdler* controller)
    : m_CloseObserver(this, &CSunkenShipsView::OnClose), m_Ship(ship.GetId()), m_ShipName(ship.GetName())
{
  CGui* gui = controller != nullptr ? controller->GetGui() : nullptr;
  m_Window = gui != nullptr ? gui->CreateWindow(TEMPLATE) : nullptr;
  if (m_Window == nullptr)
    return;
  if (CButton* close = m_Window->GetButton("close"))
    close->AddObserver(&m_CloseObserver);
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (CGuiListbox* list = m_Window->GetListbox("list"); list != nullptr && state != nullptr)
  {
    // The sinker is compared by address, so the list holds just the ships credited to this very
    // object.
    for (CSubUnit* sunk : state->GetSunkShips())
      if (sunk != nullptr && sunk->GetSunkBy() == &ship)
        list->AddItem(std::make_unique<CSunkenShipEntry>(gui, *sunk), false);
    list->Relayout();
  }
  LocalisedText label = GetText(TEXT_TAG, CString("SUNK_SHIP_LABEL"));
  label.SetArgument(CString("NAME"), ship.GetName());
  SetElementText(m_Window, "label", label.ToString(GetDisplayGrammar()));
  m_Window->Show();
  m_Window->BringToFront();
}

CSunkenShipsView::~CSunkenShipsView()
{
  // The GUI may have dropped the window already, so it is touched only while the GUI still knows
  // it. The observer is a member of this view and must be detached before the view's memory goes.
  if (m_Window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_Window))
    if (CButton* close = m_Window->GetButton("close"))
      close->RemoveObserver(&m_CloseObserver);
  Kill(m_Window);
}

bool CSunkenShipsView::Update() { return !m_Closed && IdRegistry::Find(m_Ship) != nullptr; }
