/*
 * Runs a scrollbar built from two arrows, a slider, a track and up to three marker icons, all hung
 * below one 2D node. Values are whole thousandths; arrows, wheel, drag and SetValue all end in
 * MoveBy, which limits, snaps and notifies. The value is then turned into a pixel offset from the
 * end of the first arrow, and LayoutSlider moves the slider there. The layout methods work from
 * the parts' present sizes and positions, so the arrows have to be placed before the slider and
 * the markers. Destroy must come before the destructor, because only it takes the glues off the
 * parts.
 */
#include "gui/scrollbar.h"

#include "gui/controlsprite.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/scrollbartype.h"
#include "gui/textbutton.h"
#include "gui/tooltipspritebutton.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"
#include "scene/sprite.h"
#include "system/clock.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/systeminterface.h"

#include <algorithm>
#include <cmath>

namespace
{
// Placement of a part that may be missing: a missing one sits at the fallback and takes no room.
struct SPlace
{
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

SPlace PlaceOf(const CButton* part, int32_t fallbackX, int32_t fallbackY)
{
  if (part == nullptr)
    return {fallbackX, fallbackY, 0, 0};
  // Both size and position come packed from the part, so the values are signed 16-bit.
  const uint32_t size = part->GetSpriteSize();
  return {PackedX(part->GetPosition()), PackedY(part->GetPosition()), PackedX(size), PackedY(size)};
}

constexpr int32_t FALLBACK_SIZE = 40;
} // namespace

int32_t CScrollbar::ToThousandths(float value)
{
  // Adding half a thousandth before the floor rounds to the nearest: 0.29f, stored slightly below
  // 0.29, still gives 290, and -0.5 gives -500.
  return static_cast<int32_t>(std::floor((static_cast<double>(value) + 0.0005) * 1000.0));
}

CScrollbar::SRange CScrollbar::MakeRange(int32_t minimum, int32_t maximum, int32_t step)
{
  SRange range{minimum, maximum, step, 1};
  // Counts the positions, both ends included: 0 to 100000 by 1000 gives 101, and 0 to 1000 by 300
  // gives 4 (0, 300, 600, 900). A step of 0 keeps the count at 1 and avoids the division.
  if (step != 0)
    range.count = static_cast<int32_t>((static_cast<int64_t>(maximum - minimum) * 1000 / step) / 1000 + 1);
  return range;
}

CScrollbar::CScrollbar(CScrollbarType* type, CGraphics* graphics, CGui* gui, uint32_t position)
    : CGuiObject(type, gui), m_TrackGlue(this, &CScrollbar::Drag),
      m_SliderGlue(this, &CScrollbar::OnDragStart, nullptr, &CScrollbar::OnDragEnd, nullptr, nullptr,
                   &CScrollbar::OnLockLook, nullptr, &CScrollbar::OnLockLookButton),
      m_IncreaseGlue(this, &CScrollbar::OnIncrease, &CScrollbar::OnIncreaseHeld, &CScrollbar::StopRepeat),
      m_DecreaseGlue(this, &CScrollbar::OnDecrease, &CScrollbar::OnDecreaseHeld, &CScrollbar::StopRepeat),
      m_Graphics(graphics), m_ScrollbarType(type), m_X(static_cast<float>(PackedX(position))),
      m_Y(static_cast<float>(PackedY(position)))
{
  const CScrollbarType::SKeys& k = type->GetKeys();
  m_Width = static_cast<int16_t>(k.size.x);
  m_Height = static_cast<int16_t>(k.size.y);
  m_Horizontal = k.horizontal;
  m_RequestedWidth = m_Width;
  m_RequestedHeight = m_Height;
  m_Lockable = k.lockable;
  m_DragEnabled = k.drag;
  m_Range = MakeRange(ToThousandths(k.minValue), ToThousandths(k.maxValue), ToThousandths(k.stepSize));
  m_Value = ToThousandths(k.startValue);
  m_DefaultValue = m_Value;
  m_LowerLimit = k.rangeLimitMin;
  m_UpperLimit = k.rangeLimitMax;
  m_UseRangeLimit = k.useRangeLimit;

  const CPoint<int32_t> screen = ControlScreenSize(graphics);
  // Every part and marker is created below this node, so moving, hiding or reparenting the node
  // carries the whole bar.
  m_Node = new C2dObject(PackPosition(screen.x, screen.y));
  if (graphics != nullptr)
    m_Node->AttachTo(graphics->GetRoot2d());
  SetPosition(PackPosition(PackedX(position), PackedY(position)));

  m_Increase = type->CreateArrow(k.rightButton, m_Node);
  m_Decrease = type->CreateArrow(k.leftButton, m_Node);
  m_Slider = type->CreateSlider(k.slider, m_Node);
  m_Track = type->CreateTrack(k.track, m_Node);
  // Built last, the track would lie over the slider and take its presses.
  if (m_Track != nullptr)
    m_Track->LowerSprite();
  // The slider's coordinate across the bar is kept from its type; later layouts change only the
  // one along the bar.
  if (m_Slider != nullptr)
    m_SliderLine = m_Horizontal ? PackedY(m_Slider->GetPosition()) : PackedX(m_Slider->GetPosition());
  PlaceParts();

  if (m_Increase != nullptr)
    m_Increase->AddObserver(&m_IncreaseGlue);
  if (m_Decrease != nullptr)
    m_Decrease->AddObserver(&m_DecreaseGlue);
  // Without the drag switch the slider and the track go unobserved, and the value moves only by
  // arrows, wheel and direct calls.
  if (m_DragEnabled && m_Slider != nullptr)
    m_Slider->AddObserver(&m_SliderGlue);
  if (m_DragEnabled && m_Track != nullptr)
    m_Track->AddObserver(&m_TrackGlue);

  m_RepeatTimer.reset(GetSystem()->CreateClock());
  // The bar starts hidden; Show brings the parts out and places them again.
  ForEachPart([](CButton* part) { part->Hide(); });
  if (m_Slider != nullptr)
    m_Slider->SetState(BUTTON_STATE_UP);

  if (!k.rangeLimitMinIcon.IsEmpty())
    m_LowerIndicator = type->CreateIndicator(k.rangeLimitMinIcon, m_Node, m_IndicatorOffset);
  if (!k.rangeLimitMaxIcon.IsEmpty())
    m_UpperIndicator = type->CreateIndicator(k.rangeLimitMaxIcon, m_Node, m_IndicatorOffset);
  if (!k.recommendedIcon.IsEmpty())
    m_RecommendedIndicator = type->CreateIndicator(k.recommendedIcon, m_Node, m_RecommendedOffset);
  // PlaceIndicators shows a marker only while the bar is visible, so the markers too stay hidden
  // until Show.
  ForEachIndicator([](CIcon* icon) { icon->Hide(); });
  PlaceIndicators();
}

CScrollbar::~CScrollbar()
{
  // With a graphics object the node hangs in its 2D tree and is taken out through it. The parts
  // are not touched here.
  if (m_Graphics != nullptr)
    m_Graphics->Remove2dObject(m_Node, false);
  else
    delete m_Node;
}

template <typename Visit> void CScrollbar::ForEachPart(Visit&& visit) const
{
  // The casts give the three button classes one element type for the list. Missing parts are
  // skipped, so visitors need no null check.
  for (CButton* part : {static_cast<CButton*>(m_Increase), static_cast<CButton*>(m_Decrease),
                        static_cast<CButton*>(m_Slider), static_cast<CButton*>(m_Track)})
    if (part != nullptr)
      visit(part);
}

template <typename Visit> void CScrollbar::ForEachIndicator(Visit&& visit) const
{
  for (CIcon* icon : {m_LowerIndicator, m_UpperIndicator, m_RecommendedIndicator})
    if (icon != nullptr)
      visit(icon);
}

// --- Values ---

void CScrollbar::MoveBy(int32_t delta, bool byUser, bool notify)
{
  int32_t target = m_Value + delta;
  // The limits apply before the snap, so the value stored is the snapped one. A delta of 0 is
  // valid and re-applies limits and step to the present value.
  if (m_UseRangeLimit)
  {
    if (target > m_UpperLimit)
      target = m_UpperLimit;
    else if (target < m_LowerLimit)
      target = m_LowerLimit;
  }
  m_Value = CScrollbarType::SnapToStep(target, m_Range.minimum, m_Range.maximum, m_Range.step, m_Range.count);
  // The flag is set even when nobody is notified; WasChangedByUser reads it later.
  if (byUser)
    m_ChangedByUser = true;
  if (!notify)
    return;
  // Copied first, so every observer gets the same number even if one of them changes the bar
  // during the notification.
  const int32_t value = m_Value;
  Notify([this, value](CScrollbarObserver* observer) { observer->OnValueChanged(this, value); });
  Notify([](CScrollbarObserver* observer) { observer->OnScroll(); });
}

void CScrollbar::SetValue(int32_t value, bool byUser, bool notify)
{
  // Going through the difference puts a direct value under the same limits and steps as a user's
  // move: 3000 at a value of 2000 is a move by 1000.
  MoveBy(value - m_Value, byUser, notify);
  UpdateSliderPixel();
  LayoutSlider();
  PlaceIndicators();
}

void CScrollbar::SetRange(int32_t minimum, int32_t maximum, int32_t step, int32_t count)
{
  m_Range = SRange{minimum, maximum, step, count};
  // A new range resets both limits to its ends, discarding earlier ones. The value is clamped into
  // the range without snapping or telling observers: 8000 in a new range of 0 to 5000 becomes
  // 5000.
  m_LowerLimit = minimum;
  m_UpperLimit = maximum;
  m_Value = m_Value < minimum ? minimum : m_Value > maximum ? maximum : m_Value;
  UpdateSliderPixel();
  LayoutSlider();
}

void CScrollbar::SetLowerLimit(int32_t limit)
{
  // Only the marker moves now; the value is not pulled inside the limit until the next MoveBy. The
  // same holds for the upper limit and the switch.
  m_LowerLimit = limit;
  PlaceIndicators();
}

void CScrollbar::SetUpperLimit(int32_t limit)
{
  m_UpperLimit = limit;
  PlaceIndicators();
}

void CScrollbar::SetUseRangeLimit(bool use)
{
  m_UseRangeLimit = use;
  PlaceIndicators();
}

void CScrollbar::SetRecommendedValue(int32_t value)
{
  m_RecommendedValue = value;
  PlaceIndicators();
}

void CScrollbar::NotifyScroll()
{
  Notify([](CScrollbarObserver* observer) { observer->OnScroll(); });
}

bool CScrollbar::WasChangedByUser()
{
  // Reading clears the flag, so each user change, or run of them, is reported once.
  const bool changed = m_ChangedByUser;
  m_ChangedByUser = false;
  return changed;
}

// --- The arrows ---

void CScrollbar::Step(int32_t sign)
{
  if (IsSliderDisabled())
    return;
  // A step of one thousandth is raised to 10, or 0.01, for the arrows and the wheel. Shift makes
  // an arrow's step ten times larger: 1000 becomes 10000.
  int32_t step = m_Range.step == 1 ? 10 : m_Range.step;
  CKeyboard* keys = GetGui() != nullptr ? GetGui()->GetKeyTranslator() : nullptr;
  if (keys != nullptr && keys->IsShiftDown())
    step *= 10;
  // The top arrow of a vertical bar is the increasing one and moves the slider up, towards itself.
  MoveBy(m_Horizontal ? sign * step : -sign * step, true, true);
  UpdateSliderPixel();
  LayoutSlider();
}

void CScrollbar::OnMouseWheel(float amount)
{
  // Clamped before the cast, because converting a float outside the integer's range is undefined.
  // The cast drops fractions, so an amount of 0.7 does nothing.
  const int32_t notches = static_cast<int32_t>(std::clamp(amount, -1000.0f, 1000.0f));
  if (notches == 0 || IsSliderDisabled())
    return;
  const int32_t step = m_Range.step == 1 ? 10 : m_Range.step;
  // A positive amount lowers the value: 2 notches at a step of 1000 give -2000. The product is
  // taken in 64 bits, since 1000 notches of a large step exceed 32.
  const int64_t delta = -static_cast<int64_t>(notches) * step;
  // Half the integer range leaves MoveBy room to add the present value.
  MoveBy(static_cast<int32_t>(std::clamp<int64_t>(delta, INT32_MIN / 2, INT32_MAX / 2)), true, true);
  UpdateSliderPixel();
  LayoutSlider();
}

void CScrollbar::Repeat(int32_t sign)
{
  if (IsSliderDisabled())
    return;
  // A time of 0 means the timer is not running: the first call of a press only starts it and does
  // not step.
  const float seconds = static_cast<float>(m_RepeatTimer->GetTime());
  if (seconds == 0.0f)
  {
    m_RepeatTimer->Start();
    return;
  }
  // The timer is not restarted between calls, so each call counts the whole time held and takes
  // more steps the longer the arrow is down. With a pause of 0.3, a call at 0.7 seconds steps
  // twice (0.7, 0.4, then 0.1 is left).
  m_RepeatTime = seconds;
  const float pause = 0.3f * m_RepeatInterval;
  bool stepped = false;
  while (m_RepeatTime > pause)
  {
    m_RepeatTime -= pause;
    Step(sign);
    stepped = true;
  }
  if (!stepped && seconds > m_RepeatInterval)
    Step(sign);
}

void CScrollbar::StopRepeat()
{
  // Back to 0, which Repeat takes as the start of a new press.
  m_RepeatTimer->Reset();
  m_RepeatTime = 0.0f;
}

// --- The slider ---

int32_t CScrollbar::GetFreeLength() const
{
  // The slider's travel is the gap between the arrows less the slider itself. Arrows of 16 at 0
  // and 184 and a slider of 20 leave 184 - 16 - 0 - 20 = 148. A missing arrow counts as a
  // zero-width one at its end of the bar.
  const SPlace inc = PlaceOf(m_Increase, m_Horizontal ? m_Width : 0, 0);
  const SPlace dec = PlaceOf(m_Decrease, 0, m_Horizontal ? 0 : m_Height);
  const SPlace slider = PlaceOf(m_Slider, 0, 0);
  if (m_Horizontal)
    return inc.x - dec.width - dec.x - slider.width;
  return dec.y - inc.height - inc.y - slider.height;
}

float CScrollbar::PixelOf(int32_t value) const
{
  const float span = static_cast<float>(m_Range.maximum - m_Range.minimum);
  // An empty range has no scale to divide by, so the slider stays where it is.
  if (span == 0.0f)
    return m_SliderPixel;
  // With 148 free pixels and a range of 0 to 100000, the value 25000 lies at pixel 37.
  return static_cast<float>(GetFreeLength()) * static_cast<float>(value - m_Range.minimum) / span;
}

void CScrollbar::UpdateSliderPixel() { m_SliderPixel = PixelOf(m_Value); }

void CScrollbar::LayoutSlider()
{
  if (m_Slider == nullptr)
    return;
  // The offset counts from the end of the left or top arrow. In a vertical bar that is the
  // increasing arrow, so the minimum lies at the top, which is why Step reverses its sign there.
  const int32_t pixel = static_cast<int32_t>(m_SliderPixel);
  if (m_Horizontal)
  {
    const SPlace dec = PlaceOf(m_Decrease, 0, 0);
    m_Slider->SetPosition(PackPosition(dec.x + dec.width + pixel, m_SliderLine));
  }
  else
  {
    const SPlace inc = PlaceOf(m_Increase, 0, 0);
    m_Slider->SetPosition(PackPosition(m_SliderLine, inc.y + inc.height + pixel));
  }
}

void CScrollbar::OnDragStart()
{
  // The start point is taken once per drag, while m_Dragging is still false; each call goes on to
  // move the slider.
  if (!m_Dragging && m_Input != nullptr)
  {
    const CPoint<int32_t> mouse = m_Input->GetPosition();
    m_DragStartX = mouse.x;
    m_DragStartY = mouse.y;
    m_Dragging = true;
  }
  Drag();
}

void CScrollbar::DisableTrackClick()
{
  // The slider keeps its own glue, so it can still be dragged.
  if (m_Track != nullptr)
    m_Track->RemoveObserver(&m_TrackGlue);
}

void CScrollbar::Drag()
{
  if (m_Input == nullptr)
    return;
  // The mouse in the bar's own pixels: the node's and its parents' moves (a window's) add up to its corner.
  float originX = 0.0f;
  float originY = 0.0f;
  for (const CGraphicalObject* node = m_Node; node != nullptr; node = node->GetParent())
  {
    // The vertical translation is subtracted because it runs against the mouse's y, which grows
    // down the screen.
    originX += node->GetLocalMatrix().m[3][0];
    originY -= node->GetLocalMatrix().m[3][1];
  }
  const CPoint<int32_t> mouse = m_Input->GetPosition();
  int32_t pixel = 0;
  if (m_Horizontal)
  {
    const SPlace dec = PlaceOf(m_Decrease, 0, 0);
    // The mouse becomes an offset on the same scale as m_SliderPixel: mouse 310, origin 200 and a
    // left arrow of 16 at 0 give 94.
    pixel = mouse.x - static_cast<int32_t>(originX) - dec.width - dec.x;
  }
  else
  {
    const SPlace inc = PlaceOf(m_Increase, 0, 0);
    pixel = mouse.y - static_cast<int32_t>(originY) - inc.height - inc.y;
  }
  const int32_t free = GetFreeLength();
  // Within the travel the slider follows the mouse exactly, not the pixel of the snapped value.
  if (pixel > 0 && pixel < free)
    m_SliderPixel = static_cast<float>(pixel);
  const int32_t along = pixel <= 0 ? 0 : pixel >= free ? free : pixel;
  int32_t offset = 0;
  // Without free length there is nothing to divide by, and the offset stays 0, the minimum.
  if (free > 0)
  {
    // Pixel 94 of 148 in a range of 0 to 100000 is 63513.5..., rounded to 63514 and then snapped
    // to a step. The double keeps the product from overflowing 32 bits.
    const double exact = static_cast<double>(m_Range.maximum - m_Range.minimum) * along / free;
    offset = static_cast<int32_t>(std::floor(exact + 0.5));
  }
  const int32_t value = CScrollbarType::SnapToStep(m_Range.minimum + offset, m_Range.minimum, m_Range.maximum,
                                                   m_Range.step, m_Range.count);
  const bool changed = value != m_Value;
  // Stored before MoveBy(0), which then applies the limits, marks the user's change and notifies.
  // A horizontal bar reports every drag call, a vertical one only those that change the value.
  m_Value = value;
  if (m_Horizontal || changed)
    MoveBy(0, true, true);
  // At or past either end the slider is put at the pixel of the value itself, so a range limit
  // that held the value back shows.
  if (pixel <= 0 || pixel >= free)
    UpdateSliderPixel();
  LayoutSlider();
  PlaceIndicators();
}

void CScrollbar::OnLockLook()
{
  if (!m_Lockable || m_Slider == nullptr || m_Slider->GetState() == TOOLTIP_BUTTON_STATE_PRESSED)
    return;
  const bool disabled = m_Slider->GetState() == BUTTON_STATE_DISABLED;
  // Switches only the look: an enabled slider turns disabled, and a disabled one comes back up
  // unless the bar is locked. m_Locked itself does not change, and a pressed slider is left alone
  // above.
  m_Slider->SetState(!disabled || m_Locked ? BUTTON_STATE_DISABLED : BUTTON_STATE_UP);
}

bool CScrollbar::IsSliderDisabled() const
{
  // A bar without a slider counts as enabled, so its arrows and wheel still work.
  return m_Slider != nullptr && m_Slider->GetState() == BUTTON_STATE_DISABLED;
}

void CScrollbar::DisableSlider()
{
  if (m_Slider != nullptr)
    m_Slider->SetState(BUTTON_STATE_DISABLED);
}

void CScrollbar::Lock()
{
  m_Locked = true;
  DisableSlider();
}

void CScrollbar::Unlock()
{
  // Only a locked bar is brought back up; a slider disabled by DisableSlider alone stays disabled.
  if (m_Locked && m_Slider != nullptr)
    m_Slider->SetState(BUTTON_STATE_UP);
  m_Locked = false;
}

void CScrollbar::SetEnabled(bool enabled)
{
  ForEachPart([enabled](CButton* part) { part->SetState(enabled ? BUTTON_STATE_UP : BUTTON_STATE_DISABLED); });
}

// --- Placement ---

void CScrollbar::PlaceParts()
{
  // Only the arrows' sizes are used from these, so it does not matter that the arrows move below.
  const SPlace inc = PlaceOf(m_Increase, 0, 0);
  const SPlace dec = PlaceOf(m_Decrease, 0, 0);
  // The track fills the length between the arrows, two of the first arrow's length short of the bar's (the
  // other arrow's when the first is missing). Sized before it is placed: a sprite is placed by its height.
  const auto sizeTrack = [this](int32_t width, int32_t height)
  {
    if (m_Track != nullptr)
      if (C2dObject* sprite = m_Track->GetSprite())
      {
        // A bar shorter than its two arrows would give the track a negative length; it is held at
        // 0.
        sprite->SetSize(PackPosition(std::max(width, 0), std::max(height, 0)));
        // A press anywhere between the arrows reaches the track, not only over its picture's own frame.
        if (auto* picture = dynamic_cast<CSprite*>(sprite))
          picture->SetPickedOverSize(true);
      }
  };
  if (m_Horizontal)
  {
    // A bar 200 wide with arrows of 16 gets a track of 168 starting at 16, and the increasing
    // arrow at 184.
    sizeTrack(m_Width - 2 * (m_Decrease != nullptr ? dec.width : inc.width), m_Height);
    if (m_Decrease != nullptr)
      m_Decrease->SetPosition(PackPosition(0, 0));
    if (m_Track != nullptr)
      m_Track->SetPosition(PackPosition(dec.width, 0));
    if (m_Increase != nullptr)
      m_Increase->SetPosition(PackPosition(m_Width - inc.width, 0));
  }
  else
  {
    sizeTrack(m_Width, m_Height - 2 * (m_Increase != nullptr ? inc.height : dec.height));
    if (m_Increase != nullptr)
      m_Increase->SetPosition(PackPosition(0, 0));
    if (m_Decrease != nullptr)
      m_Decrease->SetPosition(PackPosition(0, m_Height - dec.height));
    // Centred on the top arrow: an arrow 16 wide and a track 10 wide put the track at 8 - 5 = 3.
    if (m_Track != nullptr)
      m_Track->SetPosition(PackPosition(inc.width / 2 - PlaceOf(m_Track, 0, 0).width / 2, inc.height));
  }
  // The free length depends on where the arrows now are, so the slider's pixel is worked out again
  // from the value.
  UpdateSliderPixel();
  LayoutSlider();
  m_DragStartX = 0;
  m_DragStartY = 0;
}

void CScrollbar::SetSize(uint32_t packed)
{
  int32_t width = PackedX(packed);
  int32_t height = PackedY(packed);
  // A side of -1 keeps the last requested size, so (-1, 300) changes only the height.
  if (width == -1)
    width = m_RequestedWidth;
  if (height == -1)
    height = m_RequestedHeight;
  // An unchanged size returns before any part is moved.
  if (width == m_RequestedWidth && height == m_RequestedHeight)
    return;
  // Any negative side other than -1 becomes 40.
  if (width < 0)
    width = FALLBACK_SIZE;
  if (height < 0)
    height = FALLBACK_SIZE;
  m_RequestedWidth = static_cast<int16_t>(width);
  m_RequestedHeight = static_cast<int16_t>(height);
  m_Width = m_RequestedWidth;
  m_Height = m_RequestedHeight;
  PlaceParts();
}

uint32_t CScrollbar::GetSize() const { return PackPosition(m_Width, m_Height); }

void CScrollbar::PlaceIndicators()
{
  const SPlace slider = PlaceOf(m_Slider, 0, 0);
  const auto place = [this, &slider](CIcon* icon, int32_t value, uint32_t offset, bool shown)
  {
    if (icon == nullptr)
      return;
    // A marker points at the middle of the slider as it would stand at that value: a left arrow of
    // 16, pixel 37 and half a slider of 20 give 63, plus the offset.
    const int32_t pixel = static_cast<int32_t>(PixelOf(value));
    if (m_Horizontal)
    {
      const SPlace dec = PlaceOf(m_Decrease, 0, 0);
      icon->SetPosition(PackPosition(dec.x + dec.width + pixel + slider.width / 2 + PackedX(offset),
                                     m_SliderLine + PackedY(offset)));
    }
    else
    {
      const SPlace inc = PlaceOf(m_Increase, 0, 0);
      icon->SetPosition(PackPosition(m_SliderLine + PackedX(offset),
                                     inc.y + inc.height + pixel + slider.height / 2 + PackedY(offset)));
    }
    // A marker of a hidden bar stays hidden even when its limit changes; Show places it again.
    if (shown && IsVisible())
      icon->Show();
    else
      icon->Hide();
  };
  // A limit equal to the range's own end restricts nothing and gets no marker.
  place(m_LowerIndicator, m_LowerLimit, m_IndicatorOffset, m_UseRangeLimit && m_LowerLimit != m_Range.minimum);
  place(m_UpperIndicator, m_UpperLimit, m_IndicatorOffset, m_UseRangeLimit && m_UpperLimit != m_Range.maximum);
  place(m_RecommendedIndicator, m_RecommendedValue, m_RecommendedOffset, m_Range.count >= 1);
}

void CScrollbar::SetPosition(uint32_t packed)
{
  m_X = static_cast<float>(PackedX(packed));
  m_Y = static_cast<float>(PackedY(packed));
  const CPoint<int32_t> screen = ControlScreenSize(m_Graphics);
  // Half the screen is added for the node only; m_X and m_Y keep the position as given, so
  // GetPosition returns it without the shift.
  m_Node->SetPosition(PackedX(packed) + screen.x / 2, PackedY(packed) + screen.y / 2);
}

uint32_t CScrollbar::GetPosition() const
{
  return PackPosition(static_cast<int16_t>(m_X), static_cast<int16_t>(m_Y));
}

// --- The object ---

void CScrollbar::Destroy()
{
  // The parts go in the same purge; none may reach the glues of a bar that is gone.
  if (m_Increase != nullptr)
    m_Increase->RemoveObserver(&m_IncreaseGlue);
  if (m_Decrease != nullptr)
    m_Decrease->RemoveObserver(&m_DecreaseGlue);
  if (m_Slider != nullptr)
    m_Slider->RemoveObserver(&m_SliderGlue);
  if (m_Track != nullptr)
    m_Track->RemoveObserver(&m_TrackGlue);
  ForEachPart([](CButton* part) { part->Destroy(); });
  ForEachIndicator([](CIcon* icon) { icon->Destroy(); });
  // Once the pointers are null, later calls skip the parts and PlaceOf falls back. The node itself
  // stays until the destructor.
  m_LowerIndicator = nullptr;
  m_UpperIndicator = nullptr;
  m_RecommendedIndicator = nullptr;
  m_Increase = nullptr;
  m_Decrease = nullptr;
  m_Slider = nullptr;
  m_Track = nullptr;
  CGuiObject::Destroy();
}

void CScrollbar::Show()
{
  // Visibility is set first because PlaceIndicators checks it before showing a marker.
  SetVisible(true);
  m_Node->Show();
  ForEachPart([](CButton* part) { part->Show(); });
  // A sprite type's texture may have come after the bar was built: the parts are placed by the sizes of now.
  PlaceParts();
  PlaceIndicators();
}

void CScrollbar::Hide()
{
  SetVisible(false);
  m_Node->Hide();
  ForEachPart([](CButton* part) { part->Hide(); });
  ForEachIndicator([](CIcon* icon) { icon->Hide(); });
}

void CScrollbar::SetParentObject(C2dObject* parent)
{
  m_Node->Detach();
  m_Node->AttachTo(parent);
}

void CScrollbar::RaiseSprite()
{
  ForEachPart([](CButton* part) { part->RaiseSprite(); });
  ForEachIndicator([](CIcon* icon) { icon->RaiseSprite(); });
  if (GetGui() != nullptr)
    GetGui()->OnObjectReattached(this);
}

void CScrollbar::LowerSprite()
{
  ForEachPart([](CButton* part) { part->LowerSprite(); });
  ForEachIndicator([](CIcon* icon) { icon->LowerSprite(); });
}

void CScrollbar::SetScope(const CString& scope)
{
  CGuiObject::SetScope(scope);
  ForEachPart([&scope](CButton* part) { part->SetScope(scope); });
  ForEachIndicator([&scope](CIcon* icon) { icon->SetScope(scope); });
}

void CScrollbar::SetChildValue(bool value)
{
  // Only the buttons get the value; the marker icons do not.
  ForEachPart([value](CButton* part) { part->SetChildValue(value); });
}
