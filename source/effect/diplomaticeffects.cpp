#include "effect/diplomaticeffects.h"

#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "effect/effecttexts.h"
#include "politics/faction.h"
#include "politics/rebelfaction.h"
#include "politics/revoltmanager.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
bool IsVassalOf(const CCountryTag& target, const CCountryTag& overlord)
{
  const CCountry* country = overlord.GetCountry();
  return country != nullptr && country->GetVassals().Contains(target);
}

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
  for (int32_t i = 1; i < state.GetCountryCount(); ++i)
  {
    CCountry* other = state.GetCountry(i);
    if (other == nullptr || other == &vassal)
      continue;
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
} // namespace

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
  for (const int32_t id : owned)
    if (CProvince* province = state.GetProvince(id))
      if (province->HasCore(o) && (province->GetController() == v || province->GetController() == o))
        province->Conquer(o, today, true, true, false);

  vassal->LeaveFaction(false);
  const CList<CWar*> wars = state.GetActiveWars();
  for (CWar* war : wars)
    if (war->IsAttacker(v))
      war->RemoveAttacker(v);
    else if (war->IsDefender(v))
      war->RemoveDefender(v);
  EndTreaties(*vassal);

  auto alliance = std::make_unique<CAlliance>();
  alliance->Init(o, v, today);
  alliance->Apply();
  state.GetDiplomacy().AddRelation(std::move(alliance));
  vassal->SetAlignmentCord(overlord->GetAlignmentCord());
  if (overlord->HasFaction())
    vassal->JoinFaction(overlord->GetFaction(), false, true);
  auto bond = std::make_unique<CVassal>();
  bond->Init(o, v, today);
  CVassal* held = bond.get();
  overlord->GetRelation(v).SetDependency(held);
  state.GetDiplomacy().AddRelation(std::move(bond));
  held->Apply();
  overlord->AddRelationValue(v, CFixedPoint(500));
  vassal->SetGovernment(overlord->GetGovernment(), true);
  vassal->FillMinisterPositions(true, false);

  vassal->UpdateKnowledge();
  overlord->UpdateKnowledge();
  overlord->RefreshAfterRelationChange();
  vassal->RefreshAfterRelationChange();
}

CString& CInheritEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  LocalisedText text = GetText(TEXT_TAG, CString(GetDescriptionKey()));
  text.SetArgument(CString("WHO"), LocalisedHighlightedTag(GetTarget(scope)));
  out += text.ToString(GetDisplayGrammar());
  return out;
}

void CInheritEffect::Execute(CEventScope& scope, int32_t) const
{
  if (CCountry* annexer = GetChangeableCountry(scope.country))
    annexer->Annex(GetTarget(scope), HandsOver());
}

CString& CReleaseCountryEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  if (target.IsNull())
    return out;
  LocalisedText text = GetText(TEXT_TAG, CString("RELEASE_VASSAL_EFFECT"));
  text.SetArgument(CString("TARGET"), HighlightedTag(target));
  out += text.ToString(GetDisplayGrammar());
  return out;
}

void CReleaseCountryEffect::Execute(CEventScope& scope, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  // Released for the rebels: the scope's faction wins its nation's independence from the scope's country.
  if (IsRebelTag(target))
  {
    if (auto* faction = dynamic_cast<CRebelFaction*>(IdRegistry::Find(scope.rebelFaction)))
      faction->WinIndependence(scope.country);
    return;
  }
  CCountry* releaser = GetChangeableCountry(scope.country);
  CCountry* released = GetChangeableCountry(target);
  if (releaser == nullptr || released == nullptr || released == releaser)
    return;
  bool possible = false;
  for (const CCountryTag& puppet : releaser->GetPossiblePuppets())
    possible = possible || puppet.GetIndex() == target.GetIndex();
  if (!possible)
    return;

  // The target's cores in province order: the country keeps no list of its cores.
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CCountryTag& own = releaser->GetCountryTag();
  CList<CProvince*> provinces;
  for (int32_t id = 1; id < state.GetProvinceCount(); ++id)
    if (CProvince* province = state.GetProvince(id))
      if (province->HasCore(target) && id != releaser->GetCapitalId() && province->GetOwner() == own &&
          province->GetController() == own)
        provinces.Append(province);
  CRevoltManager::GetInstance()->GrantIndependence(target, provinces);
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
