// The console's organisation commands typed with keys pushed into SDL's queue: "orgelection" elects the leaders
// now, "finishvote" answers for an organisation or a voting that is not there and finishes one that is, whose
// result dialog the player then sees and closes; the player's vote clicked on the diplomacy screen, and an
// organisation action proposed there with a click on its row.
#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "diplomacy/organisationaction.h"
#include "diplomacy/votingresultdialog.h"
#include "graphics/torgraphics.h"
#include "gui/listbox.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "screens/console/console.h"
#include "screens/diplomacy/diplomacyview.h"
#include "screens/diplomacy/organisationactiondialog.h"
#include "screens/diplomacy/organisationactionitem.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/sdlqueuewindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class OrganisationConsoleTest : public SdlClickTest<InGameScreenTest>
{
protected:
  // The sample's organisation 1 made afresh, whatever the tests before left of the table; the tear-down
  // removes it as the other organisation tests of the program do.
  void TearDown() override
  {
    CDiplomaticOrganisationTable::Destroy();
    State().CreateDiplomaticOrganisations();
    SdlClickTest<InGameScreenTest>::TearDown();
  }
  static CDiplomaticOrganisation& Pact()
  {
    CDiplomaticOrganisationTable::Get()->AddDefinition({1, "northern_pact", "NPA", "NORTHERN_PACT"});
    State().CreateDiplomaticOrganisations();
    return *State().GetDiplomaticOrganisation(1);
  }
  void Enter(const char* line)
  {
    ASSERT_TRUE(CSdlQueueWindows::PushText(line)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
    ASSERT_TRUE(CSdlQueueWindows::PushKey(SDL_SCANCODE_RETURN)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
  }
  static std::vector<std::string> Lines(const CConsole& console)
  {
    std::vector<std::string> lines;
    for (const CString& line : console.GetLines())
      lines.push_back(line.GetString());
    return lines;
  }
};
} // namespace

TEST_F(OrganisationConsoleTest, OrgelectionElectsTheLeadersNowAndFinishvoteNamesWhatIsNotThere)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CConsole* console = screen.GetConsole();
  ASSERT_NE(console, nullptr);
  ASSERT_TRUE(CSdlQueueWindows::PushText("`")) << SDL_GetError();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(console->IsVisible());

  CDiplomaticOrganisation& pact = Pact();
  for (const char* letters : {"WMA", "LKL"})
    pact.AddMember(CCountryTag::Find(letters));
  CCountryTag::Find("WMA").GetCountry()->SetMajorRating(CFixedPoint(5));
  CCountryTag::Find("LKL").GetCountry()->SetMajorRating(CFixedPoint(9));
  pact.SetLastElection(State().GetCurrentDate().GetYear());
  ASSERT_NO_FATAL_FAILURE(Enter("orgelection"));
  EXPECT_EQ(pact.GetLeader(), CCountryTag::Find("LKL")) << "elected although the term has not run out";
  EXPECT_EQ(pact.GetLastElection(), State().GetCurrentDate().GetYear());

  const CDiplomaticOrganisationActionDefinition* aid = COrganisationActionDefinitionTable::Get()->GetDefinition(0);
  pact.StartVoting(
      std::make_unique<CDiplomaticOrganisationAction>(CCountryTag::Find("WMA"), CCountryTag::Find("LKL"), aid, 1),
      CCountryTag::Find("WMA"));
  ASSERT_TRUE(pact.HasVoting());
  const std::string wrongVoting = "finishvote 1 " + std::to_string(pact.GetVoting().id + 1);
  ASSERT_NO_FATAL_FAILURE(Enter("finishvote 9 1"));
  ASSERT_NO_FATAL_FAILURE(Enter(wrongVoting.c_str()));
  EXPECT_EQ(Lines(*console), (std::vector<std::string>{"no organisation with this ID", "no voting with this ID"}));
  EXPECT_TRUE(pact.HasVoting());
}

// The player's country, a member, votes with a click on the diplomacy screen's voting panel, which then goes.
TEST_F(OrganisationConsoleTest, APlayerVotesWithTheDiplomacyScreensVotingButtons)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  const CCountryTag player = screen.GetPlayerTag();
  CDiplomaticOrganisation& pact = Pact();
  for (const CCountryTag& member : {player, CCountryTag::Find("WMA"), CCountryTag::Find("LKL")})
    pact.AddMember(member);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"))));
  auto* view = dynamic_cast<CDiplomacyView*>(screen.GetCountryView(CDiplomacyView::LIST_INDEX));
  ASSERT_NE(view, nullptr);
  view->GetTabBox(CDiplomacyView::TAB_ORGANISATION)->Check();
  view->SelectOrganisation(1);
  ASSERT_TRUE(m_Application->RunPass());
  CFixedWindow* voting = view->GetMainWindow()->GetWindow("voting_window");
  ASSERT_NE(voting, nullptr);
  ASSERT_TRUE(voting->IsVisible()) << "the organisation tab's lower panel";
  EXPECT_TRUE(voting->GetButton("voting_yes")->IsDisabledState()) << "no voting yet";

  const CDiplomaticOrganisationActionDefinition* none = COrganisationActionDefinitionTable::Get()->GetDefinition(0);
  pact.StartVoting(
      std::make_unique<CDiplomaticOrganisationAction>(CCountryTag::Find("WMA"), CCountryTag::Find("LKL"), none, 1),
      CCountryTag::Find("WMA"));
  player.GetCountry()->SetDiploInfluence(CFixedPoint(10));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(voting->IsVisible());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*voting->GetButton("voting_yes"))));
  for (int32_t pass = 0; pass < 3; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(pact.GetVote(player.GetIndex()), CDiplomaticOrganisation::VOTE_YES);
  EXPECT_EQ(pact.GetVoting().tally, 1);
  EXPECT_EQ(player.GetCountry()->GetDiploInfluence(),
            CFixedPoint(10) - GetDefines()->GetDiplomacy(DEFINE_DIPLOMACY_VOTE_YES_NO_COST));
  EXPECT_TRUE(voting->GetButton("voting_yes")->IsDisabledState()) << "voted";
}

// WMA asked the sample's aid for LKL; the player's country and WMA voted for it. Finished from the console, the
// voting shows the player its result: two flags for, LKL (whom it concerns) in no list, the aid's effect line.
TEST_F(OrganisationConsoleTest, AVotingFinishedFromTheConsoleShowsItsResultUntilThePlayerClosesIt)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  const CCountryTag player = screen.GetPlayerTag();
  CDiplomaticOrganisation& pact = Pact();
  for (const CCountryTag& member : {player, CCountryTag::Find("WMA"), CCountryTag::Find("LKL")})
    pact.AddMember(member);
  const CDiplomaticOrganisationActionDefinition* aid = COrganisationActionDefinitionTable::Get()->GetDefinition(1);
  ASSERT_NE(aid, nullptr);
  pact.StartVoting(
      std::make_unique<CDiplomaticOrganisationAction>(CCountryTag::Find("WMA"), CCountryTag::Find("LKL"), aid, 1),
      CCountryTag::Find("WMA"));
  for (const CCountryTag& voter : {player, CCountryTag::Find("WMA")})
    pact.SetVote(CDiplomaticOrganisation::VOTE_YES, voter.GetIndex(), -1);

  ASSERT_TRUE(CSdlQueueWindows::PushText("`")) << SDL_GetError();
  ASSERT_TRUE(m_Application->RunPass());
  const std::string finish = "finishvote 1 " + std::to_string(pact.GetVoting().id);
  ASSERT_NO_FATAL_FAILURE(Enter(finish.c_str()));
  ASSERT_TRUE(CSdlQueueWindows::PushText("`")) << SDL_GetError();
  for (int32_t pass = 0; pass < 3; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  EXPECT_FALSE(pact.HasVoting());

  const CVotingResultDialog* dialog = nullptr;
  for (const std::unique_ptr<CUpdateable>& shown : screen.GetUpdateables())
    if (const auto* result = dynamic_cast<const CVotingResultDialog*>(shown.get()))
      dialog = result;
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->GetWindow(), nullptr);
  EXPECT_TRUE(dialog->GetWindow()->IsVisible());
  EXPECT_EQ(dialog->GetListBox(CString("voting_yes_countries"))->GetItemCount(), 2);
  EXPECT_EQ(dialog->GetListBox(CString("voting_abstain_countries"))->GetItemCount(), 0);
  EXPECT_EQ(dialog->GetListBox(CString("effect_list"))->GetItemCount(), 1);
  ExpectGoldenImage("screens/voting_result.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetAgreeButton())));
  for (int32_t pass = 0; pass < 2; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  for (const std::unique_ptr<CUpdateable>& shown : screen.GetUpdateables())
    EXPECT_EQ(dynamic_cast<const CVotingResultDialog*>(shown.get()), nullptr) << "closed";
}

// The sample's aid (a vote needed) and levy (for all members): with an organisation selected its rows offer the aid
// for the selected country and, with the header chosen, the levy; the aid's row is enabled only for a member
// while no voting runs, the influence covers its cost and no cooldown is left, and its click proposes it once its
// dialog is agreed.
TEST_F(OrganisationConsoleTest, AMemberProposesAnOrganisationActionWithAClickOnItsRow)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  const CCountryTag player = screen.GetPlayerTag();
  const CCountryTag lakeland = CCountryTag::Find("LKL");
  CDiplomaticOrganisationDefinition definition(1, CString("northern_pact"), CString("NPA"), CString("NORTHERN_PACT"));
  definition.SetCooldown(2);
  CDiplomaticOrganisationTable::Get()->AddDefinition(definition);
  State().CreateDiplomaticOrganisations();
  CDiplomaticOrganisation& pact = *State().GetDiplomaticOrganisation(1);
  for (const CCountryTag& member : {CCountryTag::Find("WMA"), lakeland})
    pact.AddMember(member);
  player.GetCountry()->SetDiploInfluence(CFixedPoint(10));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"))));
  auto* view = dynamic_cast<CDiplomacyView*>(screen.GetCountryView(CDiplomacyView::LIST_INDEX));
  ASSERT_NE(view, nullptr);
  view->GetTabBox(CDiplomacyView::TAB_ORGANISATION)->Check();
  view->SelectOrganisation(1);
  view->SelectCountry(lakeland);
  ASSERT_TRUE(m_Application->RunPass());
  CGuiListbox* actions = view->GetList("diploaction_list");
  ASSERT_NE(actions, nullptr);
  ASSERT_EQ(actions->GetItemCount(), 1) << "the aid; the levy acts for all";
  auto* aid = dynamic_cast<COrganisationActionItem*>(actions->GetItem(0));
  ASSERT_NE(aid, nullptr);
  EXPECT_EQ(aid->GetDefinition().GetId(), 1);

  const CDiplomaticOrganisationActionDefinition* none = COrganisationActionDefinitionTable::Get()->GetDefinition(0);
  struct SCase
  {
    const char* name;
    std::function<void()> make;
    std::function<void()> undo;
    bool enabled;
  };
  const SCase cases[] = {
      {"not a member", [] {}, [] {}, false},
      {"a member", [&] { pact.AddMember(player); }, [] {}, true},
      {"a voting runs",
       [&] { pact.StartVoting(std::make_unique<CDiplomaticOrganisationAction>(lakeland, lakeland, none, 1), lakeland); },
       [&] { pact.FinishVoting(); }, false},
      {"a cooldown left", [] {}, [] {}, false},
      {"the cooldown over, too little influence",
       [&] { player.GetCountry()->SetDiploInfluence(CFixedPoint::FromRaw(999)); },
       [&] { player.GetCountry()->SetDiploInfluence(CFixedPoint(10)); }, false},
  };
  for (const SCase& c : cases)
  {
    c.make();
    if (std::string(c.name) == "the cooldown over, too little influence")
      while (pact.GetCounter() > 0)
        pact.DailyUpdate();
    ASSERT_TRUE(m_Application->RunPass());
    EXPECT_EQ(!aid->GetButton()->IsDisabled(), c.enabled) << c.name;
    c.undo();
  }
  while (pact.GetCounter() > 0)
    pact.DailyUpdate();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_FALSE(aid->GetButton()->IsDisabled());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*aid->GetButton())));
  // The aid goes to a vote: its dialog confirms it first.
  CStandardOrganisationActionDialog* confirm = FindOpenDialog<CStandardOrganisationActionDialog>(screen);
  ASSERT_NE(confirm, nullptr);
  EXPECT_TRUE(pact.GetPendingActions().empty());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*confirm->GetAgreeButton())));
  for (int32_t pass = 0; pass < 3; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(pact.GetPendingActions().size(), 1u) << "proposed";
  EXPECT_EQ(pact.GetPendingActions().front()->GetRequester(), player);
  EXPECT_EQ(pact.GetPendingActions().front()->GetActor(), lakeland);

  // The header: the actions for all members.
  view->SelectCountry(NULL_COUNTRY_TAG);
  ASSERT_EQ(actions->GetItemCount(), 1);
  EXPECT_EQ(dynamic_cast<COrganisationActionItem*>(actions->GetItem(0))->GetDefinition().GetId(), 2);
}
