#include "map/areapath.h"

#include "diplomacy/war.h"
#include "politics/faction.h"
#include "map/areas.h"
#include "source/map/sampleworld.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Areas by letter, joined by hand; the callback prices them from a table (1 for an area not in it) and
// counts its questions.
class AreaGraph : public CAreaCostCallback
{
public:
  COwnerArea* operator[](char name)
  {
    std::unique_ptr<COwnerArea>& area = m_Areas[name];
    if (area == nullptr)
    {
      area = std::make_unique<COwnerArea>();
      m_Names[area.get()] = name;
    }
    return area.get();
  }
  // One-way links, in the order given.
  void Link(char from, const std::string& to)
  {
    for (const char name : to)
      (*this)[from]->AdjustNeighbour((*this)[name], 1);
  }
  void SetCost(char name, float cost) { m_Costs[(*this)[name]] = cost; }
  float Cost(const COwnerArea& area) const override
  {
    ++m_Asked[m_Names.at(&area)];
    const auto cost = m_Costs.find(&area);
    return cost != m_Costs.end() ? cost->second : 1.0f;
  }
  std::string Names(const CList<COwnerArea*>& path) const
  {
    std::string names;
    for (const COwnerArea* area : path)
      names += m_Names.at(area);
    return names;
  }
  int Asked(char name) const { return m_Asked.contains(name) ? m_Asked.at(name) : 0; }

private:
  std::map<char, std::unique_ptr<COwnerArea>> m_Areas;
  std::map<const COwnerArea*, char> m_Names;
  std::map<const COwnerArea*, float> m_Costs;
  mutable std::map<char, int> m_Asked;
};

TEST(FindAreaPathTest, RoutesOverTheNeighbourRecords)
{
  constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
  struct SCase
  {
    const char* name;
    std::vector<std::pair<char, std::string>> links;
    std::vector<std::pair<char, float>> costs;
    bool found;
    const char* path;
  };
  const SCase cases[] = {
      {"one step", {{'S', "T"}}, {}, true, "T"},
      {"the target next to the start is priced like any other area", {{'S', "T"}}, {{'T', -1.0f}}, false, ""},
      {"a blocked neighbour of the start is reached through another area at no cost",
       {{'S', "TA"}, {'A', "T"}},
       {{'T', -1.0f}, {'A', 3.0f}},
       true,
       "AT"},
      {"only through blocked areas", {{'S', "AB"}, {'A', "T"}, {'B', "T"}}, {{'A', -1.0f}, {'B', -0.5f}}, false, ""},
      {"a cost that is not a number blocks", {{'S', "A"}, {'A', "T"}}, {{'A', NOT_A_NUMBER}}, false, ""},
      {"the cheaper area first", {{'S', "AB"}, {'A', "T"}, {'B', "T"}}, {{'A', 2.0f}}, true, "BT"},
      // Equal costs leave the heap in its cells' order: the first pushed first.
      {"ties go to the area pushed first", {{'S', "AB"}, {'A', "T"}, {'B', "T"}}, {}, true, "AT"},
      {"ties go to the area pushed first, reversed", {{'S', "BA"}, {'A', "T"}, {'B', "T"}}, {}, true, "BT"},
      // Once A has left, the last cell (H) takes the root and sinks past strictly smaller children only.
      {"after the first of equal areas the last pushed leaves",
       {{'S', "ABCDEFGH"}, {'B', "T"}, {'C', "T"}, {'D', "T"}, {'E', "T"}, {'F', "T"}, {'G', "T"}, {'H', "T"}},
       {},
       true,
       "HT"},
      // After A, the last cell (E, 3) sinks past C (2), the smaller child, not past B (3).
      {"a sinking area is passed by the smaller child",
       {{'S', "ABCDE"}, {'B', "T"}, {'C', "T"}, {'D', "T"}, {'E', "T"}},
       {{'B', 3.0f}, {'C', 2.0f}, {'D', 3.0f}, {'E', 3.0f}},
       true,
       "CT"},
      {"a sinking area is passed by the first of equal children",
       {{'S', "ABCD"}, {'B', "T"}, {'C', "T"}},
       {{'B', 2.0f}, {'C', 2.0f}, {'D', 3.0f}},
       true,
       "BT"},
      // C is visited when the start pushes it at 3; the cheaper way through A does not replace it.
      {"the first route to an area fixes it",
       {{'S', "AC"}, {'A', "C"}, {'C', "T"}},
       {{'C', 3.0f}},
       true,
       "CT"},
      {"zero costs are no blocks", {{'S', "A"}, {'A', "B"}, {'B', "T"}}, {{'A', 0.0f}, {'B', 0.0f}}, true, "ABT"},
      {"no way out", {{'A', "T"}}, {}, false, ""},
  };
  for (const SCase& c : cases)
  {
    AreaGraph graph;
    for (const auto& [from, to] : c.links)
      graph.Link(from, to);
    for (const auto& [name, cost] : c.costs)
      graph.SetCost(name, cost);
    CList<COwnerArea*> path;
    EXPECT_EQ(FindAreaPath(graph['S'], graph['T'], graph, path), c.found) << c.name;
    EXPECT_EQ(graph.Names(path), c.path) << c.name;
  }
}

TEST(FindAreaPathTest, StartIsTargetAndThePathGoesToTheFrontOfTheList)
{
  AreaGraph graph;
  graph.Link('S', "A");
  graph.Link('A', "T");
  CList<COwnerArea*> path;
  path.Append(graph['X']);
  EXPECT_TRUE(FindAreaPath(graph['S'], graph['S'], graph, path));
  EXPECT_EQ(graph.Names(path), "X");
  EXPECT_EQ(graph.Asked('A'), 0) << "no area is priced when there is nowhere to go";

  EXPECT_TRUE(FindAreaPath(graph['S'], graph['T'], graph, path));
  EXPECT_EQ(graph.Names(path), "ATX");
}

TEST(FindAreaPathTest, EveryConsideredAreaIsPricedOnceAndTheTargetAlwaysAsked)
{
  // The target is asked from the first ring and again from A, where its own price no longer counts.
  AreaGraph graph;
  graph.Link('S', "TAB");
  graph.Link('A', "BT");
  graph.SetCost('T', -1.0f);
  graph.SetCost('B', -1.0f);
  CList<COwnerArea*> path;
  EXPECT_TRUE(FindAreaPath(graph['S'], graph['T'], graph, path));
  EXPECT_EQ(graph.Names(path), "AT");
  EXPECT_EQ(graph.Asked('T'), 2);
  EXPECT_EQ(graph.Asked('A'), 1);
  EXPECT_EQ(graph.Asked('B'), 2) << "a blocked area stays unvisited and is asked again from the next area";
}

TEST(FindAreaPathTest, ALongChainAndAWideFan)
{
  // Thousands of areas: the way along a chain, then around a fan of dead ends whose hub leads on.
  constexpr int32_t COUNT = 3000;
  std::vector<std::unique_ptr<COwnerArea>> areas;
  for (int32_t i = 0; i < COUNT; ++i)
    areas.push_back(std::make_unique<COwnerArea>());
  for (int32_t i = 0; i + 1 < COUNT / 2; ++i)
    areas[i]->AdjustNeighbour(areas[i + 1].get(), 1);
  COwnerArea* hub = areas[COUNT / 2 - 1].get();
  for (int32_t i = COUNT / 2; i < COUNT; ++i)
  {
    hub->AdjustNeighbour(areas[i].get(), 1);
    areas[i]->AdjustNeighbour(hub, 1);
  }
  CList<COwnerArea*> path;
  const CAreaCostCallback everywhere;
  EXPECT_TRUE(FindAreaPath(areas.front().get(), areas.back().get(), everywhere, path));
  ASSERT_EQ(path.GetSize(), COUNT / 2);
  EXPECT_EQ(path.GetHeadData(), areas[1].get());
  EXPECT_EQ(path.GetTailData(), areas.back().get());
  path.RemoveAll();
  EXPECT_FALSE(FindAreaPath(areas.back().get(), areas.front().get(), everywhere, path)) << "the chain runs one way";
  EXPECT_TRUE(path.IsEmpty());
}

// A search starts from nothing of the one before, whatever that one left behind, and a search that a cost
// callback starts leaves the one that asks alone.
TEST(FindAreaPathTest, EachSearchStandsAloneAfterAnotherAndInsideAnother)
{
  constexpr int32_t COUNT = 1200;
  std::vector<std::unique_ptr<COwnerArea>> chain;
  for (int32_t i = 0; i < COUNT; ++i)
    chain.push_back(std::make_unique<COwnerArea>());
  for (int32_t i = 0; i + 1 < COUNT; ++i)
    chain[i]->AdjustNeighbour(chain[i + 1].get(), 1);
  const CAreaCostCallback everywhere;
  CList<COwnerArea*> path;
  EXPECT_FALSE(FindAreaPath(chain.back().get(), chain.front().get(), everywhere, path));
  ASSERT_TRUE(FindAreaPath(chain.front().get(), chain.back().get(), everywhere, path));
  EXPECT_EQ(path.GetSize(), COUNT - 1);
  path.RemoveAll();
  ASSERT_TRUE(FindAreaPath(chain[0].get(), chain[2].get(), everywhere, path)) << "after the long search";
  EXPECT_EQ(path.GetSize(), 2);
  EXPECT_EQ(path.GetHeadData(), chain[1].get());

  // Each area the outer search prices asks for the way across a small graph of its own.
  struct CAskingCallback : CAreaCostCallback
  {
    float Cost(const COwnerArea&) const override
    {
      CList<COwnerArea*> inner;
      found.push_back(FindAreaPath(graph['S'], graph['T'], graph, inner) ? graph.Names(inner) : "none");
      return 1.0f;
    }
    mutable AreaGraph graph;
    mutable std::vector<std::string> found;
  } asking;
  asking.graph.Link('S', "AB");
  asking.graph.Link('B', "T");
  path.RemoveAll();
  ASSERT_TRUE(FindAreaPath(chain[10].get(), chain[400].get(), asking, path));
  EXPECT_EQ(path.GetSize(), 390);
  EXPECT_EQ(path.GetTailData(), chain[400].get());
  ASSERT_EQ(asking.found.size(), 390u);
  EXPECT_EQ(asking.found.front(), "BT");
  EXPECT_EQ(asking.found.back(), "BT");
}

// The searches keep what they read of the neighbour records from one search to the next: every way the records
// change shows in the next search, of one target and of several.
TEST(FindAreaPathTest, TheNextSearchFollowsEveryChangeOfTheRecords)
{
  AreaGraph graph;
  graph.Link('S', "AB");
  graph.Link('A', "T");
  graph.Link('B', "C");
  const auto route = [&graph](const char* name)
  {
    CList<COwnerArea*> path;
    const std::string alone = FindAreaPath(graph['S'], graph['T'], graph, path) ? graph.Names(path) : "none";
    std::vector<bool> found;
    std::vector<CList<COwnerArea*>> paths;
    FindAreaPaths(graph['S'], {graph['T'], graph['C']}, graph, found, paths);
    EXPECT_EQ(found[0] ? graph.Names(paths[0]) : "none", alone) << name;
    return alone + (found[1] ? " " + graph.Names(paths[1]) : " none");
  };
  EXPECT_EQ(route("as linked"), "AT BC");
  graph['A']->AdjustNeighbour(graph['T'], -1);
  EXPECT_EQ(route("a record's weight down to nothing"), "none BC");
  graph['C']->AdjustNeighbour(graph['T'], 1);
  EXPECT_EQ(route("a record added"), "BCT BC");
  graph['S']->AdjustNeighbour(graph['B'], -5);
  EXPECT_EQ(route("a record taken past nothing"), "none none");
  graph['S']->AdjustNeighbour(graph['D'], 1);
  graph['D']->AdjustNeighbour(graph['C'], 2);
  EXPECT_EQ(route("an area not yet met"), "DCT DC");
  graph['D']->DetachProvinces();
  EXPECT_EQ(route("an area's records cleared"), "none none");
}

TEST(FindAreaPathTest, OneSearchForManyTargetsGivesEachTheRouteOfItsOwnSearch)
{
  struct SCase
  {
    const char* name;
    std::vector<std::pair<char, std::string>> links;
    std::vector<std::pair<char, float>> costs;
  };
  const SCase cases[] = {
      {"blocked areas beside the start and further on",
       {{'S', "TAB"}, {'A', "BTC"}, {'B', "D"}, {'C', "D"}},
       {{'T', -1.0f}, {'B', -1.0f}, {'C', 3.0f}}},
      {"the first route fixes an area", {{'S', "AC"}, {'A', "C"}, {'C', "TD"}, {'D', "T"}}, {{'C', 3.0f}}},
      {"ties and zero costs", {{'S', "BA"}, {'A', "TC"}, {'B', "TC"}, {'C', "D"}}, {{'A', 0.0f}, {'D', -1.0f}}},
      {"an area cut off", {{'S', "A"}, {'A', "B"}, {'C', "T"}}, {{'B', -1.0f}}},
  };
  for (const SCase& c : cases)
  {
    AreaGraph graph;
    for (const auto& [from, to] : c.links)
      graph.Link(from, to);
    for (const auto& [name, cost] : c.costs)
      graph.SetCost(name, cost);
    // Every area once, the start among them, and one twice.
    const std::string names = "TABCDSA";
    std::vector<COwnerArea*> targets;
    for (const char name : names)
      targets.push_back(graph[name]);
    std::vector<bool> found;
    std::vector<CList<COwnerArea*>> paths;
    FindAreaPaths(graph['S'], targets, graph, found, paths);
    ASSERT_EQ(found.size(), targets.size());
    ASSERT_EQ(paths.size(), targets.size());
    for (size_t at = 0; at < targets.size(); ++at)
    {
      CList<COwnerArea*> alone;
      EXPECT_EQ(found[at], FindAreaPath(graph['S'], targets[at], graph, alone)) << c.name << " " << names[at];
      EXPECT_EQ(graph.Names(paths[at]), graph.Names(alone)) << c.name << " " << names[at];
    }
  }
}

// The callbacks on the sample world: the west's mainland (1 to 5), the east (9, 6, 8) and Frosthold (7).
class AreaCostCallbackTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_Asker = AddCountry("ASK");
    m_Other = AddCountry("OTH");
    m_Rebels = AddCountry("REB");
    m_Empty = std::make_unique<COwnerArea>();
  }
  void TearDown() override
  {
    m_Empty.reset();
    SampleWorldTest::TearDown();
  }

  CCountry& Asker() { return *m_Asker.GetCountry(); }

  CCountryTag m_Asker;
  CCountryTag m_Other;
  CCountryTag m_Rebels;
  std::unique_ptr<COwnerArea> m_Empty;
  std::unique_ptr<CWar> m_War;
};

TEST_F(AreaCostCallbackTest, EachCallbackPricesTheAreaByItsFirstProvince)
{
  struct SCase
  {
    const char* name;
    std::function<void()> setUp;
    // Access, safe and military access.
    float access;
    float safe;
    float military;
  };
  // The area asked about is the mainland's (its first province Westmark, 1), or the empty one.
  const SCase cases[] = {
      {"own land", [&] { Give(m_Asker, {1, 2, 3, 4, 5}); }, 1.0f, 1.0f, 1.0f},
      {"a stranger's land", [&] { Give(m_Other, {1, 2, 3, 4, 5}); }, -1.0f, -1.0f, 2.0f},
      {"military access",
       [&]
       {
         Give(m_Other, {1, 2, 3, 4, 5});
         Asker().GetRelation(m_Other).SetMilitaryAccess(true);
       },
       1.0f, 1.0f, 1.0f},
      {"an enemy's land is open but not safe",
       [&]
       {
         Give(m_Other, {1, 2, 3, 4, 5});
         StartWar(Asker().GetCountryTag(), m_Other);
       },
       1.0f, -1.0f, 1.0f},
      // The rebels never own: they hold another's land.
      {"rebel land",
       [&]
       {
         Give(m_Other, {1, 2, 3, 4, 5});
         for (const int32_t id : {1, 2, 3, 4, 5})
           Province(id).SetController(m_Rebels);
       },
       -1.0f, -1.0f, 2.0f},
      // An unowned province would take its controller as owner: the owner goes afterwards.
      {"land without owner is blocked for the military access alone",
       [&]
       {
         Give(m_Other, {1, 2, 3, 4, 5});
         for (const int32_t id : {1, 2, 3, 4, 5})
           Province(id).SetOwner(NULL_COUNTRY_TAG);
       },
       1.0f, 1.0f, -1.0f},
      {"own land held by an enemy of a limited defensive war",
       [&]
       {
         Give(m_Asker, {1, 2, 3, 4, 5});
         for (const int32_t id : {1, 2, 3, 4, 5})
           Province(id).SetController(m_Other);
         m_War = std::make_unique<CWar>(CString("war"));
         m_War->SetDefensiveLimited(true);
         Asker().GetRelation(m_Other).SetWar(m_War.get());
       },
       -1.0f, -1.0f, 0.0f},
  };
  for (const SCase& c : cases)
  {
    for (const int32_t id : {1, 2, 3, 4, 5})
    {
      Province(id).SetOwner(NULL_COUNTRY_TAG);
      Province(id).SetController(NULL_COUNTRY_TAG);
    }
    Asker().Reset();
    c.setUp();
    COwnerArea::BuildAllAreas();
    const COwnerArea& area = *Province(1).GetOwnerArea();
    ASSERT_TRUE(area.IsValid()) << c.name;
    EXPECT_EQ(CAccessAreaCostCallback(m_Asker).Cost(area), c.access) << c.name;
    EXPECT_EQ(CSafeAreaCostCallback(m_Asker).Cost(area), c.safe) << c.name;
    EXPECT_EQ(CMilAccessAreaCostCallback(m_Asker).Cost(area), c.military) << c.name;
    EXPECT_EQ(CAreaCostCallback().Cost(area), 1.0f) << c.name;
  }
  // An empty area is closed.
  EXPECT_EQ(CAccessAreaCostCallback(m_Asker).Cost(*m_Empty), -1.0f);
  EXPECT_EQ(CSafeAreaCostCallback(m_Asker).Cost(*m_Empty), -1.0f);
  EXPECT_EQ(CMilAccessAreaCostCallback(m_Asker).Cost(*m_Empty), -1.0f);
}

// A country keeps its last search's routes while the serial stays and its callback's answers hold: each change
// the costs read must either move the serial or turn an answer. The callback skips asking while neither the
// relation flags nor the ties beside them changed, so each tie the entry rules read has a case of its own.
TEST_F(AreaCostCallbackTest, AKeptPricingHoldsWhileTheSerialStaysAndTheRelationsAnswerAlike)
{
  const CCountryTag third = AddCountry("THR");
  CCountry& other = *m_Other.GetCountry();
  CFaction faction{CString("axis")};
  CWar second{CString("second")};
  // The mainland, its first province Westmark (1), the other's unless a case's set-up gives it to another.
  const auto limitedWar = [&]
  {
    m_War = std::make_unique<CWar>(CString("war"));
    m_War->SetDefensiveLimited(true);
  };
  struct SCase
  {
    const char* name;
    std::function<void()> setUp;
    std::function<void()> change;
    bool serialMoves;
    bool answersHold;
  };
  const SCase cases[] = {
      {"nothing", [] {}, [] {}, false, true},
      {"access to a third country", [] {}, [&] { Asker().GetRelation(m_Rebels).SetMilitaryAccess(true); }, false,
       true},
      {"access to the owner", [] {}, [&] { Asker().GetRelation(m_Other).SetMilitaryAccess(true); }, false, false},
      {"war with the owner", [] {}, [&] { StartWar(Asker().GetCountryTag(), m_Other); }, false, false},
      {"the owner becomes the overlord", [] {}, [&] { Asker().SetOverlord(m_Other); }, false, false},
      {"the asker becomes the owner's overlord", [] {}, [&] { other.SetOverlord(m_Asker); }, false, false},
      {"a third country's overlord", [] {}, [&] { third.GetCountry()->SetOverlord(m_Other); }, false, true},
      {"one faction", [&] { other.SetFaction(&faction); }, [&] { Asker().SetFaction(&faction); }, false, false},
      // At war with the owner: open until the war turns limited and defensive.
      {"a war's limited-defence kind",
       [&]
       {
         m_War = std::make_unique<CWar>(CString("war"));
         Asker().GetRelation(m_Other).SetWar(m_War.get());
       },
       [&] { m_War->SetDefensiveLimited(true); }, false, false},
      {"another war with the owner",
       [&]
       {
         limitedWar();
         Asker().GetRelation(m_Other).SetWar(m_War.get());
       },
       [&] { Asker().GetRelation(m_Other).SetWar(&second); }, false, false},
      // The land is held by an enemy of a limited defensive war that does not defend its owner yet.
      {"a land the war defends",
       [&]
       {
         for (const int32_t id : {1, 2, 3, 4, 5})
           Province(id).SetController(third);
         limitedWar();
         Asker().GetRelation(third).SetWar(m_War.get());
       },
       [&] { m_War->AddLimitedDefended(m_Other); }, false, false},
      // The owner holds its land; a limited war defends it, but the list of the asker's enemies is not yet read.
      {"the list of enemies",
       [&]
       {
         limitedWar();
         m_War->AddLimitedDefended(m_Other);
         Asker().GetRelation(third).SetWar(m_War.get());
       },
       [&] { Asker().UpdateAtWar(true); }, false, false},
      // The province that put the question is asked again as it is now: its own answer turns with it.
      {"an owner", [] {}, [&] { Province(1).SetOwner(m_Asker); }, true, false},
      {"a controller", [] {}, [&] { Province(1).SetController(m_Rebels); }, true, true},
      {"a strait's land", [] {}, [&] { Province(1).SetStraitLandProvince(2); }, true, true},
      {"the areas", [] {}, [] { COwnerArea::BuildAllAreas(); }, true, true},
  };
  for (const SCase& c : cases)
  {
    for (CCountry* country : {&Asker(), &other, third.GetCountry()})
      country->Reset();
    Give(m_Other, {1, 2, 3, 4, 5});
    Province(1).SetStraitLandProvince(0);
    c.setUp();
    COwnerArea::BuildAllAreas();
    const CMilAccessAreaCostCallback kept(m_Asker);
    // Priced by what the relations answered: open, or another's and closed to the asker.
    ASSERT_GE(kept.Cost(*Province(1).GetOwnerArea()), 1.0f) << c.name;
    ASSERT_TRUE(kept.AnswersHold()) << c.name << ": nothing has changed yet";
    const uint64_t serial = GetAreaSearchSerial();
    c.change();
    EXPECT_EQ(GetAreaSearchSerial() != serial, c.serialMoves) << c.name;
    EXPECT_EQ(kept.AnswersHold(), c.answersHold) << c.name;
    // Asked again with nothing changed in between, the answer is the same.
    EXPECT_EQ(kept.AnswersHold(), c.answersHold) << c.name << ", again";
  }
  for (CCountry* country : {&Asker(), &other, third.GetCountry()})
    country->Reset();
  Province(1).SetStraitLandProvince(0);
}

// One military access callback prices many areas of one owner: what it keeps of an owner's land holds only for
// land that owner controls, and what it keeps of land another holds, for that holder alone.
TEST_F(AreaCostCallbackTest, TheMilitaryAccessPricesAnOwnersAreaByItsControllerInAnyOrder)
{
  const CCountryTag enemy = AddCountry("ENM");
  const CCountryTag stranger = AddCountry("STR");
  Give(m_Other, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  for (const int32_t id : {6, 8, 9})
    Province(id).SetController(enemy);
  Province(7).SetController(stranger);
  StartWar(m_Asker, enemy);
  COwnerArea::BuildAllAreas();
  const COwnerArea& held = *Province(1).GetOwnerArea();
  const COwnerArea& occupied = *Province(9).GetOwnerArea();
  const COwnerArea& heldByStranger = *Province(7).GetOwnerArea();
  ASSERT_NE(&held, &occupied);
  ASSERT_NE(&occupied, &heldByStranger);
  const CMilAccessAreaCostCallback heldFirst(m_Asker);
  EXPECT_EQ(heldFirst.Cost(held), 2.0f) << "a stranger's own land";
  EXPECT_EQ(heldFirst.Cost(occupied), 1.0f) << "the stranger's land an enemy holds";
  EXPECT_EQ(heldFirst.Cost(heldByStranger), 2.0f) << "the stranger's land another stranger holds";
  const CMilAccessAreaCostCallback occupiedFirst(m_Asker);
  EXPECT_EQ(occupiedFirst.Cost(occupied), 1.0f);
  EXPECT_EQ(occupiedFirst.Cost(held), 2.0f);
  EXPECT_EQ(occupiedFirst.Cost(held), 2.0f) << "asked again";
  EXPECT_EQ(occupiedFirst.Cost(heldByStranger), 2.0f);
  const CMilAccessAreaCostCallback strangerFirst(m_Asker);
  EXPECT_EQ(strangerFirst.Cost(heldByStranger), 2.0f);
  EXPECT_EQ(strangerFirst.Cost(occupied), 1.0f);
  EndWar(m_Asker, enemy);
}

// The searches keep each area's first province from one search to the next: the next search prices an area by the
// province that leads it now.
TEST_F(AreaCostCallbackTest, TheNextSearchPricesAnAreaByItsFirstProvinceNow)
{
  struct CFirstProvinces : CAreaCostCallback
  {
    float CostOfKnown(const COwnerArea& area, const CProvince* first, bool firstIsLand) const override
    {
      EXPECT_EQ(first, area.GetFirstProvince());
      EXPECT_TRUE(first == nullptr || firstIsLand);
      seen.push_back(first != nullptr ? first->GetId() : 0);
      return 1.0f;
    }
    mutable std::vector<int32_t> seen;
  } callback;
  COwnerArea start;
  COwnerArea target;
  start.AdjustNeighbour(&target, 1);
  const auto search = [&]
  {
    callback.seen.clear();
    CList<COwnerArea*> path;
    EXPECT_TRUE(FindAreaPath(&start, &target, callback, path));
    std::vector<bool> found;
    std::vector<CList<COwnerArea*>> paths;
    FindAreaPaths(&start, {&target}, callback, found, paths);
    return callback.seen;
  };
  EXPECT_EQ(search(), (std::vector<int32_t>{0, 0})) << "empty";
  target.AddProvince(&Province(1));
  target.AddProvince(&Province(2));
  EXPECT_EQ(search(), (std::vector<int32_t>{1, 1}));
  target.RemoveProvince(&Province(1));
  EXPECT_EQ(search(), (std::vector<int32_t>{2, 2}));
  target.DetachProvinces();
  EXPECT_EQ(search(), (std::vector<int32_t>{0, 0}));
}

TEST_F(AreaCostCallbackTest, TheRebelsAreSafeNowhereAbroad)
{
  Give(m_Other, {1, 2, 3, 4, 5});
  Give(m_Rebels, {7});
  COwnerArea::BuildAllAreas();
  // The rebels may enter any land, but no foreign area is safe for them; their own is.
  EXPECT_EQ(CAccessAreaCostCallback(m_Rebels).Cost(*Province(1).GetOwnerArea()), 1.0f);
  EXPECT_EQ(CSafeAreaCostCallback(m_Rebels).Cost(*Province(1).GetOwnerArea()), -1.0f);
  EXPECT_EQ(CSafeAreaCostCallback(m_Rebels).Cost(*Province(7).GetOwnerArea()), 1.0f);
}
} // namespace
