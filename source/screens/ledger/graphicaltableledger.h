// CGraphicalTableLedger: the ledger's table page over a sorted CLedgerTable: a header row of column titles (with
// icons), the rows that fit in the table area as text boxes, flags, bars and icons, and a vertical scroll bar. A
// click on a column title sorts the table by it, opposite to its current direction; a click on a row tells the
// ledger. Only the visible rows have controls: a scroll drops them and the next frame builds the new ones.
#pragma once

#include "gui/guiobject.h"
#include "gui/observers.h"
#include "screens/ledger/ledgercells.h"

#include <cstdint>
#include <utility>
#include <vector>

class C2dObject;
class CGraphics;
class CGuiObject;
class CLedgerTable;
class CScrollbar;
class CTableLedgerItem;
class CTextBox;
class TStatisticsLedger;

class CGraphicalTableLedger : public CGuiObject
{
public:
  // headers in table coordinates, one per column at least; body at least one (the first fixes the row height).
  // Built shown with the rows at the scroll bar's start; registered with the manager, which deletes it.
  CGraphicalTableLedger(CLedgerTable& table, CGui* gui, CGraphics* graphics, LedgerRects headers, LedgerRects body,
                        int32_t width, int32_t height, int32_t x0, int32_t y0, TStatisticsLedger& owner);
  ~CGraphicalTableLedger() override;

  void HandleEvent(CInputEvent& event, CMouse* input) override;
  // Builds the rows a scroll asked for.
  void Update(CMouse* input) override;
  void Show() override;
  // The rows and titles hidden; the scroll bar and title icons stay.
  void Hide() override;
  CString GetName() const override { return "GraphicalTableLedger"; }
  // Every control released and the page flagged for deletion.
  void Release();
  // Without it the page ignores input.
  void Activate() { m_Active = true; }

  void BuildRows();
  void ClearRows();
  void OnScroll();

  const LedgerRects& GetBodyCellRects() const { return m_Body; }
  const LedgerRects& GetHeaderCellRects() const { return m_Headers; }
  const LedgerRects& GetHeaderScreenRects() const { return m_HeaderScreen; }
  CScrollbar* GetScrollbar() const { return m_Scrollbar; }
  const std::vector<CTextBox*>& GetHeaderTexts() const { return m_HeaderTexts; }
  const std::vector<CTextBox*>& GetRowTexts() const { return m_RowTexts; }
  const std::vector<CGuiObject*>& GetRowIcons() const { return m_RowIcons; }
  const std::vector<std::pair<SLedgerRect, CTableLedgerItem>>& GetRowAreas() const { return m_RowAreas; }
  int32_t GetVisibleRows() const { return m_VisibleRows; }

private:
  void AddHeader(size_t column);
  void AddRowIcons(const CTableLedgerItem& cell, const SLedgerRect& rect, int32_t y, int32_t& shift);
  // The scroll bar hears of it and the rows follow on the next frame.
  void Scroll(int32_t wheel);

  int32_t m_RowsDirty = 0;
  bool m_Active = false;
  CLedgerTable& m_Table;
  CGraphics* m_Graphics;
  TStatisticsLedger& m_Owner;
  std::vector<CTextBox*> m_HeaderTexts;
  std::vector<CGuiObject*> m_HeaderIcons;
  std::vector<CTextBox*> m_RowTexts;
  std::vector<CGuiObject*> m_RowIcons;
  // The table area, which takes the page's clicks.
  C2dObject* m_Area = nullptr;
  LedgerRects m_Headers;
  LedgerRects m_HeaderScreen;
  LedgerRects m_Body;
  std::vector<std::pair<SLedgerRect, CTableLedgerItem>> m_RowAreas;
  int32_t m_Width;
  int32_t m_Height;
  int32_t m_X0;
  int32_t m_Y0;
  CScrollbar* m_Scrollbar = nullptr;
  int32_t m_VisibleRows = 0;
  CScrollbarObserverGlue<CGraphicalTableLedger> m_ScrollObserver{this, &CGraphicalTableLedger::OnScroll};
};
