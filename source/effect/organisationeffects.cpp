#include "effect/organisationeffects.h"

#include "country/country.h"
#include "diplomacy/organisation.h"
#include "effect/effecttexts.h"
#include "map/areas.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <vector>

CString& CJoinOrganisationEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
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
  if (organisation == nullptr || GetChangeableCountry(scope.country) == nullptr)
    return;
  if (Joins())
    organisation->AddMember(scope.country);
  else
    organisation->RemoveMember(scope.country);
}

void CFormGovernmentInExileAction::Execute(CEventScope& scope, int32_t) const
{
  CCountry* exile = GetChangeableCountry(scope.country);
  if (exile == nullptr)
    return;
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
      if ((continent != nullptr && province->GetContinent() == continent) ||
          (area != nullptr && area->BordersCountry(hostTag)))
        handed.push_back(province);
    }
    for (CProvince* province : handed)
      province->ChangeController(hostTag, state.GetCurrentDate(), true, false, false);
    if (!handed.empty())
    {
      COwnerArea::RebuildAlliedAreas();
      COwnerArea::RebuildSupplierAreas();
    }
  }
  exile->SetGovernmentInExile(m_Value);
}
