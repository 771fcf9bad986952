// CUnitListWindow: a collapsible list block of the unit panel (sub-units, child units, carried units): its toggle fills or
// empties the inner list and writes the state to the panel's expansion record, so that the next panel, for any
// unit, opens the list as the player left it. Its size is the window's and its rows' up to a limit.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/unitviewbaseentry.h"

#include <array>
#include <cstdint>

class CGuiListbox;
class CInGameIdler;
class CUnitRowEntry;

class CUnitListWindow : public CUnitViewBaseEntry
{
public:
  // Byte 0: sub-unit list expanded, byte 1: child list, byte 2: loaded list.
  using SExpansion = std::array<uint8_t, 3>;

  CUnitListWindow(CInGameIdler& controller, const CUnit& unit, SExpansion& expansion, const char* windowTemplate,
                  const char* list, const char* toggle, int32_t rowLimit, size_t expansionIndex);
  ~CUnitListWindow() override;

  // Filled or emptied, the toggle's frame 2 or 1, the state kept in the record.
  void Toggle();
  bool IsExpanded() const { return m_Expanded; }
  bool TakeSizeChanged() override;
  // The window's width; its height and that of the rows shown, as high as the first, up to the limit.
  uint32_t GetSize() const override;
  // A row's element, else the window's own.
  bool Contains(const CGuiObject* object) const override;
  // The row under the element builds the tooltip.
  void BuildToolTip(SToolTipText& result, const CGuiObject* element) override;
  // The contents of the rows on show again.
  void Refresh() override;

  CGuiListbox* GetList() const;
  int32_t GetRowCount() const;
  CUnitRowEntry* GetRow(int32_t index) const;
  // Any row, a sub-unit's too.
  CUnitViewBaseEntry* GetEntryRow(int32_t index) const;
  CUnit* GetUnit() const { return m_Unit.Resolve(); }

protected:
  // The rows for the unit, in their order.
  virtual void Fill(CUnit& unit) = 0;
  // Binds the window's button to the observer, taken back with the block.
  void Bind(const char* name, CButtonObserver& observer);
  void AddRow(CUnitViewBaseEntry* row);
  // The state the record keeps, applied through the toggle: the derived block's constructor calls it.
  void ApplyStoredState();

  CInGameIdler& m_Controller;
  SUnitReference m_Unit;

private:
  SExpansion& m_Expansion;
  const char* m_ListName;
  const char* m_ToggleName;
  int32_t m_RowLimit;
  size_t m_ExpansionIndex;
  bool m_Expanded = false;
  bool m_SizeChanged = false;
  CButtonObserverGlue<CUnitListWindow> m_Toggle;
  CButtonBindings m_Bindings;
};
