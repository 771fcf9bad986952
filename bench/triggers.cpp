// Conditions on the large generated world: reading a generated text of nested condition blocks (goal: 50 MB/s
// or more; the same text walked by the script reader alone is reported beside it, the most the reading can
// reach), and one block of 50 conditions ("tag" and "always" under "and", "or" and "not") tested for each of
// the world's countries (goal: under 0.1 ms for all of them); and a block of the calendar, flag, variable and
// modifier conditions tested for each country, as the events' daily pass asks (goal: under 0.2 ms).
#include "benchgame.h"

#include "../tests/support/scriptio.h"

#include "country/country.h"
#include "state/currentgamestate.h"
#include "trigger/grouptrigger.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The condition blocks of a file of definitions, one a member, as events hold their triggers.
class CBlocks : public CPersistent
{
public:
  void ReadMember(ScriptReader& reader, int32_t) override
  {
    m_Blocks.push_back(std::make_unique<CAndTrigger>());
    reader.ReadObject(*m_Blocks.back());
  }
  size_t GetCount() const { return m_Blocks.size(); }

private:
  std::vector<std::unique_ptr<CAndTrigger>> m_Blocks;
};

// Enters every block and makes nothing: the reader's own share of the reading.
class CWalker : public CPersistent
{
public:
  void ReadMember(ScriptReader& reader, int32_t) override
  {
    if (reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK))
      reader.ReadObject(*this);
  }
};

// The letters of the world's first countries, the null country left out.
std::vector<std::string> Tags(size_t count)
{
  std::vector<std::string> tags;
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (int32_t index = 1; index < countries.GetCountryCount() && tags.size() < count; ++index)
    tags.push_back(countries.GetCountry(index)->GetCountryTag().GetTag());
  return tags;
}

// About 4 MB of "trigger" blocks, indented as scripts are, of nine conditions each.
std::string NestedBlocks()
{
  const std::vector<std::string> tags = Tags(40);
  std::string text;
  for (size_t block = 0; text.size() < 4u << 20; ++block)
  {
    const std::string& a = tags[block % tags.size()];
    const std::string& b = tags[(block + 7) % tags.size()];
    text += "trigger = {\n\ttag = " + a + "\n\talways = yes\n\tor = {\n\t\ttag = " + b +
            "\n\t\tnot = { always = no tag = " + a + " }\n\t\tand = { tag = this always = yes }\n\t}\n}\n";
  }
  return text;
}

// Arg 0: the conditions read; arg 1: the reader alone.
void BM_ReadNestedBlocks(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  const std::string text = NestedBlocks();
  size_t blocks = 0;
  for (auto _ : state)
  {
    // The reading alone: neither the copy of the text into the reader nor the end of the trees is timed.
    state.PauseTiming();
    const std::unique_ptr<ScriptReader> reader = MakeReader(text);
    auto read = std::make_unique<CBlocks>();
    CWalker walker;
    state.ResumeTiming();
    if (state.range(0) == 0)
      reader->ReadObject(*read);
    else
      reader->ReadObject(walker);
    state.PauseTiming();
    blocks += read->GetCount();
    benchmark::DoNotOptimize(blocks);
    read.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadNestedBlocks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Tests one block on a fresh scope of each country of the world, once an iteration.
void TestForEveryCountry(benchmark::State& state, const CTrigger& block)
{
  std::vector<CCountryTag> countries;
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country->GetCountryTag().IsValid())
      countries.push_back(country->GetCountryTag());
  int32_t holding = 0;
  for (auto _ : state)
  {
    holding = 0;
    for (const CCountryTag& tag : countries)
    {
      CEventScope scope;
      scope.country = tag;
      holding += block.IsTrue(scope) ? 1 : 0;
    }
    benchmark::DoNotOptimize(holding);
  }
  state.counters["countries"] = static_cast<double>(countries.size());
  state.counters["holding"] = holding;
}

void BM_FiftyConditionsForEveryCountry(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  // 1 + 16 ("not" and its tags) + 17 ("or", its tags and "always") + 16 ("and" and its "tag = this"): 50
  // conditions, all of which are tested for a country outside the lists.
  const std::vector<std::string> tags = Tags(30);
  std::string text = "always = yes\nnot = {";
  for (size_t i = 0; i < 15; ++i)
    text += " tag = " + tags[i];
  text += " }\nor = {";
  for (size_t i = 15; i < 30; ++i)
    text += " tag = " + tags[i];
  text += " always = yes }\nand = {";
  for (size_t i = 0; i < 15; ++i)
    text += " tag = this";
  text += " }\n";
  CAndTrigger block;
  MakeReader(text)->ReadObject(block);
  int32_t conditions = 0;
  std::vector<const CGroupTrigger*> open = {&block};
  while (!open.empty())
  {
    const CGroupTrigger* group = open.back();
    open.pop_back();
    for (const auto& child : group->GetChildren())
    {
      ++conditions;
      if (const auto* inner = dynamic_cast<const CGroupTrigger*>(child.get()))
        open.push_back(inner);
    }
  }

  TestForEveryCountry(state, block);
  state.counters["conditions"] = conditions;
}
BENCHMARK(BM_FiftyConditionsForEveryCountry)->Unit(benchmark::kMicrosecond);

void BM_StateConditionsForEveryCountry(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  // Under "or", none holding: each of the seven is tested for every country.
  CAndTrigger block;
  MakeReader("or = { date = 2100.1.1 year = 2100 has_country_flag = bench_plan has_global_flag = bench_crisis\n"
             "check_variable = { which = bench_x value = 1 } has_global_var_gt = { name = bench_y value = 1 }\n"
             "has_country_modifier = bench_unknown_modifier }\n")
      ->ReadObject(block);
  TestForEveryCountry(state, block);
}
BENCHMARK(BM_StateConditionsForEveryCountry)->Unit(benchmark::kMicrosecond);
} // namespace
