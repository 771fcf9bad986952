/*
 * Turns scripted treaty changes between two countries into tooltip text and game state:
 * guarantees, non-aggression pacts, alliances, military access, embargoes, relation points and
 * threat. Describe appends a line to the text passed in and Execute makes the change, both working
 * from the scope's countries and the values read from script. Changes between two countries
 * resolve both tags into a pair first and do nothing when that pair is unusable. Guarantees and
 * pacts become relation objects handed to the game's diplomacy, while access and embargoes are
 * flags on the pair's status, embargoes being entered in the world market too.
 */
#include "effect/treatyeffects.h"

#include "country/country.h"
#include "diplomacy/allianceaction.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/organisation.h"
#include "diplomacy/relation.h"
#include "economy/worldmarket.h"
#include "effect/effecttexts.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace
{
CTorDate Today() { return CCurrentGameState::GetInstance()->GetCurrentDate(); }

CCountryTag FindTag(const ScriptToken& value)
{
  return CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
}

// The two countries of a pair an effect may change: both in the table, not the null country, not the same.
struct SPair
{
  CCountry* self = nullptr;
  CCountry* target = nullptr;
  explicit operator bool() const { return self != nullptr && target != nullptr && self != target; }
  // The status is the one self holds towards target, so the order of the two matters. Both
  // pointers are dereferenced here without a check: test the pair first.
  CDiplomacyStatus& Status() const { return self->GetRelation(target->GetCountryTag()); }
  void UpdateKnowledge() const
  {
    target->UpdateKnowledge();
    self->UpdateKnowledge();
  }
};

SPair PairOf(const CCountryTag& self, const CCountryTag& target)
{
  // Either pointer may be null and both may be the same country; nothing is rejected here, so
  // callers test the result before using it.
  return {CEffect::GetChangeableCountry(self), CEffect::GetChangeableCountry(target)};
}

// Kind must offer Init with both tags and a date, and Apply. Callers check beforehand that no such
// agreement stands, since nothing here looks for a duplicate.
template <typename Kind> void MakeAgreement(const SPair& pair)
{
  auto relation = std::make_unique<Kind>();
  relation->Init(pair.self->GetCountryTag(), pair.target->GetCountryTag(), Today());
  relation->Apply();
  // Ownership passes to the diplomacy object here, so the local pointer is empty afterwards and
  // anything needing the relation must come before this line.
  CCurrentGameState::GetInstance()->GetDiplomacy().AddRelation(std::move(relation));
  pair.UpdateKnowledge();
}

// The relation must be the one read from the pair's status while it still stood. Knowledge is
// refreshed last so that both countries see the state after the ending.
void EndAgreement(const SPair& pair, CRelation* relation)
{
  CCurrentGameState::GetInstance()->GetDiplomacy().EndRelation(relation);
  pair.UpdateKnowledge();
}
// The key's line naming the scope's country and the target, when the status's state asks for one.
CString& DescribePair(CString& out, const char* key, const CCountryTag& self, const CCountryTag& target,
                      bool (*shown)(const CDiplomacyStatus&))
{
  const SPair pair = PairOf(self, target);
  // The status is only consulted for a usable pair. With an unusable one, such as a target equal
  // to the scope's country, the line is still written although Execute would change nothing.
  if (pair && !shown(pair.Status()))
    return out;
  return AppendLocalised(out, key, {{"COUNTRY", self.GetName()}, {"TARGET_COUNTRY", target.GetName()}});
}
} // namespace

// The condition passed here is the same one Execute tests, so the line disappears when the effect
// would change nothing. The same holds for the other effects described through DescribePair;
// change both places together.
CString& CGuaranteeEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return DescribePair(out, "START_GUARANTEE_EFFECT", scope.country, GetTarget(scope),
                      [](const CDiplomacyStatus& status) { return !status.IsGuaranting(); });
}

CString& CEndGuaranteeEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return DescribePair(out, "END_GUARANTEE_EFFECT", scope.country, GetTarget(scope),
                      [](const CDiplomacyStatus& status) { return status.IsGuaranting(); });
}

CString& CStartNonAggressionEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return DescribePair(out, "START_NON_AGGRESSION_PACT_EFFECT", scope.country, GetTarget(scope),
                      [](const CDiplomacyStatus& status) { return !status.HasNap(); });
}

CString& CEndNonAggressionEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return DescribePair(out, "END_NON_AGGRESSION_PACT_EFFECT", scope.country, GetTarget(scope),
                      [](const CDiplomacyStatus& status) { return status.HasNap(); });
}

CString& CLeaveAllianceEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return DescribePair(out, "LEAVE_ALLIANCE_EFFECT", scope.country, GetTarget(scope),
                      [](const CDiplomacyStatus& status) { return status.GetAlliance() != nullptr; });
}

CString& CGrantMilitaryAccessEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return DescribePair(out, "GRANT_MILITARY_ACCESS_EFFECT", scope.country, GetTarget(scope),
                      [](const CDiplomacyStatus& status) { return !status.HasMilitaryAccess(); });
}

CString& CRevokeMilitaryAccessEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return DescribePair(out, "REVOKE_MILITARY_ACCESS_EFFECT", scope.country, GetTarget(scope),
                      [](const CDiplomacyStatus& status) { return status.HasMilitaryAccess(); });
}

void CGuaranteeEffect::Execute(CEventScope& scope, int32_t) const
{
  const SPair pair = PairOf(scope.country, GetTarget(scope));
  if (pair && !pair.Status().IsGuaranting())
    MakeAgreement<CGuarantee>(pair);
}

void CEndGuaranteeEffect::Execute(CEventScope& scope, int32_t) const
{
  const SPair pair = PairOf(scope.country, GetTarget(scope));
  // The state is tested before the relation is fetched, so EndAgreement is not called when no
  // guarantee stands.
  if (pair && pair.Status().IsGuaranting())
    EndAgreement(pair, pair.Status().GetGuarantee());
}

void CStartNonAggressionEffect::Execute(CEventScope& scope, int32_t) const
{
  const SPair pair = PairOf(scope.country, GetTarget(scope));
  if (pair && !pair.Status().HasNap())
    MakeAgreement<CNap>(pair);
}

void CEndNonAggressionEffect::Execute(CEventScope& scope, int32_t) const
{
  const SPair pair = PairOf(scope.country, GetTarget(scope));
  if (pair && pair.Status().HasNap())
    EndAgreement(pair, pair.Status().GetNap());
}

// Describes by hand instead of through DescribePair because its text takes a single argument, the
// highlighted target. It keeps the same rule: silent if the pair is already allied, written if the
// pair is unusable.
CString& CCreateAllianceEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  const SPair pair = PairOf(scope.country, target);
  if (pair && pair.Status().GetAlliance() != nullptr)
    return out;
  return AppendLocalised(out, "ALLIANCE_EFFECT", {{"WHO", HighlightedTag(target)}});
}

void CCreateAllianceEffect::Execute(CEventScope& scope, int32_t) const
{
  const SPair pair = PairOf(scope.country, GetTarget(scope));
  // An accepted proposal makes a new alliance whatever holds: a second one would stand beside the first.
  if (!pair || pair.Status().GetAlliance() != nullptr)
    return;
  // The alliance is made by running the diplomatic action itself as if the target had already
  // agreed. The type must be set to ACCEPT before Execute, which is what makes this an answer and
  // not an offer.
  CAllianceAction proposal(pair.self->GetCountryTag(), pair.target->GetCountryTag(), Today());
  proposal.SetType(CDiplomaticAction::ACCEPT);
  proposal.Execute();
}

void CLeaveAllianceEffect::Execute(CEventScope& scope, int32_t) const
{
  const SPair pair = PairOf(scope.country, GetTarget(scope));
  if (pair && pair.Status().GetAlliance() != nullptr)
    EndAgreement(pair, pair.Status().GetAlliance());
}

// Access is given to the scope's country alone, or to the members of an organisation. The early
// return looks only at the scope's country: if it already has access, the other members are not
// visited either.
void CGrantMilitaryAccessEffect::Execute(CEventScope& scope, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  const SPair pair = PairOf(scope.country, target);
  if (!pair || pair.Status().HasMilitaryAccess())
    return;
  const CDiplomaticOrganisation* organisation =
      IsForOrganisation() ? CCurrentGameState::GetInstance()->GetDiplomaticOrganisation(
                                static_cast<uint32_t>(GetOrganisationId()))
                          : nullptr;
  // An organisation id that finds nothing ends up here as well, and the access is then granted to
  // the scope's country with id 0.
  if (organisation == nullptr)
    pair.Status().SetMilitaryAccess(true, 0);
  else
    for (const CCountryTag& member : organisation->GetMemberTags())
      if (CCountry* country = GetChangeableCountry(member); country != nullptr && country != pair.target)
        country->GetRelation(target).SetMilitaryAccess(true, GetOrganisationId());
  pair.UpdateKnowledge();
}

void CRevokeMilitaryAccessEffect::Execute(CEventScope& scope, int32_t) const
{
  const SPair pair = PairOf(scope.country, GetTarget(scope));
  if (!pair || !pair.Status().HasMilitaryAccess())
    return;
  // Clears the flag of this pair alone; relations of other organisation members towards the target
  // are not touched.
  pair.Status().SetMilitaryAccess(false, 0);
  pair.UpdateKnowledge();
}

void CEmbargoFlagEffect::ReadValue(const ScriptToken& value)
{
  CBoolEffect::ReadValue(value);
  // The text is looked up as a country tag only when the base class recognised none of its own
  // values.
  if (!m_This && !m_From && !m_Value)
    m_Target = FindTag(value);
}

CString& CEmbargoFlagEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  static const char* const KEYS[2][2] = {{"TRADEEMBARGO_CANCEL_EFFECT", "TRADEEMBARGO_EFFECT"},
                                         {"WEAPONEMBARGO_CANCEL_EFFECT", "WEAPONEMBARGO_EFFECT"}};
  // Three cases: a yes value or "this" has FROM embargo the scope's country, "from" turns that
  // round, and a plain tag has FROM embargo the tagged country. Execute repeats this choice and
  // must stay in step.
  const bool reversed = !m_Value && !m_This && m_From;
  CString embargoing;
  if (m_Value)
  {
    // For a yes value the scope's value is taken as an organisation id and the organisation is
    // named as the embargoing side. Without a positive id or a match the name stays empty.
    const CDiplomaticOrganisation* organisation =
        scope.value > 0 ? CCurrentGameState::GetInstance()->GetDiplomaticOrganisation(static_cast<uint32_t>(scope.value))
                        : nullptr;
    if (organisation != nullptr)
      embargoing = organisation->GetLocalisedName();
  }
  else
    embargoing = (reversed ? scope.country : scope.fromCountry).GetName();
  const CCountryTag embargoed = m_Value || m_This ? scope.country : reversed ? scope.fromCountry : m_Target;
  // The first index picks weapons or trade, the second setting or cancelling: a trade embargo
  // being lifted reads KEYS[0][0].
  LocalisedText text = GetText(TEXT_TAG, CString(KEYS[IsArms() ? 1 : 0][Sets() ? 1 : 0]));
  text.SetArgument(CString("COUNTRY"), embargoing);
  text.SetArgument(CString("TARGET_COUNTRY"), embargoed.GetName());
  out += text.ToString(GetDisplayGrammar());
  return out;
}

void CEmbargoFlagEffect::Execute(CEventScope& scope, int32_t) const
{
  // The embargoing side is the FROM country unless the value is "from".
  const bool reversed = !m_Value && !m_This && m_From;
  const CCountryTag embargoing = reversed ? scope.country : scope.fromCountry;
  const CCountryTag embargoed = m_Value || m_This ? scope.country : reversed ? scope.fromCountry : m_Target;
  const SPair pair = PairOf(embargoing, embargoed);
  if (!pair)
    return;
  CWorldMarket& market = *CWorldMarket::GetInstance();
  if (IsArms())
  {
    // The status is set on the embargoing side only and carries the scope's value along with the
    // flag.
    pair.Status().SetArmsEmbargo(Sets(), scope.value);
    // The market is told in both directions, so that the block holds whichever of the two is the
    // buyer.
    market.SetArmsEmbargo(embargoing, embargoed, Sets());
    market.SetArmsEmbargo(embargoed, embargoing, Sets());
  }
  else
  {
    pair.Status().SetEmbargo(Sets(), scope.value);
    market.SetEmbargo(embargoing, embargoed, Sets());
    market.SetEmbargo(embargoed, embargoing, Sets());
  }
}

void CRelationEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_VALUE: reader.ReadFixedPoint(m_Amount); return;
  case KEYWORD_WHO: m_Who.ReadValue(reader.GetValueToken()); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

CString& CRelationEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // Whole relation points; the colour follows the sign of the amount itself.
  const CString much = ColouredWholeAmount(m_Amount);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Without a running game or a valid local country the long text is used, which names both sides.
  // The short one leaves out the acting country because it is the player's own.
  const bool local = state != nullptr && state->GetLocalCountry().IsValid() &&
                     state->GetLocalCountry().GetIndex() == scope.country.GetIndex();
  if (local)
    return AppendLocalised(out, "RELATION_CHANGE_SHORT", {{"PASSIVE", GetTarget(scope).GetName()}, {"MUCH", much}});
  return AppendLocalised(out, "RELATION_CHANGE", {{"PASSIVE", GetTarget(scope).GetName()},
                                                  {"ACTIVE", scope.country.GetName()}, {"MUCH", much}});
}

void CRelationEffect::Execute(CEventScope& scope, int32_t) const
{
  const SPair pair = PairOf(scope.country, GetTarget(scope));
  // The points are added on the target's side, towards the scope's country.
  if (pair)
    pair.target->AddRelationValue(scope.country, m_Amount);
}

void CThreatEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_VALUE:
  {
    // Script gives whole points and the field holds thousandths: 5 becomes 5000. The product is
    // formed in 64 bits and then clamped, so 3000000 ends at 2147483647 instead of wrapping.
    const int64_t amount = reader.GetValueToken().ToInt64() * 1000;
    m_Amount = static_cast<int32_t>(std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    return;
  }
  case KEYWORD_WHO:
  case KEYWORD_WHICH:
    // Both keys fill the same fields, so the last one read wins. "all" clears the tag, and a tag
    // read later switches the flag off again.
    m_All = reader.GetValueToken().IsType(KEYWORD_ALL);
    m_Target = m_All ? CCountryTag() : FindTag(reader.GetValueToken());
    return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

CString& CThreatEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // Amounts are read as whole thousands, so 1000 is the smallest positive one; zero and below take
  // the removing text.
  return AppendLocalised(out, m_Amount >= 1000 ? "ADD_THREAT_EFFECT" : "REMOVE_THREAT_EFFECT",
                         {{"COUNTRY", scope.country.GetName()},
                          {"TARGET_COUNTRY", m_All ? CString("ALL") : m_Target.GetName()},
                          {"VALUE", CString(CFixedPoint::FromRaw(m_Amount))}});
}

void CThreatEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* self = GetChangeableCountry(scope.country);
  if (self == nullptr)
    return;
  const CFixedPoint amount = CFixedPoint::FromRaw(m_Amount);
  if (m_All)
  {
    // The spread takes a size without sign and the direction as a separate factor: -5000 is passed
    // as 5 with a factor of minus one. It starts from the acting capital in both cases.
    if (m_Amount >= 0)
      self->SpreadThreat(amount, CFixedPoint::One(), self->GetActingCapitalLocation());
    else
      self->SpreadThreat(CFixedPoint::FromRaw(-m_Amount), -CFixedPoint::One(), self->GetActingCapitalLocation());
    return;
  }
  const SPair pair = PairOf(scope.country, m_Target);
  if (!pair)
    return;
  // Threat is kept by the one who feels it, so the target's relation towards the scope's country
  // changes.
  CDiplomacyStatus& perceived = pair.target->GetRelation(scope.country);
  // The sum is made in 64 bits and floored at zero: a threat of 3000 with an amount of -5000 gives
  // 0, not -2000.
  perceived.SetThreat(
      CFixedPoint::FromSaturatedRaw(std::max<int64_t>(0, int64_t{perceived.GetThreat().GetRaw()} + m_Amount)));
}
