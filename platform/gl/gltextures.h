// Cube and volume textures of the OpenGL back end (GL_TEXTURE_CUBE_MAP and GL_TEXTURE_3D objects), and the
// conversion of a level's stored bytes into pixels OpenGL takes, which every kind of texture shares.
#pragma once

#include "gfx/texturestorage.h"
#include "gl/glheaders.h"

#include <cstdint>
#include <vector>

class CGLDevice;

// A new texture object of the target bound to TEXTURE_UPLOAD_UNIT, with its levels and, for X8R8G8B8, alpha
// read as 1; the device's context must be current.
GLuint MakeGLTexture(GLenum target, UINT levels, D3DFORMAT format);

// Textures are filled through this unit, so the stages' bindings stay as the device set them.
constexpr GLenum TEXTURE_UPLOAD_UNIT = GL_TEXTURE0 + 15;

// A level's bytes as OpenGL takes them. DXT levels are decoded into A8R8G8B8; the stored bytes stay as they
// are for locks.
struct SGLPixels
{
  GLenum format = GL_BGRA;
  GLenum type = GL_UNSIGNED_INT_8_8_8_8_REV;
  const void* data = nullptr;
  std::vector<uint32_t> decoded;

  // depth slices of width × height, one after the other.
  SGLPixels(D3DFORMAT textureFormat, const std::vector<uint8_t>& bytes, UINT width, UINT height, UINT depth);
  SGLPixels(const SGLPixels&) = delete;
  SGLPixels& operator=(const SGLPixels&) = delete;
};

class CGLCubeTexture : public CCubeTextureStorage
{
public:
  CGLCubeTexture(CGLDevice* device, UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);
  ~CGLCubeTexture() override;
  void Orphan() override;
  // A GL_TEXTURE_CUBE_MAP object.
  GLuint GetName() const { return m_Name; }

protected:
  void Unlocked(D3DCUBEMAP_FACES face, UINT level) override;

private:
  void Upload(D3DCUBEMAP_FACES face, UINT level, bool allocate);

  GLuint m_Name = 0;
};

class CGLVolumeTexture : public CVolumeTextureStorage
{
public:
  CGLVolumeTexture(CGLDevice* device, UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                   D3DPOOL pool);
  ~CGLVolumeTexture() override;
  void Orphan() override;
  // A GL_TEXTURE_3D object.
  GLuint GetName() const { return m_Name; }

protected:
  void Unlocked(UINT level) override;

private:
  void Upload(UINT level, bool allocate);

  GLuint m_Name = 0;
};
