// CDivisionTemplate: a named list of sub-unit types from which the player builds divisions. Its block holds
// the types' keys as strings, in order.
#pragma once

#include "core/string.h"
#include "script/persistent.h"

#include <vector>

class CSubUnitDefinition;

class CDivisionTemplate : public CPersistent
{
public:
  CDivisionTemplate() = default;
  explicit CDivisionTemplate(const CString& name) : m_Name(name) {}
  CDivisionTemplate(const CDivisionTemplate&) = default;
  CDivisionTemplate& operator=(const CDivisionTemplate&) = delete;

  const CString& GetName() const { return m_Name; }
  // The name's localised text.
  CString GetDisplayName() const;
  // Not owned: the sub-unit database keeps the types.
  const std::vector<CSubUnitDefinition*>& GetSubUnits() const { return m_SubUnits; }
  void AddSubUnit(CSubUnitDefinition* definition) { m_SubUnits.push_back(definition); }
  // The other's name and types.
  void CopyFrom(const CDivisionTemplate& other);

  // The keys as strings inside braces; text form one blank apart.
  void Write(ScriptWriter& writer) const override;
  // One element of the block: a key that names no sub-unit type is skipped quietly; a member with "=" is
  // left to the base, which skips and reports it.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CString m_Name;
  std::vector<CSubUnitDefinition*> m_SubUnits;
};
