// CLedgerCell: a column of a ledger table together with one cell's value, as a page builder fills it; MakeItem
// turns it into the table's finished item.
#pragma once

#include "core/string.h"
#include "gui/tableledgeritem.h"

#include <cstdint>

class CLedgerCell
{
public:
  explicit CLedgerCell(const CString& header) : m_Header(header) {}
  CLedgerCell(const CString& header, const CString& tooltip) : m_Header(header), m_Tooltip(tooltip) {}

  // These three forget the cell's earlier value first.
  void SetValue(int32_t number);
  void SetSecondText(const CString& text, int32_t style);
  void SetTaggedText(const CString& text, int32_t tag);
  // n in thousandths.
  void SetFixedValue(int32_t n) { m_FixedValue = static_cast<float>(n) / 1000.0f; }
  void SetFixedPercent(int32_t n)
  {
    SetFixedValue(n);
    m_Percent = true;
  }
  CTableLedgerItem MakeItem() const;

  const CString& GetHeader() const { return m_Header; }
  const CString& GetTooltip() const { return m_Tooltip; }

private:
  void ResetValue();

  CString m_Header;
  CString m_Tooltip;
  // -1: unset.
  int32_t m_Number = -1;
  CString m_SecondText;
  // A country index; -1: unset.
  int32_t m_Tag = -1;
  // -1.0: unset.
  float m_FixedValue = -1.0f;
  bool m_Percent = false;
  int32_t m_StyleValue = 0;
};
