// The map's forests: the tree kinds' textures, the batches that hold the visible quads' trees and the tree pass
// that draws them, faded out as the camera rises.
#include "graphics/provincemanager.h"
#include "graphics/provincemanager_local.h"

#include "gfx/device.h"
#include "graphics/torgraphics.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "map/tree.h"
#include "scene/renderview.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr DWORD TREE_FVF = D3DFVF_XYZ | D3DFVF_TEX1;
// Four vertices make one tree, so a batch holds four times TREE_BATCH_SIZE trees. The shared
// indices are 16 bits wide, so this number must not pass 65536.
constexpr int32_t TREE_VERTICES = 16 * CProvinceManager::TREE_BATCH_SIZE;
constexpr float TREE_WIDTH = 2.0f;
constexpr float TREE_HEIGHT = 4.0f;

// A well-mixed hash of a map spot: the same trees stand on every machine and in every run.
uint32_t SpotHash(int32_t x, int32_t y, uint32_t salt)
{
  // Unsigned arithmetic wraps in a defined way, which is what keeps the result the same
  // everywhere. Changing a constant or a shift moves every tree on the map.
  uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}
} // namespace

// Gives full opacity up to 0.3 of the tree value, a linear fade above that and 0 beyond the value
// itself. For a tree value of 100, a height of 30 gives 255, 70 gives 1 - 40 / 80 = 0.5 and so
// 127, and 101 gives 0. The divisor is never 0: with a tree value of 0, one of the two early
// returns is taken.
int32_t CProvinceManager::TreeAlpha(float height, int32_t treeValue)
{
  const double t = treeValue;
  if (height > t)
    return 0;
  if (height <= 0.3 * t)
    return 255;
  const auto alpha = static_cast<int32_t>(static_cast<float>(1.0 - (height - 0.3 * t) / (0.8 * t)) * 255.0);
  return std::clamp(alpha, 0, 255);
}

void CProvinceManager::CreateTrees()
{
  m_TreeTextures.clear();
  m_TreesExist = false;
  if (m_Map == nullptr)
    return;
  // A kind without a texture gets -1 instead of being left out, so that a position in this list
  // stays the map's tree index. PlantTrees and RenderTrees rely on that match.
  for (const CTree* tree : m_Map->GetTrees())
    m_TreeTextures.push_back(tree != nullptr && !tree->GetTexture().IsEmpty() ? LoadMapTexture(tree->GetTexture()) : -1);
  // Trees exist when at least one palette index leads to a kind. The flag guards the other tree
  // methods, so without it no buffers are made, filled or drawn.
  for (int32_t index = 0; index < 256 && !m_TreeTextures.empty(); ++index)
    if (m_Map->GetTreeIndexForPaletteIndex(index) >= 0)
      m_TreesExist = true;
  if (!m_TreesExist)
    return;
  m_TreeBatches.assign(static_cast<size_t>(TREE_BATCH_COUNT), STreeBatch{});
  m_TreeBuffers = std::make_unique<CPrimitivesContainer[]>(static_cast<size_t>(TREE_BATCH_COUNT));
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  // Two triangles a tree, shared by every batch; in the managed pool, so it outlives a reset.
  if (device != nullptr && m_TreeIndices.CreateIndices(device, TREE_VERTICES / 4 * 6, true))
    if (auto* indices = static_cast<uint16_t*>(m_TreeIndices.LockIndices()); indices != nullptr)
    {
      for (int32_t tree = 0; tree < TREE_VERTICES / 4; ++tree)
      {
        // Tree 2 starts at vertex 8 and gets the indices 8, 9, 10 and 8, 10, 11. This relies on
        // PlantTrees writing the corners in order round the rectangle.
        const auto first = static_cast<uint16_t>(tree * 4);
        const uint16_t corners[6] = {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                     first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)};
        std::copy(std::begin(corners), std::end(corners), indices + tree * 6);
      }
      m_TreeIndices.UnlockIndices();
    }
  CreateTreeBatches();
}

void CProvinceManager::CreateTreeBatches()
{
  if (!m_TreesExist || !m_TreeBuffers)
    return;
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  for (int32_t k = 0; k < TREE_BATCH_COUNT; ++k)
  {
    if (device != nullptr)
      m_TreeBuffers[static_cast<size_t>(k)].CreateVertices(device, TREE_VERTICES, TREE_VERTEX_STRIDE, TREE_FVF, true);
    // A new buffer holds no trees, so the batch is marked free with -1 and FillTreeBatches plants
    // it again.
    m_TreeBatches[static_cast<size_t>(k)].quad = -1;
  }
}

// Only the vertex buffers go; the container array, the indices and the textures stay, so
// CreateTreeBatches can make the buffers anew.
void CProvinceManager::ReleaseTreeBatches()
{
  if (!m_TreesExist || !m_TreeBuffers)
    return;
  for (int32_t k = 0; k < TREE_BATCH_COUNT; ++k)
  {
    m_TreeBuffers[static_cast<size_t>(k)].Release();
    m_TreeBatches[static_cast<size_t>(k)].quad = -1;
  }
}

// Returns one list of floats per tree kind, 20 for a tree: four corners with a position and a
// texture coordinate. Nothing is stored and the hash depends on the spot alone, so a quad that
// loses its batch gets the same trees back later.
std::vector<std::vector<float>> CProvinceManager::PlantTrees(int32_t quad) const
{
  std::vector<std::vector<float>> kinds(m_TreeTextures.size());
  if (m_Map == nullptr || quad < 0 || quad >= m_QuadCount)
    return kinds;
  const std::vector<CTree*> trees = m_Map->GetTrees();
  const int32_t column = quad % m_QuadsAcross;
  const int32_t row = quad / m_QuadsAcross;
  const int32_t x0 = column * QUAD_SIZE;
  const int32_t y0 = row * QUAD_SIZE;
  // Positions are written relative to the quad's centre; RenderTrees hands the effect the quad's
  // matrices to put them in place.
  const float centreX = static_cast<float>(x0 + QUAD_SIZE / 2);
  const float centreY = static_cast<float>(y0 + QUAD_SIZE / 2);
  // Quads at the far edges may reach past the map, so the spots are cut off at its size.
  const int32_t x1 = std::min(x0 + QUAD_SIZE, m_Map->GetWidth());
  const int32_t y1 = std::min(y0 + QUAD_SIZE, m_Map->GetHeight());
  for (int32_t y = y0; y < y1; y += TREE_SPACING)
    for (int32_t x = x0; x < x1; x += TREE_SPACING)
    {
      const int32_t palette = m_Map->GetTerrainIndexAt(x, y);
      const int32_t kind = m_Map->GetTreeIndexForPaletteIndex(palette);
      if (kind < 0 || static_cast<size_t>(kind) >= kinds.size() || trees[static_cast<size_t>(kind)] == nullptr)
        continue;
      // The palette index's density (0 to 4) times the kind's own.
      const float chance = static_cast<float>(m_Map->GetTreeDensity(palette)) / 4.0f *
                           trees[static_cast<size_t>(kind)]->GetDensity();
      const uint32_t hash = SpotHash(x, y, 1);
      // A palette density of 2 and a kind density of 0.5 give a chance of 0.25, so spots whose
      // remainder is below 250 get a tree, about one in four. A density of 0 lets none through.
      if (static_cast<float>(hash % 1000u) >= chance * 1000.0f)
        continue;
      // Separate bits of the one hash move and size the tree: bits 10 to 17 shift x and bits 18 to
      // 25 shift z by up to one spacing, and the top six bits give a scale from 0.8 to 1.2.
      const float lx = static_cast<float>(x) + static_cast<float>(hash >> 10 & 0xFFu) / 255.0f * TREE_SPACING - centreX;
      const float lz = static_cast<float>(y) + static_cast<float>(hash >> 18 & 0xFFu) / 255.0f * TREE_SPACING - centreY;
      const float scale = 0.8f + static_cast<float>(hash >> 26) / 63.0f * 0.4f;
      const float half = TREE_WIDTH * scale / 2.0f;
      const float top = TREE_HEIGHT * scale;
      const float corners[4][5] = {{lx - half, 0.0f, lz, 0.0f, 1.0f},
                                   {lx + half, 0.0f, lz, 1.0f, 1.0f},
                                   {lx + half, top, lz, 1.0f, 0.0f},
                                   {lx - half, top, lz, 0.0f, 0.0f}};
      for (const auto& corner : corners)
        kinds[static_cast<size_t>(kind)].insert(kinds[static_cast<size_t>(kind)].end(), std::begin(corner), std::end(corner));
    }
  return kinds;
}

void CProvinceManager::FillTreeBatches()
{
  if (!m_TreesExist || !m_TreeBuffers)
    return;
  // The flags remember quads found to have no trees, so these are not planted again on each call.
  // Growing the list keeps the flags already set.
  m_TreelessQuads.resize(static_cast<size_t>(m_QuadCount), 0);
  const auto holder = [this](int32_t quad)
  {
    return std::find_if(m_TreeBatches.begin(), m_TreeBatches.end(),
                        [quad](const STreeBatch& batch) { return batch.quad == quad; });
  };
  for (int32_t quad : m_VisibleQuads)
  {
    if (!m_Quads[static_cast<size_t>(quad)].Visible || m_TreelessQuads[static_cast<size_t>(quad)] != 0 ||
        holder(quad) != m_TreeBatches.end())
      continue;
    // A free batch is taken first, then one whose quad is out of sight. The second search runs
    // when no batch holds -1, so held.quad is a valid index there.
    auto batch = holder(-1);
    if (batch == m_TreeBatches.end())
      batch = std::find_if(m_TreeBatches.begin(), m_TreeBatches.end(), [this](const STreeBatch& held)
                           { return !m_Quads[static_cast<size_t>(held.quad)].Visible; });
    // Every batch belongs to a visible quad, so the remaining quads wait for a later call rather
    // than pushing out trees in view.
    if (batch == m_TreeBatches.end())
      return;
    const std::vector<std::vector<float>> kinds = PlantTrees(quad);
    size_t floats = 0;
    for (const std::vector<float>& kind : kinds)
      floats += kind.size();
    if (floats == 0)
    {
      m_TreelessQuads[static_cast<size_t>(quad)] = 1;
      continue;
    }
    CPrimitivesContainer& buffer = m_TreeBuffers[static_cast<size_t>(batch - m_TreeBatches.begin())];
    // The batch gives up its old quad before its buffer is touched and takes the new one after the
    // copy. If the lock fails it stays free, and nothing is drawn from it.
    batch->quad = -1;
    auto* vertices = static_cast<float*>(buffer.LockVertices());
    if (vertices == nullptr)
      continue;
    // What does not fit the batch is left out, whole trees at a time.
    constexpr size_t CAPACITY = static_cast<size_t>(TREE_VERTICES) * 5;
    size_t written = 0;
    batch->starts.assign(kinds.size(), 0);
    batch->counts.assign(kinds.size(), 0);
    for (size_t t = 0; t < kinds.size(); ++t)
    {
      // The capacity and each kind's size are multiples of 20 floats, so the cut falls between
      // trees. Once the buffer is full, later kinds get a count of 0.
      const size_t take = std::min(kinds[t].size(), CAPACITY - written);
      std::copy_n(kinds[t].begin(), take, vertices + written);
      batch->starts[t] = static_cast<int32_t>(written / 5);
      batch->counts[t] = static_cast<int32_t>(take / 5);
      written += take;
    }
    buffer.UnlockVertices();
    batch->quad = quad;
  }
}

void CProvinceManager::RenderTrees()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  ID3DXEffect* effect = m_TerrainEffect;
  if (device == nullptr || effect == nullptr || m_Camera == nullptr || m_Map == nullptr || m_TechTree == nullptr ||
      !m_TreesExist || !m_TreeBuffers)
    return;
  const int32_t alpha = TreeAlpha(m_Camera->GetHeight(), m_Map->GetTreeValue());
  if (alpha <= 0)
    return;
  effect->SetTechnique(m_TechTree);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  effect->SetFloat("vAlpha", static_cast<float>(alpha) / 255.0f);
  SetViewParameters(effect);
  // Going through the kinds outside and the batches inside sets each texture once per kind instead
  // of once per batch.
  for (size_t t = 0; t < m_TreeTextures.size(); ++t)
  {
    effect->SetTexture(m_TerrainTex[0], Texture(m_TreeTextures[t]));
    for (size_t k = 0; k < m_TreeBatches.size(); ++k)
    {
      const STreeBatch& batch = m_TreeBatches[k];
      // A batch that was never filled has empty lists, so the index is checked against their size
      // before it is read.
      if (batch.quad < 0 || t >= batch.counts.size() || batch.counts[t] == 0)
        continue;
      const CTerrainQuad& quad = m_Quads[static_cast<size_t>(batch.quad)];
      if (!quad.Visible)
        continue;
      if (m_TerrainWorld != nullptr)
        effect->SetMatrix(m_TerrainWorld, &quad.Offset);
      effect->SetMatrix("AbsoluteWorldMatrix", &quad.World);
      // The matrices change inside an open pass, where D3DX passes them to the device only on this
      // call; without it the trees would be drawn with earlier values.
      effect->CommitChanges();
      // Starts and counts are kept in vertices, and four vertices have six indices: a start at
      // vertex 40 becomes index 60. Both are multiples of four, so the division is exact.
      m_TreeBuffers[k].DrawIndexed(device, batch.starts[t] * 6 / 4, batch.counts[t] * 6 / 4, m_TreeIndices);
    }
  }
  effect->CommitChanges();
  effect->EndPass();
  effect->End();
}
