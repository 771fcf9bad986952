// The map's frame drawn on the OpenGL back end: the sample world's terrain, beaches and coasts through the real
// graphical map and map camera, as the front end draws it, compared with golden images; and a lost device, after
// which the frames look the same again.
#include "graphics/torgraphicalmap.h"

#include "animation/animationmanager.h"
#include "config/defines.h"
#include "config/settings.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "gl/gldirect3d.h"
#include "graphics/counter.h"
#include "graphics/nuclearmark.h"
#include "graphics/provincegraphics.h"
#include "graphics/rivermanager.h"
#include "graphics/unitavatar.h"
#include "graphics/unitcounters.h"
#include "graphics/wenavatar.h"
#include "graphics/viewstexturemanager.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "scene/emittergroup.h"
#include "scene/meshasset.h"
#include "scene/emittertype.h"
#include "scene/particleemitter.h"
#include "scene/particletype.h"
#include "scene/renderview.h"
#include "source/graphics/samplemap.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"
#include "support/scriptedclock.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t WIDTH = 1024;
constexpr uint32_t HEIGHT = 768;

class MapFrameGLTest : public SampleMapTest
{
protected:
  void SetUp() override
  {
    m_Platform = std::make_shared<CEGLPlatform>();
    ASSERT_TRUE(m_Platform->IsReady()) << m_Platform->GetError();
    std::shared_ptr<CEGLPlatform> platform = m_Platform;
    SetDirect3DFactory([platform](UINT) -> IDirect3D9* { return new CGLDirect3D(platform); });
    ASSERT_NO_FATAL_FAILURE(SampleMapTest::SetUp());
    ReadMapGfx();
  }
  void TearDown() override
  {
    GetSettings()->GetMapRenderingOptions().SetMode(m_SavedMode);
    if (m_Graphical != nullptr)
      m_Graphical->SetView(nullptr);
    if (m_View != nullptr)
      m_Graphics->DeleteRenderView(m_View);
    m_Camera.reset();
    m_Graphical.reset();
    if (m_ClockSet)
      SetSystem(nullptr);
    SampleMapTest::TearDown();
  }

  // The sample world's graphical map, a map camera and the front end's view of it.
  void BuildMap()
  {
    CMap* map = LoadSampleMap();
    ASSERT_NE(map, nullptr);
    BuildMapOn(map);
  }
  void BuildMapOn(CMap* map)
  {
    m_Graphical = std::make_unique<CTorGraphicalMap>(m_Graphics.get(), map);
    m_Camera = std::make_unique<CMapCamera>(m_Graphics.get(), map->GetWidth(), map->GetHeight());
    m_View = m_Graphics->CreateRenderView(m_Camera->GetEyePosition(), m_Camera->GetLookAtPoint(),
                                          Vector3(0.0f, 0.0f, 1.0f), false, 0.785f,
                                          static_cast<float>(WIDTH) / static_cast<float>(HEIGHT), 8.0f, 250.0f, true, 0,
                                          WIDTH | HEIGHT << 16);
    m_Graphical->SetView(m_View);
    // As the front end does before it shows the map: the provinces' colours and the fog of war in the textures.
    m_Graphical->RefreshAll();
  }

  // One frame as the front end draws it: the visible set, then inside the scene the map pass and the map's layers.
  SImage DrawFrame(CTorGraphicalMap& map, CMapCamera& camera)
  {
    m_View->SetCamera(camera);
    map.Render(&camera, m_View);
    m_Graphics->BeginScene(false);
    map.RenderShadows(&camera, m_View);
    m_Graphics->ClearToColor(0x20, 0x30, 0x40);
    map.RenderView(&camera, m_View);
    map.Draw(&camera, m_View);
    m_Graphics->EndScene();
    return ReadBackBufferCorner(m_Graphics->GetDevice(), WIDTH, HEIGHT);
  }

  // The particle pool afresh, its draws seeded, and the sample's emitter types read.
  void ReadSampleEffects()
  {
    ResetParticlePoolForTests();
    InitParticlePool(m_Graphics.get());
    SeedParticleDraws(5);
    ScriptReader reader(new TextLexer("interface/effects.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
  }
  // The built map's first land province; null for none.
  CProvinceGraphics* FirstLandProvince() const
  {
    for (CProvinceGraphics* entry : m_Graphical->GetProvinceManager().GetEntries())
      if (entry != nullptr && entry->GetTemplate() != nullptr && entry->GetTemplate()->IsLand())
        return entry;
    return nullptr;
  }
  // The map's clock reads the seconds the test sets, so that labels fade in when the test says.
  void UseScriptedClock()
  {
    SetSystem(&m_System);
    m_ClockSet = true;
  }
  // The sample fonts, the map's name font among them, as the game reads them before it makes the map.
  void ReadFonts()
  {
    ScriptReader reader(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
    m_Graphics->LoadAllObjectTypes();
  }

  ScriptedSystem m_System;
  bool m_ClockSet = false;
  std::shared_ptr<CEGLPlatform> m_Platform;
  int32_t m_SavedMode = GetSettings()->GetMapRenderingOptions().GetMode();
  std::unique_ptr<CTorGraphicalMap> m_Graphical;
  std::unique_ptr<CMapCamera> m_Camera;
  CRenderView* m_View = nullptr;
};
} // namespace

// Close up, the middle distance, far out; near the left edge, where the map's right edge shows on the left; the
// political look; at the border cutoff.
TEST_F(MapFrameGLTest, TheSampleWorldAtItsHeightsAndModes)
{
  struct SCase
  {
    const char* golden;
    int32_t mode;
    float height;
    CPoint<float> position;
  };
  const SCase cases[] = {
      {"graphics/mapframe_330.png", 0, 330.0f, {64.0f, 0.0f}},   {"graphics/mapframe_60.png", 0, 60.0f, {40.0f, -15.0f}},
      {"graphics/mapframe_1000.png", 0, 1000.0f, {64.0f, 0.0f}}, {"graphics/mapframe_wrap.png", 0, 60.0f, {8.0f, -15.0f}},
      {"graphics/mapframe_mode2.png", 2, 330.0f, {64.0f, 0.0f}}, {"graphics/mapframe_cutoff.png", 2, 500.0f, {64.0f, 0.0f}},
  };
  ASSERT_NO_FATAL_FAILURE(BuildMap());
  CTorGraphicalMap& graphical = *m_Graphical;
  CMapCamera& camera = *m_Camera;
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.golden);
    GetSettings()->GetMapRenderingOptions().SetMode(c.mode);
    camera.SetHeight(c.height);
    camera.SetPosition(c.position.x, c.position.y);
    ExpectGoldenImage(c.golden, DrawFrame(graphical, camera));
  }
}

// A reset in the middle of the game: the quads' textures go with the device and come back from their cache files,
// and the frames after it look as before.
TEST_F(MapFrameGLTest, AfterAResetTheFramesLookAsBefore)
{
  ASSERT_NO_FATAL_FAILURE(BuildMap());
  CTorGraphicalMap& graphical = *m_Graphical;
  CMapCamera& camera = *m_Camera;
  GetSettings()->GetMapRenderingOptions().SetMode(0);
  camera.SetHeight(330.0f);
  camera.SetPosition(64.0f, 0.0f);
  const CProvinceManager& manager = graphical.GetProvinceManager();
  ExpectGoldenImage("graphics/mapframe_330.png", DrawFrame(graphical, camera));
  const std::filesystem::path cache = m_Root / "user" / "map" / "cache" / "quad_textures";
  std::vector<std::filesystem::file_time_type> written;
  for (int32_t k = 0; k < manager.GetQuadCount(); ++k)
    if (std::filesystem::exists(cache / ("quad_texture_" + std::to_string(k) + ".dds")))
      written.push_back(std::filesystem::last_write_time(cache / ("quad_texture_" + std::to_string(k) + ".dds")));
  ASSERT_FALSE(written.empty());

  m_Graphics->ResetDevice(CPoint<int32_t>(WIDTH, HEIGHT), 60, true);
  // The map-mode textures and the fog of war the water reads come back on the fifth frame.
  for (int frame = 1; frame <= 7; ++frame)
  {
    SCOPED_TRACE(frame);
    const SImage image = DrawFrame(graphical, camera);
    if (frame >= CViewsTextureManager::REFRESH_DELAY)
      ExpectGoldenImage("graphics/mapframe_330.png", image);
  }
  size_t textured = 0;
  for (int32_t k = 0; k < manager.GetQuadCount(); ++k)
    textured += manager.GetQuad(k).Texture != nullptr ? 1 : 0;
  EXPECT_EQ(textured, written.size());
  size_t index = 0;
  for (int32_t k = 0; k < manager.GetQuadCount(); ++k)
    if (std::filesystem::exists(cache / ("quad_texture_" + std::to_string(k) + ".dds")))
      EXPECT_EQ(std::filesystem::last_write_time(cache / ("quad_texture_" + std::to_string(k) + ".dds")),
                written[index++])
          << "quad " << k << " was drawn again";
}

// The map modes as the in-game screen sets them: the political mode over two countries (one province occupied),
// the regions and the terrain, each with the controller's layer mask and rendering mode.
TEST_F(MapFrameGLTest, TheMapModesColourTheProvinces)
{
  CCountryDataBase* countries = CCountryDataBase::GetInstance();
  CCountry* west = countries->AddCountry("WES");
  west->ReadFile(*MakeReader("color = { 200 50 25 }"));
  CCountry* east = countries->AddCountry("EAS");
  east->ReadFile(*MakeReader("color = { 25 75 200 }"));
  const CCountryTag tags[2] = {west->GetCountryTag(), east->GetCountryTag()};
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  state->SetCountries(*countries);
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  state->SetProvinces(*map);
  bool occupied = false;
  for (CProvince* province : state->GetProvinces())
  {
    const CProvinceTemplate* place = province != nullptr ? map->GetTemplate(province->GetId()) : nullptr;
    if (place == nullptr || !place->IsLand() || province->GetId() % 5 == 0)
      continue;
    const CCountryTag& owner = tags[place->GetCenterX() < map->GetWidth() / 2 ? 0 : 1];
    province->SetOwner(owner);
    province->SetController(owner);
    if (!occupied && owner == tags[0])
    {
      province->SetController(tags[1]);
      occupied = true;
    }
  }
  BuildMapOn(map);
  struct SCase
  {
    const char* golden;
    void (CTorGraphicalMap::*show)();
    uint32_t mask;
    int32_t mode;
  };
  const SCase cases[] = {
      {"graphics/mapframe_political.png", &CTorGraphicalMap::ShowMapMode1, 0xEFBE, 2},
      {"graphics/mapframe_regions.png", &CTorGraphicalMap::ShowMapMode3, 0xEFBA, 6},
      {"graphics/mapframe_terrain.png", &CTorGraphicalMap::ShowMapMode13, 0xEFBA, 6},
  };
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  m_Camera->SetHeight(330.0f);
  m_Camera->SetPosition(64.0f, 0.0f);
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.golden);
    options.SetLayerMask(c.mask);
    options.SetMode(c.mode);
    (m_Graphical.get()->*c.show)();
    ExpectGoldenImage(c.golden, DrawFrame(*m_Graphical, *m_Camera));
  }
}

// The sample world's counters, drawn at the end of the map's view: a stack of three of the west's divisions, one
// selected, and a lone division of the east moving beside it, each with its owner's flag on the top counter.
TEST_F(MapFrameGLTest, TheCountersOfTheUnitsStandInTheirProvinces)
{
  CCountryDataBase* countries = CCountryDataBase::GetInstance();
  CCountry* west = countries->AddCountry("WMA");
  west->ReadFile(*MakeReader("color = { 150 40 40 }"));
  CCountry* east = countries->AddCountry("EGT");
  east->ReadFile(*MakeReader("color = { 90 140 50 }"));
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  state->SetCountries(*countries);
  state->SetFogOfWar(false);
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  state->SetProvinces(*map);
  for (const char* file : {"interface/fonts.gfx", "interface/counters.gfx"})
  {
    ScriptReader reader(new TextLexer(file), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
  }
  m_Graphics->LoadAllObjectTypes();
  m_Graphics->LoadFlags();
  BuildMapOn(map);
  std::vector<CProvince*> land;
  std::vector<CProvinceGraphics*> entries;
  for (CProvinceGraphics* entry : m_Graphical->GetProvinceManager().GetEntries())
    if (entry != nullptr && entry->GetProvince() != nullptr && entry->GetTemplate() != nullptr &&
        entry->GetTemplate()->IsLand() && land.size() < 2)
    {
      land.push_back(entry->GetProvince());
      entries.push_back(entry);
    }
  ASSERT_EQ(land.size(), 2u);
  std::vector<std::unique_ptr<CUnit>> units;
  const auto place = [&](CProvince* province, const CCountryTag& owner, bool moving)
  {
    units.push_back(std::make_unique<CArmy>(owner));
    units.back()->RegisterId(NewUnitId());
    units.back()->SetMoving(moving);
    province->AddUnit(units.back().get(), false);
    return units.back().get();
  };
  for (int i = 0; i < 3; ++i)
    place(land[0], west->GetCountryTag(), false);
  place(land[1], east->GetCountryTag(), true);
  CMapCamera& camera = *m_Camera;
  GetSettings()->GetMapRenderingOptions().SetMode(0);
  camera.SetHeight(60.0f);
  const CPoint<int32_t> at = land[0]->GetTemplate()->GetUnitPosition();
  camera.CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  // The first frame makes the counters; the selection is then set on the stack's top one.
  DrawFrame(*m_Graphical, camera);
  CUnitCounters& counters = m_Graphical->GetProvinceManager().GetUnitCounters();
  CCounterObject* top = counters.GetCounter(*units[0]);
  ASSERT_NE(top, nullptr);
  CProvinceGraphics* entry = entries[0];
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->GetStack(CUnit::KIND_DIVISION), nullptr);
  top->SetSelected(CCounterObject::SELECTION_COLOUR1);
  ExpectGoldenImage("graphics/counters_sample.png", DrawFrame(*m_Graphical, camera));
  for (CProvince* province : land)
    for (auto& unit : units)
      province->RemoveUnit(unit.get(), false);
}

// A division whose figure the description files lack stands on its province as the generic infantry: the figure
// drawn close up with the map, taken away again with the avatar.
TEST_F(MapFrameGLTest, AUnitWithoutAFigureOfItsOwnStandsAsTheGenericInfantry)
{
  // The figure's skeleton poses it from the walk the game's animation handler reads.
  CAnimationManager animations;
  SetAnimationManager(&animations);
  struct SManager
  {
    ~SManager() { SetAnimationManager(nullptr); }
  } manager;
  ASSERT_NE(ReadAnimationClip(&animations, "sample_unit_walk", "gfx/models/sample_unit_walk.zor"), nullptr);
  for (const char* file : {"interface/fonts.gfx", "interface/counters.gfx", "interface/units.gfx"})
  {
    ScriptReader reader(new TextLexer(file), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
  }
  m_Graphics->LoadAllObjectTypes();
  ASSERT_NO_FATAL_FAILURE(BuildMap());
  CProvinceGraphics* entry = nullptr;
  for (CProvinceGraphics* candidate : m_Graphical->GetProvinceManager().GetEntries())
    if (entry == nullptr && candidate != nullptr && candidate->GetProvince() != nullptr &&
        candidate->GetTemplate() != nullptr && candidate->GetTemplate()->IsLand())
      entry = candidate;
  ASSERT_NE(entry, nullptr);
  CSubUnitDefinition tank("tank", 1);
  tank.ReadFile(*MakeReader("sprite = Tank combat_width = 1"));
  CArmy division(CCountryTag("WMA", 1));
  division.AddSubUnit(CreateSubUnit(tank));

  CMapCamera& camera = *m_Camera;
  GetSettings()->GetMapRenderingOptions().SetMode(0);
  camera.SetHeight(40.0f);
  const CPoint<int32_t> at = entry->GetTemplate()->GetUnitPosition();
  camera.CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  DrawFrame(*m_Graphical, camera);
  const SImage plain = DrawFrame(*m_Graphical, camera);

  std::unique_ptr<CWenAvatar> avatar =
      unitavatar::CreateAvatar(m_Graphics.get(), division, &m_Graphical->GetLayer(unitavatar::FIGURE_LAYER),
                               &m_Graphical->GetLayer(unitavatar::FAR_COUNTER_LAYER), false);
  ASSERT_NE(avatar->GetModel(), nullptr);
  const CPoint<int32_t> centre = entry->GetProvinceObject().GetMapPosition();
  avatar->SetTranslation(Vector3(static_cast<float>(at.x - centre.x), 0.0f, static_cast<float>(at.y - centre.y)));
  avatar->PlaceAtProvince(m_Graphical.get(), entry->GetProvince()->GetId());
  EXPECT_EQ(avatar->GetProvinceId(), entry->GetProvince()->GetId());
  avatar->Show();
  EXPECT_TRUE(avatar->PlayAnimation("move", false));
  DrawFrame(*m_Graphical, camera);
  const SImage standing = DrawFrame(*m_Graphical, camera);
  ExpectGoldenImage("graphics/generic_infantry.png", standing);
  // The golden's allowance would pass a frame without the figure: it must show.
  SImage difference;
  EXPECT_GT(CountDifferentPixels(standing, plain, 2, difference), 150u) << "the figure shows";

  avatar.reset();
  DrawFrame(*m_Graphical, camera);
  EXPECT_EQ(CountDifferentPixels(DrawFrame(*m_Graphical, camera), plain, 2, difference), 0u);
}

// The sample emitter type placed on a land province of the sample world, as the map places its objects (relative to
// the province, which the map moves with its camera): the map's frame starts with an empty particle batch, its
// scenes' emitter groups file their emitters in it, and the smoke rises over the province at the frame's end.
TEST_F(MapFrameGLTest, TheSmokeOfAGroupOnAProvinceRisesInTheMapsFrame)
{
  ReadSampleEffects();
  auto* type = dynamic_cast<CEmitterType*>(m_Graphics->FindObjectType("sample_smoke"));
  ASSERT_NE(type, nullptr);
  ASSERT_NO_FATAL_FAILURE(BuildMap());
  CProvinceGraphics* land = FirstLandProvince();
  ASSERT_NE(land, nullptr);
  const CPoint<int32_t> at = land->GetTemplate()->GetUnitPosition();
  CMapCamera& camera = *m_Camera;
  GetSettings()->GetMapRenderingOptions().SetMode(0);
  camera.SetHeight(60.0f);
  camera.CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  m_View->SetCamera(camera);
  // The first frame places the provinces for this camera; the group stands where the province's units do.
  const SImage without = DrawFrame(*m_Graphical, camera);
  auto* group = static_cast<CEmitterGroup*>(type->CreateInstance());
  const CPoint<int32_t> centre = land->GetProvinceObject().GetMapPosition();
  group->SetTranslation({static_cast<float>(at.x - centre.x), 0.0f, static_cast<float>(at.y - centre.y)});
  m_Graphical->PlaceObjectAtProvinceEntry(land, group, true);
  group->Show();
  // The scene the map draws last of its objects, whatever else is shown.
  CScene* scene = m_Graphical->GetProvinceManager().GetScene(9);
  ASSERT_NE(scene, nullptr);
  scene->AddObject(group);
  // The map moves the objects it holds with the camera as it makes the visible set.
  m_Graphical->Render(&camera, m_View);
  for (int step = 0; step < 10; ++step)
  {
    group->Advance(0.1f);
    group->Update();
  }
  // The frame as DrawFrame draws it, the group queued after the visible set has been made.
  m_Graphical->Render(&camera, m_View);
  scene->QueueForDrawing(group);
  m_Graphics->BeginScene(false);
  m_Graphics->ClearToColor(0x20, 0x30, 0x40);
  m_Graphical->RenderView(&camera, m_View);
  m_Graphical->Draw(&camera, m_View);
  m_Graphics->EndScene();
  EXPECT_EQ(CountAllParticleEmitters(), 2) << "both emitters of the group joined the map's batch";
  const SImage with = ReadBackBufferCorner(m_Graphics->GetDevice(), WIDTH, HEIGHT);
  ExpectGoldenImage("graphics/province_smoke.png", with);
  // The golden's tolerance would pass a frame without the smoke: the smoke itself must show.
  SImage difference;
  EXPECT_GT(CountDifferentPixels(with, without, 2, difference), 2000u) << "the smoke shows over the province";
  // The next frame starts the batch afresh: without the group nothing is filed.
  scene->RemoveObject(group);
  m_Graphical->Render(&camera, m_View);
  m_Graphics->BeginScene(false);
  m_Graphical->RenderView(&camera, m_View);
  m_Graphics->EndScene();
  EXPECT_EQ(CountAllParticleEmitters(), 0);
  delete group;
}

// A strike's mark: the sample's "nuclear_particle" type placed over the struck province is held by the map's icon
// layer, moves with the province and, once its time runs, its flash and cloud join the map's frame over it.
TEST_F(MapFrameGLTest, AStrikesMarkRisesOverTheStruckProvinceInTheMapsFrame)
{
  ReadSampleEffects();
  ASSERT_NO_FATAL_FAILURE(BuildMap());
  EXPECT_EQ(PlaceNuclearMark(*m_Graphical, -1), nullptr) << "no such province";
  CProvinceGraphics* land = FirstLandProvince();
  ASSERT_NE(land, nullptr);
  const CPoint<int32_t> at = land->GetProvinceObject().GetMapPosition();
  CMapCamera& camera = *m_Camera;
  GetSettings()->GetMapRenderingOptions().SetMode(0);
  camera.SetHeight(60.0f);
  camera.CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  m_View->SetCamera(camera);
  const SImage without = DrawFrame(*m_Graphical, camera);

  auto* mark = dynamic_cast<CEmitterGroup*>(PlaceNuclearMark(*m_Graphical, land->GetProvinceId()));
  ASSERT_NE(mark, nullptr) << "an instance of the emitter type";
  EXPECT_EQ(mark->GetEmitterType()->GetName(), CString("nuclear_particle"));
  EXPECT_EQ(mark->GetParent(), &land->GetProvinceObject());
  EXPECT_EQ(mark->GetOwner(), &m_Graphical->GetLayer(16));
  for (int step = 0; step < 10; ++step)
  {
    mark->Advance(0.1f);
    mark->Update();
  }
  const SImage with = DrawFrame(*m_Graphical, camera);
  EXPECT_EQ(CountAllParticleEmitters(), 2) << "the flash and the cloud joined the frame";
  ExpectGoldenImage("graphics/nuclear_mark.png", with);
  SImage difference;
  EXPECT_GT(CountDifferentPixels(with, without, 2, difference), 2000u) << "the mark shows over the province";
}

// Close up, the provinces in view carry their names, which fade in from nothing over a second and a half; a province
// given a new name shows it in the next frame, at once at full opacity.
TEST_F(MapFrameGLTest, TheProvinceNamesFadeInNearTheCameraAndFollowARename)
{
  UseScriptedClock();
  ReadFonts();
  ASSERT_NO_FATAL_FAILURE(BuildMap());
  CProvinceManager& manager = m_Graphical->GetProvinceManager();
  ASSERT_NE(manager.GetNameFont(), nullptr);
  CProvinceGraphics* land = nullptr;
  for (CProvinceGraphics* entry : manager.GetEntries())
    if (land == nullptr && entry != nullptr && entry->GetTemplate() != nullptr && entry->GetTemplate()->IsLand())
      land = entry;
  ASSERT_NE(land, nullptr);
  CMapCamera& camera = *m_Camera;
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  options.SetMode(0);
  camera.SetHeight(60.0f);
  const CMapPoint& text = land->GetTemplate()->GetTextPosition();
  camera.CenterOn(CPoint<float>(text.x, text.y));
  const uint32_t mask = options.GetLayerMask();
  options.SetLayerMask(mask & ~0x8u);
  // The waves of the first frame after the map is made differ from those of later ones: the frames compared follow it.
  DrawFrame(*m_Graphical, camera);
  const SImage without = DrawFrame(*m_Graphical, camera);
  options.SetLayerMask(mask | 0x8u);
  // The labels took their slots with the first frame, still transparent; a second and a half later they are opaque.
  SImage difference;
  EXPECT_LT(CountDifferentPixels(DrawFrame(*m_Graphical, camera), without, 2, difference), 50u);
  m_System.now = 1.5;
  const SImage named = DrawFrame(*m_Graphical, camera);
  ExpectGoldenImage("graphics/province_labels.png", named);
  EXPECT_GT(CountDifferentPixels(named, without, 2, difference), 1500u) << "the names show";

  const int32_t id = land->GetProvinceId();
  manager.SetProvinceName(id, "Westmarch Vale");
  EXPECT_EQ(manager.GetProvinceLabelText(id), CString("Westmarch Vale"));
  const SImage renamed = DrawFrame(*m_Graphical, camera);
  ExpectGoldenImage("graphics/province_labels_renamed.png", renamed);
  EXPECT_GT(CountDifferentPixels(renamed, named, 2, difference), 300u) << "the new name shows at once";
}

// Far out, each country's connected land carries its name, spaced and bent along it (two countries, one province
// occupied, which stays in its owner's name); nearer, the regions' names take their place.
TEST_F(MapFrameGLTest, CountryNamesFarOutAndRegionNamesNearerLieAcrossTheirLand)
{
  CCountryDataBase* countries = CCountryDataBase::GetInstance();
  CCountry* west = countries->AddCountry("WMA");
  west->ReadFile(*MakeReader("color = { 150 40 40 }"));
  CCountry* east = countries->AddCountry("EGT");
  east->ReadFile(*MakeReader("color = { 90 140 50 }"));
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  state->SetCountries(*countries);
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  state->SetProvinces(*map);
  bool occupied = false;
  for (CProvince* province : state->GetProvinces())
  {
    const CProvinceTemplate* place = province != nullptr ? map->GetTemplate(province->GetId()) : nullptr;
    if (place == nullptr || !place->IsLand())
      continue;
    CCountry* owner = place->GetCenterX() < map->GetWidth() / 2 ? west : east;
    province->SetOwner(owner->GetCountryTag());
    province->SetController(owner->GetCountryTag());
    if (!occupied && owner == west)
    {
      province->SetController(east->GetCountryTag());
      occupied = true;
    }
  }
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  // Country names far out, or above the terrain sheets' height in a mode that colours the map; region names
  // below 300.
  struct SCase
  {
    const char* golden;
    int32_t mode;
    float height;
    int32_t set;
    size_t shown;
  };
  const SCase cases[] = {{"graphics/country_names_far.png", 0, 1000.0f, 0, 300},
                         {"graphics/country_names.png", 2, 600.0f, 0, 500},
                         {"graphics/region_names.png", 0, 250.0f, 1, 1500}};
  // The frames without names, from a map made before the name font was read.
  std::vector<SImage> bare;
  BuildMapOn(map);
  for (const SCase& c : cases)
  {
    options.SetMode(c.mode);
    m_Camera->SetHeight(c.height);
    m_Camera->SetPosition(64.0f, 0.0f);
    bare.push_back(DrawFrame(*m_Graphical, *m_Camera));
    EXPECT_TRUE(m_Graphical->GetNameSet(c.set).empty());
  }
  m_Graphical->SetView(nullptr);
  m_Graphics->DeleteRenderView(m_View);
  m_View = nullptr;
  m_Graphical.reset();
  ReadFonts();
  BuildMapOn(map);
  for (size_t i = 0; i < std::size(cases); ++i)
  {
    const SCase& c = cases[i];
    SCOPED_TRACE(c.golden);
    options.SetMode(c.mode);
    m_Camera->SetHeight(c.height);
    m_Camera->SetPosition(64.0f, 0.0f);
    const SImage named = DrawFrame(*m_Graphical, *m_Camera);
    EXPECT_EQ(m_Graphical->GetNameSetSelector(), c.set);
    EXPECT_FALSE(m_Graphical->GetNameSet(c.set).empty());
    ExpectGoldenImage(c.golden, named);
    // The golden's allowance would pass a frame without the names: they must show.
    SImage difference;
    EXPECT_GT(CountDifferentPixels(named, bare[i], 2, difference), c.shown) << "the names show";
  }
  // The names outlive a device reset, and the frames after it look as before.
  m_Graphics->ResetDevice(CPoint<int32_t>(WIDTH, HEIGHT), 60, true);
  SImage after;
  for (int frame = 1; frame <= CViewsTextureManager::REFRESH_DELAY; ++frame)
    after = DrawFrame(*m_Graphical, *m_Camera);
  ExpectGoldenImage(cases[std::size(cases) - 1].golden, after);
}

// The sample world's river runs from the lake down to the sea between two provinces, its strip on the land and its
// mouth fanning out into the water; without the rivers' layer bit it is not drawn.
TEST_F(MapFrameGLTest, TheRiverRunsFromTheLakeIntoTheSea)
{
  ASSERT_NO_FATAL_FAILURE(BuildMap());
  const CRiverManager* rivers = m_Graphical->GetProvinceManager().GetRiverManager();
  ASSERT_NE(rivers, nullptr);
  ASSERT_GT(rivers->GetRiverCount(), 0);
  const SRiverBounds& river = rivers->GetBounds(0);
  EXPECT_GT(rivers->GetMouthMesh(0).GetVertexCount(), 0) << "the river ends in the sea";
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  options.SetMode(0);
  m_Camera->SetHeight(60.0f);
  m_Camera->CenterOn(CPoint<float>(static_cast<float>(river.X), static_cast<float>(river.Y + river.Height / 2)));
  const uint32_t mask = options.GetLayerMask();
  // The waves of the first frame after the map is made differ from those of later ones.
  DrawFrame(*m_Graphical, *m_Camera);
  options.SetLayerMask(mask & ~0x80u);
  const SImage without = DrawFrame(*m_Graphical, *m_Camera);
  options.SetLayerMask(mask | 0x80u);
  const SImage with = DrawFrame(*m_Graphical, *m_Camera);
  options.SetLayerMask(mask);
  ExpectGoldenImage("graphics/river.png", with);
  SImage difference;
  EXPECT_GT(CountDifferentPixels(with, without, 2, difference), 400u) << "the river shows";
}

// The province's land drawn again over the map, brighter, in the quads that show it; a province no visible quad
// holds draws nothing.
TEST_F(MapFrameGLTest, AHighlightedProvinceIsDrawnBrighter)
{
  ASSERT_NO_FATAL_FAILURE(BuildMap());
  CProvinceManager& manager = m_Graphical->GetProvinceManager();
  CProvinceGraphics* land = nullptr;
  for (CProvinceGraphics* entry : manager.GetEntries())
    if (land == nullptr && entry != nullptr && entry->GetTemplate() != nullptr && entry->GetTemplate()->IsLand())
      land = entry;
  ASSERT_NE(land, nullptr);
  GetSettings()->GetMapRenderingOptions().SetMode(0);
  m_Camera->SetHeight(60.0f);
  const CPoint<int32_t> at = land->GetTemplate()->GetUnitPosition();
  m_Camera->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  DrawFrame(*m_Graphical, *m_Camera);
  const SImage plain = DrawFrame(*m_Graphical, *m_Camera);
  ASSERT_NE(m_Graphical->FindVisibleQuad(land->GetProvinceId()), nullptr);
  const auto highlighted = [&](int32_t id)
  {
    m_View->SetCamera(*m_Camera);
    m_Graphical->Render(m_Camera.get(), m_View);
    m_Graphics->BeginScene(false);
    m_Graphics->ClearToColor(0x20, 0x30, 0x40);
    m_Graphical->RenderView(m_Camera.get(), m_View);
    m_Graphical->Draw(m_Camera.get(), m_View);
    manager.DrawProvinceHighlight(id, true);
    m_Graphics->EndScene();
    return ReadBackBufferCorner(m_Graphics->GetDevice(), WIDTH, HEIGHT);
  };
  const SImage bright = highlighted(land->GetProvinceId());
  ExpectGoldenImage("graphics/province_highlight.png", bright);
  SImage difference;
  EXPECT_GT(CountDifferentPixels(bright, plain, 2, difference), 2000u) << "the province is lit";
  // The id past the map's provinces lies in no quad.
  const int32_t none = static_cast<int32_t>(manager.GetEntries().size());
  EXPECT_EQ(m_Graphical->FindVisibleQuad(none), nullptr);
  EXPECT_EQ(CountDifferentPixels(highlighted(none), plain, 2, difference), 0u);
}

// A country's capital carries the capital's model at its city point and the province's air base (a building the map
// shows) a model of its own; its industry (not shown on the map) has none. When the capital moves away and the
// base is gone, the next refresh takes both models off and the frame is the plain map again.
TEST_F(MapFrameGLTest, TheCapitalAndItsAirBaseStandOnTheirProvince)
{
  struct SBuildingTypes
  {
    SBuildingTypes()
    {
      ScriptReader reader(new TextLexer("common/buildings.txt"), ScriptReader::FALLBACK_FILE_NAME, true);
      CBuildingDataBase::GetInstance()->Load(reader);
    }
    ~SBuildingTypes() { CBuildingDataBase::GetInstance()->Clear(); }
  } types;
  CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  const CBuilding* airBase = buildings->GetBuilding("air_base");
  const CBuilding* industry = buildings->GetBuilding("industry");
  ASSERT_NE(airBase, nullptr);
  ASSERT_NE(industry, nullptr);
  CCountryDataBase* countries = CCountryDataBase::GetInstance();
  CCountry* west = countries->AddCountry("WMA");
  west->ReadFile(*MakeReader("color = { 150 40 40 }"));
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  state->SetCountries(*countries);
  state->SetFogOfWar(false);
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  state->SetProvinces(*map);
  {
    ScriptReader reader(new TextLexer("interface/buildings.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
  }
  m_Graphics->LoadAllObjectTypes();
  BuildMapOn(map);
  CProvinceGraphics* entry = nullptr;
  for (CProvinceGraphics* candidate : m_Graphical->GetProvinceManager().GetEntries())
    if (entry == nullptr && candidate != nullptr && candidate->GetProvince() != nullptr &&
        candidate->GetTemplate() != nullptr && candidate->GetTemplate()->IsLand())
      entry = candidate;
  ASSERT_NE(entry, nullptr);
  CProvince* province = entry->GetProvince();
  province->SetOwner(west->GetCountryTag());
  province->SetController(west->GetCountryTag());
  west->SetCapitalId(province->GetId());
  province->GetBuilding(airBase)->SetLevels(CFixedPoint(2), CFixedPoint(2));
  province->GetBuilding(industry)->SetLevels(CFixedPoint(3), CFixedPoint(3));

  CMapCamera& camera = *m_Camera;
  GetSettings()->GetMapRenderingOptions().SetMode(0);
  camera.SetHeight(60.0f);
  const CPoint<int32_t> at = entry->GetTemplate()->GetUnitPosition();
  camera.CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  // The first frame places the provinces for this camera.
  DrawFrame(*m_Graphical, camera);
  const SImage plain = DrawFrame(*m_Graphical, camera);
  ASSERT_EQ(entry->GetCapitalModel(), nullptr) << "the models follow the province at a refresh, not before";

  m_Graphical->RefreshProvinceModels();
  EXPECT_NE(entry->GetCapitalModel(), nullptr);
  EXPECT_NE(entry->GetBuildingModel(airBase->GetIndex()), nullptr);
  EXPECT_EQ(entry->GetBuildingModel(industry->GetIndex()), nullptr);
  const SImage built = DrawFrame(*m_Graphical, camera);
  ExpectGoldenImage("graphics/province_buildings.png", built);
  // The golden's allowance would pass a frame without the models: they must show.
  SImage difference;
  EXPECT_GT(CountDifferentPixels(built, plain, 2, difference), 1500u) << "the capital and the base show";

  west->SetCapitalId(0);
  province->GetBuilding(airBase)->SetLevels(CFixedPoint(2), CFixedPoint());
  m_Graphical->RefreshProvinceModels();
  EXPECT_EQ(entry->GetCapitalModel(), nullptr);
  EXPECT_EQ(entry->GetBuildingModel(airBase->GetIndex()), nullptr);
  EXPECT_EQ(CountDifferentPixels(DrawFrame(*m_Graphical, camera), plain, 2, difference), 0u);
}

// A model placed on a province in the map's lit layer casts its shadow from the map light onto the ground round it
// once the graphics settings switch shadows on; switched off, the frame shows the model alone again.
TEST_F(MapFrameGLTest, AModelInTheLitLayerCastsItsShadowOnTheGround)
{
  m_Graphics->ReadFile(*MakeReader("objectTypes = { meshType = { name = \"shadow_caster\" xFile = "
                                   "\"gfx/models/cube.x\" scale = 3.0 } }"));
  m_Graphics->LoadAllObjectTypes();
  // The waves stand still, so that the shadow is all that changes.
  UseScriptedClock();
  ASSERT_NO_FATAL_FAILURE(BuildMap());
  CProvinceGraphics* entry = nullptr;
  for (CProvinceGraphics* candidate : m_Graphical->GetProvinceManager().GetEntries())
    if (entry == nullptr && candidate != nullptr && candidate->GetTemplate() != nullptr &&
        candidate->GetTemplate()->IsLand())
      entry = candidate;
  ASSERT_NE(entry, nullptr);
  C3dObject* caster = m_Graphics->CreateObject("shadow_caster", &m_Graphical->GetLayer(0));
  ASSERT_NE(caster, nullptr);
  caster->Show();
  m_Graphical->PlaceObjectAtProvinceEntry(entry, caster, true);

  CMapCamera& camera = *m_Camera;
  GetSettings()->GetMapRenderingOptions().SetMode(0);
  camera.SetHeight(60.0f);
  const CPoint<int32_t> at = entry->GetTemplate()->GetUnitPosition();
  camera.CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  DrawFrame(*m_Graphical, camera);
  const SImage unshadowed = DrawFrame(*m_Graphical, camera);

  m_Settings.SetShadows(true);
  DrawFrame(*m_Graphical, camera);
  const SImage shadowed = DrawFrame(*m_Graphical, camera);
  ASSERT_TRUE(m_Settings.HasShadows()) << "the device draws into the shadow map";
  ExpectGoldenImage("graphics/map_shadow.png", shadowed);
  SImage difference;
  EXPECT_GT(CountDifferentPixels(shadowed, unshadowed, 2, difference), 1000u) << "the shadow shows";
  // A shadow only takes light away.
  size_t lighter = 0;
  for (size_t i = 0; i < shadowed.pixels.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      if (((shadowed.pixels[i] >> shift) & 0xFF) > ((unshadowed.pixels[i] >> shift) & 0xFF) + 2)
        ++lighter;
  EXPECT_EQ(lighter, 0u);

  m_Settings.SetShadows(false);
  EXPECT_EQ(CountDifferentPixels(DrawFrame(*m_Graphical, camera), unshadowed, 2, difference), 0u);
}

// The icons of a province's air battle and spy missions, its large air base and its supply depot stand round the
// province while their counts and its state call for them; a count of 0 or below, or a map mode without depots,
// takes them off again and the frame is the plain map. A base model runs its animation faster per base.
TEST_F(MapFrameGLTest, TheProvincesIconsAndBaseModelsFollowTheirCounts)
{
  struct SBuildingTypes
  {
    SBuildingTypes()
    {
      ScriptReader reader(new TextLexer("common/buildings.txt"), ScriptReader::FALLBACK_FILE_NAME, true);
      CBuildingDataBase::GetInstance()->Load(reader);
    }
    ~SBuildingTypes() { CBuildingDataBase::GetInstance()->Clear(); }
  } types;
  CCountryDataBase* countries = CCountryDataBase::GetInstance();
  CCountry* west = countries->AddCountry("WMA");
  west->ReadFile(*MakeReader("color = { 150 40 40 }"));
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  state->SetCountries(*countries);
  state->SetFogOfWar(false);
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  state->SetProvinces(*map);
  {
    ScriptReader reader(new TextLexer("interface/mapicons.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
  }
  // The sample world has no depot model: its own supplying capitals would carry one in every in-game frame.
  m_Graphics->ReadFile(*MakeReader("objectTypes = { meshType = { name = \"supply_depot\" xFile = "
                                   "\"gfx/models/cube.x\" scale = 2.0 } }"));
  m_Graphics->LoadAllObjectTypes();
  BuildMapOn(map);
  CProvinceGraphics* entry = nullptr;
  for (CProvinceGraphics* candidate : m_Graphical->GetProvinceManager().GetEntries())
    if (entry == nullptr && candidate != nullptr && candidate->GetProvince() != nullptr &&
        candidate->GetTemplate() != nullptr && candidate->GetTemplate()->IsLand())
      entry = candidate;
  ASSERT_NE(entry, nullptr);
  CProvince* province = entry->GetProvince();
  province->SetOwner(west->GetCountryTag());
  province->SetController(west->GetCountryTag());

  CMapCamera& camera = *m_Camera;
  GetSettings()->GetMapRenderingOptions().SetMode(0);
  camera.SetHeight(60.0f);
  const CPoint<int32_t> at = entry->GetTemplate()->GetUnitPosition();
  camera.CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  DrawFrame(*m_Graphical, camera);
  const SImage plain = DrawFrame(*m_Graphical, camera);

  entry->SetAirBattleIcon(1, m_Graphical.get());
  entry->SetSpyMissionIcon(2, m_Graphical.get());
  entry->SetAirBombedUsIcon(0, m_Graphical.get());
  entry->SetConvoySunkIcon(-1, m_Graphical.get());
  entry->SetAirBaseModel(3, m_Graphical.get());
  province->SetSupplierProvince(province->GetId());
  m_Graphical->RefreshProvinceModels();
  EXPECT_NE(entry->GetIcon(CProvinceGraphics::ICON_AIR_BATTLE), nullptr);
  EXPECT_NE(entry->GetIcon(CProvinceGraphics::ICON_SPY_MISSION), nullptr);
  EXPECT_EQ(entry->GetIcon(CProvinceGraphics::ICON_AIR_BOMBED_US), nullptr);
  EXPECT_EQ(entry->GetIcon(CProvinceGraphics::ICON_CONVOY_SUNK), nullptr);
  EXPECT_NE(entry->GetBaseModel(CProvinceGraphics::BASE_AIR), nullptr);
  EXPECT_FLOAT_EQ(entry->GetBaseModelSpeed(CProvinceGraphics::BASE_AIR), 1.4f);
  ASSERT_NE(entry->GetSupplyDepotModel(), nullptr) << "the depot switch is on until a map mode turns it off";
  const SImage shown = DrawFrame(*m_Graphical, camera);
  ExpectGoldenImage("graphics/province_icons.png", shown);
  SImage difference;
  EXPECT_GT(CountDifferentPixels(shown, plain, 2, difference), 1500u) << "the icons and models show";

  // A second count keeps the one icon; the objective icons are made hidden, once.
  C3dObject* battle = entry->GetIcon(CProvinceGraphics::ICON_AIR_BATTLE);
  entry->SetAirBattleIcon(4, m_Graphical.get());
  EXPECT_EQ(entry->GetIcon(CProvinceGraphics::ICON_AIR_BATTLE), battle);
  C3dObject* objective = entry->SetObjectiveIcon(m_Graphical.get());
  ASSERT_NE(objective, nullptr);
  EXPECT_FALSE(objective->IsVisible());
  EXPECT_EQ(entry->SetObjectiveIcon(m_Graphical.get()), objective);
  EXPECT_EQ(CountDifferentPixels(DrawFrame(*m_Graphical, camera), shown, 2, difference), 0u);

  entry->SetAirBattleIcon(0, m_Graphical.get());
  entry->SetSpyMissionIcon(-3, m_Graphical.get());
  entry->SetAirBaseModel(0, m_Graphical.get());
  province->SetSupplierProvince(0);
  m_Graphical->RefreshProvinceModels();
  EXPECT_EQ(entry->GetIcon(CProvinceGraphics::ICON_AIR_BATTLE), nullptr);
  EXPECT_EQ(entry->GetIcon(CProvinceGraphics::ICON_SPY_MISSION), nullptr);
  EXPECT_EQ(entry->GetBaseModel(CProvinceGraphics::BASE_AIR), nullptr);
  EXPECT_EQ(entry->GetSupplyDepotModel(), nullptr);
  EXPECT_EQ(CountDifferentPixels(DrawFrame(*m_Graphical, camera), plain, 2, difference), 0u);

  // The political mode turns the depots off, and mode 0 keeps that.
  province->SetSupplierProvince(province->GetId());
  m_Graphical->RefreshProvinceModels();
  EXPECT_NE(entry->GetSupplyDepotModel(), nullptr);
  m_Graphical->ShowMapMode1();
  m_Graphical->ShowMapMode0();
  EXPECT_FALSE(m_Graphical->IsSupplyDepotSwitchOn());
  m_Graphical->RefreshProvinceModels();
  EXPECT_EQ(entry->GetSupplyDepotModel(), nullptr);
  m_Graphical->ShowMapMode4();
  m_Graphical->RefreshProvinceModels();
  EXPECT_NE(entry->GetSupplyDepotModel(), nullptr);
}

// A building type with "orientation" east of the default site turns its model round, one west of it does not; a silo shows only in a silo mode to its owner; the resource icon stands for the first good the province
// makes and is made again only when asked.
TEST_F(MapFrameGLTest, TheSiloTheResourceIconAndTurnedBuildingsFollowTheProvince)
{
  struct SBuildingTypes
  {
    SBuildingTypes()
    {
      CBuildingDataBase::GetInstance()->Load(
          *MakeReader("air_base = { onmap = yes orientation = yes air_capacity = 1 }\n"
                      "radar_station = { onmap = yes orientation = yes radar_level = 1 }\n"));
    }
    ~SBuildingTypes() { CBuildingDataBase::GetInstance()->Clear(); }
  } types;
  CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  const CBuilding* airBase = buildings->GetBuilding("air_base");
  const CBuilding* radar = buildings->GetBuilding("radar_station");
  ASSERT_TRUE(airBase != nullptr && radar != nullptr && airBase->HasOrientation());
  CCountryDataBase* countries = CCountryDataBase::GetInstance();
  CCountry* west = countries->AddCountry("WMA");
  CCountry* east = countries->AddCountry("EMA");
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  state->SetCountries(*countries);
  state->SetFogOfWar(false);
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  state->SetProvinces(*map);
  for (const char* file : {"interface/buildings.gfx", "interface/mapicons.gfx"})
  {
    ScriptReader reader(new TextLexer(file), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
  }
  m_Graphics->ReadFile(*MakeReader("objectTypes = { meshType = { name = \"resource_metal\" xFile = "
                                   "\"gfx/models/cube.x\" } meshType = { name = \"resource_oil\" xFile = "
                                   "\"gfx/models/cube.x\" } meshType = { name = \"weather_cloud\" xFile = "
                                   "\"gfx/models/cube.x\" } meshType = { name = \"weather_cloud_simple\" xFile = "
                                   "\"gfx/models/cube.x\" } }"));
  m_Graphics->LoadAllObjectTypes();
  BuildMapOn(map);
  CProvinceGraphics* entry = nullptr;
  for (CProvinceGraphics* candidate : m_Graphical->GetProvinceManager().GetEntries())
    if (entry == nullptr && candidate != nullptr && candidate->GetProvince() != nullptr &&
        candidate->GetTemplate() != nullptr && candidate->GetTemplate()->IsLand())
      entry = candidate;
  ASSERT_NE(entry, nullptr);
  CProvince* province = entry->GetProvince();
  CProvinceTemplate* provinceTemplate = entry->GetTemplate();
  province->SetOwner(west->GetCountryTag());
  province->SetController(west->GetCountryTag());

  const CMapPoint site = provinceTemplate->GetBuildingPosition(buildings->GetNullBuilding());
  provinceTemplate->SetBuildingPosition(airBase, CMapPoint(site.x + 6.0f, site.y));
  provinceTemplate->SetBuildingPosition(radar, CMapPoint(site.x - 6.0f, site.y));
  province->GetBuilding(airBase)->SetLevels(CFixedPoint(1), CFixedPoint(1));
  province->GetBuilding(radar)->SetLevels(CFixedPoint(1), CFixedPoint(1));
  m_Graphical->RefreshProvinceModels();
  ASSERT_NE(entry->GetBuildingModel(airBase->GetIndex()), nullptr);
  ASSERT_NE(entry->GetBuildingModel(radar->GetIndex()), nullptr);
  // Turned half round about the vertical: the x and z axes point the other way, the scale kept.
  const Matrix4& turned = entry->GetBuildingModel(airBase->GetIndex())->GetLocalMatrix();
  const Matrix4& straight = entry->GetBuildingModel(radar->GetIndex())->GetLocalMatrix();
  EXPECT_FLOAT_EQ(turned.m[0][0], -straight.m[0][0]);
  EXPECT_FLOAT_EQ(turned.m[2][2], -straight.m[2][2]);
  EXPECT_FLOAT_EQ(turned.m[1][1], straight.m[1][1]);

  // The silo: a special building, a silo mode and the player's own province.
  struct SCase
  {
    void (CTorGraphicalMap::*mode)();
    const CCountry* player;
    bool special;
    bool shown;
  };
  const SCase cases[] = {{&CTorGraphicalMap::ShowMapMode1, west, true, true},
                         {&CTorGraphicalMap::ShowMapMode1, east, true, false},
                         {&CTorGraphicalMap::ShowMapMode2, west, true, false},
                         {&CTorGraphicalMap::ShowMapMode22, west, false, false},
                         {&CTorGraphicalMap::ShowMapMode22, west, true, true}};
  for (const SCase& c : cases)
  {
    (m_Graphical.get()->*c.mode)();
    province->GetProvinceEconomy().SetSpecialBuilding(c.special ? std::make_unique<CSpecialBuilding>(nullptr)
                                                                : nullptr);
    CProvinceGraphics::SViewer viewer;
    viewer.player = c.player->GetCountryTag();
    viewer.fogOfWar = false;
    entry->SetSiloModel(m_Graphical.get(), viewer);
    EXPECT_EQ(entry->GetSiloModel() != nullptr, c.shown) << (c.player == west ? "own " : "foreign ") << c.special;
  }
  province->GetProvinceEconomy().SetSpecialBuilding(nullptr);
  CProvinceGraphics::SViewer viewer;
  viewer.player = west->GetCountryTag();
  entry->SetSiloModel(m_Graphical.get(), viewer);
  EXPECT_EQ(entry->GetSiloModel(), nullptr) << "the special building is gone";

  // The weather model: the state key's type in layer 17 under the weather switch, "_simple" under the option,
  // hidden for a clear sky or a province out of view, deleted with the switch off.
  // The state key reads its limits from the sample defines.
  ASSERT_TRUE(LoadDefines());
  m_Graphical->ShowMapMode0();
  entry->GetProvinceObject().Show();
  province->GetWeather().SetCloudCoverage(CFixedPoint(1));
  ASSERT_EQ(province->GetWeatherStateKey(), CString("weather_cloud"));
  entry->UpdateWeatherModel(m_Graphical.get());
  C3dObject* weather = entry->GetWeatherModel();
  ASSERT_NE(weather, nullptr);
  EXPECT_EQ(weather->GetOwner(), &m_Graphical->GetLayer(17));
  EXPECT_EQ(weather->GetType()->GetName(), CString("weather_cloud"));
  GetSettings()->GetMapRenderingOptions().SetSimpleWeather(true);
  entry->UpdateWeatherModel(m_Graphical.get());
  EXPECT_EQ(entry->GetWeatherModel(), weather) << "the model takes the other type";
  EXPECT_EQ(weather->GetType()->GetName(), CString("weather_cloud_simple"));
  GetSettings()->GetMapRenderingOptions().SetSimpleWeather(false);
  province->GetWeather().SetCloudCoverage(CFixedPoint());
  entry->UpdateWeatherModel(m_Graphical.get());
  EXPECT_FALSE(weather->IsVisible()) << "a clear sky";
  province->GetWeather().SetCloudCoverage(CFixedPoint(1));
  entry->UpdateWeatherModel(m_Graphical.get());
  EXPECT_TRUE(weather->IsVisible());
  EXPECT_EQ(weather->GetType()->GetName(), CString("weather_cloud"));
  entry->GetProvinceObject().Hide();
  entry->UpdateWeatherModel(m_Graphical.get());
  EXPECT_FALSE(weather->IsVisible()) << "out of view";
  entry->GetProvinceObject().Show();
  m_Graphical->ShowMapMode2();
  entry->UpdateWeatherModel(m_Graphical.get());
  EXPECT_EQ(entry->GetWeatherModel(), nullptr) << "the switch off";
  DestroyDefines();

  province->GetMaxProducing().Clear();
  entry->UpdateResourceIcons(m_Graphical.get(), viewer);
  EXPECT_TRUE(entry->GetResourceIcons().empty()) << "nothing made";
  province->GetMaxProducing().Set(GOODS_METAL, CFixedPoint(3));
  province->GetMaxProducing().Set(GOODS_RARE_MATERIALS, CFixedPoint(2));
  entry->UpdateResourceIcons(m_Graphical.get(), viewer);
  ASSERT_EQ(entry->GetResourceIcons().size(), 1u);
  C3dObject* metal = entry->GetResourceIcons()[0];
  ASSERT_NE(metal, nullptr);
  EXPECT_EQ(metal->GetOwner(), &m_Graphical->GetLayer(18));
  ASSERT_NE(metal->GetType(), nullptr);
  EXPECT_EQ(metal->GetType()->GetName(), CString("resource_metal"));
  // The icon shows only while the map options draw the resource mode's extra layer.
  CMapCamera& camera = *m_Camera;
  GetSettings()->GetMapRenderingOptions().SetMode(0);
  camera.SetHeight(60.0f);
  const CPoint<int32_t> at = provinceTemplate->GetUnitPosition();
  camera.CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  DrawFrame(*m_Graphical, camera);
  const SImage without = DrawFrame(*m_Graphical, camera);
  GetSettings()->GetMapRenderingOptions().SetMapModeFlag(true);
  const SImage with = DrawFrame(*m_Graphical, camera);
  GetSettings()->GetMapRenderingOptions().SetMapModeFlag(false);
  SImage difference;
  EXPECT_GT(CountDifferentPixels(with, without, 2, difference), 300u);

  province->GetMaxProducing().Set(GOODS_CRUDE_OIL, CFixedPoint(1));
  entry->UpdateResourceIcons(m_Graphical.get(), viewer);
  EXPECT_EQ(entry->GetResourceIcons()[0], metal) << "kept until the resource mode asks again";
  viewer.resourceRefresh = true;
  entry->UpdateResourceIcons(m_Graphical.get(), viewer);
  ASSERT_EQ(entry->GetResourceIcons().size(), 1u);
  ASSERT_NE(entry->GetResourceIcons()[0]->GetType(), nullptr);
  EXPECT_EQ(entry->GetResourceIcons()[0]->GetType()->GetName(), CString("resource_oil")) << "oil comes first";
}
