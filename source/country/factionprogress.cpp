// What a faction asks of the game: its members' place in the organisation of its key, and its progress
// measured against the world's countries and provinces.
#include "politics/faction.h"

#include "country/country.h"
#include "diplomacy/organisation.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <cstdint>

namespace
{
// The game's organisation named as the key; null without a game or such an organisation.
CDiplomaticOrganisation* OrganisationNamed(const CString& key)
{
  // Asking for the existing game instead of the instance lets a faction be filled or emptied while
  // no game is there: the search then finds nothing and the member list alone changes.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || key.IsEmpty())
    return nullptr;
  for (const auto& [id, organisation] : state->GetDiplomaticOrganisations())
    if (organisation != nullptr && organisation->GetName() == key)
      return organisation.get();
  return nullptr;
}

// The sum of the rating's parts, each cut to one decimal.
int64_t Strength(const CCountry& country) { return country.GetMajorRatingRounded().GetRaw(); }
} // namespace

// A tag already listed changes nothing, even when asLeader is set: the member is not moved to the
// head. To promote a member, remove it first and add it again, as SetGovernmentInExile does.
void CFaction::AddMember(const CCountryTag& tag, bool asLeader)
{
  for (const CCountryTag& member : m_Members)
    if (member.GetIndex() == tag.GetIndex())
      return;
  // The leader goes in at the head of the list; other members follow in the order they joined.
  if (asLeader)
    m_Members.AddHead(tag);
  else
    m_Members.Append(tag);
  if (CDiplomaticOrganisation* organisation = OrganisationNamed(m_Key))
    organisation->AddMember(tag);
}

// Only the list and the organisation change here. The country's own m_Faction still points to this
// faction until JoinFaction or LeaveFaction resets it.
void CFaction::RemoveMember(const CCountryTag& tag)
{
  m_Members.Remove(tag);
  if (CDiplomaticOrganisation* organisation = OrganisationNamed(m_Key))
    organisation->RemoveMember(tag);
}

CFixedPoint CFaction::GetProgress() const
{
  // Summed in 64 bits and brought into the range of a CFixedPoint only at the end; a negative sum
  // counts as zero.
  int64_t sum = 0;
  for (const CCountryTag& member : m_Members)
    if (const CCountry* country = member.GetCountry())
      sum += Strength(*country);
  return CFixedPoint::FromSaturatedRaw(sum < 0 ? 0 : sum);
}

CFixedPoint CFaction::GetNormalizedProgress() const
{
  // The divisor covers all valid countries, members included, so the result is the faction's share
  // of the world's strength.
  int64_t total = 0;
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (const CCountry* country : state->GetCountries())
      if (country != nullptr && country->GetCountryTag().IsValid())
        total += Strength(*country);
  return CFixedPoint::FromRaw(CFixedPoint::DivideRaw(GetProgress().GetRaw(), total));
}

namespace
{
int64_t VictoryPointTotal()
{
  // Points are whole numbers and are scaled to thousandths to match the raw value of m_Progress:
  // 50 points add 50000.
  int64_t total = 0;
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (const CProvince* province : state->GetProvinces())
      if (province != nullptr)
        total += int64_t{province->GetPoints()} * 1000;
  return total;
}
} // namespace

CFixedPoint CFaction::GetProgressPercent() const
{
  // A world without points would mean a division by zero, so the stored progress then stands in as
  // the ratio. Otherwise a progress of 30 against 120 points gives 0.250, shown as 25 percent.
  const int64_t total = VictoryPointTotal();
  const CFixedPoint ratio =
      total == 0 ? m_Progress : CFixedPoint::FromRaw(CFixedPoint::DivideRaw(m_Progress.GetRaw(), total));
  return ratio * CFixedPoint(100);
}

CString CFaction::GetProgressText() const
{
  LocalisedText text = GetText(TEXT_TAG, CString("FACTION_PROGRESS_DESC"));
  text.SetArgument("PERCENT", CString(GetProgressPercent(), 2));
  text.SetArgument("OUR", CString(m_Progress, 0));
  text.SetArgument("TOTAL", CString(CFixedPoint::FromSaturatedRaw(VictoryPointTotal()), 0));
  text.SetArgument("WHO", GetName());
  return text.ToString(GetDisplayGrammar());
}

