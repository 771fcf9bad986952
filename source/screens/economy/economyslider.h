// CEconomySlider: one row of the economy screen's budget sliders: the setting's title, a slider for its share, the
// money that share stands for, how much of the setting's need it covers, and a button that sets the slider to the
// need. The row posts nothing itself: the screen polls the rows each frame and posts the shares.
#pragma once

#include "core/fixedpoint.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>

class CDistributionSetting;
class CInGameIdler;
class CScrollbar;

class CEconomySlider : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "domesticpanel_slider";

  // The two flags are kept for the screen's callers, unused here. The setting outlives the row (the country's).
  CEconomySlider(int32_t index, CInGameIdler* controller, CDistributionSetting& setting, bool first, bool second);
  ~CEconomySlider() override;

  CDistributionSetting& GetSetting() const { return m_Setting; }
  int32_t GetIndex() const { return m_Index; }
  void SetIndex(int32_t index) { m_Index = index; }

  float GetValue() const;
  // The slider at x (its range clamps it), marked as changed by the user, its observers told.
  void SetValue(float value);
  float GetMinimum() const { return 0.0f; }
  // The slider's maximum rounded half away from zero to hundredths.
  float GetMaximum() const;
  // Minimum and step kept; the value and the range limits follow the new range.
  void SetMaximum(float maximum);
  bool IsKnobDisabled() const;
  void DisableKnob();
  void Enable();
  void Disable();
  // The slider's changed-by-user flag moved into the row's changed flag.
  void PollChange();
  // Changed by the player, or the knob held.
  bool IsBeingChanged() const;
  void SetChanged(bool changed) { m_Changed = changed; }
  void ClearChanged() { m_Changed = false; }
  void SetRangeLimitMin(float value);
  void SetRangeLimitMax(float value);
  void SetUseRangeLimit(bool use);
  void SetIndicator(float value);
  float GetIndicator() const;
  bool IsLocked() const;
  // "value" and "need_progress" from the slider's share.
  void UpdateTexts();
  // The slider from the setting's share, the texts anew, the slider unlocked.
  void RefreshFromSetting();
  // The slider set so that its money covers the setting's need.
  void OnIconClicked();
  // "SLIDER_NEED" and the need with two decimals.
  SToolTipText GetNeedToolTip() const;

  CScrollbar* GetSlider() const;
  // The money the slider's value stands for, 15 fraction bits.
  CFixedPoint64 GetAmount() const;
  // The percentage of the need that the money covers, 0 to 100 (100 without a need).
  int32_t GetNeedPercentage() const;

private:
  CFixedPoint64 GetBase() const;

  CDistributionSetting& m_Setting;
  bool m_Changed = false;
  int32_t m_Index;
  CButtonObserverGlue<CEconomySlider> m_IconObserver{this, &CEconomySlider::OnIconClicked};
  CButtonBindings m_Bindings;
  CInGameIdler* m_Controller;
};

// The scroll bar and its knob, track and arrows answer the tooltip code with the name.
void NameScrollbar(CScrollbar* scrollbar, const CString& name);
// A float as a 15-bit share, rounded half away from zero.
CFixedPoint64 ShareOfFloat(float value);
