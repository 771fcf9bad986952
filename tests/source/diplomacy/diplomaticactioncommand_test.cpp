/*
 * Drives diplomatic action commands from creation to their effects on two countries: reading and
 * writing them, checking that they are valid, running them, and having an AI or the screen answer.
 * A proposal that needs an answer is posted from AAA to BBB, leaves an open proposal in the
 * register and a copy in the recipient's pending list, and is closed by an answer of the same
 * actor and recipient. The fixture replaces the availability hook with one that returns m_Level,
 * so the tests choose whether an action may run. Many steps build on the state of earlier ones: a
 * diplomat under way blocks the next negotiation, so its date is cleared between posts.
 */
#include "diplomacy/diplomaticactioncommand.h"

#include "ai/aiforeignminister.h"
#include "ai/aistrategy.h"
#include "ai/consoleswitches.h"
#include "commands/commandprototypes.h"
#include "core/random.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/diplomessagehandler.h"
#include "diplomacy/negotiationaction.h"
#include "diplomacy/proposalanswers.h"
#include "diplomacy/war.h"
#include "economy/goodspool.h"
#include "diplomacyworld.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "script/keywords.h"
#include "state/player.h"
#include "support/aiobject.h"
#include "support/commandio.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t HOST = CSession::FIRST_MACHINE_ID;
// A second machine beside the host, so that a command can come from the side that does not control
// the actor.
constexpr int32_t CLIENT = HOST + 1;

// A negotiation, which still takes its level from the hook: it waits for an answer and sends a diplomat.
class CScoredAction : public CPlaceholderDiplomaticAction
{
public:
  // The vector belongs to the caller and must outlive the action, because the destructor writes to
  // it.
  CScoredAction(int32_t score, std::vector<EType>* finals)
      : CPlaceholderDiplomaticAction(KEYWORD_NEGOTIATIONS), m_Score(score), m_Finals(finals)
  {
  }
  // Whoever answers the action also destroys it, so its type at that moment is the one trace of
  // the answer. The tests read the vector as the list of answers in the order the actions were
  // dropped.
  ~CScoredAction() override
  {
    if (m_Finals != nullptr)
      m_Finals->push_back(GetType());
  }
  // A fixed score takes the game's own reckoning out of the answer, which leaves the roll as the
  // one unknown.
  int32_t GetAIAcceptance() const override { return m_Score; }

private:
  int32_t m_Score;
  std::vector<EType>* m_Finals;
};

// A kind that takes its level from the hook and carries terms of its own: it waits for an answer while its value
// is true and acts at once otherwise.
class CTermsAction : public CPlaceholderDiplomaticAction
{
public:
  explicit CTermsAction(int32_t terms = 0) : CPlaceholderDiplomaticAction(KEYWORD_NEGOTIATIONS), m_Terms(terms) {}
  // SetValue(false) turns the same class into a unilateral kind, so both paths through a command
  // can be tested with one type.
  bool RequiresAnswer() const override { return GetValue(); }
  // A copy must remain a CTermsAction, since the answer test casts the stored action back to read
  // its terms. The terms go through the constructor because CopyTo, which is inherited, cannot
  // reach a private field of this class.
  std::unique_ptr<CDiplomaticAction> Clone() const override
  {
    auto clone = std::make_unique<CTermsAction>(m_Terms);
    CopyTo(*clone);
    return clone;
  }
  int32_t GetTerms() const { return m_Terms; }

private:
  int32_t m_Terms;
};

class DiplomaticActionCommandTest : public DiplomacyWorldTest
{
protected:
  void SetUp() override
  {
    DiplomacyWorldTest::SetUp();
    RegisterCommandPrototypes();
    // The hook captures the fixture and reads m_Level at the time of the call, so a test can
    // change the level after SetUp. The counter shows whether an operation consulted the hook at
    // all.
    SetDiplomaticActionAvailability([this](const CDiplomaticAction&)
                                    {
                                      ++m_AllowedCalls;
                                      return m_Level;
                                    });
  }

  void TearDown() override
  {
    // The hook holds a pointer to this fixture and must be gone before the fixture is destroyed.
    SetDiplomaticActionAvailability({});
    // The AI test ends with this switch on, and it would otherwise carry over into the next test.
    SetAcceptAction(false);
    ClearCommandPrototypes();
    DiplomacyWorldTest::TearDown();
  }

  static void AddPlayer(const char* name, int32_t machine, const char* letters)
  {
    CPlayer player(name, machine);
    player.SetCountry(Tag(letters));
    State().AddPlayer(player);
  }

  // A proposal of the kind from AAA to BBB made today.
  static std::unique_ptr<CDiplomaticAction> Terms(int32_t terms, CDiplomaticAction::EType type = CDiplomaticAction::PROPOSE)
  {
    auto action = std::make_unique<CTermsAction>(terms);
    action->SetActor(Tag("AAA"));
    action->SetRecipient(Tag("BBB"));
    // An answer keeps AAA as actor and BBB as recipient, as in the proposal it answers. The type
    // alone tells the two apart.
    action->SetType(type);
    return action;
  }

  // A negotiation offers BBB some of AAA's money: an offer of nothing is never sent.
  static std::unique_ptr<CDiplomaticAction> Proposal(int32_t keyword, CDiplomaticAction::EType type = CDiplomaticAction::PROPOSE)
  {
    std::unique_ptr<CDiplomaticAction> action(DiplomaticActionFactory(keyword));
    action->SetActor(Tag("AAA"));
    action->SetRecipient(Tag("BBB"));
    action->SetType(type);
    if (auto* negotiation = dynamic_cast<CNegotiationAction*>(action.get()))
      negotiation->AddItem(std::make_unique<CGoodsNegotiationItem>(CFixedPoint(10), GOODS_MONEY, CString("money"), true));
    return action;
  }

  // A limited war of the game state, which owns it, and the attacker's influence: a call to arms needs both.
  static void LimitedWar(const char* attacker, const char* defender)
  {
    Tag(attacker).GetCountry()->SetDiploInfluence(CFixedPoint(10));
    auto* war = new CWar(CString("war"));
    war->SetLimited(true);
    State().GetActiveWars().Append(war);
    war->AddAttacker(Tag(attacker));
    war->AddDefender(Tag(defender));
  }

  // Takes over the action; the sender matters once players are added, as it decides which side the
  // command may speak for.
  static std::unique_ptr<CDiplomaticActionCommand> Command(std::unique_ptr<CDiplomaticAction> action,
                                                          int32_t sender = HOST)
  {
    auto command = std::make_unique<CDiplomaticActionCommand>(std::move(action));
    command->SetSenderMachineId(sender);
    return command;
  }

  // Runs the command as the session does: only when it is valid.
  static bool Post(CDiplomaticActionCommand& command)
  {
    // False means the command was refused and nothing ran, so ASSERT_TRUE on a post checks
    // validity as well.
    if (!command.IsValid())
      return false;
    command.Execute();
    return true;
  }

  // At 3 an action may run; tests lower it to see what is refused.
  int32_t m_Level = 3;
  int32_t m_AllowedCalls = 0;
};
} // namespace

TEST_F(DiplomaticActionCommandTest, ACommandRoundTripsThroughTextAndBinaryWithoutAskingTheAction)
{
  // A declined action with an explicit date and a value of no, so that several fields have to
  // survive the trip.
  std::unique_ptr<CDiplomaticAction> nap = Proposal(KEYWORD_NAP, CDiplomaticAction::DECLINE);
  nap->SetDate(CTorDate::FromText("1938.5.30.1"));
  nap->SetValue(false);
  std::unique_ptr<CCommand> command = nap->CreateCommand();
  command->SetTickStamp(17);
  command->SetIdentity(5);
  const std::string text = TextOf(*command);
  ExpectGolden("diplomacy/diplomaticactioncommand.txt", text);
  ExpectGolden("diplomacy/diplomaticactioncommand.bin", AsString(WriteCommandBytes(*command)));

  // Reset after the writing, so the count covers the two reads alone.
  m_AllowedCalls = 0;
  const std::unique_ptr<CCommand> fromText = FromText(text);
  const std::unique_ptr<CCommand> fromBytes = FromBytes(AsString(WriteCommandBytes(*command)));
  EXPECT_EQ(m_AllowedCalls, 0) << "reading asks nothing of the game's state";
  // Comparing the rewritten text checks the fields together and holds both forms to the same
  // result.
  for (const CCommand* read : {fromText.get(), fromBytes.get()})
  {
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(TextOf(*read), text);
  }
  // The action's member before the base's reads the same.
  const std::unique_ptr<CCommand> shuffled = FromText(
      "diplomaticactioncommand = { nap = { type = 1 actor = \"AAA\" recipient = \"BBB\" date = \"1938.5.30.1\" "
      "value = no last_command_date = \"1938.6.1.12\" } tickstamp = 17 identity = 5 }");
  ASSERT_NE(shuffled, nullptr);
  EXPECT_EQ(TextOf(*shuffled), text);

  // A clone keeps the carried action's last command date.
  auto& held = const_cast<CDiplomaticAction&>(static_cast<CDiplomaticActionCommand&>(*command).GetAction());
  // This date differs from the 1938.6.1.12 in the text form, so a clone that took a fresh date
  // instead of copying would be noticed.
  held.SetLastCommandDate(CTorDate::FromText("1938.6.3.4"));
  const std::unique_ptr<CCommand> clone = command->Clone(CString("copy"));
  EXPECT_EQ(static_cast<CDiplomaticActionCommand&>(*clone).GetAction().GetLastCommandDate(),
            CTorDate::FromText("1938.6.3.4"));

  // Cut short, the wire form gives no command.
  const std::string bytes = AsString(WriteCommandBytes(*command));
  // One byte short, half the length and three bytes: the reader must give null wherever the data
  // ends, not a half-filled command.
  for (const size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t{3}})
    EXPECT_EQ(FromBytes(bytes.substr(0, cut)), nullptr) << cut;
}

TEST_F(DiplomaticActionCommandTest, OnlyOneActionOfAKnownKindMakesAValidCommand)
{
  struct SCase
  {
    const char* name;
    const char* members;
    int32_t kind;
    bool valid;
  };
  const char* nap = "nap = { actor = \"AAA\" recipient = \"BBB\" }";
  const SCase cases[] = {
      {"one action", nap, KEYWORD_NAP, true},
      {"a second action", "nap = { actor = \"AAA\" recipient = \"BBB\" } embargo_action = { actor = \"AAA\" }",
       KEYWORD_NAP, false},
      {"a kind keyword naming no kind", "alliance = { actor = \"AAA\" }", 0, false},
      {"no action", "tickstamp = 3", 0, false},
  };
  for (const SCase& c : cases)
  {
    CDiplomaticActionCommand command;
    command.SetSenderMachineId(HOST);
    auto reader = MakeReader(c.members);
    reader->ReadObject(command);
    // After a second action the first one is still held, so the kind reads KEYWORD_NAP although
    // the command is invalid. Callers cannot tell a rejected command by its kind and must ask
    // IsValid.
    EXPECT_EQ(command.GetAction().GetKindKeyword(), c.kind) << c.name;
    EXPECT_EQ(command.IsValid(), c.valid) << c.name;
  }
  // Nothing made of the null action is freed: the commands above are gone and the shared one stands.
  EXPECT_EQ(CDiplomaticActionCommand().GetAction().GetKindKeyword(), 0);
}

TEST_F(DiplomaticActionCommandTest, AProposalSendsTheActorsDiplomatForSevenDaysFromItsDateOrToday)
{
  CCountry& recipient = *Tag("BBB").GetCountry();
  GiveAIObject(Tag("BBB"));
  const int32_t today = Today().GetHours();
  struct SCase
  {
    const char* name;
    int32_t keyword;
    int32_t dateOffset;
    int32_t enrouteUntil; // hours after today; -1 for no diplomat
  };
  // The journey takes 7 * 24 = 168 hours, counted from the later of the action's date and today.
  // An action dated 5 hours ahead arrives at 5 + 168 = 173, while one dated 100 hours back still
  // gives 168, not 68. A call to arms sends no diplomat.
  const SCase cases[] = {
      {"made today", KEYWORD_NEGOTIATIONS, 0, 168},
      {"made later", KEYWORD_NEGOTIATIONS, 5, 173},
      {"backdated", KEYWORD_NEGOTIATIONS, -100, 168},
      {"a call to arms", KEYWORD_CALLACTION, 0, -1},
  };
  for (const SCase& c : cases)
  {
    // Clears the diplomat of the previous case, which would make this case's negotiation invalid.
    Status("AAA", "BBB").SetLastSendDiplomatDate(CTorDate());
    std::unique_ptr<CDiplomaticAction> action = Proposal(c.keyword);
    action->SetDate(CTorDate::FromHours(today + c.dateOffset));
    // A call to arms needs an opponent and a limited war against it, so both are set up for this
    // kind alone.
    if (auto* call = dynamic_cast<CCallAllyAction*>(action.get()))
    {
      LimitedWar("AAA", "CCC");
      call->SetVersus(Tag("CCC"));
    }
    ASSERT_TRUE(Post(*Command(std::move(action)))) << c.name;
    const CCountry& actor = *Tag("AAA").GetCountry();
    if (c.enrouteUntil < 0)
    {
      EXPECT_FALSE(actor.HasDiplomatEnroute(Tag("BBB"))) << c.name;
      continue;
    }
    EXPECT_EQ(actor.GetDiplomatEnrouteDate(Tag("BBB").GetIndex()).GetHours(), today + c.enrouteUntil) << c.name;
    // A second proposal waits for the diplomat; an answer to an open proposal does not.
    EXPECT_FALSE(Command(Proposal(KEYWORD_NEGOTIATIONS))->IsValid()) << c.name;
  }
  // The copies the recipient keeps carry their arrival.
  ASSERT_EQ(recipient.GetPendingActions().GetSize(), 4);
  // All four cases left a copy here, the call to arms included, although it sent no diplomat.
  for (const CDiplomaticAction* stored : recipient.GetPendingActions())
    EXPECT_EQ(stored->GetLastCommandDate(), Today());
  EXPECT_EQ(recipient.GetPendingActions().GetHeadData()->GetDate().GetHours(), today);
  recipient.ClearPendingActions();

  Status("AAA", "BBB").SetLastSendDiplomatDate(CTorDate());
  ASSERT_TRUE(Post(*Command(Proposal(KEYWORD_NEGOTIATIONS))));
  EXPECT_FALSE(Command(Proposal(KEYWORD_NEGOTIATIONS))->IsValid());
  // The answer is valid while the diplomat is still travelling, because the post two lines up left
  // an open proposal for it to find.
  EXPECT_TRUE(Command(Proposal(KEYWORD_NEGOTIATIONS, CDiplomaticAction::ACCEPT))->IsValid());
  recipient.ClearPendingActions();
}

TEST_F(DiplomaticActionCommandTest, OnlyTheLevelThreeRuns)
{
  // The levels must rise: the proposal opened at level 3 stays in the register, and a later pass
  // at a lower level would count 1 instead of 0.
  for (const int32_t level : {0, 1, 2, 3})
  {
    m_Level = level;
    Status("AAA", "BBB").SetLastSendDiplomatDate(CTorDate());
    auto command = Command(Terms(0));
    EXPECT_EQ(command->IsValid(), level > 0) << level;
    // Execute is called even for level 0, where Post would have stopped. Levels 1 and 2 pass
    // IsValid yet have no effect, so Execute has to check the level itself.
    command->Execute();
    EXPECT_EQ(Tag("AAA").GetCountry()->HasDiplomatEnroute(Tag("BBB")), level == 3) << level;
    EXPECT_EQ(Register().GetOpenProposals().size(), level == 3 ? 1u : 0u) << level;
  }
}

TEST_F(DiplomaticActionCommandTest, EachSideActsOnlyFromTheMachineThatControlsIt)
{
  AddPlayer("Host", HOST, "AAA");
  AddPlayer("Bo", CLIENT, "BBB");
  struct SCase
  {
    CDiplomaticAction::EType type;
    int32_t sender;
    bool valid;
  };
  // The answers find the proposal the host's AAA posted first.
  ASSERT_TRUE(Post(*Command(Proposal(KEYWORD_NEGOTIATIONS), HOST)));
  // The post above sent a diplomat; without this the host's second proposal would be refused for
  // that reason and not judged by its sender.
  Status("AAA", "BBB").SetLastSendDiplomatDate(CTorDate());
  // A proposal must come from the actor's machine and an answer from the recipient's, so the same
  // sender is right for one type and wrong for the other. CLIENT + 1 controls neither side. These
  // commands are checked but not run, so the cases do not affect each other.
  const SCase cases[] = {
      {CDiplomaticAction::PROPOSE, CLIENT, false},
      {CDiplomaticAction::PROPOSE, HOST, true},
      {CDiplomaticAction::ACCEPT, HOST, false},
      {CDiplomaticAction::ACCEPT, CLIENT, true},
      {CDiplomaticAction::DECLINE, CLIENT + 1, false},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(Command(Proposal(KEYWORD_NEGOTIATIONS, c.type), c.sender)->IsValid(), c.valid)
      << c.type << " from " << c.sender;
}

TEST_F(DiplomaticActionCommandTest, AnAnswerCarriesOutTheOpenProposalsTermsOnce)
{
  CCountry& proposer = *Tag("AAA").GetCountry();
  GiveAIObject(Tag("AAA"));
  // No proposal yet: nobody offered what is accepted.
  EXPECT_FALSE(Command(Terms(0, CDiplomaticAction::ACCEPT))->IsValid());

  ASSERT_TRUE(Post(*Command(Terms(3))));
  ASSERT_EQ(Register().GetOpenProposals().size(), 1u);
  // A unilateral kind leaves no open proposal.
  Status("AAA", "BBB").SetLastSendDiplomatDate(CTorDate());
  std::unique_ptr<CDiplomaticAction> unasked = Terms(0);
  // With the value false the kind needs no answer, so the register still holds one proposal after
  // the post.
  unasked->SetValue(false);
  ASSERT_TRUE(Post(*Command(std::move(unasked))));
  EXPECT_EQ(Register().GetOpenProposals().size(), 1u);

  // The answer carries 40 against the 3 that were offered, so the stored number shows which terms
  // were used.
  auto command = Command(Terms(40, CDiplomaticAction::ACCEPT));
  // Cloned before the post, so the copy has never run itself. It is refused because the first
  // answer has already closed the open proposal.
  const std::unique_ptr<CCommand> again = command->Clone(CString("again"));
  ASSERT_TRUE(Post(*command));
  ASSERT_EQ(proposer.GetPendingActions().GetSize(), 1);
  const auto* stored = dynamic_cast<const CTermsAction*>(proposer.GetPendingActions().GetHeadData());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetTerms(), 3) << "the offered terms, not the answer's";
  EXPECT_EQ(stored->GetType(), CDiplomaticAction::ACCEPT);
  EXPECT_TRUE(Register().GetOpenProposals().empty());
  EXPECT_FALSE(again->IsValid()) << "an answer runs once";

  // Given at once inside another execution, an answer keeps its own terms and needs no open proposal.
  Command(Terms(7, CDiplomaticAction::DECLINE))->ExecuteAtOnce();
  ASSERT_EQ(proposer.GetPendingActions().GetSize(), 2);
  // The register is empty by now, so there are no offered terms to fall back on and the 7 must
  // come from the answer itself.
  EXPECT_EQ(static_cast<const CTermsAction*>(proposer.GetPendingActions().GetTailData())->GetTerms(), 7);
  proposer.ClearPendingActions();
}

TEST_F(DiplomaticActionCommandTest, TheAIAnswersWithItsOwnGeneratorAgainstTheScore)
{
  CCountry& recipient = *Tag("BBB").GetCountry();
  CAIForeignMinister& minister = *GiveAIObject(Tag("BBB"))->GetForeignMinister();
  // The answers go nowhere: no session runs.
  RecordingLog log({LOG_ERROR});
  struct SCase
  {
    int32_t score;
    bool acceptAction;
  };
  // Rolls run up to 99, so a score of 100 accepts them all. At 55 a roll of 54 accepts and a roll
  // of 55 declines. The last case has a score of 0 but is lifted to 100 by the switch.
  const SCase cases[] = {{100, false}, {0, false}, {55, false}, {0, true}};
  constexpr int32_t SEED = 4711;
  for (const SCase& c : cases)
  {
    SetAcceptAction(c.acceptAction);
    // Both generators start from the same seed, so the local one foretells the rolls the minister
    // will make.
    State().GetAIRandomGenerator().Seed(SEED);
    CSimpleRandom same;
    same.Seed(SEED);
    const int32_t gameDraws = GetRandomCount();
    std::vector<CDiplomaticAction::EType> finals;
    std::vector<CDiplomaticAction::EType> expected;
    for (int i = 0; i < 40; ++i)
    {
      auto action = std::make_unique<CScoredAction>(c.score, &finals);
      action->SetType(CDiplomaticAction::PROPOSE);
      recipient.AddPendingAction(std::move(action));
      // One roll is taken for each action, in the order of the list. A change in the number or
      // order of the minister's draws puts the two sequences out of step, which the 55 case
      // reveals.
      const int32_t roll = same.GetInteger() % 100;
      const int32_t score = c.acceptAction ? 100 : c.score;
      expected.push_back(roll < score ? CDiplomaticAction::ACCEPT : CDiplomaticAction::DECLINE);
    }
    // An answer waiting in the list is passed over and dropped.
    std::vector<CDiplomaticAction::EType> ignored;
    // Its score of 100 would turn it into an acceptance if the minister answered it, so a final
    // DECLINE proves that it was passed over. It has a vector of its own to keep the finals clean,
    // and stands last so that it cannot shift the rolls.
    auto answered = std::make_unique<CScoredAction>(100, &ignored);
    answered->SetType(CDiplomaticAction::DECLINE);
    recipient.AddPendingAction(std::move(answered));

    minister.AnswerDiplomaticRequests();
    EXPECT_TRUE(recipient.GetPendingActions().IsEmpty());
    EXPECT_EQ(finals, expected) << c.score;
    EXPECT_EQ(ignored, std::vector<CDiplomaticAction::EType>{CDiplomaticAction::DECLINE});
    EXPECT_EQ(GetRandomCount(), gameDraws) << "the game's generator is not drawn";
    const int accepted = static_cast<int>(std::count(finals.begin(), finals.end(), CDiplomaticAction::ACCEPT));
    if (c.score == 100 || c.acceptAction)
      EXPECT_EQ(accepted, 40);
  }
}

TEST_F(DiplomaticActionCommandTest, OpenProposalsSurviveASaveAndAreAnsweredOnceAfterIt)
{
  ASSERT_TRUE(Post(*Command(Proposal(KEYWORD_NEGOTIATIONS))));
  LimitedWar("CCC", "BBB");
  auto call = std::make_unique<CCallAllyAction>(Tag("CCC"), Tag("AAA"), Tag("BBB"));
  ASSERT_TRUE(Post(*Command(std::move(call))));
  ASSERT_EQ(Register().GetOpenProposals().size(), 2u);

  // The second pass writes what the first pass read, so the binary form starts from proposals that
  // have already been through text.
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    out.Writer().WriteMember(KEYWORD_DIPLOMACY, Register());
    const std::string saved = out.Bytes();
    // Emptied first, so the two proposals counted below can only come from the reader.
    Register().Reset();
    auto reader = MakeReader(saved, binary, "save.eug");
    // The saved bytes start with the member's keyword, which has to be taken off before the object
    // is read. The handwritten text further down has no such keyword and skips this step.
    reader->NextToken();
    reader->ReadObject(Register());
    ASSERT_EQ(Register().GetOpenProposals().size(), 2u) << binary;
    // Counting proposals would not notice a lost field; writing them again and comparing the bytes
    // does.
    MemoryWriter again(binary);
    again.Writer().WriteMember(KEYWORD_DIPLOMACY, Register());
    EXPECT_EQ(again.Bytes(), saved) << binary;
  }

  // A kind the game does not know is dropped; the others are read.
  Register().Reset();
  auto reader = MakeReader("open_proposals = { alliance = { actor = \"AAA\" } callaction = { actor = \"CCC\" "
                           "recipient = \"AAA\" versus = \"BBB\" } }");
  reader->ReadObject(Register());
  ASSERT_EQ(Register().GetOpenProposals().size(), 1u);
  EXPECT_EQ(Register().GetOpenProposals()[0]->GetKindKeyword(), KEYWORD_CALLACTION);

  // The one open proposal runs from CCC to AAA, so the same kind between AAA and BBB finds no
  // match.
  auto answer = Command(Proposal(KEYWORD_CALLACTION, CDiplomaticAction::ACCEPT));
  EXPECT_FALSE(answer->IsValid()) << "nothing was proposed between AAA and BBB";
  auto accepted = std::make_unique<CCallAllyAction>(Tag("CCC"), Tag("AAA"), Tag("BBB"));
  accepted->SetType(CDiplomaticAction::ACCEPT);
  auto command = Command(std::move(accepted));
  // The first post closes the proposal, which is why the same command fails when posted again.
  EXPECT_TRUE(Post(*command));
  EXPECT_FALSE(Post(*command));
  EXPECT_TRUE(Register().GetOpenProposals().empty());
}

namespace
{
// Asks the player with a dialog of its own that remembers nothing.
class CAskingAction : public CPlaceholderDiplomaticAction
{
public:
  CAskingAction() : CPlaceholderDiplomaticAction(KEYWORD_NEGOTIATIONS) {}
  void AskRecipient(CInGameIdler* idler) override
  {
    // The kind 9 and the actor as sender come back on the message icon, where the test looks for
    // them.
    idler->QueueRequestDialog(std::make_unique<CTorDialog>(idler, CString("no_such_window")), 9, GetActor());
  }
};
} // namespace

TEST_F(DiplomaticActionCommandTest, TheScreenAsksTheLocalPlayerEveryFrameUnlessTheAIConductsItsDiplomacy)
{
  AddPlayer("Host", HOST, "BBB");
  State().SetLocalCountry(Tag("BBB"));
  CInGameIdler idler;
  // The state keeps a pointer to this local object, so it is set back to null before the test
  // ends.
  State().SetInGameIdler(&idler);
  // The player's entry lets popups show.
  State().GetLocalPlayer().SetFirst(true);
  // The manual round must come first: it creates the icon that the automated round still expects
  // to find.
  for (const int32_t automated : {0, 1})
  {
    State().GetLocalPlayer().SetAutomation(0, automated);
    CCountry& country = *Tag("BBB").GetCountry();
    auto action = std::make_unique<CAskingAction>();
    action->SetActor(Tag("CCC"));
    country.AddPendingAction(std::move(action));
    ASSERT_EQ(country.GetPendingActions().GetSize(), 1) << automated;
    idler.UpdateFrame(0.0f);
    // Without automation the frame asks the player and takes the action off the list, leaving 0.
    // With it the action stays, leaving 1, and no second icon appears.
    EXPECT_EQ(country.GetPendingActions().GetSize(), automated) << automated;
    ASSERT_EQ(idler.GetDiploMessages().GetIcons().size(), 1u) << automated;
    EXPECT_EQ(idler.GetDiploMessages().GetIcons()[0]->GetKind(), 9u);
    EXPECT_EQ(idler.GetDiploMessages().GetIcons()[0]->GetSender(), Tag("CCC"));
    country.ClearPendingActions();
  }
  // A dismissed request goes with the next frame.
  idler.GetDiploMessages().GetIcons()[0]->OnDismiss(nullptr);
  idler.UpdateFrame(0.0f);
  EXPECT_TRUE(idler.GetDiploMessages().GetIcons().empty());
  State().SetInGameIdler(nullptr);
}

TEST_F(DiplomaticActionCommandTest, AComputerCountrysForeignMinisterAnswersAtEveryPassOnceItsTheatresAreBuilt)
{
  CCountry& recipient = *Tag("BBB").GetCountry();
  // The fixture's countries own no province: only a government in exile goes on with its pass.
  recipient.SetGovernmentInExile(true);
  GiveAIObject(Tag("BBB"));
  std::vector<CDiplomaticAction::EType> finals;
  // Hours are added to the current date, so the three turns end 3 hours after the start. The
  // result is the number of actions still waiting after the pass.
  const auto turn = [&](int32_t hoursLater)
  {
    State().SetCurrentDate(CTorDate::FromHours(Today().GetHours() + hoursLater));
    recipient.AddPendingAction(std::make_unique<CScoredAction>(100, &finals));
    State().SetAIRanThisHour(false);
    State().TickAllAIs();
    return recipient.GetPendingActions().GetSize();
  };
  EXPECT_EQ(turn(0), 1) << "no pass while the theatres are to be built";
  // Until this flag is cleared the minister does not answer, which left the first action waiting
  // for the next turn to take along with its own.
  recipient.GetAIStrategy().SetTheatresDirty(false);
  EXPECT_EQ(turn(1), 0) << "the next pass answers both";
  EXPECT_EQ(turn(2), 0) << "and the next hour's";
  // Three turns added one action each, and a score of 100 accepts any roll.
  EXPECT_EQ(finals, std::vector<CDiplomaticAction::EType>(3, CDiplomaticAction::ACCEPT));
}
