// The stance windows a stance pane opens, "sup_stance_change_window": a row "sup_stance_change" per stance of
// their kind (land: withdraw to blitz; air and naval: prepare, defend, attack), whose button chooses it through
// the pane. CWindowForStanceChange, CWindowForAirStanceChange and CWindowForNavalStanceChange differ only in the
// kind; their rows are CStanceChangeEntry, CAirStanceChangeEntry and CNavalStanceChangeEntry.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/unitviewbaseentry.h"

#include <cstdint>

class CGuiListbox;
class CInGameIdler;
class CStancePane;

enum EStanceKind : int32_t
{
  STANCE_LAND = 0,
  STANCE_AIR = 1,
  STANCE_NAVAL = 2,
  STANCE_KINDS = 3,
};

// The stances a window of the kind offers: 5 on land, 3 in the air and at sea.
int32_t GetStanceCount(EStanceKind kind);
// The localised name and description of the kind's stance; empty for a value outside its table.
CString GetStanceName(EStanceKind kind, int32_t stance);
CString GetStanceDescription(EStanceKind kind, int32_t stance);

class CStanceChangeRow : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "sup_stance_change";

  CStanceChangeRow(CInGameIdler& controller, CStancePane& pane, EStanceKind kind, int32_t stance);
  ~CStanceChangeRow() override;

  void Choose();
  int32_t GetStance() const { return m_Stance; }

private:
  CStancePane& m_Pane;
  EStanceKind m_Kind;
  int32_t m_Stance;
  CButtonObserverGlue<CStanceChangeRow> m_Choose{this, &CStanceChangeRow::Choose};
  CButtonBindings m_Bindings;
};

class CStanceChangeEntry : public CStanceChangeRow
{
public:
  CStanceChangeEntry(CInGameIdler& controller, CStancePane& pane, int32_t stance)
      : CStanceChangeRow(controller, pane, STANCE_LAND, stance)
  {
  }
};

class CAirStanceChangeEntry : public CStanceChangeRow
{
public:
  CAirStanceChangeEntry(CInGameIdler& controller, CStancePane& pane, int32_t stance)
      : CStanceChangeRow(controller, pane, STANCE_AIR, stance)
  {
  }
};

class CNavalStanceChangeEntry : public CStanceChangeRow
{
public:
  CNavalStanceChangeEntry(CInGameIdler& controller, CStancePane& pane, int32_t stance)
      : CStanceChangeRow(controller, pane, STANCE_NAVAL, stance)
  {
  }
};

class CStanceWindow : public CUnitViewBaseEntry
{
public:
  static constexpr const char* TEMPLATE = "sup_stance_change_window";

  // The rows of the kind, the list as high as they are, the window at the pane's "unit_stance" and shown.
  CStanceWindow(CInGameIdler& controller, CStancePane& pane, EStanceKind kind);
  ~CStanceWindow() override;

  // The empty record, numbers 0 and 1.
  void BuildToolTip(SToolTipText& result, const CGuiObject* element) override;
  // While open the window claims every element for the pane.
  bool OwnsElement(const CGuiObject*) const override { return true; }

  EStanceKind GetKind() const { return m_Kind; }
  CGuiListbox* GetList() const;

private:
  EStanceKind m_Kind;
};

class CWindowForStanceChange : public CStanceWindow
{
public:
  CWindowForStanceChange(CInGameIdler& controller, CStancePane& pane) : CStanceWindow(controller, pane, STANCE_LAND) {}
};

class CWindowForAirStanceChange : public CStanceWindow
{
public:
  CWindowForAirStanceChange(CInGameIdler& controller, CStancePane& pane) : CStanceWindow(controller, pane, STANCE_AIR)
  {
  }
};

class CWindowForNavalStanceChange : public CStanceWindow
{
public:
  CWindowForNavalStanceChange(CInGameIdler& controller, CStancePane& pane)
      : CStanceWindow(controller, pane, STANCE_NAVAL)
  {
  }
};
