// The sample world's invitation into a faction (event 1106) fired for the player's country on the screen: the
// player picks the event's option, the invitation's request dialog opens over the map, and his click on Accept,
// through SDL's event queue, brings his country into the faction.
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacydialogs.h"
#include "diplomacy/diplomessagehandler.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "events/eventwindow.h"
#include "gui/button.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "support/wars.h"

#include <gtest/gtest.h>

namespace
{
using FactionInvitationGLTest = SdlClickTest<InGameScreenTest>;

TEST_F(FactionInvitationGLTest, TheInvitedPlayerAcceptsInTheRequestDialogAndJoinsTheFaction)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  ASSERT_TRUE(m_Application->RunPass());
  CFaction* allies = CIdeologyDataBase::GetInstance()->GetFactionByKey(CString("allies"));
  ASSERT_NE(allies, nullptr);
  const CCountryTag player = screen.GetPlayerTag();
  CCountry& country = *player.GetCountry();
  ASSERT_NE(country.GetFaction(), allies);
  EndEveryWar();
  // A faction takes no country of the sample's neutrality, nor one far from its point of alignment.
  country.SetNeutrality(CFixedPoint(0));
  country.SetAlignmentCord(allies->GetIdeologyGroup()->GetPosition());
  Tag("WMA").GetCountry()->JoinFaction(allies, false, false);
  CEventScope scope(41);
  scope.country = player;
  scope.fromCountry = Tag("WMA");
  CEventManager::GetInstance()->FireEvent(*CEvent::Find(1106), scope);
  ASSERT_TRUE(m_Application->RunPass());
  auto* event = FindOpenDialog<CEventWindow>(screen);
  ASSERT_NE(event, nullptr) << "the event asks the player of the invited country";
  event->SelectOption(0);
  CAskFaction* dialog = nullptr;
  CDiploIcon* icon = nullptr;
  for (int32_t pass = 0; pass < 8 && dialog == nullptr; ++pass)
  {
    ASSERT_TRUE(m_Application->RunPass());
    for (const std::unique_ptr<CDiploIcon>& request : screen.GetDiploMessages().GetIcons())
      if (auto* asked = dynamic_cast<CAskFaction*>(request->GetDialog()))
      {
        dialog = asked;
        icon = request.get();
      }
  }
  ASSERT_NE(dialog, nullptr) << "the invitation's request waits behind its icon";
  EXPECT_EQ(FindOpenDialog<CEventWindow>(screen), nullptr) << "the pick closed the event's window";
  // The event's message popup, closed by the player's click, leaves the request's icon alone over the map; the
  // player opens the request from it.
  ASSERT_NO_FATAL_FAILURE(CloseTheStartsPopups(screen, [this](CPoint<int32_t> point) { ClickAt(point); }));
  ASSERT_EQ(screen.GetDiploMessages().GetIcons().size(), 1u);
  ASSERT_NE(icon->GetButton(), nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*icon->GetButton())));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(screen.GetDiploMessages().GetIcons().empty()) << "the icon goes once opened";
  EXPECT_EQ(dialog->GetLeftShield(), Tag("WMA"));
  EXPECT_EQ(dialog->GetRightShield(), player);
  ASSERT_EQ(State().GetDiplomacy().GetOpenProposals().size(), 1u);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/faction_invitation_request.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetAgreeButton())));
  for (int32_t pass = 0; pass < 4; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(FindOpenDialog<CAskFaction>(screen), nullptr);
  EXPECT_EQ(country.GetFaction(), allies) << "the acceptance ran";
  EXPECT_TRUE(State().GetDiplomacy().GetOpenProposals().empty());
}
} // namespace
