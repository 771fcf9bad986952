// A country's valuations of the others: the threat a one-province country sees in bigger neighbours, none
// among faction fellows, the rivalry scaled by the balance of strength and size, the overlord answering for
// what its subject holds, and protection only from countries of ten provinces or more.
#include "ai/aivaluations.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "politics/faction.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Each test puts countries of chosen sizes side by side, runs one or more of the valuations
// directly on KAY's strategy and reads back what KAY now thinks of the others. Ownership and
// borders are set by hand, so each expected number follows from a few province counts.
class AIValuationsTest : public ::testing::Test
{
protected:
  enum : int32_t
  {
    // These are indexes into the country database and must keep the order of the letters SetUp
    // passes to MakeCountryTable.
    KAY = 1,
    EXX,
    WYE,
    REB_,
    // One past the last country, so the loops from 1 cover all four.
    COUNT,
    PROVINCES = 30,
  };

  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"KAY", "EXX", "WYE", "REB"});
    for (int32_t id = 0; id < PROVINCES; ++id)
    {
      // A province keeps a raw pointer to its template, so the template is made first and must
      // outlive it.
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    HandProvincesToGameState(m_Provinces);
    for (int32_t index = 1; index < COUNT; ++index)
      Country(index).GetAIStrategy().Clear(true);
  }
  void TearDown() override
  {
    for (int32_t index = 1; index < COUNT; ++index)
    {
      Country(index).SetFaction(nullptr);
      Country(index).SetOverlord(CCountryTag());
      Country(index).SetPuppet(false);
      Country(index).GetAIStrategy().Clear(true);
    }
    EndEveryWar();
    ResetEveryCountryAndDestroyGameState();
    // The provinces go only after the game state they were handed to, and before the templates
    // they point to.
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  static CCountryTag Tag(int32_t index) { return Country(index).GetCountryTag(); }
  static CAIStrategy& Strategy(int32_t index) { return Country(index).GetAIStrategy(); }
  // The country owns the provinces from..to-1 (and no others).
  void Own(int32_t index, int32_t from, int32_t to)
  {
    for (int32_t id = from; id < to; ++id)
    {
      m_Provinces[static_cast<size_t>(id)]->SetOwner(Tag(index));
      m_Provinces[static_cast<size_t>(id)]->SetController(Tag(index));
    }
    // Counts all the country holds, so provinces left over from an earlier case fail here. The
    // assertion leaves only this helper; the test itself runs on.
    ASSERT_EQ(Country(index).GetNumberOfOwnedProvinces(), to - from) << index;
  }
  static void Neighbours(int32_t a, int32_t b)
  {
    Country(a).SetNeighbour(Tag(b), true);
    Country(b).SetNeighbour(Tag(a), true);
  }

  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(AIValuationsTest, AOneProvinceCountryFearsABiggerNeighbourByItsSizeUpToFourProvinces)
{
  struct SCase
  {
    int32_t provinces;
    // One province is no more than KAY has, so only the border's 100 counts. Two give 2 * 50 + 100
    // = 200; six stop at four, 4 * 50 + 100 = 300.
    int32_t threat;
  };
  // 50 for each of its provinces up to four, and 100 for the border; equal strengths.
  for (const SCase& c : {SCase{1, 100}, SCase{2, 200}, SCase{4, 300}, SCase{6, 300}})
  {
    Strategy(KAY).Clear(true);
    Own(KAY, 1, 2);
    Own(EXX, 2, 2 + c.provinces);
    Neighbours(KAY, EXX);
    CalcThreats(Strategy(KAY), Country(KAY));
    EXPECT_EQ(Strategy(KAY).GetThreat(Tag(EXX)), c.threat) << c.provinces;
    // Given back so that the cases may stand in any order: a smaller one after a larger would
    // otherwise fail the count in Own.
    for (int32_t id = 2; id < 2 + c.provinces; ++id)
      m_Provinces[static_cast<size_t>(id)]->SetOwner(CCountryTag());
  }
}

TEST_F(AIValuationsTest, FactionFellowsAreNoThreatsAntagonistsOrRivals)
{
  Own(KAY, 1, 3);
  Own(EXX, 3, 5);
  Neighbours(KAY, EXX);
  CFaction faction{CString("axis")};
  Country(KAY).SetFaction(&faction);
  Country(EXX).SetFaction(&faction);
  Strategy(KAY).SetPersonality(AI_MILITARIST);
  CalcThreats(Strategy(KAY), Country(KAY));
  CalcAntagonismAndRivals(Strategy(KAY), Country(KAY));
  EXPECT_EQ(Strategy(KAY).GetThreat(Tag(EXX)), 0);
  EXPECT_EQ(Strategy(KAY).GetAntagonism(Tag(EXX)), 0);
  EXPECT_EQ(Strategy(KAY).GetRivals().GetValue(Tag(EXX)), 0);
  // The first run left the threat at 0, so a value above it can only come from the second run,
  // with the border unchanged.
  Country(EXX).SetFaction(nullptr);
  CalcThreats(Strategy(KAY), Country(KAY));
  EXPECT_GT(Strategy(KAY).GetThreat(Tag(EXX)), 0) << "outside the faction the border counts";
  // The faction is a local of this test and is gone before TearDown runs, so KAY must let go of it
  // here.
  Country(KAY).SetFaction(nullptr);
}

TEST_F(AIValuationsTest, ARivalrySharesTheBalanceOfStrengthAndSize)
{
  struct SCase
  {
    int32_t provinces;
    // With one province B is (1 + 0.5) / 2 = 0.75 and 125 * 0.75 rounds to 94. Two give B = 1 and
    // the full 125, four give 1.5 and 125 / 1.5 = 83, and twelve give 3.5, past the limit of 3.
    int32_t rivalry;
  };
  // A neighbour: 100 + 25, times B below 1, divided by B above: B = (1 + X's provinces / 2) / 2.
  for (const SCase& c : {SCase{1, 94}, SCase{2, 125}, SCase{4, 83}, SCase{12, 0}})
  {
    Strategy(KAY).Clear(true);
    Own(KAY, 1, 3);
    Own(EXX, 3, 3 + c.provinces);
    Neighbours(KAY, EXX);
    CalcAntagonismAndRivals(Strategy(KAY), Country(KAY));
    EXPECT_EQ(Strategy(KAY).GetRivals().GetValue(Tag(EXX)), c.rivalry) << c.provinces << ": B above 3 is no match";
    for (int32_t id = 3; id < 3 + c.provinces; ++id)
      m_Provinces[static_cast<size_t>(id)]->SetOwner(CCountryTag());
  }
}

TEST_F(AIValuationsTest, TheOverlordAnswersForTheWantedProvincesOfItsSubject)
{
  Own(KAY, 1, 3);
  Own(EXX, 3, 5);
  Own(WYE, 5, 8);
  Country(EXX).SetOverlord(Tag(WYE));
  Country(EXX).SetPuppet(true);
  // Both wanted provinces are EXX's and none is WYE's own, so the 60 + 40 expected against WYE can
  // only come through its subject.
  Strategy(KAY).AddConquerProvince(3, 60);
  Strategy(KAY).AddConquerProvince(4, 40);
  CalcAntagonismAndRivals(Strategy(KAY), Country(KAY));
  EXPECT_EQ(Strategy(KAY).GetAntagonism(Tag(WYE)), 100) << "the whole sum";
  EXPECT_EQ(Strategy(KAY).GetAntagonism(Tag(EXX)), 0);
  EXPECT_EQ(Strategy(KAY).GetRivals().GetValue(Tag(EXX)), 0);
}

TEST_F(AIValuationsTest, OnlyACountryOfTenProvincesProtectsItsSmallNeighbour)
{
  // EXX's one province is less than a fifth of KAY's in both cases, so only the step from nine to
  // ten turns 0 into 25 + 10 = 35.
  for (const int32_t own : {9, 10})
  {
    Strategy(KAY).Clear(true);
    for (int32_t id = 1; id < PROVINCES; ++id)
      m_Provinces[static_cast<size_t>(id)]->SetOwner(CCountryTag());
    Own(KAY, 1, 1 + own);
    Own(EXX, 20, 21);
    Neighbours(KAY, EXX);
    CalcProtection(Strategy(KAY), Country(KAY));
    // Small and weak beside it: 25 for a share of a fifth or less, 10 for its one province.
    EXPECT_EQ(Strategy(KAY).GetProtectionism(Tag(EXX)), own < 10 ? 0 : 35) << own;
  }
}
} // namespace
