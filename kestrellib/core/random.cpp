/*
 * Draws random numbers from one game-wide sequence, from separately seeded CSimpleRandom objects
 * using the same algorithm, and from a small two-step generator. Draws on the game-wide sequence
 * go through CountedDraw, so its seed and count describe a position that RestoreRandomState can
 * rebuild by seeding and skipping. Setting the seed or count changes only the stored numbers;
 * SeedRandom or RestoreRandomState must follow before the generator takes them on.
 */
#include "core/random.h"

#include "core/assert.h"
#include "core/log.h"
#include "core/string.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iterator>
#include <string>
#include <thread>

namespace
{
// The words are signed in this generator: its right shifts copy the sign bit.
uint32_t ShiftRightSigned(uint32_t value, int bits)
{
  // 0x80000000 shifted by 30 gives 0xFFFFFFFE here, where an unsigned shift would give 2.
  return static_cast<uint32_t>(static_cast<int32_t>(value) >> bits);
}

// Static initialisation runs on the main thread, before anything can draw.
const std::thread::id s_MainThread = std::this_thread::get_id();

bool IsMainThread() { return std::this_thread::get_id() == s_MainThread; }

struct SGameRandom
{
  SMersenneState state;
  int32_t seed = 0;
  uint32_t count = 0;
  bool logging = false;
  bool modeFlag = false;
};

SGameRandom& GameRandom()
{
  // Built on first use, so a call made during another file's static initialisation still finds it
  // constructed.
  static SGameRandom random;
  return random;
}

// Advances count and generator together; a draw taken straight from the state would make a
// restored game continue at a different number.
int32_t CountedDraw()
{
  SGameRandom& random = GameRandom();
  ++random.count;
  return random.state.Draw();
}
} // namespace

SRandomLocation::operator CString() const
{
  return CString(std::string(SourceName(file != nullptr ? file : "")) + " " + std::to_string(line));
}

void SMersenneState::Seed(int32_t seed)
{
  words[0] = static_cast<uint32_t>(seed);
  for (uint32_t i = 1; i < WORDS; ++i)
    words[i] = 1812433253u * (words[i - 1] ^ ShiftRightSigned(words[i - 1], 30)) + i;
  // Index 0 makes the next Draw or Skip regenerate first, so the seeded words are not handed out
  // themselves.
  index = 0;
}

void SMersenneState::Regenerate()
{
  // Word i mixes words i, i + 1 and i + 397, all modulo 624: three runs without a division per word (a
  // restored position regenerates once per 624 draws it skips).
  constexpr int32_t SHIFT = 397;
  // Works in place, so the order of i matters: from word 227 on, far points at words already
  // replaced in this pass.
  auto step = [this](int32_t i, int32_t next, int32_t far)
  {
    const uint32_t y = (words[i] & 0x80000000u) | (words[next] & 0x7FFFFFFFu);
    // The constant is mixed in only when y is odd and its top bit is clear: 0x00000001 gets it,
    // 0x80000001 does not.
    const uint32_t odd = static_cast<int32_t>(y) >= 0 && (y & 1u) != 0 ? 0x9908B0DFu : 0u;
    words[i] = words[far] ^ ShiftRightSigned(y, 1) ^ odd;
  };
  int32_t i = 0;
  for (; i < WORDS - SHIFT; ++i)
    step(i, i + 1, i + SHIFT);
  // The far index has wrapped round: word 227 takes 227 + 397 - 624 = 0.
  for (; i < WORDS - 1; ++i)
    step(i, i + 1, i + SHIFT - WORDS);
  step(WORDS - 1, 0, SHIFT - 1);
}

int32_t SMersenneState::Draw()
{
  if (index == 0)
    Regenerate();
  uint32_t y = words[index];
  // Back at 0 after the last word, which tells the next call to regenerate.
  index = (index + 1) % WORDS;
  // These steps shape only the returned value and leave the stored word alone, which is why Skip
  // can pass over words without them. Their order is part of the sequence.
  y ^= ShiftRightSigned(y, 11);
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= ShiftRightSigned(y, 18);
  return static_cast<int32_t>(y);
}

// Ends in the state that count calls of Draw would leave. From index 600, skipping 100 takes 24 to
// reach index 0, regenerates, then moves to index 76. Stopping exactly at 0 leaves the
// regeneration to the next call, as Draw does.
void SMersenneState::Skip(uint32_t count)
{
  while (count > 0)
  {
    if (index == 0)
      Regenerate();
    const uint32_t step = std::min<uint32_t>(count, static_cast<uint32_t>(WORDS - index));
    index = static_cast<int32_t>((static_cast<uint32_t>(index) + step) % WORDS);
    count -= step;
  }
}

// The draw is signed, so the result runs from -1 to 1. Both ends occur: draws close to 2147483647
// round up to 2147483648 as a float and give exactly 1.
float RandomToFloat(int32_t draw) { return static_cast<float>(draw) * (1.0f / 2147483648.0f); }

// The location is dropped; the empty SRandomLocation selects the other overload.
int32_t NextRandom(const CString& /*location*/, int32_t tag1, int32_t tag2)
{
  return NextRandom(SRandomLocation{}, tag1, tag2);
}

int32_t NextRandom(const SRandomLocation& /*location*/, int32_t tag1, int32_t tag2)
{
  KESTREL_ASSERT(IsMainThread());
  const int32_t result = CountedDraw();
  if (GameRandom().logging)
    KLOG(LOG_RANDOM) << ":" << tag1 << " " << tag2 << " " << result << std::endl;
  return result;
}

float NextRandomFloat(int32_t tag1, int32_t tag2)
{
  KESTREL_ASSERT(IsMainThread());
  const float result = RandomToFloat(CountedDraw());
  if (GameRandom().logging)
    KLOG(LOG_RANDOM) << "Random called from " << tag1 << " " << tag2 << " " << result << std::endl;
  return result;
}

CFixedPoint NextRandomFrom(const CString& /*location*/, int32_t tag1, int32_t tag2)
{
  return NextRandomFrom(SRandomLocation{}, tag1, tag2);
}

CFixedPoint NextRandomFrom(const SRandomLocation& /*location*/, int32_t tag1, int32_t tag2)
{
  KESTREL_ASSERT(IsMainThread());
  const CFixedPoint result = CFixedPoint::RandomFraction(CountedDraw());
  if (GameRandom().logging)
    KLOG(LOG_RANDOM) << "Random called from " << tag1 << " " << tag2 << " " << result.Get() << std::endl;
  return result;
}

// The file and line serve only the log entry and do not influence the number drawn.
int32_t RandomInteger(const char* file, int line)
{
  const int32_t result = CountedDraw();
  if (GameRandom().logging)
    KLOG_AT(SourceName(file != nullptr ? file : ""), line, LOG_RANDOM) << "Int Random: " << result << std::endl;
  return result;
}

float RandomFloat(const char* file, int line)
{
  const float result = RandomToFloat(CountedDraw());
  if (GameRandom().logging)
    KLOG_AT(SourceName(file != nullptr ? file : ""), line, LOG_RANDOM) << "Float Random: " << result << std::endl;
  return result;
}

CFixedPoint RandomFixedPoint(const char* file, int line)
{
  const CFixedPoint result = CFixedPoint::RandomFraction(CountedDraw());
  if (GameRandom().logging)
    KLOG_AT(SourceName(file != nullptr ? file : ""), line, LOG_RANDOM)
        << "Fixed Random: " << result.GetRaw() << std::endl;
  return result;
}

// Goes to the start of the seed's sequence but leaves the count as it is; SetRandomSeed is what
// clears it.
void SeedRandom()
{
  KESTREL_ASSERT(IsMainThread());
  SGameRandom& random = GameRandom();
  random.state.Seed(random.seed);
}

bool RestoreRandomState()
{
  KESTREL_ASSERT(IsMainThread());
  SGameRandom& random = GameRandom();
  random.state.Seed(random.seed);
  // Skipping costs one regeneration per 624 draws: a count no game reaches, from a save or a peer, would
  // hold the load for minutes.
  if (random.count > static_cast<uint32_t>(MAX_RANDOM_COUNT))
  {
    KLOG(LOG_KESTREL_ERROR) << "Random draw count " << static_cast<int32_t>(random.count)
                            << " is beyond what a game reaches: the generator starts from its seed." << std::endl;
    // The count must match the freshly seeded generator, or the next restore would land elsewhere.
    random.count = 0;
    return false;
  }
  random.state.Skip(random.count);
  return true;
}

// Clears the count as well, so a caller setting both must set the seed first.
void SetRandomSeed(int32_t seed)
{
  GameRandom().seed = seed;
  GameRandom().count = 0;
}

int32_t GetRandomSeed() { return GameRandom().seed; }
// A negative count becomes a large unsigned one: -1 is stored as 4294967295.
void SetRandomCount(int32_t count) { GameRandom().count = static_cast<uint32_t>(count); }
int32_t GetRandomCount() { return static_cast<int32_t>(GameRandom().count); }
// Moves the number without drawing, so a later restore lands one draw further on.
void IncrementRandomCount() { ++GameRandom().count; }
void EnableRandomLog() { GameRandom().logging = true; }
void DisableRandomLog() { GameRandom().logging = false; }
bool IsRandomLogEnabled() { return GameRandom().logging; }
void SetRandomModeFlag(bool flag) { GameRandom().modeFlag = flag; }
bool GetRandomModeFlag() { return GameRandom().modeFlag; }

void CSimpleRandom::Seed(int32_t seed)
{
  m_State.Seed(seed);
  m_Seed = seed;
  m_Draws = 0;
}

// The clock usually counts whole seconds, so two objects seeded within the same second give the
// same sequence.
void CSimpleRandom::SeedFromTime() { Seed(static_cast<int32_t>(static_cast<uint32_t>(std::time(nullptr)))); }

void CSimpleRandom::Restore(int32_t seed, uint32_t draws)
{
  Seed(seed);
  m_State.Skip(draws);
  // Set last, because Seed has just put it to 0.
  m_Draws = draws;
}

int32_t CSimpleRandom::Draw()
{
  ++m_Draws;
  return m_State.Draw();
}

// Each of the three getters takes exactly one draw, so m_Draws gives the position whatever mix of
// them was called.
int32_t CSimpleRandom::GetInteger() { return Draw(); }
float CSimpleRandom::GetNumber() { return RandomToFloat(Draw()); }
CFixedPoint CSimpleRandom::GetFixedPoint() { return CFixedPoint::RandomFraction(Draw()); }

namespace
{
const SLuaMember SIMPLE_RANDOM_LUA_MEMBERS[] = {
    {"CSimpleRandom", "()", "CSimpleRandom(): unseeded"},        {"Seed", "(self, number)", "CSimpleRandom::Seed"},
    {"GetInteger", "(self)", "CSimpleRandom::GetInteger"},       {"GetNumber", "(self)", "CSimpleRandom::GetNumber"},
    {"GetFixedPoint", "(self)", "CSimpleRandom::GetFixedPoint"},
};
} // namespace

const SLuaClass& GetSimpleRandomLuaClass()
{
  // Static because callers receive a reference to it.
  static const SLuaClass luaClass = {"CSimpleRandom", SIMPLE_RANDOM_LUA_MEMBERS, std::size(SIMPLE_RANDOM_LUA_MEMBERS)};
  return luaClass;
}

void SQuickRandom::SeedFromCounter()
{
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  // Keeps the low 32 bits of the tick count, so the sequence differs from run to run.
  state = static_cast<uint32_t>(static_cast<uint64_t>(ticks));
}

// Moves the state two steps and takes bits 16 to 30 of each, giving 0 to 1073741823. State 0
// yields the fields 38 and 7719, so 38 × 32768 + 7719 = 1252903.
uint32_t NextQuickRandom(SQuickRandom& random)
{
  const uint32_t a = random.state * 214013u + 2531011u;
  const uint32_t b = a * 214013u + 2531011u;
  random.state = b;
  // The two 15-bit fields side by side: a product of them would crowd the small numbers.
  return (((a >> 16) & 0x7FFFu) << 15) | ((b >> 16) & 0x7FFFu);
}

CFixedPoint NextQuickRandomFraction(SQuickRandom& random)
{
  // The number has only 30 bits, so the cast cannot turn it negative.
  return CFixedPoint::RandomFraction(static_cast<int32_t>(NextQuickRandom(random)));
}
