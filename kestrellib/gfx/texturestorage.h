// Cube and volume textures that keep their levels' bytes in their own format, as CTextureStorage does for 2D
// textures, so that locks work alike in every back end. A back end derives its cube and volume textures from
// these and hears of written levels through Unlocked.
#pragma once

#include "gfx/devicebase.h"

class CCubeTextureStorage : public TDeviceResource<IDirect3DCubeTexture9>
{
public:
  // Check the arguments with CheckCubeTexture first.
  CCubeTextureStorage(CDeviceBase* device, UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);
  static HRESULT CheckCubeTexture(UINT edgeLength, D3DFORMAT format, D3DPOOL pool);

  D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
  bool IsDefaultPool() const override { return m_Pool == D3DPOOL_DEFAULT; }
  DWORD GetLevelCount() override { return m_Faces[0].GetLevelCount(); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override;

  UINT GetEdgeLength() const { return m_EdgeLength; }
  D3DFORMAT GetFormat() const { return m_Format; }
  const CLevelChain& GetFace(D3DCUBEMAP_FACES face) const { return m_Faces[face]; }

protected:
  virtual void Unlocked(D3DCUBEMAP_FACES face, UINT level) {}

  UINT m_EdgeLength;
  DWORD m_Usage;
  D3DFORMAT m_Format;
  D3DPOOL m_Pool;
  std::vector<CLevelChain> m_Faces;
};

class CVolumeTextureStorage : public TDeviceResource<IDirect3DVolumeTexture9>
{
public:
  // Check the arguments with CheckVolumeTexture first.
  CVolumeTextureStorage(CDeviceBase* device, UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                        D3DFORMAT format, D3DPOOL pool);
  static HRESULT CheckVolumeTexture(UINT width, UINT height, UINT depth, D3DFORMAT format, D3DPOOL pool);

  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VOLUMETEXTURE; }
  bool IsDefaultPool() const override { return m_Pool == D3DPOOL_DEFAULT; }
  DWORD GetLevelCount() override { return m_Chain.GetLevelCount(); }
  HRESULT GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) override;
  HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) override;
  HRESULT UnlockBox(UINT level) override;

  D3DFORMAT GetFormat() const { return m_Format; }
  const CLevelChain& GetLevels() const { return m_Chain; }

protected:
  virtual void Unlocked(UINT level) {}

  DWORD m_Usage;
  D3DFORMAT m_Format;
  D3DPOOL m_Pool;
  CLevelChain m_Chain;
};
