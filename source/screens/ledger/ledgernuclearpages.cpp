// The nuclear tables: the player's wings armed with bombs, ships carrying a nuclear weapon and silos holding one,
// each with the weapon's attack, range, name and ammunition; and what strikes did to the player's provinces.
#include "screens/ledger/statisticsledger.h"

#include "country/country.h"
#include "economy/economybuilding.h"
#include "gui/ledgercell.h"
#include "gui/ledgertable.h"
#include "nuclear/nuclearstrikes.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "types/countrytag.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unittypetexts.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Fills two ledger tables afresh on every call. Each builder makes a row of caption cells, opens a
// table with them, then overwrites those same cells for every row it adds under a text key, and
// last hands the table and its column rectangles to ShowTable. The forces page walks the player's
// units first and the silo provinces second, and both loops fill the weapon columns through one
// lambda. The losses page turns strike histories into rows. Without a player or a game state the
// rows that need them are left out, but the table is still shown.
CString NearestModelName(const CCountry* country, const CSubUnit& sub)
{
  const CHistoricalModelList* models = country != nullptr ? country->GetUnitTypeModels(sub.GetDefinition().GetIndex()) : nullptr;
  const CHistoricalModel* best = models != nullptr ? models->FindBestModel(sub.GetTechnologyLevels()) : nullptr;
  return best != nullptr ? best->GetDisplayName() : CString();
}

// The country's bomb is named by its level of the free-fall bomb.
CString BombText(const CCountry& country)
{
  const CTechnologyDataBase* technologies = CTechnologyDataBase::GetInstance();
  const CTechnology* bomb = technologies != nullptr ? technologies->GetTechnology(CString("nuclear_freefall_bomb")) : nullptr;
  // Without the technology the level falls back to 0, so a text is still looked up. For a country
  // tagged USA at level 2 the key is USA_NUCLEAR_BOMB_LEVEL2.
  const int32_t level = bomb != nullptr ? country.GetTechnologyStatus().GetLevel(bomb->GetIndex()) : 0;
  return GetText(TEXT_TAG, CString(country.GetCountryTag().GetTag()) + "_NUCLEAR_BOMB_LEVEL" + CString(std::to_string(level)))
      .ToString(GetDisplayGrammar());
}

// Reads the holder's stock of the ammunition that the weapon uses, since the two may be different
// sub-units. The raw value counts thousandths and the division drops the rest: 2750 gives 2 shots.
int32_t WholeShots(const CSubUnit& holder, const CSubUnit& weapon)
{
  return holder.GetCurrentAmmunition(weapon.GetDefinition().GetAmmoStore()).GetRaw() / 1000;
}
} // namespace

void CStatisticsLedger::BuildNuclearForcesPage()
{
  std::vector<CLedgerCell> columns =
      MakeCaptionColumns({"LEDGER_NAME", "LEDGER_UNIT", "LEDGER_TYPE", "LEDGER_MODEL", "LEDGER_LOCATION", "LEDGER_ATTACK",
                          "LEDGER_RANGE", "LEDGER_WEAPON", "LEDGER_AMMO"});
  std::unique_ptr<CLedgerTable> table = StartCellTable("LEDGER_NUCLEAR_FORCES_TITLE", columns, "Overview_Military");
  // Holds columns by reference and writes cells 5 to 8, so the order of the captions above must
  // stay in step with these indexes.
  const auto setWeapon = [&columns](const CSubUnitDefinition& weapon, const CString& name, int32_t ammo)
  {
    columns[5].SetFixedValue(weapon.GetNuclearAttack().GetRaw());
    columns[6].SetFixedValue(weapon.GetRange().GetRaw());
    columns[7].SetSecondText(name, ledgercell::FORMAT_CENTRE);
    columns[8].SetValue(ammo);
  };
  const CCountry* player = GetPlayerCountry(m_Controller);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (player != nullptr)
    for (const CUnit* unit : player->GetUnits())
    {
      if (unit->IsArmy())
        continue;
      for (const std::unique_ptr<CSubUnit>& sub : unit->GetSubUnits())
      {
        // IsWing is asked first because the cast to CWing is valid only for a wing.
        const bool bomber = sub->IsWing() && static_cast<const CWing&>(*sub).IsNuclear();
        // The payload is looked for on ships alone. A sub-unit that is neither a nuclear wing nor
        // a ship with a payload gets no row.
        const CSubUnit* payload = !bomber && sub->IsShip() ? sub->FindNuclearPayload() : nullptr;
        if (!bomber && payload == nullptr)
          continue;
        columns[0].SetSecondText(sub->GetName(), ledgercell::FORMAT_CENTRE);
        columns[1].SetSecondText(unit->GetName(), ledgercell::FORMAT_CENTRE);
        columns[2].SetSecondText(GetShortName(sub->GetDefinition()), ledgercell::FORMAT_CENTRE);
        columns[3].SetSecondText(NearestModelName(unit->GetOwner().GetCountry(), *sub), ledgercell::FORMAT_CENTRE);
        columns[4].SetSecondText(unit->GetLocation() != nullptr ? unit->GetLocation()->GetName() : CString(),
                                 ledgercell::FORMAT_CENTRE);
        // A wing is its own weapon: its definition gives attack and range, and its ammunition is
        // fixed at 1. For a ship these come from the payload's definition, while the shots are
        // counted in the ship's stock.
        if (bomber)
          setWeapon(sub->GetDefinition(), BombText(*player), 1);
        else
          setWeapon(payload->GetDefinition(), NearestModelName(player, *payload), WholeShots(*sub, *payload));
        // Carriers and silos are keyed apart: a province id equal to a sub-unit's number must not take its row.
        AddCellRow(*table, columns, CString("unit ") + CString(std::to_string(sub->GetId().GetNumber())));
      }
    }
  if (player != nullptr && state != nullptr)
    for (const int32_t id : player->GetSiloProvinces())
    {
      const CProvince* province = state->GetProvince(id);
      // The chain of null checks lets a province without a special building, or with one that
      // holds no sub-unit, drop out at the single test below.
      const CSpecialBuilding* silo = province != nullptr ? province->GetSpecialBuilding() : nullptr;
      const CSubUnit* weapon = silo != nullptr ? silo->GetSubUnit() : nullptr;
      if (weapon == nullptr)
        continue;
      columns[0].SetSecondText(silo->GetName(), ledgercell::FORMAT_CENTRE);
      // Silos have no unit and no model, yet both cells must be cleared, or they would still hold
      // the text of the last carrier written above.
      columns[1].SetSecondText(CString(), ledgercell::FORMAT_CENTRE);
      columns[2].SetSecondText(CString("Silo"), ledgercell::FORMAT_CENTRE);
      columns[3].SetSecondText(CString(), ledgercell::FORMAT_CENTRE);
      columns[4].SetSecondText(province->GetName(), ledgercell::FORMAT_CENTRE);
      // A weapon without a model has an empty weapon cell.
      setWeapon(weapon->GetDefinition(), silo->GetModel() != nullptr ? silo->GetModel()->GetDisplayName() : CString(),
                WholeShots(*weapon, *weapon));
      AddCellRow(*table, columns, CString("silo ") + CString(std::to_string(id)));
    }
  LedgerRects headers;
  // One rectangle per caption, nine in all, each starting where the one before ends. A new column
  // needs a caption, a cell index and a rectangle here.
  for (const auto& [left, right] : {std::pair{0, 150}, {150, 300}, {300, 350}, {350, 500}, {500, 650}, {650, 700},
                                    {700, 750}, {750, 900}, {900, 1000}})
    headers.push_back({left, 0, right, 30});
  ShowTable(std::move(table), GetLocalised("LEDGER_NAME"), headers, true, nullptr);
}

// Adds a row for each province in the strike history that the game state can still find; the
// others are passed over.
void CStatisticsLedger::BuildNuclearLossesPage()
{
  std::vector<CLedgerCell> columns = MakeCaptionColumns(
      {"LEDGER_PROVINCE", "LEDGER_HITS", "LEDGER_POPLOSS", "LEDGER_EQLOSS", "LEDGER_LAND", "LEDGER_AIR", "LEDGER_NAVAL"});
  std::unique_ptr<CLedgerTable> table = StartCellTable("LEDGER_NUCLEAR_LOSSES", columns, "Overview_Military");
  const CCountry* player = GetPlayerCountry(m_Controller);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The strikes the player's provinces suffered are kept in the player's own forces.
  const CNuclearStrikes* suffered = player != nullptr ? FindNuclearStrikes(player->GetNuclearForces()) : nullptr;
  if (suffered != nullptr && state != nullptr)
    for (const auto& [id, damage] : suffered->GetImpactHistories())
    {
      const CProvince* province = state->GetProvince(id);
      if (province == nullptr)
        continue;
      columns[0].SetSecondText(province->GetName(), ledgercell::FORMAT_CENTRE);
      // The people are kept by thousands.
      const int64_t people = int64_t{damage.casualties} * 1000;
      // The order must match the captions after the province. The product is taken in 64 bits and
      // then clamped: 3000000 casualties make 3000000000 people, which is shown as 2147483647.
      const int32_t values[] = {damage.strikes, static_cast<int32_t>(std::clamp<int64_t>(people, INT32_MIN, INT32_MAX)),
                                damage.equipmentLost, damage.divisionsDestroyed, damage.wingsDestroyed,
                                damage.shipsDestroyed};
      // Column 0 holds the province name, so value 0 goes to column 1 and the sixth value to
      // column 6.
      for (size_t column = 0; column < std::size(values); ++column)
        columns[column + 1].SetValue(values[column]);
      AddCellRow(*table, columns, province->GetName());
    }
  LedgerRects headers;
  for (const auto& [left, right] :
       {std::pair{0, 150}, {150, 200}, {200, 350}, {350, 500}, {500, 550}, {550, 600}, {600, 650}})
    headers.push_back({left, 0, right, 30});
  ShowTable(std::move(table), GetLocalised("LEDGER_PROVINCE"), headers, true, nullptr);
}
