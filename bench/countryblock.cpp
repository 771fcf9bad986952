// Country blocks: 170 filled countries, each with a relation toward every country, a production queue and an
// AI strategy whose every goal list is at its cap (a threat toward every country, which has no cap), written
// into memory and read back into reset countries, in text and in binary form (goal: under 0.1 s each way in
// text form on one core).
#include "../tests/support/scriptio.h"
#include "country/country.h"
#include "economy/construction.h"
#include "script/keywords.h"
#include "politics/ideology.h"
#include "technology/technology.h"
#include "support/unittypes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

namespace
{
// Sets how many countries are added, written and read. Every index runs from 1 to this number, and
// the wrap-arounds below take their remainder by it, so a changed count keeps all references
// inside the table.
constexpr int32_t COUNTRIES = 170;

// Spells the index in base 26 over the first two letters and ends with X: 1 gives ABX, 27 gives
// BBX, 170 gives GOX. Tags stay distinct for indices 0 to 675; from 676 on they would repeat.
std::string Tag(int32_t index)
{
  std::string tag(3, 'A');
  tag[0] = static_cast<char>('A' + index / 26 % 26);
  tag[1] = static_cast<char>('A' + index % 26);
  tag[2] = 'X';
  return tag;
}

// The live strategy's goals: 40 provinces to conquer, 1000 to defend, 20 building wishes, the country lists at
// their caps, five wars being prepared; values fall along each list, as a sorted list is written.
std::string StrategyBlock(int32_t index)
{
  std::string text = "ai = {\ninitialized = yes\npersonality = military\nmax_subunits = 12\n";
  // Appends one goal to the captured text. The id goes in as given, so province numbers stay bare
  // and callers add the quotes around a country tag.
  auto entry = [&text](const char* key, const std::string& id, int32_t value)
  { text += std::string(key) + " = { id = " + id + " value = " + std::to_string(value) + " }\n"; };
  for (int32_t n = 0; n < 40; ++n)
    entry("conquer_prov", std::to_string(1 + n), 2000 - n);
  for (int32_t n = 0; n < 1000; ++n)
    entry("defend_prov", std::to_string(1 + n), 2000 - n);
  for (int32_t n = 0; n < 20; ++n)
    text += "building_prov = { key = \"industry\" id = " + std::to_string(1 + n) + " value = " +
            std::to_string(500 - n) + " }\n";
  // The threat count equals the number of countries, so its ids pass through each country once,
  // the owner included: country 1 begins at 3 - 1 = 2 and reaches itself at n = 169.
  const std::pair<const char*, int32_t> lists[] = {{"threat", COUNTRIES}, {"antagonize", 7}, {"befriend", 7},
                                                   {"protect", 6},        {"rival", 4},      {"vassal", 10},
                                                   {"military_access", 10}};
  // The remainder keeps ids within 1 to 170: country 170 starts again at 1. Values fall from 400,
  // and the longest list still ends at 231.
  for (const auto& [key, count] : lists)
    for (int32_t n = 0; n < count; ++n)
      entry(key, "\"" + Tag(1 + (index + n) % COUNTRIES) + "\"", 400 - n);
  // Starting at n = 1 names the countries two to six places further on, so no country prepares a
  // war with itself.
  for (int32_t n = 1; n <= 5; ++n)
    text += "war_with = { id = \"" + Tag(1 + (index + n) % COUNTRIES) + "\" value = 1.5 }\n";
  return text + "}\n";
}

// Holds no data of its own: the constructor fills the global databases, and Write reads the
// countries back from there.
struct SCountries
{
  // Unit types, technologies and ideologies are loaded before the countries that refer to them.
  // All countries are then added before the first is filled, because spy cards and relations look
  // up others by index.
  SCountries()
  {
    LoadUnitTypes({"infantry = { } armor = { } artillery = { } militia = { } cavalry = { } marines = { }"});
    CTechnologyDataBase* technologies = CTechnologyDataBase::GetInstance();
    for (int32_t index = 0; index < 40; ++index)
    {
      const CString key(("tech_" + std::to_string(index)).c_str());
      technologies->AddTechnology(key);
    }
    CIdeologyDataBase* ideologies = CIdeologyDataBase::GetInstance();
    ideologies->Load(MakeReader(
        "parties = { fascism = { } democracy = { } communism = { } monarchism = { } liberalism = { } socialism = { } }"));
    CCountryDataBase* table = CCountryDataBase::GetInstance();
    table->Clear();
    // Countries are added in index order because Write pairs Tag(index) with GetCountry(index),
    // while the read benchmark finds the country by its tag. Both must mean the same one.
    for (int32_t index = 1; index <= COUNTRIES; ++index)
      table->AddCountry(Tag(index).c_str());
    // The same twelve templates serve every country, so their text is built once, outside the
    // loop.
    std::string templates = "saved_templates = {\n";
    for (int32_t index = 0; index < 12; ++index)
      templates += "T" + std::to_string(index) + " = { \"infantry\" \"infantry\" \"artillery\" \"armor\" }\n";
    templates += "}\n";
    for (int32_t index = 1; index <= COUNTRIES; ++index)
    {
      CCountry& country = *table->GetCountry(index);
      for (int32_t flag = 0; flag < 20; ++flag)
        country.GetFlags().SetFlag(CString(("flag_" + std::to_string(flag)).c_str()));
      for (int32_t variable = 0; variable < 10; ++variable)
        country.GetVariables().SetVariable(CString(("var_" + std::to_string(variable)).c_str()), CFixedPoint(variable + 1));
      // Each pool of a country gets the same amounts, which differ by country and goods: country 3
      // holds raw 3002 of goods 2.
      for (int32_t pool = 0; pool < POOL_COUNT; ++pool)
        for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
          country.GetPool(static_cast<ECountryPool>(pool)).Set(goods, CFixedPoint::FromRaw(index * 1000 + goods));
      country.SetManpower(CFixedPoint(index));
      country.SetDissent(CFixedPoint::FromRaw(index * 7));
      // Only even technologies get a level, which varies from 1 to 3: technology 0 gets 1, 2 gets
      // 3 and 4 gets 2.
      for (int32_t technology = 0; technology < 40; technology += 2)
        country.GetTechnologyStatus().SetLevel(technology, 1 + technology % 3);
      for (int32_t slider = 0; slider < CDistributionSetting::KIND_COUNT; ++slider)
        country.GetSlider(static_cast<CDistributionSetting::EKind>(slider)).SetPercentage(CFixedPoint64::FromRaw(4681));
      for (int32_t ideology = 1; ideology < ideologies->GetIdeologyCount(); ++ideology)
      {
        country.GetPopularity().SetValue(ideology, CFixedPoint::FromRaw(ideology * 1000 + index));
        country.GetOrganization().SetValue(ideology, CFixedPoint::FromRaw(ideology * 2000 + index));
      }
      // Picks index 1 to 6 in turn, matching the six parties loaded above: country 5 gets 6 and
      // country 6 gets 1.
      country.SetRulingIdeology(*ideologies->GetIdeologyByIndex(1 + index % 6));
      country.SetEconomyRating(CFixedPoint(100));
      country.GetStrategicWarfare().AddBombing(CFixedPoint::FromRaw(index), CTorDate::FromText("1938.1.1.0"));
      country.GetAlignment().SetPosition(CFixedPoint::FromRaw(index * 100), CFixedPoint::FromRaw(-index * 50));
      for (int32_t card = 0; card < 3; ++card)
      {
        auto spyCard = std::make_unique<CSpyCard>(1 + card);
        spyCard->SetName(CString(("Agent/" + std::to_string(card)).c_str()));
        spyCard->SetOnMission(true);
        spyCard->SetTarget(table->GetCountry(1 + (index + card) % COUNTRIES)->GetCountryTag());
        spyCard->SetAction(CString("agent"));
        country.AddSpyCard(std::move(spyCard));
      }
      // As in a game where every country owns land: a relation block toward each.
      for (int32_t other = 1; other <= COUNTRIES; ++other)
        country.GetRelation(table->GetCountry(other)->GetCountryTag()).SetValue(CFixedPoint::FromRaw((index - other) * 500));
      for (int32_t size = 1; size <= 3; ++size)
      {
        // release() gives up the unique_ptr's ownership, as AddConstruction is handed a plain
        // pointer; nothing here deletes the item afterwards.
        CConstruction* item = CConstruction::Create(KEYWORD_MILITARY_CONSTRUCTION).release();
        item->SetSize(size);
        country.AddConstruction(item);
      }
      CConvoy& convoy = country.AddConvoy();
      convoy.SetRoute(index, index + 1);
      convoy.SetEscorts(2);
      const CTorDate first = CTorDate::FromText("1945.1.1.0");
      country.GetNuclearForces().AddNuclearPower(CFixedPoint(index), &first);
      for (int32_t month = 0; month < 24; ++month)
        country.GetProgressHistory()[193600 + month] =
            CCountry::SProgressRecord{{CFixedPoint(month), CFixedPoint(index), CFixedPoint::FromRaw(month * index)}, month};
      // Templates and strategy come in through the script reader instead of setters, so this fill
      // already depends on the reading code that is timed later.
      auto reader = MakeReader(templates + StrategyBlock(index));
      country.ReadFile(*reader);
    }
  }
  // Writes the blocks one after another in index order. The table must be filled first, so both
  // benchmarks call Countries() before this.
  static std::string Write(bool binary)
  {
    MemoryWriter out(binary);
    CCountryDataBase* table = CCountryDataBase::GetInstance();
    for (int32_t index = 1; index <= COUNTRIES; ++index)
      out.Writer().WriteNamedObject(CString(Tag(index).c_str()), *table->GetCountry(index));
    return out.Bytes();
  }
};

// The static local is built on the first call only. The library may call a benchmark function
// several times, and the fill is neither repeated nor timed.
SCountries& Countries()
{
  static SCountries countries;
  return countries;
}

void BM_WriteCountries(benchmark::State& state)
{
  Countries();
  const bool binary = state.range(0) != 0;
  size_t bytes = 0;
  for (auto _ : state)
  {
    // The buffer is built and freed in every pass, so its allocation counts in the time.
    const std::string written = SCountries::Write(binary);
    bytes = written.size();
    benchmark::DoNotOptimize(written.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ReadCountries(benchmark::State& state)
{
  Countries();
  const bool binary = state.range(0) != 0;
  // Written once before the loop, so only reading is timed. A later run writes what the previous
  // run's last read left in the countries.
  const std::string written = SCountries::Write(binary);
  CCountryDataBase* table = CCountryDataBase::GetInstance();
  for (auto _ : state)
  {
    // The reset keeps a pass from starting with what the pass before read. It stands inside the
    // loop, so its cost is part of the measured time.
    for (int32_t index = 1; index <= COUNTRIES; ++index)
      table->GetCountry(index)->Reset();
    auto reader = MakeReader(written, binary);
    // Each block is "tag = { ... }": the tag's country reads it.
    while (reader->NextToken())
    {
      CCountry* country = table->GetCountry(table->GetCountryByTag(reader->GetKeyToken().GetText()));
      if (country == nullptr)
      {
        state.SkipWithError("a block of no country");
        break;
      }
      // The object has to take its whole block, so that the next NextToken stands on the following
      // country's tag.
      reader->ReadObject(*country);
    }
  }
}
} // namespace

// Argument 0 runs the text form and 1 the binary form.
BENCHMARK(BM_WriteCountries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCountries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
