// Textures made from image files in memory (DDS and TGA, gfx/imagefile.h), shaped like the D3DX functions the
// drawing code calls. The texture takes the file's own format and its mip levels; levels are never made
// and nothing is filtered. A side given as D3DX_DEFAULT (or 0) is raised to the next power of two, the image
// lying at the top left and the rest transparent black; D3DX_DEFAULT_NONPOW2 and D3DX_FROM_FILE keep the
// file's side. The image information reports the file's own size, levels and format.
//
// Failures: D3DXERR_INVALIDDATA for a file that cannot be read (cut short, damaged, of an unknown format or
// a side above 16,384) or that is no cube map or volume when one is asked for; D3DERR_INVALIDCALL for what
// the functions do not do (another format, an explicit size, a colour key); E_OUTOFMEMORY; else the device's
// own result. The texture pointer is then null.
#pragma once

#include "gfx/device.h"

constexpr UINT D3DX_DEFAULT = 0xFFFFFFFF;
constexpr UINT D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFE;
constexpr UINT D3DX_FROM_FILE = 0xFFFFFFFD;

enum : DWORD
{
  D3DX_FILTER_NONE = 1,
  D3DX_FILTER_POINT = 2,
  D3DX_FILTER_LINEAR = 3,
  D3DX_FILTER_TRIANGLE = 4,
  D3DX_FILTER_BOX = 5,
};

enum D3DXIMAGE_FILEFORMAT : DWORD
{
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4,
};

struct D3DXIMAGE_INFO
{
  UINT Width = 0;
  UINT Height = 0;
  UINT Depth = 0;
  UINT MipLevels = 0;
  D3DFORMAT Format = D3DFMT_UNKNOWN;
  D3DRESOURCETYPE ResourceType = D3DRTYPE_TEXTURE;
  D3DXIMAGE_FILEFORMAT ImageFileFormat = D3DXIFF_BMP;
};

// Left as it is: no format read here has a palette.
struct PALETTEENTRY
{
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
};

// A 2D texture. A cube map gives its first face, a volume its first slice.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT dataSize, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colourKey, D3DXIMAGE_INFO* info,
                                            PALETTEENTRY* palette, IDirect3DTexture9** texture);
// Only from a file that is a cube map.
HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT dataSize, UINT size,
                                                UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                DWORD filter, DWORD mipFilter, D3DCOLOR colourKey, D3DXIMAGE_INFO* info,
                                                PALETTEENTRY* palette, IDirect3DCubeTexture9** texture);
// Only from a file that is a volume.
HRESULT D3DXCreateVolumeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT dataSize, UINT width,
                                                  UINT height, UINT depth, UINT mipLevels, DWORD usage,
                                                  D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                                  D3DCOLOR colourKey, D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                                  IDirect3DVolumeTexture9** texture);

// Writes the whole surface (rect null) or nothing at the virtual-file-system path in the write folder: as an
// 8-bit RGB PNG file (D3DXIFF_PNG) or an uncompressed 32-bit TGA with alpha, origin at the top left
// (D3DXIFF_TGA); other formats give D3DERR_NOTAVAILABLE. The surface must be lockable and A8R8G8B8 or
// X8R8G8B8 (D3DERR_INVALIDCALL); a file that cannot be written gives D3DXERR_INVALIDDATA.
HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const PALETTEENTRY* palette, const RECT* rect);
// The same for level 0 of a 2D texture whose levels can be locked (a managed or system-memory one).
HRESULT D3DXSaveTextureToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DBaseTexture9* texture,
                               const PALETTEENTRY* palette);
