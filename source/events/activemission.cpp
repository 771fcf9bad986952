#include "events/activemission.h"

#include "country/country.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
std::unique_ptr<CMissionTable> g_Missions;

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

CMissionTable& CMissionTable::Get()
{
  if (g_Missions == nullptr)
    g_Missions = std::make_unique<CMissionTable>();
  return *g_Missions;
}

void CMissionTable::Release() { g_Missions.reset(); }

void CMissionTable::AddMission(SMission mission)
{
  for (SMission& known : m_Missions)
    if (known.key == mission.key)
    {
      known = std::move(mission);
      return;
    }
  m_Missions.push_back(std::move(mission));
}

const SMission* CMissionTable::FindMission(const CString& key) const
{
  for (const SMission& mission : m_Missions)
    if (mission.key == key)
      return &mission;
  return nullptr;
}

bool CActiveMission::IsCompleted(const CCountry& holder) const
{
  const SMission* mission = CMissionTable::Get().FindMission(m_Key);
  return mission != nullptr && mission->goal && mission->goal(holder);
}

void CActiveMission::ExecuteEffect(CCountry& holder) const
{
  const SMission* mission = CMissionTable::Get().FindMission(m_Key);
  if (mission != nullptr && mission->effect)
    mission->effect(holder);
}

bool CActiveMission::HasFailed(const CCountry& holder) const
{
  const CCountry* target = m_Target.IsValid() ? m_Target.GetCountry() : &holder;
  if (target == nullptr || !target->Exists())
    return true;
  const SMission* mission = CMissionTable::Get().FindMission(m_Key);
  return mission != nullptr && mission->abort && mission->abort(holder);
}

void CActiveMission::ChooseMission(const CCountryTag& holder, const CString& excluded)
{
  *this = CActiveMission();
  for (const SMission& mission : CMissionTable::Get().GetMissions())
  {
    if (mission.key == excluded || mission.key.IsEmpty() || mission.key == NULL_MISSION)
      continue;
    Set(mission.key, mission.target.IsValid() ? mission.target : holder,
        CCurrentGameState::GetInstance()->GetCurrentDate());
    return;
  }
}

CString CActiveMission::GetTitle() const { return Localised(m_Key + "_title"); }
CString CActiveMission::GetDescription() const { return Localised(m_Key + "_desc"); }
CString CActiveMission::GetHeader() const { return Localised(m_Key + "_header"); }
void CActiveMission::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_NAME, m_Key);
  writer.WriteMember(KEYWORD_TARGET, CString(m_Target.GetTag()));
  writer.WriteMember(KEYWORD_START_DATE, m_StartDate);
}

void CActiveMission::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME: reader.ReadString(m_Key); return;
  case KEYWORD_TARGET:
  {
    CString text;
    if (reader.ReadString(text))
    {
      const CCountryTag tag = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetBuffer());
      m_Target = tag.IsValid() ? tag : NULL_COUNTRY_TAG;
    }
    return;
  }
  case KEYWORD_START_DATE: reader.ReadDate(m_StartDate); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}
