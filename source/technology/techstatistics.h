// CTechStatistics: the fixed record of numbers a technology gives: its base values, those of one of its levels,
// and a country's sums of what it has researched. One value per combat event of the combat event table (sized
// when the record is made, so records are made after the table is loaded) and two per order type.
#pragma once

#include "core/fixedpoint.h"
#include "orders/ordertype.h"
#include "script/persistent.h"

#include <array>
#include <cstdint>
#include <vector>

class CTechStatistics : public CPersistent
{
public:
  CTechStatistics();

  // The value of a fixed-point member by its key's keyword; 0 for any other keyword.
  CFixedPoint GetValue(int32_t keyword) const;
  bool IsAllowEscorts() const { return m_AllowEscorts != 0; }
  bool HasListeningStation() const { return m_ListeningStation != 0; }
  int32_t GetCombatEventCount() const { return static_cast<int32_t>(m_CombatEvents.size()); }
  // 0 outside the events the record was made with.
  CFixedPoint GetCombatEventValue(int32_t index) const;
  // 0 outside 0 .. ORDER_TYPE_COUNT - 1.
  CFixedPoint GetOrderEfficiency(int32_t orderType) const;
  CFixedPoint GetOrderReduction(int32_t orderType) const;
  CFixedPoint GetPrestigeGain() const { return m_PrestigeGain; }
  // Read by every province's daily repair: not worth the walk over the member table.
  CFixedPoint GetRepairRate() const { return m_RepairRate; }

  // A member key (a flag is set by "yes" alone), else a combat event's name, else an order type's block of
  // "efficiency" and "reduction_modifier"; any other key is logged as an unknown token. A block where a
  // number belongs is passed over whole.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // The table of fixed-point members, for walks over every member (sums, texts).
  struct SMember
  {
    int32_t keyword;
    CFixedPoint CTechStatistics::* member;
  };
  static const std::vector<SMember>& GetFixedMembers();

protected:
  // Every number, combat event and order value += the other's × factor (truncated), as many combat events as
  // both hold; the prestige gain becomes the other's; with a factor above 0 a flag the other has is set.
  void AddScaled(const CTechStatistics& other, CFixedPoint factor);
  // Every number 0, both flags false.
  void ResetValues();
  void SetNuclearProductionValue(CFixedPoint value) { m_NuclearProduction = value; }

private:
  void ReadOrderType(ScriptReader& reader, int32_t orderType);

  CFixedPoint m_GroundDefenceEfficiency;
  CFixedPoint m_SupplyTransferCost;
  CFixedPoint m_SupplyThroughput;
  CFixedPoint m_DigInCap;
  CFixedPoint m_AttackDelay;
  CFixedPoint m_DivisionSize;
  CFixedPoint m_RefineryEfficiency;
  std::vector<CFixedPoint> m_CombatEvents;
  CFixedPoint m_RadarEfficiency;
  CFixedPoint m_RadioStrength;
  CFixedPoint m_Encryption;
  CFixedPoint m_Decryption;
  CFixedPoint m_ConvoyBuildCost;
  CFixedPoint m_ConvoyBuildTime;
  CFixedPoint m_EscortBuildCost;
  CFixedPoint m_EscortBuildTime;
  CFixedPoint m_AttackMovementSpeed;
  CFixedPoint m_ReinforceChance;
  CFixedPoint m_CombinedArmsBonus;
  CFixedPoint m_UnitCooperation;
  CFixedPoint m_TargetingChance;
  CFixedPoint m_TargetingChoice;
  CFixedPoint m_EscortEfficiency;
  CFixedPoint m_NavalBaseEfficiency;
  int32_t m_AllowEscorts = 0;
  CFixedPoint m_CasualtyTrickleback;
  CFixedPoint m_MaximumAttrition;
  CFixedPoint m_ManpowerGain;
  CFixedPoint m_EnergyToOilConversion;
  CFixedPoint m_ProvincialAaEfficiency;
  CFixedPoint m_CombatEfficiency;
  CFixedPoint m_ResearchEfficiency;
  CFixedPoint m_MetalProduction;
  CFixedPoint m_RaresProduction;
  CFixedPoint m_EnergyProduction;
  CFixedPoint m_NuclearProduction;
  CFixedPoint m_RadarImpact;
  CFixedPoint m_RepairRate;
  CFixedPoint m_BomberTargeting;
  CFixedPoint m_FighterTargeting;
  CFixedPoint m_FrontlineFocus;
  CFixedPoint m_ReserveFocus;
  CFixedPoint m_NavalAirTargetChance;
  int32_t m_ListeningStation = 0;
  std::array<CFixedPoint, ORDER_TYPE_COUNT> m_OrderEfficiency{};
  std::array<CFixedPoint, ORDER_TYPE_COUNT> m_OrderReduction{};
  CFixedPoint m_ReconSatelliteLevel;
  CFixedPoint m_PrestigeGain;
};
