// The kinds of diplomatic action as far as the country's list of offered actions needs them, until the
// diplomatic actions exist: each kind wants an answer, makes no command yet, and is available as far as the
// availability hook says (not at all without one). The declaration of war, the call to arms and the
// expeditionary force keep the settings the list gives them.
#pragma once

#include "diplomacy/diplomaticaction.h"

#include <functional>

class CCountry;

// Whether a share of a technology category still holds: never beyond the day it was made, so the sharing
// country's next daily update takes it back.
inline bool IsTechnologyShareValid(int32_t category, const CCountry& sharer, const CCountry& receiver) { return false; }

// Answers the availability of every stand-in action; an empty function makes every one unavailable.
void SetDiplomaticActionAvailability(std::function<int32_t(const CDiplomaticAction&)> availability);

class CDiplomaticActionStandIn : public CDiplomaticAction
{
public:
  explicit CDiplomaticActionStandIn(int32_t keyword) : CDiplomaticAction(keyword) {}
  int32_t GetAvailability(CString* reason) const override;
  bool RequiresAnswer() const override { return true; }
  std::unique_ptr<CCommand> CreateCommand() override { return nullptr; }
};

class CDeclareWarAction : public CDiplomaticActionStandIn
{
public:
  using CDiplomaticActionStandIn::CDiplomaticActionStandIn;
  // A limited defensive war ("is_def_limited").
  bool IsLimitedDefensive() const { return m_LimitedDefensive; }
  void SetLimitedDefensive(bool limited) { m_LimitedDefensive = limited; }
  // Makes the list of the countries a limited defensive war defends; so far only noted.
  void GenerateDefendedList() { m_DefendedListGenerated = true; }
  bool IsDefendedListGenerated() const { return m_DefendedListGenerated; }

  // Also "is_def_limited" when set.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  bool m_LimitedDefensive = false;
  bool m_DefendedListGenerated = false;
};

class CCallAllyAction : public CDiplomaticActionStandIn
{
public:
  using CDiplomaticActionStandIn::CDiplomaticActionStandIn;
  // The ally called into the war; the null tag until the action prepares it.
  const CCountryTag& GetThird() const { return m_Third; }
  void SetThird(const CCountryTag& third) { m_Third = third; }
  // Picks the ally to call; so far only noted.
  void PrepareAlly() { m_Prepared = true; }
  bool IsPrepared() const { return m_Prepared; }

  // Also the ally called, under "ally", once there is one.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CCountryTag m_Third;
  bool m_Prepared = false;
};

class CSendExpeditionaryForceAction : public CDiplomaticActionStandIn
{
public:
  using CDiplomaticActionStandIn::CDiplomaticActionStandIn;
  int32_t GetExpeditionMode() const { return m_Mode; }
  void SetExpeditionMode(int32_t mode) { m_Mode = mode; }
  int32_t GetCount() const { return m_Count; }
  void SetCount(int32_t count) { m_Count = count; }

  // Also the mode under "status" and the count under "count".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  int32_t m_Mode = 0;
  int32_t m_Count = 0;
};
