// Files: characters from disc and memory files (what the lexers read), and Base64 of byte blobs (what
// saves and network messages carry).
#include "core/byteblob.h"
#include "files/discfile.h"
#include "files/memoryfile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
constexpr int FILE_SIZE = 1 << 20;

std::string MakeText()
{
  std::string text;
  // The loop overshoots by part of a line and the resize then cuts the text to exactly FILE_SIZE
  // bytes, so the last line may be incomplete.
  while (text.size() < FILE_SIZE)
    text += "province = { id = 1234 name = \"Somewhere\" owner = ABC }\r\n";
  text.resize(FILE_SIZE);
  return text;
}

// A file of 1 MiB of definition-like text, removed at the end of the program.
const std::string& GetTestFile()
{
  // The static local is built on the first call, so the file is written once and then shared; the
  // process id in its name keeps parallel runs apart.
  static const struct SFile
  {
    std::string path;
    SFile()
        : path((std::filesystem::temp_directory_path() / ("bench_files_" + std::to_string(getpid()) + ".txt"))
                   .string())
    {
      // The temporary stream closes at the end of this statement, so the text is written out
      // before a benchmark opens the path. Binary mode keeps the \r\n pairs, and so the size,
      // unchanged.
      std::ofstream(path, std::ios::binary) << MakeText();
    }
    ~SFile() { std::filesystem::remove(path); }
  } file;
  return file.path;
}

// Calls open once per iteration, so creating and destroying the file object is timed along with
// the reading.
template <typename F>
void ReadEveryChar(benchmark::State& state, F open)
{
  for (auto _ : state)
  {
    auto file = open();
    int64_t count = 0;
    while (file->IsGood())
    {
      benchmark::DoNotOptimize(file->NextChar());
      ++count;
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FILE_SIZE);
}
} // namespace

static void BM_BufferedDiscFileNextChar(benchmark::State& state)
{
  const CString path(GetTestFile());
  ReadEveryChar(state, [&] { return std::make_unique<BufferedDiscFile>(path); });
}
BENCHMARK(BM_BufferedDiscFileNextChar);

static void BM_DiscFileNextChar(benchmark::State& state)
{
  const CString path(GetTestFile());
  ReadEveryChar(state, [&] { return std::make_unique<DiscFile>(path, FileStream::TYPE_BINARY, false); });
}
BENCHMARK(BM_DiscFileNextChar);

static void BM_MemoryFileNextChar(benchmark::State& state)
{
  const std::string text = MakeText();
  CByteBlob blob(text.data(), static_cast<uint32_t>(text.size()));
  // Each iteration's file reads the same local blob, which has to outlive them all.
  ReadEveryChar(state, [&] { return std::make_unique<MemoryFile>(&blob, false, FileStream::TYPE_BINARY, false); });
}
BENCHMARK(BM_MemoryFileNextChar);

static void BM_Base64RoundTrip(benchmark::State& state)
{
  const std::string text = MakeText();
  // The argument must not exceed FILE_SIZE, since that many bytes are taken from the text; the
  // largest one registered, 1 << 20, is exactly that.
  const CByteBlob blob(text.data(), static_cast<uint32_t>(state.range(0)));
  CByteBlob back;
  for (auto _ : state)
  {
    back.FromBase64Text(blob.ToBase64Text());
    benchmark::DoNotOptimize(back.GetData());
  }
  // Counts the raw bytes once per round trip, not the longer Base64 text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64RoundTrip)->Arg(1 << 10)->Arg(1 << 20);
