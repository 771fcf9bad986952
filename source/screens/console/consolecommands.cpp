#include "screens/console/consolecommands.h"

#include "ai/consoleswitches.h"
#include "commands/consolecommand.h"
#include "config/settings.h"
#include "commands/provincecommands.h"
#include "commands/setupcommands.h"
#include "country/country.h"
#include "diplomacy/declarewaraction.h"
#include "diplomacy/organisation.h"
#include "economy/construction.h"
#include "files/safename.h"
#include "files/virtualfilesystem.h"
#include "map/map.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/console/console.h"
#include "screens/editing/painttools.h"
#include "state/currentgamestate.h"
#include "screens/ingamescreen.h"
#include "screens/resourcebar/resourcebar.h"
#include "screens/topbar.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "orders/order.h"
#include "unit/unit.h"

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

// A word of an exact count of tokens: with another count it is an unknown command.
bool HasTokenCount(CConsole& console, const std::vector<CString>& tokens, size_t count)
{
  if (tokens.size() == count)
    return true;
  console.AddLine("Unknown command '" + tokens.front() + "'.");
  return false;
}

// "paintbuilding NAME".
void PaintBuilding(CConsole& console, const std::vector<CString>& tokens)
{
  if (!HasTokenCount(console, tokens, 2))
    return;
  if (CPaintTools* tools = PaintTools(console))
    console.AddLine(tools->ToggleBuilding(tokens[1]));
}

template <CString (CPaintTools::*toggle)()> void PaintToggle(CConsole& console, const std::vector<CString>&)
{
  if (CPaintTools* tools = PaintTools(console))
    console.AddLine((tools->*toggle)());
}

// "researchs TAG": what the country researches, each with the share of its cost done.
void ListResearch(CConsole& console, const std::vector<CString>& tokens)
{
  const CCountry* country = HasTokenCount(console, tokens, 2) ? TagOf(tokens, 1).GetCountry() : nullptr;
  if (country == nullptr)
    return;
  console.AddLine("Research for " + country->GetName());
  const CTechnologyStatus& status = country->GetTechnologyStatus();
  if (status.GetBeingResearched().empty())
  {
    console.AddLine("No tech progress for " + country->GetName());
    return;
  }
  for (const CTechnology* technology : status.GetBeingResearched())
  {
    const int32_t index = technology->GetIndex();
    const int64_t cost = int64_t{status.GetCostBasis(index).GetRaw()} * status.GetTimeFactor(index).GetRaw() / 1000;
    const int64_t ratio = cost == 0 ? -1 : int64_t{status.GetProgress(index).GetRaw()} * 1000 / cost;
    console.AddLine(technology->GetName() + ", " + CString(CFixedPoint::FromSaturatedRaw(ratio), 3) + "%");
  }
}

// "productions TAG": the country's production queue, each item with its size and the share built.
void ListProduction(CConsole& console, const std::vector<CString>& tokens)
{
  const CCountry* country = HasTokenCount(console, tokens, 2) ? TagOf(tokens, 1).GetCountry() : nullptr;
  if (country == nullptr)
    return;
  console.AddLine("Production for " + country->GetName());
  if (country->GetConstructions().IsEmpty())
  {
    console.AddLine("No production for " + country->GetName());
    return;
  }
  for (const CConstruction* item : country->GetConstructions())
  {
    const int64_t duration = item->GetDuration().GetRaw();
    const int64_t ratio = duration == 0 ? -1 : int64_t{item->GetProgress().GetRaw()} * 1000 / duration;
    console.AddLine(item->GetName() + " : " + CString(item->GetSize()) + ", " +
                    CString(CFixedPoint::FromSaturatedRaw(ratio * 100), 3) + "%");
  }
}

// "getprov X Y": the province under the map's pixel.
void GetProvince(CConsole& console, const std::vector<CString>& tokens)
{
  if (!HasTokenCount(console, tokens, 3))
    return;
  const CMap* map = GetMap();
  const int32_t id = map != nullptr ? map->GetProvinceIdAt(std::atoi(tokens[1].GetCharPtr()), std::atoi(tokens[2].GetCharPtr())) : 0;
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(id);
  console.AddLine("province: " + CString(id) + " " + (province != nullptr ? province->GetName() : CString()));
}

// "unitlist FILE TAG": the country's units with their orders and daily supply and fuel, into the user folder's
// file. The name is typed: one that would leave the folder is refused.
void ListUnits(CConsole& console, const std::vector<CString>& tokens)
{
  if (!HasTokenCount(console, tokens, 3))
    return;
  if (!IsSafeFileName(tokens[1]))
  {
    console.AddLine("Invalid file name '" + tokens[1] + "'.");
    return;
  }
  const CCountry* country = TagOf(tokens, 2).GetCountry();
  if (country == nullptr || !TagOf(tokens, 2).IsValid())
    return;
  CString text;
  for (const CUnit* unit : country->GetUnits())
    text += unit->GetName() + ";" + (unit->GetOrder() != nullptr ? unit->GetOrder()->GetName() : CString()) + ";" +
            CString(unit->GetSupplyConsumption(), 1) + ";" + CString(unit->GetFuelConsumption(), 1) + "\n";
  VirtualFileHandle file;
  if (!file.Open(VirtualFileHandle::MODE_WRITE, tokens[1]) ||
      (text.GetLength() > 0 && file.Write(text.GetCharPtr(), static_cast<uint32_t>(text.GetLength())) != 1))
    console.AddLine("Cannot write '" + tokens[1] + "'.");
}

// "clock N": the top bar's doomsday clock shows N.
void ShowClock(CConsole& console, const std::vector<CString>& tokens)
{
  if (tokens.size() != 2)
    return;
  if (CTopBar* bar = console.GetOwner().GetTopBar())
    bar->UpdateDoomsdayClock(std::atoi(tokens[1].GetCharPtr()));
}

void Nothing(CConsole&, const std::vector<CString>&) {}

// This machine's AI answers every proposal with yes, or as usual again.
void AcceptAction(CConsole& console, const std::vector<CString>&)
{
  const bool on = IsAcceptActionOn();
  SetAcceptAction(!on);
  console.AddLine(on ? "AI now uses normal responses to diplomatic actions." : ACCEPT_ACTION_CONFIRMATION);
}

// "nextsong": the song list's next song for the player's country; also in a game of several machines.
void NextSong(CConsole& console, const std::vector<CString>&)
{
  console.AddLine("Now playing " + console.GetOwner().PlaySongForPlayer());
}

// The render options by name, in the order "debug render" lists them.
struct SRenderOption
{
  const char* name;
  const char* label;
  uint32_t bit;
};
constexpr std::array<SRenderOption, 10> RENDER_OPTIONS{{{"TREES", "Trees", 1},
                                                        {"BORDERS", "Borders", 2},
                                                        {"TEXT", "Text", 8},
                                                        {"OVERLAY", "Overlay", 16},
                                                        {"OBJECTS", "Objects", 32},
                                                        {"MAPOBJECTS", "MapObjects", 64},
                                                        {"RIVERS", "Rivers", 128},
                                                        {"WATER", "Water", 256},
                                                        {"WATERBORDERS", "WaterBorders", 512},
                                                        {"EFFECTS", "Effects", 1024}}};

void ToggleLayer(uint32_t bit)
{
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  options.SetLayerMask(options.GetLayerMask() ^ bit);
}

// "debug render": the options listed; "debug render NAME": the option switched.
void DebugRender(CConsole& console, const std::vector<CString>& tokens)
{
  const CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  if (tokens.size() == 2)
  {
    console.AddLine("----------------------------------\nRender options:\n");
    for (const SRenderOption& option : RENDER_OPTIONS)
      console.AddLine(CString("\t\t") + option.label + ":\t" + ((options.GetVisibleLayers() & option.bit) != 0 ? "yes\n" : "no\n"));
    console.AddLine("----------------------------------\n");
    return;
  }
  CString name = tokens[2];
  name.ToUpper();
  for (const SRenderOption& option : RENDER_OPTIONS)
    if (name == option.name)
      ToggleLayer(option.bit);
}

// "debug SUB ...": the developers' switches of this machine.
void Debug(CConsole& console, const std::vector<CString>& tokens)
{
  if (tokens.size() < 2)
    return;
  const CString& sub = tokens[1];
  if (sub == "lines")
    ToggleLayer(1u << 24);
  else if (sub == "info")
    ToggleLayer(CInGameScreen::SHOW_DEBUG_INFO_BIT);
  else if (sub == "profile")
    ToggleLayer(CInGameScreen::SHOW_PROFILING_BIT);
  else if (sub == "log_profile")
  {
    ToggleLayer(CInGameScreen::LOG_PROFILING_BIT);
    console.AddLine("Profiling info has been written to the debug log.");
  }
  else if (sub == "yesmen")
  {
    SetYesMen(!IsYesMenOn());
    console.AddLine(IsYesMenOn() ? "AI now always responds favorably" : "AI now uses normal responses.");
  }
  else if (sub == "render")
    DebugRender(console, tokens);
  else if (sub == "tooltip")
    CInGameScreen::SetTooltipDebug(!CInGameScreen::IsTooltipDebugOn());
}

// The words that act on the selected province: the console puts its id after the word, for the command.
constexpr std::array<const char*, 4> SELECTED_PROVINCE_WORDS{{"fillpyramid", "setecobuildinglevel", "sebl", "rp"}};

constexpr std::array<SCommand, 1> BEFORE_MULTIPLAYER_RULE{{{"nextsong", NextSong}}};
constexpr std::array<SCommand, 24> COMMANDS{{{"help", Help},
                                            {"unitlist", ListUnits},
                                            {"researchs", ListResearch},
                                            {"productions", ListProduction},
                                            {"getprov", GetProvince},
                                            {"clock", ShowClock},
                                            {"view", Nothing},
                                            {"acceptaction", AcceptAction},
                                            {"debug", Debug},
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
    for (const char* word : SELECTED_PROVINCE_WORDS)
      if (tokens.front() == word)
      {
        const CProvince* selected = console.GetOwner().GetSelectedProvince();
        if (selected == nullptr)
          return true;
        line = line + " " + CString(selected->GetId());
      }
    for (size_t at = 1; at < tokens.size(); ++at)
      line = line + " " + tokens[at];
    Post(console, std::make_unique<CConsoleCommand>(console.GetOwner().GetPlayerTag(), line));
    return true;
  }
  return Run(COMMANDS, console, tokens);
}
