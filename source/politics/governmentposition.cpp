/*
 * Creates the cabinet positions from their script and keeps them in one shared database, made on
 * the first GetInstance call. Each position reads its own switch and leaves the remaining members
 * to CModifier. Governments size their position bits by this database's count and address them by
 * index, so it has to be loaded before them.
 */
#include "politics/governmentposition.h"

#include "script/keywords.h"
#include "text/localisedtext.h"

namespace
{
CGovernmentPositionDataBase* g_GovernmentPositionDataBase = nullptr;

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

CGovernmentPosition::CGovernmentPosition(const CString& key, int32_t index)
    : m_Key(key), m_KeyToken(GetDynamicToken(key, false)), m_Index(index)
{
}

CString CGovernmentPosition::GetName() const { return Localised(m_Key); }

CString CGovernmentPosition::GetDescription() const { return Localised(m_Key + "_desc"); }

void CGovernmentPosition::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_CHANGEABLE)
    reader.ReadBool(m_Changeable);
  else
    CModifier::ReadMember(reader, key);
}

CNullGovernmentPosition::CNullGovernmentPosition() : CGovernmentPosition("noGovernmentPosition", 0) {}

// The object is a static local, so it outlives a destroyed database and serves the next one as the
// same null entry.
CNullGovernmentPosition* CNullGovernmentPosition::GetInstance()
{
  static CNullGovernmentPosition instance;
  return &instance;
}

CGovernmentPositionDataBase::CGovernmentPositionDataBase() : m_Positions(CNullGovernmentPosition::GetInstance()) {}

CGovernmentPositionDataBase* CGovernmentPositionDataBase::GetInstance()
{
  if (g_GovernmentPositionDataBase == nullptr)
    g_GovernmentPositionDataBase = new CGovernmentPositionDataBase;
  return g_GovernmentPositionDataBase;
}

void CGovernmentPositionDataBase::DestroyInstance()
{
  delete g_GovernmentPositionDataBase;
  // Reset so that the next GetInstance builds a new database instead of returning the deleted one.
  g_GovernmentPositionDataBase = nullptr;
}

void CGovernmentPositionDataBase::Load(std::unique_ptr<ScriptReader> reader)
{
  m_Positions.Load(
      std::move(reader),
      [](const CString& key, int32_t index) { return std::make_unique<CGovernmentPosition>(key, index); },
      "GovernmentPosition", [](const CGovernmentPosition& position) { return CString(" name = ") + position.GetName(); });
}
