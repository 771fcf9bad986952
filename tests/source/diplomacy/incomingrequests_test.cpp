// The local player's request dialogs for proposals addressed to the player's country: each kind's dialog from the
// proposal road, its texts, its answers posted once as commands, and the requests that answer themselves with a
// refusal once they have gone stale or can no longer be carried out.
#include "diplomacy/diplomacydialogs.h"

#include "commands/commandprototypes.h"
#include "diplomacy/diplomaticactioncommand.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/diplomessagehandler.h"
#include "diplomacy/relation.h"
#include "diplomacyworld.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "politics/faction.h"
#include "script/keywords.h"
#include "state/player.h"
#include "unit/unit.h"
#include "support/aiobject.h"
#include "kestrellib/net/sessiontesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// AAA proposes to BBB, the country of this machine's player, whose screen is the idler; AAA and BBB own a province
// each. Every placeholder kind is allowed at the level the test sets; the built kinds find the two at peace, with
// influence and without neutrality.
class IncomingRequestTest : public DiplomacyWorldTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(DiplomacyWorldTest::SetUp());
    LoadSampleTexts({"localisation/diplomacy.csv"});
    RegisterCommandPrototypes();
    SetDiplomaticActionAvailability([this](const CDiplomaticAction&) { return m_Level; });
    CPlayer player("player", CSession::FIRST_MACHINE_ID);
    player.SetFirst(true);
    player.SetCountry(Tag("BBB"));
    State().AddPlayer(player);
    for (const char* letters : {"AAA", "BBB"})
    {
      Tag(letters).GetCountry()->GetOwnedProvinceList().Append(Tag(letters).GetIndex());
      Tag(letters).GetCountry()->SetDiploInfluence(CFixedPoint(10));
      Tag(letters).GetCountry()->SetNeutrality(CFixedPoint());
    }
    m_Session = MakeLocalSession();
    m_Idler.SetSession(m_Session.get());
  }
  void TearDown() override
  {
    m_Idler.Stop();
    m_Idler.SetSession(nullptr);
    m_Session.reset();
    for (const char* letters : {"AAA", "BBB"})
    {
      Tag(letters).GetCountry()->GetOwnedProvinceList().RemoveAll();
      Tag(letters).GetCountry()->SetFaction(nullptr);
    }
    SetDiplomaticActionAvailability({});
    ClearCommandPrototypes();
    DiplomacyWorldTest::TearDown();
  }

  static std::unique_ptr<CDiplomaticAction> Proposal(int32_t keyword, bool value = true,
                                                     const char* date = "1938.6.1.12")
  {
    std::unique_ptr<CDiplomaticAction> action(DiplomaticActionFactory(keyword));
    action->SetActor(Tag("AAA"));
    action->SetRecipient(Tag("BBB"));
    action->SetValue(value);
    action->SetDate(CTorDate::FromText(date));
    return action;
  }
  // The proposal carried to every machine, as its command does: it waits for BBB's answer from now on. The
  // diplomat of an earlier delivery has arrived, and AAA can pay for this one.
  static void Deliver(const CDiplomaticAction& proposal)
  {
    Status("AAA", "BBB").SetLastSendDiplomatDate(CTorDate::FromText("1900.1.1.0"));
    Tag("AAA").GetCountry()->SetDiploInfluence(CFixedPoint(10));
    std::unique_ptr<CDiplomaticAction> copy = proposal.Clone();
    CDiplomaticActionCommand(std::move(copy)).Execute();
    Tag("BBB").GetCountry()->ClearPendingActions();
  }
  // What the dialogs posted since the last call, as "accept" and "decline".
  std::vector<std::string> Answers()
  {
    std::vector<std::string> answers;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(*m_Session))
      if (const auto* carried = dynamic_cast<const CDiplomaticActionCommand*>(command.get()))
        answers.emplace_back(carried->GetAction().GetType() == CDiplomaticAction::ACCEPT ? "accept" : "decline");
    return answers;
  }

  int32_t m_Level = 3;
  std::unique_ptr<CSession> m_Session;
  CInGameIdler m_Idler;
};

TEST_F(IncomingRequestTest, EachKindThatWaitsAsksThePlayerThroughItsOwnDialog)
{
  struct SCase
  {
    int32_t keyword;
    bool value;
    // 0: no dialog.
    int32_t code;
  };
  const SCase cases[] = {
      {KEYWORD_ALLIANCEACTION, true, 2},     {KEYWORD_NEGOTIATIONS, true, 3},   {KEYWORD_MILACCESS, true, 4},
      {KEYWORD_OFFERMILACCESS, true, 5},     {KEYWORD_NAP, true, 7},            {KEYWORD_FACTION_ACTION, false, 8},
      {KEYWORD_SEND_EXPEDITION, true, 9},    {KEYWORD_LICENCE_TECHNOLOGY, true, 10},
      {KEYWORD_DEBTACTION_ACTION, true, 11},
      // Cancellations and one-sided steps ask nothing.
      {KEYWORD_ALLIANCEACTION, false, 0},    {KEYWORD_GUARANTEEACTION, true, 0}, {KEYWORD_EMBARGO_ACTION, true, 0},
  };
  for (const SCase& c : cases)
  {
    Proposal(c.keyword, c.value)->AskRecipient(&m_Idler);
    ASSERT_EQ(m_Idler.GetDiploMessages().GetIcons().size(), c.code != 0 ? 1u : 0u) << c.keyword;
    if (c.code == 0)
      continue;
    const CDiploIcon& request = *m_Idler.GetDiploMessages().GetIcons()[0];
    EXPECT_EQ(request.GetKind(), static_cast<uint32_t>(c.code)) << c.keyword;
    EXPECT_EQ(request.GetSender(), Tag("AAA"));
    const auto* dialog = dynamic_cast<const CDiplomacyDialog*>(request.GetDialog());
    ASSERT_NE(dialog, nullptr) << c.keyword;
    EXPECT_FALSE(dialog->GetTitle().IsEmpty()) << c.keyword;
    m_Idler.Stop();
  }
  // An answer asks nothing.
  std::unique_ptr<CDiplomaticAction> answer = Proposal(KEYWORD_ALLIANCEACTION);
  answer->SetType(CDiplomaticAction::ACCEPT);
  answer->AskRecipient(&m_Idler);
  EXPECT_TRUE(m_Idler.GetDiploMessages().GetIcons().empty());
}

TEST_F(IncomingRequestTest, AgreeAndDeclinePostTheAnswerOnceWhichClosesTheProposalOnEveryMachine)
{
  for (const bool agree : {true, false})
  {
    // The first answer made the alliance: the second is offered afresh.
    Register().EndRelation(Status("AAA", "BBB").GetAlliance());
    std::unique_ptr<CDiplomaticAction> alliance = Proposal(KEYWORD_ALLIANCEACTION);
    Deliver(*alliance);
    ASSERT_EQ(Register().GetOpenProposals().size(), 1u);
    CAskAlliance dialog(&m_Idler, *alliance);
    if (agree)
      dialog.OnAgree();
    else
      dialog.OnDecline();
    dialog.OnAgree();
    dialog.OnDecline();
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_FALSE(dialog.Update());
    std::vector<std::unique_ptr<CCommand>> posted = TakeDueCommands(*m_Session);
    ASSERT_EQ(posted.size(), 1u) << "answered once";
    auto& carried = dynamic_cast<CDiplomaticActionCommand&>(*posted[0]);
    EXPECT_EQ(carried.GetAction().GetType(), agree ? CDiplomaticAction::ACCEPT : CDiplomaticAction::DECLINE);
    EXPECT_EQ(alliance->GetType(), CDiplomaticAction::PROPOSE) << "the dialog answers on its own copy";
    carried.Execute();
    EXPECT_TRUE(Register().GetOpenProposals().empty()) << agree;
  }
}

// Today is 1938.6.1.12.
TEST_F(IncomingRequestTest, AStaleOrImpossibleRequestAnswersItselfWithOneRefusal)
{
  struct SCase
  {
    const char* name;
    int32_t keyword;
    const char* date;
    int32_t level;
    bool open;
  };
  const SCase cases[] = {
      {"two months to the hour", KEYWORD_LICENCE_TECHNOLOGY, "1938.4.1.12", 3, true},
      {"an hour older", KEYWORD_LICENCE_TECHNOLOGY, "1938.4.1.11", 3, false},
      {"not allowed at the answer's level", KEYWORD_LICENCE_TECHNOLOGY, "1938.6.1.12", 2, false},
      {"an alliance a week old", KEYWORD_ALLIANCEACTION, "1938.5.25.12", 0, true},
      {"an alliance an hour older", KEYWORD_ALLIANCEACTION, "1938.5.25.11", 3, false},
      {"military access two months old", KEYWORD_MILACCESS, "1938.4.1.12", 0, true},
      {"negotiations a year old", KEYWORD_NEGOTIATIONS, "1937.6.1.12", 0, true},
  };
  for (const SCase& c : cases)
  {
    m_Level = 3;
    std::unique_ptr<CDiplomaticAction> proposal = Proposal(c.keyword, true, c.date);
    Deliver(*proposal);
    std::unique_ptr<CDiplomacyDialog> dialog = CreateRequestDialog(&m_Idler, *proposal);
    ASSERT_NE(dialog, nullptr) << c.name;
    m_Level = c.level;
    // The built kinds take their level from the game: a withheld recognition blocks the answer.
    CRecognise* withheld = c.level < 3 ? Make<CRecognise>(Tag("BBB"), Tag("AAA"), Today()) : nullptr;
    EXPECT_EQ(dialog->Update(), c.open) << c.name;
    EXPECT_EQ(dialog->Update(), c.open) << c.name;
    Register().EndRelation(withheld);
    m_Level = 3;
    EXPECT_EQ(Answers(), c.open ? std::vector<std::string>{} : std::vector<std::string>{"decline"}) << c.name;
    Register().RemoveOpenProposal(c.keyword, Tag("AAA"), Tag("BBB"));
  }
}

TEST_F(IncomingRequestTest, ARequestOfAGoneActorOrForAGoneUnitDeclinesItself)
{
  // The lent unit's id names nothing: the dialog opens without the unit's texts. The allies' loan lets the
  // answer through (a send, as made, needs one of the recipient's units lent to the actor).
  CAlliance* alliance = Make<CAlliance>(Tag("AAA"), Tag("BBB"), Today());
  auto* borrowed = new CUnit(CUnit::KIND_DIVISION, Tag("BBB"));
  Tag("BBB").GetCountry()->AddUnit(borrowed);
  borrowed->Lend(Tag("AAA"), GetDefines()->GetEndDate());
  std::unique_ptr<CDiplomaticAction> expedition = Proposal(KEYWORD_SEND_EXPEDITION);
  static_cast<CSendExpeditionaryForceAction&>(*expedition).SetUnit(CID(9, 4242));
  // Opened while the unit still stood: the kind itself no longer lets a send of a gone unit through.
  Register().AddOpenProposal(expedition->Clone());
  std::unique_ptr<CDiplomacyDialog> lent = CreateRequestDialog(&m_Idler, *expedition);
  ASSERT_NE(lent, nullptr);
  EXPECT_EQ(lent->GetDescription().GetString().find("4242"), std::string::npos);
  EXPECT_FALSE(lent->Update());
  EXPECT_EQ(Answers(), std::vector<std::string>{"decline"});
  Register().EndRelation(alliance);

  std::unique_ptr<CDiplomaticAction> nap = Proposal(KEYWORD_NAP);
  Deliver(*nap);
  std::unique_ptr<CDiplomacyDialog> pact = CreateRequestDialog(&m_Idler, *nap);
  ASSERT_TRUE(pact->Update());
  Tag("AAA").GetCountry()->GetOwnedProvinceList().RemoveAll();
  EXPECT_FALSE(pact->Update()) << "the proposing country lost its last province";
  // Its refusal is a command like any other: it closes the proposal wherever it runs.
  EXPECT_EQ(Answers(), std::vector<std::string>{"decline"});
}

TEST_F(IncomingRequestTest, TheTextsNameThisProposalsCountriesAndFactions)
{
  CFaction axis{CString("axis")};
  CFaction allies{CString("allies")};
  Tag("AAA").GetCountry()->SetFaction(&axis);
  Tag("BBB").GetCountry()->SetFaction(&allies);
  const auto describe = [this](int32_t keyword, bool value)
  {
    std::unique_ptr<CDiplomacyDialog> dialog = CreateRequestDialog(&m_Idler, *Proposal(keyword, value));
    return dialog != nullptr ? std::string(dialog->GetDescription().GetString()) : std::string("(none)");
  };
  const std::string joins = describe(KEYWORD_FACTION_ACTION, true);
  EXPECT_NE(joins.find(allies.GetName().GetString()), std::string::npos) << joins;
  EXPECT_EQ(joins.find(axis.GetName().GetString()), std::string::npos) << joins;
  const std::string invites = describe(KEYWORD_FACTION_ACTION, false);
  EXPECT_NE(invites.find(axis.GetName().GetString()), std::string::npos) << invites;
  EXPECT_NE(invites, joins);

  // A debt asked with its flag off keeps the window's own description, but is titled (its shields and buttons are
  // the screen tests').
  std::unique_ptr<CDiplomacyDialog> debt = CreateRequestDialog(&m_Idler, *Proposal(KEYWORD_DEBTACTION_ACTION, false));
  ASSERT_NE(debt, nullptr);
  EXPECT_TRUE(debt->GetDescription().IsEmpty());
  EXPECT_EQ(debt->GetTitle(), Proposal(KEYWORD_DEBTACTION_ACTION, false)->GetTitle());
  EXPECT_FALSE(describe(KEYWORD_DEBTACTION_ACTION, true).empty());

  // An answer handed to a request dialog keeps the window's texts.
  std::unique_ptr<CDiplomaticAction> answer = Proposal(KEYWORD_ALLIANCEACTION);
  answer->SetType(CDiplomaticAction::DECLINE);
  CAskAlliance late(&m_Idler, *answer);
  EXPECT_TRUE(late.GetTitle().IsEmpty());
  EXPECT_TRUE(late.GetDescription().IsEmpty());
}
} // namespace
