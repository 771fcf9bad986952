/*
 * Offers a unit to an ally as an expeditionary force, or ends such a loan. With GetValue() true it
 * is a proposal: Execute charges the influence when it is made and lends the unit when it is
 * accepted. With it false nobody is asked, and Execute just gives the loan an end date. The unit
 * is held by id and looked up at each use, since it can vanish between proposal and answer.
 */
#include "diplomacy/expeditionaction.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/aijudgement.h"
#include "diplomacy/diplomacystatus.h"
#include "politics/faction.h"
#include "script/id.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

namespace
{
// The date that marks a loan as open-ended. Execute writes it and IsOnActiveLoanFrom compares with
// it, so both have to go through this function.
CTorDate LoanEnd() { return GetDefines() != nullptr ? GetDefines()->GetEndDate() : CTorDate(); }

// A loan that runs until it is ended: a return or retrieve dates it earlier than the defines' end.
bool IsOnActiveLoanFrom(const CUnit& unit, const CCountryTag& lender)
{
  return unit.IsExpeditionary() && unit.GetExpeditionaryOwner() == lender &&
         unit.GetExpeditionaryDate().GetHours() >= LoanEnd().GetHours();
}

// One matching unit is enough. A unit whose return is already dated before LoanEnd does not count.
bool HoldsActiveLoanFrom(const CCountry& holder, const CCountryTag& lender)
{
  for (const CUnit* unit : holder.GetUnits())
    if (unit != nullptr && IsOnActiveLoanFrom(*unit, lender))
      return true;
  return false;
}
} // namespace

CSendExpeditionaryForceAction::CSendExpeditionaryForceAction() : CDiplomaticAction(KEYWORD_SEND_EXPEDITION) {}

CSendExpeditionaryForceAction::CSendExpeditionaryForceAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CDiplomaticAction(KEYWORD_SEND_EXPEDITION, actor, recipient)
{
}

CSendExpeditionaryForceAction::CSendExpeditionaryForceAction(const CCountryTag& actor, const CCountryTag& recipient,
                                                             const CTorDate& date)
    : CDiplomaticAction(KEYWORD_SEND_EXPEDITION, actor, recipient)
{
  SetDate(date);
  SetLastCommandDate(date);
}

CUnit* CSendExpeditionaryForceAction::FindUnit() const
{
  return m_Unit.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(m_Unit));
}

int32_t CSendExpeditionaryForceAction::IsAllowed(CString* reason) const
{
  int32_t level = 3;
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  if (GetActor().IsNull() || GetRecipient().IsNull() || actor == nullptr || recipient == nullptr)
    return 0;
  const CFaction* faction = actor->GetFaction();
  // Two countries that share an invalid faction object do not pass as faction partners.
  const bool sameFaction = faction != nullptr && faction->IsValid() && faction == recipient->GetFaction();
  if (!actor->GetRelation(GetRecipient()).HasAlliance() && !sameFaction)
    return 0;
  if (m_ClaimType == SEND ? !HoldsActiveLoanFrom(*actor, GetRecipient()) : !HoldsActiveLoanFrom(*recipient, GetActor()))
    return 0;
  if (CheckNotSelf(&level, reason) || CheckRecognised(&level, reason) || CheckDiplomatNotEnroute(&level, reason))
    return level;
  // An offer that passes the influence check still drops to 1 if the actor is not among the
  // recipient's war allies. When the influence check fires, its own reason is kept instead.
  if (GetValue() && !CheckInfluence(&level, reason, DEFINE_DIPLOMACY_EXPEDITION_DIPLO_COST) &&
      !recipient->GetWarAllies().Contains(GetActor()))
  {
    level = 1;
    if (reason != nullptr)
      *reason = LocaliseKey("SENDEXP_WARALLIES");
  }
  const CUnit* unit = FindUnit();
  if (unit == nullptr || unit->GetUnitKind() == CUnit::KIND_THEATRE)
    return 2;
  return level;
}

void CSendExpeditionaryForceAction::Execute()
{
  TextVariableList variables = MakeMessageVariables();
  CUnit* unit = FindUnit();
  variables.push_back({CString("RECPIENT"), GetRecipient().GetName()});
  variables.push_back({CString("MESSENGER"), LocaliseKey("MESSAGE_HEAD_CHAN")});
  // The name is read before the null test below, hence the empty string for a unit that is gone.
  variables.push_back({CString("UNIT"), unit != nullptr ? unit->GetName() : CString()});
  CCountry* actor = GetActor().GetCountry();
  if (unit == nullptr || actor == nullptr || GetRecipient().GetCountry() == nullptr)
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  if (!GetValue())
  {
    // Whole days only: a define of 2.5 is cut to 2 and ends the loan 48 hours from now. Once that
    // date lies before LoanEnd, IsAllowed no longer sees the loan as active.
    const int32_t days = GetDefine(DEFINE_DIPLOMACY_EXPEDITION_RETURN_TIME).GetTruncated();
    unit->SetExpeditionaryDate(CTorDate::FromHours(state.GetCurrentDate().GetHours() + days * 24));
    return;
  }
  // Paid when the offer is made; a refusal below gives nothing back.
  if (GetType() == PROPOSE)
    actor->ChangeDiplomaticInfluence(-GetDefine(DEFINE_DIPLOMACY_EXPEDITION_DIPLO_COST));
  else if (GetType() == ACCEPT)
  {
    // Lending keeps a first lender; the loan runs until it is ended, whoever lent it before.
    unit->Lend(GetRecipient(), LoanEnd());
    unit->SetExpeditionaryDate(LoanEnd());
    if (state.IsGameStarted())
      state.UpdateAll(-1, "expeditionaction.cpp", __LINE__);
    SendActionResult(*this, {"OUREXPACC", "EXPOTHER", "EXPOTHER"}, variables, EMessagePlace::OTHER_PARTY,
                     "diplomaticsuccess");
  }
  else if (GetType() == DECLINE)
    SendActionResult(*this, {"OUREXPDEC", nullptr, nullptr}, variables, EMessagePlace::RECIPIENT,
                     "diplomaticfailure");
}

CString CSendExpeditionaryForceAction::GetDescription() const
{
  if (GetValue())
    return LocaliseKey("SENDEXPEDDESC");
  return LocaliseKey(m_ClaimType != TAKE ? "RESENDEXPEDDESC" : "RETRIEVEEXPEDDESC");
}

CString CSendExpeditionaryForceAction::GetShortName() const
{
  if (GetValue())
    return CString("SENDEXPED");
  return CString(m_ClaimType != TAKE ? "RESENDEXPED" : "RETRIEVEEXPED");
}

std::unique_ptr<CDiplomaticAction> CSendExpeditionaryForceAction::Clone() const
{
  auto clone = std::make_unique<CSendExpeditionaryForceAction>();
  // The claim type and the unit are this class's own and are copied by hand after the base's part,
  // as a new field would have to be.
  CopyTo(*clone);
  clone->m_ClaimType = m_ClaimType;
  clone->m_Unit = m_Unit;
  return clone;
}

int32_t CSendExpeditionaryForceAction::GetAIAcceptance() const
{
  const CCountryTag actor = GetActor();
  const CCountryTag recipient = GetRecipient();
  // The recipient's AI does the scoring. The arguments go by address, so the tags are first copied
  // into locals that outlive the call.
  return CallCountryAI(recipient, "DiploScore_SendExpeditionaryForce", &actor, &recipient, &recipient);
}

// A return or a claim is put to nobody, in step with RequiresAnswer.
void CSendExpeditionaryForceAction::AskRecipient(CInGameIdler* idler)
{
  if (GetValue())
    AskThroughRequestDialog(idler, *this);
}

// --- Blocks ---

void CSendExpeditionaryForceAction::WriteMembers(ScriptWriter& writer) const
{
  CDiplomaticAction::WriteMembers(writer);
  writer.WriteMember(KEYWORD_UNIT, m_Unit);
  writer.WriteMember(KEYWORD_ACTION, static_cast<int32_t>(m_ClaimType));
}

void CSendExpeditionaryForceAction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_UNIT: reader.ReadId(m_Unit); return;
  case KEYWORD_ACTION:
  {
    // Starts from the present claim, and the field is set just when ReadInt succeeds with TAKE and
    // SEND, 0 and 1, as its bounds; a failed read leaves the claim as it was.
    int32_t claim = m_ClaimType;
    if (reader.ReadInt(claim, TAKE, SEND))
      m_ClaimType = static_cast<ClaimType>(claim);
    return;
  }
  default: CDiplomaticAction::ReadMember(reader, key); return;
  }
}
