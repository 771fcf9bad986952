/*
 * Compiles effect files from the virtual file system and keeps the results in parallel vectors,
 * where an effect's handle is its position plus one. Find registers a name through LoadEffect,
 * which reads the file and compiles it with an EffectIncludeHandler that supplies the includes.
 * Reload sends the path that Find stored through LoadEffect again. The registry holds one
 * reference to each effect it has, given up in Reload or in the destructor.
 */
#include "gfx/effecthandler.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"

#include <cstring>

namespace
{
CString WithSlashes(const CString& path)
{
  CString normal = path;
  normal.ReplaceAll("\\", "/");
  return normal;
}

// The whole file, or false when the virtual file system has no such file or cannot read it.
bool ReadFile(const CString& path, CByteBlob& bytes)
{
  if (!VirtualFileSystem::Exists(path))
    return false;
  try
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, false);
    file.ReadAll(bytes);
    return true;
  }
  catch (const CFileException&)
  {
    return false;
  }
}
} // namespace

EffectHandler::~EffectHandler()
{
  for (ID3DXEffect* effect : m_Effects)
    if (effect != nullptr)
      effect->Release();
}

int32_t EffectHandler::Find(const CString& path, const CString& name, IDirect3DDevice9* device)
{
  const auto found = m_NameMap.find(name.GetStdString());
  if (found != m_NameMap.end() && found->second != 0)
    return found->second;
  ID3DXEffect* effect = nullptr;
  CString compiled = path;
  if (m_Legacy)
  {
    // The variant in a "legacy" folder beside the file, when there is one; the file itself otherwise.
    const std::string normal = WithSlashes(path).GetStdString();
    const size_t slash = normal.rfind('/');
    // Needs a folder before the slash and a file name after it: "fx/water.fx" gives
    // "fx/legacy/water.fx", while "water.fx" and "/water.fx" have no variant.
    if (slash != std::string::npos && slash > 0 && slash + 1 < normal.size())
    {
      const CString legacy(normal.substr(0, slash) + "/legacy" + normal.substr(slash));
      if (VirtualFileSystem::Exists(legacy))
      {
        // A variant that does not compile leaves effect null, so the file itself is compiled below
        // and its path is the one stored for Reload.
        effect = LoadEffect(legacy, device);
        if (effect != nullptr)
          compiled = legacy;
      }
    }
  }
  if (effect == nullptr)
    effect = LoadEffect(path, device);
  // The three vectors and m_Count grow together, for a failed effect too. The handle is the count
  // after the push: the first name gets 1 and sits at position 0.
  m_Effects.push_back(effect);
  ++m_Count;
  m_NameMap[name.GetStdString()] = m_Count;
  m_Names.push_back(name);
  m_Paths.push_back(compiled);
  return m_Count;
}

ID3DXEffect* EffectHandler::LoadEffect(const CString& path, IDirect3DDevice9* device)
{
  const CString normal = WithSlashes(path);
  CByteBlob bytes;
  // A missing file is a failed effect, as a broken one is: the game goes on without it.
  if (!ReadFile(normal, bytes))
  {
    KLOG(LOG_KESTREL_ERROR) << "D3DXCreateEffectFromFile failed for file: " << path << ". Couldn't open file."
                            << std::endl;
    return nullptr;
  }
  // The folder length includes the slash: "fx/water.fx" gives 3, and Open keeps "fx/".
  EffectIncludeHandler include(normal, normal.ReverseFind('/') + 1);
  ID3DXEffect* effect = nullptr;
  ID3DXBuffer* errors = nullptr;
  const HRESULT result = CreateNamedEffect(device, bytes.GetData(), bytes.GetSize(), normal, nullptr, &include, 0,
                                           nullptr, &effect, &errors);
  if (FAILED(result))
  {
    if (errors != nullptr)
    {
      std::string text(static_cast<const char*>(errors->GetBufferPointer()));
      // The log statement adds its own line end, so those at the end of the text come off first.
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
      KLOG(LOG_KESTREL_ERROR) << "D3DXCreateEffectFromFile failed for file: " << path << " with error: " << text
                              << std::endl;
      errors->Release();
    }
    else
      KLOG(LOG_KESTREL_ERROR) << "D3DXCreateEffectFromFile failed for file: " << path << ". Couldn't open file."
                              << std::endl;
    return nullptr;
  }
  // A compile that succeeded may still leave a buffer of messages, which has to be released too.
  if (errors != nullptr)
    errors->Release();
  return effect;
}

bool EffectHandler::Reload(const CString& name, IDirect3DDevice9* device)
{
  const auto found = m_NameMap.find(name.GetStdString());
  if (found == m_NameMap.end() || found->second == 0)
    return false;
  const size_t position = static_cast<size_t>(found->second - 1);
  // Compiled before the old effect is touched, so a failure changes nothing. A name whose first
  // compile failed can get its effect here.
  ID3DXEffect* effect = LoadEffect(m_Paths[position], device);
  if (effect == nullptr)
    return false;
  // The handle stays valid but the pointer changes: whoever kept the result of GetEffect without a
  // reference of its own must ask again.
  if (m_Effects[position] != nullptr)
    m_Effects[position]->Release();
  m_Effects[position] = effect;
  return true;
}

ID3DXEffect* EffectHandler::GetEffect(int32_t handle) const
{
  // The range is checked on the signed handle, before the cast could turn a negative one into a
  // huge position.
  return handle >= 1 && handle <= m_Count ? m_Effects[static_cast<size_t>(handle - 1)] : nullptr;
}

ID3DXEffect* EffectHandler::FindLoaded(const CString& name) const
{
  const auto found = m_NameMap.find(name.GetStdString());
  return found != m_NameMap.end() ? GetEffect(found->second) : nullptr;
}

CString EffectHandler::GetEffectName(int32_t position) const
{
  return position >= 0 && position < m_Count ? m_Names[static_cast<size_t>(position)] : CString("Effect doesn't exist");
}

// Direct3D 9 wants this before the device is reset, and OnResetDevice once the reset has
// succeeded.
void EffectHandler::OnLostDevice()
{
  for (ID3DXEffect* effect : m_Effects)
    if (effect != nullptr)
      effect->OnLostDevice();
}

void EffectHandler::OnResetDevice()
{
  for (ID3DXEffect* effect : m_Effects)
    if (effect != nullptr)
      effect->OnResetDevice();
}

// type and parentData are not used, so "name" and <name> find the same file.
HRESULT EffectIncludeHandler::Open(D3DXINCLUDE_TYPE type, const char* fileName, const void* parentData,
                                   const void** data, UINT* bytes)
{
  if (fileName == nullptr || data == nullptr || bytes == nullptr)
    return D3DERR_INVALIDCALL;
  const CString path = WithSlashes(m_Path.Mid(0, m_FolderLength) + fileName);
  CByteBlob read;
  if (!ReadFile(path, read))
    return E_FAIL;
  // The buffer must outlive this call; Close frees it, and its delete[] pairs with this new[]. The
  // extra byte is not counted in the size handed back.
  auto* buffer = new char[read.GetSize() + 1];
  if (read.GetSize() > 0)
    std::memcpy(buffer, read.GetData(), read.GetSize());
  *data = buffer;
  *bytes = read.GetSize();
  return S_OK;
}

HRESULT EffectIncludeHandler::Close(const void* data)
{
  delete[] static_cast<const char*>(data);
  return S_OK;
}
