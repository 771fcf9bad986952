/*
 * Turns a DDS or TGA file held in memory into a Direct3D 9 texture, copying its blocks without
 * conversion or scaling. LoadTexture frames the three public functions: it checks the arguments,
 * has ReadFile parse the file, then runs the function's own lambda on the image. The lambda
 * settles sides and levels, creates the texture and has CopyLevel fill each level while it is
 * locked. The caller's pointer is set last, so a texture that fails halfway is released and not
 * handed out.
 */
#include "gfx/texturefile.h"

#include "gfx/imagefile.h"
#include "gfx/pixelformat.h"
#include "gfx/primitivescontainer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// The texture's side for the file's side; false for an explicit size, which would need scaling.
bool ResolveSide(UINT requested, UINT fileSide, UINT& side)
{
  // A file side of 100 gives 128 here and 100 in the next branch. Neither result is below the
  // file's side, which CopyLevel depends on.
  if (requested == D3DX_DEFAULT || requested == 0)
    side = NextPowerOfTwo(fileSide);
  else if (requested == D3DX_DEFAULT_NONPOW2 || requested == D3DX_FROM_FILE)
    side = fileSide;
  else
    return false;
  return true;
}

// Levels are taken from the file, never made: a request for more gives the file's.
UINT ResolveLevels(UINT requested, UINT fileLevels)
{
  // A 0 is not passed on, because CreateTexture would take it as a full chain down to 1 × 1, with
  // levels the file may not hold.
  if (requested == D3DX_DEFAULT || requested == D3DX_FROM_FILE || requested == 0)
    return fileLevels;
  // With 5 levels in the file, a request for 3 gives 3 and one for 8 gives 5.
  return std::min(requested, fileLevels);
}

// Reads the file and checks what is asked of it; fills the image information.
HRESULT ReadFile(const void* data, UINT dataSize, D3DFORMAT format, D3DCOLOR colourKey, D3DRESOURCETYPE wanted,
                 SImageFile& image, D3DXIMAGE_INFO* info)
{
  if (data == nullptr || dataSize == 0)
    return D3DERR_INVALIDCALL;
  std::string error;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!ReadImageFile(bytes, dataSize, image, error))
    return D3DXERR_INVALIDDATA;
  // Filled before the checks below, so the caller gets the file's size and format even when the
  // kind or format asked for is refused.
  if (info != nullptr)
  {
    info->Width = image.width;
    info->Height = image.height;
    info->Depth = image.depth;
    info->MipLevels = image.levels;
    info->Format = image.format;
    info->ResourceType = image.type;
    info->ImageFileFormat = IsDDSFile(bytes, dataSize) ? D3DXIFF_DDS : D3DXIFF_TGA;
  }
  // A 2D request takes a file of any kind, as its loader copies just face 0 and one slice; the
  // other two need an exact match.
  if (wanted != D3DRTYPE_TEXTURE && image.type != wanted)
    return D3DXERR_INVALIDDATA;
  // No conversion between formats and no colour key: nothing asks for them.
  if ((format != D3DFMT_UNKNOWN && format != image.format) || colourKey != 0)
    return D3DERR_INVALIDCALL;
  return D3D_OK;
}

// Fills `count` blocks with transparent black (a DXT1 block of colours 0 and 0 whose texels all take the
// transparent fourth entry; zero bytes in the other formats).
void FillEmptyBlocks(D3DFORMAT format, uint8_t* to, size_t count)
{
  const UINT blockBytes = DescribeTextureFormat(format).blockBytes;
  std::memset(to, 0, count * blockBytes);
  // Bytes 4 to 7 of a DXT1 block hold sixteen 2-bit indices, and 0xFF makes each of them 3. Left
  // at zero they would pick the first colour, opaque black.
  if (format == D3DFMT_DXT1)
    for (size_t i = 0; i < count; ++i)
      std::memset(to + i * blockBytes + 4, 0xFF, 4);
}

struct SSize
{
  UINT width;
  UINT height;
  UINT depth;
};

SSize LevelSize(const SSize& size, UINT level)
{
  return {LevelSide(size.width, level), LevelSide(size.height, level), LevelSide(size.depth, level)};
}

// A locked level of a texture: its size and where its rows and slices begin.
struct SLockedLevel
{
  uint8_t* bits;
  // Bytes from one row of blocks to the next, as the device gives them; this may be more than a
  // row's own bytes.
  size_t pitch;
  // 0 for 2D and cube levels, whose single slice needs no step.
  size_t slicePitch;
  SSize size;
};

// Copies a level of a face of the file (as many of its slices as the target has) to the top left of a level
// at least as large; the rest becomes transparent black.
void CopyLevel(const SImageFile& image, UINT face, UINT level, const SLockedLevel& to)
{
  const D3DFORMAT format = image.format;
  const std::vector<uint8_t>& from = image.GetSurface(face, level);
  const SSize file = LevelSize({image.width, image.height, image.depth}, level);
  const size_t blockBytes = DescribeTextureFormat(format).blockBytes;
  // Rows are rows of blocks. For a 100 × 100 DXT1 level in a 128 × 128 one, 25 blocks of 8 bytes
  // make filePitch 200 and the target takes 32 blocks: 7 empty blocks end each of rows 0 to 24,
  // and rows 25 to 31 are wholly empty.
  const size_t filePitch = LevelPitch(format, file.width), fileRows = LevelRows(format, file.height);
  // The target must not be narrower than the file's level: the copy would overrun the row, and the
  // unsigned difference of these two counts would wrap to a huge number.
  const size_t blocksAcross = LevelPitch(format, to.size.width) / blockBytes, fileBlocksAcross = filePitch / blockBytes;
  const size_t rows = LevelRows(format, to.size.height);
  for (size_t z = 0; z < to.size.depth; ++z)
    for (size_t row = 0; row < rows; ++row)
    {
      uint8_t* line = to.bits + z * to.slicePitch + row * to.pitch;
      if (z < file.depth && row < fileRows)
      {
        // The file's surface is packed, slice after slice without padding, while the target steps
        // by the device's pitches.
        std::memcpy(line, from.data() + (z * fileRows + row) * filePitch, filePitch);
        FillEmptyBlocks(format, line + filePitch, blocksAcross - fileBlocksAcross);
      }
      else
        FillEmptyBlocks(format, line, blocksAcross);
    }
}

template <class Texture> void Release(Texture*& texture)
{
  texture->Release();
  texture = nullptr;
}

// What the loaders share: the arguments checked, the file read as a resource of the kind, and running out of
// memory answered E_OUTOFMEMORY. make builds the texture from the file and answers the loader's result.
template <class Texture, class Make>
HRESULT LoadTexture(IDirect3DDevice9* device, const void* data, UINT dataSize, D3DFORMAT format, D3DCOLOR colourKey,
                    D3DRESOURCETYPE kind, D3DXIMAGE_INFO* info, Texture** texture, Make make)
{
  // Checked before *texture is cleared through the pointer. After that, a failing return leaves
  // the caller with null.
  if (device == nullptr || texture == nullptr)
    return D3DERR_INVALIDCALL;
  *texture = nullptr;
  // Covers both the parsing and make, so running out of memory in either ends as a result code and
  // not as an exception in the caller.
  try
  {
    SImageFile image;
    const HRESULT result = ReadFile(data, dataSize, format, colourKey, kind, image, info);
    if (FAILED(result))
      return result;
    return make(image);
  }
  catch (const std::bad_alloc&)
  {
    return E_OUTOFMEMORY;
  }
}
} // namespace

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT dataSize, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colourKey, D3DXIMAGE_INFO* info,
                                            PALETTEENTRY* palette, IDirect3DTexture9** texture)
{
  return LoadTexture(
      device, data, dataSize, format, colourKey, D3DRTYPE_TEXTURE, info, texture,
      [&](const SImageFile& image)
      {
        UINT textureWidth = 0, textureHeight = 0;
        if (!ResolveSide(width, image.width, textureWidth) || !ResolveSide(height, image.height, textureHeight))
          return D3DERR_INVALIDCALL;
        const UINT levels = ResolveLevels(mipLevels, image.levels);
        IDirect3DTexture9* made = nullptr;
        // Created in the file's own format, which is what lets CopyLevel move blocks byte for
        // byte.
        HRESULT result =
            device->CreateTexture(textureWidth, textureHeight, levels, usage, image.format, pool, &made, nullptr);
        if (FAILED(result))
          return result;
        for (UINT level = 0; level < made->GetLevelCount(); ++level)
        {
          D3DLOCKED_RECT locked;
          result = made->LockRect(level, &locked, nullptr, 0);
          if (FAILED(result))
          {
            // Earlier levels are already unlocked and this one was not locked, so nothing else
            // needs undoing.
            Release(made);
            return result;
          }
          const SSize size{LevelSide(textureWidth, level), LevelSide(textureHeight, level), 1};
          // Face 0 and a depth of 1 cut a cube map to its first face and a volume to its first
          // slice.
          CopyLevel(image, 0, level,
                    {static_cast<uint8_t*>(locked.pBits), static_cast<size_t>(locked.Pitch), 0, size});
          made->UnlockRect(level);
        }
        *texture = made;
        return D3D_OK;
      });
}

HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT dataSize, UINT size,
                                                UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                DWORD filter, DWORD mipFilter, D3DCOLOR colourKey, D3DXIMAGE_INFO* info,
                                                PALETTEENTRY* palette, IDirect3DCubeTexture9** texture)
{
  return LoadTexture(
      device, data, dataSize, format, colourKey, D3DRTYPE_CUBETEXTURE, info, texture,
      [&](const SImageFile& image)
      {
        UINT edge = 0;
        // Cube faces are square, so the file's width settles both sides.
        if (!ResolveSide(size, image.width, edge))
          return D3DERR_INVALIDCALL;
        IDirect3DCubeTexture9* made = nullptr;
        HRESULT result = device->CreateCubeTexture(edge, ResolveLevels(mipLevels, image.levels), usage, image.format,
                                                   pool, &made, nullptr);
        if (FAILED(result))
          return result;
        for (UINT face = 0; face < CUBE_FACE_COUNT; ++face)
          for (UINT level = 0; level < made->GetLevelCount(); ++level)
          {
            // The loop index doubles as the Direct3D face number, from 0 for positive X to 5 for
            // negative Z, so the image must hold its faces in that order.
            const auto cubeFace = static_cast<D3DCUBEMAP_FACES>(face);
            D3DLOCKED_RECT locked;
            result = made->LockRect(cubeFace, level, &locked, nullptr, 0);
            if (FAILED(result))
            {
              Release(made);
              return result;
            }
            const UINT side = LevelSide(edge, level);
            CopyLevel(image, face, level,
                      {static_cast<uint8_t*>(locked.pBits), static_cast<size_t>(locked.Pitch), 0, {side, side, 1}});
            made->UnlockRect(cubeFace, level);
          }
        *texture = made;
        return D3D_OK;
      });
}

HRESULT D3DXCreateVolumeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT dataSize, UINT width,
                                                  UINT height, UINT depth, UINT mipLevels, DWORD usage,
                                                  D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                                  D3DCOLOR colourKey, D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                                  IDirect3DVolumeTexture9** texture)
{
  return LoadTexture(
      device, data, dataSize, format, colourKey, D3DRTYPE_VOLUMETEXTURE, info, texture,
      [&](const SImageFile& image)
      {
        UINT textureWidth = 0, textureHeight = 0, textureDepth = 0;
        // Depth is padded like the other sides: 20 slices become 32, and CopyLevel empties the
        // last 12 of level 0.
        if (!ResolveSide(width, image.width, textureWidth) || !ResolveSide(height, image.height, textureHeight) ||
            !ResolveSide(depth, image.depth, textureDepth))
          return D3DERR_INVALIDCALL;
        IDirect3DVolumeTexture9* made = nullptr;
        HRESULT result = device->CreateVolumeTexture(textureWidth, textureHeight, textureDepth,
                                                     ResolveLevels(mipLevels, image.levels), usage, image.format, pool,
                                                     &made, nullptr);
        if (FAILED(result))
          return result;
        for (UINT level = 0; level < made->GetLevelCount(); ++level)
        {
          D3DLOCKED_BOX locked;
          result = made->LockBox(level, &locked, nullptr, 0);
          if (FAILED(result))
          {
            Release(made);
            return result;
          }
          const SSize size = LevelSize({textureWidth, textureHeight, textureDepth}, level);
          // Here the slice pitch counts: the device may place slices further apart than their rows
          // need.
          CopyLevel(image, 0, level,
                    {static_cast<uint8_t*>(locked.pBits), static_cast<size_t>(locked.RowPitch),
                     static_cast<size_t>(locked.SlicePitch), size});
          made->UnlockBox(level);
        }
        *texture = made;
        return D3D_OK;
      });
}
