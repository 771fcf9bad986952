/*
 * Decides whether one country may guarantee another, then adds or ends that guarantee as a
 * relation object and reports it. IsAllowed returns 0 without a reason when the action is out of
 * the question, and otherwise the level its checks leave. Execute does not call IsAllowed, so it
 * tests again what it depends on. Both work from the actor's status towards the recipient, in
 * which a guarantee of either direction shows.
 */
#include "diplomacy/guaranteeaction.h"

#include "config/defines.h"
#include "config/rule.h"
#include "country/country.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "politics/faction.h"
#include "text/localisedtext.h"

namespace
{
// A country without a rule set counts as having the rule off.
bool HasAllianceGuaranteeRule(const CCountry& country)
{
  const CRule* rules = country.GetRules();
  return rules != nullptr && rules->GetValue(RULE_ALLIANCE_GUARANTEE);
}

void Guarantee(const CCountryTag& guarantor, const CCountryTag& guaranteed, const CTorDate& start, bool forAlly)
{
  auto guarantee = std::make_unique<CGuarantee>(forAlly);
  guarantee->Init(guarantor, guaranteed, start);
  AddAppliedRelation(std::move(guarantee));
}
} // namespace

int32_t CGuaranteeAction::IsAllowed(CString* reason) const
{
  int32_t level = 3;
  if (!HasParties())
    return 0;
  const CCountry* actor = GetActor().GetCountry();
  if (actor == nullptr || GetRecipient().GetCountry() == nullptr)
    return 0;
  const CDiplomacyStatus& status = actor->GetRelation(GetRecipient());
  // GetGuarantee is set for either direction, IsGuaranting only for the actor's own; past this
  // test, a guarantee found below is therefore the recipient's.
  if (status.IsGuaranting())
    return 0;
  // A check that returns true has settled the level and ends the chain, so the order here decides
  // which obstacle is reported.
  if (CheckNotSelf(&level, reason) || CheckRecognised(&level, reason) || CheckDiplomatNotEnroute(&level, reason) ||
      CheckInfluence(&level, reason, DEFINE_DIPLOMACY_GUARANTEE_DIPLO_COST))
    return level;
  if (status.GetGuarantee() == nullptr)
  {
    if (!CheckNotAtWar(&level, reason))
      CheckActorNeutrality(&level, reason, DEFINE_DIPLOMACY_GUARANTEE_NEUTRALITY_LIMIT);
    return level;
  }
  if (reason != nullptr)
    *reason = LocaliseKey("THEYGUARANT");
  return 1;
}

void CGuaranteeAction::Execute()
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return;
  if (GetValue())
  {
    Guarantee(GetActor(), GetRecipient(), GetDate(), false);
    const CFaction* faction = actor->GetFaction();
    if (HasAllianceGuaranteeRule(*actor) && faction != nullptr && faction->IsValid())
    {
      // The loop walks a local list, apart from the faction whose members gain relations
      // meanwhile. With five members, one of them already guaranteeing an outside recipient, it
      // adds three guarantees besides the actor's.
      const CList<CCountryTag> members = faction->GetMembers();
      for (const CCountryTag& member : members)
      {
        // A second guarantee of the pair would take the first's place in the statuses while the register kept
        // both; a member never guarantees itself.
        const CCountry* country = member.GetCountry();
        if (member == GetActor() || member == GetRecipient() || country == nullptr ||
            country->GetRelation(GetRecipient()).GetGuarantee() != nullptr)
          continue;
        Guarantee(member, GetRecipient(), GetDate(), true);
      }
    }
    // Charged once to the actor, however many members followed.
    actor->ChangeDiplomaticInfluence(-GetDefine(DEFINE_DIPLOMACY_GUARANTEE_DIPLO_COST));
  }
  else
  {
    const CDiplomacyStatus& status = actor->GetRelation(GetRecipient());
    if (!status.IsGuaranting())
      return;
    // Ends the pair's own guarantee; the faction's members are not visited, unlike in the branch
    // above.
    EndAppliedRelation(status.GetGuarantee());
    actor->AddRelationValue(GetRecipient(), GetDefine(DEFINE_DIPLOMACY_REVOKE_GUARANTEE_RELATION_CHANGE));
    // The define is added as it stands, so its sign decides whether influence is gained or lost.
    actor->ChangeDiplomaticInfluence(GetDefine(DEFINE_DIPLOMACY_REVOKE_GUARANTEE_DIPLO_COST));
  }
  const TextVariableList variables = MakeChancelleryVariables(*this);
  if (GetValue())
    SendActionResult(*this, {"WEGUARAT", "GUARATOUS", "GUARATOOTHER"}, variables);
  else
    SendActionResult(*this, {"GUARACANCELTOTHEM", "GUARACANCELTOUS", "GUARACANCELTOTHEM"}, variables);
  actor->UpdateKnowledge();
  recipient->UpdateKnowledge();
}

CString CGuaranteeAction::GetDescription() const { return LocaliseKey("GUARANTDESC"); }

CString CGuaranteeAction::GetRequestText() const
{
  LocalisedText request = GetText(TEXT_TAG, "GUARANTNEWDESC");
  request.SetArgument(CString("COUNTRY"), LocalisedCountryName(GetRecipient()));
  CString text = request.ToString(GetDisplayGrammar());
  const CCountry* actor = GetActor().GetCountry();
  if (actor != nullptr && HasAllianceGuaranteeRule(*actor))
    text += "\n" + LocaliseKey("ALLIES_GUARANT");
  return text + "\n" + CostLine(GetDefine(DEFINE_DIPLOMACY_GUARANTEE_DIPLO_COST));
}
