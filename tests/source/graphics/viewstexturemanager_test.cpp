// The map-mode textures as the recording device keeps their bytes: where each province's colours go and how the
// selection changes them, the sea zones' samples, the fog of war without a player, the adjacency blocks and the
// refresh after a reset.
#include "graphics/viewstexturemanager.h"

#include "config/settings.h"
#include "country/country.h"
#include "graphics/provincegraphics.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "source/graphics/samplemap.h"
#include "recording/recordingdirect3d.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t UNTOUCHED = 0xDEADBEEFu;

class ViewsTextureManagerTest : public SampleMapTest
{
protected:
  void TearDown() override
  {
    GetSettings()->GetMapRenderingOptions().SetMode(m_SavedMode);
    for (CProvinceGraphics* entry : m_Entries)
      delete entry;
    m_Provinces.clear();
    m_World.reset();
    SampleMapTest::TearDown();
  }
  // Entries 0 to count − 1 (0 stays empty), each with a province of its own and the colours given.
  std::vector<CProvinceGraphics*>& MakeEntries(int32_t count, uint32_t first, uint32_t second)
  {
    m_Entries.assign(static_cast<size_t>(count), nullptr);
    for (int32_t id = 1; id < count; ++id)
    {
      m_Provinces.push_back(std::make_unique<CProvince>(id));
      auto* entry = new CProvinceGraphics(nullptr, m_Provinces.back().get(), nullptr);
      entry->SetMapColor(first);
      entry->SetSecondColor(second);
      m_Entries[static_cast<size_t>(id)] = entry;
    }
    return m_Entries;
  }
  // The texture's level 0 filled with one value (32-bit texels).
  static void Fill(IDirect3DTexture9* texture, int32_t width, int32_t height, uint32_t value)
  {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int32_t row = 0; row < height; ++row)
      for (int32_t column = 0; column < width; ++column)
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch)[column] = value;
    texture->UnlockRect(0);
  }
  static uint32_t Texel(IDirect3DTexture9* texture, int32_t column, int32_t row)
  {
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const uint32_t value = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                             row * locked.Pitch)[column];
    texture->UnlockRect(0);
    return value;
  }
  static uint8_t Byte(IDirect3DTexture9* texture, int32_t column, int32_t row)
  {
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const uint8_t value = static_cast<const uint8_t*>(locked.pBits)[row * locked.Pitch + column];
    texture->UnlockRect(0);
    return value;
  }

  // The sample world built, with the views texture manager its province manager owns.
  void BuildSampleWorld()
  {
    CMap* map = LoadSampleMap();
    ASSERT_NE(map, nullptr);
    m_World = std::make_unique<CProvinceManager>(m_Graphics.get(), map, Layers());
    m_World->CreateWorld(nullptr);
  }

  int32_t m_SavedMode = GetSettings()->GetMapRenderingOptions().GetMode();
  std::unique_ptr<CProvinceManager> m_World;
  std::vector<CProvinceGraphics*> m_Entries;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};
} // namespace

// Province p at column p mod 256, row p / 256; id 0 is never written.
TEST_F(ViewsTextureManagerTest, EachProvinceHasTheTexelOfItsId)
{
  CViewsTextureManager views(m_Graphics.get(), nullptr);
  ASSERT_NE(views.GetTexture1(), nullptr);
  Fill(views.GetTexture1(), 256, 256, UNTOUCHED);
  Fill(views.GetTexture2(), 256, 256, UNTOUCHED);
  GetSettings()->GetMapRenderingOptions().SetMode(3);
  views.RefreshMapColors(MakeEntries(300, 0xFF102030, 0xFF405060), false);
  struct SCase
  {
    int32_t column;
    int32_t row;
    uint32_t first;
    uint32_t second;
  };
  const SCase cases[] = {{0, 0, UNTOUCHED, UNTOUCHED},   {1, 0, 0xFF102030, 0xFF405060},
                         {255, 0, 0xFF102030, 0xFF405060}, {0, 1, 0xFF102030, 0xFF405060},
                         {43, 1, 0xFF102030, 0xFF405060},  {44, 1, UNTOUCHED, UNTOUCHED}};
  for (const SCase& c : cases)
  {
    EXPECT_EQ(Texel(views.GetTexture1(), c.column, c.row), c.first) << c.column << ", " << c.row;
    EXPECT_EQ(Texel(views.GetTexture2(), c.column, c.row), c.second) << c.column << ", " << c.row;
  }
}

// In mode 0 green says whether the province is selected (0.1 or 0) and alpha is full; in other modes a selected
// province is lighter by 0.1 a component, capped at 1, and an unselected one keeps its colour.
TEST_F(ViewsTextureManagerTest, TheSelectionChangesTheColoursByMode)
{
  struct SCase
  {
    int32_t mode;
    bool selected;
    uint32_t texel;
  };
  const SCase cases[] = {
      {0, false, 0xFFF20033}, {0, true, 0xFFF21933}, {3, false, 0x80F28033}, {3, true, 0xFFFF994C},
  };
  CViewsTextureManager views(m_Graphics.get(), nullptr);
  for (const SCase& c : cases)
  {
    GetSettings()->GetMapRenderingOptions().SetMode(c.mode);
    std::vector<CProvinceGraphics*>& entries = MakeEntries(2, 0x80F28033, 0x80F28033);
    m_Provinces.back()->SetSelected(c.selected);
    views.RefreshMapColors(entries, false);
    EXPECT_EQ(Texel(views.GetTexture1(), 1, 0), c.texel) << c.mode << (c.selected ? " selected" : "");
    EXPECT_EQ(Texel(views.GetTexture2(), 1, 0), c.texel) << c.mode << (c.selected ? " selected" : "");
    for (CProvinceGraphics* entry : m_Entries)
      delete entry;
    m_Entries.clear();
    m_Provinces.clear();
  }
}

// The sea zones' samples carry their colours, land and the space outside the provinces the empty grey; without
// a player country the fog of war shows everything.
TEST_F(ViewsTextureManagerTest, TheSeaSamplesAndTheFogOfWarOverTheSampleMap)
{
  ASSERT_NO_FATAL_FAILURE(BuildSampleWorld());
  CProvinceManager& provinces = *m_World;
  CViewsTextureManager& views = *provinces.GetViewsTextureManager();
  for (CProvinceGraphics* entry : provinces.GetEntries())
    if (entry != nullptr && entry->GetTemplate() != nullptr)
    {
      entry->SetMapColor(0xFF000000u | static_cast<uint32_t>(entry->GetTemplate()->GetId()));
      entry->SetSecondColor(0xFF000100u | static_cast<uint32_t>(entry->GetTemplate()->GetId()));
    }
  Fill(views.GetFogOfWarTexture(), 128, 256, UNTOUCHED);
  GetSettings()->GetMapRenderingOptions().SetMode(0);
  views.RefreshMapColors(provinces.GetEntries(), true);
  int32_t seaSamples = 0;
  for (int32_t i = 0; i < CViewsTextureManager::SAMPLE_HEIGHT; i += 16)
    for (int32_t j = 0; j < CViewsTextureManager::SAMPLE_WIDTH; j += 16)
    {
      const CProvinceTemplate* at =
          m_Map->GetPixelTemplate(j * m_Map->GetWidth() / 512, i * m_Map->GetHeight() / 256);
      const bool sea = at != nullptr && at->GetId() >= 1 && !at->IsLand();
      seaSamples += sea ? 1 : 0;
      const auto id = sea ? static_cast<uint32_t>(at->GetId()) : 0u;
      EXPECT_EQ(Texel(views.GetWaterTexture1(), j, i), sea ? 0xFF000000u | id : CViewsTextureManager::NO_WATER)
          << j << ", " << i;
      EXPECT_EQ(Texel(views.GetWaterTexture2(), j, i), sea ? 0xFF000100u | id : CViewsTextureManager::NO_WATER)
          << j << ", " << i;
      EXPECT_EQ(Byte(views.GetFogOfWarTexture(), j, i), 255) << j << ", " << i;
    }
  EXPECT_GT(seaSamples, 0);
}

// With a player country and the fog of war on, the map is seen where the player knows a province at level 2 or
// more: a sample whose four pixels lie in one province is 255 there and 0 in a province known at level 1 or not at
// all, and outside every province.
TEST_F(ViewsTextureManagerTest, TheFogOfWarShowsTheProvincesThePlayerKnowsWell)
{
  CCountryDataBase* countries = CCountryDataBase::GetInstance();
  CCountry* player = countries->AddCountry("WMA");
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  state->SetCountries(*countries);
  ASSERT_NO_FATAL_FAILURE(BuildSampleWorld());
  state->SetProvinces(*m_Map);
  state->GetLocalPlayer().SetCountry(player->GetCountryTag());
  state->SetFogOfWar(true);
  // Every third province known well, every third barely, the rest not at all.
  std::vector<int32_t> levels(static_cast<size_t>(m_Map->GetProvinceCount()), 0);
  for (int32_t id = 1; id < m_Map->GetProvinceCount(); ++id)
    if (CProvince* province = state->GetProvince(id))
    {
      levels[static_cast<size_t>(id)] = id % 3 == 0 ? 2 : id % 3 == 1 ? 1 : 0;
      province->SetIntelLevel(player->GetCountryTag(), levels[static_cast<size_t>(id)]);
    }
  CViewsTextureManager& views = *m_World->GetViewsTextureManager();
  views.RefreshMapColors(m_World->GetEntries(), true);
  const int32_t width = m_Map->GetWidth();
  const int32_t height = m_Map->GetHeight();
  auto idAt = [&](float x, float y)
  {
    const CProvinceTemplate* at = m_Map->GetPixelTemplate(std::clamp(static_cast<int32_t>(x), 0, width - 1),
                                                          std::clamp(static_cast<int32_t>(y), 0, height - 1));
    return at != nullptr ? at->GetId() : 0;
  };
  int32_t seen = 0;
  int32_t hidden = 0;
  for (int32_t i = 0; i < CViewsTextureManager::SAMPLE_HEIGHT; i += 4)
    for (int32_t j = 0; j < CViewsTextureManager::SAMPLE_WIDTH; j += 4)
    {
      const float fx = static_cast<float>(j) * static_cast<float>(width) / 512.0f;
      const float fy = static_cast<float>(i) * static_cast<float>(height) / 256.0f;
      const int32_t id = idAt(fx + 0.5f, fy + 0.5f);
      if (idAt(fx + 1.5f, fy + 0.5f) != id || idAt(fx + 0.5f, fy + 1.5f) != id || idAt(fx + 1.5f, fy + 1.5f) != id)
        continue;
      const bool known = id > 0 && levels[static_cast<size_t>(id)] >= 2;
      (known ? seen : hidden) += 1;
      EXPECT_EQ(Byte(views.GetFogOfWarTexture(), j, i), known ? 255 : 0) << j << ", " << i << ": province " << id;
    }
  EXPECT_GT(seen, 0);
  EXPECT_GT(hidden, 0);
}

// A province's block holds 14 texels: one with more neighbours and corners keeps to its first 14, named once in
// the error log, and the next province's block starts where it always does.
TEST_F(ViewsTextureManagerTest, AProvinceKeepsToItsFourteenAdjacencyTexels)
{
  ASSERT_NO_FATAL_FAILURE(BuildSampleWorld());
  CProvinceManager& provinces = *m_World;
  CViewsTextureManager& views = *provinces.GetViewsTextureManager();
  const int32_t neighbours = provinces.Get(1)->GetTemplate()->GetAdjacencyCount();
  ASSERT_LT(neighbours, 14);
  auto& corners = provinces.GetCornerLists();
  ASSERT_GE(corners.size(), 3u);
  // Province 1 asks for 16 texels; province 2 for its neighbours alone.
  corners[1].assign(static_cast<size_t>(16 - neighbours), CPoint<int32_t>(-5, -5));
  corners[2].clear();
  Fill(views.GetAdjacencyTexture(), 512, 512, UNTOUCHED);
  RecordingLog log({LOG_ERROR});
  views.UpdateAdjacencyTexture();
  views.UpdateAdjacencyTexture();
  for (int32_t n = 0; n < 14; ++n)
    EXPECT_EQ(Texel(views.GetAdjacencyTexture(), n, 0), 0u) << n;
  for (int32_t n = 14; n < 14 + neighbours; ++n)
  {
    const uint32_t texel = Texel(views.GetAdjacencyTexture(), n, 0);
    EXPECT_TRUE(texel == 0x000000FFu || texel == 0x400000FFu) << n << ": " << std::hex << texel;
  }
  // A point the border table does not hold has no border.
  for (int32_t n = 14 + neighbours; n < 28; ++n)
    EXPECT_EQ(Texel(views.GetAdjacencyTexture(), n, 0), 0u) << n;
  const int32_t second = provinces.Get(2)->GetTemplate()->GetAdjacencyCount();
  for (int32_t n = 28 + second; n < 42; ++n)
    EXPECT_EQ(Texel(views.GetAdjacencyTexture(), n, 0), 0u) << n;
  const std::vector<std::string> lines = log.TrimmedTexts(LOG_ERROR);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Province 1 "), std::string::npos) << lines[0];
}

// A reset makes the textures again; the colours come back on the fifth frame's update, not before.
TEST_F(ViewsTextureManagerTest, AfterAResetTheColoursComeBackOnTheFifthUpdate)
{
  CViewsTextureManager views(m_Graphics.get(), nullptr);
  views.RefreshMapColors(MakeEntries(3, 0xFF112233, 0xFF445566), false);
  for (int32_t update = 0; update < 5; ++update)
    views.Update();
  EXPECT_FALSE(views.IsRefreshPending());
  GetSettings()->GetMapRenderingOptions().SetMode(3);
  m_Graphics->ResetDevice(CPoint<int32_t>(1024, 768), 60, true);
  ASSERT_NE(views.GetTexture1(), nullptr);
  Fill(views.GetTexture1(), 256, 256, UNTOUCHED);
  for (int32_t update = 1; update <= 5; ++update)
  {
    views.Update();
    EXPECT_EQ(Texel(views.GetTexture1(), 2, 0), update < 5 ? UNTOUCHED : 0xFF112233u) << update;
    EXPECT_EQ(views.IsRefreshPending(), update < 5) << update;
  }
}

// A texture that cannot be locked writes its line and leaves that texture, and those the same update would have
// written after it, as they were; the next refresh writes them again.
TEST_F(ViewsTextureManagerTest, ALockFailureLeavesTheTexturesAsTheyWere)
{
  auto* device = dynamic_cast<CRecordingDevice*>(m_Graphics->GetDevice());
  ASSERT_NE(device, nullptr);
  CViewsTextureManager views(m_Graphics.get(), nullptr);
  GetSettings()->GetMapRenderingOptions().SetMode(3);
  std::vector<CProvinceGraphics*>& entries = MakeEntries(3, 0xFF102030, 0xFF405060);
  struct SCase
  {
    std::deque<HRESULT> locks;
    const char* line;
    uint32_t first;
    uint32_t second;
  };
  const SCase cases[] = {
      {{D3DERR_INVALIDCALL}, "Locking a texture for Texture1 update failed.", UNTOUCHED, UNTOUCHED},
      {{D3D_OK, D3DERR_INVALIDCALL}, "Locking a texture for Texture2 update failed.", 0xFF102030, UNTOUCHED},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.line);
    Fill(views.GetTexture1(), 256, 256, UNTOUCHED);
    Fill(views.GetTexture2(), 256, 256, UNTOUCHED);
    RecordingLog log({LOG_ERROR});
    device->GetScript().lockTexture = c.locks;
    views.RefreshMapColors(entries, false);
    EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), std::vector<std::string>{c.line});
    EXPECT_EQ(Texel(views.GetTexture1(), 1, 0), c.first);
    EXPECT_EQ(Texel(views.GetTexture2(), 2, 0), c.second);
  }
  views.RefreshMapColors(entries, false);
  EXPECT_EQ(Texel(views.GetTexture2(), 2, 0), 0xFF405060u);
}
