#include "graphics/provincemanager.h"

#include "config/directorysettings.h"
#include "config/settings.h"
#include "core/log.h"
#include "gfx/device.h"
#include "gfx/graphicssettings.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "system/clock.h"
#include "system/systeminterface.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cstdlib>

namespace
{
using Elements = std::vector<D3DVERTEXELEMENT9>;

D3DVERTEXELEMENT9 Element(WORD offset, BYTE type, BYTE usage)
{
  return {0, offset, type, D3DDECLMETHOD_DEFAULT, usage, 0};
}

struct SDeclaration
{
  const char* name;
  Elements elements;
};

// The map meshes' vertex layouts in creation order, each with the name its failure reports (the beach
// layout reports as the province one, as it always has).
std::vector<SDeclaration> Declarations()
{
  return {
      {"ProvinceWaterVertexDecl",
       {Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION), Element(12, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD),
        {0, 20, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
        {0, 28, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2}, D3DDECL_END()}},
      {"ProvinceVertexDecl",
       {Element(0, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_POSITION), Element(4, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_TEXCOORD),
        D3DDECL_END()}},
      {"ProvinceVertexDecl",
       {Element(0, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_POSITION), Element(8, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR),
        D3DDECL_END()}},
      {"BorderVertexDecl",
       {Element(0, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION), Element(8, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR),
        D3DDECL_END()}},
      {"WaterBorderDecl",
       {Element(0, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_POSITION), Element(4, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_TEXCOORD),
        D3DDECL_END()}},
      {"WaterFarDecl", {Element(0, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION), D3DDECL_END()}},
  };
}

// A map that cannot be drawn ends the program as a start that failed: the box, then status 1 through the
// graphics' fatal end (every log line is already on disc: the log files write each line out as it comes).
[[noreturn]] void EndWithoutMap(const CString& text)
{
  KLOG(LOG_ERROR) << text << std::endl;
  SAdapterDetectionHooks& hooks = GetAdapterDetectionHooks();
  if (hooks.showMessageBox)
    hooks.showMessageBox(text, "ERROR");
  if (hooks.fatalExit)
    hooks.fatalExit(1);
  std::exit(1);
}
} // namespace

CProvinceManager::CProvinceManager(CTorGraphics* graphics, CMap* map, const std::array<CScene*, LAYER_COUNT>& layers)
    : m_Graphics(graphics), m_Map(map)
{
  for (size_t argument = 0; argument < ARGUMENT_LAYERS.size(); ++argument)
  {
    const auto slot = std::find(SLOT_LAYERS.begin(), SLOT_LAYERS.end(), ARGUMENT_LAYERS[argument]);
    m_Scenes[static_cast<size_t>(slot - SLOT_LAYERS.begin())] = layers[argument];
  }
  ClearLabelSlots();
  if (m_Graphics != nullptr)
    m_Graphics->AddLostDeviceInterface(this);
  m_Entries.push_back(nullptr);
  m_Clock.reset(GetSystem()->CreateClock());
  if (m_Clock)
    m_Clock->Start();
  if (m_Graphics != nullptr)
  {
    m_MapLight = m_Graphics->CreateLight(CTorGraphicalMap::MAP_LIGHT);
    m_NameFont = m_Graphics->FindFont("tahoma_60");
    m_NeutralFont = m_Graphics->FindFont("neutral_country");
    m_CominternFont = m_Graphics->FindFont("comintern_country");
    m_AxisFont = m_Graphics->FindFont("axis_country");
    m_AlliesFont = m_Graphics->FindFont("allies_country");
  }
}

CProvinceManager::~CProvinceManager()
{
  if (m_Graphics != nullptr)
    m_Graphics->RemoveLostDeviceInterface(this);
  TextureHandler* textures = m_Graphics != nullptr ? &m_Graphics->GetTextureHandler() : nullptr;
  auto release = [textures](int32_t handle) {
    if (textures != nullptr && handle >= 0)
      textures->Release(handle);
  };
  release(m_WaterBorderTexture);
  release(m_WaterDiagBorderTexture);
  m_Clock.reset();
  for (int32_t handle : m_TextureSheets)
    release(handle);
  for (int32_t handle : m_BorderTextures)
    release(handle);
  release(m_SeaNormalTexture);
  release(m_OverlayTexture);
  for (CProvinceGraphics* entry : m_Entries)
    delete entry;
  for (IDirect3DVertexDeclaration9*& declaration : m_VertexDeclarations)
    if (declaration != nullptr)
    {
      declaration->Release();
      declaration = nullptr;
    }
}

void CProvinceManager::UpdateVisibleQuads(CMapCamera* camera, CRenderView* view, bool objectsMoved)
{
  m_Camera = camera;
  m_View = view;
  if (objectsMoved && m_GraphicalMap != nullptr)
    m_GraphicalMap->ClearDrawQueues();
}

void CProvinceManager::ClearLabelSlots() { m_LabelSlots.fill(SLabelSlot{}); }

void CProvinceManager::OnResetDevice()
{
  ClearLabelSlots();
  m_LastCameraHeight = 0.0f;
}

int32_t CProvinceManager::GetVertexDeclarationCount() const
{
  return static_cast<int32_t>(
      std::count_if(m_VertexDeclarations.begin(), m_VertexDeclarations.end(), [](auto* d) { return d != nullptr; }));
}

int64_t CProvinceManager::MemoryKilobytes() { return static_cast<int64_t>(GetSystem()->GetMemoryInUse() / 1024); }

void CProvinceManager::LogMemory(const char* text, int64_t kilobytes) const
{
  KLOG(LOG_MEMORY) << text << kilobytes << " KB]" << std::endl;
}

void CProvinceManager::LogVideoMemory(const char* text) const
{
  KLOG(LOG_MEMORY) << text << (m_Graphics != nullptr ? m_Graphics->WriteResourceReport() : CString()) << std::endl;
}

double CProvinceManager::Now() const { return m_Clock ? m_Clock->GetTime() : 0.0; }

void CProvinceManager::LogTiming(const char* text)
{
  const double now = Now();
  KLOG(LOG_TIMING) << text << now - m_Mark << ">" << std::endl;
  m_Mark = now;
}

void CProvinceManager::ShowLoadingScreen(const char* key, bool advance)
{
  if (m_Graphics != nullptr)
    m_Graphics->ShowLoadingScreen(GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()), true, advance);
}

int32_t CProvinceManager::LoadMapTexture(const CString& name)
{
  if (m_Graphics == nullptr)
    return -1;
  const CString path = GetDirectorySettings()->ResolvePath(DATA_MAP, "terrain/" + name);
  return m_Graphics->GetTextureHandler().Find(path);
}

void CProvinceManager::LoadTerrainTextures()
{
  const SMapDefinition& definition = m_Map->GetDefinition();
  m_TextureSheets.push_back(LoadMapTexture("texturesheet.tga"));
  for (size_t n = 2; n <= definition.terrainSheetHeights.size() + 1; ++n)
    m_TextureSheets.push_back(LoadMapTexture("texturesheet" + CString(std::to_string(n).c_str()) + ".tga"));
  m_BorderTextures.push_back(LoadMapTexture("borders.tga"));
  for (size_t n = 2; n <= definition.borderHeights.size() + 1; ++n)
    m_BorderTextures.push_back(LoadMapTexture("borders" + CString(std::to_string(n).c_str()) + ".tga"));
  m_WaterBorderTexture = LoadMapTexture("water_borders.dds");
  m_WaterDiagBorderTexture = LoadMapTexture("water_diag_borders.dds");
  m_SeaNormalTexture = LoadMapTexture("sea_normal.dds");
  m_OverlayTexture = LoadMapTexture("map_overlay_tile.dds");
}

void CProvinceManager::CreateProvinceObjects()
{
  // The entries stand for the province objects until those are built: entry i is province i's.
  for (int32_t id = 1; id <= m_Map->GetProvinceCount(); ++id)
    m_Entries.push_back(new CProvinceGraphics(id));
}

void CProvinceManager::CreateWorld(CFont*)
{
  KLOG(LOG_MEMORY) << "     --------------------======================------------------" << std::endl;
  LogMemory("Used RAM before World is created [", MemoryKilobytes());
  m_QuadWidth = QUAD_SIZE;
  m_QuadHeight = QUAD_SIZE;
  m_QuadsAcross = QuadsFor(m_Map->GetWidth());
  m_QuadsDown = QuadsFor(m_Map->GetHeight());
  LogVideoMemory("Used video memory before World is created: ");
  KLOG(LOG_SETUP) << "CTorMapCache creation." << std::endl;
  m_Mark = Now();
  const int64_t beforeCache = MemoryKilobytes();
  if (m_Map->GetMapCache() == nullptr)
    m_Map->MakeMapCache();
  LogTiming("CTorMapCache creation <");
  const int64_t cacheGrowth = MemoryKilobytes() - beforeCache;
  LogMemory("[RAM usage] CTorMapCache. [", cacheGrowth);
  LogUsedMemory();

  // The terrain, water and border effects come with the terrain drawing.
  int64_t before = MemoryKilobytes();
  LogMemory("[RAM usage] loading .fx [", MemoryKilobytes() - before);
  LogUsedMemory();

  before = MemoryKilobytes();
  LoadTerrainTextures();
  LogMemory("[RAM usage] terrain textures. [", MemoryKilobytes() - before);
  LogUsedMemory();

  KLOG(LOG_SETUP) << "Creating beach manager." << std::endl;
  m_Mark = Now();
  before = MemoryKilobytes();
  m_HasBeachManager = true;
  LogTiming("Finished creating beach manager <");
  LogMemory("[RAM usage] Beach manager. [", MemoryKilobytes() - before);
  LogUsedMemory();

  KLOG(LOG_SETUP) << "Creating province collision data." << std::endl;
  m_Mark = Now();
  before = MemoryKilobytes();
  CreateProvinceObjects();
  KLOG(LOG_SETUP) << "Finished creating province collision data." << std::endl;
  LogTiming("Province collision meshes <");
  LogMemory("[RAM usage] Province collision meshes [", MemoryKilobytes() - before);
  LogUsedMemory();

  ShowLoadingScreen("CREATING_BORDERS", false);
  LogVideoMemory("Used video memory before CreateBorders(): ");
  m_Mark = Now();
  before = MemoryKilobytes();
  LogTiming("Creating borders <");
  LogMemory("[RAM usage] CreateBorders() [", MemoryKilobytes() - before);
  LogUsedMemory();

  KLOG(LOG_KERNEL_RELEASE) << "Creating province data" << std::endl;

  ShowLoadingScreen("CREATING_TEXTS", true);
  LogVideoMemory("Used video memory before CreateProvinceTexts(): ");
  m_Mark = Now();
  before = MemoryKilobytes();
  ClearLabelSlots();
  LogTiming("Creating texts <");
  LogMemory("[RAM usage] CreateProvinceTexts() [", MemoryKilobytes() - before);
  LogUsedMemory();

  ShowLoadingScreen("CREATING_RIVERS", false);
  LogVideoMemory("Used video memory before CreateRivers(): ");
  m_Mark = Now();
  before = MemoryKilobytes();
  LogTiming("Creating rivers <");
  LogMemory("[RAM usage] CreateRivers() [", MemoryKilobytes() - before);
  LogUsedMemory();

  ShowLoadingScreen("CREATING_THE_WORLD", true);
  LogVideoMemory("Used video memory before CreateMesh(): ");
  before = MemoryKilobytes();
  const double meshStart = Now();
  CreateMesh();
  m_Mark = meshStart;
  LogTiming("Creating the world <");
  LogMemory("[RAM usage] CreateMesh() [", MemoryKilobytes() - before);
  LogUsedMemory();

  ShowLoadingScreen("MAP_PROPERLY_INIT", false);
  LogVideoMemory("Used video memory after World is created: ");

  m_Mark = Now();
  m_Map->WriteCacheVersion();
  LogTiming("Writing timefile for map<");

  LogTiming("Cleaning up provincemanager<");
  before = MemoryKilobytes();
  const int64_t cleanup = before - MemoryKilobytes();
  LogMemory("[RAM usage] DeleteInitData() [", cleanup);
  LogMemory("[RAM usage] TorMapCache memory usage after cleanup [", cacheGrowth - cleanup);
  LogMemory("Used RAM after World is created [", MemoryKilobytes());
}

void CProvinceManager::CreateVertexDeclarations()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  const std::vector<SDeclaration> declarations = Declarations();
  for (size_t index = 0; index < declarations.size(); ++index)
    if (FAILED(device->CreateVertexDeclaration(declarations[index].elements.data(), &m_VertexDeclarations[index])))
      EndWithoutMap(CString("CreateVertexDeclaration failed!! (") + declarations[index].name + ")");
}

void CProvinceManager::CreateMesh()
{
  KLOG(LOG_KERNEL_RELEASE) << "Creating meshes" << std::endl;
  m_CornerLists.assign(static_cast<size_t>(std::max(0, m_Map->GetProvinceCount())), {});
  CreateVertexDeclarations();
  KLOG(LOG_KERNEL_RELEASE) << "vertex declarations done" << std::endl;
  // The terrain textures and tables come with the terrain effects.
  m_Mark = Now();
  LogTiming("Creating terrain textures <");
  LogMemory("Used RAM (Create terrain textures) [", MemoryKilobytes());
  m_Mark = Now();
  LogTiming("Creating visible from <");
  // The border meshes, the quad definition file and the quads come with their managers.
  LogMemory("Used RAM (QuadDefinitionFileCorrect) [", MemoryKilobytes());
  LogMemory("Used RAM (Load Quads) [", MemoryKilobytes());
  KLOG(LOG_KERNEL_RELEASE) << "done quads" << std::endl;
  LogMemory("Used RAM (Write quad definition) [", MemoryKilobytes());
  LogTiming("Creating meshes from <");
  LogMemory("Used RAM (Border adjacency) [", MemoryKilobytes());
  KLOG(LOG_KERNEL_RELEASE) << "border adjacencies done" << std::endl;
  LogMemory("Used RAM (corner cache) [", MemoryKilobytes());
  const CSettings* settings = GetSettings();
  if (m_HasBeachManager && (settings == nullptr || settings->GetMapRenderingOptions().IsWaves()))
  {
    m_WavesEnabled = true;
    m_Mark = Now();
    ShowLoadingScreen("CREATE_WAVES", false);
    LogVideoMemory("Used video memory before waves are created: ");
    const int64_t before = MemoryKilobytes();
    LogMemory("[RAM usage] Creating waves. [", MemoryKilobytes() - before);
    LogUsedMemory();
    LogTiming("Creating waves <");
  }
  KLOG(LOG_KERNEL_RELEASE) << "Create meshes done" << std::endl;
}
