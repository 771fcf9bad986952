// The save body of the game state: its members written in their fixed order, read back in any order and
// number, and the loading of a save from a reader or a file on disc.
#include "state/gamestate.h"
#include "state/savereader.h"

#include "combat/greatbattle.h"
#include "core/byteblob.h"
#include "core/exception.h"
#include "core/listshelves.h"
#include "core/log.h"
#include "ai/ai.h"
#include "ai/aiprogress.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "diplomacy/war.h"
#include "economy/construction.h"
#include "economy/convoy.h"
#include "economy/economybuilding.h"
#include "economy/provinceeconomy.h"
#include "nuclear/nuclearforces.h"
#include "orders/battleplan.h"
#include "orders/battleplanmanager.h"
#include "economy/worldmarket.h"
#include "events/victoryconditions.h"
#include "files/discfile.h"
#include "files/memoryfile.h"
#include "ledger/graphstatistics.h"
#include "log/logcategories.h"
#include "map/alliedarea.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/region.h"
#include "map/theatre.h"
#include "net/command.h"
#include "politics/ideology.h"
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "province/nuclearbuild.h"
#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/developerswitches.h"
#include "state/idcounters.h"
#include "state/logswitches.h"
#include "state/provinceknowledge.h"
#include "system/bulkheap.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/parentslots.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// The supply distances' flag as the save being read holds it: the changes of control the load replays set the
// game's own, so it takes this value once the load is done. Set at the start of every load.
bool g_SavedSupplyDistancesOutdated = false;
// Each province's units as the save listed them: province id, count, and each unit's id type and number. Set at
// the start of every load, applied once the units stand in their provinces.
std::vector<int32_t> g_SavedUnitOrders;

// The provinces' unit lists in the order the units came, which fights and walks follow: units read back arrive
// country by country. Provinces with fewer than two units are left out.
void WriteUnitOrders(const CGameState& state, ScriptWriter& writer)
{
  std::vector<int32_t> values;
  for (const CProvince* province : state.GetProvinces())
  {
    if (province == nullptr || province->GetUnits().GetSize() < 2)
      continue;
    values.push_back(province->GetId());
    values.push_back(province->GetUnits().GetSize());
    // Units of the scenario's files keep ids of their own type.
    for (const CUnit* unit : province->GetUnits())
    {
      values.push_back(static_cast<int32_t>(unit->GetId().GetType()));
      values.push_back(static_cast<int32_t>(unit->GetId().GetNumber()));
    }
  }
  if (!values.empty())
    WriteIntegerList(writer, KEYWORD_UNITS_IN_PROVINCE, values);
}

// The read units leave and rejoin their province in the saved order; a unit not standing there is passed over,
// and one the list does not name keeps its place before the others.
void ApplyUnitOrders(CGameState& state)
{
  const std::vector<int32_t>& values = g_SavedUnitOrders;
  for (size_t at = 0; at + 1 < values.size();)
  {
    CProvince* province = state.GetProvince(values[at]);
    const size_t count = static_cast<size_t>(values[at + 1]);
    const size_t first = at + 2;
    at = first + 2 * count;
    if (province == nullptr)
      continue;
    std::vector<CUnit*> listed;
    for (size_t index = first; index < at; index += 2)
    {
      const CID id(static_cast<uint32_t>(values[index]), static_cast<uint32_t>(values[index + 1]));
      auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(id));
      if (unit != nullptr && unit->GetLocation() == province && province->GetUnits().Contains(unit))
        listed.push_back(unit);
    }
    std::vector<CUnit*> current;
    for (CUnit* unit : province->GetUnits())
      if (std::find(listed.begin(), listed.end(), unit) != listed.end())
        current.push_back(unit);
    if (current == listed)
      continue;
    for (CUnit* unit : listed)
    {
      province->RemoveUnit(unit, false);
      province->AddUnit(unit, false);
    }
  }
  g_SavedUnitOrders.clear();
}

// Reset deletes the objects of every unit id up to the unit counter: a save may not make that walk endless.
constexpr int32_t MAX_UNIT_ID_COUNTER = 1 << 24;
// The other counters only hand out numbers; this leaves them far from overflowing.
constexpr int32_t MAX_ID_COUNTER = 1 << 30;
// The run-time id types whose highest numbers the body keeps: from the registry's first run-time type on.
constexpr int32_t RUN_TIME_ID_TYPES = 4711;
// The keys of the six last-battle figures, in the game state's order.
constexpr std::array<int32_t, CGameState::LAST_BATTLE_LOSS_COUNT> LAST_BATTLE_KEYS = {
    KEYWORD_LAST_BATTLE_WINNER_LOSSES,       KEYWORD_LAST_BATTLE_LOSER_LOSSES,
    KEYWORD_LAST_AIR_BATTLE_WINNER_LOSSES,   KEYWORD_LAST_AIR_BATTLE_LOSER_LOSSES,
    KEYWORD_LAST_NAVAL_BATTLE_WINNER_LOSSES, KEYWORD_LAST_NAVAL_BATTLE_LOSER_LOSSES};
constexpr int32_t GREAT_BATTLE_VALUES = 8;

const ScriptToken SPACE(TOKEN_SPACE, " ");
const ScriptToken NEWLINE(TOKEN_NEWLINE, "\n");

// The name of the exceptions a load raises itself.
constexpr const char* SAVE_GAME_SOURCE = "savegame";

// The save's name and the line where its reading stopped go with the reason.
[[noreturn]] void ThrowLoad(int line, const ScriptReader& reader, const char* what)
{
  throw CFileException(line, SAVE_GAME_SOURCE, std::string(what) + ":" + reader.GetLocation().GetString());
}

// Hands each plain element of the member's block to visit with its place from 0. A member with "=" inside
// is unexpected and a nested block malformed; each takes its place all the same.
template <typename Visit> void ReadElements(ScriptReader& reader, Visit&& visit)
{
  int32_t place = 0;
  ReadBlockMembers(reader, [&visit, &place](ScriptReader& in, const ScriptToken&)
  {
    const int32_t at = place++;
    if (!in.GetEqualsToken().IsType(TOKEN_NONE))
      in.SkipValue();
    else if (in.HasUnreadBlock())
      in.ReportMalformed();
    else
      visit(in, at);
  });
}

// A province key: decimal digits only, short enough for 32 bits.
bool ReadProvinceKey(const char* text, int32_t& id)
{
  int32_t value = 0;
  int32_t digits = 0;
  for (; text[digits] != '\0'; ++digits)
  {
    if (text[digits] < '0' || text[digits] > '9' || digits == 9)
      return false;
    value = value * 10 + (text[digits] - '0');
  }
  id = value;
  return digits > 0;
}

// Key, then the values of a block on one line, each followed by a blank in the text form.
void WriteValueLine(ScriptWriter& writer, int32_t key, const std::vector<ScriptToken>& values)
{
  writer.WriteKey(key);
  writer.BeginBlock();
  writer.WriteIndent();
  for (const ScriptToken& value : values)
  {
    writer.WriteToken(value);
    writer.WriteToken(SPACE);
  }
  writer.WriteToken(NEWLINE);
  writer.EndBlock();
}

void WriteElements(ScriptWriter& writer, int32_t key, const std::vector<int32_t>& values)
{
  writer.WriteKey(key);
  writer.BeginBlock();
  for (const int32_t value : values)
    writer.WriteElement(value);
  writer.EndBlock();
}

CCountryTag ReadCountryTag(ScriptReader& reader)
{
  CString text;
  if (!reader.ReadString(text))
    return CCountryTag();
  return CCountryDataBase::GetInstance()->GetCountryByTag(text);
}


// The members of every faction, each under its key; a faction without a key is no faction of the data.
class CFactionMembership : public CPersistent
{
public:
  explicit CFactionMembership(const CList<CFaction*>& factions) : m_Factions(factions) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    for (const CFaction* faction : m_Factions)
      if (faction->GetKeyToken() >= 0)
        writer.WriteMember(faction->GetKeyToken(), *faction);
  }

private:
  const CList<CFaction*>& m_Factions;
};

// The faction whose key has the keyword; null for none.
CFaction* FindFactionByKeyToken(int32_t token)
{
  for (const CIdeologyGroup* group : CIdeologyDataBase::GetInstance()->GetIdeologyGroups())
    if (CFaction* faction = group->GetFaction(); faction->IsValid() && faction->GetKeyToken() == token)
      return faction;
  return nullptr;
}

// A saved faction's block: its stored progress and its members in order, each joining as in play.
void ReadFactionMembers(CFaction& faction, ScriptReader& reader)
{
  ReadBlockMembers(reader, [&faction](ScriptReader& in, const ScriptToken& key)
  {
    if (key.GetType() == KEYWORD_PROGRESS)
    {
      CFixedPoint progress;
      if (in.ReadFixedPoint(progress))
        faction.SetStoredProgress(progress);
    }
    else if (key.GetType() == KEYWORD_COUNTRY)
    {
      CString letters;
      if (!in.ReadString(letters))
        return;
      // Country 0 stands for none and joins nothing.
      const CCountryTag tag = CCountryTag::Find(letters.GetCharPtr());
      CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr;
      if (country == nullptr)
        in.ReportMalformed();
      else
        country->JoinFaction(&faction, false, false);
    }
    else
      in.SkipValue();
  });
}

void WriteBattlePlan(CBattlePlan& plan, ScriptWriter& writer)
{
  writer.WriteKey(KEYWORD_BATTLE_PLAN);
  writer.BeginBlock();
  plan.SetWriteVisibility(true);
  plan.WriteMembers(writer, true);
  plan.SetWriteVisibility(false);
  writer.EndBlock();
}

// Every country's plans in the country order, as the controller's lists hold them; plans read from a save that
// no controller took over yet are the game's plans until one does.
void WriteBattlePlans(const CGameState& state, ScriptWriter& writer)
{
  CList<CBattlePlan*>& loaded = const_cast<CGameState&>(state).GetBattlePlans();
  const CBattlePlanManager* manager = FindBattlePlanManager(state.GetInGameIdler());
  if (!loaded.IsEmpty() || manager == nullptr)
  {
    for (CBattlePlan* plan : loaded)
      WriteBattlePlan(*plan, writer);
    return;
  }
  const std::vector<std::vector<CBattlePlan*>>& lists = manager->GetAllCountryPlans();
  for (size_t index = 1; index < lists.size(); ++index)
    for (CBattlePlan* plan : lists[index])
      WriteBattlePlan(*plan, writer);
}
} // namespace

// The members of the body, with the game state's own state at hand.
class CSaveBody
{
public:
  static void Write(const CGameState& state, ScriptWriter& writer);
  static void ReadMember(CGameState& state, ScriptReader& reader, int32_t key);

private:
  static void WriteAlliedObjectives(const CGameState& state, ScriptWriter& writer);
  static void WriteGreatBattle(const CGreatBattle& battle, ScriptWriter& writer);

  // This machine's player entry; null when it has none (no game runs, or no player is of this machine).
  static CPlayer* GetLocalPlayerEntry(CGameState& state);
  // Where a saved automation goes: null in a shared game, else the local entry or, while there is none, the
  // record that waits for it.
  static CPlayer* GetAutomationTarget(CGameState& state);
  static void ReadAutomation(CGameState& state, ScriptReader& reader);
  static void ReadCounter(ScriptReader& reader, int32_t max, void (*set)(int32_t));
  static void ReadDiplomaticOrganisation(CGameState& state, ScriptReader& reader);
  static void ReadFreeWorkers(ScriptReader& reader);
  static void ReadFiredEvents(CGameState& state, ScriptReader& reader);
  static void ReadAlliedObjectives(CGameState& state, ScriptReader& reader);
  static void ReadGreatBattle(CGameState& state, ScriptReader& reader);
  static void ReadChecksums(CGameState& state, ScriptReader& reader);
  static void ReadCommandsInFlight(CGameState& state, ScriptReader& reader);
  static void ReadProvinceOrCountry(CGameState& state, ScriptReader& reader, int32_t key);
};

// --- Writing ---

void CGameState::WriteMembers(ScriptWriter& writer) const { CSaveBody::Write(*this, writer); }

void CSaveBody::Write(const CGameState& state, ScriptWriter& writer)
{
  writer.WriteMember(KEYWORD_DATE, state.m_Date);
  writer.WriteMember(KEYWORD_PLAYER, CString(state.m_LocalCountry.GetTag()));
  // Each machine has its own local player: in a shared game the automation stays with its machine.
  if (!state.m_Multiplayer)
  {
    const CPlayer& player = state.GetLocalPlayer();
    std::vector<int32_t> automation;
    for (int32_t area = 0; area < CPlayer::AUTOMATION_AREA_COUNT; ++area)
      automation.push_back(player.GetAutomation(area));
    WriteElements(writer, KEYWORD_AI, automation);
    writer.WriteMember(KEYWORD_AUTOMATE_TRADE, player.IsTradeAutomated());
    writer.WriteMember(KEYWORD_AUTOMATE_SLIDERS, player.GetSlidersAutomation());
  }
  writer.WriteMember(KEYWORD_REBEL, GetRebelIdCounter());
  writer.WriteMember(KEYWORD_CONVOY, GetConvoyIdCounter());
  writer.WriteMember(KEYWORD_THEATRE, GetTheatreIdCounter());
  writer.WriteMember(KEYWORD_UNIT, GetUnitIdCounter());
  writer.WriteMember(KEYWORD_LEADER, GetLeaderIdCounter());
  if (state.m_PartyDriftCounter != CGameState::PARTY_DRIFT_COUNTER_START)
    writer.WriteMember(KEYWORD_COUNTER, state.m_PartyDriftCounter);
  writer.WriteMember(KEYWORD_FLAGS, state.m_GlobalFlags);
  writer.WriteMember(KEYWORD_VARIABLES, state.m_GlobalVariables);
  writer.WriteMember(KEYWORD_GAMEPLAYSETTINGS, state.m_GamePlaySettings);
  if (CDeveloperSwitches::Get().IsChanged())
    writer.WriteMember(KEYWORD_CONSOLE_COMMAND, CDeveloperSwitches::Get());
  writer.WriteMember(KEYWORD_VICTORY_CONDITIONS, *state.m_VictoryConditions);
  for (const auto& [id, organisation] : state.m_DiplomaticOrganisations)
    writer.WriteMember(KEYWORD_DIPLOMATIC_ORGANISATION, *organisation);

  // The highest number of each run-time id type, so that a loaded game goes on numbering after them; the
  // production queues' items count among them even when the registry could not enter one, and so do the numbers
  // a unit order reserved for the item's units and brigades (as a read order in flight numbers past them), or
  // the loaded game would hand them out again where the running game does not.
  std::vector<CID> ids(RUN_TIME_ID_TYPES);
  IdRegistry::CollectMaxIds(ids.data(), RUN_TIME_ID_TYPES);
  const auto count = [&ids](const CID& first, int64_t following)
  {
    const int64_t slot = static_cast<int64_t>(first.GetType()) - IdRegistry::SCRIPT_TYPE_LIMIT;
    const int64_t last = int64_t{first.GetNumber()} + following;
    if (first.IsNull() || slot < 0 || slot >= RUN_TIME_ID_TYPES || last > std::numeric_limits<int32_t>::max())
      return;
    CID& highest = ids[static_cast<size_t>(slot)];
    if (last > int64_t{highest.GetNumber()})
      highest = CID(first.GetType(), static_cast<uint32_t>(last));
  };
  for (const CCountry* country : state.m_Countries)
    for (CConstruction* construction : country->GetConstructions())
    {
      count(construction->GetId(), 0);
      if (const CMilitaryConstruction* military = construction->GetMilitary())
      {
        const int64_t units = std::max(construction->GetSize(), 1);
        count(military->GetUnitId(), 2 * units);
        for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : military->GetBrigades())
          count(brigade->GetId(), units);
      }
    }
  for (const CID& id : ids)
    if (id.GetNumber() > 0)
      writer.WriteMember(KEYWORD_ID, id);
  for (const CRebelFaction* faction : state.m_RebelFactions)
  {
    writer.WriteKey(KEYWORD_REBEL_FACTION);
    faction->Write(writer);
  }

  std::vector<int32_t> workers;
  if (const CMap* map = GetMap())
    for (const std::unique_ptr<CRegion>& region : map->GetRegionList())
      workers.push_back(region->GetFreeWorkers());
  WriteElements(writer, KEYWORD_FREE_WORKERS, workers);

  writer.WriteKey(KEYWORD_FIRED_EVENTS);
  writer.BeginBlock();
  for (const std::vector<CGameState::SFiredEvent>& bucket : state.m_FiredEvents)
    for (const CGameState::SFiredEvent& entry : bucket)
      writer.WriteMember(KEYWORD_ID, entry.id);
  writer.EndBlock();

  writer.WriteMember(KEYWORD_WORLDMARKET, *CWorldMarket::GetInstance());
  for (size_t id = 1; id < state.m_Provinces.size(); ++id)
    if (const CProvince* province = state.m_Provinces[id])
      writer.WriteNamedObject(CString(static_cast<int32_t>(id)), *province);
  for (size_t index = 1; index < state.m_Countries.size(); ++index)
    writer.WriteNamedObject(CString(state.m_Countries[index]->GetCountryTag().GetTag()), *state.m_Countries[index]);
  // Each sunk ship under its owner's tag.
  writer.WriteKey(KEYWORD_SUNK_SHIPS);
  writer.BeginBlock();
  for (const CSubUnit* ship : state.m_SunkShips)
    writer.WriteNamedObject(CString(ship->GetOwnerTag().GetTag()), *ship);
  writer.EndBlock();
  writer.WriteMember(KEYWORD_WEATHER, state.m_WeatherManager);
  // Each faction under its key's keyword; a blank line follows the block.
  writer.WriteMember(KEYWORD_FACTION, CFactionMembership(state.m_Factions));
  writer.WriteToken(NEWLINE);
  writer.WriteMember(KEYWORD_DIPLOMACY, state.m_Diplomacy);
  writer.WriteMember(KEYWORD_COMBAT, state.m_CombatManager);
  for (const CWar* war : state.m_ActiveWars)
    writer.WriteMember(KEYWORD_ACTIVE_WAR, *war);
  for (const CWar* war : state.m_PreviousWars)
    writer.WriteMember(KEYWORD_PREVIOUS_WAR, *war);
  writer.WriteMember(KEYWORD_INCOME_STATISTICS, *state.m_IncomeStatistics);
  writer.WriteMember(KEYWORD_NATION_SIZE_STATISTICS, *state.m_NationSizeStatistics);
  WriteAlliedObjectives(state, writer);
  for (const CGreatBattle* battle : state.m_GreatBattles)
    WriteGreatBattle(*battle, writer);
  WriteBattlePlans(state, writer);
  // The last decided battles' losses, which conditions read in the hours after.
  for (int32_t index = 0; index < CGameState::LAST_BATTLE_LOSS_COUNT; ++index)
    if (state.m_LastBattleLosses[static_cast<size_t>(index)] != 0)
      writer.WriteMember(LAST_BATTLE_KEYS[static_cast<size_t>(index)], state.m_LastBattleLosses[static_cast<size_t>(index)]);
  // The picks the fired events still wait for: a loaded game accepts them as the running one would.
  state.m_PendingEventPicks.Write(writer, KEYWORD_PENDING_EVENT_PICKS);
  // The timed sight still running and the spies' reveals, which the countries' levels are rebuilt from.
  GetProvinceKnowledge(state).Write(writer, state);
  WriteUnitOrders(state, writer);
  // The majors as the last month's rating ranked them, until the next month's, and the rating histories.
  state.WriteMajorRanking(writer);

  // The generator's position and the checksums last copied from it, so that a loaded or joining game
  // draws and compares as the saved one would have.
  writer.WriteMember(KEYWORD_SEED, GetRandomSeed());
  writer.WriteMember(KEYWORD_COUNT, GetRandomCount());
  WriteElements(writer, KEYWORD_CHECKSUM, std::vector<int32_t>(state.m_Checksums.begin(), state.m_Checksums.end()));
  // Whether the game had started, and the AI's generator, which this machine draws from alone: a loaded
  // game's AI goes on where the saved one stood.
  if (state.m_ActiveFlag)
    writer.WriteMember(KEYWORD_ACTIVE, true);
  // The supply distances wait for their recomputation in the next hour, as in the saved game.
  if (state.m_SupplyDistancesOutdated)
    writer.WriteMember(KEYWORD_SUPPLY, true);
  writer.WriteMember(KEYWORD_AI_SEED, state.m_AIRandom.GetSeed());
  writer.WriteMember(KEYWORD_AI_COUNT, static_cast<int32_t>(state.m_AIRandom.GetDrawCount()));
  // The AIs' own progress, which the loaded game's AIs take up (nothing else on any machine reads it).
  // A loaded game whose AIs are not made yet still holds what it read.
  std::vector<int32_t> firstPasses = state.m_SavedAIFirstPasses;
  std::vector<int32_t> setups = state.m_SavedAISetups;
  for (const CTorAI* ai : state.m_AIs)
  {
    const int32_t index = ai->GetCountryTag().GetIndex();
    if (!ai->HasCompletedPass())
      firstPasses.push_back(index);
    if (ai->IsSetupPending())
      setups.push_back(index);
  }
  for (std::vector<int32_t>* indices : {&firstPasses, &setups})
  {
    std::sort(indices->begin(), indices->end());
    indices->erase(std::unique(indices->begin(), indices->end()), indices->end());
  }
  if (!firstPasses.empty())
    WriteIntegerList(writer, KEYWORD_AI_FIRST_PASS, firstPasses);
  if (!setups.empty())
    WriteIntegerList(writer, KEYWORD_AI_SETUP_PENDING, setups);
  WriteAIProgress(state, writer);
}

void CSaveBody::WriteAlliedObjectives(const CGameState& state, ScriptWriter& writer)
{
  bool any = false;
  for (const CList<SAlliedObjectiveRequest>& requests : state.m_RequestsTo)
    for (const SAlliedObjectiveRequest& request : requests)
      any = any || !request.countries.IsEmpty();
  if (!any)
    return;
  writer.WriteKey(KEYWORD_ALLIED_OBJECTIVES);
  writer.BeginBlock();
  // One triple a line: province, the country that asked, the country asked.
  for (size_t asked = 0; asked < state.m_RequestsTo.size(); ++asked)
    for (const SAlliedObjectiveRequest& request : state.m_RequestsTo[asked])
      for (const int32_t requester : request.countries)
      {
        writer.WriteIndent();
        for (const int32_t value : {request.provinceId, requester, static_cast<int32_t>(asked)})
        {
          writer.WriteToken(ScriptToken::FromInt(value));
          writer.WriteToken(SPACE);
        }
        writer.WriteToken(NEWLINE);
      }
  writer.EndBlock();
}

void CSaveBody::WriteGreatBattle(const CGreatBattle& battle, ScriptWriter& writer)
{
  WriteValueLine(writer, KEYWORD_GREATBATTLE,
                 {ScriptToken::FromInt(battle.GetCountryIndex()), ScriptToken::FromInt(battle.GetProvinceId()),
                  ScriptToken(TOKEN_STRING, battle.GetDate().ToText()), ScriptToken::FromInt(battle.GetManpowerLost()),
                  ScriptToken::FromInt(battle.GetMoneyLost()), ScriptToken::FromInt(battle.GetRegimentsDestroyed()),
                  ScriptToken::FromInt(battle.GetAirWingsDestroyed()), ScriptToken::FromInt(battle.GetShipsLost())});
}

// --- Reading ---

void CGameState::ReadMember(ScriptReader& reader, int32_t key) { CSaveBody::ReadMember(*this, reader, key); }

void CSaveBody::ReadMember(CGameState& state, ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DATE:
    reader.ReadDate(state.m_Date);
    break;
  case KEYWORD_PLAYER:
    // The local country comes from the players and their controllers.
    break;
  case KEYWORD_AI:
  case KEYWORD_CONTROLLER:
    ReadAutomation(state, reader);
    break;
  case KEYWORD_AUTOMATE_TRADE:
  {
    bool automated = false;
    if (reader.ReadBool(automated))
      if (CPlayer* player = GetAutomationTarget(state))
        player->SetTradeAutomated(automated);
    break;
  }
  case KEYWORD_AUTOMATE_SLIDERS:
  {
    int32_t setting = 0;
    if (reader.ReadInt(setting, 0, CPlayer::MAX_SLIDERS_AUTOMATION))
      if (CPlayer* player = GetAutomationTarget(state))
        player->SetSlidersAutomation(setting);
    break;
  }
  case KEYWORD_REBEL:
    ReadCounter(reader, MAX_ID_COUNTER, SetRebelIdCounter);
    break;
  case KEYWORD_CONVOY:
    ReadCounter(reader, MAX_ID_COUNTER, SetConvoyIdCounter);
    break;
  case KEYWORD_THEATRE:
    ReadCounter(reader, MAX_ID_COUNTER, SetTheatreIdCounter);
    break;
  case KEYWORD_UNIT:
    ReadCounter(reader, MAX_UNIT_ID_COUNTER, SetUnitIdCounter);
    break;
  case KEYWORD_LEADER:
    ReadCounter(reader, MAX_ID_COUNTER, SetLeaderIdCounter);
    break;
  case KEYWORD_COUNTER:
  {
    int32_t counter = 0;
    if (reader.ReadInt(counter, CGameState::PARTY_DRIFT_COUNTER_START, INT32_MAX))
      state.m_PartyDriftCounter = counter;
    break;
  }
  case KEYWORD_FLAGS:
    reader.ReadObject(state.m_GlobalFlags);
    break;
  case KEYWORD_VARIABLES:
    reader.ReadObject(state.m_GlobalVariables);
    break;
  case KEYWORD_GAMEPLAYSETTINGS:
    reader.ReadObject(state.m_GamePlaySettings);
    break;
  case KEYWORD_CONSOLE_COMMAND:
    reader.ReadObject(CDeveloperSwitches::Get());
    break;
  case KEYWORD_VICTORY_CONDITIONS:
    reader.ReadObject(*state.m_VictoryConditions);
    break;
  case KEYWORD_DIPLOMATIC_ORGANISATION:
    ReadDiplomaticOrganisation(state, reader);
    break;
  case KEYWORD_ID:
  {
    CID id;
    if (reader.ReadId(id) && reader.CheckRange(id.GetNumber(), 0, INT32_MAX))
      IdRegistry::RestoreCounter(id);
    break;
  }
  case KEYWORD_FREE_WORKERS:
    ReadFreeWorkers(reader);
    break;
  case KEYWORD_FIRED_EVENTS:
    ReadFiredEvents(state, reader);
    break;
  case KEYWORD_WORLDMARKET:
    reader.ReadObject(*CWorldMarket::GetInstance());
    break;
  case KEYWORD_MAJOR_RANKING:
    state.ReadMajorRanking(reader);
    break;
  case KEYWORD_SUNK_SHIPS:
    ReadBlockMembers(reader, [&state](ScriptReader& in, const ScriptToken& key)
    {
      const CCountryTag tag = CCountryTag::Find(key.GetText());
      if (!tag.IsValid() || tag.GetCountry() == nullptr || !in.HasUnreadBlock())
      {
        in.SkipValue();
        return;
      }
      auto ship = std::make_unique<CShip>();
      ship->SetOwnerTag(tag);
      in.ReadObject(*ship);
      state.m_SunkShips.Append(ship.release());
    });
    break;
  case KEYWORD_ACTIVE_WAR:
  case KEYWORD_PREVIOUS_WAR:
  {
    // Owned by its list before it reads; its members join as in play.
    auto* war = new CWar;
    (key == KEYWORD_ACTIVE_WAR ? state.m_ActiveWars : state.m_PreviousWars).Append(war);
    reader.ReadObject(*war);
    break;
  }
  case KEYWORD_REBEL_FACTION:
  {
    // Owned by its list before it reads; a save's taken provinces have had their sieges.
    auto* faction = new CRebelFaction;
    state.m_RebelFactions.Append(faction);
    SetReadingRebelSave(true);
    reader.ReadObject(*faction);
    SetReadingRebelSave(false);
    break;
  }
  case KEYWORD_BATTLE_PLAN:
  {
    // Kept until the in-game controller takes them into its lists.
    auto* plan = new CBattlePlan;
    state.m_BattlePlans.Append(plan);
    plan->ReadMembers(reader);
    break;
  }
  case KEYWORD_WEATHER:
    reader.ReadObject(state.m_WeatherManager);
    break;
  case KEYWORD_FACTION:
    ReadBlockMembers(reader, [](ScriptReader& in, const ScriptToken& key)
    {
      if (CFaction* faction = FindFactionByKeyToken(key.GetType()))
        ReadFactionMembers(*faction, in);
      else
        in.SkipValue();
    });
    break;
  case KEYWORD_DIPLOMACY:
    reader.ReadObject(state.m_Diplomacy);
    break;
  case KEYWORD_COMBAT:
    reader.ReadObject(state.m_CombatManager);
    break;
  case KEYWORD_INCOME_STATISTICS:
    reader.ReadObject(*state.m_IncomeStatistics);
    break;
  case KEYWORD_NATION_SIZE_STATISTICS:
    reader.ReadObject(*state.m_NationSizeStatistics);
    break;
  case KEYWORD_ALLIED_OBJECTIVES:
    ReadAlliedObjectives(state, reader);
    break;
  case KEYWORD_GREATBATTLE:
    ReadGreatBattle(state, reader);
    break;
  case KEYWORD_COMMANDLIST:
    ReadCommandsInFlight(state, reader);
    break;
  case KEYWORD_PENDING_EVENT_PICKS:
    state.m_PendingEventPicks.ReadEntry(reader);
    break;
  case KEYWORD_REVEAL:
    GetProvinceKnowledge(state).Read(reader, state);
    break;
  case KEYWORD_LAST_BATTLE_WINNER_LOSSES:
  case KEYWORD_LAST_BATTLE_LOSER_LOSSES:
  case KEYWORD_LAST_AIR_BATTLE_WINNER_LOSSES:
  case KEYWORD_LAST_AIR_BATTLE_LOSER_LOSSES:
  case KEYWORD_LAST_NAVAL_BATTLE_WINNER_LOSSES:
  case KEYWORD_LAST_NAVAL_BATTLE_LOSER_LOSSES:
  {
    const auto slot = std::find(LAST_BATTLE_KEYS.begin(), LAST_BATTLE_KEYS.end(), key) - LAST_BATTLE_KEYS.begin();
    int32_t loss = 0;
    if (reader.ReadInt(loss, 0, INT32_MAX))
      state.m_LastBattleLosses[static_cast<size_t>(slot)] = loss;
    break;
  }
  case KEYWORD_SEED:
  {
    int32_t seed = 0;
    if (reader.ReadInt(seed, INT32_MIN, INT32_MAX))
    {
      SetRandomSeed(seed);
      RestoreRandomState();
    }
    break;
  }
  case KEYWORD_COUNT:
  {
    int32_t count = 0;
    if (reader.ReadInt(count, 0, MAX_RANDOM_COUNT))
    {
      SetRandomCount(count);
      RestoreRandomState();
    }
    break;
  }
  case KEYWORD_CHECKSUM:
    ReadChecksums(state, reader);
    break;
  case KEYWORD_AI_SEED:
  {
    int32_t seed = 0;
    if (reader.ReadInt(seed, INT32_MIN, INT32_MAX))
      state.m_AIRandom.Seed(seed);
    break;
  }
  case KEYWORD_AI_COUNT:
  {
    // After the seed, as the body writes them.
    int32_t draws = 0;
    if (reader.ReadInt(draws, 0, MAX_RANDOM_COUNT))
      state.m_AIRandom.Restore(state.m_AIRandom.GetSeed(), static_cast<uint32_t>(draws));
    break;
  }
  case KEYWORD_ACTIVE:
    reader.ReadBool(state.m_ActiveFlag);
    break;
  case KEYWORD_SUPPLY:
    reader.ReadBool(g_SavedSupplyDistancesOutdated);
    break;
  case KEYWORD_AI_FIRST_PASS:
  case KEYWORD_AI_SETUP_PENDING:
  {
    std::vector<int32_t> indices;
    ReadIntegerList(reader, indices);
    const int32_t count = static_cast<int32_t>(state.m_Countries.size());
    if (std::any_of(indices.begin(), indices.end(), [count](int32_t index) { return index <= 0 || index >= count; }))
    {
      // A list naming no country of this world is dropped whole: those AIs go on as complete.
      reader.ReportMalformed();
      break;
    }
    (key == KEYWORD_AI_FIRST_PASS ? state.m_SavedAIFirstPasses : state.m_SavedAISetups) = indices;
    break;
  }
  case KEYWORD_AI_UNITS:
    ReadAIProgress(state, reader);
    break;
  case KEYWORD_UNITS_IN_PROVINCE:
  {
    std::vector<int32_t> values;
    ReadIntegerList(reader, values);
    // Province, count and that many id pairs, to the end: any other shape is dropped whole.
    size_t at = 0;
    while (at + 1 < values.size() && values[at + 1] >= 0 &&
           static_cast<size_t>(values[at + 1]) <= (values.size() - at - 2) / 2)
      at += 2 + 2 * static_cast<size_t>(values[at + 1]);
    if (at != values.size())
    {
      reader.ReportMalformed();
      break;
    }
    g_SavedUnitOrders = std::move(values);
    break;
  }
  default:
    ReadProvinceOrCountry(state, reader, key);
    break;
  }
}

CPlayer* CSaveBody::GetLocalPlayerEntry(CGameState& state)
{
  CPlayer& player = state.GetLocalPlayer();
  return &player != &state.m_DefaultPlayer ? &player : nullptr;
}

CPlayer* CSaveBody::GetAutomationTarget(CGameState& state)
{
  // Read and dropped in a shared game, as the body of one leaves it out.
  if (state.m_Multiplayer)
    return nullptr;
  if (CPlayer* player = GetLocalPlayerEntry(state))
    return player;
  state.m_HasLoadedAutomation = true;
  return &state.m_LoadedAutomation;
}

void CSaveBody::ReadAutomation(CGameState& state, ScriptReader& reader)
{
  CPlayer* player = GetAutomationTarget(state);
  ReadElements(reader, [player](ScriptReader& in, int32_t area)
  {
    int32_t automated = 0;
    if (area < CPlayer::AUTOMATION_AREA_COUNT && in.ReadInt(automated, 0, 1) && player != nullptr)
      player->SetAutomation(area, automated);
  });
}

void CSaveBody::ReadCounter(ScriptReader& reader, int32_t max, void (*set)(int32_t))
{
  int32_t next = 0;
  if (reader.ReadInt(next, 1, max))
    set(next);
}

void CSaveBody::ReadDiplomaticOrganisation(CGameState& state, ScriptReader& reader)
{
  const CDiplomaticOrganisationDefinition nameless(0, CString(), CString());
  CDiplomaticOrganisation saved(nameless);
  reader.ReadObject(saved);
  // The id was checked against the organisation table; a block without one names no organisation.
  if (!saved.HasReadId())
    return;
  std::unique_ptr<CDiplomaticOrganisation>& entry = state.m_DiplomaticOrganisations[saved.GetId()];
  if (entry == nullptr)
  {
    const CDiplomaticOrganisationDefinition& definition =
        *CDiplomaticOrganisationTable::Get()->GetDefinition(saved.GetId());
    if (saved.GetId() == 0)
      entry = std::make_unique<CNullDiplomaticOrganisation>(definition);
    else
      entry = std::make_unique<CDiplomaticOrganisation>(definition);
  }
  entry->TakeSavedState(saved);
}

void CSaveBody::ReadFreeWorkers(ScriptReader& reader)
{
  const CMap* map = GetMap();
  const size_t regions = map != nullptr ? map->GetRegionList().size() : 0;
  ReadElements(reader, [map, regions](ScriptReader& in, int32_t place)
  {
    int32_t workers = 0;
    // Values beyond the map's regions have no region to go to.
    if (static_cast<size_t>(place) >= regions || !in.ReadInt(workers, 0, INT32_MAX))
      return;
    CRegion& region = *map->GetRegionList()[static_cast<size_t>(place)];
    region.SetFreeWorkers(workers);
    if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
      KLOG(LOG_VAK_DEBUG) << "free workers reading " << region.GetName() << " " << workers << std::endl;
  });
}

void CSaveBody::ReadCommandsInFlight(CGameState& state, ScriptReader& reader)
{
  // All or none: run without one of them, the others could come out of their place.
  CommandList read;
  bool good = reader.HasUnreadBlock();
  ReadBlockMembers(reader, [&read, &good](ScriptReader& in, const ScriptToken& key)
  {
    std::unique_ptr<CCommand> command = good ? CCommandFactory().CreateCommand(in, key.GetType()) : nullptr;
    if (command == nullptr)
    {
      good = false;
      in.SkipBlockTokens();
      return;
    }
    const int32_t errorsBefore = in.GetTotalErrorCount();
    in.ReadObject(*command);
    if (in.GetTotalErrorCount() != errorsBefore)
      good = false;
    read.push_back(std::move(command));
  });
  if (!good)
  {
    KLOG(LOG_KESTREL_ERROR) << "The commands in flight of " << reader.GetFileName()
                            << " do not read: the loaded game runs without them" << std::endl;
    return;
  }
  for (std::unique_ptr<CCommand>& command : read)
    state.m_CommandsInFlight.push_back(std::move(command));
}

void CSaveBody::ReadFiredEvents(CGameState& state, ScriptReader& reader)
{
  ReadBlockMembers(reader, [&state](ScriptReader& in, const ScriptToken& key)
  {
    if (!key.IsType(KEYWORD_ID))
    {
      in.SkipValue();
      return;
    }
    CID id;
    if (!in.ReadId(id))
      return;
    // Only events: an entry naming another object would outlive it.
    if (id.GetType() != CGameState::EVENT_ID_TYPE)
    {
      in.ReportMalformed();
      return;
    }
    const CReferenceObject* event = IdRegistry::Find(id);
    if (event == nullptr)
      return;
    // Appended, not put in front: the chains keep the order they were written in.
    state.m_FiredEvents[CGameState::GetFiredEventBucket(id)].push_back({id, event});
    ++state.m_FiredEventCount;
  });
}

void CSaveBody::ReadAlliedObjectives(CGameState& state, ScriptReader& reader)
{
  // Triples of province, the country that asked and the country asked; a triple with a value out of its
  // range, or cut short, is dropped whole.
  const int32_t lastProvince = state.GetProvinceCount() - 1;
  const int32_t lastCountry = state.GetCountryCount() - 1;
  std::vector<int32_t> values;
  std::vector<bool> good;
  ReadBlockMembers(reader, [&](ScriptReader& in, const ScriptToken&)
  {
    int32_t value = 0;
    bool read = false;
    if (!in.GetEqualsToken().IsType(TOKEN_NONE))
      in.SkipValue();
    else if (in.HasUnreadBlock())
      in.ReportMalformed();
    else if (values.size() % 3 == 0)
      read = in.ReadInt(value, 0, lastProvince);
    else
      read = in.ReadInt(value, 1, lastCountry);
    values.push_back(value);
    good.push_back(read);
  });
  for (size_t i = 0; i + 2 < values.size(); i += 3)
    if (good[i] && good[i + 1] && good[i + 2])
      state.AddAlliedObjective(values[i], values[i + 2], values[i + 1]);
  if (values.size() % 3 != 0)
    reader.ReportMalformed();
}

void CSaveBody::ReadGreatBattle(CGameState& state, ScriptReader& reader)
{
  const int32_t lastProvince = state.GetProvinceCount() - 1;
  const int32_t lastCountry = state.GetCountryCount() - 1;
  CGreatBattle battle;
  int32_t place = 0;
  bool good = true;
  // The first eight tokens, each taken as a text; anything after them is passed.
  ReadBlockMembers(reader, [&](ScriptReader& in, const ScriptToken&)
  {
    const int32_t at = place++;
    if (at >= GREAT_BATTLE_VALUES)
      return;
    if (!in.GetEqualsToken().IsType(TOKEN_NONE))
    {
      in.SkipValue();
      good = false;
      return;
    }
    if (in.HasUnreadBlock())
    {
      good = in.ReportMalformed();
      return;
    }
    if (at == 2)
    {
      CTorDate date;
      good = in.ReadDate(date) && good;
      battle.SetDate(date);
      return;
    }
    int32_t value = 0;
    const bool read = at == 0   ? in.ReadPlainInt(value, 0, lastCountry)
                      : at == 1 ? in.ReadPlainInt(value, 0, lastProvince)
                                : in.ReadPlainInt(value, INT32_MIN, INT32_MAX);
    good = read && good;
    switch (at)
    {
    case 0:
      battle.SetCountryIndex(value);
      break;
    case 1:
      battle.SetProvinceId(value);
      break;
    case 3:
      battle.SetManpowerLost(value);
      break;
    case 4:
      battle.SetMoneyLost(value);
      break;
    case 5:
      battle.SetRegimentsDestroyed(value);
      break;
    case 6:
      battle.SetAirWingsDestroyed(value);
      break;
    default:
      battle.SetShipsLost(value);
      break;
    }
  });
  if (place < GREAT_BATTLE_VALUES)
    good = reader.ReportMalformed();
  if (good)
    state.m_GreatBattles.Append(new CGreatBattle(battle));
}

void CSaveBody::ReadChecksums(CGameState& state, ScriptReader& reader)
{
  ReadElements(reader, [&state](ScriptReader& in, int32_t place)
  {
    int32_t value = 0;
    if (place < CGameState::CHECKSUM_COUNT && in.ReadInt(value, INT32_MIN, INT32_MAX))
      state.m_Checksums[static_cast<size_t>(place)] = value;
  });
}

void CSaveBody::ReadProvinceOrCountry(CGameState& state, ScriptReader& reader, int32_t key)
{
  const char* text = reader.GetKeyToken().GetText();
  int32_t id = 0;
  if (ReadProvinceKey(text, id) && id > 0 && id < state.GetProvinceCount())
  {
    if (CProvince* province = state.GetProvince(id))
    {
      reader.ReadObject(*province);
      return;
    }
  }
  else
  {
    const CCountryTag tag = CCountryDataBase::GetInstance()->GetCountryByTag(text);
    if (CCountry* country = tag.IsValid() ? state.GetCountry(tag.GetIndex()) : nullptr)
    {
      reader.ReadObject(*country);
      return;
    }
  }
  state.CPersistent::ReadMember(reader, key);
}

// --- Loading ---

bool CGameState::LoadSaveGame(ScriptReader& reader)
{
  // The game before goes whole and the saved one is made whole.
  const CBulkHeapScope bulk;
  // The reset dates what it restarts (a province's last convoy attack) by the current date: the previous
  // game's date would reach the loaded game where the save keeps no date of its own.
  m_Date = CTorDate();
  // No node shelved through the old world's freeing and the new one's making: shelved nodes lie scattered over
  // the old world's memory and keep the heap from joining its freed blocks, so the new world's blocks cost it more.
  const CListShelvesClosedScope shelvesClosed;
  Reset();
  ResetIdCounters();
  m_LoadedFromSave = true;
  g_SavedSupplyDistancesOutdated = false;
  g_SavedUnitOrders.clear();
  for (CCountry* country : m_Countries)
    country->SetInGameIdler(m_Idler);
  try
  {
    reader.ReadObject(*this);
    // Our readers end a block quietly at the end of the input: a save cut off inside one is caught here.
    if (reader.IsBad())
      ThrowLoad(__LINE__, reader, "the save holds what no writer produces");
    if (reader.GetLexer()->GetOpenBlockCount() > 0)
      ThrowLoad(__LINE__, reader, "the save ends inside a block");
    if (reader.PeekType() != TOKEN_END)
      ThrowLoad(__LINE__, reader, "a \"}\" that closes no block ends the save early");
  }
  catch (const CFileException& exception)
  {
    // What was read stays: the caller decides, and never starts a game from it.
    KLOG(LOG_ERROR) << "Failed to load save file " << "File exception: " << exception.GetText() << std::endl;
    return false;
  }
  // Armies written aboard their carriers, and fleets written in their place, go below their parents again.
  for (CCountry* country : m_Countries)
  {
    // Those with a saved place among their parent's children last, nearest the front first, so that each finds
    // the siblings before it in place.
    std::vector<CUnit*> units;
    for (CUnit* unit : country->GetUnits())
      units.push_back(unit);
    std::stable_sort(units.begin(), units.end(),
                     [](const CUnit* a, const CUnit* b) { return PeekParentSlot(*a) < PeekParentSlot(*b); });
    for (CUnit* unit : units)
      unit->ResolveParent();
  }
  ClearParentSlots();
  // The battles name the wars the body reads after them.
  m_CombatManager.ResolveWars();
  // The owner areas are not saved: they are made again from the provinces each country controls, whole, so that
  // nothing of the areas before the load is kept.
  COwnerArea::ClearAllAreas();
  COwnerArea::BuildAllAreas();
  CSupplierArea::RebuildAfterLoad();
  CTheatre::SetUpAllTheatres(false);
  for (CCountry* country : m_Countries)
    for (const std::unique_ptr<CConvoy>& convoy : country->GetConvoyList())
      if (convoy->NeedsPathSearch())
        convoy->RecalculatePath();
  RelistSilos();
  PrepareWorld(false);
  // Once every unit stands where it was saved, the groups at their bases too.
  ApplyUnitOrders(*this);
  // The changes of control the load replays ask for a recomputation the saved game may have made already.
  m_SupplyDistancesOutdated = g_SavedSupplyDistancesOutdated;
  return true;
}

void CGameState::RelistSilos()
{
  for (CProvince* province : m_Provinces)
  {
    if (province == nullptr)
      continue;
    CSpecialBuilding* silo = province->GetProvinceEconomy().GetSpecialBuilding();
    if (silo == nullptr)
      continue;
    const CCountryTag& tag = province->GetController();
    CCountry* controller = tag.IsValid() ? tag.GetCountry() : nullptr;
    silo->FinishRead(controller);
    silo->SetCountry(controller != nullptr ? tag : NULL_COUNTRY_TAG);
    if (controller != nullptr && province->GetSpecialBuilding() != nullptr)
      controller->AddSiloProvince(province->GetId());
  }
}

void CGameState::CountSilos()
{
  for (CProvince* province : m_Provinces)
  {
    const CSpecialBuilding* silo = province != nullptr ? province->GetSpecialBuilding() : nullptr;
    const CCountryTag& tag = province != nullptr ? province->GetController() : NULL_COUNTRY_TAG;
    CCountry* controller = tag.IsValid() ? tag.GetCountry() : nullptr;
    if (silo == nullptr || controller == nullptr || silo->GetSubUnit() == nullptr)
      continue;
    const CSubUnitDefinition& missile = silo->GetSubUnit()->GetDefinition();
    controller->GetNuclearForces().AddSiloStrength(missile.GetNuclearAttack() / 100 + missile.GetRange() / 1000);
  }
  // Missiles, silos, submarines and nuclear power: unbooked, as a loaded game holds the months' records already.
  for (CCountry* country : m_Countries)
    if (country != nullptr && country->GetNumberOfOwnedProvinces() >= 1 && !country->IsRebels())
      RecountSubmarineMissiles(country->GetNuclearForces(), nullptr);
}

std::unique_ptr<ScriptReader> MakeSaveReader(std::unique_ptr<CByteBlob> bytes, const CString& name)
{
  const bool binary = bytes->GetSize() >= 2 && bytes->GetData()[0] == (KEYWORD_DATE & 0xFF) &&
                      bytes->GetData()[1] == (KEYWORD_DATE >> 8);
  auto* memory = new MemoryFile(bytes.release(), false, binary ? FileStream::TYPE_BINARY : FileStream::TYPE_TEXT, true);
  memory->SetName(name);
  Lexer* lexer = binary ? static_cast<Lexer*>(new BinaryLexer(memory, true)) : new TextLexer(memory, true);
  return std::make_unique<ScriptReader>(lexer, ScriptReader::FALLBACK_FILE_NAME, true);
}

bool CCurrentGameState::LoadSaveFile(const CString& path)
{
  std::unique_ptr<ScriptReader> reader;
  try
  {
    auto bytes = std::make_unique<CByteBlob>();
    {
      DiscFile file(path, FileStream::TYPE_BINARY, false);
      file.ReadAll(*bytes);
    }
    reader = MakeSaveReader(std::move(bytes), path);
  }
  catch (const CFileException& exception)
  {
    KLOG(LOG_ERROR) << "Failed to load save file " << "File exception: " << exception.GetText() << std::endl;
    return false;
  }
  return LoadSaveGame(*reader);
}
