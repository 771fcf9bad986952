// CTree: a tree kind of the map's tree definition file. So far its key, texture and density.
#pragma once

#include "core/string.h"
#include "script/persistent.h"

class CTree : public CPersistent
{
public:
  explicit CTree(const CString& key) : m_Key(key) {}

  CString GetName() const { return m_Key; }
  const CString& GetTexture() const { return m_Texture; }
  float GetDensity() const { return m_Density; }

protected:
  CString m_Texture;
  float m_Density = 1.0f;

private:
  CString m_Key;
};
