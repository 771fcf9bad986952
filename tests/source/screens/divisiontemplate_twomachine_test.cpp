// A division template the client's designer stores ("change_template") is the same on both machines, and what the
// designer loads back from it is the stored division.
#include "commands/templatecommand.h"
#include "country/country.h"
#include "country/divisiontemplate.h"
#include "net/session.h"
#include "source/state/headlessfixture.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Each template of the country: its name and its brigades' keys.
std::string TemplatesOf(const char* letters)
{
  std::string text;
  for (const std::unique_ptr<CDivisionTemplate>& division : CCountryTag::Find(letters).GetCountry()->GetSavedTemplates())
  {
    text += std::string(division->GetName().GetCharPtr()) + ":";
    for (const CSubUnitDefinition* type : division->GetSubUnits())
      text += " " + std::string(type->GetKey().GetCharPtr());
    text += "; ";
  }
  return text;
}
} // namespace

// The client plays LKL and stores headquarters, infantry, infantry into its first template on day 1.
TEST_F(TwoMachineTest, ATemplateTheClientStoresIsTheSameOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        report.notes["day " + std::to_string(day)] = TemplatesOf("LKL");
        if (host || day != 1)
          return;
        const CCountryTag lkl = game.GetIdler().GetPlayerTag();
        if (lkl.GetCountry()->GetSavedTemplates().empty())
          return;
        const CDivisionTemplate& first = *lkl.GetCountry()->GetSavedTemplates()[0];
        CDivisionTemplate changed{first.GetName()};
        for (const char* key : {"hq_brigade", "infantry_brigade", "infantry_brigade"})
          changed.AddSubUnit(GetSubUnitDataBase()->GetSubUnit(key));
        game.GetSession().PostCommand(std::make_unique<CChangeTemplateCommand>(lkl, 0, &changed));
      });
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (int32_t day = 1; day <= DAYS; ++day)
  {
    const std::string name = "day " + std::to_string(day);
    EXPECT_EQ(Note(run.host, name), Note(run.client, name)) << day;
  }
  EXPECT_NE(Note(run.host, "day 1"), Note(run.host, "day 3")) << "the template changed";
  EXPECT_NE(Note(run.host, "day 3").find(": hq_brigade infantry_brigade infantry_brigade; "), std::string::npos)
      << Note(run.host, "day 3");
}
