// Audio: mixing one output buffer of SDL's size (1,024 stereo frames at 44,100 Hz, 23 ms of sound) with
// many voices playing; the audio thread holds the device's lock for this long.
#include "audio/mixersound.h"
#include "files/virtualfilesystem.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int32_t OUTPUT_RATE = 44100;
constexpr int32_t FRAMES = 1024;

// A data folder with one 16-bit stereo wave of 10 s at 22,050 Hz, removed at the end of the program.
struct SWorld
{
  std::filesystem::path root;
  SWorld() : root(std::filesystem::temp_directory_path() / ("bench_audio_" + std::to_string(getpid())))
  {
    std::filesystem::create_directories(root);
    const uint32_t frames = 220500;
    const uint32_t bytes = frames * 4;
    std::vector<uint8_t> wave;
    auto put = [&](uint32_t value, int count) {
      for (int i = 0; i < count; ++i)
        wave.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    wave.insert(wave.end(), {'R', 'I', 'F', 'F'});
    put(36 + bytes, 4);
    wave.insert(wave.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(22050, 4);
    put(22050 * 4, 4);
    put(4, 2);
    put(16, 2);
    wave.insert(wave.end(), {'d', 'a', 't', 'a'});
    put(bytes, 4);
    for (uint32_t i = 0; i < frames * 2; ++i)
      put((i * 37) & 0xFFFF, 2);
    std::ofstream(root / "voice.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
    VirtualFileSystem::Init(nullptr, nullptr);
    const CString folder(root.string());
    VirtualFileSystem::SetSearchPath(&folder, 1, nullptr, false, false);
  }
  ~SWorld()
  {
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(root);
  }
};

void BM_MixVoices(benchmark::State& state)
{
  static SWorld world;
  CMixerSound sound(OUTPUT_RATE);
  const int32_t voices = static_cast<int32_t>(state.range(0));
  // Slots of 64 voices each, every voice playing, panned and looping.
  for (int32_t slot = 0; slot * CMixerSound::VOICES < voices; ++slot)
  {
    sound.LoadSound(slot, "voice.wav", 1);
    sound.SetPan(slot, 1000 * slot - 3000);
    const int32_t inSlot = std::min(CMixerSound::VOICES, voices - slot * CMixerSound::VOICES);
    for (int32_t v = 0; v < inSlot; ++v)
      sound.PlayLoop(slot, 1);
  }
  std::vector<float> buffer(FRAMES * 2);
  for (auto _ : state)
  {
    std::fill(buffer.begin(), buffer.end(), 0.0f);
    sound.Mix(buffer.data(), FRAMES);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * FRAMES * voices);
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(16)->Arg(64)->Arg(256);
} // namespace
