// A country made independent by the revolt manager on the sample world: AAA holds the west (1 to 5), CCC the
// east (9, 6, 8); BBB holds nothing and has its history's capital in Fenwick (4).
#include "politics/revoltmanager.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "ingame/ingameidler.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "source/map/sampleworld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
class RevoltManagerTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    // A fatal failure inside the base set-up leaves only that function, so it has to be passed on
    // here, or the rest would run without a map.
    ASSERT_NO_FATAL_FAILURE(SampleWorldTest::SetUp());
    for (const char* letters : {"AAA", "BBB", "CCC"})
      AddCountry(letters);
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    state.SetCountries(*CCountryDataBase::GetInstance());
    state.SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    Give(Tag("AAA"), {1, 2, 3, 4, 5});
    Give(Tag("CCC"), {9, 6, 8});
    Country("BBB").SetCapitalId(4);
    // The message type has to be known before a country is freed. Clearing the handled messages
    // then lets the tests count from zero.
    CMessageHandler::Get().AddMessageType(CString("INDEPENDANCE"));
    CMessageHandler::Get().ClearHandledMessages();
  }
  void TearDown() override
  {
    // The handler goes before the world that its messages refer to.
    CMessageHandler::DestroyInstance();
    SampleWorldTest::TearDown();
  }

  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  CList<CProvince*> Provinces(std::initializer_list<int32_t> ids)
  {
    // Keeps the order of the ids, which matters: the first province decides the oppressor named in
    // the message.
    CList<CProvince*> list;
    for (const int32_t id : ids)
      list.Append(&Province(id));
    return list;
  }
  static bool HasTruce(const char* first, const char* second)
  {
    // Today is 1938.6.1.12 and independence dates the last war one day back, hence May 31. The
    // relation is looked up from the first country's side, so a truce both ways takes two calls.
    return Country(first).GetRelation(Tag(second)).GetLastWarDate() == CTorDate::FromText("1938.5.31.12");
  }
};

TEST_F(RevoltManagerTest, TheFreedCountryTakesTheProvincesWithTheirCoresAndItsCapital)
{
  // One of the three provinces is held by CCC, so the oppressed land has two controllers and both
  // must get a truce.
  Province(5).SetController(Tag("CCC"));
  CRevoltManager::GetInstance()->GrantIndependence(Tag("BBB"), Provinces({3, 4, 5}));
  for (const int32_t id : {3, 4, 5})
  {
    EXPECT_EQ(Province(id).GetOwner(), Tag("BBB")) << id;
    EXPECT_EQ(Province(id).GetController(), Tag("BBB")) << id;
    EXPECT_TRUE(Province(id).HasCore(Tag("BBB"))) << id;
  }
  EXPECT_TRUE(Country("BBB").GetOwnedProvinces().Contains(4));
  EXPECT_FALSE(Country("AAA").GetOwnedProvinces().Contains(4));
  EXPECT_EQ(Country("BBB").GetCapitalId(), 4) << "where its history has it";
  // A truce with each country that held a province, once per country, both ways.
  for (const auto& [first, second] : {std::pair{"BBB", "AAA"}, std::pair{"AAA", "BBB"}, std::pair{"BBB", "CCC"},
                                      std::pair{"CCC", "BBB"}})
    EXPECT_TRUE(HasTruce(first, second)) << first << " toward " << second;

  const auto& messages = CMessageHandler::Get().GetHandledMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().GetType()->GetName(), CString("INDEPENDANCE"));
  EXPECT_EQ(messages.front().GetFirstCountry(), Tag("BBB"));
  EXPECT_EQ(messages.front().GetSecondCountry(), Tag("BBB"));
  // Collected in a map by key, so the checks do not depend on the order in which the message lists
  // its variables.
  std::map<std::string, std::string> variables;
  for (const STextVariable& variable : messages.front().GetTextVariables())
    variables[variable.key.GetCharPtr()] = variable.value.GetCharPtr();
  EXPECT_EQ(variables["ACTOR"], "BBB");
  EXPECT_EQ(variables["OPRESSOR"], "AAA") << "the controller of the first province";
}

TEST_F(RevoltManagerTest, TheMessageOfIndependenceCentresTheMapOnTheFreedCountrysCapital)
{
  CInGameIdler idler;
  CCurrentGameState::GetInstance()->SetInGameIdler(&idler);
  // Province 5 stands first and the capital 4 second, so centring on the first province of the
  // list would fail.
  CRevoltManager::GetInstance()->GrantIndependence(Tag("BBB"), Provinces({5, 4}));
  ASSERT_EQ(idler.GetMessageLog().size(), 1u);
  idler.GetMessageLog().back()->CallCallback();
  EXPECT_EQ(idler.GetCenteredProvince(), &Province(4));
  // The idler is local to this test, so the game state must drop its pointer before it goes out of
  // scope.
  CCurrentGameState::GetInstance()->SetInGameIdler(nullptr);
}

TEST_F(RevoltManagerTest, AnEmptyListChangesNothing)
{
  CRevoltManager::GetInstance()->GrantIndependence(Tag("BBB"), CList<CProvince*>());
  EXPECT_TRUE(Country("BBB").GetOwnedProvinces().IsEmpty());
  EXPECT_FALSE(HasTruce("BBB", "AAA"));
  EXPECT_TRUE(CMessageHandler::Get().GetHandledMessages().empty());
  // The other empty input: provinces are given but no country, and the province keeps its owner.
  CRevoltManager::GetInstance()->GrantIndependence(CCountryTag(), Provinces({3}));
  EXPECT_EQ(Province(3).GetOwner(), Tag("AAA")) << "no country is freed for the null tag";
}
} // namespace
