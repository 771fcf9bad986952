// CConsole: the developer console of the screen controllers that show the map: one edit line ("console_edit")
// and a list of the last output lines ("console_list", each row a "ConsoleText" window), both in the window
// "console_window". A typed line is
// trimmed, kept in the history and in "console_history.txt", split at its blanks and run as a command of the
// table in consolecommands.cpp; in a game of several machines only the commands before the multiplayer rule run.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"

#include <cstdint>
#include <deque>
#include <vector>

class CEditBox;
class CFixedWindow;
class CGui;
class CGuiListbox;
class CInputEvent;
class CTorGraphics;
class CTorIdler;

// One output line: a "ConsoleText" row whose text box shows the text, line breaks and all.
class CConsoleMemberOption : public CStandardlistboxItem
{
public:
  static constexpr const char* WINDOW = "ConsoleText";
  static constexpr const char* TEXT = "console_text";

  CConsoleMemberOption(CGui* gui, const CString& text);
  const CString& GetText() const { return m_Text; }

private:
  CString m_Text;
};

class CConsole
{
public:
  static constexpr const char* WINDOW = "console_window";
  static constexpr const char* LIST = "console_list";
  static constexpr const char* EDIT = "console_edit";
  static constexpr const char* HISTORY_FILE = "console_history.txt";
  static constexpr int32_t LINE_LIMIT = 10;
  static constexpr int32_t HISTORY_LIMIT = 10;
  // The characters that show and hide the console; the edit line never takes them.
  static constexpr char SECTION_SIGN = '\xA7';
  static constexpr char GRAVE_ACCENT = '`';

  // Hidden, with no lines and the history of the history file (its last line the most recent). owner is the
  // screen controller the commands act on; none of the pointers is owned.
  CConsole(CTorGraphics* graphics, CGui* gui, CTorIdler& owner);
  CConsole(const CConsole&) = delete;
  CConsole& operator=(const CConsole&) = delete;
  // Destroy.
  ~CConsole();

  void Show();
  void Hide();
  bool IsVisible() const { return m_Visible; }
  // The edit line and the list laid out again, the list at its last row.
  void Refresh();
  void ClearLines();
  // At the end of the list; the oldest line goes when there are more than the limit.
  void AddLine(const CString& text);
  void ShowOlderHistoryEntry();
  void ShowNewerHistoryEntry();
  // The edit line's confirmation: the typed line recorded and run.
  void HandleLine();
  // The lines, the edit line and the history given up; safe to call twice.
  void Destroy();
  // The GUI manager went first, with the list and the edit line: they are forgotten, not touched.
  void ForgetGui();

  // The console's keys of a screen controller's frame: with the console shown and historyKeys, the up and down
  // keys walk the history; the section sign (and, with graveToo, the grave accent) typed shows or hides it. True
  // when the event was the console's.
  bool HandleKey(const CInputEvent& event, bool historyKeys, bool graveToo);

  CTorIdler& GetOwner() const { return m_Owner; }
  CTorGraphics* GetGraphics() const { return m_Graphics; }
  CGui* GetGui() const { return m_Gui; }
  CEditBox* GetEditLine() const { return m_Edit; }
  CGuiListbox* GetList() const { return m_List; }
  CFixedWindow* GetWindow() const { return m_Window; }
  // The output lines, oldest first.
  std::vector<CString> GetLines() const;
  // The most recent first.
  const std::deque<CString>& GetHistory() const { return m_History; }
  int32_t GetHistoryPosition() const { return m_HistoryPosition; }
  // A window of the layout's type shown for a look at it, the one before closed; false for no such type.
  bool OpenTestWindow(const CString& type);
  void CloseTestWindow();
  CFixedWindow* GetTestWindow() const { return m_TestWindow; }
  const CString& GetLastReloadedFile() const { return m_LastReloadedFile; }
  void SetLastReloadedFile(const CString& file) { m_LastReloadedFile = file; }
  // The typed line's tokens: split at every blank, empty ones kept.
  static std::vector<CString> Tokenise(const CString& line);

private:
  void LoadHistory();
  void AppendToHistoryFile(const CString& line) const;
  void ShowHistoryEntry();
  void OnReserved() {}
  void OnTextChanged() {}
  bool IsKnown(const void* object) const;

  CString m_LastReloadedFile;
  CTorGraphics* m_Graphics;
  CGui* m_Gui;
  CTorIdler& m_Owner;
  CFixedWindow* m_Window = nullptr;
  CFixedWindow* m_TestWindow = nullptr;
  CGuiListbox* m_List = nullptr;
  CTextBufferObserverGlue<CConsole> m_EditGlue;
  CEditBox* m_Edit = nullptr;
  int32_t m_LineLimit = LINE_LIMIT;
  bool m_Visible = false;
  std::deque<CString> m_History;
  int32_t m_HistoryPosition = -1;
};
