// CExpeditionaryForceDialog: the player picks the one unit to lend to an ally, or the lent unit whose loan to end
// (sent back to the lender, or claimed back from the borrower), from a browser of the branch's units (CBrowserItem);
// Agree posts the proposal with that unit as a command. The dialog works on its own copy of the proposal.
#pragma once

#include "core/list.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tordialog.h"
#include "screens/sidemenu/browserentries.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CButton;
class CCheckBox;
class CCountry;
class CDiplomacyView;
class CExpeditionaryForceDialog;
class CSendExpeditionaryForceAction;
class CUnit;

class CBrowserItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "expedition_entry";
  static constexpr const char* OFFSET = "browser_offset";

  CBrowserItem(CInGameIdler* owner, CExpeditionaryForceDialog* dialog, const CUnit& unit, int32_t depth);
  ~CBrowserItem() override;

  // The box checked: the unit and its shown descendants picked.
  void OnClick();
  // The box unchecked: nothing picked.
  void OnUnchecked();
  // The unit's children listed or not from the next frame on.
  void OnExpand();
  // The expand button enabled only for a unit with children; the row indented by its depth. Nothing once the
  // unit is gone.
  void Refresh() override;
  void CheckSilently();
  void UncheckSilently();

  const CID& GetUnitRef() const { return m_Unit; }
  int32_t GetDepth() const { return m_Depth; }
  CCheckBox* GetCheckBox() const;
  CButton* GetExpandButton() const;

private:
  CUnit* Resolve() const;
  // A theatre's box stays disabled: it can be unfolded, not picked.
  void KeepTheatreUnpickable() const;

  CButtonObserverGlue<CBrowserItem> m_ExpandObserver{this, &CBrowserItem::OnExpand};
  CCheckBoxObserverGlue<CBrowserItem> m_SelectObserver{this,    nullptr, &CBrowserItem::OnClick,
                                                       &CBrowserItem::OnUnchecked, nullptr, nullptr, nullptr};
  CID m_Unit;
  CInGameIdler* m_Owner;
  int32_t m_Depth;
  CExpeditionaryForceDialog* m_Dialog;
};

class CExpeditionaryForceDialog : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "ExpeditionDialog";
  static constexpr const char* LIST = "unitlist_list";

  enum EBranch : int32_t
  {
    BRANCH_AIR = 0,
    BRANCH_NAVY = 1,
    BRANCH_ARMY = 2,
  };

  // Neither the owner nor the view (which may be null) is owned.
  CExpeditionaryForceDialog(CInGameIdler* owner, const CSendExpeditionaryForceAction& proposal, CDiplomacyView* view);
  ~CExpeditionaryForceDialog() override;

  // The chance's elements stay hidden when the window shows.
  void Show() override;
  // The row of the unit picked with its shown children, when the list has one.
  void PreselectUnit(const CID& unit);
  // Every frame: the list rebuilt when the units it should show changed, else its rows refreshed; Agree open
  // while a unit is picked.
  bool Update() override;
  // Dated today and posted; the view's action list given back.
  void OnAgree() override;
  // The view hears of the recipient again; nothing is sent.
  void OnDecline() override;

  void OnArmyButton();
  void OnAirButton();
  void OnNavyButton();
  // The rows for the case and the branch, the picked ones checked again, the scroll kept at its share.
  void FillUnitList();
  // The row's unit alone picked (with its shown descendants' rows checked too), or no unit picked.
  void SelectUnit(CBrowserItem& row, bool withChildren);
  void DeselectUnit(CBrowserItem& row, bool withChildren);
  void UpdateDescription();

  // How many rows the units give at the depth: the rows of FillUnitList for the case's list at depth 0.
  int32_t CountUnits(const CList<CUnit*>& units, int32_t depth, bool loan, const CCountryTag& loanCountry) const;
  bool IsExpanded(const CID& unit) const { return m_Expanded.count(unit) != 0; }
  void ToggleExpanded(const CID& unit);

  EBranch GetBranch() const { return m_Branch; }
  const CSendExpeditionaryForceAction& GetProposal() const { return *m_Proposal; }
  // The picked unit of each branch (at most one of them holds one).
  const std::vector<CID>& GetSelection(EBranch branch) const { return m_Selections[branch]; }

private:
  struct SCase
  {
    const CCountry* holder = nullptr;
    bool loan = false;
    CCountryTag loanCountry;
  };
  SCase GetCase() const;
  void AddUnits(CGuiListbox& list, const CList<CUnit*>& units, int32_t depth, bool loan,
                const CCountryTag& loanCountry);
  bool IsListed(const CUnit& unit, int32_t depth, bool loan, const CCountryTag& loanCountry) const;
  // The rows below a unit's row that stand for its shown descendants.
  int32_t CountShownBelow(const CUnit& unit, int32_t depth) const;
  bool IsPicked(const CID& unit) const;
  void SetBranch(EBranch branch);

  CButtonObserverGlue<CExpeditionaryForceDialog> m_AirObserver{this, &CExpeditionaryForceDialog::OnAirButton};
  CButtonObserverGlue<CExpeditionaryForceDialog> m_ArmyObserver{this, &CExpeditionaryForceDialog::OnArmyButton};
  CButtonObserverGlue<CExpeditionaryForceDialog> m_NavyObserver{this, &CExpeditionaryForceDialog::OnNavyButton};
  EBranch m_Branch = BRANCH_ARMY;
  std::unique_ptr<CSendExpeditionaryForceAction> m_Proposal;
  CDiplomacyView* m_View;
  std::vector<CID> m_Selections[3];
  // This machine's view of which armies show their children here; kept while the list rebuilds.
  ExpandedUnits m_Expanded;
};
