/*
 * Removes a minister by his death or puts one into a government position, and describes both
 * beforehand. The script number is the minister's id in thousandths, and a minister counts only
 * when he is found and IsReal() holds. When a check fails, Describe adds no text and Execute
 * changes nothing.
 */
#include "effect/ministereffects.h"

#include "country/country.h"
#include "effect/effecttexts.h"
#include "politics/governmentposition.h"
#include "events/eventscope.h"
#include "politics/minister.h"
#include "state/currentgamestate.h"

CString& CRemoveMinisterEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  // A number of 1234000 stands for minister 1234.
  const CMinister* minister = CMinister::Find(static_cast<uint32_t>(m_Amount / 1000));
  if (minister == nullptr || !minister->IsReal())
    return out;
  return AppendLocalised(out, "REMOVE_MINISTER_EFFECT", {{"NAME", minister->GetName()}});
}

void CRemoveMinisterEffect::Execute(CEventScope& scope, int32_t) const
{
  CMinister* minister = CMinister::Find(static_cast<uint32_t>(m_Amount / 1000));
  const CCountryTag tag = scope.GetCountry();
  CCountry* country = tag.GetCountry();
  if (minister == nullptr || !minister->IsReal() || country == nullptr)
    return;
  // Both comparisons are strict, so a minister whose start or death date is today still dies.
  // Without a game state the dates are not checked.
  const CGameState* state = CCurrentGameState::GetExisting();
  // Only a minister of its time dies: one not yet come or already gone is left.
  if (state != nullptr &&
      (state->GetCurrentDate() < minister->GetStartDate() || minister->GetDeathDate() < state->GetCurrentDate()))
    return;
  // The death is handled first, so that the position he held is already vacant when the country
  // fills its positions.
  minister->HandleDeath(tag);
  country->FillMinisterPositions(false, true);
}

CString& CReplaceMinisterEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CMinister* minister = CMinister::Find(static_cast<uint32_t>(m_Amount / 1000));
  const CCountry* country = GetChangeableCountry(scope.country);
  const CGovernmentPosition* position =
      CGovernmentPositionDataBase::GetInstance()->GetGovernmentPositionByIndex(m_Position);
  if (minister == nullptr || !minister->IsReal() || !minister->CanTakePosition(m_Position) || position == nullptr)
    return out;
  // Says nothing when the minister already holds the position, since Execute then does nothing
  // either. Ids are compared, not objects.
  if (country != nullptr && country->GetMinister(m_Position).GetId() == minister->GetId())
    return out;
  return AppendLocalised(out, "REPLACE_MINISTER_EFFECT", {{"NAME", minister->GetName()}, {"POSITION", position->GetName()}});
}

void CReplaceMinisterEffect::Execute(CEventScope& scope, int32_t) const
{
  const CMinister* minister = CMinister::Find(static_cast<uint32_t>(m_Amount / 1000));
  CCountry* country = GetChangeableCountry(scope.country);
  // CanTakePosition is asked before the appointment, so a minister unfit for the position leaves
  // the present holder in place.
  if (minister == nullptr || !minister->IsReal() || country == nullptr || !minister->CanTakePosition(m_Position))
    return;
  // A repeated effect ends here, so the same minister is not appointed a second time.
  if (country->GetMinister(m_Position).GetId() == minister->GetId())
    return;
  country->SetMinister(m_Position, *minister);
}
