/*
 * Loads a faction's definition, writes the part of it that changes during a game, and builds its
 * texts. Reading and writing are not mirror images: most definition keys are never written, and
 * the members written are skipped on reading.
 */
#include "politics/faction.h"

#include "modifier/staticmodifier.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"

CString CFactionModifier::GetName() const { return m_Faction->GetName(); }

CString CFaction::GetName() const { return GetText(TEXT_TAG, m_Key).ToString(GetDisplayGrammar()); }

void CFaction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TAG:
  {
    CString tag;
    if (reader.ReadString(tag))
    {
      // The key and its token are set together here, so that both name the same faction.
      m_Key = tag;
      m_KeyToken = GetDynamicToken(tag, false);
    }
    return;
  }
  case KEYWORD_ICON: reader.ReadInt(m_Icon); return;
  case KEYWORD_MODIFIER: reader.ReadObject(m_FactionModifier); return;
  case KEYWORD_PROGRESS: reader.ReadFixedPoint(m_Progress); return;
  case KEYWORD_NEUTRALITY:
    // A negative bonus is raised to 0, so a definition can only loosen the neutrality limit.
    if (reader.ReadFixedPoint(m_NeutralityForWarBonus) && m_NeutralityForWarBonus < CFixedPoint())
      m_NeutralityForWarBonus = CFixedPoint();
    return;
  case KEYWORD_INFLUENCE: reader.ReadString(m_Influence); return;
  case KEYWORD_COUNTRY: reader.SkipBlockTokens(); return;
  case KEYWORD_RULE:
    if (reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK))
      reader.ReadObject(m_Rules);
    else
      reader.ReportMalformed();
    return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

void CFaction::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_PROGRESS, m_Progress);
  // The order must be kept, since the first member is the leader.
  for (const CCountryTag& member : m_Members)
    writer.WriteMember(KEYWORD_COUNTRY, CString(member.GetTag()));
}

CStaticModifier* CFaction::GetModifier() const
{
  return m_Influence.IsEmpty() ? nullptr : FindStaticModifier(*GetStaticModifiers(), m_Influence);
}

CString CFaction::GetDescription() const { return m_Rules.BuildTooltip() + "\n" + m_FactionModifier.BuildFullTooltip(); }

CNullFaction* CNullFaction::GetInstance()
{
  // Built on the first call and shared by all callers.
  static CNullFaction instance;
  return &instance;
}
