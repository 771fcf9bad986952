// Test helper: a button observer that notes each notification it hears ("click", "click(b)", "held", ...), a
// check box observer that does the same under its own name ("a:checked", ...), and a mouse-button event as the
// window procedure makes one.
#pragma once

#include "gui/inputevent.h"
#include "gui/observers.h"

#include <string>
#include <vector>

class ButtonRecorder : public CButtonObserver
{
public:
  explicit ButtonRecorder(std::vector<std::string>* notes) : m_Notes(notes) {}
  void OnClick(CButton*) override { Note("click(b)"); }
  void OnClick() override { Note("click"); }
  void OnReservedA() override { Note("reservedA"); }
  void OnPress(CButton*) override { Note("press(b)"); }
  void OnHeld() override { Note("held"); }
  void OnRelease(CButton*) override { Note("release(b)"); }
  void OnRelease() override { Note("release"); }
  void OnReservedB(CButton*) override { Note("reservedB(b)"); }
  void OnReservedB() override { Note("reservedB"); }
  void OnDoubleClick(CButton*) override { Note("double(b)"); }
  void OnDoubleClick() override { Note("double"); }
  void OnRightClick(CButton*) override { Note("right(b)"); }

private:
  void Note(const char* what) { m_Notes->push_back(what); }
  std::vector<std::string>* m_Notes;
};

class CheckBoxRecorder : public CCheckBoxObserver
{
public:
  CheckBoxRecorder(std::vector<std::string>* notes, const char* name) : m_Notes(notes), m_Name(name) {}
  void OnReserved() override { Note("reserved"); }
  void OnChecked() override { Note("checked"); }
  void OnUnchecked() override { Note("unchecked"); }
  void OnClickChecked(CCheckBox*) override { Note("click-checked"); }
  void OnRightClick(CCheckBox*) override { Note("right"); }
  void OnChanged(CCheckBox*) override { Note("changed"); }

private:
  void Note(const char* what) { m_Notes->push_back(m_Name + ":" + what); }
  std::vector<std::string>* m_Notes;
  std::string m_Name;
};

inline CInputEvent MouseButtonEvent(int32_t action, int32_t button)
{
  CInputEvent event;
  event.action = action;
  event.button = button;
  return event;
}
