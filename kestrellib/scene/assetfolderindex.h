// CAssetFolderIndex: indexes asset folders for the 3D objects. It declares an "animatedType" for every ".zora"
// mesh of a folder, read into a type registry as a description file would be, and remembers the ".dds" textures
// of a folder by lower-case base name. The index handed out process-wide is the null one, whose scans do
// nothing: every look-up answers an empty path.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <map>

class CPersistent;

class CAssetFolderIndex
{
public:
  virtual ~CAssetFolderIndex() = default;

  // The target (a type registry such as the graphics object) reads one "animatedType" per mesh, named after
  // the file without ".zora".
  virtual void ScanAnimatedMeshes(const CString& folder, CPersistent& target);
  // The folder's ".dds" files by lower-case name without the extension; a later file of one name wins.
  virtual void ScanTextures(const CString& folder, uint32_t word);

  // The path of the texture name (any case); an unknown name is kept with an empty path.
  CString FindTexturePath(const CString& name);
  // The declarations the last mesh scan read.
  const CString& GetDeclarations() const { return m_Declarations; }
  uint32_t GetWord() const { return m_Word; }

private:
  CString m_Declarations;
  uint32_t m_Word = 0;
  std::map<CString, CString> m_Textures;
};

class CNullAssetFolderIndex : public CAssetFolderIndex
{
public:
  void ScanAnimatedMeshes(const CString&, CPersistent&) override {}
  void ScanTextures(const CString&, uint32_t) override {}
};

// The process-wide index, made (a null one) at the first call.
CAssetFolderIndex& GetAssetFolderIndex();
