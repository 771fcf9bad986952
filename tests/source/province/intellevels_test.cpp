/*
 * Checks the intel scale from two sides: the text shown for a level, and whether a province's
 * units are hidden from the local player. The fixture makes WES the local country and hands
 * Eastgate to EAS, so what WES sees there rests on the level stored for it and on the fog switch.
 * Both switches belong to the shared game state, so a test that turns one must leave the state as
 * the next test expects it.
 */
#include "province/intellevels.h"

#include "core/byteblob.h"
#include "country/country.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// The west plays; Eastgate (6) is a province it holds no level on.
class IntelLevelsTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    Give(m_East, {6});
    State().SetLocalCountry(m_West);
  }

  void TearDown() override
  {
    // The game state is one shared instance, so fog and multiplayer go back to their starting
    // values before the world is torn down.
    State().SetFogOfWar(true);
    State().SetMultiplayer(false);
    SampleWorldTest::TearDown();
  }

  CCountryTag m_West;
  CCountryTag m_East;
};

TEST_F(IntelLevelsTest, EachLevelOfTheScaleHasItsTextAndOthersNone)
{
  const std::string texts = "INTEL_NONE;Nothing known;\nINTEL_UNITS;Units seen;\nINTEL_AWACS;Watched from the air;\n"
                            "MAX_INTEL_LEVEL;Everything known;\n";
  CreateTextDatabase(CByteBlob(texts.data(), static_cast<uint32_t>(texts.size())), 1);
  EXPECT_EQ(GetIntelLevelText(0), CString("Nothing known"));
  EXPECT_EQ(GetIntelLevelText(2), CString("Units seen"));
  EXPECT_EQ(GetIntelLevelText(9), CString("Watched from the air"));
  EXPECT_EQ(GetIntelLevelText(10), CString("Everything known"));
  EXPECT_EQ(GetIntelLevelText(4), CString("INTEL_3")) << "a key the texts lack shows as itself";
  // The scale runs from 0 to 10; a level on either side of it gives an empty text, not a key.
  EXPECT_TRUE(GetIntelLevelText(11).IsEmpty());
  EXPECT_TRUE(GetIntelLevelText(-1).IsEmpty());
}

TEST_F(IntelLevelsTest, UnitsShowFromLevelTwoUnderTheFogAndEverywhereWithoutIt)
{
  CProvince& eastgate = Province(6);
  struct SCase
  {
    const char* name;
    bool fog;
    int32_t stored;
    int32_t level;
    bool hidden;
  };
  // A stored value of -1 means that no entry is made. Without fog the level reads 10 whatever is
  // stored, so a stored 1 hides the units under fog and shows them without it.
  const SCase cases[] = {
      {"fog, no entry", true, -1, 0, true},
      {"fog, level 1", true, 1, 1, true},
      {"fog, level 2", true, 2, 2, false},
      {"no fog, no entry", false, -1, 10, false},
      {"no fog, level 1", false, 1, 10, false},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Starts each case without the entry of the case before, which the "no entry" cases depend on.
    eastgate.InitAfterMapLoad();
    if (c.stored >= 0)
      eastgate.SetIntelLevel(m_West, c.stored);
    State().SetFogOfWar(c.fog);
    EXPECT_EQ(eastgate.GetIntelLevel(m_West), c.level);
    EXPECT_EQ(HidesUnitsFromPlayer(eastgate), c.hidden);
  }
}

TEST_F(IntelLevelsTest, TheFogSwitchTogglesOnOneMachineAndStaysOnInAGameOfSeveral)
{
  ASSERT_TRUE(State().IsFogOfWar()) << "on at start";
  EXPECT_EQ(SwitchFogOfWar(State()), CString("Fog of war turned off."));
  EXPECT_FALSE(State().IsFogOfWar());
  EXPECT_EQ(SwitchFogOfWar(State()), CString("Fog of war turned on."));
  EXPECT_TRUE(State().IsFogOfWar());

  State().SetMultiplayer(true);
  EXPECT_EQ(SwitchFogOfWar(State()), CString("Fog of war stays as it is: the other machines of the game see it."));
  EXPECT_TRUE(State().IsFogOfWar());
}
} // namespace
