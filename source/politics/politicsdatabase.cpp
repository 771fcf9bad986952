/*
 * Owns the groups of each kind, which own their choices, and reads ministers from data files. A
 * choice's index is not stored but counted through the groups in order, and the index lookups and
 * the count all rely on that order. Adding a choice to an earlier group therefore shifts the
 * indices of the choices in later groups. A minister's known keys fill its fields, and any other
 * key is taken as a government position whose value names the personality he has there.
 */
#include "politics/politicsdatabase.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/ministertype.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace
{
CPoliticsDataBase* g_PoliticsDataBase = nullptr;
} // namespace

// A key the group already has answers the existing choice, so repeated calls do not add a second
// one.
const CPoliticsChoice* CPoliticsGroup::AddChoice(const CString& key)
{
  if (const CPoliticsChoice* existing = FindChoice(key))
    return existing;
  m_Choices.push_back(std::make_unique<CPoliticsChoice>(key, GetDynamicToken(key, true)));
  return m_Choices.back().get();
}

// Takes the choice over without looking for its key; if the key is already there, FindChoice goes
// on answering the earlier choice.
const CPoliticsChoice* CPoliticsGroup::AddChoice(std::unique_ptr<CPoliticsChoice> choice)
{
  m_Choices.push_back(std::move(choice));
  return m_Choices.back().get();
}

const CPoliticsChoice* CPoliticsGroup::FindChoice(const CString& key) const
{
  for (const std::unique_ptr<CPoliticsChoice>& choice : m_Choices)
    if (choice->GetKey() == key)
      return choice.get();
  return nullptr;
}

CPoliticsDataBase* CPoliticsDataBase::GetInstance()
{
  if (g_PoliticsDataBase == nullptr)
    g_PoliticsDataBase = new CPoliticsDataBase;
  return g_PoliticsDataBase;
}

void CPoliticsDataBase::DestroyInstance()
{
  delete g_PoliticsDataBase;
  g_PoliticsDataBase = nullptr;
}

const CPoliticsChoice& CPoliticsDataBase::GetNullChoice()
{
  static const CPoliticsChoice none;
  return none;
}

CPoliticsGroup* CPoliticsDataBase::AddGroup(EGroupKind kind, const CString& key)
{
  std::vector<std::unique_ptr<CPoliticsGroup>>& groups = m_Groups[static_cast<size_t>(kind)];
  // The size is read before the push, so the new group's index is its place in the list: 0 for the
  // first group of the kind, 1 for the second.
  groups.push_back(std::make_unique<CPoliticsGroup>(key, GetDynamicToken(key, true), static_cast<int32_t>(groups.size())));
  return groups.back().get();
}

// The group is stored as given; GetGroupByIndex finds it by its place in the list, not by any
// index it carries.
CPoliticsGroup* CPoliticsDataBase::AddGroup(EGroupKind kind, std::unique_ptr<CPoliticsGroup> group)
{
  std::vector<std::unique_ptr<CPoliticsGroup>>& groups = m_Groups[static_cast<size_t>(kind)];
  groups.push_back(std::move(group));
  return groups.back().get();
}

bool CPoliticsGroup::HasChoice(const CPoliticsChoice* choice) const
{
  for (const std::unique_ptr<CPoliticsChoice>& own : m_Choices)
    if (own.get() == choice)
      return true;
  return false;
}

const CPoliticsGroup* CPoliticsDataBase::GetGroupByIndex(EGroupKind kind, int32_t index) const
{
  const std::vector<std::unique_ptr<CPoliticsGroup>>& groups = GetGroups(kind);
  return index >= 0 && static_cast<size_t>(index) < groups.size() ? groups[static_cast<size_t>(index)].get() : nullptr;
}

// Walks the groups, taking each group's size off the index until it falls inside one. With groups
// of 2, 0 and 3 choices, index 3 becomes 1 after the first group, stays 1 after the empty one and
// answers the second choice of the third. Index 5 runs past the end and gives null.
const CPoliticsChoice* CPoliticsDataBase::GetChoiceByIndex(EGroupKind kind, int32_t index) const
{
  if (index < 0)
    return nullptr;
  for (const std::unique_ptr<CPoliticsGroup>& group : GetGroups(kind))
  {
    const auto count = static_cast<int32_t>(group->GetChoices().size());
    if (index < count)
      return group->GetChoices()[static_cast<size_t>(index)].get();
    index -= count;
  }
  return nullptr;
}

// The reverse of GetChoiceByIndex, comparing addresses: with groups of 2, 0 and 3 choices, the
// second choice of the third group gives 3. A choice that is in no group of the kind gives -1,
// which GetChoiceByIndex turns back into null.
int32_t CPoliticsDataBase::GetChoiceIndex(EGroupKind kind, const CPoliticsChoice* choice) const
{
  int32_t index = 0;
  for (const std::unique_ptr<CPoliticsGroup>& group : GetGroups(kind))
    for (const std::unique_ptr<CPoliticsChoice>& own : group->GetChoices())
    {
      if (own.get() == choice)
        return index;
      ++index;
    }
  return -1;
}

int32_t CPoliticsDataBase::GetChoiceCount(EGroupKind kind) const
{
  int32_t count = 0;
  for (const std::unique_ptr<CPoliticsGroup>& group : GetGroups(kind))
    count += static_cast<int32_t>(group->GetChoices().size());
  return count;
}

const CPoliticsGroup* CPoliticsDataBase::FindGroup(EGroupKind kind, int32_t token) const
{
  for (const std::unique_ptr<CPoliticsGroup>& group : GetGroups(kind))
    if (group->GetToken() == token)
      return group.get();
  return nullptr;
}

CMinister::CMinister(uint32_t number) : CReferenceObject(CID(ID_TYPE, number))
{
  // A file's minister without these keys is half loyal and never dies of age; the null minister keeps none.
  m_Loyalty = 500;
  // Set to a far year so that a file without a death date leaves the minister alive; a date in the
  // file replaces it.
  m_DeathDate.SetYear(9999);
}

// Null means that the minister has no personality for the position, which is also what
// CanTakePosition tests.
const CMinisterType* CMinister::GetPersonality(int32_t position) const
{
  const auto found = m_Personalities.find(position);
  return found != m_Personalities.end() ? found->second : nullptr;
}

bool CMinister::CanTakePosition(int32_t position) const { return m_Personalities.count(position) > 0; }

const CMinister& CMinister::GetNull()
{
  static const CMinister none;
  return none;
}

CMinister* CMinister::Find(uint32_t number)
{
  // An object of another class under this id gives null as well, because the cast is checked at
  // run time.
  return dynamic_cast<CMinister*>(IdRegistry::Find(CID(ID_TYPE, number)));
}

void CMinister::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(KEYWORD_NAME, GetName()); }

void CMinister::ReadMember(ScriptReader& reader, int32_t key)
{
  // The first argument ends with an opening quote that is closed here, giving for example: unknown
  // Ideology 'abc' in file, then the file name and line.
  const auto report = [&reader](const char* what, const CString& text)
  {
    KLOG(LOG_ERROR) << what << text << "' in file " << reader.GetFileName() << " line: " << reader.GetLine()
                    << std::endl;
  };
  switch (key)
  {
  case KEYWORD_NAME: ReadName(reader); return;
  case KEYWORD_START_DATE: reader.ReadDate(m_StartDate); return;
  case KEYWORD_DEATH_DATE: reader.ReadDate(m_DeathDate); return;
  case KEYWORD_IDEOLOGY:
  {
    CString text;
    if (!reader.ReadString(text))
      return;
    // An unknown ideology is only logged, and the minister keeps the one he had.
    if (const CIdeology* ideology = CIdeologyDataBase::GetInstance()->GetIdeology(text))
      m_Ideology = ideology;
    else
      report("unknown Ideology '", text);
    return;
  }
  case KEYWORD_LOYALTY:
  {
    // Kept in thousandths: the country compares loyalties.
    CFixedPoint loyalty;
    // The raw value is the number times 1000, so 0.75 is kept as 750, on the same scale as the
    // default of 500. If the read fails, the old loyalty stays.
    if (reader.ReadFixedPoint(loyalty))
      m_Loyalty = loyalty.GetRaw();
    return;
  }
  case KEYWORD_BASE: reader.ReadPlainInt(m_Base, INT32_MIN, INT32_MAX); return;
  case KEYWORD_PICTURE:
  {
    CString picture;
    if (reader.ReadString(picture))
      SetBasePictureName(picture);
    return;
  }
  case KEYWORD_WIKIPAGE: reader.ReadString(m_WikiPage); return;
  // Any value other than yes clears the flag.
  case KEYWORD_MORAL_LEADER: m_MoralLeader = reader.GetValueToken().IsType(KEYWORD_YES); return;
  default: break;
  }
  // Whatever is not handled above is looked up as a government position, so a misspelt plain key
  // is reported as an unknown position. Both the position and the personality must be known before
  // anything is stored.
  const CString positionKey = reader.GetKeyToken().GetString();
  const CGovernmentPosition* position = CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(positionKey);
  CString typeKey;
  reader.ReadString(typeKey);
  if (position == nullptr)
  {
    report("unknown government position '", positionKey);
    return;
  }
  const CMinisterType* type = CMinisterTypeDataBase::GetInstance()->GetMinisterType(typeKey);
  if (type == nullptr)
  {
    report("unknown Ministertype '", typeKey);
    return;
  }
  // A position named twice keeps its first personality.
  m_Personalities.emplace(position->GetIndex(), type);
}

// An empty list allows every ideology. Otherwise addresses are compared, so the argument must be
// the very object that was put in the list; a copy of it would not match.
bool CPoliticsChoice::IsAllowedFor(const CIdeology& ideology) const
{
  return m_AllowedIdeologies.empty() ||
         std::find(m_AllowedIdeologies.begin(), m_AllowedIdeologies.end(), &ideology) != m_AllowedIdeologies.end();
}

CString DatedPortraitSuffix(const CTorDate& date)
{
  char text[32];
  // Month and day count from 0 in the date, hence the added 1: year 1936 with month 0 and day 4
  // gives "_19360105". Month and day are padded to two digits, the year is not.
  std::snprintf(text, sizeof text, "_%d%02d%02d", date.GetYear(), date.GetMonthOfYear() + 1, date.GetDayOfMonth() + 1);
  return CString(text);
}
