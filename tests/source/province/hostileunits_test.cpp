#include "province/hostileunits.h"

#include "country/country.h"
#include "source/map/sampleworld.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// We hold the west (1 to 5), the others the east (9, 6, 8); the units stand in Highmoor (2).
class HostileUnitsTest : public SampleWorldTest
{
protected:
  static constexpr int32_t PLACE = 2;

  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_Us = AddCountry("OUR");
    m_Other = AddCountry("OTH");
    m_Third = AddCountry("THI");
    m_Rebels = AddCountry("REB");
    CCurrentGameState::GetInstance()->SetCountries(*CCountryDataBase::GetInstance());
    Give(m_Us, {1, 2, 3, 4, 5});
    Give(m_Other, {9, 6, 8});
  }

  void TearDown() override
  {
    m_Units.clear();
    EndEveryWar();
    SampleWorldTest::TearDown();
  }

  CUnit& Army(const CCountryTag& owner)
  {
    m_Units.push_back(std::make_unique<CUnit>(CUnit::KIND_ARMY, owner));
    return *m_Units.back();
  }

  CCountryTag m_Us;
  CCountryTag m_Other;
  CCountryTag m_Third;
  CCountryTag m_Rebels;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};

// The answer is kept from one question to the next: each change of what it reads, one after the other on the same
// province, must turn it round, for a province asked before the change and again after it.
TEST_F(HostileUnitsTest, TheAnswerFollowsEveryChangeOfTheUnitsTheirOwnersTheControllerAndTheWars)
{
  CProvince& place = Province(PLACE);
  CUnit& army = Army(m_Other);
  CUnit& second = Army(m_Third);
  struct SStep
  {
    const char* name;
    std::function<void()> change;
    bool may;
  };
  const SStep steps[] = {
      {"no units", [] {}, false},
      {"a foreign army at peace", [&] { army.MoveTo(&place); }, false},
      {"its country goes to war with the controller", [&] { StartWar(m_Other, m_Us); }, true},
      {"peace again", [&] { EndWar(m_Other, m_Us); }, false},
      {"war again", [&] { StartWar(m_Us, m_Other); }, true},
      {"the army's own country takes the province", [&] { place.SetController(m_Other); }, false},
      {"the controller back", [&] { place.SetController(m_Us); }, true},
      {"the army passes to a country at peace", [&] { army.SetOwner(m_Third); }, false},
      {"and back to the enemy", [&] { army.SetOwner(m_Other); }, true},
      {"a second army at peace joins", [&] { second.MoveTo(&place); }, true},
      {"the enemy army leaves", [&] { army.MoveTo(&Province(1)); }, false},
      {"the second army goes over to the rebels", [&] { second.SetOwner(m_Rebels); }, true},
      {"the rebels' army leaves", [&] { second.MoveTo(nullptr); }, false},
      {"the enemy army comes back", [&] { army.MoveTo(&place); }, true},
  };
  for (const SStep& step : steps)
  {
    step.change();
    EXPECT_EQ(MayHoldUnitHostileTo(place), step.may) << step.name;
    EXPECT_EQ(MayHoldUnitHostileTo(place), step.may) << step.name << ", asked again";
    // A unit in no battle, not retreating, with its one sub-unit is hostile wherever it may be.
    EXPECT_EQ(HasUnitHostileTo(place), step.may) << step.name;
  }
}
} // namespace
