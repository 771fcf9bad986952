// The mesh asset types' part in reloading by file name: each type of the graphics object is registered under
// its mesh file, so that a reload of that name reads the mesh again (its clips found anew, its textures
// loaded again).
#pragma once

#include "app/reloadregistry.h"
#include "core/string.h"

#include <memory>
#include <vector>

class CGraphics;

class CMeshTypeReloads
{
public:
  // Registers every mesh asset type the graphics object holds now.
  explicit CMeshTypeReloads(CGraphics& graphics);
  CMeshTypeReloads(const CMeshTypeReloads&) = delete;
  CMeshTypeReloads& operator=(const CMeshTypeReloads&) = delete;
  // Takes the registrations away.
  ~CMeshTypeReloads();

  int32_t GetCount() const { return static_cast<int32_t>(m_Reloads.size()); }

private:
  // One type, found again by its name in the graphics object of the reload, which may be another one by then.
  class CReload : public CReloadDispatcher
  {
  public:
    CReload(const CString& file, const CString& type) : m_File(file), m_Type(type) {}
    // False when the graphics object holds no mesh asset type of the name any more.
    bool OnFileChanged() override;
    const CString& GetFile() const { return m_File; }

  private:
    CString m_File;
    CString m_Type;
  };

  std::vector<std::unique_ptr<CReload>> m_Reloads;
};
