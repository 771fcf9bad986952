// Ready-made armies and fleets as a tutorial page describes them in its "army" and "navy" blocks: the unit's
// name, place, leader and country and its sub-units in order. A template builds the whole unit with ids of a
// reservation, so that every machine builds the same unit from the command that carries the template.
#pragma once

#include "core/string.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CID;
class CSubUnitDefinition;
class CUnit;

class CSubUnitTemplate : public CPersistent
{
public:
  void WriteMembers(ScriptWriter& writer) const override;
  // A "type" the unit-type database does not know is logged with the file and line; the key is kept.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CString& GetName() const { return m_Name; }
  // The key of the unit type.
  const CString& GetType() const { return m_Type; }
  // Null for a key the database does not know.
  const CSubUnitDefinition* FindDefinition() const;

private:
  CString m_Name;
  CString m_Type;
};

class CUnitTemplate : public CPersistent
{
public:
  using List = std::vector<std::unique_ptr<CSubUnitTemplate>>;

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CString& GetName() const { return m_Name; }
  // 0 where the location was missing or outside the map.
  int32_t GetLocation() const { return m_Location; }
  int32_t GetLeader() const { return m_Leader; }
  const CCountryTag& GetCountry() const { return m_Country; }
  virtual bool IsArmy() const = 0;
  // Every sub-unit in the order the unit is built: an army's left, center, right and reserves.
  virtual std::vector<const CSubUnitTemplate*> GetSubUnits() const = 0;
  // Whether a sub-unit of the type belongs in this kind of unit: an army's are land types, a fleet's ships.
  bool Fits(const CSubUnitDefinition& type) const;

  // The unit for the owner, not yet placed: the unit takes the first id, the i-th sub-unit (in GetSubUnits'
  // order) the id i numbers after it. Sub-units of unknown or unfitting types are left out, so that no unit
  // holds a sub-unit without a type. Unnamed units and sub-units take the owner's next name; the sub-units'
  // home is the owner's capital; the leader only when it is the owner's and free.
  std::unique_ptr<CUnit> CreateUnit(const CCountryTag& owner, const CID& first) const;
  // The id step numbers after first: sub-unit i takes IdAfter(first, i + 1).
  static CID IdAfter(const CID& first, size_t step);

protected:
  static void ReadSubUnit(ScriptReader& reader, List& list);
  static void WriteList(ScriptWriter& writer, int32_t key, const List& list);

private:
  CString m_Name;
  int32_t m_Location = 0;
  int32_t m_Leader = 0;
  CCountryTag m_Country;
};

class CArmyTemplate : public CUnitTemplate
{
public:
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  bool IsArmy() const override { return true; }
  std::vector<const CSubUnitTemplate*> GetSubUnits() const override;
  // Left (with "sub_unit"), center, right and reserves.
  const List& GetList(int32_t index) const { return m_Lists[static_cast<size_t>(index)]; }

private:
  List m_Lists[4];
};

class CNavyTemplate : public CUnitTemplate
{
public:
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  bool IsArmy() const override { return false; }
  std::vector<const CSubUnitTemplate*> GetSubUnits() const override;
  const List& GetShips() const { return m_Ships; }

private:
  List m_Ships;
};

// The template of an "army" or a "navy" block, read from the reader's value; null for any other key.
std::shared_ptr<CUnitTemplate> ReadUnitTemplate(ScriptReader& reader, int32_t key);
