// The theatre agents' own questions about provinces.
#include "ai/aiunitqueries.h"

#include "map/adjacencyrecord.h"
#include "map/alliedarea.h"
#include "map/provincetemplate.h"
#include "source/ai/egtaifixture.h"
#include "source/map/drawnworld.h"
#include "support/provincetestaccess.h"
#include "support/infantrydivisions.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using AIUnitQueriesTest = EgtAITest;

// An EGT province beside DUN's land, and that neighbour; null when the sample has none.
std::pair<CProvince*, CProvince*> EgtBesideDun()
{
  const CCountryTag egt = CCountryTag::Find("EGT");
  const CCountryTag dun = CCountryTag::Find("DUN");
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  for (int32_t id = 1; id < state->GetProvinceCount(); ++id)
  {
    CProvince* province = state->GetProvince(id);
    if (province == nullptr || province->GetTemplate() == nullptr || province->GetController() != egt)
      continue;
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
      if (CProvince* neighbour = state->GetProvince(adjacency.neighbour);
          neighbour != nullptr && adjacency.kind != ADJACENCY_IMPASSABLE && neighbour->GetController() == dun &&
          neighbour->GetTemplate() != nullptr && neighbour->GetTemplate()->IsLand())
        return {province, neighbour};
  }
  return {nullptr, nullptr};
}
} // namespace

// The kept answer is the province's own at every step: asked twice after each change of what it reads, the war
// between the neighbours, and who holds the land beside it.
TEST_F(AIUnitQueriesTest, AFrontPlaceIsAnsweredAsTheProvinceAnswersItAfterEveryChangeOfWarAndHolder)
{
  const auto [province, neighbour] = EgtBesideDun();
  ASSERT_NE(province, nullptr);
  const CCountryTag egt = Tag("EGT");
  const CCountryTag dun = Tag("DUN");
  const struct
  {
    const char* name;
    std::function<void()> change;
    bool front;
  } steps[] = {
      {"at war with the neighbour", [&] { StartWar(egt, dun); }, true},
      {"the war ends", [&] { EndWar(egt, dun); }, false},
      {"a war again", [&] { StartWar(dun, egt); }, true},
      {"the land beside it taken", [&] { neighbour->SetController(egt); }, false},
      {"and lost again", [&] { neighbour->SetController(dun); }, true},
  };
  for (const auto& step : steps)
  {
    SCOPED_TRACE(step.name);
    step.change();
    EXPECT_EQ(province->IsFrontProvince(false), step.front);
    EXPECT_EQ(ai::IsFrontPlace(*province), step.front);
    EXPECT_EQ(ai::IsFrontPlace(*province), step.front);
  }
}

// The kept friend answers and the hostile armies counted through them are the country's own, for every country
// and province of the sample, with armies of both sides standing in the province and a war between them.
TEST_F(AIUnitQueriesTest, TheKeptFriendAnswersCountTheSameHostileArmiesAsTheCountryAsksThem)
{
  const auto [province, neighbour] = EgtBesideDun();
  ASSERT_NE(province, nullptr);
  StartWar(Tag("EGT"), Tag("DUN"));
  CUnit* dun = MakeInfantryDivisions("DUN", {2}, "Dun ").front();
  dun->SetLocation(province);
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  ai::CFriendAnswers friends(Egt());
  int32_t hostile = 0;
  for (const int32_t pass : {1, 2})
  {
    SCOPED_TRACE(pass);
    for (int32_t index = 0; index <= CCountryDataBase::GetInstance()->GetCountryCount(); ++index)
    {
      if (const CCountry* other = CCountryDataBase::GetInstance()->GetCountry(index))
      {
        EXPECT_EQ(friends.IsFriend(other->GetCountryTag()), Egt().IsFriend(other->GetCountryTag(), true))
            << other->GetCountryTag().GetTag();
      }
    }
    for (int32_t id = 1; id < state->GetProvinceCount(); ++id)
      if (const CProvince* at = state->GetProvince(id))
      {
        const int32_t count = ai::CountHostileArmiesIn(Egt(), *at);
        EXPECT_EQ(ai::CountHostileArmiesIn(*at, friends), count) << id;
        hostile += count;
      }
  }
  EXPECT_GT(hostile, 0);
}

namespace
{
class SupplierGroupQueriesTest : public DrawnAreaWorldTest
{
protected:
  CCountry& Country(char letter) { return *TagOf(letter).GetCountry(); }
  void Take(int32_t id, char letter)
  {
    CProvince& province = Province(id);
    const CCountryTag old = province.GetController();
    ProvinceTestAccess::SetController(province, TagOf(letter));
    COwnerArea::UpdateForProvince(&province, TagOf(letter), old);
  }
};
} // namespace

//  1  2  3  4
// The kept answer of each group is its list's at every step, asked twice: after a rebuild that hands a group's
// record to another group (the area search serial stays), and after a province changes areas (the groups' lists
// stay).
TEST_F(SupplierGroupQueriesTest, AGroupsProvincesAreCountedAsItsAreasHoldThemAfterEveryChange)
{
  Draw(4, 1, {}, {});
  Lay("ABCC", false);
  for (int32_t id = 1; id <= m_Land; ++id)
    Province(id).SetOwner(Province(id).GetController());
  for (const char letter : {'A', 'B', 'C'})
  {
    Country(letter).SetCapitalId(letter == 'C' ? 4 : letter - 'A' + 1);
    Country(letter).SetActingCapitalId(Country(letter).GetCapitalId());
  }
  COwnerArea::BuildAllAreas();
  const auto regroup = []
  {
    COwnerArea::RebuildAlliedAreas();
    COwnerArea::RebuildSupplierAreas();
  };
  regroup();
  const struct
  {
    const char* name;
    std::function<void()> change;
    // The answers for the groups of provinces 1 to 4.
    std::string more;
  } steps[] = {
      {"apart", [] {}, "nnyy"},
      {"the second a subject of the first", [&]
       {
         Country('B').SetOverlord(TagOf('A'));
         Country('B').SetPuppet(true);
         regroup();
       }, "yyyy"},
      {"free again: the joint group's record serves a group of one province", [&]
       {
         Country('B').SetOverlord(CCountryTag());
         Country('B').SetPuppet(false);
         regroup();
       }, "nnyy"},
      {"the third's province taken by the second", [&] { Take(3, 'B'); }, "nyyn"},
      {"and given back", [&] { Take(3, 'C'); }, "nnyy"},
  };
  for (const auto& step : steps)
  {
    SCOPED_TRACE(step.name);
    step.change();
    for (const int32_t pass : {1, 2})
      for (int32_t id = 1; id <= m_Land; ++id)
      {
        const CSupplierArea* group = AreaOf(id)->GetSupplierArea();
        ASSERT_NE(group, nullptr) << id;
        EXPECT_EQ(ai::HoldMoreThanOneProvince(*group), step.more[static_cast<size_t>(id - 1)] == 'y')
            << "province " << id << ", question " << pass;
        EXPECT_EQ(ai::HoldMoreThanOneProvince(*group), ai::HoldMoreThanOneProvince(group->GetAreas())) << id;
      }
  }
}
