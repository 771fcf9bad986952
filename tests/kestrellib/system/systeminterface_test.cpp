/*
 * Exercises the process-wide system object, the engine clock that hangs on it, and the devices the
 * null platform hands out. GetSystem makes a null object on demand, SetSystem replaces it and
 * starts a clock from the new object's factory, and DestroySystem drops both. That state is
 * global, so the second test ends with DestroySystem, which leaves no clock, and GetTime reads 0
 * again. The last test works on a local CNullSystem and leaves the global object alone.
 */
#include "system/clock.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

namespace
{
// Reads 0 until Start is called, so a reading of 12.5 proves that the clock was started and not
// merely created. 12.5 is exact in both float and double, which lets the test compare without a
// tolerance.
class FakeClock : public CClock
{
public:
  void Start() override { running = true; }
  void Reset() override {}
  void Pause() override {}
  void Resume() override {}
  double GetTime() override { return running ? 12.5 : 0.0; }
  bool IsRunning() override { return running; }
  bool running = false;
};

// Only the clock factory matters here.
class FakeSystem : public CNullSystem
{
public:
  CClock* CreateClock() override { return new FakeClock; }
};
} // namespace

TEST(SystemInterfaceTest, NullSystemMakesNullDevices)
{
  SystemInterface* system = GetSystem();
  ASSERT_NE(system, nullptr);
  // A second call must give the same pointer: the null object is made once and kept.
  EXPECT_EQ(GetSystem(), system);
  EXPECT_EQ(GetTime(), 0.0f);

  CKeyboard* keyboard = system->CreateKeyboard();
  CMouse* mouse = system->CreateMouse(nullptr, false);
  CClock* clock = system->CreateClock();
  // The cast checks the concrete type, and a null pointer from the factory would fail here too.
  EXPECT_NE(dynamic_cast<CNullKeyboard*>(keyboard), nullptr);
  EXPECT_NE(dynamic_cast<CNullMouse*>(mouse), nullptr);
  EXPECT_EQ(clock->GetTime(), 0.0);
  EXPECT_EQ(system->CreateNamedMutex("x"), nullptr);
  EXPECT_TRUE(system->ListFiles("", "", false).IsEmpty());
  EXPECT_FALSE(system->FileExists("."));
  // The factories hand ownership to the caller, so each device is deleted here.
  delete keyboard;
  delete mouse;
  delete clock;
}

TEST(SystemInterfaceTest, SetSystemCreatesAndStartsTheEngineClock)
{
  GetSystem(); // the null object GetSystem made is replaced and freed
  auto* system = new FakeSystem;
  SetSystem(system);
  EXPECT_EQ(GetSystem(), system);
  ASSERT_NE(GetClock(), nullptr);
  EXPECT_TRUE(GetClock()->IsRunning());
  EXPECT_EQ(GetTime(), 12.5f);
  DestroySystem();
  EXPECT_EQ(GetClock(), nullptr);
  EXPECT_EQ(GetTime(), 0.0f);
  // GetSystem builds a new null object after DestroySystem, so callers never have to test for
  // null.
  EXPECT_NE(GetSystem(), nullptr);
}

TEST(SystemInterfaceTest, TheNullPlatformAnswersNothing)
{
  CNullSystem system;
  struct SCase
  {
    const char* call;
    bool answer;
  };
  const CList<CString> none;
  // The calls run while this array is built, and each result is turned into a bool where true
  // means that the platform did something. Rename needs its own comparison because it signals
  // failure with -1, not false.
  const SCase cases[] = {
      {"DeleteFile", system.DeleteFile("a.txt")},
      {"FileExists", system.FileExists("a.txt")},
      {"Rename", system.Rename("a", "b") != -1},
      {"CopyFile", system.CopyFile("a", "b")},
      {"ClearAttributes", system.ClearAttributes("a")},
      {"CreateThreadObject", system.CreateThreadObject() != nullptr},
      {"CreateNamedMutex", system.CreateNamedMutex("m") != nullptr},
      {"ListDirectories", !system.ListDirectories("").IsEmpty()},
      {"ListFiles", !system.ListFiles("", "*", true).IsEmpty()},
      {"ListFilesExcept", !system.ListFilesExcept("", none, "*").IsEmpty()},
      {"GetExecutablePath", !system.GetExecutablePath().IsEmpty()},
      {"GetThreadValue", !system.GetThreadValue("x").IsEmpty()},
  };
  for (const SCase& c : cases)
    EXPECT_FALSE(c.answer) << c.call;
  system.MakeDirectories("a/b");
  system.SetThreadValue("x", "y");
  // The value set just above is dropped, so the read still gives empty text.
  EXPECT_TRUE(system.GetThreadValue("x").IsEmpty());

  // A null timer reads 0 whatever it is told, and never runs.
  CClock* clock = system.CreateClock();
  clock->Start();
  clock->Pause();
  clock->Resume();
  EXPECT_EQ(clock->GetTime(), 0.0);
  EXPECT_FALSE(clock->IsRunning());
  clock->Reset();
  EXPECT_EQ(clock->GetTime(), 0.0);
  delete clock;

  CKeyboard* keyboard = system.CreateKeyboard();
  EXPECT_FALSE(keyboard->Update());
  EXPECT_FALSE(keyboard->WasPressed('A'));
  EXPECT_FALSE(keyboard->AnyKeyPressed());
  EXPECT_FALSE(keyboard->IsKeyDown('A'));
  EXPECT_FALSE(keyboard->IsShiftDown() || keyboard->IsAltDown() || keyboard->IsCtrlDown());
  delete keyboard;
  CMouse* mouse = system.CreateMouse(nullptr, false);
  EXPECT_FALSE(mouse->IsLeftDown() || mouse->IsRightDown() || mouse->IsMiddleDown());
  // The one mouse state that is true on the null platform; the buttons all read as up.
  EXPECT_TRUE(mouse->IsInsideWindow());
  EXPECT_EQ(mouse->GetWheel(), 0);
  EXPECT_EQ(mouse->GetPosition(), CPoint<int32_t>());
  EXPECT_DOUBLE_EQ(mouse->GetDoubleClickTime(), 0.2);
  delete mouse;
}
