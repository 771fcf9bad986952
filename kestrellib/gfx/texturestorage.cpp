/*
 * Answers level descriptions, locks and unlocks of cube and volume textures from CLevelChain
 * objects: one chain per cube face, or a single chain with depth for a volume. A lock goes
 * straight to the chain. The matching unlock returns the chain's result and, when the chain
 * reports a written level, tells the derived back end through the virtual Unlocked. The
 * constructors check no arguments, so the static checks have to come first.
 */
#include "gfx/texturestorage.h"

// Every face starts as a copy of the same chain, which is why GetLevelCount can ask face 0 for all
// of them.
CCubeTextureStorage::CCubeTextureStorage(CDeviceBase* device, UINT edgeLength, UINT levels, DWORD usage,
                                         D3DFORMAT format, D3DPOOL pool)
    : TDeviceResource(device), m_EdgeLength(edgeLength), m_Usage(usage), m_Format(format), m_Pool(pool),
      m_Faces(CUBE_FACE_COUNT, CLevelChain(edgeLength, edgeLength, 1, levels, format))
{
}

HRESULT CCubeTextureStorage::CheckCubeTexture(UINT edgeLength, D3DFORMAT format, D3DPOOL pool)
{
  return CTextureStorage::CheckTexture(edgeLength, edgeLength, format, pool);
}

HRESULT CCubeTextureStorage::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
  if (desc == nullptr || level >= GetLevelCount())
    return D3DERR_INVALIDCALL;
  const UINT side = LevelSide(m_EdgeLength, level);
  *desc = D3DSURFACE_DESC{m_Format, D3DRTYPE_SURFACE, m_Usage, m_Pool, D3DMULTISAMPLE_NONE, 0, side, side};
  return D3D_OK;
}

HRESULT CCubeTextureStorage::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                                      DWORD flags)
{
  // The vector's index operator checks no bounds, so a face outside the cube is turned away here.
  if (face >= CUBE_FACE_COUNT)
    return D3DERR_INVALIDCALL;
  return m_Faces[face].LockRect(level, locked, rect, flags);
}

HRESULT CCubeTextureStorage::UnlockRect(D3DCUBEMAP_FACES face, UINT level)
{
  if (face >= CUBE_FACE_COUNT)
    return D3DERR_INVALIDCALL;
  // Starts false, so an unlock that fails without setting it does not raise Unlocked.
  bool written = false;
  const HRESULT result = m_Faces[face].Unlock(level, written);
  if (written)
    Unlocked(face, level);
  return result;
}

CVolumeTextureStorage::CVolumeTextureStorage(CDeviceBase* device, UINT width, UINT height, UINT depth, UINT levels,
                                             DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : TDeviceResource(device), m_Usage(usage), m_Format(format), m_Pool(pool),
      m_Chain(width, height, depth, levels, format)
{
}

HRESULT CVolumeTextureStorage::CheckVolumeTexture(UINT width, UINT height, UINT depth, D3DFORMAT format, D3DPOOL pool)
{
  // CheckTexture is given no depth, so the range 1 to MAX_TEXTURE_SIDE is tested here.
  if (depth == 0 || depth > MAX_TEXTURE_SIDE)
    return D3DERR_INVALIDCALL;
  return CTextureStorage::CheckTexture(width, height, format, pool);
}

HRESULT CVolumeTextureStorage::GetLevelDesc(UINT level, D3DVOLUME_DESC* desc)
{
  if (desc == nullptr || level >= GetLevelCount())
    return D3DERR_INVALIDCALL;
  const UINT width = m_Chain.GetWidth(level), height = m_Chain.GetHeight(level), depth = m_Chain.GetDepth(level);
  *desc = D3DVOLUME_DESC{m_Format, D3DRTYPE_VOLUME, m_Usage, m_Pool, width, height, depth};
  return D3D_OK;
}

HRESULT CVolumeTextureStorage::LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags)
{
  return m_Chain.LockBox(level, locked, box, flags);
}

HRESULT CVolumeTextureStorage::UnlockBox(UINT level)
{
  bool written = false;
  const HRESULT result = m_Chain.Unlock(level, written);
  if (written)
    Unlocked(level);
  return result;
}
