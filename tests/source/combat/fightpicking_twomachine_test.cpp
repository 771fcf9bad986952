// A war fought on the two machines of a network game: the sample world's WMA (the host's player) and EGT at war,
// their armies sent into each other's provinces, battles started, fought and decided and a province taken, the
// machines' checksums compared at the end of every hour; the combat and debug logs on at the client only.
#include "combat/combat.h"
#include "combat/combatmanager.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "state/idcounters.h"
#include "source/state/headlessfixture.h"
#include "support/logsettings.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int32_t HOURS = 72;
// The second army follows the first, the raid into WMA's land starts once WMA's armies have left.
constexpr int32_t SECOND_ARMY_HOUR = 1;
constexpr int32_t RAID_HOUR = 6;

bool IsLand(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

bool HeldBy(const CProvince* province, const char* tag)
{
  return IsLand(province) && province->GetController() == CCountryTag::Find(tag);
}

CUnit* MakeArmy(const char* owner, CProvince* at, const std::vector<const char*>& types)
{
  auto* army = new CArmy(CCountryTag::Find(owner));
  army->RegisterId(NewUnitId());
  for (const char* type : types)
  {
    std::unique_ptr<CSubUnit> sub = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type));
    sub->RegisterId(NewUnitId());
    sub->SetOrganisation(sub->GetMaxOrganisation());
    army->AddSubUnit(std::move(sub));
  }
  army->SetName(CString(owner) + " army " + CString(static_cast<int32_t>(army->GetId().GetNumber())));
  army->RecalculateStats(false);
  army->SetLocation(at);
  CCountryTag::Find(owner).GetCountry()->AddUnit(army);
  return army;
}

// The land each side marches from and into: WMA's province next to EGT's that WMA attacks, and an EGT province
// next to WMA's that EGT raids from.
struct SFront
{
  CProvince* wmaBase = nullptr;
  CProvince* attacked = nullptr;
  CProvince* egtBase = nullptr;
};

std::optional<SFront> FindFront(CGameState& state)
{
  SFront front;
  for (CProvince* province : state.GetProvinces())
  {
    if (!HeldBy(province, "WMA"))
      continue;
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    {
      CProvince* neighbour = state.GetProvince(adjacency.neighbour);
      if (!HeldBy(neighbour, "EGT"))
        continue;
      if (front.attacked == nullptr)
      {
        front.wmaBase = province;
        front.attacked = neighbour;
      }
      else if (front.egtBase == nullptr && neighbour != front.attacked && province == front.wmaBase)
        front.egtBase = neighbour;
    }
  }
  if (front.attacked == nullptr || front.egtBase == nullptr)
    return std::nullopt;
  return front;
}

int32_t CountLostMessages()
{
  int32_t count = 0;
  for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
    count += message.GetType()->GetName() == "PROVINCELOST" ? 1 : 0;
  return count;
}

std::function<void(CHeadlessGame&, SMachineReport&)> Play(bool logs)
{
  return [logs](CHeadlessGame& game, SMachineReport& report)
  {
    std::optional<ScopedLogSettings> settings;
    if (logs)
      settings.emplace("combat_log = yes debug_log = yes");
    CCurrentGameState& state = game.GetGameState();
    // Dunmere, between the two, goes to WMA as the history gives it later, so that the two share a border.
    for (CProvince* province : state.GetProvinces())
      if (HeldBy(province, "DUN"))
      {
        province->SetOwner(CCountryTag::Find("WMA"));
        province->SetController(CCountryTag::Find("WMA"));
      }
    const std::optional<SFront> found = FindFront(state);
    if (!found)
    {
      report.Fail("no border of WMA and EGT");
      return;
    }
    const SFront front = *found;
    StartWar(CCountryTag::Find("WMA"), CCountryTag::Find("EGT"));
    const std::vector<const char*> strong = {"infantry_brigade", "infantry_brigade", "armor_brigade"};
    CUnit* first = MakeArmy("WMA", front.wmaBase, strong);
    CUnit* second = MakeArmy("WMA", front.wmaBase, strong);
    // A lone brigade holds it: two armies of three wear its organisation down and take it within the run.
    CUnit* defender = MakeArmy("EGT", front.attacked, {"infantry_brigade"});
    CUnit* raider = MakeArmy("EGT", front.egtBase, {"infantry_brigade"});
    // Every other army leaves the WMA base for WMA's other land, so that the raid finds it undefended.
    CProvince* rear = nullptr;
    for (CProvince* province : state.GetProvinces())
      if (rear == nullptr && province != front.wmaBase && HeldBy(province, "WMA"))
        rear = province;
    for (CUnit* unit : CList<CUnit*>(front.wmaBase->GetUnits()))
      if (unit != first && unit != second && unit->IsArmy() && !unit->IsTransported() && rear != nullptr)
        unit->SetLocation(rear);
    // And EGT's other armies leave the attacked province for EGT's land behind it.
    CProvince* behind = nullptr;
    for (CProvince* province : state.GetProvinces())
      if (behind == nullptr && province != front.attacked && province != front.egtBase && HeldBy(province, "EGT"))
        behind = province;
    for (CUnit* unit : CList<CUnit*>(front.attacked->GetUnits()))
      if (unit != defender && unit->IsArmy() && !unit->IsTransported() && behind != nullptr)
        unit->SetLocation(behind);
    first->SetPath({front.attacked->GetId()}, true);
    const CID firstId = first->GetId();
    const CID secondId = second->GetId();
    const CID raiderId = raider->GetId();
    int32_t joined = 0;
    int32_t mostBattles = 0;
    const int32_t start = SHeadlessGameOptions().startDate.GetHours();
    const SChecksumExclusions exclusions = MachineLocalMembers();
    game.SetHourEndHandler([&]
    {
      const int32_t hour = state.GetCurrentDate().GetHours() - start;
      auto* lead = dynamic_cast<CUnit*>(IdRegistry::Find(firstId));
      auto* follower = dynamic_cast<CUnit*>(IdRegistry::Find(secondId));
      if (hour == SECOND_ARMY_HOUR && follower != nullptr)
        follower->SetPath({front.attacked->GetId()}, true);
      if (hour == RAID_HOUR)
        if (auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(raiderId)))
          unit->SetPath({front.wmaBase->GetId()}, true);
      // The follower in the lead's battle: it joined the one fought there.
      if (lead != nullptr && follower != nullptr && !follower->GetCombats().IsEmpty() &&
          lead->GetCombats().Contains(follower->GetCombats().GetHeadData()))
        joined = 1;
      mostBattles = std::max(mostBattles, state.GetCombatManager().GetCombats().GetSize());
      if (hour >= 1 && hour <= HOURS)
        report.days[hour] = ComputeObjectChecksums(state, exclusions);
    });
    if (!game.AdvanceTo(HoursAfterStart(HOURS)))
      report.Fail("stopped at " + DateText(game));
    game.SetHourEndHandler({});
    report.notes["joined"] = std::to_string(joined);
    report.notes["most battles"] = std::to_string(mostBattles);
    report.notes["decided"] = std::to_string(state.GetCombatManager().GetHistory().GetEntries().GetSize());
    report.notes["attacked"] = front.attacked->GetController().GetTag();
    report.notes["raided"] = front.wmaBase->GetController().GetTag();
    report.notes["lost messages"] = std::to_string(CountLostMessages());
    report.notes["local"] = state.GetLocalCountry().GetTag();
  };
}
} // namespace

TEST_F(TwoMachineTest, AWarFoughtOnTwoMachinesKeepsTheirChecksumsEqualEveryHour)
{
  const SRun run = RunTwoMachines(Play(false), Play(true));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(run.host.days.size(), static_cast<size_t>(HOURS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.host, "local"), "WMA");
  EXPECT_EQ(Note(run.client, "local"), "LKL");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "joined"), "1") << "the second army joined the first one's battle";
    EXPECT_NE(Note(*report, "most battles"), "0");
    EXPECT_NE(Note(*report, "decided"), "0") << "a battle was decided";
    EXPECT_EQ(Note(*report, "attacked"), "WMA") << "taken after the battle";
    EXPECT_EQ(Note(*report, "raided"), "EGT") << "taken undefended";
  }
  EXPECT_EQ(Note(run.host, "lost messages"), "1") << "WMA's player lost the province";
  EXPECT_EQ(Note(run.client, "lost messages"), "0");
}
