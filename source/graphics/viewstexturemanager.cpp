/*
 * Fills the textures from which the map is coloured: two province colour textures with one texel
 * an id, an adjacency texture with a fixed block of texels a province, and fog and water textures
 * that sample the map on a coarse grid. RefreshMapColors stores the province entries and updates
 * at once, while Update repeats the work from the stored entries some calls after the device was
 * reset. The textures live only between OnResetDevice and OnLostDevice, and each update returns
 * early when its texture is null. UpdateAdjacencyTexture is called on its own and reads the
 * province manager's entries instead of the stored ones.
 */
#include "graphics/viewstexturemanager.h"

#include "app/application.h"
#include "config/settings.h"
#include "core/log.h"
#include "gfx/color.h"
#include "graphics/bordermanager.h"
#include "graphics/provincegraphics.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphics.h"
#include "ingame/toridler.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/player.h"

#include <algorithm>
#include <utility>

namespace
{
// A locked texture's level 0, written whole (discard) and unlocked when it goes.
class CLockedTexels
{
public:
  explicit CLockedTexels(IDirect3DTexture9* texture) : m_Texture(texture)
  {
    // A null texture or a failed lock leaves m_Locked false; callers must ask IsLocked before they
    // touch Row or Texel, as m_Rect then holds no memory.
    m_Locked = texture != nullptr && SUCCEEDED(texture->LockRect(0, &m_Rect, nullptr, D3DLOCK_DISCARD));
  }
  ~CLockedTexels()
  {
    if (m_Locked)
      Unlock();
  }
  CLockedTexels(const CLockedTexels&) = delete;
  CLockedTexels& operator=(const CLockedTexels&) = delete;
  bool IsLocked() const { return m_Locked; }
  bool Unlock()
  {
    // Cleared before the call, so the destructor does not unlock a second time, even when this
    // unlock fails.
    m_Locked = false;
    return SUCCEEDED(m_Texture->UnlockRect(0));
  }
  // Rows are stepped by the pitch the lock returned, which may be larger than the width times the
  // texel size.
  uint8_t* Row(int32_t row) const { return static_cast<uint8_t*>(m_Rect.pBits) + static_cast<size_t>(row) * m_Rect.Pitch; }
  // For the four-byte formats only; the one-byte fog texture is written through Row.
  uint32_t& Texel(int32_t column, int32_t row) const { return reinterpret_cast<uint32_t*>(Row(row))[column]; }

private:
  IDirect3DTexture9* m_Texture;
  D3DLOCKED_RECT m_Rect{};
  bool m_Locked = false;
};

void Release(IDirect3DTexture9*& texture)
{
  if (texture != nullptr)
    texture->Release();
  texture = nullptr;
}

} // namespace

CViewsTextureManager::CViewsTextureManager(CTorGraphics* graphics, CProvinceManager* provinces)
    : m_Graphics(graphics), m_ProvinceManager(provinces)
{
  if (m_Graphics != nullptr)
    m_Graphics->AddLostDeviceInterface(this);
  OnResetDevice();
}

CViewsTextureManager::~CViewsTextureManager()
{
  // Deregistered before the textures go, so that no device callback can reach an object half torn
  // down.
  if (m_Graphics != nullptr)
    m_Graphics->RemoveLostDeviceInterface(this);
  OnLostDevice();
}

// Textures in D3DPOOL_DEFAULT must all be released before a Direct3D 9 device can be reset. Each
// pointer becomes null, which turns the updates into no-ops until OnResetDevice has run.
void CViewsTextureManager::OnLostDevice()
{
  for (IDirect3DTexture9** texture : {&m_Texture1, &m_Texture2, &m_AdjacencyTexture, &m_FogOfWarTexture,
                                      &m_WaterTexture1, &m_WaterTexture2})
    Release(*texture);
}

// Overwrites the texture pointers without releasing them, so it may run only from the constructor
// or after OnLostDevice. Without a device no texture is made, but the refresh is still scheduled.
void CViewsTextureManager::OnResetDevice()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device != nullptr)
  {
    auto make = [device](UINT width, UINT height, D3DFORMAT format, IDirect3DTexture9*& texture)
    {
      // D3DLOCK_DISCARD, with which CLockedTexels locks, is allowed only on dynamic textures. A
      // failed creation leaves null, so the other textures stay usable.
      if (FAILED(device->CreateTexture(width, height, 1, D3DUSAGE_DYNAMIC, format, D3DPOOL_DEFAULT, &texture, nullptr)))
        texture = nullptr;
    };
    make(COLOUR_SIDE, COLOUR_SIDE, D3DFMT_A8R8G8B8, m_Texture1);
    make(COLOUR_SIDE, COLOUR_SIDE, D3DFMT_A8R8G8B8, m_Texture2);
    make(ADJACENCY_SIDE, ADJACENCY_SIDE, D3DFMT_A8R8G8B8, m_AdjacencyTexture);
    make(SAMPLE_WIDTH, SAMPLE_HEIGHT, D3DFMT_L8, m_FogOfWarTexture);
    make(SAMPLE_WIDTH, SAMPLE_HEIGHT, D3DFMT_A8R8G8B8, m_WaterTexture1);
    make(SAMPLE_WIDTH, SAMPLE_HEIGHT, D3DFMT_A8R8G8B8, m_WaterTexture2);
  }
  m_RefreshPending = true;
  m_RefreshCountdown = REFRESH_DELAY;
}

void CViewsTextureManager::RefreshMapColors(const std::vector<CProvinceGraphics*>& entries, bool refreshFog)
{
  // The vector is copied but the entries are not: they must outlive this manager's use of them,
  // since a later Update reads the same pointers again.
  m_Entries = entries;
  UpdateProvinceColorTextures();
  if (GetSettings()->GetMapRenderingOptions().IsModeInFirstGroup())
    UpdateWaterTextures();
  if (refreshFog)
    UpdateFogOfWar();
}

void CViewsTextureManager::Update()
{
  // The countdown runs only while a refresh is pending. With a countdown of 3, the first two calls
  // return here and the third does the work; m_RefreshPending then stops it until the next device
  // reset.
  if (!m_RefreshPending || --m_RefreshCountdown > 0)
    return;
  UpdateProvinceColorTextures();
  if (GetSettings()->GetMapRenderingOptions().IsModeInFirstGroup())
    UpdateWaterTextures();
  UpdateFogOfWar();
  m_RefreshPending = false;
}

// Works the selection into a province's colour. In mode 0 the green channel is given up as a
// marker, 0.1 for selected and 0 for the rest, so whatever green the colour had is lost. In the
// other modes an unselected colour passes through untouched, alpha included, and a selected one is
// brightened by 0.1 a channel, capped at 1: a red of 0.95 becomes 1.0, not 1.05. Every colour that
// is changed comes out opaque.
uint32_t CViewsTextureManager::SelectedColour(uint32_t argb, bool selected, int32_t mode)
{
  if (mode != 0 && !selected)
    return argb;
  CColor colour;
  colour.SetArgb(argb);
  float red = colour.GetRed();
  float green = colour.GetGreen();
  float blue = colour.GetBlue();
  if (mode == 0)
    green = selected ? 0.1f : 0.0f;
  else if (selected)
  {
    red = std::min(red + 0.1f, 1.0f);
    green = std::min(green + 0.1f, 1.0f);
    blue = std::min(blue + 0.1f, 1.0f);
  }
  colour.Set(red, green, blue, 1.0f);
  // Stored as the machine stores the value: blue, green, red, alpha in memory.
  return colour.ToArgb();
}

void CViewsTextureManager::UpdateProvinceColorTextures()
{
  if (m_Texture1 == nullptr || m_Texture2 == nullptr)
    return;
  const int32_t mode = GetSettings()->GetMapRenderingOptions().GetMode();
  // One texel an id: ids past the texture are not written, and the map says so once.
  const auto count = static_cast<int32_t>(std::min<size_t>(m_Entries.size(), COLOUR_SIDE * COLOUR_SIDE));
  if (count < static_cast<int32_t>(m_Entries.size()) && !m_WarnedCapacity)
  {
    m_WarnedCapacity = true;
    KLOG(LOG_ERROR) << "The map has more provinces than the map-mode textures hold: ids from " << count
                    << " on are not drawn." << std::endl;
  }
  enum class EFill
  {
    DONE,
    NOT_LOCKED,
    NOT_UNLOCKED
  };
  // Both colours of every id in one walk over the entries, then copied into each texture in turn.
  m_Texels[0].assign(static_cast<size_t>(std::max(count, 0)), 0);
  m_Texels[1].assign(static_cast<size_t>(std::max(count, 0)), 0);
  // Id 0 is no province, so its texel is left out here and in the copy below.
  for (int32_t id = 1; id < count; ++id)
  {
    const CProvinceGraphics* entry = m_Entries[static_cast<size_t>(id)];
    if (entry == nullptr)
      continue;
    const CProvince* province = entry->GetProvince();
    const bool selected = province != nullptr && province->IsSelected();
    m_Texels[0][static_cast<size_t>(id)] = SelectedColour(entry->GetMapColor(), selected, mode);
    m_Texels[1][static_cast<size_t>(id)] = SelectedColour(entry->GetSecondColor(), selected, mode);
  }
  auto fill = [this, count](IDirect3DTexture9* texture, bool second)
  {
    CLockedTexels texels(texture);
    if (!texels.IsLocked())
      return EFill::NOT_LOCKED;
    const std::vector<uint32_t>& values = m_Texels[second ? 1 : 0];
    // Ids without entry keep what the texture held.
    for (int32_t id = 1; id < count; ++id)
      if (m_Entries[static_cast<size_t>(id)] != nullptr)
        texels.Texel(id % COLOUR_SIDE, id / COLOUR_SIDE) = values[static_cast<size_t>(id)];
    return texels.Unlock() ? EFill::DONE : EFill::NOT_UNLOCKED;
  };
  const EFill first = fill(m_Texture1, false);
  if (first != EFill::DONE)
  {
    KLOG(LOG_ERROR) << (first == EFill::NOT_LOCKED ? "Locking" : "Unlocking") << " a texture for Texture1 update failed."
                    << std::endl;
    return;
  }
  if (fill(m_Texture2, true) == EFill::NOT_LOCKED)
    KLOG(LOG_ERROR) << "Locking a texture for Texture2 update failed." << std::endl;
}

void CViewsTextureManager::UpdateWaterTextures()
{
  const CMap* map = m_ProvinceManager != nullptr ? m_ProvinceManager->GetMap() : nullptr;
  // The entries are indexed by the map's province ids, so a list of another length, such as the
  // empty one before the first RefreshMapColors, does not belong to this map and is not drawn.
  if (m_WaterTexture1 == nullptr || m_WaterTexture2 == nullptr || map == nullptr ||
      static_cast<int32_t>(m_Entries.size()) != map->GetProvinceCount())
    return;
  CLockedTexels first(m_WaterTexture1);
  if (!first.IsLocked())
  {
    KLOG(LOG_ERROR) << "Locking a texture for WaterTexture update failed." << std::endl;
    return;
  }
  // Should this lock fail, the first texture is unlocked by its guard on return.
  CLockedTexels second(m_WaterTexture2);
  if (!second.IsLocked())
  {
    KLOG(LOG_ERROR) << "Locking a texture for WaterTexture update failed." << std::endl;
    return;
  }
  const std::vector<int32_t>& samples = SeaSamples(*map);
  // The colours of the map's sea provinces gathered first, so the samples read a small table, not the entries.
  struct SPair
  {
    uint32_t map;
    uint32_t second;
  };
  // Slot 0 stands for samples without sea and stays NO_WATER; the sea province at m_SeaIds[k] has
  // slot k + 1. A sea province without an entry keeps NO_WATER too.
  std::vector<SPair> colours(m_SeaIds.size() + 1, SPair{NO_WATER, NO_WATER});
  const auto count = static_cast<int32_t>(m_Entries.size());
  for (size_t k = 0; k < m_SeaIds.size(); ++k)
  {
    const int32_t id = m_SeaIds[k];
    if (const CProvinceGraphics* entry = id >= 1 && id < count ? m_Entries[static_cast<size_t>(id)] : nullptr)
      colours[k + 1] = {entry->GetMapColor(), entry->GetSecondColor()};
  }
  for (int32_t i = 0; i < SAMPLE_HEIGHT; ++i)
  {
    const int32_t* sea = samples.data() + static_cast<size_t>(i) * SAMPLE_WIDTH;
    uint32_t* row1 = &first.Texel(0, i);
    uint32_t* row2 = &second.Texel(0, i);
    for (int32_t j = 0; j < SAMPLE_WIDTH; ++j)
    {
      const SPair& pair = colours[static_cast<size_t>(sea[j])];
      row1[j] = pair.map;
      row2[j] = pair.second;
    }
  }
}

// Finds once for each map which sea province lies under each sample, and returns places in the
// colour table instead of ids. If the samples first meet sea province 40 and then 12, m_SeaIds is
// {40, 12}, their samples hold 1 and 2, and land holds 0. The result is kept by the map's address,
// so a map changed in place does not refresh it.
const std::vector<int32_t>& CViewsTextureManager::SeaSamples(const CMap& map)
{
  if (m_SeaSamplesMap == &map && !m_SeaSamples.empty())
    return m_SeaSamples;
  m_SeaSamplesMap = &map;
  m_SeaSamples.assign(static_cast<size_t>(SAMPLE_WIDTH) * SAMPLE_HEIGHT, 0);
  m_SeaIds.clear();
  // Each sea id's place in m_SeaIds, plus one; ids in the order the samples first meet them.
  std::vector<int32_t> slot(static_cast<size_t>(std::max(0, map.GetProvinceCount())), 0);
  // Held in 64 bits so that the sample index times the map's size cannot overflow below.
  const int64_t width = map.GetWidth();
  const int64_t height = map.GetHeight();
  for (int32_t i = 0; i < SAMPLE_HEIGHT; ++i)
    for (int32_t j = 0; j < SAMPLE_WIDTH; ++j)
    {
      const auto x = static_cast<int32_t>(j * width / SAMPLE_WIDTH);
      const auto y = static_cast<int32_t>(i * height / SAMPLE_HEIGHT);
      const CProvinceTemplate* sea = map.GetPixelTemplate(x, y);
      const int32_t id = sea != nullptr && !sea->IsLand() ? sea->GetId() : 0;
      // Land and pixels without a template arrive as 0 and keep the 0 the samples were filled
      // with; the upper bound guards the slot table.
      if (id < 1 || static_cast<size_t>(id) >= slot.size())
        continue;
      int32_t& place = slot[static_cast<size_t>(id)];
      if (place == 0)
      {
        m_SeaIds.push_back(id);
        place = static_cast<int32_t>(m_SeaIds.size());
      }
      m_SeaSamples[static_cast<size_t>(i) * SAMPLE_WIDTH + static_cast<size_t>(j)] = place;
    }
  return m_SeaSamples;
}

// True when there is no game state, no local country, no fog in the game, or the front end is
// running. UpdateFogOfWar relies on the first case: after a false answer it uses the state without
// checking it for null.
bool CViewsTextureManager::IsSeenWithoutFog() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || state->GetLocalPlayer().GetCountry().GetIndex() == 0 || !state->IsFogOfWar())
    return true;
  const CApplication* application = GetApplication();
  const auto* idler = application != nullptr ? dynamic_cast<const CTorIdler*>(application->GetIdler()) : nullptr;
  return idler != nullptr && idler->IsFrontEnd();
}

void CViewsTextureManager::UpdateFogOfWar()
{
  // The water is updated here in whatever map mode, while the callers' own water update depends on
  // the mode.
  UpdateWaterTextures();
  const CMap* map = m_ProvinceManager != nullptr ? m_ProvinceManager->GetMap() : nullptr;
  if (m_FogOfWarTexture == nullptr || map == nullptr)
    return;
  CLockedTexels fog(m_FogOfWarTexture);
  if (!fog.IsLocked())
  {
    KLOG(LOG_ERROR) << "Locking a texture for FOW update failed." << std::endl;
    return;
  }
  const bool seenAll = IsSeenWithoutFog();
  const int32_t width = map->GetWidth();
  const int32_t height = map->GetHeight();
  // A province is seen where the player knows it at level 2 or more; each province is asked once, not per sample.
  std::vector<uint8_t> known;
  if (!seenAll)
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    const CCountryTag player = state->GetLocalPlayer().GetCountry();
    const std::vector<CProvince*>& provinces = state->GetProvinces();
    known.assign(provinces.size(), 0);
    for (size_t id = 0; id < provinces.size(); ++id)
      if (provinces[id] != nullptr)
        known[id] = provinces[id]->GetIntelLevel(player) > 1 ? 1 : 0;
  }
  // Points beyond the right or lower edge are clamped to the last pixel, so the edge is repeated,
  // not wrapped. A pixel without a province, or with an id past the list, counts as unseen.
  auto seen = [map, width, height, &known](float fx, float fy)
  {
    const int32_t x = std::clamp(static_cast<int32_t>(fx), 0, std::max(0, width - 1));
    const int32_t y = std::clamp(static_cast<int32_t>(fy), 0, std::max(0, height - 1));
    const CProvinceTemplate* place = map->GetPixelTemplate(x, y);
    const int32_t id = place != nullptr ? place->GetId() : 0;
    return id > 0 && static_cast<size_t>(id) < known.size() && known[static_cast<size_t>(id)] != 0 ? 1.0f : 0.0f;
  };
  for (int32_t i = 0; i < SAMPLE_HEIGHT; ++i)
  {
    uint8_t* row = fog.Row(i);
    for (int32_t j = 0; j < SAMPLE_WIDTH; ++j)
    {
      if (seenAll)
      {
        row[j] = 255;
        continue;
      }
      const float fx = static_cast<float>(j) * static_cast<float>(width) / SAMPLE_WIDTH;
      const float fy = static_cast<float>(i) * static_cast<float>(height) / SAMPLE_HEIGHT;
      // The fractions of the sample's map position weigh four neighbouring pixels, which softens
      // the fog's edge. With a and b both 0.5 each pixel weighs a quarter, so one seen pixel of
      // four gives 0.25 and a stored 63; four seen ones give 255.
      const float a = fx - static_cast<float>(static_cast<int32_t>(fx));
      const float b = fy - static_cast<float>(static_cast<int32_t>(fy));
      const float value = (1.0f - b) * ((1.0f - a) * seen(fx + 0.5f, fy + 0.5f) + a * seen(fx + 1.5f, fy + 0.5f)) +
                          b * ((1.0f - a) * seen(fx + 0.5f, fy + 1.5f) + a * seen(fx + 1.5f, fy + 1.5f));
      row[j] = static_cast<uint8_t>(255.0f * value);
    }
  }
}

// Flattens the neighbours and corners of all provinces into one list. The items of province id run
// from first[id] up to, but not including, first[id + 1]: first its neighbours' ids,
// adjacencyCounts[id] of them, then the indices of its border cells. With 3 neighbours and 2
// corners for province 1, first[1] is 0, first[2] is 5, and items 3 and 4 are cells. It needs a
// province manager, which its caller has checked.
void CViewsTextureManager::BuildAdjacencyLayout()
{
  SAdjacencyLayout& layout = m_AdjacencyLayout;
  const std::vector<CProvinceGraphics*>& entries = m_ProvinceManager->GetEntries();
  const auto& corners = std::as_const(*m_ProvinceManager).GetCornerLists();
  CBorderManager* borders = m_ProvinceManager->GetBorderManager();
  layout = {};
  layout.built = true;
  layout.entryCount = entries.size();
  layout.cornerListCount = corners.size();
  layout.borders = borders;
  layout.cellCount = borders != nullptr ? borders->GetCells().size() : 0;
  layout.provinces.assign(entries.size(), nullptr);
  layout.hasTemplate.assign(entries.size(), 0);
  layout.first.assign(entries.size() + 1, 0);
  layout.adjacencyCounts.assign(entries.size(), 0);
  for (size_t id = 0; id < entries.size(); ++id)
  {
    // Set before the skip below, so that a province without a template gets an empty range instead
    // of a wrong one.
    layout.first[id] = static_cast<int32_t>(layout.items.size());
    const CProvinceGraphics* entry = entries[id];
    const CProvinceTemplate* provinceTemplate = entry != nullptr ? entry->GetTemplate() : nullptr;
    if (id == 0 || provinceTemplate == nullptr)
      continue;
    layout.hasTemplate[id] = 1;
    layout.provinces[id] = entry->GetProvince();
    for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
      layout.items.push_back(adjacency.neighbour);
    layout.adjacencyCounts[id] = static_cast<int32_t>(provinceTemplate->GetAdjacencies().size());
    if (id < corners.size())
      for (const CPoint<int32_t>& point : corners[id])
      {
        // A point the border table does not hold has no border there (-1).
        const SBorderCell* cell = borders != nullptr ? borders->FindCell(point.x, point.y) : nullptr;
        layout.items.push_back(cell != nullptr ? static_cast<int32_t>(cell - borders->GetCells().data()) : -1);
      }
  }
  // The closing offset gives the last province an end, as the reader looks at first[id + 1].
  layout.first[entries.size()] = static_cast<int32_t>(layout.items.size());
}

void CViewsTextureManager::UpdateAdjacencyTexture()
{
  if (m_AdjacencyTexture == nullptr || m_ProvinceManager == nullptr)
    return;
  CLockedTexels texels(m_AdjacencyTexture);
  if (!texels.IsLocked())
    return;
  auto texel = [&texels](int32_t n) -> uint32_t& { return texels.Texel(n % ADJACENCY_SIDE, n / ADJACENCY_SIDE); };
  const std::vector<CProvinceGraphics*>& entries = m_ProvinceManager->GetEntries();
  CBorderManager* borders = m_ProvinceManager->GetBorderManager();
  // The neighbours and corner cells of every province are read once and kept: the map's adjacencies and corner
  // lists do not change while it is shown, and chasing them through every entry cost most of a refresh.
  const SAdjacencyLayout& layout = m_AdjacencyLayout;
  // The layout is rebuilt when a count or the border manager differs from what it was built from.
  // Controllers are not part of it; they are read afresh on each call.
  if (!layout.built || layout.entryCount != entries.size() ||
      layout.cornerListCount != std::as_const(*m_ProvinceManager).GetCornerLists().size() ||
      layout.borders != borders || layout.cellCount != (borders != nullptr ? borders->GetCells().size() : 0))
    BuildAdjacencyLayout();
  const SBorderCell* cells = borders != nullptr ? borders->GetCells().data() : nullptr;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  constexpr int32_t CAPACITY = ADJACENCY_SIDE * ADJACENCY_SIDE / TEXELS_PER_PROVINCE;
  const auto count = static_cast<int32_t>(std::min<size_t>(entries.size(), CAPACITY));
  if (count < static_cast<int32_t>(entries.size()) && !m_WarnedCapacity)
  {
    m_WarnedCapacity = true;
    KLOG(LOG_ERROR) << "The map has more provinces than the adjacency texture holds: ids from " << count
                    << " on have no borders." << std::endl;
  }
  // Every province's controller read once, as the neighbours ask for them many times over; the provinces lie
  // apart in memory, so each is asked for a few reads ahead.
  constexpr size_t AHEAD = 8;
  const auto controllersOf = [](const auto& provinces, std::vector<int32_t>& out)
  {
    out.assign(provinces.size(), 0);
    for (size_t i = 0; i < provinces.size(); ++i)
    {
      if (i + AHEAD < provinces.size() && provinces[i + AHEAD] != nullptr)
        __builtin_prefetch(provinces[i + AHEAD]);
      if (provinces[i] != nullptr)
        out[i] = provinces[i]->GetController().GetIndex();
    }
  };
  std::vector<int32_t> controllers;
  if (state != nullptr)
  {
    controllersOf(state->GetProvinces(), controllers);
  }
  std::vector<int32_t> own;
  controllersOf(layout.provinces, own);
  // Ids outside the list, and every id when there is no game state, give 0, the same value a
  // missing province gets.
  const auto controllerOf = [&controllers](int32_t id)
  { return id >= 0 && static_cast<size_t>(id) < controllers.size() ? controllers[static_cast<size_t>(id)] : 0; };
  int32_t n = 0;
  for (int32_t id = 1; id < count; ++id)
  {
    const int32_t begin = TEXELS_PER_PROVINCE * id;
    const int32_t end = begin + TEXELS_PER_PROVINCE;
    // Pads with zeros up to this province's block, which clears what the previous province left
    // unused and the whole blocks of skipped ones. With 14 texels a block, province 2 starts at
    // 28; if it wrote 5, n is 33 and province 3 clears 33 to 41 before it starts at 42.
    for (; n < begin; ++n)
      texel(n) = 0;
    const auto index = static_cast<size_t>(id);
    if (layout.hasTemplate[index] == 0)
      continue;
    const int32_t controller = own[index];
    // A province's block holds 14 texels: what does not fit is left out (and named once) rather than written
    // into the next province's block.
    const int32_t first = layout.first[index];
    const int32_t last = layout.first[index + 1];
    const int32_t corners = first + layout.adjacencyCounts[index];
    const bool spilled = last - first > TEXELS_PER_PROVINCE;
    for (int32_t k = first; k < last && n < end; ++k)
    {
      const int32_t item = layout.items[static_cast<size_t>(k)];
      // Neighbours come first in the range. The low byte is 255 for a neighbour, and the top byte
      // is 0x40 where its controller differs from this province's, else 0.
      if (k < corners)
        texel(n++) = controllerOf(item) == controller ? 0x000000FFu : 0x400000FFu;
      else if (item < 0 || cells == nullptr)
        texel(n++) = 0;
      else
      {
        const SBorderCell& cell = cells[item];
        // Each cell value is scaled by 8 and kept within a byte, so values 32 apart coincide.
        // Border 3, country 1 and corner 2 give 0x18081000; the low byte stays 0, unlike a
        // neighbour's.
        texel(n++) = static_cast<uint32_t>(cell.border * 8 % 256) << 24 |
                     static_cast<uint32_t>(cell.country * 8 % 256) << 16 |
                     static_cast<uint32_t>(cell.corner * 8 % 256) << 8;
      }
    }
    // The ids already reported are remembered, since this runs on every update and would otherwise
    // repeat the message each time.
    if (spilled && std::find(m_WarnedSpills.begin(), m_WarnedSpills.end(), id) == m_WarnedSpills.end())
    {
      m_WarnedSpills.push_back(id);
      KLOG(LOG_ERROR) << "Province " << id << " has more neighbours and corners than its " << TEXELS_PER_PROVINCE
                        << " adjacency texels: the first " << TEXELS_PER_PROVINCE << " are drawn." << std::endl;
    }
  }
}
