// CNudgeEdits: what the map-object placement tool does to the picked province's map objects: its step and
// rotation buttons, the clicks that pick a province or move the chosen object to the mouse, and the save of the
// map's positions file. Edits change the province templates in memory only until the save.
#pragma once

#include "core/string.h"

#include <cstdint>

class CBuilding;
class CMap;
class CProvinceTemplate;

class CNudgeEdits
{
public:
  // What the buttons move; NONE until the first pick.
  enum EMode : int32_t
  {
    MODE_NONE = 0,
    MODE_CITY = 1,
    MODE_UNIT = 2,
    MODE_LABEL = 3,
    MODE_BUILDING = 4,
  };
  // The step buttons, "nudge_up" to "nudge_z_minus".
  enum EStep : int32_t
  {
    STEP_UP,
    STEP_ZERO,
    STEP_DOWN,
    STEP_X_PLUS,
    STEP_X_MINUS,
    STEP_Z_PLUS,
    STEP_Z_MINUS,
  };
  // What a click did.
  enum EClick : int32_t
  {
    CLICK_DESELECTED,
    CLICK_SELECTED,
    CLICK_MOVED,
    CLICK_IGNORED,
  };

  static constexpr const char* OPTION_CITY = "nudge_selection_city";
  static constexpr const char* OPTION_UNIT = "nudge_selection_unit";
  static constexpr const char* OPTION_LABEL = "nudge_selection_text";
  static constexpr const char* SAVED_LINE = "Positions saved!.\n";

  explicit CNudgeEdits(CMap& map) : m_Map(map) {}

  int32_t GetMode() const { return m_Mode; }
  CProvinceTemplate* GetSelected() const { return m_Selected; }
  const CBuilding* GetBuilding() const { return m_Building; }

  // The option group's choice: the three named options, else the key of a building type shown on the map (its
  // position and height are then moved). An unknown name changes nothing and answers false.
  bool SelectOption(const CString& option);

  // A left click released over the map: picked is the province under the mouse (null for none), (x, z) the
  // map pixel under it. A click on the picked province moves the chosen object there; on another province it
  // picks that one; on nothing it deselects. With the naval base chosen, any click on a sea pixel or outside
  // the map deselects, and one on land puts the base there.
  EClick Click(CProvinceTemplate* picked, int32_t x, int32_t z);
  // The first pick of any province chooses the label.
  void Select(CProvinceTemplate* picked);
  void Deselect() { m_Selected = nullptr; }

  // A step button; false when nothing is picked or the mode has no such step.
  bool Step(EStep step);
  // A rotation button of degrees (±5, ±45): the degrees the rotation display then shows, whole. Only the label
  // turns; in another mode the display counts from 0.
  int32_t Rotate(int32_t degrees);
  // The label rotation in whole degrees, as the display shows it.
  int32_t GetLabelDegrees() const;

  // The naval base of the picked province stands on land (its warning shows); false without a pick.
  bool IsNavalBaseOnLand() const;

  // "nudge_save": the positions file written; the console line, empty when the file could not be written.
  CString Save() const;

private:
  void MoveChosen(float x, float z);
  bool IsNavalBaseChosen() const;

  CMap& m_Map;
  int32_t m_Mode = MODE_NONE;
  CProvinceTemplate* m_Selected = nullptr;
  const CBuilding* m_Building = nullptr;
};
