// The growth of resident memory between a sample and a measure, from the platform object's figures.
#include "system/memoryusage.h"

#include "support/scriptedclock.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

namespace
{
class MemorySystem : public ScriptedSystem
{
public:
  uint64_t GetMemoryInUse() override { return bytes; }
  uint64_t bytes = 0;
};

class MemoryUsageTest : public ::testing::Test
{
protected:
  void SetUp() override { SetSystem(&m_System); }
  // The platform object is a global pointer to a fixture member, so it is cleared before the
  // fixture goes away.
  void TearDown() override { SetSystem(nullptr); }
  MemorySystem m_System;
};
} // namespace

TEST_F(MemoryUsageTest, TheGrowthSinceTheSampleInKilobytes)
{
  const struct
  {
    uint64_t start;
    uint64_t end;
    float kilobytes;
  } cases[] = {
      {4096000, 4096000, 0.0f},
      {1 << 20, 3 << 20, 2048.0f},
      {1536, 2048, 0.5f},
      // A process that gave memory back shrank.
      {3 << 20, 2 << 20, -1024.0f},
  };
  for (const auto& c : cases)
  {
    CMemoryUsage usage;
    m_System.bytes = c.start;
    usage.Sample();
    m_System.bytes = c.end;
    // Bytes are divided by 1024 with the fraction kept: 2048 - 1536 = 512 bytes is 0.5. The byte
    // counts are unsigned, so a shrinking process needs a signed difference to give -1024 instead
    // of a huge number.
    EXPECT_FLOAT_EQ(usage.Measure(), c.kilobytes) << c.start << " " << c.end;
    // Measure also stores its result, which this reads back without measuring again.
    EXPECT_FLOAT_EQ(usage.GetGrowthKb(), c.kilobytes);
  }
  m_System.bytes = 5 << 20;
  // 5 << 20 bytes over 1024 is 5 << 10 = 5120.
  EXPECT_EQ(GetWorkingSetKb(), 5u << 10);

  SetSystem(nullptr);
  CMemoryUsage none;
  none.Sample();
  EXPECT_FLOAT_EQ(none.Measure(), 0.0f) << "no platform object: nothing to measure";
  EXPECT_EQ(GetWorkingSetKb(), 0u);
}
