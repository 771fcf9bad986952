// The player's own holdings as tables: its factories with their state and goods, its convoys with their cargo,
// and the politicians who could take each government post.
#include "screens/ledger/statisticsledger.h"

#include "country/country.h"
#include "economy/convoy.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "gui/ledgercell.h"
#include "gui/ledgertable.h"
#include "map/region.h"
#include "politics/governmentdatabase.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "politics/ministertype.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <string>
#include <vector>

namespace
{
// Builds three tables from the player's country: one row per working factory, one per convoy, and
// one per pairing of a politician with a post they have a valid personality for. The pages share a
// pattern: MakeCaptionColumns gives the cells, StartCellTable gets a copy, each record overwrites
// the cells, AddCellRow stores them under a row key, and Spans yields the rectangles for
// ShowTable. Without a player country the loops are skipped and the table is shown with no rows.
// Since the cells are reused, a column that a record may leave unset has to be cleared first.
constexpr int32_t CENTRE = ledgercell::FORMAT_CENTRE;

CString Number(int64_t value) { return CString(std::to_string(value)); }

// Appends a header and a cell rectangle for each pair, with the same left and right: {150, 270}
// gives a header from y 0 to 30 and cells from y 35 to 65. The pairs must come in column order.
void Spans(std::initializer_list<std::pair<int32_t, int32_t>> edges, LedgerRects& headers, LedgerRects& cells)
{
  for (const auto& [left, right] : edges)
  {
    headers.push_back({left, 0, right, 30});
    cells.push_back({left, 35, right, 65});
  }
}

// Gives an empty string for an entry past the end, a null entry or one without a template, so the
// factory page can ask for three inputs however many a factory has.
CString GoodsName(const CEconomyGoodsList& goods, size_t entry)
{
  if (entry >= goods.GetGoods().size() || goods.GetGoods()[entry] == nullptr || goods.GetGoods()[entry]->GetTemplate() == nullptr)
    return CString();
  return goods.GetGoods()[entry]->GetTemplate()->GetName();
}
} // namespace

// Both sides must agree: the government has to allow the ideology and the minister has to be able
// to take the post. The politicians page only reports the answer and keeps the row either way.
bool CStatisticsLedger::IsMinisterPossible(const CCountry& country, const CMinister& minister, int32_t position)
{
  return country.GetGovernment().AllowsIdeology(minister.GetIdeology()) && minister.CanTakePosition(position);
}

void CStatisticsLedger::BuildFactoryPage()
{
  std::vector<CLedgerCell> columns =
      MakeCaptionColumns({"LEDGER_NAME", "LEDGER_REGION", "LEDGER_STATUS", "LEDGER_INCOME", "LEDGER_INPUT", "", "",
                          "LEDGER_OUTPUT", "LEDGER_WORKFORCE"});
  std::unique_ptr<CLedgerTable> table = StartCellTable("LEDGER_FACTORY_TITLE", columns, "Overview_Statistics");
  const CCountry* player = GetPlayerCountry(m_Controller);
  int32_t row = 0;
  if (player != nullptr)
    for (const auto& [province, factory] : GetWorkingBuildings(*player, false))
    {
      const CEconomyBuildingTemplate* kind = factory->GetTemplate();
      // Columns 4 to 7 are filled only if the factory has a template. Emptied here, they cannot
      // show the goods of the factory before.
      for (size_t column = 4; column <= 7; ++column)
        columns[column].SetSecondText(CString(), CENTRE);
      const CString name = kind != nullptr ? kind->GetName() : CString();
      columns[0].SetSecondText(name, CENTRE);
      // A province without a region has an empty region cell.
      columns[1].SetSecondText(GetFirstRegionName(*province), CENTRE);
      // The subtraction is done in 64 bits, because the difference of two raw values may leave the
      // 32-bit range; the income cell gets it clamped back to that range.
      const int64_t net = int64_t{factory->GetIncome().GetRaw()} - factory->GetLoss().GetRaw();
      CString status;
      // The first case that applies wins: the completion text, then suspended, then profit or
      // loss. A net of exactly 0 reads as a loss, since profit needs net > 0.
      if (!FindCompletionText(*player, *province, kind, status))
        status = factory->IsSuspended() ? CString("\xA7" "Y") + GetLocalised("FACTORY_SUSPENDED") + "\xA7" "!"
                 : net > 0              ? CString("\xA7" "G") + GetLocalised("FACTORY_PROFIT") + "\xA7" "!"
                                        : CString("\xA7" "R") + GetLocalised("FACTORY_LOSS") + "\xA7" "!";
      columns[2].SetSecondText(status, CENTRE);
      columns[3].SetFixedValue(static_cast<int32_t>(std::clamp<int64_t>(net, INT32_MIN, INT32_MAX)));
      if (kind != nullptr)
      {
        for (size_t entry = 0; entry < 3; ++entry)
          columns[4 + entry].SetSecondText(GoodsName(kind->GetInputGoods(), entry), CENTRE);
        columns[7].SetSecondText(GoodsName(kind->GetOutputGoods(), 0), CENTRE);
      }
      columns[8].SetValue(factory->GetWorkforce());
      // The running number keeps the keys apart: if the first two rows are both named Mill, their
      // keys are Mill0 and Mill1.
      AddCellRow(*table, columns, name + Number(row++));
    }
  LedgerRects headers;
  LedgerRects cells;
  Spans({{0, 150}, {150, 270}, {270, 390}, {390, 490}, {490, 590}, {590, 690}, {690, 790}, {790, 890}, {890, 990}},
        headers, cells);
  ShowTable(std::move(table), GetLocalised("LEDGER_NAME"), headers, true, &cells);
}

void CStatisticsLedger::BuildConvoysPage()
{
  // The cargo columns: metal, energy, crude oil, rare materials, supplies.
  constexpr int32_t CARGO[] = {4, 5, 3, 6, 0};
  std::vector<CLedgerCell> columns =
      MakeCaptionColumns({"LEDGER_FROM", "LEDGER_TO", "LEDGER_TRANSPORTS", "LEDGER_ESCORTS"});
  // The captions here and the amounts below both walk CARGO, so changing its order moves a heading
  // together with its figures. Another good would also need another pair in Spans.
  for (const int32_t goods : CARGO)
    columns.emplace_back(CGoodsPool::GetGoodsName(goods));
  std::unique_ptr<CLedgerTable> table = StartCellTable("LEDGER_CONVOYS_TITLE", columns, "Overview_Economics");
  const CCountry* player = GetPlayerCountry(m_Controller);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (player != nullptr && state != nullptr)
    for (const std::unique_ptr<CConvoy>& convoy : player->GetConvoyList())
    {
      if (convoy == nullptr)
        continue;
      // A convoy end whose province is not found leaves its cell empty; the convoy still gets its
      // row.
      const CProvince* from = state->GetProvince(convoy->GetStartProvince());
      const CProvince* to = state->GetProvince(convoy->GetEndProvince());
      columns[0].SetSecondText(from != nullptr ? from->GetName() : CString(), CENTRE);
      columns[1].SetSecondText(to != nullptr ? to->GetName() : CString(), CENTRE);
      columns[2].SetValue(convoy->GetTransports());
      columns[3].SetValue(convoy->GetEscorts());
      for (size_t column = 0; column < std::size(CARGO); ++column)
        columns[4 + column].SetFixedValue(convoy->GetDaily().Get(CARGO[column]).GetRaw());
      AddCellRow(*table, columns, Number(convoy->GetId()));
    }
  LedgerRects headers;
  LedgerRects cells;
  Spans({{0, 85}, {85, 170}, {170, 230}, {230, 290}, {290, 350}, {350, 410}, {410, 470}, {470, 540}, {540, 600}}, headers,
        cells);
  ShowTable(std::move(table), GetLocalised("LEDGER_FROM"), headers, true, &cells);
}

void CStatisticsLedger::BuildPoliticiansPage()
{
  std::vector<CLedgerCell> columns =
      MakeCaptionColumns({"LEDGER_NAME", "LEDGER_IDEOLOGY", "LEDGER_POSSIBLE", "LEDGER_PERSONALITY", "LEDGER_JOB"});
  std::unique_ptr<CLedgerTable> table = StartCellTable("LEDGER_POLITICIANS_TITLE", columns, "Overview_Misc");
  const CCountry* player = GetPlayerCountry(m_Controller);
  const CGovernmentPositionDataBase* positions = CGovernmentPositionDataBase::GetInstance();
  if (player != nullptr && positions != nullptr)
    for (const CMinister* minister : player->GetPossibleMinisters())
    {
      if (minister == nullptr)
        continue;
      // Each post is tried for each politician, so someone with a valid personality for two posts
      // has two rows.
      for (int32_t index = 0; index < positions->GetNumberOfGovernmentPositions(); ++index)
      {
        const CGovernmentPosition* position = positions->GetGovernmentPositionByIndex(index);
        // A missing position leaves personality null, so the one test below covers both, and
        // position can be used after it.
        const CMinisterType* personality = position != nullptr ? minister->GetPersonality(index) : nullptr;
        if (personality == nullptr || !personality->IsValid())
          continue;
        columns[0].SetSecondText(minister->GetName(), CENTRE);
        columns[1].SetSecondText(
            minister->GetIdeology() != nullptr ? minister->GetIdeology()->GetPartyName(player->GetCountryTag()) : CString(), CENTRE);
        columns[2].SetSecondText(GetYesNoText(IsMinisterPossible(*player, *minister, index)), CENTRE);
        columns[3].SetSecondText(personality->GetName(), CENTRE);
        // The post is named only if its holder is this very object, compared by address.
        columns[4].SetSecondText(&player->GetMinister(index) == minister ? position->GetName() : GetLocalised("LEDGER_NONE"),
                                 CENTRE);
        // The post is part of the key, because the politician's name alone would be the same in
        // each of their rows.
        AddCellRow(*table, columns, minister->GetName() + position->GetName());
      }
    }
  LedgerRects headers;
  LedgerRects cells;
  Spans({{0, 150}, {150, 325}, {325, 400}, {400, 600}, {600, 825}}, headers, cells);
  ShowTable(std::move(table), GetLocalised("LEDGER_NAME"), headers, true, &cells);
}
