// CStartAICommand: a country handed over to the computer on every machine, when its player leaves or hands it
// over; the host alone makes the AI that steers it.
#pragma once

#include "net/command.h"
#include "types/countrytag.h"

#include <memory>
#include <vector>

class CSession;

class CStartAICommand : public CCommand
{
public:
  // The prototype: "---".
  CStartAICommand();
  explicit CStartAICommand(const CCountryTag& country);

  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  // A country of the game, sent for it: by the machine that plays it, or by the host when its player's machine
  // left.
  bool IsValid() const override;
  // The country's controller becomes the AI everywhere; the host makes its AI.
  void Execute() override;

  // "country".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CCountryTag& GetCountry() const { return m_Country; }

private:
  CCountryTag m_Country;
};

// One command per listed country, in the list's order, posted to the session; the list is emptied.
void HandCountriesToAI(CSession& session, std::vector<CCountryTag>& countries);
