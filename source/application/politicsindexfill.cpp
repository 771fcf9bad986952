/*
 * Copies the loaded laws, ideas and policies into the politics index, one family per call. A
 * single template does the copying; small adapters give the three databases the same two
 * accessors, and a lookup function fetches a definition again by its index. The laws need a second
 * call later, which adds their ideologies to the choices already copied.
 */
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
  // A family that already has groups is left alone, so a repeated call adds nothing twice.
  if (!ClaimPoliticsIndex() || politics.GetGroupCount(kind) != 0)
    return;
  for (const auto* group : database.GetGroups())
  {
    auto copy = std::make_unique<CPoliticsGroup>(group->GetKey(), group->GetKeyToken(), group->GetIndex());
    for (const auto* definition : database.GetDefinitionsOf(*group))
    {
      // Choices are added in the order of the definitions; the ideology step relies on that to
      // pair them by position.
      auto choice = std::make_unique<CPoliticsChoice>(definition->GetKey(), definition->GetKeyToken());
      choice->GetModifier().Assign(*definition);
      const int32_t index = definition->GetIndex();
      // The condition holds the index and the lookup by value, not the definition's address. An
      // index that no longer finds a definition puts no restriction on the country.
      choice->SetCondition([index, find](const CCountry& country)
      {
        const auto* found = find(index);
        return found == nullptr || found->ValidFor(country.GetCountryTag());
      });
      copy->AddChoice(std::move(choice));
    }
    politics.AddGroup(kind, std::move(copy));
  }
}

// What each family's copy needs beyond the shared members.
struct SLaws
{
  // Bound when the adapter is made; the temporary adapter lasts until the copying call returns.
  const CLawDataBase& table = *CLawDataBase::GetInstance();
  const std::vector<CLawGroup*>& GetGroups() const { return table.GetGroups(); }
  const std::vector<CLaw*>& GetDefinitionsOf(const CLawGroup& group) const { return group.GetLaws(); }
};

struct SIdeas
{
  const CNIdeaDataBase& table = *CNIdeaDataBase::GetInstance();
  const std::vector<CNIdeaGroup*>& GetGroups() const { return table.GetGroups(); }
  const std::vector<CNIdea*>& GetDefinitionsOf(const CNIdeaGroup& group) const { return group.GetIdeas(); }
};

struct SPolicies
{
  const CPolicyDataBase& table = *CPolicyDataBase::GetInstance();
  const std::vector<CPolicyGroup*>& GetGroups() const { return table.GetGroups(); }
  const std::vector<CPolicy*>& GetDefinitionsOf(const CPolicyGroup& group) const { return group.GetPolicies(); }
};
} // namespace

void FillPoliticsIndexLaws()
{
  // The lookup asks for the database instance at each call instead of keeping the one present at
  // the fill.
  CopyFamily(CPoliticsDataBase::LAW_GROUPS, SLaws(),
             [](int32_t index) { return CLawDataBase::GetInstance()->GetLaw(index); });
}

void AddPoliticsIndexLawIdeologies()
{
  const CPoliticsDataBase& politics = *CPoliticsDataBase::GetInstance();
  if (!ClaimPoliticsIndex())
    return;
  for (const CLawGroup* group : CLawDataBase::GetInstance()->GetGroups())
  {
    const CPoliticsGroup* copy = politics.GetGroupByIndex(CPoliticsDataBase::LAW_GROUPS, group->GetIndex());
    // Only the files' own copy, law by law in the same order.
    if (copy == nullptr || copy->GetKey() != group->GetKey() || copy->GetChoices().size() != group->GetLaws().size())
      continue;
    // The sizes were compared above, so one position is valid in both lists: law 2 of the group
    // gives its ideologies to choice 2 of the copy.
    for (size_t law = 0; law < group->GetLaws().size(); ++law)
      for (const CIdeology* ideology : group->GetLaws()[law]->GetIdeologies())
        copy->GetChoices()[law]->AddAllowedIdeology(*ideology);
  }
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
