// The occupation policies' file and their "allow" condition (politics/occupationpolicy.h), with the game state, as
// the politics folder sees no conditions.
#include "politics/occupationpolicy.h"

#include "core/log.h"
#include "events/eventscope.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "trigger/grouptrigger.h"

bool COccupationPolicy::IsTriggered(const CEventScope& scope) const
{
  return m_Condition == nullptr || m_Condition->IsTrue(scope);
}

void COccupationPolicy::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_ALLOW)
  {
    if (m_Condition == nullptr)
      m_Condition = std::make_shared<CAndTrigger>();
    reader.ReadObject(*m_Condition);
    return;
  }
  CModifier::ReadMember(reader, key);
}

void COccupationPolicyDataBase::Load(ScriptReader& reader)
{
  Clear();
  // The null policy may have been made before the ideologies added their modifier keys.
  CNullOccupationPolicy::GetInstance()->Resize();
  ReadFileMembers(reader, [this](ScriptReader& in, const ScriptToken& key)
  {
    auto policy = std::make_unique<COccupationPolicy>(key.GetString(), GetCount());
    COccupationPolicy* read = policy.get();
    m_Owned.push_back(std::move(policy));
    m_Entries.push_back(read);
    in.ReadObject(*read);
  });
  if (!IsComplete())
    KLOG(LOG_ERROR) << "occupation_policies.txt needs a \"civil_war\" policy and one policy or more: a province "
                       "changing its controller keeps the null policy"
                    << std::endl;
}
