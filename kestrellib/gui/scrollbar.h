// CScrollbar: the scroll bar or slider built from a "scrollbarType". Its parts are controls of their own (the
// two arrows, the slider and the track, and up to three indicator icons) below a 2D node of the bar's. It keeps
// a value in thousandths inside a range with a step, moves the slider to show it, changes it on arrow clicks
// (repeating while an arrow is held), on a click on the track and on dragging the slider, and tells its
// observers: OnValueChanged to each, then OnScroll to each.
#pragma once

#include "gui/button.h"
#include "gui/guiobject.h"
#include "gui/observers.h"

#include <cstdint>
#include <memory>

class C2dObject;
class CClock;
class CGraphics;
class CIcon;
class CPlainSpriteButton;
class CScrollbarType;
class CTextButton;
class CTooltipSpriteButton;

class CScrollbar : public CGuiObject, public CScrollbarObservable
{
public:
  // In thousandths; count is the number of positions.
  struct SRange
  {
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t step = 0;
    int32_t count = 1;
  };

  // A float as thousandths: floor((x + 0.0005) * 1000).
  static int32_t ToThousandths(float value);
  // The range with its position count; a step of 0 gives one position.
  static SRange MakeRange(int32_t minimum, int32_t maximum, int32_t step);

  // The parts that the type can build, below the bar's node at the packed position (x low, y high), hidden.
  CScrollbar(CScrollbarType* type, CGraphics* graphics, CGui* gui, uint32_t position);
  ~CScrollbar() override;

  float GetValue() const { return static_cast<float>(m_Value) / 1000.0f; }
  int32_t GetValueThousandths() const { return m_Value; }
  // Stores the range unchanged, both limits at its ends, the value clamped into it; nobody is told.
  void SetRange(int32_t minimum, int32_t maximum, int32_t step, int32_t count);
  const SRange& GetRange() const { return m_Range; }
  // In thousandths: snapped to the steps inside the limits in use; with notify every observer hears of it, even
  // when the value stays.
  void SetValue(int32_t value, bool byUser, bool notify);
  void SetValue(float value, bool byUser, bool notify) { SetValue(ToThousandths(value), byUser, notify); }
  int32_t GetLowerLimit() const { return m_LowerLimit; }
  int32_t GetUpperLimit() const { return m_UpperLimit; }
  void SetLowerLimit(int32_t limit);
  void SetUpperLimit(int32_t limit);
  bool UsesRangeLimit() const { return m_UseRangeLimit; }
  void SetUseRangeLimit(bool use);
  int32_t GetRecommendedValue() const { return m_RecommendedValue; }
  void SetRecommendedValue(int32_t value);
  // OnScroll to every observer, and nothing else.
  void NotifyScroll();

  // -1 in a half keeps the size asked for last; any other negative half becomes 40.
  void SetSize(uint32_t packed);
  void SetPosition(uint32_t packed);
  void Lock();
  void Unlock();
  bool IsLocked() const { return m_Locked; }
  float GetMinValue() const { return static_cast<float>(m_Range.minimum) / 1000.0f; }
  float GetMaxValue() const { return static_cast<float>(m_Range.maximum) / 1000.0f; }
  float GetStepSize() const { return static_cast<float>(m_Range.step) / 1000.0f; }
  CTooltipSpriteButton* GetSlider() const { return m_Slider; }
  CPlainSpriteButton* GetTrack() const { return m_Track; }
  CTextButton* GetIncreaseButton() const { return m_Increase; }
  CTextButton* GetDecreaseButton() const { return m_Decrease; }
  CIcon* GetLowerIndicator() const { return m_LowerIndicator; }
  CIcon* GetUpperIndicator() const { return m_UpperIndicator; }
  CIcon* GetRecommendedIndicator() const { return m_RecommendedIndicator; }
  // The arrows, the track and the slider.
  void SetEnabled(bool enabled);
  // The flag, cleared by reading it.
  bool WasChangedByUser();
  bool IsSliderDisabled() const;
  void DisableSlider();
  void ResetToDefault() { SetValue(m_DefaultValue, true, true); }
  // From now on a press on the track beside the slider leaves the value; dragging the slider still moves it.
  void DisableTrackClick();
  // The wheel turned over the bar's window: each notch away from the user is an arrow step towards the lower
  // value, as the top arrow of a vertical bar gives; observers hear of it.
  void OnMouseWheel(float amount);
  // The slider's offset along the free length, and that length.
  float GetSliderPixel() const { return m_SliderPixel; }
  int32_t GetFreeLength() const;
  uint32_t GetSize() const;

  void HandleEvent(CInputEvent& event, CMouse* input) override {}
  void Update(CMouse* input) override { m_Input = input; }
  void Destroy() override;
  void Show() override;
  void Hide() override;
  uint32_t GetPosition() const override;
  uint32_t GetDrawnPosition() const override { return GetPosition(); }
  void SetParentObject(C2dObject* parent) override;
  void RaiseSprite() override;
  void LowerSprite() override;
  void SetScope(const CString& scope) override;
  void SetChildValue(bool value) override;

private:
  void MoveBy(int32_t delta, bool byUser, bool notify);
  void Step(int32_t sign);
  void OnIncrease() { Step(1); }
  void OnDecrease() { Step(-1); }
  void Repeat(int32_t sign);
  void OnIncreaseHeld() { Repeat(1); }
  void OnDecreaseHeld() { Repeat(-1); }
  void StopRepeat();
  void OnDragStart();
  void OnDragEnd() { m_Dragging = false; }
  void OnTrackClick();
  void OnLockLook();
  void OnLockLookButton(CButton*) { OnLockLook(); }
  void Drag();
  void PlaceParts();
  void UpdateSliderPixel();
  void LayoutSlider();
  void PlaceIndicators();
  // The pixel of a value along the free length.
  float PixelOf(int32_t value) const;
  template <typename Visit> void ForEachPart(Visit&& visit) const;
  template <typename Visit> void ForEachIndicator(Visit&& visit) const;

  CButtonObserverGlue<CScrollbar> m_TrackGlue;
  CButtonObserverGlue<CScrollbar> m_SliderGlue;
  CButtonObserverGlue<CScrollbar> m_IncreaseGlue;
  CButtonObserverGlue<CScrollbar> m_DecreaseGlue;
  bool m_Dragging = false;
  CGraphics* m_Graphics;
  CScrollbarType* m_ScrollbarType;
  float m_X;
  float m_Y;
  float m_SliderPixel = 0.0f;
  // The slider's position across the bar: y for horizontal bars, x for vertical ones.
  int32_t m_SliderLine = 0;
  uint32_t m_IndicatorOffset = 0;
  uint32_t m_RecommendedOffset = 0;
  CTooltipSpriteButton* m_Slider = nullptr;
  CPlainSpriteButton* m_Track = nullptr;
  CTextButton* m_Decrease = nullptr;
  CTextButton* m_Increase = nullptr;
  CIcon* m_LowerIndicator = nullptr;
  CIcon* m_UpperIndicator = nullptr;
  CIcon* m_RecommendedIndicator = nullptr;
  std::unique_ptr<CClock> m_RepeatTimer;
  int32_t m_DragStartX = 0;
  int32_t m_DragStartY = 0;
  CMouse* m_Input = nullptr;
  int16_t m_Height;
  int16_t m_Width;
  int32_t m_Value = 0;
  float m_RepeatInterval = 0.5f;
  float m_RepeatTime = 0.0f;
  SRange m_Range;
  bool m_Horizontal;
  int16_t m_RequestedWidth;
  int16_t m_RequestedHeight;
  bool m_Lockable;
  bool m_DragEnabled;
  bool m_ChangedByUser = false;
  bool m_Locked = false;
  C2dObject* m_Node;
  int32_t m_DefaultValue;
  int32_t m_LowerLimit;
  int32_t m_UpperLimit;
  int32_t m_RecommendedValue = 0;
  bool m_UseRangeLimit;
};
