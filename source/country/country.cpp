#include "country/country.h"

#include "log/logcategories.h"
#include "config/directorysettings.h"
#include "core/exception.h"
#include "core/log.h"
#include "diplomacy/diplomaticaction.h"
#include "files/safename.h"
#include "map/areas.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace
{

// Both tags "---" and "XXX" stand for index 0 in the data.
bool IsNullCountryText(const char* text)
{
  return std::strcmp(text, "---") == 0 || EqualsAsciiCaseFolded(text, "XXX");
}

// The three letters folded to one case, for the hash and the comparison alike.
unsigned char FoldLetter(char c) { return ToUpperCp1252(static_cast<unsigned char>(c)); }

// What a plain value such as a file name reads as; false (reported) for a block or a list element.
bool ReadPlainText(ScriptReader& reader, CString& out)
{
  if (reader.HasUnreadBlock() || reader.GetEqualsToken().IsType(TOKEN_NONE))
    return reader.ReportMalformed();
  return reader.ReadString(out);
}

CString LocalisedOrKey(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

// --- Tags ---

CCountryTag::CCountryTag(const char* text, int32_t index) : m_Index(index)
{
  size_t length = 0;
  while (text != nullptr && length < 3 && text[length] != '\0')
  {
    m_Letters[length] = text[length];
    ++length;
  }
  for (; length < 4; ++length)
    m_Letters[length] = '\0';
}

bool CCountryTag::IsReal() const { return !IsRebelTag(*this); }

CCountry* CCountryTag::GetCountry() const { return CCountryDataBase::GetInstance()->GetCountry(m_Index); }

CString CCountryTag::GetName() const { return CCountryDataBase::GetInstance()->GetCountryName(m_Index); }

CString CCountryTag::GetAdjective() const { return CCountryDataBase::GetInstance()->GetCountryAdjective(m_Index); }

bool IsRebelTag(const CCountryTag& tag) { return EqualsAsciiCaseFolded(tag.GetTag(), "REB"); }

// --- Relations ---

bool CCountryList::IsEnemy(const CCountryTag& tag) const
{
  const CCountry* country = tag.GetCountry();
  if (country == nullptr)
    return false;
  for (const CCountryTag& element : *this)
    if (country->IsEnemy(element))
      return true;
  return false;
}

// --- Countries ---

CCountry::CCountry(const CCountryTag& tag) : m_Tag(tag) {}

CCountry::~CCountry() { ClearPendingActions(); }

void CCountry::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_COLOR)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  const bool block = reader.HasUnreadBlock();
  reader.ReadObject(m_Color);
  m_HasColor = m_HasColor || block;
}

const CColor& CCountry::GetColor(int32_t index) const
{
  static const CColor white;
  return index >= 0 && index < COLOR_COUNT ? m_Colors[static_cast<size_t>(index)] : white;
}

void CCountry::SetColor(int32_t index, const CColor& color)
{
  if (index >= 0 && index < COLOR_COUNT)
    m_Colors[static_cast<size_t>(index)] = color;
}

void CCountry::Reset()
{
  for (size_t index = 0; index < m_Diplomacy.size(); ++index)
  {
    const CCountryTag other = m_Diplomacy[index]->GetTarget();
    *m_Diplomacy[index] = CDiplomacyStatus(other);
    m_NeighbourFlags[index] = 0;
    m_PerCountryValues[index] = 0;
    m_SpyPresence[index] = StartSpyPresence(other);
  }
  m_CapitalId = 0;
  ClearPendingActions();
  m_Units.RemoveAll();
}

void CCountry::AddUnit(CUnit* unit)
{
  if (unit != nullptr && !m_Units.Contains(unit))
    m_Units.Append(unit);
}

void CCountry::AddPendingAction(std::unique_ptr<CDiplomaticAction> action)
{
  if (action != nullptr)
    m_PendingActions.Append(action.release());
}

void CCountry::ClearPendingActions()
{
  const CList<CDiplomaticAction*> actions = m_PendingActions;
  m_PendingActions.RemoveAll();
  for (CDiplomaticAction* action : actions)
    delete action;
}

void CCountry::HourlyUpdate(std::vector<CUnit*>& hourUnits)
{
  for (CUnit* unit : m_Units)
    hourUnits.push_back(unit);
}

CSpyPresence CCountry::StartSpyPresence(const CCountryTag& target) const
{
  CSpyPresence presence(target, m_Tag);
  // The country's spies at home hunt the others'.
  if (target.GetIndex() == m_Tag.GetIndex())
  {
    presence.SetPriority(1);
    presence.SetMission(SPYMISSION_COUNTER_ESPIONAGE);
  }
  return presence;
}

void CCountry::InitPerCountryData()
{
  const CCountryDataBase* countries = CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < countries->GetCountryCount(); ++index)
    AddPerCountryEntry(countries->GetCountry(index)->GetCountryTag());
}

void CCountry::AddPerCountryEntry(const CCountryTag& other)
{
  m_Diplomacy.push_back(std::make_unique<CDiplomacyStatus>(other));
  m_NeighbourFlags.push_back(0);
  m_PerCountryValues.push_back(0);
  m_SpyPresence.push_back(StartSpyPresence(other));
}

const CDiplomacyStatus& CCountry::GetRelation(const CCountryTag& other) const
{
  static const CDiplomacyStatus none;
  const int32_t index = other.GetIndex();
  if (index < 0 || static_cast<size_t>(index) >= m_Diplomacy.size())
    return none;
  return *m_Diplomacy[static_cast<size_t>(index)];
}

CDiplomacyStatus& CCountry::GetRelation(const CCountryTag& other)
{
  const int32_t index = other.GetIndex();
  if (index >= 0 && static_cast<size_t>(index) < m_Diplomacy.size())
    return *m_Diplomacy[static_cast<size_t>(index)];
  // Nothing outside the table has a relation: writes land in a record that is cleared at every hand-out.
  static CDiplomacyStatus dropped;
  dropped = CDiplomacyStatus();
  return dropped;
}

void CCountry::SetAtWarWith(const CCountryTag& other, bool war)
{
  GetRelation(other).SetWar(war);
  if (CCountry* country = other.GetCountry())
    country->GetRelation(m_Tag).SetWar(war);
}

bool CCountry::IsEnemy(const CCountryTag& other) const
{
  if (other.GetIndex() == m_Tag.GetIndex())
    return false;
  return GetRelation(other).HasWar() || IsRebelTag(other) || IsRebels();
}

CSpyPresence* CCountry::GetSpyPresence(const CCountryTag& target)
{
  const int32_t index = target.GetIndex();
  return index >= 0 && static_cast<size_t>(index) < m_SpyPresence.size() ? &m_SpyPresence[static_cast<size_t>(index)]
                                                                          : nullptr;
}

const CSpyPresence* CCountry::GetSpyPresence(const CCountryTag& target) const
{
  return const_cast<CCountry*>(this)->GetSpyPresence(target);
}

COwnerArea* CCountry::GetCapitalArea() const
{
  const CProvince* capital = CCurrentGameState::GetInstance()->GetProvince(m_CapitalId);
  if (m_CapitalId == 0 || capital == nullptr || !capital->GetOwnerArea()->IsValid())
    return nullptr;
  return capital->GetOwnerArea();
}

bool CCountry::CanEnterProvince(const CProvince& province) const
{
  const CCountryTag& controller = province.GetController();
  return controller.IsNull() || controller.GetIndex() == m_Tag.GetIndex() || IsEnemy(controller) ||
         GetRelation(controller).HasMilitaryAccess();
}

// --- The table ---

namespace
{
CCountryDataBase* g_CountryDataBase = nullptr;
} // namespace

CCountryDataBase* CCountryDataBase::GetInstance()
{
  if (g_CountryDataBase == nullptr)
    g_CountryDataBase = new CCountryDataBase;
  return g_CountryDataBase;
}

void CCountryDataBase::DestroyInstance()
{
  delete g_CountryDataBase;
  g_CountryDataBase = nullptr;
}

CCountry* CCountryDataBase::GetCountry(int32_t index) const
{
  if (index < 0 || index >= GetCountryCount())
    return nullptr;
  return m_Countries[static_cast<size_t>(index)].get();
}

int32_t CCountryDataBase::GetBucket(const char* text)
{
  // Folded letters as unsigned bytes, so that a text in another letter case lands in the same bucket.
  int32_t sum = 0;
  for (int i = 0; i < 3; ++i)
    sum += FoldLetter(text[i]);
  return sum % BUCKET_COUNT;
}

CCountryTag CCountryDataBase::GetCountryByTag(const char* text) const
{
  if (text == nullptr || text[0] == '\0' || text[1] == '\0' || text[2] == '\0')
    return NULL_COUNTRY_TAG;
  for (const CCountryTag& tag : m_Buckets[static_cast<size_t>(GetBucket(text))])
  {
    const char* letters = tag.GetTag();
    if (FoldLetter(letters[0]) == FoldLetter(text[0]) && FoldLetter(letters[1]) == FoldLetter(text[1]) &&
        FoldLetter(letters[2]) == FoldLetter(text[2]))
      return tag;
  }
  return NULL_COUNTRY_TAG;
}

void CCountryDataBase::SwapCountries(int32_t first, int32_t second)
{
  if (GetCountry(first) == nullptr || GetCountry(second) == nullptr)
    return;
  std::swap(m_Countries[static_cast<size_t>(first)], m_Countries[static_cast<size_t>(second)]);
}

const CString& CCountryDataBase::GetCountryName(int32_t index) const
{
  return index >= 0 && static_cast<size_t>(index) < m_Names.size() ? m_Names[static_cast<size_t>(index)]
                                                                   : GetEmptyString();
}

const CString& CCountryDataBase::GetCountryAdjective(int32_t index) const
{
  return index >= 0 && static_cast<size_t>(index) < m_Adjectives.size() ? m_Adjectives[static_cast<size_t>(index)]
                                                                        : GetEmptyString();
}

const CString& CCountryDataBase::GetCountryFile(int32_t index) const
{
  return index >= 0 && static_cast<size_t>(index) < m_Files.size() ? m_Files[static_cast<size_t>(index)]
                                                                   : GetEmptyString();
}

void CCountryDataBase::Clear()
{
  m_Countries.clear();
  for (std::vector<CCountryTag>& bucket : m_Buckets)
    bucket.clear();
  m_Names.clear();
  m_Adjectives.clear();
  m_Files.clear();
}

CCountry* CCountryDataBase::AppendCountry(const char* letters, const CString& name, const CString& adjective,
                                          const CString& file)
{
  const CCountryTag tag(letters, GetCountryCount());
  m_Countries.push_back(std::make_unique<CCountry>(tag));
  m_Names.push_back(name);
  m_Adjectives.push_back(adjective);
  m_Files.push_back(file);
  if (tag.IsValid())
    m_Buckets[static_cast<size_t>(GetBucket(tag.GetTag()))].push_back(tag);
  return m_Countries.back().get();
}

CCountry* CCountryDataBase::AppendNullCountry()
{
  CCountry* country = AppendCountry("---", "Null", "Null", CString());
  // Data that writes "XXX" for no country finds index 0 too.
  m_Buckets[static_cast<size_t>(GetBucket("XXX"))].push_back(CCountryTag("XXX", 0));
  return country;
}

CCountry* CCountryDataBase::AddCountry(const char* tag)
{
  if (m_Countries.empty())
    AppendNullCountry()->InitPerCountryData();
  CCountry* added = AppendCountry(tag, CString(tag), CString(tag), CString());
  for (size_t i = 0; i + 1 < m_Countries.size(); ++i)
    m_Countries[i]->AddPerCountryEntry(added->GetCountryTag());
  added->InitPerCountryData();
  return added;
}

void CCountryDataBase::ReadCountryFile(CCountry& country, const CString& path)
{
  try
  {
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    country.ReadFile(reader);
  }
  catch (const CFileException&)
  {
    KLOG(LOG_ERROR) << "Country file of " << country.GetCountryTag().GetTag() << " cannot be read: " << path
                    << std::endl;
  }
}

void CCountryDataBase::ReadCountries(ScriptReader& reader)
{
  Clear();
  AppendNullCountry();

  const CDirectorySettings* settings = GetDirectorySettings();
  ReadFileMembers(reader, [this, settings](ScriptReader& in, const ScriptToken& keyToken)
  {
    const CString key = keyToken.GetString();
    if (key.GetLength() != 3)
      return;
    // Both name index 0: "---" would capture every look-up of the null tag, and a country "XXX" could never
    // be found again (nor its save block read back).
    if (IsNullCountryText(key))
    {
      KLOG(LOG_ERROR) << "Reserved Country Tag - " << key << std::endl;
      return;
    }
    if (GetCountryByTag(key).IsValid())
    {
      KLOG(LOG_ERROR) << "Duplicate Country Tag - " << key << std::endl;
      return;
    }
    // The country takes its index whatever its file: a bad file name must not move the countries after it.
    CString value;
    CString path;
    if (ReadPlainText(in, value))
    {
      if (IsSafeRelativePath(value))
        path = settings != nullptr ? settings->ResolvePath(DATA_COMMON, value) : "common/" + value;
      else
        KLOG(LOG_ERROR) << "Country file of " << key << " refused: \"" << value << "\"" << std::endl;
    }
    CCountry* country = AppendCountry(key, LocalisedOrKey(key), LocalisedOrKey(key + "_ADJ"), path);
    if (!path.IsEmpty())
      ReadCountryFile(*country, path);
  });

  for (const std::unique_ptr<CCountry>& country : m_Countries)
    country->InitPerCountryData();
  // Index 1, the first country of the file, is not checked.
  for (int32_t index = 2; index < GetCountryCount(); ++index)
    if (!GetCountry(index)->HasColor())
      KLOG(LOG_ERROR) << GetCountry(index)->GetCountryTag().GetTag() << " has no color defined. " << std::endl;
}

void CCountryDataBase::ReadColors(ScriptReader& reader)
{
  ReadFileMembers(reader, [this](ScriptReader& in, const ScriptToken& keyToken)
  {
    const CString key = keyToken.GetString();
    CCountry* country = IsNullCountryText(key) ? GetCountry(0) : GetCountry(GetCountryByTag(key));
    if (country == nullptr || (country == GetCountry(0) && !IsNullCountryText(key)))
    {
      KLOG(LOG_ERROR) << "Colors of an unknown country skipped: " << key << std::endl;
      return;
    }
    // Each of the three keys sets its colour wherever it stands in the block.
    ReadBlockMembers(in, [country](ScriptReader& block, const ScriptToken& member)
    {
      static constexpr int32_t KEYS[CCountry::COLOR_COUNT] = {KEYWORD_COLOR1, KEYWORD_COLOR2, KEYWORD_COLOR3};
      const auto found = std::find(std::begin(KEYS), std::end(KEYS), member.GetType());
      if (found == std::end(KEYS))
      {
        block.SkipValue();
        return;
      }
      CColor color;
      block.ReadObject(color);
      country->SetColor(static_cast<int32_t>(found - std::begin(KEYS)), color);
    });
  });
}

// --- Lua faces ---

namespace
{
const SLuaMember COUNTRY_TAG_LUA_MEMBERS[] = {
    {"GetIndex", "()", "CCountryTag::GetIndex: the country's index in the table"},
    {"IsValid", "()", "CCountryTag::IsValid: false for the null tag"},
    {"IsReal", "()", "CCountryTag::IsReal: false for the rebels"},
    {"GetTag", "()", "CCountryTag::GetTag: the three letters"},
    {"GetCountry", "()", "CCountryTag::GetCountry: the country of the index"},
};
const SLuaMember NULL_TAG_LUA_MEMBERS[] = {
    {"CNullTag", "()", "a constructor without arguments: the null tag"},
};
const SLuaMember COUNTRY_DATABASE_LUA_MEMBERS[] = {
    {"GetTag", "(text)", "CCountryDataBase::GetCountryByTag, the table created when needed"},
};
const SLuaMember COUNTRY_LUA_MEMBERS[] = {
    {"IsEnemy", "(tag)", "CCountry::IsEnemy"},
};
const SLuaMember COUNTRY_LIST_LUA_MEMBERS[] = {
    {"IsEnemy", "(tag)", "CCountryList::IsEnemy"},
};
} // namespace

const SLuaClass& GetCountryTagLuaClass()
{
  static const SLuaClass luaClass = {"CCountryTag", COUNTRY_TAG_LUA_MEMBERS, std::size(COUNTRY_TAG_LUA_MEMBERS)};
  return luaClass;
}

const SLuaClass& GetNullTagLuaClass()
{
  static const SLuaClass luaClass = {"CNullTag", NULL_TAG_LUA_MEMBERS, std::size(NULL_TAG_LUA_MEMBERS)};
  return luaClass;
}

const SLuaClass& GetCountryDataBaseLuaClass()
{
  static const SLuaClass luaClass = {"CCountryDataBase", COUNTRY_DATABASE_LUA_MEMBERS,
                                     std::size(COUNTRY_DATABASE_LUA_MEMBERS)};
  return luaClass;
}

const SLuaClass& GetCountryLuaClass()
{
  static const SLuaClass luaClass = {"CCountry", COUNTRY_LUA_MEMBERS, std::size(COUNTRY_LUA_MEMBERS)};
  return luaClass;
}

const SLuaClass& GetCountryListLuaClass()
{
  static const SLuaClass luaClass = {"CCountryList", COUNTRY_LIST_LUA_MEMBERS, std::size(COUNTRY_LIST_LUA_MEMBERS)};
  return luaClass;
}
