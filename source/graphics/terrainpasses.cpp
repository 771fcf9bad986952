// The map's effects and textures, their handles, their reload, and the terrain, beach, border and water border
// passes over the visible quads.
#include "graphics/provincemanager.h"
#include "graphics/rivermanager.h"
#include "graphics/viewstexturemanager.h"
#include "graphics/provincemanager_local.h"

#include "config/directorysettings.h"
#include "config/settings.h"
#include "gfx/device.h"
#include "graphics/beachmanager.h"
#include "graphics/torgraphics.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "scene/light.h"
#include "scene/renderview.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
// The map textures whose handles GetMapTexture answers, with their members.
struct SNamedTexture
{
  const char* name;
  int32_t CProvinceManager::*member;
};

float NextPowerOfTwo(int32_t value)
{
  int32_t power = 1;
  while (power < value && power < (1 << 30))
    power <<= 1;
  return static_cast<float>(power);
}

// Sets the device's render states of a pass.
void SetStates(IDirect3DDevice9* device, std::initializer_list<std::pair<D3DRENDERSTATETYPE, DWORD>> states)
{
  for (const auto& [state, value] : states)
    device->SetRenderState(state, value);
}

void SetLodBias(IDirect3DDevice9* device, DWORD stage, float bias)
{
  DWORD bits = 0;
  std::memcpy(&bits, &bias, sizeof(bits));
  device->SetSamplerState(stage, D3DSAMP_MIPMAPLODBIAS, bits);
}

// The texture of a level; -1 past the list.
int32_t LevelTexture(const std::vector<int32_t>& textures, int32_t level)
{
  return level >= 0 && level < static_cast<int32_t>(textures.size()) ? textures[static_cast<size_t>(level)] : -1;
}

// The sheet and border textures past the first are named by their number from 2 on.
CString Numbered(const char* stem, size_t number, const char* extension)
{
  return CString(stem) + CString(std::to_string(number).c_str()) + extension;
}
} // namespace

int32_t CProvinceManager::LevelFor(const std::vector<int32_t>& heights, float height)
{
  int32_t level = 0;
  for (size_t k = 0; k < heights.size(); ++k)
    if (height > static_cast<float>(heights[k]))
      level = static_cast<int32_t>(k) + 1;
  return level;
}

int32_t CProvinceManager::GetSheetLevel(float height) const
{
  return m_Map != nullptr ? LevelFor(m_Map->GetDefinition().terrainSheetHeights, height) : 0;
}

int32_t CProvinceManager::GetBorderLevel(float height) const
{
  return m_Map != nullptr ? LevelFor(m_Map->GetDefinition().borderHeights, height) : 0;
}

int32_t CProvinceManager::GetMapTexture(const CString& name) const
{
  static constexpr SNamedTexture NAMED[] = {
      {"base.dds", &CProvinceManager::m_BaseTexture},
      {"colormap.dds", &CProvinceManager::m_ColorMap},
      {"colormap_political.dds", &CProvinceManager::m_PoliticalColorMap},
      {"stripes.dds", &CProvinceManager::m_StripesTexture},
      {"texturesheetbump.dds", &CProvinceManager::m_SheetBumpTexture},
      {"colormap_water.dds", &CProvinceManager::m_WaterColorMap},
      {"noise_test2.dds", &CProvinceManager::m_NoiseTexture},
      {"map_overlay_tile.dds", &CProvinceManager::m_OverlayTexture},
      {"water_borders.dds", &CProvinceManager::m_WaterBorderTexture},
      {"water_diag_borders.dds", &CProvinceManager::m_WaterDiagBorderTexture},
      {"sea_normal.dds", &CProvinceManager::m_SeaNormalTexture},
  };
  for (const SNamedTexture& named : NAMED)
    if (name == named.name)
      return this->*named.member;
  return -1;
}

IDirect3DBaseTexture9* CProvinceManager::Texture(int32_t handle) const
{
  return m_Graphics != nullptr ? m_Graphics->GetTextureHandler().GetTexture(handle) : nullptr;
}

void CProvinceManager::LoadTerrainTextures()
{
  m_BaseTexture = LoadMapTexture("base.dds");
  m_ColorMap = LoadMapTexture("colormap.dds");
  m_PoliticalColorMap = LoadMapTexture("colormap_political.dds");
  m_StripesTexture = LoadMapTexture("stripes.dds");
  m_SheetBumpTexture = LoadMapTexture("texturesheetbump.dds");
  m_WaterColorMap = LoadMapTexture("colormap_water.dds");
  m_NoiseTexture = LoadMapTexture("noise_test2.dds");
  uint32_t width = 0;
  uint32_t height = 0;
  if (m_Graphics != nullptr)
    m_Graphics->GetTextureHandler().GetTextureSize(m_ColorMap, width, height);
  m_ColorMapWidth = static_cast<int32_t>(width);
  m_ColorMapHeight = static_cast<int32_t>(height);

  const SMapDefinition& definition = m_Map->GetDefinition();
  m_TextureSheets.push_back(LoadMapTexture("texturesheet.tga"));
  for (size_t n = 2; n <= definition.terrainSheetHeights.size() + 1; ++n)
    m_TextureSheets.push_back(LoadMapTexture(Numbered("texturesheet", n, ".tga")));
  m_BorderTextures.push_back(LoadMapTexture("borders.tga"));
  for (size_t n = 2; n <= definition.borderHeights.size() + 1; ++n)
    m_BorderTextures.push_back(LoadMapTexture(Numbered("borders", n, ".tga")));
  m_WaterBorderTexture = LoadMapTexture("water_borders.dds");
  m_WaterDiagBorderTexture = LoadMapTexture("water_diag_borders.dds");
  m_SeaNormalTexture = LoadMapTexture("sea_normal.dds");
  m_OverlayTexture = LoadMapTexture("map_overlay_tile.dds");
}

void CProvinceManager::LoadEffects()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  EffectHandler& effects = m_Graphics->GetEffectHandler();
  const CDirectorySettings* folders = GetDirectorySettings();
  m_TerrainEffectHandle = effects.Find(folders->ResolvePath(DATA_GFX, TERRAIN_EFFECT_FILE), TERRAIN_EFFECT_NAME, device);
  m_WaterEffectHandle = effects.Find(folders->ResolvePath(DATA_GFX, WATER_EFFECT_FILE), WATER_EFFECT_NAME, device);
  effects.Find(folders->ResolvePath(DATA_GFX, BORDER_EFFECT_FILE), BORDER_EFFECT_NAME, device);
  LookUpHandles();
}

void CProvinceManager::LookUpHandles()
{
  EffectHandler& effects = m_Graphics->GetEffectHandler();
  m_TerrainEffect = effects.GetEffect(m_TerrainEffectHandle);
  m_BorderEffect = effects.FindLoaded(BORDER_EFFECT_NAME);
  m_WaterEffect = effects.GetEffect(m_WaterEffectHandle);
  ID3DXEffect* terrain = m_TerrainEffect;
  auto parameter = [terrain](const char* name) { return terrain != nullptr ? terrain->GetParameterByName(nullptr, name) : nullptr; };
  auto technique = [terrain](const char* name) { return terrain != nullptr ? terrain->GetTechniqueByName(name) : nullptr; };
  static constexpr const char* TEXTURES[4] = {"tex0", "tex1", "tex2", "tex3"};
  for (size_t k = 0; k < 4; ++k)
    m_TerrainTex[k] = parameter(TEXTURES[k]);
  m_TerrainWvp = parameter("WorldViewProjectionMatrix");
  m_TerrainWorld = parameter("WorldMatrix");
  m_TerrainView = parameter("ViewMatrix");
  m_TerrainProjection = parameter("ProjectionMatrix");
  m_TerrainLightDir = parameter("LightDirection");
  m_ColorMapHeightParam = parameter("ColorMapHeight");
  m_ColorMapWidthParam = parameter("ColorMapWidth");
  m_ColorMapTexHeightParam = parameter("ColorMapTextureHeight");
  m_ColorMapTexWidthParam = parameter("ColorMapTextureWidth");
  m_MapWidthParam = parameter("MapWidth");
  m_MapHeightParam = parameter("MapHeight");
  m_BorderWidthParam = parameter("BorderWidth");
  m_BorderHeightParam = parameter("BorderHeight");
  m_TechGraphical = technique("TerrainShader_Graphical");
  m_TechGeneral = technique("TerrainShader_General");
  m_TechGeneralLow = technique("TerrainShader_General_Low");
  m_TechBorder = technique("TerrainShader_Border");
  m_TechBeachGraphical = technique("BeachShader_Graphical");
  m_TechBeachGeneral = technique("BeachShader_General");
  m_TechBeachGeneralLow = technique("BeachShader_General_Low");
  m_TechTree = technique("TreeShader");

  m_BorderWvp = m_BorderEffect != nullptr ? m_BorderEffect->GetParameterByName(nullptr, "WorldViewProjectionMatrix") : nullptr;
  m_TechWaterBorder = m_BorderEffect != nullptr ? m_BorderEffect->GetTechniqueByName("WaterBorderShader") : nullptr;

  // Six techniques, then parameters.
  for (size_t k = 0; k < WATER_HANDLE_NAMES.size(); ++k)
  {
    const char* name = WATER_HANDLE_NAMES[k];
    m_WaterHandles[k] = m_WaterEffect == nullptr ? nullptr
                        : k < WATER_TECHNIQUES  ? m_WaterEffect->GetTechniqueByName(name)
                                                : m_WaterEffect->GetParameterByName(nullptr, name);
  }
}

void CProvinceManager::LoadShaders()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  auto reload = [&textures](int32_t handle) {
    if (handle >= 0)
      textures.LoadTexture(handle, false);
  };
  for (int32_t handle : m_TextureSheets)
    reload(handle);
  for (int32_t handle : m_BorderTextures)
    reload(handle);
  reload(m_NoiseTexture);
  reload(m_ColorMap);
  uint32_t width = 0;
  uint32_t height = 0;
  textures.GetTextureSize(m_ColorMap, width, height);
  m_ColorMapWidth = static_cast<int32_t>(width);
  m_ColorMapHeight = static_cast<int32_t>(height);
  reload(m_BaseTexture);
  reload(m_ColorMap);
  reload(m_StripesTexture);
  reload(m_SheetBumpTexture);
  reload(m_WaterColorMap);
  EffectHandler& effects = m_Graphics->GetEffectHandler();
  effects.Reload(TERRAIN_EFFECT_NAME, device);
  effects.Reload(WATER_EFFECT_NAME, device);
  reload(m_SeaNormalTexture);
  reload(m_PoliticalColorMap);
  if (m_BeachManager != nullptr && m_WavesEnabled)
    m_BeachManager->ReloadEffect();
  effects.Reload(BORDER_EFFECT_NAME, device);
  LookUpHandles();
  if (m_RiverManager != nullptr)
    m_RiverManager->ReloadEffect();
  // The provinces' weather models reload with their own drawing.
}

void CProvinceManager::SetViewParameters(ID3DXEffect* effect) const
{
  if (m_View != nullptr)
  {
    if (m_TerrainView != nullptr)
      effect->SetMatrix(m_TerrainView, &m_View->GetCamera().GetViewMatrix());
    if (m_TerrainProjection != nullptr)
      effect->SetMatrix(m_TerrainProjection, &m_View->GetCamera().GetProjectionMatrix());
  }
  if (m_TerrainLightDir != nullptr && m_MapLight != nullptr)
  {
    const Vector3 direction = m_MapLight->GetDirection();
    effect->SetValue(m_TerrainLightDir, &direction, sizeof(float) * 3);
  }
}

void CProvinceManager::SetCommonParameters(ID3DXEffect* effect, bool textureSize) const
{
  SetViewParameters(effect);
  effect->SetFloat(m_ColorMapHeightParam, static_cast<float>(m_ColorMapHeight));
  effect->SetFloat(m_ColorMapWidthParam, static_cast<float>(m_ColorMapWidth));
  if (textureSize)
  {
    effect->SetFloat(m_ColorMapTexHeightParam, NextPowerOfTwo(m_ColorMapHeight));
    effect->SetFloat(m_ColorMapTexWidthParam, NextPowerOfTwo(m_ColorMapWidth));
  }
  effect->SetFloat(m_MapWidthParam, static_cast<float>(m_Map->GetWidth()));
  effect->SetFloat(m_MapHeightParam, static_cast<float>(m_Map->GetHeight()));
  effect->SetFloat(m_BorderWidthParam, static_cast<float>(m_QuadWidth));
  effect->SetFloat(m_BorderHeightParam, static_cast<float>(m_QuadHeight));
}

void CProvinceManager::SetQuadParameters(ID3DXEffect* effect, const CTerrainQuad& quad, bool offsetTexture,
                                         bool commit) const
{
  // A quad without its texture leaves the previous quad's in place.
  if (offsetTexture && quad.Texture != nullptr)
  {
    effect->SetTexture(m_TerrainTex[1], quad.Texture);
    effect->SetFloat("TerrainIndexOffsetX", static_cast<float>(quad.TexturePlacement.offsetX));
    effect->SetFloat("TerrainIndexOffsetY", static_cast<float>(quad.TexturePlacement.offsetY));
    effect->SetFloat("TerrainIndexSizeX", static_cast<float>(quad.TexturePlacement.sizeX));
    effect->SetFloat("TerrainIndexSizeY", static_cast<float>(quad.TexturePlacement.sizeY));
  }
  if (m_TerrainWvp != nullptr)
    effect->SetMatrix(m_TerrainWvp, &quad.WorldViewProjection);
  if (m_TerrainWorld != nullptr)
    effect->SetMatrix(m_TerrainWorld, &quad.Offset);
  effect->SetMatrix("AbsoluteWorldMatrix", &quad.World);
  if (commit)
    effect->CommitChanges();
}

void CProvinceManager::DrawTerrain()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  ID3DXEffect* effect = m_TerrainEffect;
  if (device == nullptr || effect == nullptr || m_Camera == nullptr)
    return;
  const bool graphical = GetSettings()->GetMapRenderingOptions().GetMode() == 0;
  const int32_t sheet = GetSheetLevel(m_Camera->GetHeight());
  const bool low = !graphical && sheet > 0;
  effect->SetTechnique(graphical ? m_TechGraphical : low ? m_TechGeneralLow : m_TechGeneral);
  SetStates(device, {{D3DRS_ALPHABLENDENABLE, FALSE},
                     {D3DRS_SRCBLEND, D3DBLEND_ONE},
                     {D3DRS_DESTBLEND, D3DBLEND_ZERO},
                     {D3DRS_CULLMODE, D3DCULL_CCW}});
  UINT passes = 0;
  effect->Begin(&passes, 0);
  SetCommonParameters(effect, true);
  effect->SetTexture(m_TerrainTex[0], Texture(m_BaseTexture));
  const float bias = graphical ? -1.5f : -2.5f;
  SetLodBias(device, 0, bias);
  SetLodBias(device, 1, bias);
  const Vector3 eye = m_Camera->GetEyePosition();
  for (UINT pass = 0; pass < passes; ++pass)
  {
    effect->BeginPass(pass);
    effect->SetValue("cameraPos", &eye, sizeof(float) * 3);
    effect->SetTexture(m_TerrainTex[2], m_ViewsTextureManager->GetTexture1());
    effect->SetTexture(m_TerrainTex[3], m_ViewsTextureManager->GetTexture2());
    effect->SetTexture("tex4", Texture(graphical ? m_ColorMap : m_PoliticalColorMap));
    effect->SetTexture("tex5", Texture(low ? m_OverlayTexture : m_NoiseTexture));
    effect->SetTexture("tex6", Texture(LevelTexture(m_TextureSheets, sheet)));
    if (!graphical)
    {
      effect->SetTexture("tex7", Texture(m_StripesTexture));
      effect->SetTexture("tex8", Texture(m_SheetBumpTexture));
    }
    device->SetVertexDeclaration(m_VertexDeclarations[1]);
    for (int32_t index : m_VisibleQuads)
    {
      const CTerrainQuad& quad = m_Quads[static_cast<size_t>(index)];
      if (quad.Meshes[0].GetIndexCount() == 0)
        continue;
      SetQuadParameters(effect, quad, true, true);
      quad.Meshes[1].DrawWithIndicesOf(device, quad.Meshes[0]);
    }
    effect->CommitChanges();
    effect->EndPass();
  }
  effect->End();
  SetLodBias(device, 0, 0.0f);
  SetLodBias(device, 1, 0.0f);
  SetStates(device, {{D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                     {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
                     {D3DRS_CULLMODE, D3DCULL_NONE}});
}

void CProvinceManager::DrawBeaches()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  ID3DXEffect* effect = m_TerrainEffect;
  if (device == nullptr || effect == nullptr || m_Camera == nullptr)
    return;
  SetStates(device, {{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_ONE}});
  const bool graphical = GetSettings()->GetMapRenderingOptions().GetMode() == 0;
  const int32_t sheet = GetSheetLevel(m_Camera->GetHeight());
  effect->SetTechnique(graphical ? m_TechBeachGraphical : sheet > 0 ? m_TechBeachGeneralLow : m_TechBeachGeneral);
  effect->SetFloat(m_ColorMapHeightParam, static_cast<float>(m_ColorMapHeight));
  effect->SetFloat(m_ColorMapWidthParam, static_cast<float>(m_ColorMapWidth));
  effect->SetFloat(m_MapWidthParam, static_cast<float>(m_Map->GetWidth()));
  effect->SetFloat(m_MapHeightParam, static_cast<float>(m_Map->GetHeight()));
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  SetViewParameters(effect);
  if (graphical)
    effect->SetTexture("tex4", Texture(m_ColorMap));
  else
  {
    effect->SetTexture("tex4", Texture(m_PoliticalColorMap));
    effect->SetTexture(m_TerrainTex[0], Texture(m_BaseTexture));
  }
  effect->SetTexture(m_TerrainTex[2], m_ViewsTextureManager->GetTexture1());
  effect->SetTexture("tex6", Texture(LevelTexture(m_TextureSheets, sheet)));
  effect->SetFloat(m_BorderWidthParam, static_cast<float>(m_QuadWidth));
  effect->SetFloat(m_BorderHeightParam, static_cast<float>(m_QuadHeight));
  SetLodBias(device, 0, graphical ? -1.7f : -2.5f);
  device->SetVertexDeclaration(m_VertexDeclarations[2]);
  for (int32_t index : m_VisibleQuads)
  {
    const CTerrainQuad& quad = m_Quads[static_cast<size_t>(index)];
    if (quad.Meshes[3].GetVertexCount() == 0)
      continue;
    SetQuadParameters(effect, quad, true, false);
    if (quad.Meshes[4].GetIndexCount() == 0)
      continue;
    effect->CommitChanges();
    quad.Meshes[3].DrawWithIndicesOf(device, quad.Meshes[4]);
  }
  effect->CommitChanges();
  effect->EndPass();
  effect->End();
  SetLodBias(device, 0, 0.0f);
  SetStates(device, {{D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                     {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
                     {D3DRS_CULLMODE, D3DCULL_NONE}});
}

void CProvinceManager::DrawProvinceBorders()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  ID3DXEffect* effect = m_TerrainEffect;
  if (device == nullptr || effect == nullptr || m_Camera == nullptr)
    return;
  SetStates(device, {{D3DRS_ALPHABLENDENABLE, TRUE},
                     {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                     {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}});
  effect->SetTechnique(m_TechBorder);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  SetCommonParameters(effect, true);
  for (UINT pass = 0; pass < passes; ++pass)
  {
    effect->BeginPass(pass);
    effect->SetTexture("tex4", m_ViewsTextureManager->GetAdjacencyTexture());
    const int32_t level = GetBorderLevel(m_Camera->GetHeight());
    effect->SetTexture(m_TerrainTex[2], Texture(LevelTexture(m_BorderTextures, level)));
    device->SetVertexDeclaration(m_VertexDeclarations[3]);
    for (int32_t index : m_VisibleQuads)
    {
      const CTerrainQuad& quad = m_Quads[static_cast<size_t>(index)];
      if (quad.Meshes[2].GetVertexCount() == 0)
        continue;
      SetQuadParameters(effect, quad, false, true);
      quad.Meshes[2].Draw(device);
    }
    effect->CommitChanges();
    effect->EndPass();
  }
  effect->End();
  SetStates(device, {{D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}});
}

void CProvinceManager::DrawWaterBorders()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  ID3DXEffect* effect = m_BorderEffect;
  if (device == nullptr || effect == nullptr || m_BorderMeshes == nullptr)
    return;
  SetStates(device, {{D3DRS_ZWRITEENABLE, TRUE}, {D3DRS_ZENABLE, FALSE}, {D3DRS_ALPHABLENDENABLE, TRUE}});
  effect->SetTechnique(m_TechWaterBorder);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  effect->SetTexture("tex1", Texture(m_WaterBorderTexture));
  effect->SetTexture("tex3", Texture(m_WaterDiagBorderTexture));
  device->SetVertexDeclaration(m_VertexDeclarations[4]);
  for (int32_t index : m_VisibleQuads)
  {
    const CPrimitivesContainer& mesh = m_BorderMeshes[static_cast<size_t>(index)];
    if (mesh.GetVertexCount() == 0)
      continue;
    if (m_BorderWvp != nullptr)
      effect->SetMatrix(m_BorderWvp, &m_Quads[static_cast<size_t>(index)].WorldViewProjection);
    effect->CommitChanges();
    mesh.Draw(device);
  }
  effect->EndPass();
  effect->End();
  SetStates(device, {{D3DRS_ZWRITEENABLE, TRUE}, {D3DRS_ZENABLE, TRUE}, {D3DRS_ALPHABLENDENABLE, FALSE}});
}

std::array<float, 4> CProvinceManager::WaterMinMaxUv(int32_t width, int32_t height)
{
  const auto power = [](int32_t side)
  {
    int32_t p = 1;
    while (p < side)
      p *= 2;
    return static_cast<float>(p);
  };
  const float pw = power(width);
  const float ph = power(height);
  return {0.5f / pw, 0.5f / ph, static_cast<float>(width) / pw - 0.5f / pw,
          static_cast<float>(height) / ph - 0.5f / ph};
}

float CProvinceManager::WaterTime(double seconds)
{
  double t = -seconds;
  while (t < -100.0)
    t += 100.0;
  return static_cast<float>(t);
}

void CProvinceManager::RenderWater()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr || m_Camera == nullptr || m_View == nullptr || m_Map == nullptr)
    return;
  const float height = m_Camera->GetHeight();
  const bool far = GetSheetLevel(height) > 0;
  SetStates(device, {{D3DRS_ALPHABLENDENABLE, TRUE},
                     {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                     {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
                     {D3DRS_CULLMODE, D3DCULL_NONE},
                     // The sea lies under everything drawn after it.
                     {D3DRS_ZENABLE, FALSE},
                     {D3DRS_ZWRITEENABLE, FALSE}});
  for (DWORD stage = 0; stage < 2; ++stage)
  {
    device->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  }
  ID3DXEffect* effect = m_WaterEffect;
  if (effect == nullptr)
    return;
  const CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  const int32_t mode = options.GetMode();
  const bool colour = mode == 0 || mode == 2 || mode == 14 || mode == 16 || mode == 17;
  // The technique handles: far, simple, near, then each with the map-mode colours.
  const size_t kind = options.IsSimpleWater() ? 1 : far ? 0 : 2;
  effect->SetTechnique(m_WaterHandles[kind + (colour ? 3 : 0)]);
  if (!options.IsSimpleWater())
  {
    if (!far && effect->GetParameterByName(nullptr, "Time") != nullptr)
    {
      const float time = WaterTime(Now());
      effect->SetFloat("Time", time);
    }
    effect->SetTexture("ColorTex", Texture(m_WaterColorMap));
    effect->SetTexture("OverlayTex", Texture(m_OverlayTexture));
    effect->SetTexture("FOWTex", m_ViewsTextureManager ? m_ViewsTextureManager->GetFogOfWarTexture() : nullptr);
    effect->SetTexture("NormalTex", Texture(m_SeaNormalTexture));
  }
  if (colour)
  {
    effect->SetTexture("color0", m_ViewsTextureManager ? m_ViewsTextureManager->GetTexture1() : nullptr);
    effect->SetTexture("color1", m_ViewsTextureManager ? m_ViewsTextureManager->GetTexture2() : nullptr);
    effect->SetTexture("stripes", Texture(m_StripesTexture));
  }
  const CPoint<float> position = m_Camera->GetPosition();
  const std::array<float, 4> camera = {std::trunc(position.x), 0.0f, std::trunc(position.y), 0.0f};
  effect->SetValue("CameraPosition", camera.data(), sizeof(camera));
  const Matrix4 viewProjection = m_View->GetCamera().GetViewMatrix() * m_View->GetCamera().GetProjectionMatrix();
  effect->SetMatrix("ViewProjectionMatrix", &viewProjection);
  device->SetVertexDeclaration(m_VertexDeclarations[WATER_FAR_DECLARATION]);
  D3DSURFACE_DESC desc{};
  auto* waterMap = static_cast<IDirect3DTexture9*>(Texture(m_WaterColorMap));
  if (waterMap != nullptr && SUCCEEDED(waterMap->GetLevelDesc(0, &desc)))
  {
    const std::array<float, 4> uv = WaterMinMaxUv(static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height));
    effect->SetValue("MinMaxUV", uv.data(), sizeof(uv));
  }
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  const auto w = static_cast<float>(m_Map->GetWidth());
  const auto h = static_cast<float>(m_Map->GetHeight());
  for (const float x0 : {0.0f, -w, w})
  {
    const std::array<float, 16> fan = {x0, 0, 0, 0, x0 + w, 0, 1, 0, x0 + w, h, 1, 1, x0, h, 0, 1};
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan.data(), sizeof(float) * 4);
  }
  effect->EndPass();
  effect->End();
  // The land that follows is drawn with the depth test as before the sea.
  SetStates(device, {{D3DRS_ZENABLE, TRUE}, {D3DRS_ZWRITEENABLE, TRUE}});
}
