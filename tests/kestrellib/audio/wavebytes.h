// Builds wave files byte by byte for the audio tests, with every header field open to change, so that
// malformed files are as easy to make as good ones.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wavebytes
{
inline void Put16(std::vector<uint8_t>& out, uint32_t value)
{
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t value)
{
  Put16(out, value & 0xFFFFu);
  Put16(out, value >> 16);
}

inline void PutCode(std::vector<uint8_t>& out, const char* code) { out.insert(out.end(), code, code + 4); }

// A chunk: code, size (the real size unless given) and data, padded to an even length.
inline void PutChunk(std::vector<uint8_t>& out, const char* code, const std::vector<uint8_t>& data,
                     int64_t claimedSize = -1)
{
  PutCode(out, code);
  Put32(out, claimedSize >= 0 ? static_cast<uint32_t>(claimedSize) : static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() & 1u)
    out.push_back(0);
}

struct SFormat
{
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t blockAlign = 1;
  uint16_t bits = 8;
};

inline std::vector<uint8_t> FormatChunkData(const SFormat& f, size_t size = 16)
{
  std::vector<uint8_t> out;
  Put16(out, f.tag);
  Put16(out, f.channels);
  Put32(out, f.rate);
  Put32(out, f.rate * f.blockAlign);
  Put16(out, f.blockAlign);
  Put16(out, f.bits);
  out.resize(size, 0);
  return out;
}

// RIFF + length + WAVE around the chunks; the length is the real one unless given.
inline std::vector<uint8_t> Riff(const std::vector<uint8_t>& chunks, int64_t claimedLength = -1)
{
  std::vector<uint8_t> out;
  PutCode(out, "RIFF");
  Put32(out, claimedLength >= 0 ? static_cast<uint32_t>(claimedLength) : static_cast<uint32_t>(4 + chunks.size()));
  PutCode(out, "WAVE");
  out.insert(out.end(), chunks.begin(), chunks.end());
  return out;
}

// A plain PCM wave of the samples.
inline std::vector<uint8_t> Wave(const SFormat& format, const std::vector<uint8_t>& samples)
{
  std::vector<uint8_t> chunks;
  PutChunk(chunks, "fmt ", FormatChunkData(format));
  PutChunk(chunks, "data", samples);
  return Riff(chunks);
}

// 8-bit mono at the rate, every sample the same byte.
inline std::vector<uint8_t> ConstantWave(uint32_t rate, uint32_t frames, uint8_t value)
{
  SFormat format;
  format.rate = rate;
  return Wave(format, std::vector<uint8_t>(frames, value));
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
} // namespace wavebytes
