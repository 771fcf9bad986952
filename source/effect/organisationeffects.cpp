/*
 * Carries out the script effects that move a country in or out of an organisation, place it in
 * exile under a host, and open a vote. Describe appends an effect's text to the string it is
 * given, while Execute changes the live game state. Organisations are looked up anew at each call,
 * so one that cannot be found is dealt with there and not when the script is read. The event scope
 * supplies the countries: its own one is acted on, and FROM or the previous one serves as host or
 * initiator.
 */
#include "effect/organisationeffects.h"

#include "country/country.h"
#include "diplomacy/organisation.h"
#include "diplomacy/organisationaction.h"
#include "effect/effecttexts.h"
#include "map/areas.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>
#include <vector>

CString& CJoinOrganisationEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // Joins() is the sole difference between joining and leaving, both here and in Execute; the
  // leaving class overrides nothing else.
  const char* key = Joins() ? "JOIN_ORG_EFFECT" : "LEAVE_ORG_EFFECT";
  const CDiplomaticOrganisation* organisation = CCurrentGameState::GetInstance()->FindDiplomaticOrganisation(m_Text);
  if (organisation == nullptr)
    return AppendLocalised(out, key, {});
  return AppendLocalised(out, key,
                         {{"NAME", organisation->GetLocalisedName()}, {"COUNTRY", CString(scope.country.GetTag())}});
}

void CJoinOrganisationEffect::Execute(CEventScope& scope, int32_t) const
{
  CDiplomaticOrganisation* organisation = CCurrentGameState::GetInstance()->FindDiplomaticOrganisation(m_Text);
  // The country pointer serves just as a test that the scope names a country that can be changed;
  // the organisation itself is given the tag.
  if (organisation == nullptr || GetChangeableCountry(scope.country) == nullptr)
    return;
  if (Joins())
    organisation->AddMember(scope.country);
  else
    organisation->RemoveMember(scope.country);
}

CString& CFormGovernmentInExileAction::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  return AppendLocalised(out, m_Value ? "FORM_GOVERMENT_IN_EXILE" : "REVOKE_GOVERMENT_IN_EXILE", {});
}

void CFormGovernmentInExileAction::Execute(CEventScope& scope, int32_t) const
{
  CCountry* exile = GetChangeableCountry(scope.country);
  if (exile == nullptr)
    return;
  // FROM is the host. Without one, or when the country would be its own host, the handover is
  // skipped and just the exile flag below is set.
  const CCountry* host = GetChangeableCountry(scope.fromCountry);
  const CProvince* capital = host != nullptr && host != exile ? host->GetCapitalLocation() : nullptr;
  if (host != nullptr && host != exile)
  {
    const CContinent* continent = capital != nullptr ? capital->GetContinent() : nullptr;
    const CCountryTag& hostTag = host->GetCountryTag();
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    // Chosen before any changes hands: a province handed over does not draw its neighbours in.
    std::vector<CProvince*> handed;
    for (const int32_t id : exile->GetControlledProvinces())
    {
      CProvince* province = state.GetProvince(id);
      if (province == nullptr)
        continue;
      const COwnerArea* area = province->GetOwnerArea();
      // Either test is enough. A host with no capital leaves the continent null, which turns off
      // the first test, so just provinces in areas bordering the host pass. A province without an
      // owner area can still pass by its continent.
      if ((continent != nullptr && province->GetContinent() == continent) ||
          (area != nullptr && area->BordersCountry(hostTag)))
        handed.push_back(province);
    }
    for (CProvince* province : handed)
      province->ChangeController(hostTag, state.GetCurrentDate(), true, false, false);
    // The rebuilds follow the whole batch: ten provinces handed over cost one rebuild of each
    // kind, and an empty batch costs none.
    if (!handed.empty())
    {
      COwnerArea::RebuildAlliedAreas();
      COwnerArea::RebuildSupplierAreas();
    }
  }
  exile->SetGovernmentInExile(m_Value);
}

void CStartVotingEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  const ScriptToken& value = reader.GetValueToken();
  switch (key)
  {
  case KEYWORD_ORGANISATION: m_Organisation = value.ToInt(); return;
  case KEYWORD_ACTION: m_Action = value.ToInt(); return;
  case KEYWORD_WHO:
    if (value.IsType(KEYWORD_SCOPE))
      m_Scope = true;
    else
      m_Initiator = CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
    return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

CCountryTag CStartVotingEffect::GetInitiator(const CEventScope& scope) const
{
  // The last assignment wins, so FROM is the fallback, a tag given in "who" replaces it, and
  // "scope" replaces both. With FROM = GER and who = ENG the initiator is ENG. Index 0 counts as
  // no tag given.
  CCountryTag initiator = scope.fromCountry;
  if (m_Initiator.GetIndex() != 0)
    initiator = m_Initiator;
  if (m_Scope)
    initiator = CCountryDataBase::GetInstance()->GetCountryByTag(scope.prevCountry.GetCharPtr());
  return initiator;
}

CString& CStartVotingEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CDiplomaticOrganisationActionDefinition* definition =
      COrganisationActionDefinitionTable::Get()->GetDefinition(m_Action);
  // The organisation named in the text comes from the action's definition, while Execute goes by
  // m_Organisation. Without a definition the line is still appended, with NAME, DESC and
  // ORGANISATION blank.
  const CDiplomaticOrganisation* organisation =
      definition != nullptr && definition->GetOrganisation() > 0
          ? CCurrentGameState::GetInstance()->GetDiplomaticOrganisation(static_cast<uint32_t>(definition->GetOrganisation()))
          : nullptr;
  LocalisedText text = GetText(TEXT_TAG, CString("NEW_DIPLO_VOTING"));
  text.SetArgument(CString("NAME"), definition != nullptr ? definition->GetLocalisedName() : CString());
  text.SetArgument(CString("DESC"), definition != nullptr ? definition->GetLocalisedDescription() : CString());
  text.SetArgument(CString("ORGANISATION"), organisation != nullptr ? organisation->GetLocalisedName() : CString());
  text.SetArgument(CString("INITIATOR"), CString(GetInitiator(scope).GetTag()));
  text.SetArgument(CString("ACTOR"), definition != nullptr && definition->IsAll() ? Localise("AFFECTS_ALL_ACTOR")
                                                                                  : CString(scope.country.GetTag()));
  out += text.ToString(GetDisplayGrammar());
  return out;
}

void CStartVotingEffect::Execute(CEventScope& scope, int32_t) const
{
  // The test for a positive id comes before the cast, since a negative id would otherwise wrap to
  // a huge unsigned number.
  CDiplomaticOrganisation* organisation =
      m_Organisation > 0 ? CCurrentGameState::GetInstance()->GetDiplomaticOrganisation(static_cast<uint32_t>(m_Organisation))
                         : nullptr;
  if (organisation == nullptr || organisation->GetCounter() > 0 || organisation->HasVoting())
    return;
  const CDiplomaticOrganisationActionDefinition* definition =
      COrganisationActionDefinitionTable::Get()->GetDefinition(m_Action);
  // The new action is passed as a temporary unique_ptr, so this effect keeps no hold on it and can
  // run again with a fresh one.
  organisation->StartVoting(std::make_unique<CDiplomaticOrganisationAction>(GetInitiator(scope), scope.country,
                                                                            definition, m_Organisation),
                            organisation->GetLeader());
}
