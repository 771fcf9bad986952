// The in-game menu's save page on the sample world: its list of the save folder's saves, oldest first, with their
// dates and shields; the name it proposes; picking a save; saving from the page.
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/listbox.h"
#include "ingame/confirmsave.h"
#include "ingame/saving.h"
#include "posix/monotoniccounter.h"
#include "posix/systemlayer.h"
#include "screens/savegameentry.h"
#include "source/screens/screenfixture.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class SaveMenuTest : public InGameScreenTest
{
protected:
  // The platform's listing and renames, which the application's recording system leaves out.
  void SetUp() override
  {
    InGameScreenTest::SetUp();
    SetSystem(&m_Layer);
  }
  void TearDown() override
  {
    SetSystem(&m_System);
    InGameScreenTest::TearDown();
  }

  fs::path SaveFolder() const { return m_Root / "write" / "save games"; }
  void Age(const char* name, int seconds) const
  {
    fs::last_write_time(SaveFolder() / name, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
  }

  std::vector<CSaveGameEntry*> Entries(CInGameScreen& screen) const
  {
    std::vector<CSaveGameEntry*> entries;
    CGuiListbox* list = screen.GetSaveList();
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
      entries.push_back(dynamic_cast<CSaveGameEntry*>(list->GetItem(index)));
    return entries;
  }

  static std::string Text(CSaveGameEntry* entry, const char* name)
  {
    CInstantTextBox* box = entry->GetWindow()->GetInstantTextBox(name);
    return box != nullptr ? box->GetText().GetStdString() : "<none>";
  }

  SystemLayer m_Layer{GetMonotonicCounter(), nullptr, nullptr};
};
} // namespace

TEST_F(SaveMenuTest, TheListShowsTheSavesOldestFirstAndAPickedOneFillsTheName)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  const CCountryTag player = screen.GetPlayerTag();
  const CTorDate date = State().GetCurrentDate();
  // Three saves written by the game, oldest first c, a, b; a file that is no save; a name ending in "vak" without
  // its dot; a save whose name holds the extension twice.
  for (const char* name : {"a", "b", "c", "x.vak"})
    screen.SaveUnderTypedName(name);
  std::ofstream(SaveFolder() / "junk.vak", std::ios::binary) << std::string("\x03\xff\x10garbage\x00\x01", 12);
  std::ofstream(SaveFolder() / "notevak", std::ios::binary) << "date = 1940.2.3.4\r\n";
  Age("c.vak", 500);
  Age("a.vak", 400);
  Age("b.vak", 300);
  Age("junk.vak", 200);
  Age("notevak", 100);
  fs::permissions(SaveFolder() / "a.vak", fs::perms::owner_read);

  screen.ShowMainMenu();
  SClickAccess::Click(screen.GetInGameMenu()->GetWindow("menu_panel")->GetButton("menu_save_button"));
  ASSERT_TRUE(screen.GetSaveMenu()->IsVisible());
  EXPECT_FALSE(screen.GetInGameMenu()->GetWindow("menu_panel")->IsVisible());
  const std::vector<CSaveGameEntry*> entries = Entries(screen);
  std::vector<std::string> titles;
  std::vector<std::string> dates;
  std::vector<std::string> shields;
  for (CSaveGameEntry* entry : entries)
  {
    titles.push_back(Text(entry, "title"));
    dates.push_back(Text(entry, "date"));
    shields.push_back(entry->GetCountry().GetTag());
  }
  const std::string I = "\xA7I";
  const std::string saved = date.ToLongText().GetStdString();
  const std::string tag = player.GetTag();
  EXPECT_EQ(titles, (std::vector<std::string>{I + "c", I + "a", I + "b", I + "junk", I + "notevak", I + "x"}));
  EXPECT_EQ(dates, (std::vector<std::string>{saved, saved, saved, "", CTorDate::FromText("1940.2.3.4").ToLongText().GetStdString(),
                                            saved}));
  EXPECT_EQ(shields, (std::vector<std::string>{tag, tag, tag, "---", "---", tag}));
  EXPECT_NE(fs::status(SaveFolder() / "a.vak").permissions() & fs::perms::owner_write, fs::perms::none)
      << "opening the menu makes every listed save writable";

  // The proposed name has the focus.
  CEditBox* name = screen.GetSaveNameBox();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetText(), ProposeSaveName(player.GetName(), date, false));
  EXPECT_EQ(m_Application->GetGui()->GetFocus(), name);

  // A picked save's box clears the others and puts the save's name in the box.
  entries[0]->GetCheckBox()->Check();
  entries[2]->GetCheckBox()->Check();
  EXPECT_FALSE(entries[0]->GetCheckBox()->IsChecked());
  EXPECT_TRUE(entries[2]->GetCheckBox()->IsChecked());
  EXPECT_EQ(name->GetText(), "b");
  // Saving under it asks first.
  SClickAccess::Click(screen.GetSaveMenu()->GetButton("save"));
  ASSERT_EQ(screen.GetUpdateables().size(), 1u);
  auto* confirm = dynamic_cast<CConfirmSave*>(screen.GetUpdateables().front().get());
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->GetFileName(), "b.vak");
  confirm->OnAgree();
  EXPECT_FALSE(screen.IsMainMenuOpen()) << "a manual save closes the menu";
}

TEST_F(SaveMenuTest, AnEmptyFolderGivesAnEmptyListAndAMultiplayerNameBeginsWithMp)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  screen.SetMultiplayer(true);
  screen.OpenSaveMenu();
  EXPECT_TRUE(Entries(screen).empty());
  EXPECT_EQ(screen.GetSaveNameBox()->GetText().GetStdString().rfind("mp_", 0), 0u);
  screen.SetMultiplayer(false);
}
