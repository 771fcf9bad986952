/*
 * Copies a division template and moves its sub-unit types to and from script. Write puts out the
 * types' keys without the name, and ReadMember appends, so reading into a filled template adds to
 * it.
 */
#include "country/divisiontemplate.h"

#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"
#include "unit/subunitdatabase.h"

CString CDivisionTemplate::GetDisplayName() const { return GetText(TEXT_TAG, m_Name).ToString(GetDisplayGrammar()); }

// A template that came without a name (the designer's, a command's) keeps the slot's.
void CDivisionTemplate::CopyFrom(const CDivisionTemplate& other)
{
  // A name of a single character counts as missing too.
  if (other.m_Name.GetLength() > 1)
    m_Name = other.m_Name;
  m_SubUnits = other.m_SubUnits;
}

void CDivisionTemplate::Write(ScriptWriter& writer) const
{
  writer.BeginBlock();
  for (const CSubUnitDefinition* definition : m_SubUnits)
  {
    writer.WriteIndent();
    writer.Write(definition->GetKey());
  }
  writer.EndBlock();
}

void CDivisionTemplate::ReadMember(ScriptReader& reader, int32_t key)
{
  // Without an equals sign the element is a bare key, looked up by its text.
  if (!reader.GetEqualsToken().IsType(TOKEN_NONE))
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  if (CSubUnitDefinition* definition = GetSubUnitDataBase()->GetSubUnit(CString(reader.GetKeyToken().GetText())))
    m_SubUnits.push_back(definition);
}
