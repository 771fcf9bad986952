// Calls to arms answered on the two machines of a network game, each in a process of its own.
#include "ai/aistrategy.h"
#include "country/country.h"
#include "diplomacy/callallyaction.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "net/session.h"
#include "source/state/headlessfixture.h"
#include "support/recordinglog.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

void PostCall(CHeadlessGame& game, const char* recipient, bool value)
{
  CCallAllyAction call(Find("LKL"), Find(recipient), Find("DUN"));
  call.SetValue(value);
  game.GetSession().PostCommand(call.CreateCommand());
}
} // namespace

// The host plays WMA, the client LKL; EGT and DUN are computer countries. On the first day both machines start a
// limited war of LKL against DUN, and the client's player calls EGT in (asked) and WMA (unasked, value false); no
// newcomer owns more provinces than LKL, which keeps the lead. The host answers for the computer's EGT, its
// players stopped, and accepts; the host's machine accepts for WMA without asking.
TEST_F(TwoMachineTest, CallsAnsweredByTheHostsComputerAndUnaskedByTheClientRunOnceOnBothMachines)
{
  constexpr int32_t DAYS = 5;
  const auto script = [](bool host) -> MachineScript
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      RecordingLog log({LOG_KESTREL_ERROR});
      PlayRecordedDays(game, report, DAYS, [&game, &report, host](int32_t day)
      {
        if (day == 1)
        {
          // Stopped, the computer players leave their answers to the tick issuer, which accepts within the hour.
          game.GetGameState().SetAIStopped(true);
          // The sample world's history starts the game with a war of its own and EGT withholding its
          // recognition of LKL; this war is fought alone, between countries that recognise each other.
          EndEveryWar();
          if (CRelation* withheld = Find("EGT").GetCountry()->GetRelation(Find("LKL")).GetRecognition())
          {
            withheld->Revoke();
            game.GetGameState().GetDiplomacy().RemoveRelation(withheld);
          }
          StartWar(Find("LKL"), Find("DUN"))->SetLimited(true);
          Find("LKL").GetCountry()->SetDiploInfluence(CFixedPoint(10));
          if (!host)
          {
            PostCall(game, "EGT", true);
            PostCall(game, "WMA", false);
          }
        }
        const CWar* war = Find("LKL").GetCountry()->GetRelation(Find("DUN")).GetWar();
        const std::string suffix = " on day " + std::to_string(day);
        for (const char* letters : {"EGT", "WMA"})
          report.notes[std::string(letters) + " attacks" + suffix] =
              war != nullptr && war->IsAttacker(Find(letters)) ? "yes" : "no";
      });
      const CWar* war = Find("LKL").GetCountry()->GetRelation(Find("DUN")).GetWar();
      report.notes["joins"] = war != nullptr ? std::to_string(war->GetHistory().GetEntries().size()) : "no war";
      for (const char* letters : {"WMA", "EGT", "LKL", "DUN"})
        report.notes[std::string(letters) + " settled"] =
            std::to_string(Find(letters).GetCountry()->GetResolveAfterPeaceCount());
      report.notes["influence"] = CString(Find("LKL").GetCountry()->GetDiploInfluence(), 3).GetCharPtr();
      // The host refuses what is invalid where it arrives; every machine skips what is invalid when it runs.
      report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! ") +
                                               CountLines(log, "Atempted to execute invalid order"));
    };
  };
  const SRun run = RunTwoMachines(script(true), script(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    const char* machine = report == &run.host ? "host" : "client";
    EXPECT_EQ(Note(*report, "EGT attacks on day " + std::to_string(DAYS)), "yes") << machine;
    EXPECT_EQ(Note(*report, "WMA attacks on day " + std::to_string(DAYS)), "yes") << machine;
    EXPECT_EQ(Note(*report, "refused"), "0") << machine;
    EXPECT_EQ(Note(*report, "joins"), "2") << machine << ": each call joined once";
    EXPECT_EQ(Note(*report, "LKL settled"), "2") << machine;
    EXPECT_EQ(Note(*report, "EGT settled"), "1") << machine;
    EXPECT_EQ(Note(*report, "WMA settled"), "1") << machine;
    EXPECT_EQ(Note(*report, "DUN settled"), "2") << machine;
  }
  for (int32_t day = 1; day <= DAYS; ++day)
    for (const char* letters : {"EGT", "WMA"})
    {
      const std::string key = std::string(letters) + " attacks on day " + std::to_string(day);
      EXPECT_EQ(Note(run.host, key), Note(run.client, key)) << key;
    }
  EXPECT_EQ(Note(run.host, "influence"), Note(run.client, "influence"));
}
