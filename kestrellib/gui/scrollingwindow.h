// CScrollingWindow: a window that shows its buttons and text boxes through a viewport the size of its background.
// Children reaching past the background are cut at its edges; "Scroll" and "Scroll2" shift them sideways and
// up and down, and four border pieces frame the viewport.
#pragma once

#include "core/string.h"
#include "gui/fixedwindow.h"
#include "gui/observers.h"

#include <cstdint>
#include <utility>
#include <vector>

class C2dObject;
class CButton;
class CGraphics;
class CScrollbar;
class CTextBox;
class CTooltipSpriteButton;
class CWindowType;

class CScrollingWindow : public TWindow
{
public:
  // Builds the background, the borders, the type's buttons (but those named as the background or a border) and
  // text boxes and the two bars, all registered with the manager; the window itself is registered by its builder.
  CScrollingWindow(CWindowType* type, CGraphics* graphics, CGui* gui);
  ~CScrollingWindow() override;

  bool IsFixed() const override { return true; }
  // The children at their own places moved by (x, y) less the scroll offsets; bars and borders round the viewport.
  void SetPosition(uint32_t packed) override;
  void SetMoveable(bool) override {}
  CButton* GetButton(const CString& name) const override;
  CTextBox* GetTextBox(const CString& name) const;
  CIcon* GetIcon(const CString&) const override { return nullptr; }
  CGuiObject* GetCheckBox(const CString&) const override { return nullptr; }
  void KillWindow() override;
  C2dObject* GetRootObject() const override { return m_Root; }
  // The background's size.
  CPoint<int16_t> GetWindowSize() const;
  // The window drags nothing: the mouse is taken and forgotten.
  bool SetMouse(CMouse*) { return true; }

  void HandleEvent(CInputEvent&, CMouse*) override {}
  void Update(CMouse*) override {}
  // Children d + 0.1, bars d + 0.2, the background d, the borders d + 0.01.
  void SetDepth(float depth) override;
  bool IsWindow() const override { return true; }
  void Destroy() override { KillWindow(); }
  void Show() override;
  void Hide() override;
  uint32_t GetPosition() const override { return m_Position; }
  // The buttons first, then the text boxes.
  CGuiObject* FindChild(const CString& name) const override;

  // Some child starts before the viewport's left (top) edge or ends past its right (bottom) edge.
  bool NeedsHorizontalScroll() const;
  bool NeedsVerticalScroll() const;
  // From the leftmost (topmost) child edge to the rightmost (lowest); negative without children.
  int32_t ContentWidth() const;
  int32_t ContentHeight() const;
  // The bars shown as needed, every child's picture cut to the viewport, bars and borders sized.
  void Clip();

  int32_t GetHorizontalOffset() const { return m_OffsetX; }
  int32_t GetVerticalOffset() const { return m_OffsetY; }
  CScrollbar* GetHorizontalScrollbar() const { return m_Horizontal; }
  CScrollbar* GetVerticalScrollbar() const { return m_Vertical; }
  CTooltipSpriteButton* GetBackground() const { return m_Background; }
  const std::vector<CString>& GetKeptNames() const { return m_ThirdNames; }

private:
  struct SChild
  {
    CString name;
    CGuiObject* object;
    // Where the type put it, before the window's place and the scroll.
    int32_t x;
    int32_t y;
  };
  struct SBox
  {
    int32_t left, top, right, bottom;
  };

  void OnHorizontalScroll();
  void OnVerticalScroll();
  // A button's extent on the screen; text boxes draw no picture that the viewport could cut.
  static bool Extent(const SChild& child, SBox& box);
  // The box round every button's extent; inverted (right below left) without one.
  SBox ContentBounds() const;
  template <typename Visit> void ForEachPart(Visit&& visit) const;

  CGraphics* m_Graphics;
  CWindowType* m_WindowType;
  CScrollbarObserverGlue<CScrollingWindow> m_HorizontalGlue;
  CScrollbarObserverGlue<CScrollingWindow> m_VerticalGlue;
  CString m_HorizontalBorderName;
  CString m_VerticalBorderName;
  CTooltipSpriteButton* m_Background = nullptr;
  uint32_t m_Position = 0;
  int16_t m_Width;
  int16_t m_Height;
  float m_Priority;
  std::vector<SChild> m_ChildrenA;
  std::vector<SChild> m_ChildrenB;
  std::vector<CString> m_ThirdNames;
  int16_t m_OffsetX = 0;
  int16_t m_OffsetY = 0;
  CScrollbar* m_Vertical = nullptr;
  CScrollbar* m_Horizontal = nullptr;
  // Upper and lower horizontal pieces, right and left vertical ones.
  CTooltipSpriteButton* m_Borders[4] = {};
  C2dObject* m_Root;
};
