/*
 * Loads named hooks with their lists of event ids and fires the events that answer a raised hook.
 * Entries are owned by m_Entries, while the index and each COnActionHook keep plain pointers to
 * them. The shared generation counter guards those kept pointers: creating, loading, clearing or
 * releasing the table raises it, and a hook that sees a different number looks its entry up again
 * before use.
 */
#include "events/onactions.h"

#include "core/log.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "log/logcategories.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"

namespace
{
COnActionTable* g_Table = nullptr;

// The event whose description names the enemy of the scope's FROM country when it answers a hook.
constexpr uint32_t ENEMY_NAMING_EVENT = 9012;
} // namespace

COnActionTable* COnActionTable::Get()
{
  if (g_Table == nullptr)
    g_Table = new COnActionTable;
  return g_Table;
}

void COnActionTable::Release()
{
  delete g_Table;
  g_Table = nullptr;
  ++s_Generation;
}

void COnActionTable::Clear()
{
  // The index goes first, as it points at the entries the next line destroys.
  m_Index.Clear();
  m_Entries.clear();
  ++s_Generation;
}

void COnActionTable::Load(std::unique_ptr<ScriptReader> reader)
{
  Clear();
  ReadFileMembers(*reader, [this](ScriptReader& in, const ScriptToken& keyToken)
  {
    auto entry = std::make_unique<SOnActionEntry>();
    entry->name = keyToken.GetString();
    SOnActionEntry* added = entry.get();
    // The name has to be set before the insert, since the index finds entries by it.
    m_Index.Insert(added);
    m_Entries.push_back(std::move(entry));
    // A hook without a block stays in the table with no answers, so it is listed but fires
    // nothing.
    if (!in.HasUnreadBlock())
      return;
    ReadBlockMembers(in, [added](ScriptReader& member, const ScriptToken& weightToken)
    {
      // A block is no event id: it is reported and passed over whole.
      if (member.HasUnreadBlock())
      {
        member.ReportMalformed();
        return;
      }
      // The key is the weight and the value the event id: "100 = 9012" adds event 9012 with weight
      // 100.
      const int32_t weight = weightToken.ToInt();
      added->answers.push_back({member.GetValueToken().ToInt(), weight});
      added->totalWeight += weight;
    });
  });
  for (size_t index = 0; index < m_Entries.size(); ++index)
    KLOG(LOG_SETUP) << "ActionList #" << index << " tag = " << m_Entries[index]->name
                    << " entries = " << m_Entries[index]->answers.size() << std::endl;
  ++s_Generation;
}

void COnActionTable::Fire(const CString& name, const CEventScope& scope) const { Fire(Find(name), scope); }

void COnActionTable::Fire(const SOnActionEntry* entry, const CEventScope& scope) const
{
  if (entry == nullptr)
    return;
  for (const SOnActionEntry::SAnswer& answer : entry->answers)
  {
    const CEvent* event = CEvent::Find(static_cast<uint32_t>(answer.event));
    if (event == nullptr || !event->IsPossible(scope))
      continue;
    CEventManager::GetInstance()->FireEvent(*event, scope);
    return;
  }
}

void COnActionTable::FireAll(const CString& name, const CEventScope& scope) const { FireAll(Find(name), scope); }

void COnActionTable::FireAll(const SOnActionEntry* entry, const CEventScope& scope) const
{
  if (entry == nullptr)
    return;
  // By index: an answering event's effects never change the table, but the entry is read afresh each turn.
  for (size_t index = 0; index < entry->answers.size(); ++index)
  {
    CEvent* event = CEvent::Find(static_cast<uint32_t>(entry->answers[index].event));
    if (event == nullptr || !event->IsPossible(scope))
      continue;
    // Only FireAll does this. The text is set before FireEvent, so the event already carries it
    // when fired.
    if (event->GetId().GetNumber() == ENEMY_NAMING_EVENT)
    {
      LocalisedText text = GetText(TEXT_TAG, CString("EVTNAME5042"));
      text.SetArgument(CString("ENEMY"), scope.fromCountry.GetName());
      event->SetDescription(text.ToString(GetDisplayGrammar()));
    }
    CEventManager::GetInstance()->FireEvent(*event, scope);
  }
}

const SOnActionEntry* COnActionHook::Entry()
{
  if (m_Generation != COnActionTable::GetGeneration())
  {
    m_Entry = Table().Find(m_Name);
    // Read after the look-up, because Table() may create the table and raise the generation. A
    // null result is kept too, so an unlisted hook is not searched for at each raise.
    m_Generation = COnActionTable::GetGeneration();
  }
  return m_Entry;
}
