// A country asks another for help at a province, or withdraws that request (CSetAlliedObjectiveCommand): sent
// by the machine that plays the requester, it changes the game state's requests on every machine alike.
#pragma once

#include "commands/fieldcommand.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

class CSetAlliedObjectiveCommand : public TFieldCommand<CSetAlliedObjectiveCommand, KEYWORD_SET_ALLIED_OBJECTIVE>
{
public:
  CSetAlliedObjectiveCommand() = default;
  // The country asked, the requester, the province, and whether the request is made (else withdrawn).
  CSetAlliedObjectiveCommand(const CCountryTag& country, const CCountryTag& requester, int32_t province, bool active)
      : m_Country(country.GetIndex()), m_Requester(requester.GetIndex()), m_Province(province), m_Active(active)
  {
  }

  int32_t GetCountry() const { return m_Country; }
  int32_t GetRequester() const { return m_Requester; }
  int32_t GetProvince() const { return m_Province; }
  bool IsActive() const { return m_Active; }

  // A province of the map, two countries of the game, the requester played by the sender's machine.
  bool IsValid() const override;
  // Adds or withdraws the request.
  void Execute() override;
  // "country" and "requester" must be indexes of the country table: an index outside it is reported malformed.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  static constexpr auto Fields()
  {
    return std::tuple{Field(KEYWORD_COUNTRY, &CSetAlliedObjectiveCommand::m_Country),
                      Field(KEYWORD_REQUESTER, &CSetAlliedObjectiveCommand::m_Requester),
                      ProvinceField(KEYWORD_PROVINCE, &CSetAlliedObjectiveCommand::m_Province, PROVINCE_OR_MINUS_ONE),
                      Field(KEYWORD_ACTIVE, &CSetAlliedObjectiveCommand::m_Active)};
  }

private:
  int32_t m_Country = 0;
  int32_t m_Requester = 0;
  int32_t m_Province = -1;
  bool m_Active = false;
};
