// CRadioButtonGroupType ("radioButtonGroupType"): the names, order and priority of a group of one-of-many
// buttons, with button types of its own. CDropDownMenuType ("dropDownMenuType"): the parts, place and anchor
// of a drop-down menu. Both inherit from a parent of their own kind.
#pragma once

#include "core/point.h"
#include "gui/guitype.h"

#include <cstdint>
#include <vector>

class CCheckBox;
class CRadioButtonGroup;
class TWindow;

class CRadioButtonGroupType : public CGuiType, public CFactory
{
public:
  struct SKeys
  {
    std::vector<CString> buttons;
    uint16_t priority = 0;
    CString parent;
  };

  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Only button types are made; every other nested block is passed over.
  CPersistent* CreateElement(ScriptReader& reader, int32_t key) override;
  // The own button types first, then the priority from the parent chain when it is 0.
  void Resolve(const CGuiTypeTable& table) override;
  CString GetParentName() const override { return m_Keys.parent; }
  CGuiType* FindChildType(const CString& name) const { return m_ChildTypes.Find(name); }

  // A group of the window's check boxes of the type's names, at the type's priority. The caller registers it.
  CRadioButtonGroup* CreateRadioButtonGroupFromType(TWindow* window, CGui* gui);
  // The check box of the button type of that name, from the own table or the parent group type's; null when
  // neither has it. The manager gets the box.
  CCheckBox* CreateRadioButton(const CString& name, const CGuiTypeTable& table, CGui* gui);

  const SKeys& GetKeys() const { return m_Keys; }

private:
  SKeys m_Keys;
  CGuiTypeTable m_ChildTypes;
};

class CDropDownMenuType : public CGuiType, public CFactory
{
public:
  struct SKeys
  {
    CPoint<int32_t> position;
    CPoint<int32_t> size;
    CString background;
    CString dropDown;
    CString heading;
    float priority = 0.0f;
    CString orientation = "UPPER_LEFT";
    CString parent;
  };

  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Every nested block is passed over.
  CPersistent* CreateElement(ScriptReader& reader, int32_t key) override;
  // Size, position and background from the parent chain where unset, then the orientation number.
  void Resolve(const CGuiTypeTable& table) override;
  CString GetParentName() const override { return m_Keys.parent; }
  CGuiType* FindChildType(const CString& name) const { return m_ChildTypes.Find(name); }
  const CPoint<int32_t>& GetPosition() const { return m_Keys.position; }
  int32_t GetOrientation() const { return m_Orientation; }

  const SKeys& GetKeys() const { return m_Keys; }

private:
  SKeys m_Keys;
  int32_t m_Orientation = ORIENTATION_UPPER_LEFT;
  CGuiTypeTable m_ChildTypes;
};
