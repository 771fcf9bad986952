// The unit statistics tables: each of the player's brigades, ships or air wings with its model and the combat
// and movement values of its own copy of the type, one icon-headed column per value.
#include "screens/ledger/statisticsledger.h"

#include "country/country.h"
#include "gui/ledgercell.h"
#include "gui/ledgertable.h"
#include "types/countrytag.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unittypetexts.h"

#include <algorithm>
#include <vector>

namespace
{
// One value column: the header icon and the function that reads the value from a sub-unit. The
// order of entries in a table is the order on screen, and the header boxes in BuildUnitStatsPage
// are laid out by position to match.
struct SStatColumn
{
  const char* icon;
  CFixedPoint (*value)(const CSubUnit&);
};

// Turns a getter of the type definition into a plain function that fits SStatColumn::value. The
// getter is a template argument, since a function pointer could not carry it along at run time.
template <CFixedPoint (CSubUnitDefinition::*Field)() const>
CFixedPoint TypeValue(const CSubUnit& sub)
{
  return (sub.GetDefinition().*Field)();
}

// Never below one raw step: a type with a manpower strength of 0 yields raw 1, the smallest
// fixed-point value above zero.
CFixedPoint MaxStrength(const CSubUnit& sub)
{
  return CFixedPoint::FromRaw(std::max(sub.GetDefinition().GetMaxManpowerStrength().GetRaw(), 1));
}
// This and the three functions after it ask the sub-unit itself and not its type definition, so
// they can't go through TypeValue.
CFixedPoint MaxOrganisation(const CSubUnit& sub) { return sub.GetMaxOrganisation(); }
CFixedPoint Distance(const CSubUnit& sub) { return sub.GetDistance(); }
CFixedPoint Supply(const CSubUnit& sub) { return sub.GetSupplyConsumption(false); }
CFixedPoint Fuel(const CSubUnit& sub) { return sub.GetFuelConsumption(false); }

using D = CSubUnitDefinition;
// Thirteen entries, the number of 50-pixel boxes the land branch of BuildUnitStatsPage adds. A new
// column needs another box there.
const std::vector<SStatColumn> LAND_COLUMNS{
    {"ledger_sort_str", MaxStrength},
    {"ledger_sort_cw", TypeValue<&D::GetCombatWidth>},
    {"ledger_sort_sa", TypeValue<&D::GetSoftAttack>},
    {"ledger_sort_ha", TypeValue<&D::GetHardAttack>},
    {"ledger_sort_def", TypeValue<&D::GetDefensiveness>},
    {"ledger_sort_tou", TypeValue<&D::GetToughness>},
    {"ledger_sort_sof", TypeValue<&D::GetSoftness>},
    {"ledger_sort_aa", TypeValue<&D::GetAirAttack>},
    {"ledger_sort_ad", TypeValue<&D::GetAirDefence>},
    {"ledger_sort_sup", TypeValue<&D::GetSuppression>},
    {"ledger_sort_sc", Supply},
    {"ledger_sort_fc", Fuel},
    {"ledger_sort_speed", TypeValue<&D::GetMaximumSpeed>},
};
// Sixteen entries: thirteen narrow boxes and then the three wider ones, which fall to hull,
// positioning and transport. Reordering the list changes which values get the extra room.
const std::vector<SStatColumn> SHIP_COLUMNS{
    {"ledger_sort_range", TypeValue<&D::GetRange>},
    {"ledger_sort_distance", Distance},
    {"ledger_sort_sur_det", TypeValue<&D::GetSurfaceDetection>},
    {"ledger_sort_air_det", TypeValue<&D::GetAirDetection>},
    {"ledger_sort_sub_det", TypeValue<&D::GetSubDetection>},
    {"ledger_sort_visibi", TypeValue<&D::GetVisibility>},
    {"ledger_sort_sea_d", TypeValue<&D::GetSeaDefence>},
    {"ledger_sort_air_d", TypeValue<&D::GetAirDefence>},
    {"ledger_sort_air_a", TypeValue<&D::GetAirAttack>},
    {"ledger_sort_con_a", TypeValue<&D::GetConvoyAttack>},
    {"ledger_sort_sea_a", TypeValue<&D::GetSeaAttack>},
    {"ledger_sort_sub_a", TypeValue<&D::GetSubAttack>},
    {"ledger_sort_shore", TypeValue<&D::GetShoreBombardment>},
    {"ledger_sort_hull", TypeValue<&D::GetHull>},
    {"ledger_sort_pos", TypeValue<&D::GetPositioning>},
    {"ledger_sort_trans", TypeValue<&D::GetTransportCapability>},
};
// The air page shows the surface defence under the sea defence icon, and its strategic attack icon's name is
// the layout's, without the common prefix.
const std::vector<SStatColumn> AIR_COLUMNS{
    {"ledger_sort_str", MaxStrength},
    {"ledger_sort_org", MaxOrganisation},
    {"ledger_sort_speed", TypeValue<&D::GetMaximumSpeed>},
    {"ledger_sort_sc", Supply},
    {"ledger_sort_fc", Fuel},
    {"ledger_sort_sea_d", TypeValue<&D::GetSurfaceDefence>},
    {"ledger_sort_air_a", TypeValue<&D::GetAirAttack>},
    {"ledger_sort_air_d", TypeValue<&D::GetAirDefence>},
    {"sort_strat_a", TypeValue<&D::GetStrategicAttack>},
    {"ledger_sort_sa", TypeValue<&D::GetSoftAttack>},
    {"ledger_sort_ha", TypeValue<&D::GetHardAttack>},
    {"ledger_sort_trans", TypeValue<&D::GetTransportCapability>},
    {"ledger_sort_sea_a", TypeValue<&D::GetSeaAttack>},
    {"ledger_sort_range", TypeValue<&D::GetRange>},
};

// The nearest model of the builder's (else the owner's) list, marked when the sub-unit is not exactly it; the
// type's name without a model.
CString GetModelText(const CSubUnit& sub)
{
  const CCountry* builder = sub.GetBuilderOrOwnerTag().GetCountry();
  // Models are looked up by the index of the unit type. Without a country there is no list, and
  // the text falls back to the type's name.
  const CHistoricalModelList* models =
      builder != nullptr ? builder->GetUnitTypeModels(sub.GetDefinition().GetIndex()) : nullptr;
  const TechnologyLevels levels = sub.GetTechnologyLevels();
  const CHistoricalModel* best = models != nullptr ? models->FindBestModel(levels) : nullptr;
  if (best == nullptr)
    return sub.GetDefinition().GetName();
  // Compares the two results as pointers, so the mark is left out only when the nearest model is
  // the exact one. The list can't be null here, because a best model was found in it.
  return best->GetDisplayName() + (best != models->FindExactModel(levels) ? "+*" : "");
}
} // namespace

// Picks the column table for the force, makes the header cells, adds a row per matching sub-unit
// of the player and lays out the header boxes before handing the table over. A value other than
// FORCES_LAND or FORCES_NAVAL is treated as air in each choice below.
void CStatisticsLedger::BuildUnitStatsPage(EForces forces)
{
  const std::vector<SStatColumn>& stats = forces == FORCES_LAND    ? LAND_COLUMNS
                                          : forces == FORCES_NAVAL ? SHIP_COLUMNS
                                                                   : AIR_COLUMNS;
  // The three captions take positions 0 to 2 and the values follow from 3. After the table is
  // started, the same cells serve as the buffer for each row.
  std::vector<CLedgerCell> columns = MakeCaptionColumns({"LEDGER_NAME", "LEDGER_TYPE", "LEDGER_MODELNAME"});
  for (const SStatColumn& stat : stats)
    columns.emplace_back(CString(), CString(stat.icon));
  const char* title = forces == FORCES_LAND    ? "LEDGER_BRIGADE_STATS"
                      : forces == FORCES_NAVAL ? "LEDGER_SHIP_STATS"
                                               : "LEDGER_PLANE_STATS";
  std::unique_ptr<CLedgerTable> table = StartCellTable(title, columns, "Overview_Military");
  // Without a player country the table keeps its headers and has no rows, but is still shown.
  if (const CCountry* player = GetPlayerCountry(m_Controller))
    for (const CUnit* unit : player->GetUnits())
    {
      if (forces == FORCES_LAND ? !unit->IsArmy() : forces == FORCES_NAVAL ? !unit->IsNavy() : !unit->IsAir())
        continue;
      for (const std::unique_ptr<CSubUnit>& sub : unit->GetSubUnits())
      {
        columns[0].SetSecondText(sub->GetName(), ledgercell::FORMAT_CENTRE);
        columns[1].SetSecondText(GetShortName(sub->GetDefinition()), ledgercell::FORMAT_CENTRE);
        columns[2].SetSecondText(GetModelText(*sub), ledgercell::FORMAT_CENTRE);
        // Value n goes to cell 3 + n: on the land page combat width is entry 1 and lands in cell
        // 4. Each pass sets all the cells again, so nothing is left over from the previous
        // sub-unit.
        for (size_t stat = 0; stat < stats.size(); ++stat)
          columns[3 + stat].SetFixedValue(stats[stat].value(*sub).GetRaw());
        // Keyed by name: a later sub-unit of the same name takes the earlier one's row.
        AddCellRow(*table, columns, sub->GetName());
      }
    }
  // The brigade page's value boxes lie edge to edge; the others leave a pixel between them, and the ship page's
  // last three are wider.
  LedgerRects headers;
  // Collects the boxes from left to right, all from 0 to 30 vertically. Their number has to equal
  // the three captions plus the values: 16 for land, 19 for ships and 17 for aircraft.
  const auto add = [&headers](int32_t left, int32_t right) { headers.push_back({left, 0, right, 30}); };
  if (forces == FORCES_LAND)
  {
    add(0, 150), add(150, 200), add(200, 275);
    // Runs from 275-325 for the first value to 875-925 for the thirteenth.
    for (int32_t i = 0; i < 13; ++i)
      add(275 + 50 * i, 325 + 50 * i);
  }
  else
  {
    add(0, forces == FORCES_NAVAL ? 130 : 150);
    add(forces == FORCES_NAVAL ? 130 : 150, forces == FORCES_NAVAL ? 180 : 200);
    add(forces == FORCES_NAVAL ? 180 : 200, 285);
    // Each box is 40 wide with a step of 41. The thirteenth ends at 819, and the fourteenth on the
    // air page covers 820-860.
    for (int32_t i = 0; i < (forces == FORCES_NAVAL ? 13 : 14); ++i)
      add(287 + 41 * i, 327 + 41 * i);
    // Continues at 820, where the ship page's narrow boxes stop: 820-862, 863-905 and 906-948.
    for (int32_t j = 0; forces == FORCES_NAVAL && j < 3; ++j)
      add(820 + 43 * j, 862 + 43 * j);
  }
  ShowTable(std::move(table), GetLocalised("LEDGER_NAME"), headers, true, nullptr);
}
