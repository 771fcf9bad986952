// The theatre agent's expeditionary forces on the sample world: a division of Eastgate's lent by Lakeland (a
// computer country that does not protect Eastgate's ground) goes home, its own units first detached; nothing
// goes while the AI only assists a player, and the country's own divisions on its own ground stay.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "commands/hqcommands.h"
#include "commands/structurecommands.h"
#include "source/ai/landfixture.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace landtest;

namespace
{
class AIUnitExpeditionTest : public AIUnitLandTest
{
protected:
  // What the phase posted: "detach" per child, "send" per unit sent away.
  std::vector<std::string> Run(CAIUnit& agent)
  {
    agent.SortUnits();
    TakeDueCommands(m_Game->GetSession());
    agent.ProcessExpeditionaryForces();
    std::vector<std::string> posted;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (dynamic_cast<const CDetachUnitCommand*>(command.get()) != nullptr)
        posted.push_back("detach");
      else if (dynamic_cast<const CSendExpeditionCommand*>(command.get()) != nullptr)
        posted.push_back("send");
    return posted;
  }
};
} // namespace

TEST_F(AIUnitExpeditionTest, ALentDivisionGoesHomeOnlyWhereTheAIPlaysAloneAndItsOwnUnitsAreDetachedFirst)
{
  const struct
  {
    const char* name;
    bool lent;
    bool withChild;
    bool pureAI;
    std::vector<std::string> posted;
  } cases[] = {
      {"lent", true, false, true, {"send"}},
      {"lent, leading a division", true, true, true, {"detach", "send"}},
      {"lent, the AI assisting a player", true, false, false, {}},
      {"own, on its own ground", false, false, true, {}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    Prepare();
    CAIUnit& agent = ArmyAgent();
    AIOf(Find("EGT")).SetFullControl(c.pureAI);
    CUnit* division = Division(7);
    if (c.lent)
      division->SetExpeditionaryOwner(Find("LKL"));
    if (c.withChild)
      Division(7)->SetParent(division);
    EXPECT_EQ(Run(agent), c.posted);
    if (!c.posted.empty())
      EXPECT_FALSE(agent.GetArmies().Contains(division->AsArmy())) << "it leaves the lists at once";
  }
}
