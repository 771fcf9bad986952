#include "events/decision.h"

#include "config/directorysettings.h"
#include "country/country.h"
#include "events/decisioncommand.h"
#include "events/eventscope.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

void CDecision::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_POTENTIAL: reader.ReadObject(m_Potential); return;
  case KEYWORD_ALLOW: reader.ReadObject(m_Allow); return;
  case KEYWORD_AI_WILL_DO: reader.ReadObject(m_AIWillDo); return;
  case KEYWORD_CATEGORY: reader.ReadString(m_Category); return;
  case KEYWORD_EFFECT: reader.ReadObject(m_Effect); return;
  default:
    // The texts belong to the decision's execution, which reads them later.
    if (reader.HasUnreadBlock())
      reader.SkipBlockTokens();
    return;
  }
}

CDecisionTable& CDecisionTable::Get()
{
  static CDecisionTable table;
  return table;
}

CDecision* CDecisionTable::FindDecision(const CString& key) const
{
  for (const std::unique_ptr<CDecision>& decision : m_Decisions)
    if (decision->GetKey() == key)
      return decision.get();
  return nullptr;
}

CDecision& CDecisionTable::Add(const CString& key)
{
  if (CDecision* known = FindDecision(key))
    return *known;
  m_Decisions.push_back(std::make_unique<CDecision>(key));
  return *m_Decisions.back();
}

void CDecisionTable::Load()
{
  Clear();
  // Without a mod's settings, the game's own folders.
  static const CDirectorySettings gameFolders;
  const CDirectorySettings* settings = GetDirectorySettings();
  CArray<CString> paths;
  (settings != nullptr ? *settings : gameFolders).EnumerateFiles(DATA_DECISIONS, "", paths, ".txt");
  for (const CString& path : paths)
  {
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    Read(reader);
    reader.ReportErrors();
  }
}

void CDecisionTable::Read(ScriptReader& reader)
{
  while (reader.PeekType() != TOKEN_END)
  {
    if (reader.PeekType() == TOKEN_CLOSE_BLOCK)
    {
      // A stray brace closes nothing at the top of a file.
      reader.Advance();
      continue;
    }
    if (!reader.NextToken())
      break;
    if (reader.HasUnreadBlock())
      reader.ReadObject(Add(reader.GetKeyToken().GetString()));
  }
}

void CDecisionTable::Execute(const CDecision& decision, const CEventScope& scope) const
{
  const CCountry* country = scope.GetCountry().GetCountry();
  if (country == nullptr)
    return;
  country->SessionPost(std::make_unique<CExecuteDecisionCommand>(decision.GetKey(), scope));
}
