// Declarations of war in a running game on the sample world: one saved right after it executed, and one a
// client's player makes in a game of two machines, each in a process of its own.
#include "diplomacy/declarewaraction.h"

#include "config/defines.h"

#include "country/country.h"
#include "country/diplomatictexts.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "net/session.h"
#include "source/state/headlessfixture.h"
#include "support/givenmission.h"
#include "support/golden.h"
#include "support/relations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using DeclarationGameTest = HeadlessTest;

CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

// The sample world's history ended a war of Eastgate's shortly before the start: Lakeland's truce with it is
// taken back, and Lakeland gets the influence a declaration costs and no neutrality, so that it may declare war
// on Eastgate.
void LetLakelandDeclareOnEastgate()
{
  for (const auto& [first, second] : {std::pair{"LKL", "EGT"}, std::pair{"EGT", "LKL"}})
    Find(first).GetCountry()->GetRelation(Find(second)).SetLastWarDate(CTorDate());
  Find("LKL").GetCountry()->SetDiploInfluence(CFixedPoint(10));
  Find("LKL").GetCountry()->SetNeutrality(CFixedPoint());
}

CDeclareWarAction LakelandOnEastgate(const CCurrentGameState& state)
{
  CDeclareWarAction declaration(Find("LKL"), Find("EGT"), state.GetCurrentDate());
  declaration.SetValue(true);
  return declaration;
}
} // namespace

TEST_F(DeclarationGameTest, AGameSavedRightAfterADeclarationLoadsAndRunsAsTheGameThatKeptRunning)
{
  constexpr int32_t DAYS = 10;
  const SChecksumExclusions machineLocal = MachineLocalMembers();
  CHeadlessGame& running = Start();
  CCurrentGameState& state = running.GetGameState();
  ASSERT_TRUE(running.AdvanceDays(1));
  LetLakelandDeclareOnEastgate();
  CString reason;
  ASSERT_EQ(LakelandOnEastgate(state).IsAllowed(&reason), 3) << reason.GetCharPtr();
  LakelandOnEastgate(state).Execute();
  ASSERT_NE(Find("LKL").GetCountry()->GetRelation(Find("EGT")).GetWar(), nullptr);
  ASSERT_TRUE(state.GetGlobalFlags().IsFlagSet("war_declared")) << "the war's hook answered";
  // The threat the declaration spread, a prestige gain and a defence condition are saved with it.
  Find("LKL").GetCountry()->AddPrestige(CFixedPoint(3));
  Find("WMA").GetCountry()->SetDefconLevel(2);
  // The computer players' picks of the events of the midnight hour and of the war, posted meanwhile, run before
  // the save: a save keeps no command in flight. The first frame runs the hour's computer players too, whose
  // orders the second runs.
  running.RunFrame(0.0f);
  running.RunFrame(0.0f);
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  std::vector<std::vector<SObjectChecksum>> kept;
  for (int32_t day = 0; day < DAYS; ++day)
  {
    ASSERT_TRUE(running.AdvanceDays(1));
    kept.push_back(ComputeObjectChecksums(state, machineLocal));
  }

  CHeadlessGame& loaded = Start();
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    EXPECT_TRUE(SaveBody(true) == binary);
  }
  const CWar* war = Find("LKL").GetCountry()->GetRelation(Find("EGT")).GetWar();
  ASSERT_NE(war, nullptr);
  EXPECT_TRUE(war->IsAttacker(Find("LKL")));
  for (int32_t day = 0; day < DAYS; ++day)
  {
    ASSERT_TRUE(loaded.AdvanceDays(1));
    const std::vector<SObjectChecksum> now = ComputeObjectChecksums(loaded.GetGameState(), machineLocal);
    ASSERT_EQ(now.size(), kept[static_cast<size_t>(day)].size());
    ASSERT_EQ(DifferingObjects(now, kept[static_cast<size_t>(day)]), std::vector<std::string>{})
        << "day " << day + 1 << " after the load";
  }
}

// The tooltips of the countries involved as Westmarch's player sees them: the war with the first enemy marked,
// the guarantee, the pact and the mission.
TEST_F(DeclarationGameTest, TheStatusTooltipsAfterADeclarationAGuaranteeAndAPactMatchTheirGoldenText)
{
  CHeadlessGame& running = Start();
  CCurrentGameState& state = running.GetGameState();
  ASSERT_TRUE(running.AdvanceDays(1));
  LetLakelandDeclareOnEastgate();
  LakelandOnEastgate(state).Execute();
  MakeRelation<CGuarantee>(Find("WMA"), Find("LKL"));
  MakeRelation<CNap>(Find("DUN"), Find("EGT"));
  GiveMission(*Find("LKL").GetCountry(), "mission_watch", Find("EGT"), state.GetCurrentDate());
  for (const char* letters : {"WMA", "LKL", "EGT", "DUN"})
    Find(letters).GetCountry()->UpdateAtWar(false);
  state.SetController(Find("WMA"), 1);
  std::string text;
  for (const char* letters : {"WMA", "LKL", "EGT", "DUN"})
    text += std::string(letters) + ":\n" + GetDiplomaticStatusText(*Find(letters).GetCountry()).GetCharPtr() + "\n";
  ExpectGolden("country/diplomatic_status.txt", text);
}

TEST_F(DeclarationGameTest, ADeclarationThreatensTheRecipientAndEveryCountryBorderingTheDeclarerAndLowersItsNeutrality)
{
  CHeadlessGame& running = Start();
  CCurrentGameState& state = running.GetGameState();
  ASSERT_TRUE(running.AdvanceDays(1));
  LetLakelandDeclareOnEastgate();
  const CCountryTag lakeland = Find("LKL");
  std::vector<CCountry*> bordering;
  std::vector<CFixedPoint> before;
  for (CCountry* country : state.GetCountries())
    if (country->GetCountryTag() != lakeland && lakeland.GetCountry()->IsNeighbour(country->GetCountryTag()))
    {
      bordering.push_back(country);
      before.push_back(country->GetRelation(lakeland).GetThreat());
    }
  ASSERT_FALSE(bordering.empty());
  const CFixedPoint own = lakeland.GetCountry()->GetRelation(lakeland).GetThreat();
  CCountry& recipient = *Find("EGT").GetCountry();
  const CFixedPoint recipientBefore = recipient.GetRelation(lakeland).GetThreat();

  LakelandOnEastgate(state).Execute();
  ASSERT_NE(lakeland.GetCountry()->GetRelation(Find("EGT")).GetWar(), nullptr);
  // Each country one share of the whole, less with the path from the recipient's capital, at least 5 %.
  const CFixedPoint whole = GetDefine(DEFINE_DIPLOMACY_WARDEC_BELIGERENCY);
  bordering.push_back(&recipient);
  before.push_back(recipientBefore);
  for (size_t i = 0; i < bordering.size(); ++i)
  {
    const char* tag = bordering[i]->GetCountryTag().GetTag();
    const CFixedPoint rise = bordering[i]->GetRelation(lakeland).GetThreat() - before[i];
    EXPECT_GE(rise, whole / 40) << tag;
    EXPECT_LT(rise, whole) << tag;
  }
  EXPECT_EQ(lakeland.GetCountry()->GetRelation(lakeland).GetThreat(), own) << "never the declarer itself";

  // The next day's knowledge makes Lakeland Eastgate's most threatening country.
  ASSERT_TRUE(running.AdvanceDays(1));
  EXPECT_EQ(recipient.GetHighestThreat(), lakeland);
  EXPECT_EQ(recipient.GetNeutrality() - recipient.GetEffectiveNeutrality(), recipient.GetRelation(lakeland).GetThreat());
  EXPECT_GT(recipient.GetRelation(lakeland).GetThreat(), CFixedPoint());
}

// The host plays WMA, the client LKL, whose player declares war on the computer's EGT on the first day.
TEST_F(TwoMachineTest, AClientsDeclarationRunsOnBothMachinesWithItsHooksAndKeepsThemInStep)
{
  constexpr int32_t DAYS = 20;
  const auto script = [](bool host) -> MachineScript
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      CCurrentGameState& state = game.GetGameState();
      RecordingLog log({LOG_KESTREL_ERROR});
      PlayRecordedDays(game, report, DAYS, [&game, &report, &state, host](int32_t day)
      {
        if (day == 1)
        {
          LetLakelandDeclareOnEastgate();
          if (!host)
            game.GetSession().PostCommand(LakelandOnEastgate(state).CreateCommand());
        }
        const CWar* war = Find("LKL").GetCountry()->GetRelation(Find("EGT")).GetWar();
        const std::string suffix = " on day " + std::to_string(day);
        report.notes["war" + suffix] = war == nullptr                ? "none"
                                       : war->IsAttacker(Find("LKL")) ? "LKL attacks"
                                                                      : "EGT attacks";
        report.notes["hooks" + suffix] = std::to_string(state.GetGlobalFlags().IsFlagSet("first_war_declared")) +
                                         std::to_string(state.GetGlobalFlags().IsFlagSet("war_declared"));
        // At the last day's hour, not once AdvanceTo returns: a client may have run the host's next tick by then.
        if (day == DAYS)
        {
          report.notes["influence"] = CString(Find("LKL").GetCountry()->GetDiploInfluence(), 3).GetCharPtr();
          report.notes["relation"] =
              CString(Find("LKL").GetCountry()->GetRelation(Find("EGT")).GetValue(), 3).GetCharPtr();
        }
      });
      report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! "));
    };
  };
  const SRun run = RunTwoMachines(script(true), script(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    const char* machine = report == &run.host ? "host" : "client";
    EXPECT_EQ(Note(*report, "war on day 1"), "none") << machine;
    EXPECT_EQ(Note(*report, "war on day 2"), "LKL attacks") << machine;
    EXPECT_EQ(Note(*report, "hooks on day 1"), "00") << machine;
    EXPECT_EQ(Note(*report, "hooks on day 2"), "11") << machine << ": both war hooks answered";
    EXPECT_EQ(Note(*report, "war on day " + std::to_string(DAYS)), "LKL attacks") << machine;
    EXPECT_EQ(Note(*report, "refused"), "0") << machine;
  }
  EXPECT_EQ(Note(run.client, "influence"), Note(run.host, "influence"));
  EXPECT_EQ(Note(run.client, "relation"), Note(run.host, "relation"));
}
