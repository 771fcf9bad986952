#include "screens/console/consolecommands.h"

#include "commands/consolecommand.h"
#include "commands/provincecommands.h"
#include "commands/setupcommands.h"
#include "country/country.h"
#include "diplomacy/declarewaraction.h"
#include "diplomacy/organisation.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/console/console.h"
#include "screens/editing/painttools.h"
#include "state/currentgamestate.h"
#include "screens/ingamescreen.h"
#include "screens/resourcebar/resourcebar.h"

#include <array>
#include <cstdlib>
#include <memory>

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

CCountryTag TagOf(const std::vector<CString>& tokens, size_t at)
{
  return at < tokens.size() ? CCountryDataBase::GetInstance()->GetCountryByTag(tokens[at]) : CCountryTag();
}

void Post(CConsole& console, std::unique_ptr<CCommand> command)
{
  if (CSession* session = console.GetOwner().GetSession())
    session->PostCommand(std::move(command));
}

// "declarewar A B": A's declaration of war on B, as the diplomacy screen sends it.
void DeclareWar(CConsole& console, const std::vector<CString>& tokens)
{
  if (tokens.size() != 3)
    return;
  CDeclareWarAction action(TagOf(tokens, 1), TagOf(tokens, 2), CCurrentGameState::GetInstance()->GetCurrentDate());
  if (std::unique_ptr<CCommand> command = action.CreateCommand())
    Post(console, std::move(command));
}

// "changeowner TAG PROVINCE": the province conquered by the country.
void ChangeOwner(CConsole& console, const std::vector<CString>& tokens)
{
  if (tokens.size() < 2)
  {
    console.AddLine("No province specified");
    return;
  }
  if (tokens.size() == 2)
  {
    console.AddLine("Nor owner selected");
    return;
  }
  const int32_t id = static_cast<int32_t>(std::atoi(tokens[2].GetCharPtr()));
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(id);
  if (province == nullptr || province->GetId() < 1)
  {
    console.AddLine("Invalid province specified");
    return;
  }
  const CCountryTag owner = TagOf(tokens, 1);
  if (!owner.IsValid())
  {
    console.AddLine("Invalid owner");
    return;
  }
  Post(console, std::make_unique<CConquerProvinceCommand>(id, owner));
}

// "tag TAG": this machine's player goes on as the country, when it owns land.
void PlayCountry(CConsole& console, const std::vector<CString>& tokens)
{
  if (tokens.size() < 2)
  {
    console.AddLine("No country specified");
    return;
  }
  const CCountryTag country = TagOf(tokens, 1);
  const CCountry* target = country.GetCountry();
  if (!country.IsValid() || target == nullptr || target->GetNumberOfOwnedProvinces() < 1)
    return;
  Post(console, std::make_unique<CSetCountryControllerCommand>(country, console.GetOwner().GetPlayerTag(),
                                                               console.GetOwner().GetLocalMachineId()));
  console.AddLine("Now Playing - " + country.GetName());
}

CPaintTools* PaintTools(CConsole& console)
{
  auto* screen = dynamic_cast<CInGameScreen*>(&console.GetOwner());
  return screen != nullptr ? screen->GetPaintTools() : nullptr;
}

// "paintbuilding NAME": with another count of tokens the word is unknown.
void PaintBuilding(CConsole& console, const std::vector<CString>& tokens)
{
  if (tokens.size() != 2)
  {
    console.AddLine("Unknown command '" + tokens.front() + "'.");
    return;
  }
  if (CPaintTools* tools = PaintTools(console))
    console.AddLine(tools->ToggleBuilding(tokens[1]));
}

template <CString (CPaintTools::*toggle)()> void PaintToggle(CConsole& console, const std::vector<CString>&)
{
  if (CPaintTools* tools = PaintTools(console))
    console.AddLine((tools->*toggle)());
}

constexpr std::array<SCommand, 0> BEFORE_MULTIPLAYER_RULE{};
constexpr std::array<SCommand, 16> COMMANDS{{{"help", Help},
                                            {"paintbuilding", PaintBuilding},
                                            {"pb", PaintBuilding},
                                            {"paintpop", PaintToggle<&CPaintTools::TogglePopulation>},
                                            {"pp", PaintToggle<&CPaintTools::TogglePopulation>},
                                            {"paintcontroller", PaintToggle<&CPaintTools::ToggleController>},
                                            {"pc", PaintToggle<&CPaintTools::ToggleController>},
                                            {"paintcore", PaintToggle<&CPaintTools::ToggleCore>},
                                            {"pcr", PaintToggle<&CPaintTools::ToggleCore>},
                                            {"paintowner", PaintToggle<&CPaintTools::ToggleOwner>},
                                            {"po", PaintToggle<&CPaintTools::ToggleOwner>},
                                            {"paintres", PaintResources},
                                            {"finishvote", FinishVote},
                                            {"declarewar", DeclareWar},
                                            {"changeowner", ChangeOwner},
                                            {"tag", PlayCountry}}};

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
  if (tokens.empty())
    return false;
  // What changes the game goes into the command stream, for the country of this machine's player.
  if (CConsoleCommand::IsGameWord(tokens.front()))
  {
    CString line = tokens.front();
    for (size_t at = 1; at < tokens.size(); ++at)
      line = line + " " + tokens[at];
    Post(console, std::make_unique<CConsoleCommand>(console.GetOwner().GetPlayerTag(), line));
    return true;
  }
  return Run(COMMANDS, console, tokens);
}
