/*
 * Runs script effects that redraw relations between countries, and writes their tooltips. Describe
 * appends text to the given string, or leaves it as it was when there is nothing to tell; Execute
 * turns the scope's tags into countries, gives up if they do not fit, and then changes the shared
 * game state and its diplomacy register. Ordinary and vassal releases go through one routine, and
 * both vassal effects tie the bond with the same helper. Old ties have to end before new ones are
 * made, and knowledge is refreshed after the changes.
 */
#include "effect/diplomaticeffects.h"

#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "diplomacy/embargoaction.h"
#include "diplomacy/organisation.h"
#include "diplomacy/traderoute.h"
#include "diplomacy/war.h"
#include "commands/vassalcommands.h"
#include "messages/messagehandler.h"
#include "effect/effecttexts.h"
#include "politics/faction.h"
#include "politics/rebelfaction.h"
#include "politics/revoltmanager.h"
#include "province/province.h"
#include "script/id.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
// Looks the target up in the overlord's own list of vassals, so a tag without a country has none
// and the answer is false.
bool IsVassalOf(const CCountryTag& target, const CCountryTag& overlord)
{
  const CCountry* country = overlord.GetCountry();
  return country != nullptr && country->GetVassals().Contains(target);
}

// A tag without a country counts as landless, so callers need no null test of their own.
bool OwnsProvinces(const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  return country != nullptr && country->GetNumberOfOwnedProvinces() > 0;
}

// The status's agreements of every kind the register holds end, then access, guarantee and debts go both ways.
void EndTreaties(CCountry& vassal)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CDiplomacy& diplomacy = state.GetDiplomacy();
  // Index 0 is the null country, so the walk starts at 1.
  for (int32_t i = 1; i < state.GetCountryCount(); ++i)
  {
    CCountry* other = state.GetCountry(i);
    if (other == nullptr || other == &vassal)
      continue;
    // The agreements are read from the vassal's side only and ended through the register, while
    // the plain flags further down are kept per direction and need both statuses.
    CDiplomacyStatus& toward = vassal.GetRelation(other->GetCountryTag());
    diplomacy.EndRelation(toward.GetAlliance());
    diplomacy.EndRelation(toward.GetDependency());
    diplomacy.EndRelation(toward.GetNap());
    diplomacy.EndRelation(toward.GetAlign());
    diplomacy.EndRelation(toward.GetInfluence());
    // The guarantee ends in the register too: a relation left there would link itself again when a save of
    // the game is loaded.
    diplomacy.EndRelation(toward.GetGuarantee());
    CDiplomacyStatus& back = other->GetRelation(vassal.GetCountryTag());
    for (CDiplomacyStatus* status : {&toward, &back})
    {
      status->SetMilitaryAccess(false);
      status->SetGuarantee(nullptr);
      status->SetAllowDebts(false);
    }
  }
}
// The vassal bond, the overlord's alignment, faction and government, and a better relation.
void BindVassal(CCountry& overlord, CCountry& vassal, const CTorDate& today)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CCountryTag& o = overlord.GetCountryTag();
  const CCountryTag& v = vassal.GetCountryTag();
  vassal.SetAlignmentCord(overlord.GetAlignmentCord());
  if (overlord.HasFaction())
    vassal.JoinFaction(overlord.GetFaction(), false, true);
  // The bond is a register object like any other agreement: it is initialised with the overlord
  // first and the vassal second, and the overlord's status points to it as its dependency.
  auto bond = std::make_unique<CVassal>();
  bond->Init(o, v, today);
  // The move below hands ownership to the register and leaves bond unusable, so this plain pointer
  // is what Apply is called through afterwards. It owns nothing.
  CVassal* held = bond.get();
  overlord.GetRelation(v).SetDependency(held);
  state.GetDiplomacy().AddRelation(std::move(bond));
  held->Apply();
  overlord.AddRelationValue(v, CFixedPoint(500));
  // The government changes before the posts are filled, so ministers are chosen for a country that
  // already has the overlord's government.
  vassal.SetGovernment(overlord.GetGovernment(), true);
  vassal.FillMinisterPositions(true, false);
}

// The target's cores in province order (the country keeps no list of its cores) that pass the test.
template <typename Test> CList<CProvince*> CoresOf(const CCountryTag& target, Test test)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CList<CProvince*> provinces;
  // Walks the whole province table from id 1. The result is a separate list, so provinces may
  // change owner while a caller works through it.
  for (int32_t id = 1; id < state.GetProvinceCount(); ++id)
    if (CProvince* province = state.GetProvince(id))
      if (province->HasCore(target) && test(*province))
        provinces.Append(province);
  return provinces;
}

// Gives null both when the id finds nothing and when it finds an object of another kind, since the
// cast is checked. Callers treat null as no rebels in this scope.
CRebelFaction* ScopeRebels(const CEventScope& scope)
{
  return dynamic_cast<CRebelFaction*>(IdRegistry::Find(scope.rebelFaction));
}
} // namespace

// Uses the same two tests as the start of Execute, so a target they turn away gets no line.
CString& CCreateVassalEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  if (IsVassalOf(target, scope.country) || !OwnsProvinces(target))
    return out;
  LocalisedText text = GetText(TEXT_TAG, CString("CREATE_VASSAL_EFFECT"));
  text.SetArgument(CString("COUNTRY"), scope.country.GetName());
  text.SetArgument(CString("TARGET_COUNTRY"), target.GetName());
  out += text.ToString(GetDisplayGrammar());
  return out;
}

// Works in a fixed order: provinces first, then faction, wars and treaties, then the new alliance
// and bond, and the refreshes last. The tests for null countries come before the first change, so
// a refused run leaves nothing half done.
void CCreateVassalEffect::Execute(CEventScope& scope, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  if (IsVassalOf(target, scope.country) || !OwnsProvinces(target))
    return;
  CCountry* vassal = GetChangeableCountry(target);
  CCountry* overlord = GetChangeableCountry(scope.GetFromCountry());
  // Without a FROM country the overlord would be the null country, whose statuses every scope without one
  // shares; and no country is its own vassal.
  if (vassal == nullptr || overlord == nullptr || vassal == overlord)
    return;
  const CCountryTag& v = vassal->GetCountryTag();
  const CCountryTag& o = overlord->GetCountryTag();
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate today = state.GetCurrentDate();

  // The overlord's cores that either of them holds go back to it; the list shrinks as they go.
  const CList<int32_t> owned = vassal->GetOwnedProvinces();
  // Walks the copied ids. A core of the overlord that a third country controls fails the test and
  // stays with the vassal; one controlled by the overlord or the vassal is handed over.
  for (const int32_t id : owned)
    if (CProvince* province = state.GetProvince(id))
      if (province->HasCore(o) && (province->GetController() == v || province->GetController() == o))
        province->Conquer(o, today, true, true, false);

  vassal->LeaveFaction(false);
  // Walks a copy, so the loop does not depend on the active list staying unchanged while the
  // vassal is taken out of its wars.
  const CList<CWar*> wars = state.GetActiveWars();
  for (CWar* war : wars)
    if (war->IsAttacker(v))
      war->RemoveAttacker(v);
    else if (war->IsDefender(v))
      war->RemoveDefender(v);
  // Has to come before the alliance and the bond below: it ends alliances and dependencies with
  // every other country, the overlord included, and would undo them if it ran later.
  EndTreaties(*vassal);

  auto alliance = std::make_unique<CAlliance>();
  alliance->Init(o, v, today);
  // Applied while the pointer is still held here; after the move into the register the local one
  // must not be used.
  alliance->Apply();
  state.GetDiplomacy().AddRelation(std::move(alliance));
  BindVassal(*overlord, *vassal, today);

  // Both sides are refreshed only once the bond, alliance and provinces are settled, so neither
  // works from a state in between.
  vassal->UpdateKnowledge();
  overlord->UpdateKnowledge();
  overlord->RefreshAfterRelationChange();
  vassal->RefreshAfterRelationChange();
}

// The derived effect changes only the text key, so both forms of annexation share this body.
CString& CInheritEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  LocalisedText text = GetText(TEXT_TAG, CString(GetDescriptionKey()));
  text.SetArgument(CString("WHO"), LocalisedHighlightedTag(GetTarget(scope)));
  out += text.ToString(GetDisplayGrammar());
  return out;
}

// HandsOver is the one thing that differs in the run between the plain and the surrender form; the
// annexation itself is left to the annexing country.
void CInheritEffect::Execute(CEventScope& scope, int32_t) const
{
  if (CCountry* annexer = GetChangeableCountry(scope.country))
    annexer->Annex(GetTarget(scope), HandsOver());
}

CString& CReleaseCountryEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return DescribeTarget(out, scope, GetTarget(scope));
}

// Takes the target as an argument instead of reading it from the effect, so that a target drawn at
// random can be described too. The rebel tag is no nation, so the faction's independence tag is
// named in its place.
CString& CReleaseCountryEffect::DescribeTarget(CString& out, const CEventScope& scope, const CCountryTag& target) const
{
  CCountryTag named = target;
  if (IsRebelTag(target))
  {
    const CRebelFaction* faction = ScopeRebels(scope);
    named = faction != nullptr ? faction->GetIndependenceTag() : CCountryTag();
  }
  // Catches a null target as well as rebels without a faction in the scope.
  if (named.GetIndex() == 0)
    return out;
  return AppendLocalised(out, "RELEASE_VASSAL_EFFECT", {{"TARGET", HighlightedTag(named)}});
}

void CReleaseCountryEffect::Execute(CEventScope& scope, int32_t) const { Release(scope, GetTarget(scope), false); }

// Rebels take a path of their own and ignore asVassal. For other targets all checks come before
// the first change, and the bond is tied only after independence is granted.
void CReleaseCountryEffect::Release(CEventScope& scope, const CCountryTag& target, bool asVassal) const
{
  // Released for the rebels: the scope's faction wins its nation's independence from the scope's country.
  if (IsRebelTag(target))
  {
    if (CRebelFaction* faction = ScopeRebels(scope))
      faction->WinIndependence(scope.country);
    return;
  }
  CCountry* releaser = GetChangeableCountry(scope.country);
  CCountry* released = GetChangeableCountry(target);
  if (releaser == nullptr || released == nullptr || released == releaser)
    return;
  bool possible = false;
  // The tag must be on the releaser's list of possible puppets; an empty list therefore refuses
  // every target.
  for (const CCountryTag& puppet : releaser->GetPossiblePuppets())
    possible = possible || puppet.GetIndex() == target.GetIndex();
  if (!possible)
    return;

  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CCountryTag& own = releaser->GetCountryTag();
  const int32_t capital = releaser->GetCapitalId();
  // Picks cores the releaser both owns and controls, without its capital. If it holds the target's
  // cores 3, 7 and 9, its capital is 7 and an enemy occupies 9, only 3 goes over.
  const CList<CProvince*> provinces = CoresOf(target, [&own, capital](const CProvince& province)
                                              {
                                                return province.GetId() != capital && province.GetOwner() == own &&
                                                       province.GetController() == own;
                                              });
  CRevoltManager::GetInstance()->GrantIndependence(target, provinces);
  // BindVassal fills the minister posts itself, after changing the government, so the other branch
  // does it just for a country that stays independent.
  if (asVassal)
    BindVassal(*releaser, *released, state.GetCurrentDate());
  else
    released->FillMinisterPositions(true, false);
  released->UpdateKnowledge();
  releaser->UpdateKnowledge();

  // A status without a withheld recognition recognises: every country that owns land recognises the released
  // one by ending what it or the released country withheld.
  for (int32_t i = 1; i < state.GetCountryCount(); ++i)
  {
    CCountry* other = state.GetCountry(i);
    if (other == nullptr || other == released || other == releaser || other->GetNumberOfOwnedProvinces() == 0)
      continue;
    state.GetDiplomacy().EndRelation(other->GetRelation(target).GetRecognition());
  }
}

void CReleaseVassalEffect::ReadValue(const ScriptToken& value)
{
  // Cleared first, because a scope word returns early and must not keep a random choice from an
  // earlier read.
  m_Random = false;
  if (ReadScopeWord(value))
    return;
  m_Target = CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
  // "random", and a tag of no country, pick among the possible puppets.
  m_Random = m_Target.GetIndex() == 0;
}

// A random target is drawn anew on every call and moves the scope's random state on, so call it
// once per use and keep the result. A fixed target leaves the state alone.
CCountryTag CReleaseVassalEffect::Resolve(CEventScope& scope) const
{
  if (!m_Random)
    return GetTarget(scope);
  CCountry* country = GetChangeableCountry(scope.country);
  // The empty test also protects the remainder below, which cannot be taken with a size of zero.
  if (country == nullptr || country->GetPossiblePuppets().IsEmpty())
    return CCountryTag();
  const CCountryList& puppets = country->GetPossiblePuppets();
  // The remainder is a position in the list. With 3 puppets and a draw of 7, pick is 1: the first
  // puppet lowers it to 0 and the second is returned.
  uint32_t pick = NextQuickRandom(scope.random) % static_cast<uint32_t>(puppets.GetSize());
  for (const CCountryTag& puppet : puppets)
    if (pick-- == 0)
      return puppet;
  return CCountryTag();
}

// Overrides this step and not Describe because a draw changes the scope's random state, and
// Describe is given a const scope.
CString& CReleaseVassalEffect::FormatDescription(CString& out, CEventScope& scope, int32_t depth,
                                                 const CString&, int32_t index) const
{
  CString own;
  DescribeTarget(own, scope, Resolve(scope));
  return FormatTree(out, own, scope, depth, index);
}

// The target is resolved before the release starts, so one draw serves the whole run. An empty
// draw gives the null tag, which Release turns away.
void CReleaseVassalEffect::Execute(CEventScope& scope, int32_t) const { Release(scope, Resolve(scope), true); }

CString& CSecedeProvinceEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CProvince* province = GetChangeableProvince(scope.province);
  const CCountryTag target = Resolve(scope);
  if (province == nullptr || target.GetIndex() == 0 || province->GetOwner().GetIndex() == target.GetIndex())
    return out;
  return AppendLocalised(out, "SECEDE_PROVINCE", {{"WHERE", LocalisedHighlighted(province->GetName())},
                                                  {"WHO", LocalisedHighlightedTag(target)}});
}

// For the rebel tag the scope's faction decides who receives this province. Without a faction the
// null tag comes back, and both the tooltip and the run stop on it.
CCountryTag CSecedeProvinceEffect::Resolve(const CEventScope& scope) const
{
  const CCountryTag target = GetTarget(scope);
  if (!IsRebelTag(target))
    return target;
  const CRebelFaction* faction = ScopeRebels(scope);
  return faction != nullptr ? faction->GetDefectionTarget(GetChangeableProvince(scope.province)) : CCountryTag();
}

void CSecedeProvinceEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = GetChangeableProvince(scope.province);
  const CCountryTag target = Resolve(scope);
  if (province == nullptr || GetChangeableCountry(target) == nullptr)
    return;
  // The acting country is the scope's own tag, or the one the scope derives when that tag is
  // empty.
  const int32_t self = scope.country.GetIndex() != 0 ? scope.country.GetIndex() : scope.GetCountry().GetIndex();
  const CTorDate today = CCurrentGameState::GetInstance()->GetCurrentDate();
  // The target takes back control of its own province, or the province passes to it.
  if (province->GetController().GetIndex() == self && province->GetOwner().GetIndex() == target.GetIndex())
    province->Conquer(target, today, true, true, false);
  // Only ownership counts here, so the province passes even when a third country occupies it. With
  // acting country 4 and target 9, a province owned by 9 and controlled by 4 takes the step above,
  // and one owned by 4 takes this one.
  if (province->GetOwner().GetIndex() == self)
    province->Conquer(target, today, true, true, false);
}

CString& CReleaseEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  const CCountry* country = GetChangeableCountry(target);
  if (country == nullptr || country->GetNumberOfOwnedProvinces() > 0)
    return out;
  return AppendLocalised(out, "RELEASE", {{"WHO", LocalisedHighlightedTag(target)}});
}

void CReleaseEffect::Execute(CEventScope& scope, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  const CCountry* releaser = GetChangeableCountry(scope.country);
  if (releaser == nullptr || GetChangeableCountry(target) == nullptr || target.GetIndex() == scope.country.GetIndex())
    return;
  const CCountryTag& own = releaser->GetCountryTag();
  // Wider than the choice in Release: neither control nor the capital is tested, so an occupied
  // core and the releaser's capital are both included.
  const CList<CProvince*> provinces =
      CoresOf(target, [&own](const CProvince& province) { return province.GetOwner() == own; });
  // With no core to give, nothing happens, and independence is not granted to a country without
  // land.
  if (!provinces.IsEmpty())
    CRevoltManager::GetInstance()->GrantIndependence(target, provinces);
}

// --- Liberation, recognition and embargo ---

namespace
{
// The two countries of an effect, tested together. It counts as true only when both exist and
// differ, so one check covers a missing tag and a country aimed at itself.
struct SParties
{
  CCountry* actor = nullptr;
  CCountry* target = nullptr;
  explicit operator bool() const { return actor != nullptr && target != nullptr && actor != target; }
};

// Index 0 becomes a null pointer here, which keeps the null country out of the effects that use
// the pair.
SParties PartiesOf(const CCountryTag& actor, const CCountryTag& target)
{
  return {CEffect::GetChangeableCountry(actor), CEffect::GetChangeableCountry(target)};
}

CString& DescribePair(CString& out, const char* key, const CCountryTag& country, const CCountryTag& target)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  text.SetArgument(CString("COUNTRY"), country.GetName());
  text.SetArgument(CString("TARGET_COUNTRY"), target.GetName());
  out += text.ToString(GetDisplayGrammar());
  return out;
}

// Starts a message's variables with the local player's own; the list is empty when there is no
// local country. Callers append their entries to the returned copy.
TextVariableList LocalPlayerVariables()
{
  TextVariableList variables;
  if (CCountry* player = CCurrentGameState::GetInstance()->GetLocalCountry().GetCountry())
    variables = player->GetTextVariables();
  return variables;
}

// The validity test comes first, so that an unset local tag does not match some other tag by its
// index alone.
bool IsLocal(const CCountryTag& tag)
{
  const CCountryTag local = CCurrentGameState::GetInstance()->GetLocalCountry();
  return local.IsValid() && local.GetIndex() == tag.GetIndex();
}

// Direction matters: an embargo by the target against the actor is not found. The walk goes
// through all relations in the register and stops at the first match.
CRelation* FindEmbargo(const CCountryTag& actor, const CCountryTag& target)
{
  for (CRelation* relation : CCurrentGameState::GetInstance()->GetDiplomacy().GetRelations())
    if (relation->GetRelationType() == KEYWORD_EMBARGO && relation->GetFirst() == actor &&
        relation->GetSecond() == target)
      return relation;
  return nullptr;
}
} // namespace

CString& CLiberateEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  if (IsVassalOf(target, scope.country) || !OwnsProvinces(target))
    return out;
  return DescribePair(out, "LIBERATE_EFFECT", scope.country, target);
}

void CLiberateEffect::Execute(CEventScope& scope, int32_t) const
{
  // The liberated country is passed first and the liberator second, the reverse of the order in
  // the pair.
  if (const SParties parties = PartiesOf(scope.country, GetTarget(scope)))
    LiberateCountry(*parties.target, *parties.actor);
}

CString& CLiberatePuppetEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return DescribePair(out, "LIBERATE_EFFECT", scope.country, GetTarget(scope));
}

// Undoes the ties in order: bond and alliance, faction, wars, then access and guarantees. The loss
// of goodwill, the election and the announcement follow once the puppet stands alone.
void CLiberatePuppetEffect::Execute(CEventScope& scope, int32_t) const
{
  const SParties parties = PartiesOf(scope.country, GetTarget(scope));
  if (!parties)
    return;
  CCountry& overlord = *parties.actor;
  CCountry& puppet = *parties.target;
  const CCountryTag& p = puppet.GetCountryTag();
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CDiplomacyStatus& toward = overlord.GetRelation(p);
  state.GetDiplomacy().EndRelation(toward.GetDependency());
  state.GetDiplomacy().EndRelation(toward.GetAlliance());
  puppet.LeaveFaction(false);
  for (CWar* war : state.GetActiveWars())
  {
    if (war->IsAttacker(p))
      war->RemoveAttacker(p);
    else if (war->IsDefender(p))
      war->RemoveDefender(p);
  }
  // Access and guarantee are kept per direction, so the statuses of both countries are cleared.
  for (CDiplomacyStatus* status : {&toward, &puppet.GetRelation(overlord.GetCountryTag())})
  {
    status->SetMilitaryAccess(false);
    status->SetGuarantee(nullptr);
  }
  // Only the puppet's opinion is lowered here, not the overlord's.
  puppet.AddRelationValue(overlord.GetCountryTag(), CFixedPoint(-75));
  // Tells the election whether the puppet is the local player's country.
  puppet.HoldElection(IsLocal(p));
  AnnounceFreedCountry(puppet, overlord);
  puppet.UpdateKnowledge();
  overlord.UpdateKnowledge();
}

CString& CRecogniseEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  if (IsVassalOf(target, scope.country) || !OwnsProvinces(target))
    return out;
  return DescribePair(out, "RECOGNISE_EFFECT", scope.country, target);
}

// The recognition is registered in every case that passes the pair test; the part after it only
// decides which message the local player gets, if any.
void CRecogniseEffect::Execute(CEventScope& scope, int32_t) const
{
  const SParties parties = PartiesOf(scope.country, GetTarget(scope));
  if (!parties)
    return;
  const CCountryTag& actor = parties.actor->GetCountryTag();
  const CCountryTag& target = parties.target->GetCountryTag();
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  auto recognition = std::make_unique<CRecognise>();
  recognition->Init(actor, target, state.GetCurrentDate());
  recognition->Apply();
  state.GetDiplomacy().AddRelation(std::move(recognition));
  // The recognised player is not told.
  if (IsLocal(target) && !IsLocal(actor))
    return;
  TextVariableList variables = LocalPlayerVariables();
  variables.push_back({CString("ACTOR"), actor.GetName()});
  variables.push_back({CString("RECIPIENT"), target.GetName()});
  variables.push_back({CString("MESSENGER"), Localise("MESSAGE_HEAD_CHAN")});
  CMessageHandler& handler = CMessageHandler::Get();
  // When the player is the actor the text is WERECOGNISE; when neither side is the player it is
  // RECOGNISEOTHER. The case with the player as target has already returned.
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(IsLocal(actor) ? "WERECOGNISE" : "RECOGNISEOTHER")),
                                 variables, actor, parties.target->GetActingCapitalLocation(), target));
}

CString& CEmbargoEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  LocalisedText text = GetText(TEXT_TAG, CString("EMBARGO_EFFECT"));
  // Stays empty when the scope has no FROM country and no first organisation exists; the line is
  // still written.
  CString country;
  if (scope.fromCountry.GetIndex() != 0)
    country = scope.fromCountry.GetName();
  else if (const CDiplomaticOrganisation* first = CCurrentGameState::GetInstance()->GetDiplomaticOrganisation(1))
    country = first->GetLocalisedName();
  text.SetArgument(CString("COUNTRY"), country);
  text.SetArgument(CString("TARGET_COUNTRY"), GetTarget(scope).GetName());
  out += text.ToString(GetDisplayGrammar());
  return out;
}

void CEmbargoEffect::Execute(CEventScope& scope, int32_t) const
{
  const SParties parties = PartiesOf(scope.country, GetTarget(scope));
  if (!parties)
    return;
  const CCountryTag& actor = parties.actor->GetCountryTag();
  const CCountryTag& target = parties.target->GetCountryTag();
  // A second embargo would be a second relation, its costs charged again.
  if (FindEmbargo(actor, target) != nullptr)
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // Goes through the diplomatic action instead of adding a relation directly, so that the action's
  // costs are charged as well.
  CEmbargoAction embargo(actor, target, state.GetCurrentDate());
  embargo.SetValue(true);
  embargo.Execute();
  // Ending a route takes it off the list being walked.
  for (CDiplomacyStatus* status : {&parties.actor->GetRelation(target), &parties.target->GetRelation(actor)})
  {
    // Fetched when each status has its turn, so a route that the first pass has already taken off
    // both lists is not ended a second time.
    const CList<CTradeRoute*> routes = status->GetTradeRoutes();
    for (CTradeRoute* route : routes)
      state.GetDiplomacy().EndRelation(route);
  }
}
