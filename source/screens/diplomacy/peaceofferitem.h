// CPeaceOfferItem: one row of the peace offer's term list: a province, region, vassal to release, nation to
// liberate, core to abolish or overall goal, with its war-score cost, infamy and prestige, and a check box that puts
// the term into the dialog's proposal or takes it out. While it does so the row keeps the map's highlights, the
// proposal's prestige and infamy and the actor's peace term values in step with the terms.
// CPeaceDialogComparator and its four sorters order province and region rows by name, cost, prestige or infamy.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "types/countrytag.h"

#include <cstdint>
#include <list>

class CCheckBox;
class CInGameIdler;
class CPeaceOfferDiplomacyDialogue;
class CRegion;

class CPeaceOfferItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "peaceoffer_entry";
  static constexpr int32_t NO_GOAL = 5;

  // A province (kind 0) or a core to abolish (kind 4).
  CPeaceOfferItem(CInGameIdler* controller, CPeaceOfferDiplomacyDialogue* dialog, int32_t kind, int32_t province,
                  float cost);
  // A vassal to release (kind 2) or a nation to liberate (kind 3).
  CPeaceOfferItem(CInGameIdler* controller, CPeaceOfferDiplomacyDialogue* dialog, int32_t kind,
                  const CCountryTag& country, float cost);
  // A region (kind 1), its infamy and prestige summed by the dialog.
  CPeaceOfferItem(CInGameIdler* controller, CPeaceOfferDiplomacyDialogue* dialog, CRegion* region, float cost,
                  CFixedPoint infamy, CFixedPoint prestige);
  // An overall goal (kind 5) with its flag in the proposal.
  CPeaceOfferItem(CInGameIdler* controller, CPeaceOfferDiplomacyDialogue* dialog, int32_t goal, bool goalFlag);
  ~CPeaceOfferItem() override;

  // The term into the proposal with its prestige, infamy and cost, once; the box checked quietly.
  void Apply();
  // The player's tick: Apply, with the camera moved to the term and the map's highlights following it.
  void OnChecked();
  // The player's untick (or the dialog's reconciliation with the map): the term, its values and its highlights out.
  void OnUnchecked();
  bool IsApplied() const { return m_Applied; }
  void SetSelectable(bool selectable);
  bool IsSelectable() const;
  SToolTipText GetTooltip() const;
  CString GetName() const { return m_Name; }
  bool ContainsElement(const CGuiObject* element) const;

  int32_t GetKind() const { return m_Kind; }
  int32_t GetProvince() const { return m_Province; }
  const CCountryTag& GetCountry() const { return m_Country; }
  CRegion* GetRegion() const { return m_Region; }
  int32_t GetGoal() const { return m_Goal; }
  float GetCost() const { return m_Cost; }
  CFixedPoint GetInfamy() const { return m_Infamy; }
  CFixedPoint GetPrestige() const { return m_Prestige; }
  CCheckBox* GetCheckBox() const;

private:
  CPeaceOfferItem(CInGameIdler* controller, CPeaceOfferDiplomacyDialogue* dialog, int32_t kind);
  // Registers the observer, shows the texts, enables the box, keeps the cost and pre-checks a held term.
  void Finish(const CString& name, const CString& costText, float cost);
  bool IsHeld() const;
  void AddTerm();
  void RemoveTerm();
  void RefreshMap() const;
  void NameElements() const;

  CCheckBoxObserverGlue<CPeaceOfferItem> m_CheckGlue{this,    nullptr, &CPeaceOfferItem::OnChecked,
                                                     &CPeaceOfferItem::OnUnchecked, nullptr, nullptr,
                                                     nullptr};
  int32_t m_Kind;
  int32_t m_Province = 0;
  CCountryTag m_Country;
  CRegion* m_Region = nullptr;
  CInGameIdler* m_Controller;
  CPeaceOfferDiplomacyDialogue* m_Dialog;
  bool m_Applied = false;
  float m_Cost = 0.0f;
  int32_t m_Goal = NO_GOAL;
  bool m_GoalFlag = false;
  CFixedPoint m_Infamy;
  CFixedPoint m_Prestige;
  CString m_Name;
};

class CPeaceDialogComparator
{
public:
  explicit CPeaceDialogComparator(bool ascending) : m_Ascending(ascending) {}
  virtual ~CPeaceDialogComparator() = default;
  virtual bool Less(const CPeaceOfferItem& a, const CPeaceOfferItem& b) const = 0;

protected:
  bool IsAscending() const { return m_Ascending; }

private:
  bool m_Ascending;
};

class CPeaceDialogNameComparator : public CPeaceDialogComparator
{
public:
  using CPeaceDialogComparator::CPeaceDialogComparator;
  bool Less(const CPeaceOfferItem& a, const CPeaceOfferItem& b) const override;
};

class CPeaceDialogCostComparator : public CPeaceDialogComparator
{
public:
  using CPeaceDialogComparator::CPeaceDialogComparator;
  // Both ways false when either cost is not a number.
  bool Less(const CPeaceOfferItem& a, const CPeaceOfferItem& b) const override;
};

class CPeaceDialogPrestigeComparator : public CPeaceDialogComparator
{
public:
  using CPeaceDialogComparator::CPeaceDialogComparator;
  bool Less(const CPeaceOfferItem& a, const CPeaceOfferItem& b) const override;
};

class CPeaceDialogInfamyComparator : public CPeaceDialogComparator
{
public:
  using CPeaceDialogComparator::CPeaceDialogComparator;
  bool Less(const CPeaceOfferItem& a, const CPeaceOfferItem& b) const override;
};

// Walking from the back, the entry goes right after the first entry the sorter does not put before it (at the
// front when there is none): with the flag off the list ends ascending, entries of equal keys in arrival order.
void InsertSorted(std::list<CPeaceOfferItem*>& entries, CPeaceOfferItem* entry, const CPeaceDialogComparator& sorter);
