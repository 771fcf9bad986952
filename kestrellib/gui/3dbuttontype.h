// C3dButtonType ("3dButtonType"): a button drawn as a mesh in the 3D scene: mesh, texture, 3D position, caption
// and font, tooltips; the keys it lacks come from a chain of parent types.
#pragma once

#include "core/point.h"
#include "gui/guitype.h"

#include <cstdint>

class C3dButton;
class CScene;

class C3dButtonType : public CGuiType
{
public:
  struct SKeys
  {
    CString mesh;
    CString texture;
    float position3d[3] = {0.0f, 0.0f, 0.0f};
    // Negative coordinates stand for none: the parent's is taken.
    CPoint<int32_t> position;
    // Keys as written; localised when a control is built.
    CString text;
    CString font;
    CString tooltip;
    CString tooltipText;
    CString delayedTooltipText;
    CString parent;
  };

  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The mesh, tooltips, position, caption and font it lacks from the nearest type of the chain that has them;
  // a chain that ends without them gives "NOTOOLTIP" and the two "Please add Text" texts.
  void Resolve(const CGuiTypeTable& table) override;
  CString GetParentName() const override { return m_Keys.parent; }

  // In the current language; an empty key gives an empty text.
  CString GetCaptionText() const;
  CString GetTooltipText() const;
  CString GetDelayedTooltipText() const;

  // The 3D button of the type's keys in the scene, its texts localised now. The caller registers it.
  C3dButton* Create3dButtonFromType(CGraphics* graphics, CGui* gui, CScene* scene);

  const SKeys& GetKeys() const { return m_Keys; }

private:
  SKeys m_Keys;
};
