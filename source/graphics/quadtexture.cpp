/*
 * Draws a texture for a terrain quad from its land pixels, keeps it as a DDS file in the write
 * folder and loads it into Direct3D. DrawTerrainOffsetTexels works out the bytes,
 * CreateTerrainOffsetTexture packs and stores them, and LoadQuadTexture reads the file back for
 * CreateQuadTexture. The quad's TexturePlacement has to be set before drawing, since it gives the
 * image its size and origin. The quad's Texture pointer steers the rest: while it is set, the
 * loading methods do nothing, so an outdated texture must be released and set to null first.
 */
#include "graphics/quadtexture.h"

#include "core/codepage.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "gfx/imagefile.h"
#include "gfx/texturefile.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphics.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
// The quads' texture files are looked up in the write folder directly: a look-up through the file system's
// search path would list the folder of thousands of files for every quad.
std::filesystem::path OwnFile(const CString& path)
{
  // The second part has to be a relative path: operator/ drops the write folder when its right
  // side is absolute.
  return std::filesystem::path(Cp1252ToUtf8(VirtualFileSystem::GetWriteFolder().GetBuffer())) /
         std::filesystem::path(Cp1252ToUtf8(path.GetBuffer()));
}

bool OwnFileExists(const CString& path)
{
  // With an error code the query does not throw. A path that cannot be examined counts as missing,
  // so the callers go on to draw the texture anew.
  std::error_code error;
  return std::filesystem::is_regular_file(OwnFile(path), error);
}

bool ReadOwnFile(const CString& path, std::vector<uint8_t>& bytes)
{
  // Opening at the end makes tellg() give the file's size, or -1 when it fails. The seek to 0
  // further down is therefore needed before reading.
  std::ifstream in(OwnFile(path), std::ios::binary | std::ios::ate);
  if (!in)
    return false;
  const std::streamoff size = in.tellg();
  if (size < 0)
    return false;
  // Read at once: a start reads thousands of these files.
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  // A read that ends short sets the stream's fail bit and gives false here, although the vector
  // already has its full size by then. Callers must not use the bytes after false.
  return static_cast<bool>(in);
}

bool WriteOwnFile(const CString& path, const std::vector<uint8_t>& bytes)
{
  const std::filesystem::path file = OwnFile(path);
  std::error_code error;
  // The error is not looked at: if the folder could not be made, opening the file fails and the
  // test of the stream below reports it.
  std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, and a flush that fails marks the stream. Testing the
  // stream before this call could miss a disc that filled up at the end.
  out.close();
  if (out)
    return true;
  // A part of a file (a full disc) would be taken for the whole at the next start and never drawn again.
  std::filesystem::remove(file, error);
  return false;
}
} // namespace

STexturePlacement PlaceTexture(int32_t x0, int32_t y0, int32_t width, int32_t height)
{
  // A land box at (10, 20) of 30 by 40 pixels gives offset (8, 18) and size 34 by 44, so its first
  // pixel lands on texel (2, 2).
  return {x0 - 2, y0 - 2, width + 4, height + 4};
}

void FillUnsetNeighbours(uint8_t* texels, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t value,
                         int32_t channel)
{
  static constexpr int32_t NEIGHBOURS[8][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (const auto& [dx, dy] : NEIGHBOURS)
  {
    const int32_t nx = x + dx;
    const int32_t ny = y + dy;
    // The low side stops at row and column 1, the high side at the last ones.
    if ((dy > 0 && ny >= height) || (dy < 0 && ny <= 0) || (dx > 0 && nx >= width) || (dx < 0 && nx <= 0))
      continue;
    // The caller has to pass an x and y inside the image, as just the neighbours are checked here.
    // DrawTerrainOffsetTexels clamps both beforehand.
    uint8_t& texel = texels[(static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx)) * 4 +
                            static_cast<size_t>(channel)];
    if (texel == 0xFF)
      texel = value;
  }
}

std::vector<uint8_t> DrawTerrainOffsetTexels(const STexturePlacement& placement,
                                             const std::vector<SProvinceTextureRecord>& records,
                                             int32_t terrainTextureCount, int32_t mapHeight,
                                             const TexelTerrainAt& terrainAt)
{
  const int32_t w = std::max(0, placement.sizeX);
  const int32_t h = std::max(0, placement.sizeY);
  // 0xFF marks a byte as unset for FillUnsetNeighbours, so the whole image has to start with it.
  std::vector<uint8_t> texels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0xFF);
  if (w == 0 || h == 0)
    return texels;
  // With 16 terrain textures the step is 16, and a priority of 3 is stored as 48. Without terrain
  // textures the step is 0, which avoids the division and stores 0 for the land pixels.
  const int32_t step = terrainTextureCount > 0 ? 256 / terrainTextureCount : 0;
  auto at = [&texels, w](int32_t i, int32_t j, int32_t channel) -> uint8_t&
  { return texels[(static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)) * 4 + static_cast<size_t>(channel)]; };
  for (const SProvinceTextureRecord& record : records)
    for (const CPoint<int32_t>& pixel : record.entries)
    {
      const int32_t x = pixel.x;
      const int32_t y = pixel.y;
      const STexelTerrain own = terrainAt(x, y);
      if (own.water)
        continue;
      // A land pixel without a priority is drawn as priority 2. This value also stands in for
      // neighbours that have none.
      const int32_t value = own.priority >= 0 ? own.priority : 2;
      // A neighbour without a priority, or one not looked at, counts as the pixel itself.
      auto neighbour = [&](bool taken, int32_t nx, int32_t ny)
      {
        if (!taken)
          return value;
        const int32_t priority = terrainAt(nx, ny).priority;
        return priority >= 0 ? priority : value;
      };
      // The left neighbour is read from x = 2 upwards, so map column 0 is not looked up as a
      // neighbour. On the map's last row the lower and lower-left values fall back to the pixel's
      // own.
      const bool left = x - 1 > 0;
      const bool lower = y + 1 < mapHeight;
      // The index is the byte's place in the texel, 0 to 3 for blue, green, red and alpha.
      // Reordering the list would give the channels each other's neighbours.
      const int32_t values[4] = {value, neighbour(left && lower, x - 1, y + 1), neighbour(left, x - 1, y),
                                 neighbour(lower, x, y + 1)};
      // The two twos cancel out, so the texel is the map position less the placement's offset: x =
      // 10 with offset 8 gives column 2. Clamping puts a pixel outside the placement on the border
      // texel instead of outside the array.
      const int32_t i = std::clamp(x - (placement.offsetX + 2) + 2, 0, w - 1);
      const int32_t j = std::clamp(y - (placement.offsetY + 2) + 2, 0, h - 1);
      for (int32_t channel = 0; channel < 4; ++channel)
      {
        const auto byte = static_cast<uint8_t>(step * values[channel]);
        // The pixel's own byte is written without a test, so it replaces whatever an earlier
        // neighbour spilled here. The fill after it touches unset bytes alone, which is why
        // spilled values do not overwrite drawn pixels.
        at(i, j, channel) = byte;
        FillUnsetNeighbours(texels.data(), i, j, w, h, byte, channel);
      }
    }
  return texels;
}

CString CProvinceManager::GetQuadTexturePath(const CString& folder, int32_t quad)
{
  return folder + "/quad_texture_" + CString(std::to_string(quad).c_str()) + ".dds";
}

void CProvinceManager::ResetTexturePlacement(int32_t quad)
{
  // The index is not checked here; PrepareQuadTexture tests the range before it calls this.
  CTerrainQuad& terrainQuad = m_Quads[static_cast<size_t>(quad)];
  const CTerrainQuad::SRect& rect = terrainQuad.TextureRect;
  terrainQuad.TexturePlacement = PlaceTexture(rect.x0, rect.y0, rect.width, rect.height);
}

void CProvinceManager::PrepareQuadTexture(int32_t quad, const std::vector<SProvinceTextureRecord>& records,
                                          const CString& folder)
{
  if (quad < 0 || quad >= m_QuadCount)
    return;
  ResetTexturePlacement(quad);
  const CString path = GetQuadTexturePath(folder, quad);
  // The folder passed in has to be the one LoadQuadTexture derives from the map's cache folder, as
  // PrepareLoadedQuadTexture ensures. Otherwise the file drawn here is not the one read back
  // below.
  if (m_Map->IsCacheOutOfDate() || !OwnFileExists(path))
  {
    // The loaded texture is an older file's.
    CTerrainQuad& terrainQuad = m_Quads[static_cast<size_t>(quad)];
    // If the old texture stayed, LoadQuadTexture would find the pointer set and return, and the
    // quad would go on showing the outdated image.
    if (terrainQuad.Texture != nullptr)
    {
      terrainQuad.Texture->Release();
      terrainQuad.Texture = nullptr;
    }
    CreateTerrainOffsetTexture(path, quad, records);
  }
  LoadQuadTexture(quad);
}

bool CProvinceManager::CreateTerrainOffsetTexture(const CString& path, int32_t quad,
                                                  const std::vector<SProvinceTextureRecord>& records)
{
  if (m_Graphics != nullptr)
    m_Graphics->ShowLoadingScreen(CString("Creating texture for Quad ") + CString(std::to_string(quad).c_str()), true,
                                  false);
  // Reads the placement ResetTexturePlacement stored, so that has to run first.
  const STexturePlacement& placement = m_Quads[static_cast<size_t>(quad)].TexturePlacement;
  const CMap* map = m_Map;
  SImageFile image;
  image.format = D3DFMT_A8R8G8B8;
  image.width = static_cast<UINT>(std::max(0, placement.sizeX));
  image.height = static_cast<UINT>(std::max(0, placement.sizeY));
  image.surfaces.push_back(DrawTerrainOffsetTexels(placement, records, map->GetTerrainSheetCount(), map->GetHeight(),
                                                   [map](int32_t x, int32_t y)
                                                   {
                                                     STexelTerrain terrain;
                                                     // A pixel without a terrain entry keeps the
                                                     // defaults, priority -1 and not water, and is thus
                                                     // drawn as land of priority 2.
                                                     if (const CTerrainGraphical* entry = map->GetTerrainGraphicalAt(x, y))
                                                     {
                                                       terrain.priority = entry->GetPriority();
                                                       terrain.water = entry->GetType() != nullptr && entry->GetType()->IsWater();
                                                     }
                                                     return terrain;
                                                   }));
  std::vector<uint8_t> file;
  if (!WriteDDS(image, file))
  {
    KLOG(LOG_ERROR) << "CreateTerrainOffsetTexture: Failed to create texture for quad " << quad << std::endl;
    return false;
  }
  if (!WriteOwnFile(path, file))
  {
    // A quad without its file is drawn again at the next start; until then it shows what was drawn.
    KLOG(LOG_ERROR) << "CreateTerrainOffsetTexture: " << path << " could not be written for quad " << quad << std::endl;
    // Uses the same DDS bytes from memory. The LoadQuadTexture call that follows in
    // PrepareQuadTexture then finds the texture set and does not try the missing file.
    CreateQuadTexture(quad, file);
    return false;
  }
  return true;
}

void CProvinceManager::LoadQuadTexture(int32_t quad)
{
  // Checked before the file is read, so a quad that is already loaded, or a run without a device,
  // costs no disc access.
  if (m_Quads[static_cast<size_t>(quad)].Texture != nullptr || m_Graphics == nullptr || m_Graphics->GetDevice() == nullptr)
    return;
  std::vector<uint8_t> bytes;
  if (ReadOwnFile(GetQuadTexturePath(GetQuadTextureFolder(m_Map->GetCacheFolder()), quad), bytes))
    CreateQuadTexture(quad, bytes);
}

void CProvinceManager::CreateQuadTexture(int32_t quad, const std::vector<uint8_t>& bytes)
{
  CTerrainQuad& terrainQuad = m_Quads[static_cast<size_t>(quad)];
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (terrainQuad.Texture != nullptr || device == nullptr)
    return;
  IDirect3DTexture9* texture = nullptr;
  // One mip level, no filter and sizes not rounded up to powers of two keep the stored bytes as
  // drawn; they are encoded priorities, and mixing two would give a third, unrelated one. The
  // default pool means the texture must be gone before a device reset, which OnLostDevice sees to.
  if (FAILED(D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), static_cast<UINT>(bytes.size()),
                                                 D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_UNKNOWN,
                                                 D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                 &texture)))
  {
    // A lost device is noticed here rather than at the next frame.
    device->TestCooperativeLevel();
    KLOG(LOG_ERROR) << "failed read quad tex for quad " << quad << std::endl;
    texture = nullptr;
  }
  terrainQuad.Texture = texture;
}

std::vector<SProvinceTextureRecord> CProvinceManager::PrepareQuadTextureRecords(int32_t quad) const
{
  std::vector<SProvinceTextureRecord> records;
  for (const CProvinceGraphics* entry : m_Quads[static_cast<size_t>(quad)].Entries)
  {
    const CProvinceTemplate* provinceTemplate = entry->GetTemplate();
    // A record is added for sea and template-less provinces too, but left without pixels, so
    // record i belongs to entry i of the quad.
    SProvinceTextureRecord& record = records.emplace_back();
    if (provinceTemplate == nullptr || !provinceTemplate->IsLand())
      continue;
    record.id = provinceTemplate->GetId();
    const int32_t ox = provinceTemplate->GetCenterX();
    const int32_t oy = provinceTemplate->GetCenterY();
    // Pixels are stored relative to the province's centre: (-3, 4) with centre (100, 50) becomes
    // map pixel (97, 54).
    for (const CPoint<int32_t>& pixel : provinceTemplate->GetPixels())
      record.entries.push_back({pixel.x + ox, pixel.y + oy});
  }
  return records;
}

void CProvinceManager::PrepareLoadedQuadTexture(int32_t quad)
{
  const CString folder = GetQuadTextureFolder(m_Map->GetCacheFolder());
  // An existing file is enough here, without gathering pixel records. A quad with neither a file
  // nor entries is left without a texture.
  if (OwnFileExists(GetQuadTexturePath(folder, quad)))
  {
    ResetTexturePlacement(quad);
    LoadQuadTexture(quad);
  }
  else if (!m_Quads[static_cast<size_t>(quad)].Entries.empty())
    PrepareQuadTexture(quad, PrepareQuadTextureRecords(quad), folder);
}

void CProvinceManager::ReleaseQuadTextures()
{
  for (int32_t k = 0; k < m_QuadCount; ++k)
  {
    CTerrainQuad& quad = m_Quads[static_cast<size_t>(k)];
    if (quad.Texture != nullptr)
      quad.Texture->Release();
    // The null lets LoadQuadTexture fill the quad again later and keeps a second call from
    // releasing the texture twice.
    quad.Texture = nullptr;
  }
}

void CProvinceManager::OnLostDevice()
{
  ReleaseLabelSlots();
  // The terrain and water effects hold the last quad texture and the views' textures bound to them; a texture of
  // the default pool still alive would fail the reset.
  if (m_TerrainEffect != nullptr)
  {
    m_TerrainEffect->SetTexture(m_TerrainTex[1], nullptr);
    m_TerrainEffect->SetTexture(m_TerrainTex[2], nullptr);
    m_TerrainEffect->SetTexture(m_TerrainTex[3], nullptr);
    m_TerrainEffect->SetTexture("tex4", nullptr);
  }
  if (m_WaterEffect != nullptr)
    for (const char* name : {"FOWTex", "color0", "color1"})
      m_WaterEffect->SetTexture(name, nullptr);
  ReleaseTreeBatches();
  // Comes after the unbinding above: an effect holds its own reference to a bound texture, so
  // Release alone would not free it.
  ReleaseQuadTextures();
}
