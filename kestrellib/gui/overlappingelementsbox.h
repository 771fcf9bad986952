// CElementListBox: a GUI object that owns a single-selection list of items with windows and lays them out.
// COverlappingElementsBox: a row of items in a fixed width that fan out like a hand of cards when they do not
// fit, the item under the mouse drawn above the others.
#pragma once

#include "core/list.h"
#include "core/point.h"
#include "gui/choice.h"
#include "gui/guiobject.h"
#include "gui/listbox.h"

#include <cstdint>
#include <vector>

class CElementListBox : public CGuiObject
{
public:
  using Item = CStandardlistboxItem;

  CElementListBox(CGuiType* type, CGui* gui, const CPoint<int32_t>& position, const CPoint<int32_t>& size,
                  int32_t orientation);
  // The items are the box's: whatever is left is deleted with it.
  ~CElementListBox() override;

  void AddItems(const CList<Item*>& items);
  void AddItem(Item* item, bool layout);
  void AddItemFront(Item* item, bool layout);
  void RemoveItem(Item* item, bool layout);
  // The items go and are deleted.
  void DeleteAllItems();
  // The items leave the box; their owner keeps them.
  void RemoveAllItems();
  int32_t GetItemCount() const { return m_Items.GetOptionCount(); }
  const CList<Item*>& GetSelectedItems() { return m_Items.GetSelectedOptions(); }
  bool SetSingleChoice(bool single) { return m_Items.SetSingleChoice(single); }
  bool IsSingleChoice() const { return m_Items.IsSingleChoice(); }
  void AddObserver(CChoiceObserver<Item>* observer) { m_Items.AddObserver(observer); }
  bool RemoveObserver(CChoiceObserver<Item>* observer) { return m_Items.RemoveObserver(observer); }
  const CList<Item*>& GetItems() const { return m_Items.GetOptionsConst(); }

  virtual void Layout() = 0;

  // Once: the box is flagged, and the items go with their windows.
  void Destroy() override;
  uint32_t GetPosition() const override;
  void SetScope(const CString& scope) override;
  void HandleEvent(CInputEvent&, CMouse*) override {}
  void Update(CMouse*) override {}

protected:
  // The item's window is the object or holds it.
  static bool Holds(const Item* item, const CGuiObject* object);
  // A copy to walk while the list changes.
  std::vector<Item*> ItemVector() const;

  CPoint<int32_t> m_Position;
  CPoint<int32_t> m_Size;
  // Kept; the overlapping layout does not use it.
  int32_t m_Orientation;

private:
  CChoice<Item> m_Items;
  bool m_Destroyed = false;
};

class COverlappingElementsBox : public CElementListBox
{
public:
  // Hidden until shown; the background hangs below the screen's 2D root.
  COverlappingElementsBox(CGuiType* type, CGui* gui, CGraphics* graphics, const CPoint<int32_t>& position,
                          const CPoint<int32_t>& size, int32_t orientation);
  ~COverlappingElementsBox() override;

  // Centred, right or left in the box's width, each item a step further; the step shrinks from the first item's
  // width plus the spacing until the row fits. Nothing while hidden or empty.
  void Layout() override;
  // Restacks, then lifts the item whose window holds the manager's hover object above the others.
  void Update(CMouse* input) override;
  void Show() override;
  void Hide() override;
  bool Contains(const CGuiObject* object) const override;
  void SetParentObject(C2dObject* parent) override;
  // Packed x, y under the parent.
  void SetPosition(uint32_t packed);

  C2dObject* GetBackground() const { return m_Background; }

private:
  // Every item's window under the background again, the first on top when the type says so.
  void Restack();

  C2dObject* m_Background = nullptr;
  CGraphics* m_Graphics;
  int32_t m_Format;
  int32_t m_Spacing;
  bool m_FirstOnTop;
};
