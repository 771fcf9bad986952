// A country's change of its form of government (CChangeFoG), which only the command stream brings, and the
// acceptance of a rebel faction by a country (CExecuteRebelAcceptanceCommand).
#pragma once

#include "commands/fieldcommand.h"
#include "events/eventscope.h"
#include "script/keywords.h"
#include "types/countrytag.h"

class CGovernment;
class CRebelFaction;

// A government by its key; read, a key no government has reads as none.
void WriteField(ScriptWriter& writer, int32_t key, const CGovernment* government);
void ReadGovernmentMember(ScriptReader& reader, const CGovernment*& government);
template <class Kind>
void ReadField(ScriptReader& reader, const TCommandField<Kind, const CGovernment*>&, const CGovernment*& government)
{
  ReadGovernmentMember(reader, government);
}
// A scope as a block of its own members.
void WriteField(ScriptWriter& writer, int32_t key, const CEventScope& scope);
template <class Kind> void ReadField(ScriptReader& reader, const TCommandField<Kind, CEventScope>&, CEventScope& scope)
{
  reader.ReadObject(scope);
}

class CChangeFoG : public TFieldCommand<CChangeFoG, KEYWORD_CHANGEFOG>
{
public:
  CChangeFoG() = default;
  CChangeFoG(const CCountryTag& country, const CGovernment* government) : m_Country(country), m_Government(government) {}

  const CCountryTag& GetCountry() const { return m_Country; }
  const CGovernment* GetGovernment() const { return m_Government; }

  // A real country and a government, sent by the machine that controls the country.
  bool IsValid() const override;
  // The country takes the government with a history entry; its modifiers and manpower follow; every machine
  // raises "NEWFOGWE" or "NEWFOGOTHER".
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CChangeFoG;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_GOVERNMENT, &Self::m_Government)};
  }

private:
  CCountryTag m_Country;
  const CGovernment* m_Government = nullptr;
};

class CExecuteRebelAcceptanceCommand
    : public TFieldCommand<CExecuteRebelAcceptanceCommand, KEYWORD_EXECUTE_REBEL_ACCEPTANCE_COMMAND>
{
public:
  CExecuteRebelAcceptanceCommand() = default;
  // Its country accepts its rebel faction.
  explicit CExecuteRebelAcceptanceCommand(const CEventScope& scope);
  // A copy's scope is its own root: a scope copied keeps the root of the one it copies, which may go first.
  CExecuteRebelAcceptanceCommand(const CExecuteRebelAcceptanceCommand& other);
  CExecuteRebelAcceptanceCommand& operator=(const CExecuteRebelAcceptanceCommand&) = delete;

  const CEventScope& GetScope() const { return m_Scope; }
  // The faction named by the scope's id exists (a faction gone since the post is refused) and the scope's real
  // country was sent by the machine that controls it.
  bool IsValid() const override;
  // "REBELACCEPTANCEUS" or "REBELACCEPTANCEOTHER", and the country's last rebel acceptance is today.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CExecuteRebelAcceptanceCommand;
    return std::tuple{Field(KEYWORD_SCOPE, &Self::m_Scope)};
  }

private:
  CRebelFaction* FindFaction() const;

  CEventScope m_Scope;
};
