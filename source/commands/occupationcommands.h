// The occupation policy a country applies to another's provinces it controls (CChangeOccupationPolicyCommand) and
// a country's mobilisation or demobilisation (CToggleMobilizationCommand).
#pragma once

#include "commands/fieldcommand.h"
#include "script/keywords.h"
#include "types/countrytag.h"

class COccupationPolicy;

// A policy by its key; read, a key no policy has leaves the member as it was.
void WriteField(ScriptWriter& writer, int32_t key, const COccupationPolicy* policy);
void ReadOccupationPolicyMember(ScriptReader& reader, const COccupationPolicy*& policy);
template <class Kind>
void ReadField(ScriptReader& reader, const TCommandField<Kind, const COccupationPolicy*>&, const COccupationPolicy*& policy)
{
  ReadOccupationPolicyMember(reader, policy);
}

class CChangeOccupationPolicyCommand
    : public TFieldCommand<CChangeOccupationPolicyCommand, KEYWORD_CHANGE_OCCUPATION_POLICY>
{
public:
  // The prototype: "---", "---" and the null policy.
  CChangeOccupationPolicyCommand();
  CChangeOccupationPolicyCommand(const CCountryTag& which, const CCountryTag& target, const COccupationPolicy* policy);

  const CCountryTag& GetOccupier() const { return m_Which; }
  const CCountryTag& GetTarget() const { return m_Target; }
  const COccupationPolicy* GetPolicy() const { return m_Policy; }

  // Two real countries, a policy, sent by the machine that controls the occupier.
  bool IsValid() const override;
  // The occupier's relation toward the target holds the policy; the provinces of the target the occupier
  // controls and the occupier's own modifiers are recomputed.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CChangeOccupationPolicyCommand;
    return std::tuple{Field(KEYWORD_WHICH, &Self::m_Which), Field(KEYWORD_TARGET, &Self::m_Target),
                      Field(KEYWORD_OCCUPATION_POLICY, &Self::m_Policy)};
  }

private:
  CCountryTag m_Which;
  CCountryTag m_Target;
  const COccupationPolicy* m_Policy;
};

class CToggleMobilizationCommand : public TFieldCommand<CToggleMobilizationCommand, KEYWORD_MOBILIZE>
{
public:
  CToggleMobilizationCommand() = default;
  CToggleMobilizationCommand(const CCountryTag& country, bool mobilize) : m_Country(country), m_Mobilize(mobilize) {}

  const CCountryTag& GetCountry() const { return m_Country; }
  bool IsMobilizing() const { return m_Mobilize; }

  // A real country at peace whose mobilisation differs from the one asked, sent by the machine that controls it.
  bool IsValid() const override;
  // The mobilisation, the threat it spreads or takes back, the message of every machine and, on
  // demobilisation, the manpower of the regiments above their maximum returned.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CToggleMobilizationCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_WHICH, &Self::m_Mobilize)};
  }

private:
  CCountryTag m_Country;
  bool m_Mobilize = false;
};
