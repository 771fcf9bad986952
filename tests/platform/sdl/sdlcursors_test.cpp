/*
 * Runs the SDL cursor, mouse and key-state objects against a live SDL video driver, with small
 * cursor files built in memory. The fixture starts the video part, skips the case when no real
 * display is behind it, and makes a folder that TearDown removes. Cases write files there through
 * Put and hand the relative paths to the cursor interface or to CWindowsMouse. The handles, SDL's
 * current cursor and the log then show what was loaded.
 */
#include "sdl/sdlinput.h"
#include "support/cursorbuilder.h"
#include "support/recordinglog.h"
#include "system/keyboard.h"
#include "system/mouse.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace cursorbuilder;

namespace
{
// Cursors need SDL's video part on a real display (Xvfb in the test runs).
class SdlCursorsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      GTEST_SKIP() << "no display: " << SDL_GetError();
    // The driver has a name only after the video part is up. Dummy and offscreen start without a
    // display, so a successful start alone does not prove there is one.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
      GTEST_SKIP() << "no display";
    // The process id keeps test programs running at the same time out of each other's folder.
    m_Folder = "sdlcursors_" + std::to_string(getpid());
    fs::create_directories(fs::path(m_Folder) / "cursors");
  }

  void TearDown() override
  {
    // TearDown runs after a skip too, and then the name is still empty.
    if (!m_Folder.empty())
      fs::remove_all(m_Folder);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // A path relative to the working folder, as the game passes them.
  std::string Put(const std::string& name, const std::vector<uint8_t>& bytes)
  {
    const std::string path = m_Folder + "/cursors/" + name;
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the caller gets the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }

  static std::vector<uint8_t> Cursor(uint32_t colour)
  {
    return IconFile({{8, 8, 3, 3, Bitmap32(8, 8, std::vector<uint32_t>(64, colour))}});
  }

  std::string m_Folder;
};
} // namespace

TEST_F(SdlCursorsTest, StaticAndAnimatedFilesBecomeCursors)
{
  CursorInterface* cursors = GetSdlCursors();
  EXPECT_NE(cursors->LoadCursorFromFile(Put("normal.cur", Cursor(0xFFFF0000))), nullptr);
  EXPECT_NE(cursors->LoadCursorFromFile(Put("busy.ani", AnimatedFile({Cursor(0xFF00FF00)}, 1, 6, {}, {}))),
            nullptr);
  EXPECT_EQ(cursors->LoadCursorFromFile(Put("broken.cur", {1, 2, 3})), nullptr);
  EXPECT_EQ(cursors->LoadCursorFromFile(m_Folder + "/cursors/missing.cur"), nullptr);
  EXPECT_NE(cursors->LoadArrowCursor(), nullptr);
  // The handle has to stay the same between calls: the mouse case below recognises the arrow by
  // comparing handles.
  EXPECT_EQ(cursors->LoadArrowCursor(), cursors->LoadArrowCursor());
}

TEST_F(SdlCursorsTest, AnimatedCursorStepsWhenTheMouseIsPolled)
{
  CursorInterface* cursors = GetSdlCursors();
  const std::vector<uint8_t> file =
      AnimatedFile({Cursor(0xFFFF0000), Cursor(0xFF0000FF)}, 2, 1, {}, {}); // one jiffy a frame
  CursorHandle animated = cursors->LoadCursorFromFile(Put("anim.ani", file));
  ASSERT_NE(animated, nullptr);
  cursors->SetCursor(animated);
  SDL_Cursor* first = SDL_GetCursor();
  // Two frames of one jiffy (1/60 s) take about 33 ms, so after 40 ms a cursor following elapsed
  // time would be back at its first frame. The expectations want one step for each poll instead:
  // second frame, then first.
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  // Called for its side effect of stepping the animation; the position is not used.
  cursors->GetCursorPos();
  EXPECT_NE(SDL_GetCursor(), first);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  cursors->GetCursorPos();
  EXPECT_EQ(SDL_GetCursor(), first);
}

TEST_F(SdlCursorsTest, MouseLoadsTheGameCursorsFromTheWorkingFolder)
{
  // Has to exist before LoadCursors to catch its error line.
  RecordingLog log;
  CWindowsMouse mouse(nullptr, true, GetSdlCursors());
  CList<CString> names;
  names.Append(Put("normal.cur", Cursor(0xFFFFFFFF)).c_str());
  names.Append(Put("busy.ani", AnimatedFile({Cursor(0xFF00FF00), Cursor(0xFF000000)}, 2, 6, {}, {})).c_str());
  names.Append((m_Folder + "/cursors/cant_move.cur").c_str()); // not there
  mouse.LoadCursors(names);
  // Slots follow the order of the list: 0 is normal.cur, 1 is busy.ani and 2 the missing file,
  // which gets the arrow and the single log line.
  EXPECT_NE(mouse.GetCursorSlot(0), mouse.GetCursorSlot(2));
  EXPECT_EQ(mouse.GetCursorSlot(2), GetSdlCursors()->LoadArrowCursor());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "Error loading cursor: " + m_Folder + "/cursors/cant_move.cur\n");

  SDL_Cursor* before = SDL_GetCursor();
  mouse.SetCursor(1);
  EXPECT_NE(SDL_GetCursor(), before);
}

TEST_F(SdlCursorsTest, ClientPositionIsRelativeToTheWindow)
{
  SDL_Window* window = SDL_CreateWindow("cursor test", 40, 30, 200, 100, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  int x = 0;
  int y = 0;
  // The window may not end up at the 40, 30 asked for, so the expected point is built from the
  // position read back.
  SDL_GetWindowPosition(window, &x, &y);
  CursorInterface* cursors = GetSdlCursors();
  EXPECT_EQ(cursors->ScreenToClient(window, {x + 5, y + 7}), CPoint<int32_t>(5, 7));
  const CPoint<int32_t> size = cursors->GetWindowSize(window);
  EXPECT_GE(size.x, 200);
  EXPECT_GE(size.y, 100);
  SDL_DestroyWindow(window);
}

TEST_F(SdlCursorsTest, KeyStateAnswersWithoutKeysHeld)
{
  KeyStateInterface* keys = GetSdlKeyState();
  EXPECT_FALSE(keys->GetAsyncKeyState('A'));
  EXPECT_FALSE(keys->GetAsyncKeyState(VK_LBUTTON));
  // Virtual key codes end at 255; a code beyond them has to answer false as well.
  EXPECT_FALSE(keys->GetAsyncKeyState(300));
}
