// Test helper for the GUI's frame: a screen controller that keeps the window procedure's events and runs the
// GUI manager's update and a drawn frame on them, and a control that shows one sample block registered for
// the 2D pick and notes what reaches it. The pick answers for the previous frame's drawing: scripts move the
// mouse, run a frame, then act.
#pragma once

#include "gui/gui.h"
#include "gui/guiobject.h"
#include "gui/inputevent.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"
#include "support/bareidler.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CGuiTestIdler : public CBareIdler
{
public:
  explicit CGuiTestIdler(CGui* gui) : m_Gui(gui) {}
  void HandleInput(CInputEvent& event) override { m_Events.Append(event); }
  void Update(bool) override
  {
    m_Gui->Update(m_Mouse, m_Keyboard, m_Events);
    DrawFrame(false, nullptr, nullptr);
    m_Events.RemoveAll();
  }
  CList<CInputEvent>& Events() { return m_Events; }
  // GetGui answers null, so there is no tooltip box: the frame tests see only their own drawing.

private:
  CGui* m_Gui;
  CList<CInputEvent> m_Events;
};

// A control named as given, drawn as the sample block at a screen position. Consumes the events its test
// lets it; notes (when it has a list) "name:key <code>", "name:mouse <kind> <action> <button>", "name:update", "name:gained" and
// "name:lost".
class CTestControl : public CGuiObject
{
public:
  CTestControl(CGui* gui, std::string name, int32_t x, int32_t y, std::vector<std::string>* notes)
      : CGuiObject(nullptr, gui), m_Name(std::move(name)), m_Notes(notes)
  {
    CGraphics* graphics = gui->GetGraphics();
    m_Sprite = graphics->CreateSprite("GFX_sample_block", nullptr, false, CString());
    if (m_Sprite != nullptr)
    {
      m_Sprite->SetPosition(x, y);
      graphics->Append2dCollisionObject(this, m_Sprite);
    }
  }
  ~CTestControl() override
  {
    CGraphics* graphics = GetGui()->GetGraphics();
    if (m_Sprite != nullptr && graphics != nullptr)
    {
      graphics->Remove2dCollisionObject(this, m_Sprite);
      graphics->Remove2dObject(m_Sprite, false);
    }
    if (onDelete)
      onDelete();
  }

  void HandleEvent(CInputEvent& event, CMouse*) override
  {
    if (event.isKey == 1)
      Note("key " + std::to_string(event.key));
    else
      Note("mouse " + std::to_string(event.isKey) + " " + std::to_string(event.action) + " " +
           std::to_string(event.button));
    if (onEvent)
      onEvent(event);
    event.handled = consumes(event);
  }
  void Update(CMouse*) override
  {
    if (notesUpdates)
      Note("update");
    if (onUpdate)
      onUpdate();
  }
  void Show() override
  {
    SetVisible(true);
    if (m_Sprite != nullptr)
      m_Sprite->Show();
  }
  void Hide() override
  {
    SetVisible(false);
    if (m_Sprite != nullptr)
      m_Sprite->Hide();
  }
  CString GetName() const override { return CString(m_Name.c_str()); }
  bool CanTakeFocus() const override { return takesFocus; }
  bool WantsHover() const override { return wantsHover; }
  void OnFocusGained() override { Note("gained"); }
  void OnFocusLost() override { Note("lost"); }

  C2dObject* GetSprite() const { return m_Sprite; }

  std::function<bool(const CInputEvent&)> consumes = [](const CInputEvent&) { return false; };
  std::function<void(const CInputEvent&)> onEvent;
  std::function<void()> onUpdate;
  std::function<void()> onDelete;
  bool takesFocus = false;
  bool wantsHover = true;
  bool notesUpdates = false;

private:
  void Note(const std::string& what)
  {
    if (m_Notes != nullptr)
      m_Notes->push_back(m_Name + ":" + what);
  }

  std::string m_Name;
  std::vector<std::string>* m_Notes;
  C2dObject* m_Sprite = nullptr;
};
