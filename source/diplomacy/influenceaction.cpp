/*
 * Checks, carries out and describes two actions that each tie a country to a faction through a
 * relation object, CInfluence or CAlign. In both, IsAllowed returns 0 without a reason where the
 * action makes no sense, 1 with a reason for an obstacle found here, and otherwise the level left
 * by the shared checks. Execute does not call IsAllowed but tests again for a tie that exists
 * already, so a repeated start adds no second relation. A start sends messages with the faction's
 * name, pull and duration, while a stop only ends the tie and refreshes both countries' knowledge.
 */
#include "diplomacy/influenceaction.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "politics/faction.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

namespace
{
// A faction pointer alone proves nothing, since the object may be an invalid one that stands for
// no faction; both tests are needed before its members or leader mean anything.
bool IsRealFaction(const CFaction* faction) { return faction != nullptr && faction->IsValid(); }

// Whole days, or the text of "UNLIMITED" for a negative define.
CString Days(EDiplomacyDefine define)
{
  const CFixedPoint days = GetDefine(define);
  return days < CFixedPoint() ? LocaliseKey("UNLIMITED") : CString(days, 0);
}

// A missing modifier is shown as zero, so callers may pass the result of a failed lookup.
CString AlignTowards(const CStaticModifier* modifier)
{
  return CString(modifier != nullptr ? modifier->GetValueFlexible(MODIFIER_ALIGN_TOWARDS) : CFixedPoint(), 2);
}

// Searches the country's own text variables and takes the first match; without a country or such a
// variable the title is empty.
CString MonarchTitleOf(const CCountryTag& tag)
{
  CCountry* country = tag.GetCountry();
  if (country == nullptr)
    return CString();
  for (const STextVariable& variable : country->GetTextVariables())
    if (variable.key == CString("MONARCHTITLE"))
      return variable.value;
  return CString();
}

bool AtWarWithMember(const CCountry& country, const CFaction& faction)
{
  if (!country.IsAtWar())
    return false;
  for (const CCountryTag& member : faction.GetMembers())
    if (country.GetRelation(member).GetWar() != nullptr)
      return true;
  return false;
}
} // namespace

// --- Influence ---

int32_t CInfluenceNation::IsAllowed(CString* reason) const
{
  int32_t level = 3;
  if (!HasParties())
    return 0;
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  // Influence runs from inside a real faction to a country outside one, and a puppet cannot be its
  // target.
  if (!IsRealFaction(actor->GetFaction()) || IsRealFaction(recipient->GetFaction()) || recipient->IsPuppet())
    return 0;
  // A recipient with an overlord is open to that overlord alone; one without an overlord is open
  // to any actor that passes the other tests.
  if (!recipient->GetOverlord().IsNull() && recipient->GetOverlord() != GetActor())
    return 0;
  if (actor->GetNumberOfOwnedProvinces() < 1 || recipient->GetNumberOfOwnedProvinces() < 1)
    return 0;
  // The second check runs only if the first found nothing, so it cannot overwrite the first one's
  // level and reason.
  if (!CheckNotSelf(&level, reason))
    CheckDiplomatNotEnroute(&level, reason);
  return level;
}

void CInfluenceNation::Execute()
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return;
  // Stopping comes before the faction tests, so an actor that has left its faction can still end
  // its influence.
  if (!GetValue())
  {
    actor->EndInfluence(GetRecipient());
    actor->UpdateKnowledge();
    recipient->UpdateKnowledge();
    return;
  }
  const CFaction* faction = actor->GetFaction();
  if (!IsRealFaction(faction))
    return;
  // One influence per faction is enough: if any member, the actor included, influences the
  // recipient, this start is dropped without a relation or a message.
  for (const CCountryTag& member : faction->GetMembers())
    if (recipient->GetRelation(member).IsBeingInfluenced())
      return;
  auto influence = std::make_unique<CInfluence>();
  influence->Init(GetActor(), GetRecipient(), GetDate());
  // Ownership passes on here and the local pointer is empty afterwards, which is why the texts
  // below draw on the faction and not on the relation.
  AddAppliedRelation(std::move(influence));

  TextVariableList variables = MakeChancelleryVariables(*this);
  variables.push_back({CString("VAL"), AlignTowards(faction->GetModifier())});
  variables.push_back({CString("TIME"), Days(DEFINE_DIPLOMACY_DAYS_OF_INFLUENCE_RELATION_CHANGE)});
  variables.push_back({CString("FACTION"), faction->GetName()});
  // The title of the country the local player plays, whichever part it has.
  variables.push_back({CString("MONARCHTITLE"), MonarchTitleOf(CCurrentGameState::GetInstance()->GetLocalCountry())});
  SendActionResult(*this, {"WEINFLUENCE", "THEYINFLUENCE", "OTHERINFLUENCE"}, variables, EMessagePlace::RECIPIENT);
  actor->UpdateKnowledge();
  recipient->UpdateKnowledge();
}

CString CInfluenceNation::GetDescription() const { return LocaliseKey(GetValue() ? "INFLDESC" : "STOPNFLDESC"); }

CString CInfluenceNation::GetRequestText() const
{
  if (!GetValue())
  {
    LocalisedText stop = GetText(TEXT_TAG, "STOPINFLNEWDESC");
    stop.SetArgument(CString("RECIPIENT"), GetRecipient().GetName());
    return stop.ToString(GetDisplayGrammar());
  }
  const CCountry* actor = GetActor().GetCountry();
  const CFaction* faction = actor != nullptr ? actor->GetFaction() : nullptr;
  LocalisedText text = GetText(TEXT_TAG, "INFLNEWDESC");
  text.SetArgument(CString("RECIPIENT"), GetRecipient().GetName());
  text.SetArgument(CString("TIME"), Days(DEFINE_DIPLOMACY_DAYS_OF_INFLUENCE_RELATION_CHANGE));
  // The actor or its faction may be missing here, and the text is still built, with a zero pull
  // and an empty name.
  text.SetArgument(CString("VAL"), AlignTowards(faction != nullptr ? faction->GetModifier() : nullptr));
  text.SetArgument(CString("FACTION"), faction != nullptr ? faction->GetName() : CString());
  return text.ToString(GetDisplayGrammar());
}

// --- Alignment ---

const CStaticModifier* CInfluenceAllianceLeader::GetAlignModifier() const
{
  // Goes through the recipient's present faction, so the answer changes when the recipient changes
  // faction; Execute uses it to tell whether the actor is aligned.
  const CCountry* recipient = GetRecipient().GetCountry();
  const CFaction* faction = recipient != nullptr ? recipient->GetFaction() : nullptr;
  return faction != nullptr ? faction->GetModifier() : nullptr;
}

int32_t CInfluenceAllianceLeader::IsAllowed(CString* reason) const
{
  int32_t level = 3;
  if (!HasParties())
    return 0;
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  if (actor->GetNumberOfOwnedProvinces() < 1 || recipient->GetNumberOfOwnedProvinces() < 1)
    return 0;
  const CDiplomacyStatus& status = actor->GetRelation(GetRecipient());
  if (GetValue())
  {
    // A start needs an actor outside any real faction, not a puppet, at peace with the recipient
    // and not yet aligned with it.
    if (IsRealFaction(actor->GetFaction()) || status.GetWar() != nullptr || status.HasAlign() || actor->IsPuppet())
      return 0;
  }
  else if (!status.HasAlign())
    return 0;
  // The value is tested last, so a stop passes the same checks as a start and then leaves with
  // their level; the faction tests below concern a start alone.
  if (CheckNotSubject(&level, reason) || CheckRecognised(&level, reason) || CheckDiplomatNotEnroute(&level, reason) ||
      CheckInfluence(&level, reason, DEFINE_DIPLOMACY_ALIGN_DIPLO_COST) || CheckNotAtWar(&level, reason) ||
      !GetValue())
    return level;
  const CFaction* faction = recipient->GetFaction();
  if (!IsRealFaction(faction))
  {
    if (reason != nullptr)
      *reason = LocaliseKey("ALIGN_NO_FACTION");
    return 1;
  }
  // Alignment is addressed to the leader only. If A leads a faction and B is a member, an action
  // sent to B gets level 1 and a reason naming A.
  if (faction->GetFactionLeader().GetIndex() != GetRecipient().GetIndex())
  {
    if (reason != nullptr)
    {
      LocalisedText text = GetText(TEXT_TAG, "ALIGN_NOT_LEADER");
      text.SetArgument(CString("FACTION"), faction->GetName());
      text.SetArgument(CString("LEADER"), faction->GetFactionLeader().GetName());
      *reason = text.ToString(GetDisplayGrammar());
    }
    return 1;
  }
  // Being at peace with the leader is not enough, as the actor may still be fighting another
  // member.
  if (AtWarWithMember(*actor, *faction))
  {
    if (reason != nullptr)
      *reason = LocaliseKey("AT_WAR_WITH_FACTION");
    return 1;
  }
  return level;
}

void CInfluenceAllianceLeader::Execute()
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return;
  const CStaticModifier* modifier = GetAlignModifier();
  // The timed modifier on the actor serves as the sign of an alignment; without a modifier to look
  // for, the actor counts as not aligned, and a stop then does nothing.
  const bool holds = modifier != nullptr && actor->HasTimedModifier(modifier);
  if (!GetValue())
  {
    if (!holds)
      return;
    // Ending an alignment changes no influence points here and sends no message.
    actor->EndAlignment(GetRecipient());
    actor->UpdateKnowledge();
    recipient->UpdateKnowledge();
    return;
  }
  if (holds)
    return;
  auto align = std::make_unique<CAlign>();
  align->Init(GetActor(), GetRecipient(), GetDate());
  AddAppliedRelation(std::move(align));
  // Charged after the test for an existing alignment, so a repeated start costs nothing.
  actor->ChangeDiplomaticInfluence(-GetDefine(DEFINE_DIPLOMACY_ALIGN_DIPLO_COST));

  const CFaction* faction = recipient->GetFaction();
  TextVariableList variables = MakeChancelleryVariables(*this);
  const CStaticModifierTable* table = GetStaticModifiers();
  // The message finds its modifier in the static table by the faction's key, whereas
  // GetRequestText takes it from GetAlignModifier; a change to the pull shown has to cover both.
  variables.push_back({CString("VAL"), AlignTowards(faction != nullptr && table != nullptr
                                                        ? FindStaticModifier(*table, faction->GetAlignTowardsKey())
                                                        : nullptr)});
  variables.push_back({CString("TIME"), Days(DEFINE_DIPLOMACY_DAYS_OF_ALIGN_RELATION_CHANGE)});
  variables.push_back({CString("FACTION"), faction != nullptr ? faction->GetName() : CString()});
  SendActionResult(*this, {"WEALIGN", "THEYALIGN", "OTHERALIGN"}, variables, EMessagePlace::RECIPIENT);
  actor->UpdateKnowledge();
  recipient->UpdateKnowledge();
}

CString CInfluenceAllianceLeader::GetDescription() const
{
  return LocaliseKey(GetValue() ? "ALIGNDESC" : "STOPALIGNDESC");
}

CString CInfluenceAllianceLeader::GetRequestText() const
{
  if (!GetValue())
  {
    LocalisedText stop = GetText(TEXT_TAG, "STOPALIGNNEWDESC");
    stop.SetArgument(CString("RECIPIENT"), GetRecipient().GetName());
    return stop.ToString(GetDisplayGrammar());
  }
  const CCountry* recipient = GetRecipient().GetCountry();
  const CFaction* faction = recipient != nullptr ? recipient->GetFaction() : nullptr;
  LocalisedText text = GetText(TEXT_TAG, "ALIGNNEWDESC");
  text.SetArgument(CString("RECIPIENT"), GetRecipient().GetName());
  text.SetArgument(CString("TIME"), Days(DEFINE_DIPLOMACY_DAYS_OF_ALIGN_RELATION_CHANGE));
  // As with influence, a missing recipient or faction gives a zero pull and an empty name, not a
  // failure.
  text.SetArgument(CString("VAL"), AlignTowards(GetAlignModifier()));
  text.SetArgument(CString("FACTION"), faction != nullptr ? faction->GetName() : CString());
  return text.ToString(GetDisplayGrammar());
}
