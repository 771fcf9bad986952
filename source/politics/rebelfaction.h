// CRebelFaction: rebels of one cause rising in a group of provinces. So far what the game state and the
// control changes keep of it: the provinces it holds or claims and the rebel units that belong to it, and
// its steps, empty until the rebels run.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "types/countrytag.h"
#include "script/id.h"

#include <cstdint>

class CRebelType;
class CUnit;

class CRebelFaction
{
public:
  CRebelFaction() = default;
  explicit CRebelFaction(const CID& id) : m_Id(id) {}
  // Rising in the home province against the country given (its controller then), of the type, which seeks a
  // country's independence or not; the country is its first target and the text its name.
  CRebelFaction(const CCountryTag& country, int32_t homeProvince, CRebelType* type, const CString& name);
  CRebelFaction(const CRebelFaction&) = delete;
  CRebelFaction& operator=(const CRebelFaction&) = delete;
  virtual ~CRebelFaction() = default;

  // The faction's daily move.
  virtual void MoveUnits() {}
  // The faction has ended and may be deleted.
  virtual bool IsFinished() const { return false; }
  virtual void MonthlyUpdate() {}

  // Of the rebel-faction id type; the null id for a faction made without one.
  const CID& GetId() const { return m_Id; }
  void SetId(const CID& id) { m_Id = id; }
  // Null for a faction made without one, or read with a key no type has.
  CRebelType* GetType() const { return m_Type; }
  void SetType(CRebelType* type) { m_Type = type; }
  // The country the faction rose in, and the province it rose in (0 for none).
  const CCountryTag& GetCountry() const { return m_Country; }
  void SetCountry(const CCountryTag& country) { m_Country = country; }
  int32_t GetHomeProvince() const { return m_HomeProvince; }
  void SetHomeProvince(int32_t id) { m_HomeProvince = id; }
  // Raises rebels of the size in the province: one army of the rebels' country with one infantry brigade for
  // each of the size's regiments, 1 to 4, which joins the faction's units; false, with nothing raised, for a
  // size of 0 or where the world has no rebels' country, no infantry type or no such province. The slot levels,
  // names and messages of the rebels' own rules come with them (state/rebelspawn.cpp).
  bool SpawnRebels(int32_t provinceId, int32_t size);

  // Province ids, each once, in the order taken.
  const CList<int32_t>& GetProvinces() const { return m_Provinces; }
  bool HasProvince(int32_t id) const { return m_Provinces.Contains(id); }
  void AddProvince(int32_t id)
  {
    if (!m_Provinces.Contains(id))
      m_Provinces.Append(id);
  }
  void ForgetProvince(int32_t id) { m_Provinces.Remove(id); }
  // The faction's units; not owned.
  const CList<CUnit*>& GetUnits() const { return m_Units; }
  bool HasUnit(const CUnit* unit) const { return m_Units.Contains(const_cast<CUnit*>(unit)); }
  void AddUnit(CUnit* unit)
  {
    if (!m_Units.Contains(unit))
      m_Units.Append(unit);
  }
  void RemoveUnit(CUnit* unit) { m_Units.Remove(unit); }

  // What fight picking reads of a faction until the rebels' own rules come: its name, the country it fights
  // to free, whether its rebel type seeks independence itself, and the countries it fights.
  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }
  const CCountryTag& GetIndependenceTag() const { return m_Independence; }
  void SetIndependenceTag(const CCountryTag& tag) { m_Independence = tag; }
  bool IsIndependenceType() const { return m_IndependenceType; }
  void SetIndependenceType(bool independence) { m_IndependenceType = independence; }
  const CList<CCountryTag>& GetTargets() const { return m_Targets; }
  void AddTarget(const CCountryTag& tag) { m_Targets.Append(tag); }

private:
  CID m_Id;
  CRebelType* m_Type = nullptr;
  CCountryTag m_Country;
  int32_t m_HomeProvince = 0;
  CString m_Name;
  CCountryTag m_Independence;
  bool m_IndependenceType = false;
  CList<CCountryTag> m_Targets;
  CList<int32_t> m_Provinces;
  CList<CUnit*> m_Units;
};
