#include "audio/soundconfigurator.h"

#include "script/keywords.h"
#include "script/scriptreader.h"

#include <cstring>

namespace
{
// The "%i" conversion of a value; a value that does not convert is reported and the member keeps its value.
void ReadSoundInteger(ScriptReader& reader, int32_t& value)
{
  if (!ParseSoundInteger(reader.GetValueToken().GetString(), value))
    reader.ReportMalformed();
}
} // namespace

CSoundConfigurator::CSoundConfigurator(const CString& name) { m_Definition.name = name; }

void CSoundConfigurator::ReadFile(ScriptReader& reader)
{
  const int32_t errors = reader.GetTotalErrorCount();
  CPersistent::ReadFile(reader);
  if (reader.GetTotalErrorCount() != errors)
    AfterRead();
}

void CSoundConfigurator::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_FILE:
    reader.ReadString(m_Definition.file);
    return;
  case KEYWORD_PITCH:
    reader.ReadInt(m_Definition.pitch);
    return;
  case KEYWORD_VOICETYPE:
  {
    CString type;
    if (reader.ReadString(type))
      m_Definition.multiVoice = VoiceTypeFromText(type);
    return;
  }
  case KEYWORD_VOLUME:
    ReadSoundInteger(reader, m_Definition.volume);
    return;
  default:
    break;
  }
  // "pan" is no keyword: it arrives as a plain word.
  if (std::strcmp(reader.GetKeyToken().GetText(), "pan") == 0)
    ReadSoundInteger(reader, m_Definition.pan);
  else
    CPersistent::ReadMember(reader, key);
}

void CSoundConfigurator::AfterRead() { RegisterSoundDefinition(m_Definition); }

void ReadSoundEntries(ScriptReader& reader, std::unique_ptr<CSoundConfigurator> (*create)(const CString& name))
{
  const int32_t firstError = reader.GetErrorCount();
  while (reader.PeekType() != TOKEN_END)
  {
    reader.NextToken();
    std::unique_ptr<CSoundConfigurator> configurator = create(reader.GetKeyToken().GetString());
    reader.ReadObject(*configurator);
  }
  // What the entries' blocks did not report themselves: members that are no block.
  reader.ReportErrors(firstError);
}
