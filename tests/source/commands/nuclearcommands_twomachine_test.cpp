// A nuclear exchange between the two machines of a network game, each in a process of its own: the host's launch,
// and the answers of both countries' response, which every machine works out and the host alone posts.
#include "commands/nuclearcommands.h"
#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "map/provincetemplate.h"
#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/idcounters.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
constexpr int32_t WMA_SILO = 1;
constexpr int32_t LKL_MISSILES = 30;

CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
CProvince& Province(int32_t id) { return *CCurrentGameState::GetInstance()->GetProvince(id); }
const CSubUnitDefinition& Icbm() { return *GetSubUnitDataBase()->GetSubUnit(CString("icbm_complex")); }

int32_t FirstOwnedLand(const char* letters)
{
  for (const int32_t id : Country(letters).GetOwnedProvinces())
    if (Province(id).GetTemplate()->IsLand())
      return id;
  return 0;
}

// The silo of the province armed with missiles of the sample's nuclear type, counted for the country.
void ArmSilo(const char* letters, int32_t province, int32_t missiles)
{
  CProvinceEconomy& economy = Province(province).GetProvinceEconomy();
  if (economy.GetSpecialBuilding() == nullptr)
    economy.ConstructSpecialBuilding(CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("silo"));
  CSpecialBuilding& silo = *economy.GetSpecialBuilding();
  std::unique_ptr<CSubUnit> missile = CreateSubUnit(Icbm());
  missile->RegisterId(NewUnitId());
  silo.SetSubUnit(std::move(missile));
  silo.SetAmmo(missiles);
  silo.SetCountry(Tag(letters));
  CCountry& country = Country(letters);
  if (!country.GetSiloProvinces().Contains(province))
    country.AddSiloProvince(province);
  CNuclearForces& forces = country.GetNuclearForces();
  forces.AddICBMs(missiles - forces.GetICBMs());
}

std::string StateOf()
{
  CNuclearForces& wma = Country("WMA").GetNuclearForces();
  CNuclearForces& lkl = Country("LKL").GetNuclearForces();
  const CNuclearStrikes* struck = FindNuclearStrikes(lkl);
  return "WMA fired " + std::to_string(wma.NumOfMissilesLaunchedTo(Tag("LKL"))) + ", holds " +
         std::to_string(wma.GetICBMs()) + "; LKL fired " + std::to_string(lkl.NumOfMissilesLaunchedTo(Tag("WMA"))) +
         ", holds " + std::to_string(lkl.GetICBMs()) + "; LKL provinces struck " +
         std::to_string(struck != nullptr ? struck->GetImpactHistories().size() : 0);
}
} // namespace

// The host plays WMA, the client LKL. On day 1 both machines arm WMA's silo with 1 missile and one of LKL's with 30,
// and the pair goes to war; the host launches WMA's at LKL and posts the attack's marks. While the missile flies (24
// hours) LKL's response answers it with one missile an hour; posted by both machines, it would be two an hour and
// the 30 spent before the missile lands.
TEST_F(TwoMachineTest, ANuclearExchangeRunsAlikeOnBothMachinesAndEachAnswerIsPostedOnce)
{
  constexpr int32_t DAYS = 3;
  const auto record = [](SMachineReport& report, int32_t day)
  {
    if (day == 1)
    {
      ArmSilo("WMA", WMA_SILO, 1);
      ArmSilo("LKL", FirstOwnedLand("LKL"), LKL_MISSILES);
      StartWar(Tag("WMA"), Tag("LKL"));
    }
    report.notes["day " + std::to_string(day)] = StateOf();
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      record(report, day);
      if (day != 1)
        return;
      const CSubUnit& missile = *Province(WMA_SILO).GetSpecialBuilding()->GetSubUnit();
      game.GetSession().PostCommand(std::make_unique<CNuclearAttackCommand>(Tag("LKL"), Tag("WMA"), 5));
      game.GetSession().PostCommand(std::make_unique<CCreateNuclearMissileStrikeCommand>(
          Tag("WMA"), missile.GetId(), WMA_SILO, FirstOwnedLand("LKL"), 4, false, 0, Icbm().GetKey(), 0, 0, 0));
    });
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  { PlayRecordedDays(game, report, DAYS, [&](int32_t day) { record(report, day); }); };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (int32_t day = 1; day <= DAYS; ++day)
    EXPECT_EQ(Note(run.client, "day " + std::to_string(day)), Note(run.host, "day " + std::to_string(day))) << day;
  const std::string last = Note(run.host, "day " + std::to_string(DAYS));
  EXPECT_NE(last.find("WMA fired 1, holds 0;"), std::string::npos) << last;
  const size_t fired = last.find("LKL fired ");
  ASSERT_NE(fired, std::string::npos) << last;
  const int32_t answers = std::stoi(last.substr(fired + 10));
  EXPECT_GE(answers, 23) << last << ": one an hour while the missile flew";
  EXPECT_LE(answers, 25) << last << ": not one a machine";
}
