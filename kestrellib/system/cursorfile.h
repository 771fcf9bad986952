// Decoding of cursor files: static cursors and icons (".cur", ".ico") and animated cursors (".ani"). The
// platform turns the frames into its own cursors. Every size and offset is checked against the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SCursorImage
{
  int32_t width = 0;
  int32_t height = 0;
  int32_t hotspotX = 0;
  int32_t hotspotY = 0;
  // Rows from the top, one 0xAARRGGBB word per pixel, alpha not premultiplied.
  std::vector<uint32_t> pixels;
};

struct SCursorStep
{
  int32_t frame = 0;
  // Display time in 1/60 s.
  int32_t jiffies = 0;
};

struct SCursorFile
{
  std::vector<SCursorImage> frames;
  // Empty for a static cursor.
  std::vector<SCursorStep> steps;

  bool IsAnimated() const { return !steps.empty(); }
};

constexpr int32_t CURSOR_MAX_EDGE = 256;
constexpr int32_t CURSOR_MAX_FRAMES = 256;
constexpr int32_t CURSOR_MAX_STEPS = 4096;
constexpr size_t CURSOR_MAX_FILE_BYTES = 4 * 1024 * 1024;

// Tells the kind by its content, not its name. False for anything it cannot read whole; out is then empty.
bool DecodeCursorFile(const uint8_t* data, size_t size, SCursorFile& out);
