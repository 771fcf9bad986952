// The observer interfaces through which controls report to screens, their observable bases, and the glue
// objects with which an owner forwards notifications to its own member functions. A notification that comes as
// a pair (without and with the control) goes out in two passes: the whole list hears the first form, then the
// whole list the second. Interfaces keep every notification in its place, the never-raised ones too: owners
// and glues are written against these slots.
#pragma once

#include "core/observable.h"

#include <cstdint>

class CButton;
class CChatMessage;
class CCheckBox;

// No class observable is ever installed for these; the types keep the observables apart.
class CButtonClassObservable
{
};
class CWindowClassObservable
{
};

class CButtonObserver
{
public:
  virtual ~CButtonObserver() = default;
  // A left press and release over the button, or its shortcut; follows OnClick().
  virtual void OnClick(CButton* button) {}
  virtual void OnClick() = 0;
  virtual void OnReservedA() = 0;
  // Follows OnHeld() at a left press.
  virtual void OnPress(CButton* button) {}
  // At the left press, then every frame while the button is held down.
  virtual void OnHeld() = 0;
  // Follows OnRelease(): the left button went up over the button, wherever the press began.
  virtual void OnRelease(CButton* button) {}
  virtual void OnRelease() = 0;
  virtual void OnReservedB(CButton* button) {}
  virtual void OnReservedB() = 0;
  virtual void OnDoubleClick(CButton* button) {}
  virtual void OnDoubleClick() {}
  virtual void OnRightClick(CButton* button) {}
};

class CCheckBoxObserver
{
public:
  virtual ~CCheckBoxObserver() = default;
  virtual void OnReserved() = 0;
  virtual void OnChecked() = 0;
  virtual void OnUnchecked() = 0;
  // A left click checked the box; before OnChecked().
  virtual void OnClickChecked(CCheckBox* box) = 0;
  virtual void OnRightClick(CCheckBox* box) = 0;
  // After OnChecked() or OnUnchecked(), whatever caused the change.
  virtual void OnChanged(CCheckBox* box) = 0;
};

class CScrollbarObserver;
using CScrollbarObservable = CObservable<CScrollbarObserver>;

class CScrollbarObserver
{
public:
  virtual ~CScrollbarObserver() = default;
  // After every observer had OnValueChanged.
  virtual void OnScroll() = 0;
  // value in thousandths.
  virtual void OnValueChanged(CScrollbarObservable* observable, int32_t value) {}
  virtual void OnReservedA(int32_t first, int32_t second) {}
  virtual void OnReservedB(int32_t first, int32_t second) {}
};

class COptionObservable;

class COptionObserver
{
public:
  virtual ~COptionObserver() = default;
  virtual void OnSelected(COptionObservable* option) = 0;
  virtual void OnDeselected(COptionObservable* option) = 0;
};

// The selectable part of an option. The flag changes before the first observer hears of it, so that an observer
// reads the new state; SetSelected tells nobody, which lets a choice clear its other options quietly.
class COptionObservable : public CObservable<COptionObserver>
{
public:
  // Every observer hears it, even when the option was selected already.
  void Select()
  {
    m_Selected = true;
    Notify([this](COptionObserver* observer) { observer->OnSelected(this); });
  }
  void Deselect()
  {
    m_Selected = false;
    Notify([this](COptionObserver* observer) { observer->OnDeselected(this); });
  }
  bool IsSelected() const { return m_Selected; }
  // Entries that change their look with the flag override it and call this one first.
  virtual void SetSelected(bool selected) { m_Selected = selected; }
  virtual void OptionHook() {}

private:
  bool m_Selected = false;
};

class CRadioButtonGroupObserver
{
public:
  virtual ~CRadioButtonGroupObserver() = default;
  virtual void OnSelectionChanged() = 0;
};

class CTextBufferObserver
{
public:
  virtual ~CTextBufferObserver() = default;
  virtual void OnReserved() = 0;
  virtual void OnTextChanged() = 0;
  virtual void OnReturn() = 0;
};

class CChatMessageObserver
{
public:
  virtual ~CChatMessageObserver() = default;
  virtual void OnChatMessage(CChatMessage* message) = 0;
};

class CWindowObserver
{
public:
  virtual ~CWindowObserver() = default;
  // The window was hidden.
  virtual void OnWindowClosed() {}
  virtual void OnMouseWheel(float amount) {}
  // Never sent by the engine's windows.
  virtual void OnReserved() {}
};

using CButtonObservable = CObservable<CButtonObserver, CButtonClassObservable>;
using CWindowObservable = CObservable<CWindowObserver, CWindowClassObservable>;

namespace observerglue
{
// Calls the member on the owner unless it is null.
template <typename T, typename TMember, typename... TArgs>
void Forward(T* owner, TMember member, TArgs... args)
{
  if (member != nullptr)
    (owner->*member)(args...);
}
} // namespace observerglue

// OnPress(CButton*), OnRelease(CButton*) and OnReservedB(CButton*) are not forwarded.
template <typename T> class CButtonObserverGlue : public CButtonObserver
{
public:
  using Plain = void (T::*)();
  using WithButton = void (T::*)(CButton*);

  CButtonObserverGlue(T* owner, Plain onClick, Plain onHeld = nullptr, Plain onRelease = nullptr,
                      Plain onReservedA = nullptr, Plain onReservedB = nullptr, Plain onDoubleClick = nullptr,
                      WithButton onClickButton = nullptr, WithButton onRightClick = nullptr,
                      WithButton onDoubleClickButton = nullptr)
      : m_Owner(owner), m_OnClick(onClick), m_OnHeld(onHeld), m_OnRelease(onRelease), m_OnReservedA(onReservedA),
        m_OnReservedB(onReservedB), m_OnDoubleClick(onDoubleClick), m_OnClickButton(onClickButton),
        m_OnRightClick(onRightClick), m_OnDoubleClickButton(onDoubleClickButton)
  {
  }

  void OnClick() override { observerglue::Forward(m_Owner, m_OnClick); }
  void OnHeld() override { observerglue::Forward(m_Owner, m_OnHeld); }
  void OnRelease() override { observerglue::Forward(m_Owner, m_OnRelease); }
  void OnReservedA() override { observerglue::Forward(m_Owner, m_OnReservedA); }
  void OnReservedB() override { observerglue::Forward(m_Owner, m_OnReservedB); }
  void OnDoubleClick() override { observerglue::Forward(m_Owner, m_OnDoubleClick); }
  void OnClick(CButton* button) override { observerglue::Forward(m_Owner, m_OnClickButton, button); }
  void OnRightClick(CButton* button) override { observerglue::Forward(m_Owner, m_OnRightClick, button); }
  void OnDoubleClick(CButton* button) override { observerglue::Forward(m_Owner, m_OnDoubleClickButton, button); }

private:
  T* m_Owner;
  Plain m_OnClick;
  Plain m_OnHeld;
  Plain m_OnRelease;
  Plain m_OnReservedA;
  Plain m_OnReservedB;
  Plain m_OnDoubleClick;
  WithButton m_OnClickButton;
  WithButton m_OnRightClick;
  WithButton m_OnDoubleClickButton;
};

template <typename T> class CCheckBoxObserverGlue : public CCheckBoxObserver
{
public:
  using Plain = void (T::*)();
  using WithBox = void (T::*)(CCheckBox*);

  CCheckBoxObserverGlue(T* owner, Plain onReserved, Plain onChecked, Plain onUnchecked, WithBox onClickChecked,
                        WithBox onRightClick, WithBox onChanged)
      : m_Owner(owner), m_OnReserved(onReserved), m_OnChecked(onChecked), m_OnUnchecked(onUnchecked),
        m_OnClickChecked(onClickChecked), m_OnRightClick(onRightClick), m_OnChanged(onChanged)
  {
  }

  void OnReserved() override { observerglue::Forward(m_Owner, m_OnReserved); }
  void OnChecked() override { observerglue::Forward(m_Owner, m_OnChecked); }
  void OnUnchecked() override { observerglue::Forward(m_Owner, m_OnUnchecked); }
  void OnClickChecked(CCheckBox* box) override { observerglue::Forward(m_Owner, m_OnClickChecked, box); }
  void OnRightClick(CCheckBox* box) override { observerglue::Forward(m_Owner, m_OnRightClick, box); }
  void OnChanged(CCheckBox* box) override { observerglue::Forward(m_Owner, m_OnChanged, box); }

private:
  T* m_Owner;
  Plain m_OnReserved;
  Plain m_OnChecked;
  Plain m_OnUnchecked;
  WithBox m_OnClickChecked;
  WithBox m_OnRightClick;
  WithBox m_OnChanged;
};

// A null OnScroll member is skipped like every other.
template <typename T> class CScrollbarObserverGlue : public CScrollbarObserver
{
public:
  using Plain = void (T::*)();
  using WithValue = void (T::*)(CScrollbarObservable*, int32_t);
  using WithPair = void (T::*)(int32_t, int32_t);

  CScrollbarObserverGlue(T* owner, Plain onScroll, WithValue onValueChanged = nullptr,
                         WithPair onReservedA = nullptr, WithPair onReservedB = nullptr)
      : m_Owner(owner), m_OnScroll(onScroll), m_OnValueChanged(onValueChanged), m_OnReservedA(onReservedA),
        m_OnReservedB(onReservedB)
  {
  }

  void OnScroll() override { observerglue::Forward(m_Owner, m_OnScroll); }
  void OnValueChanged(CScrollbarObservable* observable, int32_t value) override
  {
    observerglue::Forward(m_Owner, m_OnValueChanged, observable, value);
  }
  void OnReservedA(int32_t first, int32_t second) override
  {
    observerglue::Forward(m_Owner, m_OnReservedA, first, second);
  }
  void OnReservedB(int32_t first, int32_t second) override
  {
    observerglue::Forward(m_Owner, m_OnReservedB, first, second);
  }

private:
  T* m_Owner;
  Plain m_OnScroll;
  WithValue m_OnValueChanged;
  WithPair m_OnReservedA;
  WithPair m_OnReservedB;
};

template <typename T> class CRadioButtonGroupObserverGlue : public CRadioButtonGroupObserver
{
public:
  using Plain = void (T::*)();

  CRadioButtonGroupObserverGlue(T* owner, Plain onSelectionChanged)
      : m_Owner(owner), m_OnSelectionChanged(onSelectionChanged)
  {
  }

  void OnSelectionChanged() override { observerglue::Forward(m_Owner, m_OnSelectionChanged); }

private:
  T* m_Owner;
  Plain m_OnSelectionChanged;
};

template <typename T> class CTextBufferObserverGlue : public CTextBufferObserver
{
public:
  using Plain = void (T::*)();

  CTextBufferObserverGlue(T* owner, Plain onReserved, Plain onTextChanged, Plain onReturn)
      : m_Owner(owner), m_OnReserved(onReserved), m_OnTextChanged(onTextChanged), m_OnReturn(onReturn)
  {
  }

  void OnReserved() override { observerglue::Forward(m_Owner, m_OnReserved); }
  void OnTextChanged() override { observerglue::Forward(m_Owner, m_OnTextChanged); }
  void OnReturn() override { observerglue::Forward(m_Owner, m_OnReturn); }

private:
  T* m_Owner;
  Plain m_OnReserved;
  Plain m_OnTextChanged;
  Plain m_OnReturn;
};

template <typename T> class CChatMessageObserverGlue : public CChatMessageObserver
{
public:
  using WithMessage = void (T::*)(CChatMessage*);

  CChatMessageObserverGlue(T* owner, WithMessage onChatMessage) : m_Owner(owner), m_OnChatMessage(onChatMessage) {}

  void OnChatMessage(CChatMessage* message) override { observerglue::Forward(m_Owner, m_OnChatMessage, message); }

private:
  T* m_Owner;
  WithMessage m_OnChatMessage;
};
