// The tooltips of a message popup's own elements: the election result's chart and its ministers' rows.
#include "screens/ingamescreen.h"

#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/piechart.h"
#include "ingame/politicsentries.h"
#include "ingame/tooltiptext.h"
#include "messages/messagehandler.h"
#include "politics/ideology.h"
#include "system/mouse.h"

#include <cmath>
#include <cstdio>

namespace
{
// One decimal at most: 45.5 stays, 45.0 reads 45.
CString ShareText(float share)
{
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(share));
  std::string result = text;
  if (result.size() > 2 && result.compare(result.size() - 2, 2, ".0") == 0)
    result.resize(result.size() - 2);
  return CString(result.c_str());
}
} // namespace

void CInGameScreen::GetMessageTooltip(SToolTipText& result, CGuiObject* object, CMessage* message,
                                      CFixedWindow* window) const
{
  result = SToolTipText();
  if (object == nullptr || message == nullptr || window == nullptr || message->GetType() == nullptr ||
      message->GetType()->GetLayout() != CMessageType::LAYOUT_ELECTION_RESULT)
    return;
  // The popup names all its elements "message_dialog": the chart is known by the window's look-up.
  if (CIcon* chart = window->GetIcon("result_chart"); chart != nullptr && chart == object)
  {
    if (GetMouse() == nullptr)
      return;
    // The chart fills the icon: its centre is the icon's, its radius half the icon's width.
    const uint32_t position = chart->GetDrawnPosition();
    const uint32_t size = chart->GetSpriteSize();
    const float radius = static_cast<float>(PackedX(size)) / 2.0f;
    const CPoint<int32_t> mouse = GetMouse()->GetPosition();
    const float dx = static_cast<float>(mouse.x) - (static_cast<float>(PackedX(position)) + radius);
    const float dy = static_cast<float>(PackedY(position)) + static_cast<float>(PackedY(size)) / 2.0f -
                     static_cast<float>(mouse.y);
    int32_t index = 0;
    float share = 0.0f;
    if (!chart->GetPieChart()->HitTest(dx, dy, radius, index, share))
      return;
    // The chart's slices are the ideologies from the first after the empty one.
    const CIdeology* ideology = CIdeologyDataBase::GetInstance()->GetIdeologyByIndex(index + 1);
    if (ideology != nullptr)
      result.title = ideology->GetPartyName(GetPlayerTag()) + " - \xA7Y" + ShareText(share) + "%\xA7W";
    return;
  }
  for (const char* name : {"minister_list1", "minister_list2"})
    if (const CGuiListbox* list = window->GetListbox(name))
      for (int32_t row = 0; row < list->GetItemCount(); ++row)
        if (const auto* minister = dynamic_cast<const CMinisterItem*>(list->GetItem(row));
            minister != nullptr && minister->Contains(object))
        {
          result = minister->GetToolTip(object);
          return;
        }
}
