// Text lexer throughput over a large generated file of the data language: a save game as the script writer
// writes it (nested blocks of keyword members, names, numbers, decimals and quoted strings).
#include "script/lexer.h"
#include "core/byteblob.h"
#include "files/memoryfile.h"
#include "script/keywords.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

namespace
{
// Writes as the script writer does: key=value members without spaces, blocks opened on their own line,
// depth - 1 tabs of indentation, CR LF line ends.
class SaveText
{
public:
  explicit SaveText(std::string& out) : m_Out(out) {}

  void Member(const char* key, const char* value)
  {
    Indent();
    m_Out += key;
    m_Out += '=';
    m_Out += value;
    m_Out += "\r\n";
  }
  void Member(const char* key, long long value) { Member(key, std::to_string(value).c_str()); }
  void Quoted(const char* key, const char* value) { Member(key, (std::string("\"") + value + "\"").c_str()); }
  void Decimal(const char* key, int thousandths)
  {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%03d", thousandths / 1000, thousandths % 1000);
    Member(key, text);
  }
  void Open(const char* key)
  {
    Indent();
    m_Out += key;
    m_Out += "=\r\n";
    Indent();
    m_Out += "{\r\n";
    ++m_Depth;
  }
  void Close()
  {
    --m_Depth;
    Indent();
    m_Out += "}\r\n";
  }
  void Id(int number, int type)
  {
    Open("id");
    Member("id", number);
    Member("type", type);
    Close();
  }

private:
  void Indent() { m_Out.append(static_cast<size_t>(m_Depth), '\t'); }

  std::string& m_Out;
  int m_Depth = 0; // the top level of a save has no braces
};

// A save game of some 32 MB: countries with their flags and variables, provinces with buildings, and
// armies of regiments, the way the game's objects write themselves.
const std::string& GeneratedFile()
{
  static const std::string text = []
  {
    std::mt19937 random(7);
    const char* tags[] = {"GER", "ENG", "FRA", "ITA", "SOV", "USA", "JAP", "CHI"};
    const char* units[] = {"infantry_brigade", "armor_brigade", "artillery_brigade", "militia_brigade"};
    std::string out;
    out.reserve(40u << 20);
    SaveText save(out);
    save.Quoted("date", "1936.1.1.12");
    save.Member("speed", 3);
    for (int id = 1; out.size() < (32u << 20); ++id)
    {
      const uint32_t r = random();
      if (id % 50 == 0)
      {
        save.Open(tags[r % 8]);
        save.Decimal("treasury", static_cast<int>(r % 10000000));
        save.Decimal("manpower", static_cast<int>((r >> 3) % 1000000));
        save.Member("capital", static_cast<int>(r % 10000));
        save.Member("ideology", "fascist");
        save.Open("flags");
        save.Member("rearmament_started", "yes");
        save.Member("economic_plan_done", "no");
        save.Close();
        save.Open("variables");
        save.Decimal("war_effort", static_cast<int>(r % 100000));
        save.Close();
        save.Close();
        continue;
      }
      save.Open(std::to_string(id).c_str());
      save.Quoted("name", "Wilhelmshaven");
      save.Quoted("owner", tags[r % 8]);
      save.Quoted("controller", tags[(r >> 3) % 8]);
      save.Member("core", tags[r % 8]);
      save.Decimal("infrastructure", static_cast<int>((r >> 6) % 10000));
      save.Decimal("supplies", static_cast<int>((r >> 9) % 100000));
      save.Member("industry", static_cast<int>((r >> 12) % 10));
      if ((r >> 16) % 3 == 0)
      {
        save.Open("army");
        save.Id(id, 41);
        save.Quoted("name", "1. Armee");
        save.Member("location", id);
        for (int u = 0; u < 3; ++u)
        {
          save.Open("regiment");
          save.Id(id * 4 + u, 43);
          save.Member("type", units[(r >> (18 + 2 * u)) % 4]);
          save.Decimal("strength", static_cast<int>((r >> u) % 100000));
          save.Decimal("organisation", static_cast<int>((r >> (u + 4)) % 100000));
          save.Member("experience", "0.000");
          save.Close();
        }
        save.Close();
      }
      save.Close();
    }
    return out;
  }();
  return text;
}

// ownsFile decides the way: the lexer scans the bytes of a memory file it owns (as it reads a file it
// loaded by path) and reads any other source one character at a time.
void LexWhole(benchmark::State& state, bool ownsFile)
{
  const std::string& text = GeneratedFile();
  CByteBlob bytes(text.data(), static_cast<uint32_t>(text.size()));
  BuildKeywordTable();
  int64_t tokens = 0;
  for (auto _ : state)
  {
    auto* file = new MemoryFile(&bytes, false, FileStream::TYPE_TEXT, false);
    TextLexer lexer(file, ownsFile);
    while (lexer.NextToken())
      ++tokens;
    benchmark::DoNotOptimize(lexer.GetToken());
    if (!ownsFile)
      delete file;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}

void BM_TextLexer(benchmark::State& state) { LexWhole(state, true); }
BENCHMARK(BM_TextLexer)->Unit(benchmark::kMillisecond);

void BM_TextLexerOverAnyStream(benchmark::State& state) { LexWhole(state, false); }
BENCHMARK(BM_TextLexerOverAnyStream)->Unit(benchmark::kMillisecond);

void BM_KeywordLookup(benchmark::State& state)
{
  BuildKeywordTable();
  const char* words[] = {"name", "INFRASTRUCTURE", "province_12", "build_cost", "3dposition", "unknown_word"};
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(FindKeyword(words[i++ % 6]));
}
BENCHMARK(BM_KeywordLookup);
} // namespace
