/*
 * Reads unit types from script files into an indexed table, then fills the countries' model lists
 * and slots from two further sets of files. Loading runs in stages that depend on each other:
 * types first, then their install targets and upgrade graph, then models once the countries exist,
 * then slots, which attach to models already there. A type's index ties the stages together: it
 * selects the row of upgrades and the list of models in each country. Lookups by key, index or
 * name work on the table left by the last load, and a serial number tells holders of older results
 * that the types have changed.
 */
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
#include "state/logswitches.h"
#include "unit/model.h"
#include "unit/sharedsubunitdefinitions.h"
#include "unit/subunittypesserial.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <iterator>

namespace
{
// Null until GetSubUnitDataBase is first called, and null again after DestroySubUnitDataBase, so a
// later call builds a new, empty database.
CSubUnitDataBase* g_Database = nullptr;

// Indexed by ENamedSubUnit, so both lists must keep the same order: NAMED_ARMOR_BRIGADE is 6 and
// finds the seventh key, "armor_brigade". A key too many fails to compile, but a missing one
// compiles and leaves a null pointer at the end of the array.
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

namespace
{
// Starts at 1 and is only ever raised, so 0 can serve a holder as "nothing seen yet".
std::atomic<uint64_t> s_TypesSerial{1};
} // namespace

// A caller that kept an earlier value can compare it to learn whether types were cleared or added
// since. The relaxed order covers the number alone: it does not make the type data written by
// another thread visible.
uint64_t GetSubUnitTypesSerial() { return s_TypesSerial.load(std::memory_order_relaxed); }

// The array of named types has no value until Clear fills it, and Clear needs the null type that
// m_Types was built with.
CSubUnitDataBase::CSubUnitDataBase() : m_Types(GetNullSubUnitDefinition()) { Clear(); }

void CSubUnitDataBase::Clear()
{
  s_TypesSerial.fetch_add(1, std::memory_order_relaxed);
  ForgetSharedSubUnitDefinitions();
  // Named types fall back to the null type instead of a null pointer, which lets NamedIndex
  // dereference an entry whose key no unit file defines.
  std::fill(std::begin(m_Named), std::end(m_Named), m_Types.GetNull());
  m_Types.Clear();
  m_Upgrades.clear();
}

const char* CSubUnitDataBase::GetNamedKey(ENamedSubUnit name) { return NAMED_KEYS[name]; }

// Without directory settings the path list stays empty, but the load still runs: the old types are
// dropped and just the null type is left.
void CSubUnitDataBase::LoadUnitTypes(std::unique_ptr<ScriptReader> upgrades)
{
  CArray<CString> paths;
  if (const CDirectorySettings* directories = GetDirectorySettings())
    directories->EnumerateFiles(DATA_UNITS, CString(), paths, ".txt");
  LoadUnitTypes(paths, OpenFile, std::move(upgrades));
}

// Each file is opened twice. The second pass starts after the types of all files have been made,
// so a lookup there does not depend on the order of the files. The opener must return a reader,
// since its result is dereferenced at once; that reader lives to the end of the statement.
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
  // One row per type, the null type included. This has to follow the first pass, because
  // ReadUpgrades uses a type's index as the row number without growing the table. With no upgrades
  // reader the rows stay empty.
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
    // The count before Add is the index the new type will occupy. The null type holds 0, so the
    // first type read gets 1.
    auto type = std::make_unique<CSubUnitDefinition>(keyToken.GetString(), GetCount());
    // The pointer kept here stays good when the owner is moved into m_Types, as the object itself
    // does not move. If a key is repeated, the later type replaces the earlier one in m_Named.
    for (int32_t name = 0; name < NAMED_SUB_UNIT_COUNT; ++name)
      if (type->GetKey() == NAMED_KEYS[name])
        m_Named[name] = type.get();
    in.ReadObject(*type);
    m_Types.Add(std::move(type));
    s_TypesSerial.fetch_add(1, std::memory_order_relaxed);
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
    // The file's first key picks the target for the entire file. With types a and then b in one
    // file, an "install_to" block inside b goes to a. If the first key names no type, the target
    // stays null and no block of the file is used.
    if (first)
      target = GetSubUnit(keyToken.GetString());
    first = false;
    if (target != nullptr)
      visit(in, keyToken);
  });
}

void CSubUnitDataBase::ReadUpgrades(ScriptReader& reader)
{
  // The file must open with the unit upgrades block; with anything else in first place, no upgrade
  // is read.
  if (!reader.NextToken() || !reader.GetKeyToken().IsType(KEYWORD_UNIT_UPGRADES) || !IsBlock(reader))
    return;
  ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& key)
  {
    if (!key.IsType(KEYWORD_UPGRADE) || !IsBlock(in))
      return;
    // Both names are collected before either is looked up, so base and target may come in either
    // order within the block.
    CString base;
    CString target;
    ReadBlockMembers(in, [&base, &target](ScriptReader& pair, const ScriptToken& member)
    {
      if (member.IsType(KEYWORD_BASE))
        pair.ReadString(base);
      else if (member.IsType(KEYWORD_TARGET))
        pair.ReadString(target);
    });
    // A pair with a missing or unknown name is dropped without a log line. The others are stored
    // as indexes, in the row of the base type.
    const CSubUnitDefinition* from = base.IsEmpty() ? nullptr : GetSubUnit(base);
    const CSubUnitDefinition* to = target.IsEmpty() ? nullptr : GetSubUnit(target);
    if (from != nullptr && to != nullptr)
      m_Upgrades[static_cast<size_t>(from->GetIndex())].push_back(to->GetIndex());
  });
}

// Extends each row from direct upgrades to all reachable ones, repeating until a pass adds
// nothing. With A to B, B to C and C to D, the first pass gives A {B, C} and B {C, D}, the second
// adds D to A, and the third changes nothing. It ends because a type is appended just when absent,
// so a row can't grow without limit. In a cycle such as A to B and B to A, each type ends up in
// its own row.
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
        // This can be the very row being extended, when a cycle has put a type in its own row. All
        // its entries are then found already, so nothing is appended while it is read.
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
  // Static, so that the reference returned for an index out of range outlives the call. A
  // reference to a real row holds only until the next load rebuilds the rows.
  static const std::vector<int32_t> none;
  return index >= 0 && index < static_cast<int32_t>(m_Upgrades.size()) ? m_Upgrades[static_cast<size_t>(index)] : none;
}

// The tests run from the special to the general, and the first match decides. A type that matches
// none, such as one neither naval nor land, stands for itself, as does an unknown index. If the
// unit files do not define the chosen named type, the result is 0, the null type's index.
int32_t CSubUnitDataBase::GetRepresentativeTypeIndex(int32_t index) const
{
  const CSubUnitDefinition* type = GetSubUnitByIndex(index);
  if (type == nullptr)
    return index;
  if (type->IsNaval())
  {
    if (type->IsCarrier())
      return NamedIndex(NAMED_CARRIER);
    // Must come before the capital test, or a cruiser flagged as capital would be counted as a
    // battleship.
    if (index == NamedIndex(NAMED_CRUISER))
      return index;
    if (type->IsCapital())
      return NamedIndex(NAMED_BATTLESHIP);
    if (!type->IsTransport() && !type->IsSub())
      return NamedIndex(NAMED_DESTROYER);
    return index;
  }
  // Headquarters and land types with no combat width stand for themselves.
  if (type->IsLand() && type->GetCombatWidth() > 0 && index != NamedIndex(NAMED_HQ_BRIGADE))
  {
    // Raw values are thousandths, so the limit is 0.5: a softness of 0.499 counts as armor, while
    // exactly 0.5 goes on to the infantry test.
    if (type->GetSoftness() < CFixedPoint::FromRaw(500))
      return NamedIndex(NAMED_ARMOR_BRIGADE);
    // Types that can paradrop and the two named brigades keep their own index, but just from
    // softness 0.5 upward, since the armor test has already taken the harder ones.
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
  // Shared definitions are forgotten while the types still exist, in the same order as in Clear.
  // Calling this with no database is fine, as deleting a null pointer does nothing.
  ForgetSharedSubUnitDefinitions();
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
  // The member count comes from the array, so a new row in the table above needs no other change
  // here.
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
  // "tank.2" passes, while "tank", ".2", "tank." and "a.b.2" fail. On failure the outputs are left
  // untouched, and the generic part of LoadSlots relies on this to keep its current index while it
  // passes other keys.
  if (dot == std::string::npos || dot == 0 || dot + 1 == key.size() || key.find('.', dot + 1) != std::string::npos)
    return false;
  type = key.substr(0, dot);
  indexText = key.substr(dot + 1);
  index = 0;
  // Leading digits are enough: "3x" gives 3. Text without a number, or a number too large for 32
  // bits, gives 0.
  if (std::from_chars(indexText.data(), indexText.data() + indexText.size(), index).ec != std::errc())
    index = 0;
  return true;
}

// The model of the index in the list, appended when the index is the count; null when it lies further on.
CHistoricalModel* ModelForEntry(CHistoricalModelList& list, const CSubUnitDefinition& type, int32_t index)
{
  if (CHistoricalModel* model = list.GetModel(index))
    return model;
  // Keeps a list free of gaps, so a model's index equals its position. With models 0 and 1
  // present, index 1 returns the existing one, 2 is appended and 3 is refused.
  if (index != list.GetCount())
    return nullptr;
  auto model = std::make_unique<CHistoricalModel>(list.GetCountry(), index);
  model->SetUnitType(type);
  // Taken before the move, which leaves the local pointer empty.
  CHistoricalModel* added = model.get();
  list.AddModel(std::move(model));
  return added;
}

// The files of a folder of model or slot files: those of a country (the name's first three letters its tag, in
// any case) in their order, then the generic ones ("ZZZ"); any other is passed over.
struct SSortedFiles
{
  std::vector<std::pair<CString, CCountry*>> countryFiles;
  std::vector<CString> genericFiles;
  // By country index: the country has a file of its own.
  std::vector<bool> hasFile;
};

SSortedFiles SortFiles(const CArray<CString>& paths, size_t countryCount)
{
  SSortedFiles files;
  files.hasFile.assign(countryCount, false);
  for (const CString& path : paths)
  {
    std::string name(path.GetCharPtr());
    name = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    // The parameter is unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for letters outside ASCII.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const CCountryTag tag = CCountryDataBase::GetInstance()->GetCountryByTag(name.c_str());
    // Tested before "ZZZ", so a file that resolves to an existing country is never treated as
    // generic.
    if (tag.IsValid() && tag.GetCountry() != nullptr)
    {
      files.countryFiles.emplace_back(path, tag.GetCountry());
      files.hasFile[static_cast<size_t>(tag.GetIndex())] = true;
    }
    else if (name.starts_with("ZZZ"))
      files.genericFiles.push_back(path);
  }
  return files;
}

// The slot's ammunition goes into the store its component uses, in the component's model of the slot's level
// in the country's list; false when the country has no such model.
bool StoreSlotAmmunition(const CCountry& country, const CSlotData& slot)
{
  // The caller must have checked that the slot has a component, as it is dereferenced here.
  const CSubUnitDefinition& component = *slot.GetComponent();
  const CHistoricalModelList* list = country.GetUnitTypeModels(component.GetIndex());
  CHistoricalModel* model = list != nullptr ? list->GetModel(slot.GetLevel()) : nullptr;
  if (model == nullptr)
    return false;
  // The ammunition goes to the component's own model, not to the model that carries the slot.
  // Widening to 64 bits first keeps the multiplication from overflowing; an amount of 12 becomes
  // raw 12000.
  model->SetAmmunition(component.GetAmmoStore(), CFixedPoint::FromSaturatedRaw(int64_t{slot.GetAmmunition()} * 1000));
  return true;
}

// The text of a slot file's key before its first ".", the whole key without one.
std::string FirstPiece(const ScriptToken& key)
{
  const std::string text(key.GetString().GetCharPtr());
  return text.substr(0, text.find('.'));
}

// The countries of the table, by index.
std::vector<CCountry*> Countries()
{
  // A country's position in this vector equals its index, which is what lets the loaders use one
  // counter for both this list and hasFile.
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
  // The split pieces go back to the caller as well, which needs them for its own message about
  // models out of order.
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
  const SSortedFiles files = SortFiles(paths, countries.size());
  const std::vector<bool>& hasFile = files.hasFile;
  for (const auto& [path, country] : files.countryFiles)
  {
    ReadFileMembers(*open(path), [this, &path, country](ScriptReader& in, const ScriptToken& key)
    {
      // After any error the entry's block is passed over whole.
      std::string typeKey, indexText;
      int32_t index = 0;
      const CSubUnitDefinition* type = FindEntryType(key, path, "model file ", typeKey, indexText, index);
      if (type == nullptr)
        return;
      // The country must already have a list for this type's index, since the result is
      // dereferenced unchecked.
      CHistoricalModelList& list = *country->GetUnitTypeModels(type->GetIndex());
      CHistoricalModel* model = ModelForEntry(list, *type, index);
      if (model == nullptr)
      {
        KLOG(LOG_ERROR) << "error in model order in model file " << path << " : " << typeKey << indexText << " != "
                        << list.GetCount() << std::endl;
        return;
      }
      // An existing model is refilled from scratch, so values from an earlier load do not linger.
      // An entry that has no block leaves the model cleared.
      model->Clear();
      if (IsBlock(in))
        in.ReadObject(*model);
    });
  }
  for (const CString& path : files.genericFiles)
    ReadFileMembers(*open(path), [this, &path, &countries, &hasFile](ScriptReader& in, const ScriptToken& key)
    {
      std::string typeKey, indexText;
      int32_t index = 0;
      const CSubUnitDefinition* type = FindEntryType(key, path, "generic model file ", typeKey, indexText, index);
      if (type == nullptr)
        return;
      // The entry can be read from the file just once, so it goes into a model that belongs to no
      // country and is then copied to each country that takes it.
      CHistoricalModel scratch(NULL_COUNTRY_TAG, index);
      scratch.SetUnitType(*type);
      if (IsBlock(in))
        in.ReadObject(scratch);
      for (size_t c = 0; c < countries.size(); ++c)
      {
        // Having a file at all is what counts, not its contents: a country whose file covers a
        // single type gets nothing from the generic files for the others.
        if (hasFile[c])
          continue;
        CHistoricalModelList& list = *countries[c]->GetUnitTypeModels(type->GetIndex());
        CHistoricalModel* model = ModelForEntry(list, *type, index);
        if (model == nullptr)
        {
          KLOG(LOG_ERROR) << "error in model order in generic model file " << path << " : " << typeKey << indexText
                          << " != " << list.GetCount() << std::endl;
          // Goes on with the next country, because each has its own list and the same index may
          // fit there.
          continue;
        }
        model->TakeLevelsOf(scratch);
        model->CopyValues(scratch);
      }
    });
  // Runs last so that it sees the lists after both country and generic files have filled them.
  for (CCountry* country : countries)
    for (int32_t type = 0; type < GetCount(); ++type)
      if (const CHistoricalModelList* list = country->GetUnitTypeModels(type))
        list->CheckTechnologies();
}

void CSubUnitDataBase::LoadSlots()
{
  CArray<CString> paths;
  if (const CDirectorySettings* directories = GetDirectorySettings())
    directories->EnumerateFiles(DATA_UNITS, CString("slots"), paths, ".txt");
  LoadSlots(paths, OpenFile);
}

// Slot files are walked token by token, not block by block: an entry key sets the unit type and model that
// the following "slotdata" blocks join until the next entry key, and a slot's model block may close after it.
void CSubUnitDataBase::LoadSlots(const CArray<CString>& paths, const FileOpener& open)
{
  const std::vector<CCountry*> countries = Countries();
  const SSortedFiles files = SortFiles(paths, countries.size());
  const bool logEmpty = IsLogCategoryEnabled(LOG_VAK_DEBUG);
  for (const auto& [path, country] : files.countryFiles)
  {
    const std::unique_ptr<ScriptReader> reader = open(path);
    // Type and model outlast a single turn of the loop: after "tank.1", two "slotdata" blocks in a
    // row both join model 1. An entry with an unknown type resets the type to null, so the keys
    // after it are logged and passed over until an entry names a known one.
    const CSubUnitDefinition* type = nullptr;
    CHistoricalModel* model = nullptr;
    while (reader->PeekType() != TOKEN_END)
    {
      reader->NextToken();
      const ScriptToken& key = reader->GetKeyToken();
      std::string typeKey, indexText;
      int32_t index = 0;
      if (SplitModelKey(key.GetString().GetCharPtr(), typeKey, indexText, index))
      {
        type = GetSubUnit(CString(typeKey.c_str()));
        model = type != nullptr ? country->GetUnitTypeModels(type->GetIndex())->GetModel(index) : nullptr;
      }
      if (type == nullptr)
      {
        KLOG(LOG_ERROR) << "unknown unit type in model file " << path << " : " << FirstPiece(key) << std::endl;
        continue;
      }
      // If the entry named a known type but a model the country lacks, its slots are skipped here
      // without a message.
      if (model == nullptr || key.GetType() != KEYWORD_SLOTDATA)
        continue;
      auto slot = std::make_unique<CSlotData>(model);
      reader->ReadObject(*slot);
      if (slot->GetComponent() == nullptr)
      {
        if (logEmpty)
          KLOG(LOG_VAK_DEBUG) << "slot added " << country->GetCountryTag().GetTag() << " " << type->GetName()
                              << " bad/empty slot" << std::endl;
      }
      else if (!StoreSlotAmmunition(*country, *slot))
        KLOG(LOG_ERROR) << "Invalid weapon complex: " << slot->GetComponent()->GetKey() << " / " << slot->GetLevel()
                        << std::endl;
      // The slot is added even when it has no component or its ammunition found no model; those
      // cases affect the log and the stored ammunition, not the model's list of slots.
      model->AddSlot(std::move(slot));
      // Takes the brace that closes the entry's block, so the next turn begins at a key.
      if (reader->PeekType() == TOKEN_CLOSE_BLOCK)
        reader->Advance();
    }
    if (!reader->HasNoErrors())
      reader->ReportErrors();
  }
  for (const CString& path : files.genericFiles)
  {
    const std::unique_ptr<ScriptReader> reader = open(path);
    const CSubUnitDefinition* type = nullptr;
    // Declared outside the loop, unlike in the country files, because a "slotdata" key arrives in
    // a later turn than the entry key that set the index.
    int32_t index = 0;
    while (reader->PeekType() != TOKEN_END)
    {
      reader->NextToken();
      const ScriptToken& key = reader->GetKeyToken();
      std::string typeKey, indexText;
      if (SplitModelKey(key.GetString().GetCharPtr(), typeKey, indexText, index))
        type = GetSubUnit(CString(typeKey.c_str()));
      if (type == nullptr)
      {
        KLOG(LOG_ERROR) << "Generic slots: unknown unit type in model file " << path << " : " << FirstPiece(key)
                        << std::endl;
        continue;
      }
      if (key.GetType() != KEYWORD_SLOTDATA)
        continue;
      // Read without an owning model; each receiving country gets its own copy bound to its own
      // model.
      CSlotData slot(nullptr);
      reader->ReadObject(slot);
      for (size_t c = 0; c < countries.size(); ++c)
      {
        CHistoricalModel* model = countries[c]->GetUnitTypeModels(type->GetIndex())->GetModel(index);
        // hasFile was built from the slot files here, so a country with its own model file but no
        // slot file still receives the generic slots.
        if (model == nullptr || files.hasFile[c])
          continue;
        // Done per country, as the component's model is looked up in that country's list: the same
        // slot may store its ammunition for one country and log an error for another.
        if (slot.GetComponent() != nullptr && !StoreSlotAmmunition(*countries[c], slot))
          KLOG(LOG_ERROR) << "Generic slots: Invalid weapon complex: " << slot.GetComponent()->GetKey() << " / "
                          << slot.GetLevel() << std::endl;
        model->AddSlot(slot.Copy(model));
      }
      if (reader->PeekType() == TOKEN_CLOSE_BLOCK)
        reader->Advance();
    }
    if (!reader->HasNoErrors())
      reader->ReportErrors();
  }
}
