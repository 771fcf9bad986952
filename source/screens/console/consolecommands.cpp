#include "screens/console/consolecommands.h"

#include "diplomacy/organisation.h"
#include "screens/console/console.h"
#include "state/currentgamestate.h"
#include "screens/ingamescreen.h"
#include "screens/resourcebar/resourcebar.h"

#include <array>
#include <cstdlib>

namespace
{
struct SCommand
{
  const char* word;
  void (*run)(CConsole& console, const std::vector<CString>& tokens);
};

void Help(CConsole& console, const std::vector<CString>&) { console.AddLine("No help for you!"); }

// The resource toolbar shown or hidden; not while a country screen covers the map.
void PaintResources(CConsole& console, const std::vector<CString>&)
{
  auto* screen = dynamic_cast<CInGameScreen*>(&console.GetOwner());
  CResourceBar* bar = screen != nullptr ? screen->GetResourceBar() : nullptr;
  if (bar == nullptr || screen->IsAnyCountryViewOpen())
    return;
  if (bar->IsVisible())
    bar->Hide();
  else
    bar->Show();
}

// Every organisation elects its leader now.
void ElectOrganisationLeaders(CConsole&, const std::vector<CString>&)
{
  ElectOrganisationLeadersNow(*CCurrentGameState::GetInstance());
}

// "finishvote <organisation> <voting>": the voting closes when its finishing command runs.
void FinishVote(CConsole& console, const std::vector<CString>& tokens)
{
  CSession* session = console.GetOwner().GetSession();
  if (session == nullptr)
    return;
  const auto number = [&tokens](size_t at)
  { return at < tokens.size() ? static_cast<int32_t>(std::strtol(tokens[at].GetCharPtr(), nullptr, 10)) : 0; };
  const CString answer = FinishVotingFromConsole(*CCurrentGameState::GetInstance(), *session, number(1), number(2));
  if (!answer.IsEmpty())
    console.AddLine(answer);
}

constexpr std::array<SCommand, 0> BEFORE_MULTIPLAYER_RULE{};
constexpr std::array<SCommand, 4> COMMANDS{{{"help", Help},
                                            {"paintres", PaintResources},
                                            {"orgelection", ElectOrganisationLeaders},
                                            {"finishvote", FinishVote}}};

template <size_t N>
bool Run(const std::array<SCommand, N>& table, CConsole& console, const std::vector<CString>& tokens)
{
  for (const SCommand& command : table)
    if (tokens.front() == command.word)
    {
      command.run(console, tokens);
      return true;
    }
  return false;
}
} // namespace

bool RunConsoleCommandBeforeMultiplayerRule(CConsole& console, const std::vector<CString>& tokens)
{
  return !tokens.empty() && Run(BEFORE_MULTIPLAYER_RULE, console, tokens);
}

bool RunConsoleCommand(CConsole& console, const std::vector<CString>& tokens)
{
  return !tokens.empty() && Run(COMMANDS, console, tokens);
}
