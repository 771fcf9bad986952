/*
 * Builds the technologies, their categories and their folders from script, and answers whether a
 * country may research one. CTechnologyDataBase holds the three lists, each with a null object at
 * position 0, and an entry's index is its position. Load goes over the files twice: the first pass
 * creates each technology and reads its effects, the second reads the conditions once all
 * technologies exist, and PostRead then gathers the requirements from those conditions. Sub-units,
 * buildings, folders and categories are looked up by key during the first pass, so they must be
 * loaded before it. The end of the code describes the classes to Lua.
 */
#include "technology/technology.h"

#include "config/defines.h"
#include "config/directorysettings.h"
#include "config/settings.h"
#include "core/assert.h"
#include "core/log.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "modifier/flexiblemodifier.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "state/logswitches.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/sharedsubunitdefinitions.h"
#include "unit/subunitdatabase.h"

#include <algorithm>

namespace
{
// Made by the first GetInstance and null again after DestroyInstance.
CTechnologyDataBase* s_DataBase = nullptr;

// The constructors store the result, so those names keep the display grammar in force when the
// object was made.
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Asked before a block is read, so that a plain value takes the skipping or fallback branch
// instead.
bool IsBlock(const ScriptReader& reader) { return reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK); }

// The raw define counts in thousandths: 10000 gives 10, and 10500 also gives 10. The floor of 0
// matters because the constructor turns the result into a vector size.
int32_t MaxLevelDefine() { return std::max(GetDefine(DEFINE_COUNTRY_MAXLEVEL_TECHNOLOGY).GetRaw() / 1000, 0); }

// Gives nullptr when the key names no sub-unit, so it also serves as the test for whether a key is
// a unit at all.
CSubUnitDefinition* UnitTypeOf(const ScriptReader& reader)
{
  return GetSubUnitDataBase()->GetSubUnit(reader.GetKeyToken().GetString());
}

// A level number as a key: a plain non-negative number.
bool ReadLevelKey(const ScriptReader& reader, int32_t& level)
{
  const CString text = reader.GetKeyToken().GetString();
  if (text.IsEmpty())
    return false;
  int64_t value = 0;
  for (const char* c = text.GetCharPtr(); *c != '\0'; ++c)
  {
    // The limit is tested before the next digit is added, so the largest number let through is
    // 10000009, which fits the int32_t cast below. A sign or a decimal point fails the digit test,
    // so "-1" and "1.5" are refused.
    if (*c < '0' || *c > '9' || value > 1000000)
      return false;
    value = value * 10 + (*c - '0');
  }
  level = static_cast<int32_t>(value);
  return true;
}

// Each call starts a new reader at the top of the file, which is what lets Load go over the same
// path twice.
std::unique_ptr<ScriptReader> OpenFile(const CString& path)
{
  return std::make_unique<ScriptReader>(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
}

// Drops the pointers only. The definitions they point at are owned by m_LevelUnitChanges.
void EmptyLevelChanges(std::vector<CSubUnitDefinition*>& changes) { changes.clear(); }
} // namespace

// --- Categories and folders ---

CTechnologyCategory::CTechnologyCategory(const CString& key, int32_t index, bool theoretical)
    : m_Token(GetDynamicToken(key, false)), m_Key(key), m_Name(Localised(key)), m_ShortName(Localised(key + "_short")),
      m_ModifierKey(key + "_modifier"), m_Index(index), m_Theoretical(theoretical)
{
}

// The index comes from the caller, which passes the list's count before adding, so that index and
// position agree.
CTechnologyFolder::CTechnologyFolder(const CString& key, int32_t index)
    : m_Token(GetDynamicToken(key, false)), m_Key(key), m_Name(Localised(key)), m_ShortName(Localised(key + "_short")),
      m_TimeKey(key + "_time"), m_Index(index)
{
}

// Made on first use and never deleted, so a pointer to it stays good for the whole run, even
// across Clear and DestroyInstance.
CNullTechnology* GetNullTechnology()
{
  static CNullTechnology* const technology = new CNullTechnology();
  return technology;
}

CNullTechnologyCategory* GetNullTechnologyCategory()
{
  static CNullTechnologyCategory* const category = new CNullTechnologyCategory();
  return category;
}

// Each new CTechnology starts with this folder, so m_Folder can be followed without a null test
// even when the script names none.
CNullTechnologyFolder* GetNullTechnologyFolder()
{
  static CNullTechnologyFolder* const folder = new CNullTechnologyFolder();
  return folder;
}

// --- Technologies ---

CTechnology::CTechnology(const CString& key, int32_t index)
    : m_Token(GetDynamicToken(key, true)), m_Key(key), m_CostKey(key + "_cost"), m_TimeKey(key + "_time"),
      m_Name(Localised(key)), m_Index(index),
      m_LevelModifiers(static_cast<size_t>(MaxLevelDefine()) + 1), m_Folder(GetNullTechnologyFolder()),
      m_BuildCostModifiers(static_cast<size_t>(GetSubUnitDataBase()->GetCount())),
      m_BuildTimeModifiers(static_cast<size_t>(GetSubUnitDataBase()->GetCount()))
{
}

// The definitions made with its changes go with it.
CTechnology::~CTechnology() { ForgetSharedSubUnitDefinitions(); }

CString CTechnology::GetShortName() const { return Localised(m_Key + "_short"); }

// A nullptr means the level has no condition of its own, not that it is barred. CanResearch and
// PostRead both pass over it.
const CAndTrigger* CTechnology::GetLevelCondition(int32_t level) const
{
  const auto found = m_LevelConditions.find(level);
  return found != m_LevelConditions.end() ? found->second.get() : nullptr;
}

// The result is nullptr both for a level outside the slots and for a slot that was never filled.
const CStaticModifier* CTechnology::GetLevelModifier(int32_t level) const
{
  return level >= 0 && static_cast<size_t>(level) < m_LevelModifiers.size() ? m_LevelModifiers[static_cast<size_t>(level)].get()
                                                                            : nullptr;
}

// Gives the modifier already there or makes one, so a second call for the same level adds to the
// same object.
CStaticModifier* CTechnology::AddLevelModifier(int32_t level)
{
  if (level < 0)
    return nullptr;
  // With slots 0 to 5, asking for level 8 grows the list to 9 slots. Only the owning pointers
  // move, so modifiers handed out earlier stay where they are.
  if (static_cast<size_t>(level) >= m_LevelModifiers.size())
    m_LevelModifiers.resize(static_cast<size_t>(level) + 1);
  std::unique_ptr<CStaticModifier>& modifier = m_LevelModifiers[static_cast<size_t>(level)];
  if (modifier == nullptr)
    modifier = std::make_unique<CStaticModifier>(m_Key);
  return modifier.get();
}

// Is nullptr for a level whose block held nothing but modifiers and unit changes, because
// ReadLevelEffect stores statistics only when it has read some.
const CTechStatistics* CTechnology::GetLevelStatistics(int32_t level) const
{
  const auto found = m_LevelStatistics.find(level);
  return found != m_LevelStatistics.end() ? found->second.get() : nullptr;
}

// The unit type's index is the position in the script's list. An index outside the list gives 0,
// meaning no change.
CFixedPoint CTechnology::GetBuildCostModifier(int32_t unitType) const
{
  return unitType >= 0 && static_cast<size_t>(unitType) < m_BuildCostModifiers.size()
             ? m_BuildCostModifiers[static_cast<size_t>(unitType)]
             : CFixedPoint();
}

CFixedPoint CTechnology::GetBuildTimeModifier(int32_t unitType) const
{
  return unitType >= 0 && static_cast<size_t>(unitType) < m_BuildTimeModifiers.size()
             ? m_BuildTimeModifiers[static_cast<size_t>(unitType)]
             : CFixedPoint();
}

// The empty list is static so that a reference can be returned for a level without changes.
const std::vector<std::unique_ptr<CSubUnitDefinition>>& CTechnology::GetLevelUnitChanges(int32_t level) const
{
  static const std::vector<std::unique_ptr<CSubUnitDefinition>> none;
  const auto found = m_LevelUnitChanges.find(level);
  return found != m_LevelUnitChanges.end() ? found->second : none;
}

// Compares indices, not pointers, because a change is an object of its own beside the database's
// definition of the same unit type.
bool CTechnology::AffectsUnitType(const CSubUnitDefinition& type) const
{
  for (const CSubUnitDefinition* change : m_UnitChanges)
    if (change->GetIndex() == type.GetIndex())
      return true;
  for (const auto& [level, changes] : m_LastLevelUnitChanges)
    for (const CSubUnitDefinition* change : changes)
    {
      if (change->GetIndex() == type.GetIndex())
        return true;
      // The change was built from a key and an index plus what the script gave, so the units it
      // installs to are asked of the loaded definition. A level change to a part thus also counts
      // for each unit that carries the part.
      const CSubUnitDefinition* loaded = GetSubUnitDataBase()->GetSubUnitByIndex(change->GetIndex());
      if (loaded == nullptr)
        continue;
      const std::vector<const CSubUnitDefinition*>& installTo = loaded->GetInstallTo();
      if (std::any_of(installTo.begin(), installTo.end(),
                      [&type](const CSubUnitDefinition* target) { return target->GetIndex() == type.GetIndex(); }))
        return true;
    }
  return false;
}

// Does nothing unless the important asserts are switched on in the settings.
void CTechnology::RaiseAssertion(const char* message) const
{
  if (!GetCurrentSettings().IsImportantAssert())
    return;
  // One flag for all technologies: once set, no later message from here is raised for the rest of
  // the run.
  static bool ignore = false;
  if (ignore)
    return;
  bool debugBreak = false;
  ignore = AssertFailed(std::string(message), __FILE__, __LINE__, &debugBreak, &ignore);
  if (debugBreak)
    AssertDebugBreak();
}

// The id in the script has to equal the technology's place in the load order. A difference is only
// logged and the index stays, so adding a technology in the middle of a file shifts the ids
// expected after it.
void CTechnology::CheckId(ScriptReader& reader)
{
  int32_t id = 0;
  if (reader.ReadInt(id) && id != m_Index)
    KLOG(LOG_ERROR) << "Mismatch in technology id's " << std::endl;
}

// Fills the list by position, the first entry going to unit type 0.
void CTechnology::ReadModifiers(ScriptReader& reader, std::vector<CFixedPoint>& modifiers)
{
  if (!IsBlock(reader))
    return CPersistent::ReadMember(reader, reader.GetKeyToken().GetType());
  size_t position = 0;
  ReadBlockMembers(reader, [&modifiers, &position](ScriptReader& in, const ScriptToken&)
  {
    CFixedPoint value;
    if (in.ReadFixedPoint(value) && position < modifiers.size())
      modifiers[position] = value;
    // Counted even when the entry could not be read, so the later ones keep their unit types: if
    // the second of three fails, slots 0 and 2 are still filled. Entries past the last unit type
    // are dropped.
    ++position;
  });
}

// Returns nullptr for a key that is no unit or a value that is no block. In both cases the value
// has not been consumed, so the caller still has to read or skip it.
std::unique_ptr<CSubUnitDefinition> CTechnology::ReadUnitChange(ScriptReader& reader)
{
  // The shared definitions are built with technology changes, so they are dropped before a new
  // change comes in.
  ForgetSharedSubUnitDefinitions();
  CSubUnitDefinition* type = UnitTypeOf(reader);
  if (type == nullptr || !IsBlock(reader))
    return nullptr;
  type->AddTechnology(this);
  // Starts from the key and the index alone, not from a copy of the unit's own values, so that it
  // holds the change and not the whole unit.
  auto change = std::make_unique<CSubUnitDefinition>(type->GetKey(), type->GetIndex());
  reader.ReadObject(*change);
  return change;
}

// The key is looked for among the buildings first and among the economy templates only after that,
// so a key known to both goes to the building.
void CTechnology::ReadActivateBuilding(ScriptReader& reader)
{
  CString key;
  if (!reader.ReadString(key))
    return;
  if (CBuilding* building = CBuildingDataBase::GetInstance()->GetBuilding(key))
  {
    m_EnabledBuildings.push_back(building);
    building->SetTechnology(this);
    return;
  }
  if (CEconomyBuildingTemplate* buildingTemplate = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(key))
  {
    // Keeps a template that is activated twice from being listed twice.
    if (std::find(m_EnabledEconomyBuildings.begin(), m_EnabledEconomyBuildings.end(), buildingTemplate) ==
        m_EnabledEconomyBuildings.end())
      m_EnabledEconomyBuildings.push_back(buildingTemplate);
    buildingTemplate->SetTechnology(this);
    if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
      KLOG(LOG_VAK_DEBUG) << "building enable " << buildingTemplate->GetName() << " " << m_Name << " " << std::endl;
    return;
  }
  KLOG(LOG_ERROR) << "incorrect building at activation" << key << " " << m_Key << " " << std::endl;
}

// The keys of this block are level numbers, each with a block of its own. The slots were sized in
// the constructor to the defined maximum plus one, so a maximum of 10 takes levels 0 to 10.
void CTechnology::ReadLevelEffects(ScriptReader& reader)
{
  if (!IsBlock(reader))
    return CPersistent::ReadMember(reader, reader.GetKeyToken().GetType());
  ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken&)
  {
    int32_t level = 0;
    if (!IsBlock(in))
      return in.SkipValue();
    // A level without a modifier slot would be written outside the technology's levels.
    if (!ReadLevelKey(in, level) || level < 0 || static_cast<size_t>(level) >= m_LevelModifiers.size())
    {
      KLOG(LOG_ERROR) << "Technology " << m_Key << " has a level effect for level " << in.GetKeyToken().GetString()
                      << ", outside 0 .. " << static_cast<int32_t>(m_LevelModifiers.size()) - 1 << ", in "
                      << in.GetFileName() << ":" << in.GetLine() << std::endl;
      return;
    }
    ReadLevelEffect(in, level);
  });
}

// Sorts one level's block into three kinds: a modifier, changes to unit types, and statistics for
// all the rest. The level must already be checked against the slots, as m_LevelModifiers is
// indexed here without a test.
void CTechnology::ReadLevelEffect(ScriptReader& reader, int32_t level)
{
  std::vector<CSubUnitDefinition*>& lastChanges = m_LastLevelUnitChanges[level];
  // When the same level is read again, this list starts afresh, while the owned changes in
  // m_LevelUnitChanges remain.
  EmptyLevelChanges(lastChanges);
  auto statistics = std::make_unique<CTechStatistics>();
  bool statisticsRead = false;
  ReadBlockMembers(reader, [this, level, &lastChanges, &statistics, &statisticsRead](ScriptReader& in,
                                                                                    const ScriptToken& name)
  {
    if (name.IsType(KEYWORD_MODIFIER) && IsBlock(in))
    {
      std::unique_ptr<CStaticModifier>& slot = m_LevelModifiers[static_cast<size_t>(level)];
      // A second modifier replaces the first, after the assertion has had its chance to report it.
      if (slot != nullptr)
        RaiseAssertion("Technology already has multiple modifiers for one level.");
      slot = std::make_unique<CStaticModifier>(m_Key);
      in.ReadObject(*slot);
      return;
    }
    if (std::unique_ptr<CSubUnitDefinition> change = ReadUnitChange(in))
    {
      std::vector<std::unique_ptr<CSubUnitDefinition>>& changes = m_LevelUnitChanges[level];
      const auto same = std::find_if(changes.begin(), changes.end(), [&change](const auto& held)
                                     { return held->GetKey() == change->GetKey(); });
      // Taken before the move below. The definition stays at its address when its unique_ptr goes
      // into the list.
      CSubUnitDefinition* used = change.get();
      // The change already held for this unit stays, and the new one is destroyed on return, so
      // lastChanges has to point at the held one.
      if (same != changes.end())
        used = same->get();
      else
        changes.push_back(std::move(change));
      lastChanges.push_back(used);
      return;
    }
    // A unit key whose value is no block gets here. It is skipped so that it is not taken for a
    // statistic.
    if (UnitTypeOf(in) != nullptr)
      return in.SkipValue();
    statistics->ReadMember(in, name.GetType());
    statisticsRead = true;
  });
  // Stored only when something was read, so that GetLevelStatistics can answer nullptr for a level
  // without statistics.
  if (statisticsRead)
    m_LevelStatistics[level] = std::move(statistics);
}

// The first pass. Keys known here are handled first, then unit types, then a modifier of a
// one-level technology, and what is left goes to the statistics base.
void CTechnology::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID: CheckId(reader); return;
  case KEYWORD_TIME: reader.ReadFixedPoint(m_Time); return;
  case KEYWORD_COST: reader.ReadFixedPoint(m_Cost); return;
  case KEYWORD_LEVEL:
  case KEYWORD_MAX_LEVEL: reader.ReadInt(m_MaxLevel); return;
  case KEYWORD_DIFFICULTY:
  case KEYWORD_START_YEAR:
  case KEYWORD_FIRST_OFFSET:
  case KEYWORD_ADDITIONAL_OFFSET:
  case KEYWORD_ON_COMPLETION:
  case KEYWORD_RESEARCH_BONUS_FROM:
  case KEYWORD_ALLOW:
  // The two allow blocks are left for the second pass, as their conditions can name technologies
  // that come later in the files. The other keys of this group are skipped in both passes.
  case KEYWORD_ALLOW_LEVEL: reader.SkipBlockTokens(); return;
  case KEYWORD_CAN_UPGRADE: m_CanUpgrade = reader.GetValueToken().IsType(KEYWORD_YES); return;
  case KEYWORD_CHANGE: m_Change = reader.GetValueToken().IsType(KEYWORD_YES); return;
  case KEYWORD_DOCTRINE: m_Doctrine = reader.GetValueToken().IsType(KEYWORD_YES); return;
  // Holds only until ReadSecondPass, which sets the flag anew from the maximum level.
  case KEYWORD_MULTILEVEL: m_Multilevel = reader.GetValueToken().IsType(KEYWORD_YES); return;
  case KEYWORD_BUILD_COST_MP_MODIFIER: ReadModifiers(reader, m_BuildCostModifiers); return;
  case KEYWORD_BUILD_TIME_MODIFIER: ReadModifiers(reader, m_BuildTimeModifiers); return;
  case KEYWORD_FOLDER:
  {
    CString name;
    if (!reader.ReadString(name))
      return;
    // An unknown folder is logged and the technology keeps the folder it had, at first the null
    // folder.
    if (const CTechnologyFolder* folder = CTechnologyDataBase::GetInstance()->GetFolder(name))
      m_Folder = folder;
    else
      KLOG(LOG_ERROR) << "Unkown folder '" << name << "' in " << reader.GetFileName() << ":" << reader.GetLine()
                      << std::endl;
    return;
  }
  case KEYWORD_ACTIVATE_UNIT:
    if (!IsBlock(reader))
      return CPersistent::ReadMember(reader, key);
    ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& name)
    {
      // The unit types are the keys of the block. An unknown one is passed over without a message,
      // and its value is skipped either way.
      if (CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnit(name.GetString()))
        m_EnabledUnitTypes.push_back(type);
      in.SkipBlockTokens();
    });
    return;
  case KEYWORD_ACTIVATE_BUILDING: ReadActivateBuilding(reader); return;
  case KEYWORD_TRAITS:
    if (!IsBlock(reader))
      return CPersistent::ReadMember(reader, key);
    ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& name)
    {
      const CTechnologyCategory* category = CTechnologyDataBase::GetInstance()->GetCategory(name.GetString());
      // An unknown or repeated category is left out silently, so each category is listed once.
      if (category != nullptr && std::find(m_Categories.begin(), m_Categories.end(), category) == m_Categories.end())
        m_Categories.push_back(category);
      in.SkipBlockTokens();
    });
    return;
  case KEYWORD_LEVEL_EFFECT: ReadLevelEffects(reader); return;
  case KEYWORD_INITIAL_COST:
    if (!IsBlock(reader))
      return CPersistent::ReadMember(reader, key);
    reader.ReadObject(m_InitialCost);
    return;
  case KEYWORD_AFFECTSINGLEUNIT:
  {
    CString name;
    if (reader.ReadString(name))
      m_SingleUnitType = GetSubUnitDataBase()->GetSubUnit(name);
    return;
  }
  default: break;
  }
  if (UnitTypeOf(reader) != nullptr)
  {
    std::unique_ptr<CSubUnitDefinition> change = ReadUnitChange(reader);
    if (change == nullptr)
      return CPersistent::ReadMember(reader, key);
    const CString& changed = change->GetKey();
    // m_UnitChangeStore owns every change, while m_UnitChanges lists only the first for each unit
    // key. The pointer and the key stay good after the move below because the object itself does
    // not move.
    if (std::none_of(m_UnitChanges.begin(), m_UnitChanges.end(),
                     [&changed](const CSubUnitDefinition* held) { return held->GetKey() == changed; }))
      m_UnitChanges.push_back(change.get());
    m_UnitChangeStore.push_back(std::move(change));
    return;
  }
  // With one level, a modifier outside any level block belongs to level 1. The maximum is the one
  // read so far, so it has to stand before the modifier in the script. The size test covers a
  // defined maximum of 0, where slot 0 is the only one.
  if (key == KEYWORD_MODIFIER && m_MaxLevel == 1 && IsBlock(reader) && m_LevelModifiers.size() > 1)
  {
    std::unique_ptr<CStaticModifier>& slot = m_LevelModifiers[1];
    if (slot != nullptr)
      RaiseAssertion("Multiple modifiers used for a technology with Max Level = 1 ");
    slot = std::make_unique<CStaticModifier>(m_Key);
    reader.ReadObject(*slot);
    return;
  }
  CTechStatistics::ReadMember(reader, key);
}

// The second pass reads the block through its own member function.
class CTechnology::CSecondPass : public CPersistent
{
public:
  explicit CSecondPass(CTechnology& technology) : m_Technology(technology) {}
  // ReadObject calls the ReadMember of the object it is given, and the technology's own is the
  // first pass. This object sends the keys to the second one.
  void ReadMember(ScriptReader& reader, int32_t key) override { m_Technology.ReadMemberSecondPass(reader, key); }

private:
  CTechnology& m_Technology;
};

void CTechnology::ReadSecondPass(ScriptReader& reader)
{
  CSecondPass pass(*this);
  reader.ReadObject(pass);
  // Set after the block is read, because the pass reads the maximum level again. A maximum of 1
  // gives false, 2 or more gives true.
  m_Multilevel = m_MaxLevel > 1;
}

// Reads the conditions and skips the keys the first pass has dealt with. Reading those again would
// add the enabled units, buildings and unit changes a second time. A new key in ReadMember
// therefore needs a place in this list too.
void CTechnology::ReadMemberSecondPass(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ALLOW:
    if (!IsBlock(reader))
      return reader.SkipValue();
    reader.ReadObject(m_ResearchCondition);
    return;
  case KEYWORD_ALLOW_LEVEL:
    if (!IsBlock(reader))
      return reader.SkipValue();
    ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken&)
    {
      int32_t level = 0;
      if (!IsBlock(in) || !ReadLevelKey(in, level))
        return in.SkipValue();
      auto condition = std::make_unique<CAndTrigger>();
      in.ReadObject(*condition);
      // The conditions sit in a map, so their levels need no slot, and a repeated level replaces
      // the earlier condition.
      m_LevelConditions[level] = std::move(condition);
    });
    return;
  case KEYWORD_LEVEL:
  case KEYWORD_MAX_LEVEL: reader.ReadInt(m_MaxLevel); return;
  case KEYWORD_ID: CheckId(reader); return;
  case KEYWORD_TIME:
  case KEYWORD_COST:
  case KEYWORD_DIFFICULTY:
  case KEYWORD_START_YEAR:
  case KEYWORD_FIRST_OFFSET:
  case KEYWORD_ADDITIONAL_OFFSET:
  case KEYWORD_ON_COMPLETION:
  case KEYWORD_RESEARCH_BONUS_FROM:
  case KEYWORD_CAN_UPGRADE:
  case KEYWORD_CHANGE:
  case KEYWORD_DOCTRINE:
  case KEYWORD_MULTILEVEL:
  case KEYWORD_BUILD_COST_MP_MODIFIER:
  case KEYWORD_BUILD_TIME_MODIFIER:
  case KEYWORD_FOLDER:
  case KEYWORD_ACTIVATE_UNIT:
  case KEYWORD_ACTIVATE_BUILDING:
  case KEYWORD_TRAITS:
  case KEYWORD_LEVEL_EFFECT:
  case KEYWORD_INITIAL_COST:
  case KEYWORD_AFFECTSINGLEUNIT: reader.SkipBlockTokens(); return;
  default: break;
  }
  // These are known by lookup or by the maximum level and not by a case above, so they must be
  // stopped here before they reach the statistics.
  if (UnitTypeOf(reader) != nullptr || (key == KEYWORD_MODIFIER && m_MaxLevel == 1))
  {
    reader.SkipBlockTokens();
    return;
  }
  // The statistics read again, to the values of the first pass (and its messages once more).
  CTechStatistics::ReadMember(reader, key);
}

// Asks about the next level: the flags and the maximum first, then the conditions, then the goods.
// Nothing is spent or changed.
bool CTechnology::CanResearch(const CCountryTag& tag) const
{
  const CCountry* country = tag.GetCountry();
  if (country == nullptr)
    return false;
  const int32_t level = country->GetTechnologyStatus().GetLevel(m_Index);
  // With a maximum of 5, a country at level 4 may go on and one at 5 may not. A technology without
  // the multilevel flag ends at its first level.
  if ((!m_Multilevel && level > 0) || level >= m_MaxLevel)
    return false;
  CEventScope scope;
  scope.country = tag;
  // Both conditions are asked, whatever the first answers.
  bool allowed = m_ResearchCondition.IsTrue(scope);
  // The level's condition stands left of && so that it is evaluated even when the general one has
  // failed.
  if (const CAndTrigger* next = GetLevelCondition(level + 1))
    allowed = next->IsTrue(scope) && allowed;
  const CGoodsPool& stockpile = country->GetPool();
  // The stockpile must cover the initial cost in every goods type by itself, and an amount exactly
  // equal is enough.
  for (int32_t goods = 0; goods < CInvestmentInitialCost::GOODS_COUNT; ++goods)
    if (stockpile.Get(goods) < m_InitialCost.GetAmount(goods))
      allowed = false;
  return allowed;
}

// Adds up the research times of the required technologies. The count is added to and never reset,
// so the caller must start it at 0. An unknown country gives 0 and leaves the count alone.
CFixedPoint CTechnology::SumRequirementsCost(int32_t country, int32_t speed, int32_t& count, bool openOnly) const
{
  const CCountry* owner = CCountryDataBase::GetInstance()->GetCountry(country);
  if (owner == nullptr)
    return CFixedPoint();
  const CTechnologyStatus& status = owner->GetTechnologyStatus();
  CFixedPoint sum;
  // The required level is not used: a technology needed at level 3 adds one research time and one
  // to the count, like one needed at level 1.
  for (const auto& [technology, level] : m_Requirements)
    if (!openOnly || status.CanResearch(*technology))
    {
      sum += status.GetResearchTime(*technology, speed);
      ++count;
    }
  return sum;
}

CFixedPoint CTechnology::GetRequirementsCost(int32_t country, int32_t speed, int32_t& count) const
{
  return SumRequirementsCost(country, speed, count, false);
}

CFixedPoint CTechnology::GetOpenRequirementsCost(int32_t country, int32_t speed, int32_t& count) const
{
  return SumRequirementsCost(country, speed, count, true);
}

// Collects m_Requirements from the conditions by handing the list to their triggers, with a scope
// that names no country. It needs the second pass to be complete, since the conditions are empty
// before it.
void CTechnology::PostRead()
{
  CEventScope scope;
  for (const std::unique_ptr<CTrigger>& child : m_ResearchCondition.GetChildren())
    child->IsTrueForCountryScope(scope, m_Requirements, *this);
  // Only the first level's condition adds requirements. Those of later levels still count in
  // CanResearch.
  if (const CAndTrigger* first = GetLevelCondition(1))
    first->IsTrueForCountryScope(scope, m_Requirements, *this);
}

// --- The database ---

CTechnologyDataBase::CTechnologyDataBase()
    : m_Technologies(GetNullTechnology()), m_Categories(GetNullTechnologyCategory()), m_Folders(GetNullTechnologyFolder())
{
}

// Creates the database on first use and registers the name lookups with it.
CTechnologyDataBase* CTechnologyDataBase::GetInstance()
{
  if (s_DataBase == nullptr)
  {
    s_DataBase = new CTechnologyDataBase();
    // Flexible modifier texts name technologies and folders by their display names.
    SetFlexibleModifierNameLookup(EFlexibleNameKind::TECHNOLOGY, [](const CString& key) -> const CString*
    {
      const CTechnology* technology = GetInstance()->GetTechnology(key);
      return technology != nullptr ? &technology->GetName() : nullptr;
    });
    SetFlexibleModifierNameLookup(EFlexibleNameKind::TECHNOLOGY_FOLDER, [](const CString& key) -> const CString*
    {
      const CTechnologyFolder* folder = GetInstance()->GetFolder(key);
      return folder != nullptr ? &folder->GetNameText() : nullptr;
    });
  }
  return s_DataBase;
}

void CTechnologyDataBase::DestroyInstance()
{
  delete s_DataBase;
  // Without this, the next GetInstance would return the deleted object instead of making a new
  // one.
  s_DataBase = nullptr;
}

// Technologies go first because they point at categories and folders.
void CTechnologyDataBase::Clear()
{
  m_Technologies.Clear();
  m_Categories.Clear();
  m_Folders.Clear();
}

// Reads the categories and the folders, not the technologies. It empties all three lists, so it
// has to run before Load and not after it.
void CTechnologyDataBase::ReadTopObject(std::unique_ptr<ScriptReader> reader)
{
  Clear();
  ReadFileMembers(*reader, [this](ScriptReader& in, const ScriptToken& key)
  {
    const bool theoretical = key.IsType(KEYWORD_THEORETICAL);
    if ((theoretical || key.IsType(KEYWORD_PRACTICAL)) && IsBlock(in))
    {
      ReadBlockMembers(in, [this, theoretical](ScriptReader& list, const ScriptToken& name)
      {
        // Only the key of each entry is used, and the value behind it is skipped.
        AddCategory(name.GetString(), theoretical);
        list.SkipBlockTokens();
      });
      return;
    }
    if (key.IsType(KEYWORD_FOLDERS) && IsBlock(in))
    {
      // Every block's folders count on from the one null folder: position and index stay one.
      ReadBlockMembers(in, [this](ScriptReader& list, const ScriptToken& name)
      {
        AddFolder(name.GetString());
        list.SkipBlockTokens();
      });
      return;
    }
    // A known key whose value is no block ends up here as well.
    KLOG(LOG_ERROR) << "Unknown top object <" << key.GetString() << "> in technology database." << std::endl;
    in.SkipValue();
  });
}

// Without directory settings the path list stays empty, and the load then leaves no technology but
// the null one.
void CTechnologyDataBase::Load()
{
  CArray<CString> paths;
  if (const CDirectorySettings* directories = GetDirectorySettings())
    directories->EnumerateFiles(DATA_TECHNOLOGIES, CString(), paths, ".txt");
  Load(paths, OpenFile);
}

// Empties the technologies alone, as the new ones look up the categories and folders already read.
// The opener is called once per path in each pass and must give the same content both times.
void CTechnologyDataBase::Load(const CArray<CString>& paths, const FileOpener& open)
{
  m_Technologies.Clear();
  for (const CString& path : paths)
  {
    int32_t count = 0;
    ReadFileMembers(*open(path), [this, &count](ScriptReader& in, const ScriptToken& key)
    {
      // The count is taken before the entry is added, so the first technology gets index 1, after
      // the null one.
      CTechnology* technology = m_Technologies.Add(std::make_unique<CTechnology>(key.GetString(), GetTechnologyCount()));
      if (IsBlock(in))
        in.ReadObject(*technology);
      else
        in.SkipValue();
      ++count;
      const CString tga = "gfx/pictures/tech/" + technology->GetKey() + ".tga";
      const CString dds = "gfx/pictures/tech/" + technology->GetKey() + ".dds";
      // One of the two formats is enough, and a missing picture is only logged.
      if (!VirtualFileSystem::Exists(tga) && !VirtualFileSystem::Exists(dds))
        KLOG(LOG_ERROR) << "Tech '" << technology->GetName() << "' is missing a picture, as '" << tga << " or " << dds
                        << "' does not exist." << std::endl;
    });
    KLOG(LOG_SETUP) << "TECHNOLOGIES loaded " << path << "' #" << count << std::endl;
  }
  // Matched by position, as the first pass numbered them; a key that differs means the passes counted the
  // blocks differently, and that entry is left alone rather than given to another technology.
  int32_t position = 1;
  for (const CString& path : paths)
    ReadFileMembers(*open(path), [this, &position](ScriptReader& in, const ScriptToken& key)
    {
      // Moves on for each key, also for one that does not match, so a single difference does not
      // shift the entries after it.
      CTechnology* technology = GetTechnologyByIndex(position++);
      if (technology == nullptr || technology->GetKey() != key.GetString())
      {
        KLOG(LOG_ERROR) << "Technology '" << key.GetString() << "' in " << in.GetFileName() << ":" << in.GetLine()
                        << " does not match the first reading; its conditions are skipped." << std::endl;
        return in.SkipValue();
      }
      if (IsBlock(in))
        technology->ReadSecondPass(in);
      else
        in.SkipValue();
    });
  // Waits until all files have gone through the second pass, when every condition is in place.
  for (CTechnology* technology : m_Technologies.GetEntries())
    technology->PostRead();
  KLOG(LOG_SETUP) << "Technology->PostRead() done" << std::endl;
}

// Gives -1 for an unknown key, as the Lua description below promises, while 0 is the null folder.
int32_t CTechnologyDataBase::GetFolderIndex(const CString& key) const
{
  const CTechnologyFolder* folder = GetFolder(key);
  return folder != nullptr ? folder->GetIndex() : -1;
}

// Adds an empty technology with the next free index, numbered as Load does it, but reads no script
// into it.
CTechnology* CTechnologyDataBase::AddTechnology(const CString& key)
{
  return m_Technologies.Add(std::make_unique<CTechnology>(key, GetTechnologyCount()));
}

CTechnologyCategory* CTechnologyDataBase::AddCategory(const CString& key, bool theoretical)
{
  return m_Categories.Add(std::make_unique<CTechnologyCategory>(key, GetCategoryCount(), theoretical));
}

CTechnologyFolder* CTechnologyDataBase::AddFolder(const CString& key)
{
  return m_Folders.Add(std::make_unique<CTechnologyFolder>(key, GetFolderCount()));
}

// --- Lua ---

namespace
{
// Each row holds a name, a signature and a description, as text only. The strings must be kept in
// step with the methods by hand.
constexpr SLuaMember DATABASE_MEMBERS[] = {
    {"GetTechnology", "(key) -> CTechnology", "the technology of the key (read-only), nil for an unknown key"},
    {"GetFolderIndex", "(key) -> integer", "the folder's index, -1 for a key that names no folder"},
    {"GetCategories", "() -> array", "the categories, the null category first"},
    {"GetTechnologies", "() -> array", "the technologies, the null technology first"},
};
constexpr SLuaMember TECHNOLOGY_MEMBERS[] = {
    {"GetKey", "() -> string", "the key"},
    {"GetIndex", "() -> integer", "the index"},
    {"IsValid", "() -> boolean", "false for the null technology"},
    {"IsOneLevelOnly", "() -> boolean", "true when the technology has one level"},
    {"CanUpgrade", "() -> boolean", "whether sub-units are upgraded to its levels"},
    {"GetFolder", "() -> CTechnologyFolder", "the folder"},
    {"GetEnableUnit", "() -> array", "the unit types it enables"},
    {"CanResearch", "(CCountryTag) -> boolean", "whether the country may research it"},
    {"GetName", "() -> string", "the display name"},
    {"GetCost", "() -> CFixedPoint", "the base research cost"},
};
constexpr SLuaMember CATEGORY_MEMBERS[] = {
    {"GetKey", "() -> string", "the key"},
    {"GetIndex", "() -> integer", "the index"},
};
constexpr SLuaMember FOLDER_MEMBERS[] = {
    {"GetKey", "() -> string", "the key"},
    {"GetIndex", "() -> integer", "the index"},
    {"IsValid", "() -> boolean", "false for the null folder"},
};
} // namespace

// The description is built on first call and points into the table above. The count comes from
// std::size, so a new row needs no other change. The three functions below work the same way.
const SLuaClass& GetTechnologyDataBaseLuaClass()
{
  static const SLuaClass face{"CTechnologyDataBase", DATABASE_MEMBERS, std::size(DATABASE_MEMBERS)};
  return face;
}

const SLuaClass& GetTechnologyLuaClass()
{
  static const SLuaClass face{"CTechnology", TECHNOLOGY_MEMBERS, std::size(TECHNOLOGY_MEMBERS)};
  return face;
}

const SLuaClass& GetTechnologyCategoryLuaClass()
{
  static const SLuaClass face{"CTechnologyCategory", CATEGORY_MEMBERS, std::size(CATEGORY_MEMBERS)};
  return face;
}

const SLuaClass& GetTechnologyFolderLuaClass()
{
  static const SLuaClass face{"CTechnologyFolder", FOLDER_MEMBERS, std::size(FOLDER_MEMBERS)};
  return face;
}
