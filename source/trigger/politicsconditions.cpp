#include "trigger/politicsconditions.h"

#include "events/eventscope.h"
#include "politics/politicscondition.h"
#include "script/scriptreader.h"
#include "trigger/grouptrigger.h"

namespace
{
// Tested in a scope of the country alone: no province, no from-country.
class CPoliticsTrigger : public IPoliticsCondition
{
public:
  void Read(ScriptReader& reader) override { reader.ReadObject(m_Allow); }
  bool IsTrueFor(const CCountryTag& tag) const override
  {
    CEventScope scope;
    scope.country = tag;
    return m_Allow.IsTrue(scope);
  }

private:
  CAndTrigger m_Allow;
};
} // namespace

void RegisterPoliticsConditions()
{
  SetPoliticsConditionMaker([] { return std::make_unique<CPoliticsTrigger>(); });
}
