/*
 * Saves a timed flexible value as four plain members and rebuilds from them the static modifier
 * that applies it; the owned modifier itself is not written, so AfterRead must follow reading.
 */
#include "modifier/timedflexiblemodifier.h"

#include "modifier/staticmodifier.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

CTimedFlexibleModifier::CTimedFlexibleModifier() = default;

// The base gets no modifier, because GetModifier here returns the owned one that AfterRead makes
// from the members set above.
CTimedFlexibleModifier::CTimedFlexibleModifier(const CString& key, const CTorDate& date, CFixedPoint value)
    : CTimedModifier(nullptr, date), m_Name(key), m_FlexibleKey(key), m_Value(value)
{
  AfterRead();
}

// Defined here, where CStaticModifier is a complete type, as the unique_ptr needs to delete it.
CTimedFlexibleModifier::~CTimedFlexibleModifier() = default;

void CTimedFlexibleModifier::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_NAME, m_Name);
  writer.WriteMember(KEYWORD_MODIFIER, m_FlexibleKey);
  writer.WriteMember(KEYWORD_VALUE, m_Value);
  writer.WriteMember(KEYWORD_DATE, GetDate().ToText());
}

void CTimedFlexibleModifier::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  case KEYWORD_MODIFIER: reader.ReadString(m_FlexibleKey); return;
  case KEYWORD_VALUE: reader.ReadFixedPoint(m_Value); return;
  case KEYWORD_DATE: CTimedModifier::ReadMember(reader, key); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

void CTimedFlexibleModifier::AfterRead()
{
  if (m_Own != nullptr || m_FlexibleKey.IsEmpty())
    return;
  // The name only labels the modifier; the value is stored under the flexible key.
  m_Own = std::make_unique<CStaticModifier>(m_Name.IsEmpty() ? m_FlexibleKey : m_Name);
  m_Own->GetFlexibleModifier().AddValue(m_FlexibleKey, m_Value);
}
