// The in-game menu's message settings page and the settings window of one type, worked by clicks in SDL's queue:
// the category boxes narrowing the list, a type's window turning its popup off so that its next message goes to
// the log alone, and the page's close and reset writing the player's file.
#include "screens/messagesettings/messagesettingspage.h"

#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "ingame/tordialog.h"
#include "messages/messagehandler.h"
#include "messages/messagevalue.h"
#include "screens/messagesettings/messagesettingsitem.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
class MessageSettingsTest : public SdlClickTest<InGameScreenTest>
{
protected:
  void ClickButton(const CButton* button)
  {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsVisible());
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
  }
  void ClickBox(const CCheckBox* box)
  {
    ASSERT_NE(box, nullptr);
    const uint32_t at = box->GetDrawnPosition();
    ASSERT_NO_FATAL_FAILURE(ClickAt({PackedX(at) + 8, PackedY(at) + 8}));
  }
  CMessageSettingsPage& OpenThePage(CInGameScreen& screen)
  {
    CMessageSettingsPage* page = screen.GetMessageSettingsPage();
    EXPECT_NE(page, nullptr);
    // Closing the page leaves the menu open on its main page.
    if (!screen.IsMainMenuOpen())
      ClickButton(screen.GetTopBar()->GetWindow()->GetButton("topbar_menubutton"));
    EXPECT_TRUE(screen.IsMainMenuOpen());
    ClickButton(screen.GetInGameMenu()->GetWindow("menu_panel")->GetButton("menu_message_button"));
    EXPECT_TRUE(page->IsOpen());
    return *page;
  }
  static std::vector<CMessageSettingsItem*> Rows(const CMessageSettingsPage& page)
  {
    std::vector<CMessageSettingsItem*> rows;
    for (int32_t index = 0; index < page.GetList()->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CMessageSettingsItem*>(page.GetList()->GetItem(index)))
        rows.push_back(row);
    return rows;
  }
  static CMessageSettingsItem* RowOf(const CMessageSettingsPage& page, const char* type)
  {
    for (CMessageSettingsItem* row : Rows(page))
      if (row->GetType()->GetName() == CString(type))
        return row;
    return nullptr;
  }
  std::filesystem::path CustomFile() const { return m_Root / "write" / CMessageHandler::CUSTOM_TYPES_FILE; }
  std::string ReadCustomFile() const
  {
    std::ifstream in(CustomFile(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static size_t OpenDialogs(const CInGameScreen& screen)
  {
    size_t open = 0;
    for (const auto& updateable : screen.GetUpdateables())
      if (auto* dialog = dynamic_cast<const CTorDialog*>(updateable.get()); dialog != nullptr && dialog->IsOpen())
        ++open;
    return open;
  }
  // Another country's event, as the game tells of it.
  void RaiseEventMessage()
  {
    CMessageHandler& handler = CMessageHandler::Get();
    handler.HandleMessage(CMessage(handler.FindMessageType(CString("EVENTHAPPENOTHER")), {}, Tag("WMA"), nullptr, Tag("DUN")));
    Frame();
  }
};
} // namespace

TEST_F(MessageSettingsTest, TheBoxesNarrowTheListAndATypesWindowTurnsItsPopupOffForItsNextMessage)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CMessageSettingsPage& page = OpenThePage(screen);
  const size_t types = CMessageHandler::Get().GetMessageTypes().size();
  EXPECT_EQ(Rows(page).size(), types);
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/message_settings_page.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The units' box lists the unit types alone and clears the others; cleared again, every type comes back.
  ClickBox(page.GetCategoryBox(CMessageSettingsPage::ALL_CATEGORIES));
  ClickBox(page.GetCategoryBox(2));
  EXPECT_FALSE(page.GetCategoryBox(CMessageSettingsPage::ALL_CATEGORIES)->IsChecked());
  const std::vector<CMessageSettingsItem*> units = Rows(page);
  ASSERT_FALSE(units.empty());
  EXPECT_LT(units.size(), types);
  for (const CMessageSettingsItem* row : units)
    EXPECT_EQ(row->GetType()->GetCategory(), 2) << row->GetType()->GetName().GetStdString();
  ClickBox(page.GetCategoryBox(2));
  EXPECT_EQ(Rows(page).size(), types);

  // Another country's event opens a popup as the defaults say.
  CMessageType* event = CMessageHandler::Get().FindMessageType(CString("EVENTHAPPENOTHER"));
  ASSERT_TRUE(event->IsPopup());
  ASSERT_TRUE(event->IsLogged());
  ClickButton(page.GetWindow()->GetButton("close"));
  ClickButton(screen.GetInGameMenu()->GetWindow("menu_panel")->GetButton("menu_close_button"));
  EXPECT_FALSE(screen.IsMainMenuOpen());
  const size_t dialogs = OpenDialogs(screen);
  RaiseEventMessage();
  EXPECT_EQ(OpenDialogs(screen), dialogs + 1);
  ASSERT_NO_FATAL_FAILURE(CloseTheStartsPopups(screen, [this](CPoint<int32_t> point) { ClickAt(point); }));

  // The type's window from its row: the popup box cleared and OK; the row follows, the next message only logs.
  CMessageSettingsPage& again = OpenThePage(screen);
  ClickBox(again.GetCategoryBox(4));
  CMessageSettingsItem* row = RowOf(again, "EVENTHAPPENOTHER");
  ASSERT_NE(row, nullptr);
  ClickButton(row->GetMessageButton());
  CMessageSettingWindow* window = again.GetSettingWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->GetWindow(), nullptr);
  auto* popup = dynamic_cast<CCheckBox*>(window->GetWindow()->GetCheckBox("popup_button"));
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsChecked());
  ClickBox(popup);
  EXPECT_FALSE(popup->IsChecked());
  ExpectGoldenImage("screens/message_setting_window.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ClickButton(window->GetWindow()->GetButton("ok_button"));
  Frame();
  EXPECT_FALSE(event->IsPopup());
  EXPECT_TRUE(event->IsLogged());
  EXPECT_TRUE(row->GetBox("messageicon_dialog")->IsChecked()) << "a checked row box is a setting off";
  EXPECT_FALSE(row->GetBox("messageicon_log")->IsChecked());
  ClickButton(again.GetWindow()->GetButton("close"));
  EXPECT_FALSE(again.IsOpen());
  ClickButton(screen.GetInGameMenu()->GetWindow("menu_panel")->GetButton("menu_close_button"));
  const size_t logged = screen.GetMessageLog().size();
  const size_t before = OpenDialogs(screen);
  RaiseEventMessage();
  EXPECT_EQ(OpenDialogs(screen), before) << "no popup any more";
  ASSERT_EQ(screen.GetMessageLog().size(), logged + 1);
  EXPECT_EQ(screen.GetMessageLog().back()->GetType(), event);
}

TEST_F(MessageSettingsTest, CloseWritesThePlayersFileAgainUnchangedAndResetBringsBackTheDefaults)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  ASSERT_FALSE(std::filesystem::exists(CustomFile()));
  CMessageSettingsPage* page = &OpenThePage(screen);
  const std::string defaults = [&]
  {
    ClickButton(page->GetWindow()->GetButton("close"));
    return ReadCustomFile();
  }();
  ASSERT_FALSE(defaults.empty());
  EXPECT_NE(defaults.find("EVENTHAPPENOTHER"), std::string::npos);

  // A row's pause box cleared turns the type's pause on; the file carries it.
  page = &OpenThePage(screen);
  CMessageSettingsItem* row = RowOf(*page, "ATTACHEDUNIT");
  ASSERT_NE(row, nullptr);
  CCheckBox* pause = row->GetBox("messageicon_pause");
  ASSERT_TRUE(pause->IsChecked());
  pause->Uncheck();
  CMessageType* attached = row->GetType();
  EXPECT_TRUE(attached->IsPausePopup());
  EXPECT_EQ(page->GetTooltip(pause).title.IsEmpty(), false);
  ClickButton(page->GetWindow()->GetButton("close"));
  const std::string changed = ReadCustomFile();
  EXPECT_FALSE(changed == defaults);
  page = &OpenThePage(screen);
  ClickButton(page->GetWindow()->GetButton("close"));
  EXPECT_TRUE(ReadCustomFile() == changed) << "closed unchanged, the same file";

  // Reset deletes the file and reads the defaults; closing then writes them.
  page = &OpenThePage(screen);
  ClickButton(page->GetWindow()->GetButton("reset"));
  EXPECT_FALSE(std::filesystem::exists(CustomFile()));
  EXPECT_FALSE(attached->IsPausePopup());
  ClickButton(page->GetWindow()->GetButton("close"));
  EXPECT_TRUE(ReadCustomFile() == defaults);
}
