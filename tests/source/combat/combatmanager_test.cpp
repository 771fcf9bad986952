/*
 * Drives the combat manager through a small world of provinces, units and wars, and checks which
 * battles it lists, in what order, and what history they leave. A battle is created, started and
 * stepped by the hourly update, and ended by its own outcome, by peace or by direct removal, which
 * adds a history entry. The tests share one manager and one game state, so the fixture sets the
 * clock and the running flag before a test and empties the manager after it. Log lines serve as
 * evidence for steps and for offers of a new fight, so the matching log settings must be on while
 * those are counted.
 */
#include "combat/combatmanager.h"

#include "combat/bombing.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/combathistory.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "events/onactions.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/combat/combatworld.h"
#include "state/gamestate.h"
#include "support/logsettings.h"
#include "support/recordingeffect.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
class CombatManagerTest : public CombatWorldTest
{
protected:
  // The date is the one seen in the expected history lines, with 10 as the hour. The active flag
  // matters as well: with it off, peace ends no battle.
  void SetUp() override
  {
    CombatWorldTest::SetUp();
    State().SetCurrentDate(CTorDate::FromText("1938.5.6.10"));
    State().SetActiveFlag(true);
  }
  // The manager is emptied while the world still exists, and the on-action table and event manager
  // go before the events that m_Events owns. The base teardown comes last.
  void TearDown() override
  {
    Manager().Reset();
    COnActionTable::Get()->Clear();
    CEventManager::DestroyInstance();
    m_Events.clear();
    CombatWorldTest::TearDown();
  }
  CUnit& Fleet(int32_t at, const char* owner) { return Unit(CUnit::KIND_NAVY, at, owner, {"destroyer"}); }
  CUnit& Wing(int32_t at, const char* owner) { return Unit(CUnit::KIND_AIR, at, owner, {"interceptor"}); }
  // AAA attacks from the province before into the one given, held by BBB.
  CCombat& LandBattleIn(int32_t at)
  {
    CUnit& attacker = Listed(Army(at, "AAA"));
    attacker.SetPreviousLocation(Province(at - 1));
    return *Manager().CreateCombat(Province(at), CCombat::KIND_LAND, &attacker, &Listed(Army(at, "BBB")));
  }
  // The units fight picking was asked about, by their names, in order: its debug line names each (debug log on).
  static std::vector<std::string> Picked(const RecordingLog& log, const std::vector<std::string>& names)
  {
    std::vector<std::string> picked;
    for (const std::string& line : log.TrimmedTexts(LOG_COMBAT))
      for (const std::string& name : names)
        if (line.starts_with(" CCombatManager::TryToPickAFight ") && line.ends_with(" " + name))
          picked.push_back(name);
    return picked;
  }
  // Copies the pointers, in list order, so that a whole list can be compared at once. The copy
  // does not keep a battle alive.
  static std::vector<CCombat*> Battles()
  {
    std::vector<CCombat*> battles;
    for (CCombat* battle : Manager().GetCombats())
      battles.push_back(battle);
    return battles;
  }
  static void BreakOrganisation(const CCombatant& side)
  {
    for (const CUnit* unit : side.GetUnits())
      for (const auto& sub : unit->GetSubUnits())
        sub->SetOrganisation(CFixedPoint());
  }
  // Writes the manager's members with no block around them, the form that Load hands back to
  // ReadFile.
  static std::string Save(bool binary)
  {
    MemoryWriter out(binary);
    Manager().WriteMembers(out.Writer());
    return out.Bytes();
  }
  // The reset comes first, so what is listed afterwards stems from the bytes alone. References to
  // battles taken before the call must not be used after it.
  static void Load(const std::string& bytes, bool binary)
  {
    Manager().Reset();
    Manager().ReadFile(*MakeReader(bytes, binary, "save.txt"));
  }
  // Turns each entry into one comparable line: kind, attacker, defender, end date, an optional
  // convoy mark and the province. A convoy raid with no defender gives "2 AAA --- 1938.5.6.10
  // convoy in 9".
  static std::vector<std::string> EntryLines()
  {
    std::vector<std::string> lines;
    for (const CCombatHistoryEntry* entry : Manager().GetHistory().GetEntries())
      lines.push_back(std::to_string(entry->GetKind()) + " " + entry->GetAttacker().GetTag() + " " +
                      entry->GetDefender().GetTag() + " " + entry->GetEndDate().ToText().GetCharPtr() +
                      (entry->IsConvoy() ? " convoy" : "") + " in " + std::to_string(entry->GetLocation()));
    return lines;
  }

  // The on-action runs the call while the test lives.
  void OnAction(const std::string& name, std::function<void()> call)
  {
    m_Call = std::move(call);
    // While this row is in place, the prestige keyword yields the calling effect instead. It has
    // to be there before the event is read, since the effect is made during the reading, and is
    // not needed after that.
    const ScopedEffectRow row(KEYWORD_PRESTIGE, EEffectForm::VALUE,
                              [this](const ScriptReader&) { return std::make_unique<CCallEffect>(&m_Call); });
    m_Events.push_back(std::make_unique<CEvent>());
    MakeReader("id = 990301 immediate = { prestige = 1 }")->ReadObject(*m_Events.back());
    COnActionTable::Get()->Load(MakeReader(name + " = { 100 = 990301 }"));
  }

  class CCallEffect : public CValueEffect
  {
  public:
    explicit CCallEffect(std::function<void()>* call) : m_Call(call) {}
    // Scope and value are ignored, so the 1 in the script has no bearing. An empty function is
    // skipped, as calling it would throw.
    void Execute(CEventScope&, int32_t) const override
    {
      if (*m_Call)
        (*m_Call)();
    }

  private:
    // Not owned: the fixture's function must outlive the effect.
    std::function<void()>* m_Call;
  };

  // Declared before m_Events so that it is destroyed after the events whose effects point to it.
  std::function<void()> m_Call;
  std::vector<std::unique_ptr<CEvent>> m_Events;
};

TEST_F(CombatManagerTest, ABattleIsMadeWithItsUnitsAndTheirEnemiesThereRegisteredAndBombingsStandFirst)
{
  CUnit& attacker = Listed(Army(3, "AAA"));
  CUnit& defender = Listed(Army(3, "BBB"));
  CUnit& second = Listed(Army(3, "BBB"));
  CUnit& rebel = Listed(Army(3, "REB"));
  CUnit& neutral = Listed(Army(3, "CCC"));
  CCombat* land = Manager().CreateCombat(Province(3), CCombat::KIND_LAND, &attacker, &defender);
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->GetKind(), CCombat::KIND_LAND);
  EXPECT_FALSE(land->IsStarted()) << "the hourly step starts it";
  EXPECT_EQ(land->GetDefender()->GetUnits().GetSize(), 2) << "BBB's other army, AAA's enemy, defends";
  EXPECT_TRUE(land->GetDefender()->GetUnits().Contains(&second));
  for (const CUnit* outside : {&rebel, &neutral})
    EXPECT_FALSE(land->GetAttacker()->GetUnits().Contains(const_cast<CUnit*>(outside)) ||
                 land->GetDefender()->GetUnits().Contains(const_cast<CUnit*>(outside)))
        << "an enemy of both sides or of neither joins neither";
  EXPECT_TRUE(Province(3)->GetCombats().Contains(land));
  EXPECT_TRUE(attacker.GetCombats().Contains(land));

  // BBB controls province 4; AAA's wing bombs it. The army there is no target of a ground bombing, a fleet none
  // of a land bombing.
  Province(4)->SetController(Tag("BBB"));
  CUnit& bomber = Listed(Wing(4, "AAA"));
  CUnit& army = Listed(Army(4, "BBB"));
  CUnit& fleet = Listed(Fleet(4, "BBB"));
  // No defending unit is passed, so the side is filled from the province: the controller joins as
  // a country, with no units of its own.
  CCombat* ground = Manager().CreateCombat(Province(4), CCombat::KIND_GROUND_BOMBING, &bomber, nullptr);
  ASSERT_NE(ground, nullptr);
  EXPECT_TRUE(ground->IsBombing());
  EXPECT_TRUE(ground->GetDefender()->GetUnits().IsEmpty());
  EXPECT_EQ(ground->GetDefender()->GetCountries().GetSize(), 1);
  EXPECT_EQ(ground->GetDefender()->GetCountries().GetHeadData().GetIndex(), Tag("BBB").GetIndex())
      << "the controller defends a ground bombing";
  EXPECT_EQ(Province(4)->GetBombing(), ground);
  EXPECT_EQ(bomber.GetBombing(), ground);
  EXPECT_TRUE(bomber.GetCombats().IsEmpty()) << "a bombing is held apart from the battles";

  CUnit& other = Listed(Wing(5, "AAA"));
  Listed(Army(5, "BBB"));
  Listed(Fleet(5, "BBB"));
  // Both an army and a fleet of BBB are present, so a defending side of one unit shows that the
  // fleet was passed over.
  CCombat* onLand = Manager().CreateCombat(Province(5), CCombat::KIND_LAND_BOMBING, &other, nullptr);
  EXPECT_EQ(onLand->GetDefender()->GetUnits().GetSize(), 1);
  EXPECT_TRUE(onLand->GetDefender()->GetUnits().GetHeadData()->IsArmy());
  EXPECT_FALSE(ground->GetDefender()->GetUnits().Contains(&army));
  EXPECT_FALSE(ground->GetDefender()->GetUnits().Contains(&fleet));

  EXPECT_EQ(Battles(), (std::vector<CCombat*>{onLand, ground, land})) << "bombings at the front, newest first";
  // Kind 7 is refused with a null result, and the list keeps its three battles.
  EXPECT_EQ(Manager().CreateCombat(Province(3), 7, &attacker, &defender), nullptr);
  EXPECT_EQ(Battles().size(), 3u);
}

TEST_F(CombatManagerTest, TheHourStartsStepsAndEndsBattlesAndRecordsEachEndOnce)
{
  // The combat log gives the duration lines counted as steps, the debug log the lines that Picked
  // reads.
  ScopedLogSettings combatLog("combat_log = yes debug_log = yes");
  CCombat& land = LandBattleIn(3);
  CUnit& fighter = Listed(Wing(5, "AAA"));
  CCombat* air = Manager().CreateCombat(Province(5), CCombat::KIND_AIR, &fighter, &Listed(Wing(5, "BBB")));
  Province(6)->SetController(Tag("BBB"));
  CCombat* bombing =
      Manager().CreateCombat(Province(6), CCombat::KIND_GROUND_BOMBING, &Listed(Wing(6, "AAA")), nullptr);
  CUnit& bystander = Listed(Army(5, "CCC"));
  fighter.SetName(CString("Fighter"));
  air->GetDefender()->GetUnits().GetHeadData()->SetName(CString("Foe"));
  bystander.SetName(CString("Bystander"));
  std::vector<std::string> picked;

  // The clock moves on after each update, so the four passes run at hours 10, 11, 12 and 13. A
  // fresh log each time keeps one hour's steps out of the next count, while the picked names add
  // up over all four.
  for (int32_t hour = 1; hour <= 4; ++hour)
  {
    RecordingLog log({LOG_COMBAT});
    Manager().HourlyUpdate(nullptr);
    int32_t steps = 0;
    for (const std::string& line : log.TrimmedTexts(LOG_COMBAT))
      steps += line.rfind("combat duration ", 0) == 0 ? 1 : 0;
    for (const std::string& name : Picked(log, {"Fighter", "Foe", "Bystander"}))
      picked.push_back(name);
    if (hour == 1)
      EXPECT_EQ(steps, 3) << "the land battle's, the air battle's and the bombing's step";
    State().SetCurrentDate(CTorDate::FromHours(State().GetCurrentDate().GetHours() + 1));
    if (hour == 1)
    {
      EXPECT_TRUE(land.IsStarted());
      EXPECT_TRUE(air->IsStarted());
      EXPECT_EQ(Battles(), (std::vector<CCombat*>{bombing, &land, air})) << "the bombing goes on";
      EXPECT_EQ(Province(6)->GetBombing(), bombing);
    }
  }
  // The ended battles are known by what is left: their addresses may already be others'.
  EXPECT_EQ(Battles(), (std::vector<CCombat*>{&land})) << "the air battle and the bombing are over after their fourth hour";
  EXPECT_EQ(Province(6)->GetBombing(), nullptr);
  EXPECT_TRUE(fighter.GetCombats().IsEmpty());
  EXPECT_TRUE(Province(5)->GetCombats().IsEmpty());
  std::vector<std::string> entries = EntryLines();
  ASSERT_GE(entries.size(), 2u);
  // Both ends carry hour 13, the time of the fourth pass, since the clock has not yet moved when
  // the entry is made. The lines are searched for, not compared by position, so the order of the
  // two ends is left open.
  EXPECT_NE(std::find(entries.begin(), entries.end(), "4 AAA BBB 1938.5.6.13 in 6"), entries.end());
  EXPECT_NE(std::find(entries.begin(), entries.end(), "3 AAA BBB 1938.5.6.13 in 5"), entries.end());
  // The air battle's province: both wings and the bystander, each once, in the province's order.
  std::vector<std::string> offered;
  // The expected order is read from the province itself rather than written out. As the picks of
  // all four hours are compared, a unit offered twice or left out would fail here.
  for (const CUnit* unit : Province(5)->GetUnits())
    offered.push_back(unit->GetName().GetCharPtr());
  EXPECT_EQ(picked, offered);
  EXPECT_EQ(picked.size(), 3u);
  EXPECT_TRUE(Province(5)->GetUnits().Contains(&bystander));
}

TEST_F(CombatManagerTest, ABattleEndedByAnotherBattlesDecisionIsNotSteppedAndOneMadeMeanwhileWaitsForTheNextHour)
{
  ScopedLogSettings combatLog("combat_log = yes");
  // Created before the land battle, so it comes first in the list and is stepped first; the test
  // relies on its end coming before the other's turn.
  CCombat& first =
      *Manager().CreateCombat(Province(9), CCombat::KIND_NAVAL, &Listed(Fleet(9, "AAA")), &Listed(Fleet(9, "BBB")));
  CCombat& second = LandBattleIn(6);
  // This pass starts both battles, so the next one can show a step being withheld from a battle
  // already under way.
  Manager().HourlyUpdate(nullptr);
  ASSERT_EQ(Battles(), (std::vector<CCombat*>{&first, &second}));

  // The first battle's attackers are out of men; BBB's victory makes peace with AAA and opens a battle against the
  // rebels.
  for (const CUnit* unit : first.GetAttacker()->GetUnits())
    for (const auto& sub : unit->GetSubUnits())
      sub->SetManpowerStrength(CFixedPoint::FromRaw(5));
  CCombat* made = nullptr;
  // Runs inside the second hourly update, while the manager is still walking its battles. The
  // peace ends the land battle further down the list, and the new battle is added in the same
  // walk. The captured locals stay valid because the updates all happen in this test's body.
  OnAction("on_naval_battle_won", [&]
  {
    m_War->RemoveDefender(Tag("BBB"), false);
    CUnit& rebel = Listed(Army(8, "REB"));
    made = Manager().CreateCombat(Province(8), CCombat::KIND_LAND, &Listed(Army(8, "AAA")), &rebel);
  });
  // Recording begins after the first pass, so its steps are not counted.
  RecordingLog log({LOG_COMBAT});
  Manager().HourlyUpdate(nullptr);
  int32_t steps = 0;
  for (const std::string& line : log.TrimmedTexts(LOG_COMBAT))
    steps += line.rfind("combat duration ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(steps, 1) << "only the first battle stepped";
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Battles(), (std::vector<CCombat*>{made}));
  EXPECT_FALSE(made->IsStarted()) << "made during the pass";
  EXPECT_EQ(Manager().GetHistory().GetEntries().GetSize(), 2) << "each ended battle recorded once";

  // The new battle gets its first step only now, which the duration of 1 confirms.
  Manager().HourlyUpdate(nullptr);
  EXPECT_TRUE(made->IsStarted());
  EXPECT_EQ(made->GetDuration(), 1);
}

TEST_F(CombatManagerTest, PeaceEndsTheBattlesOfThePairAtOnceAndOffersTheirIdleUnits)
{
  CCombat& withBBB = LandBattleIn(3);
  CUnit& rebel = Listed(Army(6, "REB"));
  CUnit& attacker = Listed(Army(6, "AAA"));
  CCombat* withRebels = Manager().CreateCombat(Province(6), CCombat::KIND_LAND, &attacker, &rebel);
  CUnit& idle = Listed(Army(7, "BBB"));
  // Stands beside the idle army and likewise has no battle, so the retreat is what sets the two
  // apart.
  CUnit& retreating = Listed(Army(7, "BBB"));
  retreating.SetRetreating(true);
  CUnit& bbbDefender = *withBBB.GetDefender()->GetUnits().GetHeadData();
  bbbDefender.SetName(CString("Defender"));
  idle.SetName(CString("Idle"));
  retreating.SetName(CString("Retreating"));
  attacker.SetName(CString("Attacker"));

  ScopedLogSettings debugLog("debug_log = yes");
  // Opened after the battles are made, so the offers it records come from the peace.
  RecordingLog log({LOG_COMBAT});
  m_War->RemoveDefender(Tag("BBB"), false);
  EXPECT_EQ(Battles(), (std::vector<CCombat*>{withRebels})) << "ended in the peace's own call";
  // The clock has not moved since the setup, so the end bears the starting hour.
  EXPECT_EQ(EntryLines(), (std::vector<std::string>{"1 AAA BBB 1938.5.6.10 in 3"}));
  const std::vector<std::string> picked = Picked(log, {"Defender", "Idle", "Retreating", "Attacker"});
  // Counts offers rather than testing for presence, because a unit may be reached by both walks;
  // hence the lower bounds below, and exact zeros for units that must be left alone.
  const auto offered = [&picked](const char* name) { return std::count(picked.begin(), picked.end(), name); };
  EXPECT_GE(offered("Defender"), 1) << "the battle's province is walked, then BBB's idle units";
  EXPECT_GE(offered("Idle"), 1);
  EXPECT_EQ(offered("Retreating"), 0);
  EXPECT_EQ(offered("Attacker"), 0) << "still in battle with the rebels";

  // No game running (its start, its end): nothing ends.
  State().SetActiveFlag(false);
  // Made while AAA and CCC are at peace; the war is then started and ended, so the inactive flag
  // alone keeps the battle listed.
  CCombat* ccc = Manager().CreateCombat(Province(2), CCombat::KIND_LAND, &Listed(Army(2, "AAA")), &Listed(Army(2, "CCC")));
  StartWar(Tag("AAA"), Tag("CCC"));
  EndWar(Tag("AAA"), Tag("CCC"));
  EXPECT_TRUE(Manager().IsListed(ccc));
}

TEST_F(CombatManagerTest, AnEntryKeepsTheSidesFirstCountriesAndTheConvoyFlagAndInvolvesTheirFriendsAndTheDefendersFoes)
{
  CUnit& raider = Listed(Fleet(9, "AAA"));
  CCombat* convoy = Manager().CreateCombat(Province(9), CCombat::KIND_NAVAL, &raider, nullptr);
  // Set before the removal, because the entry takes its convoy mark when the battle ends.
  convoy->SetConvoy(true);
  Manager().RemoveCombat(convoy);
  ASSERT_EQ(EntryLines(), (std::vector<std::string>{"2 AAA --- 1938.5.6.10 convoy in 9"}));

  CCombat& land = LandBattleIn(3);
  Manager().RemoveCombat(&land);
  // New entries go to the tail. The same entry is asked again after each change of the wars below,
  // so Involves has to answer from the wars as they stand, not from the day of the battle.
  const CCombatHistoryEntry& entry = *Manager().GetHistory().GetEntries().GetTailData();
  for (const char* country : {"AAA", "BBB", "REB"})
    EXPECT_TRUE(entry.Involves(Tag(country))) << country << ": a side, or the rebels, everyone's enemy";
  EXPECT_FALSE(entry.Involves(Tag("CCC"))) << "at peace with both";
  m_War->AddAttacker(Tag("CCC"));
  EXPECT_TRUE(entry.Involves(Tag("CCC"))) << "fighting beside AAA";
  m_War->RemoveAttacker(Tag("CCC"), false);
  EXPECT_FALSE(entry.Involves(Tag("CCC")));
  StartWar(Tag("CCC"), Tag("BBB"));
  EXPECT_TRUE(entry.Involves(Tag("CCC"))) << "an enemy of the defender, in a war of its own";
}

TEST_F(CombatManagerTest, TheHistoryKeepsAWeekAndDropsEntriesFromTheFuture)
{
  CCombat& battle = LandBattleIn(3);
  const int32_t start = State().GetCurrentDate().GetHours();
  Manager().RemoveCombat(&battle);
  struct SCase
  {
    int32_t hoursLater;
    size_t kept;
  } cases[] = {{168, 1}, {169, 0}};
  // Each round empties the history and sets the clock back, so its one entry is dated at the
  // start. A week is 7 x 24 = 168 hours: an entry of exactly that age stays, and one of 169 hours
  // goes.
  for (const SCase& test : cases)
  {
    Manager().GetHistory().Clear();
    State().SetCurrentDate(CTorDate::FromHours(start));
    CCombat& again = LandBattleIn(4);
    Manager().RemoveCombat(&again);
    State().SetCurrentDate(CTorDate::FromHours(start + test.hoursLater));
    Manager().HourlyUpdate(nullptr);
    EXPECT_EQ(EntryLines().size(), test.kept) << test.hoursLater;
  }
  // An entry dated after the hour goes first, whatever follows.
  Manager().GetHistory().Clear();
  // The entry dated ten hours ahead is recorded first, then the clock goes back and a current one
  // follows it. Pruning must drop the first and keep the second.
  State().SetCurrentDate(CTorDate::FromHours(start + 10));
  CCombat& later = LandBattleIn(5);
  Manager().RemoveCombat(&later);
  State().SetCurrentDate(CTorDate::FromHours(start));
  CCombat& now = LandBattleIn(6);
  Manager().RemoveCombat(&now);
  Manager().GetHistory().Prune();
  EXPECT_EQ(EntryLines(), (std::vector<std::string>{"1 AAA BBB 1938.5.6.10 in 6"}));
}

TEST_F(CombatManagerTest, TheBattlesAndTheHistoryAreSavedAndReadBackByteForByteInTextAndBinary)
{
  EXPECT_EQ(Save(false), "history=\n{\n}\n") << "nothing inside without entries";

  CCombat& land = LandBattleIn(3);
  land.SetCombatEvent(CCombatEventTable::Get().GetByName(CString("shock")), 2);
  CUnit& fleet = Listed(Fleet(9, "AAA"));
  Manager().CreateCombat(Province(9), CCombat::KIND_NAVAL, &fleet, &Listed(Fleet(9, "BBB")));
  CCombat& ended = LandBattleIn(5);
  Province(6)->SetController(Tag("BBB"));
  // In its fourth hour, which ends it.
  Manager().CreateCombat(Province(6), CCombat::KIND_NAVAL_BOMBING, &Listed(Wing(6, "AAA")), nullptr)->SetDuration(3);
  Manager().HourlyUpdate(nullptr);
  ASSERT_EQ(Battles().size(), 3u) << "the bombing ended";
  Manager().RemoveCombat(&ended);
  land.GetLossRecord(Tag("BBB").GetIndex()).SetManpowerLost(12);
  Province(7)->SetController(Tag("BBB"));
  // Made after the hourly update, so no pass has started it; it must still count as started once
  // read back. With the land and naval battles it brings the list to three again.
  Manager().CreateCombat(Province(7), CCombat::KIND_GROUND_BOMBING, &Listed(Wing(7, "AAA")), nullptr);

  // The second round saves what the first one loaded, so the binary form is tested on battles that
  // were themselves read from text.
  for (const bool binary : {false, true})
  {
    const std::string saved = Save(binary);
    RecordingLog log({LOG_KESTREL_ERROR, LOG_ERROR});
    Load(saved, binary);
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << binary;
    // Saving again and comparing the bytes covers the fields not checked one by one, such as the
    // combat event and the loss record set above.
    EXPECT_EQ(Save(binary), saved) << binary;
    ASSERT_EQ(Battles().size(), 3u);
    const CCombat& ground = *Battles().front();
    EXPECT_EQ(ground.GetKind(), CCombat::KIND_GROUND_BOMBING) << "still first";
    EXPECT_EQ(ground.GetDefender()->GetCountries().GetSize(), 1) << "the controller defends it again";
    EXPECT_EQ(Province(7)->GetBombing(), &ground);
    for (const CCombat* battle : Battles())
      EXPECT_TRUE(battle->IsStarted()) << "a battle read is not started again";
    EXPECT_EQ(EntryLines().size(), 2u);
  }
  const std::string text = Save(false);
  // The outer block is the manager's member and the inner one the list of entries, which is left
  // out when empty, as the first check shows. Province 6 comes before 5 because its bombing ended
  // first.
  EXPECT_NE(text.find("history=\n{\nhistory=\n{\n\n\t{\n\t\tlocation=6\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t}\n\n\t{\n\t\tlocation=5\n"), std::string::npos) << "a blank line between entries";
}

TEST_F(CombatManagerTest, AStrayKeyAndAnEntryOutsideTheProvincesGiveALineEachAndLoseNothingElse)
{
  CCombat& land = LandBattleIn(3);
  Manager().RemoveCombat(&LandBattleIn(5));
  (void)land;
  std::string text = Save(false);
  const std::string entries = "history=\n{\nhistory=\n{\n";
  ASSERT_NE(text.find(entries), std::string::npos);
  // Puts an entry for a province that does not exist ahead of the real one, so the reader must get
  // past it to keep the other. The text goes in behind the searched opening, which therefore can
  // still be found for the next insertion.
  text.insert(text.find(entries) + entries.size(), "\t{\n\t\tlocation=99\n\t\ttype=1\n\t}\n");
  text.insert(text.find(entries), "stray_key={ 1 2 }\n");
  RecordingLog log({LOG_KESTREL_ERROR, LOG_ERROR});
  Load(text, false);
  // One line for each of the two insertions; the sound entry and the battle give none.
  EXPECT_EQ(log.TrimmedTexts().size(), 2u) << ::testing::PrintToString(log.TrimmedTexts());
  EXPECT_EQ(Battles().size(), 1u);
  EXPECT_EQ(EntryLines(), (std::vector<std::string>{"1 AAA BBB 1938.5.6.10 in 5"}));
}

TEST_F(CombatManagerTest, TheGameStatesResetLeavesNoBattleAndNoHistory)
{
  LandBattleIn(3);
  Manager().RemoveCombat(&LandBattleIn(5));
  LandBattleIn(6);
  // Two battles are running and one has ended by now, so both the list and the history have
  // something to lose. The province's own list must be emptied too, or it would still point to a
  // battle that is gone.
  State().Reset();
  EXPECT_TRUE(Manager().GetCombats().IsEmpty());
  EXPECT_TRUE(Manager().GetHistory().GetEntries().IsEmpty());
  EXPECT_TRUE(Province(3)->GetCombats().IsEmpty());
}
} // namespace
