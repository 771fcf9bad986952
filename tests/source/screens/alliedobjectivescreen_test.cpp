// What the player of the sample world (Eastgate) sees of a request for help and of a tag change that the player
// follows: the map's icon at the province asked, then the top bar and the icon of the country under its new tag.
#include "commands/alliedobjectivecommand.h"
#include "country/country.h"
#include "effect/effect.h"
#include "events/eventscope.h"
#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "net/session.h"
#include "province/province.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
constexpr int32_t EASTGATE = 6;

CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

std::string IconOf(const CProvinceGraphics& object)
{
  const SAlliedObjectiveIcon& icon = object.GetAlliedObjective();
  return icon.shown ? std::string(icon.tag.GetTag()) + " " + std::to_string(icon.state) : "hidden";
}

class AlliedObjectiveScreenTest : public SdlClickTest<InGameScreenTest>
{
};
} // namespace

TEST_F(AlliedObjectiveScreenTest, TheMapShowsTheRequestAndTheTopBarFollowsTheCountryUnderItsNewTag)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  ASSERT_EQ(screen.GetPlayerTag(), Find("EGT"));
  const CPoint<int32_t> at = State().GetProvince(EASTGATE)->GetTemplate()->GetUnitPosition();
  screen.GetMapCamera()->SetHeight(60.0f);
  screen.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  Mouse().SetPosition({1000, 740});

  // The computer's LKL asks the player for help at Eastgate, as its machine would post it.
  screen.GetSession()->PostCommand(
      std::make_unique<CSetAlliedObjectiveCommand>(Find("EGT"), Find("LKL"), EASTGATE, true));
  Frame();
  Frame();
  const CProvinceGraphics* object = GetTorGraphicalMap()->GetProvinceObject(EASTGATE);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(IconOf(*object), "EGT 2") << "asked, and asking nobody there: the player's own flag";
  ExpectGoldenImage("screens/allied_objective_asked.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // An event's "change_tag" on the player's country: the player follows it to LKL.
  auto effects = std::make_unique<CEffect>();
  MakeReader("change_tag = LKL")->ReadObject(*effects);
  CEventScope scope;
  scope.country = Find("EGT");
  effects->Execute(scope, 0);
  for (int pass = 0; pass < 3; ++pass)
    Frame();
  EXPECT_EQ(State().GetController(Find("LKL")), 1);
  EXPECT_EQ(screen.GetPlayerTag(), Find("LKL"));
  EXPECT_EQ(IconOf(*object), "LKL 2") << "the request follows the country that was asked";
  ExpectGoldenImage("screens/tag_change_followed.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}
