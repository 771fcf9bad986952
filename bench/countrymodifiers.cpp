// Country modifiers and knowledge: one game day's rebuild of the global modifier and refresh of what every
// country of the large generated world knows, as the headless game starts it, with a synthetic load per
// country of 20 politics sources and 300 technology levels that carry modifiers. Goal: under 10 ms per
// game day on one core.
#include "benchworld.h"

#include "application/headlessgame.h"
#include "commands/commandprototypes.h"
#include "country/country.h"
#include "modifier/modifierdefinition.h"
#include "politics/law.h"
#include "politics/nationalidea.h"
#include "politics/policy.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t LAW_GROUPS = 7;
constexpr int32_t IDEA_GROUPS = 7;
constexpr int32_t POLICY_GROUPS = 6;
constexpr int32_t TECHNOLOGIES = 100;
constexpr int32_t LEVELS = 3;

// A few slots of every source move, as real definitions do.
void Fill(CModifier& modifier, int32_t seed)
{
  const int32_t slots = CModifierDefinition::GetCount();
  if (slots == 0)
    return;
  for (int32_t k = 0; k < 3; ++k)
  {
    const int32_t slot = (seed * 7 + k * 13) % slots;
    modifier.AddValue({CFixedPoint::FromRaw(50 + seed % 17), CModifierDefinition::Get(slot)});
  }
}

// The law, idea and policy files of that many groups of one choice each, which the start-up reads in place of the
// world's.
std::vector<std::pair<std::string, std::string>> PoliticsFiles()
{
  std::vector<std::pair<std::string, std::string>> files;
  const std::tuple<const char*, int32_t, int32_t> kinds[] = {{"common/laws.txt", POLITICS_LAWS, LAW_GROUPS},
                                                             {"common/national_ideas.txt", POLITICS_IDEAS, IDEA_GROUPS},
                                                             {"common/policies.txt", POLITICS_POLICIES, POLICY_GROUPS}};
  for (const auto& [path, kind, count] : kinds)
  {
    std::string text;
    for (int32_t group = 1; group < count; ++group)
    {
      const std::string key = "bench_group_" + std::to_string(kind) + "_" + std::to_string(group);
      text += key + " = { " + key + "_choice = { } }\n";
    }
    files.emplace_back(path, text);
  }
  return files;
}

void BM_RebuildAndRefreshEveryCountry(benchmark::State& state)
{
  MountWorldWithFiles(true, false, PoliticsFiles());
  static const bool registered = (RegisterCommandPrototypes(), true);
  (void)registered;
  const auto game = std::make_unique<CHeadlessGame>();
  if (!game->IsLoaded())
  {
    state.SkipWithError(game->GetError().GetBuffer());
    return;
  }
  int32_t seed = 0;
  // The null choices stay empty: they are shared by every world.
  for (CLaw* law : CLawDataBase::GetInstance()->GetLawList())
    if (law->IsValid())
      Fill(*law, ++seed);
  for (CNIdea* idea : CNIdeaDataBase::GetInstance()->GetNIdeaList())
    if (idea->IsValid())
      Fill(*idea, ++seed);
  for (CPolicy* policy : CPolicyDataBase::GetInstance()->GetPolicyList())
    if (policy->IsValid())
      Fill(*policy, ++seed);
  CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  for (int32_t t = 0; t < TECHNOLOGIES; ++t)
  {
    const std::string key = "bench_technology_" + std::to_string(t);
    CTechnology& technology = *technologies.AddTechnology(key.c_str());
    for (int32_t level = 1; level <= LEVELS; ++level)
      Fill(*technology.AddLevelModifier(level), ++seed);
  }

  CCurrentGameState& gameState = game->GetGameState();
  int32_t countries = 0;
  for (CCountry* country : gameState.GetCountries())
  {
    if (country->GetCountryTag().GetIndex() == 0 || country->IsRebels())
      continue;
    ++countries;
    for (const EPoliticsKind kind :
         {POLITICS_LAWS, POLITICS_IDEAS, POLITICS_POLICIES})
      for (const CPoliticsGroup* group : GetPoliticsGroups(kind))
        if (!group->GetChoices().empty())
          country->SetPoliticsChoice(kind, group->GetIndex(), *group->GetChoices().front());
    for (int32_t t = 0; t < TECHNOLOGIES; ++t)
      country->GetTechnologyStatus().SetLevel(technologies.GetTechnology(CString(("bench_technology_" + std::to_string(t)).c_str()))->GetIndex(), LEVELS);
  }

  // 0: both, as a game day runs them; 1: the rebuild alone; 2: the refresh alone.
  const int64_t part = state.range(0);
  for (auto _ : state)
    for (CCountry* country : gameState.GetCountries())
    {
      if (part != 2)
        country->RecomputeModifiers();
      if (part != 1)
        country->UpdateKnowledge();
    }
  state.counters["countries"] = countries;
  // The generated world has more countries than a real game's about 170; the time per country scales it.
  state.counters["per_country"] =
      benchmark::Counter(countries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["slots"] = CModifierDefinition::GetCount();
  state.counters["sources"] = static_cast<double>(gameState.GetCountry(1)->GetGlobalModifier().GetContributors().GetSize());
}
BENCHMARK(BM_RebuildAndRefreshEveryCountry)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
} // namespace
