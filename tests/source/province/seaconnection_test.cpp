// Which sea zones a country's ships can reach from a port or a sea zone on the sample world: the Western Ocean
// (12) and the Northern Sea (13) meet each other and the Middle Sea (11), whose strait pairs with Amberton (3);
// Westmark (1), Millford (5), Eastgate (6) and Dunmere (9) are ports; Mirror Lake (10) touches no sea.
#include "province/province.h"

#include "source/map/sampleworld.h"
#include "support/wars.h"

#include <gtest/gtest.h>

namespace
{
class SeaConnectionTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_Asker = AddCountry("ASK");
    m_Holder = AddCountry("CTL");
    Give(m_Holder, {3});
  }

  bool Joined(const CCountryTag& tag, int32_t from, int32_t to) { return Province(from).IsSeaConnected(tag, &Province(to)); }

  CCountryTag m_Asker;
  CCountryTag m_Holder;
};

TEST_F(SeaConnectionTest, TheStraitClosesTheWayIntoItsSeaToTheHoldersEnemiesAlone)
{
  struct SCase
  {
    const char* name;
    int32_t from;
    int32_t to;
    bool open;
    bool closed;
  };
  const SCase cases[] = {
      {"a port and the sea it opens onto", 5, 11, true, true},
      {"two ports on the seas that meet beyond the strait", 1, 6, true, true},
      {"into the strait's sea", 1, 5, true, false},
      {"a sea zone into the strait's sea", 13, 11, true, false},
      {"out of the strait's sea, where the ships start", 9, 1, true, true},
      {"the lake to the sea", 10, 11, false, false},
      {"the lake to itself", 10, 10, true, true},
      {"a land province without a port", 2, 11, false, false},
  };
  // The map's answers are asked for once before the strait is set and once after: setting it must reach them.
  for (const SCase& c : cases)
    EXPECT_EQ(Joined(m_Asker, c.from, c.to), c.open) << c.name;
  StartWar(m_Holder, m_Asker);
  for (const SCase& c : cases)
    EXPECT_EQ(Joined(m_Asker, c.from, c.to), c.open) << c.name << ", no strait yet";
  Province(11).SetStraitLandProvince(3);
  for (const SCase& c : cases)
  {
    EXPECT_EQ(Joined(m_Asker, c.from, c.to), c.closed) << c.name << ", the strait closed";
    EXPECT_EQ(Joined(m_Holder, c.from, c.to), c.open) << c.name << ", for the strait's holder";
  }
  Province(11).SetStraitLandProvince(0);
  for (const SCase& c : cases)
    EXPECT_EQ(Joined(m_Asker, c.from, c.to), c.open) << c.name << ", the strait gone";
}
} // namespace
