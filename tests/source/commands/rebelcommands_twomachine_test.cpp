// The occupation policy, mobilisation, form-of-government and rebel-acceptance commands on the two machines of a
// network game, each in a process of its own.
#include "commands/occupationcommands.h"
#include "commands/policycommands.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "net/session.h"
#include "politics/governmentdatabase.h"
#include "politics/occupationpolicy.h"
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "support/recordinglog.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

// Gathers in one text what the commands of this test change, so comparing two notes compares all
// of it at once. The order is fixed by the checks at the end, which look for "mobilised;
// military_junta;" at the start. Manpower is written as its raw number, so a difference of a
// thousandth shows.
std::string StateOf(const char* letters)
{
  const CCountry& country = *Find(letters).GetCountry();
  std::string text = country.IsMobilized() ? "mobilised" : "at rest";
  text += std::string("; ") + country.GetGovernment().GetKey().GetCharPtr();
  text += "; manpower " + std::to_string(country.GetManpower().GetRaw());
  text += std::string("; accepted ") + country.GetLastRebelAcceptance().ToText().GetCharPtr();
  // EGT is the target of the host's policy command, so this is the one relation that the command
  // changes.
  const COccupationPolicy* policy = country.GetRelation(Find("EGT")).GetOccupationPolicy();
  text += std::string("; toward EGT ") + (policy != nullptr ? policy->GetKey().GetCharPtr() : "none");
  return text;
}
} // namespace

// The host plays WMA, the client LKL. On day 1 both machines raise the same rebels in Amberton (3, LKL's); the
// host mobilises WMA, sets its policy toward EGT and changes its government, the client mobilises LKL and accepts
// the rebels. On day 2 the host mobilises WMA again (refused everywhere) and demobilises it.
TEST_F(TwoMachineTest, RebelAndMobilisationCommandsRunAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  // One function makes both scripts, so the steps that both machines must take cannot drift apart.
  // The flag is captured by value because the returned script outlives this call's parameter.
  const auto script = [](bool host) -> MachineScript
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      // Recording starts before the first day and lasts until the count below, so a refusal on any
      // of the days is included.
      RecordingLog log({LOG_KESTREL_ERROR});
      PlayRecordedDays(game, report, DAYS, [&game, &report, host](int32_t day)
      {
        CCurrentGameState& state = game.GetGameState();
        CSession& session = game.GetSession();
        if (day == 1)
        {
          // Ending the wars and raising the rebels change the state directly and are not sent as
          // commands. Both machines must therefore do them on the same day with the same
          // arguments, or their games would differ from here on.
          EndEveryWar();
          CRebelFaction* faction = state.CreateRebelFaction(
              state.GetProvince(3), CRebelTypeDataBase::GetInstance()->GetRebelType(CString("separatists")), 2, CString());
          // The id is noted because the client's acceptance names the faction by id, and the host
          // has to find its own copy under the same number.
          report.notes["faction"] = faction != nullptr ? std::to_string(faction->GetId().GetNumber()) : "none";
          if (host)
          {
            session.PostCommand(std::make_unique<CToggleMobilizationCommand>(Find("WMA"), true));
            session.PostCommand(std::make_unique<CChangeOccupationPolicyCommand>(
                Find("WMA"), Find("EGT"), COccupationPolicyDataBase::GetInstance()->FindPolicy(CString("military_government"))));
            session.PostCommand(std::make_unique<CChangeFoG>(
                Find("WMA"), CGovernmentDatabase::GetInstance()->GetGovernment(CString("military_junta"))));
          }
          else if (faction != nullptr)
          {
            session.PostCommand(std::make_unique<CToggleMobilizationCommand>(Find("LKL"), true));
            CEventScope scope;
            scope.country = Find("LKL");
            scope.rebelFaction = faction->GetId();
            session.PostCommand(std::make_unique<CExecuteRebelAcceptanceCommand>(scope));
          }
        }
        if (day == 2 && host)
        {
          // WMA is already mobilised by the commands of day 1, so this one is refused. The
          // demobilisation is posted after it and finds the country still mobilised.
          session.PostCommand(std::make_unique<CToggleMobilizationCommand>(Find("WMA"), true));
          session.PostCommand(std::make_unique<CToggleMobilizationCommand>(Find("WMA"), false));
        }
        // The notes are taken after the posts, yet still show the state before them, since a
        // posted command does not run within this call. Commands of day 1 first show on day 2, and
        // the demobilisation of day 2 shows on day 3.
        for (const char* letters : {"WMA", "LKL"})
          report.notes[std::string(letters) + " on day " + std::to_string(day)] = StateOf(letters);
      });
      // A refusal can be logged in either of two wordings, so both are counted and added up. The
      // texts searched for have to match the log's wording letter for letter.
      report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! ") +
                                               CountLines(log, "Atempted to execute invalid order"));
    };
  };
  const SRun run = RunTwoMachines(script(true), script(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const char* letters : {"WMA", "LKL"})
    for (int32_t day = 1; day <= DAYS; ++day)
    {
      const std::string key = std::string(letters) + " on day " + std::to_string(day);
      EXPECT_EQ(Note(run.host, key), Note(run.client, key)) << key;
    }
  // Without a faction the client posts nothing, and equal notes on both machines would prove
  // little.
  EXPECT_NE(Note(run.host, "faction"), "none");
  const std::string wma2 = Note(run.host, "WMA on day 2");
  const std::string wma3 = Note(run.host, "WMA on day 3");
  const std::string lkl2 = Note(run.host, "LKL on day 2");
  // Searching backwards from position 0 can only match at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(wma2.rfind("mobilised; military_junta;", 0), 0u) << wma2;
  EXPECT_NE(wma2.find("toward EGT military_government"), std::string::npos) << wma2;
  // Demobilising ends the mobilisation but leaves the new government in place.
  EXPECT_EQ(wma3.rfind("at rest; military_junta;", 0), 0u) << wma3;
  EXPECT_EQ(lkl2.rfind("mobilised;", 0), 0u) << lkl2;
  EXPECT_EQ(lkl2.find("accepted 1.1.1"), std::string::npos) << "the acceptance is dated: " << lkl2;
  // The second mobilisation of WMA is skipped alike wherever it runs.
  EXPECT_EQ(Note(run.host, "refused"), Note(run.client, "refused"));
}
