/*
 * Builds combat events from script and renders their effects as coloured text.
 * CCombatEventTable::Get creates the single table on first use, Load fills it by making one event
 * per name and index, and an event takes its values key by key through ReadMember. Both look-ups
 * go through one database built around the shared null event, so a caller tests IsValid rather
 * than a null pointer.
 */
#include "combat/combatevent.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"

namespace
{
CCombatEventTable* s_Table = nullptr;

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// A percentage is scaled before it is formatted: 0.25 becomes 25 and shows as "+25%" in the colour
// for gains.
void AppendEffect(CString& text, const char* key, CFixedPoint value, bool percent)
{
  if (value == CFixedPoint())
    return;
  text += Localised(key) + ": ";
  text += value > CFixedPoint() ? "\xA7G+" : "\xA7R";
  text += CString(percent ? value * 100 : value, 0);
  if (percent)
    text += "%";
  text += "\xA7W\n";
}
} // namespace

CCombatEvent::CCombatEvent(const CString& name, int32_t index)
    : m_Name(name), m_DisplayName(Localised(name)), m_Token(GetDynamicToken(name, true)), m_Index(index)
{
}

CString CCombatEvent::GetEffectsText() const
{
  CString text;
  AppendEffect(text, "COMEV_COMBATWIDTH", m_CombatWidth, false);
  AppendEffect(text, "COMEV_ATTACKER", m_Attacker, true);
  AppendEffect(text, "COMEV_DEFENDER", m_Defender, true);
  AppendEffect(text, "COMEV_MOVEMENTSPEED", m_MovementSpeed, true);
  return text;
}

void CCombatEvent::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  // Only the yes keyword sets the flag; another value reads as false and is not reported here.
  case KEYWORD_IS_ATTACKER: m_IsAttacker = reader.GetValueToken().IsType(KEYWORD_YES); return;
  case KEYWORD_COMBAT_WIDTH: reader.ReadFixedPoint(m_CombatWidth); return;
  case KEYWORD_ATTACKER: reader.ReadFixedPoint(m_Attacker); return;
  case KEYWORD_DEFENDER: reader.ReadFixedPoint(m_Defender); return;
  case KEYWORD_MOVEMENT_SPEED: reader.ReadFixedPoint(m_MovementSpeed); return;
  default:
    KLOG(LOG_ERROR) << "Unknown combat event effect '" << reader.GetKeyToken().GetString() << "'." << std::endl;
    CPersistent::ReadMember(reader, key);
  }
}

CNullCombatEvent* GetNullCombatEvent()
{
  static CNullCombatEvent* const event = new CNullCombatEvent();
  return event;
}

CCombatEventTable& CCombatEventTable::Get()
{
  if (s_Table == nullptr)
    s_Table = new CCombatEventTable();
  return *s_Table;
}

void CCombatEventTable::Destroy()
{
  delete s_Table;
  // Cleared so that a later Get builds a new, empty table; references taken from Get before this
  // no longer point to anything.
  s_Table = nullptr;
}

void CCombatEventTable::Load(std::unique_ptr<ScriptReader> reader)
{
  m_Events.Load(std::move(reader), [](const CString& name, int32_t index)
                { return std::make_unique<CCombatEvent>(name, index); },
                "CombatEvent", [](const CCombatEvent& event) { return CString(" name = ") + event.GetName(); });
}

CCombatEvent* CCombatEventTable::GetByName(const CString& name) const
{
  return m_Events.FindOrNull(name);
}

CCombatEvent* CCombatEventTable::GetByIndex(int32_t index) const
{
  return m_Events.GetByIndexOrNull(index);
}
