// The object-type generator: a process-wide service that would write object-type definitions for animated
// meshes and keeps a table from mesh names to texts. The process makes the inactive variant, whose generating
// operations do nothing, so every look-up gives the empty text.
#pragma once

#include "core/byteblob.h"
#include "core/string.h"

#include <map>
#include <memory>

class CObjectTypeGenerator
{
public:
  virtual ~CObjectTypeGenerator() = default;
  virtual void GenerateMeshTypes(const CString& mesh, const CString& file) = 0;
  virtual void GenerateAnimatedMeshTypes(const CString& mesh, const CString& file) = 0;

  // The text kept for the name in lower case, the empty text when none is; an absent name is entered with the
  // empty text. Folded with the ASCII letters only, so that no locale changes the table's keys.
  CString Lookup(const CString& name);
  const std::map<CString, CString>& GetNameTable() const { return m_Names; }

protected:
  std::unique_ptr<CByteBlob> m_Text;
  std::map<CString, CString> m_Names;
};

class CNullObjectTypeGenerator : public CObjectTypeGenerator
{
public:
  void GenerateMeshTypes(const CString&, const CString&) override {}
  void GenerateAnimatedMeshTypes(const CString&, const CString&) override {}
};

// Made on first use: the inactive generator.
CObjectTypeGenerator* GetObjectTypeGenerator();
// Deletes the generator, if any; the next use makes a new one.
void ReleaseObjectTypeGenerator();
