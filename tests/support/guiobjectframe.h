// One frame of the GUI manager as it treats the object under the mouse, for tests of a single control: the
// collision when the mouse is over it, the frame's events offered to it one by one, then the object pass.
#pragma once

#include "gui/gui.h"
#include "gui/inputevent.h"

#include <vector>

// Each event is offered as a copy, as the manager offers it; whether the control handled it is appended to
// handled when one is given.
template <class TObject, class TMouse>
void PlayObjectFrame(CGui& gui, TObject& object, TMouse& mouse, bool over, const std::vector<CInputEvent>& events,
                     std::vector<bool>* handled = nullptr)
{
  if (over)
    object.OnCollision(0);
  for (CInputEvent event : events)
  {
    object.HandleEvent(event, &mouse);
    if (handled != nullptr)
      handled->push_back(event.handled);
  }
  CList<CInputEvent> none;
  gui.Update(&mouse, nullptr, none);
}
