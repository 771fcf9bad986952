#include "history/historydatabase.h"

#include "config/directorysettings.h"
#include "core/log.h"
#include "core/string.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/population.h"
#include "history/countrychanges.h"
#include "history/provincehistory.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/map.h"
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
constexpr const char* PROVINCE_FOLDER = "Provinces";
constexpr const char* LEADER_FOLDER = "Leaders";
constexpr const char* COUNTRY_FOLDER = "Countries";

// The folder's name as the disc spells it: a path spelled otherwise would be matched again, by a listing of
// its folder, at every file's opening.
CString RealFolderName(const CDirectorySettings& directories, const char* name)
{
  CArray<CString> folders;
  VirtualFileSystem::EnumerateDirectories(directories.GetBaseFolder(DATA_HISTORY), folders);
  for (const CString& folder : folders)
    if (EqualsAsciiCaseFolded(folder.GetStdString(), name))
      return folder;
  return name;
}

// The leading number of a file name ("123 - Name.txt"); 0 when it has none.
int32_t ProvinceIdOfFile(const CString& path)
{
  const std::string text = path.GetString();
  const size_t slash = text.find_last_of('/');
  const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
  int64_t id = 0;
  size_t i = 0;
  for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) != 0 && id < 1000000; ++i)
    id = id * 10 + (name[i] - '0');
  return i == 0 ? 0 : static_cast<int32_t>(id);
}

} // namespace

HistoryDatabase::HistoryDatabase() = default;

HistoryDatabase::~HistoryDatabase() = default;

void HistoryDatabase::Clear()
{
  m_ProvinceHistories.clear();
  m_CountryFiles.clear();
  DeleteLeaders();
  DeleteHistoryLeaders();
}

void HistoryDatabase::KeepLeader(std::unique_ptr<CLeader> leader, const CCountryTag& country)
{
  if (leader != nullptr)
    m_HistoryLeaders.push_back({std::move(leader), country});
}

void HistoryDatabase::DeleteLeaders()
{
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
    if (CCountry* own = leader->GetCountryTag().GetCountry())
      own->RemoveLeader(leader);
    CCountry* country = kept.country.GetCountry();
    if (country == nullptr)
      continue;
    country->RemoveLeader(leader);
    for (const std::unique_ptr<CHistoryEntry>& entry : country->GetHistory().GetEntries())
      if (auto* change = dynamic_cast<CLeaderChange*>(entry.get()); change != nullptr && change->GetLeader() == leader)
        change->SetLeader(nullptr);
  }
  m_HistoryLeaders.clear();
}

void HistoryDatabase::LoadAll()
{
  Clear();
  const CDirectorySettings* directories = GetDirectorySettings();
  if (directories == nullptr)
    return;
  CArray<CString> paths;
  directories->EnumerateFilesRecursive(DATA_HISTORY, RealFolderName(*directories, PROVINCE_FOLDER), paths, ".txt");
  // The mod's files first, each group in listing order.
  const std::string modFolder = directories->GetModFolder(DATA_HISTORY).GetString() + "/";
  if (modFolder.size() > 1)
    std::stable_partition(paths.begin(), paths.end(),
                          [&modFolder](const CString& path) { return path.GetStdString().rfind(modFolder, 0) == 0; });
  const CMap* map = GetMap();
  const int32_t count = map != nullptr ? map->GetProvinceCount() : 0;
  for (const CString& path : paths)
  {
    const int32_t id = ProvinceIdOfFile(path);
    if (id > 0 && id < count)
      LoadProvinceFile(id, path);
  }
  // The leader files first: they set the leader counter, from which the country files' leaders without an id
  // take theirs.
  LoadLeaders();
  CArray<CString> countries;
  directories->EnumerateFiles(DATA_HISTORY, RealFolderName(*directories, COUNTRY_FOLDER), countries, ".txt");
  for (const CString& path : countries)
    m_CountryFiles.push_back(path);
}

void HistoryDatabase::LoadCountryFiles()
{
  DeleteHistoryLeaders();
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (int32_t i = 0; i < countries.GetCountryCount(); ++i)
    countries.GetCountry(i)->GetHistory().Clear();
  for (const CString& path : m_CountryFiles)
    LoadCountryFile(path);
}

void HistoryDatabase::LoadCountryFile(const CString& path)
{
  // "TAG.txt" or "TAG - Name.txt".
  const std::string text = path.GetString();
  const size_t slash = text.find_last_of('/');
  const std::string tag = text.substr(slash == std::string::npos ? 0 : slash + 1, 3);
  const CCountryTag country = CCountryDataBase::GetInstance()->GetCountryByTag(tag.c_str());
  if (!country.IsValid())
  {
    KLOG(LOG_ERROR) << "The country history " << path << " names no country" << std::endl;
    return;
  }
  ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
  country.GetCountry()->GetHistory().ReadFile(reader);
}

void HistoryDatabase::LoadStartingUnits(const CTorDate& date) { LoadUnitsFiles(&date); }

void HistoryDatabase::LoadStartingUnits() { LoadUnitsFiles(nullptr); }

void HistoryDatabase::LoadUnitsFiles(const CTorDate* upTo)
{
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (int32_t i = 0; i < countries.GetCountryCount(); ++i)
  {
    CCountry* country = countries.GetCountry(i);
    for (const std::unique_ptr<CHistoryEntry>& entry : country->GetHistory().GetEntries())
      if (upTo == nullptr || entry->GetDate() <= *upTo)
        if (auto* oob = dynamic_cast<COOBChange*>(entry.get()))
          oob->Apply(true);
    country->LoadUnitsFile();
  }
}

void HistoryDatabase::LoadLeaders()
{
  DeleteLeaders();
  SetLeaderIdCounter(1);
  const CDirectorySettings* directories = GetDirectorySettings();
  if (directories == nullptr)
    return;
  CArray<CString> paths;
  directories->EnumerateFiles(DATA_HISTORY, RealFolderName(*directories, LEADER_FOLDER), paths, ".txt");
  for (const CString& path : paths)
    LoadLeaderFile(path);
}

void HistoryDatabase::GiveLeadersToCountries()
{
  for (const std::unique_ptr<CLeader>& leader : m_Leaders)
    if (CCountry* country = leader->GetCountryTag().GetCountry())
      country->AddPendingLeader(leader.get());
}

void HistoryDatabase::LoadLeaderFile(const CString& path)
{
  ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
  int32_t count = 0;
  ReadFileMembers(reader, [this, &count](ScriptReader& in, const ScriptToken& key)
  {
    const int64_t number = std::strtoll(key.GetText(), nullptr, 10);
    if (number < 1 || number > INT32_MAX || CLeader::Find(static_cast<uint32_t>(number)) != nullptr)
    {
      // A number no id can hold, or one another leader holds: the block is passed whole.
      KLOG(LOG_ERROR) << "Leader id " << key.GetText() << " is not a new leader number" << in.GetLocation()
                      << std::endl;
      in.SkipBlockTokens();
      return;
    }
    if (number >= GetLeaderIdCounter())
      SetLeaderIdCounter(static_cast<int32_t>(number + (number < INT32_MAX ? 1 : 0)));
    auto leader = std::make_unique<CLeader>();
    leader->RegisterId(CID(CLeader::ID_TYPE, static_cast<uint32_t>(number)));
    in.ReadObject(*leader);
    leader->FixStartValues();
    m_Leaders.push_back(std::move(leader));
    ++count;
  });
  KLOG(LOG_SETUP) << "History loaded for #" << path << " leaders = " << count << std::endl;
}

void HistoryDatabase::LoadProvinceFile(int32_t province, const CString& path)
{
  // The map's provinces, which the game state takes over; without a map, the game state's own.
  const CMap* map = GetMap();
  CProvince* owner = map != nullptr ? map->GetProvince(province) : CCurrentGameState::GetInstance()->GetProvince(province);
  if (owner == nullptr)
    return;
  if (m_ProvinceHistories.size() <= static_cast<size_t>(province))
    m_ProvinceHistories.resize(static_cast<size_t>(province) + 1);
  std::unique_ptr<CProvinceHistory>& history = m_ProvinceHistories[static_cast<size_t>(province)];
  if (history == nullptr)
    history = std::make_unique<CProvinceHistory>(owner);
  ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
  history->ReadFile(reader);
}

const CProvinceHistory* HistoryDatabase::GetProvinceHistory(int32_t province) const
{
  return province >= 0 && static_cast<size_t>(province) < m_ProvinceHistories.size()
             ? m_ProvinceHistories[static_cast<size_t>(province)].get()
             : nullptr;
}

void HistoryDatabase::ExecuteHistory(const CTorDate& from, const CTorDate& to)
{
  KLOG(LOG_GAME) << "Executing History from " << from.ToText() << " to " << to.ToText() << std::endl;
  for (const std::unique_ptr<CProvinceHistory>& history : m_ProvinceHistories)
    if (history != nullptr)
      history->ApplyBetween(from, to);
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  // The leaders waiting in each country, in country order.
  for (int32_t i = 0; i < countries.GetCountryCount(); ++i)
    for (CLeader* leader : countries.GetCountry(i)->GetPendingLeaders())
      leader->GetHistory().ApplyBetween(from, to);
  COwnerArea::ClearAllAreas();
  COwnerArea::BuildAllAreas();
}

void HistoryDatabase::ExecuteToStartDate(const CTorDate& date)
{
  LoadCountryFiles();
  GiveLeadersToCountries();
  ExecuteHistory(CTorDate::GetHistoryStartDate(), CTorDate::GetHistoryFirstPassEndDate());
  ExecuteHistory(CTorDate::GetHistoryFirstPassEndDate(), date);
  ActivateLeaders(date);
  LoadStartingUnits(date);
}

void HistoryDatabase::ActivateLeaders(const CTorDate& date)
{
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (int32_t i = 0; i < countries.GetCountryCount(); ++i)
  {
    CCountry* country = countries.GetCountry(i);
    std::vector<CLeader*> ranked;
    for (CLeader* leader : country->GetPendingLeaders())
      if (leader->GetFirstRankDate() <= date)
        ranked.push_back(leader);
    for (CLeader* leader : ranked)
      country->ActivatePendingLeader(leader);
  }
}

HistoryDatabase* GetHistoryDatabase()
{
  static HistoryDatabase database;
  return &database;
}
