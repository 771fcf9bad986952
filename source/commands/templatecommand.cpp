/*
 * Carries a private copy of a division template and, when run, copies it over one of the country's
 * saved templates. The copy travels by WriteMembers and comes back through ReadMember, which
 * leaves the index unchecked against the country. IsValid makes that check, and Execute repeats it
 * before touching the list.
 */
#include "commands/templatecommand.h"

#include "commands/commandshape.h"
#include "country/country.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

CChangeTemplateCommand::CChangeTemplateCommand() : CChangeTemplateCommand(CCountryTag(), 0, nullptr) {}

CChangeTemplateCommand::CChangeTemplateCommand(const CCountryTag& country, int32_t index,
                                               const CDivisionTemplate* source)
    : CCommand(KEYWORD_CHANGE_TEMPLATE, false, 0, 0), m_Country(country), m_Index(index),
      m_Template(source != nullptr ? *source : CDivisionTemplate(CString()))
{
}

int32_t CChangeTemplateCommand::GetType() const { return KEYWORD_CHANGE_TEMPLATE; }

std::unique_ptr<CCommand> CChangeTemplateCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CChangeTemplateCommand::IsValid() const
{
  // The null country ends the test before its list is read. With three saved templates the indexes
  // 0 to 2 pass and 3 fails.
  const CCountry* country = m_Country.IsValid() ? m_Country.GetCountry() : nullptr;
  // The country saves its templates under their names, which must be one word.
  return country != nullptr && ScriptWriter::IsNameKey(m_Template.GetName()) && m_Index >= 0 && static_cast<size_t>(m_Index) < country->GetSavedTemplates().size() &&
         IsSentForCountry(*this, m_Country);
}

void CChangeTemplateCommand::Execute()
{
  if (IsValid())
    m_Country.GetCountry()->GetSavedTemplates()[static_cast<size_t>(m_Index)]->CopyFrom(m_Template);
}

void CChangeTemplateCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  writer.WriteMember(KEYWORD_INDEX, m_Index);
  writer.WriteKey(KEYWORD_WHICH);
  writer.BeginBlock();
  // The name is the key of the inner block, so the reader gets it before the contents.
  writer.WriteNamedObject(m_Template.GetName(), m_Template);
  writer.EndBlock();
}

void CChangeTemplateCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_COUNTRY: ReadCountryMember(reader, m_Country); break;
  case KEYWORD_INDEX: reader.ReadInt(m_Index, 0, INT32_MAX); break;
  case KEYWORD_WHICH:
    ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& name)
    {
      // An entry without an equals sign or a block is reported, and the template held so far
      // stays.
      if (in.GetEqualsToken().IsType(TOKEN_NONE) || !in.HasUnreadBlock())
      {
        in.ReportMalformed();
        return;
      }
      // Reading goes into a fresh template, so a second entry replaces the first instead of mixing
      // with it.
      CDivisionTemplate read(name.GetString());
      in.ReadObject(read);
      m_Template.CopyFrom(read);
    });
    break;
  default: CCommand::ReadMember(reader, key); break;
  }
}
