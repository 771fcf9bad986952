#include "ingame/toridler.h"

#include "gfx/graphicssettings.h"
#include "recording/recordingdirect3d.h"
#include "scene/3dobject.h"
#include "scene/graphics.h"
#include "scene/scene.h"
#include "support/recordingbackend.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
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

TEST(TorIdlerTest, AFrameAdvancesTheTimedObjectsUnlessTheDeviceIsLost)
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
} // namespace
