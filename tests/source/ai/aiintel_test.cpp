// The intelligence estimates and the espionage minister's faction query in the sample game, WMA looking at LKL.
#include "ai/aiintel.h"
#include "ai/aiministers.h"
#include "core/random.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "espionage/spypresence.h"
#include "map/provincetemplate.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "province/province.h"
#include "source/ai/agentfixture.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class AIIntelTest : public AgentTest
{
protected:
  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  static CSpyPresence& Spies(const char* from, const char* in) { return *Country(from).GetSpyPresence(Tag(in)); }
  static CSimpleRandom& AIRandom() { return CCurrentGameState::GetInstance()->GetAIRandomGenerator(); }
  // LKL's units as every observer would see them: the strength ratios × 100, summed.
  static float PlainStrength()
  {
    int64_t sum = 0;
    for (const CUnit* unit : Country("LKL").GetUnits())
      sum += int64_t{unit->SumStrengthRatios().GetRaw()} * 100;
    return static_cast<float>(static_cast<double>(sum) / 1000.0);
  }
  static bool AllOnLand()
  {
    for (const CUnit* unit : Country("LKL").GetUnits())
      if (unit->GetLocation() == nullptr || !unit->GetLocation()->GetTemplate()->IsLand())
        return false;
    return true;
  }
};
} // namespace

// Whatever the rolls, every unit counts in full when fog of war is off or the detection chance reaches 100; with
// fog the unseen part is blurred by at most 12 %. Each estimate rolls once per unit and once for the blur, on the
// AI's own generator only.
TEST_F(AIIntelTest, ThePerceivedStrengthCountsEveryUnitItSeesAndBlursTheOthers)
{
  ASSERT_FALSE(Country("LKL").GetUnits().IsEmpty());
  ASSERT_TRUE(AllOnLand());
  const float plain = PlainStrength();
  ASSERT_GT(plain, 0.0f);
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const uint32_t units = static_cast<uint32_t>(Country("LKL").GetUnits().GetSize());
  const int32_t synchronised = GetRandomCount();
  CAIIntel intel(Tag("WMA"), Tag("LKL"));
  EXPECT_EQ(intel.GetFactor(), 1.0f);
  EXPECT_EQ(intel.GetUncertaintyFactor(), 0.2f);
  for (int32_t estimate = 0; estimate < 20; ++estimate)
  {
    const uint32_t draws = AIRandom().GetDrawCount();
    const float perceived = intel.CalculateTheirPercievedMilitaryStrengh();
    EXPECT_GE(perceived, plain * 0.879f);
    EXPECT_LE(perceived, plain * 1.121f);
    EXPECT_EQ(AIRandom().GetDrawCount(), draws + units + 1);
  }
  state.SetFogOfWar(false);
  EXPECT_FLOAT_EQ(intel.CalculateTheirPercievedMilitaryStrengh(), plain) << "no fog";
  state.SetFogOfWar(true);
  // The sample's detection chance of 0.2 and off-map land intel of 0.8 make 100.
  Country("WMA").GetGlobalModifier().AddValue(
      {CFixedPoint::FromRaw(800), CModifierDefinition::Get(MODIFIER_OFFMAP_LAND_INTEL)});
  EXPECT_FLOAT_EQ(intel.CalculateTheirPercievedMilitaryStrengh(), plain) << "a chance of 100";
  EXPECT_EQ(GetRandomCount(), synchronised) << "the game's generator is never drawn";

  // An observed country without units: nothing, and still the blur's draw.
  CAIIntel none(Tag("WMA"), Tag("REB"));
  const uint32_t draws = AIRandom().GetDrawCount();
  if (Country("REB").GetUnits().IsEmpty())
  {
    EXPECT_EQ(none.CalculateTheirPercievedMilitaryStrengh(), 0.0f);
    EXPECT_EQ(AIRandom().GetDrawCount(), draws + 1);
  }
}

TEST_F(AIIntelTest, TheIntelQueriesReadTheSpiesLevelsAndTheOwnUnits)
{
  struct Case
  {
    int32_t level;
    bool none;
  };
  for (const Case& c : {Case{0, true}, Case{999, true}, Case{1000, false}, Case{4000, false}})
  {
    Spies("WMA", "LKL").SetLevel(CFixedPoint::FromRaw(c.level));
    EXPECT_EQ(CAIIntel(Tag("WMA"), Tag("LKL")).HasNoIntel(), c.none) << c.level;
  }
  Spies("LKL", "LKL").SetLevel(CFixedPoint(5));
  EXPECT_FLOAT_EQ(CAIIntel(Tag("WMA"), Tag("LKL")).GetTheirFactor(),
                  static_cast<float>(Spies("LKL", "LKL").GetLevelRatio().GetRaw()) / 1000.0f);
  float average = 0.0f;
  for (const CUnit* unit : Country("WMA").GetUnits())
    average += static_cast<float>(unit->GetAverageStrengthRatio().GetRaw()) / 1000.0f;
  if (!Country("WMA").GetUnits().IsEmpty())
    average /= static_cast<float>(Country("WMA").GetUnits().GetSize());
  EXPECT_FLOAT_EQ(CAIIntel(Tag("WMA"), Tag("LKL")).CalculateOurMilitaryStrength(), average);
}

// Only an alignment towards a faction's leader counts, the country's own faction included.
TEST_F(AIIntelTest, TheEspionageMinisterSeesAnAlignmentTowardsAFactionsLeader)
{
  CAIEspionageMinister minister(AIOf(Tag("EGT")));
  CList<CFaction*>& factions = CCurrentGameState::GetInstance()->GetFactions();
  ASSERT_FALSE(factions.IsEmpty());
  CFaction& faction = *factions.GetHeadData();
  if (faction.GetFactionLeader().IsValid())
    EXPECT_EQ(minister.IsAligningToFaction(), Country("EGT").GetRelation(faction.GetFactionLeader()).HasAlign());
  const bool led = faction.GetFactionLeader().IsValid();
  if (!led)
    faction.AddMember(Tag("DUN"), true);
  const CCountryTag leader = faction.GetFactionLeader();
  CDiplomacyStatus& status = Country("EGT").GetRelation(leader);
  ASSERT_FALSE(status.HasAlign());
  EXPECT_FALSE(minister.IsAligningToFaction());
  auto align = std::make_unique<CAlign>();
  status.SetAlign(align.get());
  EXPECT_TRUE(minister.IsAligningToFaction());
  status.SetAlign(nullptr);
  // Towards a country that leads no faction it is no alignment to a faction.
  Country("EGT").GetRelation(Tag("WMA") == leader ? Tag("LKL") : Tag("WMA")).SetAlign(align.get());
  EXPECT_FALSE(minister.IsAligningToFaction());
  Country("EGT").GetRelation(Tag("WMA") == leader ? Tag("LKL") : Tag("WMA")).SetAlign(nullptr);
  if (!led)
    faction.RemoveMember(Tag("DUN"));
}
