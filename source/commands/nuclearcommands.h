// The nuclear and spy-card commands: a launch that becomes a flying missile (CCreateNuclearMissileStrikeCommand),
// a wing's nuclear option (CToggleNuclearOptionCommand), the consequences of an attack on a country
// (CNuclearAttackCommand), and buying and disbanding spy cards (CBuyRandomSpyCommand, CDisbandSpyCommand).
#pragma once

#include "commands/fieldcommand.h"
#include "core/string.h"
#include "script/id.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

class CSubUnit;

class CCreateNuclearMissileStrikeCommand
    : public TFieldCommand<CCreateNuclearMissileStrikeCommand, KEYWORD_CREATE_NUCLEAR_MISSILE_STRIKE>
{
public:
  CCreateNuclearMissileStrikeCommand() = default;
  // The order value is 0 on every machine: it is not written, so no other value could reach the others.
  CCreateNuclearMissileStrikeCommand(const CCountryTag& country, const CID& parent, int32_t province, int32_t target,
                                     int32_t type, bool clientOnly, int32_t base, const CString& definition,
                                     int32_t model, int32_t orderValue, int32_t launch)
      : m_Country(country), m_Province(province), m_Type(type), m_ClientOnly(clientOnly), m_Base(base),
        m_Definition(definition), m_Model(model), m_Target(target), m_Parent(parent), m_Launch(launch)
  {
    (void)orderValue;
  }

  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetProvince() const { return m_Province; }
  int32_t GetTarget() const { return m_Target; }
  const CID& GetParent() const { return m_Parent; }
  const CString& GetDefinition() const { return m_Definition; }
  int32_t GetModel() const { return m_Model; }
  int32_t GetLaunch() const { return m_Launch; }
  void SetClientOnly(bool clientOnly) { m_ClientOnly = clientOnly; }

  // Sent for the country (or by the host, whose response AI fires for every country); not client-only; launch
  // and target provinces of the map; a definition of the unit types; a carrier with a nuclear payload, or a silo
  // launch from a province with a special building holding a missile.
  bool IsValid() const override;
  // The missile rises as an air unit with its strike order, the launcher is charged and both sides told.
  void Execute() override;
  // client_only only when set.
  void WriteMembers(ScriptWriter& writer) const override;

  static constexpr auto Fields()
  {
    return std::tuple{Field(KEYWORD_COUNTRY, &CCreateNuclearMissileStrikeCommand::m_Country),
                      Field(KEYWORD_PROVINCE, &CCreateNuclearMissileStrikeCommand::m_Province),
                      Field(KEYWORD_TYPE, &CCreateNuclearMissileStrikeCommand::m_Type),
                      Field(KEYWORD_CLIENT_ONLY, &CCreateNuclearMissileStrikeCommand::m_ClientOnly),
                      Field(KEYWORD_BASE, &CCreateNuclearMissileStrikeCommand::m_Base),
                      Field(KEYWORD_DEFINITION, &CCreateNuclearMissileStrikeCommand::m_Definition),
                      Field(KEYWORD_MODEL, &CCreateNuclearMissileStrikeCommand::m_Model),
                      Field(KEYWORD_TARGET, &CCreateNuclearMissileStrikeCommand::m_Target),
                      Field(KEYWORD_PARENT, &CCreateNuclearMissileStrikeCommand::m_Parent),
                      Field(KEYWORD_UNIT, &CCreateNuclearMissileStrikeCommand::m_Launch)};
  }

private:
  CCountryTag m_Country;
  int32_t m_Province = -1;
  int32_t m_Type = 0;
  bool m_ClientOnly = false;
  int32_t m_Base = -1;
  CString m_Definition;
  int32_t m_Model = 0;
  int32_t m_Target = -1;
  CID m_Parent;
  int32_t m_Launch = 0;
};

class CToggleNuclearOptionCommand : public CCommand
{
public:
  CToggleNuclearOptionCommand() : CCommand(KEYWORD_TOGGLE_NUCLEAR_OPTION, false, 0, 0) {}
  CToggleNuclearOptionCommand(const CSubUnit* subUnit, bool nuclearCarrier);
  int32_t GetType() const override { return KEYWORD_TOGGLE_NUCLEAR_OPTION; }
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // An air wing there, sent for its unit's owner.
  bool IsValid() const override;
  // The flag, and the owner's armed wing count one up or down (also when the flag already was so).
  void Execute() override;
  // "sub_unit", "nuclear_carrier", then the base members.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CID& GetSubUnit() const { return m_SubUnit.GetId(); }
  bool IsNuclearCarrier() const { return m_NuclearCarrier; }

private:
  TObjectRef<CSubUnit> m_SubUnit;
  bool m_NuclearCarrier = false;
};

class CNuclearAttackCommand : public TFieldCommand<CNuclearAttackCommand, KEYWORD_NUCLEAR_ATTACK_COMMAND>
{
public:
  CNuclearAttackCommand() = default;
  CNuclearAttackCommand(const CCountryTag& attacked, const CCountryTag& attacker, int32_t defcon)
      : m_Attacked(attacked.GetIndex()), m_Attacker(attacker.GetIndex()), m_Defcon(defcon)
  {
  }

  // Two countries of the game, sent for the attacker.
  bool IsValid() const override;
  // The attacked country's DEFCON level, the nuclear mark of the war between the two (none without a war) and
  // the attacked country's last attacker.
  void Execute() override;

  static constexpr auto Fields()
  {
    return std::tuple{Field(KEYWORD_COUNTRY, &CNuclearAttackCommand::m_Attacked),
                      Field(KEYWORD_ATTACKER, &CNuclearAttackCommand::m_Attacker),
                      Field(KEYWORD_ID, &CNuclearAttackCommand::m_Defcon)};
  }

private:
  int32_t m_Attacked = 0;
  int32_t m_Attacker = 0;
  int32_t m_Defcon = 0;
};

class CBuyRandomSpyCommand : public TFieldCommand<CBuyRandomSpyCommand, KEYWORD_BUY_RANDOM_SPY_COMMAND>
{
public:
  CBuyRandomSpyCommand() = default;
  explicit CBuyRandomSpyCommand(const CCountryTag& country) : m_Country(country.GetIndex()) {}

  // A country of the game, sent for it, that lacks a card type (else there is nothing to draw).
  bool IsValid() const override;
  // A card of a type the country lacks, drawn from the game's generator; its price taken from the spies.
  void Execute() override;

  static constexpr auto Fields() { return std::tuple{Field(KEYWORD_COUNTRY, &CBuyRandomSpyCommand::m_Country)}; }

private:
  int32_t m_Country = 0;
};

class CDisbandSpyCommand : public TFieldCommand<CDisbandSpyCommand, KEYWORD_DISBAND_SPYCARD_COMMAND>
{
public:
  CDisbandSpyCommand() = default;
  CDisbandSpyCommand(const CCountryTag& country, int32_t card) : m_Country(country.GetIndex()), m_Card(card) {}

  // A country of the game, sent for it.
  bool IsValid() const override;
  // The card of the key leaves the country; a key it does not hold changes nothing.
  void Execute() override;

  static constexpr auto Fields()
  {
    return std::tuple{Field(KEYWORD_COUNTRY, &CDisbandSpyCommand::m_Country), Field(KEYWORD_ID, &CDisbandSpyCommand::m_Card)};
  }

private:
  int32_t m_Country = 0;
  int32_t m_Card = 0;
};
