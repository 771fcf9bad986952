/*
 * Reads historical models and their slots from script, finds their names and compares them with
 * the technology levels of a sub-unit. A list starts with default models whose number comes from
 * the military defines; model entries read later are appended, not merged. To learn what a country
 * would build now, the list makes a temporary sub-unit at the country's research levels and runs
 * the exact or the nearest search over its models. Models own their slots and lists own their
 * models, while unit types and technologies are plain pointers to definitions held elsewhere. A
 * model needs its unit type before it reads technologies, because they are checked against that
 * type.
 */
#include "unit/model.h"

#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "politics/faction.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "technology/technology.h"
#include "text/localisedtext.h"
#include "text/romannumeral.h"
#include "text/textdatabase.h"
#include "technology/technologystatus.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

namespace
{
// The text of the key when the text table holds one.
bool FindText(const CString& key, CString& text)
{
  // On failure the output stays untouched, so a caller can try several keys in turn with one
  // variable.
  const CTextDatabase* texts = GetTextDatabase();
  if (texts == nullptr || !texts->HasKey(key))
    return false;
  text = GetText(TEXT_TAG, key).ToString(GetDisplayGrammar());
  return true;
}

// Raw values count thousandths, and the integer division drops the fraction: raw 4500 gives 4.
int32_t WholeDefine(EMilitaryDefine define) { return GetDefine(define).GetRaw() / 1000; }
} // namespace

// --- Slots ---

void CSlotData::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID:
  {
    CString name;
    // If no string can be read, the slot keeps the component it had. The pointer comes from the
    // database and is not owned by the slot.
    if (reader.ReadString(name))
      m_Component = name == "empty" ? nullptr : GetSubUnitDataBase()->GetSubUnit(name);
    return;
  }
  case KEYWORD_LEVEL: reader.ReadInt(m_Level); return;
  case KEYWORD_X: reader.ReadInt(m_X); return;
  case KEYWORD_Y: reader.ReadInt(m_Y); return;
  case KEYWORD_AMMO_STORE: reader.ReadInt(m_Ammunition); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

CString CSlotData::ToText() const
{
  std::string text = "slotdata = { id = ";
  text += m_Component != nullptr ? m_Component->GetKey().GetCharPtr() : "empty";
  text += " level = " + std::to_string(m_Level) + " x = " + std::to_string(m_X) + " y = " + std::to_string(m_Y);
  // Leaving out a store of 0 loses nothing, since a new slot starts at 0. An empty slot at x 2, y
  // 3 gives "slotdata = { id = empty level = 0 x = 2 y = 3}".
  if (m_Ammunition > 0)
    text += " ammo_store = " + std::to_string(m_Ammunition);
  text += "}\r\n";
  return CString(text.c_str());
}

std::unique_ptr<CSlotData> CSlotData::Copy(CHistoricalModel* owner) const
{
  auto copy = std::make_unique<CSlotData>(owner);
  copy->m_Component = m_Component;
  copy->m_Level = m_Level;
  copy->m_X = m_X;
  copy->m_Y = m_Y;
  copy->m_Ammunition = m_Ammunition;
  return copy;
}

// --- Models ---

CHistoricalModel::CHistoricalModel(const CCountryTag& country, int32_t index)
    : m_Country(country), m_UnitType(GetNullSubUnitDefinition()), m_Index(index),
      m_CarrierSize(GetNullSubUnitDefinition()->GetCarrierSize().GetRaw() / 1000)
{
}

CHistoricalModel::~CHistoricalModel() = default;

CFixedPoint CHistoricalModel::GetAmmunition(int32_t store) const
{
  // The lower bound must be tested before the cast, which would turn a negative store into a huge
  // index.
  return store >= 0 && store < AMMUNITION_STORES ? m_Ammunition[static_cast<size_t>(store)] : CFixedPoint();
}

void CHistoricalModel::ReadMember(ScriptReader& reader, int32_t key)
{
  // Handled ahead of the technology lookup, whereas the size keys below are reached only when no
  // technology bears their name.
  if (key == KEYWORD_WIKIPAGE)
  {
    reader.ReadString(m_WikiPage);
    return;
  }
  const CString name(reader.GetKeyToken().GetText());
  if (const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(name))
  {
    int32_t level = 0;
    // The answer depends on the unit type set at this moment; a later SetUnitType does not check
    // the entries again.
    if (!technology->AffectsUnitType(*m_UnitType))
    {
      KLOG(LOG_TECHNOLOGY) << name << " is not a valid tech for " << m_Country.GetTag() << " - "
                           << m_UnitType->GetKey() << " - " << GetDisplayName() << std::endl;
      // The value has to be consumed here too, or the reader would take it for the next key.
      reader.SkipValue();
    }
    else if (reader.ReadInt(level))
      AddTechnologyLevel(*technology, level);
    return;
  }
  switch (key)
  {
  case KEYWORD_CARRIER_SIZE: reader.ReadInt(m_CarrierSize); return;
  case KEYWORD_HULLMAXSLOTS: reader.ReadInt(m_HullMaxSlots); return;
  case KEYWORD_HULLMAXSIZE: reader.ReadInt(m_HullMaxSize); return;
  case KEYWORD_MODELSIZE: reader.ReadInt(m_ModelSize); return;
  default:
    KLOG(LOG_TECHNOLOGY) << "Unknown technology type'" << name << "' for " << m_Country.GetTag() << " -"
                         << m_UnitType->GetKey() << std::endl;
    reader.SkipValue();
    return;
  }
}

void CHistoricalModel::Clear()
{
  // Unit type, sizes, ammunition and page survive; only the two lists are emptied.
  m_Levels.clear();
  m_Slots.clear();
}

void CHistoricalModel::CopyFrom(const CHistoricalModel& other)
{
  // Levels are replaced but slots are appended: a model with 2 slots that copies one with 3 ends
  // up with 5. Call Clear first when only the other's slots are wanted.
  m_Levels = other.m_Levels;
  m_UnitType = other.m_UnitType;
  m_ModelSize = other.m_ModelSize;
  CopyValues(other);
  m_WikiPage = other.m_WikiPage;
  for (const std::unique_ptr<CSlotData>& slot : other.m_Slots)
    m_Slots.push_back(slot->Copy());
}

void CHistoricalModel::CopyValues(const CHistoricalModel& other)
{
  // Store 0 is left out, so this model keeps its own amount there.
  m_Ammunition[1] = other.m_Ammunition[1];
  m_Ammunition[2] = other.m_Ammunition[2];
  m_HullMaxSlots = other.m_HullMaxSlots;
  m_HullMaxSize = other.m_HullMaxSize;
  m_CarrierSize = other.m_CarrierSize;
}

int32_t CHistoricalModel::SetTechnologyLevel(const CTechnology& technology, int32_t level)
{
  // Technologies are compared by address. The count includes entries that already had the level,
  // so 0 means that the technology has no entry here, and none is added.
  int32_t changed = 0;
  for (STechnologyLevel& entry : m_Levels)
    if (entry.technology == &technology)
    {
      entry.level = level;
      ++changed;
    }
  return changed;
}

void CHistoricalModel::TakeLevelsOf(const CHistoricalModel& other)
{
  // The inner loop runs on after a hit, which is why the last entry wins: if the other model lists
  // a technology at 2 and then at 5, the result is 5.
  for (STechnologyLevel& entry : m_Levels)
    for (const STechnologyLevel& given : other.m_Levels)
      if (given.technology == entry.technology)
        entry.level = given.level;
}

void CHistoricalModel::SetAmmunition(int32_t store, CFixedPoint amount)
{
  if (store >= 0 && store < AMMUNITION_STORES)
    m_Ammunition[static_cast<size_t>(store)] = amount;
}

void CHistoricalModel::ApplyToSubUnit(CSubUnit& subUnit) const
{
  std::vector<CSubUnit::STechnologyEntry>& entries = subUnit.GetTechnologyEntries();
  for (const STechnologyLevel& own : m_Levels)
  {
    // The search starts from the front for each of the model's entries, so a technology the model
    // holds twice writes the same sub-unit entry twice and the later level stays.
    const auto entry = std::find_if(entries.begin(), entries.end(), [&own](const CSubUnit::STechnologyEntry& held)
                                    { return held.technology == own.technology; });
    if (entry != entries.end())
      entry->level = own.level;
  }
}

int32_t CHistoricalModel::CountWingSlots() const
{
  return static_cast<int32_t>(std::count_if(m_Slots.begin(), m_Slots.end(), [](const std::unique_ptr<CSlotData>& slot)
  { return slot->GetComponent() != nullptr && slot->GetComponent()->GetWeaponCategory() == KEYWORD_WING; }));
}

const CSubUnitDefinition* CHistoricalModel::FindSlotComponentByAmmoStore(int32_t store) const
{
  for (const std::unique_ptr<CSlotData>& slot : m_Slots)
    if (slot->GetComponent() != nullptr && slot->GetComponent()->GetAmmoStore() == store)
      return slot->GetComponent();
  return nullptr;
}

CString CHistoricalModel::GetNameKey() const
{
  return CString(m_Country.GetTag()) + "_" + m_UnitType->GetKey() + "_" + CString(std::to_string(m_Index).c_str());
}

CString CHistoricalModel::GetDisplayName() const
{
  // The index is written from 0 here, as in GetNameKey, while the numeral at the end counts from
  // 1: index 3 looks up "..._3" but falls back to "(IV)".
  const CString base = m_UnitType->GetKey() + "_" + CString(std::to_string(m_Index).c_str());
  CString text;
  if (FindText(CString(m_Country.GetTag()) + "_" + base, text))
    return text;
  if (const CCountry* country = m_Country.GetCountry())
    if (const CFaction* faction = country->GetFaction(); faction != nullptr && faction->IsValid())
    {
      const CCountryTag leader = faction->GetFactionLeader();
      // When the country leads its own faction, its tag has already been tried above, so the
      // lookup is skipped.
      if (leader.IsValid() && leader != m_Country && FindText(CString(leader.GetTag()) + "_" + base, text))
        return text;
    }
  if (FindText(base, text))
    return text;
  return m_UnitType->GetName() + " (" + ToRomanNumeral(m_Index + 1) + ")";
}

// --- Lists ---

CHistoricalModelList::CHistoricalModelList(const CCountryTag& country, const CSubUnitDefinition& type)
    : m_Country(country), m_UnitType(&type)
{
  int32_t count = WholeDefine(DEFINE_MILITARY_HISTORICAL_MODEL_MAX);
  // Set for a carrier air group, so that the naval and land tests below cannot replace its count.
  // Other air types are not settled: one that is also naval or land takes the count of that kind
  // instead.
  bool settled = false;
  if (type.IsAir())
  {
    count = WholeDefine(type.IsComplex() || type.IsCag() ? DEFINE_MILITARY_HISTORICAL_NAVY_MODEL_MAX
                                                         : DEFINE_MILITARY_HISTORICAL_AIR_MODEL_MAX);
    settled = type.IsCag();
  }
  if (!settled && type.IsNaval())
    count = WholeDefine(DEFINE_MILITARY_HISTORICAL_NAVY_MODEL_MAX);
  else if (!settled && type.IsLand())
    count = WholeDefine(DEFINE_MILITARY_HISTORICAL_LAND_MODEL_MAX);
  for (int32_t index = 0; index < count; ++index)
  {
    auto model = std::make_unique<CHistoricalModel>(country, index);
    model->SetUnitType(type);
    for (const CTechnology* technology : type.GetTechnologies())
    {
      // In model 3 an open technology starts at level 3, and a single-level one with a research
      // condition at 0.
      const bool open = technology->GetResearchCondition().GetChildren().empty() || technology->IsMultilevel();
      model->AddTechnologyLevel(*technology, open ? index : 0);
    }
    m_Models.push_back(std::move(model));
  }
}

CHistoricalModelList::~CHistoricalModelList() = default;

CHistoricalModel* CHistoricalModelList::GetModel(int32_t index) const
{
  return index >= 0 && static_cast<size_t>(index) < m_Models.size() ? m_Models[static_cast<size_t>(index)].get() : nullptr;
}

CHistoricalModel* CHistoricalModelList::FindExactModel(const TechnologyLevels& subUnit) const
{
  for (const std::unique_ptr<CHistoricalModel>& model : m_Models)
  {
    // Counts down from the sub-unit's entries and must end at exactly 0. With 3 entries, two equal
    // levels and one technology that changes no model give 3 - 3 = 0. A doubled model entry can
    // push the count to -1, which is no match. Model entries for technologies the sub-unit lacks
    // have no effect, and an empty sub-unit matches the first model.
    int32_t unmatched = static_cast<int32_t>(subUnit.size());
    for (const STechnologyLevel& entry : model->GetTechnologyLevels())
      for (const STechnologyLevel& own : subUnit)
        if (own.technology == entry.technology && (!entry.technology->IsChange() || own.level == entry.level))
          --unmatched;
    if (unmatched == 0)
      return model.get();
  }
  return nullptr;
}

CHistoricalModel* CHistoricalModelList::FindBestModel(const TechnologyLevels& subUnit) const
{
  CHistoricalModel* best = nullptr;
  // Sums are in thousandths of a level, so a model 999999 or more levels away is never chosen, and
  // null is also returned if all are that far.
  int64_t bound = 999999000;
  for (const std::unique_ptr<CHistoricalModel>& model : m_Models)
  {
    int64_t sum = 0;
    for (const STechnologyLevel& entry : model->GetTechnologyLevels())
    {
      // A technology missing from the sub-unit adds no distance. For sub-unit levels 3 and 2, a
      // model at 1 and 1 sums to 3000 and one at 4 and 2 to 1000, so the second wins. A model
      // without entries sums to 0.
      const auto own = std::find_if(subUnit.begin(), subUnit.end(), [&entry](const STechnologyLevel& candidate)
      { return candidate.technology->IsChange() && candidate.technology == entry.technology; });
      // One operand is widened before the subtraction, so distant levels cannot overflow 32 bits.
      if (own != subUnit.end())
        sum += std::llabs(int64_t{own->level} - entry.level) * 1000;
    }
    // The strict comparison keeps the earlier model on a tie.
    if (sum < bound)
    {
      best = model.get();
      bound = sum;
    }
  }
  return best;
}

void CHistoricalModelList::CheckTechnologies() const
{
  // Numbers are compared, not the technologies themselves: for a type with 5, models with 4 or 6
  // entries are logged.
  const size_t technologies = m_UnitType->GetTechnologies().size();
  for (const std::unique_ptr<CHistoricalModel>& model : m_Models)
    if (model->GetTechnologyLevels().size() != technologies)
      KLOG(LOG_TECHNOLOGY) << "Not all technologies for " << m_Country.GetTag() << " #" << model->GetIndex() << " - "
                           << m_UnitType->GetKey() << " are defined." << std::endl;
}

std::unique_ptr<CSubUnit> CHistoricalModelList::BuildCurrentSubUnit() const
{
  std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(*m_UnitType);
  // Without a country the sub-unit keeps the levels it was created with.
  if (const CCountry* country = m_Country.GetCountry())
    for (CSubUnit::STechnologyEntry& entry : subUnit->GetTechnologyEntries())
      if (entry.technology != nullptr)
        entry.level = country->GetTechnologyStatus().GetLevel(entry.technology->GetIndex());
  // Comes after the loop, once the research levels are in place.
  subUnit->UpdateDefinition(false);
  return subUnit;
}

CHistoricalModel* CHistoricalModelList::GetCurrentExactModel() const
{
  // The temporary sub-unit lives until the search has returned. The result points into this list,
  // so it outlasts the sub-unit.
  return FindExactModel(BuildCurrentSubUnit()->GetTechnologyLevels());
}

CHistoricalModel* CHistoricalModelList::GetCurrentModel() const
{
  // Each call builds a fresh sub-unit, so the answer follows research; keep the result rather than
  // calling repeatedly in a loop.
  return FindBestModel(BuildCurrentSubUnit()->GetTechnologyLevels());
}

// --- Lua ---

namespace
{
constexpr SLuaMember SLOT_MEMBERS[] = {
    {"GetSubUnit", "() -> CSubUnitDefinition", "the component, nil for an empty slot"},
    {"GetLevel", "() -> integer", "the index of the component's model"},
};
} // namespace

const SLuaClass& GetSlotDataLuaClass()
{
  // Built on the first call and shared afterwards; the member table it is given is static as well.
  static const SLuaClass face{"CSlotData", SLOT_MEMBERS, std::size(SLOT_MEMBERS)};
  return face;
}
