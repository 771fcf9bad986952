/*
 * Keeps one database object from first access until it is destroyed, finds actions by key and
 * draws a card type from a random number.
 */
#include "espionage/spycarddatabase.h"

#include "core/random.h"

#include <memory>

namespace
{
std::unique_ptr<CSpyCardDatabase> g_Instance;
} // namespace

CSpyCardDatabase& CSpyCardDatabase::AccessInstance()
{
  if (g_Instance == nullptr)
    g_Instance = std::make_unique<CSpyCardDatabase>();
  return *g_Instance;
}

// References from AccessInstance dangle after this; the next access builds a new object.
void CSpyCardDatabase::DestroyInstance() { g_Instance.reset(); }

const CSpyCardDatabase::SSpyAction* CSpyCardDatabase::FindAction(const CString& key) const
{
  const auto found = m_Actions.find(key);
  return found != m_Actions.end() ? &found->second : nullptr;
}

void CSpyCardDatabase::AddAction(const CString& key, int32_t days) { m_Actions[key] = SSpyAction{key, days}; }

CString CSpyCardDatabase::GetRandomCardType(const CCountryTag&, const CString& location) const
{
  if (m_CardTypes.empty())
    return CString();
  const int32_t draw = NextRandom(location);
  // With 4 types, a draw of 10 gives index 2.
  return m_CardTypes[static_cast<size_t>(draw) % m_CardTypes.size()];
}
