#include "unit/subunitdatabase.h"

#include "config/directorysettings.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "unit/model.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

namespace
{
CSubUnitDataBase* g_Database = nullptr;

constexpr const char* NAMED_KEYS[NAMED_SUB_UNIT_COUNT] = {
    "infantry_brigade",     "motorized_brigade",     "light_mechanized_brigade", "heavy_mechanized_brigade",
    "bergsjaeger_brigade",  "marine_brigade",        "armor_brigade",            "armored_engineer_brigade",
    "police_brigade",       "militia_brigade",       "hq_brigade",               "cavalry_brigade",
    "anti_tank_brigade",    "all_terrain_vehicles",  "air_cav_brigade",          "cas",
    "cag_attack",           "cag_fighter",           "cag_mltr",                 "cag_vtol",
    "bomber_strategic",     "bomber_maritime",       "bomber_strike",            "bomber_antisub",
    "fighter",              "multi_role",            "transport_ship",           "transport_plane",
    "helo_cas",             "helo_gunship",          "helo_maritime",            "submarine",
    "attack_submarine",     "guided_submarine",      "nuclear_submarine",        "nuclear_guided_submarine",
    "battleship",           "nuclear_battlecruiser", "cruiser",                  "missile_cruiser",
    "nuclear_missile_cruiser", "destroyer",          "missile_destroyer",        "missile_frigate",
    "missile_boat",         "carrier",               "supercarrier",             "helicopter_carrier",
    "lr_as_complex",        "mr_aa_complex",         "awacs_air_plane",          "recon_plane",
    "ballistic_missile_submarine", "icbm_complex",   "slbm_complex",             "tlam_complex",
};

bool IsBlock(const ScriptReader& reader) { return reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK); }

std::unique_ptr<ScriptReader> OpenFile(const CString& path)
{
  return std::make_unique<ScriptReader>(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
}
} // namespace

CSubUnitDataBase::CSubUnitDataBase() : m_Types(GetNullSubUnitDefinition()) { Clear(); }

void CSubUnitDataBase::Clear()
{
  std::fill(std::begin(m_Named), std::end(m_Named), m_Types.GetNull());
  m_Types.Clear();
  m_Upgrades.clear();
}

const char* CSubUnitDataBase::GetNamedKey(ENamedSubUnit name) { return NAMED_KEYS[name]; }

void CSubUnitDataBase::LoadUnitTypes(std::unique_ptr<ScriptReader> upgrades)
{
  CArray<CString> paths;
  if (const CDirectorySettings* directories = GetDirectorySettings())
    directories->EnumerateFiles(DATA_UNITS, CString(), paths, ".txt");
  LoadUnitTypes(paths, OpenFile, std::move(upgrades));
}

void CSubUnitDataBase::LoadUnitTypes(const CArray<CString>& paths, const FileOpener& open,
                                     std::unique_ptr<ScriptReader> upgrades)
{
  Clear();
  for (const CString& path : paths)
  {
    const int32_t count = ReadUnitFile(*open(path));
    KLOG(LOG_SETUP) << "UNITS loaded " << path << "' #" << count << std::endl;
  }
  for (const CString& path : paths)
    ReadInstallToBlocks(*open(path));
  m_Upgrades.assign(static_cast<size_t>(GetCount()), {});
  if (upgrades != nullptr)
  {
    ReadUpgrades(*upgrades);
    CloseUpgrades();
  }
}

int32_t CSubUnitDataBase::ReadUnitFile(ScriptReader& reader)
{
  int32_t count = 0;
  ReadFileMembers(reader, [this, &count](ScriptReader& in, const ScriptToken& keyToken)
  {
    auto type = std::make_unique<CSubUnitDefinition>(keyToken.GetString(), GetCount());
    for (int32_t name = 0; name < NAMED_SUB_UNIT_COUNT; ++name)
      if (type->GetKey() == NAMED_KEYS[name])
        m_Named[name] = type.get();
    in.ReadObject(*type);
    m_Types.Add(std::move(type));
    ++count;
  });
  return count;
}

void CSubUnitDataBase::ReadInstallToBlocks(ScriptReader& reader)
{
  CSubUnitDefinition* target = nullptr;
  // Every block at any depth is searched, the later types' blocks too.
  std::function<void(ScriptReader&, const ScriptToken&)> visit = [&target, &visit](ScriptReader& in, const ScriptToken& key)
  {
    if (!IsBlock(in))
      return;
    if (key.IsType(KEYWORD_INSTALL_TO))
      target->ReadInstallTo(in);
    else
      ReadBlockMembers(in, visit);
  };
  bool first = true;
  ReadFileMembers(reader, [this, &target, &first, &visit](ScriptReader& in, const ScriptToken& keyToken)
  {
    if (first)
      target = GetSubUnit(keyToken.GetString());
    first = false;
    if (target != nullptr)
      visit(in, keyToken);
  });
}

void CSubUnitDataBase::ReadUpgrades(ScriptReader& reader)
{
  if (!reader.NextToken() || !reader.GetKeyToken().IsType(KEYWORD_UNIT_UPGRADES) || !IsBlock(reader))
    return;
  ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& key)
  {
    if (!key.IsType(KEYWORD_UPGRADE) || !IsBlock(in))
      return;
    CString base;
    CString target;
    ReadBlockMembers(in, [&base, &target](ScriptReader& pair, const ScriptToken& member)
    {
      if (member.IsType(KEYWORD_BASE))
        pair.ReadString(base);
      else if (member.IsType(KEYWORD_TARGET))
        pair.ReadString(target);
    });
    const CSubUnitDefinition* from = base.IsEmpty() ? nullptr : GetSubUnit(base);
    const CSubUnitDefinition* to = target.IsEmpty() ? nullptr : GetSubUnit(target);
    if (from != nullptr && to != nullptr)
      m_Upgrades[static_cast<size_t>(from->GetIndex())].push_back(to->GetIndex());
  });
}

void CSubUnitDataBase::CloseUpgrades()
{
  // Entries appended during a type's turn are followed in the next pass.
  for (bool appended = true; appended;)
  {
    appended = false;
    for (std::vector<int32_t>& reachable : m_Upgrades)
    {
      const size_t direct = reachable.size();
      for (size_t i = 0; i < direct; ++i)
      {
        const std::vector<int32_t>& next = m_Upgrades[static_cast<size_t>(reachable[i])];
        const size_t further = next.size();
        for (size_t j = 0; j < further; ++j)
        {
          const int32_t type = next[j];
          if (std::find(reachable.begin(), reachable.end(), type) == reachable.end())
          {
            reachable.push_back(type);
            appended = true;
          }
        }
      }
    }
  }
}

CSubUnitDefinition* CSubUnitDataBase::GetSubUnitForLua(const CString& key) const
{
  CSubUnitDefinition* type = GetSubUnit(key);
  if (type == nullptr)
    KLOG(LOG_ERROR) << "Bad unit type query from lua: " << key << std::endl;
  return type;
}

const std::vector<int32_t>& CSubUnitDataBase::GetUpgrades(int32_t index) const
{
  static const std::vector<int32_t> none;
  return index >= 0 && index < static_cast<int32_t>(m_Upgrades.size()) ? m_Upgrades[static_cast<size_t>(index)] : none;
}

int32_t CSubUnitDataBase::GetRepresentativeTypeIndex(int32_t index) const
{
  const CSubUnitDefinition* type = GetSubUnitByIndex(index);
  if (type == nullptr)
    return index;
  if (type->IsNaval())
  {
    if (type->IsCarrier())
      return NamedIndex(NAMED_CARRIER);
    if (index == NamedIndex(NAMED_CRUISER))
      return index;
    if (type->IsCapital())
      return NamedIndex(NAMED_BATTLESHIP);
    if (!type->IsTransport() && !type->IsSub())
      return NamedIndex(NAMED_DESTROYER);
    return index;
  }
  if (type->IsLand() && type->GetCombatWidth() > 0 && index != NamedIndex(NAMED_HQ_BRIGADE))
  {
    if (type->GetSoftness() < CFixedPoint::FromRaw(500))
      return NamedIndex(NAMED_ARMOR_BRIGADE);
    if (!type->CanParadrop() && type != m_Named[NAMED_BERGSJAEGER_BRIGADE] && type != m_Named[NAMED_MARINE_BRIGADE])
      return NamedIndex(NAMED_INFANTRY_BRIGADE);
  }
  return index;
}

CSubUnitDataBase* GetSubUnitDataBase()
{
  if (g_Database == nullptr)
    g_Database = new CSubUnitDataBase;
  return g_Database;
}

void DestroySubUnitDataBase()
{
  delete g_Database;
  g_Database = nullptr;
}

namespace
{
const SLuaMember SUB_UNIT_DATABASE_LUA_MEMBERS[] = {
    {"GetSubUnitList", "()", "CSubUnitDataBase::GetSubUnitList, the null type first"},
    {"GetNumberOfSubUnits", "()", "CSubUnitDataBase::GetCount"},
    {"GetSubUnit", "(key)", "CSubUnitDataBase::GetSubUnitForLua: nil for an unknown key"},
    {"GetSubUnitByIndex", "(index)", "CSubUnitDataBase::GetSubUnitByIndex"},
};
} // namespace

const SLuaClass& GetSubUnitDataBaseLuaClass()
{
  static const SLuaClass luaClass = {"CSubUnitDataBase", SUB_UNIT_DATABASE_LUA_MEMBERS,
                                     std::size(SUB_UNIT_DATABASE_LUA_MEMBERS)};
  return luaClass;
}

// --- Model files ---

namespace
{
// An entry key "<unit type>.<model index>": false unless it splits at "." into exactly two pieces. The index is
// 0 when its piece is no number.
bool SplitModelKey(const std::string& key, std::string& type, std::string& indexText, int32_t& index)
{
  const size_t dot = key.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == key.size() || key.find('.', dot + 1) != std::string::npos)
    return false;
  type = key.substr(0, dot);
  indexText = key.substr(dot + 1);
  index = 0;
  if (std::from_chars(indexText.data(), indexText.data() + indexText.size(), index).ec != std::errc())
    index = 0;
  return true;
}

// The model of the index in the list, appended when the index is the count; null when it lies further on.
CHistoricalModel* ModelForEntry(CHistoricalModelList& list, const CSubUnitDefinition& type, int32_t index)
{
  if (CHistoricalModel* model = list.GetModel(index))
    return model;
  if (index != list.GetCount())
    return nullptr;
  auto model = std::make_unique<CHistoricalModel>(list.GetCountry(), index);
  model->SetUnitType(type);
  CHistoricalModel* added = model.get();
  list.AddModel(std::move(model));
  return added;
}

// The countries of the table, by index.
std::vector<CCountry*> Countries()
{
  std::vector<CCountry*> countries;
  const CCountryDataBase& table = *CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < table.GetCountryCount(); ++index)
    countries.push_back(table.GetCountry(index));
  return countries;
}
} // namespace

const CSubUnitDefinition* CSubUnitDataBase::FindEntryType(const ScriptToken& key, const CString& path, const char* file,
                                                           std::string& typeKey, std::string& indexText,
                                                           int32_t& index) const
{
  if (!SplitModelKey(key.GetString().GetCharPtr(), typeKey, indexText, index))
  {
    KLOG(LOG_ERROR) << "broken statement in " << file << path << " : " << key.GetString() << std::endl;
    return nullptr;
  }
  const CSubUnitDefinition* type = GetSubUnit(CString(typeKey.c_str()));
  if (type == nullptr)
    KLOG(LOG_ERROR) << "unknown unit type in " << file << path << " : " << typeKey << std::endl;
  return type;
}

void CSubUnitDataBase::LoadModels()
{
  CArray<CString> paths;
  if (const CDirectorySettings* directories = GetDirectorySettings())
    directories->EnumerateFiles(DATA_UNITS, CString("models"), paths, ".txt");
  LoadModels(paths, OpenFile);
}

void CSubUnitDataBase::LoadModels(const CArray<CString>& paths, const FileOpener& open)
{
  const std::vector<CCountry*> countries = Countries();
  std::vector<std::pair<CString, CCountry*>> countryFiles;
  std::vector<CString> genericFiles;
  for (const CString& path : paths)
  {
    std::string name(path.GetCharPtr());
    name = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const CCountryTag tag = CCountryDataBase::GetInstance()->GetCountryByTag(name.c_str());
    if (tag.IsValid() && tag.GetCountry() != nullptr)
      countryFiles.emplace_back(path, tag.GetCountry());
    else if (name.starts_with("ZZZ"))
      genericFiles.push_back(path);
  }
  std::vector<bool> hasFile(countries.size(), false);
  for (const auto& [path, country] : countryFiles)
  {
    hasFile[static_cast<size_t>(country->GetCountryTag().GetIndex())] = true;
    ReadFileMembers(*open(path), [this, &path, country](ScriptReader& in, const ScriptToken& key)
    {
      // After any error the entry's block is passed over whole.
      std::string typeKey, indexText;
      int32_t index = 0;
      const CSubUnitDefinition* type = FindEntryType(key, path, "model file ", typeKey, indexText, index);
      if (type == nullptr)
        return;
      CHistoricalModelList& list = *country->GetUnitTypeModels(type->GetIndex());
      CHistoricalModel* model = ModelForEntry(list, *type, index);
      if (model == nullptr)
      {
        KLOG(LOG_ERROR) << "error in model order in model file " << path << " : " << typeKey << indexText << " != "
                        << list.GetCount() << std::endl;
        return;
      }
      model->Clear();
      if (IsBlock(in))
        in.ReadObject(*model);
    });
  }
  for (const CString& path : genericFiles)
    ReadFileMembers(*open(path), [this, &path, &countries, &hasFile](ScriptReader& in, const ScriptToken& key)
    {
      std::string typeKey, indexText;
      int32_t index = 0;
      const CSubUnitDefinition* type = FindEntryType(key, path, "generic model file ", typeKey, indexText, index);
      if (type == nullptr)
        return;
      CHistoricalModel scratch(NULL_COUNTRY_TAG, index);
      scratch.SetUnitType(*type);
      if (IsBlock(in))
        in.ReadObject(scratch);
      for (size_t c = 0; c < countries.size(); ++c)
      {
        if (hasFile[c])
          continue;
        CHistoricalModelList& list = *countries[c]->GetUnitTypeModels(type->GetIndex());
        CHistoricalModel* model = ModelForEntry(list, *type, index);
        if (model == nullptr)
        {
          KLOG(LOG_ERROR) << "error in model order in generic model file " << path << " : " << typeKey << indexText
                          << " != " << list.GetCount() << std::endl;
          continue;
        }
        model->TakeLevelsOf(scratch);
        model->CopyValues(scratch);
      }
    });
  for (CCountry* country : countries)
    for (int32_t type = 0; type < GetCount(); ++type)
      if (const CHistoricalModelList* list = country->GetUnitTypeModels(type))
        list->CheckTechnologies();
}
