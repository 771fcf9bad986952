/*
 * Checks how much each country knows of a province, on a scale up to 10, and the view derived from
 * it for the player's side. The tests set up control, spies, units, codes or reveals on a small
 * sample world, run the day's full recompute or the hour's update of a list of province ids, and
 * read the levels back. The hour's update builds on the levels already there, while surveillance
 * and reveals carry state from one run to the next. The last tests use the knowledge tables alone,
 * without a world.
 */
#include "state/provinceknowledge.h"

#include "country/country.h"
#include "ingame/ingameidler.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "support/provincetestaccess.h"
#include "state/currentgamestate.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "support/wars.h"
#include "technology/technologystatus.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
CProvinceKnowledge& Knowledge() { return GetProvinceKnowledge(State()); }

// The west holds 1-5 and plays; the east holds 6-9. Amberton (3) faces Dunmere (9) across the narrows;
// Eastgate (6) borders Frosthold (7); the Middle Sea is 11.
class ProvinceKnowledgeTest : public SampleWorldTest
{
protected:
  // The countries get their land before the country table is handed to the game state. The west is
  // the local country, so views are the west's until a test changes that. The unit types differ in
  // what gives knowledge: the scout has only a surface detection of 3, the spyplane only an intel
  // level of 6, the rifles neither.
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    m_North = AddCountry("NOR");
    Give(m_West, {1, 2, 3, 4, 5});
    Give(m_East, {6, 7, 8, 9});
    State().SetCountries(*CCountryDataBase::GetInstance());
    State().SetLocalCountry(m_West);
    State().SetCurrentDate(CTorDate::FromText("1936.1.1.0"));
    LoadUnitTypes({"scout = { type = air max_strength = 1 surface_detection = 3 }",
                   "spyplane = { type = air max_strength = 1 intel_level = 6 }",
                   "rifles = { type = land max_strength = 1 }"});
  }

  // The units go before the sub-unit types they were created from. The fog is turned on again
  // because a test may have switched it off in the shared game state.
  void TearDown() override
  {
    m_Units.clear();
    State().SetFogOfWar(true);
    DestroySubUnitDataBase();
    SampleWorldTest::TearDown();
  }

  // The fixture owns the unit, so the returned reference is good until m_Units is cleared; placing
  // more units does not move it. A null type gives a unit without sub-units, which is enough for
  // the fleet in port.
  CUnit& Place(CUnit::EKind kind, const CCountryTag& owner, const char* type, int32_t at)
  {
    if (kind == CUnit::KIND_NAVY)
      m_Units.push_back(std::make_unique<CNavy>(owner));
    else
      m_Units.push_back(std::make_unique<CUnit>(kind, owner));
    if (type != nullptr)
      m_Units.back()->AddSubUnit(CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type)));
    m_Units.back()->MoveTo(&Province(at));
    return *m_Units.back();
  }

  // Replaces the codes of the country: the reset comes first so that a second call does not build
  // on the first. It also means that a code left out of the text does not linger from an earlier
  // call.
  static void SetCodes(const CCountryTag& tag, const std::string& values)
  {
    CTechnologyStatus& status = tag.GetCountry()->GetTechnologyStatus();
    CTechStatistics statistics;
    MakeReader(values, false, "codes.txt")->ReadObject(statistics);
    status.ResetStatistics();
    status.AddStatistics(statistics, CFixedPoint::One());
  }

  // Reads through the province and not from the stored table. The two differ when the fog is off:
  // the province then answers 10 while the stored level is 0.
  int32_t Level(int32_t province, const CCountryTag& tag) { return Province(province).GetIntelLevel(tag); }

  CCountryTag m_West;
  CCountryTag m_East;
  CCountryTag m_North;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};

TEST_F(ProvinceKnowledgeTest, ControllersKnowTheirLandTheirBordersAtThreeAndSpiesGiveEveryOtherCountryOne)
{
  RecomputeProvinceKnowledge(State());
  EXPECT_EQ(Level(3, m_West), 10);
  EXPECT_EQ(Level(9, m_East), 10);
  EXPECT_EQ(Level(9, m_West), 3) << "across the narrows from Amberton";
  EXPECT_EQ(Level(3, m_East), 3);
  EXPECT_EQ(Level(6, m_West), 1) << "spies alone";
  EXPECT_EQ(Level(6, m_North), 1);
  EXPECT_EQ(Knowledge().GetViewLevel(3), 10);
  EXPECT_EQ(Knowledge().GetViewLevel(9), 3);
  EXPECT_EQ(Knowledge().GetViewLevel(6), 1);
  EXPECT_EQ(Knowledge().GetViewLevel(7), 1) << "the east's own knowledge is not the west's view";

  // The view is the player's side's; the next day, when the spies' view is set again.
  State().SetLocalCountry(m_North);
  State().SetCurrentDate(CTorDate::FromHours(State().GetCurrentDate().GetHours() + 24));
  RecomputeProvinceKnowledge(State());
  EXPECT_EQ(Knowledge().GetViewLevel(3), 1) << "the north is nobody's ally";
}

// Spies above level 0 give their country a third of their level and one on the controller's land, the view the
// highest of the player's side; the day's recompute reads them as the hour's update of a province does.
TEST_F(ProvinceKnowledgeTest, SpiesGiveTheirCountryAThirdOfTheirLevelAndTheViewThePlayersSideHighest)
{
  struct SSpies
  {
    const CCountryTag* owner;
    const CCountryTag* target;
    CFixedPoint level;
  };
  // Raw values are thousandths, and the third of a level is cut to a whole number before the one
  // is added. Level 9 gives 3 + 1 = 4 and 6 gives 2 + 1 = 3; 3.5 gives 1 + 1 = 2, while 2.999
  // stays just short of a whole third and gives 0 + 1 = 1.
  const SSpies spies[] = {
      {&m_North, &m_East, CFixedPoint(9)},
      {&m_West, &m_East, CFixedPoint(6)},
      {&m_East, &m_West, CFixedPoint::FromRaw(3500)},
      {&m_North, &m_West, CFixedPoint::FromRaw(2999)},
      {&m_East, &m_North, CFixedPoint(10)},
  };
  for (const SSpies& entry : spies)
    entry.owner->GetCountry()->GetSpyPresence(*entry.target)->SetLevel(entry.level);
  struct SCase
  {
    int32_t province;
    const CCountryTag* country;
    int32_t level;
  };
  const SCase cases[] = {
      {6, &m_North, 4}, {7, &m_North, 4}, {6, &m_West, 3}, {1, &m_East, 2}, {1, &m_North, 1},
  };
  // The daily pass has to run first: the hourly one then starts from levels and surveillance that
  // are a day old.
  for (const bool hourly : {false, true})
  {
    RecomputeProvinceKnowledge(State());
    if (hourly)
    {
      // A day on, each of the provinces alone, from its stale surveillance.
      State().SetCurrentDate(CTorDate::FromHours(State().GetCurrentDate().GetHours() + 24));
      CList<int32_t> ids;
      for (const int32_t id : {1, 6, 7})
        ids.Append(id);
      UpdateProvinceKnowledge(State(), ids);
    }
    for (const SCase& c : cases)
      EXPECT_EQ(Level(c.province, *c.country), c.level)
          << (hourly ? "hour: " : "day: ") << c.province << " " << c.country->GetTag();
    // The north knows this province at 4, but it is not on the west's side, so the view stays at
    // the west's 3.
    EXPECT_EQ(Knowledge().GetViewLevel(6), 3) << (hourly ? "hour" : "day") << ": the west's own spies";
  }
}

TEST_F(ProvinceKnowledgeTest, ForeignUnitsGiveTheirCountryLevelsByKindInLandAndAtSea)
{
  struct SCase
  {
    const char* what;
    CUnit::EKind kind;
    const char* type;
    int32_t at;
    int32_t level;
  };
  // The place counts as well as the type: the spyplane gives 6 over land and 8 at sea, the scout 3
  // over land and 2 at sea.
  const SCase cases[] = {
      {"an army", CUnit::KIND_DIVISION, "rifles", 6, 5},
      {"a fleet in port", CUnit::KIND_NAVY, nullptr, 6, 2},
      {"an air unit away from its base: its detection", CUnit::KIND_AIR, "scout", 6, 3},
      {"an air unit with an intel level: that level", CUnit::KIND_AIR, "spyplane", 6, 6},
      {"an air unit at sea without one", CUnit::KIND_AIR, "scout", 11, 2},
      {"an air unit at sea with one", CUnit::KIND_AIR, "spyplane", 11, 8},
  };
  for (const SCase& test : cases)
  {
    // Units and surveyed provinces of the case before are removed, so that a level or a list entry
    // can come only from the one unit placed here.
    m_Units.clear();
    State().GetSurveillanceList().RemoveAll();
    CUnit& unit = Place(test.kind, m_West, test.type, test.at);
    RecomputeProvinceKnowledge(State());
    EXPECT_EQ(Level(test.at, m_West), test.level) << test.what;
    const bool surveyed = std::string(test.type != nullptr ? test.type : "") == "spyplane";
    // Only the plane with an intel level is recorded as the source of a surveillance; in the other
    // cases the number stays 0. Of the two spyplane cases, only the one at sea also puts its
    // province on the game state's list.
    EXPECT_EQ(Knowledge().GetSurveillance(test.at).sourceUnit, surveyed ? unit.GetId().GetNumber() : 0u) << test.what;
    EXPECT_EQ(State().GetSurveillanceList().Contains(&Province(test.at)), surveyed && test.at == 11) << test.what;
  }
}

TEST_F(ProvinceKnowledgeTest, AReconPlaneOverEnemyLandReportsTheEnemyUnitsItFindsOnceTheGameRuns)
{
  StartWar(m_West, m_East);
  CMessageHandler::Get().AddMessageType("SPOTTEDBYRECON");
  Place(CUnit::KIND_AIR, m_West, "spyplane", 6).SetName(CString("Eyes"));
  Place(CUnit::KIND_DIVISION, m_East, "rifles", 6).SetName(CString("Guard"));
  // A third country's division stands in the same province. The west is not at war with the north,
  // so it must not appear in the reports.
  Place(CUnit::KIND_DIVISION, m_North, "rifles", 6).SetName(CString("Neutral"));
  // Collects the recon messages handled so far as text. The type is tested for null before its
  // name is read, since other messages may carry none.
  const auto reports = []
  {
    std::vector<std::string> lines;
    for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
      if (message.GetType() != nullptr && message.GetType()->GetName() == CString("SPOTTEDBYRECON"))
        lines.push_back(std::string(message.FindTextVariable("WE")->GetCharPtr()) + " saw " +
                        message.FindTextVariable("UNIT")->GetCharPtr());
    return lines;
  };
  RecomputeProvinceKnowledge(State());
  EXPECT_TRUE(reports().empty()) << "a world still being set up reports nothing";
  State().SetGameStarted(true);
  RecomputeProvinceKnowledge(State());
  EXPECT_EQ(reports(), std::vector<std::string>{"Eyes saw Guard"});
  // The started flag and the message handler are shared beyond this test, so both are put back for
  // the tests that follow.
  State().SetGameStarted(false);
  CMessageHandler::DestroyInstance();
}

TEST_F(ProvinceKnowledgeTest, AnArmyReadsItsNeighboursByDecryptionOverTheirControllersEncryption)
{
  struct SCase
  {
    const char* decryption;
    int32_t full;
    int32_t hourly;
  };
  // The east's encryption is 2.
  const SCase cases[] = {{"1", 2, 2}, {"2", 3, 3}, {"3", 4, 4}, {"4", 5, 4}, {"9", 10, 4}, {"20", 10, 4}};
  SetCodes(m_East, "encryption = 2");
  Place(CUnit::KIND_DIVISION, m_West, "rifles", 6);
  for (const SCase& test : cases)
  {
    SetCodes(m_West, std::string("decryption = ") + test.decryption);
    RecomputeProvinceKnowledge(State());
    EXPECT_EQ(Level(7, m_West), test.full) << "decryption " << test.decryption << ", kept within the scale";
    // The hour's update only raises levels. Without this clearing, the 5 or 10 left by the
    // recompute would hide the hourly limit of 4.
    Knowledge().ClearLevels();
    CList<int32_t> ids;
    // Only the army's own province is queued, yet the level read is that of its neighbour 7:
    // updating a province also raises what its army sees next door.
    ids.Append(6);
    UpdateProvinceKnowledge(State(), ids);
    EXPECT_EQ(Level(7, m_West), test.hourly) << "decryption " << test.decryption << " in the hour's update";
  }
}

// An army's reading of a neighbour follows the neighbour's controller of the day: its encryption is the new
// controller's after each change of control, in the day's recompute and the hour's update alike.
TEST_F(ProvinceKnowledgeTest, AnArmyReadsANeighbourByTheEncryptionOfItsControllerOfTheDay)
{
  SetCodes(m_West, "decryption = 1");
  SetCodes(m_East, "encryption = 2");
  SetCodes(m_North, "encryption = 0");
  Place(CUnit::KIND_DIVISION, m_West, "rifles", 6);
  struct SStep
  {
    CCountryTag controller;
    int32_t level;
  };
  // With a decryption of 1, the east's encryption of 2 gives 3 + 1 - 2 = 2 and the north's 0 gives
  // 3 + 1 - 0 = 4; on its own land the west has 10. The east and the north both come back after
  // another controller, so an encryption remembered from an earlier step would fail.
  const SStep steps[] = {{m_East, 2}, {m_North, 4}, {m_East, 2}, {m_West, 10}, {m_North, 4}};
  for (const SStep& step : steps)
  {
    ProvinceTestAccess::SetController(Province(7), step.controller);
    RecomputeProvinceKnowledge(State());
    EXPECT_EQ(Level(7, m_West), step.level) << step.controller.GetTag();
    Knowledge().ClearLevels();
    CList<int32_t> ids;
    ids.Append(6);
    UpdateProvinceKnowledge(State(), ids);
    // Province 7 is not queued, so even when the west controls it, the hour's update gives only
    // the army's reading, at most 4, and not the controller's 10.
    EXPECT_EQ(Level(7, m_West), std::min(step.level, 4)) << step.controller.GetTag() << " in the hour's update";
  }
}

TEST_F(ProvinceKnowledgeTest, TheHoursUpdateRaisesTheQueuedProvincesOnlyAndAMinusOneInFrontRecomputesAll)
{
  RecomputeProvinceKnowledge(State());
  Place(CUnit::KIND_DIVISION, m_West, "rifles", 6);
  Place(CUnit::KIND_DIVISION, m_West, "rifles", 8);
  CList<int32_t> ids;
  // The negative id sits between two real ones: the update handles 6, stops at -1 and never gets
  // to 8.
  ids.Append(6);
  ids.Append(-1);
  ids.Append(8);
  UpdateProvinceKnowledge(State(), ids);
  EXPECT_EQ(Level(6, m_West), 5);
  EXPECT_LT(Level(8, m_West), 5) << "after the first negative id";
  EXPECT_EQ(Level(3, m_West), 10) << "kept, not cleared";
  // With -1 at the head the same list means a full recompute, which also reaches province 8.
  ids.AddHead(-1);
  UpdateProvinceKnowledge(State(), ids);
  EXPECT_EQ(Level(8, m_West), 5);
}

TEST_F(ProvinceKnowledgeTest, ASurveillanceEndsAtTheFirstExpiryAfterItsHoursAndQueuesItsProvinceOnce)
{
  const CTorDate start = State().GetCurrentDate();
  // This accessor makes the entry when there is none and returns it for writing, so the
  // surveillance can be set up without a plane.
  CProvinceKnowledge::SSurveillance& surveillance = Knowledge().Surveillance(6);
  surveillance.start = start;
  surveillance.hours = 24;
  State().GetSurveillanceList().Append(&Province(6));
  // The province is queued beforehand so that the expiry meets a duplicate; the size check at the
  // end shows that it adds no second one.
  State().GetKnowledgeUpdateList().Append(6);
  State().SetCurrentDate(CTorDate::FromHours(start.GetHours() + 24));
  ExpireProvinceKnowledge(State());
  EXPECT_TRUE(State().GetSurveillanceList().Contains(&Province(6))) << "through hour D + 24";
  // With a length of 24 hours the entry still stands at hour 24 and goes at hour 25, so the end
  // hour itself is included.
  State().SetCurrentDate(CTorDate::FromHours(start.GetHours() + 25));
  ExpireProvinceKnowledge(State());
  EXPECT_FALSE(State().GetSurveillanceList().Contains(&Province(6)));
  EXPECT_EQ(State().GetKnowledgeUpdateList().GetSize(), 1) << "already queued";
}

TEST_F(ProvinceKnowledgeTest, ARevealInForceRaisesItsCountryAndTheAccessorsAddNothing)
{
  const CTorDate today = State().GetCurrentDate();
  EXPECT_EQ(GetRevealLevel(Province(6), m_West), 0);
  EXPECT_EQ(GetRevealDate(Province(6), m_West), today);
  EXPECT_EQ(GetRevealDuration(Province(6), m_West), 0);
  EXPECT_EQ(Knowledge().FindReveal(6, m_West.GetIndex()), nullptr) << "a look-up adds no entry";

  // Surveyed today, so the reveal is not reset before it counts.
  RecomputeProvinceKnowledge(State());
  Knowledge().SetReveal(6, m_West.GetIndex(), {7, today, 48});
  EXPECT_EQ(GetRevealLevel(Province(6), m_West), 7);
  EXPECT_EQ(GetRevealDuration(Province(6), m_West), 48);
  CList<int32_t> ids;
  ids.Append(6);
  UpdateProvinceKnowledge(State(), ids);
  EXPECT_EQ(Level(6, m_West), 10) << "the hour's update raises a reveal to full knowledge";
  EXPECT_EQ(Level(6, m_East), 10) << "the controller keeps its own";
  EXPECT_TRUE(State().GetSurveillanceList().Contains(&Province(6)));
  // The surveillance takes its length from the duration of the reveal.
  EXPECT_EQ(Knowledge().GetSurveillance(6).hours, 48);

  // The next day's recompute finds the surveillance stale: the reveal is dropped.
  State().SetCurrentDate(CTorDate::FromHours(today.GetHours() + 24));
  RecomputeProvinceKnowledge(State());
  EXPECT_EQ(Level(6, m_West), 1);
  EXPECT_EQ(Knowledge().FindReveal(6, m_West.GetIndex()), nullptr);
}

TEST_F(ProvinceKnowledgeTest, EveryCountrysLevelsAreTheSameWhoeverPlaysAndOnlyTheViewFollowsThePlayer)
{
  Place(CUnit::KIND_DIVISION, m_West, "rifles", 6);
  Place(CUnit::KIND_AIR, m_East, "spyplane", 2);
  RecomputeProvinceKnowledge(State());
  // The digest covers what the countries know but not the view: it stays equal below although the
  // view of province 6 goes from the west's 5 to the east's 10.
  const uint64_t asWest = Knowledge().GetDigest();
  const int32_t westView = Knowledge().GetViewLevel(6);
  State().SetLocalCountry(m_East);
  RecomputeProvinceKnowledge(State());
  EXPECT_EQ(Knowledge().GetDigest(), asWest);
  EXPECT_EQ(westView, 5);
  EXPECT_EQ(Knowledge().GetViewLevel(6), 10);
  // The view of province 2 is now that of the east's spyplane, with its intel level of 6.
  EXPECT_EQ(Knowledge().GetViewLevel(2), 6);
}

TEST_F(ProvinceKnowledgeTest, WithoutTheFogEveryLevelReadsTenAndTheRecomputeLeavesNothing)
{
  Place(CUnit::KIND_DIVISION, m_West, "rifles", 6);
  State().SetFogOfWar(false);
  RecomputeProvinceKnowledge(State());
  // Without the fog the recompute stores no levels. The 10 read below comes from the province's
  // own accessor.
  EXPECT_EQ(Knowledge().GetLevel(6, m_West.GetIndex()), 0);
  EXPECT_EQ(Knowledge().GetViewLevel(3), 0);
  EXPECT_EQ(Level(6, m_North), 10);
}
} // namespace

TEST_F(ProvinceKnowledgeTest, TheMapIsRedrawnAfterTheRecomputeAndWhereTheHoursUpdateRaisedTheView)
{
  // Without an idler in the game state the recompute has nowhere to send requests, so the first
  // run must leave this one empty.
  CInGameIdler idler;
  RecomputeProvinceKnowledge(State());
  EXPECT_TRUE(idler.GetUpdateRequests().empty()) << "no screen";
  State().SetInGameIdler(&idler);
  // Every mode draws the views, the intelligence mode's colours among them.
  for (const int32_t mode : {1, 6})
  {
    m_Map->SetMapMode(mode);
    RecomputeProvinceKnowledge(State());
    // The recompute asks for one redraw with id -1, not one for each province. The requests are
    // cleared after each mode so that the count starts again from zero.
    ASSERT_EQ(idler.GetUpdateRequests().size(), 1u) << mode;
    EXPECT_EQ(idler.GetUpdateRequests()[0].provinceId, -1);
    idler.ClearUpdateRequests();
  }

  Place(CUnit::KIND_DIVISION, m_West, "rifles", 6);
  CList<int32_t> ids;
  ids.Append(6);
  UpdateProvinceKnowledge(State(), ids);
  std::vector<int32_t> redrawn;
  for (const CTorIdler::SUpdateRequest& request : idler.GetUpdateRequests())
    redrawn.push_back(request.provinceId);
  EXPECT_NE(std::find(redrawn.begin(), redrawn.end(), 6), redrawn.end()) << "the army's province";
  // Province 3 is the west's own land and was already at 10, so the hour's update has no reason to
  // redraw it.
  EXPECT_EQ(std::find(redrawn.begin(), redrawn.end(), 3), redrawn.end()) << "a province whose view stayed";
  // The idler is a local object; the game state must let go of it before the test ends, or it
  // would keep a dangling pointer.
  State().SetInGameIdler(nullptr);
  m_Map->SetMapMode(0);
}

// The surveillance entries count in the digest in id order, however they were made and wherever they are kept;
// a look-up makes none, and an entry's reference outlives the entries made after it.
TEST(ProvinceKnowledgeSurveillanceTest, EntriesCountInIdOrderAndAReferenceOutlivesLaterEntries)
{
  // Negative, zero, small and very large ids stand out of order, and the second object is filled
  // from the far end of the list. The digests can agree only if the order of creation does not
  // count.
  const std::vector<int32_t> ids = {9, -3, 2, 5000000, 0, 70000};
  CProvinceKnowledge forward;
  CProvinceKnowledge backward;
  for (size_t at = 0; at < ids.size(); ++at)
  {
    // The values are derived from the id, so entries swapped between ids would show. The mask
    // keeps the first value from 0 to 255 even for a negative id: -3 gives 253.
    forward.Surveillance(ids[at]) = {static_cast<uint32_t>(ids[at] & 0xff), CTorDate::FromHours(ids[at]), 3};
    const int32_t id = ids[ids.size() - 1 - at];
    backward.Surveillance(id) = {static_cast<uint32_t>(id & 0xff), CTorDate::FromHours(id), 3};
  }
  EXPECT_EQ(forward.GetDigest(), backward.GetDigest());
  for (const int32_t id : ids)
    EXPECT_EQ(forward.GetSurveillance(id).start, CTorDate::FromHours(id)) << id;

  const uint64_t before = forward.GetDigest();
  EXPECT_EQ(forward.GetSurveillance(4), CProvinceKnowledge::SSurveillance{});
  EXPECT_EQ(forward.GetSurveillance(-8), CProvinceKnowledge::SSurveillance{});
  EXPECT_EQ(forward.GetDigest(), before) << "a look-up makes no entry";
  // Unlike GetSurveillance, this call makes the entry, and that alone has to change the digest
  // although its values are the defaults.
  forward.Surveillance(4);
  EXPECT_NE(forward.GetDigest(), before) << "an empty entry is an entry";

  CProvinceKnowledge::SSurveillance& first = forward.Surveillance(1);
  // An entry with a far higher id is made while the reference to entry 1 is held. The write
  // through that reference must still reach the stored entry.
  forward.Surveillance(200000);
  first.hours = 17;
  EXPECT_EQ(forward.GetSurveillance(1).hours, 17);
  forward.Reset();
  EXPECT_EQ(forward.GetSurveillance(1), CProvinceKnowledge::SSurveillance{});
  EXPECT_EQ(forward.GetDigest(), CProvinceKnowledge().GetDigest());
}

// The level table widens in place as countries of higher index appear, and a reset keeps its block for the next
// game: every level reads back as set, whatever order widened the table, a reserve changes no level and no
// digest, and nothing of the game before shows after a reset.
TEST(ProvinceKnowledgeLevelsTest, LevelsReadBackAsSetWhileTheTableWidensAndNothingOutlivesAReset)
{
  struct SEntry
  {
    int32_t province;
    int32_t country;
    int32_t level;
  };
  // Wider and longer by turns, the widest country reached last, on a table that already has rows.
  const std::vector<SEntry> entries = {{0, 0, 4},  {3, 1, 7},  {2, 0, 2},  {7, 2, 9},   {1, 5, 3},  {7, 0, 1},
                                       {4, 3, 10}, {9, 9, 6},  {0, 8, 5},  {12, 4, 8},  {5, 11, 2}, {9, 0, 7}};
  // Reads every cell of a 14 by 13 table, also those never set, which must be 0; a level written
  // to the wrong cell while the table widens therefore shows up. ASSERT_EQ leaves only this
  // lambda, so the test goes on after a failed check.
  const auto check = [](const CProvinceKnowledge& knowledge, const std::vector<SEntry>& set)
  {
    for (int32_t province = 0; province < 14; ++province)
      for (int32_t country = 0; country < 13; ++country)
      {
        int32_t expected = 0;
        for (const SEntry& entry : set)
          if (entry.province == province && entry.country == country)
            expected = entry.level;
        ASSERT_EQ(knowledge.GetLevel(province, country), expected) << province << " " << country;
      }
  };
  CProvinceKnowledge knowledge;
  CProvinceKnowledge reserved;
  // Takes the same writes as the other object, but with room for all 14 provinces and 13 countries
  // asked for in advance.
  reserved.Reserve(14, 13);
  for (const SEntry& entry : entries)
  {
    knowledge.SetLevel(entry.province, entry.country, entry.level);
    reserved.SetLevel(entry.province, entry.country, entry.level);
  }
  check(knowledge, entries);
  check(reserved, entries);
  EXPECT_EQ(knowledge.GetDigest(), reserved.GetDigest());

  knowledge.Reset();
  check(knowledge, {});
  EXPECT_EQ(knowledge.GetDigest(), CProvinceKnowledge().GetDigest());
  // The next game widens the kept block again from one country.
  const std::vector<SEntry> next = {{6, 0, 3}, {2, 4, 1}, {6, 7, 9}, {13, 12, 2}};
  for (const SEntry& entry : next)
    knowledge.SetLevel(entry.province, entry.country, entry.level);
  check(knowledge, next);
}
