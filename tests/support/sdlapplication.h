// Test helper: the real input path of a screen controller. An application on a fake main window whose
// keyboard and mouse are the window-message devices, reading a cursor and a platform key state that the test
// sets; SDL events go through the window procedure, then one pass of the main loop runs. The platform's
// clocks read the seconds the test sets.
#pragma once

#include "app/application.h"
#include "app/systemsettings.h"
#include "sdl/sdlmessages.h"
#include "support/fakewindows.h"
#include "support/scriptedclock.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/windowmessages.h"

#include <deque>
#include <memory>
#include <set>
#include <vector>

class FakeCursors : public CursorInterface
{
public:
  CPoint<int32_t> GetCursorPos() override { return cursor; }
  CPoint<int32_t> ScreenToClient(void*, CPoint<int32_t> p) override { return p; }
  CPoint<int32_t> GetWindowSize(void*) override { return {1024, 768}; }
  CursorHandle LoadCursorFromFile(const CString&) override { return nullptr; }
  CursorHandle LoadArrowCursor() override { return nullptr; }
  void SetCursor(CursorHandle) override {}
  CPoint<int32_t> cursor;
};

// The platform's key state: the virtual keys in the set are held, every other is up.
class HeldKeyState : public KeyStateInterface
{
public:
  bool GetAsyncKeyState(int32_t key) override { return held.count(key) != 0; }
  std::set<int32_t> held;
};

class FakeSystem : public ScriptedSystem
{
public:
  FakeSystem(FakeCursors* cursors, HeldKeyState* keys) : m_Cursors(cursors), m_Keys(keys) {}
  CKeyboard* CreateKeyboard() override { return new CWindowsKeyboard(m_Keys); }
  CMouse* CreateMouse(void* window, bool fullScreen) override
  {
    return new CWindowsMouse(window, fullScreen, m_Cursors);
  }

private:
  FakeCursors* m_Cursors;
  HeldKeyState* m_Keys;
};

class TestApplication : public CApplication
{
public:
  using CApplication::CApplication;
  void Init() override {}
};

// Mixed into a test fixture; StopApplication goes in its TearDown.
class SdlApplicationHarness
{
protected:
  // The application takes the controller; it is switched in after the first pass, and the second draws what
  // the first pick answers for.
  void StartApplicationWith(CIdler* idler)
  {
    SetWindowInterface(&m_Windows);
    m_System = std::make_unique<FakeSystem>(&m_Cursors, &m_Keys);
    m_Application = std::make_unique<TestApplication>(m_System.get(), &m_SystemSettings, "Title", "Build",
                                                      CVersion("Data 1"));
    m_Application->InitDevices();
    m_Application->SetIdler(idler);
    m_Application->RunPass();
    m_Application->RunPass();
  }
  void StopApplication()
  {
    m_Application.reset();
    SetWindowInterface(nullptr);
  }
  // SDL's events through the window procedure, then one pass of the main loop.
  void Pass(const std::vector<SDL_Event>& events)
  {
    for (const SDL_Event& event : events)
    {
      std::deque<SWindowMessage> messages;
      TranslateSdlEvent(event, m_Application->GetWindow(), KMOD_NONE, messages);
      for (const SWindowMessage& message : messages)
        m_Windows.Post(message.message, message.wParam, message.lParam);
    }
    m_Application->RunPass();
  }
  // A key-down; repeat as SDL marks a held key's repeats.
  static SDL_Event SdlKey(SDL_Scancode scancode, bool repeat = false)
  {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    return event;
  }
  // A left-button event at the position, which the cursor takes.
  SDL_Event SdlButton(Uint32 type, int x, int y)
  {
    m_Cursors.cursor = {x, y};
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
  }

  FakeCursors m_Cursors;
  HeldKeyState m_Keys;
  FakeWindows m_Windows;
  CSystemSettings m_SystemSettings;
  std::unique_ptr<FakeSystem> m_System;
  std::unique_ptr<TestApplication> m_Application;
};
