// The kinds of diplomatic action by keyword. Until each kind has its own record, a placeholder keeps and
// writes the base members of its keyword, so saved lists survive; the expeditionary force keeps the members
// the offered list gives it.
#pragma once

#include "diplomacy/callallyaction.h"
#include "diplomacy/declarewaraction.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/peaceaction.h"
#include "script/id.h"

#include <functional>

class CCountry;

// A new action of the keyword's kind between the null tags, dated today: "limited_war" a declaration of war
// with value false, "limited_defensive_war" one with the limited-defensive flag and value true. Any other
// keyword gives the shared null action, which the caller never deletes.
CDiplomaticAction* DiplomaticActionFactory(int32_t keyword);
// Whether DiplomaticActionFactory makes an action of the keyword rather than giving the null action.
bool IsDiplomaticActionKeyword(int32_t keyword);
// The actor's action of the keyword's kind toward the recipient, with the value; empty for a keyword of no
// kind, so that no owner ever holds the shared null action.
std::unique_ptr<CDiplomaticAction> CreateDiplomaticAction(const CCountry& actor, int32_t keyword,
                                                          const CCountryTag& recipient, bool value);

// Answers the level of every placeholder kind, for tests; an empty function leaves them at 0.
void SetDiplomaticActionAvailability(std::function<int32_t(const CDiplomaticAction&)> availability);

class CPlaceholderDiplomaticAction : public CDiplomaticAction
{
public:
  explicit CPlaceholderDiplomaticAction(int32_t keyword) : CDiplomaticAction(keyword) {}
  int32_t IsAllowed(CString* reason) const override;
  std::unique_ptr<CDiplomaticAction> Clone() const override;
  // The kinds the recipient answers: negotiations.
  bool RequiresAnswer() const override;
  // A proposal that waits for an answer asks the local player through its kind's request dialog.
  void AskRecipient(CInGameIdler* idler) override;
  // The kind's own key stem ("ALLIANCE", "NAP" ...), which its title and short description follow.
  CString GetShortName() const override;
};

class CSendExpeditionaryForceAction : public CPlaceholderDiplomaticAction
{
public:
  CSendExpeditionaryForceAction();
  bool RequiresAnswer() const override { return GetValue(); }
  std::unique_ptr<CDiplomaticAction> Clone() const override;
  int32_t GetExpeditionMode() const { return m_Mode; }
  void SetExpeditionMode(int32_t mode) { m_Mode = mode; }
  int32_t GetCount() const { return m_Count; }
  void SetCount(int32_t count) { m_Count = count; }
  // The unit lent, by id (found again through the id registry); the null id for none.
  const CID& GetUnit() const { return m_Unit; }
  void SetUnit(const CID& unit) { m_Unit = unit; }

  // Also the mode under "status", the count under "count" and a unit under "unit".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  int32_t m_Mode = 0;
  int32_t m_Count = 0;
  CID m_Unit;
};
