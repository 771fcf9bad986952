// CTheatre: a theatre of operations of a country's AI: the owner areas it is made of, its own provinces (the
// first of them its headquarters), its key provinces, its fronts, its headquarters unit and whether one of
// its fronts faces a war. Registered under its id (type 45) and saved with the country's AI strategy.
#pragma once

#include "core/list.h"
#include "map/areaborder.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class COwnerArea;

class CTheatre : public CReferenceObject
{
public:
  CTheatre() = default;
  explicit CTheatre(const CCountryTag& country) : m_Country(country) {}

  CList<COwnerArea*>& GetAreas() { return m_Areas; }
  const CList<COwnerArea*>& GetAreas() const { return m_Areas; }
  // Province ids; the first is where the theatre's headquarters stands.
  std::vector<int32_t>& GetProvinces() { return m_Provinces; }
  const std::vector<int32_t>& GetProvinces() const { return m_Provinces; }
  std::vector<int32_t>& GetKeyProvinces() { return m_KeyProvinces; }
  const std::vector<int32_t>& GetKeyProvinces() const { return m_KeyProvinces; }
  // Appends the province and gives it the theatre's id.
  void AddProvince(int32_t id);
  // The theatre owns its fronts; each front's provinces get the theatre's id.
  void AddFront(std::unique_ptr<CAreaBorder> front);
  const std::vector<std::unique_ptr<CAreaBorder>>& GetFronts() const { return m_Fronts; }
  const CID& GetUnitId() const { return m_Unit; }
  void SetUnitId(const CID& unit) { m_Unit = unit; }
  const CCountryTag& GetCountry() const { return m_Country; }
  void SetCountry(const CCountryTag& country) { m_Country = country; }
  bool IsHot() const { return m_Hot; }
  void SetHot(bool hot) { m_Hot = hot; }

  // "id", each "front", "provinces" (always), "key" (when there are any), "unit", "country", "hot".
  void WriteMembers(ScriptWriter& writer) const override;
  // Province ids that name no province of the running game are left out; letters that name no country read
  // as the null tag. The id read is entered by its reader (RegisterId).
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CList<COwnerArea*> m_Areas;
  std::vector<int32_t> m_Provinces;
  std::vector<int32_t> m_KeyProvinces;
  std::vector<std::unique_ptr<CAreaBorder>> m_Fronts;
  CID m_Unit;
  CCountryTag m_Country;
  bool m_Hot = false;
};
