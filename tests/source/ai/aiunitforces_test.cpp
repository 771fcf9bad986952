// The theatre agent's force needs on the sample world: Eastgate's theatre agent wishes for brigades by the
// divisions its areas need, its naval share and the fuel it lacks at war, for transport ships by its invasion
// objectives, and posts its wishes only when they changed.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "commands/plancommands.h"
#include "economy/goodspool.h"
#include "map/theatre.h"
#include "source/ai/landfixture.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace landtest;

namespace
{
struct SWishes
{
  std::vector<int32_t> forces;
  int32_t posted = 0;

  int32_t Of(const char* key) const
  {
    const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnit(CString(key));
    return type != nullptr && static_cast<size_t>(type->GetIndex()) < forces.size()
               ? forces[static_cast<size_t>(type->GetIndex())]
               : 0;
  }
};

class AIUnitForcesTest : public AIArmyTest
{
protected:
  AIUnitForcesTest() : AIArmyTest("Forces ") {}
  struct SSetting
  {
    int32_t navalShare = 200;
    int32_t armourBias = 500;
    bool fuelShort = false;
    bool atWar = true;
    int32_t invasion = -1;
  };
  // The wishes of Eastgate's theatre agent, its area of operations Eastgate and Greywall, four divisions strong;
  // the commands it posts run at once, as every machine runs them.
  SWishes Wish(const SSetting& setting)
  {
    Restart();
    CCountry& egt = CountryOf("EGT");
    SetWarBetween(Find("EGT"), Find("DUN"), setting.atWar);
    CAIStrategy& strategy = egt.GetAIStrategy();
    strategy.SetForceMix(CFixedPoint(), CFixedPoint(), CFixedPoint::FromRaw(setting.navalShare),
                          CFixedPoint::FromRaw(setting.armourBias));
    if (setting.fuelShort)
      egt.GetPool(POOL_USAGE).Set(GOODS_FUEL, CFixedPoint(50));
    CAIUnit& agent = ArmyAgent();
    agent.SetTheatre(static_cast<int32_t>(strategy.GetTheatres().GetHeadData()->GetId().GetNumber()));
    SetArea(agent, {6, 8});
    Divisions(4, 7);
    if (setting.invasion >= 0)
    {
      m_Army->GetPlan().AddObjective(CObjective(9, 10, false, setting.invasion));
    }
    agent.SortUnits();
    TakeDueCommands(m_Game->GetSession());
    SWishes wishes;
    // The plan takes the wishes (as the command does where it runs); asked again, the agent posts nothing.
    for (int32_t call = 0; call < 2; ++call)
    {
      agent.RecalcForceNeeds();
      for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
        if (const auto* forces = dynamic_cast<const CSetPlanForcesCommand*>(command.get()))
        {
          wishes.forces = forces->GetForces();
          m_Army->GetPlan().SetForces(wishes.forces);
          ++wishes.posted;
        }
        else if (dynamic_cast<const CSetPlanAttributesCommand*>(command.get()) != nullptr)
          ++wishes.posted;
    }
    return wishes;
  }
};
} // namespace

// The theatre's areas need one division, and of the three provinces of its front one is mountains and one plains.
// The country has no armoured brigades: the armour share goes to the armoured engineers, which this world lacks,
// the mechanised share falls back to infantry, and so does the mountain share.
TEST_F(AIUnitForcesTest, TheBrigadesFollowTheNavalShareTheArmourBiasAndTheFuelAndTheShipsTheInvasions)
{
  const struct
  {
    const char* name;
    SSetting setting;
    int32_t infantry;
    int32_t transports;
  } cases[] = {
      {"a naval share of 0.2: 3 divisions' brigades, all line", {}, 3, 0},
      {"no naval share: 4 (4.5 to even), 1 mountain, 1 + 1 armour, 1 line", {.navalShare = 0}, 3, 0},
      {"an armour bias of 3: 3 armour and 3 mechanised, no line", {.armourBias = 3000}, 3, 0},
      {"short of fuel at war: the armour shares halved to 1, 1 line", {.armourBias = 3000, .fuelShort = true}, 2, 0},
      {"an invasion of Dunmere by 3 divisions: 3 x 4 brigades of weight 10 in transports of 40",
       {.invasion = 3},
       3,
       3},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const SWishes wishes = Wish(c.setting);
    EXPECT_EQ(wishes.Of("infantry_brigade"), c.infantry);
    EXPECT_EQ(wishes.Of("armor_brigade"), 0);
    EXPECT_EQ(wishes.Of("transport_ship"), c.transports);
    EXPECT_EQ(wishes.posted, 2) << "the forces and the powers once; the same wishes again post nothing";
  }
}
