/*
 * Chooses a mission for a country, asks it about success and failure, runs its reward, builds its
 * texts and saves it. Assign sets up two scopes, and the checks, reward and texts then work from
 * the target scope, whose root is the holder scope in the same object. Because of that link,
 * copying, assigning and loading each have to tie the two scopes together again.
 */
#include "events/activemission.h"

#include "core/random.h"
#include "country/country.h"
#include "events/eventtext.h"
#include "events/mission.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

namespace
{
const char* const RANDOM_SOURCE = "mission";
const CString NO_OWNER("---");
} // namespace

CActiveMission::CActiveMission() : m_Mission(CNullMission::GetInstance()) { m_TargetScope.SetRoot(m_HolderScope); }

CActiveMission::CActiveMission(const CActiveMission& other)
    : CPersistent(other), m_Mission(other.m_Mission), m_TargetScope(other.m_TargetScope),
      m_HolderScope(other.m_HolderScope), m_StartDate(other.m_StartDate), m_Owner(other.m_Owner)
{
  // The holder gets its own root first, then the target is tied to it. Without this the copy's
  // target scope could still refer to a scope inside the other object, which may be destroyed
  // earlier.
  m_HolderScope.MakeOwnRoot();
  m_TargetScope.SetRoot(m_HolderScope);
}

CActiveMission& CActiveMission::operator=(const CActiveMission& other)
{
  if (this == &other)
    return *this;
  m_Mission = other.m_Mission;
  m_TargetScope = other.m_TargetScope;
  m_HolderScope = other.m_HolderScope;
  m_StartDate = other.m_StartDate;
  m_Owner = other.m_Owner;
  // The scopes just assigned came from the other object, so they are tied together again as in the
  // copy constructor.
  m_HolderScope.MakeOwnRoot();
  m_TargetScope.SetRoot(m_HolderScope);
  return *this;
}

CString CActiveMission::GetKey() const
{
  return m_Mission != nullptr ? m_Mission->GetName() : CString(NULL_MISSION);
}

// There are two forms of no mission: the null mission, which is not real, and a null pointer,
// which a load can leave.
bool CActiveMission::IsActive() const { return m_Mission != nullptr && m_Mission->IsReal(); }

bool CActiveMission::IsSucceeded() const { return m_Mission != nullptr && m_Mission->IsSucceeded(m_TargetScope); }

bool CActiveMission::IsFailed() const
{
  // Tested before the mission itself, so a target country that no longer exists fails the mission
  // whatever its abort block says. A scope without a country goes on to the abort block.
  if (const CCountry* target = m_TargetScope.country.GetCountry(); target != nullptr && !target->Exists())
    return true;
  return m_Mission != nullptr && m_Mission->IsAborted(m_TargetScope);
}

void CActiveMission::Complete()
{
  if (m_Mission != nullptr)
    m_Mission->ExecuteEffect(m_TargetScope);
}

void CActiveMission::Assign(const CCountryTag& holder, const CString& excluded)
{
  // Without a mission to choose there is nothing to seed: a world without missions draws nothing here.
  if (!CMissionTable::Get().HasRealMissions())
  {
    *this = CActiveMission();
    return;
  }
  // The order of the two draws matters: the target scope takes the first seed and the holder scope
  // the second. Swapping them, or adding a draw between, changes the outcome for the same
  // generator state.
  m_TargetScope = CEventScope(NextRandom(SRandomLocation{RANDOM_SOURCE, 523}));
  m_TargetScope.country = holder;
  m_HolderScope = CEventScope(NextRandom(SRandomLocation{RANDOM_SOURCE, 526}));
  m_HolderScope.country = holder;
  // Both scopes were just replaced, so the link is made again before the target scope goes to
  // ChooseMissions.
  m_TargetScope.SetRoot(m_HolderScope);
  m_StartDate = CCurrentGameState::GetInstance()->GetCurrentDate();
  m_Mission = CMissionTable::Get().ChooseMissions(m_TargetScope, excluded);
  // Checked after the choice, since the province belongs to the chosen target. The owner is stored
  // at this moment, so the province changing hands later does not alter it.
  if (m_TargetScope.province >= 1)
    if (const CProvince* province = CCurrentGameState::GetExisting()->GetProvince(m_TargetScope.province))
      m_Owner = province->GetOwner();
}

CString CActiveMission::GetTitle() const
{
  // Formatting gets a temporary copy, so the mission's own target scope object stays as it was.
  return m_Mission != nullptr ? FormatEventText(CEventScope(m_TargetScope), m_Mission->GetTitleKey(),
                                                CString(m_Owner.GetTag()))
                              : CString();
}

CString CActiveMission::GetDescription() const
{
  return m_Mission != nullptr ? FormatEventText(CEventScope(m_TargetScope), m_Mission->GetDescKey(),
                                                CString(m_Owner.GetTag()))
                              : CString();
}

CString CActiveMission::GetHeader() const
{
  if (m_Mission == nullptr)
    return CString();
  const CString key = m_Mission->GetHeaderKey();
  CString text = FormatEventText(CEventScope(m_TargetScope), key, NO_OWNER);
  // An empty text, a lone asterisk or the bare key counts as no header. A holder with the tag GER
  // then gets the text of default_mission_header_GER.
  if (text.IsEmpty() || text == "*" || text == key)
  {
    CString fallback("default_mission_header_");
    fallback += m_HolderScope.country.GetTag();
    text = FormatEventText(CEventScope(m_TargetScope), fallback, NO_OWNER);
  }
  return text;
}

CString CActiveMission::DescribeEffect() const
{
  CString out;
  if (m_Mission == nullptr)
    return out;
  // The tooltip's random picks draw from a copy, as the reward's run draws from the scope itself.
  CEventScope copy(m_TargetScope);
  m_Mission->GetEffect().FormatDescription(out, copy, -1, CString(), 0);
  return out;
}

void CActiveMission::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_TYPE, GetKey());
  writer.WriteMember(KEYWORD_SCOPE, m_TargetScope);
  writer.WriteMember(KEYWORD_PARENT_SCOPE, m_HolderScope);
  writer.WriteMember(KEYWORD_START_DATE, m_StartDate);
  if (m_Owner.IsValid())
    writer.WriteMember(KEYWORD_OWNER, CString(m_Owner.GetTag()));
}

void CActiveMission::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TYPE:
  {
    CString name;
    // An unreadable name leaves the mission unchanged. A name that no mission has gives null,
    // which the methods above check for.
    if (reader.ReadString(name))
      m_Mission = CMissionTable::Get().FindMission(name);
    return;
  }
  case KEYWORD_SCOPE: reader.ReadObject(m_TargetScope); return;
  case KEYWORD_PARENT_SCOPE:
    reader.ReadObject(m_HolderScope);
    // Reading fills the holder scope anew, so its root and the target's link are set again.
    // WriteMembers puts the target scope first, so it is already loaded when it is linked here.
    m_HolderScope.MakeOwnRoot();
    m_TargetScope.SetRoot(m_HolderScope);
    return;
  case KEYWORD_START_DATE: reader.ReadDate(m_StartDate); return;
  case KEYWORD_OWNER:
  {
    CString text;
    if (reader.ReadString(text))
      m_Owner = CCountryTag::Find(text.GetCharPtr());
    return;
  }
  default: CPersistent::ReadMember(reader, key); return;
  }
}
