/*
 * Drives a CApplication without real windows, devices or waiting: fakes stand in for the window
 * system, mouse, sound and music, and write down what they are told. A test posts messages to
 * FakeWindows, runs one pass or the whole loop, and compares the records. Controllers are
 * JournalIdler objects that share one journal, so the order of their calls can be checked across a
 * switch. The second fixture adds an achievement overlay and follows which input it takes before
 * the controller sees it. Devices must be started before a test uses the recording mouse or the
 * keyboard.
 */
#include "app/application.h"

#include "app/achievementoverlay.h"

#include "app/exiting.h"
#include "app/systemsettings.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "scene/graphics.h"
#include "support/fakewindows.h"
#include "support/recordinglog.h"
#include "support/recordingbackend.h"
#include "gui/inputevent.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/systeminterface.h"

#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Every key is up: the keyboard keeps what its messages told it until it is polled.
class KeysUp : public KeyStateInterface
{
public:
  bool GetAsyncKeyState(int32_t) override { return false; }
};

// Starts from the null mouse and records the calls that the application makes on it.
class RecordingMouse : public CNullMouse
{
public:
  void SetCursor(int32_t index) override
  {
    cursors.push_back(index);
    // Keeps the current index as well as the record, so the application can ask for the cursor in
    // force and set it again.
    m_CursorIndex = index;
  }
  bool HandleMessage(uint32_t message, WPARAM, LPARAM) override
  {
    messages.push_back(message);
    return true;
  }
  void SetSpeed(int32_t speed) override { speeds.push_back(speed); }
  void SetPosition(CPoint<int32_t> p) override { position = p; }
  void SetLimits(CPoint<int32_t> l) override { limits = l; }

  std::vector<int32_t> cursors;
  std::vector<uint32_t> messages;
  std::vector<int32_t> speeds;
  // Starts outside the window, so a position of (0, 0) proves that the application has set one.
  CPoint<int32_t> position{-1, -1};
  CPoint<int32_t> limits;
};

class FakeSystem : public CNullSystem
{
public:
  // The keyboard keeps a pointer to m_Keys, so this system has to outlive the application that
  // owns the keyboard.
  CKeyboard* CreateKeyboard() override { return new CWindowsKeyboard(&m_Keys); }
  CMouse* CreateMouse(void* window, bool fullScreen) override
  {
    mouseWindow = window;
    return new RecordingMouse;
  }
  uint32_t GetProcessAffinityMask() override { return processMask; }
  bool SetThreadAffinityMask(uint32_t mask) override
  {
    pinned.push_back(mask);
    return true;
  }
  void Sleep(uint32_t milliseconds) override { sleeps.push_back(milliseconds); }

  // A mask of 0 offers no processor to choose, so tests that leave it alone pin nothing.
  uint32_t processMask = 0;
  std::vector<uint32_t> pinned;
  // Recorded instead of slept, which keeps the loop tests fast and lets them count the passes.
  std::vector<uint32_t> sleeps;
  void* mouseWindow = nullptr;

private:
  KeysUp m_Keys;
};


class RecordingSound : public CNullSound
{
public:
  void SetEffectsVolume(float fraction) override { effects->push_back(fraction); }
  void UpdateFades(float) override { ++*fades; }
  // Neither pointer has a starting value: the fixture must set both before the device is
  // installed. The records live in the fixture so that they can be read without reaching into the
  // device.
  std::vector<float>* effects;
  int* fades;
};

class RecordingMusic : public CNullMusic
{
public:
  bool SetVolumeFraction(float fraction) override
  {
    music->push_back(fraction);
    return true;
  }
  std::vector<float>* music;
};

// Writes what happens to it into a shared journal, as "name:Call".
class JournalIdler : public CIdler
{
public:
  // The journal belongs to the caller and must outlive the controller, whose destructor still
  // writes to it.
  JournalIdler(std::string name, std::vector<std::string>* journal) : m_Name(std::move(name)), m_Journal(journal) {}
  ~JournalIdler() override { Note("Delete"); }
  void Update(bool frame) override
  {
    Note(frame ? "Update" : "UpdateFalse");
    // Runs after the entry is written, so whatever the hook causes appears behind this
    // controller's "Update".
    if (onUpdate)
      onUpdate();
  }
  void Init(CMouse* mouse, CKeyboard* keyboard) override
  {
    this->mouse = mouse;
    this->keyboard = keyboard;
    Note("Init");
  }
  void Start() override { Note("Start"); }
  void Stop() override { Note("Stop"); }
  void AfterStart() override { Note("AfterStart"); }
  // Input is kept apart from the journal, so tests of the call order are not disturbed by it.
  void HandleInput(CInputEvent& event) override { events.push_back(event); }

  std::function<void()> onUpdate;
  std::vector<CInputEvent> events;
  CMouse* mouse = nullptr;
  CKeyboard* keyboard = nullptr;

private:
  void Note(const char* call) { m_Journal->push_back(m_Name + ":" + call); }

  std::string m_Name;
  std::vector<std::string>* m_Journal;
};

// Gives CApplication an empty Init and counts the PreRun calls; everything else is the real class
// under test.
class TestApplication : public CApplication
{
public:
  using CApplication::CApplication;
  void Init() override {}
  void PreRun() override { ++preRuns; }
  int preRuns = 0;
};

// The data version record the program gives; its minimum value is not put in force.
CVersion DataVersion()
{
  CVersion version("Data 2");
  version.SetExecutable(21);
  version.SetData(20);
  version.SetMinValue(CFixedPoint::FromRaw(5));
  return version;
}

// Puts the fakes in place before any application exists and takes them away after the last one is
// gone. Make, Started and Install each go one step further: a bare application, one with devices,
// and one with a controller running.
class ApplicationTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SetWindowInterface(&m_Windows);
    auto* sound = new RecordingSound;
    sound->effects = &m_Effects;
    sound->fades = &m_Fades;
    SetSoundDevice(sound);
    auto* music = new RecordingMusic;
    music->music = &m_Music;
    SetMusicDevice(music);
    m_Settings.GetGraphics().SetFullScreen(false);
    // Width and height differ from each other, so a swapped pair would show in the window and in
    // the mouse limits.
    m_Settings.GetGraphics().SetSize(1280, 800);
  }

  void TearDown() override
  {
    // Must come first: the application's end closes its window and deletes its controllers, which
    // needs the fake window interface and the journal still in place.
    m_Application.reset();
    SetWindowInterface(nullptr);
    ClearSoundDevice();
    ClearMusicDevice();
    // Closing a window marks the process as exiting, and that mark would otherwise carry over into
    // the next test.
    SetExiting(false);
  }

  // Settings the text does not name keep their values, so a test can change one volume by itself.
  void Read(const std::string& text) { m_Settings.ReadFile(*MakeReader(text)); }

  // A new application; the old one's window goes first, with the quit its destruction posts.
  TestApplication& Make()
  {
    // Assigning alone would build the new application while the old one still stood, and the old
    // one's quit would then arrive after the flag below had been cleared.
    m_Application.reset();
    m_Windows.quitPosted = false;
    m_Windows.queue.clear();
    SetExiting(false);
    m_Application = std::make_unique<TestApplication>(&m_System, &m_Settings, "Title", "Build 1", DataVersion());
    return *m_Application;
  }

  // A second call in one test replaces the application, so references from the first call end
  // there.
  TestApplication& Started()
  {
    Make().InitDevices();
    return *m_Application;
  }

  // Valid only after InitDevices: until then the application holds a null mouse of another class,
  // and the cast would be wrong.
  RecordingMouse& Mouse() { return *static_cast<RecordingMouse*>(m_Application->GetMouse()); }

  // Makes a controller current: asked for, then switched in by one pass.
  JournalIdler* Install(const std::string& name)
  {
    // The application takes ownership. The returned pointer is good until the controller is
    // replaced or the application goes.
    auto* idler = new JournalIdler(name, &m_Journal);
    m_Application->SetIdler(idler);
    // This is a full pass, so it also applies volumes, fades and mouse speed and records a sleep.
    // Tests that count those clear their records after Install.
    m_Application->RunPass();
    m_Journal.clear();
    return idler;
  }

  // The system, the windows and the settings are declared before the application that is given
  // them, so they are destroyed after it.
  FakeSystem m_System;
  FakeWindows m_Windows;
  CSystemSettings m_Settings;
  std::unique_ptr<TestApplication> m_Application;
  std::vector<std::string> m_Journal;
  std::vector<float> m_Effects;
  std::vector<float> m_Music;
  int m_Fades = 0;
};
} // namespace

TEST_F(ApplicationTest, TheWindowWaitsHiddenUntilTheDevicesStart)
{
  TestApplication& application = Make();
  EXPECT_EQ(GetApplication(), &application);
  EXPECT_EQ(m_Windows.title, "Title");
  EXPECT_EQ(m_Windows.x, 30);
  EXPECT_EQ(m_Windows.y, 30);
  EXPECT_EQ(m_Windows.width, 1280);
  EXPECT_EQ(m_Windows.height, 800);
  EXPECT_FALSE(m_Windows.fullScreen);
  EXPECT_FALSE(m_Windows.shown);
  // One below zero, the count at which Windows no longer shows the system cursor.
  EXPECT_EQ(m_Windows.cursorCount, -1);
  // Before the devices start, null objects stand in for the controller and the mouse, so there is
  // something to call.
  EXPECT_NE(dynamic_cast<CNullIdler*>(application.GetIdler()), nullptr);
  EXPECT_NE(dynamic_cast<CNullMouse*>(application.GetMouse()), nullptr);
  EXPECT_EQ(application.GetBuildVersion().GetName().GetString(), "Build 1");
  // Until InitDevices runs, the version is the build's; afterwards it is the data record, while
  // the build version has its own getter.
  EXPECT_EQ(application.GetVersion().GetName().GetString(), "Build 1");
  EXPECT_TRUE(application.IsActive());

  application.InitDevices();
  EXPECT_TRUE(m_Windows.shown);
  EXPECT_NE(dynamic_cast<CWindowsKeyboard*>(application.GetKeyboard()), nullptr);
  EXPECT_EQ(m_System.mouseWindow, application.GetWindow());
  EXPECT_EQ(Mouse().position, CPoint<int32_t>(0, 0));
  EXPECT_EQ(Mouse().limits, CPoint<int32_t>(1280, 800));
  const CVersion& version = application.GetVersion();
  EXPECT_EQ(version.GetName().GetString(), "Data 2");
  EXPECT_EQ(version.GetExecutable(), 21);
  EXPECT_EQ(version.GetData(), 20);
  // DataVersion sets the raw value 5, so 0 here shows that the other fields were taken over
  // without it.
  EXPECT_EQ(version.GetMinValue().GetRaw(), 0); // the record's own is not taken

  m_Application.reset();
  EXPECT_EQ(GetApplication(), nullptr);
  EXPECT_FALSE(m_Windows.exists);
}

TEST_F(ApplicationTest, TheLoopRunsFramesUntilQuitAndSleepsLongerWhileTheDeviceIsLost)
{
  TestApplication& application = Started();
  JournalIdler* idler = Install("a");
  int frames = 0;
  idler->onUpdate = [&] {
    // The quit is posted from inside the fifth frame, so that frame still finishes and the next
    // pass takes it.
    if (++frames == 5)
      m_Windows.PostQuitMessage(0);
  };
  // Drops the sleep of Install's own pass.
  m_System.sleeps.clear();
  application.RunLoop();
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(application.preRuns, 1);
  // Five passes that ran a frame and a sixth that took the quit: the sleep comes before the quit
  // ends the pass. Its length is 0 while the device is available.
  EXPECT_EQ(m_System.sleeps, std::vector<uint32_t>(6, 0));
  // The quit stays in force after the loop: a further pass refuses at once and runs no frame.
  EXPECT_FALSE(application.RunPass());
  EXPECT_EQ(frames, 5);

  // A present that finds the device lost makes it unavailable.
  RecordingBackEnd backEnd;
  CGraphics graphics(nullptr, &m_Settings.GetGraphics());
  // Losing the device is not enough by itself; it is the Present below that notices and makes it
  // unavailable.
  static_cast<CRecordingDevice*>(graphics.GetDevice())->SimulateLoss();
  graphics.Present();
  ASSERT_FALSE(graphics.IsDeviceAvailable());
  TestApplication& second = Started();
  m_System.sleeps.clear();
  second.RunPass();
  // One pass gives one sleep, now of 100 milliseconds in place of 0.
  EXPECT_EQ(m_System.sleeps, std::vector<uint32_t>{100});
}

TEST_F(ApplicationTest, QuitTakenEndsThePassBeforeAnythingElseRuns)
{
  TestApplication& application = Started();
  JournalIdler* idler = Install("a");
  // Install's pass has already applied volumes, fades and speed, so the records are emptied to
  // show that the quitting pass adds nothing.
  m_Effects.clear();
  m_Music.clear();
  m_Fades = 0;
  Mouse().speeds.clear();
  // The key stands in the queue ahead of the quit and is still delivered, which gives the one
  // event below. What a frame does after the messages is left out.
  m_Windows.Post(WM_KEYDOWN, VK_ESCAPE);
  m_Windows.quitPosted = true;
  EXPECT_FALSE(application.RunPass());
  EXPECT_EQ(idler->events.size(), 1u);
  EXPECT_TRUE(m_Journal.empty());
  EXPECT_TRUE(m_Effects.empty());
  EXPECT_TRUE(m_Music.empty());
  EXPECT_EQ(m_Fades, 0);
  EXPECT_TRUE(Mouse().speeds.empty());
}

TEST_F(ApplicationTest, TheProcessorIsChosenOnceFromTheAffinityMask)
{
  struct SCase
  {
    uint32_t process;
    uint32_t pinned;
  };
  // Every row fits one rule: of n set bits, take the one that has n/2 set bits below it, rounded
  // down. 0b1111 has four, so two lie below 0b0100; 0b1010 has two, so one lies below 0b1000. With
  // fewer than two bits there is no choice and the answer is 0.
  const SCase cases[] = {
      {0b1111, 0b0100}, {0b1010, 0b1000}, {0b11, 0b10}, {0b111, 0b010}, {0xFF, 0x10}, {0b1000, 0}, {0, 0},
      {0x80000001u, 0x80000000u},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(ChooseMainProcessor(c.process), c.pinned) << c.process;

  TestApplication& application = Started();
  m_System.processMask = 0b1111;
  // Lets the loop end in its first pass; the processor has been chosen by then.
  m_Windows.quitPosted = true;
  application.RunLoop();
  EXPECT_EQ(m_System.pinned, std::vector<uint32_t>{0b0100});

  m_System.pinned.clear();
  // The only processor is not the first one, and still nothing is pinned, because there is no
  // second to choose from.
  m_System.processMask = 0b100;
  TestApplication& single = Started();
  m_Windows.quitPosted = true;
  single.RunLoop();
  EXPECT_TRUE(m_System.pinned.empty());
}

TEST_F(ApplicationTest, VolumesUseTheSinglePrecisionFactorAndReachTheDevicesWhenTheyChange)
{
  const SVolumeLevels levels = ComputeVolumeLevels(50.0f, 80.0f, 100.0f);
  EXPECT_EQ(levels.master, 0.5f);
  // One float step below 0.4f: the product of 50 and 80 percent carries the rounding of the
  // single-precision factor, so the comparison is exact on purpose.
  EXPECT_EQ(levels.effects, 0.39999998f);
  EXPECT_EQ(levels.music, 0.5f);

  struct SSpeed
  {
    float setting;
    int32_t speed;
  };
  // Each speed covers 25 points and its upper end belongs to it: 25 gives 1 and 26 gives 2. It is
  // the setting divided by 25 and rounded up, but at least 1, which is why 0 also gives 1.
  for (const SSpeed& s : {SSpeed{0, 1}, SSpeed{25, 1}, SSpeed{26, 2}, SSpeed{50, 2}, SSpeed{51, 3}, SSpeed{75, 3},
                          SSpeed{76, 4}, SSpeed{100, 4}})
    EXPECT_EQ(ComputeMouseSpeed(s.setting), s.speed) << s.setting;

  // The stored volumes start below any real one: the first pass applies both whatever the settings.
  Read("master_volume = 50 sound_fx_volume = 80 music_volume = 100 mouse_speed = 26");
  TestApplication& application = Started();
  application.RunPass();
  EXPECT_EQ(m_Effects, std::vector<float>{0.39999998f});
  EXPECT_EQ(m_Music, std::vector<float>{0.5f});
  EXPECT_EQ(m_Fades, 1);
  EXPECT_EQ(Mouse().speeds, std::vector<int32_t>{2});
  // With the settings unchanged, this pass sends no volume to the devices, but the fades still
  // advance.
  application.RunPass();
  EXPECT_EQ(m_Effects.size(), 1u);
  EXPECT_EQ(m_Music.size(), 1u);
  EXPECT_EQ(m_Fades, 2);

  Read("music_volume = 20");
  application.RunPass();
  EXPECT_EQ(m_Effects.size(), 1u);
  // Computed with the same function instead of written as 0.1f, so both sides carry the same
  // rounding. The effects were not sent again, because only the music changed.
  EXPECT_EQ(m_Music, (std::vector<float>{0.5f, ComputeVolumeLevels(50.0f, 80.0f, 20.0f).music}));
}

TEST_F(ApplicationTest, ControllersSwitchBetweenFramesOnly)
{
  TestApplication& application = Started();
  auto* a = new JournalIdler("a", &m_Journal);
  auto* b = new JournalIdler("b", &m_Journal);
  // A second request before the switch deletes the first controller unstarted.
  application.SetIdler(a);
  // Controller a was only pending, so it gets its deletion and none of Init, Start or Stop.
  application.SetIdler(b);
  EXPECT_EQ(m_Journal, std::vector<std::string>{"a:Delete"});
  EXPECT_TRUE(application.RunPass());
  // The pass that starts a controller does not update it; its first Update comes with the next
  // pass.
  EXPECT_EQ(m_Journal, (std::vector<std::string>{"a:Delete", "b:Init", "b:Start", "b:AfterStart"}));
  EXPECT_EQ(application.GetIdler(), b);
  EXPECT_EQ(b->mouse, application.GetMouse());
  EXPECT_EQ(b->keyboard, application.GetKeyboard());
  EXPECT_FALSE(application.IsIdlerSwitchPending());

  // Asked for during a frame, the switch ends that same pass.
  m_Journal.clear();
  auto* c = new JournalIdler("c", &m_Journal);
  // The request comes from inside b's own Update. The switch must wait until that call returns,
  // since deleting b at once would destroy the function that is still running.
  b->onUpdate = [&] { application.SetIdler(c); };
  application.RunPass();
  // The old controller is stopped and deleted before the new one is initialised.
  EXPECT_EQ(m_Journal, (std::vector<std::string>{"b:Update", "b:Stop", "b:Delete", "c:Init", "c:Start",
                                                 "c:AfterStart"}));
  m_Journal.clear();
  application.RunPass();
  EXPECT_EQ(m_Journal, std::vector<std::string>{"c:Update"});

  // The current controller asked for again restarts without being deleted.
  m_Journal.clear();
  application.SetIdler(c);
  application.RunPass();
  // The usual sequence without "c:Delete": the old and the new controller are the same object, so
  // deleting it would leave nothing to start.
  EXPECT_EQ(m_Journal, (std::vector<std::string>{"c:Update", "c:Stop", "c:Init", "c:Start", "c:AfterStart"}));
  EXPECT_EQ(application.GetIdler(), c);

  // Asked for again and then replaced before the switch, it stays until the switch deletes it.
  m_Journal.clear();
  auto* d = new JournalIdler("d", &m_Journal);
  // Now c is both current and pending. Replacing a pending controller normally deletes it, as with
  // a above, but here that would delete the one still running, so the journal must stay empty
  // until the pass.
  application.SetIdler(c);
  application.SetIdler(d);
  EXPECT_TRUE(m_Journal.empty());
  application.RunPass();
  EXPECT_EQ(m_Journal, (std::vector<std::string>{"c:Update", "c:Stop", "c:Delete", "d:Init", "d:Start",
                                                 "d:AfterStart"}));

  // A pending controller goes with the application.
  m_Journal.clear();
  application.SetIdler(new JournalIdler("e", &m_Journal));
  m_Application.reset();
  // The pending controller goes before the current one, and the current one is deleted without a
  // Stop.
  EXPECT_EQ(m_Journal, (std::vector<std::string>{"e:Delete", "d:Delete"}));
}

namespace
{
// One row of the key test: messages posted in a single pass, the events the controller should get
// from them, and what should be left to the window's default procedure.
struct SKeyCase
{
  const char* name;
  std::vector<SWindowMessage> messages;
  // What the controller receives: (key, message).
  std::vector<std::pair<int32_t, int32_t>> events;
  // Messages the default procedure gets.
  std::vector<uint32_t> defaults;
};

// The default lParam is a repeat count of 1 with the Alt flag clear, so a row has to ask for Alt
// explicitly.
SWindowMessage Key(uint32_t message, int32_t key, LPARAM lParam = 1)
{
  return SWindowMessage{nullptr, message, static_cast<WPARAM>(key), lParam};
}
} // namespace

TEST_F(ApplicationTest, KeysReachTheControllerAsThePartOfTheKeyboardTheyBelongTo)
{
  const LPARAM alt = KF_ALTDOWN_LPARAM | 1;
  // A plain letter reaches the controller once, as its character, and its key press is held back.
  // With Control down it is the other way round: the press is passed on and the control character
  // 1 is dropped. Tab travels as a key and Enter as a character. A system key is passed on for F10
  // and for Enter with Alt; the other system keys here go to the default procedure.
  const std::vector<SKeyCase> cases = {
      {"letter", {Key(WM_KEYDOWN, 'A'), Key(WM_CHAR, 'a')}, {{'a', WM_CHAR}}, {}},
      {"control and letter",
       {Key(WM_KEYDOWN, VK_CONTROL), Key(WM_KEYDOWN, 'A'), Key(WM_CHAR, 1)},
       {{VK_CONTROL, WM_KEYDOWN}, {'A', WM_KEYDOWN}},
       {}},
      {"tab", {Key(WM_KEYDOWN, VK_TAB), Key(WM_CHAR, '\t')}, {{VK_TAB, WM_KEYDOWN}}, {}},
      {"enter", {Key(WM_KEYDOWN, VK_RETURN), Key(WM_CHAR, '\r')}, {{'\r', WM_CHAR}}, {}},
      {"escape and arrow", {Key(WM_KEYDOWN, VK_ESCAPE), Key(WM_KEYDOWN, VK_LEFT)},
       {{VK_ESCAPE, WM_KEYDOWN}, {VK_LEFT, WM_KEYDOWN}}, {}},
      {"accented character", {Key(WM_CHAR, 0xE9)}, {{0xE9, WM_CHAR}}, {}},
      {"alt and enter", {Key(WM_SYSKEYDOWN, VK_RETURN, alt)}, {{VK_RETURN, WM_SYSKEYDOWN}}, {}},
      {"enter as a system key without alt", {Key(WM_SYSKEYDOWN, VK_RETURN)}, {}, {WM_SYSKEYDOWN}},
      {"f10", {Key(WM_SYSKEYDOWN, VK_F10)}, {{VK_F10, WM_SYSKEYDOWN}}, {}},
      {"alt and letter", {Key(WM_SYSKEYDOWN, 'X', alt), Key(WM_SYSCHAR, 'x', alt)}, {}, {WM_SYSKEYDOWN, WM_SYSCHAR}},
      {"key up", {Key(WM_KEYUP, VK_ESCAPE)}, {}, {WM_KEYUP}},
  };
  for (const SKeyCase& c : cases)
  {
    // Each row gets a new application and keyboard, so the Control key held down in one row cannot
    // change the next.
    TestApplication& application = Started();
    JournalIdler* idler = Install(c.name);
    // Leaves only what the row's own messages send to the default procedure.
    m_Windows.defaults.clear();
    for (SWindowMessage message : c.messages)
      m_Windows.Post(message.message, message.wParam, message.lParam);
    application.RunPass();
    std::vector<std::pair<int32_t, int32_t>> events;
    for (const CInputEvent& event : idler->events)
    {
      EXPECT_EQ(event.isKey, 1) << c.name;
      EXPECT_EQ(event.device, nullptr) << c.name;
      events.emplace_back(event.key, event.message);
    }
    EXPECT_EQ(events, c.events) << c.name;
    std::vector<uint32_t> defaults;
    for (const auto& entry : m_Windows.defaults)
      defaults.push_back(entry.first);
    EXPECT_EQ(defaults, c.defaults) << c.name;
  }
}

TEST_F(ApplicationTest, KeysTheControllerTakesReachTheKeyboardToo)
{
  TestApplication& application = Started();
  Install("a");
  m_Windows.Post(WM_KEYDOWN, 'A');
  // Posted after the letter on purpose: the A must count as a plain letter, not as a combination
  // with Control.
  m_Windows.Post(WM_KEYDOWN, VK_CONTROL);
  m_Windows.Post(WM_SYSKEYDOWN, VK_RETURN, KF_ALTDOWN_LPARAM);
  application.RunPass();
  CKeyboard& keyboard = *application.GetKeyboard();
  // The plain letter goes to the controller as a character, so its press alone is not entered in
  // the keyboard.
  EXPECT_FALSE(keyboard.WasPressed('A'));
  EXPECT_TRUE(keyboard.IsCtrlDown());
  EXPECT_TRUE(keyboard.WasPressed(VK_RETURN));
  // No message for the Alt key itself was posted; its state is taken from the flag in the Enter
  // message.
  EXPECT_TRUE(keyboard.IsKeyDown(VK_MENU));
}

TEST_F(ApplicationTest, MouseButtonsGoToTheMouseAndThenToTheController)
{
  struct SButtonCase
  {
    uint32_t message;
    int32_t action;
    int32_t button;
    // The event carries the message's client position: the non-client forms and the wheel give none.
    bool placed;
  };
  // Action 3 is a press, 4 a release and 5 a double click; buttons 1 to 3 are left, right and
  // middle. The wheel is reported as a press of button 4. The left press outside the client area
  // is missing here because it goes to the default procedure.
  const SButtonCase cases[] = {
      {WM_LBUTTONDOWN, 3, 1, true},      {WM_LBUTTONUP, 4, 1, true},       {WM_NCLBUTTONUP, 4, 1, false},
      {WM_LBUTTONDBLCLK, 5, 1, true},    {WM_NCLBUTTONDBLCLK, 5, 1, false}, {WM_RBUTTONDOWN, 3, 2, true},
      {WM_NCRBUTTONDOWN, 3, 2, false},   {WM_RBUTTONUP, 4, 2, true},       {WM_NCRBUTTONUP, 4, 2, false},
      {WM_RBUTTONDBLCLK, 5, 2, true},    {WM_NCRBUTTONDBLCLK, 5, 2, false}, {WM_MBUTTONDOWN, 3, 3, true},
      {WM_NCMBUTTONDOWN, 3, 3, false},   {WM_MBUTTONUP, 4, 3, true},       {WM_NCMBUTTONUP, 4, 3, false},
      {WM_MBUTTONDBLCLK, 5, 3, true},    {WM_NCMBUTTONDBLCLK, 5, 3, false}, {WM_MOUSEWHEEL, 3, 4, false},
  };
  TestApplication& application = Started();
  JournalIdler* idler = Install("a");
  for (const SButtonCase& c : cases)
    m_Windows.Post(c.message, 0, MakePositionLParam(10, 20));
  m_Windows.Post(WM_MOUSEMOVE, 0, MakePositionLParam(11, 21));
  m_Windows.Post(WM_NCLBUTTONDOWN);
  // A release of a captured pointer left of the window: the halves are signed.
  m_Windows.Post(WM_LBUTTONUP, 0, MakePositionLParam(-3, 700));
  application.RunPass();
  // One more than the table for the final release; the pointer move and the left press outside the
  // client area give the controller no event.
  ASSERT_EQ(idler->events.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i)
  {
    const CInputEvent& event = idler->events[i];
    // The same index serves both records because each message that gives an event is also handed
    // to the mouse.
    EXPECT_EQ(Mouse().messages[i], cases[i].message);
    EXPECT_EQ(event.isKey, 0);
    EXPECT_EQ(event.key, 0);
    EXPECT_EQ(event.message, 0);
    EXPECT_EQ(event.device, application.GetMouse());
    EXPECT_EQ(event.action, cases[i].action) << cases[i].message;
    EXPECT_EQ(event.button, cases[i].button) << cases[i].message;
    EXPECT_EQ(event.placed, cases[i].placed) << cases[i].message;
    EXPECT_EQ(event.position, cases[i].placed ? CPoint<int32_t>(10, 20) : CPoint<int32_t>()) << cases[i].message;
  }
  EXPECT_TRUE(idler->events.back().placed);
  // Read as an unsigned half, -3 would become 65533 and place the pointer far to the right.
  EXPECT_EQ(idler->events.back().position, CPoint<int32_t>(-3, 700));
  EXPECT_EQ(Mouse().messages.size(), std::size(cases) + 1);
  ASSERT_EQ(m_Windows.defaults.size(), 1u);
  EXPECT_EQ(m_Windows.defaults[0].first, WM_NCLBUTTONDOWN);
}

TEST_F(ApplicationTest, WindowStateMessages)
{
  TestApplication& application = Started();
  Install("a");
  struct SActivate
  {
    WPARAM wParam;
    bool active;
  };
  // Values 1 and 2 activate and 0 deactivates. 0x10000, a low half of 0 with the minimised flag
  // set, changes nothing: it stays false after a 0 and true after a 1, which is why it appears
  // twice.
  for (const SActivate& a : {SActivate{0, false}, SActivate{1, true}, SActivate{0, false}, SActivate{2, true},
                             SActivate{0, false}, SActivate{0x10000, false}, SActivate{1, true},
                             SActivate{0x10000, true}})
  {
    m_Windows.Post(WM_ACTIVATE, a.wParam);
    application.RunPass();
    EXPECT_EQ(application.IsActive(), a.active) << a.wParam;
  }

  Mouse().SetCursor(4);
  // Clears the record only; index 4 remains the cursor in force.
  Mouse().cursors.clear();
  m_Windows.Post(WM_SETCURSOR);
  m_Windows.Post(WM_ACTIVATEAPP, 1);
  application.RunPass();
  // Once for WM_SETCURSOR and once for WM_ACTIVATEAPP: both set the current cursor again.
  EXPECT_EQ(Mouse().cursors, (std::vector<int32_t>{4, 4}));

  // Closing the window ends the loop within the same pass and marks the process as exiting.
  EXPECT_FALSE(IsExiting());
  m_Windows.Post(WM_CLOSE);
  // Destroying the window posts the quit, and the same pass still takes it, so no frame runs for a
  // window that is gone.
  EXPECT_FALSE(application.RunPass());
  EXPECT_TRUE(IsExiting());
  EXPECT_FALSE(m_Windows.exists);
}

TEST_F(ApplicationTest, FullScreenWindowsAreShownAtOnceAndTheNameMemberNamesTheWindow)
{
  // Set before Make, because the window is created in the application's constructor.
  m_Settings.GetGraphics().SetFullScreen(true);
  TestApplication& application = Make();
  EXPECT_TRUE(m_Windows.fullScreen);
  EXPECT_TRUE(application.IsFullScreen());
  EXPECT_EQ(application.GetScreenSize(), CPoint<int32_t>(1280, 800));

  // Only the effect of name is checked; the other two members show that it is found among others.
  application.ReadFile(*MakeReader("name = \"Other\" size = { x = 1 y = 2 } fps = 3"));
  EXPECT_EQ(application.GetTitle().GetString(), "Other");
  EXPECT_EQ(m_Windows.title, "Other");
  // The window that exists takes the new title: reading makes no second one.
  EXPECT_EQ(m_Windows.created, 1);
  EXPECT_TRUE(m_Windows.exists);
}

namespace
{
std::vector<std::string>* s_OverlayJournal = nullptr;
// Kept outside the UI, so a test can hide or show the overlay without holding a pointer to an
// object that the application owns.
int32_t s_OverlayState = zorconnect::AchievementUI::STATE_ACTIVE;

// Shown while s_OverlayState says so; writes the input it is given into the journal.
class InputUI : public zorconnect::AchievementUI
{
public:
  ~InputUI() override { Note("delete"); }
  int32_t GetState() override { return s_OverlayState; }
  void Draw() override {}
  void Open() override {}
  void Unlock(const char*) override {}
  bool IsDeviceValid() override { return true; }
  void Update(double) override { Note("Update"); }
  void BeginTest() override {}
  void Refresh() override {}
  void ClearNotices() override {}
  int32_t SetPage(int32_t page) override { return page; }
  void Key(int32_t code) override { Note("Key " + std::to_string(code)); }
  bool IsLocked(const char*) override { return true; }
  // Follows the same variable as GetState, so setting it to 0 both hides the overlay and stops it
  // from taking input.
  bool TakesInput() override { return s_OverlayState == STATE_ACTIVE; }
  void Hide() override {}
  void Notify(const char*) override {}
  void Flush() override {}
  void Close() override { Note("Close"); }
  void MouseMove(int32_t x, int32_t y) override { Note("MouseMove " + std::to_string(x) + "," + std::to_string(y)); }
  void MouseButton(bool down) override { Note(down ? "MouseButton down" : "MouseButton up"); }
  void Character(int32_t code) override { Note("Character " + std::to_string(code)); }

private:
  static void Note(const std::string& call) { s_OverlayJournal->push_back(call); }
};

class NoDeviceProvider : public zorconnect::UIProvider
{
public:
  IDirect3DDevice9* GetDevice() override { return nullptr; }
};

zorconnect::UIProvider* AnyProvider(IDirect3DDevice9*) { return new NoDeviceProvider; }
// Disposes of the provider and the store, then notes the making, so replacing an overlay shows up
// as a pair of "create" and "delete" entries.
zorconnect::AchievementUI* MakeInputUI(zorconnect::UIProvider* provider, const char*, const char*, const char*,
                                       zorconnect::IConnectDataAPI* store, zorconnect::IChecksumReporter*)
{
  delete provider;
  delete store;
  s_OverlayJournal->push_back("create");
  return new InputUI;
}
zorconnect::AchievementUI* MakeNoUI(zorconnect::UIProvider* provider, const char*, const char*, const char*,
                                    zorconnect::IConnectDataAPI* store, zorconnect::IChecksumReporter*)
{
  delete provider;
  delete store;
  return nullptr;
}

// Adds the overlay factories to the application fixture. The overlay itself is not made here; each
// test asks the application for it.
class ApplicationOverlayTest : public ApplicationTest
{
protected:
  void SetUp() override
  {
    ApplicationTest::SetUp();
    s_OverlayJournal = &m_Overlay;
    s_OverlayState = zorconnect::AchievementUI::STATE_ACTIVE;
    zorconnect::SetFactories({nullptr, &AnyProvider, &MakeInputUI});
  }
  void TearDown() override
  {
    // Deletes the application and with it the overlay, whose UI writes "delete" through
    // s_OverlayJournal. The pointer is therefore set to null last.
    ApplicationTest::TearDown();
    zorconnect::SetFactories({});
    s_OverlayJournal = nullptr;
  }

  // The calls made on the UI, not the overlay itself. It is destroyed before the base fixture's
  // members, so the application must already be gone by then, as TearDown sees to.
  std::vector<std::string> m_Overlay;
};
} // namespace

TEST_F(ApplicationOverlayTest, TheShownOverlayTakesTheLeftButtonThePointerKeysAndCharacters)
{
  TestApplication& application = Started();
  JournalIdler* idler = Install("a");
  application.CreateAchievementUI(1, nullptr);
  ASSERT_NE(application.GetAchievementUI(), nullptr);
  // The same thirteen messages serve both halves of the test, so any difference comes from the
  // overlay's state.
  const auto post = [this]
  {
    m_Windows.Post(WM_LBUTTONDOWN, 0, MakePositionLParam(10, 20));
    m_Windows.Post(WM_MOUSEMOVE, 0, MakePositionLParam(-3, 21));
    m_Windows.Post(WM_KEYDOWN, VK_HOME);
    m_Windows.Post(WM_KEYDOWN, 'A');
    m_Windows.Post(WM_CHAR, 'a');
    m_Windows.Post(WM_CHAR, '\r');
    m_Windows.Post(WM_CHAR, '\t');
    m_Windows.Post(WM_LBUTTONUP, 0, MakePositionLParam(10, 20));
    m_Windows.Post(WM_NCLBUTTONUP);
    m_Windows.Post(WM_RBUTTONDOWN);
    m_Windows.Post(WM_MBUTTONUP);
    m_Windows.Post(WM_MOUSEWHEEL);
    m_Windows.Post(WM_KEYDOWN, VK_ESCAPE);
  };
  // Turns the controller's events into short texts, "key code/message" or "button action/button",
  // and empties the list so the second run starts clean.
  const auto events = [idler]
  {
    std::vector<std::string> out;
    for (const CInputEvent& event : idler->events)
      out.push_back(event.isKey != 0 ? "key " + std::to_string(event.key) + "/" + std::to_string(event.message)
                                     : "button " + std::to_string(event.action) + "/" + std::to_string(event.button));
    idler->events.clear();
    return out;
  };

  m_Overlay.clear();
  post();
  application.RunPass();
  // The press of A is taken but has no code for the UI, and its character arrives as 97. Enter and
  // Tab are characters 13 and 9, which the overlay does not pass on. Both left releases arrive,
  // with or without a client position.
  EXPECT_EQ(m_Overlay, (std::vector<std::string>{"MouseButton down", "MouseMove -3,21", "Key 0", "Character 97",
                                                 "MouseButton up", "MouseButton up", "Close"}));
  // Right, middle and wheel are not the overlay's, so they reach the controller even while it is
  // shown.
  EXPECT_EQ(events(), (std::vector<std::string>{"button 3/2", "button 4/3", "button 3/4"}));
  // The mouse object hears every button message and the wheel, including the left button that the
  // overlay takes; moves are not among them.
  EXPECT_EQ(Mouse().messages, (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NCLBUTTONUP, WM_RBUTTONDOWN,
                                                     WM_MBUTTONUP, WM_MOUSEWHEEL}));
  EXPECT_TRUE(application.GetKeyboard()->WasPressed('A')) << "the keyboard hears the keys the overlay takes";

  // Hidden, it takes nothing.
  s_OverlayState = 0;
  m_Overlay.clear();
  Mouse().messages.clear();
  post();
  application.RunPass();
  EXPECT_TRUE(m_Overlay.empty());
  const std::string keyDown = "/" + std::to_string(WM_KEYDOWN);
  const std::string character = "/" + std::to_string(WM_CHAR);
  // Now the controller gets the left button, Home as key 36, the character 97, Enter as 13 and
  // Escape as 27. The press of A and the Tab character are missing because the application itself
  // holds them back.
  EXPECT_EQ(events(), (std::vector<std::string>{"button 3/1", "key 36" + keyDown, "key 97" + character,
                                                "key 13" + character, "button 4/1", "button 4/1", "button 3/2",
                                                "button 4/3", "button 3/4", "key 27" + keyDown}));
}

TEST_F(ApplicationOverlayTest, ANewOverlayReplacesTheOldAndAFailedOneLeavesNone)
{
  TestApplication& application = Started();
  application.CreateAchievementUI(1, nullptr);
  application.CreateAchievementUI(2, "elsewhere");
  // The old overlay is deleted before the new one is made, so two never exist side by side.
  EXPECT_EQ(m_Overlay, (std::vector<std::string>{"create", "delete", "create"}));
  EXPECT_EQ(application.GetAchievementUI()->GetDataFolder().GetString(), "elsewhere");

  zorconnect::SetFactories({nullptr, &AnyProvider, &MakeNoUI});
  RecordingLog log({LOG_KESTREL_ERROR});
  application.CreateAchievementUI(1, nullptr);
  // The previous overlay is gone although the new one failed, and the pointer is null rather than
  // an overlay without a UI.
  EXPECT_EQ(application.GetAchievementUI(), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u);
  JournalIdler* idler = Install("a");
  // With no overlay the left press has to reach the controller; this also shows that the pass
  // copes with the null pointer.
  m_Windows.Post(WM_LBUTTONDOWN);
  EXPECT_TRUE(application.RunPass());
  EXPECT_EQ(idler->events.size(), 1u);

  zorconnect::SetFactories({nullptr, &AnyProvider, &MakeInputUI});
  application.CreateAchievementUI(1, nullptr);
  // Drops the "create", so the deletion is the only entry left to see.
  m_Overlay.clear();
  m_Application.reset();
  EXPECT_EQ(m_Overlay, std::vector<std::string>{"delete"}) << "the application's end deletes its overlay";
}

TEST_F(ApplicationOverlayTest, TheGraphicsHookUpdatesTheOverlayOnlyWhileTheApplicationHoldsOne)
{
  TestApplication& application = Started();
  // Called with no overlay: the hook must do nothing rather than reach for one.
  UpdateGraphicsOverlay();
  application.RunPass();
  EXPECT_TRUE(m_Overlay.empty()) << "no overlay, and the main loop never runs the hook";

  application.CreateAchievementUI(1, nullptr);
  m_Overlay.clear();
  // A pass with an overlay present still leaves it alone; time reaches the UI through the hook and
  // not through the main loop.
  application.RunPass();
  EXPECT_TRUE(m_Overlay.empty());
  UpdateGraphicsOverlay();
  UpdateGraphicsOverlay();
  // One Update for each call of the hook.
  EXPECT_EQ(m_Overlay, (std::vector<std::string>{"Update", "Update"}));

  application.DeleteAchievementUI();
  // Drops the "delete" written just before, so an entry below could come only from the hook.
  m_Overlay.clear();
  UpdateGraphicsOverlay();
  EXPECT_TRUE(m_Overlay.empty());
  m_Application.reset();
  UpdateGraphicsOverlay();
  EXPECT_TRUE(m_Overlay.empty()) << "the hook outlives the application harmlessly";
}
