// The registry of compiled effects: drawing code asks for an effect by a name of its own with the file to
// compile, keeps the 1-based handle (0 stands for no effect), and may have the file compiled again while
// the program runs. A name whose file failed keeps its handle with a null effect, so it is never retried
// but by Reload.
#pragma once

#include "core/string.h"
#include "gfx/effect.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class EffectHandler
{
public:
  EffectHandler() = default;
  EffectHandler(const EffectHandler&) = delete;
  EffectHandler& operator=(const EffectHandler&) = delete;
  // Releases every effect.
  virtual ~EffectHandler();

  // The handle of a registered name (the path is then ignored); otherwise compiles the file and registers
  // the result under the name, a null effect when it failed.
  int32_t Find(const CString& path, const CString& name, IDirect3DDevice9* device);
  // Compiles one file of the virtual file system ("\" read as "/"), its includes read from its folder; the
  // caller owns the effect. Null, with a line on "Kestrel Error", when the file is missing or does not
  // compile.
  ID3DXEffect* LoadEffect(const CString& path, IDirect3DDevice9* device);
  // Compiles the registered name's file again and puts the new effect in the old one's place; false, the
  // old effect kept, when the name is unknown or the file does not compile.
  bool Reload(const CString& name, IDirect3DDevice9* device);

  // Null for 0 and for handles that were never given out.
  ID3DXEffect* GetEffect(int32_t handle) const;
  // The effect of a registered name, or null; compiles nothing.
  ID3DXEffect* FindLoaded(const CString& name) const;
  // The name registered at the 0-based position, or "Effect doesn't exist".
  CString GetEffectName(int32_t position) const;
  int32_t GetEffectCount() const { return m_Count; }
  // Position = handle - 1; null where compiling failed.
  std::vector<ID3DXEffect*> GetEffects() const { return m_Effects; }

  // Tell every effect there is, in handle order.
  void OnLostDevice();
  void OnResetDevice();

  // While set, Find compiles the file's variant in a "legacy" sub-folder of its folder when there is one.
  void SetLegacy(bool legacy) { m_Legacy = legacy; }

private:
  std::vector<ID3DXEffect*> m_Effects;
  std::vector<CString> m_Names;
  std::vector<CString> m_Paths;
  std::map<std::string, int32_t> m_NameMap;
  int32_t m_Count = 0;
  bool m_Legacy = false;
};

// Hands an effect the files it includes while it compiles: a name is read from the effect's folder (the
// path up to and including its last "/"; the data folder's top when it has none), for nested includes too,
// with "\" read as "/". A missing file answers E_FAIL.
class EffectIncludeHandler final : public ID3DXInclude
{
public:
  EffectIncludeHandler(const CString& path, int32_t folderLength) : m_Path(path), m_FolderLength(folderLength) {}
  HRESULT Open(D3DXINCLUDE_TYPE type, const char* fileName, const void* parentData, const void** data,
               UINT* bytes) override;
  HRESULT Close(const void* data) override;

private:
  CString m_Path;
  int32_t m_FolderLength;
};
