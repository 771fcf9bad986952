// CDiplomacyDialog: the local player's answer to a proposal another country addressed to the player's country:
// both shields, the proposal's title and a description with this proposal's names and figures. Agree and
// Decline (and Close, as Decline) post the answer as a command, once; a request that has gone stale or can no
// longer be carried out answers itself with a refusal, once. Each dialog works on its own copy of the proposal.
// One kind per proposal kind that waits for an answer; the call to war keeps its own dialog (callallyaction.h).
#pragma once

#include "core/string.h"
#include "ingame/tordialog.h"

#include <cstdint>
#include <memory>

class CCountryTag;
class CDiplomaticAction;
class CPeaceAction;
class CSendExpeditionaryForceAction;
class CUnit;

class CDiplomacyDialog : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultDialog";
  static constexpr int32_t STALE_MONTHS = 2;

  ~CDiplomacyDialog() override;

  // Open until answered; a request found invalid is declined here, so the refusal is posted once, by this machine.
  bool Update() override;
  void OnAgree() override;
  void OnDecline() override;
  // The actor still there, not older than two months, its acceptance allowed at level 3 and still waiting. The
  // kinds with a test of their own replace it.
  bool IsValid() const override;
  // "diplomaticoffer", unless it is playing already.
  virtual void PlayArrivalSound();

  const CDiplomaticAction& GetProposal() const { return *m_Proposal; }
  // The kind's icon code for the controller's request queue.
  int32_t GetCode() const { return m_Code; }

protected:
  // The copy made and, unless the copy is already an answer (one line with the message then, and the template's
  // texts and the player's shields stay), the shields set; FinishText sets the rest.
  CDiplomacyDialog(CInGameIdler* owner, const CDiplomaticAction& proposal, int32_t code, const char* notProposal,
                   const char* windowTemplate = TEMPLATE);
  // For a request: the description (when describe is set), the title and the button texts.
  void FinishText(const CString& description, bool describe);
  // The copy's date plus the months, or the hours, lies before today.
  bool IsOlderThanMonths(int32_t months) const;
  bool IsOlderThanHours(int32_t hours) const;
  bool IsStillWaiting() const;
  // The proposing country owns no province any more.
  bool IsActorGone() const;
  // The actor and the recipient neither allied nor at war.
  bool HasNoAllianceOrWar() const;

private:
  void Answer(int32_t type);

  std::unique_ptr<CDiplomaticAction> m_Proposal;
  int32_t m_Code;
  bool m_Request = false;
};

class CAskPeace : public CDiplomacyDialog
{
public:
  static constexpr int32_t DIALOG_CODE = 1;
  CAskPeace(CInGameIdler* idler, const CPeaceAction& peace);
  const CDiplomaticAction& GetPeace() const { return GetProposal(); }
};

class CAskAlliance : public CDiplomacyDialog
{
public:
  static constexpr int32_t DIALOG_CODE = 2;
  static constexpr int32_t STALE_HOURS = 168;
  CAskAlliance(CInGameIdler* idler, const CDiplomaticAction& proposal);
  // The actor gone, a week old, or the two already allied or at war; no level test.
  bool IsValid() const override;
};

// Only announces the offer: the goods and units of it are not listed; it never declines by itself.
class CAskNegotiations : public CDiplomacyDialog
{
public:
  static constexpr int32_t DIALOG_CODE = 3;
  CAskNegotiations(CInGameIdler* idler, const CDiplomaticAction& proposal);
  bool IsValid() const override { return true; }
  // A line of what the actor offers and one of what it demands (goods and licences with their amounts), each
  // left out when empty; empty for any other kind of proposal.
  static CString DescribeItems(const CDiplomaticAction& proposal);
};

class CAskMilitaryAccess : public CDiplomacyDialog
{
public:
  static constexpr int32_t DIALOG_CODE = 4;
  CAskMilitaryAccess(CInGameIdler* idler, const CDiplomaticAction& proposal);
  // Only the actor and the age.
  bool IsValid() const override;
};

class CAskOfferMilitaryAccess : public CDiplomacyDialog
{
public:
  static constexpr int32_t DIALOG_CODE = 5;
  CAskOfferMilitaryAccess(CInGameIdler* idler, const CDiplomaticAction& proposal);
};

class CAskNap : public CDiplomacyDialog
{
public:
  static constexpr int32_t DIALOG_CODE = 7;
  CAskNap(CInGameIdler* idler, const CDiplomaticAction& proposal);
  // The actor, the age, or the two already allied or at war; no level test.
  bool IsValid() const override;
};

// Value on: the actor asks to join the recipient's faction; off: it invites the recipient into its own.
class CAskFaction : public CDiplomacyDialog
{
public:
  static constexpr int32_t DIALOG_CODE = 8;
  CAskFaction(CInGameIdler* idler, const CDiplomaticAction& proposal);
};

class CAskExpedition : public CDiplomacyDialog
{
public:
  static constexpr int32_t DIALOG_CODE = 9;
  // A unit that can no longer be found leaves its texts out; the validity test then declines.
  CAskExpedition(CInGameIdler* idler, const CSendExpeditionaryForceAction& proposal);
  bool IsValid() const override;
};

class CAskBuyLicence : public CDiplomacyDialog
{
public:
  static constexpr int32_t DIALOG_CODE = 10;
  CAskBuyLicence(CInGameIdler* idler, const CDiplomaticAction& proposal);
};

class CAskDebt : public CDiplomacyDialog
{
public:
  static constexpr int32_t DIALOG_CODE = 11;
  CAskDebt(CInGameIdler* idler, const CDiplomaticAction& proposal);
};

// The request dialog of the proposal's kind, for the local player as its recipient; null for a kind without one
// (the call to war builds its own) or for an answer.
std::unique_ptr<CDiplomacyDialog> CreateRequestDialog(CInGameIdler* idler, const CDiplomaticAction& proposal);

// The number of units below the unit at any depth, each counted once, added to count.
int32_t CountSubordinateUnits(const CUnit& unit, int32_t count);
// The faction's localised name, or "NO_FACTION" for a country outside every faction.
CString GetFactionNameOf(const CCountryTag& country);
