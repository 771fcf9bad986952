#include "events/eventmanager.h"

#include "config/directorysettings.h"
#include "core/log.h"
#include "events/event.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

namespace
{
CEventManager* g_EventManager = nullptr;

void LogAtReader(const ScriptReader& reader, const CEvent& event, const char* what)
{
  KLOG(LOG_ERROR) << "Event #" << event.GetId().GetNumber() << what << reader.GetFileName()
                  << " line: " << reader.GetLine() << std::endl;
}

// The checks of a read event; false when it cannot be kept.
bool CheckEvent(const ScriptReader& reader, const CEvent& event)
{
  if (!event.HasReadId())
  {
    KLOG(LOG_ERROR) << "Event without an id in " << reader.GetFileName() << " line: " << reader.GetLine()
                    << std::endl;
    return false;
  }
  if (event.IsIdTaken())
  {
    LogAtReader(reader, event, " repeats the id of another event in ");
    return false;
  }
  if (event.GetTitle().IsEmpty())
    LogAtReader(reader, event, " is missing a title in ");
  if (event.GetDescription().IsEmpty())
    LogAtReader(reader, event, " is missing a desc in ");
  if (event.GetOptionCount() == 0)
    LogAtReader(reader, event, " has no options in ");
  return true;
}
} // namespace

CEventManager* CEventManager::GetInstance()
{
  if (g_EventManager == nullptr)
    g_EventManager = new CEventManager;
  return g_EventManager;
}

void CEventManager::DestroyInstance()
{
  delete g_EventManager;
  g_EventManager = nullptr;
}

CEventManager::~CEventManager() = default;

void CEventManager::LoadEvents()
{
  // Without a mod's settings, the game's own folders.
  static const CDirectorySettings gameFolders;
  const CDirectorySettings* settings = GetDirectorySettings();
  CArray<CString> paths;
  (settings != nullptr ? *settings : gameFolders).EnumerateFiles(DATA_EVENTS, "", paths, ".txt");
  LoadEvents(paths);
}

void CEventManager::LoadEvents(const CArray<CString>& paths)
{
  for (const CString& path : paths)
  {
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    int32_t count = 0;
    while (reader.PeekType() != TOKEN_END)
    {
      if (reader.PeekType() == TOKEN_CLOSE_BLOCK)
      {
        // A stray brace closes nothing at the top of a file.
        reader.Advance();
        KLOG(LOG_ERROR) << "Corrupt Event Table Entry - } in " << reader.GetFileName() << " line: "
                        << reader.GetLine() << std::endl;
        continue;
      }
      if (!reader.NextToken())
        break;
      const int32_t key = reader.GetKeyToken().GetType();
      if (key == KEYWORD_COUNTRY_EVENT || key == KEYWORD_PROVINCE_EVENT)
      {
        auto event = std::make_unique<CEvent>();
        reader.ReadObject(*event);
        if (!CheckEvent(reader, *event))
          continue;
        (key == KEYWORD_COUNTRY_EVENT ? m_CountryEvents : m_ProvinceEvents).push_back(std::move(event));
        ++count;
        continue;
      }
      KLOG(LOG_ERROR) << "Corrupt Event Table Entry - " << reader.GetKeyToken().GetText() << " in "
                      << reader.GetFileName() << " line: " << reader.GetLine() << std::endl;
      // Its block is passed over whole: its members are no events.
      if (reader.HasUnreadBlock())
        reader.SkipBlockTokens();
    }
    KLOG(LOG_SETUP) << "Events loaded " << reader.GetFileName() << "' #" << count << std::endl;
  }
}

void CEventManager::FireEvent(const CEvent& event, const CEventScope& scope)
{
  SFiredEvent fired{event.GetId(), scope};
  // The copy must outlive the scope it was taken from.
  fired.scope.MakeOwnRoot();
  m_Fired.push_back(std::move(fired));
}
