// The units' arrows on the map: the in-game screen's arrow along a unit's path (the wrap crossed the short way,
// fleets ending in port), the arrow mode's paths of the computer's units typed by what they do and its front
// arrows, and the supply mode's lines from the suppliers, chosen with its map-mode button through SDL's queue.
#include "screens/ingamescreen.h"

#include "country/country.h"
#include "economy/convoy.h"
#include "economy/goodspool.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "graphics/unitarrow.h"
#include "graphics/unitarrowmaker.h"
#include "graphics/unitarrows.h"
#include "gfx/primitivescontainer.h"
#include "gfx/texturehandler.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "unit/unit.h"
#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "map/areaborder.h"
#include "map/theatre.h"
#include "support/scriptio.h"
#include "support/staticstrategies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t WESTMARK = 1;
constexpr int32_t HIGHMOOR = 2;
constexpr int32_t EASTGATE = 6;
constexpr int32_t FROSTHOLD = 7;
constexpr int32_t DUNMERE = 9;

class UnitArrowsTest : public SdlClickTest<InGameScreenTest>
{
protected:
  // The country's first unit of the kind (with that name when one is given).
  static CUnit* UnitOf(const char* tag, CUnit::EKind kind, const char* name = nullptr)
  {
    for (CUnit* unit : Tag(tag).GetCountry()->GetUnits())
      if (unit != nullptr && unit->GetUnitKind() == kind && (name == nullptr || unit->GetName() == CString(name)))
        return unit;
    return nullptr;
  }
  static Vector3 Centre(int32_t id)
  {
    const CProvinceTemplate* t = State().GetProvince(id)->GetTemplate();
    return {static_cast<float>(t->GetCenterX()), 0.0f, static_cast<float>(t->GetCenterY())};
  }
  static float Distance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
  static CString TypeOf(const CUnitArrow* arrow)
  {
    return arrow != nullptr && arrow->GetArrowType() != nullptr ? arrow->GetArrowType()->GetName() : CString("(none)");
  }
  void ChooseMode(CInGameScreen& screen, int32_t mode)
  {
    const CString name = CString("mapmode_") + CString(CInGameScreen::GetButtonOfMapMode(mode));
    CButton* button = screen.GetMenuBar()->GetButton(name.GetCharPtr());
    ASSERT_NE(button, nullptr) << name.GetCharPtr();
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
    ASSERT_EQ(screen.GetMapMode(), mode);
  }
  SImage Drawn()
  {
    Mouse().SetPosition({512, 700});
    EXPECT_TRUE(m_Application->RunPass());
    EXPECT_TRUE(m_Application->RunPass());
    return ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768);
  }
};
} // namespace

TEST_F(UnitArrowsTest, AUnitsArrowCrossesTheWrapTheShortWayFleetsEndInPortAndTheArrowStandsInItsFirstProvince)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CProvinceManager& manager = screen.GetGraphicalMap()->GetProvinceManager();
  CUnit* army = UnitOf("EGT", CUnit::KIND_ARMY);
  ASSERT_NE(army, nullptr);
  const int32_t width = screen.GetGraphicalMap()->GetMapWidth();
  ASSERT_GT(Centre(EASTGATE).x - Centre(WESTMARK).x, width / 2.0f) << "the sample map puts them across the wrap";

  const int32_t before = manager.GetObjectCount(EASTGATE);
  CUnitArrow* arrow = screen.CreateUnitArrow(army, {EASTGATE, WESTMARK}, "moveArrow");
  ASSERT_NE(arrow, nullptr);
  manager.GetUnitArrows().AddArrow(*army, arrow);
  const std::vector<Vector3>& points = arrow->GetPoints();
  ASSERT_EQ(points.size(), 4u);
  // From the unit's spot in Eastgate to Westmark's centre one map width to the right, each end drawn out by 5.
  const CPoint<int32_t> spot = State().GetProvince(EASTGATE)->GetTemplate()->GetUnitPosition();
  EXPECT_EQ(points[1].x, static_cast<float>(spot.x));
  EXPECT_EQ(points[1].z, static_cast<float>(spot.y));
  EXPECT_EQ(points[2].x, Centre(WESTMARK).x + static_cast<float>(width));
  EXPECT_EQ(points[2].z, Centre(WESTMARK).z);
  EXPECT_NEAR(Distance(points[0], points[1]), 5.0f, 1e-4f);
  EXPECT_NEAR(Distance(points[2], points[3]), 5.0f, 1e-4f);
  EXPECT_LT(points[0].x, points[1].x) << "the lead point lies behind the start";
  EXPECT_FALSE(arrow->GetVertices().empty());
  EXPECT_TRUE(arrow->IsVisible());
  EXPECT_EQ(arrow->m_Progress, 1.0f);
  EXPECT_EQ(arrow->GetOwner(), &screen.GetGraphicalMap()->GetLayer(UNIT_ARROW_LAYER));
  EXPECT_EQ(manager.GetObjectCount(EASTGATE), before + 1) << "registered with its first province";

  // A fleet ends at its destination's port.
  CUnit* fleet = UnitOf("EGT", CUnit::KIND_NAVY);
  ASSERT_NE(fleet, nullptr);
  ASSERT_NE(fleet->GetLocation(), nullptr);
  CUnitArrow* sailing = screen.CreateUnitArrow(fleet, {fleet->GetLocation()->GetId(), EASTGATE}, "moveArrow");
  ASSERT_NE(sailing, nullptr);
  manager.GetUnitArrows().AddArrow(*fleet, sailing);
  const CPoint<int32_t> port = State().GetProvince(EASTGATE)->GetTemplate()->GetDefaultPosition();
  EXPECT_EQ(sailing->GetPoints()[2].x, static_cast<float>(port.x));
  EXPECT_EQ(sailing->GetPoints()[2].z, static_cast<float>(port.y));

  // No arrow without its type or for a path of one province.
  EXPECT_EQ(screen.CreateUnitArrow(army, {EASTGATE, WESTMARK}, "noSuchArrow"), nullptr);
  EXPECT_EQ(screen.CreateUnitArrow(army, {EASTGATE}, "moveArrow"), nullptr);

  // Cleared: off the map and out of the province's count.
  manager.GetUnitArrows().ClearArrows(*army);
  manager.GetUnitArrows().ClearArrows(*fleet);
  EXPECT_TRUE(manager.GetUnitArrows().GetArrows(*army).empty());
  EXPECT_EQ(manager.GetObjectCount(EASTGATE), before);
  EXPECT_EQ(manager.GetUnitArrows().GetUnitCount(), 0);
}

// The battle plans' path arrow: through the provinces' centres, across the wrap the short way, on by a quarter of
// its last segment in whole units; owned by the caller's list, it leaves its province when the list lets it go.
TEST_F(UnitArrowsTest, APathArrowRunsThroughTheProvincesCentresAndAQuarterOfItsLastSegmentOn)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CProvinceManager& manager = screen.GetGraphicalMap()->GetProvinceManager();
  const int32_t width = screen.GetGraphicalMap()->GetMapWidth();
  const int32_t before = manager.GetObjectCount(HIGHMOOR);
  std::vector<std::unique_ptr<CUnitArrow>> owner;
  screen.CreatePathArrow({HIGHMOOR, WESTMARK, EASTGATE}, "moveArrow", owner);
  ASSERT_EQ(owner.size(), 1u);
  const std::vector<Vector3>& points = owner[0]->GetPoints();
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].x, Centre(HIGHMOOR).x);
  EXPECT_EQ(points[0].z, Centre(HIGHMOOR).z);
  EXPECT_EQ(points[1].x, Centre(WESTMARK).x);
  // Eastgate lies across the wrap from Westmark: one map width to the left.
  EXPECT_EQ(points[2].x, Centre(EASTGATE).x - static_cast<float>(width));
  EXPECT_EQ(points[2].z, Centre(EASTGATE).z);
  const auto quarter = [](float end, float from)
  { return static_cast<float>(static_cast<int32_t>(end) + (static_cast<int32_t>(end) - static_cast<int32_t>(from)) / 4); };
  EXPECT_EQ(points[3].x, quarter(points[2].x, points[1].x));
  EXPECT_EQ(points[3].z, quarter(points[2].z, points[1].z));
  EXPECT_TRUE(owner[0]->IsVisible());
  EXPECT_EQ(owner[0]->m_Progress, 1.0f);
  EXPECT_EQ(manager.GetObjectCount(HIGHMOOR), before + 1) << "registered with its first province";
  EXPECT_EQ(screen.GetGraphicalMap()->GetLayer(UNIT_ARROW_LAYER).GetObjects().count(
                reinterpret_cast<uintptr_t>(owner[0].get())),
            0u)
      << "the list owns it, not the layer";
  // The frame places and draws it; let go, it leaves the province.
  ASSERT_TRUE(m_Application->RunPass());
  owner.clear();
  EXPECT_EQ(manager.GetObjectCount(HIGHMOOR), before);
  ASSERT_TRUE(m_Application->RunPass());

  screen.CreatePathArrow({HIGHMOOR}, "moveArrow", owner);
  screen.CreatePathArrow({HIGHMOOR, WESTMARK}, "noSuchArrow", owner);
  EXPECT_TRUE(owner.empty()) << "one province or no type gives no arrow";
}

TEST_F(UnitArrowsTest, TheArrowModeTypesTheComputersUnitsByWhatTheyDoAndLeavesThePlayersAlone)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CUnitArrows& arrows = screen.GetGraphicalMap()->GetProvinceManager().GetUnitArrows();
  CUnit* army = UnitOf("WMA", CUnit::KIND_ARMY);
  CUnit* division = UnitOf("WMA", CUnit::KIND_DIVISION, "Westmarcher 1 Rifles");
  CUnit* air = UnitOf("WMA", CUnit::KIND_AIR);
  CUnit* own = UnitOf("EGT", CUnit::KIND_ARMY);
  CUnit* fleet = UnitOf("WMA", CUnit::KIND_NAVY);
  ASSERT_TRUE(army != nullptr && division != nullptr && air != nullptr && own != nullptr && fleet != nullptr);
  // The fleet's transport ships carry no one and it has no child units.
  ASSERT_GT(fleet->GetTransportCapacity(), 0);
  ASSERT_TRUE(fleet->GetChildren().IsEmpty());
  ASSERT_TRUE(fleet->SetPath({11}, true));
  ASSERT_EQ(army->GetLocation()->GetId(), WESTMARK);
  ASSERT_TRUE(army->SetPath({HIGHMOOR}, true));
  ASSERT_TRUE(air->SetPath({WESTMARK}, true));
  ASSERT_TRUE(own->SetPath({FROSTHOLD}, true));
  ASSERT_TRUE(division->GetPath().empty());
  CProvince& highmoor = *State().GetProvince(HIGHMOOR);
  const CCountryTag controller = highmoor.GetController();

  const struct
  {
    const char* name;
    bool enemyAhead;
    bool retreating;
    const char* army;
  } cases[] = {
      {"moving", false, false, "moveArrow"},
      {"into the rebels' province", true, false, "attackArrow"},
      {"retreating into it: the retreat wins", true, true, "retreatArrow"},
      {"retreating at home", false, true, "retreatArrow"},
  };
  for (const auto& c : cases)
  {
    highmoor.SetController(c.enemyAhead ? Tag("REB") : controller);
    army->SetRetreating(c.retreating);
    screen.SelectMapMode(23);
    ASSERT_EQ(arrows.GetArrows(*army).size(), 1u) << c.name;
    EXPECT_EQ(TypeOf(arrows.GetArrows(*army).front()), CString(c.army)) << c.name;
    // An air unit without an order moves; a unit without a path has no arrow; the player's own none.
    ASSERT_EQ(arrows.GetArrows(*air).size(), 1u) << c.name;
    EXPECT_EQ(TypeOf(arrows.GetArrows(*air).front()), CString("moveArrow")) << c.name;
    EXPECT_TRUE(arrows.GetArrows(*division).empty()) << c.name;
    ASSERT_EQ(arrows.GetArrows(*fleet).size(), 1u) << c.name;
    EXPECT_EQ(TypeOf(arrows.GetArrows(*fleet).front()), CString("transportArrow1")) << c.name;
    EXPECT_TRUE(arrows.GetArrows(*own).empty()) << c.name;
  }
  highmoor.SetController(controller);
  army->SetRetreating(false);

  // Leaving the mode takes them away.
  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 1));
  EXPECT_TRUE(arrows.GetArrows(*army).empty());
  EXPECT_TRUE(arrows.GetArrows(*air).empty());
  EXPECT_EQ(arrows.GetUnitCount(), 0);
}

TEST_F(UnitArrowsTest, TheSupplyModeDrawsEachArmysLineFromItsSupplierApartFromTheOthersLeavingOneProvince)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CloseTheStartsPopups(screen, [this](CPoint<int32_t> at) { ClickAt(at); });
  CUnitArrows& arrows = screen.GetGraphicalMap()->GetProvinceManager().GetUnitArrows();
  CUnit* army = UnitOf("EGT", CUnit::KIND_ARMY);
  CUnit* rifles = UnitOf("EGT", CUnit::KIND_DIVISION, "Eastgater 1 Rifles");
  CUnit* theatre = UnitOf("EGT", CUnit::KIND_THEATRE);
  ASSERT_TRUE(army != nullptr && rifles != nullptr && theatre != nullptr);
  ASSERT_EQ(army->GetLocation()->GetId(), EASTGATE);
  ASSERT_EQ(rifles->GetLocation()->GetId(), EASTGATE);
  ASSERT_EQ(theatre->GetLocation()->GetId(), EASTGATE);
  // Eastgate supplied from Frosthold; the army without supplies, the division short of them.
  State().GetProvince(EASTGATE)->SetSupplierProvince(FROSTHOLD);
  army->SetSupplies(CFixedPoint());
  rifles->SetSupplies(CFixedPoint::FromRaw(500));
  const CPoint<int32_t> at = State().GetProvince(EASTGATE)->GetTemplate()->GetUnitPosition();
  screen.GetMapCamera()->SetHeight(60.0f);
  screen.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));

  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 4));
  ASSERT_EQ(arrows.GetSupplyArrows(*army).size(), 1u);
  ASSERT_EQ(arrows.GetSupplyArrows(*rifles).size(), 1u);
  EXPECT_TRUE(arrows.GetSupplyArrows(*theatre).empty()) << "a theatre draws no supply line";
  const CUnitArrow* first = arrows.GetSupplyArrows(*army).front();
  const CUnitArrow* second = arrows.GetSupplyArrows(*rifles).front();
  EXPECT_EQ(TypeOf(first), CString("attackArrow"));
  EXPECT_EQ(TypeOf(second), CString("SupplyWarningArrow"));
  EXPECT_TRUE(first->IsBold());
  // Both start at Frosthold's unit spot, one of them 2 further on each axis, and end at Eastgate's centre.
  const CPoint<int32_t> spot = State().GetProvince(FROSTHOLD)->GetTemplate()->GetUnitPosition();
  ASSERT_GE(first->GetPoints().size(), 4u);
  ASSERT_GE(second->GetPoints().size(), 4u);
  std::vector<float> offsets;
  for (const CUnitArrow* arrow : {first, second})
  {
    const Vector3& start = arrow->GetPoints()[1];
    EXPECT_EQ(start.x - static_cast<float>(spot.x), start.z - static_cast<float>(spot.y));
    offsets.push_back(start.x - static_cast<float>(spot.x));
    const Vector3& end = arrow->GetPoints()[arrow->GetPoints().size() - 2];
    EXPECT_EQ(end.x, Centre(EASTGATE).x);
    EXPECT_EQ(end.z, Centre(EASTGATE).z);
  }
  std::sort(offsets.begin(), offsets.end());
  EXPECT_EQ(offsets, (std::vector<float>{0.0f, 2.0f}));
  EXPECT_GT(first->GetArrowType()->GetEffectHandle(), 0);
  EXPECT_NE(GetTorGraphics()->GetTextureHandler().FindLoaded(first->GetArrowType()->GetBodyTexture()), nullptr)
      << first->GetArrowType()->GetBodyTexture().GetCharPtr();
  ASSERT_NE(first->GetMesh(), nullptr);
  EXPECT_NE(first->GetMesh()->GetVertexBuffer(), nullptr);
  const SImage lines = Drawn();
  ExpectGoldenImage("screens/supply_arrows.png", lines);
  arrows.ClearSupplyArrowsOfAll();
  int32_t differing = 0;
  const SImage plain = Drawn();
  for (size_t index = 0; index < plain.pixels.size(); ++index)
    differing += plain.pixels[index] != lines.pixels[index] ? 1 : 0;
  EXPECT_GT(differing, 3000) << "the lines cover the land between the provinces";

  // Choosing the mode again makes them anew, one each; another mode takes them away.
  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 1));
  EXPECT_TRUE(arrows.GetSupplyArrows(*army).empty());
  EXPECT_TRUE(arrows.GetSupplyArrows(*rifles).empty());
  EXPECT_EQ(arrows.GetUnitCount(), 0);
}

TEST_F(UnitArrowsTest, AnAITheatreGetsAFrontArrowAlongEachThreatenedBorderOfMoreThanOneProvinceButItsOwn)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CUnitArrows& arrows = screen.GetGraphicalMap()->GetProvinceManager().GetUnitArrows();
  CUnit* theatre = UnitOf("WMA", CUnit::KIND_THEATRE);
  ASSERT_NE(theatre, nullptr);
  ASSERT_EQ(theatre->GetLocation()->GetId(), WESTMARK);
  // Threat 90 and antagonism 20 towards Lakeland, exactly 100 towards Dunmere.
  // Of its own valuations nothing: only these.
  MakeStrategiesStatic({Tag("WMA")});
  CAIStrategy& strategy = Tag("WMA").GetCountry()->GetAIStrategy();
  strategy.ReadFile(*MakeReader("threat = { id = \"LKL\" value = 90 }\nantagonize = { id = \"LKL\" value = 20 }\n"
                                 "threat = { id = \"DUN\" value = 100 }\n",
                                 false, "strategy.txt"));
  ASSERT_EQ(strategy.GetThreat(Tag("LKL")) + strategy.GetAntagonism(Tag("LKL")), 110);
  ASSERT_EQ(strategy.GetThreat(Tag("DUN")) + strategy.GetAntagonism(Tag("DUN")), 100);
  CTheatre* owner = theatre->GetOwnerTheatre();
  ASSERT_NE(owner, nullptr);
  while (!owner->GetFronts().empty())
    owner->RemoveFront(owner->GetFronts().front().get());
  const auto front = [&](const char* enemy, std::vector<int32_t> provinces)
  {
    auto border = std::make_unique<CAreaBorder>();
    border->SetLocalEnemy(Tag(enemy));
    border->GetProvinces() = std::move(provinces);
    owner->AddFront(std::move(border), false);
  };
  front("LKL", {HIGHMOOR, 3});
  front("LKL", {WESTMARK, HIGHMOOR});
  front("DUN", {HIGHMOOR, 3});

  // Without an agent of the AI's units nothing; with one, only the first border: the second keeps one province
  // once the theatre's own is taken out, the third is not threatened above 100.
  screen.SelectMapMode(23);
  EXPECT_TRUE(arrows.GetArrows(*theatre).empty());
  CAIUnit agent(Tag("WMA"));
  theatre->SetAIUnit(&agent);
  // The unit lets go of the agent before the agent goes, whatever fails below.
  const std::unique_ptr<CUnit, void (*)(CUnit*)> release(theatre, [](CUnit* unit) { unit->SetAIUnit(nullptr); });
  screen.SelectMapMode(23);
  ASSERT_EQ(arrows.GetArrows(*theatre).size(), 1u);
  const CUnitArrow* arrow = arrows.GetArrows(*theatre).front();
  EXPECT_EQ(TypeOf(arrow), CString("frontArrow"));
  // Highmoor's spot (the arrow's first province), then Amberton's centre.
  const CPoint<int32_t> spot = State().GetProvince(HIGHMOOR)->GetTemplate()->GetUnitPosition();
  ASSERT_EQ(arrow->GetPoints().size(), 4u);
  EXPECT_EQ(arrow->GetPoints()[1].x, static_cast<float>(spot.x));
  EXPECT_EQ(arrow->GetPoints()[2].x, Centre(3).x);
  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 1));
  EXPECT_EQ(arrows.GetUnitCount(), 0);
}

// The convoy arrows of the logistics and naval mission modes: along each convoy's sea path, typed by what its
// deliveries cover of its destination's stock, a piece more where the path crosses the map's seam, a convoy without
// a path skipped and those after it drawn; made once for the player's convoys, not every frame.
TEST_F(UnitArrowsTest, ConvoyArrowsFollowTheSeaPathsTypedByTheirDeliveriesAndAreMadeOnceForTheConvoys)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CloseTheStartsPopups(screen, [this](CPoint<int32_t> at) { ClickAt(at); });
  CCountry& egt = *Tag("EGT").GetCountry();
  for (const int32_t id : {WESTMARK, DUNMERE})
  {
    CGoodsPool& stock = State().GetProvince(id)->GetPool();
    stock.Set(GOODS_SUPPLIES, CFixedPoint(100));
    stock.Set(GOODS_FUEL, CFixedPoint(100));
  }
  const auto add = [&egt](const std::string& text)
  {
    std::unique_ptr<ScriptReader> reader = MakeReader(text);
    reader->ReadObject(egt.AddConvoy());
  };
  const std::string supplies = " ship = { 1 1 0 0 0 0 0 0 0 0 0 }";
  struct SConvoy
  {
    const char* name;
    std::string text;
    std::vector<const char*> pieces;
  };
  const std::string east = "start = 6 end = 9 path = { 6 13 11 9 }";
  const std::vector<SConvoy> convoys = {
      {"a trade convoy", east + " trade = yes" + supplies, {"moveArrow"}},
      {"no path", "start = 6 end = 9", {}},
      {"short of a fiftieth", east + " daily = { supplies = 1 fuel = 3 }" + supplies, {"attackArrow"}},
      {"a fiftieth across the seam", "start = 6 end = 1 path = { 6 1 4 } daily = { supplies = 2 fuel = 2 }" + supplies,
       {"SupplyWarningArrow", "SupplyWarningArrow"}},
      {"all the stock", east + " daily = { supplies = 100 fuel = 120 }" + supplies, {"moveArrow"}},
  };
  std::vector<std::string> expected;
  for (const SConvoy& convoy : convoys)
  {
    add(convoy.text);
    for (const char* type : convoy.pieces)
      expected.push_back(std::string(convoy.name) + ": " + type);
  }
  const auto drawn = [&]
  {
    std::vector<std::string> types;
    size_t at = 0;
    for (const SConvoy& convoy : convoys)
      for (size_t piece = 0; piece < convoy.pieces.size() && at < screen.GetTemporaryMapObjects().size(); ++piece)
        types.push_back(std::string(convoy.name) + ": " +
                        TypeOf(dynamic_cast<CUnitArrow*>(screen.GetTemporaryMapObjects()[at++])).GetStdString());
    return types;
  };
  EXPECT_TRUE(screen.GetTemporaryMapObjects().empty());
  screen.GetMapCamera()->SetHeight(90.0f);
  screen.GetMapCamera()->CenterOn(CPoint<float>(60.0f, 30.0f));
  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 4));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(drawn(), expected);
  ASSERT_EQ(screen.GetTemporaryMapObjects().size(), expected.size());

  // Eastgate to Westmark crosses the seam: the first piece runs to Westmark one map width over (a supply convoy's
  // 3 aside), the second goes on from a quarter of that step beyond Westmark, on to Fenwick.
  const int32_t width = screen.GetGraphicalMap()->GetMapWidth();
  const auto* across = dynamic_cast<CUnitArrow*>(screen.GetTemporaryMapObjects()[2]);
  const auto* beyond = dynamic_cast<CUnitArrow*>(screen.GetTemporaryMapObjects()[3]);
  ASSERT_TRUE(across != nullptr && beyond != nullptr);
  ASSERT_EQ(across->GetPoints().size(), 4u);
  EXPECT_EQ(across->GetPoints()[2].x, Centre(WESTMARK).x + 3.0f + static_cast<float>(width)) << "a width over";
  EXPECT_EQ(beyond->GetPoints().front().x, across->GetPoints().back().x - static_cast<float>(width));
  EXPECT_FALSE(across->GetVertices().empty());
  EXPECT_FALSE(beyond->GetVertices().empty());

  // Frames after: the same arrows. One convoy more: made again, with its piece.
  const std::vector<C3dObject*> made = screen.GetTemporaryMapObjects();
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(screen.GetTemporaryMapObjects(), made) << "not made again every frame";
  const SImage image = Drawn();
  ExpectGoldenImage("screens/convoy_arrows.png", image);
  add(east + " trade = yes");
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(screen.GetTemporaryMapObjects().size(), expected.size() + 1);

  // The naval mission mode shows them too; a mode without them takes them away.
  screen.SelectMapMode(19);
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(screen.GetTemporaryMapObjects().size(), expected.size() + 1);
  ASSERT_NO_FATAL_FAILURE(ChooseMode(screen, 1));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(screen.GetTemporaryMapObjects().empty());
}
