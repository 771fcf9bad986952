// The in-game menu's save page on the sample world: its list of the save folder's saves, oldest first, with their
// dates and shields; the name it proposes; picking a save; saving from the page.
#include "graphics/shield.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "ingame/confirmsave.h"
#include "ingame/saving.h"
#include "posix/monotoniccounter.h"
#include "posix/systemlayer.h"
#include "screens/savegameentry.h"
#include "screens/topbar.h"
#include "state/statechecksum.h"
#include "gl/gldirect3d.h"
#include "graphics/torgraphics.h"
#include "source/screens/screenfixture.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/sdlqueuewindows.h"
#include "system/systeminterface.h"
#include "support/buttoncentre.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The application's recording system with the platform's listing, renames and file modes, which a save needs.
class CSaveFileSystem : public GameSystem
{
public:
  bool DeleteFile(const CString& path) override { return m_Layer.DeleteFile(path); }
  bool FileExists(const CString& path) override { return m_Layer.FileExists(path); }
  int32_t Rename(const CString& from, const CString& to) override { return m_Layer.Rename(from, to); }
  bool ClearAttributes(const CString& path) override { return m_Layer.ClearAttributes(path); }
  CList<CString> ListFiles(const CString& folder, const CString& suffix, bool oldestFirst) override
  {
    return m_Layer.ListFiles(folder, suffix, oldestFirst);
  }

private:
  SystemLayer m_Layer{GetMonotonicCounter(), nullptr, nullptr};
};

class SaveMenuTest : public InGameScreenTest
{
protected:
  void SetUp() override
  {
    InGameScreenTest::SetUp();
    SetSystem(&m_Files);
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

  CSaveFileSystem m_Files;
};

// The same, drawn with OpenGL, its input through SDL's queue.
class SaveMenuGLTest : public SaveMenuTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(SaveMenuTest::SetUp());
    ASSERT_TRUE(m_SdlWindows.IsStarted()) << m_SdlWindows.GetError();
    SetWindowInterface(&m_SdlWindows);
    ASSERT_NO_FATAL_FAILURE(DrawWithOpenGL());
    CopyDrawingData();
  }
  // The cursor at the button, the button down and up pushed into SDL's queue, and a pass of the main loop.
  void Click(const CButton* button)
  {
    ASSERT_NE(button, nullptr);
    const CPoint<int32_t> centre = ButtonCentre(*button);
    Mouse().SetPosition(centre);
    ASSERT_TRUE(m_Application->RunPass());
    ASSERT_TRUE(CSdlQueueWindows::PushLeftClick(centre.x, centre.y)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
  }
  void OpenTheSavePage(CInGameScreen& screen)
  {
    ASSERT_NO_FATAL_FAILURE(Click(screen.GetTopBar()->GetWindow()->GetButton("topbar_menubutton")));
    ASSERT_TRUE(screen.IsMainMenuOpen());
    ASSERT_NO_FATAL_FAILURE(Click(screen.GetInGameMenu()->GetWindow("menu_panel")->GetButton("menu_save_button")));
    ASSERT_TRUE(screen.GetSaveMenu()->IsVisible());
  }

  // Outlives the application, whose window procedure it holds.
  CSdlQueueWindows m_SdlWindows;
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
  std::vector<int32_t> shields;
  for (CSaveGameEntry* entry : entries)
  {
    titles.push_back(Text(entry, "title"));
    dates.push_back(Text(entry, "date"));
    CIcon* icon = entry->GetWindow()->GetIcon("player_shield");
    auto* shield = icon != nullptr ? dynamic_cast<CShieldObject*>(icon->GetSprite()) : nullptr;
    shields.push_back(shield != nullptr ? shield->GetIndex() : -1);
  }
  const std::string I = "\xA7I";
  const std::string saved = date.ToLongText().GetStdString();
  EXPECT_EQ(titles, (std::vector<std::string>{I + "c", I + "a", I + "b", I + "junk", I + "notevak", I + "x"}));
  EXPECT_EQ(dates, (std::vector<std::string>{saved, saved, saved, "", CTorDate::FromText("1940.2.3.4").ToLongText().GetStdString(),
                                            saved}));
  const int32_t flag = player.GetIndex();
  EXPECT_EQ(shields, (std::vector<int32_t>{flag, flag, flag, 0, 0, flag})) << "the player's flag; else the template's, the null tag's";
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

// A person's save: the menu's save page opened by clicks, the proposed name erased and "Rome" typed, Save; the
// file is there, and the page opened again lists it.
TEST_F(SaveMenuGLTest, ThePageTypedRomeAndSaveWritesRomeAndListsItWhenOpenedAgain)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  Mouse().SetPosition({512, 384});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(OpenTheSavePage(screen));
  const int32_t proposed = screen.GetSaveNameBox()->GetText().GetLength();
  ASSERT_GT(proposed, 0);
  for (int32_t key = 0; key < proposed; ++key)
    ASSERT_TRUE(CSdlQueueWindows::PushKey(SDL_SCANCODE_BACKSPACE)) << SDL_GetError();
  ASSERT_TRUE(CSdlQueueWindows::PushText("Rome")) << SDL_GetError();
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(screen.GetSaveNameBox()->GetText(), "Rome");
  ASSERT_NO_FATAL_FAILURE(Click(screen.GetSaveMenu()->GetButton("save")));
  EXPECT_TRUE(fs::exists(SaveFolder() / "Rome.vak"));
  EXPECT_FALSE(screen.IsMainMenuOpen());

  ASSERT_NO_FATAL_FAILURE(OpenTheSavePage(screen));
  const std::vector<CSaveGameEntry*> entries = Entries(screen);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->GetDisplayName(), "Rome");
  // Away from the page, with the edit box's cursor at rest.
  Mouse().SetPosition({1000, 700});
  screen.GetSaveNameBox()->OnFocusLost();
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/save_menu.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

namespace
{
// Hours on the game's clock, a frame of the main loop each, until the date.
void RunTo(CApplication& application, const CTorDate& date)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (int frame = 0; frame < 2000 && state.GetCurrentDate() < date; ++frame)
  {
    state.AdvanceClock(CCurrentGameState::GetSecondsPerHour(state.GetSpeed()));
    ASSERT_TRUE(application.RunPass());
  }
  ASSERT_EQ(state.GetCurrentDate(), date);
}

std::string ReadBytes(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

// A game saved by hand on its fourth day, then resigned; in the setup room another nation is chosen, then the save is
// checked and played. The save's country plays at the save's date; saved again at once the game gives the save's
// bytes, and a day later it has the day checksum of the game that kept running.
TEST_F(SaveMenuTest, AHandSaveLoadedInTheRoomPlaysTheSavesCountryAndItsNextDayAsTheGameThatKeptRunning)
{
  CInGameScreen& first = LaunchFromTheSetupRoom();
  ASSERT_EQ(first.GetPlayerTag(), Tag("EGT"));
  CTorDate saved = State().GetCurrentDate();
  saved.AddDays(3);
  saved = CTorDate::FromHours(saved.GetHours() + 5);
  first.SetPaused(false);
  ASSERT_NO_FATAL_FAILURE(RunTo(*m_Application, saved));
  first.OpenSaveMenu();
  first.GetSaveNameBox()->Clear("Rome");
  first.OnSaveButton();
  const std::string save = ReadBytes(SaveFolder() / "Rome.vak");
  ASSERT_FALSE(save.empty());
  CTorDate nextDay = saved;
  nextDay.AddDays(1);
  ASSERT_NO_FATAL_FAILURE(RunTo(*m_Application, nextDay));
  const CStateChecksums::List unbroken = CStateChecksums::Compute(State());

  SClickAccess::Click(first.GetTopBar()->GetWindow()->GetButton("topbar_menubutton"));
  ASSERT_NO_FATAL_FAILURE(ChooseAndAgree(first, "menu_resign_button"));
  ASSERT_TRUE(m_Application->RunPass());
  auto* frontEnd = dynamic_cast<CFrontEnd*>(m_Application->GetIdler());
  ASSERT_NE(frontEnd, nullptr);
  m_FrontEnd = frontEnd;
  SClickAccess::Click(MenuButton("single_player_button"));
  auto* room = dynamic_cast<CGameSetup*>(frontEnd->GetView(CFrontEnd::VIEW_GAME_SETUP));
  ASSERT_NE(room, nullptr);
  frontEnd->Update(true);
  frontEnd->Update(true);
  room->OnProvinceClicked(State().GetProvince(Tag("WMA").GetCountry()->GetCapitalId()));
  frontEnd->Update(true);
  ASSERT_EQ(State().GetLocalCountry(), Tag("WMA"));
  SClickAccess::Click(room->GetLobbyWindow()->GetButton("savedgame_tab"));
  CGuiListbox* list = room->GetSaveList();
  CSavegameItem* rome = nullptr;
  for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CSavegameItem*>(list->GetItem(index)); item != nullptr && item->GetFileName() == "Rome.vak")
      rome = item;
  ASSERT_NE(rome, nullptr);
  rome->Select();
  frontEnd->Update(true);
  ASSERT_TRUE(room->IsSaveLoaded());
  frontEnd->Update(true);
  SClickAccess::Click(room->GetLobbyWindow()->GetButton("play_button"));
  frontEnd->Update(true);
  ASSERT_TRUE(m_Application->RunPass());
  auto* second = dynamic_cast<CInGameScreen*>(m_Application->GetIdler());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetPlayerTag(), Tag("EGT"));
  EXPECT_EQ(State().GetLocalCountry(), Tag("EGT"));
  EXPECT_EQ(State().GetController(Tag("WMA")), 0) << "the nation chosen before the load is the computer's";
  EXPECT_EQ(State().GetCurrentDate(), saved);

  second->SaveUnderTypedName("Again");
  EXPECT_TRUE(ReadBytes(SaveFolder() / "Again.vak") == save) << "saved again at once, the loaded game gives the same bytes";
  second->SetPaused(false);
  ASSERT_NO_FATAL_FAILURE(RunTo(*m_Application, nextDay));
  const CStateChecksums::List loaded = CStateChecksums::Compute(State());
  const CStateChecksums::SEntry* differing = CStateChecksums::FindFirstDifference(loaded, unbroken);
  EXPECT_EQ(CStateChecksums::Total(loaded), CStateChecksums::Total(unbroken))
      << "first difference: " << (differing != nullptr ? CStateChecksums::Describe(*differing) : std::string("none"));
}
