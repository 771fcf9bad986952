/*
 * Keeps one country's side of a pair consistent: a setter, a load or Clear stores a member and
 * then passes the derived flags or the trade inputs on to the slot that feeds the country's row,
 * so cached copies follow the members. SetWar and Clear go further and end relations through the
 * game state's diplomacy. The queries work out direction by comparing a shared relation's first or
 * second country with this status' target. HasSavedState, WriteMembers and ReadMember serve the
 * save block, and the Lua table at the end exposes the read side to scripts.
 */
#include "diplomacy/diplomacystatus.h"

#include "config/defines.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "diplomacy/relationties.h"
#include "diplomacy/traderoute.h"
#include "economy/convoyroutestamps.h"
#include "ingame/ingameidler.h"
#include "politics/occupationpolicy.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <iterator>

namespace
{
// The game's date; 1.1.1 before a game state exists.
CTorDate Today()
{
  // GetExisting may answer null, and statuses can be constructed before there is a game, so the
  // date needs this fallback.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// The days a debt is spread over when its daily repayment is worked out.
constexpr int32_t DAYS_PER_REPAY_YEAR = 365;

// The Part's year test of a saved date: dates up to year 1 mean "not set".
bool IsSavedDate(const CTorDate& date) { return date.GetYear() > 1; }
} // namespace

// Clear does the whole set-up, so a new status and a reset one start alike. It asks for the game
// state only when routes are listed, which a new status has none of, so construction works without
// a game.
CDiplomacyStatus::CDiplomacyStatus(const CCountryTag& target) : m_Target(target) { Clear(Today()); }

void CDiplomacyStatus::SetValue(CFixedPoint value)
{
  // Values beyond the limit are cut, not refused: 250 is stored as 200 and -250 as -200. The
  // status is marked changed even when the stored value stays the same.
  m_Value = std::clamp(value, -MAX_VALUE, MAX_VALUE);
  m_Changed = true;
  NoteTrade();
}

void CDiplomacyStatus::SetWar(CWar* war)
{
  // Compared before the store, since afterwards the old pointer is gone. Setting the same war
  // again leaves the ties alone, but the steps below still run.
  if (war != m_War)
    CRelationTies::NoteChanged();
  m_War = war;
  NoteRelationFlags();
  CConvoyRouteStamps::NoteWorld();
  if (m_Influence != nullptr)
  {
    // The relation is ended while the member still points to it; the member is then nulled and the
    // flags noted again, because the influence counts toward the expiring flag.
    CInfluence* influence = m_Influence;
    CCurrentGameState::GetInstance()->GetDiplomacy().EndRelation(influence);
    m_Influence = nullptr;
    NoteRelationFlags();
  }
  if (m_TradeRoutes.IsEmpty())
    return;
  // Ending a route takes it off the list being walked: walk a copy.
  const CList<CTradeRoute*> routes = m_TradeRoutes;
  CDiplomacy& diplomacy = CCurrentGameState::GetInstance()->GetDiplomacy();
  for (CTradeRoute* route : routes)
    diplomacy.EndRelation(route);
}

bool CDiplomacyStatus::HasTruce() const
{
  // A truce starts at the last war date itself and ends just before the hour that closes the
  // duration. With a duration of 30 days and a last war at hour 1000, hours 1000 to 1719 are in
  // truce and hour 1720 is not.
  const CTorDate today = Today();
  if (HasWar() || today < m_LastWarDate)
    return false;
  const int64_t days = GetDefine(DEFINE_DIPLOMACY_TRUCE_DURATION).GetRounded();
  // Both sides are widened to 64 bits before the sum, so a long duration can't overflow the 32-bit
  // hour count.
  return int64_t{today.GetHours()} < int64_t{m_LastWarDate.GetHours()} + days * 24;
}

void CDiplomacyStatus::SetMilitaryAccess(bool access, int32_t organisation)
{
  m_MilitaryAccess = access;
  // Noted before the game state is looked at, so the row's flag is right even when no game is
  // running and the update below is skipped. The organisation is no part of the flags and may
  // follow.
  NoteRelationFlags();
  m_MilitaryAccessOrganisation = organisation;
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || !state->GetActiveFlag())
    return;
  // The file and line passed on are those of this setter, so the log names it and not its caller.
  UpdateAfterDiplomaticChange(__FILE__, __LINE__);
}

void UpdateAfterDiplomaticChange(const char* file, int32_t line)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || !state->GetActiveFlag())
    return;
  // The derived state is brought up to date first and the screens are asked to refresh after it.
  // The idler may be null, in which case only the state is updated.
  state->UpdateAll(-1, file, line);
  if (CInGameIdler* idler = state->GetInGameIdler())
    idler->RequestUpdate(256, 0);
}

bool CDiplomacyStatus::IsTargetDependencySecond() const
{
  // Both statuses of a pair point to the same relation, so the side is told by the target. If A is
  // first and B second in a vassal relation, A's status toward B answers true here, and B's status
  // toward A answers true in IsTargetDependencyFirst. Dependencies of another type satisfy
  // neither.
  return m_Dependency != nullptr && m_Dependency->GetRelationType() == KEYWORD_VASSAL &&
         m_Dependency->GetSecond() == m_Target;
}

bool CDiplomacyStatus::IsTargetDependencyFirst() const
{
  return m_Dependency != nullptr && m_Dependency->GetRelationType() == KEYWORD_VASSAL &&
         m_Dependency->GetFirst() == m_Target;
}

// The guarantor is the relation's first country. If A guarantees B, A's status has target B, which
// is not first, so this is true; B's status has target A, so IsGuaranteed is true there.
bool CDiplomacyStatus::IsGuaranting() const { return m_Guarantee != nullptr && m_Guarantee->GetFirst() != m_Target; }

bool CDiplomacyStatus::IsGuaranteed() const { return m_Guarantee != nullptr && m_Guarantee->GetFirst() == m_Target; }

bool CDiplomacyStatus::IsAllianceGuarantee() const
{
  return m_Guarantee != nullptr && m_Guarantee->IsAllianceGuarantee();
}

bool CDiplomacyStatus::RecognisesTarget() const
{
  // The relation stands for a withheld recognition, so null means both recognise each other. Its
  // first country is the one withholding: when that is the target, this country still recognises
  // it.
  return m_Recognition == nullptr || m_Recognition->GetFirst() == m_Target;
}

bool CDiplomacyStatus::IsRecognisedByTarget() const
{
  return m_Recognition == nullptr || m_Recognition->GetFirst() != m_Target;
}

bool CDiplomacyStatus::HasFriendlyAgreement() const
{
  // Recognition, influence, alignment and the pact held in m_Nap don't count here.
  return m_Alliance != nullptr || m_MilitaryAccess || IsTargetDependencySecond() || IsTargetDependencyFirst() ||
         IsGuaranting() || IsGuaranteed();
}

CTorDate CDiplomacyStatus::GetCasusBelliExpiry() const
{
  // Starting from today makes an empty list, or one of only lapsed claims, answer today and never
  // a past date.
  CTorDate latest = Today();
  for (const CCasusBelli* claim : m_CasusBelli)
    latest = std::max(latest, CTorDate::FromHours(claim->GetStartDate().GetHours() + CASUS_BELLI_HOURS));
  return latest;
}

CFixedPoint CDiplomacyStatus::GetDailyRepay()
{
  // Worked out only while there is a debt and no positive rate is kept. Debt added later doesn't
  // change a kept rate until ClearDailyRepay resets it to zero.
  if (m_Debt > CFixedPoint() && m_DailyRepay <= CFixedPoint())
  {
    const CFixedPoint days = GetDefine(DEFINE_DIPLOMACY_YEARS_TO_REPAY_DEBT) * DAYS_PER_REPAY_YEAR;
    // A debt of 730 over 2 years is 730 / 730, so 1 a day. A define of zero years would divide by
    // zero; the rate then becomes the smallest negative step, which is not positive and so is
    // worked out again on the next call.
    m_DailyRepay = days.GetRaw() == 0 ? CFixedPoint::FromRaw(-1) : m_Debt / days;
  }
  return m_DailyRepay;
}

const COccupationPolicy* CDiplomacyStatus::GetOccupationPolicy() const
{
  // The null policy is looked up, not held: the policy table makes it afresh when it is read again.
  return m_OccupationPolicy != nullptr ? m_OccupationPolicy
                                       : COccupationPolicyDataBase::GetInstance()->GetPolicyFromIndex(0);
}

void CDiplomacyStatus::Clear(const CTorDate& date)
{
  m_Alliance = nullptr;
  m_Dependency = nullptr;
  m_Guarantee = nullptr;
  // Tested before the pointer is dropped, so the convoy stamps are touched only when a war really
  // goes away, not on each construction.
  if (m_War != nullptr)
    CConvoyRouteStamps::NoteWorld();
  m_War = nullptr;
  NoteRelationFlags();
  m_Value = CFixedPoint();
  // A reset does not count as a change of value.
  m_Changed = false;
  m_Nap = nullptr;
  m_Influence = nullptr;
  m_Align = nullptr;
  m_Threat = CFixedPoint();
  m_Recognition = nullptr;
  NoteRelationFlags();
  m_Embargo = false;
  m_EmbargoOrganisation = 0;
  NoteTrade();
  m_ArmsEmbargo = false;
  m_ArmsEmbargoOrganisation = 0;
  m_MilitaryAccessOrganisation = 0;
  // Only the register's routes are ended: a route it no longer holds (a game state gone before its countries)
  // may be gone too.
  const CList<CTradeRoute*> routes = m_TradeRoutes;
  // Emptied before any route is ended, so the loop runs over the copy and routes the register
  // doesn't hold leave the list as well.
  m_TradeRoutes.RemoveAll();
  if (!routes.IsEmpty())
  {
    CDiplomacy& diplomacy = CCurrentGameState::GetInstance()->GetDiplomacy();
    for (CTradeRoute* route : routes)
      if (diplomacy.GetRelations().Contains(route))
        diplomacy.EndRelation(route);
  }
  m_OccupationPolicy = nullptr;
  m_CasusBelli.RemoveAll();
  m_MilitaryAccess = false;
  m_FightingTogether = false;
  NoteRelationFlags();
  m_DiplomatDate = date;
  m_LastWarDate = date;
  m_Debt = CFixedPoint();
  m_DailyRepay = CFixedPoint();
  m_AllowDebts = false;
}

bool CDiplomacyStatus::HasSavedState() const
{
  // Must be kept in step with WriteMembers: a member written there but not tested here would be
  // lost whenever it is the only one off its cleared value.
  return m_Value.GetRaw() != 0 || m_Threat.GetRaw() != 0 || m_MilitaryAccess || m_MilitaryAccessOrganisation != 0 ||
         m_Embargo || m_ArmsEmbargo || GetOccupationPolicy()->IsValid() || m_AllowDebts || m_Debt.GetRaw() != 0 ||
         m_DailyRepay.GetRaw() != 0 || HasWar() || (IsSavedDate(m_LastWarDate) && HasTruce()) ||
         (IsSavedDate(m_DiplomatDate) && Today() <= m_DiplomatDate);
}

void CDiplomacyStatus::WriteMembers(ScriptWriter& writer) const
{
  // Value and threat are written even at zero; the other members only when they are set. An
  // organisation goes out only beside its flag, so its number is not saved once the flag is off.
  writer.WriteMember(KEYWORD_VALUE, m_Value);
  writer.WriteMember(KEYWORD_THREAT, m_Threat);
  if (m_MilitaryAccess)
  {
    writer.WriteMember(KEYWORD_MILITARY_ACCESS, true);
    writer.WriteMember(KEYWORD_ORG_MIL_ACCESS, m_MilitaryAccessOrganisation);
  }
  if (m_Embargo)
  {
    writer.WriteMember(KEYWORD_EMBARGO, true);
    writer.WriteMember(KEYWORD_ORG_EMBARGO, m_EmbargoOrganisation);
  }
  if (m_ArmsEmbargo)
  {
    writer.WriteMember(KEYWORD_ARMS_EMBARGO, true);
    writer.WriteMember(KEYWORD_ORG_ARMS_EMBARGO, m_ArmsEmbargoOrganisation);
  }
  if (IsSavedDate(m_DiplomatDate))
    writer.WriteMember(KEYWORD_LAST_SEND_DIPLOMAT, m_DiplomatDate);
  if (IsSavedDate(m_LastWarDate))
    writer.WriteMember(KEYWORD_LAST_WAR, m_LastWarDate);
  if (const COccupationPolicy* policy = GetOccupationPolicy(); policy->IsValid())
    writer.WriteMember(KEYWORD_OCCUPATION_POLICY, policy->GetKey());
  if (m_AllowDebts)
    writer.WriteMember(KEYWORD_DEBTACTION_ACTION, true);
  if (m_Debt.GetRaw() != 0)
    writer.WriteMember(KEYWORD_DEBT, m_Debt);
  if (m_DailyRepay.GetRaw() != 0)
    writer.WriteMember(KEYWORD_DAILYREPAY, m_DailyRepay);
}

void CDiplomacyStatus::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_VALUE:
  {
    CFixedPoint value;
    // Stored directly and not through SetValue, so loading does not mark the status changed. When
    // the read fails, the old value stays.
    if (reader.ReadFixedPoint(value))
      m_Value = std::clamp(value, -MAX_VALUE, MAX_VALUE);
    NoteTrade();
    return;
  }
  case KEYWORD_THREAT:
    reader.ReadFixedPoint(m_Threat);
    NoteRelationFlags();
    return;
  case KEYWORD_MILITARY_ACCESS:
    // Set without SetMilitaryAccess, which in a running game would start a full update for each
    // block read. The flags must still be noted here, or the row would keep the old bit.
    reader.ReadBool(m_MilitaryAccess);
    NoteRelationFlags();
    return;
  case KEYWORD_ORG_MIL_ACCESS: reader.ReadInt(m_MilitaryAccessOrganisation); return;
  case KEYWORD_EMBARGO:
    reader.ReadBool(m_Embargo);
    NoteTrade();
    return;
  case KEYWORD_ORG_EMBARGO: reader.ReadInt(m_EmbargoOrganisation); return;
  case KEYWORD_ARMS_EMBARGO: reader.ReadBool(m_ArmsEmbargo); return;
  case KEYWORD_ORG_ARMS_EMBARGO: reader.ReadInt(m_ArmsEmbargoOrganisation); return;
  case KEYWORD_LAST_SEND_DIPLOMAT: reader.ReadDate(m_DiplomatDate); return;
  case KEYWORD_LAST_WAR: reader.ReadDate(m_LastWarDate); return;
  case KEYWORD_OCCUPATION_POLICY:
  {
    CString name;
    if (!reader.ReadString(name))
      return;
    // The lookup's result is dereferenced without a null test, so an unknown name has to come back
    // as a policy that is not valid.
    if (const COccupationPolicy* policy = COccupationPolicyDataBase::GetInstance()->GetPolicy(name); policy->IsValid())
      m_OccupationPolicy = policy;
    return;
  }
  case KEYWORD_DEBTACTION_ACTION: reader.ReadBool(m_AllowDebts); return;
  case KEYWORD_DEBT: reader.ReadFixedPoint(m_Debt); return;
  case KEYWORD_DAILYREPAY: reader.ReadFixedPoint(m_DailyRepay); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

namespace
{
// Each row holds the script name, the signature and a description. GetDiplomacyStatusLuaClass
// takes the count with std::size, so a new row needs no other edit here.
const SLuaMember DIPLOMACY_STATUS_LUA_MEMBERS[] = {
    {"GetValue", "(self)", "CDiplomacyStatus::GetValue: the relation value"},
    {"GetFloatValue", "(self)", "CDiplomacyStatus::GetFloatValue: the relation value as a number"},
    {"GetThreat", "(self)", "CDiplomacyStatus::GetThreat"},
    {"GetTarget", "(self)", "CDiplomacyStatus::GetTarget: a tag"},
    {"GetWar", "(self)", "CDiplomacyStatus::GetWar: CWar or nil"},
    {"HasMilitaryAccess", "(self)", "CDiplomacyStatus::HasMilitaryAccess"},
    {"HasWar", "(self)", "CDiplomacyStatus::HasWar"},
    {"HasEmbargo", "(self)", "CDiplomacyStatus::HasEmbargo"},
    {"HasAlliance", "(self)", "CDiplomacyStatus::HasAlliance"},
    {"HasNap", "(self)", "CDiplomacyStatus::HasNap"},
    {"IsBeingInfluenced", "(self)", "CDiplomacyStatus::IsBeingInfluenced"},
    {"IsFightingWarTogether", "(self)", "CDiplomacyStatus::IsFightingWarTogether"},
    {"GetTradeRoutes", "(self) iterator", "CDiplomacyStatus::GetTradeRoutes: CTradeRoute"},
    {"AllowDebts", "(self)", "CDiplomacyStatus::AllowDebts"},
    {"IsGuaranting", "(self)", "CDiplomacyStatus::IsGuaranting: this country guarantees the target"},
    {"IsGuaranteed", "(self)", "CDiplomacyStatus::IsGuaranteed: the target guarantees this country"},
    {"HasTruce", "(self)", "CDiplomacyStatus::HasTruce"},
    {"HasAnyAgreement", "(self)", "CDiplomacyStatus::HasAnyAgreement"},
    {"HasFriendlyAgreement", "(self)", "CDiplomacyStatus::HasFriendlyAgreement"},
    {"HasHostileAgreement", "(self)", "CDiplomacyStatus::HasHostileAgreement"},
};
} // namespace

const SLuaClass& GetDiplomacyStatusLuaClass()
{
  // Built on the first call and kept for the program's life, so callers may hold the reference.
  static const SLuaClass luaClass = {"CDiplomacyStatus", DIPLOMACY_STATUS_LUA_MEMBERS,
                                     std::size(DIPLOMACY_STATUS_LUA_MEMBERS)};
  return luaClass;
}
