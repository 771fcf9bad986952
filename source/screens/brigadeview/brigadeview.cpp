/*
 * Runs the details window of a single sub-unit. The constructor creates the window, hooks the
 * three buttons and fills the lists once; after that Update alone adjusts the buttons and reports
 * when the view is finished. The view holds the sub-unit's id, not a pointer, and looks it up
 * again in Update, in the button handlers and in the destructor, since the sub-unit may vanish
 * while the window is open. The close button just sets a flag that Update's result passes on, and
 * the destructor reads the name field, posts a rename if needed and lets the window go.
 */
#include "screens/brigadeview/brigadeview.h"

#include "commands/disbandcommands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/tooltipspritebutton.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "screens/combat/confirmmakepride.h"
#include "screens/brigadeview/brigadestats.h"
#include "screens/brigadeview/brigadestatsentry.h"
#include "screens/brigadeview/shipslotentry.h"
#include "screens/combat/sunkenshipsview.h"
#include "screens/elements.h"
#include "screens/ingamescreen_local.h"
#include "screens/unitpanel/subunitentry.h"
#include "state/currentgamestate.h"
#include "state/gamestate.h"
#include "types/countrytag.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"

#include <memory>

namespace
{
// Null when the builder's or owner's tag leads to no country, so callers test the list before
// asking it for a model.
const CHistoricalModelList* ModelsOf(const CSubUnit& subUnit)
{
  const CCountry* builder = subUnit.GetBuilderOrOwnerTag().GetCountry();
  return builder != nullptr ? builder->GetUnitTypeModels(subUnit.GetDefinition().GetIndex()) : nullptr;
}

// Whether any of the game's sunk ships went down to this one; stops at the first.
bool HasSunkAny(const CSubUnit& ship)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return false;
  // Matches by address, so the argument must be the game's own object and not a copy of it.
  for (CSubUnit* sunk : state->GetSunkShips())
    if (sunk != nullptr && sunk->GetSunkBy() == &ship)
      return true;
  return false;
}
} // namespace

CBrigadeView::CBrigadeView(const CSubUnit& subUnit, CInGameIdler* controller)
    : m_CloseObserver(this, &CBrigadeView::OnClose), m_SunkObserver(this, &CBrigadeView::OnShowSunkShips),
      m_PrideObserver(this, &CBrigadeView::OnMakePride), m_SubUnit(subUnit.GetId()), m_OpenedName(subUnit.GetName()),
      m_Controller(controller)
{
  CGui* gui = controller != nullptr ? controller->GetGui() : nullptr;
  m_Window = gui != nullptr ? gui->CreateWindow(TEMPLATE) : nullptr;
  // Without a controller, a GUI or the template the view stays windowless. The fill methods below
  // use the window unchecked and rely on this return; the later methods test it themselves.
  if (m_Window == nullptr)
    return;
  const CHistoricalModelList* models = ModelsOf(subUnit);
  // The controller is used unchecked here because a window can only have come from its GUI. A
  // country without models gives a null model.
  if (CIcon* photo = m_Window->GetIcon("photo"))
    controller->ShowModelPhoto(photo, CString(), subUnit.GetBuilderOrOwnerTag().GetIndex(),
                               const_cast<CSubUnit*>(&subUnit),
                               models != nullptr ? const_cast<CHistoricalModel*>(
                                                       models->FindBestModel(subUnit.GetTechnologyLevels()))
                                                 : nullptr);
  if (CIcon* badge = m_Window->GetIcon("unit_experience"))
    badge->SetFrame(CSubUnitEntry::ExperienceFrame(subUnit.GetExperience()));
  SetElementText(m_Window, "label", GetTitle(subUnit));
  if (CButton* close = m_Window->GetButton("close"))
    close->AddObserver(&m_CloseObserver);
  if (CButton* sunk = m_Window->GetButton("sunk"))
    sunk->AddObserver(&m_SunkObserver);
  if (CButton* pride = m_Window->GetButton("make_pride"))
    pride->AddObserver(&m_PrideObserver);
  m_Window->Show();
  m_Window->BringToFront();
  FillSlotList(subUnit);
  if (CEditBox* name = m_Window->GetEditBox("subunit_name"))
  {
    name->AddExcludedCharacter('"');
    // One line that takes a name longer than the field shows.
    name->GetBuffer().SetNoWrap(true);
    name->GetBuffer().SetUnclipped(true);
    name->Clear(subUnit.GetName());
  }
  FillStatsList(subUnit);
  // Has to follow Show, which makes every element visible: Update then hides the ship buttons for
  // land and air units.
  Update();
}

CBrigadeView::~CBrigadeView()
{
  CSubUnit* subUnit = Resolve();
  // The GUI may have destroyed the window already, so the pointer is looked up among its known
  // objects before anything is read through it.
  const bool known = m_Window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_Window);
  // The name field is read while the window still exists, before Kill. A sub-unit that is gone, or
  // a controller without a session, drops the edit.
  if (subUnit != nullptr && known && m_Controller != nullptr && m_Controller->GetSession() != nullptr)
    if (CEditBox* name = m_Window->GetEditBox("subunit_name"))
      if (const CString renamed = GetNewName(name->GetText(), subUnit->GetName()); !renamed.IsEmpty())
        m_Controller->GetSession()->PostCommand(std::make_unique<CRenameSubUnitCommand>(subUnit, renamed));
  if (known)
  {
    // The observers are members of this view, so a button that outlived it would otherwise notify
    // freed memory.
    if (CButton* close = m_Window->GetButton("close"))
      close->RemoveObserver(&m_CloseObserver);
    if (CButton* sunk = m_Window->GetButton("sunk"))
      sunk->RemoveObserver(&m_SunkObserver);
    if (CButton* pride = m_Window->GetButton("make_pride"))
      pride->RemoveObserver(&m_PrideObserver);
  }
  Kill(m_Window);
}

// Null both when the id is no longer registered and when it names an object of another type, as a
// dynamic_cast of null is null.
CSubUnit* CBrigadeView::Resolve() const { return dynamic_cast<CSubUnit*>(IdRegistry::Find(m_SubUnit)); }

bool CBrigadeView::Update()
{
  const CSubUnit* subUnit = Resolve();
  if (subUnit == nullptr)
    return false;
  if (m_Window != nullptr)
  {
    CButton* sunk = m_Window->GetButton("sunk");
    CButton* pride = m_Window->GetButton("make_pride");
    if (subUnit->IsShip())
    {
      // Checked again on every Update, so the button becomes usable when the ship sinks its first
      // victim with the window open.
      EnableButton(sunk, HasSunkAny(*subUnit));
      // A type that can never be a pride loses the button altogether; one that can keeps it,
      // disabled while this ship already is the pride.
      if (!subUnit->GetDefinition().CanBePride())
        ShowElement(pride, false);
      else
        EnableButton(pride, !subUnit->IsPride());
    }
    else
    {
      ShowElement(sunk, false);
      ShowElement(pride, false);
    }
  }
  return !m_Closed;
}

bool CBrigadeView::OwnsGuiObject(const CGuiObject* object) const
{
  return m_Window != nullptr && object != nullptr &&
         (object == m_Window || object == m_Window->GetBackground() || m_Window->Contains(object));
}

void CBrigadeView::FillSlotList(const CSubUnit& subUnit)
{
  CGuiListbox* strip = m_Window->GetListbox("slot_list");
  if (strip == nullptr)
    return;
  strip->DeleteAllItems();
  for (const std::unique_ptr<CSubUnit>& component : subUnit.GetSlotComponents())
    if (component != nullptr)
    {
      const CString& key = component->GetDefinition().GetKey();
      strip->AddItem(std::make_unique<CShipSlotEntry>(m_Controller, CShipSlotEntry::GetIconFile(key), key,
                                                      component->GetSlotLevel()),
                     false);
    }
  strip->Relayout();
  if (!subUnit.GetSlotComponents().empty())
    strip->Show();
}

void CBrigadeView::FillStatsList(const CSubUnit& subUnit)
{
  CGuiListbox* list = m_Window->GetListbox("list");
  if (list == nullptr)
    return;
  std::vector<brigadeview::SStatRow> rows = brigadeview::BuildStatRows(subUnit);
  // The returned vector lives until the loop ends, so its rows can be moved out instead of copied.
  // They follow the statistics in the list.
  for (brigadeview::SStatRow& row : brigadeview::BuildAdjusterAndModelRows(subUnit))
    rows.push_back(std::move(row));
  for (const brigadeview::SStatRow& row : rows)
    list->AddItem(std::make_unique<CBrigadeStatsEntry>(m_Controller, row.label, row.value), false);
  list->Relayout();
}

void CBrigadeView::GetTooltip(SToolTipText& result, CGuiObject* object)
{
  // Cleared first, so that an object outside both lists leaves no text from an earlier call. The
  // component strip is searched before the statistics, and the first row containing the object
  // wins.
  result = SToolTipText();
  if (m_Window == nullptr || object == nullptr)
    return;
  if (CGuiListbox* strip = m_Window->GetListbox("slot_list"))
    for (int32_t index = 0; index < strip->GetItemCount(); ++index)
      if (auto* slot = dynamic_cast<CShipSlotEntry*>(strip->GetItem(index)); slot != nullptr && slot->Contains(object))
      {
        result = slot->GetToolTip();
        return;
      }
  if (CGuiListbox* list = m_Window->GetListbox("list"))
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CBrigadeStatsEntry*>(list->GetItem(index)); row != nullptr && row->Contains(object))
      {
        result = row->GetToolTip();
        return;
      }
}

void CBrigadeView::OnShowSunkShips()
{
  // The ship is looked up at the click, not taken from the opening of the view; if it has gone
  // since, nothing opens.
  if (const CSubUnit* ship = Resolve(); ship != nullptr && m_Controller != nullptr)
    m_Controller->AddUpdateable(std::make_unique<CSunkenShipsView>(*ship, m_Controller));
}

void CBrigadeView::OnMakePride()
{
  if (const CSubUnit* ship = Resolve(); ship != nullptr && m_Controller != nullptr)
    m_Controller->AddUpdateable(std::make_unique<CConfirmMakePride>(m_Controller, *ship));
}

CBrigadeView* CBrigadeView::FindOpen(CInGameIdler& controller, const CID& subUnit)
{
  // The controller keeps views of many types in one list; the cast skips the others before the ids
  // are compared.
  for (const std::unique_ptr<CUpdateable>& updateable : controller.GetUpdateables())
    if (auto* view = dynamic_cast<CBrigadeView*>(updateable.get()); view != nullptr && view->m_SubUnit == subUnit)
      return view;
  return nullptr;
}

CString CBrigadeView::GetTitle(const CSubUnit& subUnit)
{
  const CHistoricalModelList* models = ModelsOf(subUnit);
  const CHistoricalModel* best = models != nullptr ? models->FindBestModel(subUnit.GetTechnologyLevels()) : nullptr;
  if (best == nullptr)
    return subUnit.GetDefinition().GetName();
  // A best model implies that the list exists, so it needs no second test. A best model named "Mk
  // I" gives "(Mk I)" when the technology levels match it exactly and "(Mk I+*)" when they don't,
  // each with the line break.
  const bool exact = models->FindExactModel(subUnit.GetTechnologyLevels()) == best;
  return CString("(") + best->GetDisplayName() + CString(exact ? "" : "+*") + CString(")\n");
}

CString CBrigadeView::GetNewName(const CString& typed, const CString& current)
{
  // Only the typed text is trimmed. "Hood " typed over "Hood" comes out equal and gives an empty
  // result, and so does a field of blanks.
  const CString trimmed = typed.Trim();
  return trimmed == current ? CString() : trimmed;
}
