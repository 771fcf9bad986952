#include "technology/technologystatus.h"

#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "technology/technology.h"

#include <algorithm>

int32_t CTechnologyStatus::GetLevel(int32_t technology) const
{
  return technology >= 0 && static_cast<size_t>(technology) < m_Levels.size() ? m_Levels[static_cast<size_t>(technology)]
                                                                              : 0;
}

void CTechnologyStatus::SetLevel(int32_t technology, int32_t level)
{
  if (technology < 0 || technology >= CTechnologyDataBase::GetInstance()->GetTechnologyCount() || level < 0)
    return;
  if (static_cast<size_t>(technology) >= m_Levels.size())
    m_Levels.resize(static_cast<size_t>(technology) + 1);
  m_Levels[static_cast<size_t>(technology)] = level;
  Recount();
}

void CTechnologyStatus::Reset()
{
  m_Levels.clear();
  m_KnownCount = 0;
}

void CTechnologyStatus::Recount()
{
  m_KnownCount = static_cast<int32_t>(std::count_if(m_Levels.begin(), m_Levels.end(), [](int32_t level) { return level > 0; }));
}

void CTechnologyStatus::WriteMembers(ScriptWriter& writer) const
{
  const CTechnologyDataBase* technologies = CTechnologyDataBase::GetInstance();
  for (size_t index = 0; index < m_Levels.size(); ++index)
    if (m_Levels[index] > 0)
      if (const CTechnology* technology = technologies->GetTechnologyByIndex(static_cast<int32_t>(index)))
        writer.WriteNamedInt(technology->GetKey(), m_Levels[index]);
}

void CTechnologyStatus::ReadMember(ScriptReader& reader, int32_t key)
{
  const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(CString(reader.GetKeyToken().GetText()));
  int32_t level = 0;
  if (technology == nullptr || reader.GetEqualsToken().IsType(TOKEN_NONE) || reader.HasUnreadBlock())
  {
    if (technology != nullptr)
      CPersistent::ReadMember(reader, key);
    return;
  }
  if (reader.ReadInt(level, 0, INT32_MAX))
  {
    const int32_t index = technology->GetIndex();
    if (static_cast<size_t>(index) >= m_Levels.size())
      m_Levels.resize(static_cast<size_t>(index) + 1);
    m_Levels[static_cast<size_t>(index)] = level;
  }
}

void CTechnologyStatus::AfterRead() { Recount(); }
