// Politics groups a test makes before its world loads (the countries size their choices by the groups).
#pragma once

#include "core/string.h"
#include "politics/politicsdatabase.h"

#include <initializer_list>
#include <vector>

struct SPoliticsGroupSpec
{
  CPoliticsDataBase::EGroupKind kind;
  const char* key;
  std::vector<const char*> choices;
};

// Each group appended to its kind in order, with its choices in order.
inline void AddPoliticsGroups(std::initializer_list<SPoliticsGroupSpec> groups)
{
  CPoliticsDataBase& politics = *CPoliticsDataBase::GetInstance();
  for (const SPoliticsGroupSpec& group : groups)
  {
    CPoliticsGroup* added = politics.AddGroup(group.kind, CString(group.key));
    for (const char* choice : group.choices)
      added->AddChoice(CString(choice));
  }
}
