// The spy map avatar on the sample world: never selected, and its tooltip names the card action that runs in the
// province and the day it is due.
#include "country/spymapavatar.h"

#include "country/country.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "map/selectable.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

namespace
{
// Adds nothing to its base, whose world has to supply the countries LKL and WMA looked up below.
class SpyMapAvatarTest : public TwoPlayersTest
{
};
} // namespace

TEST_F(SpyMapAvatarTest, ItIsNeverSelectedAndItsTooltipNamesTheActionAndItsDueDay)
{
  CCountry& lkl = *CCountryTag::Find("LKL").GetCountry();
  CSpyPresence* presence = lkl.GetSpyPresence(CCountryTag::Find("WMA"));
  ASSERT_NE(presence, nullptr);
  // The owned list holds province ids, so the game state turns its first entry into the province
  // itself.
  CProvince& province = *CCurrentGameState::GetInstance()->GetProvince(
      CCountryTag::Find("WMA").GetCountry()->GetOwnedProvinces().GetHeadData());
  CTorDate start;
  start.ParseText("1936.3.10");
  presence->AddCard(CString("sabotage_industry"), 1, province.GetId(), 2, start);
  const CSpyAction* action = CSpyCardDatabase::AccessInstance().FindSpyAction(CString("sabotage_industry"), 1);
  ASSERT_NE(action, nullptr);
  // The due day below rests on this: a start on 10 March plus 3 days gives 13 March. Changed
  // sample data would stop here and not as a puzzling tooltip mismatch.
  ASSERT_EQ(action->GetTime(), 3);

  CSpyMapAvatar avatar(province, *presence);
  EXPECT_EQ(avatar.GetSelectionKind(), SELECTION_SPY);
  CSelection selection;
  // Having a selection kind of its own does not make it selectable; even an empty selection
  // refuses it.
  EXPECT_FALSE(selection.CanAdd(avatar)) << "it cannot be selected";
  EXPECT_EQ(avatar.GetProvinceId(), province.GetId());
  EXPECT_EQ(avatar.GetName(), CString("spy"));

  CTorDate due;
  due.ParseText("1936.3.13");
  // Built from the same text entry, so rewording that text does not break the comparison.
  LocalisedText expected = GetText(TEXT_TAG, CString("SPY_AVATAR_TIP"));
  expected.SetArgument(CString("PROVINCE"), province.GetName());
  expected.SetArgument(CString("MISSION"), action->GetLocalisedTitle());
  expected.SetArgument(CString("TIME"), due.ToText());
  EXPECT_EQ(avatar.GetTooltip(), expected.ToString(GetDisplayGrammar()));
}
