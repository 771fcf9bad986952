// The provinces a country hands over in a peace, on the sample map: AAA defends against BBB, whose side holds CCC
// and DDD; EEE stays out of the war.
#include "country/handover.h"

#include "country/country.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class HandOverTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(SampleWorldTest::SetUp());
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      AddCountry(letters);
    CCurrentGameState::GetInstance()->SetCountries(*CCountryDataBase::GetInstance());
    Give(Tag("AAA"), {1, 2, 3, 4, 5});
  }
  void TearDown() override
  {
    EndEveryWar();
    SampleWorldTest::TearDown();
  }
  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  // Controller and cores of a province of AAA.
  void Occupy(int32_t id, const char* controller, std::initializer_list<const char*> cores)
  {
    Province(id).SetController(Tag(controller));
    for (const char* core : cores)
      Province(id).AddCore(Tag(core), false);
  }
  static std::vector<std::string> Handed(const char* enemy)
  {
    std::vector<std::string> handed;
    for (const CProvince* province : GetProvincesToHandOver(*Tag("AAA").GetCountry(), Tag(enemy)))
      handed.push_back(std::to_string(province->GetId()) + " " + province->GetHandoverTag().GetTag());
    return handed;
  }
};
} // namespace

TEST_F(HandOverTest, OccupiedProvincesWithCoresOfTheEnemySideGoToTheEnemyOrTheirFirstCoreHolder)
{
  for (int32_t id = 1; id <= 5; ++id)
    ASSERT_TRUE(Province(id).GetCores().IsEmpty()) << id;
  // Held by the enemy: handed to it once for each core of its side.
  Occupy(1, "BBB", {"AAA", "BBB", "CCC"});
  // Held by an ally of the enemy and cored by two of its side: to the first of them.
  Occupy(2, "CCC", {"DDD", "CCC"});
  // Not occupied.
  Province(3).AddCore(Tag("BBB"), false);
  // Held by a country outside the war.
  Occupy(4, "EEE", {"BBB"});
  // One candidate, then a core of no one on the enemy's side: handed on again.
  Occupy(5, "CCC", {"CCC", "EEE"});

  EXPECT_EQ(Handed("BBB"), std::vector<std::string>{}) << "no war yet";
  for (int32_t id = 1; id <= 5; ++id)
    EXPECT_FALSE(Province(id).GetHandoverTag().IsValid()) << id;

  CWar* war = StartWar(Tag("BBB"), Tag("AAA"));
  war->AddAttacker(Tag("CCC"));
  war->AddAttacker(Tag("DDD"));
  EXPECT_EQ(Handed("BBB"), (std::vector<std::string>{"1 BBB", "1 BBB", "2 DDD", "5 CCC", "5 CCC"}));
  EXPECT_FALSE(Province(3).GetHandoverTag().IsValid());
  EXPECT_FALSE(Province(4).GetHandoverTag().IsValid());
  EXPECT_EQ(Handed("EEE"), std::vector<std::string>{}) << "no war with EEE";
}
