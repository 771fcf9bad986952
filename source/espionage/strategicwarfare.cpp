#include "espionage/strategicwarfare.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

namespace
{
constexpr int32_t IMPACT_KEYS[CStrategicWarfare::IMPACT_COUNT] = {KEYWORD_STRAT_CONVOY_IMPACT,
                                                                  KEYWORD_STRAT_ALLIES_IMPACT, KEYWORD_STRAT_BOMB_IMPACT};
} // namespace

void CStrategicWarfare::WriteMembers(ScriptWriter& writer) const
{
  for (size_t impact = 0; impact < m_Impacts.size(); ++impact)
    writer.WriteMember(IMPACT_KEYS[impact], m_Impacts[impact]);
}

void CStrategicWarfare::ReadMember(ScriptReader& reader, int32_t key)
{
  for (size_t impact = 0; impact < m_Impacts.size(); ++impact)
    if (key == IMPACT_KEYS[impact])
    {
      reader.ReadFixedPoint(m_Impacts[impact]);
      return;
    }
  CPersistent::ReadMember(reader, key);
}
