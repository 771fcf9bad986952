// COOBBrowserView: the order-of-battle browser that the player opens beside the unit panel: all forces of the
// player's country as an indented tree of pooled rows, the top level in the country's unit order, each row
// expandable into its unit's children. It holds no copy of the hierarchy: game logic's queues move and refill
// rows, and a row whose unit has gone rebuilds the tree while any row is expanded. A unit or sub-unit dragged
// onto a row is attached or transferred there by command; a ghost row follows the mouse, the list scrolls when
// the mouse leaves it above or below, and a row rested on for a second opens.
#pragma once

#include "core/point.h"
#include "gui/observers.h"
#include "ingame/oobbrowser.h"
#include "ingame/tooltiptext.h"
#include "script/id.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFixedWindow;
class CGuiListbox;
class CInGameIdler;
class CLeader;
class COOBUnitEntry;
class CSubUnit;
class CUnit;

class COOBBrowserView : public COOBBrowser
{
public:
  static constexpr const char* TEMPLATE = "oobbrowser";
  static constexpr const char* LEADER_TEMPLATE = "oob_leader_entry";
  enum EDragState : int32_t
  {
    DRAG_IDLE = 0,
    DRAG_TAKEN = 1,
    DRAG_PRESSED = 2,
    DRAG_MOVING = 3,
  };

  // Made hidden, its window from the template.
  explicit COOBBrowserView(CInGameIdler& owner);
  ~COOBBrowserView() override;

  // Opens: the queues taken, or the top level built when the list is empty.
  void Show();
  // Hides, the drag ended; the rows, the pool and the queues stay.
  void Close();
  bool IsOpen() const { return m_Open; }
  // Once a frame with the frame's seconds: the queues taken, the drag followed (a move of 3 pixels on an axis
  // makes a press a drag; the release drops), the visible rows refreshed and their expand buttons set.
  void Update(float seconds);

  // What the mouse was pressed on; another object of the same kind replaces it, null ends any drag.
  void BeginDragUnit(const CUnit* unit);
  void BeginDragSubUnit(const CSubUnit* subUnit);
  void BeginDragLeader(const CLeader* leader);
  void ResetDrag();
  // A released drag over the target's row: a unit goes below the target, a sub-unit into it, each by command
  // (nothing where it may not go or is already); a leader posts nothing.
  void DropOn(const CUnit& target, const CUnit* unit, const CSubUnit* subUnit) const;
  int32_t GetDragState() const { return m_DragState; }
  CFixedWindow* GetGhost() const { return m_Ghost; }
  int32_t GetWidth() const;

  void ToggleExpand(const CUnit& unit);
  bool IsExpanded(const CUnit& unit) const;
  // Every ancestor expanded, then the list scrolled so that the unit's row and what fits of its subtree end at
  // the bottom of the shown rows; nothing while not following.
  void ScrollToUnit(const CUnit* unit);
  void OnCollapseAll();
  void OnFocus();
  void ProcessQueues();
  // The first visible row under the mouse answers; false when none is.
  bool GetToolTip(const CPoint<int32_t>& mouse, SToolTipText& tip) const;
  void SetFollowing(bool following) { m_Following = following; }

  // The rows in tree order.
  int32_t GetRowCount() const;
  COOBUnitEntry* GetRow(int32_t index) const;
  int32_t FindRow(const CUnit& unit) const;
  int32_t GetExpandedCount() const { return m_ExpandedCount; }
  CGuiListbox* GetList() const { return m_List; }
  // The screen point of the list's corner, where its rows' places start.
  CPoint<int32_t> GetListOrigin() const;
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
  void FollowDrag(float seconds);
  // The visible rows from the first shown, as many as the list shows.
  int32_t FirstVisibleRow() const;
  int32_t LastVisibleRow() const;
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
  CID m_DragUnit;
  CID m_DragSubUnit;
  CID m_DragLeader;
  int32_t m_DragState = DRAG_IDLE;
  CPoint<int32_t> m_Press{0, 0};
  CFixedWindow* m_Ghost = nullptr;
  CFixedWindow* m_LeaderWindow = nullptr;
  float m_AutoScroll = 0.0f;
  CButtonObserverGlue<COOBBrowserView> m_CollapseObserver;
  CButtonObserverGlue<COOBBrowserView> m_FocusObserver;
};
