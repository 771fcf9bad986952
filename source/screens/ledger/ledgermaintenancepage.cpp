// The military tab's maintenance table: per unit type the player fields that uses goods, how much of each
// produced goods kind its sub-units use and what that is worth at the world price.
#include "screens/ledger/statisticsledger.h"

#include "core/numberformat.h"
#include "country/country.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/worldmarket.h"
#include "gui/ledgercell.h"
#include "gui/ledgertable.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <string>
#include <vector>

// Collects the goods kinds that buildings produce and builds the unit maintenance table around
// them. The order of that list fixes the columns: each kind owns a pair, amount and worth, between
// the two leading columns and the closing total. One vector of cells first supplies the captions
// and is then rewritten for each unit type before being added as a row. The goods page draws its
// columns from the same list, so a change to its order or filter shows on both pages.
std::vector<const CEconomyGoodsTemplate*> CStatisticsLedger::GetProducedGoods()
{
  // The first output of each building template, when no pool holds it, each kind once in template order.
  std::vector<const CEconomyGoodsTemplate*> goods;
  const CEconomyBuildingTemplateDataBase* templates = CEconomyBuildingTemplateDataBase::GetInstance();
  for (int32_t index = 1; templates != nullptr && index < templates->GetTemplateCount(); ++index)
  {
    const CEconomyBuildingTemplate* kind = templates->GetTemplate(index);
    // The empty check has to come before front(), which is undefined on an empty container.
    if (kind == nullptr || kind->GetOutputGoods().GetGoods().empty() || kind->GetOutputGoods().GetGoods().front() == nullptr)
      continue;
    const CEconomyGoodsTemplate* output = kind->GetOutputGoods().GetGoods().front()->GetTemplate();
    if (output != nullptr && output->GetPoolGoods() == CEconomyGoodsTemplate::NO_POOL_GOODS &&
        std::find(goods.begin(), goods.end(), output) == goods.end())
      goods.push_back(output);
  }
  return goods;
}

void CStatisticsLedger::BuildUnitMaintenancePage()
{
  const std::vector<const CEconomyGoodsTemplate*> produced = GetProducedGoods();
  std::vector<CLedgerCell> columns = MakeCaptionColumns({"LEDGER_UNIT", "LEDGER_NUMBER"});
  for (const CEconomyGoodsTemplate* goods : produced)
  {
    // The number after the icon name is the goods index plus one, so index 4 gives
    // "resources_icon:5".
    columns.emplace_back(CString(), CString("resources_icon:") + CString(std::to_string(goods->GetIndex() + 1)));
    columns.emplace_back(CString(" $"));
  }
  columns.emplace_back(GetLocalised("LEDGER_TOTAL"));
  std::unique_ptr<CLedgerTable> table = StartCellTable("LEDGER_UNIT_MAINTENANCE", columns, "");
  const CCountry* player = GetPlayerCountry(m_Controller);
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  const CWorldMarket* market = CWorldMarket::GetInstance();
  const auto yellow = [](bool shown) { return CString(shown ? "\xA7" "Y" : ""); };
  // Sums are kept in 64 bits but the fixed-point type is built from 32, so a larger figure is
  // shown at the limit instead of wrapping round.
  const auto fixed = [](int64_t value)
  { return CFixedPoint::FromRaw(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX))); };
  if (player != nullptr && types != nullptr && market != nullptr)
    for (int32_t index = 0; index < types->GetCount(); ++index)
    {
      const CSubUnitDefinition* type = types->GetSubUnitByIndex(index);
      if (type == nullptr || type->GetGoodsUsage().empty())
        continue;
      int32_t count = 0;
      for (const CUnit* unit : player->GetUnits())
        for (const std::unique_ptr<CSubUnit>& sub : unit->GetSubUnits())
          count += sub->GetDefinition().GetIndex() == type->GetIndex() ? 1 : 0;
      if (count == 0)
        continue;
      columns[0].SetSecondText(type->GetName(), ledgercell::FORMAT_CENTRE);
      columns[1].SetValue(count);
      int64_t total = 0;
      for (size_t kind = 0; kind < produced.size(); ++kind)
      {
        const int64_t price = market->GetPrice(produced[kind]->GetIndex()).GetRaw();
        // Stays 0 when the type does not use this kind. The cells are written all the same, since
        // the shared vector would otherwise still hold the previous type's figures.
        int64_t usage = 0;
        for (const CEconomyGood& good : type->GetGoodsUsage())
          if (good.GetTemplate() == produced[kind])
          {
            usage = good.GetAmount().GetRaw();
            break;
          }
        // Raw values are thousandths, so each product of two is divided by 1000 once. Three
        // sub-units using 0.5 give 3 * 1000 * 500 / 1000 = 1500, which is 1.5; at a price of 2.0
        // the worth is 1500 * 2000 / 1000 = 3000, which is 3.0.
        const int64_t amount = int64_t{count} * 1000 * usage / 1000;
        const int64_t worth = amount * price / 1000;
        total += worth;
        // Kind 0 fills columns 2 and 3, kind 1 columns 4 and 5, which leaves the last column for
        // the total.
        columns[2 + 2 * kind].SetSecondText(yellow(amount > 0) + CString(fixed(amount)) + "\xA7" "!", ledgercell::FORMAT_CENTRE);
        columns[3 + 2 * kind].SetSecondText(CString("$") + yellow(worth > 0) + FormatFixedPoint(fixed(worth), 1) + "\xA7" "!",
                                            ledgercell::FORMAT_CENTRE);
      }
      columns.back().SetSecondText(CString("$") + yellow(total > 0) + FormatFixedPoint(fixed(total), 1) + "\xA7" "!",
                                   ledgercell::FORMAT_CENTRE);
      AddCellRow(*table, columns, type->GetName());
    }
  LedgerRects headers{{0, 0, 110, 30}};
  LedgerRects cells{{0, 35, 110, 65}};
  // Follows the number of columns, which varies with the goods list: column 1 spans 110 to 156,
  // column 2 156 to 202.
  for (int32_t column = 1; column < static_cast<int32_t>(columns.size()); ++column)
  {
    headers.push_back({110 + 46 * (column - 1), 0, 110 + 46 * column, 30});
    cells.push_back({110 + 46 * (column - 1), 35, 110 + 46 * column, 65});
  }
  ShowTable(std::move(table), GetLocalised("LEDGER_UNIT"), headers, true, &cells);
}
