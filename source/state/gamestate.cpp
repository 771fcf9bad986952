#include "state/gamestate.h"

#include "ai/aiprogress.h"
#include "log/logcategories.h"
#include "commands/chatmessage.h"
#include "combat/greatbattle.h"
#include "config/defines.h"
#include "config/directorysettings.h"
#include "config/settings.h"
#include "core/exception.h"
#include "core/listrefill.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "country/constructionbudget.h"
#include "country/countryobjectives.h"
#include "country/startunits.h"
#include "country/publicsector.h"
#include "country/supportedideology.h"
#include "province/nuclearsite.h"
#include "map/convoyshipcount.h"
#include "map/provincenames.h"
#include "nuclear/doomsdayclock.h"
#include "diplomacy/organisation.h"
#include "diplomacy/war.h"
#include "economy/worldmarket.h"
#include "events/victoryconditions.h"
#include "files/safename.h"
#include "files/virtualfilesystem.h"
#include "gfx/color.h"
#include "ingame/ingameidler.h"
#include "ai/aiagent.h"
#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "ai/scriptcalls.h"
#include "ledger/graphstatistics.h"
#include "map/areas.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/mapnames.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/weathersettings.h"
#include "messages/messagehandler.h"
#include "orders/battleplan.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/rebelfaction.h"
#include "politics/revoltmanager.h"
#include "province/guerrillasupport.h"
#include "province/province.h"
#include "province/supplyvalues.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "state/developerswitches.h"
#include "state/idcounters.h"
#include "state/logswitches.h"
#include "state/provinceknowledge.h"
#include "system/clock.h"
#include "system/systeminterface.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <utility>

namespace
{
// The placeholder points of the income statistics' series.
constexpr int32_t INCOME_PLACEHOLDER_POINTS = 100;

std::function<int32_t()>& AISeedSource()
{
  static std::function<int32_t()> source;
  return source;
}

// A define's value as a whole number: its thousandths divided by 1000, truncated.
int32_t WholeDefine(ECountryDefine slot)
{
  const CDefines* defines = GetDefines();
  return defines != nullptr ? defines->GetCountry(slot).GetRaw() / 1000 : 0;
}

// Deletes what a list of owned pointers holds and empties it; the list is copied first, so that a
// destructor that looks at the list finds it whole.
template <typename T> void DeleteAll(CList<T*>& list)
{
  const CList<T*> copy = list;
  list.RemoveAll();
  for (T* object : copy)
    delete object;
}

// Taken off the list one by one from its head, in the order a copy of the list would give: a copy would make and
// free a node for each of the thousands of ships a load over a running game sinks. No ship's end reads the list.
void DeleteSunkShips(CList<CSubUnit*>& ships)
{
  while (!ships.IsEmpty())
  {
    CSubUnit* ship = ships.GetHeadData();
    ships.RemoveHead();
    delete ship;
  }
}

// At most three characters compared in any letter case; the end of either text ends the comparison, and
// texts that end at different places differ.
bool EqualsFirstThree(const CString& a, const CString& b)
{
  for (int i = 0; i < 3; ++i)
  {
    const unsigned char x = ToUpperCp1252(static_cast<unsigned char>(a.GetAt(i)));
    const unsigned char y = ToUpperCp1252(static_cast<unsigned char>(b.GetAt(i)));
    if (x != y)
      return false;
    if (x == '\0')
      return true;
  }
  return true;
}

// The colours of "colors.txt" in file order; an entry of another key is skipped as unexpected.
std::vector<CColor> ReadColors(const CString& path)
{
  std::vector<CColor> colors;
  try
  {
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    ReadFileMembers(reader, [&colors](ScriptReader& in, const ScriptToken& key)
    {
      if (!key.IsType(KEYWORD_COLOR))
      {
        in.SkipValue();
        return;
      }
      const bool block = in.HasUnreadBlock();
      CColor color;
      in.ReadObject(color);
      if (block)
        colors.push_back(color);
    });
  }
  catch (const CFileException& exception)
  {
    KLOG(LOG_ERROR) << "The region and continent colours cannot be read: " << exception.GetText() << std::endl;
  }
  return colors;
}

// While the countries' reset deletes their units.
bool g_CountriesResetting = false;

struct SCountriesResetting
{
  SCountriesResetting() { g_CountriesResetting = true; }
  ~SCountriesResetting() { g_CountriesResetting = false; }
  SCountriesResetting(const SCountriesResetting&) = delete;
  SCountriesResetting& operator=(const SCountriesResetting&) = delete;
};

// Every province's reset, with the lines it writes asked for ahead: a province and its parts lie apart in
// memory, a reset touches most of them, and a load resets every province twice.
void ResetProvinces(const std::vector<CProvince*>& provinces)
{
  constexpr size_t FAR = 16;
  constexpr size_t NEAR = 8;
  constexpr size_t NEAREST = 4;
  const size_t count = provinces.size();
  const auto at = [&provinces, count](size_t index) { return index < count ? provinces[index] : nullptr; };
  for (size_t index = 0; index < count; ++index)
  {
    if (const CProvince* far = at(index + FAR))
      PrefetchBytesForWrite(far, sizeof(CProvince));
    if (CProvince* near = at(index + NEAR))
    {
      PrefetchBytesForWrite(&near->GetProvinceEconomy(), 4 * 64);
      PrefetchBytesForWrite(&near->GetPopulation(), 64);
      PrefetchBytesForWrite(&near->GetAirBase(), 64);
      PrefetchBytesForWrite(&near->GetNavalBase(), 64);
      if (near->GetPort() != nullptr)
        PrefetchForWrite(near->GetPort());
      const auto& buildings = near->GetBuildings();
      if (!buildings.empty())
        PrefetchBytesForWrite(buildings.data(), buildings.size() * sizeof(buildings[0]));
    }
    if (const CProvince* nearest = at(index + NEAREST))
      for (const auto& building : nearest->GetBuildings())
        PrefetchBytesForWrite(building.get(), 2 * 64);
    if (CProvince* province = provinces[index])
      province->Reset();
  }
}
} // namespace

// --- Construction and destruction ---

CGameState::CGameState()
    : m_IncomeStatistics(std::make_unique<CGraphStatistics>()),
      m_NationSizeStatistics(std::make_unique<CGraphStatistics>()),
      m_VictoryConditions(std::make_unique<CVictoryConditionManager>(
          WholeDefine(DEFINE_COUNTRY_NUMBER_OF_VICTORY_CONDITIONS),
          WholeDefine(DEFINE_COUNTRY_VICTORY_CONDITIONS_TO_WIN))),
      m_ChatBuffer(std::make_unique<CChatBuffer>())
{
  SeedAIRandom(AI_SEED_BEFORE_SETUP);
}

CChatBuffer& CGameState::GetChatBuffer()
{
  // A game state made before the id registry had its tables enters its buffer only now, before a command
  // takes the buffer's id.
  m_ChatBuffer->EnsureRegistered();
  return *m_ChatBuffer;
}

CGameState::~CGameState()
{
  // First, while the relations they touch stand; the game that ends recomputes no AI valuation.
  m_ActiveFlag = false;
  DeleteAll(m_PreviousWars);
  DeleteAll(m_ActiveWars);
  m_Diplomacy.Reset();
  m_IncomeStatistics.reset();
  m_NationSizeStatistics.reset();
  m_VictoryConditions.reset();
  DeleteAll(m_GreatBattles);
  DeleteAll(m_BattlePlans);
  CCountryObjectives::ForgetAll();
  CGuerrillaSupport::ForgetAll();
  ForgetSupportedIdeologies();
  ForgetPublicSectors();
  CNuclearSites::ForgetAll();
  CConstructionBudget::ForgetAll();
  DeleteAll(m_RebelFactions);
  DeleteAll(m_AIs);
  DeleteAll(m_SunkShips);
  // The map keeps no word of a list that goes.
  if (CMap* map = GetMap())
    map->ForgetListedProvinces(m_Provinces);
  ForgetProvinceKnowledge(*this);
  ForgetAIProgress(*this);
}

void CGameState::SetAISeedSource(std::function<int32_t()> source) { AISeedSource() = std::move(source); }

void CGameState::SeedAIRandom(int32_t seed)
{
  const std::function<int32_t()>& source = AISeedSource();
  m_AIRandom.Seed(source ? source() : seed);
}

// --- Start-up and reset ---

void CGameState::CreateDiplomaticOrganisations()
{
  m_DiplomaticOrganisations.clear();
  for (const auto& [id, definition] : CDiplomaticOrganisationTable::Get()->GetDefinitions())
  {
    if (id == 0)
      m_DiplomaticOrganisations[id] = std::make_unique<CNullDiplomaticOrganisation>(definition);
    else
      m_DiplomaticOrganisations[id] = std::make_unique<CDiplomaticOrganisation>(definition);
  }
}

void CGameState::ReadGamePlaySettings()
{
  m_Clock.reset(GetSystem()->CreateClock());
  if (m_Clock != nullptr)
    m_Clock->Start();

  std::vector<CString> letters;
  for (const CCountry* country : m_Countries)
    letters.emplace_back(country->GetCountryTag().GetTag());
  m_IncomeStatistics->AddPlaceholderSeries(INCOME_PLACEHOLDER_POINTS, letters);

  if (m_Factions.IsEmpty())
    for (const CIdeologyGroup* group : CIdeologyDataBase::GetInstance()->GetIdeologyGroups())
      if (CFaction* faction = group->GetFaction(); faction->IsValid())
        m_Factions.Append(faction);

  m_Idler = nullptr;
  m_LoadedFromSave = false;
  m_GameStarted = false;
  m_TutorialChapter = 0;

  const CMap* map = GetMap();
  if (map != nullptr)
    SetProvinces(*map);
  else
    SetProvinces(std::vector<CProvince*>());
  SetCountries(*CCountryDataBase::GetInstance());
  Reset();

  CreateDiplomaticOrganisations();

  if (CMap* colouredMap = GetMap())
    AssignColors(*colouredMap);

  // The mod's name as given, not resolved: a mod keeps its own file or has none.
  const CString& mod = GetCurrentSettings().GetModName();
  if (mod.IsEmpty())
  {
    ReadGamePlaySettingsFile(GAME_PLAY_SETTINGS_FILE);
  }
  else if (!IsSafeFileName(mod))
  {
    KLOG(LOG_ERROR) << "Game-play settings of the mod \"" << mod << "\" refused: not a plain folder name" << std::endl;
  }
  else
  {
    ReadGamePlaySettingsFile("mod/" + mod + "/" + GAME_PLAY_SETTINGS_FILE);
  }
}

void CGameState::PrepareWorld(bool newGame)
{
  m_ConvoyLists.Forget();
  InitProvincesAfterMapLoad();
  for (CProvince* province : m_Provinces)
    if (province != nullptr)
      province->PrepareForPlay();
  PrepareWeather(newGame);
  CountSilos();
  SumFactionPoints();
  // The monthly weighing's result is not saved: a loaded game weighs the outputs it read.
  UpdateProvinceValues();
  UpdateConvoyAreas();
  for (const CCountry* country : m_Countries)
    CProvince::UpdateBlockadesOf(country->GetCountryTag());
  for (CCountry* country : m_Countries)
  {
    // A loaded game keeps the capital it saved, as the running game does until its next day's check: only a
    // missing one is chosen again.
    if (newGame || country->GetCapitalLocation() == nullptr)
      country->CheckCapital(newGame);
    // The rules are not saved: rebuilt from the factions the history or the save gave.
    country->UpdateRules();
    // The totals are not saved: every country's is rebuilt from what was read, and a new game's first day
    // starts from the same totals.
    country->RecomputeModifiers();
  }
  // The first screens show the day's income. The step adds the day's spies once more, so only a start that
  // every machine of the session runs may make it; a save holds the day's pools as they stood.
  if (newGame)
  {
    // A new game's pools are empty: filled once here, every land province puts its whole need on its raw goods
    // before the first day's income. A loaded game has its workers from the save.
    if (const CMap* map = GetMap())
      for (const std::unique_ptr<CRegion>& region : map->GetRegionList())
        region->InitFreeWorkers();
    for (CProvince* province : m_Provinces)
      if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
        province->GetProvinceEconomy().DistributeRGO();
    // From the history's people; a loaded game has the manpower its last day made.
    for (CProvince* province : m_Provinces)
      if (province != nullptr)
        province->UpdateManpower();
  }
  // A new game's countries start from their history, in index order on every machine, before the first income
  // books the day (which begins the home pool afresh).
  if (newGame)
    for (CCountry* country : m_Countries)
      if (country != nullptr && country->GetCountryTag().IsValid())
        country->SetUpForNewGame();
  if (newGame)
    for (CCountry* country : m_Countries)
    {
      // Before the first figures: the pool's units count as deployments from the start.
      DeployStartUnits(*country);
      country->UpdateIncome();
      country->UpdateAvailableBudget();
      // The first screens show the people of the history; a loaded game has its last day's sum.
      country->RecalcTotalPopulation();
      // The history's convoys are manned once at the start; later only automated countries keep them manned.
      country->MaintainConvoys();
      // A loaded game keeps the queues it saved until the month's rebuild.
      country->RebuildInfrastructureQueues();
    }
  // What a country knows of its neighbours, allies and partners is not saved: the day's refresh made it in the saved
  // game, and a loaded game without it had no neighbour to propose to until its first day ended.
  if (!newGame)
  {
    std::vector<int32_t> holders;
    CCountry::ListSettledHolders(*this, holders);
    for (CCountry* country : m_Countries)
      if (country != nullptr)
      {
        // The officer ratio is the saved one until the next hourly count, as in the saved game.
        const CFixedPoint officers = country->GetOfficerRatio();
        country->RefreshKnowledge(holders);
        country->SetOfficerRatio(officers);
      }
  }
  // A country's lists of its bases are not saved: a loaded game takes them from the bases it read, as the day's
  // refresh made them in the saved game, rather than going without until its first day ends.
  if (!newGame)
    for (CCountry* country : m_Countries)
    {
      if (country == nullptr)
        continue;
      CListRefill<CProvince*> navalBases(country->GetNavalBases());
      CListRefill<CProvince*> airBases(country->GetAirBases());
      for (const int32_t id : country->GetControlledIds())
        if (CProvince* province = GetProvince(id))
        {
          if (province->GetNavalBaseLevel() > CFixedPoint())
            navalBases.Append(province);
          if (province->GetAirBaseLevel() > CFixedPoint())
            airBases.Append(province);
        }
    }
  // A unit's displacement (standing where its country may not enter) is not saved: a loaded game's units take it from
  // where they stand, as the hour's checks gave it the kept game's; without it they would fight in the first hour.
  if (!newGame)
    for (CCountry* country : m_Countries)
      if (country != nullptr)
        for (CUnit* unit : country->GetUnits())
          if (const CProvince* location = unit->GetLocation(); location != nullptr && location->GetId() != 0)
            unit->SetDisplaced(!country->CanEnterProvince(*location));
  // The countries' levels are not saved: every machine derives them from what the world holds.
  ::ExpireProvinceKnowledge(*this);
  if (newGame)
    ::RecomputeProvinceKnowledge(*this);
  else
    RebuildProvinceKnowledgeAfterLoad(*this);
}

void CGameState::SumFactionPoints()
{
  for (CFaction* faction : m_Factions)
    faction->SetProvincePoints(CFixedPoint());
  for (const CProvince* province : m_Provinces)
  {
    const CCountryTag& controller = province != nullptr ? province->GetController() : NULL_COUNTRY_TAG;
    const CCountry* country = controller.IsValid() ? controller.GetCountry() : nullptr;
    if (country != nullptr && country->GetFaction()->IsValid())
      country->GetFaction()->AddProvincePoints(CFixedPoint(province->GetPoints()));
  }
}

void CGameState::PrepareWeather(bool newGame)
{
  // A loaded manager has its cooldowns and would not copy the settings itself.
  if (const CDefines* defines = GetDefines())
    GetWeatherSettings().CopyFrom(*defines);
  for (CProvince* province : m_Provinces)
    if (province != nullptr)
    {
      CWeather& weather = province->GetWeather();
      weather.InitClimate(*province);
      // Province 0, where no province lies, has no weather.
      if (newGame && province->GetId() != 0)
        weather.SetTemperature(weather.GetTargetTemperature(*province));
    }
  m_WeatherManager.MarkFrontProvinces();
}

void CGameState::WarmUpWeather()
{
  if (!m_AIStopped)
    m_WeatherManager.RunRounds(m_Provinces, WEATHER_WARM_UP_ROUNDS);
}

void CGameState::RefreshAllCountries()
{
  for (CCountry* country : m_Countries)
    country->RecomputeModifiers();
  for (CCountry* country : m_Countries)
    country->UpdateKnowledge();
  // The provinces' levels follow in PrepareWorld, which every new and loaded game runs on every machine
  // before its first hour; the set-up room's world shows none.
}

void CGameState::ReadGamePlaySettingsFile(const CString& path)
{
  if (!VirtualFileSystem::Exists(path))
    return;
  try
  {
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    ReadFile(reader);
  }
  catch (const CFileException& exception)
  {
    KLOG(LOG_ERROR) << "The game-play settings cannot be read: " << exception.GetText() << std::endl;
  }
}

void CGameState::Reset()
{
  m_HasLoadedAutomation = false;
  m_LoadedAutomation = CPlayer();
  m_ConvoyLists.Forget();
  m_SupplyDistances.Forget();
  m_SupplyDistancesOutdated = false;
  m_LoadedFromSave = false;
  m_SavedAIFirstPasses.clear();
  m_SavedAISetups.clear();
  m_CommandsInFlight.clear();
  ForgetAIProgress(*this);
  m_OOSShown = false;
  m_StateChecksums.Reset();
  m_FillNewConvoys = false;
  m_InstantResearch = false;
  m_InstantConstruction = false;
  CDeveloperSwitches::Get().Reset();
  m_ClockSeconds = 0.0f;
  m_Speed = 0;
  m_TickPending = false;
  m_LagPauseLatch = {};
  m_LagSlowDownLatch = {};
  m_ChatBuffer->Clear();
  // The conditions stay; no choice, date or finish of the game before.
  m_VictoryConditions->ResetGame();
  // Every country's block of a save sets the world's clock: a new game starts from the start value.
  CDoomsdayClock::Reset();
  // A save's convoys take their ships off the world's count: each game starts from the full count.
  CConvoyShipCount::GetInstance()->ResetFromDefines();

  // The last hour's units go before any unit does: each unit's deletion would search the list for itself, and
  // a load over a running game deletes every unit.
  m_HourUnits.clear();
  DeleteAll(m_RebelFactions);
  m_MajorList.RemoveAll();
  m_NuclearList.RemoveAll();
  m_RatingHistories.Reset();
  for (auto& [id, organisation] : m_DiplomaticOrganisations)
    organisation->Reset();
  // Made afresh on its next use.
  CWorldMarket::DestroyInstance();
  // The records the control changes leave for subsystems still to come.
  ClearInvalidatedMapNames();
  // What the AI's agents listen for and the revolt chain under way belong to the game before.
  ClearAISubscriptions();
  CRevoltManager::GetInstance()->Reset();

  ResetProvinces(m_Provinces);
  if (CMap* map = GetMap())
    for (const std::unique_ptr<CRegion>& region : map->GetRegionList())
      region->SetFreeWorkers(0);
  // Each war leaves its pairs at peace while their countries still stand; the game that ends recomputes no
  // AI valuation for it.
  const bool active = m_ActiveFlag;
  m_ActiveFlag = false;
  for (CList<CWar*>* wars : {&m_ActiveWars, &m_PreviousWars})
    DeleteAll(*wars);
  m_ActiveFlag = active;
  // Every convoy goes with its country: the areas forget them all at once, so that a convoy's release passes
  // every area by instead of searching its lists (thousands of convoys, each over every area of the world).
  COwnerArea::ForgetAllConvoys();
  {
    const SCountriesResetting resetting;
    for (CCountry* country : m_Countries)
      country->Reset();
  }
  DeleteSunkShips(m_SunkShips);
  m_RegionsCounted = false;
  m_PartyDriftCounter = PARTY_DRIFT_COUNTER_START;
  m_LastPrideSinking = {nullptr, nullptr};
  // Again: the countries' reset may have touched the provinces.
  ResetProvinces(m_Provinces);

  m_Diplomacy.Reset();
  m_CombatManager.Reset();
  m_GlobalFlags.Clear();
  m_WeatherManager.Reset();
  m_KnowledgeUpdates.RemoveAll();
  m_Surveillance.RemoveAll();
  GetProvinceKnowledge(*this).Reset();
  DeleteAll(m_BattlePlans);

  // The units still alive that no country's reset took (those of no country in the table): the objects the
  // registry holds under the unit id type, by number, wherever the unit counter stands (a save may name units
  // above it, and its counter may stand far above the units alive). A unit's end deletes no other object.
  std::vector<const CReferenceObject*> units;
  for (const CReferenceObject* object : IdRegistry::CollectObjects())
    // Sub-units share the id type; each dies with whatever holds it.
    if (object->GetId().GetType() == UNIT_ID_TYPE && dynamic_cast<const CSubUnit*>(object) == nullptr)
      units.push_back(object);
  std::stable_sort(units.begin(), units.end(), [](const CReferenceObject* a, const CReferenceObject* b)
                   { return a->GetId().GetNumber() < b->GetId().GetNumber(); });
  for (const CReferenceObject* unit : units)
    delete unit;
  m_CombatManager.Reset();

  m_DeletingUnit = false;

  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    for (const CTorAI* ai : m_AIs)
      KLOG(LOG_VAK_DEBUG) << "Deleting AI " << ai->GetCountryTag().GetName() << std::endl;
  DeleteAll(m_AIs);
  m_AIRanThisHour = false;

  m_IncomeStatistics->Reset();
  m_NationSizeStatistics->Reset();
  for (CFaction* faction : m_Factions)
    faction->Reset();
  for (std::vector<SFiredEvent>& bucket : m_FiredEvents)
    bucket.clear();
  m_FiredEventCount = 0;
  m_PendingEventPicks.Reset();
  ResizeRequestLists();
  CCountryObjectives::ForgetAll();
  CGuerrillaSupport::ForgetAll();
  ForgetSupportedIdeologies();
  ForgetPublicSectors();
  CNuclearSites::ForgetAll();
  CConstructionBudget::ForgetAll();
  // A name given in the game before is the map's again.
  for (CProvince* province : m_Provinces)
    if (province != nullptr)
      province->SetName(GetMapProvinceName(province->GetId()));
  // The provinces' allied-objective icons follow once the graphical map shows them.
  m_MajorList.RemoveAll();
  m_NuclearList.RemoveAll();
  m_RatingHistories.Reset();
  DeleteAll(m_GreatBattles);
  m_LastBattleLosses.fill(0);

  // Nothing of the previous game may reach the next: its variables, a queued id that a new unit would
  // take once the counters start again, and the generator's position.
  m_GlobalVariables.Clear();
  m_UnitsToDelete.clear();
  m_Checksums.fill(0);
  // The start of a game turns it on again; a save says whether its game had started.
  m_ActiveFlag = false;
  // The AI's generator starts afresh, as at construction; the set-up seeds it, or a save puts back where it
  // stood.
  SeedAIRandom(AI_SEED_BEFORE_SETUP);
  CMessageHandler::Get().ClearHandledMessages();
  // What the slider scripts left in their state belongs to the game before.
  CloseSliderScriptState();
}

void CGameState::ResizeRequestLists()
{
  const size_t count = m_Countries.size();
  m_RequestsTo.clear();
  m_RequestsFrom.clear();
  m_RequestsTo.resize(count);
  m_RequestsFrom.resize(count);
}

// --- Provinces and countries ---

void CGameState::SetCountries(const CCountryDataBase& countries)
{
  m_Countries.clear();
  m_Controllers.clear();
  for (int32_t index = 0; index < countries.GetCountryCount(); ++index)
    m_Countries.push_back(countries.GetCountry(index));
  m_Controllers.assign(m_Countries.size(), 0);
}

void CGameState::SetProvinces(const std::vector<CProvince*>& provinces)
{
  m_Provinces = provinces;
  if (CMap* map = GetMap())
    map->OnProvincesListed(m_Provinces);
  m_ConvoyLists.Forget();
  m_SupplyDistances.Forget();
  for (CProvince* province : m_Provinces)
    if (province != nullptr)
      province->InitAfterMapLoad();
  SetUpStraits(m_Provinces);
  // Surplus entries go, new ones come empty.
  m_RequestsTo.resize(m_Countries.size());
  m_RequestsFrom.resize(m_Countries.size());
}

void CGameState::SetProvinces(const CMap& map)
{
  std::vector<CProvince*> provinces;
  for (int32_t id = 0; id < map.GetProvinceCount(); ++id)
    provinces.push_back(map.GetProvince(id));
  SetProvinces(provinces);
}

void CGameState::ForgetProvincesOf(const CMap& map)
{
  // The fronts name the map's provinces.
  m_WeatherManager.Clear();
  for (size_t id = 0; id < m_Provinces.size(); ++id)
    if (m_Provinces[id] != nullptr && m_Provinces[id] == map.GetProvince(static_cast<int32_t>(id)))
    {
      m_Provinces.clear();
      if (CMap* listing = GetMap())
        listing->OnProvincesListed(m_Provinces);
      m_ConvoyLists.Forget();
      m_SupplyDistances.Forget();
      SetUpStraits(m_Provinces);
      return;
    }
}

void CGameState::InitProvincesAfterMapLoad()
{
  for (CProvince* province : m_Provinces)
    if (province != nullptr)
      province->InitAfterMapLoad();
}

// --- Players and controllers ---

const CPlayer& CGameState::FindPlayerByMachine(int32_t machineId) const
{
  for (auto node = m_Players.GetHead(); node != nullptr; node = node->next)
    if (!node->removed && node->value.GetMachineId() == machineId)
      return node->value;
  return m_DefaultPlayer;
}

CPlayer& CGameState::FindPlayerByMachine(int32_t machineId)
{
  return const_cast<CPlayer&>(std::as_const(*this).FindPlayerByMachine(machineId));
}

bool CGameState::HasPlayerOfMachine(int32_t machineId) const
{
  // Entries whose machine left carry -1, which no machine has.
  return machineId != -1 && &FindPlayerByMachine(machineId) != &m_DefaultPlayer;
}

bool CGameState::HasLocalPlayer() const { return m_Idler != nullptr && HasPlayerOfMachine(m_Idler->GetMachineId()); }

const CPlayer& CGameState::GetLocalPlayer() const
{
  if (m_Idler == nullptr)
    return m_DefaultPlayer;
  return FindPlayerByMachine(m_Idler->GetMachineId());
}

CPlayer& CGameState::GetLocalPlayer() { return const_cast<CPlayer&>(std::as_const(*this).GetLocalPlayer()); }

void CGameState::ApplyLoadedAutomation()
{
  if (!m_HasLoadedAutomation || !HasLocalPlayer())
    return;
  CPlayer& player = GetLocalPlayer();
  for (int32_t area = 0; area < CPlayer::AUTOMATION_AREA_COUNT; ++area)
    player.SetAutomation(area, m_LoadedAutomation.GetAutomation(area));
  player.SetTradeAutomated(m_LoadedAutomation.IsTradeAutomated());
  player.SetSlidersAutomation(m_LoadedAutomation.GetSlidersAutomation());
  m_HasLoadedAutomation = false;
}

void CGameState::AddPlayer(const CPlayer& player)
{
  m_Players.Append(player);
  m_PlayersChanged = true;
}

void CGameState::RemovePlayer(const CPlayer& player)
{
  m_Players.Remove(player);
  m_PlayersChanged = true;
}

void CGameState::ForgetMachine(int32_t machineId)
{
  for (CPlayer& player : m_Players)
    if (player.GetMachineId() == machineId)
      player.SetMachineId(-1);
}

void CGameState::ResetPlayers()
{
  m_Players.RemoveAll();
  std::fill(m_Controllers.begin(), m_Controllers.end(), 0);
  m_LocalCountry = NULL_COUNTRY_TAG;
}

int32_t CGameState::GetController(const CCountryTag& tag) const
{
  const int32_t index = tag.GetIndex();
  return index >= 0 && static_cast<size_t>(index) < m_Controllers.size() ? m_Controllers[static_cast<size_t>(index)]
                                                                          : 0;
}

void CGameState::SetController(const CCountryTag& tag, int32_t controller)
{
  const int32_t index = tag.GetIndex();
  if (index < 0 || static_cast<size_t>(index) >= m_Controllers.size())
    return;
  m_Controllers[static_cast<size_t>(index)] = controller;
  m_PlayersChanged = true;
  if (controller == 1)
    m_LocalCountry = tag;
}

bool CGameState::HasPlayersChanged()
{
  const bool changed = m_PlayersChanged;
  m_PlayersChanged = false;
  return changed;
}

void CGameState::AssignControllers()
{
  for (size_t index = 1; index < m_Countries.size(); ++index)
  {
    const CCountryTag tag = m_Countries[index]->GetCountryTag();
    bool held = false;
    for (auto node = m_Players.GetHead(); node != nullptr && !held; node = node->next)
      held = !node->removed && node->value.GetCountry().GetIndex() == static_cast<int32_t>(index);
    if (held || m_Controllers[index] == 0)
      continue;
    m_Controllers[index] = 0;
    KLOG(LOG_ERROR) << "Human controller set for " << tag.GetName() << ", human does not exist. AI takes over"
                    << std::endl;
  }
}

// --- Events, unit deletion, look-ups ---

size_t CGameState::GetFiredEventBucket(const CID& id) { return id.Hash() % FIRED_EVENT_BUCKET_COUNT; }

void CGameState::AddFiredEvent(const CReferenceObject* event)
{
  if (event == nullptr || event->GetId().GetType() != EVENT_ID_TYPE)
    return;
  std::vector<SFiredEvent>& bucket = m_FiredEvents[GetFiredEventBucket(event->GetId())];
  bucket.insert(bucket.begin(), SFiredEvent{event->GetId(), event});
  ++m_FiredEventCount;
}

bool CGameState::IsEventFired(const CReferenceObject* event) const
{
  if (event == nullptr)
    return false;
  for (const SFiredEvent& entry : m_FiredEvents[GetFiredEventBucket(event->GetId())])
    if (entry.id == event->GetId())
      return entry.event == event;
  return false;
}

void CGameState::RepointFiredEvents()
{
  m_FiredEventCount = 0;
  for (std::vector<SFiredEvent>& bucket : m_FiredEvents)
  {
    std::erase_if(bucket, [](SFiredEvent& entry)
    {
      entry.event = IdRegistry::Find(entry.id);
      return entry.event == nullptr;
    });
    m_FiredEventCount += static_cast<int32_t>(bucket.size());
  }
}

bool CGameState::PopUnitDeletion(CID& unit)
{
  if (m_UnitsToDelete.empty())
    return false;
  unit = m_UnitsToDelete.front();
  m_UnitsToDelete.pop_front();
  return true;
}

CRebelFaction* CGameState::FindRebelFactionOfProvince(int32_t provinceId) const
{
  for (CRebelFaction* faction : m_RebelFactions)
    if (faction->HasProvince(provinceId))
      return faction;
  return nullptr;
}

void CGameState::AddSunkShip(std::unique_ptr<CSubUnit> subUnit)
{
  if (subUnit == nullptr || !subUnit->IsShip())
    return;
  // The air units it carried stay where it sank, without a base and without orders.
  auto& ship = static_cast<CShip&>(*subUnit);
  const CList<CUnit*> based = ship.GetCarrierBase().GetUnits();
  for (CUnit* unit : based)
  {
    unit->SetBase(nullptr);
    unit->SetOrder(nullptr);
    unit->MoveTo(unit->GetLocation());
  }
  ship.GetCarrierBase().RemoveAllUnits();
  // The fleets a reset deletes leave nothing sunk for the game after it: their ships go at once, while their lines
  // are still at hand, instead of each taking a node of the list and being read again once the reset deletes it.
  if (g_CountriesResetting)
    return;
  m_SunkShips.Append(subUnit.release());
}

CRebelFaction* CGameState::FindRebelFactionOfUnit(const CUnit* unit) const
{
  for (CRebelFaction* faction : m_RebelFactions)
    if (faction->HasUnit(unit))
      return faction;
  return nullptr;
}

void CGameState::UpdateAll(int32_t provinceId, const char* caller, int32_t line)
{
  if (provinceId > 0)
  {
    m_KnowledgeUpdates.Append(provinceId);
    return;
  }
  if (provinceId != -1)
    return;
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG(LOG_VAK_DEBUG) << "--------UPDATE ALL------- called by: " << caller << "  " << line << std::endl;
  m_KnowledgeUpdates.AddHead(-1);
}

CDiplomaticOrganisation* CGameState::FindDiplomaticOrganisation(const CString& text) const
{
  for (const auto& [id, organisation] : m_DiplomaticOrganisations)
    if (EqualsFirstThree(organisation->GetTag(), text) || EqualsFirstThree(organisation->GetOrgTag(), text))
      return organisation.get();
  return nullptr;
}

CDiplomaticOrganisation* CGameState::GetDiplomaticOrganisation(uint32_t id) const
{
  const auto found = m_DiplomaticOrganisations.find(id);
  return found != m_DiplomaticOrganisations.end() ? found->second.get() : nullptr;
}

bool CGameState::IsWarNameUsed(const CString& name) const
{
  for (const CList<CWar*>* wars : {&m_ActiveWars, &m_PreviousWars})
    for (const CWar* war : *wars)
      if (war->GetName() == name)
        return true;
  return false;
}

void CGameState::EndWarsWithoutEnemies()
{
  const CList<CWar*> wars = m_ActiveWars;
  for (CWar* war : wars)
    if (war->GetAttackers().IsEmpty() || war->GetDefenders().IsEmpty())
    {
      m_ActiveWars.Remove(war);
      m_PreviousWars.Append(war);
    }
}

// --- Map-wide updates ---

void CGameState::AssignColors(CMap& map)
{
  const CDirectorySettings* directories = GetDirectorySettings();
  const CString path = directories != nullptr ? directories->ResolvePath(DATA_INTERFACE, COLORS_FILE)
                                              : CString("interface/") + COLORS_FILE;
  const std::vector<CColor> colors = ReadColors(path);
  if (colors.empty())
    return;
  // When the colours run out, the next one takes the first again.
  size_t next = 0;
  for (const std::unique_ptr<CRegion>& region : map.GetRegionList())
  {
    if (region->GetProvinces().IsEmpty())
      continue;
    region->SetColor(colors[next]);
    next = (next + 1) % colors.size();
  }
  next = 0;
  for (const std::unique_ptr<CContinent>& continent : map.GetContinentList())
  {
    continent->SetColor(colors[next]);
    next = (next + 1) % colors.size();
  }
}

void CGameState::UpdateProvinceValues()
{
  int64_t sum = 0;
  int64_t count = 0;
  CFixedPoint largest;
  for (const CProvince* province : m_Provinces)
  {
    if (province == nullptr)
      continue;
    const CFixedPoint value = province->GetProvinceEconomy().GetOutputValue();
    sum += value.GetRaw();
    largest = std::max(largest, value);
    ++count;
  }
  if (count == 0)
    return;
  const CFixedPoint average = CFixedPoint::FromRaw(static_cast<int32_t>(sum / count));
  for (CProvince* province : m_Provinces)
    if (province != nullptr)
      province->UpdateDevelopmentRatio(largest, average);
}

void CGameState::UpdateConvoyAreas()
{
  std::vector<CConvoy*>& convoys = m_ConvoyLists.StartInputs();
  // Every hour reads two members of each of hundreds of large country records, one miss each: the members of a
  // country a few on are asked for first, and the convoy list of the next but one, whose record is then in.
  const size_t countryCount = m_Countries.size();
  constexpr size_t RECORD_AHEAD = 6;
  constexpr size_t LIST_AHEAD = 2;
  for (size_t index = 0; index < countryCount; ++index)
  {
    if (index + RECORD_AHEAD < countryCount && m_Countries[index + RECORD_AHEAD] != nullptr)
    {
      const CCountry& ahead = *m_Countries[index + RECORD_AHEAD];
      PrefetchForRead(&ahead.GetOwnedProvinces());
      PrefetchForRead(&ahead.GetConvoyList());
    }
    if (index + LIST_AHEAD < countryCount && m_Countries[index + LIST_AHEAD] != nullptr)
      PrefetchForRead(m_Countries[index + LIST_AHEAD]->GetConvoyList().data());
    const CCountry* country = m_Countries[index];
    if (country != nullptr && !country->GetOwnedProvinces().IsEmpty())
      for (const std::unique_ptr<CConvoy>& convoy : country->GetConvoyList())
        convoys.push_back(convoy.get());
  }
  // Most hours change no route, port or area: the walk of every route through its provinces is then spared.
  if (m_ConvoyLists.AreListsCurrent())
    return;

  ForEachPrefetched(
      m_Provinces, [](const CProvince& province) { province.PrefetchConvoys(); },
      [](CProvince& province) { province.ClearConvoys(); });
  COwnerArea::ForgetAllConvoys();
  for (CConvoy* convoy : convoys)
  {
    CProvince* start = GetProvince(convoy->GetStartProvince());
    CProvince* end = GetProvince(convoy->GetEndProvince());
    if (start != nullptr && start->GetOwnerArea()->IsValid())
      start->GetOwnerArea()->AddConvoy(convoy);
    if (end != nullptr && end->GetOwnerArea()->IsValid())
      end->GetOwnerArea()->AddIncomingConvoy(convoy);
    // The two ports always, so that a convoy without a route is still found at its ends.
    for (CProvince* port : {start, end})
      if (port != nullptr)
        port->AddConvoy(convoy);
    for (const int32_t id : convoy->GetPath())
      if (CProvince* province = GetProvince(id); province != nullptr && province != start && province != end)
        province->AddConvoy(convoy);
  }
  m_ConvoyLists.NoteRebuilt();
}

// --- Ledger, allied objectives, plain members ---

CString CGameState::GetLedgerSlotText(int32_t index) const
{
  return index >= 0 && index < LEDGER_SLOT_COUNT ? m_LedgerSlotTexts[static_cast<size_t>(index)] : CString();
}

bool CGameState::IsLedgerSlotFlagSet(int32_t index) const
{
  return index >= 0 && index < LEDGER_SLOT_COUNT && m_LedgerSlotFlags[static_cast<size_t>(index)] == 1;
}

void CGameState::SetLedgerSlot(int32_t index, const CString& text, int32_t flag)
{
  if (index < 0 || index >= LEDGER_SLOT_COUNT)
    return;
  m_LedgerSlotTexts[static_cast<size_t>(index)] = text;
  m_LedgerSlotFlags[static_cast<size_t>(index)] = flag != 0 ? 1 : 0;
}

CList<SAlliedObjectiveRequest>* CGameState::GetRequestsTo(int32_t countryIndex)
{
  return countryIndex >= 0 && static_cast<size_t>(countryIndex) < m_RequestsTo.size()
             ? &m_RequestsTo[static_cast<size_t>(countryIndex)]
             : nullptr;
}

CList<SAlliedObjectiveRequest>* CGameState::GetRequestsFrom(int32_t countryIndex)
{
  return countryIndex >= 0 && static_cast<size_t>(countryIndex) < m_RequestsFrom.size()
             ? &m_RequestsFrom[static_cast<size_t>(countryIndex)]
             : nullptr;
}

int32_t CGameState::GetLastBattleLoss(int32_t index) const
{
  return index >= 0 && index < LAST_BATTLE_LOSS_COUNT ? m_LastBattleLosses[static_cast<size_t>(index)] : 0;
}

void CGameState::SetLastBattleLoss(int32_t index, int32_t loss)
{
  if (index >= 0 && index < LAST_BATTLE_LOSS_COUNT)
    m_LastBattleLosses[static_cast<size_t>(index)] = loss;
}
