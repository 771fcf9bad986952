// COOBBrowserView: the order-of-battle browser that the player opens beside the unit panel: all forces of the
// player's country as an indented tree of pooled rows, the top level in the country's unit order, each row
// expandable into its unit's children. It holds no copy of the hierarchy: game logic's queues move and refill
// rows, and a row whose unit has gone rebuilds the tree while any row is expanded.
#pragma once

#include "ingame/oobbrowser.h"
#include "gui/observers.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFixedWindow;
class CGuiListbox;
class CInGameIdler;
class COOBUnitEntry;
class CUnit;

class COOBBrowserView : public COOBBrowser
{
public:
  static constexpr const char* TEMPLATE = "oobbrowser";

  // Made hidden, its window from the template.
  explicit COOBBrowserView(CInGameIdler& owner);
  ~COOBBrowserView() override;

  // Opens: the queues taken, or the top level built when the list is empty.
  void Show();
  // Hides; the rows, the pool and the queues stay.
  void Close();
  bool IsOpen() const { return m_Open; }
  // Once a frame: the queues taken, the visible rows refreshed and their expand buttons set.
  void Update();
  int32_t GetWidth() const;

  void ToggleExpand(const CUnit& unit);
  bool IsExpanded(const CUnit& unit) const;
  // Every ancestor expanded, then the list scrolled so that the unit's row and what fits of its subtree end at
  // the bottom of the shown rows; nothing while not following.
  void ScrollToUnit(const CUnit* unit);
  void OnCollapseAll();
  void OnFocus();
  void ProcessQueues();
  void SetFollowing(bool following) { m_Following = following; }

  // The rows in tree order.
  int32_t GetRowCount() const;
  COOBUnitEntry* GetRow(int32_t index) const;
  int32_t FindRow(const CUnit& unit) const;
  int32_t GetExpandedCount() const { return m_ExpandedCount; }
  CGuiListbox* GetList() const { return m_List; }
  CFixedWindow* GetWindow() const { return m_Window; }

private:
  // A free row of the pool, or a new one.
  COOBUnitEntry* AcquireEntry();
  void ReleaseEntry(COOBUnitEntry* row) { m_Free.push_back(row); }
  void BuildTree();
  // The children at the depth, before the row at the index (appended past the end).
  void ExpandEntry(const CUnit& unit, int32_t depth, int32_t before);
  // The rows deeper than the depth from the index on go back to the pool.
  void CollapseBelow(int32_t depth, int32_t first);
  void RevealUnit(const CUnit& unit);
  void PlaceUnit(const CUnit& unit, const CUnit* parent);
  void InsertRow(COOBUnitEntry* row, int32_t before);
  // The row leaves the list; it stays the caller's until released.
  COOBUnitEntry* RemoveRow(int32_t index);
  void ClearRows();
  int32_t GetScroll() const;
  void SetScroll(int32_t rows);
  void Relayout();

  CInGameIdler& m_Owner;
  std::vector<std::unique_ptr<COOBUnitEntry>> m_Pool;
  std::vector<COOBUnitEntry*> m_Free;
  CFixedWindow* m_Window = nullptr;
  CGuiListbox* m_List = nullptr;
  bool m_Open = false;
  bool m_Following = true;
  int32_t m_ExpandedCount = 0;
  CButtonObserverGlue<COOBBrowserView> m_CollapseObserver;
  CButtonObserverGlue<COOBBrowserView> m_FocusObserver;
};
