// The war record: battles fought, the losses of the last battle's winner and loser, fleets fighting, offensive
// and defensive battles, bombing missions, ships sunk and lost, and the strategic warfare weighing on a
// country. The conditions read what combat, the daily recount and the strategic warfare keep.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

// A whole number of the scope (battles, losses) against the value; the last battles' losses must exceed it.
class CBattleCountTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;

protected:
  virtual int32_t Measure(const CEventScope& scope) const = 0;
  virtual bool IsStrict() const { return false; }
  virtual const char* LessKey() const = 0;
  virtual const char* MoreKey() const = 0;
};

// A count of the scope's country against the value's whole part.
class CWarCountTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;

protected:
  virtual int32_t Measure(const CEventScope& scope) const = 0;
  virtual const char* LessKey() const = 0;
  virtual const char* MoreKey() const = 0;
};

// A strategic warfare impact of the scope's country against the value.
class CImpactTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;

protected:
  virtual CFixedPoint Measure(const CCountry& country) const = 0;
  virtual const char* LessKey() const = 0;
  virtual const char* MoreKey() const = 0;
};

#define KESTREL_STATISTIC_TRIGGER(name, base, measure, less, more)                                           \
  class name : public base                                                                                   \
  {                                                                                                          \
  protected:                                                                                                 \
    measure const override;                                                                                  \
    const char* LessKey() const override { return less; }                                                    \
    const char* MoreKey() const override { return more; }                                                    \
  }

#define KESTREL_LAST_BATTLE_TRIGGER(name, less, more)                                                        \
  class name : public CBattleCountTrigger                                                                    \
  {                                                                                                          \
  protected:                                                                                                 \
    int32_t Measure(const CEventScope& scope) const override;                                                \
    bool IsStrict() const override { return true; }                                                          \
    const char* LessKey() const override { return less; }                                                    \
    const char* MoreKey() const override { return more; }                                                    \
  }

KESTREL_STATISTIC_TRIGGER(CLandBattlesFoughtTrigger, CBattleCountTrigger, int32_t Measure(const CEventScope& scope),
                          "LAND_BATTLES_FOUGHT_LESS", "LAND_BATTLES_FOUGHT_MORE");
KESTREL_STATISTIC_TRIGGER(CAirBattlesFoughtTrigger, CBattleCountTrigger, int32_t Measure(const CEventScope& scope),
                          "AIR_BATTLES_FOUGHT_LESS", "AIR_BATTLES_FOUGHT_MORE");
KESTREL_STATISTIC_TRIGGER(CNavalBattlesFoughtTrigger, CBattleCountTrigger, int32_t Measure(const CEventScope& scope),
                          "NAVAL_BATTLES_FOUGHT_LESS", "NAVAL_BATTLES_FOUGHT_MORE");

// The last battles' losses are the game's, the same on every scope.
KESTREL_LAST_BATTLE_TRIGGER(CLastBattleWinnerLossesTrigger, "LAST_BATTLE_WINNER_LOSSES_LESS",
                            "LAST_BATTLE_WINNER_LOSSES_MORE");
KESTREL_LAST_BATTLE_TRIGGER(CLastBattleLoserLossesTrigger, "LAST_BATTLE_LOSER_LOSSES_LESS",
                            "LAST_BATTLE_LOSER_LOSSES_MORE");
KESTREL_LAST_BATTLE_TRIGGER(CLastAirBattleWinnerLossesTrigger, "LAST_AIR_BATTLE_WINNER_LOSSES_LESS",
                            "LAST_AIR_BATTLE_WINNER_LOSSES_MORE");
KESTREL_LAST_BATTLE_TRIGGER(CLastAirBattleLoserLossesTrigger, "LAST_AIR_BATTLE_LOSER_LOSSES_LESS",
                            "LAST_AIR_BATTLE_LOSER_LOSSES_MORE");
KESTREL_LAST_BATTLE_TRIGGER(CLastNavalBattleWinnerLossesTrigger, "LAST_NAVAL_BATTLE_WINNER_LOSSES_LESS",
                            "LAST_NAVAL_BATTLE_WINNER_LOSSES_MORE");
KESTREL_LAST_BATTLE_TRIGGER(CLastNavalBattleLoserLossesTrigger, "LAST_NAVAL_BATTLE_LOSER_LOSSES_LESS",
                            "LAST_NAVAL_BATTLE_LOSER_LOSSES_MORE");

// Fleets in combat, land battles on others' and on own ground, air units on bombing missions, as the daily
// recount left them; ships the country sank and lost.
KESTREL_STATISTIC_TRIGGER(CTotalSeaBattlesTrigger, CWarCountTrigger, int32_t Measure(const CEventScope& scope),
                          "TOTAL_SEA_BATTLES_LESS", "TOTAL_SEA_BATTLES_MORE");
KESTREL_STATISTIC_TRIGGER(CTotalOffensivesTrigger, CWarCountTrigger, int32_t Measure(const CEventScope& scope),
                          "TOTAL_LAND_OFFENSIVES_LESS", "TOTAL_LAND_OFFENSIVES_MORE");
KESTREL_STATISTIC_TRIGGER(CTotalDefensivesTrigger, CWarCountTrigger, int32_t Measure(const CEventScope& scope),
                          "TOTAL_LAND_DEFENSE_BATTLES_LESS", "TOTAL_LAND_DEFENSE_BATTLES_MORE");
KESTREL_STATISTIC_TRIGGER(CTotalWeBombTrigger, CWarCountTrigger, int32_t Measure(const CEventScope& scope),
                          "TOTAL_BOMBINGS_LESS", "TOTAL_BOMBINGS_MORE");
KESTREL_STATISTIC_TRIGGER(CTotalSunkByUsTrigger, CWarCountTrigger, int32_t Measure(const CEventScope& scope),
                          "TOTAL_SUNK_BY_US_LESS", "TOTAL_SUNK_BY_US_MORE");
KESTREL_STATISTIC_TRIGGER(CTotalOfOursSunkTrigger, CWarCountTrigger, int32_t Measure(const CEventScope& scope),
                          "TOTAL_LOST_SHIPS_LESS", "TOTAL_LOST_SHIPS_MORE");

KESTREL_STATISTIC_TRIGGER(CStratConvoyImpactTrigger, CImpactTrigger, CFixedPoint Measure(const CCountry& country),
                          "TOTAL_CONVOY_IMPACT_LESS", "TOTAL_CONVOY_IMPACT_MORE");
KESTREL_STATISTIC_TRIGGER(CStratAlliesImpactTrigger, CImpactTrigger, CFixedPoint Measure(const CCountry& country),
                          "TOTAL_ALLIED_IMPACT_LESS", "TOTAL_ALLIED_IMPACT_MORE");
KESTREL_STATISTIC_TRIGGER(CStatBombImpactTrigger, CImpactTrigger, CFixedPoint Measure(const CCountry& country),
                          "TOTAL_BOMB_IMPACT_LESS", "TOTAL_BOMB_IMPACT_MORE");

#undef KESTREL_STATISTIC_TRIGGER
#undef KESTREL_LAST_BATTLE_TRIGGER
