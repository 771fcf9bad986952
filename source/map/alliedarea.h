// CAlliedArea and CSupplierArea: owner areas grouped by side and by supply organisation, rebuilt whole after
// changes of control and relations and never saved. CCountryAreaGroups: the groupings a country takes part in.
#pragma once

#include "core/list.h"

#include <cstdint>

class CCountry;
class COwnerArea;

// Areas whose owners are on the side of the first area's owner, reached from it area by area.
class CAlliedArea
{
public:
  CAlliedArea() = default;
  CAlliedArea(const CAlliedArea&) = delete;
  CAlliedArea& operator=(const CAlliedArea&) = delete;
  // Every area still listed, and its owner, let go of it.
  ~CAlliedArea();

  // In the order they joined; the first is the seed.
  const CList<COwnerArea*>& GetAreas() const { return m_Areas; }
  // The seed's area joins, then depth-first every neighbour whose owner is on the seed owner's side.
  void Build(COwnerArea* seed);
  // The area leaves; an allied area left empty leaves every list and is deleted.
  static void Forget(CAlliedArea* allied, COwnerArea* area);

  // In the order built.
  static const CList<CAlliedArea*>& GetAll();
  // Every area without one, every country's list emptied, every allied area deleted.
  static void ClearAll();

private:
  void Join(COwnerArea* area);

  CList<COwnerArea*> m_Areas;
};

// Areas of one supply organisation: a country with its overlord and subjects, and the landlocked areas of
// co-belligerents that hang on them. Its common supplier province supplies every province of it.
class CSupplierArea
{
public:
  CSupplierArea() = default;
  CSupplierArea(const CSupplierArea&) = delete;
  CSupplierArea& operator=(const CSupplierArea&) = delete;
  ~CSupplierArea();

  const CList<COwnerArea*>& GetAreas() const { return m_Areas; }
  int32_t GetCommonSupplierProvince() const { return m_CommonSupplierProvince; }
  // The area joins, then depth-first its neighbours of the same or a subject-related owner, and landlocked
  // neighbours of co-belligerents that do not hold their owner's capital.
  void AddArea(COwnerArea* area);
  // The best province by supply distance, capitals of non-puppets and faction leaders first, becomes every
  // province's supplier. Only for several areas, or one with a supply source.
  void SetCommonSupplierProvince();
  // A group cut off on its owner's home continent takes the nearest common supplier province of a neighbour
  // group whose owner grants military access.
  void UpdateCommonSupplierProvince();
  static void Forget(CSupplierArea* supplier, COwnerArea* area);

  static const CList<CSupplierArea*>& GetAll();
  static void ClearAll();
  // Every supplier area picks its common supplier province again: the game start and annexation.
  static void ChooseCommonSupplierProvinces();
  // The allied and supplier areas of a loaded game; its provinces keep the supplier ids they were saved with,
  // which later changes of relations may have left apart from what a rebuild picks, and each group with a common
  // supplier the one its provinces were saved with.
  static void RebuildAfterLoad();

private:
  bool HasCommonSupplier() const;
  // Every province of the group gets the id as its supplier; the log line starts with the caller's name.
  void SupplyFrom(int32_t id, const char* caller) const;

  CList<COwnerArea*> m_Areas;
  int32_t m_CommonSupplierProvince = 0;
  // The id every province of the group was last given, and in which pass over the groups (0 for none): within
  // one pass nothing else gives them another, so giving the same id again changes nothing.
  mutable int32_t m_SuppliedId = 0;
  mutable uint64_t m_SuppliedIn = 0;
};

// The allied and supplier areas in which a country owns an area, each once; not owned. Kept beside the
// country table, by country index, and emptied with the groupings.
class CCountryAreaGroups
{
public:
  static CCountryAreaGroups& For(const CCountry& country);
  void AddAlliedArea(CAlliedArea* area);
  bool RemoveAlliedArea(CAlliedArea* area) { return m_Allied.Remove(area); }
  const CList<CAlliedArea*>& GetAlliedAreas() const { return m_Allied; }
  void AddSupplierArea(CSupplierArea* area);
  bool RemoveSupplierArea(CSupplierArea* area) { return m_Supplier.Remove(area); }
  const CList<CSupplierArea*>& GetSupplierAreas() const { return m_Supplier; }
  void ClearAlliedAreas() { m_Allied.RemoveAll(); }
  void ClearSupplierAreas() { m_Supplier.RemoveAll(); }

private:
  CList<CAlliedArea*> m_Allied;
  CList<CSupplierArea*> m_Supplier;
};
