// CShareTechnologyAction: a country shares one of its technologies with an ally or a member of its faction, or
// stops sharing. Sharing is switched off (CanShareTechnology): only stopping a sharing that a save or a scenario
// brought is ever carried out.
#pragma once

#include "diplomacy/diplomaticactionkind.h"
#include "script/keywords.h"

class CCountry;
class CTechnology;

// Whether the sharer may share the technology with the receiver: never, so the share variant is never
// applicable and each country's daily review ends every sharing.
inline bool CanShareTechnology(const CTechnology* technology, const CCountry& sharer, const CCountry& receiver)
{
  return false;
}

class CShareTechnologyAction : public TDiplomaticActionKind<CShareTechnologyAction, KEYWORD_SHARE_TECHNOLOGY>
{
public:
  using TDiplomaticActionKind::TDiplomaticActionKind;

  const CTechnology* GetTechnology() const { return m_Technology; }
  void SetTechnology(const CTechnology* technology) { m_Technology = technology; }

  int32_t IsAllowed(CString* reason) const override;
  // Stopping ends the actor's sharing towards the recipient; nothing else is carried out.
  void Execute() override;
  CString GetDescription() const override;
  CString GetRequestText() const override;
  std::unique_ptr<CDiplomaticAction> Clone() const override;
  bool RequiresAnswer() const override { return false; }
  CString GetShortName() const override { return CString(GetValue() ? "SHARE_TECH" : "CANCEL_SHARE_TECH"); }

  // Also "technology", its index in the technology table, when one is set.
  void WriteMembers(ScriptWriter& writer) const override;
  // An index outside the table is reported and leaves no technology.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  const CTechnology* m_Technology = nullptr;
};
