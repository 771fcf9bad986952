/*
 * Puts CWar through joins, departures, destruction, naming, history and save reading in a small
 * world of five countries. A join or a departure sets the two-way diplomacy statuses, the
 * countries' war state and the AI notices together, so the tests compare these through Pairs(),
 * AtWarWith() and m_Notices. Wars made by War() belong to the game state and last until teardown,
 * while wars on a test's stack show what the destructor undoes. Countries, texts, messages and
 * subscriptions are shared global state, which SetUp() fills and TearDown() empties in roughly the
 * opposite order.
 */
#include "diplomacy/war.h"

#include "ai/aiagent.h"
#include "diplomacy/diplomacystatus.h"
#include "core/byteblob.h"
#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "politics/faction.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Writes down the war notices an agent hears, as "begun AAA BBB".
class CWarNoticeAgent : public CAIAgent
{
public:
  // Only a reference is kept, so the vector has to outlive the agent.
  explicit CWarNoticeAgent(std::vector<std::string>& notices) : CAIAgent(CCountryTag()), m_Notices(notices) {}
  void OnWarStarted(CCountry* country, CCountry* opponent) override { Hear("begun", country, opponent); }
  void OnWarEnded(CCountry* country, CCountry* opponent) override { Hear("ended", country, opponent); }

private:
  // The order of the two tags is the order the agent was given them, so "begun BBB AAA" and "begun
  // AAA BBB" are different notices to the tests.
  void Hear(const char* what, const CCountry* country, const CCountry* opponent)
  {
    m_Notices.push_back(std::string(what) + " " + country->GetCountryTag().GetTag() + " " +
                        opponent->GetCountryTag().GetTag());
  }
  std::vector<std::string>& m_Notices;
};

// Five countries, AAA to EEE, all the computer's until a test gives one to the player; the AI's war notices
// recorded as "begun AAA BBB"; the diplomacy texts loaded.
class WarTest : public DiplomacyWorldTest
{
protected:
  void SetUp() override
  {
    // The base fixture comes first, since the country table and the subscriptions below are made
    // in the world it sets up.
    DiplomacyWorldTest::SetUp();
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD", "EEE"});
    m_NoticeAgent.Subscribe(AI_WAR_STARTED);
    m_NoticeAgent.Subscribe(AI_WAR_ENDED);
    // Binary mode hands the line ends over untouched, so the byte count passed on matches the
    // file.
    std::ifstream in(std::string(KESTREL_DATA_DIR) + "/localisation/diplomacy.csv", std::ios::binary);
    const std::string texts((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CreateTextDatabase(CByteBlob(texts.data(), static_cast<uint32_t>(texts.size())), 1);
    for (const char* type : {"ALLYTAKEOVER", "ALLYTAKEOVERWE"})
      CMessageHandler::Get().AddMessageType(CString(type));
    // Starts the message list empty, so that a test counts only what it causes itself.
    CMessageHandler::Get().ClearHandledMessages();
  }

  void TearDown() override
  {
    // A test's faction lives on that test's stack and is gone by now. Any pointer to it that a
    // country still holds is dropped before the base fixture takes the world down.
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      Tag(letters).GetCountry()->SetFaction(nullptr);
    ClearAISubscriptions();
    CreateTextDatabase(CByteBlob(), 1);
    CMessageHandler::DestroyInstance();
    DiplomacyWorldTest::TearDown();
  }

  // A war of the game state, which owns it.
  static CWar& War(std::initializer_list<const char*> attackers, std::initializer_list<const char*> defenders,
                   const char* name = "war")
  {
    auto* war = new CWar(CString(name));
    // The war is in the state's list before anyone joins it. Attackers then join before defenders,
    // so the pairs and notices arise as each defender arrives: {AAA, CCC} against {BBB} gives
    // "begun BBB AAA", then "begun BBB CCC".
    State().GetActiveWars().Append(war);
    for (const char* letters : attackers)
      war->AddAttacker(Tag(letters));
    for (const char* letters : defenders)
      war->AddDefender(Tag(letters));
    return *war;
  }

  // Each ordered pair of the five whose status points to a war, as "AAA>BBB war", and each fighting together.
  static std::vector<std::string> Pairs()
  {
    // The nested loops fix the order of the result, so expected lists can be written out
    // literally. Both directions are looked at separately, which shows a status set on one side
    // only, and one ordered pair can yield both a war line and a together line.
    std::vector<std::string> pairs;
    for (const char* from : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      for (const char* to : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      {
        if (std::string(from) == to)
          continue;
        const CDiplomacyStatus& status = Status(from, to);
        if (status.GetWar() != nullptr)
          pairs.push_back(std::string(from) + ">" + to + " " + status.GetWar()->GetName().GetCharPtr());
        if (status.IsFightingWarTogether())
          pairs.push_back(std::string(from) + ">" + to + " together");
      }
    return pairs;
  }

  static std::vector<std::string> AtWarWith(const char* letters)
  {
    std::vector<std::string> enemies;
    for (const CCountryTag& tag : Tag(letters).GetCountry()->GetCurrentAtWarWith())
      enemies.emplace_back(tag.GetTag());
    return enemies;
  }

  // Controller 1 stands for the local player in these tests, and 0 gives the country back to the
  // computer.
  static void SetPlayer(const char* letters) { State().SetController(Tag(letters), 1); }

  // The same member writer serves the text and the binary form, so a round trip can be compared
  // byte for byte in either.
  static std::string WrittenBytes(const CWar& war, bool binary)
  {
    MemoryWriter out(binary);
    war.WriteMembers(out.Writer());
    return out.Bytes();
  }

  // Must stay declared before the agent: members are built in this order, and the agent binds a
  // reference to this vector.
  std::vector<std::string> m_Notices;
  CWarNoticeAgent m_NoticeAgent{m_Notices};
};

// CCC joins a side that already has a leader, and the order of the side's tags tells who leads,
// the leader standing first. Among attackers a faction leader takes the lead, while a claim wins
// only over a puppet. Among defenders a claim wins unless the leader is a player's country and no
// puppet, and leading a faction without a claim is not enough.
TEST_F(WarTest, ANewcomerLeadsItsSideByThatSidesRule)
{
  CFaction faction(CString("axis"));
  struct SCase
  {
    const char* name;
    bool attacker;
    bool leaderPuppet;
    bool leaderPlayer;
    bool newcomerLeadsFaction;
    bool claim;
    const char* side;
  };
  // Two neighbouring rows show the defenders' rule: with BBB player-led, the claim leaves "BBB
  // CCC", and making BBB a puppet as well turns it into "CCC BBB".
  const SCase cases[] = {
      {"a faction leader joins attackers led by no puppet", true, false, false, true, false, "CCC AAA"},
      {"a mere claimant joins attackers led by no puppet", true, false, false, false, true, "AAA CCC"},
      {"a claimant joins attackers led by a puppet", true, true, false, false, true, "CCC AAA"},
      {"an attacker without claim or faction", true, true, false, false, false, "AAA CCC"},
      {"a claimant joins computer-led defenders", false, false, false, false, true, "CCC BBB"},
      {"a claimant joins player-led defenders", false, false, true, false, true, "BBB CCC"},
      {"a claimant joins player-led defenders led by a puppet", false, true, true, false, true, "CCC BBB"},
      {"a faction leader without claim joins defenders", false, false, false, true, false, "BBB CCC"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    const char* leader = c.attacker ? "AAA" : "BBB";
    Tag(leader).GetCountry()->SetPuppet(c.leaderPuppet);
    State().SetController(Tag(leader), c.leaderPlayer ? 2 : 0);
    // Undoes the membership of an earlier row. When the row asks for it, CCC is added again as the
    // only member and so leads the faction.
    faction.RemoveMember(Tag("CCC"));
    Tag("CCC").GetCountry()->SetFaction(c.newcomerLeadsFaction ? &faction : nullptr);
    if (c.newcomerLeadsFaction)
      faction.AddMember(Tag("CCC"));
    // On the stack, so the war ends with the row and the next row starts with no statuses left
    // between these countries.
    CWar war(CString("war"));
    war.AddAttacker(Tag("AAA"));
    war.AddDefender(Tag("BBB"));
    if (c.attacker)
      war.AddAttacker(Tag("CCC"), false, c.claim);
    else
      war.AddDefender(Tag("CCC"), false, c.claim);
    EXPECT_EQ(Side(c.attacker ? war.GetAttackers() : war.GetDefenders()), c.side);
    // The next row may put the other side to the test, so this leader's puppet state and
    // controller must not carry over.
    Tag(leader).GetCountry()->SetPuppet(false);
    State().SetController(Tag(leader), 0);
  }
  // The faction dies at the end of this test, so CCC must not go on pointing to it.
  Tag("CCC").GetCountry()->SetFaction(nullptr);
}

TEST_F(WarTest, JoiningAndLeavingSetTheStatusesTheWarStateAndTheNotices)
{
  CWar& war = War({"AAA", "CCC"}, {"BBB"});
  EXPECT_EQ(Pairs(), (std::vector<std::string>{"AAA>BBB war", "AAA>CCC together", "BBB>AAA war", "BBB>CCC war",
                                               "CCC>AAA together", "CCC>BBB war"}));
  // The newcomer is named first in each notice. AAA and CCC met no enemy when they joined, so
  // BBB's arrival causes both.
  EXPECT_EQ(m_Notices, (std::vector<std::string>{"begun BBB AAA", "begun BBB CCC"}))
      << "one notice per enemy the newcomer meets";
  EXPECT_EQ(AtWarWith("BBB"), (std::vector<std::string>{"AAA", "CCC"}));
  EXPECT_TRUE(Tag("AAA").GetCountry()->IsAtWar());
  EXPECT_FALSE(Tag("DDD").GetCountry()->IsAtWar());

  m_Notices.clear();
  // Only the leaver's pairs are undone: its war with BBB and its fighting together with AAA. AAA
  // and BBB stay at war.
  war.RemoveAttacker(Tag("CCC"));
  EXPECT_EQ(Pairs(), (std::vector<std::string>{"AAA>BBB war", "BBB>AAA war"}));
  EXPECT_EQ(m_Notices, std::vector<std::string>{"ended CCC BBB"});
  EXPECT_FALSE(Tag("CCC").GetCountry()->IsAtWar());
  EXPECT_EQ(AtWarWith("BBB"), std::vector<std::string>{"AAA"});

  m_Notices.clear();
  // With the last defender gone AAA has no enemy, so it is no longer at war although it is still
  // listed as an attacker.
  war.RemoveDefender(Tag("BBB"));
  EXPECT_EQ(Pairs(), std::vector<std::string>{});
  EXPECT_EQ(m_Notices, std::vector<std::string>{"ended BBB AAA"});
  EXPECT_EQ(Side(war.GetAttackers()), "AAA") << "a side left empty stays";
  EXPECT_FALSE(Tag("AAA").GetCountry()->IsAtWar());
}

TEST_F(WarTest, ADestroyedWarLeavesNoPairAtWarAndNoCountryFightsItself)
{
  RecordingLog log({LOG_ERROR});
  {
    CWar war(CString("war"));
    war.AddAttacker(Tag("AAA"));
    war.AddAttacker(Tag("DDD"));
    war.AddDefender(Tag("BBB"));
    war.AddDefender(Tag("CCC"));
    // AAA already attacks and BBB, on the next line, already defends. Both calls are refused with
    // an error in the log, and the sides stay as they were.
    war.AddDefender(Tag("AAA"));
    war.AddAttacker(Tag("BBB"));
    EXPECT_EQ(Side(war.GetAttackers()), "AAA DDD");
    EXPECT_EQ(Side(war.GetDefenders()), "BBB CCC") << "a country is never on both sides";
    EXPECT_EQ(Status("AAA", "AAA").GetWar(), nullptr);
    EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Refused AddDefender: AAA already attacks in war",
                                                            "Refused AddAttacker: BBB already defends in war"}));
    // Cleared just before the scope closes, so what is recorded afterwards comes from the
    // destructor alone.
    m_Notices.clear();
  }
  EXPECT_EQ(Pairs(), std::vector<std::string>{});
  // Two attackers times two defenders make four notices. AAA leaves first and ends its pairs with
  // BBB and CCC, then DDD does the same, which leaves the defenders no pair to end.
  EXPECT_EQ(m_Notices,
            (std::vector<std::string>{"ended AAA BBB", "ended AAA CCC", "ended DDD BBB", "ended DDD CCC"}))
      << "the attackers leave, and with them every pair";
  for (const char* letters : {"AAA", "BBB", "CCC", "DDD"})
    EXPECT_FALSE(Tag(letters).GetCountry()->IsAtWar()) << letters;
}

TEST_F(WarTest, AnInconsistentPairIsLoggedAndTheWarsOwnViewWins)
{
  CWar& first = War({"AAA"}, {"BBB"}, "First War");
  // Starts with BBB alone and no enemy, so it makes no pair yet. The clash with First War comes
  // only when AAA joins below.
  CWar& second = War({}, {"BBB"}, "Second War");
  RecordingLog log({LOG_ERROR});
  // The pair already points to First War. The join logs this but goes on, and both directions now
  // point to Second War.
  second.AddAttacker(Tag("AAA"));
  EXPECT_EQ(Status("AAA", "BBB").GetWar(), &second);
  EXPECT_EQ(Status("BBB", "AAA").GetWar(), &second);
  // First War no longer holds the pair, which is logged as well, yet the departure still clears
  // the status that Second War had set.
  first.RemoveDefender(Tag("BBB"));
  EXPECT_EQ(Status("AAA", "BBB").GetWar(), nullptr) << "the leaving war clears the pair whatever it held";
  EXPECT_EQ(log.TrimmedTexts(),
            (std::vector<std::string>{
                "Illegal AddAttacker:  AAA is already at war with BBB in First War when attempted to be added to "
                "Second War",
                "Illegal RemoveDefender:  BBB is not at war with AAA in First War"}));
}

TEST_F(WarTest, FightingTogetherIsClearedWithTheLeaverEvenWhereAnotherWarJoinsThePair)
{
  CWar& first = War({"AAA", "CCC"}, {"BBB"}, "First War");
  // AAA and CCC now attack side by side in two wars, but the pair has a single together flag and
  // no count of the wars behind it.
  War({"AAA", "CCC"}, {"DDD"}, "Second War");
  first.RemoveAttacker(Tag("CCC"));
  EXPECT_FALSE(Status("AAA", "CCC").IsFightingWarTogether());
  EXPECT_FALSE(Status("CCC", "AAA").IsFightingWarTogether());
  // CCC's war with DDD belongs to Second War, so leaving First War does not touch it.
  EXPECT_EQ(Status("CCC", "DDD").GetWar()->GetName(), CString("Second War"));
}

TEST_F(WarTest, ARejoinStartsTheLossesAfreshAndALeaverKeepsThem)
{
  CWar& war = War({"AAA"}, {"BBB"});
  // Five counters and a date. Losses are added counter by counter, so giving this battle to AAA
  // twice makes 2400, 60, 4, 2 and 0.
  SLossRecord battle{{1200, 30, 2, 1, 0}, Today()};
  war.AddLosses(Tag("AAA").GetIndex(), battle);
  war.AddLosses(Tag("AAA").GetIndex(), battle);
  // CCC is on neither side, so the call leaves no record behind.
  war.AddLosses(Tag("CCC").GetIndex(), battle);
  EXPECT_EQ(war.FindLosses(Tag("AAA").GetIndex())->counters, (std::array<int32_t, 5>{2400, 60, 4, 2, 0}));
  EXPECT_EQ(war.FindLosses(Tag("CCC").GetIndex()), nullptr) << "no record for a country outside the war";

  war.RemoveAttacker(Tag("AAA"));
  // Stops the test if the record went with the leaver, since the next line dereferences it.
  ASSERT_NE(war.FindLosses(Tag("AAA").GetIndex()), nullptr);
  EXPECT_EQ(war.FindLosses(Tag("AAA").GetIndex())->counters[0], 2400);
  // Joining again replaces the kept record with five zeros dated today.
  war.AddAttacker(Tag("AAA"));
  EXPECT_EQ(war.FindLosses(Tag("AAA").GetIndex())->counters, (std::array<int32_t, 5>{}));
  EXPECT_EQ(war.FindLosses(Tag("AAA").GetIndex())->date, Today());
}

TEST_F(WarTest, ANameTakesTheFirstOrderNoWarBears)
{
  CWar& war = War({"AAA"}, {"BBB"}, "");
  std::vector<std::string> names;
  // Each name made is put on a previous war, so the following call finds it taken and moves on to
  // the next order. Twenty-two rounds are needed to reach "22nd".
  for (int32_t n = 1; n <= 22; ++n)
  {
    war.MakeName(true);
    names.emplace_back(war.GetName().GetCharPtr());
    State().GetPreviousWars().Append(new CWar(war.GetName()));
  }
  struct SCase
  {
    int32_t n;
    const char* name;
  };
  // The first name carries no number at all. 11, 12 and 13 take "th" in spite of their last digit,
  // while 21 and 22 go back to "st" and "nd".
  for (const SCase& c : {SCase{1, "The AAA-BBB War"}, SCase{2, "The 2nd AAA-BBB War"}, SCase{3, "The 3rd AAA-BBB War"},
                         SCase{4, "The 4th AAA-BBB War"}, SCase{11, "The 11th AAA-BBB War"},
                         SCase{12, "The 12th AAA-BBB War"}, SCase{13, "The 13th AAA-BBB War"},
                         SCase{21, "The 21st AAA-BBB War"}, SCase{22, "The 22nd AAA-BBB War"}})
    EXPECT_EQ(names[static_cast<size_t>(c.n - 1)], c.name) << c.n;

  // The flag picks another wording. No war bears that name yet, so it comes without an order even
  // after 22 names of the other kind.
  war.MakeName(false);
  EXPECT_EQ(war.GetName(), CString("The AAA Aggression against BBB"));
}

TEST_F(WarTest, ANameWithoutAnOrderIsGivenEvenWhenTaken)
{
  // The length counts the bytes without the closing zero: 15 for the key, 9 for the name, 2
  // semicolons and 2 for the line end make 28. The text has no place for an order, so a taken name
  // cannot be told apart by one.
  CreateTextDatabase(CByteBlob("NORMAL_WAR_NAME;Great War;\r\n", 28), 1);
  CWar& war = War({"AAA"}, {"BBB"}, "Great War");
  war.MakeName(true);
  EXPECT_EQ(war.GetName(), CString("Great War"));
}

TEST_F(WarTest, TheLocalPlayerHearsOfANewLeaderOnItsSideOrOfLeadingOne)
{
  CFaction faction(CString("axis"));
  // As the only member CCC leads the faction, so it takes the lead of the attackers without a
  // claim.
  faction.AddMember(Tag("CCC"));
  Tag("CCC").GetCountry()->SetFaction(&faction);
  struct SCase
  {
    const char* name;
    const char* player;
    const char* joining;
    bool claim;
    std::vector<std::string> types;
  };
  // The two message types differ in who took the lead: an ally of the player, or the player's own
  // country. DDD without a claim joins at the end, so nothing is sent. In the last row the lead
  // does change, but the player's EEE defends, on the other side.
  const std::vector<SCase> cases = {
      {"the player leads the attackers a faction leader joins", "AAA", "CCC", false, {"ALLYTAKEOVER"}},
      {"the player's own country takes the lead", "DDD", "DDD", true, {"ALLYTAKEOVERWE"}},
      {"the player's ally joins at the end", "AAA", "DDD", false, {}},
      {"an onlooker", "EEE", "CCC", false, {}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    SetPlayer(c.player);
    CMessageHandler::Get().ClearHandledMessages();
    CWar war(CString("war"));
    war.AddAttacker(Tag("AAA"));
    war.AddDefender(Tag("BBB"));
    war.AddDefender(Tag("EEE"));
    // A claim beats an attacking leader only if that leader is a puppet. AAA is one just for the
    // join, so that DDD's claim in the second row succeeds.
    Tag("AAA").GetCountry()->SetPuppet(true);
    war.AddAttacker(Tag(c.joining), false, c.claim);
    Tag("AAA").GetCountry()->SetPuppet(false);
    EXPECT_EQ(MessageTypes(), c.types);
    if (c.types.empty())
      continue;
    const CMessage& message = CMessageHandler::Get().GetHandledMessages()[0];
    // The target list names the whole enemy side in its order, not only its leader.
    EXPECT_EQ(*message.FindTextVariable("TARGETLIST"), CString("BBB, EEE"));
    EXPECT_EQ(*message.FindTextVariable("ACTOR"), Tag(c.joining).GetName());
    EXPECT_EQ(*message.FindTextVariable("MESSENGER"), CString("War Office"));
    // The first country is the new leader in both cases, since in the second one the joining
    // country is the player's own. The second country is the player's.
    EXPECT_EQ(message.GetFirstCountry(), c.types[0] == "ALLYTAKEOVER" ? Tag(c.joining) : Tag(c.player));
    EXPECT_EQ(message.GetSecondCountry(), Tag(c.player));
    EXPECT_EQ(message.GetProvince(), nullptr);
    State().SetController(Tag(c.player), 0);
  }
  Tag("CCC").GetCountry()->SetFaction(nullptr);
}

TEST_F(WarTest, TheStartDateAndTheRunningTimeComeFromTheDatedHistory)
{
  // Without any dated entry the start date falls back on the day the war was made.
  CWar& war = War({}, {});
  EXPECT_EQ(war.GetDate(), Today()) << "made today";
  war.AddHistoryEntry(std::make_unique<CAddAttackerChange>(&war, Tag("AAA")), CTorDate::FromText("1.6.1.0"));
  EXPECT_EQ(war.GetStartDate(), Today()) << "year 1 counts as no date";
  EXPECT_EQ(war.GetCurrentRunningTimeInMonths(), 0);

  // The first entry with a real date gives the start, so the year 1 entry before it is passed
  // over.
  war.AddHistoryEntry(std::make_unique<CAddDefenderChange>(&war, Tag("BBB")), CTorDate::FromText("1937.7.7.0"));
  war.AddHistoryEntry(std::make_unique<CRemoveDefenderChange>(&war, Tag("BBB")), CTorDate::FromText("1938.1.2.0"));
  war.AddHistoryEntry(std::make_unique<CRemoveAttackerChange>(&war, Tag("AAA")), CTorDate::FromText("1939.1.1.0"));
  EXPECT_EQ(war.GetStartDate(), CTorDate::FromText("1937.7.7.0"));
  EXPECT_EQ(war.GetLastHistoryDate(), CTorDate::FromText("1939.1.1.0"));
  // One year is 12 months, and from July back to June takes one off, which makes 11.
  EXPECT_EQ(war.GetCurrentRunningTimeInMonths(), 11) << "1937.7 to 1938.6";

  // Today lies in June 1938, so only the entry of 1939 is dropped. Three of the four remain, and
  // the last date moves back to 1938.1.2.
  war.RemoveFutureHistory();
  EXPECT_EQ(war.GetHistory().GetEntries().size(), 3u);
  EXPECT_EQ(war.GetLastHistoryDate(), CTorDate::FromText("1938.1.2.0"));

  // The second argument asks for a history entry. The three calls that pass true add entries 3 to
  // 5 dated today, and EEE joins without one.
  war.AddAttacker(Tag("CCC"), true);
  war.RemoveAttacker(Tag("CCC"), true);
  war.AddDefender(Tag("DDD"), true);
  war.AddAttacker(Tag("EEE"), false);
  const auto& entries = war.GetHistory().GetEntries();
  // Stops here on a wrong count, because the lines below index up to entry 5.
  ASSERT_EQ(entries.size(), 6u) << "only what asks to be recorded";
  EXPECT_EQ(entries[3]->GetKeyword(), KEYWORD_ADD_ATTACKER);
  EXPECT_EQ(entries[4]->GetKeyword(), KEYWORD_REM_ATTACKER);
  EXPECT_EQ(entries[5]->GetKeyword(), KEYWORD_ADD_DEFENDER);
  EXPECT_EQ(entries[5]->GetDate(), Today());
}

TEST_F(WarTest, TheCallToArmsRecordAsksWithoutLeavingAnEntry)
{
  CWar& war = War({"AAA"}, {"BBB"});
  EXPECT_FALSE(war.IsAllyCalled(Tag("CCC")));
  EXPECT_TRUE(war.GetAlliesCalled().empty()) << "a question changes nothing";
  war.SetAllyCalled(Tag("CCC"), true);
  // Recorded as not called, DDD answers just as a country with no record does.
  war.SetAllyCalled(Tag("DDD"), false);
  EXPECT_TRUE(war.IsAllyCalled(Tag("CCC")));
  EXPECT_FALSE(war.IsAllyCalled(Tag("DDD")));
}

TEST_F(WarTest, ItsSaveFormListsTheSidesAndEndsWithTheLosses)
{
  CWar& war = War({"AAA", "CCC"}, {"BBB"}, "The AAA-BBB War");
  war.SetLimited(true);
  war.SetRevolutionary(true);
  war.SetDate(CTorDate::FromText("1938.5.2.7"));
  war.AddLosses(Tag("CCC").GetIndex(), SLossRecord{{1000, 20, 3, 2, 1}, Today()});
  war.AddLimitedDefended(Tag("DDD"));
  war.SetAllyCalled(Tag("CCC"), true);
  // Only countries set to true are written, so allies_called holds CCC and not EEE.
  war.SetAllyCalled(Tag("EEE"), false);
  // Losses come last, attackers before defenders, with a row of zeros for a participant that lost
  // nothing. DDD and EEE take no part and get no row.
  EXPECT_EQ(WrittenMembers(war), "name=\"The AAA-BBB War\";limited=yes;attacker=\"AAA\";attacker=\"CCC\";"
                                 "defender=\"BBB\";revolutionary_war=yes;action=\"1938.5.2.7\";"
                                 "allies_called=;{;\"CCC\";};"
                                 "AAA=;{;0;0;0;0;0;};CCC=;{;1000;20;3;2;1;};BBB=;{;0;0;0;0;0;};")
      << "without the defensive flag no defended list, even with countries in it";

  // The flag alone brings out the list filled earlier: both now stand between the date and
  // allies_called.
  war.SetDefensiveLimited(true);
  const std::string text = WrittenMembers(war);
  EXPECT_NE(text.find("action=\"1938.5.2.7\";is_def_limited=yes;limited_defended=;{;\"DDD\";};allies_called"),
            std::string::npos)
      << text;
}

TEST_F(WarTest, AReadWarJoinsItsSidesAgainAndWritesTheSameBytes)
{
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary);
    std::string bytes;
    std::vector<std::string> pairs;
    {
      CWar war(CString("war"));
      war.AddAttacker(Tag("AAA"));
      war.AddAttacker(Tag("CCC"));
      war.AddDefender(Tag("BBB"));
      war.AddLosses(Tag("BBB").GetIndex(), SLossRecord{{7, 6, 5, 4, 3}, Today()});
      war.SetAllyCalled(Tag("CCC"), true);
      war.SetDefensiveLimited(true);
      war.AddLimitedDefended(Tag("BBB"));
      bytes = WrittenBytes(war, binary);
      // Kept as text, because the statuses point to a war that is destroyed at the end of this
      // block. The text includes the war's name, so the later comparison covers the name as well.
      pairs = Pairs();
    }
    // The first war must have let go of every pair, or the read war would meet countries already
    // at war.
    ASSERT_EQ(Pairs(), std::vector<std::string>{});
    // As the save's statuses give it: the read war does not date them again.
    const CTorDate lastWar = CTorDate::FromText("1938.2.1.0");
    Status("AAA", "BBB").SetLastWarDate(lastWar);
    // Drops the notices of the first war and its end, so that only those caused by reading are
    // compared.
    m_Notices.clear();
    CWar read;
    // Reading joins the countries again one by one, so statuses, enemies and notices come out as
    // in the first war, though none of them is written with it.
    read.ReadFile(*MakeReader(bytes, binary, "save"));
    EXPECT_EQ(Pairs(), pairs);
    EXPECT_EQ(Status("AAA", "BBB").GetLastWarDate(), lastWar);
    EXPECT_EQ(m_Notices, (std::vector<std::string>{"begun BBB AAA", "begun BBB CCC"}));
    EXPECT_EQ(AtWarWith("BBB"), (std::vector<std::string>{"AAA", "CCC"}));
    EXPECT_TRUE(read.IsAllyCalled(Tag("CCC")));
    EXPECT_EQ(read.FindLosses(Tag("BBB").GetIndex())->counters, (std::array<int32_t, 5>{7, 6, 5, 4, 3}));
    EXPECT_EQ(WrittenBytes(read, binary), bytes);
  }
}

TEST_F(WarTest, AHostileBlockIsReportedLineByLineAndReadsWhatItCan)
{
  // Ten times as many numbers as a loss record has counters. Only 1 to 5 are kept, and the rest
  // must be read past without spoiling the statements that follow.
  std::string fifty;
  for (int32_t i = 1; i <= 50; ++i)
    fifty += std::to_string(i) + " ";
  RecordingLog log({LOG_ERROR});
  CWar war;
  // The name comes first, so the errors after it can say Bad War. Each bad statement is followed
  // by good ones, which shows that reading goes on after a block such as foo as well as after a
  // plain value such as bar.
  war.ReadFile(*MakeReader("name = \"Bad War\" attacker = ZZZ attacker = AAA defender = YYY defender = AAA "
                           "defender = BBB AAA = { " + fifty + "} BBB = { 5 6 } DDD = { 1 } foo = { 1 2 } bar = 3 "
                           "limited_defended = { QQQ CCC } allies_called = { QQQ CCC }",
                           false, "save"));
  // QQQ appears in two lists but is logged once: limited_defended takes it without a word,
  // allies_called reports it.
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Unknown country tag for attacker ZZZ in war - Bad War",
                                                          "Unknown country tag for defender YYY in war - Bad War",
                                                          "Refused AddDefender: AAA already attacks in Bad War",
                                                          "Unknown statement foo in war -Bad War",
                                                          "Unknown statement bar in war -Bad War",
                                                          "Unknown country tag for allies_called QQQ in war - Bad War"}));
  EXPECT_EQ(Side(war.GetAttackers()), "AAA");
  EXPECT_EQ(Side(war.GetDefenders()), "BBB") << "the first side only";
  EXPECT_EQ(war.FindLosses(Tag("AAA").GetIndex())->counters, (std::array<int32_t, 5>{1, 2, 3, 4, 5}));
  // Two numbers were given, so the other three counters stay zero.
  EXPECT_EQ(war.FindLosses(Tag("BBB").GetIndex())->counters, (std::array<int32_t, 5>{5, 6, 0, 0, 0}));
  EXPECT_EQ(war.FindLosses(Tag("DDD").GetIndex())->counters, (std::array<int32_t, 5>{1, 0, 0, 0, 0}))
      << "kept, though only a participant's is written";
  EXPECT_EQ(Side(war.GetLimitedDefended()), "--- CCC") << "an unknown tag stands as no country";
  EXPECT_TRUE(war.IsAllyCalled(Tag("CCC")));
}

} // namespace
