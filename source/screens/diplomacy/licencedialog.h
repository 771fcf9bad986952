// CLicenceTechnologyDialog: the player's country asks another for a production licence of one of the other's unit
// types: the player picks the type from the rows (CTechMember), sets the serial runs and parallel lines and offers
// money with the slider; Agree posts the proposal as a command, and is open only while a type is picked whose runs
// the buyer's manpower covers. The dialog works on its own copy of the proposal.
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
class CLicenceTechnologyAction;
class CLicenceTechnologyDialog;
class CSubUnitDefinition;

class CTechMember : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "prod_share_entry";

  CTechMember(const CCountryTag& seller, const CCountryTag& buyer, CInGameIdler* owner,
              CLicenceTechnologyDialog* dialog, const CSubUnitDefinition& type);
  ~CTechMember() override;

  // The box checked: the dialog takes the row's type.
  void OnClick();
  // The box unchecked: the dialog has no type.
  void OnUnchecked();
  // The box disabled while the dialog's runs of this type would cost more manpower than the buyer has, enabled
  // again once they cost less.
  void UpdateAvailability();
  // The manpower cost of one unit when the box is disabled, else the type's name; the type's stats below.
  SToolTipText GetTooltip() const;

  const CSubUnitDefinition& GetType() const { return *m_Type; }
  CCheckBox* GetCheckBox() const;
  const CString& GetName() const { return m_Name; }

private:
  CCheckBoxObserverGlue<CTechMember> m_CheckGlue{this, nullptr, &CTechMember::OnClick, &CTechMember::OnUnchecked,
                                                 nullptr, nullptr, nullptr};
  const CSubUnitDefinition* m_Type;
  CLicenceTechnologyDialog* m_Dialog;
  CCountryTag m_Buyer;
  CString m_Name;
};

class CLicenceTechnologyDialog : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "LicenceDialog";
  static constexpr const char* LIST = "tech_list";
  static constexpr int32_t MAX_COUNT = 99;

  // Neither the owner nor the view (which may be null) is owned.
  CLicenceTechnologyDialog(CInGameIdler* owner, const CLicenceTechnologyAction& proposal, CDiplomacyView* view);
  ~CLicenceTechnologyDialog() override;

  // Every frame: the rows' boxes, the texts again when the offered money or the recipient's readiness changed,
  // and the Agree button.
  bool Update() override;
  void GetTooltip(SToolTipText& result, CGuiObject* object) override;
  // Dated today and posted; the view's action list given back.
  void OnAgree() override;
  // The view hears of the recipient again; nothing is sent.
  void OnDecline() override;

  void OnSerialPlus();
  void OnSerialMinus();
  void OnParalellPlus();
  void OnParalellMinus();
  // The row's type picked, every other row's box cleared; null: no type.
  void SelectTech(CTechMember* row);

  // The slider's share of the buyer's money, per run.
  CFixedPoint GetOfferedMoney() const;
  int32_t GetSerial() const { return m_Serial; }
  int32_t GetParallel() const { return m_Parallel; }
  // Null while none is picked.
  const CSubUnitDefinition* GetSelectedType() const;
  const CLicenceTechnologyAction& GetProposal() const { return *m_Proposal; }
  // The seller's types the buyer may license, in the database's order: valid and buildable, the seller's, no
  // capital ship, and none whose version the buyer builds rates higher (an equal one is listed).
  static std::vector<const CSubUnitDefinition*> LicensableTypes(const CCountry& seller, const CCountry& buyer);
  // The manpower that the runs of the type cost the buyer.
  static CFixedPoint GetTotalManpowerCost(int32_t runs, const CCountry& buyer, const CSubUnitDefinition& type);

private:
  void BuildTechList();
  void Refresh();

  std::unique_ptr<CLicenceTechnologyAction> m_Proposal;
  CDiplomacyView* m_View;
  CButtonObserverGlue<CLicenceTechnologyDialog> m_SerialPlus{this, &CLicenceTechnologyDialog::OnSerialPlus};
  CButtonObserverGlue<CLicenceTechnologyDialog> m_SerialMinus{this, &CLicenceTechnologyDialog::OnSerialMinus};
  CButtonObserverGlue<CLicenceTechnologyDialog> m_ParalellPlus{this, &CLicenceTechnologyDialog::OnParalellPlus};
  CButtonObserverGlue<CLicenceTechnologyDialog> m_ParalellMinus{this, &CLicenceTechnologyDialog::OnParalellMinus};
  int32_t m_Parallel = 1;
  int32_t m_Serial = 1;
  CFixedPoint m_OfferedMoney;
  int32_t m_LastScore = 0;
  const CSubUnitDefinition* m_Selected = nullptr;
};
