// CMessageLog: the menu bar's message log ("messagelog_window" with its list "messagelog"): the lines of the kept
// messages whose category its filter shows, the category boxes that set the filter (a checked box hides its
// category), and the toggle between the window and the menu bar's "OPENbutton".
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CFixedWindow;
class CInGameIdler;
class CGuiListbox;
class CMessage;

class CMessageLog
{
public:
  static constexpr int32_t CATEGORY_COUNT = 6;
  // The most lines the list keeps after an addition; a rebuild shows one message more than this.
  static constexpr int32_t LINE_LIMIT = 100;

  // The filter from the settings' categories (1 shows, 0 hides), extended with zeros to six; the boxes follow it.
  // The controller is not owned.
  CMessageLog(CInGameIdler* idler, CFixedWindow* menuBar, const std::vector<int32_t>& filter);

  // A message the log keeps: its lines when its category is shown, the log's window or its open button shown,
  // then the list trimmed.
  void OnMessageKept(const CMessage& message);
  // Each frame: the boxes set the filter; a change rebuilds the list from the kept messages. The toggle may
  // act again.
  void Update(const std::deque<std::unique_ptr<CMessage>>& kept);
  // Once a frame: the window hides and the open button shows, or the reverse.
  void Toggle();
  bool IsOpen() const { return m_Open; }
  // The list refilled from the kept messages, oldest first, the filter's categories only, at most one message
  // past the line limit.
  void Rebuild(const std::deque<std::unique_ptr<CMessage>>& kept);
  const std::vector<int32_t>& GetFilter() const { return m_Filter; }
  CGuiListbox* GetList() const { return m_List; }

private:
  void AddLines(const CMessage& message);
  void Trim();
  void ShowWindowOrButton();

  CInGameIdler* m_Idler;
  CFixedWindow* m_MenuBar;
  CFixedWindow* m_Window = nullptr;
  CGuiListbox* m_List = nullptr;
  std::vector<int32_t> m_Filter;
  bool m_Open = false;
  bool m_Toggled = false;
};
