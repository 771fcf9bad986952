#include "trigger/trigger.h"

#include "country/country.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

#include <algorithm>

namespace
{
// The technologies whose conditions are being followed: a technology that requires itself, directly or through
// others, is entered once and not followed round again.
std::vector<const CTechnology*>& FollowedTechnologies()
{
  static std::vector<const CTechnology*> followed;
  return followed;
}
} // namespace

bool STechnologyOrder::operator()(const CTechnology* a, const CTechnology* b) const
{
  return a->GetIndex() < b->GetIndex();
}

bool CTrigger::CollectRequirements(const CEventScope& scope, CRequirements&, CTechnology&) const
{
  return scope.country.IsNull() || IsTrue(scope);
}

bool CTechnologyTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = scope.country.IsNull() ? nullptr : scope.country.GetCountry();
  return country != nullptr && country->GetTechnologyStatus().GetLevel(m_Technology->GetIndex()) >= m_Level;
}

bool CTechnologyTrigger::CollectRequirements(const CEventScope& scope, CRequirements& requirements,
                                             CTechnology& finished) const
{
  finished.SetRequirement(*m_Technology, m_Level);
  requirements[m_Technology] = m_Level;
  std::vector<const CTechnology*>& followed = FollowedTechnologies();
  if (m_Technology == &finished || std::find(followed.begin(), followed.end(), m_Technology) != followed.end())
    return true;
  followed.push_back(m_Technology);
  for (const std::unique_ptr<CTrigger>& child : m_Technology->GetResearchCondition().GetChildren())
    child->CollectRequirements(scope, requirements, finished);
  for (int32_t level = m_Level - 1; level >= 1; --level)
    if (const CAndTrigger* condition = m_Technology->GetLevelCondition(level))
      condition->CollectRequirements(scope, requirements, finished);
  followed.pop_back();
  return true;
}

bool CAndTrigger::IsTrue(const CEventScope& scope) const
{
  if (!CTrigger::IsTrue(scope))
    return false;
  for (const std::unique_ptr<CTrigger>& child : m_Children)
    if (!child->IsTrue(scope))
      return false;
  return true;
}

bool CAndTrigger::CollectRequirements(const CEventScope& scope, CRequirements& requirements,
                                      CTechnology& finished) const
{
  bool met = true;
  for (const std::unique_ptr<CTrigger>& child : m_Children)
    met = child->CollectRequirements(scope, requirements, finished) && met;
  return met;
}

void CAndTrigger::ReadMember(ScriptReader& reader, int32_t key)
{
  const bool block = reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK);
  if (block && (key == KEYWORD_AND || key == KEYWORD_OR || key == KEYWORD_NOT))
  {
    std::unique_ptr<CAndTrigger> child;
    if (key == KEYWORD_AND)
      child = std::make_unique<CAndTrigger>();
    else if (key == KEYWORD_OR)
      child = std::make_unique<COrTrigger>();
    else
      child = std::make_unique<CNotTrigger>();
    reader.ReadObject(*child);
    m_Children.push_back(std::move(child));
    return;
  }
  const CTechnology* technology =
      block ? nullptr : CTechnologyDataBase::GetInstance()->GetTechnology(reader.GetKeyToken().GetString());
  int32_t level = 0;
  if (technology != nullptr && reader.ReadInt(level))
  {
    m_Children.push_back(std::make_unique<CTechnologyTrigger>(*technology, level));
    return;
  }
  m_Children.push_back(std::make_unique<COpaqueTrigger>(key));
  reader.SkipValue();
}

bool COrTrigger::IsTrue(const CEventScope& scope) const
{
  for (const std::unique_ptr<CTrigger>& child : m_Children)
    if (child->IsTrue(scope))
      return true;
  return false;
}

bool COrTrigger::CollectRequirements(const CEventScope& scope, CRequirements& requirements,
                                     CTechnology& finished) const
{
  const CTechnologyTrigger* cheapest = nullptr;
  int64_t least = 0;
  for (const std::unique_ptr<CTrigger>& child : m_Children)
    if (const auto* technology = dynamic_cast<const CTechnologyTrigger*>(child.get()))
    {
      const CTechnology& required = technology->GetTechnology();
      const int64_t price = int64_t{required.GetTime().GetRaw()} * required.GetCost().GetRaw();
      if (cheapest == nullptr || price < least)
      {
        cheapest = technology;
        least = price;
      }
    }
  if (cheapest != nullptr)
    return cheapest->CollectRequirements(scope, requirements, finished);
  bool met = false;
  for (const std::unique_ptr<CTrigger>& child : m_Children)
    met = child->CollectRequirements(scope, requirements, finished) || met;
  return met;
}

bool CNotTrigger::IsTrue(const CEventScope& scope) const
{
  for (const std::unique_ptr<CTrigger>& child : m_Children)
    if (child->IsTrue(scope))
      return false;
  return true;
}

bool CNotTrigger::CollectRequirements(const CEventScope& scope, CRequirements& requirements,
                                      CTechnology& finished) const
{
  for (const std::unique_ptr<CTrigger>& child : m_Children)
  {
    if (dynamic_cast<const CTechnologyTrigger*>(child.get()) != nullptr)
      break;
    if (child->CollectRequirements(scope, requirements, finished))
      return false;
  }
  return true;
}
