/*
 * Holds one cell's value in one of several forms and turns the form that is set into a table item.
 */
#include "gui/ledgercell.h"

void CLedgerCell::ResetValue()
{
  // The style value is not reset, so it outlives a change of value.
  m_Number = -1;
  m_SecondText = CString();
  m_Tag = -1;
  m_FixedValue = -1.0f;
}

void CLedgerCell::SetValue(int32_t number)
{
  ResetValue();
  m_Number = number;
}

void CLedgerCell::SetSecondText(const CString& text, int32_t style)
{
  ResetValue();
  m_SecondText = text;
  m_StyleValue = style;
}

void CLedgerCell::SetTaggedText(const CString& text, int32_t tag)
{
  ResetValue();
  m_SecondText = text;
  m_Tag = tag;
}

CTableLedgerItem CLedgerCell::MakeItem() const
{
  // The first form that is set wins: number, fixed value, tagged text, plain text.
  if (m_Number != -1)
    return CTableLedgerItem(m_Number, CString(), 1, m_StyleValue);
  // Unset is -1.0, so a fixed value of 0.0 still counts as set.
  if (m_FixedValue > -0.1f)
    return CTableLedgerItem(m_FixedValue, m_Percent, false, CString(), 1, m_StyleValue);
  if (m_Tag != -1 && !m_SecondText.IsEmpty())
    return CTableLedgerItem(m_SecondText, m_Tag, 0, m_StyleValue);
  if (!m_SecondText.IsEmpty())
    return CTableLedgerItem(m_SecondText, CString(), 1, 0, CString(), m_StyleValue);
  // An empty text keyed by the style value, so that the column sorts by it.
  return CTableLedgerItem(CString(), m_StyleValue, 1, 0);
}
