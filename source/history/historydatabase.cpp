/*
 * Reads the history folders into lists of dated changes, moves the world along them and passes the
 * results to the running game. The usual path is LoadAll, then ExecuteToStartDate, then
 * TransferToGame; Clear makes the database ready for another load. Three flags guard the steps
 * that happen once per load: the sea infrastructure, the giving of leaders and the hand-over.
 * Ownership is the main thing to watch: wars and leaders belong to the database, while the global
 * war history and the countries' leader lists hold plain pointers into them, so these must be
 * emptied before the objects are deleted.
 */
#include "history/historydatabase.h"

#include "config/directorysettings.h"
#include "core/log.h"
#include "core/string.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/population.h"
#include "diplomacy/war.h"
#include "history/countrychanges.h"
#include "history/countryhistory.h"
#include "history/diplomatichistory.h"
#include "history/leaderhistory.h"
#include "history/provincehistory.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/leader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <string>

namespace
{
// Compared with the folders on disc without regard to ASCII case, so the spelling there may differ
// in case.
constexpr const char* PROVINCE_FOLDER = "Provinces";
constexpr const char* LEADER_FOLDER = "Leaders";
constexpr const char* COUNTRY_FOLDER = "Countries";
constexpr const char* DIPLOMACY_FOLDER = "Diplomacy";
constexpr const char* WAR_FOLDER = "Wars";

// The folder's name as the disc spells it: a path spelled otherwise would be matched again, by a listing of
// its folder, at every file's opening.
CString RealFolderName(const CDirectorySettings& directories, const char* name)
{
  CArray<CString> folders;
  VirtualFileSystem::EnumerateDirectories(directories.GetBaseFolder(DATA_HISTORY), folders);
  for (const CString& folder : folders)
    if (EqualsAsciiCaseFolded(folder.GetStdString(), name))
      return folder;
  // Without a matching folder the name is used as given.
  return name;
}

// The text after the last "/".
std::string FileNameOf(const CString& path)
{
  const std::string text = path.GetString();
  const size_t slash = text.find_last_of('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

// The leading number of a file name ("123 - Name.txt"); 0 when it has none.
int32_t ProvinceIdOfFile(const CString& path)
{
  const std::string name = FileNameOf(path);
  // Digits are taken only while the number is below 1000000, so at most seven are read and the
  // result fits 32 bits: "12345678.txt" gives 1234567.
  int64_t id = 0;
  size_t i = 0;
  for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) != 0 && id < 1000000; ++i)
    id = id * 10 + (name[i] - '0');
  return i == 0 ? 0 : static_cast<int32_t>(id);
}

// The ".txt" files of one folder of the data kind history, the mod's first, each group in listing order;
// a mod file replaces the base file of the same relative path.
CArray<CString> ListHistoryFiles(const char* name, bool recursive)
{
  CArray<CString> paths;
  const CDirectorySettings* directories = GetDirectorySettings();
  if (directories == nullptr)
    return paths;
  const CString folder = RealFolderName(*directories, name);
  if (recursive)
    directories->EnumerateFilesRecursive(DATA_HISTORY, folder, paths, ".txt");
  else
    directories->EnumerateFiles(DATA_HISTORY, folder, paths, ".txt");
  // The closing slash keeps a folder whose name merely starts like the mod's from matching.
  // Without a mod folder the text is just "/", one character long, and the listing order is left
  // alone.
  const std::string modFolder = directories->GetModFolder(DATA_HISTORY).GetString() + "/";
  if (modFolder.size() > 1)
    std::stable_partition(paths.begin(), paths.end(),
                          [&modFolder](const CString& path) { return path.GetStdString().rfind(modFolder, 0) == 0; });
  return paths;
}

std::unique_ptr<ScriptReader> OpenHistoryFile(const CString& path)
{
  // Callers pass the dereferenced result straight into a read call; the temporary pointer keeps
  // the reader alive until that whole statement ends.
  return std::make_unique<ScriptReader>(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
}

// The countries of the table in index order; none without a table.
template <typename Visit> void ForEachCountry(Visit visit)
{
  // Gaps in the table are skipped, so a visitor always gets a real country.
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (int32_t i = 0; i < countries.GetCountryCount(); ++i)
    if (CCountry* country = countries.GetCountry(i))
      visit(*country);
}

} // namespace

// The diplomatic history is made once and afterwards only emptied, so it can be dereferenced at
// any time, also before the first load.
HistoryDatabase::HistoryDatabase() : m_Diplomacy(std::make_unique<CDiplomaticHistory>()) {}

// Defined here because the header only declares the owned types, and deleting them through
// unique_ptr needs their full definitions.
HistoryDatabase::~HistoryDatabase() = default;

void HistoryDatabase::Clear()
{
  m_ProvinceHistories.clear();
  m_Diplomacy->Clear();
  // These pointers name entries owned by the wars, so they go before the wars do.
  m_GlobalWarHistory.clear();
  DeleteWars();
  DeleteLeaders();
  // Must come before the country histories are cleared, as it looks through them for changes that
  // name the leaders.
  DeleteHistoryLeaders();
  m_CountryHistories.clear();
  m_InfrastructureDefaultDone = false;
  m_LeadersGiven = false;
  m_HandedOver = false;
}

void HistoryDatabase::DeleteWars()
{
  m_ActiveWars.clear();
  m_PendingWars.clear();
}

void HistoryDatabase::RemoveWar(CWar* war)
{
  // Its changes go too: the war may be deleted next, and an execution would apply them.
  std::erase_if(m_GlobalWarHistory, [war](const CHistoryEntry* entry)
  {
    // Changes of other types have no war to compare and stay in the list.
    const auto* change = dynamic_cast<const CWarHistoryEntry*>(entry);
    return change != nullptr && change->GetWar() == war;
  });
  // A war is in one of the two lists at most. Its pointer is released before the slot is erased,
  // so the war survives and the caller has to take care of it. The return also matters because the
  // erase invalidates the iterator.
  for (std::vector<std::unique_ptr<CWar>>* wars : {&m_ActiveWars, &m_PendingWars})
    for (auto it = wars->begin(); it != wars->end(); ++it)
      if (it->get() == war)
      {
        (void)it->release();
        wars->erase(it);
        return;
      }
}

void HistoryDatabase::KeepLeader(std::unique_ptr<CLeader> leader, const CCountryTag& country)
{
  if (leader == nullptr)
    return;
  // While LoadAll runs, no number is given out: a leader file read later may claim that very
  // number, and LoadLeaderFile refuses an id that is already taken.
  if (!m_Loading && !leader->IsRegistered())
    leader->AssignLeaderId();
  // The tag is kept as it was when the leader was made, since the leader's own may change
  // afterwards.
  m_HistoryLeaders.push_back({std::move(leader), country});
}

void HistoryDatabase::DeleteLeaders()
{
  // The countries hold plain pointers to these leaders, so each is taken out of its country before
  // the list deletes them.
  for (const std::unique_ptr<CLeader>& leader : m_Leaders)
    if (CCountry* country = leader->GetCountryTag().GetCountry())
      country->RemoveLeader(leader.get());
  m_Leaders.clear();
}

void HistoryDatabase::DeleteHistoryLeaders()
{
  for (const SHistoryLeader& kept : m_HistoryLeaders)
  {
    CLeader* leader = kept.leader.get();
    // The leader's own country differs from the one it was made for once that country changed its tag.
    CCountry* own = leader->GetCountryTag().GetCountry();
    if (own != nullptr)
      own->RemoveLeader(leader);
    CCountry* country = kept.country.GetCountry();
    if (country == nullptr)
      continue;
    country->RemoveLeader(leader);
    // Changes naming the leader sit in the loaded history before the hand-over and in the
    // country's own history after it, so both are searched.
    const CCountryHistory* loaded = GetCountryHistory(kept.country.GetIndex());
    // Null when the leader still belongs to the country he was made for, which saves searching the
    // same history twice.
    const CCountryHistory* ofOwn = own != nullptr && own != country ? &own->GetHistory() : nullptr;
    // The change itself stays in its history and only loses its leader, because a country's own
    // history outlives this cleanup and would otherwise point to a deleted object.
    for (const CCountryHistory* history : {static_cast<const CCountryHistory*>(&country->GetHistory()), loaded, ofOwn})
      if (history != nullptr)
        for (const std::unique_ptr<CHistoryEntry>& entry : history->GetEntries())
          if (auto* change = dynamic_cast<CLeaderChange*>(entry.get()); change != nullptr && change->GetLeader() == leader)
            change->SetLeader(nullptr);
  }
  // Only now are the leaders deleted, with the countries and changes no longer naming them.
  m_HistoryLeaders.clear();
}

void HistoryDatabase::LoadAll()
{
  Clear();
  // The leaders the database made are all deleted by now: numbering starts again.
  SetLeaderIdCounter(1);
  // Makes KeepLeader put off numbering until the loop at the end, when the ids written in the
  // leader files are all registered and the counter stands above them. If those files go up to 40,
  // the counter is at 41 by then.
  m_Loading = true;
  LoadProvinces();
  LoadCountries();
  LoadDiplomacy();
  LoadWars();
  LoadLeaders();
  m_Loading = false;
  for (const SHistoryLeader& kept : m_HistoryLeaders)
    if (!kept.leader->IsRegistered())
      kept.leader->AssignLeaderId();
}

void HistoryDatabase::LoadProvinces()
{
  // Cleared first so that a repeated call starts from fresh histories; LoadProvinceFile alone
  // would add to the existing ones.
  m_ProvinceHistories.clear();
  MakeProvinceHistories();
  const int32_t count = static_cast<int32_t>(m_ProvinceHistories.size());
  for (const CString& path : ListHistoryFiles(PROVINCE_FOLDER, true))
  {
    const int32_t id = ProvinceIdOfFile(path);
    // A file without a leading number gives 0 and is passed over, like one numbered beyond the
    // map.
    if (id > 0 && id < count)
      LoadProvinceFile(id, path);
  }
}

void HistoryDatabase::MakeProvinceHistories()
{
  if (!m_ProvinceHistories.empty())
    return;
  // The map's provinces, which the game state takes over; without a map, the game state's own.
  const CMap* map = GetMap();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Without a map and a game state the count is 0, so the loop below dereferences the state only
  // when it exists. Entries are added for each id in turn, which makes the position in the list
  // equal to the province id.
  const int32_t count = map != nullptr ? map->GetProvinceCount() : (state != nullptr ? state->GetProvinceCount() : 0);
  for (int32_t id = 0; id < count; ++id)
    m_ProvinceHistories.push_back(
        std::make_unique<CProvinceHistory>(map != nullptr ? map->GetProvince(id) : state->GetProvince(id)));
}

void HistoryDatabase::LoadProvinceFile(int32_t province, const CString& path)
{
  // Lets a single file be loaded without LoadProvinces having run; it does nothing once histories
  // exist.
  MakeProvinceHistories();
  if (province <= 0 || static_cast<size_t>(province) >= m_ProvinceHistories.size())
    return;
  CProvinceHistory& history = *m_ProvinceHistories[static_cast<size_t>(province)];
  if (history.GetProvince() == nullptr)
    return;
  history.GetProvince()->SetHistoryFile(path);
  history.ReadFile(*OpenHistoryFile(path));
}

void HistoryDatabase::MakeCountryHistories()
{
  if (!m_CountryHistories.empty())
    return;
  // Filled in table order with no index left out, so a country's index is also its position here.
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (int32_t i = 0; i < countries.GetCountryCount(); ++i)
    m_CountryHistories.push_back(std::make_unique<CCountryHistory>(countries.GetCountry(i)));
}

const CCountryHistory* HistoryDatabase::GetCountryHistory(int32_t index) const
{
  return index >= 0 && static_cast<size_t>(index) < m_CountryHistories.size()
             ? m_CountryHistories[static_cast<size_t>(index)].get()
             : nullptr;
}

void HistoryDatabase::LoadCountries()
{
  MakeCountryHistories();
  for (const CString& path : ListHistoryFiles(COUNTRY_FOLDER, false))
    LoadCountryFile(path);
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  // Starts at 1 because LoadCountryFile takes no file for index 0. The test looks at entries, so a
  // country whose file gave none is reported as well; rebels are exempt.
  for (size_t i = 1; i < m_CountryHistories.size(); ++i)
  {
    const CCountry* country = m_CountryHistories[i]->GetCountry();
    if (country != nullptr && m_CountryHistories[i]->GetEntries().empty() && !IsRebelTag(country->GetCountryTag()))
      KLOG(LOG_ERROR) << country->GetCountryTag().GetTag() << " - "
                      << countries.GetCountryName(static_cast<int32_t>(i)) << " is missing a history file."
                      << std::endl;
  }
}

void HistoryDatabase::LoadCountryFile(const CString& path)
{
  MakeCountryHistories();
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  // The name is upper-cased for the tag lookup. Each letter goes through unsigned char because
  // toupper is undefined for negative values, which plain char can hold for non-ASCII letters.
  std::string name = FileNameOf(path);
  for (char& letter : name)
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const CCountryTag tag = countries.GetCountryByTag(name.c_str());
  const int32_t index = tag.GetIndex();
  // Index 0 counts as unknown too, so a name that matches no country cannot write into the first
  // history.
  if (index <= 0 || static_cast<size_t>(index) >= m_CountryHistories.size())
  {
    KLOG(LOG_ERROR) << "Unknown history file in country database - " << path << std::endl;
    return;
  }
  CCountryHistory& history = *m_CountryHistories[static_cast<size_t>(index)];
  history.ReadFile(*OpenHistoryFile(path));
  KLOG(LOG_SETUP) << "History loaded for #" << tag.GetTag() << " filename = " << path
                  << " entires = " << history.GetEntries().size() << std::endl;
}

void HistoryDatabase::LoadDiplomacy()
{
  for (const CString& path : ListHistoryFiles(DIPLOMACY_FOLDER, false))
    m_Diplomacy->ReadDiplomacyFile(*OpenHistoryFile(path));
}

void HistoryDatabase::LoadWars()
{
  for (const CString& path : ListHistoryFiles(WAR_FOLDER, false))
  {
    auto war = std::make_unique<CWar>();
    // The global list is attached only while the file is read. Changes the war records later
    // therefore stay out of it.
    war->GetHistory().SetGlobalHistory(&m_GlobalWarHistory);
    war->GetHistory().ReadFile(*OpenHistoryFile(path));
    war->GetHistory().SetGlobalHistory(nullptr);
    KLOG(LOG_SETUP) << "History loaded for #" << path << " entries = " << war->GetHistory().GetEntries().size()
                    << std::endl;
    // Reading applies nothing, so every war starts as pending; SortWarLists moves it once an
    // execution has given it participants on both sides.
    m_PendingWars.push_back(std::move(war));
  }
  // One date order across the wars; equal dates keep the order the files gave.
  std::stable_sort(m_GlobalWarHistory.begin(), m_GlobalWarHistory.end(),
                   [](const CHistoryEntry* first, const CHistoryEntry* second)
                   { return first->GetDate() < second->GetDate(); });
}

void HistoryDatabase::LoadLeaders()
{
  for (const CString& path : ListHistoryFiles(LEADER_FOLDER, false))
    LoadLeaderFile(path);
}

void HistoryDatabase::LoadLeaderFile(const CString& path)
{
  std::unique_ptr<ScriptReader> reader = OpenHistoryFile(path);
  int32_t count = 0;
  ReadFileMembers(*reader, [this, &count](ScriptReader& in, const ScriptToken& key)
  {
    char* end = nullptr;
    // Text without a leading number leaves the end pointer at its start, and a number too large
    // for 64 bits is clamped by strtoll, so the range check catches it.
    const int64_t number = std::strtoll(key.GetText(), &end, 10);
    // The last number stays free: the counter goes one above the highest id.
    if (end == key.GetText() || number < 1 || number > INT32_MAX - 1 ||
        CLeader::Find(static_cast<uint32_t>(number)) != nullptr)
    {
      KLOG(LOG_ERROR) << "Leader id " << key.GetText() << " is not a new leader number" << in.GetLocation()
                      << std::endl;
      // The refused leader's block is skipped so that reading goes on with the next one.
      in.SkipBlockTokens();
      return;
    }
    // The counter only moves up: id 500 with the counter at 200 sets it to 501, and a following id
    // 300 leaves it there.
    if (number >= GetLeaderIdCounter())
      SetLeaderIdCounter(static_cast<int32_t>(number + 1));
    auto leader = std::make_unique<CLeader>();
    // From here on Find returns this leader, so a second one with the same number, in this or a
    // later file, is refused.
    leader->RegisterId(CID(CLeader::ID_TYPE, static_cast<uint32_t>(number)));
    in.ReadObject(*leader);
    leader->FixStartValues();
    m_Leaders.push_back(std::move(leader));
    ++count;
  });
  KLOG(LOG_SETUP) << "History loaded for #" << path << " leaders = " << count << std::endl;
}

void HistoryDatabase::GiveLeadersToCountries()
{
  if (m_LeadersGiven)
    return;
  // Only Clear resets this, so a second call cannot put the same leaders on the waiting lists
  // again.
  m_LeadersGiven = true;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Without a game state the date is the default 1.1.1.
  const CTorDate today = state != nullptr ? state->GetCurrentDate() : CTorDate();
  for (const std::unique_ptr<CLeader>& leader : m_Leaders)
  {
    // A leader whose tag names no country stays in the database's list without waiting anywhere.
    CCountry* country = leader->GetCountryTag().GetCountry();
    if (country == nullptr)
      continue;
    country->AddPendingLeader(leader.get());
    // The daily step makes a leader available only on the exact day of his first rank: one whose day has
    // passed would never come.
    if (leader->GetFirstRankDate() <= today)
    {
      // His history is applied before he takes up service, so he starts with the values of today.
      // With the game at 1936.1.1, a leader first ranked in 1930 is activated at once, while one
      // of 1938 goes on waiting.
      leader->GetHistory().ApplyBetween(CTorDate::GetHistoryStartDate(), today);
      country->ActivatePendingLeader(leader.get());
    }
  }
}

const CProvinceHistory* HistoryDatabase::GetProvinceHistory(int32_t province) const
{
  return province >= 0 && static_cast<size_t>(province) < m_ProvinceHistories.size()
             ? m_ProvinceHistories[static_cast<size_t>(province)].get()
             : nullptr;
}

void HistoryDatabase::ApplyInfrastructureDefault()
{
  for (const std::unique_ptr<CProvinceHistory>& history : m_ProvinceHistories)
  {
    CProvince* province = history->GetProvince();
    // Only provinces whose template is not land get the default.
    if (province == nullptr || province->GetTemplate() == nullptr || province->GetTemplate()->IsLand())
      continue;
    const int32_t id = province->GetId();
    // 2 to 10 by the province's id.
    const CFixedPoint level = CFixedPoint::FromRaw(((id % 9) + 2) * 1000);
    // The building types are gathered first so that the records are not being walked while
    // BuildBuilding works on them. Only infrastructure with a maximum of zero qualifies, so a
    // level that history has set is kept.
    std::vector<CBuilding*> raised;
    for (const std::unique_ptr<CProvinceBuilding>& record : province->GetBuildings())
      if (record->GetBuilding() != nullptr && record->GetBuilding()->GetKey() == "infra" &&
          record->GetMax() == CFixedPoint())
        raised.push_back(record->GetBuilding());
    for (CBuilding* type : raised)
      province->BuildBuilding(type, level, false);
  }
  m_InfrastructureDefaultDone = true;
}

void HistoryDatabase::SortWarLists()
{
  std::vector<CWar*> moved;
  for (auto it = m_PendingWars.begin(); it != m_PendingWars.end();)
    if ((*it)->HasParticipantsOnBothSides())
    {
      // The address is noted before the move, which leaves the list's own pointer null.
      moved.push_back(it->get());
      m_ActiveWars.push_back(std::move(*it));
      it = m_PendingWars.erase(it);
    }
    else
      ++it;
  // An execution backwards can take away a side's participants; such a war returns to the pending
  // list and may become active again later. Wars moved by the loop above are left where they are.
  for (auto it = m_ActiveWars.begin(); it != m_ActiveWars.end();)
    if (!(*it)->HasParticipantsOnBothSides() && std::find(moved.begin(), moved.end(), it->get()) == moved.end())
    {
      m_PendingWars.push_back(std::move(*it));
      it = m_ActiveWars.erase(it);
    }
    else
      ++it;
}

void HistoryDatabase::ExecuteHistory(const CTorDate& from, const CTorDate& to)
{
  if (m_HandedOver)
    KLOG(LOG_ERROR) << "The history was handed over to the game: it is not executed from " << from.ToText()
                    << " to " << to.ToText() << std::endl;
  else if (from != to)
  {
    KLOG(LOG_GAME) << "Executing History from " << from.ToText() << " to  " << to.ToText() << std::endl;
    for (const std::unique_ptr<CProvinceHistory>& history : m_ProvinceHistories)
      history->ApplyBetween(from, to);
    // Runs after the provinces' changes, so that it fills in only what they left at zero.
    if (!m_InfrastructureDefaultDone)
      ApplyInfrastructureDefault();
    for (const std::unique_ptr<CCountryHistory>& history : m_CountryHistories)
    {
      history->ApplyBetween(from, to);
      // Waiting leaders follow the same span of dates as their country, whether forwards or
      // backwards.
      if (CCountry* country = history->GetCountry())
        for (CLeader* leader : country->GetPendingLeaders())
          leader->GetHistory().ApplyBetween(from, to);
    }
    m_Diplomacy->ApplyBetween(from, to);
    // The merged list is used instead of each war's own history, so changes of different wars take
    // effect in one date order.
    CHistoryContainer::ApplyBetween(m_GlobalWarHistory, from, to);
    // Participants are settled only once the war changes have been applied.
    SortWarLists();
  }
  // Reached on every path, also after a refused execution. The old areas are cleared before new
  // ones are built from the present owners, and the allied and supplier areas follow.
  COwnerArea::ClearAllAreas();
  COwnerArea::BuildAllAreas();
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();
}

void HistoryDatabase::ExecuteToStartDate(const CTorDate& date)
{
  // Undated changes count as 1.1.1 and so fall into this first pass. As the start of a span is
  // excluded, a change on the day the first pass ends belongs to it and is not applied again by
  // the second.
  ExecuteHistory(CTorDate::GetHistoryStartDate(), CTorDate::GetHistoryFirstPassEndDate());
  ExecuteHistory(CTorDate::GetHistoryFirstPassEndDate(), date);
  // Comes after both passes, so the units are read into a world already at its start date.
  LoadStartingUnits(date);
}

void HistoryDatabase::TransferToGame(const CTorDate& date)
{
  if (m_HandedOver)
    return;
  m_HandedOver = true;
  // GetProvinceHistory returns null from here until histories are made again.
  m_ProvinceHistories.clear();
  // The countries save their histories and read the historical capital from them.
  for (const std::unique_ptr<CCountryHistory>& history : m_CountryHistories)
    if (CCountry* country = history->GetCountry())
    {
      // AddEntry sorts each change in among those the country already has. The loaded history
      // objects remain, but empty, which is how LoadUnitsFiles can tell that the country's own
      // history now counts.
      for (std::unique_ptr<CHistoryEntry>& entry : history->TakeEntries())
        country->GetHistory().AddEntry(std::move(entry));
      // The party values the history set, in the form a loaded game reads them back.
      if (country->GetRulingIdeology().IsValid())
      {
        country->GetPopularity().Normalize();
        country->GetOrganization().Normalize();
      }
    }
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CDiplomaticHistory& diplomacy = state.GetDiplomacy().GetHistory();
  // The later entries are deleted here, each disposing of the relation it holds out of force.
  for (std::unique_ptr<CHistoryEntry>& entry : m_Diplomacy->TakeEntries())
    if (entry->GetDate() <= date)
      diplomacy.AddEntry(std::move(entry));
  // The global list names entries of wars deleted or trimmed below.
  m_GlobalWarHistory.clear();
  // A war that began by the date yet is still pending lacks participants on one side, so it joins
  // the previous wars. Release passes ownership on; those left in the list are deleted by the
  // clear.
  for (std::unique_ptr<CWar>& war : m_PendingWars)
    if (war->GetStartDate() <= date)
      state.GetPreviousWars().Append(war.release());
  m_PendingWars.clear();
  for (std::unique_ptr<CWar>& war : m_ActiveWars)
  {
    // Trimmed while the database still owns the war; the game state takes it over on the next
    // line.
    war->RemoveFutureHistory();
    state.GetActiveWars().Append(war.release());
  }
  m_ActiveWars.clear();
  // Takes today's date from the game state, not from the parameter, so that date has to be set
  // before the hand-over.
  GiveLeadersToCountries();
}

void HistoryDatabase::LoadStartingUnits(const CTorDate& date) { LoadUnitsFiles(&date); }

void HistoryDatabase::LoadStartingUnits() { LoadUnitsFiles(nullptr); }

void HistoryDatabase::LoadUnitsFiles(const CTorDate* upTo)
{
  ForEachCountry([this, upTo](CCountry& country)
  {
    // The loaded history until the hand-over, the country's own after it.
    const CCountryHistory* loaded = GetCountryHistory(country.GetCountryTag().GetIndex());
    // Chosen by whether entries are present, so the same code serves the start of a game and a
    // call after the hand-over.
    const CCountryHistory& history = loaded != nullptr && !loaded->GetEntries().empty() ? *loaded : country.GetHistory();
    // Only the "oob" changes are applied again here. With changes of 1936.1.1 and 1939.9.1 and a
    // limit of 1938.1.1, just the first one counts; a null limit takes both.
    for (const std::unique_ptr<CHistoryEntry>& entry : history.GetEntries())
      if (upTo == nullptr || entry->GetDate() <= *upTo)
        if (auto* oob = dynamic_cast<COOBChange*>(entry.get()))
          oob->Apply(true);
    // Called once the names are in place, and also for a country without any such change.
    country.LoadUnitsFile();
  });
}

HistoryDatabase* GetHistoryDatabase()
{
  // A local static is constructed once, even if several threads make the first call together, and
  // lives until the program ends.
  static HistoryDatabase database;
  return &database;
}
