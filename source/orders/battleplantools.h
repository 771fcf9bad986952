// The battle plan drawing tool's state and options: the seven tools, the option picked last per tool, and the
// colours, arrow, border and icon types offered by "bp_settings.txt", whose colours become the arrow colours by
// index (a drawing's colour index is the index of a colour option).
#pragma once

#include "core/fixedpoint.h"
#include "core/point.h"
#include "core/string.h"
#include "script/persistent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CBattlePlanManager;
class CInGameIdler;

class CBattlePlanToolOption : public CPersistent
{
public:
  enum EKind : int32_t
  {
    KIND_COLOR = 0,
    KIND_ARROW = 1,
    KIND_BORDER = 2,
    KIND_ICONS = 3,
  };
  // "name": the localisation key of the option button's tooltip.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  virtual int32_t GetKind() const = 0;
  int32_t GetIndex() const { return m_Index; }
  void SetIndex(int32_t index) { m_Index = index; }
  const CString& GetName() const { return m_Name; }

private:
  int32_t m_Index = 0;
  CString m_Name;
};

class CBattlePlanToolColorOption : public CBattlePlanToolOption
{
public:
  // "name", "red", "green", "blue" (fixed point).
  void ReadMember(ScriptReader& reader, int32_t key) override;
  int32_t GetKind() const override { return KIND_COLOR; }
  CFixedPoint GetRed() const { return m_Red; }
  CFixedPoint GetGreen() const { return m_Green; }
  CFixedPoint GetBlue() const { return m_Blue; }

private:
  CFixedPoint m_Red;
  CFixedPoint m_Green;
  CFixedPoint m_Blue;
};

// An arrow, border or icon option: the object type it draws.
template <int32_t kind> class TBattlePlanToolTypeOption : public CBattlePlanToolOption
{
public:
  // "type", "name".
  void ReadMember(ScriptReader& reader, int32_t key) override;
  int32_t GetKind() const override { return kind; }
  const CString& GetType() const { return m_Type; }

private:
  CString m_Type;
};
using CBattlePlanToolArrowOption = TBattlePlanToolTypeOption<CBattlePlanToolOption::KIND_ARROW>;
using CBattlePlanToolBorderOption = TBattlePlanToolTypeOption<CBattlePlanToolOption::KIND_BORDER>;
using CBattlePlanToolIconsOption = TBattlePlanToolTypeOption<CBattlePlanToolOption::KIND_ICONS>;

class CBattlePlanToolSettings
{
public:
  enum ETool : int32_t
  {
    TOOL_SELECT = 0,
    TOOL_ARROWS = 1,
    TOOL_BORDERS = 2,
    TOOL_ICONS = 3,
    TOOL_COLORS = 4,
    TOOL_TEXT = 5,
    TOOL_ERASE = 6,
    TOOL_COUNT = 7,
  };

  CBattlePlanToolSettings(CBattlePlanManager* manager, CInGameIdler* idler) : m_Manager(manager), m_Idler(idler) {}
  CBattlePlanToolSettings(const CBattlePlanToolSettings&) = delete;
  CBattlePlanToolSettings& operator=(const CBattlePlanToolSettings&) = delete;
  ~CBattlePlanToolSettings();

  // The blocks "tool_color", "tool_arrow", "tool_borders" and "tool_icons", in any order, each with an "icon"
  // and its "option" blocks (a block given twice adds to the same list). False, every list empty, without a file.
  bool Load(const CString& path);
  // The arrow colours become the colour options, in order.
  void RegisterColors() const;

  // 0 for a tool without options.
  int32_t GetOptionCount(int32_t tool) const;
  // Null outside the tool's list.
  const CBattlePlanToolOption* GetOption(int32_t tool, int32_t index) const;
  // The current tool's selected option; null for a tool without options or an empty list.
  const CBattlePlanToolOption* GetCurrentOption() const;
  // The sprite of the tool's option buttons; empty for a tool without options.
  const CString& GetToolIcon(int32_t tool) const;

  int32_t GetTool() const { return m_Tool; }
  void SetTool(int32_t tool) { m_Tool = tool; }
  // The option picked last for the tool; for the colours tool the colour index of new drawings.
  int32_t GetSelectedOption(int32_t tool) const;
  void SetSelectedOption(int32_t tool, int32_t index);
  bool IsDragging() const { return m_Dragging; }
  void SetDragging(bool dragging) { m_Dragging = dragging; }
  const CPoint<float>& GetDragStart() const { return m_DragStart; }
  void SetDragStart(const CPoint<float>& start) { m_DragStart = start; }
  bool IsNewText() const { return m_NewText; }
  void SetNewText(bool newText) { m_NewText = newText; }
  const CString& GetText() const { return m_Text; }
  void SetText(const CString& text) { m_Text = text; }
  float GetRotation() const { return m_Rotation; }
  void SetRotation(float rotation) { m_Rotation = rotation; }
  float GetTextScale() const { return m_TextScale; }
  void SetTextScale(float scale) { m_TextScale = scale; }

private:
  // The tool's list, or null for a tool without options.
  const std::vector<std::unique_ptr<CBattlePlanToolOption>>* OptionsOf(int32_t tool) const;

  int32_t m_Tool = TOOL_SELECT;
  std::array<int32_t, TOOL_COUNT> m_SelectedOptions{};
  bool m_Dragging = false;
  CPoint<float> m_DragStart;
  CBattlePlanManager* m_Manager;
  CInGameIdler* m_Idler;
  // By tool: colours, arrows, borders, icons.
  std::vector<std::unique_ptr<CBattlePlanToolOption>> m_ColorOptions;
  std::vector<std::unique_ptr<CBattlePlanToolOption>> m_ArrowOptions;
  std::vector<std::unique_ptr<CBattlePlanToolOption>> m_BorderOptions;
  std::vector<std::unique_ptr<CBattlePlanToolOption>> m_IconOptions;
  CString m_ColorIcon;
  CString m_ArrowIcon;
  CString m_BorderIcon;
  CString m_IconIcon;
  bool m_NewText = false;
  CString m_Text;
  float m_Rotation = 0.0f;
  float m_TextScale = 2.0f;
};
