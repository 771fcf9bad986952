#include "application/politicsindexfill.h"

#include "country/country.h"
#include "politics/law.h"
#include "politics/nationalidea.h"
#include "politics/policy.h"
#include "politics/politicsdatabase.h"
#include "politics/politicsindex.h"

#include <memory>

namespace
{
// The definition of the index, looked up when a country asks, so a choice never outlives what it copies.
template <typename Database, typename Find>
void CopyFamily(CPoliticsDataBase::EGroupKind kind, const Database& database, Find&& find)
{
  CPoliticsDataBase& politics = *CPoliticsDataBase::GetInstance();
  if (!ClaimPoliticsIndex() || politics.GetGroupCount(kind) != 0)
    return;
  for (const auto* group : database.GetGroups())
  {
    auto copy = std::make_unique<CPoliticsGroup>(group->GetKey(), group->GetKeyToken(), group->GetIndex());
    for (const auto* definition : database.GetDefinitionsOf(*group))
    {
      auto choice = std::make_unique<CPoliticsChoice>(definition->GetKey(), definition->GetKeyToken());
      choice->GetModifier().Assign(*definition);
      if (definition->HasCondition())
      {
        const int32_t index = definition->GetIndex();
        choice->SetCondition([index, find](const CCountry& country)
        {
          const auto* found = find(index);
          return found == nullptr || found->ValidFor(country.GetCountryTag());
        });
      }
      database.CopyExtras(*definition, *choice);
      copy->AddChoice(std::move(choice));
    }
    politics.AddGroup(kind, std::move(copy));
  }
}

// What each family's copy needs beyond the shared members.
struct SLaws
{
  const CLawDataBase& table = *CLawDataBase::GetInstance();
  const std::vector<CLawGroup*>& GetGroups() const { return table.GetGroups(); }
  const std::vector<CLaw*>& GetDefinitionsOf(const CLawGroup& group) const { return group.GetLaws(); }
  void CopyExtras(const CLaw& law, CPoliticsChoice& choice) const
  {
    for (const CIdeology* ideology : law.GetIdeologies())
      choice.AddAllowedIdeology(*ideology);
  }
};

struct SIdeas
{
  const CNIdeaDataBase& table = *CNIdeaDataBase::GetInstance();
  const std::vector<CNIdeaGroup*>& GetGroups() const { return table.GetGroups(); }
  const std::vector<CNIdea*>& GetDefinitionsOf(const CNIdeaGroup& group) const { return group.GetIdeas(); }
  void CopyExtras(const CNIdea&, CPoliticsChoice&) const {}
};

struct SPolicies
{
  const CPolicyDataBase& table = *CPolicyDataBase::GetInstance();
  const std::vector<CPolicyGroup*>& GetGroups() const { return table.GetGroups(); }
  const std::vector<CPolicy*>& GetDefinitionsOf(const CPolicyGroup& group) const { return group.GetPolicies(); }
  void CopyExtras(const CPolicy&, CPoliticsChoice&) const {}
};
} // namespace

void FillPoliticsIndexLaws()
{
  CopyFamily(CPoliticsDataBase::LAW_GROUPS, SLaws(),
             [](int32_t index) { return CLawDataBase::GetInstance()->GetLaw(index); });
}

void FillPoliticsIndexIdeas()
{
  CopyFamily(CPoliticsDataBase::IDEA_GROUPS, SIdeas(),
             [](int32_t index) { return CNIdeaDataBase::GetInstance()->GetNIdeaByIndex(index); });
}

void FillPoliticsIndexPolicies()
{
  CopyFamily(CPoliticsDataBase::POLICY_GROUPS, SPolicies(),
             [](int32_t index) { return CPolicyDataBase::GetInstance()->GetPolicyByIndex(index); });
}
