// Who stands with whom: friends, realms, allies and co-belligerents; relation values, claims and diplomats
// under way; the diplomacy rating, the neutrality limit for war, naval superiority and annexation.
#include "country/country.h"

#include "combat/combatmanager.h"
#include "config/defines.h"
#include "diplomacy/relation.h"
#include "diplomacy/relationties.h"
#include "diplomacy/war.h"
#include "economy/convoy.h"
#include "economy/convoyroutestamps.h"
#include "map/areas.h"
#include "map/continent.h"
#include "politics/faction.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "unit/unit.h"
#include "unit/unitlist.h"

#include <algorithm>
#include <memory>

namespace
{
// A diplomat sent on a day is under way for seven days.
constexpr int32_t DIPLOMAT_ENROUTE_HOURS = 7 * 24;

const CTorDate& Today() { return CCurrentGameState::GetInstance()->GetCurrentDate(); }

bool IsNullOrRebel(const CCountryTag& tag) { return tag.GetIndex() == 0 || IsRebelTag(tag); }

// The continent of the country's capital; null without a capital or a continent.
const CContinent* CapitalContinent(const CCountry* country)
{
  if (country == nullptr || country->GetCapitalId() == 0)
    return nullptr;
  const CProvince* capital = CCurrentGameState::GetInstance()->GetProvince(country->GetCapitalId());
  return capital != nullptr ? capital->GetContinent() : nullptr;
}

// The mean of a value over the whole diplomacy table, toward zero in thousandths.
template <typename Value>
CFixedPoint Mean(const std::vector<std::unique_ptr<CDiplomacyStatus>>& statuses, Value value)
{
  if (statuses.empty())
    return CFixedPoint();
  // Summed in 64 bits, as many raw values together could overflow 32. The division drops the
  // remainder: -500 over three entries gives -166, not -167.
  int64_t sum = 0;
  for (const std::unique_ptr<CDiplomacyStatus>& status : statuses)
    sum += value(*status).GetRaw();
  return CFixedPoint::FromRaw(static_cast<int32_t>(sum / static_cast<int64_t>(statuses.size())));
}
} // namespace

// The country index is the position in the table, and an index outside it gives null, which
// callers must test. The table keeps ownership, yet even a const country hands out an entry that
// can be changed.
CDiplomacyStatus* CCountry::FindRelation(int32_t index) const
{
  return index >= 0 && static_cast<size_t>(index) < m_Diplomacy.size() ? m_Diplomacy[static_cast<size_t>(index)].get()
                                                                        : nullptr;
}

// Clears the state derived from relations but leaves the entries of m_Diplomacy alone, so
// UpdateAtWar and UpdateOverlord can build the war and overlord state from them again.
void CCountry::ResetRelations()
{
  m_Overlord = NULL_COUNTRY_TAG;
  m_Puppet = false;
  m_Influenced = false;
  m_Faction = nullptr;
  NoteUnitsChanged();
  m_Allies.RemoveAll();
  m_Vassals.RemoveAll();
  m_AtWarWith.RemoveAll();
  CRelationTies::NoteChanged();
  CConvoyRouteStamps::NoteWorld();
  m_AtWar = false;
  m_NumOfAllies = 0;
  m_NumOfVassals = 0;
  m_DiplomacyRating = CFixedPoint();
  m_BlockadedPortShare = CFixedPoint();
}

// One matching tie is enough. For a tag without a country record, the tests that need the other's
// data are skipped, and what remains is the comparison with this country's overlord and, if asked
// for, military access.
bool CCountry::IsFriend(const CCountryTag& other, bool includeAccess) const
{
  const int32_t self = m_Tag.GetIndex();
  if (other.GetIndex() == self)
    return true;
  const CCountry* country = other.GetCountry();
  if (country != nullptr && country->m_Overlord.GetIndex() == self)
    return true;
  // Without an overlord this country holds the null tag, which so becomes its friend.
  if (m_Overlord.GetIndex() == other.GetIndex())
    return true;
  // The test against 0 matters: two countries without an overlord both hold the null tag and would
  // otherwise count as puppets of the same one.
  if (country != nullptr && m_Overlord.GetIndex() != 0 && m_Overlord.GetIndex() == country->m_Overlord.GetIndex())
    return true;
  // The pointers themselves: GetFaction gives the null faction for none, which is never valid.
  if (country != nullptr && m_Faction != nullptr && m_Faction == country->m_Faction && m_Faction->IsValid())
    return true;
  // Either flag will do. They are read from the other country's flags at this country's index, not
  // from this country's own.
  constexpr uint8_t beside = CRelationFlags::FLAG_ALLIANCE | CRelationFlags::FLAG_FIGHTING_TOGETHER;
  if (country != nullptr && (country->m_RelationFlags.Get(self) & beside) != 0)
    return true;
  // Access is read one way, from this country's flags toward the other, so the answer can differ
  // when the two countries are swapped.
  return includeAccess && m_RelationFlags.HasMilitaryAccess(other.GetIndex());
}

// A realm is an overlord with its puppets. If A is overlord of B and C, the answer is true between
// A and B and also between B and C.
bool CCountry::IsSameRealm(const CCountryTag& other) const
{
  // This has to come first: a country without an overlord holds the null tag, so the comparison
  // below would take the null tag into its realm.
  if (IsNullOrRebel(other))
    return false;
  const int32_t self = m_Tag.GetIndex();
  if (other.GetIndex() == self || m_Overlord.GetIndex() == other.GetIndex())
    return true;
  const CCountry* country = other.GetCountry();
  if (country == nullptr)
    return false;
  if (country->m_Overlord.GetIndex() == self)
    return true;
  // m_Puppet keeps two independent countries apart, whose overlord tags are both null and
  // therefore equal.
  return m_Puppet && m_Overlord.GetIndex() == country->m_Overlord.GetIndex();
}

// The alliance flag is not looked at here; IsFriend is the method that tests it. What counts is
// the realm or fighting a war together.
bool CCountry::IsAlliedOrCobelligerent(const CCountryTag& other) const
{
  if (IsNullOrRebel(other))
    return false;
  return IsSameRealm(other) || m_RelationFlags.IsFightingWarTogether(other.GetIndex());
}

// Applies the test of IsAlliedOrCobelligerent to each country. This country's own tag passes it as
// part of its realm, so callers that want only others must leave it out themselves. The result is
// the caller's list, emptied first.
CList<CCountryTag>& CCountry::GetAlliesAndCobelligerents(CList<CCountryTag>& out) const
{
  out.RemoveAll();
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
  {
    const CCountryTag& tag = country->GetCountryTag();
    if (!IsNullOrRebel(tag) && (IsSameRealm(tag) || m_RelationFlags.IsFightingWarTogether(tag.GetIndex())))
      out.Append(tag);
  }
  return out;
}

bool CCountry::CalculateIsAllied(const CCountryTag& other) const { return m_Allies.Contains(other); }

// This country's value decides for both sides: the other's former value is overwritten, not
// raised. With 40 here, 10 there and a delta of 5, both end at 45, provided the bound allows it.
void CCountry::AddRelationValue(const CCountryTag& other, CFixedPoint delta)
{
  // Summed wide so that a large delta saturates instead of wrapping round.
  const int64_t sum = int64_t{GetRelation(other).GetValue().GetRaw()} + delta.GetRaw();
  const int64_t bound = CDiplomacyStatus::MAX_VALUE.GetRaw();
  const CFixedPoint value = CFixedPoint::FromRaw(static_cast<int32_t>(std::clamp(sum, -bound, bound)));
  GetRelation(other).SetValue(value);
  if (CCountry* country = other.GetCountry())
    country->GetRelation(m_Tag).SetValue(value);
}

void CCountry::AddCasusBelli(const CCountryTag& other)
{
  // A claim on oneself, or on a country without an entry in the table, is dropped silently.
  if (other.GetIndex() == m_Tag.GetIndex() || FindRelation(other.GetIndex()) == nullptr)
    return;
  auto claim = std::make_unique<CCasusBelli>();
  claim->Init(m_Tag, other, Today());
  // Apply must run before the claim is handed over, because the move leaves the pointer empty.
  claim->Apply();
  CCurrentGameState::GetInstance()->GetDiplomacy().AddRelation(std::move(claim));
}

// What is stored is the end of the journey, not the day of sending: a diplomat sent on 1 January
// is under way until the same hour on 8 January. Without an entry nothing is stored.
void CCountry::SetDiplomatEnroute(int32_t otherIndex, const CTorDate& date)
{
  if (CDiplomacyStatus* status = FindRelation(otherIndex))
    status->SetLastSendDiplomatDate(CTorDate::FromHours(date.GetHours() + DIPLOMAT_ENROUTE_HOURS));
}

CTorDate CCountry::GetDiplomatEnrouteDate(int32_t otherIndex) const
{
  const CDiplomacyStatus* status = FindRelation(otherIndex);
  return status != nullptr ? status->GetLastSendDiplomatDate() : CTorDate();
}

bool CCountry::HasDiplomatEnroute(const CCountryTag& other) const
{
  const CDiplomacyStatus* status = FindRelation(other.GetIndex());
  // The last hour counts: at 168 hours after sending the diplomat is still under way, at 169 no
  // longer.
  return status != nullptr && Today() <= status->GetLastSendDiplomatDate();
}

// Hostile here means at war with the faction's leader; a war with another member alone does not
// count. With limitedOnly that war must also be a limited one.
bool CCountry::IsNeighbourToFactionHostile(const CFaction* faction, bool limitedOnly) const
{
  if (faction == nullptr || !faction->IsValid() || faction->GetNumberOfMembers() < 1)
    return false;
  const CCountryTag leader = faction->GetFactionLeader();
  for (const CCountryTag& tag : m_Neighbours)
  {
    const CCountry* neighbour = tag.GetCountry();
    // A neighbour that belongs to no valid faction is passed over, even if it is at war with the
    // leader.
    if (neighbour == nullptr || !neighbour->GetFaction()->IsValid())
      continue;
    const CDiplomacyStatus& status = neighbour->GetRelation(leader);
    // HasWar is tested before the war itself is read, so an entry without a war does not reach
    // GetWar.
    if (status.HasWar() && (!limitedOnly || status.GetWar()->IsLimited()))
      return true;
  }
  return false;
}

bool CCountry::HasNeighborInFaction(const CFaction* faction) const
{
  if (faction == nullptr || !faction->IsValid() || faction->GetNumberOfMembers() < 1)
    return false;
  for (const CCountryTag& tag : m_Neighbours)
  {
    const CCountry* neighbour = tag.GetCountry();
    if (neighbour != nullptr && neighbour->GetFaction()->IsValid() && neighbour->GetFaction() == faction)
      return true;
  }
  return false;
}

CFixedPoint CCountry::GetAverageRelationValue() const
{
  return Mean(m_Diplomacy, [](const CDiplomacyStatus& status) { return status.GetValue(); });
}

CFixedPoint CCountry::GetAverageThreat() const
{
  return Mean(m_Diplomacy, [](const CDiplomacyStatus& status) { return status.GetThreat(); });
}

// Besides returning the rating it stores it, with zero as the floor. Two vassals, three allies,
// prestige 4, an average relation of 50 and an average threat of 30 give 5 + 4 + 5 - 3 = 11.
CFixedPoint CCountry::CalcDiplomacyRatingValue()
{
  const CFixedPoint rating = CFixedPoint(m_NumOfVassals + m_NumOfAllies) + m_Prestige + GetAverageRelationValue() / 10 -
                             GetAverageThreat() / 10;
  m_DiplomacyRating = std::max(rating, CFixedPoint());
  return m_DiplomacyRating;
}

// Starts from the larger of the two threats, whichever side holds it. With threats of 12 and 20, a
// claim worth 10 and a continent deduction of 5, the limit is 20 + 10 - 5 = 25 before the
// faction's bonus.
CFixedPoint CCountry::GetMaxNeutralityForWarWith(int32_t otherIndex) const
{
  const CCountry* other = CCountryDataBase::GetInstance()->GetCountry(otherIndex);
  const CDiplomacyStatus* towardOther = FindRelation(otherIndex);
  CFixedPoint limit;
  if (towardOther != nullptr)
    limit = std::max(limit, towardOther->GetThreat());
  if (other != nullptr)
    limit = std::max(limit, other->GetRelation(m_Tag).GetThreat());
  if (towardOther != nullptr && towardOther->HasCasusBelli())
    limit += GetDefine(DEFINE_DIPLOMACY_NEUT_REDUCTION_AT_CLAIMS);
  const bool neighbour = other != nullptr && IsNeighbour(other->GetCountryTag());
  // The deduction applies to distant targets; a neighbour on another continent is spared it. Two
  // countries that both lack a continent compare equal and are spared too.
  if (CapitalContinent(this) != CapitalContinent(other) && !neighbour)
    limit -= GetDefine(DEFINE_DIPLOMACY_NEUT_INCREASE_DIFF_CONTINENT);
  limit += GetFaction()->GetNeutralityForWarBonus();
  // The floor comes last so that the bonus can offset the deduction: 3 - 5 + 4 gives 2, while
  // cutting at zero before the bonus would give 4.
  return std::max(limit, CFixedPoint());
}

// If several technologies are shared with the same receiver, the first in the list is returned.
CTechnology* CCountry::GetSharedTechnology(const CCountry& country) const
{
  for (const STechnologyShare& share : m_TechnologiesSharedOut)
    if (share.receiver.GetIndex() == country.m_Tag.GetIndex())
      return CTechnologyDataBase::GetInstance()->GetTechnologyByIndex(share.category);
  return nullptr;
}

// Without a war, or against fewer than three enemy warships, the answer is true even for a country
// with no ships. Otherwise the enemies together must stay below nine tenths of the own number: 8
// against 10 passes, 10 against 10 does not.
bool CCountry::HasNavalSuperiority() const
{
  if (m_AtWarWith.IsEmpty())
    return true;
  const int32_t own = GetTotalNumOfWarShips(m_Units);
  int32_t enemies = 0;
  for (const CCountryTag& tag : m_AtWarWith)
    if (const CCountry* enemy = tag.GetCountry())
      enemies += GetTotalNumOfWarShips(enemy->m_Units);
  if (enemies < 3)
    return true;
  return own >= 1 && static_cast<float>(enemies) / static_cast<float>(own) < 0.9f;
}

// The enemy must control no province at all, and its capital must be in this country's own hands;
// a capital held by an ally does not do.
bool CCountry::CanAnnex(const CCountryTag& other) const
{
  const CCountry* country = other.GetCountry();
  if (!GetRelation(other).HasWar() || country == nullptr || country->m_ControlledProvinces.GetSize() >= 1 ||
      country->m_CapitalId == 0)
    return false;
  const CProvince* capital = CCurrentGameState::GetInstance()->GetProvince(country->m_CapitalId);
  return capital != nullptr && capital->GetController().GetIndex() == m_Tag.GetIndex();
}

// Besides returning the ids, this marks each ceded province with the tag that is to receive it.
// Owner and controller stay as they are here.
std::vector<int32_t> CCountry::GetPeaceCessions(const CCountryTag& enemy) const
{
  std::vector<int32_t> ceded;
  const CWar* war = GetRelation(enemy).GetWar();
  if (war == nullptr)
    return ceded;
  const bool defending = war->IsDefender(m_Tag);
  const auto onEnemySide = [war, defending](const CCountryTag& tag)
  { return defending ? war->IsAttacker(tag) : war->IsDefender(tag); };
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (const int32_t id : m_OwnedProvinces.GetIds())
  {
    CProvince* province = state.GetProvince(id);
    if (province == nullptr || province->GetController() == m_Tag)
      continue;
    const CCountryTag* holder = nullptr;
    // The first core of the enemy or its side decides, in the order of the province's list.
    // Without such a core the province is not ceded, even when it is occupied.
    for (const CCountryTag& core : province->GetCores())
      if (!(core == m_Tag) && (core == enemy || onEnemySide(core)))
      {
        holder = &core;
        break;
      }
    if (holder == nullptr)
      continue;
    // The enemy keeps what it controls itself, even if the core found belongs to a partner. What a
    // partner controls goes to the holder of that core, and a province held by anyone else is left
    // out.
    if (province->GetController() == enemy)
      province->SetHandoverTag(enemy);
    else if (onEnemySide(province->GetController()))
      province->SetHandoverTag(*holder);
    else
      continue;
    ceded.push_back(id);
  }
  return ceded;
}

void CCountry::ReturnOccupiedProvinces(const CCountryTag& other)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate today = state.GetCurrentDate();
  // A copy: each change of controller takes the province off this country's list.
  std::vector<int32_t> controlled;
  for (const int32_t id : m_ControlledProvinces)
    controlled.push_back(id);
  for (const int32_t id : controlled)
    if (CProvince* province = state.GetProvince(id); province != nullptr && province->GetOwner() == other)
      province->ChangeController(other, today, true, false, false);
  // The areas are rebuilt once after the last change of controller, since they would be out of
  // date after each single one.
  COwnerArea::BuildAllAreas();
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();
}

void CCountry::RefreshAfterRelationChange()
{
  // The count rises even without a game state; the steps after the test need one.
  ++m_RelationRefreshCount;
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  state->GetCombatManager().OnWarStateChanged(*this);
  UpdateAccessFlags(m_Units);
  m_Strategy.SetTheatresDirty(true);
  for (const std::unique_ptr<CConvoy>& convoy : m_ConvoyList)
    convoy->RecalculatePath();
}

CString CCountry::GetName() const { return m_Tag.GetName(); }

// The first entry for the country decides and later ones are not read. On the end date itself the
// fog is back.
bool CCountry::IsFogOfWarRemovedFor(int32_t otherIndex) const
{
  for (const std::unique_ptr<CCountryDate>& entry : m_RemoveFow)
    if (entry->GetId().GetIndex() == otherIndex)
      return entry->GetDate() > Today();
  return false;
}
