/*
 * Lets callers treat laws, national ideas and policies alike: each free function switches on the
 * kind and passes the request to that kind's database. A kind without a case, POLITICS_KIND_COUNT
 * included, gets an empty list, 0 or null, except that the null choice falls back to the null law.
 * A new kind therefore needs a case in each switch. The members shared by choices and groups are
 * here too; both register their key as a token when they are made.
 */
#include "politics/politicschoice.h"

#include "politics/law.h"
#include "politics/nationalidea.h"
#include "politics/policy.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

namespace
{
template <typename Group> std::vector<const CPoliticsGroup*> AsGroups(const std::vector<Group*>& groups)
{
  // A vector of derived pointers does not convert to one of base pointers, so the pointers are
  // copied one by one. The result is a snapshot: groups added later do not appear in it, but the
  // groups themselves are shared.
  return std::vector<const CPoliticsGroup*>(groups.begin(), groups.end());
}
} // namespace

CPoliticsChoice::CPoliticsChoice(const CPoliticsGroup* group, const CString& key, int32_t index)
    : m_Group(group), m_Key(key), m_KeyToken(GetDynamicToken(key, false)), m_Index(index)
{
}

// The page and the cost are private to this class, so derived definitions fill them through these
// two readers from their own member reading.
void CPoliticsChoice::ReadWikiPage(ScriptReader& reader) { reader.ReadString(m_WikiPage); }

void CPoliticsChoice::ReadCost(ScriptReader& reader) { reader.ReadFixedPoint(m_Cost); }

CPoliticsGroup::CPoliticsGroup(const CString& key, const CString& name, int32_t index)
    : m_Key(key), m_Name(name), m_Index(index), m_KeyToken(GetDynamicToken(key, false))
{
}

// Of two choices with one key in the group the first is found, whereas the idea and policy
// databases answer the later one.
const CPoliticsChoice* CPoliticsGroup::FindChoice(const CString& key) const
{
  for (const CPoliticsChoice* choice : m_Choices)
    if (choice->GetKey() == key)
      return choice;
  return nullptr;
}

// Compares addresses, not keys, so a choice of another group does not match even if its key is the
// same.
bool CPoliticsGroup::HasChoice(const CPoliticsChoice* choice) const
{
  for (const CPoliticsChoice* own : m_Choices)
    if (own == choice)
      return true;
  return false;
}

std::vector<const CPoliticsGroup*> GetPoliticsGroups(EPoliticsKind kind)
{
  switch (kind)
  {
  case POLITICS_LAWS: return AsGroups(CLawDataBase::GetInstance()->GetGroups());
  case POLITICS_IDEAS: return AsGroups(CNIdeaDataBase::GetInstance()->GetGroups());
  case POLITICS_POLICIES: return AsGroups(CPolicyDataBase::GetInstance()->GetGroups());
  default: return {};
  }
}

int32_t GetPoliticsGroupCount(EPoliticsKind kind)
{
  switch (kind)
  {
  case POLITICS_LAWS: return CLawDataBase::GetInstance()->GetNumberOfLawGroups();
  case POLITICS_IDEAS: return CNIdeaDataBase::GetInstance()->GetNumberOfNIdeaGroups();
  case POLITICS_POLICIES: return CPolicyDataBase::GetInstance()->GetNumberOfPolicyGroups();
  default: return 0;
  }
}

const CPoliticsGroup* GetPoliticsGroup(EPoliticsKind kind, int32_t index)
{
  switch (kind)
  {
  case POLITICS_LAWS: return CLawDataBase::GetInstance()->GetLawGroup(index);
  case POLITICS_IDEAS: return CNIdeaDataBase::GetInstance()->GetNIdeaGroupByIndex(index);
  case POLITICS_POLICIES: return CPolicyDataBase::GetInstance()->GetPolicyGroupByIndex(index);
  default: return nullptr;
  }
}

const CPoliticsGroup* FindPoliticsGroup(EPoliticsKind kind, const CString& key)
{
  switch (kind)
  {
  case POLITICS_LAWS: return CLawDataBase::GetInstance()->GetLawGroupByKey(key);
  case POLITICS_IDEAS: return CNIdeaDataBase::GetInstance()->GetNIdeaGroupByKey(key);
  case POLITICS_POLICIES: return CPolicyDataBase::GetInstance()->GetPolicyGroupByKey(key);
  default: return nullptr;
  }
}

// Answers a reference, so there must be a choice for whatever kind is passed; laws have no case of
// their own and share the default.
const CPoliticsChoice& GetNullPoliticsChoice(EPoliticsKind kind)
{
  switch (kind)
  {
  case POLITICS_IDEAS: return *CNullNIdea::GetInstance();
  case POLITICS_POLICIES: return *CNullPolicy::GetInstance();
  default: return *CNullLaw::GetInstance();
  }
}

// The index runs through the whole kind and is not a place within a group. If the first real group
// has 3 choices, they are 1 to 3, as the null choice is 0, and the next group starts at 4.
const CPoliticsChoice* GetPoliticsChoiceByIndex(EPoliticsKind kind, int32_t index)
{
  switch (kind)
  {
  case POLITICS_LAWS: return CLawDataBase::GetInstance()->GetLaw(index);
  case POLITICS_IDEAS: return CNIdeaDataBase::GetInstance()->GetNIdeaByIndex(index);
  case POLITICS_POLICIES: return CPolicyDataBase::GetInstance()->GetPolicyByIndex(index);
  default: return nullptr;
  }
}

int32_t GetPoliticsChoiceCount(EPoliticsKind kind)
{
  switch (kind)
  {
  case POLITICS_LAWS: return CLawDataBase::GetInstance()->GetNumberOfLaws();
  case POLITICS_IDEAS: return CNIdeaDataBase::GetInstance()->GetNumberOfNIdeas();
  case POLITICS_POLICIES: return CPolicyDataBase::GetInstance()->GetNumberOfPolicies();
  default: return 0;
  }
}
