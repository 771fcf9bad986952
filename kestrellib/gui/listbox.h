// CListbox, the control of a "listBoxType" element, and CStandardlistboxItem, its standard row: a window of its
// own built from a window template. Until list boxes draw and scroll, a list box keeps its rows in order, its
// place and whether it is shown, and lays nothing out; a text is added as wrapped rows of "textlistitem".
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gui/guiobject.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFixedWindow;
class CGui;
class CListBoxType;

class CStandardlistboxItem
{
public:
  // The row's window from the template of that name through the manager; without a manager or such a template
  // the row has none. owner is the value the showing window keeps for the windows it makes.
  CStandardlistboxItem(CGui* gui, int32_t owner, const CString& windowTemplate);
  CStandardlistboxItem(const CStandardlistboxItem&) = delete;
  CStandardlistboxItem& operator=(const CStandardlistboxItem&) = delete;
  // The window is the manager's: the list box that drops a row flags it for deletion.
  virtual ~CStandardlistboxItem() = default;

  // What the row shows, again; nothing in the base.
  virtual void Refresh() {}

  CFixedWindow* GetWindow() const { return m_Window; }
  int32_t GetOwner() const { return m_Owner; }

private:
  CFixedWindow* m_Window = nullptr;
  int32_t m_Owner;
};

class CListbox : public CGuiObject
{
public:
  // At the type's position anchored in an area of refWidth by refHeight; hidden until shown.
  CListbox(CListBoxType* type, CGui* gui, int32_t refWidth, int32_t refHeight);
  // The rows' windows are the manager's; only the rows go here.
  ~CListbox() override;

  void HandleEvent(CInputEvent& event, CMouse* input) override {}
  void Update(CMouse* input) override {}
  void Show() override;
  void Hide() override;
  // The rows' windows go with the list box.
  void Destroy() override;
  // As last moved, the orientation's offset included.
  uint32_t GetPosition() const override { return m_Position; }
  // (x, y) and the offset of the type's orientation in the reference area.
  void SetPosition(int16_t x, int16_t y);

  // Appended at the end; the list box owns it. The layout flag is kept for the drawn list.
  void AddItem(std::unique_ptr<CStandardlistboxItem> item, bool layout);
  // The text wrapped to the row width (the type's "textWidth", else the list's width less 10) in the font (the
  // type's "font" when empty), one "textlistitem" row per line with prefix in front, its "text" box in the
  // format. A row is as high as the type's "textHeight", else the font's line height. Without the font the
  // text breaks at its line breaks alone.
  void AddTextItem(const CString& prefix, const CString& text, int32_t format, const CString& font = CString());
  // The rows' windows one under the other, the type's spacing between them: the widest and the sum.
  CPoint<int16_t> GetStackedContentSize() const;
  // Every row goes, its window flagged for deletion.
  void RemoveAllItems();
  int32_t GetItemCount() const { return static_cast<int32_t>(m_Items.size()); }
  // Null outside the rows.
  CStandardlistboxItem* GetItem(int32_t index) const;

private:
  CListBoxType* m_Type;
  std::vector<std::unique_ptr<CStandardlistboxItem>> m_Items;
  int32_t m_Orientation;
  int32_t m_RefWidth;
  int32_t m_RefHeight;
  uint32_t m_Position = 0;
};
