// Agreements proposed, answered and made at once on the two machines of a network game, each in a process of
// its own.
#include "ai/consoleswitches.h"
#include "country/country.h"
#include "diplomacy/allianceaction.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/embargoaction.h"
#include "diplomacy/guaranteeaction.h"
#include "diplomacy/napaction.h"
#include "diplomacy/relation.h"
#include "economy/worldmarket.h"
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

const CDiplomacyStatus& Status(const char* from, const char* to)
{
  return Find(from).GetCountry()->GetRelation(Find(to));
}

void Post(CHeadlessGame& game, CDiplomaticAction& action) { game.GetSession().PostCommand(action.CreateCommand()); }
} // namespace

// The host plays WMA, the client LKL; EGT and DUN are computer countries. On the first day the client's player
// offers EGT an alliance, which the host's computer accepts (its "acceptaction" switch on), offers WMA a pact and
// embargoes DUN; on the second day the host's player refuses the pact and guarantees DUN.
TEST_F(TwoMachineTest, AnAcceptedAllianceARefusedPactAndTwoActsOfOneSideRunAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 4;
  const auto script = [](bool host) -> MachineScript
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      RecordingLog log({LOG_KESTREL_ERROR});
      if (host)
        SetAcceptAction(true);
      PlayRecordedDays(game, report, DAYS, [&game, &report, host](int32_t day)
      {
        if (day == 1)
        {
          game.GetGameState().SetAIStopped(true);
          // The sample world's history starts a war and EGT withholding its recognition of LKL; neither is
          // wanted here. Everyone involved is open to agreements.
          EndEveryWar();
          // The history also allies WMA with LKL, which would bar their pact.
          for (CRelation* relation : {static_cast<CRelation*>(Status("EGT", "LKL").GetRecognition()),
                                      static_cast<CRelation*>(Status("WMA", "LKL").GetAlliance())})
            game.GetGameState().GetDiplomacy().EndRelation(relation);
          for (const char* letters : {"LKL", "WMA", "EGT", "DUN"})
          {
            Find(letters).GetCountry()->SetDiploInfluence(CFixedPoint(20));
            Find(letters).GetCountry()->SetNeutrality(CFixedPoint(0));
          }
          if (!host)
          {
            CAllianceAction alliance(Find("LKL"), Find("EGT"));
            Post(game, alliance);
            CNapAction pact(Find("LKL"), Find("WMA"));
            Post(game, pact);
            CEmbargoAction embargo(Find("LKL"), Find("DUN"));
            Post(game, embargo);
          }
        }
        if (day == 2 && host)
        {
          CNapAction refusal(Find("LKL"), Find("WMA"));
          refusal.SetType(CDiplomaticAction::DECLINE);
          Post(game, refusal);
          CGuaranteeAction guarantee(Find("WMA"), Find("DUN"));
          Post(game, guarantee);
        }
        const std::string suffix = " on day " + std::to_string(day);
        report.notes["alliance" + suffix] = Status("LKL", "EGT").HasAlliance() ? "yes" : "no";
        report.notes["pact" + suffix] = Status("LKL", "WMA").HasNap() ? "yes" : "no";
        report.notes["embargo" + suffix] = Status("DUN", "LKL").HasEmbargo() ? "yes" : "no";
        report.notes["guarantee" + suffix] = Status("WMA", "DUN").IsGuaranting() ? "yes" : "no";
        report.notes["relation LKL WMA" + suffix] = CString(Status("LKL", "WMA").GetValue(), 3).GetCharPtr();
        report.notes["influence LKL" + suffix] = CString(Find("LKL").GetCountry()->GetDiploInfluence(), 3).GetCharPtr();
      });
      const CWorldMarket* market = CWorldMarket::GetInstance();
      report.notes["trade LKL DUN"] = market->CanTradeWith(Find("LKL").GetIndex(), Find("DUN").GetIndex()) ? "yes" : "no";
      report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! ") +
                                               CountLines(log, "Atempted to execute invalid order"));
      SetAcceptAction(false);
    };
  };
  const SRun run = RunTwoMachines(script(true), script(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const std::string last = " on day " + std::to_string(DAYS);
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    const char* machine = report == &run.host ? "host" : "client";
    EXPECT_EQ(Note(*report, "alliance" + last), "yes") << machine;
    EXPECT_EQ(Note(*report, "pact" + last), "no") << machine;
    EXPECT_EQ(Note(*report, "embargo" + last), "yes") << machine;
    EXPECT_EQ(Note(*report, "guarantee" + last), "yes") << machine;
    EXPECT_EQ(Note(*report, "trade LKL DUN"), "no") << machine;
    EXPECT_EQ(Note(*report, "refused"), "0") << machine;
  }
  for (int32_t day = 1; day <= DAYS; ++day)
    for (const char* note : {"alliance", "pact", "embargo", "guarantee", "relation LKL WMA", "influence LKL"})
    {
      const std::string key = std::string(note) + " on day " + std::to_string(day);
      EXPECT_EQ(Note(run.host, key), Note(run.client, key)) << key;
    }
  EXPECT_NE(Note(run.host, "relation LKL WMA on day 1"), Note(run.host, "relation LKL WMA" + last))
      << "the refusal cost relation";
}
