#include "commands/consolecommand.h"

#include "commands/commandshape.h"
#include "commands/provincecommands.h"
#include "core/random.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "ai/aiagent.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/population.h"
#include "ingame/ingameidler.h"
#include "economy/provinceeconomy.h"
#include "effect/spyeffects.h"
#include "economy/goodspool.h"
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

struct SWord
{
  const char* word;
  void (*run)(SContext& context);
  // -1: any count of tokens; else the count the word takes, another count being an unknown command.
  int32_t tokens;
};

constexpr std::array<SWord, 46> WORDS{{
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
}};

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
