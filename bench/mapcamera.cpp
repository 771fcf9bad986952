// The map camera's frame: 10,000 updates a pass with the arrow key and the screen edge scrolling, the wheel
// zooming every fourth frame and the map wrapping (goal: 1 µs an update).
#include "gui/inputevent.h"
#include "ingame/mapcamera.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/windowmessages.h"

#include <benchmark/benchmark.h>

namespace
{
class RightHeld : public CNullKeyboard
{
public:
  bool IsKeyDown(int32_t key) override { return key == VK_RIGHT; }
};

class EdgeMouse : public CNullMouse
{
public:
  CPoint<int32_t> GetPosition() override { return {512, 2}; }
  int32_t GetWheel() override { return wheel; }
  int32_t wheel = 0;
};

constexpr int UPDATES = 10000;
} // namespace

static void BM_MapCameraUpdates(benchmark::State& state)
{
  CMapCamera camera(nullptr, 5616, 2160);
  RightHeld keys;
  EdgeMouse mouse;
  CList<CInputEvent> events;
  CInputEvent keyEvent;
  keyEvent.InitKey(0, 0);
  events.Append(keyEvent);
  for (auto _ : state)
  {
    for (int frame = 0; frame < UPDATES; ++frame)
    {
      events.GetHeadData().handled = false;
      if (frame % 4 == 0)
      {
        mouse.wheel = frame % 8 == 0 ? 1 : -1;
        camera.ArmWheelZoom();
      }
      camera.Update(&keys, &mouse, 5616, events, 0.016f);
      if (camera.GetPosition().y > 1800.0f)
        camera.SetPosition(camera.GetPosition().x, 200.0f);
    }
    benchmark::DoNotOptimize(camera.GetPosition());
  }
  state.counters["updates"] = UPDATES;
  state.counters["per_update"] = benchmark::Counter(static_cast<double>(UPDATES) * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MapCameraUpdates)->Unit(benchmark::kMillisecond);
