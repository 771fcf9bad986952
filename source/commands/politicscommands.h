// The commands of a country's government and parties: a minister put into a government position
// (CChangeMinisterCommand), a party outlawed (COutlawPartyCommand) and its outlawing lifted (CRecallPartyCommand),
// and a party supported by its government (CSupportPartyCommand).
#pragma once

#include "commands/fieldcommand.h"
#include "script/id.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

class CCountry;
class CIdeology;
class CMinister;
class CGovernmentPosition;

// A government position as its index in the position database, an ideology as its index in the ideology
// database; none is not written. Read, an index outside its database reads as none, which the commands refuse.
void WriteField(ScriptWriter& writer, int32_t key, const CGovernmentPosition* position);
void ReadPositionMember(ScriptReader& reader, const CGovernmentPosition*& position);
template <class Kind>
void ReadField(ScriptReader& reader, const TCommandField<Kind, const CGovernmentPosition*>&, const CGovernmentPosition*& position)
{
  ReadPositionMember(reader, position);
}
void WriteField(ScriptWriter& writer, int32_t key, const CIdeology* ideology);
void ReadIdeologyMember(ScriptReader& reader, const CIdeology*& ideology);
template <class Kind>
void ReadField(ScriptReader& reader, const TCommandField<Kind, const CIdeology*>&, const CIdeology*& ideology)
{
  ReadIdeologyMember(reader, ideology);
}

class CChangeMinisterCommand : public TFieldCommand<CChangeMinisterCommand, KEYWORD_CHANGE_MINISTER>
{
public:
  CChangeMinisterCommand() = default;
  CChangeMinisterCommand(const CCountryTag& country, const CMinister* minister, const CGovernmentPosition* position);

  const CCountryTag& GetCountry() const { return m_Country; }
  // Looked up by its id each time: null for an id that names no minister.
  CMinister* GetMinister() const;
  const CGovernmentPosition* GetPosition() const { return m_Position; }

  // A real position and a real minister whom the country may appoint and who may hold the position, sent by
  // the machine that controls the country. The minister already in office may be appointed again.
  bool IsValid() const override;
  // The minister takes the position; the country's player hears of it.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CChangeMinisterCommand;
    return std::tuple{Field(KEYWORD_ID, &Self::m_Minister), Field(KEYWORD_POSITION, &Self::m_Position),
                      Field(KEYWORD_COUNTRY, &Self::m_Country)};
  }

private:
  CID m_Minister;
  const CGovernmentPosition* m_Position = nullptr;
  CCountryTag m_Country;
};

// A country's party and whether the command outlaws or recalls it.
template <class Kind, int32_t type, bool outlaws> class TPartyCommand : public TFieldCommand<Kind, type>
{
public:
  TPartyCommand() = default;
  TPartyCommand(const CCountryTag& country, const CIdeology* party) : m_Party(party), m_Country(country) {}

  const CCountryTag& GetCountry() const { return m_Country; }
  const CIdeology* GetParty() const { return m_Party; }

  // A real ideology, sent by the machine that controls the country. Outlawing the ruling party or an outlawed
  // one, and recalling one not outlawed, are valid: the scripts' effects post them.
  bool IsValid() const override;
  // The party's outlawed flag and the country's outlaw lock are set (outlawing) or cleared (recalling); the
  // country's player hears of it.
  void Execute() override;

  static constexpr auto Fields()
  {
    return std::tuple{Field(KEYWORD_ID, &TPartyCommand::m_Party), Field(KEYWORD_COUNTRY, &TPartyCommand::m_Country)};
  }

private:
  const CIdeology* m_Party = nullptr;
  CCountryTag m_Country;
};

class COutlawPartyCommand : public TPartyCommand<COutlawPartyCommand, KEYWORD_OUTLAW_PARTY, true>
{
public:
  using TPartyCommand::TPartyCommand;
};

class CRecallPartyCommand : public TPartyCommand<CRecallPartyCommand, KEYWORD_RECALL_PARTY, false>
{
public:
  using TPartyCommand::TPartyCommand;
};

// The government backs a party: its popularity rises and so does the country's dissent, by the defines.
class CSupportPartyCommand : public TFieldCommand<CSupportPartyCommand, KEYWORD_POPULARITY>
{
public:
  CSupportPartyCommand() = default;
  CSupportPartyCommand(const CCountryTag& country, const CIdeology* party) : m_Party(party), m_Country(country) {}
  const CCountryTag& GetCountry() const { return m_Country; }
  const CIdeology* GetParty() const { return m_Party; }
  // A real party that is not outlawed, of a country whose dissent is within the support limit, sent by the
  // machine that controls the country: what the support button allows, judged again where it runs.
  bool IsValid() const override;
  // The party's popularity by "SUPPORT_PARTY_PCT" (not where it holds everything already), the country's dissent
  // by "SUPPORT_PARTY_DISSENT".
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CSupportPartyCommand;
    return std::tuple{Field(KEYWORD_ID, &Self::m_Party), Field(KEYWORD_COUNTRY, &Self::m_Country)};
  }

private:
  const CIdeology* m_Party = nullptr;
  CCountryTag m_Country;
};
