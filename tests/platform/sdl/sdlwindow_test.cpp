/*
 * Checks the SDL window layer at two levels. The SdlWindowTest cases push SDL events and read the
 * Windows-style messages that PeekMessage makes of them, with a recording window procedure at the
 * far end. The SdlApplicationTest cases put a whole application on top, so the same events pass
 * through RunPass to an idler that records what reaches the controller. SDL's event queue, the
 * recorded procedure calls, the window interface and the exiting flag are shared by the process,
 * so the fixtures reset them around each test.
 */
#include "sdl/sdlwindow.h"

#include "app/application.h"
#include "app/exiting.h"
#include "app/systemsettings.h"
#include "gui/inputevent.h"
#include "posix/monotoniccounter.h"
#include "posix/systemlayer.h"
#include "sdl/sdlinput.h"
#include "support/recordinglog.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A window procedure is a plain function with no object of its own, so its calls are recorded in a
// variable of the file; SetUp empties it for each test.
std::vector<std::pair<WindowHandle, uint32_t>> s_Procedure;

// Handles nothing itself and does not pass messages on to DefWindowProc, so a WM_CLOSE sent here
// leaves the window standing.
int64_t RecordingProcedure(WindowHandle window, uint32_t message, WPARAM, LPARAM)
{
  s_Procedure.emplace_back(window, message);
  return 0;
}

// A failed ASSERT in this helper marks the test as failed but returns only from the helper.
// SDL_PushEvent gives 1 for a queued event and 0 for one that a filter dropped, so the check is
// for exactly 1.
void PushKey(Uint32 type, SDL_Scancode scancode, Uint16 modifiers)
{
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = modifiers;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushText(const char* text)
{
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushButton(Uint32 type)
{
  SDL_Event event{};
  event.type = type;
  event.button.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = 10;
  event.button.y = 10;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushQuit()
{
  SDL_Event event{};
  event.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Windows need a display: Xvfb in the test runs (SDL's dummy driver makes no OpenGL windows).
class SdlWindowTest : public ::testing::Test
{
protected:
  // GTEST_SKIP returns from this method only, so a derived SetUp has to ask IsSkipped before it
  // goes on. The flush drops what SDL queued while starting, which leaves the tests with the
  // events they push.
  void SetUp() override
  {
    m_Windows = std::make_unique<SdlWindowInterface>();
    if (!m_Windows->IsStarted())
      GTEST_SKIP() << "no display: " << m_Windows->GetStartError();
    if (!m_Windows->HasDisplay())
      GTEST_SKIP() << "no display";
    s_Procedure.clear();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // The global interface is cleared before the object it points to is destroyed. The exiting flag
  // would otherwise stay set for the next test after one that quits.
  void TearDown() override
  {
    SetWindowInterface(nullptr);
    m_Windows.reset();
    SetExiting(false);
  }

  std::unique_ptr<SdlWindowInterface> m_Windows;
  RecordingLog m_Log;
};

// Stands in as the controller: it counts frames, records input and can end the loop by itself.
// With quitAfter at 7 the seventh Update pushes the quit event; at -1 none is pushed, as the count
// only rises from 0.
class CountingIdler : public CIdler
{
public:
  void Update(bool) override
  {
    if (++frames == quitAfter)
      PushQuit();
  }
  void Init(CMouse*, CKeyboard*) override {}
  void Start() override {}
  void Stop() override {}
  void HandleInput(CInputEvent& event) override
  {
    // A key event is recorded by its key and another event by its action, each with its message; a
    // button release thus reads {ACTION_BUTTON_UP, 0}.
    events.emplace_back(event.isKey != 0 ? event.key : event.action, event.message);
    // The hook runs after the recording, so the event that triggers it stands before whatever the
    // hook causes.
    if (onInput)
      onInput(event);
  }

  std::function<void(const CInputEvent&)> onInput;
  int frames = 0;
  int quitAfter = -1;
  std::vector<std::pair<int32_t, int32_t>> events;
};

class SdlApplication : public CApplication
{
public:
  SdlApplication(SystemInterface* system, CSystemSettings* settings)
      : CApplication(system, settings, "Kestrel test \xE9", "test build", CVersion("test data"))
  {
  }
  void Init() override { InitDevices(); }
};

// An application on a real window, with its controller current.
class SdlApplicationTest : public SdlWindowTest
{
protected:
  // The first RunPass comes after SetIdler so that the idler is in place when a test starts; its
  // frame is then taken off the count, and quitAfter counts from the test's own first frame.
  void SetUp() override
  {
    SdlWindowTest::SetUp();
    if (IsSkipped())
      return;
    SetWindowInterface(m_Windows.get());
    m_Settings.GetGraphics().SetFullScreen(false);
    m_Application = std::make_unique<SdlApplication>(&m_System, &m_Settings);
    m_Application->Init();
    m_Idler = new CountingIdler;
    m_Application->SetIdler(m_Idler);
    ASSERT_TRUE(m_Application->RunPass());
    m_Idler->frames = 0;
  }

  // The application goes before the window interface it runs on. After a skipped SetUp it is null
  // and the reset does nothing.
  void TearDown() override
  {
    m_Application.reset();
    SdlWindowTest::TearDown();
  }

  SystemLayer m_System{GetMonotonicCounter(), GetSdlKeyState(), GetSdlCursors()};
  CSystemSettings m_Settings;
  std::unique_ptr<SdlApplication> m_Application;
  CountingIdler* m_Idler = nullptr;
};
} // namespace

TEST_F(SdlWindowTest, AWindowedWindowWaitsHiddenAndCannotBeResized)
{
  WindowHandle window = m_Windows->CreateMainWindow("Caf\xE9", 30, 40, 320, 200, false, RecordingProcedure);
  ASSERT_NE(window, nullptr);
  SDL_Window* sdl = static_cast<SDL_Window*>(window);
  const Uint32 flags = SDL_GetWindowFlags(sdl);
  EXPECT_NE(flags & SDL_WINDOW_HIDDEN, 0u);
  EXPECT_NE(flags & SDL_WINDOW_OPENGL, 0u);
  EXPECT_EQ(flags & SDL_WINDOW_RESIZABLE, 0u);
  // Titles come in with one byte per accented letter and SDL takes UTF-8, so the byte E9 has to
  // arrive as C3 A9.
  EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Caf\xC3\xA9");
  m_Windows->SetWindowTitle(window, "Na\xEFve");
  EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Na\xC3\xAFve");
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(sdl, &width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  m_Windows->ShowWindow(window);
  EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN, 0u);

  // ShowCursor keeps a count as Windows does and returns the new value: from 0 it goes to -1, back
  // to 0 and on to 1. The cursor is hidden while the count is below 0.
  EXPECT_EQ(m_Windows->ShowCursor(false), -1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(m_Windows->ShowCursor(true), 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  EXPECT_EQ(m_Windows->ShowCursor(true), 1);

  m_Windows->DestroyWindow(window);
  ASSERT_EQ(s_Procedure.size(), 1u);
  EXPECT_EQ(s_Procedure[0], std::make_pair(window, uint32_t(WM_DESTROY)));
  // Gone windows are ignored.
  m_Windows->DestroyWindow(window);
  m_Windows->SetWindowTitle(window, "gone");
  // The recording procedure returns 0 as well, so it is the unchanged number of calls that shows
  // the message was not delivered.
  EXPECT_EQ(m_Windows->DispatchMessage(SWindowMessage{window, WM_CHAR, 'a', 0}), 0);
  EXPECT_EQ(s_Procedure.size(), 1u);
}

TEST_F(SdlWindowTest, EventsComeAsMessagesForTheMainWindowAndQuitComesLast)
{
  WindowHandle window = m_Windows->CreateMainWindow("t", 0, 0, 100, 100, false, RecordingProcedure);
  ASSERT_NE(window, nullptr);
  // Pumping first brings the events of the window's creation into the queue, where the flush can
  // drop them.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // Posted ahead of the key and the text, yet expected after them: the quit is held back until the
  // other events are taken. It also carries no window.
  m_Windows->PostQuitMessage(0);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_NONE);
  PushText("a");
  std::vector<std::pair<uint32_t, WPARAM>> taken;
  SWindowMessage message;
  while (m_Windows->PeekMessage(message))
  {
    taken.emplace_back(message.message, message.wParam);
    EXPECT_EQ(message.window, message.message == WM_QUIT ? nullptr : window);
    if (message.message == WM_QUIT)
      break;
  }
  EXPECT_EQ(taken, (std::vector<std::pair<uint32_t, WPARAM>>{{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_QUIT, 0}}));
  EXPECT_FALSE(m_Windows->PeekMessage(message));

  // Closing goes through the default procedure, which destroys the window.
  PushQuit();
  ASSERT_TRUE(m_Windows->PeekMessage(message));
  EXPECT_EQ(message.message, uint32_t(WM_CLOSE));
  m_Windows->DispatchMessage(message);
  ASSERT_FALSE(s_Procedure.empty());
  // The procedure only recorded the close; the WM_DESTROY comes from the explicit DefWindowProc
  // call below.
  EXPECT_EQ(s_Procedure.back(), std::make_pair(window, uint32_t(WM_CLOSE)));
  m_Windows->DefWindowProc(window, WM_CLOSE, 0, 0);
  ASSERT_FALSE(s_Procedure.empty());
  EXPECT_EQ(s_Procedure.back(), std::make_pair(window, uint32_t(WM_DESTROY)));
}

TEST_F(SdlApplicationTest, FramesRunUntilAQuitEventEndsTheLoop)
{
  m_Idler->quitAfter = 7;
  m_Application->RunLoop();
  EXPECT_EQ(m_Idler->frames, 7);
  EXPECT_TRUE(IsExiting());
  EXPECT_FALSE(m_Application->RunPass());
}

TEST_F(SdlApplicationTest, ALetterReachesTheControllerOnceAsACharacter)
{
  // The window layer makes both a WM_KEYDOWN and a WM_CHAR of a typed letter. The application
  // passes on the character alone, and the release of the key does not show up either.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_NONE);
  PushText("a");
  PushKey(SDL_KEYUP, SDL_SCANCODE_A, KMOD_NONE);
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(m_Idler->events, (std::vector<std::pair<int32_t, int32_t>>{{'a', WM_CHAR}}));

  // With Control the letter comes once, as its key.
  m_Idler->events.clear();
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LCTRL);
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(m_Idler->events, (std::vector<std::pair<int32_t, int32_t>>{{VK_CONTROL, WM_KEYDOWN}, {'A', WM_KEYDOWN}}));
}

// A character starts a load that holds the loop, as a tutorial chapter's save game does; meanwhile a letter is
// typed and the left button clicked. Of what came after the character, queued before the load or during it, only
// the releases arrive; what comes once the load is over arrives again.
TEST_F(SdlApplicationTest, PressesThatCameWhileLoadingAreDroppedAndReleasesStillArrive)
{
  // Only 'x' starts the load, so the later 'q' and the mouse events pass through the hook
  // untouched. Of the queue, 'y' was waiting before the load, while 'z' and the button press came
  // during it; all three are dropped and the button release is kept.
  m_Idler->onInput = [this](const CInputEvent& event)
  {
    if (event.isKey == 0 || event.key != 'x')
      return;
    m_Application->SetInputLoading(true);
    EXPECT_TRUE(m_Application->IsInputLoading());
    PushText("z");
    PushButton(SDL_MOUSEBUTTONDOWN);
    PushButton(SDL_MOUSEBUTTONUP);
    m_Application->SetInputLoading(false);
  };
  PushText("x");
  PushText("y");
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(m_Idler->events,
            (std::vector<std::pair<int32_t, int32_t>>{{'x', WM_CHAR}, {CInputEvent::ACTION_BUTTON_UP, 0}}));
  EXPECT_FALSE(m_Application->IsInputLoading());

  m_Idler->events.clear();
  PushText("q");
  PushButton(SDL_MOUSEBUTTONDOWN);
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(m_Idler->events,
            (std::vector<std::pair<int32_t, int32_t>>{{'q', WM_CHAR}, {CInputEvent::ACTION_BUTTON_DOWN, 0}}));
}

TEST_F(SdlApplicationTest, AltAndEnterArriveAsASystemKey)
{
  // Alt on its own leaves no event; it shows only in the Return key, which comes as WM_SYSKEYDOWN
  // instead of WM_KEYDOWN.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(m_Idler->events, (std::vector<std::pair<int32_t, int32_t>>{{VK_RETURN, WM_SYSKEYDOWN}}));
}

TEST_F(SdlApplicationTest, RunEndsTheProcessWithStatusZeroOnQuit)
{
  // The threadsafe style runs the test anew in a fresh process instead of going on in a bare fork,
  // which matters once SDL has started threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  m_Idler->quitAfter = 3;
  EXPECT_EXIT(m_Application->Run(), ::testing::ExitedWithCode(0), "");
}
