// CCountry: the state of one country: its identity, politics, goods flows, per-country lists (relations,
// spies, neighbour flags), provinces, units, division templates and AI, with its block of the save game. CCountryDataBase: the country table, read from "countries.txt" and "country_colors.txt", with the
// countries by index and the look-up of tags by their letters.
#pragma once

#include "ai/aistrategy.h"
#include "combat/lossrecord.h"
#include "config/flags.h"
#include "config/variables.h"
#include "core/array.h"
#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/luaclass.h"
#include "core/point.h"
#include "core/prefetch.h"
#include "core/string.h"
#include "country/activeleaders.h"
#include "country/countrydate.h"
#include "country/divisiontemplate.h"
#include "country/provinceidlist.h"
#include "country/relationindex.h"
#include "country/unitnames.h"
#include "country/usedunitnames.h"
#include "diplomacy/diplomacystatus.h"
#include "economy/convoy.h"
#include "economy/countrygdp.h"
#include "economy/distributionsetting.h"
#include "economy/goodspool.h"
#include "espionage/spycard.h"
#include "espionage/spypresence.h"
#include "espionage/strategicwarfare.h"
#include "events/activemission.h"
#include "events/eventcandidates.h"
#include "gfx/color.h"
#include "history/countryhistory.h"
#include "messages/messagehandler.h"
#include "modifier/modifier.h"
#include "modifier/staticmodifier.h"
#include "modifier/timedmodifier.h"
#include "nuclear/nuclearforces.h"
#include "politics/alignment.h"
#include "politics/ideologydata.h"
#include "politics/governmentdatabase.h"
#include "politics/governmentposition.h"
#include "politics/minister.h"
#include "politics/politicschoice.h"
#include "script/id.h"
#include "script/persistent.h"
#include "technology/technologystatus.h"
#include "unit/unitroster.h"
#include "unit/model.h"
#include "types/countrytag.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <span>
#include <vector>

class CAlign;
class CBuilding;
class CCasusBelli;
class CCombat;
class CCommand;
class CConstruction;
class CController;
class CEconomyBuilding;
class CEconomyBuildingTemplate;
class CInfrastructureQueues;
class CDeployment;
class CDiplomaticAction;
class CDiplomaticOrganisation;
class CFaction;
class CGraphicalCultureType;
class CIdeology;
class CInfluence;
class COccupationPolicy;
class CRule;
class CTorAI;
class CSubUnitDefinition;
class CSubUnit;
class CTechnology;
class CTradeRoute;
class CTriggeredModifier;
class CWar;
class CGameState;
class CInGameIdler;
class CLeader;
class COwnerArea;
class COwnerAreaSet;
class CPlayer;
class CProvince;
class CTechnology;
class CUnit;
class ScriptReader;

// A list of tags, such as a country's neighbours.
class CCountryList : public CList<CCountryTag>
{
public:
  // Whether the country of the tag is an enemy of any tag of the list, walked from its head.
  bool IsEnemy(const CCountryTag& tag) const;
};

// The country's goods pools, in their order; POOL_STOCKPILE is the "pool" of the save.
enum ECountryPool : int32_t
{
  POOL_INCOME,
  POOL_HOME,
  POOL_CONVOYED_IN,
  POOL_CONVOYED_OUT,
  POOL_TRADED_AWAY,
  POOL_TRADED_AWAY_SANS_ALLIED,
  POOL_BOUGHT,
  POOL_REPAID_AWAY,
  POOL_DEBT_INCREASE,
  POOL_TRADED_FOR,
  POOL_TRADED_FOR_SANS_ALLIED,
  POOL_CONVERTED_IN,
  POOL_CONVERTED_OUT,
  POOL_FROM_PUPPETS,
  POOL_SENT_TO_MASTER,
  POOL_RESERVED_FLOW,
  POOL_USAGE,
  POOL_TO,
  POOL_BACK,
  POOL_STOCKPILE,
  POOL_CAPPED_FLOW,
  POOL_NEEDS,
  POOL_FROM_EXILES,
  POOL_CONVOY_LEASING,
  POOL_NATIONAL_STOCKPILE,
  // The money the factories spent today on the pool goods they made, by goods and in money; not saved, cleared
  // at the start of each day's production.
  POOL_PRODUCTION_EXPENSE,
  POOL_COUNT,
};

// A day's balance widens the window; every fifth day the average is taken and the window restarts.
struct SBalanceWindow
{
  CFixedPoint minimum = CFixedPoint::FromRaw(10000000);
  CFixedPoint maximum = CFixedPoint::FromRaw(-10000000);
  CFixedPoint average;
  bool operator==(const SBalanceWindow&) const = default;
};

class CCountry : public CPersistent
{
public:
  static constexpr int32_t COLOR_COUNT = 3;
  // The working set of division templates is padded to this many.
  static constexpr int32_t MIN_SAVED_TEMPLATES = 12;

  // The country carries its own tag; its definition file is read afterwards through ReadFile.
  explicit CCountry(const CCountryTag& tag);
  CCountry(const CCountry&) = delete;
  CCountry& operator=(const CCountry&) = delete;
  ~CCountry() override;

  const CCountryTag& GetCountryTag() const { return m_Tag; }
  bool IsRebels() const { return IsRebelTag(m_Tag); }

  // The country's block of the save game, in its fixed order; members at their reset value are left out
  // where the format allows.
  void WriteMembers(ScriptWriter& writer) const override;
  // One member of a save's country block or of a definition or history file. An unknown key is reported
  // with file and line, and its value skipped whole.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Reads the block, then AfterRead also when the block had errors.
  void ReadFile(ScriptReader& reader) override;
  // A country still without a graphical culture takes "Generic"; the research state completes itself; under
  // a real ruling ideology the popularity and the organisation are normalised.
  void AfterRead() override;

  // Keys of the owner and supplier areas the country takes part in. Add answers the entry holding the key
  // (an existing one first); Remove whether it was there.
  int32_t* AddOwnerAreaKey(int32_t key) { return AddAreaKey(m_OwnerAreaKeys, key); }
  bool RemoveOwnerAreaKey(int32_t key) { return m_OwnerAreaKeys.Remove(key); }
  int32_t* AddSupplierAreaKey(int32_t key) { return AddAreaKey(m_SupplierAreaKeys, key); }
  bool RemoveSupplierAreaKey(int32_t key) { return m_SupplierAreaKeys.Remove(key); }
  const CList<int32_t>& GetOwnerAreaKeys() const { return m_OwnerAreaKeys; }
  const CList<int32_t>& GetSupplierAreaKeys() const { return m_SupplierAreaKeys; }

  // Division templates: those of the definition (kept over resets) and the working set (at least twelve).
  const std::vector<std::unique_ptr<CDivisionTemplate>>& GetDefaultTemplates() const { return m_DefaultTemplates; }
  const std::vector<std::unique_ptr<CDivisionTemplate>>& GetSavedTemplates() const { return m_SavedTemplates; }
  // Reads a block of entries (name = { sub-unit keys }) appended to the target. An entry without "=" and
  // a block is reported and skipped.
  void ReadTemplateSet(std::vector<std::unique_ptr<CDivisionTemplate>>& target, ScriptReader& reader);
  // The working set becomes copies of the defaults, padded with empty "PW_TEMPLATE_<n>" to twelve.
  void RebuildSavedTemplates();

  // --- Research and shared technologies ---
  // The chosen speed (0 .. 4) of each technology under research, by technology index, walked in index order.
  const std::map<int32_t, int32_t>& GetResearch() const { return m_Research; }
  void SetResearch(int32_t technology, int32_t speed) { m_Research[technology] = speed; }
  // The start-research command's work: the technology joins the research at the speed (0 .. 4), then the
  // research state starts it and pays its initial cost; it stays in the research when the cost cannot be paid.
  void StartResearch(const CTechnology& technology, int32_t speed);
  // Priority by technology index, in the order the goals were set; a goal set again keeps its place.
  const std::vector<std::pair<int32_t, int32_t>>& GetTechGoals() const { return m_TechGoals; }
  void SetTechGoal(int32_t technology, int32_t priority);
  // The country that shares each technology category with this one; the null tag for none.
  const std::vector<CCountryTag>& GetTechnologySharers() const { return m_TechnologySharers; }
  struct STechnologyShare
  {
    CCountryTag receiver;
    int32_t category = 0;
  };
  const std::vector<STechnologyShare>& GetTechnologiesSharedOut() const { return m_TechnologiesSharedOut; }
  // This country shares the category with the receiver, whose previous sharer of it withdraws its shares.
  void ShareTechnology(int32_t category, CCountry& receiver);
  // Takes back this country's shares to the receiver, as long as the receiver still has them from it.
  void WithdrawSharedTechnologies(CCountry& receiver);

  // --- Members of the save ---
  CGoodsPool& GetPool(ECountryPool pool) { return m_Pools[static_cast<size_t>(pool)]; }
  const CGoodsPool& GetPool(ECountryPool pool) const { return m_Pools[static_cast<size_t>(pool)]; }
  CFlags& GetFlags() { return m_Flags; }
  CVariables& GetVariables() { return m_Variables; }
  int32_t GetDefcon() const { return m_Defcon; }
  // Stores 5 - level for a level of 0 to 5; any other level changes nothing.
  void SetDefconLevel(int32_t level);
  int32_t GetActingCapitalId() const { return m_ActingCapital; }
  void SetActingCapitalId(int32_t id) { m_ActingCapital = id; }
  bool IsGovernmentInExile() const { return m_GovernmentInExile; }
  // Land, air and naval battles fought, 0 to 2.
  int32_t GetBattlesFought(int32_t kind) const { return m_BattlesFought[static_cast<size_t>(kind)]; }
  void SetBattlesFought(int32_t kind, int32_t count) { m_BattlesFought[static_cast<size_t>(kind)] = count; }
  const CTorDate& GetLastElection() const { return m_LastElection; }
  void SetLastElection(const CTorDate& date) { m_LastElection = date; }
  const CTorDate& GetLastRebelAcceptance() const { return m_LastRebelAcceptance; }
  void SetLastRebelAcceptance(const CTorDate& date) { m_LastRebelAcceptance = date; }
  void SetLastRebelAcceptanceNow();
  const CTorDate& GetLastMissionCancel() const { return m_LastMissionCancel; }
  void SetLastMissionCancel(const CTorDate& date) { m_LastMissionCancel = date; }
  bool HasNoElection() const { return m_NoElection; }
  void SetNoElection(bool none) { m_NoElection = none; }
  CFixedPoint GetWarExhaustion() const { return m_WarExhaustion; }
  void SetWarExhaustion(CFixedPoint value) { m_WarExhaustion = value; }
  // Never below 0.
  void AddWarExhaustion(CFixedPoint change);
  CFixedPoint GetDiploInfluence() const { return m_DiploInfluence; }
  void SetDiploInfluence(CFixedPoint value) { m_DiploInfluence = value; }
  int32_t GetSpiesCaught() const { return m_SpiesCaught; }
  void SetSpiesCaught(int32_t count) { m_SpiesCaught = count; }
  CFixedPoint GetNeutrality() const { return m_Neutrality; }
  void SetNeutrality(CFixedPoint value) { m_Neutrality = value; }
  CFixedPoint GetOfficers() const { return m_Officers; }
  void SetOfficers(CFixedPoint value) { m_Officers = value; }
  CFixedPoint GetOfficerRatio() const { return m_OfficerRatio; }
  void SetOfficerRatio(CFixedPoint ratio) { m_OfficerRatio = ratio; }
  CFixedPoint GetManpower() const { return m_Manpower; }
  void SetManpower(CFixedPoint value) { m_Manpower = value; }
  CFixedPoint GetExtraManpower() const { return m_ExtraManpower; }
  CFixedPoint GetNukes() const { return m_Nukes; }
  // At most 1.000 plus the global modifier "max_nuke_storage"; no lower bound.
  void SetNukes(CFixedPoint value);
  int32_t GetDefaultPopulationTemplate() const { return m_DefaultPopulationTemplate; }
  void SetDefaultPopulationTemplate(int32_t populationTemplate) { m_DefaultPopulationTemplate = populationTemplate; }
  // The tax rate the history gives; nothing reads it yet, so it is not saved.
  CFixedPoint GetDefaultTaxRate() const { return m_DefaultTaxRate; }
  void SetDefaultTaxRate(CFixedPoint rate) { m_DefaultTaxRate = rate; }
  CFixedPoint GetUpkeep() const { return m_Upkeep; }
  void SetUpkeep(CFixedPoint value) { m_Upkeep = value; }
  CFixedPoint GetDissent() const { return m_Dissent; }
  // Kept within 0 and 100.000.
  void SetDissent(CFixedPoint value) { m_Dissent = std::clamp(value, CFixedPoint(), CFixedPoint(100)); }
  CFixedPoint GetNationalUnity() const { return m_NationalUnity; }
  // Kept within 1.000 and 100.000.
  void SetNationalUnity(CFixedPoint value) { m_NationalUnity = std::clamp(value, CFixedPoint(1), CFixedPoint(100)); }
  // The threat the country's history gives it; not saved.
  CFixedPoint GetThreatValue() const { return m_ThreatValue; }
  void SetThreatValue(CFixedPoint value) { m_ThreatValue = value; }
  // The names of the decisions the country's history has it take, in order, repeats kept; read by a new
  // game's set-up only, so not saved.
  const std::vector<CString>& GetTakenDecisions() const { return m_DecisionTexts; }
  void AddTakenDecision(const CString& name) { m_DecisionTexts.push_back(name); }
  // Removes every entry of the name: a decision taken twice is no longer taken.
  void RemoveTakenDecision(const CString& name);
  bool IsMobilized() const { return m_Mobilize; }
  void SetMobilized(bool mobilize) { m_Mobilize = mobilize; }
  int32_t GetEscorts() const { return m_Escorts; }
  void SetEscorts(int32_t count) { m_Escorts = count; }
  int32_t GetConvoys() const { return m_Convoys; }
  void SetConvoys(int32_t count) { m_Convoys = count; }
  const CString& GetSpyNameFile() const { return m_SpyNameFile; }
  void SetSpyNameFile(const CString& name) { m_SpyNameFile = name; }
  const CString& GetLastMission() const { return m_LastMission; }
  void SetLastMission(const CString& key) { m_LastMission = key; }
  // The automation switches: maintain, supply and resource convoys, assign leaders (0 to 3).
  bool GetAutomation(int32_t switchIndex) const { return m_Automation[static_cast<size_t>(switchIndex)]; }
  void SetAutomation(int32_t switchIndex, bool on) { m_Automation[static_cast<size_t>(switchIndex)] = on; }
  bool IsUpkeepSkippedNextDay() const { return m_SkipNextUpkeep; }
  void SetSkipNextUpkeep(bool skip) { m_SkipNextUpkeep = skip; }
  bool AreSlidersInitialised() const { return m_SlidersInitialised; }
  void SetSlidersInitialised(bool initialised) { m_SlidersInitialised = initialised; }
  int32_t GetCarriedDayCosts() const { return m_CarriedDayCosts; }
  void SetCarriedDayCosts(int32_t costs) { m_CarriedDayCosts = costs; }
  const CTorDate& GetNextAlignmentDrift() const { return m_NextAlignmentDrift; }
  void SetNextAlignmentDrift(const CTorDate& date) { m_NextAlignmentDrift = date; }
  SBalanceWindow& GetSupplyBalanceWindow() { return m_SupplyBalance; }
  SBalanceWindow& GetMoneyBalanceWindow() { return m_MoneyBalance; }
  // The countries whose fog of war is lifted for this one, each until its date; owned.
  const std::vector<std::unique_ptr<CCountryDate>>& GetRemoveFow() const { return m_RemoveFow; }
  // The target is its entry's key: a second removal for one target moves the date of its entry, which keeps its place.
  void AddRemoveFow(const CCountryTag& other, const CTorDate& until)
  {
    for (const std::unique_ptr<CCountryDate>& entry : m_RemoveFow)
      if (entry->GetId() == other)
      {
        *entry = CCountryDate(other, until);
        return;
      }
    m_RemoveFow.push_back(std::make_unique<CCountryDate>(other, until));
  }
  // Losses by period: year x 100 + month index (0 to 11); a merged past year is keyed year x 100.
  std::map<int32_t, SLossRecord>& GetCountryLoss() { return m_CountryLoss; }
  const std::map<int32_t, SLossRecord>& GetCountryLoss() const { return m_CountryLoss; }
  // The battle's losses of this country (a record made in the battle when it has none) added to this month's
  // entry, made when missing; the men lost then leave the population.
  void RecordCombatLosses(CCombat& combat);
  // The manpower (in thousandths) leaves the people of owned provinces picked by the game's generator, at most
  // 0.250 a pick; a loss above the manpower counted at the start is cut to it (a debug line). What is left
  // once no owned province counts manpower any more is dropped, with a debug line.
  void KillRandomManpowerPops(CFixedPoint manpower);
  const CList<CCountryTag>& GetHistoricalFriends() const { return m_HistoricalFriends; }
  void AddHistoricalFriend(const CCountryTag& tag) { m_HistoricalFriends.Append(tag); }
  // The first entry of the tag alone: a friend added twice stays once.
  void RemoveHistoricalFriend(const CCountryTag& tag) { m_HistoricalFriends.Remove(tag); }
  // The look of the country's units; null until a definition file or AfterRead gives one.
  const CGraphicalCultureType* GetGraphicalCulture() const { return m_GraphicalCulture; }
  bool IsColorSet() const { return m_HasColor; }
  // Whether the definition file gave the country its colour.
  bool HasColor() const { return m_HasColor; }
  const CColor& GetColor() const { return m_Color; }
  // The three colours of "country_colors.txt", 0 to 2; others are ignored (white is read).
  const CColor& GetColor(int32_t index) const;
  void SetColor(int32_t index, const CColor& color);
  // The colour the map draws the country in (a tag change hands it over, so each tag keeps its own).
  void SetMainColor(const CColor& color) { m_Color = color; }

  // Back to a country that has received no history, save or play: relations, neighbour flags, per-country
  // values and spies as when the table was read (its own spies hunt at home), no capital, no pending
  // actions; its units deleted (through the game state while there is one), its deployments and production
  // queue deleted; every goods pool empty, the working templates rebuilt from the defaults. The AI's hard
  // strategy and the default templates are kept.
  void Reset();
  // The in-game screen controller while a game runs (not owned); null otherwise.
  CInGameIdler* GetInGameIdler() const { return m_Idler; }
  void SetInGameIdler(CInGameIdler* idler) { m_Idler = idler; }

  // Sizes the per-country lists to the table: one entry for every country, in index order. Called once
  // for every country after all of them exist.
  void InitPerCountryData();
  // Appends the entries of one more country (the next index) to the per-country lists.
  void AddPerCountryEntry(const CCountryTag& other);
  // The per-country lists, by country index.
  const std::vector<std::unique_ptr<CDiplomacyStatus>>& GetDiplomacyList() const { return m_Diplomacy; }
  // The war, alliance, access and fighting-together flags of those statuses, by country index.
  const CRelationFlags& GetRelationFlags() const { return m_RelationFlags; }
  const std::vector<uint8_t>& GetNeighbourFlags() const { return m_NeighbourFlags; }
  const std::vector<int32_t>& GetPerCountryValues() const { return m_PerCountryValues; }
  const std::vector<CSpyPresence>& GetSpyPresenceList() const { return m_SpyPresence; }

  // The relation toward the country of the tag. A tag outside the list reads the relation of no kind,
  // and what is written through it is dropped: the list has the table's size, set up by the table.
  const CDiplomacyStatus& GetRelation(const CCountryTag& other) const
  {
    const int32_t index = other.GetIndex();
    if (index >= 0 && static_cast<size_t>(index) < m_Diplomacy.size()) [[likely]]
      return *m_Diplomacy[static_cast<size_t>(index)];
    return GetNoRelation();
  }
  CDiplomacyStatus& GetRelation(const CCountryTag& other)
  {
    const int32_t index = other.GetIndex();
    if (index >= 0 && static_cast<size_t>(index) < m_Diplomacy.size()) [[likely]]
      return *m_Diplomacy[static_cast<size_t>(index)];
    return DropRelation();
  }
  // Asks for the first lines of the relation toward the country of the index, for walks over every country.
  void PrefetchRelation(int32_t index, int32_t lines = 1) const
  {
    if (index < 0 || static_cast<size_t>(index) >= m_Diplomacy.size())
      return;
    const char* status = reinterpret_cast<const char*>(m_Diplomacy[static_cast<size_t>(index)].get());
    for (int32_t line = 0; line < lines; ++line)
      PrefetchForRead(status + 64 * line);
  }
  bool IsAtWarWith(const CCountryTag& other) const { return m_RelationFlags.HasWar(other.GetIndex()); }
  // Never the own tag; else at war with it, or either tag is the rebels.
  bool IsEnemy(const CCountryTag& other) const
  {
    if (other.GetIndex() == m_Tag.GetIndex())
      return false;
    return m_RelationFlags.HasWar(other.GetIndex()) || IsRebelTag(other) || IsRebels();
  }
  // The spies toward the country of the tag; null outside the list.
  CSpyPresence* GetSpyPresence(const CCountryTag& target);
  // Who influences and who spies on whom, for the day's walks.
  CRelationIndex& GetRelationIndex() { return m_RelationIndex; }
  const CSpyPresence* GetSpyPresence(const CCountryTag& target) const;

  // Ids in the country's order; changes go through the records, which keep the same ids in an array too.
  const CList<int32_t>& GetOwnedProvinces() const { return m_OwnedProvinces.GetList(); }
  const CList<int32_t>& GetControlledProvinces() const { return m_ControlledProvinces.GetList(); }
  std::span<const int32_t> GetOwnedIds() const { return m_OwnedProvinces.GetIds(); }
  std::span<const int32_t> GetControlledIds() const { return m_ControlledProvinces.GetIds(); }
  CProvinceIdList& GetOwnedProvinceList() { return m_OwnedProvinces; }
  CProvinceIdList& GetControlledProvinceList() { return m_ControlledProvinces; }
  // The controlled provinces with a radar level above 0, each once; every change asks for a knowledge
  // update of the province.
  const CList<int32_t>& GetRadarProvinces() const { return m_RadarProvinces; }
  void AddRadarProvince(int32_t id);
  void RemoveRadarProvince(int32_t id);

  // The owner areas of the provinces the country controls; not owned. Every edit goes through the functions
  // below, which keep the array of the same areas in the same order beside the list.
  const CList<COwnerArea*>& GetOwnerAreas() const { return m_OwnerAreas; }
  // Side by side, for the day's walks: their list's nodes lie apart.
  const std::vector<COwnerArea*>& GetOwnerAreaArray() const { return m_OwnerAreaArray; }
  // Appends without a test for a duplicate.
  void AddOwnerArea(COwnerArea* area)
  {
    m_OwnerAreas.Append(area);
    m_OwnerAreaArray.push_back(area);
  }
  // Each removal below answers whether the list held the value.
  bool RemoveOwnerArea(COwnerArea* area)
  {
    if (!m_OwnerAreas.Remove(area))
      return false;
    m_OwnerAreaArray.erase(std::find(m_OwnerAreaArray.begin(), m_OwnerAreaArray.end(), area));
    return true;
  }
  void ForgetOwnerAreas()
  {
    m_OwnerAreas.RemoveAll();
    m_OwnerAreaArray.clear();
  }
  // The first entry of each area of the set goes, as one RemoveOwnerArea per area would take it.
  void RemoveOwnerAreas(const COwnerAreaSet& areas);
  // The capital province's id, 0 for none, and the owner area of the acting capital (null when it is in none).
  int32_t GetCapitalId() const { return m_CapitalId; }
  void SetCapitalId(int32_t id) { m_CapitalId = id; }
  COwnerArea* GetCapitalArea() const;

  // Whether the country's units may enter the province: not a strait its enemies close; by the wars with
  // its owner or controller (a limited defensive war only where it defends); the sea; land of a friend,
  // access counting; land of no one; for the rebels anything (country/reachability.cpp).
  bool CanEnterProvince(const CProvince& province) const;
  // The same with straits open.
  bool CanEnterProvinceIgnoringStraits(const CProvince& province) const;
  // The same for a province that is no land, from its owner and controller alone.
  bool CanEnterSeaHeldBy(const CCountryTag& owner, const CCountryTag& controller) const;

public:
  // --- Placing new units and rehoming shattered units (deployment.cpp) ---
  // Places the deployment's unit near the parent: in the parent's province when the deployment may go there,
  // else in the nearest allowed province of the owner's acting-capital area; with none allowed nothing
  // changes and the deployment stays pending. Placed, the deployment is deleted. A unit of one sub-unit and of
  // the parent's class hands its sub-unit to the parent and is deleted; any other unit is attached under the
  // parent. Nothing for a deployment that is not the country's, one without a unit, or without a parent. Every
  // machine runs it alike: a parent the country's AI prefers is the one its deploy command names.
  void TransferSubUnit(CDeployment* deployment, CUnit* parent);
  // Whether the sub-unit may go under the target: both exist, the target fights no battle, the type is
  // buildable and of the target's class (regiments to armies, ships to navies, wings to air units); a carrier
  // air group takes carrier wings alone, and on its carrier only while the carrier's size has room; a
  // sub-unit of a unit neither the first of a theatre or army, nor from a unit unlike a target that holds
  // sub-units in being a carrier air group, nor of a lent unit or one in battle, nor, with sameLocation,
  // elsewhere; an army below the brigades a division holds.
  bool CanTransferSubUnit(const CSubUnit* subUnit, const CUnit* target, bool sameLocation) const;
  // Two units or more of one kind from division on, together, none fighting, retreating, moving, lent or
  // delayed, all carrier air groups or none, carrier-based ones on one carrier; land ones within the brigade
  // limit.
  bool CanMergeUnits(const CList<CUnit*>& units) const;
  // Exactly two units, free as for CanMergeUnits, neither with an AI agent of its own or above it, alike as
  // carrier air groups and on the same carrier.
  bool CanMergeUnitPair(const CList<CUnit*>& units) const;
  // From 2 brigades to the most a division holds, each of a buildable type the technologies make available.
  bool CanBuildDivisionTemplate(const CDivisionTemplate& division) const;
  // The type as the country would build it now, its technologies at the country's levels, copied into out;
  // out is returned.
  CSubUnitDefinition& GetCurrentSubUnitStats(const CSubUnitDefinition& type, CSubUnitDefinition& out) const;
  // The land sub-units, the warships (ships but transports) and the transports of the unit list, each with the
  // entries of that kind in the unit constructions queued.
  int32_t CountRegimentsWithProduction() const;
  int32_t CountWarshipsWithProduction() const;
  int32_t CountTransportsWithProduction() const;
  // The air units, or the navies, of the unit list appended to the list in list order; the list is returned.
  CList<CUnit*>& GetAirUnits(CList<CUnit*>& out) const;
  CList<CUnit*>& GetNavalUnits(CList<CUnit*>& out) const;
  // The first ship marked as pride among the country's navies; null for none.
  CSubUnit* GetPrideShip() const;
  // Sends a unit that lost its place home with a tenth of its strength: to its theatre's province, a
  // theatre to the supplier of its province, else to the acting capital. Without a home other than where
  // it stands, it is queued for deletion at the end of the hour and its children go to its parent.
  void RehomeUnit(CUnit* unit);

  // --- Reach over the owner areas, capitals and supply sources (country/reachability.cpp, country/capital.cpp) ---
  // Whether the country's units get from one province to the other over the owner areas: never from or to a
  // province in no area, always inside one area, else by the area path search through areas whose first
  // province they may enter (with safe, none of a country at war with this one, nor the rebels').
  bool CanReachProvince(const CProvince& from, const CProvince& to, bool safe) const;
  // The capital and the acting capital: an id outside 1 .. provinces - 1 is stored as 0. With record, the
  // capital's move is dated today in the country's history.
  void SetCapital(int32_t id, bool recordHistory);
  void SetActingCapital(int32_t id);
  // The first capital of the history; the capital while the history names none.
  int32_t GetHistoricalCapital() const;
  // The seat of government follows the country's fortunes: back to the historical capital in peace, else kept
  // while controlled, else the leader's while the country controls nothing in another's faction, else the
  // best-scored province.
  void UpdateActingCapital();
  // Walks the neighbouring areas once each (visited grows) for the province from which the country's province
  // is supplied; 0 for none. The asker is the country the search is for, null at the outset (this country).
  int32_t FindSupplySource(const CProvince& province, std::vector<const COwnerArea*>& visited,
                           const CCountry* asker) const;
  // Refills the two lists of the controlled provinces by effective infrastructure, highest first, equal ones in
  // the order of the controlled list: the provinces the player gave priority, then the others.
  void SortProvincesByInfrastructure();
  const CList<int32_t>& GetPriorityProvincesByInfrastructure() const { return m_InfrastructureLists[0]; }
  const CList<int32_t>& GetProvincesByInfrastructure() const { return m_InfrastructureLists[1]; }
  CCountryHistory& GetHistory() { return m_History; }
  const CCountryHistory& GetHistory() const { return m_History; }

private:
  std::array<CList<int32_t>, 2> m_InfrastructureLists;
  CCountryHistory m_History{this};

public:
  // --- Control changes of provinces (country/provincelists.cpp) ---
  // The provinces whose special buildings count as the country's silos, each once.
  const CList<int32_t>& GetSiloProvinces() const { return m_SiloProvinces; }
  void AddSiloProvince(int32_t id);
  bool RemoveSiloProvince(int32_t id) { return m_SiloProvinces.Remove(id); }
  // Set when the owner areas of the country or next to it changed; the country's own steps use and clear it.
  bool IsAreaChanged() const { return m_AreaChanged; }
  void SetAreaChanged(bool changed) { m_AreaChanged = changed; }
  // The province leaves both infrastructure lists; the month's sort puts it back where it belongs.
  bool RemoveFromInfrastructureLists(int32_t id);
  // Appends the province to the second list unless it is there.
  void AppendToInfrastructureList(int32_t id);
  // Refreshes the country's knowledge of the world and its pacts; counts its calls for the callers' checks.
  void UpdateKnowledge();
  int32_t GetKnowledgeUpdateCount() const { return m_KnowledgeUpdates; }

private:
  CList<int32_t> m_SiloProvinces;
  bool m_AreaChanged = false;
  int32_t m_KnowledgeUpdates = 0;

public:
  // The tags of the countries bordering this one.
  CCountryList& GetNeighbours() { return m_Neighbours; }
  const CCountryList& GetNeighbours() const { return m_Neighbours; }

  // The country's units, attached ones among them; Reset deletes them (through the game state while there
  // is one), the destructor leaves them to the game state.
  const CList<CUnit*>& GetUnits() const { return m_Units; }
  // At the end of a block that read units: the unit list in the saved order (units it does not name, or all
  // without one, in id order), as the running game walked it; nesting in the save loses the order of attached
  // units. Blocks without units (definition files) leave the list as it is.
  void RestoreUnitOrder();
  // Deselected, appended once, handed the country's screen controller and made the country's.
  void AddUnit(CUnit* unit);
  // The country goes under the new tag (the tag swap's step, after the table swapped the two countries):
  // its units, constructions, convoys, theatres and provinces first, dated as their histories first record
  // the old tag, then its own tag (changetag.cpp).
  void ChangeTag(const CCountryTag& tag);
  bool RemoveUnit(CUnit* unit)
  {
    m_UnitRoster.Remove(unit);
    return m_Units.Remove(unit);
  }
  // The units of the list that the hour steps: those with hourly work.
  const CUnitRoster& GetUnitRoster() const { return m_UnitRoster; }
  // Asks for what a step of the country's hour reads first, while earlier countries' steps run; each stage
  // reads only lines an earlier one asked for (the stages are told where they are made).
  void AskAheadForHour(int32_t stage) const;
  // What the hourly officer count reads of the country's units changed: it counts them again.
  void NoteUnitsChanged() { m_UnitRoster.NoteMakeUpChanged(); }
  // The names the country's units and sub-units bear, each counted as often as it is borne; an empty name is
  // none. A removal frees the name, however often it was added.
  void AddUsedUnitName(const CString& name);
  void RemoveUsedUnitName(const CString& name);
  bool IsUnitNameUsed(const CString& name) const { return m_UsedUnitNames.Contains(name.GetStdString()); }
  int32_t GetUsedUnitNameCount() const { return m_UsedUnitNames.GetCount(); }

  // The country's prestige: the daily trading order ranks by it.
  CFixedPoint GetPrestige() const { return m_Prestige; }
  void SetPrestige(CFixedPoint prestige) { m_Prestige = prestige; }
  void AddPrestige(CFixedPoint change) { m_Prestige += change; }
  CFixedPoint GetPrestigeGain() const;
  // The stockpile ("pool"): the goods the country holds, its money among them.
  CGoodsPool& GetStockpile() { return GetPool(POOL_STOCKPILE); }
  const CGoodsPool& GetStockpile() const { return GetPool(POOL_STOCKPILE); }

public:
  // --- Relation drift, organisation votes, pacts, factions, influence and alignment (relationdrift.cpp, factions.cpp) ---
  // The month's drift of the relation toward the other, in thousandths: -250 when the other holds a core on a
  // province this country owns, else the sum of the reasons (neighbours at peace, shared organisations, a
  // guarantee, military access, a dependency); -100 more at war with it; no positive drift above 100.000.
  CFixedPoint CalcRelationDrift(const CCountryTag& other) const;
  // The drift explained line by line (the core penalty has no line), or "RELATION_CAPPED" alone.
  CString GetRelationChangeText(const CCountryTag& other) const;
  // The colour by the sign, the amount per year with two decimals, then the localised key and a line end.
  static CString GetRelationChangeLine(CFixedPoint amount, const CString& key);
  // Records the country's vote in the organisation's current voting: its own, or that of the member it
  // follows. A followed computer country that has not voted has its own vote recorded first; a followed human
  // one that has not voted makes the country wait, recording nothing.
  void VoteOrganisation(CDiplomaticOrganisation& organisation);
  // Never while the pact is young; then, period by period, only at a force balance of that period's
  // threshold or more; afterwards always. False without a pact.
  bool CanBreakNAPWith(const CCountryTag& other) const;
  // At war, and the enemies in index order, from the diplomacy entries; each enemy's last-war date becomes
  // today. While the game runs the AI strategy is recalculated and the theatres rebuilt, and, unless a save's
  // war is being read, the combat manager ends the battles no longer between enemies.
  void UpdateAtWar(bool reading = false);
  // Settles the country's military state after a change of war or military access: battles no longer between
  // enemies end, units that may not stay where they are move, convoys recompute their paths. A recording
  // stand-in until those checks land: the count of calls, neither saved nor checksummed.
  void ResolveAfterPeace() { ++m_ResolveAfterPeaceCount; }
  int32_t GetResolveAfterPeaceCount() const { return m_ResolveAfterPeaceCount; }
  // The subject flag and the overlord from the dependencies (the last overlord found wins); answers true.
  bool UpdateOverlord();
  // Every threat moves by the amount, never below 0.
  void ChangeThreatTowardsAll(CFixedPoint amount);
  // Threat spread over land and sea: each country once, at its first province reached, less with the path.
  void SpreadThreat(CFixedPoint amount, CFixedPoint factor, const CProvince* origin);
  // The diplomatic influence moves by the change, never below 0.
  void ChangeDiplomaticInfluence(CFixedPoint change);
  // The place among the major powers, from 1; 0 for none.
  int32_t GetMajorRank() const { return m_MajorRank; }
  void SetMajorRank(int32_t rank) { m_MajorRank = rank; }

  // Leaves a different old faction's member list, then joins the real faction (with its history entry and
  // its leader's unlimited wars as asked) and, while the game runs, refreshes what the alliance changes. The
  // null faction only empties the faction field; a missing faction, or the one already held, is logged and
  // changes nothing.
  void JoinFaction(CFaction* faction, bool recordHistory, bool joinWars);
  // Out of a real faction, with a history entry as asked; the modifiers are rebuilt and the rules reset.
  void LeaveFaction(bool recordHistory);
  // Ends this country's influence on the influenced one; the player is told when this country is in a faction.
  void EndInfluence(const CCountryTag& influenced);
  // Ends this country's alignment toward the other; the player is told when the other is in a faction.
  void EndAlignment(const CCountryTag& other);
  // The countries whose diplomacy entry toward this one holds an influence.
  int32_t CalculateNumberOfActiveInfluences() const;
  // Head of state and head of government from the country's ministers: the first of the ruling ideology, else
  // the most loyal of its ideology group. Without fillAll only empty positions; with onlyGovernmentPositions
  // only those the government has; a moral leader stays.
  void FillMinisterPositions(bool fillAll, bool onlyGovernmentPositions);

  // Stand-in until the country model lands: re-checks battles, units and convoys after an alliance change;
  // counts its calls for the callers' tests.
  void RefreshAfterAllianceChange() { ++m_AllianceRefreshCount; }
  int32_t GetAllianceRefreshCount() const { return m_AllianceRefreshCount; }
  // After a change of war, access, faction or overlord: the country's battles no longer between enemies end,
  // its units where it may no longer go are displaced, its theatres are rebuilt at its next hourly update and
  // its convoys search their routes again. Counts its calls for the callers' tests.
  void RefreshAfterRelationChange();
  int32_t GetRelationRefreshCount() const { return m_RelationRefreshCount; }
  // The rule set rebuilt: cleared, then the faction's rules added when in a valid faction; counts its calls.
  void UpdateRules();
  int32_t GetRulesUpdateCount() const { return m_RulesUpdateCount; }

private:
  int32_t m_MajorRank = 0;
  int32_t m_AllianceRefreshCount = 0;
  int32_t m_RelationRefreshCount = 0;
  int32_t m_RulesUpdateCount = 0;

public:
  // --- Relations, wars and pending diplomatic actions (country/relations.cpp, country/pendingactions.cpp) ---

  // The overlord, the subject flag, the faction, the allies, the vassals, the wars and the neighbour flags are
  // kept with the queries below ("Diplomacy and war").

  // Whether the other counts as a friend: itself, its overlord or subject, a fellow subject, a fellow faction
  // member, allied to it or fighting beside it, and with includeAccess also one it gives military access.
  // The null tag is the friend of every country without an overlord.
  bool IsFriend(const CCountryTag& other, bool includeAccess) const;
  // Itself, its overlord or subjects, and for a subject its fellow subjects; never the null tag or "REB".
  bool IsSameRealm(const CCountryTag& other) const;
  // The same realm, or fighting a war beside it (an alliance alone is not enough).
  bool IsAlliedOrCobelligerent(const CCountryTag& other) const;
  // Empties the list, then appends the game's countries of the same realm or fighting beside this one, in
  // index order, the country itself among them.
  CList<CCountryTag>& GetAlliesAndCobelligerents(CList<CCountryTag>& out) const;
  // Whether the other is in the list of allies.
  bool CalculateIsAllied(const CCountryTag& other) const;
  // Both sides take this side's value plus the delta, within -200 and +200.
  void AddRelationValue(const CCountryTag& other, CFixedPoint delta);
  // Registers a claim on the other, dated today, in both the relation and the game state's diplomacy;
  // nothing against itself or a tag outside the table.
  void AddCasusBelli(const CCountryTag& other);
  // A diplomat sent on the date is under way for seven days after it.
  void SetDiplomatEnroute(int32_t otherIndex, const CTorDate& date);
  CTorDate GetDiplomatEnrouteDate(int32_t otherIndex) const;
  // Until the current date passes the en-route date.
  bool HasDiplomatEnroute(const CCountryTag& other) const;
  // Whether a neighbour in a faction is at war (with limitedOnly, a limited war) with the faction's leader.
  bool IsNeighbourToFactionHostile(const CFaction* faction, bool limitedOnly) const;
  bool HasNeighborInFaction(const CFaction* faction) const;
  // The means over the whole diplomacy table, the null country and the country itself included.
  CFixedPoint GetAverageRelationValue() const;
  CFixedPoint GetAverageThreat() const;
  // Computes, stores and answers the diplomacy rating.
  CFixedPoint CalcDiplomacyRatingValue();
  // The highest neutrality at which this country may declare war on the other; never below 0.
  CFixedPoint GetMaxNeutralityForWarWith(int32_t otherIndex) const;
  // The technology this country shares with the country; null for none.
  CTechnology* GetSharedTechnology(const CCountry& country) const;
  bool HasNavalSuperiority() const;
  // At war with the other, which controls nothing and whose capital this country controls.
  bool CanAnnex(const CCountryTag& other) const;
  // This country ends the annexed one: its provinces (to this country, or to the third country occupying
  // them), units, constructions, mission, faction, relations, spy cards and market rows go; it stays in the table
  // as an empty shell. With handOver, the annexed country's war allies fighting this one occupy its provinces next
  // to their areas and may take its units (annexation.cpp).
  void Annex(const CCountryTag& annexed, bool handOver);
  // Set when the local player's country was annexed, until the player picks another; local, not saved.
  bool IsSelectCountryPending() const { return m_SelectCountryPending; }
  void SetSelectCountryPending(bool pending) { m_SelectCountryPending = pending; }
  // The provinces this country cedes in a peace with the enemy, in its owned list's order, each with its
  // receiver recorded on the province: an owned province someone else occupies goes to the enemy when the enemy
  // holds it, or to the first core holder on the enemy's side when that side holds it; the core holder must be
  // the enemy or on its side (this country's own cores count for nothing). Empty when they fight no war.
  std::vector<int32_t> GetPeaceCessions(const CCountryTag& enemy) const;
  // The other country's provinces this country occupies go back to its control, dated today.
  void ReturnOccupiedProvinces(const CCountryTag& other);
  // The localised name of the country's tag.
  CString GetName() const;
  // Whether the first fog-of-war entry naming the country lasts beyond today.
  bool IsFogOfWarRemovedFor(int32_t otherIndex) const;
  // The share of blockaded or lost ports among the owned ports with a naval base of level 1 or more in the
  // acting capital's area or on its continent; 0 without such ports. Stored and answered.
  CFixedPoint UpdateBlockadedPortShare();
  CFixedPoint GetBlockadedPortShare() const { return m_BlockadedPortShare; }

  // The diplomatic actions that wait for an answer, owned, in the order they came. They belong to this
  // machine: only a country with an AI object or the local player's keeps them.
  const CList<CDiplomaticAction*>& GetPendingActions() const { return m_PendingActions; }
  // Stamps the action's last command date with today, its arrival, and appends it; for any other country
  // the action is deleted.
  void AddPendingAction(std::unique_ptr<CDiplomaticAction> action);
  // Whether a "peace_action" of the country waits.
  bool HasPendingPeaceFrom(int32_t actorIndex) const;
  // Deletes every pending action.
  void ClearPendingActions();
  // The list becomes exactly the actions given, in their order, each once; the others are deleted, and
  // given actions that were not pending are taken over. An empty list clears.
  void KeepPendingActions(const CList<CDiplomaticAction*>& keep);
  // Appends the actions the diplomacy screen offers against the target, in their fixed order, leaving out
  // those not available.
  std::vector<std::unique_ptr<CDiplomaticAction>>& GetDiplomaticActions(
      const CCountryTag& target, std::vector<std::unique_ptr<CDiplomaticAction>>& out) const;

private:
  // The relation toward the country of the index; null outside the table.
  CDiplomacyStatus* FindRelation(int32_t index) const;
  // Back to no overlord, faction, allies or wars (Reset).
  void ResetRelations();

  CFixedPoint m_BlockadedPortShare;
  bool m_SelectCountryPending = false;

public:

  // --- The country's steps in the game state's updates; the country simulation fills them in ---

  // The country's hourly step: its units' own steps, a computer country's empty land units and the units of a
  // country that lost every province outside exile deleted, the others appended to the hour's list; the AI's
  // valuations, the acting capital, the defcon and hourly on-actions, the nuclear step, the party statistics.
  void HourlyUpdate(std::vector<CUnit*>& hourUnits);
  // Officer needs (RecountUnits), then leaders' momentum.
  void HourlyUnitUpdate();
  // A ranked leader with "MOMENTUM_BATTLES_WON" wins in a row gains momentum, and loses it once its
  // "MOMENTUM_EFFECT_DAYS" have passed; the toggle runs here on every machine alike.
  void UpdateLeaderMomentum();
  // Before the countries' own days: the day's use, needs and transfers (goods), and its trade, debts and convoys
  // (trade) are emptied; home production, the stocks and the leasing stay.
  void ResetDailyGoodsPools();
  void ResetDailyTradePools();
  // The day's tax income less the fixed expenses, not below 0, with the extra-income bonus when it is on.
  void UpdateAvailableBudget();
  // Spies caught, expired fog-of-war entries, modifiers, shares, nuclear weapons, war exhaustion, relation
  // drift, influence, prestige, the party drift, the infrastructure lists and the nuclear refresh.
  void MonthlyUpdate();
  // The past years' progress history merged, when the settings ask for it.
  void YearlyUpdate();

  // The country's AI object on this machine, which the game state's AI list owns; null when there is none.
  bool HasAI() const { return m_AI != nullptr; }
  CTorAI* GetAI() const { return m_AI; }
  void SetAI(CTorAI* ai) { m_AI = ai; }
  CAIStrategy& GetAIStrategy() { return m_Strategy; }
  const CAIStrategy& GetAIStrategy() const { return m_Strategy; }

public:
  // --- Surrender, neutrality, party drift, progress history and the slider script (periodicupdates.cpp) ---
  // The country gives up its war: the strongest enemy (a faction leader counts double, the capital and every
  // held province add) is FROM of "on_surrender"; the earlier of equal enemies wins.
  void Surrender();
  bool HasSurrendered() const { return m_Surrendered; }
  // Adds to neutrality, kept within 0 and 100; with record, the new neutrality is dated today in the history.
  void ChangeNeutrality(CFixedPoint delta, bool recordHistory);
  // The month's drift of the party popularities toward a target drawn every few months; then the popularity
  // and the organisation normalised.
  void DriftPartyPopularity();
  // Merges the monthly progress entries of every past year into one entry of the year's averages.
  void SumYearlyHistory();
  // Hands the sliders' own needs, the budget and the request to the AI script's "BalanceProductionSliders".
  // A script error is logged and leaves the sliders as they were.
  void BalanceProductionSliders(int32_t request);
  // The "update_defcon" on-action, the nuclear launcher as FROM.
  void FireDefconUpdate();
  // The share of the owned provinces around the acting capital that others hold.
  void RecalcOccupiedShare();
  CFixedPoint GetOccupiedShare() const { return m_OccupiedShare; }

private:
  // The surrender flag and the occupied share back to a country that never played (Reset).
  void ResetPeriodicUpdates();

  bool m_Surrendered = false;
  CFixedPoint m_OccupiedShare;

public:
  // --- Queries the scripts, the screens and the AI read (the Lua class "CCountry") ---
  // Values that the country simulation and later subsystems compute stay at their start values until
  // those come; queries computed by them answer what a country at the start of a game would.

  // Identity, provinces and units.
  // The country owns a province; controlling some, or having units, is not enough.
  bool Exists() const { return m_OwnedProvinces.GetSize() > 0; }
  const CList<int32_t>& GetCoreProvinces() const { return m_CoreProvinces; }
  CList<int32_t>& GetCoreProvinces() { return m_CoreProvinces; }
  int32_t GetNumberOfOwnedProvinces() const { return m_OwnedProvinces.GetSize(); }
  int32_t GetNumberOfControlledProvinces() const { return m_ControlledProvinces.GetSize(); }
  // The acting capital's id (the Lua "GetCapital"); the capital itself is GetCapitalId.
  int32_t GetCapital() const { return m_ActingCapital; }
  // The provinces of the two ids in the game state's table; null for none.
  CProvince* GetCapitalLocation() const;
  CProvince* GetActingCapitalLocation() const;
  // Both acting capitals exist and lie on one continent.
  bool GetAreActingCapitalsOnSameContinent(const CCountry* other) const;
  int32_t GetTotalPopulation() const { return m_TotalPopulation; }
  // The provinces of the country's air and naval bases; not owned.
  const CList<CProvince*>& GetAirBases() const { return m_AirBases; }
  CList<CProvince*>& GetAirBases() { return m_AirBases; }
  const CList<CProvince*>& GetNavalBases() const { return m_NavalBases; }
  CList<CProvince*>& GetNavalBases() { return m_NavalBases; }
  int32_t GetNumOfAirfields() const { return m_AirBases.GetSize(); }
  int32_t GetNumOfPorts() const { return m_NumberOfPorts; }
  int32_t GetTotalPorts() const { return m_TotalPorts; }
  // The country table's set of the country; null for a country outside the table (every rule off). Not owned.
  CRule* GetRules() const { return m_Rules; }
  void SetRules(CRule* rules) { m_Rules = rules; }
  CModifier& GetGlobalModifier() { return m_GlobalModifier; }
  const CModifier& GetGlobalModifier() const { return m_GlobalModifier; }
  // What the game's difficulty gives a player's units in battle: +2, +1, 0, -1 or -2 steps from the easiest
  // setting to the hardest, × COMBAT_DIFFICULTY_IMPACT; 0 for a country no player controls.
  CFixedPoint GetCombatDifficultyModifier() const;
  // What the country's commands go through; null until the game state hands one over. Not owned.
  CController* GetController() const { return m_Controller; }
  void SetController(CController* controller) { m_Controller = controller; }
  // Posts the command to the session of the country's controller, else of its game screen or the running
  // game's; without any it is dropped and logged.
  void SessionPost(std::unique_ptr<CCommand> command) const;
  // The ships of the country's navies, as a fixed-point count.
  CFixedPoint GetNumberOfShips() const;

  // Politics: the records are below (GetGovernment, GetRulingIdeology, GetOrganization, GetPopularity,
  // GetMinister, GetPossibleMinisters, GetHistoricalMinisters).
  // One per government position, by the position's index; the null minister for an empty one.
  const std::vector<const CMinister*>& GetMinisters() const { return m_MinistersByPosition; }
  // The law, idea or policy of the group, by the group or its index; the null choice outside the table.
  const CPoliticsChoice& GetLaw(const CPoliticsGroup& group) const { return GetLawFromIndex(group.GetIndex()); }
  const CPoliticsChoice& GetLawFromIndex(int32_t index) const
  {
    return GetPoliticsChoice(POLITICS_LAWS, index);
  }
  const CPoliticsChoice& GetNIdea(const CPoliticsGroup& group) const { return GetNIdeaFromIndex(group.GetIndex()); }
  const CPoliticsChoice& GetNIdeaFromIndex(int32_t index) const
  {
    return GetPoliticsChoice(POLITICS_IDEAS, index);
  }
  const CPoliticsChoice& GetPolicy(const CPoliticsGroup& group) const
  {
    return GetPolicyFromIndex(group.GetIndex());
  }
  const CPoliticsChoice& GetPolicyFromIndex(int32_t index) const
  {
    return GetPoliticsChoice(POLITICS_POLICIES, index);
  }
  // Neutrality less the threat of the most threatening country.
  CFixedPoint GetEffectiveNeutrality() const;
  // The alignment record's position, as a point.
  CPoint<CFixedPoint> GetAlignmentCord() const { return {m_Alignment.GetX(), m_Alignment.GetY()}; }
  void SetAlignmentCord(const CPoint<CFixedPoint>& cord) { m_Alignment.SetPosition(cord.x, cord.y); }
  // The null faction when the country belongs to none.
  CFaction* GetFaction() const;
  // Not owned; null leaves the country without a faction (GetFaction then gives the null faction).
  void SetFaction(CFaction* faction) { m_Faction = faction; }
  // A faction is set and is a real one.
  bool HasFaction() const;
  // The country leads a faction that has members.
  bool IsFactionLeader() const;
  // How badly the war goes: 0 at peace; else 1.000 less the share of the war value it holds of its core
  // provinces in or next to the acting capital's area, 0.100 more while another controls its capital.
  CFixedPoint CalcDesperation() const;

  // Diplomacy and war.
  const CList<CCountryTag>& GetAllies() const { return m_Allies; }
  CList<CCountryTag>& GetAllies() { return m_Allies; }
  // The stored counts, kept by the country's knowledge refresh.
  int32_t GetNumOfAllies() const { return m_NumOfAllies; }
  void SetNumOfAllies(int32_t count) { m_NumOfAllies = count; }
  const CList<CCountryTag>& GetVassals() const { return m_Vassals; }
  CList<CCountryTag>& GetVassals() { return m_Vassals; }
  int32_t GetNumOfVassals() const { return m_NumOfVassals; }
  void SetNumOfVassals(int32_t count) { m_NumOfVassals = count; }
  // The null tag for an independent country.
  const CCountryTag& GetOverlord() const { return m_Overlord; }
  void SetOverlord(const CCountryTag& overlord) { m_Overlord = overlord; }
  // Set while the country is a puppet or other subject of its overlord: the Lua "IsPuppet" and "IsSubject".
  bool IsPuppet() const { return m_Puppet; }
  void SetPuppet(bool puppet) { m_Puppet = puppet; }
  // Set while another country's influence relation works on this one.
  bool IsInfluenced() const { return m_Influenced; }
  void SetInfluenced(bool influenced) { m_Influenced = influenced; }
  const CCountryList& GetCurrentAtWarWith() const { return m_AtWarWith; }
  CCountryList& GetCurrentAtWarWith() { return m_AtWarWith; }
  bool IsAtWar() const { return m_AtWar; }
  // The neighbour flag of the other's index; false outside the table.
  bool IsNeighbour(const CCountryTag& other) const;
  // Kept by the knowledge refresh; a tag outside the table is ignored.
  void SetNeighbour(const CCountryTag& other, bool neighbour);
  // The map distance between the two acting capitals, as a whole number; 0 when either is missing.
  CFixedPoint GetDiplomaticDistance(const CCountryTag& other) const;
  const CCountryTag& GetHighestThreat() const { return m_HighestThreat; }
  // Rebuilt on each call (a second call replaces what the first returned): the countries without land, each once,
  // holding a core on a province other than the capital that this country owns and controls, whose capital this
  // country owns.
  CCountryList& GetPossiblePuppets();
  bool CanCreatePuppet() { return !GetPossiblePuppets().IsEmpty(); }
  // Rebuilt on each call, in country-table order: the governments in exile that still own land, whose capital
  // this country controls and that are not at war with it.
  CCountryList& GetPossibleLiberations();
  bool MayLiberateCountries() { return !GetPossibleLiberations().IsEmpty(); }
  // 0 for a government in exile, 1.000 without controlled provinces; otherwise the victory-point share lost
  // (GetOccupation) over national unity as a share of full unity, 1.000 at no unity, at most 1.000.
  CFixedPoint GetSurrenderLevel() const;
  // The six values the peace dialog keeps, added from 0 in order.
  float GetPeaceTermTotalValue() const;
  float GetPeaceTermValue(int32_t index) const;
  // The peace dialog's entries and the peace proposal keep these in step with the proposal's terms; an index
  // outside the six is ignored.
  void SetPeaceTermValue(int32_t index, float value);
  void AddPeaceTermValue(int32_t index, float value);
  void SubtractPeaceTermValue(int32_t index, float value);
  void ClearPeaceTermValues();
  bool HasIncomingTradeOffer() const { return false; }
  // Refilled on each call with the trade routes of every relation record, in country-index and list order
  // (country/convoys.cpp).
  std::vector<CTradeRoute*>& AIGetTradeRoutes();
  // Trade with a country that is no neighbour needs convoys unless the acting capitals share a continent or
  // their areas border each other; always when either acting capital lies in no area.
  bool NeedConvoyToTradeWith(const CCountryTag& other) const;
  const CCountryList& GetSpyingOnUs() const { return m_SpyingOnUs; }
  // Spies of priority 3 toward itself or any other real country ("XXX" and "REB" do not count).
  bool IsHighSpyActivity() const;

  // Military.
  CFixedPoint GetMaxManpower() const { return m_MaxManpower; }
  bool HasExtraManpowerLeft() const { return m_ExtraManpower > CFixedPoint(); }
  CFixedPoint GetReinfManpowerNeeded() const { return m_ReinforcementNeed; }
  CFixedPoint GetRequiredManpowerForPool() const { return m_PoolManpowerNeed; }
  CFixedPoint GetRequiredManpowerForQueue() const { return m_QueueManpowerNeed; }
  // 1 + the global modifier's reinforcement bonus.
  CFixedPoint CalculateReinforcementMultiplier() const;
  // Per sub-unit type index.
  const std::vector<int32_t>& GetPooledSubUnitCounts() const { return m_PooledSubUnitCounts; }
  const std::vector<int32_t>& GetProductionSubUnitCounts() const { return m_ProductionSubUnitCounts; }
  // Engine arrays: the scripts read them as CArrayInt.
  const CArray<int32_t>& GetDeployedSubUnitCounts() const { return m_DeployedSubUnitCounts; }
  const CArray<int32_t>& GetTheatreSubUnitNeedCounts() const { return m_TheatreSubUnitNeedCounts; }
  // What the theatres want of the sub-unit type less those in production and in the pool; may be negative.
  int32_t GetSubUnitBuild(int32_t type) const;
  bool HasFilledProdQueue() const { return m_ProductionQueueFilled; }
  // (GetConvoyList, below, is the convoys; GetConvoys is the spare transports, the Lua "GetTransports".)
  int32_t GetTotalNeededTransports() const { return m_NeededTransports; }
  int32_t GetTotalConvoyTransports() const { return m_ConvoyTransports; }
  int32_t GetTotalNeededConvoyTransports() const { return m_NeededConvoyTransports; }
  // Cost per day and build time of a convoy transport and of an escort under the technologies; at least 0.010.
  CFixedPoint GetConvoyBuildCost() const;
  CFixedPoint GetConvoyBuildTime() const;
  CFixedPoint GetEscortBuildCost() const;
  CFixedPoint GetEscortBuildTime() const;
  // The most brigades one division may hold: the technologies' bonus and the define, in whole brigades.
  int32_t GetMaxBrigadesPerDivision() const;
  // A tenth of what the maximum lacks beyond the manpower and the reinforcements' need; never below 0.
  CFixedPoint GetFreeManpower() const;
  // A province this country controls, without battle, and for a land type at least 1.000 manpower.
  bool CanRecruitInProvince(const CProvince& province, const CSubUnitDefinition& type) const;
  // The type's cost per day and its build time in whole days under the country's building modifiers.
  CFixedPoint GetBuildCost(const CBuilding* building) const;
  int32_t GetBuildingBuildTime(const CBuilding* building) const;
  // Money per day of the type ("unit_money_cost") under the modifier "<key>_build_cost", and for reserves the
  // reserve penalty; 0 for none. The level sum changes nothing.
  CFixedPoint GetBuildCostIC(const CSubUnitDefinition* type, int32_t levels, bool reserve) const;
  // The type's manpower cost × max(1 + the reserve penalty for a reserve, 0.050); 0 for none.
  CFixedPoint GetBuildCostMP(const CSubUnitDefinition* type, bool reserve) const;
  // The type's build time × max(1 + 0.010 × the design's level sum + the recruitment-time modifier, 0.050), in
  // whole days; 0 for none.
  int32_t GetBuildTime(const CSubUnitDefinition* type, int32_t levels) const;
  // A name no unit of the country bears for a unit of the kind whose first sub-unit is of the type: a division
  // takes the next free name of the type's list; else the kind's numbered text ("NUM", "ORDER", "TYPE") with
  // the first free number; a theatre first the name of its province's theatre's most valuable province
  // (countrynames.cpp).
  CString GetUnitName(const CSubUnitDefinition* type, int32_t kind, const CProvince* province = nullptr);
  // The same for a sub-unit: a type other than land from its list first, then "REGIMENT_NAME" (with the home
  // province) or "SUBUNIT_NAME" numbered.
  CString GetSubUnitName(const CSubUnitDefinition* type, const CProvince* home = nullptr);
  // GetUnitName for the type of the unit's first sub-unit and its kind; empty for a unit without sub-units.
  CString GetNameForUnit(const CUnit& unit, const CProvince* province = nullptr);
  // The text key of the number's ordinal suffix: "TH" for 11 to 13, else by the last digit.
  static CString GetOrdinalSuffixKey(int32_t number);
  CUnitNames& GetUnitNames() { return m_UnitNames; }
  const CUnitNames& GetUnitNames() const { return m_UnitNames; }
  CFixedPoint GetMajorRating() const { return m_MajorRating[0] + m_MajorRating[1] + m_MajorRating[2]; }
  // The economy, military and diplomacy ratings relative to the other powers, in that order.
  const std::array<CFixedPoint, 3>& GetMajorRatingParts() const { return m_MajorRating; }
  // The sum of the rating's parts, each cut to one decimal, as players are shown it.
  CFixedPoint GetMajorRatingRounded() const;
  CFixedPoint GetMilitaryRating() const { return m_MilitaryRating; }
  // Over the provinces the country controls and owns: a thousandth of the manpower, and 50 for every air unit or
  // navy, 5 for every land unit standing there, whoever owns it; never below 0. Stored and answered.
  CFixedPoint CalcMilitaryRatingValue();
  // The day's tax base (the home pool's income entry), never below 0. Stored and answered.
  CFixedPoint CalcEconomyRatingValue();
  // 1 to 6 by the countries with provinces whose controlled provinces hold more manpower than this one's:
  // fewer than 5 give 6, fewer than 10 give 5, then 20, 50 and 70.
  int32_t CalcManpowerRating() const;
  CFixedPoint GetEconomyRating() const { return m_EconomyRating; }
  void SetEconomyRating(CFixedPoint rating) { m_EconomyRating = rating; }
  CFixedPoint GetDiplomacyRating() const { return m_DiplomacyRating; }
  bool IsMajor() const { return m_Major; }
  // Also marks the flag as set explicitly.
  void SetMajor(bool major)
  {
    m_Major = major;
    m_MajorSet = true;
  }
  // The last country that ordered a nuclear attack on this one, kept by its nuclear forces.
  const CCountryTag& GetNukeLauncher() const { return m_NuclearForces->GetLastNuclearAttacker(); }
  // The spies of the pool GetPool gives, in whole spies.
  int32_t GetNumberOfFreeSpies() const;

  // Economy, production and research.
  // The stock the country draws on: a government in exile's own stockpile, else the pool of its acting
  // capital's province (the own stockpile while there is no such province).
  CGoodsPool& GetPool();
  const CGoodsPool& GetPool() const;
  CGoodsPool& GetHomeProduced() { return GetPool(POOL_HOME); }
  CGoodsPool& GetTotalProduced() { return GetPool(POOL_INCOME); }
  CGoodsPool& GetConvoyedIn() { return GetPool(POOL_CONVOYED_IN); }
  CGoodsPool& GetConvoyedOut() { return GetPool(POOL_CONVOYED_OUT); }
  CGoodsPool& GetTradedFor() { return GetPool(POOL_TRADED_FOR); }
  CGoodsPool& GetTradedForSansAlliedSupply() { return GetPool(POOL_TRADED_FOR_SANS_ALLIED); }
  CGoodsPool& GetTradedAway() { return GetPool(POOL_TRADED_AWAY); }
  CGoodsPool& GetTradedAwaySansAlliedSupply() { return GetPool(POOL_TRADED_AWAY_SANS_ALLIED); }
  CGoodsPool& GetConvoyLeasing() { return GetPool(POOL_CONVOY_LEASING); }
  // The day's goods figures summed from the day's pools (goodsaccounting.cpp): convoyed supplies and fuel are no
  // income; what a subject sends its overlord is its expense and a negative need; the national stockpile is a
  // money expense and no need. The stockpile bounds are below (stockpiles.cpp).
  CFixedPoint GetDailyIncome(EGoods goods) const;
  CFixedPoint GetDailyExpense(EGoods goods) const;
  CFixedPoint GetDailyNeed(EGoods goods) const;
  CFixedPoint GetDailyBalance(EGoods goods) const;
  CFixedPoint GetMoneyBalanceAverage() const { return m_MoneyBalance.average; }
  CFixedPoint GetSupplyBalanceAverage() const { return m_SupplyBalance.average; }
  CFixedPoint GetAvailableBudget() const { return m_AvailableBudget; }
  // Each sector's base of the gross-product record against the day's home income (0 while that is 0); the Lua
  // "GetGetConsumerRateInGDP" is the third. The income is the three sectors' taxed shares, which the economy
  // screen shows.
  CFixedPoint GetFactoryRateInGDP() const;
  CFixedPoint GetServicesRateInGDP() const;
  CFixedPoint GetConsumerRateInGDP() const;
  CFixedPoint GetGDPIncome() const;
  // Null outside the sliders.
  CDistributionSetting* GetProductionDistributionAt(int32_t index) const;
  // Every slider's share by SetPercentage, in index order (the change-investment command's work).
  void SetDistribution(const std::array<CFixedPoint64, CDistributionSetting::KIND_COUNT>& shares);
  // The production queue, owned (Reset and the destructor delete it; see AddConstruction).
  const CList<CConstruction*>& GetConstructions() const { return m_Constructions; }
  CList<CConstruction*>& GetConstructions() { return m_Constructions; }
  bool HasConstruction() const { return !m_Constructions.IsEmpty(); }
  // Production rules not built yet: nothing may be queued, nothing is counted.
  // Available by the technologies, in a province the country controls, below the type's maximum level once
  // the country's queued constructions of the type there are counted, and with a port when the type needs one.
  bool IsBuildingAllowed(const CBuilding* building, const CProvince* province) const;
  // Economy and special buildings of the template index standing in owned provinces, and those queued.
  int32_t GetNumOfEcoBuildings(int32_t templateIndex) const;
  int32_t GetNumOfEcoBuildingsUnderConstruction(int32_t templateIndex) const;
  // The entry of the building type's index; 0 outside the table.
  CFixedPoint GetTotalCoreBuildingLevels(int32_t index) const;
  // Refilled on each call from the research in progress and the goals, in technology order and goal order;
  // a technology index the database does not know is left out.
  std::vector<CTechnology*>& GetCurrentResearch();
  int32_t GetNumberOfCurrentResearch() const { return static_cast<int32_t>(m_Research.size()); }
  std::vector<CTechnology*>& GetCurrentGoals();
  // The research goals' walk and additions, and the levels done in a technology folder (CResearchGoals).
  float ResearchGoals(float budget);
  void AddGoal(const CString& text);
  int32_t GetAllowedResearchSlots() const { return 100; }
  int32_t GetNumOfTechnologiesDoneByFolder(const CString& folderKey) const;
  CFixedPoint GetPctOfTechnologiesDoneByFolder(const CString& folderKey) const;

  CFixedPoint GetBlockadeShare() const { return m_BlockadeShare; }
  // Provinces of the country that the rebels control, and that they own.
  int32_t GetRevolts() const { return m_Revolts; }
  int32_t GetRebelOwnedProvinces() const { return m_RebelOwnedProvinces; }
  // The country AI's value of a sub-unit type; 0 outside the table.
  int32_t GetSubUnitTypeValue(int32_t type) const;

  // When the country has no convoy transports: half its economy rating, in whole transports.
  void InitTransportsFromEconomy();
  // Upkeep and every item's upkeep to 0.
  void ResetUpkeep();
  const std::vector<CFixedPoint>& GetUpkeepByItem() const { return m_UpkeepByItem; }

public:
  // --- Elections, triggered modifiers, expeditionary forces and government in exile (elections.cpp, exile.cpp) ---
  // Every party's popularity times a random factor elects the new ruling party; the ministers and the laws
  // follow it. With isPlayerCountry the result goes to the player.
  void HoldElection(bool isPlayerCountry);
  // The triggered modifiers that came into force or ceased since the last call; only the local player's
  // country is told. Nothing for the null country.
  void UpdateTriggeredModifiers();
  // The triggered modifiers in force, in the order they came; not owned.
  const CList<CTriggeredModifier*>& GetGlobalModifierSources() const { return m_GlobalModifierSources; }
  // The two election flags (0 and 1; any other index is the second); the second, the outlaw lock, is set while
  // a party is outlawed and is the only one saved.
  bool GetElectionFlag(int32_t index) const { return m_ElectionFlags[index != 0 ? 1 : 0]; }
  void SetElectionFlag(int32_t index, bool set) { m_ElectionFlags[index != 0 ? 1 : 0] = set; }
  // The units this country has lent to others; not owned. Appends once.
  const CList<CUnit*>& GetSentExpeditionaryUnits() const { return m_SentExpeditionaryUnits; }
  void AddSentExpeditionaryUnit(CUnit* unit);
  bool RemoveSentExpeditionaryUnit(CUnit* unit) { return m_SentExpeditionaryUnits.Remove(unit); }
  // A unit lent to this country goes back to its lender; a unit without a lender stays.
  void ReturnExpeditionaryForce(CUnit* unit);
  // Entering exile: no money, a tenth of the manpower and officers, no constructions, no own units where
  // no friend rules, borrowed ones sent home, the faction's lead handed on. Leaving it: land sub-units of
  // types no longer available are retyped where a replacement exists.
  void SetGovernmentInExile(bool exile);
  // The three parts of the rating the faction's lead goes by; kept by the major ranking.
  void SetMajorRating(CFixedPoint a, CFixedPoint b = {}, CFixedPoint c = {}) { m_MajorRating = {a, b, c}; }

private:
  // The part of Reset for the members below.
  void ResetElections();

  std::array<bool, 2> m_ElectionFlags{};
  CList<CTriggeredModifier*> m_GlobalModifierSources;
  CList<CUnit*> m_SentExpeditionaryUnits;

public:
  // --- Records of the country's subsystems, saved in its block (countryrecord.cpp) ---
  CStrategicWarfare& GetStrategicWarfare() { return m_StrategicWarfare; }
  const CStrategicWarfare& GetStrategicWarfare() const { return m_StrategicWarfare; }
  // Threat of an act at the province, felt less far from each capital but at least 5 %; half outside a faction.
  void AddThreat(CFixedPoint amount, CFixedPoint factor, int32_t province);
  CTechnologyStatus& GetTechnologyStatus() { return *m_Technology; }
  const CTechnologyStatus& GetTechnologyStatus() const { return *m_Technology; }
  // The country's historical models of the unit type of that index: one list per type, the null type first,
  // made with the country; definitions the model and slot files fill, never saved. Null outside the types.
  CHistoricalModelList* GetUnitTypeModels(int32_t unitType) const;
  CCountryGDP& GetGDP() { return *m_GDP; }
  const CCountryGDP& GetGDP() const { return *m_GDP; }
  // The budget distribution sliders, by CDistributionSetting::EKind.
  CDistributionSetting& GetSlider(CDistributionSetting::EKind kind) { return *m_Distribution[static_cast<size_t>(kind)]; }
  const CDistributionSetting& GetSlider(CDistributionSetting::EKind kind) const { return *m_Distribution[static_cast<size_t>(kind)]; }
  // One lock per slider, 0 for an unlocked one.
  const std::vector<int32_t>& GetSliderLocks() const { return m_SliderLocks; }
  void SetSliderLock(CDistributionSetting::EKind kind, int32_t lock) { m_SliderLocks[static_cast<size_t>(kind)] = lock; }
  CIdeologyData& GetOrganization() { return m_Organization; }
  const CIdeologyData& GetOrganization() const { return m_Organization; }
  CIdeologyData& GetPopularity() { return m_Popularity; }
  const CIdeologyData& GetPopularity() const { return m_Popularity; }
  // The ruling party's ideology, and the one the party drift favours; the null ideology for none.
  const CIdeology& GetRulingIdeology() const { return *m_Ideology; }
  void SetRulingIdeology(const CIdeology& ideology) { m_Ideology = &ideology; }
  const CIdeology& GetDriftIdeology() const { return *m_DriftIdeology; }
  void SetDriftIdeology(const CIdeology& ideology) { m_DriftIdeology = &ideology; }
  CAlignment& GetAlignment() { return m_Alignment; }
  const CAlignment& GetAlignment() const { return m_Alignment; }
  CActiveMission& GetActiveMission() { return m_ActiveMission; }
  const CActiveMission& GetActiveMission() const { return m_ActiveMission; }
  // The country events the monthly pass found possible for the country.
  CEventCandidates& GetEventCandidates() { return m_EventCandidates; }
  const CEventCandidates& GetEventCandidates() const { return m_EventCandidates; }
  // The strategies set by scripts (kept over a reset) and by events; GetAIStrategy is the AI's own.
  CAIStrategy& GetHardStrategy() { return m_HardStrategy; }
  CAIStrategy& GetEventStrategy() { return m_EventStrategy; }
  CNuclearForces& GetNuclearForces() { return *m_NuclearForces; }
  const CNuclearForces& GetNuclearForces() const { return *m_NuclearForces; }
  // The player controlling the country; null for none. The slider locks are saved for a controlled country.
  const CPlayer* GetControllingPlayer() const { return m_ControllingPlayer; }
  void SetControllingPlayer(const CPlayer* player) { m_ControllingPlayer = player; }
  bool IsControlledByItsController() const;
  // Progress by key: three values and a count.
  struct SProgressRecord
  {
    std::array<CFixedPoint, 3> values{};
    int32_t count = 0;
    bool operator==(const SProgressRecord&) const = default;
  };
  std::map<int32_t, SProgressRecord>& GetProgressHistory() { return m_ProgressHistory; }
  const std::map<int32_t, SProgressRecord>& GetProgressHistory() const { return m_ProgressHistory; }

  // The country's convoys, owned; one read from a save takes its ships off the world's count.
  const std::vector<std::unique_ptr<CConvoy>>& GetConvoyList() const { return m_ConvoyList; }
  CConvoy& AddConvoy();

  // The country's spy cards, owned, in order; by definition id the last card of each id.
  const std::vector<std::unique_ptr<CSpyCard>>& GetSpyCards() const { return m_SpyCards; }
  CSpyCard* FindSpyCard(int32_t id) const;
  void AddSpyCard(std::unique_ptr<CSpyCard> card);
  // The card at the index leaves the cards and, when it is the one its id finds, the look-up by id (which then
  // finds the last other card of that id); an index outside is refused with an Error line.
  bool RemoveSpyCard(int32_t index);

  // The leaders serving the country; not owned.
  const CList<CLeader*>& GetActiveLeaders() const { return m_ActiveLeaders.GetList(); }
  // Appends once.
  void AddActiveLeader(CLeader* leader);

public:
  // --- Convoys and the automatic supply convoys (convoys.cpp, supplyconvoys.cpp) ---
  // A new convoy of the country between the two ports, with the id given (the game's convoy counter's, equal
  // on every machine) and dated today: a supply convoy carries supplies and fuel alone, any other the four raw
  // materials. It enters the lists of both ports and of their areas; it starts without transports unless
  // the game state fills new convoys.
  void CreateConvoy(int32_t id, CProvince& from, CProvince& to, bool supply);
  // Dissolves the convoy at the index of the list (convoys.cpp): its transports and escorts go back to the
  // country's spare ones and its transports to the world's count, and it leaves its route before it goes.
  void DissolveConvoy(size_t index);
  // The day's supply convoys: areas away from the acting capital's whose need is not covered get new ones from
  // the capital's area (not while the game mode counts usage), and supply convoys older than three days whose
  // area has a surplus of at least twice their end port's throughput are dissolved (only while the game state
  // is active).
  void ManageSupplyConvoys();

  // --- Politics: the null objects stand for none ---
  const CGovernment& GetGovernment() const { return *m_Government; }
  void SetGovernment(const CGovernment& government) { m_Government = &government; }
  // With record, the change goes into the country's history dated today and the AI strategy recalculates.
  void SetGovernment(const CGovernment& government, bool recordHistory);
  // The law, idea or policy of a group of the kind; the kind's null choice outside.
  const CPoliticsChoice& GetPoliticsChoice(EPoliticsKind kind, int32_t group) const;
  void SetPoliticsChoice(EPoliticsKind kind, int32_t group, const CPoliticsChoice& choice);
  // The minister in a government position; the null minister outside.
  const CMinister& GetMinister(int32_t position) const;
  void SetMinister(int32_t position, const CMinister& minister);
  // The ministers the country may appoint; not owned.
  const CList<CMinister*>& GetPossibleMinisters() const { return m_Ministers; }
  void AddPossibleMinister(CMinister* minister);
  // Nothing for a minister not in the list.
  void RemovePossibleMinister(CMinister* minister) { m_Ministers.Remove(minister); }
  // The ministers the country's history defines; owned.
  const std::vector<std::unique_ptr<CMinister>>& GetHistoricalMinisters() const { return m_HistoricalMinisters; }
  // Appends a minister of the country's history; it becomes appointable on its start date.
  void AddHistoricalMinister(std::unique_ptr<CMinister> minister) { m_HistoricalMinisters.push_back(std::move(minister)); }

private:
  // GetRelation outside the list: the relation of no kind to read, the cleared dropped one to write.
  static const CDiplomacyStatus& GetNoRelation();
  CDiplomacyStatus& DropRelation();
  static int32_t* AddAreaKey(CList<int32_t>& keys, int32_t key);
  // "Other keys": a country tag's relation, then the politics groups, else the "Unknown tag" report.
  void ReadOtherMember(ScriptReader& reader, int32_t key);
  // The spies toward the target as a new game has them.
  CSpyPresence StartSpyPresence(const CCountryTag& target) const;
  void WriteCountryLoss(ScriptWriter& writer) const;
  void ReadCountryLoss(ScriptReader& reader);
  // "Generic", reported, for a country that has no graphical culture.
  void EnsureGraphicalCulture();

  CCountryTag m_Tag;
  CColor m_Color;
  bool m_HasColor = false;
  const CGraphicalCultureType* m_GraphicalCulture = nullptr;
  std::array<CColor, COLOR_COUNT> m_Colors;
  std::vector<std::unique_ptr<CDiplomacyStatus>> m_Diplomacy;
  CRelationFlags m_RelationFlags;
  // What GetRelation hands out for a tag outside the list: the country's own, cleared at every hand-out and
  // with the country, so no write outlives its game or reaches another country.
  CDiplomacyStatus m_DroppedRelation;
  std::vector<uint8_t> m_NeighbourFlags;
  std::vector<int32_t> m_PerCountryValues;
  std::vector<CSpyPresence> m_SpyPresence;
  CRelationIndex m_RelationIndex;
  CProvinceIdList m_OwnedProvinces;
  CProvinceIdList m_ControlledProvinces;
  CList<int32_t> m_RadarProvinces;
  CList<COwnerArea*> m_OwnerAreas;
  std::vector<COwnerArea*> m_OwnerAreaArray;
  int32_t m_CapitalId = 0;
  CCountryList m_Neighbours;
  CTorAI* m_AI = nullptr;
  CAIStrategy m_Strategy;
  CInGameIdler* m_Idler = nullptr;
  CList<CUnit*> m_Units;
  // The ids of "unit_order" until RestoreUnitOrder; set (empty for the id order) once the block read a unit.
  std::optional<std::vector<CID>> m_ReadUnitOrder;
  CUnitRoster m_UnitRoster;
  CUsedUnitNames m_UsedUnitNames;
  CUnitNames m_UnitNames;
  CFixedPoint m_Prestige;
  CList<CDiplomaticAction*> m_PendingActions;

  CList<int32_t> m_OwnerAreaKeys;
  CList<int32_t> m_SupplierAreaKeys;
  std::vector<std::unique_ptr<CDivisionTemplate>> m_DefaultTemplates;
  std::vector<std::unique_ptr<CDivisionTemplate>> m_SavedTemplates;
  std::array<CGoodsPool, POOL_COUNT> m_Pools;
  CFlags m_Flags;
  CVariables m_Variables;
  int32_t m_Defcon = 0;
  int32_t m_ActingCapital = 0;
  bool m_GovernmentInExile = false;
  CFixedPoint m_ThreatValue;
  std::vector<CString> m_DecisionTexts;
  std::array<int32_t, 3> m_BattlesFought{};
  CTorDate m_LastElection;
  CTorDate m_LastRebelAcceptance;
  CTorDate m_LastMissionCancel;
  bool m_NoElection = false;
  CFixedPoint m_WarExhaustion;
  CFixedPoint m_DiploInfluence;
  int32_t m_SpiesCaught = 0;
  CFixedPoint m_Neutrality;
  CFixedPoint m_Officers;
  CFixedPoint m_OfficerRatio;
  CFixedPoint m_Manpower;
  CFixedPoint m_MaxManpower;
  CFixedPoint m_ExtraManpower;
  CFixedPoint m_Nukes;
  CFixedPoint m_Upkeep;
  CFixedPoint m_Dissent;
  CFixedPoint m_NationalUnity;
  bool m_Mobilize = false;
  int32_t m_Escorts = 0;
  int32_t m_Convoys = 0;
  int32_t m_DefaultPopulationTemplate = 1;
  CFixedPoint m_DefaultTaxRate;
  CString m_SpyNameFile;
  CString m_LastMission;
  CString m_MissionText;
  std::array<bool, 4> m_Automation{};
  bool m_SkipNextUpkeep = true;
  bool m_SlidersInitialised = false;
  int32_t m_CostToday = 0;
  int32_t m_CarriedDayCosts = 0;
  CTorDate m_NextAlignmentDrift;
  SBalanceWindow m_SupplyBalance;
  SBalanceWindow m_MoneyBalance;
  CList<CCountryTag> m_HistoricalFriends;
  CString m_Oob;
  std::map<int32_t, int32_t> m_Research;
  std::map<int32_t, SLossRecord> m_CountryLoss;
  std::vector<std::unique_ptr<CCountryDate>> m_RemoveFow;
  std::vector<std::pair<int32_t, int32_t>> m_TechGoals;
  std::vector<CCountryTag> m_TechnologySharers;
  std::vector<STechnologyShare> m_TechnologiesSharedOut;

  // What the queries read; the country simulation keeps them.
  CList<int32_t> m_CoreProvinces;
  int32_t m_TotalPopulation = 0;
  CList<CProvince*> m_AirBases;
  CList<CProvince*> m_NavalBases;
  int32_t m_NumberOfPorts = 0;
  int32_t m_TotalPorts = 0;
  CRule* m_Rules = nullptr;
  CModifier m_GlobalModifier;
  CController* m_Controller = nullptr;
  CFaction* m_Faction = nullptr;
  CList<CCountryTag> m_Allies;
  int32_t m_NumOfAllies = 0;
  CList<CCountryTag> m_Vassals;
  int32_t m_NumOfVassals = 0;
  CCountryTag m_Overlord;
  bool m_Puppet = false;
  bool m_Influenced = false;
  CCountryList m_AtWarWith;
  bool m_AtWar = false;
  int32_t m_ResolveAfterPeaceCount = 0;
  CCountryTag m_HighestThreat;
  CCountryList m_PossiblePuppets;
  CCountryList m_PossibleLiberations;
  std::array<float, 6> m_PeaceTerms{};
  std::vector<CTradeRoute*> m_TradeRoutes;
  CCountryList m_SpyingOnUs;
  CFixedPoint m_ReinforcementNeed;
  CFixedPoint m_PoolManpowerNeed;
  CFixedPoint m_QueueManpowerNeed;
  std::vector<int32_t> m_PooledSubUnitCounts;
  std::vector<int32_t> m_ProductionSubUnitCounts;
  CArray<int32_t> m_DeployedSubUnitCounts;
  // The roster's make-up version the deployed counts were taken at; 0 for none.
  uint64_t m_DeployedCountsVersion = 0;
  CArray<int32_t> m_TheatreSubUnitNeedCounts;
  bool m_ProductionQueueFilled = false;
  int32_t m_NeededTransports = 0;
  int32_t m_ConvoyTransports = 0;
  int32_t m_NeededConvoyTransports = 0;
  std::array<CFixedPoint, 3> m_MajorRating{};
  CFixedPoint m_MilitaryRating;
  CFixedPoint m_EconomyRating;
  CFixedPoint m_DiplomacyRating;
  bool m_Major = false;
  bool m_MajorSet = false;
  CFixedPoint m_AvailableBudget;
  CList<CConstruction*> m_Constructions;
  std::vector<CTechnology*> m_CurrentResearch;
  std::vector<CTechnology*> m_CurrentGoals;
  std::vector<CFixedPoint> m_CoreBuildingLevels;
  std::vector<CFixedPoint> m_UpkeepByItem;
  CFixedPoint m_BlockadeShare;
  int32_t m_Revolts = 0;
  int32_t m_RebelOwnedProvinces = 0;
  std::vector<int32_t> m_SubUnitTypeValues;
  // Rows of the block kept by the records' own code (countryrecord.cpp).
  void WriteDistribution(ScriptWriter& writer) const;
  void WriteSliderLocks(ScriptWriter& writer) const;
  void WriteProgressHistory(ScriptWriter& writer) const;
  // The records' keys; false for a key that is none of theirs.
  bool ReadRecordMember(ScriptReader& reader, int32_t key);
  void ReadDistribution(ScriptReader& reader);
  void ReadSliderLocks(ScriptReader& reader);
  void ReadProgressHistory(ScriptReader& reader);
  void WritePolitics(ScriptWriter& writer) const;
  void WriteActiveLeaders(ScriptWriter& writer) const;
  void ReadActiveLeaders(ScriptReader& reader);
  void WriteMinisterIds(ScriptWriter& writer) const;
  // Ids of ministers (a save) or minister definitions (a history), entry by entry.
  void ReadMinisters(ScriptReader& reader);
  // Keys naming a law, idea or policy group or a government position; false for others.
  bool ReadPoliticsMember(ScriptReader& reader, int32_t key);
  // The records' part of the constructor and of Reset.
  void CreateRecords();
  void ResetRecords();

  CStrategicWarfare m_StrategicWarfare;
  std::unique_ptr<CTechnologyStatus> m_Technology;
  std::vector<std::unique_ptr<CHistoricalModelList>> m_UnitTypeModels;
  std::unique_ptr<CCountryGDP> m_GDP;
  std::vector<std::unique_ptr<CDistributionSetting>> m_Distribution;
  std::vector<int32_t> m_SliderLocks;
  CIdeologyData m_Organization;
  CIdeologyData m_Popularity;
  const CIdeology* m_Ideology = nullptr;
  const CIdeology* m_DriftIdeology = nullptr;
  CAlignment m_Alignment;
  CActiveMission m_ActiveMission;
  CEventCandidates m_EventCandidates;
  CAIStrategy m_HardStrategy;
  CAIStrategy m_EventStrategy;
  std::unique_ptr<CNuclearForces> m_NuclearForces;
  std::map<int32_t, SProgressRecord> m_ProgressHistory;
  const CPlayer* m_ControllingPlayer = nullptr;
  const CGovernment* m_Government = nullptr;
  // Laws, ideas and policies by group index.
  std::array<std::vector<const CPoliticsChoice*>, POLITICS_KIND_COUNT> m_PoliticsChoices;
  std::vector<const CMinister*> m_MinistersByPosition;
  CList<CMinister*> m_Ministers;
  std::vector<std::unique_ptr<CMinister>> m_HistoricalMinisters;
  std::vector<std::unique_ptr<CConvoy>> m_ConvoyList;
  CActiveLeaders m_ActiveLeaders;
  std::vector<std::unique_ptr<CSpyCard>> m_SpyCards;
  std::map<int32_t, CSpyCard*> m_SpyCardsById;

public:
  // --- Country texts, the active mission and random spy cards (countrytexts.cpp, missions.cpp) ---
  // The top bar's tooltip: national unity, the day's change and, when there is any, the annual change by source.
  CString GetNationalUnityTooltip() const;
  // The diplomacy screen's title with the surrender level in percent.
  CString GetSurrenderTitle() const;
  // The diplomacy screen's exile or surrender details, worded for the local player's own country or another.
  CString GetExileText() const;
  // The share of the owned points that others control, 0 to 1.000; without owned points 0 while the country
  // controls a province, else 1.000.
  CFixedPoint GetOccupation() const;
  // Rebuilt on each call: "COUNTRY", "MONARCHTITLE", "TITLE", then the ministers'. A caller copies what it
  // needs before it asks another country for its variables.
  TextVariableList& GetTextVariables();
  // A message's callback: the map centres on the capital of the message's first country. True keeps its popup.
  bool GotoFirstCountryCapital(CMessage* message);
  // Appends one variable per government position from the second on, keyed by the position: its title and, for
  // the head of state and the head of government, the minister's name. The list is not cleared first.
  TextVariableList& GetMinisterTextVariables();
  // A thirtieth of the strategic warfare effects and the unity slot, slower the farther unity is from 50.
  CFixedPoint GetDailyNationalUnityChange() const;
  // The key of the mission the player cancelled last, kept from the choice for five years after the cancel.
  const CString& GetMissionText() const { return m_MissionText; }
  void SetMissionText(const CString& key) { m_MissionText = key; }
  // The daily step of the active mission: a fulfilled one is rewarded, a failed one dropped, and a country
  // without one is given one; the player hears of it through messages.
  void UpdateMission();
  // For a computer country, up to "MAX_SPY_CARDS" new cards of random types; the spy-card log notes the call.
  void AddRandomSpyCards(int32_t count);
  // A new game's start from the history (never a loaded game's), for every country in index order: the history's
  // decisions, the ministers alive today, the last war dates and war exhaustion, the starting money, stocks and
  // reserves, the relations the AI script generates and the spy priorities and cards, then manpower, modifiers,
  // the election date and the government positions (country/newgamesetup.cpp).
  void SetUpForNewGame();

private:
  TextVariableList m_TextVariables;

public:
  // --- Production queue, units, deployments, relations, diplomatic actions and pending leaders in the
  //     save block (countryrecord.cpp) ---
public:
  // Takes the item into the production queue, which owns it: the location goes unless the item is built in
  // place (or is a military item whose first brigade is a ship), the item becomes this country's, and it is
  // appended once; the production need follows.
  void AddConstruction(CConstruction* construction);
  // Out of the queue by identity, not deleted; the production need follows. False when it was not queued.
  bool RemoveConstruction(CConstruction* construction);
  // The production slider's need again.
  void UpdateProductionNeed();
  // Units and buildings waiting for deployment, owned, in the order they came.
  const std::vector<std::unique_ptr<CDeployment>>& GetDeployments() const { return m_Deployments; }
  void AddDeployment(std::unique_ptr<CDeployment> deployment);
  // Out of the pool by identity, handed to the caller; null when it was not there.
  std::unique_ptr<CDeployment> RemoveDeployment(const CDeployment* deployment);
  // Leaders waiting for their start date; not owned. Reset gives each its start values back.
  const CList<CLeader*>& GetPendingLeaders() const { return m_PendingLeaders; }
  // Appends once.
  void AddPendingLeader(CLeader* leader);
  // From the waiting leaders to the available ones.
  void ActivatePendingLeader(CLeader* leader);
  // Into the available leaders (once); with record, the country's history gains a leader change dated today.
  void AddLeader(CLeader* leader, bool recordHistory);
  // Out of the available and the waiting leaders: a leader about to be deleted.
  bool RemoveLeader(CLeader* leader);
  // Deletes the unit and those below it, through the game state when there is one.
  void DeleteUnitTree(CUnit* unit);

  // The file of the country's starting units, below "units/"; empty for none. The history sets it.
  const CString& GetOob() const { return m_Oob; }
  void SetOob(const CString& name) { m_Oob = name; }
  // A country that owns provinces, or the rebels, reads its starting units from "units/" and its file's name;
  // a name that would leave the folder is reported and reads nothing.
  void LoadUnitsFile();

private:
  // Row by row: constructions, units, deployments, relations, diplomatic actions.
  void WriteConstructions(ScriptWriter& writer) const;
  void WriteUnits(ScriptWriter& writer) const;
  void WriteDeployments(ScriptWriter& writer) const;
  void WriteRelations(ScriptWriter& writer) const;
  void WriteDiplomaticActions(ScriptWriter& writer) const;
  void WritePendingLeaders(ScriptWriter& writer) const;
  // "unit_order": the unit list's order, written only when it is not the id order a load falls back to.
  void WriteUnitOrder(ScriptWriter& writer) const;
  // Keys of constructions, units, deployments and diplomatic actions, "pending_leaders" and "unit_order"; false for
  // others.
  bool ReadQueueMember(ScriptReader& reader, int32_t key);
  // The unit read, or null when it was dropped.
  CUnit* ReadUnit(ScriptReader& reader, int32_t kind);

public:
  // A unit block of a units file; false for any other key.
  bool ReadUnitsFileMember(ScriptReader& reader, int32_t key);

private:
  void ReadPendingLeaders(ScriptReader& reader);
  // The part of Reset and of the destructor for the members above.
  void ResetQueues();

  std::vector<std::unique_ptr<CDeployment>> m_Deployments;
  CList<CLeader*> m_PendingLeaders;
public:
  // --- Income and expenses, the income and dissent tooltips (income.cpp) ---
  // The day's tax base (the income entry of home and of the stockpile), the gross product's sector bases and
  // the daily spies, from the controlled provinces' economies. Once a day and once at a game's start.
  void UpdateIncome();
  // The day's flow of one goods kind, line by line, with its colours; empty outside the eleven kinds.
  CString GetIncomeTooltip(int32_t goods) const;
  // The daily change of dissent with its sources.
  CString GetDissentTooltip() const;
  // The dissent increase, less as dissent grows, minus the dissent decrease.
  CFixedPoint GetDailyDissentChange() const;
  // Dissent moves by the day's change, kept within 0 and 100.000.
  void ApplyDailyDissentChange() { SetDissent(m_Dissent + GetDailyDissentChange()); }
  // The money the budget sliders that are not fixed spend per day: each share of its own need or of the
  // available budget, rounded down.
  CFixedPoint GetSliderExpenses() const;
  // The day's money base of the sliders without a need of their own; the daily update sets it.
  void SetAvailableBudget(CFixedPoint budget) { m_AvailableBudget = budget; }
  // Cleared by each income step.
  CFixedPoint GetDailyTaxCosts() const { return m_DailyTaxCosts; }

private:
  CFixedPoint m_DailyTaxCosts;

public:
  // --- Country modifiers (countrymodifiers.cpp) and the knowledge refresh (knowledge.cpp) ---
public:
  // Rebuilds the global modifier from the country's own sources, clearing it first; expired timed modifiers
  // go on the way.
  void UpdateModifiers();
  // Clear, UpdateModifiers, then RecalcGlobalModifier.
  void RecomputeModifiers();
  // Adds the sources kept outside the rebuild: the extra modifiers, then the triggered modifiers in force, in
  // order.
  void RecalcGlobalModifier();
  // The owned provinces' manpower times (1 + the global manpower modifier); stored and answered.
  CFixedPoint RecalcMaxManpower();
  // Appends a timed modifier of the static modifier named key, or a flexible one carrying value under the key
  // when the table has none; a negative day count never ends. Then recomputes; answers RecalcMaxManpower.
  CFixedPoint AddTimedModifier(const CString& key, int32_t days, CFixedPoint value);
  // Destroys every timed modifier applying the static modifier. The total keeps the values until the next
  // recomputation but no longer lists the destroyed modifiers among its sources.
  void RemoveTimedModifier(const CStaticModifier* modifier);
  bool HasTimedModifier(const CStaticModifier* modifier) const;
  // Starts or ends the mobilisation; anything else does nothing.
  void Mobilize(bool on);
  // The staged game start's filling of empty law, idea and policy slots (from group 1 on), each with the first
  // choice of its group whose condition the country meets; recomputes when any was filled.
  void FillEmptyPolicySlots();
  // Owned, in the order added.
  const std::vector<std::unique_ptr<CTimedModifier>>& GetTimedModifiers() const { return m_TimedModifiers; }
  // Research decay by technology category, summed over the ministers' types by the rebuild.
  const std::vector<CFixedPoint>& GetCategoryDecay() const { return m_CategoryDecay; }
  // Modifiers added on top of every rebuild; not owned. Remove answers whether it was there.
  void AddExtraModifier(CModifier* modifier) { m_ExtraModifiers.Append(modifier); }
  bool RemoveExtraModifier(CModifier* modifier) { return m_ExtraModifiers.Remove(modifier); }
  const CStaticModifier& GetAttritionModifier() const { return m_AttritionModifier; }
  // The factor of "dissent_nonlinear" for the dissent and the two defines, in thousandths: 0 at no dissent,
  // 100.000 at full dissent. An offset of 0, or one that leaves no positive base, gives 0 with an error line
  // (once for the same faulty pair).
  static CFixedPoint CalcNonlinearDissentFactor(CFixedPoint dissent, CFixedPoint value, CFixedPoint offset);
  // The factor of "neutrality": neutrality less the highest threat's threat, not below 0, divided by 100.
  CFixedPoint CalcNeutralityFactor() const;

  // Rebuilds the derived lists and counters about the country and its relations; nothing for index 0 and the
  // rebels. `holders`, when not empty, is ListSettledHolders' table of the world as it stands, read in place of
  // the neighbouring provinces.
  void RefreshKnowledge(std::span<const int32_t> holders = {});
  // For each province id, the index of the country that owns and controls it, 0 where no listed country does
  // both: what the border walk of RefreshKnowledge reads of a neighbour, for all countries at once.
  static void ListSettledHolders(const CGameState& state, std::vector<int32_t>& holders);
  // Re-evaluates the pacts the country made and, every ten days or more, its AI strategy.
  void RefreshPactsAndStrategy();
  // Unit sizes, needed officers and land brigades of the country's units, counted again only when they changed
  // since the last count (NoteUnitsChanged), then the officer ratio.
  void RecountUnits();
  // The full count of what RecountUnits keeps, over the country's own units, those a fellow member of its
  // faction lent it and those waiting to deploy.
  struct SUnitCount
  {
    CFixedPoint sizes;
    CFixedPoint officers;
    int32_t landBrigades = 0;
    bool operator==(const SUnitCount&) const = default;
  };
  SUnitCount CountUnits() const;
  void UpdateOfficerRatio();
  const CList<CCountryTag>& GetWarAllies() const { return m_WarAllies; }
  const CList<CCountryTag>& GetFriendlyCountries() const { return m_FriendlyCountries; }
  const CList<CCountryTag>& GetAlliesAtWarNearby() const { return m_AlliesAtWarNearby; }
  const CList<CCountryTag>& GetGuaranteePartners() const { return m_GuaranteePartners; }
  // By country index; 0 outside the table.
  CFixedPoint GetBorderShare(int32_t countryIndex) const;
  CFixedPoint GetControlledPoints() const { return m_ControlledPoints; }
  CFixedPoint GetOwnedPoints() const { return m_OwnedPoints; }
  // What spies of the presence learn, 0 to 5 by the "SPYLEVEL_" thresholds; 0 below "SPYLEVEL_VISIBLE".
  static int32_t GetSpyInformationLevel(CFixedPoint presence);
  int32_t GetWarValueTotal() const { return m_WarValueTotal; }
  CFixedPoint GetPortManpower() const { return m_PortManpower; }
  int32_t GetNaviesInCombat() const { return m_NaviesInCombat; }
  int32_t GetBattlesOnHostileGround() const { return m_BattlesOnHostileGround; }
  int32_t GetBattlesOnOwnGround() const { return m_BattlesOnOwnGround; }
  int32_t GetAirUnitsOnMissions() const { return m_AirUnitsOnMissions; }
  CFixedPoint GetOccupiedCoreShare() const { return m_OccupiedCoreShare; }
  int32_t GetUnitCount() const { return m_UnitCount; }
  CFixedPoint GetUnitSizeTotal() const { return m_UnitSizeTotal; }
  CFixedPoint GetNeededOfficers() const { return m_NeededOfficers; }
  int32_t GetLandBrigadeCount() const { return m_LandBrigadeCount; }
  // The units waiting for their first deployment, counted with the country's own; not owned.
  CList<CUnit*>& GetUnitsToDeploy()
  {
    NoteUnitsChanged();
    return m_UnitsToDeploy;
  }
  const CList<CUnit*>& GetUnitsToDeploy() const { return m_UnitsToDeploy; }
  void SetHighestThreat(const CCountryTag& tag) { m_HighestThreat = tag; }
  void SetAtWar(bool atWar) { m_AtWar = atWar; }

private:
  // The timed modifiers' part of Reset.
  void ResetModifiers();
  // Each timed modifier that has its modifier, as "flexible_timed" or "modifier".
  void WriteTimedModifiers(ScriptWriter& writer) const;
  // "modifier" and "flexible_timed": kept when the modifier read has its static modifier; false for other keys.
  bool ReadTimedModifier(ScriptReader& reader, int32_t key);
  // Into the own copy: the named static modifier scaled by the factor; nothing when the table lacks it.
  void AddScaledCopy(CStaticModifier& copy, EStaticModifierName name, CFixedPoint factor);

  std::vector<std::unique_ptr<CTimedModifier>> m_TimedModifiers;
  CStaticModifier m_AttritionModifier{CString("attrition_mod")};
  CStaticModifier m_WarExhaustionModifier;
  CStaticModifier m_DissentModifier;
  CStaticModifier m_DissentNonlinearModifier;
  CStaticModifier m_NationalUnityModifier;
  CStaticModifier m_NeutralityModifier;
  CStaticModifier m_DoomsdayClockModifier;
  std::vector<CFixedPoint> m_CategoryDecay;
  CList<CModifier*> m_ExtraModifiers;

  CList<CCountryTag> m_WarAllies;
  CList<CCountryTag> m_FriendlyCountries;
  CList<CCountryTag> m_AlliesAtWarNearby;
  CList<CCountryTag> m_GuaranteePartners;
  std::vector<CFixedPoint> m_BorderShare;
  CFixedPoint m_ControlledPoints;
  CFixedPoint m_OwnedPoints;
  int32_t m_WarValueTotal = 0;
  CFixedPoint m_PortManpower;
  int32_t m_NaviesInCombat = 0;
  int32_t m_BattlesOnHostileGround = 0;
  int32_t m_BattlesOnOwnGround = 0;
  int32_t m_AirUnitsOnMissions = 0;
  CFixedPoint m_OccupiedCoreShare;
  int32_t m_UnitCount = 0;
  int32_t m_FurtherCounter = 0;
  CFixedPoint m_UnitSizeTotal;
  CFixedPoint m_NeededOfficers;
  int32_t m_LandBrigadeCount = 0;
  CList<CUnit*> m_UnitsToDeploy;
  // --- end of the country modifiers and knowledge refresh ---

  // --- Stockpiles and supply needs (stockpiles.cpp), the daily spy step (spymissions.cpp) ---
public:
  // The daily use of all units of supplies (goods 0) or fuel (goods 1), scaled by "UNITS_GOODS_USAGE" and the
  // minimum stockpile modifier; 0 for any other goods.
  CFixedPoint GetMinStockpile(int32_t goods) const;
  // The storage the controlled provinces' infrastructure allows, never below GetMinStockpile; -1.000 (no
  // limit) for goods other than supplies and fuel.
  CFixedPoint GetMaxStockpile(int32_t goods) const;
  // What a convoy should still carry to the province: from its main supply province's daily demand and
  // stock, then bounded by the supply throughput of the owner areas on the way.
  void CalcWantedSupplyConvoyCapacity(const CProvince& province, CFixedPoint& supplies, CFixedPoint& fuel) const;
  // The day's step of the country's spies in every country that owns a province: cards whose action has run
  // its days are carried out and removed, the mission's daily effect where no card is pending (and the
  // mission is not the placed-card one), then the update of the country's own record unless it hunts at home.
  void UpdateSpyMissions();
  // --- end of the stockpiles and the daily spy step ---

  // --- World-market purchases and technology grants of the daily update (worldmarketpurchases.cpp) ---
public:
  // The wanted stock of a goods kind; 0 means the minimum stockpile. Not saved: nothing sets it yet.
  CFixedPoint GetStockTarget(int32_t goods) const { return m_StockTargets[static_cast<size_t>(goods)]; }
  void SetStockTarget(int32_t goods, CFixedPoint target) { m_StockTargets[static_cast<size_t>(goods)] = target; }
  // What the economies of the controlled provinces offer of the goods template, summed.
  CFixedPoint GetLocalSupply(int32_t templateIndex) const;
  // Buys supplies (0) or fuel (1) for the stockpile, from the provinces first at the local price; the cost
  // is booked in the national stockpile, to be paid through the next day's fixed expenses.
  void BuyStockOnWorldMarket(int32_t goods);
  // Takes back every technology share that is no longer valid (a share lasts until the next day).
  void RevokeInvalidTechnologyGrants();

private:
  std::array<CFixedPoint, GOODS_COUNT> m_StockTargets{};
  // --- end of the world-market purchases ---

  // --- The daily update: the first pass's preparation, the second pass's update (dailyupdate.cpp) ---
public:
  // The first pass of the day: capital, sub-unit counts, manpower, neutrality, modifiers, market demand.
  void PrepareDay();
  // The second pass of the day, after the knowledge refresh of every country.
  void DailyUpdate();
  // A capital that the country no longer controls moves to the best owned province: people of fighting age,
  // cores a hundredfold, whole tens of production; unchanged when none scores. The move is recorded in the
  // history unless told otherwise (a loaded game's check: the game that kept running made no move then).
  void CheckCapital(bool recordHistory = true);
  // Every country influenced by this one costs the day's upkeep; when the influence points run out, the
  // influence on that country ends.
  void PayInfluenceUpkeep();
  CFixedPoint GetManpowerInUnits() const { return m_ManpowerInUnits; }
  bool IsBudgetAutoBalanced() const { return m_AutoBalanceBudget; }
  void SetBudgetAutoBalanced(bool on) { m_AutoBalanceBudget = on; }
  // Provinces whose worked buildings take a daily step; the infrastructure spending fills it.
  std::vector<int32_t>& GetInfrastructureWorked() { return m_InfrastructureWorked; }

  // The four per-type counts of sub-units (in production, waiting in unit deployments, in the unit list, needed
  // by the theatres) and the manpower the unit constructions and the waiting units need; HasFilledProdQueue
  // from then on (subunitcounts.cpp).
  void RecountSubUnits();
  // Each controlled province's development index moves toward what its infrastructure and the country's mean
  // market share over the goods call for.
  void SpreadMarketDemand();
  // When the day's money stock, tax income, fixed expenses and slider spending leave a deficit, the sliders in
  // their order give up their spending until it is covered; an economy view is told (whether or not one exists,
  // so that every machine spends alike).
  void CoverDeficit();
  void AddNationalUnity(CFixedPoint amount);
  // Upkeep and the goods templates' values of the day back to 0.
  void ResetDailyCounters();
  // A day of research for every technology of the research at its speed, in technology order; those whose
  // level completed leave the research.
  void ProgressResearch();
  // Keeps the convoys manned: convoys that carry no supplies or lost their route give their transports and
  // escorts back; each supply convoy keeps exactly its desired transports, topped up from the spare ones as far
  // as the world's ship count allows, or none (countryunits.cpp).
  void MaintainConvoys();
  // Today's supply and money balances widen the two balance windows.
  void RecordDailyBalances();
  // The manpower the sub-units of the units set to reinforce hold, by their types' manpower cost.
  void RecalcManpowerInUnits();
  // The manpower gain (GetMaxManpower) less what reinforcing those sub-units and the reserve constructions take.
  void RecalcExtraManpower();
  // Both of the above from one walk over the units, as the end of the day needs them.
  void RecalcUnitManpower();
  // What the sub-units of the reinforcing units hold and lack, by their types' manpower cost.
  struct SUnitManpower
  {
    int64_t held = 0;
    int64_t lacking = 0;
  };
  // The people of the controlled provinces, at least 0.
  void RecalcTotalPopulation();

  // What the country asks of its production sliders: the computer's best economic priority, set by command and
  // saved.
  int32_t GetSliderRequest() const { return m_SliderRequest; }
  void SetSliderRequest(int32_t request) { m_SliderRequest = request; }

private:
  // The production sliders by the AI's script for a computer country or an automated player, the stock
  // sliders by their script for a computer country.
  void BalanceSlidersOfTheDay(const CPlayer* player);
  void UpdateDatedPortraits(const CTorDate& today);
  // Capacity and paths of the convoys; those without purpose, route or port go back to the pools.
  void UpdateConvoysOfTheDay();
  // Adds the controlled provinces' supply demand to the needs.
  void EstimateSupplyNeeds(bool log);
  // An exiled government's supplies and fuel go to its host.
  void HandExileStockToHost();
  SUnitManpower SumReinforcingManpower() const;
  // The manpower gain less the reinforcing sub-units' lack (given) and the reserve constructions.
  void RecalcExtraManpowerLacking(int64_t lacking);

  CFixedPoint m_ManpowerInUnits;
  bool m_AutoBalanceBudget = false;
  // Emptied and refilled every day: an array, whose room is kept, not a list of nodes freed one by one.
  std::vector<int32_t> m_InfrastructureWorked;
  int32_t m_SliderRequest = 0;
  // --- end of the daily update ---

  // --- Ratings among the countries, automatic factories and infrastructure spending (ratings.cpp,
  //     factoryconstruction.cpp, infrastructurespending.cpp) ---
public:
  // 1 to 6 by the countries owning land whose value is strictly larger, as CalcManpowerRating; each value asked
  // is stored with its country.
  int32_t CalcEconomyRating();
  int32_t CalcDiplomacyRating();
  // The manpower of the provinces the country controls.
  CFixedPoint GetControlledManpower() const;
  // A computer-run investment orders at most one new factory by command, in the province that suits it best,
  // from a draw of the AI's own generator weighted by the profits of the templates it can afford; where no
  // province suits a template it upgrades a standing one instead.
  void AutoConstructFactories();
  // Orders the best standing building of the template in a core (else an owned) province one level up.
  void AutoUpgradeFactory(const CEconomyBuildingTemplate& buildingTemplate);
  // The queued item building the same template in the same province; null for none.
  CConstruction* FindEconomyConstruction(const CEconomyBuilding& building) const;
  // Spends the day's infrastructure money on the priority queue from its last entry, then on the general queue
  // from its first; each province worked is remembered once in GetInfrastructureWorked.
  void BuildInfrastructure(CFixedPoint budget);
  // The controlled provinces whose infrastructure is below its maximum level, cores into the priority queue and
  // the others into the general queue, each in id order.
  void RebuildInfrastructureQueues();
  CInfrastructureQueues& GetInfrastructureQueues();
  const CInfrastructureQueues& GetInfrastructureQueues() const;

private:
  std::unique_ptr<CInfrastructureQueues> m_InfrastructureQueues;
  // --- end of the ratings, automatic factories and infrastructure spending ---
};

// A unit that is not in combat: what the country's unit walks pick.
bool IsUnitNotInCombat(const CUnit* unit);

class CCountryDataBase
{
public:
  static constexpr int32_t BUCKET_COUNT = 64;

  // Created empty on first use.
  static CCountryDataBase* GetInstance() { return s_Instance != nullptr ? s_Instance : MakeInstance(); }
  // Deletes the table and its countries (application end); the next use creates an empty one.
  static void DestroyInstance();

  // The countries by index, the null country first.
  int32_t GetCountryCount() const { return static_cast<int32_t>(m_Countries.size()); }
  // Null outside 0 .. count - 1.
  CCountry* GetCountry(int32_t index) const
  {
    return index >= 0 && static_cast<size_t>(index) < m_CountryPointers.size()
               ? m_CountryPointers[static_cast<size_t>(index)]
               : nullptr;
  }
  CCountry* GetCountry(const CCountryTag& tag) const { return GetCountry(tag.GetIndex()); }
  // The registered tag whose letters equal the text's first three in any letter case; the null tag when
  // none does or the text is shorter. "XXX" finds index 0.
  CCountryTag GetCountryByTag(const char* text) const;
  // Exchanges two entries of the country list and nothing else (the tag change).
  void SwapCountries(int32_t first, int32_t second);
  // The localised name and adjective, and the path of the definition file; empty outside the table.
  const CString& GetCountryName(int32_t index) const;
  const CString& GetCountryAdjective(int32_t index) const;
  const CString& GetCountryFile(int32_t index) const;

  // Fills the table from "countries.txt" (tag = definition file in the common folder): the null country,
  // then one country per new tag, each reading its file, then their per-country lists; then the colour
  // check. A table read before is replaced.
  void ReadCountries(ScriptReader& reader);
  // Gives the countries their three colours from "country_colors.txt".
  void ReadColors(ScriptReader& reader);

  // Appends a country with the next index, its lists sized to the table and every other country's grown
  // by it; an empty table gets its null country first. For tools and tests that build a table by hand.
  CCountry* AddCountry(const char* tag);
  // Empties the table.
  void Clear();

private:
  CCountryDataBase();
  ~CCountryDataBase();

  static CCountryDataBase* MakeInstance();
  // Copies the list's pointers for the inline look-ups (GetCountry, the tag's GetCountry); after every change
  // to the list.
  void PublishCountries();
  static int32_t GetBucket(const char* text);
  // Appends a country to the list and its tag to the hash; the per-country lists are left alone.
  CCountry* AppendCountry(const char* letters, const CString& name, const CString& adjective, const CString& file);
  // The null country "---" at index 0, also found as "XXX".
  CCountry* AppendNullCountry();
  // Reads a country's definition file; one that cannot be opened is logged.
  static void ReadCountryFile(CCountry& country, const CString& path);

  // Each country's rule set, which the country names; made with the country, gone after it.
  std::vector<std::unique_ptr<CRule>> m_RuleSets;
  // m_Countries' pointers in its order; before it, so that it outlives the countries.
  std::vector<CCountry*> m_CountryPointers;
  std::vector<std::unique_ptr<CCountry>> m_Countries;
  std::array<std::vector<CCountryTag>, BUCKET_COUNT> m_Buckets;
  std::vector<CString> m_Names;
  std::vector<CString> m_Adjectives;
  std::vector<CString> m_Files;

  static CCountryDataBase* s_Instance;
};

// The Lua classes "CCountryDataBase" (GetTag), "CCountry" (the country queries) and "CCountryList" (IsEnemy).
const SLuaClass& GetCountryDataBaseLuaClass();
const SLuaClass& GetCountryLuaClass();
const SLuaClass& GetCountryListLuaClass();
