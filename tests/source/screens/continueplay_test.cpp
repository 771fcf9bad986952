// The dialog that lets the player of an annexed country go on as another member of its faction, played with
// clicks pushed into SDL's queue: a row's flag picks its country, "SCORES" lets the game end.
#include "country/country.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "ingame/selectcountrydialog.h"
#include "politics/faction.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class ContinuePlayTest : public SdlClickTest<InGameScreenTest>
{
};
} // namespace

// The player's country and the computer's WMA and LKL share a faction: the list offers WMA and LKL.
TEST_F(ContinuePlayTest, APickedFlagNamesTheCountryAndTheScoresEndTheGameForThePlayer)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  const CCountryTag player = screen.GetPlayerTag();
  CFaction faction{CString("axis")};
  for (const CCountryTag& member : {player, CCountryTag::Find("WMA"), CCountryTag::Find("LKL")})
  {
    faction.AddMember(member);
    member.GetCountry()->SetFaction(&faction);
  }
  player.GetCountry()->SetSelectCountryPending(true);
  screen.AddUpdateable(std::make_unique<CSelectCountryPlayDialogDialogue>(&screen, &faction));
  Frame();
  auto* dialog = dynamic_cast<CSelectCountryPlayDialogDialogue*>(screen.GetUpdateables().back().get());
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->GetWindow(), nullptr);
  EXPECT_TRUE(dialog->GetWindow()->IsVisible());
  CGuiListbox* list = dialog->GetListBox(CString(CSelectCountryPlayDialogDialogue::LIST));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 2);
  auto* row = dynamic_cast<CSelectCountryPlayEntry*>(list->GetItem(1));
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->GetFlagButton(), nullptr);

  // Before a pick "CONTINUE" is disabled: a click on it neither closes the dialog nor hands anything over.
  CButton* agree = dialog->GetAgreeButton();
  ASSERT_NE(agree, nullptr);
  EXPECT_TRUE(agree->IsDisabledState());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*agree)));
  Frame();
  EXPECT_TRUE(dialog->IsOpen());
  EXPECT_TRUE(player.GetCountry()->IsSelectCountryPending());

  const CCountryTag offered = row->GetCountry();
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*row->GetFlagButton())));
  Frame();
  EXPECT_FALSE(agree->IsDisabledState());
  EXPECT_EQ(dialog->GetPicked(), offered);
  EXPECT_EQ(dialog->GetInfo(), CString("We go on as \xA7Y") + offered.GetName() + "\xA7W");
  ExpectGoldenImage("screens/continue_play_picked.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetDeclineButton())));
  Frame();
  EXPECT_FALSE(player.GetCountry()->IsSelectCountryPending()) << "the scores: the country does not go on";
  EXPECT_EQ(State().GetController(offered), 0) << "nothing handed over";
  for (const CCountryTag& member : {player, CCountryTag::Find("WMA"), CCountryTag::Find("LKL")})
    member.GetCountry()->SetFaction(nullptr);
}
