#include "config/settings.h"

#include "app/application.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

void CSettings::WriteMembers(ScriptWriter& writer) const
{
  CSystemSettings::WriteMembers(writer);
  writer.WriteMember(KEYWORD_STATISTICS_COMPRESSION, m_StatisticsCompression);
}

void CSettings::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_STATISTICS_COMPRESSION)
    reader.ReadBool(m_StatisticsCompression);
  else
    CSystemSettings::ReadMember(reader, key);
}

CSettings* GetSettings()
{
  static CSettings settings;
  return &settings;
}

const CSystemSettings& GetCurrentSettings()
{
  if (const CApplication* application = GetApplication())
    if (const CSystemSettings* settings = application->GetSettings())
      return *settings;
  return *GetSettings();
}
