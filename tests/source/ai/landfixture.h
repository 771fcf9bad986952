// Test fixture: the sample world's Eastgate at war with Dunmere, and an agent of Eastgate's commanding an army
// whose divisions the test places; the move commands the agent's phases post are read back from the session.
#pragma once

#include "ai/ai.h"
#include "ai/aiunit.h"
#include "commands/deploymentcommands.h"
#include "commands/structurecommands.h"
#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "country/country.h"
#include "kestrellib/net/sessiontesting.h"
#include "province/province.h"
#include "source/ai/agentfixture.h"
#include "state/currentgamestate.h"
#include "support/infantrydivisions.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace landtest
{
inline CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }
inline CCountry& CountryOf(const char* letters) { return *Find(letters).GetCountry(); }
inline CProvince* Province(int32_t id) { return CCurrentGameState::GetInstance()->GetProvince(id); }

inline void SetCondition(CUnit& unit, int32_t strength, int32_t organisation)
{
  for (const auto& subUnit : unit.GetSubUnits())
  {
    subUnit->SetManpowerStrength(subUnit->GetMaxManpowerStrength() * CFixedPoint::FromRaw(strength));
    subUnit->SetEquipmentStrength(subUnit->GetMaxEquipmentStrength() * CFixedPoint::FromRaw(strength));
    subUnit->SetOrganisation(subUnit->GetMaxOrganisation() * CFixedPoint::FromRaw(organisation));
  }
}

struct SWeight
{
  int32_t province;
  float weight;
};

// The sample world's Eastgate (6, 7, 8) beside Dunmere (9), which borders Eastgate (6) and Greywall (8); Frosthold
// (7) lies behind them. The agent commands an army of Eastgate's at Frosthold, with the divisions the test gives it.
class AIArmyTest : public AgentTest
{
protected:
  explicit AIArmyTest(const char* divisionPrefix) : m_DivisionPrefix(divisionPrefix) {}
  void TearDown() override
  {
    Unlink();
    AgentTest::TearDown();
  }
  void Restart()
  {
    Unlink();
    AgentTest::Restart();
  }
  // The units no longer name the test's agents, which go before them.
  void Unlink()
  {
    for (CUnit* unit : CountryOf("EGT").GetUnits())
      for (const std::unique_ptr<CAIUnit>& agent : m_Agents)
        if (unit->GetAIUnit() == agent.get())
          unit->SetAIUnit(nullptr);
  }
  CAIUnit& ArmyAgent(int32_t stance = 3)
  {
    AIOf(Find("EGT")).SetFullControl(true);
    m_Army = new CArmy(Find("EGT"), CUnit::KIND_ARMY);
    m_Army->RegisterId(NewUnitId());
    m_Army->SetLocation(Province(7));
    CountryOf("EGT").AddUnit(m_Army);
    m_Army->GetPlan().SetStance(stance);
    CAIUnit& agent = NewAgent(Find("EGT"));
    agent.SetUnit(m_Army);
    m_Army->SetAIUnit(&agent);
    return agent;
  }
  // Two-brigade divisions under the army, standing in the province.
  std::vector<CUnit*> Divisions(int32_t count, int32_t province)
  {
    std::vector<CUnit*> made = MakeInfantryDivisions("EGT", std::vector<int32_t>(count, 2), m_DivisionPrefix);
    for (CUnit* division : made)
    {
      division->SetParent(m_Army);
      division->SetLocation(Province(province));
    }
    return made;
  }
  CUnit* Division(int32_t province) { return Divisions(1, province).front(); }
  static void SetArea(CAIUnit& agent, const std::vector<int32_t>& area)
  {
    CList<CProvince*> provinces;
    for (const int32_t id : area)
      provinces.Append(Province(id));
    agent.SetOpsArea(provinces);
  }

  // What a pass of the agent's posted: "order@province" per order, its type named from the table, "create" per unit
  // made (made at once, as every machine would), then "transfer" per sub-unit that the next pass moves into a made
  // unit. The order commands go to kept when given, to run later.
  std::vector<std::string> PostedMoves(CAIUnit& agent, const std::map<int32_t, std::string>& names,
                                       std::vector<std::unique_ptr<CCommand>>* kept = nullptr)
  {
    std::vector<std::string> posted;
    bool created = false;
    for (std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get()))
      {
        const auto name = names.find(order->GetWhich());
        posted.push_back((name != names.end() ? name->second : std::to_string(order->GetWhich())) + "@" +
                         std::to_string(order->GetProvince()));
        if (kept != nullptr)
          kept->push_back(std::move(command));
      }
      else if (dynamic_cast<const CCreateUnitCommand*>(command.get()) != nullptr)
      {
        posted.push_back("create");
        command->Execute();
        created = true;
      }
    if (created)
    {
      agent.MoveDetachedWings();
      for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
        if (dynamic_cast<const CTransferSubUnitCommand*>(command.get()) != nullptr)
          posted.push_back("transfer");
    }
    return posted;
  }

  CArmy* m_Army = nullptr;

private:
  const char* m_DivisionPrefix;
};

// The army's agent at war: Eastgate fights Dunmere, and Eastgate's own land units stand far behind, under no agent.
class AIUnitLandTest : public AIArmyTest
{
protected:
  AIUnitLandTest() : AIArmyTest("Land ") {}
  void SetUp() override
  {
    AIArmyTest::SetUp();
    Prepare();
  }
  void Prepare()
  {
    StartWar(Find("EGT"), Find("DUN"));
    for (CUnit* unit : CountryOf("EGT").GetUnits())
      if (unit->IsArmy())
        unit->SetLocation(Province(3));
  }
  // The front records of the test, heaviest first, in place of those the agent weighed.
  static void SetWeights(CAIUnit& agent, const std::vector<SWeight>& weights)
  {
    std::vector<std::unique_ptr<CFrontRecord>> records;
    for (const SWeight& weight : weights)
    {
      records.push_back(std::make_unique<CFrontRecord>());
      records.back()->province = Province(weight.province);
      records.back()->weight = weight.weight;
    }
    agent.SetFrontWeights(std::move(records));
  }
  // The units sorted, then the phase, whose move commands are read back as "division number>province".
  std::map<uint32_t, int32_t> Move(CAIUnit& agent)
  {
    agent.SortUnits();
    TakeDueCommands(m_Game->GetSession());
    m_Moved = agent.ProcessLandMovement();
    std::map<uint32_t, int32_t> moves;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (const auto* move = dynamic_cast<const CMoveCommand*>(command.get()))
        moves[move->GetUnitRef().GetId().GetNumber()] = move->GetProvince();
    return moves;
  }
  static std::map<int32_t, int32_t> CountByProvince(const std::map<uint32_t, int32_t>& moves)
  {
    std::map<int32_t, int32_t> counts;
    for (const auto& [division, province] : moves)
      ++counts[province];
    return counts;
  }

  bool m_Moved = false;
};
} // namespace landtest
