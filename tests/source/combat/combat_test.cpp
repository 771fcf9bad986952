#include "combat/combat.h"

#include "combat/battledisplay.h"
#include "combat/battletext.h"
#include "combat/combatant.h"
#include "combat/combatevent.h"
#include "economy/population.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "script/keywords.h"
#include "source/combat/combatworld.h"
#include "support/golden.h"
#include "support/onactionrecorder.h"
#include "support/recordinglog.h"
#include "technology/techstatistics.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"

#include "modifier/modifierdefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CombatTest : public CombatWorldTest
{
protected:
  // Puts the generator at a known start and its draw count back to 0. Calling it twice with one
  // seed replays the same numbers, and GetRandomCount then tells how many draws the code under
  // test made.
  static void Reseed(int32_t seed)
  {
    SetRandomSeed(seed);
    RestoreRandomState();
  }
};

TEST_F(CombatTest, TheNullEventOutlivesAReloadOfTheEventTable)
{
  // The battle is made before the reload and holds its pointer to the null event across it. That
  // event is compared by address, so it must stay the same object while the table's own events are
  // replaced.
  CLandCombat& battle = Battle<CLandCombat>(3);
  CCombatEventTable::Get().Load(MakeReader("ambush = { combat_width = -2 }", false, "combat_events.txt"));
  EXPECT_EQ(battle.GetCombatEvent(), GetNullCombatEvent());
  EXPECT_FALSE(battle.GetCombatEvent()->IsValid());
}

TEST_F(CombatTest, ALandBattleIsSavedAsItsBlockAndReadBackTheSameInTextAndBinary)
{
  // The fields below are moved away from what a new battle holds, so that one left out of the save
  // shows up in the golden text or after reading back.
  CLandCombat& battle = LandBattle();
  battle.SetDay(2);
  battle.SetDuration(30);
  battle.SetCombatEvent(CCombatEventTable::Get().GetByName("dug_in"), 7);
  battle.GetLossRecord(Tag("BBB").GetIndex()).SetManpowerLost(1200);
  battle.GetLossRecord(Tag("AAA").GetIndex()).SetShipsLost(1);
  battle.SetReported(true);
  battle.SetWar(m_War);
  // Both fronts are arranged before anything is written, so the golden block and the round trips
  // cover sides with an arranged front. The casts rely on the sides of a land battle being
  // CLandCombatant.
  static_cast<CLandCombatant*>(battle.GetAttacker())->ArrangeFront();
  static_cast<CLandCombatant*>(battle.GetDefender())->ArrangeFront();
  // As the battles are saved: a block under the battle's type.
  MemoryWriter save(false);
  save.Writer().WriteMember(battle.GetTypeToken(), battle);
  ExpectGolden("combat/land_battle.txt", save.Bytes());

  for (const bool binary : {false, true})
  {
    const std::string bytes = Write(battle, binary);
    CLandCombat& read = Read<CLandCombat>(bytes, binary);
    // Equal bytes after a second write cover the whole block; the checks that follow look at the
    // links and values a caller would use.
    EXPECT_EQ(Write(read, binary), bytes) << (binary ? "binary" : "text");
    EXPECT_EQ(read.GetWar(), m_War);
    EXPECT_TRUE(read.IsReported());
    EXPECT_TRUE(read.IsStarted());
    EXPECT_EQ(read.GetLosses().at(Tag("BBB").GetIndex()).GetManpowerLost(), 1200);
    EXPECT_EQ(read.GetCombatEvent()->GetKey().GetString(), "dug_in");
    EXPECT_EQ(read.GetCounter(), 7);
    // The units are taken from the original battle on purpose. The save refers to units that still
    // live in the world, so reading must find those same objects and add the loaded battle to
    // their lists.
    for (const CUnit* unit : battle.GetAttacker()->GetUnits())
      EXPECT_TRUE(unit->GetCombats().Contains(&read)) << "the units know the loaded battle";
    EXPECT_TRUE(Province(3)->HasCombat(CCombat::KIND_LAND));
  }
}

TEST_F(CombatTest, TheNullEventWritesNeitherEventNorCounter)
{
  // A new land battle carries the null event. The last check, that the location is there, keeps
  // the two absences from passing on an empty text.
  const std::string text = Write(LandBattle(), false);
  EXPECT_EQ(text.find("combat_event"), std::string::npos);
  EXPECT_EQ(text.find("counter"), std::string::npos);
  EXPECT_NE(text.find("location"), std::string::npos);
}

TEST_F(CombatTest, AnUnknownUnitAndAProvinceOutOfRangeAreReportedAndDropped)
{
  // The log has to be recording before the read, since the errors are reported while the battle is
  // being loaded.
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  CLandCombat& read = Read<CLandCombat>("location = 99999\n"
                                        "attacker = { unit = { id = 4242 type = 4713 } }\n",
                                        false);
  EXPECT_EQ(read.GetProvince(), nullptr);
  EXPECT_TRUE(read.GetAttacker()->GetUnits().IsEmpty());
  // The lines of both categories are joined, so the test fixes what is reported but not which of
  // the two categories a message goes to. The source name save.txt must appear as well.
  std::string all;
  for (const uint32_t category : {uint32_t{LOG_ERROR}, uint32_t{LOG_KESTREL_ERROR}})
    for (const std::string& line : log.TrimmedTexts(category))
      all += line + "\n";
  EXPECT_NE(all.find("99999"), std::string::npos) << all;
  EXPECT_NE(all.find("Unknown unit"), std::string::npos) << all;
  EXPECT_NE(all.find("save.txt"), std::string::npos) << all;
}

TEST_F(CombatTest, ASizeListKeepsOneEntryPerUnitType)
{
  // The expected length comes from the unit type table, so the test holds for whatever number of
  // types the world defines, as long as there are at least two.
  const int32_t types = GetSubUnitDataBase()->GetCount();
  struct SCase
  {
    const char* name;
    std::string list;
    std::vector<int32_t> expected;
  };
  std::vector<int32_t> longer;
  std::string longText;
  std::string shortText = "1 2";
  for (int32_t i = 0; i < types + 3; ++i)
  {
    // The long text has three numbers more than there are types. Number i + 1 reads as (i + 1) *
    // 1000 raw, and the three extra ones have to be dropped.
    longText += std::to_string(i + 1) + " ";
    if (i < types)
      longer.push_back((i + 1) * 1000);
  }
  // Types the short list doesn't reach stay at 0: "1 2" gives 1000, 2000 and zeros for the rest.
  std::vector<int32_t> shorter(static_cast<size_t>(types), 0);
  shorter[0] = 1000;
  shorter[1] = 2000;
  for (const SCase& c : {SCase{"longer", longText, longer}, SCase{"shorter", shortText, shorter}})
  {
    CLandCombat& read = Read<CLandCombat>("attacker = { size = { " + c.list + "} }\n", false);
    std::vector<int32_t> raw;
    for (const CFixedPoint value : read.GetAttacker()->GetTypeSize())
      raw.push_back(value.GetRaw());
    EXPECT_EQ(raw, c.expected) << c.name;
  }
}

TEST_F(CombatTest, TheAttackerShareIsHalfWithoutStrengthAndFollowsTheSides)
{
  // No unit has joined this battle, so there is no strength to divide by, and the share falls back
  // to an even 0.500.
  CLandCombat& empty = Battle<CLandCombat>(4);
  EXPECT_EQ(empty.GetAttackerShare(), CFixedPoint::FromRaw(500));
  CLandCombat& battle = LandBattle();
  const CFixedPoint share = battle.GetAttackerShare();
  EXPECT_GT(share, CFixedPoint());
  EXPECT_LT(share, CFixedPoint::FromRaw(500)) << "one regiment against two";
}

TEST_F(CombatTest, TwoAttackDirectionsWidenTheFrontByBothWidths)
{
  CLandCombat& battle = LandBattle();
  // The event is set by hand, so no draw is involved. Its width of -1 on the base of 4 gives 3.
  battle.SetCombatEvent(CCombatEventTable::Get().GetByName("dug_in"), 5);
  // The event's -1 and the base width 4.
  EXPECT_EQ(battle.GetCombatWidth(), CFixedPoint(3));
  CUnit& second = Army(4, "AAA");
  // An assertion, because the width below says nothing about directions if the unit was refused.
  ASSERT_TRUE(battle.AddUnit(&second));
  EXPECT_EQ(battle.GetCombatWidth(), CFixedPoint(5)) << "province 4 adds the additional width 2";
  CUnit& third = Army(3, "AAA");
  // This army already stands in the battle's province and counts by where it came from. Province 2
  // is a direction the attack already has, so the width stays 3 + 2 = 5; counting units instead of
  // directions would give 7.
  third.SetPreviousLocation(Province(2));
  battle.AddUnit(&third);
  EXPECT_EQ(battle.GetCombatWidth(), CFixedPoint(5)) << "province 2 again";
}

TEST_F(CombatTest, AFurtherUnitJoinsTheSideItIsAnEnemyOf)
{
  CLandCombat& battle = LandBattle();
  // The three armies differ only in their owner, so the side is picked by enmity alone: AAA is the
  // enemy of the defenders, BBB of the attackers, and CCC of neither.
  CUnit& ally = Army(3, "AAA");
  CUnit& enemy = Army(3, "BBB");
  CUnit& neutral = Army(3, "CCC");
  EXPECT_TRUE(battle.AddUnit(&ally));
  EXPECT_TRUE(battle.GetAttacker()->GetUnits().Contains(&ally));
  EXPECT_TRUE(battle.AddUnit(&enemy));
  EXPECT_TRUE(battle.GetDefender()->GetUnits().Contains(&enemy));
  EXPECT_FALSE(battle.AddUnit(&neutral));
  // Joining links both ways, side to unit and unit to battle. The refused army must have no link
  // left, or it would count as fighting without being on a side.
  EXPECT_TRUE(ally.GetCombats().Contains(&battle));
  EXPECT_FALSE(neutral.IsInCombat());
}

TEST_F(CombatTest, ABattleStaysHostileWhileItsCountriesAreAtWar)
{
  // A further war, in which neither battle is fought. Ending it first shows that a peace between
  // other countries changes nothing, while the later peace between AAA and BBB ends the hostility
  // of their battle.
  SetWar("AAA", "CCC", nullptr);
  CLandCombat& rebels = Battle<CLandCombat>(5);
  rebels.AddAttackingUnit(&Army(5, "AAA"));
  rebels.AddDefendingUnit(&Army(5, "REB"));
  CLandCombat& war = LandBattle();
  EXPECT_TRUE(rebels.IsHostile());
  EXPECT_TRUE(war.IsHostile());
  MakePeace("AAA", "CCC");
  EXPECT_TRUE(rebels.IsHostile()) << "the rebels stay everyone's enemy";
  MakePeace("AAA", "BBB");
  EXPECT_FALSE(war.IsHostile());
  EXPECT_FALSE(Battle<CLandCombat>(6).IsHostile()) << "no countries";
}

TEST_F(CombatTest, TheWarIsTheOneBetweenTheSides)
{
  CLandCombat& battle = LandBattle();
  // The war is looked up from the countries on the two sides. UpdateWarDates then stamps the
  // current date on that war, not on the battle.
  EXPECT_EQ(battle.FindWar(), m_War);
  const CTorDate now = CTorDate::FromText("1940.5.1.3");
  CCurrentGameState::GetInstance()->SetCurrentDate(now);
  battle.UpdateWarDates();
  EXPECT_EQ(m_War->GetDate(), now);
}

// Each event draws once from the game generator in table order; chance 0 fires below 1 of 1000, and a later
// success replaces an earlier one.
TEST_F(CombatTest, TheCombatEventIsDrawnOncePerEventInTableOrder)
{
  // The table holds "shock" first and "dug_in" second, so draws[0] belongs to the attacker's event
  // and draws[1] to the defender's.
  CLandCombat& battle = LandBattle();
  int32_t seen = 0;
  // The first seed is taken whatever it draws, later ones only if an event fires. About 2 seeds in
  // 1000 do so, which makes 4000 ample for the two still wanted.
  for (int32_t seed = 1; seed < 4000 && seen < 3; ++seed)
  {
    Reseed(seed);
    std::vector<int32_t> draws;
    // The battle draws from another RandomLocation and still gets these numbers, so the location
    // doesn't enter the value drawn.
    for (int32_t i = 0; i < 2; ++i)
      draws.push_back(NextRandom(RandomLocation("test", 1)) % 1000);
    if (draws[0] >= 1 && draws[1] >= 1 && seen != 0)
      continue;
    Reseed(seed);
    // The event of the previous seed is cleared with its counter, because a running counter would
    // keep the update from drawing.
    battle.SetCombatEvent(nullptr, 0);
    battle.UpdateCombatEvent();
    EXPECT_EQ(GetRandomCount(), 2) << "one draw per event";
    // The second draw is looked at first because its success replaces the first event: draws of 0
    // and 0 give dug_in, 0 and 5 give shock, 7 and 5 give none.
    const char* expected = draws[1] < 1 ? "dug_in" : draws[0] < 1 ? "shock" : "nullCombatEvent";
    EXPECT_EQ(battle.GetCombatEvent()->GetKey().GetString(), expected) << seed;
    if (battle.GetCombatEvent()->IsValid())
    {
      EXPECT_EQ(battle.GetCounter(), 12);
    }
    ++seen;
  }
  EXPECT_EQ(seen, 3) << "a seed without an event and two with one";

  // With a counter of 2, the two updates count down to 0 without touching the generator, and the
  // event is still in place when the counter gets there.
  battle.SetCombatEvent(CCombatEventTable::Get().GetByName("shock"), 2);
  Reseed(1);
  battle.UpdateCombatEvent();
  battle.UpdateCombatEvent();
  EXPECT_EQ(GetRandomCount(), 0) << "no draw while the counter runs";
  EXPECT_EQ(battle.GetCounter(), 0);
  EXPECT_EQ(battle.GetCombatEvent()->GetKey().GetString(), "shock");
}

TEST_F(CombatTest, NavalAndAirBattlesDrawNoEvent)
{
  // The casts give both battles one element type for the list. One battle of each kind runs
  // through the same update that draws twice for a land battle.
  for (CCombat* battle : {static_cast<CCombat*>(&Battle<CNavalCombat>(9)), static_cast<CCombat*>(&Battle<CAirCombat>(4))})
  {
    Reseed(5);
    battle->UpdateCombatEvent();
    EXPECT_EQ(GetRandomCount(), 0);
    EXPECT_FALSE(battle->GetCombatEvent()->IsValid());
  }
}

TEST_F(CombatTest, TheProvinceListsARegisteredBattleUntilItIsReleased)
{
  CLandCombat& battle = LandBattle();
  CNavalCombat& naval = Battle<CNavalCombat>(3);
  battle.RegisterWithProvince();
  naval.RegisterWithProvince();
  EXPECT_TRUE(Province(3)->HasCombat(CCombat::KIND_LAND));
  EXPECT_TRUE(Province(3)->HasCombat(CCombat::KIND_NAVAL));
  EXPECT_FALSE(Province(3)->HasCombat(CCombat::KIND_AIR));
  // Fetched before Detach, which takes the units out of the battle; the unit itself lives on and
  // can be asked afterwards.
  const CUnit* attacker = battle.GetAttacker()->GetUnits().GetHeadData();
  battle.Detach();
  EXPECT_FALSE(Province(3)->HasCombat(CCombat::KIND_LAND));
  EXPECT_FALSE(attacker->IsInCombat()) << "the units leave the battle with it";
  // The naval battle was never detached, so the province still lists it here, and it is the reset
  // that has to drop it.
  Province(3)->Reset();
  EXPECT_FALSE(Province(3)->IsCombatHere());
}

TEST_F(CombatTest, TheKindsAnswerTheirTokensAndWhenTheyMayBeDecided)
{
  CNavalCombat& naval = Battle<CNavalCombat>(9);
  EXPECT_EQ(Battle<CLandCombat>(1).GetTypeToken(), KEYWORD_LAND_COMBAT);
  EXPECT_EQ(naval.GetTypeToken(), KEYWORD_NAVAL_COMBAT);
  EXPECT_EQ(Battle<CAirCombat>(1).GetTypeToken(), KEYWORD_AIR_COMBAT);
  EXPECT_TRUE(naval.GetAttacker()->IsNaval());
  // Three hours are too few for a sea battle and the fourth is enough, so the two checks pin the
  // limit from both sides.
  naval.SetDuration(3);
  EXPECT_FALSE(naval.MayBeDecided());
  naval.SetDuration(4);
  EXPECT_TRUE(naval.MayBeDecided());
}
} // namespace

namespace
{
// The attacker's event "shock" with AAA's chance of 2.500 fires below 3 of 1000, the defender's "dug_in" with
// BBB's chance of 0 below 1.
TEST_F(CombatTest, AChanceOfTwoAndAHalfFiresOnThreeDrawsInAThousand)
{
  // Both limits fit a draw that fires when it isn't above the chance: 0 passes a chance of 0, and
  // 2 passes 2.5 where 3 doesn't. The statistics reach the country through its technology status,
  // taken once in full.
  CTechStatistics researched;
  researched.ReadFile(*MakeReader("shock = 2.5"));
  Country("AAA").GetTechnologyStatus().AddStatistics(researched, CFixedPoint::One());
  CLandCombat& battle = LandBattle();
  std::vector<int32_t> seen;
  // Looks for one seed for each first draw of 0, 1, 2 and 3. Each comes up about once in 1000
  // seeds, so 40000 leave a wide margin.
  for (int32_t seed = 1; seed < 40000 && seen.size() < 4; ++seed)
  {
    Reseed(seed);
    const int32_t first = NextRandom(RandomLocation("test", 1)) % 1000;
    const int32_t second = NextRandom(RandomLocation("test", 2)) % 1000;
    // A second draw below 1 is passed over because dug_in would then replace the attacker's event
    // and hide whether it fired. A first draw seen before is passed over too, so four entries mean
    // four different draws.
    if (first > 3 || second < 1 || std::find(seen.begin(), seen.end(), first) != seen.end())
      continue;
    seen.push_back(first);
    Reseed(seed);
    battle.SetCombatEvent(nullptr, 0);
    battle.UpdateCombatEvent();
    EXPECT_EQ(battle.GetCombatEvent()->GetKey().GetString(), first < 3 ? "shock" : "nullCombatEvent") << first;
  }
  EXPECT_EQ(seen.size(), 4u) << "draws of 0, 1, 2 and 3";
}

TEST_F(CombatTest, PushingBackTheDefendersDamagesTheBuiltBuildingsOnADrawBelowTheChance)
{
  CLandCombat& battle = LandBattle();
  // With every building cleared, only the two given levels below count as built, which makes the
  // number of draws predictable.
  for (const auto& record : Province(3)->GetBuildings())
    record->Clear();
  CProvinceBuilding* const buildings[] = {
      Province(3)->GetBuilding(CBuildingDataBase::GetInstance()->GetBuilding("industry")),
      Province(3)->GetBuilding(CBuildingDataBase::GetInstance()->GetBuilding("land_fort"))};
  ASSERT_NE(buildings[0], nullptr);
  ASSERT_NE(buildings[1], nullptr);
  SetMilitaryDefine(DEFINE_MILITARY_COMBAT_PUSHBACK_DAMAGE, CFixedPoint::FromRaw(400));
  // Levels are raw thousandths and the damage is 400: 3000 becomes 2600, and 300 stops at 0
  // instead of going to -100. The draws stay at 2 even when the chance is 0, so the chance never
  // shifts the generator's later numbers.
  struct SCase
  {
    const char* name;
    int32_t chance;
    int32_t industryBefore;
    int32_t industryAfter;
    int32_t draws;
  };
  const SCase cases[] = {
      {"certain", 100, 3000, 2600, 2},
      {"never", 0, 3000, 3000, 2},
      {"not below 0", 100, 300, 0, 2},
  };
  for (const SCase& c : cases)
  {
    SetMilitaryDefine(DEFINE_MILITARY_COMBAT_PUSHBACK_CHANCE_FOR_DAMAGE, CFixedPoint(c.chance));
    // Levels are set again for each case, since the case before may have damaged both buildings.
    // The first value is the level built, the second what is left of it.
    buildings[0]->SetLevels(CFixedPoint(3), CFixedPoint::FromRaw(c.industryBefore));
    buildings[1]->SetLevels(CFixedPoint(1), CFixedPoint(1));
    Reseed(3);
    battle.ApplyPushbackDamage();
    EXPECT_EQ(buildings[0]->GetCurrent(), CFixedPoint::FromRaw(c.industryAfter)) << c.name;
    EXPECT_EQ(GetRandomCount(), c.draws) << c.name << ": one draw per built building";
  }
  // A built level of 0 means there is nothing to damage, so the fort drops out of the draws and
  // only the industry is left.
  buildings[1]->SetLevels(CFixedPoint(), CFixedPoint());
  Reseed(3);
  battle.ApplyPushbackDamage();
  EXPECT_EQ(GetRandomCount(), 1) << "a building not built draws nothing";
}

// With the modifiers' definitions and a building that gives infrastructure.
class CombatInfrastructureTest : public CombatTest
{
protected:
  void SetUp() override
  {
    // The definitions are made before the world, so they are there while its buildings are read
    // and its modifiers worked out; TearDown undoes the two in the opposite order.
    CModifierDefinition::CreateAll();
    CombatTest::SetUp();
  }
  void TearDown() override
  {
    CombatTest::TearDown();
    CModifierDefinition::DestroyAll();
  }
  std::string ExtraBuildings() const override { return "infra = { infrastructure = 0.1 max_level = 10 }\n"; }
};

// The province's modifiers follow the levels a pushback damaged at once, as a loaded game works them out.
TEST_F(CombatInfrastructureTest, APushbackThatDamagesTheInfrastructureMovesTheProvincesModifiersOn)
{
  CLandCombat& battle = LandBattle();
  for (const auto& record : Province(3)->GetBuildings())
    record->Clear();
  CProvinceBuilding* infra = Province(3)->GetInfrastructureBuilding();
  ASSERT_NE(infra, nullptr);
  infra->SetLevels(CFixedPoint(5), CFixedPoint(5));
  // Brings the modifiers in line with the levels just set, so that the value kept as whole is that
  // of undamaged infrastructure.
  Province(3)->UpdateModifiers();
  const CFixedPoint whole = Province(3)->GetEffectiveInfrastructure();
  SetMilitaryDefine(DEFINE_MILITARY_COMBAT_PUSHBACK_DAMAGE, CFixedPoint::FromRaw(400));
  SetMilitaryDefine(DEFINE_MILITARY_COMBAT_PUSHBACK_CHANCE_FOR_DAMAGE, CFixedPoint(100));
  Reseed(3);

  battle.ApplyPushbackDamage();

  // 5.000 less 0.400 is 4.600. Without this loss the comparison below would have nothing to show.
  ASSERT_EQ(infra->GetCurrent(), CFixedPoint::FromRaw(4600));
  // Has to be read before the next UpdateModifiers. Read after it, the value would be right even
  // if the pushback had left the modifiers as they were.
  const CFixedPoint kept = Province(3)->GetEffectiveInfrastructure();
  EXPECT_LT(kept, whole);
  Province(3)->UpdateModifiers();
  EXPECT_EQ(kept, Province(3)->GetEffectiveInfrastructure()) << "as worked out afresh from the levels";
}
} // namespace

namespace
{
// Keeps what the battles asked to show, object by object.
class CRecordingBattleDisplay : public CBattleDisplay
{
public:
  // One shown object as last set. It belongs to the display and not to the object the battle
  // holds, so it can still be read, deleted flag included, after the battle has destroyed that
  // object.
  struct SObject
  {
    std::string name;
    int32_t province = 0;
    float x = 0;
    float y = 0;
    float rotation = 0;
    // Stays -1 until a frame is set, which tells an object without a frame from one showing frame
    // 0.
    int32_t frame = -1;
    std::string text;
    bool shown = false;
    bool deleted = false;
  };
  class CObject : public CBattleDisplayObject
  {
  public:
    explicit CObject(SObject& record) : m_Record(record) {}
    // The battle owns the object, so its destruction is noted in the record, where a test can see
    // that the windows went away with the battle.
    ~CObject() override { m_Record.deleted = true; }
    void PlaceAtProvince(int32_t provinceId) override { m_Record.province = provinceId; }
    void SetPlacement(float x, float y, float, float rotation) override
    {
      m_Record.x = x;
      m_Record.y = y;
      m_Record.rotation = rotation;
    }
    void SetFrame(int32_t frame) override { m_Record.frame = frame; }
    void SetText(const CString& text) override { m_Record.text = text.GetCharPtr(); }
    void Show() override { m_Record.shown = true; }

  private:
    SObject& m_Record;
  };

  std::unique_ptr<CBattleDisplayObject> CreateObject(const CString& name) override
  {
    // Records are allocated one by one because each CObject keeps a reference to its own; held by
    // value, they would move when the vector grows and leave the references dangling.
    objects.push_back(std::make_unique<SObject>());
    objects.back()->name = name.GetCharPtr();
    return std::make_unique<CObject>(*objects.back());
  }
  void CreateFloatingText(const CString& name, int32_t provinceId, const CString& text, float shift) override
  {
    // Flattens the call to one line, such as "CombatLoss 3 -12 left". Only the sign of the shift
    // is kept, and a shift of 0 would read as right.
    texts.push_back(std::string(name.GetCharPtr()) + " " + std::to_string(provinceId) + " " + text.GetCharPtr() +
                    (shift < 0 ? " left" : " right"));
  }

  std::vector<std::unique_ptr<SObject>> objects;
  std::vector<std::string> texts;
};

class BattleDisplayTest : public CombatTest
{
protected:
  void SetUp() override
  {
    CombatTest::SetUp();
    // The two global pointers lead to members of this fixture, so TearDown has to clear them
    // before the members are gone.
    CBattleDisplay::Set(&m_Display);
    CCurrentGameState::GetInstance()->SetInGameIdler(&m_Idler);
  }
  void TearDown() override
  {
    CCurrentGameState::GetInstance()->SetInGameIdler(nullptr);
    CBattleDisplay::Set(nullptr);
    CombatTest::TearDown();
  }

  CRecordingBattleDisplay m_Display;
  CInGameIdler m_Idler;
};

TEST_F(BattleDisplayTest, TheStatusWindowIsMadeOnceAndShowsTheAttackersShareFramedByThePlayersSide)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CLandCombat& battle = LandBattle();
  state.SetLocalCountry(Tag("BBB"));
  battle.UpdateStatusWindow();
  ASSERT_EQ(m_Display.objects.size(), 2u);
  EXPECT_EQ(m_Display.objects[0]->name, "combat_status");
  EXPECT_EQ(m_Display.objects[1]->name, "combat_status_close");
  const CFixedPoint share = battle.GetAttackerShare();
  for (const auto& object : m_Display.objects)
  {
    EXPECT_EQ(object->province, 3);
    EXPECT_TRUE(object->shown);
    // Rounds to the nearest whole percent: raw 333 gives 338 / 10 = 33, and raw 335 gives 340 / 10
    // = 34.
    EXPECT_EQ(object->text, std::to_string((share.GetRaw() + 5) / 10)) << "the share in percent";
    // A quarter turn in radians.
    EXPECT_NEAR(object->rotation, 1.5708f, 0.001f);
  }
  // Frame by the share for each side of the player: a third or less, up to two thirds, more.
  struct SCase
  {
    int32_t attackers;
    const char* player;
    int32_t frame;
  };
  // Twenty armies against one put the share near 0.95, none put it at 0. The defending player sees
  // the frame of the share itself, 2 and 0; the others see it mirrored, CCC included, though it is
  // on neither side.
  for (const SCase& c : {SCase{0, "BBB", 0}, SCase{0, "AAA", 2}, SCase{20, "BBB", 2}, SCase{20, "AAA", 0},
                         SCase{20, "CCC", 0}})
  {
    CLandCombat& other = Battle<CLandCombat>(3);
    other.AddDefendingUnit(&Army(3, "BBB"));
    for (int32_t i = 0; i < c.attackers; ++i)
      other.AddAttackingUnit(&Army(2, "AAA"));
    state.SetLocalCountry(Tag(c.player));
    other.UpdateStatusWindow();
    EXPECT_EQ(m_Display.objects.back()->frame, c.frame) << c.attackers << " " << c.player;
  }
  const size_t made = m_Display.objects.size();
  battle.UpdateStatusWindow();
  EXPECT_EQ(m_Display.objects.size(), made) << "made on the first call only";
  // The records outlive the objects, so the deleted flags can be read after the battle has let go
  // of both windows.
  battle.Detach();
  EXPECT_TRUE(m_Display.objects[0]->deleted);
  EXPECT_TRUE(m_Display.objects[1]->deleted);
}

TEST_F(BattleDisplayTest, NothingIsShownWithoutAnInGameControllerAndAnEventFloatsOnItsSideForThePlayer)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // The display itself stays set, so what keeps it empty in this part is the absence of the
  // in-game controller alone.
  state.SetInGameIdler(nullptr);
  CLandCombat& battle = LandBattle();
  state.SetLocalCountry(Tag("AAA"));
  battle.UpdateStatusWindow();
  battle.GetAttacker()->ShowFloatingText(CString("-12"));
  EXPECT_TRUE(m_Display.objects.empty());
  EXPECT_TRUE(m_Display.texts.empty());
  EXPECT_EQ(battle.GetStatusWindow(), nullptr);

  state.SetInGameIdler(&m_Idler);
  battle.GetAttacker()->ShowFloatingText(CString("-12"));
  battle.GetDefender()->ShowFloatingText(CString("-3"));
  // Every draw of the table fires: the attacker's event, then the defender's in its place.
  CTechStatistics researched;
  // Draws run from 0 to 999, so a chance of 999 fires on each of them and no seed is needed. Both
  // countries get it because one event goes by the attacker's chance and the other by the
  // defender's.
  researched.ReadFile(*MakeReader("shock = 999 dug_in = 999"));
  Country("AAA").GetTechnologyStatus().AddStatistics(researched, CFixedPoint::One());
  Country("BBB").GetTechnologyStatus().AddStatistics(researched, CFixedPoint::One());
  battle.UpdateCombatEvent();
  // The event is cleared and drawn again, this time for a player on neither side. The list below
  // must not grow by it. It also holds no text for "shock": only the event that remains after all
  // draws floats, on its own side.
  state.SetLocalCountry(Tag("CCC"));
  battle.SetCombatEvent(nullptr, 0);
  battle.UpdateCombatEvent();
  EXPECT_EQ(m_Display.texts, (std::vector<std::string>{"CombatLoss 3 -12 left", "CombatLoss 3 -3 right",
                                                       "CombatLoss 3 (dug_in) right"}))
      << "no text for a player who does not fight";
}

TEST_F(CombatTest, ALongRangeAttackKeepsItsMissionAndOriginThroughASave)
{
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  battle.AddAttackingUnit(&Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"}));
  // Written before the mission is set, to show that a battle without one leaves the key out.
  EXPECT_EQ(Write(battle, false).find("long_range_ship_attack"), std::string::npos);
  // The mission's own keyword becomes the key in the save and the province it started from the
  // value, so the two travel as one entry, here with 8.
  battle.SetMission(KEYWORD_LONG_RANGE_SHIP_ATTACK, Province(8));
  for (const bool binary : {false, true})
  {
    const std::string bytes = Write(battle, binary);
    CNavalCombat& read = Read<CNavalCombat>(bytes, binary);
    EXPECT_EQ(read.GetMission(), KEYWORD_LONG_RANGE_SHIP_ATTACK) << binary;
    EXPECT_EQ(Write(read, binary), bytes) << binary;
  }
  EXPECT_NE(Write(battle, false).find("long_range_ship_attack=8"), std::string::npos);
}
} // namespace

namespace
{
// Adds a recorder of fired on-actions. It is made after the world and released before the world is
// taken down, hence the pointer instead of a plain member.
class DecisionTest : public CombatTest
{
protected:
  void SetUp() override
  {
    CombatTest::SetUp();
    m_OnActions = std::make_unique<OnActionRecorder>();
  }
  void TearDown() override
  {
    m_OnActions.reset();
    CombatTest::TearDown();
  }
  // Turns each firing into one line in the order it happened, such as "on_battle_won AAA from BBB
  // in 3", with "(all)" after the name when that flag is set. Comparing whole lists checks order
  // and number at once.
  std::vector<std::string> Fired() const
  {
    std::vector<std::string> fired;
    for (const OnActionRecorder::SFired& entry : m_OnActions->GetFired())
      fired.push_back(std::string(entry.name.GetCharPtr()) + (entry.all ? " (all) " : " ") +
                      entry.scope.country.GetTag() + " from " + entry.scope.fromCountry.GetTag() + " in " +
                      std::to_string(entry.scope.province));
    return fired;
  }

  std::unique_ptr<OnActionRecorder> m_OnActions;
};

TEST_F(DecisionTest, ABattleIsDecidedOnceCountingAndFiringForEveryCountryWinnersFirst)
{
  CLandCombat& battle = LandBattle();
  battle.AddAttackingUnit(&Army(2, "CCC"));
  // LandBattle has a single defending unit, so removing it empties the side, and that alone
  // decides the battle before DecideBattle is called.
  CUnit& last = *battle.GetDefender()->GetUnits().GetHeadData();
  battle.RemoveUnitFromBattle(&last, false, false);
  EXPECT_TRUE(battle.IsReported());
  // The reported flag is already set, so this call must neither fire again nor count again. The
  // counts of 1 below would be 2 otherwise.
  battle.DecideBattle(false);
  EXPECT_EQ(Fired(), (std::vector<std::string>{"on_battle_won AAA from BBB in 3", "on_battle_won CCC from BBB in 3",
                                               "on_battle_lost BBB from AAA in 3"}))
      << "the last defender leaving decided it; the hourly step's second decision changes nothing";
  // Both winners and the loser count the battle as fought. Index 0 stands for land battles here,
  // and index 2 for sea battles further down.
  for (const char* tag : {"AAA", "BBB", "CCC"})
    EXPECT_EQ(Country(tag).GetBattlesFought(0), 1) << tag;

  CNavalCombat& convoy = Battle<CNavalCombat>(9);
  convoy.AddAttackingUnit(&Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"}));
  convoy.AddDefendingUnit(&Unit(CUnit::KIND_NAVY, 9, "BBB", {"destroyer"}));
  // The flag is set before the decision, which then returns without reporting, although both sides
  // have a fleet.
  convoy.SetConvoy(true);
  convoy.DecideBattle(true);
  EXPECT_FALSE(convoy.IsReported());
  EXPECT_EQ(Country("AAA").GetBattlesFought(2), 0) << "a convoy battle is never decided";
}

TEST_F(DecisionTest, TheFiguresCutEachTypesSizeAndALandVictoryPleasesTheOwnersFriendsButNotTheOwner)
{
  CLandCombat& battle = LandBattle();
  CCombatant& attacker = *battle.GetAttacker();
  auto& sizes = const_cast<std::vector<CFixedPoint>&>(attacker.GetTypeSize());
  // All types are zeroed first so that only the two set below add up. Each is cut to whole numbers
  // before the sum: 1 + 2 = 3, where cutting the sum 4.2 would give 4.
  std::fill(sizes.begin(), sizes.end(), CFixedPoint());
  sizes[0] = CFixedPoint::FromRaw(1500);
  sizes[1] = CFixedPoint::FromRaw(2700);
  EXPECT_EQ(CCombat::GetSideSize(attacker), 3);

  // AAA, the province's owner, and CCC, its ally, beat BBB, the owner's enemy, in province 3.
  Province(3)->SetOwner(Tag("AAA"));
  battle.AddAttackingUnit(&Army(2, "CCC"));
  // Both values are read before the decision, which changes relations; CCC's must rise by exactly
  // 5 and the owner's relation to itself must stay put.
  const CFixedPoint before = Country("CCC").GetRelation(Tag("AAA")).GetValue();
  const CFixedPoint own = Country("AAA").GetRelation(Tag("AAA")).GetValue();
  // Military access is what makes CCC a friend of the owner here. The two assertions after it make
  // sure the sides are as the test needs them before the battle is decided.
  Country("CCC").GetRelation(Tag("AAA")).SetMilitaryAccess(true);
  ASSERT_TRUE(Country("CCC").IsFriend(Tag("AAA"), true));
  ASSERT_FALSE(Country("BBB").IsFriend(Tag("AAA"), true));
  // CCC fights on the attacking side, so the last battle's loss kept for the local player must be
  // the attackers'.
  CCurrentGameState::GetInstance()->SetLocalCountry(Tag("CCC"));
  battle.DecideBattle(false);
  EXPECT_EQ(Country("CCC").GetRelation(Tag("AAA")).GetValue(), before + CFixedPoint(5));
  EXPECT_EQ(Country("AAA").GetRelation(Tag("AAA")).GetValue(), own);
  EXPECT_EQ(CCurrentGameState::GetInstance()->GetLastBattleLoss(0), CCombat::GetSideLosses(attacker));
  EXPECT_EQ(Fired().size(), 3u) << "counted whoever the local player is";
}
} // namespace

namespace
{
// Fixture for the end of a battle, with a war of its own instead of the world's, so that its
// members and booked losses start out known. The tests compare the war's totals, the countries'
// months and the great battles.
class BattleEndTest : public CombatTest
{
protected:
  // AAA attacks BBB in a war of their own; CCC fights on AAA's side without being in the war.
  CLandCombat& WarBattle(int32_t aaaManpower, int32_t bbbManpower)
  {
    CLandCombat& battle = LandBattle();
    battle.AddAttackingUnit(&Army(2, "CCC"));
    battle.RegisterWithProvince();
    // Replaces whatever war the battle had with the one whose members are AAA and BBB, since the
    // end books by that war's countries.
    battle.SetWar(&m_LongWar);
    CGreatBattle& aaa = battle.GetLossRecord(Tag("AAA").GetIndex());
    aaa.SetManpowerLost(aaaManpower);
    aaa.SetMoneyLost(20);
    aaa.SetRegimentsDestroyed(1);
    CGreatBattle& bbb = battle.GetLossRecord(Tag("BBB").GetIndex());
    bbb.SetManpowerLost(bbbManpower);
    bbb.SetMoneyLost(10);
    bbb.SetShipsLost(2);
    // CCC's 500 men are far past the limit of 60 by themselves. If a country outside the war
    // counted, even the cheap battles below would be kept as great ones.
    battle.GetLossRecord(Tag("CCC").GetIndex()).SetManpowerLost(500);
    return battle;
  }
  // Gives the counters booked for the month, or a first counter of -1 if there is no entry, which
  // can't be mistaken for an entry of zeros.
  static std::array<int32_t, SLossRecord::COUNTER_COUNT> Month(const char* tag, int32_t period)
  {
    const auto& losses = Country(tag).GetCountryLoss();
    const auto found = losses.find(period);
    return found != losses.end() ? found->second.counters : std::array<int32_t, SLossRecord::COUNTER_COUNT>{-1};
  }
  void SetUp() override
  {
    CombatTest::SetUp();
    m_LongWar.AddAttacker(Tag("AAA"));
    m_LongWar.AddDefender(Tag("BBB"));
    // Limits for a great battle, men and money. A battle has to go past one of them; reaching it
    // isn't enough, as the second battle with its 30 + 30 = 60 men shows.
    SetMilitaryDefine(DEFINE_MILITARY_GREATBATTLE_MP, CFixedPoint(60));
    SetMilitaryDefine(DEFINE_MILITARY_GREATBATTLE_EQ, CFixedPoint(100));
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1937.3.10.5"));
  }
  void TearDown() override
  {
    CPopulationTemplateDataBase::DestroyInstance();
    CombatTest::TearDown();
  }

  CWar m_LongWar{CString("Long War")};
};

TEST_F(BattleEndTest, TheEndBooksTheWarsCountriesIntoTheWarAndTheMonthAndKeepsACostlyBattleAsAGreatOne)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // Year times 100 plus the month counted from 0, so March 1937 is 193702.
  const int32_t period = 1937 * 100 + 2;
  // AAA's men come from its province 5 and CCC's from its province 6, each of manpower 40 at a draft share of 1.
  CPopulationTemplateDataBase::GetInstance()->Load(
      *MakeReader("max_age = 100 granularity = 5\n", false, "population_templates.txt"));
  // A maximum age of 100 in steps of 5 gives 20 bands. All 40000 people stand in band 4, so a loss
  // can only come out of that one.
  std::vector<int32_t> bands(20, 0);
  bands[4] = 40000;
  for (const auto& [tag, id] : {std::pair{"AAA", 5}, std::pair{"CCC", 6}})
  {
    Province(id)->SetOwner(Tag(tag));
    Province(id)->SetController(Tag(tag));
    Country(tag).GetGlobalModifier().GetFlexibleModifier().AddValue(CString("population_manpower"), CFixedPoint(1));
    Province(id)->GetPopulation().SetBands(bands);
  }
  CLandCombat& first = WarBattle(30, 40);
  // Fetched before End, which empties both sides and would leave no way to reach the unit.
  CUnit& defender = *first.GetDefender()->GetUnits().GetHeadData();
  first.End();
  // In these lists the first three counters are men, money and regiments, and the last one is
  // ships, which is why BBB's two ships stand at the end.
  EXPECT_EQ(m_LongWar.FindLosses(Tag("AAA").GetIndex())->counters, (std::array<int32_t, 5>{30, 20, 1, 0, 0}));
  EXPECT_EQ(m_LongWar.FindLosses(Tag("BBB").GetIndex())->counters, (std::array<int32_t, 5>{40, 10, 0, 0, 2}));
  EXPECT_EQ(Month("AAA", period), (std::array<int32_t, 5>{30, 20, 1, 0, 0}));
  EXPECT_TRUE(Country("CCC").GetCountryLoss().empty()) << "a country outside the war is passed over";
  EXPECT_EQ(Province(5)->GetPopulation().GetBands()[4], 40000 - 30) << "the men lost leave the population";
  // CCC's 500 men don't come off its population either, although its province was set up just like
  // AAA's.
  EXPECT_EQ(Province(6)->GetPopulation().GetBands()[4], 40000);

  // 70 men lost is past the limit of 60: one record per war country, attackers first.
  ASSERT_EQ(state.GetGreatBattles().GetSize(), 2);
  const CGreatBattle& great = *state.GetGreatBattles().GetHeadData();
  EXPECT_EQ(great.GetCountryIndex(), Tag("AAA").GetIndex());
  EXPECT_EQ(great.GetProvinceId(), 3);
  EXPECT_EQ(great.GetManpowerLost(), 30);
  EXPECT_EQ(great.GetRegimentsDestroyed(), 1);
  EXPECT_EQ(great.GetDate(), state.GetCurrentDate());
  EXPECT_EQ(state.GetGreatBattles().GetTailData()->GetCountryIndex(), Tag("BBB").GetIndex());

  EXPECT_TRUE(first.GetAttacker()->GetUnits().IsEmpty());
  EXPECT_TRUE(first.GetDefender()->GetUnits().IsEmpty());
  EXPECT_FALSE(defender.IsInCombat());
  EXPECT_FALSE(Province(3)->GetCombats().Contains(&first));
  EXPECT_FALSE(first.IsReported()) << "ending is not deciding";

  // A second battle of the month adds to the same entry; 60 men is not past the limit, nor 30 in money.
  WarBattle(30, 30).End();
  EXPECT_EQ(Month("AAA", period), (std::array<int32_t, 5>{60, 40, 2, 0, 0}));
  EXPECT_EQ(Month("BBB", period), (std::array<int32_t, 5>{70, 20, 0, 0, 4}));
  EXPECT_EQ(state.GetGreatBattles().GetSize(), 2);

  // Without a war nothing is booked, however costly.
  CLandCombat& free = WarBattle(900, 900);
  // Clearing the war must stop the booking altogether: the 900 men of each side would pass the
  // limit of 60 many times over.
  free.SetWar(nullptr);
  free.End();
  EXPECT_EQ(Month("AAA", period)[0], 60);
  EXPECT_EQ(state.GetGreatBattles().GetSize(), 2);
}

// Every fleet of a sea battle stays at sea after it, for 8 to 15 hours drawn from the game generator, side by side
// in the sides' order; leaving a bombing, or being no fleet, draws nothing.
TEST_F(BattleEndTest, AFleetLeavingASeaBattleStaysAtSeaForHoursDrawnFromTheGameGenerator)
{
  // Makes a CNavy directly because the test needs its counter of hours at sea. m_Units takes
  // ownership before the navy is used; the reference stays good, as the object itself doesn't
  // move.
  const auto fleet = [this](const char* owner) -> CNavy&
  {
    auto made = std::make_unique<CNavy>(Tag(owner));
    CNavy& navy = *made;
    m_Units.push_back(std::move(made));
    navy.RegisterId(NewUnitId());
    navy.MoveTo(Province(9));
    return navy;
  };
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CNavy& attacker = fleet("AAA");
  CNavy& defender = fleet("BBB");
  CUnit& army = Army(3, "AAA");
  battle.AddAttackingUnit(&attacker);
  battle.AddDefendingUnit(&defender);
  Reseed(17);
  std::vector<int32_t> hours;
  // The remainder by 8 is 0 to 7, so the hours run from 8 to 15. The first draw is the attacker's
  // and the second the defender's, in the order in which the sides leave.
  for (int32_t i = 0; i < 2; ++i)
    hours.push_back(8 + NextRandom(RandomLocation("test", 1)) % 8);
  Reseed(17);
  battle.End();
  EXPECT_EQ(attacker.GetAtSeaCounter(), hours[0]);
  EXPECT_EQ(defender.GetAtSeaCounter(), hours[1]);
  EXPECT_EQ(GetRandomCount(), 2);

  // The other kinds of unit, and a fleet after a bombing, draw nothing.
  army.SetIdleAnimation(false);
  // 3 lies outside 8 to 15, so any new draw would be seen in the counter as well as in the draw
  // count.
  attacker.SetAtSeaCounter(3);
  attacker.SetIdleAnimation(true);
  EXPECT_EQ(attacker.GetAtSeaCounter(), 3);
  EXPECT_EQ(GetRandomCount(), 2);
}
} // namespace

namespace
{
// Adds the message types for a finished battle to the recorded on-actions, so that a decision can
// be followed to the message the player gets.
class ResultMessageTest : public DecisionTest
{
protected:
  void SetUp() override
  {
    DecisionTest::SetUp();
    for (const char* type : {"LANDBATTLEOVER", "AIRBATTLEOVER", "NAVALBATTLEOVER"})
      CMessageHandler::Get().AddMessageType(CString(type));
    // Starts the test with an empty list of handled messages, so that the tests can count from
    // zero.
    CMessageHandler::Get().ClearHandledMessages();
  }
  void TearDown() override
  {
    CMessageHandler::DestroyInstance();
    DecisionTest::TearDown();
  }
  // Looks the key up in the same text table and grammar as the game, which keeps the expectations
  // free of the wording.
  static std::string Text(const char* key)
  {
    return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()).GetCharPtr();
  }
  static std::string Value(const CMessage& message, const char* key)
  {
    const CString* value = message.FindTextVariable(key);
    return value != nullptr ? value->GetCharPtr() : "<none>";
  }
};

TEST_F(ResultMessageTest, OnlyAPlayerWhoFoughtIsToldTheResultFromItsOwnSideWhileEveryMachineCountsAlike)
{
  struct SCase
  {
    const char* local;
    const char* result;
    const char* ours;
  };
  // AAA and CCC attack, BBB defends and is beaten; REB is on neither side.
  const SCase cases[] = {{"AAA", "RESULT_WON", "attacker"}, {"CCC", "RESULT_WON", "attacker"},
                         {"BBB", "RESULT_LOSS", "defender"}, {"REB", nullptr, nullptr}};
  std::vector<int32_t> draws;
  for (const SCase& test : cases)
  {
    // The same seed before each case makes the four runs comparable, whichever country is the
    // local one.
    Reseed(7);
    CMessageHandler::Get().ClearHandledMessages();
    CCurrentGameState::GetInstance()->SetLocalCountry(Tag(test.local));
    CLandCombat& battle = LandBattle();
    battle.AddAttackingUnit(&Army(2, "CCC"));
    battle.DecideBattle(false);
    // The next number tells how far the generator has moved. It is taken before the case of REB
    // leaves the loop, so all four runs are compared in the end.
    draws.push_back(NextRandom(RandomLocation("test", 1)));
    const auto& handled = CMessageHandler::Get().GetHandledMessages();
    if (test.result == nullptr)
    {
      EXPECT_TRUE(handled.empty()) << test.local;
      continue;
    }
    ASSERT_EQ(handled.size(), 1u) << test.local;
    const CMessage& message = handled[0];
    const bool attacking = std::string(test.ours) == "attacker";
    // The message speaks from the player's side, so ours and theirs swap for BBB, while the second
    // country stays the defender's in all cases.
    const CCombatant& own = attacking ? *battle.GetAttacker() : *battle.GetDefender();
    const CCombatant& other = attacking ? *battle.GetDefender() : *battle.GetAttacker();
    EXPECT_EQ(message.GetType()->GetName(), CString("LANDBATTLEOVER"));
    EXPECT_EQ(message.GetFirstCountry(), Tag(test.local));
    EXPECT_EQ(message.GetSecondCountry(), Tag("BBB")) << "the defender's first country, whichever side";
    EXPECT_EQ(message.GetProvinceId(), 3);
    EXPECT_EQ(Value(message, "WINORLOSE"), Text(attacking ? "YOU_WON" : "YOU_LOST")) << test.local;
    EXPECT_EQ(Value(message, "RESULT"), Text(test.result)) << test.local;
    EXPECT_EQ(Value(message, "OTHERRESULT"), Text(attacking ? "RESULT_LOSS" : "RESULT_WON")) << test.local;
    EXPECT_EQ(Value(message, "USNUM"), std::to_string(CCombat::GetSideSize(own))) << test.local;
    EXPECT_EQ(Value(message, "THEIRNUM"), std::to_string(CCombat::GetSideSize(other))) << test.local;
    EXPECT_EQ(Value(message, "USLOSS"), std::to_string(CCombat::GetSideLosses(own))) << test.local;
    EXPECT_EQ(Value(message, "OTHER"), std::string(FormatCountryNames(other.GetUnits()).GetCharPtr()));
    EXPECT_EQ(Value(message, "OUREXHAUSTION"), "WE: \xA7Y" "0.00\xA7W%");
    EXPECT_EQ(Value(message, "NAME"), std::string(battle.GetName().GetCharPtr()));
  }
  EXPECT_EQ(std::count(draws.begin(), draws.end(), draws[0]), 4) << "the player's side draws nothing more";
}

TEST_F(ResultMessageTest, ANavalResultShowsTheShipsSunkOnEachSideAndTheBattlesLines)
{
  CCurrentGameState::GetInstance()->SetLocalCountry(Tag("AAA"));
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, "BBB", {"destroyer", "destroyer"});
  battle.AddAttackingUnit(&Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"}));
  battle.AddDefendingUnit(&fleet);
  auto& sunk = const_cast<CList<CSubUnit*>&>(battle.GetDefender()->GetSunkShips());
  // The list only borrows the ship, which still belongs to the fleet. Putting it in by hand stands
  // for a sinking without fighting the battle out.
  sunk.Append(fleet.GetSubUnits().front().get());
  battle.AddInfoLine(CString("first"));
  battle.AddInfoLine(CString("second"));
  battle.DecideBattle(false);
  const auto& handled = CMessageHandler::Get().GetHandledMessages();
  ASSERT_EQ(handled.size(), 1u);
  const CMessage& message = handled[0];
  EXPECT_EQ(message.GetType()->GetLayout(), CMessageType::LAYOUT_COMBAT_HISTORY);
  EXPECT_EQ(message.GetSecondCountry(), Tag("BBB"));
  EXPECT_EQ(Value(message, "SHIPS"), Text("NONE")) << "the attacking player lost no ship";
  EXPECT_EQ(Value(message, "THEIRSHIP"), std::string(FormatSubUnitList(sunk).GetCharPtr()));
  EXPECT_EQ(Value(message, "RESULT"), Text("RESULT_WON"));
  EXPECT_EQ(Value(message, "OTHERRESULT"), Text("COMBAT_FLEE"));
  EXPECT_EQ(Value(message, "WINNER"), Text("COMBAT_WINNERTYPE_OUR"));
  // The hour's stamp and the two lines, each once and in order; the log joins them.
  std::vector<std::string> history;
  // The key occurs once for each line of history, so the variables are walked in order; Value
  // would give a single one.
  for (const STextVariable& variable : message.GetTextVariables())
    if (variable.key == CString("COMBATHISTORY"))
      history.push_back(variable.value.GetCharPtr());
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[2], "          second");
  // Each line ends with a line break, the last one included.
  EXPECT_EQ(Value(message, "LOG"), history[0] + "\n" + history[1] + "\n" + history[2] + "\n");
  EXPECT_EQ(Country("AAA").GetBattlesFought(2), 1);

  sunk.RemoveAll();
  CMessageHandler::Get().ClearHandledMessages();
  // A battle with no defender at all. There is no country to name as the opponent, so no message
  // goes out, yet AAA's sea battles rise from 1 to 2.
  CNavalCombat& unknown = Battle<CNavalCombat>(9);
  unknown.AddAttackingUnit(&Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"}));
  unknown.DecideBattle(false);
  EXPECT_TRUE(CMessageHandler::Get().GetHandledMessages().empty()) << "no message against a side without a country";
  EXPECT_EQ(Country("AAA").GetBattlesFought(2), 2) << "but the battle is counted";
}
} // namespace
