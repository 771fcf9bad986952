// The commands that change which countries exist and how they stand to each other: a country without provinces
// released from another's cores as its vassal (CCreateVassalCommand), and a government in exile returned to its
// provinces (CLiberateCountryCommand). "from" is the released or liberated country, "to" the one that acts.
#pragma once

#include "commands/fieldcommand.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

template <class Kind, int32_t type> class TCountryPairCommand : public TFieldCommand<Kind, type>
{
public:
  TCountryPairCommand() = default;
  TCountryPairCommand(const CCountryTag& from, const CCountryTag& to) : m_From(from), m_To(to) {}

  const CCountryTag& GetFrom() const { return m_From; }
  const CCountryTag& GetTo() const { return m_To; }

  static constexpr auto Fields()
  {
    return std::tuple{Field(KEYWORD_FROM, &TCountryPairCommand::m_From), Field(KEYWORD_TO, &TCountryPairCommand::m_To)};
  }

protected:
  // Two different countries of the game, sent by the machine that controls "to".
  bool IsValidPair() const;

  CCountryTag m_From;
  CCountryTag m_To;
};

class CCreateVassalCommand : public TCountryPairCommand<CCreateVassalCommand, KEYWORD_CREATEVASSAL>
{
public:
  using TCountryPairCommand::TCountryPairCommand;
  // "from" owns no province.
  bool IsValid() const override;
  // The overlord's provinces among the released country's cores that it controls (or the rebels hold), its
  // capital excepted, pass to the released country, which becomes its vassal and its ally, takes its alignment,
  // its government where that is fit for a new country, and its faction; the overlord's relation towards it
  // rises by 500.
  void Execute() override;
};

class CLiberateCountryCommand : public TCountryPairCommand<CLiberateCountryCommand, KEYWORD_LIBERATE_COUNTRY>
{
public:
  using TCountryPairCommand::TCountryPairCommand;
  // "from" is a government in exile.
  bool IsValid() const override;
  // The provinces of the government in exile that the liberator's faction holds are handed back; outside that
  // faction it becomes the liberator's vassal; every other country with provinces recognises it; every player
  // hears of it, and it leaves exile.
  void Execute() override;
};

class CCountry;

// The liberation itself, for the command and the "liberate" effect: the provinces of the liberated country that
// the liberator's faction holds go back to it; outside that faction it becomes the liberator's vassal; then it
// is announced as below and both countries' knowledge follows.
void LiberateCountry(CCountry& liberated, CCountry& liberator);
// Every other country with provinces recognises the freed country, the local player hears of its return from
// the liberator, and it leaves exile.
void AnnounceFreedCountry(CCountry& freed, const CCountry& liberator);
