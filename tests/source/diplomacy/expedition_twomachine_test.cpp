// Expeditionary forces ended from either side on the two machines of a network game, each in a process of its own.
#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/expeditionaction.h"
#include "source/state/headlessfixture.h"
#include "support/recordinglog.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

// WMA's first two units right under a theatre (or under none), in its list's order: the same on both machines.
std::vector<CUnit*> LentUnits()
{
  std::vector<CUnit*> units;
  for (CUnit* unit : Find("WMA").GetCountry()->GetUnits())
    if (unit->GetUnitKind() != CUnit::KIND_THEATRE &&
        (unit->GetParent() == nullptr || unit->GetParent()->GetUnitKind() == CUnit::KIND_THEATRE) && units.size() < 2)
      units.push_back(unit);
  return units;
}

// The units WMA lent LKL that LKL holds on their own, in its list's order.
std::vector<CUnit*> BorrowedUnits()
{
  std::vector<CUnit*> units;
  for (CUnit* unit : Find("LKL").GetCountry()->GetUnits())
    if (unit->GetExpeditionaryOwner() == Find("WMA") && unit->IsTopLevel())
      units.push_back(unit);
  return units;
}
} // namespace

// The host plays WMA, the client LKL, allies by the sample world's history. WMA has lent LKL two units; on the
// first day the client's player sends the first back, on the second the host's player claims the second back.
// Neither moves yet: each loan ends its return time later, alike on both machines.
TEST_F(TwoMachineTest, AReturnedAndARetrievedExpeditionaryForceEndTheirLoansAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  const auto script = [](bool host) -> MachineScript
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      RecordingLog log({LOG_KESTREL_ERROR});
      PlayRecordedDays(game, report, DAYS, [&game, &report, host](int32_t day)
      {
        if (day == 1)
        {
          game.GetGameState().SetAIStopped(true);
          EndEveryWar();
          for (CUnit* unit : LentUnits())
            unit->Lend(Find("LKL"), GetDefines()->GetEndDate());
          report.notes["lent"] = std::to_string(BorrowedUnits().size());
          report.notes["allied"] = Find("WMA").GetCountry()->GetRelation(Find("LKL")).HasAlliance() ? "yes" : "no";
        }
        const std::vector<CUnit*> lent = BorrowedUnits();
        if (lent.size() == 2 && ((day == 1 && !host) || (day == 2 && host)))
        {
          const bool retrieve = day == 2;
          CSendExpeditionaryForceAction back(Find(retrieve ? "WMA" : "LKL"), Find(retrieve ? "LKL" : "WMA"));
          back.SetValue(false);
          back.SetClaimType(retrieve ? CSendExpeditionaryForceAction::TAKE : CSendExpeditionaryForceAction::SEND);
          back.SetType(static_cast<CDiplomaticAction::EType>(CDiplomaticAction::RETRIEVE_OR_RESEND));
          back.SetUnit(lent[retrieve ? 1 : 0]->GetId());
          report.notes["allowed on day " + std::to_string(day)] = std::to_string(back.IsAllowed(nullptr));
          game.GetSession().PostCommand(back.CreateCommand());
        }
        const std::string suffix = " on day " + std::to_string(day);
        for (size_t i = 0; i < lent.size(); ++i)
        {
          const std::string unit = "unit " + std::to_string(i);
          report.notes[unit + " ends" + suffix] = lent[i]->GetExpeditionaryDate().ToText().GetString();
          report.notes[unit + " held by" + suffix] = lent[i]->GetOwner().GetTag();
        }
      });
      report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! ") +
                                               CountLines(log, "Atempted to execute invalid order"));
    };
  };
  const SRun run = RunTwoMachines(script(true), script(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.host, "allied"), "yes");
  ASSERT_EQ(Note(run.host, "lent"), "2");
  EXPECT_EQ(Note(run.client, "allowed on day 1"), "3");
  EXPECT_EQ(Note(run.host, "allowed on day 2"), "3");
  for (int32_t day = 1; day <= DAYS; ++day)
    for (const char* unit : {"unit 0", "unit 1"})
      for (const char* what : {" ends", " held by"})
      {
        const std::string key = std::string(unit) + what + " on day " + std::to_string(day);
        EXPECT_EQ(Note(run.host, key), Note(run.client, key)) << key;
      }
  // Each loan now ends 30 days after the day its command ran; the units stay with LKL until then.
  for (const char* unit : {"unit 0", "unit 1"})
  {
    EXPECT_NE(Note(run.host, std::string(unit) + " ends on day 3"), Note(run.host, std::string(unit) + " ends on day 1"))
        << unit;
    EXPECT_EQ(Note(run.host, std::string(unit) + " held by on day 3"), "LKL") << unit;
  }
  for (const SMachineReport* report : {&run.host, &run.client})
    EXPECT_EQ(Note(*report, "refused"), "0");
}
