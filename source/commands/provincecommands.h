// The command that gives a province to a new owner, who also becomes its controller, and the one that renames a
// province (nothing in the game makes them: they arrive from a session's stream), the one that sets a province's
// priority flag, and the editing command of the start scenario.
#pragma once

#include "commands/fieldcommand.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

class CConquerProvinceCommand : public TFieldCommand<CConquerProvinceCommand, KEYWORD_CONQUERCOMMAND>
{
public:
  CConquerProvinceCommand() = default;
  CConquerProvinceCommand(int32_t province, const CCountryTag& owner) : m_Province(province), m_Owner(owner) {}
  // A province of the map and a country of the game, sent by the host: no player may hand provinces around.
  bool IsValid() const override;
  // The province is conquered by the owner on the current date: its controller and then its owner change, with
  // what follows for countries, areas and units.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CConquerProvinceCommand;
    return std::tuple{ProvinceField(KEYWORD_PROVINCE, &Self::m_Province, PROVINCE_OR_ZERO),
                      Field(KEYWORD_OWNER, &Self::m_Owner)};
  }
  int32_t GetProvince() const { return m_Province; }
  const CCountryTag& GetOwner() const { return m_Owner; }

private:
  int32_t m_Province = 0;
  CCountryTag m_Owner;
};

// The in-game controller's refresh of a renamed province: its map label takes the new name (with bit 0, the
// province's map textures).
constexpr uint32_t PROVINCE_NAME_REFRESH = 0x400;

class CChangeProvinceNameCommand : public TFieldCommand<CChangeProvinceNameCommand, KEYWORD_CHANGE_PROVINCE_NAME>
{
public:
  CChangeProvinceNameCommand() = default;
  CChangeProvinceNameCommand(const CString& name, int32_t province) : m_Name(name), m_Province(province) {}
  // A province of the map, sent by the host: no player renames the world for the others.
  bool IsValid() const override;
  // The province takes the name (an empty one too); this machine's map, when it shows one, relabels it.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CChangeProvinceNameCommand;
    return std::tuple{Field(KEYWORD_NAME, &Self::m_Name),
                      ProvinceField(KEYWORD_LOCATION, &Self::m_Province, PROVINCE_OR_ZERO)};
  }
  const CString& GetName() const { return m_Name; }
  int32_t GetProvince() const { return m_Province; }

private:
  CString m_Name;
  int32_t m_Province = 0;
};

// One edit of a start scenario on the running map (the in-game screen's editing modes post it); its execution
// changes the province and rewrites its history file on this machine. Refused in a game of more than one
// machine: every machine would write files and the edits are no game rule.
class CEditProvinceCommand : public TFieldCommand<CEditProvinceCommand, KEYWORD_HISTORY>
{
public:
  enum EOperation : int32_t
  {
    // "value": people, negative no more than the province holds.
    POPULATION,
    // "country": a country of the game.
    CONTROLLER,
    CORE,
    OWNER,
    // "value": a goods type's index; "amount".
    ECONOMY_GOOD,
    // "building": a building type's name; "value": its level in thousandths, 0 or more.
    BUILDING_LEVEL,
    // A sea province, or 0 for every sea province of the map in id order.
    NATIONAL_WATERS,
  };

  CEditProvinceCommand() = default;
  CEditProvinceCommand(EOperation operation, int32_t province) : m_Operation(operation), m_Province(province) {}
  CEditProvinceCommand& SetValue(int32_t value)
  {
    m_Value = value;
    return *this;
  }
  CEditProvinceCommand& SetCountry(const CCountryTag& country)
  {
    m_Country = country;
    return *this;
  }
  CEditProvinceCommand& SetAmount(CFixedPoint amount)
  {
    m_Amount = amount;
    return *this;
  }
  CEditProvinceCommand& SetBuilding(const CString& building)
  {
    m_Building = building;
    return *this;
  }
  int32_t GetOperation() const { return m_Operation; }
  int32_t GetProvince() const { return m_Province; }

  // Sent by the host of a game of one machine, with the members its operation reads.
  bool IsValid() const override;
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CEditProvinceCommand;
    return std::tuple{RangeField(KEYWORD_OPTION, &Self::m_Operation, POPULATION, NATIONAL_WATERS),
                      ProvinceField(KEYWORD_PROVINCE, &Self::m_Province, PROVINCE_OR_ZERO),
                      Field(KEYWORD_VALUE, &Self::m_Value),
                      Field(KEYWORD_COUNTRY, &Self::m_Country),
                      Field(KEYWORD_AMOUNT, &Self::m_Amount),
                      Field(KEYWORD_BUILDING, &Self::m_Building)};
  }

private:
  int32_t m_Operation = POPULATION;
  int32_t m_Province = 0;
  int32_t m_Value = 0;
  CCountryTag m_Country;
  CFixedPoint m_Amount;
  CString m_Building;
};

// The priority flag of a province its sender's country controls, set or cleared (the province view's star).
class CSetProvincePriorityCommand : public TFieldCommand<CSetProvincePriorityCommand, KEYWORD_IS_PRIORITIZED>
{
public:
  CSetProvincePriorityCommand() = default;
  CSetProvincePriorityCommand(const CCountryTag& country, int32_t province, bool priority)
      : m_Country(country), m_Province(province), m_Priority(priority ? 1 : 0)
  {
  }
  // Sent for the country, which controls the province.
  bool IsValid() const override;
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CSetProvincePriorityCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country),
                      ProvinceField(KEYWORD_PROVINCE, &Self::m_Province, PROVINCE_OR_ZERO),
                      RangeField(KEYWORD_VALUE, &Self::m_Priority, 0, 1)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetProvince() const { return m_Province; }
  bool GetPriority() const { return m_Priority != 0; }

private:
  CCountryTag m_Country;
  int32_t m_Province = 0;
  int32_t m_Priority = 0;
};
