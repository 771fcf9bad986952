// The lines of the right-click menu ("rightClickMenu", its list box "options"): each is a row of the window
// template "right_click_entry", whose "button" carries the line's text and carries the line out when clicked.
// The screen controller asks every line each frame whether it was chosen and then hides the menu.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "types/countrytag.h"

class CButton;
class CCountry;
class CFixedWindow;
class CGui;
class CProvince;
class CSession;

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
// The close line appended, the menu sized to its lines (the first line's width + 20; a line's height for each
// line and one more, + the margin) and shown.
void ShowRightClickMenu(CFixedWindow* menu, int32_t margin);
// The menu at the point, moved left of it by its width + 10 where it would leave the screen on the right, and above
// it by its lines' height + 10 where it would leave it at the bottom.
void PlaceRightClickMenu(CFixedWindow* menu, CPoint<int32_t> at, CPoint<int32_t> screen);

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

// "Redeploy " n " anti-aircraft site(s)" or " radar station(s)": posts the command that takes n levels of the
// building out of the province and puts n building deployments in the player's pool on every machine.
class CRightClickRedeployItem : public CRightClickItem
{
public:
  CRightClickRedeployItem(CGui* gui, CSession* session, const CCountryTag& player, const CString& text,
                          const CString& buildingKey, int32_t count, CProvince* province);
  bool IsEnabled() const override { return true; }
  void Execute() override;
  const CString& GetBuildingKey() const { return m_BuildingKey; }
  int32_t GetCount() const { return m_Count; }

private:
  CSession* m_Session;
  CCountryTag m_Player;
  CString m_BuildingKey;
  int32_t m_Count;
  CProvince* m_Province;
};

// One entry of a province's buildable lists as the menu shows it: its name, and whether building it takes
// manpower.
class CBuildableEntry
{
public:
  explicit CBuildableEntry(bool needsManpower) : m_NeedsManpower(needsManpower) {}
  virtual ~CBuildableEntry() = default;
  virtual CString GetDisplayName() const = 0;
  bool NeedsManpower() const { return m_NeedsManpower; }

private:
  bool m_NeedsManpower;
};

// The country may build the entry in the province: it controls the province, holds 1 manpower or more when the
// entry takes it, and no land battle is fought there.
bool CanBuildUnitIn(const CCountry& country, const CProvince& province, const CBuildableEntry& entry);

// A buildable entry of the right-clicked province, enabled while the player's country may build it there;
// choosing it marks it chosen.
class CRightClickBuildUnitsItem : public CRightClickItem
{
public:
  CRightClickBuildUnitsItem(CGui* gui, const CCountryTag& player, const CBuildableEntry& entry,
                            const CProvince& province);
  bool IsEnabled() const override;
  void Execute() override { SetChosen(); }

private:
  CCountryTag m_Player;
  const CBuildableEntry& m_Entry;
  const CProvince& m_Province;
};
