/*
 * Keeps a record of technology numbers in three forms: named members reached through one table of
 * member pointers, a vector by combat event index, and two arrays by order type. Reading, adding,
 * resetting and lookup by keyword all walk the same table, so they agree on which named members
 * exist. The two flags are outside the table and are handled by hand in each place. A sum is built
 * by resetting a record and then adding others to it, each scaled by a factor.
 */
#include "technology/techstatistics.h"

#include "combat/combatevent.h"
#include "core/log.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"

#include <algorithm>

CTechStatistics::CTechStatistics()
    : m_CombatEvents(static_cast<size_t>(CCombatEventTable::Get().Size()), CFixedPoint())
{
}

// A new fixed-point member needs a row here; without one it is neither read, summed, reset nor
// found by keyword. The table is built once, on the first call, and shared by every record.
const std::vector<CTechStatistics::SMember>& CTechStatistics::GetFixedMembers()
{
  static const std::vector<SMember> members = {
      {KEYWORD_GROUND_DEFENCE_EFFIENCY, &CTechStatistics::m_GroundDefenceEfficiency},
      {KEYWORD_SUPPLY_TRANSFER_COST, &CTechStatistics::m_SupplyTransferCost},
      {KEYWORD_SUPPLY_THROUGHPUT, &CTechStatistics::m_SupplyThroughput},
      {KEYWORD_DIG_IN_CAP, &CTechStatistics::m_DigInCap},
      {KEYWORD_ATTACK_DELAY, &CTechStatistics::m_AttackDelay},
      {KEYWORD_DIVISION_SIZE, &CTechStatistics::m_DivisionSize},
      {KEYWORD_REFINERY_EFFICIENCY, &CTechStatistics::m_RefineryEfficiency},
      {KEYWORD_RADAR_EFFICIENCY, &CTechStatistics::m_RadarEfficiency},
      {KEYWORD_RADIO_STRENGTH, &CTechStatistics::m_RadioStrength},
      {KEYWORD_ENCRYPTION, &CTechStatistics::m_Encryption},
      {KEYWORD_DECRYPTION, &CTechStatistics::m_Decryption},
      {KEYWORD_CONVOY_BUILD_COST, &CTechStatistics::m_ConvoyBuildCost},
      {KEYWORD_CONVOY_BUILD_TIME, &CTechStatistics::m_ConvoyBuildTime},
      {KEYWORD_ESCORT_BUILD_COST, &CTechStatistics::m_EscortBuildCost},
      {KEYWORD_ESCORT_BUILD_TIME, &CTechStatistics::m_EscortBuildTime},
      {KEYWORD_ATTACK_MOVEMENT_SPEED, &CTechStatistics::m_AttackMovementSpeed},
      {KEYWORD_REINFORCE_CHANCE, &CTechStatistics::m_ReinforceChance},
      {KEYWORD_COMBINED_ARMS_BONUS, &CTechStatistics::m_CombinedArmsBonus},
      {KEYWORD_UNIT_COOPERATION, &CTechStatistics::m_UnitCooperation},
      {KEYWORD_TARGETING_CHANCE, &CTechStatistics::m_TargetingChance},
      {KEYWORD_TARGETING_CHOICE, &CTechStatistics::m_TargetingChoice},
      {KEYWORD_ESCORT_EFFICIENCY, &CTechStatistics::m_EscortEfficiency},
      {KEYWORD_NAVAL_BASE_EFFICIENCY, &CTechStatistics::m_NavalBaseEfficiency},
      {KEYWORD_CASUALTY_TRICKLEBACK, &CTechStatistics::m_CasualtyTrickleback},
      {KEYWORD_MAXIMUM_ATTRITION, &CTechStatistics::m_MaximumAttrition},
      {KEYWORD_MANPOWER_GAIN, &CTechStatistics::m_ManpowerGain},
      {KEYWORD_ENERGY_TO_OIL_CONVERSION, &CTechStatistics::m_EnergyToOilConversion},
      {KEYWORD_PROVINCIAL_AA_EFFICIENCY, &CTechStatistics::m_ProvincialAaEfficiency},
      {KEYWORD_COMBAT_EFFICIENCY, &CTechStatistics::m_CombatEfficiency},
      {KEYWORD_RESEARCH_EFFICIENCY, &CTechStatistics::m_ResearchEfficiency},
      {KEYWORD_METAL_PRODUCTION, &CTechStatistics::m_MetalProduction},
      {KEYWORD_RARES_PRODUCTION, &CTechStatistics::m_RaresProduction},
      {KEYWORD_ENERGY_PRODUCTION, &CTechStatistics::m_EnergyProduction},
      {KEYWORD_NUCLEAR_PRODUCTION, &CTechStatistics::m_NuclearProduction},
      {KEYWORD_RADAR_IMPACT, &CTechStatistics::m_RadarImpact},
      {KEYWORD_REPAIR_RATE, &CTechStatistics::m_RepairRate},
      {KEYWORD_BOMBER_TARGETING, &CTechStatistics::m_BomberTargeting},
      {KEYWORD_FIGHTER_TARGETING, &CTechStatistics::m_FighterTargeting},
      {KEYWORD_FRONTLINE_FOCUS, &CTechStatistics::m_FrontlineFocus},
      {KEYWORD_RESERVE_FOCUS, &CTechStatistics::m_ReserveFocus},
      {KEYWORD_NAVAL_AIR_TARGET_CHANCE, &CTechStatistics::m_NavalAirTargetChance},
      {KEYWORD_RECON_SATELLITE_LEVEL, &CTechStatistics::m_ReconSatelliteLevel},
      {KEYWORD_PRESTIGE_GAIN, &CTechStatistics::m_PrestigeGain},
  };
  return members;
}

CFixedPoint CTechStatistics::GetValue(int32_t keyword) const
{
  // A linear walk over the table. The keywords of the two flags have no row, so asking for them
  // gives 0.
  for (const SMember& entry : GetFixedMembers())
    if (entry.keyword == keyword)
      return this->*entry.member;
  return CFixedPoint();
}

CFixedPoint CTechStatistics::GetCombatEventValue(int32_t index) const
{
  return index >= 0 && index < GetCombatEventCount() ? m_CombatEvents[static_cast<size_t>(index)] : CFixedPoint();
}

CFixedPoint CTechStatistics::GetOrderEfficiency(int32_t orderType) const
{
  return orderType >= 0 && orderType < ORDER_TYPE_COUNT ? m_OrderEfficiency[static_cast<size_t>(orderType)]
                                                        : CFixedPoint();
}

CFixedPoint CTechStatistics::GetOrderReduction(int32_t orderType) const
{
  return orderType >= 0 && orderType < ORDER_TYPE_COUNT ? m_OrderReduction[static_cast<size_t>(orderType)]
                                                        : CFixedPoint();
}

void CTechStatistics::AddScaled(const CTechStatistics& other, CFixedPoint factor)
{
  // Prestige gain has a row in the table but is left out of the sum, because it is replaced
  // further down. With factor 3, a member at 0.5 gaining from 0.1 becomes 0.8.
  for (const SMember& entry : GetFixedMembers())
    if (entry.keyword != KEYWORD_PRESTIGE_GAIN)
      this->*entry.member += other.*entry.member * factor;
  // Two records can differ in size if the event table changed between their making; the shorter
  // one sets the limit, so neither vector is read or written past its end.
  const size_t events = std::min(m_CombatEvents.size(), other.m_CombatEvents.size());
  for (size_t i = 0; i < events; ++i)
    m_CombatEvents[i] += other.m_CombatEvents[i] * factor;
  // Both arrays have ORDER_TYPE_COUNT entries in every record, so one index serves both without a
  // size check.
  for (size_t i = 0; i < m_OrderEfficiency.size(); ++i)
  {
    m_OrderEfficiency[i] += other.m_OrderEfficiency[i] * factor;
    m_OrderReduction[i] += other.m_OrderReduction[i] * factor;
  }
  // Happens whatever the factor, even 0, so after several additions the record holds the prestige
  // gain of the last one added.
  m_PrestigeGain = other.m_PrestigeGain;
  // Flags are only ever switched on here. Adding with a negative factor takes numbers away again
  // but leaves a flag set; clearing it takes a reset.
  if (factor > CFixedPoint())
  {
    if (other.m_AllowEscorts != 0)
      m_AllowEscorts = 1;
    if (other.m_ListeningStation != 0)
      m_ListeningStation = 1;
  }
}

void CTechStatistics::ResetValues()
{
  // This walk includes prestige gain, unlike the one that adds.
  for (const SMember& entry : GetFixedMembers())
    this->*entry.member = CFixedPoint();
  // The values are cleared in place and the vector keeps its size, so event indices stay valid
  // after a reset.
  std::fill(m_CombatEvents.begin(), m_CombatEvents.end(), CFixedPoint());
  m_OrderEfficiency.fill(CFixedPoint());
  m_OrderReduction.fill(CFixedPoint());
  m_AllowEscorts = 0;
  m_ListeningStation = 0;
}

// The key is tried as a flag, a named member, a combat event and last an order type; the first
// match wins, so an event named like a member's keyword would never be reached.
void CTechStatistics::ReadMember(ScriptReader& reader, int32_t key)
{
  // Found out before anything is read, since each branch below must choose between taking a single
  // value and leaving a block to the base class.
  const bool block = reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK);
  if (key == KEYWORD_ALLOW_ESCORTS || key == KEYWORD_LISTENING_STATION)
  {
    if (block)
      return CPersistent::ReadMember(reader, key);
    // Any value other than yes stores 0, so a later line can also turn off a flag that an earlier
    // one set.
    const int32_t yes = reader.GetValueToken().IsType(KEYWORD_YES) ? 1 : 0;
    (key == KEYWORD_ALLOW_ESCORTS ? m_AllowEscorts : m_ListeningStation) = yes;
    return;
  }
  for (const SMember& entry : GetFixedMembers())
    if (entry.keyword == key)
    {
      if (block)
        return CPersistent::ReadMember(reader, key);
      reader.ReadFixedPoint(this->*entry.member);
      return;
    }
  const CCombatEvent* event = CCombatEventTable::Get().GetByName(reader.GetKeyToken().GetString());
  // The lookup result is used without a null test, so an unknown name must come back as an event
  // that is not valid. An event with an index beyond this record's vector is treated as no event,
  // and the key goes on to the order types.
  if (event->IsValid() && event->GetIndex() < GetCombatEventCount())
  {
    if (block)
      return CPersistent::ReadMember(reader, key);
    reader.ReadFixedPoint(m_CombatEvents[static_cast<size_t>(event->GetIndex())]);
    return;
  }
  const int32_t orderType = GetOrderTypeIndex(key);
  // ORDER_TYPE_COUNT is one past the last order type and stands for a key that names none.
  if (orderType == ORDER_TYPE_COUNT)
  {
    KLOG(LOG_ERROR) << "Unkown token '" << reader.GetKeyToken().GetString() << "' in " << reader.GetFileName() << ":"
                    << reader.GetLine() << std::endl;
    // The value is passed over so that reading goes on at the next key instead of taking the value
    // for one.
    reader.SkipValue();
    return;
  }
  // The reverse of the branches above: an order type needs a block, and a plain value goes to the
  // base class.
  if (!block)
    return CPersistent::ReadMember(reader, key);
  ReadOrderType(reader, orderType);
}

void CTechStatistics::ReadOrderType(ScriptReader& reader, int32_t orderType)
{
  const size_t slot = static_cast<size_t>(orderType);
  // Each name fills its own array at the same slot, so a block with efficiency alone leaves the
  // reduction as it was. Unlike an unknown key outside, an unknown name in here is skipped without
  // a log entry.
  ReadBlockMembers(reader, [this, slot](ScriptReader& in, const ScriptToken& name)
  {
    if (name.IsType(KEYWORD_EFFICIENCY))
      in.ReadFixedPoint(m_OrderEfficiency[slot]);
    else if (name.IsType(KEYWORD_REDUCTION_MODIFIER))
      in.ReadFixedPoint(m_OrderReduction[slot]);
    else
      in.SkipValue();
  });
}
