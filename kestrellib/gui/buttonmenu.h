// CButtonMenu: a pop-out menu of buttons that fans out from a point of the screen in one of seven layouts,
// opening and closing over a few frames; a click runs the action given with the button. A menu may own one
// sub-menu. The buttons live in a window of the "ButtonMenuWindow" type and are made from the
// "ButtonMenuButton" button type (names SetupButtonMenus may change). The manager asks the root menu to close
// on every release (a click on one of its buttons takes the request back).
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gui/observers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CButton;
class CFixedWindow;
class CGui;
class CTextButton;

class CButtonMenu : public CButtonObserver
{
public:
  enum ELayout : int32_t
  {
    LAYOUT_ROW_RIGHT = 0,
    LAYOUT_COLUMN_DOWN = 1,
    LAYOUT_CIRCLE = 2,
    LAYOUT_HALF_CIRCLE_BELOW = 3,
    LAYOUT_TWO_ROWS_RIGHT = 4,
    LAYOUT_TWO_ROWS_LEFT = 5,
    LAYOUT_TWO_COLUMNS_DOWN = 6,
  };
  using Action = std::function<void(intptr_t)>;

  // The window of the set-up window type, made by the manager; none when button menus are not set up.
  CButtonMenu();
  ~CButtonMenu() override;
  CButtonMenu(const CButtonMenu&) = delete;
  CButtonMenu& operator=(const CButtonMenu&) = delete;

  // A hidden button of the set-up button type (one set aside by Clear first) for a new entry: named
  // "ButtonMenuButton" and the entry count, tagged "ButtonMenuButton", with the sprite type when one is given
  // and the frame. A click runs the action with the user value; the menu closes on a left click when
  // closeOnLeftClick is set, on a right click when closeOnRightClick is. Null once the window is gone.
  CTextButton* AddButton(Action action, intptr_t userValue, const CString& text, bool closeOnLeftClick,
                         const CString& spriteType, int32_t frame, int32_t id, bool closeOnRightClick);
  // The buttons hidden and set aside for the next AddButton; no entries.
  void Clear();
  // The sub-menu starts closing; this menu opens from nothing at (x, y).
  void OpenAt(CPoint<int32_t> position);
  void CloseMenu() { m_Closing = true; }
  void RequestClose() { m_CloseRequest = true; }
  // Made on first call.
  CButtonMenu* GetSubMenu();
  // The text of the entry of that button, here or in the sub-menu; empty for none.
  CString GetEntryText(const CButton* button) const;
  // The opening or closing step of this menu and its sub-menu, once a frame.
  void Update(float seconds);

  void OnClick(CButton* button) override { OnEntryClicked(button, false); }
  void OnRightClick(CButton* button) override { OnEntryClicked(button, true); }
  void OnClick() override {}
  void OnReservedA() override {}
  void OnHeld() override {}
  void OnRelease() override {}
  void OnReservedB() override {}

  void SetLayout(int32_t layout) { m_Layout = layout; }
  int32_t GetLayout() const { return m_Layout; }
  void SetSpacing(float spacing) { m_Spacing = spacing; }
  float GetProgress() const { return m_Progress; }
  bool IsClosing() const { return m_Closing; }
  bool IsCloseRequested() const { return m_CloseRequest; }
  CFixedWindow* GetWindow() const { return m_Window; }
  CButton* GetLastClicked() const { return m_LastClicked; }
  int32_t GetEntryCount() const { return static_cast<int32_t>(m_Entries.size()); }
  // Where the button of that index stands from the window's position, for the layout and progress now.
  CPoint<int32_t> GetOffset(int32_t index) const;

private:
  struct SEntry
  {
    CTextButton* button;
    CString text;
    bool closeOnLeftClick;
    bool closeOnRightClick;
    Action action;
    intptr_t userValue;
    int32_t id;
  };

  void OnEntryClicked(CButton* button, bool right);
  // The window while the manager still has it.
  CFixedWindow* LiveWindow() const;
  CPoint<int32_t> GetOffset(int32_t index, float progress) const;

  int32_t m_Layout = LAYOUT_ROW_RIGHT;
  CFixedWindow* m_Window = nullptr;
  CGui* m_Gui = nullptr;
  std::vector<SEntry> m_Entries;
  std::vector<CTextButton*> m_Pool;
  bool m_Closing = true;
  bool m_CloseRequest = false;
  float m_Progress = 0.0f;
  float m_Spacing = 0.0f;
  std::unique_ptr<CButtonMenu> m_SubMenu;
  CButton* m_LastClicked = nullptr;
};

// The button type, the window type and the manager of every menu made from now on; the manager's releases
// reach the root menu from then on.
void SetupButtonMenus(const CString& buttonType, const CString& windowType, CGui* gui);
bool AreButtonMenusSetUp();
// The manager's: the root menu closes unless a click on its buttons keeps it.
void OnButtonMenuRelease();
// The root menu, made on first call.
CButtonMenu* GetButtonMenu();
// The root menu and its sub-menus go.
void DestroyButtonMenu();
// The root menu goes and the set-up is forgotten (a manager that goes takes its menus with it).
void ShutdownButtonMenus(const CGui* gui);
