// The command that stores a name and a list of sub-unit types into one of a country's division templates.
#pragma once

#include "country/divisiontemplate.h"
#include "net/command.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class CChangeTemplateCommand : public CCommand
{
public:
  CChangeTemplateCommand();
  // The source's name and types are copied; a null source carries an empty template.
  CChangeTemplateCommand(const CCountryTag& country, int32_t index, const CDivisionTemplate* source);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // The index names one of the country's templates, the name is one word (as the country saves it), sent for the
  // country.
  bool IsValid() const override;
  // The template at the index copies the carried one's name and types; units built from it stay as they are.
  void Execute() override;
  // The base members, then "country", "index", "which" (a block of the one template under its name, as the
  // country writes its templates).
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetIndex() const { return m_Index; }
  const CDivisionTemplate& GetTemplate() const { return m_Template; }

private:
  CCountryTag m_Country;
  int32_t m_Index = 0;
  CDivisionTemplate m_Template;
};
