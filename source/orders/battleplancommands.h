// The two commands that keep every machine's plan lists alike: a copy of one plan of a country with its position
// in the country's list, and the removal of the plan at a position. Each writes its own members, then the base
// members; each is valid only when sent by a machine that acts for the plan's country.
#pragma once

#include "net/command.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class CBattlePlan;

class CBattlePlanSendCommand : public CCommand
{
public:
  CBattlePlanSendCommand();
  // The command's own copy of the plan's records, country, name and shared flag; null carries no plan.
  CBattlePlanSendCommand(const CBattlePlan* plan, int32_t index);
  CBattlePlanSendCommand(const CBattlePlanSendCommand& other);
  ~CBattlePlanSendCommand() override;

  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A readable plan of a real country at a position not below 0, sent for that country.
  bool IsValid() const override;
  // Nothing on the owner's machine. Elsewhere the plan at the position takes the copy's drawings, name and
  // shared flag (keeping its visibility), or the copy itself stands at the position, visible.
  void Execute() override;
  // "index", "battle_plan".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CBattlePlan* GetPlan() const { return m_Plan.get(); }
  int32_t GetIndex() const { return m_Index; }

private:
  std::unique_ptr<CBattlePlan> m_Plan;
  int32_t m_Index = 0;
};

class CBattlePlanDeleteCommand : public CCommand
{
public:
  CBattlePlanDeleteCommand();
  CBattlePlanDeleteCommand(const CCountryTag& country, int32_t index);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A real country, sent for it.
  bool IsValid() const override;
  // The plan at the position of the country's list goes, on every machine; a position outside it changes nothing.
  void Execute() override;
  // "index", "country".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetIndex() const { return m_Index; }

private:
  CCountryTag m_Country;
  int32_t m_Index = 0;
};
