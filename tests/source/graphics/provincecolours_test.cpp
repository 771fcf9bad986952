// The map modes' province colours on the sample world through the game state: who colours a province in the
// political mode, the revolt-risk and infrastructure bands, and which colouring a refresh of the whole map uses.
#include "graphics/provincemanager.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "economy/goodspool.h"
#include "gfx/color.h"
#include "graphics/torgraphicalmap.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "scene/3dobject.h"
#include "source/graphics/samplemap.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "state/provinceknowledge.h"
#include "orders/order.h"
#include "unit/unit.h"
#include "diplomacy/war.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

namespace
{
// A land unit whose strength, organisation and experience are stated outright.
class CStrengthUnit : public CUnit
{
public:
  CStrengthUnit(const CCountryTag& owner, double ratios, double organisation, double experience)
    : CUnit(KIND_ARMY, owner), m_Ratios(ratios), m_Organisation(organisation), m_Experience(experience)
  {
  }
  CFixedPoint SumStrengthRatios() const override { return m_Ratios; }
  CFixedPoint GetAverageOrganisation() const override { return m_Organisation; }
  CFixedPoint GetAverageExperience() const override { return m_Experience; }

private:
  CFixedPoint m_Ratios;
  CFixedPoint m_Organisation;
  CFixedPoint m_Experience;
};

uint32_t Argb(float red, float green, float blue, float alpha = 1.0f) { return CColor(red, green, blue, alpha).ToArgb(); }

class ProvinceColoursTest : public SampleMapTest
{
protected:
  void SetUp() override
  {
    SampleMapTest::SetUp();
    CModifierDefinition::CreateAll();
    m_West = AddCountry("WES", "color = { 200 0 0 }");
    m_East = AddCountry("EAS", "color = { 0 0 200 }");
    m_Map = LoadSampleMap();
    ASSERT_NE(m_Map, nullptr);
    CCurrentGameState* state = CCurrentGameState::GetInstance();
    state->SetProvinces(*m_Map);
    state->SetCountries(*CCountryDataBase::GetInstance());
    m_World = std::make_unique<CProvinceManager>(m_Graphics.get(), m_Map, Layers());
    m_World->CreateWorld(nullptr);
    for (const CProvinceGraphics* entry : m_World->GetEntries())
      if (entry != nullptr && entry->GetProvince() != nullptr)
      {
        int32_t& id = entry->GetTemplate()->IsLand() ? m_Land : m_Sea;
        if (id == 0)
          id = entry->GetProvinceId();
      }
    ASSERT_NE(m_Land, 0);
  }
  void TearDown() override
  {
    CCurrentGameState::GetInstance()->GetLocalPlayer().SetCountry(CCountryTag());
    m_World.reset();
    SampleMapTest::TearDown();
    CModifierDefinition::DestroyAll();
  }
  static CCountryTag AddCountry(const char* tag, const char* definition)
  {
    CCountry* country = CCountryDataBase::GetInstance()->AddCountry(tag);
    country->ReadFile(*MakeReader(definition));
    return country->GetCountryTag();
  }
  CProvince& Province(int32_t id) { return *m_World->Get(id)->GetProvince(); }
  const CProvinceGraphics& Entry(int32_t id) const { return *m_World->Get(id); }
  void Hold(int32_t id, const CCountryTag& owner, const CCountryTag& controller)
  {
    Province(id).SetOwner(owner);
    Province(id).SetController(controller);
  }

  static void SetPlayer(const CCountryTag& tag) { CCurrentGameState::GetInstance()->GetLocalPlayer().SetCountry(tag); }
  static CCountry& CountryOf(const CCountryTag& tag)
  {
    return *CCurrentGameState::GetInstance()->GetCountry(tag.GetIndex());
  }

  CMap* m_Map = nullptr;
  std::unique_ptr<CProvinceManager> m_World;
  CCountryTag m_West;
  CCountryTag m_East;
  int32_t m_Land = 0;
  int32_t m_Sea = 0;
};
} // namespace

// A land province shows its owner with an occupier in the second colour; an owned sea province its owner at half
// in the second colour over grey, or over its occupier at half; a province without owner is grey.
TEST_F(ProvinceColoursTest, PoliticalColoursFollowOwnerAndController)
{
  const uint32_t west = Argb(200 / 255.0f, 0, 0);
  const uint32_t east = Argb(0, 0, 200 / 255.0f);
  struct SCase
  {
    bool land;
    CCountryTag owner;
    CCountryTag controller;
    uint32_t map;
    uint32_t second;
  };
  const SCase cases[] = {
      {true, m_West, m_West, west, west},
      {true, m_West, m_East, west, east},
      {true, CCountryTag(), CCountryTag(), CProvinceManager::UNOWNED_COLOR, CProvinceManager::UNOWNED_COLOR},
      {false, m_West, m_West, Argb(1, 1, 1), CColor(200 / 255.0f, 0, 0, 1).Scale(0.5f).ToArgb()},
      {false, m_West, m_East, CColor(0, 0, 200 / 255.0f, 1).Scale(0.5f).ToArgb(),
       CColor(200 / 255.0f, 0, 0, 1).Scale(0.5f).ToArgb()},
      {false, CCountryTag(), CCountryTag(), CProvinceManager::UNOWNED_COLOR, CProvinceManager::UNOWNED_COLOR},
  };
  for (const SCase& c : cases)
  {
    const int32_t id = c.land ? m_Land : m_Sea;
    if (id == 0)
      continue;
    SCOPED_TRACE(testing::Message() << "land " << c.land << " owner " << c.owner.GetIndex() << " controller "
                                    << c.controller.GetIndex());
    Hold(id, c.owner, c.controller);
    m_World->ColorPolitical();
    EXPECT_EQ(Entry(id).GetMapColor(), c.map);
    EXPECT_EQ(Entry(id).GetSecondColor(), c.second);
  }
  ASSERT_NE(m_Sea, 0) << "the sample world's seas have provinces";
}

// The bands meet at 2000 and 4000, which stay orange; no risk is green whatever the fog; rebels holding the
// province deepen the second colour.
TEST_F(ProvinceColoursTest, RevoltRiskBands)
{
  const float red = std::min(1.0f, 4.001f / 15.0f * 0.3f + 0.7f);
  struct SCase
  {
    int32_t risk;
    uint32_t colour;
  };
  for (const SCase& c : {SCase{4001, Argb(red, 0.3f, 0.3f)}, SCase{4000, Argb(0.9f, 0.6f, 0.3f)},
                         SCase{2000, Argb(0.9f, 0.6f, 0.3f)}, SCase{1999, Argb(0.9f, 0.9f, 0.3f)},
                         SCase{1, Argb(0.9f, 0.9f, 0.3f)}, SCase{0, Argb(0.3f, 0.9f, 0.3f)}})
  {
    SCOPED_TRACE(c.risk);
    // Its owner holds it: the risk is the local one.
    Hold(m_Land, m_West, m_West);
    Province(m_Land).GetProvinceModifier().Clear();
    Province(m_Land).GetProvinceModifier().AddValue(
        {CFixedPoint::FromRaw(c.risk), CModifierDefinition::Get(MODIFIER_LOCAL_REVOLT_RISK)});
    m_World->ColorRevoltRisk();
    EXPECT_EQ(Entry(m_Land).GetMapColor(), c.colour);
    EXPECT_EQ(Entry(m_Land).GetSecondColor(), c.colour);
  }
  const CCountryTag rebels = AddCountry("REB", "");
  CCurrentGameState::GetInstance()->SetCountries(*CCountryDataBase::GetInstance());
  Hold(m_Land, m_West, rebels);
  m_World->ColorRevoltRisk();
  EXPECT_EQ(Entry(m_Land).GetSecondColor(), Argb(0.73f, 0.3f, 0.3f)) << "no units count as 0.1";
  if (m_Sea != 0)
  {
    Hold(m_Sea, m_West, m_West);
    m_World->ColorRevoltRisk();
    EXPECT_EQ(Entry(m_Sea).GetMapColor(), Argb(0.4f, 0.4f, 0.5f));
    EXPECT_EQ(Entry(m_Sea).GetSecondColor(), Argb(1, 1, 1));
  }
}

// Infrastructure by tenths of its value, the first band reached from the top; below a tenth is black.
TEST_F(ProvinceColoursTest, InfrastructureBands)
{
  struct SCase
  {
    int32_t raw;
    uint32_t colour;
  };
  for (const SCase& c : {SCase{1000, Argb(0, 1, 0)}, SCase{999, Argb(0, 0.9f, 0)}, SCase{700, Argb(0.2f, 0.6f, 0)},
                         SCase{500, Argb(1, 1, 0)}, SCase{100, Argb(0.1f, 0, 0)}, SCase{99, Argb(0, 0, 0)},
                         SCase{0, Argb(0, 0, 0)}})
  {
    SCOPED_TRACE(c.raw);
    CProvinceModifier& modifier = Province(m_Land).GetProvinceModifier();
    modifier.Clear();
    modifier.AddValue({CFixedPoint::FromRaw(c.raw), CModifierDefinition::Get(MODIFIER_INFRASTRUCTURE)});
    m_World->ColorInfrastructure();
    EXPECT_EQ(Entry(m_Land).GetMapColor(), c.colour);
    EXPECT_EQ(Entry(m_Land).GetSecondColor(), c.colour);
  }
}

// With the fog of war off as with it on (the player knowing every province), nothing is dimmed.
TEST_F(ProvinceColoursTest, TheTerrainModeShowsTheTerrainsOwnColourUndimmed)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  const bool fog = state->IsFogOfWar();
  for (const bool on : {true, false})
  {
    state->SetFogOfWar(on);
    m_World->ColorTerrain();
    const CTerrain* terrain = Entry(m_Land).GetTemplate()->GetTerrain();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(Entry(m_Land).GetMapColor(), terrain->GetColor().ToArgb());
    EXPECT_FLOAT_EQ(CProvinceManager::VisibilityFactor(Entry(m_Land)), 1.0f);
  }
  state->SetFogOfWar(fog);
}

// Refreshing the whole map colours by the mode last switched on, and by the owner and controller while none was.
TEST_F(ProvinceColoursTest, RefreshAllKeepsTheModeLastShown)
{
  m_World.reset();
  ReadMapGfx();
  CTorGraphicalMap graphical(m_Graphics.get(), m_Map);
  const int32_t land = m_Land;
  graphical.GetProvinceManager().Get(land)->GetProvince()->SetOwner(m_West);
  graphical.GetProvinceManager().Get(land)->GetProvince()->SetController(m_East);
  // Occupied by a country at peace with the owner: the risk is the local one.
  graphical.GetProvinceManager().Get(land)->GetProvince()->GetProvinceModifier().AddValue(
      {CFixedPoint::FromRaw(1500), CModifierDefinition::Get(MODIFIER_LOCAL_REVOLT_RISK)});
  const CProvinceGraphics& entry = *graphical.GetProvinceObject(land);
  EXPECT_EQ(graphical.GetShownMapMode(), -1);
  graphical.RefreshAll();
  EXPECT_EQ(entry.GetMapColor(), Argb(200 / 255.0f, 0, 0));
  EXPECT_EQ(entry.GetSecondColor(), Argb(0, 0, 200 / 255.0f));

  graphical.ShowMapMode12();
  const uint32_t yellow = Argb(0.9f, 0.9f, 0.3f);
  EXPECT_EQ(entry.GetMapColor(), yellow);
  graphical.GetProvinceManager().ColorDefault();
  graphical.RefreshAll();
  EXPECT_EQ(entry.GetMapColor(), yellow);
  EXPECT_EQ(graphical.GetShownMapMode(), 12);

  graphical.ShowMapMode3();
  EXPECT_EQ(graphical.GetShownMapMode(), 3);
  EXPECT_NE(entry.GetMapColor(), yellow);
}

// Factories green the province by their share up to 10; none leaves it light grey.
TEST_F(ProvinceColoursTest, IndustryGreensByFactories)
{
  struct SCase
  {
    int32_t raw;
    uint32_t colour;
  };
  for (const SCase& c : {SCase{0, Argb(0.9f, 0.9f, 0.9f)}, SCase{4000, Argb(0.3f, 0.7f, 0.3f)},
                         SCase{10000, Argb(0.3f, 1, 0.3f)}, SCase{25000, Argb(0.3f, 1, 0.3f)}})
  {
    SCOPED_TRACE(c.raw);
    CProvinceModifier& modifier = Province(m_Land).GetProvinceModifier();
    modifier.Clear();
    modifier.AddValue({CFixedPoint::FromRaw(c.raw), CModifierDefinition::Get(MODIFIER_IC)});
    m_World->ColorIndustry();
    EXPECT_EQ(Entry(m_Land).GetMapColor(), c.colour);
  }
}

// Owned land shows its frost over yellow, unowned land its terrain, an owned sea a grey second colour; in the
// static mode the colour of the unowned provinces is fixed by the first of them and kept after terrains change.
TEST_F(ProvinceColoursTest, WeatherModesColourByOwnershipAndKeepTheStaticColour)
{
  const uint32_t terrain = Entry(m_Land).GetTemplate()->GetTerrain()->GetColor().ToArgb();
  Hold(m_Land, m_West, m_West);
  m_World->ColorFrozen();
  EXPECT_EQ(Entry(m_Land).GetMapColor(), Argb(1, 1, 0));
  Hold(m_Land, CCountryTag(), CCountryTag());
  m_World->ColorFrozen();
  EXPECT_EQ(Entry(m_Land).GetMapColor(), terrain);
  ASSERT_NE(m_Sea, 0);
  Hold(m_Sea, m_West, m_West);
  m_World->ColorFrozen();
  EXPECT_EQ(Entry(m_Sea).GetSecondColor(), Argb(1, 1, 1));

  m_World->ColorFrozenStatic();
  const uint32_t kept = Entry(m_Land).GetMapColor();
  const int32_t land = m_Land;
  // Another unowned province of another terrain still gets the first one's colour.
  for (const CProvinceGraphics* entry : m_World->GetEntries())
    if (entry != nullptr && entry->GetProvince() != nullptr && !entry->GetProvince()->GetOwner().IsValid() &&
        entry->GetProvinceId() != land)
    {
      EXPECT_EQ(entry->GetMapColor(), kept) << entry->GetProvinceId();
      break;
    }
  CTerrain* own = Entry(m_Land).GetTemplate()->GetTerrain();
  Entry(m_Land).GetTemplate()->SetTerrain(nullptr);
  m_World->ColorFrozenStatic();
  EXPECT_EQ(Entry(m_Land).GetMapColor(), kept);
  Entry(m_Land).GetTemplate()->SetTerrain(own);
}

// Land units count by strength, organisation and experience (all known with the fog off), capped at 500, in the
// colour of the controller's stance; sea provinces keep their colours.
TEST_F(ProvinceColoursTest, UnitStrengthByStanceAndCapped)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  const bool fog = state->IsFogOfWar();
  state->SetFogOfWar(false);
  SetPlayer(m_West);
  struct SCase
  {
    double ratios;
    double organisation;
    double experience;
    CCountryTag controller;
    uint32_t colour;
  };
  // 2 × 100 × 1.0 × 1.5 = 300 gives 0.8; 10 × 100 × 1.0 = 1000 is capped at 500 and gives 1.0.
  const SCase cases[] = {
      {2, 100, 0.5, m_West, Argb(0.3f, 0.8f, 0.3f)},
      {10, 100, 0, m_West, Argb(0.3f, 1.0f, 0.3f)},
      {2, 100, 0.5, m_East, Argb(0.3f, 0.3f, 0.8f)},
      {0, 100, 0, m_West, Argb(0.5f, 0.5f, 0.5f)},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.ratios << " controller " << c.controller.GetIndex());
    Hold(m_Land, c.controller, c.controller);
    CStrengthUnit unit(c.controller, c.ratios, c.organisation, c.experience);
    Province(m_Land).AddUnit(&unit, false);
    m_World->ColorUnitStrength();
    Province(m_Land).RemoveUnit(&unit, false);
    EXPECT_EQ(Entry(m_Land).GetMapColor(), c.colour);
    EXPECT_EQ(Entry(m_Land).GetSecondColor(), c.colour);
  }
  ASSERT_NE(m_Sea, 0);
  m_World->Get(m_Sea)->SetMapColor(0x12345678u);
  m_World->ColorUnitStrength();
  EXPECT_EQ(Entry(m_Sea).GetMapColor(), 0x12345678u);
  state->SetFogOfWar(fog);
}

// The diplomatic mode: the player's own provinces green, others by the relation value, a war overriding it, a
// core of the player's in the second colour; each province logs its line.
TEST_F(ProvinceColoursTest, AlliancesByRelationWarAndCore)
{
  SetPlayer(m_West);
  Hold(m_Land, m_West, m_West);
  m_World->ColorAlliances();
  EXPECT_EQ(Entry(m_Land).GetMapColor(), Argb(0, 0.9f, 0));
  EXPECT_EQ(Entry(m_Land).GetSecondColor(), 0x66666666u) << "no core of the player's";
  Province(m_Land).AddCore(m_West, false);
  m_World->ColorAlliances();
  EXPECT_EQ(Entry(m_Land).GetSecondColor(), Argb(0, 0.9f, 0));

  Hold(m_Sea, m_East, m_East);
  struct SCase
  {
    double relation;
    uint32_t colour;
  };
  for (const SCase& c : {SCase{-100, Argb(0.25f, 0.125f, 0)}, SCase{100, Argb(0.125f, 0.5f, 0)},
                         SCase{0, Argb(0.25f, 0.25f, 0)}})
  {
    SCOPED_TRACE(c.relation);
    CountryOf(m_West).GetRelation(m_East).SetValue(CFixedPoint(c.relation));
    m_World->ColorAlliances();
    EXPECT_EQ(Entry(m_Sea).GetMapColor(), c.colour);
    EXPECT_EQ(Entry(m_Sea).GetSecondColor(), c.colour);
  }
  CountryOf(m_West).GetRelation(m_East).SetFightingWarTogether(true);
  m_World->ColorAlliances();
  EXPECT_EQ(Entry(m_Sea).GetMapColor(), Argb(0, 0.8f, 0.9f));
  CountryOf(m_West).GetRelation(m_East).SetFightingWarTogether(false);
}

// Supply shows to a friend: green by the supply level, yellow when the controller's treasury is empty, red when
// the units' needs pass what the province can pass on (its throughput cap); black to anyone else.
TEST_F(ProvinceColoursTest, SupplyBySupplyLevelAndShortage)
{
  SetPlayer(m_West);
  Hold(m_Land, m_West, m_West);
  Province(m_Land).SetSupplyLevel(50);
  CGoodsPool& treasury = CountryOf(m_West).GetPool();
  const CFixedPoint money = treasury.Get(GOODS_MONEY);
  treasury.Set(GOODS_MONEY, CFixedPoint(10));
  m_World->ColorSupply();
  EXPECT_EQ(Entry(m_Land).GetMapColor(), Argb(0, 0.5f, 0.2f));
  treasury.Set(GOODS_MONEY, CFixedPoint());
  m_World->ColorSupply();
  EXPECT_EQ(Entry(m_Land).GetMapColor(), Argb(0.5f, 0.5f, 0.2f));
  // Without defines the province passes nothing on: a unit that uses any supplies needs more than it can.
  CUnit army(CUnit::KIND_ARMY, m_West);
  army.SetSupplyConsumption(CFixedPoint::FromRaw(1));
  army.MoveTo(&Province(m_Land));
  m_World->ColorSupply();
  EXPECT_EQ(Entry(m_Land).GetMapColor(), Argb(0.5f, 0, 0.2f));
  EXPECT_EQ(Entry(m_Land).GetSecondColor(), Argb(0.5f, 0, 0.2f));
  treasury.Set(GOODS_MONEY, money);
}

// The switches of the variants keep their arguments: after mode 21 for a country, a refresh of the whole map
// still colours by that country's ownership, and the shown mode reads 21.
TEST_F(ProvinceColoursTest, OwnedByModeSurvivesRefreshAll)
{
  m_World.reset();
  ReadMapGfx();
  CTorGraphicalMap graphical(m_Graphics.get(), m_Map);
  const uint32_t green = Argb(0.2f, 0.9f, 0);
  const uint32_t red = Argb(0.9f, 0.2f, 0);
  CProvince& land = *graphical.GetProvinceManager().Get(m_Land)->GetProvince();
  land.SetOwner(m_East);
  land.SetController(m_West);
  SetPlayer(m_West);
  graphical.ShowMapMode21For(0, m_East.GetIndex());
  EXPECT_EQ(graphical.GetShownMapMode(), 21);
  EXPECT_EQ(graphical.GetProvinceObject(m_Land)->GetMapColor(), green);
  const CProvinceGraphics* last = graphical.GetProvinceManager().GetEntries().back();
  EXPECT_EQ(static_cast<uint32_t>(graphical.GetToolValue()), last->GetMapColor() == green ? red : green)
      << "the colour the last province did not get";
  graphical.RefreshAll();
  EXPECT_EQ(graphical.GetProvinceObject(m_Land)->GetMapColor(), green);
  graphical.ShowMapMode21();
  EXPECT_EQ(graphical.GetProvinceObject(m_Land)->GetMapColor(), green) << "the player controls it";
  land.SetController(m_East);
  graphical.ShowMapMode21();
  EXPECT_EQ(graphical.GetProvinceObject(m_Land)->GetMapColor(), red);

  // Without province conditions the conditions mode keeps the colours of the mode before.
  graphical.ShowMapMode14();
  EXPECT_EQ(graphical.GetProvinceObject(m_Land)->GetMapColor(), red);
  EXPECT_EQ(graphical.GetShownMapMode(), 14);
}

// The rectangles a province refresh redraws: each province's bounds grown by 2 inside the map's frame, or the
// whole map for many ids (the all-changed flag only for a first -1); labels are enabled again with a player.
TEST_F(ProvinceColoursTest, RefreshProvincesRectangles)
{
  bool all = true;
  const int32_t* box = m_Map->GetTemplate(m_Land)->GetBoundingBox();
  std::deque<CBorderManager::SDirtyRect> rects = m_World->DirtyRectangles({m_Land, -1, m_Sea}, all);
  EXPECT_FALSE(all);
  ASSERT_EQ(rects.size(), 1u) << "the list ends at the -1";
  const int32_t x = std::max(1, box[0] - 2);
  const int32_t y = std::max(1, box[1] - 2);
  EXPECT_EQ(rects[0].x, x);
  EXPECT_EQ(rects[0].y, y);
  EXPECT_EQ(rects[0].width, std::min(box[0] - 2 + box[2] + 4 - x, m_Map->GetWidth() - 1 - x));
  EXPECT_EQ(rects[0].height, std::min(box[1] - 2 + box[3] + 4 - y, m_Map->GetHeight() - 1 - y));

  const std::vector<int32_t> many(101, m_Land);
  for (const auto& [ids, allChanged] : {std::pair{many, false}, std::pair{std::vector<int32_t>{-1}, true},
                                        std::pair{std::vector<int32_t>{}, false}})
  {
    SCOPED_TRACE(ids.size());
    rects = m_World->DirtyRectangles(ids, all);
    EXPECT_EQ(all, allChanged);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x, 1);
    EXPECT_EQ(rects[0].width, m_Map->GetWidth() - 1);
    EXPECT_EQ(rects[0].height, m_Map->GetHeight() - 1);
  }

  ASSERT_GT(m_World->GetQuadCount(), 0);
  std::vector<CProvinceLabel*> labels;
  for (int32_t quad = 0; quad < m_World->GetQuadCount(); ++quad)
    for (const CProvinceLabel& label : m_World->GetQuad(quad).Labels)
      labels.push_back(const_cast<CProvinceLabel*>(&label));
  ASSERT_FALSE(labels.empty());
  labels.front()->Enabled = false;
  m_World->RefreshProvinces(2, {-1});
  EXPECT_FALSE(labels.front()->Enabled) << "no player, no label refresh";
  SetPlayer(m_West);
  m_World->RefreshProvinces(3, {m_Land});
  EXPECT_TRUE(labels.front()->Enabled);
  EXPECT_FALSE(m_Map->GetTemplate(m_Land)->IsFogged()) << "the player knows every province";
}

namespace
{
// An air order that reaches the provinces it is given.
class CReachOrder : public CStandInOrder
{
public:
  CReachOrder(CUnit* unit, CProvince* target, std::vector<const CProvince*> reach)
    : CStandInOrder(unit, target, 0), m_Reach(std::move(reach))
  {
  }
  bool IsMissionTarget(const CProvince* province) const override
  {
    return std::find(m_Reach.begin(), m_Reach.end(), province) != m_Reach.end();
  }

private:
  std::vector<const CProvince*> m_Reach;
};
} // namespace

// An air order's range: what it reaches by the controller's stance to the unit's country (the sea and its own
// land friendly, an enemy's land red, the rest neutral, each lifted by 0.2), blank out of reach; its target in
// the target colour while in reach, red beyond it.
TEST_F(ProvinceColoursTest, AirOrderRangeByStanceAndTarget)
{
  int32_t other = 0;
  for (const CProvinceGraphics* entry : m_World->GetEntries())
    if (entry != nullptr && entry->GetProvince() != nullptr && entry->GetTemplate()->IsLand() &&
        entry->GetProvinceId() != m_Land)
      other = entry->GetProvinceId();
  ASSERT_NE(other, 0);
  CStrengthUnit unit(m_West, 1, 1, 0);
  Hold(m_Land, m_West, m_West);
  Hold(other, m_East, m_East);
  CWar war;
  struct SCase
  {
    const char* name;
    bool atWar;
    uint32_t other;
  };
  for (const SCase& c : {SCase{"at peace", false, Argb(0.6f, 0.6f, 0.6f)}, SCase{"at war", true, Argb(0.9f, 0.6f, 0.6f)}})
  {
    SCOPED_TRACE(c.name);
    CountryOf(m_East).GetRelation(m_West).SetWar(c.atWar ? &war : nullptr);
    CReachOrder order(&unit, nullptr, {&Province(m_Land), &Province(m_Sea), &Province(other)});
    m_World->ColorAirOrderRange(unit, order);
    EXPECT_EQ(Entry(m_Land).GetMapColor(), Argb(0.6f, 0.9f, 0.6f));
    EXPECT_EQ(Entry(m_Sea).GetSecondColor(), Argb(0.6f, 0.9f, 0.6f));
    EXPECT_EQ(Entry(other).GetMapColor(), c.other);
    EXPECT_EQ(Entry(other).GetSecondColor(), c.other);
  }
  CountryOf(m_East).GetRelation(m_West).SetWar(nullptr);

  CReachOrder inReach(&unit, &Province(other), {&Province(other)});
  m_World->ColorAirOrderRange(unit, inReach);
  EXPECT_EQ(Entry(other).GetMapColor(), Argb(0.5f, 0.8f, 0.8f));
  EXPECT_EQ(Entry(m_Land).GetMapColor(), 0u) << "out of reach";
  CReachOrder beyond(&unit, &Province(other), {&Province(m_Land)});
  m_World->ColorAirOrderRange(unit, beyond);
  EXPECT_EQ(Entry(other).GetSecondColor(), Argb(1, 0, 0));
}

// The map modes hide the supply depots; the two supply modes show them again.
TEST_F(ProvinceColoursTest, MapModesHideTheSupplyDepotsButTheSupplyModes)
{
  m_World.reset();
  ReadMapGfx();
  CTorGraphicalMap graphical(m_Graphics.get(), m_Map);
  CProvinceManager& provinces = graphical.GetProvinceManager();
  C3dObject depots[2];
  provinces.Get(m_Sea)->SetSupplyDepotObject(&depots[0]);
  provinces.Get(m_Land)->SetSupplyDepotObject(&depots[1]);
  struct SCase
  {
    void (CTorGraphicalMap::*show)();
    bool shown;
  };
  for (const SCase& c : {SCase{&CTorGraphicalMap::ShowMapMode4, true}, SCase{&CTorGraphicalMap::ShowMapMode1, false},
                         SCase{&CTorGraphicalMap::ShowMapMode19, true}, SCase{&CTorGraphicalMap::ShowMapMode7, false},
                         SCase{&CTorGraphicalMap::ShowMapMode0, false}})
  {
    for (C3dObject& depot : depots)
      c.shown ? depot.Hide() : depot.Show();
    (graphical.*c.show)();
    for (const C3dObject& depot : depots)
      EXPECT_EQ(depot.IsVisible(), c.shown);
  }
  provinces.Get(m_Sea)->SetSupplyDepotObject(nullptr);
  provinces.Get(m_Land)->SetSupplyDepotObject(nullptr);
}

// The theatre modes colour a theatre's own provinces and its front sections alike, and the rest grey.
TEST_F(ProvinceColoursTest, TheTheatreModeShowsTheOwnProvincesAndTheFrontSections)
{
  std::vector<int32_t> land;
  for (const CProvinceGraphics* entry : m_World->GetEntries())
    if (entry != nullptr && entry->GetProvince() != nullptr && entry->GetTemplate()->IsLand())
      land.push_back(entry->GetProvinceId());
  ASSERT_GE(land.size(), 3u);
  SetPlayer(m_West);
  for (const int32_t id : land)
    Hold(id, m_West, m_West);
  CTheatre theatre(m_West);
  theatre.AddProvince(&Province(land[0]));
  auto front = std::make_unique<CAreaBorder>();
  front->GetProvinces() = {land[1]};
  theatre.AddFront(std::move(front), false);
  CList<CTheatre*>& theatres = CountryOf(m_West).GetAIStrategy().GetTheatres();
  theatres.Append(&theatre);
  m_World->ColorTheatres();
  theatres.RemoveAll();
  EXPECT_EQ(Entry(land[1]).GetMapColor(), Entry(land[0]).GetMapColor());
  EXPECT_NE(Entry(land[2]).GetMapColor(), Entry(land[0]).GetMapColor()) << "outside the theatre";
}

// The intelligence mode shades a province by the player's side's view of it: its own land fully known, the open
// sea at the spies' level 1; without the fog of war everything fully known.
TEST_F(ProvinceColoursTest, TheIntelligenceModeShadesEachProvinceByWhatThePlayerKnows)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  Hold(m_Land, m_West, m_West);
  SetPlayer(m_West);
  state->SetLocalCountry(m_West);
  state->SetCurrentDate(CTorDate::FromText("1936.1.1.0"));
  RecomputeProvinceKnowledge(*state);
  m_World->ColorIntelligence();
  EXPECT_EQ(Entry(m_Land).GetMapColor(), Argb(0.2f, 1.0f, 0.2f));
  EXPECT_EQ(Entry(m_Sea).GetMapColor(), Argb(0.2f, 0.3f, 0));
  state->SetFogOfWar(false);
  m_World->ColorIntelligence();
  EXPECT_EQ(Entry(m_Sea).GetMapColor(), Argb(0.2f, 1.0f, 0.2f));
  state->SetFogOfWar(true);
}

// With the fog of war every mode draws a province by the player's view of it: a foreign province beyond the
// player's neighbours at half, its armies unseen; a neighbour (level 3) and the own land in full.
TEST_F(ProvinceColoursTest, WithTheFogTheModesDimWhatThePlayerKnowsLittleOfAndHideItsArmies)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  for (const CProvinceGraphics* entry : m_World->GetEntries())
    if (entry != nullptr && entry->GetProvince() != nullptr && entry->GetTemplate()->IsLand())
      Hold(entry->GetProvinceId(), m_East, m_East);
  Hold(m_Land, m_West, m_West);
  SetPlayer(m_West);
  state->SetLocalCountry(m_West);
  state->SetCurrentDate(CTorDate::FromText("1936.1.1.0"));
  RecomputeProvinceKnowledge(*state);
  const CProvinceKnowledge& knowledge = GetProvinceKnowledge(*state);
  int32_t far = 0;
  int32_t near = 0;
  for (const CProvinceGraphics* entry : m_World->GetEntries())
    if (entry != nullptr && entry->GetProvince() != nullptr && entry->GetTemplate()->IsLand() &&
        entry->GetProvinceId() != m_Land)
      (knowledge.GetViewLevel(entry->GetProvinceId()) < 2 ? far : near) = entry->GetProvinceId();
  ASSERT_NE(far, 0) << "a land province beyond the west's neighbours";
  ASSERT_NE(near, 0);

  const CColor east(0, 0, 200 / 255.0f, 1);
  m_World->ColorPolitical();
  EXPECT_EQ(Entry(far).GetMapColor(), east.Scale(0.5f).ToArgb());
  EXPECT_EQ(Entry(near).GetMapColor(), east.ToArgb());
  EXPECT_EQ(Entry(m_Land).GetMapColor(), Argb(200 / 255.0f, 0, 0));

  CStrengthUnit farArmy(m_East, 2, 100, 0);
  CStrengthUnit nearArmy(m_East, 2, 100, 0);
  Province(far).AddUnit(&farArmy, false);
  Province(near).AddUnit(&nearArmy, false);
  m_World->ColorUnitStrength();
  EXPECT_EQ(Entry(far).GetMapColor(), Argb(0.25f, 0.25f, 0.25f)) << "the army unseen, the province at half";
  EXPECT_NE(Entry(near).GetMapColor(), Argb(0.5f, 0.5f, 0.5f)) << "the neighbour's army shows";

  state->SetFogOfWar(false);
  m_World->ColorPolitical();
  EXPECT_EQ(Entry(far).GetMapColor(), east.ToArgb());
  state->SetFogOfWar(true);
  Province(far).RemoveUnit(&farArmy, false);
  Province(near).RemoveUnit(&nearArmy, false);
}
