// CTableLedgerItem: one finished cell of a ledger table (text, number or value, icon, flags, bar) and the order
// in which its column sorts it.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <utility>
#include <vector>

class CTableLedgerItem
{
public:
  // Sorts by text; an empty text makes the key the number, and the item sorts by it.
  CTableLedgerItem(const CString& text, int32_t key, uint8_t flag, int32_t style);
  // Sorts by text, or by icon name when the text is empty.
  CTableLedgerItem(const CString& text, const CString& iconName, uint8_t flag, uint8_t iconKind,
                   const CString& thirdText, int32_t style);
  CTableLedgerItem(float value, bool percent, bool currency, const CString& iconName, uint8_t flag, int32_t style);
  CTableLedgerItem(int32_t number, const CString& iconName, uint8_t flag, int32_t style);
  CTableLedgerItem(const CTableLedgerItem&) = default;
  CTableLedgerItem& operator=(const CTableLedgerItem&) = default;
  virtual ~CTableLedgerItem() = default;

  virtual int32_t GetKey() const { return m_Key; }
  virtual const CString& GetText() const { return m_Text; }
  virtual const CString& GetIconName() const { return m_IconName; }
  virtual const CString& GetThirdText() const { return m_ThirdText; }
  virtual uint8_t GetIconKind() const { return m_IconKind; }
  virtual uint8_t GetFlag() const { return m_Flag; }
  virtual void CopyFrom(const CTableLedgerItem& other) { *this = other; }
  // Ascending order in this item's sort mode.
  virtual bool Less(const CTableLedgerItem& other) const;
  // Descending order in this item's sort mode.
  virtual bool Greater(const CTableLedgerItem& other) const;
  virtual const CString& GetRowKey() const { return m_RowKey; }
  virtual void SetRowKey(const CString& key) { m_RowKey = key; }
  virtual bool HasFlagList() const { return m_HasFlagList; }
  virtual bool HasBar() const { return m_BarValue > 0; }
  virtual int32_t GetBarValue() const { return m_BarValue; }

  // The text shown, whatever the item sorts by.
  void SetText(const CString& text) { m_Text = text; }
  // Thousandths; 0 draws no bar.
  void SetBarValue(int32_t value) { m_BarValue = value; }
  // The cell shows one flag per country index instead of its text.
  void SetFlagList(std::vector<int32_t> keys)
  {
    m_FlagList = std::move(keys);
    m_HasFlagList = true;
  }
  const std::vector<int32_t>& GetFlagList() const { return m_FlagList; }
  float GetValue() const { return m_Value; }
  int32_t GetNumber() const { return m_Number; }
  int32_t GetStyle() const { return m_Style; }
  bool IsPercent() const { return m_Percent; }
  bool IsCurrency() const { return m_Currency; }

private:
  // In this item's mode: whether a comes before b.
  bool Before(const CTableLedgerItem& a, const CTableLedgerItem& b) const;

  CString m_Text;
  float m_Value = 0.0f;
  int32_t m_Number = 0;
  CString m_IconName;
  CString m_ThirdText;
  uint8_t m_Flag = 0;
  // Country index of the flag drawn in the cell; -1 none.
  int32_t m_Key = -1;
  CString m_RowKey;
  std::vector<int32_t> m_FlagList;
  // Thousandths; 0 draws no bar.
  int32_t m_BarValue = 0;
  int32_t m_Style = 0;
  bool m_SortByText = false;
  bool m_SortByNumber = false;
  bool m_SortByValue = false;
  bool m_Percent = false;
  bool m_Currency = false;
  bool m_HasFlagList = false;
  uint8_t m_IconKind = 0;
};
