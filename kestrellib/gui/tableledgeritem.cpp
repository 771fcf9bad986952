/*
 * Fills a table cell from text, an icon, a measured value or a whole number, and fixes at
 * construction which of these the cell sorts by. Less and Greater both go through Before, which
 * reads the two items by the mode of the item it is called on, so the cells of one column should
 * share a mode.
 */
#include "gui/tableledgeritem.h"

#include <cstdio>

CTableLedgerItem::CTableLedgerItem(const CString& text, int32_t key, uint8_t flag, int32_t style)
    : m_Text(text), m_Flag(flag), m_Key(key), m_Style(style), m_SortByText(true)
{
  // An empty text with key 7 sorts as the number 7. The text mode stays set as well, but Before
  // tests the number first.
  if (m_Text.IsEmpty())
  {
    m_Number = key;
    m_SortByNumber = true;
  }
}

CTableLedgerItem::CTableLedgerItem(const CString& text, const CString& iconName, uint8_t flag, uint8_t iconKind,
                                   const CString& thirdText, int32_t style)
    : m_Text(text), m_IconName(iconName), m_ThirdText(thirdText), m_Flag(flag), m_Style(style),
      m_SortByText(!text.IsEmpty()), m_IconKind(iconKind)
{
}

CTableLedgerItem::CTableLedgerItem(float value, bool percent, bool currency, const CString& iconName, uint8_t flag,
                                   int32_t style)
    : m_Value(value), m_IconName(iconName), m_Flag(flag), m_Style(style), m_SortByValue(true), m_Percent(percent),
      m_Currency(currency)
{
  // Even the largest float, with 39 digits before the point, fits the buffer. Percent wins when
  // both flags are set.
  char buffer[64];
  if (percent)
    std::snprintf(buffer, sizeof(buffer), "%d%%", static_cast<int32_t>(value * 100.0f));
  else if (currency)
    std::snprintf(buffer, sizeof(buffer), "\xA4%.1f", static_cast<double>(value));
  else
    std::snprintf(buffer, sizeof(buffer), "%.1f", static_cast<double>(value));
  m_Text = buffer;
}

CTableLedgerItem::CTableLedgerItem(int32_t number, const CString& iconName, uint8_t flag, int32_t style)
    : m_Number(number), m_IconName(iconName), m_Flag(flag), m_Style(style), m_SortByNumber(true)
{
  m_Text = CString(std::to_string(number).c_str());
}

bool CTableLedgerItem::Before(const CTableLedgerItem& a, const CTableLedgerItem& b) const
{
  // As numbers 9 comes before 10, which a comparison of their texts would reverse.
  if (m_SortByNumber)
    return a.m_Number < b.m_Number;
  if (m_SortByValue)
    return a.m_Value < b.m_Value;
  if (m_SortByText)
    return a.m_Text < b.m_Text;
  return a.m_IconName < b.m_IconName;
}

bool CTableLedgerItem::Less(const CTableLedgerItem& other) const { return Before(*this, other); }

// Swapping the arguments rather than negating Less keeps the order strict: for equal items both
// Less and Greater are false, as sorting requires.
bool CTableLedgerItem::Greater(const CTableLedgerItem& other) const { return Before(other, *this); }
