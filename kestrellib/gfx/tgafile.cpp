// TGA files of true colour: a header of 18 bytes, an identification text, an optional colour map (skipped),
// then the pixels, plain or as run-length packets, in blue, green, red (and alpha) order. The descriptor byte
// tells where the first row and column lie.
#include "gfx/imagefile.h"
#include "gfx/imagefile_local.h"

namespace
{
constexpr size_t HEADER_SIZE = 18;
constexpr uint8_t TYPE_TRUE_COLOUR = 2;
constexpr uint8_t TYPE_TRUE_COLOUR_RLE = 10;
constexpr uint8_t DESCRIPTOR_RIGHT_TO_LEFT = 0x10;
constexpr uint8_t DESCRIPTOR_TOP_TO_BOTTOM = 0x20;
constexpr uint8_t DESCRIPTOR_INTERLEAVING = 0xC0;

// Where the file's pixels go: its rows and columns in the order the descriptor gives.
struct SLayout
{
  size_t width;
  size_t height;
  bool topDown;
  bool rightToLeft;

  // The texel, counted from the top left, of the file's pixel `index`.
  size_t TexelOf(size_t index) const
  {
    const size_t row = index / width, column = index % width;
    return (topDown ? row : height - 1 - row) * width + (rightToLeft ? width - 1 - column : column);
  }
};

// The pixels of the file, placed from the top left as 4-byte texels of the device's A8R8G8B8 layout in memory
// (blue, green, red, alpha); 24-bit pixels get alpha 255.
bool ReadPixels(const uint8_t* data, size_t size, size_t at, bool runLength, UINT bytesPerPixel,
                const SLayout& layout, std::vector<uint8_t>& texels, std::string& error)
{
  const size_t count = layout.width * layout.height;
  const auto put = [&](size_t index, const uint8_t* pixel)
  {
    uint8_t* texel = texels.data() + layout.TexelOf(index) * 4;
    texel[0] = pixel[0];
    texel[1] = pixel[1];
    texel[2] = pixel[2];
    texel[3] = bytesPerPixel == 4 ? pixel[3] : 255;
  };
  if (!runLength)
  {
    if (count * bytesPerPixel > size - at)
    {
      error = "the pixels are cut short: " + std::to_string(size - at) + " bytes of " +
              std::to_string(count * bytesPerPixel);
      return false;
    }
    texels.resize(count * 4);
    for (size_t i = 0; i < count; ++i)
      put(i, data + at + i * bytesPerPixel);
    return true;
  }
  // Packets of at most 128 pixels: a file too short to hold the fewest is not read further.
  if ((count + 127) / 128 * (1 + bytesPerPixel) > size - at)
  {
    error = "the run-length packets end after 0 of " + std::to_string(count) + " pixels";
    return false;
  }
  texels.resize(count * 4);
  size_t done = 0;
  while (done < count)
  {
    if (at >= size)
    {
      error = "the run-length packets end after " + std::to_string(done) + " of " + std::to_string(count) + " pixels";
      return false;
    }
    const uint8_t packet = data[at++];
    const size_t length = (packet & 0x7F) + 1u;
    const bool run = (packet & 0x80) != 0;
    if (length > count - done)
    {
      error = "a run-length packet runs past the image's end";
      return false;
    }
    const size_t bytes = (run ? 1 : length) * bytesPerPixel;
    if (bytes > size - at)
    {
      error = "the run-length packets end after " + std::to_string(done) + " of " + std::to_string(count) + " pixels";
      return false;
    }
    for (size_t i = 0; i < length; ++i)
      put(done + i, data + at + (run ? 0 : i * bytesPerPixel));
    done += length;
    at += bytes;
  }
  return true;
}
} // namespace

bool ReadTGA(const uint8_t* data, size_t size, SImageFile& image, std::string& error)
{
  if (data == nullptr || size < HEADER_SIZE)
  {
    error = "the TGA header is cut short: " + std::to_string(size) + " bytes of " + std::to_string(HEADER_SIZE);
    return false;
  }
  const uint8_t idLength = data[0], colourMapType = data[1], imageType = data[2];
  const uint16_t colourMapLength = ReadWord(data + 5);
  const uint8_t colourMapEntryBits = data[7];
  const uint16_t width = ReadWord(data + 12), height = ReadWord(data + 14);
  const uint8_t bits = data[16], descriptor = data[17];
  if (colourMapType > 1)
  {
    error = "no TGA file: colour map type " + std::to_string(colourMapType);
    return false;
  }
  if (imageType != TYPE_TRUE_COLOUR && imageType != TYPE_TRUE_COLOUR_RLE)
  {
    error = "unknown pixel format: TGA image type " + std::to_string(imageType) + ", not true colour";
    return false;
  }
  if (bits != 24 && bits != 32)
  {
    error = "unknown pixel format: " + std::to_string(bits) + " bits per pixel, not 24 or 32";
    return false;
  }
  if (width == 0 || height == 0 || width > MAX_TEXTURE_SIDE || height > MAX_TEXTURE_SIDE)
  {
    error = "the size " + std::to_string(width) + "x" + std::to_string(height) +
            " has a side that is not between 1 and " + std::to_string(MAX_TEXTURE_SIDE);
    return false;
  }
  if ((descriptor & DESCRIPTOR_INTERLEAVING) != 0)
  {
    error = "interleaved rows";
    return false;
  }
  const size_t skipped =
      HEADER_SIZE + idLength + (colourMapType == 1 ? colourMapLength * ((colourMapEntryBits + 7u) / 8) : 0);
  if (skipped > size)
  {
    error = "the identification or colour map is cut short";
    return false;
  }
  SImageFile read;
  read.format = bits == 32 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  read.width = width;
  read.height = height;
  const SLayout layout{width, height, (descriptor & DESCRIPTOR_TOP_TO_BOTTOM) != 0,
                       (descriptor & DESCRIPTOR_RIGHT_TO_LEFT) != 0};
  if (!ReadPixels(data, size, skipped, imageType == TYPE_TRUE_COLOUR_RLE, bits / 8u, layout,
                  read.surfaces.emplace_back(), error))
    return false;
  image = std::move(read);
  return true;
}
