// The world market's day on the countries of the large generated world (about 300) with forty goods: the day's
// roll and the price, reach and share step, goal under 5 ms on one core (the reach step pairs every country
// with every other for every goods). The sample world's countries beside it, far under 1 ms.
#include "benchgame.h"

#include "country/country.h"
#include "economy/economygoods.h"
#include "economy/worldmarket.h"
#include "files/memoryfile.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
constexpr int32_t GOODS = 40;

// Thirty-four ordinary goods and five military supplies after the null goods.
void LoadFortyGoods()
{
  std::string text = "bench_raw = {\n";
  for (int32_t index = 1; index < GOODS - 5; ++index)
    text += " bench_goods_" + std::to_string(index) + " = { cost = " + std::to_string(1 + index % 4) + " }\n";
  text += "}\nmilitary_supplies = {\n";
  for (int32_t index = GOODS - 5; index < GOODS; ++index)
    text += " bench_goods_" + std::to_string(index) + " = { cost = 3 }\n";
  text += "}\n";
  auto* blob = new CByteBlob(text.data(), static_cast<uint32_t>(text.size()));
  auto* file = new MemoryFile(blob, false, FileStream::TYPE_TEXT, true);
  file->SetName("goods.txt");
  CEconomyGoodsTemplateDataBase::GetInstance()->Load(
      std::make_unique<ScriptReader>(new TextLexer(file, true), ScriptReader::FALLBACK_FILE_NAME, true));
}

void BM_WorldMarketDay(benchmark::State& state)
{
  const auto game = StartBenchGame(state, state.range(0) != 0);
  if (!game->IsLoaded())
    return;
  LoadFortyGoods();
  CWorldMarket::DestroyInstance();
  CWorldMarket& market = *CWorldMarket::GetInstance();
  const int32_t countries = market.GetCountryCount();
  // Every country offers something of most goods; a few pairs trade under embargo.
  for (int32_t country = 1; country < countries; ++country)
  {
    for (int32_t goods = 1; goods < market.GetGoodsCount(); ++goods)
      if ((country + goods) % 3 != 0)
        market.AddSupply(goods, CFixedPoint::FromRaw(100 + 37 * ((country * goods) % 101)), country);
    const CCountryTag tag = CCountryDataBase::GetInstance()->GetCountry(country)->GetCountryTag();
    const CCountryTag other = CCountryDataBase::GetInstance()->GetCountry(1 + country * 7 % (countries - 1))->GetCountryTag();
    if (country % 5 == 0)
      market.SetEmbargo(tag, other, true);
    if (country % 3 == 0)
      market.SetArmsEmbargo(tag, other, true);
  }
  for (auto _ : state)
  {
    market.RollDay();
    market.DailyUpdate();
  }
  state.counters["countries"] = static_cast<double>(countries);
  state.counters["goods"] = static_cast<double>(market.GetGoodsCount());
  CWorldMarket::DestroyInstance();
  CEconomyGoodsTemplateDataBase::DestroyInstance();
}
BENCHMARK(BM_WorldMarketDay)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
} // namespace
