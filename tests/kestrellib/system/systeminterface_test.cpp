#include "system/clock.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

namespace
{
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
  EXPECT_EQ(GetSystem(), system);
  EXPECT_EQ(GetTime(), 0.0f);

  CKeyboard* keyboard = system->CreateKeyboard();
  CMouse* mouse = system->CreateMouse(nullptr, false);
  CClock* clock = system->CreateClock();
  EXPECT_NE(dynamic_cast<CNullKeyboard*>(keyboard), nullptr);
  EXPECT_NE(dynamic_cast<CNullMouse*>(mouse), nullptr);
  EXPECT_EQ(clock->GetTime(), 0.0);
  EXPECT_EQ(system->CreateNamedMutex("x"), nullptr);
  EXPECT_TRUE(system->ListFiles("", "", false).IsEmpty());
  EXPECT_FALSE(system->FileExists("."));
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
  EXPECT_NE(GetSystem(), nullptr);
}
