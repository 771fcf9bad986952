/*
 * Puts a peace through its whole course on a world of six countries where AAA and CCC fight BBB
 * and DDD. The base fixture builds that war and serves the tests that settle nothing: who may make
 * peace, the texts, saving and reading, the dialog. The derived fixture adds land, cores, an
 * occupation, message types and a recorder of on-actions; its tests mostly run Execute and compare
 * owners, sides, relations and messages with what stood before. Settling a peace changes the world
 * for good, so tables of such cases rebuild it on each pass. Game state and message handler are
 * reached as singletons, which is why setup and teardown keep a fixed order.
 */
#include "diplomacy/peaceaction.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/diplomessagehandler.h"
#include "diplomacy/war.h"
#include "events/onactions.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/region.h"
#include "messages/messagehandler.h"
#include "politics/faction.h"
#include "province/surroundings.h"
#include "script/keywords.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "support/golden.h"
#include "support/onactionrecorder.h"
#include "support/recordinglog.h"
#include "support/relations.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A war of AAA and CCC against BBB and DDD on the sample world; EEE stands aside, FFF is to be set free. No
// diplomat is under way.
class PeaceActionTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    // A fatal failure inside the base SetUp only returns from that function; the wrapper stops
    // this one too, so that no country is added to a half-built world.
    ASSERT_NO_FATAL_FAILURE(SampleWorldTest::SetUp());
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF"})
      AddCountry(letters);
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    // AAA and BBB start the war and the others join behind them. The tests count on this order,
    // because the first country of a side is the one that speaks for it.
    CWar* war = StartWar(Tag("AAA"), Tag("BBB"));
    war->AddAttacker(Tag("CCC"));
    war->AddDefender(Tag("DDD"));
  }

  void TearDown() override
  {
    // Some tests join countries to a faction that lives on their own stack, so the pointers are
    // cleared while the countries still exist, before the base takes the world down.
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF"})
      Tag(letters).GetCountry()->SetFaction(nullptr);
    SampleWorldTest::TearDown();
  }

  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static std::unique_ptr<CPeaceAction> Peace(const char* actor, const char* recipient)
  {
    return std::make_unique<CPeaceAction>(Tag(actor), Tag(recipient));
  }
  // Writes the peace under its own kind keyword, as a named member, because Read needs that
  // keyword to know which class to make.
  static std::string Saved(const CPeaceAction& peace, bool binary)
  {
    MemoryWriter out(binary);
    out.Writer().WriteMember(peace.GetKindKeyword(), peace);
    return out.Bytes();
  }
  // Reverses Saved: the first token is the kind keyword, the factory makes an empty action from
  // its type, and ReadObject fills that in. The token has to be read before the factory is asked.
  // The caller owns the result.
  static std::unique_ptr<CDiplomaticAction> Read(const std::string& bytes, bool binary)
  {
    auto reader = MakeReader(bytes, binary, "save.eug");
    reader->NextToken();
    std::unique_ptr<CDiplomaticAction> read(DiplomaticActionFactory(reader->GetKeyToken().GetType()));
    reader->ReadObject(*read);
    return read;
  }
};

TEST_F(PeaceActionTest, OnlyTheSidesLeadersMakePeaceAndAFactionsLeaderSpeaksForItsMembers)
{
  struct SCase
  {
    const char* name;
    // The peace and a faction of no members, which the case may fill.
    std::function<void(CPeaceAction&, CFaction&)> make;
    const char* actor;
    const char* recipient;
    // The level IsAllowed returns. In this table 3 comes without a reason, 1 with the name of the
    // leader who should speak instead, and 0 with an empty reason.
    int32_t level;
    std::string reason;
  };
  // Sets both ends of a membership, the faction's list and the country's pointer. The first name
  // given becomes the leader: after {"EEE", "AAA"} the refusal names EEE, while DDD joined alone
  // leads and may make peace.
  const auto join = [](CFaction& faction, std::initializer_list<const char*> members)
  {
    for (const char* letters : members)
    {
      faction.AddMember(Tag(letters));
      Tag(letters).GetCountry()->SetFaction(&faction);
    }
  };
  const std::vector<SCase> cases = {
      {"the two leaders", [](CPeaceAction&, CFaction&) {}, "AAA", "BBB", 3, ""},
      {"the defenders' leader", [](CPeaceAction&, CFaction&) {}, "BBB", "AAA", 3, ""},
      {"no war", [](CPeaceAction&, CFaction&) {}, "AAA", "EEE", 0, ""},
      {"neither leads", [](CPeaceAction&, CFaction&) {}, "CCC", "DDD", 0, ""},
      {"the first attacker to a second defender", [](CPeaceAction&, CFaction&) {}, "AAA", "DDD", 1,
       "Only the leader of their side may make peace (\xA7YBBB\xA7W)"},
      {"the first attacker to a second defender leading a faction",
       [&](CPeaceAction&, CFaction& faction) { join(faction, {"DDD"}); }, "AAA", "DDD", 3, ""},
      {"a faction member that does not lead it",
       [&](CPeaceAction&, CFaction& faction) { join(faction, {"EEE", "AAA"}); }, "AAA", "BBB", 1,
       "Only the leader of our side may make peace (\xA7YEEE\xA7W)"},
      {"a second attacker to the defenders' leader", [](CPeaceAction&, CFaction&) {}, "CCC", "BBB", 1,
       "Only the leader of our side may make peace (\xA7YAAA\xA7W)"},
      {"a province term of no province",
       [](CPeaceAction& peace, CFaction&) { peace.GetProvinceTerms().Append(99999); }, "AAA", "BBB", 0, ""},
      {"a liberation of no country",
       [](CPeaceAction& peace, CFaction&) { peace.GetLiberateCountryTerms().Append(CString("ZZZ")); }, "AAA", "BBB",
       0, ""},
      {"negative infamy", [](CPeaceAction& peace, CFaction&) { peace.SetInfamy(CFixedPoint(-1)); }, "AAA", "BBB", 0,
       ""},
  };
  for (const SCase& c : cases)
  {
    CFaction faction{CString("axis")};
    auto peace = Peace(c.actor, c.recipient);
    c.make(*peace, faction);
    CString reason;
    EXPECT_EQ(peace->IsAllowed(&reason), c.level) << c.name;
    EXPECT_EQ(std::string(reason.GetCharPtr()), c.reason) << c.name;
    // The reason is optional: passing null must neither fail nor change the level.
    EXPECT_EQ(peace->IsAllowed(nullptr), c.level) << c.name << " without a reason asked";
    // The faction dies at the end of this pass, so the countries a case may have joined to it let
    // go first; these three are the only ones the table joins.
    for (const char* letters : {"AAA", "DDD", "EEE"})
      Tag(letters).GetCountry()->SetFaction(nullptr);
  }
}

TEST_F(PeaceActionTest, TheScriptsScoreIsCutBelowHalfAndAboveAHundred)
{
  // The pairs stand on both sides of each limit: 49 falls to 0 while 50 stays, and 100 stays while
  // 180 comes down to 100. A score from 1 to 49 is therefore never a result.
  const std::pair<int32_t, int32_t> cases[] = {{-5, 0}, {49, 0}, {50, 50}, {73, 73}, {100, 100}, {180, 100}};
  for (const auto& [score, bound] : cases)
    EXPECT_EQ(CPeaceAction::BoundScore(score), bound) << score;
}

TEST_F(PeaceActionTest, TheTermsReadAsTheirBlocksInOrderAndNoTermsAsAWhitePeace)
{
  auto white = Peace("AAA", "BBB");
  ExpectGolden("diplomacy/peace_white.txt", white->GetTermsText().GetCharPtr());

  auto terms = Peace("AAA", "BBB");
  terms->SetMode(CPeaceAction::PEACEMODE_DEMAND);
  terms->SetGoal(CPeaceAction::GOAL_DISARM, true);
  terms->GetProvinceTerms().Append(4);
  terms->GetProvinceTerms().Append(5);
  terms->GetLiberateCountryTerms().Append(CString("FFF"));
  ExpectGolden("diplomacy/peace_terms.txt", terms->GetTermsText().GetCharPtr());

  // The request names the recipient, and says whether its allies are in the peace.
  const std::string request = terms->GetRequestText().GetCharPtr();
  // The request carries the whole terms text inside it, so a change to the terms shows in both
  // texts at once.
  EXPECT_NE(request.find(terms->GetTermsText().GetCharPtr()), std::string::npos) << request;
  EXPECT_NE(request.find("for their whole side"), std::string::npos) << request;
  // BBB leads its side and is asked for all of it; DDD is a second defender without a faction and
  // can only answer for itself.
  auto toAlly = Peace("AAA", "DDD");
  EXPECT_NE(std::string(toAlly->GetRequestText().GetCharPtr()).find("for their country alone"), std::string::npos);
  // A peace whose value is false asks for nothing, so it has no request text even though its terms
  // are still set.
  terms->SetValue(false);
  EXPECT_TRUE(terms->GetRequestText().IsEmpty());
}

TEST_F(PeaceActionTest, ItsTermsReadBackToTheSameBytesAndTheEmptyIdListsAreLeftOut)
{
  auto empty = Peace("AAA", "BBB");
  const std::string bare = Saved(*empty, false);
  EXPECT_EQ(bare.find("province_terms"), std::string::npos) << bare;
  EXPECT_EQ(bare.find("abolish_core_terms"), std::string::npos) << bare;
  // The region and goal blocks are written even when they hold nothing, unlike the two id lists
  // above.
  EXPECT_NE(bare.find("region_terms"), std::string::npos) << bare;
  EXPECT_NE(bare.find("overall_goal_terms"), std::string::npos) << bare;

  CRegion* region = GetMap()->GetRegion(CString("lakeland_region"));
  ASSERT_NE(region, nullptr);
  auto full = Peace("AAA", "BBB");
  full->SetMode(CPeaceAction::PEACEMODE_DEMAND);
  full->GetProvinceTerms().Append(4);
  full->GetAbolishCoreTerms().Append(6);
  full->GetReleasePuppetTerms().Append(CString("DDD"));
  full->GetLiberateCountryTerms().Append(CString("FFF"));
  full->GetRegionTerms().Append(region);
  full->SetGoal(CPeaceAction::GOAL_PUPPET, true);
  full->SetPrestige(CFixedPoint(12));
  full->SetInfamy(CFixedPoint::FromRaw(2500));
  full->SetWarscore(37);
  // Comparing bytes covers each member that is written without naming it. The empty and the full
  // peace go through text and binary, and the clone has to save to the same bytes as what it was
  // copied from.
  for (const CPeaceAction* peace : {empty.get(), full.get()})
    for (const bool binary : {false, true})
    {
      const std::string saved = Saved(*peace, binary);
      const std::unique_ptr<CDiplomaticAction> read = Read(saved, binary);
      // The factory returns the base type; the class is checked here so that the static casts
      // below rest on something.
      ASSERT_NE(dynamic_cast<CPeaceAction*>(read.get()), nullptr);
      EXPECT_EQ(Saved(static_cast<const CPeaceAction&>(*read), binary), saved) << binary;
      EXPECT_EQ(Saved(static_cast<const CPeaceAction&>(*read->Clone()), binary), saved) << "the clone, " << binary;
    }
  // Equal bytes would not reveal a member that neither save writes, so some of the members are
  // also looked at directly.
  const auto read = Read(Saved(*full, false), false);
  const auto& peace = static_cast<const CPeaceAction&>(*read);
  EXPECT_EQ(peace.GetMode(), CPeaceAction::PEACEMODE_DEMAND);
  EXPECT_TRUE(peace.GetGoal(CPeaceAction::GOAL_PUPPET));
  EXPECT_EQ(peace.GetRegionTerms().GetSize(), 1);
  EXPECT_EQ(peace.GetWarscore(), 37);
}

TEST_F(PeaceActionTest, HostileTermsAreCutOrSkippedWithALine)
{
  RecordingLog log;
  // Province 4 five hundred times over: each id is valid by itself and repeats are kept, so only
  // the length of the list can be what is cut, down to the world's number of provinces.
  std::string ids;
  for (int32_t i = 0; i < 500; ++i)
    ids += " 4";
  // The goals alternate from place 0 to place 6. The eighth entry, at the odd place 7, is yes
  // again and would break the even-places check below if it were taken for a goal.
  const std::string text = "peace_action = { actor = \"AAA\" recipient = \"BBB\" peacemode = peacemode_sideways "
                           "province_terms = {" + ids + " } region_terms = { \"no_region\" \"lakeland_region\" } "
                           "overall_goal_terms = { yes no yes no yes no yes yes } }";
  const std::unique_ptr<CDiplomaticAction> read = Read(text, false);
  const auto& peace = static_cast<const CPeaceAction&>(*read);
  EXPECT_EQ(peace.GetMode(), CPeaceAction::PEACEMODE_OFFER) << "an unknown mode leaves the mode";
  EXPECT_EQ(peace.GetProvinceTerms().GetSize(), CCurrentGameState::GetInstance()->GetProvinceCount());
  EXPECT_EQ(peace.GetRegionTerms().GetSize(), 1) << "an unknown region is skipped";
  for (int32_t goal = 0; goal < CPeaceAction::GOAL_COUNT; ++goal)
    EXPECT_EQ(peace.GetGoal(goal), goal % 2 == 0) << goal;
  // Two lines for the whole read: the surplus ids do not each add one, so a long list cannot flood
  // the log.
  EXPECT_EQ(log.Texts(LOG_ERROR).size(), 2u);
}

TEST_F(PeaceActionTest, OnlyAnAskedProposalOpensThePeaceDialogWhichAnswersOnce)
{
  CInGameIdler idler;
  // This machine's player lets popups show.
  CPlayer player("player", idler.GetMachineId());
  player.SetFirst(true);
  CCurrentGameState::GetInstance()->AddPlayer(player);
  // Two peaces that must not open a dialog: one with its value false, and one that is already an
  // answer rather than a proposal.
  auto unasked = Peace("AAA", "BBB");
  unasked->SetValue(false);
  unasked->AskRecipient(&idler);
  auto answer = Peace("AAA", "BBB");
  answer->SetType(CDiplomaticAction::ACCEPT);
  answer->AskRecipient(&idler);
  EXPECT_TRUE(idler.GetDiploMessages().GetIcons().empty());

  // This peace is a temporary, gone at the end of the statement, while the dialog is answered
  // further down; the dialog therefore cannot lean on the object it was opened from.
  Peace("AAA", "BBB")->AskRecipient(&idler);
  ASSERT_EQ(idler.GetDiploMessages().GetIcons().size(), 1u);
  const CDiploIcon& request = *idler.GetDiploMessages().GetIcons()[0];
  EXPECT_EQ(request.GetKind(), 1u);
  EXPECT_EQ(request.GetSender(), Tag("AAA"));
  auto* dialog = dynamic_cast<CAskPeace*>(request.GetDialog());
  ASSERT_NE(dialog, nullptr);
  // Agreeing settles the matter: the decline that follows must not turn the stored type around,
  // and the dialog is already closed.
  dialog->OnAgree();
  dialog->OnDecline();
  EXPECT_EQ(dialog->GetPeace().GetType(), CDiplomaticAction::ACCEPT) << "answered once";
  EXPECT_FALSE(dialog->IsOpen());
}

// The settlement of an accepted peace: AAA holds 1 and 2, BBB 3, 4 and 5 with its cores; AAA occupies 3.
class PeaceExecutionTest : public PeaceActionTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(PeaceActionTest::SetUp());
    Give(Tag("AAA"), {1, 2});
    Give(Tag("BBB"), {3, 4, 5});
    for (const int32_t id : {3, 4, 5})
      Province(id).AddCore(Tag("BBB"), false);
    // An occupation: BBB stays the owner of 3 and keeps its core there, and only the controller
    // changes. Several tests depend on owner and controller differing here.
    Province(3).SetController(Tag("AAA"));
    for (const char* type : {"PEACEACCEPT", "PEACEDECLINE"})
      CMessageHandler::Get().AddMessageType(CString(type));
    // MessageTypes returns whatever has been handled so far, so the record starts empty and shows
    // only what the test itself causes.
    CMessageHandler::Get().ClearHandledMessages();
    m_OnActions = std::make_unique<OnActionRecorder>(std::vector<std::string>{"on_peace_first", "on_peace"});
  }
  // Undoes SetUp from the top down: the local country that a test may have set, then the recorder,
  // then the message handler, and the world last.
  void TearDown() override
  {
    CCurrentGameState::GetInstance()->SetLocalCountry(CCountryTag());
    m_OnActions.reset();
    CMessageHandler::DestroyInstance();
    PeaceActionTest::TearDown();
  }

  // A fresh world for the next case of a table, its countries the game state's.
  void RestartWithCountries()
  {
    // This discards the world built for the test or for the previous case, and the framework's own
    // TearDown ends the last one. A CWar or province reference taken before this call must not be
    // used after it.
    TearDown();
    SetUp();
    CCurrentGameState::GetInstance()->SetCountries(*CCountryDataBase::GetInstance());
  }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  // Looks the war up through the relation between the two leaders, so it gives null once either
  // has left. Tests that check the war after a peace take the pointer beforehand.
  static CWar* War() { return Country("AAA").GetRelation(Tag("BBB")).GetWar(); }
  // Runs the peace as if it had already been answered, by default with yes. It does not ask
  // IsAllowed first, so the tests settle terms without the check on who may propose them.
  static void Run(CPeaceAction& peace, CDiplomaticAction::EType type = CDiplomaticAction::ACCEPT)
  {
    peace.SetType(type);
    peace.Execute();
  }
  static std::vector<std::string> MessageTypes()
  {
    std::vector<std::string> types;
    for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
      types.push_back(message.GetType()->GetName().GetCharPtr());
    return types;
  }
  // Flattens a war to strings, attackers before defenders, so that one comparison checks members,
  // order and side. The war at the start gives "A AAA", "A CCC", "D BBB", "D DDD".
  static std::vector<std::string> Sides(const CWar& war)
  {
    std::vector<std::string> sides;
    for (const CCountryTag& tag : war.GetAttackers())
      sides.push_back("A " + std::string(tag.GetTag()));
    for (const CCountryTag& tag : war.GetDefenders())
      sides.push_back("D " + std::string(tag.GetTag()));
    return sides;
  }

  // Held by pointer so that TearDown can end it before the world goes, and SetUp can make a new
  // one for each case.
  std::unique_ptr<OnActionRecorder> m_OnActions;
};

TEST_F(PeaceExecutionTest, TheGainingCountryTakesTheTermsAndTheSidesOfSeveralLeaveWhole)
{
  struct SCase
  {
    int32_t mode;
    const char* gainer;
  };
  // AAA is the actor in both passes and only the mode differs: a demand makes the actor the
  // gainer, an offer the recipient.
  for (const SCase& c : {SCase{CPeaceAction::PEACEMODE_DEMAND, "AAA"}, SCase{CPeaceAction::PEACEMODE_OFFER, "BBB"}})
  {
    SCOPED_TRACE(c.gainer);
    TearDown();
    SetUp();
    CWar* war = War();
    ASSERT_NE(war, nullptr);
    // Prestige and threat are read before the peace, so the checks below measure the change and do
    // not depend on where a country starts.
    const CFixedPoint prestige = Country(c.gainer).GetPrestige();
    const CFixedPoint threat = Country(c.gainer).GetRelation(Tag("EEE")).GetThreat();
    auto peace = Peace("AAA", "BBB");
    peace->SetMode(c.mode);
    // In an offer AAA gives its own province 2; in a demand it takes BBB's 4.
    const int32_t ceded = c.mode == CPeaceAction::PEACEMODE_DEMAND ? 4 : 2;
    peace->GetProvinceTerms().Append(ceded);
    peace->GetAbolishCoreTerms().Append(5);
    peace->SetGoal(CPeaceAction::GOAL_ACCESS, true);
    peace->SetPrestige(CFixedPoint(5));
    peace->SetInfamy(CFixedPoint(2));
    Run(*peace);

    EXPECT_EQ(Province(ceded).GetOwner(), Tag(c.gainer));
    EXPECT_EQ(Province(ceded).GetController(), Tag(c.gainer));
    EXPECT_TRUE(Country(c.gainer).GetOwnedProvinces().Contains(ceded)) << "the lists follow the owner";
    const char* loser = std::string(c.gainer) == "AAA" ? "BBB" : "AAA";
    EXPECT_FALSE(Country(loser).GetOwnedProvinces().Contains(ceded));
    EXPECT_FALSE(Province(5).GetCores().Contains(Tag("BBB"))) << "the recipient's core goes in either mode";
    EXPECT_TRUE(Country("AAA").GetRelation(Tag("BBB")).HasMilitaryAccess());
    EXPECT_EQ(Country(c.gainer).GetPrestige(), prestige + CFixedPoint(5));
    // Infamy is felt as threat by others: the 2 in the terms raises the gainer's threat in its
    // relation with EEE, which has no part in the war, by 2.
    EXPECT_EQ(Country(c.gainer).GetRelation(Tag("EEE")).GetThreat(), threat + CFixedPoint(2));
    EXPECT_TRUE(Sides(*war).empty()) << "two against two: everyone leaves";
    EXPECT_EQ(Country("AAA").GetRelation(Tag("BBB")).GetWar(), nullptr);
    // Only attackers are resolved after the peace: AAA and CCC count 1 and BBB 0, although BBB is
    // the gainer in one of the two passes.
    for (const char* letters : {"AAA", "CCC", "BBB"})
      EXPECT_EQ(Country(letters).GetResolveAfterPeaceCount(), std::string(letters) == "BBB" ? 0 : 1) << letters;
    EXPECT_EQ(Country("CCC").GetAIStrategy().GetTheatreRebuildCount(), 1);
    std::vector<std::string> fired;
    // Keeps just the two peace on-actions and writes each as name, reach and country. The
    // comparison then also fixes their order: first the one for AAA alone, then the one for all.
    for (const OnActionRecorder::SFired& on : m_OnActions->GetFired())
      if (on.name == CString("on_peace_first") || on.name == CString("on_peace"))
        fired.push_back(std::string(on.name.GetCharPtr()) + (on.all ? " all" : " one") + " " +
                        on.scope.GetCountry().GetTag());
    EXPECT_EQ(fired, (std::vector<std::string>{"on_peace_first one AAA", "on_peace all AAA"}));
    EXPECT_TRUE(MessageTypes().empty()) << "no player in this war";
  }
}

TEST_F(PeaceExecutionTest, AReleasedPuppetLeavesItsOverlordsBondAndWarsAndResentsIt)
{
  MakeRelation<CVassal>(Tag("BBB"), Tag("FFF"));
  MakeRelation<CAlliance>(Tag("BBB"), Tag("FFF"));
  Country("BBB").GetRelation(Tag("FFF")).SetMilitaryAccess(true);
  War()->AddDefender(Tag("FFF"));
  // Makes sure the bond was there, since a null dependency afterwards would otherwise prove
  // nothing.
  ASSERT_NE(Country("BBB").GetRelation(Tag("FFF")).GetDependency(), nullptr);
  // The resentment is read from the puppet's side, FFF towards BBB, and the expected drop is 75.
  const CFixedPoint value = Country("FFF").GetRelation(Tag("BBB")).GetValue();
  auto peace = Peace("AAA", "BBB");
  peace->SetMode(CPeaceAction::PEACEMODE_DEMAND);
  peace->GetReleasePuppetTerms().Append(CString("FFF"));
  Run(*peace);
  const CDiplomacyStatus& toward = Country("BBB").GetRelation(Tag("FFF"));
  EXPECT_EQ(toward.GetDependency(), nullptr);
  EXPECT_EQ(toward.GetAlliance(), nullptr);
  EXPECT_FALSE(toward.HasMilitaryAccess());
  EXPECT_EQ(Country("FFF").GetRelation(Tag("AAA")).GetWar(), nullptr) << "out of the war";
  EXPECT_EQ(Country("FFF").GetRelation(Tag("BBB")).GetValue(), value - CFixedPoint(75));
}

// The goal makes the recipient the actor's puppet whichever way the terms go: the actor's cores it owns and either
// holds return to the actor, and it leaves the war bound to the actor.
TEST_F(PeaceExecutionTest, ThePuppetGoalMakesTheRecipientTheActorsVassal)
{
  for (const int32_t mode : {CPeaceAction::PEACEMODE_DEMAND, CPeaceAction::PEACEMODE_OFFER})
  {
    SCOPED_TRACE(mode);
    RestartWithCountries();
    // A treaty with a third country, there to be ended: a new puppet keeps no alliance of its own.
    MakeRelation<CAlliance>(Tag("BBB"), Tag("DDD"));
    // AAA gets a core on two of BBB's provinces. BBB still holds 4, so it goes to AAA; EEE, which
    // is in no war here, holds 5, so that one stays with BBB.
    Province(4).AddCore(Tag("AAA"), false);
    Province(5).AddCore(Tag("AAA"), false);
    Province(5).SetController(Tag("EEE"));
    auto peace = Peace("AAA", "BBB");
    peace->SetMode(mode);
    peace->SetGoal(CPeaceAction::GOAL_PUPPET, true);
    Run(*peace);

    EXPECT_TRUE(Country("AAA").GetVassals().Contains(Tag("BBB")));
    const CDiplomacyStatus& bond = Country("AAA").GetRelation(Tag("BBB"));
    EXPECT_NE(bond.GetAlliance(), nullptr);
    EXPECT_TRUE(bond.IsTargetDependencySecond());
    EXPECT_EQ(bond.GetWar(), nullptr);
    EXPECT_EQ(Country("BBB").GetRelation(Tag("DDD")).GetAlliance(), nullptr) << "its old treaties end";
    EXPECT_EQ(Province(4).GetOwner(), Tag("AAA"));
    EXPECT_EQ(Province(5).GetOwner(), Tag("BBB")) << "held by a country outside the war";
    EXPECT_EQ(Country("BBB").GetRelationRefreshCount(), 1);
  }
}

// Whichever sides leave, the war has no enemies left: it goes over to the ended wars, on every machine alike;
// another war goes on.
TEST_F(PeaceExecutionTest, AWarThatAPeaceLeavesWithoutASideEndsAndAnotherGoesOn)
{
  for (const bool twoAgainstOne : {false, true})
  {
    SCOPED_TRACE(twoAgainstOne ? "two against one" : "two against two");
    RestartWithCountries();
    CWar* war = War();
    // With DDD gone BBB stands alone, so BBB leaves while AAA and CCC stay listed. With two on
    // each side everybody leaves. Both ways have to end the war.
    if (twoAgainstOne)
      war->RemoveDefender(Tag("DDD"));
    // A second war between countries outside the first, to show that the clean-up moves only the
    // war without enemies.
    CWar* other = StartWar(Tag("EEE"), Tag("FFF"));
    Run(*Peace("AAA", "BBB"));
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    const auto listed = [](const CList<CWar*>& wars)
    {
      std::vector<const CWar*> held;
      for (const CWar* each : wars)
        held.push_back(each);
      return held;
    };
    EXPECT_EQ(listed(state.GetActiveWars()), (std::vector<const CWar*>{other}));
    EXPECT_EQ(listed(state.GetPreviousWars()), (std::vector<const CWar*>{war}));
    // The ended war still exists in the list of previous wars, so its sides can be read here.
    EXPECT_EQ(Sides(*war), twoAgainstOne ? (std::vector<std::string>{"A AAA", "A CCC"}) : std::vector<std::string>{})
        << "the side left alone stays named";
    EXPECT_EQ(Country("EEE").GetRelation(Tag("FFF")).GetWar(), other);
  }
}

TEST_F(PeaceExecutionTest, OnlyASideOfOneLeavesAndAWhitePeaceTakesNothing)
{
  CWar* war = War();
  war->RemoveDefender(Tag("DDD"));
  // The lone defender is the actor this time, so its side leaves whether it asks or is asked.
  auto peace = Peace("BBB", "AAA");
  Run(*peace);
  EXPECT_EQ(Sides(*war), (std::vector<std::string>{"A AAA", "A CCC"})) << "the single defender left alone";
  EXPECT_EQ(Province(3).GetOwner(), Tag("BBB"));
  EXPECT_EQ(Country("AAA").GetPrestige(), CFixedPoint());
  // Making the peace oneself changes nothing about this count: BBB is the actor and still is not
  // resolved.
  EXPECT_EQ(Country("BBB").GetResolveAfterPeaceCount(), 0) << "the defenders are not resolved";

  const std::vector<OnActionRecorder::SFired> before = m_OnActions->GetFired();
  // The two are no longer at war after the first peace, so running another must fire no further
  // on-action.
  Run(*Peace("AAA", "BBB"));
  EXPECT_EQ(m_OnActions->GetFired().size(), before.size()) << "no war between them: nothing happens";
}

// Either leader may make the white peace: occupied provinces carrying a core of the occupier, or of a country
// on its side that holds them, change owner first; the other occupations between the sides are handed back.
TEST_F(PeaceExecutionTest, AWhitePeaceCedesTheOccupiedCoredProvincesAndHandsTheOtherOccupationsBack)
{
  for (const auto& [actor, recipient] : {std::pair{"AAA", "BBB"}, std::pair{"BBB", "AAA"}})
  {
    SCOPED_TRACE(actor);
    TearDown();
    SetUp();
    // 3: BBB's, held by AAA, which has a core there. 4: BBB's, held by CCC, the first core of the attackers' side
    // after one of a country outside the war. 5: BBB's, held by AAA, no core of the attackers'.
    Province(3).AddCore(Tag("AAA"), false);
    Province(4).AddCore(Tag("EEE"), false);
    Province(4).AddCore(Tag("CCC"), false);
    Province(4).SetController(Tag("CCC"));
    Province(5).SetController(Tag("AAA"));
    // 1: AAA's, with AAA's own core first, held by DDD on BBB's side for the core holder BBB. 2: AAA's, held by
    // BBB, no core.
    Province(1).AddCore(Tag("AAA"), false);
    Province(1).AddCore(Tag("BBB"), false);
    Province(1).SetController(Tag("DDD"));
    Province(2).SetController(Tag("BBB"));
    Run(*Peace(actor, recipient));

    // The expected owner and controller of each province. DDD held 1 without a core, so it goes to
    // BBB, whose core counts for their side; CCC gets 4 because EEE's earlier core is outside the
    // war; 2 and 5 carry no core of the other side and return.
    const std::map<int32_t, const char*> holders = {{1, "BBB"}, {2, "AAA"}, {3, "AAA"}, {4, "CCC"}, {5, "BBB"}};
    for (const auto& [id, holder] : holders)
    {
      EXPECT_EQ(Province(id).GetOwner(), Tag(holder)) << id;
      EXPECT_EQ(Province(id).GetController(), Tag(holder)) << id;
    }
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD"})
    {
      std::vector<int32_t> held;
      for (const auto& [id, holder] : holders)
        if (std::string(holder) == letters)
          held.push_back(id);
      for (const bool owned : {true, false})
      {
        const CList<int32_t>& list =
            owned ? Country(letters).GetOwnedProvinces() : Country(letters).GetControlledProvinces();
        std::vector<int32_t> listed;
        // The countries' lists may hold provinces beyond the five of this test, which are left out
        // of the comparison.
        for (const int32_t id : list)
          if (holders.count(id) != 0)
            listed.push_back(id);
        // The order in a list depends on the order of the transfers, while the expected ids come
        // from a map and are ascending, so the list is sorted before comparing.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, held) << letters << (owned ? " owns" : " controls");
      }
    }
  }
}

TEST_F(PeaceExecutionTest, DisarmamentTakesTheFirstUnitsOfEachListUpToHalfTheArmies)
{
  const CCountryTag bbb = Tag("BBB");
  // Puts new units at the end of BBB's list. Those that survive the peace are deleted through the
  // game state at the end of the test.
  const auto add = [&bbb](CUnit::EKind kind, int32_t count)
  {
    for (int32_t i = 0; i < count; ++i)
    {
      auto* unit = new CUnit(kind, bbb);
      Country("BBB").AddUnit(unit);
    }
  };
  add(CUnit::KIND_ARMY, 5);
  add(CUnit::KIND_AIR, 2);
  add(CUnit::KIND_NAVY, 7);
  // The order before the peace is kept as pointers, which are afterwards only compared and never
  // followed, since some of the units are gone by then.
  std::vector<CUnit*> units;
  for (CUnit* unit : Country("BBB").GetUnits())
    units.push_back(unit);
  auto peace = Peace("AAA", "BBB");
  peace->SetMode(CPeaceAction::PEACEMODE_DEMAND);
  peace->SetGoal(CPeaceAction::GOAL_DISARM, true);
  Run(*peace);
  std::vector<int32_t> left(3);
  for (const CUnit* unit : Country("BBB").GetUnits())
    ++left[unit->IsArmy() ? 0 : unit->IsAir() ? 1 : 2];
  // Three places are emptied in each list: 5 armies leave 2, 7 navies leave 4, and the 2 air units
  // run out before the third place.
  EXPECT_EQ(left, (std::vector<int32_t>{2, 0, 4})) << "5 / 2 = 2: places 0 to 2 go from every list";
  // Armies were added first, so places 0 to 2 were armies and the fourth unit, units[3], is now at
  // the head.
  EXPECT_EQ(Country("BBB").GetUnits().GetHeadData(), units[3]) << "from the front";
  // The head is fetched anew on each pass because deleting a unit takes it out of the list being
  // emptied.
  while (!Country("BBB").GetUnits().IsEmpty())
    CCurrentGameState::GetInstance()->DeleteUnit(Country("BBB").GetUnits().GetHeadData(), false, 0);
}

TEST_F(PeaceExecutionTest, TheActorsPlayerHearsTheAnswerAndTheAttackersPlayersTheAcceptance)
{
  struct SCase
  {
    const char* local;
    CDiplomaticAction::EType type;
    // With BBB its side's only country, AAA and CCC stay in the war after the peace.
    bool aloneAsDefender;
    std::vector<std::string> messages;
  };
  // BBB is the actor in each case. Its player hears either answer; the recipient AAA hears nothing
  // of a decline, nor EEE of an acceptance. CCC hears of the acceptance only when it is still in
  // the war afterwards, which takes a lone defender.
  const SCase cases[] = {
      {"BBB", CDiplomaticAction::DECLINE, false, {"PEACEDECLINE"}},
      {"AAA", CDiplomaticAction::DECLINE, false, {}},
      {"EEE", CDiplomaticAction::ACCEPT, false, {}},
      {"BBB", CDiplomaticAction::ACCEPT, false, {"PEACEACCEPT"}},
      {"CCC", CDiplomaticAction::ACCEPT, false, {}},
      {"CCC", CDiplomaticAction::ACCEPT, true, {"PEACEACCEPT"}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.local << " " << c.type << " " << c.aloneAsDefender);
    TearDown();
    SetUp();
    if (c.aloneAsDefender)
      War()->RemoveDefender(Tag("DDD"));
    // Set after the restart, because TearDown puts the local country back to none.
    CCurrentGameState::GetInstance()->SetLocalCountry(Tag(c.local));
    Run(*Peace("BBB", "AAA"), c.type);
    EXPECT_EQ(MessageTypes(), c.messages);
    // Only an acceptance ends the war between the two. That also holds for the lone defender,
    // where AAA stays listed but BBB has left.
    EXPECT_EQ(Country("AAA").GetRelation(Tag("BBB")).GetWar() == nullptr, c.type == CDiplomaticAction::ACCEPT);
  }
}
} // namespace

namespace
{
// The annexation goal holds in either mode: the actor annexes the recipient, whose occupied province goes to
// its occupier and who leaves the war before the sides do.
TEST_F(PeaceExecutionTest, TheAnnexationGoalMakesTheActorAnnexTheRecipientAlsoInAnOffer)
{
  for (const int32_t mode : {CPeaceAction::PEACEMODE_DEMAND, CPeaceAction::PEACEMODE_OFFER})
  {
    SCOPED_TRACE(mode);
    RestartWithCountries();
    // SetUp registers only the two answer messages, so this test adds the type it expects.
    CMessageHandler::Get().AddMessageType(CString("ANNEX"));
    Province(5).SetController(Tag("EEE"));
    CWar* war = War();
    auto peace = Peace("AAA", "BBB");
    peace->SetMode(mode);
    peace->SetGoal(CPeaceAction::GOAL_ANNEX, true);
    Run(*peace);

    EXPECT_TRUE(Country("BBB").GetOwnedProvinces().IsEmpty());
    // 3 was already occupied by AAA and 4 was held by BBB itself, so both go to AAA; 5 goes to
    // EEE, its occupier, although EEE took no part in the war.
    for (const auto& [id, holder] : {std::pair{3, "AAA"}, std::pair{4, "AAA"}, std::pair{5, "EEE"}})
    {
      EXPECT_EQ(Province(id).GetOwner(), Tag(holder)) << id;
      EXPECT_EQ(Province(id).GetController(), Tag(holder)) << id;
    }
    EXPECT_TRUE(Sides(*war).empty());
    EXPECT_EQ(MessageTypes(), (std::vector<std::string>{"ANNEX"}));
  }
}

// FFF, without land, has its capital and a core in Fenwick and a core in Amberton, which AAA occupies: released
// from the loser in a demand it takes Fenwick alone; in an offer the loser is AAA, which holds none of it.
TEST_F(PeaceExecutionTest, ALiberationFreesTheCountryFromTheLandTheLoserOwnsAndControls)
{
  for (const int32_t mode : {CPeaceAction::PEACEMODE_DEMAND, CPeaceAction::PEACEMODE_OFFER})
  {
    SCOPED_TRACE(mode);
    RestartWithCountries();
    // Two cores but only one province to gain: the loser has to control the land as well as own
    // it, and 3 is in AAA's hands.
    for (const int32_t id : {3, 4})
      Province(id).AddCore(Tag("FFF"), false);
    Country("FFF").SetCapitalId(4);
    auto peace = Peace("AAA", "BBB");
    peace->SetMode(mode);
    peace->GetLiberateCountryTerms().Append(CString("FFF"));
    Run(*peace);

    const bool freed = mode == CPeaceAction::PEACEMODE_DEMAND;
    EXPECT_EQ(Province(4).GetOwner(), Tag(freed ? "FFF" : "BBB"));
    EXPECT_EQ(Province(4).GetController(), Tag(freed ? "FFF" : "BBB"));
    EXPECT_EQ(Province(3).GetOwner(), Tag("BBB")) << "occupied by AAA";
    EXPECT_EQ(Country("FFF").GetNumberOfOwnedProvinces(), freed ? 1 : 0);
  }
}
// A province term is the giver's to give while the giver owns it or holds a core on it; one that passed to a third
// country meanwhile makes the peace invalid wherever it is judged.
TEST_F(PeaceExecutionTest, AProvinceTermHoldsOnlyWhileTheGiverOwnsItOrHoldsItsCore)
{
  struct SCase
  {
    const char* name;
    int32_t mode;
    int32_t province;
    // Runs after the term is in the peace and before it is judged, like events that pass while a
    // proposal is on its way.
    std::function<void()> meanwhile;
    int32_t level;
  };
  const SCase cases[] = {
      {"a demanded province of the recipient's", CPeaceAction::PEACEMODE_DEMAND, 4, [] {}, 3},
      {"an offered province of the actor's", CPeaceAction::PEACEMODE_OFFER, 2, [] {}, 3},
      {"a demanded province of the actor's own", CPeaceAction::PEACEMODE_DEMAND, 1, [] {}, 0},
      {"a demanded core that a third country took", CPeaceAction::PEACEMODE_DEMAND, 4,
       [this] { Give(Tag("EEE"), {4}); }, 3},
      {"a demanded province that a third country took", CPeaceAction::PEACEMODE_DEMAND, 4,
       [this]
       {
         Give(Tag("EEE"), {4});
         Province(4).RemoveCore(Tag("BBB"), false);
       },
       0},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    RestartWithCountries();
    auto peace = Peace("AAA", "BBB");
    peace->SetMode(c.mode);
    peace->GetProvinceTerms().Append(c.province);
    c.meanwhile();
    EXPECT_EQ(peace->IsAllowed(nullptr), c.level);
  }
  // Taking land costs the taker prestige: a peace carrying that is still one to make.
  auto peace = Peace("AAA", "BBB");
  peace->SetMode(CPeaceAction::PEACEMODE_DEMAND);
  // Prestige may be negative, whereas a negative infamy makes the peace invalid.
  peace->SetPrestige(CFixedPoint(-5));
  EXPECT_EQ(peace->IsAllowed(nullptr), 3);
}

// The proposal sets the actor's six values from its terms as it runs, on every machine alike, so that the recipient's
// judgement reads them; the answer, either way, zeroes them.
TEST_F(PeaceExecutionTest, AProposalSetsTheActorsPeaceTermValuesAndItsAnswerZeroesThem)
{
  for (const CDiplomaticAction::EType answer : {CDiplomaticAction::ACCEPT, CDiplomaticAction::DECLINE})
  {
    SCOPED_TRACE(answer);
    RestartWithCountries();
    auto peace = Peace("AAA", "BBB");
    peace->SetMode(CPeaceAction::PEACEMODE_DEMAND);
    peace->GetProvinceTerms().Append(4);
    peace->GetProvinceTerms().Append(5);
    peace->GetAbolishCoreTerms().Append(3);
    peace->SetGoal(CPeaceAction::GOAL_ACCESS, true);
    Run(*peace, CDiplomaticAction::PROPOSE);
    // Added up before the conversion to float, so that the exact comparison below does not hang on
    // rounding each part. The stored values are costs and therefore negative.
    const float provinces = static_cast<float>(CalcWarValue(Province(4)) + CalcWarValue(Province(5)));
    EXPECT_EQ(Country("AAA").GetPeaceTermValue(CPeaceAction::TERMS_PROVINCES), -provinces);
    EXPECT_EQ(Country("AAA").GetPeaceTermValue(CPeaceAction::TERMS_ABOLISH_CORES), -CPeaceAction::ABOLISH_CORE_COST);
    EXPECT_EQ(Country("AAA").GetPeaceTermValue(CPeaceAction::TERMS_GOALS),
              -static_cast<float>(CPeaceAction::GetGoalCost(CPeaceAction::GOAL_ACCESS)));
    // The values sit with the proposing country only; the recipient's own total stays untouched at
    // zero.
    EXPECT_EQ(Country("BBB").GetPeaceTermTotalValue(), 0.0f) << "the actor's alone";
    Run(*peace, answer);
    EXPECT_EQ(Country("AAA").GetPeaceTermTotalValue(), 0.0f);
    EXPECT_EQ(peace->GetProvinceTerms().GetSize(), 2) << "the answer keeps its terms for the actor's copy";
  }
}

// Clearing the terms empties every list and goal, prestige and infamy and the actor's values, nothing of the rest.
TEST_F(PeaceActionTest, ClearingTheTermsLeavesAnEmptyProposalOfTheSameTwo)
{
  auto peace = Peace("AAA", "BBB");
  peace->SetMode(CPeaceAction::PEACEMODE_DEMAND);
  peace->GetProvinceTerms().Append(4);
  peace->GetAbolishCoreTerms().Append(3);
  peace->GetReleasePuppetTerms().Append(CString("FFF"));
  peace->GetLiberateCountryTerms().Append(CString("FFF"));
  peace->GetRegionTerms().Append(GetMap()->GetRegion(CString("lakeland_region")));
  peace->SetGoal(CPeaceAction::GOAL_ANNEX, true);
  peace->SetPrestige(CFixedPoint(3));
  peace->SetInfamy(CFixedPoint(2));
  // No proposal has run here, so the value is set by hand; otherwise it would be zero already and
  // the last check could not fail.
  Tag("AAA").GetCountry()->SetPeaceTermValue(CPeaceAction::TERMS_REGIONS, -4.0f);
  peace->ClearTerms();
  const auto empty = std::make_unique<CPeaceAction>(Tag("AAA"), Tag("BBB"));
  // Mode and date are not terms and survive the clearing, so the empty peace is given the same
  // ones before the bytes are compared.
  empty->SetMode(CPeaceAction::PEACEMODE_DEMAND);
  empty->SetDate(peace->GetDate());
  EXPECT_EQ(Saved(*peace, false), Saved(*empty, false));
  EXPECT_EQ(Tag("AAA").GetCountry()->GetPeaceTermTotalValue(), 0.0f);
}
} // namespace
