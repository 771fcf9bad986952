/*
 * Turns a WAVE file held in memory into float samples in two steps. ParseWave walks the chunks and
 * notes the format and where the sample bytes lie; DecodeWave then checks that format and converts
 * sample by sample. The first step copies no sample data, so the file's bytes must stay alive
 * until DecodeWave has returned.
 */
#include "audio/wavereader.h"

#include <cstring>

namespace
{
constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr uint32_t MIN_RATE = 100;
constexpr uint32_t MAX_RATE = 200000;

// Assembled byte by byte, so neither the host's byte order nor the alignment of p matters.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Read32(const uint8_t* p)
{
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

bool IsCode(const uint8_t* p, const char* code) { return std::memcmp(p, code, 4) == 0; }

void ReadFormat(const uint8_t* p, uint32_t size, SWaveFormat& format)
{
  format.formatTag = Read16(p);
  format.channels = Read16(p + 2);
  format.samplesPerSecond = Read32(p + 4);
  format.averageBytesPerSecond = Read32(p + 8);
  format.blockAlign = Read16(p + 12);
  // The caller guarantees 14 bytes only; the bit depth lies just behind them, so a shorter chunk
  // yields 0 and DecodeWave derives the depth.
  format.bitsPerSample = size >= 16 ? Read16(p + 14) : 0;
  // WAVEFORMATEXTENSIBLE: cbSize at 16, the sub-format GUID at 24 starts with the format code.
  format.subFormat = (format.formatTag == FORMAT_EXTENSIBLE && size >= 40) ? Read16(p + 24) : 0;
}

float SampleAt(const uint8_t* p, uint16_t bits, bool isFloat)
{
  if (isFloat)
  {
    const uint32_t raw = Read32(p);
    float value;
    std::memcpy(&value, &raw, sizeof value);
    // Written negated so that NaN enters the branch too: NaN becomes silence, anything below -1
    // becomes -1.
    if (!(value >= -1.0f))
      return value != value ? 0.0f : -1.0f;
    return value > 1.0f ? 1.0f : value;
  }
  switch (bits)
  {
  case 8:
    // 8-bit samples are unsigned with silence at 128: 0 gives -1, 255 about 0.992.
    return (static_cast<int32_t>(p[0]) - 128) / 128.0f;
  case 16:
    return static_cast<int16_t>(Read16(p)) / 32768.0f;
  case 24:
  {
    // The three bytes fill the top of the word so that the shift back down extends the sign: bytes
    // 00 00 80 become -8388608, which scales to -1.
    const int32_t v = static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                                           (static_cast<uint32_t>(p[2]) << 24)) >>
                      8;
    return v / 8388608.0f;
  }
  default:
    return static_cast<float>(static_cast<int32_t>(Read32(p)) / 2147483648.0);
  }
}
} // namespace

bool ParseWave(const uint8_t* bytes, size_t count, SWaveFile& wave)
{
  wave = SWaveFile();
  if (bytes == nullptr || count < 12 || !IsCode(bytes, "RIFF") || !IsCode(bytes + 8, "WAVE"))
    return false;
  // The chunks end with the RIFF length, or earlier when the file is shorter than it says.
  const uint64_t riffEnd = 8 + static_cast<uint64_t>(Read32(bytes + 4));
  const uint64_t end = riffEnd < count ? riffEnd : count;
  bool haveFormat = false;
  bool haveData = false;
  uint64_t position = 12;
  // Stops once both chunks are found, in either order; a file lacking one runs into the end check
  // and fails.
  while (!(haveFormat && haveData))
  {
    if (position + 8 > end)
      return false;
    const uint8_t* chunk = bytes + position;
    const uint32_t size = Read32(chunk + 4);
    const uint64_t dataStart = position + 8;
    // Compared with the bytes left, which cannot be negative after the check above.
    if (size > end - dataStart)
      return false;
    if (!haveFormat && IsCode(chunk, "fmt "))
    {
      if (size < 14)
        return false;
      ReadFormat(chunk + 8, size, wave.format);
      haveFormat = true;
    }
    else if (!haveData && IsCode(chunk, "data"))
    {
      wave.samples = chunk + 8;
      wave.sampleBytes = size;
      haveData = true;
    }
    // An odd chunk is followed by a pad byte that its size leaves out: size 5 advances by 6.
    position = dataStart + size + (size & 1u);
  }
  return true;
}

bool DecodeWave(const SWaveFile& wave, SSampleData& data)
{
  data = SSampleData();
  const SWaveFormat& format = wave.format;
  const uint16_t tag = format.formatTag == FORMAT_EXTENSIBLE ? format.subFormat : format.formatTag;
  // Has to come before the division by channels below.
  if (format.channels < 1 || format.channels > 2)
    return false;
  if (format.samplesPerSecond < MIN_RATE || format.samplesPerSecond > MAX_RATE)
    return false;
  uint16_t bits = format.bitsPerSample;
  // With a blockAlign of 4 and two channels this gives 16 bits.
  if (bits == 0 && tag == FORMAT_PCM)
    bits = static_cast<uint16_t>(format.blockAlign * 8 / format.channels);
  bool isFloat = false;
  if (tag == FORMAT_FLOAT)
  {
    if (bits != 32)
      return false;
    isFloat = true;
  }
  else if (tag != FORMAT_PCM || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
  {
    return false;
  }
  const uint32_t bytesPerSample = bits / 8u;
  // Ties the frame size to the stride of the loop below and rules out a zero divisor for the frame
  // count.
  if (format.blockAlign != bytesPerSample * format.channels)
    return false;
  // Rounds down, so a trailing partial frame is dropped: 10 bytes at 4 per frame make 2 frames.
  const uint32_t frames = wave.sampleBytes / format.blockAlign;
  if (frames == 0 || wave.samples == nullptr)
    return false;

  data.channels = format.channels;
  data.rate = static_cast<int32_t>(format.samplesPerSecond);
  data.samples.resize(static_cast<size_t>(frames) * format.channels);
  const uint8_t* p = wave.samples;
  for (float& sample : data.samples)
  {
    sample = SampleAt(p, bits, isFloat);
    p += bytesPerSample;
  }
  return true;
}
