// The convoy commands: transports or escorts ordered into the production queue, a convoy opened between two ports
// or cancelled, transports and escorts moved between a convoy and its
// country's spare ones, the goods a convoy carries, and the country's switches for automatic supply convoys,
// automatic resource convoys and automatic convoy maintenance.
#pragma once

#include "commands/fieldcommand.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CConvoy;

// Flips one of the country's convoy automation switches (its index among the country's automation switches).
template <class Kind, int32_t type, int32_t automation>
class TToggleConvoyAutomationCommand : public TFieldCommand<Kind, type>
{
public:
  TToggleConvoyAutomationCommand() = default;
  explicit TToggleConvoyAutomationCommand(const CCountryTag& country) : m_Country(country) {}
  // A country of the game, sent for it.
  bool IsValid() const override { return m_Country.GetCountry() != nullptr && IsSentForCountry(*this, m_Country); }
  void Execute() override;

  static constexpr auto Fields()
  {
    return std::tuple{Field(KEYWORD_COUNTRY, &TToggleConvoyAutomationCommand::m_Country)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }

private:
  CCountryTag m_Country;
};

// The country's automation switches of the convoys, as its save names them.
inline constexpr int32_t AUTOMATION_MAINTAIN_CONVOYS = 0;
inline constexpr int32_t AUTOMATION_SUPPLY_CONVOYS = 1;
inline constexpr int32_t AUTOMATION_RESOURCE_CONVOYS = 2;

class CToggleAutoSupplyConvoysCommand
    : public TToggleConvoyAutomationCommand<CToggleAutoSupplyConvoysCommand, KEYWORD_AUTO_SUPPLY_CONVOY,
                                            AUTOMATION_SUPPLY_CONVOYS>
{
public:
  using TToggleConvoyAutomationCommand::TToggleConvoyAutomationCommand;
};

class CToggleAutoResourceConvoysCommand
    : public TToggleConvoyAutomationCommand<CToggleAutoResourceConvoysCommand, KEYWORD_AUTO_RESOURCE_CONVOY,
                                            AUTOMATION_RESOURCE_CONVOYS>
{
public:
  using TToggleConvoyAutomationCommand::TToggleConvoyAutomationCommand;
};

class CToggleAutoMaintainConvoysCommand
    : public TToggleConvoyAutomationCommand<CToggleAutoMaintainConvoysCommand, KEYWORD_AUTO_MAINTAIN_CONVOY,
                                            AUTOMATION_MAINTAIN_CONVOYS>
{
public:
  using TToggleConvoyAutomationCommand::TToggleConvoyAutomationCommand;
};

// The convoy of any country under its id (type 42 and the convoy's number); null for none.
CConvoy* FindConvoy(const CID& id);

class CCreateConvoyCommand : public TFieldCommand<CCreateConvoyCommand, KEYWORD_CREATE_CONVOY>
{
public:
  CCreateConvoyCommand() = default;
  CCreateConvoyCommand(int32_t from, int32_t to, bool supply) : m_From(from), m_To(to), m_Supply(supply) {}
  // Two provinces of the map, the first with a controller, sent for that controller.
  bool IsValid() const override;
  // The start province's controller opens the convoy under the game's next convoy id: a supply convoy carries
  // supplies and fuel, a resource convoy the four raw materials.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CCreateConvoyCommand;
    return std::tuple{Field(KEYWORD_FROM, &Self::m_From), Field(KEYWORD_TO, &Self::m_To),
                      Field(KEYWORD_SUPPLY, &Self::m_Supply)};
  }

private:
  int32_t m_From = 0;
  int32_t m_To = 0;
  bool m_Supply = false;
};

class CCancelConvoyCommand : public TFieldCommand<CCancelConvoyCommand, KEYWORD_CANCEL_CONVOY>
{
public:
  CCancelConvoyCommand() = default;
  explicit CCancelConvoyCommand(const CConvoy* convoy);
  // The convoy exists and the command is sent for its country.
  bool IsValid() const override;
  // The convoy's transports and escorts go back to its country's spare ones and its transports to the world's
  // count, as a convoy the day dissolves; then it is gone.
  void Execute() override;

  static constexpr auto Fields() { return std::tuple{Field(KEYWORD_CONVOY, &CCancelConvoyCommand::m_Convoy)}; }
  const CID& GetConvoyId() const { return m_Convoy; }

private:
  CID m_Convoy;
};

// A convoy's ships moved from or to its country's spare ones.
template <class Kind, int32_t type> class TConvoyShipsCommand : public TFieldCommand<Kind, type>
{
public:
  TConvoyShipsCommand() = default;
  TConvoyShipsCommand(const CConvoy* convoy, int32_t amount);
  static constexpr auto Fields()
  {
    return std::tuple{Field(KEYWORD_CONVOY, &TConvoyShipsCommand::m_Convoy),
                      Field(KEYWORD_AMOUNT, &TConvoyShipsCommand::m_Amount)};
  }
  const CID& GetConvoyId() const { return m_Convoy; }
  int32_t GetAmount() const { return m_Amount; }

protected:
  // The convoy when it exists and the command is sent for its country; null otherwise.
  CConvoy* FindSentConvoy() const;

  CID m_Convoy;
  int32_t m_Amount = 0;
};

class CChangeEscortsInConvoyCommand
    : public TConvoyShipsCommand<CChangeEscortsInConvoyCommand, KEYWORD_MODIFY_ESCORTS>
{
public:
  using TConvoyShipsCommand::TConvoyShipsCommand;
  // Adding: the country has the escorts spare; taking away: the convoy holds them.
  bool IsValid() const override;
  void Execute() override;
};

class CChangeTransportsInConvoyCommand
    : public TConvoyShipsCommand<CChangeTransportsInConvoyCommand, KEYWORD_MODIFY_TRANSPORTS>
{
public:
  using TConvoyShipsCommand::TConvoyShipsCommand;
  // Adding: the convoy's country has the transports spare (not the world's count of ships, which would let a
  // country add transports it does not have); taking away: the convoy holds them.
  bool IsValid() const override;
  // The convoy's transports change through the convoy, which keeps the world's count; the spare ones the other way.
  void Execute() override;
};

class CChangeResourcesInConvoyCommand
    : public TFieldCommand<CChangeResourcesInConvoyCommand, KEYWORD_CHANGE_RESOURCES_IN_CONVOY>
{
public:
  CChangeResourcesInConvoyCommand() = default;
  CChangeResourcesInConvoyCommand(const CConvoy* convoy, const std::vector<int32_t>& flags);
  bool IsValid() const override;
  // One flag a goods kind in goods order; missing ones 0, further ones ignored.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CChangeResourcesInConvoyCommand;
    return std::tuple{Field(KEYWORD_CONVOY, &Self::m_Convoy), Field(KEYWORD_STATUS, &Self::m_Flags)};
  }

private:
  CID m_Convoy;
  std::vector<int32_t> m_Flags;
};

class CConstructConvoyCommand : public TFieldCommand<CConstructConvoyCommand, KEYWORD_CONSTRUCT_CONVOY>
{
public:
  CConstructConvoyCommand() = default;
  // Reserves 2 x amount run-time ids on the issuing machine and keeps the first, under which every machine
  // queues the item.
  CConstructConvoyCommand(const CCountryTag& country, bool escorts, int32_t amount);
  // A country of the game sent for it, at least one ship, and an id no object holds.
  bool IsValid() const override;
  // An item of the ships under the command's id, at the country's build cost and its build time in whole days, at
  // the end of the queue; the ledger of a player's country is refreshed, the country's knowledge too.
  void Execute() override;
  // The fields; read back, the numbering moves past the ids the command carries.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  static constexpr auto Fields()
  {
    using Self = CConstructConvoyCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_ID, &Self::m_Id),
                      Field(KEYWORD_AMOUNT, &Self::m_Amount), Field(KEYWORD_STATUS, &Self::m_Escorts)};
  }
  const CID& GetId() const { return m_Id; }

private:
  CCountryTag m_Country;
  CID m_Id;
  int32_t m_Amount = 0;
  bool m_Escorts = false;
};
