/*
 * Runs one budget row, whose scrollbar value is a share that is multiplied by a base, the
 * setting's need or the country's available budget, to give the amount shown. The scrollbar's
 * limits and indicator are set in whole thousandths, and ShareOfFloat turns its value into 64-bit
 * fixed point before any money is computed. RefreshFromSetting carries the setting's percentage to
 * the knob, while PollChange and IsBeingChanged report the player's own moves. The scrollbar is
 * looked up by name on each use, and without it the methods do nothing or return a neutral value.
 */
#include "screens/economy/economyslider.h"

#include "core/numberformat.h"
#include "country/country.h"
#include "economy/distributionsetting.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "gui/textbutton.h"
#include "gui/tooltipspritebutton.h"
#include "ingame/ingameidler.h"
#include "screens/elements.h"
#include "text/localisedtext.h"

#include <cmath>
#include <string>

namespace
{
// The states of a knob the player is working.
constexpr int32_t KNOB_HELD_STATES[] = {1, 4, 5};

// Half a thousandth is added before rounding down, which gives the nearest one: 0.2504 becomes 250
// and 0.2506 becomes 251. Floor treats negative values alike, so -0.2506 becomes -251.
int32_t Thousandths(float value) { return static_cast<int32_t>(std::floor((value + 0.0005f) * 1000.0f)); }
} // namespace

void NameScrollbar(CScrollbar* scrollbar, const CString& name)
{
  if (scrollbar == nullptr)
    return;
  scrollbar->SetName(name);
  CGuiObject* parts[] = {scrollbar->GetSlider(), scrollbar->GetTrack(), scrollbar->GetIncreaseButton(),
                         scrollbar->GetDecreaseButton()};
  for (CGuiObject* part : parts)
    if (part != nullptr)
      part->SetName(name);
}

CFixedPoint64 ShareOfFloat(float value)
{
  // One whole is 32768 raw units. The half added or taken away rounds to the nearest unit on both
  // sides of zero: 0.1 gives 3276.8 and so 3277, and -0.1 gives -3277.
  const double scaled = static_cast<double>(value) * 32768.0;
  return CFixedPoint64::FromRaw(static_cast<int64_t>(value < 0.0f ? scaled - 0.5 : scaled + 0.5));
}

// The two unnamed flags have no effect on the row.
CEconomySlider::CEconomySlider(int32_t index, CInGameIdler* controller, CDistributionSetting& setting, bool, bool)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Setting(setting),
      m_Index(index), m_Controller(controller)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  // The literal is split in two because C is a hexadecimal digit and would otherwise be read as
  // part of the escape.
  SetElementText(window, "title", CString("\xA7" "C") + setting.GetName());
  // A share moves only by its arrows and knob: a stray click beside the knob would throw the budget about.
  if (CScrollbar* slider = GetSlider())
    slider->DisableTrackClick();
  if (CButton* icon = window->GetButton("slider_icon_button"))
  {
    icon->SetSpriteType(CString("GFX_slider_icon_") + setting.GetKey());
    m_Bindings.Attach(icon, m_IconObserver);
  }
  UpdateTexts();
  window->SetElementNames(CString(std::to_string(index)));
  NameScrollbar(GetSlider(), CString(std::to_string(index)));
}

// The bindings refer to m_IconObserver, a member of this row, so they must be undone before it
// goes.
CEconomySlider::~CEconomySlider() { m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr); }

CScrollbar* CEconomySlider::GetSlider() const
{
  return GetWindow() != nullptr ? GetWindow()->GetScrollbar("actual_slider") : nullptr;
}

float CEconomySlider::GetValue() const
{
  const CScrollbar* slider = GetSlider();
  return slider != nullptr ? slider->GetValue() : 0.0f;
}

void CEconomySlider::SetValue(float value)
{
  if (CScrollbar* slider = GetSlider())
    slider->SetValue(value, true, true);
}

float CEconomySlider::GetMaximum() const
{
  const CScrollbar* slider = GetSlider();
  const float maximum = slider != nullptr ? slider->GetMaxValue() : 0.0f;
  // Rounded to two decimals on the absolute value, with the sign put back afterwards: 0.996
  // becomes 1.0 and -0.254 becomes -0.25.
  const float rounded = std::trunc(std::fabs(maximum) * 100.0f + 0.5f) / 100.0f;
  return maximum < 0.0f ? -rounded : rounded;
}

void CEconomySlider::SetMaximum(float maximum)
{
  CScrollbar* slider = GetSlider();
  if (slider == nullptr)
    return;
  const CScrollbar::SRange range = slider->GetRange();
  // The maximum alone changes, 0.75 being passed as 750; minimum, step and count are handed back
  // as read.
  slider->SetRange(range.minimum, Thousandths(maximum), range.step, range.count);
}

bool CEconomySlider::IsKnobDisabled() const
{
  const CScrollbar* slider = GetSlider();
  return slider != nullptr && slider->IsSliderDisabled();
}

void CEconomySlider::DisableKnob()
{
  if (CScrollbar* slider = GetSlider())
    slider->DisableSlider();
}

void CEconomySlider::Enable()
{
  if (CScrollbar* slider = GetSlider())
    slider->SetEnabled(true);
}

void CEconomySlider::Disable()
{
  if (CScrollbar* slider = GetSlider())
    slider->SetEnabled(false);
}

bool CEconomySlider::IsLocked() const
{
  const CScrollbar* slider = GetSlider();
  return slider != nullptr && slider->IsLocked();
}

void CEconomySlider::PollChange()
{
  // Overwrites the stored flag, including one set by OnIconClicked, so IsBeingChanged reports a
  // change until the next poll.
  if (CScrollbar* slider = GetSlider())
    m_Changed = slider->WasChangedByUser();
}

bool CEconomySlider::IsBeingChanged() const
{
  if (m_Changed)
    return true;
  const CScrollbar* slider = GetSlider();
  const CButton* knob = slider != nullptr ? slider->GetSlider() : nullptr;
  if (knob == nullptr)
    return false;
  for (const int32_t state : KNOB_HELD_STATES)
    if (knob->GetState() == state)
      return true;
  return false;
}

void CEconomySlider::SetRangeLimitMin(float value)
{
  if (CScrollbar* slider = GetSlider())
    slider->SetLowerLimit(Thousandths(value));
}

void CEconomySlider::SetRangeLimitMax(float value)
{
  if (CScrollbar* slider = GetSlider())
    slider->SetUpperLimit(Thousandths(value));
}

void CEconomySlider::SetUseRangeLimit(bool use)
{
  if (CScrollbar* slider = GetSlider())
    slider->SetUseRangeLimit(use);
}

void CEconomySlider::SetIndicator(float value)
{
  if (CScrollbar* slider = GetSlider())
    slider->SetRecommendedValue(Thousandths(value));
}

float CEconomySlider::GetIndicator() const
{
  const CScrollbar* slider = GetSlider();
  return slider != nullptr ? static_cast<float>(slider->GetRecommendedValue()) / 1000.0f : 0.0f;
}

CFixedPoint64 CEconomySlider::GetBase() const
{
  if (m_Setting.IsNeedBased())
    return m_Setting.GetNeeded();
  return CFixedPoint64::FromFixedPoint(m_Setting.GetCountry().GetAvailableBudget());
}

CFixedPoint64 CEconomySlider::GetAmount() const { return ShareOfFloat(GetValue()) * GetBase(); }

int32_t CEconomySlider::GetNeedPercentage() const
{
  const CFixedPoint64 need = m_Setting.GetNeeded();
  // No need counts as fully met, which also avoids dividing by zero.
  if (need == CFixedPoint64())
    return 100;
  const float ratio = GetAmount().Get() / need.Get() * 100.0f;
  const float scaled = std::floor((ratio + 0.0005f) * 1000.0f);
  // Capped while still a float, so a huge ratio is not cast. An amount of 30 against a need of 40
  // gives 75000 and frame 75; 60 against 40 gives 150000, capped to frame 100.
  const int64_t thousandths = scaled >= 100000.0f ? 100000 : static_cast<int64_t>(scaled);
  // A negative budget gives a negative share of the need: the bar shows none rather than a frame it lacks.
  return thousandths < 0 ? 0 : static_cast<int32_t>(thousandths / 1000);
}

void CEconomySlider::UpdateTexts()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  const CFixedPoint64 share = ShareOfFloat(GetValue());
  const CFixedPoint64 amount = share * GetBase();
  if (window->GetInstantTextBox("value") != nullptr || window->GetTextBox("value") != nullptr)
    SetElementText(window, "value", CString(m_Setting.GetStatusColour(share)) + FormatFixedPoint64(amount, 1));
  if (CIcon* progress = window->GetIcon("need_progress"))
    progress->SetFrame(GetNeedPercentage());
}

void CEconomySlider::RefreshFromSetting()
{
  const float share = m_Setting.GetPercentage().Get();
  // The percentage is taken as a part of the bar's maximum: 0.5 with a maximum of 0.8 puts the
  // knob at 0.4.
  const float value = std::floor((share * GetMaximum() + 0.0005f) * 1000.0f) / 1000.0f;
  SetValue(value);
  // Comes after SetValue because the texts are computed from the value read back from the bar.
  UpdateTexts();
  if (CScrollbar* slider = GetSlider())
    slider->Unlock();
}

void CEconomySlider::OnIconClicked()
{
  // A need-based row already has the need as its base, so the full bar covers it. Otherwise the
  // share is need over budget: 30 of 120 gives 0.25. A budget of zero or less leaves the knob
  // where it is.
  if (m_Setting.IsNeedBased())
    SetValue(GetMaximum());
  else
  {
    const CFixedPoint64 budget = CFixedPoint64::FromFixedPoint(m_Setting.GetCountry().GetAvailableBudget());
    if (budget > CFixedPoint64())
      SetValue((m_Setting.GetNeeded() / budget).Get());
  }
  m_Changed = true;
  UpdateTexts();
}

SToolTipText CEconomySlider::GetNeedToolTip() const
{
  SToolTipText tip;
  tip.title = GetText(TEXT_TAG, "SLIDER_NEED").ToString(GetDisplayGrammar()) + CString(m_Setting.GetNeeded(), 2);
  return tip;
}
