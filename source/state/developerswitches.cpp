/*
 * Applies the console's switches, undoes them and carries them through a save. SetComponentLevel
 * serves both the console and ReadMember: it keeps the model's levels before the first change,
 * sets the new level and remembers the entry. WriteMembers saves the remembered entries, and Reset
 * goes back by the kept levels. Models are looked up anew through FindModel each time, so
 * countries and unit types must be there first.
 */
#include "state/developerswitches.h"

#include "country/country.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "technology/technology.h"
#include "unit/model.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <algorithm>

namespace
{
// A failed lookup makes the result null, so an unknown country, an unknown unit type or a negative
// index needs only one test by the caller. An index past the end is left to GetModel.
CHistoricalModel* FindModel(const CCountryTag& tag, const CString& key, int32_t index)
{
  CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr;
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  const CSubUnitDefinition* type = types != nullptr ? types->GetSubUnit(key) : nullptr;
  CHistoricalModelList* models = country != nullptr && type != nullptr ? country->GetUnitTypeModels(type->GetIndex()) : nullptr;
  return models != nullptr && index >= 0 ? models->GetModel(index) : nullptr;
}

// Holds a reference, not a copy: reading fills the caller's entry member by member, and that entry
// must outlive this object.
class CComponentLevelEntry : public CPersistent
{
public:
  explicit CComponentLevelEntry(CDeveloperSwitches::SComponentLevel& entry) : m_Entry(entry) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    writer.WriteMember(KEYWORD_COUNTRY, CString(m_Entry.country.GetTag()));
    writer.WriteMember(KEYWORD_UNIT_TYPE, m_Entry.type);
    writer.WriteMember(KEYWORD_ID, m_Entry.model);
    writer.WriteMember(KEYWORD_TECHNOLOGY, m_Entry.technology);
    writer.WriteMember(KEYWORD_LEVEL, m_Entry.level);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    CString letters;
    switch (key)
    {
    case KEYWORD_COUNTRY:
      if (reader.ReadString(letters))
        m_Entry.country = CCountryTag::Find(letters.GetCharPtr());
      break;
    case KEYWORD_UNIT_TYPE: reader.ReadString(m_Entry.type); break;
    case KEYWORD_ID: reader.ReadInt(m_Entry.model, 0, INT32_MAX); break;
    case KEYWORD_TECHNOLOGY: reader.ReadString(m_Entry.technology); break;
    case KEYWORD_LEVEL: reader.ReadInt(m_Entry.level); break;
    default: CPersistent::ReadMember(reader, key); break;
    }
  }

private:
  CDeveloperSwitches::SComponentLevel& m_Entry;
};
} // namespace

CDeveloperSwitches& CDeveloperSwitches::Get()
{
  static CDeveloperSwitches switches;
  return switches;
}

bool CDeveloperSwitches::IsChanged() const
{
  // A fresh object supplies the start values, so a default changed in the class needs no change
  // here.
  const CDeveloperSwitches start;
  return m_AIEnabled != start.m_AIEnabled || m_SpiesAlwaysSucceed != start.m_SpiesAlwaysSucceed ||
         m_ABMsAlwaysSucceed != start.m_ABMsAlwaysSucceed || m_AIView || !m_ComponentLevels.empty();
}

void CDeveloperSwitches::Reset()
{
  // Must come before the assignment below, which empties m_DataLevels, and while the countries can
  // still be found: a model not found is passed over and its kept levels are lost.
  for (auto data = m_DataLevels.rbegin(); data != m_DataLevels.rend(); ++data)
    if (CHistoricalModel* model = FindModel(data->country, data->type, data->model))
      model->SetTechnologyLevels(data->levels);
  *this = CDeveloperSwitches();
}

void CDeveloperSwitches::SetComponentLevel(const SComponentLevel& entry)
{
  CHistoricalModel* model = FindModel(entry.country, entry.type, entry.model);
  const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(entry.technology);
  if (model == nullptr || technology == nullptr)
    return;
  const bool known = std::any_of(m_DataLevels.begin(), m_DataLevels.end(),
                                 [&entry](const SDataLevels& data)
                                 {
                                   return data.country.GetIndex() == entry.country.GetIndex() && data.type == entry.type &&
                                          data.model == entry.model;
                                 });
  // Taken before the level is set, and once per model: a component at 2 set to 4 and then to 5
  // leaves 2 here and a single entry of 5 in m_ComponentLevels, and Reset returns it to 2.
  if (!known)
    m_DataLevels.push_back({entry.country, entry.type, entry.model, model->GetTechnologyLevels()});
  model->SetTechnologyLevel(*technology, entry.level);
  std::erase_if(m_ComponentLevels,
                [&entry](const SComponentLevel& held)
                {
                  return held.country.GetIndex() == entry.country.GetIndex() && held.type == entry.type &&
                         held.model == entry.model && held.technology == entry.technology;
                });
  m_ComponentLevels.push_back(entry);
}

void CDeveloperSwitches::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_AI, m_AIEnabled);
  writer.WriteMember(KEYWORD_SPIES, m_SpiesAlwaysSucceed);
  writer.WriteMember(KEYWORD_INTERCEPT, m_ABMsAlwaysSucceed);
  if (m_AIView)
    writer.WriteMember(KEYWORD_DEBUG, m_AIView);
  for (const SComponentLevel& entry : m_ComponentLevels)
  {
    // CComponentLevelEntry takes a reference it can write through, which the const entry cannot
    // give.
    SComponentLevel copy = entry;
    writer.WriteMember(KEYWORD_MODEL, CComponentLevelEntry(copy));
  }
}

void CDeveloperSwitches::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_AI: reader.ReadBool(m_AIEnabled); break;
  case KEYWORD_SPIES: reader.ReadBool(m_SpiesAlwaysSucceed); break;
  case KEYWORD_INTERCEPT: reader.ReadBool(m_ABMsAlwaysSucceed); break;
  case KEYWORD_DEBUG: reader.ReadBool(m_AIView); break;
  case KEYWORD_MODEL:
  {
    SComponentLevel entry;
    CComponentLevelEntry block(entry);
    reader.ReadObject(block);
    // Goes the console's way, so a saved level is applied at once and Reset can undo it as well.
    // An entry whose model or technology is unknown is dropped.
    SetComponentLevel(entry);
    break;
  }
  default: CPersistent::ReadMember(reader, key); break;
  }
}
