// CNegotiationsDiplomacyDialog: the player's country puts a trade together with another and proposes it. Goods,
// units and production licences of either side are picked from "items_to_pick" into our offers or our demands
// (rows of CNegotiationsListItem, each owning its item); the figures show both sides' worth, the balance and the
// chance, "even_the_deal" evens the balance with money, and "Accept" posts the proposal as a command carrying
// its own copy of the items.
#pragma once

#include "core/fixedpoint.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "ingame/tordialog.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCheckBox;
class CCountry;
class CDiplomacyView;
class CNegotiationAction;
class CNegotiationItem;
class CNegotiationsDiplomacyDialog;

// How one list is sorted: by name (0), amount (1) or worth (2), each column with its own direction.
struct SNegotiationSortState
{
  int32_t column = 0;
  bool nameDescending = false;
  bool amountDescending = true;
  bool valueDescending = true;
};

class CNegotiationsListItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "negotiations_detailed_item";
  // The key of unit and licence rows; goods rows carry their goods index.
  static constexpr int32_t NO_GOODS = 11;

  // The row owns the item; side: ours (true) or theirs.
  CNegotiationsListItem(CInGameIdler* owner, const CString& name, CNegotiationsDiplomacyDialog* dialog, bool toPick,
                        bool side, std::unique_ptr<CNegotiationItem> item, int32_t key);
  ~CNegotiationsListItem() override;

  // The box checked or cleared: the dialog hears of the click.
  void OnClick();
  // Every text and picture again from the item: the long form in the to-pick list, the short one elsewhere.
  void Refresh() override;
  // The item's name and worth; none for a unit that can no longer be found.
  SToolTipText GetTooltip() const;
  // The plate of the item's kind, without "_long".
  CString GetPlateSprite() const;

  CNegotiationItem* GetItem() const { return m_Item.get(); }
  bool IsToPick() const { return m_ToPick; }
  void SetToPick(bool toPick) { m_ToPick = toPick; }
  bool GetSide() const { return m_Side; }
  void SetSide(bool side) { m_Side = side; }
  int32_t GetKey() const { return m_Key; }
  bool IsSelected() const { return m_Selected; }
  void SetSelected(bool selected);
  CCheckBox* GetCheckBox() const;
  const CString& GetName() const { return m_Name; }
  // The shown name: the longest start of the name narrower than the list, ".." after it when cut.
  CString FitName() const;

private:
  void OnChecked() { OnClick(); }
  void OnUnchecked() { OnClick(); }

  CCheckBoxObserverGlue<CNegotiationsListItem> m_CheckGlue{
      this, nullptr, &CNegotiationsListItem::OnChecked, &CNegotiationsListItem::OnUnchecked, nullptr, nullptr, nullptr};
  std::unique_ptr<CNegotiationItem> m_Item;
  CString m_Name;
  CNegotiationsDiplomacyDialog* m_Dialog;
  bool m_ToPick;
  bool m_Side;
  int32_t m_Key;
  bool m_Selected = false;
};

class CNegotiationsDiplomacyDialog : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "NegotiationsDialog";
  static constexpr const char* TO_PICK = "items_to_pick";
  static constexpr const char* OURS = "our_items_list";
  static constexpr const char* THEIRS = "their_items_list";
  enum ECategory : int32_t
  {
    CATEGORY_UNITS = 1,
    CATEGORY_GOODS = 2,
    CATEGORY_LICENCES = 3,
  };

  // Works on its own copy of the action; neither the owner nor the view (which may be null) is owned.
  CNegotiationsDiplomacyDialog(CInGameIdler* owner, const CNegotiationAction& action, CDiplomacyView* view,
                               const CCountryTag& ourTag, const CCountryTag& theirTag);
  ~CNegotiationsDiplomacyDialog() override;

  // Every frame: ratings, "Accept" while a list holds a row, rows clicked away deleted, the figures, the to-pick
  // list when it is due, and "Offer" or "Demand" while an addition is possible.
  bool Update() override;
  void GetTooltip(SToolTipText& result, CGuiObject* object) override;
  // Posts a copy of the action with our rows' items offered and theirs asked for, dated today; the view hears of
  // the recipient.
  void OnAgree() override;
  // The three lists emptied and the window hidden; the dialog stays registered.
  void OnClose();

  void SelectCategory(int32_t category);
  void SelectOffer();
  void SelectDemand();
  void RebuildItemsToPick();
  // A row clicked: in the to-pick list it is picked (a unit moves to its side's list), in a chosen list it goes.
  void OnItemClicked(bool side, CNegotiationsListItem* row);
  void AddOffer();
  void AddDemand();
  void OnSerialButton(CButton* button);
  void OnParallelButton(CButton* button);
  void ResortOurItems();
  void ResortTheirItems();
  // The balance made good with money on the side that receives less, one unit over.
  void EvenTheDeal();

  // Both lists' worth, summed on 64 bits.
  CFixedPoint64 GetOurWorth() const;
  CFixedPoint64 GetTheirWorth() const;
  // The share of what we ask that our offer covers, capped at 100.
  static CFixedPoint64 GetChance(CFixedPoint64 ours, CFixedPoint64 theirs);

  int32_t GetCategory() const { return m_Category; }
  bool IsOfferMode() const { return m_OfferMode; }
  int32_t GetSelectedGoods() const { return m_SelectedGoods; }
  int32_t GetSerialCount() const { return m_SerialCount; }
  int32_t GetParallelCount() const { return m_ParallelCount; }
  const CNegotiationAction& GetAction() const { return *m_Action; }
  SNegotiationSortState& GetSortState(const char* list);

private:
  // One button's glue that calls the dialog's handler.
  using Glue = CButtonObserverGlue<CNegotiationsDiplomacyDialog>;
  struct SSortButton
  {
    const char* name;
    const char* list;
    int32_t column;
  };

  void OnGoodsButton() { SelectCategory(CATEGORY_GOODS); }
  void OnUnitsButton() { SelectCategory(CATEGORY_UNITS); }
  void OnLicencesButton() { SelectCategory(CATEGORY_LICENCES); }
  void Add(bool side);
  void BuildGoodsToPick(bool side);
  void BuildUnitsToPick(bool side);
  void BuildLicencesToPick(bool side);
  void Resort(const char* list);
  void OnSortButton(CButton* button);
  void ShowRatings();
  void ShowFigures();
  void UpdateAddButton(bool side);
  // The rows of a list, in order; the rows stay the box's.
  std::vector<CNegotiationsListItem*> Rows(const char* list) const;
  CCountry* SideCountry(bool side) const;
  // The slider's place between its ends.
  float GetSliderShare() const;
  void Append(const char* list, std::unique_ptr<CNegotiationsListItem> row);
  // The rows, new or taken out of a box, into the box in the order of the list's sort.
  void InsertSorted(const char* list, std::vector<std::unique_ptr<CNegotiationsListItem>> rows);

  std::unique_ptr<CNegotiationAction> m_Action;
  CDiplomacyView* m_View;
  CCountryTag m_Our;
  CCountryTag m_Their;
  int32_t m_SelectedLicenceOffer = -1;
  int32_t m_SelectedLicenceDemand = -1;
  std::vector<std::unique_ptr<CNegotiationsListItem>> m_PendingDeletion;
  int32_t m_SelectedGoods = 0;
  bool m_OfferMode = false;
  bool m_PickListDirty = false;
  int32_t m_Category = CATEGORY_GOODS;
  int32_t m_SerialCount = 0;
  int32_t m_ParallelCount = 0;
  SNegotiationSortState m_PickSort;
  SNegotiationSortState m_OurSort;
  SNegotiationSortState m_TheirSort;
  Glue m_Goods{this, &CNegotiationsDiplomacyDialog::OnGoodsButton};
  Glue m_Units{this, &CNegotiationsDiplomacyDialog::OnUnitsButton};
  Glue m_Licences{this, &CNegotiationsDiplomacyDialog::OnLicencesButton};
  Glue m_OfferSide{this, &CNegotiationsDiplomacyDialog::SelectOffer};
  Glue m_DemandSide{this, &CNegotiationsDiplomacyDialog::SelectDemand};
  Glue m_Accept{this, &CNegotiationsDiplomacyDialog::OnAgree};
  Glue m_Cancel{this, &CNegotiationsDiplomacyDialog::OnDecline};
  Glue m_Offer{this, &CNegotiationsDiplomacyDialog::AddOffer};
  Glue m_Demand{this, &CNegotiationsDiplomacyDialog::AddDemand};
  Glue m_Even{this, &CNegotiationsDiplomacyDialog::EvenTheDeal};
  Glue m_Close{this, &CNegotiationsDiplomacyDialog::OnClose};
  Glue m_Serial{this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CNegotiationsDiplomacyDialog::OnSerialButton};
  Glue m_Parallel{this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  &CNegotiationsDiplomacyDialog::OnParallelButton};
  Glue m_Sort{this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CNegotiationsDiplomacyDialog::OnSortButton};
};
