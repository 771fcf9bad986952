// One province's land drawn again over the terrain as a bright additive highlight, and the visible quad that
// shows a province.
#include "graphics/provincemanager.h"
#include "graphics/provincemanager_local.h"

#include "gfx/device.h"
#include "graphics/torgraphics.h"

namespace
{
// A dark grey added onto the terrain, a little above it.
constexpr DWORD HIGHLIGHT_FACTOR = 0xFF181818;
constexpr float HIGHLIGHT_LIFT = 0.05f;

// Swaps the y and z axes. Rows 1 and 2 trade places, so with row vectors a vertex (3, 7, 0) comes
// out as (3, 0, 7): its second coordinate becomes the map's z and its height is 0.
Matrix4 OntoTheMap()
{
  Matrix4 swap = Matrix4::Identity();
  swap.m[1][1] = 0.0f;
  swap.m[1][2] = 1.0f;
  swap.m[2][1] = 1.0f;
  swap.m[2][2] = 0.0f;
  return swap;
}
} // namespace

// Walks the visible quads and draws the index range that belongs to the province. With setStates
// false the blend and texture stage states are the caller's to set beforehand and to put back; the
// world transform and vertex declaration are set here in either case.
void CProvinceManager::DrawProvinceHighlight(int32_t id, bool setStates)
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  if (setStates)
  {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // Selecting argument 2 leaves the texture out: the colour is the texture factor alone, and
    // with both blend factors at one each pixel gains 0x18, 24 of 255, per channel.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, HIGHLIGHT_FACTOR);
  }
  for (int32_t k : m_VisibleQuads)
  {
    const CTerrainQuad& quad = m_Quads[static_cast<size_t>(k)];
    for (size_t j = 0; j < quad.Entries.size(); ++j)
    {
      if (quad.Entries[j] == nullptr || quad.Entries[j]->GetProvinceId() != id)
        continue;
      // The table holds range starts, and a range ends where the next one starts, so entry j needs
      // entry j + 1 as well. With starts 0, 300, 450, entry 1 begins at 300 and has 150 indices.
      // An empty range draws nothing.
      if (j + 1 < quad.ProvinceIndexRanges.size())
      {
        const int32_t start = quad.ProvinceIndexRanges[j];
        const int32_t count = quad.ProvinceIndexRanges[j + 1] - start;
        if (count > 0)
        {
          // The province vertices hold their map x and y as a position's x and y: onto the map's x-z plane.
          Matrix4 world;
          // The order matters: first the swap onto the ground plane, then the quad's move relative
          // to the camera. The lift is added to the finished translation, so it raises the land
          // along the map's height and not along the vertices' own y.
          Matrix4::Multiply(OntoTheMap(), quad.Offset, world);
          world.m[3][1] += HIGHLIGHT_LIFT;
          device->SetTransform(D3DTS_WORLD, &world);
          device->SetVertexDeclaration(m_VertexDeclarations[PROVINCE_LAYOUT]);
          quad.Meshes[1].DrawIndexed(device, start, count, quad.Meshes[0]);
        }
      }
      break;
    }
  }
  if (setStates)
  {
    // Fixed values go back in, not the ones found on entry, and alpha blending stays enabled.
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  }
}

// The pointer leads into m_Quads and holds until CreateProvinceData replaces that array. Null
// means that no visible quad lists the province.
const CTerrainQuad* CProvinceManager::FindVisibleQuad(int32_t id) const
{
  for (int32_t k : m_VisibleQuads)
    for (const CProvinceGraphics* entry : m_Quads[static_cast<size_t>(k)].Entries)
      if (entry != nullptr && entry->GetProvinceId() == id)
        return &m_Quads[static_cast<size_t>(k)];
  return nullptr;
}

// Gives the camera-relative offset worked out by the last recompute in UpdateVisibleQuads. On
// false, world is left untouched.
bool CProvinceManager::GetProvinceMeshWorld(int32_t id, Matrix4& world) const
{
  const CTerrainQuad* quad = FindVisibleQuad(id);
  if (quad == nullptr)
    return false;
  world = quad->Offset;
  return true;
}

// Sets nothing but the vertex declaration: the world transform, for which GetProvinceMeshWorld
// gives the quad's offset, and the render states must be set by the caller.
void CProvinceManager::DrawProvinceMesh(int32_t id)
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  const CTerrainQuad* quad = FindVisibleQuad(id);
  if (device == nullptr || quad == nullptr)
    return;
  for (size_t j = 0; j < quad->Entries.size(); ++j)
  {
    if (quad->Entries[j] == nullptr || quad->Entries[j]->GetProvinceId() != id)
      continue;
    if (j + 1 < quad->ProvinceIndexRanges.size())
    {
      const int32_t start = quad->ProvinceIndexRanges[j];
      const int32_t count = quad->ProvinceIndexRanges[j + 1] - start;
      if (count > 0)
      {
        device->SetVertexDeclaration(m_VertexDeclarations[PROVINCE_LAYOUT]);
        quad->Meshes[1].DrawIndexed(device, start, count, quad->Meshes[0]);
      }
    }
    return;
  }
}
