// CTree: a tree kind of the map's tree definition file: its key, the texture the renderer draws and the
// density.
#pragma once

#include "core/string.h"
#include "script/persistent.h"

class CTree : public CPersistent
{
public:
  // No texture, density 1.
  explicit CTree(const CString& key) : m_Key(key) {}

  // "tree_density" (a fixed-point number, so three decimals at most) and "texture"; other keys are
  // passed over as unexpected.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  CString GetName() const { return m_Key; }
  const CString& GetTexture() const { return m_Texture; }
  float GetDensity() const { return m_Density; }

protected:
  CString m_Texture;
  float m_Density = 1.0f;

private:
  CString m_Key;
};
