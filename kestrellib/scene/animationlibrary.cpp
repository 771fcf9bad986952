/*
 * Loads X files for their animation controllers alone and finds these by file name or 1-based
 * handle. LoadAnimations feeds the matching files of a folder to LoadAnimation, which appends the
 * controller and its name at the same position and maps the name to that position plus one. A 0 in
 * the map stands for a name without a controller. SetDevice has to come before a load, because the
 * loader is given the stored device.
 */
#include "scene/animationlibrary.h"

#include "core/array.h"
#include "files/virtualfilesystem.h"
#include "gfx/animationcontroller.h"
#include "gfx/meshhierarchy.h"
#include "scene/allocatehierarchy.h"

#include <cstring>

CAnimationLibrary::~CAnimationLibrary()
{
  for (ID3DXAnimationController* controller : m_Controllers)
    if (controller != nullptr)
      controller->Release();
}

void CAnimationLibrary::SetDevice(IDirect3DDevice9* device, int32_t graphicsValue)
{
  m_Device = device;
  m_GraphicsValue = graphicsValue;
}

void CAnimationLibrary::LoadAnimations(const CString& folder, const std::vector<CString>& filter)
{
  m_Filter = filter;
  CArray<CString> names;
  VirtualFileSystem::EnumerateFiles(folder, names);
  for (const CString& name : names)
  {
    const std::string file = name.GetBuffer();
    const std::string path = std::string(folder.GetBuffer()) + "/" + file;
    if (path.size() < 2 || path.compare(path.size() - 2, 2, ".x") != 0)
      continue;
    bool wanted = m_Filter.empty();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    for (const CString& prefix : m_Filter)
      if (file.rfind(prefix.GetBuffer(), 0) == 0)
      {
        wanted = true;
        break;
      }
    if (wanted)
      LoadAnimation(CString(path.c_str()));
  }
}

int32_t CAnimationLibrary::LoadAnimation(const CString& path)
{
  const std::string full = path.GetBuffer();
  const size_t slash = full.rfind('/');
  const std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
  const auto known = m_Index.find(name);
  // A stored 0 does not count as known: a file that failed before, or a name only asked for
  // through GetHandle, is tried again.
  if (known != m_Index.end() && known->second != 0)
    return known->second;
  CAllocateHierarchy allocator(m_GraphicsValue, nullptr, nullptr);
  D3DXFRAME* root = nullptr;
  ID3DXAnimationController* controller = nullptr;
  const HRESULT result =
      D3DXLoadMeshHierarchyFromXA(full.c_str(), D3DXMESH_MANAGED, m_Device, &allocator, &root, &controller);
  // Only the controller is kept.
  D3DXFrameDestroy(root, &allocator);
  if (FAILED(result) || controller == nullptr)
  {
    if (controller != nullptr)
      controller->Release();
    m_Index.emplace(name, 0);
    return 0;
  }
  m_Controllers.push_back(controller);
  m_Names.push_back(CString(name.c_str()));
  // The assignment replaces a 0 left by an earlier look-up, which emplace would keep.
  m_Index[name] = ++m_Count;
  return m_Count;
}

ID3DXAnimationController* CAnimationLibrary::FindController(const CString& name)
{
  return GetController(GetHandle(name));
}

CString CAnimationLibrary::GetAnimationName(int32_t index) const
{
  if (index < 0 || index >= m_Count)
    return "Animation doesn't exist";
  return m_Names[static_cast<size_t>(index)];
}

ID3DXAnimationController* CAnimationLibrary::GetController(int32_t handle) const
{
  if (handle < 1 || handle > m_Count)
    return nullptr;
  return m_Controllers[static_cast<size_t>(handle - 1)];
}

int32_t CAnimationLibrary::GetHandle(const CString& name) { return m_Index.emplace(name.GetBuffer(), 0).first->second; }
