// The per-frame costs of the engine's platform services: reading the engine clock, a guarded stack block,
// and one mouse and keyboard update.
#include "core/zoralloca.h"
#include "posix/monotoniccounter.h"
#include "system/highperformanceclock.h"
#include "system/keyboard.h"
#include "system/mouse.h"

#include <benchmark/benchmark.h>

static void BM_EngineClockGetTime(benchmark::State& state)
{
  CHighPerformanceClock clock(GetMonotonicCounter());
  clock.Start();
  for (auto _ : state)
    benchmark::DoNotOptimize(clock.GetTime());
}
BENCHMARK(BM_EngineClockGetTime);

// Blocks live until their function returns, so each pass reserves in a function of its own.
[[gnu::noinline]] static void UseBlock(int32_t count)
{
  StackAlloc(uint32_t, block, count);
  block[0] = 1;
  block[count - 1] = 2;
  benchmark::DoNotOptimize(block);
  benchmark::ClobberMemory();
}

static void BM_StackAllocBlock(benchmark::State& state)
{
  const int32_t count = static_cast<int32_t>(state.range(0));
  for (auto _ : state)
    UseBlock(count);
}
BENCHMARK(BM_StackAllocBlock)->Arg(16)->Arg(512);

namespace
{
class NoKeys : public KeyStateInterface
{
public:
  bool GetAsyncKeyState(int32_t) override { return false; }
};

class StillCursor : public CursorInterface
{
public:
  CPoint<int32_t> GetCursorPos() override { return {10, 10}; }
  CPoint<int32_t> ScreenToClient(void*, CPoint<int32_t> p) override { return p; }
  CPoint<int32_t> GetWindowSize(void*) override { return {800, 600}; }
  CursorHandle LoadCursorFromFile(const CString&) override { return nullptr; }
  CursorHandle LoadArrowCursor() override { return nullptr; }
  void SetCursor(CursorHandle) override {}
};
} // namespace

static void BM_InputDevicesUpdate(benchmark::State& state)
{
  NoKeys keys;
  StillCursor cursors;
  CWindowsKeyboard keyboard(&keys);
  CWindowsMouse mouse(nullptr, true, &cursors);
  mouse.SetLimits({800, 600});
  for (auto _ : state)
  {
    keyboard.HandleMessage(WM_KEYDOWN, 'A', 0);
    benchmark::DoNotOptimize(keyboard.Update());
    benchmark::DoNotOptimize(mouse.Update());
  }
}
BENCHMARK(BM_InputDevicesUpdate);
