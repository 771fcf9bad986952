// Golden images: pixels a test draws, compared with a checked-in PNG under tests/fixtures/. A channel may
// differ by 2 and at most 0.5 % of the pixels may differ more (renderers round differently). On a failure
// the picture drawn and a difference picture are written to golden/<name> and golden/<name>.diff.png in
// the working folder, and the failure names the command that accepts the picture as the new golden file.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

// Pixels as the device reads them: A8R8G8B8 values, rows from the top.
struct SImage
{
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Writes the image as an RGBA PNG; false when the file cannot be written.
inline bool WritePng(const std::filesystem::path& path, const SImage& image)
{
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  png.format = PNG_FORMAT_BGRA;
  return png_image_write_to_file(&png, path.string().c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

// Reads an RGBA PNG into A8R8G8B8 pixels; false when it cannot be read.
inline bool ReadPng(const std::filesystem::path& path, SImage& image)
{
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.string().c_str()) == 0)
    return false;
  png.format = PNG_FORMAT_BGRA;
  image.width = png.width;
  image.height = png.height;
  image.pixels.assign(static_cast<size_t>(png.width) * png.height, 0);
  if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0)
  {
    png_image_free(&png);
    return false;
  }
  return true;
}

// The number of pixels of `a` whose channels differ from `b` by more than the tolerance; a red difference
// picture marks them.
inline size_t CountDifferentPixels(const SImage& a, const SImage& b, int tolerance, SImage& difference)
{
  difference = SImage{a.width, a.height, std::vector<uint32_t>(a.pixels.size(), 0xFF000000u)};
  size_t different = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
  {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
      const int delta = static_cast<int>((a.pixels[i] >> shift) & 0xFF) - static_cast<int>((b.pixels[i] >> shift) & 0xFF);
      most = std::max(most, delta < 0 ? -delta : delta);
    }
    if (most > tolerance)
    {
      ++different;
      difference.pixels[i] = 0xFFFF0000u;
    }
    else if (most > 0)
      difference.pixels[i] = 0xFF404040u;
  }
  return different;
}

// Empty when the image matches the golden file; else what differs, with the difference picture when the sizes agree.
inline std::string CompareWithGoldenImage(const std::filesystem::path& golden, const SImage& image, SImage& difference)
{
  SImage expected;
  if (!ReadPng(golden, expected))
    return "The golden image " + golden.string() + " cannot be read.";
  if (expected.width != image.width || expected.height != image.height)
    return "The golden image is " + std::to_string(expected.width) + "x" + std::to_string(expected.height) +
           ", the picture drawn " + std::to_string(image.width) + "x" + std::to_string(image.height) + ".";
  const size_t different = CountDifferentPixels(image, expected, 2, difference);
  if (different * 200 <= image.pixels.size())
    return std::string();
  return std::to_string(different) + " of " + std::to_string(image.pixels.size()) +
         " pixels differ from the golden image " + golden.string() + " by more than 2.";
}

// name: the path below tests/fixtures/, such as "gfx/images/quad.png".
inline bool MatchesGoldenImage(const std::string& name, const SImage& image)
{
  SImage difference;
  return CompareWithGoldenImage(std::filesystem::path(KESTREL_FIXTURES_DIR) / name, image, difference).empty();
}

inline void ExpectGoldenImage(const std::string& name, const SImage& image)
{
  const std::filesystem::path golden = std::filesystem::path(KESTREL_FIXTURES_DIR) / name;
  SImage difference;
  const std::string problem = CompareWithGoldenImage(golden, image, difference);
  const std::filesystem::path made = std::filesystem::absolute(std::filesystem::path("golden") / name);
  const auto keep = [&]
  {
    std::filesystem::create_directories(made.parent_path());
    WritePng(made, image);
    if (!difference.pixels.empty())
      WritePng(made.string() + ".diff.png", difference);
  };
  if (problem.empty())
  {
    // A picture inside the allowance may still have drifted from its golden: keep it for a look, and say so.
    const bool drifted = std::any_of(difference.pixels.begin(), difference.pixels.end(),
                                     [](uint32_t pixel) { return pixel == 0xFFFF0000u; });
    if (drifted)
    {
      keep();
      std::cerr << "The picture drawn drifted from the golden image " << golden.string()
                << " inside the allowance; it is in " << made.string() << '\n';
    }
    return;
  }
  keep();
  ADD_FAILURE() << problem << "\nThe picture drawn is in " << made.string()
                << "; if the change is meant, accept it with\n    cp " << made.string() << ' ' << golden.string();
}
