// COwnerArea: a largest group of land provinces with one controller, linked by adjacencies of any kind;
// the controller is the area's owner. Every country lists its areas and every province points to its
// area; a province in none (a sea zone, a province without a controller) points to the one null area.
// Areas give the game its coarse picture of land connection: supply, reach, fronts, theatres and convoys.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "economy/convoylists.h"
#include "map/areaborder.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CAlliedArea;
class CConvoy;
class CCountry;
class CProvince;
class CSupplierArea;

class COwnerArea;

// Areas that are destroyed together, so that every list naming them lets go of them in one walk.
class COwnerAreaSet
{
public:
  // The areas are sorted here; the set does not own them.
  void Assign(std::vector<const COwnerArea*> areas);
  bool Contains(const COwnerArea* area) const;
  // Takes out of the list the first entry of each area of the set, as one Remove per area would.
  void RemoveFirstEntries(CList<COwnerArea*>& list) const;

private:
  std::vector<const COwnerArea*> m_Areas;
  // Per area, whether the list being walked has given up its entry; cleared after each walk.
  mutable std::vector<uint8_t> m_Taken;
  mutable std::vector<size_t> m_TakenAt;
};

class COwnerArea
{
public:
  // Another owner area next to this one, with the number of adjacency records (of any kind, over all of
  // this area's provinces) that lead into it; a record lives while its weight is above 0.
  struct SNeighbour
  {
    COwnerArea* area;
    int32_t weight;
  };

  COwnerArea() = default;
  COwnerArea(const COwnerArea&) = delete;
  COwnerArea& operator=(const COwnerArea&) = delete;
  // Leaves every country's area list and their theatres, makes their AIs forget it and frees its records.
  // The provinces' area pointers are not touched: they are pointed elsewhere first.
  virtual ~COwnerArea();

  // False only for the null area.
  virtual bool IsValid() const { return true; }
  // Appends the province unless it is in the list; then the port lists and flags are brought up to date.
  // The province's area pointer is not set here.
  virtual void AddProvince(CProvince* province);
  // Answers whether the province was in the list; the port lists and flags follow.
  virtual bool RemoveProvince(CProvince* province);

  // Every country's areas afresh, in country-table order, with their neighbours.
  static void BuildAllAreas();
  // Every province to the null area; every country's areas destroyed.
  static void ClearAllAreas();
  // Every land province with an owner and a controller that lies in no area joins one of its controller's.
  static void CreateMissingAreas();
  // Brings the areas in line after the province's controller changed from the old tag to the new one,
  // touching only the province's neighbourhood and the area it left. With equal tags it only gives an area
  // to a land province that has none (a province whose buildings changed).
  static void UpdateForProvince(CProvince* province, const CCountryTag& newTag, const CCountryTag& oldTag);
  // The allied and supplier groupings over the owner areas (map/alliedarea.h), cleared and built whole after
  // changes of control and relations, allied first.
  static void RebuildAlliedAreas();
  static void RebuildSupplierAreas();
  // Queries on a list of areas, such as an allied or supplier area's: the provinces of the valid areas; whether
  // the area is listed; every area's provinces in order; whether a valid area borders an enemy of its owner.
  static int32_t GetTotalProvinceCount(const CList<COwnerArea*>& areas);
  static bool IsInList(const CList<COwnerArea*>& areas, const COwnerArea* area);
  static void GetAllProvinces(const CList<COwnerArea*>& areas, CList<CProvince*>& out);
  static bool BordersEnemyInList(const CList<COwnerArea*>& areas);
  // The owner of the list's strongest area not hostile to the asker: provinces, 50 for a capital area, 100
  // for bordering an enemy; the higher index on a tie; the asker when no area scores.
  static CCountryTag GetLeaderTag(const CList<COwnerArea*>& areas, const CCountryTag& asker);

  // The controller of the first province; "---" for an empty area. Kept in the area until a controller or an
  // area's first province changes: the walks over neighbouring areas ask it millions of times a year.
  CCountryTag GetOwnerTag() const { return m_OwnerTagStamp == s_OwnerTagStamp ? m_OwnerTag : FindOwnerTag(); }
  // A province's controller changed, or the first province of an area: every area's tag is found afresh.
  static void NoteOwnerTagsChanged() { ++s_OwnerTagStamp; }
  CProvince* GetFirstProvince() const { return m_Provinces.IsEmpty() ? nullptr : m_Provinces.GetHeadData(); }
  int32_t GetProvinceCount() const { return m_Provinces.GetSize(); }
  // No province of the area has an owner, a port and a naval base.
  bool IsLandlocked() const { return m_Landlocked; }
  // A usable port, or the owner's capital area.
  bool HasSupplySource() const { return m_SupplySource; }
  const CList<CProvince*>& GetProvinces() const { return m_Provinces; }
  const CList<SNeighbour*>& GetNeighbours() const { return m_Neighbours; }
  // Usable ports, best first; air bases of level 1 or more, highest first.
  const CList<CProvince*>& GetPorts() const { return m_Ports; }
  const CList<CProvince*>& GetAirBases() const { return m_AirBases; }
  CAlliedArea* GetAlliedArea() const { return m_AlliedArea; }
  void SetAlliedArea(CAlliedArea* area) { m_AlliedArea = area; }
  CSupplierArea* GetSupplierArea() const { return m_SupplierArea; }
  void SetSupplierArea(CSupplierArea* area) { m_SupplierArea = area; }

  // Convoys that start or end in the area; not owned. Removing takes out every occurrence.
  const std::vector<CConvoy*>& GetConvoys() const { return AreConvoysCurrent() ? m_OutgoingConvoys : NoConvoys(); }
  const std::vector<CConvoy*>& GetIncomingConvoys() const
  {
    return AreConvoysCurrent() ? m_IncomingConvoys : NoConvoys();
  }
  void AddConvoy(CConvoy* convoy)
  {
    CConvoyLists::NoteChange();
    MakeConvoysCurrent();
    m_OutgoingConvoys.push_back(convoy);
  }
  void AddIncomingConvoy(CConvoy* convoy)
  {
    CConvoyLists::NoteChange();
    MakeConvoysCurrent();
    m_IncomingConvoys.push_back(convoy);
  }
  void RemoveConvoy(CConvoy* convoy);
  // Forgets every convoy, before they enter the areas of their routes again.
  void ClearConvoys()
  {
    CConvoyLists::NoteChange();
    m_OutgoingConvoys.clear();
    m_IncomingConvoys.clear();
  }
  // Every area's convoys at once, before they all enter the areas of their routes again: the hourly pass
  // would otherwise visit each area through each of its provinces. An area's lists count as empty from here
  // until a convoy enters it.
  static void ForgetAllConvoys()
  {
    CConvoyLists::NoteChange();
    ++s_ConvoyGeneration;
  }
  void RemoveIncomingConvoy(CConvoy* convoy);
  // Kept by the convoy code, by country index; each country's daily update resets its own entry.
  std::map<int32_t, CFixedPoint>& GetUsedConvoyEfficiency() { return m_UsedConvoyEfficiency; }
  // The country's entry; 0 for one without an entry, which is not added (a tooltip reads it on one machine).
  CFixedPoint GetUsedConvoyEfficiency(int32_t tagIndex) const
  {
    const auto found = m_UsedConvoyEfficiency.find(tagIndex);
    return found != m_UsedConvoyEfficiency.end() ? found->second : CFixedPoint();
  }
  void SetUsedConvoyEfficiency(int32_t tagIndex, CFixedPoint value) { m_UsedConvoyEfficiency[tagIndex] = value; }
  // The country's entry back to 0, as its day does for its own areas. An entry of 0 reads as none, so an area
  // without one gains none: the daily reset of every area then allocates nothing and reads no node there.
  void ResetUsedConvoyEfficiency(int32_t tagIndex)
  {
    if (const auto found = m_UsedConvoyEfficiency.find(tagIndex); found != m_UsedConvoyEfficiency.end())
      found->second = CFixedPoint();
  }
  // The port capacity convoys of the country find here: the supply throughput of the area's provinces it
  // controls.
  CFixedPoint GetConvoyAreaEfficiency(int32_t tagIndex) const;

  // The area's node of the supply network (that of its first province): the port supply comes in by, whether
  // that has a harbour, and the two needs the supply model gives it. Its neighbours are the area's. Until the
  // supply model keeps nodes, the port follows the area's best one whenever the port lists are made, and the
  // needs stay as set.
  struct SSupplyNode
  {
    int32_t portId = 0;
    bool harbour = false;
    std::array<CFixedPoint, 2> needs{};
  };
  SSupplyNode& GetSupplyNode() { return m_SupplyNode; }
  const SSupplyNode& GetSupplyNode() const { return m_SupplyNode; }
  // The larger of the node's two needs.
  CFixedPoint GetSupplyNeed() const;
  // The area's port proposed as the source of a convoy to the target port for the country: of the ports not
  // blockaded and joined to the target by sea for the country, the nearest to it by map distance (the better
  // port on a tie); 0 without provinces, target or such port.
  int32_t GetSourcePort(int32_t targetId, const CCountryTag& tag) const;

  // The best port's id; 0 without a port.
  int32_t GetMainPortId() const;
  // The best port that is not blockaded; 0 when none.
  int32_t GetBestConvoyPort() const;
  // The first usable port in province order that is not blockaded; 0 when none.
  int32_t GetFirstFreePort() const;
  // The port whose sea zone lies nearest the target's sea zone among those joined to it by sea for the
  // country; 0 without a port or target. The free form passes over blockaded ports.
  int32_t GetNearestPort(const CCountryTag& tag, int32_t targetId) const;
  int32_t GetNearestFreePort(const CCountryTag& tag, int32_t targetId) const;
  // The smallest distance between a port of each area; 1,000,000 when either has none.
  int32_t GetPortDistance(const COwnerArea* other) const;
  // The smallest distance from a province of the area; 1,000,000 for an empty area.
  int32_t GetDistanceTo(const CProvince* province) const;
  // The valid area of the first neighbour of the province, in adjacency order, that the country controls.
  static COwnerArea* FindAdjacentArea(const CProvince* province, const CCountryTag& tag);
  bool BordersCountry(const CCountryTag& tag) const;
  // A neighbouring area of another owner that this owner is at war with, or of the rebels or held by them.
  bool BordersEnemy() const;

  // Takes over every province and neighbour link of the other area of the same owner, which is left empty
  // for the caller to destroy.
  void Absorb(COwnerArea* other);
  // After a province left the area: the connected part that holds the first province stays here, every
  // other part becomes a new area at the end of the controller's list.
  void Split(const CCountryTag& controller);
  // The land border groups and coast groups, made afresh whenever the area is built or changed, each in the
  // order of a depth-first walk from its first province in province order. A land group is a run of the
  // area's provinces next to land of another controller (any adjacency), linked through one another; a coast
  // group a run of its coastal provinces whose sea zones share a sea region (or all lie in none).
  void BuildBorders();
  // Owned.
  const std::vector<std::unique_ptr<CAreaBorder>>& GetLandBorders() const { return m_LandBorders; }
  const std::vector<std::unique_ptr<CAreaBorder>>& GetCoastBorders() const { return m_CoastBorders; }
  // The group that holds the province; none when no group does.
  CAreaBorder* FindLandBorder(const CProvince* province) const;
  CAreaBorder* FindCoastBorder(const CProvince* province) const;
  // Fresh front sections of the area as the country sees them, for its theatres: runs of land border provinces
  // by the country they face, flagged where it fights that country, merged where they face one enemy area.
  // The out list is emptied first; the caller owns the new sections.
  void BuildFronts(std::vector<std::unique_ptr<CAreaBorder>>& out, const CCountryTag& tag) const;

  // The building blocks of the area operations. BuildFrom fills the area from the seed in depth-first
  // order along the adjacencies; the walk keeps its own stack, so a long chain of provinces is no risk.
  void BuildFrom(CProvince* seed);
  void BuildNeighbours();
  // Changes the weight toward the area; a record reaching 0 goes, a missing one is made for a positive
  // change only.
  void AdjustNeighbour(COwnerArea* area, int32_t delta);
  void RebuildPortLists();
  void UpdatePortFlags();
  // Every province to the null area; the province list and neighbour records emptied.
  void DetachProvinces();

private:
  // What a rebuild of every area reads of the provinces, by province id (defined with the rebuild).
  struct SMapTables;
  // BuildFrom, BuildBorders and BuildNeighbours for the rebuild of every area, in the same orders, with the
  // tables answering for the provinces: the fill enters the area of each province it takes, the borders follow
  // the area's own fill, and the neighbours come once every area is filled.
  void FillFrom(int32_t seed, SMapTables& tables);
  void BuildBorders(SMapTables& tables);
  void BuildNeighbours(const SMapTables& tables);
  void ClearNeighbours();
  // Drops the record for the area, whatever its weight.
  void RemoveNeighbour(const COwnerArea* area);
  int32_t GetNeighbourWeight(const COwnerArea* area) const;
  // The province leaves its area, which is split or destroyed as its remaining provinces require.
  static void Leave(CProvince* province);
  // Whether the area's provinces next to the one that left reach one another in a short walk through the
  // area, so that it cannot have fallen apart; false leaves the answer to a split.
  bool KeepsTogetherAround(const CProvince* gone) const;
  // The province joins the area of its new controller next to it, merging every such area it links; a new
  // area when there is none. Answers the area.
  static COwnerArea* Join(CProvince* province, CCountry& controller);
  // Port lists and flags once every province points to its area, so that a capital counts where it lies.
  void RefreshPorts();
  // The supply node's port becomes the best port.
  void FollowBestPort();
  // Enters the province in the port and air-base lists where it qualifies; answers whether it is a port.
  bool FileBases(CProvince* province);
  int32_t FindNearestPort(const CCountryTag& tag, int32_t targetId, bool freeOnly) const;
  CCountryTag FindOwnerTag() const;

  std::map<int32_t, CFixedPoint> m_UsedConvoyEfficiency;
  SSupplyNode m_SupplyNode;
  bool AreConvoysCurrent() const { return m_ConvoyGeneration == s_ConvoyGeneration; }
  void MakeConvoysCurrent()
  {
    if (AreConvoysCurrent())
      return;
    ClearConvoys();
    m_ConvoyGeneration = s_ConvoyGeneration;
  }
  static const std::vector<CConvoy*>& NoConvoys();

  // The one game state runs on the main thread, so one counter serves every area.
  static inline uint64_t s_ConvoyGeneration = 1;
  uint64_t m_ConvoyGeneration = 0;
  std::vector<CConvoy*> m_OutgoingConvoys;
  std::vector<CConvoy*> m_IncomingConvoys;
  // Beside the province list the tag is found from.
  static inline uint64_t s_OwnerTagStamp = 1;
  mutable uint64_t m_OwnerTagStamp = 0;
  mutable CCountryTag m_OwnerTag;
  CList<CProvince*> m_Provinces;
  CList<SNeighbour*> m_Neighbours;
  CList<CProvince*> m_Ports;
  CList<CProvince*> m_AirBases;
  std::vector<std::unique_ptr<CAreaBorder>> m_LandBorders;
  std::vector<std::unique_ptr<CAreaBorder>> m_CoastBorders;
  // Set when every list naming the area has already let it go, so that destroying it skips the countries.
  bool m_Forgotten = false;
  bool m_Landlocked = false;
  bool m_SupplySource = false;
  CAlliedArea* m_AlliedArea = nullptr;
  CSupplierArea* m_SupplierArea = nullptr;
};

// The one area of the provinces that belong to none. It never holds provinces.
class CNullOwnerArea : public COwnerArea
{
public:
  // Created on first use; the same object for the whole run.
  static CNullOwnerArea* GetInstance();

  bool IsValid() const override { return false; }
};
