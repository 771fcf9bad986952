// A ready-made unit of a template (a tutorial page's army or fleet) brought into the world: the command carries
// the whole template and the ids its sender reserved, so that every machine builds the same unit.
#pragma once

#include "net/command.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CUnitTemplate;

class CTemplateUnitCommand : public CCommand
{
public:
  // More is no page's and would only let a peer make the receivers build without end.
  static constexpr int32_t MAX_SUB_UNITS = 64;

  CTemplateUnitCommand();
  // The unit's id and one for each sub-unit of the template are reserved here.
  CTemplateUnitCommand(std::shared_ptr<const CUnitTemplate> unit, const CCountryTag& owner);
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // An owner of the table that the sender acts for, a template placed in a province of the map with at most
  // MAX_SUB_UNITS sub-units, and ids that nothing holds.
  bool IsValid() const override;
  // The unit, built by the template, joins the owner's units in the template's province.
  void Execute() override;
  // "country", then the template as "army" or "navy", then "id".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CCountryTag& GetOwner() const { return m_Owner; }
  const CID& GetUnitId() const { return m_Unit; }
  const CUnitTemplate* GetTemplate() const { return m_Template.get(); }

private:
  size_t SubUnitCount() const;

  CCountryTag m_Owner;
  // Shared by the copies: a template does not change once read.
  std::shared_ptr<const CUnitTemplate> m_Template;
  CID m_Unit;
};
