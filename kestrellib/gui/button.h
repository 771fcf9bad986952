// TButton and CButton: the clickable GUI object. CButton moves the button through its states on the mouse
// events the manager routes to it and on its keyboard shortcut, and tells its observers (CButtonObserver).
// States: 0 up, 1 down (left press began on it), 2 over, 3 disabled; derived buttons may add their own.
#pragma once

#include "gui/guiobject.h"
#include "gui/observers.h"
#include "system/keyevent.h"

#include <cstdint>

enum EButtonState : int32_t
{
  BUTTON_STATE_UP = 0,
  BUTTON_STATE_DOWN = 1,
  BUTTON_STATE_OVER = 2,
  BUTTON_STATE_DISABLED = 3,
};

class TButton : public CGuiObject, public CButtonObservable
{
public:
  TButton(CGuiType* type, CGui* gui) : CGuiObject(type, gui) {}

  virtual int32_t GetState() const = 0;
  virtual void SetState(int32_t state) = 0;
  virtual void EnableAndSetFrame(int32_t frame) = 0;
  virtual void EnableState() = 0;
  virtual void DisableAndSetFrame(int32_t frame) = 0;
  virtual void DisableState() = 0;
  virtual bool IsDisabledState() const = 0;
  virtual void SetTranslation(float x, float y, float z) = 0;
  virtual void SetPosition(uint32_t packed) = 0;
  virtual void ClearShortcut() = 0;
  // The key record the manager's key translator gives for the key's name.
  virtual void SetShortcut(const CString& name) = 0;
  virtual bool SetSpriteType(const CString& name) = 0;
  virtual CString GetText() const = 0;
  virtual C2dObject* GetSprite() const = 0;
  virtual CString GetTextAlt() const = 0;
  virtual uint32_t GetSpriteSize() const = 0;
  virtual float GetScaleX() const = 0;
  virtual void SetScale(float scale) = 0;
  virtual float GetScaleY() const = 0;
  virtual void SuppressAndHide() = 0;
  virtual void Unsuppress() = 0;
  // An update owners may run instead of the event path.
  virtual void PollState(CMouse* input) = 0;
  // What a derived button does on its own click.
  virtual void OnClicked() = 0;
  // Shows the state.
  virtual void RefreshLook(CMouse* input) = 0;
};

class CButton : public TButton
{
public:
  CButton(CGuiType* type, CGui* gui) : TButton(type, gui) {}
  // Every observer is removed; none is told.
  ~CButton() override;

  int32_t GetState() const override { return m_State; }
  // Every change of state goes through here, so that derived buttons show it.
  void SetState(int32_t state) override { m_State = state; }
  void EnableAndSetFrame(int32_t frame) override;
  // Not while the object is disabled.
  void EnableState() override;
  void DisableAndSetFrame(int32_t frame) override;
  void DisableState() override;
  bool IsDisabledState() const override { return m_State == BUTTON_STATE_DISABLED; }
  void SetTranslation(float, float, float) override {}
  void SetPosition(uint32_t) override {}
  void ClearShortcut() override { m_Shortcut = CKeyEvent(); }
  void SetShortcut(const CString& name) override;
  bool SetSpriteType(const CString&) override { return false; }
  CString GetText() const override { return m_Text; }
  // The label; kept as given (drawn by the buttons that draw one).
  virtual void SetText(const CString& text) { m_Text = text; }
  C2dObject* GetSprite() const override { return nullptr; }
  CString GetTextAlt() const override { return CString(); }
  uint32_t GetSpriteSize() const override { return 0; }
  float GetScaleX() const override { return 1.0f; }
  void SetScale(float) override {}
  float GetScaleY() const override { return 1.0f; }
  // Hide, then hidden by the owner.
  void SuppressAndHide() override;
  // The button is not shown again.
  void Unsuppress() override { m_HiddenByOwner = false; }
  void PollState(CMouse* input) override;
  void OnClicked() override {}

  // Mouse events while the mouse is over the button, and the shortcut. A disabled button swallows what its
  // mask says; in exclusive mode only exclusive buttons take events, and a visible one swallows them all.
  void HandleEvent(CInputEvent& event, CMouse* input) override;
  void Update(CMouse* input) override;
  // Clickable: reacts to the mouse and to its shortcut.
  void SetChildValue(bool value) override { m_Clickable = value; }
  void Disable() override;
  void Enable() override;
  int32_t GetId() const override { return m_Id; }
  void SetId(int32_t id) override { m_Id = id; }
  int32_t GetIdAlias() const override { return m_Id; }
  void SetIdAlias(int32_t id) override { m_Id = id; }
  bool HasObservers() const override { return GetObserverCount() != 0; }

  bool IsHiddenByOwner() const { return m_HiddenByOwner; }
  // Bit 0 key events, bit 1 mouse events (the wheel's excepted).
  void SetDisabledInputMask(int32_t mask) { m_DisabledInputMask = mask; }
  // A sticky button stays down after its click.
  void SetSticky(bool sticky) { m_Sticky = sticky; }
  bool IsSticky() const { return m_Sticky; }
  void SetRightClickEnabled(bool enabled) { m_RightClickEnabled = enabled; }
  void SetDoubleClickEnabled(bool enabled) { m_DoubleClickEnabled = enabled; }
  bool IsClickable() const { return m_Clickable; }
  const CKeyEvent& GetShortcut() const { return m_Shortcut; }
  void SetShortcutKey(const CKeyEvent& key) { m_Shortcut = key; }
  int32_t GetUserInteger() const { return m_UserInteger; }
  void SetUserInteger(int32_t value) { m_UserInteger = value; }

protected:
  bool IsRightPressed() const { return m_RightPressed != 0; }
  void SetRightPressed(bool pressed) { m_RightPressed = pressed ? 1 : 0; }
  void NotifyHeld();
  void NotifyPress();
  void NotifyClick();
  void NotifyRelease();

private:
  bool HandleMouse(const CInputEvent& event);

  bool m_HiddenByOwner = false;
  int32_t m_DisabledInputMask = 2;
  int32_t m_State = BUTTON_STATE_UP;
  int32_t m_UserInteger = 0;
  bool m_Sticky = false;
  int32_t m_RightPressed = 0;
  CKeyEvent m_Shortcut;
  bool m_Moved = false;
  int32_t m_Id = 0;
  bool m_Clickable = true;
  bool m_RightClickEnabled = true;
  bool m_DoubleClickEnabled = true;
  CString m_Text;
};
