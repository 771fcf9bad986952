/*
 * Checks that a game state written as a save body, as text or in binary, loads back to the same
 * game, and that damaged or foreign bodies are reported and read as far as they can be. Most round
 * trips fill the global state, save it in both forms, scramble it so that leftovers cannot pass
 * for loaded values, load one form and save again to compare bytes. Other tests load hand-written
 * bodies and look at the state and the log. State, id registry, counters and random generator are
 * global, so the fixture puts them back after each test.
 */
#include "state/gamestate.h"

#include "combat/greatbattle.h"
#include "config/defines.h"
#include "country/country.h"
#include "core/random.h"
#include "diplomacy/organisation.h"
#include "diplomacy/war.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "espionage/strategicwarfare.h"
#include "events/victoryconditions.h"
#include "ingame/ingameidler.h"
#include "ledger/graphstatistics.h"
#include "log/logcategories.h"
#include "map/convoyshipcount.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "politics/ideology.h"
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "nuclear/doomsdayclock.h"
#include "nuclear/nuclearforces.h"
#include "province/province.h"
#include "script/membervisitor.h"
#include "source/state/statefixtures.h"
#include "state/idcounters.h"
#include "state/provinceknowledge.h"
#include "support/golden.h"
#include "support/ideologies.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The keys of a body's top level, in order.
std::vector<std::string> TopLevelKeys(const std::string& bytes, bool binary)
{
  // The callback takes the key and leaves its value unread. A key that occurs more than once in
  // the body is listed as often, which the count of organisation blocks relies on.
  std::vector<std::string> keys;
  std::unique_ptr<ScriptReader> reader = MakeReader(bytes, binary);
  ReadFileMembers(*reader, [&keys](ScriptReader&, const ScriptToken& key) { keys.emplace_back(key.GetText()); });
  return keys;
}

bool HasKey(const std::vector<std::string>& keys, const std::string& key)
{
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The draws of this file go through this one call, so the file and line passed with them do not
// vary from draw to draw.
int32_t Draw() { return RandomInteger(__FILE__, __LINE__); }

// The sample world's countries and map after the start-up, with an organisation of the table beside the null
// one and a player of this machine holding WMA in a running game.
class SaveGameTest : public StateTest
{
protected:
  void SetUp() override
  {
    StateTest::SetUp();
    // Tests before this one may have read history leaders, which move the leader counter on.
    ResetIdCounters();
    // The AI's generator is seeded at every reset; a fixed seed keeps the saves the same from run to run.
    CGameState::SetAISeedSource([] { return 2718; });
    // The saves hold ids numbered for this machine, so the registry is set to the idler's machine
    // id before any object is made.
    IdRegistry::SetIdBase(0, m_Idler.GetMachineId());
    // Built from the bottom up: modifier definitions and ideologies first, then the countries,
    // then the map whose provinces name those countries.
    CModifierDefinition::CreateAll();
    LoadIdeologies("blue = { faction = { tag = blue_bloc } b1 = { } } red = { faction = { tag = red_bloc } }");
    ReadSampleCountries();
    ASSERT_NE(LoadSampleMap(), nullptr);
    // Organisation 3 exists from here on, since the play settings are read after it is defined. A
    // save block can fill an organisation of the table but cannot add one.
    CDiplomaticOrganisationTable::Get()->AddDefinition({3, "ACC", "Accord"});
    State().ReadGamePlaySettings();
    // The player carries the idler's machine id, which is how the game state recognises the entry
    // as the local player once the idler is set.
    CPlayer player("Ann", m_Idler.GetMachineId());
    player.SetCountry(Tag("WMA"));
    State().AddPlayer(player);
    State().SetController(Tag("WMA"), 1);
    State().SetInGameIdler(&m_Idler);
    // Takes the first land province and starts at 1, because id 0 is the null province. The loop
    // ends as soon as one is found.
    for (int32_t id = 1; id < State().GetProvinceCount() && m_Land == 0; ++id)
      if (State().GetProvince(id)->GetTemplate()->IsLand())
        m_Land = id;
    ASSERT_NE(m_Land, 0);
  }

  void TearDown() override
  {
    // The seed source and the idler belong to this fixture, so the global state lets go of both
    // before the fixture is destroyed.
    CGameState::SetAISeedSource(nullptr);
    State().SetInGameIdler(nullptr);
    // The registered objects are destroyed while the registry still exists; it is shut down
    // further below.
    m_Objects.clear();
    ResetIdCounters();
    SetLeaderIdCounter(1);
    // Sets the generator to a fixed start, so a later test does not depend on how many numbers
    // were drawn here.
    SetRandomSeed(0);
    RestoreRandomState();
    IdRegistry::Shutdown();
    StateTest::TearDown();
  }

  static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }
  static CPlayer& Player() { return State().GetLocalPlayer(); }
  static CFaction* Bloc() { return CIdeologyDataBase::GetInstance()->GetFactionByKey("blue_bloc"); }

  // An object entered in the id registry for the test's length.
  const CReferenceObject* Register(const CID& id)
  {
    // The fixture owns the object and the caller gets a plain pointer. It stays valid when the
    // vector grows, since the vector moves the owners and not the objects.
    m_Objects.push_back(std::make_unique<CReferenceObject>(id));
    return m_Objects.back().get();
  }

  // A game in progress, everything set through the operations the game uses.
  void Fill()
  {
    CCurrentGameState& state = State();
    // As a game's start leaves the provinces: each has settled its development index.
    for (CProvince* province : state.GetProvinces())
      if (province != nullptr)
        province->SettleDevelopmentIndex();
    // Set early, because the losses and the victory conditions below are dated or checked against
    // this day.
    state.SetCurrentDate(CTorDate::FromText("1937.5.6.7"));
    CVictoryConditionManager& victory = state.GetVictoryConditions();
    victory.ReadFactionAims(*MakeReader("blue_bloc = { sea = { } land = { } air = { } }", false, "faction_aims.txt"));
    victory.SetFactionConditions(Bloc(), {"air", "1.1.1.0", "sea", "1937.2.3.4"});
    // Past an end date: finished.
    victory.DailyUpdate(state.GetCurrentDate(), CTorDate::FromText("1937.1.1.0"));
    // These settings are written in a game of one player only; the tests with multiplayer check
    // that they stay out.
    Player().SetAutomation(CPlayer::AUTOMATION_TECHNOLOGY, 1);
    Player().SetAutomation(CPlayer::AUTOMATION_NUCLEAR, 1);
    Player().SetTradeAutomated(true);
    Player().SetSlidersAutomation(3);
    // The four counters get different values, 4 to 7, so a save that mixed two of them up would
    // show it.
    SetRebelIdCounter(4);
    SetConvoyIdCounter(5);
    SetTheatreIdCounter(6);
    SetUnitIdCounter(7);
    for (int i = 0; i < 3; ++i)
      Register(IdRegistry::CreateId());
    state.GetGlobalFlags().SetFlag("armistice");
    state.GetGlobalVariables().SetVariable("tension", CFixedPoint(2.5));
    state.GetGamePlaySettings().SetValues({3, 1});
    // The leader is added as the last member, so a load that took the first member for the leader
    // would be found out.
    CDiplomaticOrganisation& accord = *state.GetDiplomaticOrganisation(3);
    accord.SetLeader(Tag("EGT"));
    for (const char* member : {"WMA", "LKL", "EGT"})
      accord.AddMember(Tag(member));
    accord.SetLastElection(1958);
    // The bloc's leader joined first.
    Tag("EGT").GetCountry()->JoinFaction(Bloc(), false, false);
    Tag("WMA").GetCountry()->JoinFaction(Bloc(), false, false);
    Bloc()->SetStoredProgress(CFixedPoint::FromRaw(1500));
    // The first and the third region get workers and the second keeps what it has, which tests
    // that the values are read back by position.
    GetMap()->GetRegionList()[0]->SetFreeWorkers(120);
    GetMap()->GetRegionList()[2]->SetFreeWorkers(7);
    // Two events in one bucket: their chain keeps its order through a save.
    state.AddFiredEvent(Register(CID(40, 12)));
    state.AddFiredEvent(Register(CID(40, 12 + CGameState::FIRED_EVENT_BUCKET_COUNT)));

    // Owner, controller and cores differ: WMA owns the province, LKL controls it, and EGT has a
    // core beside WMA's. A load that filled one from another would be caught.
    CProvince& province = *state.GetProvince(m_Land);
    province.SetOwner(Tag("WMA"));
    province.SetController(Tag("LKL"));
    province.AddCore(Tag("WMA"), false);
    province.AddCore(Tag("EGT"), false);
    const CBuilding* airBase = CBuildingDataBase::GetInstance()->GetAirBaseBuilding();
    province.GetBuilding(airBase)->SetLevels(CFixedPoint(2), CFixedPoint(1));
    // An item's id counts among this machine's numbers.
    auto* construction = new CBuildingConstruction();
    // The number 5 under this machine's own type is the highest one made at run time, so the
    // registry's counter must stand at 5 after a load.
    construction->RegisterId(CID(IdRegistry::SCRIPT_TYPE_LIMIT + static_cast<uint32_t>(m_Idler.GetMachineId()), 5));
    construction->SetBuilding(airBase);
    Tag("WMA").GetCountry()->AddConstruction(construction);
    construction->SetProvince(&province);
    province.GetPool().Set(GOODS_SUPPLIES, CFixedPoint(12.5));
    state.GetNationSizeStatistics().AddPoint("WMA", 4, 1937);

    // Two requests to LKL for the same province, which differ only in the country that asks, so a
    // save has to keep both names.
    state.AddAlliedObjective(m_Land, Tag("LKL").GetIndex(), Tag("WMA").GetIndex());
    state.AddAlliedObjective(m_Land, Tag("LKL").GetIndex(), Tag("EGT").GetIndex());
    auto* battle = new CGreatBattle;
    battle->SetCountryIndex(Tag("LKL").GetIndex());
    battle->SetProvinceId(m_Land);
    // The eight figures of the battle are all different, so an exchange of two of them in the save
    // would change what is read.
    battle->SetDate(CTorDate::FromText("1937.4.2.13"));
    battle->SetManpowerLost(12000);
    battle->SetMoneyLost(340);
    battle->SetRegimentsDestroyed(5);
    battle->SetAirWingsDestroyed(2);
    battle->SetShipsLost(1);
    state.GetGreatBattles().Append(battle);

    // A running war, its bloc's leader at the head of the attackers, an ally called and a battle's losses in it;
    // and one over, its sides gone.
    auto* war = new CWar(CString("The Border War"));
    // The war is in the active list before its sides are filled, and the first attacker is WMA
    // although EGT leads the bloc; the order of the attackers has to come through the save.
    state.GetActiveWars().Append(war);
    war->AddAttacker(Tag("WMA"));
    war->AddDefender(Tag("LKL"));
    war->AddAttacker(Tag("EGT"));
    war->SetAllyCalled(Tag("EGT"), true);
    war->AddLosses(Tag("LKL").GetIndex(), SLossRecord{{3000, 40, 2, 1, 0}, state.GetCurrentDate()});
    auto* over = new CWar(CString("The Old War"));
    state.GetPreviousWars().Append(over);
    // Both sides join and leave again, so the war has no one left in it but still has its name and
    // its past to be saved.
    over->AddAttacker(Tag("DUN"));
    over->AddDefender(Tag("WMA"));
    over->RemoveAttacker(Tag("DUN"));
    over->RemoveDefender(Tag("WMA"));

    // The generator is moved five draws past its seed, so a save of the seed alone could not bring
    // back the same next number.
    SetRandomSeed(4242);
    RestoreRandomState();
    for (int i = 0; i < 5; ++i)
      Draw();
    // The first checksum is the number of draws so far; a load must bring both the checksum and
    // the generator's own count to this value.
    state.SetChecksums(GetRandomCount(), 777);
    // As a started game leaves them: every country with provinces has a capital, which a load checks.
    for (CCountry* country : state.GetCountries())
      country->CheckCapital();
  }

  static std::string Save(bool binary)
  {
    // Writes the state to memory and fails the running test if the writer met an error, so a
    // broken save cannot go on to be compared as if it were whole.
    MemoryWriter writer(binary);
    writer.Writer().WriteGameState(State());
    EXPECT_TRUE(writer.Writer().HasNoErrors()) << writer.Writer().GetErrorText();
    return writer.Bytes();
  }

  static bool Load(const std::string& bytes, bool binary)
  {
    // The name given here stands in the error messages, where the tests look for "file: save".
    std::unique_ptr<ScriptReader> reader = MakeReader(bytes, binary, "save");
    return State().LoadSaveGame(*reader);
  }

  // Another game in between: what a load must replace.
  static void Scramble()
  {
    // The values differ from those Fill sets, so one that the load leaves out shows up as a
    // difference. The reset at the end clears the game itself.
    State().SetCurrentDate(CTorDate::FromText("1950.1.1.0"));
    SetUnitIdCounter(99);
    SetLeaderIdCounter(50);
    IdRegistry::SetCounter(60);
    SetRandomSeed(1);
    RestoreRandomState();
    State().SetChecksums(8, 9);
    State().Reset();
  }

  CInGameIdler m_Idler;
  int32_t m_Land = 0;
  std::vector<std::unique_ptr<CReferenceObject>> m_Objects;
};

TEST_F(SaveGameTest, AFilledGameReadsBackToTheSameBytesInBothForms)
{
  // The two forms are taken from one state before the loop, so both loads must lead back to the
  // same pair of bytes.
  Fill();
  const std::string text = Save(false);
  const std::string binary = Save(true);
  // The text form is also compared with a stored file, since a round trip alone would not notice a
  // change that the writer and the reader made together.
  ExpectGolden("state/savegame_body.txt", text);
  for (const bool inBinary : {false, true})
  {
    Scramble();
    // The error categories are recorded during the load and must stay empty: equal bytes do not
    // tell whether something was reported on the way.
    RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
    ASSERT_TRUE(Load(inBinary ? binary : text, inBinary)) << inBinary;
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << inBinary;
    // Whichever form was read, both are written again, so the text and the binary reader must
    // arrive at the same state.
    EXPECT_EQ(Save(false), text) << inBinary;
    EXPECT_EQ(Save(true), binary) << inBinary;
    EXPECT_TRUE(State().IsLoadedFromSave());
    EXPECT_EQ(State().GetCountry(1)->GetInGameIdler(), &m_Idler);
    EXPECT_EQ(IdRegistry::GetCounter(), 5) << "the highest run-time number of this machine, a construction's";
    EXPECT_EQ(GetUnitIdCounter(), 7);
    EXPECT_EQ(Player().GetAutomation(CPlayer::AUTOMATION_NUCLEAR), 1);
    EXPECT_LT(State().GetProvince(m_Land)->GetLastConvoyAttack().GetYear(), 2) << "nothing dated by the game before";
    EXPECT_EQ(Bloc()->GetNumberOfMembers(), 2) << inBinary;
    const CVictoryConditionManager& victory = State().GetVictoryConditions();
    // Beyond the bytes, the checks that follow look at what a load rebuilds and a save does not
    // spell out: links from country to faction, relations to wars, counts and progress.
    EXPECT_EQ(victory.GetProgressText(Bloc()), CString("1/2")) << "air chosen, not fulfilled; sea fulfilled";
    EXPECT_TRUE(victory.IsLoadedFinished()) << inBinary;
    EXPECT_EQ(Bloc()->GetFactionLeader(), Tag("EGT")) << inBinary;
    EXPECT_EQ(Bloc()->GetStoredProgress(), CFixedPoint::FromRaw(1500)) << inBinary;
    for (const char* member : {"EGT", "WMA"})
      EXPECT_EQ(Tag(member).GetCountry()->GetFaction(), Bloc()) << member;
    const CDiplomaticOrganisation& accord = *State().GetDiplomaticOrganisation(3);
    EXPECT_EQ(accord.GetMemberCount(), 3) << inBinary;
    EXPECT_TRUE(accord.IsMember(Tag("LKL").GetIndex())) << inBinary;
    EXPECT_EQ(accord.GetLastElection(), 1958) << inBinary;
    ASSERT_EQ(State().GetActiveWars().GetSize(), 1);
    ASSERT_EQ(State().GetPreviousWars().GetSize(), 1);
    const CWar* war = State().GetActiveWars().GetHeadData();
    EXPECT_EQ(State().GetPreviousWars().GetHeadData()->GetName(), CString("The Old War"));
    // The link to the war has to be found from both sides, because the relation of attacker to
    // defender and the one back are separate objects.
    for (const char* attacker : {"EGT", "WMA"})
    {
      EXPECT_EQ(Tag(attacker).GetCountry()->GetRelation(Tag("LKL")).GetWar(), war) << attacker;
      EXPECT_EQ(Tag("LKL").GetCountry()->GetRelation(Tag(attacker)).GetWar(), war) << attacker;
      EXPECT_TRUE(Tag(attacker).GetCountry()->IsAtWar()) << attacker;
    }
    EXPECT_TRUE(Tag("EGT").GetCountry()->GetRelation(Tag("WMA")).IsFightingWarTogether()) << inBinary;
    EXPECT_EQ(Tag("LKL").GetCountry()->GetCurrentAtWarWith().GetSize(), 2) << inBinary;
    EXPECT_TRUE(war->IsAllyCalled(Tag("EGT"))) << inBinary;
  }
}

// A faction made in play, with what it holds so far, comes back whole; a type key no type has leaves it without
// a type.
TEST_F(SaveGameTest, ARebelFactionMadeInPlayReadsBackToTheSameBytesInBothForms)
{
  CRebelTypeDataBase& types = *CRebelTypeDataBase::GetInstance();
  // The type must be in the database during the loads as well, since a save names it by its key
  // and the load looks the key up.
  types.Load(*MakeReader("separatists = { independence = none }\n", false, "rebel_types.txt"));
  CProvince& province = *State().GetProvince(m_Land);
  CRebelFaction* faction = State().CreateRebelFaction(&province, types.GetRebelType("separatists"), 3, CString("The Free"));
  ASSERT_NE(faction, nullptr);
  faction->AddProvince(m_Land);
  // Every member a save holds: a supporter, a second target and army ids, one of them gone.
  faction->SetSupporter(Tag("LKL"));
  // EGT is added twice. The count read back is compared with the count before the save, so the
  // test does not depend on how a repeated target is counted.
  for (const char* target : {"EGT", "EGT", "DUN"})
    faction->AddTarget(Tag(target));
  // A faction keeps the ids of its armies and not the units, so an id has to come through a save
  // even when its unit no longer exists.
  CUnit gone(CUnit::KIND_DIVISION, Tag("WMA"));
  gone.AssignNewId();
  faction->AddUnit(&gone);
  const CString name = faction->GetName();
  EXPECT_NE(name, CString("The Free")) << "the faction names itself";
  const int32_t armies = faction->GetArmyIds().GetSize();
  const int32_t targets = faction->GetTargets().GetSize();
  // Two different tags were added, so fewer than two targets would mean one of them was lost
  // before the save was even made.
  ASSERT_GE(targets, 2);
  const CGovernment* government = faction->GetGovernment();
  // Indexed by the loop's flag: false picks the text form and true the binary one.
  const std::string forms[2] = {Save(false), Save(true)};
  EXPECT_NE(forms[0].find("rebel_faction"), std::string::npos);
  // These parts of the faction are looked for by name, because a member that is neither written
  // nor read would pass the comparison of bytes.
  for (const char* key : {"supporter", "target", "army", "independence"})
    EXPECT_NE(forms[0].find(key), std::string::npos) << key;
  for (const bool binary : {false, true})
  {
    Scramble();
    ASSERT_TRUE(Load(forms[binary], binary)) << binary;
    ASSERT_EQ(State().GetRebelFactions().GetSize(), 1) << binary;
    const CRebelFaction& read = *State().GetRebelFactions().GetHeadData();
    EXPECT_EQ(read.GetType(), types.GetRebelType("separatists")) << binary;
    EXPECT_EQ(read.GetName(), name) << binary;
    EXPECT_EQ(read.GetSupporter(), Tag("LKL")) << binary;
    EXPECT_EQ(read.GetTargets().GetSize(), targets) << binary;
    EXPECT_EQ(read.GetArmyIds().GetSize(), armies) << binary;
    EXPECT_EQ(read.GetGovernment(), government) << binary;
    // The province is asked after the load as well, so its controller and the faction's country
    // must agree in the loaded game.
    EXPECT_EQ(read.GetCountry(), province.GetController()) << binary;
    EXPECT_EQ(read.GetHomeProvinceId(), m_Land) << binary;
    EXPECT_TRUE(read.HasProvince(m_Land)) << binary;
    EXPECT_EQ(Save(false), forms[0]) << binary;
    EXPECT_EQ(Save(true), forms[1]) << binary;
  }
  // With no types left the same save must still load; the faction is kept and its type is null, so
  // code that reads a loaded faction has to expect that.
  types.Clear();
  Scramble();
  ASSERT_TRUE(Load(forms[0], false));
  ASSERT_EQ(State().GetRebelFactions().GetSize(), 1);
  EXPECT_EQ(State().GetRebelFactions().GetHeadData()->GetType(), nullptr);
}

// A capital lost during the day stands in the running game until the next day's check: a game loaded from a save
// of that hour keeps it too, or the two would play the rest of the day from different capitals.
TEST_F(SaveGameTest, ACapitalLostDuringTheDayIsKeptByALoadAsByTheRunningGame)
{
  Fill();
  CCountry* country = nullptr;
  // Takes the first country of the list that has a capital; the later ones are passed over once it
  // is set.
  for (CCountry* candidate : State().GetCountries())
    if (country == nullptr && candidate->GetCapitalLocation() != nullptr)
      country = candidate;
  ASSERT_NE(country, nullptr);
  const CCountryTag tag = country->GetCountryTag();
  // The taker has to be another country than the one that loses its capital, hence the choice
  // between two tags.
  const CCountryTag taker = Tag(tag == Tag("LKL") ? "WMA" : "LKL");
  CProvince* capital = country->GetCapitalLocation();
  // A second province of its own, which a new check would choose.
  CProvince* other = nullptr;
  // Looks for a land province that the country does not own yet. It is given to the country next,
  // so that there is somewhere for the capital to move.
  for (int32_t id = 1; id < State().GetProvinceCount() && other == nullptr; ++id)
    if (CProvince* province = State().GetProvince(id); province != nullptr && province != capital &&
                                                        province->GetTemplate()->IsLand() && province->GetOwner() != tag)
      other = province;
  ASSERT_NE(other, nullptr);
  // The second province is handed over before the capital is taken, so the country is not left
  // without land in between.
  other->ChangeOwner(tag, State().GetCurrentDate(), false, false);
  other->ChangeController(tag, State().GetCurrentDate(), true, false, false);
  capital->ChangeOwner(taker, State().GetCurrentDate(), false, false);
  capital->ChangeController(taker, State().GetCurrentDate(), true, false, false);
  const int32_t saved = country->GetCapitalId();
  // First shows that a new check would move the capital, or the test would pass even if a load ran
  // that check. The old capital is then put back, as it stands in the running game.
  country->CheckCapital();
  ASSERT_EQ(country->GetCapitalId(), other->GetId()) << "the next day's check moves it";
  country->SetCapital(saved, false);
  for (const bool binary : {false, true})
  {
    const std::string bytes = Save(binary);
    Scramble();
    ASSERT_TRUE(Load(bytes, binary)) << binary;
    // The country is looked up by its tag after each load and must still have the lost province as
    // its capital.
    EXPECT_EQ(tag.GetCountry()->GetCapitalId(), saved) << binary;
  }
}

TEST_F(SaveGameTest, EveryStatusKeepsItsLastWarAndItsTruceThroughALoad)
{
  ASSERT_TRUE(LoadDefines());
  // The destructor frees the defines on each way out of the test, also when an ASSERT returns
  // early.
  struct SDefinesGone
  {
    ~SDefinesGone() { DestroyDefines(); }
  } definesGone;
  Fill();
  CCurrentGameState& state = State();
  // The filled game's war, over since this spring, and one that ended two years ago; the truces of the game's
  // start have run out.
  state.SetCurrentDate(CTorDate::FromText("1937.4.1.0"));
  CCountry& west = *Tag("WMA").GetCountry();
  west.UpdateAtWar();
  Tag("LKL").GetCountry()->UpdateAtWar();
  CWar* border = state.GetActiveWars().GetHeadData();
  // Ends the war by hand: the defender leaves, and the war moves from the active list to the
  // previous ones.
  border->RemoveDefender(Tag("LKL"));
  state.GetActiveWars().Remove(border);
  state.GetPreviousWars().Append(border);
  // Set on EGT's side only, so this date must come back for EGT toward LKL without being copied to
  // the relation the other way.
  Tag("EGT").GetCountry()->GetRelation(Tag("LKL")).SetLastWarDate(CTorDate::FromText("1935.11.1.0"));
  // Ten months after the last day of the border war, its truce still runs.
  state.SetCurrentDate(CTorDate::FromText("1938.2.1.0"));
  // Gives one line per relation whose truce runs or whose target still exists, such as "WMA>LKL
  // 1937.4.1.0 truce". Relations toward landless countries with no truce are left out, so their
  // dates do not count in the comparison.
  const auto record = [&state]
  {
    std::vector<std::string> lines;
    for (const CCountry* country : state.GetCountries())
      for (const std::unique_ptr<CDiplomacyStatus>& status : country->GetDiplomacyList())
        if (status->HasTruce() || status->GetTarget().GetCountry()->Exists())
          lines.push_back(std::string(country->GetCountryTag().GetTag()) + ">" + status->GetTarget().GetTag() + " " +
                          status->GetLastWarDate().ToText().GetCharPtr() + (status->HasTruce() ? " truce" : ""));
    return lines;
  };
  const std::vector<std::string> before = record();
  // Toward a country without provinces only while the truce lasts.
  for (const char* line : {"LKL>WMA 1937.4.1.0 truce", "WMA>LKL 1937.4.1.0 truce"})
    ASSERT_NE(std::find(before.begin(), before.end(), line), before.end()) << testing::PrintToString(before);
  // The two expected truces were checked first, as two equal records without a truce would prove
  // little.
  const std::string text = Save(false);
  const std::string binary = Save(true);
  for (const bool inBinary : {false, true})
  {
    Scramble();
    ASSERT_TRUE(Load(inBinary ? binary : text, inBinary));
    EXPECT_EQ(record(), before) << inBinary;
  }
}

TEST_F(SaveGameTest, RevealsAndTheSurveillanceListReadBackToTheSameBytesAndAnUnknownCountrysRevealIsSkipped)
{
  Fill();
  CProvinceKnowledge& knowledge = GetProvinceKnowledge(State());
  const CTorDate now = State().GetCurrentDate();
  // Level 6 and 48 hours are read back separately below; the date between them is covered by the
  // comparison of bytes.
  knowledge.SetReveal(m_Land, Tag("WMA").GetIndex(), {6, now, 48});
  knowledge.Surveillance(m_Land) = {0, now, 12};
  // The surveillance record and the list are separate, so the province has to be entered in both
  // for a state as the game would have it.
  State().GetSurveillanceList().Append(State().GetProvince(m_Land));
  const std::string forms[] = {Save(false), Save(true)};
  EXPECT_NE(forms[0].find("reveal"), std::string::npos);
  for (const bool binary : {false, true})
  {
    Scramble();
    ASSERT_TRUE(Load(forms[binary], binary)) << binary;
    EXPECT_EQ(GetRevealLevel(*State().GetProvince(m_Land), Tag("WMA")), 6) << binary;
    EXPECT_EQ(GetRevealDuration(*State().GetProvince(m_Land), Tag("WMA")), 48) << binary;
    EXPECT_EQ(GetProvinceKnowledge(State()).GetSurveillance(m_Land).hours, 12) << binary;
    EXPECT_EQ(Save(false), forms[0]) << binary;
    EXPECT_EQ(Save(true), forms[1]) << binary;
  }

  Scramble();
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  const std::string land = std::to_string(m_Land);
  // The entry with the unknown country stands first, so the second one shows that reading goes on
  // after it.
  ASSERT_TRUE(Load("reveal = { country = { province = " + land + " country = \"ZZZ\" level = 3 }\n"
                   "country = { province = " + land + " country = \"WMA\" level = 4 } }\n",
                   false));
  const std::vector<std::string> lines = log.TrimmedTexts();
  // Counts lines and does not just look for one: the unknown tag has to be reported exactly once.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("ZZZ") != std::string::npos; }),
            1);
  EXPECT_EQ(GetRevealLevel(*State().GetProvince(m_Land), Tag("WMA")), 4);
}

TEST_F(SaveGameTest, FactionMembersOfUnknownFactionsOrCountriesAreReportedAndTheRestReads)
{
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  // Three things are mixed here: a block of an unknown faction, an unknown member ahead of a valid
  // one, and a clean block. LKL is named under the unknown faction and under red_bloc, and ends up
  // in the latter.
  ASSERT_TRUE(Load("faction = { no_bloc = { country = LKL } blue_bloc = { progress = 2 country = ZZZ country = WMA } "
                   "red_bloc = { country = LKL } }\n",
                   false));
  const std::vector<std::string> lines = log.TrimmedTexts();
  for (const char* name : {"no_bloc", "ZZZ"})
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [name](const std::string& line) { return line.find(name) != std::string::npos; }),
              1)
        << name;
  EXPECT_EQ(Bloc()->GetStoredProgress(), CFixedPoint(2));
  // ZZZ stood first but was dropped, so WMA is the first member that joined and leads the bloc.
  EXPECT_EQ(Bloc()->GetFactionLeader(), Tag("WMA"));
  EXPECT_EQ(Tag("LKL").GetCountry()->GetFaction()->GetTag(), CString("red_bloc"));

  // The next game starts with no members.
  State().Reset();
  EXPECT_EQ(Bloc()->GetNumberOfMembers(), 0);
  EXPECT_EQ(Bloc()->GetStoredProgress(), CFixedPoint());
  EXPECT_FALSE(Tag("WMA").GetCountry()->GetFaction()->IsValid());
}

TEST_F(SaveGameTest, ALoadedGameDrawsAndComparesAsTheSavedOne)
{
  Fill();
  const std::string text = Save(false);
  const std::string binary = Save(true);
  // Taken before the draws below, which move the generator on but belong to the game that has been
  // saved already.
  const std::array<int32_t, CGameState::CHECKSUM_COUNT> checksums = State().GetChecksums();
  std::vector<int32_t> next;
  // The saved game goes on drawing to give the expected sequence; the loaded games must then give
  // the same 700 numbers.
  for (int i = 0; i < 700; ++i)
    next.push_back(Draw());
  for (const bool inBinary : {false, true})
  {
    Scramble();
    ASSERT_TRUE(Load(inBinary ? binary : text, inBinary));
    EXPECT_EQ(State().GetChecksums(), checksums) << inBinary;
    // The first checksum was set from the generator's count, so the two agree as long as the load
    // restores both.
    EXPECT_EQ(GetRandomCount(), checksums[0]) << inBinary;
    std::vector<int32_t> drawn;
    for (int i = 0; i < 700; ++i)
      drawn.push_back(Draw());
    EXPECT_EQ(drawn, next) << inBinary << ": past a regeneration of the words too";
  }

  // A save of the older kind holds a seed alone: the generator starts from it.
  ASSERT_TRUE(Load("seed = 4242\n", false));
  // The reference is the first number after seeding by hand. The load that follows must put the
  // generator back to the same start, although a number has been drawn since.
  SetRandomSeed(4242);
  RestoreRandomState();
  const int32_t first = Draw();
  ASSERT_TRUE(Load("seed = 4242\n", false));
  EXPECT_EQ(Draw(), first);
}

TEST_F(SaveGameTest, SunkShipsReadBackUnderTheirOwnersTagsAndAnUnknownTagIsPassedOver)
{
  for (const char* tag : {"WMA", "EGT"})
  {
    // Each ship gets owner, name, id and definition before it is handed over; the state takes
    // ownership through the moved pointer.
    auto ship = std::make_unique<CShip>();
    ship->SetOwnerTag(Tag(tag));
    ship->SetName(CString("Lost ") + tag);
    ship->RegisterId(NewUnitId());
    ship->UpdateDefinition(true);
    State().AddSunkShip(std::move(ship));
  }
  // Offered to show that the list refuses it; the count after it is still the two ships.
  State().AddSunkShip(std::make_unique<CRegiment>());
  ASSERT_EQ(State().GetSunkShips().GetSize(), 2) << "a regiment is no ship";
  const std::string forms[2] = {Save(false), Save(true)};
  for (const bool binary : {false, true})
  {
    Scramble();
    ASSERT_TRUE(Load(forms[binary], binary)) << binary;
    ASSERT_EQ(State().GetSunkShips().GetSize(), 2) << binary;
    const CSubUnit& first = *State().GetSunkShips().GetHeadData();
    EXPECT_TRUE(first.IsShip());
    EXPECT_EQ(first.GetOwnerTag(), Tag("WMA"));
    EXPECT_EQ(first.GetName(), CString("Lost WMA"));
    // A lost ship's name stays taken in its owner's country, so a new ship cannot get it, and a
    // load has to enter it there again.
    EXPECT_TRUE(Tag("EGT").GetCountry()->IsUnitNameUsed("Lost EGT")) << binary;
    EXPECT_EQ(Save(false), forms[0]) << binary;
    EXPECT_EQ(Save(true), forms[1]) << binary;
  }

  Scramble();
  RecordingLog log({LOG_KESTREL_ERROR});
  // The block under the unknown tag is skipped as a whole, its name with it, and the ship after it
  // is read.
  ASSERT_TRUE(Load("sunk_ships = { ZZZ = { name = \"Ghost\" } EGT = { name = \"Found\" } }\n", false));
  ASSERT_EQ(State().GetSunkShips().GetSize(), 1);
  EXPECT_EQ(State().GetSunkShips().GetHeadData()->GetName(), CString("Found"));
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines()[0].text.find("Unexpected token: ZZZ,"), std::string::npos) << log.Lines()[0].text;
}

TEST_F(SaveGameTest, WhatTheBodyLeavesOut)
{
  // The game was not filled, so members that depend on content are missing. The null province and
  // the null country have no block of their own, while province 1 and the rebels do.
  const std::vector<std::string> keys = TopLevelKeys(Save(false), false);
  EXPECT_FALSE(HasKey(keys, "allied_objectives")) << "no objectives, no member";
  EXPECT_FALSE(HasKey(keys, "0")) << "province 0";
  EXPECT_FALSE(HasKey(keys, "---")) << "country 0";
  EXPECT_TRUE(HasKey(keys, "1"));
  EXPECT_TRUE(HasKey(keys, "REB"));
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "diplomatic_organisation"), 2) << "the null one and ACC";
  for (const char* key : {"ai", "automate_trade", "automate_sliders"})
    EXPECT_TRUE(HasKey(keys, key)) << key;

  State().SetMultiplayer(true);
  for (const bool binary : {false, true})
  {
    const std::vector<std::string> shared = TopLevelKeys(Save(binary), binary);
    for (const char* key : {"ai", "automate_trade", "automate_sliders"})
      EXPECT_FALSE(HasKey(shared, key)) << key;
    // The difference is exactly the three keys of the local player's settings, so nothing else is
    // lost or added in a shared game.
    EXPECT_EQ(shared.size() + 3, keys.size());
  }
}

TEST_F(SaveGameTest, TheLocalPlayersAutomationIsReadOnlyInAGameOfOne)
{
  // The list has the first, second and last area on. A newer body and the older "controller" list
  // below are both read into the same settings.
  const char* const body = "ai = { 1 1 0 0 0 0 0 1 }\nautomate_trade = yes\nautomate_sliders = 2\n";
  const char* const older = "controller = { 0 0 0 1 }\n";
  for (const bool multiplayer : {true, false})
  {
    // Set before the load, because the load decides by it whether the settings are taken or
    // dropped.
    State().SetMultiplayer(multiplayer);
    RecordingLog log({LOG_KESTREL_ERROR});
    ASSERT_TRUE(Load(body, false));
    EXPECT_EQ(Player().GetAutomation(CPlayer::AUTOMATION_FOREIGN_POLICY), multiplayer ? 0 : 1);
    EXPECT_EQ(Player().GetAutomation(CPlayer::AUTOMATION_NUCLEAR), multiplayer ? 0 : 1);
    EXPECT_EQ(Player().IsTradeAutomated(), !multiplayer);
    EXPECT_EQ(Player().GetSlidersAutomation(), multiplayer ? 0 : 2);
    // Loaded over the first body. The fourth value of this list is the one that is on and it
    // reaches politics, while foreign policy goes from 1 back to 0.
    ASSERT_TRUE(Load(older, false));
    EXPECT_EQ(Player().GetAutomation(CPlayer::AUTOMATION_POLITICS), multiplayer ? 0 : 1);
    EXPECT_EQ(Player().GetAutomation(CPlayer::AUTOMATION_FOREIGN_POLICY), 0) << "each value to its area";
    EXPECT_TRUE(log.Lines().empty()) << "read and dropped, without a report";
  }
  // The setup room loads a game of one with no in-game controller: nothing reaches the default player, and the
  // player's entry takes the saved automation when the game starts.
  State().SetMultiplayer(false);
  // Without an idler there is no entry for the local player. The settings read must wait in the
  // state and must not be put on the default player that is returned meanwhile.
  State().SetInGameIdler(nullptr);
  ASSERT_TRUE(Load(body, false));
  EXPECT_EQ(State().GetLocalPlayer().GetAutomation(CPlayer::AUTOMATION_FOREIGN_POLICY), 0);
  EXPECT_FALSE(State().GetLocalPlayer().IsTradeAutomated());
  // Setting the idler gives the local player its entry, and the settings that waited are applied
  // to it now.
  State().SetInGameIdler(&m_Idler);
  EXPECT_EQ(Player().GetAutomation(CPlayer::AUTOMATION_FOREIGN_POLICY), 1);
  EXPECT_EQ(Player().GetAutomation(CPlayer::AUTOMATION_NUCLEAR), 1);
  EXPECT_EQ(Player().GetAutomation(CPlayer::AUTOMATION_POLITICS), 0);
  EXPECT_TRUE(Player().IsTradeAutomated());
  EXPECT_EQ(Player().GetSlidersAutomation(), 2);

  // What waits belongs to its load: a later game, or a shared one, starts without it.
  for (const bool multiplayer : {false, true})
  {
    // The entry still has the settings applied above, so they are cleared first; a value that is
    // on at the end could then only come from what waited.
    for (int32_t area = 0; area < CPlayer::AUTOMATION_AREA_COUNT; ++area)
      Player().SetAutomation(area, 0);
    Player().SetTradeAutomated(false);
    State().SetInGameIdler(nullptr);
    State().SetMultiplayer(false);
    ASSERT_TRUE(Load(body, false));
    State().SetMultiplayer(multiplayer);
    // Two ways to drop what waits: a reset, and a load in a shared game. After either one the
    // idler is set again and must find nothing to apply.
    if (!multiplayer)
      State().Reset();
    else
      ASSERT_TRUE(Load(older, false));
    State().SetInGameIdler(&m_Idler);
    EXPECT_EQ(Player().GetAutomation(CPlayer::AUTOMATION_FOREIGN_POLICY), 0) << multiplayer;
    EXPECT_FALSE(Player().IsTradeAutomated()) << multiplayer;
  }
}

TEST_F(SaveGameTest, OtherKeysAreProvincesThenCountriesAndTheRestIsReported)
{
  const std::string land = std::to_string(m_Land);
  // The province count is itself the first id past the end, which makes it the smallest number
  // that names no province.
  const std::string beyond = std::to_string(State().GetProvinceCount());
  RecordingLog log({LOG_KESTREL_ERROR});
  // Besides the unknown keys, the body holds a "player" that must not change the local country and
  // a country's block that must not be reported.
  ASSERT_TRUE(Load("player = \"EGT\"\n0 = { owner = \"EGT\" }\n" + land + " = { owner = \"LKL\" }\n" + beyond +
                       " = { owner = \"LKL\" }\nWMA = { color = { 1 2 3 } }\nZZZ = { }\nunknown_key = 4\n"
                       "free_workers = { 5 6 7 8 9 10 11 12 13 }\n",
                   false));
  EXPECT_EQ(State().GetProvince(m_Land)->GetOwner(), Tag("LKL"));
  EXPECT_TRUE(State().GetProvince(0)->GetOwner().IsNull()) << "a key 0 is no province";
  EXPECT_EQ(State().GetLocalCountry(), Tag("WMA")) << "\"player\" is only read";
  const auto& regions = GetMap()->GetRegionList();
  // The values start at 5 and rise by 1, so with n regions the last one takes 4 + n, which for
  // three would be 7. The values after that are dropped without a report.
  EXPECT_EQ(regions.back()->GetFreeWorkers(), 4 + static_cast<int32_t>(regions.size())) << "values beyond go";
  // The unexpected keys are gathered into a single report, so the four of them are looked for in
  // one text.
  ASSERT_EQ(log.Lines().size(), 1u);
  const std::string& report = log.Lines()[0].text;
  const std::vector<std::string> unexpectedKeys = {"Unexpected token: 0,", "Unexpected token: " + beyond + ",",
                                                   "Unexpected token: ZZZ,", "Unexpected token: unknown_key,"};
  for (const std::string& unexpected : unexpectedKeys)
    EXPECT_NE(report.find(unexpected), std::string::npos) << unexpected << " in " << report;
  EXPECT_EQ(report.find("WMA"), std::string::npos) << "a country's block is its own";
}

TEST_F(SaveGameTest, TheDoomsdayClockAndTheConvoyShipsComeFromTheSaveAndRestartWithTheNextGame)
{
  CConvoyShipCount& ships = *CConvoyShipCount::GetInstance();
  // The count is global, so it is set to its starting value before the test measures from it.
  ships.ResetFromDefines();
  const int32_t start = ships.GetCount();
  // The convoys of a save hold their ships: a second load must not take them off again.
  for (int32_t load = 0; load < 2; ++load)
  {
    ASSERT_TRUE(Load("WMA = { doomsday_clock = 3 dissent = 2.5 convoy = { id = 4 convoys = 6 } }\n"
                     "EGT = { convoy = { convoys = 2 } convoy = { convoys = 1 escorts = 1 } }\n",
                     false));
    EXPECT_EQ(CDoomsdayClock::Get(), 3);
    // Fixed-point values keep three decimals, so 2.5 has the raw value 2500.
    EXPECT_EQ(State().GetCountry(Tag("WMA").GetIndex())->GetDissent(), CFixedPoint::FromRaw(2500));
    EXPECT_EQ(State().GetCountry(Tag("EGT").GetIndex())->GetConvoyList().size(), 2u);
    EXPECT_EQ(ships.GetCount(), start - 9) << load;
  }
  // A body that names neither clock nor convoys must put both back, though the load before it had
  // changed them.
  ASSERT_TRUE(Load("player = \"WMA\"\n", false));
  EXPECT_EQ(CDoomsdayClock::Get(), CDoomsdayClock::START_VALUE) << "a save without the clock";
  EXPECT_EQ(ships.GetCount(), start);
  EXPECT_EQ(State().GetCountry(Tag("WMA").GetIndex())->GetDissent(), CFixedPoint()) << "the country was reset";
  EXPECT_TRUE(State().GetCountry(Tag("EGT").GetIndex())->GetConvoyList().empty());
}

TEST_F(SaveGameTest, ASecondOrganisationBlockOfAnIdReplacesTheContentOfTheFirst)
{
  RecordingLog log({LOG_KESTREL_ERROR});
  // Two valid ids, an id outside the table and a block with no id are mixed. The last block for 3
  // counts, and the block without an id changes neither leader.
  ASSERT_TRUE(Load("diplomatic_organisation = { id = 3 leader = \"WMA\" }\n"
                   "diplomatic_organisation = { id = 3 }\n"
                   "diplomatic_organisation = { id = 0 leader = \"LKL\" }\n"
                   "diplomatic_organisation = { id = 3 leader = \"EGT\" }\n"
                   "diplomatic_organisation = { id = 77 leader = \"WMA\" }\n"
                   "diplomatic_organisation = { leader = \"WMA\" }\n",
                   false));
  EXPECT_EQ(State().GetDiplomaticOrganisationCount(), 2) << "no organisation outside the table";
  const CDiplomaticOrganisation& accord = *State().GetDiplomaticOrganisation(3);
  EXPECT_EQ(accord.GetLeader(), Tag("EGT"));
  EXPECT_EQ(accord.GetTag(), CString("ACC")) << "the table's texts stay";
  EXPECT_TRUE(State().GetDiplomaticOrganisation(0)->IsNull());
  EXPECT_EQ(State().GetDiplomaticOrganisation(0)->GetLeader(), Tag("LKL"));
  EXPECT_EQ(log.Lines().size(), 1u) << "the id 77 the table lacks";

  // Here the second block is empty, so the leader of the first must be gone; a block is not added
  // to what an earlier one left.
  ASSERT_TRUE(Load("diplomatic_organisation = { id = 3 leader = \"WMA\" }\ndiplomatic_organisation = { id = 3 }\n",
                   false));
  EXPECT_TRUE(State().GetDiplomaticOrganisation(3)->GetLeader().IsNull()) << "cleared before it takes the second";

  // Members are tags of the country table, each counted once; a peer's unknown tag is reported and passed over.
  log.Clear();
  // Of the four tags one is unknown and one is repeated, which leaves two members. The key after
  // the list shows that reading goes on.
  ASSERT_TRUE(Load("diplomatic_organisation = { id = 3 members = { \"LKL\" \"XYZ\" \"WMA\" \"LKL\" } last_election = 1958 }\n",
                   false));
  const CDiplomaticOrganisation& loaded = *State().GetDiplomaticOrganisation(3);
  EXPECT_EQ(loaded.GetMemberCount(), 2);
  EXPECT_TRUE(loaded.IsMember(Tag("LKL").GetIndex()));
  EXPECT_TRUE(loaded.IsMember(Tag("WMA").GetIndex()));
  EXPECT_EQ(loaded.GetLastElection(), 1958);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("Malformed"), std::string::npos) << log.Lines()[0].text;
}

TEST_F(SaveGameTest, ValuesOutOfTheirRangesAreReportedAndDropped)
{
  const int32_t provinces = State().GetProvinceCount();
  const int32_t countries = State().GetCountryCount();
  const std::string land = std::to_string(m_Land);
  // A case is a body, the objectives and battles that must come out of it, and a part of the
  // report; an empty part means that nothing may be reported.
  struct SCase
  {
    std::string body;
    int32_t objectives;
    int32_t battles;
    std::string reported;
  };
  // Objectives come in groups of three, a province and two countries. A bad value drops its group
  // and the next is read; a cut-off last group leaves the ones before it. A battle needs its eight
  // values and ignores a ninth. Country 0 is allowed in a battle but not in an objective.
  const std::vector<SCase> cases = {
      {"allied_objectives = { " + land + " 1 2 }", 1, 0, ""},
      {"allied_objectives = { 99999 1 2 }", 0, 0, "99999 (allowed 0 to " + std::to_string(provinces - 1) + ")"},
      {"allied_objectives = { " + land + " 500 2 " + land + " 1 3 }", 1, 0,
       "500 (allowed 1 to " + std::to_string(countries - 1) + ")"},
      {"allied_objectives = { " + land + " 1 0 }", 0, 0, "0 (allowed 1 to"},
      {"allied_objectives = { " + land + " 1 2 " + land + " 3 }", 1, 0, "Malformed"},
      {"allied_objectives = { " + land + " { 1 } 2 }", 0, 0, "Malformed"},
      {"greatbattle = { 1 " + land + " 1937.1.2.3 10 20 30 40 50 }", 0, 1, ""},
      {"greatbattle = { 1 " + land + " 1937.1.2.3 10 20 30 40 50 60 }", 0, 1, ""},
      {"greatbattle = { 500 " + land + " 1937.1.2.3 10 20 30 40 50 }", 0, 0, "500 (allowed 0 to"},
      {"greatbattle = { 1 99999 1937.1.2.3 10 20 30 40 50 }", 0, 0, "99999 (allowed 0 to"},
      {"greatbattle = { 1 " + land + " 1937.1.2.3 10 }", 0, 0, "Malformed"},
      {"greatbattle = { 1 " + land + " never 10 20 30 40 50 }", 0, 0, "Malformed token: never"},
      {"unit = 99999999", 0, 0, "99999999 (allowed 1 to"},
      {"count = -1", 0, 0, "-1 (allowed 0 to"},
      {"last_battle_winner_losses = -5", 0, 0, "-5 (allowed 0 to"},
  };
  for (const SCase& c : cases)
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    ASSERT_TRUE(Load(c.body, false)) << c.body;
    // Counted over the requests to each country, and by the countries that ask, so two requests
    // for one province count as two.
    int32_t objectives = 0;
    for (int32_t index = 0; index < countries; ++index)
      for (const SAlliedObjectiveRequest& request : *State().GetRequestsTo(index))
        objectives += request.countries.GetSize();
    EXPECT_EQ(objectives, c.objectives) << c.body;
    EXPECT_EQ(State().GetGreatBattles().GetSize(), c.battles) << c.body;
    const std::string report = log.Lines().empty() ? std::string() : log.Lines()[0].text;
    if (c.reported.empty())
      EXPECT_TRUE(log.Lines().empty()) << c.body << ": " << report;
    else
      EXPECT_NE(report.find(c.reported), std::string::npos) << c.body << ": " << report;
  }
  // Loaded again on its own, since the loop looked at the report and not at the value that stays
  // when one is refused.
  ASSERT_TRUE(Load("unit = 99999999", false));
  EXPECT_EQ(GetUnitIdCounter(), 1) << "the counter the load started with";
  ASSERT_TRUE(Load("last_battle_winner_losses = -5", false));
  EXPECT_EQ(State().GetLastBattleLoss(0), 0);
}

TEST_F(SaveGameTest, TheLastBattlesFiguresSurviveASaveAndAFigureOfZeroWritesNoKey)
{
  for (const bool binary : {false, true})
  {
    // Each figure gets its own value, such as 7 for index 0 and 207 for index 2, so an exchange
    // would show. Index 3 is zero and must leave its key out.
    for (int32_t index = 0; index < CGameState::LAST_BATTLE_LOSS_COUNT; ++index)
      State().SetLastBattleLoss(index, index == 3 ? 0 : 100 * index + 7);
    const std::string bytes = Save(binary);
    if (!binary)
    {
      EXPECT_NE(bytes.find("last_naval_battle_loser_losses"), std::string::npos);
      EXPECT_EQ(bytes.find("last_air_battle_loser_losses"), std::string::npos);
    }
    // Cleared before the load, so the figures found afterwards come from the save.
    for (int32_t index = 0; index < CGameState::LAST_BATTLE_LOSS_COUNT; ++index)
      State().SetLastBattleLoss(index, 0);
    ASSERT_TRUE(Load(bytes, binary));
    for (int32_t index = 0; index < CGameState::LAST_BATTLE_LOSS_COUNT; ++index)
      EXPECT_EQ(State().GetLastBattleLoss(index), index == 3 ? 0 : 100 * index + 7) << index << " " << binary;
    EXPECT_EQ(Save(binary), bytes) << binary;
  }
}

// The majors of the last monthly rating stand until the next month's: a loaded game has the same majors, ranks,
// parts, lists and histories.
TEST_F(SaveGameTest, TheMonthlyRatingsMajorsListsAndHistoriesSurviveASave)
{
  // The number of majors, which cuts the lists.
  ASSERT_TRUE(LoadDefines());
  // Frees the defines when the test ends, also when an ASSERT leaves it early.
  struct SDefinesGone
  {
    ~SDefinesGone() { DestroyDefines(); }
  } definesGone;
  Fill();
  CCurrentGameState& state = State();
  int32_t value = 0;
  for (CCountry* country : state.GetCountries())
  {
    // Each country gets 700 more than the one before, and the prestige is the rest by 9, so 7 for
    // 700 and 5 for 1400. The ratings thus differ from country to country, and the ranks have
    // something to sort.
    country->GetHomeProduced().Set(GOODS_INCOMES, CFixedPoint(value += 700));
    country->SetPrestige(CFixedPoint(value % 9));
  }
  // Makes one country a nuclear power, so that list is not empty in the comparison.
  Tag("LKL").GetCountry()->GetNuclearForces().AddNukes(3);
  state.SetCurrentDate(CTorDate::FromText("1937.1.1.0"));
  // Rated in two months, so the histories hold 193701 and 193702, and a load that kept just the
  // last month would fail.
  state.UpdateMajorRating();
  state.SetCurrentDate(CTorDate::FromText("1937.2.1.0"));
  state.UpdateMajorRating();
  // Turns the ratings into text: one line per country with its rank, ratings and the first value
  // of each month, then the major list and the nuclear list in their order. Raw values are used,
  // so no rounding hides a difference.
  const auto figures = [&state]
  {
    std::vector<std::string> lines;
    for (const CCountry* country : state.GetCountries())
    {
      std::string line = std::string(country->GetCountryTag().GetTag()) + " " + std::to_string(country->IsMajor()) +
                         " " + std::to_string(country->GetMajorRank()) + " " +
                         std::to_string(country->GetMajorRating().GetRaw()) + " " +
                         std::to_string(country->GetMajorRatingRounded().GetRaw()) + " " +
                         std::to_string(country->GetEconomyRating().GetRaw());
      for (const auto& [month, record] : state.GetRatingHistories().GetHistory(country->GetCountryTag().GetIndex()))
        line += " " + std::to_string(month) + ":" + std::to_string(record.values[0]);
      lines.push_back(line);
    }
    for (const CList<CCountryTag>* list : {&state.GetMajorList(), &state.GetNuclearList()})
    {
      std::string line;
      for (const CCountryTag& tag : *list)
        line += std::string(tag.GetTag()) + " ";
      lines.push_back(line);
    }
    return lines;
  };
  const std::vector<std::string> before = figures();
  ASSERT_EQ(state.GetNuclearList().GetSize(), 1);
  ASSERT_GT(state.GetMajorList().GetSize(), 1);
  const std::string text = Save(false);
  const std::string binary = Save(true);
  EXPECT_NE(text.find("major_ranking="), std::string::npos);
  for (const bool inBinary : {false, true})
  {
    Scramble();
    EXPECT_TRUE(State().GetMajorList().IsEmpty()) << "a reset empties the lists";
    RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
    ASSERT_TRUE(Load(inBinary ? binary : text, inBinary)) << inBinary;
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << inBinary;
    EXPECT_EQ(figures(), before) << inBinary;
    EXPECT_EQ(Save(false), text) << inBinary;
    EXPECT_EQ(Save(true), binary) << inBinary;
  }

  // A month key outside 1 to 12 is reported with the file and line and left out; the country's other months read.
  const std::string month = "\t193702=";
  std::string bad = text;
  // The first match is replaced. The history checked below is WMA's, so this relies on that
  // country's block being the first in the text with such a key.
  const size_t at = bad.find(month);
  ASSERT_NE(at, std::string::npos);
  bad.replace(at, month.size(), "\t193713=");
  Scramble();
  RecordingLog log({LOG_ERROR});
  ASSERT_TRUE(Load(bad, false));
  const std::vector<std::string> lines = log.TrimmedTexts();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("Bad rating history entry ==>'193713'<==  in save # "), std::string::npos)
      << lines.front();
  const CRatingHistories::History& history = State().GetRatingHistories().GetHistory(Tag("WMA").GetIndex());
  // Just the changed month is missing: 193713 was dropped and 193701 is still there.
  EXPECT_EQ(history.size(), 1u);
  EXPECT_EQ(history.count(193701), 1u);
}

TEST_F(SaveGameTest, TheStrategicWarfareEntriesSurviveASaveInTheirOrderAndAnEmptyListIsWrittenToo)
{
  CCountry& country = *State().GetCountry(Tag("WMA").GetIndex());
  // A rating of 100 weighs each event by 1.
  country.SetEconomyRating(CFixedPoint(100));
  CStrategicWarfare& warfare = country.GetStrategicWarfare();
  const CTorDate first = CTorDate::FromText("1937.3.4.5");
  const CTorDate second = CTorDate::FromText("1937.3.5.0");
  // Convoy losses get two entries of opposite sign, 1.5 and -0.25, so their sum of 1.25 differs
  // from either and shows that the impact is added up again.
  warfare.AddConvoy(CFixedPoint::FromRaw(1500), first);
  warfare.AddConvoy(CFixedPoint::FromRaw(-250), second);
  warfare.AddBombing(CFixedPoint::FromRaw(20), second);
  const std::vector<CStrategicWarfare::SEntry> convoy = warfare.GetEntries(CStrategicWarfare::CONVOY);
  for (const bool binary : {false, true})
  {
    const std::string bytes = Save(binary);
    if (!binary)
    {
      EXPECT_NE(bytes.find("1937.3.4.5=1.500"), std::string::npos);
      EXPECT_NE(bytes.find("alliance"), std::string::npos) << "the empty list";
    }
    // Emptied so that the entries found after the load must come from the bytes. The second pass
    // then saves what the first one loaded.
    warfare.Clear();
    ASSERT_TRUE(Load(bytes, binary));
    const CStrategicWarfare& read = State().GetCountry(Tag("WMA").GetIndex())->GetStrategicWarfare();
    EXPECT_EQ(read.GetEntries(CStrategicWarfare::CONVOY), convoy) << binary;
    ASSERT_EQ(read.GetEntries(CStrategicWarfare::BOMBING).size(), 1u) << binary;
    EXPECT_EQ(read.GetEntries(CStrategicWarfare::BOMBING)[0].date, second);
    EXPECT_TRUE(read.GetEntries(CStrategicWarfare::ALLIES).empty());
    EXPECT_EQ(read.GetConvoyImpact(), CFixedPoint::FromRaw(1250)) << "taken from the entries read";
    EXPECT_EQ(Save(binary), bytes) << binary;
  }
}

TEST_F(SaveGameTest, FiredEventsNameEventsAloneAndOutliveTheObjectsAnotherIdNamed)
{
  const CReferenceObject* event = Register(CID(CGameState::EVENT_ID_TYPE, 5));
  RecordingLog log({LOG_KESTREL_ERROR});
  // The ids are a registered event, an id of another type, and an event id that no object has. The
  // second is reported, the third is passed over without a report.
  ASSERT_TRUE(Load("fired_events = { id = { id = 5 type = 40 } id = { id = 3 type = 41 } id = { id = 9 type = 40 } }",
                   false));
  // The load's reset deletes every unit alive before it, so the unit the save names comes after.
  auto unit = std::make_unique<CReferenceObject>(CID(UNIT_ID_TYPE, 3));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("Malformed"), std::string::npos) << log.Lines()[0].text;
  EXPECT_EQ(State().GetFiredEventCount(), 1) << "the unit's id refused, the id of no object passed over";
  EXPECT_TRUE(State().IsEventFired(event));
  EXPECT_FALSE(State().IsEventFired(unit.get()));
  State().AddFiredEvent(unit.get());
  EXPECT_EQ(State().GetFiredEventCount(), 1) << "an object of another id type never enters";

  // What the list names outlives any object: the unit dies, the event stays as its id.
  unit.reset();
  // The object with the refused id never entered, so the event alone is written. Carriage returns
  // are removed first, so the comparison holds for either kind of line end.
  std::string text = Save(false);
  std::erase(text, '\r');
  EXPECT_NE(text.find("fired_events=\n{\n\tid=\n\t{\n\t\tid=5\n\t\ttype=40\n\t}\n}"), std::string::npos) << text;
}

TEST_F(SaveGameTest, AnIdThatAnotherObjectHoldsRefusesTheSecondObjectWithWhatItHolds)
{
  // Holds id 4 of type 37 before the load and must still be found by it afterwards.
  const CLeader leader(4, 3, 0);
  const std::string at = " location = " + std::to_string(m_Land) + " ";
  RecordingLog log({LOG_KESTREL_ERROR});
  // Three clashes: an army under the leader's id, an army under an id that an earlier army has,
  // and a division inside an army under that same id. In the third case only the division is
  // refused and the army around it stays.
  ASSERT_TRUE(Load("WMA = {\n"
                   "army = { id = { id = 4 type = 37 } name = \"Leader's\"" + at +
                       "division = { id = { id = 11 type = 41 } name = \"Below\"" + at + "} }\n"
                   "army = { id = { id = 9 type = 41 } name = \"First\"" + at + "}\n"
                   "army = { id = { id = 9 type = 41 } name = \"Second\"" + at + "}\n"
                   "army = { id = { id = 12 type = 41 } name = \"Third\"" + at +
                       "division = { id = { id = 9 type = 41 } name = \"Repeated\"" + at + "} }\n"
                   "}\n",
                   false));
  std::vector<std::string> names;
  for (const CUnit* unit : Tag("WMA").GetCountry()->GetUnits())
    names.emplace_back(unit->GetName().GetCharPtr());
  // The two kept armies also stand in their province, which is checked below, so a refused unit
  // leaves no trace in either list.
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Third"}));
  EXPECT_EQ(CLeader::Find(4), &leader) << "the leader stays found";
  EXPECT_EQ(IdRegistry::Find(CID(UNIT_ID_TYPE, 11)), nullptr) << "what the refused unit held went with it";
  EXPECT_EQ(IdRegistry::Find(CID(UNIT_ID_TYPE, 9))->GetName(), CString("First"));
  EXPECT_TRUE(State().GetProvince(m_Land)->GetUnits().GetSize() == 2);
  std::string reports;
  for (const std::string& text : log.TrimmedTexts())
    reports += text + "\n";
  size_t malformed = 0;
  // Steps on by one character after each find, so each occurrence in the joined text is counted
  // once.
  for (size_t at = reports.find("Malformed"); at != std::string::npos; at = reports.find("Malformed", at + 1))
    ++malformed;
  EXPECT_EQ(malformed, 3u) << reports;
  EXPECT_EQ(reports.find("Already exists"), std::string::npos) << "no assertion: " << reports;
  // The units kept go with the next game.
  State().Reset();
  EXPECT_EQ(IdRegistry::Find(CID(UNIT_ID_TYPE, 9)), nullptr);
}

// The hourly walks go down a country's unit list in order, so a loaded game must hold it as the running one did;
// a save nests attached units in their parents, which alone would read them back in another order.
TEST_F(SaveGameTest, ACountrysUnitListKeepsItsOrderThroughASave)
{
  // The two flags cover the two ways a list can leave the simple order: a unit nested under a
  // parent in the save, and a unit that left and came back at the end.
  struct SCase
  {
    const char* name;
    bool attachFirst;
    bool relistFirst;
  };
  const SCase cases[] = {
      {"a unit attached after its creation", true, false},
      {"a unit listed again after leaving", false, true},
      {"both", true, true},
      {"neither", false, false},
  };
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(test.name);
    State().Reset();
    CCountry& country = *Tag("WMA").GetCountry();
    const auto add = [&](CUnit::EKind kind, const char* name)
    {
      // The country takes the released unit over. Ids are given in the order of creation, so the
      // list starts out in id order.
      CUnit* unit = CreateUnit(kind, country.GetCountryTag()).release();
      unit->RegisterId(NewUnitId());
      unit->SetName(CString(name));
      unit->MoveTo(State().GetProvince(m_Land));
      country.AddUnit(unit);
      return unit;
    };
    CUnit* first = add(CUnit::KIND_DIVISION, "First");
    add(CUnit::KIND_DIVISION, "Second");
    CUnit* army = add(CUnit::KIND_ARMY, "Army");
    add(CUnit::KIND_DIVISION, "Third");
    // In the save the first unit is now written inside the army, which comes third; the list must
    // still begin with it after a load.
    if (test.attachFirst)
      first->SetParent(army);
    if (test.relistFirst)
    {
      // Moves the unit to the end: Second, Army, Third, First. This is the one change here that
      // puts the list out of id order.
      country.RemoveUnit(first);
      country.AddUnit(first);
    }
    const auto names = [&country]
    {
      std::vector<std::string> listed;
      for (const CUnit* unit : country.GetUnits())
        listed.emplace_back(unit->GetName().GetCharPtr());
      return listed;
    };
    // The hourly walks and the day checksum go down the roster, which must keep the list's order.
    const auto rostered = [&country]
    {
      std::vector<std::string> listed;
      country.GetUnitRoster().ForEach([&listed](const CUnit* unit) { listed.emplace_back(unit->GetName().GetCharPtr()); });
      return listed;
    };
    // Taken once before the loop. The second pass saves the state the first one loaded, so an
    // error of the first would carry on and be seen.
    const std::vector<std::string> running = names();
    for (const bool binary : {false, true})
    {
      // The key is looked for as text, so it can be found in the text form alone; the binary form
      // is covered by the order of the names.
      const std::string bytes = Save(binary);
      // Only a list out of id order needs its order written.
      EXPECT_EQ(bytes.find("unit_order") != std::string::npos, !binary && test.relistFirst) << binary;
      Scramble();
      RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
      ASSERT_TRUE(Load(bytes, binary));
      EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << binary;
      EXPECT_EQ(names(), running) << binary;
      EXPECT_EQ(rostered(), running) << binary;
      EXPECT_EQ(Save(binary), bytes) << binary;
    }
  }
  // The game state's end leaves the units to its reset.
  State().Reset();
}

// A unit sleeps through the hours while its hour would change nothing, but some changes are only looked at in
// its day: a loaded game sleeps the units the saved one did, in either form, and a broken list is reported.
TEST_F(SaveGameTest, TheSleepingUnitsOfAListSleepAgainAfterALoad)
{
  const std::string at = " location = " + std::to_string(m_Land) + " ";
  const auto unit = [&at](int32_t id, const char* name)
  { return "division = { id = { id = " + std::to_string(id) + " type = 41 } name = \"" + name + "\"" + at + "}\n"; };
  // Written in the order 12, 5, 9, so a list in id order shows that the reader sorted it.
  const std::string units = unit(12, "Twelve") + unit(5, "Five") + unit(9, "Nine");
  struct SCase
  {
    const char* idle;
    std::vector<std::string> asleep;
    bool malformed;
  };
  // The list holds pairs of id type and number. A pair that names no unit, such as 41 77, is
  // passed over silently, while a list with a number missing is reported and puts no unit to
  // sleep.
  const SCase cases[] = {
      {"", {}, false},
      {"idle = { 41 9 41 5 }", {"Five", "Nine"}, false},
      {"unit_order = { 41 9 41 12 41 5 } idle = { 41 12 41 77 }", {"Twelve"}, false},
      {"idle = { 41 9 41 }", {}, true},
  };
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(test.idle);
    RecordingLog log({LOG_KESTREL_ERROR});
    ASSERT_TRUE(Load("WMA = {\n" + units + test.idle + "\n}\n", false));
    const CCountry& country = *Tag("WMA").GetCountry();
    const auto asleep = [&country]
    {
      std::vector<std::string> names;
      // Goes through the whole roster and keeps the units that are not awake.
      country.GetUnitRoster().ForEach(
          [&](const CUnit* listed)
          {
            if (!country.GetUnitRoster().IsAwake(listed))
              names.emplace_back(listed->GetName().GetCharPtr());
          });
      // Sorted by name, since this test asks which units sleep and one of the cases changes the
      // order of the list.
      std::sort(names.begin(), names.end());
      return names;
    };
    EXPECT_EQ(asleep(), test.asleep);
    bool malformed = false;
    for (const std::string& text : log.TrimmedTexts())
      malformed = malformed || text.find("Malformed") != std::string::npos;
    EXPECT_EQ(malformed, test.malformed);
    for (const bool binary : {false, true})
    {
      const std::string bytes = Save(binary);
      // The key is written only when some unit sleeps, and it can be seen by name in the text form
      // alone.
      EXPECT_EQ(bytes.find("idle") != std::string::npos, !binary && !test.asleep.empty()) << binary;
      Scramble();
      ASSERT_TRUE(Load(bytes, binary));
      EXPECT_EQ(asleep(), test.asleep) << binary;
      EXPECT_EQ(Save(binary), bytes) << binary;
    }
    State().Reset();
  }
}

// An order list of an older save names units of another game or none; a broken one is reported and left out.
TEST_F(SaveGameTest, AUnitOrderFallsBackToIdOrderForUnitsItDoesNotName)
{
  const std::string at = " location = " + std::to_string(m_Land) + " ";
  const auto unit = [&at](int32_t id, const char* name)
  { return "division = { id = { id = " + std::to_string(id) + " type = 41 } name = \"" + name + "\"" + at + "}\n"; };
  const std::string units = unit(12, "Twelve") + unit(5, "Five") + unit(9, "Nine");
  struct SCase
  {
    const char* order;
    std::vector<std::string> names;
    bool malformed;
  };
  // With 9, 77 and 12 in the list, Nine and Twelve come first in that order, 77 is passed over and
  // Five follows because it is not named. A broken list is dropped whole, and the units stay in id
  // order.
  const SCase cases[] = {
      {"", {"Five", "Nine", "Twelve"}, false},
      {"unit_order = { 41 9 41 77 41 12 }", {"Nine", "Twelve", "Five"}, false},
      {"unit_order = { 41 9 41 }", {"Five", "Nine", "Twelve"}, true},
      {"unit_order = { 41 -9 }", {"Five", "Nine", "Twelve"}, true},
  };
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(test.order);
    RecordingLog log({LOG_KESTREL_ERROR});
    ASSERT_TRUE(Load("WMA = {\n" + units + test.order + "\n}\n", false));
    std::vector<std::string> names;
    for (const CUnit* listed : Tag("WMA").GetCountry()->GetUnits())
      names.emplace_back(listed->GetName().GetCharPtr());
    EXPECT_EQ(names, test.names);
    bool malformed = false;
    for (const std::string& text : log.TrimmedTexts())
      malformed = malformed || text.find("Malformed") != std::string::npos;
    EXPECT_EQ(malformed, test.malformed);
    // The units of a case are deleted before the next one loads the same ids.
    State().Reset();
  }
}

TEST_F(SaveGameTest, ASaveCutOffInsideABlockFailsAndKeepsWhatWasRead)
{
  Fill();
  const std::string text = Save(false);
  const std::string binary = Save(true);
  // Cut inside the land province's block; in the binary form at a record boundary near the middle, where the
  // provinces are, so that only the block structure tells.
  const size_t textCut = text.find("\n" + std::to_string(m_Land) + "=\n{\n") + 12;
  // Steps back from the middle until the part before the cut reads without a bad token and leaves
  // a block open. A cut inside a record would be refused for its last token, and the check of the
  // open blocks would not be tested.
  size_t binaryCut = binary.size() / 2;
  for (;; --binaryCut)
  {
    ASSERT_GT(binaryCut, 0u);
    // Takes what the lexer may log on the tries that do not fit, away from the log checked below.
    RecordingLog quiet;
    BinaryLexer lexer(new MemoryFile(new CByteBlob(binary.data(), static_cast<uint32_t>(binaryCut)), false,
                                     FileStream::TYPE_BINARY, true),
                      true);
    while (lexer.NextToken())
    {
    }
    if (!lexer.IsBad() && lexer.GetOpenBlockCount() > 0)
      break;
  }
  for (const bool inBinary : {false, true})
  {
    Scramble();
    RecordingLog log({LOG_ERROR});
    const std::string cut = inBinary ? binary.substr(0, binaryCut) : text.substr(0, textCut);
    EXPECT_FALSE(Load(cut, inBinary)) << inBinary;
    ASSERT_EQ(log.Lines().size(), 1u) << inBinary;
    const std::string line = log.TrimmedTexts()[0];
    // A search backwards that may start only at 0 tests whether the line begins with this text.
    EXPECT_EQ(line.rfind("Failed to load save file File exception: Exception in: savegame, line: ", 0), 0u) << line;
    EXPECT_NE(line.find("Description: the save ends inside a block: file: save line: "), std::string::npos) << line;
    // The date, the flags and the counters stand before the provinces, so they were read before
    // the cut. A failed load keeps them and does not go back to the state before it.
    EXPECT_EQ(State().GetCurrentDate().ToText(), CString("1937.5.6.7")) << inBinary;
    EXPECT_TRUE(State().GetGlobalFlags().IsFlagSet("armistice")) << inBinary;
    EXPECT_EQ(GetUnitIdCounter(), 7) << inBinary;
    EXPECT_EQ(State().GetGreatBattles().GetSize(), 0) << inBinary << ": written after the provinces";
    EXPECT_TRUE(State().IsLoadedFromSave()) << "what was read stays";
  }

  // A brace that closes nothing, and input that no writer produces, leave a body unread too.
  RecordingLog log({LOG_ERROR});
  // The surplus brace ends the reading, so the unit counter after it keeps the value the load
  // began with.
  EXPECT_FALSE(Load("date = \"1937.1.1.0\"\n}\nunit = 5\n", false));
  EXPECT_EQ(GetUnitIdCounter(), 1) << "nothing after the brace is read";
  EXPECT_FALSE(Load(binary.substr(0, 4) + std::string("\xFF\x7F", 2), true)) << "a token id of no table";
  // One line for each of the two refused bodies.
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(SaveGameTest, ASaveFileOnDiscLoadsInEitherForm)
{
  Fill();
  struct SCase
  {
    const char* name;
    std::string bytes;
    bool loads;
  };
  const std::string expected = Save(false);
  // A text save on disc has CR LF line ends.
  std::string crlf;
  // Puts a carriage return before each line feed; the other characters are copied as they are.
  for (const char c : expected)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // An empty file is a valid save with nothing in it, while one that ends inside the block of the
  // flags is refused.
  const std::vector<SCase> cases = {{"text.sav", expected, true},
                                    {"crlf.sav", crlf, true},
                                    {"binary.sav", Save(true), true},
                                    {"empty.sav", "", true},
                                    {"cut.sav", expected.substr(0, expected.find("armistice")), false}};
  for (const SCase& c : cases)
  {
    const std::filesystem::path path = m_Root / c.name;
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before it is loaded.
    std::ofstream(path, std::ios::binary) << c.bytes;
    Scramble();
    RecordingLog log({LOG_ERROR});
    EXPECT_EQ(State().LoadSaveFile(CString(path.string())), c.loads) << c.name;
    EXPECT_EQ(log.Lines().size(), c.loads ? 0u : 1u) << c.name;
    // The empty save gives a fresh game and has nothing to compare; the others, with whichever
    // line ends or form, must give the same text.
    if (c.loads && !c.bytes.empty())
    {
      EXPECT_EQ(Save(false), expected) << c.name;
    }
  }

  RecordingLog log({LOG_ERROR});
  const CString missing((m_Root / "missing.sav").string());
  // A date that no load would set, so the last check can tell whether the state was touched.
  State().SetCurrentDate(CTorDate::FromText("1950.1.1.0"));
  EXPECT_FALSE(State().LoadSaveFile(missing));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.TrimmedTexts()[0].rfind("Failed to load save file File exception: ", 0), 0u);
  EXPECT_NE(log.TrimmedTexts()[0].find("Could not open file: " + missing.GetString()), std::string::npos);
  EXPECT_EQ(State().GetCurrentDate().ToText(), CString("1950.1.1.0")) << "a file that cannot be read resets nothing";
}

TEST_F(SaveGameTest, FreeWorkersAreLoggedWhileTheDebugLogIsOn)
{
  // The setting has to be on before the load, because the lines are written while the values are
  // read.
  const ScopedLogSettings debug("debug_log = yes");
  RecordingLog log({LOG_VAK_DEBUG});
  ASSERT_TRUE(Load("free_workers = { 3 }\n", false));
  const std::string region = GetMap()->GetRegionList()[0]->GetName().GetString();
  // The countries' rebuild after the load traces its steps on the same category.
  std::vector<std::string> texts = log.TrimmedTexts();
  // Those lines are dropped, so the comparison is left with the single region that got a value.
  std::erase_if(texts, [](const std::string& text) { return text.starts_with("BREAKING "); });
  EXPECT_EQ(texts, std::vector<std::string>{"free workers reading " + region + " 3"});
}
} // namespace

TEST_F(SaveGameTest, EveryCountrysTotalIsRebuiltFromWhatTheLoadRead)
{
  // The modifier has to exist before the load, which looks it up by its name.
  ReadStaticModifiers(*GetStaticModifiers(), *MakeReader("plague = { ic = 1 }\n"));
  const CStaticModifier* plague = FindStaticModifier(*GetStaticModifiers(), CString("plague"));
  ASSERT_TRUE(Load("WMA = { modifier = { modifier = \"plague\" date = \"1.1.1.0\" } }\n", false));
  const CCountry& country = *State().GetCountry(Tag("WMA").GetIndex());
  ASSERT_EQ(country.GetTimedModifiers().size(), 1u);
  // The total takes part by pointer to its modifier, so being among the contributors shows that
  // the total was built after the timed modifier had been read.
  EXPECT_TRUE(country.GetGlobalModifier().GetContributors().Contains(const_cast<CStaticModifier*>(plague)));
  EXPECT_FALSE(State().GetCountry(Tag("EGT").GetIndex())->GetGlobalModifier().GetContributors().IsEmpty())
      << "the countries without timed modifiers too";
  // Done last, as the checks above use the pointer to the modifier.
  DestroyStaticModifiers();
}

TEST_F(SaveGameTest, RefreshingAllCountriesRebuildsTheirTotalsAsTheLoadDid)
{
  ReadStaticModifiers(*GetStaticModifiers(), *MakeReader("plague = { ic = 1 }\n"));
  const CStaticModifier* plague = FindStaticModifier(*GetStaticModifiers(), CString("plague"));
  ASSERT_TRUE(Load("WMA = { modifier = { modifier = \"plague\" date = \"1.1.1.0\" } }\n", false));
  CCountry& country = *State().GetCountry(Tag("WMA").GetIndex());
  CCountry& other = *State().GetCountry(Tag("EGT").GetIndex());
  // Noted as the load left it, to compare with the total after the refresh.
  const int32_t contributors = other.GetGlobalModifier().GetContributors().GetSize();
  // Both totals are emptied by hand: one country has a timed modifier and the other has none, so
  // the refresh must rebuild either kind.
  country.GetGlobalModifier().Clear();
  other.GetGlobalModifier().Clear();
  State().RefreshAllCountries();
  EXPECT_TRUE(country.GetGlobalModifier().GetContributors().Contains(const_cast<CStaticModifier*>(plague)));
  EXPECT_EQ(other.GetGlobalModifier().GetContributors().GetSize(), contributors);
  DestroyStaticModifiers();
}
