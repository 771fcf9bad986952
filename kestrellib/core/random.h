// Random number generators. The synchronised game generator is the one source of randomness for game
// logic: its position is the pair (seed, number of draws since seeding), which saves and the set-seed
// command carry, and it may be drawn from on the main thread only. CSimpleRandom and the quick generator
// serve randomness that need not agree between machines.
#pragma once

#include "core/fixedpoint.h"
#include "core/luaclass.h"

#include <cstdint>

class CString;

// Where a draw is made: the caller's source file and line. Its text, the file name, a blank and the line, is
// made only when it is asked for: no draw reads it, and the combat rounds draw thousands of times an hour.
struct SRandomLocation
{
  const char* file = nullptr;
  int line = 0;

  operator CString() const;
};
inline SRandomLocation RandomLocation(const char* file, int line) { return {file, line}; }
#define KESTREL_RANDOM_LOCATION RandomLocation(__FILE__, __LINE__)

// A Mersenne Twister state computed in signed 32-bit words: its right shifts copy the sign bit, and every
// output has bit 31 clear (0 to 2,147,483,647).
struct SMersenneState
{
  static constexpr int32_t WORDS = 624;

  uint32_t words[WORDS] = {};
  // The next word to deliver; 0 also means the words are regenerated before the next draw.
  int32_t index = 0;

  void Seed(int32_t seed);
  void Regenerate();
  int32_t Draw();
  // Moves on by count words without tempering them.
  void Skip(uint32_t count);
};

// A draw as a float from 0 to 1 inclusive; outputs from 2,147,483,584 up give exactly 1.
float RandomToFloat(int32_t draw);

// The synchronised generator. The drawing, seeding and restoring operations assert that they run on the
// main thread (and go on after the report).
int32_t NextRandom(const CString& location, int32_t tag1 = 0, int32_t tag2 = 0);
int32_t NextRandom(const SRandomLocation& location, int32_t tag1 = 0, int32_t tag2 = 0);
float NextRandomFloat(int32_t tag1, int32_t tag2);
CFixedPoint NextRandomFrom(const CString& location, int32_t tag1 = 0, int32_t tag2 = 0);
CFixedPoint NextRandomFrom(const SRandomLocation& location, int32_t tag1 = 0, int32_t tag2 = 0);
// The same draws without the thread check; logged under the caller's file and line.
int32_t RandomInteger(const char* file, int line);
float RandomFloat(const char* file, int line);
CFixedPoint RandomFixedPoint(const char* file, int line);
// Seeds the words from the stored seed; the draw count stays.
void SeedRandom();
// The largest draw count a game reaches: the count is signed, and 2^31 draws lie far beyond a game's span.
constexpr int32_t MAX_RANDOM_COUNT = INT32_MAX;
// Seeds from the stored seed and moves on by the draw count, so the next draw is draw count + 1 of that seed.
// A negative count is refused with an error line: the generator then stands at its seed with a count of 0.
// Answers whether the count was taken.
bool RestoreRandomState();
// Sets the seed and a draw count of 0.
void SetRandomSeed(int32_t seed);
int32_t GetRandomSeed();
void SetRandomCount(int32_t count);
int32_t GetRandomCount();
void IncrementRandomCount();
// Draws are written to the "Random" log category while this is on; it is off at start.
void EnableRandomLog();
void DisableRandomLog();
bool IsRandomLogEnabled();
// A flag that callers set around model work; no draw reads it.
void SetRandomModeFlag(bool flag);
bool GetRandomModeFlag();

// A generator of its own, for randomness that need not agree between machines; seed it before drawing.
class CSimpleRandom
{
public:
  CSimpleRandom() = default;

  // Sets the seed and a draw count of 0.
  void Seed(int32_t seed);
  // Seeds with the low 32 bits of the calendar time in seconds.
  void SeedFromTime();
  int32_t GetInteger();
  float GetNumber();
  CFixedPoint GetFixedPoint();

  // The position, as for the game generator: the seed and the draws since seeding, which a save keeps.
  int32_t GetSeed() const { return m_Seed; }
  uint32_t GetDrawCount() const { return m_Draws; }
  // Seeds and moves on by the draws, so that the next draw is the one after them.
  void Restore(int32_t seed, uint32_t draws);

private:
  int32_t Draw();

  SMersenneState m_State;
  int32_t m_Seed = 0;
  uint32_t m_Draws = 0;
};

// The Lua class "CSimpleRandom": a constructor without arguments, Seed, GetInteger, GetNumber, GetFixedPoint.
const SLuaClass& GetSimpleRandomLuaClass();

// The quick generator: one word stepped by a linear congruential rule, held by value by its users.
struct SQuickRandom
{
  uint32_t state = 1;

  // Seeds from the low 32 bits of the high-resolution clock.
  void SeedFromCounter();
};

// Steps the state twice and answers bits 16 to 30 of the first new state above those of the second (0 to
// 2^30 - 1, evenly spread).
uint32_t NextQuickRandom(SQuickRandom& random);
// The same step, as a fraction from 0.000 to 0.999.
CFixedPoint NextQuickRandomFraction(SQuickRandom& random);
