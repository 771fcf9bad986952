#include "application/toridler.h"

#include "system/keyboard.h"
#include "system/mouse.h"

#include <gtest/gtest.h>

namespace
{
class KeysUp : public KeyStateInterface
{
public:
  bool GetAsyncKeyState(int32_t) override { return false; }
};

class CountingMouse : public CNullMouse
{
public:
  bool Update() override
  {
    ++updates;
    return false;
  }
  int updates = 0;
};
} // namespace

TEST(BlankIdler, KeepsTheDevicesAndPollsThemEachFrame)
{
  KeysUp keys;
  CWindowsKeyboard keyboard(&keys);
  CountingMouse mouse;
  CBlankIdler idler;
  idler.Update(true);
  idler.Init(&mouse, &keyboard);
  EXPECT_EQ(idler.GetMouse(), &mouse);
  EXPECT_EQ(idler.GetKeyboard(), &keyboard);
  idler.Start();

  // A key released since its message is forgotten at the next frame.
  keyboard.HandleMessage(WM_KEYDOWN, VK_CONTROL, 0);
  EXPECT_TRUE(keyboard.IsCtrlDown());
  idler.Update(true);
  EXPECT_FALSE(keyboard.IsCtrlDown());
  EXPECT_EQ(mouse.updates, 1);
  idler.Stop();
}
