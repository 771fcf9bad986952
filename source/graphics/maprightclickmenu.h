// The lines of the right-click menu ("rightClickMenu", its list box "options"): each is a row of the window
// template "right_click_entry", whose "button" carries the line's text and carries the line out when clicked.
// The screen controller asks every line each frame whether it was chosen and then hides the menu.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"

class CButton;
class CFixedWindow;
class CGui;

class CRightClickItemInterface
{
public:
  virtual ~CRightClickItemInterface() = default;
  virtual bool IsEnabled() const = 0;
  // The button enabled as IsEnabled says.
  virtual void UpdateButton() = 0;
  virtual void Execute() = 0;
};

// What the lines share: the row, its button with the text, the click observer and the chosen flag.
class CRightClickItem : public CRightClickItemInterface, public CStandardlistboxItem
{
public:
  static constexpr const char* ENTRY_TEMPLATE = "right_click_entry";
  static constexpr const char* EMPTY_TEMPLATE = "empty_right_click_entry";

  CRightClickItem(CGui* gui, const CString& text);
  ~CRightClickItem() override;

  void UpdateButton() override;
  bool IsChosen() const { return m_Chosen; }
  void OnRefresh() override { UpdateButton(); }
  CButton* GetButton() const;

protected:
  void SetChosen() { m_Chosen = true; }

private:
  void OnClick();

  CButtonObserverGlue<CRightClickItem> m_Observer;
  bool m_Chosen = false;
};

// Every line of the menu's list refreshed, and the menu hidden when one was chosen; nothing without the menu or
// its list.
void UpdateRightClickMenu(CFixedWindow* menu);

class CRightClickCloseItem : public CRightClickItem
{
public:
  // The text of "CLOSE".
  explicit CRightClickCloseItem(CGui* gui);
  bool IsEnabled() const override { return true; }
  void Execute() override { SetChosen(); }
};

class CRightClickReloadItem : public CRightClickItem
{
public:
  // "Reload: " and the file.
  CRightClickReloadItem(CGui* gui, const CString& file);
  bool IsEnabled() const override { return !m_File.IsEmpty(); }
  // The file read again and every object registered for it told.
  void Execute() override;
  const CString& GetFile() const { return m_File; }

private:
  CString m_File;
};
