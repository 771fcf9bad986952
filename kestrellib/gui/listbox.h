// List boxes. TListboxItem is a row as a list box places, measures, shows and hit-tests it; COption an option that
// is a row too; CStandardlistboxItem the standard row: a window of its own built from a window template, to which
// every row operation goes. Over an option class T: TListbox<T> is a choice that is placed and shown;
// CListbox<T, CDeleteList> keeps the rows beside a choice of them and deletes the rows it holds;
// CSimpleListbox<T> hangs the rows and a background picture below a 2D node and stacks them down or across.
// CScrollingListbox shows the rows that fit in its rectangle, whole rows or (smooth mode) by pixels, and scrolls
// them with its scroll bar and the mouse wheel; CGuiListbox, the control of a "listBoxType" element, passes its
// settings on to the rows' windows, and adds a text as wrapped rows of "textlistitem".
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gui/choice.h"
#include "gui/controlsprite.h"
#include "gui/guiobject.h"
#include "gui/observers.h"
#include "gui/packedposition.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"

#include <algorithm>

#include <cstdint>
#include <memory>
#include <utility>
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

// The deletion policy of a list box that owns its rows.
struct CDeleteList
{
  template <typename T> static void Delete(T* row) { delete row; }
};

// A choice of options that is placed and shown as a list of rows.
template <typename T> class TListbox : public TChoice<T>
{
public:
  virtual void SetDepth(float depth) = 0;
  // For boxes of the screens; nothing here.
  virtual void ListHookA(int32_t, int32_t, int32_t) {}
  virtual void SetPosition(uint32_t packed) = 0;
  virtual void SetCenterPosition(uint32_t) {}
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

// The rows in display order beside a choice of the same options. The box owns every row it holds; the choice
// operations on the box keep both in step, and the box's observers are its choice's.
template <typename T, typename Deleter = CDeleteList> class CListbox : public TListbox<T>, public CGuiObject
{
public:
  using Node = typename TChoice<T>::Node;

  CListbox(CGuiType* type, CGui* gui) : CGuiObject(type, gui) {}
  CListbox(const CListbox&) = delete;
  CListbox& operator=(const CListbox&) = delete;
  // The rows are deleted, not their windows: those are the manager's, which may have gone first.
  ~CListbox() override
  {
    m_Choice.RemoveAllOptions();
    for (T* row : m_Rows)
      Deleter::Delete(row);
  }

  void SetDepth(float depth) override = 0;
  void Show() override = 0;
  void Hide() override = 0;

  void AddObserver(CChoiceObserver<T>* observer) override { m_Choice.AddObserver(observer); }
  bool RemoveObserver(CChoiceObserver<T>* observer) override { return m_Choice.RemoveObserver(observer); }
  CChoiceClassObservable<T>* GetClassObservable() override { return m_Choice.GetClassObservable(); }

  // A row the box holds already is not added again.
  void AddOption(T* option, bool relayout) override
  {
    if (option == nullptr || Holds(option))
      return;
    m_Rows.push_back(option);
    m_Choice.AddOption(option, relayout);
    if (relayout)
      Relayout();
  }
  void AddOptionFront(T* option, bool relayout) override
  {
    if (option == nullptr || Holds(option))
      return;
    m_Rows.insert(m_Rows.begin(), option);
    m_Choice.AddOptionFront(option, relayout);
    if (relayout)
      Relayout();
  }
  // The row goes before position's; the box is not laid out again, whatever the flag.
  void InsertOptionBefore(T* option, Node* position, bool relayout) override
  {
    if (option == nullptr || Holds(option))
      return;
    m_Choice.InsertOptionBefore(option, position, relayout);
    m_Rows.insert(Find(position != nullptr ? position->value : nullptr), option);
  }
  // The row goes after position's, last when that is not held; no layout either.
  void InsertOptionAfter(T* option, Node* position, bool relayout) override
  {
    if (option == nullptr || Holds(option))
      return;
    m_Choice.InsertOptionAfter(option, position, relayout);
    auto found = Find(position != nullptr ? position->value : nullptr);
    m_Rows.insert(found == m_Rows.end() ? found : found + 1, option);
  }
  // The option is not deleted: the caller owns it again.
  bool RemoveOption(T* option, bool relayout) override
  {
    const bool followed = m_Choice.RemoveOption(option, relayout);
    auto found = Find(option);
    if (found != m_Rows.end())
    {
      m_Rows.erase(found);
      OnRowRemoved(option);
    }
    if (relayout)
      Relayout();
    return followed;
  }
  // Nothing is deleted.
  void RemoveAllOptions() override
  {
    m_Choice.RemoveAllOptions();
    for (T* row : m_Rows)
      OnRowRemoved(row);
    m_Rows.clear();
    Relayout();
  }
  int32_t GetOptionCount() const override { return m_Choice.GetOptionCount(); }
  CList<T*>& GetOptions() override { return m_Choice.GetOptions(); }
  const CList<T*>& GetOptionsConst() const override { return m_Choice.GetOptionsConst(); }
  const CList<T*>& GetSelectedOptions() override { return m_Choice.GetSelectedOptions(); }
  bool SetSingleChoice(bool single) override { return m_Choice.SetSingleChoice(single); }
  bool IsSingleChoice() const override { return m_Choice.IsSingleChoice(); }

  void AddItems(const std::vector<T*>& options)
  {
    for (T* option : options)
      if (option != nullptr && !Holds(option))
      {
        m_Rows.push_back(option);
        m_Choice.AddOption(option, false);
      }
    Relayout();
  }
  // The box takes the row; null is ignored.
  void AddItem(std::unique_ptr<T> row, bool relayout)
  {
    if (row != nullptr)
      AddOption(row.release(), relayout);
  }
  // The row handed back, no longer the box's; null when the box does not hold it.
  std::unique_ptr<T> RemoveItem(T* row, bool relayout)
  {
    if (row == nullptr || !Holds(row))
      return nullptr;
    RemoveOption(row, relayout);
    return std::unique_ptr<T>(row);
  }
  // Every row is hidden, gives up its window and is deleted.
  virtual void DeleteAllItems()
  {
    m_Choice.RemoveAllOptions();
    std::vector<T*> rows = std::move(m_Rows);
    m_Rows.clear();
    for (T* row : rows)
      DeleteRow(row);
    Relayout();
  }
  // position is a node of the choice's options: its row and every later one are deleted; how many went (0 when
  // the box holds no row of it).
  virtual int32_t DeleteItemsFrom(Node* position)
  {
    if (position == nullptr)
      return 0;
    auto found = Find(position->value);
    m_Choice.RemoveOptionsFrom(position);
    if (found == m_Rows.end())
      return 0;
    std::vector<T*> rows(found, m_Rows.end());
    m_Rows.erase(found, m_Rows.end());
    for (T* row : rows)
      DeleteRow(row);
    Relayout();
    return static_cast<int32_t>(rows.size());
  }
  // The same from the row at the index.
  int32_t DeleteItemsFrom(int32_t index)
  {
    if (index < 0 || index >= GetItemCount())
      return 0;
    Node* node = m_Choice.GetOptions().Find(m_Rows[static_cast<size_t>(index)]);
    return DeleteItemsFrom(node);
  }
  int32_t GetItemCount() const { return static_cast<int32_t>(m_Rows.size()); }
  virtual void SetExtraValue(int32_t value) = 0;
  // Null outside the rows.
  T* GetItem(int32_t index) const
  {
    return index >= 0 && index < GetItemCount() ? m_Rows[static_cast<size_t>(index)] : nullptr;
  }
  virtual void Relayout() {}

protected:
  bool Holds(const T* row) const { return std::find(m_Rows.begin(), m_Rows.end(), row) != m_Rows.end(); }
  typename std::vector<T*>::iterator Find(const T* row) { return std::find(m_Rows.begin(), m_Rows.end(), row); }
  // A row that left the rows, deleted or not.
  virtual void OnRowRemoved(T*) {}

  std::vector<T*> m_Rows;
  CChoice<T> m_Choice;

private:
  void DeleteRow(T* row)
  {
    OnRowRemoved(row);
    row->Hide();
    row->DestroyWindow();
    Deleter::Delete(row);
  }
};

// The rows and a background picture below a 2D node of the box's own, stacked down (or across) from the
// orientation's anchor of the reference area, with a border before the first and spacing between them.
template <typename T> class CSimpleListbox : public CListbox<T, CDeleteList>
{
public:
  // Rows get the box's depth + 0.1.
  static constexpr float DEPTH = 94.0f;

  struct SArgs
  {
    // A sprite type; empty for none.
    CString background;
    uint32_t position = 0;
    uint32_t size = 0;
    int32_t spacing = 0;
    int32_t border = 0;
    int32_t orientation = 0;
    // The area the orientation refers to.
    int32_t refWidth = 0;
    int32_t refHeight = 0;
  };

  // Hidden until shown; the node hangs below the screen's 2D root.
  CSimpleListbox(CGuiType* type, CGui* gui, CGraphics* graphics, const SArgs& args)
      : CListbox<T, CDeleteList>(type, gui), m_Graphics(graphics), m_Position(args.position), m_Size(args.size),
        m_Spacing(args.spacing), m_Border(args.border), m_Orientation(args.orientation), m_RefWidth(args.refWidth),
        m_RefHeight(args.refHeight)
  {
    const CPoint<int32_t> screen = ControlScreenSize(graphics);
    m_Container = new C2dObject(PackPosition(screen.x, screen.y));
    m_Container->SetFallbackSize(PackedX(m_Size), PackedY(m_Size));
    if (graphics != nullptr)
      m_Container->AttachTo(graphics->GetRoot2d());
    if (!args.background.IsEmpty() && graphics != nullptr)
      m_Background = graphics->CreateSprite(args.background, m_Container, false, CString());
    if (m_Background != nullptr)
    {
      m_Background->SetSize(m_Size);
      m_Background->SetPosition(0, 0);
      ReattachControlSprite(m_Background, m_Container);
    }
    this->SetVisible(false);
    m_Container->Hide();
    SetPosition(m_Position);
  }
  // The rows go first (CListbox); the node and the background go here, the node last.
  ~CSimpleListbox() override
  {
    if (m_Graphics != nullptr)
    {
      m_Graphics->Remove2dObject(m_Background, false);
      m_Graphics->Remove2dObject(m_Container, false);
    }
    else
      delete m_Container;
  }

  void HandleEvent(CInputEvent&, CMouse*) override {}
  void Update(CMouse*) override {}
  bool IsListbox() const override { return true; }
  uint32_t GetPosition() const override { return m_Position; }
  // The node at the position, by the node convention for a node of screen size.
  void SetPosition(uint32_t packed) override
  {
    m_Position = packed;
    const CPoint<int32_t> screen = ControlScreenSize(m_Graphics);
    m_Container->SetPosition(PackedX(packed) + screen.x / 2, PackedY(packed) + screen.y / 2);
  }
  void SetDepth(float depth) override
  {
    m_ListDepth = depth;
    for (T* row : this->m_Rows)
      row->SetDepth(depth + 0.1f);
  }
  float GetListDepth() const { return m_ListDepth; }
  // The box centred on the point: by the background's size, else by the first row's width and the rows' sum
  // down (or across). An empty box without background stays where it is: it has nothing to measure.
  void SetCenterPosition(uint32_t packed) override
  {
    int32_t x = PackedX(packed);
    int32_t y = PackedY(packed);
    if (m_Background != nullptr)
    {
      const uint32_t size = PackControlSpriteSize(m_Background);
      x -= PackedX(size) / 2;
      y -= PackedY(size) / 2;
    }
    else
    {
      if (this->m_Rows.empty())
        return;
      x -= PackedX(this->m_Rows.front()->GetSize()) / 2;
      int32_t sum = 0;
      for (T* row : this->m_Rows)
        sum += m_Spacing + (m_Vertical ? PackedY(row->GetSize()) : PackedX(row->GetSize()));
      if (m_Vertical)
        y -= sum / 2;
      else
        x -= sum / 2;
    }
    SetPosition(PackPosition(x, y));
  }
  void Show() override
  {
    this->SetVisible(true);
    if (m_Background != nullptr)
      m_Background->Show();
    for (T* row : this->m_Rows)
      row->Show();
    m_Container->Show();
  }
  void Hide() override
  {
    this->SetVisible(false);
    for (T* row : this->m_Rows)
      row->Hide();
    if (m_Background != nullptr)
      m_Background->Hide();
    m_Container->Hide();
  }
  // The rows' windows go; the box is flagged and the manager deletes it.
  void Destroy() override
  {
    if (m_Background != nullptr)
    {
      m_Background->Hide();
      m_Background->Detach();
    }
    CGuiObject::Destroy();
    for (T* row : this->m_Rows)
      row->DestroyWindow();
  }
  void SetParentObject(C2dObject* parent) override { ReattachControlSprite(m_Container, parent); }
  // The background last in the container, so it draws over what the container held; every row to the front.
  void RaiseSprite() override
  {
    if (m_Background != nullptr)
    {
      m_Background->Detach();
      m_Background->AttachTo(m_Container != nullptr ? m_Container : m_Graphics->GetRoot2d());
    }
    if (this->GetGui() != nullptr)
      this->GetGui()->OnObjectReattached(this);
    for (T* row : this->m_Rows)
      row->BringToFront();
    Relayout();
  }
  // The background first in the container, so what the container holds draws over it; every row hooked.
  void LowerSprite() override
  {
    if (m_Background != nullptr && m_Container != nullptr)
      m_Background->AttachToFront(m_Container);
    for (T* row : this->m_Rows)
      row->ItemHookE();
  }
  void SetExtraValue(int32_t value) override { this->SetExtraInteger(value); }
  uint32_t GetDrawnPosition() const override
  {
    if (m_Background == nullptr)
      return 0;
    int32_t x = 0;
    int32_t y = 0;
    m_Background->GetPixelPosition(x, y);
    return PackPosition(x, y);
  }
  void ShowBackground()
  {
    if (m_Background != nullptr)
      m_Background->Show();
  }
  virtual void SetMaxItemCount(int32_t) {}
  virtual void ScrollToEnd() {}
  // Stacked across instead of down.
  void SetVertical(bool vertical) { m_Vertical = vertical; }

  // From the orientation's anchor (the two centre-edge ones count as the upper left) plus the border, each row
  // below (or right of) the last by its height (width) and the spacing.
  void Relayout() override
  {
    int32_t x = PackedX(m_Position);
    int32_t y = PackedY(m_Position);
    const bool edge = m_Orientation == ORIENTATION_CENTER_UP || m_Orientation == ORIENTATION_CENTER_DOWN;
    ApplyOrientation(edge ? ORIENTATION_UPPER_LEFT : m_Orientation, m_RefWidth, m_RefHeight, x, y);
    x += m_Border;
    y += m_Border;
    for (T* row : this->m_Rows)
      row->DetachFromParent();
    if (m_Background != nullptr)
      m_Background->Detach();
    for (T* row : this->m_Rows)
      row->SetParentObject(m_Container);
    if (m_Background != nullptr)
      m_Background->AttachTo(m_Container);
    for (T* row : this->m_Rows)
    {
      row->SetPosition(PackPosition(x, y));
      if (m_Vertical)
        y += PackedY(row->GetSize()) + m_Spacing;
      else
        x += PackedX(row->GetSize()) + m_Spacing;
    }
  }

  C2dObject* GetContainer() const { return m_Container; }
  C2dObject* GetBackground() const { return m_Background; }

protected:
  CGraphics* m_Graphics;
  C2dObject* m_Container = nullptr;
  C2dObject* m_Background = nullptr;
  uint32_t m_Position;
  uint32_t m_Size;
  int32_t m_Spacing;
  int32_t m_Border;
  int32_t m_Orientation;
  int32_t m_RefWidth;
  int32_t m_RefHeight;
  float m_ListDepth = DEPTH;
  bool m_Vertical = true;
};

// The list box of the layout files. Row mode shows whole rows as tall as the first from the bar's value on, as
// many as fit; smooth mode moves the rows by pixels and hides those not wholly inside. Only the wheel is
// handled: rows are selected by their own code.
class CScrollingListbox : public CSimpleListbox<CStandardlistboxItem>
{
public:
  // At the type's position anchored in an area of refWidth by refHeight; hidden until shown. The type's scroll
  // bar, when it names one the manager knows, hangs below the box's node right of the rows.
  CScrollingListbox(CListBoxType* type, CGui* gui, int32_t refWidth, int32_t refHeight);

  // Only the mouse wheel, over a box with a scroll bar.
  void HandleEvent(CInputEvent& event, CMouse* input) override;
  void Show() override;
  void Hide() override;
  // The rows' windows go with the list box, and the scroll bar.
  void Destroy() override;
  // The whole box (its container) drawn after everything below the screen's 2D root.
  void RaiseSprite() override;
  // As the simple box, and the scroll bar's parts.
  void LowerSprite() override;
  // The orientation's anchor of the reference area at (x, y).
  void SetPosition(uint32_t packed) override;

  // Row mode: the bar's range follows. Smooth mode with a row limit below the rows held: the first row goes
  // first (and is deleted: nothing else holds it).
  void AddOption(CStandardlistboxItem* option, bool relayout) override;
  int32_t DeleteItemsFrom(Node* position) override;
  using CListbox::DeleteItemsFrom;

  void Relayout() override;
  // The box at the packed size (width in the low, height in the high 16 bits): its background and node, the
  // bar's height, the rows that fit and the bar's range, laid out again. The bar shows while rows do not fit.
  void Resize(uint32_t packed);
  // The bar runs from 0 to 1 in ten steps and moves the rows by pixels.
  void SetSmoothScrolling();
  bool IsSmooth() const { return m_Smooth; }
  // Smooth mode: the rows kept; -1 for no limit.
  void SetMaxItemCount(int32_t limit) override { m_RowLimit = limit; }
  void ScrollToEnd() override;
  void RefreshAllRows();
  // The rows shown, up to the first row not shown after a shown one.
  void RefreshShownRows();
  CScrollbar* GetScrollbar() const { return m_Scrollbar; }
  int32_t GetVisibleRows() const { return m_VisibleRows; }
  const std::vector<CStandardlistboxItem*>& GetClippedRows() const { return m_Clipped; }

protected:
  void OnRowRemoved(CStandardlistboxItem* row) override;
  CListBoxType* GetListType() const { return m_Type; }

private:
  void OnBarMoved(CScrollbarObservable*, int32_t) { Relayout(); }
  int32_t Height() const;
  // Row mode: the bar's range from the rows and how many fit.
  void SetRowRange();
  void AttachRows();
  void RowRelayout();
  void SmoothRelayout();

  CListBoxType* m_Type;
  std::vector<CStandardlistboxItem*> m_Clipped;
  CScrollbar* m_Scrollbar = nullptr;
  CScrollbarObserverGlue<CScrollingListbox> m_BarObserver;
  bool m_AutoHideBar = true;
  bool m_Smooth = false;
  int32_t m_VisibleRows = 0;
  int32_t m_RowLimit = -1;
};

// What a "listBoxType" element builds: the rows' windows get the box's child value and scope, and the GUI finds
// objects inside the rows.
class CGuiListbox : public CScrollingListbox
{
public:
  CGuiListbox(CListBoxType* type, CGui* gui, int32_t refWidth, int32_t refHeight);

  void AddOption(CStandardlistboxItem* option, bool relayout) override;
  void InsertOptionBefore(CStandardlistboxItem* option, Node* position, bool relayout) override;
  void SetScope(const CString& scope) override;
  // The first row whose window has exactly the name is made exclusive, else the first row with such a child.
  bool MakeChildExclusive(const CString& name) override;
  bool Contains(const CGuiObject* object) const override;
  void SetChildValue(bool value) override;
  bool GetChildValue() const { return m_ChildValue; }

  // The text wrapped to the row width (the type's "textWidth", else the list's width less 10) in the font (the
  // type's "font" when empty), one "textlistitem" row per line with prefix in front, its "text" box in the
  // format. A row is as high as the type's "textHeight", else the font's line height. Without the font the
  // text breaks at its line breaks alone.
  void AddTextItem(const CString& prefix, const CString& text, int32_t format, const CString& font = CString());
  // The rows stacked, each with the type's spacing: one under the other, the widest and the sum; side by side
  // ("horizontal"), the sum and the first row's height. No rows: (0, 0).
  CPoint<int16_t> GetStackedContentSize() const;

private:
  bool m_ChildValue = true;
};
