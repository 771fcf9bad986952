/*
 * Appends the texts of the war effects and carries them out on the game state. Describe adds its
 * line to the caller's string and hands the same string back, while Execute changes the game; both
 * take the target from the scope. The three declaring effects meet in Declare, and the plain and
 * the limited war ask MayDeclare first. Joining and ending work on the CWar object that a relation
 * between two countries points to, and refresh the countries concerned afterwards. A country or
 * province that cannot be looked up makes Execute do nothing.
 */
#include "effect/wareffects.h"

#include "country/country.h"
#include "diplomacy/declarewaraction.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/organisation.h"
#include "diplomacy/war.h"
#include "effect/effecttexts.h"
#include "province/province.h"
#include "state/currentgamestate.h"

namespace
{
CTorDate Today() { return CCurrentGameState::GetInstance()->GetCurrentDate(); }

// A declaration of this country on the target may be made: both are countries of the table, neither is the
// rebels, and they do not fight each other yet. The same country declares nothing.
bool MayDeclare(const CCountryTag& self, const CCountryTag& target)
{
  // The lookup returns null for a country that cannot be changed, so it has to be tested before
  // the relation is read through it.
  const CCountry* country = CEffect::GetChangeableCountry(self);
  if (country == nullptr || CEffect::GetChangeableCountry(target) == nullptr ||
      self.GetIndex() == target.GetIndex())
    return false;
  // A relation holds a war pointer only while the two countries fight, so null here means that a
  // new war can start between them.
  return !IsRebelTag(self) && !IsRebelTag(target) && country->GetRelation(target).GetWar() == nullptr;
}

// The code's declaration takes true for a full war and false for a limited one.
void Declare(const CCountryTag& self, const CCountryTag& target, bool full, bool limitedDefensive = false)
{
  // The limited defensive mark goes in with the constructor, but full or limited is set separately
  // and must be in place before Execute runs the action.
  CDeclareWarAction declaration(self, target, Today(), limitedDefensive);
  declaration.SetValue(full);
  declaration.Execute();
}

// Brings a country up to date after its wars changed: knowledge first, then whatever follows from
// the relations. CEndWarEffect runs the same two steps by hand, because it has two countries to
// interleave.
void Refresh(CCountry& country)
{
  country.UpdateKnowledge();
  country.RefreshAfterRelationChange();
}

// Compares by country index, one entry after another; an empty list holds nothing.
bool Holds(const CList<CCountryTag>& side, const CCountryTag& tag)
{
  for (const CCountryTag& held : side)
    if (held.GetIndex() == tag.GetIndex())
      return true;
  return false;
}
} // namespace

// Asks the same MayDeclare as Execute, so the line appears just when running the effect would
// declare a war.
CString& CWarEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  if (!MayDeclare(scope.country, target))
    return out;
  return AppendLocalised(out, "WAR_EFFECT", {{"WHO", HighlightedTag(target)}});
}

void CWarEffect::Execute(CEventScope& scope, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  if (MayDeclare(scope.country, target))
    Declare(scope.country, target, true);
}

namespace
{
// The first country comes as ready text, not as a tag, because a limited war may name an
// organisation in its place.
CString& DescribeWar(CString& out, const char* key, const CString& country, const CCountryTag& target)
{
  return AppendLocalised(out, key, {{"COUNTRY", country}, {"TARGET_COUNTRY", target.GetName()}});
}
} // namespace

CString& CLimitedWarEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // Only a positive slot is looked up as an organisation. The test comes before the cast, since a
  // slot of -1 would otherwise turn into 4294967295. With 0, a negative slot or an unknown
  // organisation, the scope's country is named.
  const CDiplomaticOrganisation* organisation =
      scope.value > 0 ? CCurrentGameState::GetInstance()->GetDiplomaticOrganisation(static_cast<uint32_t>(scope.value))
                      : nullptr;
  return DescribeWar(out, "LIMITEDWAR_EFFECT",
                     organisation != nullptr ? organisation->GetLocalisedName() : scope.country.GetName(),
                     GetTarget(scope));
}

CString& CLimitedDefensiveWarEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return DescribeWar(out, "LIMITEDDEFWAR_EFFECT", scope.country.GetName(), GetTarget(scope));
}

// Walks the country table for those the target fights and collects the names of the side opposite
// the target. With the target attacking B and C, the war is found at B and again at C, so the text
// reads "B, C, B, C".
CString& CJoinWarEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  const CCountry* ally = GetChangeableCountry(target);
  if (ally == nullptr)
    return out;
  // A war is met once for each country of its other side, so its members may be named more than once.
  CString enemies;
  const auto add = [&enemies](const CList<CCountryTag>& side)
  {
    for (const CCountryTag& tag : side)
    {
      if (!enemies.IsEmpty())
        enemies += ", ";
      enemies += tag.GetName();
    }
  };
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // Country 0 is the null country, so the walk starts at 1.
  for (int32_t index = 1; index < state.GetCountryCount(); ++index)
  {
    const CCountry* other = state.GetCountry(index);
    if (other == nullptr || index == scope.country.GetIndex())
      continue;
    const CWar* war = ally->GetRelation(other->GetCountryTag()).GetWar();
    if (war == nullptr)
      continue;
    // The side listed is the one the target does not stand on: defenders when it attacks,
    // attackers when it defends. A war this country already fights on the target's side adds no
    // names.
    if (war->IsAttacker(target) && !war->IsAttacker(scope.country))
      add(war->GetDefenders());
    if (war->IsDefender(target) && !war->IsDefender(scope.country))
      add(war->GetAttackers());
  }
  // No names collected means no war to join, and the text stays as it was.
  if (enemies.IsEmpty())
    return out;
  return AppendLocalised(out, "JOIN_WAR_EFFECT", {{"COUNTRY", scope.country.GetName()},
                                                  {"TARGET_COUNTRY", target.GetName()}, {"ENEMIES", enemies}});
}

CString& CEndWarEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  const CCountry* self = GetChangeableCountry(scope.country);
  // The relation is read last, after both countries are known to exist.
  if (self == nullptr || GetChangeableCountry(target) == nullptr || self->GetRelation(target).GetWar() == nullptr)
    return out;
  return DescribeWar(out, "END_WAR_EFFECT", scope.country.GetName(), target);
}

void CLimitedWarEffect::Execute(CEventScope& scope, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  if (MayDeclare(scope.country, target))
    Declare(scope.country, target, false);
}

// Declares for the target's sake, so the tag handed to the declaration is the country to be
// defended, not one of its enemies. Nothing happens when this country is itself the target or
// already its enemy.
void CLimitedDefensiveWarEffect::Execute(CEventScope& scope, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  CCountry* self = GetChangeableCountry(scope.country);
  if (self == nullptr || GetChangeableCountry(target) == nullptr || target.GetIndex() == scope.country.GetIndex() ||
      self->IsEnemy(target))
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // One declaration takes on every enemy of the target that this country does not fight yet; a second one for
  // the same target would only open an empty war.
  for (const CWar* war : state.GetActiveWars())
    if (war->IsDefensiveLimited() && war->IsAttacker(scope.country) && Holds(war->GetLimitedDefended(), target))
      return;
  // Searches for one country that gives a reason to defend the target: it owns at least one
  // province, is not the rebels and fights the target. If countries 5 and 9 both qualify, 5
  // triggers the declaration and 9 is not looked at.
  for (int32_t index = 1; index < state.GetCountryCount(); ++index)
  {
    const CCountry* other = state.GetCountry(index);
    if (other == nullptr || other->GetNumberOfOwnedProvinces() < 1 || IsRebelTag(other->GetCountryTag()) ||
        index == target.GetIndex())
      continue;
    if (other->GetRelation(target).GetWar() == nullptr)
      continue;
    Declare(scope.country, target, true, true);
    // Leaving here keeps it to one declaration, however many enemies the target has.
    return;
  }
}

// Finds the target's wars through its relations with each other country and adds this country to
// the side the target is on.
void CJoinWarEffect::Execute(CEventScope& scope, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  CCountry* self = GetChangeableCountry(scope.country);
  const CCountry* ally = GetChangeableCountry(target);
  if (self == nullptr || ally == nullptr || self == ally)
    return;
  const CCountryTag& own = self->GetCountryTag();
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (int32_t index = 1; index < state.GetCountryCount(); ++index)
  {
    const CCountry* enemy = state.GetCountry(index);
    if (enemy == nullptr || enemy == self)
      continue;
    // A war against several enemies turns up once for each of them. The first time adds this
    // country; after that the membership test below keeps it from being added again.
    CWar* war = ally->GetRelation(enemy->GetCountryTag()).GetWar();
    if (war == nullptr)
      continue;
    // A country already on a side of the war stays where it is.
    if (!war->IsPartOfWar(own))
    {
      if (war->IsAttacker(target))
        war->AddAttacker(own, true, false);
      else if (war->IsDefender(target))
        war->AddDefender(own, true, false);
    }
    // Runs for each country the target fights, also when this country was on a side of that war
    // already.
    Refresh(*self);
  }
}

// Takes the target and then its vassals out of the one war found between the two countries; other
// wars of the target are not touched.
void CEndWarEffect::Execute(CEventScope& scope, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  CCountry* self = GetChangeableCountry(scope.country);
  CCountry* enemy = GetChangeableCountry(target);
  if (self == nullptr || enemy == nullptr || self == enemy)
    return;
  CWar* war = self->GetRelation(target).GetWar();
  if (war == nullptr)
    return;
  // Removes a tag from whichever side it stands on. A vassal that is on neither side is left
  // alone.
  const auto leave = [war](const CCountryTag& tag)
  {
    if (war->IsAttacker(tag))
      war->RemoveAttacker(tag, false);
    else if (war->IsDefender(tag))
      war->RemoveDefender(tag, false);
  };
  leave(target);
  // The loop goes over a copy of the vassal list, so a change to the original while vassals leave
  // and are refreshed cannot upset it.
  for (const CCountryTag& vassal : CList<CCountryTag>(enemy->GetVassals()))
  {
    leave(vassal);
    if (CCountry* country = GetChangeableCountry(vassal))
      Refresh(*country);
  }
  // Both countries update their knowledge before either is refreshed, so neither refresh works
  // while the other country's knowledge is out of date.
  enemy->UpdateKnowledge();
  self->UpdateKnowledge();
  self->RefreshAfterRelationChange();
  enemy->RefreshAfterRelationChange();
}

CString& CCasusBelliEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return AppendLocalised(out, "GAIN_CB", {{"WHO", LocalisedHighlightedTag(GetTarget(scope))}});
}

// Adds the claim to this country's own record; both countries must exist.
void CCasusBelliEffect::Execute(CEventScope& scope, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  CCountry* self = GetChangeableCountry(scope.country);
  if (self != nullptr && GetChangeableCountry(target) != nullptr)
    self->AddCasusBelli(target);
}

CString& CReversedCasusBelliEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return AppendLocalised(out, "REV_GAIN_CB",
                         {{"ACTIVE", LocalisedHighlightedTag(GetTarget(scope))},
                          {"PASSIVE", LocalisedHighlightedTag(scope.country)}});
}

// The mirror of CCasusBelliEffect: the target is looked up as the claimant and this country
// becomes the object of the claim.
void CReversedCasusBelliEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* claimant = GetChangeableCountry(GetTarget(scope));
  if (claimant != nullptr && GetChangeableCountry(scope.country) != nullptr)
    claimant->AddCasusBelli(scope.country);
}

CString& CChangeControllerEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CProvince* province = GetChangeableProvince(scope.province);
  const CCountryTag target = GetTarget(scope);
  // Controllers are compared by index, and a missing province is caught first, before its
  // controller is read.
  if (province == nullptr || province->GetController().GetIndex() == target.GetIndex())
    return out;
  return AppendLocalised(out, "CHANGE_CONTROLLER_EFFECT",
                         {{"WHERE", LocalisedHighlighted(province->GetName())}, {"WHO", HighlightedTag(target)}});
}

// Dates the change with the current game day and needs both a changeable province and an existing
// target country.
void CChangeControllerEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = GetChangeableProvince(scope.province);
  const CCountryTag target = GetTarget(scope);
  if (province != nullptr && GetChangeableCountry(target) != nullptr)
    province->ChangeController(target, Today(), true, true, false);
}
