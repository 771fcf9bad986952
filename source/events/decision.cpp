/*
 * Reads decisions from script into two lists, diplomatic and political, and answers lookups, texts
 * and tooltips from them. Load empties both lists and sends each file through Read, which passes
 * every list block to a CDecisionList that appends one decision per key. Pointers handed out by
 * the find methods hold until the next Clear or Load. Taking a decision changes nothing here:
 * Execute only posts a command that carries the key.
 */
#include "events/decision.h"

#include "config/directorysettings.h"
#include "core/log.h"
#include "country/country.h"
#include "events/datafiles.h"
#include "events/decisioncommand.h"
#include "events/eventscope.h"
#include "events/eventtext.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

#include <functional>
#include <utility>

namespace
{
const CString NO_OWNER("---");
} // namespace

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

CString CDecision::GetTitleKey() const
{
  // A key "trade" gives "trade_title"; GetDescKey gives "trade_desc" in the same way.
  CString key = m_Key;
  key += "_title";
  return key;
}

CString CDecision::GetDescKey() const
{
  CString key = m_Key;
  key += "_desc";
  return key;
}

CString CDecision::GetTitle(const CEventScope& scope) const
{
  // The text is formatted on a temporary copy, so the caller's scope stays as it was.
  return FormatEventText(CEventScope(scope), GetTitleKey(), NO_OWNER);
}

CString CDecision::GetDescription(const CEventScope& scope) const
{
  return FormatEventText(CEventScope(scope), GetDescKey(), NO_OWNER);
}

CString CDecision::DescribeEffect(const CEventScope& scope) const
{
  // The random picks of the tooltip draw from a copy, as the command's run draws from its own.
  CEventScope copy(scope);
  CString out;
  m_Effect.FormatDescription(out, copy, -1, CString(), 0);
  return out;
}

CDecisionTable& CDecisionTable::Get()
{
  static CDecisionTable table;
  return table;
}

CDecision* CDecisionTable::Find(const SList& list, const CString& key)
{
  const auto found = list.index.find(key);
  return found != list.index.end() ? found->second : nullptr;
}

// The index points at the decision itself, not at its slot in the vector, so growth of the vector
// leaves it valid. A key read twice leaves two decisions in the list but one index entry, which
// names the second.
CDecision& CDecisionTable::Append(SList& list, const CString& key)
{
  list.decisions.push_back(std::make_unique<CDecision>(key));
  CDecision& added = *list.decisions.back();
  list.index[key] = &added;
  return added;
}

CDecision* CDecisionTable::FindDecision(const CString& key) const { return Find(m_Diplomatic, key); }

CDecision* CDecisionTable::FindPoliticalDecision(const CString& key) const { return Find(m_Political, key); }

CDecision* CDecisionTable::FindAnyDecision(const CString& key) const
{
  CDecision* decision = FindDecision(key);
  return decision != nullptr ? decision : FindPoliticalDecision(key);
}

CDecision& CDecisionTable::Add(const CString& key)
{
  if (CDecision* known = FindDecision(key))
    return *known;
  return Append(m_Diplomatic, key);
}

void CDecisionTable::Clear()
{
  for (SList* list : {&m_Diplomatic, &m_Political})
  {
    // The index goes first, as its pointers are owned by the list cleared next.
    list->index.clear();
    list->decisions.clear();
  }
}

void CDecisionTable::Load()
{
  Clear();
  ReadDataFiles(DATA_DECISIONS, "Decisions", [this](ScriptReader& reader) { return Read(reader); });
}

namespace
{
// The members of a list block: each key a decision of its name.
class CDecisionList : public CPersistent
{
public:
  explicit CDecisionList(std::function<CDecision&(const CString&)> append) : m_Append(std::move(append)) {}
  void ReadMember(ScriptReader& reader, int32_t) override
  {
    // The name is the key's own text, which is why the numeric key is ignored. A key without a
    // block still adds and counts a decision, with its members at their defaults.
    CDecision& decision = m_Append(reader.GetKeyToken().GetString());
    ++m_Count;
    if (reader.HasUnreadBlock())
      reader.ReadObject(decision);
  }
  int32_t GetCount() const { return m_Count; }

private:
  std::function<CDecision&(const CString&)> m_Append;
  int32_t m_Count = 0;
};
} // namespace

int32_t CDecisionTable::Read(ScriptReader& reader)
{
  // Decisions read before a corrupt entry stay in the table and in the count: a list of 3 followed
  // by an unknown key answers 3.
  int32_t count = 0;
  while (reader.PeekType() != TOKEN_END && reader.PeekType() != TOKEN_CLOSE_BLOCK)
  {
    if (!reader.NextToken())
      break;
    const ScriptToken& key = reader.GetKeyToken();
    SList* list = key.IsType(KEYWORD_DIPLOMATIC_DECISIONS) ? &m_Diplomatic
                  : key.IsType(KEYWORD_POLITICAL_DECISIONS) ? &m_Political
                                                            : nullptr;
    // A known list name without a block counts as corrupt as well.
    if (list == nullptr || !reader.HasUnreadBlock())
    {
      // The rest of the file is left unread.
      KLOG(LOG_ERROR) << "Corrupt Decision Table Entry - " << key.GetText() << " in " << reader.GetFileName()
                      << std::endl;
      break;
    }
    // The return type is spelled out because a deduced one would be a value, not a reference to
    // the stored decision.
    CDecisionList decisions([list](const CString& name) -> CDecision& { return Append(*list, name); });
    reader.ReadObject(decisions);
    count += decisions.GetCount();
  }
  return count;
}

void CDecisionTable::Execute(const CDecision& decision, const CEventScope& scope) const
{
  const CCountry* country = scope.GetCountry().GetCountry();
  if (country == nullptr)
    return;
  // The key travels rather than the pointer, so the command finds the decision in the table of the
  // machine it runs on.
  country->SessionPost(std::make_unique<CExecuteDecisionCommand>(decision.GetKey(), scope));
}
