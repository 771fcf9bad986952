// The country AI's scrapping of outdated finished units on the sample world, for WMA, whose infantry has a model
// for infantry weapons 0 and one for 1: with the country at level 1, a brigade left at level 0 lags one model.
#include "ai/ai.h"

#include "commands/deploymentcommands.h"
#include "country/country.h"
#include "kestrellib/net/sessiontesting.h"
#include "source/state/headlessfixture.h"
#include "state/idcounters.h"
#include "support/aiobject.h"
#include "support/scriptio.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Every country the computer's: the AI posts through the session of this machine, which runs them all.
class AIDeploymentTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    Start();
    m_AI = Wma().GetAI() != nullptr ? Wma().GetAI() : (m_Own = GiveAIObject(Wma().GetCountryTag()));
    const std::unique_ptr<CSubUnit> probe = NewBrigade(0);
    for (const CSubUnit::STechnologyEntry& entry : probe->GetTechnologyEntries())
      if (entry.technology != nullptr && entry.technology->GetKey() == CString("infantry_weapons"))
        m_Weapons = const_cast<CTechnology*>(entry.technology);
    ASSERT_NE(m_Weapons, nullptr);
    // Only a technology that changes the model tells the models apart.
    m_Weapons->ReadFile(*MakeReader("change = yes", false, "technology.txt"));
    Wma().GetTechnologyStatus().SetLevel(m_Weapons->GetIndex(), 1);
    TakeDueCommands(m_Game->GetSession());
  }
  void TearDown() override
  {
    m_Weapons->ReadFile(*MakeReader("change = no", false, "technology.txt"));
    if (m_Own != nullptr)
      DeleteAIObject(m_Own);
    HeadlessTest::TearDown();
  }
  static CCountry& Wma() { return *CCountryTag::Find("WMA").GetCountry(); }
  std::unique_ptr<CSubUnit> NewBrigade(int32_t weapons) const
  {
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    brigade->RegisterId(NewUnitId());
    for (CSubUnit::STechnologyEntry& entry : brigade->GetTechnologyEntries())
      if (entry.technology == m_Weapons)
        entry.level = weapons;
    return brigade;
  }
  // A finished division of one brigade at the weapons level, queued or in the pool; its entry's id.
  CID Queue(int32_t weapons, bool pool = false) const
  {
    auto division = std::make_unique<CArmy>(Wma().GetCountryTag());
    division->RegisterId(NewUnitId());
    division->AddSubUnit(NewBrigade(weapons));
    auto entry = std::make_unique<CUnitDeployment>(Wma().GetCountryTag());
    entry->RegisterId(NewUnitId());
    entry->SetUnit(std::move(division));
    entry->SetInPool(pool);
    const CID id = entry->GetId();
    Wma().AddDeployment(std::move(entry));
    return id;
  }
  // The entries the AI posted to scrap.
  std::vector<CID> Scrapped()
  {
    std::vector<CID> ids;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (const auto* removal = dynamic_cast<const CRemoveDeploymentCommand*>(command.get()))
        ids.push_back(removal->GetDeploymentId());
    return ids;
  }

  CTorAI* m_AI = nullptr;
  CTorAI* m_Own = nullptr;
  CTechnology* m_Weapons = nullptr;
};

TEST_F(AIDeploymentTest, TheDefconsShareOfTheQueueIsScrappedMostOutdatedFirstAndNeverThePoolsOrACurrentOne)
{
  struct SCase
  {
    const char* name;
    int32_t defcon;
    int32_t current;
    int32_t outdated;
    int32_t pooled;
    int32_t scrapped;
  };
  const SCase cases[] = {
      {"DEFCON 5 of 20 is 1", 5, 19, 1, 0, 1},
      {"DEFCON 5 of 10 is 0.5, rounded to 0", 5, 9, 1, 0, 0},
      {"DEFCON 4 never scraps", 4, 19, 1, 0, 0},
      {"units of the current model are kept", 5, 20, 0, 0, 0},
      {"the pool is not counted", 5, 9, 1, 10, 0},
      {"DEFCON 3 of 40 is 1.2: one, though two are outdated", 3, 38, 2, 0, 1},
      {"DEFCON 5 of 60 is 3 with two outdated: two", 5, 58, 2, 0, 2},
  };
  for (const SCase& c : cases)
  {
    while (!Wma().GetDeployments().empty())
      Wma().RemoveDeployment(Wma().GetDeployments().front().get());
    Wma().SetDefconLevel(c.defcon);
    std::vector<CID> outdated;
    for (int32_t n = 0; n < c.current; ++n)
      Queue(1);
    for (int32_t n = 0; n < c.outdated; ++n)
      outdated.push_back(Queue(0));
    for (int32_t n = 0; n < c.pooled; ++n)
      Queue(0, true);
    m_AI->AutoScrapUnits();
    const std::vector<CID> scrapped = Scrapped();
    ASSERT_EQ(static_cast<int32_t>(scrapped.size()), c.scrapped) << c.name;
    for (size_t at = 0; at < scrapped.size(); ++at)
      EXPECT_EQ(scrapped[at], outdated[at]) << c.name << ": the outdated, in queue order";
  }
}
} // namespace
