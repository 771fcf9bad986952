#include "map/areas.h"

#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "source/map/maptestaccess.h"
#include "source/map/sampleworld.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace
{
std::vector<int32_t> Ids(const CList<CProvince*>& provinces)
{
  std::vector<int32_t> ids;
  for (const CProvince* province : provinces)
    ids.push_back(province->GetId());
  return ids;
}

std::vector<std::pair<COwnerArea*, int32_t>> Weights(const COwnerArea& area)
{
  std::vector<std::pair<COwnerArea*, int32_t>> weights;
  for (const COwnerArea::SNeighbour* neighbour : area.GetNeighbours())
    weights.emplace_back(neighbour->area, neighbour->weight);
  return weights;
}

class RecordingAI : public CTorAI
{
public:
  void ForgetArea(COwnerArea* area) override { forgotten.push_back(area); }
  std::vector<COwnerArea*> forgotten;
};

// The west (1 to 5) and Frosthold (7) are the first country's, Dunmere, Eastgate and Greywall (9, 6, 8) the
// second's; the strait ties Amberton (3) to Dunmere.
class OwnerAreaTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    Give(m_West, {1, 2, 3, 4, 5, 7});
    Give(m_East, {9, 6, 8});
  }

  COwnerArea& AreaOf(int32_t id) { return *Province(id).GetOwnerArea(); }

  CCountryTag m_West;
  CCountryTag m_East;
};

TEST_F(OwnerAreaTest, ConnectedGroupsInDepthFirstOrderWithTheirNeighbourWeights)
{
  COwnerArea::BuildAllAreas();
  const CList<COwnerArea*>& west = m_West.GetCountry()->GetOwnerAreas();
  ASSERT_EQ(west.GetSize(), 2);
  COwnerArea* mainland = west.GetHeadData();
  COwnerArea* frosthold = west.GetTailData();
  // Depth first along the adjacencies: Westmark, Highmoor, Amberton, Millford, then Fenwick.
  EXPECT_EQ(Ids(mainland->GetProvinces()), (std::vector<int32_t>{1, 2, 3, 5, 4}));
  EXPECT_EQ(Ids(frosthold->GetProvinces()), (std::vector<int32_t>{7}));
  ASSERT_EQ(m_East.GetCountry()->GetOwnerAreas().GetSize(), 1);
  COwnerArea* east = m_East.GetCountry()->GetOwnerAreas().GetHeadData();
  EXPECT_EQ(Ids(east->GetProvinces()), (std::vector<int32_t>{9, 6, 8}));
  for (const int32_t id : {1, 2, 3, 4, 5})
    EXPECT_EQ(&AreaOf(id), mainland) << id;
  EXPECT_FALSE(AreaOf(11).IsValid()) << "sea zones belong to no area";
  EXPECT_EQ(&AreaOf(11), CNullOwnerArea::GetInstance());
  EXPECT_EQ(mainland->GetOwnerTag(), m_West);

  // Every adjacency record counts, the strait and the impassable crags included.
  EXPECT_EQ(Weights(*mainland), (std::vector<std::pair<COwnerArea*, int32_t>>{{east, 1}}));
  EXPECT_EQ(Weights(*frosthold), (std::vector<std::pair<COwnerArea*, int32_t>>{{east, 2}}));
  EXPECT_EQ(Weights(*east), (std::vector<std::pair<COwnerArea*, int32_t>>{{mainland, 1}, {frosthold, 2}}));
  EXPECT_TRUE(mainland->BordersCountry(m_East));
  EXPECT_FALSE(mainland->BordersCountry(m_West));
  EXPECT_FALSE(mainland->BordersEnemy());
  m_West.GetCountry()->SetAtWarWith(m_East, true);
  EXPECT_TRUE(mainland->BordersEnemy());
  EXPECT_TRUE(east->BordersEnemy());
  EXPECT_EQ(COwnerArea::FindAdjacentArea(&Province(3), m_East), east);
  EXPECT_EQ(COwnerArea::FindAdjacentArea(&Province(1), m_East), nullptr);

  // Weights change by the delta; a record reaching 0 goes, and a negative change makes none.
  mainland->AdjustNeighbour(east, 2);
  mainland->AdjustNeighbour(frosthold, -1);
  mainland->AdjustNeighbour(mainland, 5);
  EXPECT_EQ(Weights(*mainland), (std::vector<std::pair<COwnerArea*, int32_t>>{{east, 3}}));
  mainland->AdjustNeighbour(east, -3);
  EXPECT_TRUE(mainland->GetNeighbours().IsEmpty());

  // A second build starts afresh.
  COwnerArea::BuildAllAreas();
  EXPECT_EQ(m_West.GetCountry()->GetOwnerAreas().GetSize(), 2);
  EXPECT_EQ(Ids(AreaOf(1).GetProvinces()), (std::vector<int32_t>{1, 2, 3, 5, 4}));
}

TEST_F(OwnerAreaTest, PortsAirBasesAndTheLandlockedAndSupplyFlags)
{
  // Millford's port on the Middle Sea; Amberton given a better one; air bases by whole level.
  Province(5).SetNavalBaseLevel(CFixedPoint(1));
  Province(3).CreatePort(11);
  Province(3).SetNavalBaseLevel(CFixedPoint(3));
  Province(1).SetAirBaseLevel(CFixedPoint::FromRaw(2500));
  Province(2).SetAirBaseLevel(CFixedPoint::FromRaw(900));
  Province(4).SetAirBaseLevel(CFixedPoint(2));
  m_West.GetCountry()->SetActingCapitalId(7);
  COwnerArea::BuildAllAreas();

  COwnerArea& mainland = AreaOf(1);
  EXPECT_EQ(Ids(mainland.GetPorts()), (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(Ids(mainland.GetAirBases()), (std::vector<int32_t>{1, 4})) << "equal whole levels keep their order";
  EXPECT_FALSE(mainland.IsLandlocked());
  EXPECT_TRUE(mainland.HasSupplySource());
  EXPECT_EQ(mainland.GetMainPortId(), 3);
  EXPECT_EQ(mainland.GetBestConvoyPort(), 3);
  EXPECT_EQ(mainland.GetFirstFreePort(), 3);
  Province(3).SetBlockaded(true);
  EXPECT_EQ(mainland.GetBestConvoyPort(), 5);
  EXPECT_EQ(mainland.GetFirstFreePort(), 5);
  EXPECT_EQ(mainland.GetMainPortId(), 3);

  // The acting capital alone in its area makes it a supply source, however late it joined.
  EXPECT_TRUE(AreaOf(7).IsLandlocked());
  EXPECT_TRUE(AreaOf(7).HasSupplySource());
  EXPECT_TRUE(AreaOf(9).IsLandlocked());
  EXPECT_FALSE(AreaOf(9).HasSupplySource());

  // A port without an owner does not count.
  Province(3).SetOwner(CCountryTag());
  Province(5).SetOwner(CCountryTag());
  mainland.RebuildPortLists();
  mainland.UpdatePortFlags();
  EXPECT_TRUE(mainland.GetPorts().IsEmpty());
  EXPECT_TRUE(mainland.IsLandlocked());
  EXPECT_FALSE(mainland.HasSupplySource());
  EXPECT_EQ(mainland.GetMainPortId(), 0);
  EXPECT_EQ(mainland.GetBestConvoyPort(), 0);
}

TEST_F(OwnerAreaTest, PortQueriesAndDistances)
{
  Province(5).SetNavalBaseLevel(CFixedPoint(1));
  COwnerArea::BuildAllAreas();
  COwnerArea& mainland = AreaOf(1);
  // Dunmere opens no port: the target's sea zone is its linked province, which it does not have.
  EXPECT_EQ(mainland.GetNearestPort(m_West, 9), 0);
  EXPECT_EQ(mainland.GetNearestPort(m_West, 0), 0);
  EXPECT_EQ(mainland.GetNearestPort(m_West, 5), 5) << "a port's own sea zone";
  Province(5).SetBlockaded(true);
  EXPECT_EQ(mainland.GetNearestFreePort(m_West, 5), 0);
  EXPECT_EQ(mainland.GetNearestPort(m_West, 5), 5);
  EXPECT_EQ(mainland.GetPortDistance(&AreaOf(9)), 1000000) << "no port over there";
  EXPECT_EQ(mainland.GetPortDistance(&mainland), 0);
  EXPECT_EQ(mainland.GetDistanceTo(&Province(5)), 0);
  int32_t nearest = INT32_MAX;
  for (const int32_t id : {1, 2, 3, 4, 5})
    nearest = std::min(nearest, m_Map->GetProvinceDistance(id, 9));
  EXPECT_EQ(mainland.GetDistanceTo(&Province(9)), nearest);
  EXPECT_EQ(CNullOwnerArea::GetInstance()->GetDistanceTo(&Province(9)), 1000000);
  EXPECT_EQ(CNullOwnerArea::GetInstance()->GetOwnerTag().GetTag(), CString("---"));

  RecordingLog log;
  Province(5).SetBlockaded(false);
  {
    const ScopedLogSettings debug("debug_log = yes");
    EXPECT_EQ(mainland.GetBestConvoyPort(), 5);
    Province(5).GetPool().Set(GOODS_METAL, CFixedPoint(4));
    mainland.GetBestConvoyPort();
  }
  EXPECT_TRUE(log.Contains("getbestconvoyport for WES: Millford \n"));
  EXPECT_TRUE(log.Contains("getbestconvoyport for WES: Millford ok\n"));
}

TEST_F(OwnerAreaTest, AnAreaLeavesItsCountryItsTheatresAndItsAIWhenDestroyed)
{
  COwnerArea::BuildAllAreas();
  CCountry& west = *m_West.GetCountry();
  auto* ai = new RecordingAI;
  west.SetAI(std::unique_ptr<CTorAI>(ai));
  CTheatre theatre;
  west.GetAIStrategy().GetTheatres().Append(&theatre);
  COwnerArea* frosthold = &AreaOf(7);
  theatre.GetAreas().Append(frosthold);
  theatre.GetAreas().Append(&AreaOf(1));

  // While the theatre's list is being walked, the entry is only flagged.
  theatre.GetAreas().Lock();
  frosthold->DetachProvinces();
  delete frosthold;
  EXPECT_EQ(theatre.GetAreas().GetSize(), 2);
  EXPECT_TRUE(theatre.GetAreas().GetHead()->removed);
  theatre.GetAreas().Unlock();
  EXPECT_EQ(theatre.GetAreas().GetSize(), 1);
  EXPECT_EQ(west.GetOwnerAreas().GetSize(), 1);
  EXPECT_EQ(ai->forgotten, std::vector<COwnerArea*>{frosthold});
  EXPECT_FALSE(AreaOf(7).IsValid());

  COwnerArea::ClearAllAreas();
  EXPECT_TRUE(west.GetOwnerAreas().IsEmpty());
  EXPECT_TRUE(theatre.GetAreas().IsEmpty());
  EXPECT_FALSE(AreaOf(1).IsValid());
  west.GetAIStrategy().GetTheatres().RemoveAll();
}

TEST_F(OwnerAreaTest, AddingAndRemovingProvincesKeepsTheFlags)
{
  COwnerArea::BuildAllAreas();
  COwnerArea& frosthold = AreaOf(7);
  Province(5).SetNavalBaseLevel(CFixedPoint(1));
  frosthold.AddProvince(&Province(5));
  frosthold.AddProvince(&Province(5));
  EXPECT_EQ(Ids(frosthold.GetProvinces()), (std::vector<int32_t>{7, 5})) << "a province is listed once";
  EXPECT_FALSE(frosthold.IsLandlocked());
  EXPECT_EQ(&AreaOf(5), &AreaOf(1)) << "the province's pointer is left alone";
  EXPECT_TRUE(frosthold.RemoveProvince(&Province(5)));
  EXPECT_FALSE(frosthold.RemoveProvince(&Province(5)));
  EXPECT_TRUE(frosthold.IsLandlocked());
}

// A chain of provinces far longer than a recursive walk could take on a small stack.
TEST(OwnerAreaChainTest, AChainOfFiveThousandProvincesIsOneArea)
{
  constexpr int32_t LENGTH = 5000;
  CCountryDataBase::GetInstance()->Clear();
  const CCountryTag tag = CCountryDataBase::GetInstance()->AddCountry("LNG")->GetCountryTag();
  {
    CMap map;
    MapTestAccess::Define(map, LENGTH + 1, {});
    map.CreateProvinces();
    CCurrentGameState::GetInstance()->SetProvinces(map);
    for (int32_t id = 1; id < LENGTH; ++id)
    {
      map.GetTemplate(id)->AddAdjacency({ADJACENCY_PLAIN, id + 1, 0, 0, 0});
      map.GetTemplate(id + 1)->AddAdjacency({ADJACENCY_PLAIN, id, 0, 0, 0});
    }
    for (int32_t id = LENGTH; id >= 1; id -= 2)
      map.GetProvince(id)->SetController(tag);
    for (int32_t id = 1; id <= LENGTH; id += 2)
      map.GetProvince(id)->SetController(tag);
    COwnerArea::BuildAllAreas();
    const CList<COwnerArea*>& areas = tag.GetCountry()->GetOwnerAreas();
    ASSERT_EQ(areas.GetSize(), 1);
    // From the first controlled province, 5000, down the chain.
    const std::vector<int32_t> ids = Ids(areas.GetHeadData()->GetProvinces());
    ASSERT_EQ(ids.size(), static_cast<size_t>(LENGTH));
    EXPECT_EQ(ids.front(), LENGTH);
    EXPECT_EQ(ids.back(), 1);
    COwnerArea::ClearAllAreas();
  }
  CCountryDataBase::GetInstance()->Clear();
  CCurrentGameState::DestroyInstance();
}
} // namespace
