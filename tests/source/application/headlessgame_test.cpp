#include "application/headlessgame.h"

#include "ai/ai.h"
#include "ai/aiagent.h"
#include "ai/aiforeignminister.h"
#include "ai/aistrategy.h"
#include "ai/scriptcalls.h"
#include "combat/combat.h"
#include "combat/combatmanager.h"
#include "commands/controlcommands.h"
#include "commands/setupcommands.h"
#include "config/defines.h"
#include "config/rule.h"
#include "core/byteblob.h"
#include "core/random.h"
#include "country/alignmentdrift.h"
#include "country/country.h"
#include "country/government.h"
#include "country/triggeredmodifier.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/diplomaticactioncommand.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/relation.h"
#include "diplomacy/traderoute.h"
#include "diplomacy/war.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/countrygdp.h"
#include "economy/economybuilding.h"
#include "economy/economygoods.h"
#include "economy/goodspool.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "files/virtualfilesystem.h"
#include "history/countryhistory.h"
#include "history/historydatabase.h"
#include "history/provincehistory.h"
#include "ingame/ingameidler.h"
#include "ingame/saving.h"
#include "kestrellib/net/sessiontesting.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "lua/luatable.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "net/session.h"
#include "net/sessionconnection.h"
#include "nuclear/nuclearforces.h"
#include "orders/order.h"
#include "orders/landorders.h"
#include "orders/transportorders.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "politics/revoltmanager.h"
#include "province/province.h"
#include "province/surroundings.h"
#include "script/keywords.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "state/logswitches.h"
#include "state/provinceknowledge.h"
#include "support/areapicture.h"
#include "support/logsettings.h"
#include "support/onactionrecorder.h"
#include "support/recordinglog.h"
#include "support/relations.h"
#include "support/scriptio.h"
#include "support/staticstrategies.h"
#include "support/values.h"
#include "support/wars.h"
#include "technology/technology.h"
#include "unit/leader.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/traits.h"
#include "unit/unit.h"
#include "unit/unitbase.h"
#include "worldgen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using HeadlessGameTest = HeadlessTest;

// Each country whose owned or controlled list is not exactly the provinces whose tag names it, each id once.
std::string ListFaults(const CCurrentGameState& state)
{
  std::string faults;
  for (const CCountry* country : state.GetCountries())
  {
    const CCountryTag& tag = country->GetCountryTag();
    if (tag.IsNull())
      continue;
    for (const bool owned : {true, false})
    {
      std::vector<int32_t> listed = Values(owned ? country->GetOwnedProvinces() : country->GetControlledProvinces());
      std::sort(listed.begin(), listed.end());
      std::vector<int32_t> held;
      for (const CProvince* province : state.GetProvinces())
        if (province != nullptr && (owned ? province->GetOwner() : province->GetController()) == tag)
          held.push_back(province->GetId());
      if (listed != held)
        faults += std::string(tag.GetTag()) + (owned ? " owned " : " controlled ") +
                  ::testing::PrintToString(listed) + " for " + ::testing::PrintToString(held) + "\n";
    }
  }
  return faults;
}
} // namespace

TEST_F(HeadlessGameTest, StartsTheGameAsFarAsItIsBuilt)
{
  SHeadlessGameOptions options;
  options.seed = 77;
  CHeadlessGame& game = Start(std::move(options));
  CCurrentGameState& state = game.GetGameState();
  EXPECT_EQ(state.GetCurrentDate().ToText(), "1936.1.1.0");
  EXPECT_TRUE(state.IsGameStarted());
  EXPECT_EQ(state.GetInGameIdler(), &game.GetIdler());
  EXPECT_EQ(game.GetIdler().GetSession(), &game.GetSession());
  EXPECT_TRUE(game.GetSession().IsServer());
  ASSERT_GE(state.GetCountryCount(), 5);
  for (const CCountry* country : state.GetCountries())
    EXPECT_EQ(country->GetInGameIdler(), &game.GetIdler());
  EXPECT_EQ(state.GetControllers(), std::vector<int32_t>(static_cast<size_t>(state.GetCountryCount()), 0));
  EXPECT_EQ(state.GetProvinceCount(), 14);
  EXPECT_EQ(GetRandomSeed(), 77);
  EXPECT_EQ(state.GetChecksums()[1], 77);
}

TEST_F(HeadlessGameTest, TheDaysAndAControllerChangeFireTheEventsTheirHooksNameOnceEach)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  ASSERT_TRUE(game.AdvanceDays(3));
  // The sample's "on_daily" answer marks Dunmere on its first day and no one else.
  for (CCountry* country : state.GetCountries())
    if (!country->GetCountryTag().IsNull())
      EXPECT_EQ(country->GetFlags().IsFlagSet("first_day_kept"), country->GetCountryTag() == CCountryTag::Find("DUN"))
          << country->GetCountryTag().GetTag();
  int32_t waiting = 0;
  for (const SPendingEventPick& pick : state.GetPendingEventPicks().GetPicks())
    waiting += pick.event == 1013 ? 1 : 0;
  EXPECT_EQ(waiting, 0) << "fired in three days and picked by the computer's AI";
  EXPECT_FALSE(state.GetGlobalFlags().IsFlagSet("war_declared")) << "no declaration, no war's answer";

  const OnActionRecorder onActions;
  CProvince& province = *state.GetProvince(3);
  const CCountryTag before = province.GetController();
  const CCountryTag taker = CCountryTag::Find(before == CCountryTag::Find("LKL") ? "WMA" : "LKL");
  province.ChangeController(taker, state.GetCurrentDate(), true, true, false);
  ASSERT_EQ(onActions.GetFired().size(), 2u);
  EXPECT_EQ(onActions.GetFired()[0].name, CString("on_province_controller_changed"));
  EXPECT_TRUE(onActions.GetFired()[0].all);
  EXPECT_EQ(onActions.GetFired()[1].name, CString("on_province_controller_changed_first"));
  EXPECT_FALSE(onActions.GetFired()[1].all);
  for (const OnActionRecorder::SFired& fired : onActions.GetFired())
  {
    EXPECT_EQ(fired.scope.country, taker);
    EXPECT_EQ(fired.scope.province, 3);
  }
}

TEST_F(HeadlessGameTest, TheStartSwitchesTheMessageHandlerOnUnlessTheComputerPlayersAreStopped)
{
  for (const bool stopped : {false, true})
  {
    m_Game.reset();
    CMessageHandler::Get().Disable();
    CCurrentGameState::GetInstance()->SetAIStopped(stopped);
    Start();
    EXPECT_EQ(CMessageHandler::Get().IsEnabled(), !stopped) << stopped;
  }
  CMessageHandler::Get().Enable();
}

TEST_F(HeadlessGameTest, TwoPopupsThatPauseRaisedInOneHourPostTheirPausesAndLeaveTheGamePaused)
{
  CHeadlessGame& game = Start();
  CMessageHandler& handler = CMessageHandler::Get();
  handler.ReadMessageTypes(MakeReader("TEST_PAUSE = { pausepopup = yes }"));
  int32_t raisedAt = -1;
  bool pausedWhileRaising = false;
  game.SetHourEndHandler([&]
  {
    if (raisedAt >= 0)
      return;
    raisedAt = game.GetGameState().GetCurrentDate().GetHours();
    for (int i = 0; i < 2; ++i)
      handler.HandleMessage(
          CMessage(handler.FindMessageType("TEST_PAUSE"), {}, CCountryTag(), nullptr, CCountryTag()));
    pausedWhileRaising = game.GetIdler().IsPaused();
  });
  EXPECT_FALSE(game.AdvanceHours(3)) << "stopped by the pause";
  ASSERT_GE(raisedAt, 0);
  EXPECT_FALSE(pausedWhileRaising) << "the pauses run on a later pass of the session";
  EXPECT_TRUE(game.GetIdler().IsPaused()) << "the second pause leaves the paused game paused";
  // With the next tick's commands at the latest; then the clock stands.
  const int32_t pausedAt = game.GetGameState().GetCurrentDate().GetHours();
  EXPECT_LE(pausedAt - raisedAt, 1);
  for (int i = 0; i < 3; ++i)
    game.RunFrame(10.0f);
  EXPECT_TRUE(game.GetIdler().IsPaused());
  EXPECT_EQ(game.GetGameState().GetCurrentDate().GetHours(), pausedAt);
}

TEST_F(HeadlessGameTest, TheSampleLeadersRankedBeforeTheStartServeFromItAndTheLaterOneArrivesOnItsDay)
{
  CHeadlessGame& game = Start();
  const CCountry& country = *CCountryTag::Find("WMA").GetCountry();
  std::vector<std::string> active;
  for (const CLeader* leader : country.GetActiveLeaders())
    active.push_back(std::string(leader->GetName()) + " " + std::string(leader->GetRankName()) + " " +
                     std::to_string(leader->GetTraits().GetSize()));
  EXPECT_EQ(active, (std::vector<std::string>{"Westmarcher General LAND_RANK2 2", "Westmarcher Admiral SEA_RANK3 1",
                                              "Westmarcher Air Marshal AIR_RANK1 1"}))
      << "with their history up to the start, traits it added included";
  ASSERT_EQ(country.GetPendingLeaders().GetSize(), 1);
  CLeader* colonel = country.GetPendingLeaders().GetHeadData();
  EXPECT_EQ(colonel->GetRank(), 0);
  EXPECT_EQ(GetLeaderIdCounter(), (4 + 1) * (game.GetGameState().GetCountryCount() - 2) + 1)
      << "every country's four leaders and the one of its history, the null country and the rebels having none";
  EXPECT_EQ(GetTraitDataBase()->GetCount(), 6);

  ASSERT_TRUE(game.AdvanceTo(CTorDate::FromText("1936.1.4.23")));
  EXPECT_FALSE(country.GetActiveLeaders().Contains(colonel));
  ASSERT_TRUE(game.AdvanceDays(1));
  EXPECT_TRUE(country.GetActiveLeaders().Contains(colonel));
  EXPECT_TRUE(country.GetPendingLeaders().IsEmpty());
  EXPECT_EQ(colonel->GetRank(), 1);
}

TEST_F(HeadlessGameTest, TheSampleTriggeredModifiersReachEveryCountryTheOneTagAndFromTheDayTheirDateHolds)
{
  CHeadlessGame& game = Start();
  const CTriggeredModifierTable& table = *GetTriggeredModifiers();
  const CTriggeredModifier* const everyone = table.FindTriggeredModifier(CString("great_power"));
  const CTriggeredModifier* const westmarch = table.FindTriggeredModifier(CString("westmarch_home_front"));
  const CTriggeredModifier* const dated = table.FindTriggeredModifier(CString("call_up_strain"));
  ASSERT_NE(everyone, nullptr);
  ASSERT_NE(westmarch, nullptr);
  ASSERT_NE(dated, nullptr);
  // Each country's held modifiers, in table order.
  const auto held = [&game, everyone, westmarch, dated]
  {
    std::vector<std::string> lines;
    for (const CCountry* country : game.GetGameState().GetCountries())
    {
      if (country->GetCountryTag().IsNull())
        continue;
      std::string line = country->GetCountryTag().GetTag();
      for (const CTriggeredModifier* modifier : {everyone, westmarch, dated})
        if (country->GetGlobalModifierSources().Contains(const_cast<CTriggeredModifier*>(modifier)))
          line += " " + std::string(modifier->GetKey());
      lines.push_back(line);
    }
    return lines;
  };
  const auto expected = [&game](bool datedHolds)
  {
    std::vector<std::string> lines;
    for (const CCountry* country : game.GetGameState().GetCountries())
    {
      if (country->GetCountryTag().IsNull())
        continue;
      const std::string tag = country->GetCountryTag().GetTag();
      lines.push_back(tag + " great_power" + (tag == "WMA" ? " westmarch_home_front" : "") +
                      (datedHolds ? " call_up_strain" : ""));
    }
    return lines;
  };
  ASSERT_TRUE(game.AdvanceDays(1));
  EXPECT_EQ(held(), expected(false));
  const CCountry& wma = *CCountryTag::Find("WMA").GetCountry();
  const CCountry& other = *CCountryTag::Find("EGT").GetCountry();
  EXPECT_EQ(wma.GetGlobalModifier().GetValueFlexible(MODIFIER_IC) - other.GetGlobalModifier().GetValueFlexible(MODIFIER_IC),
            CFixedPoint::FromRaw(50))
      << "the tag's modifier is in its total; both have the same other sources of industry";
  ASSERT_TRUE(game.AdvanceTo(CTorDate::FromText("1936.1.9.23")));
  EXPECT_EQ(held(), expected(false));
  ASSERT_TRUE(game.AdvanceDays(1));
  EXPECT_EQ(held(), expected(true)) << "from the day its date holds";
}

TEST_F(HeadlessGameTest, TheSampleWorldStartsWithTheHistorysPopulationsAndTheyAgeMonthByMonth)
{
  CHeadlessGame& game = Start();
  const CPopulationPyramid& population = game.GetGameState().GetProvince(1)->GetPopulation();
  // 550,000 people by the second template: what the 15-bit shares round down is lost.
  EXPECT_EQ(population.GetTemplate(), 2);
  ASSERT_EQ(population.GetBands().size(), 20u);
  EXPECT_LE(population.GetTotalPopulation(), 550000);
  EXPECT_GT(population.GetTotalPopulation(), 549000);
  EXPECT_GT(population.GetWorkers(), 0);
  const std::vector<int32_t> start = population.GetBands();
  ASSERT_TRUE(game.AdvanceDays(20));
  EXPECT_EQ(population.GetBands(), start) << "nothing ages within the month";
  ASSERT_TRUE(game.AdvanceDays(20));
  EXPECT_NE(population.GetBands(), start);
  EXPECT_EQ(population.GetPreviousTotal(), std::accumulate(start.begin(), start.end(), 0));
}

// The base values' draft share reaches every country from the start, so a capital's manpower counts in its
// score (above the floor of 1 from 100 thousand).
TEST_F(HeadlessGameTest, EveryCountrysCapitalOfTheSampleWorldScoresByItsManpower)
{
  CHeadlessGame& game = Start();
  int checked = 0;
  for (const CCountry* country : game.GetGameState().GetCountries())
  {
    if (country == nullptr || country->GetCapitalId() == 0)
      continue;
    const CProvince* capital = game.GetGameState().GetProvince(country->GetCapitalId());
    ASSERT_NE(capital, nullptr);
    EXPECT_GE(capital->GetPopulation().CalcManpower() / 100 + 1, 2) << country->GetCountryTag().GetTag();
    ++checked;
  }
  EXPECT_EQ(checked, 4);
}

// The sample world's factions have no members, so only repulsion moves a country: away from the faction it is
// nearer than to the other. A member sits on its leader's point, which stays.
TEST_F(HeadlessGameTest, ACountryDriftsEveryAlignmentIntervalAndAFactionMemberTakesItsLeadersPoint)
{
  CHeadlessGame& game = Start();
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  CCountry& dunmere = *countries.GetCountryByTag("DUN").GetCountry();
  CCountry& westmarch = *countries.GetCountryByTag("WMA").GetCountry();
  const CIdeologyGroup& axis = *CIdeologyDataBase::GetInstance()->GetIdeologyGroup(CString("axis"));
  auto point = [](const CCountry& country)
  { return std::pair{country.GetAlignment().GetX().GetRaw(), country.GetAlignment().GetY().GetRaw()}; };
  auto distanceToAxis = [&axis](CCountry& country)
  { return CAlignmentDrift(country.GetAlignment(), country).GetDistanceToGroup(axis); };
  ASSERT_EQ(point(dunmere), std::pair(10000, 15500)) << "the history's point";
  const float before = distanceToAxis(dunmere);
  // A step falls on the first day after the next step's date, which each step sets ALIGNMENT_INTERVAL (7)
  // days on: eight days apart, three in twenty-four days whatever day the first falls on.
  std::vector<int32_t> moved;
  for (int32_t day = 1; day <= 24; ++day)
  {
    const auto last = point(dunmere);
    ASSERT_TRUE(game.AdvanceDays(1));
    if (point(dunmere) != last)
      moved.push_back(day);
  }
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(moved[1] - moved[0], 8);
  EXPECT_EQ(moved[2] - moved[1], 8);
  EXPECT_GT(distanceToAxis(dunmere), before) << "Dunmere stands nearer the axis than the allies";

  CFaction* allies = CIdeologyDataBase::GetInstance()->GetFactionByKey(CString("allies"));
  dunmere.JoinFaction(allies, false, false);
  westmarch.JoinFaction(allies, false, false);
  ASSERT_EQ(allies->GetFactionLeader(), dunmere.GetCountryTag());
  const auto leaderPoint = point(dunmere);
  ASSERT_NE(point(westmarch), leaderPoint);
  ASSERT_TRUE(game.AdvanceDays(9));
  EXPECT_EQ(point(westmarch), leaderPoint);
  EXPECT_EQ(point(dunmere), leaderPoint) << "the leader stays";
}

TEST_F(HeadlessGameTest, TheSampleWorldsIdeologiesAndGoodsLoadWithoutAnErrorLine)
{
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  CHeadlessGame& game = Start();
  // (A game loaded earlier in the process has made the keys keywords already: that line is no fault of the files.)
  for (const std::string& line : log.TrimmedTexts())
    for (const char* file : {"ideologies.txt", "goods.txt"})
      EXPECT_EQ(line.find(file), std::string::npos) << line;
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  EXPECT_EQ(ideologies.GetIdeologyCount(), 8);
  EXPECT_EQ(ideologies.GetAlliesGroup()->GetKey(), CString("allies"));
  EXPECT_EQ(game.GetGameState().GetFactions().GetSize(), 2);
  const CEconomyGoodsTemplateDataBase& goods = *CEconomyGoodsTemplateDataBase::GetInstance();
  EXPECT_EQ(goods.GetTemplate(goods.GetConversionGoods(GOODS_SUPPLIES))->GetKey(), CString("military_goods"));
  EXPECT_NE(goods.GetCentrifugesIndex(), 0);

  // A country's block names a sample ideology by its key.
  CCountry& country = *game.GetGameState().GetCountry(1);
  std::unique_ptr<ScriptReader> reader = MakeReader("ideology = paternal_autocrat");
  ASSERT_TRUE(reader->NextToken());
  country.ReadMember(*reader, KEYWORD_IDEOLOGY);
  EXPECT_EQ(&country.GetRulingIdeology(), ideologies.GetIdeology("paternal_autocrat"));
}

TEST_F(HeadlessGameTest, TheSampleWorldsCountryAndProvinceHistoriesReadWithoutAnErrorLine)
{
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  CHeadlessGame& game = Start();
  for (const SLoggedLine& line : log.TrimmedLines())
  {
    EXPECT_NE(line.file, "countryhistory") << line.text;
    EXPECT_NE(line.file, "provincehistory") << line.text;
    EXPECT_EQ(line.text.find("Countries/"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("Provinces/"), std::string::npos) << line.text;
  }
  // Every land province's file, its keys after the start included; the database let the histories go when play
  // began.
  for (int32_t id = 1; id <= 9; ++id)
  {
    EXPECT_EQ(GetHistoryDatabase()->GetProvinceHistory(id), nullptr) << id;
    CProvince& province = *game.GetGameState().GetProvince(id);
    CProvinceHistory history(&province);
    ScriptReader reader(new TextLexer(province.GetHistoryFile()), ScriptReader::FALLBACK_FILE_NAME, true);
    history.ReadFile(reader);
    EXPECT_GE(history.GetEntryCount(), 14) << id;
  }
  // What the block before the start applied: a second core, an infrastructure level, and Westmark's silo with
  // its owner's rocket and 3 of its 5 missiles, listed for the owner once.
  CCurrentGameState& state = game.GetGameState();
  const CProvince& westmark = *state.GetProvince(1);
  EXPECT_EQ(westmark.GetCores().GetSize(), 2);
  const CProvinceBuilding* infra = westmark.GetBuilding(CBuildingDataBase::GetInstance()->GetBuilding(CString("infra")));
  ASSERT_NE(infra, nullptr);
  EXPECT_EQ(infra->GetMax(), CFixedPoint(2));
  const CSpecialBuilding* silo = westmark.GetProvinceEconomy().GetSpecialBuilding();
  ASSERT_NE(silo, nullptr);
  ASSERT_NE(silo->GetSubUnit(), nullptr);
  EXPECT_EQ(silo->GetSubUnit()->GetDefinition().GetKey(), "v2_rocket");
  EXPECT_EQ(silo->GetAmmo(), 3);
  EXPECT_EQ(Values(westmark.GetOwner().GetCountry()->GetSiloProvinces()), std::vector<int32_t>{1});
  for (const CCountry* country : game.GetGameState().GetCountries())
  {
    if (country->GetCountryTag().IsNull() || country->IsRebels())
      continue;
    SCOPED_TRACE(country->GetCountryTag().GetTag());
    std::vector<int32_t> keywords;
    for (const std::unique_ptr<CHistoryEntry>& entry : country->GetHistory().GetEntries())
      keywords.push_back(entry->GetKeyword());
    for (const int32_t keyword : {KEYWORD_CAPITAL, KEYWORD_IDEOLOGY, KEYWORD_POPULARITY, KEYWORD_ORGANIZATION,
                                  KEYWORD_ALIGNMENT, KEYWORD_TECHNOLOGY, KEYWORD_ADD_COUNTRY_MODIFIER,
                                  KEYWORD_SET_COUNTRY_FLAG, KEYWORD_LEADER, KEYWORD_OOB})
      EXPECT_NE(std::find(keywords.begin(), keywords.end(), keyword), keywords.end()) << GetTokenName(keyword);
  }
}

TEST_F(HeadlessGameTest, TheSampleWorldsEventsLoadWithoutAnErrorLineAndAreOfferedFromTheFirstMonthOn)
{
  RecordingLog log({LOG_ERROR});
  CHeadlessGame& game = Start();
  for (const std::string& line : log.TrimmedTexts())
    for (const char* text : {"events/", "Unknown effect-type", "Unknown trigger-type", "MTTH"})
      EXPECT_EQ(line.find(text), std::string::npos) << line;
  const CEventManager& manager = *CEventManager::GetInstance();
  EXPECT_EQ(manager.GetCountryEvents().size(), 15u)
      << "three of them answer the on-actions, nine run the effects' families when fired";
  EXPECT_EQ(manager.GetProvinceEvents().size(), 2u) << "one of them answers the encirclement";
  const CCountry& westmarch = *CCountryTag::Find("WMA").GetCountry();
  EXPECT_TRUE(westmarch.GetEventCandidates().IsEmpty()) << "nothing is offered before the first month ends";
  ASSERT_TRUE(game.AdvanceTo(CTorDate::FromText("1936.2.1.1")));
  std::vector<uint32_t> offered;
  for (const CEvent* event : westmarch.GetEventCandidates().GetEvents())
    offered.push_back(event->GetId().GetNumber());
  EXPECT_EQ(offered, (std::vector<uint32_t>{1001, 1002})) << "the triggered-only event is not offered";
}

// Each sample country reads the units file its history names: a theatre over an army of two divisions, a
// fleet and an air group, where the file places them, each with the base it names: the air group's where it
// stands, the fleet's its country's port, which the fleet of empty carriers has sailed home to from the sea
// within the first hours.
TEST_F(HeadlessGameTest, TheSampleWorldsCountriesStartWithTheUnitsTheirHistoriesName)
{
  // The game log holds what a start finds amiss in its units: no base to be had, or a place without one.
  RecordingLog log({LOG_ERROR, LOG_GAME});
  CHeadlessGame& game = Start();
  // Past the first hour: the computer's countries keep their theatres and armies, which hold divisions but no
  // brigades of their own, and their theatres take the fleet and the air group.
  ASSERT_TRUE(game.AdvanceHours(2));
  for (const std::string& line : log.TrimmedTexts())
    for (const char* text : {"nit", "port", "location", "base"})
      EXPECT_EQ(line.find(text), std::string::npos) << line;
  struct SCase
  {
    const char* tag;
    // The theatre's, the divisions', the fleet's and the air group's provinces; the fleet's and the air group's
    // are their bases.
    int32_t theatre, first, second, fleet, air;
  };
  const SCase cases[] = {
      {"WMA", 1, 1, 2, 1, 2}, {"LKL", 3, 3, 4, 5, 4}, {"EGT", 6, 6, 8, 6, 6}, {"DUN", 9, 9, 9, 9, 9}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.tag);
    const CCountry& country = *CCountryTag::Find(c.tag).GetCountry();
    ASSERT_EQ(country.GetUnits().GetSize(), 6);
    std::vector<const CUnit*> tops;
    for (const CUnit* unit : country.GetUnits())
      if (unit->IsTopLevel())
        tops.push_back(unit);
    // The first pass attaches the fleet and the air group to the theatre's headquarters.
    ASSERT_EQ(tops.size(), 1U);
    const CUnit& theatre = *tops[0];
    EXPECT_EQ(theatre.GetUnitKind(), CUnit::KIND_THEATRE);
    EXPECT_EQ(theatre.GetLocation()->GetId(), c.theatre);
    ASSERT_EQ(theatre.GetChildren().GetSize(), 3);
    const CUnit& army = *theatre.GetChildren().GetHeadData();
    const CUnit* fleet = nullptr;
    const CUnit* air = nullptr;
    for (const CUnit* child : theatre.GetChildren())
    {
      fleet = child->IsNavy() ? child : fleet;
      air = child->IsAir() ? child : air;
    }
    ASSERT_NE(fleet, nullptr);
    ASSERT_NE(air, nullptr);
    std::vector<int32_t> divisions;
    for (const CUnit* division : army.GetChildren())
    {
      EXPECT_EQ(division->GetSubUnits().size(), 2U) << "two brigades";
      divisions.push_back(division->GetLocation()->GetId());
    }
    EXPECT_EQ(divisions, (std::vector<int32_t>{c.first, c.second}));
    EXPECT_EQ(fleet->GetLocation()->GetId(), c.fleet);
    ASSERT_NE(fleet->GetBase(), nullptr);
    EXPECT_EQ(fleet->GetBase()->GetProvince()->GetId(), c.fleet);
    EXPECT_EQ(fleet->GetSubUnits().size(), 2U) << "a transport and a carrier";
    EXPECT_EQ(air->GetLocation()->GetId(), c.air);
    ASSERT_NE(air->GetBase(), nullptr);
    EXPECT_EQ(air->GetBase()->GetProvince()->GetId(), c.air);
    EXPECT_TRUE(air->IsAtBase());
    EXPECT_EQ(air->GetSubUnits().size(), 1U);
  }
}

// A theatre without a headquarters gets a new one standing in its province within the hour, the unit and its
// regiment under two following ids of the unit counter; from then on the theatre holds it and makes no other.
TEST_F(HeadlessGameTest, ATheatreWithoutHeadquartersGetsANewOneWithinTheHour)
{
  CHeadlessGame& game = Start();
  ASSERT_TRUE(game.AdvanceHours(1));
  CCountry& westmarch = *CCountryTag::Find("WMA").GetCountry();
  CAIStrategy& strategy = westmarch.GetAIStrategy();
  ASSERT_EQ(strategy.GetTheatres().GetSize(), 1);
  CTheatre& first = *strategy.GetTheatres().GetHeadData();
  ASSERT_NE(first.GetUnit(), nullptr) << "the start's headquarters is found in the theatre";
  EXPECT_EQ(first.GetUnit()->GetLocation()->GetId(), 1);
  CProvince& province = *game.GetGameState().GetProvince(2);
  // Roads enough for a headquarters: the sample province has too few.
  province.SetInfrastructure(CFixedPoint::FromRaw(500));
  first.RemoveProvince(&province);
  auto* second = new CTheatre(westmarch.GetCountryTag());
  second->RegisterId(NewTheatreId());
  second->AddProvince(&province);
  second->RebuildProvinces();
  strategy.GetTheatres().Append(second);
  const int32_t units = westmarch.GetUnits().GetSize();
  const int32_t counter = GetUnitIdCounter();

  ASSERT_TRUE(game.AdvanceHours(1));
  ASSERT_EQ(westmarch.GetUnits().GetSize(), units + 1);
  const CUnit* headquarters = second->GetUnit();
  ASSERT_NE(headquarters, nullptr);
  EXPECT_EQ(headquarters->GetUnitKind(), CUnit::KIND_THEATRE);
  EXPECT_EQ(headquarters->GetLocation(), &province);
  EXPECT_GE(static_cast<int32_t>(headquarters->GetId().GetNumber()), counter);
  ASSERT_EQ(headquarters->GetSubUnits().size(), 1U);
  EXPECT_EQ(headquarters->GetSubUnits().front()->GetId(),
            CID(headquarters->GetId().GetType(), headquarters->GetId().GetNumber() + 1));
  EXPECT_EQ(first.GetUnit()->GetLocation()->GetId(), 1) << "the first theatre keeps its own";

  // Later hours make no second headquarters (the naval phase may make fleets meanwhile).
  const auto theatreHeadquarters = [&westmarch]
  {
    int32_t count = 0;
    for (const CUnit* unit : westmarch.GetUnits())
      count += unit->GetUnitKind() == CUnit::KIND_THEATRE ? 1 : 0;
    return count;
  };
  const auto made = theatreHeadquarters();
  ASSERT_TRUE(game.AdvanceHours(2));
  EXPECT_EQ(theatreHeadquarters(), made);
  EXPECT_EQ(second->GetUnit(), headquarters);
}

// Westmarch has model and slot files of its own; the others take the generic ones.
TEST_F(HeadlessGameTest, TheSampleWorldsModelsAndSlotsLoadWithoutAnErrorLine)
{
  RecordingLog log({LOG_ERROR, LOG_TECHNOLOGY});
  CHeadlessGame& game = Start();
  for (const std::string& line : log.TrimmedTexts())
    for (const char* text : {"model file", "weapon complex", "Not all technologies", "not a valid tech"})
      EXPECT_EQ(line.find(text), std::string::npos) << line;
  const CSubUnitDataBase& types = *GetSubUnitDataBase();
  const int32_t destroyer = types.GetNamedSubUnit(NAMED_DESTROYER)->GetIndex();
  const int32_t complex = types.GetNamedSubUnit(NAMED_MR_AA_COMPLEX)->GetIndex();
  const CCountry& own = *CCountryTag::Find("WMA").GetCountry();
  const CHistoricalModelList& ships = *own.GetUnitTypeModels(destroyer);
  ASSERT_EQ(ships.GetCount(), 4);
  EXPECT_EQ(ships.GetModel(3)->GetHullMaxSize(), 6);
  EXPECT_EQ(ships.GetModel(0)->GetSlots().size(), 2u);
  EXPECT_EQ(own.GetUnitTypeModels(complex)->GetModel(0)->GetAmmunition(1), CFixedPoint(40));
  EXPECT_EQ(own.GetUnitTypeModels(complex)->GetModel(1)->GetAmmunition(1), CFixedPoint(60));
  const CCountry& other = *CCountryTag::Find("DUN").GetCountry();
  EXPECT_EQ(other.GetUnitTypeModels(destroyer)->GetModel(1)->GetSlots().size(), 2u);
  EXPECT_EQ(other.GetUnitTypeModels(destroyer)->GetModel(1)->GetHullMaxSize(), 4);
  EXPECT_EQ(other.GetUnitTypeModels(complex)->GetModel(0)->GetAmmunition(1), CFixedPoint(30));
  (void)game;
}

TEST_F(HeadlessGameTest, TheStartBooksTheDaysIncomeOnceWithItsSpies)
{
  // The defines of the sample world, as the application's start-up loads them.
  struct SDefines
  {
    SDefines() { EXPECT_TRUE(LoadDefines()); }
    ~SDefines()
    {
      DestroyDefines();
      ReleaseLuaAIState();
    }
  } defines;
  CHeadlessGame& game = Start();
  const int64_t daily = GetDefines()->GetEconomy(DEFINE_ECONOMY_SPIES_DAILY).GetRaw();
  ASSERT_GT(daily, 0);
  for (CCountry* country : game.GetGameState().GetCountries())
  {
    const int64_t modifier = country->GetGlobalModifier().GetValueFlexible(MODIFIER_SPY_DAILY).GetRaw();
    // The new-game set-up gives every country of a tag 10 spies (the null tag's entry is none and is not set up);
    // the start books the day's spies once on top.
    const int64_t given = country->GetCountryTag().IsValid() ? 10000 : 0;
    EXPECT_EQ(country->GetPool().Get(GOODS_SPIES).GetRaw(), given + daily * (1000 + modifier) / 1000)
        << country->GetCountryTag().GetTag();
    EXPECT_EQ(country->GetPool().Get(GOODS_INCOMES), country->GetPool(POOL_HOME).Get(GOODS_INCOMES))
        << country->GetCountryTag().GetTag();
  }
}

TEST_F(HeadlessGameTest, TheGameReadsItsWorldsDefinesAndAGeneratedWorldCarriesTheSampleWorlds)
{
  ASSERT_EQ(GetDefines(), nullptr);
  Start();
  ASSERT_NE(GetDefines(), nullptr);
  EXPECT_EQ(GetDefines()->GetEconomy(DEFINE_ECONOMY_GLOBAL_TRANSPORT_CAPACITY), CFixedPoint(50));
  EXPECT_GT(GetDefines()->GetEconomy(DEFINE_ECONOMY_SPIES_DAILY), CFixedPoint());
  m_Game.reset();
  EXPECT_EQ(GetDefines(), nullptr) << "the game's own, gone with it";

  const auto read = [](const std::filesystem::path& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::filesystem::path generated = m_Root / "generated";
  WriteWorld(generated, 2);
  const std::string sample = read(std::filesystem::path(KESTREL_DATA_DIR) / "common" / "defines.lua");
  ASSERT_FALSE(sample.empty());
  EXPECT_EQ(read(generated / "common" / "defines.lua"), sample);
}

TEST_F(HeadlessGameTest, AdvancesByHoursAndDaysOneHourAFrame)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  ASSERT_TRUE(game.AdvanceHours(5));
  EXPECT_EQ(state.GetCurrentDate().ToText(), "1936.1.1.5");
  ASSERT_TRUE(game.AdvanceDays(2));
  EXPECT_EQ(state.GetCurrentDate().ToText(), "1936.1.3.5");
  // At the fastest speed too.
  state.SetSpeed(4);
  ASSERT_TRUE(game.AdvanceHours(3));
  EXPECT_EQ(state.GetCurrentDate().ToText(), "1936.1.3.8");
}

TEST_F(HeadlessGameTest, AWorldWithoutItsFilesDoesNotLoad)
{
  // The file system again, with an empty folder alone.
  ASSERT_TRUE(VirtualFileSystem::Shutdown());
  ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
  const CString empty((m_Root / "over").string());
  VirtualFileSystem::SetSearchPath(&empty, 1, nullptr, false, false);
  CHeadlessGame game;
  EXPECT_FALSE(game.IsLoaded());
  // The first stage that opens a file stops the loading.
  EXPECT_NE(game.GetError().GetString().find("ideologies.txt"), std::string::npos) << game.GetError();
}

TEST_F(HeadlessGameTest, TheStartGivesEveryProvinceItsLatitudeNightAndSeason)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const int32_t now = state.GetCurrentDate().GetHours();
  bool anyOffTheMiddle = false;
  for (CProvince* province : state.GetProvinces())
  {
    if (province == nullptr)
      continue;
    const CFixedPoint latitude = province->GetLatitudeFactor();
    EXPECT_GE(latitude.GetRaw(), 0) << province->GetId();
    EXPECT_LE(latitude.GetRaw(), 1000) << province->GetId();
    anyOffTheMiddle = anyOffTheMiddle || latitude > CFixedPoint::FromRaw(250);
    EXPECT_EQ(province->IsNightNow(), province->IsNightAt(now)) << province->GetId();
    EXPECT_GE(province->GetSeason(), 1) << province->GetId();
    EXPECT_LE(province->GetSeason(), 4) << province->GetId();
  }
  EXPECT_TRUE(anyOffTheMiddle);
}

// Made when first asked for after a reset: every province within two adjacency steps, each once.
TEST_F(HeadlessGameTest, EveryNeighbourhoodHoldsTheProvincesTwoStepsAwayOnceEachBeforeAndAfterAReset)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const auto steps = [&state](const CProvince& from)
  {
    std::set<const CProvince*> near;
    for (const CAdjacency& first : from.GetTemplate()->GetAdjacencies())
      if (const CProvince* next = state.GetProvince(first.neighbour))
      {
        near.insert(next);
        for (const CAdjacency& second : next->GetTemplate()->GetAdjacencies())
          if (const CProvince* far = state.GetProvince(second.neighbour))
            near.insert(far);
      }
    return near;
  };
  int32_t checked = 0;
  for (CProvince* province : state.GetProvinces())
  {
    if (province == nullptr || province->GetTemplate() == nullptr || province->GetTemplate()->GetAdjacencyCount() == 0)
      continue;
    const std::set<const CProvince*> expected = steps(*province);
    const auto expectFound = [&](const char* when)
    {
      const std::vector<CProvince*>& found = province->GetNeighbourhood();
      EXPECT_EQ(found.size(), expected.size()) << province->GetId() << when;
      EXPECT_EQ(std::set<const CProvince*>(found.begin(), found.end()), expected) << province->GetId() << when;
    };
    expectFound("");
    // A province that holds no unit may be reset while the game goes on.
    if (province->GetUnits().IsEmpty())
    {
      province->Reset();
      expectFound(" after a reset");
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST_F(HeadlessGameTest, ProvincesUpdateTheirWeatherEveryThirdHourAndEndAReveal)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  CProvince& province = *state.GetProvince(1);
  province.SetRevealed(state.GetCurrentDate(), 5);
  std::vector<int32_t> updatedAt;
  std::vector<bool> revealed;
  for (int32_t hour = 0; hour < 24; ++hour)
  {
    // Too hot for the clamp that ends a step; a front passing by moves it by 10 at most.
    province.GetWeather().SetTemperature(CFixedPoint(90));
    ASSERT_TRUE(game.AdvanceHours(1));
    if (province.GetWeather().GetTemperature() <= CFixedPoint(50))
      updatedAt.push_back(CProvince::GetGlobalHour());
    EXPECT_EQ(province.IsNightNow(), province.IsNight()) << hour;
    revealed.push_back(province.IsRevealed());
  }
  EXPECT_EQ(updatedAt, (std::vector<int32_t>{3, 6, 9, 12, 15, 18, 21, 0}));
  // Revealed for its five hours and through the hour they end; gone the hour after.
  EXPECT_EQ(std::vector<bool>(revealed.begin(), revealed.begin() + 7),
            (std::vector<bool>{true, true, true, true, true, false, false}));
}

TEST_F(HeadlessGameTest, AfterAConquestAndAnOccupationTheListsAndAreasStayInStepForAMonth)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  const CCountryTag westmarch = countries.GetCountryByTag("WMA");
  const CCountryTag lakeland = countries.GetCountryByTag("LKL");
  const CCountryTag eastgate = countries.GetCountryByTag("EGT");
  ASSERT_EQ(state.GetProvince(3)->GetOwner(), lakeland);
  ASSERT_EQ(state.GetProvince(9)->GetOwner(), countries.GetCountryByTag("DUN"));
  EXPECT_EQ(ListFaults(state), "");
  EXPECT_EQ(DescribeAreas(), DescribeFreshAreas());

  // A peace hands Dunmere to Eastgate; Westmarch, at war with Lakeland, takes Amberton.
  state.GetProvince(9)->Conquer(eastgate, state.GetCurrentDate(), true, false, false);
  StartWar(westmarch, lakeland);
  state.GetProvince(3)->Occupy(westmarch);
  ASSERT_EQ(state.GetProvince(9)->GetOwner(), eastgate);
  ASSERT_EQ(state.GetProvince(3)->GetController(), westmarch);
  ASSERT_EQ(state.GetProvince(3)->GetOwner(), lakeland);

  ASSERT_TRUE(game.AdvanceDays(30));
  EXPECT_EQ(state.GetCurrentDate().ToText(), "1936.1.31.0");
  EXPECT_EQ(ListFaults(state), "");
  EXPECT_EQ(DescribeAreas(), DescribeFreshAreas());
  // Lakeland's army standing in Amberton, undefended by Westmarch, took it back in the first hour.
  EXPECT_EQ(state.GetProvince(3)->GetController(), lakeland);
}

TEST_F(HeadlessGameTest, ReplayedOwnerChangesMoveListsAndNationalismButNothingAPlayerSees)
{
  // The defines of the sample world, as the application's start-up loads them.
  struct SDefines
  {
    SDefines() { EXPECT_TRUE(LoadDefines()); }
    ~SDefines()
    {
      DestroyDefines();
      ReleaseLuaAIState();
    }
  } defines;
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  const CCountryTag lakeland = countries.GetCountryByTag("LKL");
  const OnActionRecorder onActions;

  // Westmark's history passes it on 1945.1.1 to Lakeland; the areas are rebuilt after it, as an execution of the
  // history does.
  CProvince& replayed = *state.GetProvince(1);
  CProvinceHistory history(&replayed);
  ScriptReader reader(new TextLexer(replayed.GetHistoryFile()), ScriptReader::FALLBACK_FILE_NAME, true);
  history.ReadFile(reader);
  history.ApplyBetween(state.GetCurrentDate(), CTorDate::FromText("1946.1.1.0"));
  COwnerArea::ClearAllAreas();
  COwnerArea::BuildAllAreas();

  CProvince& westmark = *state.GetProvince(1);
  EXPECT_EQ(westmark.GetOwner(), lakeland);
  EXPECT_EQ(westmark.GetController(), lakeland);
  EXPECT_EQ(westmark.GetNationalism(), GetDefines()->GetCountry(DEFINE_COUNTRY_YEARS_OF_NATIONALISM));
  EXPECT_GT(westmark.GetNationalism(), CFixedPoint());
  EXPECT_FALSE(westmark.GetHistory().HasEntries());
  EXPECT_TRUE(onActions.GetFired().empty());
  EXPECT_EQ(ListFaults(state), "");
  EXPECT_EQ(DescribeAreas(), DescribeFreshAreas());
}

TEST_F(HeadlessGameTest, ChecksumsNameTheObjectThatChangedAndLeaveOutWhatEachMachineKeepsForItself)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const SChecksumExclusions machineLocal = MachineLocalMembers();
  const SChecksumExclusions nothingLeftOut;
  const CCountryTag lakeland = CCountryDataBase::GetInstance()->GetCountryByTag("LKL");
  struct SCase
  {
    const char* what;
    std::function<void()> change;
    // The objects whose checksums change, with the machine-local members left out and with nothing left out.
    std::vector<std::string> changed;
    std::vector<std::string> changedWithEverything;
  };
  const SCase cases[] = {
      {"nothing", [] {}, {}, {}},
      {"the local player's country", [&] { state.SetController(lakeland, 1); }, {}, {"game state"}},
      {"a pending action of the local country",
       [&] { lakeland.GetCountry()->AddPendingAction(std::unique_ptr<CDiplomaticAction>(DiplomaticActionFactory(KEYWORD_NAP))); }, {}, {"country LKL"}},
      {"a province's points", [&] { state.GetProvince(3)->SetPoints(7); }, {"province 3"}, {"province 3"}},
      {"a draw from the game generator and a country's flag",
       [&]
       {
         NextRandom(KESTREL_RANDOM_LOCATION);
         lakeland.GetCountry()->GetFlags().SetFlag("checked");
       },
       {"game state", "country LKL"}, {"game state", "country LKL"}},
  };
  const auto differing = [](const std::vector<SObjectChecksum>& before, const std::vector<SObjectChecksum>& after)
  {
    std::vector<std::string> names;
    EXPECT_EQ(before.size(), after.size());
    for (size_t i = 0; i < std::min(before.size(), after.size()); ++i)
    {
      EXPECT_EQ(before[i].name, after[i].name);
      if (before[i].value != after[i].value)
        names.push_back(before[i].name);
    }
    return names;
  };
  for (const SCase& test : cases)
  {
    const std::vector<SObjectChecksum> before = ComputeObjectChecksums(state, machineLocal);
    const std::vector<SObjectChecksum> beforeAll = ComputeObjectChecksums(state, nothingLeftOut);
    test.change();
    EXPECT_EQ(differing(before, ComputeObjectChecksums(state, machineLocal)), test.changed) << test.what;
    EXPECT_EQ(differing(beforeAll, ComputeObjectChecksums(state, nothingLeftOut)), test.changedWithEverything)
        << test.what;
  }
  // One checksum for the game state's own members, then each province by id and each country by index.
  const std::vector<SObjectChecksum> checksums = ComputeObjectChecksums(state, machineLocal);
  ASSERT_EQ(checksums.size(), 1u + 13u + static_cast<size_t>(state.GetCountryCount() - 1));
  EXPECT_EQ(checksums[0].name, "game state");
  EXPECT_EQ(checksums[1].name, "province 1");
  EXPECT_EQ(checksums[13].name, "province 13");
  EXPECT_EQ(checksums[14].name, std::string("country ") + state.GetCountry(1)->GetCountryTag().GetTag());
}

namespace
{
// Day by day, every object's checksum of the second run as of the first.
void ExpectSameDays(const std::vector<std::vector<SObjectChecksum>>& first,
                    const std::vector<std::vector<SObjectChecksum>>& second)
{
  ASSERT_EQ(first.size(), second.size());
  for (size_t day = 0; day < first.size(); ++day)
  {
    ASSERT_EQ(first[day].size(), second[day].size()) << "day " << day + 1;
    std::vector<std::string> differing;
    for (size_t i = 0; i < first[day].size(); ++i)
      if (first[day][i].value != second[day][i].value)
        differing.push_back(first[day][i].name);
    ASSERT_TRUE(differing.empty()) << "day " << day + 1 << ": " << ::testing::PrintToString(differing);
  }
}
} // namespace

TEST_F(HeadlessGameTest, ASecondGameInTheSameProcessRunsDayByDayAsTheFirst)
{
  // Forty days take both games through a month's end (relation drift, the party drift's game-wide counter);
  // anything the first game left behind in the process would part the two.
  const SChecksumExclusions machineLocal = MachineLocalMembers();
  CAIAgent listener{CCountryTag()};
  const auto play = [this, &machineLocal, &listener]
  {
    CHeadlessGame& game = Start();
    // The AI's subscriptions and the revolt chain of the game before are gone.
    EXPECT_TRUE(GetAISubscribers(AI_PROVINCE_CONQUERED).IsEmpty());
    EXPECT_TRUE(CRevoltManager::GetInstance()->GetVisited().empty());
    listener.Subscribe(AI_PROVINCE_CONQUERED);
    CRevoltManager::GetInstance()->GetVisited().push_back(1);
    std::vector<std::vector<SObjectChecksum>> days;
    for (int32_t day = 0; day < 40; ++day)
    {
      EXPECT_TRUE(game.AdvanceDays(1));
      days.push_back(ComputeObjectChecksums(game.GetGameState(), machineLocal));
    }
    return days;
  };
  const std::vector<std::vector<SObjectChecksum>> first = play();
  const std::vector<std::vector<SObjectChecksum>> second = play();
  ExpectSameDays(first, second);
  ClearAISubscriptions();
  CRevoltManager::GetInstance()->Reset();
}

// A machine that asked for the world's names in another order before it loaded (a mod's definitions read
// before, a screen drawn first) numbers its dynamic tokens otherwise: its game and its binary save must not
// tell.
TEST_F(HeadlessGameTest, AGameWhoseNamesWereNumberedInAnotherOrderRunsAndSavesAsTheFirst)
{
  const SChecksumExclusions machineLocal = MachineLocalMembers();
  struct SResult
  {
    std::vector<std::vector<SObjectChecksum>> days;
    std::string save;
  };
  const auto play = [this, &machineLocal]
  {
    CHeadlessGame& game = Start();
    SResult result;
    for (int32_t day = 0; day < 10; ++day)
    {
      EXPECT_TRUE(game.AdvanceDays(1));
      result.days.push_back(ComputeObjectChecksums(game.GetGameState(), machineLocal));
    }
    result.save = SaveBody(true);
    return result;
  };
  const SResult first = play();
  std::vector<CString> names;
  for (int32_t id = TOKEN_FIRST_DYNAMIC; id < GetNextFreeTokenId(); ++id)
    names.push_back(GetTokenName(id));
  ASSERT_GT(names.size(), 2u);
  m_Game.reset();
  ReleaseKeywordTable();
  for (auto name = names.rbegin(); name != names.rend(); ++name)
    GetDynamicToken(*name, true);
  ASSERT_EQ(FindKeyword(names.front().GetCharPtr()), GetNextFreeTokenId() - 1) << "numbered the other way round";
  const SResult second = play();
  ExpectSameDays(first.days, second.days);
  const auto parted = std::mismatch(first.save.begin(), first.save.end(), second.save.begin(), second.save.end());
  EXPECT_TRUE(first.save == second.save) << "the binary saves part at byte " << parted.first - first.save.begin();
}

TEST_F(HeadlessGameTest, AgentsThatListenTickAndDieChangeNothingOfTheGame)
{
  // An agent for every country, hearing every category, commanding the country's first air unit and ticked each
  // day; half of them go midway, the rest at the end. The game must not tell. (A division or a fleet taken from the
  // theatre agents would leave them others to move, split or join.)
  struct SResult
  {
    std::vector<std::vector<SObjectChecksum>> days;
    int32_t draws = 0;
    std::string save;
  };
  const SChecksumExclusions machineLocal = MachineLocalMembers();
  const auto play = [this, &machineLocal](bool withAgents)
  {
    CHeadlessGame& game = Start();
    const int32_t drawsBefore = GetRandomCount();
    std::vector<std::unique_ptr<CAIAgent>> agents;
    // The agents' starts draw from the AI's own generator, which the theatre agents' naval choices draw from too:
    // the generator goes back to where it stood, so that only the agents themselves could tell.
    CSimpleRandom& aiRandom = CCurrentGameState::GetInstance()->GetAIRandomGenerator();
    const int32_t aiSeed = aiRandom.GetSeed();
    const uint32_t aiDraws = aiRandom.GetDrawCount();
    if (withAgents)
      for (CCountry* country : game.GetGameState().GetCountries())
      {
        if (country == nullptr)
          continue;
        agents.push_back(std::make_unique<CAIAgent>(country->GetCountryTag()));
        for (int32_t category = 0; category < AI_CATEGORY_COUNT; ++category)
          agents.back()->Subscribe(category);
        agents.back()->Start();
        agents.back()->ArmStartCountdown(3);
        for (CUnit* unit : country->GetUnits())
          if (unit->IsAir())
          {
            agents.back()->AssignUnit(unit);
            break;
          }
      }
    aiRandom.Restore(aiSeed, aiDraws);
    SResult result;
    for (int32_t day = 0; day < 8; ++day)
    {
      EXPECT_TRUE(game.AdvanceDays(1));
      for (const std::unique_ptr<CAIAgent>& agent : agents)
        if (agent != nullptr)
          agent->Tick();
      if (day == 3)
        for (size_t i = 0; i < agents.size(); i += 2)
          agents[i].reset();
      result.days.push_back(ComputeObjectChecksums(game.GetGameState(), machineLocal));
    }
    agents.clear();
    result.draws = GetRandomCount() - drawsBefore;
    MemoryWriter writer(false);
    writer.Writer().WriteGameState(game.GetGameState());
    result.save = writer.Bytes();
    return result;
  };
  const SResult without = play(false);
  const SResult with = play(true);
  ExpectSameDays(without.days, with.days);
  EXPECT_EQ(with.draws, without.draws) << "the game's generator";
  // The AI's own generator is each machine's, and the agents' starts drew from it: the save keeps its seed and
  // count. So are the computer players' notes of their units, which the theatre agents sorted without the units
  // the test's agents commanded. Nothing else may differ.
  const auto withoutAIGenerator = [](std::string save)
  {
    for (const char* key : {"\nai_seed=", "\nai_count="})
      if (const size_t at = save.find(key); at != std::string::npos)
        save.erase(at, save.find('\n', at + 1) - at);
    for (size_t at = save.find("\nai_units="); at != std::string::npos; at = save.find("\nai_units=", at))
    {
      size_t end = save.find('{', at);
      for (int32_t depth = 0; end < save.size(); ++end)
        if (save[end] == '{')
          ++depth;
        else if (save[end] == '}' && --depth == 0)
          break;
      save.erase(at, end + 1 - at);
    }
    return save;
  };
  EXPECT_TRUE(withoutAIGenerator(with.save) == withoutAIGenerator(without.save)) << "the saves differ";
}

// The script errors a log holds.
std::vector<std::string> ScriptErrors(const RecordingLog& log)
{
  std::vector<std::string> errors;
  for (const std::string& text : log.TrimmedTexts())
    if (text.find("LUA Error") != std::string::npos)
      errors.push_back(text);
  return errors;
}

// A mod's script defines the slider functions: each day the daily update asks them, in the slider state, for every
// country with land, with no AI and the country; a script that cannot run is named once, and so is each function it
// leaves undefined, not every day.
TEST_F(HeadlessGameTest, TheSliderStateRunsTheModsScriptAndNamesWhatItLacksOnce)
{
  // The sample's start script with the mod's slider functions after it.
  std::ifstream sample(std::filesystem::path(KESTREL_DATA_DIR) / "script" / "autoexec.lua", std::ios::binary);
  const std::string start{std::istreambuf_iterator<char>(sample), {}};
  ASSERT_FALSE(start.empty());
  Put("script/autoexec.lua",
      start +
      "seen = { production = '', stock = '' }\n"
      "function BalanceProductionSliders(ai, country, request, values, bonus)\n"
      "  assert(ai == nil and type(request) == 'number' and values.vMoneyPool ~= nil and type(bonus) == 'boolean')\n"
      "  seen.production = seen.production .. country:GetCountryTag():GetTag() .. ' '\n"
      "end\n"
      "function BalanceStockSliders(ai, country, cost, costAgain, price, priceAgain)\n"
      "  assert(ai == nil and cost == costAgain and price == priceAgain)\n"
      "  seen.stock = seen.stock .. country:GetCountryTag():GetTag() .. ' '\n"
      "end\n");
  {
    CHeadlessGame& game = Start();
    RecordingLog log({LOG_KERNEL_RELEASE, LOG_KESTREL_ERROR});
    ASSERT_TRUE(game.AdvanceDays(2));
    EXPECT_EQ(ScriptErrors(log), std::vector<std::string>{});
    const LuaTable seen = LuaTable::GetGlobal(GetSliderScriptState(), "seen");
    ASSERT_TRUE(seen.IsTable());
    CString production;
    CString stock;
    EXPECT_TRUE(seen.GetString("production", production));
    EXPECT_TRUE(seen.GetString("stock", stock));
    EXPECT_EQ(std::string(production.GetCharPtr()), "WMA LKL EGT DUN WMA LKL EGT DUN ");
    EXPECT_EQ(std::string(stock.GetCharPtr()), "WMA LKL EGT DUN WMA LKL EGT DUN ");
  }

  Put("script/autoexec.lua", "error('half written')\n");
  // The slider state is made at the start, when the history's factories ask their scripts.
  RecordingLog log({LOG_KERNEL_RELEASE});
  CHeadlessGame& game = Start();
  ASSERT_TRUE(game.AdvanceDays(3));
  // The AI's state names the failure too, and then each minister's missing function: once in each state.
  int32_t broken = 0;
  std::vector<std::string> sliders;
  for (const std::string& error : ScriptErrors(log))
  {
    broken += error.find("half written") != std::string::npos ? 1 : 0;
    if (error.find("Sliders") != std::string::npos)
      sliders.push_back(error);
  }
  EXPECT_EQ(broken, 2) << "the slider state's run of the script and the AI state's";
  ASSERT_EQ(sliders.size(), 2u) << ::testing::PrintToString(sliders);
  EXPECT_NE(sliders[0].find("BalanceProductionSliders is no function of the slider state"), std::string::npos)
      << sliders[0];
  EXPECT_NE(sliders[1].find("BalanceStockSliders is no function of the slider state"), std::string::npos)
      << sliders[1];

  // One that cannot be opened, for a state made afresh: named once too.
  SetLuaAIStartScript([] { return CString("script/missing.lua"); });
  CloseSliderScriptState();
  RecordingLog missing({LOG_ERROR});
  ASSERT_TRUE(game.AdvanceDays(2));
  int32_t named = 0;
  for (const std::string& text : missing.TrimmedTexts(LOG_ERROR))
    named += text.find("the slider state's start script could not be run") != std::string::npos ? 1 : 0;
  EXPECT_EQ(named, 1);
}

// Every command the game's session posts, copied into a local session of its own that nothing runs: the bytes of
// each in order, and the diplomatic actions among them by their step.
class CCommandStream
{
public:
  CCommandStream() : m_Listener(MakeLocalSession("listener")) {}

  // The commands posted since the last call.
  void Take()
  {
    CSessionConnection& connection = *m_Listener->GetConnection();
    connection.Poll(0);
    for (const std::unique_ptr<CCommand>& command : connection.GetDueCommands())
    {
      const CByteBlob bytes = WriteCommandBytes(*command);
      m_Bytes.append(bytes.GetBytes().begin(), bytes.GetBytes().end());
      if (const auto* diplomatic = dynamic_cast<const CDiplomaticActionCommand*>(command.get()))
      {
        const CDiplomaticAction& action = diplomatic->GetAction();
        (action.GetType() == CDiplomaticAction::PROPOSE ? m_Proposals : m_Answers)
          .insert(std::string(action.GetActor().GetTag()) + ">" + action.GetRecipient().GetTag());
      }
    }
    connection.ClearDueCommands();
  }

  const std::string& GetBytes() const { return m_Bytes; }
  // The pairs of countries with a proposal, and those with an answer (the answering country's actor first).
  const std::set<std::string>& GetProposals() const { return m_Proposals; }
  const std::set<std::string>& GetAnswers() const { return m_Answers; }

private:
  std::unique_ptr<CSession> m_Listener;
  std::string m_Bytes;
  std::set<std::string> m_Proposals;
  std::set<std::string> m_Answers;
};

// The sample world's computer countries run their foreign ministers' scripts for sixty days, and every country
// its slider functions each day: nothing is logged as an error, proposals go out and are answered; and with the
// AI's generator seeded, one seed gives one stream of commands.
TEST_F(HeadlessGameTest, TheSampleScriptsRunEveryComputerCountrysForeignMinisterSixtyDaysCleanAndSeeded)
{
  constexpr int32_t DAYS = 60;
  const auto play = [this](int32_t seed, bool check)
  {
    CGameState::SetAISeedSource([seed] { return seed; });
    CCommandStream stream;
    CHeadlessGame& game = Start();
    RecordingLog log({LOG_KERNEL_RELEASE, LOG_ERROR, LOG_KESTREL_ERROR});
    game.SetHourEndHandler([&stream] { stream.Take(); });
    EXPECT_TRUE(game.AdvanceDays(DAYS));
    game.SetHourEndHandler({});
    CGameState::SetAISeedSource(nullptr);
    if (!check)
      return stream.GetBytes();
    std::string ministers;
    for (const CTorAI* ai : game.GetGameState().GetAIs())
      if (ai->HasFullControl() && ai->GetForeignMinister() != nullptr)
        ministers += std::string(ai->GetCountryTag().GetTag()) + " ";
    EXPECT_EQ(ministers, "WMA LKL EGT DUN REB ") << "every country is the computer's";
    EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), std::vector<std::string>{});
    EXPECT_EQ(log.TrimmedTexts(LOG_KESTREL_ERROR), std::vector<std::string>{});
    EXPECT_EQ(ScriptErrors(log), std::vector<std::string>{});
    EXPECT_FALSE(stream.GetProposals().empty()) << "proposals posted";
    EXPECT_FALSE(stream.GetAnswers().empty()) << "and answered";
    for (const std::string& pair : stream.GetAnswers())
      EXPECT_EQ(stream.GetProposals().count(pair), 1u) << pair << " answered without a proposal";
    return stream.GetBytes();
  };
  const std::string first = play(4711, true);
  EXPECT_TRUE(play(4711, false) == first) << "the same seed, another stream";
  EXPECT_FALSE(play(1, false) == first) << "the AI's seed reaches its commands";
}

TEST_F(HeadlessGameTest, TheWorkforceLogChangesNothingOfTheGame)
{
  const SChecksumExclusions machineLocal = MachineLocalMembers();
  const auto play = [this, &machineLocal](const char* settings)
  {
    const ScopedLogSettings log(settings);
    CHeadlessGame& game = Start();
    std::vector<std::vector<SObjectChecksum>> days;
    for (int32_t day = 0; day < 10; ++day)
    {
      EXPECT_TRUE(game.AdvanceDays(1));
      days.push_back(ComputeObjectChecksums(game.GetGameState(), machineLocal));
    }
    return days;
  };
  const std::vector<std::vector<SObjectChecksum>> quiet = play("debug_log = no");
  ASSERT_FALSE(IsLogCategoryEnabled(LOG_WORKFORCE));
  const std::vector<std::vector<SObjectChecksum>> logged = play("debug_log = yes");
  ExpectSameDays(quiet, logged);
}

// --- A loaded game beside the running one ---

namespace
{
// The generated large world (tools/mapgen, about 10,900 provinces and 300 countries), copied once for the test
// program into a folder of its own that goes at the program's end: from the one the build wrote beside the
// program (the tests run in the build folder), or written afresh where there is none. The games only read it, so
// the copy links the build's files where it can: removing nine thousand copied files took a busy disk some twenty
// seconds at each program's end.
class CLargeWorld
{
public:
  static constexpr int SCALE = 29;

  static const std::filesystem::path& Folder()
  {
    static const CLargeWorld world;
    return world.m_Folder;
  }

private:
  CLargeWorld() : m_Folder(std::filesystem::path(testing::TempDir()) / ("largeworld_" + std::to_string(getpid())))
  {
    std::filesystem::remove_all(m_Folder);
    const std::filesystem::path built = std::filesystem::absolute("largeworld_" + std::to_string(SCALE));
    if (std::filesystem::exists(std::filesystem::path(built) += ".written"))
    {
      using std::filesystem::copy_options;
      std::error_code unlinked;
      std::filesystem::copy(built, m_Folder, copy_options::recursive | copy_options::create_hard_links, unlinked);
      if (unlinked)
      {
        std::filesystem::remove_all(m_Folder);
        std::filesystem::copy(built, m_Folder, copy_options::recursive);
      }
    }
    else
      WriteWorld(m_Folder, SCALE);
  }
  ~CLargeWorld() { std::filesystem::remove_all(m_Folder); }

  std::filesystem::path m_Folder;
};

// The first countries that own land, in table order, up to the count.
std::vector<CCountryTag> FirstCountriesWithLand(const CCurrentGameState& state, size_t count)
{
  std::vector<CCountryTag> landed;
  for (const CCountry* country : state.GetCountries())
    if (country->GetNumberOfOwnedProvinces() > 0 && landed.size() < count)
      landed.push_back(country->GetCountryTag());
  return landed;
}

// Relations among the first four countries with land: claims that run out after the first and the second
// number of days, a guarantee and a pact that run out after the second, and standing ones of the other kinds.
void MakeRelationsThatRunOut(CCurrentGameState& state, int32_t firstEnd, int32_t secondEnd)
{
  const std::vector<CCountryTag> landed = FirstCountriesWithLand(state, 4);
  ASSERT_EQ(landed.size(), 4u);
  const int32_t now = state.GetCurrentDate().GetHours();
  const auto daysFromNow = [now](int32_t days) { return CTorDate::FromHours(now + days * 24); };
  MakeDatedRelation<CCasusBelli>(landed[0], landed[1], daysFromNow(firstEnd - 365));
  MakeDatedRelation<CCasusBelli>(landed[0], landed[1], daysFromNow(secondEnd - 365));
  MakeDatedRelation<CGuarantee>(landed[2], landed[3], daysFromNow(secondEnd - 20 * 365));
  CTorDate napStart = daysFromNow(secondEnd);
  napStart.AddMonths(-GetDefine(DEFINE_DIPLOMACY_NAP_EXPIRY_MONTHS).GetTruncated());
  MakeDatedRelation<CNap>(landed[1], landed[2], napStart);
  MakeDatedRelation<CVassal>(landed[0], landed[3], daysFromNow(0));
  MakeDatedRelation<CEmbargo>(landed[1], landed[3], daysFromNow(0));
  MakeDatedRelation<CDefend>(landed[2], landed[0], daysFromNow(0));
  // Between two countries the sample world's history leaves at peace: the third and fourth are at war.
  CTradeRoute* route = MakeDatedRelation<CTradeRoute>(landed[0], landed[2], daysFromNow(0));
  route->SetTrade(GOODS_FUEL, CFixedPoint(1), landed[0], true);
}

// A war of the second country with land against the fourth, the first called to arms into it (its history records
// it), and a war of the third against the second that is over.
void MakeWars(CCurrentGameState& state)
{
  const std::vector<CCountryTag> landed = FirstCountriesWithLand(state, 4);
  ASSERT_EQ(landed.size(), 4u);
  // Fighters who fear nobody, so that the war lasts until the save.
  MakeStrategiesStatic({landed[0], landed[1], landed[3]});
  auto* war = new CWar(CString("The Long War"));
  state.GetActiveWars().Append(war);
  war->AddAttacker(landed[1]);
  war->AddDefender(landed[3]);
  war->AddAttacker(landed[0], true);
  war->SetAllyCalled(landed[0], true);
  auto* over = new CWar(CString("The Short War"));
  state.GetPreviousWars().Append(over);
  over->AddAttacker(landed[2]);
  over->AddDefender(landed[1]);
  over->RemoveAttacker(landed[2]);
}

// The game's start and the days a loaded-game test plays before its save and then beside the loaded game; a
// month begins before the save.
struct SLoadedGameDays
{
  const char* start = "1936.1.1.0";
  int32_t beforeTheSave = 40;
  int32_t beside = 30;
};

// Under the sanitizers a large world's day takes seconds, and each of the first two after a start several: there
// its loaded-game test plays a short span from a later start, with the month's change before the save as in the
// full span, and the two runs from one start play the first days, which hold the computer players' set-up and
// their first draws. The release build plays the full spans.
#if defined(__SANITIZE_ADDRESS__)
constexpr SLoadedGameDays LARGE_WORLD_DAYS = {"1936.1.29.0", 4, 2};
constexpr int32_t LARGE_WORLD_RUN_DAYS = 2;
#else
constexpr SLoadedGameDays LARGE_WORLD_DAYS;
constexpr int32_t LARGE_WORLD_RUN_DAYS = 30;
#endif

// Production queues of the first four countries with land: infrastructure in the first province, done a level
// every quarter of the days before the save, a "capital" type without a place that waits as a deployment once
// done, and transports done before the save and beside it.
void MakeQueues(CCurrentGameState& state, const SLoadedGameDays& days)
{
  const int32_t level = std::max(1, days.beforeTheSave / 4);
  const int32_t capital = std::max(1, days.beforeTheSave * 5 / 8);
  const int32_t transport = std::max(1, (days.beforeTheSave + days.beside) / 2);
  int32_t queued = 0;
  for (CCountry* country : state.GetCountries())
  {
    if (country->GetNumberOfOwnedProvinces() == 0 || queued == 4)
      continue;
    ++queued;
    const auto add = [country](CConstruction* item, int32_t size, CFixedPoint cost, int32_t days)
    {
      item->RegisterId(NewUnitId());
      item->SetSize(size);
      country->AddConstruction(item);
      item->SetCost(cost);
      item->SetDuration(CFixedPoint(days));
    };
    auto* infrastructure = new CBuildingConstruction();
    infrastructure->SetBuilding(CBuildingDataBase::GetInstance()->GetBuilding(CString("infra")));
    add(infrastructure, 3, CFixedPoint::FromRaw(20), level);
    infrastructure->SetProvince(state.GetProvince(country->GetOwnedProvinces().GetHeadData()));
    auto* industry = new CBuildingConstruction();
    industry->SetBuilding(CBuildingDataBase::GetInstance()->GetBuilding(CString("industry")));
    add(industry, 1, CFixedPoint(), capital);
    add(new CConvoyConstruction(), 2, CFixedPoint(), transport);
  }
}

// Research goals of the first two countries with land, each a technology with prerequisites, walked once so that
// their starts are posted, and a peace's hand-over tag on the first country's first province.
void MakeResearchGoalsAndAHandover(CCurrentGameState& state)
{
  const std::vector<CCountryTag> landed = FirstCountriesWithLand(state, 2);
  ASSERT_EQ(landed.size(), 2u);
  int32_t priority = 1;
  for (const CTechnology* technology : CTechnologyDataBase::GetInstance()->GetTechnologies())
    if (technology->IsValid() && !technology->GetRequirements().empty())
      for (const CCountryTag& tag : landed)
        tag.GetCountry()->AddGoal(technology->GetKey() + "|" + std::to_string(priority++).c_str());
  for (const CCountryTag& tag : landed)
  {
    ASSERT_FALSE(tag.GetCountry()->GetTechGoals().empty());
    tag.GetCountry()->ResearchGoals(1000.0f);
  }
  state.GetProvince(landed[0].GetCountry()->GetOwnedProvinces().GetHeadData())->SetHandoverTag(landed[1]);
}

// The first landed country's government changed with its record, its first law group given its last law and a
// leader of its waiting ones (else of its available ones) added with its record.
void MakeGovernmentChanges(CCurrentGameState& state)
{
  const std::vector<CCountryTag> landed = FirstCountriesWithLand(state, 1);
  ASSERT_EQ(landed.size(), 1u);
  CCountry& country = *landed[0].GetCountry();
  const size_t entries = country.GetHistory().GetEntries().size();
  if (const CGovernment* government = CGovernmentDatabase::GetInstance()->GetGovernment(CString("democracy")))
    country.SetGovernment(*government, true);
  if (const CPoliticsGroup* group = GetPoliticsGroup(POLITICS_LAWS, 1);
      group != nullptr && !group->GetChoices().empty())
    SetLaw(country, *group, *group->GetChoices().back());
  const CList<CLeader*>& leaders =
      country.GetPendingLeaders().IsEmpty() ? country.GetActiveLeaders() : country.GetPendingLeaders();
  if (!leaders.IsEmpty())
    country.AddLeader(leaders.GetHeadData(), true);
  EXPECT_GT(country.GetHistory().GetEntries().size(), entries) << "the changes are recorded";
}

// A unit made as the game makes its units: under the game's own counter, named, in its country's list.
CUnit* MakeUnit(CUnit* unit, const std::vector<const char*>& types, CProvince* at)
{
  unit->RegisterId(NewUnitId());
  for (const char* type : types)
  {
    std::unique_ptr<CSubUnit> sub = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type));
    sub->RegisterId(NewUnitId());
    sub->SetOrganisation(sub->GetMaxOrganisation());
    sub->SetName(CString(type));
    unit->AddSubUnit(std::move(sub));
  }
  unit->SetName(CString(unit->IsNavy() ? "Fleet" : "Division"));
  unit->RecalculateStats(false);
  unit->SetLocation(at);
  unit->GetOwner().GetCountry()->AddUnit(unit);
  return unit;
}

// A fleet of the third country with land under way to and fro between two sea provinces on an invasion of the
// coast, with an army aboard that boarded as play boards and was then ordered to move onto the coast, its dates set
// ahead: a load that boarded it again would halt it.
void MakeFleetUnderWay(CCurrentGameState& state)
{
  const std::vector<CCountryTag> landed = FirstCountriesWithLand(state, 3);
  ASSERT_EQ(landed.size(), 3u);
  const auto isSea = [&state](int32_t id)
  {
    const CProvince* province = state.GetProvince(id);
    return province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
  };
  CProvince* from = nullptr;
  CProvince* to = nullptr;
  CProvince* coast = nullptr;
  for (const int32_t id : landed[2].GetCountry()->GetOwnedProvinces())
    for (const CAdjacency& near : state.GetProvince(id)->GetTemplate()->GetAdjacencies())
      if (from == nullptr && isSea(near.neighbour))
        for (const CAdjacency& far : state.GetProvince(near.neighbour)->GetTemplate()->GetAdjacencies())
          if (from == nullptr && isSea(far.neighbour))
          {
            coast = state.GetProvince(id);
            from = state.GetProvince(near.neighbour);
            to = state.GetProvince(far.neighbour);
          }
  ASSERT_NE(from, nullptr) << "a coast of the third country with land";
  auto* fleet = static_cast<CNavy*>(MakeUnit(new CNavy(landed[2]), {"transport_ship"}, from));
  CUnit* army = MakeUnit(new CArmy(landed[2]), {"infantry_brigade"}, from);
  fleet->LoadUnit(army);
  std::vector<int32_t> path;
  // Far more legs than the days played take.
  for (int32_t leg = 0; leg < 1500; ++leg)
    path.push_back((leg % 2 == 0 ? to : from)->GetId());
  ASSERT_TRUE(fleet->SetPath(path, true));
  CTorDate ahead = state.GetCurrentDate();
  ahead.AddDays(90);
  // The fleet under way holds on to its invasion (based at the coast it sailed from); the army waits aboard for its
  // move's start.
  fleet->SetBase(&coast->GetNavalBase());
  auto invasion = std::make_unique<CNavalInvasionOrder>(fleet, coast);
  invasion->SetDeathDate(ahead);
  fleet->SetOrder(std::move(invasion));
  army->SetStartDate(ahead);
  army->SetEndDate(ahead);
  army->SetOrder(std::make_unique<CMoveOrder>(army, coast));
}

// The first country with land gains a recorded core on a province of the second and loses a recorded one of its
// own, so the save holds both history entries and the country lists.
void MakeCoresChanged(CCurrentGameState& state)
{
  const std::vector<CCountryTag> landed = FirstCountriesWithLand(state, 2);
  ASSERT_EQ(landed.size(), 2u);
  CProvince* gained = state.GetProvince(landed[1].GetCountry()->GetOwnedProvinces().GetHeadData());
  ASSERT_FALSE(gained->IsCoreOf(landed[0]));
  gained->AddCore(landed[0], true);
  const CList<int32_t>& cores = landed[0].GetCountry()->GetCoreProvinces();
  ASSERT_FALSE(cores.IsEmpty());
  CProvince* lost = state.GetProvince(cores.GetHeadData());
  if (lost == gained)
    lost = state.GetProvince(cores.GetTailData());
  ASSERT_NE(lost, gained);
  lost->RemoveCore(landed[0], true);
}

// The third country with land gives up a mission, moves its capital, sees into the fourth and covers a province by
// radar.
void MakeMissionCancelledAndCapitalMoved(CCurrentGameState& state)
{
  const std::vector<CCountryTag> landed = FirstCountriesWithLand(state, 4);
  ASSERT_EQ(landed.size(), 4u);
  CCountry& country = *landed[2].GetCountry();
  // What cancelling a mission of that key leaves.
  country.SetLastMission(CString("mission_watch"));
  country.SetMissionText(CString("mission_watch"));
  country.SetLastMissionCancel(state.GetCurrentDate());
  // The sample's mission passes it by, so no mission of its own overwrites the last one before the save.
  country.GetFlags().SetFlag(CString("stood_firm"));
  const CList<int32_t>& owned = country.GetOwnedProvinces();
  ASSERT_GE(owned.GetSize(), 2);
  const int32_t capital = owned.GetHeadData() != country.GetCapitalId() ? owned.GetHeadData() : owned.GetTailData();
  country.SetCapital(capital, true);
  CTorDate until = state.GetCurrentDate();
  until.AddDays(400);
  country.AddRemoveFow(landed[3], until);
  country.AddRadarProvince(capital);
}

// The second country with land runs out of money and covers the deficit from its sliders in their order.
void MakeDeficitCovered(CCurrentGameState& state)
{
  const std::vector<CCountryTag> landed = FirstCountriesWithLand(state, 2);
  ASSERT_EQ(landed.size(), 2u);
  CCountry& country = *landed[1].GetCountry();
  const CFixedPoint spending = country.GetSliderExpenses();
  ASSERT_GT(spending, CFixedPoint()) << "its sliders spend";
  const CFixedPoint income = country.GetGDP().GetTaxIncome() - country.GetGDP().GetGDP();
  // Half the sliders' spending short.
  country.GetPool().Set(GOODS_MONEY, CFixedPoint::FromRaw(spending.GetRaw() / 2) - income);
  country.CoverDeficit();
  EXPECT_LT(country.GetSliderExpenses(), spending);
  EXPECT_GT(country.GetSliderExpenses(), CFixedPoint()) << "half the spending is left";
}

bool HasFleetUnderWayWithAnArmy(const CCurrentGameState& state)
{
  for (const CCountry* country : state.GetCountries())
    for (const CUnit* unit : country->GetUnits())
      if (const CNavy* fleet = unit->AsNavy(); fleet != nullptr && fleet->IsMoving() && fleet->IsTransporting())
        return true;
  return false;
}

// The factories of the world that have workers.
int32_t CountWorkingFactories(const CCurrentGameState& state)
{
  int32_t working = 0;
  for (const CProvince* province : state.GetProvinces())
    if (province != nullptr)
      if (const CEconomyBuilding* building = province->GetProvinceEconomy().GetEconomyBuilding())
        working += building->GetWorkforce() > 0 ? 1 : 0;
  return working;
}

class LoadedGameTest : public HeadlessTest
{
protected:
  // The save as the game writes it, with the commands its last frame posted that have not run yet.
  static std::string SaveWithCommandsInFlight(CHeadlessGame& game, bool binary)
  {
    MemoryWriter writer(binary);
    WriteSaveGame(writer.Writer(), game.GetGameState(), &game.GetSession());
    EXPECT_TRUE(writer.Writer().HasNoErrors()) << writer.Writer().GetErrorText();
    return writer.Bytes();
  }
  // The large world in place of the sample world, with the test's folders.
  void MountLargeWorld() { MountWorldFolder(CLargeWorld::Folder()); }
  // A headless start makes the map's caches but not the stamp that the start-up's map step writes once they are
  // made: stamped, the test's later starts read them, as a player's later starts do, and must play the same.
  static void StampTheMapCaches() { GetMap()->WriteCacheVersion(); }

  // Each country's theatre rebuilds so far, in table order; and the rebuilds since an earlier count.
  static std::vector<int32_t> TheatreRebuilds(const CCurrentGameState& state)
  {
    std::vector<int32_t> counts;
    for (const CCountry* country : state.GetCountries())
      counts.push_back(country->GetAIStrategy().GetTheatreRebuildCount());
    return counts;
  }
  // Each faction's province points as the day left them, beside what its members' controlled provinces hold.
  static std::vector<std::pair<int32_t, int32_t>> FactionPointTotals(const CCurrentGameState& state)
  {
    std::vector<std::pair<int32_t, int32_t>> totals;
    for (const CIdeologyGroup* group : CIdeologyDataBase::GetInstance()->GetIdeologyGroups())
      if (const CFaction* faction = group->GetFaction(); faction->IsValid())
      {
        int32_t sum = 0;
        for (const CProvince* province : state.GetProvinces())
          if (province != nullptr && province->GetController().IsValid() &&
              faction->GetMembers().Contains(province->GetController()))
            sum += province->GetPoints() * 1000;
        totals.emplace_back(faction->GetProvincePoints().GetRaw(), sum);
      }
    return totals;
  }
  static std::vector<int32_t> Since(std::vector<int32_t> now, const std::vector<int32_t>& then)
  {
    for (size_t index = 0; index < now.size() && index < then.size(); ++index)
      now[index] -= then[index];
    return now;
  }

  // Plays the mounted world, saves after the days before the save and goes on; a fresh game loads the save
  // (text, then binary), saves it again and runs beside the days the first one ran.
  void PlaySaveLoadAndCompare(const SLoadedGameDays& days = {})
  {
    const SChecksumExclusions machineLocal = MachineLocalMembers();
    const auto options = [&days]
    {
      SHeadlessGameOptions started;
      started.startDate = CTorDate::FromText(days.start);
      return started;
    };
    CHeadlessGame& running = Start(options());
    ASSERT_TRUE(running.IsLoaded());
    StampTheMapCaches();
    // Those of the world's diplomatic history, in force at the start and after the days played.
    const int32_t historical = running.GetGameState().GetDiplomacy().GetRelations().GetSize();
    ASSERT_NO_FATAL_FAILURE(
        MakeRelationsThatRunOut(running.GetGameState(), days.beforeTheSave / 2, days.beforeTheSave + days.beside / 2));
    MakeQueues(running.GetGameState(), days);
    ASSERT_NO_FATAL_FAILURE(MakeWars(running.GetGameState()));
    ASSERT_NO_FATAL_FAILURE(MakeFleetUnderWay(running.GetGameState()));
    ASSERT_NO_FATAL_FAILURE(MakeResearchGoalsAndAHandover(running.GetGameState()));
    ASSERT_NO_FATAL_FAILURE(MakeGovernmentChanges(running.GetGameState()));
    ASSERT_NO_FATAL_FAILURE(MakeCoresChanged(running.GetGameState()));
    ASSERT_NO_FATAL_FAILURE(MakeMissionCancelledAndCapitalMoved(running.GetGameState()));
    // A member of the faction whose definition grants rules: the rules are not saved, the membership is.
    CFaction& allies = *CIdeologyDataBase::GetInstance()->GetAlliesGroup()->GetFaction();
    CCountry& member = *running.GetGameState().GetCountry(1);
    if (!member.HasFaction())
      member.JoinFaction(&allies, false, false);
    ASSERT_TRUE(member.GetRules()->GetValue(RULE_LIMITED_WAR)) << "the sample faction's rule";
    ASSERT_TRUE(running.AdvanceDays(days.beforeTheSave));
    ASSERT_NO_FATAL_FAILURE(MakeDeficitCovered(running.GetGameState()));
    EXPECT_GT(CountWorkingFactories(running.GetGameState()), 0) << "the history's factories have workers";
    // The computer players' event picks posted in the last hour run before the save: a save keeps no command
    // in flight. A pick that fires another event posts that event's pick in turn, run by the second frame.
    running.RunFrame(0.0f);
    running.RunFrame(0.0f);
    // Supply is spread again only when a day or a change of control calls for it, so armies that moved since (the
    // fleet under way carries one) leave the kept distances behind what the armies' places give now; the loaded
    // game keeps them as saved. Spread afresh before the save, so that the loaded game's own spread below can
    // show that the load restores everything the spread reads.
    running.GetGameState().UpdateSupplyDistances();
    const std::string text = SaveBody(false);
    const std::string binary = SaveBody(true);
    // The running game goes when the loaded one starts: what the loaded game is held against is kept here.
    std::vector<bool> limitedWar;
    for (int32_t index = 1; index < running.GetGameState().GetCountryCount(); ++index)
      limitedWar.push_back(running.GetGameState().GetCountry(index)->GetRules()->GetValue(RULE_LIMITED_WAR));
    EXPECT_NE(text.find("candidate_events"), std::string::npos) << "the month's event candidates are saved";
    EXPECT_NE(text.find("building_construction"), std::string::npos) << "the production queues are saved";
    EXPECT_NE(text.find("building_deployment"), std::string::npos) << "a done capital type waits as a deployment";
    EXPECT_NE(text.find("active_war"), std::string::npos) << "the wars are saved";
    EXPECT_NE(text.find("add_attacker"), std::string::npos) << "with the joins their histories recorded";
    EXPECT_NE(text.find("invasion="), std::string::npos) << "the fleet under way keeps its invasion";
    EXPECT_NE(text.find("tech_goals="), std::string::npos) << "the research goals are saved";
    EXPECT_NE(text.find("handover=\""), std::string::npos) << "with the hand-over tag";
    EXPECT_NE(text.find("remove_core="), std::string::npos) << "the removed core's history entry";
    for (const char* kept : {"last_mission=\"mission_watch\"", "text=\"mission_watch\""})
      EXPECT_NE(text.find(kept), std::string::npos) << kept;
    EXPECT_TRUE(HasFleetUnderWayWithAnArmy(running.GetGameState())) << "its fleet is still under way";
    EXPECT_EQ(running.GetGameState().GetDiplomacy().GetRelations().GetSize(), historical + 7)
        << "a claim ran out before the save";
    // The whole state's bytes of each day: where they equal the loaded game's, so does every object's
    // checksum, and only a day that differs needs the checksums to name what differs.
    // Which countries rebuild their theatres in the first day after the save: the loaded game must take the
    // same hourly branches, which only the counts of rebuilds show (a rebuild changes nothing else yet).
    EXPECT_NE(text.find("theatres_dirty"), std::string::npos) << "theatres built before the save";
    const std::vector<int32_t> rebuiltAtSave = TheatreRebuilds(running.GetGameState());
    for (const auto& [total, sum] : FactionPointTotals(running.GetGameState()))
      EXPECT_EQ(total, sum) << "after the days before the save";
    std::vector<int32_t> rebuiltInADay;
    std::vector<CByteBlob> kept(static_cast<size_t>(days.beside));
    for (size_t day = 0; day < kept.size(); ++day)
    {
      ASSERT_TRUE(running.AdvanceDays(1));
      if (day == 0)
        rebuiltInADay = Since(TheatreRebuilds(running.GetGameState()), rebuiltAtSave);
      // Room for about as many bytes as the day before: a large world's state is not copied as it grows.
      if (day > 0)
        kept[day].Reserve(kept[day - 1].GetSize() + kept[day - 1].GetSize() / 8);
      WriteStateBytes(running.GetGameState(), kept[day]);
    }

    CHeadlessGame& loaded = Start(options());
    ASSERT_TRUE(loaded.IsLoaded());
    for (const bool fromBinary : {false, true})
    {
      RecordingLog log({LOG_KESTREL_ERROR});
      ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary)) << fromBinary;
      EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << fromBinary;
      EXPECT_EQ(FirstDifference(text, SaveBody(false)), "") << "the text form, loaded from " << (fromBinary ? "binary" : "text");
      EXPECT_EQ(SaveBody(true) == binary, true) << "the binary form, loaded from " << (fromBinary ? "binary" : "text");
    }
    // The supply levels and distances the save holds are what the loaded game works out afresh from its suppliers,
    // controllers, ports and armies.
    const auto supply = [&loaded]
    {
      std::vector<std::pair<int32_t, int32_t>> values;
      for (const CProvince* province : loaded.GetGameState().GetProvinces())
        if (province != nullptr)
          values.emplace_back(province->GetSupplyLevel(), province->GetSupplyDistance());
      return values;
    };
    for (const auto& [total, sum] : FactionPointTotals(loaded.GetGameState()))
      EXPECT_EQ(total, sum) << "after the load, before its first hour";
    ASSERT_EQ(loaded.GetGameState().GetCountryCount(), static_cast<int32_t>(limitedWar.size()) + 1);
    for (int32_t index = 1; index < loaded.GetGameState().GetCountryCount(); ++index)
    {
      const CCountry& country = *loaded.GetGameState().GetCountry(index);
      EXPECT_EQ(country.GetRules()->GetValue(RULE_LIMITED_WAR), limitedWar[static_cast<size_t>(index - 1)])
          << "the rules rebuilt from the loaded factions: " << country.GetCountryTag().GetTag();
    }
    EXPECT_TRUE(loaded.GetGameState().GetCountry(1)->GetRules()->GetValue(RULE_LIMITED_WAR));
    // Saved as outdated (a unit moved after the hour's update), they are worked out again in the next hour as in the
    // kept game; working them out here would run that update ahead of the hour's commands.
    if (!loaded.GetGameState().AreSupplyDistancesOutdated())
    {
      const std::vector<std::pair<int32_t, int32_t>> saved = supply();
      loaded.GetGameState().UpdateSupplyDistances();
      EXPECT_EQ(supply(), saved);
    }
    CByteBlob bytes;
    const std::vector<int32_t> rebuiltAtLoad = TheatreRebuilds(loaded.GetGameState());
    for (int32_t day = 0; day < days.beside; ++day)
    {
      ASSERT_TRUE(loaded.AdvanceDays(1));
      if (day == 0)
        EXPECT_EQ(Since(TheatreRebuilds(loaded.GetGameState()), rebuiltAtLoad), rebuiltInADay);
      WriteStateBytes(loaded.GetGameState(), bytes);
      const CByteBlob& expected = kept[static_cast<size_t>(day)];
      if (bytes.GetBytes() == expected.GetBytes())
        continue;
      const std::vector<SObjectChecksum> now = ComputeObjectChecksums(bytes, machineLocal);
      const std::vector<SObjectChecksum> then = ComputeObjectChecksums(expected, machineLocal);
      ASSERT_EQ(now.size(), then.size());
      const std::vector<std::string> differing = DifferingObjects(now, then);
      ASSERT_TRUE(differing.empty()) << "day " << day + 1 << " after the load: " << ::testing::PrintToString(differing);
    }
    EXPECT_EQ(loaded.GetGameState().GetDiplomacy().GetRelations().GetSize(), historical + 4)
        << "a claim, a guarantee and a pact ran out";
  }
};
} // namespace

TEST_F(LoadedGameTest, TheSampleWorldLoadedSavesTheSameBytesAndRunsAsTheGameThatKeptRunning)
{
  PlaySaveLoadAndCompare();
}

// The hours after the day's pass raise levels where units moved and note the unit whose sight surveys a province;
// a recompute from the world as it stands at the save gives other levels, which the battles' efficiency reads.
TEST_F(LoadedGameTest, TheLevelsAndSightTheHoursGaveComeBackFromASaveAsTheRunningGameHadThem)
{
  CHeadlessGame& running = Start();
  ASSERT_TRUE(running.AdvanceHours(3));
  CProvinceKnowledge& knowledge = GetProvinceKnowledge(running.GetGameState());
  const int32_t provinces = running.GetGameState().GetProvinceCount();
  const int32_t countries = running.GetGameState().GetCountryCount();
  ASSERT_GE(provinces, 10);
  const int32_t raised = knowledge.GetLevel(7, 2) == 10 ? 6 : 10;
  knowledge.SetLevel(7, 2, raised);
  knowledge.SetLevel(9, 4, 0);
  knowledge.Surveillance(5) = {77, running.GetGameState().GetCurrentDate(), 0};
  const auto levels = [provinces, countries](const CProvinceKnowledge& of)
  {
    std::vector<int32_t> values;
    for (int32_t province = 0; province < provinces; ++province)
      for (int32_t country = 0; country < countries; ++country)
        values.push_back(of.GetLevel(province, country));
    return values;
  };
  const std::vector<int32_t> kept = levels(knowledge);
  ExpectLoadedGamesSaveTheSame(
      [&]
      {
        const CProvinceKnowledge& loaded = GetProvinceKnowledge(m_Game->GetGameState());
        EXPECT_EQ(levels(loaded), kept);
        EXPECT_EQ(loaded.GetSurveillance(5).sourceUnit, 77u);
      });
}

// A save keeps the commands the last frame before it posted that had not run yet (the computer players' orders
// of the hour, the next tick): the loaded game runs them in its first frame and goes on as the game that kept
// running. Saved again before that frame, the loaded game writes the same bytes.
TEST_F(LoadedGameTest, TheCommandsInFlightAtASaveRunInTheLoadedGameAsInTheGameThatKeptRunning)
{
  const SChecksumExclusions machineLocal = MachineLocalMembers();
  const auto save = [](CHeadlessGame& game) { return SaveWithCommandsInFlight(game, false); };
  const auto inFlight = [](CHeadlessGame& game)
  {
    CommandList queued;
    game.GetSession().GetConnection()->CopyQueuedCommands(queued);
    std::vector<int32_t> types;
    for (const std::unique_ptr<CCommand>& command : queued)
      if (command->GetType() != KEYWORD_CLIENT_PING)
        types.push_back(command->GetType());
    return types;
  };
  CHeadlessGame& running = Start();
  ASSERT_TRUE(running.AdvanceDays(3));
  // The hours until one ends with orders beside the tick still to run (the first hours already do).
  for (int32_t hour = 0; hour < 24 * 30 && inFlight(running).size() < 2; ++hour)
    ASSERT_TRUE(running.AdvanceHours(1));
  const std::vector<int32_t> types = inFlight(running);
  ASSERT_GE(types.size(), 2u) << "the computer players' orders and the next tick";
  EXPECT_NE(std::find(types.begin(), types.end(), KEYWORD_DAILY_TICK), types.end());
  const std::string text = save(running);
  ASSERT_NE(text.find("commandlist"), std::string::npos);
  std::vector<CByteBlob> kept(3);
  for (CByteBlob& day : kept)
  {
    ASSERT_TRUE(running.AdvanceDays(1));
    WriteStateBytes(running.GetGameState(), day);
  }

  CHeadlessGame& loaded = Start();
  ASSERT_TRUE(LoadBody(text, false));
  EXPECT_EQ(FirstDifference(text, save(loaded)), "") << "kept until they are posted again";
  CByteBlob bytes;
  for (size_t day = 0; day < kept.size(); ++day)
  {
    ASSERT_TRUE(loaded.AdvanceDays(1));
    WriteStateBytes(loaded.GetGameState(), bytes);
    if (bytes.GetBytes() == kept[day].GetBytes())
      continue;
    const std::vector<std::string> differing =
        DifferingObjects(ComputeObjectChecksums(bytes, machineLocal), ComputeObjectChecksums(kept[day], machineLocal));
    ADD_FAILURE() << "day " << day + 1 << " after the load: " << ::testing::PrintToString(differing);
    break;
  }
  // Posted once: the loaded game's next save holds only what its own last frame left.
  EXPECT_TRUE(loaded.GetGameState().GetCommandsInFlight().empty());
}

TEST_F(LoadedGameTest, TheLargeWorldLoadedSavesTheSameBytesAndRunsAsTheGameThatKeptRunning)
{
  MountLargeWorld();
  PlaySaveLoadAndCompare(LARGE_WORLD_DAYS);
}

// One set-up plays one game: the AI's generator takes its seed from the set-up, not from the clock, and so do the
// computer players' picks of their events' options, which this test leaves to them.
TEST_F(LoadedGameTest, TwoRunsOfTheLargeWorldFromOneStartSaveTheSameBytesAfterTheirDays)
{
  MountLargeWorld();
  const auto run = [this]
  {
    CHeadlessGame& game = Start();
    StampTheMapCaches();
    CEventManager::GetInstance()->SetPickSource(nullptr);
    EXPECT_TRUE(game.AdvanceDays(LARGE_WORLD_RUN_DAYS));
    return SaveBody(false);
  };
  const std::string first = run();
  const std::string second = run();
  EXPECT_EQ(FirstDifference(first, second), "");
}

// The large world's computer countries, some three thousand, run the sample scripts of their foreign ministers
// and of their sliders for two days: every one works once, and nothing is logged as a script error.
TEST_F(LoadedGameTest, TheLargeWorldsForeignMinistersRunTheSampleScriptsWithoutAnError)
{
  MountLargeWorld();
  CCommandStream stream;
  CHeadlessGame& game = Start();
  RecordingLog log({LOG_KERNEL_RELEASE, LOG_KESTREL_ERROR});
  game.SetHourEndHandler([&stream] { stream.Take(); });
  EXPECT_TRUE(game.AdvanceDays(2));
  game.SetHourEndHandler({});
  EXPECT_EQ(log.TrimmedTexts(LOG_KESTREL_ERROR), std::vector<std::string>{});
  EXPECT_EQ(ScriptErrors(log), std::vector<std::string>{});
  EXPECT_FALSE(stream.GetProposals().empty()) << "peace offered along the history's fronts";
}

// The sample history arms Westmark's silo before the start: the new game counts it for its controller as the
// game loaded from its save does, its strength and its three missiles, though neither game saves the counts.
TEST_F(LoadedGameTest, TheHistorysSiloCountsForItsControllerInANewGameAsInItsLoadedCopy)
{
  const auto counts = [](const CHeadlessGame& game)
  {
    const CNuclearForces& forces = CCountryTag::Find("WMA").GetCountry()->GetNuclearForces();
    return std::to_string(forces.GetICBMs()) + " missiles, strength " +
           forces.GetSiloStrength().ToScriptText().GetString();
  };
  CHeadlessGame& running = Start();
  const std::string started = counts(running);
  EXPECT_EQ(started.substr(0, 10), "3 missiles");
  EXPECT_NE(started, "3 missiles, strength 0.000");
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    CHeadlessGame& loaded = Start();
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    EXPECT_EQ(counts(loaded), started);
  }
}

// Dunmere, at war and holding none of its provinces, surrenders once; loaded from either form it stays
// surrendered, and the days after the load do not surrender it again.
TEST_F(LoadedGameTest, ASurrenderedCountryLoadedDoesNotSurrenderAgain)
{
  std::string text;
  std::string binary;
  {
    CHeadlessGame& running = Start();
    CCurrentGameState& state = running.GetGameState();
    const CCountryTag dunmere = CCountryTag::Find("DUN");
    const CCountryTag taker = CCountryTag::Find("LKL");
    // Neither fears the other: no peace ends the war before the surrender.
    MakeStrategiesStatic({taker, dunmere});
    StartWar(taker, dunmere);
    // Its armies gone, so that none takes its land back.
    std::vector<CUnit*> armies;
    for (CUnit* unit : dunmere.GetCountry()->GetUnits())
      if (unit->IsArmy())
        armies.push_back(unit);
    for (CUnit* army : armies)
      state.DeleteUnit(army, false, 0);
    for (CProvince* province : state.GetProvinces())
      if (province != nullptr && province->GetOwner() == dunmere)
        province->ChangeController(taker, state.GetCurrentDate(), true, true, false);
    const OnActionRecorder onActions({"on_surrender"});
    ASSERT_TRUE(running.AdvanceDays(3));
    ASSERT_TRUE(dunmere.GetCountry()->HasSurrendered());
    ASSERT_EQ(onActions.GetFired().size(), 1u) << "once, though the days after find it beaten still";
    EXPECT_EQ(onActions.GetFired()[0].scope.country, dunmere);
    text = SaveBody(false);
    binary = SaveBody(true);
  }
  EXPECT_NE(text.find("surrendered"), std::string::npos);

  CHeadlessGame& loaded = Start();
  const CCountryTag dunmere = CCountryTag::Find("DUN");
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    EXPECT_TRUE(SaveBody(true) == binary);
    EXPECT_TRUE(dunmere.GetCountry()->HasSurrendered());
  }
  const OnActionRecorder onActions({"on_surrender"});
  ASSERT_TRUE(loaded.AdvanceDays(5));
  EXPECT_EQ(dunmere.GetCountry()->GetSurrenderLevel(), CFixedPoint::One()) << "still beaten";
  EXPECT_TRUE(onActions.GetFired().empty());
}

// Eastgate (provinces 6 to 8, its capital 6) at war with Lakeland alone, its armies gone, loses its provinces one a
// day, the most points first. Each day its surrender level is the share of its points lost over its unity as a share
// of full unity, rising; it surrenders on the day the level reaches 1, and not before. Its desperation with only its
// capital lost is the capital's war value over that of its cores near its acting capital, and 0.100 more.
TEST_F(HeadlessGameTest, ACountryLosingItsPointsSurrendersAtItsLossOverItsUnity)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const CCountryTag eastgate = CCountryTag::Find("EGT");
  const CCountryTag taker = CCountryTag::Find("LKL");
  CCountry& country = *eastgate.GetCountry();
  ASSERT_EQ(country.GetCapitalId(), 6);
  // Frosthold (7) last: the second loss already beats Eastgate.
  const std::vector<int32_t> provinces = {6, 8, 7};
  const int32_t points[] = {5, 3, 2};
  const int32_t manpower[] = {3, 2, 2};
  for (size_t index = 0; index < provinces.size(); ++index)
  {
    CProvince& province = *state.GetProvince(provinces[index]);
    ASSERT_EQ(province.GetOwner(), eastgate);
    ASSERT_TRUE(province.HasCore(eastgate));
    province.SetPoints(points[index]);
    province.SetManpower(CFixedPoint(manpower[index]));
  }
  StartWar(taker, eastgate);
  // Dunmere, at war with Eastgate since the start and beside it, would march into the empty provinces.
  EndWar(eastgate, CCountryTag::Find("DUN"));
  std::vector<CUnit*> armies;
  for (CUnit* unit : country.GetUnits())
    if (unit->IsArmy())
      armies.push_back(unit);
  for (CUnit* army : armies)
    state.DeleteUnit(army, false, 0);
  country.SetNationalUnity(CFixedPoint(80));
  ASSERT_TRUE(game.AdvanceDays(1));
  EXPECT_EQ(country.GetSurrenderLevel(), CFixedPoint());
  EXPECT_EQ(country.CalcDesperation(), CFixedPoint()) << "every core near the capital held";

  // Points held of 10, and the level from them at the day's unity.
  const auto expected = [&](int32_t held)
  {
    const int64_t lost = 1000 - int64_t{held} * 1000 / 10;
    const int64_t unity = country.GetNationalUnity().GetRaw() / 100;
    return std::min<int64_t>(lost * 1000 / unity, 1000);
  };
  int32_t held = 10;
  std::vector<int32_t> levels;
  for (size_t index = 0; index < provinces.size() && !country.HasSurrendered(); ++index)
  {
    state.GetProvince(provinces[index])->ChangeController(taker, state.GetCurrentDate(), true, true, false);
    held -= points[index];
    if (index == 0)
    {
      // Before the day's check moves the capital to a province still held.
      const CProvince* acting = country.GetActingCapitalLocation();
      ASSERT_NE(acting, nullptr);
      ASSERT_NE(acting->GetId(), 6);
      // The war values as the provinces' manpower and forts give them today.
      const int32_t capitalValue = CalcWarValue(*state.GetProvince(6));
      const int32_t total = capitalValue + CalcWarValue(*state.GetProvince(7)) + CalcWarValue(*state.GetProvince(8));
      EXPECT_EQ(country.CalcDesperation(), CFixedPoint::FromRaw(1000 - (total - capitalValue) * 1000 / total + 100));
    }
    ASSERT_TRUE(game.AdvanceDays(1));
    levels.push_back(country.GetSurrenderLevel().GetRaw());
    EXPECT_EQ(levels.back(), expected(held)) << "day " << index + 1;
    EXPECT_EQ(country.HasSurrendered(), levels.back() >= 1000) << "day " << index + 1;
  }
  ASSERT_EQ(levels.size(), 2u) << "the second loss beats it";
  EXPECT_GT(levels[0], 0);
  EXPECT_LT(levels[0], 1000) << "half the points lost at four fifths of full unity";
  EXPECT_EQ(levels[1], 1000);
}

// A government in exile that still owns land is Lakeland's to free while Lakeland holds its capital and they
// are not at war; owning nothing, or at war with Lakeland, it is not; it is no one else's.
TEST_F(HeadlessGameTest, AGovernmentInExileIsFreedByTheHolderOfItsCapitalOnly)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const CCountryTag eastgate = CCountryTag::Find("EGT");
  const CCountryTag lakeland = CCountryTag::Find("LKL");
  const CCountryTag westmark = CCountryTag::Find("WMA");
  const auto freed = [](const CCountryTag& liberator)
  {
    std::vector<std::string> tags;
    for (const CCountryTag& tag : liberator.GetCountry()->GetPossibleLiberations())
      tags.push_back(tag.GetTag());
    return tags;
  };
  state.GetProvince(6)->ChangeController(lakeland, state.GetCurrentDate(), true, true, false);
  EXPECT_EQ(freed(lakeland), std::vector<std::string>{}) << "not in exile";
  eastgate.GetCountry()->SetGovernmentInExile(true);
  EXPECT_EQ(freed(lakeland), std::vector<std::string>{"EGT"});
  EXPECT_TRUE(lakeland.GetCountry()->MayLiberateCountries());
  EXPECT_EQ(freed(westmark), std::vector<std::string>{}) << "Westmark holds no capital of it";
  EXPECT_FALSE(westmark.GetCountry()->MayLiberateCountries());
  for (const int32_t id : {6, 7, 8})
    state.GetProvince(id)->ChangeOwner(lakeland, state.GetCurrentDate(), false, false);
  ASSERT_EQ(state.GetProvince(6)->GetController(), lakeland);
  EXPECT_EQ(freed(lakeland), std::vector<std::string>{}) << "owning nothing";
  state.GetProvince(7)->ChangeOwner(eastgate, state.GetCurrentDate(), false, false);
  EXPECT_EQ(freed(lakeland), std::vector<std::string>{"EGT"});
  StartWar(eastgate, lakeland);
  EXPECT_EQ(freed(lakeland), std::vector<std::string>{}) << "an enemy";
}

namespace
{
// A land battle of the first war's sides, two divisions a side, in a province of theirs without units, and a
// naval battle of a destroyer a side in the first sea province without units.
void MakeBattles(CCurrentGameState& state)
{
  CWar& war = *state.GetActiveWars().GetHeadData();
  CCountryTag attacker = war.GetAttackers().GetHeadData();
  CCountryTag defender = war.GetDefenders().GetHeadData();
  // Where no other unit stands, so that the sides stay as made: the defender's land, or else the attacker's,
  // the sides swapped.
  CProvince* land = nullptr;
  for (const bool swap : {false, true})
    for (const int32_t id : (swap ? attacker : defender).GetCountry()->GetOwnedProvinces())
      if (land == nullptr && state.GetProvince(id)->GetUnits().IsEmpty())
      {
        land = state.GetProvince(id);
        if (swap)
          std::swap(attacker, defender);
      }
  CProvince* sea = nullptr;
  for (CProvince* province : state.GetProvinces())
    if (sea == nullptr && province != nullptr && province->GetTemplate() != nullptr &&
        !province->GetTemplate()->IsLand() && province->GetUnits().IsEmpty())
      sea = province;
  ASSERT_NE(land, nullptr);
  ASSERT_NE(sea, nullptr);
  const std::vector<const char*> division = {"infantry_brigade", "infantry_brigade", "armor_brigade"};
  CCombatManager& manager = state.GetCombatManager();
  CUnit* first = MakeUnit(new CArmy(attacker), division, land);
  MakeUnit(new CArmy(attacker), division, land);
  CUnit* held = MakeUnit(new CArmy(defender), division, land);
  MakeUnit(new CArmy(defender), division, land);
  ASSERT_NE(manager.CreateCombat(land, CCombat::KIND_LAND, first, held), nullptr);
  ASSERT_NE(manager.CreateCombat(sea, CCombat::KIND_NAVAL, MakeUnit(new CNavy(attacker), {"destroyer"}, sea),
                                 MakeUnit(new CNavy(defender), {"destroyer"}, sea)),
            nullptr);
}
} // namespace

TEST_F(LoadedGameTest, AGameLoadedDuringItsBattlesRunsOnAsTheGameThatKeptFighting)
{
  // The land battle is decided in its ninth hour: the save falls inside it, the hours after see its end.
  constexpr int32_t HOURS_BEFORE_THE_SAVE = 6;
  constexpr int32_t HOURS_BESIDE = 24;
  CHeadlessGame& running = Start();
  ASSERT_TRUE(running.IsLoaded());
  ASSERT_NO_FATAL_FAILURE(MakeWars(running.GetGameState()));
  ASSERT_NO_FATAL_FAILURE(MakeBattles(running.GetGameState()));
  ASSERT_TRUE(running.AdvanceHours(HOURS_BEFORE_THE_SAVE));
  // The computer players' orders of the save's hour go with it: a headquarters' reorganisation among them.
  const std::string text = SaveWithCommandsInFlight(running, false);
  const std::string binary = SaveWithCommandsInFlight(running, true);
  EXPECT_NE(text.find("land_combat="), std::string::npos) << "still fighting on land";
  EXPECT_NE(text.find("naval_combat="), std::string::npos) << "and at sea";
  EXPECT_NE(text.find("countryloss="), std::string::npos) << "with the losses so far";
  ASSERT_TRUE(running.AdvanceHours(HOURS_BESIDE));
  CByteBlob kept;
  WriteStateBytes(running.GetGameState(), kept);
  const int32_t draws = GetRandomCount();

  const SChecksumExclusions machineLocal = MachineLocalMembers();
  for (const bool fromBinary : {false, true})
  {
    CHeadlessGame& loaded = Start();
    ASSERT_TRUE(loaded.IsLoaded());
    RecordingLog log({LOG_KESTREL_ERROR});
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary)) << fromBinary;
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << fromBinary;
    EXPECT_EQ(FirstDifference(text, SaveWithCommandsInFlight(loaded, false)), "") << fromBinary;
    EXPECT_EQ(SaveWithCommandsInFlight(loaded, true) == binary, true) << fromBinary;
    ASSERT_TRUE(loaded.AdvanceHours(HOURS_BESIDE));
    CByteBlob bytes;
    WriteStateBytes(loaded.GetGameState(), bytes);
    EXPECT_EQ(GetRandomCount(), draws) << fromBinary;
    if (bytes.GetBytes() != kept.GetBytes())
      EXPECT_EQ(DifferingObjects(ComputeObjectChecksums(bytes, machineLocal), ComputeObjectChecksums(kept, machineLocal)),
                std::vector<std::string>{})
          << fromBinary;
  }
}

// A province lists its units in the order they came, which the first fight picked there follows; a load reads the
// units country by country, in each country's order, and must list them as they came all the same.
TEST_F(LoadedGameTest, AProvinceListsItsUnitsAsTheyCameInALoadedGame)
{
  CHeadlessGame& running = Start();
  ASSERT_TRUE(running.IsLoaded());
  CCurrentGameState& state = running.GetGameState();
  const CCountryTag lakeland = CCountryTag::Find("LKL");
  // An empty land province, and another the older division comes from.
  CProvince* into = nullptr;
  CProvince* from = nullptr;
  for (CProvince* province : state.GetProvinces())
    if (province != nullptr && province->GetId() != 0 && province->GetTemplate() != nullptr &&
        province->GetTemplate()->IsLand())
      (into == nullptr && province->GetUnits().IsEmpty() ? into : from) = province;
  ASSERT_NE(into, nullptr);
  ASSERT_NE(from, nullptr);
  CUnit* older = MakeUnit(new CArmy(lakeland), {"infantry_brigade"}, from);
  CUnit* newer = MakeUnit(new CArmy(lakeland), {"infantry_brigade"}, into);
  older->MoveTo(into);
  const auto ids = [](const CProvince& province)
  {
    std::vector<uint32_t> numbers;
    for (const CUnit* unit : province.GetUnits())
      numbers.push_back(unit->GetId().GetNumber());
    return numbers;
  };
  const std::vector<uint32_t> came = ids(*into);
  ASSERT_EQ(came, (std::vector<uint32_t>{newer->GetId().GetNumber(), older->GetId().GetNumber()}));
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  const int32_t province = into->GetId();
  for (const bool fromBinary : {false, true})
  {
    CHeadlessGame& loaded = Start();
    ASSERT_TRUE(loaded.IsLoaded());
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary)) << fromBinary;
    EXPECT_EQ(ids(*loaded.GetGameState().GetProvince(province)), came) << fromBinary;
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "") << fromBinary;
    EXPECT_TRUE(SaveBody(true) == binary) << fromBinary;
  }
}

TEST_F(HeadlessGameTest, ANewGameStartsAtTheWholeRawGoodsNeedAndEveryCountryWithLandTaxesItsPopulationsPurchases)
{
  CHeadlessGame& game = Start();
  ASSERT_TRUE(game.IsLoaded());
  const CCurrentGameState& state = game.GetGameState();
  int32_t working = 0;
  for (const CProvince* province : state.GetProvinces())
  {
    if (province == nullptr || province->GetRegion() == nullptr || !province->GetTemplate()->IsLand())
      continue;
    const CProvinceEconomy& economy = province->GetProvinceEconomy();
    // The start's pools give every deposit its whole need (below one worker for the sample's smallest); none
    // is left at "never distributed", which would take the whole need again on the first day.
    EXPECT_GE(economy.GetOldRGOWorkers(), 0) << province->GetId();
    working += economy.GetOldRGOWorkers() > 0 ? 1 : 0;
  }
  EXPECT_GT(working, 0);

  ASSERT_TRUE(game.AdvanceDays(10));
  EXPECT_GT(CountWorkingFactories(state), 0);
  int32_t landed = 0;
  for (const CCountry* country : state.GetCountries())
  {
    if (country->GetNumberOfOwnedProvinces() == 0)
      continue;
    ++landed;
    const CCountryGDP& gdp = country->GetGDP();
    // Every sample province holds a deposit: its service workers serve, and its people buy and consume.
    EXPECT_GT(gdp.GetBase(CCountryGDP::CONSUMPTION), CFixedPoint()) << country->GetCountryTag().GetTag();
    EXPECT_GT(gdp.GetBase(CCountryGDP::SERVICES), CFixedPoint()) << country->GetCountryTag().GetTag();
  }
  EXPECT_GT(landed, 0);
}

// --- Two machines in step ---

namespace
{
// The players in their order, each with the country it plays.
std::string Seating(const CGameState& state)
{
  std::string seating;
  for (const CPlayer& player : state.GetPlayers())
    seating += (seating.empty() ? "" : ", ") + player.GetName().GetStdString() + " " + player.GetCountry().GetTag();
  return seating;
}
} // namespace

TEST_F(TwoMachineTest, TwoMachinesRunSixtyDaysWithEqualChecksumsEveryDay)
{
  constexpr int32_t DAYS = 60;
  const MachineScript play = [](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_ERROR, LOG_KERNEL_RELEASE});
    // A computer country in the sample faction, on both machines before the first hour: its rules (limited wars,
    // free resource gifts) are on for its AI; the triggered modifiers are the sample world's.
    CCountry& member = *CCountryTag::Find("EGT").GetCountry();
    member.JoinFaction(CIdeologyDataBase::GetInstance()->GetAlliesGroup()->GetFaction(), false, false);
    if (!member.GetRules()->GetValue(RULE_LIMITED_WAR))
      report.Fail("the sample faction's rules are off");
    // The host's AI runs the foreign ministers' scripts; both machines run the slider functions.
    // A proposal is open for an hour or two; the diplomat it sends stays under way for days, in the game state of
    // every machine.
    std::set<std::string> proposals;
    PlayRecordedDays(game, report, DAYS, [&game, &report, &proposals](int32_t day)
    {
      for (const CCountry* country : game.GetGameState().GetCountries())
        for (const CCountry* other : game.GetGameState().GetCountries())
          if (country->HasDiplomatEnroute(other->GetCountryTag()))
            proposals.insert(std::string(country->GetCountryTag().GetTag()) + ">" +
                             other->GetCountryTag().GetTag() + " ");
      // At the last day's hour, not once AdvanceTo returns: a client may have run the host's next tick by then.
      if (day != DAYS)
        return;
      // The sample world's events: the countries whose rolled event set their flag.
      std::string harvests;
      for (CCountry* country : game.GetGameState().GetCountries())
        if (country->GetFlags().IsFlagSet("good_harvest"))
          harvests += std::string(country->GetCountryTag().GetTag()) + " ";
      report.notes["harvests"] = harvests;
      report.notes["congress"] = std::to_string(game.GetGameState().GetGlobalFlags().IsFlagSet("first_congress"));
      // The daily hook's answer: the countries it marked, and its firings still waiting for their pick.
      std::string kept;
      for (CCountry* country : game.GetGameState().GetCountries())
        if (country->GetFlags().IsFlagSet("first_day_kept"))
          kept += std::string(country->GetCountryTag().GetTag()) + " ";
      report.notes["first day kept"] = kept;
      int32_t waiting = 0;
      for (const SPendingEventPick& pick : game.GetGameState().GetPendingEventPicks().GetPicks())
        waiting += pick.event == 1013 ? 1 : 0;
      report.notes["daily answers waiting"] = std::to_string(waiting);
    });
    report.notes["out of sync reports"] = std::to_string(CountLines(log, "Games out of sync:"));
    report.notes["script errors"] = std::to_string(ScriptErrors(log).size());
    report.notes["proposals"] = std::accumulate(proposals.begin(), proposals.end(), std::string());
    report.notes["AI picks"] = std::to_string(CEventManager::GetInstance()->GetPostedPicks().size());
    // The countries this machine holds AI objects for, in the AI list's order, with full control or not.
    std::string objects;
    for (const CTorAI* ai : game.GetGameState().GetAIs())
      objects += std::string(ai->GetCountryTag().GetTag()) + (ai->HasFullControl() ? " " : "(player) ");
    report.notes["AI objects"] = objects;
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  ASSERT_EQ(run.client.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.host, "out of sync reports"), "0");
  EXPECT_EQ(Note(run.client, "out of sync reports"), "0");
  EXPECT_EQ(Note(run.host, "script errors"), "0");
  EXPECT_EQ(Note(run.client, "script errors"), "0");
  EXPECT_NE(Note(run.host, "proposals"), "") << "the host's computer countries send diplomats";
  EXPECT_EQ(Note(run.client, "proposals"), Note(run.host, "proposals"));
  EXPECT_NE(Note(run.host, "harvests"), "") << "events fire";
  EXPECT_EQ(Note(run.client, "harvests"), Note(run.host, "harvests"));
  EXPECT_EQ(Note(run.host, "congress"), "1");
  EXPECT_NE(Note(run.host, "AI picks"), "0") << "the host runs the computer countries' AI";
  EXPECT_EQ(Note(run.client, "AI picks"), "0");
  EXPECT_EQ(Note(run.host, "AI objects"), "WMA(player) EGT DUN REB ") << "the computer countries' and its player's";
  EXPECT_EQ(Note(run.client, "AI objects"), "LKL(player) ") << "only its own player's";
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "first day kept"), "DUN ") << "the daily hook fired its event";
    EXPECT_EQ(Note(*report, "daily answers waiting"), "0") << "the host's pick for it ran on both machines";
  }
  // The game state, every province and every country, each on its own.
  std::vector<std::string> names;
  for (const SObjectChecksum& checksum : run.host.days.at(DAYS))
    names.push_back(checksum.name);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "game state");
  for (const char* name : {"province 1", "province 13", "country WMA", "country LKL", "country REB"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// On the second day the client alone raises a message that pops up and asks for a pause: it shows there, and
// in a game of two machines nobody pauses and the days stay equal.
TEST_F(TwoMachineTest, AMessagePoppedUpOnTheClientAloneShowsThereAndPausesNobody)
{
  constexpr int32_t DAYS = 5;
  const auto script = [](bool raise) -> MachineScript
  {
    return [raise](CHeadlessGame& game, SMachineReport& report)
    {
      PlayRecordedDays(game, report, DAYS, [&game, &report, raise](int32_t day)
      {
        if (day != 2)
          return;
        if (raise)
        {
          CMessageHandler& handler = CMessageHandler::Get();
          handler.ReadMessageTypes(MakeReader("TEST_POPUP = { popup = yes pausepopup = yes }"));
          handler.HandleMessage(CMessage(handler.FindMessageType("TEST_POPUP"), {},
                                         CCountryDataBase::GetInstance()->GetCountryByTag("WMA"), nullptr,
                                         CCountryTag()));
        }
        report.notes["popups"] = std::to_string(game.GetIdler().GetUpdateables().size());
      });
      report.notes["paused"] = std::to_string(game.GetIdler().IsPaused());
    };
  };
  const SRun run = RunTwoMachines(script(false), script(true));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  // Both machines also show the popups of the computer countries' event picks.
  EXPECT_EQ(std::stoi(Note(run.client, "popups")), std::stoi(Note(run.host, "popups")) + 1);
  EXPECT_EQ(Note(run.client, "paused"), "0");
  EXPECT_EQ(Note(run.host, "paused"), "0");
}

// Both machines make the same relations on the first day; claims, a guarantee and a pact run out on days 10 and
// 40, with every machine's daily expiry.
TEST_F(TwoMachineTest, RelationsRunningOutKeepTwoMachinesInStepForSixtyDays)
{
  constexpr int32_t DAYS = 60;
  const MachineScript play = [](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&game, &report](int32_t day)
    {
      if (day == 1)
        MakeRelationsThatRunOut(game.GetGameState(), 10, 40);
      report.notes["relations on day " + std::to_string(day)] =
          std::to_string(game.GetGameState().GetDiplomacy().GetRelations().GetSize());
    });
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  // Besides the seven relations in force at the start from the sample world's diplomatic history.
  EXPECT_EQ(Note(run.host, "relations on day 5"), "15");
  EXPECT_EQ(Note(run.host, "relations on day 20"), "14");
  EXPECT_EQ(Note(run.host, "relations on day " + std::to_string(DAYS)), "11");
  EXPECT_EQ(Note(run.client, "relations on day " + std::to_string(DAYS)), "11");
}

// Both machines make the same pact at the end of the first day's hour; its balance, computed at once and again
// on the weekly refresh, is the same on both every day.
TEST_F(TwoMachineTest, APactMadeOnBothMachinesKeepsOneBalanceAcrossTheWeeklyRefresh)
{
  constexpr int32_t DAYS = 9;
  const MachineScript play = [](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&game, &report](int32_t day)
    {
      const CCountryTag first = CCountryDataBase::GetInstance()->GetCountryByTag("WMA");
      const CCountryTag second = CCountryDataBase::GetInstance()->GetCountryByTag("LKL");
      if (day == 1)
        MakeRelation<CNap>(first, second);
      const CNap* nap = first.GetCountry()->GetRelation(second).GetNap();
      report.notes["balance on day " + std::to_string(day)] =
          nap != nullptr ? std::to_string(nap->GetBalance().GetRaw()) : "none";
      report.notes["pact day " + std::to_string(day)] =
          std::to_string(game.GetGameState().GetCurrentDate().GetDayOfYear() % 7 == 0);
    });
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  bool refreshed = false;
  for (int32_t day = 1; day <= DAYS; ++day)
  {
    const std::string balance = "balance on day " + std::to_string(day);
    EXPECT_EQ(Note(run.client, balance), Note(run.host, balance)) << day;
    EXPECT_GE(std::stoi(Note(run.host, balance)), 0) << "computed by day " << day;
    refreshed = refreshed || Note(run.host, "pact day " + std::to_string(day)) == "1";
  }
  EXPECT_TRUE(refreshed) << "a weekly refresh lies within the days";
}

TEST_F(TwoMachineTest, MoneyChangedOnTheClientOutsideAnyCommandFailsThatDayNamingTheCountry)
{
  constexpr int32_t DAYS = 10;
  const MachineScript host = [](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS);
  };
  const MachineScript client = [](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [](int32_t day)
    {
      if (day != 10)
        return;
      CGoodsPool& stockpile = CCountryDataBase::GetInstance()->GetCountry(
          CCountryDataBase::GetInstance()->GetCountryByTag("EGT"))->GetStockpile();
      stockpile.Set(GOODS_MONEY, stockpile.Get(GOODS_MONEY) + CFixedPoint::FromRaw(1));
    });
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "day 10: country EGT");
}

// The client's state changed outside any command at the end of the hour before the third day's checksums: both
// machines report the games out of sync within that day, pause, and name the object in their logs.
class AlteredClientTest : public TwoMachineTest
{
protected:
  // Alters the client's state and answers the name the checksums give the object.
  using Alteration = std::function<std::string(CHeadlessGame& game)>;

  void RunAltered(const Alteration& alter)
  {
    constexpr int32_t ALTERED_AT = 3 * 24 - 1;
    const auto script = [&alter](bool altering) -> MachineScript
    {
      return [&alter, altering](CHeadlessGame& game, SMachineReport& report)
      {
        RecordingLog log({LOG_ERROR});
        game.SetHourEndHandler([&]
        {
          if (altering && HoursSinceStart(game) == ALTERED_AT)
            report.notes["altered"] = alter(game);
          if (CountLines(log, "Games out of sync:") > 0 && report.notes.count("reported on") == 0)
            report.notes["reported on"] = DateText(game);
        });
        game.AdvanceTo(HoursAfterStart(6 * 24));
        // Paused, no hour ends any more: the date is the one the report paused the game on.
        if (report.notes.count("reported on") == 0 && CountLines(log, "Games out of sync:") > 0)
          report.notes["reported on"] = DateText(game);
        game.RunFramesUntil([&log] { return CountLines(log, "First differing object: ") > 0; });
        // The host has the client's lists once it named the object: then it tells the client, which may leave.
        static const CTorDate NAMED = CTorDate::FromText("1999.1.1.0");
        const CPlayer& host = game.GetGameState().FindPlayerByMachine(HOST_MACHINE);
        if (game.GetSession().IsServer())
          game.GetSession().PostCommand(std::make_unique<CClientPingCommand>(NAMED, HOST_MACHINE));
        if (!game.RunFramesUntil([&host] { return host.GetLastPing() == NAMED; }))
          report.Fail("the host never said it named the object");
        game.SetHourEndHandler(nullptr);
        report.notes["paused"] = game.GetIdler().IsPaused() ? "yes" : "no";
        report.notes["out of sync reports"] = std::to_string(CountLines(log, "Games out of sync:"));
        for (const std::string& line : log.FirstLines())
          if (line.starts_with("First differing object: "))
            report.lines.push_back(line);
      };
    };
    const SRun run = RunTwoMachines(script(false), script(true));
    ASSERT_TRUE(BothRan(run));
    const std::string altered = Note(run.client, "altered");
    ASSERT_NE(altered, "(none)");
    for (const SMachineReport* report : {&run.host, &run.client})
    {
      SCOPED_TRACE(report == &run.host ? "host" : "client");
      EXPECT_EQ(Note(*report, "paused"), "yes");
      // The third day's first hours: its checksums travel with the next hour's pings.
      EXPECT_TRUE(Note(*report, "reported on").starts_with("1936.1.4.")) << Note(*report, "reported on");
      EXPECT_EQ(Note(*report, "out of sync reports"), "1");
      ASSERT_FALSE(report->lines.empty());
      EXPECT_TRUE(report->lines.front().starts_with("First differing object: " + altered + " (machine "))
          << report->lines.front();
    }
  }
};

TEST_F(AlteredClientTest, AClientsCountryChangedOutsideAnyCommandIsNamedOnBothMachinesTheNextDay)
{
  RunAltered([](CHeadlessGame&)
  {
    CCountry& country = *CCountryDataBase::GetInstance()->GetCountryByTag("EGT").GetCountry();
    country.SetPrestige(country.GetPrestige() + CFixedPoint(1));
    return std::string("country EGT");
  });
}

TEST_F(AlteredClientTest, AClientsProvinceChangedOutsideAnyCommandIsNamedOnBothMachinesTheNextDay)
{
  RunAltered([](CHeadlessGame& game)
  {
    CProvince& province = *game.GetGameState().GetProvince(13);
    province.SetNationalism(province.GetNationalism() + CFixedPoint(1));
    return std::string("province 13");
  });
}

TEST_F(AlteredClientTest, AClientsUnitChangedOutsideAnyCommandIsNamedOnBothMachinesTheNextDay)
{
  RunAltered([](CHeadlessGame&)
  {
    for (CUnit* unit : CCountryDataBase::GetInstance()->GetCountryByTag("EGT").GetCountry()->GetUnits())
      if (!unit->GetSubUnits().empty())
      {
        CSubUnit& first = *unit->GetSubUnits().front();
        first.SetOrganisation(first.GetOrganisation() / 2);
        return "unit " + std::to_string(unit->GetId().GetNumber());
      }
    return std::string("no unit");
  });
}

TEST_F(TwoMachineTest, AnExtraDrawOnTheClientIsReportedThereWithinTwoHoursAndPausesBothOnce)
{
  constexpr int32_t HOUR_LIMIT = 240;
  const MachineScript host = [](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_ERROR});
    for (int32_t hour = 0; hour < HOUR_LIMIT && !game.GetIdler().IsPaused(); ++hour)
      game.AdvanceHours(1);
    report.notes["paused"] = game.GetIdler().IsPaused() ? "yes" : "no";
    report.notes["pauses run"] = std::to_string(CountPauses(game));
    report.notes["out of sync reports"] = std::to_string(CountLines(log, "Games out of sync:"));
  };
  const MachineScript client = [](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_ERROR});
    // The first hour this machine ends after it joined, whichever that is.
    int32_t drawHour = -1;
    game.SetHourEndHandler([&game, &report, &log, &drawHour]
    {
      const int32_t hour = HoursSinceStart(game);
      if (drawHour < 0)
      {
        drawHour = hour;
        NextRandom(KESTREL_RANDOM_LOCATION);
      }
      else if (CountLines(log, "Games out of sync:") > 0 && report.notes.count("reported after") == 0)
        report.notes["reported after"] = std::to_string(hour - drawHour);
    });
    game.AdvanceTo(HoursAfterStart(HOUR_LIMIT));
    report.notes["paused"] = game.GetIdler().IsPaused() ? "yes" : "no";
    report.notes["pauses run"] = std::to_string(CountPauses(game));
    for (const std::string& line : log.FirstLines())
      if (!report.lines.empty() || line == "Games out of sync:")
        report.lines.push_back(line);
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(Note(run.client, "reported after"), "2");
  // The client's own lines: its count of draws is one ahead of the host's, the seed the same.
  ASSERT_GE(run.client.lines.size(), 4u);
  EXPECT_EQ(run.client.lines[0], "Games out of sync:");
  std::smatch counts;
  ASSERT_TRUE(std::regex_match(run.client.lines[1], counts, std::regex("Checksum: 0 (\\d+) : (\\d+) \\*")))
      << run.client.lines[1];
  EXPECT_EQ(std::stoi(counts[1].str()), std::stoi(counts[2].str()) + 1);
  EXPECT_EQ(run.client.lines[2], "Checksum: 1 1 : 1");
  EXPECT_EQ(run.client.lines[3], "---");
  EXPECT_EQ(Note(run.host, "out of sync reports"), "0");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "paused"), "yes");
    EXPECT_EQ(Note(*report, "pauses run"), "1");
  }
}

TEST_F(TwoMachineTest, AClientsTickPingOrPauseInAnotherMachinesNameOrItsSeatingOnceTheGameRunsRunsOnNoMachine)
{
  // While the game is paused no tick of the host's runs: an hour that passes is the client's tick.
  static const CTorDate FORGED = CTorDate::FromText("1990.1.1.0");
  static const CTorDate MARKER = CTorDate::FromText("1999.1.1.0");
  const MachineScript host = [](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
    const CGameState& state = game.GetGameState();
    const int32_t client = game.GetSession().GetMachines()[1];
    if (!game.AdvanceTo(HoursAfterStart(3)))
      report.Fail("stopped at " + DateText(game));
    game.GetSession().PostCommand(std::make_unique<CPauseGame>("Host", false, true));
    if (!game.RunFramesUntil([&game] { return game.GetIdler().IsPaused(); }))
      report.Fail("never paused");
    report.notes["paused at"] = DateText(game);
    // The client's own ping, sent after the forged ones, has run: they had their turn before it.
    if (!game.RunFramesUntil([&] { return state.FindPlayerByMachine(client).GetLastPing() == MARKER; }))
      report.Fail("the client's own ping never ran");
    report.notes["ended at"] = DateText(game);
    report.notes["paused"] = game.GetIdler().IsPaused() ? "yes" : "no";
    report.notes["host's ping forged"] = state.FindPlayerByMachine(HOST_MACHINE).GetLastPing() == FORGED ? "yes" : "no";
    report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! "));
    report.notes["out of sync reports"] = std::to_string(CountLines(log, "Games out of sync:"));
    report.notes["players"] = Seating(state);
  };
  const MachineScript client = [](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_ERROR});
    const CGameState& state = game.GetGameState();
    CSession& session = game.GetSession();
    if (!game.RunFramesUntil([&game] { return game.GetIdler().IsPaused(); }))
      report.Fail("never paused");
    report.notes["paused at"] = DateText(game);
    session.PostCommand(std::make_unique<CHourlyTickCommand>(std::vector<int32_t>{777, 777}));
    session.PostCommand(std::make_unique<CClientPingCommand>(FORGED, HOST_MACHINE));
    // Would resume the game.
    session.PostCommand(std::make_unique<CPauseGame>("Host", false, false));
    // Its own player would take the host's country, and a second player of its own would join the running game.
    session.PostCommand(std::make_unique<CSetCountryControllerCommand>(
        CCountryDataBase::GetInstance()->GetCountryByTag("WMA"), CCountryTag(), session.GetMachineId()));
    session.PostCommand(std::make_unique<CAddPlayer>("Intruder", session.GetMachineId(), true));
    session.PostCommand(std::make_unique<CClientPingCommand>(MARKER, session.GetMachineId()));
    if (!game.RunFramesUntil([&] { return state.FindPlayerByMachine(session.GetMachineId()).GetLastPing() == MARKER; }))
      report.Fail("its own ping never ran");
    report.notes["ended at"] = DateText(game);
    report.notes["paused"] = game.GetIdler().IsPaused() ? "yes" : "no";
    report.notes["host's ping forged"] = state.FindPlayerByMachine(HOST_MACHINE).GetLastPing() == FORGED ? "yes" : "no";
    report.notes["out of sync reports"] = std::to_string(CountLines(log, "Games out of sync:"));
    report.notes["players"] = Seating(state);
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "paused at"), "1936.1.1.4");
    EXPECT_EQ(Note(*report, "ended at"), "1936.1.1.4");
    EXPECT_EQ(Note(*report, "paused"), "yes");
    EXPECT_EQ(Note(*report, "host's ping forged"), "no");
    EXPECT_EQ(Note(*report, "out of sync reports"), "0");
    EXPECT_EQ(Note(*report, "players"), "Host WMA, Client LKL");
  }
  // The host refused the five on arrival and sent them on to no one.
  EXPECT_EQ(Note(run.host, "refused"), "5");
}

TEST_F(TwoMachineTest, APauseFromAMachineWithoutAPlayerIsRefusedOnEveryMachineAndItPostsNoPing)
{
  constexpr int32_t HOURS = 12;
  const std::string pauseLost = "COMMAND LOST! " + std::to_string(KEYWORD_PAUSEGAME) + ";";
  const MachineScript host = [&pauseLost](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    bool ranOn = game.AdvanceTo(HoursAfterStart(HOURS));
    // The client's two pauses reach this machine whenever the network brings them. The hours after tell the
    // client that they have (the one after HOURS may have been posted already): until then it must not leave,
    // which would drop what this machine has not taken yet.
    game.RunFramesUntil([&] { return CountLines(log, pauseLost) >= 2 || game.GetIdler().IsPaused(); });
    ranOn = game.AdvanceTo(HoursAfterStart(HOURS + 2)) && ranOn;
    report.notes["ran on"] = ranOn ? "yes" : "no";
    report.notes["paused"] = game.GetIdler().IsPaused() ? "yes" : "no";
    report.notes["pauses refused"] = std::to_string(CountLines(log, pauseLost));
    report.notes["commands refused"] = std::to_string(CountLines(log, "COMMAND LOST! "));
  };
  const MachineScript client = [](CHeadlessGame& game, SMachineReport& report)
  {
    // In the name of the default player, which a machine without an entry finds, and in the host's.
    game.GetSession().PostCommand(std::make_unique<CPauseGame>("", false, false));
    game.GetSession().PostCommand(std::make_unique<CPauseGame>("Host", false, false));
    report.notes["ran on"] = game.AdvanceTo(HoursAfterStart(HOURS + 2)) ? "yes" : "no";
    report.notes["paused"] = game.GetIdler().IsPaused() ? "yes" : "no";
    report.notes["pauses run"] = std::to_string(CountPauses(game));
  };
  const SRun run = RunTwoMachines(host, client, EClientPart::OBSERVER);
  ASSERT_TRUE(BothRan(run));
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "ran on"), "yes");
    EXPECT_EQ(Note(*report, "paused"), "no");
  }
  EXPECT_EQ(Note(run.client, "pauses run"), "0");
  // Refused where they arrived, so no machine ran them; and no hourly ping of the client was refused.
  EXPECT_EQ(Note(run.host, "pauses refused"), "2");
  EXPECT_EQ(Note(run.host, "commands refused"), "2");
}

TEST_F(TwoMachineTest, AClientAskingToJoinAfterDayTwoIsHeldWhileTheHostRunsOn)
{
  const MachineScript host = [](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_KERNEL_RELEASE});
    if (!game.AdvanceTo(HoursAfterStart(2 * 24 + 1)))
      report.Fail("stopped at " + DateText(game));
    InviteClient();
    if (!game.RunFramesUntil([&log] { return CountLines(log, "Held hotjoin, sending message") > 0; }))
      report.Fail("the client was never held");
    if (!game.AdvanceTo(HoursAfterStart(4 * 24 + 1)))
      report.Fail("stopped at " + DateText(game));
    report.notes["ended at"] = DateText(game);
    report.notes["machines"] = std::to_string(game.GetSession().GetMachines().size());
  };
  const MachineScript client = [](CHeadlessGame& game, SMachineReport& report)
  {
    CSession& session = game.GetSession();
    report.notes["state"] = std::to_string(session.GetState());
    // Held, it runs nothing of what the host runs meanwhile.
    game.RunFramesUntil([] { return false; }, 2.0);
    report.notes["state after"] = std::to_string(session.GetState());
    report.notes["date"] = DateText(game);
    report.notes["in the running game"] = session.HasJoinedRunningGame() ? "yes" : "no";
  };
  const SRun run = RunTwoMachines(host, client, EClientPart::LATE);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(Note(run.host, "ended at"), "1936.1.5.1");
  EXPECT_EQ(Note(run.host, "machines"), "1");
  EXPECT_EQ(Note(run.client, "state"), std::to_string(SESSION_HELD));
  EXPECT_EQ(Note(run.client, "state after"), std::to_string(SESSION_HELD));
  EXPECT_EQ(Note(run.client, "date"), "1936.1.1.0");
  EXPECT_EQ(Note(run.client, "in the running game"), "no");
}

TEST_F(HeadlessGameTest, TheSampleWorldKnowsEveryMessageTypeTheGameRaisesAndAMonthFindsNoneMissing)
{
  // The handler outlives a game, with the types other tests read into it: the count is the sample's alone.
  CMessageHandler::DestroyInstance();
  RecordingLog log({LOG_ERROR});
  CHeadlessGame& game = Start();
  std::vector<std::string> names;
  for (const CMessageType* type : CMessageHandler::Get().GetMessageTypes())
    names.push_back(type->GetName().GetString());
  EXPECT_EQ(names.size(), 183u);
  // The file lists them in byte order, the misspelt names as the raisers spell them.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  for (const char* name : {"CANMILOTHE", "FACTIONINVITEDECLINCE", "NUCLEARLAUNCDETECTED", "ELECTIONRESULTS"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

  ASSERT_TRUE(game.AdvanceDays(30));
  for (const std::string& line : log.TrimmedTexts(LOG_ERROR))
    EXPECT_EQ(line.find("Failed to find message type"), std::string::npos) << line;
}
