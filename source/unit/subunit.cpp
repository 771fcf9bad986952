/*
 * Builds, saves, loads and updates sub-units: their type, technology levels, strength, slot
 * components and names. A sub-unit holds a shared constant definition and takes another rather
 * than editing it; UpdateDefinition picks the one that carries its technology levels. On load,
 * ReadMember fills the members one at a time, then AfterRead registers the id, applies the
 * historical model and brings the definition up to the levels. NoteChange tells the owning unit of
 * changes.
 */
#include "unit/subunit.h"

#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "script/wholestring.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/sharedsubunitdefinitions.h"
#include "unit/model.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"
#include "unit/unitroster.h"

#include <algorithm>
#include <iterator>

namespace
{
const ScriptToken SPACE(TOKEN_SPACE, " ");
const ScriptToken NEWLINE(TOKEN_NEWLINE, "\n");
const ScriptToken EQUALS(TOKEN_EQUALS, "=");
const ScriptToken OPEN(TOKEN_OPEN_BLOCK, "{");
const ScriptToken CLOSE(TOKEN_CLOSE_BLOCK, "}");

// Technology levels come from saves: far above any level a technology has, and short enough for the level walk.
constexpr int32_t MAX_SAVED_LEVEL = 32767;

// A fixed value as WriteMember writes it: the raw thousandths in the binary form.
ScriptToken FixedToken(const ScriptWriter& writer, CFixedPoint value)
{
  // A value of 1.500 goes out as the integer 1500 in the binary form.
  return writer.IsBinary() ? ScriptToken::FromInt(value.GetRaw()) : ScriptToken::FromFixedPoint(value);
}

// A type's store number must pass this check before it indexes the ammunition arrays, as a number
// outside the range names no store.
bool IsStore(int32_t store) { return store >= 0 && store < CSubUnit::AMMUNITION_STORES; }

CHistoricalModelList* ModelsOf(const CCountry* country, const CSubUnitDefinition& type)
{
  return country != nullptr ? country->GetUnitTypeModels(type.GetIndex()) : nullptr;
}

CHistoricalModel* ModelOf(const CCountry* country, const CSubUnitDefinition& type, int32_t index)
{
  const CHistoricalModelList* models = ModelsOf(country, type);
  return models != nullptr ? models->GetModel(index) : nullptr;
}

// The model of the slot's level in the country's list of its type; a level without one is built as the first.
const CHistoricalModel* SlotModelOf(const CCountry* country, const CSubUnitDefinition& type, int32_t level)
{
  const CHistoricalModel* model = ModelOf(country, type, level);
  return model != nullptr ? model : ModelOf(country, type, 0);
}

const char* TagOf(const CCountry* country) { return country != nullptr ? country->GetCountryTag().GetTag() : "---"; }

// A slot component's saved block: its type, its model's level, the ship's ammunition of its store and, where it
// differs, the capacity.
class CSavedSlot : public CPersistent
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    switch (key)
    {
    case KEYWORD_ID:
    {
      CString name;
      // A name the database does not know leaves m_Type null, and ReadSlotData then builds no
      // component.
      if (reader.ReadString(name))
        m_Type = GetSubUnitDataBase()->GetSubUnit(name);
      return;
    }
    case KEYWORD_LEVEL: reader.ReadInt(m_Level, 0, INT32_MAX); return;
    case KEYWORD_AMMO_STORE: reader.ReadFixedPoint(m_Ammunition); return;
    case KEYWORD_CAPACITY:
      if (reader.ReadFixedPoint(m_Capacity))
        m_HasCapacity = true;
      return;
    default: CPersistent::ReadMember(reader, key); return;
    }
  }

  const CSubUnitDefinition* m_Type = nullptr;
  int32_t m_Level = 0;
  CFixedPoint m_Ammunition;
  CFixedPoint m_Capacity;
  // Tells a saved capacity of 0 from none saved; without one, the capacity is taken to equal the
  // ammunition.
  bool m_HasCapacity = false;
};

// A technology's saved block: its level and its progress, by position.
class CSavedLevel : public CPersistent
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    // Only bare values count here. A key with an equals sign, or a third value, goes to the base
    // class and leaves the position alone. A block holding 3 and 0.500 gives level 3 and progress
    // 0.500.
    if (!reader.GetEqualsToken().IsType(TOKEN_NONE) || m_Position >= 2)
    {
      CPersistent::ReadMember(reader, key);
      return;
    }
    if (m_Position == 0)
      reader.ReadInt(m_Level, 0, MAX_SAVED_LEVEL);
    else
      reader.ReadFixedPoint(m_Value);
    ++m_Position;
  }

  int32_t m_Level = 0;
  CFixedPoint m_Value;

private:
  int32_t m_Position = 0;
};

// The own type as a sub-unit that never took one holds it.
const std::shared_ptr<const CSubUnitDefinition>& EmptyType()
{
  // The pointer is not deleted, so the empty type outlasts static destruction and sub-units that
  // go at exit can still hold it.
  static const auto* empty = new std::shared_ptr<const CSubUnitDefinition>(std::make_shared<CSubUnitDefinition>());
  return *empty;
}

// The technologies' changes of the type's key at the entries' levels, added to the type.
void ApplyTechnologyChanges(CSubUnitDefinition& type, const std::vector<CSubUnit::STechnologyEntry>& entries)
{
  const CString key = type.GetKey();
  for (const CSubUnit::STechnologyEntry& entry : entries)
  {
    if (entry.technology == nullptr)
      continue;
    for (const CSubUnitDefinition* change : entry.technology->GetUnitChanges())
      if (change->GetKey() == key)
      {
        // A change listed for the technology as a whole counts once per level, so a change of 2 at
        // level 3 adds 6. The scaling is done on a copy because the technology's own change must
        // stay as it is for the next use.
        CSubUnitDefinition scaled;
        scaled.CopyFrom(*change);
        scaled.ScaleStats(CFixedPoint(entry.level));
        type.AddStats(scaled);
      }
    // Changes listed for a single level are added unscaled, for each level reached: level 3 adds
    // those of levels 1, 2 and 3.
    for (int32_t level = 1; level <= entry.level; ++level)
      for (const std::unique_ptr<CSubUnitDefinition>& change : entry.technology->GetLevelUnitChanges(level))
        if (change->GetKey() == key)
          type.AddStats(*change);
  }
}
} // namespace

// --- Construction and the own type ---

CSubUnit::CSubUnit() : m_Type(EmptyType()) {}

// The name is taken back from m_NameCountry, where SetName entered it; otherwise that country
// would go on counting it as used.
CSubUnit::~CSubUnit()
{
  ClearCombatModifiers();
  if (CCountry* country = m_NameCountry.GetCountry())
    country->RemoveUsedUnitName(m_Name);
}

// With entries set, the upgrade marks of the sub-unit and its unit go back to 0, because the
// technology entries they rest on may differ now. Without a unit only the sub-unit's own mark is
// reset.
void CSubUnit::NoteChange(bool entries)
{
  if (entries)
    m_UpgradeMark = 0;
  if (m_Unit == nullptr)
    return;
  m_Unit->NoteSubUnitChange();
  if (entries)
    m_Unit->SetUpgradeMark(0);
}

// The change is noted as the list is handed out, before the caller writes to it. Ask again for a
// later round of changes rather than keep the reference, since writes through it are not noted.
std::vector<CSubUnit::STechnologyEntry>& CSubUnit::GetTechnologyEntries()
{
  NoteChange(true);
  return m_Technologies;
}

// Both units must hear of the move, and NoteChange reaches only the current one, so the old unit
// is told before the assignment. The new unit's upgrade mark is reset, while the sub-unit keeps
// its own.
void CSubUnit::SetUnit(CUnit* unit)
{
  if (m_Unit != nullptr)
    m_Unit->NoteSubUnitChange();
  m_Unit = unit;
  NoteChange(false);
  if (m_Unit != nullptr)
    m_Unit->SetUpgradeMark(0);
}

// Entries are appended at level 0, not replaced, so a caller with entries already in the list
// clears it first, as ChangeDefinition and ReadMember do. The strength is left alone, but the
// morale goes to the type's default.
void CSubUnit::SetDefinition(const CSubUnitDefinition& type)
{
  m_Type = GetSharedSubUnitCopy(type);
  NoteChange(true);
  for (const CTechnology* technology : type.GetTechnologies())
    m_Technologies.push_back({technology, 0, CFixedPoint()});
  m_CurrentMorale = m_Type->GetDefaultMorale();
  // The officers a type needs reach the country's count.
  if (m_Unit != nullptr)
    CUnitRoster::NoteUnitChanged(*m_Unit);
}

// Moves the sub-unit to the definition for its current technology levels, then fits its values to
// the new maxima unless the strength is to be kept. A type of the database is built from its base
// and not from the definition held, so a second call does not add the changes twice.
void CSubUnit::UpdateDefinition(bool keepStrength)
{
  // The function passed runs only when no definition is held for this set of levels. It must
  // depend on nothing but the type and the levels, because other sub-units with the same levels
  // receive what it made.
  if (const CSubUnitDefinition* base = GetSubUnitDataBase()->GetSubUnit(m_Type->GetKey()))
    m_Type = GetSharedSubUnitUpdate(*base, GetTechnologyLevels(), [this](CSubUnitDefinition& type)
                                    { ApplyTechnologyChanges(type, m_Technologies); });
  else
  {
    // A type the database does not know adds the changes to what it holds, as its own copy.
    auto own = std::make_shared<CSubUnitDefinition>(*m_Type);
    ApplyTechnologyChanges(*own, m_Technologies);
    m_Type = std::move(own);
  }
  NoteChange(false);
  if (m_Unit != nullptr)
    CUnitRoster::NoteUnitChanged(*m_Unit);
  SumTechnologyLevels();
  if (!keepStrength)
  {
    // Under a maximum of 10, a strength of 12 becomes 10 and one of -1 becomes 0.
    m_ManpowerStrength = std::max(std::min(m_ManpowerStrength, GetMaxManpowerStrength()), CFixedPoint());
    m_EquipmentStrength = std::max(std::min(m_EquipmentStrength, GetMaxEquipmentStrength()), CFixedPoint());
    m_Organisation = std::min(m_Organisation, GetMaxOrganisation());
  }
  RaiseHighestStrength();
  // A sub-unit read from a save (the one caller that keeps its strength) keeps the morale the save holds.
  if (!keepStrength)
    m_CurrentMorale = m_Type->GetDefaultMorale();
}

// Levels carry over only for technologies that both types list. One the new type lacks is lost
// with its progress, and one it brings in starts at level 0.
void CSubUnit::ChangeDefinition(const CSubUnitDefinition& type)
{
  const std::vector<STechnologyEntry> old = std::move(m_Technologies);
  // A moved-from vector may hold anything, and SetDefinition appends to the list, so it must be
  // emptied by hand.
  m_Technologies.clear();
  SetDefinition(type);
  for (STechnologyEntry& entry : m_Technologies)
  {
    const auto before = std::find_if(old.begin(), old.end(), [&entry](const STechnologyEntry& kept)
                                     { return kept.technology == entry.technology; });
    if (before != old.end())
    {
      entry.level = before->level;
      entry.value = before->value;
    }
  }
  UpdateDefinition(false);
}

// The order matters: SetDefinition makes the technology entries, the slot's model is applied on
// top of them, and UpdateDefinition then builds the stats from their levels. The component stays
// owned by the ship; the pointer returned survives growth of the list, which moves only the owning
// pointers.
CSubUnit* CSubUnit::AddSlotComponent(const CSubUnitDefinition& type, const CHistoricalModel* slotModel, int32_t level)
{
  auto component = std::make_unique<CShip>();
  component->SetDefinition(type);
  component->SetSlotLevel(level);
  if (slotModel != nullptr)
    slotModel->ApplyToSubUnit(*component);
  component->UpdateDefinition(false);
  m_SlotComponents.push_back(std::move(component));
  return m_SlotComponents.back().get();
}

void CSubUnit::ApplyHistoricalModel(const CHistoricalModel& model)
{
  const CCountry* country = m_Owner.GetCountry();
  for (const std::unique_ptr<CSlotData>& slot : model.GetSlots())
  {
    const CSubUnitDefinition* type = slot->GetComponent();
    if (type == nullptr)
      continue;
    const CHistoricalModel* slotModel = SlotModelOf(country, *type, slot->GetLevel());
    CSubUnit* component = AddSlotComponent(*type, slotModel, slot->GetLevel());
    const int32_t store = type->GetAmmoStore();
    // Only the capacity is set, on the component and on the ship; the current ammunition stays as
    // it was.
    if (slotModel != nullptr && slot->GetAmmunition() > 0 && IsStore(store))
    {
      const CFixedPoint capacity(slot->GetAmmunition());
      component->m_AmmunitionCapacity[static_cast<size_t>(store)] = capacity;
      m_AmmunitionCapacity[static_cast<size_t>(store)] = capacity;
    }
  }
}

// These levels, in entry order, are the key under which updated definitions are shared. Two
// sub-units of one type with equal levels get the same definition.
TechnologyLevels CSubUnit::GetTechnologyLevels() const
{
  TechnologyLevels levels;
  levels.reserve(m_Technologies.size());
  for (const STechnologyEntry& entry : m_Technologies)
    levels.push_back({entry.technology, entry.level});
  return levels;
}

bool CSubUnit::IsTransportType() const { return m_Type->IsTransport(); }

// Takes the first nuclear component in slot order, knocked out or not. It stays owned by the
// sub-unit.
const CSubUnit* CSubUnit::FindNuclearPayload() const
{
  for (const std::unique_ptr<CSubUnit>& component : m_SlotComponents)
    if (component->GetDefinition().IsNuclear())
      return component.get();
  return nullptr;
}

// --- Name and countries ---

void CSubUnit::SetName(const CString& name)
{
  // The name leaves the country it joined, which need not be today's: the sub-unit may have changed hands.
  if (CCountry* before = m_NameCountry.GetCountry())
    before->RemoveUsedUnitName(m_Name);
  // The old name must have left its country before this line overwrites it. The country that takes
  // the new name is remembered, so that the next SetName or the destructor finds it again.
  m_Name = name;
  CCountry* country = GetCountry();
  m_NameCountry = country != nullptr ? country->GetCountryTag() : CCountryTag();
  if (country != nullptr)
    country->AddUsedUnitName(m_Name);
}

// The controlling country of the unit comes first, then the builder, then the owner. A builder tag
// with index 0 stands for no builder.
CCountry* CSubUnit::GetCountry() const
{
  if (m_Unit != nullptr)
    return m_Unit->GetControllingCountry();
  if (m_Builder.GetIndex() != 0)
    return m_Builder.GetCountry();
  return m_Owner.GetCountry();
}

// The builder comes before the unit's country here, because a saved model number is looked up in
// this country's list and would name another model elsewhere.
CCountry* CSubUnit::GetModelCountry() const
{
  return m_Builder.GetIndex() != 0 ? m_Builder.GetCountry() : GetCountry();
}

// The sinker is kept by id and not by pointer, so nothing dangles once it is destroyed; GetSunkBy
// looks it up afresh on each call.
void CSubUnit::SetSunkBy(const CSubUnit* sinker) { m_SunkBy = sinker != nullptr ? sinker->GetId() : CID(); }

CSubUnit* CSubUnit::GetSunkBy() const
{
  return m_SunkBy.IsNull() ? nullptr : dynamic_cast<CSubUnit*>(IdRegistry::Find(m_SunkBy));
}

void CSubUnit::SetLinkedSubUnit(const CSubUnit* linked)
{
  m_LinkedSubUnit = linked != nullptr ? linked->GetId() : CID();
}

CSubUnit* CSubUnit::GetLinkedSubUnit() const
{
  return m_LinkedSubUnit.IsNull() ? nullptr : dynamic_cast<CSubUnit*>(IdRegistry::Find(m_LinkedSubUnit));
}

// --- The block ---

void CSubUnit::WriteSlotData(ScriptWriter& writer, const CSubUnit& component) const
{
  // One line of bare tokens: the text form takes its blanks from the space tokens, the binary form none.
  writer.WriteIndent();
  writer.WriteTokenId(KEYWORD_SLOTDATA);
  writer.WriteToken(EQUALS);
  writer.WriteToken(OPEN);
  writer.WriteTokenId(KEYWORD_ID);
  writer.WriteToken(EQUALS);
  const CString& key = component.m_Type->GetKey();
  writer.WriteToken(ScriptToken(TOKEN_STRING, writer.IsBinary() ? key : CString("\"") + key + "\""));
  writer.WriteToken(SPACE);
  writer.WriteTokenId(KEYWORD_LEVEL);
  writer.WriteToken(EQUALS);
  writer.WriteToken(ScriptToken::FromInt(component.m_SlotLevel));
  const int32_t store = component.m_Type->GetAmmoStore();
  if (IsStore(store))
  {
    // Ammunition is the ship's by store, so two components sharing a store write the same figures.
    // An empty store is left out and reads back as 0: with 0 of 6 left, only the capacity of 6 is
    // written.
    const CFixedPoint current = m_CurrentAmmunition[static_cast<size_t>(store)];
    const CFixedPoint capacity = m_AmmunitionCapacity[static_cast<size_t>(store)];
    if (current > CFixedPoint())
    {
      writer.WriteToken(SPACE);
      writer.WriteTokenId(KEYWORD_AMMO_STORE);
      writer.WriteToken(EQUALS);
      writer.WriteToken(FixedToken(writer, current));
    }
    // A ship that fired holds less than it takes in: the capacity goes beside, or a load would lower it.
    if (capacity != current)
    {
      writer.WriteToken(SPACE);
      writer.WriteTokenId(KEYWORD_CAPACITY);
      writer.WriteToken(EQUALS);
      writer.WriteToken(FixedToken(writer, capacity));
    }
  }
  writer.WriteToken(CLOSE);
  writer.WriteToken(NEWLINE);
}

// The entry must have a technology; WriteMembers passes over those without one.
void CSubUnit::WriteTechnology(ScriptWriter& writer, const STechnologyEntry& entry) const
{
  writer.WriteIndent();
  writer.WriteTokenId(entry.technology->GetToken());
  writer.WriteToken(EQUALS);
  writer.WriteToken(OPEN);
  writer.WriteToken(ScriptToken::FromInt(entry.level));
  writer.WriteToken(SPACE);
  writer.WriteToken(FixedToken(writer, entry.value));
  writer.WriteToken(CLOSE);
  writer.WriteToken(NEWLINE);
}

// The order of members matters on load. The type comes before the morale, which SetDefinition
// would reset, and before the technologies, whose entries it makes. The builder comes before the
// slots, since ReadSlotData looks their models up in the builder's list.
void CSubUnit::WriteMembers(ScriptWriter& writer) const
{
  CReferenceObject::WriteMembers(writer);
  WriteWholeString(writer, KEYWORD_NAME, m_Name);
  if (m_Home != nullptr)
    writer.WriteMember(KEYWORD_HOME, m_Home->GetId());
  writer.WriteMember(KEYWORD_TYPE, m_Type->GetKey());
  writer.WriteMember(KEYWORD_ORGANISATION, m_Organisation);
  writer.WriteMember(KEYWORD_CURRENT_MORALE, m_CurrentMorale);
  writer.WriteMember(KEYWORD_MANPOWER_STRENGTH, m_ManpowerStrength);
  writer.WriteMember(KEYWORD_EQUIPMENT_STRENGTH, m_EquipmentStrength);
  writer.WriteMember(KEYWORD_HIGHEST_MANPOWER_STRENGTH, m_HighestManpowerStrength);
  writer.WriteMember(KEYWORD_HIGHEST_EQUIPMENT_STRENGTH, m_HighestEquipmentStrength);
  writer.WriteMember(KEYWORD_EXPERIENCE, m_Experience);
  if (m_Pride)
    writer.WriteMember(KEYWORD_PRIDE, true);
  if (m_Unit != nullptr && m_Unit->IsInCombat())
    writer.WriteMember(KEYWORD_CURRENT_DISTANCE, m_CurrentDistance);
  if (m_Builder.GetIndex() != 0)
    writer.WriteMember(KEYWORD_BUILDER, CString(m_Builder.GetTag()));
  if (!m_SunkBy.IsNull())
    writer.WriteMember(KEYWORD_SUNK_BY, m_SunkBy);
  // The enemy a ship or wing keeps firing at from hour to hour.
  if (!m_LinkedSubUnit.IsNull())
    writer.WriteMember(KEYWORD_TARGET, m_LinkedSubUnit);
  for (const std::unique_ptr<CSubUnit>& component : m_SlotComponents)
    WriteSlotData(writer, *component);
  for (const STechnologyEntry& entry : m_Technologies)
    if (entry.technology != nullptr)
      WriteTechnology(writer, entry);
  // The cast is valid only because IsWing is asked first.
  if (IsWing() && m_Type->IsNuclearCarrier())
    writer.WriteMember(KEYWORD_NUCLEAR, static_cast<const CWing*>(this)->IsNuclear());
}

void CSubUnit::ReadMember(ScriptReader& reader, int32_t key)
{
  // Noted for every key, so the upgrade marks are back at 0 whatever the member changes.
  NoteChange(true);
  switch (key)
  {
  case KEYWORD_ID: CReferenceObject::ReadMember(reader, key); return;
  case KEYWORD_NAME:
  {
    CString name;
    if (ReadWholeString(reader, name))
      SetName(name);
    return;
  }
  case KEYWORD_TYPE:
  {
    CString name;
    if (!reader.ReadString(name))
      return;
    // A type named twice keeps one entry per technology.
    if (const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnit(name))
    {
      m_Technologies.clear();
      SetDefinition(*type);
    }
    return;
  }
  case KEYWORD_HOME:
  {
    const CGameState* state = CCurrentGameState::GetExisting();
    const int32_t last = state != nullptr ? state->GetProvinceCount() - 1 : 0;
    int32_t id = 0;
    // The range ends at the last province: 99 for a count of 100, and 0 without a game. Province 0
    // means no home.
    if (reader.ReadInt(id, 0, std::max(last, 0)))
      m_Home = id > 0 && state != nullptr ? state->GetProvince(id) : nullptr;
    return;
  }
  // A single strength value stands for both, so manpower and equipment get the same figure.
  case KEYWORD_STRENGTH:
    if (reader.ReadFixedPoint(m_ManpowerStrength))
      m_EquipmentStrength = m_ManpowerStrength;
    return;
  case KEYWORD_HIGHEST:
    if (reader.ReadFixedPoint(m_HighestManpowerStrength))
      m_HighestEquipmentStrength = m_HighestManpowerStrength;
    return;
  case KEYWORD_MANPOWER_STRENGTH: reader.ReadFixedPoint(m_ManpowerStrength); return;
  case KEYWORD_EQUIPMENT_STRENGTH: reader.ReadFixedPoint(m_EquipmentStrength); return;
  case KEYWORD_HIGHEST_MANPOWER_STRENGTH: reader.ReadFixedPoint(m_HighestManpowerStrength); return;
  case KEYWORD_HIGHEST_EQUIPMENT_STRENGTH: reader.ReadFixedPoint(m_HighestEquipmentStrength); return;
  case KEYWORD_EXPERIENCE: reader.ReadFixedPoint(m_Experience); return;
  case KEYWORD_ORGANISATION: reader.ReadFixedPoint(m_Organisation); return;
  case KEYWORD_CURRENT_MORALE: reader.ReadFixedPoint(m_CurrentMorale); return;
  case KEYWORD_CURRENT_DISTANCE: reader.ReadFixedPoint(m_CurrentDistance); return;
  case KEYWORD_HISTORICAL_MODEL: reader.ReadInt(m_HistoricalModel, -1, INT32_MAX); return;
  case KEYWORD_BUILDER:
  {
    CString tag;
    if (reader.ReadString(tag))
      m_Builder = CCountryTag::Find(tag.GetCharPtr());
    return;
  }
  case KEYWORD_IS_RESERVE:
    reader.ReadBool(m_Reserve);
    m_Reserve = false;
    return;
  case KEYWORD_SUNK_BY: reader.ReadId(m_SunkBy); return;
  case KEYWORD_TARGET: reader.ReadId(m_LinkedSubUnit); return;
  case KEYWORD_PRIDE: reader.ReadBool(m_Pride); return;
  case KEYWORD_NUCLEAR:
  {
    bool nuclear = false;
    // The value is read for every class, so that the reader moves past it, but only a wing keeps
    // it.
    if (reader.ReadBool(nuclear) && IsWing())
      static_cast<CWing*>(this)->SetNuclear(nuclear);
    return;
  }
  case KEYWORD_AMMO_STORE:
    // A block under this key on the sub-unit itself is skipped; the amounts are taken from the
    // slot blocks.
    if (reader.HasUnreadBlock())
      reader.SkipBlockTokens();
    return;
  case KEYWORD_SLOTDATA: ReadSlotData(reader); return;
  // A key that matches no member is taken for a technology's name, and ReadTechnology logs it if
  // there is none.
  default: ReadTechnology(reader); return;
  }
}

void CSubUnit::ReadTechnology(ScriptReader& reader)
{
  const CString name(reader.GetKeyToken().GetText());
  const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(name);
  if (technology == nullptr || !reader.HasUnreadBlock())
  {
    if (technology == nullptr)
      KLOG(LOG_ERROR) << "Unknown technology " << name << " read. Please confirm at line " << reader.GetLine()
                      << " of the file " << reader.GetFileName() << std::endl;
    // The block is skipped so that reading goes on behind it instead of taking its contents for
    // members of the sub-unit.
    if (reader.HasUnreadBlock())
      reader.SkipBlockTokens();
    else if (technology != nullptr)
      CPersistent::ReadMember(reader, reader.GetKeyToken().GetType());
    return;
  }
  CSavedLevel saved;
  reader.ReadObject(saved);
  // Only technologies listed by the type have an entry. A level saved for another one is read and
  // dropped, so the type must have been read by now.
  const auto entry = std::find_if(m_Technologies.begin(), m_Technologies.end(),
                                  [technology](const STechnologyEntry& own) { return own.technology == technology; });
  if (entry != m_Technologies.end())
  {
    NoteChange(true);
    entry->level = saved.m_Level;
    entry->value = saved.m_Value;
  }
}

// Sets a store as full, with amount and capacity equal. A number that is no store is ignored, so
// callers may pass a type's store unchecked.
void CSubUnit::FillAmmunition(int32_t store, CFixedPoint amount)
{
  if (!IsStore(store))
    return;
  m_CurrentAmmunition[static_cast<size_t>(store)] = amount;
  m_AmmunitionCapacity[static_cast<size_t>(store)] = amount;
}

void CSubUnit::ReadSlotData(ScriptReader& reader)
{
  const CCountry* country = GetModelCountry();
  CHistoricalModel* model = m_HistoricalModel >= 0 ? ModelOf(country, *m_Type, m_HistoricalModel) : nullptr;
  CSavedSlot slot;
  reader.ReadObject(slot);
  if (slot.m_Type == nullptr)
    return;
  // The level is looked up without the fallback of SlotModelOf, so that a missing one is logged
  // before the first model takes its place.
  const CHistoricalModel* slotModel = ModelOf(country, *slot.m_Type, slot.m_Level);
  if (slotModel == nullptr)
  {
    const CCountry* own = GetCountry();
    KLOG(LOG_ERROR) << "Bad model in savegame " << reader.GetFileName() << ", line " << reader.GetLine() << " "
                    << TagOf(country) << " " << TagOf(own) << std::endl;
    slotModel = ModelOf(country, *slot.m_Type, 0);
  }
  // Without even a first model there is nothing to build the component of.
  if (slotModel == nullptr)
    return;
  CSubUnit* component = AddSlotComponent(*slot.m_Type, slotModel, slot.m_Level);
  component->SetName(slotModel->GetDisplayName());
  const int32_t store = slot.m_Type->GetAmmoStore();
  if (model != nullptr)
    model->SetAmmunition(store, slot.m_Ammunition);
  FillAmmunition(store, slot.m_Ammunition);
  // This must follow FillAmmunition, which sets the capacity to the ammunition. A slot saved with
  // 4 missiles and a capacity of 6 ends as 4 of 6.
  if (slot.m_HasCapacity && IsStore(store))
    m_AmmunitionCapacity[static_cast<size_t>(store)] = slot.m_Capacity;
}

void CSubUnit::AfterRead()
{
  if (GetId().IsNull())
    RegisterId(NewUnitId());
  else
  {
    // The counter moves past ids that were read, so that a new unit cannot take one of them:
    // reading 57 with the counter at 40 sets it to 58. The largest int32 value is left out because
    // adding 1 would overflow.
    const uint32_t number = GetId().GetNumber();
    if (number < static_cast<uint32_t>(INT32_MAX) && static_cast<uint32_t>(GetUnitIdCounter()) <= number)
      SetUnitIdCounter(static_cast<int32_t>(number) + 1);
    RegisterId(GetId());
  }

  if (m_HistoricalModel != -1)
  {
    CCountry* country = GetModelCountry();
    CHistoricalModel* model = ModelOf(country, *m_Type, m_HistoricalModel);
    if (model == nullptr)
      KLOG(LOG_ERROR) << "model not found for " << TagOf(country) << " " << m_Name << ": " << m_HistoricalModel << " "
                      << std::endl;
    else
    {
      model->ApplyToSubUnit(*this);
      // The country cannot be null here, since ModelOf finds no model for a null country.
      const CTechnologyStatus& research = country->GetTechnologyStatus();
      NoteChange(true);
      // Entries still at level 0 take the country's researched level, so levels already set by the
      // save or the model stand. Technologies marked as changes are passed over.
      for (STechnologyEntry& entry : m_Technologies)
        if (entry.technology != nullptr && !entry.technology->IsChange() && entry.level == 0)
          entry.level = research.GetLevel(entry.technology->GetIndex());
      // The model's slots are used only when the save gave none; otherwise the ship would carry
      // its components twice.
      if (m_SlotComponents.empty())
        for (const std::unique_ptr<CSlotData>& slot : model->GetSlots())
        {
          const CSubUnitDefinition* type = slot->GetComponent();
          if (type == nullptr)
            continue;
          const CHistoricalModel* slotModel = SlotModelOf(country, *type, slot->GetLevel());
          if (slotModel == nullptr)
            continue;
          AddSlotComponent(*type, slotModel, slot->GetLevel())->SetName(slotModel->GetDisplayName());
          const CFixedPoint amount(slot->GetAmmunition());
          model->SetAmmunition(type->GetAmmoStore(), amount);
          FillAmmunition(type->GetAmmoStore(), amount);
        }
    }
  }

  // This comes after the model and the research levels because it builds the definition from the
  // entries. Keeping the strength leaves strength, organisation and morale as they were read.
  UpdateDefinition(true);

  // Only a sub-unit made from a historical model is cut to its maxima; others keep the values of
  // the save.
  if (m_HistoricalModel != -1)
    LimitToMaxima();
}

void CSubUnit::LimitToMaxima()
{
  // The recorded highest strengths are cleared first, so that a figure from before the limits does
  // not outlive them when RaiseHighestStrength runs at the end.
  m_HighestManpowerStrength = CFixedPoint();
  m_HighestEquipmentStrength = CFixedPoint();
  m_EquipmentStrength = std::min(m_EquipmentStrength, GetMaxEquipmentStrength());
  m_ManpowerStrength = std::min(m_ManpowerStrength, GetMaxManpowerStrength());
  NoteChange(false);
  m_Organisation = std::min(m_Organisation, GetMaxOrganisation());
  RaiseHighestStrength();
}

// --- The classes ---

CShip::CShip() : m_CarrierBase(std::make_unique<CUnitBaseCarrier>(*this)) {}

// The components and the carrier base go while the CShip part still exists, because the base was
// built with a reference to this ship.
CShip::~CShip()
{
  ClearSlotComponents();
  m_CarrierBase.reset();
}

void CShip::WriteMembers(ScriptWriter& writer) const
{
  CSubUnit::WriteMembers(writer);
  // Another country's air group aboard would change country as it is read.
  for (const CUnit* air : m_CarrierBase->GetUnits())
    if (air->GetBase() == m_CarrierBase.get() && air->GetOwner().GetIndex() == GetOwnerTag().GetIndex())
      writer.WriteMember(KEYWORD_AIR, *air);
}

void CShip::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_AIR)
    ReadCarriedAir(reader);
  else
    CSubUnit::ReadMember(reader, key);
}

// Unit, display and base are set before the block is read, so the group already has its place
// while its members load. The block is read even without a fleet or country, to bring the reader
// past it.
void CShip::ReadCarriedAir(ScriptReader& reader)
{
  CUnit* fleet = GetUnit();
  CCountry* country = GetOwnerTag().GetCountry();
  auto air = std::make_unique<CAir>(GetOwnerTag());
  air->SetLoading(true);
  // Off any ship that is in no unit, the group has nowhere to be.
  if (fleet != nullptr && country != nullptr)
  {
    air->SetDisplay(fleet->GetDisplay());
    air->SetParent(fleet);
    air->SetBase(m_CarrierBase.get());
  }
  reader.ReadObject(*air);
  air->SetLoading(false);
  // A group with nowhere to go is destroyed here by its unique_ptr. On the other paths release
  // hands it to the country, which deletes it if its id was refused and otherwise adds it.
  if (fleet == nullptr || country == nullptr)
    return;
  if (air->IsIdRefused())
  {
    reader.ReportMalformed();
    country->DeleteUnitTree(air.release());
    return;
  }
  country->AddUnit(air.release());
}

void CWing::WriteMembers(ScriptWriter& writer) const
{
  CSubUnit::WriteMembers(writer);
  if (m_Nuclear)
    writer.WriteMember(KEYWORD_NUKES, m_Nukes);
}

void CWing::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_NUKES)
    reader.ReadInt(m_Nukes, 0, INT32_MAX);
  else
    CSubUnit::ReadMember(reader, key);
}

// Naval is asked before air, so a type that is both becomes a ship; whatever is neither becomes a
// regiment.
std::unique_ptr<CSubUnit> CreateSubUnitOfClass(const CSubUnitDefinition& type)
{
  if (type.IsNaval())
    return std::make_unique<CShip>();
  if (type.IsAir())
    return std::make_unique<CWing>();
  return std::make_unique<CRegiment>();
}

// The new sub-unit has its type's technologies at level 0 and belongs to no unit yet; the caller
// owns it.
std::unique_ptr<CSubUnit> CreateSubUnit(const CSubUnitDefinition& type)
{
  std::unique_ptr<CSubUnit> subUnit = CreateSubUnitOfClass(type);
  subUnit->SetDefinition(type);
  return subUnit;
}

// --- The Lua face of the models ---

namespace
{
constexpr SLuaMember MODEL_DATABASE_MEMBERS[] = {
    {"GetNumOfSlots", "(CSubUnitDefinition, CCountryTag) -> integer",
     "the slots of the country's current model of the type; 0 without one"},
    {"GetSlot", "(CSubUnitDefinition, CCountryTag, integer) -> CSlotData",
     "slot i of that model; nil without a model"},
};

const CHistoricalModel* CurrentModel(const CSubUnitDefinition& type, const CCountryTag& country)
{
  const CHistoricalModelList* models = ModelsOf(country.GetCountry(), type);
  return models != nullptr ? models->GetCurrentModel() : nullptr;
}
} // namespace

const SLuaClass& GetModelDataBaseLuaClass()
{
  // Built once, on the first call; it points into the constant member table, which lives as long
  // as the program.
  static const SLuaClass face{"CModelDataBase", MODEL_DATABASE_MEMBERS, std::size(MODEL_DATABASE_MEMBERS)};
  return face;
}

int32_t GetNumOfSlots(const CSubUnitDefinition& type, const CCountryTag& country)
{
  const CHistoricalModel* model = CurrentModel(type, country);
  return model != nullptr ? static_cast<int32_t>(model->GetSlots().size()) : 0;
}

// The slot stays owned by the model. With 3 slots, indexes 0 to 2 give one and anything else gives
// null.
const CSlotData* GetSlot(const CSubUnitDefinition& type, const CCountryTag& country, int32_t i)
{
  const CHistoricalModel* model = CurrentModel(type, country);
  if (model == nullptr || i < 0 || static_cast<size_t>(i) >= model->GetSlots().size())
    return nullptr;
  return model->GetSlots()[static_cast<size_t>(i)].get();
}
