/*
 * Maps the settings to and from their saved members. WriteMembers and ReadMember mirror each other
 * keyword by keyword, with the base class handling its own members at both ends, so a new saved
 * setting needs a line in both. The autosave interval is a number in memory and a name in the
 * file, translated through one table. The two functions at the end give out the shared object and
 * choose which settings apply at the moment.
 */
#include "config/settings.h"

#include "app/application.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

namespace
{
// Indexed by EAutosaveInterval, so the order must match the enum. A name left out would still
// compile and leave a null pointer in the last place.
constexpr const char* AUTOSAVE_NAMES[AUTOSAVE_INTERVAL_COUNT] = {"NEVER",    "WEEKLY", "MONTHLY",
                                                                 "HALFYEAR", "YEARLY", "FIVE_YEAR"};
} // namespace

CString AutosaveIntervalName(int32_t interval)
{
  // SetAutosaveInterval stores a number unchecked, so the bounds are tested here before the table
  // is read.
  if (interval < 0 || interval >= AUTOSAVE_INTERVAL_COUNT)
    return CString();
  return AUTOSAVE_NAMES[interval];
}

void CSettings::WriteMembers(ScriptWriter& writer) const
{
  CSystemSettings::WriteMembers(writer);
  writer.WriteMember(KEYWORD_MAPRENDERINGOPTIONS, m_MapRenderingOptions);
  writer.WriteMember(KEYWORD_LASTPLAYER, m_LastPlayer);
  writer.WriteMember(KEYWORD_LASTHOST, m_LastHost);
  writer.WriteMember(KEYWORD_SERVERADRESS, m_ServerAddress);
  writer.WriteMember(KEYWORD_AUTOSAVE, AutosaveIntervalName(m_AutosaveInterval));
  WriteIntegerList(writer, KEYWORD_CATEGORIES, std::vector<int32_t>(m_Categories.begin(), m_Categories.end()));
  WriteIntegerList(writer, KEYWORD_OUTLINER, m_Outliner);
  writer.WriteMember(KEYWORD_ARROW_TOOLTIP, m_ArrowTooltip);
  writer.WriteMember(KEYWORD_STATISTICS_COMPRESSION, m_StatisticsCompression);
}

void CSettings::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_MAPRENDERINGOPTIONS:
    reader.ReadObject(m_MapRenderingOptions);
    break;
  case KEYWORD_LASTPLAYER:
    reader.ReadString(m_LastPlayer);
    break;
  case KEYWORD_LASTHOST:
    reader.ReadString(m_LastHost);
    break;
  case KEYWORD_SERVERADRESS:
  {
    CString address;
    if (reader.ReadString(address) && address != "localhost")
      m_ServerAddress = address;
    break;
  }
  case KEYWORD_AUTOSAVE:
  {
    CString name;
    if (reader.ReadString(name))
      for (int32_t interval = 0; interval < AUTOSAVE_INTERVAL_COUNT; ++interval)
        if (name == AUTOSAVE_NAMES[interval])
          m_AutosaveInterval = interval;
    break;
  }
  case KEYWORD_CATEGORIES:
  {
    std::vector<int32_t> values;
    ReadIntegerList(reader, values);
    // A short list changes only the slots it reaches: three numbers set slots 0 to 2 and leave 3
    // to 5 as they were.
    for (size_t slot = 0; slot < values.size() && slot < CATEGORY_COUNT; ++slot)
      m_Categories[slot] = values[slot];
    break;
  }
  case KEYWORD_OUTLINER:
    // Emptied first so that the default 15, 4, 5, 6 cannot remain beside the numbers read.
    m_Outliner.clear();
    ReadIntegerList(reader, m_Outliner);
    break;
  case KEYWORD_ARROW_TOOLTIP:
    reader.ReadBool(m_ArrowTooltip);
    break;
  case KEYWORD_STATISTICS_COMPRESSION:
    reader.ReadBool(m_StatisticsCompression);
    break;
  default:
    CSystemSettings::ReadMember(reader, key);
    break;
  }
}

CSettings* GetSettings()
{
  static CSettings settings;
  return &settings;
}

const CSystemSettings& GetCurrentSettings()
{
  // An application that has no settings to give leads to the same fallback as no application.
  if (const CApplication* application = GetApplication())
    if (const CSystemSettings* settings = application->GetSettings())
      return *settings;
  return *GetSettings();
}
