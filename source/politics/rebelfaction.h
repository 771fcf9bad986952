// CRebelFaction: one living rebel movement: the rebels of one type that rose in a home province of a country,
// the armies they raised (by id), the provinces they took, the countries they fight, the nation they may free,
// a foreign supporter and the government a freed nation gets. The game state owns the factions; what they do
// to provinces, countries and units is defined with it (state/rebelfaction*.cpp), as this folder sees none of
// them.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <cstdint>

class CGovernment;
class CProvince;
class CRebelType;
class CUnit;
struct CEventScope;

class CRebelFaction : public CReferenceObject
{
public:
  // As a save or a unit record reads it: no type, province or government, the tags "---", not finished.
  CRebelFaction();
  explicit CRebelFaction(const CID& id);
  // Rising in the home province of the type against the first target (the province's owner): its country is
  // the province's controller, whose government it starts with; then the nation it frees, the government it
  // would give and its name. The id comes from the creator.
  CRebelFaction(const CCountryTag& firstTarget, CProvince* homeProvince, CRebelType* type);
  ~CRebelFaction() override;

  // The next id of the rebels' counter (the saved "rebel"), which numbers factions, armies and regiments alike.
  static CID NewId();

  // The save's members: id, "type", "name", "country", "supporter" (when set), "target"s, "independence",
  // "government", "province", "army" ids and "provinces".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void AfterRead() override;

  CRebelType* GetType() const { return m_Type; }
  void SetType(CRebelType* type) { m_Type = type; }
  CProvince* GetHomeProvince() const { return m_HomeProvince; }
  int32_t GetHomeProvinceId() const;
  void SetHomeProvince(CProvince* province) { m_HomeProvince = province; }
  const CCountryTag& GetCountry() const { return m_Country; }
  void SetCountry(const CCountryTag& country) { m_Country = country; }
  const CGovernment* GetGovernment() const { return m_Government; }
  const CCountryTag& GetIndependenceTag() const { return m_Independence; }
  void SetIndependenceTag(const CCountryTag& tag) { m_Independence = tag; }
  const CCountryTag& GetRebelTag() const { return m_RebelTag; }
  const CCountryTag& GetSupporter() const { return m_Supporter; }
  void SetSupporter(const CCountryTag& tag) { m_Supporter = tag; }
  virtual bool IsFinished() const { return m_Finished; }
  void SetFinished(bool finished = true) { m_Finished = finished; }
  // Whether the faction's type fights for a nation's independence.
  bool IsIndependenceType() const;
  // The country whose cores a defecting faction stands for in the province: none yet ("---") for every type.
  CCountryTag GetDefectionTag(const CProvince& province) const;

  // The countries fought, in the order added.
  const CList<CCountryTag>& GetTargets() const { return m_Targets; }
  // The entry of a target of the same country index, else the tag appended.
  const CCountryTag& AddTarget(const CCountryTag& tag);

  // Taken province ids, each once, in the order taken.
  const CList<int32_t>& GetProvinces() const { return m_Provinces; }
  bool HasProvince(int32_t id) const { return m_Provinces.Contains(id); }
  void AddProvince(int32_t id)
  {
    if (!m_Provinces.Contains(id))
      m_Provinces.Append(id);
  }
  void RemoveProvince(int32_t id) { m_Provinces.Remove(id); }
  void ForgetProvince(int32_t id) { RemoveProvince(id); }

  // The army ids, resolved or not.
  const CList<CID>& GetArmyIds() const { return m_Armies; }
  // Appends the armies whose ids resolve to a unit, in list order.
  void GetArmies(CList<CUnit*>& out) const;
  CList<CUnit*> GetUnits() const;
  bool HasUnit(const CUnit* unit) const;
  void AddUnit(CUnit* unit);
  void RemoveArmy(const CUnit* unit);
  void RemoveUnit(const CUnit* unit) { RemoveArmy(unit); }

  // Queries of the armies and provinces.
  CFixedPoint GetTotalStrength() const;
  CFixedPoint GetStrengthIn(const CCountryTag& country) const;
  int32_t CountRegimentsIn(const CCountryTag& country) const;
  void GetProvincesControlledBy(const CCountryTag& country, CList<int32_t>& out) const;
  void GetArmiesIn(const CCountryTag& country, CList<CUnit*>& out) const;
  bool IsActiveIn(const CCountryTag& country) const;
  // No targets, or the country at war with (or either of them the rebels of) every target, none of them itself.
  bool IsEnemyOfAllTargets(const CCountryTag& tag) const;
  bool IsValidTarget(const CProvince* province) const;
  bool MayDefect(const CProvince* province) const;
  bool CoversProvince(int32_t id) const;
  // The null tag collects the taken provinces that may defect; a country those it owns in or next to the home
  // province's owner area.
  void CollectDefectingProvinces(CList<CProvince*>& out, const CCountryTag& tag) const;
  void GetDefectingProvinces(CList<CProvince*>& out) const;
  // Which country a taken province would go to: none is settled, so always the null tag.
  CCountryTag GetDefectionTarget(const CProvince* province) const { return CCountryTag(); }

  // The localised key with "COUNTRY", "INDEP" (with a nation to free) and "EVIL" (the first target).
  CString FormatText(const CString& key) const;
  void UpdateName();
  CString GetDescription() const;
  CString GetArmyName() const;
  bool HasArmyNamed(const CString& name) const;
  bool HasSubUnitNamed(const CString& name) const;
  void ChooseGovernment();

  // Raising (state/rebelspawn.cpp): an army of the count's regiments (clamped to 1..4) in the province; the null
  // id for a count of 0.
  CID SpawnRebels(CProvince* province, int32_t count);
  CID SpawnRebels(int32_t provinceId, int32_t count);
  // The first free "<n><suffix> <army name>".
  CString MakeArmyName() const;
  // The rebels took the province: its siege script, the message and the guerrillas, then the province is
  // theirs.
  void OnSiegeWon(int32_t provinceId);

  // The campaign (state/rebelcampaign.cpp).
  void DailyUpdate();
  void CheckForRetreats();
  CProvince* ChooseTarget(CUnit& army);
  // What the game state runs each day: the daily step.
  virtual void MoveUnits() { DailyUpdate(); }

  // Victory and withdrawal (state/rebelvictory.cpp).
  void MonthlyUpdate();
  bool WinIndependence(const CCountryTag& tag);
  void EnforceDemands(const CEventScope& scope);
  void LeaveCountry(const CCountryTag& tag);

  // Every taken province back to its controller, then the lists emptied (a finished faction's deletion).
  void HandBackProvinces();

private:
  CRebelType* m_Type = nullptr;
  CProvince* m_HomeProvince = nullptr;
  CCountryTag m_Country;
  const CGovernment* m_Government = nullptr;
  CCountryTag m_Independence;
  CCountryTag m_RebelTag;
  CList<CCountryTag> m_Targets;
  CList<CID> m_Armies;
  bool m_Finished = false;
  CList<int32_t> m_Provinces;
  CCountryTag m_Supporter;
};

// Set while a saved game's factions are read: the provinces they list have had their sieges.
void SetReadingRebelSave(bool reading);
