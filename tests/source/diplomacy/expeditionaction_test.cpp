// The expeditionary force: when a loan may be offered, sent back or claimed back, what its acceptance moves, and
// what a return or retrieve changes (only the date the loan ends).
#include "diplomacy/actionresult.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/expeditionaction.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "politics/faction.h"
#include "script/keywords.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Puts CSendExpeditionaryForceAction through its life in a world of three countries: the level
// IsAllowed gives, what Execute does to units, influence and messages, and what a clone or a save
// keeps. The value flag parts a send (true) from a return (false), and for a return the claim type
// tells which side ends the loan. Actions name their unit by id, so the id registry has to be
// running before the first unit is added. Which message appears depends on the local country, so
// tests set it before they execute.
const char* const MESSAGE_TYPES[] = {"OUREXPACC", "OUREXPDEC", "EXPOTHER"};

// AAA and BBB, allies owning a province each with influence and no diplomat under way; AAA holds "Borrowed", a
// division BBB lent it, and owns "Own Corps", an army with the division "Own Rifles" under it.
class ExpeditionActionTest : public DiplomacyWorldTest
{
protected:
  void SetUp() override
  {
    // A fatal failure in the base's set-up returns from here, before the lines below dereference
    // countries; gtest then skips the test body.
    ASSERT_NO_FATAL_FAILURE(DiplomacyWorldTest::SetUp());
    // Has to come before the first AddUnit, which asks for a new id.
    IdRegistry::SetIdBase(0, 0);
    LoadSampleTexts({"localisation/diplomacy.csv"});
    for (const char* type : MESSAGE_TYPES)
      CMessageHandler::Get().AddMessageType(CString(type));
    // Tests compare the whole list of handled messages, so one left from earlier would break their
    // equality checks.
    CMessageHandler::Get().ClearHandledMessages();
    for (const char* letters : {"AAA", "BBB", "CCC"})
    {
      // The tag's index doubles as the province number, which gives each country a different
      // province.
      Country(letters).GetOwnedProvinceList().Append(Tag(letters).GetIndex());
      Country(letters).SetDiploInfluence(CFixedPoint(10));
      for (const char* other : {"AAA", "BBB", "CCC"})
        Status(letters, other).SetLastSendDiplomatDate(CTorDate::FromText("1900.1.1.0"));
    }
    // Kept so that the level test can end it and leave the pair without a tie.
    m_Alliance = MakeRelation<CAlliance>(Tag("AAA"), Tag("BBB"));
    m_Borrowed = AddUnit("BBB", CUnit::KIND_DIVISION, "Borrowed");
    m_Borrowed->Lend(Tag("AAA"), LoanEnd());
    m_Corps = AddUnit("AAA", CUnit::KIND_ARMY, "Own Corps");
    m_Rifles = AddUnit("AAA", CUnit::KIND_DIVISION, "Own Rifles");
    // Both units already stand in AAA's list through AddUnit; the parent is what makes the
    // division follow the army when it is lent.
    m_Rifles->SetParent(m_Corps);
  }

  void TearDown() override
  {
    // The level test's faction lives on its own stack and is gone by now, so the countries let go
    // of it here.
    for (const char* letters : {"AAA", "BBB", "CCC"})
    {
      Country(letters).GetOwnedProvinceList().RemoveAll();
      Country(letters).SetFaction(nullptr);
    }
    EndEveryWar();
    DiplomacyWorldTest::TearDown();
    // Comes last, so that the registry is still there while the base takes its world down.
    IdRegistry::Shutdown();
  }

  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  // The date of a loan that is running: SetUp lends with it, an accepted send sets it again, and a
  // return replaces it with a date counted from today.
  static CTorDate LoanEnd() { return GetDefines()->GetEndDate(); }

  // The country receives the raw pointer through AddUnit; tests keep theirs only to look at or act
  // on the unit and never delete it.
  static CUnit* AddUnit(const char* owner, CUnit::EKind kind, const char* name)
  {
    auto* unit = new CUnit(kind, Tag(owner));
    unit->AssignNewId();
    unit->SetName(CString(name));
    Country(owner).AddUnit(unit);
    return unit;
  }

  // A null unit leaves the action's unit id as constructed, which the level test uses for an
  // incomplete action. The type is not set here either, so a test that wants an answer or a return
  // sets it afterwards.
  static std::unique_ptr<CSendExpeditionaryForceAction> Action(const char* actor, const char* recipient, bool value,
                                                              CSendExpeditionaryForceAction::ClaimType claim,
                                                              const CUnit* unit)
  {
    auto action = std::make_unique<CSendExpeditionaryForceAction>(Tag(actor), Tag(recipient));
    action->SetValue(value);
    action->SetClaimType(claim);
    if (unit != nullptr)
      action->SetUnit(unit->GetId());
    return action;
  }

  // BBB fights beside AAA: AAA is among BBB's war allies.
  static void FightTogether()
  {
    StartWar(Tag("AAA"), Tag("CCC"))->AddAttacker(Tag("BBB"));
    // Both sides refresh their knowledge after the war has started and before a test reads
    // GetWarAllies.
    for (const char* letters : {"AAA", "BBB"})
      Country(letters).RefreshKnowledge();
  }

  CAlliance* m_Alliance = nullptr;
  CUnit* m_Borrowed = nullptr;
  CUnit* m_Corps = nullptr;
  CUnit* m_Rifles = nullptr;
};

// Walks through the four levels: 0 when the action does not apply, 1 when a check blocks it, 2
// when its unit is missing or unfit, 3 when it may be sent. After the table the steps build on one
// another in a single world, so their order matters.
TEST_F(ExpeditionActionTest, TheLevelFollowsTheTieTheActiveLoanTheChecksAndTheUnit)
{
  using Claim = CSendExpeditionaryForceAction::ClaimType;
  constexpr Claim SEND = CSendExpeditionaryForceAction::SEND;
  constexpr Claim TAKE = CSendExpeditionaryForceAction::TAKE;
  // If the id did not lead back to the corps, the rows below would fail for want of a unit and not
  // for the cause they name.
  ASSERT_EQ(IdRegistry::Find(m_Corps->GetId()), m_Corps);
  ASSERT_EQ(m_Borrowed->GetExpeditionaryDate(), LoanEnd());
  struct SCase
  {
    const char* name;
    const char* actor;
    const char* recipient;
    bool value;
    Claim claim;
    int32_t level;
  };
  // AAA holds BBB's loan: AAA may send it back (claim SEND), BBB may claim it back (claim TAKE); the other way
  // round nobody holds a loan.
  const SCase cases[] = {
      {"AAA returns BBB's unit", "AAA", "BBB", false, SEND, 3},
      {"BBB retrieves its unit", "BBB", "AAA", false, TAKE, 3},
      {"AAA holds none of its own lent", "AAA", "BBB", false, TAKE, 0},
      {"BBB holds no loan of AAA", "BBB", "AAA", false, SEND, 0},
      {"no tie to CCC", "AAA", "CCC", false, SEND, 0},
      {"a send, not fighting beside the recipient", "AAA", "BBB", true, SEND, 1},
  };
  for (const SCase& c : cases)
  {
    CString reason;
    // The corps is passed in every row though it is not the unit on loan: a return's level turns
    // on a running loan between the two countries, not on the unit named.
    EXPECT_EQ(Action(c.actor, c.recipient, c.value, c.claim, m_Corps)->IsAllowed(&reason), c.level) << c.name;
    if (c.value && c.level == 1)
      EXPECT_EQ(reason, LocaliseKey("SENDEXP_WARALLIES")) << c.name;
  }

  FightTogether();
  ASSERT_TRUE(Country("BBB").GetWarAllies().Contains(Tag("AAA")));
  // The same send gave 1 in the table; only the shared war has changed.
  EXPECT_EQ(Action("AAA", "BBB", true, SEND, m_Corps)->IsAllowed(nullptr), 3);
  // Too little influence for a send; a return costs none.
  Country("AAA").SetDiploInfluence(CFixedPoint());
  EXPECT_EQ(Action("AAA", "BBB", true, SEND, m_Corps)->IsAllowed(nullptr), 1);
  EXPECT_EQ(Action("AAA", "BBB", false, SEND, m_Corps)->IsAllowed(nullptr), 3);
  // Restored so that in the next cases the unit alone decides the level.
  Country("AAA").SetDiploInfluence(CFixedPoint(10));
  // No unit, a unit gone, a theatre: not complete enough to send.
  CUnit* theatre = AddUnit("AAA", CUnit::KIND_THEATRE, "Theatre");
  EXPECT_EQ(Action("AAA", "BBB", true, SEND, nullptr)->IsAllowed(nullptr), 2);
  EXPECT_EQ(Action("AAA", "BBB", false, SEND, theatre)->IsAllowed(nullptr), 2);
  auto gone = Action("AAA", "BBB", false, SEND, nullptr);
  // An id that belongs to no unit ranks the same as no unit at all.
  gone->SetUnit(CID(9, 4242));
  EXPECT_EQ(gone->IsAllowed(nullptr), 2);
  // A common faction serves as well as the alliance.
  EndAppliedRelation(m_Alliance);
  // Shows that the tie is really gone, so the 3 further down can come only from the faction.
  EXPECT_EQ(Action("AAA", "BBB", false, SEND, m_Corps)->IsAllowed(nullptr), 0);
  CFaction faction{CString("axis")};
  for (const char* letters : {"AAA", "BBB"})
  {
    // Membership is entered on both sides: in the faction's list and in the country's own pointer.
    faction.AddMember(Tag(letters));
    Country(letters).SetFaction(&faction);
  }
  EXPECT_EQ(Action("AAA", "BBB", false, SEND, m_Corps)->IsAllowed(nullptr), 3);
  // Without the recipient's recognition: blocked with the check's reason.
  Make<CRecognise>(Tag("BBB"), Tag("AAA"), Today());
  EXPECT_EQ(Action("AAA", "BBB", false, SEND, m_Corps)->IsAllowed(nullptr), 1);
}

TEST_F(ExpeditionActionTest, AnAcceptedSendMovesTheUnitWithItsChildrenAndKeepsAFirstLender)
{
  // As the actor's player, AAA should get the text meant for its own offers.
  State().SetLocalCountry(Tag("AAA"));
  auto offer = Action("AAA", "BBB", true, CSendExpeditionaryForceAction::SEND, m_Corps);
  offer->Execute();
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10) - GetDefine(DEFINE_DIPLOMACY_EXPEDITION_DIPLO_COST));
  EXPECT_TRUE(Country("AAA").GetUnits().Contains(m_Corps)) << "the proposal moves nothing";

  // The answer is the same action executed again under another type.
  offer->SetType(CDiplomaticAction::ACCEPT);
  offer->Execute();
  // The action names only the corps; the rifles change hands as its child.
  for (CUnit* unit : {m_Corps, m_Rifles})
  {
    EXPECT_TRUE(Country("BBB").GetUnits().Contains(unit)) << unit->GetName().GetCharPtr();
    EXPECT_FALSE(Country("AAA").GetUnits().Contains(unit)) << unit->GetName().GetCharPtr();
    EXPECT_EQ(unit->GetExpeditionaryOwner(), Tag("AAA"));
    EXPECT_TRUE(Country("AAA").GetSentExpeditionaryUnits().Contains(unit));
  }
  EXPECT_EQ(m_Rifles->GetParent(), m_Corps);
  EXPECT_EQ(m_Corps->GetExpeditionaryDate(), LoanEnd());
  // One message in all, so the proposal before it told AAA's player nothing.
  ASSERT_EQ(MessageTypes(), std::vector<std::string>{"OUREXPACC"});
  const CMessage& message = CMessageHandler::Get().GetHandledMessages().front();
  EXPECT_EQ(*message.FindTextVariable("RECIPIENT"), Tag("BBB").GetName());
  // The message carries the recipient's name under two keys, this one spelt RECPIENT, and neither
  // may be dropped.
  EXPECT_EQ(*message.FindTextVariable("RECPIENT"), Tag("BBB").GetName());
  EXPECT_EQ(*message.FindTextVariable("UNIT"), CString("Own Corps"));

  // AAA lends on what BBB lent it, even while the loan is being returned: BBB stays the lender, the loan runs again.
  m_Borrowed->SetExpeditionaryDate(Today());
  // CCC is the recipient of this loan, yet its player gets the text for others: the OUR messages
  // go to the actor's player.
  State().SetLocalCountry(Tag("CCC"));
  auto onward = Action("AAA", "CCC", true, CSendExpeditionaryForceAction::SEND, m_Borrowed);
  onward->SetType(CDiplomaticAction::ACCEPT);
  onward->Execute();
  EXPECT_TRUE(Country("CCC").GetUnits().Contains(m_Borrowed));
  EXPECT_EQ(m_Borrowed->GetExpeditionaryOwner(), Tag("BBB"));
  EXPECT_EQ(m_Borrowed->GetExpeditionaryDate(), LoanEnd());
  EXPECT_EQ(MessageTypes().back(), "EXPOTHER") << "anyone else's player hears of it";

  // A refusal tells only the actor's player; a unit that is gone stops the execution before anything.
  CMessageHandler::Get().ClearHandledMessages();
  // BBB's turn must add no message and AAA's exactly one, which is why a single entry is expected
  // after both.
  for (const char* local : {"BBB", "AAA"})
  {
    State().SetLocalCountry(Tag(local));
    auto refused = Action("AAA", "BBB", true, CSendExpeditionaryForceAction::SEND, m_Corps);
    refused->SetType(CDiplomaticAction::DECLINE);
    refused->Execute();
  }
  EXPECT_EQ(MessageTypes(), std::vector<std::string>{"OUREXPDEC"});
  const CFixedPoint influence = Country("AAA").GetDiploInfluence();
  // Left as a proposal, the type that charged the cost above, so unchanged influence shows that
  // the missing unit stops it before payment.
  auto gone = Action("AAA", "BBB", true, CSendExpeditionaryForceAction::SEND, nullptr);
  gone->SetUnit(CID(9, 4242));
  gone->Execute();
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), influence);
}

TEST_F(ExpeditionActionTest, AReturnOnlyDatesTheLoansEndAndCannotBeMadeTwice)
{
  FightTogether();
  const int32_t days = GetDefine(DEFINE_DIPLOMACY_EXPEDITION_RETURN_TIME).GetTruncated();
  // With a return time of zero the new end date would be today, and the check on hours would prove
  // little.
  ASSERT_GT(days, 0);
  for (const bool retrieve : {false, true})
  {
    // The first pass leaves the loan dated to its return, so it is set running again for the
    // second.
    m_Borrowed->SetExpeditionaryDate(LoanEnd());
    auto back = retrieve ? Action("BBB", "AAA", false, CSendExpeditionaryForceAction::TAKE, m_Borrowed)
                         : Action("AAA", "BBB", false, CSendExpeditionaryForceAction::SEND, m_Borrowed);
    back->SetType(static_cast<CDiplomaticAction::EType>(CDiplomaticAction::RETRIEVE_OR_RESEND));
    ASSERT_EQ(back->IsAllowed(nullptr), 3) << retrieve;
    EXPECT_FALSE(back->RequiresAnswer());
    back->Execute();
    EXPECT_TRUE(Country("AAA").GetUnits().Contains(m_Borrowed)) << retrieve << ": it goes back with the day's update";
    // With a return time of 30 days, for example, the loan ends 30 * 24 = 720 hours after today.
    EXPECT_EQ(m_Borrowed->GetExpeditionaryDate().GetHours(), Today().GetHours() + days * 24) << retrieve;
    EXPECT_EQ(back->IsAllowed(nullptr), 0) << retrieve << ": the loan is no longer active";
  }
}

TEST_F(ExpeditionActionTest, TheVariantsNameThemselvesAndTheMembersSurviveACloneAndASave)
{
  struct SCase
  {
    bool value;
    CSendExpeditionaryForceAction::ClaimType claim;
    const char* shortName;
    const char* description;
  };
  // The first two rows share their texts because a send ignores the claim type; only a return is
  // named after it.
  const SCase cases[] = {
      {true, CSendExpeditionaryForceAction::SEND, "SENDEXPED", "SENDEXPEDDESC"},
      {true, CSendExpeditionaryForceAction::TAKE, "SENDEXPED", "SENDEXPEDDESC"},
      {false, CSendExpeditionaryForceAction::SEND, "RESENDEXPED", "RESENDEXPEDDESC"},
      {false, CSendExpeditionaryForceAction::TAKE, "RETRIEVEEXPED", "RETRIEVEEXPEDDESC"},
  };
  for (const SCase& c : cases)
  {
    auto action = Action("AAA", "BBB", c.value, c.claim, m_Corps);
    EXPECT_EQ(action->GetShortName(), CString(c.shortName));
    EXPECT_EQ(action->GetDescription(), LocaliseKey(c.description));
    EXPECT_FALSE(action->GetTitle().IsEmpty()) << c.shortName;
    EXPECT_EQ(action->RequiresAnswer(), c.value);
    EXPECT_TRUE(action->GetRequestText().IsEmpty());
  }

  // TAKE is used because a newly built action starts with SEND, so a member lost on the way would
  // show.
  auto action = Action("AAA", "BBB", false, CSendExpeditionaryForceAction::TAKE, m_Corps);
  const std::unique_ptr<CDiplomaticAction> clone = action->Clone();
  // The cast to a reference throws if the clone is of another kind.
  const auto& copied = dynamic_cast<const CSendExpeditionaryForceAction&>(*clone);
  EXPECT_EQ(copied.GetClaimType(), CSendExpeditionaryForceAction::TAKE);
  EXPECT_EQ(copied.GetUnit(), m_Corps->GetId());
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    out.Writer().WriteMember(KEYWORD_SEND_EXPEDITION, *action);
    const std::string saved = out.Bytes();
    if (!binary)
    {
      EXPECT_NE(saved.find("unit="), std::string::npos) << saved;
      // The claim type is saved under the key "action", and 0 is the number of TAKE.
      EXPECT_NE(saved.find("action=0"), std::string::npos) << saved;
    }
    auto reader = MakeReader(saved, binary);
    reader->NextToken();
    std::unique_ptr<CDiplomaticAction> read(DiplomaticActionFactory(KEYWORD_SEND_EXPEDITION));
    reader->ReadObject(*read);
    const auto& expedition = dynamic_cast<const CSendExpeditionaryForceAction&>(*read);
    EXPECT_EQ(expedition.GetClaimType(), CSendExpeditionaryForceAction::TAKE) << binary;
    // The save holds just the id, so the unit is found again only while it is registered.
    EXPECT_EQ(expedition.FindUnit(), m_Corps) << binary;
  }
  // A claim type outside the two is refused and leaves the member.
  auto reader = MakeReader("send_expedition = { action = 7 unit = { id = 4242 type = 9 } }");
  reader->NextToken();
  CSendExpeditionaryForceAction read;
  reader->ReadObject(read);
  // SEND is the value the action was built with; the 7 has not replaced it.
  EXPECT_EQ(read.GetClaimType(), CSendExpeditionaryForceAction::SEND);
  // Reading goes on past the refused value. The id is built with the type first: id 4242 of type 9
  // is CID(9, 4242).
  EXPECT_EQ(read.GetUnit(), CID(9, 4242));
}
} // namespace
