// CAdjMember: one neighbour of the shown province in the province view's "adj" list: its name and an icon for
// the border (strait, river, impassable, or plain land or sea).
#pragma once

#include "core/string.h"
#include "gui/listbox.h"

#include <cstdint>

class CGui;
class CProvince;

class CAdjMember : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "adj_member";

  CAdjMember(CGui* gui, int32_t index) : CStandardlistboxItem(gui, 0, TEMPLATE), m_Index(index) {}

  // The neighbour of the province's record at the member's index; nothing beyond the record's end.
  void SetProvince(const CProvince* province);
  int32_t GetNeighbour() const { return m_Neighbour; }
  // The icon's sprite type the border's kind and the neighbour gave.
  const CString& GetIconType() const { return m_IconType; }

private:
  int32_t m_Index;
  const CProvince* m_Province = nullptr;
  int32_t m_Neighbour = 0;
  CString m_IconType;
};
