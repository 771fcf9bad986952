/*
 * Fills the game's databases from their data files in a fixed sequence of numbered stages, and
 * takes them down again at the end. LoadGameDatabases walks the STAGES table and passes one
 * CStageRun to each stage; it carries the caller's hooks, the resolved file paths and the time of
 * the last timing line. A stage typically opens its file as a ScriptReader and gives it to the
 * database concerned. Order matters both ways: later stages use what earlier ones made, and
 * DestroyGameDatabases drops users before the things they name. The two halves share one flag,
 * which tells whether the loading made the modifier keys.
 */
#include "application/databaseloading.h"

#include "combat/combatevent.h"
#include "config/directorysettings.h"
#include "config/rule.h"
#include "core/exception.h"
#include "core/log.h"
#include "country/country.h"
#include "country/triggeredmodifier.h"
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/goodspool.h"
#include "economy/population.h"
#include "economy/populationdemands.h"
#include "espionage/spycarddatabase.h"
#include "events/musicmanager.h"
#include "events/onactions.h"
#include "events/victoryconditions.h"
#include "files/virtualfilesystem.h"
#include "history/historydatabase.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "politics/governmentdatabase.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/law.h"
#include "politics/ministertype.h"
#include "politics/nationalidea.h"
#include "politics/policy.h"
#include "politics/occupationpolicy.h"
#include "politics/rebeltype.h"
#include "politics/revoltmanager.h"
#include "script/lexer.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "diplomacy/organisation.h"
#include "diplomacy/organisationaction.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "trigger/politicsconditions.h"
#include "unit/subunitdatabase.h"
#include "unit/traits.h"

#include <array>
#include <utility>
#include <vector>

namespace
{
// Indexed by EDatabaseFile, so the names must stand in the enum's order: one inserted out of place
// makes every later file open under the wrong entry. A name left out at the end still compiles and
// leaves a null pointer there.
constexpr const char* FILE_NAMES[DB_FILE_COUNT] = {
    "technology.txt",         "static_modifiers.txt",     "event_modifiers.txt",  "buildings.txt",
    "governments.txt",        "countries.txt",            "country_colors.txt",   "triggered_modifiers.txt",
    "on_actions.txt",         "rebel_types.txt",          "faction_aims.txt",     "unit_upgrades.txt",
    "minister_types.txt",     "government_positions.txt", "ideologies.txt",       "laws.txt",
    "traits.txt",             "combat_events.txt",        "occupation_policies.txt", "economy_buildings.txt",
    "goods.txt",              "population_templates.txt", "population_demands.txt", "national_ideas.txt",
    "policies.txt",           "organisation_actions.txt", "organisations.txt",
};


// The modifier keys were made by the loading (not by someone before it), so its end deletes them.
bool s_OwnModifierKeys = false;

// What one loading carries from stage to stage. The hooks are held by reference, so they must
// outlive the run; LoadGameDatabases keeps it as a local for that reason.
class CStageRun
{
public:
  explicit CStageRun(const SDatabaseLoadHooks& hooks) : m_Hooks(hooks) {}

  // Without a clock each reading is 0, so the timing lines are still written but show a span of 0.
  // Memory answers 0 in the same way.
  double Clock() const { return m_Hooks.clock ? m_Hooks.clock() : 0.0; }
  uint64_t Memory() const { return m_Hooks.memory ? m_Hooks.memory() : 0; }
  void Screen(const char* key) const
  {
    if (key != nullptr && m_Hooks.loadingScreen)
      m_Hooks.loadingScreen(key);
  }
  // The text brings the opening bracket and this adds the closing one: with the last stamp at 10
  // and the clock at 12.5, "Loading Databases <" becomes "Loading Databases <2.5>". The stamp then
  // moves on, so each line measures from the previous one and not from the start.
  void Timing(const char* text)
  {
    const double now = Clock();
    KLOG(LOG_TIMING) << text << now - m_Stamp << ">" << std::endl;
    m_Stamp = now;
  }
  void TakeStamp() { m_Stamp = Clock(); }
  const CString& Path(EDatabaseFile file) const { return m_Paths[file]; }
  void ResolvePaths()
  {
    // Without directory settings the files are looked for under the plain relative folder, as in
    // "common/laws.txt". Until this has run, Path returns empty strings, which is why it is the
    // first stage.
    const CDirectorySettings* directories = GetDirectorySettings();
    for (int32_t i = 0; i < DB_FILE_COUNT; ++i)
      m_Paths[static_cast<size_t>(i)] = directories != nullptr ? directories->ResolvePath(DATA_COMMON, FILE_NAMES[i])
                                                                : CString("common/") + FILE_NAMES[i];
  }
  CTorGraphics* Graphics() const { return m_Hooks.graphics; }

private:
  const SDatabaseLoadHooks& m_Hooks;
  std::array<CString, DB_FILE_COUNT> m_Paths;
  double m_Stamp = 0.0;
};

// A fresh reader per file, gone when its loader returns.
template <typename Load> void ReadWith(const CString& path, Load&& load)
{
  // The reader is a local here, so a loader called this way must take all it needs before it
  // returns and may not keep a pointer to it. A database that takes ownership gets its reader from
  // OpenReader instead.
  ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
  load(reader);
}

// A reader that a database's Load owns.
std::unique_ptr<ScriptReader> OpenReader(const CString& path)
{
  return std::make_unique<ScriptReader>(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
}

// A stand-in for a database whose subsystem has not come yet: the file is read through, its keys not
// reported (faults of its syntax are), and dropped.
void ReadDropped(const CString& path)
{
  ReadWith(path, [](ScriptReader& reader) { ReadFileMembers(reader, [](ScriptReader&, const ScriptToken&) {}); });
}

void ReadDroppedFolder(int32_t kind, const char* subFolder)
{
  // Unlike ResolvePaths there is no fallback folder: without directory settings nothing is read.
  const CDirectorySettings* directories = GetDirectorySettings();
  if (directories == nullptr)
    return;
  CArray<CString> paths;
  directories->EnumerateFiles(kind, subFolder, paths, ".txt");
  for (const CString& path : paths)
    ReadDropped(path);
}

// What LoadGameDatabases logs once a stage is done: nothing, the text alone, or the text followed
// by the memory the stage added. A growth text must end with an open square bracket, because the
// number and "KB]" are put after it.
enum ELine : int32_t
{
  LINE_NONE,
  LINE_SETUP,
  LINE_GROWTH,
};

struct SStage
{
  // A plain function pointer, so the stages are lambdas without captures: whatever a stage needs
  // comes through the run or from a global accessor.
  void (*load)(CStageRun& run);
  ELine line;
  const char* text;
  // A timing line after the stage's own line; null for none.
  const char* timing;
};

#define STAND_IN(file) [](CStageRun& run) { ReadDropped(run.Path(file)); }

// A stage's place here, counted from 1, is the number reported to stageDone, so inserting one
// renumbers all that follow. The array's size is fixed by DATABASE_STAGE_COUNT: an entry too many
// does not compile, while one too few leaves a null load that the loop would call. Laws are read
// in stage 5 and again in 25, policies in 24 and again in 26, the later passes coming once the
// technologies, ideas and policies have been loaded.
const SStage STAGES[DATABASE_STAGE_COUNT] = {
    // 1
    {[](CStageRun& run) { run.ResolvePaths(); }, LINE_NONE, nullptr, nullptr},
    {[](CStageRun& run)
     {
       run.Screen("LOADING_DATABASES");
       KLOG(LOG_MEMORY) << "Used RAM before databases loaded [" << run.Memory() << " KB]" << std::endl;
     },
     LINE_NONE, nullptr, nullptr},
    {[](CStageRun&)
     {
       // Must be asked before CreateAll, which would make the count non-zero. With 0 keys the flag
       // is true and the teardown deletes them; with keys made earlier by someone else it is false
       // and they stay.
       s_OwnModifierKeys = CModifierDefinition::GetCount() == 0;
       // The laws, ideas and policies read their conditions as condition blocks.
       RegisterPoliticsConditions();
       CModifierDefinition::CreateAll();
       CRuleDefinition::CreateAll();
       CGoodsPool::RegisterStockpileModifiers();
     },
     LINE_NONE, nullptr, nullptr},
    {[](CStageRun& run) { CIdeologyDataBase::GetInstance()->Load(OpenReader(run.Path(DB_IDEOLOGIES))); }, LINE_SETUP, "IdeologyDataBase Initialized", nullptr},
    // 5
    {[](CStageRun& run) { CLawDataBase::GetInstance()->Load(OpenReader(run.Path(DB_LAWS))); }, LINE_SETUP,
     "LawDataBase Initialized", nullptr},
    {[](CStageRun& run) { CTechnologyDataBase::GetInstance()->ReadTopObject(OpenReader(run.Path(DB_TECHNOLOGY))); },
     LINE_SETUP, "TechnologyDatabase Phase #1 Initialized", nullptr},
    {[](CStageRun& run)
     {
       // Both files go into one table. It is filled well before stage 33, whose triggered
       // modifiers name keys from it.
       CStaticModifierTable& table = *GetStaticModifiers();
       ReadWith(run.Path(DB_STATIC_MODIFIERS), [&table](ScriptReader& reader) { ReadStaticModifiers(table, reader); });
       ReadWith(run.Path(DB_EVENT_MODIFIERS), [&table](ScriptReader& reader) { ReadStaticModifiers(table, reader); });
     },
     LINE_SETUP, "Static Modifiers Initialized", nullptr},
    {[](CStageRun& run)
     {
       ReadWith(run.Path(DB_ORGANISATION_ACTIONS),
                [](ScriptReader& reader) { COrganisationActionDefinitionTable::Get()->Load(reader); });
     },
     LINE_NONE, nullptr, nullptr},
    {[](CStageRun& run)
     {
       // A minister type's decay is by technology category.
       std::vector<CMinisterTypeDataBase::SDecayCategory> categories;
       // Relies on stage 6 having read the technology file; placed before it, this loop would find
       // no categories to pass on.
       const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
       for (int32_t index = 0; index < technologies.GetCategoryCount(); ++index)
       {
         const CTechnologyCategory* category = technologies.GetCategoryByIndex(index);
         categories.push_back({category->GetKey(), category->GetName()});
       }
       CMinisterTypeDataBase& types = *CMinisterTypeDataBase::GetInstance();
       // Handed over before Load, so the categories are known by the time the minister types are
       // read.
       types.SetDecayCategories(std::move(categories));
       types.Load(OpenReader(run.Path(DB_MINISTER_TYPES)));
     },
     LINE_SETUP, "MinisterTypeDataBase Initialized", nullptr},
    // 10
    {[](CStageRun& run)
     { CGovernmentPositionDataBase::GetInstance()->Load(OpenReader(run.Path(DB_GOVERNMENT_POSITIONS))); },
     LINE_SETUP, "GovernmentPositionDataBase Initialized", nullptr},
    {[](CStageRun& run) { CEconomyGoodsTemplateDataBase::GetInstance()->Load(OpenReader(run.Path(DB_GOODS))); },
     LINE_GROWTH, "Economy goods templates initialized [", nullptr},
    {[](CStageRun& run)
     { CEconomyBuildingTemplateDataBase::GetInstance()->Load(OpenReader(run.Path(DB_ECONOMY_BUILDINGS))); },
     LINE_GROWTH, "Economy building templates initialized [", nullptr},
    {[](CStageRun& run) { CPopulationDemands::GetInstance()->Load(OpenReader(run.Path(DB_POPULATION_DEMANDS))); },
     LINE_GROWTH, "Population demands initialized [", nullptr},
    {[](CStageRun& run)
     { ReadWith(run.Path(DB_BUILDINGS), [](ScriptReader& reader) { CBuildingDataBase::GetInstance()->Load(reader); }); },
     LINE_SETUP, "BuildingDatabase Initialized", nullptr},
    // 15
    {[](CStageRun& run) { CGovernmentDatabase::GetInstance()->Load(OpenReader(run.Path(DB_GOVERNMENTS))); },
     LINE_SETUP, "GovernmentDatabase Initialized", nullptr},
    {[](CStageRun&)
     {
       // The default file as it is; the player's own settings, when present, override it.
       CMessageHandler& messages = CMessageHandler::Get();
       // Both reads go into the same handler, so their order is what lets the player's settings
       // win; swapped, the defaults would overwrite them.
       messages.ReadMessageTypes(OpenReader(CMessageHandler::TYPES_FILE));
       if (VirtualFileSystem::Exists(CMessageHandler::CUSTOM_TYPES_FILE))
         messages.ReadMessageTypes(OpenReader(CMessageHandler::CUSTOM_TYPES_FILE));
     },
     LINE_NONE, nullptr, nullptr},
    {[](CStageRun& run) { run.Timing("Loading Databases <"); }, LINE_NONE, nullptr, nullptr},
    {[](CStageRun& run)
     {
       // This stage writes its own log lines because one has to come before the work, and the
       // table's line is written only after it. The second screen text replaces the map's once the
       // map is made.
       KLOG(LOG_MEMORY) << "Used RAM before Map Logics [" << run.Memory() << " KB]" << std::endl;
       run.Screen("INIT_MAP_LOGIC");
       CreateMap(run.Graphics());
       KLOG(LOG_SETUP) << "Map Initialized" << std::endl;
       run.Screen("LOADING_DATABASES2");
     },
     LINE_NONE, nullptr, nullptr},
    {[](CStageRun& run) { GetSubUnitDataBase()->LoadUnitTypes(OpenReader(run.Path(DB_UNIT_UPGRADES))); }, LINE_SETUP,
     "CSubUnitDataBase  Initialized", nullptr},
    // 20
    {[](CStageRun& run) { CCombatEventTable::Get().Load(OpenReader(run.Path(DB_COMBAT_EVENTS))); }, LINE_SETUP,
     "CombatEvents Modifiers Initialized", nullptr},
    {[](CStageRun&) { CTechnologyDataBase::GetInstance()->Load(); }, LINE_SETUP,
     "TechnologyDatabase Phase #2 Initialized", nullptr},
    {[](CStageRun& run) { run.Timing("units&techh database <"); }, LINE_NONE, nullptr, nullptr},
    {[](CStageRun& run) { CNIdeaDataBase::GetInstance()->Load(OpenReader(run.Path(DB_NATIONAL_IDEAS))); },
     LINE_SETUP, "IdeasDataBase Initialized", nullptr},
    {[](CStageRun& run) { CPolicyDataBase::GetInstance()->Load(OpenReader(run.Path(DB_POLICIES))); }, LINE_SETUP,
     "PolicyDataBase Initialized", nullptr},
    // 25
    {[](CStageRun& run) { CLawDataBase::GetInstance()->LoadDeferred(OpenReader(run.Path(DB_LAWS))); }, LINE_NONE,
     nullptr, nullptr},
    {[](CStageRun& run) { CPolicyDataBase::GetInstance()->ReadConditions(OpenReader(run.Path(DB_POLICIES))); },
     LINE_NONE, nullptr, nullptr},
    {[](CStageRun& run)
     {
       // Both files fill the same table, the countries first, so they are in place when the
       // colours are read.
       CCountryDataBase& table = *CCountryDataBase::GetInstance();
       ReadWith(run.Path(DB_COUNTRIES), [&table](ScriptReader& reader) { table.ReadCountries(reader); });
       ReadWith(run.Path(DB_COUNTRY_COLORS), [&table](ScriptReader& reader) { table.ReadColors(reader); });
     },
     LINE_SETUP, "CountryDatabase Initialized", "country database <"},
    {[](CStageRun& run)
     {
       ReadWith(run.Path(DB_ORGANISATIONS),
                [](ScriptReader& reader) { CDiplomaticOrganisationTable::Get()->Load(reader); });
     },
     LINE_GROWTH, "Organisations initialized [", nullptr},
    {[](CStageRun& run)
     { ReadWith(run.Path(DB_POPULATION_TEMPLATES), [](ScriptReader& reader) { CPopulationTemplateDataBase::GetInstance()->Load(reader); }); },
     LINE_GROWTH, "Population templates initialized [", nullptr},
    // 30
    {[](CStageRun&)
     {
       GetSubUnitDataBase()->LoadModels();
       GetSubUnitDataBase()->LoadSlots();
     },
     LINE_SETUP, "Historical Models Initialized",
     nullptr},
    {[](CStageRun& run) { GetTraitDataBase()->Load(OpenReader(run.Path(DB_TRAITS))); }, LINE_SETUP,
     "Traits Modifiers Initialized", nullptr},
    {[](CStageRun& run)
     {
       ReadWith(run.Path(DB_OCCUPATION_POLICIES),
                [](ScriptReader& reader) { COccupationPolicyDataBase::GetInstance()->Load(reader); });
     },
     LINE_SETUP, "OccupationPolicyDataBase Initialized", nullptr},
    {[](CStageRun& run)
     {
       // ReadTriggeredModifiers only borrows the reader, so the stage holds it and frees it on
       // return.
       const std::unique_ptr<ScriptReader> reader = OpenReader(run.Path(DB_TRIGGERED_MODIFIERS));
       ReadTriggeredModifiers(*GetTriggeredModifiers(), *reader);
     },
     LINE_SETUP, "Triggered Modifiers Initialized", nullptr},
    {[](CStageRun& run) { COnActionTable::Get()->Load(OpenReader(run.Path(DB_ON_ACTIONS))); }, LINE_SETUP,
     "On Actions Initialized", nullptr},
    // 35
    {[](CStageRun&)
     {
       // A second loading reads the songs anew rather than after the first one's.
       DestroyMusicManager();
       MusicManager& songs = *GetMusicManager();
       CArray<CString> names;
       // The names come back without their folder, so it is put in front again when each file is
       // opened.
       VirtualFileSystem::EnumerateFiles("music", names, ".txt");
       for (const CString& name : names)
         songs.ReadSongs(OpenReader("music/" + name));
     },
     LINE_NONE, nullptr, nullptr},
    {[](CStageRun&)
     {
       ReadDroppedFolder(DATA_MISSIONS, "");
       ReadDroppedFolder(DATA_DECISIONS, "");
     },
     LINE_NONE, nullptr, nullptr},
    {[](CStageRun& run)
     {
       ReadWith(run.Path(DB_REBEL_TYPES), [](ScriptReader& reader) { CRebelTypeDataBase::GetInstance()->Load(reader); });
       CRevoltManager::CheckDefines();
     },
     LINE_SETUP, "Rebel Types Initialized", nullptr},
    {[](CStageRun& run)
     {
       CSpyCardDatabase::AccessInstance().Load();
       // Covers stages 28 to 38, since the stamp last moved after stage 27. In the same way the
       // line of stage 17 covers everything before it, and that of stage 22 includes the making of
       // the map.
       run.Timing("final pass of databases <");
     },
     LINE_NONE, nullptr, nullptr},
    {[](CStageRun& run)
     {
       // Shown before the work starts, so the player sees the new text while the history is read.
       run.Screen("LOADING_HISTORY");
       GetHistoryDatabase()->LoadAll();
     },
     LINE_SETUP, "History Initialized", "Loading History Database <"},
    // 40
    {[](CStageRun& run)
     {
       // The aims go into the current game state and not into a database of their own, so that
       // state must exist before the loading starts.
       CVictoryConditionManager& conditions = CCurrentGameState::GetInstance()->GetVictoryConditions();
       ReadWith(run.Path(DB_FACTION_AIMS), [&conditions](ScriptReader& reader) { conditions.ReadFactionAims(reader); });
     },
     LINE_NONE, nullptr, nullptr},
};

#undef STAND_IN
} // namespace

// The bare name without a folder; the resolved path is known only to a running load.
const char* GetDatabaseFileName(EDatabaseFile file) { return FILE_NAMES[file]; }

void LoadGameDatabases(const SDatabaseLoadHooks& hooks)
{
  CStageRun run(hooks);
  // Without this first stamp the line of stage 17 would measure from 0 and show the clock's whole
  // reading.
  run.TakeStamp();
  int32_t number = 0;
  for (const SStage& stage : STAGES)
  {
    ++number;
    // Taken before every stage, though only the growth lines use it, because it cannot be had
    // afterwards.
    const uint64_t before = run.Memory();
    stage.load(run);
    if (stage.line == LINE_SETUP)
      KLOG(LOG_SETUP) << stage.text << std::endl;
    else if (stage.line == LINE_GROWTH)
    {
      const uint64_t after = run.Memory();
      // The figures are unsigned, so a stage that ends with less memory is shown as 0 instead of
      // wrapping round to a huge number: 1000 before and 1240 after gives 240, 1000 before and 900
      // after gives 0.
      KLOG(LOG_MEMORY) << stage.text << (after > before ? after - before : 0) << "KB]" << std::endl;
    }
    if (stage.timing != nullptr)
      run.Timing(stage.timing);
    // Called last, when the stage's log lines are already written.
    if (hooks.stageDone)
      hooks.stageDone(number);
  }
}

// Not simply the loading in reverse: what names other records goes before the records it names,
// and the modifier keys go last because the databases above were read with them in place.
void DestroyGameDatabases()
{
  CSpyCardDatabase::DestroyInstance();
  GetHistoryDatabase()->Clear();
  CCountryDataBase::DestroyInstance();
  // The countries' governments and cabinets named them.
  CGovernmentDatabase::DestroyInstance();
  CGovernmentPositionDataBase::DestroyInstance();
  CLawDataBase::DestroyInstance();
  CNIdeaDataBase::DestroyInstance();
  CPolicyDataBase::DestroyInstance();
  CMinisterTypeDataBase::DestroyInstance();
  // Made by CreateMap in stage 18. Deleting a null pointer does nothing, so this line also holds
  // when there is no map.
  delete GetMap();
  // Technologies name buildings, templates and unit types.
  CTechnologyDataBase::DestroyInstance();
  CCombatEventTable::Destroy();
  COnActionTable::Release();
  CBuildingDataBase::GetInstance()->Clear();
  CEconomyBuildingTemplateDataBase::DestroyInstance();
  CPopulationTemplateDataBase::DestroyInstance();
  CPopulationDemands::DestroyInstance();
  CRebelTypeDataBase::GetInstance()->Clear();
  COccupationPolicyDataBase::GetInstance()->Clear();
  DestroySubUnitDataBase();
  DestroyTraitDataBase();
  DestroyMusicManager();
  // The countries held the triggered modifiers; they name static modifier keys.
  DestroyTriggeredModifiers();
  DestroyStaticModifiers();
  // Keys that were there before the loading belong to whoever made them and are left alone,
  // together with the stockpile registration.
  if (s_OwnModifierKeys)
  {
    CModifierDefinition::DestroyAll();
    CGoodsPool::ForgetStockpileModifiers();
  }
  // Reset so that another teardown without a loading in between does not delete keys that someone
  // else has made since.
  s_OwnModifierKeys = false;
}
