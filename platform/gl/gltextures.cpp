/*
 * Keeps cube and volume textures in OpenGL in step with the level bytes their storage base classes
 * hold. A constructor makes the GL object and uploads each level with allocation; after that,
 * Unlocked sends a changed level again into the same storage. Both paths go through SGLPixels,
 * which picks the transfer format or decodes DXT first. Uploads work on the texture bound to the
 * upload unit, so binding must come before Upload. The device's creation methods check their
 * arguments before any GL object is made.
 */
#include "gl/gltextures.h"

#include "gfx/pixelformat.h"
#include "gl/gldevice.h"

// Formats not named here keep the defaults, 32-bit BGRA pixels. Unless the level is DXT, data
// points straight into the caller's bytes, which must stay alive and unchanged until the upload
// call returns.
SGLPixels::SGLPixels(D3DFORMAT textureFormat, const std::vector<uint8_t>& bytes, UINT width, UINT height, UINT depth)
{
  data = bytes.data();
  if (textureFormat == D3DFMT_A8B8G8R8)
  {
    format = GL_RGBA;
    type = GL_UNSIGNED_BYTE;
  }
  else if (textureFormat == D3DFMT_L8)
  {
    // One byte per pixel lands in red; the swizzle set in MakeGLTexture spreads it to green and
    // blue.
    format = GL_RED;
    type = GL_UNSIGNED_BYTE;
  }
  else if (textureFormat == D3DFMT_DXT1 || textureFormat == D3DFMT_DXT3 || textureFormat == D3DFMT_DXT5)
  {
    // The compressed size of one depth slice, the step from slice to slice in the stored bytes.
    const size_t slice = static_cast<size_t>(LevelPitch(textureFormat, width)) * LevelRows(textureFormat, height);
    decoded.reserve(static_cast<size_t>(width) * height * depth);
    for (UINT z = 0; z < depth; ++z)
    {
      const std::vector<uint32_t> pixels = DecodeDXT(textureFormat, bytes.data() + z * slice, width, height);
      decoded.insert(decoded.end(), pixels.begin(), pixels.end());
    }
    // Taken only after the last insert, since a growing vector may move its storage.
    data = decoded.data();
  }
}

// Takes the real number of levels, not a request of 0 for a full chain: the last level is levels -
// 1, so 0 would give -1.
GLuint MakeGLTexture(GLenum target, UINT levels, D3DFORMAT format)
{
  GLuint name = 0;
  glGenTextures(1, &name);
  glActiveTexture(TEXTURE_UPLOAD_UNIT);
  glBindTexture(target, name);
  glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
  // OpenGL's default expects a chain down to 1 × 1, and a shorter one would leave the texture
  // incomplete. With 3 levels the last is 2.
  glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
  if (format == D3DFMT_X8R8G8B8)
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  // Luminance reads as grey, opaque.
  if (format == D3DFMT_L8)
  {
    // All three colour channels read the stored red, so a byte of 128 samples as (128, 128, 128,
    // 255) in 8-bit steps.
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_G, GL_RED);
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_B, GL_RED);
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  }
  // Rows are stored without padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  return name;
}

CGLCubeTexture::CGLCubeTexture(CGLDevice* device, UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format,
                               D3DPOOL pool)
    : CCubeTextureStorage(device, edgeLength, levels, usage, format, pool)
{
  // The device is put in use first because MakeGLTexture needs its context current. The texture
  // stays bound, which the uploads below rely on.
  device->Use();
  m_Name = MakeGLTexture(GL_TEXTURE_CUBE_MAP, GetLevelCount(), format);
  for (DWORD face = 0; face < CUBE_FACE_COUNT; ++face)
    for (UINT level = 0; level < GetLevelCount(); ++level)
      Upload(static_cast<D3DCUBEMAP_FACES>(face), level, true);
}

CGLCubeTexture::~CGLCubeTexture()
{
  // With no owner there is no device to put in use, so no GL call is made.
  if (m_Owner == nullptr)
    return;
  static_cast<CGLDevice*>(m_Owner)->Use();
  glDeleteTextures(1, &m_Name);
}

void CGLCubeTexture::Orphan()
{
  // No Use here: the caller must have the device's context current. The name is cleared because GL
  // may hand it out again; deleting name 0 does nothing.
  glDeleteTextures(1, &m_Name);
  m_Name = 0;
  CCubeTextureStorage::Orphan();
}

void CGLCubeTexture::Unlocked(D3DCUBEMAP_FACES face, UINT level)
{
  if (m_Owner == nullptr)
    return;
  static_cast<CGLDevice*>(m_Owner)->Use();
  glActiveTexture(TEXTURE_UPLOAD_UNIT);
  glBindTexture(GL_TEXTURE_CUBE_MAP, m_Name);
  // The whole level is sent again, however little of it was written.
  Upload(face, level, false);
}

// The faces follow each other in the same order in both interfaces, rows from the top as stored.
void CGLCubeTexture::Upload(D3DCUBEMAP_FACES face, UINT level, bool allocate)
{
  const CLevelChain& chain = m_Faces[face];
  const UINT side = chain.GetWidth(level);
  const SGLPixels pixels(m_Format, chain.GetBytes(level), side, side, 1);
  // Face 3, negative y, gives GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, three past positive x.
  const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
  const GLsizei size = static_cast<GLsizei>(side);
  // Storage is RGBA8 for every source format; OpenGL converts while copying. The data is copied
  // before the call returns, so pixels may go out of scope afterwards.
  if (allocate)
    glTexImage2D(target, static_cast<GLint>(level), GL_RGBA8, size, size, 0, pixels.format, pixels.type, pixels.data);
  else
    glTexSubImage2D(target, static_cast<GLint>(level), 0, 0, size, size, pixels.format, pixels.type, pixels.data);
}

CGLVolumeTexture::CGLVolumeTexture(CGLDevice* device, UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                   D3DFORMAT format, D3DPOOL pool)
    : CVolumeTextureStorage(device, width, height, depth, levels, usage, format, pool)
{
  device->Use();
  m_Name = MakeGLTexture(GL_TEXTURE_3D, GetLevelCount(), format);
  // Each level is allocated here once, since the later glTexSubImage3D calls need existing storage
  // of the same size.
  for (UINT level = 0; level < GetLevelCount(); ++level)
    Upload(level, true);
}

CGLVolumeTexture::~CGLVolumeTexture()
{
  if (m_Owner == nullptr)
    return;
  static_cast<CGLDevice*>(m_Owner)->Use();
  glDeleteTextures(1, &m_Name);
}

void CGLVolumeTexture::Orphan()
{
  // As with cubes, the context must already be current, and the GL object goes before the base
  // class lets go of the device.
  glDeleteTextures(1, &m_Name);
  m_Name = 0;
  CVolumeTextureStorage::Orphan();
}

void CGLVolumeTexture::Unlocked(UINT level)
{
  if (m_Owner == nullptr)
    return;
  static_cast<CGLDevice*>(m_Owner)->Use();
  glActiveTexture(TEXTURE_UPLOAD_UNIT);
  glBindTexture(GL_TEXTURE_3D, m_Name);
  Upload(level, false);
}

void CGLVolumeTexture::Upload(UINT level, bool allocate)
{
  const UINT width = m_Chain.GetWidth(level), height = m_Chain.GetHeight(level), depth = m_Chain.GetDepth(level);
  // A volume level is converted and sent as one block of all its slices, even when a single slice
  // changed.
  const SGLPixels pixels(m_Format, m_Chain.GetBytes(level), width, height, depth);
  const auto w = static_cast<GLsizei>(width), h = static_cast<GLsizei>(height), d = static_cast<GLsizei>(depth);
  if (allocate)
    glTexImage3D(GL_TEXTURE_3D, static_cast<GLint>(level), GL_RGBA8, w, h, d, 0, pixels.format, pixels.type,
                 pixels.data);
  else
    glTexSubImage3D(GL_TEXTURE_3D, static_cast<GLint>(level), 0, 0, 0, w, h, d, pixels.format, pixels.type,
                    pixels.data);
}

HRESULT CGLDevice::CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     IDirect3DCubeTexture9** texture, HANDLE* shared)
{
  // Render targets and depth buffers are refused here; on every failure path *texture is left
  // untouched.
  if (texture == nullptr || (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0)
    return D3DERR_INVALIDCALL;
  const HRESULT result = CCubeTextureStorage::CheckCubeTexture(edgeLength, format, pool);
  if (FAILED(result))
    return result;
  *texture = new CGLCubeTexture(this, edgeLength, levels, usage, format, pool);
  m_TexturesDirty = true;
  return D3D_OK;
}

HRESULT CGLDevice::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                                       D3DPOOL pool, IDirect3DVolumeTexture9** texture, HANDLE* shared)
{
  if (texture == nullptr || (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0)
    return D3DERR_INVALIDCALL;
  // Checked before construction, because the constructor has no way to report a bad size or
  // format.
  const HRESULT result = CVolumeTextureStorage::CheckVolumeTexture(width, height, depth, format, pool);
  if (FAILED(result))
    return result;
  *texture = new CGLVolumeTexture(this, width, height, depth, levels, usage, format, pool);
  m_TexturesDirty = true;
  return D3D_OK;
}
