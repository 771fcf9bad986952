// Raising and lowering the one sprite a control draws with, shared by the controls that own a single sprite.
#pragma once

#include "gui/gui.h"
#include "gui/guiobject.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"

// Last under its parent (the screen's 2D root without one), so it draws and is picked on top; the manager is told
// so that its object order follows.
inline void RaiseControlSprite(CGuiObject* control, C2dObject* sprite, C2dObject* parent, CGraphics* graphics)
{
  if (sprite == nullptr || graphics == nullptr)
    return;
  sprite->Detach();
  sprite->AttachTo(parent != nullptr ? parent : graphics->GetRoot2d());
  if (control->GetGui() != nullptr)
    control->GetGui()->OnObjectReattached(control);
}

// First under its parent, so its siblings draw over it.
inline void LowerControlSprite(C2dObject* sprite)
{
  if (sprite != nullptr && sprite->GetParent() != nullptr)
    sprite->AttachToFront(sprite->GetParent());
}
