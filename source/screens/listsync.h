// Rows of a list box made to follow a sequence of items: a row already showing the next item stays, a later row of it
// moves into place, a missing one is inserted there; rows past the last item go, and at most a number of new rows
// is appended in one pass, so that a long list fills over several frames. The scroll position stays.
#pragma once

#include "gui/listbox.h"
#include "gui/scrollbar.h"

#include <cstdint>
#include <memory>
#include <vector>

// shows(row, item): the row shows the item; make(item): a new row for it. Whether anything changed.
template <class Row, class Item, class Shows, class Make>
bool SynchronizeRows(CGuiListbox& list, const std::vector<Item>& items, Shows shows, Make make, int32_t maxNew)
{
  CScrollbar* bar = list.GetScrollbar();
  const int32_t scroll = bar != nullptr ? bar->GetValueThousandths() : -1;
  const auto rowAt = [&list](int32_t index) { return dynamic_cast<Row*>(list.GetItem(index)); };
  bool changed = false;
  int32_t index = 0;
  int32_t appended = 0;
  for (const Item& item : items)
  {
    if (index >= list.GetItemCount())
    {
      if (appended == maxNew)
        break;
      list.AddItem(make(item), false);
      ++appended;
      ++index;
      changed = true;
      continue;
    }
    if (Row* current = rowAt(index); current != nullptr && shows(*current, item))
    {
      ++index;
      continue;
    }
    Row* later = nullptr;
    for (int32_t other = index + 1; other < list.GetItemCount() && later == nullptr; ++other)
      if (Row* row = rowAt(other); row != nullptr && shows(*row, item))
        later = row;
    auto* position = list.GetOptions().Find(list.GetItem(index));
    if (later != nullptr)
      list.InsertOptionBefore(list.RemoveItem(later, false).release(), position, false);
    else
      list.InsertOptionBefore(make(item).release(), position, false);
    ++index;
    changed = true;
  }
  if (index < list.GetItemCount())
  {
    list.DeleteItemsFrom(index);
    changed = true;
  }
  if (!changed)
    return false;
  list.Relayout();
  if (bar != nullptr && scroll > -1)
    bar->SetValue(scroll, false, false);
  return true;
}
