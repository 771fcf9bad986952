// The politics screen on the sample world launched from the setup room, with laws and ideas set in the test: its
// lists follow the player's country, the law and idea candidates show their cost and whether they may be taken, the
// confirmations post the change and close the selection window, the puppet button waits for its country, and a
// player opens the screen from the top bar and changes a law through SDL's event queue.
#include "screens/politics/politicsview.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "espionage/strategicwarfare.h"
#include "events/decision.h"
#include "events/decisioncommand.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "ingame/politicsentries.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "messages/messagehandler.h"
#include "net/session.h"
#include "politics/ideology.h"
#include "politics/ideologydata.h"
#include "politics/minister.h"
#include "province/province.h"
#include "screens/encyclopedia/encyclopedia.h"
#include "screens/encyclopedia/wikipediadialog.h"
#include "screens/politics/currentchoiceentry.h"
#include "screens/politics/decisionentry.h"
#include "screens/politics/ideologyentry.h"
#include "screens/politics/politicsdialogs.h"
#include "screens/politics/possiblechoiceentry.h"
#include "screens/politics/puppetentries.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "support/loopbackserver.h"
#include "support/politicsgroups.h"
#include "support/scriptio.h"
#include "support/takendecisions.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Two law groups of three laws, two idea groups, one of them the "title", three policy groups and two governments,
// in the game's files in place of the sample world's, as the start-up reads them; the sample world's government
// positions.
class PoliticsViewTest : public InGameScreenTest
{
protected:
  // The files are written after the base set-up and before a test calls Launch, so the world
  // launched there finds these groups. A test that needs other groups has to replace them before
  // Launch too.
  void SetUp() override
  {
    InGameScreenTest::SetUp();
    // Levies are for no one.
    const std::initializer_list<SPoliticsGroupSpec> groups = {
        {POLITICS_LAWS, "press_law", {"free_press", "state_press", "censored_press"}},
        {POLITICS_LAWS, "army_law", {"volunteers", "conscripts", "levies = { allow = { always = no } }"}},
        {POLITICS_IDEAS, "culture", {"warrior", "scholar"}},
        {POLITICS_IDEAS, "title", {"republic", "kingdom"}},
        {POLITICS_POLICIES, "trade_policy", {"free_trade", "tariff_wall"}},
        {POLITICS_POLICIES, "industry_policy", {"private_firms", "planned_economy"}},
        {POLITICS_POLICIES, "school_policy", {"church_schools", "state_schools"}}};
    // One file is written for each kind, and the same list is passed every time together with the
    // kind wanted. The order of the list numbers the groups within their kind from 1: press_law is
    // law group 1 and army_law 2, culture is idea group 1 and title 2, and trade, industry and
    // school are policy groups 1 to 3. The tests use these numbers directly, so reordering the
    // list changes what they address.
    for (const EPoliticsKind kind : {POLITICS_LAWS, POLITICS_IDEAS, POLITICS_POLICIES})
      Put(PoliticsFileName(kind), PoliticsFileText(kind, groups));
    // The same seats and parties, one for life and one elected every four years.
    const std::string allowed = " social_democrat = yes market_liberal = yes neutral = yes head_of_state = yes "
                                "head_of_government = yes }\n";
    // The shared text ends with the closing brace and a newline, so it has to come last in both
    // entries. The first government gets no duration and no election, which the test of the outlaw
    // lock relies on; the second lasts 48 months and elects.
    Put("common/governments.txt",
        "test_republic = {" + allowed + "test_elected = { duration = 48 election = yes" + allowed);
  }
  void TearDown() override
  {
    // The base goes first because the player's pool holds plain addresses of the ministers owned
    // here. Freeing the ministers earlier would leave those addresses dangling while the base
    // still takes its part down. The databases go last, after the users of their groups and
    // choices.
    InGameScreenTest::TearDown();
    m_Ministers.clear();
    DestroyPoliticsDatabases();
  }

  // The group counts from 1 and the index from 0, so Choice(POLITICS_LAWS, 1, 2) is
  // censored_press. Neither is checked here. The tests compare the returned address with the
  // player's choice, so a match means the same definition and not merely the same name.
  static const CPoliticsChoice* Choice(EPoliticsKind kind, int32_t group, size_t index)
  {
    return GetPoliticsGroup(kind, group)->GetChoices()[index];
  }
  // Dereferenced without a check: the group must be one of those written in SetUp.
  static const CPoliticsGroup& Group(EPoliticsKind kind, int32_t group)
  {
    return *GetPoliticsGroup(kind, group);
  }
  // The player's laws, ideas and policies are the first of each group.
  CInGameScreen& Launch()
  {
    CInGameScreen& screen = LaunchFromTheSetupRoom();
    // View and the list helpers below go through m_Screen, so a test has to call Launch before
    // using them.
    m_Screen = &screen;
    // The loop starts at 1 because the numbered groups do, which is also why the count is an
    // exclusive bound: with two law groups it passes 1 and 2. Setting every choice here makes the
    // expected rows independent of what the sample world gave the player.
    for (const EPoliticsKind kind :
         {POLITICS_LAWS, POLITICS_IDEAS, POLITICS_POLICIES})
      for (int32_t group = 1; group < GetPoliticsGroupCount(kind); ++group)
        Player().SetPoliticsChoice(kind, group, *Choice(kind, group, 0));
    // Enough money for choices whose shown cost is 0.0. Tests about cost overwrite it with 0 or a
    // negative sum.
    Player().GetPool().Set(GOODS_MONEY, CFixedPoint(100));
    return screen;
  }
  // A view of another type would make the cast null and the dereference invalid, so this is for
  // screens that hold the politics view at that index.
  CPoliticsView& View() const { return *dynamic_cast<CPoliticsView*>(m_Screen->GetCountryView(CPoliticsView::LIST_INDEX)); }
  // Expected texts are looked up by key with the same grammar the display uses, so the checks
  // survive a rewording of the text files.
  static std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetString(); }
  // Collects the "which" text of the rows from top to bottom, so a comparison checks order as well
  // as content. A list that does not exist gives an empty vector, and the comparison with expected
  // rows then fails instead of crashing.
  std::vector<std::string> Shown(const char* list) const
  {
    std::vector<std::string> texts;
    const CGuiListbox* box = View().GetList(list);
    for (int32_t index = 0; box != nullptr && index < box->GetItemCount(); ++index)
      texts.push_back(Text(box->GetItem(index)->GetWindow(), "which"));
    return texts;
  }
  // Null when the window has no such list or the row is of another type. The pointer belongs to
  // the list and should be fetched again after the window has been opened for another group.
  CPossibleChoiceEntry* Candidate(const char* window, const char* list, int32_t index) const
  {
    CGuiListbox* box = View().GetSelectionList(window, list);
    return box != nullptr ? dynamic_cast<CPossibleChoiceEntry*>(box->GetItem(index)) : nullptr;
  }
  // The window itself must exist; a misspelt name is not caught here.
  bool IsSelectionShown(const char* name) const { return View().GetSelectionWindow(name)->IsVisible(); }

  // The key must name an ideology of the loaded world, since the result is dereferenced at once.
  // Its address identifies the party, which LegendRow depends on.
  static const CIdeology& Party(const char* key) { return *CIdeologyDataBase::GetInstance()->GetIdeology(key); }
  // A minister of the player's pool, of the party, who may hold the positions of those indices.
  CMinister& AddMinister(const char* name, const char* party, std::initializer_list<int32_t> positions)
  {
    // The id comes from the number of ministers made so far, read before the new one is appended:
    // the first gets 9300, the second 9301. Holding them through unique_ptr keeps their addresses
    // when the vector grows, so a reference such as ada stays good after more ministers are added.
    m_Ministers.push_back(std::make_unique<CMinister>(9300u + static_cast<uint32_t>(m_Ministers.size())));
    CMinister& minister = *m_Ministers.back();
    minister.SetName(CString(name));
    minister.SetIdeology(&Party(party));
    // Setting an entry for the position is what makes the minister eligible for it; the
    // personality itself may be null. A minister given HEAD_OF_STATE alone is therefore not
    // offered as head of government.
    for (const int32_t position : positions)
      minister.SetPersonality(position, nullptr);
    // The pool receives an address and m_Ministers keeps the ownership, hence the order in
    // TearDown.
    Player().AddPossibleMinister(&minister);
    return minister;
  }
  // Social democrats rule a government that allows social democrats, market liberals and neutrals.
  void SeatGovernment()
  {
    // This government holds no elections, so the election lock on outlawing has no effect until a
    // test switches to test_elected.
    Player().SetGovernment(FindGovernment("test_republic"));
    Player().SetRulingIdeology(Party("social_democrat"));
  }
  // Null unless the list holds exactly one row, so a list that shows two offices or none is caught
  // by the test's null check and not read as if its first row were the right one.
  CMinisterItem* MinisterRow(const char* list) const
  {
    const CGuiListbox* box = View().GetList(list);
    return box != nullptr && box->GetItemCount() == 1 ? dynamic_cast<CMinisterItem*>(box->GetItem(0)) : nullptr;
  }
  // The names come as shown, in capitals and with their colour code in front, such as the byte A7,
  // the letter C and then ADA BRIGHT. Expected values have to be written the same way. An absent
  // list gives an empty vector.
  std::vector<std::string> Candidates() const
  {
    std::vector<std::string> names;
    const CGuiListbox* box = View().GetSelectionList("minister_select_win", "minister_list_select_new");
    for (int32_t index = 0; box != nullptr && index < box->GetItemCount(); ++index)
      names.push_back(Text(box->GetItem(index)->GetWindow(), "name"));
    return names;
  }

  // Finds the row by the address of its ideology and not by its title, because the title's colour
  // code changes when the party is outlawed. Null when the party has no row.
  CIdeologyEntry* LegendRow(const char* party) const
  {
    const CGuiListbox* box = View().GetList("political_legend");
    for (int32_t index = 0; box != nullptr && index < box->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CIdeologyEntry*>(box->GetItem(index)); row != nullptr && &row->GetIdeology() == &Party(party))
        return row;
    return nullptr;
  }

  // Owns the ministers made by AddMinister for as long as the world may refer to them.
  std::vector<std::unique_ptr<CMinister>> m_Ministers;
};

// Indices into the government positions, as GetGovernmentPositionByIndex takes them. They depend
// on the order of the positions in the sample world: minister_list1 shows the first of these
// offices and minister_list2 the second.
constexpr int32_t HEAD_OF_STATE = 1;
constexpr int32_t HEAD_OF_GOVERNMENT = 2;
} // namespace

TEST_F(PoliticsViewTest, TheTopBarOpensTheScreenWithALawPerGroupTheTitleIdeaInTheHeadingAndAChangedLawTheNextFrame)
{
  CInGameScreen& screen = Launch();
  // SClickAccess presses the button object directly, without a pointer position or an event. The
  // tests at the end of the file cover the way through real input.
  SClickAccess::Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_politics"));
  ASSERT_TRUE(screen.IsCountryViewOpen(CPoliticsView::LIST_INDEX));
  EXPECT_EQ(View().GetAutomationArea(), 3);
  EXPECT_EQ(Shown("laws_listbox"), (std::vector<std::string>{"free_press", "volunteers"})) << "groups from the second";
  EXPECT_EQ(Shown("ideas_listbox"), (std::vector<std::string>{"warrior"})) << "the title group is no row";
  // The rows are checked straight after opening, but the labels are read after a frame has passed.
  // The expected heading joins the idea group's name with the current idea between two colour
  // codes, the second of which returns to the normal colour.
  Frame();
  EXPECT_EQ(Text(View().GetMainWindow(), "ideas_label"), "title: \xA7Yrepublic\xA7W");
  EXPECT_EQ(Text(View().GetMainWindow(), "laws_label"), "LAWS");
  for (const char* name : CPoliticsView::SELECTION_WINDOWS)
    EXPECT_FALSE(IsSelectionShown(name)) << name;

  // An event's change shows on the next frame.
  Player().SetPoliticsChoice(POLITICS_LAWS, 1, *Choice(POLITICS_LAWS, 1, 2));
  // Group 2 of the ideas is the title group, so this change has to appear in the heading while the
  // idea list stays as it was.
  Player().SetPoliticsChoice(POLITICS_IDEAS, 2, *Choice(POLITICS_IDEAS, 2, 1));
  Frame();
  EXPECT_EQ(Shown("laws_listbox"), (std::vector<std::string>{"censored_press", "volunteers"}));
  EXPECT_EQ(Text(View().GetMainWindow(), "ideas_label"), "title: \xA7Ykingdom\xA7W");

  // A group whose current law is missing shows no row, and one line names it.
  Player().SetPoliticsChoice(POLITICS_LAWS, 2, GetNullPoliticsChoice(POLITICS_LAWS));
  // Lines logged during the launch and the earlier frames are dropped, so the count below covers
  // the one rebuild that follows.
  m_Log.Clear();
  // Called directly and not through a frame, so that the list is built once and the number of
  // logged lines can be compared with exactly 1.
  View().BuildLawList();
  EXPECT_EQ(Shown("laws_listbox"), (std::vector<std::string>{"censored_press"}));
  // Counts lines that mention the group and ignores other lines of the same category, so an
  // unrelated message does not upset the test.
  size_t named = 0;
  for (const std::string& line : Logged(LOG_KERNEL_RELEASE))
    named += line.find("army_law") != std::string::npos ? 1 : 0;
  EXPECT_EQ(named, 1u);
}

TEST_F(PoliticsViewTest, ACandidateIsSelectableOnlyWhenAllowedAffordableAndNotCurrentAndItsTooltipSaysWhy)
{
  Launch();
  m_Screen->ShowCountryView(CPoliticsView::LIST_INDEX);
  const char* green = "\xA7G";
  const char* red = "\xA7R";
  // The three columns are the choices of army_law: volunteers, the current law; conscripts, open
  // to the player; and levies, which nobody may take. A null tip means that the tooltip must be
  // empty. The last case shows the order of the reasons: with money below 0 the current law still
  // says it is current, and levies still gives no reason.
  const struct
  {
    const char* what;
    int32_t money;
    bool selectable[3];
    const char* tip[3];
    const char* colour;
  } cases[] = {
      {"money 100", 100, {false, true, false}, {"POL_CURRENT_LAW", nullptr, nullptr}, green},
      {"money 0 against cost 0", 0, {false, true, false}, {"POL_CURRENT_LAW", nullptr, nullptr}, green},
      {"money below 0", -1, {false, false, false}, {"POL_CURRENT_LAW", "CANNOT_AFFORD", nullptr}, red},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    Player().GetPool().Set(GOODS_MONEY, CFixedPoint(c.money));
    // The selection is opened again for each sum of money, and the entries are fetched anew inside
    // the loop, since rows from the previous pass may be gone.
    View().OpenLawSelection(Group(POLITICS_LAWS, 2));
    ASSERT_TRUE(IsSelectionShown("law_selection_window"));
    EXPECT_EQ(Text(View().GetSelectionWindow("law_selection_window"), "category"), "army_law");
    for (int32_t index = 0; index < 3; ++index)
    {
      CPossibleChoiceEntry* entry = Candidate("law_selection_window", "law_list", index);
      ASSERT_NE(entry, nullptr) << index;
      EXPECT_EQ(entry->IsSelectable(), c.selectable[index]) << index;
      CButton* select = entry->GetWindow()->GetButton("select_button");
      // The flag on the entry and the state of its button are checked separately: the player meets
      // the button, and the two have to agree.
      EXPECT_EQ(!select->IsDisabledState(), c.selectable[index]) << index;
      const std::string tip = entry->GetToolTip(select).title.GetString();
      EXPECT_EQ(tip, c.tip[index] != nullptr ? Localised(c.tip[index]) : "") << index;
      // The cost follows the name in brackets, coloured by affordability alone. Levies is green
      // with enough money although it cannot be taken. The comparison is cost against money with
      // equality allowed: 0 against 0.0 is green, -1 against 0.0 is red.
      EXPECT_NE(Text(entry->GetWindow(), "name").find(std::string(c.colour) + "0.0\xA7W)"), std::string::npos)
          << Text(entry->GetWindow(), "name");
      EXPECT_EQ(entry->GetWindow()->GetIcon("current_indicator")->IsVisible(), index == 0) << index;
    }
  }
}

TEST_F(PoliticsViewTest, AgreeingToALawPostsOneChangeAndClosesTheSelectionDecliningKeepsItOpen)
{
  Launch();
  m_Screen->ShowCountryView(CPoliticsView::LIST_INDEX);
  CGuiListbox* laws = View().GetList("laws_listbox");
  // Row 0 is press_law, so pressing it has to open the candidates of that group; the candidate
  // clicked next is state_press.
  SClickAccess::Click(laws->GetItem(0)->GetWindow()->GetButton("select_button"));
  ASSERT_TRUE(IsSelectionShown("law_selection_window"));
  // The main background is hidden while a selection window is open.
  EXPECT_FALSE(View().GetMainWindow()->GetIcon("bg_politics_main")->IsVisible());

  SClickAccess::Click(Candidate("law_selection_window", "law_list", 1)->GetWindow()->GetButton("select_button"));
  auto* dialog = FindOpenDialog<CLawChangeConfirmDialog>(*m_Screen);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetTitle().GetString(), Localised("CONFIRM_CHANGE_LAW_TITLE"));
  EXPECT_NE(dialog->GetDescription().GetString().find("state_press"), std::string::npos) << "LAW";
  EXPECT_FALSE(dialog->GetWindow()->IsMoveable());
  SClickAccess::Click(dialog->GetDeclineButton());
  // The declined dialog is looked for after a frame, not straight after the click. From here on
  // the old pointer must not be used, which is why the dialog is found again below.
  Frame();
  EXPECT_EQ(FindOpenDialog<CLawChangeConfirmDialog>(*m_Screen), nullptr);
  EXPECT_TRUE(IsSelectionShown("law_selection_window")) << "declined";
  // The addresses are compared, so the law must still be the very definition that Launch set.
  EXPECT_EQ(&Player().GetPoliticsChoice(POLITICS_LAWS, 1), Choice(POLITICS_LAWS, 1, 0));

  SClickAccess::Click(Candidate("law_selection_window", "law_list", 1)->GetWindow()->GetButton("select_button"));
  dialog = FindOpenDialog<CLawChangeConfirmDialog>(*m_Screen);
  ASSERT_NE(dialog, nullptr);
  // Cleared between the declined and the agreed attempt, so that the messages counted below can
  // come from the agreement alone.
  CMessageHandler::Get().ClearHandledMessages();
  SClickAccess::Click(dialog->GetAgreeButton());
  // The window closes within the click, while the law itself changes later, when the posted
  // command runs. A check of the law at this point would still find the old one.
  EXPECT_FALSE(IsSelectionShown("law_selection_window")) << "agreed";
  Frame();
  Frame();
  EXPECT_EQ(&Player().GetPoliticsChoice(POLITICS_LAWS, 1), Choice(POLITICS_LAWS, 1, 1));
  // Messages may have no type, so that is tested before the name is read. The sum would be 2 if
  // agreeing posted the change twice, which the final law alone could not reveal.
  size_t changes = 0;
  for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
    changes += message.GetType() != nullptr && message.GetType()->GetName() == CString("LAW_APPOINTED") ? 1 : 0;
  EXPECT_EQ(changes, 1u) << "one command";
  EXPECT_EQ(Shown("laws_listbox"), (std::vector<std::string>{"state_press", "volunteers"}));

  // The idea's dialog names its idea by the same argument.
  View().OpenIdeaSelection(Group(POLITICS_IDEAS, 1));
  SClickAccess::Click(Candidate("idea_selection_window", "idea_list", 1)->GetWindow()->GetButton("select_button"));
  auto* idea = FindOpenDialog<CNIdeaChangeConfirmDialog>(*m_Screen);
  ASSERT_NE(idea, nullptr);
  EXPECT_NE(idea->GetDescription().GetString().find("scholar"), std::string::npos) << idea->GetDescription().GetString();
}

TEST_F(PoliticsViewTest, AfterAConfirmedPuppetTheButtonStaysDisabledUntilTheCountryOwnsAProvince)
{
  Launch();
  m_Screen->ShowCountryView(CPoliticsView::LIST_INDEX);
  // DUN loses its one province to the player, and its release is confirmed.
  const CTorDate today = State().GetCurrentDate();
  // Province 9 is the one DUN owns. Without it DUN has no province left and can be released again.
  State().GetProvince(9)->Conquer(m_Screen->GetPlayerTag(), today, false, true, false);
  ASSERT_EQ(Tag("DUN").GetCountry()->GetNumberOfOwnedProvinces(), 0);
  // The dialog is built here and not shown by the screen, so it stays alive through the frames
  // below and can be asked at the end whether it is still valid.
  CPuppetCreationDialogDialogue dialog(m_Screen, View(), Tag("DUN"), m_Screen->GetPlayerTag());
  // Dunmere and the player's three cores of DUN.
  EXPECT_EQ(CPuppetCreationDialogDialogue::CountProvinces(Tag("DUN"), m_Screen->GetPlayerTag()), 4);
  EXPECT_NE(dialog.GetDescription().GetString().find(" 4 "), std::string::npos) << dialog.GetDescription().GetString();
  EXPECT_EQ(dialog.GetLeftShield(), Tag("DUN"));
  // Set by hand, without a posted command, so nothing releases DUN by itself and the waiting state
  // can be watched until the test gives the province back.
  View().SetPendingPuppet(Tag("DUN"));
  CButton* puppet = View().GetMainWindow()->GetButton("create_puppet");
  // DUN still has no province after this frame, so the pending puppet must survive it and the
  // button must stay disabled.
  Frame();
  EXPECT_TRUE(puppet->IsDisabledState());
  EXPECT_EQ(View().GetPendingPuppet(), Tag("DUN"));
  State().GetProvince(9)->Conquer(Tag("DUN"), today, false, true, false);
  Frame();
  // The frame that finds DUN with a province drops the pending tag but leaves the button disabled;
  // the next frame judges the button from the player's list again. That is why two frames are
  // needed before its normal state can be expected.
  EXPECT_FALSE(View().GetPendingPuppet().IsValid());
  EXPECT_TRUE(puppet->IsDisabledState()) << "the frame that drops it";
  Frame();
  EXPECT_EQ(!puppet->IsDisabledState(), Player().CanCreatePuppet()) << "judged from the list again";
  // The dialog's condition is that the candidate owns no province, and the test has just handed
  // province 9 back.
  EXPECT_FALSE(dialog.IsValid()) << "DUN owns a province again";

  // A confirmed release whose command runs when an enemy holds every core it would hand over leaves the puppet
  // without a province: the button comes back once the command has run.
  State().GetProvince(9)->Conquer(m_Screen->GetPlayerTag(), today, false, true, false);
  // Two frames, to let the button settle again now that DUN has lost its province a second time.
  Frame();
  Frame();
  ASSERT_FALSE(puppet->IsDisabledState());
  SClickAccess::Click(puppet);
  CGuiListbox* list = View().GetSelectionList("puppet_select", "select_list");
  // The entry is searched by its tag, since the list may offer other candidates. The count is read
  // anew on each turn because the pick closes the selection window.
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (auto* entry = dynamic_cast<CPuppetEntry*>(list->GetItem(index)); entry != nullptr && entry->GetCandidate() == Tag("DUN"))
      SClickAccess::Click(entry->GetWindow()->GetButton("vassal_selection_button"));
  auto* agreed = FindOpenDialog<CPuppetCreationDialogDialogue>(*m_Screen);
  ASSERT_NE(agreed, nullptr);
  SClickAccess::Click(agreed->GetAgreeButton());
  // The tag becomes pending within the click on agree, before the command has run.
  ASSERT_EQ(View().GetPendingPuppet(), Tag("DUN"));
  std::vector<int32_t> cores;
  // This happens between the agreement and the frame that runs the command, which is the moment
  // under test. The ids are remembered so that control of exactly these provinces can be given
  // back later.
  for (const int32_t id : Tag("DUN").GetCountry()->GetCoreProvinces())
    if (CProvince* province = State().GetProvince(id); province != nullptr && province->GetOwner() == m_Screen->GetPlayerTag())
    {
      // The owner stays the player; only control passes to WMA. That is enough to keep a core from
      // being handed over.
      province->SetController(Tag("WMA"));
      cores.push_back(id);
    }
  ASSERT_FALSE(cores.empty());
  // These frames run the command and let the view notice it. The pending tag has to be dropped
  // although DUN still owns nothing: waiting for a province alone would keep the button disabled
  // for good.
  Frame();
  Frame();
  EXPECT_EQ(Tag("DUN").GetCountry()->GetNumberOfOwnedProvinces(), 0) << "the command handed nothing";
  EXPECT_FALSE(View().GetPendingPuppet().IsValid());
  // The player's cores back under his control: DUN is a candidate again and the button follows the list.
  for (const int32_t id : cores)
    State().GetProvince(id)->SetController(m_Screen->GetPlayerTag());
  Frame();
  EXPECT_EQ(!puppet->IsDisabledState(), Player().CanCreatePuppet());
  EXPECT_TRUE(Player().CanCreatePuppet());
}

TEST_F(PoliticsViewTest, ThePuppetListNamesTheCoresTheCandidateWouldGetAndItsPickAsksFirst)
{
  Launch();
  m_Screen->ShowCountryView(CPoliticsView::LIST_INDEX);
  const CTorDate today = State().GetCurrentDate();
  State().GetProvince(9)->Conquer(m_Screen->GetPlayerTag(), today, false, true, false);
  // The list of possible puppets already holds DUN right after the conquest, but the button needs
  // the following frame to take it over.
  ASSERT_TRUE(Player().GetPossiblePuppets().Contains(Tag("DUN")));
  Frame();
  ASSERT_FALSE(View().GetMainWindow()->GetButton("create_puppet")->IsDisabledState());

  // Through the button, the law selection closing.
  View().OpenLawSelection(Group(POLITICS_LAWS, 1));
  // The law selection was opened just before, so this click also shows that opening one selection
  // window closes the other.
  SClickAccess::Click(View().GetMainWindow()->GetButton("create_puppet"));
  ASSERT_TRUE(IsSelectionShown("puppet_select"));
  EXPECT_FALSE(IsSelectionShown("law_selection_window"));
  CGuiListbox* list = View().GetSelectionList("puppet_select", "select_list");
  ASSERT_EQ(list->GetItemCount(), Player().GetPossiblePuppets().GetSize());
  // A copy of the player's candidates in their order, against which the rows are compared one by
  // one. The counts were asserted equal first, so the index below stays within the copy.
  std::vector<CCountryTag> order;
  for (const CCountryTag& tag : Player().GetPossiblePuppets())
    order.push_back(tag);
  CPuppetEntry* dunmere = nullptr;
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
  {
    auto* entry = dynamic_cast<CPuppetEntry*>(list->GetItem(index));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetCandidate(), order[static_cast<size_t>(index)]) << "in the list's order";
    if (entry->GetCandidate() == Tag("DUN"))
      dunmere = entry;
  }
  ASSERT_NE(dunmere, nullptr);
  EXPECT_EQ(Text(dunmere->GetWindow(), "name"), Tag("DUN").GetName().GetString());
  EXPECT_EQ(dunmere->GetProvinces().size(), 4u);
  // The expected text is built from the same key and argument as the row's. The plain search for
  // the digit 4 below guards against a text that ignores its argument, which would make both sides
  // equal without showing a number.
  LocalisedText four = GetText(TEXT_TAG, "VASSALPROVNUM");
  four.SetArgument("NUMBER", CString("4"));
  EXPECT_EQ(Text(dunmere->GetWindow(), "provinces"), four.ToString(GetDisplayGrammar()).GetString());
  EXPECT_NE(Text(dunmere->GetWindow(), "provinces").find('4'), std::string::npos);

  // A core an enemy controls is not counted, in the entry as in the dialog; up to three are named.
  const std::vector<int32_t> cores = dunmere->GetProvinces();
  // Evaluated at once for the first two cores: the heading text, a space, the first name, a comma
  // and the second name. With a count of 0 the heading alone would be left, which is what the
  // entry without provinces is expected to show.
  const std::string names = [&](size_t count) {
    std::string text = Localised("VASSALPROV");
    for (size_t index = 0; index < count; ++index)
      text += (index == 0 ? " " : ", ") + State().GetProvince(cores[index])->GetName().GetString();
    return text;
  }(2);
  // DUN has four cores here, so handing over those from the third on leaves two that the player
  // both owns and controls, few enough to be named instead of counted.
  for (size_t index = 2; index < cores.size(); ++index)
    State().GetProvince(cores[index])->SetController(Tag("WMA"));
  // A new entry is made for each situation instead of reading the old row again, so its text is
  // worked out from the control set just before.
  CPuppetEntry two(m_Screen, Tag("DUN"), View());
  EXPECT_EQ(Text(two.GetWindow(), "provinces"), names);
  EXPECT_EQ(CPuppetCreationDialogDialogue::CountProvinces(Tag("DUN"), m_Screen->GetPlayerTag()), 2);
  for (const int32_t id : cores)
    State().GetProvince(id)->SetController(Tag("WMA"));
  CPuppetEntry none(m_Screen, Tag("DUN"), View());
  EXPECT_EQ(Text(none.GetWindow(), "provinces"), Localised("VASSALPROV"));
  // Control goes back before the pick, so that agreeing to the release refers to a candidate with
  // its cores.
  for (const int32_t id : cores)
    State().GetProvince(id)->SetController(m_Screen->GetPlayerTag());

  // The pick asks first; the window closes before the dialog shows, and agreeing makes the puppet pending.
  SClickAccess::Click(dunmere->GetWindow()->GetButton("vassal_selection_button"));
  EXPECT_FALSE(IsSelectionShown("puppet_select"));
  auto* dialog = FindOpenDialog<CPuppetCreationDialogDialogue>(*m_Screen);
  ASSERT_NE(dialog, nullptr);
  SClickAccess::Click(dialog->GetAgreeButton());
  EXPECT_EQ(View().GetPendingPuppet(), Tag("DUN"));
  EXPECT_TRUE(View().GetMainWindow()->GetButton("create_puppet")->IsDisabledState());
}

TEST_F(PoliticsViewTest, TheLiberationListOffersTheExilesWhoseCapitalThePlayerHoldsAndTheButtonSaysWhy)
{
  Launch();
  m_Screen->ShowCountryView(CPoliticsView::LIST_INDEX);
  // WMA is at peace with the player.
  CCountry& exile = *Tag("WMA").GetCountry();
  // Makes sure that the peace the cases assume really holds in the sample world; otherwise a
  // failure below could come from the war and not from the rule tested.
  ASSERT_FALSE(exile.IsEnemy(m_Screen->GetPlayerTag()));
  ASSERT_NE(exile.GetCapitalLocation(), nullptr);
  CProvince& capital = *exile.GetCapitalLocation();
  CFaction* faction = CIdeologyDataBase::GetInstance()->GetAlliesGroup()->GetFaction();
  const std::string exileLine = "@WMA - " + capital.GetName().GetString() + " (@WMA)";
  // The cases show which reason wins. Holding the exile's capital is enough even without a
  // faction. Otherwise a missing faction is named first, then the player's own exile, and then
  // either the exiles still possible, one line each, or the lack of any.
  const struct
  {
    const char* what;
    bool exileInExile;
    bool playerHoldsCapital;
    bool playerInFaction;
    bool playerInExile;
    std::string text;
  } cases[] = {
      {"an exile whose capital the player holds", true, true, false, false, Localised("POL_LIB_COUNTRY_YES")},
      {"no faction", true, false, false, false, Localised("POL_LIB_C_NO_FACTION")},
      {"the player in exile itself", true, false, true, true, Localised("POL_LIB_C_WE_EXILE")},
      {"an exile elsewhere", true, false, true, false, Localised("POL_LIB_C_POSSIBLE") + "\n" + exileLine},
      {"no exile", false, false, true, false, Localised("POL_LIB_C_NO_EXILES")},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    exile.SetGovernmentInExile(c.exileInExile);
    // Only the controller changes, so holding the capital here means controlling it, not owning
    // it.
    capital.SetController(c.playerHoldsCapital ? m_Screen->GetPlayerTag() : Tag("WMA"));
    Player().SetFaction(c.playerInFaction ? faction : nullptr);
    Player().SetGovernmentInExile(c.playerInExile);
    // The tooltip is asked directly after the state is set, with no frame between: it is worked
    // out on request, unlike the button's enabled state, which is read after a frame below.
    EXPECT_EQ(View().GetToolTip(View().GetMainWindow()->GetButton("liberate_country")).title.GetString(), c.text);
  }
  // The last case left WMA out of exile, so the state that permits a liberation is set up again
  // before the button is tried.
  Player().SetGovernmentInExile(false);
  exile.SetGovernmentInExile(true);
  capital.SetController(m_Screen->GetPlayerTag());
  Frame();
  ASSERT_FALSE(View().GetMainWindow()->GetButton("liberate_country")->IsDisabledState());
  SClickAccess::Click(View().GetMainWindow()->GetButton("liberate_country"));
  ASSERT_TRUE(IsSelectionShown("liberate_select"));
  CGuiListbox* list = View().GetSelectionList("liberate_select", "select_list");
  ASSERT_EQ(list->GetItemCount(), 1);
  auto* entry = dynamic_cast<CLiberateEntry*>(list->GetItem(0));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetCandidate(), Tag("WMA"));
  // Unlike a puppet's row, an exile's row has no text box for provinces at all, so the lookup
  // itself must give null.
  EXPECT_EQ(entry->GetWindow()->GetInstantTextBox("provinces"), nullptr) << "no province text";
  EXPECT_EQ(View().GetToolTip(entry->GetWindow()->GetButton("selection_button")).title.GetString(), "");
  SClickAccess::Click(entry->GetWindow()->GetButton("selection_button"));
  EXPECT_FALSE(IsSelectionShown("liberate_select"));
  EXPECT_NE(FindOpenDialog<CLiberateCreationDialogDialogue>(*m_Screen), nullptr);
}

TEST_F(PoliticsViewTest, TheStrategicWarfareValuesAndTheStatusIconsSayWhatTheyStandFor)
{
  Launch();
  SeatGovernment();
  m_Screen->ShowCountryView(CPoliticsView::LIST_INDEX);
  CStrategicWarfare& warfare = Player().GetStrategicWarfare();
  // A rating of 100 weighs each event by 1.
  Player().SetEconomyRating(CFixedPoint(100));
  // Raw values are thousandths: 1235 stands for 1.235 and shows as 1.24, and -1996 stands for
  // -1.996 and shows as -2.00. With cut-off digits they would be 1.23 and -1.99, so these inputs
  // tell rounding from truncation.
  warfare.AddAllies(CFixedPoint::FromRaw(1235), CTorDate());
  warfare.AddConvoy(CFixedPoint::FromRaw(-1996), CTorDate());
  Frame();
  const CFixedWindow* strat = View().GetMainWindow()->GetWindow("strat_warfare");
  ASSERT_NE(strat, nullptr);
  // The literal is split after the escape because C is a hexadecimal digit: in one piece the
  // compiler would take the C and the digits after it as part of the escape. Codes such as Y, R or
  // G do not have this problem.
  EXPECT_EQ(Text(strat, "allies_val"), "\xA7" "C1.24") << "half away from zero";
  EXPECT_EQ(Text(strat, "partisans_val"), "\xA7" "C0.00");
  EXPECT_EQ(Text(strat, "nuke_val"), "\xA7" "R0.00");
  EXPECT_EQ(Text(strat, "convoys_val"), "") << "the convoy impact only in its tooltip";

  const auto tip = [&](CGuiObject* element) { return View().GetToolTip(element); };
  // Names of icons and of text boxes share one table, and an empty text means that the tooltip
  // must have a title only.
  const struct
  {
    const char* element;
    std::string title;
    std::string text;
  } cases[] = {
      {"convoys_icon", Localised("POL_SW_CON_IRO"), Localised("POL_SW_CON_DRO")},
      {"allies_icon", Localised("POL_SW_ALL_IRO"), Localised("POL_SW_ALL_DRO")},
      {"bombs_icon", Localised("POL_SW_BOM_IRO"), Localised("POL_SW_BOM_DRO")},
      {"partisans_icon", Localised("POL_SW_PAR_IRO"), ""},
      {"nuke_icon", Localised("POL_SW_NUK_IRO"), ""},
      {"convoys_val", Localised("POL_SW_CON") + " -2.00", ""},
      {"allies_val", Localised("POL_SW_ALL") + " 1.24", ""},
  };
  for (const auto& c : cases)
  {
    // The icon is tried first and then the text box, since the table does not say which kind an
    // element is. If neither exists the assertion names the element.
    CGuiObject* element = strat->GetIcon(c.element);
    if (element == nullptr)
      element = strat->GetInstantTextBox(c.element);
    ASSERT_NE(element, nullptr) << c.element;
    EXPECT_EQ(tip(element).title.GetString(), c.title) << c.element;
    EXPECT_EQ(tip(element).text.GetString(), c.text) << c.element;
  }
  EXPECT_EQ(tip(View().GetMainWindow()->GetIcon("ruling_ideology_icon")).title,
            Party("social_democrat").GetPartyName(Player().GetCountryTag()));
  Player().SetFaction(nullptr);
  EXPECT_EQ(tip(View().GetMainWindow()->GetIcon("faction_symbol_icon")).title.GetString(), "") << "no faction";
  // The flag strip is addressed by the country's index, so the frame must equal it exactly.
  EXPECT_EQ(View().GetMainWindow()->GetIcon("country_flag")->GetFrame(), Player().GetCountryTag().GetIndex());
}

TEST_F(PoliticsViewTest, TheOrganisationChartShowsEachPartysOrganisationInWholePointsAndTellsItsValue)
{
  Launch();
  m_Screen->ShowCountryView(CPoliticsView::LIST_INDEX);
  // The bar drops the fraction while the tooltip rounds to two digits. A raw value of 35600 is
  // 35.6 points: frame 35, text 35.60. A raw value of 999 is 0.999 points: frame 0, yet the text
  // reads 1.00. The ends of the range, 0 and 100, have frames of their own.
  const struct
  {
    const char* party;
    int32_t raw;
    int32_t frame;
    const char* shown;
  } cases[] = {
      {"social_conservative", 35600, 35, "35.60"},
      {"fascistic", 0, 0, "0.00"},
      {"neutral", 100000, 100, "100.00"},
      {"market_liberal", 999, 0, "1.00"},
  };
  for (const auto& c : cases)
    Player().GetOrganization().SetValue(Party(c.party).GetIndex(), CFixedPoint::FromRaw(c.raw));
  Frame();
  const CFixedWindow* chart = View().GetMainWindow()->GetWindow("org_chart");
  ASSERT_NE(chart, nullptr);
  for (const auto& c : cases)
  {
    // The icon's name is the party's key followed by "_org", so a renamed ideology or icon shows
    // up here as a null.
    CIcon* bar = chart->GetIcon(CString(c.party) + "_org");
    ASSERT_NE(bar, nullptr) << c.party;
    EXPECT_EQ(bar->GetFrame(), c.frame) << c.party;
    const SToolTipText tip = View().GetToolTip(bar);
    EXPECT_EQ(tip.title.GetString(),
              Party(c.party).GetPartyNameWithIdeology(Player().GetCountryTag()).GetString() + ": " + c.shown) << c.party;
    EXPECT_EQ(tip.text.GetString(), Localised("PO_NO_CHANGE"));
  }
  // A change shows the next frame.
  Player().GetOrganization().SetValue(Party("fascistic").GetIndex(), CFixedPoint(12));
  Frame();
  EXPECT_EQ(chart->GetIcon("fascistic_org")->GetFrame(), 12);
}

TEST_F(PoliticsViewTest, TheDecisionsListShowsTheAllowedOnesFirstNeverTheInternationalOnesAndTakesOne)
{
  Launch();
  // The decision table is shared by the whole program, so it is emptied first and the last line of
  // the test loads the usual decisions again for whatever runs next.
  CDecisionTable::Get().Clear();
  CDecisionTable::Get().Read(*MakeReader(R"(
diplomatic_decisions = {
a_first = { }
b_blocked = { allow = { has_country_flag = unlocked } }
c_hidden = { potential = { has_country_flag = revealed } }
d_abroad = { category = international }
e_second = { category = national }
f_later = { allow = { has_country_flag = unlocked } }
}
political_decisions = { g_political = { } }
)"));
  // The screen is opened after the table has been filled, so that its list is built from these
  // decisions.
  m_Screen->ShowCountryView(CPoliticsView::LIST_INDEX);
  // Reads the keys from the decisions behind the rows and not from their texts. The expected order
  // is worked out thus: a_first and e_second are allowed and go in front one after the other,
  // giving e_second, a_first; b_blocked and f_later follow. The entry of the political_decisions
  // block is not expected in this list either.
  const auto shown = [&] {
    std::vector<std::string> keys;
    const CGuiListbox* list = View().GetList("decisions_listbox");
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
      keys.push_back(dynamic_cast<CDecisionEntry*>(list->GetItem(index))->GetDecision().GetKey().GetString());
    return keys;
  };
  // The allowed ones the later first, then the others in table order; neither the hidden nor the international.
  EXPECT_EQ(shown(), (std::vector<std::string>{"e_second", "a_first", "b_blocked", "f_later"}));
  // Row 2 is b_blocked, the first of those that may not be taken yet.
  CGuiListbox* list = View().GetList("decisions_listbox");
  CButton* blocked = list->GetItem(2)->GetWindow()->GetButton("select_button");
  EXPECT_TRUE(blocked->IsDisabledState());
  // The tooltip over the information icon names the conditions; the screen asks the row.
  CString conditions;
  // The tip has to occur within this full description and need not equal it. An empty tip would be
  // found in any text, which is why the test first demands that it is not empty.
  CDecisionTable::Get().FindDecision(CString("b_blocked"))->GetAllow().GetDescription(conditions, CEventScope());
  ASSERT_FALSE(conditions.IsEmpty());
  const std::string tip =
      View().GetToolTip(list->GetItem(2)->GetWindow()->GetIcon("info_icon")).title.GetString();
  EXPECT_FALSE(tip.empty());
  EXPECT_NE(conditions.GetString().find(tip), std::string::npos) << tip;
  EXPECT_EQ(View().GetToolTip(list->GetItem(2)->GetWindow()->GetButton("select_button")).title.GetString(), "");
  // Setting the flag fulfils the condition of b_blocked. The button fetched earlier is read again
  // after the frame, so the row must be updated in place and not replaced.
  Player().GetFlags().SetFlag(CString("unlocked"));
  Frame();
  EXPECT_FALSE(blocked->IsDisabledState()) << "judged again every frame";

  // Row 0 is e_second. The decision is taken by command, hence the frames before the count is
  // read.
  SClickAccess::Click(list->GetItem(0)->GetWindow()->GetButton("select_button"));
  Frame();
  Frame();
  EXPECT_EQ(CountTakenDecisions(Player(), "e_second"), 1);
  CDecisionTable::Get().Load();
}

TEST_F(PoliticsViewTest, PoliciesShowOddGroupsLeftEvenRightAndAConfirmedCandidateChangesThePolicy)
{
  Launch();
  m_Screen->ShowCountryView(CPoliticsView::LIST_INDEX);
  const auto policies = [&](const char* list) {
    std::vector<std::string> texts;
    const CGuiListbox* box = View().GetList(list);
    for (int32_t index = 0; box != nullptr && index < box->GetItemCount(); ++index)
      texts.push_back(Text(box->GetItem(index)->GetWindow(), "which"));
    return texts;
  };
  EXPECT_EQ(policies("policies_list1"), (std::vector<std::string>{"free_trade", "church_schools"})) << "groups 1 and 3";
  EXPECT_EQ(policies("policies_list2"), (std::vector<std::string>{"private_firms"})) << "group 2";
  CStandardlistboxItem* trade = View().GetList("policies_list1")->GetItem(0);
  // The row's category is the group's key in capitals, unlike the heading of the law window, which
  // shows army_law as written.
  EXPECT_EQ(Text(trade->GetWindow(), "category"), "TRADE_POLICY");
  EXPECT_FALSE(trade->GetWindow()->GetButton("select_button")->IsDisabledState()) << "replace mode";
  // Remembered before the change, to compare the player's new policy with this definition by
  // address.
  const CPoliticsChoice* tariffWall = Choice(POLITICS_POLICIES, 1, 1);

  // Pressing the policy opens its group's candidates: the current one not selectable.
  SClickAccess::Click(trade->GetWindow()->GetButton("select_button"));
  ASSERT_TRUE(IsSelectionShown("gov_policy_selection_window"));
  EXPECT_FALSE(IsSelectionShown("law_selection_window"));
  // Candidates keep the order of the group: index 0 is free_trade, the policy in force, and index
  // 1 tariff_wall.
  CPossibleChoiceEntry* current = Candidate("gov_policy_selection_window", "gov_policy_list", 0);
  CPossibleChoiceEntry* other = Candidate("gov_policy_selection_window", "gov_policy_list", 1);
  ASSERT_NE(current, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(current->IsSelectable());
  EXPECT_EQ(current->GetToolTip(current->GetWindow()->GetButton("select_button")).title.GetString(),
            Localised("POL_CURRENT_POLICY"));
  EXPECT_TRUE(other->IsSelectable());
  EXPECT_EQ(Text(other->GetWindow(), "name"), "tariff_wall (\xA7G0.0\xA7W)");

  SClickAccess::Click(other->GetWindow()->GetButton("select_button"));
  auto* dialog = FindOpenDialog<CPolicyChangeConfirmDialog>(*m_Screen);
  ASSERT_NE(dialog, nullptr);
  SClickAccess::Click(dialog->GetAgreeButton());
  EXPECT_FALSE(IsSelectionShown("gov_policy_selection_window"));
  Frame();
  Frame();
  // GetPolicyFromIndex takes the group number, so 1 is trade_policy.
  EXPECT_EQ(&Player().GetPolicyFromIndex(1), tariffWall);
  EXPECT_EQ(policies("policies_list1"), (std::vector<std::string>{"tariff_wall", "church_schools"}));

  // An event's change shows on the next frame; negative money makes every candidate unaffordable.
  Player().SetPoliticsChoice(POLITICS_POLICIES, 2, *Choice(POLITICS_POLICIES, 2, 1));
  Frame();
  EXPECT_EQ(policies("policies_list2"), (std::vector<std::string>{"planned_economy"}));
  // Below the cost of 0.0, so even a free policy counts as too dear.
  Player().GetPool().Set(GOODS_MONEY, CFixedPoint(-1));
  View().OpenGovPolicySelection(Group(POLITICS_POLICIES, 3));
  // The window now shows another group, so the entry must be fetched again; index 1 is
  // state_schools here.
  other = Candidate("gov_policy_selection_window", "gov_policy_list", 1);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(other->IsSelectable());
  EXPECT_EQ(other->GetToolTip(other->GetWindow()->GetButton("select_button")).title.GetString(), Localised("CANNOT_AFFORD"));
  EXPECT_EQ(Text(other->GetWindow(), "name"), "state_schools (\xA7R0.0\xA7W)");
}

TEST_F(PoliticsViewTest, APolicyRowOutsideTheScreenOffersNothingToPressAndItsInfoTipPointsToTheEncyclopedia)
{
  Launch();
  const CPoliticsChoice& policy = *Choice(POLITICS_POLICIES, 2, 1);
  // The entry is made without the view and is given its policy directly. It shows planned_economy
  // although the player's own policy in that group is private_firms, and without a view to open
  // the candidates in, it has no replace mode.
  CGovPolicyEntry entry(CCurrentGovPolicyEntry::TEMPLATE, m_Screen, &policy);
  ASSERT_NE(entry.GetWindow(), nullptr);
  EXPECT_FALSE(entry.IsReplaceMode());
  EXPECT_TRUE(entry.GetWindow()->GetButton("select_button")->IsDisabledState());
  EXPECT_EQ(Text(entry.GetWindow(), "which"), "planned_economy");
  EXPECT_EQ(Text(entry.GetWindow(), "category"), "INDUSTRY_POLICY");
  // The title comes from the policy's key with "_desc" appended, and the second text tells that a
  // press opens the encyclopedia.
  const SToolTipText info = entry.GetToolTip(entry.GetWindow()->GetButton("info_policy_button"));
  EXPECT_EQ(info.title.GetString(), Localised("planned_economy_desc"));
  EXPECT_EQ(info.text.GetString(), Localised("PRESS_TO_WIKI"));
  EXPECT_EQ(entry.GetToolTip(entry.GetWindow()->GetIcon("govphoto")).title, policy.BuildFullTooltip());
}

TEST_F(PoliticsViewTest, AMinisterRowShowsTheHolderOrTheRegencyAndItsReplaceButtonSaysWhyItIsDisabled)
{
  Launch();
  SeatGovernment();
  m_Screen->ShowCountryView(CPoliticsView::LIST_INDEX);
  CMinisterItem* state = MinisterRow("minister_list1");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(Text(state->GetWindow(), "title"), "head_of_state");
  // An empty office, whoever the world seated.
  Player().SetMinister(HEAD_OF_STATE, CMinister::GetNull());
  // The row looked up before the change is read again after this frame, so it has to follow the
  // office without being rebuilt.
  Frame();
  EXPECT_EQ(Text(state->GetWindow(), "name"), Localised("REGENCY_COUNCIL"));
  EXPECT_EQ(Text(state->GetWindow(), "personality"), "");
  EXPECT_FALSE(state->GetWindow()->GetIcon("legend_color")->IsVisible());

  // The holder shows the frame after taking office.
  CMinister& ada = AddMinister("Ada Bright", "social_democrat", {HEAD_OF_STATE, HEAD_OF_GOVERNMENT});
  Player().SetMinister(HEAD_OF_STATE, ada);
  Frame();
  // The holder's name is shown in capitals behind a colour code, although the minister was named
  // in mixed case.
  EXPECT_EQ(Text(state->GetWindow(), "name"), "\xA7" "CADA BRIGHT");
  EXPECT_TRUE(state->GetWindow()->GetIcon("legend_color")->IsVisible());
  EXPECT_EQ(state->GetToolTip(state->GetWindow()->GetIcon("legend_color")).title,
            Party("social_democrat").GetPartyNameWithIdeology(Player().GetCountryTag()));

  // The replace button of a row made for each case; the rules are judged when the minister shown changes.
  CMinister& cy = AddMinister("Cy Dorn", "social_conservative", {HEAD_OF_GOVERNMENT});
  const CGovernmentPosition& government =
      *CGovernmentPositionDataBase::GetInstance()->GetGovernmentPositionByIndex(HEAD_OF_GOVERNMENT);
  // The cases build on one another, so their order matters. In the first, Cy Dorn is the other
  // minister for the post, and his party is not allowed. The second adds Bo Carr, who would be
  // allowed, but Ada is a moral leader. The third adds nobody: Bo Carr is still in the pool, and
  // with Ada no longer a moral leader the button is enabled.
  const struct
  {
    const char* what;
    bool moralLeader;
    const char* other;
    const char* otherParty;
    bool enabled;
    const char* tip;
  } cases[] = {
      {"only a minister the government does not allow could take over", false, nullptr, nullptr, false, "NO_REPLACE_MINISTER"},
      {"a moral leader", true, "Bo Carr", "market_liberal", false, "MORAL_LEADER"},
      {"another allowed minister could take over", false, nullptr, nullptr, true, nullptr},
  };
  // Ada holds both offices from here on. The cases look at the head of government alone.
  Player().SetMinister(HEAD_OF_GOVERNMENT, ada);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    ada.SetMoralLeader(c.moralLeader);
    if (c.other != nullptr)
      AddMinister(c.other, c.otherParty, {HEAD_OF_GOVERNMENT});
    // Passing no minister makes the row follow the holder of the office, here Ada, which is why
    // her flag decides the second case. A new row is made for each case so that the rules are
    // judged with the pool as it is then.
    CMinisterItem row(CMinisterItem::LIST_TEMPLATE, m_Screen, CCountryTag(), &government, nullptr, true);
    CButton* replace = row.GetWindow()->GetButton("replace_minister");
    EXPECT_EQ(!replace->IsDisabledState(), c.enabled);
    EXPECT_EQ(row.GetToolTip(replace).title.GetString(), c.tip != nullptr ? Localised(c.tip) : "");
    EXPECT_EQ(row.GetToolTip(row.GetWindow()->GetInstantTextBox("name")).title.GetString(), "head_of_government");
  }

  // A candidate that does not hold the position may always be picked; a message popup's row has no view.
  CMinisterItem candidate(CMinisterItem::SELECT_TEMPLATE, m_Screen, CCountryTag(), &government, &cy, false);
  EXPECT_EQ(Text(candidate.GetWindow(), "name"), "\xA7" "CCY DORN");
  // A row of the selection window uses the same button name as the office's row but with the text
  // for choosing. Cy Dorn gets it although the government would not allow his party.
  EXPECT_EQ(candidate.GetWindow()->GetButton("replace_minister")->GetText().GetString(), Localised("SELECT"));
}

TEST_F(PoliticsViewTest, TheReplaceButtonOffersTheRulingGroupsAllowedMinistersAndAPickPostsOneAppointment)
{
  Launch();
  SeatGovernment();
  // Each minister stands for one rule: Ada is the holder, Bo an allowed party of the same group,
  // Cy a party of another group, Di a party the government forbids, Ed a second member of the
  // ruling party, and Flo a ruling party member without the post. Three of the six remain.
  CMinister& ada = AddMinister("Ada Bright", "social_democrat", {HEAD_OF_STATE, HEAD_OF_GOVERNMENT});
  AddMinister("Bo Carr", "market_liberal", {HEAD_OF_GOVERNMENT});
  AddMinister("Cy Dorn", "neutral", {HEAD_OF_GOVERNMENT});
  AddMinister("Di Eck", "social_conservative", {HEAD_OF_GOVERNMENT});
  CMinister& ed = AddMinister("Ed Fahl", "social_democrat", {HEAD_OF_GOVERNMENT});
  AddMinister("Flo Gast", "social_democrat", {HEAD_OF_STATE});
  Player().SetMinister(HEAD_OF_GOVERNMENT, ada);
  m_Screen->ShowCountryView(CPoliticsView::LIST_INDEX);
  CMinisterItem* government = MinisterRow("minister_list2");
  ASSERT_NE(government, nullptr);
  CButton* replace = government->GetWindow()->GetButton("replace_minister");
  EXPECT_EQ(replace->GetText().GetString(), Localised("REPLACE_MINISTER_B"));
  ASSERT_FALSE(replace->IsDisabledState());

  // Opened beforehand so that the replace button has a window to close.
  View().OpenLawSelection(Group(POLITICS_LAWS, 1));
  SClickAccess::Click(replace);
  ASSERT_TRUE(IsSelectionShown("minister_select_win"));
  EXPECT_FALSE(IsSelectionShown("law_selection_window"));
  EXPECT_EQ(Text(View().GetSelectionWindow("minister_select_win"), "minister_position"), "\xA7" "Chead_of_government");
  // The holder stays among them; the neutral is of another group, the conservative not allowed, Flo no head of
  // government.
  EXPECT_EQ(Candidates(), (std::vector<std::string>{"\xA7" "CADA BRIGHT", "\xA7" "CBO CARR", "\xA7" "CED FAHL"}));

  CMessageHandler::Get().ClearHandledMessages();
  // Ed is the third of the offered ministers. He differs from the holder, so the appointment is a
  // real change that can be seen in the office and in the row.
  CStandardlistboxItem* pick = View().GetSelectionList("minister_select_win", "minister_list_select_new")->GetItem(2);
  SClickAccess::Click(pick->GetWindow()->GetButton("replace_minister"));
  EXPECT_FALSE(IsSelectionShown("minister_select_win")) << "closed at once";
  EXPECT_EQ(Text(government->GetWindow(), "name"), "\xA7" "CADA BRIGHT") << "until the command is carried out";
  Frame();
  Frame();
  EXPECT_EQ(&Player().GetMinister(HEAD_OF_GOVERNMENT), &ed);
  EXPECT_EQ(Text(government->GetWindow(), "name"), "\xA7" "CED FAHL");
  // Counted for the same reason as with the laws: two commands for one click would leave the same
  // holder and go unnoticed otherwise.
  size_t appointments = 0;
  for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
    appointments += message.GetType() != nullptr && message.GetType()->GetName() == CString("MINISTER_APPOINTED") ? 1 : 0;
  EXPECT_EQ(appointments, 1u) << "one command";
}

TEST(IdeologyLegendCurve, TheMiddleStandsFurthestOutWithItsNeighboursCorrections)
{
  // Nine ideologies (the null one counted), a cosine offset of 40: cos 40°, 20°, 13° and 10° for a distance of one
  // to four from the middle, then 4, 0, 5 and -3 for a distance of 0, 1, 2 and more.
  const struct
  {
    // With nine entries numbered from 0 the middle is 4, so 3 and 5 both lie one step away and
    // give 62, and 0 and 8 both lie four steps away and give 19. Without the corrections the
    // places for distances 0 to 4 are 62, 62, 30, 24 and 22, so the curve flattens outwards.
    int32_t index;
    // Added to the place unchanged: the middle gives 66 with 0 and 73 with 7.
    int32_t xOffset;
    int32_t place;
  } cases[] = {{4, 0, 66}, {3, 0, 62}, {5, 0, 62}, {2, 0, 35}, {1, 0, 21}, {8, 0, 19}, {4, 7, 73}, {0, 0, 19}};
  for (const auto& c : cases)
    EXPECT_EQ(CIdeologyEntry::CurvePlace(9, c.index, 40, c.xOffset), c.place) << c.index << " " << c.xOffset;
  // With a cosine offset of 0 the curve adds nothing, and the middle keeps just its own correction
  // of 4.
  EXPECT_EQ(CIdeologyEntry::CurvePlace(9, 4, 0, 0), 4) << "no curve without an offset";
}

TEST_F(PoliticsViewTest, TheLegendListsEveryPartyAndItsButtonsFollowOutlawingTheRulingPartyAndTheLock)
{
  Launch();
  SeatGovernment();
  m_Screen->ShowCountryView(CPoliticsView::LIST_INDEX);
  Frame();
  const CGuiListbox* legend = View().GetList("political_legend");
  ASSERT_NE(legend, nullptr);
  // The ideology at index 0 is the null one and gets no row, hence one row fewer than the count.
  EXPECT_EQ(legend->GetItemCount(), CIdeologyDataBase::GetInstance()->GetIdeologyCount() - 1) << "from the second";
  CIdeologyEntry* ruling = LegendRow("social_democrat");
  CIdeologyEntry* liberals = LegendRow("market_liberal");
  ASSERT_NE(ruling, nullptr);
  ASSERT_NE(liberals, nullptr);
  const CCountryTag tag = Player().GetCountryTag();
  EXPECT_EQ(Text(liberals->GetWindow(), "title"), "\xA7" "C" + Party("market_liberal").GetPartyName(tag).GetString() + "\xA7" "W");
  CButton* outlawRuling = ruling->GetWindow()->GetButton("outlaw_party");
  CButton* outlaw = liberals->GetWindow()->GetButton("outlaw_party");
  EXPECT_TRUE(outlawRuling->IsDisabledState()) << "never the ruling party";
  EXPECT_FALSE(outlaw->IsDisabledState());
  // The button's frame tells its meaning: 2 while a press would outlaw the party, 1 once a press
  // would recall it.
  EXPECT_EQ(outlaw->GetFrame(), 2);
  EXPECT_EQ(liberals->GetToolTip(outlaw).title.GetString(), Localised("OUTLAW_PARTY"));
  EXPECT_EQ(liberals->GetToolTip(liberals->GetWindow()->GetInstantTextBox("title")).title,
            Party("market_liberal").GetPartyNameWithIdeology(tag));

  // Outlawed: red, the recall look, no support.
  Player().GetPopularity().SetOutlawed(&Party("market_liberal"), true);
  // The same row and button pointers are used before and after, so the legend has to refresh its
  // rows in place.
  Frame();
  EXPECT_EQ(Text(liberals->GetWindow(), "title"), "\xA7" "R" + Party("market_liberal").GetPartyName(tag).GetString() + "\xA7" "W");
  EXPECT_EQ(outlaw->GetFrame(), 1);
  EXPECT_FALSE(outlaw->IsDisabledState());
  EXPECT_EQ(liberals->GetToolTip(outlaw).title.GetString(), Localised("RECALL_PARTY"));
  EXPECT_TRUE(liberals->GetWindow()->GetButton("support_party")->IsDisabledState());

  // The lock blocks only a country that holds elections.
  Player().SetElectionFlag(1, true);
  Frame();
  EXPECT_FALSE(outlaw->IsDisabledState()) << "no elections";
  // The flag set above stays on, and only the government changes. The lock therefore needs both:
  // the flag without elections left the button enabled, and the flag with them disables it.
  Player().SetGovernment(FindGovernment("test_elected"));
  Frame();
  EXPECT_TRUE(outlaw->IsDisabledState());
  EXPECT_EQ(liberals->GetToolTip(outlaw).title.GetString(), Localised("INTERVENTION_NEXT"));
  Player().SetGovernment(FindGovernment("test_republic"));
}

TEST_F(PoliticsViewTest, SupportAddsPopularityAndDissentUpToTheLimitAndTheOutlawButtonAsksFirst)
{
  Launch();
  SeatGovernment();
  m_Screen->ShowCountryView(CPoliticsView::LIST_INDEX);
  CIdeologyEntry* liberals = LegendRow("market_liberal");
  ASSERT_NE(liberals, nullptr);
  CButton* support = liberals->GetWindow()->GetButton("support_party");
  // Integer division drops the thousandths, so a raw limit of 12345, for example, would become
  // 12000. The comparison uses whole points, and the expected border is worked out from the define
  // instead of being written as a number.
  const int64_t limit = GetDefine(DEFINE_DIPLOMACY_SUPPORT_PARTY_LIMIT).GetRaw() / 1000 * 1000;
  const int32_t party = Party("market_liberal").GetIndex();

  // The dissent at the limit's whole part keeps the button; a thousandth more takes it.
  for (const auto& [dissent, enabled] : {std::pair{limit, true}, std::pair{limit + 1, false}})
  {
    // Two values next to each other in the fixed-point scale pin the border exactly: equal to the
    // limit is still allowed, the smallest step above is not.
    Player().SetDissent(CFixedPoint::FromRaw(static_cast<int32_t>(dissent)));
    Frame();
    EXPECT_EQ(!support->IsDisabledState(), enabled) << dissent;
  }
  // The loop ended with the dissent above the limit, so it is put back to the border, where
  // support is still possible.
  Player().SetDissent(CFixedPoint::FromRaw(static_cast<int32_t>(limit)));
  Frame();
  ASSERT_FALSE(support->IsDisabledState());
  EXPECT_NE(liberals->GetToolTip(support).title.GetString().find(Localised("SUPPORT_PARTY")), std::string::npos);

  const CFixedPoint pct = GetDefine(DEFINE_DIPLOMACY_SUPPORT_PARTY_PCT);
  const CFixedPoint dissent = GetDefine(DEFINE_DIPLOMACY_SUPPORT_PARTY_DISSENT);
  // The support goes by command: nothing changes before it runs, a frame later.
  Player().GetPopularity().SetValue(party, CFixedPoint::FromRaw(99500));
  // The popularity starts at 99.5 so that adding the percentage comes close to the whole or passes
  // it. The expected sum is plain addition, which shows that the result is not cut off at 100.
  SClickAccess::Click(support);
  EXPECT_EQ(Player().GetPopularity().GetValue(party).GetRaw(), 99500) << "changed where the command runs";
  Frame();
  Frame();
  EXPECT_EQ(Player().GetPopularity().GetValue(party).GetRaw(), 99500 + pct.GetRaw()) << "no clamp";
  EXPECT_EQ(Player().GetDissent().GetRaw(), limit + dissent.GetRaw());
  Player().GetPopularity().SetValue(party, CIdeologyData::TOTAL);
  // The dissent rose with the first support and may now be above the limit. It is reset so that
  // the click that follows is refused because of the full popularity and not because of the
  // dissent.
  Player().SetDissent(CFixedPoint());
  Frame();
  SClickAccess::Click(support);
  Frame();
  Frame();
  // A party that already has the whole popularity gains nothing, and the player pays no dissent
  // for the attempt either.
  EXPECT_EQ(Player().GetPopularity().GetValue(party), CIdeologyData::TOTAL) << "already whole";
  EXPECT_EQ(Player().GetDissent(), CFixedPoint());
  Player().GetPopularity().SetValue(party, CFixedPoint());

  // Outlawing asks first, closes the selection window, and the agreement posts the command.
  View().OpenLawSelection(Group(POLITICS_LAWS, 1));
  // The outlaw button has two uses, told apart by the party's state at the time of the press: this
  // click opens the dialog for outlawing, the one further below the dialog for recalling.
  SClickAccess::Click(liberals->GetWindow()->GetButton("outlaw_party"));
  EXPECT_FALSE(IsSelectionShown("law_selection_window"));
  auto* outlaw = FindOpenDialog<COutlawConfirmDialog>(*m_Screen);
  ASSERT_NE(outlaw, nullptr);
  SClickAccess::Click(outlaw->GetAgreeButton());
  Frame();
  Frame();
  // Only asserted after the frames, since agreeing posts a command, as support does.
  EXPECT_TRUE(Player().GetPopularity().IsOutlawed(party));
  SClickAccess::Click(liberals->GetWindow()->GetButton("outlaw_party"));
  EXPECT_NE(FindOpenDialog<CRecallConfirmDialog>(*m_Screen), nullptr) << "an outlawed party is recalled";
}

namespace
{
// The same fixture and helpers, with clicks sent as input at a place on the screen. These tests
// advance with passes of the application, not with Frame, so a button that is covered or wrongly
// placed fails here although the direct clicks above would reach it.
class PoliticsViewGLTest : public SdlClickTest<PoliticsViewTest>
{
};
} // namespace

TEST_F(PoliticsViewGLTest, APlayerOpensTheScreenFromTheTopBarAndChangesALaw)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  // ClickAt uses fatal assertions of its own, and those end only ClickAt itself. The wrapper ends
  // the test as well, so it does not go on with a click that never happened.
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_politics"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CPoliticsView::LIST_INDEX));
  // The pointer is parked at the same point before each picture, so the picture does not depend on
  // where the last click left it.
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  // Only the 1024 by 768 corner of the back buffer is compared, the area the stored picture
  // covers.
  ExpectGoldenImage("screens/politics_open.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*View().GetList("laws_listbox")->GetItem(0)->GetWindow()->GetButton("select_button"))));
  ASSERT_TRUE(IsSelectionShown("law_selection_window"));
  // The group's name over the window's background.
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/politics_law_selection.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(
      ClickAt(CentreOf(*Candidate("law_selection_window", "law_list", 1)->GetWindow()->GetButton("select_button"))));
  auto* dialog = FindOpenDialog<CLawChangeConfirmDialog>(screen);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetAgreeButton())));
  // The posted change is carried out in the application's passes, so one is run before the
  // player's law is read.
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(&Player().GetPoliticsChoice(POLITICS_LAWS, 1), Choice(POLITICS_LAWS, 1, 1));
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/politics_law_changed.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

TEST_F(PoliticsViewGLTest, APlayerChangesAPolicyThroughItsSelectionWindow)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_politics"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CPoliticsView::LIST_INDEX));
  // Row 0 of the left list is trade_policy, group 1, which the last check reads back by that
  // number.
  CStandardlistboxItem* trade = View().GetList("policies_list1")->GetItem(0);
  ASSERT_NE(trade, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*trade->GetWindow()->GetButton("select_button"))));
  ASSERT_TRUE(IsSelectionShown("gov_policy_selection_window"));
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/politics_policy_selection.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(
      CentreOf(*Candidate("gov_policy_selection_window", "gov_policy_list", 1)->GetWindow()->GetButton("select_button"))));
  auto* dialog = FindOpenDialog<CPolicyChangeConfirmDialog>(screen);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetAgreeButton())));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(&Player().GetPolicyFromIndex(1), Choice(POLITICS_POLICIES, 1, 1));
  EXPECT_FALSE(IsSelectionShown("gov_policy_selection_window"));
}

TEST_F(PoliticsViewGLTest, APlayerReplacesTheHeadOfGovernmentFromTheOfferedMinisters)
{
  CInGameScreen& screen = Launch();
  SeatGovernment();
  CMinister& ada = AddMinister("Ada Bright", "social_democrat", {HEAD_OF_GOVERNMENT});
  CMinister& bo = AddMinister("Bo Carr", "market_liberal", {HEAD_OF_GOVERNMENT});
  AddMinister("Cy Dorn", "neutral", {HEAD_OF_GOVERNMENT});
  // The holder is set before the screen is opened, so the office's row and the offered ministers
  // start from Ada.
  Player().SetMinister(HEAD_OF_GOVERNMENT, ada);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_politics"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CPoliticsView::LIST_INDEX));
  CMinisterItem* government = MinisterRow("minister_list2");
  ASSERT_NE(government, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*government->GetWindow()->GetButton("replace_minister"))));
  ASSERT_TRUE(IsSelectionShown("minister_select_win"));
  EXPECT_EQ(Candidates(), (std::vector<std::string>{"\xA7" "CADA BRIGHT", "\xA7" "CBO CARR"}));
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/politics_minister_selection.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The list holds Ada and Bo in that order, so index 1 picks the one who is not in office.
  CStandardlistboxItem* pick = View().GetSelectionList("minister_select_win", "minister_list_select_new")->GetItem(1);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*pick->GetWindow()->GetButton("replace_minister"))));
  EXPECT_FALSE(IsSelectionShown("minister_select_win"));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(&Player().GetMinister(HEAD_OF_GOVERNMENT), &bo);
  EXPECT_EQ(Text(government->GetWindow(), "name"), "\xA7" "CBO CARR");
}

// A minister's info button reads the minister's article and shows it in the article dialog; without a page it opens
// nothing.
TEST_F(PoliticsViewGLTest, AMinistersInfoButtonShowsTheArticleInTheDialog)
{
  CInGameScreen& screen = Launch();
  SeatGovernment();
  CMinister& ada = AddMinister("Ada Bright", "social_democrat", {HEAD_OF_STATE});
  Player().SetMinister(HEAD_OF_STATE, ada);
  // Stands in for the script function that turns an article into plain text by removing its tags.
  // The outer brackets keep the first result of gsub, which also returns the number of
  // replacements. The expected text still has colour codes around the bold word, so the bold tags
  // must be converted before this function strips what is left.
  GetLuaAIState()->RunString(CString("function HTML_ToText(text) return (string.gsub(text, '<[^>]*>', '')) end"));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_politics"))));
  CMinisterItem* state = MinisterRow("minister_list1");
  ASSERT_NE(state, nullptr);
  CButton* info = state->GetWindow()->GetButton("info_minister");
  ASSERT_NE(info, nullptr);
  // A dialog that opens is appended to the screen's updateables, so the size before the click
  // shows whether one was added.
  const size_t before = screen.GetUpdateables().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*info)));
  EXPECT_EQ(screen.GetUpdateables().size(), before) << "no page, no article";

  // Gives the same minister a page after the first click, so the two clicks differ in nothing but
  // the page.
  ada.ReadFile(*MakeReader("wikipage = \"/wiki/Ada_Bright\"\n"));
  {
    // The server lives until the end of this block and answers one request, so the click that
    // fetches the article must happen inside it. The request line is checked while the server
    // still exists.
    OneAnswerServer server("<p>Ada Bright leads the <b>state</b>.</p>");
    SetEncyclopediaAddress(CString(server.Host()));
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*info)));
    EXPECT_EQ(server.GetRequestLine(), "GET /wiki/Ada_Bright? HTTP/1.1");
  }
  // The address and the Lua state are shared beyond this test and are reset before the assertions
  // below, so that a failure there cannot leave the closed server's address or the substitute
  // function behind.
  SetEncyclopediaAddress(CString());
  ReleaseLuaAIState();
  // One more than before means that one dialog opened, and being the newest it is the last
  // element.
  ASSERT_EQ(screen.GetUpdateables().size(), before + 1);
  auto* dialog = dynamic_cast<CWikipediaDialog*>(screen.GetUpdateables().back().get());
  ASSERT_NE(dialog, nullptr);
  const CGuiListbox* rows = dialog->GetWindow()->GetListbox("wikilistbox");
  ASSERT_NE(rows, nullptr);
  ASSERT_GE(rows->GetItemCount(), 1);
  EXPECT_EQ(rows->GetItem(0)->GetWindow()->GetInstantTextBox("wikitext")->GetText(), "Ada Bright leads the \xA7Ystate\xA7W.");
  EXPECT_EQ(dialog->GetWindow()->GetInstantTextBox("Title")->GetText(), "Ada Bright");
}

// A policy's info buttons, in its row and among the candidates, hand the policy's encyclopedia page to the browser's
// opener, and nothing without a page.
TEST_F(PoliticsViewGLTest, APolicysInfoButtonsOpenItsEncyclopediaPage)
{
  std::vector<std::string> opened;
  SetEncyclopediaAddress(CString("http://encyclopedia.test"));
  // The opener keeps a reference to the local vector. It has to be replaced before the test
  // returns, as the end of the test does, or a later press would write to a vector that is gone.
  SetAddressOpener([&opened](const CString& address) { opened.push_back(address.GetStdString()); });
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_politics"))));
  auto* row = dynamic_cast<CCurrentGovPolicyEntry*>(View().GetList("policies_list1")->GetItem(0));
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->GetPolicy(), nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*row->GetWindow()->GetButton("info_policy_button"))));
  EXPECT_TRUE(opened.empty()) << "the sample's policies have no page";
  // The row hands out its policy as const, but the definition it points to belongs to the database
  // and can be changed. Reading a page into it affects the row without rebuilding it.
  const_cast<CPoliticsChoice*>(row->GetPolicy())->ReadFile(*MakeReader("wikipage = \"/wiki/Trade\"\n"));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*row->GetWindow()->GetButton("info_policy_button"))));
  EXPECT_EQ(opened, std::vector<std::string>{"http://encyclopedia.test/wiki/Trade"});

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*row->GetWindow()->GetButton("select_button"))));
  ASSERT_TRUE(IsSelectionShown("gov_policy_selection_window"));
  // Candidate 0 is the policy in force, so it is the same definition the row shows. Reading
  // another page below replaces the first one, and the two addresses differ so that each click can
  // be told apart.
  CPossibleChoiceEntry* candidate = Candidate("gov_policy_selection_window", "gov_policy_list", 0);
  ASSERT_NE(candidate, nullptr);
  // Emptied so that the comparison after the next click sees that click's address alone.
  opened.clear();
  const_cast<CPoliticsChoice&>(candidate->GetChoice()).ReadFile(*MakeReader("wikipage = \"/wiki/Candidate\"\n"));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*candidate->GetWindow()->GetButton("info_button"))));
  EXPECT_EQ(opened, std::vector<std::string>{"http://encyclopedia.test/wiki/Candidate"});
  // The definitions outlive the test: their pages go again.
  const_cast<CPoliticsChoice&>(candidate->GetChoice()).ReadFile(*MakeReader("wikipage = \"\"\n"));
  const_cast<CPoliticsChoice*>(row->GetPolicy())->ReadFile(*MakeReader("wikipage = \"\"\n"));
  SetAddressOpener(nullptr);
  SetEncyclopediaAddress(CString());
}

// The outlawing test again, but through input: open the screen, press the party's button, agree,
// and let two passes carry out the command and redraw the legend.
TEST_F(PoliticsViewGLTest, APlayerOutlawsAPartyFromTheLegend)
{
  CInGameScreen& screen = Launch();
  SeatGovernment();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_politics"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CPoliticsView::LIST_INDEX));
  // One more pass after opening, so that the legend is up to date before its button's centre is
  // taken as the place to click.
  ASSERT_TRUE(m_Application->RunPass());
  CIdeologyEntry* liberals = LegendRow("market_liberal");
  ASSERT_NE(liberals, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*liberals->GetWindow()->GetButton("outlaw_party"))));
  auto* dialog = FindOpenDialog<COutlawConfirmDialog>(screen);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetAgreeButton())));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(Player().GetPopularity().IsOutlawed(Party("market_liberal").GetIndex()));
  // The party's name in red, its button in the recall look; the ruling party's button disabled.
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/politics_party_outlawed.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

TEST_F(PoliticsViewGLTest, APlayerReleasesAPuppetFromThePuppetList)
{
  CInGameScreen& screen = Launch();
  // Done before the first pass, so DUN already counts as a possible puppet when the screen opens.
  State().GetProvince(9)->Conquer(screen.GetPlayerTag(), State().GetCurrentDate(), false, true, false);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_politics"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CPoliticsView::LIST_INDEX));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*View().GetMainWindow()->GetButton("create_puppet"))));
  ASSERT_TRUE(IsSelectionShown("puppet_select"));
  CGuiListbox* list = View().GetSelectionList("puppet_select", "select_list");
  // DUN must be the sole candidate, because the click below takes row 0 without looking at its
  // tag.
  ASSERT_EQ(list->GetItemCount(), 1);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/politics_puppet_selection.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*list->GetItem(0)->GetWindow()->GetButton("vassal_selection_button"))));
  auto* dialog = FindOpenDialog<CPuppetCreationDialogDialogue>(screen);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetAgreeButton())));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  // Checks the outcome in the world and not in the view: the command gave DUN at least one
  // province and made the player its overlord.
  EXPECT_GT(Tag("DUN").GetCountry()->GetNumberOfOwnedProvinces(), 0) << "released";
  EXPECT_EQ(Tag("DUN").GetCountry()->GetOverlord(), screen.GetPlayerTag()) << "the player's puppet";
}

TEST_F(PoliticsViewGLTest, APlayerTakesADecisionFromTheList)
{
  CInGameScreen& screen = Launch();
  // The shared table is replaced before the screen is opened and loaded again at the end, as in
  // the test of the decision list above.
  CDecisionTable::Get().Clear();
  CDecisionTable::Get().Read(*MakeReader(R"(
diplomatic_decisions = {
open_the_archives = { }
close_the_ports = { allow = { has_country_flag = unlocked } }
}
)"));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_politics"))));
  ASSERT_TRUE(screen.IsCountryViewOpen(CPoliticsView::LIST_INDEX));
  CGuiListbox* list = View().GetList("decisions_listbox");
  ASSERT_EQ(list->GetItemCount(), 2);
  // The one the country may take enabled, the other disabled.
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/politics_decisions.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  // The decision that may be taken comes before the blocked one, so row 0 is open_the_archives.
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*list->GetItem(0)->GetWindow()->GetButton("select_button"))));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(CountTakenDecisions(*screen.GetPlayerTag().GetCountry(), "open_the_archives"), 1);
  CDecisionTable::Get().Load();
}
