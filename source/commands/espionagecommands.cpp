/*
 * Checks and applies three spying orders. The priority and mission orders act on the actor's
 * presence in the target, reached through the actor's country, and share one check of the pair;
 * the satellite order runs a spy action in a scope built from its members. All members except the
 * satellite region are written and read through the base's field table. The Execute methods do not
 * repeat IsValid, so the right to command the actor and the bounds of the mission rest on IsValid
 * having passed first.
 */
#include "commands/espionagecommands.h"

#include "commands/commandshape.h"
#include "country/country.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "events/eventscope.h"
#include "map/map.h"
#include "province/province.h"
#include "state/currentgamestate.h"

namespace
{
// Both countries of the game, the actor played by the sender's machine.
bool IsValidPair(const CCommand& command, const CCountryTag& actor, const CCountryTag& target)
{
  return actor.GetIndex() != 0 && target.GetIndex() != 0 && actor.GetCountry() != nullptr &&
         target.GetCountry() != nullptr && IsSentForCountry(command, actor);
}

// Null when the actor has no country object or that country gives no presence for the target; both
// callers then change nothing.
CSpyPresence* PresenceOf(const CCountryTag& actor, const CCountryTag& target)
{
  CCountry* country = actor.GetCountry();
  return country != nullptr ? country->GetSpyPresence(target) : nullptr;
}
} // namespace

bool CChangeSpyPriority::IsValid() const { return IsValidPair(*this, m_Actor, m_Target); }

void CChangeSpyPriority::Execute()
{
  if (CSpyPresence* presence = PresenceOf(m_Actor, m_Target))
    presence->SetPriority(m_Priority);
}

bool CChangeSpyMission::IsValid() const
{
  // The range is tested before MissionAllowed, so that function is asked only about missions
  // within the enum. The pair check also proves the actor's country non-null, which the card
  // lookup below relies on.
  if (!IsValidPair(*this, m_Actor, m_Target) || m_Mission < SPYMISSION_NONE || m_Mission > SPYMISSION_SPY_ACTION ||
      !CSpyPresence::MissionAllowed(m_Mission, m_Actor, m_Target))
    return false;
  return m_Mission != SPYMISSION_SPY_ACTION || m_Actor.GetCountry()->FindSpyCard(m_Card) != nullptr;
}

void CChangeSpyMission::Execute()
{
  CSpyPresence* presence = PresenceOf(m_Actor, m_Target);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (presence == nullptr || state == nullptr)
    return;
  const CTorDate today = state->GetCurrentDate();
  presence->SetMission(static_cast<SpyMission>(m_Mission));
  presence->SetLastMissionChangeDate(today);
  // A standing mission adds no card entry: one without a card would never resolve and would hold back the
  // presence's daily mission for good.
  if (m_Mission != SPYMISSION_SPY_ACTION)
    return;
  presence->AddCard(m_Key, m_Card, m_Province, m_Skill, today);
  if (CProvince* province = state->GetProvince(m_Province))
  {
    // Tags are compared by index so that the actor stands in the province's list once, however
    // many cards it sends there.
    CList<CCountryTag>& spying = province->GetCountryTagList();
    bool listed = false;
    for (const CCountryTag& tag : spying)
      listed = listed || tag.GetIndex() == m_Actor.GetIndex();
    if (!listed)
      spying.Append(m_Actor);
  }
  // The card gets the same action key as the presence's entry above; the two must be kept in step.
  if (CSpyCard* card = m_Actor.GetCountry()->FindSpyCard(m_Card))
  {
    card->SetOnMission(true);
    card->SetTarget(m_Target);
    card->SetAction(m_Key);
    card->SetMissionChanged(true);
  }
}

bool CChangeSatelliteMission::IsValid() const
{
  return m_Actor.GetIndex() != 0 && m_Actor.GetCountry() != nullptr && IsSentForCountry(*this, m_Actor);
}

void CChangeSatelliteMission::Execute()
{
  // IsValid does not look at the key, so an unknown one is noticed only here.
  const CSpyAction* action = CSpyCardDatabase::AccessInstance().FindSpyAction(m_Key);
  if (action == nullptr)
    return;
  CEventScope scope;
  scope.country = m_Target;
  scope.fromCountry = m_Actor;
  // Without a region the scope's text stays empty.
  scope.prevCountry = m_Region;
  scope.action = m_Key;
  action->Execute(scope);
}

void CChangeSatelliteMission::WriteMembers(ScriptWriter& writer) const
{
  TFieldCommand::WriteMembers(writer);
  // The region stays out of the field table because it is optional when written and checked
  // against the map when read.
  if (!m_Region.IsEmpty())
    writer.WriteMember(KEYWORD_REGION, m_Region);
}

void CChangeSatelliteMission::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_REGION)
  {
    TFieldCommand::ReadMember(reader, key);
    return;
  }
  // A key that names no region of the map is malformed, and so the command is refused.
  CString region;
  // Read into a local, so a failed read or an unknown region leaves m_Region as it was.
  if (!reader.ReadString(region))
    return;
  const CMap* map = GetMap();
  if (map != nullptr && map->GetRegion(region) != nullptr)
    m_Region = region;
  else
    reader.ReportMalformed();
}
