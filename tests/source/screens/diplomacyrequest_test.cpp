// The diplomacy screen's proposals on the sample world: the actions open to the player towards the chosen country
// with their enabled state and tooltips, the agreements in force, the dialog each kind opens and the standard
// dialog's chance, Agree sending the proposal once as a command; and a proposal to the player answered in its own
// dialog. Clicks travel through SDL's event queue where a player's hand is shown.
#include "screens/diplomacy/diplomacyrequestdialog.h"

#include "country/country.h"
#include "diplomacy/callallyaction.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacydialogs.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/diplomessagehandler.h"
#include "diplomacy/relation.h"
#include "diplomacy/sharetechnologyaction.h"
#include "diplomacy/war.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/overlappingelementsbox.h"
#include "ingame/tooltiptext.h"
#include "net/session.h"
#include "screens/diplomacy/countrylistitem.h"
#include "screens/diplomacy/diplomacyview.h"
#include "screens/diplomacy/diplomaticactionitem.h"
#include "screens/diplomacy/sharetechnologydialog.h"
#include "screens/topbar.h"
#include "script/keywords.h"
#include "source/screens/screenfixture.h"
#include "source/state/headlessfixture.h"
#include "support/goldenimage.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetString(); }

// An action whose level and reason the test sets; its short name is the alliance's.
class CLevelAction : public CPlaceholderDiplomaticAction
{
public:
  CLevelAction(int32_t keyword, int32_t level) : CPlaceholderDiplomaticAction(keyword), m_Level(level) {}
  int32_t IsAllowed(CString* reason) const override
  {
    if (reason != nullptr && m_Level == 1)
      *reason = "blocked for now";
    return m_Level;
  }
  std::unique_ptr<CDiplomaticAction> Clone() const override
  {
    auto clone = std::make_unique<CLevelAction>(GetKindKeyword(), m_Level);
    CopyTo(*clone);
    return clone;
  }

private:
  int32_t m_Level;
};

// The sample world launched from the setup room, the player's country proposing to Lakeland; the alliance (not
// its cancellation) is the only placeholder kind open to the player.
class DiplomacyRequestTest : public InGameScreenTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(InGameScreenTest::SetUp());
    SetDiplomaticActionAvailability([this](const CDiplomaticAction& action)
                                    { return m_Available(action); });
  }
  void TearDown() override
  {
    SetDiplomaticActionAvailability({});
    if (m_Screen != nullptr && m_Screen->GetPlayerTag().GetCountry() != nullptr && Tag("LKL").GetCountry() != nullptr)
    {
      Player().GetRelation(Tag("LKL")).SetAlliance(nullptr);
      Tag("LKL").GetCountry()->GetRelation(Player().GetCountryTag()).SetNap(nullptr);
      Tag("LKL").GetCountry()->GetRelation(Player().GetCountryTag()).SetAllowDebts(false);
    }
    InGameScreenTest::TearDown();
  }
  CInGameScreen& Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    return *m_Screen;
  }
  CCountry& Player() const { return *m_Screen->GetPlayerTag().GetCountry(); }
  CDiplomacyView& View() const
  {
    return *dynamic_cast<CDiplomacyView*>(m_Screen->GetCountryView(CDiplomacyView::LIST_INDEX));
  }
  CGuiListbox& Actions() const { return *View().GetList("diploaction_list"); }
  // The action row of the kind and value; null when the list has none.
  CDiplomaticActionItem* ActionRow(int32_t keyword, bool value) const
  {
    for (int32_t index = 0; index < Actions().GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CDiplomaticActionItem*>(Actions().GetItem(index));
          row != nullptr && row->GetAction().GetKindKeyword() == keyword && row->GetAction().GetValue() == value)
        return row;
    return nullptr;
  }
  // A proposal of the player's country to Lakeland.
  std::unique_ptr<CDiplomaticAction> ToLakeland(int32_t keyword, bool value = true) const
  {
    std::unique_ptr<CDiplomaticAction> action(DiplomaticActionFactory(keyword));
    action->SetActor(Player().GetCountryTag());
    action->SetRecipient(Tag("LKL"));
    action->SetValue(value);
    return action;
  }
  bool IsPlayers(const CDiplomaticAction& action) const
  {
    return m_Screen != nullptr && action.GetActor() == m_Screen->GetPlayerTag();
  }
  size_t StandardDialogs() const
  {
    size_t count = 0;
    for (const auto& updateable : m_Screen->GetUpdateables())
      count += dynamic_cast<const CStandadDiplomacyDialogue*>(updateable.get()) != nullptr ? 1 : 0;
    return count;
  }
  // The built kinds between the player's country and Lakeland: neither withholds its recognition of the other,
  // both can pay and neither is too neutral, and no diplomat is under way.
  void OpenAgreementsWithLakeland()
  {
    CCountry& lakeland = *Tag("LKL").GetCountry();
    State().GetDiplomacy().EndRelation(Player().GetRelation(Tag("LKL")).GetRecognition());
    State().GetDiplomacy().EndRelation(lakeland.GetRelation(Player().GetCountryTag()).GetRecognition());
    for (CCountry* country : {&lakeland, &Player()})
    {
      country->SetDiploInfluence(CFixedPoint(20));
      country->SetNeutrality(CFixedPoint());
    }
    lakeland.GetRelation(Player().GetCountryTag()).SetLastSendDiplomatDate(CTorDate());
    Player().GetRelation(Tag("LKL")).SetLastSendDiplomatDate(CTorDate());
  }
  // Lakeland proposes an alliance to the player: the proposal's road brings its request behind an icon of the
  // screen's row. The proposal alone is allowed, known by its date an hour back.
  CDiploIcon* AllianceFromLakeland()
  {
    const CTorDate made = CTorDate::FromHours(State().GetCurrentDate().GetHours() - 1);
    m_Available = [made](const CDiplomaticAction& action) { return action.GetDate() == made ? 3 : 0; };
    std::unique_ptr<CDiplomaticAction> proposal(DiplomaticActionFactory(KEYWORD_ALLIANCEACTION));
    proposal->SetActor(Tag("LKL"));
    proposal->SetRecipient(Player().GetCountryTag());
    proposal->SetDate(made);
    // Whatever Lakeland's computer sent the player at the start has its diplomat back.
    Tag("LKL").GetCountry()->GetRelation(Player().GetCountryTag()).SetLastSendDiplomatDate(CTorDate());
    OpenAgreementsWithLakeland();
    CString reason;
    EXPECT_EQ(proposal->IsAllowed(&reason), 3) << reason.GetCharPtr();
    EXPECT_TRUE(m_Screen->GetSession()->PostCommand(proposal->CreateCommand()));
    EXPECT_TRUE(m_Application->RunPass());
    EXPECT_TRUE(m_Application->RunPass());
    const auto& icons = m_Screen->GetDiploMessages().GetIcons();
    EXPECT_EQ(icons.size(), 1u);
    return icons.size() == 1 ? icons[0].get() : nullptr;
  }
  void ShowLakeland()
  {
    OpenAgreementsWithLakeland();
    m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
    Frame();
    View().SelectCountry(Tag("LKL"));
  }

  CInGameScreen* m_Screen = nullptr;
  // Only the player's proposals: the computer countries propose nothing on their own meanwhile.
  std::function<int32_t(const CDiplomaticAction&)> m_Available = [this](const CDiplomaticAction& action)
  { return IsPlayers(action) && action.GetKindKeyword() == KEYWORD_ALLIANCEACTION && action.GetValue() ? 3 : 0; };
};

TEST(AcceptanceChanceTest, AScoreFallsIntoItsBandAndAOneSidedStepHasNone)
{
  const std::pair<int32_t, const char*> cases[] = {
      {-5, "DIPCHANCE_IMPOSSIBLE"}, {0, "DIPCHANCE_IMPOSSIBLE"}, {1, "DIPCHANCE_VUNLIKELY"}, {9, "DIPCHANCE_VUNLIKELY"},
      {10, "DIPCHANCE_UNLIKELY"},   {19, "DIPCHANCE_UNLIKELY"},  {20, "DIPCHANCE_MAYBE"},    {59, "DIPCHANCE_MAYBE"},
      {60, "DIPCHANCE_LIKELY"},     {79, "DIPCHANCE_LIKELY"},    {80, "DIPCHANCE_VLIKELY"},  {150, "DIPCHANCE_VLIKELY"},
  };
  for (const auto& [score, key] : cases)
    EXPECT_STREQ(GetAcceptanceChanceKey(score), key) << score;
  for (const int32_t keyword : {KEYWORD_DECLAREWAR, KEYWORD_GUARANTEEACTION, KEYWORD_EMBARGO_ACTION, KEYWORD_INFLUENCE,
                                KEYWORD_RECOGNITION, KEYWORD_SHARE_TECHNOLOGY})
  {
    std::unique_ptr<CDiplomaticAction> action(DiplomaticActionFactory(keyword));
    EXPECT_TRUE(GetAcceptanceChanceText(*action).IsEmpty()) << keyword;
  }
}

TEST_F(DiplomacyRequestTest, AnActionRowIsEnabledByItsLevelAndExplainsWhyNot)
{
  Launch();
  ShowLakeland();
  struct SCase
  {
    int32_t keyword;
    bool value;
    int32_t level;
    bool enabled;
    // The reason first at level 1.
    bool reasonFirst;
  };
  const SCase cases[] = {
      {KEYWORD_NAP, true, 0, false, false},
      {KEYWORD_NAP, true, 1, false, true},
      {KEYWORD_NAP, true, 2, true, false},
      {KEYWORD_NAP, true, 3, true, false},
      // Ending a loan is always offered.
      {KEYWORD_SEND_EXPEDITION, false, 1, true, true},
      {KEYWORD_SEND_EXPEDITION, true, 1, false, true},
  };
  for (const SCase& c : cases)
  {
    CLevelAction action(c.keyword, c.level);
    action.SetValue(c.value);
    CDiplomaticActionItem row(m_Screen, action, &View());
    ASSERT_NE(row.GetButton(), nullptr);
    EXPECT_EQ(!row.GetButton()->IsDisabled(), c.enabled) << c.keyword << " " << c.level;
    EXPECT_EQ(row.GetButton()->GetText(), action.GetTitle());
    EXPECT_TRUE(row.ContainsElement(row.GetButton()));
    const SToolTipText tip = row.GetTooltip();
    const CString description = GetShortDescription(action);
    EXPECT_FALSE(description.IsEmpty());
    EXPECT_EQ(tip.title, c.reasonFirst ? CString("blocked for now") : description) << c.keyword << " " << c.level;
    EXPECT_EQ(tip.text, c.reasonFirst ? description : CString()) << c.keyword << " " << c.level;
  }

  // The list holds what the player may propose, in its order, and the view explains each row's button.
  std::vector<std::string> listed;
  for (int32_t index = 0; index < Actions().GetItemCount(); ++index)
    if (auto* row = dynamic_cast<CDiplomaticActionItem*>(Actions().GetItem(index)))
      listed.push_back(row->GetAction().GetShortName().GetString());
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "ALLIANCE"), 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "CANCELALIANCE"), 0);
  CDiplomaticActionItem* alliance = ActionRow(KEYWORD_ALLIANCEACTION, true);
  ASSERT_NE(alliance, nullptr);
  EXPECT_EQ(View().GetToolTip(alliance->GetButton()).title, GetShortDescription(alliance->GetAction()));
  // Towards the player's own country nothing is offered.
  View().SelectCountry(Player().GetCountryTag());
  EXPECT_EQ(Actions().GetItemCount(), 0);
}

TEST_F(DiplomacyRequestTest, TheAgreementsInForceShowInTheirOrderOnceHoweverOftenRefilled)
{
  Launch();
  CAlliance alliance;
  CNap nap;
  CDiplomacyStatus& theirs = Tag("LKL").GetCountry()->GetRelation(Player().GetCountryTag());
  theirs.SetAllowDebts(true);
  theirs.SetNap(&nap);
  // The alliance on the player's side only.
  Player().GetRelation(Tag("LKL")).SetAlliance(&alliance);
  m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
  Frame();
  CCountryListItemBase* row = nullptr;
  CGuiListbox& list = *View().GetList("country_listbox");
  for (int32_t index = 0; index < list.GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CCountryListItemBase*>(list.GetItem(index)); item != nullptr && item->GetCountry() == Tag("LKL"))
      row = item;
  ASSERT_NE(row, nullptr);
  const auto kinds = [row]
  {
    std::vector<int32_t> shown;
    for (CStandardlistboxItem* item : row->GetWindow()->GetOverlappingElementsBox("agreements_box")->GetItems())
      if (auto* icon = dynamic_cast<CAgreementEntryIcon*>(item))
        shown.push_back(icon->GetKind());
    return shown;
  };
  row->RefreshAgreements();
  row->RefreshAgreements();
  EXPECT_EQ(kinds(), (std::vector<int32_t>{CAgreementEntryIcon::AGREEMENT_DEBT, CAgreementEntryIcon::AGREEMENT_ALLIANCE,
                                           CAgreementEntryIcon::AGREEMENT_NAP}));
  // Each icon names its agreement, through the screen's tooltip of what is under the mouse.
  for (CStandardlistboxItem* item : row->GetWindow()->GetOverlappingElementsBox("agreements_box")->GetItems())
  {
    auto* icon = dynamic_cast<CAgreementEntryIcon*>(item);
    ASSERT_NE(icon, nullptr);
    CGuiObject* picture = icon->GetWindow()->GetIcon("agreement_icon");
    EXPECT_EQ(View().GetToolTip(picture).title.GetString(),
              Localised(("TOOLTIP_AGREEMENT_" + std::to_string(icon->GetKind())).c_str()));
  }
  theirs.SetNap(nullptr);
  row->RefreshAgreements();
  EXPECT_EQ(kinds(), (std::vector<int32_t>{CAgreementEntryIcon::AGREEMENT_DEBT, CAgreementEntryIcon::AGREEMENT_ALLIANCE}));
}

TEST_F(DiplomacyRequestTest, EachKindOpensItsDialogAtTheRequestPositionOrNothing)
{
  Launch();
  ShowLakeland();
  m_Available = [this](const CDiplomaticAction& action) { return IsPlayers(action) ? 3 : 0; };
  struct SCase
  {
    int32_t keyword;
    bool value;
    bool standard;
    bool chance;
  };
  const SCase cases[] = {
      {KEYWORD_DECLAREWAR, true, true, false},       {KEYWORD_ALLIANCEACTION, true, true, true},
      {KEYWORD_NAP, true, true, true},               {KEYWORD_EMBARGO_ACTION, true, true, false},
      {KEYWORD_SHARE_TECHNOLOGY, false, true, false},
      // A vassal's step has none. The peace opens its own over the map (peacedialog_test), the sharing of a
      // technology its own (below), the licence, the negotiations and the expeditionary force theirs
      // (licencedialog_test, negotiationsdialog_test, expeditiondialog_test).
      {KEYWORD_VASSALACTION, true, false, false},
  };
  const CPoint<int32_t> screen = m_Screen->GetScreenSize();
  for (const SCase& c : cases)
  {
    const size_t before = m_Screen->GetUpdateables().size();
    std::unique_ptr<CDiplomaticAction> action(DiplomaticActionFactory(c.keyword));
    if (!CNullDiplomaticAction::IsShared(action.get()))
    {
      action->SetActor(Player().GetCountryTag());
      action->SetRecipient(Tag("LKL"));
      action->SetValue(c.value);
      View().OpenRequestDialog(*action);
    }
    else
    {
      action.release();
      View().OpenRequestDialog(CPlaceholderDiplomaticAction(c.keyword));
    }
    ASSERT_EQ(m_Screen->GetUpdateables().size(), before + (c.standard ? 1 : 0)) << c.keyword;
    if (!c.standard)
      continue;
    const auto& dialog = dynamic_cast<const CStandadDiplomacyDialogue&>(*m_Screen->GetUpdateables().back());
    EXPECT_EQ(dialog.GetPosition(), (CPoint<int16_t>{static_cast<int16_t>(screen.x / 2 - 200),
                                                     static_cast<int16_t>(screen.y / 2 - 120)}));
    EXPECT_EQ(dialog.GetChanceText().IsEmpty(), !c.chance) << c.keyword;
    EXPECT_EQ(dialog.GetWindow()->GetInstantTextBox("chance_string")->IsVisible(), c.chance) << c.keyword;
    EXPECT_EQ(dialog.GetWindow()->GetButton("diplo_popup_chance_bg")->IsVisible(), c.chance) << c.keyword;
    EXPECT_FALSE(dialog.GetWindow()->IsMoveable());
    EXPECT_EQ(dialog.GetAgreeButton()->GetText().GetString(), Localised("ACCEPT"));
  }
}

TEST_F(DiplomacyRequestTest, TwoDialogsOfOneProposalEachSendTheirOwnCopy)
{
  Launch();
  ShowLakeland();
  std::unique_ptr<CDiplomaticAction> alliance = ToLakeland(KEYWORD_ALLIANCEACTION);
  alliance->SetDate(CTorDate::FromText("1936.2.1.1"));
  View().OpenRequestDialog(*alliance);
  View().OpenRequestDialog(*alliance);
  ASSERT_EQ(StandardDialogs(), 2u);
  auto& first = dynamic_cast<CStandadDiplomacyDialogue&>(*m_Screen->GetUpdateables()[m_Screen->GetUpdateables().size() - 2]);
  auto& second = dynamic_cast<CStandadDiplomacyDialogue&>(*m_Screen->GetUpdateables().back());
  const CTorDate secondSent = second.GetProposal().GetLastCommandDate();
  first.OnAgree();
  first.OnAgree();
  EXPECT_FALSE(first.IsOpen());
  EXPECT_EQ(first.GetProposal().GetDate(), State().GetCurrentDate()) << "dated when agreed";
  EXPECT_TRUE(second.IsOpen());
  EXPECT_EQ(second.GetProposal().GetDate(), CTorDate::FromText("1936.2.1.1"));
  EXPECT_EQ(second.GetProposal().GetLastCommandDate(), secondSent);
  EXPECT_EQ(alliance->GetDate(), CTorDate::FromText("1936.2.1.1"));
  Frame();
  EXPECT_TRUE(Player().HasDiplomatEnroute(Tag("LKL"))) << "the first was sent";
  EXPECT_EQ(StandardDialogs(), 1u);
  // A recipient that lost its last province is no one to propose to: the second closes unsent.
  CProvinceIdList& owned = Tag("LKL").GetCountry()->GetOwnedProvinceList();
  std::vector<int32_t> kept;
  for (const int32_t id : owned.GetList())
    kept.push_back(id);
  owned.RemoveAll();
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(StandardDialogs(), 0u);
  for (const int32_t id : kept)
    owned.Append(id);
  // Once the screen is closed an open one closes unsent.
  View().OpenRequestDialog(*alliance);
  m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
  Frame();
  EXPECT_EQ(StandardDialogs(), 0u);
}

// A proposal waiting for the player is saved as an open proposal; its dialog and the screen's queue are not.
TEST_F(DiplomacyRequestTest, AProposalWaitingInItsDialogIsSavedWithoutTheDialog)
{
  CInGameScreen& screen = Launch();
  const CTorDate made = CTorDate::FromHours(State().GetCurrentDate().GetHours() - 1);
  m_Available = [made](const CDiplomaticAction& action) { return action.GetDate() == made ? 3 : 0; };
  std::unique_ptr<CDiplomaticAction> proposal(DiplomaticActionFactory(KEYWORD_NAP));
  proposal->SetActor(Tag("LKL"));
  proposal->SetRecipient(Player().GetCountryTag());
  proposal->SetDate(made);
  OpenAgreementsWithLakeland();
  CString reason;
  ASSERT_EQ(proposal->IsAllowed(&reason), 3) << reason.GetCharPtr();
  ASSERT_TRUE(screen.GetSession()->PostCommand(proposal->CreateCommand()));
  Frame();
  Frame();
  ASSERT_EQ(screen.GetDiploMessages().GetIcons().size(), 1u);
  MemoryWriter first(false);
  first.Writer().WriteGameState(State());
  ASSERT_NE(first.Bytes().find("open_proposals"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(LoadTheGameAsSaved());
  EXPECT_EQ(State().GetDiplomacy().GetOpenProposals().size(), 1u);
  MemoryWriter second(false);
  second.Writer().WriteGameState(State());
  // The local player comes from the players and their controllers, which a load through the front end sets.
  const auto withoutPlayer = [](std::string save)
  {
    const size_t at = save.find("player=");
    return at == std::string::npos ? save : save.erase(at, save.find('\n', at) - at);
  };
  EXPECT_EQ(FirstDifference(withoutPlayer(first.Bytes()), withoutPlayer(second.Bytes())), "");
}

class DiplomacyRequestGLTest : public SdlClickTest<DiplomacyRequestTest>
{
};

// The player opens the screen from the top bar, chooses Lakeland by its flag and the alliance from the action list,
// sees the proposal with both shields and its chance, and agrees: the proposal is on its way, once.
TEST_F(DiplomacyRequestGLTest, APlayerProposesAnAllianceFromTheActionListAndAgreesOnce)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  OpenAgreementsWithLakeland();
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_diplo"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CDiplomacyView::LIST_INDEX));
  CCountryListItemBase* lakeland = nullptr;
  CGuiListbox& list = *View().GetList("country_listbox");
  for (int32_t index = 0; index < list.GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CCountryListItemBase*>(list.GetItem(index)); item != nullptr && item->GetCountry() == Tag("LKL"))
      lakeland = item;
  ASSERT_NE(lakeland, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*lakeland->GetWindow()->GetIcon("country_icon"))));
  ASSERT_EQ(View().GetSelectedCountry(), Tag("LKL"));
  CDiplomaticActionItem* alliance = ActionRow(KEYWORD_ALLIANCEACTION, true);
  ASSERT_NE(alliance, nullptr);
  ASSERT_FALSE(alliance->GetButton()->IsDisabled());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*alliance->GetButton())));
  auto* dialog = FindOpenDialog<CStandadDiplomacyDialogue>(screen);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetLeftShield(), Player().GetCountryTag());
  EXPECT_EQ(dialog->GetRightShield(), Tag("LKL"));
  EXPECT_EQ(dialog->GetChanceText().GetString(), Localised("DIPCHANCE_IMPOSSIBLE")) << "the placeholder scores 0";
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/diplomacy_request_dialog.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetAgreeButton())));
  EXPECT_EQ(FindOpenDialog<CStandadDiplomacyDialogue>(screen), nullptr);
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(StandardDialogs(), 0u) << "closed and gone: there is nothing to agree to again";
  EXPECT_TRUE(Player().HasDiplomatEnroute(Tag("LKL"))) << "the proposal ran";
  // Lakeland's computer has answered it, or will.
  EXPECT_LE(State().GetDiplomacy().GetOpenProposals().size(), 1u);
}

// Lakeland proposes an alliance: the proposal's road brings the player its icon over the map, whose tooltip names it;
// a click opens its dialog, the player closes it, which refuses, and the refusal closes the proposal.
TEST_F(DiplomacyRequestGLTest, AnAllianceProposedToThePlayerIsAnsweredInItsDialog)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  CDiploIcon* waiting = AllianceFromLakeland();
  ASSERT_NE(waiting, nullptr);
  CDiploIcon& icon = *waiting;
  auto* dialog = dynamic_cast<CAskAlliance*>(icon.GetDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(icon.GetKind(), static_cast<uint32_t>(CAskAlliance::DIALOG_CODE));
  // The request waits behind its icon, which names it and the day it lapses when the mouse is on it.
  ASSERT_NE(icon.GetButton(), nullptr);
  Mouse().SetPosition(CentreOf(*icon.GetButton()));
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/diplomacy_request_icon.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*icon.GetButton())));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(screen.GetDiploMessages().GetIcons().empty()) << "opened: the icon goes";
  ASSERT_EQ(FindOpenDialog<CAskAlliance>(screen), dialog);
  EXPECT_EQ(dialog->GetLeftShield(), Tag("LKL"));
  EXPECT_EQ(dialog->GetRightShield(), Player().GetCountryTag());
  EXPECT_EQ(dialog->GetAgreeButton()->GetText().GetString(), Localised("ACCEPT"));
  ASSERT_EQ(State().GetDiplomacy().GetOpenProposals().size(), 1u);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/diplomacy_incoming_alliance.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetWindow()->GetButton("CloseButton"))));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(FindOpenDialog<CAskAlliance>(screen), nullptr);
  EXPECT_TRUE(State().GetDiplomacy().GetOpenProposals().empty()) << "the refusal ran";
}

// Lakeland's request waits unanswered: its icon blinks only once five days are past and not at the seventh day's
// hour, and an hour after that the request lapses: the refusal closes the proposal.
TEST_F(DiplomacyRequestTest, ARequestNotAnsweredBlinksInItsLastDaysAndLapsesAsDeclinedAnHourAfterAWeek)
{
  CInGameScreen& screen = Launch();
  CDiploIcon* icon = AllianceFromLakeland();
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(icon->IsPlaced());
  CDiploMessageHandler& messages = screen.GetDiploMessages();
  const int32_t arrival = icon->GetArrival().GetHours();
  struct SCase
  {
    int32_t hours;
    bool blinks;
  };
  const SCase cases[] = {{0, false}, {119, false}, {120, false}, {121, true}, {167, true}, {168, false}};
  for (const SCase& c : cases)
  {
    State().SetCurrentDate(CTorDate::FromHours(arrival + c.hours));
    // The dim half of a blink falls on each whole half second since the row began.
    messages.Update(messages.GetStartTime());
    ASSERT_EQ(messages.GetIcons().size(), 1u) << c.hours;
    EXPECT_FLOAT_EQ(icon->GetTransparency(), c.blinks ? 0.1f : 1.0f) << c.hours;
    messages.Update(messages.GetStartTime() + 0.25);
    EXPECT_FLOAT_EQ(icon->GetTransparency(), 1.0f) << c.hours;
  }
  ASSERT_EQ(State().GetDiplomacy().GetOpenProposals().size(), 1u);
  State().SetCurrentDate(CTorDate::FromHours(arrival + 169));
  Frame();
  EXPECT_TRUE(messages.GetIcons().empty()) << "lapsed";
  Frame();
  EXPECT_TRUE(State().GetDiplomacy().GetOpenProposals().empty()) << "the refusal ran";
  EXPECT_EQ(FindOpenDialog<CAskAlliance>(screen), nullptr) << "never opened";
}

// A request dialog that counts its refusals and its end.
class CCountedRequest : public CTorDialog
{
public:
  CCountedRequest(CInGameIdler* idler, int* declined, int* deleted)
      : CTorDialog(idler, CString("no_such_window")), m_Declined(declined), m_Deleted(deleted)
  {
  }
  ~CCountedRequest() override { ++*m_Deleted; }
  void OnDecline() override
  {
    ++*m_Declined;
    CTorDialog::OnDecline();
  }

private:
  int* m_Declined;
  int* m_Deleted;
};

// The tooltip of an icon names the request's kind, the sender and the day it lapses; a negotiation's icon and a kind
// outside the table have none, and an element of no icon gets none.
TEST_F(DiplomacyRequestTest, AnIconsTooltipNamesItsKindItsSenderAndTheDayItLapses)
{
  CInGameScreen& screen = Launch();
  int declined = 0;
  int deleted = 0;
  struct SCase
  {
    uint32_t kind;
    const char* type;
  };
  const SCase cases[] = {{1, "ICON_PEACE"},    {2, "ICON_ALLIANCE"},       {3, nullptr},           {4, "ICON_ASKMIL"},
                         {5, "ICON_OFFACC"},   {6, "ICON_CALLALLY"},       {7, "ICON_NAP"},        {8, "INVITEFACTIONTITLE"},
                         {9, "ICON_EXPEDITION"}, {10, "ICON_LICENCE"},      {11, "ALLOWDEBTTITLE"}, {12, nullptr}};
  CDiploMessageHandler& messages = screen.GetDiploMessages();
  for (const SCase& c : cases)
  {
    screen.QueueRequestDialog(std::make_unique<CCountedRequest>(&screen, &declined, &deleted),
                              static_cast<int32_t>(c.kind), Tag("LKL"));
    const CDiploIcon& icon = *messages.GetIcons().back();
    const SToolTipText tip = messages.GetToolTip(icon.GetButton());
    EXPECT_EQ(messages.GetToolTip(icon.GetFlag()).title, tip.title) << c.kind;
    if (c.type == nullptr)
    {
      EXPECT_TRUE(tip.title.IsEmpty()) << c.kind;
      continue;
    }
    LocalisedText expected = GetText(TEXT_TAG, "DIPLOICON_TIP");
    expected.SetArgument(CString("TYPE"), CString(Localised(c.type)));
    expected.SetArgument(CString("NATION"), Tag("LKL").GetName());
    expected.SetArgument(CString("DATE"), CTorDate::FromHours(State().GetCurrentDate().GetHours() + 168).ToLongText());
    EXPECT_EQ(tip.title.GetString(), expected.ToString(GetDisplayGrammar()).GetString()) << c.kind;
  }
  EXPECT_TRUE(messages.GetToolTip(screen.GetDiplomaticIcons()).title.IsEmpty());
  EXPECT_TRUE(messages.GetToolTip(nullptr).title.IsEmpty());
  // A row torn down answers nothing for its dialogs.
  messages.Clear();
  EXPECT_EQ(deleted, 12);
  EXPECT_EQ(declined, 0);
}

// More requests than the row holds: the oldest fit, left to right; the player turns the first down with the other
// click, and the waiting one takes the freed place, the places named again from 0.
TEST_F(DiplomacyRequestGLTest, ARowFullOfIconsKeepsTheRestWaitingUntilOneIsTurnedDown)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  int declined = 0;
  int deleted = 0;
  CDiploMessageHandler& messages = screen.GetDiploMessages();
  for (uint32_t kind = 1; kind <= 8; ++kind)
    screen.QueueRequestDialog(std::make_unique<CCountedRequest>(&screen, &declined, &deleted),
                              static_cast<int32_t>(kind), Tag(kind % 2 != 0 ? "LKL" : "WMA"));
  ASSERT_EQ(messages.GetIcons().size(), 8u);
  CFixedWindow& row = *screen.GetDiplomaticIcons();
  // Icons 28 wide, 4 apart, in a row 200 wide: seven places.
  for (size_t index = 0; index < 8; ++index)
    EXPECT_EQ(messages.GetIcons()[index]->IsPlaced(), index < 7) << index;
  EXPECT_EQ(row.GetWindow("diploicon_0"), messages.GetIcons()[0]->GetWindow());
  EXPECT_EQ(row.GetWindow("diploicon_6"), messages.GetIcons()[6]->GetWindow());
  EXPECT_EQ(row.GetWindow("diploicon_7"), nullptr);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/diplomacy_request_row.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  CDiploIcon* second = messages.GetIcons()[1].get();
  CDiploIcon* last = messages.GetIcons()[7].get();
  const CPoint<int32_t> first = CentreOf(*messages.GetIcons()[0]->GetButton());
  Mouse().SetPosition(first);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(CSdlQueueWindows::PushClick(first.x, first.y, SDL_BUTTON_RIGHT)) << SDL_GetError();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(declined, 1) << "turned down";
  EXPECT_EQ(deleted, 1);
  ASSERT_EQ(messages.GetIcons().size(), 7u);
  EXPECT_EQ(messages.GetIcons()[0].get(), second);
  EXPECT_TRUE(last->IsPlaced());
  EXPECT_EQ(row.GetWindow("diploicon_0"), second->GetWindow());
  EXPECT_EQ(row.GetWindow("diploicon_6"), last->GetWindow());
  EXPECT_EQ(row.GetWindow("diploicon_7"), nullptr);
}

// Sharing a technology opens its own dialog, in which no technology may be chosen: the list is empty, the text asks for
// a choice and Agree is disabled. The player closes it with Decline through SDL's queue: nothing is sent.
TEST_F(DiplomacyRequestGLTest, TheShareTechnologyDialogOffersNothingAndClosesUnsent)
{
  CInGameScreen& screen = Launch();
  ShowLakeland();
  const size_t before = screen.GetUpdateables().size();
  CShareTechnologyAction share(Player().GetCountryTag(), Tag("LKL"), State().GetCurrentDate());
  share.SetValue(true);
  View().OpenRequestDialog(share);
  ASSERT_EQ(screen.GetUpdateables().size(), before + 1);
  auto* dialog = FindOpenDialog<CShareTechnologyDialog>(screen);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetOfferedCount(), 0);
  EXPECT_EQ(dialog->GetListBox(CString(CShareTechnologyDialog::LIST))->GetItemCount(), 0);
  EXPECT_EQ(dialog->GetDescription().GetString(), Localised("TS_NO_SELECTED"));
  EXPECT_TRUE(dialog->GetAgreeButton()->IsDisabledState());
  EXPECT_EQ(dialog->GetLeftShield(), Player().GetCountryTag());
  EXPECT_EQ(dialog->GetRightShield(), Tag("LKL"));
  EXPECT_FALSE(dialog->GetWindow()->IsMoveable());
  SToolTipText tip;
  dialog->GetTooltip(tip, dialog->GetAgreeButton());
  EXPECT_TRUE(tip.title.IsEmpty());
  Mouse().SetPosition({1000, 740});
  Frame();
  ExpectGoldenImage("screens/diplomacy_share_technology.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetDeclineButton())));
  Frame();
  EXPECT_EQ(FindOpenDialog<CShareTechnologyDialog>(screen), nullptr);
  EXPECT_FALSE(Player().HasDiplomatEnroute(Tag("LKL"))) << "nothing sent";
  EXPECT_TRUE(State().GetDiplomacy().GetOpenProposals().empty());
}
} // namespace

// A country at war with another calls the player into it: the dialog names the enemy and why the player is asked;
// its window ends 55 pixels below the fitted buttons' line. The player declines through SDL's queue.
TEST_F(DiplomacyRequestGLTest, ACallToWarIsShownInAWindowFittedToItsDescriptionAndDeclined)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  // The first pair of other countries, not allied, whose enemy is at peace with the player.
  CCountryTag caller;
  CCountryTag enemy;
  const CCountryTag player = Player().GetCountryTag();
  for (const char* first : {"WMA", "DUN", "LKL", "EGT"})
    for (const char* second : {"WMA", "DUN", "LKL", "EGT"})
      if (!caller.IsValid() && Tag(first) != Tag(second) && Tag(first) != player && Tag(second) != player &&
          Tag(second).GetCountry()->GetRelation(player).GetWar() == nullptr &&
          Tag(first).GetCountry()->GetRelation(Tag(second)).GetAlliance() == nullptr)
      {
        caller = Tag(first);
        enemy = Tag(second);
      }
  ASSERT_TRUE(caller.IsValid());
  CWar* war = caller.GetCountry()->GetRelation(enemy).GetWar();
  if (war == nullptr)
  {
    war = new CWar(CString("called war"));
    State().GetActiveWars().Append(war);
    war->AddAttacker(caller);
    war->AddDefender(enemy);
  }
  ASSERT_FALSE(war->IsPartOfWar(Player().GetCountryTag()));
  CCallAllyAction call(caller, Player().GetCountryTag(), enemy, State().GetCurrentDate());
  call.SetValue(true);
  call.AskRecipient(&screen);
  ASSERT_EQ(screen.GetDiploMessages().GetIcons().size(), 1u);
  CDiploIcon& icon = *screen.GetDiploMessages().GetIcons()[0];
  auto* dialog = dynamic_cast<CAskJoinWar*>(icon.GetDialog());
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(icon.GetButton(), nullptr);
  // The row takes its place on the next frame; the player opens the request from its icon.
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*icon.GetButton())));
  EXPECT_EQ(dialog->GetLeftShield(), caller);
  EXPECT_EQ(dialog->GetRightShield(), Player().GetCountryTag());
  EXPECT_NE(dialog->GetDescription().Find(enemy.GetName()), -1) << dialog->GetDescription().GetString();
  const CFixedWindow& window = *dialog->GetWindow();
  const int32_t buttons = PackedY(dialog->GetAgreeButton()->GetPosition());
  EXPECT_EQ(window.GetSize().y, buttons + 55);
  EXPECT_EQ(PackedY(dialog->GetDeclineButton()->GetPosition()), buttons);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/diplomacy_call_to_war.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetDeclineButton())));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(FindOpenDialog<CAskJoinWar>(screen), nullptr) << "answered and gone";
  EXPECT_TRUE(screen.GetDiploMessages().GetIcons().empty());
}
