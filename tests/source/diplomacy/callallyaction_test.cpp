/*
 * Checks a call to arms from end to end: who may send it, what a proposal, an acceptance and a
 * refusal do to the war, to relations, claims and influence, which message, sound or popup
 * follows, and when a waiting request lapses. The fixture builds one limited war, kept in m_War;
 * Call makes an action and Run executes it at once. Tests with a table of cases mostly call
 * TearDown and SetUp per case to start from the same world, so whatever a case changes must be put
 * back by those two or by the case itself.
 */
#include "diplomacy/callallyaction.h"

#include "audio/sound.h"
#include "config/rule.h"
#include "core/byteblob.h"
#include "diplomacy/diplomaticactioncommand.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/diplomessagehandler.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "ingame/ingameidler.h"
#include "messages/messagehandler.h"
#include "net/session.h"
#include "politics/faction.h"
#include "script/keywords.h"
#include "source/diplomacy/diplomacyworld.h"
#include "state/player.h"
#include "support/scriptio.h"
#include "support/soundrecorder.h"
#include "support/wars.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"
#include "country/countrylisttext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const MESSAGE_TYPES[] = {"MILALLHONOUR",    "WEMILALLHONOUR",    "OTHERMILALLHONOUR", "MILALLDISHONOUR",
                                     "WEMILALLDISHONOUR", "OTHERMILALLDISHONOUR", "FACTIONWAROFF",   "FACTIONWARDEF"};

// A limited war of AAA against BBB, AAA allied with CCC; DDD and EEE stand aside. Everyone has 10 influence.
class CallAllyActionTest : public DiplomacyWorldTest
{
protected:
  void SetUp() override
  {
    DiplomacyWorldTest::SetUp();
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD", "EEE"});
    LoadSampleTexts({"localisation/diplomacy.csv"});
    for (const char* type : MESSAGE_TYPES)
      CMessageHandler::Get().AddMessageType(CString(type));
    // Leaves no handled message behind, since the message tests compare the full list of types
    // with the one they expect.
    CMessageHandler::Get().ClearHandledMessages();
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
    {
      Country(letters).SetDiploInfluence(CFixedPoint(10));
      // No diplomat under way: the table was made today.
      for (const char* other : {"AAA", "BBB", "CCC", "DDD", "EEE"})
        Status(letters, other).SetLastSendDiplomatDate(CTorDate::FromText("1938.1.1.0"));
    }
    // Each SetUp makes a new war and points m_War at it, and the fixture never deletes it itself.
    // A war pointer or reference taken before a reset therefore does not mean the current war.
    m_War = new CWar(CString("war"));
    m_War->SetLimited(true);
    State().GetActiveWars().Append(m_War);
    // As first on its side AAA leads the attackers, and BBB the defenders; the leader is the one
    // whose calls are allowed.
    m_War->AddAttacker(Tag("AAA"));
    m_War->AddDefender(Tag("BBB"));
    Make<CAlliance>(Tag("AAA"), Tag("CCC"), Today());
  }

  void TearDown() override
  {
    // Countries hold plain pointers to factions that belong to the tests, so these are cleared
    // while the countries can still be reached.
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      Country(letters).SetFaction(nullptr);
    CreateTextDatabase(CByteBlob(), 1);
    CMessageHandler::DestroyInstance();
    DiplomacyWorldTest::TearDown();
  }

  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }

  // The tag --- stands for no country, and a call built with it as versus has no enemy to name.
  static std::unique_ptr<CCallAllyAction> Call(const char* actor, const char* recipient, const char* versus,
                                               CDiplomaticAction::EType type = CDiplomaticAction::PROPOSE)
  {
    auto call = std::make_unique<CCallAllyAction>(Tag(actor), Tag(recipient), Tag(versus));
    call->SetType(type);
    return call;
  }

  // Runs the call as an execution inside another one does: through its own test, no open proposal needed.
  static void Run(std::unique_ptr<CCallAllyAction> call) { CDiplomaticActionCommand(std::move(call)).ExecuteAtOnce(); }

  // The claims of the pair as the register holds them, and as the status lists them.
  static std::pair<int32_t, int32_t> Claims(const char* holder, const char* target)
  {
    // Counts the same claims in both places where they are kept, so a claim that is registered but
    // not listed, or the reverse, shows as an uneven pair such as {1, 0}. Direction matters: only
    // claims held by holder against target count.
    int32_t registered = 0;
    for (const CRelation* relation : Register().GetRelations())
      if (dynamic_cast<const CCasusBelli*>(relation) != nullptr && relation->GetFirst() == Tag(holder) &&
          relation->GetSecond() == Tag(target))
        ++registered;
    return {registered, Status(holder, target).GetCasusBelliList().GetSize()};
  }

  CWar* m_War = nullptr;
};

TEST_F(CallAllyActionTest, OnlyTheLeaderOfALimitedSideCallsAndNeverTwiceWhileACallWaits)
{
  struct SCase
  {
    const char* name;
    std::function<void(CWar&)> prepare;
    const char* actor;
    const char* recipient;
    const char* versus;
    CDiplomaticAction::EType type;
    int32_t level;
  };
  // Level 3 appears where the call may go ahead, 1 where only influence falls short, and 0 where
  // the call is ruled out. The flag set by SetAllyCalled stops a second PROPOSE but leaves ACCEPT
  // at 3; otherwise a waiting call could never be answered.
  const std::vector<SCase> cases = {
      {"the leader calls its ally", [](CWar&) {}, "AAA", "CCC", "BBB", CDiplomaticAction::PROPOSE, 3},
      {"the defenders' leader calls", [](CWar&) {}, "BBB", "DDD", "AAA", CDiplomaticAction::PROPOSE, 3},
      {"no versus", [](CWar&) {}, "AAA", "CCC", "---", CDiplomaticAction::PROPOSE, 0},
      {"the caller does not fight the versus", [](CWar&) {}, "AAA", "CCC", "DDD", CDiplomaticAction::PROPOSE, 0},
      {"a full war", [](CWar& war) { war.SetLimited(false); }, "AAA", "CCC", "BBB", CDiplomaticAction::PROPOSE, 0},
      {"a second attacker", [](CWar& war) { war.AddAttacker(Tag("DDD")); }, "DDD", "CCC", "BBB",
       CDiplomaticAction::PROPOSE, 0},
      {"the recipient is already in", [](CWar& war) { war.AddAttacker(Tag("CCC")); }, "AAA", "CCC", "BBB",
       CDiplomaticAction::PROPOSE, 0},
      {"the recipient fights the versus", [](CWar&) { StartWar(Tag("BBB"), Tag("CCC")); },
       "AAA", "CCC", "BBB", CDiplomaticAction::PROPOSE, 0},
      {"a second proposal", [](CWar& war) { war.SetAllyCalled(Tag("CCC"), true); }, "AAA", "CCC", "BBB",
       CDiplomaticAction::PROPOSE, 0},
      {"the answer to the first", [](CWar& war) { war.SetAllyCalled(Tag("CCC"), true); }, "AAA", "CCC", "BBB",
       CDiplomaticAction::ACCEPT, 3},
      {"the versus shares the recipient's faction",
       [](CWar&)
       {
         // Static because the countries keep its address after this lambda has returned.
         static CFaction faction{CString("axis")};
         Country("BBB").SetFaction(&faction);
         Country("CCC").SetFaction(&faction);
       },
       "AAA", "CCC", "BBB", CDiplomaticAction::PROPOSE, 0},
      {"too little influence", [](CWar&) { Country("AAA").SetDiploInfluence(CFixedPoint(1)); }, "AAA", "CCC", "BBB",
       CDiplomaticAction::PROPOSE, 1},
      {"calling itself", [](CWar&) {}, "AAA", "AAA", "BBB", CDiplomaticAction::PROPOSE, 0},
  };
  for (const SCase& test : cases)
  {
    // The framework has already run SetUp before the test body, so a case first takes that world
    // down and then builds a new one; the last world is left to the framework's own call of
    // TearDown.
    TearDown();
    SetUp();
    test.prepare(*m_War);
    CString reason;
    EXPECT_EQ(Call(test.actor, test.recipient, test.versus, test.type)->IsAllowed(&reason), test.level)
        << test.name << ": " << reason.GetCharPtr();
  }
}

TEST_F(CallAllyActionTest, ItsVersusIsSavedAndAnUnknownTagReadsAsNoVersus)
{
  const std::unique_ptr<CCallAllyAction> call = Call("AAA", "CCC", "BBB");
  MemoryWriter out(false);
  out.Writer().WriteMember(call->GetKindKeyword(), *call);
  const std::string saved = out.Bytes();
  EXPECT_NE(saved.find("versus=\"BBB\""), std::string::npos) << saved;
  for (const auto& [letters, versus] : {std::pair{"BBB", "BBB"}, std::pair{"ZZZ", "---"}, std::pair{"---", "---"}})
  {
    std::string text = saved;
    // The 5 characters are the three letters with both quotes. With AAA calling CCC, the first
    // "BBB" in the text can only be the versus.
    text.replace(text.find("\"BBB\""), 5, std::string("\"") + letters + "\"");
    CCallAllyAction read;
    auto reader = MakeReader(text, false, "save.eug");
    reader->NextToken();
    reader->ReadObject(read);
    EXPECT_STREQ(read.GetVersus().GetTag(), versus) << letters;
    // Level 3 also needs the right caller and recipient, so it shows that these survived the round
    // trip as well; without a versus the call is not allowed.
    EXPECT_EQ(read.IsAllowed(nullptr), std::string(versus) == "BBB" ? 3 : 0) << letters;
  }
}

TEST_F(CallAllyActionTest, AProposalRecordsTheCallAndOnlyTheUnaskedOneCostsInfluence)
{
  for (const bool value : {true, false})
  {
    TearDown();
    SetUp();
    auto call = Call("AAA", "CCC", "BBB");
    call->SetValue(value);
    Run(std::move(call));
    EXPECT_TRUE(m_War->IsAllyCalled(Tag("CCC"))) << value;
    // An unasked call, value false, costs 2 of the 10 influence at once; an asked one is free at
    // this point.
    EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(value ? 10 : 8)) << value;
    EXPECT_FALSE(m_War->IsPartOfWar(Tag("CCC"))) << value;
  }
}

TEST_F(CallAllyActionTest, AnAcceptedCallJoinsTheCallersSideAgainstTheVersus)
{
  struct SCase
  {
    const char* caller;
    const char* versus;
    const char* attackers;
    const char* defenders;
  };
  for (const SCase& c : {SCase{"AAA", "BBB", "AAA CCC", "BBB"}, SCase{"BBB", "AAA", "AAA", "BBB CCC"}})
  {
    TearDown();
    SetUp();
    // Treaties, access and the called flag are set up so that the checks below can see them end;
    // on a fresh world those checks would pass without the join having done anything.
    Make<CGuarantee>(Tag("CCC"), Tag(c.versus), Today());
    Status("CCC", c.versus).SetMilitaryAccess(true);
    Status(c.versus, "CCC").SetMilitaryAccess(true);
    m_War->SetAllyCalled(Tag("CCC"), true);
    Run(Call(c.caller, "CCC", c.versus, CDiplomaticAction::ACCEPT));
    EXPECT_EQ(Side(m_War->GetAttackers()), c.attackers) << c.caller;
    EXPECT_EQ(Side(m_War->GetDefenders()), c.defenders) << c.caller;
    EXPECT_FALSE(m_War->IsAllyCalled(Tag("CCC")));
    EXPECT_EQ(Status("CCC", c.versus).GetWar(), m_War);
    EXPECT_EQ(Status("CCC", c.versus).GetGuarantee(), nullptr) << "the guarantee of the enemy ends";
    EXPECT_FALSE(Status("CCC", c.versus).HasMilitaryAccess());
    EXPECT_FALSE(Status(c.versus, "CCC").HasMilitaryAccess());
    EXPECT_EQ(Status(c.versus, "CCC").GetValue(), CFixedPoint(-50)) << "the enemy's relation falls";
    // SetUp's AddAttacker and AddDefender leave no entry, so the one entry belongs to the
    // newcomer.
    EXPECT_EQ(m_War->GetHistory().GetEntries().size(), 1u) << "the join is in the war's history";
    // The caller, the newcomer and its enemy settle their military state once each; no one else does.
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD"})
      EXPECT_EQ(Country(letters).GetResolveAfterPeaceCount(), std::string(letters) == "DDD" ? 0 : 1)
          << c.caller << " " << letters;
    // Only an attacker gains a claim on its enemy; it is listed where the register holds it.
    const int32_t claims = std::string(c.caller) == "AAA" ? 1 : 0;
    EXPECT_EQ(Claims("CCC", c.versus), std::make_pair(claims, claims)) << c.caller;
    // And so after the register is saved and read again.
    MemoryWriter out(false);
    out.Writer().WriteMember(KEYWORD_DIPLOMACY, Register());
    // Emptied first, so that a claim found afterwards can only come from the saved text.
    Register().Reset();
    Status("CCC", c.versus).ClearCasusBelli(); // a loaded game's statuses start without claims
    auto reader = MakeReader(out.Bytes(), false, "save.eug");
    reader->NextToken();
    reader->ReadObject(Register());
    EXPECT_EQ(Claims("CCC", c.versus), std::make_pair(claims, claims)) << c.caller << " read again";
  }
}

TEST_F(CallAllyActionTest, TheNewcomerLeadsWhenBiggerAndNoPuppetOrWhenTheCallersOverlord)
{
  struct SCase
  {
    const char* name;
    int32_t callerProvinces;
    int32_t recipientProvinces;
    bool recipientPuppet;
    bool recipientIsOverlord;
    const char* defenders;
  };
  // The lead is taken by size only when strictly bigger, 2 against 1 but not 2 against 2, and a
  // puppet cannot take it that way. Being the caller's overlord wins it even when smaller, 2
  // against 3, and even for a puppet. The first name in the defenders' list is the leader.
  const SCase cases[] = {
      {"smaller caller", 1, 2, false, false, "CCC BBB"},
      {"equal", 2, 2, false, false, "BBB CCC"},
      {"bigger caller", 3, 2, false, false, "BBB CCC"},
      {"a bigger puppet", 1, 2, true, false, "BBB CCC"},
      {"the small overlord", 3, 2, false, true, "CCC BBB"},
      {"an overlord that is a puppet itself", 3, 2, true, true, "CCC BBB"},
  };
  // The defenders' side, whose computer-run leader gives way to a newcomer that claims the lead.
  for (const SCase& c : cases)
  {
    TearDown();
    SetUp();
    for (int32_t id = 1; id <= c.callerProvinces; ++id)
      Country("BBB").GetOwnedProvinceList().Append(id);
    for (int32_t id = 1; id <= c.recipientProvinces; ++id)
      Country("CCC").GetOwnedProvinceList().Append(100 + id);
    Country("CCC").SetPuppet(c.recipientPuppet);
    if (c.recipientIsOverlord)
      Country("BBB").SetOverlord(Tag("CCC"));
    Run(Call("BBB", "CCC", "AAA", CDiplomaticAction::ACCEPT));
    EXPECT_EQ(Side(m_War->GetDefenders()), c.defenders) << c.name;
    // This fixture's own TearDown resets only the factions on the countries, so provinces, puppet
    // flag and overlord are taken back here before the next case sets its own.
    Country("BBB").GetOwnedProvinceList().RemoveAll();
    Country("CCC").GetOwnedProvinceList().RemoveAll();
    Country("CCC").SetPuppet(false);
    Country("BBB").SetOverlord(NULL_COUNTRY_TAG);
  }
}

TEST_F(CallAllyActionTest, ARefusalCostsRelationGivesAClaimAndBreaksTheAllianceWithAMessageOnlyThen)
{
  // CCC is allied with the caller by SetUp, DDD is not. Both refusals cost 10 points of relation
  // and give the caller a claim, but with DDD there is no alliance to break and hence no message.
  for (const char* recipient : {"CCC", "DDD"})
  {
    TearDown();
    SetUp();
    // Messages are chosen from the local country's point of view; with the caller here the type is
    // the plain MILALLDISHONOUR rather than the WE or OTHER form.
    State().SetLocalCountry(Tag("AAA"));
    m_War->SetAllyCalled(Tag(recipient), true);
    Run(Call("AAA", recipient, "BBB", CDiplomaticAction::DECLINE));
    EXPECT_FALSE(m_War->IsAllyCalled(Tag(recipient)));
    EXPECT_FALSE(m_War->IsPartOfWar(Tag(recipient)));
    EXPECT_EQ(Status(recipient, "AAA").GetValue(), CFixedPoint(-10)) << recipient;
    EXPECT_EQ(Claims("AAA", recipient), std::make_pair(1, 1)) << recipient;
    EXPECT_EQ(Status("AAA", recipient).GetAlliance(), nullptr) << recipient;
    const bool allied = std::string(recipient) == "CCC";
    EXPECT_EQ(MessageTypes(), allied ? std::vector<std::string>{"MILALLDISHONOUR"} : std::vector<std::string>{})
        << recipient;
  }
}

TEST_F(CallAllyActionTest, TheMessageDependsOnTheLocalPlayersPartAndTheCallsVariant)
{
  struct SCase
  {
    const char* local;
    CDiplomaticAction::EType answer;
    bool value;
    const char* caller;
    const char* versus;
    const char* type;
  };
  // The local country picks the prefix: none for the caller, WE for the recipient, OTHER for a
  // bystander. Value false changes only what the recipient sees, and there the side counts: called
  // by the attacker AAA it gets FACTIONWAROFF, by the defender BBB FACTIONWARDEF.
  const SCase cases[] = {
      {"AAA", CDiplomaticAction::ACCEPT, true, "AAA", "BBB", "MILALLHONOUR"},
      {"CCC", CDiplomaticAction::ACCEPT, true, "AAA", "BBB", "WEMILALLHONOUR"},
      {"DDD", CDiplomaticAction::ACCEPT, true, "AAA", "BBB", "OTHERMILALLHONOUR"},
      {"AAA", CDiplomaticAction::ACCEPT, false, "AAA", "BBB", "MILALLHONOUR"},
      {"CCC", CDiplomaticAction::ACCEPT, false, "AAA", "BBB", "FACTIONWAROFF"},
      {"CCC", CDiplomaticAction::ACCEPT, false, "BBB", "AAA", "FACTIONWARDEF"},
      {"DDD", CDiplomaticAction::ACCEPT, false, "AAA", "BBB", "OTHERMILALLHONOUR"},
      {"CCC", CDiplomaticAction::DECLINE, true, "AAA", "BBB", "WEMILALLDISHONOUR"},
      {"DDD", CDiplomaticAction::DECLINE, true, "AAA", "BBB", "OTHERMILALLDISHONOUR"},
  };
  for (const SCase& c : cases)
  {
    TearDown();
    SetUp();
    // With SetUp's alliance of AAA and CCC this makes CCC an ally of whichever side calls, so the
    // caller's side is the only difference between the two FACTIONWAR rows.
    Make<CAlliance>(Tag("BBB"), Tag("CCC"), Today());
    State().SetLocalCountry(Tag(c.local));
    auto call = Call(c.caller, "CCC", c.versus, c.answer);
    call->SetValue(c.value);
    Run(std::move(call));
    EXPECT_EQ(MessageTypes(), std::vector<std::string>{c.type}) << c.local << " " << c.type;
  }
}

namespace
{
// Says that one sound is playing already.
class CBusySound : public CSoundRecorder
{
public:
  CBusySound(std::vector<int32_t>* played, int32_t busy) : CSoundRecorder(played), m_Busy(busy) {}
  // A busy value of -1 matches neither sound index used below, so nothing counts as playing.
  bool IsPlaying(int32_t index) override { return index == m_Busy; }

private:
  int32_t m_Busy;
};
} // namespace

TEST_F(CallAllyActionTest, OnlyTheCallerHearsTheAnswerAndOnlyWhenItsSoundIsNotPlayingYet)
{
  constexpr int32_t SUCCESS = 0;
  constexpr int32_t FAILURE = 1;
  ClearSoundIndex();
  RegisterSoundName(CString("diplomaticsuccess"), SUCCESS);
  RegisterSoundName(CString("diplomaticfailure"), FAILURE);
  struct SCase
  {
    const char* name;
    const char* local;
    CDiplomaticAction::EType answer;
    int32_t busy;
    std::vector<int32_t> played;
  };
  // The sound is held back only when that very index is playing: a refusal still plays FAILURE
  // while SUCCESS is busy. The rows for the recipient and the bystander expect an empty list.
  const SCase cases[] = {
      {"the caller, accepted", "AAA", CDiplomaticAction::ACCEPT, -1, {SUCCESS}},
      {"the caller, refused", "AAA", CDiplomaticAction::DECLINE, -1, {FAILURE}},
      {"the caller, the success already playing", "AAA", CDiplomaticAction::ACCEPT, SUCCESS, {}},
      {"the caller, the other sound playing", "AAA", CDiplomaticAction::DECLINE, SUCCESS, {FAILURE}},
      {"the recipient", "CCC", CDiplomaticAction::ACCEPT, -1, {}},
      {"a bystander", "DDD", CDiplomaticAction::DECLINE, -1, {}},
  };
  for (const SCase& c : cases)
  {
    TearDown();
    SetUp();
    std::vector<int32_t> played;
    SetSoundDevice(new CBusySound(&played, c.busy));
    // The recorder goes before the list it writes to.
    struct SRestore
    {
      // Locals are destroyed in reverse order, so this runs before played goes away, and also when
      // the iteration is left early.
      ~SRestore() { ClearSoundDevice(); }
    } restore;
    State().SetLocalCountry(Tag(c.local));
    Run(Call("AAA", "CCC", "BBB", c.answer));
    EXPECT_EQ(played, c.played) << c.name;
  }
  ClearSoundDevice();
  ClearSoundIndex();
}

TEST_F(CallAllyActionTest, WithTheGuaranteeRuleTheRecipientsFactionFollowsWhereItsOwnTestAllows)
{
  struct SCase
  {
    const char* name;
    bool rule;
    bool recipientLeads;
    bool versusInFaction;
    const char* defenders;
  };
  // One province against none lets CCC take the lead, and only a leader may call others in; that
  // is how DDD follows in the first row. Without the lead CCC still joins, but its own call to DDD
  // fails that test. With AAA in the same faction, CCC's acceptance is itself not allowed, so BBB
  // stays alone.
  const SCase cases[] = {
      {"the rule, the recipient leading", true, true, false, "CCC BBB DDD"},
      {"no rule", false, true, false, "CCC BBB"},
      {"the recipient not leading: its calls do not pass", true, false, false, "BBB CCC"},
      {"the versus in the faction: nobody joins", true, true, true, "BBB"},
  };
  for (const SCase& c : cases)
  {
    TearDown();
    SetUp();
    CFaction faction{CString("allies")};
    CFaction other{CString("axis")};
    for (const char* letters : {"CCC", "DDD", "AAA"})
      faction.AddMember(Tag(letters));
    Country("CCC").SetFaction(&faction);
    Country("DDD").SetFaction(&faction);
    Country("AAA").SetFaction(c.versusInFaction ? &faction : &other);
    CRule rules;
    rules.SetValue(RULE_ALLIANCE_GUARANTEE, c.rule);
    Country("CCC").SetRules(&rules);
    if (c.recipientLeads)
      Country("CCC").GetOwnedProvinceList().Append(1);
    Run(Call("BBB", "CCC", "AAA", CDiplomaticAction::ACCEPT));
    EXPECT_EQ(Side(m_War->GetDefenders()), c.defenders) << c.name;
    // Rules and factions are locals of this iteration, so the countries must let go of them before
    // they are destroyed; the next TearDown would come too late.
    Country("CCC").SetRules(nullptr);
    Country("CCC").GetOwnedProvinceList().RemoveAll();
    for (const char* letters : {"AAA", "CCC", "DDD"})
      Country(letters).SetFaction(nullptr);
  }
}

TEST_F(CallAllyActionTest, TheDefaultVersusIsTheFirstLimitedEnemyAnAllyOrFactionFellowCanJoinAgainst)
{
  struct SCase
  {
    const char* name;
    std::function<void(CWar&)> prepare;
    const char* recipient;
    const char* versus;
  };
  static CFaction faction{CString("allies")};
  // Two things must hold: the recipient is an ally or shares the caller's faction, and there is a
  // limited war against an enemy it does not fight yet. If either fails, the versus is cleared to
  // ---, not left as it was.
  const std::vector<SCase> cases = {
      {"the ally", [](CWar&) {}, "CCC", "BBB"},
      {"no alliance", [](CWar&) {}, "DDD", "---"},
      {"the same faction",
       [](CWar&)
       {
         Country("AAA").SetFaction(&faction);
         Country("DDD").SetFaction(&faction);
       },
       "DDD", "BBB"},
      {"a full war", [](CWar& war) { war.SetLimited(false); }, "CCC", "---"},
      {"the ally already fights it", [](CWar&) { StartWar(Tag("CCC"), Tag("BBB")); }, "CCC", "---"},
  };
  for (const SCase& c : cases)
  {
    TearDown();
    SetUp();
    c.prepare(*m_War);
    // EEE is not in the war, so a result of BBB or --- has to come from ChooseDefaultVersus and
    // cannot be what the call started with.
    auto call = Call("AAA", c.recipient, "EEE");
    call->ChooseDefaultVersus();
    EXPECT_STREQ(call->GetVersus().GetTag(), c.versus) << c.name;
  }
}

TEST_F(CallAllyActionTest, ThePlayerIsAskedOnlyForACallWithValueTrueIntoAWarItIsNotIn)
{
  struct SCase
  {
    const char* name;
    bool value;
    bool recipientInWar;
    CDiplomaticAction::EType typeAfter;
    bool asked;
  };
  // Value false turns the proposal into an ACCEPT on the spot. With value true the type stays
  // PROPOSE, since the answer comes later from the dialog; a recipient already in the war gets no
  // dialog and no answer.
  const SCase cases[] = {
      {"value false: accepted unasked", false, false, CDiplomaticAction::ACCEPT, false},
      {"value true: asked", true, false, CDiplomaticAction::PROPOSE, true},
      {"value true, already in the war", true, true, CDiplomaticAction::PROPOSE, false},
  };
  // This machine's player lets popups show.
  CPlayer player("player", CSession::FIRST_MACHINE_ID);
  player.SetFirst(true);
  State().AddPlayer(player);
  for (const SCase& c : cases)
  {
    CInGameIdler idler;
    auto call = Call("AAA", "CCC", "BBB");
    call->SetValue(c.value);
    if (c.recipientInWar)
      m_War->AddAttacker(Tag("CCC"));
    call->AskRecipient(&idler);
    EXPECT_EQ(call->GetType(), c.typeAfter) << c.name;
    ASSERT_EQ(idler.GetDiploMessages().GetIcons().size(), c.asked ? 1u : 0u) << c.name;
    // This loop keeps one world for its cases, so the added attacker is removed by hand.
    if (c.recipientInWar)
      m_War->RemoveAttacker(Tag("CCC"));
    if (!c.asked)
      continue;
    const CDiploIcon& request = *idler.GetDiploMessages().GetIcons()[0];
    EXPECT_EQ(request.GetKind(), 6u);
    EXPECT_EQ(request.GetSender(), Tag("AAA"));
    auto* dialog = dynamic_cast<CAskJoinWar*>(request.GetDialog());
    ASSERT_NE(dialog, nullptr);
    // The first answer closes the dialog and stays: agreeing after it must not turn the DECLINE
    // into an ACCEPT.
    dialog->OnDecline();
    EXPECT_EQ(dialog->GetCall().GetType(), CDiplomaticAction::DECLINE) << "closing declines";
    dialog->OnAgree();
    EXPECT_EQ(dialog->GetCall().GetType(), CDiplomaticAction::DECLINE) << "answered once";
    EXPECT_FALSE(dialog->IsOpen());
  }
  // An answer, or a proposal to the null idler, asks nothing.
  auto answer = Call("AAA", "CCC", "BBB", CDiplomaticAction::ACCEPT);
  CInGameIdler idler;
  answer->AskRecipient(&idler);
  EXPECT_TRUE(idler.GetDiploMessages().GetIcons().empty());
}

TEST_F(CallAllyActionTest, TheRequestNamesTheRecipientAndTheCost)
{
  const std::string text = Call("AAA", "CCC", "BBB")->GetRequestText().GetCharPtr();
  EXPECT_NE(text.find("\n"), std::string::npos) << text;
  // The same 2 that an unasked call takes from the influence, 10 down to 8, written with two
  // decimals.
  EXPECT_NE(text.find("2.00"), std::string::npos) << text;
}
// The call's description: the caller's enemies, why the recipient is asked (the attacker's call binds no one; a
// defender's binds its ally, overlord or guarantor), the enemy's allies and, for an attacker's call, those who
// guarantee the enemy and its overlord when not allied with it.
TEST_F(CallAllyActionTest, TheCallToWarTellsTheSidesWhyTheRecipientIsAskedAndWhomElseItWouldFace)
{
  // Expected sentences are put together from the same text database as the dialog's, so the test
  // checks which texts are chosen and with what arguments, not their wording.
  const auto text = [](const char* key, std::vector<std::pair<const char*, CString>> arguments = {})
  {
    LocalisedText localised = GetText(TEXT_TAG, key);
    for (const auto& [name, value] : arguments)
      localised.SetArgument(CString(name), value);
    return std::string(localised.ToString(GetDisplayGrammar()).GetCharPtr());
  };
  const auto name = [](const char* letters) { return Tag(letters).GetName(); };
  const auto listed = [](std::vector<const char*> letters)
  {
    CList<CCountryTag> tags;
    for (const char* tag : letters)
      tags.Append(Tag(tag));
    return tags;
  };
  // The caller's name is resolved to text here, while the warnings below take GetName's result as
  // their argument unresolved.
  const auto start = [&](const char* caller, const char* enemies)
  {
    return text("CALLREQDESC", {{"COUNTRY", GetText(TEXT_TAG, name(caller)).ToString(GetDisplayGrammar())},
                                {"LIST", GetTagListText(listed({enemies}))}});
  };
  // AAA attacks BBB with its ally CCC: CCC is AAA's only ally, BBB's allies none.
  const std::string aaaAllies = text("CW_WARNALLIES2", {{"ENEMY", name("AAA")}, {"COUNTRY", GetCountryListText(listed({"CCC"}))}});
  struct SCase
  {
    const char* name;
    std::function<void()> prepare;
    const char* actor;
    const char* recipient;
    const char* versus;
    // A plain string, built before the loop, so it stays valid when TearDown replaces the text
    // database.
    std::string description;
  };
  // The whole description is compared, so order counts and an extra sentence fails too: opening,
  // reason, then the warnings, with guarantors ahead of the overlord. In the last row EEE is both
  // ally and overlord of BBB and is named once, among the allies.
  const std::vector<SCase> cases = {
      {"the attacker calls: nothing binds, no one else", [] {}, "AAA", "CCC", "BBB", start("AAA", "BBB") + text("WCRD_ATT")},
      {"the defender calls its ally", [this] { Make<CAlliance>(Tag("BBB"), Tag("DDD"), Today()); }, "BBB", "DDD", "AAA",
       start("BBB", "AAA") + text("WCRD_DEF") + aaaAllies},
      {"the defender calls its overlord", [this] { Make<CVassal>(Tag("DDD"), Tag("BBB"), Today()); }, "BBB", "DDD", "AAA",
       start("BBB", "AAA") + text("WCRD_VAS") + aaaAllies},
      {"the defender calls its guarantor", [this] { Make<CGuarantee>(Tag("DDD"), Tag("BBB"), Today()); }, "BBB", "DDD",
       "AAA", start("BBB", "AAA") + text("WCRD_GUA") + aaaAllies},
      {"the defender calls a stranger: a warning, never the guarantors'", [this] { Make<CGuarantee>(Tag("EEE"), Tag("AAA"), Today()); },
       "BBB", "DDD", "AAA", start("BBB", "AAA") + text("WCRD_WARNING", {{"WHO", name("AAA")}}) + aaaAllies},
      {"the attacker's enemy guaranteed and a subject", [] {
         Make<CGuarantee>(Tag("DDD"), Tag("BBB"), Today());
         Country("BBB").SetOverlord(Tag("EEE"));
       }, "AAA", "CCC", "BBB",
       start("AAA", "BBB") + text("WCRD_ATT") +
           text("CW_WARNGUARANTEED2", {{"COUNTRY", GetCountryListText(listed({"DDD"}))}, {"ENEMY", name("BBB")}}) +
           text("CW_WARNOVERLORD2", {{"ENEMY", name("BBB")}, {"COUNTRY", name("EEE") + " (@EEE)"}})},
      {"an enemy allied with its overlord", [this] {
         Country("BBB").SetOverlord(Tag("EEE"));
         Make<CAlliance>(Tag("BBB"), Tag("EEE"), Today());
       }, "AAA", "CCC", "BBB",
       start("AAA", "BBB") + text("WCRD_ATT") +
           text("CW_WARNALLIES2", {{"ENEMY", name("BBB")}, {"COUNTRY", GetCountryListText(listed({"EEE"}))}})},
  };
  for (const SCase& c : cases)
  {
    TearDown();
    SetUp();
    c.prepare();
    // The allies as the daily refresh lists them.
    for (const char* letters : {"AAA", "BBB"})
      for (const char* other : {"AAA", "BBB", "CCC", "DDD", "EEE"})
        if (Status(letters, other).GetAlliance() != nullptr)
          Country(letters).GetAllies().Append(Tag(other));
    CInGameIdler idler;
    // The action passed in lives only until the end of this statement, so the description is asked
    // of the dialog alone.
    CAskJoinWar dialog(&idler, *Call(c.actor, c.recipient, c.versus));
    EXPECT_EQ(dialog.GetDescription().GetCharPtr(), c.description) << c.name;
    Country("BBB").SetOverlord(CCountryTag());
  }
}

// The call lapses two months after its date, and sooner once the recipient is at war with the enemy, the war is
// over, the recipient belongs to the enemy's faction or has joined the war; answered, it waits no more. The update
// that finds it void declines it, once.
TEST_F(CallAllyActionTest, ACallToWarGoesStaleOrVoidAndIsDeclinedOnce)
{
  struct SCase
  {
    const char* name;
    std::function<void(CWar&)> prepare;
    bool valid;
  };
  // The limit is inclusive: a call of 1938.1.1.0 still stands on 1938.3.1.0 and has lapsed one
  // step later, on 1938.3.1.1.
  const std::vector<SCase> cases = {
      {"waiting", [](CWar&) {}, true},
      {"two months old, to the day", [](CWar&) { State().SetCurrentDate(CTorDate::FromText("1938.3.1.0")); }, true},
      {"older", [](CWar&) { State().SetCurrentDate(CTorDate::FromText("1938.3.1.1")); }, false},
      {"the recipient fights the enemy", [](CWar&) { StartWar(Tag("CCC"), Tag("BBB")); }, false},
      {"peace between caller and enemy", [](CWar&) { EndWar(Tag("AAA"), Tag("BBB")); }, false},
      {"the recipient joined the attackers", [](CWar& war) { war.AddAttacker(Tag("CCC")); }, false},
      {"the recipient in the enemy's faction", [](CWar&) {
         static CFaction faction{CString("axis")};
         Country("BBB").SetFaction(&faction);
         Country("CCC").SetFaction(&faction);
       }, false},
  };
  for (const SCase& c : cases)
  {
    TearDown();
    SetUp();
    auto call = Call("AAA", "CCC", "BBB");
    call->SetDate(CTorDate::FromText("1938.1.1.0"));
    State().SetCurrentDate(CTorDate::FromText("1938.1.1.0"));
    CInGameIdler idler;
    CAskJoinWar dialog(&idler, *call);
    // Runs after the dialog is built, so each case changes the world under a request that is
    // already waiting.
    c.prepare(*m_War);
    EXPECT_EQ(dialog.IsValid(), c.valid) << c.name;
    // IsValid only asks, Update acts: on a void request it returns false, closes the dialog and
    // leaves the call as DECLINE. The check of IsValid therefore comes first.
    EXPECT_EQ(dialog.Update(), c.valid) << c.name;
    EXPECT_EQ(dialog.IsOpen(), c.valid) << c.name;
    if (!c.valid)
    {
      EXPECT_EQ(dialog.GetCall().GetType(), CDiplomaticAction::DECLINE) << c.name;
    }
  }
}
} // namespace
