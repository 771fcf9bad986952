#include "ingame/toridler.h"

#include "application/toridler.h"
#include "gfx/graphicssettings.h"
#include "ingame/ingameidler.h"
#include "recording/recordingdirect3d.h"
#include "scene/3dobject.h"
#include "scene/graphics.h"
#include "scene/scene.h"
#include "state/currentgamestate.h"
#include "support/recordingbackend.h"
#include "system/mouse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class CursorMouse : public CNullMouse
{
public:
  void SetCursor(int32_t index) override
  {
    m_CursorIndex = index;
    cursors.push_back(index);
  }
  std::vector<int32_t> cursors;
};

// Draws a frame of its own.
class CFrameIdler : public CTorIdler
{
public:
  void Update(bool) override { DrawFrame(false, nullptr, nullptr); }
};

class CTimed : public C3dObject
{
public:
  void SetTime(float time) override { times.push_back(time); }
  std::vector<float> times;
};

// An in-game frame makes the game state; the tests after these start without one.
class TorIdler : public ::testing::Test
{
protected:
  void TearDown() override { CCurrentGameState::DestroyInstance(); }
};
} // namespace

TEST_F(TorIdler, TheFirstFrameAfterAResetPutsTheCursorBackAndClearsTheReset)
{
  struct SController
  {
    const char* name;
    std::unique_ptr<CTorIdler> idler;
  };
  SController controllers[2] = {{"front end", std::make_unique<CBlankIdler>()},
                                {"in game", std::make_unique<CInGameIdler>()}};
  RecordingBackEnd backEnd;
  CGraphicsSettings settings(1280, 1024);
  settings.SetFullScreen(false);
  CGraphics graphics(nullptr, &settings);
  for (SController& controller : controllers)
  {
    CursorMouse mouse;
    mouse.SetCursor(3);
    mouse.cursors.clear();
    controller.idler->Init(&mouse, nullptr);
    controller.idler->Update(true);
    EXPECT_TRUE(mouse.cursors.empty()) << controller.name << ": no reset, nothing to put back";

    graphics.ResetDevice({1280, 1024}, 0, false);
    ASSERT_TRUE(graphics.WasDeviceReset());
    backEnd.record->Clear();
    controller.idler->Update(true);
    EXPECT_EQ(mouse.cursors, std::vector<int32_t>{3}) << controller.name;
    EXPECT_FALSE(graphics.WasDeviceReset()) << controller.name;
    EXPECT_EQ(backEnd.LinesStartingWith({"Present("}).size(), 1u) << controller.name;
    controller.idler->Update(true);
    EXPECT_EQ(mouse.cursors.size(), 1u) << controller.name << ": once only";
  }
}

TEST_F(TorIdler, AFrameAdvancesTheTimedObjectsUnlessTheDeviceIsLost)
{
  RecordingBackEnd backEnd;
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(false);
  CGraphics graphics(nullptr, &settings);
  uint32_t now = 0;
  graphics.SetMillisecondClock([&now] { return now; });
  CScene scene;
  auto* object = new CTimed;
  scene.AddObject(object);
  graphics.AddTimedObject(object, &scene);
  CFrameIdler idler;

  now = 500;
  idler.Update(true);
  EXPECT_EQ(object->times, (std::vector<float>{0.0f, 0.5f}));
  // After the frame was presented.
  const std::vector<std::string> lines = backEnd.LinesStartingWith({"Present("});
  EXPECT_FALSE(lines.empty());

  static_cast<CRecordingDevice*>(graphics.GetDevice())->SimulateLoss();
  now = 900;
  idler.Update(true);
  EXPECT_EQ(object->times.size(), 2u) << "a frame skipped for a lost device skips them too";
}

namespace
{
// Answers true for its first frames, then false; tells when it goes. The first one adds another in its first
// frame.
class CCounted : public CUpdateable
{
public:
  CCounted(CTorIdler* idler, int32_t frames, std::vector<int32_t>* gone, int32_t id)
      : m_Idler(idler), m_Frames(frames), m_Gone(gone), m_Id(id)
  {
  }
  ~CCounted() override { m_Gone->push_back(m_Id); }
  bool Update() override
  {
    if (m_Id == 0 && m_Idler != nullptr)
    {
      m_Idler->AddUpdateable(std::make_unique<CCounted>(nullptr, 5, m_Gone, 9));
      m_Idler = nullptr;
    }
    ++updates;
    return m_Frames-- > 0;
  }
  int32_t updates = 0;

private:
  CTorIdler* m_Idler;
  int32_t m_Frames;
  std::vector<int32_t>* m_Gone;
  int32_t m_Id;
};
} // namespace

TEST_F(TorIdler, EveryControllerUpdatesItsUpdateablesAndDeletesThoseThatFinishInTheirOrder)
{
  std::vector<int32_t> gone;
  {
    CTorIdler idler;
    for (int32_t id = 0; id < 4; ++id)
      idler.AddUpdateable(std::make_unique<CCounted>(&idler, id == 1 || id == 3 ? 0 : 3, &gone, id));
    idler.AddUpdateable(nullptr);
    idler.Update(true);
    EXPECT_EQ(gone, (std::vector<int32_t>{1, 3})) << "after the whole pass, in list order";
    ASSERT_EQ(idler.GetUpdateables().size(), 3u);
    EXPECT_EQ(dynamic_cast<CCounted&>(*idler.GetUpdateables()[2]).updates, 0) << "one added in the pass waits";
    idler.Stop();
    EXPECT_EQ(gone, (std::vector<int32_t>{1, 3, 0, 2, 9})) << "the controller stops: every one, in list order";
    idler.AddUpdateable(std::make_unique<CCounted>(nullptr, 3, &gone, 7));
  }
  EXPECT_EQ(gone, (std::vector<int32_t>{1, 3, 0, 2, 9, 7})) << "what is left goes with the controller, once";
}
