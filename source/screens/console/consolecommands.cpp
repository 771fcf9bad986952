#include "screens/console/consolecommands.h"

#include "ai/consoleswitches.h"
#include "core/assert.h"
#include "country/countryoperations.h"
#include "commands/consolecommand.h"
#include "commands/espionagecommands.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "scene/shadowmap.h"
#include "nuclear/nuclearforces.h"
#include "province/nuclearbuild.h"
#include "config/settings.h"
#include "commands/provincecommands.h"
#include "commands/setupcommands.h"
#include "app/reloadregistry.h"
#include "gfx/effecthandler.h"
#include "graphics/frontlinerenderer.h"
#include "graphics/provincemanager.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/provinceeconomy.h"
#include "ingame/fullscreen.h"
#include "province/provinceedit.h"
#include "economy/goodspool.h"
#include "economy/worldmarket.h"
#include "politics/governmentposition.h"
#include "politics/minister.h"
#include "politics/ministertype.h"
#include "log/logcategories.h"
#include "core/log.h"
#include "text/localisedtext.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "province/intellevels.h"
#include "state/player.h"
#include "unit/model.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "diplomacy/declarewaraction.h"
#include "diplomacy/organisation.h"
#include "economy/construction.h"
#include "files/safename.h"
#include "files/virtualfilesystem.h"
#include "map/map.h"
#include "map/theatre.h"
#include "ai/aistrategy.h"
#include "unit/unit.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/console/console.h"
#include "screens/console/dialogdebug.h"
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
#include <random>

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

// The console's number of a token: its leading integer, 0 for a missing token or one without a number.
int32_t IntegerAt(const std::vector<CString>& tokens, size_t at)
{
  return at < tokens.size() ? static_cast<int32_t>(std::atoi(tokens[at].GetCharPtr())) : 0;
}

// "finishvote <organisation> <voting>": the voting closes when its finishing command runs.
void FinishVote(CConsole& console, const std::vector<CString>& tokens)
{
  CSession* session = console.GetOwner().GetSession();
  if (session == nullptr)
    return;
  const CString answer =
      FinishVotingFromConsole(*CCurrentGameState::GetInstance(), *session, IntegerAt(tokens, 1), IntegerAt(tokens, 2));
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

// The count of tokens, and token 1 a file name of the user folder: a typed name that would leave it is refused.
bool HasTypedFileName(CConsole& console, const std::vector<CString>& tokens, size_t count)
{
  if (!HasTokenCount(console, tokens, count))
    return false;
  if (IsSafeFileName(tokens[1]))
    return true;
  console.AddLine("Invalid file name '" + tokens[1] + "'.");
  return false;
}

// A dump file's text into the user folder, a console line when it cannot be written.
void WriteDump(CConsole& console, const CString& name, const CString& text)
{
  VirtualFileHandle file;
  if (!file.Open(VirtualFileHandle::MODE_WRITE, name) ||
      (text.GetLength() > 0 && file.Write(text.GetCharPtr(), static_cast<uint32_t>(text.GetLength())) != 1))
    console.AddLine("Cannot write '" + name + "'.");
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
  if (!HasTypedFileName(console, tokens, 3))
    return;
  const CCountry* country = TagOf(tokens, 2).GetCountry();
  if (country == nullptr || !TagOf(tokens, 2).IsValid())
    return;
  CString text;
  for (const CUnit* unit : country->GetUnits())
    text += unit->GetName() + ";" + (unit->GetOrder() != nullptr ? unit->GetOrder()->GetName() : CString()) + ";" +
            CString(unit->GetSupplyConsumption(), 1) + ";" + CString(unit->GetFuelConsumption(), 1) + "\n";
  WriteDump(console, tokens[1], text);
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

constexpr int32_t AI_MAP_MODE = 23;
constexpr int32_t ECONOMY_AUTOMATION = 6;
// The layer of the map's buildings and their models.
constexpr int32_t ACTOR_LAYER = 15;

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

// The switch flipped and what it is now said.
void Toggle(CConsole& console, bool (*isOn)(), void (*set)(bool), const char* onText, const char* offText)
{
  set(!isOn());
  console.AddLine(isOn() ? onText : offText);
}

// "debug color TAG R G B": the country's map colour, from 0 to 255 a channel, on this machine's map. The colour is
// the map's alone: it is read from the country files and never saved.
void DebugColor(CConsole& console, const std::vector<CString>& tokens)
{
  if (tokens.size() != 6)
  {
    console.AddLine("6 arguments needed");
    return;
  }
  const CCountryTag tag = TagOf(tokens, 2);
  CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr;
  if (country == nullptr)
  {
    console.AddLine("Invalid Tag");
    return;
  }
  const auto channel = [&tokens](size_t at) { return static_cast<float>(IntegerAt(tokens, at)) / 255.0f; };
  const CColor color(channel(3), channel(4), channel(5), 1.0f);
  country->SetMainColor(color);
  country->SetColor(0, color);
  if (CTorGraphicalMap* map = console.GetOwner().GetGraphicalMap())
  {
    map->GetProvinceManager().InvalidateProvinceObjects();
    map->RefreshMapColors(true);
  }
  console.GetOwner().RequestUpdate(~0u, -1);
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
    Toggle(console, IsYesMenOn, SetYesMen, "AI now always responds favorably", "AI now uses normal responses.");
  else if (sub == "render")
    DebugRender(console, tokens);
  else if (sub == "fow")
  {
    console.AddLine(SwitchFogOfWar(*CCurrentGameState::GetInstance()));
    console.GetOwner().RequestUpdate(~0u, -1);
  }
  else if (sub == "wireframe")
  {
    if (CTorGraphics* graphics = console.GetOwner().GetGraphics())
      graphics->SetWireframe(!graphics->IsWireframe());
  }
  else if (sub == "minzoom")
  {
    if (tokens.size() < 3)
      console.AddLine("To few arguments. Add zoomlevel to.");
    else if (CMapCamera* camera = console.GetOwner().GetMapCamera())
      camera->SetMinimumZoom(static_cast<float>(std::atoi(tokens[2].GetCharPtr())));
  }
  else if (sub == "textures")
  {
    if (CTorGraphics* graphics = console.GetOwner().GetGraphics())
    {
      graphics->GetTextureHandler().WriteReport();
      KLOG(LOG_VAK_DEBUG) << graphics->WriteResourceReport() << std::endl;
    }
    console.AddLine("Texture info has been written to the debug log.");
  }
  else if (sub == "shadow")
    CShadowMap::RequestDump();
  else if (sub == "shadows")
    CShadowMap::RequestDumpSeries();
  else if (sub == "tooltip")
    CInGameScreen::SetTooltipDebug(!CInGameScreen::IsTooltipDebugOn());
  else if (sub == "assert")
    Toggle(console, AreAssertsOn, SetAssertsOn, "Asserts are now turned on.", "Asserts are now turned off.");
  else if (sub == "spy")
    Toggle(console, IsSuperiorEspionageOn, SetSuperiorEspionage, "superior espionage turned on.",
           "superior espionage turned off.");
  else if (sub == "color")
    DebugColor(console, tokens);
  else if (sub == "save")
  {
    if (tokens.size() != 3)
    {
      console.AddLine("Wrong number of arguments");
      return;
    }
    const CCountryTag tag = TagOf(tokens, 2);
    const CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr;
    if (country == nullptr)
      console.AddLine("Invalid Tag");
    else
      SaveColorToFile(*country);
  }
}

// "aispy TAG CARD ACTION PROV": the country's card of the id sent on the action (its name and the card's id) in
// the province of this machine's player's country. "aispy TAG PROV": one of the country's cards, picked here, on
// its first action.
void ComputerSpy(CConsole& console, const std::vector<CString>& tokens)
{
  const CCountryTag player = console.GetOwner().GetPlayerTag();
  const CCountryTag spying = TagOf(tokens, 1);
  const CCountry* country = spying.IsValid() ? spying.GetCountry() : nullptr;
  if (tokens.size() == 5)
  {
    const CSpyAction* action = CSpyCardDatabase::AccessInstance().FindSpyAction(tokens[3] + CString(IntegerAt(tokens, 2)));
    const CSpyCard* card = country != nullptr ? country->FindSpyCard(IntegerAt(tokens, 2)) : nullptr;
    const int32_t province = IntegerAt(tokens, 4);
    if (action != nullptr && card != nullptr && province >= 1)
    {
      Post(console, std::make_unique<CChangeSpyMission>(spying, player, CSpyCard::PLACED_MISSION, card->GetID(),
                                                        card->GetSkill(), action->GetKey(), province));
      return;
    }
  }
  else if (tokens.size() == 3)
  {
    if (country == nullptr || country->GetSpyCards().empty())
      return;
    // A fresh generator of this machine: the pick travels in the command, never drawn on the other machines.
    std::mt19937 draw;
    const CSpyCard& card = *country->GetSpyCards()[draw() % country->GetSpyCards().size()];
    const CSpyCardData* definition = card.GetDefinition();
    const CSpyAction* action = definition != nullptr && !definition->GetSpyActions().empty()
                                   ? definition->GetSpyActions().front().get()
                                   : nullptr;
    if (action == nullptr)
      return;
    Post(console, std::make_unique<CChangeSpyMission>(spying, player, CSpyCard::PLACED_MISSION, card.GetID(),
                                                      card.GetSkill(), action->GetKey(), IntegerAt(tokens, 2)));
    console.AddLine(CString(card.GetID()) + " " + action->GetName());
    return;
  }
  console.AddLine("Usage: aispy tag cardid actionstring provnumber or aispy tag (random)");
}

// "armageddon A B [ICBM] [SLBM]": A's strike on B planned and sent from here, as the nuclear AI sends one, after
// the command that puts both countries on the brink.
void Armageddon(CConsole& console, const std::vector<CString>& tokens)
{
  const CCountryTag attackerTag = TagOf(tokens, 1);
  const CCountryTag targetTag = TagOf(tokens, 2);
  CCountry* attacker = attackerTag.IsValid() ? attackerTag.GetCountry() : nullptr;
  const CCountry* target = targetTag.IsValid() ? targetTag.GetCountry() : nullptr;
  if (attacker == nullptr || target == nullptr)
    return;
  CNuclearForces& forces = attacker->GetNuclearForces();
  const int32_t icbms = IntegerAt(tokens, 3) >= 1 ? IntegerAt(tokens, 3) : forces.GetNumberOfICBMs();
  const int32_t slbms = IntegerAt(tokens, 4) >= 1 ? IntegerAt(tokens, 4) : forces.GetNumberOfSLBMs();
  console.AddLine("ICBM: " + CString(icbms));
  console.AddLine("SLBM: " + CString(slbms));
  CString line = tokens.front();
  for (size_t at = 1; at < tokens.size(); ++at)
    line = line + " " + tokens[at];
  Post(console, std::make_unique<CConsoleCommand>(console.GetOwner().GetPlayerTag(), line));
  std::vector<int32_t> provinces;
  for (const int32_t province : target->GetOwnedProvinces())
    provinces.push_back(province);
  forces.AllocateStrikes(icbms, slbms, 0, provinces);
  console.AddLine("Targets attacked: " + CString(static_cast<int32_t>(forces.GetPlannedTargetProvinces().size())));
  forces.ExecuteLaunchPlan();
}

// "buildsilo TAG PROV": the nuclear AI of this machine's player's country asked to build against the country.
void BuildSilo(CConsole& console, const std::vector<CString>& tokens)
{
  if (!HasTokenCount(console, tokens, 3))
    return;
  const CCountry* own = console.GetOwner().GetPlayerTag().GetCountry();
  if (own != nullptr && console.GetOwner().GetPlayerTag().IsValid())
    BuildNuclearAgainst(own->GetNuclearForces(), TagOf(tokens, 1), IntegerAt(tokens, 2));
}

// "aimapmode": the map shows the computer players' view of their fronts.
void AIMapMode(CConsole& console, const std::vector<CString>& tokens)
{
  if (!HasTokenCount(console, tokens, 1))
    return;
  if (auto* screen = dynamic_cast<CInGameScreen*>(&console.GetOwner()))
    screen->SelectMapMode(AI_MAP_MODE);
}

// "economyai": this machine's player hands the economy to the computer.
void EconomyAI(CConsole& console, const std::vector<CString>&)
{
  Post(console, std::make_unique<CSetAutomationCommand>(console.GetOwner().GetLocalMachineId(), ECONOMY_AUTOMATION, 1));
}

// "spawnactor TYPE PROV ...": an object of the graphics type shown at the province; the map's layer owns it.
void SpawnActor(CConsole& console, const std::vector<CString>& tokens)
{
  if (tokens.size() < 3)
  {
    console.AddLine("Syntax is spawnactor <actorname> <provinceid> [animation] [gun] [hat]");
    return;
  }
  CTorGraphics* graphics = console.GetOwner().GetGraphics();
  CTorGraphicalMap* map = console.GetOwner().GetGraphicalMap();
  if (graphics == nullptr || map == nullptr || graphics->GetObjectTypes().Find(tokens[1]) == nullptr)
  {
    console.AddLine("No such actor type");
    return;
  }
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(std::atoi(tokens[2].GetCharPtr()));
  if (province == nullptr || province->GetId() < 1)
    return;
  C3dObject* object = graphics->CreateObject(tokens[1], &map->GetLayer(ACTOR_LAYER));
  if (object == nullptr)
  {
    console.AddLine("No such actor type");
    return;
  }
  map->PlaceObjectAtProvince(province->GetId(), object, true);
  object->Show();
}

// "provsnapshot FILE": each province economy's figures and goods, into the user folder's file. The name is typed:
// one that would leave the folder is refused.
void SnapshotProvinces(CConsole& console, const std::vector<CString>& tokens)
{
  if (!HasTypedFileName(console, tokens, 2))
    return;
  CString text;
  for (const CProvince* province : CCurrentGameState::GetInstance()->GetProvinces())
  {
    if (province == nullptr || province->GetId() < 1)
      continue;
    const CProvinceEconomy& economy = province->GetProvinceEconomy();
    text += CString(province->GetId()) + ";" + CString(economy.GetServices(), 1) + ";" +
            CString(economy.GetConsumption(), 1) + ";" + CString(economy.GetServiceWorkers()) + ";" +
            CString(economy.GetFreeWorkers()) + ";" + CString(economy.GetIncome(), 1) + ";" +
            CString(economy.GetDVI(), 1) + ";";
    for (const std::unique_ptr<CEconomyGood>& good : economy.GetResources())
      if (good != nullptr && good->GetTemplate() != nullptr)
        text += good->GetTemplate()->GetName() + ";" + CString(good->GetAmount(), 1) + ";";
    text += "\n";
  }
  WriteDump(console, tokens[1], text);
}

// The countries a dump lists: those of the game that exist.
std::vector<const CCountry*> ExistingCountries()
{
  std::vector<const CCountry*> countries;
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr && country->GetCountryTag().IsValid() && country->Exists())
      countries.push_back(country);
  return countries;
}

// "provlist": every province with its owner, first region and centre. The map objects hold no counted terrain
// here: 0 and an empty name.
void ListProvinces(CConsole& console, const std::vector<CString>&)
{
  CString text("ID;Name;Owner;Region;Count;Terrain;CenterX;CenterY\r\n");
  for (const CProvince* province : CCurrentGameState::GetInstance()->GetProvinces())
  {
    if (province == nullptr)
      continue;
    const CCountryTag& owner = province->GetOwner();
    const CProvinceTemplate* shape = province->GetTemplate();
    text += CString(province->GetId()) + ";" + province->GetName() + ";" + (owner.IsValid() ? owner.GetName() : CString()) +
            ";" + (province->GetRegions().empty() ? CString() : province->GetRegions().front()->GetName()) + ";0;;" +
            CString(shape != nullptr ? shape->GetCenterX() : 0) + ";" + CString(shape != nullptr ? shape->GetCenterY() : 0) +
            "\r\n";
  }
  WriteDump(console, CString("provlist.txt"), text);
}

// One model's block: its components with their levels.
CString ModelBlock(const CString& type, int32_t index, const CHistoricalModel& model)
{
  CString text = type + "_" + CString(index) + " = {\n";
  for (const STechnologyLevel& entry : model.GetTechnologyLevels())
    if (entry.technology != nullptr)
      text += "\t" + entry.technology->GetKey() + " = " + CString(entry.level) + "\n";
  return text + "}";
}

// "dumpmodel TYPE [MODEL]": the player's models of the type, or the one.
void DumpModel(CConsole& console, const std::vector<CString>& tokens)
{
  if (tokens.size() != 2 && tokens.size() != 3)
  {
    console.AddLine("Unknown command '" + tokens.front() + "'.");
    return;
  }
  const CCountryTag player = console.GetOwner().GetPlayerTag();
  const CCountry* country = player.IsValid() ? player.GetCountry() : nullptr;
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  const CSubUnitDefinition* type = types != nullptr ? types->GetSubUnit(tokens[1]) : nullptr;
  const CHistoricalModelList* models = country != nullptr && type != nullptr ? country->GetUnitTypeModels(type->GetIndex()) : nullptr;
  CString text;
  if (models != nullptr && tokens.size() == 3)
  {
    const int32_t index = std::atoi(tokens[2].GetCharPtr());
    if (const CHistoricalModel* model = index >= 0 ? models->GetModel(index) : nullptr)
      text = ModelBlock(tokens[1], index, *model);
  }
  else if (models != nullptr)
    for (int32_t index = 0; index < models->GetCount(); ++index)
      if (const CHistoricalModel* model = models->GetModel(index))
        text += ModelBlock(tokens[1], index, *model) + "\n";
  if (!IsSafeFileName(CString(player.GetTag()) + " - " + tokens[1] + ".txt"))
  {
    console.AddLine("Invalid file name '" + tokens[1] + "'.");
    return;
  }
  WriteDump(console, CString(player.GetTag()) + " - " + tokens[1] + ".txt", text);
}

// A type's technologies: its own list, then those of the technology table that name the type and are not in it.
CString TechnologyBlock(const CSubUnitDefinition& type)
{
  CString text = type.GetKey() + ".0 = {\n";
  const std::vector<const CTechnology*> own = type.GetTechnologies();
  for (const CTechnology* technology : own)
    if (technology != nullptr)
      text += "\t" + technology->GetKey() + " = \n";
  for (const CTechnology* technology : CTechnologyDataBase::GetInstance()->GetTechnologies())
  {
    const std::vector<CSubUnitDefinition*>& types = technology->GetEnabledUnitTypes();
    if (std::find(own.begin(), own.end(), technology) == own.end() &&
        std::find(types.begin(), types.end(), &type) != types.end())
      text += "\t" + technology->GetKey() + " = \n";
  }
  return text + "}\n";
}

// "dumptechs [TYPE]": the technologies of every type and of the ships, or of the one type.
void DumpTechnologies(CConsole& console, const std::vector<CString>& tokens)
{
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  if (types == nullptr)
    return;
  if (tokens.size() == 2)
  {
    if (!IsSafeFileName(tokens[1] + ".txt"))
    {
      console.AddLine("Invalid file name '" + tokens[1] + "'.");
      return;
    }
    const CSubUnitDefinition* type = types->GetSubUnit(tokens[1]);
    WriteDump(console, tokens[1] + ".txt", type != nullptr ? TechnologyBlock(*type) : CString());
    return;
  }
  CString units;
  CString ships;
  for (int32_t index = 0; index < types->GetCount(); ++index)
    if (const CSubUnitDefinition* type = types->GetSubUnitByIndex(index))
    {
      units += TechnologyBlock(*type);
      if (type->IsNaval())
        ships += TechnologyBlock(*type);
    }
  WriteDump(console, CString("unittechs.txt"), units);
  WriteDump(console, CString("shiptechs.txt"), ships);
}

// "techmodel": per country and type, the model components the type's list lacks ("extra") and the listed
// technologies no model of the country uses ("missing").
void DumpTechnologyModels(CConsole& console, const std::vector<CString>&)
{
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  if (types == nullptr)
    return;
  CString text;
  for (int32_t index = 0; index < types->GetCount(); ++index)
  {
    const CSubUnitDefinition* type = types->GetSubUnitByIndex(index);
    if (type == nullptr)
      continue;
    const std::vector<const CTechnology*>& listed = type->GetTechnologies();
    for (const CCountry* country : ExistingCountries())
    {
      const CHistoricalModelList* models = country->GetUnitTypeModels(type->GetIndex());
      if (models == nullptr || models->GetCount() == 0)
        continue;
      const CString prefix = CString(country->GetCountryTag().GetTag()) + ";" + type->GetKey() + ";";
      std::vector<const CTechnology*> used;
      for (int32_t at = 0; at < models->GetCount(); ++at)
        if (const CHistoricalModel* model = models->GetModel(at))
          for (const STechnologyLevel& entry : model->GetTechnologyLevels())
            if (entry.technology != nullptr)
            {
              used.push_back(entry.technology);
              if (std::find(listed.begin(), listed.end(), entry.technology) == listed.end())
                text += prefix + entry.technology->GetKey() + ";extra\n";
            }
      for (const CTechnology* technology : listed)
        if (technology != nullptr && std::find(used.begin(), used.end(), technology) == used.end())
          text += prefix + technology->GetKey() + ";missing\n";
    }
  }
  WriteDump(console, CString("techmodels.csv"), text);
}

// "missinghulls [N]": the ship types without a generic hull picture, and the named models of countries with N or
// more units (20 without N) without one of their own.
void ListMissingHulls(CConsole& console, const std::vector<CString>& tokens)
{
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  if (types == nullptr)
    return;
  int32_t least = tokens.size() == 2 ? IntegerAt(tokens, 1) : 0;
  if (least == 0)
    least = 20;
  CString text;
  for (int32_t index = 0; index < types->GetCount(); ++index)
  {
    const CSubUnitDefinition* type = types->GetSubUnitByIndex(index);
    if (type == nullptr || !type->IsNaval())
      continue;
    if (!VirtualFileSystem::Exists("gfx/models/" + type->GetKey() + "_hull_generic.dds"))
      text += "generic;" + type->GetKey() + ";0;" + type->GetName() + "\n";
    for (const CCountry* country : ExistingCountries())
    {
      if (country->GetUnits().GetSize() < least)
        continue;
      const CHistoricalModelList* models = country->GetUnitTypeModels(type->GetIndex());
      const CString tag(country->GetCountryTag().GetTag());
      for (int32_t at = 0; models != nullptr && at < models->GetCount(); ++at)
      {
        const CString key = tag + "_" + type->GetKey() + "_" + CString(at);
        const CString name = GetText(TEXT_TAG, key).ToString(GetDisplayGrammar());
        if (name != key && !VirtualFileSystem::Exists("gfx/models/" + tag + "_" + type->GetKey() + "_hull_" + CString(at) + ".dds"))
          text += tag + ";" + type->GetKey() + ";" + CString(at) + ";" + name + "\n";
      }
    }
  }
  WriteDump(console, CString("missing hulls.csv"), text);
}

// "supplystat": what the world market has each country produce of supplies and fuel, and what the country needs.
void ListSupplyStatistics(CConsole& console, const std::vector<CString>&)
{
  const CEconomyGoodsTemplateDataBase* templates = CEconomyGoodsTemplateDataBase::GetInstance();
  const CWorldMarket& market = *CWorldMarket::GetInstance();
  const int32_t supplies = std::max(templates->GetTemplateIndexForGood(GOODS_SUPPLIES), 0);
  const int32_t fuel = std::max(templates->GetTemplateIndexForGood(GOODS_FUEL), 0);
  CString text("ID;Name;Supply production;Supply Need;Fuel production;Fuel need\r\n");
  for (const CCountry* country : ExistingCountries())
  {
    const int32_t index = country->GetCountryTag().GetIndex();
    text += CString(country->GetCountryTag().GetTag()) + ";" + country->GetName() + ";" +
            CString(market.GetCountrySupply(index, supplies), 2) + ";" + CString(market.GetCountryDemand(index, supplies), 2) +
            ";" + CString(market.GetCountrySupply(index, fuel), 2) + ";" + CString(market.GetCountryDemand(index, fuel), 2) +
            "\r\n";
  }
  WriteDump(console, CString("supplystat.txt"), text);
}

// "allgoods": each country's production and demand of every good the market trades.
void ListAllGoods(CConsole& console, const std::vector<CString>&)
{
  const CEconomyGoodsTemplateDataBase* templates = CEconomyGoodsTemplateDataBase::GetInstance();
  const CWorldMarket& market = *CWorldMarket::GetInstance();
  CString text("ID;Name");
  for (int32_t goods = 1; goods < templates->GetTemplateCount(); ++goods)
    if (const CEconomyGoodsTemplate* entry = templates->GetTemplate(goods))
      text += ";" + entry->GetName() + ";";
  text += "\r\n";
  for (const CCountry* country : ExistingCountries())
  {
    const int32_t index = country->GetCountryTag().GetIndex();
    text += CString(country->GetCountryTag().GetTag()) + ";" + country->GetName();
    for (int32_t goods = 1; goods < templates->GetTemplateCount(); ++goods)
      text += ";" + CString(market.GetCountrySupply(index, goods), 2) + ";" + CString(market.GetCountryDemand(index, goods), 2);
    text += "\r\n";
  }
  WriteDump(console, CString("allgoodsstat.txt"), text);
}

// "ministerlist": every country's head of state and of government, with the picture each shows and the
// personality it holds the post with.
void ListMinisterPortraits(CConsole& console, const std::vector<CString>&)
{
  const auto portrait = [](const CString& picture)
  {
    for (const char* extension : {".dds", ".tga"})
      if (const CString path = "gfx/pictures/portraits/" + picture + extension; VirtualFileSystem::Exists(path))
        return path;
    return CString();
  };
  CString text;
  for (const CCountry* country : ExistingCountries())
    for (const char* key : {"head_of_state", "head_of_government"})
    {
      const CGovernmentPosition* position = CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString(key));
      if (position == nullptr)
        continue;
      const CMinister& minister = country->GetMinister(position->GetIndex());
      const CMinisterType* personality = minister.GetPersonality(position->GetIndex());
      text += CString(country->GetCountryTag().GetTag()) + ";" +
              (minister.GetPictureName().IsEmpty() ? CString() : portrait(minister.GetPictureName())) + ";" +
              (personality != nullptr ? personality->GetName() : CString()) + "\n";
    }
  WriteDump(console, CString("minister_portraits.csv"), text);
}

// "aineed": what each country's theatres want built, summed by sub-unit type from their headquarters' force
// tables, beside the country's units of the type in production and in the pool and what is left to build. The
// theatres are the agents', which run on the host alone: another machine says so and writes nothing.
void ListAINeeds(CConsole& console, const std::vector<CString>&)
{
  const CSession* session = console.GetOwner().GetSession();
  if (session != nullptr && !session->IsServer())
  {
    console.AddLine("The AI's theatre needs are not on this machine.");
    return;
  }
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  const size_t count = types != nullptr ? static_cast<size_t>(types->GetCount()) : 0;
  const auto at = [](const auto& counts, size_t type) { return type < counts.size() ? counts[type] : 0; };
  CString text;
  for (const CCountry* country : ExistingCountries())
  {
    std::vector<int64_t> needs(count, 0);
    for (const CTheatre* theatre : country->GetAIStrategy().GetTheatres())
      if (const CUnit* headquarters = theatre != nullptr ? theatre->GetUnit() : nullptr)
        for (size_t type = 0; type < count; ++type)
          needs[type] += at(headquarters->GetForceTables().deficit, type);
    for (size_t type = 0; type < count; ++type)
    {
      const int64_t production = at(country->GetProductionSubUnitCounts(), type);
      const int64_t pooled = at(country->GetPooledSubUnitCounts(), type);
      const int64_t build = needs[type] - production - pooled;
      const CSubUnitDefinition* definition = types->GetSubUnitByIndex(static_cast<int32_t>(type));
      if (needs[type] == 0 || build < 1 || definition == nullptr)
        continue;
      text += CString(country->GetCountryTag().GetTag()) + ";" + definition->GetKey() + ";" +
              CString(std::to_string(needs[type])) + ";" + CString(std::to_string(production)) + ";" +
              CString(std::to_string(pooled)) + ";" + CString(std::to_string(build)) + "\n";
    }
  }
  WriteDump(console, CString("aineeds.csv"), text);
}

// "savesilos": each province of the player's country with a silo added to a copy of its history file.
void SaveSilos(CConsole& console, const std::vector<CString>&)
{
  const CCountry* country = console.GetOwner().GetPlayerTag().GetCountry();
  const CEconomyBuildingTemplateDataBase* templates = CEconomyBuildingTemplateDataBase::GetInstance();
  CEconomyBuildingTemplate* silo = templates != nullptr ? templates->FindTemplate("nuclear_silo") : nullptr;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (country == nullptr || silo == nullptr || state == nullptr)
    return;
  for (int32_t id : country->GetOwnedProvinces())
    if (CProvince* province = state->GetProvince(id))
      ProvinceEdit::WriteBuildingTestHistory(*province, *silo);
}

void FullScreen(CConsole& console, const std::vector<CString>&) { ToggleFullScreen(console.GetOwner().GetGraphics()); }

// "reloadinterface": the country screens built again from their layouts.
void ReloadInterface(CConsole& console, const std::vector<CString>&)
{
  if (auto* screen = dynamic_cast<CInGameScreen*>(&console.GetOwner()))
    screen->RebuildCountryScreens();
}

// The console's test window: the one it opened last, closed before another opens.
void TestWindow(CConsole& console, const std::vector<CString>& tokens)
{
  if (tokens.size() == 1)
  {
    console.AddLine("Valid commands are: open  close");
    return;
  }
  if (tokens[1] == "open" && tokens.size() >= 3)
  {
    if (!console.OpenTestWindow(tokens[2]))
      console.AddLine("Couldn't find that window.");
  }
  else if (tokens[1] == "close")
    console.CloseTestWindow();
  else
    console.AddLine("Valid commands are: open <windowName> close");
}

// "reload FILE": the file read again and everything built from it told; a script does not become the last file.
void Reload(CConsole& console, const std::vector<CString>& tokens)
{
  if (tokens.size() < 2)
  {
    console.AddLine("Valid arguments are: file");
    return;
  }
  const CString& file = tokens[1];
  const bool script = file.GetStdString().find(".lua") != std::string::npos;
  if (!IsSafeRelativePath(file) || (script && !VirtualFileSystem::Exists(file) && !VirtualFileSystem::Exists("script/" + file)) ||
      !ReloadChangedFile(file))
  {
    console.AddLine("Failure reload file");
    return;
  }
  console.AddLine(file + " reloaded!");
  if (!script)
    console.SetLastReloadedFile(file);
}

void ReloadLast(CConsole& console, const std::vector<CString>& tokens)
{
  const CString file = console.GetLastReloadedFile();
  if (file.IsEmpty())
  {
    console.AddLine("Unknown command '" + tokens.front() + "'.");
    return;
  }
  ReloadChangedFile(file);
  console.AddLine(file + " reloaded!");
}

// "reloadtexture NAME".
void ReloadTexture(CConsole& console, const std::vector<CString>& tokens)
{
  if (tokens.size() < 2)
  {
    console.AddLine("Valid arguments are: texture_name");
    return;
  }
  CTorGraphics* graphics = console.GetOwner().GetGraphics();
  console.AddLine(graphics != nullptr && graphics->GetTextureHandler().ReloadByName(tokens[1]) ? tokens[1] + " reloaded!"
                                                                                                : CString("Reload failed"));
}

// "reloadfx NAME": the map's shaders ("map"), the front lines' ("Front"), or the effect of the name, also as a
// file of the effects folder.
void ReloadEffect(CConsole& console, const std::vector<CString>& tokens)
{
  if (tokens.size() < 2)
  {
    console.AddLine("Valid arguments are: effect_name");
    return;
  }
  const CString& name = tokens[1];
  CTorGraphics* graphics = console.GetOwner().GetGraphics();
  CTorGraphicalMap* map = console.GetOwner().GetGraphicalMap();
  if (name == "map")
  {
    if (map != nullptr)
      map->GetProvinceManager().LoadShaders();
    console.AddLine("Map reloaded!");
    return;
  }
  if (name == "Front")
  {
    CFrontLineRenderer* front = console.GetOwner().GetFrontLineRenderer();
    if (front == nullptr)
    {
      console.AddLine("No FrontManager!");
      return;
    }
    front->Init(graphics);
    console.AddLine("Front reloaded!");
    return;
  }
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  const bool reloaded = device != nullptr && (graphics->GetEffectHandler().Reload(name, device) ||
                                              graphics->GetEffectHandler().Reload("gfx//FX//" + name, device));
  console.AddLine(reloaded ? name + " reloaded!" : CString("Reload failed"));
}

// "tutorial [N]": the tutorial again from the chapter (0 without one).
void Tutorial(CConsole& console, const std::vector<CString>& tokens)
{
  if (tokens.size() >= 2 && tokens[1] == "reload")
  {
    ReloadChangedFile(CString("interface/tutorial.gui"));
    return;
  }
  console.GetOwner().StartTutorial(1, IntegerAt(tokens, 1));
}

void LogInfo(CConsole& console, const std::vector<CString>&)
{
  const auto state = [](bool on) { return CString(on ? "enabled" : "disabled"); };
  console.AddLine("Debug LOG: " + state(GetSettings()->IsDebugLog()));
  console.AddLine("Combat LOG: " + state(GetSettings()->IsCombatLog()));
  console.AddLine("Important ASSERT: " + state(GetSettings()->IsImportantAssert()));
}

// The words that act on the selected province: the console puts its id after the word, for the command.
constexpr auto SELECTED_PROVINCE_WORDS =
    std::to_array<const char*>({"fillpyramid", "setecobuildinglevel", "sebl", "rp", "setinfra", "si"});
// Game words whose console side does more than post the line.
constexpr std::array<SCommand, 1> POSTED_BY_HANDLER{{{"armageddon", Armageddon}}};

constexpr std::array<SCommand, 1> BEFORE_MULTIPLAYER_RULE{{{"nextsong", NextSong}}};
constexpr auto COMMANDS = std::to_array<SCommand>({
    {"help", Help},
    {"supplystat", ListSupplyStatistics},
    {"allgoods", ListAllGoods},
    {"ministerlist", ListMinisterPortraits},
    {"aineed", ListAINeeds},
    {"savesilos", SaveSilos},
    {"reloadinterface", ReloadInterface},
    {"provlist", ListProvinces},
    {"dumpmodel", DumpModel},
    {"dumptechs", DumpTechnologies},
    {"techmodel", DumpTechnologyModels},
    {"missinghulls", ListMissingHulls},
    {"window", TestWindow},
    {"reload", Reload},
    {"rll", ReloadLast},
    {"reloadtexture", ReloadTexture},
    {"reloadfx", ReloadEffect},
    {"fullscreen", FullScreen},
    {"tutorial", Tutorial},
    {"loginfo", LogInfo},
    {"aispy", ComputerSpy},
    {"buildsilo", BuildSilo},
    {"aimapmode", AIMapMode},
    {"economyai", EconomyAI},
    {"spawnactor", SpawnActor},
    {"unitlist", ListUnits},
    {"provsnapshot", SnapshotProvinces},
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
    {"tag", PlayCountry},
    {"dialogdebug", DialogDebug},
});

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
  if (Run(POSTED_BY_HANDLER, console, tokens))
    return true;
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
