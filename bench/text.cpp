// Localisation and ids: loading a table of the size of a full game, looking texts up and rendering them,
// and finding objects by id.
#include "core/byteblob.h"
#include "core/log.h"
#include "script/id.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int KEY_COUNT = 30000;

// Each row is a key and thirteen texts, every field closed by a semicolon: row 0 starts
// "TEXT_KEY_0;The $NAME$ has $COUNT$ items in language 1;".
CByteBlob MakeTable()
{
  std::string table;
  for (int i = 0; i < KEY_COUNT; ++i)
  {
    table += "TEXT_KEY_" + std::to_string(i) + ";";
    for (int language = 1; language <= 13; ++language)
      table += "The $NAME$ has $COUNT$ items in language " + std::to_string(language) + ";";
    table += "\r\n";
  }
  return CByteBlob(table.data(), static_cast<uint32_t>(table.size()));
}
} // namespace

static void BM_CreateTextDatabase(benchmark::State& state)
{
  SetLogWriter(new NullLogWriter);
  // Built once ahead of the loop, so that only the loading is timed.
  const CByteBlob blob = MakeTable();
  for (auto _ : state)
    CreateTextDatabase(blob, 1);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * blob.GetSize());
}
BENCHMARK(BM_CreateTextDatabase)->Unit(benchmark::kMillisecond);

static void BM_GetTextAndRender(benchmark::State& state)
{
  SetLogWriter(new NullLogWriter);
  CreateTextDatabase(MakeTable(), 1);
  // The number must stay below KEY_COUNT, or the table has no such row.
  const CString key("TEXT_KEY_12345");
  const STextGrammar english{1, 0, 0, 0};
  for (auto _ : state)
  {
    // Fetched anew in each pass, so the time covers lookup, both arguments and rendering.
    LocalisedText text = GetText(TEXT_TAG, key);
    text.SetArgument("NAME", "army");
    text.SetArgument("COUNT", 12);
    benchmark::DoNotOptimize(text.ToString(english));
  }
}
BENCHMARK(BM_GetTextAndRender);

static void BM_IdRegistryFind(benchmark::State& state)
{
  IdRegistry::SetIdBase(0, 1);
  std::vector<std::unique_ptr<CReferenceObject>> objects;
  for (int i = 0; i < 100000; ++i)
    objects.push_back(std::make_unique<CReferenceObject>(GetNullId()));
  uint32_t number = 0;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(IdRegistry::Find(CID(4713, number % 100000 + 1)));
    // 7919 shares no factor with 100000, so the lookups jump about (1, 7920, 15839, then 2948 on
    // the fourteenth) and reach every number before repeating one.
    number += 7919;
  }
  // Left to the vector's own destructor, the objects would outlive the registry's shutdown.
  objects.clear();
  IdRegistry::Shutdown();
}
BENCHMARK(BM_IdRegistryFind);
