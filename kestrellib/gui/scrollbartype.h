// CScrollbarType: the "scrollbarType" of the GUI layout files, a scroll bar or slider: the button types of its
// track, slider and arrows, its range, step, range limits and indicators. It keeps the button and icon types of
// its own block in a table of its own and builds the bar's parts from them.
#pragma once

#include "gui/guitype.h"

#include <cstdint>

class C2dObject;
class CIcon;
class CPlainSpriteButton;
class CTextButton;
class CTooltipSpriteButton;

class CScrollbarType : public CGuiType, public CFactory
{
public:
  struct SKeys
  {
    CString track;
    CString slider;
    CString leftButton;
    CString rightButton;
    CPoint<int32_t> position;
    CPoint<int32_t> size;
    CPoint<int32_t> borderSize;
    float priority = 0.0f;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    float startValue = 0.0f;
    float stepSize = 0.0f;
    bool horizontal = false;
    bool lockable = false;
    bool drag = true;
    // In thousandths.
    int32_t rangeLimitMin = 0;
    int32_t rangeLimitMax = 0;
    CString rangeLimitMinIcon;
    CString rangeLimitMaxIcon;
    bool useRangeLimit = false;
    int32_t recommendedValue = 0;
    CString recommendedIcon;
    CString parent;
  };

  CScrollbarType();
  ~CScrollbarType() override;

  // The block; its button and icon types enter the child table when it ends.
  void ReadFile(ScriptReader& reader) override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A button type for "guiButtonType"; any other keyword's value is skipped.
  CPersistent* CreateElement(ScriptReader& reader, int32_t key) override;
  // The child types first; then every value this type did not read from the nearest type of its parent chain
  // that read it (looked up here, then in table, then among the manager's types). The walk ends at a name no
  // scroll bar type has, at this type's own name and at any type it has seen before.
  void Resolve(const CGuiTypeTable& table) override;
  CString GetParentName() const override { return m_Keys.parent; }

  CGuiType* FindChildType(const CString& name) const { return m_ChildTypes.Find(name); }
  const SKeys& GetKeys() const { return m_Keys; }
  // Whether the key (its keyword) was read here or taken from the chain.
  bool HasValue(int32_t keyword) const;
  // Whether a key of the table was neither read nor taken from the chain.
  bool HasUnsetKeys() const { return m_Unread != 0; }

  // The parts of a bar, each from the child type of that name here or in the parent scroll bar type, below
  // parent and registered with the manager. A name no such type has gives null and one line.
  CPlainSpriteButton* CreateTrack(const CString& name, C2dObject* parent) const;
  CTextButton* CreateArrow(const CString& name, C2dObject* parent) const;
  CTooltipSpriteButton* CreateSlider(const CString& name, C2dObject* parent) const;
  // The icon moved by the packed offset.
  CIcon* CreateIndicator(const CString& name, C2dObject* parent, uint32_t offset) const;

  // The position minimum + k * step (k below count) nearest to value, the lower one on a tie; with step 1 (a
  // continuous range) the value clamped to [minimum, maximum]. All in thousandths.
  static int32_t SnapToStep(int32_t value, int32_t minimum, int32_t maximum, int32_t step, int32_t count);

private:
  // The scroll bar type of that name for the walk, or null (empty, or the name given as own).
  const CScrollbarType* FindParent(const CString& name, const CString& own, const CGuiTypeTable* table) const;
  template <typename T> T* FindPartType(const CString& name) const;

  SKeys m_Keys;
  // One bit a key of the table, set while the key is unread.
  uint32_t m_Unread;
  CGuiTypeTable m_ChildTypes;
};

class CGraphics;
class CGui;
class CScrollbar;

// A scroll bar control of the type at the type's position (the low 16 bits of each coordinate), below the
// parent; null without a type. Registering it with the manager is the caller's.
CScrollbar* CreateScrollbarFromType(CScrollbarType* type, CGraphics* graphics, CGui* gui, C2dObject* parent);

