// CMessageSettingsPage: the in-game menu's page "menu_message_settings", on which the player chooses per message type
// whether its messages go to the log, open a popup, show on the map and pause. Seven category boxes act as a radio
// group that narrows the list; a row's "message" button opens the type's settings window; "close" saves every
// type's settings to "messagetypes_custom.txt", "reset" deletes that file and reads the defaults again.
#pragma once

#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"

#include <array>
#include <cstdint>
#include <memory>

class CButton;
class CCheckBox;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CInGameScreen;
class CMessageSettingWindow;
class CMessageSettingsItem;

class CMessageSettingsPage
{
public:
  static constexpr const char* PAGE = "menu_message_settings";
  // Category 6 stands for every type.
  static constexpr int32_t ALL_CATEGORIES = 6;
  static constexpr int32_t BOX_COUNT = 7;

  // The page of the screen's in-game menu; nothing without it.
  explicit CMessageSettingsPage(CInGameScreen& screen);
  ~CMessageSettingsPage();
  CMessageSettingsPage(const CMessageSettingsPage&) = delete;
  CMessageSettingsPage& operator=(const CMessageSettingsPage&) = delete;

  // Only while the menu is shown: every type listed, the other pages hidden, the page shown.
  void Open();
  // The list refilled with the types of the category, every type for ALL_CATEGORIES.
  void Fill(int32_t category);
  // Each frame while shown: the rows' boxes follow their types, which a settings window's OK may have changed.
  void Update();
  bool IsOpen() const;
  CFixedWindow* GetWindow() const { return m_Page; }
  CGuiListbox* GetList() const { return m_List; }
  CCheckBox* GetCategoryBox(int32_t category) const { return m_Boxes[static_cast<size_t>(category)]; }
  // The type window the last row's button opened; null after the page closed.
  CMessageSettingWindow* GetSettingWindow() const { return m_SettingWindow.get(); }
  // The tooltip of a row's box; the empty record for any other element.
  SToolTipText GetTooltip(const CGuiObject* element) const;

  // Either notification of a category box.
  void OnCategoryChanged(CCheckBox* box);
  void OnCategoryChecked(CCheckBox* box);
  void OnCategoryUnchecked(CCheckBox* box);
  void OnEntryClicked(CButton* button);
  void OnClosed();
  void OnReset();

private:
  CMessageSettingsItem* FindRow(const CButton* button) const;

  CInGameScreen& m_Screen;
  CFixedWindow* m_Page = nullptr;
  CGuiListbox* m_List = nullptr;
  std::array<CCheckBox*, BOX_COUNT> m_Boxes{};
  std::unique_ptr<CMessageSettingWindow> m_SettingWindow;
  CCheckBoxObserverGlue<CMessageSettingsPage> m_CategoryGlue{
      this, nullptr, nullptr, nullptr, nullptr, nullptr, &CMessageSettingsPage::OnCategoryChanged};
  CButtonObserverGlue<CMessageSettingsPage> m_EntryGlue{
      this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CMessageSettingsPage::OnEntryClicked};
  CButtonObserverGlue<CMessageSettingsPage> m_CloseGlue{this, &CMessageSettingsPage::OnClosed};
  CButtonObserverGlue<CMessageSettingsPage> m_ResetGlue{this, &CMessageSettingsPage::OnReset};
};
