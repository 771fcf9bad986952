// CDateWidget: a game date and hour picked with eight up and down buttons of a layout window, kept between the
// scenario's start and end dates. The order windows use it for an order's start date.
#pragma once

#include "core/date.h"
#include "gui/observers.h"

#include <array>
#include <memory>

class CButton;
class CFixedWindow;

class CDateWidget
{
public:
  // The texts "date_year", "date_month", "date_day", "date_hour"; the buttons by their handlers' order.
  static constexpr std::array<const char*, 8> BUTTONS = {"year_up",  "year_down", "month_up", "month_down",
                                                         "day_up",   "day_down",  "hour_up",  "hour_down"};

  // The current game date; the texts stay empty until SetDate or a button. The window is not owned.
  explicit CDateWidget(CFixedWindow* window);
  // The widget of a window that has the texts "date_month", "date_day" and "date_hour"; null for none, and for a
  // window without one of them also an Error line naming the window.
  static std::unique_ptr<CDateWidget> Create(CFixedWindow* window);
  CDateWidget(const CDateWidget&) = delete;
  CDateWidget& operator=(const CDateWidget&) = delete;
  ~CDateWidget();

  const CTorDate& GetDate() const { return m_Date; }
  // Any date is stored as given: only the buttons keep to the scenario's bounds.
  void SetDate(const CTorDate& date);
  void Refresh();
  void EnableButtons();
  void DisableButtons();
  bool IsEnabled() const { return m_Enabled; }

  void OnYearUp() { Step(8760); }
  void OnYearDown() { Step(-8760); }
  void OnMonthUp() { StepMonths(1); }
  void OnMonthDown() { StepMonths(-1); }
  void OnDayUp() { Step(24); }
  void OnDayDown() { Step(-24); }
  void OnHourUp() { Step(1); }
  void OnHourDown() { Step(-1); }

private:
  void Step(int32_t hours);
  void StepMonths(int32_t months);
  // The end date first, then the start date, as the defines give them.
  void Clamp();
  CButton* FindButton(const char* name) const;

  std::array<CButtonObserverGlue<CDateWidget>, 8> m_Observers;
  CTorDate m_Date;
  CFixedWindow* m_Window;
  bool m_Enabled = true;
};
