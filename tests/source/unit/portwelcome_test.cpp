#include "unit/portwelcome.h"

#include "country/country.h"
#include "source/map/sampleworld.h"
#include "support/relations.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using PortWelcomeTest = SampleWorldTest;

// Inside a search's memo each asker's answers are its own and equal the plain ones; once the memo is gone, a
// relation changed since is seen.
TEST_F(PortWelcomeTest, AMemoAnswersEachAskerAsThePlainQuestionAndForgetsAtItsEnd)
{
  const CCountryTag ask = AddCountry("ASK");
  const CCountryTag ally = AddCountry("ALY");
  const CCountryTag enemy = AddCountry("ENY");
  const CCountryTag stranger = AddCountry("STR");
  const CCountryTag host = AddCountry("HST");
  MakeRelation<CAlliance>(ally, ask);
  StartWar(ask, enemy);
  ask.GetCountry()->GetRelation(host).SetMilitaryAccess(true);
  const CCountry& asker = *ask.GetCountry();
  const CCountry& other = *stranger.GetCountry();
  const struct
  {
    const CCountry* country;
    CCountryTag holder;
    bool welcome;
  } cases[] = {
      {&asker, ask, true},        {&asker, ally, true},      {&asker, enemy, false},
      {&asker, stranger, false},  {&asker, host, true},      {&other, ask, false},
      {&other, stranger, true},   {&asker, stranger, false}, {&other, host, false},
  };
  {
    const CPortWelcomeMemo memo;
    ASSERT_EQ(CPortWelcomeMemo::GetActive(), &memo);
    for (const auto& c : cases)
    {
      const std::string what = std::string(c.country->GetCountryTag().GetTag()) + " in " + c.holder.GetTag();
      EXPECT_EQ(IsPortWelcome(*c.country, c.holder), c.welcome) << what;
      // Asked again, as a search asks each port along a coast.
      EXPECT_EQ(IsPortWelcome(*c.country, c.holder), c.welcome) << what;
    }
    {
      // A search inside the search leaves the answers to the outer memo.
      const CPortWelcomeMemo inner;
      EXPECT_EQ(CPortWelcomeMemo::GetActive(), &memo);
    }
    EXPECT_EQ(CPortWelcomeMemo::GetActive(), &memo);
  }
  EXPECT_EQ(CPortWelcomeMemo::GetActive(), nullptr);
  MakeRelation<CAlliance>(stranger, ask);
  const CPortWelcomeMemo next;
  EXPECT_TRUE(IsPortWelcome(asker, stranger));
}
} // namespace
