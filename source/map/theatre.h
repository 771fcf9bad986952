// CTheatre: a country's theatre of operations: the provinces given to it, its key provinces, its front sections
// along them, the owner areas they lie in, its naval bases, its headquarters unit and priority, and whether a
// front faces a war. Registered under its id (type 45) and saved with the country's AI strategy; every province
// carries the id of the theatre it belongs to.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "map/areaborder.h"
#include "script/id.h"
#include "script/idlookup.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class COwnerArea;
class CProvince;
class CUnit;

class CTheatre : public CReferenceObject
{
public:
  CTheatre() = default;
  explicit CTheatre(const CCountryTag& country) : m_Country(country) {}
  CTheatre(const CTheatre&) = delete;
  CTheatre& operator=(const CTheatre&) = delete;

  // --- Provinces ---
  // Given to the theatre directly; not owned.
  const CList<CProvince*>& GetProvinces() const { return m_Provinces; }
  const CList<CProvince*>& GetKeyProvinces() const { return m_KeyProvinces; }
  // The provinces given to it and those of its front sections.
  const CList<CProvince*>& GetAllProvinces() const { return m_AllProvinces; }
  // The same in the same order, side by side: the AI's passes read them all, and each list node is a wait of its
  // own. Valid until the list next changes.
  const std::vector<CProvince*>& GetAllProvincesInOrder() const;
  // Moves whenever the all-provinces list changes, never to a value another theatre had: a kept answer that read
  // the list holds while this stays as it was.
  uint64_t GetProvincesVersion() const { return m_ProvincesVersion; }
  // Enters the provinces and all-provinces lists and takes the theatre's id.
  void AddProvince(CProvince* province);
  void AddProvinces(const CList<CProvince*>& provinces);
  void AddKeyProvince(CProvince* province);
  void AddKeyProvinces(const CList<CProvince*>& provinces);
  void RemoveKeyProvince(CProvince* province);
  // Leaves every list of the theatre and has its theatre id cleared.
  void RemoveProvince(CProvince* province);
  // Leaves every front section and list; the theatre id stays. Answers whether it was among all provinces.
  bool ForgetProvince(CProvince* province);
  // The provinces and front sections leave, the key provinces stay; provinces that carried the theatre's id
  // lose it. For a rebuild from scratch.
  void ForgetAllProvinces();
  // The provinces the country controls take the theatre's id; key provinces of another theatre leave.
  void ClaimProvincesOf(const CCountryTag& tag);
  // An adjacency other than "impassable" leads from the province into the theatre.
  bool IsAdjacentTo(const CProvince* province) const;
  CProvince* GetFirstProvince() const { return m_AllProvinces.IsEmpty() ? nullptr : m_AllProvinces.GetHeadData(); }

  // --- Areas and front ---
  // The areas its provinces lie in now: worked out again, as RebuildProvinces does, when owner areas changed
  // anywhere since (but not while a walk holds the list), so that the game that kept running holds what a loaded
  // one works out at the load.
  const CList<COwnerArea*>& GetAreas() const
  {
    RefreshAreas();
    return m_Areas;
  }
  // A caller may change the list through this one: the kept largest area no longer holds.
  CList<COwnerArea*>& GetAreas()
  {
    RefreshAreas();
    ++m_AreasEdits;
    return m_Areas;
  }
  // Owner areas were made, removed or changed their provinces.
  static void NoteAreasChanged() { ++s_AreaGeneration; }
  // Naval bases of level 1 or more, highest first.
  const CList<CProvince*>& GetNavalBases() const { return m_NavalBases; }
  // The same side by side, valid until the list next changes; the version moves with every change of the list,
  // never to a value another theatre had. The bases' levels are the provinces' own and move without it.
  const std::vector<CProvince*>& GetNavalBasesInOrder() const;
  uint64_t GetNavalBasesVersion() const { return m_NavalBasesVersion; }
  // The areas of the theatre's provinces, in order of first appearance, and its naval bases.
  void RebuildProvinces();
  void AddArea(COwnerArea* area);
  // The front sections afresh from the areas' borders, keeping to the provinces that are the theatre's; hot
  // when one of them faces a war.
  void RebuildFront();
  // The theatre takes the section; with reorder its provinces are chained along their adjacencies first.
  // Its provinces take the theatre's id and join all provinces.
  void AddFront(std::unique_ptr<CAreaBorder> front, bool reorder);
  // The section leaves the front, handed to the caller; its provinces lose the theatre's id and stay among
  // all provinces.
  std::unique_ptr<CAreaBorder> RemoveFront(CAreaBorder* front);
  const std::vector<std::unique_ptr<CAreaBorder>>& GetFronts() const { return m_Fronts; }
  // The distinct local enemies of the sections facing a potential enemy of the country, in front order.
  void GetFrontEnemies(CList<CCountryTag>& out) const;
  // An end of one of the sections neighbours an end of one of the other theatre's.
  bool SharesFrontWith(const CTheatre& other, bool potentialEnemiesOnly) const;
  // The area with the most provinces, the first on a tie; the null area without any.
  COwnerArea* GetLargestArea() const;
  bool BordersArea(const COwnerArea* area) const;
  // Whether the theatre wins the vote of the area's border provinces and their neighbours; votes holds the
  // winner's count.
  bool ClaimsArea(const COwnerArea* area, int32_t& votes) const;
  void CollectClaimedAreas(const CList<COwnerArea*>& areas, CList<COwnerArea*>& out) const;
  // The country's own area, or an allied one the theatre claims in its allied area.
  bool CoversArea(const COwnerArea* area) const;
  // Takes the other's fronts, provinces, areas, naval bases, hot flag, priority and weight; keeps its own id, unit and
  // country.
  void TakeOver(CTheatre& other);
  // TakeOver, the other left empty (a theatre carried by a command hands its contents on).
  void TakeContentsOf(CTheatre& other);

  // A theatre carried by a command marks no province with its id, nor clears one, while it travels and is read;
  // one that stops being carried marks all its provinces.
  bool IsCarried() const { return m_Carried; }
  void SetCarried(bool carried);

  // --- Distances and headquarters ---
  // The smallest distance between a province of each; 10,000 when either has none.
  int32_t GetDistanceTo(const CTheatre& other) const;
  // The smallest distance from a front province; 1,000,000 without any.
  int32_t GetFrontDistance(const CProvince* province) const;
  // Where the headquarters would stand best; none without a candidate.
  CProvince* FindHQProvince() const;
  bool IsLinkedTo(const CTheatre& other) const;
  const CID& GetUnitId() const { return m_Unit; }
  void SetUnitId(const CID& unit) { m_Unit = unit; }
  // The headquarters unit; none when absent.
  CUnit* GetUnit() const;
  const CCountryTag& GetCountry() const { return m_Country; }
  void SetCountry(const CCountryTag& country) { m_Country = country; }
  bool IsHot() const { return m_Hot; }
  void SetHot(bool hot) { m_Hot = hot; }
  CFixedPoint GetPriority() const { return m_Priority; }
  void SetPriority(CFixedPoint priority) { m_Priority = priority; }
  // The weight the priority was last worked out from, before the normalisation; not saved.
  CFixedPoint GetWeight() const { return m_Weight; }
  void SetWeight(CFixedPoint weight) { m_Weight = weight; }

  // At a game's start and after loading: every country's theatres (rebuilt first when asked), each claiming
  // its country's provinces and gathering its areas and naval bases.
  static void SetUpAllTheatres(bool rebuild);

  // "id", each "front", "provinces" (always), "key" (when there are any), "unit", "country", "hot".
  void WriteMembers(ScriptWriter& writer) const override;
  // Province ids beyond the province table are reported and left out; letters that name no country read as
  // the null tag; "hot" is set only by "yes". The id read is entered by its reader (RegisterId). The areas,
  // naval bases and all provinces follow from the provinces and fronts read.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  ~CTheatre() override;

private:
  bool IsOwnId(const CProvince* province) const;
  void NoteProvincesChanged() { m_ProvincesVersion = ++s_ProvincesEdits; }
  void NoteNavalBasesChanged() { m_NavalBasesVersion = ++s_ProvincesEdits; }

  CList<CProvince*> m_Provinces;
  CList<CProvince*> m_KeyProvinces;
  std::vector<std::unique_ptr<CAreaBorder>> m_Fronts;
  CList<CProvince*> m_AllProvinces;
  uint64_t m_ProvincesVersion = ++s_ProvincesEdits;
  mutable std::vector<CProvince*> m_ProvincesInOrder;
  mutable uint64_t m_ProvincesInOrderVersion = 0;
  bool m_Hot = false;
  CID m_Unit;
  TIdLookup<CUnit> m_UnitLookup;
  CCountryTag m_Country;
  void RefreshAreas() const;
  mutable CList<COwnerArea*> m_Areas;
  // The areas' change count that m_Areas follows.
  mutable uint64_t m_AreaGeneration = 0;
  static inline uint64_t s_AreaGeneration = 0;
  static inline uint64_t s_ProvincesEdits = 0;
  // Moved by every change of m_Areas but the refresh, which the area generation stands for.
  uint64_t m_AreasEdits = 0;
  // GetLargestArea's last answer, under the area generation and m_AreasEdits it was found at (every sort only
  // asks for it again, and each area's count is a wait of its own).
  mutable COwnerArea* m_LargestArea = nullptr;
  mutable uint64_t m_LargestAreaGeneration = 0;
  mutable uint64_t m_LargestAreaEdits = 0;
  CList<CProvince*> m_NavalBases;
  uint64_t m_NavalBasesVersion = ++s_ProvincesEdits;
  mutable std::vector<CProvince*> m_NavalBasesInOrder;
  mutable uint64_t m_NavalBasesInOrderVersion = 0;
  CFixedPoint m_Priority;
  CFixedPoint m_Weight;
  bool m_Carried = false;
  // FindHQProvince's sum of the distances from each province of m_AllProvinces, in list order, to the fronts'
  // provinces (-1 where not summed yet): the map's distances never change, so the sums hold while the fronts stay
  // as they were, which each search compares first, and the provinces' version holds.
  struct SHQDistanceSums
  {
    std::vector<int32_t> fronts;
    uint64_t provincesVersion = 0;
    std::vector<int64_t> sums;
  };
  mutable SHQDistanceSums m_HQDistanceSums;
};
