/*
 * Drives the in-game controller through single frames and checks what each one does to the game
 * clock, the AIs, the animation clock, the updateables and the graphics device. Most tests share a
 * fixture that registers its controller with the current game state and destroys that state
 * afterwards. Tests that draw make a recording back end first and a CGraphics after it, then
 * compare the recorded device calls as text. Where a test hands a local object to a global or to
 * the controller, it is generally taken out again before the test body ends, since both outlive
 * it.
 */
#include "ingame/ingameidler.h"
#include "ingame/localplayersetup.h"

#include "ai/ai.h"
#include "animation/animationmanager.h"
#include "app/application.h"
#include "app/systemsettings.h"
#include "core/byteblob.h"
#include "gfx/graphicssettings.h"
#include "ingame/mapcamera.h"
#include "kestrellib/scene/loadrecordingtype.h"
#include "support/bareidler.h"
#include "support/recordingbackend.h"
#include "net/session.h"
#include "script/version.h"
#include "state/currentgamestate.h"
#include "system/clock.h"
#include "system/systeminterface.h"
#include "system/windowmessages.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Reads one second later every time it is asked.
class SteppingClock : public CNullClock
{
public:
  // The sum is returned after the addition, so the readings are 1.0, 2.0, 3.0, whatever the speed
  // of the machine.
  double GetTime() override { return m_Time += 1.0; }

private:
  double m_Time = 0.0;
};

class SteppingSystem : public CNullSystem
{
public:
  CClock* CreateClock() override { return new SteppingClock; }
};

// The controller is a member, so it is built before SetUp and destroyed after TearDown: the game
// state is gone before the controller its pointer refers to.
class InGameIdlerTest : public ::testing::Test
{
protected:
  void SetUp() override { State().SetInGameIdler(&m_Idler); }
  // Destroying the state keeps the clock seconds, AIs and update trace of one test from reaching
  // the next.
  void TearDown() override { CCurrentGameState::DestroyInstance(); }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

  CInGameIdler m_Idler;
};
} // namespace

TEST_F(InGameIdlerTest, AFrameFeedsTheClockUnlessPausedAndGivesTheAIsTheirTurn)
{
  int ticks = 0;
  State().GetAIs().Append(new CTorAI(CCountryTag()));
  // The trace reports each step by name, so counting one name gives the number of AI turns without
  // a special AI class.
  State().SetUpdateTrace(
      [&ticks](const char* step, int32_t)
      {
        if (std::string(step) == "CTorAI::Tick")
          ++ticks;
      });
  m_Idler.UpdateFrame(1.5f);
  EXPECT_FLOAT_EQ(State().GetClockSeconds(), 1.5f);
  EXPECT_EQ(ticks, 1);

  m_Idler.TogglePause(false, "Ann");
  ASSERT_TRUE(m_Idler.IsPaused());
  // Cleared by hand so that the AIs are due again: the clock stands during the pause and cannot
  // bring a new hour.
  State().SetAIRanThisHour(false);
  m_Idler.UpdateFrame(2.0f);
  EXPECT_FLOAT_EQ(State().GetClockSeconds(), 1.5f) << "a paused game's clock stands";
  EXPECT_EQ(ticks, 2) << "the AIs still run";

  m_Idler.TogglePause(true, "Ann");
  m_Idler.TogglePause(false, "Ann");
  m_Idler.UpdateFrame(2.0f);
  EXPECT_TRUE(m_Idler.IsPaused()) << "a plain toggle does not lift the hard pause";
  EXPECT_FLOAT_EQ(State().GetClockSeconds(), 1.5f);
  m_Idler.TogglePause(true, "Ann");
  m_Idler.UpdateFrame(2.0f);
  // Frames spent in the pause are not made up for: of the three 2.0 s frames only the last counts,
  // 1.5 + 2.0 = 3.5.
  EXPECT_FLOAT_EQ(State().GetClockSeconds(), 3.5f);
}

TEST_F(InGameIdlerTest, AFrameAdvancesTheApplicationsAnimationClockPausedOrNot)
{
  CAnimationManager animations;
  SetAnimationManager(&animations);
  m_Idler.UpdateFrame(0.25f);
  m_Idler.TogglePause(false, "Ann");
  m_Idler.UpdateFrame(0.5f);
  // With the manager taken away the third frame must still run, and its 1.0 s goes nowhere: 0.25 +
  // 0.5 = 0.75, which binary fractions hold exactly, hence the plain comparison.
  SetAnimationManager(nullptr);
  m_Idler.UpdateFrame(1.0f);
  EXPECT_EQ(animations.GetTime(), 0.75);
}

TEST_F(InGameIdlerTest, AFrameMeasuresTheRealSecondsOnTheEngineClock)
{
  SteppingSystem system;
  // The fixture built the controller before this swap, so the test also needs the frame clock to
  // come from the system in place when the frames run.
  SetSystem(&system);
  for (int frame = 0; frame < 3; ++frame)
    m_Idler.Update(true);
  EXPECT_FLOAT_EQ(State().GetClockSeconds(), 3.0f);
  SetSystem(nullptr);
}

TEST_F(InGameIdlerTest, TheMachineIsTheSessionsAndDialogsAreKept)
{
  EXPECT_EQ(m_Idler.GetMachineId(), CSession::FIRST_MACHINE_ID) << "a new session's own id without a session";
  CSession session("ClientSession", "NoAdress", SESSION_KIND_CLIENT, 666, 32, 0, 0, CVersion());
  session.SetMachineId(3);
  m_Idler.SetSession(&session);
  EXPECT_EQ(m_Idler.GetMachineId(), 3);
  EXPECT_EQ(m_Idler.GetSession(), &session);

  // A null updateable is dropped rather than stored, so the list below holds the dialog alone.
  m_Idler.AddUpdateable(nullptr);
  m_Idler.AddUpdateable(std::make_unique<CTorDialog>(&m_Idler, "DefaultInfoDialog"));
  ASSERT_EQ(m_Idler.GetUpdateables().size(), 1u);
  EXPECT_EQ(dynamic_cast<const CTorDialog&>(*m_Idler.GetUpdateables()[0]).GetIdler(), &m_Idler);
  // The session is a local and the controller outlives it, so the pointer is withdrawn here.
  m_Idler.SetSession(nullptr);
}

namespace
{
// Answers true for its first frames, counting them, then false; tells when it goes.
class CFramesUpdateable : public CUpdateable
{
public:
  CFramesUpdateable(int32_t frames, std::vector<int32_t>* gone, int32_t id) : m_Frames(frames), m_Gone(gone), m_Id(id) {}
  // Writes through the pointer on destruction, so the vector must outlive every updateable that
  // reports to it.
  ~CFramesUpdateable() override { m_Gone->push_back(m_Id); }
  bool Update() override
  {
    ++updates;
    // The count is compared before it is lowered: 0 frames answers false at the first call, 3
    // answers true three times and false at the fourth. The call that answers false is counted in
    // updates too.
    return m_Frames-- > 0;
  }
  int32_t updates = 0;

private:
  int32_t m_Frames;
  std::vector<int32_t>* m_Gone;
  int32_t m_Id;
};

// Adds another to its controller in its first frame.
class CAddingUpdateable : public CFramesUpdateable
{
public:
  CAddingUpdateable(CTorIdler* idler, int32_t frames, std::vector<int32_t>* gone, int32_t id)
      : CFramesUpdateable(frames, gone, id), m_Idler(idler), m_Gone(gone)
  {
  }
  // Appends to the controller's list while the controller is walking it, which a loop holding
  // iterators or references into the list would not survive. Clearing m_Idler limits this to the
  // first call.
  bool Update() override
  {
    if (m_Idler != nullptr)
      m_Idler->AddUpdateable(std::make_unique<CFramesUpdateable>(5, m_Gone, 9));
    m_Idler = nullptr;
    return CFramesUpdateable::Update();
  }

private:
  CTorIdler* m_Idler;
  std::vector<int32_t>* m_Gone;
};
} // namespace

TEST(TorIdlerUpdateables, EveryControllerDeletesThoseThatFinishInTheirOrderAndTheRestWhenItGoes)
{
  std::vector<int32_t> gone;
  {
    CBareIdler idler;
    idler.AddUpdateable(std::make_unique<CAddingUpdateable>(&idler, 3, &gone, 0));
    // Objects 1 and 3 get no frames and finish in the first pass; 0 and 2 stay. With 9 added
    // during the pass, the list is then 0, 2, 9, so index 2 below is the newcomer.
    for (int32_t id = 1; id < 4; ++id)
      idler.AddUpdateable(std::make_unique<CFramesUpdateable>(id == 2 ? 3 : 0, &gone, id));
    idler.AddUpdateable(nullptr);
    idler.Update(true);
    EXPECT_EQ(gone, (std::vector<int32_t>{1, 3})) << "after the whole pass, in list order";
    ASSERT_EQ(idler.GetUpdateables().size(), 3u);
    EXPECT_EQ(dynamic_cast<CFramesUpdateable&>(*idler.GetUpdateables()[2]).updates, 0)
        << "one added in the pass waits for the next";
    idler.Stop();
    EXPECT_EQ(gone, (std::vector<int32_t>{1, 3, 0, 2, 9})) << "the controller stops: every one, in list order";
    // Added after Stop, so only the controller's destructor at the end of this scope can delete
    // it.
    idler.AddUpdateable(std::make_unique<CFramesUpdateable>(3, &gone, 7));
  }
  EXPECT_EQ(gone, (std::vector<int32_t>{1, 3, 0, 2, 9, 7})) << "what is left goes with the controller, once";
}

TEST_F(InGameIdlerTest, AnUpdateableGoesOnTheFirstFrameItAnswersFalseAndAllGoWhenTheControllerStops)
{
  std::vector<int32_t> gone;
  // The id doubles as the number of frames: 0 goes in the first frame, 1 in the second, 2 in the
  // third, while 3 has 100 and is still open at the stop.
  for (int32_t id = 0; id < 4; ++id)
    m_Idler.AddUpdateable(std::make_unique<CFramesUpdateable>(id == 3 ? 100 : id, &gone, id));

  m_Idler.UpdateFrame(0.0f);
  EXPECT_EQ(gone, std::vector<int32_t>{0});
  m_Idler.UpdateFrame(0.0f);
  m_Idler.UpdateFrame(0.0f);
  EXPECT_EQ(gone, (std::vector<int32_t>{0, 1, 2}));
  ASSERT_EQ(m_Idler.GetUpdateables().size(), 1u);
  m_Idler.AddUpdateable(std::make_unique<CFramesUpdateable>(0, &gone, 4));
  // Stopping also empties the list while gone still exists; the fixture's controller is destroyed
  // only after this local.
  m_Idler.Stop();
  EXPECT_EQ(gone, (std::vector<int32_t>{0, 1, 2, 3, 4})) << "open or not";
  EXPECT_TRUE(m_Idler.GetUpdateables().empty());
}

TEST_F(InGameIdlerTest, StartingUnloadsTheFrontEndsTypesAndLoadsTheGames)
{
  RecordingBackEnd backEnd;
  CGraphicsSettings settings(1280, 1024);
  settings.SetFullScreen(false);
  std::vector<std::string> calls;
  CGraphics graphics(nullptr, &settings);
  ReadRecordingTypes(graphics, calls, TYPES_BY_LOAD_TYPE);
  // The front end's types are loaded first so that Start has something to unload; that load's own
  // calls are then cleared.
  graphics.LoadObjectTypes(CObjectType::LOAD_FRONTEND);
  calls.clear();
  m_Idler.Start();
  EXPECT_EQ(calls, (std::vector<std::string>{"unload front", "load game", "parts game"}));
}

TEST_F(InGameIdlerTest, AFrameIsClearedToBlackBeforeBothLayers)
{
  RecordingBackEnd backEnd;
  CGraphicsSettings settings(1280, 1024);
  settings.SetFullScreen(false);
  CGraphics graphics(nullptr, &settings);
  // Drops the calls made while the device was set up, leaving those of one frame.
  backEnd.record->Clear();
  m_Idler.Update(true);
  const std::vector<std::string> calls = backEnd.LinesStartingWith(
      {"TestCooperativeLevel(", "BeginScene(", "Clear(", "SetRenderState(D3DRS_ZWRITEENABLE, 0", "EndScene(", "Present("});
  // The clear covers colour, depth and stencil (0x7) with opaque black, depth 1 and stencil 0, and
  // comes before the depth-write switch made while drawing.
  EXPECT_EQ(calls, (std::vector<std::string>{"TestCooperativeLevel()", "BeginScene()", "Clear(0, 0x7, 0xFF000000, 1, 0)",
                                             "SetRenderState(D3DRS_ZWRITEENABLE, 0)", "EndScene()", "Present()"}))
      << backEnd.record->GetText();
}

// Works without the fixture so that the controller is built after the graphics, whose 1280 × 1024
// screen gives the camera its aspect ratio of 1.25.
TEST(InGameIdlerCamera, TheControllerHasOneMapCameraMadeOnTheScreenOfTheGraphics)
{
  RecordingBackEnd backEnd;
  CGraphicsSettings settings(1280, 1024);
  settings.SetFullScreen(false);
  CGraphics graphics(nullptr, &settings);
  CInGameIdler idler;
  ASSERT_NE(idler.GetCamera(), nullptr);
  EXPECT_EQ(idler.GetMapCamera(), idler.GetCamera());
  EXPECT_FLOAT_EQ(idler.GetCamera()->GetAspectRatio(), 1280.0f / 1024.0f);
  ASSERT_NE(idler.GetScene(), nullptr);
  EXPECT_TRUE(idler.GetScene()->GetObjects().empty());
}

namespace
{
class CBareApplication : public CApplication
{
public:
  explicit CBareApplication(CSystemSettings* settings) : CApplication(nullptr, settings, "Title", "Build", CVersion()) {}
  void Init() override {}
};
} // namespace

TEST_F(InGameIdlerTest, AltAndEnterThroughTheWindowProcedureSwitchesBetweenWindowedAndFullScreen)
{
  RecordingBackEnd backEnd;
  CSystemSettings settings;
  settings.GetGraphics().SetFullScreen(false);
  settings.GetGraphics().SetSize(1280, 1024);
  settings.GetGraphics().SetRefreshRate(60);
  CBareApplication application(&settings);
  // Shares the application's own graphics settings, so the switch made by the window procedure and
  // the device reset work on the same values.
  CGraphics graphics(nullptr, &settings.GetGraphics());
  application.SetIdler(new CInGameIdler);
  application.RunPass();
  ASSERT_NE(dynamic_cast<CInGameIdler*>(application.GetIdler()), nullptr);

  // Enter without Alt is no system key for the game; F10 is, and is passed on, but switches nothing.
  application.HandleWindowMessage(nullptr, WM_SYSKEYDOWN, VK_RETURN, 0);
  application.HandleWindowMessage(nullptr, WM_SYSKEYDOWN, VK_F10, KF_ALTDOWN_LPARAM);
  EXPECT_TRUE(backEnd.LinesStartingWith({"Reset("}).empty());
  // Starts windowed, so the first press goes to full screen and the second back. The record is
  // cleared in each round to count one reset and one frame apiece.
  for (const bool fullScreen : {true, false})
  {
    backEnd.record->Clear();
    application.HandleWindowMessage(nullptr, WM_SYSKEYDOWN, VK_RETURN, KF_ALTDOWN_LPARAM);
    EXPECT_EQ(settings.GetGraphics().IsFullScreen(), fullScreen);
    const std::vector<std::string> resets = backEnd.LinesStartingWith({"Reset("});
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_NE(resets[0].find(fullScreen ? "{1280x1024 " : "windowed"), std::string::npos) << resets[0];
    // The 60 Hz setting applies to full screen only; Direct3D wants a refresh rate of 0 for a
    // windowed device.
    EXPECT_NE(resets[0].find(fullScreen ? "full screen, depth D3DFMT_D24S8, flags 0x2, refresh 60,"
                                        : "refresh 0,"),
              std::string::npos)
        << resets[0];
    EXPECT_TRUE(graphics.WasDeviceReset());
    // The next frame takes the reset and is drawn.
    application.RunPass();
    EXPECT_FALSE(graphics.WasDeviceReset());
    EXPECT_EQ(backEnd.LinesStartingWith({"Present("}).size(), 1u);
  }
}

TEST(LocalPlayerSetup, IsNamedByTheLocalisedPlayerTextAndHoldsADefaultSessionConfiguration)
{
  const std::string texts = "FE_PLAYER;Commander;\n";
  CreateTextDatabase(CByteBlob(texts.data(), static_cast<uint32_t>(texts.size())), 1);
  const CLocalPlayerSetup setup;
  // The text database is emptied before the name is checked, so the name must have been taken
  // during construction. It also keeps this text from later tests.
  CreateTextDatabase(CByteBlob(), 1);
  EXPECT_EQ(setup.name, "Commander");
  const CSessionConfiguration fresh;
  EXPECT_EQ(setup.configuration.GetPort(), fresh.GetPort());
  EXPECT_EQ(setup.configuration.GetType(), fresh.GetType());
  EXPECT_EQ(setup.configuration.GetSessionName(), fresh.GetSessionName());
  EXPECT_FALSE(setup.flag);
}
