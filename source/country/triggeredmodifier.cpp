/*
 * Holds the modifiers that depend on a country meeting script conditions, in one table made on
 * first request. ReadTriggeredModifiers refills the table from a script, adding a modifier under
 * each key and letting it read its own block, then logs the result.
 */
#include "country/triggeredmodifier.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"

namespace
{
std::unique_ptr<CTriggeredModifierTable>& Table()
{
  static std::unique_ptr<CTriggeredModifierTable> table;
  return table;
}

CEventScope ScopeOf(const CCountryTag& tag)
{
  CEventScope scope;
  scope.country = tag;
  return scope;
}
} // namespace

bool CTriggeredModifier::IsActive(const CCountryTag& tag) const
{
  const CEventScope scope = ScopeOf(tag);
  // The trigger is evaluated only once the potential holds.
  return m_Potential.IsTrue(scope) && m_Trigger.IsTrue(scope);
}

bool CTriggeredModifier::IsPotential(const CCountryTag& tag) const { return m_Potential.IsTrue(ScopeOf(tag)); }

void CTriggeredModifier::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_TRIGGER || key == KEYWORD_POTENTIAL)
  {
    // A value that is not a block leaves the condition as it was.
    if (reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK))
      reader.ReadObject(key == KEYWORD_TRIGGER ? m_Trigger : m_Potential);
    return;
  }
  CStaticModifier::ReadMember(reader, key);
}

CTriggeredModifier* CTriggeredModifierTable::FindTriggeredModifier(const CString& key) const
{
  // Searched from the back, so of two modifiers with the same key the one added later is found.
  for (auto it = m_Modifiers.rbegin(); it != m_Modifiers.rend(); ++it)
    if ((*it)->GetKey() == key)
      return it->get();
  return nullptr;
}

CTriggeredModifier* CTriggeredModifierTable::Add(const CString& key)
{
  // Each modifier is allocated on its own, so the returned pointer stays good while the table
  // grows; the table keeps ownership.
  m_Modifiers.push_back(std::make_unique<CTriggeredModifier>(key));
  return m_Modifiers.back().get();
}

CTriggeredModifierTable* GetTriggeredModifiers()
{
  if (!Table())
    Table() = std::make_unique<CTriggeredModifierTable>();
  return Table().get();
}

// Pointers taken from the table dangle after this, and the next GetTriggeredModifiers makes a new,
// empty one.
void DestroyTriggeredModifiers() { Table().reset(); }

void ReadTriggeredModifiers(CTriggeredModifierTable& table, ScriptReader& reader)
{
  table.Clear();
  ReadFileMembers(reader, [&table](ScriptReader& in, const ScriptToken& key)
                  { in.ReadObject(*table.Add(key.GetString())); });
  int32_t number = 0;
  for (const auto& modifier : table.GetModifiers())
    KLOG(LOG_SETUP) << "TriggeredModifier #" << number++ << " tag = " << modifier->GetKey()
                    << " name = " << modifier->GetName() << std::endl;
}
