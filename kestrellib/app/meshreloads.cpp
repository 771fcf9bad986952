/*
 * Connects mesh types to the reload registry through dispatchers that keep names instead of type
 * pointers.
 */
#include "app/meshreloads.h"

#include "scene/graphics.h"
#include "scene/zormeshtype.h"

CMeshTypeReloads::CMeshTypeReloads(CGraphics& graphics)
{
  for (CObjectType* type : graphics.GetObjectTypes())
    if (auto* mesh = dynamic_cast<CZorMeshType*>(type))
    {
      // The unique_ptr keeps the registered address valid when the vector grows.
      m_Reloads.push_back(std::make_unique<CReload>(mesh->GetFile(), mesh->GetName()));
      ReloadRegistry::Add(mesh->GetFile(), m_Reloads.back().get());
    }
}

CMeshTypeReloads::~CMeshTypeReloads()
{
  // The registry holds raw pointers, so they must leave before m_Reloads frees the dispatchers.
  for (const std::unique_ptr<CReload>& reload : m_Reloads)
    ReloadRegistry::Remove(reload->GetFile(), reload.get());
}

bool CMeshTypeReloads::CReload::OnFileChanged()
{
  auto* mesh = g_Graphics != nullptr ? dynamic_cast<CZorMeshType*>(g_Graphics->FindObjectType(m_Type)) : nullptr;
  if (mesh == nullptr)
    return false;
  mesh->ReleaseMesh();
  mesh->ReloadMesh();
  return true;
}
