// CAnimationLibrary: the animation controllers of X files, kept without their meshes and found by file name,
// for the frame-hierarchy mesh types and their instances to copy animation sets from.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class IDirect3DDevice9;
class ID3DXAnimationController;

class CAnimationLibrary
{
public:
  CAnimationLibrary() = default;
  CAnimationLibrary(const CAnimationLibrary&) = delete;
  CAnimationLibrary& operator=(const CAnimationLibrary&) = delete;
  // Releases every controller.
  virtual ~CAnimationLibrary();

  // The device the files are loaded with (not owned) and a value kept for the loader.
  void SetDevice(IDirect3DDevice9* device, int32_t graphicsValue);
  // Loads every file of the folder whose name ends in ".x" (case-sensitive) and, with a filter, begins with one of
  // its strings.
  void LoadAnimations(const CString& folder, const std::vector<CString>& filter);
  // The 1-based handle of the file's controller, keyed by the name after the path's last "/": a name loaded
  // already answers its handle; a file that does not load answers 0 and changes nothing but the index.
  int32_t LoadAnimation(const CString& path);
  // Null for a name without an animation.
  ID3DXAnimationController* FindController(const CString& name);
  // "Animation doesn't exist" past the count.
  CString GetAnimationName(int32_t index) const;
  int32_t GetCount() const { return m_Count; }
  // Null for 0 and handles never given out.
  ID3DXAnimationController* GetController(int32_t handle) const;
  // A name not in the index is entered with 0.
  int32_t GetHandle(const CString& name);

private:
  std::vector<ID3DXAnimationController*> m_Controllers;
  std::vector<CString> m_Names;
  std::map<std::string, int32_t> m_Index;
  int32_t m_Count = 0;
  IDirect3DDevice9* m_Device = nullptr;
  int32_t m_GraphicsValue = 0;
  std::vector<CString> m_Filter;
};
