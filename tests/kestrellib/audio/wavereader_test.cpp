/*
 * Checks that wave files held in memory are split into format and sample data, then turned into
 * float samples from -1 to 1. ParseWave finds the chunks and fills an SWaveFile, which DecodeWave
 * turns into an SSampleData. The wavebytes helpers build the input, so a test can set a single
 * header field or size wrong and leave the rest valid. The malformed cases run through both steps
 * and must leave no samples behind.
 */
#include "audio/wavereader.h"

#include "kestrellib/audio/wavebytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wavebytes;

namespace
{
bool Parse(const std::vector<uint8_t>& bytes, SWaveFile& wave) { return ParseWave(bytes.data(), bytes.size(), wave); }

// DecodeWave runs only after a successful parse. False can come from either step, so the refusal
// tests do not tell which one said no.
bool Decode(const std::vector<uint8_t>& bytes, SSampleData& data)
{
  SWaveFile wave;
  return Parse(bytes, wave) && DecodeWave(wave, data);
}
} // namespace

TEST(WaveReaderTest, ReadsFormatAndDataSkippingOtherChunks)
{
  SFormat format;
  format.channels = 2;
  format.rate = 22050;
  format.bits = 16;
  // Two channels of two bytes each make a four-byte frame.
  format.blockAlign = 4;
  std::vector<uint8_t> chunks;
  // An odd-sized chunk first: its pad byte must be skipped.
  PutChunk(chunks, "LIST", {1, 2, 3});
  PutChunk(chunks, "fmt ", FormatChunkData(format));
  // Little-endian 16-bit values, left and right in turn: -32768, 32767, 0 and 16384. Dividing by
  // 32768 gives the samples expected below, and 8 bytes at 4 a frame make 2 frames.
  PutChunk(chunks, "data", {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x40});
  // A second format chunk, 8-bit mono at 8000, must not replace the first one.
  PutChunk(chunks, "fmt ", FormatChunkData(SFormat()));
  const std::vector<uint8_t> bytes = Riff(chunks);

  SWaveFile wave;
  ASSERT_TRUE(Parse(bytes, wave));
  EXPECT_EQ(wave.format.formatTag, 1);
  EXPECT_EQ(wave.format.channels, 2);
  EXPECT_EQ(wave.format.samplesPerSecond, 22050u);
  EXPECT_EQ(wave.format.bitsPerSample, 16);
  EXPECT_EQ(wave.sampleBytes, 8u);

  SSampleData data;
  ASSERT_TRUE(DecodeWave(wave, data));
  EXPECT_EQ(data.channels, 2);
  EXPECT_EQ(data.rate, 22050);
  ASSERT_EQ(data.GetFrameCount(), 2);
  EXPECT_FLOAT_EQ(data.samples[0], -1.0f);
  EXPECT_FLOAT_EQ(data.samples[1], 32767.0f / 32768.0f);
  EXPECT_FLOAT_EQ(data.samples[2], 0.0f);
  EXPECT_FLOAT_EQ(data.samples[3], 0.5f);
}

TEST(WaveReaderTest, DataBeforeFormatAndShortFormatChunk)
{
  // A 14-byte format chunk has no bit count: PCM takes it from the block size.
  SFormat format;
  std::vector<uint8_t> chunks;
  // Three bytes make an odd chunk, so a pad byte stands before the format chunk. The samples
  // cannot be understood until that later chunk is read. 8-bit samples are unsigned around 128:
  // 255 becomes (255 - 128) / 128.
  PutChunk(chunks, "data", {0, 128, 255});
  PutChunk(chunks, "fmt ", FormatChunkData(format, 14));
  SSampleData data;
  ASSERT_TRUE(Decode(Riff(chunks), data));
  ASSERT_EQ(data.GetFrameCount(), 3);
  EXPECT_FLOAT_EQ(data.samples[0], -1.0f);
  EXPECT_FLOAT_EQ(data.samples[1], 0.0f);
  EXPECT_FLOAT_EQ(data.samples[2], 127.0f / 128.0f);
}

TEST(WaveReaderTest, DecodesEachSampleFormat)
{
  struct SCase
  {
    const char* name;
    uint16_t tag;
    uint16_t bits;
    std::vector<uint8_t> sample;
    float expected;
  };
  // Bytes are little-endian. 192 is (192 - 128) / 128 = 0.5, 0xC000 is -16384 / 32768 = -0.5, and
  // 0x400000 is 4194304 / 8388608 = 0.5. The last float is 2.0, which must be held at 1.
  const std::vector<SCase> cases = {
      {"8-bit", 1, 8, {192}, 0.5f},
      {"16-bit", 1, 16, {0x00, 0xC0}, -0.5f},
      {"24-bit", 1, 24, {0x00, 0x00, 0x40}, 0.5f},
      {"32-bit", 1, 32, {0x00, 0x00, 0x00, 0xC0}, -0.5f},
      {"float", 3, 32, {0x00, 0x00, 0x00, 0x3F}, 0.5f},
      {"float beyond 1 is held", 3, 32, {0x00, 0x00, 0x00, 0x40}, 1.0f},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    SFormat format;
    format.tag = c.tag;
    format.bits = c.bits;
    // With one channel the block is a single sample; a size that disagrees with the bit count
    // would be refused.
    format.blockAlign = static_cast<uint16_t>(c.bits / 8);
    SSampleData data;
    ASSERT_TRUE(Decode(Wave(format, c.sample), data));
    ASSERT_EQ(data.samples.size(), 1u);
    EXPECT_FLOAT_EQ(data.samples[0], c.expected);
  }
}

TEST(WaveReaderTest, ExtensibleFormatUsesItsSubFormat)
{
  SFormat format;
  format.tag = 0xFFFE;
  format.bits = 16;
  format.blockAlign = 2;
  std::vector<uint8_t> fmt = FormatChunkData(format, 40);
  // In the 40-byte layout the sub-format begins at byte 24, and its first two bytes hold the
  // ordinary format tag. The other bytes stay 0 here, and the file must still be accepted.
  fmt[24] = 1; // sub-format PCM
  std::vector<uint8_t> chunks;
  PutChunk(chunks, "fmt ", fmt);
  PutChunk(chunks, "data", {0x00, 0x40});
  SSampleData data;
  ASSERT_TRUE(Decode(Riff(chunks), data));
  EXPECT_FLOAT_EQ(data.samples[0], 0.5f);

  // Without the sub-format (a short extensible chunk) the format is unknown.
  std::vector<uint8_t> shortChunks;
  // 18 bytes end before the sub-format at byte 24, so there is no tag to use.
  PutChunk(shortChunks, "fmt ", FormatChunkData(format, 18));
  PutChunk(shortChunks, "data", {0x00, 0x40});
  EXPECT_FALSE(Decode(Riff(shortChunks), data));
}

TEST(WaveReaderTest, RefusesMalformedFiles)
{
  // Valid file that several cases copy and then damage in one place.
  const std::vector<uint8_t> good = ConstantWave(8000, 4, 128);
  auto withFormat = [](std::vector<uint8_t> fmt, std::vector<uint8_t> samples) {
    std::vector<uint8_t> chunks;
    PutChunk(chunks, "fmt ", fmt);
    PutChunk(chunks, "data", samples);
    return Riff(chunks);
  };
  struct SCase
  {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<SCase> cases;
  cases.push_back({"empty", {}});
  // One byte less than the 12 of RIFF, length and WAVE.
  cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 11)});
  {
    std::vector<uint8_t> b = good;
    b[0] = 'X';
    cases.push_back({"not RIFF", b});
  }
  {
    std::vector<uint8_t> b = good;
    b[8] = 'X';
    cases.push_back({"not WAVE", b});
  }
  cases.push_back({"no chunks", Riff({})});
  {
    std::vector<uint8_t> c;
    PutChunk(c, "fmt ", FormatChunkData(SFormat()));
    cases.push_back({"no data chunk", Riff(c)});
  }
  {
    std::vector<uint8_t> c;
    PutChunk(c, "data", {1, 2, 3, 4});
    cases.push_back({"no format chunk", Riff(c)});
  }
  // Twelve bytes end just before the block size, which even the 14-byte form still has.
  cases.push_back({"format chunk of 12 bytes", withFormat(FormatChunkData(SFormat(), 12), {128})});
  {
    std::vector<uint8_t> c;
    PutChunk(c, "fmt ", FormatChunkData(SFormat()));
    // Added to a 32-bit position, this size would wrap round to a small number and could pass a
    // bounds check.
    PutChunk(c, "data", {1, 2, 3, 4}, 0xFFFFFFFF);
    cases.push_back({"huge data size", Riff(c)});
  }
  {
    std::vector<uint8_t> c;
    PutChunk(c, "fmt ", FormatChunkData(SFormat()), 0x7FFFFFF0);
    PutChunk(c, "data", {1, 2, 3, 4});
    cases.push_back({"huge format size", Riff(c)});
  }
  {
    std::vector<uint8_t> b = good;
    // The sizes in the headers still claim the four samples, but two bytes are gone.
    b.resize(b.size() - 2);
    cases.push_back({"data cut short", b});
  }
  {
    std::vector<uint8_t> c;
    PutChunk(c, "fmt ", FormatChunkData(SFormat()));
    // Three bytes of a chunk header that needs eight.
    c.insert(c.end(), {'d', 'a', 't'});
    cases.push_back({"chunk header cut short", Riff(c)});
  }
  {
    std::vector<uint8_t> c;
    PutChunk(c, "fmt ", FormatChunkData(SFormat()));
    // The data is all there, but the length given to Riff covers WAVE (4) and the format chunk (8
    // + 16) and no more.
    PutChunk(c, "data", {1, 2, 3, 4});
    // The RIFF length ends the chunks before the data chunk.
    cases.push_back({"RIFF length too short", Riff(c, 4 + 24)});
  }
  // Returns the default format with one change applied, so each case names just the fields it
  // alters.
  auto format = [](auto change) {
    SFormat f;
    change(f);
    return f;
  };
  cases.push_back({"no channels", withFormat(FormatChunkData(format([](SFormat& f) { f.channels = 0; })), {128})});
  cases.push_back({"three channels", withFormat(FormatChunkData(format([](SFormat& f) {
                                                  f.channels = 3;
                                                  // Matches three 8-bit samples, so that the channel
                                                  // count alone is the reason to refuse.
                                                  f.blockAlign = 3;
                                                })),
                                                {128, 128, 128})});
  cases.push_back({"12 bits", withFormat(FormatChunkData(format([](SFormat& f) { f.bits = 12; })), {128})});
  cases.push_back({"rate below 100", withFormat(FormatChunkData(format([](SFormat& f) { f.rate = 50; })), {128})});
  cases.push_back(
      {"rate above 200000", withFormat(FormatChunkData(format([](SFormat& f) { f.rate = 300000; })), {128})});
  cases.push_back(
      {"block size mismatch", withFormat(FormatChunkData(format([](SFormat& f) { f.blockAlign = 2; })), {128, 128})});
  cases.push_back({"compressed format", withFormat(FormatChunkData(format([](SFormat& f) { f.tag = 2; })), {128})});
  cases.push_back({"16-bit float", withFormat(FormatChunkData(format([](SFormat& f) {
                                                f.tag = 3;
                                                f.bits = 16;
                                                f.blockAlign = 2;
                                              })),
                                              {0, 0})});
  // One data byte cannot fill a two-byte frame. PutChunk adds a pad byte after it, which must not
  // be taken for the other half.
  cases.push_back({"no whole frame", withFormat(FormatChunkData(format([](SFormat& f) {
                                                  f.bits = 16;
                                                  f.blockAlign = 2;
                                                })),
                                                {1})});

  // Shows that the undamaged file decodes, so the copies are refused for their damage.
  SSampleData ok;
  ASSERT_TRUE(Decode(good, ok));
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    SSampleData data;
    EXPECT_FALSE(Decode(c.bytes, data));
    EXPECT_TRUE(data.samples.empty());
  }
}

// The length is not zero, so the pointer itself has to be checked.
TEST(WaveReaderTest, NullInputIsRefused)
{
  SWaveFile wave;
  EXPECT_FALSE(ParseWave(nullptr, 100, wave));
}
