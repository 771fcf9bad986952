#include "gfx/texturefile.h"

#include "core/exception.h"
#include "files/virtualfilesystem.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace
{
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

void NoFlush(png_structp) {}

// The rows as RGB bytes; false when libpng gave up.
bool EncodePng(const uint8_t* pixels, int32_t pitch, UINT width, UINT height, std::vector<uint8_t>& out)
{
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr)
    return false;
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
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
} // namespace

HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const PALETTEENTRY* palette, const RECT* rect)
{
  if (path == nullptr || surface == nullptr || rect != nullptr)
    return D3DERR_INVALIDCALL;
  if (format != D3DXIFF_PNG)
    return D3DERR_NOTAVAILABLE;
  D3DSURFACE_DESC desc;
  if (surface->GetDesc(&desc) != D3D_OK || (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8))
    return D3DERR_INVALIDCALL;
  D3DLOCKED_RECT locked;
  if (surface->LockRect(&locked, nullptr, D3DLOCK_READONLY) != D3D_OK)
    return D3DERR_INVALIDCALL;
  std::vector<uint8_t> bytes;
  const bool encoded =
      EncodePng(static_cast<const uint8_t*>(locked.pBits), locked.Pitch, desc.Width, desc.Height, bytes);
  surface->UnlockRect();
  if (!encoded)
    return D3DXERR_INVALIDDATA;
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
