// The effects of spy card actions: bribed diplomats and country surveillance, sabotage and assassination,
// stolen plans, thinned units, drained stocks and guerrilla support, the hunt for foreign spies and a random
// party's support. They run on the scope a resolved card action fills (the spying country as FROM, the country
// spied on as THIS, the card's province, the card id plus one and the card's mission value) and report in the
// acting card's result text, which the espionage code shows once the action has run.
#pragma once

#include "effect/effect.h"

class CBuilding;
class CSpyAction;
class CSpyPresence;

// The acting card of a spy action's run: its definition (the scope's value less one), the spying country's
// presence in the country spied on (or at home) and the card's first entry there. Without a definition or an
// entry the run changes the game all the same but has no result text to write.
class CSpyRun
{
public:
  CSpyRun(const CEventScope& scope, bool atHome);

  const CSpyCardData* GetCard() const { return m_Card; }
  CSpyPresence* GetPresence() const { return m_Presence; }
  // -1 without an entry of the card.
  int32_t GetPosition() const { return m_Position; }
  bool HasResultSlot() const { return m_Card != nullptr && m_Presence != nullptr && m_Position >= 0; }
  // The action name of the entry; empty without one.
  CString GetActionName() const;
  // The spy action of the entry's name and the card id; null without one.
  const CSpyAction* GetAction() const;
  // Replaced or added to, only where the slot exists.
  void StoreResult(const CString& text) const;
  void AppendResult(const CString& text) const;

private:
  const CSpyCardData* m_Card = nullptr;
  CSpyPresence* m_Presence = nullptr;
  int32_t m_Position = -1;
};

// "bribe_diplomat" and "surveillance_country": a block of "who", "value" and "duration".
class CTimedSpyModifierEffect : public CSpyEffect
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // THIS, FROM or the tag read.
  CCountryTag GetModifierTarget(const CEventScope& scope) const;
  int32_t GetDuration() const { return m_Duration; }
  CFixedPoint GetValue() const { return m_Value; }

protected:
  CCountryTag m_ModifierTarget;
  CFixedPoint m_Value;
  int32_t m_Duration = 0;
};

// "bribe_diplomat": the country spied on leans towards the target for a time.
class CBiasChangeEffect : public CTimedSpyModifierEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "surveillance_country": the spying country watches the target for a time.
class CSurvCountryEffect : public CTimedSpyModifierEffect
{
public:
  // The developer console builds the effect with these.
  virtual void SetTarget(const CCountryTag& tag) { m_ModifierTarget = tag; }
  virtual void SetDuration(int32_t days) { m_Duration = days; }
  virtual void SetValue(CFixedPoint value) { m_Value = value; }
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "sabotage_building": levels of the building type destroyed in the card's province.
class CSpySabotageBuildingEffect : public CSpyEffect
{
public:
  // The factory's second call with the keyword: the value names the building type.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void ReadValue(const ScriptToken& value) override;
  const CBuilding* GetBuilding() const { return m_Building; }
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  const CBuilding* m_Building = nullptr;
  CString m_BuildingKey;
};

// "assassinate_hog" and "assassinate_hos": the minister of the position dies, with every minister of the same
// person in other countries.
class CSpyAssassinateEffect : public CSpyEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  explicit CSpyAssassinateEffect(const char* positionKey) : m_PositionKey(positionKey) {}

private:
  const char* m_PositionKey;
};

class CSpyAssassinateHOGEffect : public CSpyAssassinateEffect
{
public:
  CSpyAssassinateHOGEffect() : CSpyAssassinateEffect("head_of_government") {}
};

class CSpyAssassinateHOSEffect : public CSpyAssassinateEffect
{
public:
  CSpyAssassinateHOSEffect() : CSpyAssassinateEffect("head_of_state") {}
};

// The kinds whose tooltip is the common one: the key text + "_effect" with COUNTRY.
class CPlainSpyEffect : public CSpyEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
};

// "steal_blueprint": no change of its own.
class CSpyStealBlueprintEffect : public CPlainSpyEffect
{
};

// "reveal_fog": the spying country sees the card's province at the level (0 to 10) for the action's days.
class CSpyRevealFogEffect : public CSpyEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "show_nuclear": a share of the special buildings of the country spied on laid open to every country for the
// action's days; the walk over them draws from the game's generator.
class CSpyShowNuclearEffect : public CPlainSpyEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "sat_reveal_fog" and "sat_global_view": the satellite's owner sees the region named by the scope, or the
// world, at the highest level for the satellite action's days.
class CSatelliteRevealFogEffect : public CPlainSpyEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

class CSatelliteGlobalViewEffect : public CPlainSpyEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "make_desert" and "sabotage_equipment": the strength of every hostile sub-unit in the card's province is
// multiplied by the amount.
class CSpyUnitStrengthEffect : public CPlainSpyEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  explicit CSpyUnitStrengthEffect(bool manpower) : m_Manpower(manpower) {}

private:
  bool m_Manpower;
};

class CSpyMakeDesertEffect : public CSpyUnitStrengthEffect
{
public:
  CSpyMakeDesertEffect() : CSpyUnitStrengthEffect(true) {}
};

class CSpySabotageEquipmentEffect : public CSpyUnitStrengthEffect
{
public:
  CSpySabotageEquipmentEffect() : CSpyUnitStrengthEffect(false) {}
};

// "reduce_supply" and "reduce_fuel": the percentage of the stock of the country spied on destroyed.
class CSpyReduceStockEffect : public CPlainSpyEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  CSpyReduceStockEffect(int32_t goods, const char* argument) : m_Goods(goods), m_Argument(argument) {}

private:
  int32_t m_Goods;
  const char* m_Argument;
};

class CReduceSupplyEffect : public CSpyReduceStockEffect
{
public:
  CReduceSupplyEffect();
};

class CReduceFuelEffect : public CSpyReduceStockEffect
{
public:
  CReduceFuelEffect();
};

// "support_guerrilla": the guerrillas of the card's province rise for the spying country, which pays for them;
// the amount is the days of the support's modifier.
class CSpySupportGuerrillaEffect : public CPlainSpyEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

// The hunt for the foreign spies in the spying country: one of them detected, or the one working in the
// card's province exposed, killed, turned or sent home.
class CDetectForeignSpyEffect : public CPlainSpyEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

class CExposeForeignSpyEffect : public CPlainSpyEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

class CConvienceSpyEffect : public CPlainSpyEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

class CFoilSpyEffect : public CPlainSpyEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "kill_spy": the foreign spy of the card's province dies; with "current" the acting spy itself.
class CKillSpyEffect : public CPlainSpyEffect
{
public:
  void ReadValue(const ScriptToken& value) override;
  bool IsCurrentSpy() const { return m_CurrentSpy; }
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  bool m_CurrentSpy = false;
};

// "random_party_support": an ideology other than its ruling one drawn as the target's supported ideology.
class CSupportRandomPartyEffect : public CSpyEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "spy_card_skill": every spy card of the scope's country below the skill rises to it.
class CSpyCardMinSkillEffect : public CIntEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};
