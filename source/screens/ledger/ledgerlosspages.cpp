// The history tab's loss tables: the losses of each war by side, and each country's losses by month. Both read
// the records the game keeps and change nothing.
#include "screens/ledger/statisticsledger.h"

#include "combat/lossrecord.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "gui/ledgertable.h"
#include "state/currentgamestate.h"

#include <string>
#include <vector>

namespace
{
// Turns recorded losses into two tables. The war page sums the records of each side's countries
// and adds a heading row followed by attacker, defender and total rows; the country page adds one
// row per recorded month. Both take their captions from one helper that ends in the same five loss
// titles, so the order of those titles has to match the order in which a record's counters become
// cells. Each page sets its header, fills a table it owns and moves it into ShowTable, after which
// the table must not be touched.
CString Number(int32_t value) { return CString(std::to_string(value)); }

std::vector<CString> LossColumns(std::initializer_list<const char*> first)
{
  std::vector<CString> columns;
  // An empty title becomes a blank caption and is not looked up as a localisation key.
  for (const char* title : first)
    columns.push_back(title[0] != '\0' ? GetLocalised(title) : CString());
  for (const char* title : {"LEDGER_POPLOSS", "LEDGER_EQLOSS", "LEDGER_LAND", "LEDGER_AIR", "LEDGER_NAVAL"})
    columns.push_back(GetLocalised(title));
  return columns;
}

void AddCounts(CLedgerTable::Row& cells, const SLossRecord& record)
{
  for (const int32_t count : record.counters)
    cells.push_back(ledgercell::MakeWhole(count));
}

// The side's country indices in its order, and the losses of those the war holds a record for.
SLossRecord SumSide(const CWar& war, const CList<CCountryTag>& side, std::vector<int32_t>& indices)
{
  SLossRecord sum;
  for (const CCountryTag& tag : side)
  {
    indices.push_back(tag.GetIndex());
    // A country without a record still keeps its place in the index list, so its flag is shown
    // although it adds nothing to the sum.
    if (const SLossRecord* losses = war.FindLosses(tag.GetIndex()))
      sum.Add(*losses);
  }
  return sum;
}

// The first count is widened to 64 bits before adding, so two large counts cannot overflow. Only
// the first two counters decide; the later ones are not looked at.
bool HasLosses(const SLossRecord& record) { return int64_t{record.counters[0]} + record.counters[1] > 0; }
} // namespace

void CStatisticsLedger::BuildWarLossesPage()
{
  SetHeader("LEDGER_WAR_LOSSES");
  const std::vector<CString> columns = LossColumns({"", "LEDGER_NAME"});
  auto table = std::make_unique<CLedgerTable>(std::vector<CString>(columns));
  table->SetName("History_Statistics");
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
  {
    // One counter over the whole page: the side rows of every war are keyed by the war's name and it.
    int32_t row = 0;
    for (CList<CWar*>* wars : {&state->GetPreviousWars(), &state->GetActiveWars()})
      for (const CWar* war : *wars)
      {
        if (war == nullptr)
          continue;
        std::vector<int32_t> attackers;
        std::vector<int32_t> defenders;
        const SLossRecord attacking = SumSide(*war, war->GetAttackers(), attackers);
        const SLossRecord defending = SumSide(*war, war->GetDefenders(), defenders);
        if (!HasLosses(attacking) && !HasLosses(defending))
          continue;
        // A war with participants left on both sides shows its start year alone, as in " 1936";
        // otherwise the year of its last history date follows, as in " 1936 - 1939".
        CString period = CString(" ") + Number(war->GetStartDate().GetYear());
        if (!war->HasParticipantsOnBothSides())
          period = period + " - " + Number(war->GetLastHistoryDate().GetYear());
        const CString& name = war->GetName();
        CLedgerTable::Row heading;
        heading.push_back(ledgercell::MakeText(CString()));
        heading.push_back(ledgercell::MakeText(CString("\xA7" "Y") + name + period + "\xA7" "!"));
        // Blank cells fill the heading up to the width of the side rows, which have two cells plus
        // one per counter.
        for (int32_t count = 0; count < SLossRecord::COUNTER_COUNT; ++count)
          heading.push_back(ledgercell::MakeText(CString()));
        table->AddRow(name, std::move(heading), true);
        SLossRecord total;
        total.Add(attacking);
        total.Add(defending);
        // The entries point at locals of this loop pass, so the array must not outlive it. A null
        // flag list marks the total row, which gets a blank cell instead of flags.
        const struct
        {
          const char* key;
          const std::vector<int32_t>* flags;
          const SLossRecord* losses;
        } sides[] = {{"ATTACKER", &attackers, &attacking}, {"DEFENDER", &defenders, &defending}, {"TOTAL", nullptr, &total}};
        for (const auto& side : sides)
        {
          CLedgerTable::Row cells;
          cells.push_back(ledgercell::MakeText(GetLocalised(side.key)));
          cells.push_back(side.flags != nullptr ? ledgercell::MakeFlagList(*side.flags) : ledgercell::MakeText(CString()));
          AddCounts(cells, *side.losses);
          // The first war shown uses numbers 0 to 2 and the next 3 to 5; a war skipped above uses
          // up none.
          table->AddRow(name + Number(row++), std::move(cells), true);
        }
      }
  }
  table->SortRows();
  ShowTable(std::move(table), CString(),
            {{0, 0, 100, 30}, {100, 0, 300, 30}, {300, 0, 400, 30}, {400, 0, 450, 30}, {450, 0, 500, 30},
             {500, 0, 550, 30}, {550, 0, 600, 30}},
            false);
}

void CStatisticsLedger::BuildMonthlyLossesPage()
{
  SetHeader("LEDGER_COUNTRY_LOSSES");
  const std::vector<CString> columns = LossColumns({"LEDGER_COUNTRY", "LEDGER_DATE"});
  // The table gets a copy of the captions because the first one is still needed for ShowTable at
  // the end.
  auto table = std::make_unique<CLedgerTable>(std::vector<CString>(columns));
  table->SetName("Overview_Military");
  // Without a game state the loop is skipped and the table is shown with no rows.
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (const CCountry* country : state->GetCountries())
    {
      if (country == nullptr)
        continue;
      const CString name = country->GetName();
      for (const auto& [month, losses] : country->GetCountryLoss())
      {
        // Key 193611 gives "1936" and 11 + 1, so "1936/12"; the month is not padded, so 193600
        // gives "1936/1".
        const std::string key = std::to_string(month);
        // Year and month 1 to 12: the key's first four digits and its month index.
        const CString date = CString(key.substr(0, 4) + "/" + std::to_string(month % 100 + 1));
        CLedgerTable::Row cells;
        cells.push_back(ledgercell::MakeCountry(name, country->GetCountryTag().GetIndex()));
        cells.push_back(ledgercell::MakeText(date));
        cells.push_back(ledgercell::MakeWhole(losses.counters[0]));
        // Held as text, so it sorts as text.
        cells.push_back(ledgercell::MakeText(Number(losses.counters[1]) + " \xA4"));
        // Starts at 2 because the first two counters were added by hand above, the second with its
        // symbol.
        for (size_t count = 2; count < losses.counters.size(); ++count)
          cells.push_back(ledgercell::MakeWhole(losses.counters[count]));
        table->AddRow(name + CString(key), std::move(cells), true);
      }
    }
  ShowTable(std::move(table), columns.front(),
            {{0, 0, 200, 30}, {200, 0, 300, 30}, {300, 0, 400, 30}, {400, 0, 450, 30}, {450, 0, 500, 30},
             {500, 0, 550, 30}, {550, 0, 600, 30}},
            true);
}
