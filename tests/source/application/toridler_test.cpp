/*
 * Runs CBlankIdler through Init, Start, Update and Stop with stub input devices and a recording
 * graphics back end. One test follows the keyboard and mouse from Init into the polling done by
 * Update. The others check what building and starting the idler do to the message handler and the
 * object types, and which device calls a frame makes. The message handler and graphics hooks
 * outlive a test, so the tests that change them reset them at the end.
 */
#include "application/toridler.h"

#include "gfx/graphicssettings.h"
#include "kestrellib/scene/loadrecordingtype.h"
#include "messages/messagehandler.h"
#include "support/recordingbackend.h"
#include "system/keyboard.h"
#include "system/mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Reports each key as up, so a key the keyboard holds down from a message is contradicted at the
// next poll.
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
  // No devices are set yet, so this update has none to poll; the final count of 1 comes from the
  // update after Start.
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

TEST(BlankIdler, BuildingItSwitchesTheMessageHandlerOff)
{
  CMessageHandler::Get().Enable();
  {
    CBlankIdler idler;
    EXPECT_FALSE(CMessageHandler::Get().IsEnabled());
  }
  EXPECT_FALSE(CMessageHandler::Get().IsEnabled()) << "until a game starts";
  CMessageHandler::DestroyInstance();
}

TEST(BlankIdler, StartingUnloadsTheGamesTypesAndLoadsTheFrontEnds)
{
  RecordingBackEnd backEnd;
  CGraphicsSettings settings(1280, 1024);
  settings.SetFullScreen(false);
  std::vector<std::string> calls;
  CGraphics graphics(nullptr, &settings);
  ReadRecordingTypes(graphics, calls, TYPES_BY_LOAD_TYPE);
  // Loads the in-game types first so that Start has something to unload; clearing the calls then
  // leaves only those Start makes.
  graphics.LoadObjectTypes(CObjectType::LOAD_INGAME);
  calls.clear();
  CBlankIdler idler;
  idler.Start();
  EXPECT_EQ(calls, (std::vector<std::string>{"unload game", "load front", "parts front"}));
}

namespace
{
// The frame calls of the record, without their arguments past the first.
std::vector<std::string> FrameCalls(const CCallRecord& record)
{
  std::vector<std::string> calls;
  // Keeps the lines that begin with one of the names and cuts each at its first comma, so
  // "Clear(0, 0x7, ..." becomes "Clear(0"; a line without a comma stays whole.
  for (const std::string& line : record.GetLines())
    for (const char* call : {"TestCooperativeLevel(", "BeginScene(", "Clear(", "EndScene(", "Present("})
      if (line.rfind(call, 0) == 0)
        calls.push_back(line.substr(0, line.find(',')));
  return calls;
}
} // namespace

TEST(BlankIdler, DrawsAFrameClearedToBlackWhileTheDeviceIsReady)
{
  RecordingBackEnd backEnd;
  CGraphicsSettings settings(1280, 1024);
  settings.SetFullScreen(false);
  CGraphics graphics(nullptr, &settings);
  CBlankIdler idler;
  backEnd.record->Clear();
  idler.Update(true);
  EXPECT_EQ(FrameCalls(*backEnd.record),
            (std::vector<std::string>{"TestCooperativeLevel()", "BeginScene()", "Clear(0", "EndScene()", "Present()"}))
      << backEnd.record->GetText();
  EXPECT_NE(backEnd.record->GetText().find("Clear(0, 0x7, 0xFF000000, 1, 0)"), std::string::npos)
      << backEnd.record->GetText();

  std::vector<uint32_t> sleeps;
  // Records the wait instead of sleeping for a second. The hook refers to the local vector, so it
  // is cleared before the test ends.
  GetGraphicsHooks().sleep = [&sleeps](uint32_t milliseconds) { sleeps.push_back(milliseconds); };
  static_cast<CRecordingDevice*>(graphics.GetDevice())->SimulateLoss();
  backEnd.record->Clear();
  idler.Update(true);
  EXPECT_EQ(FrameCalls(*backEnd.record), (std::vector<std::string>{"TestCooperativeLevel() -> D3DERR_DEVICELOST"}))
      << "a lost device skips the frame";
  EXPECT_EQ(sleeps, std::vector<uint32_t>{1000});
  GetGraphicsHooks() = {};
}
