/*
 * Builds a table's columns from header cells or plain strings, keeps its rows in a map by key, and
 * fills a separate display list from that map. The display list holds copies, so a row added or
 * replaced shows up there only after SortRows or SortByColumn has run.
 */
#include "gui/ledgertable.h"

#include <algorithm>

CLedgerTable::CLedgerTable(std::vector<CLedgerCell>&& cells)
{
  for (const CLedgerCell& cell : cells)
    m_Columns.push_back({cell.GetHeader(), cell.GetTooltip(), !cell.GetTooltip().IsEmpty()});
  cells.clear();
}

CLedgerTable::CLedgerTable(std::vector<CString>&& headers)
{
  for (const CString& header : headers)
    m_Columns.push_back({header, CString(), false});
  headers.clear();
}

void CLedgerTable::AddRow(const CString& key, Row items, bool setRowKeys)
{
  if (setRowKeys)
  {
    for (CTableLedgerItem& item : items)
      item.SetRowKey(key);
  }
  m_Rows[key] = std::move(items);
}

void CLedgerTable::SortRows()
{
  m_Display.clear();
  for (const auto& [key, row] : m_Rows)
    m_Display.push_back(row);
}

void CLedgerTable::SortByColumn(const CString& name, bool ascending)
{
  m_SortColumn = name;
  m_Ascending = ascending;
  size_t column = 0;
  for (size_t i = 0; i < m_Columns.size(); ++i)
  {
    // An empty header never matches by itself, so a column that has only a tooltip is found
    // through that.
    if ((!m_Columns[i].header.IsEmpty() && m_Columns[i].header == name) || m_Columns[i].tooltip == name)
    {
      column = i;
      break;
    }
  }
  // Back to key order first: the stable sort keeps ties in the order it finds them, which must not
  // be that of an earlier sort.
  SortRows();
  // A row shorter than the columns has nothing to compare there and goes last, in key order.
  std::stable_sort(m_Display.begin(), m_Display.end(), [column, ascending](const Row& a, const Row& b) {
    if (column >= a.size() || column >= b.size())
      return column < a.size() && column >= b.size();
    return ascending ? a[column].Less(b[column]) : a[column].Greater(b[column]);
  });
}

CString CLedgerTable::GetColumnTitle(int32_t column) const
{
  if (column < 0 || static_cast<size_t>(column) >= m_Columns.size())
    return CString();
  const SColumn& info = m_Columns[static_cast<size_t>(column)];
  return info.header.IsEmpty() ? info.tooltip : info.header;
}
