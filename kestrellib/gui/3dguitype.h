// C3dGuiType ("threeDguiType" inside a window type): a screen area whose drawing and input belong to the view
// that owns it, with its size, position and anchor word.
#pragma once

#include "core/point.h"
#include "gui/guitype.h"

#include <cstdint>

class C2dObject;
class C3dGuiElement;

class C3dGuiType : public CGuiType
{
public:
  struct SKeys
  {
    CPoint<int32_t> position;
    // Kept as the word: only "LOWER_LEFT" and "CENTRE" move the element.
    CString orientation;
    CPoint<int32_t> size;
  };

  void ReadMember(ScriptReader& reader, int32_t key) override;
  // No chain is followed; the text only keeps the interface's answer non-empty.
  CString GetParentName() const override { return "threeDgui"; }

  // The element of the type's size under the parent. "LOWER_LEFT" places it at the position plus half the
  // screen, less the screen's height down; "CENTRE" at the position's x and twice the screen's height; any
  // other word at (0, 0). The caller owns and registers it.
  C3dGuiElement* Create3dGuiElementFromType(CGui* gui, C2dObject* parent);
  // Where Create3dGuiElementFromType places the element on a screen of that size.
  CPoint<int32_t> GetPlacement(const CPoint<int32_t>& screen) const;

  const SKeys& GetKeys() const { return m_Keys; }

private:
  SKeys m_Keys;
};
