/*
 * Drives the game state through start-up, reset, control of countries, look-ups, the settings file
 * and province values, and compares what its accessors then return. The sample-world tests build
 * on countries and a map read from files, while the controller tests use three countries made by
 * hand. Where ReadGamePlaySettings is used for start-up, the countries, organisation definitions
 * and ideologies a test needs have to be loaded before it, because the state builds its own tables
 * from them. The country table, decision table, id registry, message handler and system are shared
 * beyond a single state object, so tests that change them often put them back by hand. Log output
 * is captured by a RecordingLog made just before the calls it is to observe.
 */
#include "state/gamestate.h"

#include "ai/aistrategy.h"
#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "combat/greatbattle.h"
#include "diplomacy/war.h"
#include "events/decision.h"
#include "events/decisioncommand.h"
#include "ingame/ingameidler.h"
#include "ledger/graphstatistics.h"
#include "map/continent.h"
#include "map/region.h"
#include "orders/battleplan.h"
#include "politics/faction.h"
#include "politics/rebelfaction.h"
#include "economy/provinceeconomy.h"
#include "province/province.h"
#include "source/map/maptestaccess.h"
#include "source/state/statefixtures.h"
#include "state/idcounters.h"
#include "support/takendecisions.h"
#include "support/aiobject.h"
#include "support/ideologies.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/wars.h"
#include "system/clock.h"
#include "system/systeminterface.h"
#include "unit/subunit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string Rgb(const CColor& color)
{
  // Rounding to the nearest whole number matters: a component kept as 10 / 255 can come back
  // slightly below 10 after the multiplication, and a bare cast would then give 9 and miss the
  // text in the colour file.
  auto byte = [](float component) { return std::to_string(static_cast<int>(std::lround(component * 255.0f))); };
  return byte(color.GetRed()) + " " + byte(color.GetGreen()) + " " + byte(color.GetBlue());
}

// "r g b" of every "color = { r g b }" line of the sample world's colour file, in order.
std::vector<std::string> SampleColours()
{
  std::ifstream in(std::string(KESTREL_DATA_DIR) + "/interface/colors.txt");
  std::vector<std::string> colours;
  std::string line;
  while (std::getline(in, line))
  {
    std::istringstream words(line);
    std::string key, equals, open, r, g, b;
    // The words are split at white space, so "color = { 10 20 30 }" gives "10 20 30" and the
    // closing brace is not read. The numbers stay text and are later compared with Rgb, so the
    // file has to write them without leading zeros.
    if (words >> key >> equals >> open >> r >> g >> b && key == "color")
      colours.push_back(r + " " + g + " " + b);
  }
  return colours;
}

std::vector<std::string> RegionColours(const CMap& map)
{
  // Opaque white is taken as the mark of a region without a colour. A region given 255 255 255 by
  // the file would read as "none" too, so the colours used in these tests must not be white.
  std::vector<std::string> colours;
  for (const std::unique_ptr<CRegion>& region : map.GetRegionList())
    colours.push_back(region->GetColor().IsOpaqueWhite() ? "none" : Rgb(region->GetColor()));
  return colours;
}

std::vector<std::string> ContinentColours(const CMap& map)
{
  std::vector<std::string> colours;
  for (const std::unique_ptr<CContinent>& continent : map.GetContinentList())
    colours.push_back(continent->GetColor().IsOpaqueWhite() ? "none" : Rgb(continent->GetColor()));
  return colours;
}

// --- Start-up on the sample world ---

using SampleGameStateTest = StateTest;

TEST_F(SampleGameStateTest, StartUpHoldsTheWorldByIdAndIndexAndColoursTheMap)
{
  ReadSampleCountries();
  const CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  // This call does the start-up work that the rest of the test looks at: the state takes over
  // countries and provinces, makes the request lists, organisations and clock, and colours the
  // map.
  State().ReadGamePlaySettings();
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{});

  const CCountryDataBase& table = *CCountryDataBase::GetInstance();
  const int32_t countries = table.GetCountryCount();
  ASSERT_GE(countries, 5);
  EXPECT_EQ(State().GetCountryCount(), countries);
  // The pointers themselves are compared: the state has to hold the table's own country objects
  // under the same indices, not copies of them.
  for (int32_t index = 0; index < countries; ++index)
    EXPECT_EQ(State().GetCountry(index), table.GetCountry(index));
  // A controller of 0 means the AI, so no country starts in human hands.
  EXPECT_EQ(State().GetControllers(), std::vector<int32_t>(static_cast<size_t>(countries), 0));
  EXPECT_EQ(State().GetRequestListCount(), countries);
  EXPECT_NE(State().GetRequestsTo(countries - 1), nullptr);
  EXPECT_NE(State().GetRequestsFrom(countries - 1), nullptr);
  // The count is one past the last valid index, and the answer there is null rather than a list.
  EXPECT_EQ(State().GetRequestsTo(countries), nullptr);

  ASSERT_EQ(State().GetProvinceCount(), map->GetProvinceCount());
  for (int32_t id = 0; id < map->GetProvinceCount(); ++id)
    EXPECT_EQ(State().GetProvince(id), map->GetProvince(id)) << id;
  EXPECT_EQ(State().GetProvince(map->GetProvinceCount()), nullptr);

  // No organisation was defined in this test, so the single entry at id 0 is the null
  // organisation.
  ASSERT_EQ(State().GetDiplomaticOrganisationCount(), 1);
  ASSERT_NE(State().GetDiplomaticOrganisation(0), nullptr);
  EXPECT_TRUE(State().GetDiplomaticOrganisation(0)->IsNull());

  // Every region of the sample world has provinces: one colour each, in order; the continents start over.
  const std::vector<std::string> colours = SampleColours();
  // This also protects the iterators below: with the five regions of the sample map, begin() + 5
  // stays inside the list.
  ASSERT_GE(colours.size(), map->GetRegionList().size()) << "mapgen writes a colour per region";
  EXPECT_EQ(RegionColours(*map), std::vector<std::string>(colours.begin(), colours.begin() + 5));
  EXPECT_EQ(ContinentColours(*map), std::vector<std::string>(colours.begin(), colours.begin() + 3));
  EXPECT_NE(State().GetClock(), nullptr);
}

TEST_F(SampleGameStateTest, RegionsWithoutProvincesTakeNoColourAndAShortListStartsOver)
{
  Put("interface/colors.txt", "color = { 10 20 30 }\nshade = { 1 1 1 }\ncolor = { 40 50 60 }\n");
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  // The new region goes to place 1, between the first and second sample regions, so the map now
  // has six regions and one of them has no provinces.
  MapTestAccess::InsertRegion(*map, 1, "empty_region");
  RecordingLog log({LOG_KESTREL_ERROR});
  State().AssignColors(*map);
  const std::string a = "10 20 30";
  const std::string b = "40 50 60";
  // The file holds two usable colours. Region 0 takes a, the empty region takes none and uses none
  // up, so region 2 gets b; then the list starts over with a, b, a for the last three.
  EXPECT_EQ(RegionColours(*map), (std::vector<std::string>{a, "none", b, a, b, a}));
  EXPECT_EQ(ContinentColours(*map), (std::vector<std::string>{a, b, a})) << "continents are not tested";
  EXPECT_NE(log.Texts().size(), 0u) << "the unknown key is reported";

  // Neither file yields a colour, the first for want of any line and the second because its key is
  // unknown. With nothing to start over from, every region and continent has to stay uncoloured.
  for (const char* empty : {"", "shade = { 1 1 1 }\n"})
  {
    Put("interface/colors.txt", empty);
    // A new map is needed for each file, since the regions of the earlier one already carry
    // colours that would hide a failure to leave them alone.
    delete GetMap();
    CMap* fresh = LoadSampleMap();
    ASSERT_NE(fresh, nullptr);
    State().AssignColors(*fresh);
    EXPECT_EQ(RegionColours(*fresh), std::vector<std::string>(5, "none")) << empty;
    EXPECT_EQ(ContinentColours(*fresh), std::vector<std::string>(3, "none")) << empty;
  }
}

// --- Reset ---

// An object of the unit id type, which tells when it is deleted.
class CRegisteredUnit : public CReferenceObject
{
public:
  // The flag stays with the caller and is written from the destructor, so it has to outlive the
  // object.
  CRegisteredUnit(uint32_t number, bool* deleted) : CReferenceObject(CID(UNIT_ID_TYPE, number)), m_Deleted(deleted) {}
  ~CRegisteredUnit() override { *m_Deleted = true; }

private:
  bool* m_Deleted;
};

// What a reset decides, as text.
std::string Snapshot(CCurrentGameState& state)
{
  // One string holds everything, so two resets can be compared with a single test and a failure
  // prints both states. The caller must have set up countries 1 and 2, province 1, organisation 3
  // and a map with a region, as these are used without a check.
  std::ostringstream out;
  out << "variables " << state.GetGlobalVariables().IsEmpty() << " flags " << state.GetGlobalFlags().HasSetFlags()
      << " queued " << state.GetQueuedUnitDeletionCount() << " checksums " << state.GetChecksums()[0] << ","
      << state.GetChecksums()[1] << " ais " << state.GetAIs().GetSize() << " wars " << state.GetActiveWars().GetSize()
      << "," << state.GetPreviousWars().GetSize() << " rebels " << state.GetRebelFactions().GetSize() << " sunk "
      << state.GetSunkShips().GetSize() << " plans " << state.GetBattlePlans().GetSize() << " battles "
      << state.GetGreatBattles().GetSize() << " events " << state.GetFiredEventCount() << " majors "
      << state.GetMajorList().GetSize() << "," << state.GetNuclearList().GetSize() << " knowledge "
      << state.GetKnowledgeUpdateList().GetSize() << "," << state.GetSurveillanceList().GetSize() << " hour units "
      << state.GetHourUnits().size() << " statistics " << state.GetIncomeStatistics().GetSeries().size() << ","
      << state.GetNationSizeStatistics().GetSeries().size() << " pride " << (state.GetLastPrideSunk() != nullptr)
      << " flags " << state.AreSupplyDistancesOutdated() << state.AreRegionsCounted() << state.IsDeletingUnit()
      << state.HasAIRunThisHour() << state.IsOOSShown() << state.IsLoadedFromSave() << " speed "
      << state.GetSpeed() << " seconds " << state.GetClockSeconds() << " active " << state.GetActiveFlag()
      << " messages " << CMessageHandler::Get().GetHandledMessages().size() << " losses";
  for (int32_t i = 0; i < CGameState::LAST_BATTLE_LOSS_COUNT; ++i)
    out << " " << state.GetLastBattleLoss(i);
  for (CFaction* faction : state.GetFactions())
    out << " faction " << faction->GetName() << " " << faction->GetNumberOfMembers();
  out << " leader " << state.GetDiplomaticOrganisation(3)->GetLeader().GetTag();
  for (int32_t index = 0; index < state.GetRequestListCount(); ++index)
    out << " requests " << state.GetRequestsTo(index)->GetSize() << "," << state.GetRequestsFrom(index)->GetSize();
  // Country 1 is the attacker and owner that the reset test puts in, and country 2 the one at war
  // with it, so these fields differ from their reset values before the reset.
  const CCountryTag first = state.GetCountry(1)->GetCountryTag();
  out << " owner " << state.GetProvince(1)->GetOwner().GetTag() << " war "
      << state.GetCountry(2)->IsAtWarWith(first) << " workers " << GetMap()->GetRegionList()[0]->GetFreeWorkers();
  out << " players " << state.GetPlayers().GetSize() << " controller " << state.GetController(first) << " ledger "
      << state.GetLedgerSlotText(7) << " difficulty " << state.GetGamePlaySettings().GetDifficulty();
  return out.str();
}

TEST_F(SampleGameStateTest, ASecondResetLeavesTheStateOfTheFirstAndNothingOfTheEarlierGame)
{
  IdRegistry::SetIdBase(0, 1);
  CModifierDefinition::CreateAll();
  LoadIdeologies("group_one = { faction = { tag = \"First Bloc\" } } group_two = { }");
  ReadSampleCountries();
  ASSERT_NE(LoadSampleMap(), nullptr);
  // The definition has to be in the table before ReadGamePlaySettings, which makes the
  // organisations from it; only then does id 3 lead to a real one.
  CDiplomaticOrganisationTable::Get()->AddDefinition({3, "ACC", "Accord"});
  CCurrentGameState& state = State();
  state.ReadGamePlaySettings();
  ASSERT_EQ(state.GetFactions().GetSize(), 1) << "one group has a faction";
  ASSERT_NE(state.GetDiplomaticOrganisation(3), nullptr);
  EXPECT_FALSE(state.GetDiplomaticOrganisation(3)->IsNull());

  // An earlier game.
  const CCountryTag first = state.GetCountry(1)->GetCountryTag();
  const CCountryTag second = state.GetCountry(2)->GetCountryTag();
  state.GetGlobalVariables().SetVariable("wars", CFixedPoint(2));
  state.GetGlobalFlags().SetFlag("started");
  state.QueueUnitDeletion(CID(UNIT_ID_TYPE, 4));
  state.SetChecksums(12, 34);
  // The AI, the wars and the other objects made with new below are handed over to the state's
  // lists, and the test does not delete them itself.
  state.GetAIs().Append(new CTorAI(first));
  auto* war = new CWar("First War");
  war->AddAttacker(first);
  war->AddDefender(second);
  state.GetActiveWars().Append(war);
  state.GetPreviousWars().Append(new CWar("Old War"));
  state.GetRebelFactions().Append(new CRebelFaction);
  auto* ship = new CShip;
  state.GetSunkShips().Append(ship);
  // The same ship is in the sunk list and named as the last pride lost, so the reset has to clear
  // both places; the snapshot reports them separately.
  state.SetLastPrideSinking(ship, nullptr);
  state.GetBattlePlans().Append(new CBattlePlan);
  state.GetGreatBattles().Append(new CGreatBattle);
  // The event lives on the stack, so it is still there after the reset and can be asked about
  // again by its address.
  const CReferenceObject event(CID(40, 7));
  state.AddFiredEvent(&event);
  state.GetMajorList().Append(first);
  state.GetNuclearList().Append(second);
  state.GetKnowledgeUpdateList().Append(3);
  state.GetSurveillanceList().Append(state.GetProvince(3));
  // A null entry is enough here, because the snapshot looks at the size of the list and not at its
  // units.
  state.GetHourUnits().push_back(nullptr);
  state.GetNationSizeStatistics().AddPoint(first.GetTag(), 2, 1936);
  state.GetFactions().GetHeadData()->AddMember(first);
  state.GetDiplomaticOrganisation(3)->SetLeader(first);
  state.GetRequestsTo(1)->Append(SAlliedObjectiveRequest{5, {}});
  state.GetRequestsFrom(2)->Append(SAlliedObjectiveRequest{5, {}});
  state.GetProvince(1)->SetOwner(first);
  // The war list above and the relation between the two countries are separate records, so the war
  // is also started here to give the reset a relation to end.
  StartWar(state.GetCountry(2)->GetCountryTag(), first);
  GetMap()->GetRegionList()[0]->SetFreeWorkers(9);
  for (int32_t i = 0; i < CGameState::LAST_BATTLE_LOSS_COUNT; ++i)
    state.SetLastBattleLoss(i, 100 + i);
  state.SetSupplyDistancesOutdated(true);
  state.SetRegionsCounted(true);
  state.SetDeletingUnit(true);
  state.SetAIRanThisHour(true);
  state.SetOOSShown(true);
  state.SetLoadedFromSave();
  state.SetActiveFlag(true);
  // The null message type serves to leave one handled message behind, so that the 0 in the
  // snapshot is the work of the reset.
  CMessageHandler::Get().HandleMessage(CMessage(&CMessageHandler::GetNullMessageType(), {}, first, nullptr, second));
  CDecisionTable::Get().Read(*MakeReader("political_decisions = { taken_before = { } }"));
  CEventScope scope(7);
  scope.country = first;
  // The decision is taken by running its command, and the count of 1 is checked first; otherwise
  // the 0 after the reset would prove nothing.
  CExecuteDecisionCommand(CString("taken_before"), scope).Execute();
  ASSERT_EQ(CountTakenDecisions(*first.GetCountry(), "taken_before"), 1);
  bool unitDeleted = false;
  // No pointer is kept, so the reset can reach this object only through its registered id.
  new CRegisteredUnit(2, &unitDeleted);
  // A save may name a unit above its counter.
  bool aboveCounterDeleted = false;
  new CRegisteredUnit(90, &aboveCounterDeleted);
  // The counter stands at 3, between the two units numbered 2 and 90. A reset that walked the
  // numbers up to the counter would delete the first and miss the second.
  SetUnitIdCounter(3);
  // What a reset keeps.
  state.AddPlayer(CPlayer("Ann", 1));
  state.SetController(first, 1);
  state.SetLedgerSlot(7, "slot", 1);
  state.GetGamePlaySettings().SetValues({4, 1});

  state.Reset();
  const std::string once = Snapshot(state);
  EXPECT_TRUE(unitDeleted) << "objects of the unit id type are deleted";
  EXPECT_TRUE(aboveCounterDeleted) << "whatever their number";
  EXPECT_TRUE(state.GetGlobalVariables().IsEmpty()) << "no variable of the earlier game";
  EXPECT_EQ(state.GetQueuedUnitDeletionCount(), 0) << "no queued id";
  EXPECT_EQ(state.GetChecksums(), (std::array<int32_t, 2>{0, 0})) << "no generator position";
  EXPECT_EQ(state.GetFiredEventCount(), 0);
  EXPECT_FALSE(state.IsEventFired(&event));
  EXPECT_EQ(state.GetRequestListCount(), state.GetCountryCount());
  EXPECT_EQ(CountTakenDecisions(*first.GetCountry(), "taken_before"), 0) << "no decision taken";
  // The table is cleared only now, after the count of taken decisions above has looked the
  // decision up by name.
  CDecisionTable::Get().Clear();
  // The six zeros after "flags" are the supply, region, unit deletion, AI run, OOS and
  // loaded-from-save flags in that order. The six request pairs stand for the null country and
  // five others, and "---" is the tag of no country.
  EXPECT_EQ(once, "variables 1 flags 0 queued 0 checksums 0,0 ais 0 wars 0,0 rebels 0 sunk 0 plans 0 battles 0 "
                  "events 0 majors 0,0 knowledge 0,0 hour units 0 statistics 0,0 pride 0 flags 000000 speed 0 "
                  "seconds 0 active 0 messages 0 losses 0 0 0 0 0 0 faction First Bloc 0 leader --- requests 0,0 requests 0,0 "
                  "requests 0,0 requests 0,0 requests 0,0 requests 0,0 owner --- war 0 workers 0 players 1 "
                  "controller 1 ledger slot difficulty 4");

  // The second reset starts from a state that is already empty, so it also shows that a reset
  // copes with empty lists and adds nothing of its own.
  state.Reset();
  EXPECT_EQ(Snapshot(state), once);
  // The unit counter and the id registry are not part of the state, so they are put back here for
  // the tests that follow.
  SetUnitIdCounter(1);
  IdRegistry::Shutdown();
}

TEST_F(SampleGameStateTest, AResetDeletesTheAIsWithALineEachOnlyWhileTheDebugLogIsOn)
{
  ReadSampleCountries();
  State().SetCountries(*CCountryDataBase::GetInstance());
  const CCountryTag first = State().GetCountry(1)->GetCountryTag();
  const CCountryTag second = State().GetCountry(2)->GetCountryTag();
  RecordingLog log({LOG_VAK_DEBUG});
  // The second country gets its AI first, so the log lines further down show that deletion follows
  // the order of the AI list and not that of the countries.
  GiveAIObject(second);
  GiveAIObject(first);
  State().Reset();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(State().GetAIs().IsEmpty());
  EXPECT_FALSE(first.GetCountry()->HasAI()) << "no country names a deleted object";
  EXPECT_FALSE(second.GetCountry()->HasAI());

  const ScopedLogSettings debug("debug_log = yes");
  // The first reset deleted both AIs, so they are given again. The debug setting holds until the
  // object above goes out of scope at the end of the test.
  GiveAIObject(second);
  GiveAIObject(first);
  State().Reset();
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Deleting AI " + second.GetName().GetString(),
                                                          "Deleting AI " + first.GetName().GetString()}));
  // If the name were the same as the tag, the lines above could not tell which of the two was
  // logged.
  EXPECT_NE(second.GetName(), CString(second.GetTag())) << "the localised name";
}

// --- Players and controllers ---

// Countries made by hand: AAA, BBB and CCC after the null country, each named by its tag.
class ControllerTest : public StateTest
{
protected:
  // The countries must be in the table before SetCountries hands it to the state. Indices then run
  // from 0 for the null country to 3 for CCC, which is the order of the controller lists expected
  // below.
  void SetUp() override
  {
    StateTest::SetUp();
    for (const char* tag : {"AAA", "BBB", "CCC"})
      CCountryDataBase::GetInstance()->AddCountry(tag);
    State().SetCountries(*CCountryDataBase::GetInstance());
  }

  static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }
};

// A province id is queued for the next hour's knowledge update; -1 asks for everything and goes first, with a
// line naming the caller while the debug log is on; anything else is no request.
TEST_F(ControllerTest, KnowledgeRequestsQueueProvincesAndPutTheFullRecomputeFirst)
{
  // Copies the state's own list type into a vector, so that contents and order can be compared in
  // one step.
  const auto list = []
  {
    std::vector<int32_t> ids;
    for (const int32_t id : State().GetKnowledgeUpdateList())
      ids.push_back(id);
    return ids;
  };
  RecordingLog log({LOG_VAK_DEBUG});
  // 0 and -2 are the neighbours of -1 on either side, and neither may be queued or taken for the
  // full recompute.
  State().UpdateAll(0, "test", 1);
  State().UpdateAll(-2, "test", 2);
  EXPECT_TRUE(list().empty());
  State().UpdateAll(5, "test", 3);
  State().UpdateAll(-1, "test", 4);
  // 5 was queued first, -1 went in front of it, and 17 goes to the end, which gives -1, 5, 17.
  State().UpdateAll(17, "test", 5);
  EXPECT_EQ(list(), (std::vector<int32_t>{-1, 5, 17}));
  EXPECT_TRUE(log.Lines().empty());

  const ScopedLogSettings debug("debug_log = yes");
  // A second full request is not merged with the one already waiting, so -1 stands in the list
  // twice.
  State().UpdateAll(-1, "province.cpp", 77);
  EXPECT_EQ(list(), (std::vector<int32_t>{-1, -1, 5, 17}));
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"--------UPDATE ALL------- called by: province.cpp  77"});
  State().GetKnowledgeUpdateList().RemoveAll();
}

TEST_F(ControllerTest, OnlyTheLocalPlayersControllerMakesTheLocalCountry)
{
  EXPECT_FALSE(State().HasPlayersChanged());
  State().SetController(Tag("BBB"), 2);
  EXPECT_EQ(State().GetController(Tag("BBB")), 2);
  EXPECT_FALSE(State().IsAIControlled(Tag("BBB")));
  EXPECT_TRUE(State().GetLocalCountry().IsNull()) << "a remote player";
  // The question returns the flag and clears it in one go, so the order of these two lines matters
  // and a caller gets a yes once per change.
  EXPECT_TRUE(State().HasPlayersChanged());
  EXPECT_FALSE(State().HasPlayersChanged()) << "the question clears it";

  // Machine 1 is the local one here, unlike the 2 given to BBB above.
  State().SetController(Tag("CCC"), 1);
  EXPECT_EQ(State().GetLocalCountry().GetIndex(), Tag("CCC").GetIndex());
  // Index 9 lies beyond the four controllers, so the call must change neither a controller nor the
  // local country; reading that index gives 0.
  State().SetController(CCountryTag("ZZZ", 9), 1);
  EXPECT_EQ(State().GetLocalCountry().GetIndex(), Tag("CCC").GetIndex()) << "a tag outside the table";
  EXPECT_EQ(State().GetController(CCountryTag("ZZZ", 9)), 0);

  State().ResetPlayers();
  EXPECT_EQ(State().GetControllers(), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_TRUE(State().GetLocalCountry().IsNull());
}

TEST_F(ControllerTest, AHumanControllerOfACountryNoPlayerHoldsGoesBackToTheAI)
{
  CPlayer holder("Ann", 1);
  holder.SetCountry(Tag("BBB"));
  State().AddPlayer(holder);
  // Machine 1 has a player, but that player holds BBB, so AAA is not covered by him. CCC names
  // machine 5, which has no player at all. Only BBB has both the right machine and the right
  // country.
  State().SetController(Tag("AAA"), 1);
  State().SetController(Tag("BBB"), 1);
  State().SetController(Tag("CCC"), 5);
  RecordingLog log({LOG_ERROR});
  State().AssignControllers();
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{
                                    "Human controller set for AAA, human does not exist. AI takes over",
                                    "Human controller set for CCC, human does not exist. AI takes over"}));
  EXPECT_EQ(State().GetControllers(), (std::vector<int32_t>{0, 0, 1, 0}));
  log.Clear();
  // The first run set the two controllers to 0, so this one finds nothing left to correct or
  // report.
  State().AssignControllers();
  EXPECT_TRUE(log.Lines().empty()) << "once per country";
}

TEST_F(ControllerTest, PlayersAreFoundByMachine)
{
  CInGameIdler idler;
  EXPECT_EQ(State().GetLocalPlayer().GetMachineId(), -1) << "the default player without a game";
  State().AddPlayer(CPlayer("Remote", 4));
  State().AddPlayer(CPlayer("Here", idler.GetMachineId()));
  // Two players share this machine on purpose: the look-up has to give the first, and the second
  // has to turn up once the first is removed.
  State().AddPlayer(CPlayer("Again", idler.GetMachineId()));
  EXPECT_TRUE(State().HasPlayersChanged());
  State().SetInGameIdler(&idler);
  EXPECT_EQ(State().GetLocalPlayer().GetName(), CString("Here")) << "the first of this machine";
  EXPECT_EQ(State().GetCountry(2)->GetInGameIdler(), &idler) << "the countries are handed the controller";
  EXPECT_EQ(State().FindPlayerByMachine(4).GetName(), CString("Remote"));

  // Players are matched by machine and not by name, as the empty name shows. No entry has machine
  // 9, so all three stay, yet the change is still flagged.
  State().RemovePlayer(CPlayer("", 9));
  EXPECT_TRUE(State().HasPlayersChanged()) << "even when no player of the machine is there";
  EXPECT_EQ(State().GetPlayers().GetSize(), 3);
  State().RemovePlayer(CPlayer("", idler.GetMachineId()));
  EXPECT_EQ(State().GetLocalPlayer().GetName(), CString("Again"));

  // Forgetting a machine differs from removing a player: "Remote" and "Again" both stay in the
  // list, but the look-up no longer finds one for this machine.
  State().ForgetMachine(idler.GetMachineId());
  EXPECT_EQ(State().GetLocalPlayer().GetMachineId(), -1) << "the default player again";
  EXPECT_EQ(State().GetLocalPlayer().GetAutomation(CPlayer::AUTOMATION_PRODUCTION), 0);
  EXPECT_TRUE(State().GetLocalPlayer().GetCountry().IsNull());
  EXPECT_EQ(State().GetPlayers().GetSize(), 2) << "the entry stays";
  // The idler is a local of this test and the state and its countries point to it, so the pointer
  // is taken back before it goes out of scope.
  State().SetInGameIdler(nullptr);
}

// --- Look-ups ---

TEST_F(ControllerTest, LookUpsOfEventsOrganisationsFactionsAndWars)
{
  const CReferenceObject event(CID(40, 12));
  const CReferenceObject sameId(CID(40, 12));
  // Its number is larger by exactly the bucket count, so both events share a bucket if buckets go
  // by remainder. Both have to be found there, while an equal id at another address does not count
  // as fired.
  const CReferenceObject sameBucket(CID(40, 12 + CGameState::FIRED_EVENT_BUCKET_COUNT));
  State().AddFiredEvent(&event);
  State().AddFiredEvent(&sameBucket);
  EXPECT_TRUE(State().IsEventFired(&event));
  EXPECT_TRUE(State().IsEventFired(&sameBucket));
  EXPECT_FALSE(State().IsEventFired(&sameId)) << "another object of the same id";
  EXPECT_EQ(State().GetFiredEventCount(), 2);

  CDiplomaticOrganisationTable::Get()->AddDefinition({4, "Lig", "League of Ports"});
  CDiplomaticOrganisationTable::Get()->AddDefinition({2, "Co", "Concord"});
  LoadIdeologies("free = { faction = { tag = \"Free Nations\" } }");
  State().ReadGamePlaySettings();
  struct SCase
  {
    const char* text;
    // 0 marks a text that must find nothing.
    uint32_t id;
  };
  // Case is ignored. The text may run on past the short name, as LIGHT does past Lig, but Li stops
  // short of it and fits no name either. Lea is enough to find League of Ports by its full name.
  for (const SCase& c : {SCase{"LIGHT", 4}, SCase{"lig", 4}, SCase{"leaGUE", 4}, SCase{"CON", 2}, SCase{"co", 2},
                         SCase{"Lea", 4}, SCase{"Li", 0}, SCase{"xyz", 0}})
  {
    const CDiplomaticOrganisation* found = State().FindDiplomaticOrganisation(c.text);
    if (c.id == 0)
      EXPECT_EQ(found, nullptr) << c.text;
    else
      EXPECT_EQ(found, State().GetDiplomaticOrganisation(c.id)) << c.text;
  }

  EXPECT_EQ(State().GetFactionByName("Free Nations")->GetName(), CString("Free Nations"));
  EXPECT_FALSE(State().GetFactionByName("free nations")->IsValid()) << "the null faction: names are exact";

  State().GetPreviousWars().Append(new CWar("The Long War"));
  // War names are compared whole and with case, and a war that is already over still keeps its
  // name in use.
  EXPECT_TRUE(State().IsWarNameUsed("The Long War"));
  EXPECT_FALSE(State().IsWarNameUsed("The long War"));
  EXPECT_FALSE(State().IsWarNameUsed("The Long"));
}

TEST_F(ControllerTest, LedgerSlotsAndQueuedUnitsKeepTheirOrder)
{
  State().SetLedgerSlot(0, "first", 7);
  // The slot count itself is the first index outside, so this text is dropped and reading that
  // slot gives an empty one.
  State().SetLedgerSlot(CGameState::LEDGER_SLOT_COUNT, "outside", 1);
  EXPECT_EQ(State().GetLedgerSlotText(0), CString("first"));
  EXPECT_TRUE(State().IsLedgerSlotFlagSet(0)) << "any flag but 0 is 1";
  State().SetLedgerSlot(0, "first", 0);
  EXPECT_FALSE(State().IsLedgerSlotFlagSet(0));
  EXPECT_EQ(State().GetLedgerSlotText(CGameState::LEDGER_SLOT_COUNT), CString());

  // The larger number is queued first, so getting 8 and then 3 shows that units leave in the order
  // they came and are not sorted by id.
  State().QueueUnitDeletion(CID(UNIT_ID_TYPE, 8));
  State().QueueUnitDeletion(CID(UNIT_ID_TYPE, 3));
  CID unit;
  ASSERT_TRUE(State().PopUnitDeletion(unit));
  EXPECT_EQ(unit, CID(UNIT_ID_TYPE, 8));
  ASSERT_TRUE(State().PopUnitDeletion(unit));
  EXPECT_EQ(unit, CID(UNIT_ID_TYPE, 3));
  EXPECT_FALSE(State().PopUnitDeletion(unit));
}

// --- "gameplaysettings.txt" ---

struct SSettingsFileCase
{
  const char* name;
  // Null means that the file is not written at all, which is different from a file with an empty
  // list.
  const char* gameFile;
  // An empty name means that no mod is in use.
  const char* mod;
  const char* modFile;
  // The mode chosen before the file is read; otherwise a new game state's.
  bool arcadeBefore;
  int32_t difficulty;
  int32_t mode;
  // Counts the lines of both recorded error categories together.
  size_t errorLines;
};

class GamePlaySettingsFileTest : public StateTest, public ::testing::WithParamInterface<SSettingsFileCase>
{
};

TEST_P(GamePlaySettingsFileTest, TheFileOfTheGameOrOfTheModPresetsTheSettings)
{
  const SSettingsFileCase& c = GetParam();
  if (c.gameFile != nullptr)
    Put("gameplaysettings.txt", c.gameFile);
  if (c.modFile != nullptr)
    Put(std::string("mod/") + c.mod + "/gameplaysettings.txt", c.modFile);
  GetSettings()->SetModName(c.mod);
  // Starting in arcade mode shows whether a file that gives the difficulty alone leaves the mode
  // as it was; with the default 0 that could not be seen.
  if (c.arcadeBefore)
    State().GetGamePlaySettings().SetValues({CGamePlaySettings::DIFFICULTY_NORMAL, CGamePlaySettings::MODE_ARCADE});
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  State().ReadGamePlaySettings();
  EXPECT_EQ(State().GetGamePlaySettings().GetDifficulty(), c.difficulty);
  EXPECT_EQ(State().GetGamePlaySettings().GetMode(), c.mode);
  EXPECT_EQ(log.Lines().size(), c.errorLines) << ::testing::PrintToString(log.TrimmedTexts());
}

// A game-play settings file with the list of setgameplayoptions.
#define SETTINGS_FILE(list) "gameplaysettings = { setgameplayoptions = { " list " } }"

// The three numbers at the end of a case are difficulty, mode and error lines. With "7 1" the 7 is
// refused and 2 stays, but mode 1 is taken. In "hard 1" the word uses up the first place, so 1 is
// still the mode. A mod without the file gets the defaults, not the game's 4 and 1. A mod name
// leading out of its folder is reported and its file is not used. An unknown key costs one line,
// and reading goes on to the settings.
INSTANTIATE_TEST_SUITE_P(
    Cases, GamePlaySettingsFileTest,
    ::testing::Values(
        SSettingsFileCase{"Missing", nullptr, "", nullptr, false, 2, 0, 0},
        SSettingsFileCase{"DifficultyAlone", SETTINGS_FILE("4"), "", nullptr, true, 4, 1, 0},
        SSettingsFileCase{"Both", SETTINGS_FILE("1 1"), "", nullptr, false, 1, 1, 0},
        SSettingsFileCase{"ThreeNumbers", SETTINGS_FILE("3 1 0"), "", nullptr, false, 3, 1, 0},
        SSettingsFileCase{"DifficultyOutOfRange", SETTINGS_FILE("7 1"), "", nullptr, false, 2, 1, 1},
        SSettingsFileCase{"ModeOutOfRange", SETTINGS_FILE("0 -1"), "", nullptr, false, 0, 0, 1},
        SSettingsFileCase{"NoNumberKeepsItsPlace", SETTINGS_FILE("hard 1"), "", nullptr, false, 2, 1, 1},
        SSettingsFileCase{"EmptyList", SETTINGS_FILE(""), "", nullptr, false, 2, 0, 0},
        SSettingsFileCase{"TheModsFileAlone", SETTINGS_FILE("4 1"), "testmod", SETTINGS_FILE("0"), false, 0, 0, 0},
        SSettingsFileCase{"AModWithoutAFile", SETTINGS_FILE("4 1"), "testmod", nullptr, false, 2, 0, 0},
        SSettingsFileCase{"AModNameThatLeavesItsFolder", nullptr, "../testmod", SETTINGS_FILE("4 1"), false, 2, 0, 1},
        SSettingsFileCase{"AnotherKeyOfTheSaveBody", "unknown_key = 5\n" SETTINGS_FILE("3"), "", nullptr, false, 3, 0,
                          1}),
    [](const ::testing::TestParamInfo<SSettingsFileCase>& info) { return std::string(info.param.name); });
#undef SETTINGS_FILE

// --- Province values and convoys ---

TEST_F(ControllerTest, EveryProvinceWeighsItsOutputAgainstTheLargestAndTheAverage)
{
  // The state is given bare pointers, so this vector keeps the provinces alive for the length of
  // the test.
  std::vector<std::unique_ptr<CProvince>> owned;
  std::vector<CProvince*> provinces;
  for (const int32_t value : {2, 6, 4})
  {
    owned.push_back(std::make_unique<CProvince>(static_cast<int32_t>(owned.size()), nullptr));
    CProvinceEconomy& economy = owned.back()->GetProvinceEconomy();
    // Services, consumption and income add up to the listed value: for 6 that is 5 + 0.5 + 0.5.
    economy.SetServices(CFixedPoint(value - 1));
    economy.SetConsumption(CFixedPoint(0.5));
    economy.SetIncome(CFixedPoint(0.5));
    provinces.push_back(owned.back().get());
    // One null convoy per province gives UpdateConvoyAreas something to clear.
    owned.back()->GetConvoys().push_back(nullptr);
  }
  // The null entry counts as a province of the state but not towards the average: 12 / 3 gives the
  // 4 used below, where 12 / 4 would give 3.
  provinces.push_back(nullptr);
  State().SetProvinces(provinces);
  EXPECT_EQ(State().GetProvinceCount(), 4);
  // Largest 6, average 4: below it 2 / (2 x 4), at it one half, above it 6 / (2 x 6) + one half; times 10.
  State().UpdateProvinceValues();
  EXPECT_EQ(owned[0]->GetDevelopmentRatio(), 2500);
  EXPECT_EQ(owned[1]->GetDevelopmentRatio(), 10000);
  EXPECT_EQ(owned[2]->GetDevelopmentRatio(), 5000);

  State().UpdateConvoyAreas();
  for (const std::unique_ptr<CProvince>& province : owned)
    EXPECT_TRUE(province->GetConvoys().empty());
  // The state must let go of the provinces before the vector that owns them ends. The call after
  // it shows that an empty list, with no average to divide by, is accepted.
  State().SetProvinces(std::vector<CProvince*>());
  State().UpdateProvinceValues();
}

// --- What a test can put in ---

class CountingClock : public CNullClock
{
public:
  // The count is kept outside the clock, so it can still be read without reaching the clock itself
  // and adds up over several clocks.
  explicit CountingClock(int* starts) : m_Starts(starts) {}
  void Start() override { ++*m_Starts; }

private:
  int* m_Starts;
};

class ClockSystem : public CNullSystem
{
public:
  CClock* CreateClock() override { return new CountingClock(&starts); }
  // Every clock made by this system raises the same number.
  int starts = 0;
};

TEST_F(ControllerTest, TheClockComesFromTheSystemAndTheAISeedFromItsSource)
{
  ClockSystem system;
  SetSystem(&system);
  // Putting the system in place may already start clocks, so the test measures the increase from
  // here and not the total.
  const int engineStarts = system.starts;
  State().ReadGamePlaySettings();
  EXPECT_NE(dynamic_cast<CountingClock*>(State().GetClock()), nullptr);
  EXPECT_EQ(system.starts, engineStarts + 1) << "made and started";
  // The state goes first, because its clock points to the counter inside the local system; the
  // system is taken out of use after that.
  CCurrentGameState::DestroyInstance();
  SetSystem(nullptr);

  // The source is set before State() is called again, so the new state can take its seed from it.
  CGameState::SetAISeedSource([] { return 4711; });
  CSimpleRandom expected;
  expected.Seed(4711);
  EXPECT_EQ(State().GetAIRandom(), expected.GetInteger());
  // The second draw has to go on in the sequence; a state that seeded again for each draw would
  // return the first number twice.
  EXPECT_EQ(State().GetAIRandom(), expected.GetInteger());
  // The source is static and would otherwise stay in force for later tests.
  CGameState::SetAISeedSource(nullptr);
}
} // namespace
