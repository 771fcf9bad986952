// CConsoleCommand: a developer console line that changes the game, carried in the command stream so that every
// machine runs it on the same state and the change is in the saves. It acts for the country of the player who
// typed it, never for the machine's own player, and a game of several machines refuses it.
#pragma once

#include "commands/fieldcommand.h"
#include "core/string.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <functional>
#include <vector>

class CConsoleCommand : public TFieldCommand<CConsoleCommand, KEYWORD_CONSOLE_COMMAND>
{
public:
  CConsoleCommand() = default;
  CConsoleCommand(const CCountryTag& country, const CString& line) : m_Country(country), m_Line(line) {}

  // The line split at every blank, empty tokens kept: the first is the command word.
  static std::vector<CString> Tokenise(const CString& line);
  // Whether the line's word is one that this kind carries (the console posts those and runs the others itself).
  static bool IsGameWord(const CString& word);
  // Where a command's output lines go on the machine that sent it; none drops them.
  using COutput = std::function<void(int32_t senderMachineId, const CString& line)>;
  static void SetOutput(COutput output);

  // A game of one machine, a country of the game sent for it, and a word this kind carries.
  bool IsValid() const override;
  // The line's word run on the country, its output lines handed to the output.
  void Execute() override;

  static constexpr auto Fields()
  {
    using Self = CConsoleCommand;
    return std::tuple{Field(KEYWORD_COUNTRY, &Self::m_Country), Field(KEYWORD_TEXT, &Self::m_Line)};
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  const CString& GetLine() const { return m_Line; }

private:
  CCountryTag m_Country;
  CString m_Line;
};
