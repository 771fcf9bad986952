// The RIFF WAVE reader of the sound device. Every length in the file is checked against the bytes that are
// really there, so a short or lying header is refused, never read past.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The "fmt " chunk (a WAVEFORMATEX; bitsPerSample is 0 in a 14-byte chunk).
struct SWaveFormat
{
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSecond = 0;
  uint32_t averageBytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  // The sub-format of an extensible format (tag 0xFFFE), else 0.
  uint16_t subFormat = 0;
};

struct SWaveFile
{
  SWaveFormat format;
  // The "data" chunk, inside the parsed bytes.
  const uint8_t* samples = nullptr;
  uint32_t sampleBytes = 0;
};

// Samples ready to mix: frames of one (mono) or two (left, right) floats in -1 to 1.
struct SSampleData
{
  int32_t channels = 0;
  int32_t rate = 0;
  std::vector<float> samples;

  int64_t GetFrameCount() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// Walks the chunks: "RIFF", the length, "WAVE", then chunks of a code, a size and the data (padded to an
// even length) up to the RIFF length. Takes the first "fmt " chunk (at least 14 bytes) and the first "data"
// chunk. False for anything else, or when a chunk claims more bytes than follow it.
bool ParseWave(const uint8_t* bytes, size_t count, SWaveFile& wave);

// Converts PCM (8, 16, 24 or 32 bits) or 32-bit float samples of one or two channels at 100 to 200,000 Hz;
// false for any other format, or for data that holds no whole frame.
bool DecodeWave(const SWaveFile& wave, SSampleData& data);
