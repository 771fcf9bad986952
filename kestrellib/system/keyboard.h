// CKeyboard: the keyboard device. The window-message form (CWindowsKeyboard) keeps a down table and a
// pressed-this-pass table from key messages and clears them with the platform's key state; the null form
// answers nothing until the application's devices start.
#pragma once

#include "core/array.h"
#include "core/observable.h"
#include "core/string.h"
#include "system/keyevent.h"
#include "system/windowmessages.h"

#include <cstdint>

class CKeyPressObserver
{
public:
  virtual ~CKeyPressObserver() = default;
  virtual void OnKeyPressed(int32_t key) = 0;
};

class CKeyReleaseObserver
{
public:
  virtual ~CKeyReleaseObserver() = default;
  virtual void OnKeyReleased(int32_t key) = 0;
};

class CKeyboard : public CObservable<CKeyPressObserver>
{
public:
  ~CKeyboard() override = default;

  void AddReleaseObserver(CKeyReleaseObserver* observer) { m_ReleaseObservers.AddObserver(observer); }
  bool RemoveReleaseObserver(CKeyReleaseObserver* observer) { return m_ReleaseObservers.RemoveObserver(observer); }
  CNoClassObservable* GetReleaseClassObservable() { return m_ReleaseObservers.GetClassObservable(); }

  virtual bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
  virtual bool Update() = 0;
  virtual bool WasPressed(int32_t key) = 0;
  virtual bool WasPressedOrReleased(int32_t key, bool pressed) = 0;
  virtual bool AnyKeyPressed() = 0;
  virtual bool IsKeyDown(int32_t key) = 0;
  virtual bool IsShiftDown() = 0;
  virtual bool IsAltDown() = 0;
  virtual bool IsCtrlDown() = 0;
  // The keys pressed in the last poll that read any.
  virtual CArray<int32_t> GetPressedKeys() = 0;
  virtual CKeyEvent KeyEventFromName(const CString& name) = 0;

protected:
  CObservable<CKeyReleaseObserver> m_ReleaseObservers;
  CArray<int32_t> m_PressedKeys;
};

class CNullKeyboard : public CKeyboard
{
public:
  bool HandleMessage(uint32_t, WPARAM, LPARAM) override { return false; }
  bool Update() override { return false; }
  bool WasPressed(int32_t) override { return false; }
  bool WasPressedOrReleased(int32_t, bool) override { return false; }
  bool AnyKeyPressed() override { return false; }
  bool IsKeyDown(int32_t) override { return false; }
  bool IsShiftDown() override { return false; }
  bool IsAltDown() override { return false; }
  bool IsCtrlDown() override { return false; }
  CArray<int32_t> GetPressedKeys() override { return {}; }
  CKeyEvent KeyEventFromName(const CString&) override { return {}; }
};

// The platform's asynchronous key state. The platform gives the real one; tests a fake.
class KeyStateInterface
{
public:
  virtual ~KeyStateInterface() = default;
  // False when the key (a virtual-key code) is neither held now nor was pressed since the previous query.
  virtual bool GetAsyncKeyState(int32_t virtualKey) = 0;
};

class CWindowsKeyboard : public CKeyboard
{
public:
  // The key state is not owned.
  explicit CWindowsKeyboard(KeyStateInterface* keyState);

  bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;
  bool Update() override;
  bool WasPressed(int32_t key) override;
  // The second argument is not used: a key-down message is the only event this form sees.
  bool WasPressedOrReleased(int32_t key, bool pressed) override;
  bool AnyKeyPressed() override;
  bool IsKeyDown(int32_t key) override;
  bool IsShiftDown() override;
  bool IsAltDown() override;
  bool IsCtrlDown() override;
  // Always empty: this form notifies no observer and keeps no list.
  CArray<int32_t> GetPressedKeys() override { return {}; }
  CKeyEvent KeyEventFromName(const CString& name) override;

private:
  void SetDown(uint64_t key);

  KeyStateInterface* m_KeyState;
  bool m_Down[256] = {};
  bool m_Pressed[256] = {};
};

// The key record of a key name of the data files ("UP", "F1", a single character, ...); (0, 0) when unknown.
CKeyEvent KeyEventFromKeyName(const CString& name);
