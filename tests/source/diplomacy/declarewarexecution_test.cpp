/*
 * Carries declarations out and checks what they change: wars, treaties, influence, relations, war
 * hooks, messages and sounds. Declare builds an action and executes it directly, without asking
 * whether it is allowed, so a test may start wars that a player would be refused. Hooks are caught
 * by a recorder made in SetUp, while messages are read back from the message handler. The handler,
 * text database and sound device are shared by the process, so they are emptied or replaced
 * between tests.
 */
#include "diplomacy/declarewaraction.h"

#include "ai/aistrategy.h"
#include "audio/sound.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "economy/worldmarket.h"
#include "messages/messagehandler.h"
#include "politics/faction.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/onactionrecorder.h"
#include "support/soundrecorder.h"
#include "support/wars.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// SetUp registers these with the handler before any declaration runs, and the tests compare
// messages by these names.
const char* const MESSAGE_TYPES[] = {"WEDECLWAR", "DECLWAR", "DECLWAROTHER", "FACTIONWAROFF", "FACTIONWARDEF"};

// Five countries with 20 influence each at peace; a declaration costs 10 and lowers the relation by 50.
class DeclareWarExecutionTest : public DiplomacyWorldTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(DiplomacyWorldTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({{"WARDEC_DIPLO_COST", "10"}, {"WARDEC_WAR_DIPLOMACY_HIT", "50"}}));
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD", "EEE"});
    EndEveryWar();
    LoadSampleTexts({"localisation/diplomacy.csv"});
    for (const char* type : MESSAGE_TYPES)
      CMessageHandler::Get().AddMessageType(CString(type));
    CMessageHandler::Get().ClearHandledMessages();
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      Country(letters).SetDiploInfluence(CFixedPoint(20));
    // Made at the end of SetUp, and listens for these two hooks only.
    m_OnActions = std::make_unique<OnActionRecorder>(std::vector<std::string>{"on_war_first", "on_war"});
  }
  void TearDown() override
  {
    m_OnActions.reset();
    // The countries drop their pointers before the factions are freed below.
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      Country(letters).SetFaction(nullptr);
    m_Factions.clear();
    EndEveryWar();
    CreateTextDatabase(CByteBlob(), 1);
    CMessageHandler::DestroyInstance();
    DiplomacyWorldTest::TearDown();
  }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  // Value true asks for a full war, false for a limited one, and the last flag for a limited
  // defensive war. The defended list is not generated here, so Execute has to manage without that
  // call.
  static void Declare(const char* actor, const char* recipient, bool value = true, bool limitedDefensive = false)
  {
    CDeclareWarAction declaration(Tag(actor), Tag(recipient), Today(), limitedDefensive);
    declaration.SetValue(value);
    declaration.Execute();
  }
  // Asks the status of the pair, so it finds a war only where the two are enemies and gives null
  // otherwise.
  static CWar* WarOf(const char* first, const char* second) { return Status(first, second).GetWar(); }
  static int32_t Registered() { return Register().GetRelations().GetSize(); }
  CFaction& Faction(const char* name, std::initializer_list<const char*> members)
  {
    // Each faction has its own allocation, so the returned reference stays valid when the vector
    // grows.
    m_Factions.push_back(std::make_unique<CFaction>(CString(name)));
    for (const char* letters : members)
    {
      Country(letters).SetFaction(m_Factions.back().get());
      m_Factions.back()->AddMember(Tag(letters));
    }
    return *m_Factions.back();
  }
  // Turns each hook into a line such as "on_war all AAA": its name, whether it fired for all or
  // for the first, and the root country. Order is kept.
  std::vector<std::string> Fired() const
  {
    std::vector<std::string> fired;
    for (const OnActionRecorder::SFired& entry : m_OnActions->GetFired())
      fired.push_back(std::string(entry.name.GetCharPtr()) + (entry.all ? " all " : " first ") +
                      entry.scope.GetRoot().country.GetTag());
    return fired;
  }

  std::unique_ptr<OnActionRecorder> m_OnActions;
  std::vector<std::unique_ptr<CFaction>> m_Factions;
};

TEST_F(DeclareWarExecutionTest, APlainWarEndsThePairsTreatiesChargesTheActorAndFiresTheWarsHooksOnce)
{
  Make<CAlliance>(Tag("AAA"), Tag("BBB"), Today());
  Make<CNap>(Tag("AAA"), Tag("BBB"), Today());
  Make<CGuarantee>(Tag("AAA"), Tag("BBB"), Today());
  Status("AAA", "BBB").SetMilitaryAccess(true);
  Status("BBB", "AAA").SetAllowDebts(true);
  // Counts the alliance, the pact and the guarantee. Military access and debts are marks on the
  // status and do not count, so the number falls by exactly three.
  const int32_t before = Registered();
  const CFixedPoint relation = Status("AAA", "BBB").GetValue();
  const int32_t wars = State().GetActiveWars().GetSize();
  CAIStrategy& strategy = Country("AAA").GetAIStrategy();
  // A war is prepared only against a country with land.
  for (const char* letters : {"BBB", "CCC"})
    if (Country(letters).GetOwnedProvinces().IsEmpty())
      Country(letters).GetOwnedProvinceList().Append(Tag(letters).GetIndex());
  // Two prepared wars, so the test can see that only the one against the recipient is removed.
  strategy.AddWarTarget(std::make_unique<CCountryWarTargetValue>(Tag("BBB"), 1.0f, false, nullptr));
  strategy.AddWarTarget(std::make_unique<CCountryWarTargetValue>(Tag("CCC"), 1.0f, false, nullptr));

  Declare("AAA", "BBB");

  ASSERT_EQ(State().GetActiveWars().GetSize(), wars + 1);
  const CWar* war = WarOf("AAA", "BBB");
  ASSERT_NE(war, nullptr);
  // A new war is appended, so it is the last in the list.
  EXPECT_EQ(war, State().GetActiveWars().GetTailData());
  EXPECT_EQ(Side(war->GetAttackers()), "AAA");
  EXPECT_EQ(Side(war->GetDefenders()), "BBB");
  EXPECT_FALSE(war->GetName().IsEmpty());
  EXPECT_EQ(war->GetDate(), Today());
  EXPECT_FALSE(war->IsLimited()) << "value true: a full war";
  EXPECT_EQ(Fired(), (std::vector<std::string>{"on_war_first first AAA", "on_war all AAA"}));
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), relation - CFixedPoint(50));
  EXPECT_FALSE(CWorldMarket::GetInstance()->CanTradeWith(Tag("AAA").GetIndex(), Tag("BBB").GetIndex()));
  EXPECT_FALSE(CWorldMarket::GetInstance()->CanTradeWith(Tag("BBB").GetIndex(), Tag("AAA").GetIndex()));
  EXPECT_EQ(Registered(), before - 3) << "alliance, pact and guarantee gone from the register";
  // The treaties have to be gone from both directions: access was given on AAA's side and debts on
  // BBB's.
  for (const char* pair : {"AB", "BA"})
  {
    const CDiplomacyStatus& status = pair[0] == 'A' ? Status("AAA", "BBB") : Status("BBB", "AAA");
    EXPECT_EQ(status.GetAlliance(), nullptr) << pair;
    EXPECT_EQ(status.GetNap(), nullptr) << pair;
    EXPECT_EQ(status.GetGuarantee(), nullptr) << pair;
    EXPECT_FALSE(status.HasMilitaryAccess()) << pair;
    EXPECT_FALSE(status.AllowDebts()) << pair;
  }
  // 20 less the cost of 10.
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10));
  EXPECT_EQ(Country("AAA").GetResolveAfterPeaceCount(), 1);
  ASSERT_EQ(strategy.GetWarTargets().size(), 1u) << "the war prepared against the recipient is declared";
  EXPECT_EQ(strategy.GetWarTargets().front()->GetCountryTag(), Tag("CCC"));

  // 4 is less than the cost of 10. Execute still makes the war and takes what there is, leaving 0
  // and not -6.
  Country("CCC").SetDiploInfluence(CFixedPoint(4));
  Declare("CCC", "DDD", false);
  EXPECT_TRUE(WarOf("CCC", "DDD")->IsLimited()) << "value false: a limited war";
  EXPECT_EQ(Country("CCC").GetDiploInfluence(), CFixedPoint(0)) << "the cost stops at 0";
  Declare("EEE", "EEE");
  EXPECT_EQ(WarOf("EEE", "EEE"), nullptr);
  EXPECT_EQ(Country("EEE").GetDiploInfluence(), CFixedPoint(20)) << "a declaration on oneself does nothing";
}

// AAA and CCC lead opposing factions that are already at war. BBB, in no faction, is put into
// CCC's faction and on its side of that war, so nothing new is started.
TEST_F(DeclareWarExecutionTest, ACountryOutsideFactionsJoinsTheEnemyFactionAndItsWarOppositeTheActor)
{
  Faction("axis", {"AAA", "DDD"});
  CFaction& allies = Faction("allies", {"CCC", "EEE"});
  CWar* existing = StartWar(Tag("AAA"), Tag("CCC"));
  // AAA's view of its wars has to be current before it declares the next one.
  Country("AAA").UpdateAtWar();
  const int32_t wars = State().GetActiveWars().GetSize();
  CAIStrategy& strategy = Country("AAA").GetAIStrategy();
  strategy.AddWarTarget(std::make_unique<CCountryWarTargetValue>(Tag("BBB"), 1.0f, false, nullptr));
  strategy.AddWarTarget(std::make_unique<CCountryWarTargetValue>(Tag("CCC"), 1.0f, false, nullptr));

  Declare("AAA", "BBB");

  EXPECT_EQ(Country("BBB").GetFaction(), &allies);
  // The pair's status points to the old war, which together with the unchanged count shows that
  // BBB was added to it.
  EXPECT_EQ(WarOf("AAA", "BBB"), existing);
  EXPECT_TRUE(existing->IsDefender(Tag("BBB")));
  EXPECT_EQ(State().GetActiveWars().GetSize(), wars) << "no new war";
  EXPECT_TRUE(Fired().empty()) << "no on-action";
}

TEST_F(DeclareWarExecutionTest, AFullWarBringsInPuppetsAndFactionsALimitedOneOnlyThePuppetsOverlordsCall)
{
  Faction("axis", {"AAA", "DDD"});
  Country("EEE").SetOverlord(Tag("BBB"));
  Country("EEE").SetPuppet(true);
  // DDD is neither actor nor recipient, so it gets the message for onlookers. As a member of the
  // actor's faction it then gets the faction's message too.
  State().SetLocalCountry(Tag("DDD"));
  Declare("AAA", "BBB");
  const CWar* war = WarOf("AAA", "BBB");
  ASSERT_NE(war, nullptr);
  EXPECT_EQ(Side(war->GetAttackers()), "AAA DDD");
  EXPECT_EQ(Side(war->GetDefenders()), "BBB EEE") << "the recipient's puppet on its side";
  std::vector<std::string> types;
  for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
    types.push_back(message.GetType()->GetName().GetCharPtr());
  EXPECT_EQ(types, (std::vector<std::string>{"DECLWAROTHER", "FACTIONWAROFF"}))
      << "the faction's message after the declaration's";

  // A limited war: nobody follows; the puppet recipient calls its overlord at once.
  Country("BBB").SetOverlord(Tag("CCC"));
  Country("BBB").SetPuppet(true);
  // No diplomat of the puppet under way to its overlord.
  Status("BBB", "CCC").SetLastSendDiplomatDate(CTorDate::FromText("1938.1.1.0"));
  // Counted beforehand, because the first war may already have left proposals open.
  const size_t proposals = Register().GetOpenProposals().size();
  // The overlord's machine keeps the proposal for its player.
  State().SetLocalCountry(Tag("CCC"));
  // DDD already fights BBB in the first war at AAA's side. A second war is made all the same, and
  // the status of the pair then leads to this one.
  Declare("DDD", "BBB", false);
  const CWar* limited = WarOf("DDD", "BBB");
  ASSERT_NE(limited, nullptr);
  EXPECT_TRUE(limited->IsLimited());
  EXPECT_EQ(Side(limited->GetAttackers()), "DDD");
  EXPECT_EQ(Side(limited->GetDefenders()), "BBB");
  EXPECT_TRUE(limited->IsAllyCalled(Tag("CCC"))) << "the overlord is called";
  // Being called is not the same as joining: CCC has a proposal to answer and is not yet among the
  // defenders.
  EXPECT_EQ(Country("CCC").GetPendingActions().GetSize(), 1) << "the proposal waits in the overlord's list";
  EXPECT_EQ(Register().GetOpenProposals().size(), proposals + 1);
}

TEST_F(DeclareWarExecutionTest, ALimitedDefensiveWarDefendsTheRecipientAndMakesItsLaterAttackerADefender)
{
  // Gives the limited defensive war its enemy: AAA will fight CCC, the attacker of BBB, and not
  // BBB itself.
  StartWar(Tag("CCC"), Tag("BBB"));
  Country("BBB").UpdateAtWar();
  const CFixedPoint relation = Status("AAA", "BBB").GetValue();
  Declare("AAA", "BBB", true, true);
  // Taken from the end of the list, since AAA and BBB are not on opposite sides and their status
  // would not lead to it.
  CWar* war = State().GetActiveWars().GetTailData();
  ASSERT_NE(war, nullptr);
  EXPECT_TRUE(war->IsDefensiveLimited());
  EXPECT_TRUE(war->IsLimited()) << "always limited";
  EXPECT_EQ(Side(war->GetAttackers()), "AAA");
  EXPECT_EQ(Side(war->GetDefenders()), "CCC");
  EXPECT_EQ(Side(war->GetLimitedDefended()), "BBB");
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), relation) << "no penalty";

  // BBB is under AAA's protection, so its new attacker DDD also becomes an enemy in AAA's war.
  Declare("DDD", "BBB");
  EXPECT_EQ(Side(war->GetDefenders()), "CCC DDD") << "attacking the defended country";
  // The protector itself turns on BBB. The same rule would put AAA on both sides of its war, so it
  // has to be left out.
  Declare("AAA", "BBB");
  EXPECT_FALSE(war->IsDefender(Tag("AAA"))) << "never at war with itself";
}

TEST_F(DeclareWarExecutionTest, TheMessageAndSoundFollowTheLocalPlayersRoleAndTheBadWordTheActorsIndex)
{
  ClearSoundIndex();
  // The recorder notes these numbers: 0 is heard by the player who declares, 1 by the one declared
  // upon, and a bystander hears nothing.
  RegisterSoundName(CString("declarewar"), 0);
  RegisterSoundName(CString("declarewar_onus"), 1);
  struct SCase
  {
    const char* local;
    const char* type;
    std::vector<int32_t> played;
  };
  for (const SCase& c : {SCase{"AAA", "WEDECLWAR", {0}}, SCase{"BBB", "DECLWAR", {1}},
                         SCase{"CCC", "DECLWAROTHER", {}}})
  {
    // Each round repeats the same declaration, so the war and the messages of the round before
    // have to go first.
    EndEveryWar();
    CMessageHandler::Get().ClearHandledMessages();
    std::vector<int32_t> played;
    SetSoundDevice(new CSoundRecorder(&played));
    // The recorder goes before the list it writes to.
    struct SRestore
    {
      // Runs on every way out of the round, also when the ASSERT below leaves the test early.
      ~SRestore() { ClearSoundDevice(); }
    } restore;
    State().SetLocalCountry(Tag(c.local));
    Declare("AAA", "BBB");
    ASSERT_EQ(CMessageHandler::Get().GetHandledMessages().size(), 1u) << c.local;
    EXPECT_EQ(CMessageHandler::Get().GetHandledMessages().front().GetType()->GetName(), CString(c.type));
    EXPECT_EQ(played, c.played) << c.local;
  }
  ClearSoundDevice();
  ClearSoundIndex();

  // Seven countries more: indexes 7 and 8.
  for (const char* letters : {"FFF", "GGG", "HHH"})
    CCountryDataBase::GetInstance()->AddCountry(letters);
  State().SetCountries(*CCountryDataBase::GetInstance());
  // The word follows the actor's index. Both pairs fit the index modulo 4 plus one: 7 gives 3 + 1
  // = 4 and 8 gives 0 + 1 = 1.
  for (const auto& [letters, word] : {std::pair{"GGG", "MESS_BADWORDS4"}, std::pair{"HHH", "MESS_BADWORDS1"}})
  {
    ASSERT_EQ(Tag(letters).GetIndex(), letters[0] == 'G' ? 7 : 8);
    CMessageHandler::Get().ClearHandledMessages();
    Declare(letters, "BBB");
    std::string badword;
    // Variables are looked up by key, so their order in the message does not matter.
    for (const STextVariable& variable : CMessageHandler::Get().GetHandledMessages().front().GetTextVariables())
      if (variable.key == CString("BADWORD"))
        badword = variable.value.GetCharPtr();
    EXPECT_EQ(badword, std::string(GetText(TEXT_TAG, CString(word)).ToString(GetDisplayGrammar()).GetCharPtr()))
        << letters;
  }
}
} // namespace

namespace
{
TEST_F(DeclareWarExecutionTest, AFullWarCallsTheRecipientsGuarantorAndBothAlliesWhoseCallsAdmitNoFullWar)
{
  Make<CGuarantee>(Tag("CCC"), Tag("BBB"), Today());
  // The last argument makes this an alliance guarantee, which does not call EEE here.
  Make<CGuarantee>(Tag("EEE"), Tag("BBB"), Today(), true);
  Make<CAlliance>(Tag("AAA"), Tag("DDD"), Today());
  // Kept as a local instead of using Declare, because the list of joined defenders is read from
  // the action after it has run.
  CDeclareWarAction declaration(Tag("AAA"), Tag("BBB"), Today());
  declaration.Execute();
  EXPECT_EQ(Side(declaration.GetJoinedDefenders()), "CCC")
      << "the guarantor is called; an alliance guarantee calls only the actor's puppets";
  const CWar* war = WarOf("AAA", "BBB");
  ASSERT_NE(war, nullptr);
  EXPECT_EQ(Side(war->GetAttackers()), "AAA");
  // CCC is in the action's list of those called and still not in the war, so the two have to be
  // checked apart.
  EXPECT_EQ(Side(war->GetDefenders()), "BBB") << "the call-ally test admits limited wars only";
  EXPECT_FALSE(war->IsAllyCalled(Tag("DDD")));
  EXPECT_NE(Status("BBB", "CCC").GetGuarantee(), nullptr) << "only the pair's own guarantee ends";
}
} // namespace
