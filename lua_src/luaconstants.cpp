/*
 * Builds the list of named numbers that scripts use in place of the game's enums. Each block
 * carries a class name, a group name and its name and value pairs. Some pairs are written out
 * here, while goods, distribution and modifier pairs are read from tables that belong to other
 * modules. Compile-time checks pin many of the enum values, since scripts and saved numbers can't
 * follow a renumbering. The list is built at the first request, and later callers share the same
 * constant vector.
 */
#include "luaconstants.h"

#include "ai/aistrategy.h"
#include "config/rule.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/expeditionaction.h"
#include "diplomacy/peaceaction.h"
#include "economy/distributionsetting.h"
#include "economy/goodspool.h"
#include "espionage/spypresence.h"
#include "modifier/modifierdefinition.h"
#include "state/player.h"

#include <cstring>

namespace kestrel_lua
{
namespace
{
// The build stops if one of these values moves. The numbers go from 4 to 6; 5 is neither checked
// here nor given to scripts.
static_assert(CPlayer::AUTOMATION_FOREIGN_POLICY == 0 && CPlayer::AUTOMATION_PRODUCTION == 1 &&
              CPlayer::AUTOMATION_TECHNOLOGY == 2 && CPlayer::AUTOMATION_POLITICS == 3 &&
              CPlayer::AUTOMATION_ESPIONAGE == 4 && CPlayer::AUTOMATION_ECONOMY == 6);
// Fixes both ends of the range, because the missions from 2 to 13 are written as plain numbers in
// the SpyMission block and have to fit between them.
static_assert(SPYMISSION_NONE == 0 && SPYMISSION_COUNTER_ESPIONAGE == 1 && SPYMISSION_MAX == 15);
static_assert(RULE_NONE == 0 && RULE_LIMITED_WAR == 1 && RULE_ALLIANCE_GUARANTEE == 2 && RULE_FREE_RESOURCE_GIFTS == 3);
static_assert(AI_UNDEFINED == 0 && AI_MILITARIST == 1 && AI_INDUSTRIALIST == 2 && AI_DIPLOMAT == 3 && AI_BALANCED == 4);
static_assert(CDiplomaticAction::PROPOSE == 0 && CDiplomaticAction::DECLINE == 1 && CDiplomaticAction::ACCEPT == 2);
// GOODS_COUNT is also the bound that GetResourceValues tests a script's goods number against, so 0
// to 10 are accepted there.
static_assert(GOODS_SUPPLIES == 0 && GOODS_FUEL == 1 && GOODS_MONEY == 2 && GOODS_CRUDE_OIL == 3 && GOODS_METAL == 4 &&
              GOODS_ENERGY == 5 && GOODS_RARE_MATERIALS == 6 && GOODS_INCOMES == 10 && GOODS_COUNT == 11);
// Checks the first kind, the last one and the count; the script names and values come from the
// distribution table read in MakeBlocks.
static_assert(CDistributionSetting::INFRASTRUCTURE == 0 && CDistributionSetting::PRODUCTION == 6 &&
              CDistributionSetting::KIND_COUNT == 7);
static_assert(CSpyPresence::MAX_SPY_PRIORITY == 3 && CSpyPresence::MAX_SPY_LEVEL == 10);
static_assert(CPeaceAction::PEACEMODE_OFFER == 0 && CPeaceAction::PEACEMODE_DEMAND == 1);
static_assert(CPeaceAction::GOAL_ANNEX == 0 && CPeaceAction::GOAL_PUPPET == 1 && CPeaceAction::GOAL_HUMILIATE == 2 &&
              CPeaceAction::GOAL_DISARM == 3 && CPeaceAction::GOAL_ACCESS == 4);

// Collects the blocks in the order they're to be declared. Goods, distribution and modifiers are
// gathered first in local blocks and then moved to their places in that order.
std::vector<SLuaConstantBlock> MakeBlocks()
{
  std::vector<SLuaConstantBlock> blocks;
  // Two script names differ from the enum: _DIPLOMACY_ stands for AUTOMATION_FOREIGN_POLICY and
  // _INTELLIGENCE_ for AUTOMATION_ESPIONAGE.
  blocks.push_back({"CAI",
                    "AUTOMATIONTYPE",
                    {{"_DIPLOMACY_", CPlayer::AUTOMATION_FOREIGN_POLICY},
                     {"_PRODUCTION_", CPlayer::AUTOMATION_PRODUCTION},
                     {"_TECHNOLOGY_", CPlayer::AUTOMATION_TECHNOLOGY},
                     {"_POLITICS_", CPlayer::AUTOMATION_POLITICS},
                     {"_INTELLIGENCE_", CPlayer::AUTOMATION_ESPIONAGE},
                     {"_ECONOMY_", CPlayer::AUTOMATION_ECONOMY}}});

  SLuaConstantBlock goods{"CGoodsPool", "GoodsCategory", {}};
  // Shared by the three tables below. Each getter sets it anew, so every loop has to run before
  // the next getter is called.
  size_t count = 0;
  const SGoodsLuaConstant* goodsConstants = GetGoodsLuaConstants(&count);
  for (size_t i = 0; i < count; ++i)
    goods.values.emplace_back(goodsConstants[i].name, goodsConstants[i].goods);

  // One source table feeds these three blocks, and an entry's group text decides which block it
  // joins. The array order is also the order in which they're added to the result.
  SLuaConstantBlock distribution[3] = {{"CDistributionSetting", "ProductionCategory", {}},
                                       {"CDistributionSetting", "AIFocus_Investment", {}},
                                       {"CDistributionSetting", "AIFocus_Production", {}}};
  const SDistributionLuaConstant* distributionConstants = GetDistributionLuaConstants(&count);
  // strcmp compares the text, since equal names may lie at different addresses. An entry of group
  // AIFocus_Production fails on the first two blocks and is appended to the third. An entry whose
  // group matches none is left out.
  for (size_t i = 0; i < count; ++i)
    for (SLuaConstantBlock& block : distribution)
      if (std::strcmp(block.block, distributionConstants[i].group) == 0)
        block.values.emplace_back(distributionConstants[i].name, distributionConstants[i].value);

  SLuaConstantBlock modifiers{"CModifier", "ModifierType", {}};
  const SModifierLuaConstant* modifierConstants = GetModifierLuaConstants(&count);
  // A modifier's script value is its slot, taken from the table unchanged.
  for (size_t i = 0; i < count; ++i)
    modifiers.values.emplace_back(modifierConstants[i].name, modifierConstants[i].slot);

  // In the order the classes are declared.
  blocks.push_back({"CModifier", modifiers.block, std::move(modifiers.values)});
  blocks.push_back({"CRule",
                    "RuleType",
                    {{"_RULE_NONE_", RULE_NONE},
                     {"_RULE_LIMITED_WAR_", RULE_LIMITED_WAR},
                     {"_RULE_ALLIANCE_GUARANTEE_", RULE_ALLIANCE_GUARANTEE},
                     {"_RULE_FREE_RESOURCE_GIFTS_", RULE_FREE_RESOURCE_GIFTS}}});
  blocks.push_back({"CAIStrategy",
                    "AIPersonality",
                    {{"_AI_UNDEFINED_", AI_UNDEFINED},
                     {"_AI_MILITARIST_", AI_MILITARIST},
                     {"_AI_INDUSTRIALIST_", AI_INDUSTRIALIST},
                     {"_AI_DIPLOMAT_", AI_DIPLOMAT},
                     {"_AI_BALANCED_", AI_BALANCED}}});
  // The block is moved, not copied, so goods must not be read after this.
  blocks.push_back(std::move(goods));
  blocks.push_back({"CDiplomaticAction",
                    "EType",
                    {{"PROPOSE", CDiplomaticAction::PROPOSE},
                     {"DECLINE", CDiplomaticAction::DECLINE},
                     {"ACCEPT", CDiplomaticAction::ACCEPT}}});
  for (SLuaConstantBlock& block : distribution)
    blocks.push_back(std::move(block));
  // The game names only the first missions and the bound so far; the others keep their script values.
  blocks.push_back({"SpyMission",
                    "constants",
                    {{"SPYMISSION_NONE", SPYMISSION_NONE},
                     {"SPYMISSION_COUNTER_ESPIONAGE", SPYMISSION_COUNTER_ESPIONAGE},
                     {"SPYMISSION_MILITARY", 2},
                     {"SPYMISSION_TECH", 3},
                     {"SPYMISSION_POLITICAL", 4},
                     {"SPYMISSION_BOOST_RULING_PARTY", 5},
                     {"SPYMISSION_BOOST_OUR_PARTY", 6},
                     {"SPYMISSION_LOWER_NATIONAL_UNITY", 7},
                     {"SPYMISSION_SUPPORT_RESISTANCE", 8},
                     {"SPYMISSION_DISRUPT_RESEARCH", 9},
                     {"SPYMISSION_DISRUPT_PRODUCTION", 10},
                     {"SPYMISSION_LOWER_NEUTRALITY", 11},
                     {"SPYMISSION_INCREASE_THREAT", 12},
                     {"SPYMISSION_RAISE_NATIONAL_UNITY", 13},
                     {"SPYMISSION_MAX", SPYMISSION_MAX}}});
  blocks.push_back({"CSpyPresence",
                    "constants",
                    {{"MAX_SPY_PRIORITY", CSpyPresence::MAX_SPY_PRIORITY},
                     {"MAX_SPY_LEVEL", CSpyPresence::MAX_SPY_LEVEL}}});
  // This class has two blocks, each numbered from 0, so a number means something only together
  // with its group: 0 is _PEACEMODE_OFFER_ here and _GOAL_ANNEX_ in the next.
  blocks.push_back({"CPeaceAction",
                    "PEACEMODE",
                    {{"_PEACEMODE_OFFER_", CPeaceAction::PEACEMODE_OFFER},
                     {"_PEACEMODE_DEMAND_", CPeaceAction::PEACEMODE_DEMAND}}});
  blocks.push_back({"CPeaceAction",
                    "PEACEDEMANDGOALS",
                    {{"_GOAL_ANNEX_", CPeaceAction::GOAL_ANNEX},
                     {"_GOAL_PUPPET_", CPeaceAction::GOAL_PUPPET},
                     {"_GOAL_HUMILIATE_", CPeaceAction::GOAL_HUMILIATE},
                     {"_GOAL_DISARM_", CPeaceAction::GOAL_DISARM},
                     {"_GOAL_ACCESS_", CPeaceAction::GOAL_ACCESS}}});
  // No check above pins these two, so scripts receive whatever values the class gives them.
  blocks.push_back({"CSendExpeditionaryForceAction", "ClaimType", {{"TAKE", CSendExpeditionaryForceAction::TAKE}, {"SEND", CSendExpeditionaryForceAction::SEND}}});
  // Written as plain numbers. NuclearAILaunch casts a script's number straight to the enum
  // NuclearTargetType, so a change there has to be matched here.
  blocks.push_back({"CNuclearForces",
                    "NuclearTargetType",
                    {{"NUCLEAR_STRIKE_MILITARY", 0},
                     {"NUCLEAR_STRIKE_ECONOMY", 1},
                     {"NUCLEAR_STRIKE_PREEMPTIVE", 2},
                     {"NUCLEAR_STRIKE_ALL", 3}}});
  return blocks;
}
} // namespace

const std::vector<SLuaConstantBlock>& GetLuaConstantBlocks()
{
  // A local static is built once, on the first call, and C++ makes that safe when threads arrive
  // together. The returned reference stays valid until the program shuts down.
  static const std::vector<SLuaConstantBlock> blocks = MakeBlocks();
  return blocks;
}
} // namespace kestrel_lua
