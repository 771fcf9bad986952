// CLedgerTable: the model of a sortable ledger table: its columns, its rows keyed by a string, and the order in
// which the rows are shown.
#pragma once

#include "core/string.h"
#include "gui/ledgercell.h"
#include "gui/tableledgeritem.h"

#include <cstdint>
#include <map>
#include <vector>

class CLedgerTable
{
public:
  struct SColumn
  {
    CString header;
    CString tooltip;
    bool hasTooltip = false;
  };
  using Row = std::vector<CTableLedgerItem>;

  explicit CLedgerTable(std::vector<CLedgerCell>&& cells);
  explicit CLedgerTable(std::vector<CString>&& headers);
  virtual ~CLedgerTable() = default;

  // Replaces a row of the same key; with setRowKeys every item learns the key.
  void AddRow(const CString& key, Row items, bool setRowKeys);
  void SetName(const CString& name) { m_Name = name; }
  const CString& GetName() const { return m_Name; }
  // The rows shown in ascending key order.
  void SortRows();
  // A name no column has sorts by the first column; rows that compare equal keep their key order.
  void SortByColumn(const CString& name, bool ascending);

  const std::vector<SColumn>& GetColumns() const { return m_Columns; }
  // Empty past the last column; else its header, or its second text when the header is empty.
  CString GetColumnTitle(int32_t column) const;
  const std::vector<Row>& GetDisplayRows() const { return m_Display; }
  const CString& GetSortColumn() const { return m_SortColumn; }
  bool IsAscending() const { return m_Ascending; }

private:
  std::vector<SColumn> m_Columns;
  // CString orders byte-wise.
  std::map<CString, Row> m_Rows;
  std::vector<Row> m_Display;
  bool m_Ascending = true;
  CString m_SortColumn;
  CString m_Name;
};
