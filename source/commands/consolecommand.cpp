#include "commands/consolecommand.h"

#include "commands/commandshape.h"
#include "commands/provincecommands.h"
#include "core/random.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/organisation.h"
#include "diplomacy/war.h"
#include "economy/building.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "files/safename.h"
#include "nuclear/nuclearforces.h"
#include "unit/model.h"
#include "ai/aiagent.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/population.h"
#include "ingame/ingameidler.h"
#include "economy/provinceeconomy.h"
#include "effect/spyeffects.h"
#include "economy/goodspool.h"
#include "events/datareload.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "events/eventscope.h"
#include "espionage/spyswitches.h"
#include "map/weathermanager.h"
#include "politics/governmentposition.h"
#include "politics/minister.h"
#include "politics/rebeltype.h"
#include "politics/revoltmanager.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/developerswitches.h"
#include "state/player.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "types/idtypes.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace
{
using CLines = std::vector<CString>;
using CTokens = std::vector<CString>;

// The highest a good of the stockpile may hold after "money".
constexpr int32_t STOCK_CEILING = 99999;

CConsoleCommand::COutput& Output()
{
  static CConsoleCommand::COutput output;
  return output;
}

// The console's argument conventions: a missing argument reads as empty, a text that is no number as 0, a
// number followed by other characters as its leading number.
const char* Token(const CTokens& tokens, size_t at) { return at < tokens.size() ? tokens[at].GetCharPtr() : ""; }
int32_t Integer(const CTokens& tokens, size_t at) { return static_cast<int32_t>(std::atoi(Token(tokens, at))); }
float Real(const CTokens& tokens, size_t at) { return static_cast<float>(std::atof(Token(tokens, at))); }
// A real amount in thousandths, rounded as the console rounds: floor((x + 0.0005) × 1000) in single precision.
CFixedPoint Amount(float value) { return CFixedPoint::FromRaw(static_cast<int32_t>(std::floor((value + 0.0005f) * 1000.0f))); }

void AddStock(CCountry& country, int32_t goods, CFixedPoint amount)
{
  CGoodsPool& pool = country.GetPool();
  pool.Set(goods, pool.Get(goods) + amount);
}

struct SContext
{
  CCountry& country;
  const CTokens& tokens;
  CLines& output;
  size_t Count() const { return tokens.size(); }
};

void Money(SContext& c)
{
  if (c.Count() == 1)
    AddStock(c.country, GOODS_MONEY, CFixedPoint(1000));
  else if (c.Count() == 2)
    AddStock(c.country, GOODS_MONEY, CFixedPoint(Integer(c.tokens, 1)));
  c.country.GetPool().Clamp(CFixedPoint(STOCK_CEILING));
}

template <int32_t GOODS, int32_t AMOUNT> void AddGoods(SContext& c) { AddStock(c.country, GOODS, CFixedPoint(AMOUNT)); }

void SpiesExactly(SContext& c)
{
  if (c.Count() == 2)
    AddStock(c.country, GOODS_SPIES, CFixedPoint(Integer(c.tokens, 1)));
}

void AddIncome(SContext& c) { AddStock(c.country, GOODS_INCOMES, CFixedPoint(Integer(c.tokens, 1))); }

void Unity(SContext& c)
{
  const int32_t change = c.Count() == 1 ? 10 : Integer(c.tokens, 1);
  if (c.Count() <= 2)
    c.country.SetNationalUnity(c.country.GetNationalUnity() + CFixedPoint(change));
}

void Dissent(SContext& c)
{
  const float change = c.Count() == 1 ? 10.0f : Real(c.tokens, 1);
  c.country.SetDissent(Amount(c.country.GetDissent().Get() + change));
}

void Neutrality(SContext& c)
{
  c.country.ChangeNeutrality(Amount(c.Count() == 1 ? -10.0f : Real(c.tokens, 1)), true);
}

void NoNeutrality(SContext& c)
{
  c.country.ChangeNeutrality(CFixedPoint(-1000), true);
  c.output.emplace_back("no longer neutral");
}

void AddOfficers(SContext& c)
{
  c.country.SetOfficers(std::max(CFixedPoint(), c.country.GetOfficers() + CFixedPoint(100)));
  c.output.emplace_back("officers added");
}

// As many warheads as the country may store, at most 10.
void Nukes(SContext& c)
{
  c.country.SetNukes(CFixedPoint(10));
  c.output.emplace_back("nukes added");
}

void AddPrestige(SContext& c)
{
  const int32_t amount = c.Count() == 2 ? Integer(c.tokens, 1) : 100;
  c.country.AddPrestige(CFixedPoint(amount));
  c.output.push_back(CString("Adding Prestige: ") + CString(amount));
}

void AddDiplomaticInfluence(SContext& c)
{
  const int32_t amount = Integer(c.tokens, 1);
  c.country.ChangeDiplomaticInfluence(CFixedPoint(amount));
  c.output.push_back(CString("Adding Diplomatic Influence: ") + CString(amount));
}

void Defcon(SContext& c) { c.country.SetDefconLevel(Integer(c.tokens, 1)); }

void Election(SContext& c) { c.country.HoldElection(true); }

// One level of the technology completed at once, its costs taken from the stockpile first, as a finished
// research day completes it.
void CompleteTechnology(CCountry& country, const CTechnology& technology)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const bool instant = state.IsInstantResearch();
  state.SetInstantResearch(true);
  CTechnologyStatus& status = country.GetTechnologyStatus();
  status.StartResearch(technology);
  status.FinishResearch(technology, 2);
  state.SetInstantResearch(instant);
}

void SetTech(SContext& c)
{
  const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(CString(Token(c.tokens, 1)));
  if (technology == nullptr)
    c.output.push_back(CString("Invalid tech: ") + Token(c.tokens, 1));
  else
    CompleteTechnology(c.country, *technology);
}

void ToggleState(SContext& c, bool (CGameState::*get)() const, void (CGameState::*set)(bool), const char* what)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const bool on = !(state.*get)();
  (state.*set)(on);
  c.output.push_back(CString(what) + (on ? " on" : " off"));
}

void InstantConstruction(SContext& c)
{
  ToggleState(c, &CGameState::IsInstantConstruction, &CGameState::SetInstantConstruction, "instant construction");
}

void InstantResearch(SContext& c)
{
  ToggleState(c, &CGameState::IsInstantResearch, &CGameState::SetInstantResearch, "instant research");
}

// "event ID [PROVINCE-OR-TAG]": the event fires as the game fires it, for the country (a province event: for the
// province, else the country's capital).
void FireEvent(SContext& c)
{
  if (c.Count() < 2)
    return;
  const int32_t number = Integer(c.tokens, 1);
  CCountryTag target = c.country.GetCountryTag();
  int32_t province = 0;
  if (c.Count() >= 3)
  {
    province = Integer(c.tokens, 2);
    target = CCountryDataBase::GetInstance()->GetCountryByTag(Token(c.tokens, 2));
  }
  const CEvent* event = number > 0 ? CEvent::Find(static_cast<uint32_t>(number)) : nullptr;
  if (event == nullptr)
  {
    c.output.push_back(CString("There is no event with ID #") + CString(number));
    return;
  }
  if (target.IsValid() || province != 0)
  {
    CEventScope scope;
    bool provinceEvent = false;
    for (const auto& candidate : CEventManager::GetInstance()->GetProvinceEvents())
      provinceEvent = provinceEvent || candidate.get() == event;
    if (provinceEvent)
    {
      const CCountry* country = target.GetCountry();
      scope.SetProvince(province != 0 ? province : country != nullptr ? country->GetCapitalId() : 0);
    }
    else
      scope.country = target;
    CEventManager::GetInstance()->FireEvent(*event, scope);
  }
  c.output.push_back(CString("Executed #") + CString(number));
  if (!target.IsValid() && province == 0)
    c.output.emplace_back("Target tag is invalid.");
}

// "surrender A B": B annexes A.
void Surrender(SContext& c)
{
  if (c.Count() != 3)
    return;
  const CCountryTag annexed = CCountryDataBase::GetInstance()->GetCountryByTag(Token(c.tokens, 1));
  CCountry* annexer = CCountryDataBase::GetInstance()->GetCountryByTag(Token(c.tokens, 2)).GetCountry();
  if (annexer != nullptr && annexed.IsValid() && annexed.GetIndex() != annexer->GetCountryTag().GetIndex())
    annexer->Annex(annexed, true);
}

// "changecontroller TAG PROVINCE".
void ChangeController(SContext& c)
{
  if (c.Count() < 2)
  {
    c.output.emplace_back("No province specified");
    return;
  }
  if (c.Count() == 2)
  {
    c.output.emplace_back("Nor controller selected");
    return;
  }
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CProvince* province = state.GetProvince(Integer(c.tokens, 2));
  if (province == nullptr || province->GetId() < 1)
  {
    c.output.emplace_back("Invalid province specified");
    return;
  }
  const CCountryTag controller = CCountryDataBase::GetInstance()->GetCountryByTag(Token(c.tokens, 1));
  if (!controller.IsValid())
  {
    c.output.emplace_back("Invalid controller");
    return;
  }
  province->ChangeController(controller, state.GetCurrentDate(), false, false, false);
}

// "killunit ID".
void KillUnit(SContext& c)
{
  auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(CID(UNIT_ID_TYPE, static_cast<uint32_t>(Integer(c.tokens, 1)))));
  if (unit == nullptr)
  {
    c.output.emplace_back("No unit with ID");
    return;
  }
  c.output.push_back(unit->GetName() + " deleted");
  CCurrentGameState::GetInstance()->DeleteUnit(unit, true, 0);
}

void KillAllUnits(SContext& c)
{
  const CList<CUnit*> units = c.country.GetUnits();
  int32_t count = 0;
  for (CUnit* unit : units)
  {
    CCurrentGameState::GetInstance()->DeleteUnit(unit, true, 0);
    ++count;
  }
  if (count >= 1)
    c.output.push_back(CString(count) + " units deleted.");
}

void ElectOrganisationLeaders(SContext&) { ElectOrganisationLeadersNow(*CCurrentGameState::GetInstance()); }

CCountryTag TagAt(const CTokens& tokens, size_t at) { return CCountryDataBase::GetInstance()->GetCountryByTag(Token(tokens, at)); }

// A switch flipped: the first text when it was on, the second when it was off.
void Toggle(SContext& c, bool (*get)(), void (*set)(bool), const char* wasOn, const char* wasOff)
{
  const bool on = get();
  set(!on);
  c.output.emplace_back(on ? wasOn : wasOff);
}

void ToggleAI(SContext& c)
{
  CDeveloperSwitches& switches = CDeveloperSwitches::Get();
  switches.SetAIEnabled(!switches.IsAIEnabled());
  c.output.emplace_back(switches.IsAIEnabled() ? "AI is ON" : "AI is OFF");
}

void SuperSpy(SContext& c)
{
  Toggle(c, GetSpiesAlwaysSucceed, SetSpiesAlwaysSucceed, "Spies are working as usual.", "Spies always succeed.");
}

void SuperABM(SContext& c)
{
  Toggle(
      c, [] { return CDeveloperSwitches::Get().DoABMsAlwaysSucceed(); },
      [](bool on) { CDeveloperSwitches::Get().SetABMsAlwaysSucceed(on); }, "ABMs are working as usual.",
      "ABMs always succeed.");
}

// "killhos TAG", "killhog TAG": the holder of the position dies, and the position is filled again.
template <const char* POSITION> void KillMinister(SContext& c)
{
  const CGovernmentPosition* position = CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString(POSITION));
  const CCountryTag tag = TagAt(c.tokens, 1);
  const CCountry* country = tag.GetCountry();
  if (position == nullptr || !tag.IsValid() || country == nullptr)
    return;
  const CMinister& minister = country->GetMinister(position->GetIndex());
  if (!minister.IsReal())
    return;
  c.output.push_back(minister.GetName() + " killed.");
  const_cast<CMinister&>(minister).HandleDeath(tag);
}
constexpr char HEAD_OF_STATE[] = "head_of_state";
constexpr char HEAD_OF_GOVERNMENT[] = "head_of_government";

// "revolt PROV" or "revolt TYPE PROV": rebels as many as the province's manpower in whole units.
void Revolt(SContext& c)
{
  if (c.Count() < 2)
    return;
  const size_t at = c.Count() == 2 ? 1 : 2;
  CProvince* province = CCurrentGameState::GetInstance()->GetProvince(Integer(c.tokens, at));
  if (province == nullptr || province->GetId() < 1)
    return;
  const int32_t size = province->GetManpower().GetRaw() / 1000;
  if (c.Count() == 2)
    CRevoltManager::GetInstance()->TriggerRevolt(province, size, province);
  else
  {
    CRebelType* type = CRebelTypeDataBase::GetInstance()->GetRebelType(CString(Token(c.tokens, 1)));
    if (type == nullptr)
      return;
    CRevoltManager::GetInstance()->CreateRevolt(province, type, size);
  }
  c.output.emplace_back("Revolt created.");
}

// "weather [N]": N rounds of the weather (240 without a count), as the warm-up of a new game runs them.
void Weather(SContext& c)
{
  const int32_t rounds = c.Count() >= 2 ? Integer(c.tokens, 1) : 240;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  if (rounds > 0)
    state.GetWeatherManager().RunRounds(state.GetProvinces(), rounds);
  c.output.emplace_back("Weather test run.");
}

// "date Y.M.D.H": the game's date, then the country's day run once on it.
void SetDate(SContext& c)
{
  if (c.Count() < 2)
    return;
  CTorDate date;
  date.ParseText(Token(c.tokens, 1));
  CCurrentGameState::GetInstance()->SetCurrentDate(date);
  c.country.DailyUpdate();
  c.output.emplace_back("Date changed.");
}

// "lockunit TYPE ID": the unit halts and leaves the agent that commands it.
void LockUnit(SContext& c)
{
  const int32_t type = Integer(c.tokens, 1);
  const int32_t number = Integer(c.tokens, 2);
  if (type < 0 || number < 0)
    return;
  auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(CID(static_cast<uint32_t>(type), static_cast<uint32_t>(number))));
  if (unit == nullptr)
    return;
  unit->Halt(true);
  if (CAIAgent* agent = unit->GetAIUnit())
    agent->ReleaseUnit(unit);
  c.output.push_back("Unit stopped: " + unit->GetName());
}

// "spy TAG": the country gets surveillance of the target, as a spy card's effect gives it.
void Spy(SContext& c)
{
  if (c.Count() != 2)
  {
    c.output.emplace_back("Use spy #CountryTag");
    return;
  }
  CString letters = c.tokens[1];
  letters.ToUpper();
  const CCountryTag target = CCountryDataBase::GetInstance()->GetCountryByTag(letters);
  CEventScope scope;
  scope.country = c.country.GetCountryTag();
  CSurvCountryEffect effect;
  effect.SetTarget(target);
  effect.SetDuration(90);
  effect.SetValue(CFixedPoint::FromRaw(6000));
  effect.Execute(scope, 0);
  const CCountry* country = target.GetCountry();
  c.output.push_back("Now spying on " + (country != nullptr ? country->GetName() : CString()));
}

// "fillpyramid PROV" (the console puts in the selected province): bands drawn around an even share of the total,
// from the game's generator, and their sum brought back to the total.
void FillPyramid(SContext& c)
{
  CProvince* province = CCurrentGameState::GetInstance()->GetProvince(Integer(c.tokens, 1));
  if (province == nullptr || province->GetId() < 1)
    return;
  CPopulationPyramid& pyramid = province->GetPopulation();
  const auto draw = [] { return NextRandom(RandomLocation("consolecommand", __LINE__)); };
  int32_t total = pyramid.GetTotalPopulation();
  if (total == 0)
    total = draw() % 1000000 + 10000;
  std::vector<int32_t> bands = pyramid.GetBands();
  if (bands.empty())
    bands.resize(static_cast<size_t>(std::max(CPopulationTemplateDataBase::GetInstance()->GetBandCount(), 0)));
  if (bands.empty())
    return;
  const int32_t count = static_cast<int32_t>(bands.size());
  const int32_t even = total / count;
  const int32_t spread = (2 * even) / 4;
  int64_t sum = 0;
  for (int32_t& band : bands)
  {
    band = (spread > 0 ? draw() % spread : 0) - even / 4 + even / 2;
    sum += band;
  }
  if (sum != total)
    for (int32_t& band : bands)
      band += static_cast<int32_t>((total - sum) / count);
  pyramid.SetBands(bands);
}

// "setmodel TYPE LEVEL": each technology the sub-unit type needs that stands below the level completed once.
void SetModel(SContext& c)
{
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  const CSubUnitDefinition* type = database != nullptr ? database->GetSubUnit(CString(Token(c.tokens, 1))) : nullptr;
  if (type == nullptr)
    return;
  const int32_t level = Integer(c.tokens, 2);
  const std::vector<const CTechnology*> needed = type->GetTechnologies();
  for (const CTechnology* technology : needed)
    if (technology != nullptr && c.country.GetTechnologyStatus().GetLevel(technology->GetIndex()) < level)
    {
      CompleteTechnology(c.country, *technology);
      c.output.push_back(type->GetName() + " researched.");
    }
}

// "sebl PROV NAME LEVEL" (the console puts in the selected province): the template's factory or special building
// built where the province has none of its kind, at the level.
void SetEconomyBuildingLevel(SContext& c)
{
  CProvince* province = CCurrentGameState::GetInstance()->GetProvince(Integer(c.tokens, 1));
  CEconomyBuildingTemplate* buildingTemplate =
      CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(CString(Token(c.tokens, 2)));
  if (province == nullptr || province->GetId() < 1 || buildingTemplate == nullptr)
    return;
  const CFixedPoint capacity(Integer(c.tokens, 3));
  CProvinceEconomy& economy = province->GetProvinceEconomy();
  if (economy.GetEconomyBuilding() == nullptr && buildingTemplate->GetType() == KEYWORD_ECONOMY_BUILDING)
  {
    economy.ConstructBuilding(buildingTemplate);
    if (CEconomyBuilding* building = economy.GetEconomyBuilding())
      building->SetCapacity(capacity);
  }
  if (economy.GetSpecialBuilding() == nullptr && buildingTemplate->GetType() == KEYWORD_SPECIAL_BUILDING)
  {
    economy.ConstructSpecialBuilding(buildingTemplate);
    if (CSpecialBuilding* building = economy.GetSpecialBuilding())
      building->SetCapacity(capacity);
  }
}

// "rp PROV NAME" (the console puts in the selected province): the province renamed, its map label following. No
// name renames nothing: a blank name would leave the province without one.
void RenameProvince(SContext& c)
{
  CProvince* province = CCurrentGameState::GetInstance()->GetProvince(Integer(c.tokens, 1));
  const CString name(Token(c.tokens, 2));
  if (province == nullptr || province->GetId() < 1 || name.IsEmpty())
    return;
  province->SetName(name);
  if (CInGameIdler* idler = CCurrentGameState::GetInstance()->GetInGameIdler())
    idler->RequestUpdate(PROVINCE_NAME_REFRESH | 1u, province->GetId());
}

// "victoryyear": every country in the game merges its past years' monthly progress now.
void VictoryYear(SContext&)
{
  for (CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr && country->GetCountryTag().IsValid() && country->Exists())
      country->SumYearlyHistory();
}

// "setcomp TYPE MODEL TECH LEVEL": the components of the technology in the country's model of the type take the
// level.
void SetComponent(SContext& c)
{
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  const CSubUnitDefinition* type = database != nullptr ? database->GetSubUnit(CString(Token(c.tokens, 1))) : nullptr;
  const CHistoricalModelList* models = type != nullptr ? c.country.GetUnitTypeModels(type->GetIndex()) : nullptr;
  const int32_t index = Integer(c.tokens, 2);
  const CHistoricalModel* model = models != nullptr && index >= 0 ? models->GetModel(index) : nullptr;
  const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(CString(Token(c.tokens, 3)));
  if (model == nullptr || technology == nullptr)
  {
    c.output.emplace_back("Invalid unit");
    return;
  }
  const int32_t level = Integer(c.tokens, 4);
  for (const STechnologyLevel& entry : model->GetTechnologyLevels())
    if (entry.technology == technology)
      c.output.push_back("Setting component " + technology->GetName() + " to level " + CString(level));
  CDeveloperSwitches::Get().SetComponentLevel({c.country.GetCountryTag(), type->GetKey(), index, technology->GetKey(), level});
}

// "spycard ID": a new card of the definition, its spy drawn as a card the country is given. An id of no definition
// gives no card: a card without a definition has no actions to take.
void GiveSpyCard(SContext& c)
{
  if (c.Count() != 2)
    return;
  const int32_t id = Integer(c.tokens, 1);
  if (CSpyCardDatabase::AccessInstance().GetCard(id) == nullptr)
    return;
  auto card = std::make_unique<CSpyCard>(id);
  card->Randomise(c.country.GetCountryTag());
  c.country.AddSpyCard(std::move(card));
}

// "armageddon A B ...": both countries on the brink, B knowing A as the launcher and every war A fights against B a
// nuclear one. The console's machine plans and posts the strike itself, as the nuclear AI does.
void Armageddon(SContext& c)
{
  CCountry* attacker = TagAt(c.tokens, 1).GetCountry();
  CCountry* target = TagAt(c.tokens, 2).GetCountry();
  if (attacker == nullptr || target == nullptr || !TagAt(c.tokens, 1).IsValid() || !TagAt(c.tokens, 2).IsValid())
    return;
  attacker->SetDefconLevel(1);
  target->SetDefconLevel(1);
  target->GetNuclearForces().SetLastNuclearAttacker(attacker->GetCountryTag());
  for (const std::unique_ptr<CDiplomacyStatus>& status : attacker->GetDiplomacyList())
    if (status != nullptr && status->HasWar() && status->GetWar()->IsDefender(target->GetCountryTag()))
      status->GetWar()->SetNuclear(true);
}

// "view_ai": set for good.
void ViewAI(SContext&) { CDeveloperSwitches::Get().SetAIViewOn(); }

// "setinfra PROV A B" (the console puts in the selected province): the infrastructure building's records give the
// province A / 10 as its maximum infrastructure, their usable level lowered by B / 10 (never above the built level).
// The maximum is held as the built level, from which a loaded game derives it again.
void SetInfrastructure(SContext& c)
{
  CProvince* province = CCurrentGameState::GetInstance()->GetProvince(Integer(c.tokens, 1));
  const CBuilding* infra = CBuildingDataBase::GetInstance()->GetBuilding(CString("infra"));
  if (province == nullptr || province->GetId() < 1 || infra == nullptr || !infra->IsValid())
    return;
  const CFixedPoint maximum = Amount(Real(c.tokens, 2) / 10.0f);
  const CFixedPoint lowered = Amount(Real(c.tokens, 3) / 10.0f);
  for (const std::unique_ptr<CProvinceBuilding>& record : province->GetBuildings())
  {
    const CBuilding* type = record != nullptr ? record->GetBuilding() : nullptr;
    if (type == nullptr || type->GetModifierDefinition()->GetIndex() != MODIFIER_INFRASTRUCTURE)
      continue;
    const CFixedPoint perLevel = type->GetModifierValue();
    const CFixedPoint built = perLevel > CFixedPoint() ? maximum / perLevel : record->GetMax();
    record->SetLevels(built, std::clamp(record->GetCurrent() - lowered, CFixedPoint(), built));
    province->SetInfrastructure(perLevel > CFixedPoint() ? built * perLevel : maximum);
  }
}

// "loadoob TAG FILE": the order of battle of "units/" read for the country, its new units placed by hand rather
// than by the history. The path is typed: one that would leave the folder loads nothing.
void LoadOrderOfBattle(SContext& c)
{
  const CCountryTag tag = TagAt(c.tokens, 1);
  CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr;
  if (country == nullptr)
    return;
  const CString file(Token(c.tokens, 2));
  if (!IsSafeRelativePath(file))
  {
    c.output.push_back("Invalid file name '" + file + "'.");
    return;
  }
  const int32_t before = country->GetUnits().GetSize();
  country->SetOob(file);
  country->LoadUnitsFile();
  for (CUnit* unit : country->GetUnits())
    unit->UpdateCounterStyle();
  const int32_t added = country->GetUnits().GetSize() - before;
  if (added < 1)
    c.output.emplace_back("No unit loaded!");
  else
    c.output.push_back(CString(added) + " units(s) loaded");
}

// "victoryhistory YEAR MONTHS": every country's missing months of progress from January of the year on, made up
// from its ratings and the game's generator, each month above the one before. At most a hundred years at once.
void VictoryHistory(SContext& c)
{
  constexpr int32_t MOST_MONTHS = 1200;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.UpdateMajorRating();
  const int32_t year = Integer(c.tokens, 1);
  const int32_t months = std::min(Integer(c.tokens, 2), MOST_MONTHS);
  const auto fraction = [] { return CFixedPoint::RandomFraction(NextRandom(RandomLocation("consolecommand", __LINE__))); };
  for (CCountry* country : state.GetCountries())
  {
    if (country == nullptr || !country->GetCountryTag().IsValid() || !country->Exists())
      continue;
    const std::array<CFixedPoint, 3> ratings{country->GetEconomyRating(), country->GetMilitaryRating(),
                                             country->GetDiplomacyRating()};
    // What each month adds at least: a thousandth of a thousand, of five hundred and of ten.
    constexpr std::array<int32_t, 3> STEPS{1000, 500, 10};
    std::array<CFixedPoint, 3> values = ratings;
    int32_t technologies = country->GetNumOfTechnologiesDoneByFolder(CString("space_tech1_folder"));
    for (int32_t month = 0; month < months; ++month)
    {
      const int32_t key = (year + month / 12) * 100 + month % 12 + 1;
      if (country->GetProgressHistory().count(key) != 0)
        continue;
      CCountry::SProgressRecord record;
      for (size_t at = 0; at < values.size(); ++at)
      {
        values[at] = values[at] + fraction() * std::max(CFixedPoint::One(), ratings[at]) + CFixedPoint::FromRaw(STEPS[at]);
        record.values[at] = values[at];
      }
      technologies += NextRandom(RandomLocation("consolecommand", __LINE__)) % 3;
      record.count = technologies;
      country->GetProgressHistory()[key] = record;
    }
  }
}

// "losshistory YEAR MONTHS": every country's missing months of losses from January of the year on, made up from
// its population and forces with the game's generator, in the record combat keeps (month index 0 to 11). The
// counters are the record's own: manpower, money, regiments, air wings, ships. At most a hundred years at once.
void LossHistory(SContext& c)
{
  constexpr int32_t MOST_MONTHS = 1200;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const int32_t year = Integer(c.tokens, 1);
  const int32_t months = std::min(Integer(c.tokens, 2), MOST_MONTHS);
  const auto draw = [] { return NextRandom(RandomLocation("consolecommand", __LINE__)); };
  for (CCountry* country : state.GetCountries())
  {
    if (country == nullptr || !country->GetCountryTag().IsValid() || !country->Exists())
      continue;
    int32_t armies = 0;
    int32_t navies = 0;
    int32_t airForces = 0;
    for (const CUnit* unit : country->GetUnits())
    {
      armies += unit->IsArmy() ? 1 : 0;
      navies += unit->IsNavy() ? 1 : 0;
      airForces += unit->IsAir() ? 1 : 0;
    }
    for (int32_t month = 0; month < months; ++month)
    {
      const int32_t key = (year + month / 12) * 100 + month % 12;
      if (country->GetCountryLoss().count(key) != 0)
        continue;
      SLossRecord record;
      record.date = state.GetCurrentDate();
      const int64_t manpower = int64_t{draw() % 5} * (country->GetTotalPopulation() / 10000);
      record.counters[0] = static_cast<int32_t>(std::clamp<int64_t>(manpower, INT32_MIN, INT32_MAX));
      record.counters[1] = static_cast<int32_t>(std::clamp<int64_t>(int64_t{armies} * (draw() % 5000), INT32_MIN, INT32_MAX));
      if (navies > 0)
        record.counters[4] = navies * (draw() % 10);
      record.counters[2] = record.counters[0] / 3000;
      if (airForces > 0)
        record.counters[3] = airForces * (draw() % 2);
      country->GetCountryLoss()[key] = record;
    }
  }
}

// "morehumans N": dummy human players without a country, machines 10 and up. At most a hundred at once: a typed
// count in the billions would stall the game.
void MoreHumans(SContext& c)
{
  constexpr int32_t MOST = 100;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const int32_t count = std::min(Integer(c.tokens, 1), MOST);
  for (int32_t i = 0; i < count; ++i)
  {
    CPlayer player(CString(i), 10 + i);
    player.SetCountry(NULL_COUNTRY_TAG);
    player.SetLastPing(state.GetCurrentDate());
    state.AddPlayer(player);
  }
}

// "reloadevents", "reloaddecisions": the folders read anew at the same point of the game on every machine; what
// named the old definitions names the new ones.
void ReloadEventFiles(SContext&) { ReloadEvents(*CCurrentGameState::GetInstance()); }
void ReloadDecisionFiles(SContext&) { ReloadDecisions(*CCurrentGameState::GetInstance()); }

struct SWord
{
  const char* word;
  void (*run)(SContext& context);
  // -1: any count of tokens; else the count the word takes, another count being an unknown command.
  int32_t tokens;
};

constexpr auto WORDS = std::to_array<SWord>({
    {"orgelection", ElectOrganisationLeaders, -1},
    {"money", Money, -1},
    {"supplies", AddGoods<GOODS_SUPPLIES, 1000>, -1},
    {"fuel", AddGoods<GOODS_FUEL, 1000>, -1},
    {"spies", AddGoods<GOODS_SPIES, 100>, -1},
    {"spiesx", SpiesExactly, -1},
    {"uranium", AddGoods<GOODS_URANIUM, 100>, -1},
    {"satellites", AddGoods<GOODS_SATELLITES, 100>, -1},
    {"addincome", AddIncome, 2},
    {"unity", Unity, -1},
    {"dissent", Dissent, -1},
    {"neutrality", Neutrality, -1},
    {"noneutrality", NoNeutrality, -1},
    {"addofficers", AddOfficers, -1},
    {"nukes", Nukes, -1},
    {"addprestige", AddPrestige, -1},
    {"adddiplo", AddDiplomaticInfluence, 2},
    {"defcon", Defcon, 2},
    {"election", Election, -1},
    {"instantconstruction", InstantConstruction, -1},
    {"instantproduction", InstantConstruction, -1},
    {"inc", InstantConstruction, -1},
    {"instantresearch", InstantResearch, -1},
    {"inr", InstantResearch, -1},
    {"settech", SetTech, -1},
    {"event", FireEvent, -1},
    {"surrender", Surrender, -1},
    {"changecontroller", ChangeController, -1},
    {"killunit", KillUnit, -1},
    {"killallunit", KillAllUnits, -1},
    {"toggleai", ToggleAI, -1},
    {"superspy", SuperSpy, -1},
    {"superabm", SuperABM, -1},
    {"killhos", KillMinister<HEAD_OF_STATE>, 2},
    {"killhog", KillMinister<HEAD_OF_GOVERNMENT>, 2},
    {"revolt", Revolt, -1},
    {"weather", Weather, -1},
    {"date", SetDate, -1},
    {"lockunit", LockUnit, 3},
    {"spy", Spy, -1},
    {"fillpyramid", FillPyramid, -1},
    {"setmodel", SetModel, 3},
    {"setecobuildinglevel", SetEconomyBuildingLevel, 4},
    {"sebl", SetEconomyBuildingLevel, 4},
    {"victoryyear", VictoryYear, -1},
    {"rp", RenameProvince, -1},
    {"setcomp", SetComponent, -1},
    {"spycard", GiveSpyCard, -1},
    {"armageddon", Armageddon, -1},
    {"view_ai", ViewAI, -1},
    {"setinfra", SetInfrastructure, 4},
    {"si", SetInfrastructure, 4},
    {"loadoob", LoadOrderOfBattle, 3},
    {"morehumans", MoreHumans, -1},
    {"victoryhistory", VictoryHistory, 3},
    {"losshistory", LossHistory, 3},
    {"reloadevents", ReloadEventFiles, -1},
    {"reloaddecisions", ReloadDecisionFiles, -1},
});

const SWord* FindWord(const CString& word)
{
  for (const SWord& entry : WORDS)
    if (word == entry.word)
      return &entry;
  return nullptr;
}
} // namespace

std::vector<CString> CConsoleCommand::Tokenise(const CString& line)
{
  std::vector<CString> tokens;
  const std::string& text = line.GetStdString();
  size_t start = 0;
  for (;;)
  {
    const size_t blank = text.find(' ', start);
    tokens.emplace_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
    if (blank == std::string::npos)
      return tokens;
    start = blank + 1;
  }
}

bool CConsoleCommand::IsGameWord(const CString& word) { return FindWord(word) != nullptr; }

void CConsoleCommand::SetOutput(COutput output) { Output() = std::move(output); }

bool CConsoleCommand::IsValid() const
{
  const CTokens tokens = Tokenise(m_Line);
  return !CCurrentGameState::GetInstance()->IsMultiplayer() && FindWord(tokens.front()) != nullptr &&
         m_Country.GetIndex() != 0 && m_Country.GetCountry() != nullptr && IsSentForCountry(*this, m_Country);
}

void CConsoleCommand::Execute()
{
  if (!IsValid())
    return;
  const CTokens tokens = Tokenise(m_Line);
  const SWord& word = *FindWord(tokens.front());
  CLines output;
  if (word.tokens >= 0 && static_cast<int32_t>(tokens.size()) != word.tokens)
    output.push_back(CString("Unknown command '") + tokens.front() + "'.");
  else
  {
    SContext context{*m_Country.GetCountry(), tokens, output};
    word.run(context);
  }
  if (Output())
    for (const CString& line : output)
      Output()(GetSenderMachineId(), line);
}
