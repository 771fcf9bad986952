// CViewsTextureManager: the dynamic textures through which the map's shaders learn the game's state: each
// province's two map-mode colours (a texel an id), a block of adjacency and border data per province, the fog of
// war over the map and the sea zones' two colours over the map. All are written on the processor through locks.
#pragma once

#include "scene/lostdevice.h"

#include <array>
#include <cstdint>
#include <vector>

class CBorderManager;
class CMap;
class CProvince;
class CProvinceGraphics;
class CProvinceManager;
class CTorGraphics;
struct IDirect3DTexture9;

class CViewsTextureManager : public CLostDeviceInterface
{
public:
  static constexpr int32_t COLOUR_SIDE = 256;
  static constexpr int32_t ADJACENCY_SIDE = 512;
  static constexpr int32_t TEXELS_PER_PROVINCE = 14;
  static constexpr int32_t SAMPLE_WIDTH = 512;
  static constexpr int32_t SAMPLE_HEIGHT = 256;
  // The empty sample of the water textures: over land and outside every province.
  static constexpr uint32_t NO_WATER = 0x80808080u;
  // The Update calls after a reset that bring the full refresh.
  static constexpr int32_t REFRESH_DELAY = 5;

  // Registers for device loss and makes the textures at once; the full refresh follows five Update calls later.
  CViewsTextureManager(CTorGraphics* graphics, CProvinceManager* provinces);
  ~CViewsTextureManager();
  CViewsTextureManager(const CViewsTextureManager&) = delete;
  CViewsTextureManager& operator=(const CViewsTextureManager&) = delete;

  void OnLostDevice() override;
  void OnResetDevice() override;

  // Null while the device is lost or when a texture could not be made.
  IDirect3DTexture9* GetTexture1() const { return m_Texture1; }
  IDirect3DTexture9* GetTexture2() const { return m_Texture2; }
  IDirect3DTexture9* GetAdjacencyTexture() const { return m_AdjacencyTexture; }
  IDirect3DTexture9* GetFogOfWarTexture() const { return m_FogOfWarTexture; }
  IDirect3DTexture9* GetWaterTexture1() const { return m_WaterTexture1; }
  IDirect3DTexture9* GetWaterTexture2() const { return m_WaterTexture2; }
  bool IsRefreshPending() const { return m_RefreshPending; }
  // A full refresh on the next Update, or when the countdown after a reset ends.
  void ArmRefresh() { m_RefreshPending = true; }

  // Takes a copy of the entry list (index the province id), then refills the colour textures, the water
  // textures in the modes that use water colours, and the fog of war when asked.
  void RefreshMapColors(const std::vector<CProvinceGraphics*>& entries, bool refreshFog);
  // Once a frame: the deferred refresh after a reset.
  void Update();
  void UpdateProvinceColorTextures();
  void UpdateWaterTextures();
  void UpdateFogOfWar();
  void UpdateAdjacencyTexture();
  // The provinces' neighbours and corner cells are read again on the next adjacency update.
  void ForgetAdjacencyLayout() { m_AdjacencyLayout.built = false; }

private:
  // Per province id, the neighbours (their ids) and then the corners (their cells in the border table, -1 for a
  // point it does not hold), and what the layout was read from.
  struct SAdjacencyLayout
  {
    bool built = false;
    size_t entryCount = 0;
    size_t cornerListCount = 0;
    const CBorderManager* borders = nullptr;
    size_t cellCount = 0;
    std::vector<const CProvince*> provinces;
    std::vector<uint8_t> hasTemplate;
    std::vector<int32_t> first;
    std::vector<int32_t> adjacencyCounts;
    std::vector<int32_t> items;
  };
  void BuildAdjacencyLayout();
  // A texel of the map-mode colour after the selection rule, in A8R8G8B8.
  static uint32_t SelectedColour(uint32_t colour, bool selected, int32_t mode);
  bool IsSeenWithoutFog() const;
  // For each sample of the map, row by row, the place in m_SeaIds (plus one) of the sea province under it; 0
  // over land and outside provinces. The map's pixels never change, so they are looked up once.
  const std::vector<int32_t>& SeaSamples(const CMap& map);

  CTorGraphics* m_Graphics;
  CProvinceManager* m_ProvinceManager;
  IDirect3DTexture9* m_Texture1 = nullptr;
  IDirect3DTexture9* m_Texture2 = nullptr;
  IDirect3DTexture9* m_AdjacencyTexture = nullptr;
  IDirect3DTexture9* m_FogOfWarTexture = nullptr;
  IDirect3DTexture9* m_WaterTexture1 = nullptr;
  IDirect3DTexture9* m_WaterTexture2 = nullptr;
  std::vector<CProvinceGraphics*> m_Entries;
  bool m_RefreshPending = false;
  int32_t m_RefreshCountdown = 0;
  // Each warned of once: a province whose adjacency data would spill into the next one's block, and a map
  // whose provinces outgrow a texture.
  std::vector<int32_t> m_WarnedSpills;
  bool m_WarnedCapacity = false;
  const CMap* m_SeaSamplesMap = nullptr;
  std::vector<int32_t> m_SeaSamples;
  std::vector<int32_t> m_SeaIds;
  // The two colour textures' texels of the last refresh, by id.
  std::array<std::vector<uint32_t>, 2> m_Texels;
  SAdjacencyLayout m_AdjacencyLayout;
};
