/*
 * Supplies the defaults that object types fall back on: reading the common keys, counting
 * references and empty bounds. Subclass readers pass unknown keys up to here, and from here they
 * go on to CPersistent.
 */
#include "scene/objecttype.h"

#include "scene/3dobject.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <limits>

namespace
{
int32_t LoadPhaseOf(const CString& word)
{
  if (word == "FRONTEND")
    return CObjectType::LOAD_FRONTEND;
  if (word == "BACKEND")
    return CObjectType::LOAD_BACKEND;
  if (word == "INGAME")
    return CObjectType::LOAD_INGAME;
  return CObjectType::LOAD_ANY;
}
} // namespace

void CObjectType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME:
    reader.ReadString(m_Name);
    break;
  case KEYWORD_LOADTYPE:
  {
    CString word;
    // The phase changes only after a successful read, so a failed one keeps the earlier value.
    if (reader.ReadString(word))
      m_LoadPhase = LoadPhaseOf(word);
    break;
  }
  case KEYWORD_NOREFCOUNT:
    reader.ReadBool(m_NoRefCount);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

// Unlike a COM Release, reaching 0 deletes and unloads nothing here.
void CObjectType::Release()
{
  if (m_RefCount > 0)
    --m_RefCount;
}

void C3dObjectType::ComputeBoundingBox() { m_BoxMin = Vector4(); }

void C3dObjectType::ComputeBoundingSphere()
{
  m_SphereCentre = Vector4();
  m_SphereRadius = 0.0f;
}

C3dObject* C3dObjectType::CreateInstance() { return new C3dVisibleObject(this); }

float C3dObjectType::GetMaxDistance() const { return std::numeric_limits<float>::max(); }
