/*
 * Checks the wrappers that let scripts read the running game state: random numbers, provinces,
 * country lists, date, flags, factions, automation and the doomsday clock. Some tests go through
 * Lua, where argument checks and iterators matter; others call the wrapper in C++ and compare it
 * with the game state directly. The game state, the country table and the clock are global, so the
 * fixture builds or resets them around each test.
 */
#include "wrappers_gamestate.h"

#include "bindingfixture.h"
#include "core/date.h"
#include "core/random.h"
#include "iteratorpolicy.h"
#include "nuclear/doomsdayclock.h"
#include "politics/faction.h"
#include "state/player.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"

#include <luabind/class.hpp>
#include <luabind/function.hpp>

#include <memory>
#include <vector>

namespace
{
using namespace kestrel_lua;

// Asks for the instance on every call and keeps no reference, as the fixture destroys the game
// state after each test.
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

class GameStateWrappersTest : public BindingTest
{
protected:
  void SetUp() override
  {
    BindingTest::SetUp();
    MakeCountryTable({"AAA", "BBB"});
    // Ids 0 to 3 are created, so the count is 4 and the highest usable id is 3.
    for (int32_t id = 0; id < 4; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    using namespace luabind;
    // The two list functions carry the iterator policy, which lets a script use their result
    // directly in a for loop.
    module(m_State)[(class_<CCountry>("CCountry").def("GetCountryTag", &CCountry::GetCountryTag),
                     class_<CCountryTag>("CCountryTag").def("GetTag", &CCountryTag::GetTag),
                     class_<CProvince>("CProvince").def("GetProvinceID", &CProvince::GetProvinceID),
                     class_<CCurrentGameState>("CCurrentGameState")
                         .scope[(def("GetAIRand", &GetAIRand), def("GetProvince", &GetProvince),
                                 def("GetCountries", &GetCountries, kestrel_iterator_policy),
                                 def("GetNuclearPowers", &GetNuclearPowers, kestrel_iterator_policy),
                                 def("GetPlayer", &GetPlayer))])];
  }

  void TearDown() override
  {
    BindingTest::TearDown();
    // The clock keeps its value between tests, so a changed setting is undone here.
    CDoomsdayClock::Reset();
    ResetEveryCountryAndDestroyGameState();
    // The game state was given these provinces, so they are released only after it has been
    // destroyed.
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
  }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

// The AI's generator, not the game's: the game's draws stay as they were.
TEST_F(GameStateWrappersTest, GetAIRandDrawsFromTheAIsOwnGenerator)
{
  // Both counters are read before the script runs, so the checks measure only what its two calls
  // draw: the AI's count rises by exactly 2 and the game's by 0.
  const int32_t gameDraws = GetRandomCount();
  const uint32_t aiDraws = State().GetAIRandomGenerator().GetDrawCount();
  EXPECT_TRUE(Run("local a, b = CCurrentGameState.GetAIRand(), CCurrentGameState.GetAIRand()\n"
                  "assert(type(a) == 'number' and a ~= b and a >= 0 and b >= 0)"));
  EXPECT_EQ(State().GetAIRandomGenerator().GetDrawCount(), aiDraws + 2);
  EXPECT_EQ(GetRandomCount(), gameDraws);
}

// Ids 1 to the count - 1 name provinces; 0, the count and anything beyond are errors naming the wrapper.
TEST_F(GameStateWrappersTest, GetProvinceChecksTheId)
{
  EXPECT_TRUE(Run("assert(CCurrentGameState.GetProvince(1):GetProvinceID() == 1)\n"
                  "assert(CCurrentGameState.GetProvince(3):GetProvinceID() == 3)"));
  // Id 0 lies within the index range and is refused by a check of its own, with its own message.
  // Ids 4 and -1 fail the range check instead.
  EXPECT_TRUE(Fails("GetProvince: province id 0 names no province", "CCurrentGameState.GetProvince(0)"));
  EXPECT_TRUE(Fails("GetProvince: index 4 is outside 0 to 3", "CCurrentGameState.GetProvince(4)"));
  EXPECT_TRUE(Fails("GetProvince: index -1", "CCurrentGameState.GetProvince(-1)"));
}

TEST_F(GameStateWrappersTest, TheGameStatesListsReachScriptsAsIterators)
{
  State().GetNuclearList().Append(CCountryDataBase::GetInstance()->GetCountryByTag("BBB"));
  State().SetLocalCountry(CCountryDataBase::GetInstance()->GetCountryByTag("AAA"));
  // The country list has an entry before the two made in SetUp. Its tag is read from the game
  // state, so the expected text is that tag followed by AAA and BBB in table order.
  EXPECT_TRUE(Run("local tags = {}\n"
                  "for country in CCurrentGameState.GetCountries() do tags[#tags + 1] = country:GetCountryTag():GetTag() end\n"
                  "assert(table.concat(tags, ',') == '" + std::string(State().GetCountries()[0]->GetCountryTag().GetTag()) +
                  ",AAA,BBB', table.concat(tags, ','))\n"
                  "local nuclear = {}\n"
                  "for tag in CCurrentGameState.GetNuclearPowers() do nuclear[#nuclear + 1] = tag:GetTag() end\n"
                  "assert(table.concat(nuclear, ',') == 'BBB')\n"
                  "assert(CCurrentGameState.GetPlayer():GetTag() == 'AAA')"));
}

TEST_F(GameStateWrappersTest, TheStaticsReadTheRunningGameState)
{
  State().SetCurrentDate(CTorDate::FromText("1939.9.1.0"));
  // Comparing addresses proves that the wrapper returns the game state's own date and not a copy;
  // the faction list below is checked the same way.
  EXPECT_EQ(&GetCurrentDate(), &State().GetCurrentDate());
  State().GetGlobalFlags().SetFlag(CString("axis_formed"));
  EXPECT_TRUE(IsGlobalFlagSet(CString("axis_formed")));
  EXPECT_FALSE(IsGlobalFlagSet(CString("comintern_formed")));
  EXPECT_EQ(&GetFactions(), &State().GetFactions());
  // An unknown name gives the shared null faction, so the caller gets an object and not a null
  // pointer.
  EXPECT_EQ(GetFaction("nobody"), CNullFaction::GetInstance());
}

TEST_F(GameStateWrappersTest, TheAIServesTheLocalPlayerInTheAreasHandedToIt)
{
  State().GetLocalPlayer().SetAutomation(CPlayer::AUTOMATION_DEPLOYMENT, 1);
  EXPECT_TRUE(IsAIControlledForPlayer(CPlayer::AUTOMATION_DEPLOYMENT));
  State().GetLocalPlayer().SetAutomation(CPlayer::AUTOMATION_DEPLOYMENT, 0);
  EXPECT_FALSE(IsAIControlledForPlayer(CPlayer::AUTOMATION_DEPLOYMENT));
  // Areas outside the valid range answer false and are no error; AUTOMATION_AREA_COUNT is the
  // first value past the last area.
  EXPECT_FALSE(IsAIControlledForPlayer(-1));
  EXPECT_FALSE(IsAIControlledForPlayer(CPlayer::AUTOMATION_AREA_COUNT));
}

TEST_F(GameStateWrappersTest, TheDoomsdayClockStartsAtTenMinutes)
{
  // The clock is static state, so the starting value is tested after an explicit reset.
  CDoomsdayClock::Reset();
  EXPECT_EQ(GetDoomsDayClockMinutes(), 10);
  CDoomsdayClock::Set(4);
  EXPECT_EQ(GetDoomsDayClockMinutes(), 4);
}
} // namespace
