// CLayoutType ("layout"): named points of the layout files, grouped, which screens read to place what they
// build. COverlappingElementsBoxType ("OverlappingElementsBoxType"): the place, size, alignment and spacing of
// a row of elements that overlap when they do not fit.
#pragma once

#include "core/point.h"
#include "gui/guitype.h"

#include <cstdint>

class C2dObject;
class COverlappingElementsBox;
class CPositionType;

class CLayoutType : public CGuiType
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CGuiTypeTable& GetPositions() const { return m_Positions; }

private:
  CGuiTypeTable m_Positions;
};

// The layout's position type of that name, compared without case; null for a name it lacks or no layout.
const CPositionType* FindPosition(const CLayoutType* layout, const CString& name);

// The alignments of this type differ from the text formats of the other types.
enum EOverlappingFormat : int32_t
{
  OVERLAPPING_CENTRE = 0,
  OVERLAPPING_RIGHT = 1,
  OVERLAPPING_LEFT = 2,
};

class COverlappingElementsBoxType : public CGuiType
{
public:
  struct SKeys
  {
    CPoint<int32_t> position;
    CPoint<int32_t> size;
    int32_t format = OVERLAPPING_LEFT;
    int32_t orientation = ORIENTATION_UPPER_LEFT;
    int32_t spacing = 1;
    bool firstOnTop = false;
    // Kept and answered; nothing is inherited.
    CString parent;
  };

  void ReadMember(ScriptReader& reader, int32_t key) override;
  CString GetParentName() const override { return m_Keys.parent; }
  // The box of the type's place and size under the parent (the 2D root without one). The caller registers it.
  COverlappingElementsBox* CreateOverlappingElementsBoxFromType(CGraphics* graphics, C2dObject* parent);

  const SKeys& GetKeys() const { return m_Keys; }

private:
  SKeys m_Keys;
};
