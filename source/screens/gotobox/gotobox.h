// CGotoBox: the province search of the in-game screen. Part of a province's name or its number typed lists the
// matches; a match picked, "goto" or the edit line's confirm centres the map on the province and hides the box.
#pragma once

#include "core/string.h"
#include "gui/observers.h"

#include <cstdint>

class CCheckBox;
class CFixedWindow;
class CGui;
class CInGameIdler;

class CGotoBox
{
public:
  static constexpr const char* WINDOW = "goto_box";
  static constexpr const char* ENTRY = "province_goto_entry";

  // Made hidden; null window where the layouts lack "goto_box".
  CGotoBox(CInGameIdler& controller, CGui* gui);
  ~CGotoBox();
  CGotoBox(const CGotoBox&) = delete;
  CGotoBox& operator=(const CGotoBox&) = delete;

  // In front, shown, the search line taking the keys.
  void Show();
  void Hide();
  bool IsVisible() const;
  // The list made anew for the search line's text.
  void OnTextChanged();
  void OnGoto() { JumpToProvince(false); }
  // The entry's province is jumped to at the next update: the click's box goes with the list.
  void OnEntryClicked(CCheckBox* box);
  // Every frame: the jump an entry's click asked for.
  void Update();
  // The map centred on the chosen province, the number typed or the first province whose name is (exact) or
  // begins with the text; the line emptied and the box hidden either way.
  void JumpToProvince(bool exact);
  CFixedWindow* GetWindow() const { return m_Window; }

private:
  void AddEntry(int32_t province);
  void ClearEntries();

  CInGameIdler& m_Controller;
  CGui* m_Gui;
  CFixedWindow* m_Window = nullptr;
  int32_t m_Chosen = -1;
  int32_t m_Pending = -1;
  // The box's own change of the search line lists nothing.
  bool m_Editing = false;
  CButtonObserverGlue<CGotoBox> m_GotoObserver{this, &CGotoBox::OnGoto};
  CButtonObserverGlue<CGotoBox> m_CancelObserver{this, &CGotoBox::Hide};
  CTextBufferObserverGlue<CGotoBox> m_EditObserver{this, &CGotoBox::OnTextChanged, &CGotoBox::OnTextChanged,
                                                   &CGotoBox::OnGoto};
  CCheckBoxObserverGlue<CGotoBox> m_EntryObserver{this, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  &CGotoBox::OnEntryClicked};
};
