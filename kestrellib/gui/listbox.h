// CListbox, the control of a "listBoxType" element; TListboxItem, a row as a list box places, measures, shows and
// hit-tests it; COption, an option that is a row too; and CStandardlistboxItem, the standard row: a window of its
// own built from a window template, to which every row operation goes. A list box shows the rows that fit in its
// rectangle, whole rows or (smooth mode) by pixels, and scrolls them with its scroll bar and the mouse wheel; a
// text is added as wrapped rows of "textlistitem".
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gui/guiobject.h"
#include "gui/observers.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFixedWindow;
class CGui;
class CListBoxType;
class CScrollbar;

class C2dObject;

class TListboxItem
{
public:
  virtual ~TListboxItem() = default;

  // The hooks are the screens' entries'.
  virtual void ItemHookA(int32_t a, int32_t b, int32_t c) = 0;
  virtual void SetPosition(uint32_t packed) = 0;
  virtual void SetDepth(float depth) = 0;
  virtual void DestroyWindow() = 0;
  // Width low, height high.
  virtual uint32_t GetSize() const = 0;
  virtual void ItemHookB(int32_t value) = 0;
  virtual void ItemHookC(int32_t a, int32_t b) = 0;
  virtual void ItemHookD(int32_t value) = 0;
  virtual void OnRefresh() {}
  virtual void Show() = 0;
  virtual void ShowFrame() { Show(); }
  virtual void Hide() = 0;
  virtual void HideFrame() { Hide(); }
  virtual bool IsShown() const { return true; }
  virtual uint32_t GetStartPosition() const = 0;
  virtual uint32_t GetPosition() const = 0;
  virtual void SetParentObject(C2dObject* parent) {}
  virtual void DetachFromParent() {}
  virtual C2dObject* GetParentObject() const { return nullptr; }
  virtual void BringToFront() {}
  virtual void ItemHookE() {}
  virtual bool Contains(const CGuiObject* object) const { return false; }
};

// One object that a list box holds as a row and its choice as an option.
class COption : public COptionObservable, public TListboxItem
{
};

class CStandardlistboxItem : public COption
{
public:
  // The row's window from the template of that name through the manager; without a manager or such a template
  // the row has none. owner is the value the showing window keeps for the windows it makes.
  CStandardlistboxItem(CGui* gui, int32_t owner, const CString& windowTemplate);
  CStandardlistboxItem(const CStandardlistboxItem&) = delete;
  CStandardlistboxItem& operator=(const CStandardlistboxItem&) = delete;
  // The window is the manager's: the list box that drops a row flags it for deletion, and windows left over
  // die with the manager, which may have gone first.
  ~CStandardlistboxItem() override = default;

  // What the row shows, again; nothing in the base.
  virtual void Refresh() {}
  virtual void SetScope(const CString& scope);
  virtual bool GetFlag() const { return false; }

  // Without a window the row answers 0, false and nothing.
  void ItemHookA(int32_t, int32_t, int32_t) override {}
  void SetPosition(uint32_t packed) override;
  // The list box gives each row its depth.
  void SetDepth(float depth) override;
  // The window is killed and forgotten.
  void DestroyWindow() override;
  uint32_t GetSize() const override;
  void ItemHookB(int32_t) override {}
  void ItemHookC(int32_t, int32_t) override {}
  void ItemHookD(int32_t) override {}
  void Show() override;
  void ShowFrame() override;
  void Hide() override;
  void HideFrame() override;
  bool IsShown() const override { return m_Shown; }
  uint32_t GetStartPosition() const override { return GetPosition(); }
  uint32_t GetPosition() const override;
  void SetParentObject(C2dObject* parent) override;
  C2dObject* GetParentObject() const override;
  void BringToFront() override;
  // The window and every child of it.
  bool Contains(const CGuiObject* object) const override;

  CFixedWindow* GetWindow() const { return m_Window; }
  int32_t GetOwner() const { return m_Owner; }

private:
  CFixedWindow* m_Window = nullptr;
  int32_t m_Owner;
  bool m_Shown = false;
};

class CListbox : public CGuiObject
{
public:
  // Rows get the box's depth + 0.1.
  static constexpr float DEPTH = 94.0f;

  // At the type's position anchored in an area of refWidth by refHeight; hidden until shown. The rows hang
  // below a node of the box's own at that position; the type's scroll bar, when it names one the manager
  // knows, hangs there too, right of the rows.
  CListbox(CListBoxType* type, CGui* gui, int32_t refWidth, int32_t refHeight);
  // The rows' windows are the manager's; only the rows go here.
  ~CListbox() override;

  // Only the mouse wheel, over a box with a scroll bar.
  void HandleEvent(CInputEvent& event, CMouse* input) override;
  void Update(CMouse* input) override {}
  void Show() override;
  void Hide() override;
  // The rows' windows go with the list box, and the scroll bar.
  void Destroy() override;
  // As last moved, the orientation's offset included.
  uint32_t GetPosition() const override { return m_Position; }
  // (x, y) and the offset of the type's orientation in the reference area.
  void SetPosition(int16_t x, int16_t y);
  // The rows' node moves below the given one.
  void SetParentObject(C2dObject* parent) override;
  void SetDepth(float depth) override;
  bool Contains(const CGuiObject* object) const override;

  // Appended at the end; the list box owns it. With layout the rows are laid out again. In smooth mode with a
  // row limit below the rows held, the first row goes first (and is deleted: nothing else holds it).
  void AddItem(std::unique_ptr<CStandardlistboxItem> item, bool layout);
  // The row handed back, no longer the box's; null when the box does not hold it.
  std::unique_ptr<CStandardlistboxItem> RemoveItem(CStandardlistboxItem* item, bool layout);
  // The row at the index and every later one deleted, their windows flagged; how many went.
  int32_t DeleteItemsFrom(int32_t index);
  // The text wrapped to the row width (the type's "textWidth", else the list's width less 10) in the font (the
  // type's "font" when empty), one "textlistitem" row per line with prefix in front, its "text" box in the
  // format. A row is as high as the type's "textHeight", else the font's line height. Without the font the
  // text breaks at its line breaks alone.
  void AddTextItem(const CString& prefix, const CString& text, int32_t format, const CString& font = CString());
  // The rows stacked, each with the type's spacing: one under the other, the widest and the sum; side by side
  // ("horizontal"), the sum and the first row's height. No rows: (0, 0).
  CPoint<int16_t> GetStackedContentSize() const;
  // Every row goes, its window flagged for deletion.
  void RemoveAllItems();
  int32_t GetItemCount() const { return static_cast<int32_t>(m_Items.size()); }
  // Null outside the rows.
  CStandardlistboxItem* GetItem(int32_t index) const;

  // Row mode: whole rows as high as the first from the bar's value on, as many as fit. Smooth mode: the rows
  // moved by pixels, those not wholly inside hidden and listed as clipped.
  void Relayout();
  // The bar runs from 0 to 1 in ten steps and moves the rows by pixels.
  void SetSmoothScrolling();
  bool IsSmooth() const { return m_Smooth; }
  // Smooth mode: the rows kept; -1 for no limit.
  void SetMaxItemCount(int32_t limit) { m_RowLimit = limit; }
  void ScrollToEnd();
  void RefreshAllRows();
  // The rows shown, up to the first row not shown after a shown one.
  void RefreshShownRows();
  CScrollbar* GetScrollbar() const { return m_Scrollbar; }
  int32_t GetVisibleRows() const { return m_VisibleRows; }
  const std::vector<CStandardlistboxItem*>& GetClippedRows() const { return m_Clipped; }
  C2dObject* GetContainer() const { return m_Container; }

private:
  void OnBarMoved(CScrollbarObservable*, int32_t) { Relayout(); }
  int32_t Height() const;
  // Row mode: the bar's range from the rows and how many fit.
  void SetRowRange();
  void AttachRows();
  void RowRelayout();
  void SmoothRelayout();

  CListBoxType* m_Type;
  std::vector<std::unique_ptr<CStandardlistboxItem>> m_Items;
  std::vector<CStandardlistboxItem*> m_Clipped;
  int32_t m_Orientation;
  int32_t m_RefWidth;
  int32_t m_RefHeight;
  uint32_t m_Position = 0;
  int32_t m_Border;
  float m_ListDepth = DEPTH;
  C2dObject* m_Container = nullptr;
  CScrollbar* m_Scrollbar = nullptr;
  CScrollbarObserverGlue<CListbox> m_BarObserver;
  bool m_AutoHideBar = true;
  bool m_Smooth = false;
  int32_t m_VisibleRows = 0;
  int32_t m_RowLimit = -1;
};
