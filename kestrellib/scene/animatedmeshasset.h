// Vertex-animated mesh assets: one complete vertex set per frame, the triangle list of frame 0, named locator
// matrices per frame, a texture name and the playback rate. Read from the data language, and written to and
// read back from a binary cache that loads with a few bulk reads.
#pragma once

#include "core/string.h"
#include "gfx/vectormath.h"
#include "script/persistent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CAnimatedMeshFrame : public CPersistent
{
public:
  // Floats of one vertex: position x, y, z and a fourth position component, normal x, y, z, u and v.
  static constexpr int32_t FLOATS_PER_VERTEX = 9;

  void ReadMember(ScriptReader& reader, int32_t key) override;
  void WriteMembers(ScriptWriter& writer) const override;

  bool HasLocator(const CString& name) const { return m_Locators.count(name) != 0; }
  // The matrix of the name; an unknown name is given the identity, which is kept.
  const Matrix4& GetLocator(const CString& name);
  const std::map<CString, Matrix4>& GetLocators() const { return m_Locators; }
  int32_t GetTriangleCount() const { return m_TriangleCount; }
  int32_t GetVertexCount() const { return static_cast<int32_t>(m_Vertices.size()) / FLOATS_PER_VERTEX; }
  const std::vector<uint16_t>& GetIndices() const { return m_Indices; }
  const std::vector<float>& GetVertices() const { return m_Vertices; }

private:
  friend class CAnimatedMeshAsset;

  CString m_LocatorName;
  std::vector<uint16_t> m_Indices;
  int32_t m_TriangleCount = 0;
  int32_t m_DeclaredVertexCount = 0;
  std::vector<float> m_Vertices;
  int32_t m_Stance = 0;
  std::map<CString, Matrix4> m_Locators;
};

class CAnimatedMeshAsset : public CPersistent
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The text form: version, versionName, frames, textureFile and the frames (no speed, stance, effect start
  // frame or locators).
  void WriteMembers(ScriptWriter& writer) const override;

  // Paths are of the virtual file system; the cache is written into the write folder.
  // Fills an asset without frames from a cache file. False, the asset unchanged, when the file cannot be
  // read, is of another format version, or is cut short or names more locators than its table holds.
  bool ReadCache(const CString& path);
  // The cache of the asset; false, nothing written, for an asset without frames or with a count beyond the
  // format's 16 bits (its text form is then read each time), or when the file cannot be written (also without a
  // write folder).
  bool WriteCache(const CString& path) const;
  // Whether the cache format can hold the asset.
  bool FitsCache() const;

  void ClearFrames();

  int32_t GetFrameCount() const { return static_cast<int32_t>(m_Frames.size()); }
  CAnimatedMeshFrame* GetFrame(int32_t index) const { return m_Frames[static_cast<size_t>(index)].get(); }
  float GetSpeed() const { return m_Speed; }
  float GetVersion() const { return m_Version; }
  const CString& GetVersionName() const { return m_VersionName; }
  int32_t GetDeclaredFrameCount() const { return m_DeclaredFrameCount; }
  const CString& GetStance() const { return m_Stance; }
  int32_t GetEffectStartFrame() const { return m_EffectStartFrame; }
  const CString& GetTextureFile() const { return m_TextureFile; }

private:
  float m_Speed = 0.0f;
  float m_Version = 0.0f;
  CString m_VersionName;
  int32_t m_DeclaredFrameCount = 0;
  CString m_Stance;
  int32_t m_EffectStartFrame = 0;
  std::vector<std::unique_ptr<CAnimatedMeshFrame>> m_Frames;
  CString m_TextureFile;
};
