// The command that gives a province to a new owner, who also becomes its controller (nothing in the game makes
// it: it arrives from a session's stream), and the editing command of the start scenario.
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
