/*
 * Brings a country into a faction, either at its own request (GetValue() true: the actor joins the
 * recipient's) or by invitation (false: the recipient joins the actor's). The shared code speaks
 * of joiner and faction owner, roles that swap between the two parties with that value. IsAllowed
 * weighs war, dependence, influence, neutrality and alignment. Execute acts on the answer, and on
 * acceptance moves the joiner and its subjects in before it ends alliances and sends messages. War
 * is tested in both, as it can break out while a request waits.
 */
#include "diplomacy/factionaction.h"

#include "audio/sound.h"
#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/aijudgement.h"
#include "diplomacy/diplomacystatus.h"
#include "politics/alignment.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <cmath>

namespace
{
bool Leads(const CCountry& country)
{
  const CFaction* faction = country.GetFaction();
  return faction != nullptr && faction->IsValid() && faction->GetFactionLeader() == country.GetCountryTag();
}

bool HasRealFaction(const CCountry& country)
{
  const CFaction* faction = country.GetFaction();
  return faction != nullptr && faction->IsValid();
}

// Shown only: the distance of the alignment to the faction's group in whole units.
CString DistanceText(const CAlignment& alignment, const CFaction& faction)
{
  const CIdeologyGroup* group = faction.GetIdeologyGroup();
  if (group == nullptr)
    return CString();
  // Straight-line distance: offsets of 30 and 40 show as 50.00. It is worked in doubles for the
  // text alone; IsWithinJoinDistance makes the decision.
  const double dx = alignment.GetX().Get() - group->GetPosition().x.Get();
  const double dy = alignment.GetY().Get() - group->GetPosition().y.Get();
  return CString(std::sqrt(dx * dx + dy * dy), 2);
}

CString FactionComment(const char* prefix, const CFaction* faction)
{
  return CString(prefix) + (faction != nullptr ? faction->GetTag() : CString());
}
} // namespace

// War with one member is enough. A missing country or a null faction gives false, so callers must
// test for those themselves.
bool CFactionAction::IsJoinerAtWarWithFaction() const
{
  const CCountry* joiner = GetJoiner().GetCountry();
  const CCountry* owner = GetFactionOwner().GetCountry();
  if (joiner == nullptr || owner == nullptr || !joiner->IsAtWar() || owner->GetFaction() == nullptr)
    return false;
  for (const CCountryTag& member : owner->GetFaction()->GetMembers())
    if (joiner->GetRelation(member).GetWar() != nullptr)
      return true;
  return false;
}

int32_t CFactionAction::IsAllowed(CString* reason) const
{
  int32_t level = 3;
  // Has to stay ahead of the country pointers, which are used below without a null test of their
  // own.
  if (!HasParties())
    return 0;
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  if (actor->IsGovernmentInExile() || recipient->IsGovernmentInExile())
    return 0;
  const CCountry& joiner = *GetJoiner().GetCountry();
  const CCountry& owner = *GetFactionOwner().GetCountry();
  // The owner must lead a valid faction, which is also what lets its faction be dereferenced
  // further down. The joiner must not be in a valid one yet.
  if (!Leads(owner) || HasRealFaction(joiner))
    return 0;
  if (CheckNotSelf(&level, reason) || CheckRecognised(&level, reason) || CheckDiplomatNotEnroute(&level, reason))
    return level;
  if (IsJoinerAtWarWithFaction())
  {
    if (reason != nullptr)
      *reason = CString(GetValue() ? "MISSING LOC for some of recipient's faction at war with actor"
                                   : "MISSING LOC for some of actor's faction at war with recipient");
    return 1;
  }
  if (recipient->IsPuppet())
  {
    if (reason != nullptr)
    {
      LocalisedText text = GetText(TEXT_TAG, "DIP_THEY_PUPPET");
      text.SetArgument(CString("OVERLORD"), recipient->GetOverlord().GetName());
      *reason = text.ToString(GetDisplayGrammar());
    }
    return 1;
  }
  if (CheckInfluence(&level, reason,
                     GetValue() ? DEFINE_DIPLOMACY_JOIN_FACTION_DIPLO_COST : DEFINE_DIPLOMACY_INVITE_FACTION_DIPLO_COST))
    return level;
  // Either way it is the joiner's neutrality that is tested: the actor's on a request, the
  // recipient's on an invitation, each against its own define.
  if (GetValue() ? CheckActorNeutrality(&level, reason, DEFINE_DIPLOMACY_JOIN_FACTION_NEUTRALITY)
                 : CheckRecipientNeutrality(&level, reason, DEFINE_DIPLOMACY_INVITE_FACTION_NEUTRALITY))
    return level;
  const CFaction& faction = *owner.GetFaction();
  // A joiner near enough keeps the level reached so far; one too far off gets 1 and a text with
  // the limit, the faction and the present distance.
  if (joiner.GetAlignment().IsWithinJoinDistance(faction))
    return level;
  if (reason != nullptr)
  {
    LocalisedText text = GetText(TEXT_TAG, GetValue() ? "FACTION_DISTANCE" : "FACTION_DISTANCE_2");
    text.SetArgument(CString("VAL"), CString(GetDefine(DEFINE_ALIGNMENT_FACTION_JOIN_DIST), 2));
    text.SetArgument(CString("FACTION"), faction.GetName());
    text.SetArgument(CString("VALC"), DistanceText(joiner.GetAlignment(), faction));
    *reason = text.ToString(GetDisplayGrammar());
  }
  return 1;
}

void CFactionAction::Execute()
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr || IsJoinerAtWarWithFaction())
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  TextVariableList variables = MakeMessageVariables();
  // The owner is one of the two countries tested above, but its faction may still be null, so the
  // branches below allow for that.
  CFaction* faction = GetFactionOwner().GetCountry()->GetFaction();
  const CCountryTag local = state.GetLocalCountry();
  if (GetType() == ACCEPT && faction != nullptr)
  {
    // The actor pays in both directions, and on acceptance, so a refused request is not charged
    // here.
    actor->ChangeDiplomaticInfluence(
        -GetDefine(GetValue() ? DEFINE_DIPLOMACY_JOIN_FACTION_DIPLO_COST : DEFINE_DIPLOMACY_INVITE_FACTION_DIPLO_COST));
    variables.push_back({CString("JOINER"), GetJoiner().GetName()});
    variables.push_back({CString("FACTION"), faction->GetName()});
    variables.push_back({CString("COMMENT"), FactionComment("FACTIONCOMMENT_", faction)});
    CCountry& joiner = *GetJoiner().GetCountry();
    joiner.JoinFaction(faction, false, true);
    // Subjects follow the joiner into the faction. The test looks at the direct overlord, so a
    // subject of a subject is not picked up by this loop.
    for (int32_t index = 0; index < state.GetCountryCount(); ++index)
    {
      CCountry* subject = CCountryDataBase::GetInstance()->GetCountry(index);
      if (subject != nullptr && subject != &joiner && subject->GetOverlord() == GetJoiner())
        subject->JoinFaction(faction, false, true);
    }
    // Taken by value after the joining, so the loop does not walk the faction's own list while
    // relations are being ended.
    const CList<CCountryTag> members = faction->GetMembers();
    for (const CCountryTag& member : members)
      EndAppliedRelation(joiner.GetRelation(member).GetAlliance());

    // Worked out after the joining, so a local player who has just come in as joiner or subject
    // counts as a member.
    bool member = false;
    for (const CCountryTag& tag : faction->GetMembers())
      member = member || (local.IsValid() && tag == local);
    // On an accepted invitation the inviter gets its own message and the invited player none,
    // since the last branch leaves the recipient out; other players get the general one.
    if (!GetValue() && local.IsValid() && local == GetActor())
      SendActionResult(*this, {"FACTIONINVITEACCEPT", nullptr, nullptr}, variables, EMessagePlace::RECIPIENT,
                       "diplomaticsuccess");
    else if (GetValue() && member)
    {
      // A member of the faction the actor joined hears of it as its actor does.
      const char* sound = "diplomaticsuccess";
      // This branch goes round SendActionResult, so it starts the sound itself, unless one of that
      // name is still playing.
      if (CSound* device = GetSoundDevice(); device != nullptr && !device->IsPlayingByName(CString(sound)))
        device->PlayDefaultByName(CString(sound));
      CMessageHandler& handler = CMessageHandler::Get();
      handler.HandleMessage(CMessage(handler.FindMessageType(CString("FACTIONJOINACCEPT")), variables, GetActor(),
                                     recipient->GetActingCapitalLocation(), GetRecipient()));
    }
    else if (!(local.IsValid() && local == GetRecipient()))
      SendActionResult(*this, {nullptr, nullptr, "FACTIONJOINACCEPTOTHER"}, variables);
  }
  else if (GetType() == DECLINE && local.IsValid() && local == GetActor())
  {
    variables.push_back({CString("FACTION"), faction != nullptr ? faction->GetName() : CString()});
    variables.push_back({CString("BAD_COMMENT"), FactionComment("FACTIONCOMMENTBAD_", faction)});
    variables.push_back({CString("COMMENT_BAD"), FactionComment("FACTIONCOMMENTBAD_", faction)});
    SendActionResult(*this, {GetValue() ? "FACTIONJOINDECLINCE" : "FACTIONINVITEDECLINCE", nullptr, nullptr},
                     variables, EMessagePlace::OTHER_PARTY, "diplomaticfailure");
  }
  // Reached after a proposal or a refusal too, not just after a joining.
  UpdateAfterDiplomaticChange(__FILE__, __LINE__);
}

CString CFactionAction::GetDescription() const
{
  return LocaliseKey(GetValue() ? "JOINFACTIONDESC" : "INVITEFACTIONDESC");
}

CString CFactionAction::GetRequestText() const
{
  const CCountry* owner = GetFactionOwner().GetCountry();
  const CFaction* faction = owner != nullptr ? owner->GetFaction() : nullptr;
  const CString name = faction != nullptr ? faction->GetName() : CString();
  LocalisedText text = GetText(TEXT_TAG, GetValue() ? "JOINFACTIONNEWDESC" : "INVITEFACTIONNEWDESC");
  text.SetArgument(CString("FACTION"), name);
  if (!GetValue())
    text.SetArgument(CString("COUNTRY"), LocalisedCountryName(GetRecipient()));
  return text.ToString(GetDisplayGrammar()) + "\n" +
         CostLine(GetDefine(GetValue() ? DEFINE_DIPLOMACY_JOIN_FACTION_DIPLO_COST
                                       : DEFINE_DIPLOMACY_INVITE_FACTION_DIPLO_COST));
}

int32_t CFactionAction::GetAIAcceptance() const
{
  const CCountryTag owner = GetFactionOwner();
  const CCountryTag joiner = GetJoiner();
  const CCountryTag recipient = GetRecipient();
  // One score function serves both directions because owner and joiner are passed in a fixed
  // order, whichever of them is the actor; the AI asked is the recipient's.
  return CallCountryAI(recipient, "DiploScore_InviteToFaction", &owner, &joiner, &recipient);
}

void CFactionAction::AskRecipient(CInGameIdler* idler) { AskThroughRequestDialog(idler, *this); }
