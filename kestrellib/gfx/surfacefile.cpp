/*
 * Saves a surface, or the top level of a texture, as a PNG or TGA file. Both entry points check
 * their arguments, lock the pixels for reading, encode them into a byte vector, unlock, and only
 * then write the file. An encoding failure therefore returns before the target path is opened.
 * Problems are reported as HRESULT values, including the file exceptions that WriteBytes catches.
 */
#include "gfx/texturefile.h"

#include "core/exception.h"
#include "files/virtualfilesystem.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace
{
// The io pointer is the output vector that EncodePng registers with png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

// Passed in place of null, for which libpng would fall back to its own flush and treat the io
// pointer as a C file.
void NoFlush(png_structp) {}

// The rows as RGB bytes; false when libpng gave up.
bool EncodePng(const uint8_t* pixels, int32_t pitch, UINT width, UINT height, std::vector<uint8_t>& out)
{
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr)
    return false;
  png_infop info = png_create_info_struct(png);
  // Built before setjmp, so it is still a live object when libpng jumps back, and it is freed
  // normally on the return.
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  // setjmp returns 0 at first; an error in any libpng call below lands here again with a nonzero
  // value, and the structures are destroyed. The output may then hold part of a file, which
  // callers discard because of the failure result.
  if (info == nullptr || setjmp(png_jmpbuf(png)))
  {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (UINT y = 0; y < height; ++y)
  {
    // Rows are stepped by the pitch, which can be larger than width × 4. The signed product also
    // works for a negative pitch.
    const uint8_t* source = pixels + static_cast<ptrdiff_t>(y) * pitch;
    for (UINT x = 0; x < width; ++x)
    {
      // A8R8G8B8 lies in memory as B, G, R, A.
      row[x * 3 + 0] = source[x * 4 + 2];
      row[x * 3 + 1] = source[x * 4 + 1];
      row[x * 3 + 2] = source[x * 4 + 0];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// An uncompressed 32-bit TGA with its origin at the top left: the rows as they lie, alpha kept (X8R8G8B8 is
// written opaque).
void EncodeTga(const uint8_t* pixels, int32_t pitch, UINT width, UINT height, bool opaque, std::vector<uint8_t>& out)
{
  constexpr uint8_t TRUE_COLOUR = 2;
  // Bit 5 puts the first row at the top, and the low four bits give 8 alpha bits per pixel.
  constexpr uint8_t TOP_LEFT_ALPHA8 = 0x28;
  // The TGA header is 18 bytes; the fields left at zero mean no identifier, no colour map and an
  // origin of 0, 0.
  out.assign(18, 0);
  out[2] = TRUE_COLOUR;
  // Sides are stored low byte first: 1024 becomes 0, 4. Encode has already refused sides that need
  // more than 16 bits.
  out[12] = static_cast<uint8_t>(width & 0xFF);
  out[13] = static_cast<uint8_t>(width >> 8);
  out[14] = static_cast<uint8_t>(height & 0xFF);
  out[15] = static_cast<uint8_t>(height >> 8);
  out[16] = 32;
  out[17] = TOP_LEFT_ALPHA8;
  out.reserve(out.size() + static_cast<size_t>(width) * height * 4);
  for (UINT y = 0; y < height; ++y)
  {
    const uint8_t* source = pixels + static_cast<ptrdiff_t>(y) * pitch;
    for (UINT x = 0; x < width; ++x)
    {
      // Both lie in memory as B, G, R, A.
      out.insert(out.end(), source + x * 4, source + x * 4 + 3);
      // The fourth byte of X8R8G8B8 has no defined meaning, so it is replaced rather than copied.
      out.push_back(opaque ? 0xFF : source[x * 4 + 3]);
    }
  }
}

// The pixels in the file format asked for; false for a format not written here or one the encoder gave up on.
HRESULT Encode(D3DXIMAGE_FILEFORMAT format, const D3DLOCKED_RECT& locked, const D3DSURFACE_DESC& desc,
               std::vector<uint8_t>& bytes)
{
  const auto* pixels = static_cast<const uint8_t*>(locked.pBits);
  if (format == D3DXIFF_TGA)
  {
    // The header holds 16-bit sides.
    if (desc.Width > 0xFFFF || desc.Height > 0xFFFF)
      return D3DERR_INVALIDCALL;
    EncodeTga(pixels, locked.Pitch, desc.Width, desc.Height, desc.Format == D3DFMT_X8R8G8B8, bytes);
    return D3D_OK;
  }
  // Whatever is not TGA is encoded as PNG here; both callers let only these two formats through
  // with IsWritten.
  return EncodePng(pixels, locked.Pitch, desc.Width, desc.Height, bytes) ? D3D_OK : D3DXERR_INVALIDDATA;
}

HRESULT WriteBytes(const char* path, const std::vector<uint8_t>& bytes)
{
  try
  {
    VirtualFile file(CString(path), FileStream::TYPE_BINARY, true);
    file.WriteData(bytes.data(), static_cast<int32_t>(bytes.size()));
    file.Flush();
  }
  catch (const CFileException&)
  {
    return D3DXERR_INVALIDDATA;
  }
  return D3D_OK;
}

bool IsWritten(D3DXIMAGE_FILEFORMAT format) { return format == D3DXIFF_PNG || format == D3DXIFF_TGA; }

// The encoders read four bytes per pixel in B, G, R order, so another surface format needs its own
// conversion before it is admitted here.
bool IsWrittenFormat(D3DFORMAT format) { return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8; }
} // namespace

HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const PALETTEENTRY* palette, const RECT* rect)
{
  // Only whole surfaces are saved, so a rectangle is refused instead of ignored. The palette is
  // not used.
  if (path == nullptr || surface == nullptr || rect != nullptr)
    return D3DERR_INVALIDCALL;
  if (!IsWritten(format))
    return D3DERR_NOTAVAILABLE;
  D3DSURFACE_DESC desc;
  if (surface->GetDesc(&desc) != D3D_OK || !IsWrittenFormat(desc.Format))
    return D3DERR_INVALIDCALL;
  D3DLOCKED_RECT locked;
  if (surface->LockRect(&locked, nullptr, D3DLOCK_READONLY) != D3D_OK)
    return D3DERR_INVALIDCALL;
  std::vector<uint8_t> bytes;
  const HRESULT encoded = Encode(format, locked, desc, bytes);
  // Unlocking comes before the result is tested, so a failed encoding does not leave the surface
  // locked. The bytes are a copy, and the file is written without holding the lock.
  surface->UnlockRect();
  if (FAILED(encoded))
    return encoded;
  return WriteBytes(path, bytes);
}

HRESULT D3DXSaveTextureToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DBaseTexture9* texture,
                               const PALETTEENTRY* palette)
{
  // The cast gives null for a null pointer and for cube or volume textures, so one test refuses
  // them all.
  auto* plain = dynamic_cast<IDirect3DTexture9*>(texture);
  if (path == nullptr || plain == nullptr)
    return D3DERR_INVALIDCALL;
  if (!IsWritten(format))
    return D3DERR_NOTAVAILABLE;
  D3DSURFACE_DESC desc;
  if (plain->GetLevelDesc(0, &desc) != D3D_OK || !IsWrittenFormat(desc.Format))
    return D3DERR_INVALIDCALL;
  D3DLOCKED_RECT locked;
  // Level 0 alone is locked and saved; smaller mip levels are not written. The matching unlock
  // below must name the same level.
  if (plain->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK)
    return D3DERR_INVALIDCALL;
  std::vector<uint8_t> bytes;
  const HRESULT encoded = Encode(format, locked, desc, bytes);
  plain->UnlockRect(0);
  if (FAILED(encoded))
    return encoded;
  return WriteBytes(path, bytes);
}
