// The start's check of the world's data: a naval base without a port, an occupier not at war with the owner,
// a war beside an alliance or a vassal relation; each one Error line, nothing changed.
#include "country/country.h"
#include "diplomacy/relation.h"
#include "economy/building.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "state/consistencycheck.h"
#include "state/currentgamestate.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/relations.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

class ConsistencyCheckTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "GER", "REB"})
      AddCountry(letters);
    State().SetCountries(*CCountryDataBase::GetInstance());
    State().SetCurrentDate(CTorDate::FromText("1936.1.1.0"));
  }

  void TearDown() override
  {
    EndEveryWar();
    SampleWorldTest::TearDown();
  }

  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
};

TEST_F(ConsistencyCheckTest, EachContradictionIsOneErrorLineAndNothingChanges)
{
  Give(Tag("AAA"), {1});
  Give(Tag("BBB"), {2});
  Give(Tag("CCC"), {5});
  // Held by the rebels, who are at war with everyone: no line.
  Give(Tag("GER"), {6});
  Province(6).SetController(Tag("REB"));
  // Held by a country at peace with the owner.
  Give(Tag("CCC"), {4});
  Province(4).SetController(Tag("AAA"));
  // Allies at war, reported from both sides; a war beside a vassal relation, reported only from the side that
  // owns provinces.
  StartWar(Tag("AAA"), Tag("BBB"));
  MakeRelation<CAlliance>(Tag("AAA"), Tag("BBB"));
  StartWar(Tag("CCC"), Tag("DDD"));
  MakeRelation<CVassal>(Tag("CCC"), Tag("DDD"));
  // A naval base where no port is.
  CProvince* inland = nullptr;
  for (const int32_t id : {1, 2, 3, 5, 7, 8, 9})
    if (!Province(id).HasPort() && inland == nullptr)
      inland = &Province(id);
  ASSERT_NE(inland, nullptr);
  CProvinceBuilding* navalBase = inland->GetBuilding(CBuildingDataBase::GetInstance()->GetNavalBaseBuilding());
  ASSERT_NE(navalBase, nullptr);
  navalBase->SetLevels(CFixedPoint(1), CFixedPoint(1));

  RecordingLog log({LOG_ERROR});
  CheckConsistency(State());
  std::string text;
  for (const std::string& line : log.TrimmedTexts())
    text += line + "\n";
  ExpectGolden("state/consistency_check.txt", text);
  EXPECT_EQ(Province(4).GetController(), Tag("AAA")) << "only reported";
  EXPECT_EQ(navalBase->GetCurrent(), CFixedPoint(1));
}
} // namespace
