// DDS files: the magic "DDS ", a header of 124 bytes, then the levels of each face (a cube map's six faces
// one after the other), largest level first; a volume's level holds its slices one after the other.
#include "gfx/imagefile.h"
#include "gfx/imagefile_local.h"
#include "gfx/pixelformat.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t MAGIC_SIZE = 4;
// Counted from after the magic, so 4 + 124 puts the first pixel byte at AT_DATA, 128.
constexpr uint32_t HEADER_SIZE = 124;
constexpr uint32_t PIXEL_FORMAT_SIZE = 32;

// Header flags.
constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDSD_PITCH = 0x8;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDSD_DEPTH = 0x800000;
// Pixel format flags.
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
// Capability words.
constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;
constexpr uint32_t DDSCAPS_MIPMAP = 0x400000;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
// One bit for each of the six faces, 0x400 to 0x8000.
constexpr uint32_t DDSCAPS2_CUBEMAP_ALLFACES = 0xFC00;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;

// Offsets of the header's fields from the file's start.
enum : size_t
{
  // Each offset includes the 4 magic bytes, so it is 4 more than the field's place in the header
  // structure. The 32-byte pixel format runs from 76 to 107, right up to AT_CAPS.
  AT_SIZE = 4,
  AT_FLAGS = 8,
  AT_HEIGHT = 12,
  AT_WIDTH = 16,
  AT_DEPTH = 24,
  AT_PITCH = 20,
  AT_MIPMAPCOUNT = 28,
  AT_PF_SIZE = 76,
  AT_PF_FLAGS = 80,
  AT_PF_FOURCC = 84,
  AT_PF_BITCOUNT = 88,
  AT_PF_RMASK = 92,
  AT_PF_GMASK = 96,
  AT_PF_BMASK = 100,
  AT_PF_AMASK = 104,
  AT_CAPS = 108,
  AT_CAPS2 = 112,
  AT_DATA = 128,
};

// Spells the code low byte first, so 0x31545844 becomes DXT1. Bytes that are not printable ASCII
// turn into question marks, which keeps control characters out of the error text.
std::string FourCCText(uint32_t fourCC)
{
  std::string text;
  for (int shift = 0; shift < 32; shift += 8)
  {
    const char c = static_cast<char>((fourCC >> shift) & 0xFF);
    text += c >= 0x20 && c < 0x7F ? c : '?';
  }
  return text;
}

// Gives eight digits whatever the value, the highest first: 0xFF00 becomes 0x0000FF00.
std::string Hex(uint32_t value)
{
  static const char digits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 28; shift >= 0; shift -= 4)
    text += digits[(value >> shift) & 15];
  return text;
}

// The mask branch tells success from format itself, so the caller must pass it in as
// D3DFMT_UNKNOWN; any other value would count as a match.
bool ReadFormat(const uint8_t* data, D3DFORMAT& format, std::string& error)
{
  const uint32_t flags = ReadDword(data + AT_PF_FLAGS);
  if ((flags & DDPF_FOURCC) != 0)
  {
    const uint32_t fourCC = ReadDword(data + AT_PF_FOURCC);
    if (fourCC == D3DFMT_DXT1 || fourCC == D3DFMT_DXT3 || fourCC == D3DFMT_DXT5)
    {
      // The D3DFMT_DXT values are the FourCC codes themselves, so a cast is enough.
      format = static_cast<D3DFORMAT>(fourCC);
      return true;
    }
    error = "unknown pixel format: FourCC \"" + FourCCText(fourCC) + "\"";
    return false;
  }
  const uint32_t bits = ReadDword(data + AT_PF_BITCOUNT);
  const uint32_t r = ReadDword(data + AT_PF_RMASK), g = ReadDword(data + AT_PF_GMASK),
                 b = ReadDword(data + AT_PF_BMASK);
  // Without the alpha flag the stored mask is ignored and counts as 0, which can select X8R8G8B8
  // but neither of the layouts with alpha.
  const uint32_t a = (flags & DDPF_ALPHAPIXELS) != 0 ? ReadDword(data + AT_PF_AMASK) : 0;
  // All three accepted layouts keep green in bits 8 to 15, so it is tested once; red and blue then
  // decide the order.
  if ((flags & DDPF_RGB) != 0 && bits == 32 && g == 0x0000FF00)
  {
    if (r == 0x00FF0000 && b == 0x000000FF && a == 0xFF000000)
      format = D3DFMT_A8R8G8B8;
    else if (r == 0x00FF0000 && b == 0x000000FF && a == 0)
      format = D3DFMT_X8R8G8B8;
    else if (r == 0x000000FF && b == 0x00FF0000 && a == 0xFF000000)
      format = D3DFMT_A8B8G8R8;
    if (format != D3DFMT_UNKNOWN)
      return true;
  }
  error = "unknown pixel format: " + std::to_string(bits) + " bits, flags " + Hex(flags) + ", masks " + Hex(r) + " " +
          Hex(g) + " " + Hex(b) + " " + Hex(a);
  return false;
}

bool CheckSide(const char* name, uint32_t side, std::string& error)
{
  // Zero fails as well, so the size arithmetic in ReadDDS works on sides within a known range.
  if (side >= 1 && side <= MAX_TEXTURE_SIDE)
    return true;
  error = std::string("the ") + name + " " + std::to_string(side) + " is not between 1 and " +
          std::to_string(MAX_TEXTURE_SIDE);
  return false;
}
} // namespace

bool IsDDSFile(const uint8_t* data, size_t size)
{
  return data != nullptr && size >= MAGIC_SIZE && std::memcmp(data, "DDS ", MAGIC_SIZE) == 0;
}

// Parses into a local image and moves it out at the end, so image is unchanged on failure. error
// is written on failure and not cleared on success, so go by the result.
bool ReadDDS(const uint8_t* data, size_t size, SImageFile& image, std::string& error)
{
  if (!IsDDSFile(data, size))
  {
    error = "no DDS file: it does not begin with \"DDS \"";
    return false;
  }
  // Has to pass before any header field is read, as the reads that follow do not check the buffer.
  if (size < AT_DATA)
  {
    error = "the DDS header is cut short: " + std::to_string(size) + " bytes of " + std::to_string(AT_DATA);
    return false;
  }
  if (ReadDword(data + AT_SIZE) != HEADER_SIZE || ReadDword(data + AT_PF_SIZE) != PIXEL_FORMAT_SIZE)
  {
    error = "a damaged DDS header: its sizes are not 124 and 32 bytes";
    return false;
  }
  SImageFile read;
  if (!ReadFormat(data, read.format, error))
    return false;
  const uint32_t flags = ReadDword(data + AT_FLAGS), caps2 = ReadDword(data + AT_CAPS2);
  read.width = ReadDword(data + AT_WIDTH);
  read.height = ReadDword(data + AT_HEIGHT);
  if (!CheckSide("width", read.width, error) || !CheckSide("height", read.height, error))
    return false;
  const bool cube = (caps2 & DDSCAPS2_CUBEMAP) != 0, volume = (caps2 & DDSCAPS2_VOLUME) != 0;
  if (cube && volume)
  {
    error = "a DDS header that claims both a cube map and a volume";
    return false;
  }
  if (cube)
  {
    if ((caps2 & DDSCAPS2_CUBEMAP_ALLFACES) != DDSCAPS2_CUBEMAP_ALLFACES)
    {
      error = "a cube map without all six faces";
      return false;
    }
    if (read.width != read.height)
    {
      error = "a cube map whose faces are not square";
      return false;
    }
    read.type = D3DRTYPE_CUBETEXTURE;
  }
  if (volume)
  {
    // A volume without the depth flag gets 0, which CheckSide then refuses.
    read.depth = (flags & DDSD_DEPTH) != 0 ? ReadDword(data + AT_DEPTH) : 0;
    if (!CheckSide("depth", read.depth, error))
      return false;
    read.type = D3DRTYPE_VOLUMETEXTURE;
  }
  const uint32_t mipMapCount = ReadDword(data + AT_MIPMAPCOUNT);
  // A missing flag and a stored 0 both mean the top level alone; WriteDDS relies on this for
  // single-level images.
  read.levels = (flags & DDSD_MIPMAPCOUNT) != 0 && mipMapCount > 0 ? mipMapCount : 1;
  // Depth shares the first argument with width, so a volume deeper than it is wide may have the
  // levels its depth allows.
  const UINT fullChain = FullLevelCount(std::max(read.width, read.depth), read.height);
  if (read.levels > fullChain)
  {
    error = std::to_string(read.levels) + " mip levels, more than the " + std::to_string(fullChain) +
            " of the image's sides";
    return false;
  }

  size_t at = AT_DATA;
  // Faces are the outer loop because the file keeps one face's levels together; a surface's index
  // is therefore face × levels + level.
  for (UINT face = 0; face < read.GetFaceCount(); ++face)
    for (UINT level = 0; level < read.levels; ++level)
    {
      // Sizes come from the format and the sides, not from the header's pitch field. The first
      // factor is widened so that the whole product is taken in 64 bits.
      const uint64_t bytes = static_cast<uint64_t>(LevelPitch(read.format, LevelSide(read.width, level))) *
                             LevelRows(read.format, LevelSide(read.height, level)) * LevelSide(read.depth, level);
      // at never exceeds size, so the difference cannot wrap, whereas adding bytes to at could
      // overflow. Bytes after the last level are ignored.
      if (bytes > size - at)
      {
        error = "level " + std::to_string(level) + (cube ? " of face " + std::to_string(face) : std::string()) +
                " does not fit the file: it needs " + std::to_string(bytes) + " bytes, " + std::to_string(size - at) +
                " are left";
        return false;
      }
      read.surfaces.emplace_back(data + at, data + at + bytes);
      at += static_cast<size_t>(bytes);
    }
  image = std::move(read);
  return true;
}

// Takes 2D textures in A8R8G8B8 or X8R8G8B8; compressed images, cube maps and volumes, which
// ReadDDS accepts, give false. out is replaced only on success.
bool WriteDDS(const SImageFile& image, std::vector<uint8_t>& out)
{
  const bool alpha = image.format == D3DFMT_A8R8G8B8;
  if (image.type != D3DRTYPE_TEXTURE || (!alpha && image.format != D3DFMT_X8R8G8B8) || image.levels < 1 ||
      image.surfaces.size() != image.levels || image.width < 1 || image.height < 1 ||
      image.levels > FullLevelCount(image.width, image.height))
    return false;
  // Each level must have exactly the bytes its sides call for: the file stores no size per level,
  // so one wrong length would shift every later level for a reader.
  for (UINT level = 0; level < image.levels; ++level)
    if (image.surfaces[level].size() != static_cast<size_t>(LevelPitch(image.format, LevelSide(image.width, level))) *
                                            LevelSide(image.height, level))
      return false;
  // Zero-filled, so fields not put below, such as the depth, the FourCC and the second capability
  // word, are written as 0.
  std::vector<uint8_t> file(AT_DATA, 0);
  auto put = [&file](size_t at, uint32_t value)
  {
    for (int i = 0; i < 4; ++i)
      file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
  };
  std::memcpy(file.data(), "DDS ", MAGIC_SIZE);
  const bool chain = image.levels > 1;
  put(AT_SIZE, HEADER_SIZE);
  put(AT_FLAGS, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT | (chain ? DDSD_MIPMAPCOUNT : 0));
  put(AT_HEIGHT, image.height);
  put(AT_WIDTH, image.width);
  put(AT_PITCH, LevelPitch(image.format, image.width));
  put(AT_MIPMAPCOUNT, chain ? image.levels : 0);
  put(AT_PF_SIZE, PIXEL_FORMAT_SIZE);
  put(AT_PF_FLAGS, DDPF_RGB | (alpha ? DDPF_ALPHAPIXELS : 0));
  put(AT_PF_BITCOUNT, 32);
  put(AT_PF_RMASK, 0x00FF0000);
  put(AT_PF_GMASK, 0x0000FF00);
  put(AT_PF_BMASK, 0x000000FF);
  // A zero mask without the alpha flag is what ReadFormat turns back into X8R8G8B8.
  put(AT_PF_AMASK, alpha ? 0xFF000000 : 0);
  put(AT_CAPS, DDSCAPS_TEXTURE | (chain ? DDSCAPS_COMPLEX | DDSCAPS_MIPMAP : 0));
  for (const std::vector<uint8_t>& surface : image.surfaces)
    file.insert(file.end(), surface.begin(), surface.end());
  out = std::move(file);
  return true;
}
