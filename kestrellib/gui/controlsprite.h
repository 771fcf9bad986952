// Raising, lowering, moving to another parent and measuring the one sprite a control draws with, shared by the
// controls that own a single sprite; and the screen size that the nodes of windows and bars are made with.
#pragma once

#include "gui/gui.h"
#include "gui/guiobject.h"
#include "gui/packedposition.h"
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

// Under the new parent; a null parent takes the sprite out of the tree (a window's build node that goes).
inline void ReattachControlSprite(C2dObject* sprite, C2dObject* parent)
{
  if (sprite == nullptr)
    return;
  sprite->Detach();
  sprite->AttachTo(parent);
}

// The sprite's extent packed as positions are (width low, height high); 0 without sprite.
inline uint32_t PackControlSpriteSize(const C2dObject* sprite)
{
  if (sprite == nullptr)
    return 0;
  uint16_t width = 0;
  uint16_t height = 0;
  sprite->GetExtent(width, height);
  return PackPosition(width, height);
}

// The screen's size; 0 by 0 without graphics object.
inline CPoint<int32_t> ControlScreenSize(const CGraphics* graphics)
{
  CPoint<int32_t> size;
  if (graphics != nullptr)
    graphics->GetScreenSize(size);
  return size;
}
