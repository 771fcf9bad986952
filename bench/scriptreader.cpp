// Script reader throughput: a large generated definition file of unit types read into persistent objects,
// in text form and in the binary token form the script writer makes of the same objects, which must read back
// as the same values.
#include "core/byteblob.h"
#include "files/memoryfile.h"
#include "script/id.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/persistent.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// Times how fast a script reader turns one large set of generated unit types into objects, once
// from text and once from binary tokens. The text is built first, and the binary form is made by
// reading that text into a database and writing the database out again. Both are kept in function
// statics, so the work is done once per process and before the timed loop. One loop serves both
// forms. The binary run first checks that both forms yield the same objects, and skips itself if
// they differ.
class CUnitType : public CPersistent
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    switch (key)
    {
    case KEYWORD_TYPE:
      // The word is kept only as its token number, which WriteMembers hands back to
      // WriteMemberToken.
      m_Type = reader.GetValueToken().GetType();
      break;
    case KEYWORD_NAME:
      reader.ReadString(m_Name);
      break;
    case KEYWORD_SPRITE:
      reader.ReadString(m_Sprite);
      break;
    case KEYWORD_COST:
      reader.ReadFixedPoint(m_Cost);
      break;
    case KEYWORD_MAX_STRENGTH:
      reader.ReadFixedPoint(m_MaxStrength);
      break;
    case KEYWORD_DEFAULT_MORALE:
      reader.ReadFixedPoint(m_Morale);
      break;
    case KEYWORD_SUPPLY_CONSUMPTION:
      reader.ReadFixedPoint(m_Supply);
      break;
    case KEYWORD_FUEL_CONSUMPTION:
      reader.ReadFixedPoint(m_Fuel);
      break;
    case KEYWORD_MANPOWER:
      reader.ReadFixedPoint(m_Manpower);
      break;
    case KEYWORD_COMPLETION_SIZE:
      // Generated values reach 99999.99999, with five decimals where the other fixed-point members
      // have three.
      reader.ReadFixedPoint64(m_Completion);
      break;
    case KEYWORD_BUILD_TIME:
      reader.ReadInt(m_BuildTime);
      break;
    case KEYWORD_OFFICERS:
      reader.ReadInt(m_Officers);
      break;
    case KEYWORD_SPEED:
      reader.ReadFloat(m_Speed);
      break;
    case KEYWORD_CAN_PARADROP:
      reader.ReadBool(m_Paradrop);
      break;
    case KEYWORD_IS_BUILDABLE:
      reader.ReadBool(m_Buildable);
      break;
    case KEYWORD_ID:
      reader.ReadId(m_Id);
      break;
    default:
      CPersistent::ReadMember(reader, key);
      break;
    }
  }

  // A new member needs a line here as well as a case in ReadMember. The binary form is made by
  // this method, and the comparison of the two forms sees only what is written here.
  void WriteMembers(ScriptWriter& writer) const override
  {
    writer.WriteMemberToken(KEYWORD_TYPE, m_Type);
    writer.WriteMember(KEYWORD_NAME, m_Name);
    writer.WriteMember(KEYWORD_SPRITE, m_Sprite);
    writer.WriteMember(KEYWORD_ID, m_Id);
    writer.WriteMember(KEYWORD_COST, m_Cost);
    writer.WriteMember(KEYWORD_BUILD_TIME, m_BuildTime);
    writer.WriteMember(KEYWORD_MAX_STRENGTH, m_MaxStrength);
    writer.WriteMember(KEYWORD_DEFAULT_MORALE, m_Morale);
    writer.WriteMember(KEYWORD_OFFICERS, m_Officers);
    writer.WriteMember(KEYWORD_SPEED, m_Speed);
    writer.WriteMember(KEYWORD_SUPPLY_CONSUMPTION, m_Supply);
    writer.WriteMember(KEYWORD_FUEL_CONSUMPTION, m_Fuel);
    writer.WriteMember(KEYWORD_MANPOWER, m_Manpower);
    writer.WriteMember(KEYWORD_COMPLETION_SIZE, m_Completion);
    writer.WriteMember(KEYWORD_CAN_PARADROP, m_Paradrop);
    writer.WriteMember(KEYWORD_IS_BUILDABLE, m_Buildable);
  }

private:
  int32_t m_Type = 0;
  CString m_Name;
  CString m_Sprite;
  CID m_Id;
  CFixedPoint m_Cost, m_MaxStrength, m_Morale, m_Supply, m_Fuel, m_Manpower;
  CFixedPoint64 m_Completion;
  int32_t m_BuildTime = 0;
  int32_t m_Officers = 0;
  float m_Speed = 0.0f;
  bool m_Paradrop = false;
  bool m_Buildable = false;
};

// Every top-level member is a unit type under its own (non-keyword) name.
class CUnitTypeDatabase : public CPersistent
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    // The key number is not used, since these names are not keywords; the name comes from the key
    // token. It is taken before ReadObject moves the reader on to the members.
    m_Names.push_back(reader.GetKeyToken().GetString());
    m_Types.push_back(std::make_unique<CUnitType>());
    reader.ReadObject(*m_Types.back());
  }
  void WriteMembers(ScriptWriter& writer) const override
  {
    for (size_t i = 0; i < m_Types.size(); ++i)
      writer.WriteNamedObject(m_Names[i], *m_Types[i]);
  }
  size_t GetCount() const { return m_Types.size(); }

private:
  // Parallel to m_Types: entry i of one belongs to entry i of the other, so both must grow
  // together.
  std::vector<CString> m_Names;
  std::vector<std::unique_ptr<CUnitType>> m_Types;
};

// Some 32 MB of unit types, as a modder writes them: spaces around "=", one member a line, tabs.
const std::string& GeneratedText()
{
  static const std::string text = []
  {
    // A fixed seed gives the same text on every run, so figures from different runs compare.
    std::mt19937 random(11);
    const char* types[] = {"land", "naval", "air"};
    const char* names[] = {"\"Infantry Brigade\"", "\"Armoured Division\"", "\"Heavy Cruiser\"", "\"Tactical Bomber\""};
    std::string out;
    // The loop stops with the first unit that passes 32 MB, so the reserve leaves ample room and
    // the string never reallocates.
    out.reserve(36u << 20);
    // The longest piece, the one with the sprite path, stays under 120 characters. snprintf would
    // silently cut one that outgrew the buffer, leaving broken script.
    char line[160];
    for (int n = 1; out.size() < (32u << 20); ++n)
    {
      // One random number gives all the varied values of a unit, through different shifts and
      // remainders. With r = 1234 the type is naval (1234 % 3 = 1), the name Infantry Brigade (308
      // % 4 = 0), the cost 14.234, the build time 30 + 34 = 64, can_paradrop no and is_buildable
      // yes.
      const uint32_t r = random();
      std::snprintf(line, sizeof line, "unit_type_%d = {\r\n", n);
      out += line;
      std::snprintf(line, sizeof line,
                    "\ttype = %s\r\n\tname = %s\r\n\tsprite = \"gfx/units/unit_%u.dds\"\r\n"
                    "\tid = { id = %d type = 41 }\r\n",
                    types[r % 3], names[(r >> 2) % 4], r % 500, n);
      out += line;
      std::snprintf(line, sizeof line,
                    "\tcost = %u.%03u\r\n\tbuild_time = %u\r\n\tmax_strength = %u.%03u\r\n\tdefault_morale = 0.%03u\r\n",
                    r % 20, r % 1000, 30 + r % 300, 1 + (r >> 4) % 9, (r >> 8) % 1000, (r >> 12) % 1000);
      out += line;
      std::snprintf(line, sizeof line,
                    "\tofficers = %u\r\n\tspeed = %u.5\r\n\tsupply_consumption = 0.%03u\r\n"
                    "\tfuel_consumption = %u.%03u\r\n",
                    (r >> 3) % 400, 2 + (r >> 5) % 10, (r >> 7) % 1000, (r >> 9) % 3, (r >> 11) % 1000);
      out += line;
      std::snprintf(line, sizeof line,
                    "\tmanpower = %u.000\r\n\tcompletion_size = %u.%05u\r\n\tcan_paradrop = %s\r\n"
                    "\tis_buildable = %s\r\n}\r\n",
                    (r >> 13) % 5, (r >> 14) % 100000, (r >> 3) % 100000, (r & 1) ? "yes" : "no",
                    (r & 2) ? "yes" : "no");
      out += line;
    }
    return out;
  }();
  return text;
}

// The same unit types as the script writer's binary token form.
const std::string& GeneratedBinary()
{
  static const std::string bytes = []
  {
    CUnitTypeDatabase database;
    // The last argument is true here, where the blob comes from new and nothing else holds it, and
    // false where the blob is a local.
    auto* file = new MemoryFile(new CByteBlob(GeneratedText().data(), static_cast<uint32_t>(GeneratedText().size())),
                                false, FileStream::TYPE_TEXT, true);
    ScriptReader reader(new TextLexer(file, true), CString("units.txt"), true);
    database.ReadFile(reader);
    CByteBlob blob;
    {
      // The inner block destroys the writer and then the file before the blob's bytes are taken
      // below.
      MemoryFile out(&blob, true, FileStream::TYPE_BINARY, false);
      ScriptWriter writer(&out, false);
      writer.WriteGameState(database);
    }
    // The length is passed explicitly because binary data may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(blob.GetData()), blob.GetSize());
  }();
  return bytes;
}

// The objects read from the bytes, written back in the text form.
std::string ReadBackAsText(const std::string& bytes, bool binary)
{
  // Declared before the reader, so that it is destroyed after the reader, whose lexer's file
  // refers to it.
  CByteBlob in(bytes.data(), static_cast<uint32_t>(bytes.size()));
  auto* file = new MemoryFile(&in, false, binary ? FileStream::TYPE_BINARY : FileStream::TYPE_TEXT, false);
  // The cast gives both branches a common type; two different derived pointers would not compile.
  Lexer* lexer = binary ? static_cast<Lexer*>(new BinaryLexer(file, true)) : new TextLexer(file, true);
  ScriptReader reader(lexer, CString("common/units.txt"), true);
  CUnitTypeDatabase database;
  database.ReadFile(reader);
  CByteBlob out;
  {
    MemoryFile text(&out, true, FileStream::TYPE_TEXT, false);
    ScriptWriter writer(&text, false);
    // Both forms pass through this same text writer, so differences of layout in the input drop
    // out and only values are compared.
    writer.WriteGameState(database);
  }
  return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize());
}

void ReadWhole(benchmark::State& state, const std::string& bytes, bool binary)
{
  // Made once and shared by every iteration, so that filling it is not timed.
  CByteBlob blob(bytes.data(), static_cast<uint32_t>(bytes.size()));
  BuildKeywordTable();
  size_t count = 0;
  for (auto _ : state)
  {
    // As a loader reads a file: the lexer owns the memory file holding it.
    auto* file = new MemoryFile(&blob, false, binary ? FileStream::TYPE_BINARY : FileStream::TYPE_TEXT, false);
    Lexer* lexer = binary ? static_cast<Lexer*>(new BinaryLexer(file, true)) : new TextLexer(file, true);
    ScriptReader reader(lexer, CString("common/units.txt"), true);
    // A new database each time keeps the count from adding up over iterations; creating and
    // freeing its objects is part of the measured time.
    CUnitTypeDatabase database;
    database.ReadFile(reader);
    count = database.GetCount();
    benchmark::DoNotOptimize(count);
  }
  // The rate counts the bytes of the form being read, so text and binary rates rest on different
  // sizes. The time per iteration compares the two directly, as both read the same units.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  state.counters["objects"] = static_cast<double>(count);
}

void BM_ScriptReaderText(benchmark::State& state) { ReadWhole(state, GeneratedText(), false); }
BENCHMARK(BM_ScriptReaderText)->Unit(benchmark::kMillisecond);

void BM_ScriptReaderBinary(benchmark::State& state)
{
  // Both forms must read the same values, or the figures compare nothing.
  if (ReadBackAsText(GeneratedBinary(), true) != ReadBackAsText(GeneratedText(), false))
  {
    state.SkipWithError("the binary form reads other values than the text form");
    return;
  }
  ReadWhole(state, GeneratedBinary(), true);
}
BENCHMARK(BM_ScriptReaderBinary)->Unit(benchmark::kMillisecond);
} // namespace
