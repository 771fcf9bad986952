// CAIStrategy: a country's AI strategy: ranked goal lists (provinces to conquer and defend, building wishes,
// countries to fear, antagonize, befriend, protect, vassalize, get military access from or rival), a
// personality, a force mix, the sub-units wanted, the wars being prepared and the country's theatres. Every
// country holds three (the scripts', the events' and the live one); all are game state and saved.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/string.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CAIAgent;
class CCountry;
class CDecision;
class COwnerArea;
class CProvince;
class CSubUnitDefinition;
class CTheatre;
class CUnit;

enum AIPersonality : int32_t
{
  AI_UNDEFINED = 0,
  AI_MILITARIST = 1,
  AI_INDUSTRIALIST = 2,
  AI_DIPLOMAT = 3,
  AI_BALANCED = 4,
};

// A country and its value in one of the strategy's country lists.
class CCountryValue : public CPersistent
{
public:
  CCountryValue() = default;
  CCountryValue(const CCountryTag& tag, int32_t value) : m_Tag(tag), m_Value(value) {}

  const CCountryTag& GetCountryTag() const { return m_Tag; }
  int32_t GetValue() const { return m_Value; }
  // A listed entry's value changes through its list (CCountryValueList::SetValue), which keeps it by index too.
  void SetValue(int32_t value) { m_Value = value; }

  // "id" (the letters), "value".
  void WriteMembers(ScriptWriter& writer) const override;
  // Letters that name no country are reported malformed and leave the null tag.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CCountryTag m_Tag;
  int32_t m_Value = 0;
};

// A province and its value.
class CProvinceValue : public CPersistent
{
public:
  CProvinceValue() = default;
  CProvinceValue(int32_t province, int32_t value) : m_Province(province), m_Value(value) {}

  int32_t GetProvinceId() const { return m_Province; }
  int32_t GetValue() const { return m_Value; }
  void SetValue(int32_t value) { m_Value = value; }

  // "id", "value".
  void WriteMembers(ScriptWriter& writer) const override;
  // An id outside the running game's provinces is reported malformed and leaves 0.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  int32_t m_Province = 0;
  int32_t m_Value = 0;
};

// A building wish: a building's key, a province and a value.
class CStringIntInt : public CPersistent
{
public:
  CStringIntInt() = default;
  CStringIntInt(int32_t province, const CString& key, int32_t value) : m_Province(province), m_Key(key), m_Value(value)
  {
  }

  int32_t GetProvinceId() const { return m_Province; }
  const CString& GetKey() const { return m_Key; }
  int32_t GetValue() const { return m_Value; }
  void SetValue(int32_t value) { m_Value = value; }

  // "key", "id", "value".
  void WriteMembers(ScriptWriter& writer) const override;
  // As CProvinceValue for "id".
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  int32_t m_Province = 0;
  CString m_Key;
  int32_t m_Value = 0;
};

// A war being prepared: the target, the scripts' score, whether the war is to be limited and the decision
// that will start it (none when the declaration does).
class CCountryWarTargetValue : public CPersistent
{
public:
  CCountryWarTargetValue() = default;
  CCountryWarTargetValue(const CCountryTag& tag, float value, bool limited, const CDecision* decision)
      : m_Tag(tag), m_Value(value), m_Limited(limited), m_Decision(decision)
  {
  }

  const CCountryTag& GetCountryTag() const { return m_Tag; }
  float GetValue() const { return m_Value; }
  void SetValue(float value) { m_Value = value; }
  bool IsLimited() const { return m_Limited; }
  const CDecision* GetDecision() const { return m_Decision; }
  // The decision table read anew: the decision of the same key.
  void SetDecision(const CDecision* decision) { m_Decision = decision; }

  // "id", "value", "decision" (its key, when there is one), "limited" (when true).
  void WriteMembers(ScriptWriter& writer) const override;
  // Unknown letters or an unknown decision key are reported malformed; IsReadable tells the reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // False after a read that met an unknown decision key.
  bool IsReadable() const { return m_Tag.IsValid() && !m_UnknownDecision; }

private:
  CCountryTag m_Tag;
  float m_Value = 0.0f;
  bool m_Limited = false;
  const CDecision* m_Decision = nullptr;
  bool m_UnknownDecision = false;
};

// One of the strategy's country lists: largest value first, equal values in order of arrival, each country
// at most once, found by its index in constant time. The list owns its entries.
class CCountryValueList
{
public:
  using Entries = std::vector<std::unique_ptr<CCountryValue>>;

  const Entries& GetEntries() const { return m_Entries; }
  int32_t GetSize() const { return static_cast<int32_t>(m_Entries.size()); }
  bool IsEmpty() const { return m_Entries.empty(); }
  CCountryValue* Find(const CCountryTag& tag) const;
  // 0 when the country is not listed.
  int32_t GetValue(const CCountryTag& tag) const;
  // In sorted position; the caller has made sure the country is not listed.
  void Insert(std::unique_ptr<CCountryValue> entry);
  // A listed entry's new value, where it stands: the caller keeps the order.
  void SetValue(CCountryValue& entry, int32_t value);
  std::unique_ptr<CCountryValue> Take(CCountryValue* entry);
  // Drops the lowest entries while more than cap are listed.
  void Cap(int32_t cap);
  void Clear();

private:
  // Indexes the dense table covers; a tag beyond them is searched for in the entries.
  static constexpr int32_t DENSE_INDEXES = 1 << 16;
  void Index(int32_t index, CCountryValue* entry);

  Entries m_Entries;
  // The entry of each country by its tag's index, null where none is listed: the passes and the scripts ask a
  // list about one country after another, and a table of buckets and nodes sent each question to several places
  // in memory.
  std::vector<CCountryValue*> m_ByIndex;
  // Each listed country's value beside it, 0 for none: GetValue, asked for every province's controller, reads one
  // dense line instead of the entry the slot points to.
  std::vector<int32_t> m_Values;
};

class CAIStrategy : public CPersistent
{
public:
  // Tag "---" until SetTag; the recalculation date is the defines' start date.
  CAIStrategy();
  explicit CAIStrategy(const CCountryTag& tag);
  CAIStrategy(const CAIStrategy&) = delete;
  CAIStrategy& operator=(const CAIStrategy&) = delete;
  // Deletes every entry, war target and theatre.
  ~CAIStrategy() override;

  const CCountryTag& GetCountryTag() const { return m_Tag; }
  void SetTag(const CCountryTag& tag) { m_Tag = tag; }
  // The country of the tag; null outside the country table.
  CCountry* GetCountry() const;

  // When the valuations were last recomputed.
  const CTorDate& GetLastRecalculation() const { return m_LastRecalculation; }
  void SetLastRecalculation(const CTorDate& date) { m_LastRecalculation = date; }
  bool IsInitialized() const { return m_Initialized; }
  void SetInitialized(bool initialized) { m_Initialized = initialized; }
  // A static strategy keeps its personality and gets no computed valuations.
  bool IsStatic() const { return m_Static; }
  void SetStatic(bool isStatic) { m_Static = isStatic; }
  bool IsConsolidate() const { return m_Consolidate; }
  void SetConsolidate(bool consolidate) { m_Consolidate = consolidate; }
  int32_t GetPersonality() const { return m_Personality; }
  void SetPersonality(int32_t personality) { m_Personality = personality; }
  bool IsMilitarist() const { return m_Personality == AI_MILITARIST; }
  bool IsIndustrialist() const { return m_Personality == AI_INDUSTRIALIST; }
  bool IsDiplomat() const { return m_Personality == AI_DIPLOMAT; }
  bool IsBalanced() const { return m_Personality == AI_BALANCED; }
  // The localised name of the personality; balanced for any value but 1 to 3.
  CString GetPersonalityText() const;

  // The theatres are rebuilt at the country's next hour while this is set; the country's own rebuild flag.
  bool IsTheatresDirty() const { return m_TheatresDirty; }
  void SetTheatresDirty(bool dirty) { m_TheatresDirty = dirty; }

  int32_t GetMaxSubUnits() const { return m_MaxSubUnits; }
  void SetMaxSubUnits(int32_t count) { m_MaxSubUnits = count; }
  CFixedPoint GetLandPercentage() const { return m_LandPercentage; }
  CFixedPoint GetAirPercentage() const { return m_AirPercentage; }
  CFixedPoint GetNavalPercentage() const { return m_NavalPercentage; }
  CFixedPoint GetArmourBias() const { return m_ArmourBias; }
  void SetForceMix(CFixedPoint land, CFixedPoint air, CFixedPoint naval, CFixedPoint armour);

  // The goals. Each adds a signed delta; a value that falls below 1 leaves its list, and each list keeps
  // at most its cap of the highest values. The own country, a conquest of an own province and a defence of
  // another's province are ignored.
  void AddConquerProvince(int32_t province, int32_t delta);
  void AddDefendProvince(int32_t province, int32_t delta);
  void AddThreat(const CCountryTag& tag, int32_t delta);
  void AddAntagonize(const CCountryTag& tag, int32_t delta);
  void AddRival(const CCountryTag& tag, int32_t delta);
  void AddBefriend(const CCountryTag& tag, int32_t delta);
  void AddProtect(const CCountryTag& tag, int32_t delta);
  void AddVassal(const CCountryTag& tag, int32_t delta);
  void AddMilitaryAccess(const CCountryTag& tag, int32_t delta);
  void AddBuilding(const CString& building, int32_t province, int32_t delta);
  // Wanted sub-units by type; a type outside the sub-unit database changes nothing and wants 0. Neither
  // saved nor read by anything but the AI.
  void AddSubUnit(const CSubUnitDefinition* type, int32_t count);
  int32_t GetWantedSubUnits(const CSubUnitDefinition* type) const;
  // Adds every goal of the other strategy, each through its Add operation (the threats without a cap).
  void MergeStrategy(const CAIStrategy& other);
  // Empties every goal list and zeroes the wanted sub-units, the cap and the force mix; with all, also the
  // war targets and the theatres, and the theatres are to be rebuilt.
  void Clear(bool all);
  // Back to the strategy as constructed, keeping the tag.
  void Reset();

  int32_t GetThreat(const CCountryTag& tag) const { return m_Threat.GetValue(tag); }
  int32_t GetAntagonism(const CCountryTag& tag) const { return m_Antagonize.GetValue(tag); }
  int32_t GetFriendliness(const CCountryTag& tag) const { return m_Befriend.GetValue(tag); }
  int32_t GetProtectionism(const CCountryTag& tag) const { return m_Protect.GetValue(tag); }
  int32_t GetAccessScore(const CCountryTag& tag) const { return m_MilitaryAccess.GetValue(tag); }
  int32_t GetConquerValue(int32_t province) const;
  int32_t GetDefendValue(int32_t province) const;

  const CCountryValueList& GetThreats() const { return m_Threat; }
  const CCountryValueList& GetAntagonizeList() const { return m_Antagonize; }
  const CCountryValueList& GetBefriendList() const { return m_Befriend; }
  const CCountryValueList& GetProtectList() const { return m_Protect; }
  const CCountryValueList& GetRivals() const { return m_Rival; }
  const CCountryValueList& GetVassalList() const { return m_Vassal; }
  const CCountryValueList& GetMilitaryAccessList() const { return m_MilitaryAccess; }
  const std::vector<std::unique_ptr<CProvinceValue>>& GetConquerProvinces() const { return m_Conquer; }
  const std::vector<std::unique_ptr<CProvinceValue>>& GetDefendProvinces() const { return m_Defend; }
  const std::vector<std::unique_ptr<CStringIntInt>>& GetBuildingWishes() const { return m_Buildings; }
  // In order of preparation; owned.
  const std::vector<std::unique_ptr<CCountryWarTargetValue>>& GetWarTargets() const { return m_WarTargets; }
  void AddWarTarget(std::unique_ptr<CCountryWarTargetValue> target) { m_WarTargets.push_back(std::move(target)); }

  // The theatres, owned: Clear(true) and the destructor delete them. Walks of the list lock it, so that a
  // removal during the walk only flags the entry.
  CList<CTheatre*>& GetTheatres() { return m_Theatres; }
  const CList<CTheatre*>& GetTheatres() const { return m_Theatres; }

  // Called by the country's monthly update; nothing to do.
  void MonthlyUpdate() {}

  // The recalculation as far as it is built: nothing for the rebels, a null tag or a country without
  // provinces or capital area; otherwise the date becomes today's and the strategy counts as initialized.
  // Every call is counted (neither saved nor checksummed).
  void Recalculate();
  int32_t GetRecalculationCount() const { return m_RecalculationCount; }
  // --- Theatres (ai/aitheatres.cpp) ---
  // The theatres afresh from the country's owner areas: one for each border with a potential enemy that is
  // large enough, the rest of each area shared out among them, small theatres merged, and the result matched
  // with the old theatres so that one keeping half of its provinces keeps its id and headquarters. In a
  // running game a country with theatres is only updated, unless force is set for a computer country. Every
  // call is counted (neither saved nor checksummed).
  void RebuildTheatres(bool force);
  // The share of Y's provinces that X holds, three decimals truncated; 0 when either has none.
  static CFixedPoint GetTheatreOverlap(const CTheatre* x, const CTheatre* y);
  // The theatres kept in step with the territory: with reassign, controlled provinces without a theatre of
  // the country get one and provinces no longer controlled leave; then each theatre's areas and fronts afresh.
  void UpdateTheatres(bool reassign);
  // Hands the province to a theatre: a one-province area to the theatre of the own army standing in it, else
  // the theatre most of its controlled neighbours belong to (the first in list order on a tie), else the
  // theatre of the nearest province.
  void AssignProvinceToTheatre(CProvince* province);
  // Every theatre's headquarters found or, where none stands, a new one made at once; the priorities worked
  // out (all of them with full, else those below 0.001) and normalised over the theatres' last weights.
  // With full, orphaned headquarters become a player's theatres or are left to the AI. Every call is counted.
  void UpdateTheatrePriorities(bool full);
  // The AIs of the war allies refresh the fronts they share with the country.
  void NotifyAlliesOfFronts() const;
  // The first theatre whose headquarters is the top of the unit's tree; null when none.
  CTheatre* FindTheatreOfUnit(CUnit* unit) const;
  // The divisions wanted for the area, 1 to 10, by the hostile sub-units in it and next to it; 0 for none.
  int32_t CalcAreaDivisions(const COwnerArea* area) const;
  int32_t GetTheatreRebuildCount() const { return m_TheatreRebuilds; }
  int32_t GetPriorityUpdateCount() const { return m_PriorityUpdates; }
  int32_t GetFullPriorityUpdateCount() const { return m_FullPriorityUpdates; }

  // The wars being prepared. Nothing is prepared against no country, a country without provinces, an own
  // subject or a member of the own faction; a new target makes a neighbour's theatres dirty, a repeated one
  // only takes the new value.
  void PrepareWarDecision(const CCountryTag& target, float value, const CDecision* decision, bool limited);
  void PrepareWar(const CCountryTag& target, float value) { PrepareWarDecision(target, value, nullptr, false); }
  void PrepareLimitedWar(const CCountryTag& target, float value) { PrepareWarDecision(target, value, nullptr, true); }
  // Drops the target's preparation; a neighbour's theatres are made dirty.
  void CancelPrepareWar(const CCountryTag& target);
  CCountryWarTargetValue* GetWarTarget(const CCountryTag& target) const;
  // -1 without a target.
  float GetWarScoreWith(const CCountryTag& target) const;
  // A target that is not an own subject and, while the country is in a faction, not in that faction.
  bool IsPreparingWar() const;
  // Not while the war is on, against the rebels or as the rebels, nor against a country without provinces
  // or in exile.
  bool IsPreparingWarWith(const CCountryTag& target) const;
  // The scripts' forms of the four above. The scripts run on one machine and the strategy is every machine's, so
  // these post the change for the strategy's country as a command that runs on all of them.
  void PostPrepareWarDecision(const CCountryTag& target, float value, const CDecision* decision, bool limited) const;
  void PostPrepareWar(const CCountryTag& target, float value) const
  {
    PostPrepareWarDecision(target, value, nullptr, false);
  }
  void PostPrepareLimitedWar(const CCountryTag& target, float value) const
  {
    PostPrepareWarDecision(target, value, nullptr, true);
  }
  void PostCancelPrepareWar(const CCountryTag& target) const;

  // Hostile now: at war with it, rebels on either side, its faction fighting the country, or a war prepared
  // against it; never a friend.
  bool IsHostile(const CCountryTag& other) const;
  // May become an enemy, which makes a border with it a front: a subject counts as its top overlord; beyond the
  // hostile and the prepared, a member of another faction, or of the great powers' historical enemies, or far
  // off in alignment from a country outside every faction.
  bool IsPotentialEnemy(const CCountryTag& other) const;
  // The own land units ready along the borders facing the target are at least as strong as the target's land
  // units next to them, and at most three in ten of the border provinces in contact with it stand unguarded.
  // True without a common border.
  bool IsStrongerAtBorderWith(const CCountryTag& target) const;
  // Enough missile submarines patrol against the target and enough bombers carry bombs: percent of the
  // sea-launched missiles and, when withBombs is above 0, the same percent of the bombs. The second argument is
  // not read.
  bool AreWeReadyForNuclearWarWith(const CCountryTag& target, int32_t unused, int32_t percent, int32_t withBombs) const;

  // The lists in the order they are read by ReadMember; "personality" only when set, "theatres_dirty" only
  // when clear, "date" only when off the defines' start date, the theatres only while the country controls
  // a province.
  void WriteMembers(ScriptWriter& writer) const override;
  // Entries naming no country, no province of the running game or no decision are reported and left out.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  using ProvinceList = std::vector<std::unique_ptr<CProvinceValue>>;
  using BuildingList = std::vector<std::unique_ptr<CStringIntInt>>;

  void MergeProvinceValue(ProvinceList& list, int32_t province, int32_t delta);
  void MergeCountryValue(CCountryValueList& list, const CCountryTag& tag, int32_t delta);
  void MergeBuildingValue(const CString& key, int32_t province, int32_t delta);
  void DeleteTheatres();
  bool ControlsProvinces() const;
  // UpdateTheatrePriorities without the count, for the rebuild and the update.
  void RefreshTheatrePriorities(bool full);
  // The rebuild's partition of one owner area, appended to the new theatres.
  void PartitionArea(COwnerArea& area, std::vector<CTheatre*>& theatres);
  void MergeTheatres(std::vector<CTheatre*>& theatres, int32_t cap) const;
  // The theatre's headquarters found among the country's units, or a new one made; null while none stands.
  CUnit* FindOrCreateHeadquarters(CTheatre& theatre);
  CFixedPoint WeighTheatre(const CTheatre& theatre, const CUnit* headquarters) const;
  // IsPotentialEnemy from the rules of the first step on, for the country at the top of the other's overlords.
  bool IsPotentialEnemyFromTop(const CCountryTag& other) const;

  CCountryTag m_Tag;
  CTorDate m_LastRecalculation;
  bool m_Initialized = false;
  bool m_Static = false;
  bool m_Consolidate = false;
  int32_t m_Personality = AI_UNDEFINED;
  ProvinceList m_Conquer;
  ProvinceList m_Defend;
  CCountryValueList m_Threat;
  CCountryValueList m_Antagonize;
  CCountryValueList m_Befriend;
  CCountryValueList m_Protect;
  CCountryValueList m_Vassal;
  CCountryValueList m_MilitaryAccess;
  CList<CTheatre*> m_Theatres;
  bool m_TheatresDirty = true;
  int32_t m_MaxSubUnits = 0;
  CFixedPoint m_LandPercentage;
  CFixedPoint m_AirPercentage;
  CFixedPoint m_NavalPercentage;
  CFixedPoint m_ArmourBias;
  BuildingList m_Buildings;
  CCountryValueList m_Rival;
  std::vector<int32_t> m_WantedSubUnits;
  std::vector<std::unique_ptr<CCountryWarTargetValue>> m_WarTargets;

  int32_t m_RecalculationCount = 0;
  int32_t m_TheatreRebuilds = 0;
  int32_t m_PriorityUpdates = 0;
  int32_t m_FullPriorityUpdates = 0;
};
