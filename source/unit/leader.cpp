#include "unit/leader.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

CLeader::CLeader(uint32_t number, int32_t skill, int32_t experience)
    : CReferenceObject(CID(ID_TYPE, number)), m_Skill(skill), m_Experience(experience), m_StartSkill(skill),
      m_StartExperience(experience)
{
}

CLeader* CLeader::Find(uint32_t number) { return dynamic_cast<CLeader*>(IdRegistry::Find(CID(ID_TYPE, number))); }

void CLeader::RestoreStartValues()
{
  m_Rank = 0;
  if (m_StartSkill >= 0)
    m_Skill = m_StartSkill;
  if (m_StartExperience >= 0)
    m_Experience = m_StartExperience;
}

void CLeader::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_NAME, GetName());
  writer.WriteMember(KEYWORD_RANK, m_Rank);
  writer.WriteMember(KEYWORD_SKILL, m_Skill);
  writer.WriteMember(KEYWORD_EXPERIENCE, m_Experience);
}

void CLeader::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME: ReadName(reader); return;
  case KEYWORD_RANK: reader.ReadInt(m_Rank, 0, INT32_MAX); return;
  case KEYWORD_SKILL: reader.ReadInt(m_Skill, 0, INT32_MAX); return;
  case KEYWORD_EXPERIENCE: reader.ReadInt(m_Experience, 0, INT32_MAX); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}
