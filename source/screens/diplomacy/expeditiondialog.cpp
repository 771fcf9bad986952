/*
 * Lets the player choose one unit for an expedition proposal and post it. GetCase turns the
 * proposal's value and claim type into a holder country and, for a loan, the lender. IsListed
 * filters the holder's units by these, and AddUnits and CountUnits both walk the units through it,
 * so rows and counts agree. A click on a row ends in SelectUnit or DeselectUnit, which keep
 * selections, marks, proposal and description in step. Folding only changes a set of ids; Update
 * then finds a different row count and has FillUnitList rebuild the list.
 */
#include "screens/diplomacy/expeditiondialog.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/diplomacydialogs.h"
#include "diplomacy/expeditionaction.h"
#include "diplomacy/requestdialog.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "ingame/ingameidler.h"
#include "province/province.h"
#include "screens/diplomacy/diplomacyrequestdialog.h"
#include "screens/diplomacy/diplomacyview.h"
#include "screens/elements.h"
#include "screens/unitpanel/unitfigures.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <cmath>

namespace
{
// Rows and selections keep ids and look the unit up at each use, because a unit can go while its
// row is still shown. Null means gone, or that the id belongs to something other than a unit.
CUnit* FindUnit(const CID& id) { return id.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(id)); }

// Index 0 stands for no lender, so a unit whose expeditionary owner has another index is on loan.
bool IsOnLoan(const CUnit& unit) { return unit.GetExpeditionaryOwner().GetIndex() != 0; }

// The hull limit in the define's own thousandths.
int64_t MaximumHull()
{
  const float limit = static_cast<float>(GetDefine(DEFINE_MILITARY_EXP_NAVAL_FORCE_MAX_HULL).GetRaw()) / 1000.0f;
  // The half thousandth keeps the floor from losing a step to float rounding: a raw 2300 may be
  // held as slightly less than 2.3 and would floor to 2299, while 2.3005 times 1000 floors to
  // 2300.
  return static_cast<int64_t>(std::floor((limit + 0.0005f) * 1000.0f));
}

// No great ship and no carrier of nuclear arms goes on loan, nor the unit that holds one.
bool IsLendable(const CUnit& unit)
{
  // Taken once before the loop, in the same thousandths as the hull's raw value, so the two
  // compare as integers.
  const int64_t hull = MaximumHull();
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    if (subUnit == nullptr)
      continue;
    // Strictly greater, so with a limit of 2500 a hull of 2500 may go and one of 2501 may not.
    // Subunits that are no ships skip this test but still meet the nuclear one below.
    if (subUnit->IsShip() && subUnit->GetDefinition().GetHull().GetRaw() > hull)
      return false;
    if (subUnit->GetDefinition().IsNuclearCarrier())
      return false;
  }
  // A unit without subunits also ends here and counts as lendable.
  return true;
}

void RemoveId(std::vector<CID>& ids, const CID& id) { ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end()); }

// Goes through all descendants, whether their rows are shown or folded away, so none of their ids
// stays behind in the list.
void RemoveTree(std::vector<CID>& ids, const CUnit& unit)
{
  RemoveId(ids, unit.GetId());
  for (const CUnit* child : unit.GetChildren())
    if (child != nullptr)
      RemoveTree(ids, *child);
}

// Null when the item is not a browser row, so callers test the result or only compare it with a
// known row.
CBrowserItem* RowAt(const CGuiListbox& list, int32_t index) { return dynamic_cast<CBrowserItem*>(list.GetItem(index)); }
} // namespace

// --- CBrowserItem ---

CBrowserItem::CBrowserItem(CInGameIdler* owner, CExpeditionaryForceDialog* dialog, const CUnit& unit, int32_t depth)
    : CStandardlistboxItem(owner != nullptr ? owner->GetGui() : nullptr, 0, TEMPLATE), m_Unit(unit.GetId()),
      m_Owner(owner), m_Depth(depth), m_Dialog(dialog)
{
  // Without a window there is nothing to observe or fill in; the row still keeps its unit id and
  // depth, which the dialog reads.
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (CButton* expand = GetExpandButton())
  {
    expand->AddObserver(&m_ExpandObserver);
    // Only an army's rows unfold.
    if (!unit.IsArmy())
      expand->DisableState();
  }
  if (CCheckBox* box = GetCheckBox())
    box->AddObserver(&m_SelectObserver);
  // Has to come after m_Unit is set, since it finds the unit again through the id.
  KeepTheatreUnpickable();
  SetElementText(window, "name", unit.GetName());
  SetElementText(window, "location", unit.GetLocation() != nullptr ? unit.GetLocation()->GetName() : CString());
  unitpanel::WriteCounter(window, unit);
  Refresh();
}

// The observers are members of the row and end with it, so the controls must let go of them first.
// The window may already have been destroyed by the GUI, so it is touched only while the GUI still
// knows it.
CBrowserItem::~CBrowserItem()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(window))
    return;
  if (CButton* expand = GetExpandButton())
    expand->RemoveObserver(&m_ExpandObserver);
  if (CCheckBox* box = GetCheckBox())
    box->RemoveObserver(&m_SelectObserver);
}

CUnit* CBrowserItem::Resolve() const { return FindUnit(m_Unit); }

CCheckBox* CBrowserItem::GetCheckBox() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(CString("select_frame"))) : nullptr;
}

CButton* CBrowserItem::GetExpandButton() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetButton(CString("expand")) : nullptr;
}

void CBrowserItem::KeepTheatreUnpickable() const
{
  const CUnit* unit = Resolve();
  CCheckBox* box = GetCheckBox();
  // The test for an already disabled box makes this cheap to repeat, which matters because it runs
  // after every change of the mark.
  if (unit != nullptr && box != nullptr && unit->GetUnitKind() == CUnit::KIND_THEATRE && !box->IsDisabled())
    box->Disable();
}

void CBrowserItem::Refresh()
{
  const CUnit* unit = Resolve();
  CFixedWindow* window = GetWindow();
  // Ships and aircraft leave here: their rows are never indented, and the expand button the
  // constructor disabled stays so.
  if (unit == nullptr || window == nullptr || !unit->IsArmy())
    return;
  // The button should be disabled exactly when there are no children, so differing values mean its
  // state is out of date. Comparing first avoids setting the same state again in every frame.
  if (CButton* expand = GetExpandButton(); expand != nullptr && expand->IsDisabledState() != unit->GetChildren().IsEmpty())
    EnableButton(expand, !unit->GetChildren().IsEmpty());
  CGui* gui = m_Owner != nullptr ? m_Owner->GetGui() : nullptr;
  const auto* offset = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->GetType(OFFSET)) : nullptr;
  // The indent is the depth times the x of the GUI's offset type: with an x of 12, a row at depth
  // 2 sits at 24. If the type is not found the offset is 0 and all rows line up.
  const auto x = static_cast<int16_t>(m_Depth * (offset != nullptr ? offset->GetPosition().x : 0));
  if (PackedX(window->GetPosition()) != x)
    window->SetPositionXY(x, PackedY(window->GetPosition()));
}

void CBrowserItem::OnClick()
{
  if (Resolve() != nullptr)
    m_Dialog->SelectUnit(*this, true);
}

// The dialog drops the pick first and then the row's own mark is cleared, which also covers a unit
// that is already gone and never reaches the dialog.
void CBrowserItem::OnUnchecked()
{
  if (Resolve() != nullptr)
    m_Dialog->DeselectUnit(*this, true);
  UncheckSilently();
}

// Only the set of unfolded units changes here. Rebuilding at once would delete this very row while
// its button's observer is still running, so that is left to the dialog's Update.
void CBrowserItem::OnExpand()
{
  if (Resolve() != nullptr)
    m_Dialog->ToggleExpanded(m_Unit);
}

void CBrowserItem::CheckSilently()
{
  // A box that already has the mark is left alone, so the dialog can call this for a whole run of
  // rows without checking each.
  if (CCheckBox* box = GetCheckBox(); box != nullptr && !box->IsChecked())
    box->SetSilently();
  KeepTheatreUnpickable();
}

void CBrowserItem::UncheckSilently()
{
  if (CCheckBox* box = GetCheckBox(); box != nullptr && box->IsChecked())
    box->ClearSilently();
  KeepTheatreUnpickable();
}

// --- CExpeditionaryForceDialog ---

CExpeditionaryForceDialog::CExpeditionaryForceDialog(CInGameIdler* owner, const CSendExpeditionaryForceAction& proposal,
                                                     CDiplomacyView* view)
    : CTorDialog(owner, CString(TEMPLATE)),
      m_Proposal(static_cast<CSendExpeditionaryForceAction*>(proposal.Clone().release())), m_View(view)
{
  SetLeftShield(m_Proposal->GetActor());
  SetRightShield(m_Proposal->GetRecipient());
  SetTitle(m_Proposal->GetTitle());
  Attach(GetButton("ArmyButton"), &m_ArmyObserver);
  Attach(GetButton("AirButton"), &m_AirObserver);
  Attach(GetButton("NavyButton"), &m_NavyObserver);
  // No acceptance chance: the chance's elements are hidden, the buttons named, the window fixed.
  SetUpProposalWindow(*this, CString());
  FillUnitList();
  UpdateDescription();
}

CExpeditionaryForceDialog::~CExpeditionaryForceDialog() { DetachAll(); }

void CExpeditionaryForceDialog::Show()
{
  CTorDialog::Show();
  HideProposalChance(*this);
}

// Decides whose units are listed. If the value is set, these are the actor's own units, free to be
// lent. Otherwise a loan is to end: with SEND the actor holds units that the recipient lent, and
// with the other claim type the recipient holds units that the actor lent. In both loan cases
// loanCountry is the lender.
CExpeditionaryForceDialog::SCase CExpeditionaryForceDialog::GetCase() const
{
  SCase result;
  if (m_Proposal->GetValue())
    result.holder = m_Proposal->GetActor().GetCountry();
  else if (m_Proposal->GetClaimType() == CSendExpeditionaryForceAction::SEND)
  {
    result.holder = m_Proposal->GetActor().GetCountry();
    result.loan = true;
    result.loanCountry = m_Proposal->GetRecipient();
  }
  else
  {
    result.holder = m_Proposal->GetRecipient().GetCountry();
    result.loan = true;
    result.loanCountry = m_Proposal->GetActor();
  }
  return result;
}

// The single filter for rows. AddUnits and CountUnits must both use it with the same arguments,
// otherwise Update would see a wrong count and rebuild the list in every frame.
bool CExpeditionaryForceDialog::IsListed(const CUnit& unit, int32_t depth, bool loan,
                                         const CCountryTag& loanCountry) const
{
  // A unit lent by someone else is not the holder's to pass on, so the list for sending leaves it
  // out.
  if (!loan && IsOnLoan(unit))
    return false;
  if (loan && (!IsOnLoan(unit) || unit.GetExpeditionaryOwner().GetIndex() != loanCountry.GetIndex()))
    return false;
  if ((m_Branch == BRANCH_ARMY && !unit.IsArmy()) || (m_Branch == BRANCH_AIR && !unit.IsAir()) ||
      (m_Branch == BRANCH_NAVY && !unit.IsNavy()))
    return false;
  if (loan)
  {
    // Only a loan that runs until it is ended can be ended here; a parent lent by the same country stands for
    // its children.
    const CTorDate end = GetDefines() != nullptr ? GetDefines()->GetEndDate() : CTorDate();
    if (unit.GetExpeditionaryDate().GetHours() < end.GetHours())
      return false;
    // Applies at depth 0 only. If a corps and its division are both lent by the same country, the
    // division gets no row of its own at the top, but it may still appear at depth 1 once the
    // corps is unfolded.
    const CUnit* parent = unit.GetParent();
    if (depth == 0 && parent != nullptr && parent->GetExpeditionaryOwner().GetIndex() == loanCountry.GetIndex())
      return false;
  }
  else if (m_Branch == BRANCH_ARMY && depth == 0 && !unit.IsTopLevel())
    return false;
  // Checked last, as it goes through the subunits while the tests above only read the unit. It
  // holds for units on loan too.
  return IsLendable(unit);
}

// Children are added directly after their parent, depth first, so a unit's shown descendants form
// one unbroken run below its row. SelectUnit and DeselectUnit rely on that run. A unit that fails
// the filter takes its children out of this walk as well.
void CExpeditionaryForceDialog::AddUnits(CGuiListbox& list, const CList<CUnit*>& units, int32_t depth, bool loan,
                                         const CCountryTag& loanCountry)
{
  for (const CUnit* unit : units)
  {
    if (unit == nullptr || !IsListed(*unit, depth, loan, loanCountry))
      continue;
    list.AddItem(std::make_unique<CBrowserItem>(GetIdler(), this, *unit, depth), true);
    if (m_Branch == BRANCH_ARMY && IsExpanded(unit->GetId()))
      AddUnits(list, unit->GetChildren(), depth + 1, loan, loanCountry);
  }
}

// Must follow the same steps as AddUnits, as Update compares this number with the rows in the
// list. An unfolded corps with two listed divisions, one of them unfolded over three brigades,
// gives 1 + 2 + 3 = 6.
int32_t CExpeditionaryForceDialog::CountUnits(const CList<CUnit*>& units, int32_t depth, bool loan,
                                              const CCountryTag& loanCountry) const
{
  int32_t count = 0;
  for (const CUnit* unit : units)
  {
    if (unit == nullptr || !IsListed(*unit, depth, loan, loanCountry))
      continue;
    ++count;
    if (m_Branch == BRANCH_ARMY && IsExpanded(unit->GetId()))
      count += CountUnits(unit->GetChildren(), depth + 1, loan, loanCountry);
  }
  return count;
}

int32_t CExpeditionaryForceDialog::CountShownBelow(const CUnit& unit, int32_t depth) const
{
  // Exactly the rows AddUnits made under it: children that pass the filter, and theirs while unfolded.
  if (m_Branch != BRANCH_ARMY || !IsExpanded(unit.GetId()))
    return 0;
  const SCase shown = GetCase();
  return CountUnits(unit.GetChildren(), depth + 1, shown.loan, shown.loanCountry);
}

void CExpeditionaryForceDialog::ToggleExpanded(const CID& unit)
{
  // The erase reports how many ids it removed: 0 means the unit was folded, so it is inserted and
  // thereby unfolded.
  if (!m_Expanded.erase(unit))
    m_Expanded.insert(unit);
}

// Looks through all three branches, not just the shown one.
bool CExpeditionaryForceDialog::IsPicked(const CID& unit) const
{
  for (const std::vector<CID>& selection : m_Selections)
    if (std::find(selection.begin(), selection.end(), unit) != selection.end())
      return true;
  return false;
}

// Everything needed from the old rows is read before they are deleted. A pick whose row is not in
// the new list, because it is folded away or belongs to another branch, stays in m_Selections and
// is marked again when its row returns.
void CExpeditionaryForceDialog::FillUnitList()
{
  CGuiListbox* list = GetListBox(CString(LIST));
  if (list == nullptr)
    return;
  CScrollbar* bar = list->GetScrollbar();
  const float scroll = bar != nullptr ? bar->GetValue() : -1.0f;
  const int32_t before = list->GetItemCount();
  list->DeleteAllItems();
  const SCase shown = GetCase();
  if (shown.holder != nullptr)
    AddUnits(*list, shown.holder->GetUnits(), 0, shown.loan, shown.loanCountry);
  // SelectUnit clears and refills the selections during this loop, which is why each row asks
  // IsPicked afresh instead of walking the vectors here.
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (CBrowserItem* row = RowAt(*list, index); row != nullptr && IsPicked(row->GetUnitRef()))
      SelectUnit(*row, true);
  // Without earlier rows there is no position to keep, and the division below would be by zero.
  if (bar != nullptr && before != 0)
  {
    // Scales the position with the row count: a scroll of 10 among 20 rows becomes 15 among 30.
    const float kept = scroll * static_cast<float>(list->GetItemCount()) / static_cast<float>(before);
    if (kept > -1.0f)
      bar->SetValue(kept, true, true);
  }
}

void CExpeditionaryForceDialog::SelectUnit(CBrowserItem& row, bool withChildren)
{
  CGuiListbox* list = GetListBox(CString(LIST));
  if (list == nullptr)
    return;
  // All branches are cleared, so picking a ship drops an army picked earlier.
  for (std::vector<CID>& selection : m_Selections)
    selection.clear();
  // Finds the row's own index and unchecks every other row in the same pass. This has to be
  // finished before the descendants are checked below, or their marks would be lost again.
  int32_t at = -1;
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (CBrowserItem* other = RowAt(*list, index); other == &row)
      at = index;
    else if (other != nullptr)
      other->UncheckSilently();
  m_Selections[m_Branch].push_back(row.GetUnitRef());
  // A row picked again after a rebuild shows its mark as well.
  row.CheckSilently();
  const CUnit* unit = FindUnit(row.GetUnitRef());
  if (withChildren && unit != nullptr && at >= 0)
  {
    // The count reflects the units as they are now, while the rows date from the last rebuild, so
    // it is limited to the rows that exist: with 10 rows, the unit at index 7 and a count of 5,
    // only rows 8 and 9 are marked.
    const int32_t below = std::min(CountShownBelow(*unit, row.GetDepth()), list->GetItemCount() - 1 - at);
    for (int32_t index = at + 1; index <= at + below; ++index)
      if (CBrowserItem* child = RowAt(*list, index))
        child->CheckSilently();
  }
  // Only the unit itself goes into the proposal; the marks on its descendants are for display. The
  // description reads the selections, so it is updated last.
  m_Proposal->SetUnit(row.GetUnitRef());
  UpdateDescription();
}

void CExpeditionaryForceDialog::DeselectUnit(CBrowserItem& row, bool withChildren)
{
  CGuiListbox* list = GetListBox(CString(LIST));
  const CUnit* unit = FindUnit(row.GetUnitRef());
  std::vector<CID>& selection = m_Selections[m_Branch];
  // A unit that is gone has no children to walk, so only its id is removed.
  if (unit != nullptr)
    RemoveTree(selection, *unit);
  else
    RemoveId(selection, row.GetUnitRef());
  if (withChildren && unit != nullptr && list != nullptr)
  {
    int32_t at = -1;
    for (int32_t index = 0; index < list->GetItemCount() && at < 0; ++index)
      if (RowAt(*list, index) == &row)
        at = index;
    // If the row was not found the count is 0 and the loop below does not run; otherwise the count
    // is limited to the rows present, as in SelectUnit.
    const int32_t below = at < 0 ? 0 : std::min(CountShownBelow(*unit, row.GetDepth()), list->GetItemCount() - 1 - at);
    for (int32_t index = at + 1; index <= at + below; ++index)
      if (CBrowserItem* child = RowAt(*list, index))
        child->UncheckSilently();
  }
  m_Proposal->SetUnit(CID());
  UpdateDescription();
}

// Works on the rows of the current branch. A unit that is folded away, filtered out or of another
// branch changes nothing.
void CExpeditionaryForceDialog::PreselectUnit(const CID& unit)
{
  CGuiListbox* list = GetListBox(CString(LIST));
  if (list == nullptr || unit.IsNull())
    return;
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (CBrowserItem* row = RowAt(*list, index); row != nullptr && row->GetUnitRef() == unit)
    {
      SelectUnit(*row, true);
      return;
    }
}

void CExpeditionaryForceDialog::UpdateDescription()
{
  static constexpr struct
  {
    EBranch branch;
    const char* key;
  } UNIT_KEYS[] = {{BRANCH_ARMY, "EXPEDNEWDESC_ARMY"}, {BRANCH_NAVY, "EXPEDNEWDESC_NAVY"}, {BRANCH_AIR, "EXPEDNEWDESC_AIR"}};
  CString unitPart;
  for (const auto& [branch, key] : UNIT_KEYS)
  {
    // The first branch with a living pick supplies the unit text; without one that part stays
    // empty and only the sentence for the case is shown.
    const CUnit* unit = m_Selections[branch].empty() ? nullptr : FindUnit(m_Selections[branch].front());
    if (unit == nullptr)
      continue;
    LocalisedText text = GetText(TEXT_TAG, key);
    text.SetArgument(CString("UNIT"), unit->GetName());
    text.SetArgument(CString("NUM"), CountSubordinateUnits(*unit, 1));
    text.SetArgument(CString("PROV"), unit->GetLocation() != nullptr ? unit->GetLocation()->GetName() : CString());
    unitPart = text.ToString(GetDisplayGrammar());
    break;
  }
  LocalisedText casePart = GetText(TEXT_TAG, m_Proposal->GetValue() ? "SENDEXPEDNEWDESC" : "RETRIEVEEXPEDNEWDESC");
  if (m_Proposal->GetValue())
    casePart.SetArgument(CString("RECIPIENT"), m_Proposal->GetRecipient().GetName());
  else
  {
    // The name put in is the lender's in both cases, the same country that GetCase gives as
    // loanCountry.
    const bool returned = m_Proposal->GetClaimType() == CSendExpeditionaryForceAction::SEND;
    casePart.SetArgument(CString("RECIPIENT"),
                         (returned ? m_Proposal->GetRecipient() : m_Proposal->GetActor()).GetName());
    // The day the action itself sets: both ways end the loan the return time later.
    const int32_t days = GetDefine(DEFINE_DIPLOMACY_EXPEDITION_RETURN_TIME).GetTruncated();
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    // Dates are counted in hours, so a return time of 30 days adds 720.
    const int32_t today = state != nullptr ? state->GetCurrentDate().GetHours() : 0;
    casePart.SetArgument(CString("DATE"), CTorDate::FromHours(today + days * 24).ToLongText());
  }
  SetDescription(casePart.ToString(GetDisplayGrammar()) + unitPart);
}

// The picks are left as they are, so looking through another branch does not lose the chosen unit.
void CExpeditionaryForceDialog::SetBranch(EBranch branch)
{
  m_Branch = branch;
  FillUnitList();
}

void CExpeditionaryForceDialog::OnArmyButton() { SetBranch(BRANCH_ARMY); }
void CExpeditionaryForceDialog::OnAirButton() { SetBranch(BRANCH_AIR); }
void CExpeditionaryForceDialog::OnNavyButton() { SetBranch(BRANCH_NAVY); }

// The order matters: picks of vanished units go first, then the list is brought up to date, and
// only then is the state of the agree button derived from what is left.
bool CExpeditionaryForceDialog::Update()
{
  // A picked unit that has gone is picked no more.
  for (std::vector<CID>& selection : m_Selections)
    selection.erase(std::remove_if(selection.begin(), selection.end(), [](const CID& id) { return FindUnit(id) == nullptr; }),
                    selection.end());
  if (FindUnit(m_Proposal->GetUnit()) == nullptr && !m_Proposal->GetUnit().IsNull())
    m_Proposal->SetUnit(CID());
  if (CGuiListbox* list = GetListBox(CString(LIST)))
  {
    const SCase shown = GetCase();
    const int32_t count = shown.holder != nullptr ? CountUnits(shown.holder->GetUnits(), 0, shown.loan, shown.loanCountry) : 0;
    // A differing count triggers the rebuild, which costs the rows and their scroll position; an
    // equal count only refreshes them in place.
    if (count == list->GetItemCount())
    {
      for (int32_t index = 0; index < list->GetItemCount(); ++index)
        if (CBrowserItem* row = RowAt(*list, index))
          row->Refresh();
    }
    else
      FillUnitList();
  }
  const bool picked = std::any_of(std::begin(m_Selections), std::end(m_Selections),
                                  [](const std::vector<CID>& selection) { return !selection.empty(); });
  // Equal values mean the button is in the wrong state: disabled although a unit is picked, or
  // enabled although none is.
  if (CButton* agree = GetAgreeButton(); agree != nullptr && agree->IsDisabledState() == picked)
    EnableButton(agree, picked);
  return IsOpen();
}

void CExpeditionaryForceDialog::OnAgree()
{
  // The button's state is only renewed in Update, so the click is checked again here: a closed
  // dialog or a proposal without a unit posts nothing.
  if (!IsOpen() || m_Proposal->GetUnit().IsNull())
    return;
  PostDatedProposal(GetIdler(), *m_Proposal);
  if (m_View != nullptr)
    m_View->EnableActionList();
  CTorDialog::OnAgree();
}

void CExpeditionaryForceDialog::OnDecline()
{
  if (!IsOpen())
    return;
  if (m_View != nullptr)
    m_View->OnCountryChanged(m_Proposal->GetRecipient());
  CTorDialog::OnDecline();
}
