// The in-game screen's frame: the update (the game's frame with the AIs ticking) and the drawing of the map, the
// scene and the HUD, on OpenGL (Mesa's llvmpipe under EGL) at 1024 x 768, each frame waited for to its end; on the
// sample world, and on the large generated world (about 10,900 provinces) with the camera at heights 330 and
// 1000. Goals: 10 ms a frame on the sample world; 25 ms and 45 ms on the large world. And the top bar's refresh alone,
// which every frame runs, on the sample world: goal 0.5 ms; the production screen's refresh with 300 items in the
// player's queue: goal 2 ms; the single-unit panel's refresh for an army of 40 divisions with its child list open:
// goal 1 ms; the combat view's refresh for a land battle of 40 divisions a side: goal 0.5 ms; the technology screen's
// refresh with a folder of 300 technologies shown: goal 2 ms; the politics screen's refresh with 40 laws: goal 2 ms;
// on the large world, the outliner's refresh (its change detection and its rows' values) with 300 of the player's
// divisions and 20 of its battles listed: goal 1 ms; the order-of-battle browser's frame with an army of 400
// divisions expanded: goal 1 ms; the economy screen's refresh (slider tab, region list and factory details) with
// 200 factories of the player's: goal 2 ms.
#include "benchgl.h"
#include "benchworld.h"
#include "../tests/support/gameinterface.h"

#include "application/headlessgame.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/combatmanager.h"
#include "commands/commandprototypes.h"
#include "commands/productioncommands.h"
#include "config/defines.h"
#include "config/settings.h"
#include "core/byteblob.h"
#include "core/log.h"
#include "country/country.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "files/memoryfile.h"
#include "gfx/graphicssettings.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/radiobuttongroup.h"
#include "gui/torgui.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "map/region.h"
#include "politics/minister.h"
#include "screens/combat/combatview.h"
#include "screens/country/productionview.h"
#include "screens/diplomacy/diplomacyview.h"
#include "screens/economy/economyview.h"
#include "screens/economy/regionentries.h"
#include "screens/ingamescreen.h"
#include "screens/oob/oobbrowserview.h"
#include "screens/outliner/outliner.h"
#include "screens/politics/politicsview.h"
#include "screens/technology/technologyview.h"
#include "screens/topbar.h"
#include "screens/unitpanel/childunitswindow.h"
#include "screens/unitpanel/singleunitpanel.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "technology/technology.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// What each iteration runs: the whole frame, or one refresh alone.
enum class EFramePart
{
  WHOLE,
  TOP_BAR,
  PRODUCTION,
  UNIT_PANEL,
  COMBAT_VIEW,
  TECHNOLOGY,
  TECHNOLOGY_GOALS,
  DIPLOMACY,
  POLITICS,
  OUTLINER,
  OOB_BROWSER,
  ECONOMY,
};

// The laws file of that many law groups of three laws each (after the null group), which the start-up reads in
// place of the world's.
std::string LawGroupsText(int32_t groups)
{
  std::string text;
  for (int32_t group = 0; group < groups; ++group)
  {
    const std::string key = "bench_law_group_" + std::to_string(group);
    text += key + " = {";
    for (int32_t law = 0; law < 3; ++law)
      text += " " + key + "_law_" + std::to_string(law) + " = { }";
    text += " }\n";
  }
  return text;
}

// The politics screen of WMA, played, open with the first law of every group in force.
CPoliticsView* OpenPoliticsScreen(CInGameScreen& screen)
{
  CCurrentGameState::GetInstance()->GetLocalPlayer().SetCountry(CCountryTag::Find("WMA"));
  CCountry* country = screen.GetPlayerTag().IsValid() ? screen.GetPlayerTag().GetCountry() : nullptr;
  if (country == nullptr)
    return nullptr;
  for (int32_t group = 1; group < GetPoliticsGroupCount(POLITICS_LAWS); ++group)
    country->SetPoliticsChoice(POLITICS_LAWS, group, *GetPoliticsGroup(POLITICS_LAWS, group)->GetChoices().front());
  screen.ShowCountryView(CPoliticsView::LIST_INDEX);
  auto* view = dynamic_cast<CPoliticsView*>(screen.GetCountryView(CPoliticsView::LIST_INDEX));
  if (view == nullptr || !view->IsShown())
    return nullptr;
  view->Update();
  return view;
}

// The production screen open over a queue of that many single infantry items of the player's country; null when
// the world has no such country or the layout no production screen.
CCountryView* OpenProductionScreen(CInGameScreen& screen, int32_t items)
{
  const CSubUnitDefinition* infantry = GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
  // The benchmark's game has no player: this machine's plays a country of the sample.
  CCurrentGameState::GetInstance()->GetLocalPlayer().SetCountry(CCountryTag::Find("WMA"));
  if (infantry == nullptr || screen.GetPlayerTag().GetCountry() == nullptr)
    return nullptr;
  for (int32_t index = 0; index < items; ++index)
  {
    // Executed as every machine would: the benchmark's game has no machine that plays the country.
    CConstructUnitCommand command(screen.GetPlayerTag(), {infantry}, -1, 1, false, CCountryTag(), CID(), -1);
    command.Execute();
  }
  screen.ShowCountryView(1);
  CCountryView* view = screen.GetCountryView(1);
  if (view == nullptr || !view->IsShown())
    return nullptr;
  // The rows are all made before the timing: at most 128 come a pass.
  for (int32_t pass = 0; pass < items / 128 + 1; ++pass)
    view->Update();
  return view;
}

// The technology screen open on the first folder, given that many technologies more (kept for the process: this
// case runs last); null when the world has no such country or folder.
CTechnologyView* OpenTechnologyScreen(CInGameScreen& screen, int32_t technologies)
{
  CCurrentGameState::GetInstance()->GetLocalPlayer().SetCountry(CCountryTag::Find("WMA"));
  CTechnologyDataBase& database = *CTechnologyDataBase::GetInstance();
  const CTechnologyFolder* folder = database.GetFolderByIndex(1);
  if (folder == nullptr || screen.GetPlayerTag().GetCountry() == nullptr)
    return nullptr;
  const std::string text = std::string("folder = ") + folder->GetKey().GetCharPtr();
  for (int32_t index = 0; index < technologies; ++index)
  {
    const CString key(("bench_technology_" + std::to_string(index)).c_str());
    if (database.GetTechnology(key) != nullptr)
      continue;
    auto* file = new MemoryFile(new CByteBlob(text.data(), static_cast<uint32_t>(text.size())), false,
                                FileStream::TYPE_TEXT, true);
    ScriptReader reader(new TextLexer(file, true), ScriptReader::FALLBACK_FILE_NAME, true);
    database.AddTechnology(key)->ReadFile(reader);
  }
  screen.ShowCountryView(CTechnologyView::LIST_INDEX);
  auto* view = dynamic_cast<CTechnologyView*>(screen.GetCountryView(CTechnologyView::LIST_INDEX));
  if (view == nullptr || !view->IsShown())
    return nullptr;
  view->ShowFolder(folder);
  return view;
}

// The technology screen's goals tab with each of the first folder's technologies a goal of the player's country.
CTechnologyView* OpenGoalsTab(CInGameScreen& screen, int32_t technologies)
{
  CTechnologyView* view = OpenTechnologyScreen(screen, technologies);
  auto* box = view != nullptr ? dynamic_cast<CCheckBox*>(view->GetMainWindow()->GetCheckBox("goals_checkbox")) : nullptr;
  if (box == nullptr)
    return nullptr;
  CCountry& country = *screen.GetPlayerTag().GetCountry();
  for (const CTechnology* technology : CTechnologyDataBase::GetInstance()->GetTechnologies())
    if (technology != nullptr && technology->GetFolder() == view->GetCurrentFolder())
      country.SetTechGoal(technology->GetIndex(), 2);
  view->GetTabGroup()->OnClickChecked(box);
  view->Update();
  return view;
}

// The diplomacy screen open with every country of the world that holds a province listed; null without a player
// country or the screen.
// The economy screen of the large world's country with the most provinces, given a factory in that many of its
// land provinces (all its regions shown), which it first takes from other countries as far as it holds fewer;
// null without one.
CEconomyView* OpenEconomyScreen(CInGameScreen& screen, int32_t factories)
{
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  CCountry* player = nullptr;
  for (int32_t index = 1; index < table.GetCountryCount(); ++index)
    if (CCountry* country = table.GetCountry(index); country != nullptr && country->Exists() &&
                                                     (player == nullptr || country->GetNumberOfOwnedProvinces() >
                                                                               player->GetNumberOfOwnedProvinces()))
      player = country;
  const CEconomyBuildingTemplateDataBase& templates = *CEconomyBuildingTemplateDataBase::GetInstance();
  CEconomyBuildingTemplate* factory = nullptr;
  for (int32_t index = 1; index < templates.GetTemplateCount() && factory == nullptr; ++index)
    if (templates.GetTemplate(index)->GetType() == KEYWORD_ECONOMY_BUILDING)
      factory = templates.GetTemplate(index);
  if (player == nullptr || factory == nullptr)
    return nullptr;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.GetLocalPlayer().SetCountry(player->GetCountryTag());
  const auto factorySite = [](const CProvince* province) {
    return province != nullptr && !province->GetRegions().empty() && province->GetRegions().front() != nullptr &&
           province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
  };
  // A region lists so many factories and no more: the factories go to regions with a slot free, the player's own
  // provinces first, then other countries' that it takes.
  const int32_t perRegion = GetDefine(DEFINE_ECONOMY_FACTORIES_PER_REGION).GetTruncated();
  std::map<const CRegion*, int32_t> placed;
  int32_t built = 0;
  const auto place = [&](CProvince* province) {
    if (built == factories || !factorySite(province) || placed[province->GetRegions().front()] >= perRegion)
      return;
    // A mine or refinery standing there is no factory and keeps its place.
    if (province->GetProvinceEconomy().GetEconomyBuilding() != nullptr && !HasFactory(*province))
      return;
    if (province->GetOwner() != player->GetCountryTag())
    {
      province->SetOwner(player->GetCountryTag());
      province->SetController(player->GetCountryTag());
    }
    CProvinceEconomy& economy = province->GetProvinceEconomy();
    if (economy.GetEconomyBuilding() == nullptr)
      economy.ConstructBuilding(factory);
    if (HasFactory(*province))
    {
      ++built;
      ++placed[province->GetRegions().front()];
    }
  };
  std::vector<int32_t> owned;
  for (const int32_t id : player->GetOwnedProvinces())
    owned.push_back(id);
  for (const int32_t id : owned)
    place(state.GetProvince(id));
  for (int32_t id = 1; id < state.GetProvinceCount() && built < factories; ++id)
    if (CProvince* province = state.GetProvince(id); province != nullptr && province->GetOwner().GetIndex() != 0 &&
                                                     province->GetOwner() != player->GetCountryTag())
      place(province);
  screen.ShowCountryView(CEconomyView::LIST_INDEX);
  auto* view = dynamic_cast<CEconomyView*>(screen.GetCountryView(CEconomyView::LIST_INDEX));
  if (view == nullptr || !view->IsShown())
    return nullptr;
  view->Update();
  return view;
}

CDiplomacyView* OpenDiplomacyScreen(CInGameScreen& screen)
{
  // The large world's countries carry generated tags: the player's is the table's first that holds a province.
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  CCountryTag player;
  for (int32_t index = 1; index < table.GetCountryCount() && player.GetIndex() == 0; ++index)
    if (const CCountry* country = table.GetCountry(index); country != nullptr && country->Exists() &&
                                                           country->GetNumberOfOwnedProvinces() > 0)
      player = country->GetCountryTag();
  CCurrentGameState::GetInstance()->GetLocalPlayer().SetCountry(player);
  if (player.GetIndex() == 0)
    return nullptr;
  screen.ShowCountryView(CDiplomacyView::LIST_INDEX);
  auto* view = dynamic_cast<CDiplomacyView*>(screen.GetCountryView(CDiplomacyView::LIST_INDEX));
  if (view == nullptr || !view->IsShown())
    return nullptr;
  view->OnAllFilter();
  view->Update();
  return view;
}

// An army of that many one-brigade divisions of the player's country selected alone, its panel shown with the
// child list open; null when the world has no such country or the layout no panel.
// A one-brigade infantry unit of that kind of the country's in the province.
CUnit* MakeInfantry(CCountry& country, CProvince* province, CUnit::EKind kind)
{
  const CSubUnitDefinition* infantry = GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
  auto* unit = new CArmy(country.GetCountryTag());
  unit->RegisterId(NewUnitId());
  unit->SetUnitKind(kind);
  std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*infantry);
  brigade->RegisterId(NewUnitId());
  unit->AddSubUnit(std::move(brigade));
  unit->SetLocation(province);
  country.AddUnit(unit);
  return unit;
}

CSingleUnitPanel* OpenUnitPanel(CInGameScreen& screen, int32_t divisions)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.GetLocalPlayer().SetCountry(CCountryTag::Find("WMA"));
  CCountry* country = screen.GetPlayerTag().GetCountry();
  const CSubUnitDefinition* infantry = GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
  CSingleUnitPanel* panel = screen.GetSingleUnitPanel();
  if (country == nullptr || infantry == nullptr || panel == nullptr || country->GetOwnedProvinces().IsEmpty())
    return nullptr;
  CProvince* home = state.GetProvince(country->GetOwnedProvinces().GetHeadData());
  CUnit* army = MakeInfantry(*country, home, CUnit::KIND_ARMY);
  for (int32_t index = 0; index < divisions; ++index)
    MakeInfantry(*country, home, CUnit::KIND_DIVISION)->SetParent(army);
  screen.Deselect(nullptr);
  screen.Select(army);
  panel->Update();
  auto* children = panel->FindEntry<CWindowForChildUnitsEntry>();
  if (children == nullptr)
    return nullptr;
  if (!children->IsExpanded())
    children->Toggle();
  return panel;
}

// A land battle in a province of the player's between that many divisions of the player's and as many of a
// neighbour's, selected on the map; null when the world lacks either country or the layout the view.
CCombatView* OpenCombatView(CInGameScreen& screen, int32_t divisions)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.GetLocalPlayer().SetCountry(CCountryTag::Find("WMA"));
  CCountry* attacker = screen.GetPlayerTag().GetCountry();
  CCountry* defender = CCountryTag::Find("EGT").GetCountry();
  if (attacker == nullptr || defender == nullptr || attacker->GetOwnedProvinces().IsEmpty() ||
      GetSubUnitDataBase()->GetSubUnit("infantry_brigade") == nullptr)
    return nullptr;
  CProvince* field = state.GetProvince(attacker->GetOwnedProvinces().GetHeadData());
  CUnit* first = MakeInfantry(*attacker, field, CUnit::KIND_DIVISION);
  CUnit* second = MakeInfantry(*defender, field, CUnit::KIND_DIVISION);
  CCombat* battle = state.GetCombatManager().CreateCombat(field, CCombat::KIND_LAND, first, second);
  if (battle == nullptr)
    return nullptr;
  for (int32_t index = 1; index < divisions; ++index)
    for (const bool attacking : {true, false})
    {
      CUnit* unit = MakeInfantry(attacking ? *attacker : *defender, field, CUnit::KIND_DIVISION);
      (attacking ? battle->GetAttacker() : battle->GetDefender())->AddUnit(unit);
      unit->AddCombat(battle);
    }
  screen.Deselect(nullptr);
  screen.GetSelection().Add(*battle);
  return screen.GetCombatView();
}

// The outliner open over that many divisions of the player's (the world's first country that holds a province) and
// that many land battles of theirs against the next such country's, with the land battles and the armies shown and
// the rows built; null when the world lacks the countries or the layout the panel.
COutLiner* OpenOutliner(CInGameScreen& screen, int32_t divisions, int32_t battles)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  std::vector<CCountry*> countries;
  for (int32_t index = 1; index < table.GetCountryCount() && countries.size() < 2; ++index)
    if (CCountry* country = table.GetCountry(index);
        country != nullptr && country->Exists() && country->GetNumberOfOwnedProvinces() > 0)
      countries.push_back(country);
  if (countries.size() < 2 || GetSubUnitDataBase()->GetSubUnit("infantry_brigade") == nullptr)
    return nullptr;
  CCountry& player = *countries[0];
  CCountry& enemy = *countries[1];
  state.GetLocalPlayer().SetCountry(player.GetCountryTag());
  CProvince* home = state.GetProvince(player.GetOwnedProvinces().GetHeadData());
  std::vector<CUnit*> made;
  for (int32_t index = 0; index < divisions; ++index)
    made.push_back(MakeInfantry(player, home, CUnit::KIND_DIVISION));
  for (int32_t index = 0; index < battles && index < divisions; ++index)
    state.GetCombatManager().CreateCombat(home, CCombat::KIND_LAND, made[static_cast<size_t>(index)],
                                          MakeInfantry(enemy, home, CUnit::KIND_DIVISION));
  GetSettings()->SetOutliner({1, 4});
  screen.GetTopBar()->Reload();
  COutLiner* panel = screen.GetTopBar()->GetOutLiner();
  if (panel == nullptr || panel->GetList() == nullptr)
    return nullptr;
  panel->Open();
  panel->Refresh();
  return panel;
}

void InGameFrame(benchmark::State& state, bool large, float height, EFramePart part = EFramePart::WHOLE)
{
  BuildKeywordTable();
  if (part == EFramePart::POLITICS)
    MountWorldWithFiles(large, true, {{"common/laws.txt", LawGroupsText(40)}});
  else
    MountWorldWithInterface(large);
  static const bool registered = (RegisterCommandPrototypes(), true);
  (void)registered;
  if (!UseOpenGLBackEnd(state))
    return;
  SetLogWriter(new NullLogWriter);
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(false);
  {
    auto graphics = std::make_unique<CTorGraphics>(nullptr, &settings);
    auto gui = std::make_unique<CTorGui>(graphics.get());
    LoadGameInterface(*graphics, *gui);
    SHeadlessGameOptions options;
    options.seed = BENCH_GAME_SEED;
    CHeadlessGame game(std::move(options));
    if (!game.IsLoaded())
    {
      state.SkipWithError(game.GetError().GetBuffer());
      return;
    }
    {
      CTorGraphicalMap graphical(graphics.get(), GetMap());
      CTorIdler::SetGraphicalMap(&graphical);
      // The headless start prepared the world already: the screen starts it as it starts a loaded game.
      CCurrentGameState& gameState = game.GetGameState();
      gameState.SetLoadedFromSave();
      {
        CInGameScreen screen(graphics.get(), gui.get(), nullptr, false, CLocalPlayerSetup(), &game.GetSession());
        screen.Init(nullptr, nullptr);
        screen.Start();
        screen.SetPaused(false);
        const CMap& map = *GetMap();
        screen.GetMapCamera()->SetPosition(static_cast<float>(map.GetWidth()) / 2.0f,
                                           static_cast<float>(map.GetHeight()) / 2.0f);
        screen.GetMapCamera()->SetHeight(height);
        CTopBar* bar = screen.GetTopBar();
        if (part == EFramePart::TOP_BAR && bar == nullptr)
        {
          state.SkipWithError("the layout has no top bar");
          part = EFramePart::WHOLE;
        }
        const CCountryTag player = gameState.GetLocalPlayer().GetCountry();
        CCountryView* production = part == EFramePart::PRODUCTION ? OpenProductionScreen(screen, 300) : nullptr;
        if (part == EFramePart::PRODUCTION && production == nullptr)
        {
          state.SkipWithError("no production screen of a player country");
          part = EFramePart::WHOLE;
        }
        if (production != nullptr)
        {
          CGuiListbox* queue = static_cast<CProductionView*>(production)->GetQueueList();
          state.counters["rows"] = queue != nullptr ? queue->GetItemCount() : -1;
          state.counters["items"] = screen.GetPlayerTag().GetCountry()->GetConstructions().GetSize();
        }
        CSingleUnitPanel* units = part == EFramePart::UNIT_PANEL   ? OpenUnitPanel(screen, 40)
                                  : part == EFramePart::OOB_BROWSER ? OpenUnitPanel(screen, 400)
                                                                    : nullptr;
        COOBBrowserView* browser = nullptr;
        if (part == EFramePart::OOB_BROWSER && units != nullptr && screen.GetOOBBrowserView() != nullptr)
        {
          // Opened beside the army's panel, the browser reveals the army; its rows open below it.
          screen.ToggleOOBBrowser();
          browser = screen.GetOOBBrowserView();
          if (CUnit* army = units->GetUnit(); army != nullptr && !browser->IsExpanded(*army))
            browser->ToggleExpand(*army);
          state.counters["rows"] = browser->GetRowCount();
          state.counters["shown"] = browser->GetList() != nullptr ? browser->GetList()->GetVisibleRows() : -1;
          units = nullptr;
        }
        if (part == EFramePart::OOB_BROWSER && browser == nullptr)
        {
          state.SkipWithError("no order-of-battle browser beside a player's army");
          part = EFramePart::WHOLE;
        }
        if (part == EFramePart::UNIT_PANEL && units == nullptr)
        {
          state.SkipWithError("no unit panel of a player country");
          part = EFramePart::WHOLE;
        }
        if (units != nullptr)
          state.counters["children"] = units->FindEntry<CWindowForChildUnitsEntry>()->GetRowCount();
        CCombatView* combat = part == EFramePart::COMBAT_VIEW ? OpenCombatView(screen, 40) : nullptr;
        if (part == EFramePart::COMBAT_VIEW && combat == nullptr)
        {
          state.SkipWithError("no combat view of a player country's battle");
          part = EFramePart::WHOLE;
        }
        if (combat != nullptr)
        {
          state.counters["attackers"] = combat->GetCombat()->GetAttacker()->GetUnits().GetSize();
          state.counters["defenders"] = combat->GetCombat()->GetDefender()->GetUnits().GetSize();
        }
        CTechnologyView* technology = part == EFramePart::TECHNOLOGY         ? OpenTechnologyScreen(screen, 300)
                                      : part == EFramePart::TECHNOLOGY_GOALS ? OpenGoalsTab(screen, 300)
                                                                              : nullptr;
        const bool technologyPart = part == EFramePart::TECHNOLOGY || part == EFramePart::TECHNOLOGY_GOALS;
        if (technologyPart && technology == nullptr)
        {
          state.SkipWithError("no technology screen of a player country");
          part = EFramePart::WHOLE;
        }
        if (technology != nullptr)
          state.counters["entries"] = static_cast<double>(technology->GetTreeEntries().size());
        if (technology != nullptr && part == EFramePart::TECHNOLOGY_GOALS)
          state.counters["goals"] = static_cast<double>(technology->GetGoalList()->GetItemCount());
        CEconomyView* economy = part == EFramePart::ECONOMY ? OpenEconomyScreen(screen, 200) : nullptr;
        if (part == EFramePart::ECONOMY && economy == nullptr)
        {
          state.SkipWithError("no economy screen over 200 factories");
          part = EFramePart::WHOLE;
        }
        if (economy != nullptr)
        {
          int32_t slots = 0;
          for (int32_t index = 0; index < economy->GetRegionsListbox()->GetItemCount(); ++index)
            if (const auto* row = dynamic_cast<const CSingleRegionEntryFactories*>(economy->GetRegionsListbox()->GetItem(index)))
              for (int32_t entry = 0; entry < row->GetEntryCount(); ++entry)
                slots += row->GetEntry(entry)->GetBuilding() != nullptr ? 1 : 0;
          state.counters["factories"] = slots;
          state.counters["owned"] = CCurrentGameState::GetInstance()->GetLocalPlayer().GetCountry().GetCountry()->GetNumberOfOwnedProvinces();

        }
        CDiplomacyView* diplomacy = part == EFramePart::DIPLOMACY ? OpenDiplomacyScreen(screen) : nullptr;
        if (part == EFramePart::DIPLOMACY && diplomacy == nullptr)
        {
          state.SkipWithError("no diplomacy screen of a player country");
          part = EFramePart::WHOLE;
        }
        if (diplomacy != nullptr)
          state.counters["rows"] = diplomacy->GetList("country_listbox")->GetItemCount();
        CPoliticsView* politics = part == EFramePart::POLITICS ? OpenPoliticsScreen(screen) : nullptr;
        if (part == EFramePart::POLITICS && politics == nullptr)
        {
          state.SkipWithError("no politics screen of a player country");
          part = EFramePart::WHOLE;
        }
        if (politics != nullptr)
          state.counters["laws"] = politics->GetList("laws_listbox")->GetItemCount();
        COutLiner* outliner = part == EFramePart::OUTLINER && bar != nullptr ? OpenOutliner(screen, 300, 20) : nullptr;
        if (part == EFramePart::OUTLINER && outliner == nullptr)
        {
          state.SkipWithError("no outliner over a player country");
          part = EFramePart::WHOLE;
        }
        if (outliner != nullptr)
        {
          state.counters["armies"] = static_cast<double>(outliner->GetGroup(outliner::GROUP_ARMIES).GetMembers().size());
          state.counters["battles"] =
              static_cast<double>(outliner->GetGroup(outliner::GROUP_LAND_COMBAT).GetMembers().size());
        }
        for (auto _ : state)
        {
          if (part == EFramePart::OUTLINER)
          {
            outliner->Refresh();
            continue;
          }
          if (part == EFramePart::POLITICS)
          {
            politics->Update();
            continue;
          }
          if (part == EFramePart::DIPLOMACY)
          {
            diplomacy->Update();
            continue;
          }
          if (part == EFramePart::ECONOMY)
          {
            economy->Update();
            continue;
          }
          if (technology != nullptr && technologyPart)
          {
            technology->Update();
            continue;
          }
          if (part == EFramePart::COMBAT_VIEW)
          {
            benchmark::DoNotOptimize(combat->Refresh());
            continue;
          }
          if (part == EFramePart::OOB_BROWSER)
          {
            browser->Update(0.016f);
            continue;
          }
          if (part == EFramePart::UNIT_PANEL)
          {
            units->Refresh();
            continue;
          }
          if (part == EFramePart::TOP_BAR)
          {
            bar->Update();
            continue;
          }
          if (part == EFramePart::PRODUCTION)
          {
            production->Update();
            continue;
          }
          screen.Update(true);
          glFinish();
        }
        screen.Stop();
        gameState.GetLocalPlayer().SetCountry(player);
        GetSettings()->SetOutliner(CSettings().GetOutliner());
      }
      gameState.ClearLoadedFromSave();
      CTorIdler::SetGraphicalMap(nullptr);
      state.counters["provinces"] = GetMap()->GetProvinceCount();
    }
    gui.reset();
    graphics.reset();
  }
  SetDirect3DFactory({});
}

void BM_InGameFrameSample(benchmark::State& state) { InGameFrame(state, false, 330.0f); }
BENCHMARK(BM_InGameFrameSample)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

void BM_TopBarRefresh(benchmark::State& state) { InGameFrame(state, false, 330.0f, EFramePart::TOP_BAR); }
BENCHMARK(BM_TopBarRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ProductionScreenRefresh(benchmark::State& state)
{
  InGameFrame(state, false, 330.0f, EFramePart::PRODUCTION);
}
BENCHMARK(BM_ProductionScreenRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_UnitPanelRefresh(benchmark::State& state) { InGameFrame(state, false, 330.0f, EFramePart::UNIT_PANEL); }
BENCHMARK(BM_UnitPanelRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The browser's frame: the queues, the dangling-row walk over 400 and more rows, and the shown rows refilled.
void BM_OOBBrowserFrame(benchmark::State& state) { InGameFrame(state, false, 330.0f, EFramePart::OOB_BROWSER); }
BENCHMARK(BM_OOBBrowserFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CombatViewRefresh(benchmark::State& state) { InGameFrame(state, false, 330.0f, EFramePart::COMBAT_VIEW); }
BENCHMARK(BM_CombatViewRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The large world: its countries holding a province are the list.
void BM_DiplomacyScreenRefresh(benchmark::State& state) { InGameFrame(state, true, 330.0f, EFramePart::DIPLOMACY); }
BENCHMARK(BM_DiplomacyScreenRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The sample world with 40 law groups: the per-frame refresh of the politics screen, which rebuilds nothing while
// every law stays in force.
void BM_PoliticsScreenRefresh(benchmark::State& state) { InGameFrame(state, false, 330.0f, EFramePart::POLITICS); }
BENCHMARK(BM_PoliticsScreenRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The large world: 200 factories of the player's country in its regions, which all stand open.
void BM_EconomyScreenRefresh(benchmark::State& state) { InGameFrame(state, true, 330.0f, EFramePart::ECONOMY); }
BENCHMARK(BM_EconomyScreenRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OutlinerRefresh(benchmark::State& state) { InGameFrame(state, true, 330.0f, EFramePart::OUTLINER); }
BENCHMARK(BM_OutlinerRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_InGameFrameLarge330(benchmark::State& state) { InGameFrame(state, true, 330.0f); }
BENCHMARK(BM_InGameFrameLarge330)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

void BM_InGameFrameLarge1000(benchmark::State& state) { InGameFrame(state, true, 1000.0f); }
BENCHMARK(BM_InGameFrameLarge1000)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
// Last, with the goals case: they add their technologies to the database for the rest of the process.
void BM_TechnologyScreenRefresh(benchmark::State& state)
{
  InGameFrame(state, false, 330.0f, EFramePart::TECHNOLOGY);
}
BENCHMARK(BM_TechnologyScreenRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();
// The goals tab with a goal row per technology of the folder, which follow the goal table every frame.
void BM_TechnologyGoalsRefresh(benchmark::State& state)
{
  InGameFrame(state, false, 330.0f, EFramePart::TECHNOLOGY_GOALS);
}
BENCHMARK(BM_TechnologyGoalsRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
