// CIdler: a screen controller. The application gives the current one a frame each pass of the main loop and
// the window's input; controllers change only between frames (app/application.h).
#pragma once

#include <cstdint>

class CInputEvent;
class CKeyboard;
class CMouse;

class CIdler
{
public:
  virtual ~CIdler() = default;

  // One frame; the main loop passes true.
  virtual void Update(bool frame) = 0;
  // The application's devices, not owned.
  virtual void Init(CMouse* mouse, CKeyboard* keyboard) = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void AfterStart() {}
  virtual void ReservedHook1(int32_t) {}
  virtual void ReservedHook2(int32_t, int32_t) {}
  virtual void HandleInput(CInputEvent& event) {}
};

// The controller of an application that has none yet.
class CNullIdler : public CIdler
{
public:
  void Update(bool) override {}
  void Init(CMouse*, CKeyboard*) override {}
  void Start() override {}
  void Stop() override {}
};
