// What a save carries of the computer players' theatre agents and their marks of the units: written by the machine
// that runs them, held by a loaded game until its AIs are made, and taken up by those AIs before their first pass.
#include "ai/ai.h"
#include "ai/aiforeignminister.h"
#include "ai/aiinvasion.h"
#include "ai/aiunit.h"
#include "country/country.h"
#include "map/areas.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/diplomaticactions.h"
#include "script/keywords.h"
#include "source/state/headlessfixture.h"
#include "script/id.h"
#include "state/currentgamestate.h"
#include "support/infantrydivisions.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <map>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr const char* KEY = "\nai_units=";

// The save's top-level blocks of the AIs' progress, one after the other.
std::string ProgressBlocks(const std::string& save)
{
  std::string blocks;
  for (size_t at = save.find(KEY); at != std::string::npos; at = save.find(KEY, at + 1))
  {
    size_t end = save.find('{', at);
    for (int32_t depth = 0; end != std::string::npos; ++end)
      if (save[end] == '{')
        ++depth;
      else if (save[end] == '}' && --depth == 0)
        break;
    if (end == std::string::npos)
      break;
    blocks += save.substr(at, end + 1 - at);
  }
  return blocks;
}

std::string WithoutProgress(std::string save)
{
  for (size_t at = save.find(KEY); at != std::string::npos; at = save.find(KEY))
    save.erase(at, ProgressBlocks(save.substr(at)).size());
  return save;
}

CTorAI& AIOf(const char* letters) { return *CCountryTag::Find(letters).GetCountry()->GetAI(); }

CUnit* FirstDivisionOf(const char* letters)
{
  for (CUnit* unit : CCountryTag::Find(letters).GetCountry()->GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_DIVISION)
      return unit;
  return nullptr;
}

std::string IdText(const CID& id) { return std::to_string(id.GetType()) + " " + std::to_string(id.GetNumber()); }

std::string ProvinceIds(const CList<CProvince*>& provinces)
{
  std::string text;
  for (const CProvince* province : provinces)
    text += " " + std::to_string(province->GetId());
  return text;
}

// Every agent's front as it holds it: the provinces of its area, rear and enemy border, its flags, and its
// records' provinces and weights in its order; one line an agent.
std::vector<std::string> Fronts(const CGameState& state)
{
  std::vector<std::string> fronts;
  for (const CCountry* country : state.GetCountries())
    for (const CAIUnit* agent : country != nullptr && country->GetAI() != nullptr ? country->GetAI()->GetUnitAIs()
                                                                                    : CList<CAIUnit*>())
    {
      std::string text = country->GetCountryTag().GetTag() + std::string(" ops") + ProvinceIds(agent->GetOpsProvinces()) +
                         " rear" + ProvinceIds(agent->GetRearProvinces()) + " border" +
                         ProvinceIds(agent->GetEnemyBorderProvinces()) + " war " +
                         std::to_string(agent->IsFrontAtWar()) + std::to_string(agent->IsFrontHostile()) +
                         std::to_string(agent->IsOwnFront()) + " weights";
      for (const std::unique_ptr<CFrontRecord>& record : agent->GetFrontWeights())
        text += " " + std::to_string(record->province->GetId()) + ":" + std::to_string(record->weight);
      text += " total " + std::to_string(agent->GetTotalFrontWeight());
      fronts.push_back(text);
    }
  return fronts;
}
} // namespace

class AIProgressTest : public HeadlessTest
{
protected:
  // Eastgate, reinforced, at war with Dunmere until its agents fight for Dunmere's border province: they hold sorted
  // lists, marks and destinations of their divisions.
  void PlayIntoTheBattle()
  {
    Start();
    StartWar(CCountryTag::Find("EGT"), CCountryTag::Find("DUN"));
    CUnit* army = nullptr;
    for (CUnit* unit : CCountryTag::Find("EGT").GetCountry()->GetUnits())
      if (unit->GetUnitKind() == CUnit::KIND_ARMY)
        army = unit;
    ASSERT_NE(army, nullptr);
    for (CUnit* division : MakeInfantryDivisions("EGT", {3, 3, 3, 3, 3, 3, 3, 3}, "Eastgater Reserve "))
    {
      division->SetParent(army);
      // Named as a load names a brigade without a name, so that the loaded game holds the same brigades.
      int32_t number = 0;
      for (const std::unique_ptr<CSubUnit>& brigade : division->GetSubUnits())
        brigade->SetName(CString(++number) + ". " + division->GetName());
    }
    ASSERT_TRUE(m_Game->AdvanceHours(20));
  }
};

// The save of the running game holds each country AI's destinations, marks and agents; loaded in either form it is
// held and written again alike until the AIs are made, and the AIs made at the start take it up whole: their agents
// hold the same units in the same lists with the same flags, before any pass sorted them again.
namespace
{
std::vector<int32_t> ProvincesOf(const CProvinceFloatList& list)
{
  std::vector<int32_t> ids;
  for (const std::unique_ptr<CProvinceFloat>& entry : list.GetEntries())
    ids.push_back(entry->GetProvince());
  return ids;
}
} // namespace

TEST_F(AIProgressTest, TheAgentsListsFlagsAndTheUnitsMarksAndDestinationsRoundTripThroughTheLoadedGamesAIs)
{
  PlayIntoTheBattle();
  const SUnitAIPlanState plan{6, 40, 12.5f, 9, 0.75f, 0.25f};
  AIOf("EGT").GetUnitAIs().GetHead()->value->GetPlanState() = plan;
  SUnitAITargets targets;
  targets.convoys = {4, 2};
  targets.convoyLoad = 3;
  targets.enemyFleets = {FirstDivisionOf("DUN")->GetId()};
  targets.friendlyFleets = {FirstDivisionOf("EGT")->GetId(), FirstDivisionOf("DUN")->GetId()};
  targets.strategicTargets = {9};
  targets.raidedZones = {11, 12};
  AIOf("EGT").GetUnitAIs().GetHead()->value->GetTargets() = targets;
  // The garrison candidates and the provinces landings head for, worked out only every few days.
  CAIUnit& agent = *AIOf("EGT").GetUnitAIs().GetHead()->value;
  agent.GetGarrisonValues().clear();
  for (const auto& [id, value] : std::vector<std::pair<int32_t, float>>{{8, 210.25f}, {6, 3.5f}})
  {
    agent.GetGarrisonValues().push_back(std::make_unique<CFrontRecord>());
    agent.GetGarrisonValues().back()->province = CCurrentGameState::GetInstance()->GetProvince(id);
    agent.GetGarrisonValues().back()->weight = value;
  }
  agent.GetThreatenedProvinces().RemoveAll();
  agent.GetThreatenedProvinces().Append(CCurrentGameState::GetInstance()->GetProvince(7));
  // The air bases as last scored (Eastgate's own), the base claimed this week and a wing waiting for its group.
  ASSERT_FALSE(agent.GetAirBases().IsEmpty());
  const std::vector<int32_t> bases = ProvincesOf(agent.GetAirBases());
  agent.GetAirBaseClaims()[6] = FirstDivisionOf("EGT")->GetId();
  agent.GetWingMoves() = {{FirstDivisionOf("DUN")->GetId(), FirstDivisionOf("EGT")->GetId()}};
  agent.GetEnemyFleetLocations().RemoveAll();
  for (const int32_t id : {9, 9})
    agent.GetEnemyFleetLocations().Append(CCurrentGameState::GetInstance()->GetProvince(id));
  AIOf("EGT").GetProvinceScores().Clear();
  AIOf("EGT").GetProvinceScores().Insert(9, 1220.0f);
  AIOf("EGT").GetProvinceScores().Insert(6, 220.5f);
  // Attachments under way, a headquarters' count going below 0 as it loses units.
  AIOf("EGT").GetUnitRecord(*FirstDivisionOf("EGT")).pendingAttachments = -2;
  AIOf("EGT").GetUnitRecord(*FirstDivisionOf("DUN")).pendingAttachments = 3;
  // A number taken for a unit that is gone again: the living units' ids no longer tell it.
  static_cast<void>(IdRegistry::CreateId());
  const int32_t counter = IdRegistry::GetCounter();
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  const std::string progress = ProgressBlocks(text);
  ASSERT_NE(progress.find("counter=" + std::to_string(counter)), std::string::npos) << "no id counter at the save";
  ASSERT_NE(progress.find("target="), std::string::npos) << "no destination at the save";
  ASSERT_NE(progress.find("transport="), std::string::npos) << "no transport and plan figures at the save";
  ASSERT_NE(progress.find("army="), std::string::npos) << "no agent at the save";
  ASSERT_NE(progress.find("location="), std::string::npos) << "no headquarters' place at the save";
  ASSERT_NE(progress.find("points="), std::string::npos) << "no garrison values at the save";
  ASSERT_NE(progress.find("threat="), std::string::npos) << "no threatened provinces at the save";
  ASSERT_NE(progress.find("base="), std::string::npos) << "no air bases at the save";
  ASSERT_NE(progress.find("wing="), std::string::npos) << "no claims and wing moves at the save";
  ASSERT_NE(progress.find("sea="), std::string::npos) << "no enemy fleet locations at the save";
  const float enemyNaval = agent.GetEnemyNavalStrength();
  const float ownNaval = agent.GetOwnNavalStrength();
  ASSERT_GT(enemyNaval, 0.0f) << "Dunmere's fleet lies near Eastgate's port";
  ASSERT_NE(progress.find("naval="), std::string::npos) << "no naval strengths at the save";
  std::vector<std::string> divisions;
  for (const CArmy* division : AIOf("EGT").GetUnitAIs().GetHead()->value->GetDivisions())
    divisions.push_back(IdText(division->GetId()));
  ASSERT_FALSE(divisions.empty());

  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    CHeadlessGame& loaded = Start();
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "") << "held before the AIs are made";
    IdRegistry::SetCounter(counter - 1);
    loaded.GetGameState().StartAI();
    EXPECT_EQ(IdRegistry::GetCounter(), counter) << "the loaded game numbers on after the taken id";
    EXPECT_EQ(FirstDifference(progress, ProgressBlocks(SaveBody(false))), "") << "taken up by the AIs";
    EXPECT_TRUE(SaveBody(true) == binary);
    std::vector<std::string> again;
    for (const CArmy* division : AIOf("EGT").GetUnitAIs().GetHead()->value->GetDivisions())
      again.push_back(IdText(division->GetId()));
    EXPECT_EQ(again, divisions);
    const SUnitAIPlanState& loadedPlan = AIOf("EGT").GetUnitAIs().GetHead()->value->GetPlanState();
    EXPECT_EQ(loadedPlan.baseProvince, plan.baseProvince);
    EXPECT_EQ(loadedPlan.wantedTransport, plan.wantedTransport);
    EXPECT_EQ(loadedPlan.neededTransport, plan.neededTransport);
    EXPECT_EQ(loadedPlan.targetProvince, plan.targetProvince);
    EXPECT_EQ(loadedPlan.frontFactor, plan.frontFactor);
    EXPECT_EQ(loadedPlan.threat, plan.threat);
    const SUnitAITargets& loadedTargets = AIOf("EGT").GetUnitAIs().GetHead()->value->GetTargets();
    EXPECT_EQ(loadedTargets.convoys, targets.convoys);
    EXPECT_EQ(loadedTargets.convoyLoad, targets.convoyLoad);
    EXPECT_EQ(loadedTargets.enemyFleets, targets.enemyFleets);
    EXPECT_TRUE(loadedTargets.threatFleets.empty());
    EXPECT_EQ(loadedTargets.friendlyFleets, targets.friendlyFleets);
    EXPECT_EQ(loadedTargets.strategicTargets, targets.strategicTargets);
    EXPECT_EQ(loadedTargets.raidedZones, targets.raidedZones);
    CAIUnit& loadedAgent = *AIOf("EGT").GetUnitAIs().GetHead()->value;
    std::vector<std::pair<int32_t, float>> garrison;
    for (const std::unique_ptr<CFrontRecord>& record : loadedAgent.GetGarrisonValues())
      garrison.emplace_back(record->province->GetId(), record->weight);
    EXPECT_EQ(garrison, (std::vector<std::pair<int32_t, float>>{{8, 210.25f}, {6, 3.5f}}));
    EXPECT_EQ(ProvincesOf(loadedAgent.GetAirBases()), bases);
    EXPECT_EQ(loadedAgent.GetEnemyNavalStrength(), enemyNaval);
    EXPECT_EQ(loadedAgent.GetOwnNavalStrength(), ownNaval);
    EXPECT_EQ(loadedAgent.GetAirBaseClaims(), (std::map<int32_t, CID>{{6, FirstDivisionOf("EGT")->GetId()}}));
    EXPECT_EQ(loadedAgent.GetWingMoves(),
              (std::vector<std::pair<CID, CID>>{{FirstDivisionOf("DUN")->GetId(), FirstDivisionOf("EGT")->GetId()}}));
    std::vector<int32_t> fleets;
    for (const CProvince* province : loadedAgent.GetEnemyFleetLocations())
      fleets.push_back(province->GetId());
    EXPECT_EQ(fleets, (std::vector<int32_t>{9, 9})) << "two fleets in one sea zone";
    ASSERT_EQ(loadedAgent.GetThreatenedProvinces().GetSize(), 1);
    EXPECT_EQ(loadedAgent.GetThreatenedProvinces().GetHeadData()->GetId(), 7);
    std::vector<std::pair<int32_t, float>> scores;
    for (const std::unique_ptr<CProvinceFloat>& entry : AIOf("EGT").GetProvinceScores().GetEntries())
      scores.emplace_back(entry->GetProvince(), entry->GetValue());
    EXPECT_EQ(scores, (std::vector<std::pair<int32_t, float>>{{9, 1220.0f}, {6, 220.5f}}));
    const SUnitAIRecord* losing = AIOf("EGT").FindUnitRecord(*FirstDivisionOf("EGT"));
    const SUnitAIRecord* gaining = AIOf("EGT").FindUnitRecord(*FirstDivisionOf("DUN"));
    ASSERT_NE(losing, nullptr);
    ASSERT_NE(gaining, nullptr);
    EXPECT_EQ(losing->pendingAttachments, -2);
    EXPECT_EQ(gaining->pendingAttachments, 3);
  }
}

// An invasion under way comes back with its units, ports and embark ports, beside the landing areas and the areas
// no invasion is planned for; the loaded game saves it alike.
TEST_F(AIProgressTest, AnInvasionUnderWayAndTheLandingAreasRoundTripThroughTheLoadedGamesAI)
{
  PlayIntoTheBattle();
  CTorAI& ai = AIOf("EGT");
  CUnit* fleet = nullptr;
  for (CUnit* unit : CCountryTag::Find("EGT").GetCountry()->GetUnits())
    if (unit->IsNavy() && fleet == nullptr)
      fleet = unit;
  CUnit* division = FirstDivisionOf("EGT");
  ASSERT_NE(fleet, nullptr);
  auto* invasion = new CAIInvasion(m_Game->GetGameState().GetProvince(9), CCountryTag::Find("EGT"), &ai);
  ai.GetInvasions().Append(invasion);
  ASSERT_TRUE(invasion->AdoptUnit(fleet));
  ASSERT_TRUE(invasion->AdoptUnit(division));
  invasion->AssignNewId();
  invasion->Start();
  invasion->RestoreState(m_Game->GetGameState().GetProvince(6), 6, false);
  invasion->SetEmbarkPort(*division, invasion->GetStagingPort()->GetId());
  COwnerArea* dunmere = m_Game->GetGameState().GetProvince(9)->GetOwnerArea();
  for (SLandingArea* record : ai.GetLandingAreas())
    delete record;
  ai.GetLandingAreas().RemoveAll();
  ai.GetLandingAreas().Append(new SLandingArea{dunmere, 17, 250});
  ai.GetInvasionExclusions().RemoveAll();
  ai.AddFailedInvasionArea(m_Game->GetGameState().GetProvince(3)->GetOwnerArea());
  const std::string text = SaveBody(false);
  const std::string progress = ProgressBlocks(text);
  ASSERT_NE(progress.find("invasion="), std::string::npos);
  ASSERT_NE(progress.find("area="), std::string::npos);
  const std::string divisionId = IdText(division->GetId());

  CHeadlessGame& loaded = Start();
  ASSERT_TRUE(LoadBody(text, false));
  loaded.GetGameState().StartAI();
  EXPECT_EQ(FirstDifference(progress, ProgressBlocks(SaveBody(false))), "");
  CTorAI& again = AIOf("EGT");
  ASSERT_EQ(again.GetInvasions().GetSize(), 1);
  CAIInvasion& restored = *again.GetInvasions().GetHeadData();
  EXPECT_EQ(restored.GetTarget()->GetId(), 9);
  ASSERT_NE(restored.GetStagingPort(), nullptr);
  EXPECT_EQ(restored.GetPickupPort(), restored.GetStagingPort()->GetId());
  ASSERT_EQ(restored.GetArmyList()->GetSize(), 1);
  ASSERT_EQ(restored.GetFleetList()->GetSize(), 1);
  const CUnit& army = *restored.GetArmyList()->GetHeadData();
  EXPECT_EQ(IdText(army.GetId()), divisionId);
  EXPECT_EQ(army.GetAIUnit(), &restored);
  EXPECT_EQ(restored.GetEmbarkPort(army), restored.GetStagingPort()->GetId());
  EXPECT_TRUE(restored.IsActive());
  ASSERT_EQ(again.GetLandingAreas().GetSize(), 1);
  EXPECT_EQ(again.GetLandingAreas().GetHeadData()->value, 17);
  EXPECT_EQ(again.GetLandingAreas().GetHeadData()->area, loaded.GetGameState().GetProvince(9)->GetOwnerArea());
  ASSERT_EQ(again.GetInvasionExclusions().GetSize(), 1);
  EXPECT_EQ(again.GetInvasionExclusions().GetHeadData(), loaded.GetGameState().GetProvince(3)->GetOwnerArea());
}

// What a save's block of AI progress names wrongly is left out with a report, and the rest is taken up: the AIs of
// the game go on as they would without that part.
TEST_F(AIProgressTest, ABlockNamingWhatTheWorldDoesNotHoldLeavesThatPartOut)
{
  PlayIntoTheBattle();
  ASSERT_NE(FirstDivisionOf("EGT"), nullptr);
  const CID divisionId = FirstDivisionOf("EGT")->GetId();
  const std::string unit = IdText(divisionId);
  // The loaded game's division of that id.
  const auto division = [divisionId] { return dynamic_cast<CUnit*>(IdRegistry::Find(divisionId)); };
  const std::string egt = std::to_string(CCountryTag::Find("EGT").GetIndex());
  const std::string base = WithoutProgress(SaveBody(false));
  const size_t end = base.rfind('}');
  ASSERT_NE(end, std::string::npos);

  struct SCase
  {
    const char* what;
    std::string block;
    bool reported;
    // Checked once the loaded game's AIs are made.
    std::function<void()> check;
  };
  const std::vector<SCase> cases = {
      {"a country outside the world", "ai_units={ id=9999 target={ " + unit + " 2 } }", true,
       [&] { EXPECT_EQ(ProgressBlocks(SaveBody(false)).find("\tid=9999\n"), std::string::npos); }},
      {"destinations naming no province", "ai_units={ id=" + egt + " target={ " + unit + " 0 " + unit + " 99999 } }",
       false, [&] { EXPECT_EQ(AIOf("EGT").GetAIDestination(*division()), 0); }},
      {"a destination list cut short", "ai_units={ id=" + egt + " target={ " + unit + " } }", true,
       [&] { EXPECT_EQ(AIOf("EGT").GetAIDestination(*division()), 0); }},
      {"list sizes that do not add up",
       "ai_units={ id=" + egt + " plan={ theatre=1 army={ 2 0 0 0 0 0 " + unit + " } } }", true, [&] { EXPECT_TRUE(AIOf("EGT").GetUnitAIs().IsEmpty()) << "no agent made from the block"; }},
      {"a listed unit that does not exist", "ai_units={ id=" + egt + " plan={ theatre=1 army={ 2 0 0 0 0 0 " + unit +
       " 41 999999 } navy={ 0 0 } air={ 0 0 } } }", false,
       [&]
       {
         ASSERT_EQ(AIOf("EGT").GetUnitAIs().GetSize(), 1);
         const CAIUnit* agent = AIOf("EGT").GetUnitAIs().GetHead()->value;
         ASSERT_EQ(agent->GetArmies().GetSize(), 1);
         EXPECT_EQ(IdText(agent->GetArmies().GetHeadData()->GetId()), unit);
       }},
  };
  for (const SCase& entry : cases)
  {
    SCOPED_TRACE(entry.what);
    CHeadlessGame& loaded = Start();
    const std::string save = base.substr(0, end) + entry.block + "\n" + base.substr(end);
    std::unique_ptr<ScriptReader> reader = MakeReader(save, false, "save");
    ASSERT_TRUE(loaded.GetGameState().LoadSaveGame(*reader));
    EXPECT_EQ(reader->GetTotalErrorCount() > 0, entry.reported) << reader->GetErrorText();
    loaded.GetGameState().StartAI();
    entry.check();
  }
}

// The agents' fronts are worked out at their own hours, from the world and their sorted lists of that hour; the
// loaded game's agents take them up as they stood rather than working them out again from the world of the save
// and lists not yet restored: a country at peace weighs its front by its line divisions.
TEST_F(AIProgressTest, TheLoadedGamesAgentsHoldTheFrontsTheSavedAgentsHeld)
{
  Start();
  ASSERT_TRUE(m_Game->AdvanceHours(30));
  const std::vector<std::string> kept = Fronts(m_Game->GetGameState());
  ASSERT_GT(kept.size(), 1u);
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    CHeadlessGame& loaded = Start();
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    loaded.GetGameState().StartAI();
    EXPECT_EQ(Fronts(loaded.GetGameState()), kept);
  }
}

// The AIs run once a game hour, on the first frame after the hour's update. A save made after that pass says so,
// and the loaded game does not run the pass of the save's hour a second time; a save made before it leaves it
// to the loaded game.
TEST_F(AIProgressTest, ALoadedGameRunsTheAIsPassOfTheSavesHourOnlyWhereTheSavedGameHadNot)
{
  PlayIntoTheBattle();
  m_Game->RunFrame(0.0f);
  ASSERT_TRUE(m_Game->GetGameState().HasAIRunThisHour());
  const std::string after = SaveBody(false);
  m_Game->GetGameState().SetAIRanThisHour(false);
  const std::string before = SaveBody(false);
  for (const auto& [save, ran] : {std::pair{after, true}, std::pair{before, false}})
  {
    SCOPED_TRACE(ran ? "saved after the pass" : "saved before the pass");
    CHeadlessGame& loaded = Start();
    ASSERT_TRUE(LoadBody(save, false));
    loaded.GetGameState().StartAI();
    EXPECT_EQ(loaded.GetGameState().HasAIRunThisHour(), ran);
  }
}

// A foreign minister's stored proposal waits for its day to be sent, and its war proposal for the war work: the
// loaded game's minister holds both as the saved one did, in either form of the save, so that it sends what the kept
// game's minister sends; one that stored nothing writes nothing of it. (A country at war hears of its wars again at
// the start, which ends the war it had in mind: the minister here is at peace.)
TEST_F(AIProgressTest, TheForeignMinistersStoredProposalsComeBackWithTheLoadedGamesMinister)
{
  Start();
  ASSERT_TRUE(m_Game->AdvanceHours(2));
  const std::string plain = ProgressBlocks(SaveBody(false));
  EXPECT_EQ(plain.find("diplomacy="), std::string::npos) << "nothing stored, nothing written";
  const char* own = nullptr;
  for (const char* letters : {"WMA", "LKL", "EGT", "DUN"})
    if (own == nullptr && !CCountryTag::Find(letters).GetCountry()->IsAtWar())
      own = letters;
  ASSERT_NE(own, nullptr) << "a country at peace";
  const char* other = std::string(own) == "WMA" ? "LKL" : "WMA";
  CAIForeignMinister* minister = AIOf(own).GetForeignMinister();
  ASSERT_NE(minister, nullptr);
  std::unique_ptr<CDiplomaticAction> alliance(DiplomaticActionFactory(KEYWORD_ALLIANCEACTION));
  alliance->SetActor(CCountryTag::Find(own));
  alliance->SetRecipient(CCountryTag::Find(other));
  minister->RestoreProposals(std::move(alliance), 47.25f, CCountryTag::Find("DUN"), 63.5f);
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  const std::string progress = ProgressBlocks(text);
  ASSERT_NE(progress.find("diplomacy="), std::string::npos);

  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    CHeadlessGame& loaded = Start();
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    loaded.GetGameState().StartAI();
    const CAIForeignMinister* again = AIOf(own).GetForeignMinister();
    ASSERT_NE(again, nullptr);
    const CDiplomaticAction* proposal = again->GetProposal();
    ASSERT_NE(proposal, nullptr);
    EXPECT_EQ(proposal->GetKindKeyword(), KEYWORD_ALLIANCEACTION);
    EXPECT_EQ(proposal->GetActor(), CCountryTag::Find(own));
    EXPECT_EQ(proposal->GetRecipient(), CCountryTag::Find(other));
    EXPECT_EQ(std::bit_cast<uint32_t>(again->GetProposalScore()), std::bit_cast<uint32_t>(47.25f));
    EXPECT_EQ(again->GetProposedWarTarget(), CCountryTag::Find("DUN"));
    EXPECT_EQ(std::bit_cast<uint32_t>(again->GetWarProposalScore()), std::bit_cast<uint32_t>(63.5f));
    EXPECT_EQ(FirstDifference(progress, ProgressBlocks(SaveBody(false))), "") << "written again alike";
  }

  // Numbers that do not fit are reported and leave the scores as made; a war target outside the world reads as none.
  const size_t block = text.find("\tdiplomacy=", text.find(KEY));
  const size_t open = text.find('{', text.find("value=", block));
  const size_t close = text.find('}', open);
  ASSERT_NE(close, std::string::npos);
  struct SCase
  {
    const char* values;
    bool reported;
    uint32_t score;
  };
  for (const SCase& entry : {SCase{"1 2", true, 0u}, SCase{"1 -3 2", true, 0u}, SCase{"1 9999 2", false, 1u}})
  {
    SCOPED_TRACE(entry.values);
    CHeadlessGame& loaded = Start();
    const std::string save = text.substr(0, open + 1) + " " + entry.values + " " + text.substr(close);
    std::unique_ptr<ScriptReader> reader = MakeReader(save, false, "save");
    ASSERT_TRUE(loaded.GetGameState().LoadSaveGame(*reader));
    EXPECT_EQ(reader->GetTotalErrorCount() > 0, entry.reported) << reader->GetErrorText();
    loaded.GetGameState().StartAI();
    const CAIForeignMinister& again = *AIOf(own).GetForeignMinister();
    EXPECT_TRUE(again.GetProposedWarTarget().IsNull());
    EXPECT_EQ(std::bit_cast<uint32_t>(again.GetProposalScore()), entry.score);
    ASSERT_NE(again.GetProposal(), nullptr) << "the action before the numbers is taken up";
  }
}
