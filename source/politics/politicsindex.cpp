/*
 * Tells an index filled from files from one filled by hand by the first group of each kind, and
 * destroys it unless it was filled by hand.
 */
#include "politics/politicsindex.h"

#include "politics/politicsdatabase.h"

namespace
{
// The keys of the null groups the files' databases put first.
constexpr const char* NULL_GROUP_KEYS[] = {"noGovernmentPosition", "noLawgroup", "noNIdeagroup", "noPolicygroup"};

bool IsNullGroupKey(const CString& key)
{
  for (const char* nullKey : NULL_GROUP_KEYS)
    if (key == CString(nullKey))
      return true;
  return false;
}
} // namespace

bool ClaimPoliticsIndex()
{
  const CPoliticsDataBase& politics = *CPoliticsDataBase::GetInstance();
  bool empty = true;
  for (int32_t kind = 0; kind < CPoliticsDataBase::GROUP_KIND_COUNT; ++kind)
  {
    const auto& groups = politics.GetGroups(static_cast<CPoliticsDataBase::EGroupKind>(kind));
    // An unfilled kind decides nothing; a later kind may still start with a null group.
    if (groups.empty())
      continue;
    if (IsNullGroupKey(groups.front()->GetKey()))
      return true;
    empty = false;
  }
  return empty;
}

void ReleasePoliticsIndex()
{
  // The check itself creates a missing index, which is then empty and destroyed here.
  if (ClaimPoliticsIndex())
    CPoliticsDataBase::DestroyInstance();
}
