// The military tab's commander tables: the player's land, sea and air leaders with their rank, skill,
// progress, command and first four traits.
#include "screens/ledger/statisticsledger.h"

#include "country/country.h"
#include "gui/ledgercell.h"
#include "gui/ledgertable.h"
#include "unit/leader.h"
#include "unit/traits.h"
#include "unit/unit.h"

#include <vector>

// Serves all three branches: the caller picks the title and the forces, and a value other than
// land or naval selects the air leaders. The cells are reused from leader to leader, so each pass
// sets all nine columns. Without a player the table is shown empty.
void CStatisticsLedger::BuildCommandersPage(const char* title, EForces forces)
{
  constexpr size_t TRAITS = 4;
  // Must match the position of LEDGER_TRAIT1 among the captions below; the four traits then fill
  // columns 5 to 8.
  constexpr size_t FIRST_TRAIT = 5;
  std::vector<CLedgerCell> columns =
      MakeCaptionColumns({"LEDGER_NAME", "LEDGER_RANK", "LEDGER_SKILL", "LEDGER_EXPERIENCE", "LEDGER_COMMISION",
                          "LEDGER_TRAIT1", "LEDGER_TRAIT2", "LEDGER_TRAIT3", "LEDGER_TRAIT4"});
  std::unique_ptr<CLedgerTable> table = StartCellTable(title, columns, "Overview_Military");
  if (const CCountry* player = GetPlayerCountry(m_Controller))
    for (const CLeader* leader : player->GetActiveLeaders())
    {
      const bool kind = leader != nullptr && (forces == FORCES_LAND    ? leader->IsLandLeader()
                                              : forces == FORCES_NAVAL ? leader->IsNavalLeader()
                                                                       : leader->IsAirLeader());
      if (!kind)
        continue;
      columns[0].SetSecondText(leader->GetName(), ledgercell::FORMAT_CENTRE);
      columns[1].SetSecondText(leader->GetRankName(), ledgercell::FORMAT_CENTRE);
      columns[2].SetValue(leader->GetSkill());
      columns[3].SetFixedPercent(leader->GetExperienceProgress().GetRaw());
      columns[4].SetSecondText(leader->GetUnit() != nullptr ? leader->GetUnit()->GetName() : GetLocalised("LEDGER_NONE"),
                               ledgercell::FORMAT_CENTRE);
      // Counts filled columns, not traits looked at, so a null entry leaves no gap: a trait, a
      // null and another trait fill columns 5 and 6, and 7 and 8 are emptied. Traits after the
      // fourth are passed over.
      size_t trait = 0;
      for (const CTrait* shown : leader->GetTraits())
        if (trait < TRAITS && shown != nullptr)
          columns[FIRST_TRAIT + trait++].SetSecondText(shown->GetName(), ledgercell::FORMAT_CENTRE);
      // Trait columns left over are emptied, so no trait of the row before stays.
      for (; trait < TRAITS; ++trait)
        columns[FIRST_TRAIT + trait].SetSecondText(CString(), ledgercell::FORMAT_CENTRE);
      AddCellRow(*table, columns, leader->GetName());
    }
  // Nine pairs of edges follow, one per caption and in the same order; a new column needs a pair
  // here as well. Header and body cell share the edges so that values stay under their titles.
  LedgerRects headers;
  LedgerRects cells;
  for (const auto& [left, right] : {std::pair{0, 125}, {130, 200}, {200, 250}, {250, 325}, {325, 500}, {505, 605},
                                    {610, 700}, {705, 795}, {800, 995}})
  {
    headers.push_back({left, 0, right, 30});
    cells.push_back({left, 35, right, 65});
  }
  ShowTable(std::move(table), GetLocalised("LEDGER_NAME"), headers, true, &cells);
}
