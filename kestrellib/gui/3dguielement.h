// C3dGuiElement: a screen area of a window whose drawing and input belong entirely to its owner, which draws
// through the element's custom-draw object and hears every event while the pointer is over it.
#pragma once

#include "core/observable.h"
#include "gui/guiobject.h"

#include <cstdint>

class CCustomDraw2dObject;

class CGuiInputObserver
{
public:
  virtual ~CGuiInputObserver() = default;
  virtual void OnInput(CInputEvent& event, CMouse* input) = 0;
};

class C3dGuiElement : public CGuiObject, public CObservable<CGuiInputObserver>
{
public:
  // The drawing object, width by height at (x, y) under the parent (the 2D root without one), is hit-tested for
  // the element and shown; the element itself stays hidden until Show.
  C3dGuiElement(CGuiType* type, CGui* gui, CGraphics* graphics, C2dObject* parent, int32_t width, int32_t height,
                int32_t x, int32_t y);
  ~C3dGuiElement() override;

  // The pointer always counts as over the element: the drawing object's hit test decides.
  void OnCollision(int hit) override;
  // Every input observer hears the event.
  void HandleEvent(CInputEvent& event, CMouse* input) override;
  void Update(CMouse*) override {}
  void Show() override;
  void Hide() override;
  void SetFrame(int32_t) override {}
  int32_t GetFrame() const override { return -1; }
  void SetParentObject(C2dObject* parent) override;
  void SetExclusive(bool) override {}

  void ShowDrawing();
  void HideDrawing();
  CCustomDraw2dObject* GetDrawing() const { return m_Drawing; }
  C2dObject* GetParentObject() const { return m_Parent; }
  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }
  int32_t GetX() const { return m_X; }
  int32_t GetY() const { return m_Y; }

private:
  C2dObject* m_Parent;
  CCustomDraw2dObject* m_Drawing = nullptr;
  CGraphics* m_Graphics;
  int32_t m_Width;
  int32_t m_Height;
  int32_t m_X;
  int32_t m_Y;
};
