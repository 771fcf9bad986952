// The politics minister in the sample game: when it works, whom it offers Westmarch's empty posts, and whether a
// country to be freed would keep its capital.
#include "ai/aiministers.h"
#include "ai/scriptcalls.h"
#include "commands/politicscommands.h"
#include "kestrellib/net/sessiontesting.h"
#include "map/provincetemplate.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "province/province.h"
#include "source/ai/agentfixture.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
int32_t s_Ticks = 0;

bool CountTick(CAIPoliticsMinister*)
{
  ++s_Ticks;
  return true;
}

class PoliticsMinisterTest : public AgentTest
{
protected:
  void SetUp() override
  {
    AgentTest::SetUp();
    // Westmarch's two ministers are its own from the 2nd of January on.
    ASSERT_TRUE(m_Game->AdvanceDays(2));
    ASSERT_EQ(Country("WMA").GetPossibleMinisters().GetSize(), 2);
    TakeDueCommands(m_Game->GetSession());
    s_Ticks = 0;
    m_Calls.politicsMinisterTick = CountTick;
    SetScriptCallsForTest(&m_Calls);
  }
  void TearDown() override
  {
    SetScriptCallsForTest(nullptr);
    AgentTest::TearDown();
  }
  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  static void SetDate(const char* text) { CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText(text)); }
  static const CIdeology& Ideology(const char* key)
  {
    const CIdeology* ideology = CIdeologyDataBase::GetInstance()->GetIdeology(CString(key));
    EXPECT_NE(ideology, nullptr) << key;
    return *ideology;
  }
  // The appointments posted since the last call, "minister id position" each.
  std::vector<std::string> Appointments()
  {
    std::vector<std::string> made;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (const auto* change = dynamic_cast<const CChangeMinisterCommand*>(command.get()))
        made.push_back(std::to_string(change->GetMinister() != nullptr ? change->GetMinister()->GetId().GetNumber() : 0) +
                       " " + change->GetPosition()->GetKey().GetCharPtr());
    return made;
  }

  SScriptCalls m_Calls;
};
} // namespace

// WMA (index 1) works at hour 18; its posts are looked at on the 1st, 8th, 15th, 22nd and 29th only.
TEST_F(PoliticsMinisterTest, TheMinisterWorksAtItsCountrysHourAndFillsPostsEverySeventhDay)
{
  CAIPoliticsMinister minister(AIOf(Tag("WMA")));
  struct Case
  {
    const char* date;
    int32_t ticks;
    bool fills;
  };
  for (const Case& c : {Case{"1936.1.8.17", 0, false}, Case{"1936.1.8.18", 1, true}, Case{"1936.1.9.18", 1, false},
                        Case{"1936.1.29.18", 1, true}, Case{"1936.1.30.18", 1, false}, Case{"1936.1.31.18", 1, false}})
  {
    s_Ticks = 0;
    SetDate(c.date);
    minister.OnTick();
    EXPECT_EQ(s_Ticks, c.ticks) << c.date;
    EXPECT_EQ(Appointments().empty(), !c.fills) << c.date;
    EXPECT_EQ(minister.GetTickCountdown(), 1) << c.date;
  }
}

// Of Westmarch's ministers, Tom Reed (102) may be head of government or foreign minister, Ada Marsh (103) only head
// of government, and both are social democrats. Nobody may be head of state; the armament and staff posts stay
// empty. Both open posts may go to the same man, as each is judged on the cabinet as it stands.
TEST_F(PoliticsMinisterTest, EachEmptyPostIsOfferedTheBestSuitedMinisterWhoMayHoldIt)
{
  CAIPoliticsMinister minister(AIOf(Tag("WMA")));
  CCountry& wma = Country("WMA");
  const CIdeology* before = &wma.GetRulingIdeology();
  struct Case
  {
    const char* ruling;
    std::vector<std::string> offers;
  };
  // Tom Reed comes first in the list: the first of the ruling ideology at once, else the last of its group, else
  // the first who may hold the post.
  const std::vector<Case> cases = {
      {"social_democrat", {"102 head_of_government", "102 foreign_minister"}},
      {"market_liberal", {"103 head_of_government", "102 foreign_minister"}},
      {"fascistic", {"102 head_of_government", "102 foreign_minister"}},
  };
  for (const Case& c : cases)
  {
    wma.SetRulingIdeology(Ideology(c.ruling));
    minister.FillVacantPosts();
    EXPECT_EQ(Appointments(), c.offers) << c.ruling;
  }
  // An appointment that ran fills its post: the next look offers only the other.
  wma.SetRulingIdeology(Ideology("social_democrat"));
  minister.FillVacantPosts();
  const std::vector<std::unique_ptr<CCommand>> posted = TakeDueCommands(m_Game->GetSession());
  ASSERT_EQ(posted.size(), 2u);
  ASSERT_TRUE(posted[0]->IsValid());
  posted[0]->Execute();
  const CGovernmentPosition* head =
      CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString("head_of_government"));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(&wma.GetMinister(head->GetIndex()), CMinister::Find(102));
  minister.FillVacantPosts();
  EXPECT_EQ(Appointments(), (std::vector<std::string>{"102 foreign_minister"}));
  wma.SetRulingIdeology(*before);
}

// Freeing LKL is safe while WMA is at peace and no neighbour of LKL's capital held by LKL is in enemy hands; an
// enemy of WMA with its capital on the same continent, or an enemy of LKL holding such a neighbour, makes it unsafe.
TEST_F(PoliticsMinisterTest, ACapitalIsSafeWithoutEnemiesOnItsContinentOrAroundIt)
{
  CAIPoliticsMinister minister(AIOf(Tag("WMA")));
  CCountry& wma = Country("WMA");
  CCountry& lkl = Country("LKL");
  const CProvince* capital = lkl.GetCapitalLocation();
  ASSERT_NE(capital, nullptr);
  EXPECT_TRUE(minister.IsCapitalSafeToLiberate(Tag("LKL")));
  EXPECT_FALSE(minister.IsCapitalSafeToLiberate(Tag("REB"))) << "no capital to keep";

  // DUN at war with WMA: unsafe only with DUN's acting capital on LKL's capital's continent.
  wma.GetCurrentAtWarWith().Append(Tag("DUN"));
  wma.SetAtWar(true);
  const CProvince* enemyCapital = Country("DUN").GetActingCapitalLocation();
  ASSERT_NE(enemyCapital, nullptr);
  EXPECT_EQ(minister.IsCapitalSafeToLiberate(Tag("LKL")), enemyCapital->GetContinent() != capital->GetContinent());
  // An enemy that holds no land is no danger.
  std::vector<int32_t> owned;
  for (const int32_t id : Country("DUN").GetOwnedProvinces())
    owned.push_back(id);
  Country("DUN").GetOwnedProvinceList().RemoveAll();
  EXPECT_TRUE(minister.IsCapitalSafeToLiberate(Tag("LKL")));
  Country("DUN").GetOwnedProvinceList().Assign(owned);
  wma.GetCurrentAtWarWith().RemoveAll();
  wma.SetAtWar(false);
}
