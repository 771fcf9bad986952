// CPrepareWarCommand: a country's AI scripts prepare a war against a target, or cancel the preparation. The
// scripts run on one machine, but every machine saves the live strategy and draws its fronts from it, so the
// change travels as this command and runs on all of them alike.
#pragma once

#include "core/string.h"
#include "net/command.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class CPrepareWarCommand : public CCommand
{
public:
  // The prototype: no country, no target.
  CPrepareWarCommand();
  // value in thousandths; decision a decision's key, empty for none; with cancel the rest is not used.
  CPrepareWarCommand(const CCountryTag& country, const CCountryTag& target, int32_t value, const CString& decision,
                     bool limited, bool cancel);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A country and a target of the country table, a decision key of the decision table when one is named, sent
  // by the machine that controls the country.
  bool IsValid() const override;
  // The country's live strategy prepares the war with the value in thousandths over 1000, or cancels it.
  void Execute() override;

  // "country", "target", "value", "decision" (when named), "limited", "cancel".
  void WriteMembers(ScriptWriter& writer) const override;
  // A value beyond 32 bits makes the command unreadable.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CCountryTag& GetCountry() const { return m_Country; }
  const CCountryTag& GetTarget() const { return m_Target; }
  int32_t GetValue() const { return m_Value; }
  const CString& GetDecision() const { return m_Decision; }
  bool IsLimited() const { return m_Limited; }
  bool IsCancel() const { return m_Cancel; }

private:
  CCountryTag m_Country;
  CCountryTag m_Target;
  int32_t m_Value = 0;
  CString m_Decision;
  bool m_Limited = false;
  bool m_Cancel = false;
};
